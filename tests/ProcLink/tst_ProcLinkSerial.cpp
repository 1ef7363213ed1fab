/*
 * Exercises the link over pseudo-terminals instead of TCP: line settings, requests, time-outs,
 * reports, file reads and the loss of the port. One socat pair serves the whole run; init()
 * attaches a new fake to one end and opens the link on the other, and cleanup() undoes both. Tests
 * that need a line with a real pace, or one they can destroy, first close that connection and
 * build their own. Waits are derived from the link's own timings, so the checks follow when those
 * change.
 */
#include "DeviceFileStore.h"
#include "FakeFileStore.h"
#include "LinkFixture.h"
#include "PacedSerialLine.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

using namespace LinkFixture;

// The serial link over a socat pty pair: the link opens one end, the fake speaks on the other.
class tst_ProcLinkSerial : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void lineSettings();
    void request();
    void staleInputCleared();
    void timeoutKeepsLinkOpen();
    void reportOutsideRequest();
    void fileReadAtLineRate();
    void fileReadFallingSilent();
    void openFails();
    void portErrorCloses();

private:
    bool startPair(QProcess &process, const QString &a, const QString &b);
    // Holds the names of the pty ends and is removed with the test object. Declared before
    // m_socat, it outlives the process that uses it.
    QTemporaryDir m_dir;
    QProcess m_socat;
    QString m_linkEnd;
    QString m_fakeEnd;
    std::unique_ptr<FakeProcessor> m_fake;
};

// Starts socat and waits until both names exist. A started process has not yet created its ptys,
// and opening an end too early would fail. Gives up after about 5 seconds.
bool tst_ProcLinkSerial::startPair(QProcess &process, const QString &a, const QString &b)
{
    // raw keeps the terminal layer from altering CR and LF, and echo=0 keeps it from sending
    // written bytes back to their writer.
    process.start(QStringLiteral("socat"),
                  {QStringLiteral("-d"), QStringLiteral("-d"), QStringLiteral("pty,raw,echo=0,link=%1").arg(a),
                   QStringLiteral("pty,raw,echo=0,link=%1").arg(b)});
    if (!process.waitForStarted(3000))
        return false;
    QElapsedTimer timer;
    timer.start();
    while (!(QFileInfo::exists(a) && QFileInfo::exists(b))) {
        if (timer.elapsed() > 5000)
            return false;
        QTest::qWait(10);
    }
    return true;
}

void tst_ProcLinkSerial::initTestCase()
{
    QVERIFY(m_dir.isValid());
    link()->setTimings(fastTimings());
    m_linkEnd = m_dir.filePath(QStringLiteral("link"));
    m_fakeEnd = m_dir.filePath(QStringLiteral("fake"));
    QVERIFY(startPair(m_socat, m_linkEnd, m_fakeEnd));
}

void tst_ProcLinkSerial::init()
{
    m_fake = std::make_unique<FakeProcessor>();
    // The fake listens before the link opens, so nothing the link sends is left without a reader.
    QVERIFY(m_fake->attachSerial(m_fakeEnd));
    LogCapture log;
    QVERIFY(link()->openSerialPort(m_linkEnd));
    QVERIFY(log.contains(QStringLiteral("Open SerialPort")));
    QVERIFY(link()->m_bConnected);
    QVERIFY(!link()->m_bTcp);
}

void tst_ProcLinkSerial::cleanup()
{
    link()->closeConnection();
    m_fake.reset();
}

void tst_ProcLinkSerial::cleanupTestCase()
{
    m_socat.terminate();
    m_socat.waitForFinished(3000);
}

void tst_ProcLinkSerial::lineSettings()
{
    // Terminal settings belong to the device, not to the descriptor, so a second open sees what
    // the link has set. O_NOCTTY keeps the pty from becoming the controlling terminal.
    const int fd = ::open(QFile::encodeName(m_linkEnd).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    QVERIFY(fd >= 0);
    termios tio{};
    QCOMPARE(::tcgetattr(fd, &tio), 0);
    ::close(fd);
    // A pty stores the speed without slowing down to it; this checks the setting, the tests with
    // PacedSerialLine check the timing.
    QCOMPARE(cfgetospeed(&tio), speed_t(B115200));
    QCOMPARE(cfgetispeed(&tio), speed_t(B115200));
    QCOMPARE(tio.c_cflag & CSIZE, tcflag_t(CS8));
    QVERIFY(!(tio.c_cflag & PARENB));
    QVERIFY(!(tio.c_cflag & CSTOPB));
    QVERIFY(!(tio.c_cflag & CRTSCTS));
    QVERIFY(!(tio.c_iflag & (IXON | IXOFF)));
}

void tst_ProcLinkSerial::request()
{
    bool ok = false;
    const QByteArray reply = send("{Wclear:2}\r\n", &ok);
    QVERIFY(ok);
    QCOMPARE(reply, FakeProcessor::echo("{Wclear:2}"));
    NET_SDK::NET_CFG cfg;
    QVERIFY(link()->getNetCfg(&cfg));
    QCOMPARE(cfg.port, 5000);
}

void tst_ProcLinkSerial::staleInputCleared()
{
    // On TCP a waiting refusal would fail the request; the serial link discards it before writing.
    m_fake->push(FakeProcessor::echo("{Qtime}", 0, QStringLiteral("stale")));
    // qSleep gives the line time to cross the pair without running this thread's event loop, as
    // qWait would.
    QTest::qSleep(100);
    bool ok = false;
    const QByteArray reply = send("{Qtime}\r\n", &ok);
    QVERIFY(ok);
    QVERIFY(!reply.contains("stale"));
}

void tst_ProcLinkSerial::timeoutKeepsLinkOpen()
{
    m_fake->setSilent(true);
    LogCapture log;
    // Starts as true, so that the false checked below must come from send().
    bool ok = true;
    send("{Qtime}\r\n", &ok, 200);
    QVERIFY(!ok);
    QVERIFY(log.contains(QStringLiteral("数据接收超时: Time = 200"), QtWarningMsg));
    // Lets a queued close take effect, if there were one, before the connection is checked.
    QCoreApplication::processEvents();
    QVERIFY(link()->m_bConnected);
    m_fake->setSilent(false);
    send("{Qtime}\r\n", &ok);
    QVERIFY(ok);
}

void tst_ProcLinkSerial::reportOutsideRequest()
{
    LogCapture log;
    m_fake->push(FakeProcessor::echo("{Sswitch:3}"));
    // With no request waiting, the report is handled from the event loop, which QTRY_VERIFY keeps
    // running.
    QTRY_VERIFY(log.contains(QStringLiteral("\"Sswitch\"")));
}

void tst_ProcLinkSerial::fileReadAtLineRate()
{
    // A file whose bytes take twice the command wait on a 115200 baud line arrives whole: the
    // wait allows for the line time of the bytes the reply line announces.
    link()->closeConnection();
    m_fake.reset();
    TestSupport::PacedSerialLine line(115200);
    QVERIFY(line.waitReady());
    FakeProcessor fake;
    FakeFileStore store(&fake);
    QVERIFY(fake.attachSerial(line.peerEnd()));
    const int wait = link()->timings().commandWait;
    // A byte takes 10 bits on the line, so 115200 baud carries 11520 bytes a second. A wait of 100
    // ms gives 1152 * 2 = 2304 bytes, which need 200 ms. The int product holds for waits up to
    // 18641 ms.
    QByteArray content(int(wait * 115200 / 10 / 1000 * 2), '\0');
    for (int i = 0; i < content.size(); ++i)
        content[i] = char(i * 13 + i / 256);
    store.setContent(QStringLiteral("big"), content);
    QVERIFY(link()->openSerialPort(line.linkEnd()));
    QElapsedTimer timer;
    timer.start();
    QByteArray read;
    QCOMPARE(DeviceFileStore::read(QStringLiteral("big"), read), DeviceFileStore::Done);
    QVERIFY(timer.elapsed() >= line.lineMs(content.size())); // the line was as slow as its rate
    QCOMPARE(read.size(), content.size());
    QVERIFY(read == content);
    // Closed before the local fake and line are destroyed, so the link does not lose its port
    // while open.
    link()->closeConnection();
    m_fake = std::make_unique<FakeProcessor>();
}

void tst_ProcLinkSerial::fileReadFallingSilent()
{
    // A peer that announces more file bytes than it sends and falls silent: the wait stretched for
    // the announced bytes ends once the line was silent for a whole command wait.
    link()->closeConnection();
    m_fake.reset();
    TestSupport::PacedSerialLine line(115200);
    QVERIFY(line.waitReady());
    FakeProcessor fake;
    const int wait = link()->timings().commandWait;
    const int announced = int(wait * 115200 / 10 / 1000 * 2);
    // Answers the read with a success line whose filelen promises the full size, then sends just
    // 1000 bytes, about 87 ms of line time.
    fake.setHandler("File", [announced](const FakeRequest &request) {
        const QJsonObject reply{{QStringLiteral("success"), 1},
                                {QStringLiteral("message"), QString()},
                                {QStringLiteral("data"), QString::fromUtf8(request.line + "\r\n")},
                                {QStringLiteral("filelen"), announced}};
        return FakeResponse::send(FakeProcessor::line(reply) + QByteArray(1000, 'f'));
    });
    QVERIFY(fake.attachSerial(line.peerEnd()));
    QVERIFY(link()->openSerialPort(line.linkEnd()));
    LogCapture log;
    QElapsedTimer timer;
    timer.start();
    QByteArray read;
    QCOMPARE(DeviceFileStore::read(QStringLiteral("big"), read), DeviceFileStore::NotAnswered);
    // Not held to the stretched deadline (the wait and the announced bytes' line time).
    QVERIFY2(timer.elapsed() < wait + line.lineMs(announced) / 2, qPrintable(QString::number(timer.elapsed())));
    // The time-out names the plain command wait, and the bytes that did arrive are not handed to
    // the caller.
    QVERIFY(log.contains(QStringLiteral("数据接收超时: Time = %1").arg(wait), QtWarningMsg));
    QVERIFY(read.isEmpty());
    link()->closeConnection();
    m_fake = std::make_unique<FakeProcessor>();
}

void tst_ProcLinkSerial::openFails()
{
    // init() has opened the link, so it is closed first; otherwise the last check could not tell a
    // failed open from an old connection.
    link()->closeConnection();
    LogCapture log;
    QVERIFY(!link()->openSerialPort(m_dir.filePath(QStringLiteral("missing"))));
    QVERIFY(log.contains(QStringLiteral("QSerialPort open failed"), QtWarningMsg));
    QVERIFY(!link()->m_bConnected);
}

void tst_ProcLinkSerial::portErrorCloses()
{
    // A second pair that the test then tears down under the open link.
    link()->closeConnection();
    m_fake.reset();
    // A pair of its own, because killing m_socat would take the line from other tests.
    QProcess pair;
    const QString a = m_dir.filePath(QStringLiteral("a"));
    const QString b = m_dir.filePath(QStringLiteral("b"));
    QVERIFY(startPair(pair, a, b));
    QVERIFY(link()->openSerialPort(a));
    // Opened after the port, so the disconnect message can only stem from the loss of the pair.
    LogCapture log;
    pair.kill();
    pair.waitForFinished(3000);
    // Killing socat hangs up the pty; the link learns of it through the event loop and closes by
    // itself, with no request running.
    QTRY_VERIFY_WITH_TIMEOUT(!link()->m_bConnected, 5000);
    QVERIFY(log.contains(QStringLiteral("disconnect"), QtDebugMsg));
    m_fake = std::make_unique<FakeProcessor>();
}

QTEST_MAIN(tst_ProcLinkSerial)
#include "tst_ProcLinkSerial.moc"
