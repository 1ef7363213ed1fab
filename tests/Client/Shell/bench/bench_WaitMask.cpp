// What the wait mask costs the GUI thread while it is up: the picture of the covered main
// window that it takes every MaskDialog::kBackdropIntervalMs, over the Programming page (a
// 2 x 2 wall with windows, raster canvas) and over the firmware page, at 1920 x 1080, logged
// in to the simulated chassis. Prints the median and the slowest of 40 pictures per page and
// the share of the GUI thread that gives.
#include "Common/CWaitMask.h"
#include "Shell/ClientStartup.h"
#include "FakeChassis.h"
#include "Shell/MainWindow.h"
#include "PageHarness.h"
#include "Settings/UpgradeWidget.h"

#include <TinyTabWidget.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {

void measure(const char *page, MainWindow *window)
{
    CWaitMask mask;
    QTest::qWaitForWindowExposed(mask.mask());
    QList<double> times;
    for (int i = 0; i < 40; ++i) {
        QElapsedTimer timer;
        timer.start();
        mask.mask()->setBackdrop(window); // takes the picture at once while the mask is up
        times << timer.nsecsElapsed() / 1e6;
        QCoreApplication::processEvents();
    }
    std::sort(times.begin(), times.end());
    const double median = times.at(times.size() / 2);
    std::printf("%-12s picture of %dx%d: median %.2f ms, slowest %.2f ms, %.1f %% of the GUI thread\n", page,
                window->width(), window->height(), median, times.last(),
                100.0 * median / MaskDialog::kBackdropIntervalMs);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PageHarness::Options options;
    options.styleSheet = true;
    options.windowSize = QSize(1920, 1080);
    PageHarness harness(options);
    harness.chassis()->fillSplicing(2, 0, 0, 6);
    if (!harness.login()) {
        std::fprintf(stderr, "no login\n");
        return 1;
    }
    MainWindow *window = harness.window();
    measure("Programming", window);
    window->mainTabWidget()->setCurrentWidget(window->settingTabWidget());
    if (auto *upgrade = window->settingTabWidget()->findChild<UpgradeWidget *>())
        window->settingTabWidget()->setCurrentWidget(upgrade);
    QCoreApplication::processEvents();
    measure("Firmware", window);
    return 0;
}
