/*
 * Binds a decimal row to a real attribute. Values from the attribute pass through showValue, which
 * sets range and value and records what the row displays. Edits are compared with that record, and
 * only a difference is written back.
 */
#include "UIAttrFloatControl.h"

#include <NDAttributeTypes.h>

#include <algorithm>

UIAttrFloatControl::UIAttrFloatControl(NDAttributeBase *attribute, QWidget *parent)
    : UICustomDoubleControl(parent)
{
    setAttribute(attribute);
}

void UIAttrFloatControl::setAttribute(NDAttributeBase *attribute)
{
    if (!attribute || attribute->Type() != NDAttributeBase::t_qreal)
        return;
    m_attribute = static_cast<NDRealAttribute *>(attribute);
    showValue(m_attribute->getValue().toDouble());
    setTagText(m_attribute->getDisplayName());
    connect(m_attribute, &NDAttributeBase::valueChanged, this, &UIAttrFloatControl::onValueChanged);
    connect(this, &UICustomDoubleControl::valueChanged, this, &UIAttrFloatControl::onControlValueChanged);
}

void UIAttrFloatControl::showValue(double value)
{
    double min = 0.0;
    double max = 0.0;
    m_attribute->getValueRange(min, max);
    // The range is set first so that it already includes the value: limits 0 to 10 with value 12
    // give 0 to 12.
    setRangeValue(std::min(min, value), std::max(max, value));
    setCurrentValue(value);
    // The spin box rounds to its decimals: remember what the operator sees.
    m_shownValue = getCurrentValue();
}

void UIAttrFloatControl::onValueChanged(const QVariant &value)
{
    showValue(value.toDouble());
}

void UIAttrFloatControl::onControlValueChanged(double value, bool cmd)
{
    if (!m_attribute)
        return;
    if (value == m_shownValue)
        return;
    // Recorded here because the listener is off during the write, so showValue does not run for
    // it.
    m_shownValue = value;
    disconnect(m_attribute, &NDAttributeBase::valueChanged, this, &UIAttrFloatControl::onValueChanged);
    m_attribute->setValue(QVariant(value), cmd);
    connect(m_attribute, &NDAttributeBase::valueChanged, this, &UIAttrFloatControl::onValueChanged);
}
