#pragma once

#include "boardcore_export.h"

#include "UICanvasItemBase.h"

#include <QPainterPath>
#include <QVector>

// A free-hand line drawn with the pen operator; points are in scene coordinates while
// drawing and the item's size follows the line.
class BOARDCORE_EXPORT UICanvasPathItem : public UICanvasItemBase
{
    Q_OBJECT

public:
    explicit UICanvasPathItem(QGraphicsItem *parent = nullptr);

    void setStartPos(const QPointF &scenePos);
    void addPoint(const QPointF &scenePos);
    void endDrawPos();

    QVector<QPointF> points() const { return m_points; }

protected:
    void customPaint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QVector<QPointF> m_points;
};
