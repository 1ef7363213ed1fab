/*
 * Declares the delegate that finds the outline node behind a proxy index and offers its name for
 * editing; the new name goes back through the item model, not straight into the node.
 */
#pragma once

#include "boardcore_export.h"

#include <QPointer>
#include <QStyledItemDelegate>

class UINodeItem;
class UINodeSortFilterProxyModel;

// Rename editor of the outline's item rows.
class BOARDCORE_EXPORT UINodeTreeDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit UINodeTreeDelegate(QObject *parent = nullptr);

    void setProxyModel(UINodeSortFilterProxyModel *proxy);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    UINodeItem *nodeOf(const QModelIndex &proxyIndex) const;

    // Not owned. Reads as null once the proxy is destroyed, and nodeOf() then finds no node.
    QPointer<UINodeSortFilterProxyModel> m_pProxyModel;
};
