// The cached model's speed (run by hand, not by ctest):
//  1. Reports on the path they take: window move echoes that the fake sends on the socket, read
//     by the link's receive handler (pushed) or in front of the reply of a request, through the
//     reply scanner and the report parser into the cache, until the cache holds the last one;
//     side by side with a bare QJsonDocument::fromJson of the same lines; goal: pushed within
//     1.5x of the bare parse, in front of a reply within 2x.
//  2. The login-time fetch of a large chassis (80 inputs, 80 outputs, 8 groups, 128 scenes
//     of 16 windows, 1000 windows) against the fake at 0 ms: total time and the longest
//     stretch without event processing, and the same command sequence replayed by a bare
//     socket client; goal: within 1.15x of the bare client.
// Each figure is given as the median and the best of many rounds, link and bare runs
// taking turns. Only the link's public interface is used, so that the same source measures
// an older build of the library side by side. "fetch" or "reports" as the argument runs that
// part alone.

#include "BenchFigures.h"
#include "FakeChassis.h"
#include "FakeProcessor.h"
#include "ProcLinkManage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTcpSocket>
#include <QTimer>
#include <QVector>

#include <algorithm>
#include <cstdio>

namespace {

using BenchFigures::best;
using BenchFigures::median;

constexpr int kReports = 20000;
constexpr int kFetchRounds = 61;
constexpr int kParseRounds = 31;
constexpr int kWaitMs = 60000;

// Move echoes of the 125 windows of group 0; the last one of a round moves window 124 to y = round,
// so that the cache shows when the round is through.
QList<QByteArray> reportLines(int round)
{
    QList<QByteArray> lines;
    for (int i = 0; i < kReports; ++i) {
        const int window = i % 125;
        const int y = i == kReports - 1 ? round : -1;
        const QByteArray command = "{Wmove:1," + QByteArray::number(window * 4 + 1) + "," + QByteArray::number(i % 1000)
                                   + "," + QByteArray::number(y) + ",300,200}";
        lines << FakeProcessor::echo(command).chopped(2);
    }
    return lines;
}

QByteArray joined(const QList<QByteArray> &lines)
{
    QByteArray bytes;
    for (const QByteArray &line : lines)
        bytes += line + "\r\n";
    return bytes;
}

bool lastMoveApplied(ProcLinkManage *link, int round)
{
    const std::set<NET_SDK::_WINDOW_INFO> windows = link->getWindowInfoList(0);
    return !windows.empty() && windows.rbegin()->windowIndex == 124 && windows.rbegin()->y == round;
}

// Pushed by the fake, read by the receive handler; a page's slot counts the moves.
double pushedRun(ProcLinkManage *link, FakeProcessor &fake, const QByteArray &bytes, int round)
{
    int moved = 0;
    const auto counter = QObject::connect(link, &ProcLinkManage::syncMoveWindow, [&moved] { ++moved; });
    QElapsedTimer timer;
    timer.start();
    fake.push(bytes);
    while (moved < kReports) {
        if (timer.elapsed() > kWaitMs)
            break;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    QObject::disconnect(counter);
    return moved == kReports && lastMoveApplied(link, round) ? ms : -1;
}

// In front of the reply of "{Qburst}"; a page's slot counts the moves.
double requestRun(ProcLinkManage *link, FakeProcessor &fake, const QByteArray &bytes, int round)
{
    const QByteArray answer = bytes + FakeProcessor::echo("{Qburst}");
    fake.setHandler("Qburst", [answer](const FakeRequest &) { return FakeResponse::send(answer); });
    int moved = 0;
    const auto counter = QObject::connect(link, &ProcLinkManage::syncMoveWindow, [&moved] { ++moved; });
    QByteArray reply;
    QElapsedTimer timer;
    timer.start();
    const bool ok = link->sendData("{Qburst}\r\n", true, reply, kWaitMs);
    const double ms = timer.nsecsElapsed() / 1e6;
    QObject::disconnect(counter);
    return ok && moved == kReports && lastMoveApplied(link, round) ? ms : -1;
}

double bareParseRun(const QList<QByteArray> &lines)
{
    QElapsedTimer timer;
    timer.start();
    int keys = 0;
    for (const QByteArray &line : lines)
        keys += QJsonDocument::fromJson(line).object().size();
    if (keys == 0)
        std::fprintf(stderr, "nothing parsed\n");
    return timer.nsecsElapsed() / 1e6;
}

// Sends each command and reads until its own reply line (and any raw bytes it announces).
double bareReplay(quint16 port, const QList<QByteArray> &commands)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!socket.waitForConnected(3000))
        return -1;
    QElapsedTimer timer;
    timer.start();
    for (const QByteArray &command : commands) {
        const QByteArray line = command + "\r\n";
        socket.write(line);
        socket.waitForBytesWritten(3000);
        QByteArray buffer;
        int from = 0;
        bool done = false;
        qint64 need = -1;
        while (!done) {
            if (!socket.bytesAvailable() && !socket.waitForReadyRead(3000))
                return -1;
            buffer += socket.readAll();
            while (need < 0) {
                const int eol = buffer.indexOf("\r\n", from);
                if (eol < 0)
                    break;
                const QJsonObject object = QJsonDocument::fromJson(buffer.mid(from, eol - from)).object();
                from = eol + 2;
                if (object.value(QLatin1String("data")).toString() == QString::fromUtf8(line)
                    || (object.contains(QLatin1String("success")) && !object.contains(QLatin1String("data")))) {
                    need = from + static_cast<qint64>(object.value(QLatin1String("filelen")).toDouble());
                }
            }
            done = need >= 0 && buffer.size() >= need;
        }
    }
    return timer.nsecsElapsed() / 1e6;
}

bool fetchPart(ProcLinkManage *link, FakeProcessor &fake)
{
    // 2. Login-time fetch, with a 0 ms timer that notes the longest gap between its turns.
    // Link and bare runs alternate so that a slow stretch of the machine hits both alike.
    qint64 stallWorst = 0;
    QList<QByteArray> sequence;
    auto linkRun = [&]() -> double {
        link->closeConnection();
        link->connectTcpServer(fake.host(), fake.port());
        link->getDevInfo(true);
        fake.clearReceived();
        QElapsedTimer gap;
        qint64 longest = 0;
        QTimer tick;
        tick.setInterval(0);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longest = std::max(longest, gap.elapsed());
            gap.restart();
        });
        tick.start();
        gap.start();
        QElapsedTimer timer;
        timer.start();
        if (!link->getInitData())
            return -1;
        const double elapsed = timer.nsecsElapsed() / 1e6;
        longest = std::max(longest, gap.elapsed());
        tick.stop();
        stallWorst = std::max(stallWorst, longest);
        sequence = fake.commands();
        return elapsed;
    };
    if (linkRun() < 0) { // warm-up; it also records the command sequence for the bare client
        std::fprintf(stderr, "fetch failed\n");
        return false;
    }
    if (bareReplay(fake.port(), sequence) < 0) {
        std::fprintf(stderr, "bare replay failed\n");
        return false;
    }
    QVector<double> fetchTimes;
    QVector<double> bareTimes;
    QVector<double> ratios;
    for (int round = 0; round < kFetchRounds; ++round) {
        const double fetch = linkRun();
        const double bare = bareReplay(fake.port(), sequence);
        if (fetch < 0 || bare < 0) {
            std::fprintf(stderr, "fetch failed\n");
            return false;
        }
        fetchTimes.append(fetch);
        bareTimes.append(bare);
        ratios.append(fetch / bare);
    }
    std::printf("login-time fetch: %d commands, %zu windows, %zu scenes, %d interleaved rounds\n", int(sequence.size()),
                link->getWindowInfoListAll(false).size(), link->getSceneInfoListAll(false).size(), kFetchRounds);
    std::printf("                               median        best\n");
    std::printf("  getInitData               %8.2f ms %8.2f ms  (longest stall %lld ms)\n", median(fetchTimes),
                best(fetchTimes), static_cast<long long>(stallWorst));
    std::printf("  bare QTcpSocket replay    %8.2f ms %8.2f ms\n", median(bareTimes), best(bareTimes));
    std::printf("  ratio link/bare           %8.2fx   %8.2fx  (of medians, of bests; goal <= 1.15x)\n",
                median(fetchTimes) / median(bareTimes), best(fetchTimes) / best(bareTimes));
    std::printf("  per-round ratio median    %8.2fx\n\n", median(ratios));

    return true;
}

bool reportsPart(ProcLinkManage *link, FakeProcessor &fake)
{
    // 1. Reports on their path into the fetched cache.
    struct Path {
        const char *name;
        double (*run)(ProcLinkManage *, FakeProcessor &, const QByteArray &, int);
        double goal;
    };
    const Path paths[] = {{"pushed", pushedRun, 1.5}, {"in front of a reply", requestRun, 2.0}};
    int round = 0;
    for (const Path &path : paths) {
        QVector<double> linkTimes;
        QVector<double> bareTimes;
        QVector<double> ratios;
        for (int k = -1; k < kParseRounds; ++k) { // round -1 warms up
            const QList<QByteArray> lines = reportLines(++round);
            const double ms = path.run(link, fake, joined(lines), round);
            const double bare = bareParseRun(lines);
            if (ms < 0) {
                std::fprintf(stderr, "reports %s: the cache did not get the last report\n", path.name);
                return false;
            }
            if (k < 0)
                continue;
            linkTimes.append(ms);
            bareTimes.append(bare);
            ratios.append(ms / bare);
        }
        std::printf("window move reports %s: %d a round, %d interleaved rounds\n", path.name, kReports, kParseRounds);
        std::printf("                               median        best\n");
        std::printf("  socket to cache           %8.2f ms %8.2f ms  (%.0f reports/s at the median)\n",
                    median(linkTimes), best(linkTimes), kReports / median(linkTimes) * 1000);
        std::printf("  QJsonDocument::fromJson   %8.2f ms %8.2f ms  (%.0f lines/s at the median)\n", median(bareTimes),
                    best(bareTimes), kReports / median(bareTimes) * 1000);
        std::printf("  ratio link/bare           %8.2fx   %8.2fx  (of medians, of bests; goal <= %.2fx)\n",
                    median(linkTimes) / median(bareTimes), best(linkTimes) / best(bareTimes), path.goal);
        std::printf("  per-round ratio median    %8.2fx\n\n", median(ratios));
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral(
        "tessellon.proclink.debug=false\ntessellon.proclink.warning=false\ntessellon.proclink.critical=false"));

    FakeProcessor fake;
    if (!fake.listen())
        return 1;
    FakeChassis chassis(&fake);
    chassis.setDevice(2, 96); // 80 x 80
    chassis.fillSplicing(8, 16, 16, 125);
    ProcLinkManage *link = ProcLinkManage::getInstance();
    if (!link->connectTcpServer(fake.host(), fake.port()))
        return 1;
    link->setAutoHeart(false);
    if (!link->getDevInfo(true))
        return 1;

    const QByteArray only = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (only != "reports" && !fetchPart(link, fake))
        return 1;
    if (only != "fetch" && !reportsPart(link, fake))
        return 1;
    return 0;
}
