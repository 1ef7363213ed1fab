// Port settings against the simulated chassis: command texts, presence and text
// refusals before sending, the cached port after success, the input resolution.

#include "ModelFixture.h"

using namespace ModelFixture;

// Runs the port setters of the shared link against a fake processor and checks both sides: the
// lines the fake received and the record the link holds afterwards. init() rebuilds fake, chassis
// and connection before a test and empties the received list last, so a test sees just its own
// commands. The calls count ports and clips from 0 while the command texts count from 1, which is
// why port 4 appears as 5 in the expected lines.
class tst_ProcLinkPorts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void commands_data();
    void commands();
    void refusedBeforeSending();
    void captionParameters();
    void captionStopsAtTheFailedCommand();
    void inputResolution();
    void refusedCommandsChangeNoCache();

private:
    std::unique_ptr<FakeProcessor> m_fake;
    // Holds a raw pointer to the fake, so it has to go first. Declared after m_fake, it is also
    // destroyed before it when the test object dies.
    std::unique_ptr<FakeChassis> m_chassis;
};

void tst_ProcLinkPorts::initTestCase()
{
    LinkFixture::link()->setTimings(LinkFixture::fastTimings());
}

// Inputs 0..3 HDMI, 4 and 6 on a 4K card, 8 on a 4K60 card; input slot 2 is occupied, so
// port 9 is absent; the output cards are HDMI.
void tst_ProcLinkPorts::init()
{
    m_fake.reset(new FakeProcessor);
    QVERIFY(m_fake->listen());
    // The chassis is attached and filled before the link connects, because the queries below read
    // the device data and port lists that the tests rely on.
    m_chassis.reset(new FakeChassis(m_fake.get()));
    fillStandard(*m_chassis, 2);
    QVERIFY(LinkFixture::link()->connectTcpServer(m_fake->host(), m_fake->port()));
    QVERIFY(LinkFixture::link()->getDevInfo(true));
    LinkFixture::link()->getInputCardPortList(true);
    LinkFixture::link()->getOutputCardPortList(true);
    m_fake->clearReceived();
}

void tst_ProcLinkPorts::cleanup()
{
    // The link lets go of the connection before its peer disappears, and the chassis goes before
    // the fake it points to.
    LinkFixture::link()->closeConnection();
    m_chassis.reset();
    m_fake.reset();
}

// QtTest calls this before commands() and then runs commands() once per row. The first word of op
// selects the call, the following words are its arguments.
void tst_ProcLinkPorts::commands_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("probe");
    QTest::addColumn<QString>("expected");

    // The first number of Rename tells the kind of port: 4 for an output, 3 for an input. The
    // second is the port counted from 1, so output 7 is sent as 8.
    QTest::newRow("rename output") << "rename output 7" << "{Rename:4,8,Left}" << "output 7" << "7|Left|t1|g0|";
    QTest::newRow("rename input") << "rename input 1" << "{Rename:3,2,Left}" << "input 1" << "1|Left|t1|g-1|";
    QTest::newRow("video mode") << "videomode 0" << "{Ovideomode:1,1}" << "output 0" << "0||t1|g1|";
    // Port 4 and clip 1 become 5 and 2; the 1 after them sets the clip and is followed by its
    // rectangle. Deleting sends 0 in that place and no rectangle.
    QTest::newRow("add clip") << "addclip 4 1" << "{Ivcut:5,2,1,0,0,960,540}" << "input 4" << "4||t17|g-1|1:0,0,960,540";
    QTest::newRow("delete clip") << "deleteclip 4 1" << "{Ivcut:5,2,0}" << "input 4" << "4||t17|g-1|";
    // The second argument selects which half of the audio record is sent, and it goes out
    // unchanged: 2 sends amute (true, so 1), 1 sends dmute (false, so 0) or dgain (35).
    QTest::newRow("input mute") << "imute 2 2" << "{Iaudiomute:3,2,1}" << "input 2" << "2||t1|g-1|";
    QTest::newRow("input gain") << "igain 2 1" << "{Iaudiogain:3,1,35}" << "input 2" << "2||t1|g-1|";
    QTest::newRow("output mute") << "omute 0 1" << "{Oaudiomute:1,1,0}" << "output 0" << "0||t1|g1|";
    QTest::newRow("output gain") << "ogain 0 1" << "{Oaudiogain:1,1,35}" << "output 0" << "0||t1|g1|";
    QTest::newRow("caption visible") << "osdshow 3" << "{Itextshow:4,1}" << "input 3" << "3||t1|g-1|";
    // This setter does not check for presence: the command goes out and succeeds, but no record is
    // created, so the probe still shows the default one with index -1.
    QTest::newRow("caption visible, absent port") << "osdshow 9" << "{Itextshow:10,1}" << "input 9" << "-1||t0|g-1|";
}

void tst_ProcLinkPorts::commands()
{
    QFETCH(QString, op);
    QFETCH(QString, line);
    QFETCH(QString, probe);
    QFETCH(QString, expected);
    ProcLinkManage *link = LinkFixture::link();
    const QStringList w = op.split(' ');
    NET_SDK::CARD_AUDIO_INFO audio;
    // The two mutes differ and so do the two gains, so a mix-up of the two halves would show in
    // the command text or in the cached record.
    audio.dmute = false;
    audio.amute = true;
    audio.dgain = 35;
    audio.again = 12;
    bool ok = false;
    if (w[0] == "rename") {
        // A local copy: changing its name does not touch the cache, so the name seen by the probe
        // later must have been stored by the link.
        NET_SDK::CARD_PORT_INFO port = w[1] == "input" ? link->getInputCardPortInfo(w[2].toInt())
                                                       : link->getOutputCardPortInfo(w[2].toInt());
        port.name = "Left";
        ok = link->reNameCardPort(port, "Left");
    } else if (w[0] == "videomode") {
        NET_SDK::CARD_PORT_INFO port = link->getOutputCardPortInfo(0);
        port.videoMode = 1;
        ok = link->setOutputCardVideoMode(port);
        // Checked here because the probe text of a port does not contain the video mode.
        QCOMPARE(link->getOutputCardPortInfo(0).videoMode, 1);
    } else if (w[0] == "addclip") {
        ok = link->addClip(w[1].toInt(), {w[2].toInt(), 0, 0, 960, 540});
    } else if (w[0] == "deleteclip") {
        QVERIFY(link->addClip(w[1].toInt(), {w[2].toInt(), 0, 0, 960, 540}));
        // Forgets the Ivcut line of the clip just added, so that the comparison below sees the
        // deletion alone.
        m_fake->clearReceived();
        ok = link->deleteClip(w[1].toInt(), w[2].toInt());
    } else if (w[0] == "imute") {
        ok = link->setInputAudioMute(w[1].toInt(), w[2].toInt(), audio);
    } else if (w[0] == "igain") {
        ok = link->setInputAudioVolume(w[1].toInt(), w[2].toInt(), audio);
    } else if (w[0] == "omute") {
        ok = link->setOutputAudioMute(w[1].toInt(), w[2].toInt(), audio);
    } else if (w[0] == "ogain") {
        ok = link->setOutputAudioVolume(w[1].toInt(), w[2].toInt(), audio);
    } else if (w[0] == "osdshow") {
        ok = link->setInputCardOSDVisable(w[1].toInt(), true);
        if (w[1] == "3")
            QVERIFY(link->getInputCardPortInfo(3).osd.visible);
    }
    QVERIFY(ok);
    // Qualified because the slot commands() of this class hides the helper of the same name.
    QCOMPARE(ModelFixture::commands(*m_fake), QStringList{line});
    // Audio values are compared field by field. A command carries one value, yet the whole record
    // passed in is cached: after sending dgain 35, again is 12 as well.
    if (w[0].endsWith("mute") || w[0].endsWith("gain")) {
        const auto port = w[0].startsWith('i') ? link->getInputCardPortInfo(w[1].toInt()) : link->getOutputCardPortInfo(w[1].toInt());
        QCOMPARE(port.audio.dgain, 35);
        QCOMPARE(port.audio.again, 12);
        QVERIFY(port.audio.amute);
        QVERIFY(!port.audio.dmute);
    } else {
        QCOMPARE(probes(probe), expected);
    }
}

void tst_ProcLinkPorts::refusedBeforeSending()
{
    ProcLinkManage *link = LinkFixture::link();
    NET_SDK::CARD_AUDIO_INFO audio;
    LogCapture log;
    QVERIFY(!link->addClip(4, {4, 0, 0, 1, 1}));             // clip outside 0..3
    QVERIFY(!link->addClip(9, {0, 0, 0, 1, 1}));             // absent port
    QVERIFY(!link->deleteClip(9, 0));
    QVERIFY(!link->getResolution(9));
    // Selector 3 lies outside the values 1 and 2 that select a half of the audio record.
    QVERIFY(!link->setInputAudioMute(2, 3, audio));
    QVERIFY(log.contains("Parameter error", QtWarningMsg));
    QVERIFY(!link->setOutputAudioVolume(20, 1, audio));      // beyond the outputs
    NET_SDK::CARD_PORT_INFO port = link->getInputCardPortInfo(0);
    // Line ends and braces frame a command, so this name would finish the Rename early and put a
    // second command on the wire.
    QVERIFY(!link->reNameCardPort(port, "a\r\n{Reboot}"));
    NET_SDK::CARD_PORT_INFO output = link->getOutputCardPortInfo(0);
    QVERIFY(!link->setOSDPara(output));                      // not an input record
    port.osd.content = "x}";
    QVERIFY(!link->setOSDPara(port));
    // One comparison at the end covers all the calls above: had a single one been sent, the list
    // would not be empty.
    QCOMPARE(ModelFixture::commands(*m_fake), QStringList());
}

void tst_ProcLinkPorts::captionParameters()
{
    ProcLinkManage *link = LinkFixture::link();
    NET_SDK::CARD_PORT_INFO port = link->getInputCardPortInfo(0);
    // The comma has to pass through unescaped, and the %1 would be replaced by a later value if
    // the text were built with chained QString::arg calls.
    port.osd.content = "Hall, %1 east";
    port.osd.font.setFamily("Sans");
    port.osd.font.setPointSize(24);
    port.osd.font.setBold(true);
    port.osd.font.setUnderline(true);
    port.osd.visible = true;
    QVERIFY(link->setOSDPara(port));
    // One call sends three commands in this order: colours and position, font with content,
    // visibility. The 9 combines bold and underline, the 24 is the point size.
    QCOMPARE(ModelFixture::commands(*m_fake), (QStringList{"{Itextpara:1,0,255,255,255,0,0,255,0,0,0,0}",
                                                          "{Ifontpara:1,9,24,Hall, %1 east,Sans}", "{Itextshow:1,1}"}));
    QCOMPARE(link->getInputCardPortInfo(0).osd.content, QString("Hall, %1 east"));
    m_fake->clearReceived();
    // A fresh font drops bold and underline, so that italic alone decides the style number.
    port.osd.font = QFont("Sans");
    port.osd.font.setItalic(true);
    QVERIFY(link->setOSDPara(port));
    // Splitting the second command at its commas gives "{Ifontpara:1" and then the style number,
    // which is 2 for italic.
    QCOMPARE(m_fake->commands().at(1).split(',').at(1), QByteArray("2"));
}

void tst_ProcLinkPorts::captionStopsAtTheFailedCommand()
{
    ProcLinkManage *link = LinkFixture::link();
    // Echoes the command with success 0, which the link takes as a refusal; the Itextpara before
    // it still succeeds.
    m_fake->setHandler("Ifontpara", [](const FakeRequest &r) { return FakeResponse::send(FakeProcessor::echo(r.line, 0)); });
    NET_SDK::CARD_PORT_INFO port = link->getInputCardPortInfo(0);
    port.osd.content = "New";
    QVERIFY(!link->setOSDPara(port));
    // Itextpara and the refused Ifontpara were sent, Itextshow was not. The content stays empty in
    // the cache although the first command went through.
    QCOMPARE(ModelFixture::commands(*m_fake).size(), 2);
    QCOMPARE(link->getInputCardPortInfo(0).osd.content, QString());
}

void tst_ProcLinkPorts::inputResolution()
{
    ProcLinkManage *link = LinkFixture::link();
    // The data line comes first and the echo that ends the reply follows it in the same chunk.
    // Port 4 is asked for as 5.
    m_fake->script("Qinres", {FakeResponse::send(FakeProcessor::line(QJsonObject{{"InRes", QJsonObject{{"Width", 3840}, {"Height", 2160}}}})
                                                 + FakeProcessor::echo("{Qinres:5}"))});
    QVERIFY(link->getResolution(4));
    // Compared before the second query below, which would add its own line.
    QCOMPARE(m_fake->commands(), QList<QByteArray>{"{Qinres:5}"});
    QCOMPARE(link->getInputCardPortInfo(4).width, 3840);
    QCOMPARE(link->getInputCardPortInfo(4).height, 2160);
    QCOMPARE(link->getInputCardPortInfo(4).scanMode, 0);
    QVERIFY(link->getResolution(0)); // no "InRes": stored unchanged
    QCOMPARE(link->getInputCardPortInfo(0).width, 1920);
}

void tst_ProcLinkPorts::refusedCommandsChangeNoCache()
{
    ProcLinkManage *link = LinkFixture::link();
    // From here on commands without a handler of their own are answered with success 0.
    m_fake->setDefaultHandler([](const FakeRequest &r) { return FakeResponse::send(FakeProcessor::echo(r.line, 0)); });
    const QString before = probes("input 0 ; input 4 ; output 0");
    NET_SDK::CARD_PORT_INFO port = link->getInputCardPortInfo(0);
    port.name = "X";
    QVERIFY(!link->reNameCardPort(port, "X"));
    QVERIFY(!link->addClip(4, {0, 1, 1, 1, 1}));
    NET_SDK::CARD_AUDIO_INFO audio;
    audio.dgain = 99;
    QVERIFY(!link->setOutputAudioVolume(0, 1, audio));
    QCOMPARE(probes("input 0 ; input 4 ; output 0"), before);
    // The probe text does not show gains, so this value is checked apart: 20 as before, not the
    // refused 99.
    QCOMPARE(link->getOutputCardPortInfo(0).audio.dgain, 20);
}

QTEST_MAIN(tst_ProcLinkPorts)
#include "tst_ProcLinkPorts.moc"
