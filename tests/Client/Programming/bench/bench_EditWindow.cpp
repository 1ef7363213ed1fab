// Benchmark of the Programming page (not a test), against the simulated chassis answering at
// once, on the raster viewport:
//  1. Wall redraw (the group switch: screens, then the windows from the cache) with 16, 64,
//     320 and 1000 windows on an 8 x 10 wall, in wall and GUI-thread CPU time, with the
//     attribute panels one redraw builds. Beside it the reference of the same run: the same
//     screens and windows made through the canvas's undoable create command and placed,
//     nothing else. Goals: under 30 ms at 16 windows, one panel per redraw, linear after (the
//     CPU time each further window adds does not grow). CPU time does not depend on the
//     machine's load the way wall time does.
//  2. The resource check with 80 screens and 320 windows of mixed weights; goal under 2 ms per
//     call. The counting alone, and the whole check with its refusal toast.
// Medians of several rounds.
//
//   bench_EditWindow [--rounds N] [--windows 16,64,320,1000]
#include "Programming/EditWindow.h"
#include "Programming/EditWindowAttributWidget.h"
#include "FakeChassis.h"
#include "Shell/MainWindow.h"
#include "NDNodeBase.h"
#include "../PanelCounter.h"
#include "PageHarness.h"
#include "ProcLinkManage.h"
#include "UICanvasItemBase.h"
#include "UICanvasItemManager.h"
#include "UICanvasScreenItem.h"
#include "UICanvasView.h"
#include "UICanvasWindowItem.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <set>

namespace {

int g_rounds = 15;
constexpr int kRows = 8;
constexpr int kColumns = 10;

qint64 threadCpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2);
}

struct Timing
{
    double wallMs = 0;
    double cpuMs = 0; // GUI thread
};

// Medians of wall and GUI-thread CPU time.
Timing median(int rounds, const std::function<void()> &work, const std::function<void()> &between = {})
{
    QList<double> wall;
    QList<double> cpu;
    for (int i = 0; i < rounds; ++i) {
        if (between)
            between();
        QElapsedTimer timer;
        timer.start();
        const qint64 start = threadCpuNs();
        work();
        cpu << (threadCpuNs() - start) / 1e6;
        wall << timer.nsecsElapsed() / 1e6;
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    return {wall.at(rounds / 2), cpu.at(rounds / 2)};
}

double medianMs(int rounds, const std::function<void()> &work, const std::function<void()> &between = {})
{
    return median(rounds, work, between).wallMs;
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
    QList<int> counts{16, 64, 320, 1000};
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--rounds"))
            g_rounds = std::max(1, args.at(i + 1).toInt());
        if (args.at(i) == QLatin1String("--windows")) {
            counts.clear();
            for (const QString &n : args.at(i + 1).split(QLatin1Char(',')))
                counts << n.toInt();
        }
    }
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

    std::printf("machine load (1, 5, 15 min): %s\n", qPrintable(loadAverage()));
    std::printf("Wall redraw, %d x %d screens: the group switch (screens, then the windows from the cache), median of "
                "%d rounds\n",
                kRows, kColumns, g_rounds);
    std::printf(
        "  reference: the same screens and windows made through the canvas's undoable create command and placed,\n"
        "  nothing else, in the same run; panels: attribute panels built by one redraw\n");
    std::printf("  windows | redraw ms   cpu ms | panels | reference ms   cpu ms | redraw/reference | cpu us per added "
                "window\n");
    EditWindowAttributWidget *attributes = page->attributWidget();
    QList<QPair<int, double>> cpuByCount;
    double cpuAt16 = -1;
    double wallAt16 = -1;
    int panelsMost = 0;
    for (int n : qAsConst(counts)) {
        harness.chassis()->setWindows(windows(n));
        if (!harness.reload() || int(link->getWindowInfoList().size()) != n) {
            std::printf("  reload of %d windows failed\n", n);
            return 1;
        }
        const Timing redraw = median(g_rounds, [page] { page->switchScreen(0); });
        if (harness.windowItems().size() != n) {
            std::printf("  %d window items drawn, %d expected\n", int(harness.windowItems().size()), n);
            return 1;
        }
        PanelCounter panels;
        attributes->installEventFilter(&panels);
        page->switchScreen(0);
        attributes->removeEventFilter(&panels);
        panelsMost = std::max(panelsMost, panels.built);

        const QList<NET_SDK::SCREEN_MAP_INFO> cells = EditWindow::wallCells(link->getScreenGroupInfo(0));
        const std::set<NET_SDK::WINDOW_INFO> records = link->getWindowInfoList();
        const Timing reference = median(
            g_rounds,
            [view, canvas, &cells, &records] {
                const QSignalBlocker blocker(canvas);
                for (const NET_SDK::SCREEN_MAP_INFO &cell : cells) {
                    UICanvasItemBase *screen = view->createScreenItem().data();
                    screen->setPos(cell.x, cell.y);
                    static_cast<UICanvasScreenItem *>(screen)->setSize(cell.w, cell.h);
                }
                for (const NET_SDK::WINDOW_INFO &record : records) {
                    auto *window = static_cast<UICanvasWindowItem *>(view->createWindowItem().data());
                    window->setZValue(record.zIndex + 1);
                    window->setPos(record.x, record.y);
                    window->setSize(record.w, record.h);
                    window->setWindowInfo(record);
                }
            },
            [canvas] { canvas->cleanAll(); });
        canvas->cleanAll();
        page->switchScreen(0);

        QString perWindow = QStringLiteral("-");
        if (!cpuByCount.isEmpty()) {
            const auto &last = cpuByCount.last();
            perWindow = QString::number(1000.0 * (redraw.cpuMs - last.second) / (n - last.first), 'f', 1);
        }
        cpuByCount.append({n, redraw.cpuMs});
        if (n == 16) {
            cpuAt16 = redraw.cpuMs;
            wallAt16 = redraw.wallMs;
        }
        std::printf("  %7d | %9.1f %8.1f | %6d | %12.1f %8.1f | %16.2f | %s\n", n, redraw.wallMs, redraw.cpuMs,
                    panels.built, reference.wallMs, reference.cpuMs,
                    reference.cpuMs > 0 ? redraw.cpuMs / reference.cpuMs : 0.0, qPrintable(perWindow));
        std::fflush(stdout);
    }
    std::printf("goals:\n");
    if (cpuAt16 >= 0)
        std::printf("  16 windows, redraw under 30 ms: %.1f ms wall, %.1f ms CPU  %s\n", wallAt16, cpuAt16,
                    cpuAt16 < 30 && wallAt16 < 30 ? "met"
                        : cpuAt16 < 30            ? "met in CPU time (wall time: machine load)"
                                                  : "NOT met");
    std::printf("  attribute panel built once per redraw: at most %d  %s\n", panelsMost,
                panelsMost == 1 ? "met" : "NOT met");
    if (cpuByCount.size() >= 3) {
        // Linear: the CPU time each further window adds does not grow with the windows.
        QList<double> increments;
        for (int i = 1; i < cpuByCount.size(); ++i)
            increments << (cpuByCount[i].second - cpuByCount[i - 1].second)
                    / (cpuByCount[i].first - cpuByCount[i - 1].first);
        const double first = std::max(increments.first(), 1e-6);
        std::printf("  linear after 16: the last step adds %.1f us per window, the first %.1f us  %s\n",
                    1000 * increments.last(), 1000 * increments.first(),
                    increments.last() <= 1.5 * first ? "met" : "NOT met");
    }

    // The resource check: 320 cached windows over the 80 screens, the one checked among them.
    harness.chassis()->setWindows(windows(320));
    harness.reload();
    page->switchScreen(0);
    UICanvasWindowItem *checked = harness.windowItem(17);
    QGraphicsScene *scene = view->scene();
    constexpr int kCalls = 200;
    const double counting = medianMs(g_rounds, [scene, link] {
        for (int i = 0; i < kCalls; ++i) {
            volatile bool over = int(link->getWindowInfoListAll(false).size()) >= link->getMaxWindowCount()
                && UICanvasItemBase::isLayerBudgetExceeded(scene);
            (void)over;
        }
    }) / kCalls;
    const double check = medianMs(g_rounds, [page, checked] {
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
