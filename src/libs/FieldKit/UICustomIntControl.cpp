#include "UICustomIntControl.h"

#include "UICustomSpinBox.h"

#include <QHBoxLayout>

UICustomIntControl::UICustomIntControl(QWidget *parent)
    : UICustomCombineControlBase(parent)
{
    m_spinBox = new UICustomIntSpinBox;
    m_layout->addWidget(m_spinBox);
    setHeight(30);
    connect(m_spinBox, &QAbstractSpinBox::editingFinished, this, &UICustomIntControl::onIntValueChanged);
    connect(m_spinBox, &UICustomIntSpinBox::stepped, this, &UICustomIntControl::onIntValueChanged);
}

// The focused editor reports a finished edit when it loses the focus while the row is being
// destroyed; that must not reach the half-destroyed row.
UICustomIntControl::~UICustomIntControl()
{
    m_spinBox->disconnect(this);
}

void UICustomIntControl::setRangeValue(int min, int max)
{
    m_minimum = min;
    m_maximum = max;
    m_spinBox->setRange(min, max);
}

void UICustomIntControl::setSingleStep(int step)
{
    m_singleStep = step;
    m_spinBox->setSingleStep(step);
}

void UICustomIntControl::setCurrentValue(int value)
{
    if (value < m_minimum || value > m_maximum)
        return;
    m_spinBox->setValue(value);
}

int UICustomIntControl::getCurrentValue() const
{
    return m_spinBox->value();
}

void UICustomIntControl::onIntValueChanged()
{
    emit valueChanged(m_spinBox->value(), true);
}
