#pragma once

#include "boardcore_export.h"

#include <QColor>
#include <QHash>
#include <QGraphicsObject>
#include <QImage>
#include <QJsonObject>
#include <QPixmap>
#include <QPointF>
#include <QSize>
#include <QVariant>

class NDIntAttribute;
class NDNodeBase;
class QGraphicsScene;

// Common base of every item on the layout canvas: an attribute node with the base geometry
// attributes, the selection frame and resize handle, the move and resize drags (each ending
// in one undoable attribute change), the layer budget check and the item's JSON form.
class BOARDCORE_EXPORT UICanvasItemBase : public QGraphicsObject
{
    Q_OBJECT

public:
    enum ItemOperator {
        OperatorNone = 0,
        OperatorIdle = 1,
        OperatorMove = 2,
        OperatorResize = 3,
    };
    Q_ENUM(ItemOperator)

    // Layer units one output card may carry.
    static constexpr int kLayerBudget = 8;

    explicit UICanvasItemBase(QGraphicsItem *parent = nullptr);
    ~UICanvasItemBase() override;

    void setItemResizeable(bool resizeable);
    bool isItemResizeable() const { return m_bResizeable; }
    void setItemMoveable(bool moveable);
    bool isItemMoveable() const { return m_bMoveable; }
    void setItemResizeRatio(bool enable, double ratio);

    NDNodeBase *getCurrentNode() const;

    void setSize(const QSize &size);
    void setSize(int width, int height);
    QSize size() const;

    void setItemOperator(ItemOperator op);
    ItemOperator getItemOperator() const;

    void setCurrentIndex(int index);
    int getCurrentIndex() const;

    virtual void updateAttribute();
    virtual QJsonObject getStoreJson(int offset);
    virtual void fillJsonInfo(const QJsonObject &json);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    QPainterPath shape() const override;

    // Marks every screen tile of the scene whose output card would carry more than
    // `maxUnits` layer units (background pictures and opened windows on the tile). A mark
    // that changes repaints only what the opaque windows above its tile leave uncovered.
    static void checkLayerBudget(QGraphicsScene *scene, int maxUnits = kLayerBudget);
    // Layer units per output card (key: the 0-based card) over the scene's screen tiles, counted
    // as checkLayerBudget counts them.
    static QHash<int, int> layerUnitsPerCard(QGraphicsScene *scene);
    // True when an output card of the scene would carry more than `maxUnits` layer units.
    static bool isLayerBudgetExceeded(QGraphicsScene *scene, int maxUnits = kLayerBudget);
    // Clears the limited mark of every screen tile of the scene, repainting as checkLayerBudget.
    static void clearLayerMarks(QGraphicsScene *scene);
    // Horizontal scale of the current canvas view; 1 without a view.
    static double currentViewScale();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void dragEnterEvent(QGraphicsSceneDragDropEvent *event) override;
    void dragLeaveEvent(QGraphicsSceneDragDropEvent *event) override;
    void dropEvent(QGraphicsSceneDragDropEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

    virtual void customPaint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget);
    virtual QRectF getCustomRect() const;
    virtual bool mousePressOperator(const QPointF &scenePos, const QPointF &pos);
    virtual void mouseMoveMoveOperator(const QPointF &scenePos, const QPointF &pos);
    virtual void mouseMoveResizeOperator(const QPointF &scenePos, const QPointF &pos);
    virtual void mouseReleaseMoveOperator(const QPointF &scenePos, const QPointF &pos);
    virtual void mouseReleaseResizeOperator(const QPointF &scenePos, const QPointF &pos);

private slots:
    void onXPostionAttributeValueChanged(QVariant value);
    void onYPostionAttributeValueChanged(QVariant value);
    void onZPostionAttributeValueChanged(QVariant value);
    void onWidthAttributeValueChanged(QVariant value);
    void onHeightAttributeValueChanged(QVariant value);

private:
    void initIcon();
    void initNodeBase();
    void announceWindowMove();
    void announceWindowResize();

protected:
    NDIntAttribute *m_pXAttr = nullptr;
    NDIntAttribute *m_pYAttr = nullptr;
    NDIntAttribute *m_pZAttr = nullptr;
    NDIntAttribute *m_pWidthAttr = nullptr;
    NDIntAttribute *m_pHeightAttr = nullptr;
    // A change of the size, like any change of the shape, is reported to the scene's layer
    // tally (UICanvasLayerTally::itemChanged) after prepareGeometryChange().
    QSize m_size = QSize(100, 100);
    ItemOperator m_itemOperator = OperatorNone;
    NDNodeBase *m_pNode = nullptr;
    QPointF m_pressPos;
    QPointF m_pressScenePos;
    QPointF m_pressItemPos;
    QSize m_pressSize;
    int m_nFrameMargin = 0;
    int m_nHandleSize = 24;
    int m_nMinWidth = 24;
    int m_nMinHeight = 24;
    QColor m_frameColor = QColor(253, 135, 50);
    int m_nFrameWidth = 2;
    QColor m_handleColor = QColor(58, 123, 213);
    QPixmap m_resizePixmap;
    QPixmap m_closeNormalPixmap;
    QPixmap m_maximizeNormalPixmap;
    QPixmap m_restoreNormalPixmap;
    QPixmap m_closeHoverPixmap;
    QPixmap m_maximizeHoverPixmap;
    QPixmap m_restoreHoverPixmap;
    bool m_bResizeable = true;
    bool m_bMoveable = true;
    bool m_bRatioResize = false;
    // Set while one size slot writes the other side's attribute, which must not come back.
    bool m_bSizeSync = false;
    double m_dRatio = 1.0;
    int m_nIndex = 0;
    bool m_bDragHighlight = false;

    static QImage m_resizeIcon;
    static QImage m_closeIconNormal;
    static QImage m_maximizeIconNormal;
    static QImage m_restoreIconNormal;
    static QImage m_closeIconHover;
    static QImage m_maximizeIconHover;
    static QImage m_restoreIconHover;
};
