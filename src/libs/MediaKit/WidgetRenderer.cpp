/*
 * Connects a plain QWidget to VideoRenderer: paint events draw the current picture over the whole
 * widget, and resizes tell the player the new size.
 */
#include "WidgetRenderer.h"

#include <QPainter>
#include <QResizeEvent>

namespace Media {

WidgetRenderer::WidgetRenderer(QWidget *parent)
    : QWidget(parent)
{
    // Every pixel is painted, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

WidgetRenderer::~WidgetRenderer() = default;

void WidgetRenderer::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    paintVideo(&painter, QRectF(rect()));
}

void WidgetRenderer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    displaySizeChanged();
}

QSize WidgetRenderer::displaySize() const
{
    // Device pixels, not widget units: 400x300 at a ratio of 1.5 gives 600x450.
    return size() * devicePixelRatioF();
}

void WidgetRenderer::requestRepaint()
{
    // Only queues a paint event; Qt merges several requests into one.
    update();
}

} // namespace Media
