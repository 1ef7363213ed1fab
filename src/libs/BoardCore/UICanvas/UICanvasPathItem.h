#pragma once

#include "boardcore_export.h"

#include "UICanvasItemBase.h"

#include <QPainterPath>
#include <QVector>

class NDColorAttribute;

// A free-hand line drawn with the pen operator. The line is centred on the item's origin;
// its recorded points travel in the stored JSON as "PointData".
class BOARDCORE_EXPORT UICanvasPathItem : public UICanvasItemBase
{
    Q_OBJECT

public:
    explicit UICanvasPathItem(QGraphicsItem *parent = nullptr);
    ~UICanvasPathItem() override;

    void setStartPos(const QPointF &scenePos);
    void addPoint(const QPointF &scenePos);
    void endDrawPos();

    QVector<QPointF> points() const { return m_points; }
    QPainterPath path() const { return m_path; }

    QJsonObject getStoreJson(int offset) override;
    void fillJsonInfo(const QJsonObject &json) override;

    // "(x,y);(x,y);..." of the points, and the points read back from such a text (parts that
    // are not two numbers in parentheses are skipped).
    static QString pointDataText(const QVector<QPointF> &points);
    static QVector<QPointF> parsePointData(const QString &text);

protected:
    void customPaint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    QRectF getCustomRect() const override;

private:
    NDIntAttribute *m_pOutlineWidthAttr = nullptr;
    NDColorAttribute *m_pOutlineColorAttr = nullptr;
    QPainterPath m_path;
    QVector<QPointF> m_points;
};
