#pragma once

#include <QChildEvent>
#include <QEvent>
#include <QObject>

// Installed as an event filter on the Programming page's attribute panel widget: counts the
// property panels put into it.
struct PanelCounter : QObject
{
    int built = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::ChildAdded && static_cast<QChildEvent *>(event)->child()->isWidgetType())
            ++built;
        return false;
    }
};
