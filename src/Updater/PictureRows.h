#ifndef PICTUREROWS_H
#define PICTUREROWS_H

#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

// Byte layout of one pixel in the rows a PictureRows hands out.
enum class PixelLayout {
    Rgb,  // R, G, B
    Bgrx, // B, G, R, unused (QImage's 32-bit formats on a little-endian machine)
    Rgbx, // R, G, B, unused
    Grey, // one grey byte
};

int bytesPerPixel(PixelLayout layout);

// The rows of a picture file, top to bottom. A JPEG picture is decoded row by row as the rows are
// asked for, so the whole picture is never held in memory; any other format is decoded at once
// through QImageReader (format taken from the content) and its rows are handed out from there.
class PictureRows
{
public:
    enum class Status {
        Opened,
        NotOpened,   // the file cannot be opened for reading
        Undecodable, // not a picture the image library reads
        TooLarge,    // wider or higher than the limit; refused before any pixel is decoded
    };

    PictureRows();
    ~PictureRows();
    PictureRows(const PictureRows &) = delete;
    PictureRows &operator=(const PictureRows &) = delete;

    Status open(const QString &path, int maxSide);

    QSize size() const { return m_size; }
    PixelLayout layout() const { return m_layout; }
    QString errorString() const { return m_error; }

    // The next row (width x bytesPerPixel bytes), valid until the next call; nullptr when the
    // picture cannot be decoded any further or every row was read.
    const uchar *nextRow();

private:
    struct Jpeg;

    Status openJpeg(const QString &path, int maxSide, bool *handled);
    Status openImage(const QString &path, int maxSide);

    std::unique_ptr<Jpeg> m_jpeg;
    QImage m_image;
    QSize m_size;
    PixelLayout m_layout = PixelLayout::Rgb;
    QString m_error;
    int m_row = 0;
};

#endif // PICTUREROWS_H
