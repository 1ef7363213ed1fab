/*
 * Binds an integer row to an integer attribute. showValue brings attribute values into the row and
 * notes the displayed number, which onControlValueChanged uses to drop edits that change nothing.
 * A real edit goes to the attribute while the row stops listening to it.
 */
#include "UIAttrIntControl.h"

#include <NDAttributeTypes.h>

#include <algorithm>

UIAttrIntControl::UIAttrIntControl(NDAttributeBase *attribute, QWidget *parent)
    : UICustomIntControl(parent)
{
    setAttribute(attribute);
}

void UIAttrIntControl::setAttribute(NDAttributeBase *attribute)
{
    if (!attribute || attribute->Type() != NDAttributeBase::t_int)
        return;
    m_attribute = static_cast<NDIntAttribute *>(attribute);
    // Step 1 stands if the attribute supplies no other.
    int step = 1;
    m_attribute->getSingleStep(step);
    setSingleStep(step);
    showValue(m_attribute->getValue().toInt());
    setTagText(m_attribute->getDisplayName());
    connect(m_attribute, &NDAttributeBase::valueChanged, this, &UIAttrIntControl::onAttrValueChanged);
    connect(this, &UICustomIntControl::valueChanged, this, &UIAttrIntControl::onControlValueChanged);
}

void UIAttrIntControl::showValue(int value)
{
    int min = 0;
    int max = 0;
    // Limits are read afresh each time, so a widened range shrinks again: with limits 0 to 100,
    // value 150 gives 0 to 150, and a later 50 gives 0 to 100.
    m_attribute->getValueRange(min, max);
    // The range is an editing hint: a value set elsewhere beyond it is still shown as it is.
    setRangeValue(std::min(min, value), std::max(max, value));
    setCurrentValue(value);
    m_shownValue = getCurrentValue();
}

void UIAttrIntControl::onAttrValueChanged(const QVariant &value)
{
    showValue(value.toInt());
}

void UIAttrIntControl::onControlValueChanged(int value, bool cmd)
{
    if (!m_attribute)
        return;
    // Entering and leaving the field, or Return on an untouched field, moves nothing.
    if (value == m_shownValue)
        return;
    m_shownValue = value;
    // Without this pause the row's own write would come back through showValue.
    disconnect(m_attribute, &NDAttributeBase::valueChanged, this, &UIAttrIntControl::onAttrValueChanged);
    m_attribute->setValue(QVariant(value), cmd);
    connect(m_attribute, &NDAttributeBase::valueChanged, this, &UIAttrIntControl::onAttrValueChanged);
}
