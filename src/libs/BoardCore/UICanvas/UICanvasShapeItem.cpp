/*
 * Builds the outline and fill settings of a drawable canvas shape as node attributes and paints
 * from them. Painting reads the attributes afresh, so a changed colour, flag or width needs no
 * more than a repaint. The rounded flag is the exception, because it also changes the size and the
 * resize rule. The shape itself comes from the subclass through drawShape, which gets a painter
 * with pen and brush in place.
 */
#include "UICanvasShapeItem.h"

#include "NDAttributeGroup.h"
#include "NDAttributeTypes.h"
#include "NDNodeBase.h"

#include <QPainter>

UICanvasShapeItem::UICanvasShapeItem(const AttributeTexts &texts, QGraphicsItem *parent)
    : UICanvasItemBase(parent)
{
    initAttribute(texts);
}

UICanvasShapeItem::~UICanvasShapeItem() = default;

void UICanvasShapeItem::initAttribute(const AttributeTexts &texts)
{
    NDAttributeGroup *group = m_pNode->addAttributeGroup(QStringLiteral("Item Attribute"), texts.group);
    // Each attribute gets its names and start value before it joins the group. The change slots
    // are connected further down, so filling in the defaults can't run them.
    auto add = [this, group](NDAttributeBase *attribute, const QString &display, const QString &name, const QVariant &value) {
        attribute->setDisplayName(display);
        attribute->setName(name);
        attribute->setValue(value, false);
        m_pNode->addAttribute(group, attribute);
    };
    m_pRoundedAttr = new NDBoolAttribute(m_pNode);
    add(m_pRoundedAttr, texts.rounded, QStringLiteral("bRounded"), QVariant(false));
    m_pFillFlagAttr = new NDBoolAttribute(m_pNode);
    add(m_pFillFlagAttr, texts.fillFlag, QStringLiteral("bFillColor"), QVariant(false));
    m_pFillColorAttr = new NDColorAttribute(m_pNode);
    m_pFillColorAttr->setEnable(false);
    add(m_pFillColorAttr, texts.fillColor, QStringLiteral("fillColor"), QVariant(QColor(150, 150, 150)));
    m_pOutlineAttr = new NDBoolAttribute(m_pNode);
    add(m_pOutlineAttr, texts.outline, QStringLiteral("bOutline"), QVariant(true));
    m_pOutlineWidthAttr = new NDIntAttribute(m_pNode);
    m_pOutlineWidthAttr->setValueRange(1, 20);
    add(m_pOutlineWidthAttr, texts.outlineWidth, QStringLiteral("outlineWidth"), QVariant(1));
    m_pOutlineColorAttr = new NDColorAttribute(m_pNode);
    add(m_pOutlineColorAttr, texts.outlineColor, QStringLiteral("outlineColor"), QVariant(QColor(10, 10, 10)));

    connect(m_pRoundedAttr, &NDAttributeBase::valueChanged, this, &UICanvasShapeItem::onRoundValueChanged);
    for (NDAttributeBase *attribute : {static_cast<NDAttributeBase *>(m_pFillFlagAttr),
                                       static_cast<NDAttributeBase *>(m_pFillColorAttr),
                                       static_cast<NDAttributeBase *>(m_pOutlineAttr),
                                       static_cast<NDAttributeBase *>(m_pOutlineWidthAttr),
                                       static_cast<NDAttributeBase *>(m_pOutlineColorAttr)}) {
        connect(attribute, &NDAttributeBase::valueChanged, this, &UICanvasShapeItem::onValueChanged);
    }
}

void UICanvasShapeItem::setSize(int width, int height)
{
    // Qt needs this call before the bounds change, or the scene index keeps the old area and
    // leaves stale pixels behind.
    prepareGeometryChange();
    m_size = QSize(width, height);
    update();
}

// Turning the flag on copies the width into the height, so 300 x 200 becomes 300 x 300. Turning it
// off lifts the fixed ratio but keeps the square, as the former height isn't stored.
void UICanvasShapeItem::onRoundValueChanged(QVariant value)
{
    // Rounded keeps width and height equal; the "height" attribute follows at the next write
    // of the size.
    const bool rounded = value.toBool();
    setItemResizeable(true);
    setItemResizeRatio(rounded, 1.0);
    if (rounded) {
        prepareGeometryChange();
        m_size.setHeight(m_size.width());
    }
    update();
}

void UICanvasShapeItem::onValueChanged()
{
    update();
}

void UICanvasShapeItem::customPaint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // The save and restore pair keeps the pen and brush set here, and whatever drawShape changes,
    // away from later painting.
    painter->save();
    if (m_pOutlineAttr->getValue().toBool())
        painter->setPen(QPen(QBrush(m_pOutlineColorAttr->getValue().value<QColor>()), m_pOutlineWidthAttr->getValue().toInt()));
    else
        painter->setPen(Qt::NoPen);
    if (m_pFillFlagAttr->getValue().toBool())
        painter->setBrush(QBrush(m_pFillColorAttr->getValue().value<QColor>()));
    else
        painter->setBrush(Qt::NoBrush);
    drawShape(painter, getCustomRect());
    painter->restore();
}
