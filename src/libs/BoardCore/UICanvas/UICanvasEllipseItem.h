#pragma once

#include "boardcore_export.h"

#include "UICanvasItemBase.h"

// A free ellipse drawn on the canvas.
class BOARDCORE_EXPORT UICanvasEllipseItem : public UICanvasItemBase
{
    Q_OBJECT

public:
    explicit UICanvasEllipseItem(QGraphicsItem *parent = nullptr);

protected:
    void customPaint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
};
