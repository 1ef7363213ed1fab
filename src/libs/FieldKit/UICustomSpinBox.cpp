#include "UICustomSpinBox.h"

#include <QKeyEvent>

UICustomIntSpinBox::UICustomIntSpinBox(QWidget *parent)
    : QSpinBox(parent)
{
}

QSize UICustomIntSpinBox::sizeHint() const
{
    return QSize(80, 30);
}

void UICustomIntSpinBox::keyPressEvent(QKeyEvent *event)
{
    QSpinBox::keyPressEvent(event);
    event->accept();
}

UICustomDoubleSpinBox::UICustomDoubleSpinBox(QWidget *parent)
    : QDoubleSpinBox(parent)
{
}

QSize UICustomDoubleSpinBox::sizeHint() const
{
    return QSize(80, 30);
}

void UICustomDoubleSpinBox::keyPressEvent(QKeyEvent *event)
{
    QDoubleSpinBox::keyPressEvent(event);
    event->accept();
}
