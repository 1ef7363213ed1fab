#pragma once

#include "propeditors_export.h"

#include <UICustomIntControl.h>

#include <QVariant>

class NDAttributeBase;
class NDIntAttribute;

// Integer row bound to an Int attribute. A value outside the attribute's range widens the
// row's range so the real value is shown; a finished edit that leaves the shown value as it
// was writes nothing.
class PROPEDITORS_EXPORT UIAttrIntControl : public UICustomIntControl
{
    Q_OBJECT

public:
    explicit UIAttrIntControl(NDAttributeBase *attribute, QWidget *parent = nullptr);

    void setAttribute(NDAttributeBase *attribute);

public slots:
    void onAttrValueChanged(const QVariant &value);
    void onControlValueChanged(int value, bool cmd);

private:
    void showValue(int value);

    NDIntAttribute *m_attribute = nullptr;
    int m_shownValue = 0;
};
