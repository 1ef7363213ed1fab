#pragma once

#include "boardcore_export.h"

#include "UICanvasPaintCache.h"
#include "UICanvasTileItemBase.h"

#include "define.h"

#include <QPixmap>
#include <QString>

class QGraphicsSceneDragDropEvent;

// One output screen of a wall: a cell of a screen group driven by one output port. It shows
// the cell's background picture, its number, the group's resolution and the port name (or an
// extra text, or a grid of output ports in matrix mode), is filled dark red while its output
// card is over its layer budget, snaps to the other tiles and takes dropped outputs, inputs
// and camera sources. Its x position and width are always even.
class BOARDCORE_EXPORT UICanvasScreenItem : public UICanvasTileItemBase
{
    Q_OBJECT

public:
    enum { Type = UserType + 3 };

    explicit UICanvasScreenItem(QGraphicsItem *parent = nullptr);
    ~UICanvasScreenItem() override;

    int type() const override { return Type; }

    void setScreenMapInfo(const NET_SDK::_SCREEN_MAP_INFO &info);
    NET_SDK::_SCREEN_MAP_INFO getScreenMapInfo();
    void setScreenGroupInfo(NET_SDK::_SCREEN_GROUP_INFO info);
    NET_SDK::_RESOLUTION_INFO resolutionInfo() const { return m_resolutionInfo; }

    void setResourceLimited(bool limited);
    // Sets the limited mark without repainting; true when it changed. The layer budget check
    // repaints only where the changed marks can be seen.
    bool markResourceLimited(bool limited);
    bool isResourceLimited() const { return m_bLimited; }

    void setPixmap(const QPixmap &pixmap);
    QPixmap pixmap() const;

    void setText(const QString &text);
    QString text() const { return m_text; }

    void setRowCount(int rows);
    int rowCount() const { return m_nRowCount; }
    void setColumnCount(int columns);
    int columnCount() const { return m_nColumnCount; }

    // One-way: the tile becomes a fixed matrix-mode tile.
    void setMatrixFlag();
    bool isMatrix() const { return m_bMatrix; }
    void setCustomPaintFlag(bool on);
    bool isCustomPaint() const { return m_bCustomPaint; }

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
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    bool showsOriginArrows() const;
    // Repaints the area of the origin arrows of a selected tile.
    void updateOriginArrows();
    // The other screen tiles of the current canvas that share this tile's scene.
    QList<UICanvasItemBase *> otherTiles() const;
    // The background picture, limited fill, frame, labels and grid; everything of a paint
    // but the guides and origin arrows of a selected tile.
    void paintPicture(QPainter *painter);
    // What the picture depends on besides the painter.
    QByteArray pictureKey() const;

    NET_SDK::_SCREEN_MAP_INFO m_screenMapInfo{-1, -1, -1, 0, 0, 1920, 1080, 1.0};
    NET_SDK::_SCREEN_GROUP_INFO m_screenGroupInfo;
    NET_SDK::_RESOLUTION_INFO m_resolutionInfo;
    bool m_bLimited = false;
    QPixmap m_pixmap;
    QString m_text;
    int m_nRowCount = 1;
    int m_nColumnCount = 1;
    bool m_bMatrix = false;
    bool m_bCustomPaint = true;
    UICanvasPaintCache m_paintCache;
    UICanvasPaintCache m_limitedPaintCache; // the picture with the limited mark
};
