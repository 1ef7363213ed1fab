#include "PeerPicture.h"

#include <QBuffer>
#include <QImageReader>

namespace PeerPicture {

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
    QImage image;
    if (!reader.read(&image))
        return refuse(QStringLiteral("does not decode: %1").arg(reader.errorString()));
    return image;
}

} // namespace PeerPicture
