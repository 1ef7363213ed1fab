/*
 * Draws tree rows through the widget's own style and overrides just the icon size and the row
 * size, both looked up from the row's depth in the model.
 */
#include "InputCardTreeDelegate.h"

#include <QApplication>
#include <QPainter>

InputCardTreeDelegate::InputCardTreeDelegate(QWidget *parent)
    : QStyledItemDelegate(nullptr)
{
    // The base class gets no parent, so Qt will not delete the delegate; its creator has to.
    Q_UNUSED(parent)
}

int InputCardTreeDelegate::depth(const QModelIndex &index)
{
    const QModelIndex parent = index.parent();
    if (!parent.isValid())
        return 1;
    return parent.parent().isValid() ? 3 : 2;
}

QSize InputCardTreeDelegate::iconSize(int depth)
{
    switch (depth) {
    case 1:
        return QSize(24, 24);
    case 2:
        return QSize(42, 40);
    default:
        return QSize(8, 8);
    }
}

QSize InputCardTreeDelegate::rowSize(int depth)
{
    return depth == 1 ? QSize(30, 30) : QSize(48, 48);
}

void InputCardTreeDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // Set after initStyleOption(), which may shrink the decoration size to fit the icon and would
    // undo it.
    opt.decorationSize = iconSize(depth(index));
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
}

QSize InputCardTreeDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    Q_UNUSED(option)
    return rowSize(depth(index));
}
