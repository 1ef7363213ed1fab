/*
 * Binds a switch row to a boolean attribute in both directions: a change of the attribute moves
 * the switch, and a change of the switch is written to the attribute with its cmd flag passed on.
 */
#include "UIAttrBoolControl.h"

#include <NDAttributeTypes.h>

UIAttrBoolControl::UIAttrBoolControl(NDAttributeBase *attribute, QWidget *parent)
    : UICustomSwitchControl(parent)
{
    setAttribute(attribute);
}

void UIAttrBoolControl::setAttribute(NDAttributeBase *attribute)
{
    // The cast below has no run-time check and relies on this type test; a refused attribute
    // leaves the row unbound.
    if (!attribute || attribute->Type() != NDAttributeBase::t_bool)
        return;
    m_attribute = static_cast<NDBoolAttribute *>(attribute);
    setCurrentValue(m_attribute->getValue().toBool(), true);
    setTagText(m_attribute->getDisplayName());
    connect(m_attribute, &NDAttributeBase::valueChanged, this, &UIAttrBoolControl::onAttrValueChanged);
    connect(this, &UICustomSwitchControl::valueChanged, this, &UIAttrBoolControl::onControlValueChanged);
}

void UIAttrBoolControl::onAttrValueChanged(const QVariant &value)
{
    setCurrentValue(value.toBool(), true);
}

void UIAttrBoolControl::onControlValueChanged(bool value, bool cmd)
{
    if (!m_attribute)
        return;
    // Muted during the row's own write, so the new value does not come back and set the switch
    // again.
    disconnect(m_attribute, &NDAttributeBase::valueChanged, this, &UIAttrBoolControl::onAttrValueChanged);
    m_attribute->setValue(QVariant(value), cmd);
    connect(m_attribute, &NDAttributeBase::valueChanged, this, &UIAttrBoolControl::onAttrValueChanged);
}
