// Window query and the window look-ups and layer renumbering of the cache.

#include "ProcLinkManage.h"

#include "ModelJson.h"
#include "ProcLinkLog.h"
#include "ProcLinkReply.h"

#include <QJsonArray>

#include <vector>

using namespace ModelJson;

namespace {

NET_SDK::_WINDOW_INFO windowFromQuery(const QJsonObject &element)
{
    NET_SDK::_WINDOW_INFO window;
    window.screenGroup = zeroBased(element, "Sid");
    window.windowIndex = NET_SDK::windowIndexFromId(bounded(element, "Wid", 0, INT_MAX), window.screenGroup);
    window.zIndex = zeroBased(element, "Zindex");
    window.source = zeroBased(element, "xSrc");
    window.cropIndex = zeroBased(element, "CropIndex");
    window.x = integer(element, "X");
    window.y = integer(element, "Y");
    window.w = integer(element, "W");
    window.h = integer(element, "H");
    window.rev = integer(element, "Rev");
    const int prop = integer(element, "Wprop");
    window.max = prop & 0x01;
    window.prop2 = prop & 0x02;
    window.lock = prop & 0x04;
    window.prop4 = prop & 0x08;
    window.bkg = prop & 0x10;
    return window;
}

} // namespace

const std::set<NET_SDK::_WINDOW_INFO> &ProcLinkManage::getWindowInfoListAll(bool force)
{
    if (!force && m_bWindowLoaded)
        return m_setWindow;
    m_bWindowLoaded = false;
    const Reply reply = send(QStringLiteral("{Qwnd}"));
    m_setWindow.clear();
    if (!reply)
        return m_setWindow;
    for (const QJsonObject &object : reply.objects()) {
        if (!present(object, "Windows"))
            continue;
        const QJsonArray windows = object.value(QLatin1String("Windows")).toArray();
        for (const QJsonValue &value : windows)
            m_setWindow.insert(windowFromQuery(value.toObject())); // the first of a key stays
    }
    m_bWindowLoaded = true;
    return m_setWindow;
}

std::set<NET_SDK::_WINDOW_INFO> ProcLinkManage::getWindowInfoList(int group) const
{
    std::set<NET_SDK::_WINDOW_INFO> result;
    for (const NET_SDK::_WINDOW_INFO &window : m_setWindow) {
        if (window.screenGroup == group)
            result.insert(window);
    }
    return result;
}

std::set<NET_SDK::_WINDOW_INFO> ProcLinkManage::getWindowInfoList() const
{
    return getWindowInfoList(m_nCurrentGroup);
}

// Top and bottom renumber the layers of the window's own group, so a report about
// another group leaves the current group's packing alone.
bool ProcLinkManage::topWindow(const NET_SDK::WINDOW_INFO &info, bool send)
{
    if (send && !sendCommand(QStringLiteral("{Wzindex:%1,2}").arg(NET_SDK::windowId(info.screenGroup, info.windowIndex))))
        return false;
    NET_SDK::_WINDOW_INFO window = info;
    m_setWindow.erase(window);
    const int units = NET_SDK::layerUnits(getInputCardPortInfo(window.source).type);
    std::vector<NET_SDK::_WINDOW_INFO> others;
    for (auto it = m_setWindow.begin(); it != m_setWindow.end();) {
        if (it->screenGroup == window.screenGroup) {
            NET_SDK::_WINDOW_INFO other = *it;
            if (other.zIndex > window.zIndex)
                other.zIndex -= units;
            others.push_back(other);
            it = m_setWindow.erase(it);
        } else {
            ++it;
        }
    }
    if (!others.empty()) {
        const NET_SDK::_WINDOW_INFO *top = &others.front();
        for (const NET_SDK::_WINDOW_INFO &other : others) {
            if (other.zIndex >= top->zIndex)
                top = &other;
        }
        window.zIndex = top->zIndex + NET_SDK::layerUnits(getInputCardPortInfo(top->source).type);
    }
    m_setWindow.insert(others.begin(), others.end());
    m_setWindow.insert(window);
    return true;
}

bool ProcLinkManage::bottomWindow(const NET_SDK::WINDOW_INFO &info, bool send)
{
    if (send && !sendCommand(QStringLiteral("{Wzindex:%1,1}").arg(NET_SDK::windowId(info.screenGroup, info.windowIndex))))
        return false;
    NET_SDK::_WINDOW_INFO window = info;
    m_setWindow.erase(window);
    const int units = NET_SDK::layerUnits(getInputCardPortInfo(window.source).type);
    bool considered = false;
    int lowest = 0;
    std::vector<NET_SDK::_WINDOW_INFO> raised;
    for (auto it = m_setWindow.begin(); it != m_setWindow.end();) {
        if (it->screenGroup != window.screenGroup || it->bkg) {
            ++it;
            continue;
        }
        NET_SDK::_WINDOW_INFO other = *it;
        if (!considered || other.zIndex < lowest)
            lowest = other.zIndex;
        considered = true;
        if (other.zIndex < window.zIndex)
            other.zIndex += units;
        raised.push_back(other);
        it = m_setWindow.erase(it);
    }
    if (considered)
        window.zIndex = lowest;
    m_setWindow.insert(raised.begin(), raised.end());
    m_setWindow.insert(window);
    return true;
}

bool ProcLinkManage::sendCommand(const QString &command, int timeoutMs)
{
    QByteArray reply;
    return sendData(command.toUtf8() + "\r\n", true, reply, timeoutMs < 0 ? m_timings.commandWait : timeoutMs);
}

int ProcLinkManage::getFreeWindowIndex() const
{
    int free = 0;
    for (const NET_SDK::_WINDOW_INFO &window : getWindowInfoList()) {
        if (window.windowIndex != free)
            break;
        ++free;
    }
    return free;
}

int ProcLinkManage::getMaxWindowCount() const
{
    return 16 * int(m_setOutputCard.size());
}

bool ProcLinkManage::setWindowSyncFlag(bool on)
{
    return sendCommand(QStringLiteral("{Wpreset:%1,%2}").arg(m_nCurrentGroup + 1).arg(on ? 1 : 0));
}

bool ProcLinkManage::openWindow(const NET_SDK::WINDOW_INFO &info)
{
    const QString command = QStringLiteral("{Wopen:%1,%2,%3,%4,%5,%6,%7,%8,%9}")
                                .arg(info.screenGroup + 1)
                                .arg(info.rev)
                                .arg(NET_SDK::windowId(info.screenGroup, info.windowIndex))
                                .arg(info.source + 1)
                                .arg(info.cropIndex + 1)
                                .arg(info.x)
                                .arg(info.y)
                                .arg(info.w)
                                .arg(info.h);
    if (!sendCommand(command))
        return false;
    m_setWindow.erase(info);
    m_setWindow.insert(info);
    return true;
}

bool ProcLinkManage::closeWindow(const NET_SDK::WINDOW_INFO &info)
{
    if (!sendCommand(QStringLiteral("{Wshut:1,%1}").arg(NET_SDK::windowId(info.screenGroup, info.windowIndex))))
        return false;
    m_setWindow.erase(info);
    const int units = NET_SDK::layerUnits(getInputCardPortInfo(info.source).type);
    std::vector<NET_SDK::_WINDOW_INFO> lowered;
    for (auto it = m_setWindow.begin(); it != m_setWindow.end();) {
        if (it->screenGroup == info.screenGroup && it->zIndex > info.zIndex) {
            NET_SDK::_WINDOW_INFO window = *it;
            window.zIndex -= units;
            lowered.push_back(window);
            it = m_setWindow.erase(it);
        } else {
            ++it;
        }
    }
    m_setWindow.insert(lowered.begin(), lowered.end());
    return true;
}

bool ProcLinkManage::bottomWindowBKG(const NET_SDK::WINDOW_INFO &info)
{
    return sendCommand(QStringLiteral("{Wzindex:%1,1}").arg(NET_SDK::windowId(info.screenGroup, info.windowIndex)));
}

bool ProcLinkManage::moveWindow(const NET_SDK::WINDOW_INFO &info)
{
    const QString command = QStringLiteral("{Wmove:%1,%2,%3,%4,%5,%6}")
                                .arg(info.rev)
                                .arg(NET_SDK::windowId(info.screenGroup, info.windowIndex))
                                .arg(info.x)
                                .arg(info.y)
                                .arg(info.w)
                                .arg(info.h);
    if (!sendCommand(command))
        return false;
    m_setWindow.erase(info);
    m_setWindow.insert(info);
    return true;
}

bool ProcLinkManage::changeWindowSource(const NET_SDK::WINDOW_INFO &info)
{
    const QString command = QStringLiteral("{Wxsrc:%1,%2,%3}")
                                .arg(NET_SDK::windowId(info.screenGroup, info.windowIndex))
                                .arg(info.source + 1)
                                .arg(info.cropIndex + 1);
    if (!sendCommand(command))
        return false;
    m_setWindow.erase(info);
    m_setWindow.insert(info);
    return true;
}

bool ProcLinkManage::setWindowAttribut(const NET_SDK::WINDOW_INFO &info, const QString &name, bool on)
{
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
    const QString command = QStringLiteral("{Wprop:%1,%2,%3}")
                                .arg(NET_SDK::windowId(info.screenGroup, info.windowIndex))
                                .arg(code)
                                .arg(on ? 1 : 0);
    if (!sendCommand(command))
        return false;
    m_setWindow.erase(info);
    m_setWindow.insert(info);
    return true;
}

bool ProcLinkManage::setScreenSelected(int output, bool on)
{
    return sendCommand(QStringLiteral("{Oselect:%1,%2}").arg(output + 1).arg(on ? 1 : 0));
}
