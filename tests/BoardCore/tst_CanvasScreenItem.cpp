/*
 * Drives the canvas's screen tiles and virtual screen tiles through a real, shown view and judges
 * them by node attributes, manager signals, undo steps and rendered pixels. One view is built in
 * initTestCase() and shared by the tests, while cleanup() empties the item manager and the port
 * lists after each test or data row. The tests get their canvas items from two helpers that create
 * them through the manager, place them and clear the selection. Presses, double clicks and drops
 * are observed on the manager rather than on the tile, because that is where the signals are
 * emitted. Pixel checks use scene coordinates and compare against the canvas background.
 */
#include "ItemsTestSupport.h"

#include "UICanvasItemManager.h"
#include "UICanvasScreenItem.h"
#include "UICanvasView.h"
#include "UICanvasVirtualScreenItem.h"
#include "UndoCmdCore.h"

#include "NDAttributeBase.h"
#include "NDAttributeGroup.h"
#include "NDNodeBase.h"

#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest>

using namespace CanvasTest;
using namespace ItemsTest;

namespace {

// Exposes the press hook, as the base's press handling calls it.
class PlainTile : public UICanvasScreenItem
{
public:
    using UICanvasScreenItem::mousePressOperator;
};

// The background expected wherever nothing is painted, so a pixel of this colour proves that no
// frame, fill or picture reached it.
const QColor kCanvas(7, 77, 139);

} // namespace

// Qt Test runs a slot ending in _data before the slot of the same name and then calls that slot
// once for each row, with cleanup() after every row. A test therefore starts from an empty canvas
// even in the middle of a table.
class tst_CanvasScreenItem : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void settingsStayOutOfTheNode();
    void evenXAndWidth_data();
    void evenXAndWidth();
    void evenCorrectionIsOneUndoStep();
    void evenWidthAfterHeightEdits();
    void frameAndPicture_data();
    void frameAndPicture();
    void limitedFill();
    void customPaintOff();
    void resolutionAndPortName();
    void matrixGrid();
    void mapInfoFromTheItem();
    void snapping_data();
    void snapping();
    void exactAlignmentKeepsItsPlace();
    void guidesAndOriginArrows();
    void pressRestacksOwnSceneOnly();
    void doubleClick();
    void drops_data();
    void drops();
    void dropsIgnoredWithoutCustomPaint();

    void virtualScreenPaint();
    void virtualScreenEvenWidth();
    void virtualScreenDrops_data();
    void virtualScreenDrops();
    void virtualScreenDoubleClickSwallowed();

private:
    UICanvasItemManager *manager() const { return UICanvasItemManager::getCurrentCanvasManager(); }
    // Valid only once initTestCase() has created the view.
    QGraphicsScene *scene() const { return m_view->scene(); }
    // The flag switches moving and resizing together; tests that drag the tile or edit its
    // attributes pass true. Selection is cleared last, so a test that needs a selected tile has to
    // select it itself. Use the returned pointer within the current test only, as cleanup() has
    // the manager clear its items.
    UICanvasScreenItem *tile(int x, int y, int w, int h, bool movable = false)
    {
        auto *item = static_cast<UICanvasScreenItem *>(manager()->createCanvasItem(UICanvasItemManager::ScreenNode, QString(), true).data());
        item->setItemMoveable(movable);
        item->setItemResizeable(movable);
        item->setPos(x, y);
        item->setSize(w, h);
        item->setSelected(false);
        return item;
    }
    // Unlike tile(), this leaves the move and resize flags as created, so a test that changes the
    // width sets the resize flag first.
    UICanvasVirtualScreenItem *virtualScreen(int x, int y, int w, int h)
    {
        auto *item = static_cast<UICanvasVirtualScreenItem *>(
            manager()->createCanvasItem(UICanvasItemManager::VirtualScreenNode, QString(), true).data());
        item->setPos(x, y);
        item->setSize(w, h);
        item->setSelected(false);
        return item;
    }
    // QUndoStack::count() includes undone commands that can still be redone, so an undo alone does
    // not lower this number.
    int undoCount() const { return manager()->getCurrentUndoCmdCore()->undoStack()->count(); }

    UICanvasView *m_view = nullptr;
    // Installed once in initTestCase(); afterwards tests only add ports to it, and cleanup()
    // empties the two lists without installing it again.
    Ports m_ports;
};

void tst_CanvasScreenItem::initTestCase()
{
    useRaster();
    m_view = new UICanvasView;
    // Mouse events are sent to viewport positions mapped from scene points such as (800, 600), so
    // the viewport has to be large enough to contain them.
    m_view->resize(2000, 1200);
    m_view->show();
    // Waits until the window is really on screen, since later tests send mouse events to its
    // viewport.
    QVERIFY(QTest::qWaitForWindowExposed(m_view));
    m_ports.install();
}

void tst_CanvasScreenItem::cleanup()
{
    // snapping() changes the zoom of the shared view; without this reset a row at 0.5 would shift
    // the distances and mouse positions of the tests after it.
    m_view->setZoom(1, 1);
    manager()->cleanAll();
    m_ports.inputs.clear();
    m_ports.outputs.clear();
}

void tst_CanvasScreenItem::settingsStayOutOfTheNode()
{
    auto *item = tile(0, 0, 480, 270);
    // QGraphicsItem::UserType is 65536, so this pins the type to UserType + 3; the virtual screen
    // is expected to have the number after it.
    QCOMPARE(item->type(), 65539);
    QList<NDAttributeGroup *> groups;
    item->getCurrentNode()->getAllAttributeGroups(groups);
    // Outline and fill settings must not show up as node attributes, which leaves the geometry
    // group alone.
    QCOMPARE(groups.size(), 1);
    QVERIFY(!item->getCurrentNode()->getAttribute("outlineWidth"));
    QVERIFY(!item->getCurrentNode()->getAttribute("bFillColor"));
    const QJsonObject attributes = item->getStoreJson(0).value("attribute").toObject();
    // QJsonObject::keys() returns sorted keys, hence the alphabetical order here. An additional
    // attribute in the stored form would make the comparison fail.
    QCOMPARE(attributes.keys(), (QStringList{"height", "width", "xPt", "yPt"}));
    QVERIFY(!item->isItemMoveable());
    QVERIFY(!item->isItemResizeable());
}

// Odd values go down to the next even number, also below zero: -1 becomes -2 and -3 becomes -4,
// where halving and doubling with integer division would give 0 and -2. The last column is the
// number of selection signals, which is 1 only for rows whose value gets corrected.
void tst_CanvasScreenItem::evenXAndWidth_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("emissions");

    QTest::newRow("x 101") << "xPt" << 101 << 100 << 1;
    QTest::newRow("x -1") << "xPt" << -1 << -2 << 1;
    QTest::newRow("x -3") << "xPt" << -3 << -4 << 1;
    QTest::newRow("x 0") << "xPt" << 0 << 0 << 0;
    QTest::newRow("x 100") << "xPt" << 100 << 100 << 0;
    QTest::newRow("width 1921") << "width" << 1921 << 1920 << 1;
    QTest::newRow("width 962") << "width" << 962 << 962 << 0;
}

void tst_CanvasScreenItem::evenXAndWidth()
{
    QFETCH(QString, attribute);
    QFETCH(int, value);
    QFETCH(int, stored);
    QFETCH(int, emissions);

    // Starts at x 10 and width 480, values that no row uses, so every row is a real change.
    auto *item = tile(10, 0, 480, 270, true);
    QSignalSpy selection(manager(), &UICanvasItemManager::itemSelectedChanged);
    NDAttributeBase *a = item->getCurrentNode()->getAttribute(attribute);
    // With false as second argument the value is set as an unfinished edit;
    // evenCorrectionIsOneUndoStep() passes true for a finished one.
    a->setValue(QVariant(value), false);
    QCOMPARE(a->getValue().toInt(), stored);
    // The signal follows the correction, not the change itself: moving x from 10 to 100 expects
    // none, 10 to 101 expects one.
    QCOMPARE(selection.count(), emissions);
    // The attribute and the item hold the value separately, so the corrected number is checked on
    // both.
    if (attribute == QLatin1String("xPt"))
        QCOMPARE(item->pos().x(), double(stored));
    else
        QCOMPARE(item->size().width(), stored);
}

void tst_CanvasScreenItem::evenCorrectionIsOneUndoStep()
{
    auto *item = tile(10, 0, 480, 270, true);
    const int before = undoCount();
    // A finished panel edit with an odd value: one step, the even value applied.
    item->getCurrentNode()->getAttribute("xPt")->setValue(QVariant(101), true);
    QCOMPARE(undoCount(), before + 1);
    QCOMPARE(item->pos().x(), 100.0);
    // Undo has to return to 10 in a single step, and redo has to land on 100, not on the 101 that
    // was typed. Position and attribute are both compared after each, since they could drift
    // apart.
    manager()->undo();
    QCOMPARE(item->pos().x(), 10.0);
    QCOMPARE(item->getCurrentNode()->getAttribute("xPt")->getValue().toInt(), 10);
    manager()->redo();
    QCOMPARE(item->pos().x(), 100.0);
    QCOMPARE(item->getCurrentNode()->getAttribute("xPt")->getValue().toInt(), 100);
    QCOMPARE(undoCount(), before + 1);
}

// However the sides were edited before, an odd width becomes the even one below it, on the
// attribute and on the tile alike.
void tst_CanvasScreenItem::evenWidthAfterHeightEdits()
{
    auto *item = tile(10, 0, 480, 270, true);
    NDNodeBase *node = item->getCurrentNode();
    // Round 0 sets height 300 and width 1921, giving 1920; round 1 sets 301 and 1923, giving 1922.
    // Changing the values makes the second round a real edit again, and the height of 301 shows
    // that only the width is made even.
    for (int round = 0; round < 2; ++round) {
        node->getAttribute("height")->setValue(QVariant(300 + round), false);
        node->getAttribute("width")->setValue(QVariant(1921 + 2 * round), false);
        QCOMPARE(node->getAttribute("width")->getValue().toInt(), 1920 + 2 * round);
        QCOMPARE(item->size(), QSize(1920 + 2 * round, 300 + round));
    }
}

void tst_CanvasScreenItem::frameAndPicture_data()
{
    QTest::addColumn<double>("zoom");
    QTest::newRow("zoom 1") << 1.0;
    QTest::newRow("zoom 0.5") << 0.5;
}

void tst_CanvasScreenItem::frameAndPicture()
{
    QFETCH(double, zoom);
    tile(100, 100, 480, 270);
    const QImage image = render(scene(), scene()->sceneRect(), zoom);
    // Maps a scene point to an image pixel, so at zoom 0.5 the point (100, 300) is pixel (50,
    // 150). The offsets in the checks below are added after scaling and therefore count image
    // pixels, which is what makes the frame width comparable at both zooms.
    auto at = [zoom](double x, double y) { return QPoint(int(x * zoom), int(y * zoom)); };
    // A white frame two screen pixels wide at any zoom, no fill.
    QVERIFY(near(image.pixelColor(at(100, 300)), Qt::white, 10));
    QVERIFY(near(image.pixelColor(at(100, 300) - QPoint(1, 0)), Qt::white, 10));
    // The frame is centred on the tile's edge: the pixels at the edge and one to its left are
    // white, those three away on either side are background.
    QVERIFY(near(image.pixelColor(at(100, 300) - QPoint(3, 0)), kCanvas));
    QVERIFY(near(image.pixelColor(at(100, 300) + QPoint(3, 0)), kCanvas));
    QVERIFY(near(image.pixelColor(at(400, 300)), kCanvas));

    // Looks the tile up by its generated name instead of keeping the pointer. This also relies on
    // the numbering starting at 0 again after cleanup(), because every row asks for the same name.
    auto *item = static_cast<UICanvasScreenItem *>(manager()->getCanvasItem("ScreenNode_0").data());
    QPixmap picture(8, 8);
    picture.fill(QColor(0, 200, 0));
    item->setPixmap(picture);
    const QImage withPicture = render(scene(), scene()->sceneRect(), zoom);
    QVERIFY(near(withPicture.pixelColor(at(400, 300)), QColor(0, 200, 0), 10));
    // This point is 10 units from the tile's bottom right corner at (580, 370). Together with the
    // check near the middle it shows that the 8 by 8 picture fills the tile instead of being drawn
    // at its own size.
    QVERIFY(near(withPicture.pixelColor(at(570, 360)), QColor(0, 200, 0), 10));
}

void tst_CanvasScreenItem::limitedFill()
{
    auto *item = tile(100, 100, 480, 270);
    QPixmap picture(8, 8);
    picture.fill(QColor(0, 200, 0));
    item->setPixmap(picture);
    item->setResourceLimited(true);
    const QImage image = renderScene(scene());
    // The limited state covers the picture with dark red; clearing it below must bring the picture
    // back without setting it again.
    QVERIFY(near(pixel(image, 400, 300), QColor(Qt::darkRed)));
    item->setResourceLimited(false);
    QVERIFY(near(pixel(renderScene(scene()), 400, 300), QColor(0, 200, 0), 10));
}

void tst_CanvasScreenItem::customPaintOff()
{
    auto *item = tile(100, 100, 480, 270);
    item->setCustomPaintFlag(false);
    // The left edge, where the white frame would be, shows plain background once custom painting
    // is off.
    QVERIFY(near(pixel(renderScene(scene()), 100, 300), kCanvas));
    // The limited fill does not depend on custom painting. It also reaches the edge pixel at x
    // 100, since no frame is drawn over it.
    item->setResourceLimited(true);
    const QImage image = renderScene(scene());
    QVERIFY(near(pixel(image, 400, 300), QColor(Qt::darkRed)));
    QVERIFY(near(pixel(image, 100, 300), QColor(Qt::darkRed)));
    // No numbers or names either.
    QCOMPARE(countColour(image, QRect(124, 100, 450, 265), Qt::white, 80), 0);
}

void tst_CanvasScreenItem::resolutionAndPortName()
{
    auto *item = tile(0, 0, 480, 270);
    QCOMPARE(item->resolutionInfo().name, QStringLiteral("1920x1080@60"));
    NET_SDK::_SCREEN_GROUP_INFO group;
    // This code gives the fallback: the default name stays and the index is -1, so callers can
    // tell it from a resolution that was found.
    group.res = 77;
    item->setScreenGroupInfo(group);
    QCOMPARE(item->resolutionInfo().name, QStringLiteral("1920x1080@60"));
    QCOMPARE(item->resolutionInfo().index, -1);

    // Texts are drawn in white inside the text area; an extra text replaces them.
    item->setScreenMapInfo({0, 0, -1, 0, 0, 480, 270, 1.0});
    const QImage names = renderScene(scene());
    QVERIFY(countColour(names, QRect(150, 120, 200, 30), Qt::white, 80) > 10);  // resolution, centred
    QVERIFY(countColour(names, QRect(24, 240, 100, 28), Qt::white, 80) > 10);   // port name, bottom left
    item->setText(QStringLiteral("Channel"));
    const QImage text = renderScene(scene());
    // The centre is where the replacement shows, as the resolution disappears from it. The extra
    // text takes the port name's place at the bottom left, so white pixels are expected there
    // before and after.
    QCOMPARE(countColour(text, QRect(150, 120, 200, 30), Qt::white, 80), 0);
    QVERIFY(countColour(text, QRect(24, 240, 100, 28), Qt::white, 80) > 10);
}

void tst_CanvasScreenItem::matrixGrid()
{
    // Ports 8 to 13 are six outputs, one for each cell of the 2 by 3 grid, beginning with the port
    // 8 that the map info below names.
    for (int port = 8; port < 14; ++port)
        m_ports.addOutput(port, NET_SDK::HDMI);
    auto *item = tile(0, 0, 960, 540);
    item->setMatrixFlag();
    item->setRowCount(2);
    item->setColumnCount(3);
    item->setScreenMapInfo({0, 0, 8, 0, 0, 960, 540, 1.0});
    const QImage image = renderScene(scene());
    const QColor dash(98, 95, 94);
    // One horizontal and two vertical dashed lines.
    QVERIFY(countColour(image, QRect(0, 269, 960, 3), dash, 20) > 100);
    QVERIFY(countColour(image, QRect(319, 0, 3, 540), dash, 20) > 50);
    QVERIFY(countColour(image, QRect(639, 0, 3, 540), dash, 20) > 50);
    // A port name at the bottom left of each of the six cells (the text area starts at 24).
    const double cw = (960 - 24) / 3.0;
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Columns are measured inside the text area, so cw is 312 and the second column's name
            // starts at x 336, not 320. Rows use the full height: the areas begin at y 245 and
            // 515, 25 above the bottom of their cell.
            const QRect nameArea(int(24 + j * cw), 270 * (i + 1) - 25, 80, 22);
            QVERIFY2(countColour(image, nameArea, Qt::white, 80) > 10, qPrintable(QString("cell %1,%2").arg(i).arg(j)));
        }
    }
    // No resolution in matrix mode.
    QCOMPARE(countColour(image, QRect(420, 273, 140, 6), Qt::white, 80), 0);
}

void tst_CanvasScreenItem::mapInfoFromTheItem()
{
    auto *item = tile(0, 0, 1920, 1080);
    // Position and size given here are meant to be ignored: the getter takes them from the item
    // and keeps only index, port and spacing from this structure.
    item->setScreenMapInfo({3, 1, 7, 0, 0, 10, 10, 0.5});
    item->setPos(100.7, -3.9);
    const NET_SDK::_SCREEN_MAP_INFO info = item->getScreenMapInfo();
    // Fractions are cut towards zero, so 100.7 gives 100 and -3.9 gives -3, where rounding down
    // would give -4.
    QCOMPARE(info.x, 100);
    QCOMPARE(info.y, -3);
    QCOMPARE(info.w, 1920);
    QCOMPARE(info.h, 1080);
    QCOMPARE(info.index, 3);
    QCOMPARE(info.outch, 7);
    QCOMPARE(info.spacing, 0.5);
}

// The snapping distance is measured in screen pixels, not scene units. At zoom 0.5 a gap of 40
// units is 20 pixels and snaps, while 30 units at zoom 1 are 30 pixels and do not; the limit lies
// between those two.
void tst_CanvasScreenItem::snapping_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("gap");
    QTest::addColumn<bool>("snaps");

    QTest::newRow("10 units at zoom 1") << 1.0 << 10 << true;
    QTest::newRow("30 units at zoom 1") << 1.0 << 30 << false;
    QTest::newRow("40 units at zoom 0.5") << 0.5 << 40 << true;
    QTest::newRow("60 units at zoom 0.5") << 0.5 << 60 << false;
}

void tst_CanvasScreenItem::snapping()
{
    QFETCH(double, zoom);
    QFETCH(int, gap);
    QFETCH(bool, snaps);

    m_view->setZoom(zoom, zoom);
    tile(0, 0, 480, 270);
    // The tile is grabbed 200 right of and 100 below its top left corner, so the drop point minus
    // that offset gives its new position: (480 + gap, 470). With a gap of 10 the mouse ends at
    // (690, 570), and the tile would stand at x 490 without snapping.
    auto *item = tile(600, 500, 480, 270, true);
    // Dragged to `gap` right of the neighbour's right edge (480), its top 200 below the
    // neighbour's bottom.
    drag(m_view, QPointF(800, 600), QPointF(800 - 600 + 480 + gap, 600 - 500 + 470));
    QCOMPARE(item->pos().x(), snaps ? 480.0 : 480.0 + gap);
    // At 200 units from the neighbour's bottom edge the top is out of reach, so y must stay as
    // dragged in every row.
    QCOMPARE(item->pos().y(), 470.0);
}

void tst_CanvasScreenItem::exactAlignmentKeepsItsPlace()
{
    tile(0, 0, 480, 270);
    tile(990, 600, 480, 270);
    // The drag moves the tile by -120, taking its left edge from 600 to 480 and its right edge to
    // 960, with y unchanged at 300.
    auto *item = tile(600, 300, 480, 270, true);
    // Left edge exactly on the first tile's right edge (480), right edge (960) 30 from the
    // third tile's left edge: an earlier exact match must not be replaced by a later offer.
    drag(m_view, QPointF(800, 400), QPointF(680, 400));
    QCOMPARE(item->pos(), QPointF(480, 300));
}

void tst_CanvasScreenItem::guidesAndOriginArrows()
{
    tile(100, 300, 480, 270);
    auto *item = tile(100, 30, 480, 270, true);
    // The two markings have separate conditions: the origin arrows need the selection, the guides
    // need the move operation. Both are set here and then withdrawn one at a time below.
    item->setSelected(true);
    item->setItemOperator(UICanvasItemBase::OperatorMove);
    const QImage image = renderScene(scene());
    // The left edges line up: one guide from the item's top down to the other tile's bottom.
    QVERIFY(countGreenish(image, QRect(98, 320, 5, 240)) > 40);
    // Origin arrows: red up the y axis, green along the x axis, both above and left of (100, 30).
    QVERIFY(countColour(image, QRect(96, 5, 8, 20), Qt::red, 60) > 10);
    QVERIFY(countGreenish(image, QRect(75, 26, 20, 8)) > 10);

    item->setItemOperator(UICanvasItemBase::OperatorIdle);
    QCOMPARE(countGreenish(renderScene(scene()), QRect(98, 320, 5, 240)), 0);
    item->setSelected(false);
    QCOMPARE(countColour(renderScene(scene()), QRect(96, 5, 8, 20), Qt::red, 60), 0);
}

void tst_CanvasScreenItem::pressRestacksOwnSceneOnly()
{
    auto *a = tile(0, 0, 480, 270);
    auto *b = tile(400, 0, 480, 270);
    QSignalSpy presses(manager(), &UICanvasItemManager::mousePressScreen);
    // Topmost item first; comparing this list later reveals any change in stacking, not just one
    // between the two tiles.
    const QList<QGraphicsItem *> before = scene()->items(Qt::DescendingOrder);
    // The tile drawn on top where the two overlap, and the other one.
    auto *upper = static_cast<UICanvasScreenItem *>(scene()->items(QPointF(440, 100)).first());
    // The stacking of new tiles is looked up rather than assumed, so the test holds whichever of
    // the two starts on top.
    auto *lower = upper == a ? b : a;

    // A plain tile in a page's own small scene leaves the canvas alone.
    QGraphicsScene own;
    // The scene takes ownership in addItem() and deletes the tile when it goes out of scope.
    auto *plain = new PlainTile;
    own.addItem(plain);
    QVERIFY(!plain->mousePressOperator(QPointF(), QPointF()));
    // The press is still announced through the manager although the tile is in another scene; only
    // the restacking is left out.
    QCOMPARE(presses.count(), 1);
    QCOMPARE(scene()->items(Qt::DescendingOrder), before);

    // A press on the lower canvas tile brings it above the other.
    const QPointF at = lower == a ? QPointF(200, 100) : QPointF(700, 100);
    // Both points avoid the overlap from x 400 to 480: 200 lies on the first tile alone and 700 on
    // the second alone, so the press reaches the lower tile without passing through the upper one.
    press(m_view, at);
    release(m_view, at);
    QCOMPARE(presses.count(), 2);
    QCOMPARE(presses.last().first().value<UICanvasScreenItem *>(), lower);
    QCOMPARE(scene()->items(QPointF(440, 100)).first(), lower);
}

void tst_CanvasScreenItem::doubleClick()
{
    auto *item = tile(0, 0, 480, 270);
    QSignalSpy doubles(manager(), &UICanvasItemManager::doubleClickScreen);
    QSignalSpy presses(manager(), &UICanvasItemManager::mousePressScreen);
    QTest::mouseDClick(m_view->viewport(), Qt::LeftButton, Qt::NoModifier, m_view->mapFromScene(QPointF(200, 100)));
    QCOMPARE(doubles.count(), 1);
    QCOMPARE(doubles.first().first().value<UICanvasScreenItem *>(), item);
    // QTest's double click sends ordinary presses as well; their exact number is left open.
    QVERIFY(presses.count() >= 1);
}

// The tile starts on port 2. An output drop sends 2 and the new port, and the tile's port changes;
// an input drop sends the input and its clip, or 0 without one, and an ipc drop sends the row's
// extra value, 42, rather than its index 1. For rows without a highlight the -1 entries and the
// action are placeholders that drops() does not compare.
void tst_CanvasScreenItem::drops_data()
{
    QTest::addColumn<QList<Row>>("rows");
    QTest::addColumn<bool>("highlighted");
    QTest::addColumn<QString>("signal");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("port");

    QTest::newRow("output") << QList<Row>{row(5, "output")} << true << "ints" << 2 << 5 << int(Qt::LinkAction) << 5;
    QTest::newRow("input without clip") << QList<Row>{row(9, "input")} << true << "ints" << 9 << 0 << int(Qt::CopyAction) << 2;
    QTest::newRow("input with clip") << QList<Row>{row(9, "input", 3)} << true << "ints" << 9 << 3 << int(Qt::CopyAction) << 2;
    QTest::newRow("ipc") << QList<Row>{row(1, "ipc", 42)} << true << "variant" << 42 << -1 << int(Qt::CopyAction) << 2;
    QTest::newRow("last row counts") << QList<Row>{row(9, "input"), row(6, "output")} << true << "ints" << 2 << 6 << int(Qt::LinkAction) << 6;
    QTest::newRow("scene kind") << QList<Row>{row(1, "window")} << false << "" << -1 << -1 << int(Qt::IgnoreAction) << 2;
    // The index must be stored as a signed int. Text "5" and unsigned 5 are refused although both
    // would convert to 5.
    QTest::newRow("index as text") << QList<Row>{row(QStringLiteral("5"), "output")} << false << "" << -1 << -1 << int(Qt::IgnoreAction) << 2;
    QTest::newRow("unsigned index") << QList<Row>{row(QVariant(5u), "output")} << false << "" << -1 << -1 << int(Qt::IgnoreAction) << 2;
}

void tst_CanvasScreenItem::drops()
{
    QFETCH(QList<Row>, rows);
    QFETCH(bool, highlighted);
    QFETCH(QString, signal);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(int, action);
    QFETCH(int, port);

    auto *item = tile(100, 100, 480, 270);
    item->setScreenMapInfo({0, 0, 2, 0, 0, 480, 270, 1.0});
    // droppedScreen is overloaded, so the wanted version has to be named. Watching both also shows
    // that a drop never emits the other one.
    QSignalSpy ints(manager(), QOverload<UICanvasScreenItem *, int, int>::of(&UICanvasItemManager::droppedScreen));
    QSignalSpy variants(manager(), QOverload<UICanvasScreenItem *, QVariant>::of(&UICanvasItemManager::droppedScreen));
    const std::unique_ptr<QMimeData> mime = payload(rows);

    QCOMPARE(hover(scene(), m_view, QPointF(300, 200), mime.get()), highlighted);
    // The area follows the tile's left edge at x 100, where the highlight turns the frame green; a
    // refused payload must leave no green there.
    QCOMPARE(countGreenish(renderScene(scene()), QRect(98, 150, 5, 100)) > 0, highlighted);
    leave(scene(), m_view, QPointF(300, 200), mime.get());

    const DropResult result = drop(scene(), m_view, QPointF(300, 200), mime.get());
    QCOMPARE(ints.count(), signal == QLatin1String("ints") ? 1 : 0);
    QCOMPARE(variants.count(), signal == QLatin1String("variant") ? 1 : 0);
    if (signal == QLatin1String("ints")) {
        QCOMPARE(ints.first().at(0).value<UICanvasScreenItem *>(), item);
        QCOMPARE(ints.first().at(1).toInt(), first);
        QCOMPARE(ints.first().at(2).toInt(), second);
    } else if (signal == QLatin1String("variant")) {
        // The signal's own argument is a QVariant, so it is taken out of the spy's entry before
        // the conversion to int.
        QCOMPARE(variants.first().at(1).value<QVariant>().toInt(), first);
    }
    if (highlighted)
        QCOMPARE(int(result.action), action);
    // Checked for every row, which shows that refused, input and ipc drops leave the tile's port
    // at 2.
    QCOMPARE(item->getScreenMapInfo().outch, port);
}

void tst_CanvasScreenItem::dropsIgnoredWithoutCustomPaint()
{
    auto *item = tile(100, 100, 480, 270);
    item->setCustomPaintFlag(false);
    QSignalSpy ints(manager(), QOverload<UICanvasScreenItem *, int, int>::of(&UICanvasItemManager::droppedScreen));
    const std::unique_ptr<QMimeData> mime = payload({row(5, "output")});
    QVERIFY(!hover(scene(), m_view, QPointF(300, 200), mime.get()));
    // Sent even though the hover was refused, to show that the drop itself does nothing either: no
    // signal, and the port stays at its initial -1.
    drop(scene(), m_view, QPointF(300, 200), mime.get());
    QCOMPARE(ints.count(), 0);
    QCOMPARE(item->getScreenMapInfo().outch, -1);
}

void tst_CanvasScreenItem::virtualScreenPaint()
{
    auto *item = virtualScreen(100, 100, 480, 270);
    QCOMPARE(item->type(), 65540);
    QCOMPARE(item->getIndex(), -1);
    QList<NDAttributeGroup *> groups;
    item->getCurrentNode()->getAllAttributeGroups(groups);
    QCOMPARE(groups.size(), 1);
    const QImage image = renderScene(scene());
    QVERIFY(near(pixel(image, 100, 300), Qt::white, 10));
    QVERIFY(near(pixel(image, 400, 300), kCanvas));
    // The number (index + 1) at the top left of the text area.
    QVERIFY(countColour(image, QRect(124, 100, 30, 25), Qt::white, 80) > 5);
    item->setTextVisible(false);
    const QImage hidden = renderScene(scene());
    // The area starts at y 103, below the white frame along y 100, so any white pixel found would
    // be left over text.
    QCOMPARE(countColour(hidden, QRect(124, 103, 30, 22), Qt::white, 80), 0);
    // Hiding the text leaves the frame in place.
    QVERIFY(near(pixel(hidden, 100, 300), Qt::white, 10));
    item->setIndex(4);
    QCOMPARE(item->getIndex(), 4);
}

void tst_CanvasScreenItem::virtualScreenEvenWidth()
{
    auto *item = virtualScreen(0, 0, 480, 270);
    item->setItemResizeable(true);
    QSignalSpy selection(manager(), &UICanvasItemManager::itemSelectedChanged);
    // The same rule as for the screen tile: 961 becomes 960 on attribute and item, and the
    // correction sends one selection signal.
    item->getCurrentNode()->getAttribute("width")->setValue(QVariant(961), false);
    QCOMPARE(item->getCurrentNode()->getAttribute("width")->getValue().toInt(), 960);
    QCOMPARE(item->size().width(), 960);
    QCOMPARE(selection.count(), 1);
}

// Only inputs can be assigned to a virtual screen. Outputs and ipc rows are still highlighted
// while hovering but emit nothing when dropped; for them and the refused kind the -1 values are
// not compared.
void tst_CanvasScreenItem::virtualScreenDrops_data()
{
    QTest::addColumn<QList<Row>>("rows");
    QTest::addColumn<bool>("highlighted");
    QTest::addColumn<bool>("emitted");
    QTest::addColumn<int>("input");
    QTest::addColumn<int>("clip");

    QTest::newRow("input with clip") << QList<Row>{row(3, "input", 2)} << true << true << 3 << 2;
    QTest::newRow("input without clip") << QList<Row>{row(3, "input")} << true << true << 3 << 0;
    QTest::newRow("output") << QList<Row>{row(3, "output")} << true << false << -1 << -1;
    QTest::newRow("ipc") << QList<Row>{row(3, "ipc", 1)} << true << false << -1 << -1;
    QTest::newRow("scene kind") << QList<Row>{row(3, "window")} << false << false << -1 << -1;
}

void tst_CanvasScreenItem::virtualScreenDrops()
{
    QFETCH(QList<Row>, rows);
    QFETCH(bool, highlighted);
    QFETCH(bool, emitted);
    QFETCH(int, input);
    QFETCH(int, clip);

    auto *item = virtualScreen(100, 100, 480, 270);
    QSignalSpy dropped(manager(), &UICanvasItemManager::droppedVirtualScreen);
    const std::unique_ptr<QMimeData> mime = payload(rows);
    QCOMPARE(hover(scene(), m_view, QPointF(300, 200), mime.get()), highlighted);
    leave(scene(), m_view, QPointF(300, 200), mime.get());
    const DropResult result = drop(scene(), m_view, QPointF(300, 200), mime.get());
    QCOMPARE(dropped.count(), emitted ? 1 : 0);
    if (emitted) {
        QCOMPARE(dropped.first().at(0).value<UICanvasVirtualScreenItem *>(), item);
        QCOMPARE(dropped.first().at(1).toInt(), input);
        QCOMPARE(dropped.first().at(2).toInt(), clip);
    } else if (highlighted) {
        // The drop is consumed but answered with IgnoreAction, which tells the drag source that
        // nothing was transferred.
        QVERIFY(result.dropAccepted);
        QCOMPARE(result.action, Qt::IgnoreAction);
    }
}

void tst_CanvasScreenItem::virtualScreenDoubleClickSwallowed()
{
    auto *item = virtualScreen(100, 100, 480, 270);
    auto *other = tile(800, 100, 480, 270);
    other->setSelected(true);
    QSignalSpy doubles(manager(), &UICanvasItemManager::doubleClickScreen);
    QSignalSpy windows(manager(), &UICanvasItemManager::doubleClickWindow);
    // A plain click first moves the selection from the other tile to the virtual screen, so the
    // double click below starts from a settled state and any later change would come from it.
    press(m_view, QPointF(300, 200));
    release(m_view, QPointF(300, 200));
    QVERIFY(item->isSelected());
    QVERIFY(!other->isSelected());
    QTest::mouseDClick(m_view->viewport(), Qt::LeftButton, Qt::NoModifier, m_view->mapFromScene(QPointF(300, 200)));
    // Neither signal may be emitted; the sum is 0 only if both counts are.
    QCOMPARE(doubles.count() + windows.count(), 0);
    // The double click itself changed nothing.
    QVERIFY(item->isSelected());
    QVERIFY(!other->isSelected());
}

// The class is declared in a .cpp file, so its moc output has to be included after it for the
// slots to be found.
QTEST_MAIN(tst_CanvasScreenItem)
#include "tst_CanvasScreenItem.moc"
