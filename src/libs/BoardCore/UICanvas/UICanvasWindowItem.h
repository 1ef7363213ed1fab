#pragma once

#include "boardcore_export.h"

#include "UICanvasItemBase.h"

#include "define.h"

// One video window on a wall. It snaps to screen, virtual-screen and window edges while it
// is dragged and announces every gesture through the current canvas item manager.
class BOARDCORE_EXPORT UICanvasWindowItem : public UICanvasItemBase
{
    Q_OBJECT

public:
    enum { Type = UserType + 5 };

    explicit UICanvasWindowItem(QGraphicsItem *parent = nullptr);

    int type() const override { return Type; }

    void setWindowInfo(const NET_SDK::_WINDOW_INFO &info);
    NET_SDK::_WINDOW_INFO getWindowInfo();

    // Places the lent video renderer over the window; nothing without one.
    void resizeRenderer();

protected:
    void customPaint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void mouseMoveMoveOperator(const QPointF &scenePos, const QPointF &pos) override;
    void mouseMoveResizeOperator(const QPointF &scenePos, const QPointF &pos) override;
    void mouseReleaseMoveOperator(const QPointF &scenePos, const QPointF &pos) override;
    void mouseReleaseResizeOperator(const QPointF &scenePos, const QPointF &pos) override;

private:
    NET_SDK::_WINDOW_INFO m_windowInfo;
    bool m_bMatrix = false;
};
