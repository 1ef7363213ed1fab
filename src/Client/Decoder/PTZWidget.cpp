/*
 * Draws a round pad with four arrows and turns mouse presses into direction signals. Mouse
 * handling and painting share the press position: a left press stores it and repaints, a release
 * sets it back to (0, 0). regionAt() serves both sides, so the arrow that lights up matches the
 * direction emitted. Painting works in a fixed logical square, hit testing in widget pixels.
 */
#include "PTZWidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>

#include <cmath>

namespace {

constexpr double kDegreeToRadian = 0.0174532925;
constexpr int kLogicalSize = 500;

// The angle of each direction's arrow.
int arrowDegrees(int direction)
{
    switch (direction) {
    case PTZWidget::Up: return 90;
    case PTZWidget::Left: return 180;
    case PTZWidget::Down: return 270;
    case PTZWidget::Right: return 0;
    default: return -1;
    }
}

} // namespace

PTZWidget::PTZWidget(QWidget *parent)
    : QWidget(parent)
    , m_colorArc2(30, 144, 255)
    , m_colorLips(58, 123, 213)
    , m_colorPointer(Qt::white)
    , m_colorPointer2(Qt::lightGray)
{
    resize(kLogicalSize, kLogicalSize);
    update();
}

QPoint PTZWidget::wbcircleEquation(int radius, double degrees)
{
    // The sizes come from absolute values, the signs from the quadrant. Radius 100 at 110 degrees
    // gives 34 and 93, both then negated: (-34, -93), up and to the left. At -20 degrees neither
    // test applies, so (93, 34) lies below the axis, as the right arrow's base needs.
    const double radians = degrees * kDegreeToRadian;
    int x = int(std::fabs(std::cos(radians)) * radius);
    int y = int(std::fabs(std::sin(radians)) * radius);
    if (degrees > 90 && degrees <= 270)
        x = -x;
    if (degrees > 0 && degrees <= 180)
        y = -y;
    return QPoint(x, y);
}

int PTZWidget::regionAt(const QPoint &point, const QSize &size)
{
    // The pad is a 3 by 3 grid whose corners and centre give 0. At 300 by 300, (150, 50) is Up and
    // (50, 50) is nothing. (0, 0) falls in no region at any size, so it can stand for "not
    // pressed".
    const int u = size.width() / 3;
    const int v = size.height() / 3;
    const int px = point.x();
    const int py = point.y();
    if (u <= px && px < 2 * u && 0 < py && py <= v)
        return Up;
    if (0 <= px && px < u && v <= py && py < 2 * v)
        return Left;
    if (u < px && px < 2 * u && 2 * v < py && py < 3 * v)
        return Down;
    if (2 * u < px && px < 3 * u && v < py && py < 2 * v)
        return Right;
    return 0;
}

void PTZWidget::setcolorarc2(const QColor &color)
{
    m_colorArc2 = color;
    update();
}

void PTZWidget::setcolorlips(const QColor &color)
{
    m_colorLips = color;
    update();
}

void PTZWidget::setcolorpointer(const QColor &color)
{
    m_colorPointer = color;
    update();
}

void PTZWidget::setcolorpointer2(const QColor &color)
{
    m_colorPointer2 = color;
    update();
}

void PTZWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setViewport(rect());
    // Maps the logical square onto the whole widget; on a widget that is not square the disc
    // becomes an ellipse.
    painter.setWindow(0, 0, kLogicalSize, kLogicalSize);
    wbdrawEllips(&painter);
    for (int direction : {Right, Up, Left, Down})
        drawArrow(&painter, arrowDegrees(direction), m_colorPointer);
    // Painting only shows the held arrow; the press itself emitted the direction.
    const int held = regionAt(QPoint(m_pressX, m_pressY), size());
    if (held != 0)
        drawArrow(&painter, arrowDegrees(held), m_colorPointer2);
}

void PTZWidget::wbdrawEllips(QPainter *painter)
{
    painter->save();
    m_pen = QPen(m_colorLips, 2, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin);
    painter->setPen(m_pen);
    QRadialGradient gradient(QPointF(0, 0), 200, QPointF(0, 0));
    gradient.setColorAt(0, m_colorArc2);
    gradient.setColorAt(1, m_colorLips);
    m_brush = QBrush(gradient);
    painter->setBrush(m_brush);
    // Moves the origin to the centre, where the gradient and the disc are defined. restore()
    // undoes the shift; otherwise the arrows, which shift the origin themselves, would be
    // displaced.
    painter->translate(kLogicalSize / 2, kLogicalSize / 2);
    painter->drawEllipse(QRect(-200, -200, 400, 400));
    painter->restore();
}

void PTZWidget::wbdrawPointer(QPainter *painter, int x1, int y1, int x2, int y2, int x3, int y3, QColor colour)
{
    painter->save();
    m_pen = QPen(colour, 1, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin);
    m_brush = QBrush(colour, Qt::SolidPattern);
    painter->setPen(m_pen);
    painter->setBrush(m_brush);
    painter->translate(kLogicalSize / 2, kLogicalSize / 2);
    const QPoint corners[3] = {QPoint(x1, y1), QPoint(x2, y2), QPoint(x3, y3)};
    painter->drawPolygon(corners, 3);
    painter->restore();
}

void PTZWidget::drawArrow(QPainter *painter, int degrees, const QColor &colour)
{
    const QPoint tip = wbcircleEquation(150, degrees);
    const QPoint a = wbcircleEquation(100, degrees - 20);
    const QPoint b = wbcircleEquation(100, degrees + 20);
    wbdrawPointer(painter, tip.x(), tip.y(), a.x(), a.y(), b.x(), b.y(), colour);
}

void PTZWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->localPos().toPoint();
    m_pressX = point.x();
    m_pressY = point.y();
    // Paints at once, so the highlight shows before the receivers of the signal run.
    repaint();
    // Once per press: a repaint while the button is held must not move the camera again.
    const int direction = regionAt(point, size());
    if (direction != 0)
        emit Go_Diection(direction);
}

void PTZWidget::mouseReleaseEvent(QMouseEvent *)
{
    m_pressX = 0;
    m_pressY = 0;
    repaint();
    emit Go_Diection(Released);
}
