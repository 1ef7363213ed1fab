#pragma once

#include <QStyledItemDelegate>

class QtNavTreeView;
class QAbstractItemModel;

// Paints the rows of a QtNavTreeView across the whole row band, with an expand mark
// for items that have children and the item's badge.
class QtNavTreeDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    QtNavTreeDelegate(QtNavTreeView *view, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QtNavTreeView *m_view;
    QAbstractItemModel *m_model;
};
