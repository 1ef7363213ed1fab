#include "DevicePicture.h"

#include <QDebug>
#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QPixelFormat>

#include <memory>

namespace {

// Pictures at least this wide are decoded at the width shown.
constexpr int kLargeWidth = 3000;

QHash<QString, std::shared_ptr<DevicePicture>> &pictures()
{
    static QHash<QString, std::shared_ptr<DevicePicture>> cache;
    return cache;
}

} // namespace

DevicePicture *DevicePicture::get(const QString &path)
{
    QHash<QString, std::shared_ptr<DevicePicture>> &cache = pictures();
    const auto found = cache.constFind(path);
    if (found != cache.cend())
        return found->get();
    if (!QFile::exists(path))
        return nullptr;
    QImageReader reader(path);
    const QSize size = reader.size();
    if (!size.isValid())
        return nullptr;
    // The reader averages straight colours when it decodes at a smaller size, which darkens the
    // edges of a transparent picture; those are decoded whole.
    const bool opaque = QImage::toPixelFormat(reader.imageFormat()).alphaUsage() == QPixelFormat::IgnoresAlpha;
    std::shared_ptr<DevicePicture> picture(new DevicePicture(path, size, opaque && size.width() >= kLargeWidth));
    cache.insert(path, picture);
    return picture.get();
}

void DevicePicture::releaseAll()
{
    pictures().clear();
}

DevicePicture::DevicePicture(const QString &path, const QSize &size, bool decodeScaled)
    : m_path(path)
    , m_size(size)
    , m_decodeScaled(decodeScaled)
{
}

int DevicePicture::heightAt(int width) const
{
    return int(qreal(width) / qreal(m_size.width()) * m_size.height() + 0.9999);
}

bool DevicePicture::decode(int width)
{
    if (m_failed)
        return false;
    // The narrower copy is let go before the read; the pixmaps shown keep their own share.
    m_decoded = QImage();
    QImageReader reader(m_path);
    if (width < m_size.width())
        reader.setScaledSize(QSize(width, heightAt(width)));
    QImage image = reader.read();
    if (image.isNull()) {
        m_failed = true;
        qWarning() << "Picture cannot be read:" << m_path << reader.errorString();
        return false;
    }
    // Smooth scaling works on 32-bit pixels; converting once spares every scaling the work.
    const QImage::Format format = image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (image.format() != format)
        image = std::move(image).convertToFormat(format);
    m_decoded = std::move(image);
    ++m_decodes;
    return true;
}

QPixmap DevicePicture::scaledToWidth(int width)
{
    if (width < 1)
        return QPixmap();
    if (width == m_cachedWidth)
        return m_cached;
    const int decodeWidth = m_decodeScaled ? qMin(width, m_size.width()) : m_size.width();
    if (m_decoded.width() < decodeWidth && !decode(decodeWidth))
        return QPixmap();
    QImage scaled = m_decoded.width() == width
        ? m_decoded
        : m_decoded.scaled(width, heightAt(width), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_cached = QPixmap::fromImage(std::move(scaled));
    m_cachedWidth = width;
    return m_cached;
}
