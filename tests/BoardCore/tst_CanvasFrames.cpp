#include "CanvasTestSupport.h"

#include "UICanvasItemManager.h"
#include "UICanvasPaintCache.h"
#include "UICanvasScreenItem.h"
#include "UICanvasTextItem.h"
#include "UICanvasView.h"
#include "UICanvasWindowItem.h"

#include "GraphicsItemRenderer.h"
#include "NDAttributeBase.h"
#include "NDNodeBase.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <algorithm>

using namespace CanvasTest;

namespace {

// Counts the frames the viewport paints and the pixels they cover.
class CountingView : public UICanvasView
{
public:
    int frames = 0;
    qint64 pixels = 0;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        ++frames;
        for (const QRect &rect : event->region())
            pixels += qint64(rect.width()) * rect.height();
        UICanvasView::paintEvent(event);
    }
};

class StillRenderer : public Media::GraphicsItemRenderer
{
public:
    using Media::GraphicsItemRenderer::receiveFrame;
};

struct Difference {
    qint64 pixels = 0;
    int largest = 0;
};

Difference difference(const QImage &a, const QImage &b)
{
    Difference result;
    const QImage left = a.convertToFormat(QImage::Format_RGB32);
    const QImage right = b.convertToFormat(QImage::Format_RGB32);
    if (left.size() != right.size()) {
        result.pixels = -1;
        return result;
    }
    for (int y = 0; y < left.height(); ++y) {
        const QRgb *l = reinterpret_cast<const QRgb *>(left.constScanLine(y));
        const QRgb *r = reinterpret_cast<const QRgb *>(right.constScanLine(y));
        for (int x = 0; x < left.width(); ++x) {
            if (l[x] == r[x])
                continue;
            ++result.pixels;
            result.largest = qMax(result.largest, qMax(qMax(qAbs(qRed(l[x]) - qRed(r[x])), qAbs(qGreen(l[x]) - qGreen(r[x]))),
                                                       qAbs(qBlue(l[x]) - qBlue(r[x]))));
        }
    }
    return result;
}

} // namespace

// How the canvas paints frames: unchanged items come from cached pictures that look like a
// direct paint, the raster viewport repaints only what changed without leaving traces, and
// repaints follow at most once per display frame.
class tst_CanvasFrames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cachedPicturesLookLikeDirectPaint_data();
    void cachedPicturesLookLikeDirectPaint();
    void cachedPicturesFollowWhatTheyShow();
    void partialRepaintsLeaveNoTrace();
    void budgetMarksRepaintOnlyWhereTheyShow();
    void repaintsAtMostOncePerFrame();
    void picturesStayWithinBudget();
    void captionTextLeftOutWhenTiny();

private:
    UICanvasItemManager *manager() const { return UICanvasItemManager::getCurrentCanvasManager(); }
    // A 4 x 2 wall of screen tiles with overlapping windows at odd positions.
    void buildWall();
    UICanvasWindowItem *windowAt(int index) const;
    UICanvasScreenItem *tileAt(int index) const;
    // What the viewport shows now (its backing store), without repainting it.
    QImage onScreen() const;
    // The viewport painted afresh with every item painted directly.
    QImage directPaint() const;
    // Runs `change` and waits for the frame it causes.
    void changeAndPaint(const std::function<void()> &change, int line = __builtin_LINE());

    CountingView *m_view = nullptr;
    Ports m_ports;
    QList<UICanvasWindowItem *> m_windows;
    QList<UICanvasScreenItem *> m_tiles;
};

void tst_CanvasFrames::initTestCase()
{
    useRaster();
    m_view = new CountingView;
    m_view->resize(1400, 800);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view));
    for (int port = 0; port < 16; ++port) {
        m_ports.addInput(port, port < 8 ? 1 : 17);
        m_ports.addOutput(port, 1);
    }
    m_ports.install();
}

void tst_CanvasFrames::cleanup()
{
    manager()->cleanAll();
    m_windows.clear();
    m_tiles.clear();
    m_view->setZoom(1, 1);
    UICanvasPaintCache::setBudgetBytes(128 * 1024 * 1024);
}

void tst_CanvasFrames::buildWall()
{
    m_view->setSceneSize(4 * 1920, 2 * 1080);
    for (int i = 0; i < 8; ++i) {
        auto item = manager()->createCanvasItem(UICanvasItemManager::ScreenNode, QString(), true);
        auto *tile = static_cast<UICanvasScreenItem *>(item.data());
        tile->setScreenMapInfo({i, 0, i, (i % 4) * 1920, (i / 4) * 1080, 1920, 1080, 1.0});
        tile->setPos((i % 4) * 1920, (i / 4) * 1080);
        tile->setSize(1920, 1080);
        m_tiles.append(tile);
    }
    for (int i = 0; i < 12; ++i) {
        auto item = manager()->createCanvasItem(UICanvasItemManager::WindowNode, QString(), true);
        auto *window = static_cast<UICanvasWindowItem *>(item.data());
        NET_SDK::_WINDOW_INFO info;
        info.windowIndex = i;
        info.source = i;
        info.x = 301 + 573 * i;
        info.y = 157 + 97 * (i % 5);
        info.w = 1203 + 37 * i;
        info.h = 677 + 11 * i;
        window->setWindowInfo(info);
        window->setPos(info.x, info.y);
        window->setSize(info.w, info.h);
        window->setZValue(i + 1);
        window->getCurrentNode()->getAttribute(QStringLiteral("fillColor"))->setValue(QColor::fromHsl(25 * i, 160, 110), false);
        m_windows.append(window);
    }
}

UICanvasWindowItem *tst_CanvasFrames::windowAt(int index) const
{
    return m_windows.at(index);
}

UICanvasScreenItem *tst_CanvasFrames::tileAt(int index) const
{
    return m_tiles.at(index);
}

QImage tst_CanvasFrames::onScreen() const
{
    const QPoint origin = m_view->viewport()->mapTo(m_view->window(), QPoint(0, 0));
    const QPixmap window = m_view->screen()->grabWindow(m_view->window()->winId());
    return window.toImage().copy(QRect(origin, m_view->viewport()->size()));
}

QImage tst_CanvasFrames::directPaint() const
{
    // Without a budget no item takes its picture from a cache.
    const qint64 budget = UICanvasPaintCache::budgetBytes();
    UICanvasPaintCache::setBudgetBytes(0);
    const QImage image = m_view->viewport()->grab().toImage();
    UICanvasPaintCache::setBudgetBytes(budget);
    return image;
}

void tst_CanvasFrames::changeAndPaint(const std::function<void()> &change, int line)
{
    const int before = m_view->frames;
    change();
    // A frame comes within one display interval; the bound is wide for a loaded machine running
    // the sanitizer build.
    QTRY_VERIFY2_WITH_TIMEOUT(m_view->frames > before, qPrintable(QStringLiteral("no frame, line %1").arg(line)), 10000);
}

void tst_CanvasFrames::cachedPicturesLookLikeDirectPaint_data()
{
    QTest::addColumn<double>("zoom");
    QTest::newRow("zoom 0.5") << 0.5;
    QTest::newRow("zoom 0.25") << 0.25;
    QTest::newRow("zoom 0.17") << 0.17;
}

void tst_CanvasFrames::cachedPicturesLookLikeDirectPaint()
{
    QFETCH(double, zoom);
    buildWall();
    windowAt(3)->setSelected(true);
    tileAt(5)->setSelected(true);
    m_view->setZoom(zoom, zoom);
    m_view->centerOn(0, 0);

    const QImage first = m_view->viewport()->grab().toImage();
    QVERIFY(UICanvasPaintCache::totalBytes() > 0);
    const QImage again = m_view->viewport()->grab().toImage();
    // Pictures taken from the cache are those it drew.
    const Difference same = difference(first, again);
    QCOMPARE(same.pixels, qint64(0));
    // Against a direct paint only pixels that an edge covers partly may differ, by one step of
    // rounding in the extra blend through the transparent picture.
    const Difference direct = difference(first, directPaint());
    QVERIFY2(direct.pixels >= 0, "sizes differ");
    QVERIFY2(direct.largest <= 2, qPrintable(QStringLiteral("largest difference %1").arg(direct.largest)));
    QVERIFY2(direct.pixels < qint64(first.width()) * first.height() / 100,
             qPrintable(QStringLiteral("%1 pixels differ").arg(direct.pixels)));
}

void tst_CanvasFrames::cachedPicturesFollowWhatTheyShow()
{
    buildWall();
    m_view->setZoom(0.25, 0.25);
    m_view->centerOn(0, 0);
    // A page draws its screens without their frames first and switches them on later.
    tileAt(0)->setCustomPaintFlag(false);
    const QImage before = m_view->viewport()->grab().toImage();
    tileAt(0)->setCustomPaintFlag(true);

    // The port records change outside the canvas; the page repaints the scene.
    m_ports.inputs[0].name = QStringLiteral("Renamed input with a long name");
    m_ports.outputs[1].name = QStringLiteral("Renamed output");
    m_view->scene()->update();
    windowAt(2)->getCurrentNode()->getAttribute(QStringLiteral("fillColor"))->setValue(QColor(250, 250, 10), false);
    windowAt(4)->setSelected(true);
    const QImage after = m_view->viewport()->grab().toImage();
    QVERIFY(difference(before, after).pixels > 0);
    const Difference direct = difference(after, directPaint());
    QVERIFY(direct.largest <= 2);

    // The buttons of the selected window are where its last paint put them.
    const QRectF close = windowAt(4)->closeButtonRect();
    QVERIFY(!close.isEmpty());
    m_view->viewport()->grab();
    QCOMPARE(windowAt(4)->closeButtonRect(), close);
    m_ports.inputs[0].name.clear();
    m_ports.outputs[1].name.clear();
}

void tst_CanvasFrames::partialRepaintsLeaveNoTrace()
{
    buildWall();
    m_view->setZoom(0.17, 0.17);
    m_view->centerOn(m_view->sceneRect().center());
    StillRenderer renderer;
    changeAndPaint([&] { windowAt(6)->setVideoRenderer(&renderer); });

    // A window dragged across the wall, over other windows and the picture.
    // The last window added comes selected: take the selection away first so that selecting
    // it is a change that paints.
    UICanvasWindowItem *dragged = windowAt(11);
    changeAndPaint([&] { m_view->scene()->clearSelection(); });
    changeAndPaint([&] { dragged->setSelected(true); });
    const QPointF grip = dragged->mapToScene(dragged->boundingRect().center());
    const qint64 pixelsBefore = m_view->pixels;
    const int framesBefore = m_view->frames;
    press(m_view, grip);
    for (int i = 1; i <= 6; ++i) {
        const QPointF to = grip + QPointF(-900 * i, -120 * i);
        changeAndPaint([&] { moveHeld(m_view, to); });
    }
    changeAndPaint([&] { release(m_view, grip + QPointF(-5400, -720)); });
    // Only the changed parts were repainted.
    const double viewportPixels = double(m_view->viewport()->width()) * m_view->viewport()->height();
    QVERIFY((m_view->pixels - pixelsBefore) / double(m_view->frames - framesBefore) < viewportPixels / 3);

    // A new picture, a tile selected (with its origin arrows) and moved, the selection taken
    // away, a window removed.
    changeAndPaint([&] {
        QImage still(64, 36, QImage::Format_RGB32);
        still.fill(QColor(200, 40, 40));
        renderer.receiveFrame(Media::VideoFrame(still, still.size(), 0));
    });
    changeAndPaint([&] { tileAt(1)->setSelected(true); });
    changeAndPaint([&] {
        tileAt(1)->setItemMoveable(true);
        tileAt(1)->setPos(tileAt(1)->pos() + QPointF(400, 300));
    });
    changeAndPaint([&] { m_view->cleanAllSelected(); });
    changeAndPaint([&] { manager()->deleteCanvasItem(windowAt(8)->getCurrentNode()); });

    const Difference traces = difference(onScreen(), m_view->viewport()->grab().toImage());
    QCOMPARE(traces.pixels, qint64(0));
    windowAt(6)->setVideoRenderer(nullptr);
}

// The budget marks fill whole tiles, but a wall full of windows shows little of them: the
// repaint they cause leaves out what opaque windows above the tiles cover, takes in what
// translucent and unfilled windows and the gaps let through, and leaves the viewport as a
// full repaint would paint it, marks coming and going again included.
void tst_CanvasFrames::budgetMarksRepaintOnlyWhereTheyShow()
{
    buildWall();
    m_view->setZoom(0.17, 0.17);
    m_view->centerOn(m_view->sceneRect().center());
    QGraphicsScene *scene = m_view->scene();
    changeAndPaint([&] {
        windowAt(1)
            ->getCurrentNode()
            ->getAttribute(QStringLiteral("fillColor"))
            ->setValue(QColor(20, 200, 90, 120), false);
        windowAt(2)->getCurrentNode()->getAttribute(QStringLiteral("bFillColor"))->setValue(false, false);
        scene->update();
    });

    // Tile 0 carries windows 0 (opaque), 1 (translucent, above 0) and 2 (unfilled).
    const QRectF opaque = windowAt(0)->sceneBoundingRect().adjusted(2, 2, -2, -2);
    const QList<QPointF> shown{
        QPointF(1700, 900),  // under windows 1 and 2 only
        QPointF(100, 1000),  // no window
        QPointF(1400, 1040), // under window 2 only
    };
    qRegisterMetaType<QList<QRectF>>();
    for (bool limited : {true, false, true, false}) {
        QSignalSpy changed(scene, &QGraphicsScene::changed);
        changeAndPaint([&] {
            if (limited)
                UICanvasItemBase::checkLayerBudget(scene, 0);
            else
                UICanvasItemBase::clearLayerMarks(scene);
        });
        QCOMPARE(tileAt(0)->isResourceLimited(), limited);
        QList<QRectF> rects;
        for (const QList<QVariant> &signal : qAsConst(changed))
            rects += signal.at(0).value<QList<QRectF>>();
        QVERIFY(!rects.isEmpty());
        for (const QRectF &rect : qAsConst(rects))
            QVERIFY2(!rect.intersects(opaque),
                     qPrintable(QStringLiteral("repainted under an opaque window: %1,%2 %3x%4")
                                    .arg(rect.x())
                                    .arg(rect.y())
                                    .arg(rect.width())
                                    .arg(rect.height())));
        for (const QPointF &point : shown) {
            QVERIFY2(
                std::any_of(rects.cbegin(), rects.cend(), [&](const QRectF &rect) { return rect.contains(point); }),
                qPrintable(QStringLiteral("not repainted: %1,%2").arg(point.x()).arg(point.y())));
        }
        const QImage shownNow = onScreen();
        QCOMPARE(difference(shownNow, m_view->viewport()->grab().toImage()).pixels, qint64(0));
        // The tiles' pictures of both states are kept; each shows its own state.
        QVERIFY(difference(shownNow, directPaint()).largest <= 2);
    }
}

void tst_CanvasFrames::repaintsAtMostOncePerFrame()
{
    buildWall();
    m_view->setZoom(0.17, 0.17);
    changeAndPaint([&] { windowAt(0)->update(); });

    // Changes coming every 2 ms for 300 ms are repainted at the display's frame rate.
    const double rate = m_view->screen()->refreshRate() >= 1 ? m_view->screen()->refreshRate() : 60.0;
    const int framesBefore = m_view->frames;
    int changes = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    connect(&ticker, &QTimer::timeout, this, [&] {
        windowAt(changes % 12)->setPos(windowAt(changes % 12)->pos() + QPointF(3, 0));
        ++changes;
    });
    QElapsedTimer clock;
    clock.start();
    ticker.start(2);
    QTRY_VERIFY_WITH_TIMEOUT(clock.elapsed() >= 300, 2000);
    ticker.stop();
    const double seconds = clock.elapsed() / 1000.0;
    const int frames = m_view->frames - framesBefore;
    QVERIFY(frames >= 1);
    QVERIFY2(frames <= seconds * rate + 2, qPrintable(QStringLiteral("%1 frames for %2 changes in %3 s").arg(frames).arg(changes).arg(seconds)));

    // A change right after a frame is not lost: it is painted with the next one.
    changeAndPaint([&] { windowAt(1)->setPos(0, 0); });
    changeAndPaint([&] { windowAt(1)->setPos(700, 50); });
    const Difference traces = difference(onScreen(), m_view->viewport()->grab().toImage());
    QCOMPARE(traces.pixels, qint64(0));
}

void tst_CanvasFrames::picturesStayWithinBudget()
{
    buildWall();
    m_view->setZoom(0.5, 0.5);
    m_view->centerOn(0, 0);
    UICanvasPaintCache::setBudgetBytes(3 * 1024 * 1024);
    const QImage limited = m_view->viewport()->grab().toImage();
    QVERIFY(UICanvasPaintCache::totalBytes() <= UICanvasPaintCache::budgetBytes());
    // Items left out of the cache paint directly: the picture is the same.
    UICanvasPaintCache::setBudgetBytes(128 * 1024 * 1024);
    const QImage full = m_view->viewport()->grab().toImage();
    QVERIFY(difference(limited, full).largest <= 2);
    QVERIFY(UICanvasPaintCache::totalBytes() > 3 * 1024 * 1024);
}

void tst_CanvasFrames::captionTextLeftOutWhenTiny()
{
    m_view->setSceneSize(4 * 1920, 2 * 1080);
    auto item = manager()->createCanvasItem(UICanvasItemManager::TextNode, QString(), true);
    auto *caption = static_cast<UICanvasTextItem *>(item.data());
    NET_SDK::_SCREEN_OSD_INFO osd;
    osd.x = 400;
    osd.y = 300;
    osd.w = 1200;
    osd.h = 200;
    osd.content = QStringLiteral("WWWW WWWW WWWW");
    osd.font = QFont(QApplication::font().family(), 10);
    osd.foreground = QColor(255, 255, 255);
    osd.background = QColor(0, 0, 160);
    osd.transparent = false;
    caption->setScreenOSDInfo(osd);
    auto colours = [&](double zoom) {
        m_view->setZoom(zoom, zoom);
        m_view->centerOn(caption);
        const QImage shot = m_view->viewport()->grab().toImage();
        const QRect area = m_view->mapFromScene(caption->sceneBoundingRect()).boundingRect().adjusted(2, 2, -2, -2);
        QSet<QRgb> seen;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                seen.insert(shot.pixel(x, y));
        return seen;
    };
    // A 10 point text at zoom 1 shows; at zoom 0.17 it would be two pixels high: fill only.
    QVERIFY(colours(1.0).size() > 2);
    const QSet<QRgb> tiny = colours(0.17);
    QCOMPARE(tiny.size(), 1);
    QCOMPARE(QColor(*tiny.begin()), QColor(0, 0, 160));
}

QTEST_MAIN(tst_CanvasFrames)
#include "tst_CanvasFrames.moc"
