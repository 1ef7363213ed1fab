/*
 * Keeps a position as two percentages and converts it to and from pixels. Mouse input goes through
 * takePoint(), which stores the values and emits postionValueChanged(); the setters store and
 * repaint without a signal. Painting derives the marker from the stored values, so it follows a
 * resize.
 */
#include "UICustomPostionWidget.h"

#include <CustomStyleConfig.h>

#include <QMouseEvent>
#include <QPainter>

UICustomPostionWidget::UICustomPostionWidget(QWidget *parent)
    : CustomWidget(parent)
{
    // Moves now arrive without a pressed button too, which is why mouseMoveEvent() checks
    // m_dragging.
    setMouseTracking(true);
    CustomStyleConfig::getInstance()->setCurrentStyle(this, QStringLiteral("Transparent"), false);
}

QSize UICustomPostionWidget::sizeHint() const
{
    return QSize(150, 150);
}

QRect UICustomPostionWidget::innerRect() const
{
    return QRect(QPoint(m_margin, m_margin), QPoint(width() - 1 - m_margin, height() - 1 - m_margin));
}

QPoint UICustomPostionWidget::transToThisPostion() const
{
    const int m = m_margin;
    // At width 150 and margin 4, a value of 50 gives 0.5 * 142 + 4 = 75.
    return QPoint(int(m_xValue / 100.0 * (width() - 2 * m) + m),
                  int(m_yValue / 100.0 * (height() - 2 * m) + m));
}

void UICustomPostionWidget::customPaint(QPainter *painter)
{
    const int m = m_margin;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(CustomStyleConfig::getInstance()->getHighLightColor());
    painter->drawRect(innerRect());
    painter->setPen(QColor(230, 230, 230));
    const QPoint centre = transToThisPostion();
    // The margin is also the marker's radius, so a marker on the square's edge still fits inside
    // the widget.
    painter->drawEllipse(QRect(centre - QPoint(m, m), centre + QPoint(m - 1, m - 1)));
    painter->restore();
}

void UICustomPostionWidget::setPostionValue(double x, double y)
{
    // Values are stored without a range check; one above 100 draws the marker beyond the square.
    m_xValue = x;
    m_yValue = y;
    update();
}

void UICustomPostionWidget::setPostionXValue(double x)
{
    m_xValue = x;
    update();
}

void UICustomPostionWidget::setPostionYValue(double y)
{
    m_yValue = y;
    update();
}

void UICustomPostionWidget::getPostionValue(double &x, double &y) const
{
    x = m_xValue;
    y = m_yValue;
}

double UICustomPostionWidget::getPostionXValue() const
{
    return m_xValue;
}

double UICustomPostionWidget::getPostionYValue() const
{
    return m_yValue;
}

void UICustomPostionWidget::takePoint(const QPoint &point)
{
    // Points outside the square are dropped, not clamped, so the marker stays at the last point
    // inside. At a width of 8 the square is empty, which also prevents a division by zero below.
    if (!innerRect().contains(point))
        return;
    const int m = m_margin;
    // At width 150 the last column inside is 145, giving 141 / 142 * 100, about 99.3.
    m_xValue = double(point.x() - m) / double(width() - 2 * m) * 100.0;
    m_yValue = double(point.y() - m) / double(height() - 2 * m) * 100.0;
    emit postionValueChanged(m_xValue, m_yValue);
}

void UICustomPostionWidget::mousePressEvent(QMouseEvent *event)
{
    m_dragging = true;
    takePoint(event->localPos().toPoint());
    update();
}

void UICustomPostionWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    takePoint(event->localPos().toPoint());
    update();
}

void UICustomPostionWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    // The release point is taken as well, so the same value may be sent twice.
    takePoint(event->localPos().toPoint());
    update();
}
