#pragma once

#include "DeviceFileStore.h"
#include "DeviceRecordList.h"
#include "define.h"
#include "proclink_export.h"

#include <QObject>
#include <QString>

#include <set>

// The operator's named groups of input ports, kept on the processor as the
// device file "Sg.dat".
class PROCLINK_EXPORT InputGroupManager : public QObject
{
    Q_OBJECT

public:
    static constexpr qint32 kMagic = 0x02022588;

    static InputGroupManager *getInstance();

    bool loadData();
    bool saveData();
    void clear();
    bool add(const NET_SDK::INPUT_GROUP_INFO &group, bool save);
    int count() const;
    int getFreeIndex() const;
    std::set<NET_SDK::INPUT_GROUP_INFO> items() const;
    QString name(int index) const;
    NET_SDK::INPUT_GROUP_INFO item(int index) const;
    NET_SDK::INPUT_GROUP_INFO item(const QString &name) const;
    bool remove(int index);
    bool modify(int index, const NET_SDK::INPUT_GROUP_INFO &group);

    // Why the last load ended as it did; saving is refused after a failed read
    // or corrupt content until a load succeeds or clear() starts a replacement.
    DeviceListStatus lastLoadStatus() const { return m_list.status; }
    // "Sg.dat" was read and found damaged: saves are refused until the operator agrees to
    // replace it (replaceDamagedFile), a load succeeds or clear() starts a replacement.
    bool isFileDamaged() const { return m_list.status == DeviceListStatus::Corrupt; }
    bool replaceDamagedFile() { return m_list.replaceDamaged(); }

    // The stream form of a whole "Sg.dat" content, and its reader.
    static QByteArray serialize(const std::set<NET_SDK::INPUT_GROUP_INFO> &groups);
    static DeviceListStatus parse(const QByteArray &content, std::set<NET_SDK::INPUT_GROUP_INFO> &groups);

private:
    using Groups = DeviceRecordList<NET_SDK::INPUT_GROUP_INFO>;

    InputGroupManager();
    ~InputGroupManager() override = default;
    Q_DISABLE_COPY(InputGroupManager)

    Groups m_list;
};
