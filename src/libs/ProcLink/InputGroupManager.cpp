#include "InputGroupManager.h"

#include "ProcLinkLog.h"
#include "RecordStream.h"

#include <QDataStream>

namespace {

const QString kFileName = QStringLiteral("Sg.dat");

} // namespace

InputGroupManager *InputGroupManager::getInstance()
{
    static InputGroupManager instance;
    return &instance;
}

QByteArray InputGroupManager::serialize(const std::set<NET_SDK::INPUT_GROUP_INFO> &groups)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    DeviceFileStore::setUp(out);
    out << kMagic;
    RecordStream::writeSet(out, groups);
    return bytes;
}

DeviceListStatus InputGroupManager::parse(const QByteArray &content, std::set<NET_SDK::INPUT_GROUP_INFO> &groups)
{
    groups.clear();
    if (content.isEmpty()) {
        qCWarning(lcProcLink) << "数据无效！";
        return DeviceListStatus::NoFile;
    }
    QDataStream in(content);
    DeviceFileStore::setUp(in);
    qint32 magic = 0;
    in >> magic;
    if (in.status() != QDataStream::Ok || magic != kMagic) {
        qCWarning(lcProcLink) << "数据无效！";
        return DeviceListStatus::Corrupt;
    }
    RecordStream::readSet(in, groups);
    if (in.status() != QDataStream::Ok) {
        qCWarning(lcProcLink) << "数据无效！" << "input groups cut short";
        groups.clear();
        return DeviceListStatus::Corrupt;
    }
    if (groups.empty()) {
        qCWarning(lcProcLink) << "未获取到分组数据！";
        return DeviceListStatus::NoFile;
    }
    return DeviceListStatus::Loaded;
}

bool InputGroupManager::loadData()
{
    m_setGroup.clear();
    QByteArray content;
    const DeviceFileStore::Result result = DeviceFileStore::read(kFileName, content);
    if (result != DeviceFileStore::Done) {
        qCWarning(lcProcLink) << "获取分组数据失败！";
        m_status = result == DeviceFileStore::Refused ? DeviceListStatus::NoFile : DeviceListStatus::LinkFailed;
        return false;
    }
    m_status = parse(content, m_setGroup);
    if (m_status != DeviceListStatus::Loaded)
        return false;
    qCDebug(lcProcLink) << "数量：" << m_setGroup.size();
    return true;
}

bool InputGroupManager::saveData()
{
    if (!isWritable(m_status)) {
        qCWarning(lcProcLink) << "保存数据失败！" << "Sg.dat was not read; not overwriting it";
        return false;
    }
    const QByteArray bytes = serialize(m_setGroup);
    qCDebug(lcProcLink) << "数量：" << m_setGroup.size();
    switch (DeviceFileStore::write(kFileName, bytes)) {
    case DeviceFileStore::Done:
        m_status = DeviceListStatus::Loaded;
        return true;
    case DeviceFileStore::PieceFailed:
        qCDebug(lcProcLink) << "保存数据失败！";
        return false;
    default:
        qCWarning(lcProcLink) << "保存数据失败！";
        return false;
    }
}

bool InputGroupManager::saveOrRestore(const std::set<NET_SDK::INPUT_GROUP_INFO> &before)
{
    if (saveData())
        return true;
    m_setGroup = before;
    return false;
}

void InputGroupManager::clear()
{
    m_setGroup.clear();
    m_status = DeviceListStatus::Replaced;
}

bool InputGroupManager::add(const NET_SDK::INPUT_GROUP_INFO &group, bool save)
{
    const std::set<NET_SDK::INPUT_GROUP_INFO> before = m_setGroup;
    m_setGroup.erase(group);
    m_setGroup.insert(group);
    return save ? saveOrRestore(before) : true;
}

int InputGroupManager::count() const
{
    return int(m_setGroup.size());
}

int InputGroupManager::getFreeIndex() const
{
    int candidate = 0;
    for (const NET_SDK::INPUT_GROUP_INFO &group : m_setGroup) {
        if (group.index != candidate)
            break;
        ++candidate;
    }
    return candidate;
}

std::set<NET_SDK::INPUT_GROUP_INFO> InputGroupManager::items() const
{
    return m_setGroup;
}

QString InputGroupManager::name(int index) const
{
    return item(index).name;
}

NET_SDK::INPUT_GROUP_INFO InputGroupManager::item(int index) const
{
    NET_SDK::INPUT_GROUP_INFO key;
    key.index = index;
    const auto it = m_setGroup.find(key);
    return it == m_setGroup.end() ? NET_SDK::INPUT_GROUP_INFO() : *it;
}

NET_SDK::INPUT_GROUP_INFO InputGroupManager::item(const QString &name) const
{
    for (const NET_SDK::INPUT_GROUP_INFO &group : m_setGroup) {
        if (group.name == name)
            return group;
    }
    return NET_SDK::INPUT_GROUP_INFO();
}

bool InputGroupManager::remove(int index)
{
    NET_SDK::INPUT_GROUP_INFO key;
    key.index = index;
    const auto it = m_setGroup.find(key);
    if (it == m_setGroup.end())
        return false;
    const std::set<NET_SDK::INPUT_GROUP_INFO> before = m_setGroup;
    m_setGroup.erase(it);
    return saveOrRestore(before);
}

bool InputGroupManager::modify(int index, const NET_SDK::INPUT_GROUP_INFO &group)
{
    NET_SDK::INPUT_GROUP_INFO key;
    key.index = index;
    const auto it = m_setGroup.find(key);
    if (it == m_setGroup.end())
        return false;
    // A new index that another group holds would drop one of the two.
    if (group.index != index && m_setGroup.count(group) > 0)
        return false;
    const std::set<NET_SDK::INPUT_GROUP_INFO> before = m_setGroup;
    m_setGroup.erase(it);
    m_setGroup.insert(group);
    return saveOrRestore(before);
}
