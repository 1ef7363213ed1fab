/*
 * Turns a record set into the bytes of its device file and back, and moves them through
 * DeviceFileStore. load() reads the file and lets parse() fill the live set and decide the status;
 * save() consults that status before it serializes and rewrites the whole file. A list therefore
 * has to be loaded or cleared before its first save.
 */
#pragma once

// The members of DeviceRecordList that log and stream; included by the list managers that
// instantiate them.

#include "DeviceRecordList.h"
#include "ProcLinkLog.h"
#include "RecordStream.h"

#include <QDataStream>

template<typename Record>
QByteArray DeviceRecordList<Record>::serialize(const Set &set) const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    DeviceFileStore::setUp(out);
    // The magic number goes first because parse() checks it before it reads a record.
    out << m_magic;
    RecordStream::writeSet(out, set);
    return bytes;
}

template<typename Record>
DeviceListStatus DeviceRecordList<Record>::parse(const QByteArray &content, Set &set) const
{
    set.clear();
    if (content.isEmpty()) {
        qCWarning(lcProcLink) << "数据无效！";
        return DeviceListStatus::NoFile;
    }
    QDataStream in(content);
    DeviceFileStore::setUp(in);
    qint32 magic = 0;
    in >> magic;
    if (in.status() != QDataStream::Ok || magic != m_magic) {
        qCWarning(lcProcLink) << "数据无效！";
        return DeviceListStatus::Corrupt;
    }
    RecordStream::readSet(in, set);
    if (in.status() != QDataStream::Ok) {
        qCWarning(lcProcLink) << "数据无效！" << m_texts.cutShort;
        // The records read before the cut are dropped: load() passes the live set in here, and
        // half a list must not pass for the whole.
        set.clear();
        return DeviceListStatus::Corrupt;
    }
    if (set.empty()) {
        qCWarning(lcProcLink) << m_texts.empty;
        // A file with a valid magic number but no records counts as absent, which keeps the list
        // writable although load() returns false.
        return DeviceListStatus::NoFile;
    }
    return DeviceListStatus::Loaded;
}

template<typename Record>
bool DeviceRecordList<Record>::load()
{
    // Emptied before the read, so after a failed one the list is empty; the LinkFailed status then
    // stops save() from writing that emptiness over the file.
    records.clear();
    QByteArray content;
    const DeviceFileStore::Result result = DeviceFileStore::read(fileName(), content);
    if (result != DeviceFileStore::Done) {
        qCWarning(lcProcLink) << m_texts.readFailed;
        status = result == DeviceFileStore::Refused ? DeviceListStatus::NoFile : DeviceListStatus::LinkFailed;
        return false;
    }
    status = parse(content, records);
    if (status != DeviceListStatus::Loaded)
        return false;
    qCDebug(lcProcLink) << m_texts.count << records.size();
    return true;
}

template<typename Record>
bool DeviceRecordList<Record>::save()
{
    if (!isWritable(status)) {
        qCWarning(lcProcLink).noquote() << m_texts.saveFailed << m_texts.fileName
                                        << "was not read; not overwriting it";
        return false;
    }
    const QByteArray bytes = serialize(records);
    qCDebug(lcProcLink) << m_texts.count << records.size();
    switch (DeviceFileStore::write(fileName(), bytes)) {
    case DeviceFileStore::Done:
        // Only a complete write changes the status. After a failure it stays as it was, so the
        // save can be tried again.
        status = DeviceListStatus::Loaded;
        return true;
    case DeviceFileStore::PieceFailed:
        qCDebug(lcProcLink) << m_texts.pieceFailed;
        return false;
    default:
        qCWarning(lcProcLink) << m_texts.saveFailed;
        return false;
    }
}
