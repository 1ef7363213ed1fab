/*
 * Paints a circular progress indicator into a square off-screen image and copies that to the
 * widget. Setters change the range, style or format and schedule a repaint; paintEvent then calls
 * the drawing hooks in a fixed order, from background to label. Colour stops become a conical
 * gradient stored in the widget's own palette as Highlight, where drawValue picks it up. The
 * placeholders present in the format are cached as flags, so each change of the format has to pass
 * through valueFormatChanged.
 */
#include "QtRoundProgressBar.h"

#include <QConicalGradient>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

QPen paletteBrushPen(const QBrush &brush, double width)
{
    return QPen(QBrush(brush.color()), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

// A stroke is centred on its path, so moving each edge in by half the pen width keeps the whole
// stroke inside rect. With a pen of 10, (1, 1, 98, 98) becomes (6, 6, 88, 88).
QRectF shrunk(const QRectF &rect, double penWidth)
{
    const double half = penWidth / 2;
    return QRectF(rect.x() + half, rect.y() + half, rect.width() - penWidth, rect.height() - penWidth);
}

} // namespace

QtRoundProgressBar::QtRoundProgressBar(QWidget *parent)
    : QWidget(parent)
{
}

void QtRoundProgressBar::setRange(double min, double max)
{
    m_range.setRange(min, max);
    markBrushDirty();
    update();
}

void QtRoundProgressBar::setMinimum(double min)
{
    m_range.setMinimum(min);
    markBrushDirty();
    update();
}

void QtRoundProgressBar::setMaximum(double max)
{
    m_range.setMaximum(max);
    markBrushDirty();
    update();
}

void QtRoundProgressBar::setValue(double value)
{
    // The range clamps what it stores: 150 in a range of 0 to 100 is kept as 100.
    if (m_range.setValue(value))
        update();
}

void QtRoundProgressBar::setValue(int value)
{
    setValue(double(value));
}

void QtRoundProgressBar::setNullPosition(double position)
{
    if (QtValueRange::fuzzyEqual(position, m_nullPosition))
        return;
    m_nullPosition = position;
    // The gradient starts at this angle, so it has to turn together with the bar.
    markBrushDirty();
    update();
}

void QtRoundProgressBar::setBarStyle(BarStyle style)
{
    if (style == m_barStyle)
        return;
    m_barStyle = style;
    update();
}

void QtRoundProgressBar::setOutlinePenWidth(double width)
{
    if (QtValueRange::fuzzyEqual(width, m_outlinePenWidth))
        return;
    m_outlinePenWidth = width;
    update();
}

void QtRoundProgressBar::setDataPenWidth(double width)
{
    if (QtValueRange::fuzzyEqual(width, m_dataPenWidth))
        return;
    m_dataPenWidth = width;
    update();
}

void QtRoundProgressBar::setDataColors(const QVector<QPair<double, QColor>> &stops)
{
    if (stops == m_dataColors)
        return;
    m_dataColors = stops;
    m_rebuildBrush = true;
    update();
}

void QtRoundProgressBar::setFormat(const QString &format)
{
    if (format == m_format)
        return;
    m_format = format;
    valueFormatChanged();
}

void QtRoundProgressBar::resetFormat()
{
    // With an empty format drawText returns at once, so this removes the label.
    m_format.clear();
    valueFormatChanged();
}

void QtRoundProgressBar::setDecimals(int count)
{
    // Negative counts are ignored. The count affects the font size in drawText as well as the
    // number's digits.
    if (count < 0 || count == m_decimals)
        return;
    m_decimals = count;
    valueFormatChanged();
}

QSize QtRoundProgressBar::minimumSizeHint() const
{
    return QSize(32, 32);
}

bool QtRoundProgressBar::hasHeightForWidth() const
{
    return true;
}

int QtRoundProgressBar::heightForWidth(int width) const
{
    return width;
}

void QtRoundProgressBar::markBrushDirty()
{
    // Without colour stops the Highlight brush already in the palette stays in use.
    if (!m_dataColors.isEmpty())
        m_rebuildBrush = true;
}

void QtRoundProgressBar::rebuildDataBrushIfNeeded()
{
    if (!m_rebuildBrush)
        return;
    // setPalette below schedules another repaint, so a flag left set would make every paint
    // trigger the next one.
    m_rebuildBrush = false;

    QConicalGradient gradient(0.5, 0.5, m_nullPosition);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    // Conical gradients run counter-clockwise but the bar fills clockwise, so positions are
    // mirrored. With the start at 90 degrees, a stop at 0.25 goes to 0.75, which is three o'clock,
    // just where a quarter-full bar ends.
    for (const auto &stop : qAsConst(m_dataColors))
        gradient.setColorAt(1.0 - stop.first, stop.second);

    QPalette pal = palette();
    pal.setBrush(QPalette::Highlight, QBrush(gradient));
    setPalette(pal);
}

void QtRoundProgressBar::paintEvent(QPaintEvent *)
{
    // A widget that isn't square is painted in the square at its top left.
    const int side = qMin(width(), height());
    if (side <= 0)
        return;

    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // Must come before drawValue, which reads Highlight from the palette.
    rebuildDataBrushIfNeeded();

    drawBackground(p, QRectF(image.rect()));

    const QRectF baseRect(1, 1, side - 2, side - 2);
    drawBase(p, baseRect);

    const double span = maximum() - minimum();
    // A value of 25 in 0 to 100 gives 25 * 360 / 100 = 90 degrees. An empty range gives 0 instead
    // of dividing by zero.
    const double arcLength = span > 0 ? (value() - minimum()) * 360 / span : 0.0;
    drawValue(p, baseRect, value(), arcLength);

    QRectF innerRect;
    double innerRadius = 0;
    calculateInnerRect(baseRect, side, innerRect, innerRadius);
    drawInnerBackground(p, innerRect);
    drawText(p, innerRect, innerRadius, value());
    p.end();

    QPainter widgetPainter(this);
    widgetPainter.fillRect(baseRect, palette().window().color());
    widgetPainter.drawImage(0, 0, image);
}

void QtRoundProgressBar::drawBackground(QPainter &p, const QRectF &baseRect)
{
    p.fillRect(baseRect, palette().window().color());
}

void QtRoundProgressBar::drawBase(QPainter &p, const QRectF &baseRect)
{
    switch (m_barStyle) {
    case Ring:
        p.setPen(paletteBrushPen(palette().shadow(), m_outlinePenWidth));
        p.setBrush(palette().base());
        p.drawEllipse(baseRect);
        break;
    case Pie:
        p.setPen(paletteBrushPen(palette().base(), m_outlinePenWidth));
        p.setBrush(palette().base());
        p.drawEllipse(baseRect);
        break;
    case Line:
        p.setPen(paletteBrushPen(palette().base(), m_outlinePenWidth));
        p.setBrush(Qt::NoBrush);
        // The track is pulled inwards because its pen may be wide; drawValue shrinks by the same
        // width to follow the same circle.
        p.drawEllipse(shrunk(baseRect, m_outlinePenWidth));
        break;
    }
}

void QtRoundProgressBar::drawValue(QPainter &p, const QRectF &baseRect, double value, double arcLength)
{
    // A wedge with no sweep would still be stroked as a line from the centre to the edge.
    if (QtValueRange::fuzzyEqual(value, minimum()))
        return;

    if (m_barStyle == Line) {
        p.setPen(paletteBrushPen(palette().highlight(), m_dataPenWidth));
        p.setBrush(Qt::NoBrush);
        // drawArc counts in sixteenths of a degree and a negative span runs clockwise: a quarter
        // from the top is start 1440, span -1440.
        p.drawArc(shrunk(baseRect, m_outlinePenWidth), int(m_nullPosition * 16), int(-arcLength * 16));
        return;
    }

    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.moveTo(baseRect.center());
    path.arcTo(baseRect, m_nullPosition, -arcLength);
    path.lineTo(baseRect.center());

    p.setBrush(palette().highlight());
    p.setPen(paletteBrushPen(palette().shadow(), m_dataPenWidth));
    p.drawPath(path);
}

// Both radius arguments are really side lengths. For a side of 100, Ring and Pie get 75 and an
// inset of 12.5, so innerRect is (12.5, 12.5, 75, 75).
void QtRoundProgressBar::calculateInnerRect(const QRectF &, double outerRadius, QRectF &innerRect,
                                            double &innerRadius)
{
    if (m_barStyle == Line)
        innerRadius = outerRadius - m_outlinePenWidth;
    else
        innerRadius = outerRadius * 0.75;

    const double delta = (outerRadius - innerRadius) / 2;
    innerRect = QRectF(delta, delta, innerRadius, innerRadius);
}

void QtRoundProgressBar::drawInnerBackground(QPainter &p, const QRectF &innerRect)
{
    if (m_barStyle != Ring)
        return;
    // No pen is set here, so the disc is outlined with the one left by drawValue, or by drawBase
    // when there was no value to draw.
    p.setBrush(palette().alternateBase());
    p.drawEllipse(innerRect);
}

void QtRoundProgressBar::drawText(QPainter &p, const QRectF &innerRect, double innerRadius, double value)
{
    if (m_format.isEmpty())
        return;

    // The painter works on an image, so it doesn't pick up the widget's font by itself.
    QFont f(font());
    // More decimals make a longer text and so a smaller font, down to a factor of 0.05. One
    // decimal in an inner side of 75 gives 0.27 * 75, cut to 20 pixels.
    const int pixelSize = int(qMax(0.35 - 0.08 * m_decimals, 0.05) * innerRadius);
    if (pixelSize > 0)
        f.setPixelSize(pixelSize);
    p.setFont(f);
    p.setPen(palette().text().color());
    p.drawText(innerRect, Qt::AlignCenter, valueToText(value));
}

QString QtRoundProgressBar::valueToText(double value) const
{
    QString text = m_format;
    if (m_formatFlags & ValueFlag)
        text.replace(QLatin1String("%v"), QString::number(value, 'f', m_decimals));
    if (m_formatFlags & PercentFlag) {
        const double span = maximum() - minimum();
        // A value of 30 in 20 to 60 is 10 / 40, so 25 percent.
        const double percent = span > 0 ? (value - minimum()) / span * 100 : 0.0;
        text.replace(QLatin1String("%p"), QString::number(percent, 'f', m_decimals));
    }
    // Counts both ends of the range: 0 to 100 gives 101.
    if (m_formatFlags & CountFlag)
        text.replace(QLatin1String("%m"), QString::number(maximum() - minimum() + 1, 'f', m_decimals));
    return text;
}

void QtRoundProgressBar::valueFormatChanged()
{
    m_formatFlags = 0;
    if (m_format.contains(QLatin1String("%v")))
        m_formatFlags |= ValueFlag;
    if (m_format.contains(QLatin1String("%p")))
        m_formatFlags |= PercentFlag;
    if (m_format.contains(QLatin1String("%m")))
        m_formatFlags |= CountFlag;
    update();
}
