#pragma once

#include "boardcore_export.h"

#include "SchemeDataInfo.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>

#include <set>

class QSqlQuery;

// Database layer of the scheme store "./CanvasScheme.db": the scheme list table
// "ScreenManager" and one item table "Screen<index + 1>" per scheme.
//
// Values always travel as bound parameters; table names are built only from integers.
// A store file that cannot be opened or read is left untouched: every later statement is
// refused, so a damaged file is never overwritten.
class BOARDCORE_EXPORT SQLCore : public QObject
{
    Q_OBJECT

public:
    explicit SQLCore(QObject *parent = nullptr);
    ~SQLCore() override;

    // File name of the store, relative to the working directory.
    static QString databaseFileName();
    // Name of the item table of scheme `index`.
    static QString schemeTableName(int index);
    // Largest thumbnail accepted from the store.
    static constexpr int kMaxThumbnailWidth = 352;
    static constexpr int kMaxThumbnailHeight = 288;

    // True when the store file opened and could be read.
    bool isUsable() const { return m_bUsable; }

    bool createSchemeManagerTable();
    bool createSchemeTables(int &index);
    bool saveData(int &index);
    bool cleanData(int &index);
    bool insertSchemeInfo(const SchemeDataInfo::SchemeInfo &info);
    bool editSchemeInfo(int &index, const SchemeDataInfo::SchemeInfo &info);
    bool deleteSchemeInfo(int &index);
    bool changedSchemeName(int &index, const QString &name);
    bool getSchemeInfoList(std::set<SchemeDataInfo::SchemeInfo> &list);
    bool loadScheme(int &index);
    QString getCurrentIndexCountString() const;

    // One transaction around several statements; rollback() undoes everything since
    // transaction().
    bool transaction();
    bool commit();
    void rollback();

private:
    bool exec(QSqlQuery &query, const char *prefix = nullptr) const;
    bool prepare(QSqlQuery &query, const QString &statement, const char *prefix = nullptr) const;
    bool refuseUnusable() const;
    void bindSchemeInfo(QSqlQuery &query, const SchemeDataInfo::SchemeInfo &info) const;

    QSqlDatabase m_database;
    QString m_tableName;
    bool m_bUsable = false;
};
