/*
 * Runs a DecoderCommunication against a FakeDecoder over loopback TCP and checks login, framing,
 * time-outs, heartbeats and the bytes of the operations. Each test gets a new card and link, may
 * script the card's next or standing answers, calls the link, and then compares the result, the
 * signals and the requests the card recorded. Expected warnings are announced before the call that
 * logs them, because an announced message that never comes fails the test. The login word and the
 * port come from QSettings, which outlive a test, so cleanup() removes both keys.
 */
#include "AllocationPeak.h"
#include "DecoderTestSupport.h"

#include <QElapsedTimer>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using namespace DecoderTest;
using com::kq::protobuf::Channel;
using com::kq::protobuf::Decoder;
using com::kq::protobuf::DecoderManage;
using com::kq::protobuf::NetworkConfig;
using com::kq::protobuf::VersionInfo;
using com::kq::protobuf::VideoSource;
using com::kq::protobuf::VideoSourceGroup;
using com::kq::protobuf::VideoSourceGroupManage;
using Behaviour = FakeDecoder::Behaviour;

// Qt Test calls init() before and cleanup() after each test and each data row, so card and link
// carry nothing over from one row to the next.
class tst_DecoderCommunication : public QObject
{
    Q_OBJECT

private:
    // One card and one link per test, logged in unless the test says otherwise.
    std::unique_ptr<FakeDecoder> card;
    std::unique_ptr<DecoderCommunication> link;

    // Passes the port on which the fake card listens. portFromSettings() leaves that argument out,
    // so that the configured port is used instead.
    bool login()
    {
        return link->connectTcpServer(QStringLiteral("127.0.0.1"), card->port());
    }
    // Gives an empty array when nothing was recorded, since last() must not be called on an empty
    // list.
    static QByteArray lastBody(const FakeDecoder &fake)
    {
        const auto all = fake.requests();
        return all.isEmpty() ? QByteArray() : all.last().body;
    }

private slots:
    void init();
    void cleanup();

    void defaults();
    void loginSucceeds();
    void loginRefused_data();
    void loginRefused();
    void loginWordFromSettings();
    void loginWordNeverLogged();
    void portFromSettings_data();
    void portFromSettings();
    void connectRefused();
    void socketLostDuringLogin();
    void secondDecoderReplacesFirst();

    void sizeMismatchSendsNothing();
    void negativeWaitIsNoWait();
    void notConnectedYields34();
    void socketDownYields14();
    void decoderCodePassesThrough();
    void replyBodyAboveBoundRefused();
    void replyBodyBufferGrowsWithTheBytes();
    void foreignReplyDroppedThenOwnAccepted_data();
    void foreignReplyDroppedThenOwnAccepted();
    void otherSubtypeAccepted();
    void splitFramesReassembled_data();
    void splitFramesReassembled();
    void refusedReplyBodyDoesNotLinger();
    void reentrantRequestRefused();
    void messageIdsIncrease();

    void remoteCloseEmitsOnce_data();
    void remoteCloseEmitsOnce();
    void socketNoticesInEitherOrder_data();
    void socketNoticesInEitherOrder();
    void timeoutErrorsKeepLink();
    void closeConnectionEmitsNothing();
    void disconnectEmitsOnce();
    void heartbeatRestartsAfterRequest();
    void heartbeatGoesOutWhenQuiet();
    void keepLifeSendsNothingWhenClosed();
    void heartbeatTwoFailuresThenSuccessKeepsLink();
    void heartbeatFailureCodesBoundedPerTick();

    void networkMacBothWays_data();
    void networkMacBothWays();
    void setNetworkDropsLink();
    void setNetworkFailureKeepsLink();
    void getNetworkBadBody();
    void videoSourcesRoundTrip();
    void onvifSearch();
    void getDecoderSelects_data();
    void getDecoderSelects();
    void windowStyleOutOfRange_data();
    void windowStyleOutOfRange();
    void requestBodies_data();
    void requestBodies();
    void nullOutputsSendNothing();
    void versionQuery();
    void failedOperationsWarn_data();
    void failedOperationsWarn();
};

void tst_DecoderCommunication::init()
{
    card = std::make_unique<FakeDecoder>();
    link = std::make_unique<DecoderCommunication>();
    // Set before any login, so that even the first connect runs with the short waits.
    link->setTiming(fastTiming());
    // A word left behind by an interrupted run would be sent in place of the default one, and the
    // plain login() would be refused.
    QSettings(QStringLiteral("zq"), QStringLiteral("Tessellon")).remove(QLatin1String(DecoderCommunication::LoginCredentialKey));
}

void tst_DecoderCommunication::cleanup()
{
    // The link goes first, while the card still exists, so that the end of the card cannot reach
    // it as a lost connection.
    link.reset();
    card.reset();
    QSettings settings(QStringLiteral("zq"), QStringLiteral("Tessellon"));
    settings.remove(QLatin1String(DecoderCommunication::LoginCredentialKey));
    settings.remove(QLatin1String(DecoderCommunication::PortKey));
}

// Reads a default-constructed DecoderTiming and not the short test waits, so this pins the values
// used when nobody calls setTiming().
void tst_DecoderCommunication::defaults()
{
    const DecoderTiming t;
    QCOMPARE(t.connectMs, 6000);
    QCOMPARE(t.requestMs, 6000);
    QCOMPARE(t.heartbeatMs, 2000);
    QCOMPARE(t.heartIntervalMs, 5000);
    QCOMPARE(t.configMs, 120000);
    QCOMPARE(t.controlHoldMs, 40000);
    QCOMPARE(DecoderCommunication::DefaultPort, quint16(5000));
    QCOMPARE(DecoderCommunication::getInstance(), DecoderCommunication::getInstance());
    // The tests build links of their own, so the shared instance is expected to be still
    // unconnected.
    QVERIFY(!DecoderCommunication::getInstance()->isConnected);
    QVERIFY(!link->isHeartActive());
}

// A login counts as complete only when the state, the heartbeat and the signal agree: isConnected
// is set, the heartbeat runs and connected() came exactly once.
void tst_DecoderCommunication::loginSucceeds()
{
    QSignalSpy connected(link.get(), &DecoderCommunication::connected);
    QSignalSpy disconnected(link.get(), &DecoderCommunication::disconnected);
    QTest::ignoreMessage(QtInfoMsg, "登录验证成功！");
    QVERIFY(login());
    QVERIFY(link->isConnected);
    QVERIFY(link->isHeartActive());
    QCOMPARE(connected.count(), 1);
    QCOMPARE(disconnected.count(), 0);

    const auto logins = card->requests(DECODER_MSG_LOGIN);
    QCOMPARE(logins.size(), 1);
    QCOMPARE(int(logins.at(0).head.MSG_SUBTYPE), 0);
    QCOMPARE(int(logins.at(0).head.MSG_RET_CODE), 0);
    // The body is parsed back to show that the same word goes out as user name and as password.
    com::kq::protobuf::LoginRequest request;
    QVERIFY(request.ParseFromArray(logins.at(0).body.constData(), logins.at(0).body.size()));
    QCOMPARE(request.username(), std::string("qovet"));
    QCOMPARE(request.password(), std::string("qovet"));
    // MSG_ID is the time in milliseconds.
    QVERIFY(qAbs(logins.at(0).head.MSG_ID - QDateTime::currentMSecsSinceEpoch()) < 60000);
}

// Codes 31 and 32 have texts of their own, while other codes are named by number. The row with
// code 0 shows that zero is a refusal too: an accepted request yields 1.
void tst_DecoderCommunication::loginRefused_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("warning");
    QTest::newRow("no such user") << 31 << QStringLiteral("用户不存在！");
    QTest::newRow("wrong password") << 32 << QStringLiteral("用户名密码错误！");
    QTest::newRow("code 0") << 0 << QStringLiteral("登录设备失败，错误码0");
    QTest::newRow("code 9") << 9 << QStringLiteral("登录设备失败，错误码9");
}

// A refused login leaves no half-open state: no signal in either direction, no heartbeat, and the
// TCP connection closed.
void tst_DecoderCommunication::loginRefused()
{
    QFETCH(int, code);
    QFETCH(QString, warning);
    Behaviour refuse;
    refuse.retCode = code;
    card->pushBehaviour(DECODER_MSG_LOGIN, refuse);
    QSignalSpy connected(link.get(), &DecoderCommunication::connected);
    QSignalSpy disconnected(link.get(), &DecoderCommunication::disconnected);
    QTest::ignoreMessage(QtWarningMsg, warning.toUtf8().constData());
    QVERIFY(!login());
    QVERIFY(!link->isConnected);
    QVERIFY(!link->isHeartActive());
    QCOMPARE(connected.count(), 0);
    QCOMPARE(disconnected.count(), 0);
    // The card notices the closed socket only when events are processed, so the count is polled
    // and not read once.
    QTRY_COMPARE(card->connectionCount(), 0);
}

// Logs in three times over one link to show that the word is read from the settings at each
// connect. First the default word meets a card that expects another user, then the stored word
// fits, then the card keeps the user but wants another password, which gives the other warning.
void tst_DecoderCommunication::loginWordFromSettings()
{
    card->setCredential(QStringLiteral("s3cret"), QStringLiteral("s3cret"));
    QTest::ignoreMessage(QtWarningMsg, "用户不存在！");
    QVERIFY(!login());
    QSettings(QStringLiteral("zq"), QStringLiteral("Tessellon"))
        .setValue(QLatin1String(DecoderCommunication::LoginCredentialKey), QStringLiteral("s3cret"));
    QVERIFY(login());
    // The first argument still matches the stored word and only the second differs, so the card
    // gets past the user name and refuses the password.
    card->setCredential(QStringLiteral("s3cret"), QStringLiteral("other"));
    QTest::ignoreMessage(QtWarningMsg, "用户名密码错误！");
    QVERIFY(!login());
}

// Neither the login word nor a camera password reaches the log.
void tst_DecoderCommunication::loginWordNeverLogged()
{
    QSettings(QStringLiteral("zq"), QStringLiteral("Tessellon"))
        .setValue(QLatin1String(DecoderCommunication::LoginCredentialKey), QStringLiteral("W0rdXyz"));
    card->setCredential(QStringLiteral("W0rdXyz"), QStringLiteral("W0rdXyz"));
    // Starts before the login, so the whole login exchange is captured as well.
    LogCapture log;
    QVERIFY(login());
    VideoSourceGroupManage groups;
    // One camera serves both calls below: its password travels once inside the source list and
    // once as the body of a camera control request.
    VideoSource *camera = groups.add_groups()->add_videosources();
    camera->set_password("CamPassQ");
    QVERIFY(link->setVideoSource(groups));
    QVERIFY(link->ptzControl(DECODER_PTZ_UP, *camera));
    // Shows that the capture really saw the traffic. Without it the two negative checks would also
    // pass on an empty log.
    QVERIFY(log.contains(QStringLiteral("send MSG_HEAD MSG_TYPE[1] MSG_SUBTYPE[0]")));
    QVERIFY(!log.contains(QStringLiteral("W0rdXyz")));
    QVERIFY(!log.contains(QStringLiteral("CamPassQ")));
}

// Qt Test builds this table before init() creates the card, so its port is not known yet. The
// values -1 and "card" mark the rows where the test puts in the real port, as a number or as text.
void tst_DecoderCommunication::portFromSettings_data()
{
    QTest::addColumn<QVariant>("setting");
    QTest::addColumn<bool>("valid");
    QTest::newRow("none") << QVariant() << false;
    QTest::newRow("the card's port") << QVariant(-1) << true;
    QTest::newRow("as text") << QVariant(QStringLiteral("card")) << true;
    QTest::newRow("zero") << QVariant(0) << false;
    QTest::newRow("above 65535") << QVariant(70000) << false;
    // The third character is the letter O, so the text does not convert to a number.
    QTest::newRow("no number") << QVariant(QStringLiteral("50O1")) << false;
}

// A card on another port than 5000 (the Simulator's on loopback) is reached through the
// setting; a setting that is no port number leaves the default.
void tst_DecoderCommunication::portFromSettings()
{
    QFETCH(QVariant, setting);
    QFETCH(bool, valid);
    QSettings settings(QStringLiteral("zq"), QStringLiteral("Tessellon"));
    // Replaces the two markers by the card's port; the other rows keep their value as given.
    if (setting == QVariant(-1))
        setting = int(card->port());
    else if (setting == QVariant(QStringLiteral("card")))
        setting = QString::number(card->port());
    // The row "none" writes no key at all, which is the case of a setting that was never made.
    if (setting.isValid())
        settings.setValue(QLatin1String(DecoderCommunication::PortKey), setting);
    settings.sync();
    // A missing key falls back to the default silently; only a value that is present but unusable
    // is worth a warning.
    if (setting.isValid() && !valid)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Decoder/Port is no port number")));
    const quint16 port = DecoderCommunication::configuredPort();
    QCOMPARE(port, valid ? card->port() : DecoderCommunication::DefaultPort);
    if (valid) {
        // Connects without a port argument, so the login can reach the card only through the
        // setting.
        QVERIFY(link->connectTcpServer(QStringLiteral("127.0.0.1")));
        QCOMPARE(card->requests(DECODER_MSG_LOGIN).size(), 1);
    }
}

void tst_DecoderCommunication::connectRefused()
{
    // Listens for a moment to get a free port from the system and then closes it again, so that a
    // port with no listener is known.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    QSignalSpy connected(link.get(), &DecoderCommunication::connected);
    QSignalSpy disconnected(link.get(), &DecoderCommunication::disconnected);
    // The pattern holds the address and the port, so the warning must name the target that was
    // tried.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^connectToHost timeout \"127.0.0.1\" %1$").arg(port)));
    QVERIFY(!link->connectTcpServer(QStringLiteral("127.0.0.1"), port));
    QVERIFY(!link->isConnected);
    QCOMPARE(connected.count() + disconnected.count(), 0);
    // The link is usable afterwards.
    QVERIFY(login());
}

// The card drops the connection while the login waits: disconnected() before any connected().
void tst_DecoderCommunication::socketLostDuringLogin()
{
    // The connection breaks after the TCP connect but before the login reply. A refused login
    // emits nothing, whereas this loss is reported, even though connected() was never emitted.
    Behaviour close;
    close.closeConnection = true;
    card->pushBehaviour(DECODER_MSG_LOGIN, close);
    QSignalSpy connected(link.get(), &DecoderCommunication::connected);
    QSignalSpy disconnected(link.get(), &DecoderCommunication::disconnected);
    QVERIFY(!login());
    QVERIFY(!link->isConnected);
    QCOMPARE(connected.count(), 0);
    QCOMPARE(disconnected.count(), 1);
    // Leaves time for a late second notice from the same socket, which must not be passed on.
    QTest::qWait(50);
    QCOMPARE(disconnected.count(), 1);
}

// Connecting to another card while logged in replaces the old connection without a disconnected():
// listeners see connected() twice and nothing in between.
void tst_DecoderCommunication::secondDecoderReplacesFirst()
{
    FakeDecoder second;
    QSignalSpy connected(link.get(), &DecoderCommunication::connected);
    QSignalSpy disconnected(link.get(), &DecoderCommunication::disconnected);
    QVERIFY(login());
    QTRY_COMPARE(card->connectionCount(), 1);
    QVERIFY(link->connectTcpServer(QStringLiteral("127.0.0.1"), second.port()));
    QCOMPARE(connected.count(), 2);
    QCOMPARE(disconnected.count(), 0);
    QTRY_COMPARE(card->connectionCount(), 0);
    QCOMPARE(second.connectionCount(), 1);
    // The temporary VersionInfo lives until the end of the full expression, so the pointer stays
    // valid for the whole call. Only the success matters here, not the content.
    QVERIFY(link->getVersion(&*std::make_unique<VersionInfo>()));
    QCOMPARE(second.requests(DECODER_MSG_QUERY).size(), 1);
    QCOMPARE(card->requests(DECODER_MSG_QUERY).size(), 0);
}

// The header announces 2 bytes while the body has 3. The check comes before the one for the
// connection: the first call, made without a login, yields 27 and not the 34 of a closed link.
void tst_DecoderCommunication::sizeMismatchSendsNothing()
{
    DECODER_MSG_HEAD_T head;
    head.MSG_TYPE = DECODER_MSG_CONTROL;
    head.MSG_SIZE = 2;
    QTest::ignoreMessage(QtWarningMsg, "send data fail: 27");
    QCOMPARE(link->sendData(head, QByteArray("abc"), 100), int(DECODER_SEND_SIZE_MISMATCH));
    QVERIFY(login());
    // Drops the recorded login, so that a count of zero below means that nothing was sent after
    // it.
    card->clearRequests();
    QTest::ignoreMessage(QtWarningMsg, "send data fail: 27");
    QCOMPARE(link->sendData(head, QByteArray("abc"), 100), int(DECODER_SEND_SIZE_MISMATCH));
    QTest::qWait(30);
    QCOMPARE(card->requests().size(), 0);
}

// A negative wait is no wait, never an endless one.
void tst_DecoderCommunication::negativeWaitIsNoWait()
{
    QVERIFY(login());
    // The card takes the request and does not answer, so the length of the wait alone decides when
    // sendData() returns.
    Behaviour silent;
    silent.silent = true;
    card->pushBehaviour(DECODER_MSG_CONTROL, silent);
    DECODER_MSG_HEAD_T head;
    head.MSG_TYPE = DECODER_MSG_CONTROL;
    QTest::ignoreMessage(QtWarningMsg, "recv data-return timeout");
    QElapsedTimer elapsed;
    elapsed.start();
    QCOMPARE(link->sendData(head, -1), int(DECODER_SEND_TIMEOUT));
    // The limit lies below the 700 ms of fastTiming(), so falling back to the usual request wait
    // would fail here as well. Qt's own wait functions take -1 as no time limit, which is why a
    // negative value must not reach them unchanged.
    QVERIFY(elapsed.elapsed() < 500);
}

void tst_DecoderCommunication::notConnectedYields34()
{
    DECODER_MSG_HEAD_T head;
    head.MSG_TYPE = DECODER_MSG_QUERY;
    QTest::ignoreMessage(QtWarningMsg, "send data fail: 34");
    QCOMPARE(link->sendData(head, 100), int(DECODER_SEND_NOT_LOGGED_IN));
    // A request refused for want of a login must not start the heartbeat, although a successful
    // one does.
    QVERIFY(!link->isHeartActive());
}

// The link still counts as open but its socket is gone (its notices were lost).
void tst_DecoderCommunication::socketDownYields14()
{
    QVERIFY(login());
    // The socket is a child object of the link, which lets the test reach it without an accessor.
    auto *socket = link->findChild<QTcpSocket *>();
    QVERIFY(socket);
    // With its signals blocked, the socket closes without telling the link. isConnected therefore
    // stays true, and sendData() has to find out from the socket itself.
    socket->blockSignals(true);
    socket->abort();
    socket->blockSignals(false);
    QVERIFY(link->isConnected);
    DECODER_MSG_HEAD_T head;
    head.MSG_TYPE = DECODER_MSG_CONTROL;
    QTest::ignoreMessage(QtWarningMsg, "send data fail: 14");
    QCOMPARE(link->sendData(head, 100), int(DECODER_SEND_SOCKET_DOWN));
}

// A code other than success is returned as it came and does not end the link. The scripted refusal
// serves one request only, so the same header yields 5 first and 1 afterwards.
void tst_DecoderCommunication::decoderCodePassesThrough()
{
    QVERIFY(login());
    Behaviour refuse;
    refuse.retCode = 5;
    card->pushBehaviour(DECODER_MSG_CONTROL, refuse);
    DECODER_MSG_HEAD_T head;
    head.MSG_TYPE = DECODER_MSG_CONTROL;
    head.MSG_SUBTYPE = DECODER_CONTROL_REBOOT;
    QCOMPARE(link->sendData(head, 500), 5);
    QCOMPARE(link->sendData(head, 500), 1);
    QVERIFY(link->isConnected);
}

void tst_DecoderCommunication::replyBodyAboveBoundRefused()
{
    QVERIFY(login());
    Behaviour huge;
    // Widened before the addition, so that one above the bound is computed without wrapping.
    huge.claimedSize = qint64(DecoderCommunication::MaxReplyBodySize) + 1;
    card->pushBehaviour(DECODER_MSG_QUERY, huge);
    DECODER_MSG_HEAD_T head;
    head.MSG_TYPE = DECODER_MSG_QUERY;
    head.MSG_SUBTYPE = DECODER_QUERY_VIDEO_SOURCE;
    DECODER_MSG_HEAD_T replyHead;
    // Filled beforehand to show that a refused reply leaves the caller's body as it was.
    QByteArray replyBody("untouched");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^recv MSG_BODY too large")));
    QCOMPARE(link->sendData(head, QByteArray(), replyHead, replyBody, 500), int(DECODER_SEND_BODY_TOO_LARGE));
    QCOMPARE(replyBody, QByteArray("untouched"));
    // The bound itself is accepted.
    QVERIFY(DecoderCommunication::MaxReplyBodySize >= 4u * 1024 * 1024);
}

// A header that announces the largest body the link takes, then a few bytes in small pieces:
// each read takes only what arrived, not the announced size.
void tst_DecoderCommunication::replyBodyBufferGrowsWithTheBytes()
{
    QVERIFY(login());
    // The header promises the largest body, but 1024 bytes follow in 16 pieces of 64, with pauses
    // of 2 ms. They arrive well inside the 300 ms wait, which then runs out with the body
    // incomplete, so the reply counts as broken.
    Behaviour cut;
    cut.overrideBody = true;
    cut.body = QByteArray(1024, 'b');
    cut.claimedSize = qint64(DecoderCommunication::MaxReplyBodySize);
    cut.chunkSize = 64;
    cut.chunkPauseMs = 2;
    card->pushBehaviour(DECODER_MSG_QUERY, cut);
    DECODER_MSG_HEAD_T head;
    head.MSG_TYPE = DECODER_MSG_QUERY;
    head.MSG_SUBTYPE = DECODER_QUERY_VIDEO_SOURCE;
    DECODER_MSG_HEAD_T replyHead;
    QByteArray replyBody;
    // Created after the scripted body, so that the set-up above is not part of the measurement.
    AllocationPeak peak;
    QCOMPARE(link->sendData(head, QByteArray(), replyHead, replyBody, 300), int(DECODER_SEND_REPLY_BROKEN));
    // The bound is at least 4 MiB, as replyBodyAboveBoundRefused() checks. Reserving the announced
    // size in one go would therefore pass this limit of 1 MiB by far.
    QVERIFY2(peak.peakAbove() < 1024 * 1024, qPrintable(QString::number(peak.peakAbove())));
}

void tst_DecoderCommunication::foreignReplyDroppedThenOwnAccepted_data()
{
    QTest::addColumn<bool>("split");
    QTest::newRow("together") << false;
    QTest::newRow("split in small pieces") << true;
}

// A reply to another request (other MSG_ID) ahead of ours is read past, body and all.
void tst_DecoderCommunication::foreignReplyDroppedThenOwnAccepted()
{
    QFETCH(bool, split);
    QVERIFY(login());
    VersionInfo version;
    version.set_version("2.1");
    card->setVersion(version);
    Behaviour behaviour;
    behaviour.precedeWithForeign = true;
    if (split) {
        // Pieces of 7 bytes with pauses make the link drop the foreign reply while it is still
        // arriving, instead of finding it whole in the buffer.
        behaviour.chunkSize = 7;
        behaviour.chunkPauseMs = 3;
    }
    card->pushBehaviour(DECODER_MSG_QUERY, behaviour);
    // The foreign reply is dropped with a warning and the same call goes on waiting, so
    // getVersion() succeeds without a second request.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^drop reply of another request")));
    VersionInfo out;
    QVERIFY(link->getVersion(&out));
    QCOMPARE(out.version(), std::string("2.1"));
}

// The card answers the version query with subtype 99. The reply is still taken, so a reply's
// subtype does not decide whether it belongs to the request.
void tst_DecoderCommunication::otherSubtypeAccepted()
{
    QVERIFY(login());
    VersionInfo version;
    version.set_version("v");
    card->setVersion(version);
    Behaviour behaviour;
    behaviour.subtype = 99;
    card->pushBehaviour(DECODER_MSG_QUERY, behaviour);
    VersionInfo out;
    QVERIFY(link->getVersion(&out));
    QCOMPARE(out.version(), std::string("v"));
}

// The chunk size moves the breaks between reads into the header, the body or every byte. The extra
// bytes come on top of the reply and belong to no frame, so the link has to get rid of them before
// it reads the next one.
void tst_DecoderCommunication::splitFramesReassembled_data()
{
    QTest::addColumn<int>("chunk");
    QTest::addColumn<QByteArray>("extra");
    QTest::newRow("header split") << 5 << QByteArray();
    QTest::newRow("byte by byte") << 1 << QByteArray();
    QTest::newRow("body split with extra bytes") << 30 << QByteArray("\x01\x02\x03", 3);
    QTest::newRow("whole with extra bytes") << 0 << QByteArray(40, 'z');
}

void tst_DecoderCommunication::splitFramesReassembled()
{
    QFETCH(int, chunk);
    QFETCH(QByteArray, extra);
    QVERIFY(login());
    VideoSourceGroupManage groups;
    // Three groups of four cameras give the ids 0 to 11 (g * 4 + s, the last one 2 * 4 + 3) and a
    // body long enough to be cut in many places.
    for (int g = 0; g < 3; ++g) {
        auto *group = groups.add_groups();
        group->set_groupname(QStringLiteral("组%1").arg(g).toStdString());
        for (int s = 0; s < 4; ++s) {
            auto *source = group->add_videosources();
            source->set_name("cam");
            source->set_addr("10.0.0.1");
            source->set_id(g * 4 + s);
        }
    }
    card->setVideoSources(groups);
    Behaviour behaviour;
    behaviour.chunkSize = chunk;
    behaviour.chunkPauseMs = 1;
    behaviour.extra = extra;
    card->pushBehaviour(DECODER_MSG_QUERY, behaviour);
    VideoSourceGroupManage out;
    QVERIFY(link->getVideoSource(&out));
    // Comparing the serialized bytes covers all fields at once, including the order of groups and
    // cameras.
    QCOMPARE(bytes(out), bytes(groups));
    // The next request is not confused by what came before.
    QVERIFY(link->getVideoSource(&out));
    QCOMPARE(bytes(out), bytes(groups));
}

// A refusal with a body must not leave that body to be read as the next reply.
void tst_DecoderCommunication::refusedReplyBodyDoesNotLinger()
{
    QVERIFY(login());
    Behaviour refuse;
    refuse.retCode = 7;
    refuse.overrideBody = true;
    refuse.body = QByteArray(64, '\x0a');
    card->pushBehaviour(DECODER_MSG_QUERY, refuse);
    VersionInfo out;
    // The refusal still makes getVersion() fail with its own warning; the body that came with it
    // is not taken for a version.
    QTest::ignoreMessage(QtWarningMsg, "获取版本信息失败！");
    QVERIFY(!link->getVersion(&out));
    VersionInfo version;
    version.set_version("ok");
    card->setVersion(version);
    // Uses the same connection, so a leftover of the 64 bytes would be read in place of this
    // reply's header.
    QVERIFY(link->getVersion(&out));
    QCOMPARE(out.version(), std::string("ok"));
}

// A request started from an event handler while another one waits fails at once.
void tst_DecoderCommunication::reentrantRequestRefused()
{
    QVERIFY(login());
    VersionInfo version;
    version.set_version("first");
    card->setVersion(version);
    Behaviour slow;
    slow.chunkSize = 4;
    slow.chunkPauseMs = 40; // the header trickles in: the link processes events meanwhile
    card->pushBehaviour(DECODER_MSG_QUERY, slow);
    // Starting values opposite to the expected ones: a handler that never ran cannot pass the
    // checks at the end.
    bool innerResult = true;
    bool innerRan = false;
    // Fires once the outer getVersion() processes events during its wait, which puts the inner
    // request in the middle of the outer one.
    QTimer::singleShot(0, this, [&] {
        NetworkConfig config;
        innerResult = link->getNetworkPara(&config);
        innerRan = true;
    });
    // The inner call logs twice: once for the lock it could not get and once for the failed
    // operation.
    QTest::ignoreMessage(QtWarningMsg, "QMutex tryLock false");
    QTest::ignoreMessage(QtWarningMsg, "获取网络参数失败！");
    VersionInfo out;
    QVERIFY(link->getVersion(&out));
    QVERIFY(innerRan);
    QVERIFY(!innerResult);
    QCOMPARE(out.version(), std::string("first"));
    // Only the outer query reached the card; the inner one was turned away before anything was
    // sent.
    QCOMPARE(card->requests(DECODER_MSG_QUERY).size(), 1);
}

// The ids come from the clock in milliseconds, and several requests over loopback can fall into
// the same one. The order must be strict even then, because replies are matched to requests by
// this id.
void tst_DecoderCommunication::messageIdsIncrease()
{
    QVERIFY(login());
    DECODER_MSG_HEAD_T head;
    head.MSG_TYPE = DECODER_MSG_CONTROL;
    head.MSG_ID = 42; // ignored: the link stamps every request
    for (int i = 0; i < 5; ++i)
        QCOMPARE(link->sendData(head, 500), 1);
    const auto sent = card->requests(DECODER_MSG_CONTROL);
    QCOMPARE(sent.size(), 5);
    for (int i = 1; i < sent.size(); ++i)
        QVERIFY(sent.at(i).head.MSG_ID > sent.at(i - 1).head.MSG_ID);
}

void tst_DecoderCommunication::remoteCloseEmitsOnce_data()
{
    QTest::addColumn<bool>("reset");
    QTest::newRow("orderly close") << false;
    QTest::newRow("connection reset") << true;
}

// Whichever of the socket's error and its disconnection comes first, the link ends once.
void tst_DecoderCommunication::remoteCloseEmitsOnce()
{
    QFETCH(bool, reset);
    QVERIFY(login());
    QSignalSpy disconnected(link.get(), &DecoderCommunication::disconnected);
    card->dropClients(reset);
    // The loss arrives through the event loop, so the first signal is polled for; the fixed wait
    // further down then looks for a second one.
    QTRY_COMPARE(disconnected.count(), 1);
    QVERIFY(!link->isConnected);
    QVERIFY(!link->isHeartActive());
    QTest::qWait(50);
    QCOMPARE(disconnected.count(), 1);
    // A request afterwards is refused.
    QTest::ignoreMessage(QtWarningMsg, "send data fail: 34");
    // Two warnings for one call: sendData() reports 34 for the closed link, then reboot() reports
    // that it failed.
    QTest::ignoreMessage(QtWarningMsg, "设备重启失败！");
    QVERIFY(!link->reboot());
}

// The socket's two notices in either order: the second finds the link closed.
void tst_DecoderCommunication::socketNoticesInEitherOrder_data()
{
    QTest::addColumn<bool>("errorFirst");
    QTest::newRow("disconnection first") << false;
    QTest::newRow("error first") << true;
}

void tst_DecoderCommunication::socketNoticesInEitherOrder()
{
    QFETCH(bool, errorFirst);
    QVERIFY(login());
    auto *socket = link->findChild<QTcpSocket *>();
    QVERIFY(socket);
    QSignalSpy disconnected(link.get(), &DecoderCommunication::disconnected);
    // The signals are emitted by hand, so the order is certain, which a real disconnection does
    // not promise. The real socket stays open; only the link's reaction is tested.
    if (errorFirst) {
        emit socket->errorOccurred(QAbstractSocket::RemoteHostClosedError);
        emit socket->disconnected();
    } else {
        emit socket->disconnected();
        emit socket->errorOccurred(QAbstractSocket::RemoteHostClosedError);
    }
    // Read without waiting: the link has to deal with both notices inside the emits.
    QCOMPARE(disconnected.count(), 1);
    QVERIFY(!link->isConnected);
}

// A time-out or an unspecified error inside a wait leaves the link open.
void tst_DecoderCommunication::timeoutErrorsKeepLink()
{
    QVERIFY(login());
    auto *socket = link->findChild<QTcpSocket *>();
    QSignalSpy disconnected(link.get(), &DecoderCommunication::disconnected);
    // QAbstractSocket reports an expired waitFor call through errorOccurred() as well. If the link
    // ended on that, a single slow reply would cost the connection.
    emit socket->errorOccurred(QAbstractSocket::SocketTimeoutError);
    emit socket->errorOccurred(QAbstractSocket::UnknownSocketError);
    QCOMPARE(disconnected.count(), 0);
    QVERIFY(link->isConnected);
    // The socket itself was not touched, so a normal query must still get its answer.
    VersionInfo out;
    QVERIFY(link->getVersion(&out));
}

// closeConnection() ends the link without a signal, unlike disconnect(). The disconnect() that
// follows finds the link closed already and must not emit afterwards.
void tst_DecoderCommunication::closeConnectionEmitsNothing()
{
    QVERIFY(login());
    QSignalSpy disconnected(link.get(), &DecoderCommunication::disconnected);
    link->closeConnection();
    QVERIFY(!link->isConnected);
    QVERIFY(!link->isHeartActive());
    QTest::qWait(50);
    QCOMPARE(disconnected.count(), 0);
    link->disconnect();
    QCOMPARE(disconnected.count(), 0);
}

// The first call closes the link and emits; the second finds nothing to close.
void tst_DecoderCommunication::disconnectEmitsOnce()
{
    QVERIFY(login());
    QSignalSpy disconnected(link.get(), &DecoderCommunication::disconnected);
    link->disconnect();
    link->disconnect();
    QTest::qWait(50);
    QCOMPARE(disconnected.count(), 1);
    QTRY_COMPARE(card->connectionCount(), 0);
}

// A successful request starts the heartbeat again even after stopHeart(), so stopping it lasts
// only until the next such request.
void tst_DecoderCommunication::heartbeatRestartsAfterRequest()
{
    QVERIFY(login());
    link->stopHeart();
    QVERIFY(!link->isHeartActive());
    VersionInfo out;
    QVERIFY(link->getVersion(&out));
    QVERIFY(link->isHeartActive());
}

void tst_DecoderCommunication::heartbeatGoesOutWhenQuiet()
{
    DecoderTiming t = fastTiming();
    // Shortened before the login, because the login is what starts the heartbeat. At 40 ms, three
    // beats fit easily into the time QTRY_VERIFY allows.
    t.heartIntervalMs = 40;
    link->setTiming(t);
    QVERIFY(login());
    QTRY_VERIFY(card->requests(DECODER_MSG_HEARTBEAT).size() >= 3);
    // A heartbeat is a header alone: subtype 0 and no body.
    const auto beat = card->requests(DECODER_MSG_HEARTBEAT).first();
    QCOMPARE(int(beat.head.MSG_SUBTYPE), 0);
    QCOMPARE(beat.head.MSG_SIZE, 0u);
    QVERIFY(link->isConnected);
}

// Covers both closed states, a link that never logged in and one that was closed again. The
// recorded login is cleared in between, so it does not count.
void tst_DecoderCommunication::keepLifeSendsNothingWhenClosed()
{
    link->keepLife();
    QTest::qWait(30);
    QCOMPARE(card->requests().size(), 0);
    QVERIFY(login());
    link->closeConnection();
    card->clearRequests();
    link->keepLife();
    QTest::qWait(30);
    QCOMPARE(card->requests().size(), 0);
}

// A single keepLife() call repeats a failed heartbeat at once. Two scripted failures are used up,
// the third beat gets the card's normal answer, and the link stays open after 3 requests.
void tst_DecoderCommunication::heartbeatTwoFailuresThenSuccessKeepsLink()
{
    QVERIFY(login());
    Behaviour fail;
    fail.retCode = 4;
    card->pushBehaviour(DECODER_MSG_HEARTBEAT, fail);
    card->pushBehaviour(DECODER_MSG_HEARTBEAT, fail);
    QSignalSpy disconnected(link.get(), &DecoderCommunication::disconnected);
    QTest::ignoreMessage(QtWarningMsg, "HEART BEAT TIMEOUT");
    QTest::ignoreMessage(QtWarningMsg, "HEART BEAT TIMEOUT");
    link->keepLife();
    QCOMPARE(card->requests(DECODER_MSG_HEARTBEAT).size(), 3);
    QVERIFY(link->isConnected);
    QCOMPARE(disconnected.count(), 0);
}

// Failure codes in complete headers count too: three per tick at most, then the link ends once.
void tst_DecoderCommunication::heartbeatFailureCodesBoundedPerTick()
{
    QVERIFY(login());
    Behaviour fail;
    fail.retCode = 4;
    // A standing answer is not used up, so all beats of this call fail and the limit alone stops
    // the repetition.
    card->setStandingBehaviour(DECODER_MSG_HEARTBEAT, fail);
    QSignalSpy disconnected(link.get(), &DecoderCommunication::disconnected);
    // One announcement covers one message, so three failed beats need three of them, followed by
    // the one that reports the end.
    QTest::ignoreMessage(QtWarningMsg, "HEART BEAT TIMEOUT");
    QTest::ignoreMessage(QtWarningMsg, "HEART BEAT TIMEOUT");
    QTest::ignoreMessage(QtWarningMsg, "HEART BEAT TIMEOUT");
    QTest::ignoreMessage(QtWarningMsg, "心跳超时");
    link->keepLife();
    QCOMPARE(card->requests(DECODER_MSG_HEARTBEAT).size(), 3);
    QCOMPARE(disconnected.count(), 1);
    QVERIFY(!link->isConnected);
    QTest::qWait(50);
    QCOMPARE(disconnected.count(), 1);
}

// The card writes a MAC with colons and the caller sees hyphens, for example 0A:1B on the card and
// 0A-1B in the program. A text without separators passes through unchanged both ways.
void tst_DecoderCommunication::networkMacBothWays_data()
{
    QTest::addColumn<QString>("onCard");
    QTest::addColumn<QString>("shown");
    QTest::newRow("colons") << "0A:1B:2C:3D:4E:5F" << "0A-1B-2C-3D-4E-5F";
    QTest::newRow("no separators") << "0A1B2C3D4E5F" << "0A1B2C3D4E5F";
    QTest::newRow("empty") << "" << "";
}

void tst_DecoderCommunication::networkMacBothWays()
{
    QFETCH(QString, onCard);
    QFETCH(QString, shown);
    NetworkConfig config;
    config.set_hostaddr("127.0.0.1");
    config.set_submask("255.0.0.0");
    config.set_gateway("127.0.0.254");
    config.set_mac(onCard.toStdString());
    config.set_port(5000);
    card->setNetworkConfig(config);
    QVERIFY(login());
    NetworkConfig out;
    // Old content that a successful query has to replace.
    out.set_hostaddr("stale");
    QVERIFY(link->getNetworkPara(&out));
    QCOMPARE(QString::fromStdString(out.mac()), shown);
    QCOMPARE(out.hostaddr(), config.hostaddr());
    QCOMPARE(out.port(), 5000);

    QVERIFY(link->setNetworkPara(out));
    // Read from the card object and not through the link, because a successful setNetworkPara()
    // closes the link.
    const NetworkConfig stored = card->networkConfig();
    QCOMPARE(QString::fromStdString(stored.mac()), onCard);
    QCOMPARE(stored.gateway(), config.gateway());
    // Exactly one setting request went out, so the conversion back to colons takes no extra
    // exchange with the card.
    const auto sets = card->requests(DECODER_MSG_SETTING);
    QCOMPARE(sets.size(), 1);
    QCOMPARE(int(sets.at(0).head.MSG_SUBTYPE), int(DECODER_SET_NETWORK));
}

// After a successful change of the network settings the link ends itself and emits disconnected()
// once, before setNetworkPara() returns. The caller has to log in again, and a query without that
// is refused with 34.
void tst_DecoderCommunication::setNetworkDropsLink()
{
    QVERIFY(login());
    QSignalSpy disconnected(link.get(), &DecoderCommunication::disconnected);
    NetworkConfig config;
    config.set_mac("0A-1B-2C-3D-4E-5F");
    QVERIFY(link->setNetworkPara(config));
    QCOMPARE(disconnected.count(), 1);
    QVERIFY(!link->isConnected);
    QCOMPARE(card->networkConfig().mac(), std::string("0A:1B:2C:3D:4E:5F"));
    QTest::ignoreMessage(QtWarningMsg, "send data fail: 34");
    QTest::ignoreMessage(QtWarningMsg, "获取网络参数失败！");
    QVERIFY(!link->getNetworkPara(&config));
    QTest::qWait(30);
    QCOMPARE(disconnected.count(), 1);
}

// Only an accepted change closes the link. After a refusal the card keeps its address, so the
// connection remains usable.
void tst_DecoderCommunication::setNetworkFailureKeepsLink()
{
    QVERIFY(login());
    Behaviour refuse;
    refuse.retCode = 2;
    card->pushBehaviour(DECODER_MSG_SETTING, refuse);
    QSignalSpy disconnected(link.get(), &DecoderCommunication::disconnected);
    QTest::ignoreMessage(QtWarningMsg, "设置网络参数失败！");
    QVERIFY(!link->setNetworkPara(NetworkConfig()));
    QVERIFY(link->isConnected);
    QCOMPARE(disconnected.count(), 0);
}

void tst_DecoderCommunication::getNetworkBadBody()
{
    QVERIFY(login());
    Behaviour bad;
    bad.overrideBody = true;
    // The second byte announces 5 bytes of content, but only 3 follow. The card reports success,
    // so it is the parsing alone that makes the query fail.
    bad.body = QByteArray::fromHex("0a05414243"); // length past the end
    card->pushBehaviour(DECODER_MSG_QUERY, bad);
    NetworkConfig out;
    QTest::ignoreMessage(QtWarningMsg, "获取网络参数失败！");
    QVERIFY(!link->getNetworkPara(&out));
}

void tst_DecoderCommunication::videoSourcesRoundTrip()
{
    QVERIFY(login());
    VideoSourceGroupManage groups;
    auto *group = groups.add_groups();
    group->set_groupname("大门");
    auto *source = group->add_videosources();
    source->set_name("入口");
    source->set_type(VideoSource::HIKVISION);
    source->set_addr("10.1.1.9");
    source->set_mediaport(554);
    source->set_onvifport(80);
    source->set_mainstreamuri("rtsp://10.1.1.9/main");
    source->set_ext1(77);
    QVERIFY(link->setVideoSource(groups));
    // Checked at three points: what the card stored, the raw body it received, and what a later
    // query brings back.
    QCOMPARE(bytes(card->videoSources()), bytes(groups));
    QCOMPARE(lastBody(*card), bytes(groups));
    VideoSourceGroupManage out;
    QVERIFY(link->getVideoSource(&out));
    QCOMPARE(bytes(out), bytes(groups));
    QCOMPARE(out.groups(0).videosources(0).ext1(), 77);
}

void tst_DecoderCommunication::onvifSearch()
{
    QVERIFY(login());
    VideoSourceGroup found;
    found.add_videosources()->set_addr("10.0.0.7");
    found.add_videosources()->set_addr("10.0.0.8");
    card->setOnvifResult(found);
    VideoSourceGroup out;
    QVERIFY(link->onvifSearch(&out));
    QCOMPARE(out.videosources_size(), 2);
    // The second entry is checked too, so the order of the found cameras must survive.
    QCOMPARE(out.videosources(1).addr(), std::string("10.0.0.8"));
    const auto query = card->requests(DECODER_MSG_QUERY).last();
    QCOMPARE(int(query.head.MSG_SUBTYPE), int(DECODER_QUERY_ONVIF_SEARCH));
    // The search takes no parameters, so its request is a bare header.
    QCOMPARE(query.head.MSG_SIZE, 0u);
}

// The pick goes to the decoder with id 0, provided it holds any content. In the first row that is
// the second entry, with style 4 and not 2; in the third, an empty entry with id 0 is passed over
// for the one that has a channel.
void tst_DecoderCommunication::getDecoderSelects_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("style");
    DecoderManage two;
    auto *one = two.add_decoders();
    one->set_id(1);
    one->set_windowstyle(2);
    two.add_decoders()->set_windowstyle(4);
    QTest::newRow("numbers 1 and 0") << bytes(two) << true << 4;
    DecoderManage empty;
    empty.add_decoders();
    QTest::newRow("only an empty decoder") << bytes(empty) << false << 0;
    DecoderManage skip;
    skip.add_decoders();
    auto *withChannel = skip.add_decoders();
    withChannel->add_channels()->set_index(3);
    withChannel->set_windowstyle(2);
    QTest::newRow("empty one passed over") << bytes(skip) << true << 2;
    QTest::newRow("no decoders") << QByteArray() << false << 0;
}

void tst_DecoderCommunication::getDecoderSelects()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, found);
    QFETCH(int, style);
    QVERIFY(login());
    DecoderManage manage;
    // The row carries the reply as bytes. An empty array parses into a message without decoders,
    // which is the last row.
    QVERIFY(manage.ParseFromArray(reply.constData(), reply.size()));
    card->setDecoders(manage);
    Decoder out;
    // A starting value that none of the rows uses. When no decoder qualifies, it must still be
    // there after the call.
    out.set_windowstyle(7);
    QCOMPARE(link->getDecoder(&out), found);
    QCOMPARE(out.windowstyle(), found ? style : 7);
    if (found)
        QCOMPARE(out.id(), 0);
}

void tst_DecoderCommunication::windowStyleOutOfRange_data()
{
    QTest::addColumn<int>("style");
    QTest::newRow("9") << 9;
    QTest::newRow("huge") << 100000;
    QTest::newRow("negative") << -3;
}

// A grid size the card should never send is cleared rather than handed on.
void tst_DecoderCommunication::windowStyleOutOfRange()
{
    QFETCH(int, style);
    QVERIFY(login());
    DecoderManage manage;
    auto *decoder = manage.add_decoders();
    decoder->set_windowstyle(style);
    // Content besides the style, to show below that only the style is cleared and the channel is
    // kept.
    decoder->add_channels()->set_index(1);
    card->setDecoders(manage);
    Decoder out;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^decoder window style out of range")));
    // The bad style does not fail the query: the caller gets a usable decoder with style 0, and a
    // warning goes to the log.
    QVERIFY(link->getDecoder(&out));
    QCOMPARE(out.windowstyle(), 0);
    QCOMPARE(out.channels_size(), 1);
}

// Type and subtype are written as plain numbers and not as enum names, so that the table pins the
// values sent to the card and a renumbered enum would show up.
void tst_DecoderCommunication::requestBodies_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("subtype");
    QTest::addColumn<QByteArray>("body");
    VideoSource camera;
    camera.set_addr("10.0.0.5");
    camera.set_username("admin");
    // Protobuf bytes: 0a 02 opens field 1 with 2 bytes, and 10 03 is field 2 with the value 3, so
    // one decoder with the window style set.
    QTest::newRow("window style 3") << "style3" << 4 << 4 << hex("0a021003");
    // The channel is present but empty (1a 00), because an index of 0 is not written out. With
    // channel 5, below, the same field holds 08 05, the index.
    QTest::newRow("close channel 0") << "close0" << 4 << 6 << hex("0a021a00");
    QTest::newRow("close channel 5") << "close5" << 4 << 6 << hex("0a041a020805");
    // The body is three plain bytes, not protobuf, and the second argument comes first: 1, 2, 3
    // goes out as 02 01 03.
    QTest::newRow("view mode 1 2 3") << "view123" << 2 << 5 << hex("020103");
    // Only the low byte of each argument is sent: 257 gives 01, 0x102 gives 02 and 0x7003 gives
    // 03, so the body equals that of the row above.
    QTest::newRow("view mode low bytes") << "view257" << 2 << 5 << hex("020103");
    QTest::newRow("ptz down") << "ptzDown" << 2 << 102 << bytes(camera);
    QTest::newRow("ptz stop") << "ptzStop" << 2 << 100 << bytes(camera);
    Decoder bound;
    auto *channel = bound.add_channels();
    channel->set_index(5);
    *channel->add_videosources() = camera;
    DecoderManage boundManage;
    *boundManage.add_decoders() = bound;
    // Binding a source is sent as a decoder setting: one decoder with one channel, index 5, that
    // holds the camera. Type and subtype are those of the window style.
    QTest::newRow("bind source to channel 5") << "bind5" << 4 << 4 << bytes(boundManage);
    QTest::newRow("reboot") << "reboot" << 2 << 1 << QByteArray();
    QTest::newRow("restore factory") << "factory" << 2 << 2 << QByteArray();
    Decoder direct;
    direct.set_id(2);
    direct.set_windowstyle(1);
    DecoderManage directManage;
    *directManage.add_decoders() = direct;
    QTest::newRow("set decoder as given") << "setDecoder" << 4 << 4 << bytes(directManage);
}

void tst_DecoderCommunication::requestBodies()
{
    QFETCH(QString, operation);
    QFETCH(int, type);
    QFETCH(int, subtype);
    QFETCH(QByteArray, body);
    QVERIFY(login());
    // Removes the login from the record, so that the operation alone must account for the single
    // request found below.
    card->clearRequests();
    // Must have the same content as the camera in the data function, since the expected bodies
    // were serialized from that one.
    VideoSource camera;
    camera.set_addr("10.0.0.5");
    camera.set_username("admin");
    // Starts as false, so a row whose operation matches no branch fails instead of passing
    // unnoticed.
    bool ok = false;
    if (operation == QLatin1String("style3"))
        ok = link->setWindowStyle(DECODER_WINDOW_STYLE_3);
    else if (operation == QLatin1String("close0"))
        ok = link->closeChannel(0);
    else if (operation == QLatin1String("close5"))
        ok = link->closeChannel(5);
    else if (operation == QLatin1String("view123"))
        ok = link->setViewMode(1, 2, 3);
    else if (operation == QLatin1String("view257"))
        ok = link->setViewMode(257, 0x102, 0x7003);
    else if (operation == QLatin1String("ptzDown"))
        ok = link->ptzControl(DECODER_PTZ_DOWN, camera);
    else if (operation == QLatin1String("ptzStop"))
        ok = link->ptzControl(DECODER_PTZ_STOP, camera);
    else if (operation == QLatin1String("bind5"))
        ok = link->setChannelVideoSource(5, camera);
    else if (operation == QLatin1String("reboot"))
        ok = link->reboot();
    else if (operation == QLatin1String("factory"))
        ok = link->restoreFactory();
    else if (operation == QLatin1String("setDecoder")) {
        Decoder direct;
        direct.set_id(2);
        direct.set_windowstyle(1);
        ok = link->setDecoder(direct);
    }
    QVERIFY(ok);
    const auto sent = card->requests();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(int(sent.at(0).head.MSG_TYPE), type);
    QCOMPARE(int(sent.at(0).head.MSG_SUBTYPE), subtype);
    QCOMPARE(int(sent.at(0).head.MSG_RET_CODE), 0);
    QCOMPARE(sent.at(0).head.MSG_SIZE, quint32(body.size()));
    // Compared as spaced hex text, so that a failure prints the differing bytes in readable form.
    QCOMPARE(sent.at(0).body.toHex(' '), body.toHex(' '));
}

// A null output is refused before anything is sent, and silently: the failure warning that these
// queries log in other cases does not appear. The capture begins after the login, so its list has
// to stay empty.
void tst_DecoderCommunication::nullOutputsSendNothing()
{
    QVERIFY(login());
    card->clearRequests();
    LogCapture log;
    QVERIFY(!link->getNetworkPara(nullptr));
    QVERIFY(!link->onvifSearch(nullptr));
    QVERIFY(!link->getVideoSource(nullptr));
    QVERIFY(!link->getDecoder(nullptr));
    QVERIFY(!link->getVersion(nullptr));
    QTest::qWait(30);
    QCOMPARE(card->requests().size(), 0);
    QCOMPARE(log.messages(), QStringList());
}

void tst_DecoderCommunication::versionQuery()
{
    QVERIFY(login());
    VersionInfo version;
    version.set_version("V1.0.3");
    version.set_updatetime("2026-01-02");
    card->setVersion(version);
    VersionInfo out;
    QVERIFY(link->getVersion(&out));
    QCOMPARE(bytes(out), bytes(version));
    // An empty reply body is an empty version.
    card->setVersion(VersionInfo());
    // The same object still holds the version from before, so an empty reply must clear it and
    // must not be taken for a failure.
    QVERIFY(link->getVersion(&out));
    QVERIFY(out.version().empty());
}

// Some operations share a text: setWindowStyle and closeChannel warn as one decoder configuration,
// ptzControl and setViewMode as one control failure.
void tst_DecoderCommunication::failedOperationsWarn_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("warning");
    QTest::newRow("getNetworkPara") << "getNetworkPara" << "获取网络参数失败！";
    QTest::newRow("setNetworkPara") << "setNetworkPara" << "设置网络参数失败！";
    QTest::newRow("onvifSearch") << "onvifSearch" << "ONVIF搜索失败！";
    QTest::newRow("getVideoSource") << "getVideoSource" << "获取视频源失败！";
    QTest::newRow("setVideoSource") << "setVideoSource" << "设置视频源失败！";
    QTest::newRow("getDecoder") << "getDecoder" << "获取解码器配置失败！";
    QTest::newRow("setWindowStyle") << "setWindowStyle" << "配置解码器失败！";
    QTest::newRow("closeChannel") << "closeChannel" << "配置解码器失败！";
    QTest::newRow("ptzControl") << "ptzControl" << "控制失败！";
    QTest::newRow("getVersion") << "getVersion" << "获取版本信息失败！";
    QTest::newRow("reboot") << "reboot" << "设备重启失败！";
    QTest::newRow("restoreFactory") << "restoreFactory" << "恢复出厂设置失败！";
    QTest::newRow("setViewMode") << "setViewMode" << "控制失败！";
}

// Every operation turns a refusal into false plus its own warning; queries leave out alone.
void tst_DecoderCommunication::failedOperationsWarn()
{
    QFETCH(QString, operation);
    QFETCH(QString, warning);
    QVERIFY(login());
    Behaviour refuse;
    refuse.retCode = 6;
    // Set after the login, which has to succeed first. One standing refusal serves all rows,
    // whatever message type their operation sends.
    card->setStandingBehaviour(-1, refuse);
    QSignalSpy disconnected(link.get(), &DecoderCommunication::disconnected);
    QTest::ignoreMessage(QtWarningMsg, warning.toUtf8().constData());
    // The outputs are filled beforehand, so that a query which clears or overwrites them in spite
    // of the refusal is noticed.
    NetworkConfig network;
    network.set_hostaddr("keep");
    VideoSourceGroup group;
    group.set_groupname("keep");
    VideoSourceGroupManage groups;
    groups.add_groups()->set_groupname("keep");
    Decoder decoder;
    decoder.set_windowstyle(5);
    VersionInfo version;
    version.set_version("keep");
    // Starts as true, so an operation name that matches no branch fails the check at the end.
    bool ok = true;
    if (operation == QLatin1String("getNetworkPara")) {
        ok = link->getNetworkPara(&network);
        QCOMPARE(network.hostaddr(), std::string("keep"));
    } else if (operation == QLatin1String("setNetworkPara")) {
        ok = link->setNetworkPara(network);
    } else if (operation == QLatin1String("onvifSearch")) {
        ok = link->onvifSearch(&group);
        QCOMPARE(group.groupname(), std::string("keep"));
    } else if (operation == QLatin1String("getVideoSource")) {
        ok = link->getVideoSource(&groups);
        QCOMPARE(groups.groups_size(), 1);
    } else if (operation == QLatin1String("setVideoSource")) {
        ok = link->setVideoSource(groups);
    } else if (operation == QLatin1String("getDecoder")) {
        ok = link->getDecoder(&decoder);
        QCOMPARE(decoder.windowstyle(), 5);
    } else if (operation == QLatin1String("setWindowStyle")) {
        ok = link->setWindowStyle(DECODER_WINDOW_STYLE_2);
    } else if (operation == QLatin1String("closeChannel")) {
        ok = link->closeChannel(1);
    } else if (operation == QLatin1String("ptzControl")) {
        ok = link->ptzControl(DECODER_PTZ_LEFT, VideoSource());
    } else if (operation == QLatin1String("getVersion")) {
        ok = link->getVersion(&version);
        QCOMPARE(version.version(), std::string("keep"));
    } else if (operation == QLatin1String("reboot")) {
        ok = link->reboot();
    } else if (operation == QLatin1String("restoreFactory")) {
        ok = link->restoreFactory();
    } else if (operation == QLatin1String("setViewMode")) {
        ok = link->setViewMode(1, 1, 1);
    }
    QVERIFY(!ok);
    // The card did answer, so a refusal says nothing about the connection; this holds for
    // setNetworkPara too, which closes the link only on success.
    QVERIFY(link->isConnected);
    QCOMPARE(disconnected.count(), 0);
}

QTEST_MAIN(tst_DecoderCommunication)
#include "tst_DecoderCommunication.moc"
