// Scene commands and scene polling against the simulated chassis: texts in both
// modes, time-outs that grow with the scene, the cache after success, scene files.

#include "ModelFixture.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtEndian>

using namespace ModelFixture;

// Plays scene operations through the shared link and compares the return value, the lines sent and
// the cached scenes, windows or groups. A test calls start() with mode 2, where commands begin
// with P and mostly name the screen group, or with mode 1, the matrix mode, where they begin with
// S and name no group. init() leaves the link unconnected so that a test can still add scenes to
// the chassis before start() reads them. Scenes and groups count from 0 in the calls and from 1 in
// the texts.
class tst_ProcLinkScenes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void commands_data();
    void commands();
    void refusedLoadKeepsTheWindows();
    void loadDropsBackgroundWindowsWithoutBackground();
    void waitGrowsWithTheScene_data();
    void waitGrowsWithTheScene();
    void freeSceneIndex_data();
    void freeSceneIndex();
    void pollingSignals();
    void screenSize();
    void sceneFileLayout();
    void restoreWritesFilesThenNames();
    void restoreWithUnsafeNameSendsNothing_data();
    void restoreWithUnsafeNameSendsNothing();

private:
    void start(int mode);
    std::unique_ptr<FakeProcessor> m_fake;
    // Points to the fake, so it is declared after it and released before it.
    std::unique_ptr<FakeChassis> m_chassis;
};

void tst_ProcLinkScenes::initTestCase()
{
    LinkFixture::link()->setTimings(LinkFixture::fastTimings());
}

void tst_ProcLinkScenes::init()
{
    m_fake.reset(new FakeProcessor);
    QVERIFY(m_fake->listen());
    m_chassis.reset(new FakeChassis(m_fake.get()));
}

void tst_ProcLinkScenes::cleanup()
{
    // Takes back the short waits that waitGrowsWithTheScene() sets. QtTest runs cleanup() after a
    // failed test too, so they cannot leak into the next one.
    LinkFixture::link()->setTimings(LinkFixture::fastTimings());
    LinkFixture::link()->closeConnection();
    m_chassis.reset();
    m_fake.reset();
}

// Fills the chassis, connects and loads the link's cache. Scenes or handlers that should affect
// this first reading must be set before the call, those that should not, after it.
void tst_ProcLinkScenes::start(int mode)
{
    fillStandard(*m_chassis, mode);
    QVERIFY(LinkFixture::link()->connectTcpServer(m_fake->host(), m_fake->port()));
    QVERIFY(LinkFixture::link()->getDevInfo(true));
    QVERIFY(LinkFixture::link()->getInitData());
    // Drops the lines of the initial queries, so that the tests can compare the complete list of
    // commands.
    m_fake->clearReceived();
}

void tst_ProcLinkScenes::commands_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("op");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("probe");
    QTest::addColumn<QString>("expected");

    QTest::newRow("load") << 2 << "load 0" << true << QStringList{"{Pload:1}"} << "windows 0"
                          << "0/0/1/-1/0,0,100,100/000 2/1/0/-1/0,0,100,100/000";
    // The same call sends Sload in mode 1 and changes the matrix, not the windows: here outputs 0
    // and 1 get input 3 and the others stay at -1.
    QTest::newRow("load matrix") << 1 << "load 0" << true << QStringList{"{Sload:1}"} << "matrix"
                                 << "0:3 1:3 2:-1 3:-1 4:-1 5:-1 6:-1 7:-1 8:-1 9:-1 10:-1 11:-1";
    // Scene 9 is not in the cache, so the call fails without asking the processor.
    QTest::newRow("load uncached") << 2 << "load 9" << false << QStringList{} << "scenes" << "0/0/Morning 1/0/Noon 2/1/Night";
    QTest::newRow("save") << 2 << "save 4" << true << QStringList{"{Psave:1,5,Name}"} << "scene 4" << "4/0/Name/2/0";
    // Psave carries the name itself; Ssave does not, so in mode 1 a Rename with kind 2 follows to
    // set it.
    QTest::newRow("save matrix") << 1 << "save 4" << true << QStringList{"{Ssave:5}", "{Rename:2,5,Name}"} << "scene 4"
                                 << "4/0/Name/0/3";
    QTest::newRow("rename") << 2 << "rename 1" << true << QStringList{"{Rename:2,2,Name}"} << "scene 1" << "1/0/Name/0/0";
    // Scene 2 belongs to group 1 while group 0 is current; renaming or deleting it is refused
    // before anything is sent.
    QTest::newRow("rename other group") << 2 << "rename 2" << false << QStringList{} << "scene 2" << "2/1/Night/1/0";
    // A deletion is followed by the polling list without that scene. The list held scene 1 alone,
    // so just the group and the interval of 60 remain.
    QTest::newRow("delete in the polling list") << 2 << "delete 1" << true << QStringList{"{Pdelete:2}", "{Pplaypara:1,60}"}
                                                << "scenes ; group 0"
                                                << "0/0/Morning 2/1/Night ; 0|Wall 1|b50|p0|i-1|c60|l|k0";
    // Scene 0 was not in the list, yet the list is sent again; scene 1 stays in it and appears as
    // 2.
    QTest::newRow("delete outside the polling list") << 2 << "delete 0" << true
                                                     << QStringList{"{Pdelete:1}", "{Pplaypara:1,60,2}"} << "scenes"
                                                     << "1/0/Noon 2/1/Night";
    QTest::newRow("delete other group") << 2 << "delete 2" << false << QStringList{} << "scenes"
                                        << "0/0/Morning 1/0/Noon 2/1/Night";
    QTest::newRow("delete matrix") << 1 << "delete 0" << true << QStringList{"{Sdelete:1}", "{Splaypara:60,2}"} << "scenes"
                                   << "1/0/Noon";
    // A scene number of 0 deletes all scenes of the group, so scene 2 of group 1 survives. In mode
    // 1 no group is named and the cache ends up empty.
    QTest::newRow("clear") << 2 << "clear" << true << QStringList{"{Pdelete:1,0}", "{Pplaypara:1,60}"}
                           << "scenes ; group 0" << "2/1/Night ; 0|Wall 1|b50|p0|i-1|c60|l|k0";
    QTest::newRow("clear matrix") << 1 << "clear" << true << QStringList{"{Sdelete:0}", "{Splaypara:60}"} << "scenes" << "";
    // The interval precedes the scenes, which keep the order given: 5, 2, 9 become 6, 3, 10. The
    // first 10 is thus the interval and the last one is scene 9.
    QTest::newRow("polling list") << 2 << "polling" << true << QStringList{"{Pplaypara:1,10,6,3,10}"} << "group 0"
                                  << "0|Wall 1|b50|p0|i-1|c10|l5,2,9|k0";
    QTest::newRow("polling list matrix") << 1 << "polling" << true << QStringList{"{Splaypara:10,6,3,10}"} << "group 0"
                                         << QString::fromUtf8("0|大屏 1|b50|p0|i-1|c10|l5,2,9|k0");
    QTest::newRow("start") << 2 << "start" << true << QStringList{"{Pplayback:1,1}"} << "group 0"
                           << "0|Wall 1|b50|p1|i-1|c60|l1|k0";
    QTest::newRow("stop matrix") << 1 << "stop" << true << QStringList{"{Splayback:0}"} << "group 0"
                                 << QString::fromUtf8("0|大屏 1|b50|p0|i-1|c60|l1|k0");
}

void tst_ProcLinkScenes::commands()
{
    QFETCH(int, mode);
    QFETCH(QString, op);
    QFETCH(bool, result);
    QFETCH(QStringList, lines);
    QFETCH(QString, probe);
    QFETCH(QString, expected);
    start(mode);
    ProcLinkManage *link = LinkFixture::link();
    const QStringList words = op.split(' ');
    // value() gives an empty string where the operation has no argument, and that converts to 0;
    // operator[] must not be used past the end.
    const int index = words.value(1).toInt();
    bool ok = false;
    if (words[0] == "load")
        ok = link->callScene(index, true);
    else if (words[0] == "save")
        ok = link->saveScene(index, "Name");
    else if (words[0] == "rename")
        ok = link->reNameScene(index, "Name");
    else if (words[0] == "delete")
        ok = link->deleteScene(index, true);
    else if (words[0] == "clear")
        ok = link->clearScene(true);
    else if (words[0] == "polling")
        ok = link->pollingScene({5, 2, 9}, 10, true);
    else if (words[0] == "start")
        ok = link->startPollingScene();
    else if (words[0] == "stop")
        ok = link->stopPollingScene();
    QCOMPARE(ok, result);
    // The class has a slot named commands() that hides the helper, hence the qualified name.
    QCOMPARE(ModelFixture::commands(*m_fake), lines);
    QCOMPARE(probes(probe), expected);
}

void tst_ProcLinkScenes::refusedLoadKeepsTheWindows()
{
    start(2);
    // Set after start(), which needs no scene load; the echo with success 0 counts as a refusal.
    m_fake->setHandler("Pload", [](const FakeRequest &r) { return FakeResponse::send(FakeProcessor::echo(r.line, 0)); });
    const QString before = probe("windows 0");
    QVERIFY(!LinkFixture::link()->callScene(0, true));
    QCOMPARE(probe("windows 0"), before);
}

void tst_ProcLinkScenes::loadDropsBackgroundWindowsWithoutBackground()
{
    FakeChassis::Scene scene;
    scene.index = 7;
    scene.group = 0;
    // The 16 in the first window marks it as a background window, the other two have no flags.
    // After the load windows 1 and 2 are left.
    scene.windows = {{0, 0, 0, 0, -1, 0, 0, 10, 10, 16, 1}, {0, 1, 1, 1, -1, 0, 0, 10, 10, 0, 1},
                     {0, 2, 2, 2, -1, 0, 0, 10, 10, 0, 1}};
    // The scene has to be in the chassis before start(), because callScene() works on the scenes
    // cached there.
    m_chassis->setScene(scene);
    start(2);
    // With false as second argument the scene is applied to the cache and no command is sent, as
    // the empty list below confirms.
    QVERIFY(LinkFixture::link()->callScene(7, false));
    QCOMPARE(probe("windows 0"), QString("1/0/1/-1/0,0,10,10/000 2/1/2/-1/0,0,10,10/000"));
    QVERIFY(ModelFixture::commands(*m_fake).isEmpty());
}

void tst_ProcLinkScenes::waitGrowsWithTheScene_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<bool>("result");
    // Reply after 250 ms; the wait is 100 ms plus 100 ms per window (load) or scene (clear).
    QTest::newRow("load of 2 windows") << "load 0" << true;
    // Without windows the wait stays at 100 ms and ends before the reply at 250 ms. Two windows or
    // two scenes extend it to 300 ms, which is enough.
    QTest::newRow("load of no window") << "load 1" << false;
    QTest::newRow("clear of 2 scenes") << "clear" << true;
}

void tst_ProcLinkScenes::waitGrowsWithTheScene()
{
    QFETCH(QString, op);
    QFETCH(bool, result);
    start(2);
    // Shortened after start(), so the initial queries still run with the usual waits.
    ProcLinkManage::Timings t = LinkFixture::fastTimings();
    t.commandWait = 100;
    t.perItemWait = 100;
    LinkFixture::link()->setTimings(t);
    for (const QByteArray word : {QByteArray("Pload"), QByteArray("Pdelete")})
        m_fake->setHandler(word, [](const FakeRequest &r) { return FakeResponse::send(FakeProcessor::echo(r.line), 250); });
    bool ok = false;
    if (op == "clear")
        ok = LinkFixture::link()->clearScene(true);
    else
        ok = LinkFixture::link()->callScene(op.split(' ')[1].toInt(), true);
    QCOMPARE(ok, result);
}

void tst_ProcLinkScenes::freeSceneIndex_data()
{
    QTest::addColumn<QList<int>>("scenes");
    QTest::addColumn<int>("free");
    QTest::newRow("gap") << QList<int>{0, 1, 2, 4} << 3;
    QList<int> all128;
    for (int i = 0; i < 128; ++i)
        all128 << i;
    QTest::newRow("128 scenes") << all128 << 128;
    QTest::newRow("129 scenes") << (QList<int>(all128) << 200) << 127;
    QTest::newRow("none") << QList<int>{} << 0;
}

// Builds the scene list in the cache from echoes handed straight to parsingData(), with no
// traffic. Both groups are emptied first, since the standard chassis brings scenes in each.
void tst_ProcLinkScenes::freeSceneIndex()
{
    QFETCH(QList<int>, scenes);
    QFETCH(int, free);
    start(2);
    ProcLinkManage *link = LinkFixture::link();
    link->parsingData(QString::fromUtf8(FakeProcessor::echo("{Pdelete:1,0}")));
    link->parsingData(QString::fromUtf8(FakeProcessor::echo("{Pdelete:2,0}")));
    // The echo counts from 1, so scene 3 is reported as 4.
    for (const int s : scenes)
        link->parsingData(QString::fromUtf8(FakeProcessor::echo(QStringLiteral("{Psave:1,%1,S}").arg(s + 1).toUtf8())));
    QCOMPARE(link->getFreeSceneIndex(), free);
}

void tst_ProcLinkScenes::pollingSignals()
{
    start(2);
    QSignalSpy spy(LinkFixture::link(), &ProcLinkManage::pollingStatus);
    QVERIFY(LinkFixture::link()->startPollingScene());
    QVERIFY(LinkFixture::link()->isPollingScene());
    QVERIFY(LinkFixture::link()->isPollingSceneCurrent());
    QVERIFY(LinkFixture::link()->stopPollingScene());
    QVERIFY(!LinkFixture::link()->isPollingScene());
    // One signal for the start and one for the stop; the second argument carries the new state.
    // Counted before the report below is parsed.
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(1).toBool(), true);
    QCOMPARE(spy.at(1).at(1).toBool(), false);
    // A report that group 1 began polling. isPollingScene() looks at the groups together,
    // isPollingSceneCurrent() just at the current one, which is still group 0.
    LinkFixture::link()->parsingData(QString::fromUtf8(FakeProcessor::echo("{Pplayback:2,1}")));
    QVERIFY(LinkFixture::link()->isPollingScene());
    QVERIFY(!LinkFixture::link()->isPollingSceneCurrent());
}

void tst_ProcLinkScenes::screenSize()
{
    start(2);
    ProcLinkManage *link = LinkFixture::link();
    // Without an argument the current group is measured.
    QCOMPARE(link->getScreenSize(), QSize(3840, 2160));
    QCOMPARE(link->getScreenSize(1), QSize(3840, 1080));
    QCOMPARE(link->getScreenSize(9), QSize(3840, 2160)); // the default 2 x 2 record
}

// Pins the binary layout byte by byte: a header of 33 bytes, then 32 bytes per window, so one
// window makes 65.
void tst_ProcLinkScenes::sceneFileLayout()
{
    NET_SDK::SCENE_INFO scene;
    scene.index = 0;
    scene.screenGroup = 0;
    const QByteArray empty = ProcLinkManage::sceneFileData(scene);
    QCOMPARE(empty.size(), 33);
    // The file name takes 13 bytes, padded with zeros. The length is passed because the
    // constructor would otherwise stop at the first zero.
    QCOMPARE(empty.left(13), QByteArray("P1_1.dat\0\0\0\0\0", 13));
    // The total size follows at offset 13 as a little-endian number and includes the header.
    QCOMPARE(qFromLittleEndian<quint32>(empty.constData() + 13), 33u);
    QCOMPARE(int(empty.at(17)), 1);
    QCOMPARE(int(empty.at(18)), 1);
    QCOMPARE(empty.mid(27), QByteArray(6, '\0'));

    NET_SDK::WINDOW_INFO w;
    w.screenGroup = 0;
    w.windowIndex = 3;
    w.prop2 = true;
    w.bkg = true;
    scene.windows.insert(w);
    const QByteArray one = ProcLinkManage::sceneFileData(scene);
    QCOMPARE(one.size(), 65);
    // Offsets count from the end of the header. The flags prop2 and bkg together give 0x14 here,
    // although the chassis scene below describes them as 2 | 16.
    QCOMPARE(uchar(one.at(33 + 22)), uchar(0x14));
    // The window number is stored with 10 added, so window 3 reads 13.
    QCOMPARE(qFromLittleEndian<quint16>(one.constData() + 33), quint16(13));
    // The chassis writes what the link reads.
    FakeChassis::Scene same;
    same.index = 0;
    same.group = 0;
    same.windows = {{0, 3, -1, -1, -1, 0, 0, 1920, 1080, 2 | 16, 1}};
    // Ties both writers together: a change to the layout on one side alone fails here.
    QCOMPARE(FakeChassis::sceneFile(same), one);
}

void tst_ProcLinkScenes::restoreWritesFilesThenNames()
{
    start(2);
    std::set<NET_SDK::SCENE_INFO> scenes;
    NET_SDK::SCENE_INFO big;
    big.index = 3;
    big.screenGroup = 1;
    big.name = "Big";
    // Forty windows give 33 + 40 * 32 = 1313 bytes, more than one piece of 1024, so the split is
    // exercised.
    for (int i = 0; i < 40; ++i) {
        NET_SDK::WINDOW_INFO w;
        w.screenGroup = 1;
        w.windowIndex = i;
        big.windows.insert(w);
    }
    scenes.insert(big);
    NET_SDK::SCENE_INFO small;
    small.index = 0;
    small.screenGroup = 0;
    small.name = "Small";
    scenes.insert(small);
    NET_SDK::SCENE_INFO skipped;
    // A scene with index -1 gets neither a file nor a name on the processor, but it is kept in the
    // cached list, as the last probe shows.
    skipped.index = -1;
    scenes.insert(skipped);
    QVERIFY(LinkFixture::link()->setSceneInfoList(scenes));
    // Files go out before names, and within both the set's order counts, not the order of
    // insertion. The path holds the group and the scene from 1: group 1, scene 3 is /S2/4.dat.
    QCOMPARE(ModelFixture::commands(*m_fake),
             (QStringList{"{File:W,/S1/1.dat,33}", "{File:W,/S2/4.dat,1313}", "{Rename:2,1,Small}", "{Rename:2,4,Big}"}));
    QCOMPARE(m_chassis->writtenFile("/S2/4.dat"), ProcLinkManage::sceneFileData(big));
    QCOMPARE(m_chassis->writtenFile("/S1/1.dat"), ProcLinkManage::sceneFileData(small));
    QList<int> pieces;
    // The file contents arrive as raw requests, which the command list above does not show. The
    // big file is cut into 1024 and the remaining 289 bytes.
    for (const FakeRequest &r : m_fake->requests()) {
        if (r.raw)
            pieces << r.line.size();
    }
    QCOMPARE(pieces, (QList<int>{33, 1024, 289}));
    QCOMPARE(probe("scenes"), QString("-1/-1/ 0/0/Small 3/1/Big"));
}

void tst_ProcLinkScenes::restoreWithUnsafeNameSendsNothing_data()
{
    // Each row contains one of the four characters that frame a command line, at the start, inside
    // or at the end of the name.
    QTest::addColumn<QString>("name");
    QTest::newRow("opening brace") << QStringLiteral("{Big");
    QTest::newRow("closing brace") << QStringLiteral("Big}");
    QTest::newRow("carriage return") << QStringLiteral("Big\r");
    QTest::newRow("line feed") << QStringLiteral("B\nig");
}

// The last scene's name is checked before the first scene file goes out: nothing is written.
void tst_ProcLinkScenes::restoreWithUnsafeNameSendsNothing()
{
    QFETCH(QString, name);
    start(2);
    const QString before = probe("scenes");
    std::set<NET_SDK::SCENE_INFO> scenes;
    NET_SDK::SCENE_INFO small;
    small.index = 0;
    small.screenGroup = 0;
    small.name = "Small";
    scenes.insert(small);
    NET_SDK::SCENE_INFO big;
    big.index = 3;
    big.screenGroup = 1;
    big.name = name;
    scenes.insert(big);
    QVERIFY(!LinkFixture::link()->setSceneInfoList(scenes));
    QCOMPARE(ModelFixture::commands(*m_fake), QStringList());
    // Looks at the raw pieces too, so file contents without a command would be noticed.
    QVERIFY(m_fake->requests().isEmpty());
    QVERIFY(m_chassis->writtenFile("/S1/1.dat").isEmpty());
    // The refused list must not replace the cached scenes either.
    QCOMPARE(probe("scenes"), before);
}

QTEST_MAIN(tst_ProcLinkScenes)
#include "tst_ProcLinkScenes.moc"
