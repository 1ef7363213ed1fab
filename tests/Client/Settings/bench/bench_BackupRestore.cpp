// Configuration restore against the simulated chassis over loopback TCP: a splicing file of 16
// walls, 128 scenes (4 windows each) and 64 open windows on an 80 x 80 chassis, and a matrix file
// of 128 scenes, each played back by the restore steps with the processor's pauses and with
// every pause set to 0 (the cost of the commands and pieces alone). Also the check of such a
// file before anything is sent (reading every section and the content checks), per file.
//
//   bench_BackupRestore [--no-pauses-only]

#include "Settings/BackupFile.h"
#include "Settings/BackupRestore.h"
#include "FakeChassis.h"
#include "FakeFileStore.h"
#include "FakeProcessor.h"
#include "ProcLinkManage.h"
#include "ResolutionManager.h"
#include "UserManager.h"
#include "VirtualScreenManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <memory>

namespace {

// Builds one backup in memory for each mode, times how long its bytes take to parse and check,
// then connects the shared link to a fresh fake processor and times the restore of the same
// backup. The sample and the fake chassis take their counts from these constants, so the file fits
// the device it is sent to. The link and the restore timings outlive a run, so each run sets the
// timings again before it connects. A failed check ends the program with 1, while a failed restore
// is printed as -1 and the next measurement follows.
constexpr int kType = 96; // 80 inputs, 80 outputs
constexpr int kPorts = 80;
constexpr int kWalls = 16;
constexpr int kScenes = 128;

NET_SDK::_WINDOW_INFO window(int group, int index, int z)
{
    NET_SDK::_WINDOW_INFO w;
    w.screenGroup = group;
    w.windowIndex = index;
    w.zIndex = z;
    // Four sources a wall, so wall 15 ends at input 15 * 4 + 3 = 63; the remainder keeps a larger
    // number of walls within the 80 inputs.
    w.source = (group * 4 + index) % kPorts;
    w.x = index * 100;
    w.y = index * 50;
    w.w = 960;
    w.h = 540;
    return w;
}

BackupFile sample(bool matrix)
{
    BackupFile f;
    f.device.mode = matrix ? 1 : 2;
    f.device.type = kType;
    // Four ports a card: 80 / 4 = 20 cards each way, the number of slots restoreOnce() fills.
    f.device.inputCardCount = f.device.outputCardCount = kPorts / 4;
    f.device.inputCount = f.device.outputCount = kPorts;
    f.device.fanRpm = 3;
    f.device.baudrate = 9600;
    f.device.lcdLine1Disp = QStringLiteral("bench");
    f.device.lcdLine2Disp = QStringLiteral("bench");
    f.network = {QStringLiteral("127.0.0.9"), QStringLiteral("00-11-22-33-44-55"), QStringLiteral("255.0.0.0"),
                 QStringLiteral("127.0.0.1"), 5000};
    NET_SDK::RESOLUTION_INFO res = ResolutionManager::defaultItem();
    res.index = 0;
    // The walls refer to this entry by its index: group.res below is 0 as well.
    f.resolutions = {res};
    NET_SDK::USER_INFO admin;
    admin.index = 0;
    admin.name = QStringLiteral("admin");
    admin.password = QStringLiteral("bench");
    f.users = {admin};
    // A matrix file still gets wall 0, the one all its scenes name.
    for (int g = 0; g < (matrix ? 1 : kWalls); ++g) {
        NET_SDK::_SCREEN_GROUP_INFO group;
        group.index = g;
        group.name = QStringLiteral("Wall %1").arg(g + 1);
        group.enabled = true;
        group.row = group.col = 2;
        group.res = 0;
        group.timeCycle = 20;
        for (int c = 0; c < 4; ++c) {
            // The cells fill a 2 x 2 wall row by row: cell 3 lies at x 1920, y 1080. Wall g takes
            // outputs g * 4 to g * 4 + 3, so no two walls share an output and wall 15 ends at 63.
            NET_SDK::_SCREEN_MAP_INFO cell {c, g, g * 4 + c, (c % 2) * 1920, (c / 2) * 1080, 1920, 1080, 1.0};
            group.cells.insert(cell);
        }
        // Each wall polls the first three of its own eight scenes: wall 2 gets 16, 17 and 18.
        for (int s = 0; s < 3; ++s)
            group.pollingList.push_back(g * (kScenes / kWalls) + s);
        f.screenGroups.insert(group);
        if (!matrix) {
            for (int w = 0; w < 4; ++w)
                f.windows.insert(window(g, w, w));
        }
    }
    for (int s = 0; s < kScenes; ++s) {
        NET_SDK::_SCENE_INFO scene;
        scene.index = s;
        scene.name = QStringLiteral("Scene %1").arg(s + 1);
        // 128 / 16 = 8 scenes a wall, in order: scenes 0 to 7 go to wall 0, scenes 120 to 127 to
        // wall 15.
        scene.screenGroup = matrix ? 0 : s / (kScenes / kWalls);
        if (!matrix) {
            for (int w = 0; w < 4; ++w)
                scene.windows.insert(window(scene.screenGroup, w, w));
        }
        f.scenes.insert(scene);
    }
    if (matrix) {
        f.sceneTable = QByteArray(256 * kPorts, '\x01');
        // 7 and 80 share no factor, so the outputs take all 80 inputs once each: output 12 gets 84
        // % 80 = 4.
        for (int o = 0; o < kPorts; ++o)
            f.routing[o] = (o * 7) % kPorts;
    }
    return f;
}

// One restore into a fresh chassis; the seconds it took, or -1 when a step failed.
double restoreOnce(const BackupFile &file, bool pauses)
{
    FakeProcessor fake;
    if (!fake.listen())
        return -1;
    fake.setRecording(false);
    FakeChassis chassis(&fake);
    chassis.setDevice(file.device.mode, kType);
    for (int slot = 0; slot < kPorts / 4; ++slot) {
        chassis.setInputCard(slot, FakeChassis::Card {1, {}, {}, {}});
        chassis.setOutputCard(slot, FakeChassis::Card {1, {}, {}, {}});
    }
    FakeFileStore store(&fake);
    chassis.shareFiles();

    // Starts from the default timings, so a run with pauses gets them back even after a run that
    // set them to 0 on the same link object.
    ProcLinkManage::Timings t;
    t.heartInterval = 600000;
    if (!pauses) {
        t.groupClearPause = 0;
        t.groupCellPause = 0;
    }
    ProcLinkManage *link = ProcLinkManage::getInstance();
    link->setTimings(t);
    BackupRestore::setTimings(pauses ? BackupRestore::Timings() : BackupRestore::Timings {0, 0});
    if (!link->connectTcpServer(fake.host(), fake.port()) || !link->getDevInfo(true))
        return -1;
    link->getInputCardPortList(true);
    link->getOutputCardPortList(true);
    if (!file.isMatrix())
        link->getScreenGroupInfoList(true);
    // Comes after the requests for the card lists and, in splicing mode, the walls; all of this
    // stays outside the timed part.
    VirtualScreenManager::getInstance()->loadData();

    QElapsedTimer timer;
    timer.start();
    BackupRestore restore(file);
    const bool done = restore.run();
    const double seconds = timer.nsecsElapsed() / 1e9;
    link->closeConnection();
    // Handles events still pending from the close while the fakes exist, since they are locals of
    // this function.
    QCoreApplication::processEvents();
    if (!done)
        std::fprintf(stderr, "restore failed at: %s\n", qPrintable(restore.failedStep()));
    return done ? seconds : -1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The link logs every command: only warnings and worse reach the terminal.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type != QtDebugMsg && type != QtInfoMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    const bool noPausesOnly = app.arguments().contains(QStringLiteral("--no-pauses-only"));
    for (const bool matrix : {false, true}) {
        const BackupFile file = sample(matrix);
        const QByteArray bytes = file.toBytes();
        const BackupFile::Limits limits {kPorts, kPorts};
        constexpr int kRounds = 200;
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < kRounds; ++i) {
            BackupFile read;
            if (read.read(bytes) != BackupFile::Status::Valid || !read.contentProblem(limits).isEmpty()) {
                std::fprintf(stderr, "the sample file does not pass its own check\n");
                return 1;
            }
        }
        // Nanoseconds to milliseconds, then per round: 400 ms for the 200 rounds gives 2 ms a
        // file.
        const double check = timer.nsecsElapsed() / 1e6 / kRounds;
        std::printf("%s file: %d bytes, %d walls, %d scenes, %d windows; check before sending: %.3f ms\n",
                    matrix ? "matrix" : "splicing", int(bytes.size()), int(file.screenGroups.size()),
                    int(file.scenes.size()), int(file.windows.size()), check);
        const double bare = restoreOnce(file, false);
        std::printf("  restore without pauses: %.2f s\n", bare);
        if (!noPausesOnly) {
            const double full = restoreOnce(file, true);
            std::printf("  restore with the processor's pauses: %.2f s\n", full);
        }
        // Shows the figures of one file before the next one starts, also when stdout is buffered
        // because it goes to a pipe.
        std::fflush(stdout);
    }
    return 0;
}
