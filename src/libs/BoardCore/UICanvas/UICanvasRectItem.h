#pragma once

#include "boardcore_export.h"

#include "UICanvasItemBase.h"

// A free rectangle drawn on the canvas.
class BOARDCORE_EXPORT UICanvasRectItem : public UICanvasItemBase
{
    Q_OBJECT

public:
    explicit UICanvasRectItem(QGraphicsItem *parent = nullptr);

protected:
    void customPaint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
};
