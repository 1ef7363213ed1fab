#pragma once

#include "BackupFile.h"

#include <QObject>
#include <QString>

#include <set>

// Plays a checked backup file back into the connected processor, section by section: recovery
// on, the resolution list, the accounts and the input groups, then in matrix mode the scene
// table, the scene names, the polling plan, the output splicing, the routing and the front-panel
// lines, or in splicing mode the screen groups with their polling plans, the scenes and the open
// windows; last the fan level, the external control port's baud rate and the network settings.
// The first step the processor refuses ends the run; what was applied before it stays.
class BackupRestore : public QObject
{
    Q_OBJECT

public:
    // Pauses of the run; the defaults are the processor's, tests shorten them.
    struct Timings {
        int sceneRenamePause = 100; // after each matrix scene name
        int groupPause = 50;        // after each screen group
    };
    static void setTimings(const Timings &timings);
    static Timings timings();

    explicit BackupRestore(const BackupFile &file, QObject *parent = nullptr);

    // Runs every step; false at the first one that fails, named by failedStep().
    bool run();
    // The step that failed, as its log line names it ("导入用户配置失败！" ...) in the operator's
    // language; empty after a success.
    QString failedStep() const { return m_failed; }

    // The scenes as they are restored: background windows left out, the others numbered 0, 1,
    // 2 ... in their order and each lowered by the background windows removed below it.
    static std::set<NET_SDK::_SCENE_INFO> restoredScenes(const std::set<NET_SDK::_SCENE_INFO> &scenes);
    // The open windows as they are restored: background windows left out, the others keep their
    // indexes and are each lowered by the removed background windows of their group below it.
    static std::set<NET_SDK::_WINDOW_INFO> restoredWindows(const std::set<NET_SDK::_WINDOW_INFO> &windows);

signals:
    // Before each step: how far the run is (0 to 100) and the section it now restores.
    void progress(int percent, const QString &section);

private:
    // Logs `text` (a QT_TR_NOOP source) and keeps it translated; false.
    bool fail(const char *text);
    void announce(const QString &section);
    bool restoreLists();
    bool restoreMatrix();
    bool restoreSplicing();
    bool restoreDevice();

    const BackupFile &m_file;
    QString m_failed;
    int m_step = 0;
    int m_steps = 0;
};
