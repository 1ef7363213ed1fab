// The serial link at 115200 baud against the simulated chassis (run by hand, not by ctest). The
// link and the chassis talk over a paced serial line (two socat pty pairs joined at the line's
// rate), so that every request costs at least its line time: the bytes of the command and of
// its answer, ten bits a byte.
//  1. Requests answered by replies of several sizes: the link's time per request beside the
//     line time and beside a bare QSerialPort client that writes the same command and reads up
//     to the end of the same reply; goal: the link within 1.1x the line time.
//  2. A 64 KiB firmware upgrade through RawTransfer (the command, 64 packets of 1024 bytes and
//     the check packet, each answered), beside its line time; goal: within 1.1x.
// Each figure is the median of its rounds.

#include "BenchFigures.h"
#include "FakeChassis.h"
#include "FakeProcessor.h"
#include "FirmwareFile.h"
#include "PacedSerialLine.h"
#include "ProcLinkManage.h"
#include "RawTransfer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSerialPort>
#include <QVector>

#include <algorithm>
#include <cstdio>

namespace {

using BenchFigures::median;

constexpr int kRequestRounds = 20;
constexpr int kUpgradeRounds = 3;
constexpr int kPacket = 1024;

// A reply of about size bytes: one data line in front of the echo.
QByteArray sizedReply(int size)
{
    QByteArray bytes;
    if (size > 0)
        bytes = FakeProcessor::line(QJsonObject{{"blob", QString(size, QLatin1Char('x'))}});
    return bytes + FakeProcessor::echo("{Qsized}");
}

double linkRequest(ProcLinkManage *link)
{
    QElapsedTimer timer;
    timer.start();
    QByteArray reply;
    if (!link->sendData("{Qsized}\r\n", true, reply, 6000))
        return -1;
    return timer.nsecsElapsed() / 1e6;
}

// Writes the command and reads until as many bytes as the reply holds came.
double bareRequest(QSerialPort &port, int replySize)
{
    QElapsedTimer timer;
    timer.start();
    port.write("{Qsized}\r\n");
    if (!port.waitForBytesWritten(6000))
        return -1;
    qint64 got = 0;
    while (got < replySize) {
        if (port.bytesAvailable() == 0 && !port.waitForReadyRead(6000))
            return -1;
        got += port.readAll().size();
    }
    return timer.nsecsElapsed() / 1e6;
}

bool requests(ProcLinkManage *link, FakeProcessor &fake, TestSupport::PacedSerialLine &line)
{
    std::printf("requests over the paced line at %d baud, %d rounds (ms per request, median)\n", line.baud(),
                kRequestRounds);
    std::printf("  %-9s %9s %9s %9s %11s %11s %11s\n", "reply B", "line", "bare", "link", "bare/line", "link/line",
                "link/bare");
    for (const int size : {0, 256, 2048}) {
        const QByteArray reply = sizedReply(size);
        fake.setHandler("Qsized", [reply](const FakeRequest &) { return FakeResponse::send(reply); });
        const double lineMs = line.lineMs(qstrlen("{Qsized}\r\n") + reply.size());
        QVector<double> bare;
        QVector<double> linked;
        for (int round = -1; round < kRequestRounds; ++round) { // round -1 warms up
            QSerialPort port(line.linkEnd());
            if (!port.open(QIODevice::ReadWrite))
                return false;
            const double b = bareRequest(port, reply.size());
            port.close();
            if (!link->openSerialPort(line.linkEnd()))
                return false;
            link->setAutoHeart(false);
            const double l = linkRequest(link);
            link->closeConnection();
            if (b < 0 || l < 0) {
                std::fprintf(stderr, "request of %d bytes failed\n", size);
                return false;
            }
            if (round >= 0) {
                bare << b;
                linked << l;
            }
        }
        std::printf("  %-9d %9.2f %9.2f %9.2f %10.2fx %10.2fx %10.3fx\n", int(reply.size()), lineMs, median(bare),
                    median(linked), median(bare) / lineMs, median(linked) / lineMs, median(linked) / median(bare));
    }
    std::printf("  (goal: link/line <= 1.10x; bare/line is what the paced pty line itself adds)\n\n");
    return true;
}

bool upgrade(ProcLinkManage *link, TestSupport::PacedSerialLine &line)
{
    const QByteArray file = TestSupport::firmware(TestSupport::payloadOf(64 * 1024), "bench");
    const QByteArray payload = file.left(file.size() - 76);
    const QByteArray trailer = file.right(76);
    const QByteArray command = "{Upgrade:2,1,0,0," + QByteArray::number(payload.size()) + "}\r\n";
    QVector<double> times;
    QVector<double> lineTimes;
    for (int round = -1; round < kUpgradeRounds; ++round) {
        if (!link->openSerialPort(line.linkEnd()))
            return false;
        link->setAutoHeart(false);
        const qint64 before = line.bytesOut() + line.bytesIn();
        QElapsedTimer timer;
        timer.start();
        RawTransfer transfer(payload.size() + trailer.size());
        bool ok = transfer.begin(command) == RawTransfer::Done;
        for (int at = 0; ok && at < payload.size(); at += kPacket)
            ok = transfer.send(payload.mid(at, kPacket));
        ok = ok && transfer.send(trailer);
        const double ms = timer.nsecsElapsed() / 1e6;
        const qint64 carried = line.bytesOut() + line.bytesIn() - before;
        link->closeConnection();
        if (!ok) {
            std::fprintf(stderr, "upgrade failed\n");
            return false;
        }
        if (round >= 0) {
            times << ms;
            lineTimes << line.lineMs(carried);
        }
    }
    std::printf("64 KiB firmware upgrade over the paced line, %d rounds (median)\n", kUpgradeRounds);
    std::printf("  line time %9.1f ms\n", median(lineTimes));
    std::printf("  link      %9.1f ms   %.3fx the line time (goal <= 1.10x)\n", median(times),
                median(times) / median(lineTimes));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("tessellon.proclink.debug=false\ntessellon.proclink.warning=false"));

    TestSupport::PacedSerialLine line;
    FakeProcessor fake;
    fake.setRecording(false);
    FakeChassis chassis(&fake);
    if (!line.waitReady() || !fake.attachSerial(line.peerEnd())) {
        std::fprintf(stderr, "no paced serial line\n");
        return 1;
    }
    ProcLinkManage *link = ProcLinkManage::getInstance();
    if (!requests(link, fake, line) || !upgrade(link, line))
        return 1;
    return 0;
}
