#pragma once

#include "boardcore_export.h"

#include "UICanvasPaintCache.h"
#include "UICanvasTileItemBase.h"

class QGraphicsSceneDragDropEvent;

// One view of a wall's split layout: a numbered frame laid over the screen tiles. Windows
// snap to it and fill it when dropped on it; an "input" row dropped on it asks for that input
// in that view. Its x position and width are always even.
class BOARDCORE_EXPORT UICanvasVirtualScreenItem : public UICanvasTileItemBase
{
    Q_OBJECT

public:
    enum { Type = UserType + 4 };

    explicit UICanvasVirtualScreenItem(QGraphicsItem *parent = nullptr);
    ~UICanvasVirtualScreenItem() override;

    int type() const override { return Type; }

    void setIndex(int index);
    int getIndex() const;
    void setTextVisible(bool visible);
    bool isTextVisible() const { return m_bTextVisible; }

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
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;

private:
    // The frame and the number.
    void paintPicture(QPainter *painter);

    int m_nIndex = -1;
    bool m_bTextVisible = true;
    UICanvasPaintCache m_paintCache;
};
