/*
 * Keeps one window of the wall in step with its record, its picture and a lent video renderer, and
 * turns gestures on it into signals of the current item manager. The record comes in through
 * setWindowInfo() and takes its geometry back from the item in getWindowInfo(). Painting also
 * produces the button rectangles that a later mouse press is tested against, so the two depend on
 * each other. Closing, maximizing and restacking are requested by signal, while dragging changes
 * the item at once and is reported on release. A window flagged as matrix follows narrower rules
 * throughout.
 */
#include "UICanvasWindowItem.h"

#include "UICanvasItemManager.h"
#include "UICanvasLayerTally.h"
#include "UICanvasPaintCache.h"
#include "UICanvasPortSource.h"
#include "UICanvasScene.h"
#include "UICanvasScreenItem.h"
#include "UICanvasSnap.h"
#include "UICanvasView.h"

#include "NDAttributeGroup.h"
#include "NDAttributeTypes.h"
#include "NDNodeBase.h"

#include <QCursor>
#include <QDataStream>
#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneDragDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator64>

#include <algorithm>

namespace {

// Has to stay equal to UICanvasVirtualScreenItem::Type, whose header is not included here;
// mouseReleaseMoveOperator() finds virtual screens by it.
constexpr int kVirtualScreenType = QGraphicsItem::UserType + 4;

UICanvasItemManager *manager()
{
    return UICanvasItemManager::getCurrentCanvasManager();
}

bool hasItemModelData(const QMimeData *mime)
{
    return mime && mime->hasFormat(QStringLiteral("application/x-qabstractitemmodeldatalist"));
}

// Returns the item units that cover one device pixel, and optionally the scale itself. At a scale
// of 0.5 the result is 2, so a length of 2 * s covers 2 pixels at any zoom. A zero m11, as under a
// quarter turn, counts as scale 1 to avoid dividing by zero.
double inverseScale(const QPainter *painter, double *zoom = nullptr)
{
    double z = painter->transform().m11();
    if (qFuzzyIsNull(z))
        z = 1.0;
    if (zoom)
        *zoom = z;
    return 1.0 / z;
}

} // namespace

// A new window can be neither moved nor resized until setWindowInfo() brings a record that is not
// maximized. The three signals make the renderer follow a change of position or stacking; a change
// of size is not among them, so code that resizes has to call resizeRenderer() itself.
UICanvasWindowItem::UICanvasWindowItem(QGraphicsItem *parent)
    : UICanvasItemBase(parent)
{
    setAcceptDrops(true);
    setAcceptHoverEvents(true);
    setItemResizeable(false);
    setItemMoveable(false);
    initAttribute();
    connect(this, &QGraphicsObject::xChanged, this, &UICanvasWindowItem::resizeRenderer);
    connect(this, &QGraphicsObject::yChanged, this, &UICanvasWindowItem::resizeRenderer);
    connect(this, &QGraphicsObject::zChanged, this, &UICanvasWindowItem::resizeRenderer);
}

UICanvasWindowItem::~UICanvasWindowItem()
{
    releaseRenderer();
}

void UICanvasWindowItem::initAttribute()
{
    NDAttributeGroup *group = m_pNode->addAttributeGroup(QStringLiteral("Window Attribute"), tr("Window Attribute"));

    m_pFillFlagAttr = new NDBoolAttribute(m_pNode);
    m_pFillFlagAttr->setDisplayName(tr("Is Fill Color: "));
    m_pFillFlagAttr->setName(QStringLiteral("bFillColor"));
    m_pFillFlagAttr->setValue(QVariant(true), false);

    m_pFillColorAttr = new NDColorAttribute(m_pNode);
    m_pFillColorAttr->setDisplayName(tr("Fill Color: "));
    m_pFillColorAttr->setName(QStringLiteral("fillColor"));
    m_pFillColorAttr->setEnable(false);
    // The ranges avoid extremes: hue 1 to 359, saturation 1 to 249, lightness 40 to 199, so no
    // fill is nearly black or nearly white. Alpha 255 matters as well, since opaqueRect() reports
    // an area for fully opaque fills only.
    QRandomGenerator64 *random = QRandomGenerator64::global();
    const int h = 1 + int(random->bounded(359));
    const int s = 1 + int(random->bounded(249));
    const int l = 40 + int(random->bounded(160));
    m_pFillColorAttr->setValue(QVariant(QColor::fromHsl(h, s, l, 255)), false);

    m_pNode->addAttribute(group, m_pFillFlagAttr);
    m_pNode->addAttribute(group, m_pFillColorAttr);

    connect(m_pFillFlagAttr, &NDAttributeBase::valueChanged, this, &UICanvasWindowItem::onValueChanged);
    connect(m_pFillColorAttr, &NDAttributeBase::valueChanged, this, &UICanvasWindowItem::onValueChanged);
}

void UICanvasWindowItem::onValueChanged()
{
    update();
}

// The record is stored before the layer tally hears of the change, so the tally can read the new
// values. A locked window loses its selectability, and a maximized one can be neither moved nor
// resized. A matrix window keeps the flags that setMatrixFlag() gave it.
void UICanvasWindowItem::setWindowInfo(const NET_SDK::_WINDOW_INFO &info)
{
    m_windowInfo = info;
    UICanvasLayerTally::itemChanged(this);
    if (!m_bMatrix) {
        setFlag(QGraphicsItem::ItemIsSelectable, !info.lock);
        setItemResizeable(!info.max);
        setItemMoveable(!info.max);
    }
    update();
}

// Not a plain getter: it writes the item's present geometry into the record first, and
// mouseReleaseMoveOperator() calls it just for that. Layers count from zero in the record and from
// one on the canvas, so a z value of 3 gives zIndex 2. Fractions are cut off, and the other fields
// stay as they were last set.
NET_SDK::_WINDOW_INFO UICanvasWindowItem::getWindowInfo()
{
    m_windowInfo.zIndex = int(zValue() - 1);
    m_windowInfo.x = int(pos().x());
    m_windowInfo.y = int(pos().y());
    m_windowInfo.w = int(getCustomRect().width());
    m_windowInfo.h = int(getCustomRect().height());
    return m_windowInfo;
}

// A second record kept apart from the current one; this class stores and returns it without
// comparing the two.
void UICanvasWindowItem::setWindowInfoOld(const NET_SDK::_WINDOW_INFO &info)
{
    m_windowInfoOld = info;
}

NET_SDK::_WINDOW_INFO UICanvasWindowItem::getWindowInfoOld() const
{
    return m_windowInfoOld;
}

void UICanvasWindowItem::setZoomIn(bool zoomIn)
{
    m_bZoomIn = zoomIn;
}

bool UICanvasWindowItem::isZoomIn() const
{
    return m_bZoomIn;
}

// Nothing in this class takes the flag back. With the fill off, paintPicture() leaves the body
// open and still draws the title bar, in a darker shade of the colour set here.
void UICanvasWindowItem::setMatrixFlag()
{
    m_bMatrix = true;
    setItemResizeable(false);
    setItemMoveable(false);
    m_pFillFlagAttr->setValue(QVariant(false), false);
    m_pFillColorAttr->setValue(QVariant(QColor(6, 65, 118)), false);
    update();
}

void UICanvasWindowItem::setVideoRenderer(Media::GraphicsItemRenderer *renderer)
{
    // Returning early for the same renderer avoids taking it off the scene and putting it back. It
    // also means that passing null to a window without a renderer leaves its fill flag alone.
    if (m_pRenderer == renderer)
        return;
    releaseRenderer();
    m_pRenderer = renderer;
    if (renderer) {
        // A renderer can sit in one scene at a time, so it leaves its old one first. If the window
        // itself has no scene yet, itemChange() adds the renderer once the window gets one.
        if (scene() && renderer->scene() != scene()) {
            if (renderer->scene())
                renderer->scene()->removeItem(renderer);
            scene()->addItem(renderer);
        }
        // The renderer lies beneath the window, so a filled body would hide the video. The fill
        // returns when the renderer is taken away, except on a matrix window, which stays
        // unfilled.
        m_pFillFlagAttr->setValue(QVariant(false), false);
        resizeRenderer();
    } else if (!m_bMatrix) {
        m_pFillFlagAttr->setValue(QVariant(true), false);
    }
}

Media::GraphicsItemRenderer *UICanvasWindowItem::getVideoRenderer() const
{
    return m_pRenderer.data();
}

void UICanvasWindowItem::releaseRenderer()
{
    // The renderer belongs to the preview manager; the item only takes it off the canvas.
    if (m_pRenderer && m_pRenderer->scene())
        m_pRenderer->scene()->removeItem(m_pRenderer.data());
    m_pRenderer = nullptr;
}

void UICanvasWindowItem::resizeRenderer()
{
    if (!m_pRenderer)
        return;
    // Half a layer down puts the video under its own window and above the next one: for a window
    // at z 3 it lies at 2.5, over a window at z 2.
    m_pRenderer->setZValue(zValue() - 0.5);
    // The insets keep the video clear of the top and bottom of the window: a window of 400 by 300
    // leaves an area of 398 by 268 that starts 20 units down. The renderer is a scene item of its
    // own and not a child, so the rectangle is mapped to scene coordinates.
    const QRectF inner = getCustomRect().adjusted(0, 20, -2, -12);
    m_pRenderer->setTargetRect(mapRectToScene(inner));
}

// Keeps the lent renderer in the same scene as the window. ItemSceneChange arrives before the move
// and carries the new scene, null when the window is leaving; ItemSceneHasChanged arrives after
// it, when the renderer can be placed by the window's new scene coordinates.
QVariant UICanvasWindowItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemSceneChange && m_pRenderer) {
        // Leaving the canvas (deleted, or a create undone): the lent renderer goes with it.
        if (!value.value<QGraphicsScene *>()) {
            releaseRenderer();
            if (!m_bMatrix)
                m_pFillFlagAttr->setValue(QVariant(true), false);
        }
    } else if (change == ItemSceneHasChanged && m_pRenderer) {
        QGraphicsScene *now = value.value<QGraphicsScene *>();
        if (now && m_pRenderer->scene() != now) {
            if (m_pRenderer->scene())
                m_pRenderer->scene()->removeItem(m_pRenderer.data());
            now->addItem(m_pRenderer.data());
            resizeRenderer();
        }
    }
    return UICanvasItemBase::itemChange(change, value);
}

QColor UICanvasWindowItem::fillColor() const
{
    return m_pFillColorAttr->getValue().value<QColor>();
}

// An empty rectangle means that the window hides nothing beneath it. That holds for a matrix
// window, for one whose fill is off, which includes one showing video, and for a translucent
// colour.
QRectF UICanvasWindowItem::opaqueRect() const
{
    if (m_bMatrix || !m_pFillFlagAttr->getValue().toBool() || fillColor().alpha() != 255)
        return QRectF();
    return getCustomRect();
}

// Looks through the rows * columns consecutive output ports from windowIndex on: index 4 with 2
// rows and 2 columns covers ports 4 to 7. The first one with a card present and a direction of
// zero settles it, and the answer then depends on the window's input card. If the rowCount or
// columnCount property is not set, the loop does not run and the result is false.
bool UICanvasWindowItem::matrixPortsValid() const
{
    const int rows = property("rowCount").toInt();
    const int columns = property("columnCount").toInt();
    for (int i = 0; i < rows * columns; ++i) {
        const NET_SDK::_CARD_PORT_INFO output = UICanvasPortSource::outputPort(m_windowInfo.windowIndex + i);
        if (NET_SDK::isCardPresent(output.type) && !output.direction)
            return NET_SDK::isCardPresent(UICanvasPortSource::inputPort(m_windowInfo.source).type);
    }
    return false;
}

// The crop suffix counts from one, so cropIndex 0 adds "-1" and a negative index adds nothing. A
// missing input card takes precedence over a missing signal, so at most one of the two notes
// appears.
QString UICanvasWindowItem::titleText() const
{
    NET_SDK::_CARD_PORT_INFO input = UICanvasPortSource::inputPort(m_windowInfo.source);
    QString text = input.displayName();
    if (m_windowInfo.cropIndex >= 0 && !m_bMatrix)
        text += QStringLiteral("-%1").arg(m_windowInfo.cropIndex + 1);
    if (NET_SDK::isCardPresent(input.type)) {
        if (!input.signal)
            text += tr("[No Signal]");
    } else {
        text += tr("[InValid Signal]");
    }
    return text;
}

QString UICanvasWindowItem::infoText() const
{
    // The layer is read from the item, but position and size come from the record. During a drag
    // they show the values of the last setWindowInfo() or getWindowInfo().
    return tr("No.:") + QStringLiteral("%1\r\n").arg(m_windowInfo.windowIndex + 1) + tr("Layer:")
        + QStringLiteral("%1\r\n").arg(zValue()) + tr("Pos:")
        + QStringLiteral("(%1, %2)\r\n").arg(m_windowInfo.x).arg(m_windowInfo.y) + tr("Size:")
        + QStringLiteral("(%1, %2)\r\n").arg(m_windowInfo.w).arg(m_windowInfo.h);
}

// Collects what a dragged window can align with: the other windows plus either the virtual screens
// or the screen tiles. As soon as one virtual screen exists, the tiles no longer count. The window
// itself is left out because its own edges would match at distance zero. The result holds bare
// pointers to items shared with the manager, so it is meant for immediate use.
QList<UICanvasItemBase *> UICanvasWindowItem::snapTargets() const
{
    QList<UICanvasItemBase *> targets;
    UICanvasItemManager *m = manager();
    if (!m)
        return targets;
    const QStringList names = m->getAllNodeNames();
    const bool virtualScreens = std::any_of(names.cbegin(), names.cend(), [](const QString &name) {
        return name.contains(QLatin1String("VirtualScreenNode"));
    });
    const QLatin1String screenPrefix = virtualScreens ? QLatin1String("VirtualScreenNode") : QLatin1String("ScreenNode");
    for (const QString &name : names) {
        if (!name.startsWith(screenPrefix) && !name.startsWith(QLatin1String("WindowNode")))
            continue;
        const QSharedPointer<UICanvasItemBase> item = m->getCanvasItem(name);
        if (item && item.data() != this)
            targets.append(item.data());
    }
    return targets;
}

// Lists everything the cached picture depends on. Whatever paintPicture() newly draws from has to
// be added here too, or the window keeps showing an outdated picture. The texts go in whole, so a
// change of signal, layer or recorded position is noticed through them.
QByteArray UICanvasWindowItem::pictureKey() const
{
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    out << m_size << m_pFillFlagAttr->getValue().toBool() << fillColor() << titleText() << infoText() << isSelected()
        << m_bMatrix << m_windowInfo.max << m_windowInfo.lock << m_nHandleSize << m_closeNormalPixmap.cacheKey()
        << m_maximizeNormalPixmap.cacheKey() << m_restoreNormalPixmap.cacheKey();
    return key;
}

void UICanvasWindowItem::customPaint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *widget)
{
    if (m_bMatrix && !matrixPortsValid()) {
        // Nothing is drawn in this case, so the rectangles are emptied; otherwise a press could
        // still hit a button that is no longer visible.
        m_closeRect = QRectF();
        m_maximizeRect = QRectF();
        return;
    }
    const QRectF r = getCustomRect();
    // A window being dragged changes every frame: it is painted directly, the others come
    // from their cached pictures.
    const bool dragged = m_itemOperator == OperatorMove || m_itemOperator == OperatorResize;
    if (dragged) {
        m_paintCache.clear();
        paintPicture(painter);
    } else if (m_paintCache.paint(painter, widget, r, 1, pictureKey(), [this](QPainter *p) {
                   paintPicture(p);
                   m_cachedCloseRect = m_closeRect;
                   m_cachedMaximizeRect = m_maximizeRect;
               })) {
        m_closeRect = m_cachedCloseRect;
        m_maximizeRect = m_cachedMaximizeRect;
    }

    // The guides depend on the neighbours as well, so they are drawn over the picture and kept out
    // of the cache. The painter works in item coordinates, hence the mapping of each target from
    // the scene.
    if (isSelected() && !m_bMatrix && m_itemOperator == OperatorMove) {
        const double s = inverseScale(painter);
        QList<QRectF> others;
        const QList<UICanvasItemBase *> targets = snapTargets();
        for (UICanvasItemBase *target : targets)
            others.append(mapRectFromScene(target->sceneBoundingRect()));
        UICanvasSnap::drawGuides(painter, r, others, QPen(Qt::green, int(s)));
    }
}

void UICanvasWindowItem::paintPicture(QPainter *painter)
{
    double z = 1.0;
    const double s = inverseScale(painter, &z);
    const int k = m_nHandleSize;
    // The title bar is m_nHandleSize device pixels high at any zoom: a handle size of 20 at a
    // scale of 0.5 gives 40 item units, which the painter halves again.
    const double h = k * s;
    const QRectF r = getCustomRect();
    const double w = r.width();
    const QRectF bar(0, 0, w, h);
    const QColor fill = fillColor();
    const QColor dark = fill.darker(200);

    painter->save();
    if (m_pFillFlagAttr->getValue().toBool())
        painter->setBrush(QBrush(fill));
    else
        painter->setBrush(Qt::NoBrush);
    painter->save();
    painter->setPen(Qt::NoPen);
    UICanvasPaint::drawRect(painter, r);
    painter->setBrush(QBrush(dark));
    UICanvasPaint::drawRect(painter, bar);
    painter->restore();

    painter->save();
    painter->setPen(QPen(Qt::white, int(2 * s), Qt::SolidLine));
    QFont font = painter->font();
    // Dividing by the zoom keeps the text the same size on the display: 10 points at a scale of
    // 0.5 become 20. A font set in pixels reports a negative point size and is left as it is.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() / z);
    painter->setFont(font);
    const double lineHeight = painter->fontMetrics().height();
    // Level of detail: texts that would be only a few pixels high are left out.
    if (UICanvasPaint::fontDevicePixels(painter, font) >= UICanvasPaint::kMinTextPixels) {
        painter->drawText(QRectF(k, 0, w - k, h), Qt::AlignLeft | Qt::AlignVCenter, titleText());
        if (!m_bMatrix) {
            const QRectF info(k, h, w - k, r.height() - h);
            // The details are left out when not even one line of them fits below the title bar.
            if (lineHeight <= info.height())
                painter->drawText(info, Qt::AlignLeft | Qt::AlignTop, infoText());
        }
    }
    painter->restore();

    // A locked window cannot be selected and shows no buttons: a padlock at the end of its
    // title bar says why.
    if (m_windowInfo.lock && !m_bMatrix && !isSelected())
        paintLockMark(painter, QRectF(std::max(0.0, w - h), 0, h, h), s);

    // The rectangles set here are in item coordinates and are what mousePressOperator() tests. For
    // w = 200, h = 20 and s = 1, p is 2: the close button is a 16 unit square at x 182, its
    // picture an 8 unit square at x 186, and the maximize button starts one bar height further
    // left, at x 162.
    if (isSelected() || m_bMatrix) {
        painter->save();
        painter->setPen(QPen(Qt::white, int(2 * s), Qt::SolidLine));
        painter->setBrush(QBrush(dark));
        const double p = 2 * s;
        m_closeRect = QRectF();
        m_maximizeRect = QRectF();
        QRectF close(w - h, 0, h, h);
        // A window narrower than one title bar gets no buttons; none can then be pressed.
        if (close.left() > 0) {
            close = QRectF(w - h + p, p, h - 2 * p, h - 2 * p);
            m_closeRect = close;
            painter->drawRect(close);
            painter->drawPixmap(close.adjusted(2 * p, 2 * p, -2 * p, -2 * p), m_closeNormalPixmap,
                                QRectF(m_closeNormalPixmap.rect()));
            if (!m_bMatrix) {
                // In a window too narrow for two buttons the close button remains and the maximize
                // rectangle stays empty. A matrix window gets no maximize button at all.
                const QRectF maximize = close.translated(-h, 0);
                if (maximize.left() > 0) {
                    m_maximizeRect = maximize;
                    painter->drawRect(maximize);
                    const QPixmap &picture = m_windowInfo.max ? m_restoreNormalPixmap : m_maximizeNormalPixmap;
                    painter->drawPixmap(maximize.adjusted(2 * p, 2 * p, -2 * p, -2 * p), picture, QRectF(picture.rect()));
                }
            }
        }
        painter->restore();
    } else {
        // Without visible buttons there must be nothing to hit, so the rectangles of an earlier
        // selected state are dropped.
        m_closeRect = QRectF();
        m_maximizeRect = QRectF();
    }
    painter->restore();
}

// Draws the mark in proportions of the square, so it scales with the title bar. With a side of 20
// the body is 9.2 by 7.2 at (5.4, 9) and the shackle is 6 wide, centred at x 10.
void UICanvasWindowItem::paintLockMark(QPainter *painter, const QRectF &square, double s)
{
    const double side = square.width();
    const QRectF body(square.left() + side * 0.27, square.top() + side * 0.45, side * 0.46, side * 0.36);
    const double shackle = side * 0.30;
    QPainterPath path;
    path.moveTo(body.left() + (body.width() - shackle) / 2, body.top());
    // The arc starts at the left of its box and runs clockwise over the top to the right. arcTo()
    // joins it to the start point with a straight line, which forms the left leg; the lineTo()
    // below adds the right one.
    path.arcTo(QRectF(body.center().x() - shackle / 2, square.top() + side * 0.18, shackle, shackle), 180, -180);
    path.lineTo(body.left() + (body.width() + shackle) / 2, body.top());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(Qt::white, std::max(1.0, 2 * s), Qt::SolidLine, Qt::FlatCap));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(path);
    painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::white);
    painter->drawRoundedRect(body, side * 0.05, side * 0.05);
    // The keyhole.
    painter->setBrush(fillColor().darker(200));
    painter->drawEllipse(QPointF(body.center().x(), body.top() + body.height() * 0.45), side * 0.05, side * 0.05);
    painter->restore();
}

// Returns true when a button took the press and false otherwise. An empty button rectangle
// contains no point, so buttons that were not painted cannot be hit. Any other press on a selected
// or matrix window is announced through mousePressWindow and still returns false.
bool UICanvasWindowItem::mousePressOperator(const QPointF &, const QPointF &itemPos)
{
    if (!isSelected() && !m_bMatrix)
        return false;
    UICanvasItemManager *m = manager();
    if (!m)
        return false;
    if (m_closeRect.contains(itemPos)) {
        emit m->preCloseWindow(this);
        return true;
    }
    if (m_maximizeRect.contains(itemPos)) {
        emit m->preMaximizeWindow(this);
        return true;
    }
    emit m->mousePressWindow(this);
    return false;
}

void UICanvasWindowItem::mouseMoveMoveOperator(const QPointF &scenePos, const QPointF &)
{
    setCursor(Qt::ClosedHandCursor);
    // The position is worked out from the start of the drag and not from the last step, so earlier
    // snapping does not add up. An item pressed at (100, 100) while at (80, 90) goes to (130, 90)
    // when the cursor reaches (150, 100).
    QPointF p = scenePos - m_pressScenePos + m_pressItemPos;
    const QRectF own = sceneBoundingRect();
    const double bw = own.width();
    const double bh = own.height();
    const double a = p.x() + bw;
    const double v = p.y() + bh;
    // The handle size converted to scene units, so the distance given to the snapping stays the
    // same on the display: at a view scale of 0.5 it is twice m_nHandleSize.
    const double g = (1.0 / currentViewScale()) * m_nHandleSize;

    QVector<double> xs;
    QVector<double> ys;
    const QList<UICanvasItemBase *> targets = snapTargets();
    for (UICanvasItemBase *item : targets) {
        const QRectF o = item->sceneBoundingRect();
        xs << o.left() << o.left() + o.width();
        ys << o.top() << o.top() + o.height();
        // A screen tile also offers its inner grid lines: 1920 units wide with 4 columns, it adds
        // lines at 480, 960 and 1440 from its left edge. Counting starts at 1 because the outer
        // edges are already in the lists. The node type is what justifies the static_cast.
        if (item->getCurrentNode()->getNodeType() == UICanvasItemManager::ScreenNode) {
            auto *tile = static_cast<UICanvasScreenItem *>(item);
            const int columns = tile->columnCount();
            const int rows = tile->rowCount();
            for (int i = 1; i < columns; ++i)
                xs << o.left() + (o.width() / columns) * i;
            for (int j = 1; j < rows; ++j)
                ys << o.top() + (o.height() / rows) * j;
        }
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());

    // Each side of the window is offered its signed distance to the lines: a left edge at 103
    // against a line at 100 offers 3. Every target adds two values per axis, so walking
    // neighbouring pairs reaches all lines; without targets nothing is offered.
    UICanvasSnap::Edges edges;
    for (int i = 0; i + 1 < xs.size(); ++i) {
        edges.left.offer(p.x() - xs.at(i));
        edges.left.offer(p.x() - xs.at(i + 1));
        edges.right.offer(a - xs.at(i + 1));
        edges.right.offer(a - xs.at(i));
    }
    for (int i = 0; i + 1 < ys.size(); ++i) {
        edges.top.offer(p.y() - ys.at(i));
        edges.top.offer(p.y() - ys.at(i + 1));
        edges.bottom.offer(v - ys.at(i + 1));
        edges.bottom.offer(v - ys.at(i));
    }
    setPos(UICanvasSnap::apply(p, bw, bh, edges, g));
    update();
}

void UICanvasWindowItem::mouseMoveResizeOperator(const QPointF &scenePos, const QPointF &pos)
{
    UICanvasItemBase::mouseMoveResizeOperator(scenePos, pos);
    // A change of size alone emits none of the position signals connected in the constructor, so
    // the renderer is fitted here.
    resizeRenderer();
}

// Ends a move in one of two ways. A movable window released at or beyond the border of the scene
// asks to be closed, and nothing further happens to it here. Otherwise it may take over the area
// of a virtual screen, and a change since the press is then reported.
void UICanvasWindowItem::mouseReleaseMoveOperator(const QPointF &scenePos, const QPointF &itemPos)
{
    UICanvasItemBase::mouseReleaseMoveOperator(scenePos, itemPos);
    UICanvasItemManager *m = manager();
    if (!m)
        return;
    const QRectF sceneArea = scene() ? scene()->sceneRect() : QRectF();
    // The cursor decides, not the window. The border itself counts as outside: with a scene of
    // 1920 by 1080, x = 0 and x = 1920 both do. The test measures from zero, so it relies on a
    // scene rectangle that starts at the origin.
    const bool outside = scenePos.x() <= 0 || scenePos.y() <= 0 || scenePos.x() >= sceneArea.width()
        || scenePos.y() >= sceneArea.height();
    if (m_bMoveable && outside) {
        emit m->preCloseWindow(this);
        return;
    }
    if (scene()) {
        // Descending order puts the topmost item first, so where virtual screens overlap the upper
        // one is filled and the loop ends. The window under the cursor is in the list too and is
        // passed over by its type.
        const QList<QGraphicsItem *> under = scene()->items(scenePos, Qt::IntersectsItemShape, Qt::DescendingOrder);
        for (QGraphicsItem *item : under) {
            if (item->type() != kVirtualScreenType)
                continue;
            const QRectF area = item->sceneBoundingRect();
            setPos(area.topLeft());
            setSize(QSize(qRound(area.width()), qRound(area.height())));
            // Called for its side effect: the record takes over the new position and size before
            // preMoveWindow is emitted.
            getWindowInfo();
            break;
        }
    }
    // Compared with the state at the press, after any fit to a virtual screen, so a click that
    // changes nothing sends no signal.
    const bool moved = pos() != m_pressItemPos;
    if (moved || m_size != m_pressSize)
        emit m->preMoveWindow(this);
}

void UICanvasWindowItem::mouseReleaseResizeOperator(const QPointF &scenePos, const QPointF &pos)
{
    UICanvasItemBase::mouseReleaseResizeOperator(scenePos, pos);
    if (m_size == m_pressSize)
        return;
    if (UICanvasItemManager *m = manager())
        emit m->preResizeWindow(this);
}

// Lock stays available on a locked window, as the way to unlock it, while the other entries are
// disabled. The state is read from the selectable flag. A matrix window offers Close alone, and
// that only with both its input and its output card present. Without a manager the menu opens but
// its entries do nothing.
void UICanvasWindowItem::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    UICanvasItemManager *m = manager();
    const bool selectable = flags() & QGraphicsItem::ItemIsSelectable;
    QMenu menu;
    QAction *top = menu.addAction(tr("MoveTop"));
    QAction *bottom = menu.addAction(tr("MoveBottom"));
    QAction *lock = menu.addAction(tr("Lock"));
    QAction *close = menu.addAction(tr("Close"));
    lock->setCheckable(true);
    lock->setChecked(!selectable);
    top->setEnabled(selectable);
    bottom->setEnabled(selectable);
    close->setEnabled(selectable);
    if (m_bMatrix) {
        top->setVisible(false);
        bottom->setVisible(false);
        lock->setVisible(false);
        const bool valid = NET_SDK::isCardPresent(UICanvasPortSource::inputPort(m_windowInfo.source).type)
            && NET_SDK::isCardPresent(UICanvasPortSource::outputPort(m_windowInfo.windowIndex).type);
        close->setVisible(valid);
    }
    if (m) {
        connect(top, &QAction::triggered, m, [this, m]() { emit m->topWindow(this); });
        connect(bottom, &QAction::triggered, m, [this, m]() { emit m->bottomWindow(this); });
        connect(close, &QAction::triggered, m, [this, m]() { emit m->preCloseWindow(this); });
        connect(lock, &QAction::triggered, m, [this, m](bool checked) {
            if (!checked) {
                // The flag has to come back first, because Qt does not select an item that is not
                // selectable. In the other direction, clearing the flag also deselects the window.
                setFlag(QGraphicsItem::ItemIsSelectable, true);
                setSelected(true);
            } else {
                setFlag(QGraphicsItem::ItemIsSelectable, false);
            }
            // Stored before the signal, so that a receiver reading the record finds the new state.
            m_windowInfo.lock = checked;
            emit m->lockWindow(this);
        });
    }
    menu.exec(event->screenPos());
    event->accept();
}

void UICanvasWindowItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    // A locked or maximized window sends no signal, but the base class receives the double click
    // in either case.
    if (!m_windowInfo.lock && !m_windowInfo.max) {
        if (UICanvasItemManager *m = manager())
            emit m->doubleClickWindow(this);
    }
    UICanvasItemBase::mouseDoubleClickEvent(event);
}

void UICanvasWindowItem::dragEnterEvent(QGraphicsSceneDragDropEvent *event)
{
    QMap<int, QVariant> roles;
    if (UICanvasScene::readDragRow(event->mimeData(), roles) && roles.value(257).toString() == QLatin1String("input")) {
        event->accept();
        m_bDragHighlight = true;
        update();
        return;
    }
    // The base handler runs first and ignore() has the last word, so a row that is not an input is
    // refused.
    QGraphicsObject::dragEnterEvent(event);
    event->ignore();
}

void UICanvasWindowItem::dragLeaveEvent(QGraphicsSceneDragDropEvent *)
{
    m_bDragHighlight = false;
    update();
}

// The highlight is cleared first, since a drop ends the drag without a leave event. An input row
// is passed on as the integers of roles 256 and 258; another row of item model data is accepted
// with IgnoreAction, so its source learns that nothing was taken. Data in other formats leaves the
// event as it came.
void UICanvasWindowItem::dropEvent(QGraphicsSceneDragDropEvent *event)
{
    m_bDragHighlight = false;
    if (hasItemModelData(event->mimeData())) {
        QMap<int, QVariant> roles;
        if (UICanvasScene::readDragRow(event->mimeData(), roles) && roles.value(257).toString() == QLatin1String("input")) {
            if (UICanvasItemManager *m = manager())
                emit m->droppedWindow(this, roles.value(256).toInt(), roles.value(258).toInt());
        } else {
            event->setDropAction(Qt::IgnoreAction);
        }
        event->accept();
    }
    update();
}
