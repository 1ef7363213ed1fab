/*
 * Moves named files, EDIDs and caption bitmaps between the application and the processor. Named
 * files go through DeviceFileStore, whose result codes are reduced here to a bool or a byte array.
 * An EDID is read from disk, checked block by block and handed to RawTransfer in one call, while a
 * caption bitmap goes out piece by piece between an opening and a closing command. The object
 * itself holds no state between calls.
 */
#include "UploadManager.h"

#include "AutoReport.h"
#include "DeviceFileStore.h"
#include "ProcLinkLog.h"
#include "ProcLinkManage.h"
#include "RawTransfer.h"

#include <QFile>
#include <QFileInfo>

UploadManager *UploadManager::getInstance()
{
    static UploadManager instance;
    return &instance;
}

bool UploadManager::uploadData(const QString &name, const QByteArray &data)
{
    switch (DeviceFileStore::write(name, data)) {
    case DeviceFileStore::Done:
        return true;
    case DeviceFileStore::PieceFailed:
        qCDebug(lcProcLink) << "上传数据失败！";
        return false;
    default:
        qCWarning(lcProcLink) << "上传数据失败！";
        return false;
    }
}

const QByteArray UploadManager::downloadData(const QString &name)
{
    return downloadData(name, nullptr);
}

// A failed read returns an empty array even if read() had already put bytes into content, so a
// caller gets complete data or none. Since an empty array alone does not say why, result is filled
// before the failure exit.
const QByteArray UploadManager::downloadData(const QString &name, DeviceFileStore::Result *result)
{
    QByteArray content;
    const DeviceFileStore::Result r = DeviceFileStore::read(name, content);
    if (result)
        *result = r;
    if (r != DeviceFileStore::Done) {
        qCWarning(lcProcLink) << "获取数据失败！";
        return QByteArray();
    }
    return content;
}

bool UploadManager::uploadEdid(int port, const QString &path)
{
    // Ports count from 0 here and from 1 in the command: port 0 sends {Iedid:1}.
    return uploadEdidFile(QStringLiteral("{Iedid:%1}\r\n").arg(port + 1).toUtf8(), path);
}

bool UploadManager::uploadEdidCustom(int slot, const QString &path)
{
    return uploadEdidFile(QStringLiteral("{Iedef:%1}\r\n").arg(slot + 1).toUtf8(), path);
}

namespace {

// An EDID block sums to 0 modulo 256.
bool blockSumsToZero(const QByteArray &bytes, int offset)
{
    // The quint8 sum wraps by itself: 250 + 6 gives 0. The caller must make sure that 128 bytes
    // exist from offset on.
    quint8 sum = 0;
    for (int i = offset; i < offset + 128; ++i)
        sum = quint8(sum + quint8(bytes.at(i)));
    return sum == 0;
}

} // namespace

bool UploadManager::uploadEdidFile(const QByteArray &command, const QString &path)
{
    const QString file = path.trimmed();
    if (file.isEmpty()) {
        qCWarning(lcProcLink) << "EDID文件名称不能为空！";
        return false;
    }
    QFile edid(file);
    if (!QFileInfo(file).isFile()) {
        qCWarning(lcProcLink) << "EDID文件不存在！";
        return false;
    }
    if (!edid.open(QIODevice::ReadOnly)) {
        qCWarning(lcProcLink) << "EDID文件打开失败！";
        return false;
    }
    if (edid.size() <= 0) {
        qCWarning(lcProcLink) << "EDID文件内容不能为空！";
        return false;
    }
    // Only 128 or 256 bytes are of use; a larger file is not read whole.
    const QByteArray bytes = edid.read(257);
    edid.close();
    // A 300-byte file arrives here as 257 bytes and is refused, which a read limit of 256 would
    // have hidden.
    if (bytes.size() != 128 && bytes.size() != 256) {
        qCWarning(lcProcLink) << "EDID文件校验错误！";
        return false;
    }
    // Each block carries its own checksum, so a 256-byte file is tested at offsets 0 and 128.
    for (int offset = 0; offset < bytes.size(); offset += 128) {
        if (!blockSumsToZero(bytes, offset)) {
            qCWarning(lcProcLink) << "EDID文件校验错误！";
            return false;
        }
    }

    AutoReport reports;
    if (RawTransfer::run(command, bytes, bytes.size()) != RawTransfer::Done) {
        qCWarning(lcProcLink) << "EDID上传失败！";
        return false;
    }
    qCDebug(lcProcLink) << "EDID上传成功！";
    return true;
}

bool UploadManager::uploadOSD(int port, const QByteArray &bitmap)
{
    AutoReport reports;
    ProcLinkManage *link = ProcLinkManage::getInstance();
    const int wait = link->timings().commandWait;
    const int count = bitmap.size();
    QByteArray reply;

    RawTransfer transfer(count, wait);
    // The command announces the total byte count, so the pieces sent below must add up to exactly
    // count.
    const QByteArray open = QStringLiteral("{Itextload:%1,1,%2}\r\n").arg(port + 1).arg(count).toUtf8();
    if (transfer.begin(open) != RawTransfer::Done) {
        qCDebug(lcProcLink) << "OSD上传失败1";
        return false;
    }
    // For 2500 bytes, full is 2: two pieces of 1024 go out, then the remaining 452 from offset
    // 2048. With 2048 bytes there is no remainder and the last send is skipped.
    const int full = count / 1024;
    for (int k = 0; k < full; ++k) {
        if (!transfer.send(bitmap.mid(k * 1024, 1024))) {
            qCDebug(lcProcLink) << "OSD上传失败2";
            return false;
        }
    }
    if (count % 1024 != 0) {
        if (!transfer.send(bitmap.mid(full * 1024))) {
            qCDebug(lcProcLink) << "OSD上传失败3";
            return false;
        }
    }
    const QByteArray close = QStringLiteral("{Itextload:%1,0,0}\r\n").arg(port + 1).toUtf8();
    // The upload counts as done only when this closing command succeeds too, even though all
    // bitmap bytes are already out.
    if (!link->sendData(close, true, reply, wait)) {
        qCDebug(lcProcLink) << "OSD上传失败4";
        return false;
    }
    return true;
}
