/*
 * Records a hand-drawn line point by point and paints it as one path in the outline colour and
 * width held by its node. Drawing runs in a fixed order: setStartPos, then addPoint for further
 * points, then endDrawPos, which moves the item to the line's centre. Loading replays the stored
 * points through the same three calls, so a restored line is built just as a drawn one.
 */
#include "UICanvasPathItem.h"

#include "NDAttributeGroup.h"
#include "NDAttributeTypes.h"
#include "NDNodeBase.h"

#include <QJsonObject>
#include <QPainter>
#include <QStringList>

UICanvasPathItem::UICanvasPathItem(QGraphicsItem *parent)
    : UICanvasItemBase(parent)
{
    NDAttributeGroup *group = m_pNode->addAttributeGroup(QStringLiteral("Item Attribute"), tr("Item Attribute"));
    m_pOutlineWidthAttr = new NDIntAttribute(m_pNode);
    m_pOutlineWidthAttr->setDisplayName(tr("OutLine Width: "));
    m_pOutlineWidthAttr->setName(QStringLiteral("outlineWidth"));
    m_pOutlineWidthAttr->setValueRange(1, 20);
    m_pOutlineWidthAttr->setValue(QVariant(1), false);
    m_pOutlineColorAttr = new NDColorAttribute(m_pNode);
    m_pOutlineColorAttr->setDisplayName(tr("OutLine Color: "));
    m_pOutlineColorAttr->setName(QStringLiteral("outlineColor"));
    m_pOutlineColorAttr->setValue(QVariant(QColor(10, 10, 10)), false);
    m_pNode->addAttribute(group, m_pOutlineWidthAttr);
    m_pNode->addAttribute(group, m_pOutlineColorAttr);
    connect(m_pOutlineWidthAttr, &NDAttributeBase::valueChanged, this, [this]() { update(); });
    connect(m_pOutlineColorAttr, &NDAttributeBase::valueChanged, this, [this]() { update(); });
    // The path is painted as recorded and is not scaled to m_size, so a resize would change the
    // rectangle but not the line.
    setItemResizeable(false);
}

UICanvasPathItem::~UICanvasPathItem() = default;

void UICanvasPathItem::setStartPos(const QPointF &scenePos)
{
    const QPointF local = mapFromScene(scenePos);
    m_points.append(local);
    m_path.moveTo(local);
    const QRectF bounds = m_path.boundingRect();
    prepareGeometryChange();
    m_size = QSize(int(bounds.width()), int(bounds.height()));
    update();
}

void UICanvasPathItem::addPoint(const QPointF &scenePos)
{
    // m_size is left alone here; endDrawPos takes it from the finished path.
    const QPointF local = mapFromScene(scenePos);
    m_path.lineTo(local);
    m_points.append(local);
    update();
}

// Moves the item to the line's centre and shifts the path back by as much, so the line stays where
// it was drawn. With the item at the origin, points (100,50) and (300,150) give a 200 by 100 box,
// position (200,100) and a path from (-100,-50) to (100,50). m_points keeps the recorded values,
// which are the ones stored.
void UICanvasPathItem::endDrawPos()
{
    const QRectF r = m_path.boundingRect();
    const QPointF centre = r.center();
    prepareGeometryChange();
    m_size = QSize(int(r.width()), int(r.height()));
    setPos(centre);
    m_path.translate(-centre);
    update();
}

QRectF UICanvasPathItem::getCustomRect() const
{
    // The halves are integer divisions: a width of 201 gives a left edge of -100 and a right edge
    // of 101.
    return QRectF(-(m_size.width() / 2), -(m_size.height() / 2), m_size.width(), m_size.height());
}

void UICanvasPathItem::customPaint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->save();
    painter->setPen(QPen(QBrush(m_pOutlineColorAttr->getValue().value<QColor>()), m_pOutlineWidthAttr->getValue().toInt()));
    painter->drawPath(m_path);
    painter->restore();
}

QString UICanvasPathItem::pointDataText(const QVector<QPointF> &points)
{
    QStringList parts;
    parts.reserve(points.size());
    for (const QPointF &point : points)
        parts.append(QStringLiteral("(%1,%2)").arg(point.x()).arg(point.y()));
    return parts.join(QLatin1Char(';'));
}

QVector<QPointF> UICanvasPathItem::parsePointData(const QString &text)
{
    QVector<QPointF> points;
    const QStringList parts = text.split(QLatin1Char(';'));
    for (const QString &part : parts) {
        // Empty text splits into one empty part, which the length test drops, so it yields no
        // points.
        if (part.size() < 2 || !part.startsWith(QLatin1Char('(')) || !part.endsWith(QLatin1Char(')')))
            continue;
        const QStringList values = part.mid(1, part.size() - 2).split(QLatin1Char(','));
        if (values.size() != 2)
            continue;
        bool okX = false;
        bool okY = false;
        const double x = values.at(0).toDouble(&okX);
        const double y = values.at(1).toDouble(&okY);
        if (!okX || !okY || !qIsFinite(x) || !qIsFinite(y))
            continue;
        points.append(QPointF(x, y));
    }
    return points;
}

QJsonObject UICanvasPathItem::getStoreJson(int offset)
{
    QJsonObject json = UICanvasItemBase::getStoreJson(offset);
    json.insert(QStringLiteral("PointData"), pointDataText(m_points));
    return json;
}

void UICanvasPathItem::fillJsonInfo(const QJsonObject &json)
{
    const QVector<QPointF> points = parsePointData(json.value(QStringLiteral("PointData")).toString());
    // The points were recorded with the line at the origin; rebuild the shape there so that
    // the restored points equal the stored ones. The stored attributes then place the line.
    m_points.clear();
    m_path = QPainterPath();
    setPos(0, 0);
    for (int i = 0; i < points.size(); ++i) {
        if (i == 0)
            setStartPos(points.at(i));
        else
            addPoint(points.at(i));
    }
    // Without points the path has empty bounds and the size becomes 0 by 0.
    endDrawPos();
    UICanvasItemBase::fillJsonInfo(json);
}
