/*
 * Declares a switch row that holds a plain pointer to its boolean attribute, null until
 * setAttribute accepts one, with one slot for each direction of change.
 */
#pragma once

#include "propeditors_export.h"

#include <UICustomSwitchControl.h>

#include <QVariant>

class NDAttributeBase;
class NDBoolAttribute;

// Switch row bound to a Bool attribute.
class PROPEDITORS_EXPORT UIAttrBoolControl : public UICustomSwitchControl
{
    Q_OBJECT

public:
    explicit UIAttrBoolControl(NDAttributeBase *attribute, QWidget *parent = nullptr);

    void setAttribute(NDAttributeBase *attribute);

public slots:
    void onAttrValueChanged(const QVariant &value);
    void onControlValueChanged(bool value, bool cmd);

private:
    NDBoolAttribute *m_attribute = nullptr;
};
