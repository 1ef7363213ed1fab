// The telnet client byte for byte against a scripted server on loopback: the answer to every
// negotiation, the terminal type, the data left of each read (line ends, IAC IAC, commands
// dropped), the state kept across reads, a subnegotiation that never ends, the send translation
// in and out of binary mode; then against Debian's telnetd, which gets the three lines.
#include "Settings/QTelnet.h"
#include "TelnetdPeer.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

// Blanks are stripped before decoding, so a script can be grouped by command: "fffb00 fffb02"
// gives six bytes.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', QByteArray()));
}

// The server's last bytes of every script: a DO for the window size, which the client answers
// every time, so its WILL shows that everything sent before it was handled.
const QByteArray kMarker = hex("ff fd 1f");
// exchange() cuts exactly these three bytes off the end of what it returns, so they never show up
// in an expected answer.
const QByteArray kMarkerAnswer = hex("ff fb 1f");

} // namespace

// Client and scripted server live in one thread, so bytes move only while an event loop or a
// waitFor call runs. init() makes a fresh client per test and the slots below collect its signals;
// connectClient() pairs it with m_peer; exchange() plays a script and returns the client's reply.
// A test then compares that reply with the collected data, echo signals and record count.
class tst_QTelnet : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void negotiation_data();
    void negotiation();
    void stateAcrossReads();
    void endlessSubnegotiationIsBounded();
    void sendTranslation();
    void nothingSentBeforeConnected();
    void peerInfoAndReconnect();
    void realTelnetd();

private:
    // False when either side fails to connect within three seconds; m_peer is then left as it was.
    bool connectClient();
    // Sends `bytes` and the marker; waits for the marker's answer. What the client sent before it.
    QByteArray exchange(const QByteArray &bytes);
    // Everything the client sent from offset `from` on, up to a marker exchanged now.
    QByteArray sentSince(int from);

    QTcpServer m_server;
    // A child of m_server, deleted by cleanup() or by the test itself. It stays null in a test
    // that never accepts a connection, and deleting null does nothing.
    QPointer<QTcpSocket> m_peer;
    std::unique_ptr<QTelnet> m_telnet;
    // Raw bytes received from the client, only appended to during a connection, since exchange()
    // and sentSince() use offsets into it.
    QByteArray m_fromClient;
    QByteArray m_data;
    // One entry for each echoLocal signal in order, so a repeated signal counts even when its
    // value is the same.
    QList<bool> m_echo;
    int m_records = 0;
};

// Listening without a port number lets the system pick a free one; tests read it back through
// serverPort().
void tst_QTelnet::init()
{
    m_fromClient.clear();
    m_data.clear();
    m_echo.clear();
    m_records = 0;
    QVERIFY(m_server.listen(QHostAddress::LocalHost));
    m_telnet = std::make_unique<QTelnet>();
    // The bytes are copied into m_data while the signal runs, so nothing here depends on the
    // client's buffer afterwards.
    connect(m_telnet.get(), &QTelnet::newData, this, [this](const char *buff, int len) {
        // A failed check leaves only this slot: the test is marked failed and the chunk is not
        // appended.
        QVERIFY(len > 0 && len <= QTelnet::kBufferSize);
        m_data.append(buff, len);
    });
    connect(m_telnet.get(), &QTelnet::echoLocal, this, [this](bool echo) { m_echo << echo; });
    connect(m_telnet.get(), &QTelnet::endOfRecord, this, [this] { ++m_records; });
}

// The client goes before the socket it talks to. The server object outlives each test, so an
// accepted socket not deleted here would stay its child until the whole test object ends.
void tst_QTelnet::cleanup()
{
    m_telnet.reset();
    delete m_peer;
    m_server.close();
}

bool tst_QTelnet::connectClient()
{
    // The system completes the connection from the listen queue, so the client can report
    // connected before the server accepts. That is why the two waits can run one after the other
    // in the same thread.
    m_telnet->connectToHost(QStringLiteral("127.0.0.1"), m_server.serverPort());
    if (!m_telnet->waitForConnected(3000) || !m_server.waitForNewConnection(3000))
        return false;
    m_peer = m_server.nextPendingConnection();
    connect(m_peer, &QIODevice::readyRead, this, [this] { m_fromClient += m_peer->readAll(); });
    return true;
}

// The client handles bytes in the order they arrive, so once the marker is answered, every reply
// to `bytes` is already in m_fromClient. For ff fb 01 the client sends ff fd 01 ff fb 1f, and ff
// fd 01 is returned. On a timeout the result is a readable text that matches no expected answer.
QByteArray tst_QTelnet::exchange(const QByteArray &bytes)
{
    const int from = m_fromClient.size();
    const QByteArray script = bytes + kMarker;
    m_peer->write(script);
    m_peer->flush();
    // Every DO 31 of the script is answered, the marker's last.
    const int answers = script.count(kMarker);
    // Waiting only for the ending would stop too early when the script itself holds a DO 31: the
    // row with two of them expects three answers, and the first one alone already ends with the
    // right bytes.
    if (!QTest::qWaitFor([&] {
            const QByteArray sent = m_fromClient.mid(from);
            return sent.count(kMarkerAnswer) >= answers && sent.endsWith(kMarkerAnswer);
        }, 3000))
        return QByteArrayLiteral("<no marker answer>") + m_fromClient.mid(from).toHex(' ');
    const QByteArray sent = m_fromClient.mid(from);
    return sent.left(sent.size() - kMarkerAnswer.size());
}

// Unlike exchange(), this also covers bytes the client sent before the marker went out, which is
// what sendData() and the raw writers produce. The empty exchange only proves that all of them
// have arrived.
QByteArray tst_QTelnet::sentSince(int from)
{
    const QByteArray answer = exchange(QByteArray());
    if (answer.startsWith("<no marker answer>"))
        return answer;
    return m_fromClient.mid(from, m_fromClient.size() - from - kMarkerAnswer.size());
}

// Each row runs on a new connection, so its negotiation starts with nothing agreed. In the scripts
// ff starts a command; fb is WILL, fc WONT, fd DO, fe DONT, followed by the option; fa opens a
// subnegotiation and f0 closes it.
void tst_QTelnet::negotiation_data()
{
    QTest::addColumn<QByteArray>("peer");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QList<bool>>("echo");
    QTest::addColumn<int>("records");

    const QList<bool> none;
    QTest::newRow("WILL 0, 2, 25: DO") << hex("fffb00 fffb02 fffb19") << hex("fffd00 fffd02 fffd19") << QByteArray() << none << 0;
    // The second WILL changes nothing and gets no DO, but the echo signal is still raised for each
    // one.
    QTest::newRow("WILL ECHO twice: one DO, two signals") << hex("fffb01 fffb01") << hex("fffd01") << QByteArray()
                                                          << QList<bool> {false, false} << 0;
    // Acceptance depends on direction: 24 and 31 are refused when the server offers them and
    // accepted when it asks for them with DO, while 25 is the reverse.
    QTest::newRow("WILL 3, 24, 31: DONT") << hex("fffb03 fffb18 fffb1f") << hex("fffe03 fffe18 fffe1f") << QByteArray() << none << 0;
    QTest::newRow("WONT ECHO: DONT, local echo") << hex("fffc01") << hex("fffe01") << QByteArray() << QList<bool> {true} << 0;
    QTest::newRow("WONT 0") << hex("fffc00") << hex("fffe00") << QByteArray() << none << 0;
    QTest::newRow("WILL then WONT ECHO: answered both") << hex("fffb01 fffc01") << hex("fffd01 fffe01") << QByteArray()
                                                        << QList<bool> {false, true} << 0;
    QTest::newRow("DO 0, 2, 24: WILL") << hex("fffd00 fffd02 fffd18") << hex("fffb00 fffb02 fffb18") << QByteArray() << none << 0;
    // The signal's value differs by command: WILL and DONT ECHO give false, WONT and DO ECHO give
    // true.
    QTest::newRow("DO ECHO twice: one WILL, two signals") << hex("fffd01 fffd01") << hex("fffb01") << QByteArray()
                                                          << QList<bool> {true, true} << 0;
    // A repeated DO 31 is answered again, unlike a repeated DO ECHO. The marker depends on this,
    // since one connection may see it many times.
    QTest::newRow("DO 31 twice: WILL twice, no size") << hex("fffd1f fffd1f") << hex("fffb1f fffb1f") << QByteArray() << none << 0;
    QTest::newRow("DO 3, 25, 32: WONT") << hex("fffd03 fffd19 fffd20") << hex("fffc03 fffc19 fffc20") << QByteArray() << none << 0;
    QTest::newRow("DONT ECHO: WONT, remote echo") << hex("fffe01") << hex("fffc01") << QByteArray() << QList<bool> {false} << 0;
    QTest::newRow("DONT 5") << hex("fffe05") << hex("fffc05") << QByteArray() << none << 0;
    // DONT clears what DO had agreed, so the third command is answered like the first.
    QTest::newRow("DO then DONT 0") << hex("fffd00 fffe00 fffd00") << hex("fffb00 fffc00 fffb00") << QByteArray() << none << 0;
    QTest::newRow("terminal type SEND") << hex("fffa1801fff0")
                                        << hex("fffa1800") + "PelvoraTerminal" + hex("fff0") << QByteArray() << none << 0;
    // The doubled ff is one payload byte and must not be taken for the end, which is the later ff
    // f0.
    QTest::newRow("terminal type SEND with IAC IAC inside") << hex("fffa1801ffff02fff0")
                                                            << hex("fffa1800") + "PelvoraTerminal" + hex("fff0")
                                                            << QByteArray() << none << 0;
    QTest::newRow("terminal type IS: no answer") << hex("fffa1800fff0") << QByteArray() << QByteArray() << none << 0;
    QTest::newRow("empty terminal type: no answer") << hex("fffa18fff0") << QByteArray() << QByteArray() << none << 0;
    QTest::newRow("option 32 SEND: no answer") << hex("fffa2001fff0") << QByteArray() << QByteArray() << none << 0;
    // The answer belongs to option 24, so the second SB starts over; added to the open one, the
    // request would still read as option 32 and get no answer.
    QTest::newRow("SB after SB keeps the option") << hex("fffa2001fffa1801fff0")
                                                  << hex("fffa1800") + "PelvoraTerminal" + hex("fff0") << QByteArray() << none << 0;
    // Any request gathered so far is discarded without an answer, and the bytes after the broken
    // command are ordinary data again.
    QTest::newRow("subnegotiation broken by IAC x") << hex("fffa1801ff05") + "ab" << QByteArray() << QByteArray("ab") << none << 0;
    // CR LF, LF LF and LF CR each leave one LF, and the lone CR between B and C vanishes.
    QTest::newRow("CR LF, CR x, LF LF, LF CR") << QByteArray("A\r\nB\rC\n\nD\n\rE") << QByteArray()
                                               << QByteArray("A\nBC\nD\nE") << none << 0;
    // The lengths are spelled out because a NUL inside a plain literal would end the array there.
    // Only the CR is dropped; the NUL is delivered.
    QTest::newRow("CR NUL") << QByteArray("A\r", 2) + QByteArray(1, '\0') + "B" << QByteArray()
                            << QByteArray("A", 1) + QByteArray(1, '\0') + "B" << none << 0;
    QTest::newRow("IAC IAC is 255") << hex("41 ffff 42") << QByteArray() << hex("41 ff 42") << none << 0;
    QTest::newRow("held CR before IAC is dropped") << hex("41 0d ffff 42") << QByteArray() << hex("41 ff 42") << none << 0;
    QTest::newRow("NOP, stray SE, GA are nothing") << hex("41 fff1 fff0 fff9 42") << QByteArray() << QByteArray("AB") << none << 0;
    QTest::newRow("end of record") << hex("41 ffef 42 ffef") << QByteArray() << QByteArray("AB") << none << 2;
}

// The signal slots have run by the time exchange() returns, so the comparisons need no wait of
// their own. Hex keeps control bytes readable in a failure message.
void tst_QTelnet::negotiation()
{
    QFETCH(QByteArray, peer);
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, data);
    QFETCH(QList<bool>, echo);
    QFETCH(int, records);
    QVERIFY(connectClient());
    QCOMPARE(exchange(peer).toHex(' '), answer.toHex(' '));
    QCOMPARE(m_data.toHex(' '), data.toHex(' '));
    QCOMPARE(m_echo, echo);
    QCOMPARE(m_records, records);
}

// Feeds the receive machine by hand instead of through the socket, so the cuts fall exactly where
// they are written. The connection is still needed, because the answers go out through it.
void tst_QTelnet::stateAcrossReads()
{
    QVERIFY(connectClient());
    // Every cut falls inside a sequence: each part is one read of the receive machine.
    const QList<QByteArray> parts {hex("41 ff"), hex("fb 01 42 0d"), hex("0a 43 ff fa"), hex("18 01 ff"),
                                   hex("f0 44 0d"), hex("ff ff")};
    // Traced part by part: A, then a held IAC; WILL ECHO completed, B and a held CR; LF, C and an
    // opened subnegotiation; its request; its end, D and a held CR; last an escaped 255, which
    // drops that CR.
    QByteArray data;
    for (const QByteArray &part : parts) {
        std::memcpy(m_telnet->receiveBuffer(), part.constData(), size_t(part.size()));
        const qint64 n = m_telnet->doTelnetInProtocol(part.size());
        data.append(m_telnet->dataBuffer(), int(n));
    }
    QCOMPARE(data.toHex(' '), (QByteArray("AB\nCD") + hex("ff")).toHex(' '));
    QCOMPARE(m_echo, QList<bool> {false});
    QCOMPARE(sentSince(0).toHex(' '), (hex("fffd01 fffa1800") + "PelvoraTerminal" + hex("fff0")).toHex(' '));
    QCOMPARE(m_telnet->doTelnetInProtocol(0), qint64(0));
}

void tst_QTelnet::endlessSubnegotiationIsBounded()
{
    QVERIFY(connectClient());
    // Ten megabytes of one subnegotiation: the buffer stays within its bound while they stream.
    int largest = 0;
    m_peer->write(hex("fffa18"));
    const QByteArray block(64 * 1024, 'x');
    // 160 blocks of 64 KiB are 10,485,760 bytes. Each block is written out before the next, and
    // the buffer size is sampled after every one, so growth in the middle of the stream is seen
    // too.
    for (int i = 0; i < 160; ++i) {
        m_peer->write(block);
        m_peer->flush();
        QVERIFY(QTest::qWaitFor([&] { return m_peer->bytesToWrite() == 0; }, 3000));
        QCoreApplication::processEvents();
        largest = qMax(largest, int(m_telnet->subnegotiationBuffer().size()));
    }
    // Its end gets no answer (it was dropped); the next request is answered again, data flows.
    QCOMPARE(exchange(hex("fff0")), QByteArray());
    QVERIFY2(largest <= QTelnet::kMaxSubnegotiation, qPrintable(QString::number(largest)));
    QCOMPARE(exchange(hex("fffa1801fff0") + "ok"), hex("fffa1800") + "PelvoraTerminal" + hex("fff0"));
    // None of the streamed x bytes may come through as data, since they all belonged to the
    // subnegotiation.
    QCOMPARE(m_data, QByteArray("ok"));
}

void tst_QTelnet::sendTranslation()
{
    QVERIFY(connectClient());
    // The offset is taken before sending, so only this text's bytes are returned.
    auto sent = [this](const QByteArray &text) {
        const int from = m_fromClient.size();
        m_telnet->sendData(text);
        return sentSince(from);
    };
    QCOMPARE(sent("root").toHex(' '), QByteArray("root").toHex(' '));
    // Outside binary mode LF goes out as CR LF, a CR as CR NUL, and 255 is doubled so the server
    // does not read it as a command.
    QCOMPARE(sent("\n").toHex(' '), hex("0d 0a").toHex(' '));
    QCOMPARE(sent("a\rb").toHex(' '), hex("61 0d 00 62").toHex(' '));
    QCOMPARE(sent(hex("ff 01")).toHex(' '), hex("ff ff 01").toHex(' '));
    QVERIFY(!m_telnet->testBinaryMode());
    QCOMPARE(exchange(hex("fffd00")), hex("fffb00"));
    QVERIFY(m_telnet->testBinaryMode());
    // After DO 0 line ends pass unchanged, but 255 is still doubled: the escape belongs to the
    // protocol, not to the text translation.
    QCOMPARE(sent("\n\r").toHex(' '), hex("0a 0d").toHex(' '));
    QCOMPARE(sent(hex("ff")).toHex(' '), hex("ff ff").toHex(' '));
    // The raw writers send their bytes as they are.
    QCOMPARE(exchange(hex("fffe00")), hex("fffc00"));
    const int from = m_fromClient.size();
    m_telnet->write('\n');
    m_telnet->sendTelnetControl(char(0xf1));
    m_telnet->writeCustomCRLF();
    m_telnet->writeCustomCR();
    // Two 16-bit numbers, high byte first: 80 columns and 24 rows, expected on the wire as 00 50
    // 00 18.
    char window[4] = {0, 80, 0, 24};
    m_telnet->sendSB(char(31), window, 4);
    // These pairs are static and shared by all clients. They are put back before the comparison
    // below, so a failure there cannot leave them changed for later tests.
    QTelnet::setCustomCRLF('\n', '\n');
    QTelnet::setCustomCR('\r', '\r');
    m_telnet->sendData("\n\r");
    QTelnet::setCustomCRLF('\r', '\n');
    QTelnet::setCustomCR('\r', '\0');
    QCOMPARE(sentSince(from).toHex(' '), hex("0a fff1 0d0a 0d00 fffa1f 00500018 fff0 0a0a 0d0d").toHex(' '));
}

void tst_QTelnet::nothingSentBeforeConnected()
{
    // connectClient() would wait for the connection, and this test needs the moment before it
    // exists.
    m_telnet->connectToHost(QStringLiteral("127.0.0.1"), m_server.serverPort());
    QCOMPARE(m_telnet->state(), QAbstractSocket::ConnectingState);
    m_telnet->sendData("early\n");
    m_telnet->sendWindowSize();
    QVERIFY(m_telnet->waitForConnected(3000));
    QVERIFY(m_server.waitForNewConnection(3000));
    m_peer = m_server.nextPendingConnection();
    connect(m_peer, &QIODevice::readyRead, this, [this] { m_fromClient += m_peer->readAll(); });
    m_telnet->sendData("late");
    // Comparing the whole buffer also proves that the early text was dropped, not queued: queued
    // bytes would arrive ahead of "late".
    QTRY_COMPARE_WITH_TIMEOUT(m_fromClient, QByteArray("late"), 3000);
}

void tst_QTelnet::peerInfoAndReconnect()
{
    QVERIFY(connectClient());
    QCOMPARE(m_telnet->peerInfo(), QStringLiteral("127.0.0.1 (127.0.0.1):%1").arg(m_server.serverPort()));
    QCOMPARE(exchange(hex("fffb01")), hex("fffd01"));
    // Connecting again while connected changes nothing: the negotiation is remembered.
    m_telnet->connectToHost(QStringLiteral("127.0.0.1"), m_server.serverPort());
    QVERIFY(m_telnet->isConnected());
    // Had the state been reset, the repeated WILL ECHO would have been answered with DO again.
    QCOMPARE(exchange(hex("fffb01")), QByteArray());
    // A new connection starts clean.
    m_peer->disconnectFromHost();
    QTRY_VERIFY_WITH_TIMEOUT(!m_telnet->isConnected(), 3000);
    // connectClient() stores a new socket in m_peer; without the delete the old one would stay
    // with the server.
    delete m_peer;
    m_fromClient.clear();
    QVERIFY(connectClient());
    QCOMPARE(exchange(hex("fffb01")), hex("fffd01"));
}

// Here the client talks to the daemon's own port, so the scripted server stays idle and m_peer
// null.
void tst_QTelnet::realTelnetd()
{
    TestSupport::TelnetdPeer telnetd;
    QString why;
    QVERIFY2(telnetd.start(&why), qPrintable(why));
    m_telnet->connectToHost(QStringLiteral("127.0.0.1"), telnetd.port());
    QVERIFY(m_telnet->waitForConnected(3000));
    // The daemon negotiates (terminal type, echo, binary ...) before it starts the script,
    // which greets once it runs.
    QTRY_VERIFY_WITH_TIMEOUT(m_data.contains("READY"), 5000);
    // The text and its line end go in separate calls, as two writes of one line.
    for (const QByteArray &line : {QByteArrayLiteral("root"), QByteArrayLiteral("dummy-pass"), QByteArrayLiteral("mkdir /home/temp")}) {
        m_telnet->sendData(line);
        m_telnet->sendData("\n");
    }
    QCOMPARE(telnetd.lines(), (QStringList {"root", "dummy-pass", "mkdir /home/temp"}));
    // The client sends "PelvoraTerminal"; the daemon's side is expected to report it in lower
    // case.
    QCOMPARE(telnetd.terminal(), QStringLiteral("pelvoraterminal"));
    QTRY_VERIFY_WITH_TIMEOUT(m_data.contains("GOT"), 5000);
}

// Supplies main() with the application object the sockets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_QTelnet)
#include "tst_QTelnet.moc"
