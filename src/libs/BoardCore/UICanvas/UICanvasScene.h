#pragma once

#include "boardcore_export.h"

#include <QGraphicsScene>
#include <QMap>
#include <QSize>
#include <QVariant>

class NDIntAttribute;
class NDNodeBase;
class NDRealAttribute;
class QMimeData;

// The scene behind the canvas view: the canvas node whose attributes fix the wall size and
// the zoom, the background, and "scene" rows dropped anywhere on the canvas.
class BOARDCORE_EXPORT UICanvasScene : public QGraphicsScene
{
    Q_OBJECT

public:
    explicit UICanvasScene(QObject *parent = nullptr);

    NDNodeBase *getCurrentNode() const;
    void setSize(const QSize &size);
    void setSize(int width, int height);
    void setZoom(double x, double y);
    void resetNodeInfo();

    // The role map of the last row of an item-model drag payload; false without the MIME type.
    static bool readDragRoles(const QMimeData *mime, QMap<int, QVariant> &roles);
    // The same, and the row qualifies as a source row: role 256 an int, role 257 a string.
    static bool readDragRow(const QMimeData *mime, QMap<int, QVariant> &roles);

public slots:
    void onWidthAttributeValueChanged(QVariant value);
    void onHeightAttributeValueChanged(QVariant value);
    void onZoomAttributeValueChanged(QVariant value);

protected:
    void dragMoveEvent(QGraphicsSceneDragDropEvent *event) override;
    void dropEvent(QGraphicsSceneDragDropEvent *event) override;
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    void drawForeground(QPainter *painter, const QRectF &rect) override;

private:
    void initNodeInfo();
    // The scene index of a "scene" row dropped from this process, else -1.
    static int sceneRowIndex(const QGraphicsSceneDragDropEvent *event);

    NDNodeBase *m_pNode = nullptr;
    NDIntAttribute *m_pWidthAttr = nullptr;
    NDIntAttribute *m_pHeightAttr = nullptr;
    NDRealAttribute *m_pZoomXAttr = nullptr;
    NDRealAttribute *m_pZoomYAttr = nullptr;
};
