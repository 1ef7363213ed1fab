#include "LinkFixture.h"

#include <atomic>

using namespace LinkFixture;

// The link's real waits and intervals (the other suites shorten them). Each
// wait is paid once; the suite is labelled slow. Qt's coarse timers may fire up
// to 5 % early, which the lower bounds allow for.
class tst_ProcLinkTimings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void commandWait();
    void receiveWait();
    void heartbeatCadenceAndMisses();
    void reconnectDelays();

private:
    static bool waitUntil(const std::function<bool()> &condition, int timeoutMs, qint64 *elapsed);
    std::unique_ptr<FakeProcessor> m_fake;
};

bool tst_ProcLinkTimings::waitUntil(const std::function<bool()> &condition, int timeoutMs, qint64 *elapsed)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QTest::qWait(10);
    }
    *elapsed = timer.elapsed();
    return true;
}

void tst_ProcLinkTimings::init()
{
    QCOMPARE(link()->timings().heartInterval, 5000); // the defaults
    m_fake = std::make_unique<FakeProcessor>();
    QVERIFY(m_fake->listen());
    QVERIFY(link()->connectTcpServer(m_fake->host(), m_fake->port()));
    QTRY_COMPARE(m_fake->connectionCount(), 1);
}

void tst_ProcLinkTimings::cleanup()
{
    link()->closeConnection();
    QTest::qWait(20);
    m_fake.reset();
}

void tst_ProcLinkTimings::commandWait()
{
    m_fake->setSilent(true);
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!link()->getDevInfo(true));
    QVERIFY(timer.elapsed() >= 5900);
    QVERIFY(timer.elapsed() < 9000);
}

void tst_ProcLinkTimings::receiveWait()
{
    LogCapture log;
    m_fake->push("{\"success\":1,\"data\":\"{Wtop:1\"\r\n");
    qint64 elapsed = 0;
    QVERIFY(waitUntil([&] { return log.contains(QStringLiteral("数据接收超时: ")); }, 9000, &elapsed));
    QVERIFY(elapsed >= 5800);
}

void tst_ProcLinkTimings::heartbeatCadenceAndMisses()
{
    m_fake->setSilent(true);
    // The whole tick runs inside one timer event: first query after 5000 ms, then three 3000 ms waits.
    link()->startHeart();
    qint64 closed = 0;
    QVERIFY(waitUntil([&] { return !link()->m_bConnected; }, 20000, &closed));
    QCOMPARE(m_fake->count("Qnet"), 3);
    QVERIFY2(closed >= 13400 && closed < 18000, qPrintable(QString::number(closed)));
    const auto received = m_fake->received();
    QCOMPARE(received.size(), 3);
    for (int i = 1; i < received.size(); ++i) {
        const qint64 gap = received.at(i).msecs - received.at(i - 1).msecs;
        QVERIFY2(gap >= 2900 && gap < 3600, qPrintable(QString::number(gap)));
    }
}

void tst_ProcLinkTimings::reconnectDelays()
{
    // Arm the reconnect with one successful heartbeat.
    LogCapture log;
    link()->startHeart();
    qint64 beat = 0;
    QVERIFY(waitUntil([&] { return log.contains(QStringLiteral("HEART BEAT SCUESS")); }, 7000, &beat));
    link()->stopHeart();

    // First attempt 3000 ms after the drop.
    m_fake->dropConnection();
    qint64 reconnected = 0;
    QVERIFY(waitUntil([&] { return m_fake->acceptedCount() == 2; }, 6000, &reconnected));
    QVERIFY2(reconnected >= 2800 && reconnected < 5000, qPrintable(QString::number(reconnected)));
    link()->stopHeart();
    QTRY_COMPARE(m_fake->connectionCount(), 1);

    // Refused attempts: 3000 ms, then two more 1000 ms apart, then the link closes.
    m_fake->setRefuseConnections(true);
    log.clear();
    m_fake->dropConnection();
    qint64 closed = 0;
    QVERIFY(waitUntil([&] { return !link()->m_bConnected; }, 9000, &closed));
    QCOMPARE(log.count(QStringLiteral("reconnectToHost failed")), 3);
    QVERIFY2(closed >= 4600 && closed < 9000, qPrintable(QString::number(closed)));
}

QTEST_MAIN(tst_ProcLinkTimings)
#include "tst_ProcLinkTimings.moc"
