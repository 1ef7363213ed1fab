#pragma once

#include "boardcore_export.h"

#include <QAbstractListModel>

// Rows of the scheme list, read from CanvasSchemeManager whenever asked; holds no data.
class BOARDCORE_EXPORT SchemeManagerModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit SchemeManagerModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // An edited name renames the scheme of that row in the store.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Tells attached views that the store's list may have changed.
    void reload();
};
