#pragma once

#include "boardcore_export.h"

#include "SchemeDataInfo.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

#include <set>

class SQLCore;

// Named snapshots ("schemes") of the whole current canvas in the local store
// "./CanvasScheme.db": save, open, rename, delete and list them with their thumbnails.
// The in-memory list changes only after the store accepted the change.
class BOARDCORE_EXPORT CanvasSchemeManager : public QObject
{
    Q_OBJECT

public:
    static CanvasSchemeManager *getInstance();

    void init();
    void syncSchemeInfoFromDB();

    void setCurrentSchemeIndex(int &index);
    int getCurrentSchemeIndex() const;

    // Saves the current canvas as the current scheme in one transaction; false (and the
    // list unchanged) when any statement failed or there is no canvas.
    bool saveScheme();
    // Adds the items of the current scheme to the current canvas.
    bool openScheme();
    bool deleteScheme(int &index);
    bool changedSchemeName(int &index, const QString &name);

    std::set<SchemeDataInfo::SchemeInfo> getSchemeInfoList() const;
    QString getSchemeName(int position) const;
    SchemeDataInfo::SchemeInfo getSchemeInfo(int position) const;
    QImage converToSamllImage(const QImage &image) const;

    SQLCore *sqlCore() const { return m_pSQLCore; }

private:
    explicit CanvasSchemeManager(QObject *parent = nullptr);
    ~CanvasSchemeManager() override;
    static void destroyInstance();

    std::set<SchemeDataInfo::SchemeInfo>::const_iterator findScheme(int index) const;

    SQLCore *m_pSQLCore = nullptr;
    int m_nCurrentIndex = -1;
    std::set<SchemeDataInfo::SchemeInfo> m_schemes;
    QSize m_thumbnailSize = QSize(352, 288);

    static CanvasSchemeManager *m_pInstance;
};
