/*
 * Paints a round gauge and lets the mouse set its value. Setters, mouse handlers and the hover
 * animation change members and call update(); paintEvent() then draws the whole dial in units of a
 * 200 by 200 square centred on the widget. Presses and drags go through setPressedValue(), which
 * turns a point into an angle and the angle into a value, the reverse of the drawing. Both
 * directions share the start angle, the end angle and sweep(), so a change to one must be matched
 * in the other.
 */
#include "QtGaugeProgress.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QPropertyAnimation>
#include <QtMath>

QtGaugeProgress::QtGaugeProgress(QWidget *parent)
    : QWidget(parent)
{
    // The animation only paces updateRadius(); it drives no property of its own.
    m_animation = new QPropertyAnimation(this, QByteArray(), this);
    m_animation->setStartValue(0);
    // The steps from 0 to 7 match the seven units by which updateRadius() can move the circles.
    m_animation->setEndValue(7);
    m_animation->setDuration(200);
    connect(m_animation, &QPropertyAnimation::valueChanged, this, &QtGaugeProgress::updateRadius);
}

void QtGaugeProgress::setRange(double min, double max)
{
    m_range.setRange(min, max);
    update();
}

void QtGaugeProgress::setMinimum(double min)
{
    m_range.setMinimum(min);
    update();
}

void QtGaugeProgress::setMaximum(double max)
{
    m_range.setMaximum(max);
    update();
}

void QtGaugeProgress::setValue(double value)
{
    // Listeners hear the value actually stored, so a request beyond the range reports
    // the clamped end and a request that leaves the value as it was reports nothing.
    const double stored = m_range.bounded(value);
    if (!m_range.setValue(stored))
        return;
    update();
    // The signal carries the value cut to an int: 40.7 is announced as 40, while value() keeps the
    // fraction.
    emit valueChanged(int(m_range.value()));
}

void QtGaugeProgress::setValue(int value)
{
    // The cast selects the double overload; without it this method would call itself.
    setValue(double(value));
}

void QtGaugeProgress::setStartAngle(int angle)
{
    // Degrees clockwise from the bottom; values outside 0 to 179 are ignored, not clamped. With
    // both angles at most 179, sweep() is at least 360 - 358 = 2, so the divisions by it in
    // setPressedValue() never meet zero.
    if (angle < 0 || angle > 179 || angle == m_startAngle)
        return;
    m_startAngle = angle;
    update();
}

void QtGaugeProgress::setEndAngle(int angle)
{
    // Counted the other way, anticlockwise from the bottom, within the same bounds.
    if (angle < 0 || angle > 179 || angle == m_endAngle)
        return;
    m_endAngle = angle;
    update();
}

void QtGaugeProgress::setBackColor(const QColor &color)
{
    if (color == m_backColor)
        return;
    m_backColor = color;
    update();
}

void QtGaugeProgress::setProgressColor(const QColor &color)
{
    if (color == m_progressColor)
        return;
    m_progressColor = color;
    update();
}

void QtGaugeProgress::setProgressBackColor(const QColor &color)
{
    if (color == m_progressBackColor)
        return;
    m_progressBackColor = color;
    update();
}

void QtGaugeProgress::setTextColor(const QColor &color)
{
    if (color == m_textColor)
        return;
    m_textColor = color;
    update();
}

void QtGaugeProgress::setInnerDataColors(const QVector<QPair<double, QColor>> &stops)
{
    if (stops == m_innerDataColors)
        return;
    m_innerDataColors = stops;
    update();
}

void QtGaugeProgress::setDecimals(int count)
{
    if (count == m_decimals)
        return;
    m_decimals = count;
    update();
}

void QtGaugeProgress::setShowPointer(bool show)
{
    if (show == m_showPointer)
        return;
    m_showPointer = show;
    update();
}

void QtGaugeProgress::setShowValue(bool show)
{
    if (show == m_showValue)
        return;
    m_showValue = show;
    update();
}

void QtGaugeProgress::setPointerStyle(PointerStyle style)
{
    if (style == m_pointerStyle)
        return;
    m_pointerStyle = style;
    update();
}

// Moves both radii one unit towards the hover state at each animation step; the argument is not
// used. The cover radius runs between 85 and 78 and the inner one between 81 and 74, so they stay
// 4 units apart.
void QtGaugeProgress::updateRadius(QVariant)
{
    if (m_hover && m_coverRadius >= 79) {
        --m_coverRadius;
        --m_innerRadius;
    } else if (!m_hover && m_coverRadius <= 84) {
        ++m_coverRadius;
        ++m_innerRadius;
    } else {
        return;
    }
    update();
}

void QtGaugeProgress::enterEvent(QEvent *)
{
    m_hover = true;
    // During a run only the flag changes, and the remaining steps follow the new direction.
    if (m_animation->state() != QAbstractAnimation::Running)
        m_animation->start();
}

void QtGaugeProgress::leaveEvent(QEvent *)
{
    m_hover = false;
    if (m_animation->state() != QAbstractAnimation::Running)
        m_animation->start();
}

void QtGaugeProgress::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    setPressedValue(event->pos());
}

void QtGaugeProgress::mouseMoveEvent(QMouseEvent *event)
{
    // Move events can also arrive without the left button, for example with mouse tracking on or
    // another button held; the flag filters those out.
    if (m_pressed)
        setPressedValue(event->pos());
}

void QtGaugeProgress::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = false;
}

void QtGaugeProgress::setPressedValue(QPointF point)
{
    const double x = point.x() - width() / 2;
    // y is turned to point upwards, as qAtan2() counts anticlockwise from the right: the top is 90
    // degrees, the bottom -90.
    const double y = height() / 2 - point.y();
    double angle;
    // Straight above or below the centre; the exact centre counts as the top. The factor in the
    // other branch is 180 / pi, from radians to degrees.
    if (x == 0)
        angle = y < 0 ? -90 : 90;
    else
        angle = qAtan2(y, x) * 57.29577951308232;

    double fraction;
    if (angle > -90 && angle < 90) {
        // On the right half, d is the angle where the scale ends, and anything below it lies in
        // the gap. With start and end angle 45, d is -45 and the sweep 270, so a point at 0
        // degrees gives 1 - 45 / 270, about 0.83.
        const double d = m_endAngle - 90;
        if (angle < d)
            return;
        fraction = 1 - (angle - d) / sweep();
    } else {
        // On the left half, angles up to 0 are raised by 360, so they run on from 90 at the top to
        // 270 at the bottom. With both angles 45 the scale starts at d = 225: a point at 180 gives
        // 45 / 270, about 0.17, and the top gives 135 / 270 = 0.5.
        const double a = angle > 0 ? angle : angle + 360;
        const double d = 270 - m_startAngle;
        if (a > d)
            return;
        fraction = (d - a) / sweep();
    }

    const double v = minimum() + fraction * (maximum() - minimum());
    if (!m_range.setValue(v))
        return;
    update();
    emit valueChanged(int(m_range.value()));
}

void QtGaugeProgress::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    p.translate(width() / 2, height() / 2);
    // Fits the 200 unit square into the shorter side: a 300 by 100 widget gets a scale of 0.5.
    const double scale = qMin(width(), height()) / 200.0;
    p.scale(scale, scale);

    const double fraction = m_range.fraction();
    const int span = sweep();

    p.setPen(Qt::NoPen);
    p.setBrush(m_backColor);
    p.drawEllipse(QRect(-99, -99, 198, 198));

    const int filled = int(fraction * span);
    const QRect ring(-95, -95, 190, 190);
    p.setBrush(m_progressColor);
    // drawPie() takes sixteenths of a degree, anticlockwise from three o'clock. The filled pie is
    // therefore given from its far end back to the start mark: with both angles 45 and half the
    // range, filled is 135 and the pie goes from 90 to 225.
    p.drawPie(ring, (270 - filled - m_startAngle) * 16, filled * 16);
    p.setBrush(m_progressBackColor);
    // Runs from the end mark to where the filled pie begins, in the same example from -45 to 90.
    // Using the same truncated count for both pies leaves no seam.
    p.drawPie(ring, (m_endAngle - 90) * 16, (span - filled) * 16);

    const int c = m_coverRadius;
    p.setBrush(m_backColor);
    // Covers the middle of both pies in the background colour, so only a ring out to radius 95
    // remains.
    p.drawEllipse(QRect(-c, -c, 2 * c, 2 * c));

    const int i = m_innerRadius;
    QLinearGradient gradient(0, -i, 0, i);
    for (const auto &stop : qAsConst(m_innerDataColors))
        gradient.setColorAt(stop.first, stop.second);
    p.setBrush(gradient);
    p.drawEllipse(QRect(-i, -i, 2 * i, 2 * i));

    if (m_showPointer) {
        p.save();
        // The pointers are drawn pointing straight down, so the start angle brings them to the
        // start mark and the second turn moves them clockwise to the value. restore() then keeps
        // the number upright.
        p.rotate(m_startAngle);
        p.rotate(span * fraction);
        switch (m_pointerStyle) {
        case PointerCircle:
            drawPointerCircle(p);
            break;
        case PointerIndicator:
            drawPointerIndicator(p);
            break;
        case PointerIndicatorR:
            drawPointerIndicatorR(p);
            break;
        case PointerTriangle:
            drawPointerTriangle(p);
            break;
        }
        p.restore();
    }

    if (m_showValue) {
        p.setPen(m_textColor);
        QFont f;
        // The size is in dial units, so the number grows with the widget.
        f.setPixelSize(m_showPointer ? 50 : 85);
        f.setWeight(QFont::Bold);
        p.setFont(f);
        p.drawText(QRectF(-100, -100, 200, 200), Qt::AlignCenter, QString::number(value(), 'f', m_decimals));
    }
}

void QtGaugeProgress::drawPointerCircle(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(m_progressColor);
    // With an inner radius of 81 the circle spans y from 36 to 66, 15 units inside the edge.
    p.drawEllipse(QRect(-15, m_innerRadius - 45, 30, 30));
}

void QtGaugeProgress::drawPointerIndicator(QPainter &p)
{
    const int len = m_innerRadius - 15;
    p.setPen(Qt::NoPen);
    p.setBrush(m_progressColor);
    p.drawPolygon(QPolygon({QPoint(-8, 0), QPoint(8, 0), QPoint(0, len)}));
    // A radius of 81 gives a needle of 66 and a hub of radius 16, drawn last to hide the needle's
    // base.
    const int hub = len / 4;
    p.drawEllipse(QPoint(0, 0), hub, hub);
}

void QtGaugeProgress::drawPointerIndicatorR(QPainter &p)
{
    const int len = m_innerRadius - 15;
    p.setPen(QPen(m_progressColor, 1));
    p.setBrush(m_progressColor);
    p.drawPolygon(QPolygon({QPoint(-8, 0), QPoint(8, 0), QPoint(0, len)}));
    // A round-capped line over the needle blunts its tip. The hub is outlined with the same pen
    // and so reaches 2 units further out.
    QPen pen(m_progressColor, 4);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.drawLine(0, 0, 0, len);
    const int hub = len / 4;
    p.drawEllipse(QPoint(0, 0), hub, hub);
}

void QtGaugeProgress::drawPointerTriangle(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(m_progressColor);
    // For a radius of 81 the base lies at 56 and the tip at 76, 5 units inside the edge.
    p.drawPolygon(QPolygon({QPoint(-10, m_innerRadius - 25), QPoint(10, m_innerRadius - 25),
                            QPoint(0, m_innerRadius - 5)}));
}
