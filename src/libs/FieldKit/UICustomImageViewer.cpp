/*
 * Shows an image centred in the widget, with wheel zoom and drag panning. Input handlers change
 * only the zoom factor or the offset and request a repaint, and paintEvent() combines both with
 * the rectangle from targetRect(). Loading another image keeps zoom and offset until rest() is
 * called.
 */
#include "UICustomImageViewer.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

UICustomImageViewer::UICustomImageViewer(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize UICustomImageViewer::sizeHint() const
{
    return QSize(600, 600);
}

void UICustomImageViewer::loadImage(const QString &path)
{
    // A file that cannot be read gives a null image, and nothing is painted.
    loadImage(QImage(path));
}

void UICustomImageViewer::loadImage(const QImage &image)
{
    m_pixmap = QPixmap::fromImage(image);
    update();
}

// Takes the value as given; the lower limit of 0.5 applies only to the wheel.
void UICustomImageViewer::zoom(double value)
{
    m_zoom = value;
    update();
}

double UICustomImageViewer::getZoomValue() const
{
    return m_zoom;
}

void UICustomImageViewer::rest()
{
    m_zoom = 1.0;
    m_offset = QPoint(0, 0);
    update();
}

QRect UICustomImageViewer::targetRect() const
{
    if (m_pixmap.isNull() || m_pixmap.height() == 0)
        return QRect();
    const double aspect = double(m_pixmap.width()) / double(m_pixmap.height());
    // Fits the image inside the margins without enlarging it. With 400 by 400 available, an 800 by
    // 400 image has aspect 2, so w1 is 400, h1 is 200 and w2 is 400.
    const int w1 = std::min(width() - 2 * m_margin, m_pixmap.width());
    const int h1 = std::min(height() - 2 * m_margin, int(w1 / aspect));
    const int w2 = int(aspect * h1);
    return QRect(-(w2 / 2), -(h1 / 2), w2, h1);
}

void UICustomImageViewer::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    if (m_pixmap.isNull())
        return;
    QPainter painter(this);
    // Moves the origin before scaling, so the offset stays in widget pixels and a drag follows the
    // pointer at any zoom.
    painter.translate(QPoint((width() - 1) / 2, (height() - 1) / 2) + m_offset);
    painter.scale(m_zoom, m_zoom);
    painter.drawPixmap(targetRect(), m_pixmap);
}

void UICustomImageViewer::wheelEvent(QWheelEvent *event)
{
    // An ordinary wheel turns vertically; a horizontal-only wheel (tilt) counts as well.
    const QPoint delta = event->angleDelta();
    const int step = delta.y() != 0 ? delta.y() : delta.x();
    // One event is one step of 0.2, however large the delta; zooming out from 0.6 stops at 0.5.
    if (step > 0)
        m_zoom += 0.2;
    else
        m_zoom = std::max(0.5, m_zoom - 0.2);
    event->accept();
    update();
}

void UICustomImageViewer::mousePressEvent(QMouseEvent *event)
{
    m_dragging = true;
    m_lastPoint = event->localPos().toPoint();
}

void UICustomImageViewer::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    setCursor(Qt::SizeAllCursor);
    const QPoint point = event->localPos().toPoint();
    m_offset += point - m_lastPoint;
    // Moved along so that each event adds only its own distance: 10 to 15 to 18 adds 5, then 3.
    m_lastPoint = point;
    update();
}

void UICustomImageViewer::mouseReleaseEvent(QMouseEvent *event)
{
    Q_UNUSED(event)
    m_dragging = false;
    setCursor(Qt::ArrowCursor);
}
