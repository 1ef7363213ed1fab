// Cuts the same 7680 x 4320 JPEG into the same sixteen 1920 x 1080 tiles (a 4 x 4 wall) with the
// Updater, a single-process libvips program and ImageMagick's convert, all writing quality-75
// JPEG, and prints wall time and peak memory of each next to the goals. Every tile set is checked
// for its sizes and a PSNR of at least 35 dB against the exact crop of the decoded picture.
//
// Build it in a release tree (sanitizers off), then run it:
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build/bench --target updater_bench && build/bench/tests/bin/updater_bench [runs]
// Time is the median wall time of the runs (interleaved, after one warm-up round), cpu the median
// user + system time; ImageMagick runs with the limits of its installed policy. The exit code is
// 0 when every check and goal holds.

#include "../TestPictures.h"
#include "UpdaterProtocol.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int PictureWidth = 7680;
constexpr int PictureHeight = 4320;
constexpr int Columns = 4;
constexpr int Rows = 4;
constexpr int ScreenWidth = 1920;
constexpr int ScreenHeight = 1080;
constexpr double MinimumPsnr = 35.0;

struct Measure
{
    bool ok = false;
    double seconds = 0.0;
    double cpuSeconds = 0.0;
    long peakKiB = 0;
};

// Starts a program directly (no shell), waits, and reads its wall time and peak resident size.
Measure runChild(const std::vector<std::string> &command)
{
    std::vector<char *> argv;
    for (const std::string &a : command)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 1);
            dup2(null, 2);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    Measure m;
    if (pid < 0)
        return m;
    int status = 0;
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid)
        return m;
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    m.peakKiB = usage.ru_maxrss;
    m.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec
            + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    m.ok = WIFEXITED(status);
    return m;
}

// Photograph-like content: smooth colour fields, edges and a little noise.
QImage makePicture()
{
    QImage image(PictureWidth, PictureHeight, QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < PictureHeight; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < PictureWidth; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int noise = int(seed >> 29) - 4;
            const bool disc = ((x % 640) - 320) * ((x % 640) - 320) + ((y % 540) - 270) * ((y % 540) - 270) < 150 * 150;
            const int r = 128 + int(60 * std::sin(x / 97.0) + 40 * std::sin((x + y) / 211.0)) + noise + (disc ? 30 : 0);
            const int g = 128 + int(70 * std::sin(y / 83.0) + 30 * std::cos(x / 301.0)) + noise;
            const int b = 128 + int(50 * std::cos((x - y) / 157.0) + 50 * std::sin(y / 413.0)) + noise - (disc ? 40 : 0);
            line[x] = qRgb(qBound(0, r, 255), qBound(0, g, 255), qBound(0, b, 255));
        }
    }
    return image;
}

std::vector<QRect> wallScreens()
{
    std::vector<QRect> screens;
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Columns; ++c)
            screens.emplace_back(c * ScreenWidth, r * ScreenHeight, ScreenWidth, ScreenHeight);
    return screens;
}

struct Check
{
    bool sizesOk = false;
    double minPsnr = 0.0;
};

Check checkTiles(const QImage &decoded, const std::vector<QRect> &screens, const std::vector<QString> &files)
{
    Check check;
    check.sizesOk = true;
    check.minPsnr = 1000.0;
    for (std::size_t i = 0; i < screens.size(); ++i) {
        const QImage tile(files[i]);
        if (tile.size() != screens[i].size()) {
            check.sizesOk = false;
            check.minPsnr = 0.0;
            continue;
        }
        check.minPsnr = std::min(check.minPsnr, TestPictures::psnr(tile, decoded.copy(screens[i])));
    }
    return check;
}

void clearFolder(const QString &path)
{
    QDir dir(path);
    dir.removeRecursively();
    QDir().mkpath(path);
}

struct Method
{
    const char *name;
    bool available;
    std::vector<std::string> command;
    QString folder;
    std::vector<QString> tiles;
    std::vector<Measure> runs;
    Check check;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;

    QTemporaryDir work;
    const QString picturePath = work.filePath("wall.jpg");
    {
        const QImage picture = makePicture();
        if (!picture.save(picturePath, "JPG", 90)) {
            std::fprintf(stderr, "cannot write the test picture\n");
            return 2;
        }
    }
    const std::vector<QRect> screens = wallScreens();

    // The Updater reads its rectangles from Info.dat in its work folder.
    const QString updaterDir = work.filePath("updater");
    const QString vipsDir = work.filePath("vips");
    const QString magickDir = work.filePath("magick");

    const std::string updater = UPDATER_PATH;
    const std::string vips = VIPS_CUTTER_PATH;
    const std::string convert = CONVERT_PATH;

    std::vector<Method> methods(3);
    methods[0].name = "Updater";
    methods[0].available = QFileInfo::exists(QString::fromStdString(updater));
    methods[0].command = { updater, UpdaterProtocol::AccessToken, picturePath.toStdString(),
                           std::to_string(PictureWidth), std::to_string(PictureHeight), "0", updaterDir.toStdString() };
    methods[0].folder = updaterDir;
    methods[1].name = "libvips";
    methods[1].available = QFileInfo::exists(QString::fromStdString(vips));
    methods[1].command = { vips, picturePath.toStdString(), vipsDir.toStdString() };
    methods[1].folder = vipsDir;
    methods[2].name = "ImageMagick";
    methods[2].available = QFileInfo::exists(QString::fromStdString(convert));
    methods[2].command = { convert, picturePath.toStdString(), "-quality", "75" };
    methods[2].folder = magickDir;

    for (std::size_t i = 0; i < screens.size(); ++i) {
        const QRect &r = screens[i];
        methods[0].tiles.push_back(updaterDir + QStringLiteral("/0_%1.jpg").arg(i));
        methods[1].command.push_back(QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString());
        methods[1].tiles.push_back(vipsDir + QStringLiteral("/%1.jpg").arg(i));
        const QString magickTile = magickDir + QStringLiteral("/%1.jpg").arg(i);
        const std::vector<std::string> clone = { "(", "+clone", "-crop",
            QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y()).toStdString(),
            "+repage", "-write", magickTile.toStdString(), "+delete", ")" };
        methods[2].command.insert(methods[2].command.end(), clone.begin(), clone.end());
        methods[2].tiles.push_back(magickTile);
    }
    methods[2].command.push_back("null:");

    auto prepare = [&](Method &m) {
        clearFolder(m.folder);
        if (&m == &methods[0]) {
            QFile info(m.folder + "/Info.dat");
            info.open(QIODevice::WriteOnly);
            QByteArray text = "[ScreenGroup0]\n";
            for (std::size_t i = 0; i < screens.size(); ++i) {
                const QRect &r = screens[i];
                text += QStringLiteral("%1\\x=%2\n%1\\y=%3\n%1\\w=%4\n%1\\h=%5\n")
                        .arg(i + 1).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toUtf8();
            }
            text += "size=" + QByteArray::number(int(screens.size())) + "\n";
            info.write(text);
        }
    };

    // One warm-up round (page cache, shared libraries), then the measured rounds, interleaved.
    for (int round = -1; round < runs; ++round) {
        for (Method &m : methods) {
            if (!m.available)
                continue;
            prepare(m);
            const Measure measure = runChild(m.command);
            if (round >= 0)
                m.runs.push_back(measure);
        }
    }
    // The reference is decoded only now: a child's peak resident size starts from what this
    // process holds when it forks, and the measured runs must not carry a decoded picture.
    const QImage decoded(picturePath);
    for (Method &m : methods)
        if (m.available)
            m.check = checkTiles(decoded, screens, m.tiles);

    const double decodedMiB = double(decoded.sizeInBytes()) / (1024.0 * 1024.0);
    const double decoded24MiB = double(PictureWidth) * PictureHeight * 3 / (1024.0 * 1024.0);
    std::printf("Cut of a %dx%d JPEG into %zu tiles of %dx%d, quality 75; median of %d runs\n",
                PictureWidth, PictureHeight, screens.size(), ScreenWidth, ScreenHeight, runs);
    std::printf("decoded picture: %.1f MiB at 32 bits a pixel, %.1f MiB at 24\n\n", decodedMiB, decoded24MiB);
    std::printf("%-12s %10s %9s %14s %8s %14s\n", "cutter", "time [s]", "cpu [s]", "peak RSS [MiB]", "sizes",
                "min PSNR [dB]");
    double times[3] = { 0, 0, 0 };
    double peaks[3] = { 0, 0, 0 };
    bool allOk = true;
    for (std::size_t i = 0; i < methods.size(); ++i) {
        const Method &m = methods[i];
        if (!m.available) {
            std::printf("%-12s %s\n", m.name, "not available");
            allOk = false;
            continue;
        }
        std::vector<double> t, c, p;
        bool ran = true;
        for (const Measure &r : m.runs) {
            t.push_back(r.seconds);
            c.push_back(r.cpuSeconds);
            p.push_back(r.peakKiB / 1024.0);
            ran = ran && r.ok;
        }
        times[i] = median(t);
        peaks[i] = median(p);
        const bool good = ran && m.check.sizesOk && m.check.minPsnr >= MinimumPsnr;
        allOk = allOk && good;
        std::printf("%-12s %10.3f %9.3f %14.1f %8s %14.1f%s\n", m.name, times[i], median(c), peaks[i],
                    m.check.sizesOk ? "equal" : "WRONG", m.check.minPsnr, good ? "" : "  FAILED CHECK");
    }

    std::printf("\ngoals\n");
    auto goal = [&allOk](const char *text, bool met, double value) {
        std::printf("  %-54s %8.2f  %s\n", text, value, met ? "met" : "NOT MET");
        allOk = allOk && met;
    };
    if (methods[1].available)
        goal("Updater time / libvips time (<= 1.0)", times[0] <= times[1], times[0] / times[1]);
    if (methods[2].available)
        goal("ImageMagick time / Updater time (>= 2.5)", times[2] >= 2.5 * times[0], times[2] / times[0]);
    goal("Updater peak RSS / decoded picture, 32 bits (<= 1.5)", peaks[0] <= 1.5 * decodedMiB, peaks[0] / decodedMiB);
    goal("Updater peak RSS / decoded picture, 24 bits (<= 1.5)", peaks[0] <= 1.5 * decoded24MiB, peaks[0] / decoded24MiB);
    return allOk ? 0 : 1;
}
