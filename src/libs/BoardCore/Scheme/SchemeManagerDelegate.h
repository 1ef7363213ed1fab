#pragma once

#include "boardcore_export.h"

#include <QStyledItemDelegate>

// Paints a scheme as a rounded tile with its thumbnail and name; edits the name in a line
// edit over the bottom of the tile.
class BOARDCORE_EXPORT SchemeManagerDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit SchemeManagerDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
