/*
 * Keeps the operator accounts and a separate copy of the account that is logged in. Loading,
 * saving and lookups are passed on to a DeviceRecordList, while the login check and the rules for
 * adding an account are implemented here. The current account is a copy and not a reference into
 * the list, so stored changes have to be carried over to it by keepCurrent().
 */
#include "UserManager.h"

#include "DeviceRecordListImpl.h"

namespace {

const DeviceListTexts kTexts = {
    "User.dat",
    "accounts cut short",
    "未获取到有效的用户！",
    "获取用户数据失败！",
    "保存用户数据失败！",
    "保存数据失败！",
    "用户数量：",
};

} // namespace

UserManager::UserManager()
    : m_list(kMagic, kTexts)
{
}

UserManager *UserManager::getInstance()
{
    static UserManager instance;
    return &instance;
}

QByteArray UserManager::serialize(const std::set<NET_SDK::USER_INFO> &users)
{
    // A temporary list does the work, so the accounts held by the singleton are not touched.
    return Users(kMagic, kTexts).serialize(users);
}

DeviceListStatus UserManager::parse(const QByteArray &content, std::set<NET_SDK::USER_INFO> &users)
{
    return Users(kMagic, kTexts).parse(content, users);
}

bool UserManager::loadData()
{
    return m_list.load();
}

bool UserManager::saveData()
{
    return m_list.save();
}

void UserManager::clear()
{
    m_list.clear();
}

// The first account with the given name decides the outcome. m_current changes only on success, so
// a failed attempt leaves the previous login in place; an unknown name returns false without a log
// line.
bool UserManager::verify(const NET_SDK::USER_INFO &user)
{
    for (const NET_SDK::USER_INFO &account : m_list.records) {
        if (account.name != user.name)
            continue;
        if (account.password != user.password) {
            qCWarning(lcProcLink) << "用户名或者密码错误！";
            return false;
        }
        // Tested after the password, so the message about a disabled account appears only when the
        // password was right.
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
    Users::Set &users = m_list.records;
    const Users::Set before = users;
    // An account of the same name is replaced, even when its index changes: "op" stored at 3 and
    // added with 5 leaves 3 free. If 5 belongs to another name, the copy taken above brings the
    // erased entry back.
    for (auto it = users.begin(); it != users.end(); ++it) {
        if (it->name == user.name) {
            users.erase(it);
            break;
        }
    }
    // The index is held by an account of another name: keep both as they are.
    if (users.count(user) > 0) {
        users = before;
        return false;
    }
    users.insert(user);
    // An unsaved addition stays in the list only; the current copy is updated after a successful
    // save.
    if (!save)
        return true;
    if (!m_list.saveOrRestore(before))
        return false;
    keepCurrent(user);
    return true;
}

int UserManager::count() const
{
    return int(m_list.records.size());
}

int UserManager::getFreeIndex() const
{
    return m_list.freeIndex();
}

std::set<NET_SDK::USER_INFO> UserManager::getAllUser() const
{
    return m_list.records;
}

QString UserManager::getUserName(int index) const
{
    return getUserInfo(index).name;
}

NET_SDK::USER_INFO UserManager::getUserInfo(int index) const
{
    return m_list.byIndex(index);
}

NET_SDK::USER_INFO UserManager::getUserInfo(const QString &name) const
{
    return m_list.byName(name);
}

bool UserManager::remove(int index)
{
    return m_list.remove(index);
}

bool UserManager::modify(int index, const NET_SDK::USER_INFO &user)
{
    if (!m_list.modify(index, user))
        return false;
    keepCurrent(user);
    return true;
}

// Accounts are matched by index, so a renamed account is still recognised. A negative index in
// m_current matches nothing.
void UserManager::keepCurrent(const NET_SDK::USER_INFO &user)
{
    // The logged-in account follows its own changes (a new password, a comment) at once.
    if (m_current.index >= 0 && user.index == m_current.index)
        m_current = user;
}

void UserManager::setCurrent(const NET_SDK::USER_INFO &user)
{
    m_current = user;
}

NET_SDK::USER_INFO UserManager::getCurrent() const
{
    return m_current;
}
