/*
 * Shows a picture as a thumbnail that reacts to hovering, selection and clicks. Setters and enter
 * or leave events change flags and request a repaint, and paintEvent draws picture, frame and tick
 * from them. A click is a left press followed by a release inside the widget; it just emits
 * clicked(), and selecting the item is left to the receiver.
 */
#include "SkinItem.h"

#include "QCanpoolLog.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace QCanpool {

SkinItem::SkinItem(QWidget *parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

SkinItem::SkinItem(const QString &picture, QWidget *parent)
    : SkinItem(parent)
{
    setPicture(picture);
}

SkinItem::~SkinItem() = default;

void SkinItem::setPicture(const QString &picture)
{
    if (m_picture == picture)
        return;
    m_picture = picture;
    // Dropping the old pixmap first makes an empty path show the grey placeholder instead of the
    // previous picture.
    m_pixmap = QPixmap();
    if (!picture.isEmpty() && !m_pixmap.load(picture))
        qCWarning(lcQCanpool) << "skin thumbnail not loaded:" << picture;
    update();
}

void SkinItem::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

QSize SkinItem::sizeHint() const
{
    return QSize(200, 150);
}

void SkinItem::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRect area = rect().adjusted(2, 2, -2, -2);
    // The pixmap is stretched to the area, without regard to its aspect ratio.
    if (!m_pixmap.isNull())
        painter.drawPixmap(area, m_pixmap);
    else
        painter.fillRect(area, QColor(60, 60, 60));

    if (m_hovered || m_selected) {
        painter.setPen(QPen(m_selected ? QColor(30, 144, 255) : QColor(255, 255, 255, 180), 2));
        painter.setBrush(Qt::NoBrush);
        // The 2-pixel pen is centred on a rectangle one pixel outside the area, so the frame fills
        // the margin that the area leaves free and does not cover the picture.
        painter.drawRect(QRectF(area).adjusted(-1, -1, 1, 1));
    }
    if (m_selected) {
        // A tick in a disc at the bottom-right corner.
        const QRectF disc(area.right() - 26, area.bottom() - 26, 22, 22);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(30, 144, 255));
        painter.drawEllipse(disc);
        painter.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        QPainterPath tick;
        tick.moveTo(disc.left() + 5, disc.center().y());
        tick.lineTo(disc.center().x() - 1, disc.bottom() - 6);
        tick.lineTo(disc.right() - 5, disc.top() + 6);
        painter.drawPath(tick);
    }
}

void SkinItem::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    QWidget::mousePressEvent(event);
}

void SkinItem::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing outside the widget cancels the click. The flag is read before it is reset on the
    // next line.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->pos());
    m_pressed = false;
    QWidget::mouseReleaseEvent(event);
    // Emitted last, when the pressed state is already cleared and the base class is done with the
    // event.
    if (click)
        emit clicked();
}

void SkinItem::enterEvent(QEvent *event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void SkinItem::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

} // namespace QCanpool
