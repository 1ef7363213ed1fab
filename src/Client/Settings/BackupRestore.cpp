/*
 * Plays a checked backup into the processor as one sequence of commands and reports how far it is.
 * run() switches recovery on and then goes through the lists, the part for the file's mode and the
 * device settings; the first step that returns false ends it, and nothing already written is taken
 * back. Steps call announce() before their work, and the constructor's total has to follow when
 * such a call is added or removed. The file is held by reference, so it must outlive this object
 * and stay unchanged while events are processed between the commands.
 */
#include "BackupRestore.h"

#include "Helper.h"
#include "InputGroupManager.h"
#include "ProcLinkManage.h"
#include "ResolutionManager.h"
#include "UploadManager.h"
#include "UserManager.h"

#include <QCoreApplication>
#include <QDebug>

#include <map>
#include <vector>

namespace {

// Shared by all runs and read at each pause, so a change also reaches a run in progress.
BackupRestore::Timings g_timings;

// Drops the background windows of `windows` and lowers each other window by the background
// windows of its own group that lay below it (never below layer 0).
std::vector<NET_SDK::_WINDOW_INFO> withoutBackground(const std::set<NET_SDK::_WINDOW_INFO> &windows)
{
    std::map<int, std::vector<int>> removedLayers; // group -> layers of its background windows
    for (const NET_SDK::_WINDOW_INFO &window : windows) {
        if (window.bkg)
            removedLayers[window.screenGroup].push_back(window.zIndex);
    }
    std::vector<NET_SDK::_WINDOW_INFO> kept;
    for (NET_SDK::_WINDOW_INFO window : windows) {
        if (window.bkg)
            continue;
        int below = 0;
        // For a group without background windows operator[] creates an empty list, and the window
        // keeps its layer.
        for (const int layer : removedLayers[window.screenGroup]) {
            if (layer < window.zIndex)
                ++below;
        }
        // With background windows on layers 0 and 3, a window on layer 5 moves to 3 and one on
        // layer 2 to 1. The lower bound matters when background windows share a layer: two on
        // layer 0 would take a window from layer 1 to -1. A window with no background below it is
        // not touched, so a layer of -1 stays -1.
        if (below > 0)
            window.zIndex = qMax(0, window.zIndex - below);
        kept.push_back(window);
    }
    return kept;
}

// Runs pending events in the middle of a restore, which lets the progress display repaint between
// commands that wait for the processor. Other handlers can run here as well.
void processEvents()
{
    QCoreApplication::processEvents();
}

// Replaces the whole list of a list manager with `records` and writes it to the processor. A
// list whose write fails is read back: the Client's copy must not keep records the processor
// does not hold, or the next save of that list would write them.
template<typename Manager, typename Record, typename Add>
bool replaceList(Manager *list, const std::set<Record> &records, Add add)
{
    list->clear();
    for (const Record &record : records)
        add(list, record);
    // All records are in the list by now, so the list is saved once as a whole and not once for
    // each record.
    if (list->saveData())
        return true;
    list->loadData();
    return false;
}

} // namespace

void BackupRestore::setTimings(const Timings &timings)
{
    g_timings = timings;
}

BackupRestore::Timings BackupRestore::timings()
{
    return g_timings;
}

BackupRestore::BackupRestore(const BackupFile &file, QObject *parent)
    : QObject(parent)
    , m_file(file)
{
    // Recovery, three lists and the three device settings, then the mode's steps.
    m_steps = 1 + 3 + 3;
    // A matrix file with 10 scenes and a screen group has 7 + 1 + 10 + 1 + 3 = 22 steps. The
    // polling step counts once however many groups there are, because restoreMatrix() uses only
    // the first.
    if (m_file.isMatrix())
        m_steps += 1 + int(m_file.scenes.size()) + (m_file.screenGroups.empty() ? 0 : 1) + 3;
    else
        m_steps += int(m_file.screenGroups.size()) + 1 + int(m_file.windows.size());
}

// Elements of a std::set cannot be changed in place, so each scene is copied, its windows are
// taken out, adjusted and inserted again. Windows 0 (background, layer 0), 1 (layer 1) and 2
// (layer 2) come back as 0 on layer 0 and 1 on layer 1.
std::set<NET_SDK::_SCENE_INFO> BackupRestore::restoredScenes(const std::set<NET_SDK::_SCENE_INFO> &scenes)
{
    std::set<NET_SDK::_SCENE_INFO> restored;
    for (NET_SDK::_SCENE_INFO scene : scenes) {
        std::vector<NET_SDK::_WINDOW_INFO> kept = withoutBackground(scene.windows);
        scene.windows.clear();
        int index = 0;
        for (NET_SDK::_WINDOW_INFO &window : kept) {
            window.windowIndex = index++;
            scene.windows.insert(window);
        }
        restored.insert(scene);
    }
    return restored;
}

std::set<NET_SDK::_WINDOW_INFO> BackupRestore::restoredWindows(const std::set<NET_SDK::_WINDOW_INFO> &windows)
{
    const std::vector<NET_SDK::_WINDOW_INFO> kept = withoutBackground(windows);
    return std::set<NET_SDK::_WINDOW_INFO>(kept.begin(), kept.end());
}

// Returns false so that a step can log, record and leave in one statement. The log gets the source
// text whatever language is set; only the text kept for the operator goes through tr().
bool BackupRestore::fail(const char *text)
{
    qWarning().noquote() << QString::fromUtf8(text);
    m_failed = tr(text);
    return false;
}

// The percentage counts the steps finished so far, hence the increment after the signal: of 22
// steps the first shows 0, the second 4 and the last 95. The cap of 99 leaves 100 to run(), which
// sends it only after every step has succeeded.
void BackupRestore::announce(const QString &section)
{
    emit progress(m_steps > 0 ? qMin(99, m_step * 100 / m_steps) : 0, section);
    ++m_step;
    processEvents();
}

bool BackupRestore::run()
{
    // Clearing the last failure and the step count lets the same object run again.
    m_failed.clear();
    m_step = 0;
    announce(tr("恢复模式"));
    if (!ProcLinkManage::getInstance()->setRecoverFlag(true))
        return fail(QT_TR_NOOP("清空数据失败！"));
    processEvents();
    if (!restoreLists())
        return false;
    if (!(m_file.isMatrix() ? restoreMatrix() : restoreSplicing()))
        return false;
    if (!restoreDevice())
        return false;
    emit progress(100, QString());
    return true;
}

// Each list is written before the next one starts, so a failure at the accounts leaves the new
// resolutions in place.
bool BackupRestore::restoreLists()
{
    announce(tr("分辨率"));
    qDebug() << "OutputFormatConfList" << m_file.resolutions.size();
    // The lambda evens out the managers' interfaces: records go in through add() here and through
    // addUser() for the accounts.
    if (!replaceList(ResolutionManager::getInstance(), m_file.resolutions,
                     [](ResolutionManager *list, const NET_SDK::RESOLUTION_INFO &res) { list->add(res, false); }))
        return fail(QT_TR_NOOP("导入分辨率配置失败！"));
    processEvents();

    announce(tr("用户账户"));
    qDebug() << "UserInfoList" << m_file.users.size();
    if (!replaceList(UserManager::getInstance(), m_file.users,
                     [](UserManager *list, const NET_SDK::USER_INFO &user) { list->addUser(user, false); }))
        return fail(QT_TR_NOOP("导入用户配置失败！"));
    processEvents();

    announce(tr("输入分组"));
    qDebug() << "InputGroupList" << m_file.inputGroups.size();
    if (!replaceList(InputGroupManager::getInstance(), m_file.inputGroups,
                     [](InputGroupManager *list, const NET_SDK::INPUT_GROUP_INFO &group) { list->add(group, false); }))
        return fail(QT_TR_NOOP("导入输入分组配置失败！"));
    processEvents();
    qDebug() << "ScreenGroupInfoList" << m_file.screenGroups.size();
    qDebug() << "SceneInfoList" << m_file.scenes.size();
    return true;
}

// The scene table goes up before the renames, which address its scenes by number.
bool BackupRestore::restoreMatrix()
{
    ProcLinkManage *link = ProcLinkManage::getInstance();
    announce(tr("矩阵场景"));
    qDebug() << "scene table" << m_file.sceneTable.size() << "bytes";
    if (!UploadManager::getInstance()->uploadData(QStringLiteral("Qscene.dat"), m_file.sceneTable))
        return fail(QT_TR_NOOP("导入场景失败！"));

    for (const NET_SDK::_SCENE_INFO &scene : m_file.scenes) {
        announce(tr("场景 %1").arg(scene.index + 1));
        // The command counts scenes from 1, the file from 0: index 0 with the name Lobby gives
        // "{Rename:2,1,Lobby}". contentProblem() has refused names with braces or line breaks,
        // which would end the command early.
        const QString command = QStringLiteral("{Rename:2,%1,").arg(scene.index + 1) + scene.name
                                + QStringLiteral("}\r\n");
        QByteArray reply;
        if (!link->sendData(command.toUtf8(), true, reply, link->timings().commandWait))
            return fail(QT_TR_NOOP("导入场景失败！"));
        Helper::Sleep(g_timings.sceneRenamePause);
        processEvents();
    }

    if (!m_file.screenGroups.empty()) {
        announce(tr("场景轮巡"));
        // One polling plan is set in matrix mode, that of the first group in the set's order;
        // begin() may be dereferenced because the set was found not empty.
        const NET_SDK::_SCREEN_GROUP_INFO &group = *m_file.screenGroups.begin();
        if (!link->pollingScene(group.pollingList, group.timeCycle, true))
            return fail(QT_TR_NOOP("设置场景轮巡参数失败！"));
        processEvents();
    }

    announce(tr("拼接模式"));
    if (!link->setMatrixSplicing(m_file.device.join ? 1 : 0, m_file.device.m, m_file.device.n))
        return fail(QT_TR_NOOP("设置拼接模式失败！"));

    announce(tr("视频切换"));
    qDebug() << "mapChannelStatus" << m_file.routing;
    if (!link->switchVideos(m_file.routing))
        return fail(QT_TR_NOOP("视频切换失败！"));

    announce(tr("前面板文字"));
    // Both lines belong to one announced step, but each has its own failure text.
    if (!link->setLcdText(1, m_file.device.lcdLine1Disp))
        return fail(QT_TR_NOOP("设置前面板LCD第一行内容失败！"));
    if (!link->setLcdText(2, m_file.device.lcdLine2Disp))
        return fail(QT_TR_NOOP("设置前面板LCD第二行内容失败！"));
    return true;
}

// Screen groups go first, then the scenes and windows that refer to them by index.
bool BackupRestore::restoreSplicing()
{
    ProcLinkManage *link = ProcLinkManage::getInstance();
    for (const NET_SDK::_SCREEN_GROUP_INFO &group : m_file.screenGroups) {
        announce(tr("大屏 %1").arg(group.index + 1));
        // The wall's split layout choice comes from the file; its rectangles, which the file does
        // not hold, stay the processor's.
        if (!link->setScreenGroupInfo(group, ProcLinkManage::SplitLayout::FromRecord))
            return fail(QT_TR_NOOP("导入大屏配置失败！"));
        processEvents();
        if (!link->setCurrentGroupIndex(group.index))
            return fail(QT_TR_NOOP("切换大屏失败！"));
        processEvents();
        // The polling command addresses the current group, which the step before made this one.
        if (!link->pollingScene(group.pollingList, group.timeCycle, true))
            return fail(QT_TR_NOOP("设置场景轮巡参数失败！"));
        Helper::Sleep2(g_timings.groupPause);
        processEvents();
    }

    announce(tr("场景"));
    const std::set<NET_SDK::_SCENE_INFO> scenes = restoredScenes(m_file.scenes);
    // An empty scene set is not sent, yet the step has been announced, so the count still holds.
    if (!scenes.empty() && !link->setSceneInfoList(scenes))
        return fail(QT_TR_NOOP("导入场景失败！"));
    processEvents();

    qDebug() << "WindowInfoList" << m_file.windows.size();
    // The set returned here lives until the loop ends. Background windows are already gone from
    // it.
    for (const NET_SDK::_WINDOW_INFO &window : restoredWindows(m_file.windows)) {
        announce(tr("窗口"));
        if (!link->openWindow(window))
            return fail(QT_TR_NOOP("导入窗口失败！"));
        processEvents();
    }
    return true;
}

bool BackupRestore::restoreDevice()
{
    ProcLinkManage *link = ProcLinkManage::getInstance();
    announce(tr("风扇"));
    // contentProblem() has limited the level to FAN_LOW up to FAN_HIGH, so the cast stays within
    // those bounds.
    if (!link->setFanSpeed(NET_SDK::_FAN_SPEED(m_file.device.fanRpm)))
        return fail(QT_TR_NOOP("设置风扇速度失败！"));
    announce(tr("波特率"));
    if (!link->setExctrlBaudRate(m_file.device.baudrate))
        return fail(QT_TR_NOOP("修改波特率失败！"));
    // The network settings go last: a processor may answer from its new address only.
    announce(tr("网络"));
    if (!link->setNetCfg(m_file.network))
        return fail(QT_TR_NOOP("修改网络失败！"));
    return true;
}
