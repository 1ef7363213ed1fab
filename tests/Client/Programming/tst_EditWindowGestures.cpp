// The Programming page's window gestures against the simulated chassis: inputs dropped from
// the real input tree, rectangles drawn, windows closed, moved, resized, maximised, zoomed,
// restacked, re-sourced and locked with the mouse and the window's context menu; the exact
// wire line of each, the canvas and the link's cache after the reply and after a refusal;
// the layer budget and the window count at their limits.
#include "ProgrammingTest.h"
#include "WallFixture.h"

#include "FakeChassis.h"
#include "FakeProcessor.h"
#include "LogCapture.h"
#include "Shell/MainWindow.h"
#include "NDAttributeBase.h"
#include "NDNodeBase.h"
#include "Screenshot.h"
#include "UICanvasScreenItem.h"

#include <QLabel>
#include <QPainter>
#include <QTranslator>
#include <QtTest>

using namespace ProgrammingTest;
using Window = FakeChassis::Window;

// Lets layerBudget_data() keep a whole list of windows in one column of its test table, and lets
// QFETCH take it out again under the same type.
Q_DECLARE_METATYPE(QList<Window>)

class tst_EditWindowGestures : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase() once and init() before each test function and again before each
    // of its data rows. So the login is shared, while each row starts from the wall that init()
    // sets up.
    void initTestCase();
    void init();

    // A slot named like a test with _data behind it fills that test's table, and the test then
    // runs once per row. The pairing is by name, so the two have to be renamed together.
    void dropOpensWindow_data();
    void dropOpensWindow();
    void openRefused_data();
    void openRefused();
    void rubberBandOpensWithSelectedInput();
    void rectangleRule_data();
    void rectangleRule();
    void layerBudget_data();
    void layerBudget();
    void windowCountCapsOnlyNewWindows();

    void closeButton();
    void closeRefusedKeepsItem();
    void deleteKeyClosesOnDevice();
    void moveByDrag();
    void moveByAttributeIsNormalised();
    void labelShowsRectangleSent_data();
    void labelShowsRectangleSent();
    void attributeArrowsStepWindow();
    void moveRefused();
    void moveOverBudgetIsUndoneNeverClosed_data();
    void moveOverBudgetIsUndoneNeverClosed();
    void moveOutsideWallCloses();
    void resizeByHandle();
    void maximiseAndRestore();
    void maximiseRefused();
    void zoomToScreenCells_data();
    void zoomToScreenCells();
    void zoomRefused();
    void topAndBottom();
    void bottomWithBackgroundWindow_data();
    void bottomWithBackgroundWindow();
    void sourceChangeSameWeight();
    void sourceChangeOtherWeight();
    void sourceChangeHeavierOverBudget();
    void sourceChangeReopensOldWindowWhenRefused();
    void lock();
    void lockedWindow();
    void contextMenuTexts_data();
    void contextMenuTexts();
    void layoutEditingSendsNothing();

private:
    // Modes used by the tests: 0 is free splicing, 5 a fixed layout, and 1 the mode in which the
    // custom layout can be edited.
    void setWindows(const QList<Window> &windows, int mode = 0);
    // Looks the item up afresh on each call and gives null when the window has no item on the
    // canvas. Tests call it again after a gesture that closes or reopens a window instead of
    // keeping an old pointer.
    UICanvasWindowItem *item(int windowIndex) const { return m_harness->windowItem(windowIndex); }

    // One page, one link and one simulated chassis for all tests. Whatever a test changes in them
    // stays until the next setWindows(), and that resets the wall, the windows and the recorded
    // lines but not, for example, the input selected in the tree.
    std::unique_ptr<PageHarness> m_harness;
};

// The chassis gets its standard contents before the login, so the page has a complete device to
// read when it connects.
void tst_EditWindowGestures::initTestCase()
{
    m_harness = std::make_unique<PageHarness>();
    WallFixture::standard(m_harness->chassis());
    QVERIFY(m_harness->login());
}

// An empty wall in free splicing mode. Tests that need windows call setWindows() a second time
// with their own list.
void tst_EditWindowGestures::init()
{
    setWindows({});
}

// The chassis holds these windows; the page shows them after a fresh read.
void tst_EditWindowGestures::setWindows(const QList<Window> &windows, int mode)
{
    // The wall is 2 x 2 screens of 1920 x 1080, so 3840 x 2160 in all. Screens 0 and 1 are on
    // outputs 0 and 1, the lower screens 2 and 3 on outputs 4 and 6. The coordinates in the tests
    // rest on this arrangement.
    FakeChassis *chassis = m_harness->chassis();
    FakeChassis::Group group = WallFixture::wall(0, QStringLiteral("Screen 1"), 2, 2, {0, 1, 4, 6});
    group.mode = mode;
    chassis->setGroup(group);
    chassis->setCurrentGroup(0);
    chassis->setWindows(windows);
    chassis->clearScenes();
    QVERIFY(m_harness->reload());
    // Forgets the lines the reload itself caused, so that lines() afterwards holds just what the
    // gesture under test sent. It has to come last.
    m_harness->clearLines();
}

// Port and clip go out counted from one: port 1 without a clip (-1) gives "2,0", port 2 with clip
// 1 gives "3,2". A record reads group/window/z/source/clip/rectangle/flags/r, and the number after
// r is also the second field of the line.
void tst_EditWindowGestures::dropOpensWindow_data()
{
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("clip");
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("record");

    // Screen 0 is output 0 (HDMI), screen 2 output 4 (an HDMI-4K card: rev 2).
    QTest::newRow("input on screen 0") << 1 << -1 << QPointF(960, 540) << "{Wopen:1,1,1,2,0,0,0,1920,1080}"
                                       << "0/0/z0/s1/c-1/0,0,1920x1080/---/r1";
    QTest::newRow("clip on screen 1") << 2 << 1 << QPointF(2880, 540) << "{Wopen:1,1,1,3,2,1920,0,1920,1080}"
                                      << "0/0/z0/s2/c1/1920,0,1920x1080/---/r1";
    // The point lies in screen 2, the lower left one, so the window fills 0,1080 to 1920,2160. Its
    // output card makes the second field 2 where the rows for the upper screens have 1.
    QTest::newRow("4K output card") << 1 << -1 << QPointF(960, 1620) << "{Wopen:1,2,1,2,0,0,1080,1920,1080}"
                                    << "0/0/z0/s1/c-1/0,1080,1920x1080/---/r2";
    QTest::newRow("4K60 input") << 8 << -1 << QPointF(2880, 540) << "{Wopen:1,1,1,9,0,1920,0,1920,1080}"
                                << "0/0/z0/s8/c-1/1920,0,1920x1080/---/r1";
}

// Drops one input on a free screen and follows the new window through four places: the wire line,
// the canvas item, the link's cache and the chassis. All must agree after the reply.
void tst_EditWindowGestures::dropOpensWindow()
{
    QFETCH(int, port);
    QFETCH(int, clip);
    QFETCH(QPointF, at);
    QFETCH(QString, line);
    QFETCH(QString, record);
    // The clip has to exist on the chassis and be read by the page before the drop, or the tree
    // has no row to drag. The reload's own lines are then cleared, because the test expects
    // exactly one.
    if (clip >= 0) {
        m_harness->chassis()->setClip(port, clip, 0, 0, 960, 540);
        QVERIFY(m_harness->reload());
        m_harness->clearLines();
    }

    QVERIFY(inputRow(*m_harness, port, clip));
    QVERIFY(dropInput(*m_harness, port, clip, at));
    QCOMPARE(m_harness->lines(), QStringList{line});
    QCOMPARE(itemRecords(*m_harness), QStringList{record});
    UICanvasWindowItem *opened = item(0);
    // An item's z value is the chassis z plus one, so the first window, at z 0, is at 1.
    QCOMPARE(opened->zValue(), 1.0);
    QVERIFY(opened->isSelected());
    QVERIFY(opened->isItemResizeable());
    QCOMPARE(cachedRecords(0), QStringList{record});
    QCOMPARE(m_harness->chassis()->windows(0).size(), 1);
    QCOMPARE(m_harness->chassis()->windows(0).first().source, port);
}

// The wall already holds window 0, so the refused one would be window 1. Window numbers on the
// wire go up in fours from 1 (index 0 is 1, index 1 is 5, index 2 is 9), hence the 5 in the line.
// The other two rows are stopped by the page and send nothing.
void tst_EditWindowGestures::openRefused_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("device refuses") << "refuse" << "开窗失败！" << QStringList{"{Wopen:1,1,5,2,0,0,0,1920,1080}"};
    QTest::newRow("input not present") << "absent" << "请选择信号源！" << QStringList{};
    QTest::newRow("wall without outputs") << "no outputs" << "大屏无效！" << QStringList{};
}

// A refused open leaves the canvas as it was: the windows already there stay, no item for
// the refused one remains.
void tst_EditWindowGestures::openRefused()
{
    QFETCH(QString, how);
    QFETCH(QString, toast);
    QFETCH(QStringList, lines);
    setWindows({WallFixture::window(0, 0, 0, 2, 1920, 0, 1920, 1080)});
    int port = 1;
    if (how == "refuse") {
        m_harness->chassis()->refuseNext("Wopen");
    } else if (how == "absent") {
        port = 5; // the HDMI-4K card has no port 5: the tree has no row, the page checks
    } else {
        // All four screens lose their output. The page learns of it by the reload, and the
        // snapshot in "before" is taken after that, so it describes the canvas as the drop finds
        // it.
        m_harness->chassis()->setGroup(WallFixture::wall(0, QStringLiteral("Screen 1"), 2, 2, {-1, -1, -1, -1}));
        QVERIFY(m_harness->reload());
        m_harness->clearLines();
    }
    const QStringList before = itemRecords(*m_harness);
    LogCapture log;
    // Without a tree row there is nothing to drag, so this row calls openWindow() directly and
    // also checks that it returns false.
    if (how == "absent")
        QVERIFY(!m_harness->editWindow()->openWindow(0, 0, 1920, 1080, port, -1));
    else
        QVERIFY(dropInput(*m_harness, port, -1, QPointF(960, 540)));
    QCOMPARE(m_harness->lines(), lines);
    QCOMPARE(itemRecords(*m_harness), before);
    // The node tree is compared as well as the items: a node left behind by the refused window
    // would make the count one too high.
    QCOMPARE(m_harness->names(QStringLiteral("WindowNode")).size(), before.size());
    QCOMPARE(m_harness->toastText(), toast);
    QVERIFY(log.contains(toast, QtCriticalMsg));
    if (how == "no outputs")
        m_harness->chassis()->setGroup(WallFixture::wall(0, QStringLiteral("Screen 1"), 2, 2, {0, 1, 4, 6}));
}

// A rectangle drawn on empty canvas opens the input selected in the tree. The line is compared
// with the rectangle the item ended up with, since the exact corners depend on the scale of the
// view.
void tst_EditWindowGestures::rubberBandOpensWithSelectedInput()
{
    InputSignalWidget *tree = inputs(*m_harness);
    tree->setCurrentIndex(2);
    QCOMPARE(tree->getSelectSignal().value("index").toInt(), 2);
    UICanvasView *view = m_harness->view();
    CanvasTest::drag(view, QPointF(101, 301), QPointF(1001, 1001));
    QCOMPARE(m_harness->lines().size(), 1);
    const QString line = m_harness->lines().first();
    // The band's corners come back from view pixels: the rectangle rule makes x and w even.
    const NET_SDK::WINDOW_INFO opened = item(0)->getWindowInfo();
    QCOMPARE(opened.source, 2);
    QCOMPARE(opened.x % 2, 0);
    QCOMPARE(opened.w % 2, 0);
    QCOMPARE(line, QStringLiteral("{Wopen:1,1,1,3,0,%1,%2,%3,%4}").arg(opened.x).arg(opened.y).arg(opened.w).arg(opened.h));
    // The tolerance allows for whole view pixels and the rounding to even numbers. The width
    // depends on two corners, so it gets twice the room of x.
    QVERIFY(qAbs(opened.x - 101) <= 8 && qAbs(opened.w - 900) <= 16);

    // Under a fixed layout a drawn rectangle opens nothing.
    setWindows({}, 5);
    CanvasTest::drag(view, QPointF(101, 301), QPointF(1001, 1001));
    QCOMPARE(m_harness->lines(), QStringList());
    QVERIFY(m_harness->windowItems().isEmpty());
}

// The expected values show a rounding upwards. x becomes even and is at least -4096, so 3 gives 4
// and -4095 gives -4094. The width goes up to a multiple of 2, 4 or 8 by input type: 1921 gives
// 1922, 1924 or 1928. Without widthStep type 24 rounds to 2 as well. The height stays, and of the
// y values here just -91 changes.
void tst_EditWindowGestures::rectangleRule_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("widthStep");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("y -91") << QRect(10, -91, 100, 100) << 1 << true << QRect(10, -90, 100, 100);
    QTest::newRow("y -93 kept") << QRect(10, -93, 100, 100) << 1 << true << QRect(10, -93, 100, 100);
    QTest::newRow("x -5000") << QRect(-5000, 0, 100, 100) << 1 << true << QRect(-4096, 0, 100, 100);
    QTest::newRow("x -4095") << QRect(-4095, 0, 100, 100) << 1 << true << QRect(-4094, 0, 100, 100);
    QTest::newRow("w 1921 HDMI") << QRect(0, 0, 1921, 7) << 1 << true << QRect(0, 0, 1922, 7);
    QTest::newRow("w 1921 4K") << QRect(0, 0, 1921, 7) << 17 << true << QRect(0, 0, 1924, 7);
    QTest::newRow("w 1921 4K60") << QRect(0, 0, 1921, 7) << 24 << true << QRect(0, 0, 1928, 7);
    QTest::newRow("w 1921 4K60 zoom") << QRect(0, 0, 1921, 7) << 24 << false << QRect(0, 0, 1922, 7);
    QTest::newRow("w 1928 4K60 kept") << QRect(3, 3, 1928, 7) << 24 << true << QRect(4, 3, 1928, 7);
}

// normalizedRect() is called without an item or a link, so this test needs no windows on the wall.
void tst_EditWindowGestures::rectangleRule()
{
    QFETCH(QRect, rect);
    QFETCH(int, type);
    QFETCH(bool, widthStep);
    QFETCH(QRect, expected);
    QCOMPARE(EditWindow::normalizedRect(rect, type, widthStep), expected);
}

// A card can carry 8 units. A window costs its input's weight on each screen it covers: 1 for
// ports 1 and 2, 2 for port 4, 4 for port 8. Screens 2 and 3 belong to card 1 and have a budget of
// their own.
void tst_EditWindowGestures::layerBudget_data()
{
    QTest::addColumn<QList<Window>>("windows");
    QTest::addColumn<bool>("background");
    QTest::addColumn<int>("port");
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<bool>("accepted");

    // Output card 0 drives screens 0 and 1.
    // The windows leave room on their screens, so that inputs can be dropped on the screens.
    const Window k60a = WallFixture::window(0, 0, 0, 8, 0, 0, 960, 540);
    // The second 4K60 window is on screen 1 and begins at z 4, because the first one takes up the
    // four levels 0 to 3.
    const Window k60b = WallFixture::window(0, 1, 4, 8, 1920, 0, 960, 540);
    QTest::newRow("4 + 4 units on card 0: a second 4K60 window fits")
        << QList<Window>{k60a} << false << 8 << QPointF(2880, 540) << true;
    // 8 + 1 = 9 units. The point is on screen 0 but outside the 960 x 540 window there; on the
    // window, the drop would change that window's source instead of opening a new one.
    QTest::newRow("8 units on card 0: a third window is refused")
        << QList<Window>{k60a, k60b} << false << 1 << QPointF(1440, 810) << false;
    QTest::newRow("8 units on card 0: a window on card 1 fits")
        << QList<Window>{k60a, k60b} << false << 1 << QPointF(960, 1620) << true;
    // 4 for the window on screen 0, 1 for the picture and 4 for the new window make 9. Without the
    // picture the same drop fits, as the first row shows.
    QTest::newRow("a background picture takes 1 unit")
        << QList<Window>{k60a} << true << 8 << QPointF(2880, 540) << false;
    // A 4K window over screens 0 and 1 counts 2 on each: 4 units on card 0.
    const Window wide = WallFixture::window(0, 0, 0, 4, 960, 0, 1920, 1080);
    // Both windows run from x 960 to 2880 and so cover part of screens 0 and 1: 2 x 2 units each,
    // 8 together, and the new window would add 4. The drop at x 480 is left of both.
    QTest::newRow("a 2-unit window over two screens of a card takes 4")
        << QList<Window>{wide, WallFixture::window(0, 1, 2, 4, 960, 100, 1920, 900)} << false << 8 << QPointF(480, 540)
        << false;
    // The lower window starts at y 1080, exactly where screen 0 ends. If touching counted, card 0
    // would have 4 + 4 units already and the new 4 would not fit; as it is, the sum is 8.
    QTest::newRow("edge contact does not count")
        << QList<Window>{k60a, WallFixture::window(0, 1, 4, 8, 0, 1080, 1920, 1080)} << false << 8
        << QPointF(2880, 540) << true;
}

void tst_EditWindowGestures::layerBudget()
{
    QFETCH(QList<Window>, windows);
    QFETCH(bool, background);
    QFETCH(int, port);
    QFETCH(QPointF, at);
    QFETCH(bool, accepted);
    setWindows(windows);
    // The picture goes straight onto the item of screen 1, without the device. It is set after
    // setWindows(), which reads the page afresh.
    if (background) {
        QPixmap picture(16, 16);
        picture.fill(Qt::red);
        m_harness->screenItems().at(1)->setPixmap(picture);
    }
    const int before = m_harness->windowItems().size();
    QVERIFY(dropInput(*m_harness, port, -1, at));
    QCOMPARE(m_harness->windowItems().size(), before + (accepted ? 1 : 0));
    // An accepted drop sends one line. A refused one sends none, since the budget is checked
    // before anything goes to the device.
    QCOMPARE(m_harness->lines().size(), accepted ? 1 : 0);
    if (!accepted)
        QCOMPARE(m_harness->toastText(), QStringLiteral("资源超限，操作无效！"));
}

// 16 windows per output card over every wall: at the cap a new window is refused, while the
// windows there still move (a move adds no window).
void tst_EditWindowGestures::windowCountCapsOnlyNewWindows()
{
    // One window on the wall shown and 47 on another wall make 48, the cap of three cards with 16
    // windows each. The other wall's windows count although the canvas does not show them, so
    // there is a single item at the end.
    QList<Window> windows{WallFixture::window(0, 0, 0, 1, 0, 0, 960, 540)};
    for (int i = 0; i < 47; ++i)
        windows << WallFixture::window(1, i, i, 1, 0, 0, 100, 100);
    setWindows(windows);
    QCOMPARE(int(ProcLinkManage::getInstance()->getWindowInfoListAll(false).size()), 48);
    QCOMPARE(ProcLinkManage::getInstance()->getMaxWindowCount(), 48);
    QVERIFY(dropInput(*m_harness, 2, -1, QPointF(2880, 540)));
    QCOMPARE(m_harness->lines(), QStringList());
    QCOMPARE(m_harness->toastText(), QStringLiteral("资源超限，操作无效！"));
    QCOMPARE(m_harness->windowItems().size(), 1);

    // Setting a geometry attribute of the item's node with true as the second argument stands for
    // a value entered in the attribute panel, and starts the same move as a gesture.
    item(0)->getCurrentNode()->getAttribute(QStringLiteral("xPt"))->setValue(QVariant(1000.0), true);
    QCOMPARE(m_harness->lines(), QStringList{"{Wmove:1,1,1000,0,960,540}"});
    QCOMPARE(item(0)->pos(), QPointF(1000, 0));
}

void tst_EditWindowGestures::closeButton()
{
    // Window 1 (a 4K input, 2 units) is between window 0 and window 2.
    setWindows({WallFixture::window(0, 0, 0, 1, 0, 0, 960, 540), WallFixture::window(0, 1, 1, 4, 200, 200, 960, 540),
                WallFixture::window(0, 2, 3, 2, 400, 400, 960, 540)});
    UICanvasWindowItem *middle = item(1);
    // Window 0 is at z 0, window 1 takes levels 1 and 2 with its 2 units, and window 2 is at z 3,
    // so its item is at 4. Closing window 1 frees two levels and brings window 2 to z 1, item
    // value 2.
    QCOMPARE(item(2)->zValue(), 4.0);
    // A click selects the window; its buttons show with the next paint.
    const QPointF body = visiblePoint(*m_harness, middle);
    CanvasTest::press(m_harness->view(), body);
    CanvasTest::release(m_harness->view(), body);
    QVERIFY(middle->isSelected());
    QCOMPARE(m_harness->view()->scene()->selectedItems().size(), 1);
    QTRY_VERIFY(!middle->closeButtonRect().isEmpty());
    // The button's rectangle is in the item's own coordinates and has to be mapped to the scene
    // before it can be clicked. It is empty until the window has been painted, which is why the
    // test waits above.
    const QPointF button = middle->mapToScene(middle->closeButtonRect().center());
    CanvasTest::press(m_harness->view(), button);
    CanvasTest::release(m_harness->view(), button);
    QCOMPARE(m_harness->lines(), QStringList{"{Wshut:1,5}"});
    QVERIFY(!item(1));
    // The window above dropped by the closed window's weight, on the canvas and in the cache.
    QCOMPARE(item(2)->zValue(), 2.0);
    QCOMPARE(item(0)->zValue(), 1.0);
    QCOMPARE(chassisWindows(m_harness->chassis(), 0),
             (QStringList{"0/z0/s1/0,0,960x540/p0", "2/z1/s2/400,400,960x540/p0"}));
}

void tst_EditWindowGestures::closeRefusedKeepsItem()
{
    setWindows({WallFixture::window(0, 0, 0, 1, 0, 0, 960, 540)});
    // refuseNext() holds for one command: the next line of that name is refused and later ones are
    // accepted again. The refusal tests here rely on it.
    m_harness->chassis()->refuseNext("Wshut");
    QVERIFY(contextAction(*m_harness, item(0), QStringLiteral("Close")));
    QCOMPARE(m_harness->lines(), QStringList{"{Wshut:1,1}"});
    QVERIFY(item(0));
    QCOMPARE(m_harness->toastText(), QStringLiteral("关窗失败！"));
    // The cache follows the device's reply and not the request, so the window is still in it after
    // the refusal.
    QCOMPARE(cachedRecords(0).size(), 1);
}

// Delete on the canvas closes the window on the device instead of removing only the item.
void tst_EditWindowGestures::deleteKeyClosesOnDevice()
{
    setWindows({WallFixture::window(0, 0, 0, 1, 0, 0, 960, 540)});
    item(0)->setSelected(true);
    CanvasTest::key(m_harness->view(), Qt::Key_Delete);
    QCOMPARE(m_harness->lines(), QStringList{"{Wshut:1,1}"});
    QVERIFY(m_harness->windowItems().isEmpty());
    QVERIFY(m_harness->chassis()->windows(0).isEmpty());

    // Pasting puts nothing on the wall.
    setWindows({WallFixture::window(0, 0, 0, 1, 0, 0, 960, 540)});
    item(0)->setSelected(true);
    CanvasTest::key(m_harness->view(), Qt::Key_C, Qt::ControlModifier);
    CanvasTest::key(m_harness->view(), Qt::Key_V, Qt::ControlModifier);
    // Copy and paste would otherwise add an item for which the chassis has no window, so neither
    // the number of items nor the recorded lines may change.
    QCOMPARE(m_harness->windowItems().size(), 1);
    QCOMPARE(m_harness->lines(), QStringList());
}

// The drag starts inside the body, well away from the corner with the resize handle. Its end falls
// on some view pixel, so the expected line is built from the item's record, and chassis and cache
// are compared with the same record.
void tst_EditWindowGestures::moveByDrag()
{
    setWindows({WallFixture::window(0, 0, 0, 1, 0, 0, 960, 540)});
    UICanvasWindowItem *window = item(0);
    window->setSelected(true);
    CanvasTest::drag(m_harness->view(), QPointF(480, 300), QPointF(1481, 801));
    const QString line = m_harness->lines().value(0);
    QCOMPARE(m_harness->lines().size(), 1);
    const NET_SDK::WINDOW_INFO moved = item(0)->getWindowInfo();
    QCOMPARE(moved.x % 2, 0);
    QCOMPARE(line, QStringLiteral("{Wmove:1,1,%1,%2,960,540}").arg(moved.x).arg(moved.y));
    QCOMPARE(item(0)->pos(), QPointF(moved.x, moved.y));
    QCOMPARE(m_harness->chassis()->windows(0).first().x, moved.x);
    QCOMPARE(cachedRecords(0), QStringList{record(moved)});
}

// A position typed into the attribute panel goes through the rectangle rule too.
void tst_EditWindowGestures::moveByAttributeIsNormalised()
{
    // The chassis holds an odd width of 961. Only y is typed, but a move sends the full rectangle
    // and all of it goes through the rule: y -91 becomes -90, and 961 becomes 964 because port 4
    // needs a multiple of 4.
    setWindows({WallFixture::window(0, 0, 0, 4, 0, 0, 961, 540)});
    NDNodeBase *node = item(0)->getCurrentNode();
    node->getAttribute(QStringLiteral("yPt"))->setValue(QVariant(-91.0), true);
    QCOMPARE(m_harness->lines(), QStringList{"{Wmove:1,1,0,-90,964,540}"});
    QCOMPARE(item(0)->pos(), QPointF(0, -90));
    QCOMPARE(item(0)->size(), QSize(964, 540));
}

void tst_EditWindowGestures::labelShowsRectangleSent_data()
{
    QTest::addColumn<QString>("gesture");
    QTest::newRow("drag") << "drag";
    QTest::newRow("width typed") << "width";
    QTest::newRow("zoom") << "zoom";
    QTest::newRow("zoom back") << "unzoom";
}

// The information block of a window shows the rectangle the processor was given, after the
// rectangle rule, not the one the gesture ended on.
void tst_EditWindowGestures::labelShowsRectangleSent()
{
    QFETCH(QString, gesture);
    // Odd position and size on purpose: the rectangle sent then differs from the one on the canvas
    // before the rule, and a label with the old numbers would be noticed.
    setWindows({WallFixture::window(0, 0, 0, 4, 101, 101, 401, 301)});
    UICanvasWindowItem *window = item(0);
    window->setSelected(true);
    if (gesture == QLatin1String("drag")) {
        CanvasTest::drag(m_harness->view(), QPointF(300, 300), QPointF(995, 1219));
    } else if (gesture == QLatin1String("width")) {
        window->getCurrentNode()->getAttribute(QStringLiteral("width"))->setValue(QVariant(803), true);
    } else {
        // The first double click zooms in, the second goes back. For "unzoom" the line of the
        // first is cleared, so that one line is left to compare, and the centre is worked out
        // again because the window has moved.
        QTest::mouseDClick(m_harness->view()->viewport(), Qt::LeftButton, {}, m_harness->viewPoint(centre(window)));
        if (gesture == QLatin1String("unzoom")) {
            m_harness->clearLines();
            QTest::mouseDClick(m_harness->view()->viewport(), Qt::LeftButton, {}, m_harness->viewPoint(centre(window)));
        }
    }
    QCOMPARE(m_harness->lines().size(), 1);
    // Takes the text after the colon, drops the closing brace and splits at the commas.
    // "{Wmove:1,1,x,y,w,h}" gives six fields, with the rectangle in fields 2 to 5.
    const QStringList sent = m_harness->lines().first().section(':', 1).chopped(1).split(',');
    QCOMPARE(sent.size(), 6);
    // Read before anything asks the item for its record (which takes the item's geometry).
    const QString info = window->infoText();
    QVERIFY2(info.contains(QStringLiteral("Pos:(%1, %2)").arg(sent.at(2), sent.at(3))),
             qPrintable(info + sent.join(',')));
    QVERIFY2(info.contains(QStringLiteral("Size:(%1, %2)").arg(sent.at(4), sent.at(5))),
             qPrintable(info + sent.join(',')));
    QCOMPARE(window->pos(), QPointF(sent.at(2).toInt(), sent.at(3).toInt()));
}

// One click on an arrow of a position or size box of the attribute panel moves the window by
// one step, the step the rectangle rule keeps: 2 for x and the width, 4 for the width of a 4K
// input.
void tst_EditWindowGestures::attributeArrowsStepWindow()
{
    setWindows({WallFixture::window(0, 0, 0, 4, 100, 100, 960, 540)});
    // Selects the window anew so that the panel changes to it, then waits until the panel is
    // visible; a click on a hidden spin box would do nothing.
    m_harness->view()->scene()->clearSelection();
    item(0)->setSelected(true);
    EditWindowAttributWidget *panel = m_harness->editWindow()->attributWidget();
    QTRY_VERIFY(panel->currentPanel() && panel->currentPanel()->isVisible());
    // The box of a row: the row holds its tag label and its spin box.
    const auto box = [panel](const QString &tag) -> QSpinBox * {
        // A spin box is found by the label beside it under the same parent. The tag must equal the
        // label's text in full, with its trailing space, otherwise the result is null and the
        // check below fails.
        for (QSpinBox *spin : panel->currentPanel()->findChildren<QSpinBox *>()) {
            const QLabel *label = spin->parentWidget()->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
            if (label && label->text() == tag)
                return spin;
        }
        return nullptr;
    };
    const auto click = [](QSpinBox *spin, QStyle::SubControl arrow) {
        QTest::mouseClick(spin, Qt::LeftButton, {}, spinButtonRect(spin, arrow).center());
    };
    QSpinBox *x = box(QStringLiteral("X Postion: "));
    QSpinBox *width = box(QStringLiteral("Width: "));
    QVERIFY(x && width);
    QCOMPARE(x->value(), 100);
    // The steps build on each other: x goes 100, 102, 100 and then the width 960, 964, 960. Each
    // line holds the whole rectangle, so a changed order would need other expected lines. At the
    // end the window is back where it began.
    const QList<std::tuple<QSpinBox *, QStyle::SubControl, QString, int>> steps{
        {x, QStyle::SC_SpinBoxUp, "{Wmove:1,1,102,100,960,540}", 102},
        {x, QStyle::SC_SpinBoxDown, "{Wmove:1,1,100,100,960,540}", 100},
        {width, QStyle::SC_SpinBoxUp, "{Wmove:1,1,100,100,964,540}", 964},
        {width, QStyle::SC_SpinBoxDown, "{Wmove:1,1,100,100,960,540}", 960},
    };
    for (const auto &step : steps) {
        m_harness->clearLines();
        click(std::get<0>(step), std::get<1>(step));
        QCOMPARE(m_harness->lines(), QStringList{std::get<2>(step)});
        QCOMPARE(std::get<0>(step)->value(), std::get<3>(step));
    }
    QCOMPARE(item(0)->pos(), QPointF(100, 100));
    QCOMPARE(item(0)->size(), QSize(960, 540));
}

void tst_EditWindowGestures::moveRefused()
{
    setWindows({WallFixture::window(0, 0, 0, 1, 100, 100, 960, 540)});
    m_harness->chassis()->refuseNext("Wmove");
    item(0)->getCurrentNode()->getAttribute(QStringLiteral("xPt"))->setValue(QVariant(1100.0), true);
    QCOMPARE(m_harness->lines(), QStringList{"{Wmove:1,1,1100,100,960,540}"});
    QCOMPARE(m_harness->toastText(), QStringLiteral("移动窗口失败！"));
    // The device kept the window where it was, and so does the canvas.
    QCOMPARE(item(0)->pos(), QPointF(100, 100));
    QCOMPARE(m_harness->chassis()->windows(0).first().x, 100);
}

// The same move is tried in free splicing and in a fixed layout; in both the window has to go back
// to its old place and stay open.
void tst_EditWindowGestures::moveOverBudgetIsUndoneNeverClosed_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("free splicing") << 0;
    QTest::newRow("fixed layout") << 5;
}

void tst_EditWindowGestures::moveOverBudgetIsUndoneNeverClosed()
{
    QFETCH(int, mode);
    // Card 0 holds 8 units on screen 1; a window moved there from card 1 would make 9.
    setWindows({WallFixture::window(0, 0, 0, 8, 1920, 0, 1920, 1080), WallFixture::window(0, 1, 4, 8, 1920, 0, 1920, 1080),
                WallFixture::window(0, 2, 8, 1, 100, 1180, 800, 400)},
               mode);
    UICanvasWindowItem *window = item(2);
    NDNodeBase *node = window->getCurrentNode();
    // y 100 takes the window from screen 2 to screen 0. That is card 0 as well, although the two
    // heavy windows are on screen 1: 4 + 4 + 1 = 9. The page refuses it itself, so no line is
    // sent.
    node->getAttribute(QStringLiteral("yPt"))->setValue(QVariant(100.0), true);
    QCOMPARE(m_harness->toastText(), QStringLiteral("资源超限，操作无效！"));
    QCOMPARE(m_harness->lines(), QStringList());
    QVERIFY(item(2));
    QCOMPARE(item(2)->pos(), QPointF(100, 1180));
    QCOMPARE(m_harness->chassis()->windows(0).size(), 3);
}

void tst_EditWindowGestures::moveOutsideWallCloses()
{
    setWindows({WallFixture::window(0, 0, 0, 1, 100, 100, 960, 540)});
    NDNodeBase *node = item(0)->getCurrentNode();
    // With x -1000 and a width of 960 the right edge is at -40, so nothing of the window is left
    // on the wall. It is then closed, and no move is sent before that.
    node->getAttribute(QStringLiteral("xPt"))->setValue(QVariant(-1000.0), true);
    QCOMPARE(m_harness->lines(), QStringList{"{Wshut:1,1}"});
    QVERIFY(m_harness->windowItems().isEmpty());
    QVERIFY(m_harness->chassis()->windows(0).isEmpty());
}

void tst_EditWindowGestures::resizeByHandle()
{
    setWindows({WallFixture::window(0, 0, 0, 4, 0, 0, 960, 540)});
    UICanvasWindowItem *window = item(0);
    window->setSelected(true);
    // The handle sits at the bottom right corner.
    CanvasTest::drag(m_harness->view(), QPointF(958, 538), QPointF(1401, 701));
    QCOMPARE(m_harness->lines().size(), 1);
    const NET_SDK::WINDOW_INFO resized = item(0)->getWindowInfo();
    // An input of a 4K card: the width is a multiple of 4.
    QCOMPARE(resized.w % 4, 0);
    QCOMPARE(m_harness->lines().first(), QStringLiteral("{Wmove:1,1,0,0,%1,%2}").arg(resized.w).arg(resized.h));
    QVERIFY(resized.w > 1300);
}

void tst_EditWindowGestures::maximiseAndRestore()
{
    setWindows({WallFixture::window(0, 0, 0, 1, 100, 200, 960, 540)});
    UICanvasWindowItem *window = item(0);
    // The canvas signal is emitted directly in place of the gesture that raises it. The same
    // signal maximises a normal window and restores a maximised one.
    emit m_harness->canvas()->preMaximizeWindow(window);
    // The move goes out before the property. The last two fields of Wprop are the property, 1 for
    // maximised, and its new value. Going back keeps this order with the rectangle from before.
    QCOMPARE(m_harness->lines(), (QStringList{"{Wmove:1,1,0,0,3840,2160}", "{Wprop:1,1,1}"}));
    QCOMPARE(record(item(0)->getWindowInfo()), QStringLiteral("0/0/z0/s1/c-1/0,0,3840x2160/M--/r1"));
    QVERIFY(!item(0)->isItemMoveable());
    QVERIFY(!item(0)->isItemResizeable());
    QCOMPARE(m_harness->chassis()->windows(0).first().prop, 1);

    m_harness->clearLines();
    emit m_harness->canvas()->preMaximizeWindow(item(0));
    QCOMPARE(m_harness->lines(), (QStringList{"{Wmove:1,1,100,200,960,540}", "{Wprop:1,1,0}"}));
    QCOMPARE(record(item(0)->getWindowInfo()), QStringLiteral("0/0/z0/s1/c-1/100,200,960x540/---/r1"));
    QVERIFY(item(0)->isItemResizeable());
}

void tst_EditWindowGestures::maximiseRefused()
{
    // The move is refused: the window stays as it was.
    setWindows({WallFixture::window(0, 0, 0, 1, 100, 200, 960, 540)});
    // After a refused move the property line must not follow, or the device would have the flag
    // set on a window of the old size.
    m_harness->chassis()->refuseNext("Wmove");
    emit m_harness->canvas()->preMaximizeWindow(item(0));
    QCOMPARE(m_harness->lines(), QStringList{"{Wmove:1,1,0,0,3840,2160}"});
    QCOMPARE(m_harness->toastText(), QStringLiteral("移动窗口失败！"));
    QCOMPARE(record(item(0)->getWindowInfo()), QStringLiteral("0/0/z0/s1/c-1/100,200,960x540/---/r1"));

    // The flag is refused after the move: the item shows what the device has, moved, no flag.
    m_harness->clearLines();
    m_harness->chassis()->refuseNext("Wprop");
    emit m_harness->canvas()->preMaximizeWindow(item(0));
    QCOMPARE(m_harness->lines(), (QStringList{"{Wmove:1,1,0,0,3840,2160}", "{Wprop:1,1,1}"}));
    QCOMPARE(m_harness->toastText(), QStringLiteral("更改窗口属性失败！"));
    QCOMPARE(record(item(0)->getWindowInfo()), QStringLiteral("0/0/z0/s1/c-1/0,0,3840x2160/---/r1"));

    // Over the budget: nothing is sent and the window keeps its place.
    setWindows({WallFixture::window(0, 0, 0, 8, 1920, 0, 1920, 1080), WallFixture::window(0, 1, 4, 8, 1920, 0, 1920, 1080),
                WallFixture::window(0, 2, 8, 1, 100, 1180, 800, 400)});
    // Maximised, the 1-unit window would cover both screens of card 0 and cost 2 there, on top of
    // the 8 units already used.
    emit m_harness->canvas()->preMaximizeWindow(item(2));
    QCOMPARE(m_harness->lines(), QStringList());
    QCOMPARE(m_harness->toastText(), QStringLiteral("资源超限，操作无效！"));
    QCOMPARE(record(item(2)->getWindowInfo()), QStringLiteral("0/2/z8/s1/c-1/100,1180,800x400/---/r1"));
}

// The window grows to all the cells it touches. From x 800 to 1200 it crosses 960 and gets two
// cells, 0 to 1920. From 1800,1000 to 2200,1200 it touches two columns and two rows, which gives
// 960,540 with 1920 x 1080.
void tst_EditWindowGestures::zoomToScreenCells_data()
{
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QString>("zoomed");
    // Each screen is halved both ways: the cells are 960 x 540.
    QTest::newRow("inside one quarter") << QRect(100, 100, 400, 300) << "{Wmove:1,1,0,0,960,540}";
    QTest::newRow("across the middle line") << QRect(800, 100, 400, 300) << "{Wmove:1,1,0,0,1920,540}";
    QTest::newRow("across two screens") << QRect(1800, 1000, 400, 200) << "{Wmove:1,1,960,540,1920,1080}";
}

// A double click zooms in, and a second one brings back the exact rectangle from before.
// isZoomIn() tells the two states apart and has to change with them.
void tst_EditWindowGestures::zoomToScreenCells()
{
    QFETCH(QRect, window);
    QFETCH(QString, zoomed);
    setWindows({WallFixture::window(0, 0, 0, 1, window.x(), window.y(), window.width(), window.height())});
    QTest::mouseDClick(m_harness->view()->viewport(), Qt::LeftButton, {}, m_harness->viewPoint(centre(item(0))));
    QCOMPARE(m_harness->lines(), QStringList{zoomed});
    QVERIFY(item(0)->isZoomIn());
    m_harness->clearLines();
    // The centre is asked for again: the first double click has moved the window, and the old
    // point may lie outside it.
    QTest::mouseDClick(m_harness->view()->viewport(), Qt::LeftButton, {}, m_harness->viewPoint(centre(item(0))));
    QCOMPARE(m_harness->lines(), QStringList{QStringLiteral("{Wmove:1,1,%1,%2,%3,%4}")
                                                 .arg(window.x())
                                                 .arg(window.y())
                                                 .arg(window.width())
                                                 .arg(window.height())});
    QCOMPARE(item(0)->pos(), QPointF(window.topLeft()));
    QVERIFY(!item(0)->isZoomIn());
}

void tst_EditWindowGestures::zoomRefused()
{
    setWindows({WallFixture::window(0, 0, 0, 1, 100, 100, 400, 300)});
    m_harness->chassis()->refuseNext("Wmove");
    QTest::mouseDClick(m_harness->view()->viewport(), Qt::LeftButton, {}, m_harness->viewPoint(centre(item(0))));
    QCOMPARE(m_harness->lines(), QStringList{"{Wmove:1,1,0,0,960,540}"});
    QCOMPARE(m_harness->toastText(), QStringLiteral("移动窗口失败！"));
    QCOMPARE(item(0)->pos(), QPointF(100, 100));
    QCOMPARE(item(0)->size(), QSize(400, 300));
    // The zoom state must not be set after a refusal, or the next double click would try to go
    // back instead of zooming in.
    QVERIFY(!item(0)->isZoomIn());
}

void tst_EditWindowGestures::topAndBottom()
{
    setWindows({WallFixture::window(0, 0, 0, 1, 0, 0, 960, 540), WallFixture::window(0, 1, 1, 4, 200, 200, 960, 540),
                WallFixture::window(0, 2, 3, 2, 400, 400, 960, 540)});
    // The second field of Wzindex is 2 for the top and 1 for the bottom. The levels are packed by
    // weight, so after the move window 1 is at z 0 with 2 units, window 2 at z 2 and window 0 at z
    // 3.
    QVERIFY(contextAction(*m_harness, item(0), QStringLiteral("MoveTop")));
    QCOMPARE(m_harness->lines(), QStringList{"{Wzindex:1,2}"});
    // Windows 1 (2 units) and 2 dropped by 1, window 0 went on top of window 2.
    QCOMPARE(item(1)->zValue(), 1.0);
    QCOMPARE(item(2)->zValue(), 3.0);
    QCOMPARE(item(0)->zValue(), 4.0);
    QCOMPARE(chassisWindows(m_harness->chassis(), 0),
             (QStringList{"0/z3/s1/0,0,960x540/p0", "1/z0/s4/200,200,960x540/p0", "2/z2/s2/400,400,960x540/p0"}));

    m_harness->clearLines();
    LogCapture log;
    QVERIFY(contextAction(*m_harness, item(0), QStringLiteral("MoveTop")));
    QCOMPARE(m_harness->lines(), QStringList());
    QCOMPARE(m_harness->toastText(), QStringLiteral("已经是顶层窗口！"));
    // Being on top already is logged as a warning, while a refusal by the device, as in
    // openRefused(), is logged as critical.
    QVERIFY(log.contains(QStringLiteral("已经是顶层窗口！"), QtWarningMsg));

    QVERIFY(contextAction(*m_harness, item(0), QStringLiteral("MoveBottom")));
    QCOMPARE(m_harness->lines(), QStringList{"{Wzindex:1,1}"});
    QCOMPARE(item(0)->zValue(), 1.0);
    QCOMPARE(item(1)->zValue(), 2.0);
    QCOMPARE(item(2)->zValue(), 4.0);
    m_harness->clearLines();
    QVERIFY(contextAction(*m_harness, item(0), QStringLiteral("MoveBottom")));
    QCOMPARE(m_harness->lines(), QStringList());
    QCOMPARE(m_harness->toastText(), QStringLiteral("已经是底层窗口！"));

    // Window 1 is in the middle of the stack here, so the request is really sent and it is the
    // device that refuses it. The item keeps its level.
    m_harness->chassis()->refuseNext("Wzindex");
    QVERIFY(contextAction(*m_harness, item(1), QStringLiteral("MoveTop")));
    QCOMPARE(m_harness->toastText(), QStringLiteral("窗口置顶失败！"));
    QCOMPARE(item(1)->zValue(), 2.0);
}

void tst_EditWindowGestures::bottomWithBackgroundWindow_data()
{
    QTest::addColumn<bool>("refused");
    QTest::newRow("accepted") << false;
    QTest::newRow("bottom refused") << true;
}

// The background window (no item) is sent to the bottom again after another window went
// there, between the sync flag off and on.
void tst_EditWindowGestures::bottomWithBackgroundWindow()
{
    QFETCH(bool, refused);
    setWindows({WallFixture::window(0, 0, 0, 13, 0, 0, 3840, 2160, 0x14), WallFixture::window(0, 1, 1, 1, 0, 0, 960, 540),
                WallFixture::window(0, 2, 2, 2, 400, 400, 960, 540)});
    // Three windows on the chassis but two items: the background window is not shown as one, yet
    // it takes part in the stacking.
    QCOMPARE(m_harness->windowItems().size(), 2);
    if (refused)
        m_harness->chassis()->refuseNext("Wzindex");
    QVERIFY(contextAction(*m_harness, item(2), QStringLiteral("MoveBottom")));
    if (refused) {
        // After the refusal the background window is still at the bottom, so the second Wzindex is
        // left out. The sync flag is switched on again all the same.
        QCOMPARE(m_harness->lines(), (QStringList{"{Wpreset:1,0}", "{Wzindex:9,1}", "{Wpreset:1,1}"}));
        QCOMPARE(m_harness->toastText(), QStringLiteral("窗口置底失败！"));
    } else {
        // Window 2, number 9, goes to the bottom and thereby below the background, so the
        // background, number 1, is sent there after it. In the other order the background would
        // end up above window 2.
        QCOMPARE(m_harness->lines(), (QStringList{"{Wpreset:1,0}", "{Wzindex:9,1}", "{Wzindex:1,1}", "{Wpreset:1,1}"}));
        QVERIFY(item(2)->zValue() < item(1)->zValue());
    }
    QVERIFY(m_harness->chassis()->windowSync(0));
}

// An input dropped on a window changes its source. Ports 1 and 2 both weigh 1 unit, so the stack
// stays as it is and one Wxsrc does it: window number, port plus one, clip plus one.
void tst_EditWindowGestures::sourceChangeSameWeight()
{
    setWindows({WallFixture::window(0, 0, 0, 1, 0, 0, 960, 540)});
    QVERIFY(dropInput(*m_harness, 2, -1, centre(item(0))));
    QCOMPARE(m_harness->lines(), QStringList{"{Wxsrc:1,3,0}"});
    QCOMPARE(record(item(0)->getWindowInfo()), QStringLiteral("0/0/z0/s2/c-1/0,0,960x540/---/r1"));

    m_harness->clearLines();
    m_harness->chassis()->refuseNext("Wxsrc");
    QVERIFY(dropInput(*m_harness, 1, -1, centre(item(0))));
    QCOMPARE(m_harness->toastText(), QStringLiteral("窗口切换信号源失败！"));
    QCOMPARE(item(0)->getWindowInfo().source, 2);
}

// Port 4 weighs 2 units and port 1 just 1, so the window is closed and opened again instead of
// switched. Both steps lie between sync off and sync on.
void tst_EditWindowGestures::sourceChangeOtherWeight()
{
    setWindows({WallFixture::window(0, 0, 0, 1, 0, 0, 960, 540), WallFixture::window(0, 1, 1, 2, 2000, 0, 960, 540)});
    // The window 0 closes first, so the reopened one takes its number again and goes on top.
    QVERIFY(dropInput(*m_harness, 4, -1, centre(item(0))));
    QCOMPARE(m_harness->lines(), (QStringList{"{Wpreset:1,0}", "{Wshut:1,1}", "{Wopen:1,1,1,5,0,0,0,960,540}", "{Wpreset:1,1}"}));
    // The items are listed from the bottom of the stack up, the chassis windows by their number.
    // Window 1 fell to z 0 when window 0 closed, and the reopened window 0 is above it at z 1.
    QCOMPARE(itemRecords(*m_harness), (QStringList{"0/1/z0/s2/c-1/2000,0,960x540/---/r1", "0/0/z1/s4/c-1/0,0,960x540/---/r1"}));
    QCOMPARE(chassisWindows(m_harness->chassis(), 0),
             (QStringList{"0/z1/s4/0,0,960x540/p0", "1/z0/s2/2000,0,960x540/p0"}));
}

void tst_EditWindowGestures::sourceChangeHeavierOverBudget()
{
    // Card 0 carries 4 + 2 + 1 units on screen 1; a 4K60 input instead of the 1-unit one
    // would make 10.
    setWindows({WallFixture::window(0, 0, 0, 8, 1920, 0, 1920, 1080), WallFixture::window(0, 1, 4, 4, 1920, 0, 1920, 1080),
                WallFixture::window(0, 2, 6, 1, 2000, 100, 960, 540)});
    // The point is the centre of window 2, which is the topmost of the three windows there, so it
    // is the one to get the new input. The check comes before the close; the old window is
    // untouched when the input does not fit.
    QVERIFY(dropInput(*m_harness, 8, -1, QPointF(2480, 370)));
    QCOMPARE(m_harness->lines(), QStringList());
    QCOMPARE(m_harness->toastText(), QStringLiteral("资源超限，操作无效！"));
    QCOMPARE(record(item(2)->getWindowInfo()), QStringLiteral("0/2/z6/s1/c-1/2000,100,960x540/---/r1"));
}

// The old window was closed for the new input and the device refuses the new one: the old
// window comes back with its source, clip and place.
void tst_EditWindowGestures::sourceChangeReopensOldWindowWhenRefused()
{
    setWindows({WallFixture::window(0, 0, 0, 1, 100, 100, 960, 540)});
    // Just the first Wopen, with the new input, is refused. The second, with port 1 at the old
    // place, is accepted, and sync is switched on after it.
    m_harness->chassis()->refuseNext("Wopen");
    LogCapture log;
    QVERIFY(dropInput(*m_harness, 4, -1, QPointF(580, 400)));
    QCOMPARE(m_harness->lines(), (QStringList{"{Wpreset:1,0}", "{Wshut:1,1}", "{Wopen:1,1,1,5,0,100,100,960,540}",
                                              "{Wopen:1,1,1,2,0,100,100,960,540}", "{Wpreset:1,1}"}));
    QCOMPARE(itemRecords(*m_harness), QStringList{"0/0/z0/s1/c-1/100,100,960x540/---/r1"});
    QCOMPARE(chassisWindows(m_harness->chassis(), 0), QStringList{"0/z0/s1/100,100,960x540/p0"});
    // The message appears even though the wall looks as before, because the change the user asked
    // for did not happen.
    QCOMPARE(m_harness->toastText(), QStringLiteral("窗口切换信号源失败！"));
    QVERIFY(log.contains(QStringLiteral("窗口切换信号源失败！"), QtCriticalMsg));
}

void tst_EditWindowGestures::lock()
{
    setWindows({WallFixture::window(0, 0, 0, 1, 0, 0, 960, 540)});
    // The menu entry works as a switch: on an unlocked window it sends property 3 with 1, on a
    // locked one with 0. The chassis then reports the lock as prop 4.
    QVERIFY(contextAction(*m_harness, item(0), QStringLiteral("Lock")));
    QCOMPARE(m_harness->lines(), QStringList{"{Wprop:1,3,1}"});
    QVERIFY(item(0)->getWindowInfo().lock);
    // A locked item cannot be selected, but its context menu still opens, so it can be unlocked
    // from there.
    QVERIFY(!(item(0)->flags() & QGraphicsItem::ItemIsSelectable));
    QCOMPARE(m_harness->chassis()->windows(0).first().prop, 4);

    m_harness->clearLines();
    m_harness->chassis()->refuseNext("Wprop");
    QVERIFY(contextAction(*m_harness, item(0), QStringLiteral("Lock")));
    QCOMPARE(m_harness->lines(), QStringList{"{Wprop:1,3,0}"});
    QCOMPARE(m_harness->toastText(), QStringLiteral("更改窗口属性失败！"));
    // The device keeps it locked, and so does the item.
    QVERIFY(item(0)->getWindowInfo().lock);
    QVERIFY(!(item(0)->flags() & QGraphicsItem::ItemIsSelectable));
}

// A press on a locked window starts no rectangle for a new window over it; a locked window
// carries a padlock at the end of its title bar.
void tst_EditWindowGestures::lockedWindow()
{
    // Window 0 comes from the chassis with prop 4, so it is locked from the first read without any
    // gesture. Window 1 is the unlocked one to compare with.
    setWindows(
        {WallFixture::window(0, 0, 0, 1, 0, 0, 960, 540, 4), WallFixture::window(0, 1, 1, 2, 1920, 0, 960, 540)});
    QVERIFY(item(0)->getWindowInfo().lock);
    // With an input selected, a drawn rectangle would open a window. Without one, the missing line
    // below would prove nothing.
    inputs(*m_harness)->setCurrentIndex(2);
    UICanvasView *view = m_harness->view();
    CanvasTest::drag(view, QPointF(300, 300), QPointF(900, 500));
    QCOMPARE(m_harness->lines(), QStringList());
    QCOMPARE(m_harness->windowItems().size(), 2);
    QCOMPARE(chassisWindows(m_harness->chassis(), 0).size(), 2);
    // Beside it the canvas still takes a rectangle.
    CanvasTest::drag(view, QPointF(300, 700), QPointF(900, 1000));
    QCOMPARE(m_harness->lines().size(), 1);
    QVERIFY(m_harness->lines().first().startsWith(QLatin1String("{Wopen:")));
    // Closes the window just opened, so that the two windows of the test are alone on the wall for
    // the drawing checks.
    emit m_harness->canvas()->preCloseWindow(item(2));

    // The end of the title bar, drawn at 1:1: white where the padlock is.
    view->scene()->clearSelection();
    // Draws the last 24 x 24 units of the window's top edge from the scene into an image of the
    // same size and counts the bright pixels. Rendering the scene and not the view keeps the
    // result free of the view's zoom. Nothing may be selected, as a selected window shows its
    // buttons.
    const auto markPixels = [view](UICanvasWindowItem *window) {
        const QRectF bar = window->sceneBoundingRect();
        const QRectF end(bar.right() - 24, bar.top(), 24, 24);
        QImage image(24, 24, QImage::Format_ARGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        view->scene()->render(&painter, QRectF(0, 0, 24, 24), end);
        painter.end();
        int white = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                white += qGray(image.pixel(x, y)) > 200 ? 1 : 0;
        }
        return white;
    };
    // A lower bound and not an exact number, since the edges of the mark may be smoothed. The
    // unlocked window has to give exactly 0, which shows that nothing else bright is drawn there.
    QVERIFY2(markPixels(item(0)) > 20, qPrintable(QString::number(markPixels(item(0)))));
    QCOMPARE(markPixels(item(1)), 0);
    // Unlocked, the mark goes.
    QVERIFY(contextAction(*m_harness, item(0), QStringLiteral("Lock")));
    view->scene()->clearSelection();
    QCOMPARE(markPixels(item(0)), 0);
    // Locks the window again so that the screenshot shows the padlock.
    QVERIFY(contextAction(*m_harness, item(0), QStringLiteral("Lock")));
    view->scene()->clearSelection();
    QVERIFY(!TestSupport::saveScreenshot(m_harness->window(), QStringLiteral("programming_locked_window")).isEmpty());
}

// The language codes are also the endings of the translation resources that the test loads.
void tst_EditWindowGestures::contextMenuTexts_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("info");
    QTest::newRow("zh_CN") << "zh_CN" << QStringList{"置顶", "置底", "锁定", "关闭"} << "窗口位置：(0, 0)";
    QTest::newRow("zh_HK") << "zh_HK" << QStringList{"置頂", "置底", "鎖定", "關閉"} << "窗口位置：(0, 0)";
    QTest::newRow("en_US") << "en_US" << QStringList{"Move to Top", "Move to Bottom", "Lock", "Close"} << "Pos:(0, 0)";
}

// The window's context menu and information block in each language of the Client.
void tst_EditWindowGestures::contextMenuTexts()
{
    QFETCH(QString, code);
    QFETCH(QStringList, entries);
    QFETCH(QString, info);
    setWindows({WallFixture::window(0, 0, 0, 1, 0, 0, 960, 540)});
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/qm/libs_") + code));
    QCoreApplication::installTranslator(&translator);
    UICanvasView *view = m_harness->view();
    // Set up before the event is sent: the menu opens and closes within sendEvent(), and its
    // entries have to be collected during that time.
    PopupAnswer answer{QString()};
    const QPoint at = m_harness->viewPoint(QPointF(480, 300));
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &event);
    // The text is fetched while the translator is installed. The translator is removed before the
    // comparisons, because a failing QCOMPARE leaves the function at once and later tests need the
    // untranslated texts.
    const QString shown = item(0)->infoText();
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(answer.entries, entries);
    QVERIFY2(shown.contains(info), qPrintable(shown));
}

// While the custom layout is edited the window items are its cells: gestures change only the
// canvas.
void tst_EditWindowGestures::layoutEditingSendsNothing()
{
    setWindows({}, 1);
    EditWindow *page = m_harness->editWindow();
    // Checking the button switches the page to editing the layout. From here on the same calls and
    // signals that send lines in the other tests work on cells.
    page->ui()->pushButtonSplitLayoutEdit->setChecked(true);
    QVERIFY(page->isEditVirtualScreen());
    QVERIFY(page->openWindow(0, 0, 1921, 1080, 0, -1));
    QVERIFY(page->openWindow(1920, 0, 1920, 1080, 0, -1));
    UICanvasWindowItem *cell = item(0);
    // The rectangle rule holds for cells too: the width of 1921 asked for has become 1922.
    QCOMPARE(cell->size(), QSize(1922, 1080));
    cell->getCurrentNode()->getAttribute(QStringLiteral("xPt"))->setValue(QVariant(10.0), true);
    emit m_harness->canvas()->topWindow(cell);
    emit m_harness->canvas()->preMaximizeWindow(cell);
    emit m_harness->canvas()->preCloseWindow(item(1));
    QCOMPARE(m_harness->lines(), QStringList());
    QCOMPARE(m_harness->windowItems().size(), 1);
    // Leaves the editing state again, since the page is shared by all tests and would otherwise
    // keep sending nothing.
    page->ui()->pushButtonSplitLayoutEdit->setChecked(false);
}

// Supplies main() with an application object and runs the slots of the class. The class is
// declared in a .cpp file, so the moc output has to be included after it or the link fails.
QTEST_MAIN(tst_EditWindowGestures)
#include "tst_EditWindowGestures.moc"
