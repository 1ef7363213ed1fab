// Benchmark of the matrix page (not a test), against the simulated chassis answering at once,
// on the raster viewport:
//  1. Full redraw (clearWindow, arrayScreen, arrayWindow, refreshMatrixStatus) with 8, 16, 36
//     and 80 outputs (the largest device type), every output routed; goal linear. Beside it
//     the canvas's node count and undo stack after 100 redraws (goal: no growth).
//  2. refreshMatrixStatus with no change, per call; goal under 16 ms. And a burst of 100
//     routing reports (syncSwitchVideo) handled in a row.
// Medians of several rounds.
#include "FakeChassis.h"
#include "Matrix/MatrixWindow.h"
#include "PageHarness.h"
#include "ProcLinkManage.h"
#include "UICanvasItemManager.h"
#include "UndoCmdCore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QUndoStack>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int kRounds = 15;

double medianMs(int rounds, const std::function<void()> &work)
{
    QList<double> times;
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        work();
        times << timer.nsecsElapsed() / 1e6;
    }
    std::sort(times.begin(), times.end());
    return times.at(rounds / 2);
}

struct Size {
    int outputs;
    int deviceType;
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PageHarness::Options options;
    options.mode = 1;
    options.deviceType = 96;
    PageHarness harness(options);
    if (!harness.login()) {
        std::printf("login failed\n");
        return 1;
    }
    MatrixWindow *page = MatrixWindow::getInstance();
    ProcLinkManage *link = ProcLinkManage::getInstance();
    UICanvasItemManager *canvas = harness.canvas();
    std::printf("Matrix redraw (median of %d rounds)\n", kRounds);
    std::printf("  outputs   redraw ms   per output us   nodes   undo steps   after 100 redraws   refresh ms   100 reports ms\n");
    const Size sizes[] = {{8, 32}, {16, 64}, {36, 80}, {80, 96}};
    for (const Size &size : sizes) {
        FakeChassis *chassis = harness.chassis();
        chassis->setDevice(1, size.deviceType);
        const int cardSlots = FakeChassis::portCount(size.deviceType) / 4;
        for (int slot = 0; slot < 20; ++slot) {
            const bool used = slot < cardSlots && slot * 4 < size.outputs;
            chassis->setInputCard(slot, {used ? 1 : 0, "H", "M", "F"});
            chassis->setOutputCard(slot, {used ? 1 : 0, "H", "M", "F"});
        }
        for (int output = 0; output < size.outputs; ++output)
            chassis->setRoute(output, (output * 7) % size.outputs);
        if (!harness.reload()) {
            std::printf("  reload for %d outputs failed\n", size.outputs);
            continue;
        }
        page->redraw();
        if (page->windowItems().size() < size.outputs) {
            std::printf("  %d windows drawn, %d expected\n", int(page->windowItems().size()), size.outputs);
            continue;
        }
        const double redraw = medianMs(kRounds, [page] { page->redraw(); });
        const int nodes = int(canvas->getAllNodeNames().size());
        const int steps = canvas->getCurrentUndoCmdCore()->undoStack()->count();
        for (int i = 0; i < 100; ++i) {
            page->redraw();
            QCoreApplication::processEvents();
        }
        const int nodesAfter = int(canvas->getAllNodeNames().size());
        const int stepsAfter = canvas->getCurrentUndoCmdCore()->undoStack()->count();
        const double refresh = medianMs(kRounds * 4, [page] { page->refreshMatrixStatus(); });
        const double burst = medianMs(5, [link] {
            for (int i = 0; i < 100; ++i)
                emit link->syncSwitchVideo();
            QCoreApplication::processEvents();
        });
        std::printf("  %7d   %9.2f   %13.1f   %5d   %10d   %8d / %-8d   %10.3f   %14.2f\n", size.outputs, redraw,
                    1000.0 * redraw / size.outputs, nodes, steps, nodesAfter, stepsAfter, refresh, burst);
    }
    return 0;
}
