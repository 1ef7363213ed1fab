/*
 * Watches a live link through its periodic Qnet query: what counts as a miss, when misses close
 * the link, and when a dropped connection is opened again. Each test gets its own fake processor
 * and a fresh connection in init(), while the link object and its timings are shared. The fake
 * decides how a query is answered, and the tests read the outcome from m_bConnected, captured log
 * lines and the fake's counters. A drop leads to a reconnect only after a beat has succeeded, so
 * the reconnect tests call armReconnect() first.
 */
#include "AutoReport.h"
#include "LinkFixture.h"

#include <QSignalSpy>


using namespace LinkFixture;

// Heartbeat, drop handling and reconnect, with the waits shortened.
class tst_ProcLinkHeartbeat : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void beatSucceeds();
    void threeMissesCloseInOneTick();
    void missThenSuccessResets();
    void failingAnswersBoundedPerTick();
    void dropBeforeFirstBeatCloses();
    void dropAfterBeatReconnects();
    void reconnectResubscribesReports();
    void reconnectGivesUpAfterThree();
    void closeCancelsPendingReconnect();
    void requestsRestartHeartbeat();
    void autoHeartOffLeavesTimer();
    void autoReportGuard();

private:
    void armReconnect();
    std::unique_ptr<FakeProcessor> m_fake;
};

void tst_ProcLinkHeartbeat::initTestCase()
{
    auto t = fastTimings();
    t.heartInterval = 50;
    t.heartReplyWait = 250;
    link()->setTimings(t);
}

void tst_ProcLinkHeartbeat::init()
{
    m_fake = std::make_unique<FakeProcessor>();
    QVERIFY(m_fake->listen());
    QVERIFY(link()->connectTcpServer(m_fake->host(), m_fake->port()));
    // The fake may register the connection slightly after the connect call returns, hence the
    // retrying compare.
    QTRY_COMPARE(m_fake->connectionCount(), 1);
}

void tst_ProcLinkHeartbeat::cleanup()
{
    // autoHeartOffLeavesTimer switches this off on the shared link; restoring it here works even
    // if that test fails half way.
    link()->setAutoHeart(true);
    link()->closeConnection();
    // Runs the event loop while the fake still exists, so that the close can be handled before its
    // socket goes away.
    QTest::qWait(20);
    m_fake.reset();
}

// Runs the heartbeat until one beat has succeeded, then stops it. The success is what makes a
// later drop reconnect, and with the timer stopped no further queries blur the counts.
void tst_ProcLinkHeartbeat::armReconnect()
{
    LogCapture log;
    link()->startHeart();
    QTRY_VERIFY(log.contains(QStringLiteral("HEART BEAT SCUESS")));
    link()->stopHeart();
}

void tst_ProcLinkHeartbeat::beatSucceeds()
{
    LogCapture log;
    link()->startHeart();
    QVERIFY(m_fake->waitForCount("Qnet", 2, 2000));
    QTRY_VERIFY(log.contains(QStringLiteral("HEART BEAT SCUESS"), QtDebugMsg));
    link()->stopHeart();
    QVERIFY(link()->m_bConnected);
    // The heartbeat's query is never logged.
    QVERIFY(!log.contains(QStringLiteral("{Qnet}")));
}

void tst_ProcLinkHeartbeat::threeMissesCloseInOneTick()
{
    m_fake->setSilent(true);
    LogCapture log;
    link()->startHeart();
    // Three reply waits of 250 add up to about 750, well inside this limit. The exact count of 3
    // below shows that the link closes without a fourth query.
    QTRY_VERIFY_WITH_TIMEOUT(!link()->m_bConnected, 3000);
    QCOMPARE(m_fake->count("Qnet"), 3);
    QCOMPARE(log.count(QStringLiteral("HEART BEAT FAIL")), 3);
    QVERIFY(log.contains(QStringLiteral("心跳超时"), QtWarningMsg));
    QVERIFY(log.contains(QStringLiteral("disconnect"), QtDebugMsg));
}

void tst_ProcLinkHeartbeat::missThenSuccessResets()
{
    // Only the first query is left unanswered; when the script is used up, the fake answers
    // normally again, so this round has one miss and then a success.
    m_fake->script("Qnet", {FakeResponse::silent()});
    LogCapture log;
    link()->startHeart();
    QTRY_VERIFY(log.contains(QStringLiteral("HEART BEAT SCUESS")));
    link()->stopHeart();
    QCOMPARE(log.count(QStringLiteral("HEART BEAT FAIL")), 1);
    QVERIFY(link()->m_bConnected);
    // The miss count went back to 0: two more silent misses in a tick do not close.
    m_fake->script("Qnet", {FakeResponse::silent(), FakeResponse::silent()});
    log.clear();
    link()->startHeart();
    QTRY_VERIFY(log.contains(QStringLiteral("HEART BEAT SCUESS")));
    link()->stopHeart();
    QVERIFY(link()->m_bConnected);
    // Had the first miss still counted, 1 + 2 would have reached the three that close the link.
    QCOMPARE(log.count(QStringLiteral("HEART BEAT FAIL")), 2);
}

void tst_ProcLinkHeartbeat::failingAnswersBoundedPerTick()
{
    // Answers with "success" 0 reset the miss count; the tick still stops after three queries.
    m_fake->setHandler("Qnet", [](const FakeRequest &r) {
        return FakeResponse::send(FakeProcessor::echo(r.line, 0, QStringLiteral("busy")));
    });
    auto t = link()->timings();
    const auto saved = t;
    // The next tick must start after the 150 wait below. With the usual interval of 50 it would
    // add its own queries and the count would exceed 3.
    t.heartInterval = 400;
    link()->setTimings(t);
    LogCapture log;
    link()->startHeart();
    QVERIFY(m_fake->waitForCount("Qnet", 3, 2000));
    QTest::qWait(150);
    link()->stopHeart();
    // Put back before the checks below, because a failed check returns from the test and the link
    // is shared.
    link()->setTimings(saved);
    QCOMPARE(m_fake->count("Qnet"), 3);
    QVERIFY(link()->m_bConnected);
}

void tst_ProcLinkHeartbeat::dropBeforeFirstBeatCloses()
{
    LogCapture log;
    m_fake->dropConnection();
    QTRY_VERIFY(!link()->m_bConnected);
    QVERIFY(log.contains(QStringLiteral("QAbstractSocket::disconnected"), QtWarningMsg));
    QVERIFY(!log.contains(QStringLiteral("即将重连...")));
    // Leaves time for a reconnect that must not come: the accepted count stays at the one
    // connection from init().
    QTest::qWait(300);
    QCOMPARE(m_fake->acceptedCount(), 1);
}

void tst_ProcLinkHeartbeat::dropAfterBeatReconnects()
{
    armReconnect();
    LogCapture log;
    m_fake->dropConnection();
    QTRY_VERIFY(log.contains(QStringLiteral("即将重连..."), QtWarningMsg));
    QVERIFY(link()->m_bConnected); // stays set while reconnecting
    QTRY_VERIFY(log.contains(QStringLiteral("reconnectToHost succeed"), QtWarningMsg));
    // The accepted count covers the whole life of the fake, so the first connection and the
    // reconnect make 2, while connectionCount counts only the open one.
    QCOMPARE(m_fake->acceptedCount(), 2);
    QTRY_COMPARE(m_fake->connectionCount(), 1);
    // The heartbeat runs again on its own.
    m_fake->clearReceived();
    QVERIFY(m_fake->waitForCount("Qnet", 1, 2000));
    link()->stopHeart();
    bool ok = false;
    send("{Qtime}\r\n", &ok);
    QVERIFY(ok);
    // Reports were never switched on: nothing is sent on its own after the reconnect.
    QCOMPARE(m_fake->count("Subscribe"), 0);
}

void tst_ProcLinkHeartbeat::reconnectResubscribesReports()
{
    QVERIFY(link()->setReportFlag(true));
    armReconnect();
    // Removes the Subscribe sent by setReportFlag, so the one found below can only come from the
    // reconnect. It must also be the first command on the new connection.
    m_fake->clearReceived();
    LogCapture log;
    m_fake->dropConnection();
    QTRY_VERIFY(log.contains(QStringLiteral("reconnectToHost succeed")));
    QVERIFY(m_fake->waitForCount("Subscribe", 1, 2000));
    QCOMPARE(m_fake->commands().value(0), QByteArray("{Subscribe:1}"));
    link()->stopHeart();
}

void tst_ProcLinkHeartbeat::reconnectGivesUpAfterThree()
{
    armReconnect();
    // Set before the drop, so that the first attempt already meets a refusal.
    m_fake->setRefuseConnections(true);
    LogCapture log;
    QSignalSpy disconnectedSpy(link(), &ProcLinkManage::disconnected);
    m_fake->dropConnection();
    QTRY_VERIFY_WITH_TIMEOUT(!link()->m_bConnected, 5000);
    // The input list was never read on this link, so nobody is told.
    QCOMPARE(disconnectedSpy.count(), 0);
    QCOMPARE(log.count(QStringLiteral("reconnectToHost failed"), QtCriticalMsg), 3);
    QVERIFY(log.contains(QStringLiteral("终止重连..."), QtWarningMsg));
    // Gives a fourth attempt time to appear; the count must still be 3.
    QTest::qWait(200);
    QCOMPARE(log.count(QStringLiteral("reconnectToHost failed")), 3);
}

void tst_ProcLinkHeartbeat::closeCancelsPendingReconnect()
{
    armReconnect();
    LogCapture log;
    m_fake->dropConnection();
    QTRY_VERIFY(log.contains(QStringLiteral("即将重连...")));
    // The log line announces the reconnect before the attempt is made, and the close falls into
    // that gap. It has to cancel the waiting attempt as well as clear m_bConnected.
    link()->closeConnection();
    QTest::qWait(300);
    QVERIFY(!log.contains(QStringLiteral("reconnectToHost")));
    QCOMPARE(m_fake->acceptedCount(), 1);
    QVERIFY(!link()->m_bConnected);
}

void tst_ProcLinkHeartbeat::requestsRestartHeartbeat()
{
    // Three intervals of 50 pass without a query, so connecting alone does not start the
    // heartbeat.
    QTest::qWait(150);
    QCOMPARE(m_fake->count("Qnet"), 0);
    bool ok = false;
    send("{Qtime}\r\n", &ok);
    QVERIFY(ok);
    // The first request after opening already starts the heartbeat.
    QVERIFY(m_fake->waitForCount("Qnet", 1, 2000));
    link()->stopHeart();
}

void tst_ProcLinkHeartbeat::autoHeartOffLeavesTimer()
{
    link()->setAutoHeart(false);
    QVERIFY(!link()->isAutoHeart());
    bool ok = false;
    send("{Qtime}\r\n", &ok);
    QVERIFY(ok);
    QTest::qWait(150);
    QCOMPARE(m_fake->count("Qnet"), 0);
}

// The guard switches reports off when created and on again when it goes out of scope.
// setFlag(false) suppresses the switching on at the end.
void tst_ProcLinkHeartbeat::autoReportGuard()
{
    {
        AutoReport guard;
        QCOMPARE(m_fake->commands(), QList<QByteArray>{"{Subscribe:0}"});
    }
    QCOMPARE(m_fake->commands().value(1), QByteArray("{Subscribe:1}"));
    m_fake->clearReceived();
    {
        AutoReport guard;
        guard.setFlag(false);
    }
    QCOMPARE(m_fake->commands(), QList<QByteArray>{"{Subscribe:0}"});
    m_fake->clearReceived();
    {
        AutoReport guard;
        guard.open();
        // After an explicit close() the destructor adds nothing, so the list ends with
        // {Subscribe:0} and holds three commands.
        guard.close();
    }
    QCOMPARE(m_fake->commands(), (QList<QByteArray>{"{Subscribe:0}", "{Subscribe:1}", "{Subscribe:0}"}));
}

QTEST_MAIN(tst_ProcLinkHeartbeat)
#include "tst_ProcLinkHeartbeat.moc"
