/*
 * Paints a round direction pad and turns mouse presses on it into signals. computeGeometry()
 * derives the outer square, the four ring sectors and the centre disc from the widget size.
 * Painting draws these shapes, and a press is matched against the outer and inner squares plus an
 * angle, so the angle limits there must agree with the start angles of the sectors. The held part
 * links the handlers: a press sets it, painting darkens it, and a release reports and clears it.
 */
#include "PTZWidget2.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

const QColor kPadBlue(58, 123, 213);

// The whole-pixel rectangle of a square: corners rounded to the nearest pixel, right and bottom
// inclusive.
QRect pixelRect(const QRectF &rect)
{
    return QRect(QPoint(qRound(rect.x()), qRound(rect.y())),
                 QPoint(qRound(rect.x() + rect.width()) - 1, qRound(rect.y() + rect.height()) - 1));
}

} // namespace

PTZWidget2::PTZWidget2(QWidget *parent)
    : QWidget(parent)
{
}

// Compares squared distances, so no square root is needed, and widens to 64 bits so the products
// cannot overflow. For a rectangle from 9 to 188 the centre is 197 / 2 = 98 and the radius 180 / 2
// = 90. A point exactly on the circle counts as inside.
bool PTZWidget2::isPointInCir(const QPoint &point, const QRect &rect)
{
    const int cx = (rect.left() + rect.right()) / 2;
    const int cy = (rect.top() + rect.bottom()) / 2;
    const int radius = (rect.right() - rect.left() + 1) / 2;
    const qint64 dx = point.x() - cx;
    const qint64 dy = point.y() - cy;
    return dx * dx + dy * dy <= qint64(radius) * radius;
}

void PTZWidget2::computeGeometry()
{
    const int w = width();
    const int h = height();
    const int cx = (w - 1) / 2;
    const int cy = (h - 1) / 2;
    // Taking 20 off the shorter side leaves a margin of about 10 pixels around the ring. At 200 x
    // 200 the centre is 99 and the radius 90, so the outer square starts at 9 and is 180 wide.
    const int radius = (qMin(w, h) - 20) / 2;
    m_outerRect = QRectF(cx - radius, cy - radius, 2 * radius, 2 * radius);
    const double thickness = radius / 2.0;
    // The array index is the Position value, so the enum order must stay in step with this table.
    // Angles run counter-clockwise from three o'clock: Up covers 45 to 135, and Right runs from
    // 315 through 0 to 45.
    m_sectors[Up] = gradientArc(45, 90, thickness);
    m_sectors[Left] = gradientArc(135, 90, thickness);
    m_sectors[Down] = gradientArc(225, 90, thickness);
    m_sectors[Right] = gradientArc(315, 90, thickness);
    // The disc is 2 pixels smaller all round than the hole of the ring. With radius 90 the hole
    // has radius 45 and the disc 43, which leaves a thin gap.
    m_innerRect = QRectF(cx - thickness + 2, cy - thickness + 2, radius - 4, radius - 4);
}

QPainterPath PTZWidget2::gradientArc(double startAngle, double sweepLength, double thickness) const
{
    QPainterPath slice;
    slice.moveTo(m_outerRect.center());
    slice.arcTo(m_outerRect, startAngle, sweepLength);
    slice.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(m_outerRect.adjusted(thickness, thickness, -thickness, -thickness));
    return slice.subtracted(hole);
}

void PTZWidget2::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    computeGeometry();
}

void PTZWidget2::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    computeGeometry();
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);

    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(kPadBlue);
    for (const QPainterPath &sector : m_sectors)
        painter.drawPath(sector);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(m_innerRect);

    // These repeat the proportions of computeGeometry(): a quarter of the outer width is the ring
    // thickness, half of it the radius. They size the boxes in which the four arrow signs are
    // centred.
    const double thickness = m_outerRect.width() / 4.0;
    const double radius = m_outerRect.width() / 2.0;
    painter.setPen(QPen(Qt::white, 2));
    QFont font = painter.font();
    font.setPixelSize(24);
    painter.setFont(font);
    painter.drawText(QRectF(m_outerRect.x(), m_innerRect.y(), thickness, radius), Qt::AlignCenter,
                     QStringLiteral("\u3008"));
    painter.drawText(QRectF(m_innerRect.x(), m_outerRect.y(), radius, thickness), Qt::AlignCenter,
                     QStringLiteral("\uFE3F"));
    painter.drawText(QRectF(m_innerRect.x() + m_innerRect.width(), m_innerRect.y(), thickness, radius),
                     Qt::AlignCenter, QStringLiteral("\u3009"));
    painter.drawText(QRectF(m_innerRect.x(), m_innerRect.y() + m_innerRect.height(), radius, thickness),
                     Qt::AlignCenter, QStringLiteral("\uFE40"));
    painter.drawText(m_innerRect, Qt::AlignCenter, QStringLiteral("OK"));

    if (m_held != None) {
        painter.setPen(Qt::NoPen);
        // Black at alpha 63 is about a quarter opaque, so the part and its sign stay visible
        // beneath the shade.
        painter.setBrush(QColor(0, 0, 0, 63));
        if (m_held == Center)
            painter.drawEllipse(m_innerRect);
        else
            painter.drawPath(m_sectors[m_held]);
    }
}

void PTZWidget2::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->localPos().toPoint();
    const QRect outer = pixelRect(m_outerRect);
    if (!isPointInCir(point, outer))
        return;
    if (isPointInCir(point, pixelRect(m_innerRect))) {
        m_held = Center;
        emit mousePressed(m_held);
        update();
        return;
    }
    // Degrees counter-clockwise from three o'clock on the screen; the gap between disc and ring
    // belongs to the sector of its angle.
    const int ox = (outer.left() + outer.right()) / 2;
    const int oy = (outer.top() + outer.bottom()) / 2;
    // Screen y grows downwards, hence the minus sign. A point straight above the centre gives
    // atan2 = -90 and so 90, which is Up; one straight below gives -90, which the next step turns
    // into 270, Down.
    double angle = -std::atan2(double(point.y() - oy), double(point.x() - ox)) * 180 / 3.1415926;
    if (angle < 0)
        angle = 360 - std::fabs(angle);
    if (angle < 45 || angle > 315)
        m_held = Right;
    else if (angle < 135)
        m_held = Up;
    else if (angle < 225)
        m_held = Left;
    else if (angle < 315)
        m_held = Down;
    // Exactly 315 degrees: the part held before stays.
    if (m_held != None)
        emit mousePressed(m_held);
    update();
}

void PTZWidget2::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    if (m_held == None)
        return;
    // The part is cleared only after the signal, so a directly connected receiver still reads it
    // from heldPosition(). It is the pressed part even if the pointer has moved elsewhere since.
    emit mouseReleased(m_held);
    m_held = None;
    update();
}
