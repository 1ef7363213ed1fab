#pragma once

#include "boardcore_export.h"

#include "UICanvasItemBase.h"

// The caption of a wall.
class BOARDCORE_EXPORT UICanvasTextItem : public UICanvasItemBase
{
    Q_OBJECT

public:
    enum { Type = UserType + 6 };

    explicit UICanvasTextItem(QGraphicsItem *parent = nullptr);

    int type() const override { return Type; }

protected:
    void customPaint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
};
