#pragma once

#include "DeviceFileStore.h"
#include "define.h"
#include "proclink_export.h"

#include <QByteArray>
#include <QObject>

#include <set>

// The split layout of each screen group: the rectangles into which the wall
// editor divides a wall, kept on the processor as the device file "Layout.dat".
class PROCLINK_EXPORT VirtualScreenManager : public QObject
{
    Q_OBJECT

public:
    typedef struct _SCREEN_GROUP_SPLIT_INFO {
        int index = -1;
        std::set<NET_SDK::WINDOW_INFO> windows;

        bool operator<(const _SCREEN_GROUP_SPLIT_INFO &other) const { return index < other.index; }
    } SCREEN_GROUP_SPLIT_INFO, *PSCREEN_GROUP_SPLIT_INFO;

    static constexpr qint32 kMagic = 0x20221228;
    static constexpr const char *kVersion = "1.0.0.0";

    static VirtualScreenManager *getInstance();

    bool loadData();
    bool import(const QByteArray &data);
    bool saveData();
    void clear();
    bool setWindows(std::set<NET_SDK::WINDOW_INFO> windows);
    std::set<NET_SDK::WINDOW_INFO> getWindows() const;
    SCREEN_GROUP_SPLIT_INFO item() const;
    SCREEN_GROUP_SPLIT_INFO item(int group) const;
    std::set<SCREEN_GROUP_SPLIT_INFO> items() const;

    // Why the last load ended as it did; saving is refused after a failed read
    // or corrupt content until a load succeeds or a replacement starts.
    DeviceListStatus lastLoadStatus() const { return m_status; }
    // "Layout.dat" was read and found damaged: saves are refused until the operator agrees to
    // replace it (replaceDamagedFile), a load succeeds or clear() starts a replacement.
    bool isFileDamaged() const { return m_status == DeviceListStatus::Corrupt; }
    bool replaceDamagedFile();

    static QByteArray serialize(const std::set<SCREEN_GROUP_SPLIT_INFO> &layouts);
    static DeviceListStatus parse(const QByteArray &content, std::set<SCREEN_GROUP_SPLIT_INFO> &layouts);

private:
    VirtualScreenManager() = default;
    ~VirtualScreenManager() override = default;
    Q_DISABLE_COPY(VirtualScreenManager)

    static int currentGroup();

    std::set<SCREEN_GROUP_SPLIT_INFO> m_setLayout;
    DeviceListStatus m_status = DeviceListStatus::NotLoaded;
};
