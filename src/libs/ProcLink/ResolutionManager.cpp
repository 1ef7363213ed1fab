/*
 * Keeps a set of display timings in memory and mirrors it in Res.dat on the processor through
 * DeviceFileStore. What the last read or write showed is held in m_status, which decides whether a
 * save or a default list may overwrite that file. Loading runs the bytes through parse, which
 * checks magic, version and records; saving runs the set through serialize, and a failed write
 * puts the earlier set back. When no list can be read, a built-in one is taken from the timing
 * table for a matrix or from a Qt resource for other devices.
 */
#include "ResolutionManager.h"

#include "ProcLinkLog.h"
#include "ProcLinkManage.h"
#include "RecordStream.h"

#include <QDataStream>
#include <QFile>

#include <algorithm>

namespace {

const QString kFileName = QStringLiteral("Res.dat");

// Row: number, name (32 bytes, NUL-padded), HActive, HTotal, HBack, HFront,
// HSync (u16), HPolarity (u8), VActive, VTotal, VBack, VFront, VSync (u16),
// VPolarity, Fps (u8), DClock, MClock (u16); little-endian.
const unsigned char kTimingList[ResolutionManager::kTimingRows * ResolutionManager::kTimingRowSize] = {
    // 1 "1280x720P@60"
    0x01, 0x31, 0x32, 0x38, 0x30, 0x78, 0x37, 0x32, 0x30, 0x50, 0x40, 0x36, 0x30, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x72, 0x06, 0xdc, 0x00, 0x6e, 0x00, 0x28, 0x00, 0x01, 0xd0, 0x02, 0xee, 0x02, 0x14, 0x00, 0x05, 0x00, 0x05, 0x00, 0x01, 0x3c, 0x08, 0x00, 0x16, 0x00,
    // 2 "1280x720P@50"
    0x02, 0x31, 0x32, 0x38, 0x30, 0x78, 0x37, 0x32, 0x30, 0x50, 0x40, 0x35, 0x30, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0xbc, 0x07, 0xdc, 0x00, 0xb8, 0x01, 0x28, 0x00, 0x01, 0xd0, 0x02, 0xee, 0x02, 0x14, 0x00, 0x05, 0x00, 0x05, 0x00, 0x01, 0x32, 0x08, 0x00, 0x16, 0x00,
    // 3 "1280x768@60"
    0x03, 0x31, 0x32, 0x38, 0x30, 0x78, 0x37, 0x36, 0x38, 0x40, 0x36, 0x30, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x80, 0x06, 0xc0, 0x00, 0x40, 0x00, 0x80, 0x00, 0x01, 0x00, 0x03, 0x1e, 0x03, 0x14, 0x00, 0x03, 0x00, 0x07, 0x00, 0x00, 0x3c, 0x3d, 0x00, 0xb4, 0x00,
    // 4 "1280x1024@60"
    0x04, 0x31, 0x32, 0x38, 0x30, 0x78, 0x31, 0x30, 0x32, 0x34, 0x40, 0x36, 0x30, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0xa0, 0x05, 0x50, 0x00, 0x30, 0x00, 0x20, 0x00, 0x01, 0x00, 0x04, 0x1e, 0x04, 0x14, 0x00, 0x03, 0x00, 0x07, 0x00, 0x00, 0x3c, 0x03, 0x00, 0x0c, 0x00,
    // 5 "1360x768@60"
    0x05, 0x31, 0x33, 0x36, 0x30, 0x78, 0x37, 0x36, 0x38, 0x40, 0x36, 0x30, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x50, 0x05, 0x00, 0x07, 0x00, 0x01, 0x40, 0x00, 0x70, 0x00, 0x01, 0x00, 0x03, 0x1b, 0x03, 0x12, 0x00, 0x03, 0x00, 0x06, 0x00, 0x01, 0x3c, 0x7f, 0x00, 0x92, 0x01,
    // 6 "1440x1050@60"
    0x06, 0x31, 0x34, 0x34, 0x30, 0x78, 0x31, 0x30, 0x35, 0x30, 0x40, 0x36, 0x30, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x78, 0x05, 0x48, 0x07, 0xe8, 0x00, 0x58, 0x00, 0x90, 0x00, 0x00, 0x1a, 0x04, 0x41, 0x04, 0x20, 0x00, 0x03, 0x00, 0x04, 0x00, 0x01, 0x3c, 0x5c, 0x00, 0x9f, 0x01,
    // 7 "1440x1050@50"
    0x07, 0x31, 0x34, 0x34, 0x30, 0x78, 0x31, 0x30, 0x35, 0x30, 0x40, 0x35, 0x30, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x78, 0x05, 0x48, 0x07, 0xe8, 0x00, 0x58, 0x00, 0x90, 0x00, 0x00, 0x1a, 0x04, 0x41, 0x04, 0x20, 0x00, 0x03, 0x00, 0x04, 0x00, 0x01, 0x3c, 0x5c, 0x00, 0x9f, 0x01,
    // 8 "1440x900@60"
    0x08, 0x31, 0x34, 0x34, 0x30, 0x78, 0x39, 0x30, 0x30, 0x40, 0x36, 0x30, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xa0, 0x05, 0x70, 0x07, 0xe8, 0x00, 0x50, 0x00, 0x98, 0x00, 0x00, 0x84, 0x03, 0xa6, 0x03, 0x19, 0x00, 0x03, 0x00, 0x06, 0x00, 0x01, 0x3c, 0x53, 0x00, 0x48, 0x01,
    // 9 "1680x1050@60"
    0x09, 0x31, 0x36, 0x38, 0x30, 0x78, 0x31, 0x30, 0x35, 0x30, 0x40, 0x36, 0x30, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x90, 0x06, 0xc0, 0x08, 0x18, 0x01, 0x68, 0x00, 0xb0, 0x00, 0x00, 0x1a, 0x04, 0x41, 0x04, 0x1e, 0x00, 0x03, 0x00, 0x06, 0x00, 0x01, 0x3c, 0x7e, 0x00, 0xab, 0x02,
    // 10 "1920x1080@60"
    0x0a, 0x31, 0x39, 0x32, 0x30, 0x78, 0x31, 0x30, 0x38, 0x30, 0x40, 0x36, 0x30, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x07, 0x98, 0x08, 0x94, 0x00, 0x58, 0x00, 0x2c, 0x00, 0x01, 0x38, 0x04, 0x65, 0x04, 0x24, 0x00, 0x04, 0x00, 0x05, 0x00, 0x01, 0x3c, 0x04, 0x00, 0x16, 0x00,
    // 11 "1920x1080@50"
    0x0b, 0x31, 0x39, 0x32, 0x30, 0x78, 0x31, 0x30, 0x38, 0x30, 0x40, 0x35, 0x30, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x07, 0x50, 0x0a, 0x94, 0x00, 0x10, 0x02, 0x2c, 0x00, 0x01, 0x38, 0x04, 0x65, 0x04, 0x24, 0x00, 0x04, 0x00, 0x05, 0x00, 0x01, 0x32, 0x05, 0x00, 0x21, 0x00,
    // 12 "1920x1200@60"
    0x0c, 0x31, 0x39, 0x32, 0x30, 0x78, 0x31, 0x32, 0x30, 0x30, 0x40, 0x36, 0x30, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x07, 0x20, 0x08, 0x50, 0x00, 0x30, 0x00, 0x20, 0x00, 0x00, 0xb0, 0x04, 0xc1, 0x04, 0x08, 0x00, 0x03, 0x00, 0x06, 0x00, 0x00, 0x3c, 0x6f, 0x00, 0x1c, 0x03,
    // 13 "1920x1080@60"
    0x0d, 0x31, 0x39, 0x32, 0x30, 0x78, 0x31, 0x30, 0x38, 0x30, 0x40, 0x36, 0x30, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x07, 0x98, 0x08, 0x94, 0x00, 0x58, 0x00, 0x2c, 0x00, 0x01, 0x38, 0x04, 0x65, 0x04, 0x24, 0x00, 0x04, 0x00, 0x05, 0x00, 0x01, 0x3c, 0x04, 0x00, 0x16, 0x00,
};

// Joins two table bytes, low byte first, so the result does not depend on the host's byte order.
// Row 1 holds 0x00, 0x05 at offset 33: 0x0500, an HActive of 1280.
int u16(const unsigned char *row, int offset)
{
    return row[offset] | (row[offset + 1] << 8);
}

} // namespace

// The static is built on the first call, and later calls return the same object, so callers share
// one list and one m_status.
ResolutionManager *ResolutionManager::getInstance()
{
    static ResolutionManager instance;
    return &instance;
}

// Also serves as the "not found" answer of both item() overloads: index -1 marks it, since its
// name equals that of a real timing. The totals are the sums of their parts, 1920 + 148 + 88 + 44
// = 2200 and 1080 + 36 + 4 + 5 = 1125, and 2200 * 1125 * 60 / 1000000 gives the ClockRate of
// 148.5. Keep them consistent when changing a value.
NET_SDK::RESOLUTION_INFO ResolutionManager::defaultItem()
{
    NET_SDK::RESOLUTION_INFO r;
    r.index = -1;
    r.name = QStringLiteral("1920x1080@60");
    r.timing = -1;
    r.HFront = 88;
    r.VFront = 4;
    r.HBack = 148;
    r.VBack = 36;
    r.HActive = 1920;
    r.VActive = 1080;
    r.HTotal = 2200;
    r.VTotal = 1125;
    r.HSync = 44;
    r.HPolarity = 1;
    r.VSync = 5;
    r.VPolarity = 1;
    r.ClockRate = 148.5;
    r.Fps = 60;
    r.DClock = 4;
    r.MClock = 22;
    return r;
}

QByteArray ResolutionManager::timingList()
{
    // The explicit size is needed because the table is full of zero bytes; without it the copy
    // would end at the first NUL of a name.
    return QByteArray(reinterpret_cast<const char *>(kTimingList), int(sizeof(kTimingList)));
}

// Writes magic, version word and records in the order in which readHead and readSet take them
// back. A change here must be made in parse and import as well.
QByteArray ResolutionManager::serialize(const std::set<NET_SDK::RESOLUTION_INFO> &list)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    DeviceFileStore::setUp(out);
    out << kMagic << DeviceFileStore::versionWord(QLatin1String(kVersion));
    RecordStream::writeSet(out, list);
    return bytes;
}

// Consumes the two head words and leaves the stream at the first record, so it must run after
// setUp and before readSet. The stream status is tested along with each value, so content that
// ends inside the head is refused too.
ResolutionManager::Head ResolutionManager::readHead(QDataStream &in)
{
    qint32 magic = 0;
    in >> magic;
    if (in.status() != QDataStream::Ok || magic != kMagic) {
        qCWarning(lcProcLink) << "数据无效！";
        return Head::BadMagic;
    }
    qint32 version = 0;
    in >> version;
    if (in.status() != QDataStream::Ok || version != DeviceFileStore::versionWord(QLatin1String(kVersion))) {
        qCWarning(lcProcLink) << "配置文件版本不匹配！";
        return Head::BadVersion;
    }
    return Head::Valid;
}

// Tells three outcomes apart: NoFile for empty content or a well-formed file without records,
// Corrupt for a bad head or records that break off, Loaded otherwise. The difference matters
// later: import() accepts NoFile, useBuiltIn() only Corrupt.
DeviceListStatus ResolutionManager::parse(const QByteArray &content, std::set<NET_SDK::RESOLUTION_INFO> &list)
{
    list.clear();
    if (content.isEmpty()) {
        qCWarning(lcProcLink) << "数据无效！";
        return DeviceListStatus::NoFile;
    }
    QDataStream in(content);
    DeviceFileStore::setUp(in);
    if (readHead(in) != Head::Valid)
        return DeviceListStatus::Corrupt;
    RecordStream::readSet(in, list);
    if (in.status() != QDataStream::Ok) {
        qCWarning(lcProcLink) << "数据无效！" << "resolutions cut short";
        // Records read before the break are dropped, so a caller does not get part of a list.
        list.clear();
        return DeviceListStatus::Corrupt;
    }
    return list.empty() ? DeviceListStatus::NoFile : DeviceListStatus::Loaded;
}

bool ResolutionManager::loadData()
{
    // The old list goes before the read, so after a failed load the set is empty rather than left
    // over from an earlier load.
    m_setRes.clear();
    QByteArray content;
    const DeviceFileStore::Result result = DeviceFileStore::read(kFileName, content);
    if (result != DeviceFileStore::Done) {
        qCWarning(lcProcLink) << "获取分辨率数据失败！";
        // A refused read counts as "no such file", which lets import() write the default list.
        // Other failures become LinkFailed, which import() rejects: the processor may still hold a
        // list that was just not reached.
        m_status = result == DeviceFileStore::Refused ? DeviceListStatus::NoFile : DeviceListStatus::LinkFailed;
        return false;
    }
    m_status = parse(content, m_setRes);
    // Empty content has already been logged by parse; this reports a readable file that holds no
    // records.
    if (m_status == DeviceListStatus::NoFile && !content.isEmpty())
        qCWarning(lcProcLink) << "未获取到分辨率数据！";
    return m_status == DeviceListStatus::Loaded;
}

// Expects m_setRes to hold the new list already. Success marks it Loaded; on failure both the set
// and the status return to the values passed in, so memory does not claim what the processor did
// not take.
bool ResolutionManager::writeOrRestore(const QByteArray &bytes, const std::set<NET_SDK::RESOLUTION_INFO> &before,
                                       DeviceListStatus statusBefore)
{
    switch (DeviceFileStore::write(kFileName, bytes)) {
    case DeviceFileStore::Done:
        m_status = DeviceListStatus::Loaded;
        return true;
    case DeviceFileStore::PieceFailed:
        qCDebug(lcProcLink) << "保存数据失败！";
        break;
    default:
        qCWarning(lcProcLink) << "保存数据失败！";
        break;
    }
    m_setRes = before;
    m_status = statusBefore;
    return false;
}

bool ResolutionManager::saveData()
{
    // Without this check, a list that stayed empty after a failed load could replace the one on
    // the processor.
    if (!isWritable(m_status)) {
        qCWarning(lcProcLink) << "保存数据失败！" << "Res.dat was not read; not overwriting it";
        return false;
    }
    // Here "before" is the current set itself, so a failed write restores nothing. That is why
    // add, remove and modify keep their own copy and put it back.
    return writeOrRestore(serialize(m_setRes), m_setRes, m_status);
}

void ResolutionManager::clear()
{
    m_setRes.clear();
    // Replaced says that the caller is supplying a whole new list, so the old content of the file
    // need not have been read. A typical sequence is clear(), several add() calls without saving,
    // then saveData().
    m_status = DeviceListStatus::Replaced;
}

bool ResolutionManager::add(const NET_SDK::RESOLUTION_INFO &res, bool save)
{
    const std::set<NET_SDK::RESOLUTION_INFO> before = m_setRes;
    // A std::set keeps the old element when an equal one is inserted, so the old record must be
    // erased first for the new values to take effect.
    m_setRes.erase(res);
    m_setRes.insert(res);
    // With save false the change stays in memory and the call succeeds. Otherwise a refused or
    // failed save undoes it.
    if (!save || saveData())
        return true;
    m_setRes = before;
    return false;
}

int ResolutionManager::count() const
{
    return int(m_setRes.size());
}

// Walks the set in ascending index order and stops at the first gap: indexes 0, 1, 3 give 2,
// indexes 0, 1, 2 give 3, and an empty set gives 0.
int ResolutionManager::getFreeIndex() const
{
    int candidate = 0;
    for (const NET_SDK::RESOLUTION_INFO &res : m_setRes) {
        if (res.index != candidate)
            break;
        ++candidate;
    }
    return candidate;
}

std::set<NET_SDK::RESOLUTION_INFO> ResolutionManager::items() const
{
    return m_setRes;
}

QList<NET_SDK::RESOLUTION_INFO> ResolutionManager::itemList() const
{
    QList<NET_SDK::RESOLUTION_INFO> list;
    for (const NET_SDK::RESOLUTION_INFO &res : m_setRes)
        list.append(res);
    // For a matrix the list stays in the order of the set; other devices get it by size and then
    // by frame rate.
    if (ProcLinkManage::getInstance()->isMatrix())
        return list;
    std::sort(list.begin(), list.end(), [](const NET_SDK::RESOLUTION_INFO &a, const NET_SDK::RESOLUTION_INFO &b) {
        if (a.HActive != b.HActive)
            return a.HActive < b.HActive;
        if (a.VActive != b.VActive)
            return a.VActive < b.VActive;
        if (a.Fps != b.Fps)
            return a.Fps < b.Fps;
        // The index settles ties, since std::sort may otherwise leave equal timings in either
        // order.
        return a.index < b.index;
    });
    return list;
}

QString ResolutionManager::name(int index) const
{
    // Lookup relies on the set being ordered by index alone, so a key with only its index filled
    // in finds the full record.
    NET_SDK::RESOLUTION_INFO key{};
    key.index = index;
    const auto it = m_setRes.find(key);
    return it == m_setRes.end() ? QString() : it->name;
}

NET_SDK::RESOLUTION_INFO ResolutionManager::item(int index) const
{
    NET_SDK::RESOLUTION_INFO key{};
    key.index = index;
    const auto it = m_setRes.find(key);
    return it == m_setRes.end() ? defaultItem() : *it;
}

// Names need not be unique: the first match in set order wins. In the matrix table "1920x1080@60"
// stands at indexes 9 and 12, and the search returns 9.
NET_SDK::RESOLUTION_INFO ResolutionManager::item(const QString &name) const
{
    for (const NET_SDK::RESOLUTION_INFO &res : m_setRes) {
        if (res.name == name)
            return res;
    }
    return defaultItem();
}

bool ResolutionManager::remove(int index)
{
    NET_SDK::RESOLUTION_INFO key{};
    key.index = index;
    const auto it = m_setRes.find(key);
    if (it == m_setRes.end())
        return false;
    // Taken before the erase, so that a refused or failed save can bring the record back.
    const std::set<NET_SDK::RESOLUTION_INFO> before = m_setRes;
    m_setRes.erase(it);
    if (saveData())
        return true;
    m_setRes = before;
    return false;
}

bool ResolutionManager::modify(int index, const NET_SDK::RESOLUTION_INFO &res)
{
    NET_SDK::RESOLUTION_INFO key{};
    key.index = index;
    const auto it = m_setRes.find(key);
    if (it == m_setRes.end())
        return false;
    // A new index that another record holds would drop one of the two.
    if (res.index != index && m_setRes.count(res) > 0)
        return false;
    const std::set<NET_SDK::RESOLUTION_INFO> before = m_setRes;
    // The old record goes first: with an unchanged index the insert would otherwise be ignored.
    // The checks above ensure that a changed index is free.
    m_setRes.erase(it);
    m_setRes.insert(res);
    if (saveData())
        return true;
    m_setRes = before;
    return false;
}

// Fills the list without touching m_setRes or m_status. The resource bytes are handed out only for
// devices other than a matrix; for a matrix the argument is left as it was, and import() uses that
// to choose how to write.
bool ResolutionManager::builtInList(std::set<NET_SDK::RESOLUTION_INFO> &list, QByteArray *resource)
{
    list.clear();
    if (!ProcLinkManage::getInstance()->isMatrix()) {
        QFile file(QStringLiteral(":/data/resolutions.dat"));
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QByteArray bytes = file.readAll();
        if (resource)
            *resource = bytes;
        return parse(bytes, list) == DeviceListStatus::Loaded;
    }
    for (int n = 0; n < kTimingRows; ++n) {
        const unsigned char *row = kTimingList + n * kTimingRowSize;
        const char *text = reinterpret_cast<const char *>(row + 1);
        // Starting from the default gives the fields that the table does not carry, such as
        // timing, a defined value.
        NET_SDK::RESOLUTION_INFO r = defaultItem();
        // Rows are numbered from 1 and indexes from 0, so row 10 becomes index 9.
        r.index = row[0] - 1;
        // The length is capped at 32 because a name that fills its field would have no NUL to end
        // it.
        r.name = QString::fromUtf8(text, int(qstrnlen(text, 32)));
        r.HActive = u16(row, 33);
        r.HTotal = u16(row, 35);
        r.HBack = u16(row, 37);
        r.HFront = u16(row, 39);
        r.HSync = u16(row, 41);
        r.HPolarity = row[43];
        r.VActive = u16(row, 44);
        r.VTotal = u16(row, 46);
        r.VBack = u16(row, 48);
        r.VFront = u16(row, 50);
        r.VSync = u16(row, 52);
        r.VPolarity = row[54];
        r.Fps = row[55];
        r.DClock = u16(row, 56);
        r.MClock = u16(row, 58);
        // The product in integers, the division in double precision.
        r.ClockRate = double(qint64(r.HTotal) * r.VTotal * r.Fps) / 1000000.0;
        list.insert(r);
    }
    return true;
}

bool ResolutionManager::import()
{
    // The default replaces the processor's list only when there is none.
    if (m_status != DeviceListStatus::NoFile && m_status != DeviceListStatus::Replaced) {
        qCWarning(lcProcLink) << "Res.dat was not found to be absent; the default list is not written";
        return false;
    }
    std::set<NET_SDK::RESOLUTION_INFO> list;
    QByteArray resource;
    if (!builtInList(list, &resource)) {
        // With no default to offer, the manager is left empty and m_status keeps its value.
        m_setRes.clear();
        return false;
    }
    // The resource goes to the processor as it is; the matrix table is streamed.
    if (!resource.isEmpty())
        return import(resource);
    // The set and status are saved before the new list is put in place, because writeOrRestore
    // needs the earlier state.
    const std::set<NET_SDK::RESOLUTION_INFO> before = m_setRes;
    const DeviceListStatus statusBefore = m_status;
    m_setRes = list;
    return writeOrRestore(serialize(m_setRes), before, statusBefore);
}

// Works in memory only and sends nothing to the processor. It applies to a damaged file alone;
// after a missing file or a failed link it returns false and changes nothing.
bool ResolutionManager::useBuiltIn()
{
    if (m_status != DeviceListStatus::Corrupt)
        return false;
    std::set<NET_SDK::RESOLUTION_INFO> list;
    if (!builtInList(list, nullptr))
        return false;
    qCWarning(lcProcLink) << "Res.dat is damaged; the built-in resolution list is used until the list is saved";
    m_setRes = list;
    // The whole list is replaced: the next save writes it over the damaged file.
    m_status = DeviceListStatus::Replaced;
    return true;
}

// Reads the whole content into a local list first, so a bad head or broken records leave the
// current list and status as they were. It does not consult m_status; the overload without
// arguments does that before calling here.
bool ResolutionManager::import(const QByteArray &bytes)
{
    const std::set<NET_SDK::RESOLUTION_INFO> before = m_setRes;
    const DeviceListStatus statusBefore = m_status;
    std::set<NET_SDK::RESOLUTION_INFO> list;
    QDataStream in(bytes);
    DeviceFileStore::setUp(in);
    if (readHead(in) != Head::Valid)
        return false;
    RecordStream::readSet(in, list);
    if (in.status() != QDataStream::Ok) {
        qCWarning(lcProcLink) << "数据无效！" << "resolutions cut short";
        return false;
    }
    m_setRes = list;
    // The file goes to the processor as given, not streamed again.
    return writeOrRestore(bytes, before, statusBefore);
}
