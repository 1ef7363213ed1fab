#pragma once

#include <QLineF>
#include <QList>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QVector>
#include <QtGlobal>

#include <algorithm>

// Magnetic snapping and alignment guides shared by the screen tile and the window item.
namespace UICanvasSnap {

// Signed distance of one edge to its nearest line. An edge that lies exactly on a line keeps
// the distance 0, so the item stays where it is instead of jumping to the next line.
class Candidate
{
public:
    void offer(double c)
    {
        if (!m_bSet || qAbs(c) < qAbs(m_d)) {
            m_d = c;
            m_bSet = true;
        }
    }
    double value() const { return m_d; }

private:
    double m_d = 0;
    bool m_bSet = false;
};

// The four edge candidates of a moving rectangle.
struct Edges {
    Candidate left;
    Candidate right;
    Candidate top;
    Candidate bottom;
};

// Moves `p` (the proposed top-left corner of an item of size w x h) so that the nearest edge
// within `threshold` lands on its line; left and top win on equal distances.
inline QPointF apply(QPointF p, double w, double h, const Edges &edges, double threshold)
{
    const double a = p.x() + w;
    const double v = p.y() + h;
    const double dL = edges.left.value();
    const double dR = edges.right.value();
    const double dT = edges.top.value();
    const double dB = edges.bottom.value();
    if (0 < qAbs(dL) && qAbs(dL) <= qAbs(dR) && qAbs(dL) <= threshold)
        p.setX(p.x() - dL);
    else if (0 < qAbs(dR) && qAbs(dR) <= threshold && qAbs(dR) <= qAbs(dL))
        p.setX(a - dR - w);
    if (0 < qAbs(dT) && qAbs(dT) <= qAbs(dB) && qAbs(dT) <= threshold)
        p.setY(p.y() - dT);
    else if (0 < qAbs(dB) && qAbs(dB) <= threshold && qAbs(dB) <= qAbs(dT))
        p.setY(v - dB - h);
    return p;
}

// Draws one dashed line per edge of `own` (item coordinates) that lines up exactly with an
// edge of one of `others` (also in item coordinates), spanning every aligned edge.
inline void drawGuides(QPainter *painter, const QRectF &own, const QList<QRectF> &others, QPen pen)
{
    QVector<QPointF> left{own.topLeft(), own.bottomLeft()};
    QVector<QPointF> top{own.topLeft(), own.topRight()};
    QVector<QPointF> right{own.topRight(), own.bottomRight()};
    QVector<QPointF> bottom{own.bottomLeft(), own.bottomRight()};
    for (const QRectF &o : others) {
        if (o.left() == own.left())
            left << o.topLeft() << o.bottomLeft();
        else if (o.right() == own.left())
            left << o.topRight() << o.bottomRight();
        if (o.top() == own.top())
            top << o.topLeft() << o.topRight();
        else if (o.bottom() == own.top())
            top << o.bottomLeft() << o.bottomRight();
        if (o.right() == own.right())
            right << o.topRight() << o.bottomRight();
        else if (o.left() == own.right())
            right << o.topLeft() << o.bottomLeft();
        if (o.bottom() == own.bottom())
            bottom << o.bottomLeft() << o.bottomRight();
        else if (o.top() == own.bottom())
            bottom << o.topLeft() << o.topRight();
    }
    auto byY = [](const QPointF &a, const QPointF &b) { return a.y() < b.y(); };
    auto byX = [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); };
    std::sort(left.begin(), left.end(), byY);
    std::sort(right.begin(), right.end(), byY);
    std::sort(top.begin(), top.end(), byX);
    std::sort(bottom.begin(), bottom.end(), byX);

    pen.setColor(Qt::green);
    pen.setStyle(Qt::DashLine);
    painter->save();
    painter->setPen(pen);
    for (const QVector<QPointF> *list : {&left, &top, &right, &bottom}) {
        if (list->size() > 2)
            painter->drawLine(QLineF(list->first(), list->last()));
    }
    painter->restore();
}

} // namespace UICanvasSnap
