#pragma once

#include "mediakit_export.h"

#include "VideoRenderer.h"

#include <QGraphicsObject>

namespace Media {

// A canvas item that shows the picture stretched into a target rectangle. It takes no mouse
// buttons, no hover and no drops and cannot be selected, so the items above and below it keep
// all interaction. The borrower adds it to its scene and sets its z value.
class MEDIAKIT_EXPORT GraphicsItemRenderer : public QGraphicsObject, public VideoRenderer
{
    Q_OBJECT
public:
    enum { Type = UserType + 1001 };

    explicit GraphicsItemRenderer(QGraphicsItem *parent = nullptr);
    ~GraphicsItemRenderer() override;

    // The rectangle the picture fills, in the coordinates of the item's parent (the scene for
    // a top-level item); the item itself stays at position (0, 0).
    void setTargetRect(const QRectF &rect);
    QRectF targetRect() const { return m_targetRect; }

    int type() const override { return Type; }
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    QSize displaySize() const override;
    void requestRepaint() override;

private:
    QRectF m_targetRect;
    // Largest device size painted since the target rectangle was set (the view's zoom).
    QSize m_paintedSize;
};

} // namespace Media
