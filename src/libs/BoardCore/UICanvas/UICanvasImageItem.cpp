#include "UICanvasImageItem.h"

#include <QPainter>

UICanvasImageItem::UICanvasImageItem(QGraphicsItem *parent)
    : UICanvasItemBase(parent)
{
}

void UICanvasImageItem::customPaint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->save();
    painter->setPen(QPen(Qt::white, 0));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(getCustomRect());
    painter->restore();
}
