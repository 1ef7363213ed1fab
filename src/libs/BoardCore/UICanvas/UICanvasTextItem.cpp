#include "UICanvasTextItem.h"

#include <QPainter>

UICanvasTextItem::UICanvasTextItem(QGraphicsItem *parent)
    : UICanvasItemBase(parent)
{
}

void UICanvasTextItem::customPaint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->save();
    painter->setPen(QPen(Qt::white, 0));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(getCustomRect());
    painter->restore();
}
