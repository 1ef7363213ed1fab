/*
 * Gives canvas tiles their frame settings, even x and width, and shared painting helpers. The
 * settings are read each time the frame is painted, and writeFrameKey serialises the same values
 * so that a subclass can tell when a stored picture no longer matches. Edits of the x and width
 * attributes pass through makeEven, while setSize writes the size directly. Both places here that
 * write m_size report it to UICanvasLayerTally afterwards.
 */
#include "UICanvasTileItemBase.h"

#include "UICanvasItemManager.h"
#include "UICanvasLayerTally.h"

#include "NDAttributeTypes.h"

#include <QDataStream>
#include <QPainter>

namespace {

// The setting belongs to no node; its QObject parent, the owner, deletes it.
template<typename T>
T *makeSetting(QObject *owner, const QString &display, const QString &name, const QVariant &value)
{
    auto *attribute = new T(nullptr);
    attribute->setParent(owner);
    attribute->setDisplayName(display);
    attribute->setName(name);
    attribute->setValue(value, false);
    return attribute;
}

} // namespace

UICanvasTileItemBase::UICanvasTileItemBase(QGraphicsItem *parent)
    : UICanvasItemBase(parent)
{
    setAcceptDrops(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    initAttribute();
    setItemResizeable(false);
    setItemMoveable(false);
}

UICanvasTileItemBase::~UICanvasTileItemBase() = default;

void UICanvasTileItemBase::initAttribute()
{
    // Paint settings of the item itself, outside its node; nothing changes them later.
    m_pRoundedAttr = makeSetting<NDBoolAttribute>(this, tr("Is Rounded: "), QStringLiteral("bRounded"), QVariant(false));
    m_pFillFlagAttr = makeSetting<NDBoolAttribute>(this, tr("Is Fill Color: "), QStringLiteral("bFillColor"), QVariant(false));
    m_pFillColorAttr = makeSetting<NDColorAttribute>(this, tr("Fill Color: "), QStringLiteral("fillColor"),
                                                     QVariant(QColor(43, 43, 48, 204)));
    m_pFillColorAttr->setEnable(false);
    m_pOutlineAttr = makeSetting<NDBoolAttribute>(this, tr("Show OutLine: "), QStringLiteral("bOutline"), QVariant(true));
    m_pOutlineWidthAttr = makeSetting<NDIntAttribute>(this, tr("OutLine Width: "), QStringLiteral("outlineWidth"), QVariant(2));
    m_pOutlineWidthAttr->setValueRange(1, 20);
    m_pOutlineColorAttr = makeSetting<NDColorAttribute>(this, tr("OutLine Color: "), QStringLiteral("outlineColor"),
                                                        QVariant(QColor(Qt::white)));

    connect(m_pRoundedAttr, &NDAttributeBase::valueChanged, this, &UICanvasTileItemBase::onRoundValueChanged);
    for (NDAttributeBase *attribute : {static_cast<NDAttributeBase *>(m_pFillFlagAttr),
                                       static_cast<NDAttributeBase *>(m_pFillColorAttr),
                                       static_cast<NDAttributeBase *>(m_pOutlineAttr),
                                       static_cast<NDAttributeBase *>(m_pOutlineWidthAttr),
                                       static_cast<NDAttributeBase *>(m_pOutlineColorAttr)}) {
        connect(attribute, &NDAttributeBase::valueChanged, this, &UICanvasTileItemBase::onValueChanged);
    }

    // A step of 2 keeps an even value even when it is stepped; the handlers connected below catch
    // odd values entered in other ways.
    m_pXAttr->setSingleStep(2);
    m_pWidthAttr->setSingleStep(2);
    connect(m_pXAttr, &NDAttributeBase::valueChanged, this, [this](QVariant value) { makeEven(m_pXAttr, value); });
    connect(m_pWidthAttr, &NDAttributeBase::valueChanged, this, [this](QVariant value) { makeEven(m_pWidthAttr, value); });
}

// Lowers an odd value by one, so 7 becomes 6 and -3 becomes -4; the remainder of -3 is -1, which
// also counts as odd. If the write signals again, the second call sees an even value and returns,
// which ends the recursion.
void UICanvasTileItemBase::makeEven(NDAttributeBase *attribute, const QVariant &value)
{
    const int v = value.toInt();
    if (v % 2 == 0)
        return;
    // The correction belongs to the edit that brought the odd value: that edit is the one
    // undo step, so the even value is written without a step of its own.
    attribute->setValue(QVariant(int(v - 1)), false);
    // Sent after the correction so that listeners read the even value. Without a current manager
    // nothing is sent.
    if (UICanvasItemManager *m = UICanvasItemManager::getCurrentCanvasManager())
        emit m->itemSelectedChanged();
}

void UICanvasTileItemBase::onRoundValueChanged(QVariant value)
{
    const bool rounded = value.toBool();
    setItemResizeable(true);
    setItemResizeRatio(rounded, 1.0);
    if (rounded) {
        prepareGeometryChange();
        m_size.setHeight(m_size.width());
        // Must follow the new height, so that the tally works with the final size. Switching the
        // flag off leaves the size alone and needs no report.
        UICanvasLayerTally::itemChanged(this);
    }
    update();
}

void UICanvasTileItemBase::onValueChanged()
{
    update();
}

// Bypasses the width attribute, so makeEven doesn't run for a width given here.
void UICanvasTileItemBase::setSize(int width, int height)
{
    prepareGeometryChange();
    m_size = QSize(width, height);
    UICanvasLayerTally::itemChanged(this);
    update();
}

void UICanvasTileItemBase::setFramePenAndBrush(QPainter *painter, double scale) const
{
    // The width is cut to a whole number: outline 2 at scale 0.5 gives 1, and at scale 0.25 gives
    // 0. Qt draws a pen of width 0 one pixel wide at any zoom, so the frame stays visible.
    if (m_pOutlineAttr->getValue().toBool())
        painter->setPen(QPen(QBrush(m_pOutlineColorAttr->getValue().value<QColor>()), int(scale * outlineWidth())));
    else
        painter->setPen(Qt::NoPen);
    if (m_pFillFlagAttr->getValue().toBool())
        painter->setBrush(QBrush(m_pFillColorAttr->getValue().value<QColor>()));
    else
        painter->setBrush(Qt::NoBrush);
}

// Covers the five settings that setFramePenAndBrush reads. A setting added there has to be added
// here too, or two different frames would share a key. The scale isn't included.
void UICanvasTileItemBase::writeFrameKey(QDataStream &out) const
{
    out << m_pOutlineAttr->getValue() << m_pOutlineColorAttr->getValue() << m_pOutlineWidthAttr->getValue()
        << m_pFillFlagAttr->getValue() << m_pFillColorAttr->getValue();
}

int UICanvasTileItemBase::outlineWidth() const
{
    return m_pOutlineWidthAttr->getValue().toInt();
}

// Dividing by the zoom cancels the painter's scaling: 12 points at zoom 2 become 6 and show as 12
// again. The zoom must not be zero.
void UICanvasTileItemBase::setLabelPenAndFont(QPainter *painter, double zoom)
{
    QPen pen = painter->pen();
    pen.setStyle(Qt::SolidLine);
    pen.setColor(Qt::white);
    painter->setPen(pen);
    QFont font = painter->font();
    // A font set in pixels reports a point size of -1 and is left unscaled.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() / zoom);
    painter->setFont(font);
}

// The comparison is exact and case-sensitive, so "Input" doesn't match.
bool UICanvasTileItemBase::isSourceKind(const QString &kind)
{
    return kind == QLatin1String("input") || kind == QLatin1String("output") || kind == QLatin1String("ipc");
}
