/*
 * Draws the item's rectangle as an unfilled white outline; the zero-width pen stays one device
 * pixel wide at any zoom.
 */
#include "UICanvasRectItem.h"

#include <QPainter>

UICanvasRectItem::UICanvasRectItem(QGraphicsItem *parent)
    : UICanvasItemBase(parent)
{
}

void UICanvasRectItem::customPaint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->save();
    painter->setPen(QPen(Qt::white, 0));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(getCustomRect());
    painter->restore();
}
