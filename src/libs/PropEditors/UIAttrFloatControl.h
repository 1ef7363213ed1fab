#pragma once

#include "propeditors_export.h"

#include <UICustomDoubleControl.h>

#include <QVariant>

class NDAttributeBase;
class NDRealAttribute;

// Real row bound to a QReal attribute. A value outside the attribute's range widens the row's
// range so the real value is shown; a finished edit that leaves the shown (rounded) value as it
// was writes nothing, so the attribute keeps its exact value.
class PROPEDITORS_EXPORT UIAttrFloatControl : public UICustomDoubleControl
{
    Q_OBJECT

public:
    explicit UIAttrFloatControl(NDAttributeBase *attribute, QWidget *parent = nullptr);

    void setAttribute(NDAttributeBase *attribute);

public slots:
    void onValueChanged(const QVariant &value);
    void onControlValueChanged(double value, bool cmd);

private:
    void showValue(double value);

    NDRealAttribute *m_attribute = nullptr;
    double m_shownValue = 0.0;
};
