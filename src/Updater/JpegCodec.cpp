/*
 * Reads a JPEG file into an RGB image and writes a rectangle of an image as JPEG to a device, both
 * through libjpeg in batches of up to 16 rows. Each function arms a setjmp point before its first
 * library call; a fatal error jumps back there, and the function releases the library object and
 * reports failure. Decoding hands back files it does not take as NotHandled, and encoding reduces
 * awkward formats and rectangles to a simpler case by calling itself on a copy.
 */
#include "JpegCodec.h"

#include <QFile>
#include <QIODevice>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <jpeglib.h>
#include <sys/mman.h>

namespace {

constexpr int DefaultQuality = 75;

// libjpeg reports fatal errors by calling error_exit, which must not return: jump back to the
// caller's setjmp point. Only plain data lives between the two, so nothing is skipped.
struct ErrorManager
{
    // Must stay the first member: libjpeg only knows this part, and errorExit casts its address
    // back to the whole ErrorManager.
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void errorExit(j_common_ptr info)
{
    ErrorManager *errors = reinterpret_cast<ErrorManager *>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Takes the place of the library's output of warnings and trace messages, so damaged but decodable
// data prints nothing and decoding goes on.
void silentMessage(j_common_ptr, int)
{
}

// Cleanup function for QImage. The memory comes from aligned_alloc, so it has to go back through
// std::free.
void freeBuffer(void *buffer)
{
    std::free(buffer);
}

// A picture buffer on 2 MiB boundaries, marked for transparent huge pages: the decoder touches
// every byte of it once, and with 4 KiB pages the page faults cost more than a third of the run.
QImage allocatePicture(int width, int height)
{
    constexpr std::size_t HugePage = 2u * 1024u * 1024u;
    // Pads each row to a multiple of 4 bytes: 5 pixels are 15 bytes, and (15 + 3) with the low two
    // bits cleared gives 16.
    const qsizetype bytesPerLine = (qsizetype(width) * 3 + 3) & ~qsizetype(3);
    const std::size_t bytes = std::size_t(bytesPerLine) * std::size_t(height);
    // aligned_alloc wants a size that is a multiple of the alignment. A 1000 x 1000 picture needs
    // 3,000,000 bytes and gets two blocks, 4,194,304 bytes.
    const std::size_t rounded = (bytes + HugePage - 1) / HugePage * HugePage;
    void *buffer = std::aligned_alloc(HugePage, rounded);
    if (!buffer)
        return QImage();
    ::madvise(buffer, rounded, MADV_HUGEPAGE);
    // The image uses the buffer without copying it; freeBuffer runs when the last image sharing
    // the data goes away.
    return QImage(static_cast<uchar *>(buffer), width, height, int(bytesPerLine), QImage::Format_RGB888,
                  freeBuffer, buffer);
}

struct FileCloser
{
    void operator()(std::FILE *file) const { std::fclose(file); }
};

} // namespace

namespace JpegCodec {

Result decode(const QString &path, int maxSide, QImage *picture, QSize *size, QString *error)
{
    *picture = QImage();
    *size = QSize();
    std::FILE *file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!file)
        return Result::NotHandled;
    // Created before the setjmp point, so a jump back does not pass over its destructor and every
    // return below closes the file.
    std::unique_ptr<std::FILE, FileCloser> closer(file);
    unsigned char magic[3] = { 0, 0, 0 };
    // The content decides, not the file name. A file shorter than three bytes also ends here.
    if (std::fread(magic, 1, 3, file) != 3 || magic[0] != 0xff || magic[1] != 0xd8 || magic[2] != 0xff)
        return Result::NotHandled;
    // libjpeg has to see the file from its first byte, including the three just read.
    std::rewind(file);

    jpeg_decompress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = errorExit;
    errors.base.emit_message = silentMessage;
    errors.message[0] = '\0';
    // setjmp gives 0 when armed and 1 when errorExit jumps back, so this block runs only after a
    // fatal error. The message was formatted before the jump.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        *picture = QImage();
        *error = QString::fromLocal8Bit(errors.message);
        return Result::Failed;
    }

    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    *size = QSize(int(info.image_width), int(info.image_height));
    if (int(info.image_width) > maxSide || int(info.image_height) > maxSide) {
        jpeg_destroy_decompress(&info);
        return Result::TooLarge;
    }
    // CMYK and YCCK pictures, among others, go back to the caller. The size already announced
    // stays in *size.
    if (info.jpeg_color_space != JCS_YCbCr && info.jpeg_color_space != JCS_GRAYSCALE
            && info.jpeg_color_space != JCS_RGB) {
        jpeg_destroy_decompress(&info);
        return Result::NotHandled;
    }
    // Must come after jpeg_read_header, which chooses a default, and before the start. Grey
    // pictures are expanded to three bytes per pixel as well, which the RGB888 buffer relies on.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);

    *picture = allocatePicture(int(info.output_width), int(info.output_height));
    if (picture->isNull()) {
        jpeg_destroy_decompress(&info);
        *error = QStringLiteral("out of memory");
        return Result::Failed;
    }
    JSAMPROW rows[16];
    // The library may deliver fewer rows than asked for and advances output_scanline by the number
    // delivered, so the row pointers are worked out anew each round. For 40 rows the requests are
    // at most 16, 16 and 8.
    while (info.output_scanline < info.output_height) {
        const int count = qMin(16, int(info.output_height - info.output_scanline));
        for (int i = 0; i < count; ++i)
            rows[i] = picture->scanLine(int(info.output_scanline) + i);
        jpeg_read_scanlines(&info, rows, JDIMENSION(count));
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return Result::Decoded;
}

bool encode(const QImage &image, const QRect &rect, QIODevice *device, int quality)
{
    if (image.isNull() || rect.isEmpty() || !device)
        return false;
    J_COLOR_SPACE space = JCS_RGB;
    int components = 3;
    switch (image.format()) {
    case QImage::Format_RGB888:
        break;
    // The alpha byte is passed over by the encoder: colours are stored as they stand in memory,
    // without blending.
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        // 0xAARRGGBB words lie in memory as B, G, R, A on a little-endian machine.
        space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;
        components = 4;
        break;
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        space = JCS_EXT_RGBX;
        components = 4;
        break;
    case QImage::Format_Grayscale8:
        space = JCS_GRAYSCALE;
        components = 1;
        break;
    default:
        // Cuts first and converts afterwards, so only the rectangle's pixels are converted. The
        // second call takes the RGB888 case with the rectangle moved to the origin; a failed copy
        // arrives as a null image and gives false.
        return encode(image.copy(rect).convertToFormat(QImage::Format_RGB888), QRect(QPoint(0, 0), rect.size()),
                      device, quality);
    }
    // Rows are read in place from the image; only a rectangle reaching outside it is copied first.
    if (!image.rect().contains(rect))
        return encode(image.copy(rect), QRect(QPoint(0, 0), rect.size()), device, quality);
    // Bytes to skip at the start of each row: x = 100 with 4 bytes per pixel gives 400.
    const qsizetype offset = qsizetype(rect.x()) * components;

    jpeg_compress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = errorExit;
    errors.base.emit_message = silentMessage;
    unsigned char *buffer = nullptr;
    unsigned long length = 0;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return false;
    }
    jpeg_create_compress(&info);
    // Given a null pointer and length 0, the library allocates the output buffer itself and
    // replaces it by a larger one when needed. The caller owns it and has to free it.
    jpeg_mem_dest(&info, &buffer, &length);
    info.image_width = JDIMENSION(rect.width());
    info.image_height = JDIMENSION(rect.height());
    info.input_components = components;
    info.in_color_space = space;
    // Needs in_color_space to be set already, and resets the quality tables and the density, so
    // those follow it.
    jpeg_set_defaults(&info);
    // A negative quality becomes 75 and 150 becomes 100. TRUE keeps the quantization values within
    // the 8 bits that baseline JPEG allows.
    jpeg_set_quality(&info, quality < 0 ? DefaultQuality : qMin(quality, 100), TRUE);
    // Resolution from the image, in dots per inch, as the image plugin writes it.
    info.density_unit = 1;
    // 2835 dots per metre give 72 dots per inch. The bounds keep an image without a resolution at
    // 1 and large values within the 16-bit field.
    info.X_density = UINT16(qBound(1, qRound(image.dotsPerMeterX() * 0.0254), 65535));
    info.Y_density = UINT16(qBound(1, qRound(image.dotsPerMeterY() * 0.0254), 65535));
    jpeg_start_compress(&info, TRUE);
    JSAMPROW rows[16];
    while (info.next_scanline < info.image_height) {
        const int count = qMin(16, int(info.image_height - info.next_scanline));
        for (int i = 0; i < count; ++i)
            rows[i] = const_cast<JSAMPROW>(image.constScanLine(rect.y() + int(info.next_scanline) + i) + offset);
        jpeg_write_scanlines(&info, rows, JDIMENSION(count));
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);

    // A short write counts as failure, though part of the data may then be in the device.
    const bool written = device->write(reinterpret_cast<const char *>(buffer), qint64(length)) == qint64(length);
    std::free(buffer);
    return written;
}

} // namespace JpegCodec
