// Scene and routing queries, scene loads, saves, deletions and polling, and the scene files.

#include "ProcLinkManage.h"

#include "Helper.h"
#include "ModelJson.h"
#include "ProcLinkLog.h"
#include "ProcLinkReply.h"
#include "RawTransfer.h"
#include "ResolutionManager.h"

#include <QCoreApplication>

#include <QJsonArray>
#include <QtEndian>

#include <vector>

using namespace ModelJson;

namespace {

// Keeps the cached scenes, scene polling and matrix routing in step with the device. A full read
// takes the scene list from the presets first, then fills in the routing of each scene from a
// matrix table or its windows from scene files. Changes go to the device first and reach the cache
// after a good reply; where a method has toDevice, false means the cache alone is updated.
// sceneFileData() writes the byte layout that readSceneFiles() and windowFromFile() read, so both
// sides must change together.
constexpr int kSceneHeader = 33;
// Bytes 0 to 23 of a record carry values; the rest are written as zero and not read.
constexpr int kSceneWindow = 32;
// Scene indexes 0 to 127 have a place in the table.
constexpr int kMatrixScenes = 128;

// One 32-byte window record of a scene file.
NET_SDK::_WINDOW_INFO windowFromFile(const uchar *p, int screenGroup)
{
    NET_SDK::_WINDOW_INFO window;
    const int id = qFromLittleEndian<quint16>(p);
    window.screenGroup = screenGroup;
    // The id holds group and index together; sceneFileData() builds it with windowId() from the
    // same pair.
    window.windowIndex = NET_SDK::windowIndexFromId(id, screenGroup);
    // The file counts from 1 and the code from 0, so a stored 0 becomes -1. The bytes below are
    // widened to int before the subtraction, so they too give -1 and not 255.
    window.zIndex = qFromLittleEndian<quint16>(p + 2) - 1;
    window.source = p[4] - 1;
    window.cropIndex = p[5] - 1;
    window.x = qFromLittleEndian<qint32>(p + 6);
    window.y = qFromLittleEndian<qint32>(p + 10);
    window.w = qFromLittleEndian<qint32>(p + 14);
    window.h = qFromLittleEndian<qint32>(p + 18);
    // One bit per property: 0x11 means max and bkg. The writer uses the same masks.
    const uchar flags = p[22];
    window.max = flags & 0x01;
    window.lock = flags & 0x02;
    window.prop2 = flags & 0x04;
    window.prop4 = flags & 0x08;
    window.bkg = flags & 0x10;
    window.rev = p[23];
    return window;
}

} // namespace

// Returns the cached set, reading it again if forced or not yet loaded. After a failed read the
// set may be empty or partly filled, and the loaded flag stays off, so the next call tries again.
const std::set<NET_SDK::_SCENE_INFO> &ProcLinkManage::getSceneInfoListAll(bool force)
{
    if (!force && m_cache.isLoaded(DeviceCache::Scenes))
        return m_cache.scenes();
    m_cache.setLoaded(DeviceCache::Scenes, false);
    // The presets must come first: both second steps just complete scenes that are already in the
    // cache and add none.
    if (!readPresets() || !(m_cache.isMatrix() ? readMatrixScenes() : readSceneFiles()))
        return m_cache.scenes();
    // Needs the polling marks that readPresets() stored with the scenes.
    m_cache.orderPollingByMarks();
    m_cache.setLoaded(DeviceCache::Scenes, true);
    return m_cache.scenes();
}

bool ProcLinkManage::readPresets()
{
    const Reply reply = request(QStringLiteral("{Qpreset}"));
    // Cleared whether or not the query worked, so a failure leaves no outdated scenes behind.
    m_cache.clearScenes();
    if (!reply)
        return false;
    const int current = m_cache.currentGroup();
    std::set<NET_SDK::_SCENE_INFO> scenes;
    for (const QJsonObject &object : reply.objects()) {
        if (present(object, "ScenePollingPara")) {
            const QJsonObject polling = object.value(QLatin1String("ScenePollingPara")).toObject();
            NET_SDK::_SCREEN_GROUP_INFO group = m_cache.group(current);
            // Sets the index so that the record is filed under the current group whatever the
            // lookup returned.
            group.index = current;
            group.pollingStatus = integer(polling, "Status") != 0;
            group.pollingIndex = zeroBased(polling, "Index");
            group.timeCycle = integer(polling, "TimeCycle", 60);
            m_cache.replaceGroup(group);
        }
        if (present(object, "Presets")) {
            const QJsonArray presets = object.value(QLatin1String("Presets")).toArray();
            for (const QJsonValue &value : presets) {
                const QJsonObject element = value.toObject();
                NET_SDK::_SCENE_INFO scene;
                scene.index = zeroBased(element, "Index");
                scene.name = text(element, "Name");
                // A nameless scene gets a label with its number counted from 1, so index 4 ends in
                // 5.
                if (scene.name.isEmpty())
                    scene.name = QStringLiteral("%1 %2").arg(tr("场景")).arg(scene.index + 1);
                // Without a Sid the scene is taken to belong to the current group.
                scene.screenGroup = present(element, "Sid") ? zeroBased(element, "Sid") : current;
                scene.pollingMark = zeroBased(element, "SpollingMark");
                scenes.insert(scene); // the first of an index stays
            }
        }
    }
    m_cache.setScenes(std::move(scenes));
    return true;
}

bool ProcLinkManage::readMatrixScenes()
{
    const Reply reply = request(QStringLiteral("{Qscene}"));
    if (!reply)
        return false;
    // The table is the raw part behind the reply line.
    const QByteArray data = reply.payload();
    const int outputs = qMax(0, m_cache.devInfo().outputCount);
    // Each scene takes two bytes per output, of which the loop below reads the first half. With 8
    // outputs a block is 16 bytes, so scene 3 starts at byte 48 and its routes are bytes 48 to 55.
    const int block = 2 * outputs;
    // Collected first and stored afterwards, because replacing scenes inside the loop would change
    // the set it is walking.
    std::vector<NET_SDK::_SCENE_INFO> updated;
    for (const NET_SDK::_SCENE_INFO &cached : m_cache.scenes()) {
        if (cached.index < 0)
            continue;
        const qint64 offset = qint64(cached.index) * block;
        // A scene beyond the table or the received bytes ends the loop. Those collected so far are
        // still stored, and the read counts as done.
        if (cached.index >= kMatrixScenes || data.size() - offset < block) {
            qCWarning(lcProcLink) << "矩阵场景数据不匹配！";
            break;
        }
        NET_SDK::_SCENE_INFO scene = cached;
        for (int output = 0; output < outputs; ++output)
            scene.routing[output] = static_cast<uchar>(data.at(int(offset) + output)) - 1;
        updated.push_back(scene);
    }
    for (const NET_SDK::_SCENE_INFO &scene : updated)
        m_cache.replaceScene(scene);
    return true;
}

bool ProcLinkManage::readSceneFiles()
{
    // The indexes are copied so that no iterator into the cached groups is held across request().
    std::vector<int> groups;
    for (const NET_SDK::_SCREEN_GROUP_INFO &group : m_cache.groups())
        groups.push_back(group.index);
    for (const int group : groups) {
        const Reply reply = request(QStringLiteral("{File:R,/S%1}").arg(group + 1));
        if (!reply)
            return false;
        // The scene files are the raw part behind the reply line.
        const QByteArray data = reply.payload();
        const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
        int at = 0;
        // The payload is a run of scene files back to back; fewer bytes than a header end the
        // walk.
        while (data.size() - at >= kSceneHeader) {
            const int number = bytes[at + 17];
            const int count = qFromLittleEndian<quint16>(bytes + at + 27);
            // A file is its header plus 32 bytes per window: 3 windows make 33 + 96 = 129 bytes.
            // The sum is checked before any window is read, so a wrong count cannot lead past the
            // data.
            const qint64 end = qint64(at) + kSceneHeader + qint64(kSceneWindow) * count;
            if (end > data.size()) {
                qCWarning(lcProcLink) << "scene file of group" << group + 1 << "scene" << number << "announces"
                                      << count << "windows, more than its" << data.size() - at << "bytes hold";
                // The start of the next file is unknown now, so the rest of this group is dropped;
                // the other groups are still read.
                break;
            }
            // Starts from the cached scene to keep the name, group and polling mark that came with
            // the presets.
            NET_SDK::_SCENE_INFO scene = m_cache.scene(number - 1);
            if (scene.index < 0) {
                qCWarning(lcProcLink) << "scene file of group" << group + 1 << "names scene" << number
                                      << "that the presets do not list; skipped";
            } else {
                for (int k = 0; k < count; ++k)
                    scene.windows.insert(
                        windowFromFile(bytes + at + kSceneHeader + kSceneWindow * k, scene.screenGroup));
                m_cache.replaceScene(scene);
            }
            // Also reached for a skipped scene, so that the walk goes on with the next file.
            at = int(end);
        }
    }
    return true;
}

// Works like getSceneInfoListAll(), with one difference that callers feel: a failed query leaves
// the routing empty. Use reloadMatrixStatus() where the old routes must survive a failure.
const std::map<int, int> &ProcLinkManage::getMatrixStatus(bool force)
{
    if (!force && m_cache.isLoaded(DeviceCache::Matrix))
        return m_cache.routing();
    m_cache.setLoaded(DeviceCache::Matrix, false);
    const Reply reply = request(QStringLiteral("{Qstatus}"));
    m_cache.clearRouting();
    if (!reply)
        return m_cache.routing();
    std::map<int, int> routing;
    for (const QJsonObject &object : reply.objects()) {
        if (!present(object, "Status"))
            continue;
        const QJsonArray array = object.value(QLatin1String("Status")).toObject().value(QLatin1String("Array")).toArray();
        for (const QJsonValue &value : array) {
            const QJsonObject element = value.toObject();
            // emplace() keeps the first entry if an output is listed twice.
            routing.emplace(zeroBased(element, "Out"), zeroBased(element, "In"));
        }
    }
    m_cache.setRouting(std::move(routing));
    m_cache.setLoaded(DeviceCache::Matrix, true);
    return m_cache.routing();
}

bool ProcLinkManage::reloadMatrixStatus()
{
    // A copy is needed, as getMatrixStatus() clears the cached routing even when its query fails.
    std::map<int, int> before = m_cache.routing();
    const bool loaded = m_cache.isLoaded(DeviceCache::Matrix);
    getMatrixStatus(true);
    // The loaded flag is the sign of success, because getMatrixStatus() returns the routing in
    // both cases.
    if (m_cache.isLoaded(DeviceCache::Matrix))
        return true;
    m_cache.setRouting(std::move(before));
    m_cache.setLoaded(DeviceCache::Matrix, loaded);
    return false;
}

NET_SDK::SCENE_INFO ProcLinkManage::getSceneInfo(int index) const
{
    return m_cache.scene(index);
}

std::set<NET_SDK::_SCENE_INFO> ProcLinkManage::getSceneInfoList(int group) const
{
    return m_cache.scenes(group);
}

std::set<NET_SDK::_SCENE_INFO> ProcLinkManage::getSceneInfoList() const
{
    return m_cache.scenes(m_cache.currentGroup());
}

bool ProcLinkManage::callScene(int index, bool toDevice)
{
    const NET_SDK::_SCENE_INFO scene = getSceneInfo(index);
    if (scene.index < 0)
        return false;
    if (!toDevice)
        return m_cache.callScene(index);
    const bool matrix = m_cache.isMatrix();
    // Loading takes longer the more windows a scene has: 10 windows add ten times perItemWait to
    // the base wait. Matrix scenes get the base wait alone.
    const int wait = m_timings.commandWait + (matrix ? 0 : m_timings.perItemWait * int(scene.windows.size()));
    const Reply reply = request(QString::fromLatin1(matrix ? "{Sload:%1}" : "{Pload:%1}").arg(index + 1), wait);
    if (!reply)
        return false;
    return m_cache.callScene(index);
}

// Stores the present state as a scene: the routing of a matrix, or else the windows of the current
// group. The record is built anew and replaces any scene cached under that index.
bool ProcLinkManage::saveScene(int index, const QString &name)
{
    if (!isCommandText(name))
        return false;
    const ReportHold hold(this);
    NET_SDK::_SCENE_INFO scene;
    scene.index = index;
    scene.name = name;
    const int current = m_cache.currentGroup();
    scene.screenGroup = current;
    if (m_cache.isMatrix()) {
        // Ssave has no room for a name, so a second command sets it; if that one fails, the scene
        // is saved on the device but not cached. Psave below carries the name itself.
        if (!request(QStringLiteral("{Ssave:%1}").arg(index + 1))
            || !request(QStringLiteral("{Rename:2,%1,%2}").arg(index + 1).arg(name)))
            return false;
        scene.routing = m_cache.routing();
    } else {
        if (!request(QStringLiteral("{Psave:%1,%2,%3}").arg(current + 1).arg(index + 1).arg(name)))
            return false;
        scene.windows = m_cache.windows(current);
    }
    m_cache.replaceScene(scene);
    return true;
}

bool ProcLinkManage::reNameScene(int index, const QString &name)
{
    NET_SDK::_SCENE_INFO scene = getSceneInfo(index);
    // Only scenes of the current group can be renamed.
    if (scene.index < 0 || scene.screenGroup != m_cache.currentGroup() || !isCommandText(name))
        return false;
    const Reply reply = request(QStringLiteral("{Rename:2,%1,%2}").arg(index + 1).arg(name));
    if (!reply)
        return false;
    scene.name = name;
    m_cache.replaceScene(scene);
    return true;
}

bool ProcLinkManage::deleteScene(int index, bool toDevice)
{
    if (!toDevice) // a report: the processor already deleted it, whatever group it belongs to
        return m_cache.deleteScene(index);
    const NET_SDK::_SCENE_INFO scene = getSceneInfo(index);
    if (scene.index < 0 || scene.screenGroup != m_cache.currentGroup())
        return false;
    const ReportHold hold(this); // the scene goes, then the polling list follows
    if (!request(QString::fromLatin1(m_cache.isMatrix() ? "{Sdelete:%1}" : "{Pdelete:%1}").arg(index + 1)))
        return false;
    m_cache.eraseScene(index);
    const NET_SDK::_SCREEN_GROUP_INFO group = getScreenGroupInfo();
    if (group.index < 0)
        return false;
    if (group.pollingList.empty())
        return true;
    std::list<int> list = group.pollingList;
    // The remaining list is sent whole. With 0, 2 and 5 in it, deleting scene 2 sends 1 and 6.
    list.remove(index);
    return pollingScene(list, group.timeCycle, true);
}

bool ProcLinkManage::clearScene(bool toDevice)
{
    const int current = m_cache.currentGroup();
    if (!toDevice) {
        m_cache.eraseGroupScenes(current);
        m_cache.dropSceneFromPolling(current, -1);
        return true;
    }
    const ReportHold hold(this); // the scenes go, then the polling list follows
    const bool matrix = m_cache.isMatrix();
    // The wait grows with the number of scenes to delete, which is why it is worked out before
    // they leave the cache.
    const int wait = m_timings.commandWait + (matrix ? 0 : m_timings.perItemWait * int(m_cache.scenes(current).size()));
    // Scene numbers start at 1 in commands, which leaves 0 free to stand for all scenes. The
    // matrix form names no group.
    if (!request(matrix ? QStringLiteral("{Sdelete:0}") : QStringLiteral("{Pdelete:%1,0}").arg(current + 1), wait))
        return false;
    m_cache.eraseGroupScenes(current);
    // Sends an empty polling list and keeps the cycle time as it was.
    return pollingScene(std::list<int>(), getScreenGroupInfo().timeCycle, true);
}

int ProcLinkManage::getFreeSceneIndex() const
{
    return m_cache.freeSceneIndex();
}

// Sets the order and cycle time of polling without starting it; setPolling() does that. For group
// 0, a cycle of 60 and scenes 0 and 4 the command is "{Pplaypara:1,60,1,5}". An empty list ends
// the command after the cycle time.
bool ProcLinkManage::pollingScene(const std::list<int> &scenes, int timeCycle, bool toDevice)
{
    const ReportHold hold(this);
    if (toDevice) {
        QString command;
        if (m_cache.isMatrix())
            command = QStringLiteral("{Splaypara:%1").arg(timeCycle);
        else
            command = QStringLiteral("{Pplaypara:%1,%2").arg(m_cache.currentGroup() + 1).arg(timeCycle);
        for (const int scene : scenes)
            command += QStringLiteral(",%1").arg(scene + 1);
        if (!request(command + QLatin1Char('}')))
            return false;
    }
    NET_SDK::_SCREEN_GROUP_INFO group = getScreenGroupInfo();
    // Without a current group there is nothing to cache, and this still counts as success.
    if (group.index < 0)
        return true;
    group.timeCycle = timeCycle;
    group.pollingList = scenes;
    m_cache.replaceGroup(group);
    return true;
}

bool ProcLinkManage::startPollingScene()
{
    return setPolling(true);
}

bool ProcLinkManage::stopPollingScene()
{
    return setPolling(false);
}

bool ProcLinkManage::setPolling(bool on)
{
    const int current = m_cache.currentGroup();
    const Reply reply = request(m_cache.isMatrix() ? QStringLiteral("{Splayback:%1}").arg(on ? 1 : 0)
                                                   : QStringLiteral("{Pplayback:%1,%2}").arg(current + 1).arg(on ? 1 : 0));
    if (!reply)
        return false;
    NET_SDK::_SCREEN_GROUP_INFO group = m_cache.group(current);
    if (group.index < 0)
        return false;
    group.pollingStatus = on;
    m_cache.replaceGroup(group);
    // Emitted after the cache is updated, so a receiver that asks for the polling state gets the
    // new one.
    emit pollingStatus(current, on);
    return true;
}

bool ProcLinkManage::isPollingScene() const
{
    return m_cache.isPolling();
}

bool ProcLinkManage::isPollingSceneCurrent() const
{
    return getScreenGroupInfo().pollingStatus;
}

// Builds the file image of one scene: a header with file name, total size, scene and group
// numbers, parameters and window count, then one record per window. Numbers of two or four bytes
// are little-endian.
QByteArray ProcLinkManage::sceneFileData(const NET_SDK::SCENE_INFO &scene)
{
    std::vector<NET_SDK::_WINDOW_INFO> windows;
    for (const NET_SDK::_WINDOW_INFO &window : scene.windows) {
        // Filtered before the size is worked out, since both the length and the stored count must
        // match the windows written.
        if (window.windowIndex >= 0)
            windows.push_back(window);
    }
    // Two windows give 33 + 64 = 97 bytes. The zero fill covers the bytes that are not set below.
    QByteArray bytes(kSceneHeader + kSceneWindow * int(windows.size()), '\0');
    auto *p = reinterpret_cast<uchar *>(bytes.data());
    // At most 12 bytes, so byte 12 stays zero behind the name. Group 0 and scene 4 give
    // "P1_5.dat".
    const QByteArray name =
        QStringLiteral("P%1_%2.dat").arg(scene.screenGroup + 1).arg(scene.index + 1).toUtf8().left(12);
    std::copy(name.cbegin(), name.cend(), bytes.begin());
    qToLittleEndian<quint32>(quint32(bytes.size()), p + 13);
    // One byte holds the number, so scene numbers up to 255 fit.
    p[17] = uchar(scene.index + 1);
    p[18] = uchar(scene.screenGroup + 1);
    qToLittleEndian<quint16>(quint16(scene.fileParam1), p + 19);
    qToLittleEndian<quint16>(quint16(scene.fileParam2), p + 21);
    p[23] = uchar(scene.fileParam3);
    p[24] = uchar(scene.fileParam4);
    p[25] = uchar(scene.fileParam5);
    p[26] = uchar(scene.fileParam6);
    qToLittleEndian<quint16>(quint16(windows.size()), p + 27);
    for (size_t k = 0; k < windows.size(); ++k) {
        const NET_SDK::_WINDOW_INFO &w = windows[k];
        uchar *r = p + kSceneHeader + kSceneWindow * int(k);
        qToLittleEndian<quint16>(quint16(NET_SDK::windowId(w.screenGroup, w.windowIndex)), r);
        qToLittleEndian<quint16>(quint16(w.zIndex + 1), r + 2);
        // A source of -1 is written as 0 and comes back as -1 when the file is read.
        r[4] = uchar(w.source + 1);
        r[5] = uchar(w.cropIndex + 1);
        qToLittleEndian<qint32>(w.x, r + 6);
        qToLittleEndian<qint32>(w.y, r + 10);
        qToLittleEndian<qint32>(w.w, r + 14);
        qToLittleEndian<qint32>(w.h, r + 18);
        r[22] = uchar((w.max ? 0x01 : 0) | (w.lock ? 0x02 : 0) | (w.prop2 ? 0x04 : 0) | (w.prop4 ? 0x08 : 0)
                      | (w.bkg ? 0x10 : 0));
        r[23] = uchar(w.rev);
    }
    return bytes;
}

// Sends every scene as a file, then all the names, then replaces the cached scenes. Entries with a
// negative index are not sent.
bool ProcLinkManage::setSceneInfoList(const std::set<NET_SDK::_SCENE_INFO> &scenes)
{
    // A name the command line cannot carry sends nothing, not even the files before it.
    for (const NET_SDK::_SCENE_INFO &scene : scenes) {
        if (scene.index >= 0 && !isCommandText(scene.name))
            return false;
    }
    const ReportHold hold(this); // files and names of every scene, then the cache
    for (const NET_SDK::_SCENE_INFO &scene : scenes) {
        if (scene.index < 0)
            continue;
        const QByteArray file = sceneFileData(scene);
        // The command announces the exact byte count that the blocks below must add up to. It goes
        // out through RawTransfer and not request(), so the line end is written here.
        const QByteArray command = QStringLiteral("{File:W,/S%1/%2.dat,%3}\r\n")
                                       .arg(scene.screenGroup + 1)
                                       .arg(scene.index + 1)
                                       .arg(file.size())
                                       .toUtf8();
        RawTransfer transfer(file.size());
        if (transfer.begin(command) != RawTransfer::Done) {
            qCWarning(lcProcLink) << "保存数据失败！";
            return false;
        }
        QCoreApplication::processEvents();
        // Blocks of 1024 bytes; mid() shortens the last one. A scene with 50 windows has 1633
        // bytes and goes out as 1024 and 609.
        for (int at = 0; at < file.size(); at += 1024) {
            if (!transfer.send(file.mid(at, 1024))) {
                qCDebug(lcProcLink) << "保存数据失败！";
                return false;
            }
            // Lets pending events run between blocks, so other slots may be called in the middle
            // of this loop.
            QCoreApplication::processEvents();
        }
    }
    // The scene's own name is not in the file, whose header holds just the file name, so it has to
    // follow by command.
    for (const NET_SDK::_SCENE_INFO &scene : scenes) {
        if (scene.index < 0)
            continue;
        if (!request(QStringLiteral("{Rename:2,%1,%2}").arg(scene.index + 1).arg(scene.name)))
            return false;
        Helper::Sleep(100);
    }
    // Reached once all files and names went through; an earlier return leaves the cache as it was,
    // even if some files were already sent.
    m_cache.setScenes(scenes);
    return true;
}

// Returns the smallest size, measured from 0,0, that covers every cell of the group. A group
// without rows or columns gives 0 by 0.
QSize ProcLinkManage::getScreenSize(int index) const
{
    const NET_SDK::_SCREEN_GROUP_INFO group = getScreenGroupInfo(index);
    const NET_SDK::RESOLUTION_INFO res = ResolutionManager::getInstance()->item(group.res);
    // Cells, spacings and resolutions come from the device: summed wide, the size is clamped.
    qint64 width = 0;
    qint64 height = 0;
    for (int i = 0; i < group.row; ++i) {
        for (int j = 0; j < group.col; ++j) {
            NET_SDK::_SCREEN_MAP_INFO key;
            // Cells are numbered row by row: with 4 columns, row 1 and column 2 give index 6.
            key.index = j + group.col * i;
            const auto cell = group.cells.find(key);
            qint64 x, y, w, h;
            if (cell != group.cells.end()) {
                x = cell->x;
                y = cell->y;
                w = cell->w;
                h = cell->h;
            } else {
                // A cell without a record of its own is placed on a regular grid. At 1920 wide
                // with a spacing of 10, column 2 starts at 3860 and ends at 5780.
                x = j * (qint64(res.HActive) + group.hspacing);
                y = i * (qint64(res.VActive) + group.vspacing);
                w = res.HActive;
                h = res.VActive;
            }
            width = qMax(width, x + w);
            height = qMax(height, y + h);
        }
    }
    return QSize(int(qMin<qint64>(width, INT_MAX)), int(qMin<qint64>(height, INT_MAX)));
}

QSize ProcLinkManage::getScreenSize() const
{
    return getScreenSize(m_cache.currentGroup());
}
