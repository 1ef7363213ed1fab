/*
 * Binds a colour row to a colour attribute: attribute changes repaint the row, and both dragging
 * and final picks are written to the attribute through one slot.
 */
#include "UIAttrColorControl.h"

#include <NDAttributeTypes.h>

namespace {

QColor toColor(const QVariant &value)
{
    if (value.canConvert<QColor>())
        return value.value<QColor>();
    // A value that cannot become a colour gives an invalid QColor rather than an error.
    return QColor();
}

} // namespace

UIAttrColorControl::UIAttrColorControl(NDAttributeBase *attribute, QWidget *parent)
    : UICustomColorControl(parent)
{
    setAttribute(attribute);
}

void UIAttrColorControl::setAttribute(NDAttributeBase *attribute)
{
    if (!attribute || attribute->Type() != NDAttributeBase::t_color)
        return;
    m_attribute = static_cast<NDColorAttribute *>(attribute);
    setCurrentColor(toColor(m_attribute->getValue()), false);
    setTagText(m_attribute->getDisplayName());
    connect(this, &UICustomColorControl::colorChanged, this, &UIAttrColorControl::onControlValuedChanged);
    // Drag steps share the slot with final picks; only the cmd flag they carry tells the attribute
    // which is which.
    connect(this, &UICustomColorControl::colorDragChanged, this, &UIAttrColorControl::onControlValuedChanged);
    connect(m_attribute, &NDAttributeBase::valueChanged, this, &UIAttrColorControl::onColorValueChanged);
}

void UIAttrColorControl::onColorValueChanged(const QVariant &value)
{
    setCurrentColor(toColor(value), false);
}

void UIAttrColorControl::onControlValuedChanged(const QColor &color, bool cmd)
{
    if (!m_attribute)
        return;
    // Blocks the row's signals, not the attribute's: the write may still return through
    // onColorValueChanged, but cannot trigger another write.
    blockSignals(true);
    m_attribute->setValue(QVariant(color), cmd);
    blockSignals(false);
}
