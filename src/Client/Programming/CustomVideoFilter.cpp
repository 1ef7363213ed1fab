/*
 * Draws straight onto a painter it is given: setRect stores the rectangle and asks the parent
 * widget to repaint, and a later process call blackens the widget if the frame is invalid, then
 * outlines the stored rectangle.
 */
#include "CustomVideoFilter.h"

#include <VideoFrame.h>

#include <QPainter>
#include <QWidget>

CustomVideoFilter::CustomVideoFilter(QObject *parent)
    : Media::VideoFilter(parent)
{
}

void CustomVideoFilter::setRect(const QRectF &rect)
{
    m_rect = rect;
    if (auto *widget = qobject_cast<QWidget *>(parent()))
        widget->update();
}

void CustomVideoFilter::process(QPainter *painter, const QRectF &area, const Media::VideoFrame &frame)
{
    Q_UNUSED(area)
    if (!isEnabled() || m_rect.width() <= 0 || m_rect.height() <= 0)
        return;
    auto *widget = qobject_cast<QWidget *>(parent());
    if (!frame.isValid() && widget) {
        painter->save();
        painter->setPen(Qt::NoPen);
        painter->setBrush(QBrush(Qt::black, Qt::SolidPattern));
        painter->drawRect(QRect(0, 0, widget->width(), widget->height()));
        painter->restore();
    }
    const QList<QPair<QColor, qreal>> outlines{{Qt::red, 0}, {Qt::green, 1}, {Qt::blue, 2}};
    for (const auto &outline : outlines) {
        painter->save();
        painter->setBrush(Qt::NoBrush);
        QPen pen(outline.first);
        pen.setStyle(Qt::DashLine);
        painter->setPen(pen);
        const qreal in = outline.second;
        // The inset comes off both sides: a 100 x 50 rectangle at 10,10 gets its blue outline at
        // 12,12 with 96 x 46.
        painter->drawRect(QRectF(m_rect.x() + in, m_rect.y() + in, m_rect.width() - 2 * in, m_rect.height() - 2 * in));
        painter->restore();
    }
}
