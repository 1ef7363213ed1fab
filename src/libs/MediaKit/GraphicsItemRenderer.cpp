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
    m_targetRect = rect;
    m_paintedSize = QSize();
    update();
    displaySizeChanged();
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
    // converted for the view. A new target rectangle starts over.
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
    return m_paintedSize.expandedTo(m_targetRect.size().toSize());
}

void GraphicsItemRenderer::requestRepaint()
{
    update();
}

} // namespace Media
