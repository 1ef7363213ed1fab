/*
 * Places a line edit and a tool button in one row and passes their signals on as the row's own, so
 * users of the row need not know the inner widgets. Setters and getters go straight to those
 * widgets; the row keeps no copy of the text.
 */
#include "UICustomLineEditControl.h"

#include "UICustomLineEdit.h"

#include <QHBoxLayout>
#include <QToolButton>

UICustomLineEditControl::UICustomLineEditControl(QWidget *parent)
    : UICustomCombineControlBase(parent)
{
    m_lineEdit = new UICustomLineEdit;
    m_lineEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_toolButton = new QToolButton;
    m_layout->addWidget(m_lineEdit);
    m_layout->addWidget(m_toolButton);
    setHeight(30);
    // Fires for typing and for setText() with a different text, whereas editingFinished needs
    // Return or a loss of focus.
    connect(m_lineEdit, &QLineEdit::textChanged, this, &UICustomLineEditControl::textChanged);
    connect(m_lineEdit, &QLineEdit::editingFinished, this, &UICustomLineEditControl::editingFinished);
    connect(m_toolButton, &QToolButton::clicked, this, &UICustomLineEditControl::clickedToolButton);
}

// The focused editor reports a finished edit when it loses the focus while the row is being
// destroyed; that must not reach the half-destroyed row.
UICustomLineEditControl::~UICustomLineEditControl()
{
    m_lineEdit->disconnect(this);
}

void UICustomLineEditControl::setText(const QString &text)
{
    m_lineEdit->setText(text);
}

QString UICustomLineEditControl::getText() const
{
    return m_lineEdit->text();
}

void UICustomLineEditControl::setToolButtonVisible(bool visible)
{
    // A hidden button takes no room in the layout, so the expanding line edit fills the space.
    m_toolButton->setVisible(visible);
}

void UICustomLineEditControl::setToolButtonText(const QString &text)
{
    m_toolButton->setText(text);
}

void UICustomLineEditControl::setToolButtonIcon(const QIcon &icon)
{
    m_toolButton->setIcon(icon);
}
