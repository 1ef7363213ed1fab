#include "CanvasTestSupport.h"

#include "UICanvasItemManager.h"
#include "UICanvasOperBase.h"
#include "UICanvasScene.h"
#include "UICanvasView.h"
#include "UICanvasWindowItem.h"
#include "UndoCmdCore.h"

#include "GraphicsItemRenderer.h"

#include "NDAttributeBase.h"
#include "NDNodeBase.h"

#include <QPointer>
#include <QGraphicsRectItem>
#include <QGraphicsSceneDragDropEvent>
#include <QMimeData>
#include <QOpenGLWidget>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

using namespace CanvasTest;

namespace {

// A plain scene item that records what reaches it.
class Probe : public QGraphicsRectItem
{
public:
    // The flags keep the tests honest. Without accepting drops the item would never be offered
    // one, and without being focusable it could not take the focus in keysNeverReachItems, so a
    // count of zero would mean nothing.
    explicit Probe(const QRectF &rect)
        : QGraphicsRectItem(rect)
    {
        setAcceptDrops(true);
        setFlag(QGraphicsItem::ItemIsSelectable);
        setFlag(QGraphicsItem::ItemIsFocusable);
    }
    int drops = 0;
    int presses = 0;
    int keys = 0;

protected:
    void dragEnterEvent(QGraphicsSceneDragDropEvent *event) override { event->accept(); }
    // The scene delivers a drop to the item that accepted the move before it, so accepting here is
    // what makes the drop arrive.
    void dragMoveEvent(QGraphicsSceneDragDropEvent *event) override { event->accept(); }
    void dropEvent(QGraphicsSceneDragDropEvent *event) override
    {
        ++drops;
        event->accept();
    }
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override
    {
        ++presses;
        // Passed on so that the item still reacts to a press as a normal selectable item does.
        QGraphicsRectItem::mousePressEvent(event);
    }
    void keyPressEvent(QKeyEvent *) override { ++keys; }
};

// An operator that refuses presses and counts what it gets.
class RefusingOper : public UICanvasOperBase
{
public:
    using UICanvasOperBase::UICanvasOperBase;
    // Static, so the count can be read without a pointer to an operator the view may have deleted.
    // A test has to zero it first.
    static int presses;
    bool disposePressEvent(QMouseEvent *) override
    {
        ++presses;
        // Refusing does not pass the press on to the items, as pressDispatch checks.
        return false;
    }
};
int RefusingOper::presses = 0;

// An operator that hands over inside its release handler and then looks at itself.
class HandingOverOper : public UICanvasOperBase
{
public:
    // The flag belongs to the caller and must outlive the operator, because the destructor writes
    // to it.
    explicit HandingOverOper(UICanvasView *view, bool *alive)
        : UICanvasOperBase(view)
        , m_alive(alive)
    {
        *m_alive = true;
    }
    ~HandingOverOper() override { *m_alive = false; }
    bool aliveAfterHandOver = false;
    // Static, so the result can still be read once the operator has been destroyed.
    static bool seenAlive;

    bool disposeReleaseEvent(QMouseEvent *) override
    {
        // Replaces this operator while its own handler is still running. The next line reads a
        // member, so the view must put off deleting the old operator until the handler has
        // returned.
        m_pView->setCurrentOperator(new UICanvasDefaultOper(m_pView));
        seenAlive = *m_alive;
        return false;
    }

private:
    bool *m_alive;
};
bool HandingOverOper::seenAlive = false;

// Packs rows as a dragged item view would: role 256 holds the index and role 257 the kind. The
// data is serialized into the result, so the local model may go away, and the caller owns the
// returned object.
QMimeData *rows(const QList<QPair<QVariant, QString>> &rowRoles)
{
    QStandardItemModel model;
    QModelIndexList indexes;
    for (const auto &row : rowRoles) {
        auto *item = new QStandardItem(QStringLiteral("row"));
        item->setData(row.first, 256);
        item->setData(row.second, 257);
        model.appendRow(item);
        // An item has a valid index only once it is in the model, so this must follow appendRow.
        indexes << item->index();
    }
    return model.mimeData(indexes);
}

// Enter, move and drop on the scene, as the view delivers an in-process drag.
void dropOnScene(QGraphicsScene *scene, QMimeData *mime, const QPointF &at, QWidget *source)
{
    // The order matters: the scene settles which item is under the drag during enter and move, and
    // the drop goes by that.
    const QEvent::Type types[] = {QEvent::GraphicsSceneDragEnter, QEvent::GraphicsSceneDragMove, QEvent::GraphicsSceneDrop};
    for (QEvent::Type type : types) {
        QGraphicsSceneDragDropEvent event(type);
        event.setScenePos(at);
        event.setScreenPos(at.toPoint());
        event.setMimeData(mime);
        // A null source is how Qt reports a drag that did not start in this application, and
        // foreignDropsIgnored relies on it.
        event.setSource(source);
        event.setPossibleActions(Qt::CopyAction | Qt::MoveAction);
        event.setProposedAction(Qt::CopyAction);
        event.setDropAction(Qt::CopyAction);
        event.setButtons(Qt::LeftButton);
        QApplication::sendEvent(scene, &event);
    }
}

} // namespace

class tst_UICanvasView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void rasterViewportForHeadlessRuns();
    void freshCanvas();
    void sceneSizeAndReset();
    void zoomReplacesScale();
    void selectedNode();
    void sceneRowDroppedOverItem();
    void nonSceneRowsReachItems_data();
    void nonSceneRowsReachItems();
    void sceneRowAcceptedWhileHovering();
    void foreignDropsIgnored();
    void pressDispatch();
    void keysNeverReachItems();
    void operatorOutlivesItsHandOver();
    void snapshotOfOwnViewport();
    void resizeRefitsOnlyLiveWindows();
    void penModeCursor();
    void viewGoingTakesItsItems();

private:
    UICanvasItemManager *manager() const { return UICanvasItemManager::getCurrentCanvasManager(); }

    UICanvasView *m_view = nullptr;
    // Never shown. It only gives drag events a source widget, so that they count as started in
    // this process.
    QWidget m_source;
};

void tst_UICanvasView::initTestCase()
{
    useRaster();
    m_view = new UICanvasView;
    // Larger than the 1920 x 1080 scene, so at zoom 1 the whole canvas fits in the viewport, which
    // the snapshot test needs.
    m_view->resize(2000, 1200);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view));
}

void tst_UICanvasView::cleanup()
{
    // Tests may leave a refusing operator in place, so the default one is put back before the next
    // test.
    m_view->setCurrentOperator(new UICanvasDefaultOper(m_view));
    m_view->setCurrentMode(UICanvasView::DefaultMode);
    // The list is a copy, so deleting probes while walking it is fine. Probes were added straight
    // to the scene, past the manager, so cleanAll below would not know of them.
    const QList<QGraphicsItem *> items = m_view->scene()->items();
    for (QGraphicsItem *item : items) {
        if (dynamic_cast<Probe *>(item))
            delete item;
    }
    manager()->cleanAll();
}

void tst_UICanvasView::rasterViewportForHeadlessRuns()
{
    QVERIFY(UICanvasView::useRasterViewport());
    // The flag alone would not prove which viewport the view was built with, so its type is
    // checked too.
    QVERIFY(!qobject_cast<QOpenGLWidget *>(m_view->viewport()));
}

void tst_UICanvasView::freshCanvas()
{
    QCOMPARE(m_view->sceneRect(), QRectF(0, 0, 1920, 1080));
    QCOMPARE(m_view->transform().m11(), 1.0);
    QCOMPARE(m_view->transform().m22(), 1.0);
    QCOMPARE(m_view->scene()->backgroundBrush().color(), QColor(7, 77, 139));
    QVERIFY(m_view->scene()->items().isEmpty());
    // With nothing selected the lookup falls back to the canvas's own node rather than returning
    // null.
    NDNodeBase *node = m_view->getCurrentSelectedNode();
    QCOMPARE(node, m_view->getCurrentSceneNode());
    QCOMPARE(node->getNodeName(), QStringLiteral("canvas"));
    QCOMPARE(node->getNodeType(), 1);
    QCOMPARE(m_view->getCenterPos(), QPointF(960, 540));
}

void tst_UICanvasView::sceneSizeAndReset()
{
    auto item = manager()->createCanvasItem(UICanvasItemManager::RectNode, QString(), true);
    m_view->setSceneSize(3840, 1080);
    QCOMPARE(m_view->sceneRect(), QRectF(0, 0, 3840, 1080));
    // The item was created at the centre of the 1920 x 1080 scene. Widening to 3840 moves the
    // centre to x 1920, but the item stays put.
    QCOMPARE(item->pos(), QPointF(960, 540));
    m_view->resetSceneNode();
    QCOMPARE(m_view->sceneRect(), QRectF(0, 0, 1920, 1080));
}

void tst_UICanvasView::zoomReplacesScale()
{
    NDNodeBase *canvas = m_view->getCurrentSceneNode();
    Q_UNUSED(canvas);
    m_view->setZoom(0.5, 0.5);
    QCOMPARE(m_view->transform().m11(), 0.5);
    QCOMPARE(m_view->transform().m22(), 0.5);
    const QTransform before = m_view->transform();
    auto *scene = m_view->canvasScene();
    QSignalSpy zoomChanges(scene->findChild<NDAttributeBase *>(), &NDAttributeBase::valueChanged);
    // Setting the same zoom again must change nothing: scales that multiplied would give 0.25
    // here.
    m_view->setZoom(0.5, 0.5);
    QCOMPARE(m_view->transform(), before);
    m_view->setZoom(2, 1);
    QCOMPARE(m_view->transform().m11(), 2.0);
    QCOMPARE(m_view->transform().m22(), 1.0);
    QCOMPARE(zoomChanges.count(), 0); // the width attribute stayed as it was
    // Put back by hand, as cleanup does not set the zoom itself.
    m_view->setZoom(1, 1);
}

void tst_UICanvasView::selectedNode()
{
    auto a = manager()->createCanvasItem(UICanvasItemManager::RectNode, QString(), true);
    auto b = manager()->createCanvasItem(UICanvasItemManager::RectNode, QString(), true);
    // Creating b left it as the only selected item, although a had been created selected just
    // before.
    QCOMPARE(m_view->getCurrentSelectedNode(), b->getCurrentNode());
    a->setSelected(true);
    // The single-node lookup has no answer for two selected items, so it falls back to the canvas
    // node. The list form returns both.
    QCOMPARE(m_view->getCurrentSelectedNode(), m_view->getCurrentSceneNode());
    QCOMPARE(m_view->getCurrentSelectedNodes().size(), 2);
    m_view->cleanAllSelected();
    QCOMPARE(m_view->getCurrentSelectedNode(), m_view->getCurrentSceneNode());
}

void tst_UICanvasView::sceneRowDroppedOverItem()
{
    // Spans (100, 100) to (500, 400), so the drop at (200, 200) falls on it. The scene must still
    // take the row for the manager and leave the item without a drop.
    auto *probe = new Probe(QRectF(100, 100, 400, 300));
    m_view->scene()->addItem(probe);
    QSignalSpy dropped(manager(), &UICanvasItemManager::droppedScene);
    QScopedPointer<QMimeData> mime(rows({{QVariant(int(3)), "scene"}}));
    dropOnScene(m_view->scene(), mime.data(), QPointF(200, 200), &m_source);
    QCOMPARE(dropped.count(), 1);
    QCOMPARE(dropped.first().first().toInt(), 3);
    QCOMPARE(probe->drops, 0);
}

// Each row breaks one condition for a scene drop: the index must be an integer rather than text,
// the kind must be "scene", and with several rows the last one decides.
void tst_UICanvasView::nonSceneRowsReachItems_data()
{
    QTest::addColumn<QVariant>("index");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("lastOnly");
    QTest::newRow("index as text") << QVariant(QStringLiteral("3")) << "scene" << false;
    QTest::newRow("other kind") << QVariant(int(3)) << "input" << false;
    QTest::newRow("scene row first, input row last") << QVariant(int(3)) << "scene" << true;
}

void tst_UICanvasView::nonSceneRowsReachItems()
{
    QFETCH(QVariant, index);
    QFETCH(QString, kind);
    QFETCH(bool, lastOnly);
    auto *probe = new Probe(QRectF(100, 100, 400, 300));
    m_view->scene()->addItem(probe);
    QSignalSpy dropped(manager(), &UICanvasItemManager::droppedScene);
    QList<QPair<QVariant, QString>> list{{index, kind}};
    if (lastOnly)
        list.append({QVariant(int(4)), QStringLiteral("input")});
    QScopedPointer<QMimeData> mime(rows(list));
    dropOnScene(m_view->scene(), mime.data(), QPointF(200, 200), &m_source);
    QCOMPARE(dropped.count(), 0);
    // A drop that is not a scene row takes the normal route to the item under the pointer.
    QCOMPARE(probe->drops, 1);
}

void tst_UICanvasView::sceneRowAcceptedWhileHovering()
{
    QScopedPointer<QMimeData> mime(rows({{QVariant(int(5)), "scene"}}));
    // Sent alone over empty canvas, so an acceptance can come only from the scene and not from an
    // item.
    QGraphicsSceneDragDropEvent move(QEvent::GraphicsSceneDragMove);
    move.setScenePos(QPointF(1500, 900));
    move.setMimeData(mime.data());
    move.setSource(&m_source);
    move.setPossibleActions(Qt::CopyAction);
    move.setProposedAction(Qt::CopyAction);
    QApplication::sendEvent(m_view->scene(), &move);
    QVERIFY(move.isAccepted());
    // Events start out accepted, so the check above says little by itself. The test sets no drop
    // action on this event, so the value must come from its handling.
    QCOMPARE(move.dropAction(), Qt::CopyAction);

    QScopedPointer<QMimeData> other(rows({{QVariant(int(5)), "input"}}));
    QGraphicsSceneDragDropEvent otherMove(QEvent::GraphicsSceneDragMove);
    otherMove.setScenePos(QPointF(1500, 900));
    otherMove.setMimeData(other.data());
    otherMove.setSource(&m_source);
    otherMove.setProposedAction(Qt::CopyAction);
    QApplication::sendEvent(m_view->scene(), &otherMove);
    // With no item below to accept it, an input row has to be refused actively, as the event began
    // as accepted.
    QVERIFY(!otherMove.isAccepted());
}

void tst_UICanvasView::foreignDropsIgnored()
{
    auto *probe = new Probe(QRectF(100, 100, 400, 300));
    m_view->scene()->addItem(probe);
    QSignalSpy dropped(manager(), &UICanvasItemManager::droppedScene);
    QScopedPointer<QMimeData> scene(rows({{QVariant(int(3)), "scene"}}));
    // The row would count as a scene drop if it had a source. Without one neither the manager nor
    // the item may react, whatever the row's kind.
    dropOnScene(m_view->scene(), scene.data(), QPointF(200, 200), nullptr);
    QScopedPointer<QMimeData> input(rows({{QVariant(int(3)), "input"}}));
    dropOnScene(m_view->scene(), input.data(), QPointF(200, 200), nullptr);
    // The same through the viewport: a drop that no drag of this process started.
    const QPoint at = m_view->mapFromScene(QPointF(200, 200));
    QDragEnterEvent enter(at, Qt::CopyAction, scene.data(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_view->viewport(), &enter);
    QDropEvent drop(at, Qt::CopyAction, scene.data(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_view->viewport(), &drop);
    QCOMPARE(dropped.count(), 0);
    QCOMPARE(probe->drops, 0);
}

void tst_UICanvasView::pressDispatch()
{
    auto *probe = new Probe(QRectF(100, 100, 400, 300));
    m_view->scene()->addItem(probe);
    RefusingOper::presses = 0;
    m_view->setCurrentOperator(new RefusingOper(m_view));
    // The right button goes past the operator to the item below it.
    press(m_view, QPointF(200, 200), Qt::RightButton);
    release(m_view, QPointF(200, 200), Qt::RightButton);
    QCOMPARE(RefusingOper::presses, 0);
    QCOMPARE(probe->presses, 1);
    // Set anew, so the left press meets this operator whatever the right-button release did to the
    // current one.
    m_view->setCurrentOperator(new RefusingOper(m_view));
    press(m_view, QPointF(200, 200));
    QCOMPARE(RefusingOper::presses, 1);
    // Still 1 from the right press: the item does not get a left press even though the operator
    // refused it.
    QCOMPARE(probe->presses, 1);
    // Ends the press, so no button is left held for the next test.
    release(m_view, QPointF(200, 200));
}

void tst_UICanvasView::keysNeverReachItems()
{
    auto *probe = new Probe(QRectF(100, 100, 400, 300));
    m_view->scene()->addItem(probe);
    // Given the focus directly, the probe would be the first to receive any key the view let
    // through to the scene.
    m_view->scene()->setFocusItem(probe);
    key(m_view, Qt::Key_A);
    key(m_view, Qt::Key_Left);
    key(m_view, Qt::Key_Delete);
    QCOMPARE(probe->keys, 0);
    // Delete must not have removed the probe from the scene either, as it is not a managed item.
    QCOMPARE(probe->scene(), m_view->scene());
}

void tst_UICanvasView::operatorOutlivesItsHandOver()
{
    bool alive = false;
    HandingOverOper::seenAlive = false;
    m_view->setCurrentOperator(new HandingOverOper(m_view, &alive));
    QVERIFY(alive);
    press(m_view, QPointF(1500, 900));
    release(m_view, QPointF(1500, 900));
    // The operator was still alive right after handing over, yet is gone by the time the release
    // is done.
    QVERIFY(HandingOverOper::seenAlive);
    QVERIFY(!alive);
    QVERIFY(dynamic_cast<UICanvasDefaultOper *>(m_view->currentOperator()));
}

void tst_UICanvasView::snapshotOfOwnViewport()
{
    // A window over the canvas must not end up in the thumbnail.
    QWidget cover;
    cover.setAutoFillBackground(true);
    QPalette palette = cover.palette();
    palette.setColor(QPalette::Window, Qt::red);
    cover.setPalette(palette);
    // Lies exactly over the view in solid red, so a picture taken from the screen instead of the
    // viewport would show red.
    cover.setGeometry(m_view->geometry());
    cover.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cover));

    // Fills the top left quarter of the scene, so pixel (400, 300) shows the block and (1500, 900)
    // the background.
    auto *block = new Probe(QRectF(0, 0, 960, 540));
    block->setBrush(QColor(40, 110, 160));
    block->setPen(Qt::NoPen);
    m_view->scene()->addItem(block);

    QTemporaryDir dir;
    // The subdirectories do not exist in the new temporary directory, so saving has to create them
    // for the image to load below.
    const QString path = dir.filePath(QStringLiteral("scene/images/7.jpg"));
    m_view->saveToImage(path);
    QImage image(path);
    QVERIFY(!image.isNull());
    // The size is that of the scene, not of the 2000 x 1200 viewport.
    QCOMPARE(image.size(), QSize(1920, 1080));
    const QColor background = image.pixelColor(1500, 900);
    // JPEG is lossy, so each channel may be off by up to 11.
    QVERIFY2(qAbs(background.red() - 7) < 12 && qAbs(background.green() - 77) < 12 && qAbs(background.blue() - 139) < 12,
             qPrintable(background.name()));
    const QColor window = image.pixelColor(400, 300);
    QVERIFY2(qAbs(window.red() - 40) < 12 && qAbs(window.green() - 110) < 12, qPrintable(window.name()));

    // At half size the wall covers part of the viewport; only that part is kept, scaled up.
    m_view->setZoom(0.5, 0.5);
    QImage half;
    m_view->saveToImage(half);
    // At zoom 0.5 the scene takes up 960 x 540 pixels, which are enlarged to the full size. Pixel
    // (400, 300) therefore still falls on the block.
    QCOMPARE(half.size(), QSize(1920, 1080));
    QVERIFY(qAbs(half.pixelColor(400, 300).red() - 40) < 12);
}

void tst_UICanvasView::resizeRefitsOnlyLiveWindows()
{
    // The windows get raw pointers, so this list must keep the renderers alive for as long as a
    // window refers to them.
    QList<QSharedPointer<Media::GraphicsItemRenderer>> renderers;
    QList<UICanvasWindowItem *> windows;
    for (int i = 0; i < 3; ++i) {
        auto item = manager()->createCanvasItem(UICanvasItemManager::WindowNode, QString(), true);
        auto *window = static_cast<UICanvasWindowItem *>(item.data());
        window->setZValue(5 + i);
        renderers << QSharedPointer<Media::GraphicsItemRenderer>::create();
        window->setVideoRenderer(renderers.last().data());
        windows << window;
    }
    for (const auto &renderer : renderers)
        renderer->setZValue(-100);
    // The view hears of its viewport's resize.
    QResizeEvent resize(QSize(1900, 1100), QSize(2000, 1200));
    QApplication::sendEvent(m_view->viewport(), &resize);
    // Re-fitted once the event loop runs, not inside the resize event.
    for (const auto &renderer : renderers)
        QCOMPARE(renderer->zValue(), -100.0);
    // A window deleted before its deferred call runs is not touched.
    manager()->deleteCanvasItem(windows.last()->getCurrentNode());
    // A deletion can be undone, so a step on the stack could keep the window alive. Clearing it
    // makes sure the window is really gone when the deferred call comes.
    manager()->getCurrentUndoCmdCore()->cleanUndoStack();
    // The raw pointer is no longer valid. Dropping the last entry keeps the other indexes in line
    // with the renderers.
    windows.removeLast();
    QCoreApplication::processEvents();
    // Re-fitting puts each renderer half a unit below its window: 4.5 for the window at 5 and 5.5
    // for the one at 6.
    for (int i = 0; i < windows.size(); ++i)
        QCOMPARE(renderers.at(i)->zValue(), windows.at(i)->zValue() - 0.5);
    // The windows live on until cleanup while the renderers go at the end of this function, so
    // they are detached first.
    for (UICanvasWindowItem *window : windows)
        window->setVideoRenderer(nullptr);
}

void tst_UICanvasView::penModeCursor()
{
    m_view->setCurrentMode(UICanvasView::PenMode);
    QCOMPARE(m_view->getCurrentMode(), UICanvasView::PenMode);
    QCOMPARE(m_view->viewport()->cursor().shape(), Qt::BitmapCursor);
    // The active point lies at the left edge, 32 pixels below the top of the cursor image.
    QCOMPARE(m_view->viewport()->cursor().hotSpot(), QPoint(0, 32));
    m_view->setCurrentMode(UICanvasView::DefaultMode);
    QCOMPARE(m_view->viewport()->cursor().shape(), Qt::ArrowCursor);
}

// A view that goes leaves its manager without items, and the manager serves the next view.
void tst_UICanvasView::viewGoingTakesItsItems()
{
    // The returned shared pointers are temporaries, so the test itself keeps neither item alive.
    // Each QPointer turns null once its item is destroyed.
    QPointer<UICanvasItemBase> window = m_view->createWindowItem().data();
    QPointer<UICanvasItemBase> screen = m_view->createScreenItem().data();
    QVERIFY(window && screen);
    QCOMPARE(manager()->getAllNodeNames().size(), 2);
    delete m_view;
    QVERIFY(!window);
    QVERIFY(!screen);
    QVERIFY(manager()->getAllNodeNames().isEmpty());
    // Stored in the same member because cleanup uses it right after this test.
    m_view = new UICanvasView;
    m_view->resize(2000, 1200);
    QCOMPARE(manager()->getCurrentCanvasView(), m_view);
    const QSharedPointer<UICanvasItemBase> fresh = m_view->createWindowItem();
    QCOMPARE(fresh->scene(), m_view->scene());
    // Numbering starts at zero again, so nothing of the old view's items is left in the manager.
    QCOMPARE(manager()->getAllNodeNames(), QStringList{"WindowNode_0"});
}

QTEST_MAIN(tst_UICanvasView)
#include "tst_UICanvasView.moc"
