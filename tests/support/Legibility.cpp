/*
 * Judges how well text reads by counting the colours of a picture and comparing their luminance.
 * The widget overload of textLook grabs the widget's part of its window and passes the picture to
 * the image overload. That one takes the commonest colour as background, then searches the same
 * counts for the colour with the highest contrastRatio against it.
 */
#include "Legibility.h"

#include <QHash>
#include <QPixmap>
#include <QWidget>

#include <cmath>

namespace TestSupport {

namespace {

// Turns a 0 to 255 channel into linear light: 10 gives 0.0392 and takes the straight branch, 11
// gives 0.0431 and takes the power curve.
double channel(double c)
{
    c /= 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &c)
{
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

} // namespace

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QString TextLook::describe() const
{
    return QStringLiteral("%1 on %2, contrast %3").arg(text.name(), background.name()).arg(contrast, 0, 'f', 2);
}

TextLook textLook(const QImage &image, const QRect &area)
{
    TextLook look;
    const QRect rect = area & image.rect();
    if (rect.isEmpty())
        return look;
    QHash<QRgb, int> counts;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        // Alpha is forced to opaque, so pixels that differ only in alpha count as one colour.
        for (int x = rect.left(); x <= rect.right(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000u];
    }
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    look.background = QColor::fromRgb(background);
    // An area of one colour keeps this start: text equal to background, contrast 1.
    look.text = look.background;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double c = contrastRatio(QColor::fromRgb(it.key()), look.background);
        if (c > look.contrast) {
            look.contrast = c;
            look.text = QColor::fromRgb(it.key());
        }
    }
    return look;
}

TextLook textLook(QWidget *widget, int margin)
{
    QWidget *window = widget->window();
    const QRect inWindow(widget->mapTo(window, QPoint(0, 0)), widget->size());
    const QRect area = inWindow.adjusted(margin, margin, -margin, -margin);
    // The window paints the part: every background under the widget is in the picture.
    const QImage image = window->grab(area).toImage();
    // The grabbed image is in device pixels: a 100x20 area at ratio 2 needs a 200x40 rectangle.
    return textLook(image, QRect(QPoint(0, 0), area.size() * image.devicePixelRatio()));
}

} // namespace TestSupport
