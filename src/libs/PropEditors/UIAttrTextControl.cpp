/*
 * Binds a text row to a string attribute. Each keystroke is written at once with cmd false, and
 * finishing the edit turns the whole change into one write with cmd true. m_committedText holds
 * the text at the last finished edit and decides whether there is anything to commit. A tool
 * button can also supply a text through the attribute's own function.
 */
#include "UIAttrTextControl.h"

#include <NDAttributeTypes.h>

UIAttrTextControl::UIAttrTextControl(NDAttributeBase *attribute, QWidget *parent)
    : UICustomLineEditControl(parent)
{
    setAttribute(attribute);
}

void UIAttrTextControl::setAttribute(NDAttributeBase *attribute)
{
    if (!attribute || attribute->Type() != NDAttributeBase::t_string)
        return;
    m_attribute = static_cast<NDStringAttribute *>(attribute);
    setText(m_attribute->getValue().toString());
    setTagText(m_attribute->getDisplayName());
    listen(true);
    connect(this, &UICustomLineEditControl::textChanged, this, &UIAttrTextControl::onControlTextChanged);
    connect(this, &UICustomLineEditControl::editingFinished, this, &UIAttrTextControl::onControlEditFinished);
    m_committedText = getText();
    setToolButtonVisible(m_attribute->isShowButton());
    setToolButtonText(m_attribute->getButtonString());
    connect(this, &UICustomLineEditControl::clickedToolButton, this, &UIAttrTextControl::onClickedToolButton);
}

void UIAttrTextControl::listen(bool on)
{
    if (on)
        connect(m_attribute, &NDAttributeBase::valueChanged, this, &UIAttrTextControl::onTextAttrValueChanged);
    else
        disconnect(m_attribute, &NDAttributeBase::valueChanged, this, &UIAttrTextControl::onTextAttrValueChanged);
}

void UIAttrTextControl::onTextAttrValueChanged(const QVariant &value)
{
    // Keeps setText from emitting textChanged, which would write the same text back to the
    // attribute.
    blockSignals(true);
    setText(value.toString());
    blockSignals(false);
}

void UIAttrTextControl::onControlTextChanged(const QString &value)
{
    if (!m_attribute)
        return;
    listen(false);
    m_attribute->setValue(QVariant(value), false);
    listen(true);
}

void UIAttrTextControl::onControlEditFinished()
{
    if (!m_attribute)
        return;
    const QString text = getText();
    if (text == m_committedText)
        return;
    // Off across both writes, or the first would put the old text back in the field. After typing
    // "AB" over "A", the attribute goes from "AB" to "A", then to "AB" with cmd true.
    listen(false);
    // Back to the committed text first, so the undoable change records it as the old value.
    m_attribute->setValue(QVariant(m_committedText), false);
    m_committedText = text;
    m_attribute->setValue(QVariant(text), true);
    listen(true);
}

void UIAttrTextControl::onClickedToolButton()
{
    if (!m_attribute)
        return;
    const NDStringAttribute::ButtonFunction function = m_attribute->getButtonFunction();
    if (!function)
        return;
    QString text;
    // A false result discards the text. The listener stays on here, so the field follows the
    // attribute's change.
    if (function(text))
        m_attribute->setValue(QVariant(text), true);
}
