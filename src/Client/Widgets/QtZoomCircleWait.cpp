/*
 * Animates a disc by changing its radius inside the paint handler. The timer only asks for a
 * repaint; paintEvent then adds the step, lets fixRaidus pull the radius back into range and
 * perhaps turn the step's sign, and draws the result. The setters change the same fields and ask
 * for a repaint of their own when they accept a value.
 */
#include "QtZoomCircleWait.h"

#include <QPainter>
#include <QTimer>

QtZoomCircleWait::QtZoomCircleWait(QWidget *parent)
    : QWidget(parent)
    , m_timer(new QTimer(this))
{
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, QOverload<>::of(&QWidget::update));
    m_timer->start();
}

void QtZoomCircleWait::setColor(QColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void QtZoomCircleWait::setZoomOut(bool zoomOut)
{
    if (zoomOut == m_zoomOut)
        return;
    m_zoomOut = zoomOut;
    update();
}

void QtZoomCircleWait::setZoomDelta(int delta)
{
    if (delta == m_zoomDelta)
        return;
    m_zoomDelta = delta;
    update();
}

void QtZoomCircleWait::setMinRadius(int radius)
{
    if (radius <= 0 || radius == m_minRadius)
        return;
    m_minRadius = radius;
    update();
}

void QtZoomCircleWait::setRadius(int radius)
{
    if (radius == m_radius || radius <= m_minRadius)
        return;
    m_radius = radius;
    update();
}

// With minimum 0, maximum 50 and step 5, radius 50 grows to 55: zoom out sets it to 50 and the
// step to -5, otherwise it restarts at 0. Shrinking on to -5 gives 0 and step 5 again.
void QtZoomCircleWait::fixRaidus(int maxRadius)
{
    if (m_radius < m_minRadius) {
        m_radius = m_minRadius;
        m_zoomDelta = qAbs(m_zoomDelta);
    } else if (m_radius > maxRadius) {
        if (m_zoomOut) {
            m_radius = maxRadius;
            m_zoomDelta = -qAbs(m_zoomDelta);
        } else {
            m_radius = m_minRadius;
            m_zoomDelta = qAbs(m_zoomDelta);
        }
    }
}

void QtZoomCircleWait::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(width() / 2, height() / 2);
    const double scale = qMin(width(), height()) / 100.0;
    p.scale(scale, scale);

    // The radius moves on at any repaint, also one caused by a resize or a setter.
    m_radius += m_zoomDelta;
    fixRaidus(50);
    drawZoomCricleWait(p);
}

void QtZoomCircleWait::drawZoomCricleWait(QPainter &p)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(m_color);
    p.drawEllipse(QRect(-m_radius, -m_radius, 2 * m_radius, 2 * m_radius));
    p.restore();
}
