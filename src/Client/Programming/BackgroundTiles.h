#pragma once

#include <QImage>
#include <QString>

// The background tiles of the walls as the Client keeps them: one JPEG per screen in the
// board link's temporary folder, "BKG/download/<group>_<screen>_<output>.jpg", written when a
// tile is uploaded or fetched from the media board, read by the wall and the background
// dialog.
namespace BackgroundTiles {

// Tiles are 1920 x 1080; a file or a reply larger than this on a side is not decoded.
constexpr int kMaxTileSide = 8192;

QString folder();
QString path(int group, int screen, int output);

// The tile from the cache; a null image when there is none or its size is not usable.
QImage cached(int group, int screen, int output);
// Keeps a tile in the cache (JPEG, quality 100); false when it could not be written.
bool store(int group, int screen, int output, const QImage &tile);

// The tile from the cache, else from the board (kept in the cache when it came). Once the
// board left a fetch of this round unanswered (*boardFailed set), it is not asked again: a
// silent board costs one wait per round, not one per screen. A tile the board answers without
// a usable picture (none held, or too large) is skipped alone.
QImage obtain(int group, int screen, int output, bool *boardFailed);

} // namespace BackgroundTiles
