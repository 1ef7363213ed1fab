/*
 * Puts a clear button inside a line edit and lets the text drive it: each text change passes
 * through onTextChanged(), which shows or hides the button when enabled and then sends
 * currentTextChanged().
 */
#include "UICustomLineEdit.h"

#include "UICustomCloseButton.h"

#include <QHBoxLayout>
#include <QKeyEvent>

UICustomLineEdit::UICustomLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
    m_closeButton = new UICustomCloseButton(this);
    m_closeButton->setFixedSize(12, 12);
    auto *layout = new QHBoxLayout(this);
    layout->addStretch();
    layout->addWidget(m_closeButton, 0, Qt::AlignRight | Qt::AlignVCenter);
    m_closeButton->hide();

    connect(this, &QLineEdit::textChanged, this, &UICustomLineEdit::onTextChanged);
    connect(m_closeButton, &UICustomCloseButton::clicked, this, &UICustomLineEdit::onCloseButtonClicked);
}

void UICustomLineEdit::setCloseButtonEnable(bool enable)
{
    m_closeButtonEnable = enable;
    if (!enable)
        m_closeButton->hide();
}

void UICustomLineEdit::onTextChanged(const QString &text)
{
    if (m_closeButtonEnable)
        m_closeButton->setVisible(!text.isEmpty());
    emit currentTextChanged(text);
}

// Hiding the button is left to onTextChanged(), which the emptied text triggers.
void UICustomLineEdit::onCloseButtonClicked()
{
    setText(QString());
}

void UICustomLineEdit::keyPressEvent(QKeyEvent *event)
{
    QLineEdit::keyPressEvent(event);
    // QLineEdit ignores keys it has no use for, so accepting must come after the base call to keep
    // them from the parent.
    event->accept();
}
