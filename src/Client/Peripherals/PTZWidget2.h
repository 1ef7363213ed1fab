#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QWidget>

// A painted round direction pad: a ring of four sectors (up, left, down, right) around an "OK"
// disc. A left-button press on a part announces it with mousePressed(), the release that follows
// (any button) announces the same part with mouseReleased(), so a receiver can start a movement
// on press and stop it on release. The held part is drawn darker.
class PTZWidget2 : public QWidget
{
    Q_OBJECT

public:
    enum Position { Up = 0, Left = 1, Down = 2, Right = 3, Center = 4, None = 5 };
    Q_ENUM(Position)

    explicit PTZWidget2(QWidget *parent = nullptr);

    Position heldPosition() const { return m_held; }

    // True when `point` lies within the circle inscribed in `rect` (integer centre and radius).
    static bool isPointInCir(const QPoint &point, const QRect &rect);

signals:
    void mousePressed(PTZWidget2::Position position);
    void mouseReleased(PTZWidget2::Position position);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The geometry of the current size: the outer square, the four sectors and the disc.
    void computeGeometry();
    // A ring sector of the outer square: the pie slice minus the square shrunk by `thickness`.
    QPainterPath gradientArc(double startAngle, double sweepLength, double thickness) const;

    QRectF m_outerRect;
    QPainterPath m_sectors[4]; // up, left, down, right
    QRectF m_innerRect;
    Position m_held = None;
};
