/*
 * Serves wall background tiles from JPEG files on disk and turns to the media board for those it
 * lacks. obtain() tries cached() first, then downloads, checks the size and writes the tile
 * through store(), so that a later request finds it on disk.
 */
#include "BackgroundTiles.h"

#include "HisiCommunication.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace BackgroundTiles {

namespace {

bool usable(const QSize &size)
{
    return size.isValid() && size.width() <= kMaxTileSide && size.height() <= kMaxTileSide;
}

} // namespace

QString folder()
{
    return HisiCommunication::getInstance()->getTemporaryDir() + QStringLiteral("/BKG/download");
}

QString path(int group, int screen, int output)
{
    return folder() + QStringLiteral("/%1_%2_%3.jpg").arg(group).arg(screen).arg(output);
}

QImage cached(int group, int screen, int output)
{
    const QString file = path(group, screen, output);
    if (!QFileInfo::exists(file))
        return QImage();
    QImageReader reader(file);
    // The size is asked for before the pixels are decoded, so an oversized picture is refused
    // without the memory it would take.
    const QSize size = reader.size();
    if (!usable(size)) {
        qWarning().noquote() << "background tile" << file << "has no usable picture size:" << size;
        return QImage();
    }
    return reader.read();
}

bool store(int group, int screen, int output, const QImage &tile)
{
    if (tile.isNull())
        return false;
    QDir().mkpath(folder());
    const QString file = path(group, screen, output);
    if (!tile.save(file, "JPG", 100)) {
        qWarning().noquote() << "background tile" << file << "not written";
        return false;
    }
    return true;
}

QImage obtain(int group, int screen, int output, bool *boardFailed)
{
    QImage tile = cached(group, screen, output);
    // With a null boardFailed nothing is remembered between calls, and each tile missing from the
    // cache asks the board.
    if (!tile.isNull() || (boardFailed && *boardFailed))
        return tile;
    bool answered = false;
    tile = HisiCommunication::getInstance()->downloadBKG(group, screen, output, 0, &answered);
    if (!answered && boardFailed)
        *boardFailed = true;
    if (tile.isNull() || !usable(tile.size())) {
        if (answered)
            qWarning().noquote() << QStringLiteral("background tile %1_%2_%3 skipped: the board gave no usable picture")
                                        .arg(group).arg(screen).arg(output);
        return QImage();
    }
    // A failed write does not matter here: the tile is still returned, and the next request
    // fetches it again.
    store(group, screen, output, tile);
    return tile;
}

} // namespace BackgroundTiles
