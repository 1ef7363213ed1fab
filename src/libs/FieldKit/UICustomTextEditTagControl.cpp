/*
 * Fills a row with a text editor and exchanges its content as plain text.
 */
#include "UICustomTextEditTagControl.h"

#include "UICustomTextEdit.h"

#include <QHBoxLayout>

UICustomTextEditTagControl::UICustomTextEditTagControl(QWidget *parent)
    : UICustomCombineControlBase(parent)
{
    m_textEdit = new UICustomTextEdit;
    m_textEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_layout->addWidget(m_textEdit);
}

void UICustomTextEditTagControl::setCurrentText(const QString &text)
{
    m_textEdit->clear();
    // Markup in the text is shown literally, so getCurrentText() gives it back unchanged.
    m_textEdit->setPlainText(text);
}

QString UICustomTextEditTagControl::getCurrentText() const
{
    return m_textEdit->toPlainText();
}
