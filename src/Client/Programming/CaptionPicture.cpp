/*
 * Turns a caption into a one-line picture, black on white, and into a text short enough for the
 * text command. lineText() reduces the input to one line, measure() pads it to the wall width and
 * works out the picture size and the shortened text, render() paints a text at a given size, and
 * slices() divides a picture into strips. No state is kept between calls.
 */
#include "CaptionPicture.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace CaptionPicture {

QString lineText(const QString &text)
{
    QString line;
    line.reserve(text.size());
    for (const QChar c : text) {
        // Line breaks are tested first because CR and LF are control characters too and would be
        // dropped below, joining the words around them. A CR LF pair gives two spaces.
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            line.append(QLatin1Char(' '));
        else if (c == QLatin1Char('{') || c == QLatin1Char('}') || c.category() == QChar::Other_Control)
            continue;
        else
            line.append(c);
    }
    return line;
}

QString fitContent(const QString &text)
{
    // The longest leading part, in whole characters (a surrogate pair is one), whose UTF-8 form
    // stays under the limit: one pass over the text, however long it is.
    int bytes = 0;
    int end = 0;
    while (end < text.size()) {
        const ushort unit = text.at(end).unicode();
        int width = unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
        int step = 1;
        if (QChar::isHighSurrogate(unit) && end + 1 < text.size() && text.at(end + 1).isLowSurrogate()) {
            width = 4;
            step = 2;
        }
        // Reaching the limit already stops the loop, so the result has at most kContentLimit - 1
        // bytes.
        if (bytes + width >= kContentLimit)
            break;
        bytes += width;
        end += step;
    }
    return end == text.size() ? text : text.left(end);
}

Layout measure(const QString &text, const QFont &font, int wallWidth)
{
    const QFontMetrics metrics(font);
    Layout layout;
    layout.padded = text;
    const int t = metrics.boundingRect(text).width();
    const int space = metrics.horizontalAdvance(QLatin1Char(' '));
    if (t < wallWidth && space > 0) {
        // A wall of 1000, a text of 700 and a space of 7 give n = ceil(300 / 7) = 43: 21 spaces at
        // each end and the odd one at the back. When n is 1, nothing is added.
        const int n = int(std::ceil(double(wallWidth - t) / space));
        if (n >= 2) {
            const QString half(n / 2, QLatin1Char(' '));
            layout.padded = half + text + half;
            if (n % 2)
                layout.padded.append(QLatin1Char(' '));
        }
    }
    const QRect bounds = metrics.boundingRect(layout.padded);
    layout.textWidth = bounds.width();
    layout.height = bounds.height();
    // Rounds up to a multiple of the step: were it 16, 1001 would become 1008, and 1008 would
    // stay.
    layout.width = (layout.textWidth + kWidthStep - 1) / kWidthStep * kWidthStep;

    // The padding exists for the picture; the text command keeps the text and as much of the
    // padding as fits, taken off both ends alike.
    QString content = layout.padded;
    int front = 0;
    while (front < content.size() && content.at(front) == QLatin1Char(' '))
        ++front;
    // A text of spaces alone is counted wholly as front, so no space is counted twice.
    int back = 0;
    while (back < content.size() - front && content.at(content.size() - 1 - back) == QLatin1Char(' '))
        ++back;
    // Each space taken off is one byte less.
    int bytes = content.toUtf8().size();
    int cutFront = 0;
    int cutBack = 0;
    while (bytes >= kContentLimit && (front > 0 || back > 0)) {
        // The end with more spaces loses one, the back on a tie. With 3 in front, 4 at the back
        // and three to cut, the back loses two and the front one.
        if (back >= front && back > 0) {
            ++cutBack;
            --back;
        } else {
            ++cutFront;
            --front;
        }
        --bytes;
    }
    // If the text is still too long with all outer spaces gone, its end is cut.
    layout.content = fitContent(content.mid(cutFront, content.size() - cutFront - cutBack));
    return layout;
}

QImage render(const QString &text, const QFont &font, int width, int height)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    // A width or height of zero, or a failed allocation, gives a null image, which is returned
    // unpainted.
    if (picture.isNull())
        return picture;
    picture.fill(Qt::white);

    QFont plain = font;
    plain.setStrikeOut(false);
    plain.setUnderline(false);
    const QFontMetricsF metrics(font);
    // Counted up from the bottom edge: height 100 and descent 20 put the baseline at 80.
    const qreal baseline = height - metrics.descent();
    QPainterPath textPath;
    textPath.addText(0, baseline, plain, text);

    // The decorations as the font draws them: bars of the line width over the text's advance.
    const qreal advance = metrics.horizontalAdvance(text);
    const qreal line = metrics.lineWidth();
    QPainterPath strikeOut;
    if (font.strikeOut())
        strikeOut.addRect(0, baseline - metrics.ascent() / 3, advance, line);
    QPainterPath underline;
    if (font.underline())
        underline.addRect(0, baseline + metrics.underlinePos(), advance, line);

    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black));
    painter.setBrush(QBrush(Qt::black, Qt::SolidPattern));
    // The paths are drawn one by one: in a single path the default odd-even fill would leave holes
    // where a bar crosses a letter.
    painter.drawPath(textPath);
    painter.drawPath(strikeOut);
    painter.drawPath(underline);
    return picture;
}

QList<QRect> slices(int width, int height)
{
    QList<QRect> rects;
    if (width <= 0 || height <= 0)
        return rects;
    // Taking 1 off the width avoids an empty last strip: with strips of 1000, a width of 2000
    // gives two, and 2001 gives a third that is 1 wide.
    for (int i = 0; i <= (width - 1) / kSliceWidth; ++i) {
        const int x = i * kSliceWidth;
        rects.append(QRect(x, 0, std::min(kSliceWidth, width - x), height));
    }
    return rects;
}

} // namespace CaptionPicture
