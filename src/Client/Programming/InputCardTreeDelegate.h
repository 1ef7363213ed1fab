#pragma once

#include <QStyledItemDelegate>

// Rows of the input tree drawn the standard way, with the icon size and row height fixed by
// depth: top-level rows (the "Video Inputs" row, input groups) 24 x 24 icons in 30 px rows,
// input rows 42 x 40 card pictures in 48 px rows, clip rows 8 x 8 dots in 48 px rows.
class InputCardTreeDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit InputCardTreeDelegate(QWidget *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // 1 for top-level rows, 2 for their children, 3 below.
    static int depth(const QModelIndex &index);
    static QSize iconSize(int depth);
    static QSize rowSize(int depth);
};
