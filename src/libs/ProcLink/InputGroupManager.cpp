/*
 * Keeps one process-wide set of input-port groups and passes loading, saving, lookup and editing
 * to a shared record list set up with this file's magic number and texts. Only add() works on the
 * set directly.
 */
#include "InputGroupManager.h"

#include "DeviceRecordListImpl.h"

namespace {

// Filled by position, so the order must follow DeviceListTexts; the two equal texts occupy
// separate fields.
const DeviceListTexts kTexts = {
    "Sg.dat",
    "input groups cut short",
    "未获取到分组数据！",
    "获取分组数据失败！",
    "保存数据失败！",
    "保存数据失败！",
    "数量：",
};

} // namespace

InputGroupManager::InputGroupManager()
    : m_list(kMagic, kTexts)
{
}

InputGroupManager *InputGroupManager::getInstance()
{
    static InputGroupManager instance;
    return &instance;
}

// Works on a temporary list, so the singleton's records and load status stay untouched; parse()
// does the same.
QByteArray InputGroupManager::serialize(const std::set<NET_SDK::INPUT_GROUP_INFO> &groups)
{
    return Groups(kMagic, kTexts).serialize(groups);
}

DeviceListStatus InputGroupManager::parse(const QByteArray &content, std::set<NET_SDK::INPUT_GROUP_INFO> &groups)
{
    return Groups(kMagic, kTexts).parse(content, groups);
}

bool InputGroupManager::loadData()
{
    return m_list.load();
}

bool InputGroupManager::saveData()
{
    return m_list.save();
}

void InputGroupManager::clear()
{
    m_list.clear();
}

bool InputGroupManager::add(const NET_SDK::INPUT_GROUP_INFO &group, bool save)
{
    // Copied before the edit because saveOrRestore() needs the earlier set.
    const Groups::Set before = m_list.records;
    // std::set::insert keeps an existing equal element, so without this erase a changed group
    // would be dropped silently.
    m_list.records.erase(group);
    m_list.records.insert(group);
    // With save false the change stays in memory and the result is true.
    return save ? m_list.saveOrRestore(before) : true;
}

int InputGroupManager::count() const
{
    return int(m_list.records.size());
}

int InputGroupManager::getFreeIndex() const
{
    return m_list.freeIndex();
}

// Returns a copy; edits to it don't reach the list.
std::set<NET_SDK::INPUT_GROUP_INFO> InputGroupManager::items() const
{
    return m_list.records;
}

QString InputGroupManager::name(int index) const
{
    return item(index).name;
}

NET_SDK::INPUT_GROUP_INFO InputGroupManager::item(int index) const
{
    return m_list.byIndex(index);
}

NET_SDK::INPUT_GROUP_INFO InputGroupManager::item(const QString &name) const
{
    return m_list.byName(name);
}

bool InputGroupManager::remove(int index)
{
    return m_list.remove(index);
}

bool InputGroupManager::modify(int index, const NET_SDK::INPUT_GROUP_INFO &group)
{
    return m_list.modify(index, group);
}
