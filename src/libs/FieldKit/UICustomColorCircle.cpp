/*
 * Lets the user pick a colour by dragging on a hue ring or on the saturation and value square
 * inside it. geometry() derives the layout from the widget size, and painting, hit tests and
 * markers share it, so they agree. A press chooses the drag mode, moves and the release follow it,
 * and colorChanged tells listeners to fetch the result. The ring's hue lives in m_hue apart from
 * m_currentColor until getCurrentColor joins them.
 */
#include "UICustomColorCircle.h"

#include <CustomStyleConfig.h>

#include <QConicalGradient>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QVector2D>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDegrees = 180.0 / 3.1415926;

QList<QColor> hueStops()
{
    return {QColor(255, 0, 0), QColor(255, 255, 0), QColor(0, 255, 0),
            QColor(0, 255, 255), QColor(0, 0, 255), QColor(255, 0, 255)};
}

// The ring's hue as a colour hue: 360 acts as 0, -1 (grey) stays.
int colorHue(int hue)
{
    // The remainder keeps the sign in C++, so -1 stays -1, which QColor takes as a colour without
    // hue.
    return hue % 360;
}

} // namespace

UICustomColorCircle::UICustomColorCircle(QWidget *parent)
    : CustomWidget(parent)
    , m_hueColors(hueStops())
{
}

QSize UICustomColorCircle::sizeHint() const
{
    return QSize(250, 250);
}

UICustomColorCircle::Geometry UICustomColorCircle::geometry() const
{
    Geometry g;
    const int w = width();
    const int h = height();
    const int e = m_ringWidth;
    // At 300 x 300 with a ring of 37, the centre is (149, 149), r is 150 and the inner circle is
    // 226 wide.
    g.cx = (w - 1) / 2;
    g.cy = (h - 1) / 2;
    g.r = std::min(w, h) / 2;
    const int x1 = g.cx - g.r;
    const int y1 = g.cy - g.r;
    g.outer = QRect(QPoint(x1, y1), QPoint(x1 + 2 * g.r - 1, y1 + 2 * g.r - 1));
    g.inner = g.outer.adjusted(e, e, -e, -e);
    // The side of the square inscribed in the inner circle is its diameter times half the root of
    // two: 226 gives 159. The field is then inset to 155 pixels, from 71 to 225.
    g.side = int((2 * g.r - 2 * e) * 1.4142135623730951 * 0.5);
    const int a = (g.inner.left() + g.inner.right()) / 2 - g.side / 2;
    const int b = (g.inner.top() + g.inner.bottom()) / 2 - g.side / 2;
    g.field = QRect(QPoint(a + 2, b + 2), QPoint(a + g.side - 3, b + g.side - 3));
    return g;
}

QRect UICustomColorCircle::fieldRect() const
{
    return geometry().field;
}

int UICustomColorCircle::fieldSide() const
{
    return geometry().side;
}

QPoint UICustomColorCircle::hueMarkerCentre() const
{
    const Geometry g = geometry();
    QVector2D direction(float(std::cos(m_hue / kDegrees)), float(std::sin(m_hue / kDegrees)));
    direction.normalize();
    // The marker sits on the middle of the ring: 113 + 18 = 131 from the centre at 300 x 300. y is
    // subtracted because screen rows grow downwards, so hue 90 lands at (149, 18).
    const int rho = g.inner.width() / 2 + m_ringWidth / 2;
    return QPoint(int(g.cx + direction.x() * rho), int(g.cy - direction.y() * rho));
}

QPoint UICustomColorCircle::valueMarkerCentre() const
{
    const Geometry g = geometry();
    const int w = g.side - 4;
    const int s = m_currentColor.hsvSaturation();
    const int v = m_currentColor.value();
    return QPoint(int(g.field.left() + (w * s) / 255.0), int(g.field.bottom() - (w * v) / 255.0));
}

void UICustomColorCircle::customPaint(QPainter *painter)
{
    const Geometry g = geometry();
    const int t = m_ringWidth / 5;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);

    // The conical gradient runs counter-clockwise from 3 o'clock, as the hue angles do. The first
    // colour is repeated at 1.0 to close the circle without a seam.
    QConicalGradient ring(QPointF(g.cx, g.cy), 0);
    for (int i = 0; i < m_hueColors.size(); ++i)
        ring.setColorAt(double(i) / m_hueColors.size(), m_hueColors.at(i));
    ring.setColorAt(1.0, m_hueColors.first());
    painter->setPen(Qt::NoPen);
    painter->setBrush(ring);
    painter->drawEllipse(g.outer);

    painter->setBrush(CustomStyleConfig::getInstance()->getNormalBackgroundColor());
    painter->drawEllipse(g.inner);

    painter->setPen(QPen(Qt::black, 2));
    painter->setBrush(Qt::NoBrush);
    const QPoint hueMarker = hueMarkerCentre();
    painter->drawEllipse(QRect(hueMarker - QPoint(t, t), hueMarker + QPoint(t - 1, t - 1)));

    // Saturation grows to the right, value upwards.
    painter->save();
    QLinearGradient saturation(g.field.topLeft(), g.field.topRight());
    saturation.setColorAt(0, Qt::white);
    saturation.setColorAt(1, QColor::fromHsv(colorHue(m_hue), 255, 255));
    painter->fillRect(g.field, saturation);
    // Black laid over the first pass, clear at the top and opaque at the bottom, darkens the
    // colours downwards.
    QLinearGradient value(g.field.topLeft(), g.field.bottomLeft());
    value.setColorAt(0, QColor(0, 0, 0, 0));
    value.setColorAt(1, QColor(0, 0, 0, 255));
    painter->fillRect(g.field, value);
    painter->setPen(QPen(Qt::black, 2));
    painter->setBrush(Qt::NoBrush);
    const QPoint valueMarker = valueMarkerCentre();
    painter->drawEllipse(QRect(valueMarker - QPoint(t, t), valueMarker + QPoint(t - 1, t - 1)));
    painter->restore();

    painter->restore();
}

void UICustomColorCircle::setCurrentColor(const QColor &color)
{
    m_currentColor = color;
    m_hue = color.hsvHue();
    update();
}

QColor UICustomColorCircle::getCurrentColor()
{
    // A ring drag changes m_hue alone, so the stored colour may carry an older hue; it is rebuilt
    // here.
    m_currentColor = QColor::fromHsv(colorHue(m_hue), m_currentColor.hsvSaturation(), m_currentColor.value(), 255);
    return m_currentColor;
}

double UICustomColorCircle::distance(const QPoint &a, const QPoint &b) const
{
    const double dx = a.x() - b.x();
    const double dy = a.y() - b.y();
    return std::sqrt(dx * dx + dy * dy);
}

int UICustomColorCircle::getHValue(const QPoint &point) const
{
    const Geometry g = geometry();
    QVector2D vector(float(point.x() - g.cx), float(point.y() - g.cy));
    // The centre has no direction: keep the hue shown.
    if (vector.isNull())
        return m_hue;
    vector.normalize();
    // acos covers 0 to 180 and cannot tell up from down, so points below the centre are mirrored:
    // straight down gives 360 - 90 = 270. Just below 3 o'clock the angle truncates to 0 and the
    // result is 360.
    const int angle = int(std::acos(double(vector.x())) * kDegrees);
    return point.y() <= g.cy ? angle : 360 - angle;
}

void UICustomColorCircle::updateCurrentColor(const QPoint &point)
{
    const Geometry g = geometry();
    const double span = g.side - 4;
    const int left = g.field.left();
    const int bottom = g.field.bottom();
    // Clamping pins a drag that leaves the field to its edge. With left 71 and span 155, x = 148
    // gives 77 / 155 * 255, cut to 126.
    const int s = std::clamp(int((point.x() - left) / span * 255), 0, 255);
    const int v = std::clamp(int((bottom - point.y()) / span * 255), 0, 255);
    m_currentColor = QColor::fromHsv(colorHue(m_hue), s, v, 255);
}

void UICustomColorCircle::mousePressEvent(QMouseEvent *event)
{
    const Geometry g = geometry();
    const QPoint point = event->pos();
    m_dragMode = 0;
    const double d = distance(point, QPoint(g.cx, g.cy));
    if (d > g.r - m_ringWidth && d < g.r)
        m_dragMode = 1;
    // The field is tested first and wins over the ring; a press on neither leaves the drag mode at
    // 0 and signals nothing.
    if (g.field.contains(point)) {
        m_dragMode = 2;
        updateCurrentColor(point);
    } else if (m_dragMode == 1) {
        m_hue = getHValue(point);
    } else {
        CustomWidget::mousePressEvent(event);
        return;
    }
    emit colorChanged();
    update();
    CustomWidget::mousePressEvent(event);
}

void UICustomColorCircle::mouseMoveEvent(QMouseEvent *event)
{
    // The mode set by the press decides, not the pointer's place, so a drag continues outside its
    // area.
    if (m_dragMode == 2)
        updateCurrentColor(event->pos());
    else if (m_dragMode == 1)
        m_hue = getHValue(event->pos());
    if (m_dragMode != 0) {
        emit colorChanged();
        update();
    }
    CustomWidget::mouseMoveEvent(event);
}

void UICustomColorCircle::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_dragMode == 2) {
        updateCurrentColor(event->pos());
        emit colorChanged();
        update();
    } else if (m_dragMode == 1) {
        m_hue = getHValue(event->pos());
        emit colorChanged();
        update();
    }
    m_dragMode = 0;
    CustomWidget::mouseReleaseEvent(event);
}

void UICustomColorCircle::resizeEvent(QResizeEvent *event)
{
    m_ringWidth = int(std::min(width(), height()) * 0.125);
    CustomWidget::resizeEvent(event);
}
