/*
 * Gives canvas items their shared geometry, selection frame, mouse handling and attribute node.
 * The geometry lives twice, in the item and in the node's attributes: drags and setSize() change
 * the item and write the attributes, while an attribute's valueChanged runs a slot that changes
 * the item. m_itemOperator tells a drag from an outside edit, so windows announce only the latter.
 * Changes that can affect layer usage are reported to UICanvasLayerTally, whose counts decide
 * which screen tiles are marked as resource limited during a drag.
 */
#include "UICanvasItemBase.h"

#include "UICanvasItemManager.h"
#include "UICanvasLayerTally.h"
#include "UICanvasScreenItem.h"
#include "UICanvasView.h"
#include "UICanvasWindowItem.h"

#include "NDAttributeGroup.h"
#include "NDAttributeTypes.h"
#include "NDNodeBase.h"
#include "RallBlockSignal.h"
#include "Utils.h"

#include <QApplication>
#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QHash>
#include <QJsonArray>
#include <QPainter>
#include <QRegion>
#include <QtMath>

// The icon images are shared by all items and loaded by the first one; each item converts them to
// pixmaps of its own in initIcon().
QImage UICanvasItemBase::m_resizeIcon;
QImage UICanvasItemBase::m_closeIconNormal;
QImage UICanvasItemBase::m_maximizeIconNormal;
QImage UICanvasItemBase::m_restoreIconNormal;
QImage UICanvasItemBase::m_closeIconHover;
QImage UICanvasItemBase::m_maximizeIconHover;
QImage UICanvasItemBase::m_restoreIconHover;

namespace {

constexpr int kScreenType = QGraphicsItem::UserType + 3;
// Compared with type() before an item is cast to UICanvasWindowItem.
constexpr int kWindowType = QGraphicsItem::UserType + 5;

// Returns null when there is no current manager, so callers need a fallback.
UICanvasView *currentView()
{
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    return manager ? manager->getCurrentCanvasView() : nullptr;
}

void loadOnce(QImage &image, const char *path)
{
    // An image that failed to load is still null, so the next item created tries it again.
    if (image.isNull())
        image.load(QString::fromLatin1(path));
}

} // namespace

UICanvasItemBase::UICanvasItemBase(QGraphicsItem *parent)
    : QGraphicsObject(parent)
{
    setFlag(QGraphicsItem::ItemIsSelectable, true);
    setFlag(QGraphicsItem::ItemSendsGeometryChanges, true);
    initIcon();
    // The node and m_size must be ready before setPos() below: the geometry flag makes a position
    // change call itemChange(), which writes position and size into the attributes.
    initNodeBase();
    m_size = QSize(100, 100);
    // Without a canvas view the item starts at the origin.
    if (UICanvasView *view = currentView())
        setPos(view->getCenterPos());
}

UICanvasItemBase::~UICanvasItemBase()
{
    // The tally is told here, while the item is still in its scene; the Qt base destructor takes
    // it out only later, when this class's part is already gone.
    if (scene())
        UICanvasLayerTally::itemLeaving(this, scene());
}

void UICanvasItemBase::initIcon()
{
    loadOnce(m_resizeIcon, ":/images/resize");
    loadOnce(m_closeIconNormal, ":/images/close_normal");
    loadOnce(m_maximizeIconNormal, ":/images/maximize_normal");
    loadOnce(m_restoreIconNormal, ":/images/restore_normal");
    loadOnce(m_closeIconHover, ":/images/close_hover");
    loadOnce(m_maximizeIconHover, ":/images/maximize_hover");
    loadOnce(m_restoreIconHover, ":/images/restore_hover");
    m_resizePixmap = QPixmap::fromImage(m_resizeIcon);
    m_closeNormalPixmap = QPixmap::fromImage(m_closeIconNormal);
    m_maximizeNormalPixmap = QPixmap::fromImage(m_maximizeIconNormal);
    m_restoreNormalPixmap = QPixmap::fromImage(m_restoreIconNormal);
    m_closeHoverPixmap = QPixmap::fromImage(m_closeIconHover);
    m_maximizeHoverPixmap = QPixmap::fromImage(m_maximizeIconHover);
    m_restoreHoverPixmap = QPixmap::fromImage(m_restoreIconHover);
}

void UICanvasItemBase::initNodeBase()
{
    m_pNode = new NDNodeBase(this);
    NDAttributeGroup *group = m_pNode->addAttributeGroup(QStringLiteral("BaseAttr"), tr("Base Attribute"));

    // Builds an integer attribute with its range; the caller adds it to a group. The name is also
    // the key under which getStoreJson() writes the value and fillJsonInfo() finds it again, so
    // renaming one breaks stored layouts.
    auto makeInt = [this](const QString &display, const QString &name, int min, int max) {
        auto *attribute = new NDIntAttribute(m_pNode);
        attribute->setDisplayName(display);
        attribute->setName(name);
        attribute->setValueRange(min, max);
        return attribute;
    };
    m_pXAttr = makeInt(tr("X Postion: "), QStringLiteral("xPt"), -32768, 32766);
    m_pYAttr = makeInt(tr("Y Postion: "), QStringLiteral("yPt"), -32768, 32767);
    m_pZAttr = makeInt(tr("Z Postion: "), QStringLiteral("zPt"), 0, 1000);
    m_pWidthAttr = makeInt(tr("Width: "), QStringLiteral("width"), m_nMinWidth, 80800);
    m_pHeightAttr = makeInt(tr("Height: "), QStringLiteral("height"), m_nMinHeight, 80800);

    m_pNode->addAttribute(group, m_pXAttr);
    m_pNode->addAttribute(group, m_pYAttr);
    m_pNode->addAttribute(group, m_pWidthAttr);
    m_pNode->addAttribute(group, m_pHeightAttr);

    // From here on an edited attribute changes the item: each slot checks the value, applies it
    // and, for a window, announces the result.
    connect(m_pXAttr, &NDAttributeBase::valueChanged, this, &UICanvasItemBase::onXPostionAttributeValueChanged);
    connect(m_pYAttr, &NDAttributeBase::valueChanged, this, &UICanvasItemBase::onYPostionAttributeValueChanged);
    connect(m_pZAttr, &NDAttributeBase::valueChanged, this, &UICanvasItemBase::onZPostionAttributeValueChanged);
    connect(m_pWidthAttr, &NDAttributeBase::valueChanged, this, &UICanvasItemBase::onWidthAttributeValueChanged);
    connect(m_pHeightAttr, &NDAttributeBase::valueChanged, this, &UICanvasItemBase::onHeightAttributeValueChanged);
}

void UICanvasItemBase::setItemResizeable(bool resizeable)
{
    m_bResizeable = resizeable;
}

void UICanvasItemBase::setItemMoveable(bool moveable)
{
    // This is the class's own switch, not Qt's ItemIsMovable flag, because mouseMoveMoveOperator()
    // does the dragging itself.
    m_bMoveable = moveable;
}

// The ratio is width divided by height: with 1.5, a width of 300 gives a height of 200. It is used
// as a divisor, so it must not be zero while enabled.
void UICanvasItemBase::setItemResizeRatio(bool enable, double ratio)
{
    m_bRatioResize = enable;
    m_dRatio = ratio;
}

NDNodeBase *UICanvasItemBase::getCurrentNode() const
{
    return m_pNode;
}

void UICanvasItemBase::setSize(const QSize &size)
{
    setSize(size.width(), size.height());
}

// Sets the size as given: neither the minimum size, the ratio nor the resizeable switch is
// consulted here. The scene has to hear of the change before m_size is replaced, the tally after
// it.
void UICanvasItemBase::setSize(int width, int height)
{
    prepareGeometryChange();
    m_size = QSize(width, height);
    UICanvasLayerTally::itemChanged(this);
    m_pWidthAttr->setValue(QVariant(int(width)), false);
    m_pHeightAttr->setValue(QVariant(int(height)), false);
    update();
}

QSize UICanvasItemBase::size() const
{
    return m_size;
}

void UICanvasItemBase::setItemOperator(ItemOperator op)
{
    m_itemOperator = op;
}

UICanvasItemBase::ItemOperator UICanvasItemBase::getItemOperator() const
{
    return m_itemOperator;
}

void UICanvasItemBase::setCurrentIndex(int index)
{
    m_nIndex = index;
}

int UICanvasItemBase::getCurrentIndex() const
{
    return m_nIndex;
}

// Copies the item's geometry into the attributes, the opposite direction to the value slots.
// itemChange() calls it after each change of position or z value.
void UICanvasItemBase::updateAttribute()
{
    m_pXAttr->setValue(QVariant(double(pos().x())), false);
    m_pYAttr->setValue(QVariant(double(pos().y())), false);
    m_pZAttr->setValue(QVariant(double(zValue())), false);
    m_pWidthAttr->setValue(QVariant(int(m_size.width())), false);
    m_pHeightAttr->setValue(QVariant(int(m_size.height())), false);
}

// Collects the attributes of all groups into one flat object keyed by attribute name, so a name
// used in two groups keeps only the later value. The offset shifts the stored position alone: xPt
// 120 with offset 20 is written as 140 and the item stays where it is.
QJsonObject UICanvasItemBase::getStoreJson(int offset)
{
    QJsonObject attributes;
    QList<NDAttributeGroup *> groups;
    m_pNode->getAllAttributeGroups(groups);
    for (NDAttributeGroup *group : qAsConst(groups)) {
        QList<NDAttributeBase *> list;
        group->getAttributes(list);
        for (NDAttributeBase *attribute : qAsConst(list)) {
            QVariant value = attribute->getValue();
            const QString name = attribute->getName();
            if (name == QLatin1String("xPt") || name == QLatin1String("yPt"))
                value = QVariant(int(value.toInt() + offset));
            attributes.insert(name, QJsonValue::fromVariant(value));
        }
    }
    QJsonObject json;
    json.insert(QStringLiteral("name"), m_pNode->getNodeName());
    json.insert(QStringLiteral("type"), m_pNode->getNodeType());
    json.insert(QStringLiteral("attribute"), attributes);
    return json;
}

void UICanvasItemBase::fillJsonInfo(const QJsonObject &json)
{
    const QJsonObject attributes = json.value(QStringLiteral("attribute")).toObject();
    for (auto it = attributes.constBegin(); it != attributes.constEnd(); ++it) {
        // Keys without a matching attribute are skipped, and attributes absent from the JSON keep
        // their current values.
        if (NDAttributeBase *attribute = m_pNode->getAttribute(it.key()))
            attribute->setValue(it.value().toVariant(), false);
    }
}

QRectF UICanvasItemBase::getCustomRect() const
{
    // The item's origin is its top left corner, which is why a resize can read the new size
    // straight from the local mouse position.
    return QRectF(0, 0, m_size.width(), m_size.height());
}

QRectF UICanvasItemBase::boundingRect() const
{
    return getCustomRect();
}

// The whole rectangle takes clicks, also where a subclass such as the ellipse paints nothing.
QPainterPath UICanvasItemBase::shape() const
{
    QPainterPath path;
    path.addRect(boundingRect());
    return path;
}

void UICanvasItemBase::customPaint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *)
{
}

void UICanvasItemBase::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    customPaint(painter, option, widget);

    if (!isSelected() && !m_bDragHighlight)
        return;
    // The inverse of the painter's scale keeps frame and handle at a constant size on screen: at a
    // zoom of 0.5, s is 2 and lengths in item units double. A zero scale counts as 1 to avoid the
    // division.
    const double scale = painter->transform().m11();
    const double s = qFuzzyIsNull(scale) ? 1.0 : 1.0 / scale;

    painter->save();
    m_frameColor = QColor(253, 135, 50);
    // The drag highlight wins over the selection colour when both apply.
    QPen pen(m_bDragHighlight ? QColor(Qt::green) : m_frameColor);
    pen.setWidth(int(s * m_nFrameWidth));
    pen.setStyle(Qt::SolidLine);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    const double margin = s * m_nFrameMargin;
    const QRectF frame = getCustomRect().adjusted(-margin, -margin, margin, margin);
    painter->drawRect(frame);

    if (isSelected() && m_bResizeable) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(m_handleColor);
        const double h = s * m_nHandleSize;
        const QPointF corner = frame.bottomRight();
        // Circle and icon share a centre a quarter of h up and left of the frame corner. With h =
        // 20 the circle runs from 15 before the corner to 5 past it, and the icon from 10 before
        // it to the corner.
        painter->drawEllipse(QRectF(corner - QPointF(0.75 * h, 0.75 * h), QSizeF(h, h)));
        if (!m_resizePixmap.isNull()) {
            const QRectF target(corner - QPointF(0.5 * h, 0.5 * h), QSizeF(0.5 * h, 0.5 * h));
            painter->drawPixmap(target, m_resizePixmap, QRectF(m_resizePixmap.rect()));
        }
    }
    painter->restore();
}

// Horizontal scale of the current view, never zero, so the mouse handlers can divide by it.
// Without a view it is 1.
double UICanvasItemBase::currentViewScale()
{
    UICanvasView *view = currentView();
    if (!view)
        return 1.0;
    const double scale = view->transform().m11();
    return qFuzzyIsNull(scale) ? 1.0 : scale;
}

void UICanvasItemBase::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QGraphicsObject::mousePressEvent(event);
        return;
    }
    const QRectF rect = getCustomRect().adjusted(-m_nFrameMargin, -m_nFrameMargin, m_nFrameMargin, m_nFrameMargin);
    const double s = 1.0 / currentViewScale();

    // The starting state is recorded before any branch, because the move, resize and release
    // handlers all work from it.
    m_pressPos = event->pos();
    m_pressScenePos = event->scenePos();
    m_pressItemPos = pos();
    m_pressSize = m_size;

    // The grab radius is constant on screen: a handle size of 20 at a view scale of 0.5 reaches 40
    // item units. The handle is tested before mousePressOperator(), so a subclass cannot take over
    // a press on it.
    if (Utils::getInstance()->getDistance(event->pos(), rect.bottomRight()) <= s * m_nHandleSize) {
        m_itemOperator = OperatorResize;
        QGraphicsObject::mousePressEvent(event);
        return;
    }
    // A subclass that returns true has consumed the press, and Qt's default handling, selection
    // included, is skipped.
    if (mousePressOperator(event->scenePos(), event->pos()))
        return;
    QGraphicsObject::mousePressEvent(event);
}

void UICanvasItemBase::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    // An item that cannot be selected can be neither moved nor resized, whatever its own switches
    // say.
    const bool selectable = flags() & QGraphicsItem::ItemIsSelectable;
    if (m_itemOperator == OperatorResize) {
        if (!selectable || !m_bResizeable) {
            event->ignore();
            return;
        }
        mouseMoveResizeOperator(event->scenePos(), event->pos());
    } else {
        if (!selectable || !m_bMoveable) {
            event->ignore();
            return;
        }
        // Movement below the platform's drag distance is ignored, so a click with a slightly
        // shaking hand does not shift the item.
        if ((event->scenePos() - m_pressScenePos).manhattanLength() < QApplication::startDragDistance()) {
            event->ignore();
            return;
        }
        m_itemOperator = OperatorMove;
        mouseMoveMoveOperator(event->scenePos(), event->pos());
    }
    // The marks are refreshed at each step of the drag, after the geometry has changed, so the
    // tiles show the effect of the current position.
    if (m_itemOperator == OperatorMove || m_itemOperator == OperatorResize)
        checkLayerBudget(scene());
    QGraphicsObject::mouseMoveEvent(event);
}

void UICanvasItemBase::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (m_itemOperator == OperatorResize)
        mouseReleaseResizeOperator(event->scenePos(), event->pos());
    else if (m_itemOperator == OperatorMove)
        mouseReleaseMoveOperator(event->scenePos(), event->pos());
    if (m_itemOperator == OperatorMove || m_itemOperator == OperatorResize)
        clearLayerMarks(scene());
    // Idle is set only after the release handlers: while the operator still says move or resize,
    // slots run by their attribute writes do not announce the window again.
    m_itemOperator = OperatorIdle;
    QGraphicsObject::mouseReleaseEvent(event);
}

bool UICanvasItemBase::mousePressOperator(const QPointF &, const QPointF &)
{
    return false;
}

void UICanvasItemBase::mouseMoveMoveOperator(const QPointF &scenePos, const QPointF &)
{
    setCursor(Qt::ClosedHandCursor);
    // The position is computed from the press, not from the previous step, so no error builds up.
    // An item at (50, 50) pressed at (60, 60) and dragged to (90, 70) lands at (80, 60).
    setPos(scenePos - m_pressScenePos + m_pressItemPos);
    update();
}

void UICanvasItemBase::mouseMoveResizeOperator(const QPointF &, const QPointF &pos)
{
    double w = qMax(pos.x(), 0.0);
    // With a locked ratio only the horizontal mouse position counts, and the height follows from
    // it. Positions left of or above the origin count as zero.
    double h = m_bRatioResize ? w / m_dRatio : qMax(pos.y(), 0.0);
    // The item may not shrink below its handle as seen on screen: with a handle size of 20 and a
    // view scale of 0.25, k is 80 and replaces any smaller minimum.
    const int k = int((1.0 / currentViewScale()) * m_nHandleSize);
    w = qMax(w, double(qMax(m_nMinWidth, k)));
    h = qMax(h, double(qMax(m_nMinHeight, k)));
    prepareGeometryChange();
    m_size = QSize(int(w), int(h));
    UICanvasLayerTally::itemChanged(this);
    m_pWidthAttr->setValue(QVariant(int(m_size.width())), false);
    m_pHeightAttr->setValue(QVariant(int(m_size.height())), false);
    update();
}

void UICanvasItemBase::mouseReleaseMoveOperator(const QPointF &, const QPointF &)
{
    setCursor(Qt::ArrowCursor);
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    if (!manager)
        return;
    // Taken before the first call below, which puts back the position held at the press and may
    // move the item. The second call then goes from the start of the drag to its end in one step,
    // however many mouse moves lay between.
    const QPointF released = pos();
    const QList<NDAttributeBase *> attributes{m_pXAttr, m_pYAttr};
    manager->changedAttributeValues(attributes, {QVariant(double(m_pressItemPos.x())), QVariant(double(m_pressItemPos.y()))}, false);
    manager->changedAttributeValues(attributes, {QVariant(double(released.x())), QVariant(double(released.y()))}, true);
}

void UICanvasItemBase::mouseReleaseResizeOperator(const QPointF &, const QPointF &)
{
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    if (!manager)
        return;
    // The same two steps as after a move: the released size is saved, the size at the press is put
    // back, then the final size is applied as one change.
    const QSize released = m_size;
    const QList<NDAttributeBase *> attributes{m_pWidthAttr, m_pHeightAttr};
    manager->changedAttributeValues(attributes, {QVariant(int(m_pressSize.width())), QVariant(int(m_pressSize.height()))}, false);
    manager->changedAttributeValues(attributes, {QVariant(int(released.width())), QVariant(int(released.height()))}, true);
}

void UICanvasItemBase::dragEnterEvent(QGraphicsSceneDragDropEvent *)
{
}

void UICanvasItemBase::dragLeaveEvent(QGraphicsSceneDragDropEvent *)
{
}

void UICanvasItemBase::dropEvent(QGraphicsSceneDragDropEvent *)
{
}

QVariant UICanvasItemBase::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemPositionHasChanged || change == ItemZValueHasChanged)
        updateAttribute();
    else if (change == ItemSelectedChange)
        prepareGeometryChange();
    switch (change) {
    // These changes can alter what the item covers or whether it is in the scene at all, so the
    // tally is informed after each.
    case ItemPositionHasChanged:
    case ItemTransformHasChanged:
    case ItemRotationHasChanged:
    case ItemScaleHasChanged:
    case ItemTransformOriginPointHasChanged:
    case ItemParentHasChanged:
    case ItemFlagsHaveChanged:
    case ItemSceneHasChanged:
        UICanvasLayerTally::itemChanged(this);
        break;
    case ItemSceneChange:
        // This notice comes before the scene changes, while scene() is still the old one, so the
        // tally of that scene can be told. A null new scene, meaning removal, counts as leaving
        // too; the arrival is reported by ItemSceneHasChanged above.
        if (scene() && value.value<QGraphicsScene *>() != scene())
            UICanvasLayerTally::itemLeaving(this, scene());
        break;
    default:
        break;
    }
    return QGraphicsObject::itemChange(change, value);
}

void UICanvasItemBase::announceWindowMove()
{
    // Only changes from outside a drag are announced, and the type test is what makes the
    // static_cast below valid.
    if (m_itemOperator != OperatorIdle || type() != kWindowType)
        return;
    if (UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager())
        emit manager->preMoveWindow(static_cast<UICanvasWindowItem *>(this));
}

void UICanvasItemBase::announceWindowResize()
{
    if (m_itemOperator != OperatorIdle || type() != kWindowType)
        return;
    auto *window = static_cast<UICanvasWindowItem *>(this);
    // The renderer gets the new size before the signal goes out, so receivers find it already
    // resized.
    window->resizeRenderer();
    if (UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager())
        emit manager->preResizeWindow(window);
}

void UICanvasItemBase::onXPostionAttributeValueChanged(QVariant value)
{
    // A fixed item refuses the edit and shows its real position again. The guard is there because
    // this write-back would otherwise re-enter the slot.
    if (!m_bMoveable) {
        RallBlockSignal guard(m_pXAttr);
        m_pXAttr->setValue(QVariant(double(x())), false);
        return;
    }
    setPos(value.toInt(), y());
    announceWindowMove();
}

void UICanvasItemBase::onYPostionAttributeValueChanged(QVariant value)
{
    if (!m_bMoveable) {
        RallBlockSignal guard(m_pYAttr);
        m_pYAttr->setValue(QVariant(double(y())), false);
        return;
    }
    setPos(x(), value.toInt());
    announceWindowMove();
}

void UICanvasItemBase::onZPostionAttributeValueChanged(QVariant value)
{
    setZValue(value.toInt());
}

void UICanvasItemBase::onWidthAttributeValueChanged(QVariant value)
{
    // Set while the height slot writes the matching width; m_size is already right then, and
    // reacting would compute it a second time.
    if (m_bSizeSync)
        return;
    const int w = value.toInt();
    const double h = m_bRatioResize ? w / m_dRatio : m_size.height();
    // Both sides are checked, the derived one as well: with a ratio of 4, a width of 36 gives a
    // height of 9, so the edit is refused and the old width is written back.
    if (!m_bResizeable || w < 10 || h < 10) {
        RallBlockSignal guard(m_pWidthAttr);
        m_pWidthAttr->setValue(QVariant(int(m_size.width())), false);
        return;
    }
    prepareGeometryChange();
    m_size = QSize(w, int(h));
    UICanvasLayerTally::itemChanged(this);
    // A guard, not a reconnection: that would move the slot behind the attribute's other
    // receivers (the even-width correction of a tile would then be undone by the slot).
    m_bSizeSync = true;
    m_pHeightAttr->setValue(QVariant(int(h)), false);
    m_bSizeSync = false;
    update();
    // Announced last, when m_size and both attributes agree.
    announceWindowResize();
}

void UICanvasItemBase::onHeightAttributeValueChanged(QVariant value)
{
    if (m_bSizeSync)
        return;
    const int h = value.toInt();
    // Mirror of the width slot, with the ratio multiplied: at 1.5, a height of 200 gives a width
    // of 300. The same limits and the same guard apply.
    const double w = m_bRatioResize ? m_dRatio * h : m_size.width();
    if (!m_bResizeable || h < 10 || w < 10) {
        RallBlockSignal guard(m_pHeightAttr);
        m_pHeightAttr->setValue(QVariant(int(m_size.height())), false);
        return;
    }
    prepareGeometryChange();
    m_size = QSize(int(w), h);
    UICanvasLayerTally::itemChanged(this);
    m_bSizeSync = true;
    m_pWidthAttr->setValue(QVariant(int(w)), false);
    m_bSizeSync = false;
    update();
    announceWindowResize();
}

namespace {

// Repaints `tiles` where a change of their limited fill can be seen: their rectangles less the
// opaque parts of the windows stacked above them. On a wall full of windows the budget marks
// then repaint the few uncovered spots instead of the whole wall with every window on it.
void repaintUncovered(QGraphicsScene *scene, const QVector<UICanvasScreenItem *> &tiles)
{
    if (tiles.isEmpty())
        return;
    struct Cover
    {
        QRect rect; // whole scene units inside the opaque part
        qreal z = 0;
    };
    QVector<Cover> covers;
    const QList<QGraphicsItem *> items = scene->items(Qt::AscendingOrder);
    for (QGraphicsItem *item : items) {
        // Only top-level windows painted plainly: their stacking against a tile is their z value.
        if (item->type() != UICanvasWindowItem::Type || item->parentItem() || !item->isVisible()
            || item->opacity() < 1.0 || item->graphicsEffect())
            continue;
        const QTransform transform = item->sceneTransform();
        // A rotated or sheared window does not map to an upright rectangle, so it is left out.
        // Leaving out a cover costs only extra repainting, whereas a wrong one would leave stale
        // pixels.
        if (transform.type() > QTransform::TxScale)
            continue;
        const QRectF opaque = transform.mapRect(static_cast<UICanvasWindowItem *>(item)->opaqueRect());
        // Rounded inwards, so a partly covered unit is not treated as hidden: an opaque span from
        // 10.3 to 50.7 becomes 11 to 49 inclusive.
        const QRect inside(QPoint(qCeil(opaque.left()), qCeil(opaque.top())),
                           QPoint(qFloor(opaque.right()) - 1, qFloor(opaque.bottom()) - 1));
        if (!opaque.isEmpty() && !inside.isEmpty())
            covers.append({inside, item->zValue()});
    }
    for (UICanvasScreenItem *tile : tiles) {
        // For such a tile neither the z comparison nor the rectangle arithmetic holds, so it is
        // repainted whole.
        if (tile->parentItem() || tile->sceneTransform().type() > QTransform::TxScale) {
            tile->update();
            continue;
        }
        const QRectF area = tile->sceneBoundingRect();
        const QRect bounds = area.toAlignedRect();
        QRegion uncovered(bounds);
        for (const Cover &cover : qAsConst(covers)) {
            // Only a strictly higher z value counts as covering. At equal values the stacking
            // depends on more than z, and the spot is repainted to be sure.
            if (cover.z > tile->zValue() && cover.rect.intersects(bounds) && uncovered.intersects(cover.rect))
                uncovered -= cover.rect;
        }
        for (const QRect &rect : uncovered)
            scene->update(QRectF(rect).intersected(area));
    }
}

} // namespace

void UICanvasItemBase::checkLayerBudget(QGraphicsScene *scene, int maxUnits)
{
    UICanvasLayerTally *tally = UICanvasLayerTally::of(scene);
    if (!tally)
        return;
    QVector<QPair<UICanvasScreenItem *, int>> tiles;
    // One count delivers both the units per card and the tiles paired with their card, so the
    // marks rest on a single state of the scene.
    const QHash<int, int> cardUnits = tally->count(&tiles);
    // Tiles without a present card are left as they are.
    QVector<UICanvasScreenItem *> changed;
    for (const auto &tile : qAsConst(tiles)) {
        // A card at exactly the limit is still within budget: with maxUnits 8, its tiles are
        // marked from 9 units on. Only tiles for which the call returns true are repainted.
        if (tile.first->markResourceLimited(cardUnits.value(tile.second) > maxUnits))
            changed.append(tile.first);
    }
    repaintUncovered(scene, changed);
}

QHash<int, int> UICanvasItemBase::layerUnitsPerCard(QGraphicsScene *scene)
{
    UICanvasLayerTally *tally = UICanvasLayerTally::of(scene);
    // A scene without a tally gives an empty result, which isLayerBudgetExceeded() reads as not
    // exceeded.
    return tally ? tally->count() : QHash<int, int>();
}

bool UICanvasItemBase::isLayerBudgetExceeded(QGraphicsScene *scene, int maxUnits)
{
    const QHash<int, int> cardUnits = layerUnitsPerCard(scene);
    // One card above the limit is enough; units are not summed across cards.
    return std::any_of(cardUnits.cbegin(), cardUnits.cend(), [maxUnits](int units) { return units > maxUnits; });
}

void UICanvasItemBase::clearLayerMarks(QGraphicsScene *scene)
{
    UICanvasLayerTally *tally = UICanvasLayerTally::of(scene);
    if (!tally)
        return;
    QVector<QPair<UICanvasScreenItem *, int>> counted;
    QVector<UICanvasScreenItem *> uncounted;
    // Tiles outside the count are fetched too: one may have been marked before its card went away,
    // and checkLayerBudget() does not touch those.
    tally->count(&counted, &uncounted);
    QVector<UICanvasScreenItem *> changed;
    for (const auto &tile : qAsConst(counted)) {
        if (tile.first->markResourceLimited(false))
            changed.append(tile.first);
    }
    for (UICanvasScreenItem *tile : qAsConst(uncounted)) {
        if (tile->markResourceLimited(false))
            changed.append(tile);
    }
    repaintUncovered(scene, changed);
}
