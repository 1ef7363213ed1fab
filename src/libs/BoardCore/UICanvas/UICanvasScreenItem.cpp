#include "UICanvasScreenItem.h"

#include <QPainter>

UICanvasScreenItem::UICanvasScreenItem(QGraphicsItem *parent)
    : UICanvasItemBase(parent)
{
    setAcceptDrops(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setItemResizeable(false);
    setItemMoveable(false);
}

void UICanvasScreenItem::setScreenMapInfo(const NET_SDK::_SCREEN_MAP_INFO &info)
{
    m_screenMapInfo = info;
}

NET_SDK::_SCREEN_MAP_INFO UICanvasScreenItem::getScreenMapInfo()
{
    m_screenMapInfo.x = int(pos().x());
    m_screenMapInfo.y = int(pos().y());
    m_screenMapInfo.w = int(getCustomRect().width());
    m_screenMapInfo.h = int(getCustomRect().height());
    return m_screenMapInfo;
}

void UICanvasScreenItem::setResourceLimited(bool limited)
{
    if (m_bLimited == limited)
        return;
    m_bLimited = limited;
    update();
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

void UICanvasScreenItem::customPaint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF rect = getCustomRect();
    if (!m_pixmap.isNull())
        painter->drawPixmap(rect.toRect(), m_pixmap);
    if (m_bLimited)
        painter->fillRect(rect, Qt::darkRed);
    const double scale = painter->transform().m11();
    const double s = qFuzzyIsNull(scale) ? 1.0 : 1.0 / scale;
    painter->save();
    painter->setPen(QPen(Qt::white, int(s * 2)));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect);
    painter->restore();
}
