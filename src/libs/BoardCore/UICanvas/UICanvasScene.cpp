/*
 * Keeps the canvas size and zoom as attributes of a node and carries their changes over to the
 * scene rectangle and to the manager's current view. It also decodes item-model drags: a row of
 * kind "scene" is taken by the scene itself and announced through the manager's droppedScene
 * signal, while other drops from this process go on to the items.
 */
#include "UICanvasScene.h"

#include "UICanvasItemManager.h"
#include "UICanvasView.h"

#include "NDAttributeTypes.h"
#include "NDNodeBase.h"

#include <QDataStream>
#include <QGraphicsSceneDragDropEvent>
#include <QMimeData>
#include <QPainter>

namespace {
const QString kItemModelMime = QStringLiteral("application/x-qabstractitemmodeldatalist");
}

UICanvasScene::UICanvasScene(QObject *parent)
    : QGraphicsScene(parent)
{
    // The attributes must exist before the rectangle is read from them. Their defaults are set
    // before the slots are connected, so the first scene rectangle has to be set here.
    initNodeInfo();
    setSceneRect(0, 0, m_pWidthAttr->getValue().toInt(), m_pHeightAttr->getValue().toInt());
}

void UICanvasScene::initNodeInfo()
{
    m_pNode = new NDNodeBase(this);
    m_pNode->setNodeName(QStringLiteral("canvas"));
    m_pNode->setNodeType(UICanvasItemManager::CanvasNode);

    m_pWidthAttr = new NDIntAttribute(nullptr);
    m_pWidthAttr->setParent(m_pNode);
    m_pWidthAttr->setDisplayName(tr("Width: "));
    m_pWidthAttr->setName(QStringLiteral("width"));
    m_pWidthAttr->setValueRange(0, 80800);
    m_pWidthAttr->setValue(QVariant(int(1920)), false);

    m_pHeightAttr = new NDIntAttribute(nullptr);
    m_pHeightAttr->setParent(m_pNode);
    m_pHeightAttr->setDisplayName(tr("Height: "));
    m_pHeightAttr->setName(QStringLiteral("height"));
    m_pHeightAttr->setValueRange(0, 80800);
    m_pHeightAttr->setValue(QVariant(int(1080)), false);

    m_pZoomXAttr = new NDRealAttribute(nullptr);
    m_pZoomXAttr->setParent(m_pNode);
    m_pZoomXAttr->setDisplayName(tr("X Zoom: "));
    m_pZoomXAttr->setName(QStringLiteral("zoomx"));
    m_pZoomXAttr->setValueRange(0.01, 3);
    m_pZoomXAttr->setValue(QVariant(int(1)), false);

    m_pZoomYAttr = new NDRealAttribute(nullptr);
    m_pZoomYAttr->setParent(m_pNode);
    m_pZoomYAttr->setDisplayName(tr("Y Zoom: "));
    m_pZoomYAttr->setName(QStringLiteral("zoomy"));
    m_pZoomYAttr->setValueRange(0.01, 3);
    m_pZoomYAttr->setValue(QVariant(int(1)), false);

    connect(m_pWidthAttr, &NDAttributeBase::valueChanged, this, &UICanvasScene::onWidthAttributeValueChanged);
    connect(m_pHeightAttr, &NDAttributeBase::valueChanged, this, &UICanvasScene::onHeightAttributeValueChanged);
    connect(m_pZoomXAttr, &NDAttributeBase::valueChanged, this, &UICanvasScene::onZoomAttributeValueChanged);
    connect(m_pZoomYAttr, &NDAttributeBase::valueChanged, this, &UICanvasScene::onZoomAttributeValueChanged);
}

NDNodeBase *UICanvasScene::getCurrentNode() const
{
    return m_pNode;
}

void UICanvasScene::setSize(const QSize &size)
{
    setSize(size.width(), size.height());
}

void UICanvasScene::setSize(int width, int height)
{
    m_pWidthAttr->setValue(QVariant(int(width)), false);
    m_pHeightAttr->setValue(QVariant(int(height)), false);
}

void UICanvasScene::setZoom(double x, double y)
{
    m_pZoomXAttr->setValue(QVariant(double(x)), false);
    m_pZoomYAttr->setValue(QVariant(double(y)), false);
}

void UICanvasScene::resetNodeInfo()
{
    m_pWidthAttr->setValue(QVariant(int(1920)), false);
    m_pHeightAttr->setValue(QVariant(int(1080)), false);
    m_pZoomXAttr->setValue(QVariant(int(1)), false);
    m_pZoomYAttr->setValue(QVariant(int(1)), false);
}

void UICanvasScene::onWidthAttributeValueChanged(QVariant value)
{
    // Only the right edge moves: a 1920 by 1080 scene given 3840 keeps its origin and its height.
    QRectF rect = sceneRect();
    rect.setWidth(value.toInt());
    setSceneRect(rect);
}

void UICanvasScene::onHeightAttributeValueChanged(QVariant value)
{
    QRectF rect = sceneRect();
    rect.setHeight(value.toInt());
    setSceneRect(rect);
}

void UICanvasScene::onZoomAttributeValueChanged(QVariant)
{
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    UICanvasView *view = manager ? manager->getCurrentCanvasView() : nullptr;
    if (!view)
        return;
    // One slot serves both zoom attributes and its argument does not tell which one changed, so
    // both are read back.
    const double zx = m_pZoomXAttr->getValue().toDouble();
    const double zy = m_pZoomYAttr->getValue().toDouble();
    const QTransform current = view->transform();
    const double dx = current.dx();
    const double dy = current.dy();
    // The transform is rebuilt from identity so that zooms replace each other: going from 2 to 0.5
    // ends at 0.5, not at 1. Translating before scaling keeps dx and dy as they were; the other
    // way round they would be multiplied by the zoom.
    view->resetTransform();
    view->translate(dx, dy);
    view->scale(zx, zy);
}

bool UICanvasScene::readDragRoles(const QMimeData *mime, QMap<int, QVariant> &roles)
{
    // Clearing first means that a failed read leaves no roles from an earlier call.
    roles.clear();
    if (!mime || !mime->hasFormat(kItemModelMime))
        return false;
    QByteArray data = mime->data(kItemModelMime);
    QDataStream stream(&data, QIODevice::ReadOnly);
    while (!stream.atEnd()) {
        int row = 0;
        int column = 0;
        QMap<int, QVariant> map;
        stream >> row >> column >> map;
        // A truncated record ends the loop before it can replace the last complete row. The
        // function still returns true then, even with an empty map, so callers that need certain
        // roles must check for them as readDragRow does.
        if (stream.status() != QDataStream::Ok)
            break;
        roles = map;
    }
    return true;
}

bool UICanvasScene::readDragRow(const QMimeData *mime, QMap<int, QVariant> &roles)
{
    if (!readDragRoles(mime, roles))
        return false;
    // The stored types are compared because QVariant would convert quietly: the text "7" in role
    // 256 would pass as an int.
    return roles.contains(256) && roles.contains(257) && roles.value(256).type() == QVariant::Int
        && roles.value(257).type() == QVariant::String;
}

int UICanvasScene::sceneRowIndex(const QGraphicsSceneDragDropEvent *event)
{
    // Drags from other processes carry no source; their payload is not acted on.
    if (!event->source())
        return -1;
    QMap<int, QVariant> roles;
    if (!readDragRow(event->mimeData(), roles))
        return -1;
    if (roles.value(257).toString() != QLatin1String("scene"))
        return -1;
    // Callers test for zero or more, so a negative index in the payload counts as no scene row.
    return roles.value(256).toInt();
}

void UICanvasScene::dragMoveEvent(QGraphicsSceneDragDropEvent *event)
{
    // The base class runs first so that an item under the cursor can accept the drag; the scene
    // steps in only when none did.
    QGraphicsScene::dragMoveEvent(event);
    // A scene row may be dropped anywhere, so the canvas itself accepts it while it hovers.
    if (!event->isAccepted() && sceneRowIndex(event) >= 0) {
        event->acceptProposedAction();
        event->accept();
    }
}

void UICanvasScene::dropEvent(QGraphicsSceneDragDropEvent *event)
{
    // Scene rows are taken before the base class can pass the drop to an item, so a tile under the
    // cursor does not receive them. The drop is accepted even when there is no manager to tell.
    const int index = sceneRowIndex(event);
    if (index >= 0) {
        if (UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager())
            emit manager->droppedScene(index);
        event->acceptProposedAction();
        event->accept();
        return;
    }
    // Returning here keeps drops without a source in this process away from the items' own
    // dropEvent.
    if (!event->source()) {
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
        return;
    }
    QGraphicsScene::dropEvent(event);
}

void UICanvasScene::drawBackground(QPainter *painter, const QRectF &rect)
{
    // The exposed area lies on whole viewport pixels; antialiased, the float rounding of its
    // edges would blend the last row and column with what was there before.
    painter->save();
    // The hint covers the base class's background fill as well, and restore() brings it back for
    // whatever is painted next.
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->fillRect(rect, Qt::transparent);
    QGraphicsScene::drawBackground(painter, rect);
    painter->restore();
}

void UICanvasScene::drawForeground(QPainter *painter, const QRectF &rect)
{
    QGraphicsScene::drawForeground(painter, rect);
}
