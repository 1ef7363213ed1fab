#include "PeerPicture.h"

#include <QBuffer>
#include <QImageReader>

namespace PeerPicture {

int jpegScans(const QByteArray &bytes, int stopAbove)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    const qint64 n = bytes.size();
    if (n < 4 || p[0] != 0xFF || p[1] != 0xD8)
        return 0;
    int scans = 0;
    qint64 i = 2;
    // Segments carry their length; the entropy-coded data behind a scan header is passed byte
    // by byte up to the next marker (0xFF not followed by a stuffed 0x00, a restart marker or fill).
    while (i + 1 < n) {
        if (p[i] != 0xFF) {
            ++i;
            continue;
        }
        const uchar marker = p[i + 1];
        if (marker == 0xFF) {
            ++i;
            continue;
        }
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            i += 2;
            continue;
        }
        if (marker == 0xD9)
            break;
        if (i + 3 >= n)
            break;
        if (marker == 0xDA && ++scans > stopAbove)
            return scans;
        i += 2 + ((qint64(p[i + 2]) << 8) | p[i + 3]);
    }
    return scans;
}

QImage decode(const QByteArray &bytes, const char *format, const QSize &requested, QString *why)
{
    auto refuse = [why](const QString &reason) {
        if (why)
            *why = reason;
        return QImage();
    };
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return refuse(QStringLiteral("cannot be read"));
    QImageReader reader(&buffer, format);
    const QSize size = reader.size(); // from the header only
    if (!size.isValid())
        return refuse(QStringLiteral("names no size: %1").arg(reader.errorString()));
    if (size.width() > requested.width() + kMargin || size.height() > requested.height() + kMargin)
        return refuse(QStringLiteral("is %1 x %2, larger than the %3 x %4 asked for")
                          .arg(size.width())
                          .arg(size.height())
                          .arg(requested.width())
                          .arg(requested.height()));
    // Each scan of a progressive picture is one more pass over all of it: a few bytes a scan
    // would hold the thread for seconds.
    const int scans = jpegScans(bytes, kMaxScans);
    if (scans > kMaxScans)
        return refuse(QStringLiteral("holds more than %1 scans").arg(kMaxScans));
    QImage image;
    if (!reader.read(&image))
        return refuse(QStringLiteral("does not decode: %1").arg(reader.errorString()));
    return image;
}

} // namespace PeerPicture
