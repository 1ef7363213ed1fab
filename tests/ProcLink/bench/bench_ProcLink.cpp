// Throughput of the processor link against the fake processor.
//  1. 1000 small sequential commands through ProcLinkManage::sendData, side by
//     side with a bare QTcpSocket client sending the same lines and waiting for
//     the same replies; prints the ratio (goal: within 1.2x).
//  2. Long replies delivered in 1 KB chunks: the link's own CPU time per KB
//     must stay flat as the reply grows (linear scan of new bytes only).
//  3. Request round trips over loopback TCP and over a socat pty pair, for
//     replies of several sizes; prints the time per request and the ratio.
//     The pty carries bytes at once; bench_ProcLinkSerial measures at the line's rate.

#include "FakeProcessor.h"
#include "ProcLinkManage.h"
#include "PtyPair.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTcpSocket>

#include <cstdio>
#include <ctime>

namespace {

constexpr int kCommands = 1000;

double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

QByteArray command(int i)
{
    return "{Wtest:" + QByteArray::number(i) + "}\r\n";
}

double linkRun(ProcLinkManage *link)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kCommands; ++i) {
        QByteArray reply;
        if (!link->sendData(command(i), true, reply, 6000)) {
            std::fprintf(stderr, "link request %d failed\n", i);
            return -1;
        }
    }
    return timer.nsecsElapsed() / 1e6;
}

double bareRun(quint16 port)
{
    QTcpSocket socket;
    socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!socket.waitForConnected(3000))
        return -1;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kCommands; ++i) {
        const QByteArray line = command(i);
        socket.write(line);
        socket.waitForBytesWritten(6000);
        QByteArray buffer;
        const QByteArray expected = FakeProcessor::echo(line.left(line.size() - 2));
        while (buffer.size() < expected.size()) {
            if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(6000))
                return -1;
            buffer.append(socket.readAll());
        }
    }
    return timer.nsecsElapsed() / 1e6;
}

// A reply of about size bytes: one data line in front of the echo.
FakeHandler sizedReply(int size)
{
    return [size](const FakeRequest &r) {
        QByteArray bytes;
        if (size > 0)
            bytes = FakeProcessor::line(QJsonObject{{"blob", QString(size, QLatin1Char('x'))}});
        return FakeResponse::send(bytes + FakeProcessor::echo(r.line));
    };
}

// Milliseconds per request of rounds requests answered by a reply of about size bytes.
double roundTrips(ProcLinkManage *link, FakeProcessor &fake, int size, int rounds)
{
    fake.setHandler("Qsized", sizedReply(size));
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rounds; ++i) {
        QByteArray reply;
        if (!link->sendData("{Qsized}\r\n", true, reply, 6000)) {
            std::fprintf(stderr, "request of %d bytes failed\n", size);
            return -1;
        }
    }
    return timer.nsecsElapsed() / 1e6 / rounds;
}

void serialRoundTrips(ProcLinkManage *link, FakeProcessor &tcpFake)
{
    TestSupport::PtyPair pty;
    FakeProcessor serialFake;
    serialFake.setRecording(false);
    if (!pty.waitReady() || !serialFake.attachSerial(pty.peerEnd())) {
        std::fprintf(stderr, "no socat pty pair\n");
        return;
    }
    const QList<int> sizes{0, 2048, 16384, 65536};
    const int rounds = 40;
    QList<double> tcp;
    QList<double> serial;
    for (int size : sizes) {
        if (!link->connectTcpServer(tcpFake.host(), tcpFake.port()))
            return;
        link->setAutoHeart(false);
        roundTrips(link, tcpFake, size, 2);
        tcp << roundTrips(link, tcpFake, size, rounds);
        link->closeConnection();
        if (!link->openSerialPort(pty.linkEnd()))
            return;
        link->setAutoHeart(false);
        roundTrips(link, serialFake, size, 2);
        serial << roundTrips(link, serialFake, size, rounds);
        link->closeConnection();
    }
    std::printf("request round trips, %d per size (ms per request)\n", rounds);
    std::printf("  %-10s %10s %10s %10s\n", "reply B", "tcp", "pty", "pty/tcp");
    for (int i = 0; i < sizes.size(); ++i)
        std::printf("  %-10d %10.3f %10.3f %9.2fx\n", sizes.at(i), tcp.at(i), serial.at(i), serial.at(i) / tcp.at(i));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The link logs every command at debug level; the comparison is about the protocol path.
    QLoggingCategory::setFilterRules(QStringLiteral("tessellon.proclink.debug=false\ntessellon.proclink.warning=false"));

    FakeProcessor fake;
    if (!fake.listen())
        return 1;
    ProcLinkManage *link = ProcLinkManage::getInstance();
    if (!link->connectTcpServer(fake.host(), fake.port()))
        return 1;
    link->setAutoHeart(false);

    // Warm up both paths once.
    linkRun(link);
    bareRun(fake.port());

    double linkBest = 1e300;
    double bareBest = 1e300;
    for (int round = 0; round < 3; ++round) {
        linkBest = std::min(linkBest, linkRun(link));
        bareBest = std::min(bareBest, bareRun(fake.port()));
    }
    std::printf("small commands: %d sequential, best of 3\n", kCommands);
    std::printf("  ProcLinkManage::sendData  %8.1f ms  (%.1f us/command)\n", linkBest, linkBest * 1000 / kCommands);
    std::printf("  bare QTcpSocket           %8.1f ms  (%.1f us/command)\n", bareBest, bareBest * 1000 / kCommands);
    std::printf("  ratio link/bare           %8.2fx  (goal <= 1.20x)\n\n", linkBest / bareBest);

    std::printf("long replies in 1 KB chunks (link thread CPU time)\n");
    std::printf("  %-12s %8s %10s %12s\n", "form", "KB", "cpu ms", "cpu us/KB");
    for (const char *form : {"file", "line"}) {
        for (int kb : {32, 64, 128, 256}) {
            const int size = kb * 1024;
            const bool file = QByteArray(form) == "file";
            fake.setHandler("Qbig", [size, file](const FakeRequest &r) {
                QByteArray bytes;
                if (file) {
                    QJsonObject o{{"success", 1}, {"message", ""}, {"data", QString::fromUtf8(r.line + "\r\n")},
                                  {"filelen", size}};
                    bytes = FakeProcessor::line(o) + QByteArray(size, 'f');
                } else {
                    QJsonObject o{{"success", 1}, {"message", ""}, {"data", QString::fromUtf8(r.line + "\r\n")},
                                  {"blob", QString(size, QLatin1Char('x'))}};
                    bytes = FakeProcessor::line(o);
                }
                return FakeResponse::send(bytes).split(1024, 1);
            });
            QByteArray reply;
            const double before = threadCpuMs();
            const bool ok = link->sendData("{Qbig}\r\n", true, reply, 6000);
            const double cpu = threadCpuMs() - before;
            std::printf("  %-12s %8d %10.2f %12.2f%s\n", form, kb, cpu, cpu * 1000 / kb, ok ? "" : "  (failed)");
        }
    }
    link->closeConnection();
    std::printf("\n");
    serialRoundTrips(link, fake);
    return 0;
}
