// Matrix switching against the simulated chassis in matrix mode: command texts, the
// routing map and the splicing settings after success, nothing changed after a refusal.

#include "ModelFixture.h"

using namespace ModelFixture;

// Checks that a matrix switching call sends exactly one command and that the local routing map and
// splicing settings change only when the device accepts it. The table rows give the device type,
// the starting routes, a small text describing the call, the expected command and the expected
// state as text. switching() loads the map from the chassis, decodes the text into a call and
// compares both results. The refusal test makes the device reject the same kinds of call and
// expects the state text to stay as it was.
class tst_ProcLinkMatrix : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void switching_data();
    void switching();
    void refusedSwitchChangesNothing();

private:
    // Declared before the chassis, which holds a pointer to it, so that it is destroyed after the
    // chassis.
    std::unique_ptr<FakeProcessor> m_fake;
    std::unique_ptr<FakeChassis> m_chassis;
};

void tst_ProcLinkMatrix::initTestCase()
{
    LinkFixture::link()->setTimings(LinkFixture::fastTimings());
}

void tst_ProcLinkMatrix::init()
{
    m_fake.reset(new FakeProcessor);
    QVERIFY(m_fake->listen());
    m_chassis.reset(new FakeChassis(m_fake.get()));
}

void tst_ProcLinkMatrix::cleanup()
{
    LinkFixture::link()->closeConnection();
    m_chassis.reset();
    m_fake.reset();
}

void tst_ProcLinkMatrix::switching_data()
{
    QTest::addColumn<int>("type");        // device type: 16 has 4 outputs, 48 has 12
    QTest::addColumn<bool>("routes");     // the chassis starts with 0:1 1:2 2:0
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("after");   // routing map ; splicing settings

    // Inputs and outputs count from 0 in calls and from 1 in commands, so input 2 to outputs 0 and
    // 5 is sent as 3,1,6. Output 5 enters the map although it was not there before.
    QTest::newRow("to listed outputs") << 48 << true << "one 2 0,5" << "{V:3,1,6}" << "0:2 1:2 2:0 5:2 ; mode1 fan2 baud115200 join0 m1 n1";
    // Input -1 means off and is sent as 0. Without an output list the change reaches the outputs
    // already in the map.
    QTest::newRow("off everywhere") << 48 << true << "one -1" << "{V:0}" << "0:-1 1:-1 2:-1 ; mode1 fan2 baud115200 join0 m1 n1";
    QTest::newRow("to every mapped output") << 48 << true << "one 4" << "{V:5}" << "0:4 1:4 2:4 ; mode1 fan2 baud115200 join0 m1 n1";
    // The command has one value for each of the 4 outputs, 0 where nothing is routed. The map is
    // replaced, not merged: output 1 had input 2 and is gone afterwards.
    QTest::newRow("whole table") << 16 << true << "table" << "{V:&,3,0,0,0}" << "0:2 2:-1 ; mode1 fan2 baud115200 join0 m1 n1";
    // Two inputs are given for three outputs; the third output ends on input 0.
    QTest::newRow("one by one") << 48 << false << "onebyone" << "{V:#}" << "0:0 1:1 2:0 ; mode1 fan2 baud115200 join0 m1 n1";
    // The 2 x 2 block covers outputs 0 to 3, and they all take the input that output 0 had, which
    // is 1.
    QTest::newRow("splice 2 x 2") << 48 << true << "splice 1 2 2" << "{Setmode:1,2,2}"
                                  << "0:1 1:1 2:1 3:1 ; mode1 fan2 baud115200 join1 m2 n2";
    // Turning splicing off clears join but keeps the last block size and the routes.
    QTest::newRow("splice off keeps the block") << 48 << true << "splice2x2 then 0 0 0" << "{Setmode:0,0,0}"
                                                << "0:1 1:1 2:1 3:1 ; mode1 fan2 baud115200 join0 m2 n2";
    QTest::newRow("splice on an empty map") << 48 << false << "splice 1 1 3" << "{Setmode:1,1,3}"
                                            << "0:0 1:0 2:0 ; mode1 fan2 baud115200 join1 m1 n3";
}

void tst_ProcLinkMatrix::switching()
{
    QFETCH(int, type);
    QFETCH(bool, routes);
    QFETCH(QString, op);
    QFETCH(QString, line);
    QFETCH(QString, after);
    m_chassis->setDevice(1, type);
    if (routes) {
        m_chassis->setRoute(0, 1);
        m_chassis->setRoute(1, 2);
        m_chassis->setRoute(2, 0);
    }
    ProcLinkManage *link = LinkFixture::link();
    QVERIFY(link->connectTcpServer(m_fake->host(), m_fake->port()));
    QVERIFY(link->getDevInfo(true));
    link->getMatrixStatus(true);
    // The splice to be turned off is set up before the record is cleared, so that only the second
    // command is compared.
    if (op.startsWith("splice2x2")) {
        QVERIFY(link->setMatrixSplicing(1, 2, 2));
        op = "splice 0 0 0";
    }
    m_fake->clearReceived();
    const QStringList w = op.split(' ');
    bool ok = false;
    if (w[0] == "one") {
        QList<int> outputs;
        // value(2) gives an empty string when the text has no third word, as in "one -1", and the
        // output list then stays empty.
        for (const QString &o : w.value(2).split(',', Qt::SkipEmptyParts))
            outputs << o.toInt();
        ok = link->switchVideo(w[1].toInt(), outputs);
    } else if (w[0] == "table") {
        ok = link->switchVideos({{0, 2}, {2, -1}});
    } else if (w[0] == "onebyone") {
        ok = link->switchVideoOneByOne({0, 1}, {0, 1, 2});
    } else if (w[0] == "splice") {
        ok = link->setMatrixSplicing(w[1].toInt(), w[2].toInt(), w[3].toInt());
    }
    QVERIFY(ok);
    // Compared before the probes run, so that nothing a probe might send can enter the list.
    QCOMPARE(ModelFixture::commands(*m_fake), QStringList{line});
    QCOMPARE(probes("matrix ; dev"), after);
}

void tst_ProcLinkMatrix::refusedSwitchChangesNothing()
{
    m_chassis->setDevice(1, 48);
    m_chassis->setRoute(0, 1);
    ProcLinkManage *link = LinkFixture::link();
    QVERIFY(link->connectTcpServer(m_fake->host(), m_fake->port()));
    QVERIFY(link->getDevInfo(true));
    link->getMatrixStatus(true);
    // Both words are refused from here on, which covers the three V calls and the Setmode call. It
    // is set after the map was loaded, so there is a route that a wrong update would change.
    for (const QByteArray word : {QByteArray("V"), QByteArray("Setmode")})
        m_fake->setHandler(word, [](const FakeRequest &r) { return FakeResponse::send(FakeProcessor::echo(r.line, 0)); });
    const QString before = probes("matrix ; dev");
    QVERIFY(!link->switchVideo(3, {0}));
    QVERIFY(!link->switchVideos({{0, 5}}));
    QVERIFY(!link->switchVideoOneByOne({1}, {0}));
    QVERIFY(!link->setMatrixSplicing(1, 2, 2));
    QCOMPARE(probes("matrix ; dev"), before);
}

QTEST_MAIN(tst_ProcLinkMatrix)
#include "tst_ProcLinkMatrix.moc"
