#pragma once

#include "boardcore_export.h"

#include <QList>
#include <QPoint>
#include <QPointF>
#include <QVariant>
#include <QVector>

class NDAttributeBase;
class QGraphicsItem;
class QKeyEvent;
class QMouseEvent;
class UICanvasPathItem;
class UICanvasView;

// The mouse and key tools of the canvas view. The view hands every left press, every move
// and release and every key to its current operator; gesture operators hand back to a new
// default operator when their gesture ends, as the last thing they do.
class BOARDCORE_EXPORT UICanvasOperBase
{
public:
    explicit UICanvasOperBase(UICanvasView *view);
    virtual ~UICanvasOperBase();

    virtual bool disposePressEvent(QMouseEvent *event);
    virtual bool disposeMoveEvent(QMouseEvent *event);
    virtual bool disposeReleaseEvent(QMouseEvent *event);
    virtual bool disposeKeyPressEvent(QKeyEvent *event);

protected:
    UICanvasView *m_pView = nullptr;
};

// Chooses the tool for each left press and handles Delete, the arrows, Ctrl+C and Ctrl+V.
class BOARDCORE_EXPORT UICanvasDefaultOper : public UICanvasOperBase
{
public:
    explicit UICanvasDefaultOper(UICanvasView *view);

    bool disposePressEvent(QMouseEvent *event) override;
    bool disposeMoveEvent(QMouseEvent *event) override;
    bool disposeReleaseEvent(QMouseEvent *event) override;
    bool disposeKeyPressEvent(QKeyEvent *event) override;

private:
    void moveSelection(const QString &attributeName, double delta);
    // Whether the topmost item under a press that a gesture could take is a locked window.
    static bool isOverLockedWindow(const QList<QGraphicsItem *> &hit);
};

// Free-hand drawing of one path item.
class BOARDCORE_EXPORT UICanvasPenOper : public UICanvasOperBase
{
public:
    explicit UICanvasPenOper(UICanvasView *view);

    bool disposePressEvent(QMouseEvent *event) override;
    bool disposeMoveEvent(QMouseEvent *event) override;
    bool disposeReleaseEvent(QMouseEvent *event) override;

private:
    UICanvasPathItem *m_pPathItem = nullptr;
};

// A rubber band over the wall that asks for a new window.
class BOARDCORE_EXPORT UICanvasRectSelectOper : public UICanvasOperBase
{
public:
    explicit UICanvasRectSelectOper(UICanvasView *view);

    bool disposePressEvent(QMouseEvent *event) override;
    bool disposeMoveEvent(QMouseEvent *event) override;
    bool disposeReleaseEvent(QMouseEvent *event) override;

private:
    QPoint m_pressPoint;
    QPointF m_pressScenePoint;
};

// Moves two or more selected items together, without snapping, as one undo step.
class BOARDCORE_EXPORT UICanvasMoveSelectedItem : public UICanvasOperBase
{
public:
    explicit UICanvasMoveSelectedItem(UICanvasView *view);

    bool disposePressEvent(QMouseEvent *event) override;
    bool disposeMoveEvent(QMouseEvent *event) override;
    bool disposeReleaseEvent(QMouseEvent *event) override;

private:
    QPointF m_lastPos;
    QList<QGraphicsItem *> m_items;
    QList<NDAttributeBase *> m_xAttributes;
    QList<NDAttributeBase *> m_yAttributes;
    QVector<QVariant> m_newX;
    QVector<QVariant> m_newY;
    QVector<QVariant> m_startX;
    QVector<QVariant> m_startY;
};
