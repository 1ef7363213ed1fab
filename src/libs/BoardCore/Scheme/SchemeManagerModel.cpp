/*
 * Presents the schemes held by CanvasSchemeManager as a flat, editable list. Nothing is cached:
 * each call reads the store again, so after a change in the number or order of schemes reload()
 * must be called for the views to follow.
 */
#include "SchemeManagerModel.h"

#include "CanvasSchemeManager.h"

SchemeManagerModel::SchemeManagerModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int SchemeManagerModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children.
    if (parent.isValid())
        return 0;
    return int(CanvasSchemeManager::getInstance()->getSchemeInfoList().size());
}

QVariant SchemeManagerModel::data(const QModelIndex &index, int role) const
{
    // Other roles get an empty value, the edit role included; the delegate takes its editor text
    // from the store.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
        return QVariant();
    return CanvasSchemeManager::getInstance()->getSchemeName(index.row());
}

bool SchemeManagerModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.row() >= rowCount())
        return false;
    CanvasSchemeManager *store = CanvasSchemeManager::getInstance();
    // The store renames by scheme index, which need not equal the row, so the row is translated
    // first.
    int schemeIndex = store->getSchemeInfo(index.row()).index;
    if (!store->changedSchemeName(schemeIndex, value.toString()))
        return false;
    emit dataChanged(index, index, {Qt::DisplayRole});
    return true;
}

Qt::ItemFlags SchemeManagerModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QAbstractListModel::flags(index);
    if (index.isValid())
        result |= Qt::ItemIsEditable;
    return result;
}

void SchemeManagerModel::reload()
{
    beginResetModel();
    endResetModel();
}
