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
    if (path.isEmpty() || !painter)
        return false;
    QPixmap pixmap;
    if (!QPixmapCache::find(path, &pixmap)) {
        if (!pixmap.load(path)) {
            static QString reported;
            if (reported != path) {
                reported = path;
                qCWarning(lcQCanpool) << "skin picture not loaded:" << path;
            }
            return false;
        }
        QPixmapCache::insert(path, pixmap);
    }
    painter->drawPixmap(rect, pixmap);
    return true;
}

} // namespace Skin
} // namespace QCanpool
