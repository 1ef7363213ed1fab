/*
 * Hands out a picture's rows one at a time from one of two sources. open clears the previous
 * state, looks at the first three bytes and either prepares a libjpeg decoder or has QImageReader
 * load the whole image; a JPEG in an unsupported colour space falls through to the second way.
 * nextRow then reads from the decoder if there is one and from the image otherwise, and both share
 * the row counter and the size.
 */
#include "PictureRows.h"

#include "JpegError.h"

#include <QFile>
#include <QImageReader>

#include <cstdio>
#include <vector>

#include <jpeglib.h>

int bytesPerPixel(PixelLayout layout)
{
    switch (layout) {
    case PixelLayout::Rgb:
        return 3;
    case PixelLayout::Bgrx:
    case PixelLayout::Rgbx:
        return 4;
    case PixelLayout::Grey:
        return 1;
    }
    // Reached only by a value outside the enumerators.
    return 3;
}

// Decoder state that lives from open to the last row. info.err points into errors in the same
// object, so the object must keep its address; moving the unique_ptr that owns it does not change
// that.
struct PictureRows::Jpeg
{
    jpeg_decompress_struct info;
    JpegError errors;
    std::FILE *file = nullptr;
    bool created = false;
    std::vector<uchar> row;

    ~Jpeg()
    {
        // info holds no usable values until it has been created, so destroying it depends on this
        // flag.
        if (created)
            jpeg_destroy_decompress(&info);
        if (file)
            std::fclose(file);
    }
};

PictureRows::PictureRows() = default;
PictureRows::~PictureRows() = default;

PictureRows::Status PictureRows::open(const QString &path, int maxSide)
{
    m_jpeg.reset();
    m_image = QImage();
    m_size = QSize();
    m_error.clear();
    m_row = 0;

    QFile probe(path);
    if (!probe.open(QIODevice::ReadOnly)) {
        m_error = probe.errorString();
        return Status::NotOpened;
    }
    const QByteArray magic = probe.read(3);
    probe.close();
    if (magic == QByteArray("\xff\xd8\xff", 3)) {
        bool handled = false;
        const Status status = openJpeg(path, maxSide, &handled);
        if (handled)
            return status;
    }
    return openImage(path, maxSide);
}

PictureRows::Status PictureRows::openJpeg(const QString &path, int maxSide, bool *handled)
{
    *handled = true;
    std::unique_ptr<Jpeg> jpeg(new Jpeg);
    jpeg->file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!jpeg->file) {
        m_error = QStringLiteral("cannot open");
        return Status::NotOpened;
    }
    jpeg->info.err = jpeg->errors.install();
    // The jpeg pointer is set up before this point, so returning from here destroys the decoder
    // and closes the file.
    if (setjmp(jpeg->errors.jump)) {
        m_error = jpeg->errors.message();
        return Status::Undecodable;
    }
    jpeg_create_decompress(&jpeg->info);
    jpeg->created = true;
    jpeg_stdio_src(&jpeg->info, jpeg->file);
    jpeg_read_header(&jpeg->info, TRUE);
    m_size = QSize(int(jpeg->info.image_width), int(jpeg->info.image_height));
    // m_size keeps the refused size so that the caller can report it.
    if (m_size.width() > maxSide || m_size.height() > maxSide)
        return Status::TooLarge;
    // CMYK and YCCK pictures are left to the image plugin, which converts them.
    if (jpeg->info.jpeg_color_space != JCS_YCbCr && jpeg->info.jpeg_color_space != JCS_GRAYSCALE
            && jpeg->info.jpeg_color_space != JCS_RGB) {
        *handled = false;
        m_size = QSize();
        return Status::Undecodable;
    }
    // Grey pictures come out as three equal bytes too, so the layout is Rgb and a row takes width
    // x 3 bytes for any JPEG accepted here.
    jpeg->info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&jpeg->info);
    m_size = QSize(int(jpeg->info.output_width), int(jpeg->info.output_height));
    m_layout = PixelLayout::Rgb;
    jpeg->row.resize(std::size_t(m_size.width()) * 3);
    // Handed over only once decoding has started; the earlier returns drop the decoder. The jump
    // point armed above ends with this function, so nextRow has to arm its own.
    m_jpeg = std::move(jpeg);
    return Status::Opened;
}

PictureRows::Status PictureRows::openImage(const QString &path, int maxSide)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = file.errorString();
        return Status::NotOpened;
    }
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    // The header tells the size before anything is allocated; a huge claim is refused here.
    const QSize announced = reader.size();
    if (announced.isValid() && (announced.width() > maxSide || announced.height() > maxSide)) {
        m_size = announced;
        return Status::TooLarge;
    }
    QImage image = reader.read();
    if (image.isNull()) {
        m_error = reader.errorString();
        return Status::Undecodable;
    }
    // Catches formats whose header gave no valid size, which passed the first check.
    if (image.width() > maxSide || image.height() > maxSide) {
        m_size = image.size();
        return Status::TooLarge;
    }
    switch (image.format()) {
    case QImage::Format_RGB888:
        m_layout = PixelLayout::Rgb;
        break;
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        // On a big-endian machine none of the layouts fits these words. Choosing Rgb for a format
        // other than RGB888 triggers the conversion below.
        m_layout = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? PixelLayout::Bgrx : PixelLayout::Rgb;
        break;
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        m_layout = PixelLayout::Rgbx;
        break;
    case QImage::Format_Grayscale8:
        m_layout = PixelLayout::Grey;
        break;
    // Indexed, 16-bit and other formats are marked Rgb and converted below in the same way.
    default:
        m_layout = PixelLayout::Rgb;
        break;
    }
    if (m_layout == PixelLayout::Rgb && image.format() != QImage::Format_RGB888) {
        image = image.convertToFormat(QImage::Format_RGB888);
        if (image.isNull()) {
            m_error = QStringLiteral("out of memory");
            return Status::Undecodable;
        }
    }
    m_image = image;
    m_size = image.size();
    return Status::Opened;
}

const uchar *PictureRows::nextRow()
{
    if (m_row >= m_size.height())
        return nullptr;
    if (!m_jpeg) {
        if (m_image.isNull())
            return nullptr;
        return m_image.constScanLine(m_row++);
    }
    Jpeg *jpeg = m_jpeg.get();
    if (setjmp(jpeg->errors.jump)) {
        // The message is copied before reset destroys the object that holds it. The default QSize
        // has height -1, so later calls stop at the first check; a caller that still needs the
        // size must have read it earlier.
        m_error = jpeg->errors.message();
        m_jpeg.reset();
        m_size = QSize();
        return nullptr;
    }
    JSAMPROW row = jpeg->row.data();
    // A picture cut short is completed by the library with grey rows and a warning, as by the
    // image plugin; only a fatal error ends the rows early.
    if (jpeg_read_scanlines(&jpeg->info, &row, 1) != 1) {
        m_error = QStringLiteral("no more rows");
        return nullptr;
    }
    // Counted only after a successful read, so the finish call below comes after exactly height
    // rows. Finishing sooner is a fatal error in libjpeg; a caller that stops early leaves the
    // cleanup to the Jpeg destructor.
    ++m_row;
    if (m_row == m_size.height())
        jpeg_finish_decompress(&jpeg->info);
    return jpeg->row.data();
}
