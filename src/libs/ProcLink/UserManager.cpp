#include "UserManager.h"

#include "ProcLinkLog.h"
#include "RecordStream.h"

#include <QDataStream>

namespace {

const QString kFileName = QStringLiteral("User.dat");

} // namespace

UserManager *UserManager::getInstance()
{
    static UserManager instance;
    return &instance;
}

QByteArray UserManager::serialize(const std::set<NET_SDK::USER_INFO> &users)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    DeviceFileStore::setUp(out);
    out << kMagic;
    RecordStream::writeSet(out, users);
    return bytes;
}

DeviceListStatus UserManager::parse(const QByteArray &content, std::set<NET_SDK::USER_INFO> &users)
{
    users.clear();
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
    RecordStream::readSet(in, users);
    if (in.status() != QDataStream::Ok) {
        qCWarning(lcProcLink) << "数据无效！" << "accounts cut short";
        users.clear();
        return DeviceListStatus::Corrupt;
    }
    if (users.empty()) {
        qCWarning(lcProcLink) << "未获取到有效的用户！";
        return DeviceListStatus::NoFile;
    }
    return DeviceListStatus::Loaded;
}

bool UserManager::loadData()
{
    m_setUser.clear();
    QByteArray content;
    const DeviceFileStore::Result result = DeviceFileStore::read(kFileName, content);
    if (result != DeviceFileStore::Done) {
        qCWarning(lcProcLink) << "获取用户数据失败！";
        m_status = result == DeviceFileStore::Refused ? DeviceListStatus::NoFile : DeviceListStatus::LinkFailed;
        return false;
    }
    m_status = parse(content, m_setUser);
    if (m_status != DeviceListStatus::Loaded)
        return false;
    qCDebug(lcProcLink) << "用户数量：" << m_setUser.size();
    return true;
}

bool UserManager::saveData()
{
    if (!isWritable(m_status)) {
        qCWarning(lcProcLink) << "保存用户数据失败！" << "User.dat was not read; not overwriting it";
        return false;
    }
    const QByteArray bytes = serialize(m_setUser);
    qCDebug(lcProcLink) << "用户数量：" << m_setUser.size();
    switch (DeviceFileStore::write(kFileName, bytes)) {
    case DeviceFileStore::Done:
        m_status = DeviceListStatus::Loaded;
        return true;
    case DeviceFileStore::PieceFailed:
        qCDebug(lcProcLink) << "保存数据失败！";
        return false;
    default:
        qCWarning(lcProcLink) << "保存用户数据失败！";
        return false;
    }
}

bool UserManager::saveOrRestore(const std::set<NET_SDK::USER_INFO> &before)
{
    if (saveData())
        return true;
    m_setUser = before;
    return false;
}

void UserManager::clear()
{
    m_setUser.clear();
    m_status = DeviceListStatus::Replaced;
}

bool UserManager::verify(const NET_SDK::USER_INFO &user)
{
    for (const NET_SDK::USER_INFO &account : m_setUser) {
        if (account.name != user.name)
            continue;
        if (account.password != user.password) {
            qCWarning(lcProcLink) << "用户名或者密码错误！";
            return false;
        }
        if (!account.flags[0]) {
            qCWarning(lcProcLink) << "该用户不可用！";
            return false;
        }
        m_current = account;
        return true;
    }
    return false;
}

bool UserManager::addUser(const NET_SDK::USER_INFO &user, bool save)
{
    const std::set<NET_SDK::USER_INFO> before = m_setUser;
    for (auto it = m_setUser.begin(); it != m_setUser.end(); ++it) {
        if (it->name == user.name) {
            m_setUser.erase(it);
            break;
        }
    }
    // The index is held by an account of another name: keep both as they are.
    if (m_setUser.count(user) > 0) {
        m_setUser = before;
        return false;
    }
    m_setUser.insert(user);
    return save ? saveOrRestore(before) : true;
}

int UserManager::count() const
{
    return int(m_setUser.size());
}

int UserManager::getFreeIndex() const
{
    int candidate = 0;
    for (const NET_SDK::USER_INFO &user : m_setUser) {
        if (user.index != candidate)
            break;
        ++candidate;
    }
    return candidate;
}

std::set<NET_SDK::USER_INFO> UserManager::getAllUser() const
{
    return m_setUser;
}

QString UserManager::getUserName(int index) const
{
    return getUserInfo(index).name;
}

NET_SDK::USER_INFO UserManager::getUserInfo(int index) const
{
    NET_SDK::USER_INFO key;
    key.index = index;
    const auto it = m_setUser.find(key);
    return it == m_setUser.end() ? NET_SDK::USER_INFO() : *it;
}

NET_SDK::USER_INFO UserManager::getUserInfo(const QString &name) const
{
    for (const NET_SDK::USER_INFO &user : m_setUser) {
        if (user.name == name)
            return user;
    }
    return NET_SDK::USER_INFO();
}

bool UserManager::remove(int index)
{
    NET_SDK::USER_INFO key;
    key.index = index;
    const auto it = m_setUser.find(key);
    if (it == m_setUser.end())
        return false;
    const std::set<NET_SDK::USER_INFO> before = m_setUser;
    m_setUser.erase(it);
    return saveOrRestore(before);
}

bool UserManager::modify(int index, const NET_SDK::USER_INFO &user)
{
    NET_SDK::USER_INFO key;
    key.index = index;
    const auto it = m_setUser.find(key);
    if (it == m_setUser.end())
        return false;
    // A new index that another account holds would drop one of the two.
    if (user.index != index && m_setUser.count(user) > 0)
        return false;
    const std::set<NET_SDK::USER_INFO> before = m_setUser;
    m_setUser.erase(it);
    m_setUser.insert(user);
    return saveOrRestore(before);
}

void UserManager::setCurrent(const NET_SDK::USER_INFO &user)
{
    m_current = user;
}

NET_SDK::USER_INFO UserManager::getCurrent() const
{
    return m_current;
}
