// Updater: cuts one background picture into one JPEG tile per screen of a screen group.
// The Client writes the screen rectangles to "Info.dat" in a work folder, starts this program,
// waits for it and reads the tiles back from the same folder. No window, no event loop.

#include "JpegCodec.h"
#include "UpdaterProtocol.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLoggingCategory>
#include <QMap>
#include <QRect>
#include <QSettings>
#include <QStringList>

#include <cmath>
#include <cstdio>
#include <cstring>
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

bool isTooLarge(const QSize &size)
{
    return size.width() > MaxPictureSide || size.height() > MaxPictureSide;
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

// Saves the part of the picture in rect as a JPEG of default quality; pixels outside the picture
// are black. The tile is written under a temporary name and renamed when complete, so the Client
// never reads half a tile. No sync to disk: a tile only has to outlive this run.
bool saveTile(const QImage &picture, const QRect &rect, const QString &fileName)
{
    const QString partName = fileName + QStringLiteral(".part");
    QFile file(partName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool written = JpegCodec::encode(picture, rect, &file, -1) && file.flush();
    file.close();
    if (written && std::rename(QFile::encodeName(partName).constData(), QFile::encodeName(fileName).constData()) == 0)
        return true;
    QFile::remove(partName);
    return false;
}

QImage readPicture(const QString &path)
{
    // JPEG pictures are decoded directly; any other format through the image plugins.
    QImage decoded;
    QSize announced;
    QString error;
    switch (JpegCodec::decode(path, MaxPictureSide, &decoded, &announced, &error)) {
    case JpegCodec::Result::Decoded:
        return decoded;
    case JpegCodec::Result::TooLarge:
        qCWarning(lcUpdater).noquote()
                << QStringLiteral("图片过大:(%1, %2)").arg(announced.width()).arg(announced.height());
        return QImage();
    case JpegCodec::Result::Failed:
        qCWarning(lcUpdater).noquote() << QStringLiteral("图片无法解码:%1").arg(error);
        return QImage();
    case JpegCodec::Result::NotHandled:
        break;
    }

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcUpdater).noquote() << QStringLiteral("图片无法打开:%1").arg(file.errorString());
        return QImage();
    }
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    // The header tells the size before anything is allocated; a huge claim is refused here.
    announced = reader.size();
    if (announced.isValid() && isTooLarge(announced)) {
        qCWarning(lcUpdater).noquote()
                << QStringLiteral("图片过大:(%1, %2)").arg(announced.width()).arg(announced.height());
        return QImage();
    }
    QImage picture = reader.read();
    if (picture.isNull()) {
        qCWarning(lcUpdater).noquote() << QStringLiteral("图片无法解码:%1").arg(reader.errorString());
        return QImage();
    }
    if (isTooLarge(picture.size())) {
        qCWarning(lcUpdater).noquote()
                << QStringLiteral("图片过大:(%1, %2)").arg(picture.width()).arg(picture.height());
        return QImage();
    }
    return picture;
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
    const QImage picture = readPicture(picturePath);
    qCDebug(lcUpdater).noquote() << QStringLiteral("读出图片大小:(%1, %2)").arg(picture.width()).arg(picture.height());
    if (picture.isNull())
        return;

    if (!QDir(workDir).exists() && !QDir().mkpath(workDir))
        qCWarning(lcUpdater).noquote() << QStringLiteral("工作目录无法创建:%1").arg(workDir);

    if (mapIndexScreenToConf.isEmpty())
        return;
    const double sx = double(picture.width()) / wallWidth;
    const double sy = double(picture.height()) / wallHeight;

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
                || w <= 0 || h <= 0 || w > picture.width() + 1 || h > picture.height() + 1) {
            qCWarning(lcUpdater).noquote() << QStringLiteral("屏幕%1的切图矩形无效").arg(k);
            continue;
        }

        const QString fileName = workDir + QString::fromLatin1(TileNamePattern).arg(group).arg(k);
        if (!saveTile(picture, QRect(x, y, w, h), fileName))
            qCWarning(lcUpdater).noquote() << QStringLiteral("切图保存失败:%1").arg(fileName);
        qCDebug(lcUpdater) << k << x << y << w << h << w << h;
    }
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
