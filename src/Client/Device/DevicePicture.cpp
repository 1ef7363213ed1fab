#include "DevicePicture.h"

#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QDebug>

#include <memory>

namespace {

// Pictures at least this wide keep only their halved copies between scalings.
constexpr int kLargeWidth = 3000;
// The chain of halves ends below this width.
constexpr int kSmallestHalf = 256;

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
    std::shared_ptr<DevicePicture> picture(new DevicePicture(path, size));
    cache.insert(path, picture);
    return picture.get();
}

void DevicePicture::releaseAll()
{
    pictures().clear();
}

DevicePicture::DevicePicture(const QString &path, const QSize &size)
    : m_path(path)
    , m_size(size)
{
}

bool DevicePicture::decode()
{
    if (m_failed)
        return false;
    QImageReader reader(m_path);
    m_full = reader.read();
    if (m_full.isNull()) {
        m_failed = true;
        qWarning() << "Picture cannot be read:" << m_path << reader.errorString();
        return false;
    }
    // Smooth scaling works on 32-bit pixels; converting once spares every scaling the work.
    const QImage::Format format = m_full.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (m_full.format() != format)
        m_full = m_full.convertToFormat(format);
    return true;
}

const QImage *DevicePicture::levelFor(int width)
{
    if (m_halves.isEmpty()) {
        if (m_full.isNull() && !decode())
            return nullptr;
        QImage level = m_full;
        while (level.width() / 2 >= kSmallestHalf) {
            level = level.scaled(level.width() / 2, level.height() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            m_halves.append(level);
        }
    }
    // The smallest copy still at least as wide as asked.
    for (int k = m_halves.size() - 1; k >= 0; --k) {
        if (m_halves.at(k).width() >= width)
            return &m_halves.at(k);
    }
    if (m_full.isNull() && !decode())
        return nullptr;
    // Asked once for more than half of it: the view is that wide, so it stays.
    m_keepFull = true;
    return &m_full;
}

QPixmap DevicePicture::scaledToWidth(int width)
{
    if (width < 1)
        return QPixmap();
    if (width == m_cachedWidth)
        return m_cached;
    const QImage *level = levelFor(width);
    if (!level)
        return QPixmap();
    const QImage scaled = level->width() == width ? *level : level->scaledToWidth(width, Qt::SmoothTransformation);
    m_cached = QPixmap::fromImage(scaled);
    m_cachedWidth = width;
    if (m_size.width() >= kLargeWidth && !m_keepFull)
        m_full = QImage();
    return m_cached;
}
