#pragma once

#include "boardcore_export.h"

#include "UICanvasShapeItem.h"

// A free ellipse drawn on the canvas, with the outline and fill attributes of UICanvasShapeItem.
class BOARDCORE_EXPORT UICanvasEllipseItem : public UICanvasShapeItem
{
    Q_OBJECT

public:
    explicit UICanvasEllipseItem(QGraphicsItem *parent = nullptr);
    ~UICanvasEllipseItem() override;

protected:
    void drawShape(QPainter *painter, const QRectF &rect) override;
};
