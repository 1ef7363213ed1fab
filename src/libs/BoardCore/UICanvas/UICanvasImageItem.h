#pragma once

#include "boardcore_export.h"

#include "UICanvasItemBase.h"

// A picture placed on the canvas.
class BOARDCORE_EXPORT UICanvasImageItem : public UICanvasItemBase
{
    Q_OBJECT

public:
    explicit UICanvasImageItem(QGraphicsItem *parent = nullptr);

protected:
    void customPaint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
};
