#pragma once

#include <QPixmap>
#include <QRect>
#include <QString>

class QPainter;

namespace QCanpool {
namespace Skin {

// The kit's own picture, used while the settings hold no "skin" key at all.
QString defaultPicture();
// The picture the frames paint now: the "skin" setting, the default picture while the key is
// absent, empty when the setting is an empty text.
QString currentPicture();
// Paints the current picture scaled over `rect`; returns false when there is none to paint.
bool paint(QPainter *painter, const QRect &rect);

} // namespace Skin
} // namespace QCanpool
