// The state queries one by one against scripted replies: ports and cards, windows,
// screen groups and captions, scenes and routing, and the loaded flags.

#include "ModelFixture.h"

using namespace ModelFixture;

namespace {

// Feeds the link hand-written replies to one query at a time and checks how they end up in the
// model: numbering, defaults, duplicates, malformed values and raw binary parts. The helpers build
// JSON lines, port objects and scene files; reply() adds the success line and scripts the result
// for the next command with that word. A test then forces the read and looks at the model. Command
// counts show whether a later unforced call used the cache or asked again. The link is shared by
// the tests, so forced reads keep leftovers of an earlier test out of the result.
QByteArray lines(const QList<QJsonObject> &objects)
{
    QByteArray out;
    for (const QJsonObject &o : objects)
        out += FakeProcessor::line(o);
    return out;
}

// The index is the device's own, counted from 1. Keys in extra replace the defaults, as insert()
// overwrites an existing key, so a test can also swap Signal for a value of another JSON type.
QJsonObject port(int index, int type, const QJsonObject &extra = {})
{
    QJsonObject o{{"Index", index}, {"Type", type}, {"Signal", 1}, {"Name", QString("P%1").arg(index)}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

// Returns a whole scene file, header and windows, with scene and group counted from 0. Results can
// be joined to form a folder of scenes or cut short to form a damaged one.
QByteArray sceneHeader(int scene, int group, int windows)
{
    FakeChassis::Scene s;
    s.index = scene;
    s.group = group;
    for (int i = 0; i < windows; ++i)
        s.windows.append({group, i, i, 0, -1, 0, 0, 10, 10, 0, 1});
    return FakeChassis::sceneFile(s);
}

} // namespace

class tst_ProcLinkModelQueries : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void portsExistByCardType_data();
    void portsExistByCardType();
    void lastPortDecidesCardVersions();
    void portDetails();
    void missingPortsAndCards();
    void forcedReadDuringRequestFailsAndEmptiesOnlyAfterTheReply();
    void singleCardReRead();

    void windows();
    void windowQueryFailureEmptiesTheCache();

    void screenGroups();
    void screenGroupsInMatrixModeSendNothing();
    void brightness_data();
    void brightness();
    void brightnessRoundTrip();
    void captions();

    void presets();
    void sceneFiles();
    void badSceneFiles_data();
    void badSceneFiles();
    void matrixScenes();
    void rawPartBehindTheReplyLine_data();
    void rawPartBehindTheReplyLine();
    void routing();

private:
    void connectLink(int mode = 2);
    void reply(const QByteArray &word, const QByteArray &body, const QByteArray &raw = QByteArray());
    std::unique_ptr<FakeProcessor> m_fake;
    std::unique_ptr<FakeChassis> m_chassis;
};

void tst_ProcLinkModelQueries::initTestCase()
{
    LinkFixture::link()->setTimings(LinkFixture::fastTimings());
}

void tst_ProcLinkModelQueries::init()
{
    m_fake.reset(new FakeProcessor);
    QVERIFY(m_fake->listen());
    m_chassis.reset(new FakeChassis(m_fake.get()));
}

void tst_ProcLinkModelQueries::cleanup()
{
    LinkFixture::link()->closeConnection();
    m_chassis.reset();
    m_fake.reset();
}

void tst_ProcLinkModelQueries::connectLink(int mode)
{
    // Mode 2 is splicing and mode 1 is matrix; type 48 has 12 outputs. They are set before the
    // forced read below because later queries depend on what the link learned about the device
    // there.
    m_chassis->setDevice(mode, 48);
    QVERIFY(LinkFixture::link()->connectTcpServer(m_fake->host(), m_fake->port()));
    QVERIFY(LinkFixture::link()->getDevInfo(true));
    m_fake->clearReceived();
}

// The next command with this word gets these data lines (and raw bytes) before its reply line.
void tst_ProcLinkModelQueries::reply(const QByteArray &word, const QByteArray &body, const QByteArray &raw)
{
    QByteArray command = "{" + word + "}";
    // The reply line repeats the command with its CR LF. Only the bare word fits here, so commands
    // with arguments such as {File:R,/S1} are scripted by hand in their tests.
    QJsonObject line{{"success", 1}, {"message", ""}, {"data", QString::fromUtf8(command + "\r\n")}};
    // filelen announces the raw bytes behind the line. The test is for null, not for empty, so an
    // empty but non-null array would still announce a length of 0.
    if (!raw.isNull())
        line.insert("filelen", raw.size());
    m_fake->script(word, {FakeResponse::send(body + FakeProcessor::line(line) + raw)});
}

void tst_ProcLinkModelQueries::portsExistByCardType_data()
{
    QTest::addColumn<bool>("input");
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<int>>("ports"); // indexes stored for slot 2

    // Slot 2 holds indexes 8 to 11, and the card type decides which of them exist. Types 17 and 23
    // keep the first and third port, and type 24 keeps the first.
    QTest::newRow("4K input") << true << 17 << QList<int>{8, 10};
    QTest::newRow("4K output") << false << 23 << QList<int>{8, 10};
    QTest::newRow("4K60 input") << true << 24 << QList<int>{8};
    QTest::newRow("type 33 all") << true << 33 << QList<int>{8, 9, 10, 11};
    // The same type can differ by direction: type 6 keeps two ports as an input card and four as
    // an output card.
    QTest::newRow("decoder input") << true << 6 << QList<int>{8, 10};
    QTest::newRow("decoder output") << false << 6 << QList<int>{8, 9, 10, 11};
    // Type 0 means that no card is present, yet its four ports are stored.
    QTest::newRow("empty slot") << true << 0 << QList<int>{8, 9, 10, 11};
}

void tst_ProcLinkModelQueries::portsExistByCardType()
{
    QFETCH(bool, input);
    QFETCH(int, type);
    QFETCH(QList<int>, ports);
    connectLink();
    QJsonArray array;
    // Device numbers 9 to 12 become indexes 8 to 11, which at four ports to a card is slot 2.
    for (int n = 0; n < 4; ++n)
        array.append(port(9 + n, type));
    reply(input ? "Qinprop" : "Qoutprop", lines({QJsonObject{{input ? "Incards" : "Outcards", array}}}));
    ProcLinkManage *link = LinkFixture::link();
    const auto list = input ? link->getInputCardPortList(true) : link->getOutputCardPortList(true);
    QList<int> stored;
    for (const auto &p : list) {
        stored << p.index;
        QCOMPARE(p.card, 2);
        QCOMPARE(p.direction, input);
        QCOMPARE(p.type, type);
    }
    QCOMPARE(stored, ports);
    const auto cards = input ? link->getInputCardList(false) : link->getOutputCardList(false);
    QCOMPARE(cards.size(), size_t(1));
    QCOMPARE(cards.begin()->type, type);
    QCOMPARE(NET_SDK::isCardPresent(cards.begin()->type), type != 0);
    // A port dropped because of the card type must look missing, with index -1, and not come back
    // as an entry with default values.
    if (input && !ports.contains(9))
        QCOMPARE(link->getInputCardPortInfo(9).index, -1);
    QCOMPARE(m_fake->count(input ? "Qinprop" : "Qoutprop"), 1);
    // Loaded: an unforced call reads the cache.
    input ? link->getInputCardPortList(false) : link->getOutputCardPortList(false);
    QCOMPARE(m_fake->count(input ? "Qinprop" : "Qoutprop"), 1);
}

void tst_ProcLinkModelQueries::lastPortDecidesCardVersions()
{
    connectLink();
    const QJsonObject v1{{"hw", "1"}, {"mcu", "1"}, {"fpga", "1"}};
    const QJsonObject v2{{"hw", "2"}, {"mcu", "2"}, {"fpga", "2"}};
    // Card versions follow the last port of the card. Card 0 ends with "2" from port 2, and card 1
    // ends empty, because port 6 has no Ver and still overwrites what port 5 gave.
    reply("Qinprop", lines({QJsonObject{{"Incards", QJsonArray{port(1, 1, {{"Ver", v1}}), port(2, 1, {{"Ver", v2}}),
                                                               port(5, 1, {{"Ver", v1}}), port(6, 1)}}}}));
    ProcLinkManage *link = LinkFixture::link();
    link->getInputCardPortList(true);
    QCOMPARE(link->getInputCardInfo(0).hw, QString("2"));
    QCOMPARE(link->getInputCardInfo(1).hw, QString());
}

void tst_ProcLinkModelQueries::portDetails()
{
    connectLink();
    const QJsonObject text{{"Content", "Cap"},
                           {"FontInfo", QJsonObject{{"Name", "Serif"}, {"Blod", 0}, {"Italic", 1}}},
                           {"ShowPara", QJsonObject{{"Visible", 1}, {"X", 5}, {"ForegroundColor", "Rgb(300,0,0)"},
                                                    {"BackgroundColor", "red"}}}};
    // Two entries have Index 2, and the first is kept, so clip 1 has x 1 and not 9. Index 3 has a
    // single number in Para, so its other values read as 0.
    const QJsonArray crops{QJsonObject{{"Index", 2}, {"Para", QJsonArray{1, 2, 3, 4}}},
                           QJsonObject{{"Index", 2}, {"Para", QJsonArray{9, 9, 9, 9}}},
                           QJsonObject{{"Index", 3}, {"Para", QJsonArray{7}}}};
    reply("Qinprop",
          lines({QJsonObject{{"Incards", QJsonArray{port(1, 1, {{"Edid", 3}, {"TextInfo", text}, {"CropInfo", crops},
                                                                {"Audio", QJsonObject{{"Dmute", 0}, {"Dgain", 7}}},
                                                                {"Ext", QJsonObject{{"ip", "10.1.1.1"}}}}),
                                                    port(2, 1, {{"TextInfo", QJsonObject{{"FontInfo", QJsonObject{{"Blod", 2}}}}}}),
                                                    port(3, 1, {{"Signal", true}})}}}}));
    reply("Qoutprop", lines({QJsonObject{{"Outcards", QJsonArray{port(1, 1, {{"Ores", 3}, {"Sid", 2}}), port(2, 1)}}}}));
    ProcLinkManage *link = LinkFixture::link();
    link->getInputCardPortList(true);
    link->getOutputCardPortList(true);
    const NET_SDK::CARD_PORT_INFO a = link->getInputCardPortInfo(0);
    QCOMPARE(a.edid, 3);
    QCOMPARE(a.osd.content, QString("Cap"));
    QVERIFY(a.osd.uploadFlag);
    QCOMPARE(a.osd.font.family(), QString("Serif"));
    // Blod 0 gives weight 50 and the 2 of the next port gives 75. The size was not sent, so it
    // falls back to 48.
    QCOMPARE(a.osd.font.weight(), 50);
    QCOMPARE(a.osd.font.style(), QFont::StyleItalic);
    QCOMPARE(a.osd.font.pointSize(), 48);
    QVERIFY(a.osd.visible);
    QCOMPARE(a.osd.x, 5);
    // Colour parts wrap at 256, so 300 becomes 44. A text that is not in the Rgb form, like "red",
    // gives opaque black.
    QCOMPARE(a.osd.foreground, QColor(44, 0, 0, 255));
    QCOMPARE(a.osd.background, QColor(0, 0, 0, 255));
    QCOMPARE(a.clips.size(), size_t(2));
    QCOMPARE(a.clips.begin()->index, 1);
    QCOMPARE(a.clips.begin()->x, 1);
    QCOMPARE(std::next(a.clips.begin())->y, 0);
    QVERIFY(!a.audio.dmute);
    QCOMPARE(a.audio.dgain, 7);
    QVERIFY(!a.audio.amute);
    QCOMPARE(a.audio.again, 0);
    QCOMPARE(a.ip, QString("10.1.1.1"));
    QCOMPARE(link->getInputCardPortInfo(1).osd.font.weight(), 75);
    QCOMPARE(link->getInputCardPortInfo(1).edid, -1);
    QVERIFY(!link->getInputCardPortInfo(2).signal); // a JSON boolean is no number
    // Ores is stored one lower, 3 as 2, and as -1 when it is missing. Sid is kept as sent here, so
    // screenGroup is 2, unlike the group numbers of windows and scenes.
    QCOMPARE(link->getOutputCardPortInfo(0).ores, 2);
    QCOMPARE(link->getOutputCardPortInfo(0).screenGroup, 2);
    QCOMPARE(link->getOutputCardPortInfo(1).ores, -1);
}

void tst_ProcLinkModelQueries::missingPortsAndCards()
{
    connectLink(); // 12 outputs
    reply("Qoutprop", lines({QJsonObject{{"Outcards", QJsonArray{port(1, 1)}}}}));
    ProcLinkManage *link = LinkFixture::link();
    link->getOutputCardPortList(true);
    // Output 5 was not reported but lies within the device's 12 outputs, so a placeholder with its
    // index and type 0 comes back. Output 20 lies outside and gives -1.
    QCOMPARE(link->getOutputCardPortInfo(5).index, 5);
    QCOMPARE(link->getOutputCardPortInfo(5).type, 0);
    QCOMPARE(link->getOutputCardPortInfo(20).index, -1);
    QCOMPARE(link->getInputCardInfo(7).index, 7);
    QCOMPARE(link->getInputCardInfo(7).type, 0);
    QVERIFY(link->getInputCardInfo(7).hw.isEmpty());
    QCOMPARE(link->getInputImageIndex(), 13);
}

// A slot that answers a report with a forced read runs inside the request: the read
// fails at once, and the cache is emptied only then, not before the request it waits on.
void tst_ProcLinkModelQueries::forcedReadDuringRequestFailsAndEmptiesOnlyAfterTheReply()
{
    fillStandard(*m_chassis, 2);
    connectLink();
    ProcLinkManage *link = LinkFixture::link();
    QCOMPARE(link->getInputCardPortList(true).size(), size_t(7));
    // A start value that no read here can produce. If the slot did not run, the check for 0 below
    // would fail instead of passing by chance.
    size_t during = 99;
    // The link outlives this test, so the connection is tied to a local object. It ends with the
    // test, before the captured variables are gone.
    QObject context;
    connect(link, &ProcLinkManage::syncSwitchScreen, &context, [&] { during = link->getInputCardPortList(true).size(); });
    // The report comes in the same response ahead of the reply to {Qtime}, so the slot runs while
    // send() is still waiting.
    m_fake->script("Qtime", {FakeResponse::send(FakeProcessor::echo("{Sx:2}") + FakeProcessor::echo("{Qtime}"))});
    bool ok = false;
    LinkFixture::send("{Qtime}\r\n", &ok);
    QVERIFY(ok);
    QCOMPARE(during, size_t(0));
    // The nested read sent nothing: the one {Qinprop} is from the read at the start.
    QCOMPARE(m_fake->count("Qinprop"), 1);
    QCOMPARE(link->getInputCardPortList(false).size(), size_t(7)); // not loaded: read again
    QCOMPARE(m_fake->count("Qinprop"), 2);
}

void tst_ProcLinkModelQueries::singleCardReRead()
{
    fillStandard(*m_chassis, 2);
    connectLink();
    ProcLinkManage *link = LinkFixture::link();
    link->getInputCardPortList(true);
    // Port 4 is the first port of card 1, which the command names as card 2. Port 0 belongs to
    // card 0 and must keep its name after the single-card read.
    m_chassis->setPortName(true, 4, QStringLiteral("Fresh"));
    QVERIFY(link->updateInputCardInfo(1));
    QCOMPARE(m_fake->commands().last(), QByteArray("{Qinprop:2}"));
    QCOMPARE(link->getInputCardPortInfo(4).name, QString("Fresh"));
    QCOMPARE(link->getInputCardPortInfo(0).name, QString("Cam A"));
    link->getOutputCardPortList(true);
    m_fake->script("Qoutprop", {FakeResponse::send(FakeProcessor::echo("{Qoutprop:1}", 0))});
    QVERIFY(!link->updateOutputCardInfo(0));
}

void tst_ProcLinkModelQueries::windows()
{
    connectLink();
    // Sid, Zindex, xSrc and CropIndex are counted from 1 and stored one lower: 2, 1, 3 and 2
    // become 1, 0, 2 and 1. Wprop 31 has its lowest five bits set, which turns on all five flags
    // checked at the end.
    const QJsonArray windows{QJsonObject{{"Wid", 4005}, {"Sid", 2}, {"Zindex", 1}, {"xSrc", 3}, {"CropIndex", 2},
                                         {"X", 1}, {"Y", 2}, {"W", 3}, {"H", 4}, {"Rev", 7}, {"Wprop", 31}},
                             QJsonObject{{"Wid", 1}, {"Sid", 1}, {"Wprop", 2}},
                             QJsonObject{{"Wid", 5}, {"Sid", 1}, {"Wprop", 4}, {"xSrc", 1}},
                             QJsonObject{{"Wid", 5}, {"Sid", 1}, {"xSrc", 9}}};
    // A second line with a null Windows value must neither fail the read nor drop the windows of
    // the first.
    reply("Qwnd", lines({QJsonObject{{"Windows", windows}}, QJsonObject{{"Windows", QJsonValue()}}}));
    ProcLinkManage *link = LinkFixture::link();
    const auto &all = link->getWindowInfoListAll(true);
    // Four entries give three windows, because the two with Wid 5 in the same group share a key.
    QCOMPARE(all.size(), size_t(3));
    const auto g0 = link->getWindowInfoList(0);
    const NET_SDK::WINDOW_INFO first = *g0.begin();
    QCOMPARE(first.windowIndex, 0);
    // Wprop 2 sets prop2 alone, and the 4 of the next window sets lock alone. Keys that were not
    // sent give crop index -1 and zeros.
    QVERIFY(first.prop2 && !first.max && !first.lock && !first.bkg && !first.prop4);
    QCOMPARE(first.cropIndex, -1);
    QCOMPARE(first.w, 0);
    QCOMPARE(first.rev, 0);
    const NET_SDK::WINDOW_INFO second = *std::next(g0.begin());
    QVERIFY(second.lock && !second.prop2);
    QCOMPARE(second.source, 0); // the first of two with the same key stays
    const NET_SDK::WINDOW_INFO other = *link->getWindowInfoList(1).begin();
    QCOMPARE(other.screenGroup, 1);
    QCOMPARE(other.windowIndex, 1);
    QCOMPARE(other.zIndex, 0);
    QCOMPARE(other.source, 2);
    QCOMPARE(other.cropIndex, 1);
    QCOMPARE(other.rev, 7);
    QVERIFY(other.max && other.prop2 && other.lock && other.prop4 && other.bkg);

    // An empty list is a valid answer and counts as loaded. The unforced call sends nothing, so
    // the count stays at the two forced reads.
    reply("Qwnd", lines({QJsonObject{{"Windows", QJsonArray()}}}));
    QVERIFY(link->getWindowInfoListAll(true).empty());
    link->getWindowInfoListAll(false);
    QCOMPARE(m_fake->count("Qwnd"), 2);
}

void tst_ProcLinkModelQueries::windowQueryFailureEmptiesTheCache()
{
    fillStandard(*m_chassis, 2);
    connectLink();
    ProcLinkManage *link = LinkFixture::link();
    QCOMPARE(link->getWindowInfoListAll(true).size(), size_t(4));
    m_fake->script("Qwnd", {FakeResponse::send(FakeProcessor::echo("{Qwnd}", 0))});
    QVERIFY(link->getWindowInfoListAll(true).empty());
    // The refused read emptied the cache and left it marked as not loaded, so this unforced call
    // asks again. The counts are 1 for the first read, 2 for the refusal and 3 here.
    QCOMPARE(link->getWindowInfoListAll(false).size(), size_t(4));
    QCOMPARE(m_fake->count("Qwnd"), 3);
}

void tst_ProcLinkModelQueries::screenGroups()
{
    connectLink();
    ProcLinkManage *link = LinkFixture::link();
    // None of the groups sent below is marked as current, so the link must keep whatever index it
    // had, which may come from an earlier test.
    const int currentBefore = link->currentGroupIndex();
    // The cells arrive before the line that describes their group and must still end up in it.
    // Index 1 comes twice and the first stays, with Outch 3 stored as 2. Spacing is sent in
    // hundredths: 250 reads as 2.5, and a missing one as 1.0.
    const QJsonArray cells{QJsonObject{{"Sid", 1}, {"Index", 1}, {"Outch", 3}, {"X", 0}, {"W", 1920}},
                           QJsonObject{{"Sid", 1}, {"Index", 1}, {"Outch", 9}},
                           QJsonObject{{"Sid", 1}, {"Index", 2}, {"Outch", 4}, {"Spacing", 250}}};
    reply("Qrect", lines({QJsonObject{{"RectPara", cells}},
                          QJsonObject{{"ScreenInfo", QJsonObject{{"Index", 1}, {"Row", 2}, {"Name", "Main"}, {"BKGvalid", 0}}}},
                          QJsonObject{{"ScreenInfo", QJsonObject{{"Index", 3}, {"Name", ""}, {"Brightness", 200},
                                                                 {"ScenePollingPara", QJsonObject{{"Status", 1}, {"Index", 4}}}}}}}));
    const auto &groups = link->getScreenGroupInfoList(true);
    QCOMPARE(groups.size(), size_t(2));
    const NET_SDK::SCREEN_GROUP_INFO main = link->getScreenGroupInfo(0);
    QVERIFY(main.enabled);
    QCOMPARE(main.row, 2);
    // Col was not sent and falls back to 3; likewise a missing brightness reads as 50.
    QCOMPARE(main.col, 3);
    QCOMPARE(main.brightness, 50);
    QVERIFY(!main.bkgValid);
    QVERIFY(link->isAdvanceCtrlCard());
    QCOMPARE(main.cells.size(), size_t(2));
    QCOMPARE(main.cells.begin()->outch, 2);
    QCOMPARE(main.cells.begin()->spacing, 1.0);
    QCOMPARE(std::next(main.cells.begin())->spacing, 2.5);
    const NET_SDK::SCREEN_GROUP_INFO third = link->getScreenGroupInfo(2);
    // An empty name is replaced by a generated one that uses the device's number 3, although the
    // group's index is 2.
    QCOMPARE(third.name, QString::fromUtf8("大屏 3"));
    QCOMPARE(third.brightness, 28);
    QVERIFY(third.pollingStatus);
    QCOMPARE(third.pollingIndex, 3);
    QCOMPARE(third.timeCycle, 60);
    QCOMPARE(link->currentGroupIndex(), currentBefore);
    // A group that was not reported has index -1; there is no placeholder as there is for cards.
    QCOMPARE(link->getScreenGroupInfo(7).index, -1);

    m_fake->script("Qrect", {FakeResponse::send(FakeProcessor::echo("{Qrect}", 0))});
    QVERIFY(link->getScreenGroupInfoList(true).empty());
    link->getScreenGroupInfoList(false);
    // One successful read, one refused read and one repeated by the unforced call, since a refusal
    // leaves the groups not loaded.
    QCOMPARE(m_fake->count("Qrect"), 3);
}

void tst_ProcLinkModelQueries::screenGroupsInMatrixModeSendNothing()
{
    connectLink(1);
    LinkFixture::link()->getScreenGroupInfoList(true);
    QCOMPARE(m_fake->count("Qrect"), 0);
}

// The device byte has two halves: 0 to 127 stands for 50 to 100, and 128 to 255 for 0 to 50, at
// 2.54 steps per unit. For 200 that is (200 - 128) / 2.54 = 28.3, so 28. The middle value 50 is
// reached from both 0 and 255.
void tst_ProcLinkModelQueries::brightness_data()
{
    QTest::addColumn<int>("device");
    QTest::addColumn<int>("value");
    QTest::newRow("0") << 0 << 50;
    QTest::newRow("127") << 127 << 100;
    QTest::newRow("128") << 128 << 0;
    QTest::newRow("200") << 200 << 28;
    QTest::newRow("252") << 252 << 49;
    QTest::newRow("255") << 255 << 50;
}

void tst_ProcLinkModelQueries::brightness()
{
    QFETCH(int, device);
    QFETCH(int, value);
    QCOMPARE(ProcLinkManage::brightnessFromDevice(device), value);
}

// What the brightness command sends for each value reads back as that value.
void tst_ProcLinkModelQueries::brightnessRoundTrip()
{
    for (int value = 0; value <= 100; ++value) {
        // A unit is wider than one step, so rounding to a whole byte can be undone. For 28 this
        // sends 71 + 128 = 199, and 71 / 2.54 = 27.95 reads back as 28. The value 50 takes the
        // second branch and is sent as 0.
        const int wire = value < 50 ? qRound(value * 2.54) + 128 : qRound((value - 50) * 2.54);
        QCOMPARE(ProcLinkManage::brightnessFromDevice(wire), value);
    }
}

void tst_ProcLinkModelQueries::captions()
{
    connectLink();
    // Extend carries the style bits: 3 gives bold and italic together. The background has one
    // number only, so green and blue read as 0.
    reply("Qtext", lines({QJsonObject{{"OtextInfo", QJsonObject{{"Uploadflag", 1}, {"Sid", 2}, {"Content", "Hi"},
                                                                 {"Extend", 3}, {"FontSize", 20},
                                                                 {"ForegroundColor", "Rgb(255,0,0)"},
                                                                 {"BackgroundColor", "Rgb(12)"}}}},
                          QJsonObject{{"OtextInfo", QJsonObject{{"Uploadflag", 0}, {"Sid", 1}}}},
                          QJsonObject{{"OtextInfo", QJsonObject{{"Sid", 3}}}}}));
    ProcLinkManage *link = LinkFixture::link();
    QVERIFY(link->getScreenOSD(true));
    const NET_SDK::SCREEN_OSD_INFO osd = link->getScreenOSDInfo(1);
    QCOMPARE(osd.content, QString("Hi"));
    QCOMPARE(osd.font.weight(), 75);
    QCOMPARE(osd.font.style(), QFont::StyleItalic);
    QCOMPARE(osd.font.pointSize(), 20);
    QCOMPARE(osd.foreground, QColor(255, 0, 0));
    QCOMPARE(osd.background, QColor(12, 0, 0));
    QCOMPARE(link->getScreenOSDInfo(0).index, 0);
    QVERIFY(!link->getScreenOSDInfo(0).uploadFlag);
    QCOMPARE(link->getScreenOSDInfo(2).content, QString());
    QCOMPARE(m_fake->count("Qtext"), 1);
    m_fake->script("Qtext", {FakeResponse::send(FakeProcessor::echo("{Qtext}", 0))});
    QVERIFY(!link->getScreenOSD(true));
    // Even with nothing stored for group 5, the look-up returns an object with that index.
    QCOMPARE(link->getScreenOSDInfo(5).index, 5);
    QCOMPARE(m_fake->count("Qtext"), 3); // not loaded: the look-up asked again
}

void tst_ProcLinkModelQueries::presets()
{
    connectLink();
    ProcLinkManage *link = LinkFixture::link();
    // Group 0 is marked as current before the presets are read, because presets and polling
    // settings without a group number are assigned to the current group.
    reply("Qrect", lines({QJsonObject{{"ScreenInfo", QJsonObject{{"Index", 1}, {"isCurrent", 1}}}},
                          QJsonObject{{"ScreenInfo", QJsonObject{{"Index", 2}}}}}));
    link->getScreenGroupInfoList(true);
    // Index 3 comes twice and the first stays; its empty name becomes a generated one with the
    // number 3. Six entries therefore give five scenes.
    const QJsonArray presets{QJsonObject{{"Index", 3}, {"Name", ""}},
                             QJsonObject{{"Index", 3}, {"Name", "Dup"}},
                             QJsonObject{{"Index", 6}, {"Sid", 2}, {"SpollingMark", 2}},
                             QJsonObject{{"Index", 8}, {"Sid", 2}, {"SpollingMark", 1}},
                             QJsonObject{{"Index", 10}, {"Sid", 2}, {"SpollingMark", 3}},
                             QJsonObject{{"Index", 11}, {"Sid", 2}, {"SpollingMark", 0}}};
    reply("Qpreset", lines({QJsonObject{{"ScenePollingPara", QJsonObject{{"Status", 1}, {"TimeCycle", 9}}}},
                            QJsonObject{{"Presets", presets}}}));
    const auto &scenes = link->getSceneInfoListAll(true);
    QCOMPARE(scenes.size(), size_t(5));
    QCOMPARE(link->getSceneInfo(2).name, QString::fromUtf8("场景 3"));
    QCOMPARE(link->getSceneInfo(2).screenGroup, 0);
    QCOMPARE(link->getSceneInfo(5).pollingMark, 1);
    // The polling list is ordered by SpollingMark, not by scene number. Marks 1, 2 and 3 belong to
    // device scenes 8, 6 and 10, stored as 7, 5 and 9; the scene with mark 0 is left out.
    QCOMPARE(listText(link->getScreenGroupInfo(1).pollingList), QString("7,5,9"));
    QVERIFY(link->getScreenGroupInfo(0).pollingStatus);
    QCOMPARE(link->getScreenGroupInfo(0).timeCycle, 9);
    // The polling line had no Index, so the position is -1 while status and cycle time are taken
    // over.
    QCOMPARE(link->getScreenGroupInfo(0).pollingIndex, -1);
    link->getSceneInfoListAll(false);
    QCOMPARE(m_fake->count("Qpreset"), 1);
    m_fake->script("Qpreset", {FakeResponse::send(FakeProcessor::echo("{Qpreset}", 0))});
    QVERIFY(link->getSceneInfoListAll(true).empty());
    link->getSceneInfoListAll(false);
    QCOMPARE(m_fake->count("Qpreset"), 3);
}

void tst_ProcLinkModelQueries::sceneFiles()
{
    fillStandard(*m_chassis, 2);
    FakeChassis::Scene flagged;
    flagged.index = 5;
    flagged.group = 1;
    flagged.name = QStringLiteral("Flags");
    // The values cover what a plain window does not: a crop index, a negative x that has to
    // survive the binary form, three separate flag bits that read back as 111, and a trailing
    // value that ends up in rev.
    flagged.windows = {{1, 2, 3, 4, 1, -5, 6, 7, 8, 1 | 4 | 16, 9}};
    m_chassis->setScene(flagged);
    connectLink();
    ProcLinkManage *link = LinkFixture::link();
    // The scene folders are read per screen group, so the groups have to be known before the
    // scenes.
    link->getScreenGroupInfoList(true);
    link->getSceneInfoListAll(true);
    QCOMPARE(probe("scene 5"), QString("5/1/Flags/1/0"));
    const NET_SDK::WINDOW_INFO w = *link->getSceneInfo(5).windows.begin();
    QCOMPARE(windowText(w), QString("2/3/4/1/-5,6,7,8/111"));
    QCOMPARE(w.rev, 9);
    QCOMPARE(w.screenGroup, 1);
    QCOMPARE(probe("scene 0"), QString("0/0/Morning/2/0"));
}

void tst_ProcLinkModelQueries::badSceneFiles_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("windows"); // windows of scene 0 afterwards
    QTest::addColumn<QString>("log");

    QTest::newRow("shorter than a header") << QByteArray(20, 'x') << 0 << QString();
    // The header promises three windows, but the data is cut before they are complete. The scene
    // must end with no windows at all, not with those that happened to fit.
    QTest::newRow("window count past the end") << sceneHeader(0, 0, 3).left(33 + 64) << 0 << "more than its";
    // Scene 40 is not among the presets. It has to be stepped over by its full length so that the
    // following scene 0 is still found with its two windows.
    QTest::newRow("unknown scene number") << sceneHeader(40, 0, 1) + sceneHeader(0, 0, 2) << 2 << "that the presets do not list";
}

void tst_ProcLinkModelQueries::badSceneFiles()
{
    QFETCH(QByteArray, data);
    QFETCH(int, windows);
    QFETCH(QString, log);
    connectLink();
    ProcLinkManage *link = LinkFixture::link();
    reply("Qrect", lines({QJsonObject{{"ScreenInfo", QJsonObject{{"Index", 1}, {"isCurrent", 1}}}}}));
    link->getScreenGroupInfoList(true);
    reply("Qpreset", lines({QJsonObject{{"Presets", QJsonArray{QJsonObject{{"Index", 1}, {"Sid", 1}}}}}}));
    m_fake->script("File", {FakeResponse::send(FakeProcessor::line(QJsonObject{{"success", 1}, {"message", ""},
                                                                              {"data", "{File:R,/S1}\r\n"},
                                                                              {"filelen", data.size()}})
                                               + data)});
    // Created before the read so that it sees what the read logs.
    LogCapture capture;
    QCOMPARE(link->getSceneInfoListAll(true).size(), size_t(1));
    QCOMPARE(int(link->getSceneInfo(0).windows.size()), windows);
    if (!log.isEmpty())
        QVERIFY2(capture.contains(log), qPrintable(capture.all()));
    link->getSceneInfoListAll(false);
    QCOMPARE(m_fake->count("Qpreset"), 1); // the read still counts as complete
}

void tst_ProcLinkModelQueries::matrixScenes()
{
    // An output without an entry reads -99.
    auto route = [](int scene, int output) {
        const auto routing = LinkFixture::link()->getSceneInfo(scene).routing;
        const auto it = routing.find(output);
        return it == routing.end() ? -99 : it->second;
    };
    connectLink(1); // 12 outputs
    ProcLinkManage *link = LinkFixture::link();
    reply("Qpreset", lines({QJsonObject{{"Presets", QJsonArray{QJsonObject{{"Index", 1}}, QJsonObject{{"Index", 2}},
                                                               QJsonObject{{"Index", 129}}, QJsonObject{{"Index", 130}}}}}}));
    // Scene 1's row starts at byte 24, although 12 outputs are in use. The 3072 bytes hold 128
    // such rows, so scenes 0 to 127 are covered and indexes 128 and 129 have no data.
    QByteArray table(256 * 12, '\0');
    table[0] = char(0);
    table[1] = char(255);
    table[2] = char(3);
    table[24 + 11] = char(7);
    reply("Qscene", QByteArray(), table);
    LogCapture capture;
    link->getSceneInfoListAll(true);
    QCOMPARE(route(0, 0), -1);
    // Bytes are input numbers counted from 1, with 0 for off. 255 must be read as unsigned to give
    // 254; as a signed char it would be negative.
    QCOMPARE(route(0, 1), 254);
    QCOMPARE(route(0, 2), 2);
    QCOMPARE(link->getSceneInfo(0).routing.size(), size_t(12));
    QCOMPARE(route(1, 11), 6);
    QVERIFY(link->getSceneInfo(128).routing.empty());
    QVERIFY(link->getSceneInfo(129).routing.empty());
    // Two scenes lie beyond the table, but the mismatch is logged once for the read.
    QCOMPARE(capture.count(QString::fromUtf8("矩阵场景数据不匹配！")), 1);

    reply("Qpreset", lines({QJsonObject{{"Presets", QJsonArray{QJsonObject{{"Index", 1}}, QJsonObject{{"Index", 2}}}}}}));
    // With 30 bytes the 12 outputs of scene 0 fit. Scene 1 would need bytes 24 to 35, so it gets
    // no routing at all instead of a partial one.
    reply("Qscene", QByteArray(), QByteArray(30, '\1'));
    link->getSceneInfoListAll(true);
    QVERIFY(link->getSceneInfo(1).routing.empty());
    QCOMPARE(route(0, 0), 0);
}

// The scene files of a group and the matrix table start behind the reply line's own CR LF, also
// when other lines came in front of it.
void tst_ProcLinkModelQueries::rawPartBehindTheReplyLine_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("front");
    // Each entry shifts the raw part by a different length, and the shortest by just the two bytes
    // of a CR LF, so a start counted from the beginning of the response would be wrong in all of
    // them.
    const QList<QPair<const char *, QByteArray>> fronts = {
        {"an empty line", "\r\n"},
        {"a stray data line", "{\"note\":\"x\"}\r\n"},
        {"a report in front of a marker", "{\"data\":\"{Sbright:1,9}\\r\\n\"}\r\n" + FakeProcessor::marker()},
    };
    for (const auto &front : fronts) {
        QTest::addRow("scene folder, %s", front.first) << 2 << front.second;
        QTest::addRow("matrix table, %s", front.first) << 1 << front.second;
    }
}

void tst_ProcLinkModelQueries::rawPartBehindTheReplyLine()
{
    QFETCH(int, mode);
    QFETCH(QByteArray, front);
    connectLink(mode); // 12 outputs
    ProcLinkManage *link = LinkFixture::link();
    // A scene folder is requested per group, so a group has to exist first. Matrix mode gets its
    // group without a query.
    if (mode == 2) {
        reply("Qrect", lines({QJsonObject{{"ScreenInfo", QJsonObject{{"Index", 1}, {"isCurrent", 1}}}}}));
        link->getScreenGroupInfoList(true);
    }
    reply("Qpreset", lines({QJsonObject{{"Presets", QJsonArray{QJsonObject{{"Index", 1}, {"Sid", 1}}}}}}));
    QByteArray raw;
    QByteArray command;
    if (mode == 2) {
        raw = sceneHeader(0, 0, 2);
        command = "{File:R,/S1}";
    } else {
        raw = QByteArray(256 * 12, '\0');
        // Marks the first and last output of scene 0, stored as 2 and 4. A table read from a
        // shifted start would miss these positions or fill output 1, which must be off.
        raw[0] = char(3);
        raw[11] = char(5);
        command = "{Qscene}";
    }
    // Written out here because the folder command has arguments, which reply() cannot put into the
    // repeated command.
    const QJsonObject line{{"success", 1}, {"message", ""}, {"data", QString::fromUtf8(command + "\r\n")},
                           {"filelen", raw.size()}};
    m_fake->script(mode == 2 ? "File" : "Qscene", {FakeResponse::send(front + FakeProcessor::line(line) + raw)});
    QCOMPARE(link->getSceneInfoListAll(true).size(), size_t(1));
    const NET_SDK::SCENE_INFO scene = link->getSceneInfo(0);
    if (mode == 2) {
        QCOMPARE(int(scene.windows.size()), 2);
        QCOMPARE(windowText(*scene.windows.begin()), QString("0/0/0/-1/0,0,10,10/000"));
    } else {
        QCOMPARE(scene.routing.size(), size_t(12));
        QCOMPARE(scene.routing.at(0), 2);
        QCOMPARE(scene.routing.at(1), -1);
        QCOMPARE(scene.routing.at(11), 4);
    }
}

void tst_ProcLinkModelQueries::routing()
{
    connectLink(1);
    ProcLinkManage *link = LinkFixture::link();
    // Output 3 comes twice and the first stays, so index 2 has input 1. Input 0 means off and is
    // stored as -1. The map is listed by output, not in the order of arrival.
    const QJsonArray array{QJsonObject{{"In", 2}, {"Out", 3}}, QJsonObject{{"In", 5}, {"Out", 3}},
                           QJsonObject{{"In", 0}, {"Out", 1}}};
    reply("Qstatus", lines({QJsonObject{{"Status", QJsonObject{{"Array", array}}}}}));
    QCOMPARE(probe("matrix"), QString("0:-1 2:1"));
    link->getMatrixStatus(false);
    // The probe made the one query, and the unforced call after it used the loaded map.
    QCOMPARE(m_fake->count("Qstatus"), 1);
    m_fake->script("Qstatus", {FakeResponse::send(FakeProcessor::echo("{Qstatus}", 0))});
    QVERIFY(link->getMatrixStatus(true).empty());
    link->getMatrixStatus(false);
    // The refused read is the second query and leaves the map empty and not loaded, so the
    // unforced call adds a third.
    QCOMPARE(m_fake->count("Qstatus"), 3);
}

QTEST_MAIN(tst_ProcLinkModelQueries)
#include "tst_ProcLinkModelQueries.moc"
