/*
 * Keeps a caption's text, font and box size in step and paints them as vector outlines. Text and
 * font changes run through setCurrentText and setCurrentFont, which both end in fitToText, while
 * setScreenOSDInfo takes a whole record including a fixed box. Painting fills the box first and
 * then draws three paths that updatePaths caches. Colours, pen width and the fill flag are read
 * from their attributes at paint time and so stay outside that cache.
 */
#include "UICanvasTextItem.h"

#include "UICanvasPaintCache.h"

#include "NDAttributeTypes.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

namespace {

// Creates a setting with no node and makes the owner its QObject parent, so it is deleted along
// with the item.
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

UICanvasTextItem::UICanvasTextItem(QGraphicsItem *parent)
    : UICanvasItemBase(parent)
    , m_font(QApplication::font())
{
    // The order matters: the point size seeds the font size setting, and setCurrentText writes to
    // the text setting that initAttribute creates.
    m_font.setPointSize(25);
    setItemResizeable(false);
    initAttribute();
    setCurrentText(QStringLiteral("Canvas"));
}

UICanvasTextItem::~UICanvasTextItem() = default;

void UICanvasTextItem::initAttribute()
{
    // Caption settings of the item itself, outside its node: set only from the caption record.
    m_pFontSizeAttr = makeSetting<NDIntAttribute>(this, tr("Font Size: "), QStringLiteral("fontSize"), QVariant(m_font.pointSize()));
    m_pFontSizeAttr->setValueRange(1, 255);
    m_pPenSizeAttr = makeSetting<NDIntAttribute>(this, tr("Pen Size: "), QStringLiteral("penSize"), QVariant(1));
    m_pPenSizeAttr->setValueRange(1, 10);
    m_pTextColorAttr = makeSetting<NDColorAttribute>(this, tr("Text Color: "), QStringLiteral("textColor"), QVariant(QColor(Qt::white)));
    m_pFillFlagAttr = makeSetting<NDBoolAttribute>(this, tr("Is Fill Color: "), QStringLiteral("bFillColorOutline"), QVariant(true));
    m_pFillColorAttr = makeSetting<NDColorAttribute>(this, tr("Fill Color: "), QStringLiteral("fillColor"), QVariant(QColor(Qt::blue)));
    m_pTextAttr = makeSetting<NDStringAttribute>(this, tr("Text: "), QStringLiteral("text"), QVariant(m_text));
    m_pTextAttr->setShowButton(false);

    connect(m_pFontSizeAttr, &NDAttributeBase::valueChanged, this, &UICanvasTextItem::onFontSizeValueChanged);
    connect(m_pPenSizeAttr, &NDAttributeBase::valueChanged, this, &UICanvasTextItem::onValueChanged);
    connect(m_pTextColorAttr, &NDAttributeBase::valueChanged, this, &UICanvasTextItem::onValueChanged);
    connect(m_pFillFlagAttr, &NDAttributeBase::valueChanged, this, &UICanvasTextItem::onValueChanged);
    connect(m_pFillColorAttr, &NDAttributeBase::valueChanged, this, &UICanvasTextItem::onValueChanged);
    connect(m_pTextAttr, &NDAttributeBase::valueChanged, this, &UICanvasTextItem::onTextValueChanged);
}

void UICanvasTextItem::fitToText()
{
    // Only the width and height of the bounds are used. Their origin is relative to the text's
    // baseline, and baseline() places the text in the box instead.
    const QRect bounds = QFontMetrics(m_font).boundingRect(m_text);
    UICanvasItemBase::setSize(bounds.width(), bounds.height());
    prepareGeometryChange();
    update();
}

void UICanvasTextItem::setCurrentText(const QString &text)
{
    m_text = text;
    // onTextValueChanged calls this method, so the connection is lifted during the write.
    // Otherwise a change signal from the attribute would lead straight back in here.
    disconnect(m_pTextAttr, &NDAttributeBase::valueChanged, this, &UICanvasTextItem::onTextValueChanged);
    m_pTextAttr->setValue(QVariant(text), false);
    connect(m_pTextAttr, &NDAttributeBase::valueChanged, this, &UICanvasTextItem::onTextValueChanged);
    fitToText();
}

void UICanvasTextItem::setCurrentFont(const QFont &font)
{
    m_font = font;
    fitToText();
}

void UICanvasTextItem::onTextValueChanged(QVariant text)
{
    setCurrentText(text.toString());
    update();
}

void UICanvasTextItem::onFontSizeValueChanged(QVariant fontSize)
{
    // Working on a copy of the current font changes the point size alone; family, weight and
    // decorations stay.
    QFont font = m_font;
    font.setPointSize(fontSize.toInt());
    setCurrentFont(font);
    update();
}

void UICanvasTextItem::onValueChanged()
{
    update();
}

// Applies a caption record without undo steps. The font is stored first so that the font size slot
// starts from the record's font. m_text isn't assigned here; it follows through
// onTextValueChanged.
void UICanvasTextItem::setScreenOSDInfo(const NET_SDK::_SCREEN_OSD_INFO &info)
{
    m_osdInfo = info;
    m_font = info.font;
    m_pXAttr->setValue(QVariant(info.x), false);
    m_pYAttr->setValue(QVariant(info.y), false);
    m_pFontSizeAttr->setValue(QVariant(m_font.pointSize()), false);
    m_pTextAttr->setValue(QVariant(info.content), false);
    m_pTextColorAttr->setValue(QVariant(info.foreground), false);
    m_pFillFlagAttr->setValue(QVariant(!info.transparent), false);
    m_pFillColorAttr->setValue(QVariant(info.background), false);
    // The size comes last because the text and font size slots call fitToText, which would replace
    // the record's box with one measured from the text.
    UICanvasItemBase::setSize(info.w, info.h);
    prepareGeometryChange();
    update();
}

// Returns the record as setScreenOSDInfo last received it; later changes to text, font or position
// aren't merged in.
NET_SDK::_SCREEN_OSD_INFO UICanvasTextItem::getScreenOSDInfo() const
{
    return m_osdInfo;
}

// Start point for addText, which expects the baseline and not the top of the letters. With a box
// 40 high and a descent of 8 the text sits at y = 32, leaving room for the descenders.
QPointF UICanvasTextItem::baseline() const
{
    const QRectF r = getCustomRect();
    return QPointF(r.left(), r.height() - QFontMetrics(m_font).descent());
}

void UICanvasTextItem::updatePaths() const
{
    // The height belongs to the cache key because baseline() depends on it: a taller box moves the
    // text down even when text and font are the same.
    const double height = getCustomRect().height();
    if (m_bPathsValid && m_pathText == m_text && m_pathFont == m_font && m_pathHeight == height)
        return;
    m_pathText = m_text;
    m_pathFont = m_font;
    m_pathHeight = height;
    m_textPath = QPainterPath();
    m_textPath.addText(baseline(), m_font, m_text);
    // Both decoration paths are derived from m_textPath, so it has to be rebuilt before them.
    m_strikePath = decorationPath(m_textPath, true);
    m_underlinePath = decorationPath(m_textPath, false);
    m_bPathsValid = true;
}

QPainterPath UICanvasTextItem::decorationPath(const QPainterPath &decorated, bool strikeOut) const
{
    if (strikeOut ? !m_font.strikeOut() : !m_font.underline())
        return QPainterPath();
    // Only the decoration asked for is removed. With strike-out and underline both on, the
    // strike-out pass keeps the underline in both paths, so it cancels out below.
    QFont plain = m_font;
    if (strikeOut)
        plain.setStrikeOut(false);
    else
        plain.setUnderline(false);
    QPainterPath bare;
    bare.addText(baseline(), plain, m_text);
    // Union minus intersection leaves what just one of the two paths covers, which is the
    // decoration line.
    return decorated.united(bare).subtracted(decorated.intersected(bare));
}

QPainterPath UICanvasTextItem::textPath() const
{
    updatePaths();
    return m_textPath;
}

QPainterPath UICanvasTextItem::strikeOutPath() const
{
    updatePaths();
    return m_strikePath;
}

QPainterPath UICanvasTextItem::underlinePath() const
{
    updatePaths();
    return m_underlinePath;
}

void UICanvasTextItem::customPaint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->save();
    painter->setPen(Qt::NoPen);
    if (m_pFillFlagAttr->getValue().toBool())
        painter->setBrush(QBrush(m_pFillColorAttr->getValue().value<QColor>()));
    else
        painter->setBrush(Qt::NoBrush);
    painter->drawRect(getCustomRect());
    painter->restore();

    // Level of detail: a caption only a few pixels high at this zoom shows as its fill alone.
    if (UICanvasPaint::fontDevicePixels(painter, m_font) < UICanvasPaint::kMinTextPixels)
        return;
    painter->save();
    const QColor color = m_pTextColorAttr->getValue().value<QColor>();
    // Pen and brush share one colour, so a wider pen makes the letters bolder instead of giving
    // them a contrasting edge.
    painter->setPen(QPen(QBrush(color), m_pPenSizeAttr->getValue().toInt()));
    painter->setBrush(QBrush(color));
    // Called after the size check above, so a caption too small to read doesn't pay for building
    // its paths.
    updatePaths();
    painter->drawPath(m_textPath);
    painter->drawPath(m_strikePath);
    painter->drawPath(m_underlinePath);
    painter->restore();
}
