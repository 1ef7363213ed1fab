/*
 * Animates a busy indicator in one of several shapes. A timer requests repaints, and each paint
 * draws the shape at the current angle and then advances that angle for the next. The draw
 * functions work in a logical square from -50 to 50 around the origin, which paintEvent scales to
 * the widget and rotates beforehand. Each of them saves and restores the painter around its own
 * changes. Fading trails come from repeating one element with growing opacity.
 */
#include "QtWaitProgressBar.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTimer>
#include <QtMath>

QtWaitProgressBar::QtWaitProgressBar(WaitType type, QWidget *parent)
    : QWidget(parent)
    , m_type(type)
    , m_timer(new QTimer(this))
{
    m_timer->setInterval(100);
    // update is overloaded, so the version without arguments has to be picked explicitly.
    connect(m_timer, &QTimer::timeout, this, QOverload<>::of(&QWidget::update));
    m_timer->start();
}

void QtWaitProgressBar::setForeColor(QColor color)
{
    if (color == m_foreColor)
        return;
    m_foreColor = color;
    update();
}

void QtWaitProgressBar::setBackColor(QColor color)
{
    if (color == m_backColor)
        return;
    m_backColor = color;
    update();
}

void QtWaitProgressBar::setClockwiseRotate(bool clockwise)
{
    if (clockwise == m_clockwise)
        return;
    // The angle is kept, so the motion turns back from where it is instead of jumping.
    m_clockwise = clockwise;
    update();
}

void QtWaitProgressBar::setRotateDelta(int delta)
{
    if (delta == m_rotateDelta)
        return;
    // Degrees per paint; with the 100 ms timer, a delta of 10 turns about 100 degrees a second.
    m_rotateDelta = delta;
    update();
}

// Takes an opacity from 0, invisible, to 1, opaque.
QColor QtWaitProgressBar::foreAt(double alpha) const
{
    QColor color = m_foreColor;
    color.setAlphaF(alpha);
    return color;
}

QColor QtWaitProgressBar::windowColor() const
{
    return palette().color(QPalette::Window);
}

void QtWaitProgressBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(width() / 2, height() / 2);
    // The shorter side decides, so the shape stays round: 200 x 150 gives a scale of 1.5.
    const double scale = qMin(width(), height()) / 100.0;
    p.scale(scale, scale);
    // Applied after the translation, so the shape turns about the widget's centre.
    p.rotate(m_angle);

    switch (m_type) {
    case LineWait:
        drawLineWait(p);
        break;
    case PieWait:
        drawPieWait(p);
        break;
    case DonutWait:
        drawDonutWait(p);
        break;
    case CircleWait:
        drawCircleWait(p);
        break;
    case TaiChiWait:
        drawTaiChiWait(p);
        break;
    case PetalWait:
        drawPetalWait(p);
        break;
    case BearingWait:
        drawBearingWait(p);
        break;
    case BubbleWait:
        drawBubbleWait(p);
        break;
    case InfiniteWait:
        drawInfiniteWait(p);
        break;
    }

    // The angle moves with every paint, so repaints from a resize or a setter also advance the
    // animation. The remainder keeps its sign, so counter-clockwise turning gives negative angles:
    // -350 with a delta of 20 becomes -10.
    m_angle = (m_clockwise ? m_angle + m_rotateDelta : m_angle - m_rotateDelta) % 360;
}

void QtWaitProgressBar::drawLineWait(QPainter &p)
{
    p.save();
    p.setPen(Qt::NoPen);
    // Eleven strokes at 36 degrees cover ten places: the last, opaque one lands on the first,
    // which has opacity 0 and can't be seen.
    for (int i = 0; i <= 10; ++i) {
        p.setBrush(foreAt(i / 10.0));
        p.drawRoundedRect(QRect(20, -3, 30, 6), 2, 2, Qt::AbsoluteSize);
        p.rotate(36);
    }
    p.restore();
}

void QtWaitProgressBar::drawPieWait(QPainter &p)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(m_backColor);
    p.drawEllipse(QRect(-50, -50, 100, 100));
    p.setBrush(m_foreColor);
    // Angles are in sixteenths of a degree, so this is a 60 degree wedge.
    p.drawPie(QRect(-50, -50, 100, 100), 0, 60 * 16);
    p.restore();
}

void QtWaitProgressBar::drawDonutWait(QPainter &p)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(m_backColor);
    p.drawEllipse(QRect(-50, -50, 100, 100));
    p.setBrush(m_foreColor);
    p.drawPie(QRect(-50, -50, 100, 100), 0, 60 * 16);
    // The hole is a disc in the window colour, not a transparent area.
    p.setBrush(windowColor());
    p.drawEllipse(QRect(-30, -30, 60, 60));

    // Undoes the rotation from paintEvent so that the text stays upright.
    p.rotate(-m_angle);
    QFont f = p.font();
    f.setWeight(QFont::Bold);
    p.setFont(f);
    p.setPen(m_foreColor);
    // The sign is dropped because the angle may be negative: both 90 and -90 show 25%.
    const QString text = QStringLiteral("%1%").arg(QString::number(qAbs(m_angle) / 360.0 * 100, 'f', 0));
    p.drawText(QRectF(-30, -30, 60, 60), Qt::AlignCenter, text);
    p.restore();
}

void QtWaitProgressBar::drawCircleWait(QPainter &p)
{
    p.save();
    p.setPen(Qt::NoPen);
    for (int i = 0; i <= 10; ++i) {
        p.setBrush(foreAt(i / 10.0));
        p.drawEllipse(QRect(30, -10, 20, 20));
        p.rotate(36);
    }
    p.restore();
}

void QtWaitProgressBar::drawTaiChiWait(QPainter &p)
{
    p.save();
    p.setPen(Qt::NoPen);
    const QRect whole(-50, -50, 100, 100);
    p.setBrush(m_foreColor);
    // The left half, then the right one in the other colour. The two middle circles must follow to
    // bend the border between the halves, and the small dots come last, each on a circle of the
    // opposite colour.
    p.drawPie(whole, 90 * 16, 180 * 16);
    p.setBrush(m_backColor);
    p.drawPie(whole, 270 * 16, 180 * 16);
    p.drawEllipse(QRect(-25, -50, 50, 50));
    p.setBrush(m_foreColor);
    p.drawEllipse(QRect(-25, 0, 50, 50));
    p.drawEllipse(QRect(-6, -31, 12, 12));
    p.setBrush(m_backColor);
    p.drawEllipse(QRect(-6, 18, 12, 12));
    p.restore();
}

void QtWaitProgressBar::drawPetalWait(QPainter &p)
{
    p.save();
    p.setPen(Qt::NoPen);
    for (int i = 0; i <= 10; ++i) {
        p.setBrush(foreAt(i / 10.0));
        p.drawEllipse(QRect(20, -6, 30, 12));
        p.rotate(36);
    }
    p.restore();
}

void QtWaitProgressBar::drawBearingWait(QPainter &p)
{
    p.save();
    p.setPen(Qt::NoPen);
    // Thirteen sectors at 30 degrees fill twelve places, the last over the first. Each spans 28
    // degrees, leaving a gap of 2 between neighbours.
    for (int i = 0; i <= 12; ++i) {
        QColor back = m_backColor;
        back.setAlphaF(i / 12.0);
        p.setBrush(foreAt(i / 12.0));
        p.drawPie(QRect(-50, -50, 100, 100), 4 * 16, 28 * 16);
        p.setBrush(windowColor());
        // Covers the inner part of the coloured sector, leaving a ring from radius 40 to 50.
        // Without it that colour would show through the translucent sector drawn next.
        p.drawPie(QRect(-40, -40, 80, 80), 4 * 16, 28 * 16);
        p.setBrush(back);
        p.drawPie(QRect(-37, -37, 74, 74), 4 * 16, 28 * 16);
        p.rotate(30);
    }
    p.setBrush(windowColor());
    p.drawEllipse(QRect(-20, -20, 40, 40));
    p.restore();
}

void QtWaitProgressBar::drawBubbleWait(QPainter &p)
{
    p.save();
    p.setPen(Qt::NoPen);
    for (int i = 0; i <= 10; ++i) {
        p.setBrush(foreAt(i / 10.0));
        // The diameter grows by 2 a step while the right edge stays at 50: i = 10 spans x 30 to
        // 50, and i = 0 is empty.
        p.drawEllipse(QRect(50 - 2 * i, -i, 2 * i, 2 * i));
        p.rotate(36);
    }
    p.restore();
}

void QtWaitProgressBar::drawInfiniteWait(QPainter &p)
{
    p.save();
    p.rotate(45);

    // The remainder stays between -44 and 44, so the cosine never comes near 0. The size s swells
    // from about 35.4 at 0 to about 49 at 44 degrees, then drops back.
    const double theta = qDegreesToRadians(double(m_angle % 45));
    const double cosine = qAbs(qCos(theta));
    const double base = 35.35533905932737;
    const double s = cosine == 0.0 ? base : base / cosine;

    p.setBrush(Qt::NoBrush);
    QLinearGradient gradient(0, -s / 2, 0, s / 2);
    gradient.setColorAt(0, m_foreColor);
    gradient.setColorAt(1, m_backColor);
    p.setPen(QPen(QBrush(gradient), 5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    p.drawLine(QPointF(0, -s / 2), QPointF(0, s / 2));

    gradient.setStart(-s / 2, 0);
    gradient.setFinalStop(s / 2, 0);
    // Reversed against the vertical line, so that each line ends in the colour of the pie it
    // meets.
    gradient.setStops({{0.0, m_backColor}, {1.0, m_foreColor}});
    p.setPen(QPen(QBrush(gradient), 5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    p.drawLine(QPointF(-s / 2, 0), QPointF(s / 2, 0));

    p.setPen(QPen(QBrush(m_foreColor), 5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    p.setBrush(m_foreColor);
    // Three quarters of a circle at the upper right. The open quarter faces the origin, and the
    // two lines end at the edges of that opening.
    p.drawPie(QRectF(0, -s, s, s), 270 * 16, 270 * 16);

    p.setPen(QPen(QBrush(m_backColor), 5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    p.setBrush(m_backColor);
    // The counterpart at the lower left, with its upper right quarter open.
    p.drawPie(QRectF(-s, 0, s, s), 90 * 16, 270 * 16);
    p.restore();
}
