/*
 * Checks how the link's UDP search sends its commands and turns incoming answers into findDevice
 * signals. The tests share one process-wide ProcLinkManage, the m_fake socket and m_bindPort, and
 * Qt Test runs slots in declaration order. That order matters: the uninitialised case has to come
 * first, then initBindsLanAddressesOnly sets up the sockets and ports the later tests rely on.
 * Outgoing text is read back with fakeDatagrams, answers are injected with answerFrom, and their
 * effect is seen through signal spies and captured log lines.
 */
#include "LogCapture.h"
#include "Helper.h"
#include "ProcLinkManage.h"

#include <QNetworkInterface>
#include <QSignalSpy>
#include <QUdpSocket>
#include <QtTest>

// Discovery over loopback: the datagrams that would be broadcast go to a fake
// processor on 127.0.0.2, and the discovery sockets bind a free port.
class tst_ProcLinkDiscovery : public QObject
{
    Q_OBJECT

private slots:
    void searchBeforeInit();
    void initBindsLanAddressesOnly();
    void searchGoesOutPerSocket();
    void answersBecomeSignals();
    void ownAddressDropped();
    void pendingDatagramsAllRead();
    void badAnswers_data();
    void badAnswers();
    void setNetCfgBroadcast();
    void disconnectNotice();

private:
    static ProcLinkManage *link() { return ProcLinkManage::getInstance(); }
    QList<QByteArray> fakeDatagrams(int n, int timeoutMs = 3000);
    void answerFrom(const QHostAddress &from, const QByteArray &bytes);

    QUdpSocket m_fake;
    // Stays 0 until initBindsLanAddressesOnly picks a port; afterwards it is both the target for
    // injected answers and the source port fakeDatagrams filters on.
    quint16 m_bindPort = 0;
};

// Collects up to n datagrams and returns fewer if timeoutMs runs out first, so callers check the
// size or use value(0). Asking for more than can arrive turns it into a drain that lasts the whole
// timeout.
QList<QByteArray> tst_ProcLinkDiscovery::fakeDatagrams(int n, int timeoutMs)
{
    QList<QByteArray> datagrams;
    QElapsedTimer timer;
    timer.start();
    while (datagrams.size() < n && timer.elapsed() < timeoutMs) {
        if (!m_fake.hasPendingDatagrams()) {
            m_fake.waitForReadyRead(50);
            continue;
        }
        QByteArray d(int(m_fake.pendingDatagramSize()), '\0');
        QHostAddress from;
        quint16 port = 0;
        m_fake.readDatagram(d.data(), d.size(), &from, &port);
        // The discovery sockets send from the port they are bound to, so a datagram from another
        // source port is unrelated traffic and is not counted.
        if (port == m_bindPort)
            datagrams.append(d);
    }
    return datagrams;
}

void tst_ProcLinkDiscovery::answerFrom(const QHostAddress &from, const QByteArray &bytes)
{
    QUdpSocket sender;
    QVERIFY(sender.bind(from, 0));
    QCOMPARE(sender.writeDatagram(bytes, QHostAddress::LocalHost, m_bindPort), qint64(bytes.size()));
}

void tst_ProcLinkDiscovery::searchBeforeInit()
{
    LogCapture log;
    QVERIFY(!link()->searchDevice());
    QVERIFY(log.contains(QStringLiteral("广播接口未初始化"), QtWarningMsg));
}

void tst_ProcLinkDiscovery::initBindsLanAddressesOnly()
{
    QVERIFY(m_fake.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0));
    {
        // Port 0 lets the system choose a free port. The inner scope closes the probe again, so
        // the discovery sockets can bind that number.
        QUdpSocket probe;
        QVERIFY(probe.bind(QHostAddress(QHostAddress::LocalHost), 0));
        m_bindPort = probe.localPort();
    }
    // Port and target have to be set before initBroadcast, which takes effect once per process;
    // the later tests keep using this setup.
    link()->setBroadcastBindPort(m_bindPort);
    link()->setBroadcastTarget(QHostAddress(QStringLiteral("127.0.0.2")), m_fake.localPort());

    LogCapture log;
    link()->initBroadcast();
    QVERIFY(log.contains(QStringLiteral("UDP监听127.0.0.1成功")));
    QVERIFY(log.contains(QStringLiteral("UDP监听成功"))); // the any-address socket
    for (const QHostAddress &a : QNetworkInterface::allAddresses()) {
        bool ok = false;
        const quint32 v = a.toIPv4Address(&ok);
        // A pure IPv6 address leaves ok false, so it counts as not LAN and must be absent from the
        // log, just like an IPv4 address that isLanIP rejects.
        const bool lan = ok && Helper::isLanIP(v);
        QCOMPARE(log.contains(a.toString()), lan);
    }
    // Once per process.
    log.clear();
    link()->initBroadcast();
    QVERIFY(log.entries().isEmpty());
}

void tst_ProcLinkDiscovery::searchGoesOutPerSocket()
{
    int lanAddresses = 0;
    for (const QHostAddress &a : QNetworkInterface::allAddresses()) {
        bool ok = false;
        const quint32 v = a.toIPv4Address(&ok);
        if (ok && Helper::isLanIP(v))
            ++lanAddresses;
    }
    LogCapture log;
    QVERIFY(link()->searchDevice());
    QVERIFY(log.contains(QStringLiteral("UDP发送数据：{Qnet}")));
    // One copy leaves through each LAN-bound socket and one through the any-address socket: with
    // two addresses passing isLanIP, three identical datagrams are due.
    const QList<QByteArray> got = fakeDatagrams(lanAddresses + 1);
    QCOMPARE(got.size(), lanAddresses + 1);
    for (const QByteArray &d : got)
        QCOMPARE(d, QByteArray("{Qnet}\r\n"));
}

void tst_ProcLinkDiscovery::answersBecomeSignals()
{
    QSignalSpy spy(link(), &ProcLinkManage::findDevice);
    // One datagram with two CRLF-terminated objects has to give two signals, in order. The second
    // object carries only an ip, so its port stays 0 and its mac empty.
    const QByteArray answer =
        "{\"success\":1,\"netprop\":{\"ip\":\"10.1.1.7\",\"mac\":\"00:11:22:33:44:55\",\"submask\":\"255.0.0.0\","
        "\"gateway\":\"10.1.1.1\",\"port\":5002}}\r\n"
        "{\"success\":1,\"netprop\":{\"ip\":\"10.1.1.8\"}}\r\n";
    answerFrom(QHostAddress(QStringLiteral("127.0.0.2")), answer);
    QTRY_COMPARE(spy.count(), 2);
    const auto first = spy.at(0).at(0).value<QSharedPointer<NET_SDK::NET_CFG>>();
    QVERIFY(first);
    QCOMPARE(first->ip, QStringLiteral("10.1.1.7"));
    QCOMPARE(first->mac, QStringLiteral("00:11:22:33:44:55"));
    QCOMPARE(first->submask, QStringLiteral("255.0.0.0"));
    QCOMPARE(first->gateway, QStringLiteral("10.1.1.1"));
    QCOMPARE(first->port, 5002);
    const auto second = spy.at(1).at(0).value<QSharedPointer<NET_SDK::NET_CFG>>();
    QCOMPARE(second->ip, QStringLiteral("10.1.1.8"));
    QCOMPARE(second->port, 0);
    QVERIFY(second->mac.isEmpty());
}

void tst_ProcLinkDiscovery::ownAddressDropped()
{
    QSignalSpy spy(link(), &ProcLinkManage::findDevice);
    LogCapture log;
    answerFrom(QHostAddress::LocalHost, "{\"netprop\":{\"ip\":\"10.1.1.9\"}}\r\n");
    // An absent signal cannot be waited for, so the event loop runs for a fixed time. The missing
    // receive log line shows the datagram was dropped before it got that far.
    QTest::qWait(100);
    QCOMPARE(spy.count(), 0);
    QVERIFY(!log.contains(QStringLiteral("data-recv-udp:")));
}

void tst_ProcLinkDiscovery::pendingDatagramsAllRead()
{
    QSignalSpy spy(link(), &ProcLinkManage::findDevice);
    QUdpSocket sender;
    QVERIFY(sender.bind(QHostAddress(QStringLiteral("127.0.0.3")), 0));
    // The five datagrams are queued before the event loop runs again, and each must still yield
    // its own signal. They also lack the closing CRLF, which the link has to accept.
    for (int i = 0; i < 5; ++i)
        sender.writeDatagram(QByteArray("{\"netprop\":{\"ip\":\"10.0.0.") + QByteArray::number(i) + "\"}}",
                             QHostAddress::LocalHost, m_bindPort);
    QTRY_COMPARE(spy.count(), 5);
}

void tst_ProcLinkDiscovery::badAnswers_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::newRow("not-json") << QByteArray("hello\r\n");
    QTest::newRow("no-netprop") << QByteArray("{\"success\":1}\r\n");
    QTest::newRow("null-netprop") << QByteArray("{\"netprop\":null}\r\n");
    // The explicit length keeps the leading NUL, at which a plain C string would end: 1 for the
    // NUL, 14 for the JSON text and 2 for CRLF make 17.
    QTest::newRow("nul-first") << QByteArray("\0{\"netprop\":{}}\r\n", 17);
    QTest::newRow("empty") << QByteArray();
}

void tst_ProcLinkDiscovery::badAnswers()
{
    QFETCH(QByteArray, datagram);
    QSignalSpy spy(link(), &ProcLinkManage::findDevice);
    answerFrom(QHostAddress(QStringLiteral("127.0.0.2")), datagram);
    // The good answer marks the end of the wait: once its signal is there, the bad datagram sent
    // before it has had its turn. A signal from the bad one would raise the count or put a
    // different ip first.
    answerFrom(QHostAddress(QStringLiteral("127.0.0.2")), "{\"netprop\":{\"ip\":\"10.9.9.9\"}}");
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<QSharedPointer<NET_SDK::NET_CFG>>()->ip, QStringLiteral("10.9.9.9"));
}

void tst_ProcLinkDiscovery::setNetCfgBroadcast()
{
    NET_SDK::NET_CFG cfg;
    cfg.ip = QStringLiteral("10.1.1.7");
    cfg.mac = QStringLiteral("00:11:22:33:44:55");
    cfg.submask = QStringLiteral("255.0.0.0");
    cfg.gateway = QStringLiteral("10.1.1.1");
    cfg.port = 5000;
    QVERIFY(link()->setNetCfgBroadcast(cfg));
    const QList<QByteArray> got = fakeDatagrams(1);
    QCOMPARE(got.value(0), QByteArray("{Setnet:10.1.1.7,00:11:22:33:44:55,255.0.0.0,10.1.1.1,5000}\r\n"));
    fakeDatagrams(10, 150); // drain the other sockets' copies
    // An octet of 300 is out of range, so the call must fail without sending. The drain above is
    // needed for this check, as a leftover copy would make waitForReadyRead succeed.
    cfg.ip = QStringLiteral("10.1.1.300");
    QVERIFY(!link()->setNetCfgBroadcast(cfg));
    QVERIFY(!m_fake.waitForReadyRead(100));
}

void tst_ProcLinkDiscovery::disconnectNotice()
{
    QVERIFY(link()->setDisconnectFlagBroadcast(QStringLiteral("10.1.1.7")));
    QCOMPARE(fakeDatagrams(1).value(0), QByteArray("{Disconnect:10.1.1.7}\r\n"));
    fakeDatagrams(10, 150);
    // This argument would close the command early and start a second one in the same datagram, so
    // it is refused instead of being sent.
    QVERIFY(!link()->setDisconnectFlagBroadcast(QStringLiteral("10.1.1.7}\r\n{Factory")));
}

QTEST_MAIN(tst_ProcLinkDiscovery)
#include "tst_ProcLinkDiscovery.moc"
