// The heap of a login to an 80 x 80 chassis (the largest picture, 5159 x 6302) through the page
// harness against the simulated chassis, with the Device tab shown: the peak while the Client
// logs in, draws the chassis and shows the tab, beside the heap in use once it has settled
// (goal: peak at most 1.3 x steady). Then the same for the view growing and shrinking.
//     bench_DeviceLoginMemory
#include "AllocationPeak.h"
#include "Device/DevicePicture.h"
#include "Device/DeviceWindow.h"
#include "FakeChassis.h"
#include "Shell/MainWindow.h"
#include "PageHarness.h"
#include "ui_DeviceWindow.h"

#include <TinyTabWidget.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsPixmapItem>
#include <QGraphicsView>
#include <QTest>

#include <cstdio>

namespace {

constexpr int kPictureWidth = 5159;

double mib(qint64 bytes)
{
    return bytes / 1048576.0;
}

// Lets events run until the chassis is drawn for the view's width as it is now and the page's
// leftovers (deleted later) are gone.
bool settled(DeviceWindow *page)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 10000) {
        QTest::qWait(20);
        const int right = page->ui()->graphicsView->rect().right();
        const int avail = int(right + right * -0.1);
        const int wanted = int(kPictureWidth * (double(avail) / qMax(avail, kPictureWidth)));
        if (!page->isResizePending() && page->chassisItem() && page->chassisItem()->pixmap().width() == wanted) {
            QTest::qWait(100);
            return true;
        }
    }
    return false;
}

// Peak and steady heap of one step, both counted from the process's start.
void report(const char *step, qint64 peak, qint64 steady, DeviceWindow *page)
{
    const DevicePicture *chassis = DevicePicture::get(QStringLiteral(":/device/resource/device/VaroX.png"));
    std::printf("%-34s chassis %4d px wide (decoded at %4d, %d decodes): peak %6.1f MiB, steady %6.1f MiB, "
                "peak / steady %.2f\n",
                step, page->chassisItem()->pixmap().width(), chassis->decodedWidth(), chassis->decodeCount(), mib(peak),
                mib(steady), double(peak) / double(steady));
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PageHarness::Options options;
    options.deviceType = 96;
    options.styleSheet = true;
    options.windowSize = QSize(1400, 900);
    PageHarness harness(options);

    qint64 peak = 0;
    qint64 steady = 0;
    DeviceWindow *page = nullptr;
    {
        const qint64 start = AllocationPeak::inUse();
        AllocationPeak allocation;
        if (!harness.login()) {
            std::fprintf(stderr, "no login\n");
            return 1;
        }
        page = harness.window()->findChild<DeviceWindow *>();
        if (!page) {
            std::fprintf(stderr, "no Device tab\n");
            return 1;
        }
        harness.window()->mainTabWidget()->setCurrentWidget(page);
        if (!settled(page)) {
            std::fprintf(stderr, "chassis not drawn\n");
            return 1;
        }
        peak = start + allocation.peakAbove();
        steady = AllocationPeak::inUse();
    }
    report("login, Device tab shown", peak, steady, page);
    std::printf("goal: peak <= 1.3 x steady (%.1f MiB): %s\n", mib(steady) * 1.3,
                peak <= steady * 13 / 10 ? "met" : "NOT met");

    // The view grows (a decode at the new width), then shrinks back.
    for (const int width : {1920, 1280}) {
        const qint64 start = AllocationPeak::inUse();
        AllocationPeak allocation;
        harness.window()->resize(width, 900);
        if (!settled(page)) {
            std::fprintf(stderr, "chassis not drawn at %d\n", width);
            return 1;
        }
        peak = start + allocation.peakAbove();
        steady = AllocationPeak::inUse();
        // The main window keeps at least its minimum width.
        const QByteArray step = QByteArray("main window resized to ") + QByteArray::number(harness.window()->width());
        report(step.constData(), peak, steady, page);
    }
    return 0;
}
