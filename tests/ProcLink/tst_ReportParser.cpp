// The report parser against a cache filled from the simulated chassis: one row per
// report word and case (current group, other group, uncached item, bad input).

#include "ModelFixture.h"

using namespace ModelFixture;

// Feeds report lines to the link's parser and compares three results: the cached state read back
// as probe text, the signals logged, and the commands that reached the simulated processor. Each
// test starts with load, which builds processor and chassis, connects the link and fetches the
// cache. The two table tests then pass a row through echoLine straight into parsingData. The
// others also bring reports in over the connection, or check work that is put off to the event
// loop, such as re-reads and card announcements. A SignalLog has to be made after load, or signals
// of the fetch itself could end up in the log.
class tst_ReportParser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test finds the table by name: echoes_data fills the rows and echoes runs once for each.
    // Rename the two together, or echoes runs without its data.
    void echoes_data();
    void echoes();
    void badReportsChangeNothing_data();
    void badReportsChangeNothing();
    void saveScreenReReadsOutsideTheRequest();
    void oneToOneReadsThePortListsOutsideTheRequest();
    void reportFromAnotherClientArrivesThroughTheLink();
    void cardEvent();
    void cardEventRepeatingTheTypeOnlyRefreshesSignals();

private:
    // Kept out of the slots section on purpose of order: Qt Test would run a private slot as a
    // test of its own.
    void load(int mode, int current);
    // The chassis holds a plain pointer to this processor. Members are destroyed in reverse order
    // of declaration, so m_chassis has to stay declared below m_fake to go first.
    std::unique_ptr<FakeProcessor> m_fake;
    std::unique_ptr<FakeChassis> m_chassis;
};

// Runs once before the first test. The timings are set on the link that load and the tests ask for
// again later, so they hold for the whole run.
void tst_ReportParser::initTestCase()
{
    ProcLinkManage::Timings t = LinkFixture::fastTimings();
    // The fixed waits below depend on these two delays: the 150 ms in badReportsChangeNothing has
    // to stay above the announce delay of 120, and the 100 ms in the last test above the re-read
    // delay of 60.
    t.cardRereadDelay = 60;
    t.cardAnnounceDelay = 120;
    LinkFixture::link()->setTimings(t);
}

// A fresh chassis and a cache read from it by the login-time fetch.
void tst_ReportParser::load(int mode, int current)
{
    // The old chassis goes before the old processor is replaced, because it still points to it.
    // The other order would leave it with a dangling pointer.
    m_chassis.reset();
    m_fake.reset(new FakeProcessor);
    QVERIFY(m_fake->listen());
    m_chassis.reset(new FakeChassis(m_fake.get()));
    fillStandard(*m_chassis, mode);
    m_chassis->setCurrentGroup(current);
    ProcLinkManage *link = LinkFixture::link();
    QVERIFY(link->connectTcpServer(m_fake->host(), m_fake->port()));
    QVERIFY(link->getDevInfo(true));
    QVERIFY(link->getInitData());
    // In matrix mode the fetch may leave another group current, so the wanted one is set by a
    // report. Reports count groups from 1 and the cache from 0: current 1 is sent as {Sx:2}.
    if (mode == 1 && current != link->currentGroupIndex())
        link->parsingData(QString::fromUtf8(FakeProcessor::echo(QStringLiteral("{Sx:%1}").arg(current + 1).toUtf8())));
    QCOMPARE(link->currentGroupIndex(), current);
    // Forgets the commands of the login fetch, so that the tests see only what is sent from here
    // on. Checks for an empty command list rely on it.
    m_fake->clearReceived();
}

// Turns a table entry into the line given to the parser. {Sx:2} is wrapped as the data of an echo,
// while an entry that starts with a brace and a quote is taken as a finished JSON line and passed
// on untouched.
static QString echoLine(const QString &data)
{
    // This way out also lets the deliberately broken JSON of the bad-report table through as
    // written.
    if (data.startsWith(QLatin1String("{\"")))
        return data;
    return QString::fromUtf8(FakeProcessor::echo(data.toUtf8())).trimmed();
}

// Numbers in the report column count from 1, those in the probe, expected and emitted columns from
// 0. A row for the current group and one for another group often stand side by side, since many
// reports change the cache in both cases but give a signal only for the current group.
void tst_ReportParser::echoes_data()
{
    QTest::addColumn<int>("mode");      // 1 matrix, 2 splicing
    QTest::addColumn<int>("current");   // current group before the report
    QTest::addColumn<QString>("report");
    // One probe or several separated by " ; ". The expected text joins their results in the same
    // way.
    QTest::addColumn<QString>("probe");
    QTest::addColumn<QString>("expected");
    // The complete list of signals in order, so an empty list demands that none came.
    QTest::addColumn<QStringList>("emitted");

    // A window reads index/stacking place/source/-1/rectangle/three property flags. Window ids in
    // reports go in steps of four, and those of group 2 start at 4001: id 5 is (5-1)/4 = index 1
    // of group 0, and id 4013 is (4013-4001)/4 = index 3 of group 1.
    const QString w0 = "0/0/0/-1/0,0,960,540/000 1/1/4/-1/0,0,960,540/000";
    const QString w1 = "0/0/2/-1/0,0,960,540/000 3/1/3/-1/0,0,960,540/000";

    // Windows
    QTest::newRow("Wopen current") << 2 << 0 << "{Wopen:1,1,9,6,0,10,20,300,200}" << "windows 0"
                                   << w0 + " 2/3/5/-1/10,20,300,200/000" << QStringList{"syncOpenWindow(0,2)"};
    // Id 4009 becomes index 2 of group 1 and source 1 becomes 0. The cache takes the window, but
    // without a signal.
    QTest::newRow("Wopen other group") << 2 << 0 << "{Wopen:2,1,4009,1,0,0,0,100,100}" << "windows 1"
                                       << "0/0/2/-1/0,0,960,540/000 2/2/0/-1/0,0,100,100/000 3/1/3/-1/0,0,960,540/000"
                                       << QStringList{};
    // Source 14 is cached as 13 like other sources, yet no signal is expected although the group
    // is the current one.
    QTest::newRow("Wopen background source") << 2 << 0 << "{Wopen:1,1,9,14,0,0,0,1920,1080}" << "windows 0"
                                             << w0 + " 2/3/13/-1/0,0,1920,1080/000" << QStringList{};
    // Property 3 sets the middle flag of the three. The row for the uncached window shows that
    // property 1 sets the first.
    QTest::newRow("Wprop current") << 2 << 0 << "{Wprop:5,3,1}" << "windows 0"
                                   << "0/0/0/-1/0,0,960,540/000 1/1/4/-1/0,0,960,540/010"
                                   << QStringList{"syncWindowProp(0,1)"};
    QTest::newRow("Wprop other group") << 2 << 0 << "{Wprop:4013,3,1}" << "windows 1"
                                       << "0/0/2/-1/0,0,960,540/000 3/1/3/-1/0,0,960,540/010" << QStringList{};
    // A property for an unknown window creates an entry: id 17 is index 4, with -1 for stacking
    // place and source and a full 1920x1080 rectangle until more is known.
    QTest::newRow("Wprop uncached") << 2 << 0 << "{Wprop:17,1,1}" << "windows 0"
                                    << w0 + " 4/-1/-1/-1/0,0,1920,1080/100" << QStringList{"syncWindowProp(0,4)"};
    QTest::newRow("Wshut current") << 2 << 0 << "{Wshut:1,5}" << "windows 0" << "0/0/0/-1/0,0,960,540/000"
                                   << QStringList{"syncCloseWindow(0,1)"};
    // The first number says 1, but id 4001 belongs to group 2. The window's id decides the group,
    // here and in the Wmove row for the other group.
    QTest::newRow("Wshut other group") << 2 << 0 << "{Wshut:1,4001}" << "windows 1" << "3/1/3/-1/0,0,960,540/000"
                                       << QStringList{};
    // Closing a window that is not cached leaves the list alone but is still signalled, with index
    // 4 from id 17.
    QTest::newRow("Wshut uncached") << 2 << 0 << "{Wshut:1,17}" << "windows 0" << w0
                                    << QStringList{"syncCloseWindow(0,4)"};
    QTest::newRow("Wmove current") << 2 << 0 << "{Wmove:1,1,5,6,7,8}" << "windows 0"
                                   << "0/0/0/-1/5,6,7,8/000 1/1/4/-1/0,0,960,540/000"
                                   << QStringList{"syncMoveWindow(0,0)"};
    // Numbers may carry a leading blank, a plus sign or zeros: " 1" is window 1, "+5" is 5 and
    // "007" is 7.
    QTest::newRow("Wmove blanks, sign, zeros, long number") << 2 << 0 << "{Wmove:1, 1,+5,-6,007,123456789}" << "windows 0"
                                   << "0/0/0/-1/5,-6,7,123456789/000 1/1/4/-1/0,0,960,540/000"
                                   << QStringList{"syncMoveWindow(0,0)"};
    QTest::newRow("Wmove other group") << 2 << 0 << "{Wmove:1,4013,5,6,7,8}" << "windows 1"
                                       << "0/0/2/-1/0,0,960,540/000 3/1/3/-1/5,6,7,8/000" << QStringList{};
    QTest::newRow("Wxsrc current") << 2 << 0 << "{Wxsrc:1,5,0}" << "windows 0"
                                   << "0/0/4/-1/0,0,960,540/000 1/1/4/-1/0,0,960,540/000"
                                   << QStringList{"syncChangeSource(0,0)"};
    // Value 2 puts the window on top and 1 at the bottom, and the rest of the group is renumbered.
    // With two windows in the current group the places become 2 and 0.
    QTest::newRow("Wzindex top") << 2 << 0 << "{Wzindex:1,2}" << "windows 0"
                                 << "0/2/0/-1/0,0,960,540/000 1/0/4/-1/0,0,960,540/000"
                                 << QStringList{"syncTopWindow(0,0)"};
    QTest::newRow("Wzindex bottom") << 2 << 0 << "{Wzindex:5,1}" << "windows 0"
                                    << "0/2/0/-1/0,0,960,540/000 1/0/4/-1/0,0,960,540/000"
                                    << QStringList{"syncBottomWindow(0,1)"};
    // In another group the places become 1 and 0 instead of 2 and 0. The probe of group 0 guards
    // against the current group being renumbered along with it.
    QTest::newRow("Wzindex other group keeps the current packing")
        << 2 << 0 << "{Wzindex:4001,2}" << "windows 0 ; windows 1"
        << w0 + " ; 0/1/2/-1/0,0,960,540/000 3/0/3/-1/0,0,960,540/000" << QStringList{};
    QTest::newRow("Wzindex other value") << 2 << 0 << "{Wzindex:1,3}" << "windows 0" << w0 << QStringList{};
    QTest::newRow("Sx changes") << 2 << 0 << "{Sx:2}" << "current" << "1" << QStringList{"syncSwitchScreen(1)"};
    // Group 1 is index 0, which is already current, so no switch is signalled.
    QTest::newRow("Sx same") << 2 << 0 << "{Sx:1}" << "current" << "0" << QStringList{};
    // The empty text in front of the separator is the cleared group 0. Group 1 is probed too, to
    // show that it keeps its windows.
    QTest::newRow("Wclear current") << 2 << 0 << "{Wclear:1}" << "windows 0 ; windows 1" << " ; " + w1
                                    << QStringList{"syncClearWindow(0)"};
    QTest::newRow("Wclear other group") << 2 << 0 << "{Wclear:2}" << "windows 0 ; windows 1" << w0 + " ; "
                                        << QStringList{};

    // Scenes
    QTest::newRow("Psave current keeps commas") << 2 << 0 << "{Psave:1,5,Eve,ning}" << "scene 4" << "4/0/Eve,ning/2/0"
                                                << QStringList{"syncSceneSave(4,0)"};
    // The last two numbers of a scene fit the windows and routes it holds: saving group 2 stores
    // its two cached windows, and the matrix row below stores three routes.
    QTest::newRow("Psave other group") << 2 << 0 << "{Psave:2,6,X}" << "scene 5" << "5/1/X/2/0" << QStringList{};
    // Ssave carries no group and no name. The scene goes to group 0 and gets a name made from its
    // number as sent, 7, not from the index 6.
    QTest::newRow("Ssave matrix") << 1 << 0 << "{Ssave:7}" << "scene 6" << QString::fromUtf8("6/0/场景 7/0/3")
                                  << QStringList{"syncSceneSave(6,0)"};
    QTest::newRow("Pload current") << 2 << 0 << "{Pload:1}" << "windows 0"
                                   << "0/0/1/-1/0,0,100,100/000 2/1/0/-1/0,0,100,100/000"
                                   << QStringList{"presetLoaded(0)"};
    QTest::newRow("Pload other group") << 2 << 0 << "{Pload:3}" << "windows 1" << "0/0/2/-1/0,0,100,100/000"
                                       << QStringList{};
    // Scene 50 is not cached, so there are no windows to put in place and the current ones stay,
    // without a signal.
    QTest::newRow("Pload uncached") << 2 << 0 << "{Pload:50}" << "windows 0" << w0 << QStringList{};
    // Loading a scene rewrites the route of each of the twelve outputs. Outputs the scene does not
    // route become -1 and do not keep their old input.
    QTest::newRow("Sload matrix") << 1 << 0 << "{Sload:1}" << "matrix"
                                  << "0:3 1:3 2:-1 3:-1 4:-1 5:-1 6:-1 7:-1 8:-1 9:-1 10:-1 11:-1"
                                  << QStringList{"presetLoaded(0)"};
    // With two numbers the first is a group and its scenes are all removed; the signal then has -1
    // for the scene. With one number, as in the rows further down, that number is a single scene.
    QTest::newRow("Pdelete group current") << 2 << 0 << "{Pdelete:1,0}" << "scenes" << "2/1/Night"
                                           << QStringList{"syncSceneInfo(-1,0)"};
    QTest::newRow("Pdelete group other") << 2 << 0 << "{Pdelete:2,0}" << "scenes" << "0/0/Morning 1/0/Noon"
                                         << QStringList{};
    // Scene 2 is index 1, the only entry in the polling list of group 0. The list goes from l1 to
    // an empty l, so no deleted scene stays in it.
    QTest::newRow("Pdelete one current") << 2 << 0 << "{Pdelete:2}" << "scenes ; group 0"
                                         << "0/0/Morning 2/1/Night ; 0|Wall 1|b50|p0|i-1|c60|l|k0"
                                         << QStringList{"syncSceneInfo(1,0)"};
    QTest::newRow("Pdelete one other group") << 2 << 0 << "{Pdelete:3}" << "scenes ; group 1"
                                             << "0/0/Morning 1/0/Noon ; 1|Wall 2|b50|p0|i-1|c60|l|k0"
                                             << QStringList{};
    // Scene 0 stands for all scenes in matrix mode, and both numbers of the signal are -1.
    QTest::newRow("Sdelete all matrix") << 1 << 0 << "{Sdelete:0}" << "scenes" << ""
                                        << QStringList{"syncSceneInfo(-1,-1)"};
    QTest::newRow("Sdelete one matrix") << 1 << 0 << "{Sdelete:1}" << "scenes" << "1/0/Noon"
                                        << QStringList{"syncSceneInfo(0,0)"};
    // The first number picks what is renamed: 1 a group, 2 a scene, 3 an input, 4 an output. The
    // second is the item, and the rest is the name, commas included. Group names are signalled for
    // a group that is not current as well.
    QTest::newRow("Rename group") << 2 << 0 << "{Rename:1,2,Big,Wall}" << "group 1"
                                  << "1|Big,Wall|b50|p0|i-1|c60|l2|k0" << QStringList{"syncScreenRename(1,Big,Wall)"};
    QTest::newRow("Rename scene current") << 2 << 0 << "{Rename:2,1,Dawn}" << "scene 0" << "0/0/Dawn/2/0"
                                          << QStringList{"syncSceneInfo(0,0)"};
    QTest::newRow("Rename scene other") << 2 << 0 << "{Rename:2,3,Dusk}" << "scene 2" << "2/1/Dusk/1/0"
                                        << QStringList{};
    QTest::newRow("Rename input") << 2 << 0 << "{Rename:3,1,Desk}" << "input 0" << "0|Desk|t1|g-1|"
                                  << QStringList{"syncInputRename(0,Desk)"};
    QTest::newRow("Rename output") << 2 << 0 << "{Rename:4,2,Left}" << "output 1" << "1|Left|t1|g1|"
                                   << QStringList{"syncOutputRename(1,Left)"};
    // No port is cached at index 5. The rename must not create one, so the probe still shows -1
    // and no signal comes.
    QTest::newRow("Rename absent port") << 2 << 0 << "{Rename:3,6,X}" << "input 5" << "-1||t0|g-1|" << QStringList{};
    QTest::newRow("Rename other kind") << 2 << 0 << "{Rename:5,1,Line}" << "group 0 ; input 0"
                                       << "0|Wall 1|b50|p0|i-1|c60|l1|k0 ; 0|Cam A|t1|g-1|" << QStringList{};
    // Splicing mode sends group and state, matrix mode only the state, which then applies to group
    // 0. The polling status is signalled here although group 1 is not current.
    QTest::newRow("Pplayback other group") << 2 << 0 << "{Pplayback:2,1}" << "group 1"
                                           << "1|Wall 2|b50|p1|i-1|c60|l2|k0" << QStringList{"pollingStatus(1,1)"};
    QTest::newRow("Pplayback matrix") << 1 << 0 << "{Pplayback:1}" << "group 0" << QString::fromUtf8("0|大屏 1|b50|p1|i-1|c60|l1|k0")
                                      << QStringList{"pollingStatus(0,1)"};
    // After the group come the interval and then the scenes in playing order: 15 is c15, and
    // scenes 2,1 become l1,0.
    QTest::newRow("Pplaypara current") << 2 << 0 << "{Pplaypara:1,15,2,1}" << "group 0"
                                       << "0|Wall 1|b50|p0|i-1|c15|l1,0|k0" << QStringList{"syncScenePollingPara()"};
    QTest::newRow("Pplaypara other group") << 2 << 0 << "{Pplaypara:2,20,3}" << "group 1"
                                           << "1|Wall 2|b50|p0|i-1|c20|l2|k0" << QStringList{};
    // This report is a JSON object of its own, not an echo. It puts scene 0 in place just as
    // {Pload:1} does and notes it as the scene being played, i0.
    QTest::newRow("Splayback report") << 2 << 0 << "{\"Splayback\":{\"Index\":1,\"Sid\":1}}" << "windows 0 ; group 0"
                                      << "0/0/1/-1/0,0,100,100/000 2/1/0/-1/0,0,100,100/000 ; 0|Wall 1|b50|p0|i0|c60|l1|k0"
                                      << QStringList{"presetLoaded(0)"};
    QTest::newRow("Splaypara echo matches no row") << 1 << 0 << "{Splaypara:10,1,2}" << "group 0"
                                                   << QString::fromUtf8("0|大屏 1|b50|p0|i-1|c60|l1|k0") << QStringList{};

    // Groups, captions, pictures
    QTest::newRow("Oimgflag current") << 2 << 0 << "{Oimgflag:1,1,0}" << "group 0" << "0|Wall 1|b50|p0|i-1|c60|l1|k1"
                                      << QStringList{"presetLoaded(-1)"};
    QTest::newRow("Oimgflag other group") << 2 << 0 << "{Oimgflag:2,1,0}" << "group 1"
                                          << "1|Wall 2|b50|p0|i-1|c60|l2|k1" << QStringList{};
    QTest::newRow("Otextshow current") << 2 << 0 << "{Otextshow:1,1}" << "osd 0" << "0|Hello|1|1"
                                       << QStringList{"syncOSDInfo(0)"};
    QTest::newRow("Otextshow other group") << 2 << 0 << "{Otextshow:2,0}" << "osd 1" << "1|Other|0|1" << QStringList{};
    // Group 3 has no caption in the cache, and switching it on must not invent one.
    QTest::newRow("Otextshow without caption") << 2 << 0 << "{Otextshow:3,1}" << "osd 2" << "2||0|0" << QStringList{};
    // The text may hold commas, so it is cut by the length in front and not by splitting: "Hi,
    // all" has 7 characters. The group is the number before the last, here 1.
    QTest::newRow("Otextpara current, comma in text")
        << 2 << 0 << "{Otextpara:7,Hi, all,Sans,30,1,10,20,300,40,1,1,0,0,5,255,0,0,0,0,255,600,80,1,0}" << "osd 0"
        << "0|Hi, all|1|1" << QStringList{"syncOSDInfo(0)"};
    QTest::newRow("Otextpara other group")
        << 2 << 0 << "{Otextpara:2,Yo,Sans,30,1,10,20,300,40,1,0,0,0,5,255,0,0,0,0,255,600,80,2,0}" << "osd 1"
        << "1|Yo|0|1" << QStringList{};
    // The expected values fit a signed byte spread around 50: 127 gives 100, 128 is -128 and gives
    // 0, 200 is -56 and gives 28, and 255 is -1 and rounds back to 50.
    QTest::newRow("Sbright 0") << 2 << 0 << "{Sbright:1,0}" << "group 0" << "0|Wall 1|b50|p0|i-1|c60|l1|k0" << QStringList{};
    QTest::newRow("Sbright 127") << 2 << 0 << "{Sbright:1,127}" << "group 0" << "0|Wall 1|b100|p0|i-1|c60|l1|k0" << QStringList{};
    QTest::newRow("Sbright 128") << 2 << 0 << "{Sbright:1,128}" << "group 0" << "0|Wall 1|b0|p0|i-1|c60|l1|k0" << QStringList{};
    QTest::newRow("Sbright 200") << 2 << 0 << "{Sbright:2,200}" << "group 1" << "1|Wall 2|b28|p0|i-1|c60|l2|k0" << QStringList{};
    QTest::newRow("Sbright 255") << 2 << 0 << "{Sbright:1,255}" << "group 0" << "0|Wall 1|b50|p0|i-1|c60|l1|k0" << QStringList{};
    // Deleting group 2 frees its output 4, which goes to g-1. The g field counts groups from 1, so
    // output 0 with g1 belongs to Wall 1 and stays.
    QTest::newRow("Screat deletes group") << 2 << 0 << "{Screat:2,0}" << "groups ; output 4 ; output 0"
                                          << "0:Wall 1 ; 4||t1|g-1| ; 0||t1|g1|" << QStringList{"syncDeleteScreen(1)"};
    QTest::newRow("Screat other flag") << 2 << 0 << "{Screat:2,1}" << "groups" << "0:Wall 1 1:Wall 2" << QStringList{};
    // Group 5 is unknown and the list stays as it is, but the deletion is still signalled.
    QTest::newRow("Screat uncached") << 2 << 0 << "{Screat:5,0}" << "groups" << "0:Wall 1 1:Wall 2"
                                     << QStringList{"syncDeleteScreen(4)"};

    // Ports
    QTest::newRow("Ivcut set") << 2 << 0 << "{Ivcut:1,2,1,10,20,30,40}" << "input 0" << "0|Cam A|t1|g-1|1:10,20,30,40"
                               << QStringList{"syncClipChanged()"};
    // Third number 0 removes the cut-out, 1 sets it with a rectangle behind. The signal comes even
    // though input 0 has no cut-out cached in this row.
    QTest::newRow("Ivcut remove") << 2 << 0 << "{Ivcut:1,2,0}" << "input 0" << "0|Cam A|t1|g-1|"
                                  << QStringList{"syncClipChanged()"};
    QTest::newRow("Ivcut absent port") << 2 << 0 << "{Ivcut:6,1,1,0,0,1,1}" << "input 5" << "-1||t0|g-1|"
                                       << QStringList{};

    // Routing
    QTest::newRow("V all") << 1 << 0 << "{V:3,A}" << "matrix" << "0:2 1:2 2:2" << QStringList{"syncSwitchVideo()"};
    // Without outputs the report means the same as with A: the three cached routes all go to input
    // index 2, and no new route is added.
    QTest::newRow("V single") << 1 << 0 << "{V:3}" << "matrix" << "0:2 1:2 2:2" << QStringList{"syncSwitchVideo()"};
    // Only the outputs named change: 1 and 4 are indexes 0 and 3. Output 3 had no route and gains
    // one, while 1:2 and 2:0 stay.
    QTest::newRow("V list") << 1 << 0 << "{V:3,1,4}" << "matrix" << "0:2 1:2 2:0 3:2" << QStringList{"syncSwitchVideo()"};
    // Inputs that exist are dealt out in order and start over when used up. Inputs 0,1,2,3,4,6,8
    // go to outputs 0 to 6, output 7 begins again with input 0, and output 11 gets input 4. Input
    // 5 is skipped because it is absent.
    QTest::newRow("V one to one") << 1 << 0 << "{V:#}" << "matrix" << "0:0 1:1 2:2 3:3 4:4 5:6 6:8 7:0 8:1 9:2 10:3 11:4"
                                  << QStringList{"syncSwitchVideo()"};

    // Device
    QTest::newRow("SetFanRpm") << 2 << 0 << "{SetFanRpm:3}" << "dev" << "mode2 fan3 baud115200 join0 m1 n1" << QStringList{};
    QTest::newRow("SetBaudrate") << 2 << 0 << "{SetBaudrate:9600}" << "dev" << "mode2 fan2 baud9600 join0 m1 n1"
                                 << QStringList{};
    QTest::newRow("Dctrl standby") << 2 << 0 << "{Dctrl:0}" << "dev" << "mode2 fan2 baud115200 join0 m1 n1"
                                   << QStringList{"syncStandby()"};
    QTest::newRow("Dctrl wake") << 2 << 0 << "{Dctrl:1}" << "dev" << "mode2 fan2 baud115200 join0 m1 n1"
                                << QStringList{"syncWakeup()"};
    // The three numbers are the joining switch and the two sizes, shown as join1 m2 n3. The device
    // mode itself stays 1.
    QTest::newRow("Setmode") << 1 << 0 << "{Setmode:1,2,3}" << "dev" << "mode1 fan2 baud115200 join1 m2 n3"
                             << QStringList{"syncMatrixSplicing()"};
    QTest::newRow("SetDevMode") << 2 << 0 << "{SetDevMode:1}" << "dev" << "mode1 fan2 baud115200 join0 m1 n1"
                                << QStringList{"syncDeviceMode()"};
}

// Runs one row: the report goes straight into the parser, without the network, and cache, signals
// and sent commands are compared.
void tst_ReportParser::echoes()
{
    QFETCH(int, mode);
    QFETCH(int, current);
    QFETCH(QString, report);
    QFETCH(QString, probe);
    QFETCH(QString, expected);
    QFETCH(QStringList, emitted);

    load(mode, current);
    SignalLog log;
    LinkFixture::link()->parsingData(echoLine(report));
    QTest::qWait(20); // device-state signals come from the event loop
    QCOMPARE(probes(probe), expected);
    QCOMPARE(log.log(), emitted);
    // A report is applied to the cache only: nothing goes back to the processor.
    QCOMPARE(commands(*m_fake), QStringList());
}

// Each row names a piece of the log line expected for it, so that a report has to be refused for
// the reason the row is about.
void tst_ReportParser::badReportsChangeNothing_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("log");

    // The closing brace of the object is left out. The entry starts like JSON, so echoLine does
    // not wrap it.
    QTest::newRow("not JSON") << 2 << "{\"data\":\"{Wshut:1,1}\"" << "no JSON object";
    QTest::newRow("unknown word") << 2 << "{Frobnicate:1,2}" << "without a handler";
    QTest::newRow("Wopen short") << 2 << "{Wopen:1,1,9}" << "report ignored";
    QTest::newRow("Wopen not a number") << 2 << "{Wopen:1,1,x,6,0,10,20,300,200}" << "report ignored";
    // Numbers count from 1, so a 0 would become index -1. The rows with group, window, scene, item
    // or port 0 check this for one report word after another.
    QTest::newRow("Wopen group 0") << 2 << "{Wopen:0,1,1,6,0,0,0,1,1}" << "report ignored";
    QTest::newRow("Wprop id 0") << 2 << "{Wprop:0,3,1}" << "report ignored";
    QTest::newRow("Wprop extra") << 2 << "{Wprop:1,3,1,4}" << "report ignored";
    QTest::newRow("Wmove text") << 2 << "{Wmove:1,1,a,b,c,d}" << "report ignored";
    // 99999999999 does not fit an int, whose largest value is 2147483647. The whole report is
    // dropped, so the good numbers in front of it are not applied either.
    QTest::newRow("Wmove number past int") << 2 << "{Wmove:1,1,5,6,7,99999999999}" << "report ignored";
    QTest::newRow("Wmove empty number") << 2 << "{Wmove:1,1,5,,7,8}" << "report ignored";
    QTest::newRow("Wshut short") << 2 << "{Wshut:1}" << "report ignored";
    QTest::newRow("Wclear group 0") << 2 << "{Wclear:0}" << "report ignored";
    QTest::newRow("Sx empty") << 2 << "{Sx:}" << "report ignored";
    QTest::newRow("Psave short") << 2 << "{Psave:1,5}" << "report ignored";
    QTest::newRow("Psave text scene") << 2 << "{Psave:1,x,Name}" << "report ignored";
    // In splicing mode the state is missing here. The same one-number form is valid in matrix
    // mode.
    QTest::newRow("Pplayback short") << 2 << "{Pplayback:2}" << "report ignored";
    QTest::newRow("Pplaypara short") << 2 << "{Pplaypara:1}" << "report ignored";
    QTest::newRow("Pplaypara text scene") << 2 << "{Pplaypara:1,10,x}" << "report ignored";
    QTest::newRow("Pdelete text") << 2 << "{Pdelete:x}" << "report ignored";
    QTest::newRow("Pdelete negative") << 2 << "{Pdelete:-4}" << "report ignored";
    QTest::newRow("Rename short") << 2 << "{Rename:1,2}" << "report ignored";
    // The length of 99 reaches past the end of the report.
    QTest::newRow("Otextpara length too long") << 2
        << "{Otextpara:99,Hi,Sans,30,1,10,20,300,40,1,1,0,0,5,255,0,0,0,0,255,600,80,1,0}" << "report ignored";
    // Three characters are "Hi,", and the next one is a blank where the comma before the font has
    // to be.
    QTest::newRow("Otextpara length cuts the text") << 2
        << "{Otextpara:3,Hi, all,Sans,30,1,10,20,300,40,1,1,0,0,5,255,0,0,0,0,255,600,80,1,0}" << "report ignored";
    QTest::newRow("Otextpara too few") << 2 << "{Otextpara:2,Hi,Sans,30}" << "report ignored";
    QTest::newRow("Otextpara group 0") << 2
        << "{Otextpara:2,Hi,Sans,30,1,10,20,300,40,1,1,0,0,5,255,0,0,0,0,255,600,80,0,0}" << "report ignored";
    QTest::newRow("Ivcut short set") << 2 << "{Ivcut:1,2,1,10}" << "report ignored";
    QTest::newRow("Sbright out of range") << 2 << "{Sbright:1,300}" << "report ignored";
    QTest::newRow("Sbright text") << 2 << "{Sbright:1,bright}" << "report ignored";
    QTest::newRow("Screat text") << 2 << "{Screat:x,0}" << "report ignored";
    QTest::newRow("SetFanRpm two") << 2 << "{SetFanRpm:1,2}" << "report ignored";
    QTest::newRow("Setmode short") << 1 << "{Setmode:1,2}" << "report ignored";
    QTest::newRow("V text input") << 1 << "{V:x,1}" << "report ignored";
    // An input has to be a number, or # for the one-to-one routing; & is neither.
    QTest::newRow("V table form") << 1 << "{V:&,1,2,3}" << "report ignored";
    QTest::newRow("V output 0") << 1 << "{V:3,0}" << "report ignored";
    QTest::newRow("Dctrl text") << 2 << "{Dctrl:x}" << "report ignored";
    QTest::newRow("Pload scene 0") << 2 << "{Pload:0}" << "report ignored";
    QTest::newRow("Rename item 0") << 2 << "{Rename:3,0,X}" << "report ignored";
    QTest::newRow("Ivcut port 0") << 2 << "{Ivcut:0,1,1,1,1,1,1}" << "report ignored";
    QTest::newRow("Otextshow group 0") << 2 << "{Otextshow:0,1}" << "report ignored";
    QTest::newRow("Pplaypara group 0") << 2 << "{Pplaypara:0,10,1}" << "report ignored";
    QTest::newRow("Sbright group 0") << 2 << "{Sbright:0,10}" << "report ignored";
    QTest::newRow("Screat group 0") << 2 << "{Screat:0,0}" << "report ignored";
    QTest::newRow("Wxsrc window id negative") << 2 << "{Wxsrc:-3,1,1}" << "report ignored";
    // Slots count from 1 in the event. Both card rows are JSON objects of their own and are logged
    // with different words than refused echoes.
    QTest::newRow("card event slot 0") << 2 << "{\"CardChanged\":{\"Incards\":[{\"Index\":0,\"Type\":1,\"Signal\":[1]}]}}"
                                       << "card event ignored";
    QTest::newRow("card event text type") << 2
        << "{\"CardChanged\":{\"Incards\":[{\"Index\":1,\"Type\":\"HDMI\",\"Signal\":[1]}]}}" << "card event ignored";
}

// Compares the cache with itself before and after the report, so the rows need no expected state.
// The captured log proves that the line was refused and not merely lost on the way.
void tst_ReportParser::badReportsChangeNothing()
{
    QFETCH(int, mode);
    QFETCH(QString, report);
    QFETCH(QString, log);

    load(mode, 0);
    // Routes are probed in matrix mode only.
    const QString all = "windows 0 ; windows 1 ; scenes ; group 0 ; group 1 ; osd 0 ; osd 1 ; input 0 ; "
                        "output 4 ; current ; dev"
                        + QString(mode == 1 ? " ; matrix" : "");
    const QString before = probes(all);
    SignalLog signalLog;
    LogCapture capture;
    LinkFixture::link()->parsingData(echoLine(report));
    QTest::qWait(report.contains("CardChanged") ? 150 : 20); // past the card announce delay
    QCOMPARE(probes(all), before);
    QCOMPARE(signalLog.log(), QStringList());
    QVERIFY2(capture.contains(log), qPrintable(capture.all()));
}

// The re-read runs from the event loop, after the request that carried the report.
void tst_ReportParser::saveScreenReReadsOutsideTheRequest()
{
    // The third group is added on the chassis after the fetch, so it can get into the probe only
    // by a later read.
    load(2, 0);
    FakeChassis::Group added;
    added.index = 2;
    added.name = QStringLiteral("Wall 3");
    m_chassis->setGroup(added);
    SignalLog log;
    // The echo arrives in front of the reply of another request.
    m_fake->script("Qtime", {FakeResponse::send(FakeProcessor::echo("{Echo:SaveScreen}") + FakeProcessor::echo("{Qtime}"))});
    // The request comes back answered although a foreign echo stands in front of its reply.
    bool ok = false;
    LinkFixture::send("{Qtime}\r\n", &ok);
    QVERIFY(ok);
    // Nothing may have been announced yet: a re-read inside the running request would have to send
    // a second request before the first is done.
    QCOMPARE(log.log(), QStringList());
    QTRY_COMPARE(log.log(), QStringList{"syncSaveScreen()"});
    QCOMPARE(probe("groups"), QString("0:Wall 1 1:Wall 2 2:Wall 3"));
    // One save report leads to exactly one read of the groups.
    QCOMPARE(m_fake->count("Qrect"), 1);
}

// Port lists not read yet: the one-to-one routing reads them from the event loop.
void tst_ReportParser::oneToOneReadsThePortListsOutsideTheRequest()
{
    load(1, 0);
    ProcLinkManage *link = LinkFixture::link();
    QVERIFY(link->connectTcpServer(m_fake->host(), m_fake->port())); // a new link reads the lists again
    m_fake->clearReceived();
    SignalLog log;
    link->parsingData(echoLine("{V:#}"));
    QCOMPARE(log.log(), QStringList());
    QTRY_COMPARE(log.log(), QStringList{"syncSwitchVideo()"});
    // Inputs are read before outputs, each list once; the routing needs both to know which ports
    // exist.
    QCOMPARE(commands(*m_fake), (QStringList{"{Qinprop}", "{Qoutprop}"}));
    QCOMPARE(probe("matrix"), QString("0:0 1:1 2:2 3:3 4:4 5:6 6:8 7:0 8:1 9:2 10:3 11:4"));
}

void tst_ReportParser::reportFromAnotherClientArrivesThroughTheLink()
{
    // Here the report travels over the connection and through the link's receive handling, where
    // the table tests call the parser themselves.
    load(2, 0);
    SignalLog log;
    m_chassis->acceptFromOther("{Wmove:1,5,1,2,3,4}");
    QTRY_COMPARE(log.log(), QStringList{"syncMoveWindow(0,1)"});
    QCOMPARE(probe("windows 0"), QString("0/0/0/-1/0,0,960,540/000 1/1/4/-1/1,2,3,4/000"));
}

// Slot 2 of the inputs goes from a 4K60 card to HDMI and back.
void tst_ReportParser::cardEvent()
{
    load(2, 0);
    SignalLog log;
    m_fake->clearReceived();
    // The slot is counted from 0 here and from 1 in the command, so slot 2 is asked for as
    // {Qinprop:3}. With four ports to a slot it covers inputs 8 to 11.
    m_chassis->plugCard(true, 2, 1);
    QTRY_VERIFY(m_fake->count("Qinprop") == 1);
    QCOMPARE(commands(*m_fake), QStringList{"{Qinprop:3}"});
    QTRY_COMPARE(log.log(), QStringList{"inputcardChanged()"});
    QCOMPARE(probe("input 9"), QString("9||t1|g-1|"));
    QCOMPARE(LinkFixture::link()->getInputCardInfo(2).type, 1);

    // Without this the wait below would pass at once on the signal left from the first card
    // change.
    log.clear();
    m_fake->clearReceived();
    m_chassis->plugCard(true, 2, 24);
    QTRY_COMPARE(log.log(), QStringList{"inputcardChanged()"});
    QCOMPARE(probe("input 8"), QString("8||t24|g-1|"));
    // The second card has a single port, input 8. The other ports of the slot have to leave the
    // cache, or they would linger from the HDMI card.
    QCOMPARE(probe("input 9"), QString("-1||t0|g-1|"));
    QCOMPARE(probe("input 11"), QString("-1||t0|g-1|"));
    QCOMPARE(commands(*m_fake), QStringList{"{Qinprop:3}"});
}

// When the type in the event equals the cached one, the ports are still right. Only the signal
// states are taken over, and no re-read is sent.
void tst_ReportParser::cardEventRepeatingTheTypeOnlyRefreshesSignals()
{
    load(2, 0);
    SignalLog log;
    // Output slot 1 covers outputs 0 to 3, and the list gives their signals in order: 0 for output
    // 0, 1 for output 1. The cache has them as soon as the call returns; only the announcement
    // comes later.
    LinkFixture::link()->parsingData(QStringLiteral(
        "{\"CardChanged\":{\"Incards\":[],\"Outcards\":[{\"Index\":1,\"Type\":1,\"Signal\":[0,1,0,1]}]}}"));
    QVERIFY(!LinkFixture::link()->getOutputCardPortInfo(0).signal);
    QVERIFY(LinkFixture::link()->getOutputCardPortInfo(1).signal);
    QCOMPARE(LinkFixture::link()->getOutputCardPortInfo(1).screenGroup, 1);
    QTRY_COMPARE(log.log(), QStringList{"outputcardChanged()"});
    // Leaves time for a re-read or a second announcement to show up, so that the two checks below
    // mean something.
    QTest::qWait(100);
    QCOMPARE(commands(*m_fake), QStringList());
    QCOMPARE(log.log(), QStringList{"outputcardChanged()"});
}

// Supplies main with the application object that the event loop needs. The moc include behind it
// is required because the Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(tst_ReportParser)
#include "tst_ReportParser.moc"
