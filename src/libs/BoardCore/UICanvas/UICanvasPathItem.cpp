#include "UICanvasPathItem.h"

#include <QPainter>

UICanvasPathItem::UICanvasPathItem(QGraphicsItem *parent)
    : UICanvasItemBase(parent)
{
}

void UICanvasPathItem::setStartPos(const QPointF &scenePos)
{
    m_points.clear();
    m_points.append(mapFromScene(scenePos));
    update();
}

void UICanvasPathItem::addPoint(const QPointF &scenePos)
{
    m_points.append(mapFromScene(scenePos));
    update();
}

void UICanvasPathItem::endDrawPos()
{
    if (m_points.isEmpty())
        return;
    QRectF bounds(m_points.first(), QSizeF(0, 0));
    for (const QPointF &point : qAsConst(m_points))
        bounds = bounds.united(QRectF(point, QSizeF(0, 0)));
    setSize(qMax(10, int(bounds.right()) + 1), qMax(10, int(bounds.bottom()) + 1));
}

void UICanvasPathItem::customPaint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (m_points.size() < 2)
        return;
    QPainterPath path(m_points.first());
    for (int i = 1; i < m_points.size(); ++i)
        path.lineTo(m_points.at(i));
    painter->save();
    painter->setPen(QPen(Qt::white, 0));
    painter->drawPath(path);
    painter->restore();
}
