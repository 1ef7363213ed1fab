#pragma once

class QListWidget;

// The Add / Remove buttons of the two-list pickers (an available list and a chosen one): a
// row leaves one list for the end of the other, where it becomes current.
class ListRowMover
{
public:
    // Both lists empty; rows drag from the available list onto the chosen one, which also
    // reorders by dragging; nothing drops onto the available list.
    static void setUp(QListWidget *available, QListWidget *chosen);
    // The current row of `from`; nothing without one.
    static void moveCurrent(QListWidget *from, QListWidget *to);
    // Every row of `from`, first to last; the last one moved is current.
    static void moveAll(QListWidget *from, QListWidget *to);
};
