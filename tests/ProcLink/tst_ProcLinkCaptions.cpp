// Wall caption and background picture commands: texts, the caption cache and the
// background flag after success, texts that would break the line refused unsent.

#include "ModelFixture.h"

using namespace ModelFixture;

class tst_ProcLinkCaptions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void commands_data();
    void commands();
    void captionParameters();
    void captionStyleBits_data();
    void captionStyleBits();
    void unsafeTextsAreNotSent();
    void refusedCommandsChangeNoCache();

private:
    // The chassis holds a raw pointer to the fake processor. Declared second, it is destroyed
    // first, and cleanup() keeps the same order.
    std::unique_ptr<FakeProcessor> m_fake;
    std::unique_ptr<FakeChassis> m_chassis;
};

// The link object is shared by the tests of this program, so the short timings need setting only
// once.
void tst_ProcLinkCaptions::initTestCase()
{
    LinkFixture::link()->setTimings(LinkFixture::fastTimings());
}

// Builds a fresh processor and chassis for each test row, then loads the link's caches from them.
// The group has to be chosen before loading, since the caption and background calls take no group
// argument and act on the current one.
void tst_ProcLinkCaptions::init()
{
    m_fake.reset(new FakeProcessor);
    QVERIFY(m_fake->listen());
    m_chassis.reset(new FakeChassis(m_fake.get()));
    fillStandard(*m_chassis, 2);
    m_chassis->setCurrentGroup(1);
    QVERIFY(LinkFixture::link()->connectTcpServer(m_fake->host(), m_fake->port()));
    QVERIFY(LinkFixture::link()->getDevInfo(true));
    QVERIFY(LinkFixture::link()->getInitData());
    // Drops the commands that loading sent; the tests compare the complete list and would
    // otherwise find them in it.
    m_fake->clearReceived();
}

// The link is closed while its peer still exists, and the chassis goes before the processor it
// points to.
void tst_ProcLinkCaptions::cleanup()
{
    LinkFixture::link()->closeConnection();
    m_chassis.reset();
    m_fake.reset();
}

// Rows give an operation, the exact line it must send and the cached state afterwards. The current
// group 1 appears as 2 on the wire, because the protocol counts from one.
void tst_ProcLinkCaptions::commands_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("probe");
    QTest::addColumn<QString>("expected");

    QTest::newRow("show") << "show" << "{Otextshow:2,1}" << "osd 1" << "1|Other|1|1";
    QTest::newRow("hide") << "hide" << "{Otextshow:2,0}" << "osd 1" << "1|Other|0|1";
    QTest::newRow("transfer") << "trans" << "{Otrans:1,2,0,1,2048,64}" << "osd 1" << "1|Other|1|1";
    // Index 0 goes out as 1, and -1 as 0.
    QTest::newRow("piece of a caption") << "img" << "{Oimg:1,0,1792,64}" << "osd 1" << "1|Other|1|1";
    // The argument text is not passed on literally: its `2,,1` goes out as `2,1` and its `1,,,5`
    // as `1,,5`.
    QTest::newRow("placement") << "snap" << "{Otextsnap:2048,64,2,1,,5,0,0,128,64}" << "osd 1" << "1|Other|1|1";
    QTest::newRow("background on") << "bkg on" << "{Oimgflag:2,1,0}" << "group 1" << "1|Wall 2|b50|p0|i-1|c60|l2|k1";
    QTest::newRow("switch with source") << "sw 3 0" << "{Oswitch:3,0}" << "group 1" << "1|Wall 2|b50|p0|i-1|c60|l2|k0";
    // A negative source drops the second parameter, where source 0 is sent as a real value.
    QTest::newRow("switch without source") << "sw 3 -1" << "{Oswitch:3}" << "group 1" << "1|Wall 2|b50|p0|i-1|c60|l2|k0";
}

void tst_ProcLinkCaptions::commands()
{
    QFETCH(QString, op);
    QFETCH(QString, line);
    QFETCH(QString, probe);
    QFETCH(QString, expected);
    ProcLinkManage *link = LinkFixture::link();
    const QStringList w = op.split(' ');
    // Stays false when no branch matches, so a misspelt operation in a row fails instead of
    // passing unnoticed.
    bool ok = false;
    if (op == "show" || op == "hide")
        ok = link->setScreenOSDVisible(op == "show");
    else if (op == "trans")
        ok = link->setImageTransFlag(1, 0, 1, 2048, 64);
    else if (op == "img")
        ok = link->setImageArgs(0, -1, 1792, 64);
    else if (op == "snap")
        ok = link->setImageSnap("2048,64,2,,1,,,5,0,0,128,64");
    else if (w[0] == "bkg")
        ok = link->setScreenBKGFlag(true);
    else if (w[0] == "sw")
        ok = link->setSW(w[1].toInt(), w[2].toInt());
    QVERIFY(ok);
    QCOMPARE(ModelFixture::commands(*m_fake), QStringList{line});
    QCOMPARE(probes(probe), expected);
}

// Sends a caption whose text contains a comma, then feeds the echoed line back through the parser
// to prove that both directions agree.
void tst_ProcLinkCaptions::captionParameters()
{
    ProcLinkManage *link = LinkFixture::link();
    NET_SDK::SCREEN_OSD_INFO osd;
    osd.content = QString::fromUtf8("你好吗, ok");
    osd.font.setFamily("Sans");
    osd.font.setPointSize(30);
    osd.x = 1;
    osd.y = 2;
    osd.w = 3;
    osd.h = 4;
    osd.uploadFlag = true;
    osd.visible = true;
    osd.foreground = QColor(1, 2, 3);
    osd.background = QColor(4, 5, 6);
    osd.width = 2048;
    osd.height = 64;
    osd.index = 7;
    QVERIFY(link->setScreenOSDInfo(osd, ",1,5,0,0,0,0,100,64"));
    // The leading 13 is the length of the text in UTF-8 bytes: three Chinese characters of 3 bytes
    // plus the 4 of ", ok". With it a reader can find the end of the text despite the comma. The 2
    // before the appended tail is the current group 1 plus one.
    QCOMPARE(ModelFixture::commands(*m_fake),
             QStringList{QString::fromUtf8("{Otextpara:13,你好吗, ok,Sans,30,0,1,2,3,4,1,1,1,0,0,1,2,3,4,5,6,2048,64,2,1,5,0,0,0,0,100,64}")});
    // The caller's index 7 is not kept; the cached caption carries the current group's index.
    QCOMPARE(link->getScreenOSDInfo().index, 1);
    QCOMPARE(link->getScreenOSDInfo().content, osd.content);
    // Another client's parser reads the same line back.
    const QString line = QString::fromUtf8(FakeProcessor::echo(m_fake->commands().last()));
    // Hides the caption first, so that the visible check below depends on what the full caption
    // line carries.
    link->parsingData(QString::fromUtf8(FakeProcessor::echo("{Otextshow:2,0}")));
    link->parsingData(line);
    QCOMPARE(link->getScreenOSDInfo().content, osd.content);
    QVERIFY(link->getScreenOSDInfo().visible);
    QCOMPARE(link->getScreenOSDInfo().foreground, QColor(1, 2, 3));
    QCOMPARE(link->getScreenOSDInfo().width, 2048);
}

// Bold adds 1, and italic with underline together give 10. Weight 57 is still not bold, while 63
// is.
void tst_ProcLinkCaptions::captionStyleBits_data()
{
    QTest::addColumn<int>("weight");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<int>("bits");
    QTest::newRow("demi-bold") << 63 << false << false << 1;
    QTest::newRow("weight 57") << 57 << false << false << 0;
    QTest::newRow("italic underline") << 50 << true << true << 10;
}

void tst_ProcLinkCaptions::captionStyleBits()
{
    QFETCH(int, weight);
    QFETCH(bool, italic);
    QFETCH(bool, underline);
    QFETCH(int, bits);
    NET_SDK::SCREEN_OSD_INFO osd;
    osd.content = "A";
    osd.font.setFamily("Sans");
    osd.font.setWeight(weight);
    osd.font.setItalic(italic);
    osd.font.setUnderline(underline);
    QVERIFY(LinkFixture::link()->setScreenOSDInfo(osd, QString()));
    // Splitting at commas works because the text "A" has none: the parts are the length, text,
    // family, size and then the style bits at position 4.
    const QList<QByteArray> values = m_fake->commands().last().split(',');
    QCOMPARE(values.at(4).toInt(), bits);
}

// A closing brace or a line break inside a parameter would end the command early and let the rest
// pass as a second one. Each of the three inputs is checked: caption text, caption tail and
// placement text.
void tst_ProcLinkCaptions::unsafeTextsAreNotSent()
{
    ProcLinkManage *link = LinkFixture::link();
    NET_SDK::SCREEN_OSD_INFO osd;
    osd.content = "a}b";
    QVERIFY(!link->setScreenOSDInfo(osd, QString()));
    // A harmless text makes sure that the next refusal comes from the tail alone.
    osd.content = "ok";
    QVERIFY(!link->setScreenOSDInfo(osd, ",1\r\n{Reboot}"));
    QVERIFY(!link->setImageSnap("1,2}{Factory"));
    QCOMPARE(ModelFixture::commands(*m_fake), QStringList());
}

// The processor answers these commands with success 0. The cache must then still match the
// snapshot, which fails if a setter stores its value before the answer is known.
void tst_ProcLinkCaptions::refusedCommandsChangeNoCache()
{
    ProcLinkManage *link = LinkFixture::link();
    for (const QByteArray word : {QByteArray("Otextshow"), QByteArray("Otextpara"), QByteArray("Oimgflag")})
        m_fake->setHandler(word, [](const FakeRequest &r) { return FakeResponse::send(FakeProcessor::echo(r.line, 0)); });
    const QString before = probes("osd 1 ; group 1");
    QVERIFY(!link->setScreenOSDVisible(false));
    NET_SDK::SCREEN_OSD_INFO osd;
    osd.content = "new";
    QVERIFY(!link->setScreenOSDInfo(osd, QString()));
    QVERIFY(!link->setScreenBKGFlag(true));
    QCOMPARE(probes("osd 1 ; group 1"), before);
}

QTEST_MAIN(tst_ProcLinkCaptions)
#include "tst_ProcLinkCaptions.moc"
