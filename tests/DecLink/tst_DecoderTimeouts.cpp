/*
 * Checks how a decoder link behaves when the card at the other end answers late, in pieces, with
 * the wrong reply or not at all. Each case gets a new FakeDecoder and DecoderCommunication, logs
 * in, arms a Behaviour on the card for one message type, sends a request, then checks the result
 * code, the time taken and the connection state. The Behaviour must be armed before the request it
 * is meant for. Expected warnings must likewise be registered before the call that logs them, and
 * QtTest fails a case whose registered message never comes.
 */
#include "DecoderTestSupport.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

using namespace DecoderTest;
using Behaviour = FakeDecoder::Behaviour;
using com::kq::protobuf::VersionInfo;
using com::kq::protobuf::VideoSourceGroup;

// Every case here waits out a time-out; the first three pay the shipped waits once each.
class tst_DecoderTimeouts : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeDecoder> card;
    std::unique_ptr<DecoderCommunication> link;

    // Connects over loopback to the port the fake card reports, so a case has to set any timing of
    // its own before calling this.
    bool login() { return link->connectTcpServer(QStringLiteral("127.0.0.1"), card->port()); }
    static DECODER_MSG_HEAD_T head(quint8 type, quint8 subtype)
    {
        DECODER_MSG_HEAD_T h;
        h.MSG_TYPE = type;
        h.MSG_SUBTYPE = subtype;
        return h;
    }

private slots:
    // QtTest runs this before each case, so no armed behaviour, open connection or changed timing
    // carries over from the case before.
    void init()
    {
        card = std::make_unique<FakeDecoder>();
        link = std::make_unique<DecoderCommunication>();
        link->setTiming(fastTiming());
    }
    void cleanup()
    {
        // The link goes first, so that it is torn down while its peer still exists and does not
        // see a remote close.
        link.reset();
        card.reset();
    }

    void onvifSearchPastDefaultWaitFails();
    void heartbeatAfterDefaultQuietTime();
    void silentCardDroppedAfterDefaultHeartbeats();

    // From here on the shortened waits of fastTiming() apply. The 18 in the names is checked as
    // DECODER_SEND_TIMEOUT, where no usable reply began, and the 17 as DECODER_SEND_REPLY_BROKEN,
    // where a reply began but did not complete.
    void silentReplyYields18();
    void onlyForeignRepliesYield18();
    void headerIncompleteYields17();
    void bodyStoppedYields17();
    void dribblingBodyBoundedByOneDeadline();
    void controlHoldWaitsLonger();
    void decoderConfigurationWaitsLonger();
    void silentHeartbeatBoundedPerTick();
    void remoteCloseDuringRequest();
    void staleBytesDroppedByNextRequest();
    void queryWithForeignCodeOneReply();
    void firstWaitProcessesNoEvents();
    void floodOfForeignRepliesEndsAtWait();
};

void tst_DecoderTimeouts::onvifSearchPastDefaultWaitFails()
{
    link->setTiming(DecoderTiming());
    QVERIFY(login());
    Behaviour late;
    // The reply is due at 6500 ms and the upper bound below is 6400 ms, so a pass shows that the
    // search gave up by itself before the card answered.
    late.delayMs = 6500;
    card->pushBehaviour(DECODER_MSG_QUERY, late);
    QTest::ignoreMessage(QtWarningMsg, "recv data-return timeout");
    QTest::ignoreMessage(QtWarningMsg, "ONVIF搜索失败！");
    VideoSourceGroup out;
    QElapsedTimer elapsed;
    elapsed.start();
    QVERIFY(!link->onvifSearch(&out));
    QVERIFY(elapsed.elapsed() >= 5900);
    QVERIFY(elapsed.elapsed() < 6400);
    // A request that times out does not by itself drop the connection; unanswered heartbeats do
    // that.
    QVERIFY(link->isConnected);
}

void tst_DecoderTimeouts::heartbeatAfterDefaultQuietTime()
{
    link->setTiming(DecoderTiming());
    QVERIFY(login());
    QElapsedTimer elapsed;
    elapsed.start();
    // qWait() runs the event loop, which the heartbeat timer needs; a plain sleep would hold the
    // timer back and the zero below would prove nothing.
    QTest::qWait(4700);
    QCOMPARE(card->requests(DECODER_MSG_HEARTBEAT).size(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(card->requests(DECODER_MSG_HEARTBEAT).size(), 1, 1500);
    QVERIFY(elapsed.elapsed() >= 4700); // the timer may fire up to 5 % early
}

void tst_DecoderTimeouts::silentCardDroppedAfterDefaultHeartbeats()
{
    link->setTiming(DecoderTiming());
    QVERIFY(login());
    Behaviour silent;
    silent.silent = true;
    // One keepLife() call sends several heartbeats, so the silence has to be a standing behaviour;
    // a pushed one covers a single request.
    card->setStandingBehaviour(DECODER_MSG_HEARTBEAT, silent);
    QSignalSpy disconnected(link.get(), &DecoderCommunication::disconnected);
    QElapsedTimer elapsed;
    elapsed.start();
    // Called directly instead of waiting for the timer. It returns only after three unanswered
    // heartbeats, and the 5900 ms lower bound allows just under 2 s for each.
    link->keepLife();
    QCOMPARE(card->requests(DECODER_MSG_HEARTBEAT).size(), 3);
    QVERIFY(elapsed.elapsed() >= 5900);
    QCOMPARE(disconnected.count(), 1);
    QVERIFY(!link->isConnected);
}

void tst_DecoderTimeouts::silentReplyYields18()
{
    QVERIFY(login());
    Behaviour silent;
    silent.silent = true;
    card->pushBehaviour(DECODER_MSG_CONTROL, silent);
    QTest::ignoreMessage(QtWarningMsg, "recv data-return timeout");
    QCOMPARE(link->sendData(head(DECODER_MSG_CONTROL, DECODER_CONTROL_REBOOT), 300), int(DECODER_SEND_TIMEOUT));
    QVERIFY(link->isConnected);
}

void tst_DecoderTimeouts::onlyForeignRepliesYield18()
{
    QVERIFY(login());
    Behaviour foreign;
    foreign.foreignId = true;
    foreign.overrideBody = true;
    foreign.body = QByteArray("\x0a\x01\x41", 3);
    card->pushBehaviour(DECODER_MSG_QUERY, foreign);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^drop reply of another request")));
    QTest::ignoreMessage(QtWarningMsg, "recv data-return timeout");
    DECODER_MSG_HEAD_T replyHead;
    // The marker text shows that a dropped reply never reaches the caller's buffer: it must still
    // be there after the time-out.
    QByteArray replyBody("kept");
    QCOMPARE(link->sendData(head(DECODER_MSG_QUERY, DECODER_QUERY_VERSION), QByteArray(), replyHead, replyBody, 300),
             int(DECODER_SEND_TIMEOUT));
    QCOMPARE(replyBody, QByteArray("kept"));
}

void tst_DecoderTimeouts::headerIncompleteYields17()
{
    QVERIFY(login());
    Behaviour trickle;
    // The first 10 bytes are less than a header and the next piece follows 800 ms later, past the
    // 300 ms wait. Since some bytes did arrive, the result is a broken reply and not a time-out.
    trickle.chunkSize = 10;
    trickle.chunkPauseMs = 800;
    card->pushBehaviour(DECODER_MSG_CONTROL, trickle);
    QTest::ignoreMessage(QtWarningMsg, "recv data-return-head fail");
    QCOMPARE(link->sendData(head(DECODER_MSG_CONTROL, DECODER_CONTROL_REBOOT), 300), int(DECODER_SEND_REPLY_BROKEN));
}

void tst_DecoderTimeouts::bodyStoppedYields17()
{
    QVERIFY(login());
    Behaviour shortBody;
    shortBody.overrideBody = true;
    shortBody.body = QByteArray("\x0a\x01", 2);
    // The header announces 10 bytes but only 2 are sent, so the body read waits for 8 that never
    // come.
    shortBody.claimedSize = 10;
    card->pushBehaviour(DECODER_MSG_QUERY, shortBody);
    QTest::ignoreMessage(QtWarningMsg, "recv data-return-body fail");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^数据接收超时: ")));
    DECODER_MSG_HEAD_T replyHead;
    QByteArray replyBody("kept");
    QCOMPARE(link->sendData(head(DECODER_MSG_QUERY, DECODER_QUERY_VERSION), QByteArray(), replyHead, replyBody, 300),
             int(DECODER_SEND_REPLY_BROKEN));
    QCOMPARE(replyBody, QByteArray("kept"));
}

// Pieces that each come within the wait cannot stretch the body read past it.
void tst_DecoderTimeouts::dribblingBodyBoundedByOneDeadline()
{
    QVERIFY(login());
    // Header at once, then one small piece of the body every 100 ms.
    Behaviour slowBody;
    slowBody.overrideBody = true;
    slowBody.body = QByteArray(40, '\x08');
    slowBody.chunkSize = 4;
    slowBody.chunkPauseMs = 100;
    // The header goes out whole in the first piece, so that the header read succeeds and the slow
    // pieces fall on the body read alone.
    slowBody.firstChunkSize = DecoderFrame::HeadSize;
    card->pushBehaviour(DECODER_MSG_QUERY, slowBody);
    QTest::ignoreMessage(QtWarningMsg, "recv data-return-body fail");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^数据接收超时: ")));
    DECODER_MSG_HEAD_T replyHead;
    QByteArray replyBody;
    QElapsedTimer elapsed;
    elapsed.start();
    // The body comes in pieces of 4 bytes every 100 ms: about 1 s; the wait is 400 ms.
    QCOMPARE(link->sendData(head(DECODER_MSG_QUERY, DECODER_QUERY_VERSION), QByteArray(), replyHead, replyBody, 400),
             int(DECODER_SEND_REPLY_BROKEN));
    // If every piece restarted the 400 ms wait, the 100 ms gaps would never exceed it and the body
    // would be complete after about 1 s. The result code above rules that out; this bound caps the
    // total time.
    QVERIFY(elapsed.elapsed() < 1400);
}

void tst_DecoderTimeouts::controlHoldWaitsLonger()
{
    QVERIFY(login());
    Behaviour late;
    // 600 ms lies between the caller's 100 ms and the 1200 ms control wait, so the same delay
    // succeeds for one subtype and times out for the other.
    late.delayMs = 600;
    card->pushBehaviour(DECODER_MSG_CONTROL, late);
    // Control subtype 3 waits the long control wait (1200 ms here), not the caller's 100 ms.
    QCOMPARE(link->sendData(head(DECODER_MSG_CONTROL, DECODER_CONTROL_HOLD), 100), 1);
    card->pushBehaviour(DECODER_MSG_CONTROL, late);
    QTest::ignoreMessage(QtWarningMsg, "recv data-return timeout");
    QCOMPARE(link->sendData(head(DECODER_MSG_CONTROL, DECODER_CONTROL_VIEW_MODE), 100), int(DECODER_SEND_TIMEOUT));
}

void tst_DecoderTimeouts::decoderConfigurationWaitsLonger()
{
    QVERIFY(login());
    Behaviour late;
    late.delayMs = 1000; // past the ordinary wait (700 ms), within the configuration wait
    card->pushBehaviour(DECODER_MSG_SETTING, late);
    QVERIFY(link->setWindowStyle(DECODER_WINDOW_STYLE_4));
    // Reads the card's own state, which shows that the setting was applied there and not merely
    // acknowledged.
    QCOMPARE(card->decoders().decoders(0).windowstyle(), 4);
    // The same 1000 ms delay now meets a request that keeps the ordinary 700 ms wait, so closing
    // the channel fails.
    card->pushBehaviour(DECODER_MSG_SETTING, late);
    QTest::ignoreMessage(QtWarningMsg, "recv data-return timeout");
    QTest::ignoreMessage(QtWarningMsg, "配置解码器失败！");
    QVERIFY(!link->closeChannel(0));
}

void tst_DecoderTimeouts::silentHeartbeatBoundedPerTick()
{
    DecoderTiming t = fastTiming();
    // Has to be set before login(), because connecting is what starts the heartbeats in this case.
    t.heartIntervalMs = 50;
    link->setTiming(t);
    QVERIFY(login());
    Behaviour silent;
    silent.silent = true;
    card->setStandingBehaviour(DECODER_MSG_HEARTBEAT, silent);
    QSignalSpy disconnected(link.get(), &DecoderCommunication::disconnected);
    QTRY_COMPARE(disconnected.count(), 1);
    QCOMPARE(card->requests(DECODER_MSG_HEARTBEAT).size(), 3);
    // Four more heartbeat intervals pass here. The unchanged counts below show that the timer
    // stopped with the drop and that the signal is not sent twice.
    QTest::qWait(200);
    QCOMPARE(disconnected.count(), 1);
    QCOMPARE(card->requests(DECODER_MSG_HEARTBEAT).size(), 3);
}

void tst_DecoderTimeouts::remoteCloseDuringRequest()
{
    QVERIFY(login());
    Behaviour close;
    close.closeConnection = true;
    card->pushBehaviour(DECODER_MSG_QUERY, close);
    QSignalSpy disconnected(link.get(), &DecoderCommunication::disconnected);
    VersionInfo out;
    QVERIFY(!link->getVersion(&out));
    // The request may return before the signal is delivered, so this check keeps running the event
    // loop until it arrives.
    QTRY_COMPARE(disconnected.count(), 1);
    QVERIFY(!link->isConnected);
    QVERIFY(!link->isHeartActive());
    QTest::qWait(50);
    QCOMPARE(disconnected.count(), 1);
}

// A reply that comes after its request gave up is dropped when the next request starts.
void tst_DecoderTimeouts::staleBytesDroppedByNextRequest()
{
    QVERIFY(login());
    Behaviour late;
    late.delayMs = 250;
    card->pushBehaviour(DECODER_MSG_CONTROL, late);
    // This local hides the head() helper, so the fields are filled in by hand; both sends use the
    // same header.
    DECODER_MSG_HEAD_T head;
    head.MSG_TYPE = DECODER_MSG_CONTROL;
    head.MSG_SUBTYPE = DECODER_CONTROL_REBOOT;
    QTest::ignoreMessage(QtWarningMsg, "recv data-return timeout");
    QCOMPARE(link->sendData(head, 100), int(DECODER_SEND_TIMEOUT));
    // The first request gives up at 100 ms and its reply comes at 250 ms, so it lies unread in the
    // link when the second request starts at about 400 ms.
    QTest::qWait(300);
    LogCapture log;
    QCOMPARE(link->sendData(head, 500), 1);
    // Replies to other requests are also skipped during a wait, so the result 1 alone would not
    // show when the old bytes went. The log line does: 24 bytes were read away.
    QVERIFY(log.contains(QStringLiteral("data-recv readAll: 24")));
}

// A reply of another type carrying 1 is not taken for ours: the query waits out and fails.
void tst_DecoderTimeouts::queryWithForeignCodeOneReply()
{
    QVERIFY(login());
    Behaviour other;
    other.foreignType = DECODER_MSG_SETTING;
    card->pushBehaviour(DECODER_MSG_QUERY, other);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^drop reply of another request")));
    QTest::ignoreMessage(QtWarningMsg, "recv data-return timeout");
    QTest::ignoreMessage(QtWarningMsg, "获取版本信息失败！");
    VersionInfo out;
    QVERIFY(!link->getVersion(&out));
    QVERIFY(link->isConnected);
}

// Until the first reply bytes arrive the link blocks without processing events.
void tst_DecoderTimeouts::firstWaitProcessesNoEvents()
{
    QVERIFY(login());
    Behaviour late;
    late.delayMs = 200;
    card->pushBehaviour(DECODER_MSG_CONTROL, late);
    bool fired = false;
    // A zero timer is due as soon as the event loop runs, so any event processing during the 200
    // ms wait would set the flag. The fake card must therefore answer without needing this
    // thread's event loop.
    QTimer::singleShot(0, this, [&fired] { fired = true; });
    QCOMPARE(link->sendData(head(DECODER_MSG_CONTROL, DECODER_CONTROL_REBOOT), 1000), 1);
    QVERIFY(!fired);
    QTRY_VERIFY(fired);
}

// Replies to other requests that keep coming do not stretch the wait.
void tst_DecoderTimeouts::floodOfForeignRepliesEndsAtWait()
{
    QVERIFY(login());
    Behaviour flood;
    flood.foreignBefore = 40;
    flood.chunkSize = 29; // one foreign reply every 50 ms, ours last after 2 s
    flood.chunkPauseMs = 50;
    card->pushBehaviour(DECODER_MSG_CONTROL, flood);
    QTest::ignoreMessage(QtWarningMsg, "recv data-return timeout");
    // How many replies are dropped within the wait depends on the machine, and ignoreMessage()
    // covers one message per call, so the log is captured and searched instead.
    LogCapture log;
    QElapsedTimer elapsed;
    elapsed.start();
    // About six foreign replies arrive in 300 ms. If each restarted the wait, the link would hold
    // on for 2 s until its own reply came and return 1.
    QCOMPARE(link->sendData(head(DECODER_MSG_CONTROL, DECODER_CONTROL_REBOOT), 300), int(DECODER_SEND_TIMEOUT));
    QVERIFY(elapsed.elapsed() < 1000);
    QVERIFY(log.contains(QStringLiteral("drop reply of another request")));
    QTest::qWait(2200); // let the flood end before the card goes away
}

QTEST_MAIN(tst_DecoderTimeouts)
#include "tst_DecoderTimeouts.moc"
