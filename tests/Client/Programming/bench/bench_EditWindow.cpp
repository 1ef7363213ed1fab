// Benchmark of the Programming page (not a test), against the simulated chassis answering at
// once, on the raster viewport:
//  1. Wall redraw (the group switch: screens, then the windows from the cache) with 16, 64 and
//     320 windows on an 8 x 10 wall; goal linear, under 1 s at 320. Beside it the share of the
//     canvas items themselves: constructing the window items with their attribute nodes, and
//     creating them through the canvas's undoable command (node, command, registry, scene).
//  2. The resource check with 80 screens and 320 windows of mixed weights; goal under 2 ms per
//     call. The counting alone, and the whole check with its refusal toast.
// Medians of several rounds.
#include "Programming/EditWindow.h"
#include "FakeChassis.h"
#include "Shell/MainWindow.h"
#include "NDNodeBase.h"
#include "PageHarness.h"
#include "ProcLinkManage.h"
#include "UICanvasItemBase.h"
#include "UICanvasItemManager.h"
#include "UICanvasView.h"
#include "UICanvasWindowItem.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr int kRounds = 15;
constexpr int kRows = 8;
constexpr int kColumns = 10;

double medianMs(int rounds, const std::function<void()> &work, const std::function<void()> &between = {})
{
    QList<double> times;
    for (int i = 0; i < rounds; ++i) {
        if (between)
            between();
        QElapsedTimer timer;
        timer.start();
        work();
        times << timer.nsecsElapsed() / 1e6;
    }
    std::sort(times.begin(), times.end());
    return times.at(rounds / 2);
}

// 80 ports each side: 20 input cards of mixed types, 20 HDMI output cards; the wall uses all
// 80 outputs.
void fillChassis(FakeChassis *chassis)
{
    chassis->setDevice(2, 96);
    const int types[] = {1, 17, 2, 24, 3};
    for (int slot = 0; slot < 20; ++slot) {
        chassis->setInputCard(slot, {types[slot % 5], "H", "M", "F"});
        chassis->setOutputCard(slot, {1, "H", "M", "F"});
    }
    FakeChassis::Group wall;
    wall.index = 0;
    wall.name = QStringLiteral("Wall 1");
    wall.row = kRows;
    wall.col = kColumns;
    for (int k = 0; k < kRows * kColumns; ++k)
        wall.cells.append({k, k, (k % kColumns) * 1920, (k / kColumns) * 1080, 1920, 1080, 100});
    chassis->setGroup(wall);
    chassis->setCurrentGroup(0);
}

// The first input port of a card (present for every type).
int source(int window)
{
    return (window % 20) * 4;
}

int weight(int window)
{
    switch ((window % 20) % 5) {
    case 1:
        return 2;
    case 3:
        return 4;
    default:
        return 1;
    }
}

// n windows over the wall, each on one screen, layered in order.
QList<FakeChassis::Window> windows(int n)
{
    QList<FakeChassis::Window> list;
    int z = 0;
    for (int i = 0; i < n; ++i) {
        const int screen = i % (kRows * kColumns);
        const int layer = i / (kRows * kColumns);
        const int x = (screen % kColumns) * 1920 + 100 + layer * 200;
        const int y = (screen / kColumns) * 1080 + 100 + layer * 100;
        list << FakeChassis::Window{0, i, z, source(i), -1, x, y, 960, 540, 0, 1};
        z += weight(i);
    }
    return list;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PageHarness::Options options;
    options.deviceType = 96;
    PageHarness harness(options);
    fillChassis(harness.chassis());
    if (!harness.login()) {
        std::printf("login failed\n");
        return 1;
    }
    EditWindow *page = harness.editWindow();
    UICanvasView *view = harness.view();
    UICanvasItemManager *canvas = harness.canvas();
    ProcLinkManage *link = ProcLinkManage::getInstance();

    std::printf("Wall redraw, %d x %d screens (median of %d rounds)\n", kRows, kColumns, kRounds);
    std::printf("  windows   redraw ms   per window us   items constructed ms   items by command ms\n");
    for (int n : {16, 64, 320}) {
        harness.chassis()->setWindows(windows(n));
        if (!harness.reload() || int(link->getWindowInfoList().size()) != n) {
            std::printf("  reload of %d windows failed\n", n);
            return 1;
        }
        const double redraw = medianMs(kRounds, [page] { page->switchScreen(0); });
        if (harness.windowItems().size() != n) {
            std::printf("  %d window items drawn, %d expected\n", int(harness.windowItems().size()), n);
            return 1;
        }
        // The items alone: constructed (each with its attribute node), then made through the
        // canvas's undoable create command on the same scene.
        const double constructed = medianMs(kRounds, [n] {
            std::vector<std::unique_ptr<UICanvasWindowItem>> items;
            items.reserve(size_t(n));
            for (int i = 0; i < n; ++i)
                items.emplace_back(new UICanvasWindowItem(nullptr));
        });
        QStringList made;
        const double byCommand = medianMs(
            kRounds,
            [view, canvas, n, &made] {
                // As the redraw does: the canvas's signals are held while items are made.
                const QSignalBlocker blocker(canvas);
                for (int i = 0; i < n; ++i)
                    made << view->createWindowItem()->getCurrentNode()->getNodeName();
            },
            [canvas, &made] {
                canvas->deleteCanvasItems(made);
                made.clear();
                // The create commands keep their items: the history goes with them.
                canvas->cleanAll();
            });
        canvas->deleteCanvasItems(made);
        page->switchScreen(0);
        std::printf("  %7d   %9.1f   %13.1f   %20.1f   %19.1f\n", n, redraw, 1000.0 * redraw / n, constructed, byCommand);
    }

    // The resource check: 320 cached windows over the 80 screens, the one checked among them.
    harness.chassis()->setWindows(windows(320));
    harness.reload();
    page->switchScreen(0);
    UICanvasWindowItem *checked = harness.windowItem(17);
    QGraphicsScene *scene = view->scene();
    constexpr int kCalls = 200;
    const double counting = medianMs(kRounds, [scene, link] {
        for (int i = 0; i < kCalls; ++i) {
            volatile bool over = int(link->getWindowInfoListAll(false).size()) >= link->getMaxWindowCount()
                && UICanvasItemBase::isLayerBudgetExceeded(scene);
            (void)over;
        }
    }) / kCalls;
    const double check = medianMs(kRounds, [page, checked] {
        for (int i = 0; i < kCalls; ++i)
            page->isResourceFree(checked);
    }) / kCalls;
    const QHash<int, int> units = UICanvasItemBase::layerUnitsPerCard(scene);
    int over = 0;
    for (int card : units)
        over += card > UICanvasItemBase::kLayerBudget ? 1 : 0;
    std::printf("Resource check, %d screens, %d windows of weights 1, 2 and 4 (%d of %d cards over budget)\n",
                int(harness.screenItems().size()), int(harness.windowItems().size()), over, int(units.size()));
    std::printf("  counting per call      %.3f ms\n", counting);
    std::printf("  isResourceFree per call %.3f ms (with its toast when refused)\n", check);
    return 0;
}
