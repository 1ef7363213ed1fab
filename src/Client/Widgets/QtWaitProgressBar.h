/*
 * Declares a widget that keeps a figure type, two colours, a turning direction, a step and a
 * current angle, with one protected draw method for each WaitType value. The type is given at
 * construction and has no setter, while colours, direction and step can change later. The angle is
 * read-only from outside, but the timer pointer is handed out, so a caller can stop it or change
 * its interval.
 */
#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

// Busy indicator: a 100 x 100 figure centred in the widget, scaled to its smaller side,
// turning by the rotate delta at every repaint (every 100 ms).
class QtWaitProgressBar : public QWidget
{
    Q_OBJECT

public:
    enum WaitType {
        LineWait = 0,
        PieWait = 1,
        DonutWait = 2,
        CircleWait = 3,
        TaiChiWait = 4,
        PetalWait = 5,
        BearingWait = 6,
        BubbleWait = 7,
        InfiniteWait = 8,
    };
    // Has to follow the enum; it lets QMetaEnum turn the values into their names and back.
    Q_ENUM(WaitType)

    explicit QtWaitProgressBar(WaitType type, QWidget *parent = nullptr);

    WaitType waitType() const { return m_type; }
    QColor foreColor() const { return m_foreColor; }
    QColor backColor() const { return m_backColor; }
    bool clockwiseRotate() const { return m_clockwise; }
    int rotateDelta() const { return m_rotateDelta; }
    int angle() const { return m_angle; }
    QTimer *timer() const { return m_timer; }

    void setForeColor(QColor color);
    void setBackColor(QColor color);
    void setClockwiseRotate(bool clockwise);
    void setRotateDelta(int delta);

protected:
    void paintEvent(QPaintEvent *event) override;

    void drawLineWait(QPainter &p);
    void drawPieWait(QPainter &p);
    void drawDonutWait(QPainter &p);
    void drawCircleWait(QPainter &p);
    void drawTaiChiWait(QPainter &p);
    void drawPetalWait(QPainter &p);
    void drawBearingWait(QPainter &p);
    void drawBubbleWait(QPainter &p);
    void drawInfiniteWait(QPainter &p);

private:
    QColor foreAt(double alpha) const;
    QColor windowColor() const;

    WaitType m_type;
    QColor m_foreColor {Qt::black};
    QColor m_backColor {Qt::lightGray};
    bool m_clockwise = true;
    int m_rotateDelta = 36;
    int m_angle = 0;
    // Has no default here, so the constructor must set it.
    QTimer *m_timer;
};
