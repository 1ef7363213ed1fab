// Screen group and wall caption queries and the screen-group look-ups.

#include "ProcLinkManage.h"

#include "Helper.h"
#include "HisiCommunication.h"
#include "ModelJson.h"
#include "ProcLinkLog.h"
#include "ProcLinkReply.h"
#include "ResolutionManager.h"
#include "VirtualScreenManager.h"

#include <QDir>

#include <QFont>
#include <QJsonArray>

#include <cmath>
#include <vector>

using namespace ModelJson;

namespace {

// Most screens a wall may have along one side.
constexpr int kMaxGridSide = 255;

} // namespace

// Device brightness 0..255 to the record's 0..100; rounding makes every value of the
// record survive a write and the echo that follows it.
int ProcLinkManage::brightnessFromDevice(int value)
{
    constexpr double kFactor = 0.3937007874015748;
    // The device scale wraps in the middle: 0..127 is the upper half of the record's range and
    // 128..255 the lower half. The factor is 50/127, so 0 gives 50, 127 gives 50 + 50 = 100, 128
    // gives 0 and 255 gives 50.
    if (value < 128)
        return 50 + static_cast<int>(std::lround(value * kFactor));
    return static_cast<int>(std::lround((value - 128) * kFactor));
}

// Rebuilds the cached groups from one {Qrect} reply, unless the matrix check or the loaded flag
// answers first. A failed query returns the cleared set and leaves the flag down, so the next call
// asks again even without force.
const std::set<NET_SDK::_SCREEN_GROUP_INFO> &ProcLinkManage::getScreenGroupInfoList(bool force)
{
    if (m_cache.isMatrix())
        return m_cache.groups(); // matrix mode: the single group is built at login
    if (!force && m_cache.isLoaded(DeviceCache::Groups))
        return m_cache.groups();
    // The flag goes down before the request and comes up only after the whole reply is stored, so
    // a call that fails halfway never passes for loaded data.
    m_cache.setLoaded(DeviceCache::Groups, false);
    const Reply reply = request(QStringLiteral("{Qrect}"));
    m_cache.clearGroups();
    if (!reply)
        return m_cache.groups();

    // The reply mixes objects with group properties (ScreenInfo) and objects with cells
    // (RectPara). Both branches take the group's record from the cache, change it and put it back,
    // so the two kinds add up in one record.
    for (const QJsonObject &object : reply.objects()) {
        if (present(object, "ScreenInfo")) {
            const QJsonObject info = object.value(QLatin1String("ScreenInfo")).toObject();
            // Numbers on the wire start at 1 and cached ones at 0; the commands below add the 1
            // again.
            const int index = zeroBased(info, "Index");
            if (integer(info, "isCurrent") != 0)
                m_cache.setCurrentGroup(index);
            NET_SDK::_SCREEN_GROUP_INFO group = m_cache.takeGroup(index);
            group.enabled = true;
            // Grid sides are loop bounds of the screen-size and layout code: a side past
            // kMaxGridSide reads as the member's default.
            group.row = bounded(info, "Row", 0, kMaxGridSide, 3);
            group.col = bounded(info, "Col", 0, kMaxGridSide, 3);
            group.subRow = bounded(info, "SubRow", 0, kMaxGridSide, 0);
            group.subCol = bounded(info, "SubCol", 0, kMaxGridSide, 0);
            group.hspacing = integer(info, "Hspacing");
            group.vspacing = integer(info, "Vspacing");
            group.mode = integer(info, "Mode");
            group.type = zeroBased(info, "Type");
            // The presence of BKGvalid, not its value, marks the advanced control card: a value of
            // 0 still raises the flag. That flag later switches on the picture and caption steps
            // of setScreenGroupInfo and deleteScreenGroup.
            if (present(info, "BKGvalid")) {
                group.bkgValid = integer(info, "BKGvalid") != 0;
                m_cache.setAdvanceCtrlCard(true);
            }
            group.name = text(info, "Name");
            // A group without a name gets one with its one-based number, so index 0 is shown as
            // number 1.
            if (group.name.isEmpty())
                group.name = tr("大屏") + QLatin1Char(' ') + QString::number(index + 1);
            group.res = integer(info, "Res");
            group.brightness = brightnessFromDevice(integer(info, "Brightness"));
            // A missing ScenePollingPara reads as an empty object, which leaves the cycle at its
            // fallback of 60.
            const QJsonObject polling = info.value(QLatin1String("ScenePollingPara")).toObject();
            group.pollingStatus = integer(polling, "Status") != 0;
            group.pollingIndex = zeroBased(polling, "Index");
            group.timeCycle = integer(polling, "TimeCycle", 60);
            m_cache.replaceGroup(group);
        } else if (present(object, "RectPara")) {
            const QJsonArray cells = object.value(QLatin1String("RectPara")).toArray();
            for (const QJsonValue &value : cells) {
                const QJsonObject element = value.toObject();
                // Each cell names its own group in Sid, so one array may hold cells of several
                // groups. The record is therefore taken and replaced per cell, not once per array.
                NET_SDK::_SCREEN_GROUP_INFO group = m_cache.takeGroup(zeroBased(element, "Sid"));
                NET_SDK::_SCREEN_MAP_INFO cell;
                cell.screenGroup = group.index;
                cell.index = zeroBased(element, "Index");
                cell.outch = zeroBased(element, "Outch");
                cell.x = integer(element, "X");
                cell.y = integer(element, "Y");
                cell.w = integer(element, "W");
                cell.h = integer(element, "H");
                const QJsonValue spacing = element.value(QLatin1String("Spacing"));
                cell.spacing = (spacing.isUndefined() ? 100.0 : spacing.toDouble()) / 100.0;
                group.cells.insert(cell); // the first cell of an index stays
                m_cache.replaceGroup(group);
            }
        }
    }
    m_cache.setLoaded(DeviceCache::Groups, true);
    return m_cache.groups();
}

// Returns whether the caption cache can be used, not whether a caption exists: a reply without
// captions still gives true. Only a failed request gives false, with the old captions already
// cleared.
bool ProcLinkManage::getScreenOSD(bool force)
{
    if (!force && m_cache.isLoaded(DeviceCache::Captions))
        return true;
    m_cache.setLoaded(DeviceCache::Captions, false);
    const Reply reply = request(QStringLiteral("{Qtext}"));
    m_cache.clearCaptions();
    if (!reply)
        return false;
    for (const QJsonObject &object : reply.objects()) {
        if (!present(object, "OtextInfo"))
            continue;
        const QJsonObject info = object.value(QLatin1String("OtextInfo")).toObject();
        // An entry without Uploadflag, or with a flag of 0, is not stored. hasCaption then decides
        // in getScreenOSDInfo whether a group has a caption.
        if (!present(info, "Uploadflag"))
            continue;
        NET_SDK::_SCREEN_OSD_INFO osd;
        osd.uploadFlag = integer(info, "Uploadflag") != 0;
        if (!osd.uploadFlag)
            continue;
        osd.index = zeroBased(info, "Sid");
        osd.width = integer(info, "Width");
        osd.height = integer(info, "Height");
        osd.visible = integer(info, "Visible") != 0;
        osd.transparent = integer(info, "Transparent") != 0;
        osd.mode = integer(info, "Mode");
        osd.speed = integer(info, "Speed");
        osd.content = text(info, "Content");
        // Font and colour members are applied only when present, so the defaults of a new record
        // stay for whatever the processor leaves out.
        if (present(info, "FontFamily"))
            osd.font.setFamily(text(info, "FontFamily"));
        if (present(info, "FontSize"))
            osd.font.setPointSize(integer(info, "FontSize"));
        if (present(info, "Extend")) {
            // Extend is a bit set: 1 bold, 2 italic, 4 struck out, 8 underlined. A value of 5
            // gives weight 75 and strike-out, upright and without underline.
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
        m_cache.setCaption(osd.index, osd);
    }
    m_cache.setLoaded(DeviceCache::Captions, true);
    return true;
}

bool ProcLinkManage::isAdvanceCtrlCard() const
{
    return m_cache.isAdvanceCtrlCard();
}

void ProcLinkManage::setAdvanceCtrlCard(bool on)
{
    m_cache.setAdvanceCtrlCard(on);
}

// Answers from the cache and sends nothing. The result is a copy: a change to it reaches the cache
// only through replaceGroup.
NET_SDK::SCREEN_GROUP_INFO ProcLinkManage::getScreenGroupInfo() const
{
    return m_cache.group(m_cache.currentGroup());
}

NET_SDK::SCREEN_GROUP_INFO ProcLinkManage::getScreenGroupInfo(int index) const
{
    return m_cache.group(index);
}

// May send a query, unlike the group getters above, when the captions are not loaded yet. If that
// fails or the group has no caption, the caller gets a default record that carries just the
// group's index.
NET_SDK::SCREEN_OSD_INFO ProcLinkManage::getScreenOSDInfo(int group)
{
    NET_SDK::_SCREEN_OSD_INFO osd;
    osd.index = group;
    if (getScreenOSD(false) && m_cache.hasCaption(group))
        return m_cache.caption(group);
    return osd;
}

bool ProcLinkManage::setCurrentGroupIndex(int index)
{
    // A group the cache already holds as current costs no command. Otherwise the cache follows
    // only after the processor has accepted the change, so a failure leaves the old selection.
    if (index == m_cache.currentGroup())
        return true;
    const Reply reply = request(QStringLiteral("{Sx:%1}").arg(index + 1));
    if (!reply)
        return false;
    m_cache.setCurrentGroup(index);
    return true;
}

// Takes no index and works on the cached current group, which is why setScreenGroupInfo selects
// its group before calling this.
bool ProcLinkManage::clearWindow()
{
    const Reply reply = request(QStringLiteral("{Wclear:%1}").arg(m_cache.currentGroup() + 1));
    if (!reply)
        return false;
    m_cache.clearWindows(m_cache.currentGroup());
    return true;
}

bool ProcLinkManage::setCurrentGroupSplitLayout(int layout)
{
    NET_SDK::_SCREEN_GROUP_INFO group = getScreenGroupInfo();
    // The comparison is with the cached mode, so a layout equal to the cached one sends nothing
    // and still returns true.
    if (group.mode == layout)
        return true;
    const Reply reply = request(QStringLiteral("{Smode:%1,%2}").arg(group.index + 1).arg(layout));
    if (!reply)
        return false;
    group.mode = layout;
    m_cache.replaceGroup(group);
    return true;
}

// Works by best effort: a missing folder is nothing to do, and a file that cannot be removed is
// passed over without a report. The number is the zero-based index that clearGroupPictures hands
// on.
void ProcLinkManage::removeDownloadedTiles(const QString &folder, int group)
{
    QDir dir(folder);
    if (!dir.exists())
        return;
    // The group number is followed by "_": the tiles of group 1 are not those of group 10.
    const QString prefix = QString::number(group) + QLatin1Char('_');
    const QStringList entries = dir.entryList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QString &name : entries) {
        if (name.startsWith(prefix))
            dir.remove(name);
    }
}

// Keeps the caption's text, font and position in the cache and only marks it as hidden and not
// uploaded, whereas removeCaption is used to drop the entry.
void ProcLinkManage::storeClearedCaption(int index)
{
    NET_SDK::_SCREEN_OSD_INFO osd = m_cache.caption(index);
    osd.uploadFlag = false;
    osd.visible = false;
    m_cache.setCaption(index, osd);
}

// The picture flag is cleared on the processor first, then the pictures are deleted, over
// HisiCommunication only when m_bTcp is set. The first failure ends the sequence, so false can
// mean that some steps are already done. The command takes the one-based number, the deletions the
// zero-based index.
bool ProcLinkManage::clearGroupPictures(int index)
{
    if (!request(QStringLiteral("{Oimgflag:%1,0,0}").arg(index + 1)))
        return false;
    if (m_bTcp && !HisiCommunication::getInstance()->deleteBKG(index))
        return false;
    removeDownloadedTiles(HisiCommunication::getInstance()->getTemporaryDir() + QStringLiteral("/BKG/download"), index);
    if (m_bTcp && !HisiCommunication::getInstance()->deleteOSD(index))
        return false;
    return true;
}

// Clears the group on the processor and writes it anew, one command after another. A failed
// command returns false with no rollback: the processor keeps the steps already done, while the
// cached group record stays old until replaceGroup near the end.
bool ProcLinkManage::setScreenGroupInfo(const NET_SDK::_SCREEN_GROUP_INFO &info, SplitLayout layout)
{
    // A name the command line cannot carry sends nothing.
    if (!isCommandText(info.name))
        return false;
    const ReportHold hold(this); // many commands, then the cache
    NET_SDK::_SCREEN_GROUP_INFO group = info;
    const int g = group.index + 1;
    // Selection must come first, because clearWindow acts on the current group. The || also keeps
    // the windows untouched when the selection fails.
    if (!setCurrentGroupIndex(group.index) || !clearWindow())
        return false;
    if (isAdvanceCtrlCard()) {
        if (!clearGroupPictures(group.index))
            return false;
        // Hiding the caption is optional: a failure does not stop the setup, it only leaves the
        // cached caption alone.
        if (setScreenOSDVisible(false))
            m_cache.removeCaption(group.index);
    }
    if (!request(QStringLiteral("{Screat:%1,%2}").arg(g).arg(group.enabled ? 1 : 0)))
        return false;
    if (!request(QStringLiteral("{Sprop:%1,%2,%3,%4,%5,%6,%7,%8}")
                         .arg(g)
                         .arg(group.row)
                         .arg(group.col)
                         .arg(group.subRow)
                         .arg(group.subCol)
                         .arg(group.hspacing)
                         .arg(group.vspacing)
                         .arg(group.type + 1)))
        return false;
    if (!request(QStringLiteral("{Sclear:%1}").arg(g)))
        return false;
    Helper::Sleep2(m_timings.groupClearPause);

    // Cells with a negative index, group or output, or whose output has no card present, are
    // dropped. The output is tested before the card look-up, so a negative one never reaches it.
    // The filtered set is also what the cache receives later. erase hands back the next position,
    // since the erased iterator is no longer usable.
    for (auto it = group.cells.begin(); it != group.cells.end();) {
        const bool valid = it->index >= 0 && it->screenGroup >= 0 && it->outch >= 0
                           && NET_SDK::isCardPresent(getOutputCardPortInfo(it->outch).type);
        it = valid ? std::next(it) : group.cells.erase(it);
    }
    if (group.cells.empty()) {
        if (!request(QStringLiteral("{Srect:%1,0,0,0,0,0,0}").arg(g)))
            return false;
    } else {
        QString command;
        int i = 0;
        const int count = int(group.cells.size());
        for (const NET_SDK::_SCREEN_MAP_INFO &cell : group.cells) {
            // Cells go out in batches of 12, each command opening with the group number again.
            // With 30 cells, the commands are sent at i = 11, 23 and 29 and carry 12, 12 and 6
            // cells.
            if (i % 12 == 0)
                command = QStringLiteral("{Srect:%1").arg(g);
            // Each cell is seven positional values. Index and output return to one-based numbers
            // and the spacing ratio to percent, so 1.5 is sent as 150.
            command += QStringLiteral(",%1,%2,%3,%4,%5,%6,%7")
                           .arg(cell.index + 1)
                           .arg(cell.outch + 1)
                           .arg(cell.x)
                           .arg(cell.y)
                           .arg(cell.w)
                           .arg(cell.h)
                           .arg(static_cast<int>(cell.spacing * 100));
            if ((i + 1) % 12 == 0 || i + 1 == count) {
                if (!request(command + QLatin1Char('}')))
                    return false;
            }
            ++i;
        }
    }
    Helper::Sleep2(m_timings.groupCellPause);

    // An empty name sends no Rename, so the processor keeps the name it has.
    if (!group.name.isEmpty() && !request(QStringLiteral("{Rename:1,%1,%2}").arg(g).arg(group.name)))
        return false;
    const NET_SDK::RESOLUTION_INFO res = ResolutionManager::getInstance()->item(group.res);
    QStringList values;
    // The timing values are positional: all 16 follow the group number in exactly this order, so
    // reordering the list changes their meaning.
    for (const int v : {res.index, res.HActive, res.HTotal, res.HBack, res.HFront, res.HSync, res.HPolarity,
                        res.VActive, res.VTotal, res.VBack, res.VFront, res.VSync, res.VPolarity, res.Fps,
                        res.DClock, res.MClock})
        values << QString::number(v);
    if (!request(QStringLiteral("{Sres:%1,%2}").arg(g).arg(values.join(QLatin1Char(',')))))
        return false;

    // The outputs of the old record must be collected before replaceGroup overwrites it.
    // assignOutputs then gets both sets, for example {0, 1} before and {1, 2} now.
    std::set<int> before;
    for (const NET_SDK::_SCREEN_MAP_INFO &cell : getScreenGroupInfo(group.index).cells)
        before.insert(cell.outch);
    // The passed record may still claim a background picture, but the cached one must not after
    // this setup. From replaceGroup on, a false return no longer means that the cached group is
    // the old one.
    group.bkgValid = false;
    m_cache.replaceGroup(group);
    std::set<int> outputs;
    for (const NET_SDK::_SCREEN_MAP_INFO &cell : group.cells)
        outputs.insert(cell.outch);
    m_cache.assignOutputs(group.index, outputs, before);

    if (isAdvanceCtrlCard()) {
        if (!request(QStringLiteral("{Oimgflag:%1,0,0}").arg(g)))
            return false;
        if (setScreenOSDVisible(false))
            storeClearedCaption(group.index);
    }
    m_cache.clearWindows(group.index);
    if (layout == SplitLayout::FromRecord) {
        // The cache already holds the record's choice; the processor may not.
        return bool(request(QStringLiteral("{Smode:%1,%2}").arg(g).arg(group.mode)));
    }
    // Any other layout choice asks for split mode 0 and hands VirtualScreenManager an empty window
    // set. The outcome of the mode change does not affect the return value.
    setCurrentGroupSplitLayout(0);
    VirtualScreenManager::getInstance()->setWindows(std::set<NET_SDK::WINDOW_INFO>());
    return true;
}

// Removes the group on the processor first and from the cache last, so a failed command leaves the
// cached group in place. As in setScreenGroupInfo, steps already carried out are not undone.
bool ProcLinkManage::deleteScreenGroup(int index)
{
    const ReportHold hold(this);
    const int g = index + 1;
    if (isAdvanceCtrlCard()) {
        if (!clearWindow() || !clearGroupPictures(index))
            return false;
        if (setScreenOSDVisible(false))
            storeClearedCaption(index);
    }
    // The || chain runs the three commands in order and stops at the first that fails: switch the
    // group off, clear it, then send the empty cell list.
    if (!request(QStringLiteral("{Screat:%1,0}").arg(g)) || !request(QStringLiteral("{Sclear:%1}").arg(g))
        || !request(QStringLiteral("{Srect:%1,0,0,0,0,0,0}").arg(g)))
        return false;
    m_cache.deleteGroup(index);
    return true;
}

bool ProcLinkManage::reNameScreenGroup(int index, const QString &name)
{
    if (!isCommandText(name))
        return false;
    const Reply reply = request(QStringLiteral("{Rename:1,%1,%2}").arg(index + 1).arg(name));
    if (!reply)
        return false;
    NET_SDK::_SCREEN_GROUP_INFO group = getScreenGroupInfo(index);
    // The index is set explicitly so that the record goes back under the requested group, whatever
    // the cached copy held.
    group.index = index;
    group.name = name;
    m_cache.replaceGroup(group);
    return true;
}

int ProcLinkManage::getFreeIndex() const
{
    return m_cache.freeGroupIndex();
}

int ProcLinkManage::getMaxGroupCount() const
{
    return m_cache.maxGroupCount();
}
