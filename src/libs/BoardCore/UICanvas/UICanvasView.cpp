#include "UICanvasView.h"

#include "UICanvasItemBase.h"
#include "UICanvasItemManager.h"
#include "UICanvasOperBase.h"
#include "UICanvasScene.h"
#include "UICanvasScreenItem.h"
#include "UICanvasWindowItem.h"

#include "NDNodeBase.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLWidget>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QtMath>
#include <QTimer>

UICanvasView::UICanvasView(QWidget *)
    : QGraphicsView(static_cast<QWidget *>(nullptr))
{
    UICanvasItemManager::createCanvasManager();
    UICanvasItemManager::setCurrentIndex(0);
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    manager->setCurrentCanvasView(this);

    // The view schedules its own repaints from the scene's changes (onSceneChanged): the
    // OpenGL viewport is repainted whole, as a full viewport update does, the raster viewport
    // only where something changed; both at most once per display frame.
    setViewportUpdateMode(QGraphicsView::NoViewportUpdate);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);

    if (!useRasterViewport()) {
        auto *gl = new QOpenGLWidget(this);
        gl->makeCurrent();
        setViewport(gl);
    } else {
        m_bPartialRepaint = true;
    }
    m_repaintTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_repaintTimer, &QTimer::timeout, this, &UICanvasView::flushRepaint);

    // The view owns its scene: it goes with the view.
    m_pScene = new UICanvasScene(this);
    m_pScene->setItemIndexMethod(QGraphicsScene::NoIndex);
    m_pScene->setBackgroundBrush(QColor(7, 77, 139));
    connect(m_pScene, &QGraphicsScene::selectionChanged, manager, &UICanvasItemManager::itemSelectedChanged);

    setScene(m_pScene);
    connect(m_pScene, &QGraphicsScene::changed, this, &UICanvasView::onSceneChanged);
    m_pCurrentOper.reset(new UICanvasDefaultOper(this));
    m_penCursor.load(QStringLiteral(":/images/resource/freeDrawItem.png"));
}

UICanvasView::~UICanvasView()
{
    m_pCurrentOper.reset();
    // The items belong to the item manager: they leave the scene before it goes with this
    // view (it would delete them under the manager's shared pointers), and the manager, which
    // outlives the view, forgets them.
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    if (manager && manager->getCurrentCanvasView() == this)
        manager->cleanAll();
}

bool UICanvasView::useRasterViewport()
{
    return qEnvironmentVariableIntValue("TESSELLON_CANVAS_RASTER") == 1;
}

void UICanvasView::setCurrentOperator(UICanvasOperBase *op)
{
    // The released operator may be the one whose handler is running: the event handlers
    // below hold it until the event has been handled.
    m_pCurrentOper.reset(op);
}

UICanvasOperBase *UICanvasView::currentOperator() const
{
    return m_pCurrentOper.data();
}

void UICanvasView::setSceneSize(int width, int height)
{
    m_pScene->setSize(width, height);
}

void UICanvasView::setZoom(double x, double y)
{
    m_pScene->setZoom(x, y);
}

namespace {
QSharedPointer<UICanvasItemBase> createByCmd(UICanvasItemManager::CanvasItemType type)
{
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    return manager ? manager->createCanvasItemByCmd(type) : QSharedPointer<UICanvasItemBase>();
}
} // namespace

QSharedPointer<UICanvasItemBase> UICanvasView::createImageItem()
{
    return createByCmd(UICanvasItemManager::ImageNode);
}

QSharedPointer<UICanvasItemBase> UICanvasView::createTextItem()
{
    return createByCmd(UICanvasItemManager::TextNode);
}

QSharedPointer<UICanvasItemBase> UICanvasView::createRectItem()
{
    return createByCmd(UICanvasItemManager::RectNode);
}

QSharedPointer<UICanvasItemBase> UICanvasView::createScreenItem()
{
    return createByCmd(UICanvasItemManager::ScreenNode);
}

QSharedPointer<UICanvasItemBase> UICanvasView::createVirtualScreenItem()
{
    return createByCmd(UICanvasItemManager::VirtualScreenNode);
}

QSharedPointer<UICanvasItemBase> UICanvasView::createWindowItem()
{
    return createByCmd(UICanvasItemManager::WindowNode);
}

QSharedPointer<UICanvasItemBase> UICanvasView::createEllipseItem()
{
    return createByCmd(UICanvasItemManager::EllipseNode);
}

void UICanvasView::setSelectedRectVisible(bool visible)
{
    m_bSelectedRectVisible = visible;
    viewport()->update();
}

void UICanvasView::setSelectedRect(const QRect &rect)
{
    const QPointF topLeft = mapToScene(rect.topLeft());
    const QPointF bottomRight = mapToScene(rect.bottomRight());
    m_selectedRect = QRect(QPoint(int(topLeft.x()), int(topLeft.y())), QPoint(int(bottomRight.x()), int(bottomRight.y())));
    viewport()->update();
}

void UICanvasView::setCurrentMode(CanvasMode mode)
{
    m_currentMode = mode;
    if (mode == PenMode && !m_penCursor.isNull())
        viewport()->setCursor(QCursor(m_penCursor, 0, m_penCursor.height()));
    else
        viewport()->setCursor(Qt::ArrowCursor);
}

UICanvasView::CanvasMode UICanvasView::getCurrentMode() const
{
    return m_currentMode;
}

QList<UICanvasItemBase *> UICanvasView::getCurrentSelectedItems() const
{
    QList<UICanvasItemBase *> items;
    const QList<QGraphicsItem *> selected = m_pScene->selectedItems();
    for (QGraphicsItem *item : selected) {
        if (auto *canvasItem = dynamic_cast<UICanvasItemBase *>(item))
            items.append(canvasItem);
    }
    return items;
}

QList<NDNodeBase *> UICanvasView::getCurrentSelectedNodes() const
{
    QList<NDNodeBase *> nodes;
    const QList<UICanvasItemBase *> items = getCurrentSelectedItems();
    for (UICanvasItemBase *item : items)
        nodes.append(item->getCurrentNode());
    return nodes;
}

NDNodeBase *UICanvasView::getCurrentSelectedNode() const
{
    const QList<UICanvasItemBase *> items = getCurrentSelectedItems();
    if (items.size() == 1)
        return items.first()->getCurrentNode();
    return m_pScene->getCurrentNode();
}

NDNodeBase *UICanvasView::getCurrentSceneNode() const
{
    return m_pScene->getCurrentNode();
}

void UICanvasView::resetSceneNode()
{
    m_pScene->resetNodeInfo();
}

QPointF UICanvasView::getCenterPos() const
{
    return m_pScene->sceneRect().center();
}

void UICanvasView::addToScene(UICanvasItemBase *item)
{
    if (item && item->scene() != m_pScene)
        m_pScene->addItem(item);
}

void UICanvasView::removeFromScene(UICanvasItemBase *item)
{
    if (item && item->scene() == m_pScene)
        m_pScene->removeItem(item);
}

void UICanvasView::cleanAllSelected()
{
    m_pScene->clearSelection();
}

void UICanvasView::saveToImage(QImage &image)
{
    // The scene is drawn into the picture: a grab of the OpenGL viewport comes back empty, and
    // nothing that lies over the view on the screen ends up in a thumbnail.
    const QRectF area = sceneRect();
    const QSize size = area.size().scaled(QSizeF(1920, 1080), Qt::KeepAspectRatio).toSize();
    if (area.isEmpty() || size.isEmpty()) {
        image = QImage();
        return;
    }
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    painter.setRenderHints(renderHints());
    m_pScene->render(&painter, QRectF(picture.rect()), area, Qt::KeepAspectRatio);
    painter.end();
    image = picture;
    // The items drawn at the picture's scale are drawn at the view's again (a window keeps
    // its buttons where its last paint put them).
    m_pScene->update();
}

void UICanvasView::saveToImage(const QString &path)
{
    QImage image;
    saveToImage(image);
    const QDir folder = QFileInfo(path).absoluteDir();
    if (!folder.exists())
        folder.mkpath(QStringLiteral("."));
    image.save(path);
}

void UICanvasView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const QSharedPointer<UICanvasOperBase> keep = m_pCurrentOper;
        if (!keep->disposePressEvent(event))
            return;
    }
    QGraphicsView::mousePressEvent(event);
}

void UICanvasView::mouseReleaseEvent(QMouseEvent *event)
{
    {
        const QSharedPointer<UICanvasOperBase> keep = m_pCurrentOper;
        keep->disposeReleaseEvent(event);
    }
    QGraphicsView::mouseReleaseEvent(event);
}

void UICanvasView::mouseMoveEvent(QMouseEvent *event)
{
    {
        const QSharedPointer<UICanvasOperBase> keep = m_pCurrentOper;
        keep->disposeMoveEvent(event);
    }
    QGraphicsView::mouseMoveEvent(event);
}

void UICanvasView::keyPressEvent(QKeyEvent *event)
{
    const QSharedPointer<UICanvasOperBase> keep = m_pCurrentOper;
    keep->disposeKeyPressEvent(event);
}

void UICanvasView::resizeEvent(QResizeEvent *event)
{
    // Keeps the scroll range and the centring of the wall in step with the new size.
    QGraphicsView::resizeEvent(event);
    const QList<QGraphicsItem *> items = m_pScene->items();
    for (QGraphicsItem *item : items) {
        if (item->type() != UICanvasWindowItem::Type)
            continue;
        auto *window = static_cast<UICanvasWindowItem *>(item);
        // The window is the context: a window deleted before the shot runs is not touched.
        QTimer::singleShot(0, window, [window] { window->resizeRenderer(); });
    }
}

int UICanvasView::frameInterval() const
{
    const QScreen *display = screen();
    const double rate = display ? display->refreshRate() : 0.0;
    return rate >= 1.0 ? qMax(1, int(1000.0 / rate)) : 16;
}

void UICanvasView::onSceneChanged(const QList<QRectF> &rects)
{
    // Items paint a little outside their rectangles (selection frame and resize handle up to
    // 8 pixels, outlines of drawing items up to 11 scene units, the origin arrows of a selected
    // screen tile up to 36 pixels). Changed areas grow by that much, so an item whose outside
    // paint they touch is painted with them.
    const QTransform transform = viewportTransform();
    int margin = 8 + qCeil(11 * qMax(qAbs(transform.m11()), qAbs(transform.m22())));
    const QList<QGraphicsItem *> selected = m_pScene->selectedItems();
    for (QGraphicsItem *item : selected) {
        if (item->type() == UICanvasScreenItem::Type) {
            margin += 36;
            break;
        }
    }
    const QRectF whole = sceneRect();
    for (const QRectF &rect : rects) {
        // A change of everything (the scene's update()) also covers the background around
        // the wall.
        if (!m_bPartialRepaint || rect.contains(whole)) {
            m_bRepaintAll = true;
            break;
        }
        m_pendingRepaint += transform.mapRect(rect).toAlignedRect().adjusted(-margin, -margin, margin, margin);
    }
    // While changes keep coming, the frame timer paints them once per interval; it runs on a
    // fixed schedule, so a frame painted late does not delay the ones after it. The first
    // change after a quiet interval is painted at once and starts the timer.
    if (m_repaintTimer.isActive())
        return;
    flushRepaint();
    m_repaintTimer.start(frameInterval());
}

void UICanvasView::flushRepaint()
{
    if (!m_bRepaintAll && m_pendingRepaint.isEmpty()) {
        // A frame without changes: the timer stops until the next change.
        m_repaintTimer.stop();
        return;
    }
    if (m_bRepaintAll)
        viewport()->update();
    else if (!m_pendingRepaint.isEmpty())
        viewport()->update(m_pendingRepaint);
    m_bRepaintAll = false;
    m_pendingRepaint = QRegion();
}

void UICanvasView::scrollContentsBy(int dx, int dy)
{
    QGraphicsView::scrollContentsBy(dx, dy);
    viewport()->update();
}

void UICanvasView::drawBackground(QPainter *painter, const QRectF &rect)
{
    QGraphicsView::drawBackground(painter, rect);
}

void UICanvasView::drawForeground(QPainter *painter, const QRectF &rect)
{
    if (m_bSelectedRectVisible) {
        painter->save();
        QPen pen(m_selectedPenColor, 1, Qt::DashLine);
        painter->setPen(pen);
        painter->setBrush(QBrush(m_selectedBrushColor, Qt::SolidPattern));
        painter->drawRect(m_selectedRect);
        painter->restore();
    }
    QGraphicsView::drawForeground(painter, rect);
}
