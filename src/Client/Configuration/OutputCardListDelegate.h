#pragma once

#include <QStyledItemDelegate>

// Rows of the output list: the port icon at 42 x 40, the name left-aligned; a port on the shown
// wall in light grey on a dark rounded plate, a port of another wall in light grey.
class OutputCardListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit OutputCardListDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
