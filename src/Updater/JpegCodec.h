#ifndef JPEGCODEC_H
#define JPEGCODEC_H

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

class QIODevice;

// JPEG decoding and encoding straight through libjpeg, without the pixel conversions of the
// image plugin: a JPEG picture is decoded into 24-bit RGB, and tiles are encoded from the
// picture's own rows. Everything else goes through QImageReader and the plugins.
namespace JpegCodec {

enum class Result {
    NotHandled, // not a JPEG this codec decodes (other format, CMYK): use QImageReader
    Decoded,
    TooLarge,   // the header announces a picture over the size limit; nothing was allocated
    Failed,     // a JPEG that could not be decoded
};

// Decodes the JPEG file at path into *picture (Format_RGB888). *size receives the announced
// size as soon as the header is read, *error a reason on failure.
Result decode(const QString &path, int maxSide, QImage *picture, QSize *size, QString *error);

// Encodes the part of image in rect as a baseline JPEG at the given quality (-1: 75, the image
// library's default). Pixels of rect outside the image come out as zero (black).
bool encode(const QImage &image, const QRect &rect, QIODevice *device, int quality = -1);

} // namespace JpegCodec

#endif // JPEGCODEC_H
