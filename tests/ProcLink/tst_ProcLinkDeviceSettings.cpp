// Device settings, outputs and EDID commands against the simulated chassis: texts,
// sends skipped when nothing changes, the cache after success, EDID checks.

#include "ModelFixture.h"
#include "ResolutionManager.h"

using namespace ModelFixture;

namespace {

// Builds one 128-byte EDID block whose last byte makes the sum of the block 0 modulo 256, or
// misses that by one when valid is false. It begins with CR LF so that a reader which looks for
// line ends inside the binary data gets caught.
QByteArray edidBlock(quint8 fill, bool valid)
{
    QByteArray block(128, char(fill));
    block[0] = '\r';
    block[1] = '\n';
    // An 8-bit sum wraps by itself, which is the modulo 256 needed. For fill 0x11 the first 127
    // bytes add up to 13 + 10 + 125 * 17 = 2148, leaving 100.
    quint8 sum = 0;
    for (int i = 0; i < 127; ++i)
        sum += quint8(block.at(i));
    // For a sum of 100 the checksum is 156, or 157 in a bad block. A sum of 0 would give 256,
    // which the cast turns into 0.
    block[127] = char(quint8(256 - sum) + (valid ? 0 : 1));
    return block;
}

} // namespace

class tst_ProcLinkDeviceSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void commands_data();
    void commands();
    void unchangedValuesAreNotSent();
    void brightnessWireValues_data();
    void brightnessWireValues();
    void externalControl();
    void outputEdid_data();
    void outputEdid();
    void refusals();

private:
    // The chassis works on this object through a raw pointer, so the processor must outlive it;
    // hence the order here and in cleanup().
    std::unique_ptr<FakeProcessor> m_fake;
    std::unique_ptr<FakeChassis> m_chassis;
};

void tst_ProcLinkDeviceSettings::initTestCase()
{
    LinkFixture::link()->setTimings(LinkFixture::fastTimings());
}

// The forced property read and the initial load fill the caches that the setters compare with.
// Their queries are then cleared, as the tests expect exact command lists.
void tst_ProcLinkDeviceSettings::init()
{
    m_fake.reset(new FakeProcessor);
    QVERIFY(m_fake->listen());
    m_chassis.reset(new FakeChassis(m_fake.get()));
    fillStandard(*m_chassis, 2);
    QVERIFY(LinkFixture::link()->connectTcpServer(m_fake->host(), m_fake->port()));
    QVERIFY(LinkFixture::link()->getDevInfo(true));
    QVERIFY(LinkFixture::link()->getInitData());
    m_fake->clearReceived();
}

void tst_ProcLinkDeviceSettings::cleanup()
{
    LinkFixture::link()->closeConnection();
    m_chassis.reset();
    m_fake.reset();
}

// Calls count groups, ports and cards from 0 and the wire from 1, so brightness of group 0 is sent
// for 1. Some values shift as well: resolution 2 goes out as 3, whereas EDID 7 stays 7.
void tst_ProcLinkDeviceSettings::commands_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("fan") << "fan" << QStringList{"{SetFanRpm:3}"};
    QTest::newRow("brightness") << "bright" << QStringList{"{Sbright:1,64}"};
    // The command has eight places. Ports 3 and 5 become 4 and 6, unused places are filled with 0,
    // and an empty list clears them all.
    QTest::newRow("preview") << "preview" << QStringList{"{Preview:4,6,0,0,0,0,0,0}"};
    QTest::newRow("preview none") << "preview none" << QStringList{"{Preview:0,0,0,0,0,0,0,0}"};
    QTest::newRow("baud rate") << "baud" << QStringList{"{SetBaudrate:9600}"};
    QTest::newRow("echo") << "echo" << QStringList{"{Echo:SaveScreen}"};
    QTest::newRow("device mode") << "mode" << QStringList{"{SetDevMode:1}"};
    QTest::newRow("standby") << "standby" << QStringList{"{Dctrl:0}"};
    QTest::newRow("output off") << "closed" << QStringList{"{Oclosed:3,1}"};
    // The resolution belongs to a card and not to a port: port 6 lies on card 6 / 4 = 1, sent as
    // 2.
    QTest::newRow("output resolution") << "ores" << QStringList{"{Ores:2,3}"};
    QTest::newRow("custom timing") << "custom" << QStringList{"{Ores:1,1920,2200,148,88,44,1,1080,1125,36,4,5,1,60,4,22}"};
    QTest::newRow("input EDID") << "edid" << QStringList{"{Iedidcall:2,7}"};
    QTest::newRow("learned EDID") << "learn" << QStringList{"{Iedidlearn:3,6}"};
    QTest::newRow("front panel") << "lcd" << QStringList{"{Rename:5,1,  Hall\tA}"};
    // The comma in the name is sent unescaped, which works because the name is the last parameter.
    QTest::newRow("custom EDID name") << "edidname" << QStringList{"{Rename:6,3,Wide, 21:9}"};
    QTest::newRow("decoder address") << "ip" << QStringList{"{Isetnet:1,10,0,0,7}"};
    // With the last argument false, the address changes only in the cache and nothing is sent.
    QTest::newRow("decoder address kept only") << "ip quiet" << QStringList{};
}

// Runs one operation, checks the cached value where there is one, then compares the complete list
// of sent commands.
void tst_ProcLinkDeviceSettings::commands()
{
    QFETCH(QString, op);
    QFETCH(QStringList, lines);
    ProcLinkManage *link = LinkFixture::link();
    bool ok = false;
    if (op == "fan") {
        ok = link->setFanSpeed(NET_SDK::FAN_HIGH);
        QCOMPARE(link->fanSpeed(), 3);
    } else if (op == "bright") {
        ok = link->setBrightness(0, 75);
        QCOMPARE(link->brightness(0), 75);
    } else if (op == "preview") {
        ok = link->setPreview({3, 5});
    } else if (op == "preview none") {
        ok = link->setPreview({});
    } else if (op == "baud") {
        ok = link->setExctrlBaudRate(9600);
        QCOMPARE(link->getExctrlBaudRate(), 9600);
    } else if (op == "echo") {
        ok = link->sendEcho("SaveScreen");
    } else if (op == "mode") {
        ok = link->setDeviceMode(1);
    } else if (op == "standby") {
        ok = link->setDeviceStatus(0);
    } else if (op == "closed") {
        ok = link->setOutputStatus(2, 1);
    } else if (op == "ores") {
        ok = link->setOutputResolution(6, 2);
        // Ports 4 to 7 share the card and must change together, while port 3 on the card before it
        // keeps its value.
        for (int port = 4; port < 8; ++port)
            QCOMPARE(link->getOutputCardPortInfo(port).ores, 2);
        QCOMPARE(link->getOutputCardPortInfo(3).ores, 0);
    } else if (op == "custom") {
        ok = link->setResolutionCustom(ResolutionManager::defaultItem());
    } else if (op == "edid") {
        ok = link->setInputEdid(1, 7);
        QCOMPARE(link->getInputCardPortInfo(1).edid, 7);
    } else if (op == "learn") {
        ok = link->setInputEdidLearn(2, 5);
        // The cached EDID number after learning from output 5 is 14, which is neither the argument
        // nor the 6 on the wire.
        QCOMPARE(link->getInputCardPortInfo(2).edid, 14);
    } else if (op == "lcd") {
        ok = link->setLcdText(1, "  Hall\tA   ");
        QCOMPARE(link->getDevInfo(false)->lcdLine1Disp, QString("  Hall\tA"));
    } else if (op == "edidname") {
        // Renaming a custom EDID does not touch the cached name, so it must read the same before
        // and after the command.
        const QString before = link->getDevInfo(false)->edidDef2Name;
        ok = link->setCustomEdidName(2, "Wide, 21:9");
        QCOMPARE(link->getDevInfo(false)->edidDef2Name, before);
    } else if (op == "ip" || op == "ip quiet") {
        ok = link->setIpCardNetCfg(0, "10.0.0.7", op == "ip");
        QCOMPARE(link->getInputCardPortInfo(0).ip, QString("10.0.0.7"));
    }
    QVERIFY(ok);
    QCOMPARE(ModelFixture::commands(*m_fake), lines);
}

// Both values equal what was loaded in init(). The setters report success without sending, so true
// does not prove that a command went out.
void tst_ProcLinkDeviceSettings::unchangedValuesAreNotSent()
{
    ProcLinkManage *link = LinkFixture::link();
    QVERIFY(link->setFanSpeed(NET_SDK::FAN_MIDDLE));
    QVERIFY(link->setBrightness(0, 50));
    QCOMPARE(ModelFixture::commands(*m_fake), QStringList());
    // Asking for an index as high as 9 yields the neutral 50 instead of an error.
    QCOMPARE(link->brightness(9), 50);
}

// The wire value is a signed byte written as 0 to 255, with 50 as its zero point: 0 is -128 and
// sent as 128, 49 is -4 and sent as 252, 100 is 127.
void tst_ProcLinkDeviceSettings::brightnessWireValues_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("wire");
    QTest::newRow("0") << 0 << 128;
    QTest::newRow("49") << 49 << 252;
    QTest::newRow("50") << 50 << 0;
    QTest::newRow("75") << 75 << 64;
    QTest::newRow("100") << 100 << 127;
}

void tst_ProcLinkDeviceSettings::brightnessWireValues()
{
    QFETCH(int, value);
    QFETCH(int, wire);
    QCOMPARE(ProcLinkManage::brightnessToDevice(value), wire);
    // Converting back must return the original value; otherwise a setting would drift whenever it
    // is read and written again.
    QCOMPARE(ProcLinkManage::brightnessFromDevice(wire), value);
}

// Data for the external port is announced by a command with its byte count, 5 for PWRON and 2 for
// the second call, and then follows raw. The rate command appears only when the rate changes, and
// it comes before the announcement.
void tst_ProcLinkDeviceSettings::externalControl()
{
    ProcLinkManage *link = LinkFixture::link();
    QVERIFY(link->sendDataEx("PWRON", 115200));
    QVERIFY(link->sendDataEx("\x01\x02", 9600));
    QStringList lines = ModelFixture::commands(*m_fake);
    QCOMPARE(lines, (QStringList{"{SetExctrl:2,0,5}", "{SetBaudrate:9600}", "{SetExctrl:2,0,2}"}));
    QList<QByteArray> raw;
    // Raw data is recorded among the requests but does not show up in the command list, so it is
    // collected here.
    for (const FakeRequest &r : m_fake->requests()) {
        if (r.raw)
            raw << r.line;
    }
    QCOMPARE(raw, (QList<QByteArray>{"PWRON", "\x01\x02"}));
}

void tst_ProcLinkDeviceSettings::outputEdid_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("result");
    QTest::newRow("one block") << edidBlock(0x11, true) << true;
    QTest::newRow("two blocks") << edidBlock(0x11, true) + edidBlock(0x22, true) << true;
    // The first block is good, so this fails only if the checksum is tested for each block and not
    // just for the first.
    QTest::newRow("bad second block") << edidBlock(0x11, true) + edidBlock(0x22, false) << false;
    // 100 zero bytes add up to 0, so only the length, which is no multiple of 128, can reject
    // them.
    QTest::newRow("bad length") << QByteArray(100, '\0') << false;
}

void tst_ProcLinkDeviceSettings::outputEdid()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, result);
    // The answer is a JSON line whose filelen tells how many raw bytes follow.
    m_fake->setHandler("Oedidget", [bytes](const FakeRequest &r) {
        const QJsonObject line{{"success", 1}, {"message", ""}, {"data", QString::fromUtf8(r.line + "\r\n")},
                               {"filelen", bytes.size()}};
        // An unrelated echo directly after the data checks that exactly filelen bytes are taken:
        // reading on to the end of the buffer would add it to the EDID.
        return FakeResponse::send(FakeProcessor::line(line) + bytes + FakeProcessor::echo("{Qtime}"));
    });
    LogCapture log;
    QByteArray edid;
    QCOMPARE(LinkFixture::link()->getOutputEdid(3, edid), result);
    // The bytes are handed over even when the check fails, so a caller has to look at the result
    // before using them.
    QCOMPARE(edid, bytes);
    QCOMPARE(m_fake->commands(), QList<QByteArray>{"{Oedidget:4}"});
    QCOMPARE(log.contains(QString::fromUtf8("EDID文件校验错误！")), !result);
}

// First come arguments that the link must reject on its own without sending, then valid calls that
// the processor refuses.
void tst_ProcLinkDeviceSettings::refusals()
{
    ProcLinkManage *link = LinkFixture::link();
    LogCapture log;
    QVERIFY(!link->setIpCardNetCfg(9, "10.0.0.1", true));
    QVERIFY(log.contains(QString::fromUtf8("板卡无效！")));
    QVERIFY(!link->setIpCardNetCfg(0, "10.0.0", true));
    QVERIFY(log.contains(QString::fromUtf8("IP地址不正确！")));
    QVERIFY(!link->setInputEdid(9, 1));
    QVERIFY(!link->setOutputResolution(20, 1));
    QVERIFY(!link->setLcdText(1, "a{b"));
    QVERIFY(!link->sendEcho("x}{Reboot"));
    // Control characters would reach the processor and the displays behind it as they are.
    QVERIFY(!link->setLcdText(1, "\x1b[2J"));
    // The explicit length keeps the NUL inside the string; without it the conversion would stop
    // there and test a plain "a".
    QVERIFY(!link->setLcdText(2, QString::fromLatin1("a\0b", 3)));
    QVERIFY(!link->sendEcho("Save\x1bScreen"));
    QVERIFY(!link->setCustomEdidName(0, QString::fromLatin1("Wide\0", 5)));
    QVERIFY(!link->reNameScreenGroup(0, "Wall\x1b"));
    QVERIFY(!link->reNameScene(0, QString::fromLatin1("Scene\0", 6)));
    // One check covers all the calls above: not one of them may have reached the processor.
    QCOMPARE(ModelFixture::commands(*m_fake), QStringList());
    // From here on the processor refuses whatever it is sent. The values below differ from the
    // cached ones, since an unchanged value would be skipped and reported as success.
    m_fake->setDefaultHandler([](const FakeRequest &r) { return FakeResponse::send(FakeProcessor::echo(r.line, 0)); });
    QVERIFY(!link->setFanSpeed(NET_SDK::FAN_LOW));
    // The cache must keep the last value that the processor accepted.
    QCOMPARE(link->fanSpeed(), 2);
    QVERIFY(!link->setBrightness(0, 10));
    QCOMPARE(link->brightness(0), 50);
    QByteArray edid("old");
    QVERIFY(!link->getOutputEdid(0, edid));
    QVERIFY(log.contains(QString::fromUtf8("获取分辨率数据失败！")));
}

QTEST_MAIN(tst_ProcLinkDeviceSettings)
#include "tst_ProcLinkDeviceSettings.moc"
