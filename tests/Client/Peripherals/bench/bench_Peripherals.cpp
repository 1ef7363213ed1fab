// Benchmark of the Peripherals tab (not a test): the dimming slider dragged from 0 to 100, one
// central-control command per value as the panel sends it, against the simulated chassis at
// several reply latencies; the paint of the alarm indicator at its 128 x 128; and central-control
// replies up to the link's bound of 16 MiB, from the external port through the link to the
// panel's parser, with the longest time the GUI thread went without its events (goal: under 1 s
// at the bound).
//
//     cmake --build build --target bench_Peripherals && build/bench/bench_Peripherals
#include "Peripherals/ControlProcessorWidget.h"
#include "Peripherals/DeviceButton.h"
#include "FakeChassis.h"
#include "FakeProcessor.h"
#include "Shell/MainWindow.h"
#include "ProcLinkManage.h"
#include "Common/ShellResources.h"
#include "ui_ControlProcessorWidget.h"

#include <QApplication>
#include <QAtomicInt>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTimer>

#include <cstdio>

namespace {

QAtomicInt g_replies;
QtMessageHandler g_previous = nullptr;

// Counts the panel's replies; nothing else of the log is shown.
void countReplies(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    Q_UNUSED(type)
    Q_UNUSED(context)
    if (message.startsWith(QLatin1String("central control reply:")))
        g_replies.fetchAndAddOrdered(1);
}

} // namespace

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

    std::printf("Central-control replies through the link (handled / longest GUI block)\n");
    g_previous = qInstallMessageHandler(countReplies);
    MainWindow::getInstance(); // the toasts of unknown replies
    ControlProcessorWidget panel;
    panel.resize(1303, 676);
    panel.show();
    struct Reply {
        const char *what;
        QByteArray prefix;
        QByteArray unit;
    };
    const Reply replies[] = {{"alarm text", "alarm,3,", "smoke detected in hall "}, {"unknown text", "", "line\r\n"}};
    for (const Reply &reply : replies) {
        for (const qint64 size : {qint64(1) << 20, qint64(4) << 20, ProcLinkManage::kMaxPayload - 4096}) {
            QByteArray bytes = reply.prefix;
            bytes.reserve(int(size));
            while (bytes.size() + reply.unit.size() <= size)
                bytes += reply.unit;
            const int before = g_replies.loadAcquire();
            QElapsedTimer block;
            qint64 longest = 0;
            QTimer tick;
            tick.setInterval(10);
            QObject::connect(&tick, &QTimer::timeout, [&] { longest = qMax(longest, block.restart()); });
            QElapsedTimer clock;
            clock.start();
            block.start();
            tick.start();
            chassis.receiveOnExternalPort(bytes);
            while (g_replies.loadAcquire() == before && clock.elapsed() < 120000)
                QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
            const qint64 handled = clock.elapsed();
            QCoreApplication::processEvents(); // the toast
            longest = qMax(longest, block.elapsed());
            tick.stop();
            std::printf("  %-13s %8.1f KB: %7lld ms, longest block %7lld ms\n", reply.what, bytes.size() / 1024.0,
                        static_cast<long long>(handled), static_cast<long long>(longest));
            std::fflush(stdout);
        }
    }
    qInstallMessageHandler(g_previous);
    link->closeConnection();
    return 0;
}
