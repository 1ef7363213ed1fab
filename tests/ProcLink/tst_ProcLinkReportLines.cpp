// Lines that arrive during a query besides its reply: reports in front of a report
// marker, echoes of other commands and external-control data leave the query's own
// data lines in its reply.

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

QTEST_MAIN(tst_ProcLinkReportLines)
#include "tst_ProcLinkReportLines.moc"
