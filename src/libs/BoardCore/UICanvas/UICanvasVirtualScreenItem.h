#pragma once

#include "boardcore_export.h"

#include "UICanvasItemBase.h"

// A virtual screen of a wall: an area windows snap to and fill when dropped on it.
class BOARDCORE_EXPORT UICanvasVirtualScreenItem : public UICanvasItemBase
{
    Q_OBJECT

public:
    enum { Type = UserType + 4 };

    explicit UICanvasVirtualScreenItem(QGraphicsItem *parent = nullptr);

    int type() const override { return Type; }

protected:
    void customPaint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
};
