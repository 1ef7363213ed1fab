/*
 * Holds one set of windows per screen group and mirrors the whole collection to a single device
 * file. parse() and serialize() translate between bytes and the set, and UploadManager carries the
 * bytes. m_status records how the last load or replacement ended and decides in saveData() whether
 * the file may be overwritten, so a load or clear() has to come before a save. Calls without a
 * group number use the group that ProcLinkManage reports as current at that moment.
 */
#include "VirtualScreenManager.h"

#include "ProcLinkLog.h"
#include "ProcLinkManage.h"
#include "RecordStream.h"
#include "UploadManager.h"

#include <QDataStream>

namespace {

const QString kFileName = QStringLiteral("Layout.dat");

} // namespace

VirtualScreenManager *VirtualScreenManager::getInstance()
{
    static VirtualScreenManager instance;
    return &instance;
}

int VirtualScreenManager::currentGroup()
{
    return ProcLinkManage::getInstance()->currentGroupIndex();
}

QByteArray VirtualScreenManager::serialize(const std::set<SCREEN_GROUP_SPLIT_INFO> &layouts)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    DeviceFileStore::setUp(out);
    // The order is magic, version, count, then index and windows for each layout. parse() reads
    // the same order, so a change here needs the same change there.
    out << kMagic << DeviceFileStore::versionWord(QLatin1String(kVersion));
    out << qint32(layouts.size());
    for (const SCREEN_GROUP_SPLIT_INFO &layout : layouts) {
        out << qint32(layout.index);
        RecordStream::writeSet(out, layout.windows);
    }
    return bytes;
}

DeviceListStatus VirtualScreenManager::parse(const QByteArray &content, std::set<SCREEN_GROUP_SPLIT_INFO> &layouts)
{
    layouts.clear();
    QDataStream in(content);
    DeviceFileStore::setUp(in);
    qint32 magic = 0;
    in >> magic;
    if (in.status() != QDataStream::Ok || magic != kMagic) {
        qCWarning(lcProcLink) << "数据无效！";
        // Empty content fails the magic test as well, but it means that nothing is stored yet.
        // Content with any other wrong start counts as damaged.
        return content.isEmpty() ? DeviceListStatus::NoFile : DeviceListStatus::Corrupt;
    }
    qint32 version = 0;
    in >> version;
    if (in.status() != QDataStream::Ok || version != DeviceFileStore::versionWord(QLatin1String(kVersion))) {
        qCWarning(lcProcLink) << "配置文件版本不匹配！";
        return DeviceListStatus::Corrupt;
    }
    qint32 count = 0;
    in >> count;
    if (in.status() == QDataStream::Ok && count > 0) {
        // The count comes from the file, so it is tested against the stream before the loop relies
        // on it. The error status set here keeps the loop from starting and leads to the common
        // failure exit below.
        if (!RecordStream::countFits(in, count, 8))
            in.setStatus(QDataStream::ReadCorruptData);
        for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
            SCREEN_GROUP_SPLIT_INFO layout;
            qint32 index = -1;
            in >> index;
            RecordStream::readSet(in, layout.windows);
            layout.index = index;
            // A layout whose reading broke off is not inserted. If an index occurs twice, the set
            // keeps the first entry.
            if (in.status() == QDataStream::Ok)
                layouts.insert(layout);
        }
    }
    // The result is all or nothing: if the third of five layouts is cut short, the two already
    // read are dropped too.
    if (in.status() != QDataStream::Ok) {
        qCWarning(lcProcLink) << "数据无效！" << "split layouts cut short";
        layouts.clear();
        return DeviceListStatus::Corrupt;
    }
    // A valid header with a count of 0 ends as NoFile, like empty content.
    return layouts.empty() ? DeviceListStatus::NoFile : DeviceListStatus::Loaded;
}

bool VirtualScreenManager::loadData()
{
    m_setLayout.clear();
    DeviceFileStore::Result result = DeviceFileStore::Done;
    const QByteArray content = UploadManager::getInstance()->downloadData(kFileName, &result);
    m_status = parse(content, m_setLayout);
    // A failed download delivers empty content, which parse() reports as NoFile. The transfer
    // result therefore overrides it: only a refused read means that there is no file, and other
    // failures become LinkFailed. Without this, a lost connection would look like a processor
    // without layouts.
    if (result != DeviceFileStore::Done)
        m_status = result == DeviceFileStore::Refused ? DeviceListStatus::NoFile : DeviceListStatus::LinkFailed;
    if (m_status == DeviceListStatus::Loaded)
        return true;
    if (m_status == DeviceListStatus::NoFile && !content.isEmpty())
        qCWarning(lcProcLink) << "未获取到大屏样式配置数据！";
    return false;
}

bool VirtualScreenManager::import(const QByteArray &data)
{
    std::set<SCREEN_GROUP_SPLIT_INFO> layouts;
    const DeviceListStatus status = parse(data, layouts);
    // NoFile is let through because a well-formed file may hold zero layouts. Empty data gives the
    // same status and is turned away by the next test.
    if (status != DeviceListStatus::Loaded && status != DeviceListStatus::NoFile)
        return false;
    if (data.isEmpty())
        return false;
    // The given bytes go to the processor unchanged, not streamed again.
    if (!UploadManager::getInstance()->uploadData(kFileName, data))
        return false;
    // Memory follows only after the upload succeeded, so a failed import leaves both the list and
    // the status as they were.
    m_setLayout = layouts;
    m_status = DeviceListStatus::Loaded;
    return true;
}

bool VirtualScreenManager::saveData()
{
    if (!isWritable(m_status)) {
        qCWarning(lcProcLink) << "Layout.dat was not read; not overwriting it";
        return false;
    }
    if (!UploadManager::getInstance()->uploadData(kFileName, serialize(m_setLayout)))
        return false;
    m_status = DeviceListStatus::Loaded;
    return true;
}

bool VirtualScreenManager::replaceDamagedFile()
{
    // Only a damaged file can be released for overwriting this way; after a failed connection the
    // status stays and a new load is needed.
    if (m_status != DeviceListStatus::Corrupt)
        return false;
    m_status = DeviceListStatus::Replaced;
    return true;
}

// Nothing is written here. The file on the processor keeps its content until the next successful
// save.
void VirtualScreenManager::clear()
{
    m_setLayout.clear();
    m_status = DeviceListStatus::Replaced;
}

bool VirtualScreenManager::setWindows(std::set<NET_SDK::WINDOW_INFO> windows)
{
    const std::set<SCREEN_GROUP_SPLIT_INFO> before = m_setLayout;
    SCREEN_GROUP_SPLIT_INFO layout;
    layout.index = currentGroup();
    layout.windows = std::move(windows);
    // Layouts compare by index alone and insert() does not overwrite an equal element, so without
    // the erase the old windows would stay.
    m_setLayout.erase(layout);
    m_setLayout.insert(layout);
    if (saveData())
        return true;
    // A refused or failed save restores the earlier layouts, so memory does not show a change that
    // the processor lacks.
    m_setLayout = before;
    return false;
}

std::set<NET_SDK::WINDOW_INFO> VirtualScreenManager::getWindows() const
{
    return item().windows;
}

VirtualScreenManager::SCREEN_GROUP_SPLIT_INFO VirtualScreenManager::item() const
{
    return item(currentGroup());
}

VirtualScreenManager::SCREEN_GROUP_SPLIT_INFO VirtualScreenManager::item(int group) const
{
    SCREEN_GROUP_SPLIT_INFO key;
    key.index = group;
    const auto it = m_setLayout.find(key);
    // An unknown group yields a layout with index -1 and no windows, so getWindows() returns an
    // empty set for a group never divided.
    return it == m_setLayout.end() ? SCREEN_GROUP_SPLIT_INFO() : *it;
}

std::set<VirtualScreenManager::SCREEN_GROUP_SPLIT_INFO> VirtualScreenManager::items() const
{
    return m_setLayout;
}
