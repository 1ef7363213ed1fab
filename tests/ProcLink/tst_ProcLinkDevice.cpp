/*
 * Runs the link's device-level calls against a fake processor on a local TCP connection and checks
 * both the bytes sent and the values returned. Each test row starts with a new FakeProcessor,
 * while the link object is shared and keeps its cached properties until it is closed. Tests shape
 * an answer through setDevProp(), setNetprop() or setRtc(), or replace it with a handler; a
 * handler that echoes the line with 0 stands for a refusal. Such answers must be in place before
 * the link call that asks for them.
 */
#include "LinkFixture.h"

using namespace LinkFixture;

// Device properties, network settings, clock and the maintenance commands.
class tst_ProcLinkDevice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void devInfoFields_data();
    void devInfoFields();
    void devInfoCached();
    void devInfoForcedFailure();
    void devInfoWithoutDevProp();
    void devInfoBadTypes_data();
    void devInfoBadTypes();
    void netCfgQuery();
    void netCfgNullPointer();
    void netCfgWithoutNetprop();
    void setNetCfg();
    void setNetCfgRefused();
    void setNetCfgInvalid_data();
    void setNetCfgInvalid();
    void devTime_data();
    void devTime();
    void devTimeFailure();
    void maintenance_data();
    void maintenance();

private:
    void setDevPropReply(const QJsonObject &devProp);
    std::unique_ptr<FakeProcessor> m_fake;
};

// Short timings keep the failure tests quick. They belong to the shared link, so setting them once
// is enough.
void tst_ProcLinkDevice::initTestCase()
{
    link()->setTimings(fastTimings());
}

void tst_ProcLinkDevice::init()
{
    m_fake = std::make_unique<FakeProcessor>();
    QVERIFY(m_fake->listen());
    QVERIFY(link()->connectTcpServer(m_fake->host(), m_fake->port()));
    // The client side can be connected before the server has accepted the socket; waiting here
    // keeps later calls from racing with that.
    QTRY_COMPARE(m_fake->connectionCount(), 1);
}

// Closing also clears the cached device properties, so no test inherits them. The events are
// processed while the fake still exists, letting its side see the disconnect before it is
// destroyed.
void tst_ProcLinkDevice::cleanup()
{
    link()->closeConnection();
    QCoreApplication::processEvents();
    m_fake.reset();
}

// Each row changes at most one property of the default set and names the one field to look at, so
// a failure points at a single conversion.
void tst_ProcLinkDevice::devInfoFields_data()
{
    QTest::addColumn<QJsonObject>("prop");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("expected");

    const QJsonObject base = FakeProcessor::defaultDevProp();
    // The lambdas capture the base by value and change a copy, so rows do not affect one another.
    // insert() overwrites an existing key or adds a new one.
    auto with = [base](const char *key, const QJsonValue &v) {
        QJsonObject o = base;
        o.insert(QLatin1String(key), v);
        return o;
    };
    auto without = [base](const char *key) {
        QJsonObject o = base;
        o.remove(QLatin1String(key));
        return o;
    };
    // Types 48 and 49 both stand for 12 inputs and 12 outputs, on 3 cards each way at 4 ports a
    // card. The odd type uses the enumerator of 49 & ~1 = 48, yet the type field itself must stay
    // 49.
    QTest::newRow("type-48-inputs") << with("Type", 48) << "inputCount" << QVariant(12);
    QTest::newRow("type-49-inputs") << with("Type", 49) << "inputCount" << QVariant(12);
    QTest::newRow("type-49-input-cards") << with("Type", 49) << "inputCardCount" << QVariant(3);
    QTest::newRow("type-49-outputs") << with("Type", 49) << "outputCount" << QVariant(12);
    QTest::newRow("type-49-output-cards") << with("Type", 49) << "outputCardCount" << QVariant(3);
    QTest::newRow("type-49-kept") << with("Type", 49) << "type" << QVariant(49);
    QTest::newRow("type-96") << with("Type", 96) << "outputCardCount" << QVariant(20);
    QTest::newRow("type-16") << with("Type", 16) << "inputCount" << QVariant(4);
    // A type that yields no port counts leaves them at 0; the read as a whole still succeeds.
    QTest::newRow("type-112-no-enum") << with("Type", 112) << "inputCount" << QVariant(0);
    QTest::newRow("type-0-single-number") << with("Type", 0) << "outputCount" << QVariant(0);
    QTest::newRow("type-1-A0") << with("Type", 1) << "inputCount" << QVariant(0);
    QTest::newRow("type-255") << with("Type", 255) << "inputCount" << QVariant(0);
    // A missing Type keeps the default 48, but the counts stay 0: they are derived only from a
    // type that was really sent.
    QTest::newRow("type-missing-default") << without("Type") << "type" << QVariant(48);
    QTest::newRow("type-missing-no-counts") << without("Type") << "inputCount" << QVariant(0);
    QTest::newRow("mode") << with("Mode", 1) << "mode" << QVariant(1);
    // Inside a DevProp object, a missing Mode, FanRpm or Baudrate reads as 0 and not as the
    // struct's default of 2, 2 or 115200. Compare devInfoWithoutDevProp(), where the whole object
    // is missing and the defaults remain.
    QTest::newRow("mode-missing-0") << without("Mode") << "mode" << QVariant(0);
    QTest::newRow("fan-missing-0") << without("FanRpm") << "fanRpm" << QVariant(0);
    QTest::newRow("baud-missing-0") << without("Baudrate") << "baudrate" << QVariant(0);
    QTest::newRow("join") << with("Join", 1) << "join" << QVariant(true);
    QTest::newRow("join-missing") << base << "join" << QVariant(false);
    QTest::newRow("m-missing") << base << "m" << QVariant(1);
    QTest::newRow("n") << with("N", 3) << "n" << QVariant(3);
    QTest::newRow("standby") << with("Standby", 1) << "standby" << QVariant(1);
    // Only trailing blanks go; the leading ones place the text on the display and, like the double
    // blank inside, must survive.
    QTest::newRow("lcd-trailing-blanks") << with("LcdLine1Disp", "  Hall  A   ") << "lcdLine1Disp"
                                         << QVariant(QStringLiteral("  Hall  A"));
    QTest::newRow("lcd2-chinese") << with("LcdLine2Disp", QString::fromUtf8("大厅 ")) << "lcdLine2Disp"
                                  << QVariant(QString::fromUtf8("大厅"));
    QTest::newRow("edid-name") << with("EdidDef1Name", "Mine") << "edidDef1Name" << QVariant(QStringLiteral("Mine"));
    // A name that was sent but is blank or empty gets a numbered fallback, while a name that was
    // not sent stays empty.
    QTest::newRow("edid-blank") << with("EdidDef2Name", "   ") << "edidDef2Name"
                                << QVariant(QString::fromUtf8("自定义2"));
    QTest::newRow("edid-empty") << with("EdidDef1Name", "") << "edidDef1Name"
                                << QVariant(QString::fromUtf8("自定义1"));
    QTest::newRow("edid-missing") << base << "edidDef2Name" << QVariant(QString());
    QTest::newRow("name") << base << "name" << QVariant(QStringLiteral("Fake"));
    QTest::newRow("serial") << base << "serial" << QVariant(QStringLiteral("SN0001"));
}

// Translates the field name of a row into the member, so that one table can check different types.
// A field used in a new row needs a line here too, otherwise the result is an invalid QVariant.
static QVariant devField(const NET_SDK::DEV_INFO &d, const QString &field)
{
    if (field == QLatin1String("inputCount")) return d.inputCount;
    if (field == QLatin1String("inputCardCount")) return d.inputCardCount;
    if (field == QLatin1String("outputCount")) return d.outputCount;
    if (field == QLatin1String("outputCardCount")) return d.outputCardCount;
    if (field == QLatin1String("type")) return d.type;
    if (field == QLatin1String("mode")) return d.mode;
    if (field == QLatin1String("fanRpm")) return d.fanRpm;
    if (field == QLatin1String("baudrate")) return d.baudrate;
    if (field == QLatin1String("join")) return d.join;
    if (field == QLatin1String("m")) return d.m;
    if (field == QLatin1String("n")) return d.n;
    if (field == QLatin1String("standby")) return d.standby;
    if (field == QLatin1String("lcdLine1Disp")) return d.lcdLine1Disp;
    if (field == QLatin1String("lcdLine2Disp")) return d.lcdLine2Disp;
    if (field == QLatin1String("edidDef1Name")) return d.edidDef1Name;
    if (field == QLatin1String("edidDef2Name")) return d.edidDef2Name;
    if (field == QLatin1String("name")) return d.name;
    if (field == QLatin1String("serial")) return d.serial;
    return QVariant();
}

void tst_ProcLinkDevice::devInfoFields()
{
    QFETCH(QJsonObject, prop);
    QFETCH(QString, field);
    QFETCH(QVariant, expected);
    m_fake->setDevProp(prop);
    // The read is forced so that the answer comes from the properties just set and not from the
    // cache.
    NET_SDK::PDEV_INFO info = link()->getDevInfo(true);
    QVERIFY(info);
    QCOMPARE(devField(*info, field), expected);
}

// Counts the queries that reach the processor: two unforced reads cost one, a forced read always
// costs another.
void tst_ProcLinkDevice::devInfoCached()
{
    QVERIFY(link()->getDevInfo(false));
    QVERIFY(link()->getDevInfo(false));
    QCOMPARE(m_fake->count("Qdevprop"), 1);
    QVERIFY(link()->getDevInfo(true));
    QCOMPARE(m_fake->count("Qdevprop"), 2);
    // Closing forgets the properties: the next read asks again.
    link()->closeConnection();
    // The same fake is reused, so its count goes on from 2 and the read after reconnecting makes
    // it 3.
    QVERIFY(link()->connectTcpServer(m_fake->host(), m_fake->port()));
    QVERIFY(link()->getDevInfo(false));
    QCOMPARE(m_fake->count("Qdevprop"), 3);
}

void tst_ProcLinkDevice::devInfoForcedFailure()
{
    QJsonObject prop = FakeProcessor::defaultDevProp();
    // Mode 1 makes isMatrix() true, which differs from the default mode 2; only so can the later
    // check tell a reset from values left over.
    prop.insert(QStringLiteral("Mode"), 1);
    m_fake->setDevProp(prop);
    QVERIFY(link()->getDevInfo(true));
    QVERIFY(link()->isMatrix());
    m_fake->setHandler("Qdevprop", [](const FakeRequest &r) {
        return FakeResponse::send(FakeProcessor::echo(r.line, 0));
    });
    QVERIFY(!link()->getDevInfo(true));
    QVERIFY(!link()->isMatrix()); // reset to the defaults: mode 2
    // Not loaded: the next unforced read asks again.
    m_fake->removeHandler("Qdevprop");
    QVERIFY(link()->getDevInfo(false));
    // One successful read, one refused and one repeated. The third proves that the failed read did
    // not leave the cache marked as loaded.
    QCOMPARE(m_fake->count("Qdevprop"), 3);
}

// An answer with success but no DevProp is accepted: the defaults stand, mode 2 included, and they
// count as loaded, so the unforced read sends nothing more.
void tst_ProcLinkDevice::devInfoWithoutDevProp()
{
    m_fake->setHandler("Qdevprop", [](const FakeRequest &r) { return FakeResponse::send(FakeProcessor::echo(r.line)); });
    NET_SDK::PDEV_INFO info = link()->getDevInfo(true);
    QVERIFY(info);
    QCOMPARE(info->mode, 2);
    QCOMPARE(info->type, 48);
    QCOMPARE(info->inputCount, 0);
    QVERIFY(link()->getDevInfo(false));
    QCOMPARE(m_fake->count("Qdevprop"), 1);
}

// The answers are valid JSON that reports success, but carry values of the wrong type: text for a
// number, a number for the object, a number and an array for texts.
void tst_ProcLinkDevice::devInfoBadTypes_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("type-text") << QByteArray("{\"success\":1,\"DevProp\":{\"Type\":\"x\",\"Name\":\"n\"}}\r\n");
    QTest::newRow("devprop-not-object") << QByteArray("{\"success\":1,\"DevProp\":5}\r\n");
    QTest::newRow("name-number") << QByteArray("{\"success\":1,\"DevProp\":{\"Name\":7,\"LcdLine1Disp\":[1]}}\r\n");
}

void tst_ProcLinkDevice::devInfoBadTypes()
{
    QFETCH(QByteArray, line);
    m_fake->setHandler("Qdevprop", [line](const FakeRequest &) { return FakeResponse::send(line); });
    NET_SDK::PDEV_INFO info = link()->getDevInfo(true);
    QVERIFY(info);
    QCOMPARE(info->inputCount, 0);
    // Only the first row sends a usable name; in the others the wrong type must leave it empty.
    QVERIFY(info->name.isEmpty() || info->name == QLatin1String("n"));
}

void tst_ProcLinkDevice::netCfgQuery()
{
    QJsonObject np = FakeProcessor::defaultNetprop();
    np.insert(QStringLiteral("port"), 5123);
    np.remove(QStringLiteral("gateway"));
    m_fake->setNetprop(np);
    NET_SDK::NET_CFG cfg;
    // The old value shows that a key missing from the answer clears the field instead of leaving
    // what the caller had there.
    cfg.gateway = QStringLiteral("old");
    QVERIFY(link()->getNetCfg(&cfg));
    QCOMPARE(cfg.ip, QStringLiteral("127.0.0.1"));
    QCOMPARE(cfg.mac, QStringLiteral("00:1A:2B:3C:4D:5E"));
    QCOMPARE(cfg.submask, QStringLiteral("255.0.0.0"));
    QCOMPARE(cfg.gateway, QString());
    QCOMPARE(cfg.port, 5123);
    QCOMPARE(m_fake->commands(), QList<QByteArray>{"{Qnet}"});
}

void tst_ProcLinkDevice::netCfgNullPointer()
{
    QVERIFY(!link()->getNetCfg(nullptr));
    // A command sent by mistake would need a moment to arrive. Without the wait, the count could
    // be 0 merely because it was read too early.
    QTest::qWait(20);
    QCOMPARE(m_fake->count("Qnet"), 0);
}

// Success without a Netprop object is a failure here, unlike a missing DevProp: network settings
// have no defaults worth reporting.
void tst_ProcLinkDevice::netCfgWithoutNetprop()
{
    m_fake->setHandler("Qnet", [](const FakeRequest &r) { return FakeResponse::send(FakeProcessor::echo(r.line)); });
    NET_SDK::NET_CFG cfg;
    QVERIFY(!link()->getNetCfg(&cfg));
}

// The parameters go out in the order address, MAC, mask, gateway, port. A MAC written with dashes
// is accepted and sent as written.
void tst_ProcLinkDevice::setNetCfg()
{
    NET_SDK::NET_CFG cfg;
    cfg.ip = QStringLiteral("192.168.1.20");
    cfg.mac = QStringLiteral("00-1A-2B-3C-4D-5E");
    cfg.submask = QStringLiteral("255.255.255.0");
    cfg.gateway = QStringLiteral("192.168.1.1");
    cfg.port = 5001;
    QVERIFY(link()->setNetCfg(cfg));
    QCOMPARE(m_fake->commands(),
             QList<QByteArray>{"{Setnet:192.168.1.20,00-1A-2B-3C-4D-5E,255.255.255.0,192.168.1.1,5001}"});
}

void tst_ProcLinkDevice::setNetCfgRefused()
{
    m_fake->setHandler("Setnet", [](const FakeRequest &r) { return FakeResponse::send(FakeProcessor::echo(r.line, 0)); });
    NET_SDK::NET_CFG cfg;
    cfg.ip = QStringLiteral("10.0.0.2");
    cfg.mac = QStringLiteral("00:1A:2B:3C:4D:5E");
    cfg.submask = QStringLiteral("255.0.0.0");
    cfg.gateway = QStringLiteral("10.0.0.1");
    QVERIFY(!link()->setNetCfg(cfg));
    // A refusal is final: the command went out once and was not repeated.
    QCOMPARE(m_fake->count("Setnet"), 1);
}

// Each row spoils one of the five settings and keeps the other four valid, so that no second error
// can hide a missing check.
void tst_ProcLinkDevice::setNetCfgInvalid_data()
{
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("mac");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("gateway");
    QTest::addColumn<int>("port");
    const QString ip("10.0.0.2"), mac("00:1A:2B:3C:4D:5E"), mask("255.0.0.0"), gw("10.0.0.1");
    QTest::newRow("ip-256") << "10.0.0.256" << mac << mask << gw << 5000;
    QTest::newRow("ip-comma") << "10.0.0.2,1" << mac << mask << gw << 5000;
    // A line break, comma or brace would change the framing or the number of parameters, since the
    // settings are joined with commas into one command line.
    QTest::newRow("ip-crlf") << "10.0.0.2\r\n" << mac << mask << gw << 5000;
    QTest::newRow("mask-brace") << ip << mac << "255.0.0.0}" << gw << 5000;
    QTest::newRow("gateway-empty") << ip << mac << mask << "" << 5000;
    QTest::newRow("mac-five-pairs") << ip << "00:1A:2B:3C:4D" << mask << gw << 5000;
    QTest::newRow("mac-comma-separators") << ip << "00,1A,2B,3C,4D,5E" << mask << gw << 5000;
    QTest::newRow("mac-not-hex") << ip << "00:1A:2B:3C:4D:ZZ" << mask << gw << 5000;
    // A regular expression that ends in `$` also matches before a final line feed, so the check
    // must cover the whole text.
    QTest::newRow("mac-trailing-lf") << ip << "00:1A:2B:3C:4D:5E\n" << mask << gw << 5000;
    // 0 and 65536 lie just outside the valid port range of 1 to 65535.
    QTest::newRow("port-0") << ip << mac << mask << gw << 0;
    QTest::newRow("port-65536") << ip << mac << mask << gw << 65536;
}

void tst_ProcLinkDevice::setNetCfgInvalid()
{
    QFETCH(QString, ip);
    QFETCH(QString, mac);
    QFETCH(QString, mask);
    QFETCH(QString, gateway);
    QFETCH(int, port);
    NET_SDK::NET_CFG cfg;
    cfg.ip = ip;
    cfg.mac = mac;
    cfg.submask = mask;
    cfg.gateway = gateway;
    cfg.port = port;
    // Starts capturing before the call, as the warning is written while the settings are being
    // refused.
    LogCapture log;
    QVERIFY(!link()->setNetCfg(cfg));
    QVERIFY(log.contains(QStringLiteral("network settings refused"), QtWarningMsg));
    // The broadcast variant applies the same checks and must refuse the same values.
    QVERIFY(!link()->setNetCfgBroadcast(cfg));
    // Gives a stray command time to arrive before the list is expected to be empty.
    QTest::qWait(20);
    QCOMPARE(m_fake->commands(), QList<QByteArray>{});
}

// Dates arrive as year/month/day. A plain `yy` parse in QDate would put 26 into 1926, so the
// century has to be supplied.
void tst_ProcLinkDevice::devTime_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QDate>("expected");
    // The clock's two-digit year is of this century.
    QTest::newRow("2026") << "26/12/21" << QDate(2026, 12, 21);
    QTest::newRow("2024") << "24/05/17" << QDate(2024, 5, 17);
    // 2000 is a leap year, being divisible by 400, so the century must be right before the day is
    // judged. 2023 is not, which makes 23/02/29 invalid below.
    QTest::newRow("2000, leap day") << "00/02/29" << QDate(2000, 2, 29);
    QTest::newRow("2099") << "99/12/31" << QDate(2099, 12, 31);
    QTest::newRow("no such day") << "23/02/29" << QDate();
    QTest::newRow("no such month") << "24/13/01" << QDate();
    QTest::newRow("four-digit year") << "2024/05/17" << QDate();
    QTest::newRow("empty") << "" << QDate();
}

void tst_ProcLinkDevice::devTime()
{
    QFETCH(QString, date);
    QFETCH(QDate, expected);
    m_fake->setRtc(date, QStringLiteral("10:20:30"));
    const auto t = link()->getDevTime();
    QCOMPARE(t.first, expected);
    QCOMPARE(t.first.isValid(), expected.isValid());
    // Date and time are read separately: the time must come through even in the rows whose date is
    // invalid.
    QCOMPARE(t.second, QTime(10, 20, 30));
}

// First the processor reports success but sends no clock values, then it refuses. The caller sees
// an invalid date both times and no error beyond that.
void tst_ProcLinkDevice::devTimeFailure()
{
    m_fake->setHandler("Qtime", [](const FakeRequest &r) { return FakeResponse::send(FakeProcessor::echo(r.line)); });
    auto t = link()->getDevTime();
    QVERIFY(!t.first.isValid());
    QVERIFY(!t.second.isValid());
    m_fake->setHandler("Qtime", [](const FakeRequest &r) { return FakeResponse::send(FakeProcessor::echo(r.line, 0)); });
    t = link()->getDevTime();
    QVERIFY(!t.first.isValid());
}

// The two flag commands carry 1 or 0, while reboot and factory have no parameter and hence no
// colon.
void tst_ProcLinkDevice::maintenance_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("command");
    QTest::newRow("subscribe-on") << "report1" << QByteArray("{Subscribe:1}");
    QTest::newRow("subscribe-off") << "report0" << QByteArray("{Subscribe:0}");
    QTest::newRow("recover-on") << "recover1" << QByteArray("{Recover:1}");
    QTest::newRow("recover-off") << "recover0" << QByteArray("{Recover:0}");
    QTest::newRow("reboot") << "reboot" << QByteArray("{Reboot}");
    QTest::newRow("factory") << "factory" << QByteArray("{Factory}");
}

void tst_ProcLinkDevice::maintenance()
{
    QFETCH(QString, operation);
    QFETCH(QByteArray, command);
    // Wrapped in a lambda because the same operation runs twice, once accepted and once refused. A
    // name that matches no line falls through to restoreFactory().
    auto run = [&operation] {
        ProcLinkManage *l = link();
        if (operation == QLatin1String("report1")) return l->setReportFlag(true);
        if (operation == QLatin1String("report0")) return l->setReportFlag(false);
        if (operation == QLatin1String("recover1")) return l->setRecoverFlag(true);
        if (operation == QLatin1String("recover0")) return l->setRecoverFlag(false);
        if (operation == QLatin1String("reboot")) return l->reboot();
        return l->restoreFactory();
    };
    QVERIFY(run());
    // Compares the raw bytes, so this also pins the CR LF that ends a command; commands() returns
    // the lines without it.
    QCOMPARE(m_fake->receivedBytes(), command + "\r\n");
    // A refusal is the operation's failure.
    m_fake->setDefaultHandler([](const FakeRequest &r) { return FakeResponse::send(FakeProcessor::echo(r.line, 0)); });
    QVERIFY(!run());
}

QTEST_MAIN(tst_ProcLinkDevice)
#include "tst_ProcLinkDevice.moc"
