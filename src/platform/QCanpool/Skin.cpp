#include "Skin.h"

#include "QCanpool.h"
#include "QCanpoolLog.h"

#include <QPainter>
#include <QPixmapCache>
#include <QSettings>

namespace QCanpool {
namespace Skin {

QString defaultPicture()
{
    return QStringLiteral(":/skin/default");
}

// The picture named by the "skin" setting; the kit's own picture while none is chosen
// (the Client empties the key at every start, so an empty text means "none chosen").
QString currentPicture()
{
    const QSettings settings(sysOrganization(), sysApplication());
    const QString picture = settings.value(QStringLiteral("skin")).toString();
    return picture.isEmpty() ? defaultPicture() : picture;
}

bool paint(QPainter *painter, const QRect &rect)
{
    const QString path = currentPicture();
    if (path.isEmpty() || !painter || rect.isEmpty())
        return false;
    // Scaled smoothly once per size: a frame repaints with a plain copy of the pixels. The
    // kit's own picture is small and soft, so it scales up without steps.
    const QString scaledKey = QStringLiteral("%1@%2x%3").arg(path).arg(rect.width()).arg(rect.height());
    QPixmap scaled;
    if (!QPixmapCache::find(scaledKey, &scaled)) {
        QPixmap pixmap;
        if (!QPixmapCache::find(path, &pixmap)) {
            // The kit's picture has no file suffix: named as a PNG, it is read without asking
            // every image plug-in whether it knows the data.
            if (!pixmap.load(path, path == defaultPicture() ? "PNG" : nullptr)) {
                static QString reported;
                if (reported != path) {
                    reported = path;
                    qCWarning(lcQCanpool) << "skin picture not loaded:" << path;
                }
                return false;
            }
            QPixmapCache::insert(path, pixmap);
        }
        scaled = pixmap.scaled(rect.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QPixmapCache::insert(scaledKey, scaled);
    }
    painter->drawPixmap(rect.topLeft(), scaled);
    return true;
}

} // namespace Skin
} // namespace QCanpool
