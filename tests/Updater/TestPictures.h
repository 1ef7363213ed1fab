#ifndef TESTPICTURES_H
#define TESTPICTURES_H

#include <QColor>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <limits>

namespace TestPictures {

// A picture with structure everywhere: 32-pixel squares of two grey levels with a soft colour
// gradient over them, so a tile cut two pixels off its place differs clearly from the exact crop,
// while quality-75 JPEG keeps it well above 30 dB.
inline QImage pattern(const QSize &size, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(size, format);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const bool on = ((x / 32) + (y / 32)) % 2 == 0;
            const int base = on ? 170 : 70;
            const int r = base + (x * 40 / qMax(1, size.width())) - 20;
            const int b = base + (y * 40 / qMax(1, size.height())) - 20;
            image.setPixel(x, y, qRgb(r, base, b));
        }
    }
    return image;
}

inline QImage solid(const QSize &size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Peak signal-to-noise ratio over the RGB channels; infinity for equal pictures.
inline double psnr(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.isNull())
        return 0.0;
    const QImage ca = a.convertToFormat(QImage::Format_RGB32);
    const QImage cb = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0.0;
    for (int y = 0; y < ca.height(); ++y) {
        const QRgb *la = reinterpret_cast<const QRgb *>(ca.constScanLine(y));
        const QRgb *lb = reinterpret_cast<const QRgb *>(cb.constScanLine(y));
        for (int x = 0; x < ca.width(); ++x) {
            const int dr = qRed(la[x]) - qRed(lb[x]);
            const int dg = qGreen(la[x]) - qGreen(lb[x]);
            const int db = qBlue(la[x]) - qBlue(lb[x]);
            sum += dr * dr + dg * dg + db * db;
        }
    }
    const double mse = sum / (3.0 * ca.width() * ca.height());
    if (mse == 0.0)
        return std::numeric_limits<double>::infinity();
    return 10.0 * std::log10(255.0 * 255.0 / mse);
}

// Mean grey level of a rectangle of a picture.
inline double meanGrey(const QImage &image, const QRect &rect)
{
    double sum = 0.0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            sum += qGray(image.pixel(x, y));
    return sum / (double(rect.width()) * rect.height());
}

} // namespace TestPictures

#endif // TESTPICTURES_H
