/*
 * Paints a cross from a hover flag that the enter and leave handlers flip before asking for a
 * repaint, and reports a mouse press as a click.
 */
#include "UICustomCloseButton.h"

#include <CustomStyleConfig.h>

#include <QMouseEvent>
#include <QPainter>

UICustomCloseButton::UICustomCloseButton(QWidget *parent)
    : CustomWidget(parent)
{
    setMouseTracking(true);
    CustomStyleConfig::getInstance()->setCurrentStyle(this, QStringLiteral("TransparentBgWidget"), false);
}

void UICustomCloseButton::customPaint(QPainter *painter)
{
    const int w = width();
    const int h = height();
    QPen pen(m_hovered ? QColor(200, 200, 200) : QColor(200, 80, 80), 2);
    pen.setCapStyle(Qt::RoundCap);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(pen);
    // The ends stay two pixels inside the edges to leave room for the round caps: at 12 x 12 the
    // stroke runs from (2, 2) to (9, 9).
    painter->drawLine(QPoint(2, 2), QPoint(w - 3, h - 3));
    painter->drawLine(QPoint(w - 3, 2), QPoint(2, h - 3));
    painter->restore();
}

void UICustomCloseButton::enterEvent(QEvent *event)
{
    m_hovered = true;
    setCursor(Qt::PointingHandCursor);
    update();
    CustomWidget::enterEvent(event);
}

void UICustomCloseButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    setCursor(Qt::ArrowCursor);
    update();
    CustomWidget::leaveEvent(event);
}

void UICustomCloseButton::mousePressEvent(QMouseEvent *event)
{
    // The signal goes out on the press, without waiting for the release.
    emit clicked();
    CustomWidget::mousePressEvent(event);
}
