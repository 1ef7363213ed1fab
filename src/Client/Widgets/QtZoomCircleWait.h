#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

// Busy indicator: a disc in a 100 x 100 drawing space that grows by the zoom delta at
// every repaint (every 100 ms) and starts again, or pulses back when zoom out is set.
class QtZoomCircleWait : public QWidget
{
    Q_OBJECT

public:
    explicit QtZoomCircleWait(QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    bool zoomOut() const { return m_zoomOut; }
    int zoomDelta() const { return m_zoomDelta; }
    int radius() const { return m_radius; }
    int minRadius() const { return m_minRadius; }
    QTimer *timer() const { return m_timer; }

    void setColor(QColor color);
    void setZoomOut(bool zoomOut);
    void setZoomDelta(int delta);
    void setMinRadius(int radius);
    void setRadius(int radius);

    // Keeps the radius between the minimum radius and maxRadius: below the minimum it
    // grows again; above maxRadius it turns back (zoom out) or restarts from the minimum.
    void fixRaidus(int maxRadius);

protected:
    void paintEvent(QPaintEvent *event) override;
    virtual void drawZoomCricleWait(QPainter &p);

private:
    QColor m_color {Qt::black};
    bool m_zoomOut = false;
    int m_zoomDelta = 5;
    int m_radius = 0;
    int m_minRadius = 0;
    QTimer *m_timer;
};
