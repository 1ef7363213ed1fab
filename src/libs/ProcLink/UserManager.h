#pragma once

#include "DeviceFileStore.h"
#include "DeviceRecordList.h"
#include "define.h"
#include "proclink_export.h"

#include <QObject>
#include <QString>

#include <set>

// The operator accounts of the processor (device file "User.dat") and the
// account that last passed verify(). Passwords stay in memory only: they are
// compared exactly and never logged.
class PROCLINK_EXPORT UserManager : public QObject
{
    Q_OBJECT

public:
    static constexpr qint32 kMagic = 0x02022588;

    static UserManager *getInstance();

    bool loadData();
    bool saveData();
    void clear();
    bool verify(const NET_SDK::USER_INFO &user);
    bool addUser(const NET_SDK::USER_INFO &user, bool save);
    int count() const;
    int getFreeIndex() const;
    std::set<NET_SDK::USER_INFO> getAllUser() const;
    QString getUserName(int index) const;
    NET_SDK::USER_INFO getUserInfo(int index) const;
    NET_SDK::USER_INFO getUserInfo(const QString &name) const;
    bool remove(int index);
    bool modify(int index, const NET_SDK::USER_INFO &user);
    void setCurrent(const NET_SDK::USER_INFO &user);
    NET_SDK::USER_INFO getCurrent() const;

    // Why the last load ended as it did. The default account of the login may
    // be written only when this is NoFile; saving is refused after a failed
    // read or corrupt content until a load succeeds or clear() starts a
    // replacement.
    DeviceListStatus lastLoadStatus() const { return m_list.status; }

    static QByteArray serialize(const std::set<NET_SDK::USER_INFO> &users);
    static DeviceListStatus parse(const QByteArray &content, std::set<NET_SDK::USER_INFO> &users);

private:
    using Users = DeviceRecordList<NET_SDK::USER_INFO>;

    UserManager();
    ~UserManager() override = default;
    Q_DISABLE_COPY(UserManager)

    // After a stored change of an account: the current copy takes it when it is that account.
    void keepCurrent(const NET_SDK::USER_INFO &user);

    Users m_list;
    NET_SDK::USER_INFO m_current;
};
