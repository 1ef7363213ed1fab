/*
 * Shows one screen of the wall as a tile and turns mouse and drag input on it into moves,
 * restacking and manager signals. Painting has two layers: paintPicture draws pixmap, frame and
 * labels, normally through a cache whose key comes from pictureKey, and customPaint then adds
 * arrows and snap guides on top of a selected tile. Setters store a value and ask for a repaint;
 * the changed key makes the cache draw anew. With m_bCustomPaint off, only the pixmap and the
 * limit fill remain and source rows are not taken; matrix tiles show no arrows and are set neither
 * moveable nor resizeable.
 */
#include "UICanvasScreenItem.h"

#include "UICanvasItemManager.h"
#include "UICanvasPaintCache.h"
#include "UICanvasPortSource.h"
#include "UICanvasScene.h"
#include "UICanvasSnap.h"

#include "NDAttributeTypes.h"
#include "NDNodeBase.h"
#include "ResolutionManager.h"

#include <QCursor>
#include <QDataStream>
#include <QGraphicsScene>
#include <QGraphicsSceneDragDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QPolygonF>

namespace {

// May be null, so callers check the result before using it.
UICanvasItemManager *manager()
{
    return UICanvasItemManager::getCurrentCanvasManager();
}

} // namespace

UICanvasScreenItem::UICanvasScreenItem(QGraphicsItem *parent)
    : UICanvasTileItemBase(parent)
    , m_resolutionInfo(ResolutionManager::defaultItem())
{
}

UICanvasScreenItem::~UICanvasScreenItem() = default;

void UICanvasScreenItem::setScreenMapInfo(const NET_SDK::_SCREEN_MAP_INFO &info)
{
    // Only the record is stored; the tile does not move or resize to its x, y, w and h.
    m_screenMapInfo = info;
    update();
}

NET_SDK::_SCREEN_MAP_INFO UICanvasScreenItem::getScreenMapInfo()
{
    // The geometry fields are refreshed from the item on each call, so read them through this
    // method. The casts cut toward zero: 10.9 becomes 10 and -10.9 becomes -10.
    m_screenMapInfo.x = int(pos().x());
    m_screenMapInfo.y = int(pos().y());
    m_screenMapInfo.w = int(getCustomRect().width());
    m_screenMapInfo.h = int(getCustomRect().height());
    return m_screenMapInfo;
}

void UICanvasScreenItem::setScreenGroupInfo(NET_SDK::_SCREEN_GROUP_INFO info)
{
    m_screenGroupInfo = std::move(info);
    // Reads the member because info has just been moved from.
    m_resolutionInfo = ResolutionManager::getInstance()->item(m_screenGroupInfo.res);
    update();
}

void UICanvasScreenItem::setResourceLimited(bool limited)
{
    if (markResourceLimited(limited))
        update();
}

// Reports whether the state changed but does not repaint, which leaves the update to the caller;
// setResourceLimited repaints only on a true result.
bool UICanvasScreenItem::markResourceLimited(bool limited)
{
    if (m_bLimited == limited)
        return false;
    m_bLimited = limited;
    return true;
}

void UICanvasScreenItem::setPixmap(const QPixmap &pixmap)
{
    m_pixmap = pixmap;
    update();
}

QPixmap UICanvasScreenItem::pixmap() const
{
    return m_pixmap;
}

void UICanvasScreenItem::setText(const QString &text)
{
    m_text = text;
    update();
}

void UICanvasScreenItem::setRowCount(int rows)
{
    m_nRowCount = rows;
    update();
}

void UICanvasScreenItem::setColumnCount(int columns)
{
    m_nColumnCount = columns;
    update();
}

// The same conditions end customPaint early; the two must agree, or arrows are left behind on the
// scene.
bool UICanvasScreenItem::showsOriginArrows() const
{
    return isSelected() && m_bCustomPaint && !m_bMatrix;
}

void UICanvasScreenItem::updateOriginArrows()
{
    // The arrows reach beyond the tile's rectangle, which is all that an update() repaints.
    if (!scene())
        return;
    // Lengths are fixed in view pixels and divided by the scale. At a scale of 0.5, s is 2 and the
    // area runs from -72 to 16 in both directions.
    const double s = 1.0 / currentViewScale();
    const double reach = 36 * s;
    scene()->update(mapRectToScene(QRectF(-reach, -reach, reach + 8 * s, reach + 8 * s)));
}

QVariant UICanvasScreenItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    switch (change) {
    case ItemPositionChange:
    case ItemSceneChange:
    case ItemVisibleChange:
        // These changes are announced before they take effect, so the item still has its old place
        // and scene and the arrows there can be erased.
        if (showsOriginArrows())
            updateOriginArrows();
        break;
    case ItemPositionHasChanged:
    case ItemSelectedHasChanged:
        // No check of showsOriginArrows here: after a deselection it is already false, yet the
        // arrows still have to be erased.
        updateOriginArrows();
        break;
    default:
        break;
    }
    return UICanvasTileItemBase::itemChange(change, value);
}

void UICanvasScreenItem::setMatrixFlag()
{
    // Must come before m_bMatrix is set, since showsOriginArrows is false from then on.
    if (showsOriginArrows())
        updateOriginArrows();
    m_bMatrix = true;
    setItemResizeable(false);
    setItemMoveable(false);
    update();
}

void UICanvasScreenItem::setCustomPaintFlag(bool on)
{
    // Tests the selection alone because switching the flag on needs the arrow area painted just as
    // switching it off needs it erased.
    if (isSelected())
        updateOriginArrows();
    m_bCustomPaint = on;
    update();
}

// Collects the manager's screen tiles in this tile's scene, without this tile. The pointers are
// raw and share no ownership, so the list is for immediate use.
QList<UICanvasItemBase *> UICanvasScreenItem::otherTiles() const
{
    QList<UICanvasItemBase *> tiles;
    UICanvasItemManager *m = manager();
    if (!m)
        return tiles;
    const QStringList names = m->getAllNodeNames();
    for (const QString &name : names) {
        const QSharedPointer<UICanvasItemBase> item = m->getCanvasItem(name);
        if (!item || item.data() == this || item->scene() != scene())
            continue;
        if (item->getCurrentNode()->getNodeType() == UICanvasItemManager::ScreenNode)
            tiles.append(item.data());
    }
    return tiles;
}

// Gathers what paintPicture reads from the item. A new input to the picture must be added here
// too, or the cache goes on showing the old one. The pixmap is represented by its cacheKey, which
// saves hashing its pixels.
QByteArray UICanvasScreenItem::pictureKey() const
{
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    writeFrameKey(out);
    out << m_size << m_pixmap.cacheKey() << m_bLimited << m_bCustomPaint << m_screenMapInfo.index << m_text << m_bMatrix
        << m_resolutionInfo.name << m_nRowCount << m_nColumnCount << m_nHandleSize;
    // Port names are looked up while painting and can change without a setter call, so the names
    // themselves go into the key. The branches follow the label branches of paintPicture; a matrix
    // of 2 by 3 from port 4 adds the names of ports 4 to 9.
    if (m_text.isEmpty() && !m_bMatrix) {
        out << UICanvasPortSource::outputPort(m_screenMapInfo.outch).displayName();
    } else if (m_text.isEmpty() && m_nRowCount > 0 && m_nColumnCount > 0) {
        for (int i = 0; i < m_nRowCount * m_nColumnCount; ++i)
            out << UICanvasPortSource::outputPort(m_screenMapInfo.outch + i).displayName();
    }
    return key;
}

void UICanvasScreenItem::customPaint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *widget)
{
    const QRectF r = getCustomRect();
    // A tile being dragged is painted directly; the others come from their cached pictures.
    if (m_itemOperator == OperatorMove || m_itemOperator == OperatorResize) {
        m_paintCache.clear();
        m_limitedPaintCache.clear();
        paintPicture(painter);
    } else {
        // The budget marks come and go with every drag: the picture of each state is kept.
        UICanvasPaintCache &cache = m_bLimited ? m_limitedPaintCache : m_paintCache;
        // The frame pen is centred on the edge, so half of it falls outside r; the 2 leaves room
        // for partly covered pixels. An outline width of 4 gives a margin of 4.
        cache.paint(painter, widget, r, outlineWidth() / 2 + 2, pictureKey(), [this](QPainter *p) { paintPicture(p); });
    }
    // Arrows and guides reach beyond the cached area and depend on the selection, so they are
    // painted live after the picture.
    if (!m_bCustomPaint || !isSelected() || m_bMatrix)
        return;

    double z = painter->transform().m11();
    // A zero scale would make the division below fail. s is the length of one device pixel in item
    // units: 2 at a zoom of 0.5.
    if (qFuzzyIsNull(z))
        z = 1.0;
    const double s = 1.0 / z;
    painter->save();
    setFramePenAndBrush(painter, s);
    if (m_itemOperator == OperatorMove) {
        QList<QRectF> others;
        const QList<UICanvasItemBase *> tiles = otherTiles();
        // The painter works in this item's coordinates, so the other tiles are mapped into them to
        // be compared with r.
        for (UICanvasItemBase *tile : tiles)
            others.append(mapRectFromScene(tile->sceneBoundingRect()));
        UICanvasSnap::drawGuides(painter, r, others, QPen(Qt::green, int(s * outlineWidth())));
    }
    // Origin arrows at the top-left corner: red up the y axis, green along the x axis.
    const double k = s * (m_nHandleSize / 4);
    // With a handle size of 8 at zoom 1, k is 2 and l is -20: the shaft ends at -22 and the tip at
    // -24. The tip must stay within the reach that updateOriginArrows repaints, so longer arrows
    // need a larger reach there.
    const double l = -20 * s;
    const int ik = int(k);
    painter->save();
    // At high zoom int(2 * s) becomes 0, which Qt draws as a line one device pixel wide, so the
    // shaft does not vanish.
    painter->setPen(QPen(Qt::red, int(2 * s), Qt::SolidLine));
    painter->drawLine(QPointF(0, 0), QPointF(0, l - k));
    painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::red);
    painter->drawPolygon(QPolygonF({QPointF(-ik, l), QPointF(0, l + int(-k / 2)), QPointF(ik, l), QPointF(0, l + int(-2 * k))}));
    painter->setPen(QPen(Qt::green, int(2 * s), Qt::SolidLine));
    painter->drawLine(QPointF(l - k, 0), QPointF(0, 0));
    painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::green);
    painter->drawPolygon(QPolygonF({QPointF(l, -ik), QPointF(l + int(-k / 2), 0), QPointF(l, ik), QPointF(l + int(-2 * k), 0)}));
    painter->restore();
    painter->restore();
}

// Runs on the viewport's painter or on the cache's own, so it takes its scale from the painter it
// is given and not from the view.
void UICanvasScreenItem::paintPicture(QPainter *painter)
{
    const QRectF r = getCustomRect();
    double z = painter->transform().m11();
    if (qFuzzyIsNull(z))
        z = 1.0;
    const double s = 1.0 / z;

    if (!m_pixmap.isNull()) {
        // Both edges are rounded, not the width. A left edge of 10.4 and a width of 20.4 give 10
        // to 31, so 21 pixels; rounding the width alone would give 20 and leave a gap at the
        // right.
        const int left = qRound(r.left());
        const int top = qRound(r.top());
        const QRect target(left, top, qRound(r.left() + r.width()) - left, qRound(r.top() + r.height()) - top);
        painter->drawPixmap(target, m_pixmap);
    }
    // The fill is opaque and hides the pixmap; frame and labels are drawn later and stay visible.
    if (m_bLimited)
        painter->fillRect(r, Qt::darkRed);
    if (!m_bCustomPaint)
        return;

    painter->save();
    setFramePenAndBrush(painter, s);
    painter->drawRect(r);

    painter->save();
    // Shifting the left edge by the handle size keeps the labels clear of the handles on that
    // side.
    const QRectF t = r.adjusted(m_nHandleSize, 0, 0, 0);
    // Comes before the size test, which measures the font set here.
    setLabelPenAndFont(painter, z);
    // Level of detail: labels that would be only a few pixels high are left out.
    if (UICanvasPaint::fontDevicePixels(painter, painter->font()) >= UICanvasPaint::kMinTextPixels) {
        painter->drawText(t, Qt::AlignLeft | Qt::AlignTop, QString::number(m_screenMapInfo.index + 1));
        if (!m_text.isEmpty()) {
            painter->drawText(t, Qt::AlignLeft | Qt::AlignBottom, m_text);
        } else if (!m_bMatrix) {
            painter->drawText(t, Qt::AlignCenter, m_resolutionInfo.name);
            painter->drawText(t, Qt::AlignLeft | Qt::AlignBottom,
                              UICanvasPortSource::outputPort(m_screenMapInfo.outch).displayName());
        } else if (m_nRowCount > 0 && m_nColumnCount > 0) {
            // The branch condition keeps both divisors above zero.
            const double cw = t.width() / m_nColumnCount;
            const double ch = t.height() / m_nRowCount;
            for (int i = 0; i < m_nRowCount; ++i) {
                for (int j = 0; j < m_nColumnCount; ++j) {
                    const QRectF cell(t.left() + j * cw, t.top() + i * ch, cw, ch);
                    // Ports run row by row: with 3 columns and outch 4, row 1, column 2 is port 4
                    // + 3 + 2 = 9. pictureKey counts through the same range.
                    const int port = m_screenMapInfo.outch + i * m_nColumnCount + j;
                    painter->drawText(cell, Qt::AlignLeft | Qt::AlignBottom, UICanvasPortSource::outputPort(port).displayName());
                }
            }
        }
    }
    painter->restore();

    painter->save();
    // The restore above brought back the frame pen, so the copy keeps its width and changes only
    // style and colour.
    QPen pen = painter->pen();
    pen.setStyle(Qt::DashLine);
    pen.setColor(QColor(98, 95, 94));
    painter->setPen(pen);
    // Starting at 1 draws inner lines only: 3 rows on a height of 300 give lines at 100 and 200,
    // and 0 or 1 row gives none. The lines start at 0, which relies on the rectangle beginning at
    // the item's origin.
    for (int i = 1; i < m_nRowCount; ++i) {
        const double y = i * r.height() / m_nRowCount;
        painter->drawLine(QPointF(0, y), QPointF(r.width(), y));
    }
    for (int j = 1; j < m_nColumnCount; ++j) {
        const double x = j * r.width() / m_nColumnCount;
        painter->drawLine(QPointF(x, 0), QPointF(x, r.height()));
    }
    painter->restore();
    painter->restore();
}

bool UICanvasScreenItem::mousePressOperator(const QPointF &, const QPointF &)
{
    // Only tiles of this tile's own scene are restacked: a plain tile in a page's small scene
    // must not reorder the tiles of the canvas.
    const QList<UICanvasItemBase *> tiles = otherTiles();
    for (UICanvasItemBase *tile : tiles)
        tile->stackBefore(this);
    if (UICanvasItemManager *m = manager())
        emit m->mousePressScreen(this);
    return false;
}

void UICanvasScreenItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    if (UICanvasItemManager *m = manager())
        emit m->doubleClickScreen(this);
    UICanvasItemBase::mouseDoubleClickEvent(event);
}

void UICanvasScreenItem::mouseMoveMoveOperator(const QPointF &scenePos, const QPointF &)
{
    setCursor(Qt::ClosedHandCursor);
    // Worked out from the press position, not from the last one, so an earlier snap does not add
    // up and the tile comes free once the pointer moves on. Pressed at 100 with the item at 50, a
    // pointer at 130 gives 80.
    const QPointF p = scenePos - m_pressScenePos + m_pressItemPos;
    const QRectF own = sceneBoundingRect();
    const double w = own.width();
    const double h = own.height();
    const double a = p.x() + w;
    const double v = p.y() + h;
    // The snap distance is the handle size in view pixels: a size of 8 at a scale of 0.5 makes 16
    // scene units.
    const double g = (1.0 / currentViewScale()) * m_nHandleSize;

    UICanvasSnap::Edges edges;
    const QList<UICanvasItemBase *> tiles = otherTiles();
    for (UICanvasItemBase *tile : tiles) {
        const QRectF o = tile->sceneBoundingRect();
        // Each own edge is measured against the same edge of the other tile, to line up, and
        // against the opposite one, to sit side by side. An own right edge at 198 beside a left
        // edge at 200 offers -2.
        edges.left.offer(p.x() - o.left());
        edges.left.offer(p.x() - o.right());
        edges.top.offer(p.y() - o.top());
        edges.top.offer(p.y() - o.bottom());
        edges.right.offer(a - o.right());
        edges.right.offer(a - o.left());
        edges.bottom.offer(v - o.bottom());
        edges.bottom.offer(v - o.top());
    }
    setPos(UICanvasSnap::apply(p, w, h, edges, g));
    update();
}

void UICanvasScreenItem::mouseMoveResizeOperator(const QPointF &scenePos, const QPointF &pos)
{
    UICanvasItemBase::mouseMoveResizeOperator(scenePos, pos);
}

void UICanvasScreenItem::mouseReleaseMoveOperator(const QPointF &scenePos, const QPointF &pos)
{
    UICanvasItemBase::mouseReleaseMoveOperator(scenePos, pos);
}

void UICanvasScreenItem::mouseReleaseResizeOperator(const QPointF &scenePos, const QPointF &pos)
{
    UICanvasItemBase::mouseReleaseResizeOperator(scenePos, pos);
}

void UICanvasScreenItem::dragEnterEvent(QGraphicsSceneDragDropEvent *event)
{
    if (m_bCustomPaint) {
        QMap<int, QVariant> roles;
        if (UICanvasScene::readDragRow(event->mimeData(), roles) && isSourceKind(roles.value(257).toString())) {
            event->accept();
            m_bDragHighlight = true;
            update();
            return;
        }
    }
    QGraphicsObject::dragEnterEvent(event);
    // Called after the base class so that the refusal stands whatever that did; the scene can then
    // offer the drag to what lies beneath.
    event->ignore();
}

void UICanvasScreenItem::dragLeaveEvent(QGraphicsSceneDragDropEvent *event)
{
    if (!m_bCustomPaint) {
        QGraphicsObject::dragLeaveEvent(event);
        return;
    }
    m_bDragHighlight = false;
    update();
}

void UICanvasScreenItem::dropEvent(QGraphicsSceneDragDropEvent *event)
{
    if (!m_bCustomPaint) {
        QGraphicsObject::dropEvent(event);
        return;
    }
    // A drop is not followed by a leave event, so the highlight has to end here.
    m_bDragHighlight = false;
    const QMimeData *mime = event->mimeData();
    if (mime && mime->hasFormat(QStringLiteral("application/x-qabstractitemmodeldatalist"))) {
        QMap<int, QVariant> roles;
        UICanvasItemManager *m = manager();
        // roles may be filled even when this returns false, which is why each branch tests row as
        // well as the kind.
        const bool row = UICanvasScene::readDragRow(mime, roles);
        const QString kind = roles.value(257).toString();
        const int index = roles.value(256).toInt();
        if (row && kind == QLatin1String("output")) {
            // The old port is kept for the signal, and the record is changed first so that
            // receivers see the new one. A tile on output 3 given 7 sends 3 and 7.
            const int previous = m_screenMapInfo.outch;
            m_screenMapInfo.outch = index;
            if (m)
                emit m->droppedScreen(this, previous, index);
            event->setDropAction(Qt::LinkAction);
        } else if (row && kind == QLatin1String("input")) {
            if (m)
                emit m->droppedScreen(this, index, roles.value(258).toInt());
        } else if (row && kind == QLatin1String("ipc")) {
            if (m)
                emit m->droppedScreen(this, roles.value(258));
        } else {
            // An unknown row reports no action to the drag source, yet the event is still accepted
            // below.
            event->setDropAction(Qt::IgnoreAction);
        }
        event->accept();
    }
    // Needed for a payload of another format too, since the highlight has gone.
    update();
}
