// Bursts of peer input through the link's receive path, against the fake processor on
// loopback (run by hand, not by ctest). Each burst runs at several sizes so that the growth
// shows; goal: linear in the bytes received, each under 1 s at its largest size.
//  1. During one request: "{}" lines with a report marker behind every 100 of them, then the
//     reply (largest: 100,000 lines and 1,000 markers, 437 KB).
//  2. Short echoes of other commands, during one request and outside any request (largest:
//     160,000 echoes, 9 MB).
//  3. "Wopen" reports of the current group, during one request and outside any request,
//     until the cache holds every window (largest: 20,000 windows).
//  4. The bursts of 1 and 2 at the link's bound, 16 MiB (goal: under 1 s each).
// Times are wall-clock from the first byte sent to the last one handled, best of three.

#include "FakeChassis.h"
#include "FakeProcessor.h"
#include "ProcLinkManage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int kRounds = 3;
constexpr int kWaitMs = 120000;

QByteArray markerBurst(int lines)
{
    QByteArray bytes;
    for (int i = 0; i < lines; ++i) {
        bytes += "{}\r\n";
        if (i % 100 == 99)
            bytes += FakeProcessor::marker();
    }
    return bytes;
}

QByteArray echoBurst(int echoes)
{
    const QByteArray one = FakeProcessor::echo("{Sbright:1,128}"); // the bench's chassis has no group 0
    QByteArray bytes;
    bytes.reserve(one.size() * echoes);
    for (int i = 0; i < echoes; ++i)
        bytes += one;
    return bytes;
}

// Windows 0..n-1 of group 0 on input 0.
QByteArray openBurst(int windows)
{
    QByteArray bytes;
    for (int i = 0; i < windows; ++i)
        bytes += FakeProcessor::echo("{Wopen:1,1," + QByteArray::number(4 * i + 1) + ",1,0,0,0,100,100}");
    return bytes;
}

// Answers "{Qburst}" with the burst in front of its reply.
void armRequest(FakeProcessor &fake, const QByteArray &burst)
{
    const QByteArray bytes = burst + FakeProcessor::echo("{Qburst}");
    fake.setHandler("Qburst", [bytes](const FakeRequest &) { return FakeResponse::send(bytes); });
}

double insideRequest(ProcLinkManage *link, FakeProcessor &fake, const QByteArray &burst)
{
    armRequest(fake, burst);
    QByteArray reply;
    QElapsedTimer timer;
    timer.start();
    if (!link->sendData("{Qburst}\r\n", true, reply, kWaitMs))
        return -1;
    return timer.nsecsElapsed() / 1e6;
}

// Pushes the burst and runs the event loop until done() holds.
double outsideRequest(FakeProcessor &fake, const QByteArray &burst, const std::function<bool()> &done)
{
    QElapsedTimer timer;
    timer.start();
    fake.push(burst);
    while (!done()) {
        if (timer.elapsed() > kWaitMs)
            return -1;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    return timer.nsecsElapsed() / 1e6;
}

double bestOf(const std::function<double()> &run)
{
    double best = 1e300;
    for (int round = 0; round < kRounds; ++round) {
        const double ms = run();
        if (ms < 0)
            return -1;
        best = std::min(best, ms);
    }
    return best;
}

void row(const char *burst, const char *path, int count, int bytes, double ms)
{
    if (ms < 0)
        std::printf("  %-14s %-8s %8d %9.1f KB      failed\n", burst, path, count, bytes / 1024.0);
    else
        std::printf("  %-14s %-8s %8d %9.1f KB %9.1f ms %8.2f us/item\n", burst, path, count, bytes / 1024.0, ms,
                    ms * 1000 / count);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("tessellon.proclink.debug=false\ntessellon.proclink.warning=false"));

    FakeProcessor fake;
    if (!fake.listen())
        return 1;
    FakeChassis chassis(&fake);
    chassis.setDevice(2, 48);
    chassis.setInputCard(0, {1, "ih", "im", "if"});
    ProcLinkManage *link = ProcLinkManage::getInstance();
    if (!link->connectTcpServer(fake.host(), fake.port()))
        return 1;
    link->setAutoHeart(false);
    if (!link->getDevInfo(true) || link->getInputCardPortList(true).empty())
        return 1;

    std::printf("%-16s %-8s %8s %12s %12s %16s\n", "  burst", "path", "items", "bytes", "time", "per item");
    for (const int lines : {12500, 25000, 50000, 100000}) {
        const QByteArray burst = markerBurst(lines);
        row("{} + markers", "request", lines, burst.size(), bestOf([&] { return insideRequest(link, fake, burst); }));
    }
    for (const int echoes : {10000, 20000, 40000, 80000, 160000}) {
        const QByteArray burst = echoBurst(echoes);
        row("echoes", "request", echoes, burst.size(), bestOf([&] { return insideRequest(link, fake, burst); }));
    }
    for (const int echoes : {10000, 20000, 40000, 80000, 160000}) {
        // The last echo switches the group; switching back ends each round where it began.
        const QByteArray burst = echoBurst(echoes) + FakeProcessor::echo("{Sx:2}");
        row("echoes", "pushed", echoes, burst.size(), bestOf([&] {
                const double ms = outsideRequest(fake, burst, [link] { return link->currentGroupIndex() == 1; });
                link->parsingData(QString::fromUtf8(FakeProcessor::echo("{Sx:1}")));
                return ms;
            }));
    }
    for (const int windows : {5000, 10000, 20000}) {
        const QByteArray burst = openBurst(windows);
        auto clear = [link] { link->parsingData(QString::fromUtf8(FakeProcessor::echo("{Wclear:1}"))); };
        row("Wopen", "request", windows, burst.size(), bestOf([&] {
                clear();
                const double ms = insideRequest(link, fake, burst);
                return link->getWindowInfoList(0).size() == size_t(windows) ? ms : -1;
            }));
        row("Wopen", "pushed", windows, burst.size(), bestOf([&] {
                clear();
                int opened = 0;
                const auto counter = QObject::connect(link, &ProcLinkManage::syncOpenWindow, [&opened] { ++opened; });
                const double ms = outsideRequest(fake, burst, [&opened, windows] { return opened == windows; });
                QObject::disconnect(counter);
                return link->getWindowInfoList(0).size() == size_t(windows) ? ms : -1;
            }));
    }
    // At the link's bound: as many bytes as a reply may hold.
    {
        const int lines = int(ProcLinkManage::kMaxPayload * 100 / (100 * 4 + FakeProcessor::marker().size())) - 100;
        const QByteArray burst = markerBurst(lines);
        row("{} + markers", "16 MiB", lines, burst.size(), bestOf([&] { return insideRequest(link, fake, burst); }));
        const int echoes = int((ProcLinkManage::kMaxPayload - 1024) / echoBurst(1).size());
        const QByteArray echoesBurst = echoBurst(echoes);
        row("echoes", "16 MiB", echoes, echoesBurst.size(),
            bestOf([&] { return insideRequest(link, fake, echoesBurst); }));
        const QByteArray pushed = echoesBurst + FakeProcessor::echo("{Sx:2}");
        row("echoes pushed", "16 MiB", echoes, pushed.size(), bestOf([&] {
                const double ms = outsideRequest(fake, pushed, [link] { return link->currentGroupIndex() == 1; });
                link->parsingData(QString::fromUtf8(FakeProcessor::echo("{Sx:1}")));
                return ms;
            }));
    }
    link->closeConnection();
    return 0;
}
