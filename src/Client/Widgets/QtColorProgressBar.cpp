/*
 * Paints a horizontal bar whose filled share and percentage text both come from the fraction of a
 * QtValueRange. The setters store a property and request a repaint with update(); the drawing
 * itself happens in paintEvent(). It first places bar and text by the text position, then paints
 * background, filled part, stripes and text in that order, later layers covering earlier ones. The
 * stripes are left to drawStripes(), which does nothing for the other styles.
 */
#include "QtColorProgressBar.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>

QtColorProgressBar::QtColorProgressBar(BarStyle style, QWidget *parent)
    : QWidget(parent)
    , m_barStyle(style)
{
}

void QtColorProgressBar::setRange(double min, double max)
{
    m_range.setRange(min, max);
    update();
}

void QtColorProgressBar::setMinimum(double min)
{
    m_range.setMinimum(min);
    update();
}

void QtColorProgressBar::setMaximum(double max)
{
    m_range.setMaximum(max);
    update();
}

void QtColorProgressBar::setValue(double value)
{
    // The range object decides: a repaint is requested only if its setValue() returns true.
    if (m_range.setValue(value))
        update();
}

void QtColorProgressBar::setValue(int value)
{
    // The cast picks the double overload; without it this method would call itself without end.
    setValue(double(value));
}

void QtColorProgressBar::setTextForeColor(const QColor &color)
{
    if (color == m_textForeColor)
        return;
    m_textForeColor = color;
    update();
}

void QtColorProgressBar::setTextBackColor(const QColor &color)
{
    if (color == m_textBackColor)
        return;
    m_textBackColor = color;
    update();
}

void QtColorProgressBar::setBarForeColor(const QColor &color)
{
    if (color == m_barForeColor)
        return;
    m_barForeColor = color;
    update();
}

void QtColorProgressBar::setBarForeAlternateColor(const QColor &color)
{
    if (color == m_barForeAlternateColor)
        return;
    m_barForeAlternateColor = color;
    update();
}

void QtColorProgressBar::setBarBackColor(const QColor &color)
{
    if (color == m_barBackColor)
        return;
    m_barBackColor = color;
    update();
}

void QtColorProgressBar::setBarForeDataColors(const QVector<QPair<double, QColor>> &stops)
{
    if (stops == m_barForeDataColors)
        return;
    m_barForeDataColors = stops;
    update();
}

void QtColorProgressBar::setBarStep(int space, int slant, int lineWidth)
{
    // Stripe values are taken only while the style is Striped, so setBarStyle(Striped) has to come
    // first. A negative space or width drops the whole call, while a negative slant is allowed and
    // moves the lower ends of the stripes to the left.
    if (space < 0 || lineWidth < 0 || m_barStyle != Striped)
        return;
    m_space = space;
    m_slant = slant;
    m_lineWidth = lineWidth;
    // Wide stripes are polygons that are not clipped to rounded corners. The radius is
    // overwritten, so returning to a thin line leaves it at 0 until setRadius() is called.
    if (m_lineWidth >= 3)
        m_radius = 0;
    update();
}

void QtColorProgressBar::setDecimals(int count)
{
    if (count == m_decimals)
        return;
    m_decimals = count;
    update();
}

void QtColorProgressBar::setRadius(int radius)
{
    if (radius == m_radius)
        return;
    m_radius = radius;
    update();
}

void QtColorProgressBar::setTextPosition(TextPosition position)
{
    if (position == m_textPosition)
        return;
    m_textPosition = position;
    update();
}

void QtColorProgressBar::setBarStyle(BarStyle style)
{
    if (style == m_barStyle)
        return;
    m_barStyle = style;
    update();
}

void QtColorProgressBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    const double fraction = m_range.fraction();
    const QString text = QStringLiteral("%1%").arg(QString::number(fraction * 100, 'f', m_decimals));
    // The factor and the 5 extra pixels leave a margin: 40 pixels of text give a field of 53.
    const double textWidth = p.fontMetrics().horizontalAdvance(text) * 1.2 + 5;
    const int w = width();
    const int h = height();
    const double filledWidth = fraction * w;

    QRectF barRect(0, 0, 0, 0);
    QRectF textRect(0, 0, 0, 0);
    bool textBackground = false;
    switch (m_textPosition) {
    case TextInBar:
        barRect = QRectF(0, 0, w, h);
        // The field ends where the filled part ends, so the text travels with the value. At 50% of
        // 200 pixels, a 53 pixel field starts at 100 - 53 = 47.
        textRect = QRectF(filledWidth - textWidth, 0, textWidth, h);
        break;
    case TextAboveBar: {
        // Bar and text share the height: h = 60 puts the bar at y = 40 with height 20, and the
        // text field at y = 5 with height 25.
        barRect = QRectF(0, 2 * h / 3, w, h / 3);
        // While the field is narrower than the unfilled part it starts up to 15 pixels before the
        // filled end; otherwise it is pushed against the right edge. With w = 200 and a 53 pixel
        // field, 50% gives x = 85, and 90% gives x = 147.
        const double x = textWidth < w - filledWidth ? filledWidth - qMin(filledWidth, 15.0) : w - textWidth;
        textRect = QRectF(x, h / 12, textWidth, 5 * h / 12);
        textBackground = value() > 0;
        break;
    }
    case TextRightOfBar:
        // The bar gives up its right tenth only if the text field fits there; a 53 pixel field
        // needs a width above 530. Otherwise the bar keeps the full width and the text is written
        // over its right end without a background.
        if (textWidth < 0.1 * w) {
            barRect = QRectF(0, 0, 0.9 * w, h);
            textRect = QRectF(0.9 * w + 5, 0, 0.1 * w - 5, h);
            textBackground = true;
        } else {
            barRect = QRectF(0, 0, w, h);
            textRect = QRectF(w - textWidth, 0, textWidth, h);
        }
        break;
    }

    p.setPen(Qt::NoPen);
    p.setBrush(m_barBackColor);
    p.drawRoundedRect(barRect, m_radius, m_radius);

    // Measured on barRect, not on the widget: a width of 600 with the text beside the bar leaves
    // 540 pixels, so 50% fills 270.
    const QRectF filled(barRect.x(), barRect.y(), barRect.width() * fraction, barRect.height());
    if (m_barStyle == Gradient) {
        QLinearGradient gradient(filled.topLeft(), QPointF(filled.width(), filled.height()));
        for (const auto &stop : qAsConst(m_barForeDataColors))
            gradient.setColorAt(stop.first, stop.second);
        p.setBrush(gradient);
        p.setPen(Qt::transparent);
    } else {
        p.setBrush(m_barForeColor);
    }
    p.drawRoundedRect(filled, m_radius, m_radius);
    drawStripes(p, filled);

    if (textBackground) {
        p.setPen(Qt::NoPen);
        p.setBrush(m_textBackColor);
        if (m_textPosition == TextAboveBar) {
            p.drawRoundedRect(textRect, 3, 3);
            // The dot has a radius of at most 5 and its centre lies two radii left of the filled
            // end. For h = 60 that centre is at y = 50, the middle of a bar from 40 to 60.
            const double d = qMin(qMin(w, h), 10) / 2.0;
            p.drawEllipse(QRectF(fraction * w - 3 * d, 5 * h / 6 - d, 2 * d, 2 * d));
        } else {
            p.drawRoundedRect(textRect, m_radius, m_radius);
        }
    }

    p.setPen(m_textForeColor);
    p.drawText(textRect, Qt::AlignCenter, text);
}

void QtColorProgressBar::drawStripes(QPainter &p, const QRectF &filled)
{
    if (m_barStyle != Striped)
        return;
    // Stripes are counted from x = 0, which relies on paintEvent() starting the bar there for each
    // text position.
    const double right = filled.x() + filled.width();
    if (right <= 0)
        return;

    // Width plus space may be 0; advance at least one pixel so the loop always ends.
    const int step = qMax(1, m_lineWidth + m_space);
    const double top = filled.top();
    const double bottom = filled.bottom();
    p.save();
    if (m_lineWidth <= 2) {
        p.setPen(QPen(QBrush(m_barForeAlternateColor), m_lineWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        for (int s = 0; s < right; s += step)
            p.drawLine(QPointF(s, top), QPointF(s + m_slant, bottom));
    } else {
        const int limit = int(right);
        // Keeps the corners of a wide stripe inside the filled part. With limit 50, s = 45, width
        // 8 and slant 4, the corners fall at 45 and 50 on top, 50 and 49 below.
        auto clampX = [limit](int x) { return qBound(0, x, limit); };
        p.setPen(Qt::NoPen);
        p.setBrush(m_barForeAlternateColor);
        for (int s = 0; s < right; s += step) {
            QPolygonF quad;
            quad << QPointF(s, top) << QPointF(clampX(s + m_lineWidth), top)
                 << QPointF(clampX(s + m_lineWidth + m_slant), bottom) << QPointF(clampX(s + m_slant), bottom);
            p.drawPolygon(quad, Qt::OddEvenFill);
        }
    }
    p.restore();
}
