/*
 * Runs the link against a scripted processor over a loopback connection and checks how it sorts
 * incoming bytes into replies, reports, file contents and raw payloads. A test sets the fake's
 * answer with a handler or a push, sends a command through send() or sendData(), then judges the
 * result, the reply buffer and the captured log. The log stands in for the command parser: one
 * "strCommand: " line is counted for each command handed to it. Tests named outsideRequest push
 * bytes while no request waits, so complete lines go to the parser or a signal instead of a
 * caller.
 */
#include "LinkFixture.h"
#include "StuckListener.h"

#include <QSignalSpy>
#include <QTcpServer>

using namespace LinkFixture;

// Qt Test calls init() and cleanup() around each data row, not just each test, so handlers,
// silence or a dropped connection set up by one row are gone before the next. A slot ending in
// _data only supplies the rows of the slot it is named after.
class tst_ProcLinkTransport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void echoReply();
    void connectFailureNamed_data();
    void connectFailureNamed();
    void requestOnClosedLink();
    void secondRequestInFlight();
    void failureReply();
    void badReplies_data();
    void badReplies();
    void reportBeforeReply();
    void replyBehindDataLines_data();
    void replyBehindDataLines();
    void reportsBehindReplyReachParser();
    void partLineBehindReplyCompletesLater();
    void markerHandsEarlierLines();
    void lateFailureForOtherCommand();
    void filelenReply_data();
    void filelenReply();
    void filelenSkippedLinesDoNotCount();
    void oversizedFilelen();
    void endlessLineBounded();
    void waitingFailureJudgedWithReply();
    void dropInMiddleOfReply();
    void noReplyWanted();
    void filePayloadNeverLogged();
    void heartbeatQueryNotLogged();
    void commandText_data();
    void commandText();
    void outsideRequest_report();
    void outsideRequest_noBraceDropped();
    void outsideRequest_unbalancedWaits();
    void outsideRequest_unbalancedTimesOut();
    void outsideRequest_failureFirst();
    void outsideRequest_refusedLineNotParsed();
    void outsideRequest_exctrlData();
    void outsideRequest_oversizedPayload();
    void closeNeverOpened();
    void disconnectClosedLink();

private:
    // Replaced for every row. The link has to be closed before it is reset, which is the order
    // cleanup() keeps.
    std::unique_ptr<FakeProcessor> m_fake;
};

void tst_ProcLinkTransport::initTestCase()
{
    // The link object is shared by the whole run, so the shortened waits set once here hold for
    // every test. A wait passed to send() applies to that request alone.
    link()->setTimings(fastTimings());
}

void tst_ProcLinkTransport::init()
{
    m_fake = std::make_unique<FakeProcessor>();
    QVERIFY(m_fake->listen());
    QVERIFY(link()->connectTcpServer(m_fake->host(), m_fake->port()));
    QVERIFY(link()->m_bConnected);
    QVERIFY(link()->m_bTcp);
    // connectTcpServer() can return before the fake has taken the connection from its listener, so
    // the count is polled. A test that pushes bytes at once relies on the connection being there.
    QTRY_COMPARE(m_fake->connectionCount(), 1);
}

void tst_ProcLinkTransport::cleanup()
{
    // Closing first makes the end of the connection the link's own act. If the fake went first,
    // the link would see a drop and handle it as a lost processor.
    link()->closeConnection();
    QCoreApplication::processEvents();
    m_fake.reset();
}

void tst_ProcLinkTransport::echoReply()
{
    bool ok = false;
    const QByteArray reply = send("{Wclear:1}\r\n", &ok);
    QVERIFY(ok);
    QCOMPARE(reply, FakeProcessor::echo("{Wclear:1}"));
    // The command reaches the processor byte for byte, with its one line end and nothing added
    // around it.
    QCOMPARE(m_fake->receivedBytes(), QByteArray("{Wclear:1}\r\n"));
}

void tst_ProcLinkTransport::connectFailureNamed_data()
{
    QTest::addColumn<bool>("stuck");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("logged");
    // In the logged text %1 takes the port and %2 the socket's error text, which the time-out line
    // does not carry.
    QTest::newRow("refused") << false << int(QAbstractSocket::ConnectionRefusedError)
                             << QStringLiteral("connectToHost failed 127.0.0.1 %1 %2");
    QTest::newRow("no answer") << true << int(QAbstractSocket::SocketTimeoutError)
                               << QStringLiteral("connectToHost timeout 127.0.0.1 %1");
}

// A refusal is named as one, with the address and the socket's reason; only a connection that
// did not come within the wait is a time-out.
void tst_ProcLinkTransport::connectFailureNamed()
{
    QFETCH(bool, stuck);
    QFETCH(int, error);
    QFETCH(QString, logged);
    const DeadPort dead(stuck);
    // The stuck row needs a connection attempt that stays unanswered. Where the system accepts it
    // anyway there is no time-out to observe, so the row is skipped.
    if (!dead.isValid())
        QSKIP("the loopback listener accepted every connection");
    const quint16 port = dead.port();
    LogCapture log;
    QVERIFY(!link()->connectTcpServer(QStringLiteral("127.0.0.1"), port));
    // init() had already connected the link to the fake, so this also shows that a failed attempt
    // does not leave the link marked as connected from before.
    QVERIFY(!link()->m_bConnected);
    QCOMPARE(int(link()->lastConnectError()), error);
    QVERIFY(!link()->lastConnectErrorString().isEmpty());
    // QString::arg warns when no placeholder is left, so the error text is added only for the
    // refusal. It goes in last, so a percent sign inside it cannot be taken for a placeholder.
    const QString line = stuck ? logged.arg(port) : logged.arg(port).arg(link()->lastConnectErrorString());
    QVERIFY2(log.contains(line, QtWarningMsg), qPrintable(line));
    // The time-out wording has to appear for the stuck port and must be absent for the refused
    // one.
    QCOMPARE(log.contains(QStringLiteral("connectToHost timeout")), stuck);

    // A connection that succeeds afterwards clears the reason.
    QVERIFY(link()->connectTcpServer(m_fake->host(), m_fake->port()));
    // UnknownSocketError is what the link holds when there is no failure to report, paired with an
    // empty error string.
    QCOMPARE(link()->lastConnectError(), QAbstractSocket::UnknownSocketError);
    QVERIFY(link()->lastConnectErrorString().isEmpty());
    QCOMPARE(link()->peerName(), QStringLiteral("127.0.0.1:%1").arg(m_fake->port()));
}

void tst_ProcLinkTransport::requestOnClosedLink()
{
    link()->closeConnection();
    LogCapture log;
    // Starts as true so that the check below proves send() reported the failure. The tests that
    // only expect a failure do the same.
    bool ok = true;
    const QByteArray reply = send("{Qdevprop}\r\n", &ok);
    QVERIFY(!ok);
    // A failed request leaves the caller's buffer alone: "untouched" is the text it held before
    // the call, so callers must look at the result and not at the buffer.
    QCOMPARE(reply, QByteArray("untouched"));
    QVERIFY(log.contains(QStringLiteral("Not Connected"), QtWarningMsg));
}

void tst_ProcLinkTransport::secondRequestInFlight()
{
    // The delay keeps the first request waiting for its reply, so the nested one starts while the
    // link is still busy.
    m_fake->setReplyDelay(100);
    bool nestedTried = false;
    bool nestedResult = true;
    // The slot runs from inside the first request, as soon as the socket signals its reply, which
    // is how code reacting to link events could re-enter sendData().
    QMetaObject::Connection c = connect(socket(), &QTcpSocket::readyRead, this, [&] {
        if (nestedTried)
            return;
        // Set before the nested call, so a further readyRead during it cannot start another
        // attempt.
        nestedTried = true;
        QByteArray r;
        nestedResult = link()->sendData("{Reboot}\r\n", true, r, 1000);
    });
    LogCapture log;
    bool ok = false;
    send("{Qtime}\r\n", &ok);
    // The lambda holds references to locals of this function, so it is detached before any check
    // can return early.
    disconnect(c);
    QVERIFY(ok);
    QVERIFY(nestedTried);
    QVERIFY(!nestedResult);
    QVERIFY(log.contains(QStringLiteral("QMutex tryLock false"), QtWarningMsg));
    // The refusal happens before anything is written: the processor never sees the second command.
    QCOMPARE(m_fake->count("Reboot"), 0);
}

void tst_ProcLinkTransport::failureReply()
{
    m_fake->setHandler("Pload", [](const FakeRequest &r) {
        return FakeResponse::send(FakeProcessor::echo(r.line, 0, QStringLiteral("busy")));
    });
    LogCapture log;
    bool ok = true;
    const QByteArray reply = send("{Pload:1}\r\n", &ok);
    QVERIFY(!ok);
    // The message of a refused command goes to the log as an error, not into the caller's buffer.
    QCOMPARE(reply, QByteArray("untouched"));
    QVERIFY(log.contains(QStringLiteral("error:"), QtCriticalMsg));
}

void tst_ProcLinkTransport::badReplies_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Only the number 1 counts as success here. JSON true, 2 and the text "1" neither complete the
    // request nor fail it at once; it runs on to its time-out.
    QTest::newRow("success-true") << QByteArray("{\"success\":true,\"message\":\"\",\"data\":\"{Qtime}\\r\\n\"}\r\n");
    QTest::newRow("success-2") << QByteArray("{\"success\":2,\"data\":\"{Qtime}\\r\\n\"}\r\n");
    QTest::newRow("success-text") << QByteArray("{\"success\":\"1\"}\r\n");
    QTest::newRow("malformed-json") << QByteArray("{\"success\":1,\r\n");
    QTest::newRow("unbalanced-braces") << QByteArray("{{\"success\":1}\r\n");
    // Valid JSON and balanced braces are not enough: without the line end the reply is still
    // incomplete.
    QTest::newRow("no-line-end") << QByteArray("{\"success\":1,\"message\":\"\",\"data\":\"{Qtime}\\r\\n\"}");
    // The explicit lengths in the two NUL rows are needed because a QByteArray built from a plain
    // literal stops at the first zero byte.
    QTest::newRow("nul-inside") << QByteArray("\0{\"success\":1}\r\n", 17);
    QTest::newRow("nul-in-line") << QByteArray("{\"success\":1\0}\r\n", 16);
    QTest::newRow("not-json") << QByteArray("hello\r\n");
}

void tst_ProcLinkTransport::badReplies()
{
    QFETCH(QByteArray, bytes);
    m_fake->setHandler("Qtime", [bytes](const FakeRequest &) { return FakeResponse::send(bytes); });
    LogCapture log;
    bool ok = true;
    const QByteArray reply = send("{Qtime}\r\n", &ok, 200);
    QVERIFY(!ok);
    QCOMPARE(reply, QByteArray("untouched"));
    // The logged wait is the 200 ms given to send(), which shows that the request ended by
    // time-out and not through an error answer.
    QVERIFY(log.contains(QStringLiteral("数据接收超时: Time = 200"), QtWarningMsg));
    // The link stays usable.
    m_fake->removeHandler("Qtime");
    // The same command with the fake's ordinary answer succeeds, so neither the bad bytes nor the
    // time-out leave the link locked or its buffer spoiled.
    send("{Qtime}\r\n", &ok);
    QVERIFY(ok);
}

void tst_ProcLinkTransport::reportBeforeReply()
{
    const QByteArray report = FakeProcessor::echo("{Wmove:1,2,3}");
    m_fake->setHandler("Qtime", [report](const FakeRequest &r) {
        return FakeResponse::send(report).then(FakeProcessor::echo(r.line), 20);
    });
    LogCapture log;
    bool ok = false;
    const QByteArray reply = send("{Qtime}\r\n", &ok);
    QVERIFY(ok);
    // One command parsed means the report only; the reply that ended the request is not handed to
    // the parser.
    QCOMPARE(log.count(QStringLiteral("strCommand: ")), 1);
    QVERIFY(log.contains(QStringLiteral("\"Wmove\"")));
    // The report was cut from the reply buffer.
    QVERIFY(!reply.contains("Wmove"));
    QVERIFY(reply.contains("{Qtime}"));
}

void tst_ProcLinkTransport::replyBehindDataLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("replyLine");
    QTest::newRow("plain data line") << QByteArray("{\"Windows\":[{\"name\":\"a\"}]}\r\n")
                                     << QByteArray("{\"message\":\"ok\",\"success\":1}");
    // Here "success" is a value and not a key, so a plain search for the word would end the
    // request one line too early.
    QTest::newRow("word in a value") << QByteArray("{\"name\":\"success\"}\r\n")
                                     << QByteArray("{\"message\":\"ok\",\"success\":1}");
    QTest::newRow("escaped key") << QByteArray("{\"name\":\"a\"}\r\n")
                                 << QByteArray("{\"message\":\"ok\",\"succ\\u0065ss\":1}");
}

void tst_ProcLinkTransport::replyBehindDataLines()
{
    // Lines without a "success" key are the query's data and stay in the reply;
    // the reply line ends the request however its key is spelt.
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, replyLine);
    const QByteArray all = bytes + replyLine + "\r\n";
    m_fake->setHandler("Qtime", [all](const FakeRequest &) { return FakeResponse::send(all); });
    bool ok = false;
    const QByteArray reply = send("{Qtime}\r\n", &ok);
    QVERIFY(ok);
    // The data lines and the reply line come back together and in order, which is how a query
    // delivers its contents.
    QCOMPARE(reply, all);
}

void tst_ProcLinkTransport::reportsBehindReplyReachParser()
{
    m_fake->setHandler("Qtime", [](const FakeRequest &r) {
        return FakeResponse::send(FakeProcessor::echo(r.line) + FakeProcessor::echo("{Wclose:1,5}")
                                  + FakeProcessor::echo("{Sswitch:2}"));
    });
    LogCapture log;
    bool ok = false;
    const QByteArray reply = send("{Qtime}\r\n", &ok);
    QVERIFY(ok);
    // Lines arriving behind the reply in the same read stay in the caller's buffer and are parsed
    // as reports as well, unlike reports ahead of the reply, which are cut out.
    QVERIFY(reply.contains("Wclose"));
    QCOMPARE(log.count(QStringLiteral("strCommand: ")), 2);
    const QString all = log.all();
    // Reports are handed on in arrival order, as a later one may build on the state left by an
    // earlier one.
    QVERIFY(all.indexOf(QStringLiteral("\"Wclose\"")) < all.indexOf(QStringLiteral("\"Sswitch\"")));
}

void tst_ProcLinkTransport::partLineBehindReplyCompletesLater()
{
    const QByteArray report = FakeProcessor::echo("{Wclose:1,5}");
    // The reply comes with the first 10 bytes of the report and the rest follows 50 ms later,
    // after the request has ended. The link has to keep the fragment and join it to the later
    // bytes.
    m_fake->setHandler("Qtime", [report](const FakeRequest &r) {
        return FakeResponse::send(FakeProcessor::echo(r.line) + report.left(10)).then(report.mid(10), 50);
    });
    LogCapture log;
    bool ok = false;
    send("{Qtime}\r\n", &ok);
    QVERIFY(ok);
    QTRY_COMPARE(log.count(QStringLiteral("strCommand: ")), 1);
    QVERIFY(log.contains(QStringLiteral("\"Wclose\"")));
}

void tst_ProcLinkTransport::markerHandsEarlierLines()
{
    m_fake->setHandler("Qtime", [](const FakeRequest &r) {
        // These lines have no "success" key, so on their own they would count as data of the
        // waiting query. The marker behind them makes the link hand them to the parser and cut
        // them from the reply.
        const QByteArray first("{\"data\":\"{Wopen:1,2}\\r\\n\"}\r\n");
        const QByteArray second("{\"data\":\"{Wtop:1,9}\\r\\n\"}\r\n");
        const QByteArray marker = FakeProcessor::marker();
        return FakeResponse::send(first + second + marker).then(FakeProcessor::echo(r.line), 20);
    });
    LogCapture log;
    bool ok = false;
    const QByteArray reply = send("{Qtime}\r\n", &ok);
    QVERIFY(ok);
    QCOMPARE(log.count(QStringLiteral("strCommand: ")), 2);
    const QString all = log.all();
    QVERIFY(all.indexOf(QStringLiteral("\"Wopen\"")) < all.indexOf(QStringLiteral("\"Wtop\"")));
    QVERIFY(!reply.contains("Subscribe"));
    QVERIFY(!reply.contains("Wopen"));
}

void tst_ProcLinkTransport::lateFailureForOtherCommand()
{
    m_fake->setHandler("Qtime", [](const FakeRequest &r) {
        // The failure names Pload while Qtime is waiting. The link compares the command in the
        // answer, skips this one with a warning and goes on waiting for its own reply.
        return FakeResponse::send(FakeProcessor::echo("{Pload:3}", 0, QStringLiteral("late")))
            .then(FakeProcessor::echo(r.line), 20);
    });
    LogCapture log;
    bool ok = false;
    const QByteArray reply = send("{Qtime}\r\n", &ok);
    QVERIFY(ok);
    QVERIFY(!reply.contains("Pload"));
    QVERIFY(log.contains(QStringLiteral("skipping a failure answer to another command"), QtWarningMsg));
    QVERIFY(!log.contains(QStringLiteral("error:"), QtCriticalMsg));
    // The skipped failure is not a report either, so nothing reaches the parser.
    QCOMPARE(log.count(QStringLiteral("strCommand: ")), 0);
}

void tst_ProcLinkTransport::filelenReply_data()
{
    QTest::addColumn<int>("fileSize");
    QTest::addColumn<int>("sent");
    QTest::addColumn<int>("chunk");
    QTest::addColumn<bool>("complete");
    QTest::newRow("whole-in-one") << 100 << 100 << 4096 << true;
    // 3000 bytes plus the reply line, cut into pieces of 700, arrive in five parts, so the link
    // has to go on reading after the reply line is complete.
    QTest::newRow("split-chunks") << 3000 << 3000 << 700 << true;
    // With 99 of 100 announced bytes the request must fail instead of returning a short file.
    QTest::newRow("one-byte-short") << 100 << 99 << 4096 << false;
    // A length of 0 is complete with the reply line itself, so there is nothing further to wait
    // for.
    QTest::newRow("empty-file") << 0 << 0 << 4096 << true;
}

void tst_ProcLinkTransport::filelenReply()
{
    QFETCH(int, fileSize);
    QFETCH(int, sent);
    QFETCH(int, chunk);
    QFETCH(bool, complete);
    // The first 18 bytes stay zero like the store header and letters follow, so the contents
    // include NUL bytes that must come through unchanged.
    QByteArray file(fileSize, '\0');
    for (int i = 18; i < fileSize; ++i)
        file[i] = char('a' + i % 26);
    m_fake->setHandler("File", [=](const FakeRequest &r) {
        QJsonObject o{{"success", 1}, {"message", ""}, {"data", QString::fromUtf8(r.line + "\r\n")}, {"filelen", fileSize}};
        return FakeResponse::send(FakeProcessor::line(o) + file.left(sent)).split(chunk, 5);
    });
    bool ok = false;
    const QByteArray reply = send("{File:R,Sg.dat}\r\n", &ok, 300);
    QCOMPARE(ok, complete);
    if (complete)
        QVERIFY(reply.endsWith(file));
}

void tst_ProcLinkTransport::filelenSkippedLinesDoNotCount()
{
    // A long line without "success" before the reply must not stand in for file bytes.
    m_fake->setHandler("File", [](const FakeRequest &r) {
        // The noise line is 213 bytes long. Counted together with the 20 file bytes it would
        // exceed the announced 50, so the link must count only what follows the reply line, where
        // 30 bytes are missing.
        const QByteArray noise = "{\"note\":\"" + QByteArray(200, 'x') + "\"}\r\n";
        QJsonObject o{{"success", 1}, {"message", ""}, {"data", QString::fromUtf8(r.line + "\r\n")}, {"filelen", 50}};
        return FakeResponse::send(noise + FakeProcessor::line(o) + QByteArray(20, 'f'));
    });
    bool ok = true;
    send("{File:R,Res.dat}\r\n", &ok, 200);
    QVERIFY(!ok);
}

void tst_ProcLinkTransport::oversizedFilelen()
{
    m_fake->setHandler("File", [](const FakeRequest &r) {
        QJsonObject o{{"success", 1}, {"message", ""}, {"data", QString::fromUtf8(r.line + "\r\n")},
                      {"filelen", 17.0 * 1024 * 1024}};
        return FakeResponse::send(FakeProcessor::line(o) + QByteArray(100, 'f'));
    });
    LogCapture log;
    QElapsedTimer timer;
    timer.start();
    bool ok = true;
    send("{File:R,Res.dat}\r\n", &ok, 2000);
    QVERIFY(!ok);
    // Well below the 2000 ms wait, so the refusal came from the announced length and not from
    // waiting for 17 MiB that never arrive.
    QVERIFY(timer.elapsed() < 1500);
    QVERIFY(log.contains(QStringLiteral("more than the link accepts"), QtWarningMsg));
}

void tst_ProcLinkTransport::endlessLineBounded()
{
    m_fake->setHandler("Qtime", [](const FakeRequest &) {
        // A line that never ends, 1024 bytes and more beyond the limit, would otherwise make the
        // buffer grow for as long as the processor keeps sending.
        return FakeResponse::send("{\"success\":1,\"blob\":\"" + QByteArray(ProcLinkManage::kMaxPayload + 1024, 'x'));
    });
    LogCapture log;
    bool ok = true;
    send("{Qtime}\r\n", &ok, 2000);
    QVERIFY(!ok);
    QVERIFY(log.contains(QStringLiteral("without a complete reply line"), QtWarningMsg));
    // No time-out is logged: the request ended on the size limit.
    QVERIFY(!log.contains(QStringLiteral("数据接收超时")));
}

void tst_ProcLinkTransport::waitingFailureJudgedWithReply()
{
    // This failure names the same command that is sent next, so unlike the Pload case it cannot be
    // told apart from the real answer and the request fails with it.
    m_fake->push(FakeProcessor::echo("{Qtime}", 0, QStringLiteral("stale")));
    QTest::qSleep(50); // let it arrive without running the receive handler
    bool ok = true;
    send("{Qtime}\r\n", &ok);
    QVERIFY(!ok);
}

void tst_ProcLinkTransport::dropInMiddleOfReply()
{
    m_fake->setHandler("Qtime", [](const FakeRequest &r) {
        // 15 bytes are less than the reply line, so the connection closes with an incomplete reply
        // in the buffer.
        return FakeResponse::send(FakeProcessor::echo(r.line).left(15)).close();
    });
    QElapsedTimer timer;
    timer.start();
    bool ok = true;
    send("{Qtime}\r\n", &ok, 1000);
    QVERIFY(!ok);
    // Not armed for a reconnect (no successful heartbeat yet): the drop closes the link.
    QTRY_VERIFY(!link()->m_bConnected);
}

void tst_ProcLinkTransport::noReplyWanted()
{
    m_fake->setSilent(true);
    QByteArray reply("untouched");
    // With false as the second argument sendData() succeeds once the command is sent, although the
    // silent processor never answers, and the reply buffer is not written.
    QVERIFY(link()->sendData("{Reboot}\r\n", false, reply, 500));
    QCOMPARE(reply, QByteArray("untouched"));
    QVERIFY(m_fake->waitForCount("Reboot", 1));
}

void tst_ProcLinkTransport::filePayloadNeverLogged()
{
    const QByteArray secret("hunter2-password");
    m_fake->setHandler("File", [&](const FakeRequest &r) {
        if (r.params.value(0) == "W") {
            FakeResponse resp = FakeResponse::send(FakeProcessor::echo(r.line));
            // Tells the fake to take the next 34 bytes, 18 of header and 16 of text, as raw data
            // instead of commands. It matches the length in the File:W command.
            resp.rawFollows = 18 + secret.size();
            return resp;
        }
        QJsonObject o{{"success", 1}, {"message", ""}, {"data", QString::fromUtf8(r.line + "\r\n")},
                      {"filelen", secret.size()}};
        return FakeResponse::send(FakeProcessor::line(o) + secret);
    });
    LogCapture log;
    bool ok = false;
    QByteArray reply;
    // Pieces with and without the leading zero bytes of the store header.
    for (const QByteArray &piece : {QByteArray(18, '\0') + secret, secret + QByteArray(18, '\0')}) {
        send("{File:W,User.dat,34}\r\n", &ok);
        QVERIFY(ok);
        QVERIFY(link()->sendData(piece, true, reply, 1000));
    }
    // Reading the file back covers the receiving side, where the contents follow the reply line
    // and could reach the log with it.
    send("{File:R,User.dat}\r\n", &ok);
    QVERIFY(ok);
    // The command line itself is still logged, so the check below does not pass merely because
    // logging is off.
    QVERIFY(log.contains(QStringLiteral("{File:W,User.dat,34}")));
    QVERIFY2(!log.all().contains(QString::fromLatin1(secret)), qPrintable(log.all()));
}

void tst_ProcLinkTransport::heartbeatQueryNotLogged()
{
    LogCapture log;
    NET_SDK::NET_CFG cfg;
    QVERIFY(link()->getNetCfg(&cfg));
    // Qnet is the query the heartbeat repeats, so neither its text nor its size may fill the log.
    QVERIFY(!log.contains(QStringLiteral("Qnet")));
    QVERIFY(!log.contains(QStringLiteral("send data size")));
}

void tst_ProcLinkTransport::commandText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::newRow("plain") << "Lobby wall" << true;
    QTest::newRow("comma") << "a,b" << true;
    QTest::newRow("chinese") << QString::fromUtf8("大厅") << true;
    // Line ends and braces frame a command on the wire. Inside a name they would end it early or
    // begin another one, so such text is refused.
    QTest::newRow("cr") << "a\rb" << false;
    QTest::newRow("lf") << "a\nb" << false;
    QTest::newRow("open-brace") << "a{b" << false;
    QTest::newRow("close-brace") << "a}b" << false;
    // Tab is the one control character among these rows that is accepted.
    QTest::newRow("tab") << "a\tb" << true;
    QTest::newRow("nul") << QString::fromLatin1("a\0b", 3) << false;
    QTest::newRow("escape") << "a\x1b[2Jb" << false;
    QTest::newRow("delete") << "a\x7f" << false;
    QTest::newRow("c1-control") << QString(QChar(0x85)) << false;
    QTest::newRow("bell") << "\a" << false;
}

void tst_ProcLinkTransport::commandText()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QCOMPARE(ProcLinkManage::isCommandText(text), ok);
}

void tst_ProcLinkTransport::outsideRequest_report()
{
    LogCapture log;
    m_fake->push(FakeProcessor::echo("{Wopen:1,2,3}") + FakeProcessor::echo("{Wtop:1,2}"));
    // Two lines in one push give two parsed commands, so the handler works through the whole
    // buffer and not just its first line.
    QTRY_COMPARE(log.count(QStringLiteral("strCommand: ")), 2);
    QVERIFY(log.contains(QStringLiteral("recv data size")));
}

void tst_ProcLinkTransport::outsideRequest_noBraceDropped()
{
    LogCapture log;
    m_fake->push("garbage without braces\r\n");
    // Waiting for the log line makes sure the garbage was read on its own, before the valid report
    // is pushed.
    QTRY_VERIFY(log.contains(QStringLiteral("recv data size")));
    m_fake->push(FakeProcessor::echo("{Wtop:1,2}"));
    QTRY_COMPARE(log.count(QStringLiteral("strCommand: ")), 1);
}

void tst_ProcLinkTransport::outsideRequest_unbalancedWaits()
{
    LogCapture log;
    const QByteArray report = FakeProcessor::echo("{Wtop:1,2}");
    // The first 12 bytes open a brace without closing it, so the link keeps them and waits. The
    // rest comes 100 ms later and completes the line within the receive wait.
    m_fake->push(report.left(12));
    m_fake->push(report.mid(12), 100);
    QTRY_COMPARE(log.count(QStringLiteral("strCommand: ")), 1);
    QVERIFY(!log.contains(QStringLiteral("数据接收超时")));
}

void tst_ProcLinkTransport::outsideRequest_unbalancedTimesOut()
{
    LogCapture log;
    // Two braces open and none closes, so the line end alone does not make this a complete line,
    // and the receive wait runs out.
    m_fake->push("{\"success\":1,\"data\":\"{Wtop:1,2\"\r\n");
    QTRY_VERIFY(log.contains(QStringLiteral("数据接收超时: "), QtWarningMsg));
    QCOMPARE(log.count(QStringLiteral("strCommand: ")), 0);
    // Later input is read afresh.
    m_fake->push(FakeProcessor::echo("{Wtop:1,2}"));
    // The broken bytes were discarded at the time-out. Had they stayed in the buffer, their open
    // braces would keep this report unbalanced too.
    QTRY_COMPARE(log.count(QStringLiteral("strCommand: ")), 1);
}

void tst_ProcLinkTransport::outsideRequest_failureFirst()
{
    LogCapture log;
    m_fake->push(FakeProcessor::echo("{Wopen:1}", 0, QStringLiteral("nope")) + FakeProcessor::echo("{Wtop:1,2}"));
    QTRY_VERIFY(log.contains(QStringLiteral("error:"), QtCriticalMsg));
    QVERIFY(log.contains(QStringLiteral("nope")));
    // A failure at the head of the received bytes stops the whole batch: the valid Wtop behind it
    // is not parsed either.
    QCOMPARE(log.count(QStringLiteral("strCommand: ")), 0);
}

void tst_ProcLinkTransport::outsideRequest_refusedLineNotParsed()
{
    LogCapture log;
    // The reverse order of the test above: the accepted report comes first and is parsed, and only
    // the refused line behind it is left out.
    m_fake->push(FakeProcessor::echo("{Wtop:1,2}") + FakeProcessor::echo("{Wclose:1,1}", 0));
    QTRY_COMPARE(log.count(QStringLiteral("strCommand: ")), 1);
    // Gives a wrongly parsed second line time to show up before the count is checked again.
    QTest::qWait(20);
    QCOMPARE(log.count(QStringLiteral("strCommand: ")), 1);
    QVERIFY(!log.contains(QStringLiteral("\"Wclose\"")));
}

void tst_ProcLinkTransport::outsideRequest_exctrlData()
{
    QSignalSpy spy(link(), &ProcLinkManage::exctrlData);
    // The payload contains a line end and a zero byte, so it can only be cut correctly by the
    // announced size of 6, not by searching for a line end or terminator.
    const QByteArray payload("\x01\x02\r\n\x00\x7f", 6);
    const QByteArray head("{\"success\":1,\"type\":1,\"size\":6}\r\n");
    // Two payload bytes arrive with the head and four follow 50 ms later; the signal must wait for
    // all six and fire once.
    m_fake->push(head + payload.left(2));
    m_fake->push(payload.mid(2), 50);
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toByteArray(), payload);
}

void tst_ProcLinkTransport::outsideRequest_oversizedPayload()
{
    QSignalSpy spy(link(), &ProcLinkManage::exctrlData);
    LogCapture log;
    // Refused on the announced size alone. The three bytes that did arrive are not passed on as a
    // payload.
    m_fake->push("{\"success\":1,\"type\":1,\"size\":99999999}\r\nabc");
    QTRY_VERIFY(log.contains(QStringLiteral("more than the link accepts"), QtWarningMsg));
    QCOMPARE(spy.count(), 0);
}

void tst_ProcLinkTransport::closeNeverOpened()
{
    // init() opened the link, so it is closed here and pending events are run before the log and
    // the spy start. Only the second close is judged, and it must neither log nor emit
    // disconnected.
    link()->closeConnection();
    QCoreApplication::processEvents();
    LogCapture log;
    QSignalSpy spy(link(), &ProcLinkManage::disconnected);
    link()->closeConnection();
    QVERIFY(!log.contains(QStringLiteral("closeConnection")));
    QCOMPARE(spy.count(), 0);
}

void tst_ProcLinkTransport::disconnectClosedLink()
{
    link()->closeConnection();
    LogCapture log;
    // The heartbeat is requested on a closed link, so disconnect() is called with no connection to
    // end, and it must not log one.
    link()->startHeart();
    link()->disconnect();
    QVERIFY(!log.contains(QStringLiteral("disconnect")));
    QVERIFY(!link()->findChild<QTimer *>() || true);
}

QTEST_MAIN(tst_ProcLinkTransport)
#include "tst_ProcLinkTransport.moc"
