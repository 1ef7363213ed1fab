// The Updater's inputs: the fuzz input holds an "Info.dat" (screen rectangles of a group) and
// a picture file, and the Updater's own cutting runs over them as the Client starts it, with a
// wall size and group of the input.
// Properties: nothing crashes, hangs or reads out of bounds; every tile written is a JPEG file
// that decodes.
#include "FuzzSupport.h"
#include "UpdaterProtocol.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QFile>
#include <QImageReader>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

using FuzzSupport::check;

void clipImage(const QStringList list);

namespace {

std::unique_ptr<QTemporaryDir> folder;

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "the work file opens");
    file.write(bytes);
}

// A wall of 2 x 2 screens as the Client describes it, over a JPEG and a PNG picture.
void writeSeeds(const QString &folder)
{
    const QByteArray info = "[ScreenGroup0]\n"
                            "1\\x=0\n1\\y=0\n1\\w=1920\n1\\h=1080\n"
                            "2\\x=1920\n2\\y=0\n2\\w=1920\n2\\h=1080\n"
                            "3\\x=0\n3\\y=1080\n3\\w=1920\n3\\h=1080\n"
                            "4\\x=1920\n4\\y=1080\n4\\w=1920\n4\\h=1080\n"
                            "size=4\n";
    QImage picture(384, 216, QImage::Format_RGB32);
    picture.fill(Qt::darkYellow);
    for (const char *format : {"JPG", "PNG"}) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        check(picture.save(&buffer, format), "the seed picture encodes");
        FuzzSupport::Seed seed;
        seed.integer(3840, -1, 16000).integer(2160, -1, 16000).integer(0, 0, 3).text(info).rest(bytes);
        FuzzSupport::writeSeed(folder, QStringLiteral("wall-%1").arg(QLatin1String(format)), seed.bytes());
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::application();
    folder = std::make_unique<QTemporaryDir>();
    check(folder->isValid(), "the work folder is made");
    FuzzSupport::writeSeedsIfAsked(writeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const int wallWidth = input.ConsumeIntegralInRange<int>(-1, 16000);
    const int wallHeight = input.ConsumeIntegralInRange<int>(-1, 16000);
    const int group = input.ConsumeIntegralInRange<int>(0, 3);
    const QByteArray info = FuzzSupport::bytes(input, 8192);
    const QByteArray picture = FuzzSupport::rest(input);

    QDir work(folder->path());
    for (const QString &name : work.entryList(QDir::Files))
        work.remove(name);
    writeFile(work.filePath(QString::fromLatin1(UpdaterProtocol::InfoFileName)), info);
    const QString picturePath = folder->path() + QStringLiteral("/../fuzz-picture-") + QString::number(qint64(QCoreApplication::applicationPid()));
    writeFile(picturePath, picture);

    clipImage({QStringLiteral("Updater"), QString::fromLatin1(UpdaterProtocol::AccessToken), picturePath,
               QString::number(wallWidth), QString::number(wallHeight), QString::number(group), folder->path()});

    for (const QString &name : work.entryList(QDir::Files)) {
        if (name == QLatin1String(UpdaterProtocol::InfoFileName))
            continue;
        QImageReader tile(work.filePath(name), "JPG");
        QImage image;
        check(tile.read(&image), "a written tile decodes");
    }
    QFile::remove(picturePath);
    return 0;
}
