#include "UICanvasEllipseItem.h"

#include <QPainter>

// The panel texts are translated here so that each item keeps its own catalogue context.
UICanvasEllipseItem::UICanvasEllipseItem(QGraphicsItem *parent)
    : UICanvasShapeItem({tr("Item Attribute"), tr("Is Rounded: "), tr("Is Fill Color: "), tr("Fill Color: "),
                         tr("Show OutLine: "), tr("OutLine Width: "), tr("OutLine Color: ")},
                        parent)
{
}

UICanvasEllipseItem::~UICanvasEllipseItem() = default;

void UICanvasEllipseItem::drawShape(QPainter *painter, const QRectF &rect)
{
    painter->drawEllipse(rect);
}
