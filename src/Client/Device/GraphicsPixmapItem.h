#pragma once

#include <QGraphicsPixmapItem>
#include <QPixmap>

// A port on the chassis view: selectable, shows its hover picture while the mouse is over it,
// and frames itself in blue (solid and dashed) instead of Qt's selection outline.
class GraphicsPixmapItem : public QGraphicsPixmapItem
{
public:
    explicit GraphicsPixmapItem(QGraphicsItem *parent = nullptr);
    explicit GraphicsPixmapItem(const QPixmap &pixmap, QGraphicsItem *parent = nullptr);
    ~GraphicsPixmapItem() override;

    void setPixmapHover(const QPixmap &pixmap);
    QPixmap pixmapHover() const { return m_pixmapHover; }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;

private:
    void init();

    QPixmap m_pixmapHover;
    QPixmap m_pixmapNormal;
};
