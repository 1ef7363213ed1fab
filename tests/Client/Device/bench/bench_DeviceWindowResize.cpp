// Resizing the chassis view of an 80 x 80 chassis (the largest picture, 5159 x 6302): the time
// from a resize of the main window to the redrawn chassis, cards, ports and LEDs, for widths the
// view takes on a desktop; against it, what decoding and scaling the picture each time costs.
//     bench_DeviceWindowResize [rounds]
#include "DeviceFixture.h"
#include "Device/DevicePicture.h"

#include <QElapsedTimer>
#include <QGraphicsPixmapItem>

#include <algorithm>
#include <cstdio>

namespace {

// Lets events run until the chassis is drawn for the view's width as it is now.
bool drawnForView(DeviceWindow *page)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 2000) {
        QCoreApplication::processEvents();
        const int right = page->ui()->graphicsView->rect().right();
        const int avail = int(right + right * -0.1);
        if (page->chassisItem() && page->chassisItem()->pixmap().width() == int(5159 * (double(avail) / qMax(avail, 5159))))
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? QByteArray(argv[1]).toInt() : 20;
    DeviceTest::Fixture::initTestCase();
    DeviceTest::Fixture fixture;
    if (!fixture.open(96, {})) {
        std::fprintf(stderr, "no login\n");
        return 1;
    }
    DeviceWindow *page = fixture.showDevice();
    if (!page) {
        std::fprintf(stderr, "no Device tab\n");
        return 1;
    }
    // Every resize of the loop is the first of its burst, so each one scales at once.
    page->setResizeDelay(1);
    const QList<int> widths = {1280, 1440, 1600, 1920, 2200, 1366};
    QElapsedTimer timer;
    DevicePicture::releaseAll();
    timer.start();
    fixture.window->resize(widths.first() + 10, 900);
    if (!drawnForView(page))
        return 1;
    std::printf("first scale (decodes the picture once): %lld ms\n", timer.elapsed());

    QList<double> times;
    for (int r = 0; r < rounds; ++r) {
        for (int w : widths) {
            QTest::qWait(5);
            timer.restart();
            fixture.window->resize(w, 900);
            if (!drawnForView(page))
                return 1;
            times << timer.nsecsElapsed() / 1e6;
        }
    }
    std::sort(times.begin(), times.end());
    double sum = 0;
    for (double t : times)
        sum += t;
    std::printf("resize, %d resizes: mean %.1f ms, median %.1f ms, 95th %.1f ms, max %.1f ms (limit 50 ms)\n",
                int(times.size()), sum / times.size(), times.at(times.size() / 2), times.at(times.size() * 95 / 100),
                times.last());

    // Against it: the picture decoded and scaled on every resize.
    QList<double> reload;
    for (int r = 0; r < 3; ++r) {
        timer.restart();
        const QImage image(QStringLiteral(":/device/resource/device/VaroX.png"));
        const QPixmap scaled = QPixmap::fromImage(image.scaledToWidth(int(5159 * page->scale()), Qt::SmoothTransformation));
        reload << timer.nsecsElapsed() / 1e6;
    }
    std::sort(reload.begin(), reload.end());
    std::printf("decoding and scaling the picture instead: median %.1f ms\n", reload.at(reload.size() / 2));
    fixture.stop();
    return 0;
}
