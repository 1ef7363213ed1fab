// The login-time fetch against the simulated chassis, in splicing and in matrix mode:
// the exact command order, the filled model, and where it stops.

#include "ModelFixture.h"

using namespace ModelFixture;

// Runs the whole login-time fetch, getInitData(), against a listening fake processor and checks
// the commands sent as well as the model they fill. Each test gets a new fake and a new chassis
// bound to it, while the link under test comes from the fixture and lives on, so its caches can
// carry over from one test to the next. A test usually sets up the chassis first, then calls
// connectLink(), which logs in and empties the command record, and then runs the fetch. Replies
// scripted after that point replace the chassis's answer to one command.
class tst_ProcLinkInitData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void splicing();
    void matrix_data();
    void matrix();
    void stopsWhenVersionsFail();
    void stopsWhenNetworkSettingsFail();
    void netCfgIsReadOnce();
    void netCfgDefaultsAndMissingPort();
    void versionsForUncachedCard();

private:
    void connectLink();
    // The chassis is given a raw pointer to the fake, so it has to go first. Cleanup resets it
    // first, and this declaration order gives the same result on destruction.
    std::unique_ptr<FakeProcessor> m_fake;
    std::unique_ptr<FakeChassis> m_chassis;
};

void tst_ProcLinkInitData::initTestCase()
{
    LinkFixture::link()->setTimings(LinkFixture::fastTimings());
}

void tst_ProcLinkInitData::init()
{
    m_fake.reset(new FakeProcessor);
    QVERIFY(m_fake->listen());
    m_chassis.reset(new FakeChassis(m_fake.get()));
}

void tst_ProcLinkInitData::cleanup()
{
    LinkFixture::link()->closeConnection();
    m_chassis.reset();
    m_fake.reset();
}

// The login reads the device properties with force before the fetch.
void tst_ProcLinkInitData::connectLink()
{
    QVERIFY(LinkFixture::link()->connectTcpServer(m_fake->host(), m_fake->port()));
    QVERIFY(LinkFixture::link()->getDevInfo(true));
    // Login itself sends commands. Dropping them here lets the tests compare complete command
    // lists and count from zero.
    m_fake->clearReceived();
}

void tst_ProcLinkInitData::splicing()
{
    fillStandard(*m_chassis, 2);
    m_chassis->setCurrentGroup(1);
    connectLink();
    ProcLinkManage *link = LinkFixture::link();
    QVERIFY(link->getInitData());
    // Group numbers start at 1 in commands and at 0 in the model: /S1 and /S2 fill groups 0 and 1.
    // The comparison is on the full list, so an extra, missing or reordered command fails.
    const QStringList expected{"{Qnet}", "{Qinprop}", "{Qoutprop}", "{Qver}", "{Qrect}", "{Qpreset}",
                               "{File:R,/S1}", "{File:R,/S2}", "{Qtext}", "{Qwnd}", "{File:R,Layout.dat}",
                               "{File:R,Sg.dat}"};
    QStringList sent;
    for (const QByteArray &line : m_fake->commands())
        sent << QString::fromUtf8(line);
    QCOMPARE(sent, expected);

    QCOMPARE(link->currentGroupIndex(), 1);
    QCOMPARE(probe("groups"), QString("0:Wall 1 1:Wall 2"));
    QCOMPARE(link->getScreenGroupInfo(0).cells.size(), size_t(4));
    QCOMPARE(probe("windows 0"), QString("0/0/0/-1/0,0,960,540/000 1/1/4/-1/0,0,960,540/000"));
    QCOMPARE(probe("scenes"), QString("0/0/Morning 1/0/Noon 2/1/Night"));
    QCOMPARE(probe("scene 0"), QString("0/0/Morning/2/0"));
    QCOMPARE(probe("group 1"), QString("1|Wall 2|b50|p0|i-1|c60|l2|k0"));
    QCOMPARE(probe("osd 1"), QString("1|Other|1|1"));
    QCOMPARE(probe("input 0"), QString("0|Cam A|t1|g-1|"));
    QCOMPARE(link->getInputCardList(false).size(), size_t(3));
    QCOMPARE(link->getOutputCardPortList(false).size(), size_t(12));
    // Versions of "{Qver}" replace those of the port lists.
    QCOMPARE(link->getInputCardInfo(1).hw, QString("ihv"));
    QCOMPARE(link->getDevInfo(false)->ctrlFpga, QString("CF"));
    QCOMPARE(link->getDevInfo(false)->keyboardMcu, QString("KM"));
    QCOMPARE(m_fake->count("Qnet"), 1); // nothing read twice
}

void tst_ProcLinkInitData::matrix_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("rows");
    // Both layouts are expected to have 4 columns, so 12 outputs give 3 rows and 4 outputs give 1.
    QTest::newRow("12 outputs") << 48 << 3;
    QTest::newRow("4 outputs") << 16 << 1;
}

void tst_ProcLinkInitData::matrix()
{
    QFETCH(int, type);
    QFETCH(int, rows);
    fillStandard(*m_chassis, 1);
    m_chassis->setDevice(1, type);
    connectLink();
    ProcLinkManage *link = LinkFixture::link();
    QVERIFY(link->getInitData());
    QStringList sent;
    for (const QByteArray &line : m_fake->commands())
        sent << QString::fromUtf8(line);
    // Matrix mode leaves out the screen groups, scene folders, captions, windows and Layout.dat.
    // The scene table and the routing status take their place.
    QCOMPARE(sent, (QStringList{"{Qnet}", "{Qinprop}", "{Qoutprop}", "{Qver}", "{Qpreset}", "{Qscene}", "{Qstatus}",
                                "{File:R,Sg.dat}"}));
    const auto &groups = link->getScreenGroupInfoList(true); // matrix mode: nothing sent
    QCOMPARE(groups.size(), size_t(1));
    const NET_SDK::SCREEN_GROUP_INFO group = *groups.begin();
    QCOMPARE(group.index, 0);
    QCOMPARE(group.name, QString::fromUtf8("大屏 1"));
    QVERIFY(group.enabled);
    QCOMPARE(group.row, rows);
    QCOMPARE(group.col, 4);
    QCOMPARE(m_fake->count("Qrect"), 0);
    QCOMPARE(link->currentGroupIndex(), 0);
    QCOMPARE(link->getSceneInfo(0).routing.at(0), 3);
    QCOMPARE(link->getSceneInfo(0).routing.at(1), 3);
    if (type == 48)
        QCOMPARE(probe("matrix"), QString("0:1 1:2 2:0"));
}

void tst_ProcLinkInitData::stopsWhenVersionsFail()
{
    fillStandard(*m_chassis, 2);
    connectLink();
    // The 0 marks the reply as a refusal. Scripting it after the login leaves the login untouched;
    // the commands that would follow {Qver} must then not appear.
    m_fake->script("Qver", {FakeResponse::send(FakeProcessor::echo("{Qver}", 0, "busy"))});
    QVERIFY(!LinkFixture::link()->getInitData());
    QCOMPARE(m_fake->count("Qrect"), 0);
    QCOMPARE(m_fake->count("Qpreset"), 0);
    QCOMPARE(m_fake->count("Qwnd"), 0);
}

void tst_ProcLinkInitData::stopsWhenNetworkSettingsFail()
{
    fillStandard(*m_chassis, 2);
    connectLink();
    m_fake->script("Qnet", {FakeResponse::send(FakeProcessor::echo("{Qnet}", 0, "busy"))});
    QVERIFY(!LinkFixture::link()->getInitData());
    QCOMPARE(m_fake->commands(), QList<QByteArray>{"{Qnet}"});
}

void tst_ProcLinkInitData::netCfgIsReadOnce()
{
    connectLink();
    ProcLinkManage *link = LinkFixture::link();
    // One refusal is scripted, so later reads get the chassis's own answer. The forced read fails
    // (count 1), the first unforced one has to ask again (count 2), and the second is served from
    // the cache (still 2).
    m_fake->script("Qnet", {FakeResponse::send(FakeProcessor::echo("{Qnet}", 0, "busy"))});
    QVERIFY(!link->getNetCfg(true));
    QVERIFY(link->getNetCfg(false));
    QVERIFY(link->getNetCfg(false));
    QCOMPARE(m_fake->count("Qnet"), 2);
    QCOMPARE(link->getNetCfg(false)->ip, QString("127.0.0.1"));
    // A new link does not make the cached settings stale.
    connectLink();
    QVERIFY(link->getNetCfg(false));
    // connectLink() emptied the record, so zero means that neither call since the new login asked
    // the device.
    QCOMPARE(m_fake->count("Qnet"), 0);
}

void tst_ProcLinkInitData::netCfgDefaultsAndMissingPort()
{
    connectLink();
    ProcLinkManage *link = LinkFixture::link();
    // A successful reply without a netprop line still yields settings, with the default port 5000
    // and an empty address.
    m_fake->script("Qnet", {FakeResponse::send(FakeProcessor::echo("{Qnet}"))});
    const NET_SDK::_NET_CFG *none = link->getNetCfg(true);
    QVERIFY(none);
    QCOMPARE(none->port, 5000);
    QVERIFY(none->ip.isEmpty());
    // Once a netprop object arrives, a key it lacks reads as 0, so the port is 0 here and not the
    // default 5000.
    m_fake->script("Qnet", {FakeResponse::send(FakeProcessor::line(QJsonObject{{"netprop", QJsonObject{{"ip", "10.0.0.2"}}}})
                                               + FakeProcessor::echo("{Qnet}"))});
    const NET_SDK::_NET_CFG *partial = link->getNetCfg(true);
    QVERIFY(partial);
    QCOMPARE(partial->ip, QString("10.0.0.2"));
    QCOMPARE(partial->port, 0);
}

void tst_ProcLinkInitData::versionsForUncachedCard()
{
    connectLink();
    ProcLinkManage *link = LinkFixture::link();
    // The chassis was not filled, so these reads leave slot 2 without a known card before the
    // versions arrive. Channel 3 in the reply is card index 2.
    link->getInputCardPortList(true);
    link->getOutputCardPortList(true);
    const QJsonObject v{{"incard", QJsonArray{QJsonObject{{"ch", 3}, {"hw", "A"}, {"mcu", "B"}, {"fpga", "C"}}}}};
    m_fake->script("Qver", {FakeResponse::send(FakeProcessor::line(QJsonObject{{"VersionInfo", v}})
                                               + FakeProcessor::echo("{Qver}"))});
    QVERIFY(link->getVersionInfo());
    const NET_SDK::CARD_SLOT_INFO card = link->getInputCardInfo(2);
    QCOMPARE(card.index, 2);
    QCOMPARE(card.type, 0);
    QCOMPARE(card.hw, QString("A"));
    QCOMPARE(card.fpga, QString("C"));
    // A look-up of an absent card can also return a placeholder with its index and type 0. Finding
    // it in the list shows that the card was really stored.
    QCOMPARE(link->getInputCardList(false).count(card), size_t(1));
}

QTEST_MAIN(tst_ProcLinkInitData)
#include "tst_ProcLinkInitData.moc"
