#pragma once

#include "boardcore_export.h"

#include "UICanvasShapeItem.h"

// A free rectangle drawn on the canvas, with the outline and fill attributes of UICanvasShapeItem.
class BOARDCORE_EXPORT UICanvasRectItem : public UICanvasShapeItem
{
    Q_OBJECT

public:
    explicit UICanvasRectItem(QGraphicsItem *parent = nullptr);
    ~UICanvasRectItem() override;

protected:
    void drawShape(QPainter *painter, const QRectF &rect) override;
};
