#include "WheelGuard.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QWidget>

WheelGuard::WheelGuard(QWidget *field, Take take)
    : QObject(field)
    , m_take(take)
{
}

void WheelGuard::install(QWidget *field, Take take)
{
    if (!field || field->findChild<WheelGuard *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    // A wheel turn must not give the focus (and with it the wheel) to the field under the mouse.
    if (field->focusPolicy() == Qt::WheelFocus)
        field->setFocusPolicy(Qt::StrongFocus);
    field->installEventFilter(new WheelGuard(field, take));
}

void WheelGuard::installOnFields(QWidget *panel, Take take)
{
    if (!panel)
        return;
    for (QComboBox *combo : panel->findChildren<QComboBox *>())
        install(combo, take);
    for (QAbstractSpinBox *spin : panel->findChildren<QAbstractSpinBox *>())
        install(spin, take);
}

bool WheelGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Wheel)
        return false;
    const auto *field = static_cast<QWidget *>(watched);
    if (m_take == Take::WithFocus && field->hasFocus())
        return false;
    // Not taken here: ignored, the application hands the turn on to the field's parents.
    event->ignore();
    return true;
}
