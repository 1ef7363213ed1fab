/*
 * Decides row by row what a non-empty filter lets through: only canvas rows can match, and
 * recursive filtering brings their ancestors back in.
 */
#include "UINodeSortFilterProxyModel.h"

#include "UINodeItem.h"

UINodeSortFilterProxyModel::UINodeSortFilterProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    setDynamicSortFilter(true);
    setRecursiveFilteringEnabled(true);
}

void UINodeSortFilterProxyModel::setFilterString(const QString &filter)
{
    // Stored before the base call, which filters again and so reads it.
    m_filterString = filter;
    setFilterFixedString(filter);
}

bool UINodeSortFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (m_filterString.isEmpty())
        return QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
    const QModelIndex source = sourceModel()->index(sourceRow, 0, sourceParent);
    if (!source.isValid())
        return QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
    const auto *node = static_cast<const UINodeItem *>(source.internalPointer());
    // The root and the groups are refused even when their own name contains the text; they show
    // only as ancestors of a match.
    if (!node || !node->isCanvasNode())
        return false;
    return source.data(Qt::DisplayRole).toString().contains(m_filterString, Qt::CaseInsensitive);
}
