#pragma once

#include "boardcore_export.h"

#include "UICanvasItemBase.h"
#include "UICanvasPaintCache.h"

#include "GraphicsItemRenderer.h"
#include "define.h"

#include <QPointer>
#include <QRectF>

class NDBoolAttribute;
class NDColorAttribute;
class QGraphicsSceneContextMenuEvent;
class QGraphicsSceneDragDropEvent;
class QMenu;

// One video window on a wall: a coloured body with a title bar (input name and signal state),
// an information block and, while selected, close and maximize buttons. It snaps to screen,
// virtual-screen and window edges while it is dragged, accepts "input" rows dropped on it and
// carries the live video of its input when a renderer is lent to it. Every gesture is only
// announced through the current canvas item manager.
class BOARDCORE_EXPORT UICanvasWindowItem : public UICanvasItemBase
{
    Q_OBJECT

public:
    enum { Type = UserType + 5 };

    explicit UICanvasWindowItem(QGraphicsItem *parent = nullptr);
    ~UICanvasWindowItem() override;

    int type() const override { return Type; }

    void setWindowInfo(const NET_SDK::_WINDOW_INFO &info);
    NET_SDK::_WINDOW_INFO getWindowInfo();
    void setWindowInfoOld(const NET_SDK::_WINDOW_INFO &info);
    NET_SDK::_WINDOW_INFO getWindowInfoOld() const;

    void setZoomIn(bool zoomIn);
    bool isZoomIn() const;

    // One-way: the item becomes a fixed matrix-mode tile overlay.
    void setMatrixFlag();
    bool isMatrix() const { return m_bMatrix; }

    // The part of the item (item coordinates) that its paint covers with opaque colour,
    // whatever lies below; empty when that is not certain (no fill, a translucent fill, or a
    // matrix overlay, which may paint nothing).
    QRectF opaqueRect() const;

    // Lends the item a renderer (not owned). The renderer is put into the item's scene right
    // below the item; it is taken out again when replaced, cleared or when the item leaves
    // the canvas.
    void setVideoRenderer(Media::GraphicsItemRenderer *renderer);
    Media::GraphicsItemRenderer *getVideoRenderer() const;
    // Places the lent video renderer over the window; nothing without one.
    void resizeRenderer();

    // Button rectangles of the last paint (item coordinates; empty when not drawn).
    QRectF closeButtonRect() const { return m_closeRect; }
    QRectF maximizeButtonRect() const { return m_maximizeRect; }

    // The texts painted in the title bar and the information block.
    QString titleText() const;
    QString infoText() const;

protected:
    void dragEnterEvent(QGraphicsSceneDragDropEvent *event) override;
    void dragLeaveEvent(QGraphicsSceneDragDropEvent *event) override;
    void dropEvent(QGraphicsSceneDragDropEvent *event) override;
    void customPaint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    bool mousePressOperator(const QPointF &scenePos, const QPointF &pos) override;
    void mouseMoveMoveOperator(const QPointF &scenePos, const QPointF &pos) override;
    void mouseMoveResizeOperator(const QPointF &scenePos, const QPointF &pos) override;
    void mouseReleaseMoveOperator(const QPointF &scenePos, const QPointF &pos) override;
    void mouseReleaseResizeOperator(const QPointF &scenePos, const QPointF &pos) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private slots:
    void onValueChanged();

private:
    void initAttribute();
    bool matrixPortsValid() const;
    QColor fillColor() const;
    // Screen tiles or virtual screens (when the canvas has any) and the other windows.
    QList<UICanvasItemBase *> snapTargets() const;
    void releaseRenderer();
    // The body, title bar, texts and buttons; everything of a paint but the guides.
    void paintPicture(QPainter *painter);
    // The padlock of a locked window in a square of the title bar (s: scene units per pixel).
    void paintLockMark(QPainter *painter, const QRectF &square, double s);
    // What the picture depends on besides the painter.
    QByteArray pictureKey() const;

    NDBoolAttribute *m_pFillFlagAttr = nullptr;
    NDColorAttribute *m_pFillColorAttr = nullptr;
    NET_SDK::_WINDOW_INFO m_windowInfo;
    NET_SDK::_WINDOW_INFO m_windowInfoOld;
    bool m_bZoomIn = false;
    QRectF m_closeRect;
    QRectF m_maximizeRect;
    bool m_bMatrix = false;
    QPointer<Media::GraphicsItemRenderer> m_pRenderer;
    UICanvasPaintCache m_paintCache;
    QRectF m_cachedCloseRect;
    QRectF m_cachedMaximizeRect;
};
