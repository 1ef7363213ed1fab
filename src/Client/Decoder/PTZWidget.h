#pragma once

#include <QBrush>
#include <QColor>
#include <QPen>
#include <QPoint>
#include <QWidget>

// The decoder's PTZ pad: a painted disc with four arrows. A left press on an arrow's region
// emits its direction once (1 up, 2 left, 3 down, 4 right) and highlights the arrow while the
// button is held; every release emits 5 (stop).
class PTZWidget : public QWidget
{
    Q_OBJECT

public:
    enum Direction { Up = 1, Left = 2, Down = 3, Right = 4, Released = 5 };

    explicit PTZWidget(QWidget *parent = nullptr);

    // The point at `degrees` (counter-clockwise from the positive x axis, y pointing down) on the
    // circle of `radius` about the origin, each coordinate truncated toward zero.
    static QPoint wbcircleEquation(int radius, double degrees);
    // The direction of the region that holds `point` on a pad of `size`; 0 for none.
    static int regionAt(const QPoint &point, const QSize &size);

    void setcolorarc2(const QColor &color);
    void setcolorlips(const QColor &color);
    void setcolorpointer(const QColor &color);
    void setcolorpointer2(const QColor &color);

signals:
    void Go_Diection(int x);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

    void wbdrawEllips(QPainter *painter);
    void wbdrawPointer(QPainter *painter, int x1, int y1, int x2, int y2, int x3, int y3, QColor colour);

private:
    // Paints the arrow that points at `degrees` in `colour`.
    void drawArrow(QPainter *painter, int degrees, const QColor &colour);

    QColor m_colorArc2;    // centre of the disc's gradient
    QColor m_colorLips;    // rim
    QColor m_colorPointer; // arrows
    QColor m_colorPointer2; // highlighted arrow
    QPen m_pen;
    QBrush m_brush;
    int m_pressX = 0;
    int m_pressY = 0;
};
