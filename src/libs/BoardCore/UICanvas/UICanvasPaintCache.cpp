/*
 * Stores what an item draws as a pixmap and paints that again while nothing it depends on has
 * changed. All caches share a byte total, a budget and a paint clock; when a new picture lifts the
 * total over the budget, the pictures painted longest ago are freed. These shared values have no
 * lock, so the caches belong on the GUI thread, where QPixmap is used. The helpers at the end let
 * rectangles that fall on whole device pixels be drawn without antialiasing.
 */
#include "UICanvasPaintCache.h"

#include <QDataStream>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QSet>
#include <QWidget>
#include <QtMath>

#include <algorithm>
#include <vector>

namespace {

// Enough for every item of a fitted 8 x 8 wall with 1000 windows, or of the part of a wall
// the view shows at zoom 1.
qint64 s_budget = 128 * 1024 * 1024;
// Sum of bytesOf() over the caches in s_caches; both change together, when a picture is stored or
// cleared.
qint64 s_bytes = 0;
quint64 s_clock = 0;
QSet<UICanvasPaintCache *> s_caches;

qint64 bytesOf(const QPixmap &pixmap)
{
    // Widened before multiplying, so large sizes do not overflow int.
    return qint64(pixmap.width()) * pixmap.height() * 4;
}

// Frees the least recently painted pictures until the total is well inside the budget.
void trim(const UICanvasPaintCache *keep, const std::function<quint64(UICanvasPaintCache *)> &stampOf)
{
    if (s_bytes <= s_budget)
        return;
    std::vector<std::pair<quint64, UICanvasPaintCache *>> order;
    // The order is a separate list because clear() takes entries out of s_caches during the loop.
    order.reserve(size_t(s_caches.size()));
    for (UICanvasPaintCache *cache : qAsConst(s_caches)) {
        if (cache != keep)
            order.emplace_back(stampOf(cache), cache);
    }
    std::sort(order.begin(), order.end());
    for (const auto &entry : order) {
        // Stops at three quarters, not at the budget itself, so the next few pictures need no new
        // sort: above 128 MiB it frees down to 96 MiB or less.
        if (s_bytes <= s_budget * 3 / 4)
            break;
        entry.second->clear();
    }
}

// Uses floor, so -2.25 and 3.75 both give 0.75 and whole-pixel moves across zero keep the same
// key.
double fraction(double value)
{
    return value - std::floor(value);
}

} // namespace

UICanvasPaintCache::~UICanvasPaintCache()
{
    clear();
}

void UICanvasPaintCache::clear()
{
    // The null test keeps a repeated clear() from subtracting the bytes twice.
    if (!m_pixmap.isNull()) {
        s_bytes -= bytesOf(m_pixmap);
        s_caches.remove(this);
    }
    m_pixmap = QPixmap();
    m_key.clear();
}

qint64 UICanvasPaintCache::totalBytes()
{
    return s_bytes;
}

qint64 UICanvasPaintCache::budgetBytes()
{
    return s_budget;
}

// Frees nothing by itself; the new limit applies from the next paint. With 0, every picture is
// drawn directly.
void UICanvasPaintCache::setBudgetBytes(qint64 bytes)
{
    s_budget = qMax<qint64>(0, bytes);
}

// Returns true only when a stored picture was reused; direct drawing and a newly made picture both
// give false.
bool UICanvasPaintCache::paint(QPainter *painter, const QWidget *widget, const QRectF &area, int margin,
                               const QByteArray &key, const std::function<void(QPainter *)> &draw)
{
    const QTransform transform = painter->worldTransform();
    QPaintDevice *device = painter->device();
    // Opacity and composition mode are not in the key, and rotation or another pixel ratio would
    // need a different picture, so such cases are drawn directly.
    const bool cacheable = widget && device && device->devType() == QInternal::Widget
        && transform.type() <= QTransform::TxScale && qFuzzyCompare(device->devicePixelRatioF(), 1.0)
        && painter->opacity() >= 1.0 && painter->compositionMode() == QPainter::CompositionMode_SourceOver;
    if (!cacheable) {
        draw(painter);
        return false;
    }
    const QRect deviceRect = transform.mapRect(area).toAlignedRect().adjusted(-margin, -margin, margin, margin);
    // One picture may take a quarter of the budget. At 128 MiB, 4000 x 2000 pixels (32,000,000
    // bytes) fit, while 4000 x 2100 do not.
    if (deviceRect.isEmpty() || qint64(deviceRect.width()) * deviceRect.height() * 4 > s_budget / 4) {
        draw(painter);
        return false;
    }

    // Everything of the painter that the picture depends on. Whole-pixel moves keep the
    // picture: only the sub-pixel offset of the item's position is part of it.
    QByteArray fullKey;
    {
        QDataStream out(&fullKey, QIODevice::WriteOnly);
        out << key << transform.m11() << transform.m22() << fraction(transform.dx()) << fraction(transform.dy())
            << deviceRect.size() << transform.map(area.topLeft()) - QPointF(deviceRect.topLeft()) << painter->font()
            << painter->pen() << painter->brush() << int(painter->renderHints()) << int(painter->layoutDirection())
            << device->logicalDpiX() << device->logicalDpiY();
    }
    m_stamp = ++s_clock;
    if (fullKey != m_key || m_pixmap.isNull()) {
        // Takes the old picture off the total before the new one is added.
        clear();
        QImage image(deviceRect.size(), QImage::Format_ARGB32_Premultiplied);
        // An inch is 0.0254 m, so 96 dpi becomes 3780 dots per metre and point-sized fonts come
        // out as on the widget.
        image.setDotsPerMeterX(qRound(device->logicalDpiX() / 0.0254));
        image.setDotsPerMeterY(qRound(device->logicalDpiY() / 0.0254));
        image.fill(Qt::transparent);
        {
            QPainter picture(&image);
            picture.setRenderHints(painter->renderHints());
            picture.setFont(painter->font());
            picture.setPen(painter->pen());
            picture.setBrush(painter->brush());
            picture.setLayoutDirection(painter->layoutDirection());
            // Shifts device coordinates after the transform: with the rectangle's left at 40, a
            // point at 45 lands at 5.
            picture.setWorldTransform(transform * QTransform::fromTranslate(-deviceRect.left(), -deviceRect.top()));
            draw(&picture);
        }
        m_pixmap = QPixmap::fromImage(std::move(image));
        m_key = fullKey;
        s_bytes += bytesOf(m_pixmap);
        s_caches.insert(this);
        trim(this, [](UICanvasPaintCache *cache) { return cache->m_stamp; });
        m_origin = deviceRect.topLeft();
        painter->save();
        painter->setWorldTransform(QTransform());
        painter->drawPixmap(m_origin, m_pixmap);
        painter->restore();
        return false;
    }
    painter->save();
    painter->setWorldTransform(QTransform());
    // Uses the position of this paint, so a moved item reuses its picture.
    painter->drawPixmap(deviceRect.topLeft(), m_pixmap);
    painter->restore();
    return true;
}

namespace UICanvasPaint {

// Tests the outer and the inner edge of the stroke. Unscaled with a pen of 1, a 20 x 20 rectangle
// at 10.5 has edges at 10, 31, 11 and 30 and passes; at 10 its outer edge is 9.5 and it fails.
bool isPixelAligned(const QPainter *painter, const QRectF &rect, double penWidth)
{
    const QTransform transform = painter->worldTransform();
    if (transform.type() > QTransform::TxScale)
        return false;
    const double half = penWidth / 2;
    auto whole = [](double value) { return qAbs(value - qRound(value)) < 1e-6; };
    const QRectF outer = transform.mapRect(rect.adjusted(-half, -half, half, half));
    if (!whole(outer.left()) || !whole(outer.top()) || !whole(outer.right()) || !whole(outer.bottom()))
        return false;
    if (penWidth <= 0)
        return true;
    const QRectF inner = transform.mapRect(rect.adjusted(half, half, -half, -half));
    return whole(inner.left()) && whole(inner.top()) && whole(inner.right()) && whole(inner.bottom());
}

void drawRect(QPainter *painter, const QRectF &rect)
{
    const QPen pen = painter->pen();
    const double penWidth = pen.style() == Qt::NoPen ? 0.0 : pen.widthF();
    // A cosmetic or hairline pen is one device pixel wide whatever the transform.
    const bool plainPen = pen.style() == Qt::NoPen || (!pen.isCosmetic() && penWidth > 0 && pen.style() == Qt::SolidLine
                                                       && pen.joinStyle() == Qt::MiterJoin);
    if (!painter->testRenderHint(QPainter::Antialiasing) || !plainPen || !isPixelAligned(painter, rect, penWidth)) {
        painter->drawRect(rect);
        return;
    }
    // Edges on whole pixels leave no partly covered pixel to smooth.
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->drawRect(rect);
    painter->setRenderHint(QPainter::Antialiasing, true);
}

double fontDevicePixels(const QPainter *painter, const QFont &font)
{
    // Only the vertical scale counts: a height of 15 at scale 0.4 gives 6 pixels.
    return QFontMetricsF(font).height() * qAbs(painter->worldTransform().m22());
}

} // namespace UICanvasPaint
