// Screen group and wall caption queries and the screen-group look-ups.

#include "ProcLinkManage.h"

#include "ModelJson.h"
#include "ProcLinkLog.h"

#include <QFont>
#include <QJsonArray>

#include <cmath>

using namespace ModelJson;

namespace {

NET_SDK::_SCREEN_GROUP_INFO takeGroup(std::set<NET_SDK::_SCREEN_GROUP_INFO> &groups, int index)
{
    NET_SDK::_SCREEN_GROUP_INFO group;
    group.index = index;
    const auto it = groups.find(group);
    if (it == groups.end())
        return group;
    group = *it;
    groups.erase(it);
    return group;
}

} // namespace

// Device brightness 0..255 to the record's 0..100; rounding makes every value of the
// record survive a write and the echo that follows it.
int ProcLinkManage::brightnessFromDevice(int value)
{
    constexpr double kFactor = 0.3937007874015748;
    if (value < 128)
        return 50 + static_cast<int>(std::lround(value * kFactor));
    return static_cast<int>(std::lround((value - 128) * kFactor));
}

const std::set<NET_SDK::_SCREEN_GROUP_INFO> &ProcLinkManage::getScreenGroupInfoList(bool force)
{
    if (m_devInfo.mode == 1)
        return m_setScreenGroup; // matrix mode: the single group is built at login
    if (!force && m_bGroupLoaded)
        return m_setScreenGroup;
    m_bGroupLoaded = false;
    QByteArray reply;
    const bool ok = sendData(QByteArrayLiteral("{Qrect}\r\n"), true, reply, m_timings.commandWait);
    m_setScreenGroup.clear();
    if (!ok)
        return m_setScreenGroup;

    for (const QJsonObject &object : objects(reply)) {
        if (present(object, "ScreenInfo")) {
            const QJsonObject info = object.value(QLatin1String("ScreenInfo")).toObject();
            const int index = integer(info, "Index") - 1;
            if (integer(info, "isCurrent") != 0)
                m_nCurrentGroup = index;
            NET_SDK::_SCREEN_GROUP_INFO group = takeGroup(m_setScreenGroup, index);
            group.enabled = true;
            group.row = integer(info, "Row", 3);
            group.col = integer(info, "Col", 3);
            group.subRow = integer(info, "SubRow");
            group.subCol = integer(info, "SubCol");
            group.hspacing = integer(info, "Hspacing");
            group.vspacing = integer(info, "Vspacing");
            group.mode = integer(info, "Mode");
            group.type = integer(info, "Type") - 1;
            if (present(info, "BKGvalid")) {
                group.bkgValid = integer(info, "BKGvalid") != 0;
                m_bAdvanceCtrlCard = true;
            }
            group.name = text(info, "Name");
            if (group.name.isEmpty())
                group.name = tr("大屏") + QLatin1Char(' ') + QString::number(index + 1);
            group.res = integer(info, "Res");
            group.brightness = brightnessFromDevice(integer(info, "Brightness"));
            const QJsonObject polling = info.value(QLatin1String("ScenePollingPara")).toObject();
            group.pollingStatus = integer(polling, "Status") != 0;
            group.pollingIndex = integer(polling, "Index") - 1;
            group.timeCycle = integer(polling, "TimeCycle", 60);
            m_setScreenGroup.insert(group);
        } else if (present(object, "RectPara")) {
            const QJsonArray cells = object.value(QLatin1String("RectPara")).toArray();
            for (const QJsonValue &value : cells) {
                const QJsonObject element = value.toObject();
                NET_SDK::_SCREEN_GROUP_INFO group = takeGroup(m_setScreenGroup, integer(element, "Sid") - 1);
                NET_SDK::_SCREEN_MAP_INFO cell;
                cell.screenGroup = group.index;
                cell.index = integer(element, "Index") - 1;
                cell.outch = integer(element, "Outch") - 1;
                cell.x = integer(element, "X");
                cell.y = integer(element, "Y");
                cell.w = integer(element, "W");
                cell.h = integer(element, "H");
                const QJsonValue spacing = element.value(QLatin1String("Spacing"));
                cell.spacing = (spacing.isUndefined() ? 100.0 : spacing.toDouble()) / 100.0;
                group.cells.insert(cell); // the first cell of an index stays
                m_setScreenGroup.insert(group);
            }
        }
    }
    m_bGroupLoaded = true;
    return m_setScreenGroup;
}

bool ProcLinkManage::getScreenOSD(bool force)
{
    if (!force && m_bOsdLoaded)
        return true;
    m_bOsdLoaded = false;
    QByteArray reply;
    const bool ok = sendData(QByteArrayLiteral("{Qtext}\r\n"), true, reply, m_timings.commandWait);
    m_mapScreenOSD.clear();
    if (!ok)
        return false;
    for (const QJsonObject &object : objects(reply)) {
        if (!present(object, "OtextInfo"))
            continue;
        const QJsonObject info = object.value(QLatin1String("OtextInfo")).toObject();
        if (!present(info, "Uploadflag"))
            continue;
        NET_SDK::_SCREEN_OSD_INFO osd;
        osd.uploadFlag = integer(info, "Uploadflag") != 0;
        if (!osd.uploadFlag)
            continue;
        osd.index = integer(info, "Sid") - 1;
        osd.width = integer(info, "Width");
        osd.height = integer(info, "Height");
        osd.visible = integer(info, "Visible") != 0;
        osd.transparent = integer(info, "Transparent") != 0;
        osd.mode = integer(info, "Mode");
        osd.speed = integer(info, "Speed");
        osd.content = text(info, "Content");
        if (present(info, "FontFamily"))
            osd.font.setFamily(text(info, "FontFamily"));
        if (present(info, "FontSize"))
            osd.font.setPointSize(integer(info, "FontSize"));
        if (present(info, "Extend")) {
            const int extend = integer(info, "Extend");
            osd.font.setWeight((extend & 1) ? 75 : 50);
            osd.font.setStyle((extend & 2) ? QFont::StyleItalic : QFont::StyleNormal);
            osd.font.setStrikeOut(extend & 4);
            osd.font.setUnderline(extend & 8);
        }
        osd.x = integer(info, "X");
        osd.y = integer(info, "Y");
        osd.w = integer(info, "W");
        osd.h = integer(info, "H");
        if (present(info, "ForegroundColor"))
            osd.foreground = rgb(text(info, "ForegroundColor"));
        if (present(info, "BackgroundColor"))
            osd.background = rgb(text(info, "BackgroundColor"));
        m_mapScreenOSD.insert(osd.index, osd);
    }
    m_bOsdLoaded = true;
    return true;
}

bool ProcLinkManage::isAdvanceCtrlCard() const
{
    return m_bAdvanceCtrlCard || (m_devInfo.type & 1);
}

void ProcLinkManage::setAdvanceCtrlCard(bool on)
{
    m_bAdvanceCtrlCard = on;
}

NET_SDK::SCREEN_GROUP_INFO ProcLinkManage::getScreenGroupInfo() const
{
    return getScreenGroupInfo(m_nCurrentGroup);
}

NET_SDK::SCREEN_GROUP_INFO ProcLinkManage::getScreenGroupInfo(int index) const
{
    NET_SDK::_SCREEN_GROUP_INFO key;
    key.index = index;
    const auto it = m_setScreenGroup.find(key);
    return it == m_setScreenGroup.end() ? NET_SDK::_SCREEN_GROUP_INFO() : *it;
}

NET_SDK::SCREEN_OSD_INFO ProcLinkManage::getScreenOSDInfo(int group)
{
    NET_SDK::_SCREEN_OSD_INFO osd;
    osd.index = group;
    if (getScreenOSD(false) && m_mapScreenOSD.contains(group))
        return m_mapScreenOSD.value(group);
    return osd;
}
