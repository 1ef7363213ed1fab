#pragma once

#include "DeviceFileStore.h"
#include "define.h"
#include "proclink_export.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <set>

// The output resolutions that screen groups and outputs can use, kept on the
// processor as the device file "Res.dat". Without a valid list the login
// builds the default one with import().
class PROCLINK_EXPORT ResolutionManager : public QObject
{
    Q_OBJECT

public:
    static constexpr qint32 kMagic = 0x02022588;
    static constexpr const char *kVersion = "1.0.0.0";
    static constexpr int kTimingRows = 13;
    static constexpr int kTimingRowSize = 60;

    static ResolutionManager *getInstance();

    bool loadData();
    bool saveData();
    void clear();
    bool add(const NET_SDK::RESOLUTION_INFO &res, bool save);
    int count() const;
    int getFreeIndex() const;
    std::set<NET_SDK::RESOLUTION_INFO> items() const;
    QList<NET_SDK::RESOLUTION_INFO> itemList() const;
    QString name(int index) const;
    NET_SDK::RESOLUTION_INFO item(int index) const;
    NET_SDK::RESOLUTION_INFO item(const QString &name) const;
    bool remove(int index);
    bool modify(int index, const NET_SDK::RESOLUTION_INFO &res);
    // The default list (matrix mode: timingList(); splicing mode: the
    // resource ":/data/resolutions.dat"), written to the processor. Only when
    // the last load found no file or clear() started a replacement.
    bool import();
    // A resolution list file, checked, read and written unchanged as "Res.dat".
    bool import(const QByteArray &bytes);
    // After a load that found "Res.dat" damaged: the default list (as import() builds it) in
    // memory only. The file on the processor stays as it is until the next save replaces it.
    bool useBuiltIn();

    // Why the last load ended as it did; saving is refused after a failed read
    // or corrupt content until a load succeeds or a replacement starts.
    DeviceListStatus lastLoadStatus() const { return m_status; }

    // The record for an index not in the list, and the start of every record built here.
    static NET_SDK::RESOLUTION_INFO defaultItem();
    // The built-in timing table of matrix mode: 13 rows of 60 bytes, little-endian.
    static QByteArray timingList();
    static QByteArray serialize(const std::set<NET_SDK::RESOLUTION_INFO> &list);
    static DeviceListStatus parse(const QByteArray &content, std::set<NET_SDK::RESOLUTION_INFO> &list);

private:
    ResolutionManager() = default;
    ~ResolutionManager() override = default;
    Q_DISABLE_COPY(ResolutionManager)

    enum class Head { Valid, BadMagic, BadVersion };
    // The default list of the device mode; in splicing mode also the resource's bytes.
    static bool builtInList(std::set<NET_SDK::RESOLUTION_INFO> &list, QByteArray *resource);
    static Head readHead(QDataStream &in);
    bool writeOrRestore(const QByteArray &bytes, const std::set<NET_SDK::RESOLUTION_INFO> &before,
                        DeviceListStatus statusBefore);

    std::set<NET_SDK::RESOLUTION_INFO> m_setRes;
    DeviceListStatus m_status = DeviceListStatus::NotLoaded;
};
