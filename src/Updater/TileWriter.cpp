/*
 * Compresses a rectangle of a picture into a JPEG file, one row per call. The order is start,
 * addRow once for each row of the rectangle, then finish; m_jpeg is set only while a tile is under
 * way, and addRow and finish return false without it. Each method that calls libjpeg arms its own
 * jump point, because one is valid only while the function that set it is running. A fatal error
 * leads to discard, which ends the tile.
 */
#include "TileWriter.h"

#include "JpegError.h"

#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>

namespace {

constexpr int DefaultQuality = 75;

// Has to agree with bytesPerPixel, which gives the encoder its component count. For the two
// four-byte layouts the encoder ignores the fourth byte.
J_COLOR_SPACE colourSpace(PixelLayout layout)
{
    switch (layout) {
    case PixelLayout::Rgb:
        return JCS_RGB;
    case PixelLayout::Bgrx:
        return JCS_EXT_BGRX;
    case PixelLayout::Rgbx:
        return JCS_EXT_RGBX;
    case PixelLayout::Grey:
        return JCS_GRAYSCALE;
    }
    return JCS_RGB;
}

} // namespace

struct TileWriter::Jpeg
{
    jpeg_compress_struct info;
    JpegError errors;
    std::FILE *file = nullptr;
    bool created = false;
    bool inside = false;    // the tile's columns all lie in the picture: rows are read in place
    std::vector<uchar> row; // the tile's row when it has to be put together

    ~Jpeg()
    {
        if (created)
            jpeg_destroy_compress(&info);
        if (file)
            std::fclose(file);
    }
};

TileWriter::TileWriter(const QRect &rect, int pictureWidth, PixelLayout layout, const QString &fileName, int quality)
    : m_rect(rect)
    , m_pictureWidth(pictureWidth)
    , m_layout(layout)
    , m_fileName(fileName)
    , m_quality(quality < 0 ? DefaultQuality : std::min(quality, 100))
{
}

// A tile still under way here was never finished, so its partial file is removed. finish clears
// m_jpeg, which leaves a completed tile alone.
TileWriter::~TileWriter()
{
    if (m_jpeg)
        discard();
}

bool TileWriter::start()
{
    if (m_rect.isEmpty())
        return false;
    std::unique_ptr<Jpeg> jpeg(new Jpeg);
    jpeg->file = std::fopen(QFile::encodeName(m_fileName + QStringLiteral(".part")).constData(), "wb");
    if (!jpeg->file)
        return false;
    // Stored in the member before the jump point is armed, so that discard can close the file and
    // release the encoder after an error.
    m_jpeg = std::move(jpeg);
    Jpeg *d = m_jpeg.get();
    d->info.err = d->errors.install();
    if (setjmp(d->errors.jump)) {
        discard();
        return false;
    }
    jpeg_create_compress(&d->info);
    d->created = true;
    jpeg_stdio_dest(&d->info, d->file);
    d->info.image_width = JDIMENSION(m_rect.width());
    d->info.image_height = JDIMENSION(m_rect.height());
    d->info.input_components = bytesPerPixel(m_layout);
    d->info.in_color_space = colourSpace(m_layout);
    jpeg_set_defaults(&d->info);
    jpeg_set_quality(&d->info, m_quality, TRUE);
    // 72 dots per inch, as the image plugin writes a picture without a resolution of its own.
    d->info.density_unit = 1;
    d->info.X_density = 72;
    d->info.Y_density = 72;
    jpeg_start_compress(&d->info, TRUE);
    // For a picture 100 pixels wide, x = 50 and width 50 are inside, while width 51 reaches 101
    // and makes each row go through the buffer.
    d->inside = m_rect.x() >= 0 && m_rect.x() + m_rect.width() <= m_pictureWidth;
    d->row.assign(std::size_t(m_rect.width()) * std::size_t(bytesPerPixel(m_layout)), 0);
    return true;
}

bool TileWriter::addRow(const uchar *pictureRow)
{
    Jpeg *d = m_jpeg.get();
    if (!d)
        return false;
    const int bpp = bytesPerPixel(m_layout);
    const uchar *source = nullptr;
    if (d->inside && pictureRow) {
        source = pictureRow + std::size_t(m_rect.x()) * std::size_t(bpp);
    } else {
        // Clears what the previous row left, so that a null row comes out black.
        std::fill(d->row.begin(), d->row.end(), uchar(0));
        // With x = -10, width 50 and a picture 30 wide, from is 0 and to is 30: 30 pixels land at
        // position 10 of the row, and 10 on either side stay black.
        const int from = std::max(0, m_rect.x());
        const int to = std::min(m_pictureWidth, m_rect.x() + m_rect.width());
        if (pictureRow && from < to)
            std::memcpy(d->row.data() + std::size_t(from - m_rect.x()) * std::size_t(bpp),
                        pictureRow + std::size_t(from) * std::size_t(bpp), std::size_t(to - from) * std::size_t(bpp));
        source = d->row.data();
    }
    if (setjmp(d->errors.jump)) {
        discard();
        return false;
    }
    JSAMPROW row = const_cast<JSAMPROW>(source);
    jpeg_write_scanlines(&d->info, &row, 1);
    return true;
}

bool TileWriter::finish()
{
    Jpeg *d = m_jpeg.get();
    if (!d)
        return false;
    if (setjmp(d->errors.jump)) {
        discard();
        return false;
    }
    // Raises a fatal error when fewer rows than the rectangle's height were added; the tile is
    // then discarded.
    jpeg_finish_compress(&d->info);
    jpeg_destroy_compress(&d->info);
    // Keeps the Jpeg destructor from destroying the encoder a second time, as the null file
    // pointer below keeps it from closing the file again.
    d->created = false;
    const bool written = std::ferror(d->file) == 0;
    // Closing writes out what is still buffered, so a full disk may show only here. It must happen
    // before the rename gives the file its final name.
    const bool closed = std::fclose(d->file) == 0;
    d->file = nullptr;
    const QByteArray part = QFile::encodeName(m_fileName + QStringLiteral(".part"));
    if (!written || !closed || std::rename(part.constData(), QFile::encodeName(m_fileName).constData()) != 0) {
        discard();
        return false;
    }
    m_jpeg.reset();
    return true;
}

void TileWriter::discard()
{
    // Closes the file before it is removed. Only the ".part" file goes; a tile already renamed
    // stays, and calling this twice does no harm.
    m_jpeg.reset();
    std::remove(QFile::encodeName(m_fileName + QStringLiteral(".part")).constData());
}
