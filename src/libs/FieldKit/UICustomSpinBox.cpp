/*
 * Wraps the two Qt spin boxes so that a step that changes the value emits stepped() and key
 * presses end here.
 */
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

void UICustomIntSpinBox::stepBy(int steps)
{
    // Comparing before and after filters out steps without effect, such as one upward at the
    // maximum.
    const int before = value();
    QSpinBox::stepBy(steps);
    if (value() != before)
        emit stepped();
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

void UICustomDoubleSpinBox::stepBy(int steps)
{
    const double before = value();
    QDoubleSpinBox::stepBy(steps);
    // Doubles are compared with a relative tolerance; two zeros count as equal.
    if (!qFuzzyCompare(value(), before))
        emit stepped();
}

void UICustomDoubleSpinBox::keyPressEvent(QKeyEvent *event)
{
    QDoubleSpinBox::keyPressEvent(event);
    // Comes after the base call, which may have ignored the event.
    event->accept();
}
