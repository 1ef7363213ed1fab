#pragma once

#include "boardcore_export.h"

#include <QByteArray>
#include <QPixmap>
#include <QPoint>
#include <QRectF>

#include <functional>

class QPainter;
class QWidget;

// The picture of one canvas item kept in device pixels, so a repaint of an item that has not
// changed is one blit instead of its fills and texts. The picture is drawn with the painter's
// transform, font, pen and hints at the same sub-pixel offset as a direct paint, so the blit
// puts the same pixels on the viewport; only the edge pixels that the item covers partly are
// blended once more through the transparent picture (at most one step of rounding).
//
// It serves paints on a view's viewport only (a scene render into an image, such as a
// thumbnail, paints directly) and only under a transform without rotation or shear. All
// pictures together stay within a budget; the least recently painted go first.
class BOARDCORE_EXPORT UICanvasPaintCache
{
public:
    UICanvasPaintCache() = default;
    ~UICanvasPaintCache();
    UICanvasPaintCache(const UICanvasPaintCache &) = delete;
    UICanvasPaintCache &operator=(const UICanvasPaintCache &) = delete;

    // Paints `draw` (item coordinates, within `area` grown by `margin` device pixels) through
    // the cached picture when `key` and the painter's state are those it was drawn with;
    // otherwise draws it anew, or directly when the paint cannot be cached. `key` holds
    // everything the picture depends on besides the painter. Returns true when the picture
    // came from the cache and `draw` did not run.
    bool paint(QPainter *painter, const QWidget *widget, const QRectF &area, int margin, const QByteArray &key,
               const std::function<void(QPainter *)> &draw);
    void clear();
    bool isEmpty() const { return m_pixmap.isNull(); }

    // Bytes held by all pictures, and the budget they are kept within.
    static qint64 totalBytes();
    static qint64 budgetBytes();
    static void setBudgetBytes(qint64 bytes);

private:
    QByteArray m_key;
    QPixmap m_pixmap;
    QPoint m_origin;
    quint64 m_stamp = 0;
};

namespace UICanvasPaint {

// True when `rect` (item coordinates) lands on whole device pixels under the painter's
// transform, with a pen of `penWidth` item units centred on its edges; antialiasing then
// changes no pixel of a fill or an outline of it.
BOARDCORE_EXPORT bool isPixelAligned(const QPainter *painter, const QRectF &rect, double penWidth = 0);

// Draws `rect` with the current pen and brush, without antialiasing when that changes nothing.
BOARDCORE_EXPORT void drawRect(QPainter *painter, const QRectF &rect);

// Height of the painter's font in device pixels; texts smaller than kMinTextPixels are left
// out at small zoom.
BOARDCORE_EXPORT double fontDevicePixels(const QPainter *painter, const QFont &font);
constexpr double kMinTextPixels = 3.0;

} // namespace UICanvasPaint
