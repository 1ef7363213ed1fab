#pragma once

#include "DeviceFileStore.h"
#include "proclink_export.h"

#include <QByteArray>
#include <QObject>
#include <QString>

// Writes and reads files of the processor's file store, and uploads EDIDs and
// input caption bitmaps. Every operation blocks until the processor answered.
class PROCLINK_EXPORT UploadManager : public QObject
{
    Q_OBJECT

public:
    static UploadManager *getInstance();

    bool uploadData(const QString &name, const QByteArray &data);
    const QByteArray downloadData(const QString &name);
    // As above; result tells a refused read (no such file) from an unanswered one.
    const QByteArray downloadData(const QString &name, DeviceFileStore::Result *result);

    bool uploadEdid(int port, const QString &path);
    bool uploadEdidCustom(int slot, const QString &path);
    bool uploadOSD(int port, const QByteArray &bitmap);

private:
    UploadManager() = default;
    ~UploadManager() override = default;
    Q_DISABLE_COPY(UploadManager)

    bool uploadEdidFile(const QByteArray &command, const QString &path);
};
