/*
 * Exercises one canvas item at a time, through attribute edits, mouse drags and JSON, and then the
 * layer budget that marks tiles when the card behind them has too much to show. A single view,
 * created in initTestCase, serves the whole run, and items come from its manager. Qt Test calls
 * cleanup after each test and each data row, which empties the canvas and the port tables so that
 * nothing carries over. Budget tests fill the port records first, then place tiles and windows,
 * and compare the resulting marks with fixed expectations or with plainBudget, a slow reference
 * count.
 */
#include "CanvasTestSupport.h"

#include "UICanvasItemBase.h"
#include "UICanvasItemManager.h"
#include "UICanvasRectItem.h"
#include "UICanvasScreenItem.h"
#include "UICanvasView.h"
#include "UICanvasWindowItem.h"

#include "ProcLinkManage.h"
#include "UndoCmdCore.h"

#include "NDAttributeBase.h"
#include "NDAttributeGroup.h"
#include "NDNodeBase.h"

#include <QGraphicsRectItem>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest>

using namespace CanvasTest;


namespace {

// The budget rule counted the plain way: a collision query per tile and record look-ups per
// tile and per window. Returns which tiles end up limited (tiles without a card keep theirs);
// the layer units per present card in `units` when given.
QMap<UICanvasScreenItem *, bool> plainBudget(QGraphicsScene *scene, int maxUnits, QMap<int, int> *units = nullptr)
{
    // One entry is inserted per unit, and QMultiMap keeps equal pairs, so count(card) is the
    // card's total. Two windows of weight 4 and a picture give nine entries.
    QMultiMap<int, int> entries;
    QList<QPair<UICanvasScreenItem *, int>> tiles;
    for (QGraphicsItem *item : scene->items()) {
        // Item kinds are told apart by type() alone, and the static casts below rely on it:
        // UserType + 3 is a screen tile, UserType + 5 a window.
        if (item->type() != QGraphicsItem::UserType + 3)
            continue;
        auto *tile = static_cast<UICanvasScreenItem *>(item);
        // A tile whose output has no present card is left out of the result altogether, so callers
        // do not compare its mark.
        const NET_SDK::_CARD_PORT_INFO output = UICanvasPortSource::outputPort(tile->getScreenMapInfo().outch);
        if (!NET_SDK::isCardPresent(output.type))
            continue;
        tiles.append({tile, output.card});
        if (!tile->pixmap().isNull())
            entries.insert(output.card, 1);
        // The query runs once per tile, so a window lying across two tiles of the same card is
        // charged twice. A window of weight 4 over such a pair adds 8 units to that card.
        for (QGraphicsItem *other : scene->collidingItems(tile, Qt::IntersectsItemShape)) {
            if (other->type() != QGraphicsItem::UserType + 5)
                continue;
            const NET_SDK::_WINDOW_INFO info = static_cast<UICanvasWindowItem *>(other)->getWindowInfo();
            if (info.windowIndex < 0)
                continue;
            const int type = UICanvasPortSource::inputPort(info.source).type;
            if (!NET_SDK::isCardPresent(type))
                continue;
            // Types 24 to 32 cost 4 units, 17 to 23 cost 2, and any other present card costs 1.
            // Inputs of type 24, 24 and 17 over one tile therefore make 4 + 4 + 2 = 10.
            const int weight = (type >= 24 && type < 33) ? 4 : (type >= 17 && type < 24) ? 2 : 1;
            for (int k = 0; k < weight; ++k)
                entries.insert(output.card, 1);
        }
    }
    // Marks need a second pass: a card's total is complete only once all tiles have been visited.
    // A tile with no window on it is still limited when its card is over the budget.
    QMap<UICanvasScreenItem *, bool> marks;
    for (const auto &tile : tiles) {
        // The limit itself is allowed: with maxUnits 8, a card at 8 units stays free and one at 9
        // is limited.
        marks.insert(tile.first, entries.count(tile.second) > maxUnits);
        if (units)
            units->insert(tile.second, entries.count(tile.second));
    }
    return marks;
}

} // namespace

class tst_UICanvasItemBase : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void newItemGeometryAndAttributes();
    void sharedPicturesLoad_data();
    void sharedPicturesLoad();
    void sizeEditLimits_data();
    void sizeEditLimits();
    void ratioResize();
    void positionEditRefusedWhenNotMovable();
    void windowAnnouncesEditsOnlyWhenIdle();
    void resizeHandleHitArea_data();
    void resizeHandleHitArea();
    void resizeDragLowerBound_data();
    void resizeDragLowerBound();
    void shortMoveMovesNothing();
    void moveDragIsOneUndoStep_data();
    void moveDragIsOneUndoStep();
    void layerBudget_data();
    void layerBudget();
    void layerBudgetMatchesPerTileCount();
    void layerBudgetFollowsChanges_data();
    void layerBudgetFollowsChanges();
    void layerBudgetReadsProcessorCache();
    void storeJson();
    void fillJsonSkipsUnknownNames();

private:
    // Looked up on each call, since there is no manager until initTestCase has created the view.
    UICanvasItemManager *manager() const { return UICanvasItemManager::getCurrentCanvasManager(); }
    // Creates the item with a generated name and registers it on the canvas. Several tests keep
    // just the raw pointer from the result and rely on the canvas to hold the item until it is
    // deleted or cleaned.
    QSharedPointer<UICanvasItemBase> create(UICanvasItemManager::CanvasItemType type)
    {
        return manager()->createCanvasItem(type, QString(), true);
    }
    // Tests compare this with a value read just before the action, so steps already on the stack
    // do not matter.
    int undoCount() const { return manager()->getCurrentUndoCmdCore()->undoStack()->count(); }

    UICanvasView *m_view = nullptr;
    Ports m_ports;
};

void tst_UICanvasItemBase::initTestCase()
{
    // Before any canvas exists there is no current manager, and items start at the origin.
    QVERIFY(!UICanvasItemManager::getCurrentCanvasManager());
    {
        // Built and destroyed in its own scope, before the view below brings a manager into being.
        UICanvasRectItem lonely;
        QCOMPARE(lonely.pos(), QPointF(0, 0));
        QCOMPARE(lonely.size(), QSize(100, 100));
    }
    useRaster();
    m_view = new UICanvasView;
    // Larger than the 1920 x 1080 scene, so at zoom 1 the scene points used by the mouse tests can
    // lie inside the viewport.
    m_view->resize(2000, 1200);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view));
    QVERIFY(manager());
    // These look-ups stay in place for the whole run; layerBudgetReadsProcessorCache takes them
    // out for a while and must put them back.
    m_ports.install();
}

void tst_UICanvasItemBase::cleanup()
{
    // This also sets the zoom back to 1 and restores the scene size, so a row run at zoom 0.5 does
    // not shift the mouse positions of the next one.
    manager()->cleanAll();
    m_ports.inputs.clear();
    m_ports.outputs.clear();
}

void tst_UICanvasItemBase::newItemGeometryAndAttributes()
{
    auto item = create(UICanvasItemManager::RectNode);
    QCOMPARE(item->size(), QSize(100, 100));
    // The top left corner of a new item goes to the middle of the 1920 x 1080 scene; the item is
    // not centred on that point.
    QCOMPARE(item->pos(), QPointF(960, 540));
    QCOMPARE(item->getItemOperator(), UICanvasItemBase::OperatorNone);
    QCOMPARE(item->type(), int(QGraphicsItem::UserType));

    QList<NDAttributeGroup *> groups;
    item->getCurrentNode()->getAllAttributeGroups(groups);
    // The base group comes first; a rectangle adds its own "Item Attribute" group after it.
    QVERIFY(!groups.isEmpty());
    QCOMPARE(groups.first()->getName(), QStringLiteral("BaseAttr"));
    QList<NDAttributeBase *> attributes;
    groups.first()->getAttributes(attributes);
    QStringList names;
    for (NDAttributeBase *attribute : attributes)
        names << attribute->getName();
    // Comparing lists checks the order as well as the names, so reordering the base attributes
    // fails here.
    QCOMPARE(names, (QStringList{"xPt", "yPt", "width", "height"}));
    // No one has set this attribute; it must already follow the position the item was given on
    // creation.
    QCOMPARE(item->getCurrentNode()->getAttribute("xPt")->getValue().toInt(), 960);
}

void tst_UICanvasItemBase::sharedPicturesLoad_data()
{
    QTest::addColumn<QString>("path");
    for (const char *path : {":/images/resize", ":/images/close_normal", ":/images/maximize_normal",
                             ":/images/restore_normal", ":/images/close_hover", ":/images/maximize_hover",
                             ":/images/restore_hover", ":/images/resource/rectItem.png", ":/images/resource/textItem.png",
                             ":/images/resource/ellipseItem.png", ":/images/resource/imageItem.png",
                             ":/images/resource/freeDrawItem.png"})
        QTest::newRow(path) << QString::fromLatin1(path);
}

void tst_UICanvasItemBase::sharedPicturesLoad()
{
    QFETCH(QString, path);
    // QImage is null both when the path is not in the resources and when the picture cannot be
    // decoded, so either problem fails the row.
    QVERIFY(!QImage(path).isNull());
}

void tst_UICanvasItemBase::sizeEditLimits_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<int>("value");
    QTest::addColumn<QSize>("size");
    // The smallest accepted side is 10. A refused value leaves both sides as they were, and an
    // accepted one changes just the side that was edited.
    QTest::newRow("width 9 refused") << "width" << 9 << QSize(100, 100);
    QTest::newRow("width 10 accepted") << "width" << 10 << QSize(10, 100);
    QTest::newRow("height 9 refused") << "height" << 9 << QSize(100, 100);
    QTest::newRow("height 300 accepted") << "height" << 300 << QSize(100, 300);
}

void tst_UICanvasItemBase::sizeEditLimits()
{
    QFETCH(QString, attribute);
    QFETCH(int, value);
    QFETCH(QSize, size);
    auto item = create(UICanvasItemManager::RectNode);
    NDAttributeBase *attr = item->getCurrentNode()->getAttribute(attribute);
    // The second argument is false, so the edit makes no undo step.
    attr->setValue(value, false);
    QCOMPARE(item->size(), size);
    // The attribute must agree with the item after a refusal too: a refused 9 has to read back as
    // 100, not stay at 9.
    QCOMPARE(attr->getValue().toInt(), attribute == "width" ? size.width() : size.height());
}

void tst_UICanvasItemBase::ratioResize()
{
    auto item = create(UICanvasItemManager::RectNode);
    // The ratio is width divided by height, so a width of 40 brings the height to 20.
    item->setItemResizeRatio(true, 2.0);
    NDAttributeBase *width = item->getCurrentNode()->getAttribute("width");
    NDAttributeBase *height = item->getCurrentNode()->getAttribute("height");
    width->setValue(40, false);
    QCOMPARE(item->size(), QSize(40, 20));
    QCOMPARE(height->getValue().toInt(), 20);
    // A width of 18 would be allowed by itself, but the ratio makes the height 9, below the limit
    // of 10. The whole edit is refused and the width reads 40 again.
    width->setValue(18, false);
    QCOMPARE(item->size(), QSize(40, 20));
    QCOMPARE(width->getValue().toInt(), 40);
}

void tst_UICanvasItemBase::positionEditRefusedWhenNotMovable()
{
    auto item = create(UICanvasItemManager::RectNode);
    item->setItemMoveable(false);
    // Watches how often the attribute reports a change. Putting the old value back after the
    // refusal must not report a second one, or listeners would see an edit that never happened.
    QSignalSpy spy(item->getCurrentNode()->getAttribute("xPt"), &NDAttributeBase::valueChanged);
    item->getCurrentNode()->getAttribute("xPt")->setValue(100, false);
    QCOMPARE(item->pos().x(), 960.0);
    QCOMPARE(item->getCurrentNode()->getAttribute("xPt")->getValue().toInt(), 960);
    QCOMPARE(spy.count(), 1); // the edit itself; the refusal is silent
}

void tst_UICanvasItemBase::windowAnnouncesEditsOnlyWhenIdle()
{
    auto item = create(UICanvasItemManager::WindowNode);
    auto *window = static_cast<UICanvasWindowItem *>(item.data());
    window->setWindowInfo(NET_SDK::_WINDOW_INFO());
    QSignalSpy moves(manager(), &UICanvasItemManager::preMoveWindow);
    QSignalSpy resizes(manager(), &UICanvasItemManager::preResizeWindow);
    // A new item is in OperatorNone, and edits made in that state must move and resize the window
    // without announcing it.
    item->getCurrentNode()->getAttribute("xPt")->setValue(200, false);
    item->getCurrentNode()->getAttribute("width")->setValue(300, false);
    QCOMPARE(moves.count(), 0);
    QCOMPARE(resizes.count(), 0);
    item->setItemOperator(UICanvasItemBase::OperatorIdle);
    // The values differ from the 200 and 300 set above, so these are real changes, and each must
    // be announced exactly once.
    item->getCurrentNode()->getAttribute("xPt")->setValue(220, false);
    item->getCurrentNode()->getAttribute("width")->setValue(320, false);
    QCOMPARE(moves.count(), 1);
    QCOMPARE(resizes.count(), 1);
    QCOMPARE(moves.first().first().value<UICanvasWindowItem *>(), window);
}

void tst_UICanvasItemBase::resizeHandleHitArea_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<double>("screenPixels");
    QTest::addColumn<bool>("resize");
    // The same pixel distances are used at both zooms, because the handle has a fixed size on the
    // screen and not in the scene: 20 pixels from the corner hits it, 25 misses it.
    QTest::newRow("zoom 1, 20 px") << 1.0 << 20.0 << true;
    QTest::newRow("zoom 1, 25 px") << 1.0 << 25.0 << false;
    QTest::newRow("zoom 0.5, 20 px") << 0.5 << 20.0 << true;
    QTest::newRow("zoom 0.5, 25 px") << 0.5 << 25.0 << false;
}

void tst_UICanvasItemBase::resizeHandleHitArea()
{
    QFETCH(double, zoom);
    QFETCH(double, screenPixels);
    QFETCH(bool, resize);
    m_view->setZoom(zoom, zoom);
    auto item = create(UICanvasItemManager::RectNode);
    item->setSize(400, 400);
    item->setPos(100, 100);
    // Along the diagonal towards the inside, in scene units.
    const double d = screenPixels / zoom / std::sqrt(2.0);
    // The bottom right corner is position 100 plus size 400. For 20 pixels at zoom 0.5 the
    // distance is 40 scene units, so d is about 28.3 and the press lands near (471.7, 471.7).
    const QPointF corner(500, 500);
    // The press alone decides between resizing and other actions, so the state is read before any
    // movement. The release ends the action before the next row.
    press(m_view, corner - QPointF(d, d));
    QCOMPARE(item->getItemOperator() == UICanvasItemBase::OperatorResize, resize);
    release(m_view, corner - QPointF(d, d));
}

void tst_UICanvasItemBase::resizeDragLowerBound_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("minimum");
    // The lower bound is 24 pixels on the screen, so at zoom 0.5 it becomes 24 / 0.5 = 48 scene
    // units.
    QTest::newRow("zoom 1") << 1.0 << 24;
    QTest::newRow("zoom 0.5") << 0.5 << 48;
}

void tst_UICanvasItemBase::resizeDragLowerBound()
{
    QFETCH(double, zoom);
    QFETCH(int, minimum);
    m_view->setZoom(zoom, zoom);
    auto item = create(UICanvasItemManager::RectNode);
    item->setSize(400, 300);
    item->setPos(100, 100);
    const int before = undoCount();
    // Grabs the handle 2 units inside the corner at (500, 400) and pulls it almost onto the top
    // left corner. Unbounded, that would leave a side of only a few units, so both sides must stop
    // at the minimum.
    drag(m_view, QPointF(498, 398), QPointF(105, 105));
    QCOMPARE(item->size(), QSize(minimum, minimum));
    QCOMPARE(undoCount(), before + 1);
    // The whole drag is one step, so a single undo returns both sides to their size before the
    // press.
    manager()->undo();
    QCOMPARE(item->size(), QSize(400, 300));
}

void tst_UICanvasItemBase::shortMoveMovesNothing()
{
    auto item = create(UICanvasItemManager::RectNode);
    item->setPos(300, 300);
    const int before = undoCount();
    // The pointer stops 2 pixels short of the distance at which a drag starts; with a distance of
    // 10 it travels 8. At zoom 1 scene units equal pixels.
    const int distance = QApplication::startDragDistance();
    drag(m_view, QPointF(350, 350), QPointF(350 + distance - 2, 350), 2);
    QCOMPARE(item->pos(), QPointF(300, 300));
    QCOMPARE(undoCount(), before);
    // Even a press that moves nothing leaves the item in OperatorIdle and not in the OperatorNone
    // it was created with.
    QCOMPARE(item->getItemOperator(), UICanvasItemBase::OperatorIdle);
}

void tst_UICanvasItemBase::moveDragIsOneUndoStep_data()
{
    QTest::addColumn<double>("zoom");
    QTest::newRow("zoom 1") << 1.0;
    QTest::newRow("zoom 0.5") << 0.5;
}

void tst_UICanvasItemBase::moveDragIsOneUndoStep()
{
    QFETCH(double, zoom);
    m_view->setZoom(zoom, zoom);
    auto item = create(UICanvasItemManager::RectNode);
    item->setPos(300, 300);
    const int before = undoCount();
    // The grab point is about 71 units from the corner at (400, 400), which is still 35 pixels at
    // zoom 0.5, so it misses the resize handle. The pointer travels (200, 100), taking the item
    // from (300, 300) to (500, 400).
    drag(m_view, QPointF(350, 350), QPointF(550, 450), 5);
    QCOMPARE(item->pos(), QPointF(500, 400));
    QCOMPARE(item->getCurrentNode()->getAttribute("xPt")->getValue().toInt(), 500);
    // However many moves the drag consists of, it must leave one step, so the undo below goes
    // straight to the starting position.
    QCOMPARE(undoCount(), before + 1);
    QCOMPARE(item->getItemOperator(), UICanvasItemBase::OperatorIdle);
    manager()->undo();
    QCOMPARE(item->pos(), QPointF(300, 300));
    manager()->redo();
    QCOMPARE(item->pos(), QPointF(500, 400));
}

void tst_UICanvasItemBase::layerBudget_data()
{
    QTest::addColumn<QList<int>>("windowInputTypes");
    QTest::addColumn<bool>("background");
    QTest::addColumn<bool>("limited");
    // Units are the input weights plus 1 for a picture on the tile. Eight is the highest total
    // that stays free, which the rows with 8 and 9 pin down from both sides.
    QTest::newRow("4K60 + 4K60 + 4K = 10") << QList<int>{24, 24, 17} << false << true;
    QTest::newRow("four 4K60 + background = 17") << QList<int>{24, 24, 24, 24} << true << true;
    QTest::newRow("two 4K60 = 8") << QList<int>{24, 24} << false << false;
    QTest::newRow("eight HDMI = 8") << QList<int>{1, 1, 1, 1, 1, 1, 1, 1} << false << false;
    QTest::newRow("eight HDMI + background = 9") << QList<int>{1, 1, 1, 1, 1, 1, 1, 1} << true << true;
    // Nine inputs would exceed the budget if an absent card counted as even one unit.
    QTest::newRow("absent input cards count nothing") << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0} << false << false;
}

void tst_UICanvasItemBase::layerBudget()
{
    QFETCH(QList<int>, windowInputTypes);
    QFETCH(bool, background);
    QFETCH(bool, limited);

    // Two tiles on output card 0, one on card 1, one without a card.
    m_ports.addOutput(0, 1);
    m_ports.addOutput(1, 1);
    m_ports.addOutput(4, 1);
    // Ports 0 and 1 lie on card 0 and port 4 on card 1. Port 9 gets no record, so the last tile
    // has no card.
    const int outputs[] = {0, 1, 4, 9};
    QList<UICanvasScreenItem *> tiles;
    for (int i = 0; i < 4; ++i) {
        auto tile = static_cast<UICanvasScreenItem *>(create(UICanvasItemManager::ScreenNode).data());
        tile->setScreenMapInfo({i, 0, outputs[i], 0, 0, 480, 270, 1.0});
        tile->setPos(480 * i, 0);
        tile->setSize(480, 270);
        tiles << tile;
    }
    if (background)
        tiles.at(0)->setPixmap(QPixmap(8, 8));
    for (int i = 0; i < windowInputTypes.size(); ++i) {
        m_ports.addInput(i, windowInputTypes.at(i));
        auto window = static_cast<UICanvasWindowItem *>(create(UICanvasItemManager::WindowNode).data());
        NET_SDK::_WINDOW_INFO info;
        info.windowIndex = i;
        info.source = i;
        window->setWindowInfo(info);
        // With at most nine windows the right edge stays at 200 or less, well inside the first
        // tile, so each window is charged exactly once.
        window->setPos(20 + 10 * i, 20);
        window->setSize(100, 100);
    }
    // A window that is not open on the processor adds nothing.
    m_ports.addInput(50, 24);
    auto closed = static_cast<UICanvasWindowItem *>(create(UICanvasItemManager::WindowNode).data());
    // windowIndex keeps its default here. If the window were counted, its input of type 24 would
    // add 4 units and turn the row with 8 units into 12.
    NET_SDK::_WINDOW_INFO closedInfo;
    closedInfo.source = 50;
    closed->setWindowInfo(closedInfo);
    closed->setPos(30, 30);
    closed->setSize(100, 100);

    // The marks are shown while an item is being dragged. This rectangle lies below the tiles and
    // is no window, so dragging it starts the check without changing the count.
    auto dragged = create(UICanvasItemManager::RectNode);
    dragged->setPos(600, 600);
    press(m_view, QPointF(650, 650));
    moveHeld(m_view, QPointF(680, 650));
    moveHeld(m_view, QPointF(700, 660));
    QCOMPARE(tiles.at(0)->isResourceLimited(), limited);
    QCOMPARE(tiles.at(1)->isResourceLimited(), limited); // same card, no window on it
    QVERIFY(!tiles.at(2)->isResourceLimited());
    QVERIFY(!tiles.at(3)->isResourceLimited());
    // Ending the drag takes the marks away again, which is why they had to be read while the
    // button was still held.
    release(m_view, QPointF(700, 660));
    for (UICanvasScreenItem *tile : tiles)
        QVERIFY(!tile->isResourceLimited());
}

void tst_UICanvasItemBase::layerBudgetMatchesPerTileCount()
{
    // Random walls: the check marks exactly the tiles the plain per-tile count marks,
    // including windows that only touch a tile's edge.
    QRandomGenerator random(20261221);
    // 17, 24 and 33 are the values at which the weight changes, from 1 to 2, from 2 to 4 and back
    // to 1, so an off-by-one in a range shows up.
    const int types[] = {0, 1, 2, 6, 17, 20, 24, 30, 33, 254};
    int limited = 0;
    int free = 0;
    for (int round = 0; round < 6; ++round) {
        for (int port = 0; port < 40; ++port) {
            // About one output in five gets type 0, an absent card, so some tiles must stay out of
            // the count.
            m_ports.addOutput(port, random.bounded(5) == 0 ? 0 : 1 + random.bounded(3));
            m_ports.addInput(port, types[random.bounded(10)]);
        }
        QList<UICanvasScreenItem *> tiles;
        for (int cell = 0; cell < 16; ++cell) {
            auto tile = static_cast<UICanvasScreenItem *>(create(UICanvasItemManager::ScreenNode).data());
            tile->setScreenMapInfo({cell, 0, random.bounded(40), 0, 0, 200, 100, 1.0});
            // Sixteen tiles form a gapless 4 x 4 wall of 800 x 400 units, so neighbours share
            // their edges.
            tile->setPos((cell % 4) * 200, (cell / 4) * 100);
            tile->setSize(200, 100);
            if (random.bounded(4) == 0)
                tile->setPixmap(QPixmap(4, 4));
            tiles << tile;
        }
        for (int i = 0; i < 30; ++i) {
            auto window = static_cast<UICanvasWindowItem *>(create(UICanvasItemManager::WindowNode).data());
            NET_SDK::_WINDOW_INFO info;
            info.windowIndex = random.bounded(6) == 0 ? -1 : i;
            info.source = random.bounded(40);
            window->setWindowInfo(info);
            // Positions on the 50-unit grid put many edges exactly on tile edges.
            window->setPos(50 * random.bounded(16), 50 * random.bounded(8));
            window->setSize(50 * (1 + random.bounded(6)), 50 * (1 + random.bounded(4)));
        }
        // Checking the same wall against two limits catches a wrong comparison: a card with
        // exactly 8 units must be limited at 7 and free at 8.
        for (int maxUnits : {7, 8}) {
            // Marks from the previous limit would otherwise remain and could hide a tile that the
            // check failed to write.
            for (UICanvasScreenItem *tile : tiles)
                tile->setResourceLimited(false);
            const QMap<UICanvasScreenItem *, bool> expected = plainBudget(m_view->scene(), maxUnits);
            UICanvasItemBase::checkLayerBudget(m_view->scene(), maxUnits);
            for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
                QCOMPARE(it.key()->isResourceLimited(), it.value());
                ++(it.value() ? limited : free);
            }
        }
        manager()->cleanAll();
        m_ports.inputs.clear();
        m_ports.outputs.clear();
    }
    // Both outcomes must have occurred, or the comparison could have passed on walls where nothing
    // was ever over the budget, or everything was.
    QVERIFY(limited > 0 && free > 0);
}

void tst_UICanvasItemBase::layerBudgetFollowsChanges_data()
{
    QTest::addColumn<quint32>("seed");
    // Each seed is a named row, so a failing sequence can be run again by itself.
    for (quint32 seed : {1u, 2u, 3u, 20270101u, 4096u, 777u})
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
}

// The counts are kept between checks and only what changed is counted again: after every
// random change of a wall (windows moved, resized, turned, re-sourced, opened, closed,
// added, deleted, taken out and put back, carried by a parent item; tiles moved, resized,
// given pictures and other outputs, added and deleted; port records changed; drags with
// the mouse) the check gives what the plain per-tile count gives.
void tst_UICanvasItemBase::layerBudgetFollowsChanges()
{
    QFETCH(quint32, seed);
    // All changes are drawn from this one generator. Adding or removing a draw anywhere changes
    // the rest of the sequence for every seed.
    QRandomGenerator random(seed);
    const int types[] = {0, 1, 2, 6, 17, 20, 24, 30, 33, 254};
    for (int port = 0; port < 24; ++port) {
        m_ports.addOutput(port, random.bounded(5) == 0 ? 0 : 1 + random.bounded(3));
        m_ports.addInput(port, types[random.bounded(10)]);
    }
    QGraphicsScene *scene = m_view->scene();
    auto *holder = new QGraphicsRectItem(0, 0, 10, 10);
    scene->addItem(holder);
    // A failed QVERIFY2 returns early, so this has to run on every way out. Deleting a graphics
    // item deletes its children, hence the windows are detached first.
    const auto dropHolder = qScopeGuard([holder] {
        // The windows belong to the canvas, not to the holder.
        for (QGraphicsItem *child : holder->childItems())
            child->setParentItem(nullptr);
        delete holder;
    });
    QList<UICanvasScreenItem *> tiles;
    QList<UICanvasWindowItem *> windows;
    auto addTile = [&] {
        auto *tile = static_cast<UICanvasScreenItem *>(create(UICanvasItemManager::ScreenNode).data());
        tile->setScreenMapInfo({tiles.size(), 0, random.bounded(24), 0, 0, 200, 100, 1.0});
        tile->setPos(200 * random.bounded(4), 100 * random.bounded(4));
        tile->setSize(200, 100);
        tiles << tile;
    };
    // Puts the item between -50 and 800 across and -50 and 400 down, plus a fraction of up to
    // 0.75.
    auto place = [&](UICanvasItemBase *item) {
        // The 50-unit grid puts many edges exactly on tile edges; some positions are
        // fractional, some partly outside the wall.
        const double fraction = random.bounded(4) == 0 ? 0.25 * random.bounded(4) : 0.0;
        item->setPos(50 * random.bounded(-1, 17) + fraction, 50 * random.bounded(-1, 9) + fraction);
    };
    auto setRecord = [&](UICanvasWindowItem *window) {
        NET_SDK::_WINDOW_INFO info = window->getWindowInfo();
        info.windowIndex = random.bounded(5) == 0 ? -1 : int(random.bounded(100));
        info.source = random.bounded(26); // 24 and 25 have no port record
        window->setWindowInfo(info);
    };
    auto addWindow = [&] {
        auto *window = static_cast<UICanvasWindowItem *>(create(UICanvasItemManager::WindowNode).data());
        window->setItemMoveable(true);
        window->setItemResizeable(true);
        setRecord(window);
        place(window);
        window->setSize(50 * (1 + random.bounded(6)), 50 * (1 + random.bounded(4)));
        windows << window;
    };
    auto nodeName = [](UICanvasItemBase *item) { return item->getCurrentNode()->getNodeName(); };
    for (int i = 0; i < 16; ++i)
        addTile();
    for (int i = 0; i < 24; ++i)
        addWindow();

    int limited = 0;
    int free = 0;
    // Checks the per-card counts, the yes or no answer and the tile marks against one plain count.
    // A failed check inside returns only from this lambda, so the step loop has to ask for
    // failures itself.
    auto compare = [&](int step, const QString &change) {
        const int maxUnits = 3 + random.bounded(6);
        for (UICanvasScreenItem *tile : qAsConst(tiles))
            tile->setResourceLimited(false);
        QMap<int, int> units;
        const QMap<UICanvasScreenItem *, bool> expected = plainBudget(scene, maxUnits, &units);
        // The plain count lists a card as soon as a tile is on it, even with 0 units, so the kept
        // counts must list it as well for the maps to be equal.
        const QHash<int, int> counted = UICanvasItemBase::layerUnitsPerCard(scene);
        QMap<int, int> countedUnits;
        for (auto it = counted.cbegin(); it != counted.cend(); ++it)
            countedUnits.insert(it.key(), it.value());
        const QString where = QStringLiteral("step %1 (%2)").arg(step).arg(change);
        QVERIFY2(countedUnits == units, qPrintable(where));
        const bool over = std::any_of(units.cbegin(), units.cend(), [maxUnits](int u) { return u > maxUnits; });
        QVERIFY2(UICanvasItemBase::isLayerBudgetExceeded(scene, maxUnits) == over, qPrintable(where));
        UICanvasItemBase::checkLayerBudget(scene, maxUnits);
        for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
            QVERIFY2(it.key()->isResourceLimited() == it.value(), qPrintable(where));
            ++(it.value() ? limited : free);
        }
    };

    for (int step = 0; step < 160; ++step) {
        QString change;
        // One to three changes between two checks.
        for (int k = 1 + random.bounded(3); k > 0; --k) {
            UICanvasWindowItem *window = windows.isEmpty() ? nullptr : windows.at(random.bounded(windows.size()));
            UICanvasScreenItem *tile = tiles.isEmpty() ? nullptr : tiles.at(random.bounded(tiles.size()));
            // Values 0 to 3 all move a window, making that the most frequent change. When a
            // branch's condition fails, nothing is changed; the number is still recorded for the
            // failure message.
            const int what = random.bounded(18);
            change += QString::number(what) + QLatin1Char(' ');
            if (what <= 3 && window) {
                place(window);
            } else if (what == 4 && window) {
                window->setSize(10 + random.bounded(300), 10 + random.bounded(200));
            } else if (what == 5 && window) {
                // Goes through the attribute with an undo step, as a user's edit would, instead of
                // calling setSize.
                window->getCurrentNode()
                    ->getAttribute(QStringLiteral("width"))
                    ->setValue(QVariant(50 * (1 + random.bounded(6))), true);
            } else if (what == 6 && window) {
                setRecord(window);
            } else if (what == 7 && window) {
                window->setRotation(random.bounded(3) == 0 ? 0.0 : 15.0 * random.bounded(4));
            } else if (what == 8) {
                addWindow();
            } else if (what == 9 && window && windows.size() > 4) {
                windows.removeOne(window);
                manager()->deleteCanvasItem(nodeName(window));
            } else if (what == 10 && window) {
                // Out of the scene and back in, in another place.
                const QSharedPointer<UICanvasItemBase> keep = manager()->getCanvasItem(nodeName(window));
                // The shared pointer taken above keeps the window alive while it is off the
                // canvas. It moves during that time, so its return must be counted at the new
                // place.
                manager()->deleteCanvasItem(nodeName(window));
                place(window);
                manager()->addCanvasItem(keep);
            } else if (what == 11 && window) {
                // Carried by a parent item that moves, then set free again.
                window->setParentItem(window->parentItem() ? nullptr : holder);
                // A window that stays on the holder is carried along: its place in the scene
                // changes while its own pos() does not.
                holder->setPos(50 * random.bounded(-2, 4), 50 * random.bounded(-2, 4));
            } else if (what == 12 && tile) {
                tile->setPos(200 * random.bounded(4) + 50 * random.bounded(2), 100 * random.bounded(4));
                // One in four of these new sizes has height 0, which covers a tile without any
                // area.
                if (random.bounded(3) == 0)
                    tile->setSize(100 + 50 * random.bounded(4), random.bounded(4) == 0 ? 0 : 100);
            } else if (what == 13 && tile) {
                tile->setPixmap(tile->pixmap().isNull() ? QPixmap(4, 4) : QPixmap());
            } else if (what == 14 && tile) {
                NET_SDK::_SCREEN_MAP_INFO cell = tile->getScreenMapInfo();
                cell.outch = random.bounded(26);
                tile->setScreenMapInfo(cell);
            } else if (what == 15) {
                // Only a port record changes here and no item is touched, so the kept counts must
                // also notice changes that come from outside the scene.
                const int port = random.bounded(24);
                if (random.bounded(2) == 0)
                    m_ports.addOutput(port, random.bounded(3) == 0 ? 0 : 1 + random.bounded(3));
                else
                    m_ports.addInput(port, types[random.bounded(10)]);
            } else if (what == 16) {
                // With more than eight tiles the picked tile cannot be null, and at least eight
                // remain after the removal.
                if (tiles.size() > 8 && random.bounded(2) == 0) {
                    tiles.removeOne(tile);
                    manager()->deleteCanvasItem(nodeName(tile));
                } else {
                    addTile();
                }
            } else if (what == 17 && window && !window->parentItem() && window->rotation() == 0.0) {
                // A drag with the mouse: the marks of every move match the plain count.
                const QPointF from = window->mapToScene(window->boundingRect().center() / 2);
                // items() lists the topmost item first. If something else covers the grab point,
                // the press would drag that instead, so the step is skipped.
                if (m_view->items(toView(m_view, from)).value(0) != window)
                    continue;
                press(m_view, from);
                for (int move = 1; move <= 3; ++move) {
                    moveHeld(m_view, from + QPointF(37 * move, 23 * move));
                    const QMap<UICanvasScreenItem *, bool> marks = plainBudget(scene, UICanvasItemBase::kLayerBudget);
                    for (auto it = marks.constBegin(); it != marks.constEnd(); ++it)
                        QVERIFY2(it.key()->isResourceLimited() == it.value(),
                                 qPrintable(QStringLiteral("drag in step %1").arg(step)));
                }
                // The last move was by (37 * 3, 23 * 3) = (111, 69), so the release happens on the
                // spot and moves nothing further.
                release(m_view, from + QPointF(111, 69));
            }
        }
        compare(step, change);
        // Without this the loop would go on after a failed comparison, as compare cannot end the
        // test from inside its lambda.
        if (QTest::currentTestFailed())
            return;
    }
    QVERIFY(limited > 0 && free > 0);
}

void tst_UICanvasItemBase::layerBudgetReadsProcessorCache()
{
    // Without look-ups of its own the canvas reads the processor link's cached port records.
    Ports::clear();
    ProcLinkManage *link = ProcLinkManage::getInstance();
    // Index in these messages starts at 1 while ports start at 0: Index 1, 2 and 5 are read as
    // outputs 0, 1 and 4. The check below confirms it for input 4, sent as Index 5.
    link->parsingOutputCardPortData(QStringLiteral(
        "{\"Outcards\":[{\"Index\":1,\"Type\":1},{\"Index\":2,\"Type\":1},{\"Index\":5,\"Type\":1}]}\r\n"));
    link->parsingInputCardPortData(QStringLiteral(
        "{\"Incards\":[{\"Index\":1,\"Type\":24,\"Signal\":1},{\"Index\":5,\"Type\":24,\"Signal\":1},"
        "{\"Index\":9,\"Type\":17,\"Signal\":1}]}\r\n"));
    QCOMPARE(link->getInputCardPortInfo(4).type, 24);

    const int outputs[] = {0, 1, 4};
    QList<UICanvasScreenItem *> tiles;
    for (int i = 0; i < 3; ++i) {
        auto tile = static_cast<UICanvasScreenItem *>(create(UICanvasItemManager::ScreenNode).data());
        tile->setScreenMapInfo({i, 0, outputs[i], 0, 0, 480, 270, 1.0});
        tile->setPos(480 * i, 0);
        tile->setSize(480, 270);
        tiles << tile;
    }
    // These are the inputs sent as Index 1, 5 and 9. The three windows share one place inside the
    // first tile.
    const int sources[] = {0, 4, 8};
    for (int i = 0; i < 3; ++i) {
        auto window = static_cast<UICanvasWindowItem *>(create(UICanvasItemManager::WindowNode).data());
        NET_SDK::_WINDOW_INFO info;
        info.windowIndex = i;
        info.source = sources[i];
        window->setWindowInfo(info);
        window->setPos(20, 20);
        window->setSize(100, 100);
    }
    UICanvasItemBase::checkLayerBudget(m_view->scene());
    // Put back before the checks, because a failing one returns at once and would leave later
    // tests without their look-ups.
    m_ports.install();
    QVERIFY(tiles.at(0)->isResourceLimited()); // 4 + 4 + 2 on card 0
    QVERIFY(tiles.at(1)->isResourceLimited());
    QVERIFY(!tiles.at(2)->isResourceLimited()); // card 1 carries nothing
}

void tst_UICanvasItemBase::storeJson()
{
    auto item = create(UICanvasItemManager::RectNode);
    item->setItemMoveable(true);
    item->setPos(100.4, 200.6);
    // The offset of 30 is added to the position only, and the sum is rounded: 130.4 is stored as
    // 130 and 230.6 as 231, while the width stays 100.
    const QJsonObject json = item->getStoreJson(30);
    QCOMPARE(json.value("name").toString(), item->getCurrentNode()->getNodeName());
    QCOMPARE(json.value("type").toInt(), 2);
    const QJsonObject attributes = json.value("attribute").toObject();
    QCOMPARE(attributes.value("xPt").toInt(), 130);
    QCOMPARE(attributes.value("yPt").toInt(), 231);
    QCOMPARE(attributes.value("width").toInt(), 100);
    QVERIFY(!attributes.contains("zPt"));
}

void tst_UICanvasItemBase::fillJsonSkipsUnknownNames()
{
    auto item = create(UICanvasItemManager::RectNode);
    QJsonObject attributes{{"xPt", 12.0}, {"bogus", 3}, {"width", 250.0}};
    // Known names are applied although an unknown one stands between them, and the unknown name
    // must not create an attribute on the node.
    item->fillJsonInfo(QJsonObject{{"attribute", attributes}});
    QCOMPARE(item->pos().x(), 12.0);
    QCOMPARE(item->size().width(), 250);
    QVERIFY(!item->getCurrentNode()->getAttribute("bogus"));
}

// The class with Q_OBJECT is defined in a source file, so its moc output has to be included after
// it.
QTEST_MAIN(tst_UICanvasItemBase)
#include "tst_UICanvasItemBase.moc"
