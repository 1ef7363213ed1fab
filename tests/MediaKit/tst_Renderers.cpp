// Renderers without a stream: registration with players, filters, the canvas item's contract.

#include "MediaTestHelpers.h"

#include <GraphicsItemRenderer.h>
#include <MediaLog.h>
#include <Player.h>
#include <VideoFilter.h>
#include <WidgetRenderer.h>

#include <QGraphicsScene>
#include <QPainter>
#include <QtTest>

#include <memory>

namespace {

// Paints a filled rectangle, and records whether it saw a picture.
class BoxFilter : public Media::VideoFilter
{
public:
    // The parent only sets QObject ownership. A test still has to hand the filter to
    // installFilter() before process() is called.
    explicit BoxFilter(const QRectF &box, QObject *parent = nullptr)
        : Media::VideoFilter(parent)
        , m_box(box)
    {
    }
    // The box is moved by the top-left corner of the area, so it is given relative to the picture
    // and not to the paint device: a box at (10, 10) on an area starting at (100, 50) is painted
    // at (110, 60).
    void process(QPainter *painter, const QRectF &area, const Media::VideoFrame &frame) override
    {
        ++calls;
        lastArea = area;
        sawFrame = frame.isValid();
        painter->fillRect(m_box.translated(area.topLeft()), Qt::red);
    }
    int calls = 0;
    QRectF lastArea;
    // Starts as true, so a false can only come from a process() call that was given an invalid
    // frame, not from a filter that was never called.
    bool sawFrame = true;

private:
    QRectF m_box;
};

// Works on a widget that was never shown, since QWidget::render() paints synchronously into the
// image. The image starts white, so a black pixel in the result was painted by the widget and is
// not left over from the fill.
QImage grabWidget(QWidget *widget)
{
    QImage image(widget->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    widget->render(&image);
    return image;
}

} // namespace

// QtTest runs the private slots as tests in the order they are declared. The slot ending in _data
// is not a test itself but supplies the rows for the one with the same name.
class tst_Renderers : public QObject
{
    Q_OBJECT

private slots:
    void widgetWithoutPictureIsBlackUnderFilters();
    void placeholderWhileNoPicture();
    void disabledAndDeletedFiltersPaintNothing();
    void filterOnGraphicsItemUsesTargetRect();
    void graphicsItemTakesNoInteraction();
    void graphicsItemFollowsTargetRect();
    void rendererDestroyedUnregistersFromPlayer_data();
    void rendererDestroyedUnregistersFromPlayer();
    void playerDestroyedLeavesRenderersBlank();
    void addingToSecondPlayerMovesRenderer();
    void setRendererReplacesAll();
    void logSwitch();
};

void tst_Renderers::widgetWithoutPictureIsBlackUnderFilters()
{
    Media::WidgetRenderer renderer;
    renderer.resize(200, 100);
    // The filter lives on the stack although it has a parent. Being declared after the renderer,
    // it is destroyed first and leaves the parent's child list, so the renderer does not delete it
    // a second time.
    BoxFilter filter(QRectF(10, 10, 20, 20), &renderer);
    renderer.installFilter(&filter);

    const QImage image = grabWidget(&renderer);
    QCOMPARE(filter.calls, 1);
    QVERIFY(!filter.sawFrame);
    QCOMPARE(filter.lastArea, QRectF(0, 0, 200, 100));
    // The box covers pixels 10 to 29 both ways, so (15, 15) lies inside it and (100, 50) outside.
    // (199, 99) is the last pixel of the widget and shows that the black reaches the edge.
    QCOMPARE(image.pixelColor(15, 15), QColor(Qt::red));
    QCOMPARE(image.pixelColor(100, 50), QColor(Qt::black));
    QCOMPARE(image.pixelColor(199, 99), QColor(Qt::black));
}

void tst_Renderers::placeholderWhileNoPicture()
{
    // Stretched over the whole widget and the canvas item's target, filters above it.
    QImage placeholder(4, 2, QImage::Format_RGB32);
    // At 4 x 2 the image has the same 2:1 shape as the 200 x 100 widget and the 60 x 30 target
    // below.
    placeholder.fill(Qt::blue);
    Media::WidgetRenderer widget;
    widget.resize(200, 100);
    widget.setPlaceholder(placeholder);
    BoxFilter filter(QRectF(10, 10, 20, 20), &widget);
    widget.installFilter(&filter);
    QImage image = grabWidget(&widget);
    QCOMPARE(image.pixelColor(0, 0), QColor(Qt::blue));
    QCOMPARE(image.pixelColor(199, 99), QColor(Qt::blue));
    QCOMPARE(image.pixelColor(15, 15), QColor(Qt::red));

    QGraphicsScene scene(0, 0, 100, 100);
    auto *item = new Media::GraphicsItemRenderer;
    // The scene takes ownership of the item and deletes it, so the test must not.
    scene.addItem(item);
    item->setTargetRect(QRectF(20, 20, 60, 30));
    item->setPlaceholder(placeholder);
    QImage canvas(100, 100, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        // The inner scope ends the painter before the pixels of the canvas are read.
        QPainter painter(&canvas);
        scene.render(&painter, QRectF(canvas.rect()), scene.sceneRect());
    }
    // The target covers x 20 to 79 and y 20 to 49. The first two points sit near opposite corners
    // of it, and (50, 60) lies below it, where the canvas must stay white.
    QCOMPARE(canvas.pixelColor(21, 21), QColor(Qt::blue));
    QCOMPARE(canvas.pixelColor(79, 49), QColor(Qt::blue));
    QCOMPARE(canvas.pixelColor(50, 60), QColor(Qt::white));

    // Back to black without one.
    widget.setPlaceholder(QImage());
    image = grabWidget(&widget);
    QCOMPARE(image.pixelColor(100, 50), QColor(Qt::black));
}

void tst_Renderers::disabledAndDeletedFiltersPaintNothing()
{
    Media::WidgetRenderer renderer;
    renderer.resize(100, 100);
    // Both filters are on the heap so that one can be deleted in the middle of the test. The other
    // goes with its parent, the renderer.
    auto *first = new BoxFilter(QRectF(0, 0, 10, 10), &renderer);
    auto *second = new BoxFilter(QRectF(50, 50, 10, 10), &renderer);
    renderer.installFilter(first);
    renderer.installFilter(second);
    QCOMPARE(renderer.filters().size(), 2);

    QSignalSpy enabledSpy(first, &Media::VideoFilter::enabledChanged);
    first->setEnabled(false);
    // The second call changes nothing and must not emit, hence the count of one.
    first->setEnabled(false);
    QCOMPARE(enabledSpy.count(), 1);
    QImage image = grabWidget(&renderer);
    QCOMPARE(first->calls, 0);
    QCOMPARE(image.pixelColor(5, 5), QColor(Qt::black));
    QCOMPARE(image.pixelColor(55, 55), QColor(Qt::red));

    // Deleted without being removed first. The renderer has to drop it from its list by itself, or
    // the next paint would call into a destroyed object.
    delete second;
    QCOMPARE(renderer.filters().size(), 1);
    image = grabWidget(&renderer);
    QCOMPARE(image.pixelColor(55, 55), QColor(Qt::black));
}

void tst_Renderers::filterOnGraphicsItemUsesTargetRect()
{
    QGraphicsScene scene(0, 0, 400, 300);
    auto *renderer = new Media::GraphicsItemRenderer;
    scene.addItem(renderer);
    renderer->setTargetRect(QRectF(100, 50, 200, 100));
    // Declared after the scene, so it is destroyed while the renderer owned by the scene still
    // exists.
    BoxFilter filter(QRectF(0, 0, 10, 10));
    renderer->installFilter(&filter);

    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Source and target rectangles are equal, so scene coordinates can be read directly as pixel
    // positions.
    scene.render(&painter, QRectF(0, 0, 400, 300), QRectF(0, 0, 400, 300));
    painter.end();

    // The filter gets the target rectangle in scene coordinates, not one starting at the origin.
    // Its box therefore lands on x 100 to 109 and y 50 to 59, which holds (105, 55).
    QCOMPARE(filter.lastArea, QRectF(100, 50, 200, 100));
    QCOMPARE(image.pixelColor(105, 55), QColor(Qt::red));
    QCOMPARE(image.pixelColor(200, 100), QColor(Qt::black));
    QCOMPARE(image.pixelColor(50, 25), QColor(Qt::white));
}

void tst_Renderers::graphicsItemTakesNoInteraction()
{
    Media::GraphicsItemRenderer renderer;
    QVERIFY(!(renderer.flags() & QGraphicsItem::ItemIsSelectable));
    QVERIFY(!(renderer.flags() & QGraphicsItem::ItemIsMovable));
    QVERIFY(!(renderer.flags() & QGraphicsItem::ItemIsFocusable));
    QCOMPARE(renderer.acceptedMouseButtons(), Qt::NoButton);
    QVERIFY(!renderer.acceptDrops());
    QVERIFY(!renderer.acceptHoverEvents());
    // qgraphicsitem_cast compares type() with the class's Type constant, so the two must agree for
    // the cast to find this item.
    QCOMPARE(renderer.type(), int(Media::GraphicsItemRenderer::Type));
    QVERIFY(!renderer.widget());
}

void tst_Renderers::graphicsItemFollowsTargetRect()
{
    QGraphicsScene scene(0, 0, 400, 300);
    auto *renderer = new Media::GraphicsItemRenderer;
    scene.addItem(renderer);
    renderer->setZValue(2.5);
    renderer->setTargetRect(QRectF(10, 20, 30, 40));
    QCOMPARE(renderer->boundingRect(), QRectF(10, 20, 30, 40));
    // Equal to boundingRect(), so the target rectangle is carried by the item's geometry while the
    // item itself stays at the scene origin.
    QCOMPARE(renderer->sceneBoundingRect(), QRectF(10, 20, 30, 40));
    renderer->setTargetRect(QRectF(50, 60, 70, 80));
    QCOMPARE(renderer->sceneBoundingRect(), QRectF(50, 60, 70, 80));
    // (55, 65) is only in the new rectangle and (15, 25) only in the old one, so the scene's item
    // lookup must have followed the change. value(0) gives null on an empty list, which fails the
    // comparison instead of the access.
    QCOMPARE(scene.items(QPointF(55, 65)).value(0), renderer);
    QVERIFY(scene.items(QPointF(15, 25)).isEmpty());
}

void tst_Renderers::rendererDestroyedUnregistersFromPlayer_data()
{
    QTest::addColumn<bool>("graphicsItem");
    QTest::newRow("widget") << false;
    QTest::newRow("graphics item") << true;
}

void tst_Renderers::rendererDestroyedUnregistersFromPlayer()
{
    QFETCH(bool, graphicsItem);
    Media::Player player;
    // A second renderer that stays registered, to show that only the destroyed one leaves the
    // list.
    Media::WidgetRenderer kept;
    player.addVideoRenderer(&kept);

    // Destroyed by its owner (scene or parent widget) rather than handed back.
    if (graphicsItem) {
        auto scene = std::make_unique<QGraphicsScene>();
        auto *renderer = new Media::GraphicsItemRenderer;
        scene->addItem(renderer);
        player.addVideoRenderer(renderer);
        QCOMPARE(renderer->player(), &player);
        QCOMPARE(player.renderers().size(), 2);
        // Deletes the item while the player still holds it in its list.
        scene.reset();
    } else {
        auto parent = std::make_unique<QWidget>();
        auto *renderer = new Media::WidgetRenderer(parent.get());
        player.addVideoRenderer(renderer);
        QCOMPARE(player.renderers().size(), 2);
        parent.reset();
    }
    QCOMPARE(player.renderers(), QList<Media::VideoRenderer *>{&kept});
    QCOMPARE(player.renderer(), &kept);
}

void tst_Renderers::playerDestroyedLeavesRenderersBlank()
{
    Media::WidgetRenderer renderer;
    {
        Media::Player player;
        player.addVideoRenderer(&renderer);
        QCOMPARE(renderer.player(), &player);
    }
    // The renderer outlives the player here, so its pointer back must be cleared or it would
    // dangle.
    QVERIFY(!renderer.player());
    QVERIFY(!renderer.currentFrame().isValid());
}

void tst_Renderers::addingToSecondPlayerMovesRenderer()
{
    Media::Player first;
    Media::Player second;
    MediaTest::CountingRenderer renderer;
    first.addVideoRenderer(&renderer);
    // Adding the same renderer twice to one player keeps a single entry.
    first.addVideoRenderer(&renderer);
    QCOMPARE(first.renderers().size(), 1);
    // No removal from the first player is needed: a renderer belongs to one player at a time, and
    // adding it elsewhere takes it out of the old list.
    second.addVideoRenderer(&renderer);
    QVERIFY(first.renderers().isEmpty());
    QCOMPARE(second.renderers().size(), 1);
    QCOMPARE(renderer.player(), &second);
    second.removeVideoRenderer(&renderer);
    // Removing a renderer that is no longer registered has no effect.
    second.removeVideoRenderer(&renderer);
    QVERIFY(!renderer.player());
}

void tst_Renderers::setRendererReplacesAll()
{
    Media::Player player;
    MediaTest::CountingRenderer a;
    MediaTest::CountingRenderer b;
    MediaTest::CountingRenderer c;
    player.addVideoRenderer(&a);
    player.addVideoRenderer(&b);
    player.setRenderer(&c);
    QCOMPARE(player.renderers(), QList<Media::VideoRenderer *>{&c});
    QVERIFY(!a.player());
    QVERIFY(!b.player());
    // Null is a valid argument and leaves the player without a current renderer.
    player.setRenderer(nullptr);
    QVERIFY(!player.renderer());
}

void tst_Renderers::logSwitch()
{
    QVERIFY(Media::isLogEnabled());
    Media::setLogEnabled(false);
    QVERIFY(!Media::isLogEnabled());
    QVERIFY(!lcMedia().isDebugEnabled());
    QVERIFY(!lcMedia().isWarningEnabled());
    // The switch is global to the process, so it is left on as it was found.
    Media::setLogEnabled(true);
    QVERIFY(lcMedia().isDebugEnabled());
    QVERIFY(lcMedia().isWarningEnabled());
}

// The tests need the application object this macro creates, because widgets cannot exist without
// one. The moc file follows because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_Renderers)
#include "tst_Renderers.moc"
