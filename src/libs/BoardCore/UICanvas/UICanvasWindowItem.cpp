#include "UICanvasWindowItem.h"

#include "UICanvasItemManager.h"
#include "UICanvasScreenItem.h"
#include "UICanvasView.h"

#include "NDNodeBase.h"

#include <QCursor>
#include <QGraphicsScene>
#include <QPainter>

#include <algorithm>

UICanvasWindowItem::UICanvasWindowItem(QGraphicsItem *parent)
    : UICanvasItemBase(parent)
{
    setAcceptDrops(true);
    setAcceptHoverEvents(true);
    setItemResizeable(false);
    setItemMoveable(false);
}

void UICanvasWindowItem::setWindowInfo(const NET_SDK::_WINDOW_INFO &info)
{
    m_windowInfo = info;
    if (!m_bMatrix) {
        setFlag(QGraphicsItem::ItemIsSelectable, !info.lock);
        setItemResizeable(!info.max);
        setItemMoveable(!info.max);
    }
    update();
}

NET_SDK::_WINDOW_INFO UICanvasWindowItem::getWindowInfo()
{
    m_windowInfo.zIndex = int(zValue() - 1);
    m_windowInfo.x = int(pos().x());
    m_windowInfo.y = int(pos().y());
    m_windowInfo.w = int(getCustomRect().width());
    m_windowInfo.h = int(getCustomRect().height());
    return m_windowInfo;
}

void UICanvasWindowItem::resizeRenderer()
{
}

void UICanvasWindowItem::customPaint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(40, 110, 160));
    painter->drawRect(getCustomRect());
    painter->restore();
}

void UICanvasWindowItem::mouseMoveMoveOperator(const QPointF &scenePos, const QPointF &)
{
    setCursor(Qt::ClosedHandCursor);
    QPointF p = scenePos - m_pressScenePos + m_pressItemPos;
    const QRectF own = sceneBoundingRect();
    const double bw = own.width();
    const double bh = own.height();
    const double a = p.x() + bw;
    const double v = p.y() + bh;
    const double g = (1.0 / currentViewScale()) * m_nHandleSize;

    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    if (!manager)
        return;
    const QStringList names = manager->getAllNodeNames();
    const bool virtualScreens = std::any_of(names.cbegin(), names.cend(), [](const QString &name) {
        return name.contains(QLatin1String("VirtualScreenNode"));
    });
    const QLatin1String screenPrefix = virtualScreens ? QLatin1String("VirtualScreenNode") : QLatin1String("ScreenNode");

    QVector<double> xs;
    QVector<double> ys;
    for (const QString &name : names) {
        const bool screen = name.startsWith(screenPrefix);
        const bool window = name.startsWith(QLatin1String("WindowNode"));
        if (!screen && !window)
            continue;
        const QSharedPointer<UICanvasItemBase> item = manager->getCanvasItem(name);
        if (!item || item.data() == this)
            continue;
        const QRectF o = item->sceneBoundingRect();
        xs << o.left() << o.left() + o.width();
        ys << o.top() << o.top() + o.height();
        if (item->getCurrentNode()->getNodeType() == UICanvasItemManager::ScreenNode) {
            auto *tile = static_cast<UICanvasScreenItem *>(item.data());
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

    auto offer = [](double &d, double c) {
        if (d == 0 || qAbs(c) < qAbs(d))
            d = c;
    };
    double dL = 0, dR = 0, dT = 0, dB = 0;
    for (int i = 0; i + 1 < xs.size(); ++i) {
        offer(dL, p.x() - xs.at(i));
        offer(dL, p.x() - xs.at(i + 1));
        offer(dR, a - xs.at(i + 1));
        offer(dR, a - xs.at(i));
    }
    for (int i = 0; i + 1 < ys.size(); ++i) {
        offer(dT, p.y() - ys.at(i));
        offer(dT, p.y() - ys.at(i + 1));
        offer(dB, v - ys.at(i + 1));
        offer(dB, v - ys.at(i));
    }
    if (0 < qAbs(dL) && qAbs(dL) <= qAbs(dR) && qAbs(dL) <= g)
        p.setX(p.x() - dL);
    else if (0 < qAbs(dR) && qAbs(dR) <= g && qAbs(dR) <= qAbs(dL))
        p.setX(a - dR - bw);
    if (0 < qAbs(dT) && qAbs(dT) <= qAbs(dB) && qAbs(dT) <= g)
        p.setY(p.y() - dT);
    else if (0 < qAbs(dB) && qAbs(dB) <= g && qAbs(dB) <= qAbs(dT))
        p.setY(v - dB - bh);

    setPos(p);
    update();
}

void UICanvasWindowItem::mouseMoveResizeOperator(const QPointF &scenePos, const QPointF &pos)
{
    UICanvasItemBase::mouseMoveResizeOperator(scenePos, pos);
    resizeRenderer();
}

void UICanvasWindowItem::mouseReleaseMoveOperator(const QPointF &scenePos, const QPointF &itemPos)
{
    UICanvasItemBase::mouseReleaseMoveOperator(scenePos, itemPos);
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    if (!manager)
        return;
    const QRectF sceneArea = scene() ? scene()->sceneRect() : QRectF();
    const bool outside = scenePos.x() <= 0 || scenePos.y() <= 0 || scenePos.x() >= sceneArea.width()
        || scenePos.y() >= sceneArea.height();
    if (m_bMoveable && outside) {
        emit manager->preCloseWindow(this);
        return;
    }
    if (scene()) {
        const QList<QGraphicsItem *> under = scene()->items(scenePos, Qt::IntersectsItemShape, Qt::DescendingOrder);
        for (QGraphicsItem *item : under) {
            if (item->type() != UserType + 4)
                continue;
            const QRectF area = item->sceneBoundingRect();
            setPos(area.topLeft());
            setSize(QSize(qRound(area.width()), qRound(area.height())));
            getWindowInfo();
            break;
        }
    }
    if (pos() != m_pressItemPos || m_size != m_pressSize)
        emit manager->preMoveWindow(this);
}

void UICanvasWindowItem::mouseReleaseResizeOperator(const QPointF &scenePos, const QPointF &pos)
{
    UICanvasItemBase::mouseReleaseResizeOperator(scenePos, pos);
    if (m_size == m_pressSize)
        return;
    if (UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager())
        emit manager->preResizeWindow(this);
}
