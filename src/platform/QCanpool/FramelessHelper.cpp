/*
 * Resizes a top-level widget by filtering its mouse events. A left press on the border records the
 * edges, the mouse position and the geometry; moves then compute a new geometry from that record
 * until a release clears the edges. A non-empty m_pressedEdges therefore means that a drag is
 * running. Without a drag, moves just choose the cursor shape.
 */
#include "FramelessHelper.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace QCanpool {

FramelessHelper::FramelessHelper(QWidget *widget, int borderWidth)
    : QObject(widget)
    , m_widget(widget)
    , m_borderWidth(borderWidth)
{
    Q_ASSERT(widget);
    // Without tracking, moves would arrive just while a button is down, and the cursor would not
    // change over the border.
    widget->setMouseTracking(true);
    widget->installEventFilter(this);
}

void FramelessHelper::setResizable(bool resizable)
{
    m_resizable = resizable;
    if (!resizable) {
        // Ends a running drag, which would otherwise go on, since moves do not ask canResize
        // again.
        m_pressedEdges = {};
        updateCursor({});
    }
}

bool FramelessHelper::canResize() const
{
    // Equal minimum and maximum sizes mean a fixed-size widget, which has nothing to resize.
    return m_resizable && !m_widget->isMaximized() && !m_widget->isFullScreen()
        && m_widget->minimumSize() != m_widget->maximumSize();
}

Qt::Edges FramelessHelper::edgesAt(const QPoint &pos) const
{
    Qt::Edges edges;
    const QRect r = m_widget->rect();
    if (!r.contains(pos))
        return edges;
    // With a width of 640 and a border of 4, x from 0 to 3 is the left edge and 636 to 639 the
    // right one. A point near a corner gets one horizontal and one vertical edge.
    if (pos.x() < m_borderWidth)
        edges |= Qt::LeftEdge;
    else if (pos.x() >= r.width() - m_borderWidth)
        edges |= Qt::RightEdge;
    if (pos.y() < m_borderWidth)
        edges |= Qt::TopEdge;
    else if (pos.y() >= r.height() - m_borderWidth)
        edges |= Qt::BottomEdge;
    return edges;
}

void FramelessHelper::updateCursor(Qt::Edges edges)
{
    if (edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge))
        m_widget->setCursor(Qt::SizeFDiagCursor);
    else if (edges == (Qt::RightEdge | Qt::TopEdge) || edges == (Qt::LeftEdge | Qt::BottomEdge))
        m_widget->setCursor(Qt::SizeBDiagCursor);
    else if (edges & (Qt::LeftEdge | Qt::RightEdge))
        m_widget->setCursor(Qt::SizeHorCursor);
    else if (edges & (Qt::TopEdge | Qt::BottomEdge))
        m_widget->setCursor(Qt::SizeVerCursor);
    else
        m_widget->unsetCursor();
}

bool FramelessHelper::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_widget)
        return QObject::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || !canResize())
            break;
        const Qt::Edges edges = edgesAt(mouse->pos());
        if (!edges)
            break;
        m_pressedEdges = edges;
        m_pressGlobal = mouse->globalPos();
        m_pressGeometry = m_widget->geometry();
        // Consumed, so the widget's own press handler does not see the start of a drag.
        return true;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_pressedEdges) {
            if (mouse->buttons() == Qt::NoButton)
                updateCursor(canResize() ? edgesAt(mouse->pos()) : Qt::Edges());
            break;
        }
        const QPoint delta = mouse->globalPos() - m_pressGlobal;
        // Starting from the geometry at the press, not the current one, keeps rounding and
        // clamping from adding up over many moves.
        QRect g = m_pressGeometry;
        const QSize minimum = m_widget->minimumSize().expandedTo(m_widget->minimumSizeHint());
        const QSize maximum = m_widget->maximumSize();
        // QRect::right() is left + width - 1, hence the ones. With left 100, width 640 and minimum
        // width 200, right is 739 and left can go up to 540, where the width is exactly 200; the
        // right edge stays put.
        if (m_pressedEdges & Qt::LeftEdge)
            g.setLeft(qBound(g.right() - maximum.width() + 1, g.left() + delta.x(), g.right() - minimum.width() + 1));
        if (m_pressedEdges & Qt::RightEdge)
            g.setRight(qBound(g.left() + minimum.width() - 1, g.right() + delta.x(), g.left() + maximum.width() - 1));
        if (m_pressedEdges & Qt::TopEdge)
            g.setTop(qBound(g.bottom() - maximum.height() + 1, g.top() + delta.y(), g.bottom() - minimum.height() + 1));
        if (m_pressedEdges & Qt::BottomEdge)
            g.setBottom(qBound(g.top() + minimum.height() - 1, g.bottom() + delta.y(), g.top() + maximum.height() - 1));
        m_widget->setGeometry(g);
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (m_pressedEdges) {
            m_pressedEdges = {};
            return true;
        }
        break;
    case QEvent::Leave:
        // During a drag the pointer may leave the widget, and the resize cursor must stay.
        if (!m_pressedEdges)
            m_widget->unsetCursor();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace QCanpool
