/*
 * Creates windows, tiles and virtual screens on a live canvas, drives them with mouse, menu and
 * drag-and-drop input, and checks the outcome in three places: the manager's signals, the window's
 * stored record, and the pixels of the rendered scene. One view serves all tests, and cleanup()
 * empties the canvas and the port tables after each test or data row. Input reaches a window
 * through the view or the scene, and what the window wants done comes back as a manager signal
 * counted by a QSignalSpy. Button rectangles come from painting, so a test has to render before it
 * clicks a button.
 */
#include "ItemsTestSupport.h"

#include "UICanvasItemManager.h"
#include "UICanvasScene.h"
#include "UICanvasScreenItem.h"
#include "UICanvasView.h"
#include "UICanvasVirtualScreenItem.h"
#include "UICanvasWindowItem.h"
#include "UndoCmdCore.h"

#include "GraphicsItemRenderer.h"
#include "NDAttributeBase.h"
#include "NDAttributeGroup.h"
#include "NDNodeBase.h"

#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest>

using namespace CanvasTest;
using namespace ItemsTest;

class tst_CanvasWindowItem : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls this after each test function and after each data row, so no row sees items or
    // ports of the row before.
    void cleanup();

    void newWindowPaintsItsColour();
    void titleText_data();
    void titleText();
    void informationBlock();
    void buttonsOnlyWhenSelected();
    void narrowWindowHasNoButtons();
    void flagsOfTheRecord();
    void snapping_data();
    void snapping();
    void exactAlignmentKeepsItsPlace();
    void guidesWhileDragged();
    void releaseOutsideAsksToClose();
    void releaseOverVirtualScreenFillsIt();
    void clickWithoutMoveAnnouncesNothing();
    void snapTargetsAreVirtualScreensWhenPresent();
    void contextMenu();
    void lockToggles();
    void matrixMode();
    void drops_data();
    void drops();
    void outputRowReachesTileBelow();
    void videoRenderer();

private:
    UICanvasItemManager *manager() const { return UICanvasItemManager::getCurrentCanvasManager(); }
    QGraphicsScene *scene() const { return m_view->scene(); }
    template<typename T>
    T *create(UICanvasItemManager::CanvasItemType type)
    {
        // The cast is unchecked, so T has to be the class that the manager creates for `type`. The
        // tests never delete the returned item; the manager's cleanAll() clears it away.
        return static_cast<T *>(manager()->createCanvasItem(type, QString(), true).data());
    }
    // A movable window at (x, y) of size w x h above the tiles.
    UICanvasWindowItem *window(double x, double y, int w, int h)
    {
        auto *item = create<UICanvasWindowItem>(UICanvasItemManager::WindowNode);
        // A default record means no lock and no maximised state. Tests that need a source, a clip
        // or a flag store their own record afterwards.
        item->setWindowInfo(NET_SDK::_WINDOW_INFO());
        item->setPos(x, y);
        item->setSize(w, h);
        item->setZValue(10);
        // Starting unselected matters to buttonsOnlyWhenSelected(), which checks that the first
        // press selects and does nothing else.
        item->setSelected(false);
        return item;
    }
    UICanvasScreenItem *tile(int x, int y, int w, int h)
    {
        auto *item = create<UICanvasScreenItem>(UICanvasItemManager::ScreenNode);
        item->setPos(x, y);
        item->setSize(w, h);
        item->setSelected(false);
        return item;
    }
    // Paints the scene once, so that windows know their button rectangles.
    void paint() { renderScene(scene()); }
    int undoCount() const { return manager()->getCurrentUndoCmdCore()->undoStack()->count(); }

    // Null until initTestCase() has run, and scene() dereferences it, so no helper that needs the
    // scene may be used earlier.
    UICanvasView *m_view = nullptr;
    // The port tables that titles and matrix windows are checked against. They are installed once
    // and start empty in each test, so a port exists only if the test adds it.
    Ports m_ports;
};

void tst_CanvasWindowItem::initTestCase()
{
    useRaster();
    m_view = new UICanvasView;
    // Large enough to hold two 960 x 540 tiles side by side at zoom 1, so the drags in these tests
    // stay within reach of the viewport.
    m_view->resize(2000, 1200);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view));
    m_ports.install();
}

void tst_CanvasWindowItem::cleanup()
{
    // snapping() leaves the view at zoom 0.5 in some rows, while the other tests count on one
    // scene unit being one pixel.
    m_view->setZoom(1, 1);
    manager()->cleanAll();
    m_ports.inputs.clear();
    m_ports.outputs.clear();
}

void tst_CanvasWindowItem::newWindowPaintsItsColour()
{
    auto *item = window(100, 100, 400, 300);
    NDNodeBase *node = item->getCurrentNode();
    QList<NDAttributeGroup *> groups;
    node->getAllAttributeGroups(groups);
    QCOMPARE(groups.size(), 2);
    QCOMPARE(groups.at(1)->getName(), QStringLiteral("Window Attribute"));
    QList<NDAttributeBase *> attributes;
    groups.at(1)->getAttributes(attributes);
    QCOMPARE(attributes.size(), 2);
    QCOMPARE(attributes.at(0)->getName(), QStringLiteral("bFillColor"));
    QCOMPARE(attributes.at(1)->getName(), QStringLiteral("fillColor"));
    QVERIFY(attributes.at(0)->getValue().toBool());
    QVERIFY(!attributes.at(1)->isEnable());

    const QColor fill = attributes.at(1)->getValue().value<QColor>();
    // A grey has hue -1 in Qt, so the lower bound also proves that the colour is a real hue. The
    // lightness limits keep it away from black and white, so the title bar, at half the
    // brightness, can be told from the body.
    QVERIFY(fill.hslHue() >= 1 && fill.hslHue() <= 359);
    QVERIFY(fill.hslSaturation() >= 1 && fill.hslSaturation() <= 249);
    QVERIFY(fill.lightness() >= 40 && fill.lightness() <= 199);
    QCOMPARE(fill.alpha(), 255);
    QCOMPARE(item->type(), 65541);

    // A second window draws its own colour.
    auto *other = window(600, 100, 100, 100);
    // Two windows may get the same colour by chance. The third window is created only if the
    // second one matched, because || stops at the first true operand; the test fails only if both
    // equal the first.
    QVERIFY(other->getCurrentNode()->getAttribute("fillColor")->getValue().value<QColor>() != fill
            || window(800, 100, 100, 100)->getCurrentNode()->getAttribute("fillColor")->getValue().value<QColor>() != fill);

    const QImage image = renderScene(scene());
    // Title bar: 24 scene units at zoom 1, the fill darkened by 200; body: the fill.
    QVERIFY(near(pixel(image, 480, 110), fill.darker(200)));
    // The title bar ends at y = 100 + 24 = 124, so the samples at 122 and 126 lie 2 units on
    // either side of the border.
    QVERIFY(near(pixel(image, 480, 122), fill.darker(200)));
    QVERIFY(near(pixel(image, 480, 126), fill));
    QVERIFY(near(pixel(image, 480, 380), fill));

    // Switching the fill off shows the canvas through the body.
    node->getAttribute("bFillColor")->setValue(QVariant(false), false);
    const QImage unfilled = renderScene(scene());
    QVERIFY(near(pixel(unfilled, 480, 380), QColor(7, 77, 139)));
    // Only the body depends on bFillColor; the title bar keeps its darkened colour.
    QVERIFY(near(pixel(unfilled, 480, 110), fill.darker(200)));
}

void tst_CanvasWindowItem::titleText_data()
{
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("clip");
    QTest::addColumn<bool>("signal");
    QTest::addColumn<QString>("title");

    // Ports count from 0 with four to a card: port 5 is card 5 / 4 + 1 = 2, position 5 % 4 + 1 =
    // 2. The clip also counts from 0, so clip 1 adds "-2", and clip -1 stands for the whole input
    // and adds nothing.
    QTest::newRow("clip, no signal") << 5 << 1 << false << QStringLiteral("HDMI 2-2-2[No Signal]");
    QTest::newRow("whole input with signal") << 5 << -1 << true << QStringLiteral("HDMI 2-2");
    QTest::newRow("first clip") << 5 << 0 << true << QStringLiteral("HDMI 2-2-1");
    QTest::newRow("unknown port") << 40 << -1 << true << QStringLiteral("NULL[InValid Signal]");
}

void tst_CanvasWindowItem::titleText()
{
    QFETCH(int, port);
    QFETCH(int, clip);
    QFETCH(bool, signal);
    QFETCH(QString, title);

    m_ports.addInput(5, NET_SDK::HDMI);
    // The signal flag belongs to port 5 whatever the row asks for. The row with port 40 therefore
    // finds no input at all and gets the invalid text, not the no-signal one.
    m_ports.inputs[5].signal = signal;
    auto *item = window(0, 0, 400, 300);
    NET_SDK::_WINDOW_INFO info;
    info.source = port;
    info.cropIndex = clip;
    item->setWindowInfo(info);
    QCOMPARE(item->titleText(), title);
}

void tst_CanvasWindowItem::informationBlock()
{
    auto *item = window(100, 200, 960, 540);
    NET_SDK::_WINDOW_INFO info;
    info.windowIndex = 0;
    info.x = 100;
    info.y = 200;
    info.w = 960;
    info.h = 540;
    item->setWindowInfo(info);
    item->setZValue(3);
    const QStringList lines = item->infoText().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4);
    // Only the line ends are compared, which leaves the labels free. Window index 0 is shown as 1.
    QVERIFY(lines.at(0).endsWith(QLatin1String("1")));
    // This value follows setZValue(), which was called after the record had been stored.
    QVERIFY(lines.at(1).endsWith(QLatin1String("3")));
    QVERIFY(lines.at(2).endsWith(QLatin1String("(100, 200)")));
    QVERIFY(lines.at(3).endsWith(QLatin1String("(960, 540)")));
    // The stored record is shown, not the item's current geometry.
    item->setPos(300, 300);
    QVERIFY(item->infoText().contains(QLatin1String("(100, 200)")));

    // White text in the body of a tall window, none in a body lower than one text line.
    auto *tall = window(0, 0, 400, 300);
    // 30 units less the 24 of the title bar leave a body of 6, too low for a line of text.
    auto *flat = window(600, 0, 400, 30);
    // On black fills the white pixels counted below can come only from the text, not from a light
    // random colour.
    tall->getCurrentNode()->getAttribute("fillColor")->setValue(QVariant(QColor(Qt::black)), false);
    flat->getCurrentNode()->getAttribute("fillColor")->setValue(QVariant(QColor(Qt::black)), false);
    item->setVisible(false);
    const QImage image = renderScene(scene());
    QVERIFY(countColour(image, QRect(24, 26, 370, 270), Qt::white, 60) > 20);
    QCOMPARE(countColour(image, QRect(624, 25, 370, 5), Qt::white, 60), 0);
}

void tst_CanvasWindowItem::buttonsOnlyWhenSelected()
{
    auto *item = window(100, 100, 400, 300);
    QSignalSpy closes(manager(), &UICanvasItemManager::preCloseWindow);
    QSignalSpy maximizes(manager(), &UICanvasItemManager::preMaximizeWindow);
    QSignalSpy presses(manager(), &UICanvasItemManager::mousePressWindow);

    paint();
    QVERIFY(item->closeButtonRect().isEmpty());
    // The first press only selects.
    press(m_view, QPointF(490, 110));
    release(m_view, QPointF(490, 110));
    QVERIFY(item->isSelected());
    // The press at (490, 110) is (390, 10) inside the window, just where the close button will be.
    // As the window was unselected when last painted it had no button there, so the press selected
    // it and raised no signal.
    QCOMPARE(closes.count() + maximizes.count() + presses.count(), 0);

    // Selecting alone does not set the rectangles; they are filled in when the selected window is
    // painted.
    paint();
    const QRectF close = item->closeButtonRect();
    const QRectF maximize = item->maximizeButtonRect();
    // Each button has a 24 x 24 cell at the right end of the title bar and is inset by 2 on each
    // side. The close cell starts at 400 - 24 = 376, which puts the button at 378; the maximize
    // button is one cell further left, at 354.
    QCOMPARE(close, QRectF(376 + 2, 2, 20, 20));
    QCOMPARE(maximize, close.translated(-24, 0));

    press(m_view, item->mapToScene(close.center()));
    release(m_view, item->mapToScene(close.center()));
    QCOMPARE(closes.count(), 1);
    QCOMPARE(closes.first().first().value<UICanvasWindowItem *>(), item);
    // Clicking the button only announces the wish to close. The window stays on the canvas, still
    // selected, until someone acts on the signal.
    QVERIFY(item->isSelected());

    press(m_view, item->mapToScene(maximize.center()));
    release(m_view, item->mapToScene(maximize.center()));
    QCOMPARE(maximizes.count(), 1);

    press(m_view, QPointF(300, 250));
    release(m_view, QPointF(300, 250));
    // The total is 1 after four presses: the selecting press and the two button presses did not
    // count as presses on the window.
    QCOMPARE(presses.count(), 1);
    QCOMPARE(closes.count(), 1);

    // The buttons are drawn: white frames in the title bar.
    const QImage image = renderScene(scene());
    QVERIFY(countColour(image, QRect(476, 100, 24, 24), Qt::white, 40) > 10);
}

void tst_CanvasWindowItem::narrowWindowHasNoButtons()
{
    // A width of 20 cannot hold even one 24 unit button cell.
    auto *item = window(100, 100, 20, 100);
    item->setSelected(true);
    paint();
    QVERIFY(item->closeButtonRect().isEmpty());
    QVERIFY(item->maximizeButtonRect().isEmpty());
    QSignalSpy closes(manager(), &UICanvasItemManager::preCloseWindow);
    press(m_view, QPointF(110, 110));
    release(m_view, QPointF(110, 110));
    QCOMPARE(closes.count(), 0);

    // Room for the close button only.
    auto *two = window(300, 100, 40, 100);
    // 40 units hold one cell of 24 but not the 48 that two need, and the close button takes
    // precedence.
    two->setSelected(true);
    paint();
    QVERIFY(!two->closeButtonRect().isEmpty());
    QVERIFY(two->maximizeButtonRect().isEmpty());
}

void tst_CanvasWindowItem::flagsOfTheRecord()
{
    auto *item = window(100, 100, 400, 300);
    QSignalSpy doubles(manager(), &UICanvasItemManager::doubleClickWindow);
    QVERIFY(item->isItemMoveable());

    NET_SDK::_WINDOW_INFO maximised;
    maximised.max = true;
    // Being maximised stops moving and resizing but not selecting; a lock, below, does the
    // opposite and takes away selection while isItemMoveable() stays true. Both suppress the
    // double click signal.
    item->setWindowInfo(maximised);
    QVERIFY(!item->isItemMoveable());
    QVERIFY(!item->isItemResizeable());
    QVERIFY(item->flags() & QGraphicsItem::ItemIsSelectable);
    QTest::mouseDClick(m_view->viewport(), Qt::LeftButton, Qt::NoModifier, m_view->mapFromScene(QPointF(300, 250)));
    QCOMPARE(doubles.count(), 0);

    NET_SDK::_WINDOW_INFO locked;
    locked.lock = true;
    item->setWindowInfo(locked);
    QVERIFY(!(item->flags() & QGraphicsItem::ItemIsSelectable));
    // The new record replaced the whole old one, so the earlier maximised state no longer holds
    // the window in place.
    QVERIFY(item->isItemMoveable());
    QTest::mouseDClick(m_view->viewport(), Qt::LeftButton, Qt::NoModifier, m_view->mapFromScene(QPointF(300, 250)));
    QCOMPARE(doubles.count(), 0);

    // With both flags gone, the same double click at the same point gets through, which shows that
    // the flags had blocked it.
    item->setWindowInfo(NET_SDK::_WINDOW_INFO());
    QTest::mouseDClick(m_view->viewport(), Qt::LeftButton, Qt::NoModifier, m_view->mapFromScene(QPointF(300, 250)));
    QCOMPARE(doubles.count(), 1);

    // The record is refreshed from the item on read.
    item->setZValue(4);
    const NET_SDK::_WINDOW_INFO read = item->getWindowInfo();
    // The record's zIndex is one below the item's z value: z 4 is read back as 3.
    QCOMPARE(read.zIndex, 3);
    QCOMPARE(QRect(read.x, read.y, read.w, read.h), QRect(100, 100, 400, 300));

    NET_SDK::_WINDOW_INFO old;
    old.source = 9;
    item->setWindowInfoOld(old);
    QCOMPARE(item->getWindowInfoOld().source, 9);
    item->setZoomIn(true);
    QVERIFY(item->isZoomIn());
}

void tst_CanvasWindowItem::snapping_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<double>("gap");
    QTest::addColumn<bool>("snaps");

    // The snap distance is measured on the screen, not in the scene: 40 units at zoom 0.5 are 20
    // pixels and snap, while 30 units at zoom 1 and 60 units at zoom 0.5 are both 30 pixels and do
    // not.
    QTest::newRow("10 units at zoom 1") << 1.0 << 10.0 << true;
    QTest::newRow("30 units at zoom 1") << 1.0 << 30.0 << false;
    QTest::newRow("40 units at zoom 0.5") << 0.5 << 40.0 << true;
    QTest::newRow("60 units at zoom 0.5") << 0.5 << 60.0 << false;
}

void tst_CanvasWindowItem::snapping()
{
    QFETCH(double, zoom);
    QFETCH(double, gap);
    QFETCH(bool, snaps);

    m_view->setZoom(zoom, zoom);
    tile(0, 0, 960, 540);
    tile(960, 0, 960, 540);
    auto *item = window(200, 200, 300, 200);
    // Drag the left edge to `gap` right of the second tile's left edge (far from every other
    // line: its right edge lands at 960 + gap + 300, its top at 250 and its bottom at 450).
    const QPointF grip(350, 300);
    // The grip is the window's centre, well away from the resize edges. With gap 10 the drag is
    // 770 units and the left edge arrives at 970, from where it is pulled back to 960.
    drag(m_view, grip, grip + QPointF(960 + gap - 200, 50));
    QCOMPARE(item->pos().x(), snaps ? 960.0 : 960.0 + gap);
    // The axes snap separately: y stays where the mouse put it even when x is corrected.
    QCOMPARE(item->pos().y(), 250.0);
}

void tst_CanvasWindowItem::exactAlignmentKeepsItsPlace()
{
    tile(0, 0, 960, 540);
    tile(960, 0, 960, 540);
    // Another window whose left edge lies 10 units right of the dragged window's right edge.
    window(1270, 700, 200, 100);
    auto *item = window(200, 200, 300, 200);
    const QPointF grip(350, 300);
    // After 760 units the right edge is at 1260, close enough to the other window's 1270 to snap.
    // The zero distance on the left has to win, or the window would jump on to 970.
    drag(m_view, grip, grip + QPointF(760, 100));
    // The left edge lies exactly on the tile edge at 960: it stays there.
    QCOMPARE(item->pos(), QPointF(960, 300));

    // Off by 4 on the left and 6 on the right: the nearer left edge snaps.
    drag(m_view, QPointF(1110, 400), QPointF(1114, 400));
    // The drag puts the left edge at 964, 4 from the tile, and the right edge at 1264, 6 from the
    // other window. Following the right edge would have given x = 970.
    QCOMPARE(item->pos().x(), 960.0);
}

void tst_CanvasWindowItem::guidesWhileDragged()
{
    tile(100, 0, 960, 540);
    tile(100, 540, 960, 540);
    auto *item = window(100, 100, 300, 200);
    item->setSelected(true);
    // Setting the operator by hand holds the window in the middle of a move without any mouse
    // events, so that this state can be rendered.
    item->setItemOperator(UICanvasItemBase::OperatorMove);
    const QImage dragging = renderScene(scene());
    // The left edge lines up with both tiles' left edges: a green guide runs down x = 100
    // from the top of the first tile to the bottom of the second.
    QVERIFY(countGreenish(dragging, QRect(98, 600, 5, 400)) > 50);
    QVERIFY(countGreenish(dragging, QRect(98, 1000, 5, 70)) > 5);
    // No guide along the right edge: nothing lines up with it.
    QCOMPARE(countGreenish(dragging, QRect(398, 600, 5, 400)), 0);
    item->setItemOperator(UICanvasItemBase::OperatorIdle);
    const QImage idle = renderScene(scene());
    QCOMPARE(countGreenish(idle, QRect(98, 600, 5, 400)), 0);
}

void tst_CanvasWindowItem::releaseOutsideAsksToClose()
{
    auto *item = window(100, 100, 300, 200);
    QSignalSpy closes(manager(), &UICanvasItemManager::preCloseWindow);
    QSignalSpy moves(manager(), &UICanvasItemManager::preMoveWindow);
    // The pointer ends 5 units left of the canvas, yet the dropped window would still cover x from
    // -105 to 195. A window need not be wholly outside to be offered for closing, and this
    // replaces the move signal.
    drag(m_view, QPointF(200, 200), QPointF(-5, 200));
    QCOMPARE(closes.count(), 1);
    QCOMPARE(moves.count(), 0);
    QCOMPARE(closes.first().first().value<UICanvasWindowItem *>(), item);
}

void tst_CanvasWindowItem::releaseOverVirtualScreenFillsIt()
{
    auto *screen = create<UICanvasVirtualScreenItem>(UICanvasItemManager::VirtualScreenNode);
    screen->setPos(960, 0);
    screen->setSize(960, 540);
    auto *item = window(100, 600, 300, 200);
    QSignalSpy moves(manager(), &UICanvasItemManager::preMoveWindow);
    // A plain move would end at (1250, 200) with the size unchanged. Because the pointer is
    // released over the virtual screen, the window takes over that screen's position and size.
    drag(m_view, QPointF(250, 700), QPointF(1400, 300));
    QCOMPARE(item->pos(), QPointF(960, 0));
    QCOMPARE(item->size(), QSize(960, 540));
    // The change of size is not reported separately in the count here: one move signal covers the
    // drop, and the record already holds the new geometry.
    QCOMPARE(moves.count(), 1);
    const NET_SDK::_WINDOW_INFO info = item->getWindowInfo();
    QCOMPARE(QRect(info.x, info.y, info.w, info.h), QRect(960, 0, 960, 540));
}

void tst_CanvasWindowItem::clickWithoutMoveAnnouncesNothing()
{
    auto *item = window(100, 100, 300, 200);
    item->setSelected(true);
    QSignalSpy moves(manager(), &UICanvasItemManager::preMoveWindow);
    QSignalSpy resizes(manager(), &UICanvasItemManager::preResizeWindow);
    press(m_view, QPointF(200, 200));
    release(m_view, QPointF(200, 200));
    // A resize drag that ends at its start size.
    press(m_view, QPointF(398, 298));
    // The corner is pulled out and brought back, so a real resize takes place and only its end
    // result equals the start. Signals depend on that result, not on the mouse having moved.
    moveHeld(m_view, QPointF(450, 350));
    moveHeld(m_view, QPointF(400, 300));
    release(m_view, QPointF(400, 300));
    QCOMPARE(item->size(), QSize(300, 200));
    QCOMPARE(moves.count(), 0);
    QCOMPARE(resizes.count(), 0);

    press(m_view, QPointF(395, 295));
    moveHeld(m_view, QPointF(450, 350));
    release(m_view, QPointF(450, 350));
    QCOMPARE(resizes.count(), 1);
    // A drag from the corner changes the size alone and is announced as a resize, not also as a
    // move.
    QCOMPARE(moves.count(), 0);
}

void tst_CanvasWindowItem::snapTargetsAreVirtualScreensWhenPresent()
{
    tile(0, 0, 960, 540);
    auto *screen = create<UICanvasVirtualScreenItem>(UICanvasItemManager::VirtualScreenNode);
    screen->setPos(500, 600);
    screen->setSize(400, 400);
    auto *item = window(1200, 700, 300, 200);
    // 10 right of the tile's right edge (960): not a target while a virtual screen exists.
    drag(m_view, QPointF(1350, 800), QPointF(1350 - 230, 800));
    // 1200 - 230 = 970. snapping() shows that 10 units are within reach at zoom 1, so the tile is
    // being ignored here.
    QCOMPARE(item->pos().x(), 970.0);
    // 10 right of the virtual screen's right edge (900): snaps.
    drag(m_view, QPointF(1120, 800), QPointF(1120 - 60, 800));
    // 970 - 60 = 910 is pulled to 900. In both drags the pointer is released right of x = 900,
    // outside the virtual screen; over it the window would fill the screen instead of snapping.
    QCOMPARE(item->pos().x(), 900.0);
}

void tst_CanvasWindowItem::contextMenu()
{
    auto *item = window(100, 100, 300, 200);
    QSignalSpy tops(manager(), &UICanvasItemManager::topWindow);
    QSignalSpy bottoms(manager(), &UICanvasItemManager::bottomWindow);
    QSignalSpy closes(manager(), &UICanvasItemManager::preCloseWindow);

    // The qualifier is needed because this test method has the same name and hides the helper. The
    // helper returns the menu's entries and triggers the one named in the last argument.
    const QList<MenuEntry> entries = ItemsTest::contextMenu(scene(), QPointF(200, 200), QStringLiteral("MoveTop"));
    QCOMPARE(entries.size(), 4);
    QCOMPARE(entries.at(0).text, QStringLiteral("MoveTop"));
    QCOMPARE(entries.at(1).text, QStringLiteral("MoveBottom"));
    QCOMPARE(entries.at(2).text, QStringLiteral("Lock"));
    QCOMPARE(entries.at(3).text, QStringLiteral("Close"));
    for (const MenuEntry &entry : entries)
        QVERIFY(entry.enabled);
    QVERIFY(entries.at(2).checkable);
    QVERIFY(!entries.at(2).checked);
    QCOMPARE(tops.count(), 1);

    ItemsTest::contextMenu(scene(), QPointF(200, 200), QStringLiteral("MoveBottom"));
    QCOMPARE(bottoms.count(), 1);
    ItemsTest::contextMenu(scene(), QPointF(200, 200), QStringLiteral("Close"));
    QCOMPARE(closes.count(), 1);
    QCOMPARE(closes.first().first().value<UICanvasWindowItem *>(), item);

    // A locked window can only be unlocked.
    NET_SDK::_WINDOW_INFO locked;
    locked.lock = true;
    item->setWindowInfo(locked);
    const QList<MenuEntry> lockedEntries = ItemsTest::contextMenu(scene(), QPointF(200, 200), QStringLiteral("Close"));
    QCOMPARE(lockedEntries.size(), 4);
    QVERIFY(!lockedEntries.at(0).enabled);
    QVERIFY(!lockedEntries.at(1).enabled);
    QVERIFY(lockedEntries.at(2).enabled);
    QVERIFY(lockedEntries.at(2).checked);
    QVERIFY(!lockedEntries.at(3).enabled);
    // "Close" was asked for again on the locked window, but a disabled entry does nothing, so the
    // count has not grown.
    QCOMPARE(closes.count(), 1);
}

void tst_CanvasWindowItem::lockToggles()
{
    auto *item = window(100, 100, 300, 200);
    item->setSelected(true);
    QSignalSpy locks(manager(), &UICanvasItemManager::lockWindow);
    ItemsTest::contextMenu(scene(), QPointF(200, 200), QStringLiteral("Lock"));
    QCOMPARE(locks.count(), 1);
    // The lock acts on the item at once, without waiting for whoever receives lockWindow.
    QVERIFY(!(item->flags() & QGraphicsItem::ItemIsSelectable));
    QVERIFY(item->getWindowInfo().lock);

    // A locked window cannot be selected but has to answer the context menu still, since that is
    // how it gets unlocked.
    ItemsTest::contextMenu(scene(), QPointF(200, 200), QStringLiteral("Lock"));
    QCOMPARE(locks.count(), 2);
    QVERIFY(item->flags() & QGraphicsItem::ItemIsSelectable);
    // Qt deselects an item that loses ItemIsSelectable, so the window must have been selected anew
    // when it was unlocked.
    QVERIFY(item->isSelected());
    QVERIFY(!item->getWindowInfo().lock);
}

void tst_CanvasWindowItem::matrixMode()
{
    auto *item = window(100, 100, 300, 200);
    item->setMatrixFlag();
    // The tile covers 1 x 2 outputs starting at windowIndex 4, that is output ports 4 and 5. The
    // checks below add them one at a time.
    item->setProperty("rowCount", 1);
    item->setProperty("columnCount", 2);
    NET_SDK::_WINDOW_INFO info;
    info.windowIndex = 4;
    info.source = 1;
    info.cropIndex = 0;
    info.max = true;
    item->setWindowInfo(info);
    // The matrix flag keeps the item fixed whatever the record says.
    QVERIFY(!item->isItemMoveable());
    QVERIFY(!item->getCurrentNode()->getAttribute("bFillColor")->getValue().toBool());
    // Matrix windows have one fixed colour instead of a drawn one, and their body is left
    // unfilled.
    QCOMPARE(item->getCurrentNode()->getAttribute("fillColor")->getValue().value<QColor>(), QColor(6, 65, 118));
    QVERIFY(item->titleText().startsWith(QLatin1String("NULL")));

    const QColor dark = QColor(6, 65, 118).darker(200);
    // No valid output of the tile: nothing is painted.
    QVERIFY(near(pixel(renderScene(scene()), 200, 110), QColor(7, 77, 139)));
    QVERIFY(item->closeButtonRect().isEmpty());
    QVERIFY(ItemsTest::contextMenu(scene(), QPointF(200, 200)).isEmpty());

    // Output port 5 (the second of the tile) and the input are present.
    m_ports.addOutput(5, NET_SDK::HDMI);
    m_ports.addInput(1, NET_SDK::HDMI);
    // Input 1 is card 1, position 2. Clip 0 would add "-1" to an ordinary window's title, as in
    // titleText(); a matrix window leaves the clip out.
    QCOMPARE(item->titleText(), QStringLiteral("HDMI 1-2"));
    const QImage image = renderScene(scene());
    QVERIFY(near(pixel(image, 200, 110), dark));
    // Buttons without selection, but no maximize button.
    QVERIFY(!item->closeButtonRect().isEmpty());
    // The record says maximised and the window is not selected, yet the close button is there: in
    // matrix mode neither decides about it.
    QVERIFY(item->maximizeButtonRect().isEmpty());
    QSignalSpy closes(manager(), &UICanvasItemManager::preCloseWindow);
    press(m_view, item->mapToScene(item->closeButtonRect().center()));
    release(m_view, item->mapToScene(item->closeButtonRect().center()));
    QCOMPARE(closes.count(), 1);

    // "Close" is offered only when output port 4 itself is valid.
    QVERIFY(ItemsTest::contextMenu(scene(), QPointF(200, 200)).isEmpty());
    m_ports.addOutput(4, NET_SDK::HDMI);
    const QList<MenuEntry> entries = ItemsTest::contextMenu(scene(), QPointF(200, 200));
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.first().text, QStringLiteral("Close"));

    // The input gone: nothing painted again.
    m_ports.inputs.clear();
    QVERIFY(near(pixel(renderScene(scene()), 200, 110), QColor(7, 77, 139)));
}

void tst_CanvasWindowItem::drops_data()
{
    QTest::addColumn<QList<Row>>("rows");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("clip");

    // A row without a clip is announced as clip 0, not as -1.
    QTest::newRow("input without clip") << QList<Row>{row(7, "input")} << true << 7 << 0;
    QTest::newRow("input with clip") << QList<Row>{row(7, "input", 3)} << true << 7 << 3;
    // With several rows dragged at once the last one decides, so the output row before it does no
    // harm.
    QTest::newRow("last row counts") << QList<Row>{row(2, "output"), row(9, "input", 1)} << true << 9 << 1;
    QTest::newRow("output") << QList<Row>{row(7, "output")} << false << -1 << -1;
    // The index has to be a number; the text "7" is refused, not converted. The -1 values of
    // refused rows are never compared.
    QTest::newRow("index as text") << QList<Row>{row(QStringLiteral("7"), "input")} << false << -1 << -1;
}

void tst_CanvasWindowItem::drops()
{
    QFETCH(QList<Row>, rows);
    QFETCH(bool, accepted);
    QFETCH(int, index);
    QFETCH(int, clip);

    auto *item = window(100, 100, 300, 200);
    QSignalSpy dropped(manager(), &UICanvasItemManager::droppedWindow);
    const std::unique_ptr<QMimeData> mime = payload(rows);
    QCOMPARE(hover(scene(), m_view, QPointF(200, 200), mime.get()), accepted);
    const QImage highlighted = renderScene(scene());
    // The green frame is looked for on the left edge at x = 100. It has to show exactly when the
    // payload is accepted, and be gone after leaving.
    QCOMPARE(countColour(highlighted, QRect(99, 150, 3, 100), Qt::green, 40) > 0, accepted);
    leave(scene(), m_view, QPointF(200, 200), mime.get());
    QCOMPARE(countColour(renderScene(scene()), QRect(99, 150, 3, 100), Qt::green, 40), 0);

    // The drop is sent for refused payloads too, to make sure that nothing is announced even then.
    const DropResult result = drop(scene(), m_view, QPointF(200, 200), mime.get());
    if (accepted) {
        QCOMPARE(dropped.count(), 1);
        QCOMPARE(dropped.first().at(0).value<UICanvasWindowItem *>(), item);
        QCOMPARE(dropped.first().at(1).toInt(), index);
        QCOMPARE(dropped.first().at(2).toInt(), clip);
    } else {
        QCOMPARE(dropped.count(), 0);
    }
}

void tst_CanvasWindowItem::outputRowReachesTileBelow()
{
    auto *screen = tile(0, 0, 960, 540);
    // The third value, 2, is the one that the tile reports with the drop below.
    screen->setScreenMapInfo({0, 0, 2, 0, 0, 960, 540, 1.0});
    window(100, 100, 300, 200);
    // droppedScreen is overloaded, so the wanted signature has to be picked explicitly.
    QSignalSpy tiles(manager(), QOverload<UICanvasScreenItem *, int, int>::of(&UICanvasItemManager::droppedScreen));
    QSignalSpy windows(manager(), &UICanvasItemManager::droppedWindow);
    const std::unique_ptr<QMimeData> mime = payload({row(5, "output")});
    // The point lies on the window, which refuses output rows, and the refusal lets the tile
    // beneath it receive the drop.
    const DropResult result = drop(scene(), m_view, QPointF(200, 200), mime.get());
    QCOMPARE(windows.count(), 0);
    QCOMPARE(tiles.count(), 1);
    QCOMPARE(tiles.first().at(1).toInt(), 2);
    QCOMPARE(tiles.first().at(2).toInt(), 5);
    QCOMPARE(result.action, Qt::LinkAction);
}

void tst_CanvasWindowItem::videoRenderer()
{
    auto *item = window(100, 100, 400, 300);
    item->setZValue(5);
    const QColor fill = item->getCurrentNode()->getAttribute("fillColor")->getValue().value<QColor>();
    auto *renderer = new Media::GraphicsItemRenderer;
    // Turns null if anything deletes the renderer, which shows below that the window never does;
    // the test keeps ownership and deletes it at the end.
    QPointer<Media::GraphicsItemRenderer> guard(renderer);

    item->setVideoRenderer(renderer);
    QCOMPARE(item->getVideoRenderer(), renderer);
    QCOMPARE(renderer->scene(), scene());
    // Half a step below the window, so the video lies behind its own window but above items at z 4
    // or lower.
    QCOMPARE(renderer->zValue(), 4.5);
    // The video starts 20 below the window's top and is 2 narrower and 32 lower than the window.
    // It reaches from y = 120 to 388; its first 4 units lie under the 24 unit title bar.
    QCOMPARE(renderer->targetRect(), QRectF(100, 120, 398, 268));
    // The window is stacked above the video, so a filled body would hide it.
    QVERIFY(!item->getCurrentNode()->getAttribute("bFillColor")->getValue().toBool());
    // The renderer gets no undo step and no name: the canvas does not know it.
    QCOMPARE(manager()->getAllNodeNames().size(), 1);

    const QImage image = renderScene(scene());
    // The body shows the (black) video, the title bar stays on top.
    QVERIFY(near(pixel(image, 300, 250), Qt::black));
    QVERIFY(near(pixel(image, 300, 110), fill.darker(200)));
    // y = 395 is inside the window, which ends at 400, but below the video's end at 388. With the
    // fill off the canvas shows through.
    QVERIFY(near(pixel(image, 300, 395), QColor(7, 77, 139)));

    // The video follows moves, restacking and size edits.
    item->setPos(200, 150);
    QCOMPARE(renderer->targetRect(), QRectF(200, 170, 398, 268));
    item->setZValue(8);
    QCOMPARE(renderer->zValue(), 7.5);
    item->setItemOperator(UICanvasItemBase::OperatorIdle);
    item->getCurrentNode()->getAttribute("width")->setValue(QVariant(600), false);
    // Width 600 less 2 gives 598; an edit of the attribute moves the video just as a call on the
    // item does.
    QCOMPARE(renderer->targetRect(), QRectF(200, 170, 598, 268));

    // Cleared: filled again, the renderer taken off the canvas but not deleted.
    item->setVideoRenderer(nullptr);
    QVERIFY(item->getCurrentNode()->getAttribute("bFillColor")->getValue().toBool());
    QVERIFY(!renderer->scene());
    QVERIFY(guard);

    // Leaving the canvas drops the renderer; undoing brings the window back without it.
    item->setVideoRenderer(renderer);
    manager()->deleteCanvasItemByCmd({item->getCurrentNode()->getNodeName()});
    QVERIFY(!renderer->scene());
    // The item may still be used after its removal, because the undo step keeps it: undo() puts
    // this same object back.
    QVERIFY(!item->getVideoRenderer());
    manager()->undo();
    QCOMPARE(item->scene(), scene());
    QVERIFY(!item->getVideoRenderer());
    QVERIFY(item->getCurrentNode()->getAttribute("bFillColor")->getValue().toBool());
    QVERIFY(guard);

    // A renderer deleted by its owner leaves a null pointer behind.
    item->setVideoRenderer(renderer);
    delete renderer;
    QVERIFY(!item->getVideoRenderer());
    // Has to be harmless when there is no renderer left to resize.
    item->resizeRenderer();
}

QTEST_MAIN(tst_CanvasWindowItem)
#include "tst_CanvasWindowItem.moc"
