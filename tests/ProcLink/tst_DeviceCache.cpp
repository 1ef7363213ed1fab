// The device cache filled directly, without a link: layer renumbering by the input ports'
// layer units, scene calls, scene and group removal with what depends on them, the records of
// items that are not cached, free indexes and the loaded flags.

#include "DeviceCache.h"

#include <QtTest>

namespace {

// Four ports share a card, so ports 0, 4 and 8 lie on cards 0, 1 and 2. A group of -1 means that
// the port belongs to no screen group.
NET_SDK::_CARD_PORT_INFO port(int index, int type, int group = -1)
{
    NET_SDK::_CARD_PORT_INFO p;
    p.index = index;
    p.card = index / 4;
    p.type = type;
    p.screenGroup = group;
    return p;
}

// The source is the index of an input port; through that port's type it decides how many layer
// units the window takes.
NET_SDK::_WINDOW_INFO window(int group, int index, int z, int source, bool bkg = false)
{
    NET_SDK::_WINDOW_INFO w;
    w.screenGroup = group;
    w.windowIndex = index;
    w.zIndex = z;
    w.source = source;
    w.bkg = bkg;
    return w;
}

// Inputs 0 (HDMI, 1 unit), 4 (4K, 2 units) and 8 (4K60, 4 units); group 0 holds windows 0, 1, 2
// on them from the bottom up, group 1 one window.
DeviceCache layered()
{
    // Each zIndex is the sum of the units below it: window 1 starts at 1 above the one-unit input,
    // window 2 at 1 + 2 = 3. The expected layers in the tests rest on these numbers.
    DeviceCache cache;
    cache.replacePort(true, port(0, NET_SDK::HDMI));
    cache.replacePort(true, port(4, NET_SDK::HDMI_4K));
    cache.replacePort(true, port(8, NET_SDK::HDMI_4K60));
    cache.replaceWindow(window(0, 0, 0, 0));
    cache.replaceWindow(window(0, 1, 1, 4));
    cache.replaceWindow(window(0, 2, 3, 8));
    cache.replaceWindow(window(1, 0, 0, 8));
    return cache;
}

// Writes a group's windows as "windowIndex:zIndex" in the order the cache lists them. The expected
// strings are sorted by window index, so the comparison also relies on that order and not on the
// stacking.
QString layers(const DeviceCache &cache, int group)
{
    QStringList parts;
    for (const NET_SDK::_WINDOW_INFO &w : cache.windows(group))
        parts << QStringLiteral("%1:%2").arg(w.windowIndex).arg(w.zIndex);
    return parts.join(QLatin1Char(' '));
}

QString polling(const DeviceCache &cache, int group)
{
    QStringList parts;
    for (const int scene : cache.group(group).pollingList)
        parts << QString::number(scene);
    return parts.join(QLatin1Char(','));
}

// The mark gives the scene's place in its group's polling list; with -1 the scene stays out of the
// list.
NET_SDK::_SCENE_INFO scene(int index, int group, int mark = -1)
{
    NET_SDK::_SCENE_INFO s;
    s.index = index;
    s.screenGroup = group;
    s.pollingMark = mark;
    return s;
}

} // namespace

// Each test function builds its own cache, and each data row runs with a fresh one, so no test
// depends on what another left behind.
class tst_DeviceCache : public QObject
{
    Q_OBJECT

private slots:
    void layerChanges_data();
    void layerChanges();
    void callScene_data();
    void callScene();
    void scenesLeaveThePollingList();
    void deletedGroupFreesItsOutputs();
    void recordsNotCached();
    void freeIndexes();
    void forgetLinkKeepsTheModel();
};

void tst_DeviceCache::layerChanges_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("windowIndex");
    QTest::addColumn<QString>("group0");

    // Windows 1 and 2 close the gap and start at 0 and 2; window 0 goes above them at 2 + 4 = 6.
    QTest::newRow("top of the bottom window") << "top" << 0 << "0:6 1:0 2:2";
    QTest::newRow("top of the top window") << "top" << 2 << "0:0 1:1 2:3";
    // Window 2 takes units 0 to 3, so the others move up by 4, from 0 and 1 to 4 and 5.
    QTest::newRow("bottom of the top window") << "bottom" << 2 << "0:4 1:5 2:0";
    // Window 2 drops by the two units of the closed window, from 3 to 1; window 0 lies below it
    // and stays.
    QTest::newRow("close the 4K window") << "close" << 1 << "0:0 2:1";
    QTest::newRow("close the bottom window") << "close" << 0 << "1:0 2:2";
}

// Top and bottom renumber the window's own group by the layer units of the inputs; closing moves
// the windows above down by the closed window's units. Group 1 is never touched.
void tst_DeviceCache::layerChanges()
{
    QFETCH(QString, change);
    QFETCH(int, windowIndex);
    QFETCH(QString, group0);

    DeviceCache cache = layered();
    // 1 + 2 + 4 units of the three inputs; group 1's window is not counted.
    QCOMPARE(cache.groupLayerUnits(0), 7);
    const NET_SDK::_WINDOW_INFO target = cache.window(0, windowIndex);
    if (change == QLatin1String("top"))
        cache.topWindow(target);
    else if (change == QLatin1String("bottom"))
        cache.bottomWindow(target);
    else
        cache.closeWindow(target);
    QCOMPARE(layers(cache, 0), group0);
    QCOMPARE(layers(cache, 1), QString("0:0"));
}

void tst_DeviceCache::callScene_data()
{
    QTest::addColumn<bool>("background"); // the current group shows its background
    QTest::addColumn<QString>("group0");
    QTest::newRow("background on: all windows") << true << "5:0 6:1 7:2";
    // Background window 6 is dropped and both windows left go down by one, including window 5
    // below it: 0 becomes -1 and 2 becomes 1.
    QTest::newRow("background off: background windows dropped, layers shifted") << false << "5:-1 7:1";
}

// A called scene replaces its group's windows; other groups keep theirs.
void tst_DeviceCache::callScene()
{
    QFETCH(bool, background);
    QFETCH(QString, group0);

    // The cache starts with windows 0 to 2 in group 0. Their absence from the expected strings
    // shows that the call replaces the group's windows instead of adding to them.
    DeviceCache cache = layered();
    NET_SDK::_SCREEN_GROUP_INFO wall;
    wall.index = 0;
    wall.bkgValid = background;
    cache.replaceGroup(wall);
    NET_SDK::_SCENE_INFO called = scene(3, 0);
    called.windows = {window(0, 5, 0, 0), window(0, 6, 1, 0, true), window(0, 7, 2, 4)};
    cache.replaceScene(called);
    QVERIFY(cache.callScene(3));
    QCOMPARE(layers(cache, 0), group0);
    QCOMPARE(layers(cache, 1), QString("0:0"));
    QVERIFY(!cache.callScene(4));

    // In matrix mode the routing becomes the scene's.
    cache.devInfo().mode = 1;
    // The scene is stored again under index 3 so that the next call finds its routing. The route
    // with key 5 must be gone afterwards, which shows that the old routing is replaced and not
    // merged.
    called.routing = {{0, 2}, {1, 2}};
    cache.replaceScene(called);
    cache.route(5, 1);
    QVERIFY(cache.callScene(3));
    QCOMPARE(cache.routing(), (std::map<int, int>{{0, 2}, {1, 2}}));
}

void tst_DeviceCache::scenesLeaveThePollingList()
{
    DeviceCache cache;
    for (const int index : {0, 1}) {
        NET_SDK::_SCREEN_GROUP_INFO g;
        g.index = index;
        cache.replaceGroup(g);
    }
    // The marks 2, 0 and 1 of scenes 4, 2 and 7 give the order 2, 7, 4, whatever the order of
    // insertion or the index. Scene 9 has no mark, so the list of group 1 stays empty.
    cache.replaceScene(scene(4, 0, 2));
    cache.replaceScene(scene(2, 0, 0));
    cache.replaceScene(scene(7, 0, 1));
    cache.replaceScene(scene(9, 1));
    cache.orderPollingByMarks();
    QCOMPARE(polling(cache, 0), QString("2,7,4"));
    QCOMPARE(polling(cache, 1), QString());

    QVERIFY(cache.deleteScene(7));
    QCOMPARE(polling(cache, 0), QString("2,4"));
    QCOMPARE(cache.scene(7).index, -1);
    QVERIFY(!cache.deleteScene(7));
    // A scene index of -1 empties the group's whole polling list.
    cache.dropSceneFromPolling(0, -1);
    QCOMPARE(polling(cache, 0), QString());
    cache.eraseGroupScenes(0);
    QCOMPARE(int(cache.scenes().size()), 1);
    QCOMPARE(cache.scenes(1).begin()->index, 9);
}

void tst_DeviceCache::deletedGroupFreesItsOutputs()
{
    DeviceCache cache;
    cache.devInfo().outputCount = 12;
    cache.replacePort(false, port(0, NET_SDK::HDMI, 0));
    cache.replacePort(false, port(1, NET_SDK::HDMI, 0));
    cache.replacePort(false, port(2, NET_SDK::__NULL, 0)); // no card: left as it is
    cache.replacePort(false, port(3, NET_SDK::HDMI, 1));
    NET_SDK::_SCREEN_GROUP_INFO wall;
    wall.index = 0;
    for (const int output : {0, 1, 2})
        wall.cells.insert({output, 0, output, 0, 0, 10, 10, 1.0});
    cache.replaceGroup(wall);

    // The group's cells now cover outputs 1 and 3: 0 leaves, 3 joins from group 1.
    cache.assignOutputs(0, {1, 3}, {0, 1, 2});
    QCOMPARE(cache.outputPort(0).screenGroup, -1);
    QCOMPARE(cache.outputPort(1).screenGroup, 0);
    QCOMPARE(cache.outputPort(2).screenGroup, 0);
    QCOMPARE(cache.outputPort(3).screenGroup, 0);

    // Output 0 is put back into the group first, so that the deletion has two outputs with a card
    // to free. The deletion goes by the cells of the cached group, which are still 0, 1 and 2
    // because assigning outputs did not change them.
    cache.replacePort(false, port(0, NET_SDK::HDMI, 0));
    cache.deleteGroup(0);
    QCOMPARE(cache.group(0).index, -1);
    QCOMPARE(cache.outputPort(0).screenGroup, -1);
    QCOMPARE(cache.outputPort(1).screenGroup, -1);
    QCOMPARE(cache.outputPort(2).screenGroup, 0);
    QCOMPARE(cache.outputPort(3).screenGroup, 0); // not a cell of the group as cached

    // Output 3 lies on card 0 (3 / 4 = 0), so it takes the card's new value.
    cache.setCardResolution(0, 5);
    QCOMPARE(cache.outputPort(3).ores, 5);
}

void tst_DeviceCache::recordsNotCached()
{
    DeviceCache cache;
    cache.devInfo().outputCount = 12;
    cache.devInfo().inputCount = 12;
    // A missing record is told by index -1, but not for all kinds: a missing output port below
    // outputCount and a missing card come back with the index asked for. Callers must check a
    // card's type, which is __NULL here, and use hasWindow() for windows.
    QCOMPARE(cache.inputPort(3).index, -1);
    QCOMPARE(cache.outputPort(3).index, 3);
    QCOMPARE(cache.outputPort(12).index, -1);
    QCOMPARE(cache.inputCard(2).index, 2);
    QCOMPARE(cache.inputCard(2).type, int(NET_SDK::__NULL));
    QCOMPARE(cache.outputCard(2).index, 2);
    QCOMPARE(cache.group(4).index, -1);
    QCOMPARE(cache.scene(4).index, -1);
    const NET_SDK::WINDOW_INFO w = cache.window(2, 7);
    QCOMPARE(w.screenGroup, 2);
    QCOMPARE(w.windowIndex, 7);
    QCOMPARE(w.zIndex, -1);
    QVERIFY(!cache.hasWindow(2, 7));
    QCOMPARE(cache.inputImageIndex(), 13);

    // A change of a window not cached starts from the keys alone; one of a cached window keeps the rest.
    QCOMPARE(cache.changeWindow(2, 7, [](NET_SDK::_WINDOW_INFO &r) { r.x = 40; }).x, 40);
    QCOMPARE(cache.window(2, 7).w, 1920);
    // The callback edits the record, but the cache restores screenGroup and windowIndex. Without
    // that, the 99 would file the window under another key and the lookup of (2, 7) below would
    // miss the change.
    const NET_SDK::WINDOW_INFO changed = cache.changeWindow(2, 7, [](NET_SDK::_WINDOW_INFO &r) {
        r.w = 5;
        r.windowIndex = 99; // keys stay
    });
    QCOMPARE(changed.x, 40);
    QCOMPARE(changed.w, 5);
    QCOMPARE(int(cache.windows(2).size()), 1);
    QCOMPARE(cache.window(2, 7).w, 5);
    QVERIFY(!cache.isAdvanceCtrlCard());
    // Device type 49 alone turns the answer to true; the flag set by setAdvanceCtrlCard() is not
    // used here.
    cache.devInfo().type = 49;
    QVERIFY(cache.isAdvanceCtrlCard());
}

void tst_DeviceCache::freeIndexes()
{
    DeviceCache cache;
    for (const int index : {0, 1, 3})
        cache.replaceScene(scene(index, 0));
    QCOMPARE(cache.freeSceneIndex(), 2);
    // Indexes 0 to 128 make 129 scenes, so there is no gap to return and the result stays at 127,
    // an index already in use.
    for (int index = 0; index <= 128; ++index)
        cache.replaceScene(scene(index, 0));
    QCOMPARE(cache.freeSceneIndex(), 127); // more than 128 scenes

    cache.setCurrentGroup(1);
    cache.replaceWindow(window(1, 0, 0, 0));
    cache.replaceWindow(window(1, 2, 1, 0));
    // Window 1 of group 0 must not count: only the current group is searched, where 0 and 2 are
    // taken and 1 is free.
    cache.replaceWindow(window(0, 1, 0, 0));
    QCOMPARE(cache.freeWindowIndex(), 1);

    NET_SDK::_CARD_SLOT_INFO card;
    card.index = 0;
    cache.replaceCard(false, card);
    card.index = 1;
    cache.replaceCard(false, card);
    // Two output cards allow two groups and 32 windows.
    QCOMPARE(cache.maxGroupCount(), 2);
    QCOMPARE(cache.maxWindowCount(), 32);
    NET_SDK::_SCREEN_GROUP_INFO g;
    g.index = 1;
    cache.replaceGroup(g);
    QCOMPARE(cache.freeGroupIndex(), 0);
    g.index = 0;
    cache.replaceGroup(g);
    QCOMPARE(cache.freeGroupIndex(), -1); // as many groups as output cards
}

void tst_DeviceCache::forgetLinkKeepsTheModel()
{
    DeviceCache cache = layered();
    // Sets every part as loaded, so that a flag found false later can only have been cleared by
    // forgetLink().
    for (int part = 0; part < DeviceCache::PartCount; ++part)
        cache.setLoaded(DeviceCache::Part(part), true);
    cache.setAdvanceCtrlCard(true);
    cache.setCaption(0, NET_SDK::_SCREEN_OSD_INFO());
    cache.forgetLink();
    QVERIFY(!cache.isLoaded(DeviceCache::DevInfo));
    QVERIFY(!cache.isLoaded(DeviceCache::Inputs));
    QVERIFY(!cache.isLoaded(DeviceCache::Outputs));
    QVERIFY(cache.isLoaded(DeviceCache::Windows));
    // The captions stay marked as loaded although the caption itself is dropped, as the
    // hasCaption() check below shows.
    QVERIFY(cache.isLoaded(DeviceCache::Captions));
    QVERIFY(!cache.isAdvanceCtrlCard());
    QVERIFY(!cache.hasCaption(0));
    QCOMPARE(layers(cache, 0), QString("0:0 1:1 2:3"));
}

QTEST_MAIN(tst_DeviceCache)
#include "tst_DeviceCache.moc"
