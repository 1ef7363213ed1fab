#pragma once

#include "boardcore_export.h"

#include <QSortFilterProxyModel>

// Shows the item rows whose name contains the filter text (ignoring case), with their group
// and the root; with an empty filter every row.
class BOARDCORE_EXPORT UINodeSortFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit UINodeSortFilterProxyModel(QObject *parent = nullptr);

    void setFilterString(const QString &filter);
    QString filterString() const { return m_filterString; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QString m_filterString;
};
