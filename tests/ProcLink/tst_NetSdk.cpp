/*
 * Pins down plain values of NET_SDK: the starting state of its records, how records compare inside
 * a std::set, and the arithmetic that turns window and card numbers into ids, ports and layer
 * units. No connection or shared state is involved, so the tests can run in any order. The
 * table-driven tests get their rows from the slot of the same name plus `_data`, which Qt Test
 * runs first.
 */
#include "define.h"

#include <QMetaEnum>
#include <QtTest>

class tst_NetSdk : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void setKeepsFirstRecord();
    void windowOrdering();
    void sceneIndexUniqueOverGroups();
    void windowId_data();
    void windowId();
    void cardPresent_data();
    void cardPresent();
    void portPositions_data();
    void portPositions();
    void layerUnits_data();
    void layerUnits();
    void enumNames();
};

// The records are default-constructed and left untouched, so a changed initializer in a struct
// shows up here. Index-like members start at -1 because 0 is a usable index.
void tst_NetSdk::defaults()
{
    const NET_SDK::DEV_INFO dev;
    QCOMPARE(dev.mode, 2);
    QCOMPARE(dev.type, 48);
    QCOMPARE(dev.fanRpm, 2);
    QCOMPARE(dev.baudrate, 115200);
    QCOMPARE(dev.m, 1);
    QCOMPARE(dev.n, 1);
    QCOMPARE(dev.inputCount, 0);
    QVERIFY(!dev.join);

    const NET_SDK::NET_CFG net;
    QCOMPARE(net.port, 5000);
    QVERIFY(net.ip.isEmpty());

    const NET_SDK::CARD_PORT_INFO port;
    QCOMPARE(port.index, -1);
    QCOMPARE(port.screenGroup, -1);
    QCOMPARE(port.width, 1920);
    QCOMPARE(port.height, 1080);
    QCOMPARE(port.ores, -1);
    QCOMPARE(port.osd.font.pointSize(), 48);
    QCOMPARE(port.osd.foreground, QColor(Qt::white));
    QCOMPARE(port.osd.background, QColor(Qt::blue));
    QVERIFY(!port.osd.transparent);
    QVERIFY(port.audio.dmute);
    QCOMPARE(port.audio.dgain, 20);
    QVERIFY(port.audio.amute);
    QCOMPARE(port.audio.again, 20);

    // The two caption records start differently: a port caption is 48 points on an opaque
    // background, a screen caption 255 points and transparent.
    const NET_SDK::SCREEN_OSD_INFO osd;
    QCOMPARE(osd.font.pointSize(), 255);
    QVERIFY(osd.transparent);
    QCOMPARE(osd.index, -1);

    const NET_SDK::SCREEN_GROUP_INFO group;
    QCOMPARE(group.row, 2);
    QCOMPARE(group.col, 2);
    QCOMPARE(group.brightness, 50);
    QCOMPARE(group.timeCycle, 10);
    QCOMPARE(group.pollingIndex, -1);
    QCOMPARE(group.res, -1);
    QVERIFY(!group.enabled);

    const NET_SDK::WINDOW_INFO window;
    QCOMPARE(window.w, 1920);
    QCOMPARE(window.h, 1080);
    QCOMPARE(window.rev, 1);
    QCOMPARE(window.cropIndex, -1);

    const NET_SDK::SCENE_INFO scene;
    QCOMPARE(scene.pollingMark, -1);

    const NET_SDK::USER_INFO user;
    QCOMPARE(user.index, -1);
    for (bool flag : user.flags)
        QVERIFY(flag);
}

// Two records with equal index that differ only in name count as the same element, so insert()
// leaves the stored one alone. Code that wants to update a record has to remove it first.
void tst_NetSdk::setKeepsFirstRecord()
{
    std::set<NET_SDK::CARD_PORT_INFO> ports;
    NET_SDK::CARD_PORT_INFO first;
    first.index = 3;
    first.name = QStringLiteral("first");
    NET_SDK::CARD_PORT_INFO second = first;
    second.name = QStringLiteral("second");
    ports.insert(first);
    ports.insert(second);
    QCOMPARE(ports.size(), size_t(1));
    QCOMPARE(ports.begin()->name, QStringLiteral("first"));
    // Replacing is erase, then insert.
    ports.erase(second);
    // erase(second) removed the stored "first", as it goes by the ordering and not by the name.
    // Without it this insert would change nothing.
    ports.insert(second);
    QCOMPARE(ports.begin()->name, QStringLiteral("second"));
}

// Windows sort by screen group, then by window index. Inserted as (1,0), (0,5), (0,0), they must
// come out as (0,0), (0,5), (1,0).
void tst_NetSdk::windowOrdering()
{
    std::set<NET_SDK::WINDOW_INFO> windows;
    NET_SDK::WINDOW_INFO a;
    a.screenGroup = 1;
    a.windowIndex = 0;
    NET_SDK::WINDOW_INFO b;
    b.screenGroup = 0;
    b.windowIndex = 0;
    NET_SDK::WINDOW_INFO c;
    c.screenGroup = 0;
    c.windowIndex = 5;
    windows.insert(a);
    windows.insert(c);
    windows.insert(b);
    QCOMPARE(windows.size(), size_t(3));
    auto it = windows.begin();
    QCOMPARE(it->screenGroup, 0);
    QCOMPARE(it->windowIndex, 0);
    ++it;
    QCOMPARE(it->windowIndex, 5);
    ++it;
    QCOMPARE(it->screenGroup, 1);
}

// Unlike windows, scenes are told apart without their group: index 4 in group 0 and index 4 in
// group 1 collide, and the earlier record stays.
void tst_NetSdk::sceneIndexUniqueOverGroups()
{
    std::set<NET_SDK::SCENE_INFO> scenes;
    NET_SDK::SCENE_INFO a;
    a.index = 4;
    a.screenGroup = 0;
    NET_SDK::SCENE_INFO b;
    b.index = 4;
    b.screenGroup = 1;
    scenes.insert(a);
    scenes.insert(b);
    QCOMPARE(scenes.size(), size_t(1));
    QCOMPARE(scenes.begin()->screenGroup, 0);
}

// An id is group * 4000 + window * 4 + 1, so ids start at 1. Group 2, window 3 gives 8000 + 12 + 1
// = 8013. Window 999 of group 0 gives 3997, the last id before group 1 starts at 4001; a larger
// window index would run into the next group.
void tst_NetSdk::windowId_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("id");
    QTest::newRow("first") << 0 << 0 << 1;
    QTest::newRow("g2-w3") << 2 << 3 << 2 * 4000 + 3 * 4 + 1;
    QTest::newRow("g0-w999") << 0 << 999 << 3997;
    QTest::newRow("g5-w0") << 5 << 0 << 20001;
}

void tst_NetSdk::windowId()
{
    QFETCH(int, group);
    QFETCH(int, window);
    QFETCH(int, id);
    QCOMPARE(NET_SDK::windowId(group, window), id);
    // The way back must undo the formula exactly: for 3997, 3996 / 4000 is group 0 and 3996 / 4 is
    // window 999.
    QCOMPARE(NET_SDK::windowGroupFromId(id), group);
    QCOMPARE(NET_SDK::windowIndexFromId(id), window);
    QCOMPARE(NET_SDK::windowIndexFromId(id, group), window);
}

// Any type from 1 up to 253 counts as a card, even one without a name of its own such as 7. The
// rows sit on both edges: 0 and -1 below, 254 and 255 above.
void tst_NetSdk::cardPresent_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("present");
    QTest::newRow("empty") << 0 << false;
    QTest::newRow("hdmi") << 1 << true;
    QTest::newRow("between-named") << 7 << true;
    QTest::newRow("253") << 253 << true;
    QTest::newRow("254") << 254 << false;
    QTest::newRow("255") << 255 << false;
    QTest::newRow("negative") << -1 << false;
}

void tst_NetSdk::cardPresent()
{
    QFETCH(int, type);
    QFETCH(bool, present);
    QCOMPARE(NET_SDK::isCardPresent(type), present);
}

// Higher-resolution cards use fewer of the four positions: types 17 and 23 keep positions 0 and 2,
// types 24 and 32 only position 0, and 33 is back to four. Type 6 depends on the direction, with
// two input positions but four output positions.
void tst_NetSdk::portPositions_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("input");
    QTest::addColumn<QString>("ports"); // one character per position n = 0..3
    QTest::newRow("hdmi-in") << 1 << true << "1111";
    QTest::newRow("4k-17") << 17 << true << "1010";
    QTest::newRow("4k-23-out") << 23 << false << "1010";
    QTest::newRow("4k60-24") << 24 << true << "1000";
    QTest::newRow("4k60-32-out") << 32 << false << "1000";
    QTest::newRow("33") << 33 << true << "1111";
    QTest::newRow("ip-decoder-in") << 6 << true << "1010";
    QTest::newRow("ip-decoder-out") << 6 << false << "1111";
}

void tst_NetSdk::portPositions()
{
    QFETCH(int, type);
    QFETCH(bool, input);
    QFETCH(QString, ports);
    for (int n = 0; n < 4; ++n)
        QCOMPARE(NET_SDK::isPortPresent(type, n, input), ports.at(n) == QLatin1Char('1'));
}

// The units mirror the port tables: a card with four ports costs 1 per layer, one with two ports
// 2, one with a single port 4. The rows test both ends of the ranges 17 to 23 and 24 to 32.
void tst_NetSdk::layerUnits_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("units");
    QTest::newRow("hdmi") << 1 << 1;
    QTest::newRow("16") << 16 << 1;
    QTest::newRow("17") << 17 << 2;
    QTest::newRow("23") << 23 << 2;
    QTest::newRow("24") << 24 << 4;
    QTest::newRow("32") << 32 << 4;
    QTest::newRow("33") << 33 << 1;
}

void tst_NetSdk::layerUnits()
{
    QFETCH(int, type);
    QFETCH(int, units);
    QCOMPARE(NET_SDK::layerUnits(type), units);
}

void tst_NetSdk::enumNames()
{
    const QMetaEnum device = QMetaEnum::fromType<NET_SDK::_DEVICE_TYPE>();
    QCOMPARE(QByteArray(device.valueToKey(48)), QByteArray("_12_12"));
    // Clearing the lowest bit maps an odd type to its even neighbour: 49 & ~1 is 48, so both share
    // one key.
    QCOMPARE(QByteArray(device.valueToKey(49 & ~1)), QByteArray("_12_12"));
    // valueToKey() returns null for a number without an enumerator, so callers have to expect null
    // for an unknown device type.
    QCOMPARE(device.valueToKey(112), nullptr);
    QVERIFY(!device.isFlag());
    const QMetaEnum card = QMetaEnum::fromType<NET_SDK::_CARD_TYPE>();
    QCOMPARE(QByteArray(card.valueToKey(6)), QByteArray("IP_DECODER"));
    QCOMPARE(QByteArray(card.valueToKey(24)), QByteArray("HDMI_4K60"));
    // 254 is also the first type that the card table above treats as absent.
    QCOMPARE(int(NET_SDK::VALID_MAX), 254);
    QCOMPARE(int(NET_SDK::TOTAL), 254);
}

// The class with Q_OBJECT is declared in a .cpp, so its moc output has to be included below, or
// the meta-object would be undefined at link time.
QTEST_MAIN(tst_NetSdk)
#include "tst_NetSdk.moc"
