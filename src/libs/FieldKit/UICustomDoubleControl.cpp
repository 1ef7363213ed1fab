#include "UICustomDoubleControl.h"

#include "UICustomSpinBox.h"

#include <QHBoxLayout>

UICustomDoubleControl::UICustomDoubleControl(QWidget *parent)
    : UICustomCombineControlBase(parent)
{
    m_spinBox = new UICustomDoubleSpinBox;
    m_spinBox->setRange(0.0, 1.0);
    m_layout->addWidget(m_spinBox);
    setHeight(30);
    connect(m_spinBox, &QAbstractSpinBox::editingFinished, this, &UICustomDoubleControl::onDoubleValueChanged);
    connect(m_spinBox, &UICustomDoubleSpinBox::stepped, this, &UICustomDoubleControl::onDoubleValueChanged);
}

// The focused editor reports a finished edit when it loses the focus while the row is being
// destroyed; that must not reach the half-destroyed row.
UICustomDoubleControl::~UICustomDoubleControl()
{
    m_spinBox->disconnect(this);
}

void UICustomDoubleControl::setRangeValue(double min, double max)
{
    m_minimum = min;
    m_maximum = max;
    m_spinBox->setRange(min, max);
}

void UICustomDoubleControl::setCurrentValue(double value)
{
    if (value < m_minimum || value > m_maximum)
        return;
    m_spinBox->setValue(value);
}

double UICustomDoubleControl::getCurrentValue() const
{
    return m_spinBox->value();
}

void UICustomDoubleControl::onDoubleValueChanged()
{
    emit valueChanged(m_spinBox->value(), true);
}
