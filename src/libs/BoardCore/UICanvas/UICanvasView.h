#pragma once

#include "boardcore_export.h"

#include <QColor>
#include <QGraphicsView>
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QRegion>
#include <QSharedPointer>
#include <QTimer>

class NDNodeBase;
class UICanvasItemBase;
class UICanvasOperBase;
class UICanvasScene;

// The widget on which a wall is drawn and edited. Building it creates the canvas's item
// manager and makes it current; mouse and key gestures go to the current operator.
// The viewport is an OpenGL widget, or a plain raster widget when the environment variable
// TESSELLON_CANVAS_RASTER is set to 1 (headless runs and tests).
// Scene changes are repainted at most once per frame of the display: the OpenGL viewport
// repaints whole, the raster viewport only the changed areas.
class BOARDCORE_EXPORT UICanvasView : public QGraphicsView
{
    Q_OBJECT

public:
    enum CanvasMode {
        DefaultMode = 0,
        PenMode = 1,
    };
    Q_ENUM(CanvasMode)

    // The parent is ignored: the view is created without one, and whoever shows it adds it to a
    // layout or tab (which parents it) or deletes it.
    explicit UICanvasView(QWidget *parent = nullptr);
    ~UICanvasView() override;

    // True when views are built with a raster viewport.
    static bool useRasterViewport();

    void setCurrentOperator(UICanvasOperBase *op);
    UICanvasOperBase *currentOperator() const;

    void setSceneSize(int width, int height);
    void setZoom(double x, double y);

    QSharedPointer<UICanvasItemBase> createImageItem();
    QSharedPointer<UICanvasItemBase> createTextItem();
    QSharedPointer<UICanvasItemBase> createRectItem();
    QSharedPointer<UICanvasItemBase> createScreenItem();
    QSharedPointer<UICanvasItemBase> createVirtualScreenItem();
    QSharedPointer<UICanvasItemBase> createWindowItem();
    QSharedPointer<UICanvasItemBase> createEllipseItem();

    void setSelectedRectVisible(bool visible);
    bool isSelectedRectVisible() const { return m_bSelectedRectVisible; }
    void setSelectedRect(const QRect &rect);
    QRect selectedRect() const { return m_selectedRect; }

    void setCurrentMode(CanvasMode mode);
    CanvasMode getCurrentMode() const;

    NDNodeBase *getCurrentSelectedNode() const;
    QList<NDNodeBase *> getCurrentSelectedNodes() const;
    QList<UICanvasItemBase *> getCurrentSelectedItems() const;
    NDNodeBase *getCurrentSceneNode() const;
    void resetSceneNode();
    QPointF getCenterPos() const;

    void addToScene(UICanvasItemBase *item);
    void removeFromScene(UICanvasItemBase *item);
    void cleanAllSelected();

    // A snapshot of the wall (the scene rectangle drawn to fit 1920 x 1080) for scene
    // thumbnails; the second form saves it, creating the folder.
    void saveToImage(QImage &image);
    void saveToImage(const QString &path);

    UICanvasScene *canvasScene() const { return m_pScene; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    void drawForeground(QPainter *painter, const QRectF &rect) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void onSceneChanged(const QList<QRectF> &rects);
    void flushRepaint();
    int frameInterval() const;

    UICanvasScene *m_pScene = nullptr;
    QSharedPointer<UICanvasOperBase> m_pCurrentOper;
    bool m_bSelectedRectVisible = false;
    QRect m_selectedRect;
    QColor m_selectedPenColor = QColor(200, 100, 100);
    QColor m_selectedBrushColor = QColor(0, 0, 200, 100);
    CanvasMode m_currentMode = DefaultMode;
    QPixmap m_penCursor;
    // Repaints waiting for the next frame of the display.
    bool m_bPartialRepaint = false;
    bool m_bRepaintAll = false;
    QRegion m_pendingRepaint;
    // Runs once per frame interval while changes come.
    QTimer m_repaintTimer;
};
