/*
 * Runs requests over the board link against a fake board that stays silent, answers late, answers
 * with the wrong frame or stops partway, and measures when each request gives up. init() shortens
 * the waits, logs in and empties the frame record. A case then scripts the board, issues its
 * request and checks result, elapsed time and login state. cleanup() lifts the script before
 * logging out. The board and the link are shared by all cases, so a case that leaves bytes under
 * way waits them out before it ends.
 */
#include "BoardLinkTestSupport.h"
#include "StuckListener.h"

#include <QElapsedTimer>
#include <QtTest>

#include <memory>

using namespace BoardLinkTest;
using Reply = FakeMediaBoard::Reply;

namespace {

enum Operation { DeleteBkg, Reboot, Preview, Download, UploadBkgIndex, UploadBkgData, UploadOsd, Upgrade };
enum WaitKind { RequestWait, PictureWait, UpgradeWait };

// Short waits so that each case costs well under a second; the ratios between them are
// what the cases check.
HisiCommunication::Timing slowTiming()
{
    HisiCommunication::Timing timing;
    timing.connectWait = 400;
    timing.requestWait = 400;
    timing.heartbeatWait = 300;
    // A minute between heartbeats keeps them out of the short cases, where an extra frame would
    // upset the frame counts and an extra wait the measured times.
    timing.heartbeatInterval = 60000;
    timing.pictureWait = 900;
    timing.upgradeWait = 700;
    return timing;
}

int waitOf(WaitKind kind)
{
    const HisiCommunication::Timing timing = slowTiming();
    switch (kind) {
    case RequestWait: return timing.requestWait;
    case PictureWait: return timing.pictureWait;
    case UpgradeWait: return timing.upgradeWait;
    }
    return 0;
}

} // namespace

// QTest::addColumn and QFETCH need these types known to the meta-type system. The macro has to
// stand outside any namespace, hence its place after the anonymous one closes.
Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(WaitKind)
Q_DECLARE_METATYPE(FakeMediaBoard::Reply)

// Board-link cases that sit out a wait: each one pays its (shortened) wait once.
class tst_HisiCommunicationTimeouts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void silentBoard_data();
    void silentBoard();
    void lateReply_data();
    void lateReply();
    void foreignFrameNeverSucceeds_data();
    void foreignFrameNeverSucceeds();
    void shortBody();
    void trickledReplyEndsAtTheWait_data();
    void trickledReplyEndsAtTheWait();
    void incompleteHeader();
    void boardDropsDuringHeader();
    void heartbeatSilentBoard();
    void connectTimeoutIsAborted();
    void defaultWaits();

private:
    // Created once in initTestCase() and kept for the whole run, so scripts and recorded frames
    // carry over from case to case unless init() and cleanup() clear them.
    std::unique_ptr<FakeMediaBoard> m_board;
};

void tst_HisiCommunicationTimeouts::initTestCase()
{
    prepareApplication();
    m_board = std::make_unique<FakeMediaBoard>();
    QVERIFY(m_board->port() != 0);
}

void tst_HisiCommunicationTimeouts::init()
{
    // Comes before the login so that connecting already runs under the short waits. It also undoes
    // the timings that heartbeatSilentBoard() and defaultWaits() leave on the shared link.
    link()->setTiming(slowTiming());
    m_board->clearScript();
    QVERIFY(BoardLinkTest::login(*m_board));
    // The login itself puts a frame on the board. Waiting for it before clearing keeps it from
    // arriving later and being counted as part of the case.
    QVERIFY(m_board->waitForFrames(1));
    m_board->clearFrames();
}

void tst_HisiCommunicationTimeouts::cleanup()
{
    // The script goes first, so that a silence or delay set by the case does not also apply to the
    // logout.
    m_board->clearScript();
    QVERIFY(logout(*m_board));
    m_board->clearFrames();
}

void tst_HisiCommunicationTimeouts::silentBoard_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<WaitKind>("wait");

    QTest::newRow("deleteBKG") << DeleteBkg << RequestWait;
    QTest::newRow("reboot") << Reboot << RequestWait;
    QTest::newRow("setPreviewFlag") << Preview << RequestWait;
    QTest::newRow("downloadBKG") << Download << RequestWait;
    QTest::newRow("uploadBKG index") << UploadBkgIndex << RequestWait;
    // A background upload is two exchanges with different waits: the index row silences the first
    // and expects 400 ms, this row lets the index pass and expects 900 ms.
    QTest::newRow("uploadBKG picture data") << UploadBkgData << PictureWait;
    QTest::newRow("uploadOSD") << UploadOsd << PictureWait;
    QTest::newRow("upgrade") << Upgrade << UpgradeWait;
}

void tst_HisiCommunicationTimeouts::silentBoard()
{
    QFETCH(Operation, operation);
    QFETCH(WaitKind, wait);

    Reply silent;
    silent.silent = true;
    switch (operation) {
    case UploadBkgIndex:
        m_board->setReply(kPicture, 2, silent);
        // QTest fails the case if an announced message never appears, so this also checks that the
        // failure is logged. The zero arguments of the upload show up as 1 in the text.
        QTest::ignoreMessage(QtCriticalMsg, "底图数据上传: 方案1 屏幕1 输出卡1, 数据头发送失败");
        break;
    case UploadBkgData: m_board->setReply(kPicture, 3, silent); break;
    default: m_board->setSilent(true); break;
    }

    QTest::ignoreMessage(QtDebugMsg, "recv data-return timeout");
    QElapsedTimer clock;
    clock.start();
    // Starts as true so that an operation the switch does not handle fails the check below instead
    // of passing as a refused request.
    bool ok = true;
    const QImage image = picture(64, 64, Qt::gray);
    switch (operation) {
    case DeleteBkg: ok = link()->deleteBKG(0); break;
    case Reboot: ok = link()->reboot(); break;
    case Preview: ok = link()->setPreviewFlag(true); break;
    case Download: ok = !link()->downloadBKG(0, 0, 0, 0).isNull(); break;
    case UploadBkgIndex:
    case UploadBkgData: ok = link()->uploadBKG(image, 0, 0, 0, 0); break;
    case UploadOsd: ok = link()->uploadOSD(image, 0, 0); break;
    case Upgrade: ok = link()->upgrade(QByteArray(1000, 'u')); break;
    }
    const qint64 elapsed = clock.elapsed();
    QVERIFY(!ok);
    QVERIFY2(elapsed >= waitOf(wait) - 10, qPrintable(QString::number(elapsed)));
    // The 10 ms below and 350 ms above allow for timer and scheduling jitter. A picture wait of
    // 900 ms, for example, must end between 890 and 1249 ms.
    QVERIFY2(elapsed < waitOf(wait) + 350, qPrintable(QString::number(elapsed)));
    // Without an answer to the index the upload must stop, so the picture data is never sent and
    // the index is the one frame recorded.
    if (operation == UploadBkgIndex)
        QCOMPARE(m_board->frames().size(), 1);
    // A failed request leaves the link as it was.
    QVERIFY(link()->isLogin());
    m_board->clearScript();
    QVERIFY(link()->reboot());
}

void tst_HisiCommunicationTimeouts::lateReply_data()
{
    QTest::addColumn<int>("delay");
    QTest::addColumn<int>("result");
    // Both delays are measured against the 400 ms request wait: 200 ms falls inside it and
    // delivers the body, 650 ms falls outside and must return 18 with an empty body.
    QTest::newRow("within the wait") << 200 << 1;
    QTest::newRow("after the wait") << 650 << 18;
}

void tst_HisiCommunicationTimeouts::lateReply()
{
    QFETCH(int, delay);
    QFETCH(int, result);

    Reply late;
    late.delayMs = delay;
    late.body = QByteArray("late");
    m_board->queueReply(kSystem, 9, late);

    HISI_MSG_HEAD_T replyHead;
    QByteArray replyBody;
    QCOMPARE(link()->sendData(head(kSystem, 9, 2, QByteArray()), QByteArray(), replyHead, replyBody,
                              slowTiming().requestWait),
             result);
    QCOMPARE(replyBody, result == 1 ? QByteArray("late") : QByteArray());

    // A reply that came too late never answers the next request.
    QTest::qWait(qMax(0, delay + 100 - slowTiming().requestWait));
    // In the 650 ms row the pause above is 650 + 100 - 400 = 350 ms, so the late frame is in by
    // about 750 ms; in the 200 ms row it is 0. An empty body then shows that this request got its
    // own answer and not the leftover "late".
    QVERIFY(link()->sendData(head(kSystem, 9, 2, QByteArray()), QByteArray(), replyHead, replyBody, 400) == 1);
    QVERIFY(replyBody.isEmpty());
}

void tst_HisiCommunicationTimeouts::foreignFrameNeverSucceeds_data()
{
    QTest::addColumn<Reply>("reply");

    Reply foreignId;
    foreignId.foreignId = true;
    // The body is a decodable picture on purpose: if the link took this frame for the answer,
    // downloadBKG() would have an image to return and the null check would catch it.
    foreignId.body = jpeg(picture(16, 16, Qt::red));
    QTest::newRow("same type, foreign id, code 1") << foreignId;

    Reply foreignType;
    foreignType.type = kPicture;
    foreignType.body = jpeg(picture(16, 16, Qt::red));
    QTest::newRow("foreign type, same id, code 1") << foreignType;

    Reply both;
    both.type = kHeart;
    both.foreignId = true;
    QTest::newRow("heartbeat answer") << both;
}

void tst_HisiCommunicationTimeouts::foreignFrameNeverSucceeds()
{
    QFETCH(Reply, reply);
    m_board->setReply(kDownload, 1, reply);

    QTest::ignoreMessage(QtDebugMsg, "recv data-return timeout");
    QElapsedTimer clock;
    clock.start();
    QVERIFY(link()->downloadBKG(0, 0, 0, 0).isNull());
    // Running to the full wait shows that the foreign frame was passed over and the link kept
    // listening, rather than failing as soon as the frame came in.
    QVERIFY(clock.elapsed() >= slowTiming().requestWait - 10);
    QVERIFY(link()->isLogin());
}

void tst_HisiCommunicationTimeouts::shortBody()
{
    Reply reply;
    reply.body = QByteArray(10, 'b');
    // The header promises 100 bytes and only 10 follow. The partial body must not reach the
    // caller, and the login has to survive.
    reply.announcedSize = 100;
    m_board->setReply(kSystem, 9, reply);

    QTest::ignoreMessage(QtDebugMsg, "recv data-return-body fail");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^数据接收超时: ")));
    HISI_MSG_HEAD_T replyHead;
    QByteArray replyBody;
    QCOMPARE(link()->sendData(head(kSystem, 9, 2, QByteArray()), QByteArray(), replyHead, replyBody, 400),
             int(HISI_RECV_INCOMPLETE));
    QVERIFY(replyBody.isEmpty());
    QVERIFY(link()->isLogin());
}

// A board that sends its reply a few bytes at a time, each piece well within the wait: the
// request ends at its wait however the bytes arrive.
void tst_HisiCommunicationTimeouts::trickledReplyEndsAtTheWait_data()
{
    QTest::addColumn<int>("bodySize");
    QTest::addColumn<int>("pieceSize");
    QTest::newRow("header and body, 4 bytes a piece") << 200 << 4;
    QTest::newRow("long body, 40 bytes a piece") << 2000 << 40;
}

void tst_HisiCommunicationTimeouts::trickledReplyEndsAtTheWait()
{
    QFETCH(int, bodySize);
    QFETCH(int, pieceSize);
    constexpr int kPause = 60;
    Reply reply;
    reply.body = QByteArray(bodySize, 't');
    reply.trickle = pieceSize;
    reply.tricklePauseMs = kPause;
    m_board->setReply(kSystem, 9, reply);
    // The full reply must take far longer than the wait, or the case proves nothing. With 200
    // bytes in pieces of 4 that is 224 / 4 * 60 = 3360 ms, with 2000 in pieces of 40 it is 50 * 60
    // = 3000 ms, both above 5 * 400 = 2000 ms.
    const int dripMs = (24 + bodySize) / pieceSize * kPause;
    QVERIFY(dripMs > 5 * slowTiming().requestWait);

    QElapsedTimer clock;
    clock.start();
    HISI_MSG_HEAD_T replyHead;
    QByteArray replyBody;
    const int result = link()->sendData(head(kSystem, 9, 2, QByteArray()), QByteArray(), replyHead, replyBody,
                                        slowTiming().requestWait);
    const qint64 elapsed = clock.elapsed();
    QCOMPARE(result, int(HISI_RECV_INCOMPLETE));
    // Pieces come every 60 ms, so a wait that restarted with each piece would run for the whole 3
    // seconds or more and break this limit.
    QVERIFY2(elapsed < slowTiming().requestWait + 500, qPrintable(QString::number(elapsed)));
    QVERIFY(replyBody.isEmpty());
    // Let the rest arrive so it cannot leak into a later case.
    QTest::qWait(int(dripMs - elapsed) + 300);
}

void tst_HisiCommunicationTimeouts::incompleteHeader()
{
    Reply reply;
    reply.splitHeaderAt = 10;
    reply.splitPauseMs = 1500;
    m_board->setReply(kSystem, 1, reply);

    QTest::ignoreMessage(QtDebugMsg, "recv data-return-head fail");
    QElapsedTimer clock;
    clock.start();
    HISI_MSG_HEAD_T replyHead;
    QByteArray replyBody;
    QCOMPARE(link()->sendData(head(kSystem, 1, 2, QByteArray()), QByteArray(), replyHead, replyBody, 400),
             int(HISI_RECV_INCOMPLETE));
    // The first bytes come at once; the rest of the header gets what is left of the wait.
    QVERIFY(clock.elapsed() >= 390);
    // The rest of the header is held back for 1500 ms, so ending below 1000 ms shows that the
    // request did not stay for it.
    QVERIFY(clock.elapsed() < 1000);
    // Let the rest arrive so it cannot leak into a later case.
    QTest::qWait(1300);
}

void tst_HisiCommunicationTimeouts::boardDropsDuringHeader()
{
    Reply reply;
    reply.splitHeaderAt = 10;
    reply.splitPauseMs = 3000;
    m_board->setReply(kSystem, 1, reply);
    // Events are processed while the header completes; the drop is noticed there.
    QTimer::singleShot(100, this, [this] { m_board->closeClients(); });

    QElapsedTimer clock;
    clock.start();
    HISI_MSG_HEAD_T replyHead;
    QByteArray replyBody;
    QCOMPARE(link()->sendData(head(kSystem, 1, 2, QByteArray()), QByteArray(), replyHead, replyBody, 2000),
             int(HISI_RECV_INCOMPLETE));
    // The wait is 2000 ms and the header pause 3000 ms, so an end before 1500 ms can only come
    // from the connection closed at 100 ms.
    QVERIFY(clock.elapsed() < 1500);
    QVERIFY(!link()->isLogin());
}

void tst_HisiCommunicationTimeouts::heartbeatSilentBoard()
{
    HisiCommunication::Timing timing = slowTiming();
    timing.heartbeatInterval = 200;
    link()->setTiming(timing);
    m_board->setSilent(true);

    QTest::ignoreMessage(QtWarningMsg, "心跳超时");
    QElapsedTimer clock;
    clock.start();
    QVERIFY(QTest::qWaitFor([] { return !link()->isLogin(); }, 5000));
    // One tick: three attempts of one heartbeat wait each, then the link is closed.
    QCOMPARE(m_board->frames(kHeart).size(), 3);
    // One interval of 200 ms plus three waits of 300 ms gives 1100 ms, less 20 ms for timer
    // jitter.
    QVERIFY(clock.elapsed() >= 200 + 3 * 300 - 20);
    QVERIFY(m_board->waitForOpenConnections(0));
    // Longer than two heartbeat intervals, so a timer still running after the close would show up
    // as a fourth frame.
    QTest::qWait(500);
    QCOMPARE(m_board->frames(kHeart).size(), 3);
}

void tst_HisiCommunicationTimeouts::connectTimeoutIsAborted()
{
    // init() has already logged in, and this case needs to start a connection of its own.
    QVERIFY(logout(*m_board));
    StuckListener stuck;
    if (!stuck.isStuck())
        QSKIP("the loopback listener accepted every connection");

    link()->setServerPort(stuck.port());
    QTest::ignoreMessage(QtWarningMsg,
                         qPrintable(QStringLiteral("connectToHost timeout 127.0.0.1 %1").arg(stuck.port())));
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!link()->connectTcpServer(QStringLiteral("127.0.0.1")));
    QVERIFY(clock.elapsed() >= slowTiming().connectWait - 10);
    QVERIFY(!link()->isLogin());

    // The next login starts clean and reaches the board it names.
    m_board->clearFrames();
    QVERIFY(BoardLinkTest::login(*m_board));
    QVERIFY(link()->reboot());
    // One frame from the login and one from the reboot. A higher count would mean something was
    // carried over from the aborted attempt.
    QCOMPARE(m_board->frames().size(), 2);
}

void tst_HisiCommunicationTimeouts::defaultWaits()
{
    const HisiCommunication::Timing defaults;
    QCOMPARE(defaults.connectWait, 6000);
    QCOMPARE(defaults.requestWait, 6000);
    QCOMPARE(defaults.heartbeatWait, 3000);
    QCOMPARE(defaults.heartbeatInterval, 5000);
    QCOMPARE(defaults.pictureWait, 50000);
    QCOMPARE(defaults.upgradeWait, 40000);
    QCOMPARE(HisiCommunication::kDefaultPort, quint16(5001));

    // One operation sits out the real wait of the media board.
    link()->setTiming(defaults);
    // Set only after the login in init(), so the silence meets the single request measured here,
    // which has to last about 6000 ms.
    m_board->setSilent(true);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!link()->deleteOSD(0));
    QVERIFY(clock.elapsed() >= 5990);
    QVERIFY(clock.elapsed() < 7000);
}

QTEST_MAIN(tst_HisiCommunicationTimeouts)
#include "tst_HisiCommunicationTimeouts.moc"
