// Updater: cuts one background picture into one JPEG tile per screen of a screen group.
// The Client writes the screen rectangles to "Info.dat" in a work folder, starts this program,
// waits for it and reads the tiles back from the same folder. No window, no event loop.

#include "PictureRows.h"
#include "TileWriter.h"
#include "UpdaterProtocol.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QMap>
#include <QRect>
#include <QSettings>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

Q_LOGGING_CATEGORY(lcUpdater, "tessellon.updater")

namespace {

using namespace UpdaterProtocol;

enum Argument { ArgProgram, ArgToken, ArgPicture, ArgWallWidth, ArgWallHeight, ArgGroup, ArgWorkDir };

// Screen number -> rectangle of that screen on the wall, in wall pixels.
QMap<int, QRect> mapIndexScreenToConf;

bool readDecimal(const QString &text, int *value)
{
    bool ok = false;
    *value = text.toInt(&ok, 10);
    return ok;
}

// Truncates a scaled coordinate toward zero and makes it even. False when it does not fit an int
// comfortably (a nonsense rectangle in "Info.dat").
bool toEvenPixel(double value, int *pixel)
{
    if (!std::isfinite(value) || std::fabs(value) > double(1 << 30))
        return false;
    const int v = static_cast<int>(value);
    *pixel = v + (v & 1);
    return true;
}

struct Tile
{
    int screen;
    QRect rect; // in picture pixels
    QString fileName;
};

// Streams the picture's rows once from top to bottom through one JPEG encoder per tile; an
// encoder lives only while its rows go by. Rows of a tile above or below the picture are black.
// When the picture breaks off with a fatal error, every tile of this run is removed again.
void writeTiles(PictureRows &rows, const std::vector<Tile> &tiles)
{
    const QSize size = rows.size();
    std::vector<std::unique_ptr<TileWriter>> writers;
    std::vector<int> written(tiles.size(), 0); // rows given to each tile so far
    std::vector<bool> done(tiles.size(), false);
    std::vector<bool> good(tiles.size(), false);
    for (const Tile &tile : tiles)
        writers.emplace_back(new TileWriter(tile.rect, size.width(), rows.layout(), tile.fileName));

    auto close = [&](std::size_t i) {
        good[i] = writers[i]->finish();
        done[i] = true;
        if (!good[i])
            qCWarning(lcUpdater).noquote() << QStringLiteral("切图保存失败:%1").arg(tiles[i].fileName);
        const QRect &r = tiles[i].rect;
        qCDebug(lcUpdater) << tiles[i].screen << r.x() << r.y() << r.width() << r.height()
                           << (good[i] ? r.width() : 0) << (good[i] ? r.height() : 0);
    };
    auto feed = [&](std::size_t i, const uchar *row) {
        if (done[i])
            return;
        if (!writers[i]->addRow(row)) {
            writers[i]->discard();
            done[i] = true;
            qCWarning(lcUpdater).noquote() << QStringLiteral("切图保存失败:%1").arg(tiles[i].fileName);
            return;
        }
        if (++written[i] == tiles[i].rect.height())
            close(i);
    };
    auto begin = [&](std::size_t i) {
        if (!writers[i]->start()) {
            done[i] = true;
            qCWarning(lcUpdater).noquote() << QStringLiteral("切图保存失败:%1").arg(tiles[i].fileName);
        }
    };

    // Tiles starting above the picture: their rows above it first, black.
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const QRect &r = tiles[i].rect;
        if (r.y() >= 0)
            continue;
        begin(i);
        const int above = std::min(r.height(), -r.y());
        for (int n = 0; n < above; ++n)
            feed(i, nullptr);
    }

    // Rows below the last one any tile needs are not decoded at all.
    int lastRow = 0;
    for (const Tile &tile : tiles)
        if (tile.rect.y() < size.height())
            lastRow = std::max(lastRow, std::min(size.height(), tile.rect.y() + tile.rect.height()));
    bool broken = false;
    for (int y = 0; y < lastRow; ++y) {
        const uchar *row = rows.nextRow();
        if (!row) {
            broken = true;
            break;
        }
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            const QRect &r = tiles[i].rect;
            if (r.y() == y)
                begin(i);
            if (r.y() <= y && y < r.y() + r.height())
                feed(i, row);
        }
    }

    if (broken) {
        qCWarning(lcUpdater).noquote() << QStringLiteral("图片无法解码:%1").arg(rows.errorString());
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            writers[i]->discard();
            if (good[i])
                QFile::remove(tiles[i].fileName);
        }
        return;
    }

    // Rows below the picture, black; tiles lying wholly below it get only those.
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        if (done[i])
            continue;
        if (tiles[i].rect.y() >= size.height())
            begin(i);
        while (!done[i])
            feed(i, nullptr);
    }
}

} // namespace

// Fills the screen map from "Info.dat" in the work folder for the group of the command line.
void readScreenData(const QStringList list)
{
    mapIndexScreenToConf.clear();
    int group = 0;
    readDecimal(list.at(ArgGroup), &group);

    QSettings settings(list.at(ArgWorkDir) + QLatin1Char('/') + QLatin1String(InfoFileName),
                       QSettings::IniFormat);
    settings.beginGroup(QString::fromLatin1(ScreenGroupArray).arg(group));
    const int size = settings.value(QStringLiteral("size")).toInt();
    // Only entries present in the file are visited, so a damaged "size" cannot make a long loop.
    const QStringList entries = settings.childGroups();
    for (const QString &entry : entries) {
        bool ok = false;
        const int number = entry.toInt(&ok, 10);
        if (!ok || number < 1 || number > size || entry != QString::number(number))
            continue;
        settings.beginGroup(entry);
        if (!settings.childKeys().isEmpty()) {
            const QRect rect(settings.value(QStringLiteral("x")).toInt(),
                             settings.value(QStringLiteral("y")).toInt(),
                             settings.value(QStringLiteral("w")).toInt(),
                             settings.value(QStringLiteral("h")).toInt());
            mapIndexScreenToConf.insert(number - 1, rect);
        }
        settings.endGroup();
    }
    settings.endGroup();
    qCDebug(lcUpdater).noquote() << QStringLiteral("数量:(%1)").arg(mapIndexScreenToConf.size());
}

// Cuts the picture into one tile per screen of the map and saves them in the work folder.
void clipImage(const QStringList list)
{
    int wallWidth = 0;
    int wallHeight = 0;
    int group = 0;
    if (!readDecimal(list.at(ArgWallWidth), &wallWidth) || !readDecimal(list.at(ArgWallHeight), &wallHeight)
            || wallWidth <= 0 || wallHeight <= 0) {
        qCWarning(lcUpdater).noquote() << QStringLiteral("大屏尺寸无效:(%1, %2)")
                                          .arg(list.at(ArgWallWidth), list.at(ArgWallHeight));
        return;
    }
    if (!readDecimal(list.at(ArgGroup), &group) || group < 0) {
        qCWarning(lcUpdater).noquote() << QStringLiteral("屏幕组编号无效:%1").arg(list.at(ArgGroup));
        return;
    }
    const QString workDir = list.at(ArgWorkDir);
    if (workDir.isEmpty()) {
        qCWarning(lcUpdater).noquote() << QStringLiteral("工作目录为空");
        return;
    }

    readScreenData(list);

    const QString picturePath = list.at(ArgPicture);
    qCDebug(lcUpdater).noquote() << QStringLiteral("加载图片路径:%1").arg(picturePath);
    PictureRows rows;
    const PictureRows::Status status = rows.open(picturePath, MaxPictureSide);
    switch (status) {
    case PictureRows::Status::Opened:
        break;
    case PictureRows::Status::NotOpened:
        qCWarning(lcUpdater).noquote() << QStringLiteral("图片无法打开:%1").arg(rows.errorString());
        break;
    case PictureRows::Status::Undecodable:
        qCWarning(lcUpdater).noquote() << QStringLiteral("图片无法解码:%1").arg(rows.errorString());
        break;
    case PictureRows::Status::TooLarge:
        qCWarning(lcUpdater).noquote() << QStringLiteral("图片过大:(%1, %2)")
                                          .arg(rows.size().width()).arg(rows.size().height());
        break;
    }
    const QSize size = status == PictureRows::Status::Opened ? rows.size() : QSize(0, 0);
    qCDebug(lcUpdater).noquote() << QStringLiteral("读出图片大小:(%1, %2)").arg(size.width()).arg(size.height());
    if (status != PictureRows::Status::Opened)
        return;

    if (!QDir(workDir).exists() && !QDir().mkpath(workDir))
        qCWarning(lcUpdater).noquote() << QStringLiteral("工作目录无法创建:%1").arg(workDir);

    if (mapIndexScreenToConf.isEmpty())
        return;
    const double sx = double(size.width()) / wallWidth;
    const double sy = double(size.height()) / wallHeight;

    std::vector<Tile> tiles;
    for (auto it = mapIndexScreenToConf.cbegin(); it != mapIndexScreenToConf.cend(); ++it) {
        const int k = it.key();
        const QRect r = it.value();
        qCDebug(lcUpdater).noquote() << QStringLiteral("屏幕编号:%1").arg(k);
        qCDebug(lcUpdater).noquote() << QStringLiteral("屏幕矩形:(%1, %2, %3, %4)")
                                        .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());

        int x = 0, y = 0, w = 0, h = 0;
        // A screen inside the wall never gives a tile larger than the picture plus the one pixel
        // of rounding; anything else comes from a damaged "Info.dat" and is skipped.
        if (!toEvenPixel(sx * r.x(), &x) || !toEvenPixel(sy * r.y(), &y)
                || !toEvenPixel(sx * r.width(), &w) || !toEvenPixel(sy * r.height(), &h)
                || w <= 0 || h <= 0 || w > size.width() + 1 || h > size.height() + 1) {
            qCWarning(lcUpdater).noquote() << QStringLiteral("屏幕%1的切图矩形无效").arg(k);
            continue;
        }
        tiles.push_back({ k, QRect(x, y, w, h), workDir + QString::fromLatin1(TileNamePattern).arg(group).arg(k) });
    }
    writeTiles(rows, tiles);
}

int main(int argc, char *argv[])
{
    if (argc != ArgumentCount + 1 || std::strcmp(argv[ArgToken], AccessToken) != 0)
        return ExitRefused;

    // Kept before the application object sees the command line, which it may shorten.
    const std::vector<const char *> arguments(argv, argv + argc);
    QCoreApplication app(argc, argv);

    QStringList list;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        list << QString::fromLocal8Bit(arguments[i]);
        if (i != ArgToken)
            qCDebug(lcUpdater).noquote() << list.last();
    }
    clipImage(list);
    return ExitDone;
}
