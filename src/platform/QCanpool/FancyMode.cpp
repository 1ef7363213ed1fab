/*
 * Holds the properties of one mode and emits changed() when they are set, so that views can
 * follow.
 */
#include "FancyMode.h"

#include <QMenu>

namespace QCanpool {

FancyMode::FancyMode(QObject *parent)
    : QObject(parent)
{
}

FancyMode::~FancyMode() = default;

void FancyMode::setName(const QString &name)
{
    if (m_name == name)
        return;
    m_name = name;
    emit changed();
}

void FancyMode::setIcon(const QIcon &icon)
{
    // QIcon has no equality operator, so setting the same icon again also emits changed().
    m_icon = icon;
    emit changed();
}

void FancyMode::setMenu(QMenu *menu)
{
    if (m_menu == menu)
        return;
    m_menu = menu;
    emit changed();
}

} // namespace QCanpool
