// Benchmark of the Programming page's scenes (not a test), against the simulated chassis
// answering at once, on the raster viewport:
//  1. Icon view with 128 snapshots: the reload after one scene call (refreshCapture of that
//     scene; goal under 300 ms), beside the reload of all 128 rows at icon size (what choosing
//     icon mode costs) and of all 128 at full size (the former reload after every call).
//  2. Scene call end to end with 64 windows on a 4 x 4 wall: the call from the scene list's
//     signal to the redrawn wall (goal under 500 ms), and the snapshot written 300 ms later
//     (goal under 150 ms).
// Medians of several rounds.
#include "Programming/EditWindow.h"
#include "Programming/EditWindowLeftWidget.h"
#include "FakeChassis.h"
#include "Shell/MainWindow.h"
#include "PageHarness.h"
#include "ProcLinkManage.h"
#include "Programming/SceneListWidget.h"
#include "Programming/SceneRows.h"
#include "UICanvasView.h"
#include "ui_EditWindowLeftWidget.h"
#include "ui_SceneListWidget.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QImageReader>
#include <QListWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr int kRounds = 9;
constexpr int kScenes = 128;

double medianMs(int rounds, const std::function<void()> &work)
{
    QList<double> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times << timer.nsecsElapsed() / 1e6;
    }
    std::sort(times.begin(), times.end());
    return times.at(rounds / 2);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PageHarness::Options options;
    options.deviceType = 64;
    PageHarness harness(options);
    FakeChassis *chassis = harness.chassis();
    chassis->setDevice(2, 64);
    for (int slot = 0; slot < 4; ++slot) {
        chassis->setInputCard(slot, {1, "H", "M", "F"});
        chassis->setOutputCard(slot, {1, "H", "M", "F"});
    }
    FakeChassis::Group wall;
    wall.index = 0;
    wall.name = QStringLiteral("Wall");
    wall.row = 4;
    wall.col = 4;
    for (int k = 0; k < 16; ++k)
        wall.cells.append(FakeChassis::Cell{k, k, (k % 4) * 1920, (k / 4) * 1080, 1920, 1080, 100});
    chassis->setGroup(wall);
    chassis->setCurrentGroup(0);
    // Scene 0: 64 windows, four on each screen; the other scenes one window each.
    for (int s = 0; s < kScenes; ++s) {
        FakeChassis::Scene scene;
        scene.index = s;
        scene.group = 0;
        scene.name = QStringLiteral("Scene %1").arg(s + 1);
        const int count = s == 0 ? 64 : 1;
        for (int w = 0; w < count; ++w) {
            const int screen = w / 4;
            const int quarter = w % 4;
            scene.windows.append(FakeChassis::Window{0, w, w, w % 16, -1, (screen % 4) * 1920 + (quarter % 2) * 960,
                                                     (screen / 4) * 1080 + (quarter / 2) * 540, 960, 540, 0, 1});
        }
        chassis->setScene(scene);
    }
    if (!harness.login()) {
        std::fprintf(stderr, "login failed\n");
        return 1;
    }

    // Snapshots as the page writes them: a picture of the wall view.
    QDir().mkpath(QStringLiteral("scene/images"));
    QImage picture(1920, 1080, QImage::Format_RGB32);
    for (int s = 0; s < kScenes; ++s) {
        picture.fill(QColor::fromHsv((s * 7) % 360, 200, 200));
        picture.save(EditWindow::snapshotPath(s), "JPG", 90);
    }

    EditWindow *page = harness.editWindow();
    SceneListWidget *scenes = page->leftWidget()->sceneList();
    page->leftWidget()->ui()->toolBox->setCurrentWidget(scenes);
    QApplication::processEvents();
    scenes->refresh();
    std::printf("scene rows: %d\n", scenes->listWidget()->count());

    const double iconMode = medianMs(kRounds, [scenes] { scenes->ui()->toolButtonIconMode->click(); });
    int next = 0;
    const double oneRow = medianMs(kRounds * 3, [scenes, &next] { scenes->refreshCapture(next++ % kScenes); });
    const double fullSize = medianMs(kRounds, [] {
        for (int s = 0; s < kScenes; ++s)
            QImage(EditWindow::snapshotPath(s)).isNull();
    });
    std::printf("icon view, 128 snapshots: refreshCapture of one scene %.2f ms (goal < 300); all rows at icon size "
                "%.1f ms; all 128 decoded at full size %.1f ms\n",
                oneRow, iconMode, fullSize);

    // Scene call end to end: the signal the scene list emits, to the wall redrawn from the cache.
    EditWindowLeftWidget *panel = page->leftWidget();
    const double call = medianMs(kRounds, [panel] {
        emit panel->callScene(0);
        QApplication::processEvents();
    });
    const int windows = int(harness.windowItems().size());
    const double snapshot = medianMs(kRounds, [page] {
        page->getCurrentCanvasView()->saveToImage(EditWindow::snapshotPath(0));
    });
    std::printf("scene call with %d windows: %.1f ms to the redrawn wall (goal < 500); snapshot %.1f ms (goal < 150)\n",
                windows, call, snapshot);
    QDir(QStringLiteral("scene")).removeRecursively();
    return 0;
}
