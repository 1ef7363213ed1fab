#include "GraphicsItemRenderer.h"

#include <QPainter>

namespace Media {

GraphicsItemRenderer::GraphicsItemRenderer(QGraphicsItem *parent)
    : QGraphicsObject(parent)
{
    setFlag(ItemIsSelectable, false);
    setFlag(ItemIsMovable, false);
    setFlag(ItemIsFocusable, false);
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    setAcceptDrops(false);
}

GraphicsItemRenderer::~GraphicsItemRenderer() = default;

void GraphicsItemRenderer::setTargetRect(const QRectF &rect)
{
    if (m_targetRect == rect)
        return;
    prepareGeometryChange();
    // A rectangle that only moved is shown at the size painted so far; a new size starts over.
    const bool resized = rect.size() != m_targetRect.size();
    m_targetRect = rect;
    update();
    if (resized) {
        m_paintedSize = QSize();
        displaySizeChanged();
    }
}

QRectF GraphicsItemRenderer::boundingRect() const
{
    return m_targetRect;
}

void GraphicsItemRenderer::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    Q_UNUSED(option)
    Q_UNUSED(widget)
    if (m_targetRect.isEmpty())
        return;
    // Grows only: a small extra paint (a thumbnail of the scene) must not shrink the picture
    // converted for the view. A target rectangle of a new size starts over.
    const QSize painted = painter->worldTransform().mapRect(m_targetRect).size().toSize();
    const QSize grown = m_paintedSize.expandedTo(painted);
    if (grown != m_paintedSize) {
        m_paintedSize = grown;
        displaySizeChanged();
    }
    paintVideo(painter, m_targetRect);
}

QSize GraphicsItemRenderer::displaySize() const
{
    if (!isVisible() || m_targetRect.isEmpty())
        return QSize();
    // The scene size stands in until the first paint tells the size on screen.
    return m_paintedSize.isEmpty() ? m_targetRect.size().toSize() : m_paintedSize;
}

void GraphicsItemRenderer::requestRepaint()
{
    update();
}

} // namespace Media
