#include "UICanvasVirtualScreenItem.h"

#include <QPainter>

UICanvasVirtualScreenItem::UICanvasVirtualScreenItem(QGraphicsItem *parent)
    : UICanvasItemBase(parent)
{
}

void UICanvasVirtualScreenItem::customPaint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->save();
    painter->setPen(QPen(Qt::white, 0));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(getCustomRect());
    painter->restore();
}
