// Lines that arrive during a query besides its reply: reports in front of a report
// marker, echoes of other commands and external-control data leave the query's own
// data lines in its reply. Reports behind a query's reply apply after its result; a report
// behind external-control data outside a request reaches the cache.

#include "ModelFixture.h"

#include <QSignalSpy>

using namespace ModelFixture;

namespace {

const QByteArray kPorts = FakeProcessor::line(QJsonObject{
    {"Incards", QJsonArray{QJsonObject{{"Index", 1}, {"Type", 1}, {"Name", "A"}},
                           QJsonObject{{"Index", 2}, {"Type", 1}, {"Name", "B"}}}}});

} // namespace

class tst_ProcLinkReportLines : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void markerKeepsTheQueryDataLines();
    void echoBetweenDataLinesAndReply();
    void externalControlDuringRequest_data();
    void externalControlDuringRequest();
    void reportBehindWindowQueryWins();
    void renameBehindSaveScreenReReadWins();
    void reportBehindACommandWins();
    void reportBehindExternalControlData_data();
    void reportBehindExternalControlData();

private:
    std::unique_ptr<FakeProcessor> m_fake;
    std::unique_ptr<FakeChassis> m_chassis;
};

void tst_ProcLinkReportLines::initTestCase()
{
    LinkFixture::link()->setTimings(LinkFixture::fastTimings());
}

void tst_ProcLinkReportLines::init()
{
    m_fake.reset(new FakeProcessor);
    QVERIFY(m_fake->listen());
    m_chassis.reset(new FakeChassis(m_fake.get()));
    fillStandard(*m_chassis, 2);
    QVERIFY(LinkFixture::link()->connectTcpServer(m_fake->host(), m_fake->port()));
    QVERIFY(LinkFixture::link()->getDevInfo(true));
    LinkFixture::link()->getScreenGroupInfoList(true);
}

void tst_ProcLinkReportLines::cleanup()
{
    LinkFixture::link()->closeConnection();
    m_chassis.reset();
    m_fake.reset();
}

void tst_ProcLinkReportLines::markerKeepsTheQueryDataLines()
{
    ProcLinkManage *link = LinkFixture::link();
    QCOMPARE(link->currentGroupIndex(), 0);
    const QByteArray report("{\"data\":\"{Sx:2}\\r\\n\"}\r\n");
    m_fake->script("Qinprop", {FakeResponse::send(kPorts + report + FakeProcessor::marker())
                                   .then(FakeProcessor::echo("{Qinprop}"), 10)});
    QSignalSpy switched(link, &ProcLinkManage::syncSwitchScreen);
    const auto ports = link->getInputCardPortList(true);
    QCOMPARE(ports.size(), size_t(2));
    QCOMPARE(link->getInputCardPortInfo(1).name, QString("B"));
    QCOMPARE(switched.count(), 1);
    QCOMPARE(link->currentGroupIndex(), 1);
}

void tst_ProcLinkReportLines::echoBetweenDataLinesAndReply()
{
    ProcLinkManage *link = LinkFixture::link();
    m_fake->script("Qinprop", {FakeResponse::send(kPorts + FakeProcessor::echo("{Sx:2}") + FakeProcessor::echo("{Qinprop}"))});
    QSignalSpy switched(link, &ProcLinkManage::syncSwitchScreen);
    QCOMPARE(link->getInputCardPortList(true).size(), size_t(2));
    QCOMPARE(switched.count(), 1);
}

void tst_ProcLinkReportLines::externalControlDuringRequest_data()
{
    QTest::addColumn<bool>("split"); // the payload comes in a later chunk
    QTest::newRow("one chunk") << false;
    QTest::newRow("payload later") << true;
}

void tst_ProcLinkReportLines::externalControlDuringRequest()
{
    QFETCH(bool, split);
    ProcLinkManage *link = LinkFixture::link();
    const QByteArray head = FakeProcessor::line(QJsonObject{{"success", 1}, {"type", 2}, {"size", 5}});
    const QByteArray payload("AB\r\nC");
    FakeResponse response = split ? FakeResponse::send(kPorts + head + "A").then(payload.mid(1) + FakeProcessor::echo("{Qinprop}"), 20)
                                  : FakeResponse::send(kPorts + head + payload + FakeProcessor::echo("{Qinprop}"));
    m_fake->script("Qinprop", {response});
    QSignalSpy exctrl(link, &ProcLinkManage::exctrlData);
    QCOMPARE(link->getInputCardPortList(true).size(), size_t(2));
    QCOMPARE(exctrl.count(), 1);
    QCOMPARE(exctrl.at(0).at(0).toByteArray(), payload);
}

// Another client moves a window right after the processor answered the window query: the move
// arrives behind the reply, in the same chunk, and is newer than the reply's list.
void tst_ProcLinkReportLines::reportBehindWindowQueryWins()
{
    ProcLinkManage *link = LinkFixture::link();
    const QByteArray windows = FakeProcessor::line(QJsonObject{
        {"Windows", QJsonArray{QJsonObject{{"Wid", 1}, {"Sid", 1}, {"X", 0}, {"Y", 0}, {"W", 960}, {"H", 540}},
                               QJsonObject{{"Wid", 5}, {"Sid", 1}, {"X", 0}, {"Y", 0}, {"W", 960}, {"H", 540}}}}});
    m_fake->script("Qwnd", {FakeResponse::send(windows + FakeProcessor::echo("{Qwnd}")
                                               + FakeProcessor::echo("{Wmove:1,1,5,6,7,8}")
                                               + FakeProcessor::echo("{Wshut:1,5}"))});
    SignalLog log;
    const auto &cached = link->getWindowInfoListAll(true);
    QCOMPARE(cached.size(), size_t(1));
    QCOMPARE(probe("windows 0"), QString("0/-1/-1/-1/5,6,7,8/000"));
    QCOMPARE(log.log(), (QStringList{"syncMoveWindow(0,0)", "syncCloseWindow(0,1)"}));
}

// The "SaveScreen" echo re-reads the screen groups; a rename behind that re-read's reply is kept,
// and announced before the groups are.
void tst_ProcLinkReportLines::renameBehindSaveScreenReReadWins()
{
    ProcLinkManage *link = LinkFixture::link();
    const QByteArray groups = FakeProcessor::line(QJsonObject{{"ScreenInfo", QJsonObject{{"Index", 1}, {"Name", "Old"}}}});
    m_fake->script("Qrect", {FakeResponse::send(groups + FakeProcessor::echo("{Qrect}")
                                                + FakeProcessor::echo("{Rename:1,1,New}"))});
    SignalLog log;
    m_fake->push(FakeProcessor::echo("{Echo:SaveScreen}"));
    QTRY_COMPARE(log.log(), (QStringList{"syncScreenRename(0,New)", "syncSaveScreen()"}));
    QCOMPARE(probe("groups"), QString("0:New"));
}

// Another client moves the window again right after the processor accepted this client's move:
// the cache ends with the other client's place, which the processor has too.
void tst_ProcLinkReportLines::reportBehindACommandWins()
{
    ProcLinkManage *link = LinkFixture::link();
    link->getWindowInfoListAll(true);
    NET_SDK::WINDOW_INFO window = *link->getWindowInfoList(0).begin();
    window.x = 10;
    window.y = 20;
    m_fake->script("Wmove", {FakeResponse::send(FakeProcessor::echo("{Wmove:1,1,10,20,960,540}")
                                                + FakeProcessor::echo("{Wmove:1,1,70,80,960,540}"))});
    SignalLog log;
    QVERIFY(link->moveWindow(window));
    QCOMPARE(log.log(), QStringList{"syncMoveWindow(0,0)"});
    const NET_SDK::WINDOW_INFO cached = *link->getWindowInfoList(0).begin();
    QCOMPARE(cached.x, 70);
    QCOMPARE(cached.y, 80);
}

void tst_ProcLinkReportLines::reportBehindExternalControlData_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::newRow("plain") << QByteArray("\x01\x02\x03");
    QTest::newRow("with CR LF and a brace") << QByteArray("{\r\nA");
}

// Outside a request: pass-through data and a report in one chunk; both are handed on.
void tst_ProcLinkReportLines::reportBehindExternalControlData()
{
    QFETCH(QByteArray, payload);
    ProcLinkManage *link = LinkFixture::link();
    QSignalSpy exctrl(link, &ProcLinkManage::exctrlData);
    SignalLog log;
    const QByteArray head =
        FakeProcessor::line(QJsonObject{{"success", 1}, {"type", 2}, {"size", payload.size()}});
    m_fake->push(head + payload + FakeProcessor::echo("{Sx:2}"));
    QTRY_COMPARE(log.log(), QStringList{"syncSwitchScreen(1)"});
    QCOMPARE(link->currentGroupIndex(), 1);
    QCOMPARE(exctrl.count(), 1);
    QCOMPARE(exctrl.at(0).at(0).toByteArray(), payload);
}

QTEST_MAIN(tst_ProcLinkReportLines)
#include "tst_ProcLinkReportLines.moc"
