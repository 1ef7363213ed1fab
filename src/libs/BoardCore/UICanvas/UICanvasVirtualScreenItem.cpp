/*
 * Paints a numbered frame, from a cached picture or directly while it is being dragged, and turns
 * a row dropped on it into a signal of the current item manager. The setters store a value and
 * call update(); the next customPaint() puts that value into the cache key, so a change leads to a
 * new picture. Mouse gestures are handed straight to UICanvasItemBase. The drag handlers share a
 * highlight flag that is set on entry and cleared on leaving or dropping.
 */
#include "UICanvasVirtualScreenItem.h"

#include "UICanvasItemManager.h"
#include "UICanvasScene.h"

#include "NDAttributeTypes.h"

#include <QDataStream>
#include <QGraphicsSceneDragDropEvent>
#include <QMimeData>
#include <QPainter>

namespace {

UICanvasItemManager *manager()
{
    return UICanvasItemManager::getCurrentCanvasManager();
}

} // namespace

UICanvasVirtualScreenItem::UICanvasVirtualScreenItem(QGraphicsItem *parent)
    : UICanvasTileItemBase(parent)
{
}

UICanvasVirtualScreenItem::~UICanvasVirtualScreenItem() = default;

void UICanvasVirtualScreenItem::setIndex(int index)
{
    m_nIndex = index;
    update();
}

int UICanvasVirtualScreenItem::getIndex() const
{
    return m_nIndex;
}

void UICanvasVirtualScreenItem::setTextVisible(bool visible)
{
    m_bTextVisible = visible;
    update();
}

void UICanvasVirtualScreenItem::customPaint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *widget)
{
    // A virtual screen being dragged is painted directly; the others come from their cached
    // pictures.
    if (m_itemOperator == OperatorMove || m_itemOperator == OperatorResize) {
        m_paintCache.clear();
        paintPicture(painter);
        return;
    }
    // The key has to hold everything paintPicture() draws from: a value missing here could change
    // while the old picture stays on the canvas. The margin passed below leaves room for the half
    // of the outline that falls outside the rectangle.
    QByteArray key;
    {
        QDataStream out(&key, QIODevice::WriteOnly);
        writeFrameKey(out);
        out << m_size << m_bTextVisible << m_nIndex << m_nHandleSize;
    }
    m_paintCache.paint(painter, widget, getCustomRect(), outlineWidth() / 2 + 2, key, [this](QPainter *p) { paintPicture(p); });
}

void UICanvasVirtualScreenItem::paintPicture(QPainter *painter)
{
    const QRectF r = getCustomRect();
    // A rotation by 90 degrees makes m11 zero, so the scale falls back to 1 before the division.
    // At a scale of 0.5, s is 2 item units per device pixel.
    double z = painter->transform().m11();
    if (qFuzzyIsNull(z))
        z = 1.0;
    const double s = 1.0 / z;

    painter->save();
    setFramePenAndBrush(painter, s);
    painter->drawRect(r);

    if (m_bTextVisible) {
        painter->save();
        setLabelPenAndFont(painter, z);
        // The label counts from one: index 0 is drawn as "1". It is shifted right by m_nHandleSize
        // and dropped when its font would come out smaller than kMinTextPixels.
        if (UICanvasPaint::fontDevicePixels(painter, painter->font()) >= UICanvasPaint::kMinTextPixels)
            painter->drawText(r.adjusted(m_nHandleSize, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, QString::number(m_nIndex + 1));
        painter->restore();
    }
    painter->restore();
}

// This and the four handlers below name UICanvasItemBase explicitly, so the call goes past
// whatever UICanvasTileItemBase does for the same gesture.
bool UICanvasVirtualScreenItem::mousePressOperator(const QPointF &scenePos, const QPointF &pos)
{
    return UICanvasItemBase::mousePressOperator(scenePos, pos);
}

void UICanvasVirtualScreenItem::mouseMoveMoveOperator(const QPointF &scenePos, const QPointF &pos)
{
    UICanvasItemBase::mouseMoveMoveOperator(scenePos, pos);
}

void UICanvasVirtualScreenItem::mouseMoveResizeOperator(const QPointF &scenePos, const QPointF &pos)
{
    UICanvasItemBase::mouseMoveResizeOperator(scenePos, pos);
}

void UICanvasVirtualScreenItem::mouseReleaseMoveOperator(const QPointF &scenePos, const QPointF &pos)
{
    UICanvasItemBase::mouseReleaseMoveOperator(scenePos, pos);
}

void UICanvasVirtualScreenItem::mouseReleaseResizeOperator(const QPointF &scenePos, const QPointF &pos)
{
    UICanvasItemBase::mouseReleaseResizeOperator(scenePos, pos);
}

void UICanvasVirtualScreenItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *)
{
    // Swallowed: a double click on a view of the layout does nothing.
}

void UICanvasVirtualScreenItem::dragEnterEvent(QGraphicsSceneDragDropEvent *event)
{
    QMap<int, QVariant> roles;
    if (UICanvasScene::readDragRow(event->mimeData(), roles)) {
        if (isSourceKind(roles.value(257).toString())) {
            event->accept();
            m_bDragHighlight = true;
            update();
            return;
        }
    }
    // ignore() comes after the base handler so that its decision cannot leave a foreign row
    // accepted.
    QGraphicsObject::dragEnterEvent(event);
    event->ignore();
}

void UICanvasVirtualScreenItem::dragLeaveEvent(QGraphicsSceneDragDropEvent *)
{
    m_bDragHighlight = false;
    update();
}

void UICanvasVirtualScreenItem::dropEvent(QGraphicsSceneDragDropEvent *event)
{
    m_bDragHighlight = false;
    const QMimeData *mime = event->mimeData();
    if (mime && mime->hasFormat(QStringLiteral("application/x-qabstractitemmodeldatalist"))) {
        QMap<int, QVariant> roles;
        if (UICanvasScene::readDragRow(mime, roles) && roles.value(257).toString() == QLatin1String("input")) {
            if (UICanvasItemManager *m = manager())
                emit m->droppedVirtualScreen(this, roles.value(256).toInt(), roles.value(258).toInt());
        } else {
            // A row of another kind ends as IgnoreAction, which tells the drag source that nothing
            // was taken, yet the event is still accepted here.
            event->setDropAction(Qt::IgnoreAction);
        }
        event->accept();
    }
    update();
}
