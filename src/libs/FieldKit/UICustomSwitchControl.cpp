/*
 * Joins a switch and a label in one row; the switch holds the state, and its valueChanged signal
 * is passed on with both arguments.
 */
#include "UICustomSwitchControl.h"

#include "UICustomSwitchWidget.h"

#include <QHBoxLayout>
#include <QLabel>

UICustomSwitchControl::UICustomSwitchControl(QWidget *parent)
    : UICustomCombineControlBase(parent)
{
    m_switch = new UICustomSwitchWidget;
    m_rightLabel = new QLabel;
    m_layout->addWidget(m_switch);
    m_layout->addWidget(m_rightLabel);
    // The stretch takes the spare width and keeps switch and label together on the left.
    m_layout->addStretch();
    setHeight(30);
    connect(m_switch, &UICustomSwitchWidget::valueChanged, this, &UICustomSwitchControl::valueChanged);
}

void UICustomSwitchControl::setCurrentValue(bool state, bool animation)
{
    // A changed state still emits valueChanged, but with cmd false; a mouse press sends true, so
    // receivers can tell the two apart.
    m_switch->setSwitchStatus(state, animation, false);
}

bool UICustomSwitchControl::getCurrentValue() const
{
    return m_switch->getSwitchStatus();
}

void UICustomSwitchControl::setRightText(const QString &text)
{
    m_rightLabel->setText(text);
}
