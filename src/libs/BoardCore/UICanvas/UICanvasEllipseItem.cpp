#include "UICanvasEllipseItem.h"

#include <QPainter>

UICanvasEllipseItem::UICanvasEllipseItem(QGraphicsItem *parent)
    : UICanvasItemBase(parent)
{
}

void UICanvasEllipseItem::customPaint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->save();
    painter->setPen(QPen(Qt::white, 0));
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(getCustomRect());
    painter->restore();
}
