/*
 * Rows change lists by taking the item out of one widget and adding the same object to the other,
 * so its text and data roles travel with it and ownership passes from list to list.
 */
#include "ListRowMover.h"

#include <QListWidget>

void ListRowMover::setUp(QListWidget *available, QListWidget *chosen)
{
    available->setAcceptDrops(false);
    available->setDragEnabled(true);
    chosen->setAcceptDrops(true);
    chosen->setDragEnabled(true);
    available->clear();
    chosen->clear();
}

void ListRowMover::moveCurrent(QListWidget *from, QListWidget *to)
{
    const int row = from->currentRow();
    if (row < 0)
        return;
    QListWidgetItem *item = from->takeItem(row);
    to->addItem(item);
    to->setCurrentItem(item);
}

void ListRowMover::moveAll(QListWidget *from, QListWidget *to)
{
    while (from->count() > 0) {
        // Row 0 each time: the rest move up, so order is kept.
        QListWidgetItem *item = from->takeItem(0);
        to->addItem(item);
        to->setCurrentItem(item);
    }
}
