// Firmware upgrade of 1 MiB and 4 MiB images through the firmware page's upgrade procedure
// against the simulated chassis: over loopback TCP, over a socat pty pair (no line rate), and
// over two pty pairs joined by a relay that lets bytes through at 115200 baud (10 bits a byte)
// in both directions. Prints packets per second, the total time, and the
// bare line time of the same bytes at 115200 baud next to it. FPGA images, so the MCU's fixed
// settle wait (10 s) is not in the figures. Last, the time and heap a file of 1 GB (sparse, so it
// takes no disk) costs when it is chosen as firmware.
//
//   bench_FirmwareUpgrade [tcp|pty|line ...] [--sizes 1,4]   (default: all three, 1 and 4 MiB)

#include "AllocationPeak.h"
#include "FakeChassis.h"
#include "FakeProcessor.h"
#include "FirmwareFile.h"
#include "Settings/FirmwareImage.h"
#include "ProcLinkManage.h"
#include "Settings/UpgradeWidget.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr double kBaud = 115200.0;
constexpr double kBytesPerSecond = kBaud / 10.0;

// A socat pty pair whose two ends are symbolic links in a folder.
class PtyPair
{
public:
    explicit PtyPair(const QString &folder, const QString &name)
        : m_a(folder + QLatin1Char('/') + name + QStringLiteral("a"))
        , m_b(folder + QLatin1Char('/') + name + QStringLiteral("b"))
    {
        m_socat.start(QStringLiteral("socat"), {QStringLiteral("pty,raw,echo=0,link=%1").arg(m_a),
                                                QStringLiteral("pty,raw,echo=0,link=%1").arg(m_b)});
    }
    ~PtyPair()
    {
        m_socat.terminate();
        m_socat.waitForFinished(3000);
    }
    bool ready()
    {
        if (!m_socat.waitForStarted(3000))
            return false;
        for (int i = 0; i < 500 && !(QFile::exists(m_a) && QFile::exists(m_b)); ++i)
            QThread::msleep(10);
        return QFile::exists(m_a) && QFile::exists(m_b);
    }
    QString a() const { return m_a; }
    QString b() const { return m_b; }

private:
    QString m_a;
    QString m_b;
    QProcess m_socat;
};

int openRaw(const QString &path)
{
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return -1;
    termios tio {};
    tcgetattr(fd, &tio);
    cfmakeraw(&tio);
    tcsetattr(fd, TCSANOW, &tio);
    return fd;
}

// Joins two pty ends and lets bytes through each way at the line rate.
class LineRelay
{
public:
    LineRelay(const QString &left, const QString &right)
        : m_left(openRaw(left))
        , m_right(openRaw(right))
    {
        if (m_left >= 0 && m_right >= 0)
            m_thread = std::thread([this] { run(); });
    }
    ~LineRelay()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_left >= 0)
            ::close(m_left);
        if (m_right >= 0)
            ::close(m_right);
    }
    bool ok() const { return m_left >= 0 && m_right >= 0; }

private:
    struct Direction {
        int from;
        int to;
        QByteArray queue;
        double credit = 0;
    };

    void run()
    {
        Direction ways[2] = {{m_left, m_right, {}, 0}, {m_right, m_left, {}, 0}};
        auto last = std::chrono::steady_clock::now();
        char buffer[4096];
        while (!m_stop) {
            pollfd fds[2] = {{m_left, POLLIN, 0}, {m_right, POLLIN, 0}};
            ::poll(fds, 2, 1);
            const auto now = std::chrono::steady_clock::now();
            const double seconds = std::chrono::duration<double>(now - last).count();
            last = now;
            for (Direction &way : ways) {
                const ssize_t n = ::read(way.from, buffer, sizeof buffer);
                if (n > 0)
                    way.queue.append(buffer, int(n));
                // An idle line sends nothing; a busy one sends at the line rate, however late
                // this loop comes round (the driver keeps the UART fed from its buffer).
                if (way.queue.isEmpty()) {
                    way.credit = 0;
                    continue;
                }
                way.credit += seconds * kBytesPerSecond;
                const int allowed = std::min<int>(int(way.credit), way.queue.size());
                if (allowed <= 0)
                    continue;
                const ssize_t written = ::write(way.to, way.queue.constData(), size_t(allowed));
                if (written > 0) {
                    way.queue.remove(0, int(written));
                    way.credit -= double(written);
                }
            }
        }
    }

    int m_left;
    int m_right;
    std::atomic<bool> m_stop {false};
    std::thread m_thread;
};

struct Result {
    bool ok = false;
    double seconds = 0;
    int packets = 0;
    qint64 bytes = 0; // command, data packets and check packet
};

Result upgradeOnce(const QString &kind, double mib, const QString &folder)
{
    Result result;
    FakeProcessor fake;
    fake.setRecording(false);
    FakeChassis chassis(&fake);
    chassis.setDevice(2, 48);
    std::unique_ptr<PtyPair> client;
    std::unique_ptr<PtyPair> device;
    std::unique_ptr<LineRelay> relay;
    ProcLinkManage *link = ProcLinkManage::getInstance();
    bool open = false;
    if (kind == QLatin1String("tcp")) {
        open = fake.listen() && link->connectTcpServer(fake.host(), fake.port());
    } else {
        client = std::make_unique<PtyPair>(folder, QStringLiteral("client"));
        if (!client->ready())
            return result;
        QString fakeEnd = client->b();
        if (kind == QLatin1String("line")) {
            device = std::make_unique<PtyPair>(folder, QStringLiteral("device"));
            if (!device->ready())
                return result;
            relay = std::make_unique<LineRelay>(client->b(), device->a());
            if (!relay->ok())
                return result;
            fakeEnd = device->b();
        }
        open = fake.attachSerial(fakeEnd) && link->openSerialPort(client->a());
    }
    if (!open || !link->getDevInfo(true)) {
        std::fprintf(stderr, "%s: no link to the fake\n", qPrintable(kind));
        link->closeConnection();
        return result;
    }
    const QByteArray file = TestSupport::firmware(TestSupport::payloadOf(int(mib * 1024 * 1024)), "KQ(CTRL)");
    const QString path = folder + QStringLiteral("/image.bit");
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size())
        return result;
    out.close();
    const FirmwareImage image(file);
    result.packets = image.packetCount() + 1;
    result.bytes = qint64(image.packetCount()) * FirmwareImage::kPacketSize + FirmwareImage::kTrailerSize
        + QByteArray("{Upgrade:2,1,0,0,").size() + QByteArray::number(int(mib * 1024 * 1024)).size() + 3;

    UpgradeWidget page;
    QElapsedTimer clock;
    clock.start();
    result.ok = page.upgrade(QStringLiteral("fpga"), QStringLiteral("ctrl"), 0, -1, path);
    result.seconds = clock.nsecsElapsed() / 1e9;
    result.ok = result.ok && chassis.upgrades().value(0).complete;
    link->closeConnection();
    QCoreApplication::processEvents();
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QStringList kinds;
    QList<double> sizes {1, 4};
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--sizes") && i + 1 < args.size()) {
            sizes.clear();
            for (const QString &s : args.at(++i).split(QLatin1Char(',')))
                sizes << s.toDouble();
        } else {
            kinds << args.at(i);
        }
    }
    if (kinds.isEmpty())
        kinds = QStringList {QStringLiteral("tcp"), QStringLiteral("pty"), QStringLiteral("line")};

    ProcLinkManage::Timings t;
    t.heartInterval = 3600000;
    ProcLinkManage::getInstance()->setTimings(t);
    QTemporaryDir folder;

    std::printf("%-5s %6s %8s %10s %10s %12s %8s\n", "link", "MiB", "packets", "total s", "packets/s",
                "line s @115200", "ratio");
    for (const QString &kind : kinds) {
        for (double mib : sizes) {
            const Result r = upgradeOnce(kind, mib, folder.path());
            const double line = r.bytes / kBytesPerSecond;
            std::printf("%-5s %6.2f %8d %10.2f %10.1f %12.1f %8.2f %s\n", qPrintable(kind), mib, r.packets, r.seconds,
                        r.packets / r.seconds, line, r.seconds / line, r.ok ? "" : "FAILED");
            std::fflush(stdout);
        }
    }

    const QString large = QDir(folder.path()).filePath(QStringLiteral("large.bin"));
    {
        const qint64 size = qint64(1) << 30;
        QFile file(large);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(size - FirmwareImage::kTrailerSize)
            || !file.seek(size - FirmwareImage::kTrailerSize)
            || file.write(TestSupport::firmware(QByteArray(), "KQ(CTRL_FPGA_G0)", size - FirmwareImage::kTrailerSize))
                   != FirmwareImage::kTrailerSize)
            return 1;
    }
    AllocationPeak peak;
    QElapsedTimer clock;
    clock.start();
    const FirmwareImage image = FirmwareImage::load(large);
    std::printf("1 GB file chosen as firmware: %s in %lld ms, heap peak %.1f MB\n",
                image.status() == FirmwareImage::Status::Valid ? "taken" : "refused",
                static_cast<long long>(clock.elapsed()), peak.peakAbove() / 1048576.0);
    return 0;
}
