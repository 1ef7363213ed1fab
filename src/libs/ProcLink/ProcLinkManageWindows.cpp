// Window query and the window commands.

#include "ProcLinkManage.h"

#include "ModelJson.h"
#include "ProcLinkLog.h"
#include "ProcLinkReply.h"

#include <QJsonArray>

using namespace ModelJson;

namespace {

// Builds one window record from an element of the "Windows" array. Group, source, crop and z-order
// go through zeroBased, the counterpart of the + 1 that the commands below put on group, source
// and crop; position, size and rev are taken as sent.
NET_SDK::_WINDOW_INFO windowFromQuery(const QJsonObject &element)
{
    NET_SDK::_WINDOW_INFO window;
    window.screenGroup = zeroBased(element, "Sid");
    // screenGroup has to be filled first, because the index is worked out from the id together
    // with the group.
    window.windowIndex = NET_SDK::windowIndexFromId(bounded(element, "Wid", 0, INT_MAX), window.screenGroup);
    window.zIndex = zeroBased(element, "Zindex");
    window.source = zeroBased(element, "xSrc");
    window.cropIndex = zeroBased(element, "CropIndex");
    window.x = integer(element, "X");
    window.y = integer(element, "Y");
    window.w = integer(element, "W");
    window.h = integer(element, "H");
    window.rev = integer(element, "Rev");
    // One number carries five flags, one per bit. A value of 21 is 0x01 + 0x04 + 0x10, which sets
    // max, lock and bkg and leaves prop2 and prop4 off.
    const int prop = integer(element, "Wprop");
    window.max = prop & 0x01;
    window.prop2 = prop & 0x02;
    window.lock = prop & 0x04;
    window.prop4 = prop & 0x08;
    window.bkg = prop & 0x10;
    return window;
}

} // namespace

// Asks the processor when forced or when the list is not marked loaded. The result is a reference
// into the cache, so take a copy if it must outlast later updates.
const std::set<NET_SDK::_WINDOW_INFO> &ProcLinkManage::getWindowInfoListAll(bool force)
{
    if (!force && m_cache.isLoaded(DeviceCache::Windows))
        return m_cache.windows();
    m_cache.setLoaded(DeviceCache::Windows, false);
    // The reply lives to the end of the function, so reports that arrived behind it apply only
    // after the queried list is stored and are not overwritten by it.
    const Reply reply = request(QStringLiteral("{Qwnd}"));
    std::set<NET_SDK::_WINDOW_INFO> windows;
    if (reply) {
        for (const QJsonObject &object : reply.objects()) {
            // Lines without a "Windows" member are passed over; the arrays of several lines are
            // merged into one set.
            if (!present(object, "Windows"))
                continue;
            const QJsonArray array = object.value(QLatin1String("Windows")).toArray();
            for (const QJsonValue &value : array)
                windows.insert(windowFromQuery(value.toObject())); // the first of a key stays
        }
    }
    // A failed request also gets here, with an empty set: the old list is dropped, and the false
    // flag makes the next call ask again even without force.
    m_cache.setWindows(std::move(windows));
    m_cache.setLoaded(DeviceCache::Windows, bool(reply));
    return m_cache.windows();
}

// Answers from the cache alone and never sends a query, whether or not the list has been loaded.
std::set<NET_SDK::_WINDOW_INFO> ProcLinkManage::getWindowInfoList(int group) const
{
    return m_cache.windows(group);
}

std::set<NET_SDK::_WINDOW_INFO> ProcLinkManage::getWindowInfoList() const
{
    return m_cache.windows(m_cache.currentGroup());
}

// With toDevice false only the cached order changes. Otherwise the command goes first, and the
// cache follows only once it succeeded, so a refusal or time-out leaves the old order. In the
// command 2 means top; bottomWindow sends 1.
bool ProcLinkManage::topWindow(const NET_SDK::WINDOW_INFO &info, bool toDevice)
{
    if (!toDevice) {
        m_cache.topWindow(info);
        return true;
    }
    const Reply reply = request(QStringLiteral("{Wzindex:%1,2}").arg(NET_SDK::windowId(info.screenGroup, info.windowIndex)));
    if (!reply)
        return false;
    m_cache.topWindow(info);
    return true;
}

bool ProcLinkManage::bottomWindow(const NET_SDK::WINDOW_INFO &info, bool toDevice)
{
    if (!toDevice) {
        m_cache.bottomWindow(info);
        return true;
    }
    const Reply reply = request(QStringLiteral("{Wzindex:%1,1}").arg(NET_SDK::windowId(info.screenGroup, info.windowIndex)));
    if (!reply)
        return false;
    m_cache.bottomWindow(info);
    return true;
}

int ProcLinkManage::getFreeWindowIndex() const
{
    return m_cache.freeWindowIndex();
}

int ProcLinkManage::getMaxWindowCount() const
{
    return m_cache.maxWindowCount();
}

// The current group goes out counted from 1: group 0 with on set gives "{Wpreset:1,1}". Nothing in
// the cache changes.
bool ProcLinkManage::setWindowSyncFlag(bool on)
{
    return bool(request(QStringLiteral("{Wpreset:%1,%2}").arg(m_cache.currentGroup() + 1).arg(on ? 1 : 0)));
}

bool ProcLinkManage::openWindow(const NET_SDK::WINDOW_INFO &info)
{
    // Source and crop are sent one higher than stored, so source 2 with crop 0 goes out as 3 and
    // 1, while rev and the rectangle go unchanged. Each arg fills the lowest marker left, so the
    // order of the calls is the order of the fields.
    const Reply reply = request(QStringLiteral("{Wopen:%1,%2,%3,%4,%5,%6,%7,%8,%9}")
                                    .arg(info.screenGroup + 1)
                                    .arg(info.rev)
                                    .arg(NET_SDK::windowId(info.screenGroup, info.windowIndex))
                                    .arg(info.source + 1)
                                    .arg(info.cropIndex + 1)
                                    .arg(info.x)
                                    .arg(info.y)
                                    .arg(info.w)
                                    .arg(info.h));
    if (!reply)
        return false;
    m_cache.replaceWindow(info);
    return true;
}

// Group and index alone name the window in the command. The first field is a fixed 1, not a
// marker.
bool ProcLinkManage::closeWindow(const NET_SDK::WINDOW_INFO &info)
{
    const Reply reply = request(QStringLiteral("{Wshut:1,%1}").arg(NET_SDK::windowId(info.screenGroup, info.windowIndex)));
    if (!reply)
        return false;
    m_cache.closeWindow(info);
    return true;
}

// Sends the same command as bottomWindow but leaves the cached order untouched, so zIndex in the
// cache does not reflect the call.
bool ProcLinkManage::bottomWindowBKG(const NET_SDK::WINDOW_INFO &info)
{
    return bool(request(QStringLiteral("{Wzindex:%1,1}").arg(NET_SDK::windowId(info.screenGroup, info.windowIndex))));
}

bool ProcLinkManage::moveWindow(const NET_SDK::WINDOW_INFO &info)
{
    const Reply reply = request(QStringLiteral("{Wmove:%1,%2,%3,%4,%5,%6}")
                                    .arg(info.rev)
                                    .arg(NET_SDK::windowId(info.screenGroup, info.windowIndex))
                                    .arg(info.x)
                                    .arg(info.y)
                                    .arg(info.w)
                                    .arg(info.h));
    if (!reply)
        return false;
    // The whole record goes to the cache, not just the new rectangle, so info must also carry the
    // window's current source, flags and z-order.
    m_cache.replaceWindow(info);
    return true;
}

bool ProcLinkManage::changeWindowSource(const NET_SDK::WINDOW_INFO &info)
{
    const Reply reply = request(QStringLiteral("{Wxsrc:%1,%2,%3}")
                                    .arg(NET_SDK::windowId(info.screenGroup, info.windowIndex))
                                    .arg(info.source + 1)
                                    .arg(info.cropIndex + 1));
    if (!reply)
        return false;
    m_cache.replaceWindow(info);
    return true;
}

// The parameter on goes into the command only. The cache receives info as passed, so the caller
// sets the matching flag in it beforehand.
bool ProcLinkManage::setWindowAttribut(const NET_SDK::WINDOW_INFO &info, const QString &name, bool on)
{
    // Codes are the bit positions of "Wprop" in windowFromQuery plus 1: lock is 0x04, bit 2, hence
    // code 3. 0 marks a name without a code, for which nothing is sent.
    int code = 0;
    if (name == QLatin1String("max"))
        code = 1;
    else if (name == QLatin1String("lock"))
        code = 3;
    else if (name == QLatin1String("bkg"))
        code = 5;
    if (code == 0) {
        qCWarning(lcProcLink).noquote() << "window property" << name << "is not known";
        return false;
    }
    const Reply reply = request(QStringLiteral("{Wprop:%1,%2,%3}")
                                    .arg(NET_SDK::windowId(info.screenGroup, info.windowIndex))
                                    .arg(code)
                                    .arg(on ? 1 : 0));
    if (!reply)
        return false;
    m_cache.replaceWindow(info);
    return true;
}

bool ProcLinkManage::setScreenSelected(int output, bool on)
{
    return bool(request(QStringLiteral("{Oselect:%1,%2}").arg(output + 1).arg(on ? 1 : 0)));
}
