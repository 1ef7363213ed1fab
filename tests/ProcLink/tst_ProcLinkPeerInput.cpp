// Crafted input from the processor, fed through the link's own receive path (the receive
// handler outside a request, the request's scan inside one): numbers at the ends of int and
// announced lengths past the bytes must leave the cache as it was, with a log line.

#include "ModelFixture.h"

#include <QElapsedTimer>
#include <QSignalSpy>

#include <climits>

using namespace ModelFixture;

namespace {

const QString kIntMin = QString::number(INT_MIN);
const QString kIntMax = QString::number(INT_MAX);

// Every probe of the cached model.
QString everything(int mode)
{
    return probes("windows 0 ; windows 1 ; scenes ; group 0 ; group 1 ; osd 0 ; osd 1 ; input 0 ; input 8 ; "
                  "output 4 ; current ; dev"
                  + QString(mode == 1 ? " ; matrix" : ""));
}

// A report line as the processor sends it: an echo of a command text, or a JSON line as given.
QByteArray reportLine(const QString &report)
{
    if (report.startsWith(QLatin1String("{\"")))
        return report.toUtf8() + "\r\n";
    return FakeProcessor::echo(report.toUtf8());
}

} // namespace

class tst_ProcLinkPeerInput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void reportsOutOfRange_data();
    void reportsOutOfRange();
    void reportsAtTheLimitsStillApply_data();
    void reportsAtTheLimitsStillApply();
    void queryRepliesOutOfRange_data();
    void queryRepliesOutOfRange();
    void announcedLengthsOutOfRange_data();
    void announcedLengthsOutOfRange();
    void longRequestKeepsLinesAndOrder();
    void windowReportsLayerOnTop_data();
    void windowReportsLayerOnTop();
    void trickleHoldsNoLongerThanTheWait_data();
    void trickleHoldsNoLongerThanTheWait();

private:
    void load(int mode);
    void deliver(const QByteArray &bytes, bool inside);
    std::unique_ptr<FakeProcessor> m_fake;
    std::unique_ptr<FakeChassis> m_chassis;
};

void tst_ProcLinkPeerInput::initTestCase()
{
    LinkFixture::link()->setTimings(LinkFixture::fastTimings());
}

void tst_ProcLinkPeerInput::cleanup()
{
    LinkFixture::link()->closeConnection();
    m_chassis.reset();
    m_fake.reset();
}

void tst_ProcLinkPeerInput::load(int mode)
{
    m_chassis.reset();
    m_fake.reset(new FakeProcessor);
    QVERIFY(m_fake->listen());
    m_chassis.reset(new FakeChassis(m_fake.get()));
    fillStandard(*m_chassis, mode);
    ProcLinkManage *link = LinkFixture::link();
    QVERIFY(link->connectTcpServer(m_fake->host(), m_fake->port()));
    QVERIFY(link->getDevInfo(true));
    QVERIFY(link->getInitData());
    m_fake->clearReceived();
}

// Bytes from the processor: in front of the reply of a request, or on their own to the receive handler.
void tst_ProcLinkPeerInput::deliver(const QByteArray &bytes, bool inside)
{
    if (!inside) {
        m_fake->push(bytes);
        return;
    }
    m_fake->script("Qtime", {FakeResponse::send(bytes + FakeProcessor::echo("{Qtime}"))});
    bool ok = false;
    LinkFixture::send("{Qtime}\r\n", &ok);
    QVERIFY(ok);
}

void tst_ProcLinkPeerInput::reportsOutOfRange_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("inside"); // during a request, or to the receive handler
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("log");

    struct Row {
        const char *name;
        int mode;
        QString report;
        const char *log;
    };
    const QString caption = QStringLiteral("Sans,30,1,10,20,300,40,1,1,0,0,5,255,0,0,0,0,255,600,80,");
    const QList<Row> rows = {
        // The caption length is added to the position of its comma.
        {"Otextpara length INT_MAX", 2, "{Otextpara:2147483647,abc}", "caption length does not match"},
        {"Otextpara length near INT_MAX", 2, "{Otextpara:2147483645,Hi," + caption + "1,0}", "caption length does not match"},
        {"Otextpara length INT_MIN", 2, "{Otextpara:" + kIntMin + ",Hi," + caption + "1,0}", "caption length does not match"},
        {"Otextpara group INT_MIN", 2, "{Otextpara:2,Hi," + caption + kIntMin + ",0}", "parameter out of range"},
        // Wire indexes are 1-based: the - 1 must not wrap.
        {"Pplaypara scene INT_MIN", 2, "{Pplaypara:1,10,1," + kIntMin + "}", "parameter out of range"},
        {"Pplaypara group INT_MIN", 2, "{Pplaypara:" + kIntMin + ",10,1}", "parameter out of range"},
        {"V output INT_MIN", 1, "{V:3," + kIntMin + "}", "parameter out of range"},
        {"V input INT_MIN", 1, "{V:" + kIntMin + ",1}", "parameter out of range"},
        {"V all to input INT_MIN", 1, "{V:" + kIntMin + ",A}", "parameter out of range"},
        {"Wxsrc input INT_MIN", 2, "{Wxsrc:1," + kIntMin + ",1}", "parameter out of range"},
        {"Wxsrc clip INT_MIN", 2, "{Wxsrc:1,1," + kIntMin + "}", "parameter out of range"},
        {"Wopen group INT_MAX", 2, "{Wopen:" + kIntMax + ",1,1,1,0,0,0,10,10}", "parameter out of range"},
        {"Wopen source INT_MIN", 2, "{Wopen:1,1,1," + kIntMin + ",0,0,0,10,10}", "parameter out of range"},
        {"Wopen id INT_MIN", 2, "{Wopen:1,1," + kIntMin + ",1,0,0,0,10,10}", "parameter out of range"},
        {"Wmove id INT_MIN", 2, "{Wmove:1," + kIntMin + ",1,2,3,4}", "parameter out of range"},
        {"Psave scene INT_MIN", 2, "{Psave:1," + kIntMin + ",Name}", "parameter out of range"},
        {"Ssave scene INT_MIN", 1, "{Ssave:" + kIntMin + "}", "parameter out of range"},
        {"Pload scene INT_MIN", 2, "{Pload:" + kIntMin + "}", "parameter out of range"},
        {"Pdelete scene INT_MIN", 2, "{Pdelete:" + kIntMin + "}", "parameter out of range"},
        {"Pdelete group INT_MIN", 2, "{Pdelete:" + kIntMin + ",0}", "parameter out of range"},
        {"Rename item INT_MIN", 2, "{Rename:3," + kIntMin + ",X}", "parameter out of range"},
        {"Pplayback group INT_MIN", 2, "{Pplayback:" + kIntMin + ",1}", "parameter out of range"},
        {"Sx group INT_MIN", 2, "{Sx:" + kIntMin + "}", "parameter out of range"},
        {"Wclear group INT_MIN", 2, "{Wclear:" + kIntMin + "}", "parameter out of range"},
        {"Oimgflag group INT_MIN", 2, "{Oimgflag:" + kIntMin + ",1,0}", "parameter out of range"},
        {"Otextshow group INT_MIN", 2, "{Otextshow:" + kIntMin + ",1}", "parameter out of range"},
        {"Ivcut port INT_MIN", 2, "{Ivcut:" + kIntMin + ",1,0}", "parameter out of range"},
        {"Ivcut clip INT_MIN", 2, "{Ivcut:1," + kIntMin + ",0}", "parameter out of range"},
        {"Sbright group INT_MIN", 2, "{Sbright:" + kIntMin + ",10}", "parameter out of range"},
        {"Screat group INT_MIN", 2, "{Screat:" + kIntMin + ",0}", "parameter out of range"},
        {"number past 64 bits", 2, "{Sx:99999999999999999999}", "parameter is not a number"},
        {"Splayback scene INT_MIN", 2, "{\"Splayback\":{\"Index\":-2147483648}}", "report ignored: Splayback"},
        {"Splayback group INT_MIN", 2, "{\"Splayback\":{\"Sid\":-2147483648,\"Index\":1}}", "report ignored: Splayback"},
        {"card event slot INT_MIN", 2,
         "{\"CardChanged\":{\"Incards\":[{\"Index\":-2147483648,\"Type\":1,\"Signal\":[1]}]}}", "card event ignored"},
        {"card event slot 1e300", 2, "{\"CardChanged\":{\"Incards\":[{\"Index\":1e300,\"Type\":1,\"Signal\":[1]}]}}",
         "card event ignored"},
    };
    for (const Row &row : rows) {
        for (const bool inside : {false, true}) {
            QTest::addRow("%s, %s", row.name, inside ? "inside a request" : "outside a request")
                << row.mode << inside << row.report << QString::fromLatin1(row.log);
        }
    }
}

void tst_ProcLinkPeerInput::reportsOutOfRange()
{
    QFETCH(int, mode);
    QFETCH(bool, inside);
    QFETCH(QString, report);
    QFETCH(QString, log);

    load(mode);
    const QString before = everything(mode);
    SignalLog signalLog;
    LogCapture capture;
    // A marker behind the line hands it on in both paths, also when it is no echo.
    deliver(reportLine(report) + FakeProcessor::marker(), inside);
    QTRY_VERIFY2_WITH_TIMEOUT(capture.contains(log), qPrintable(capture.all()), 2000);
    QTest::qWait(report.contains("CardChanged") ? 150 : 20); // nothing comes later either
    QCOMPARE(everything(mode), before);
    QCOMPARE(signalLog.log(), QStringList());
    QVERIFY(LinkFixture::link()->m_bConnected);
}

// The checked reading keeps the largest and smallest values a report may really carry.
void tst_ProcLinkPeerInput::reportsAtTheLimitsStillApply_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("probe");
    QTest::addColumn<QString>("expected");

    QTest::newRow("Wmove to the ends of int") << "{Wmove:1,5," + kIntMin + "," + kIntMax + ",3,4}" << "windows 0"
                                              << "0/0/0/-1/0,0,960,540/000 1/1/4/-1/" + kIntMin + "," + kIntMax
                                                     + ",3,4/000";
    QTest::newRow("Wxsrc without input and clip") << "{Wxsrc:5,0,0}" << "windows 0"
                                                  << "0/0/0/-1/0,0,960,540/000 1/1/-1/-1/0,0,960,540/000";
    QTest::newRow("Sbright 255") << "{Sbright:1,255}" << "group 0" << "0|Wall 1|b50|p0|i-1|c60|l1|k0";
    QTest::newRow("Pplaypara largest index") << "{Pplaypara:1,10,65535}" << "group 0"
                                             << "0|Wall 1|b50|p0|i-1|c10|l65534|k0";
}

void tst_ProcLinkPeerInput::reportsAtTheLimitsStillApply()
{
    QFETCH(QString, report);
    QFETCH(QString, probe);
    QFETCH(QString, expected);

    load(2);
    m_fake->push(reportLine(report));
    QTRY_COMPARE_WITH_TIMEOUT(ModelFixture::probe(probe), expected, 2000);
}

// Members of query replies at the ends of int: the queries still succeed, the indexes read
// as "none" (-1), and nothing derived from them wraps or loops without end.
void tst_ProcLinkPeerInput::queryRepliesOutOfRange_data()
{
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("probe");
    QTest::addColumn<QString>("expected");

    const QByteArray min = QByteArray::number(INT_MIN);
    const QByteArray max = QByteArray::number(INT_MAX);
    QTest::newRow("Qwnd") << QByteArray("Qwnd")
                          << "{\"Windows\":[{\"Wid\":" + min + ",\"Sid\":" + max + ",\"Zindex\":" + min
                                 + ",\"xSrc\":" + min + ",\"CropIndex\":" + min + ",\"X\":1,\"Y\":2,\"W\":3,\"H\":4}]}"
                          << "windows -1" << "999/-1/-1/-1/1,2,3,4/000"; // no id: read as 0
    // Rows and columns past any wall read as the default 3; the size is summed without wrapping.
    QTest::newRow("Qrect") << QByteArray("Qrect")
                           << "{\"ScreenInfo\":{\"Index\":1,\"Row\":" + max + ",\"Col\":" + max
                                  + ",\"Hspacing\":" + max + ",\"Type\":" + min
                                  + ",\"ScenePollingPara\":{\"Index\":" + min + "}}}"
                           << "size 0" << "2147483647x3240";
    QTest::newRow("Qrect cells") << QByteArray("Qrect")
                                 << "{\"ScreenInfo\":{\"Index\":" + min + "}}\r\n{\"RectPara\":[{\"Sid\":" + min
                                        + ",\"Index\":1,\"Outch\":" + min + ",\"X\":" + max + ",\"W\":" + max + "}]}"
                                 << "size -1" << "2147483647x3240";
    QTest::newRow("Qpreset") << QByteArray("Qpreset")
                             << "{\"Presets\":[{\"Index\":" + min + ",\"Sid\":" + min + ",\"SpollingMark\":" + min
                                    + ",\"Name\":\"X\"}]}"
                             << "scenes" << "-1/-1/X";
    QTest::newRow("Qinprop") << QByteArray("Qinprop")
                             << "{\"Incards\":[{\"Index\":" + min + ",\"Type\":1},{\"Index\":1,\"Type\":1,"
                                    "\"CropInfo\":[{\"Index\":" + min + ",\"Para\":[1,2,3,4]}]}]}"
                             << "input 0" << "0||t1|g-1|-1:1,2,3,4";
}

void tst_ProcLinkPeerInput::queryRepliesOutOfRange()
{
    QFETCH(QByteArray, word);
    QFETCH(QByteArray, data);
    QFETCH(QString, probe);
    QFETCH(QString, expected);

    load(2);
    m_fake->script(word, {FakeResponse::send(data + "\r\n" + FakeProcessor::echo("{" + word + "}"))});
    ProcLinkManage *link = LinkFixture::link();
    if (word == "Qwnd")
        link->getWindowInfoListAll(true);
    else if (word == "Qrect")
        link->getScreenGroupInfoList(true);
    else if (word == "Qpreset")
        link->getSceneInfoListAll(true);
    else
        link->getInputCardPortList(true);
    QCOMPARE(m_fake->count(word), 1);
    if (probe.startsWith(QLatin1String("size"))) {
        QElapsedTimer clock;
        clock.start();
        const QSize size = link->getScreenSize(probe.mid(5).toInt());
        QVERIFY2(clock.elapsed() < 1000, "the screen size loops over the rows and columns a reply gave");
        QCOMPARE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()), expected);
        return;
    }
    QCOMPARE(ModelFixture::probe(probe), expected);
}

// Byte counts announced by a line: huge, negative, fractional or far past a double's int range.
void tst_ProcLinkPeerInput::announcedLengthsOutOfRange_data()
{
    QTest::addColumn<bool>("inside");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("log");

    const QList<QPair<const char *, QByteArray>> values = {
        {"1e300", "1e300"}, {"-1e300", "-1e300"}, {"2^63", "9223372036854775808"}, {"fraction", "2.5"},
        {"negative", "-1"}, {"text", "\"12x\""}};
    for (const auto &value : values) {
        QTest::addRow("filelen %s, inside a request", value.first)
            << true << "{\"success\":1,\"message\":\"\",\"filelen\":" + value.second + "}\r\n"
            << "reply announces";
        QTest::addRow("size %s, inside a request", value.first)
            << true << "{\"success\":1,\"type\":2,\"size\":" + value.second + "}\r\n" << "external-control data announces";
        QTest::addRow("size %s, outside a request", value.first)
            << false << "{\"success\":1,\"type\":2,\"size\":" + value.second + "}\r\n" << "report announces";
        QTest::addRow("file filelen %s, outside a request", value.first)
            << false << "{\"success\":1,\"data\":\"{File:R,x}\\r\\n\",\"filelen\":" + value.second + "}\r\n"
            << "report announces";
    }
}

void tst_ProcLinkPeerInput::announcedLengthsOutOfRange()
{
    QFETCH(bool, inside);
    QFETCH(QByteArray, line);
    QFETCH(QString, log);

    load(2);
    const QString before = everything(2);
    QSignalSpy exctrl(LinkFixture::link(), &ProcLinkManage::exctrlData);
    LogCapture capture;
    if (inside) {
        m_fake->script("Qtime", {FakeResponse::send(line)});
        bool ok = true;
        LinkFixture::send("{Qtime}\r\n", &ok);
        QVERIFY(!ok);
    } else {
        m_fake->push(line + FakeProcessor::echo("{Sx:2}"));
    }
    QTRY_VERIFY2_WITH_TIMEOUT(capture.contains(log), qPrintable(capture.all()), 2000);
    QTest::qWait(20);
    QCOMPARE(exctrl.count(), 0);
    QCOMPARE(everything(2), before);
    // The link still works.
    bool ok = false;
    LinkFixture::send("{Qtime}\r\n", &ok);
    QVERIFY(ok);
}

// A request that reads far more than its reply: data lines to keep, reports in front of report
// markers, echoes of other commands and external-control data, in small chunks and past the
// point where the scan drops the bytes behind it. The reply holds the kept lines in order, and
// the parser gets every report once, in the order the link hands them on.
void tst_ProcLinkPeerInput::longRequestKeepsLinesAndOrder()
{
    load(2);
    ProcLinkManage *link = LinkFixture::link();
    QByteArray bytes;
    QByteArray expectedReply;
    QList<int> expectedGroups; // each report switches to a group of its own
    QList<int> waiting;        // reports in front of the next marker
    int group = 1;
    const QByteArray exctrlHead = FakeProcessor::line(QJsonObject{{"success", 1}, {"type", 2}, {"size", 6}});
    QList<QByteArray> expectedData;
    for (int i = 0; i < 900; ++i) {
        const QByteArray keep = "{\"pad\":\"" + QByteArray(150, char('a' + i % 26)) + "\",\"n\":" + QByteArray::number(i) + "}\r\n";
        bytes += keep;
        expectedReply += keep;
        if (i % 7 == 0) {
            bytes += "{\"data\":\"{Sx:" + QByteArray::number(++group) + "}\\r\\n\"}\r\n";
            waiting << group - 1;
        }
        if (i % 11 == 0) {
            bytes += FakeProcessor::echo("{Sx:" + QByteArray::number(++group) + "}");
            expectedGroups << group - 1;
        }
        if (i % 13 == 0) {
            expectedData << "E" + QByteArray::number(i % 10) + "\r\nXY";
            bytes += exctrlHead + expectedData.last();
        }
        if (i % 50 == 49) {
            bytes += FakeProcessor::marker();
            expectedGroups << waiting;
            waiting.clear();
        }
        if (i % 97 == 0) {
            bytes += "\r\n"; // an empty line stays as well
            expectedReply += "\r\n";
        }
    }
    // Reports without a marker behind them are not reports: they stay in the reply.
    bytes += "{\"data\":\"{Sx:1}\\r\\n\"}\r\n";
    expectedReply += "{\"data\":\"{Sx:1}\\r\\n\"}\r\n";
    QVERIFY(bytes.size() > 128 * 1024);
    const QByteArray replyLine = FakeProcessor::echo("{Qtime}");
    expectedReply += replyLine;
    m_fake->script("Qtime", {FakeResponse::send(bytes + replyLine).split(1000, 0)});

    QList<int> groups;
    connect(link, &ProcLinkManage::syncSwitchScreen, this, [&groups](int index) { groups << index; });
    QSignalSpy exctrl(link, &ProcLinkManage::exctrlData);
    bool ok = false;
    const QByteArray reply = LinkFixture::send("{Qtime}\r\n", &ok, 5000);
    QVERIFY(ok);
    QCOMPARE(reply.size(), expectedReply.size());
    QVERIFY(reply == expectedReply);
    QCOMPARE(groups, expectedGroups);
    QCOMPARE(exctrl.count(), expectedData.size());
    for (int k = 0; k < exctrl.count(); ++k)
        QCOMPARE(exctrl.at(k).at(0).toByteArray(), expectedData.at(k));
}

// Window reports of one receive pass: each new window goes on top of the group as the cache
// holds it at that report, also when the same window is opened again, another report changes
// the group in between, or a window of another group comes between.
void tst_ProcLinkPeerInput::windowReportsLayerOnTop_data()
{
    QTest::addColumn<bool>("inside");
    QTest::newRow("outside a request") << false;
    QTest::newRow("inside a request") << true;
}

void tst_ProcLinkPeerInput::windowReportsLayerOnTop()
{
    QFETCH(bool, inside);
    load(2);
    // Group 0 starts with window 0 on input 0 (1 unit) and window 1 on input 4 (4K: 2 units);
    // group 1 with windows 0 and 3 on HDMI inputs. Input 8 is a 4K60 port (4 units).
    const QList<QByteArray> reports = {
        "{Wopen:1,1,9,1,0,0,0,100,100}",    // window 2, input 0: on top of 3 units
        "{Wopen:1,1,13,9,0,0,0,100,100}",   // window 3, input 8: on top of 4
        "{Wopen:2,1,4001,3,0,0,0,100,100}", // group 1 window 0 again: on top of 2
        "{Wopen:1,1,9,5,0,0,0,100,100}",    // window 2 again, now input 4: on top of 8
        "{Wxsrc:13,1,0}",                   // window 3 to input 0: the group holds 6 units
        "{Wopen:1,1,17,1,0,0,0,100,100}",   // window 4: on top of 6
        "{Wshut:1,5}",                      // window 1 (2 units) closed: 5 left
        "{Wopen:1,1,21,1,0,0,0,100,100}",   // window 5: on top of 5
    };
    QByteArray bytes;
    for (const QByteArray &report : reports)
        bytes += FakeProcessor::echo(report);
    SignalLog log;
    deliver(bytes, inside);
    // Five windows opened on the current group, one changed, one closed; group 1 is not current.
    QTRY_COMPARE_WITH_TIMEOUT(log.log().size(), 7, 2000);
    QCOMPARE(probe("windows 0"), QString("0/0/0/-1/0,0,960,540/000 2/8/4/-1/0,0,100,100/000 3/4/0/-1/0,0,100,100/000 "
                                         "4/6/0/-1/0,0,100,100/000 5/5/0/-1/0,0,100,100/000"));
    QCOMPARE(probe("windows 1"), QString("0/2/2/-1/0,0,100,100/000 3/1/3/-1/0,0,960,540/000"));
}

QTEST_MAIN(tst_ProcLinkPeerInput)
#include "tst_ProcLinkPeerInput.moc"

// A processor that sends its bytes a few at a time: a request ends at its wait however the bytes
// of its reply arrive, and the receive handler waits for the rest of a line outside a request no
// longer than the receive wait in all.
void tst_ProcLinkPeerInput::trickleHoldsNoLongerThanTheWait_data()
{
    QTest::addColumn<bool>("inside");
    QTest::newRow("reply of a request") << true;
    QTest::newRow("report outside a request") << false;
}

void tst_ProcLinkPeerInput::trickleHoldsNoLongerThanTheWait()
{
    QFETCH(bool, inside);
    load(2);
    ProcLinkManage *link = LinkFixture::link();
    const ProcLinkManage::Timings timings = link->timings();
    // 8 bytes every 50 ms: seconds for the whole, each chunk well within any wait.
    const QByteArray whole = inside ? m_fake->answerBytes("{Qoutprop}")
                                    : FakeProcessor::echo("{Rename:1,1," + QByteArray(900, 'n') + "}");
    QVERIFY2(whole.size() > 900, qPrintable(QString::number(whole.size())));
    constexpr int kChunk = 8;
    constexpr int kPause = 50;
    LinkFixture::BlockWatch watch;
    QElapsedTimer clock;
    clock.start();
    if (inside) {
        m_fake->script("Qoutprop", {FakeResponse::send(whole).split(kChunk, kPause)});
        link->getOutputCardPortList(true);
        QVERIFY2(clock.elapsed() < timings.commandWait + 700, qPrintable(QString::number(clock.elapsed())));
    } else {
        for (int at = 0; at < whole.size(); at += kChunk)
            m_fake->push(whole.mid(at, kChunk), kPause);
        QTest::qWait(int(whole.size() / kChunk * kPause) + 200);
        QVERIFY2(watch.longest() < timings.receiveWait + 700, qPrintable(QString::number(watch.longest())));
    }
    QVERIFY2(watch.longest() < qMax(timings.commandWait, timings.receiveWait) + 700,
             qPrintable(QString::number(watch.longest())));
}
