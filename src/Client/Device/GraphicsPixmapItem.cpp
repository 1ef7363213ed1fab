/*
 * Swaps the item's pixmap when the mouse enters, puts the earlier one back when it leaves, and
 * draws its own frame while selected. Both constructors run init(), because a graphics item by
 * default gets no hover events and cannot be selected. paint() gives the base class a fresh style
 * option and reads the selected state from the one it was passed.
 */
#include "GraphicsPixmapItem.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>

GraphicsPixmapItem::GraphicsPixmapItem(QGraphicsItem *parent)
    : QGraphicsPixmapItem(parent)
{
    init();
}

GraphicsPixmapItem::GraphicsPixmapItem(const QPixmap &pixmap, QGraphicsItem *parent)
    : QGraphicsPixmapItem(pixmap, parent)
{
    init();
}

GraphicsPixmapItem::~GraphicsPixmapItem() = default;

void GraphicsPixmapItem::init()
{
    setAcceptHoverEvents(true);
    setFlag(QGraphicsItem::ItemIsSelectable);
}

void GraphicsPixmapItem::setPixmapHover(const QPixmap &pixmap)
{
    m_pixmapHover = pixmap;
}

void GraphicsPixmapItem::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    // Taken at each entry, so a pixmap set between two hovers is the one that comes back on
    // leaving.
    m_pixmapNormal = pixmap();
    if (!m_pixmapHover.isNull())
        setPixmap(m_pixmapHover);
    QGraphicsPixmapItem::hoverEnterEvent(event);
}

void GraphicsPixmapItem::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    setPixmap(m_pixmapNormal);
    QGraphicsPixmapItem::hoverLeaveEvent(event);
}

void GraphicsPixmapItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    // Drawn with the state cleared, so Qt's own dotted selection outline never shows.
    QStyleOptionGraphicsItem plain;
    if (widget)
        plain.initFrom(widget);
    if (isSelected())
        plain.state = QStyle::State_None;
    QGraphicsPixmapItem::paint(painter, &plain, widget);
    if (!(option->state & QStyle::State_Selected))
        return;
    const qreal half = painter->pen().widthF() / 2;
    const QRectF frame = boundingRect().adjusted(half, half, -half, -half);
    const QColor blue(30, 144, 255);
    painter->save();
    painter->setBrush(Qt::NoBrush);
    QPen solid(blue, 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    // A cosmetic pen keeps its width in device pixels, so the frame stays equally thin at any
    // scale of the view.
    solid.setCosmetic(true);
    painter->setPen(solid);
    painter->drawRect(frame);
    QPen dashed(blue, 0, Qt::DashLine);
    dashed.setCosmetic(true);
    painter->setPen(dashed);
    painter->drawRect(frame);
    painter->restore();
}
