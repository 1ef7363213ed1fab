// Benchmark of the Peripherals tab (not a test): the dimming slider dragged from 0 to 100, one
// central-control command per value as the panel sends it, against the simulated chassis at
// several reply latencies; and the paint of the alarm indicator at its 128 x 128.
//
//     cmake --build build --target bench_Peripherals && build/bench/bench_Peripherals
#include "Peripherals/ControlProcessorWidget.h"
#include "Peripherals/DeviceButton.h"
#include "FakeChassis.h"
#include "FakeProcessor.h"
#include "ProcLinkManage.h"
#include "Common/ShellResources.h"
#include "ui_ControlProcessorWidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <cstdio>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initShellResources();
    FakeProcessor fake;
    FakeChassis chassis(&fake);
    fake.setRecording(false);
    if (!fake.listen())
        return 1;
    ProcLinkManage *link = ProcLinkManage::getInstance();
    ProcLinkManage::Timings timings;
    timings.heartInterval = 600000;
    link->setTimings(timings);
    if (!link->connectTcpServer(fake.host(), fake.port()) || !link->getDevInfo(true))
        return 1;

    std::printf("Dimming slider dragged 0 -> 100 (100 commands, 2 requests each)\n");
    for (int latency : {0, 1, 5, 20}) {
        ControlProcessorWidget panel;
        fake.setReplyDelay(latency);
        const int before = chassis.externalBytes().size();
        QElapsedTimer clock;
        clock.start();
        for (int value = 1; value <= 100; ++value)
            panel.ui()->horizontalSlider_1_1->setValue(value);
        const qint64 ms = clock.elapsed();
        const int sent = chassis.externalBytes().size() - before;
        std::printf("  reply latency %2d ms: %5lld ms in all, %6.2f ms per command, %d commands passed through\n",
                    latency, static_cast<long long>(ms), double(ms) / 100, sent);
    }
    fake.setReplyDelay(0);

    DeviceButton button;
    button.resize(128, 128);
    button.setText(QStringLiteral("Smoke detected"));
    QImage target(128, 128, QImage::Format_ARGB32_Premultiplied);
    const int paints = 2000;
    QElapsedTimer clock;
    clock.start();
    for (int k = 0; k < paints; ++k) {
        target.fill(Qt::transparent);
        button.render(&target);
        if (k % 2)
            button.checkAlarm();
    }
    std::printf("Alarm indicator paint at 128 x 128 with a fitted caption: %.1f us per paint\n",
                double(clock.nsecsElapsed()) / paints / 1000);
    link->closeConnection();
    return 0;
}
