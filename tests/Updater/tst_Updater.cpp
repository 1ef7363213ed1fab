// Runs the real Updater program on generated pictures and "Info.dat" files.

#include "TestPictures.h"
#include "UpdaterProtocol.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using TileSizes = QMap<QString, QSize>;
// Lets the expected-tiles map travel through QVariant, which is how addColumn and QFETCH carry it
// in geometry(). The alias is needed because the macro would take the comma in the QMap type for
// an argument separator.
Q_DECLARE_METATYPE(TileSizes)

namespace {

// Built from the constant in the protocol header, so a changed token reaches these tests without
// an edit. refused_data() does rely on its length, which initTestCase() checks.
const QString Token = QString::fromLatin1(UpdaterProtocol::AccessToken);

// Prefers the path compiled in by the build and falls back to the folder named in the environment,
// for a test run away from its build tree. With that variable unset the result is "/Updater",
// which initTestCase() reports if nothing is there.
QString updaterPath()
{
    const QString built = QStringLiteral(UPDATER_PATH);
    if (QFileInfo::exists(built))
        return built;
    return qEnvironmentVariable("TESSELLON_BIN_DIR") + QStringLiteral("/Updater");
}

// The environment of a machine without any display; UTF-8 so the Chinese log texts survive.
QProcessEnvironment headlessEnvironment()
{
    // Starts from the caller's environment so that library paths and the like still reach the
    // child; just the entries below are changed.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // A platform set for the test run, such as "offscreen", would hide that the program needs a
    // display. headless() puts this variable back on purpose for one of its rows.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    // Turns on the debug messages of this logging category. The log checks read them from
    // Run::output, and with them on the empty output demanded by refused() means more.
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tessellon.updater.debug=true"));
    return env;
}

// What one run of the Updater left behind. The initial values describe a failed run, so a Run that
// was not filled in cannot pass for a good one.
struct Run
{
    bool finished = false;
    QProcess::ExitStatus status = QProcess::CrashExit;
    int exitCode = -1;
    QString output;
    qint64 elapsedMs = 0;
};

// Runs the Updater to its end and blocks the test meanwhile. A program that does not start or
// overruns the time limit shows as finished == false, so tests check that first where the
// difference matters. A child still running at return is killed by the QProcess destructor.
Run runUpdater(const QStringList &arguments, const QProcessEnvironment &env = headlessEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(env);
    // Qt writes its log to standard error, so both channels are joined: one string then serves the
    // searches for log texts and the check that a refused run prints nothing.
    process.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer timer;
    // Started before the process, so the measured time includes launching it, as a caller waiting
    // for the tiles would feel it.
    timer.start();
    process.start(updaterPath(), arguments);
    Run run;
    // Twice the 30 s that geometry() allows, so a run of 40 s still ends and is reported as too
    // slow rather than as unfinished.
    run.finished = process.waitForFinished(60000);
    run.elapsedMs = timer.elapsed();
    run.status = process.exitStatus();
    run.exitCode = process.exitCode();
    run.output = QString::fromUtf8(process.readAll());
    return run;
}

// Puts the six arguments in the order the Updater expects. The wall size is in the units of the
// "Info.dat" rectangles; the Updater scales those by picture size over wall size, separately
// across and down.
QStringList cutArguments(const QString &picture, int wallWidth, int wallHeight, int group, const QString &workDir)
{
    return { Token, picture, QString::number(wallWidth), QString::number(wallHeight), QString::number(group), workDir };
}

// "Info.dat" text in the INI array layout: entry number plus one, backslash, field; "size" last.
QString iniArray(int group, const QMap<int, QRect> &screens)
{
    QString text = QStringLiteral("[ScreenGroup%1]\n").arg(group);
    int size = 0;
    for (auto it = screens.cbegin(); it != screens.cend(); ++it) {
        // Keys are screen numbers from 0, while array entries count from 1: screen 0 becomes entry
        // 1, and its tile is again named with 0.
        const int n = it.key() + 1;
        // The marker %1 stands four times in the text and the first arg() fills them all. The
        // values are plain numbers, so they cannot bring in new markers for the later arg() calls.
        text += QStringLiteral("%1\\x=%2\n%1\\y=%3\n%1\\w=%4\n%1\\h=%5\n")
                .arg(n).arg(it.value().x()).arg(it.value().y()).arg(it.value().width()).arg(it.value().height());
        // The size is the highest entry number, not the count of entries. A map holding just
        // screen 1 writes entry 2 and size=2; with a count of 1 that entry would lie past the size
        // and not be read.
        size = qMax(size, n);
    }
    return text + QStringLiteral("size=%1\n").arg(size);
}

// Reports failure on a short write as well as on a failed open. The file closes on return, so its
// contents are flushed before the Updater is started.
bool writeText(const QString &fileName, const QString &text)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

// Writes the bytes as given, whatever the file name says. The tests with a wrong or missing suffix
// and with damaged pictures need this, since QImage::save() by name would choose the format from
// the suffix.
bool writeBytes(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Files named like tiles ("<group>_<screen>.jpg") in a folder.
QStringList tilesIn(const QString &dir)
{
    // The anchors matter because filter() also accepts a match inside a name. They keep out
    // "Info.dat" and source pictures lying in the same folder, such as "short.jpg". Sorting by
    // name gives the order the expected lists are written in.
    const QRegularExpression tileName(QStringLiteral("^\\d+_\\d+\\.jpg$"));
    return QDir(dir).entryList(QDir::Files, QDir::Name).filter(tileName);
}

// Numbers the screens row by row from the top left: grid(2, 2, 1920 x 1080) puts screen 1 at
// (1920, 0), screen 2 at (0, 1080) and screen 3 at (1920, 1080).
QMap<int, QRect> grid(int columns, int rows, const QSize &screen)
{
    QMap<int, QRect> screens;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            screens.insert(r * columns + c, QRect(QPoint(c * screen.width(), r * screen.height()), screen));
    return screens;
}

// Encodes in memory, so that the caller can damage or patch the bytes or store them under a name
// that does not fit the format.
QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Builds one PNG chunk: data length, four-letter type, data, then a CRC-32. The CRC must be right,
// or a decoder could reject the header for that and not for the size it claims.
QByteArray pngChunk(const QByteArray &type, const QByteArray &data)
{
    QByteArray chunk;
    QDataStream c(&chunk, QIODevice::WriteOnly);
    // QDataStream writes big-endian by default, which is the byte order PNG asks for. The length
    // counts the data alone, without type or CRC.
    c << quint32(data.size());
    chunk += type + data;
    quint32 crc = 0xffffffffu;
    // Bitwise CRC-32 over type and data, leaving out the length. The term 0u - (crc & 1u) is all
    // ones when the low bit is set and zero otherwise, so the polynomial is applied without a
    // branch.
    for (char ch : type + data) {
        crc ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    // A second stream in append mode is needed: the first one still stands at byte 4, just after
    // the length, and writing through it would overwrite the type.
    QDataStream t(&chunk, QIODevice::Append);
    t << (crc ^ 0xffffffffu);
    return chunk;
}

// A PNG whose header claims the given size, followed by a few bytes of picture data.
QByteArray pngClaiming(quint32 width, quint32 height)
{
    QByteArray ihdr;
    QDataStream s(&ihdr, QIODevice::WriteOnly);
    // After the size come 8 bits per channel, colour type 2 (RGB), and zeros for compression,
    // filter and no interlacing, which makes the 13 bytes of a valid header.
    s << width << height << quint8(8) << quint8(2) << quint8(0) << quint8(0) << quint8(0);
    // The signature is given with its length of 8 bytes. In the IDAT chunk, mid(4) drops the
    // length prefix that qCompress() puts before the zlib stream and that PNG does not have.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr)
            + pngChunk("IDAT", qCompress(QByteArray(64, '\0')).mid(4)) + pngChunk("IEND", QByteArray());
}

// A real small JPEG whose frame header is patched to claim the given size.
QByteArray jpegClaiming(quint16 width, quint16 height)
{
    QByteArray bytes = encoded(TestPictures::pattern(QSize(16, 16)), "JPG");
    // Looks for the baseline frame header marker. If the encoder wrote none, the empty result
    // makes the size check in badInput() fail instead of testing an unpatched picture.
    const int sof = bytes.indexOf(QByteArray("\xff\xc0", 2));
    if (sof < 0)
        return QByteArray();
    // After the two marker bytes come two of segment length and one of precision, so the height
    // starts at offset 5 and the width at 7, both high byte first. For 40000, which is 0x9C40, the
    // bytes are 9C and 40.
    bytes[sof + 5] = char(height >> 8);
    bytes[sof + 6] = char(height & 0xff);
    bytes[sof + 7] = char(width >> 8);
    bytes[sof + 8] = char(width & 0xff);
    return bytes;
}

} // namespace

// Each test builds a picture and usually an "Info.dat" in a temporary folder of its own, runs the
// Updater on them, and judges exit code, log and tiles. The tests share no files, so they can be
// run singly. Qt Test calls a slot once per row of the slot with the same name plus "_data".
class tst_Updater : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void refused_data();
    void refused();
    void workedExample();
    void geometry_data();
    void geometry();
    void pixelsPastPictureEdgeAreBlack();
    void leftEdgeTruncatedThenEven();
    void tilesReachingOutsideThePicture_data();
    void tilesReachingOutsideThePicture();
    void formats_data();
    void formats();
    void badInput_data();
    void badInput();
    void jpegCutShortIsStillCut();
    void largestAcceptedPicture();
    void missingWorkFolderIsCreated();
    void headless_data();
    void headless();
    void tokenIsNeverLogged();

private:
    // Used by initTestCase() alone, to find out early whether temporary folders can be made here.
    QTemporaryDir m_dir;
};

// A failure here keeps Qt Test from running the other tests, so a missing program is reported
// once, with its path, and not by each of them.
void tst_Updater::initTestCase()
{
    QVERIFY2(QFileInfo::exists(updaterPath()), qPrintable(updaterPath()));
    QVERIFY(m_dir.isValid());
    // refused_data() changes the character at index 11 and cuts the token to 11 characters. With
    // another length those rows would not test what their names say.
    QCOMPARE(Token.size(), 12);
}

// Rows that differ from a valid call in one respect: the argument count, the token or its place.
// The picture and folder are placeholders, because the temporary folder does not exist until
// refused() runs.
void tst_Updater::refused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QString otherCase = Token;
    // Relies on the last character being a letter: one without case would come out unchanged, and
    // the row would then pass the right token.
    otherCase[11] = otherCase.at(11).isUpper() ? otherCase.at(11).toLower() : otherCase.at(11).toUpper();
    QString otherLetter = Token;
    // Picks B when the token starts with A, and A otherwise, so the first letter differs whatever
    // the token is.
    otherLetter[0] = otherLetter.at(0) == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    const QString pic = QStringLiteral("%PIC%");
    const QString work = QStringLiteral("%WORK%");

    QTest::newRow("no arguments") << QStringList();
    QTest::newRow("five arguments") << QStringList { Token, pic, "5760", "1080", "0" };
    QTest::newRow("seven arguments") << QStringList { Token, pic, "5760", "1080", "0", work, "extra" };
    QTest::newRow("last letter in other case") << QStringList { otherCase, pic, "5760", "1080", "0", work };
    QTest::newRow("first letter differs") << QStringList { otherLetter, pic, "5760", "1080", "0", work };
    QTest::newRow("token with one more letter") << QStringList { Token + "x", pic, "5760", "1080", "0", work };
    QTest::newRow("token one letter short") << QStringList { Token.left(11), pic, "5760", "1080", "0", work };
    QTest::newRow("empty token") << QStringList { QString(), pic, "5760", "1080", "0", work };
    // Six arguments, the token among them, but not first: having it somewhere is not enough.
    QTest::newRow("token in second place") << QStringList { pic, Token, "5760", "1080", "0", work };
}

void tst_Updater::refused()
{
    QFETCH(QStringList, arguments);
    QTemporaryDir dir;
    const QString picture = dir.filePath("picture.png");
    QVERIFY(TestPictures::pattern(QSize(384, 108)).save(picture));
    // The work folder does not exist; its "Info.dat" would be the one beside the picture.
    const QString work = dir.filePath("BKG/temp");
    QVERIFY(writeText(dir.filePath("Info.dat"), iniArray(0, grid(3, 1, QSize(1920, 1080)))));
    // QFETCH gave a local copy, so the placeholders can be replaced in place without touching the
    // row.
    for (QString &argument : arguments)
        argument.replace("%PIC%", picture).replace("%WORK%", work);
    // Taken before the run, so the last check can show that a refused call adds or removes nothing
    // beside the picture.
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    const Run run = runUpdater(arguments);
    QVERIFY(run.finished);
    QCOMPARE(run.status, QProcess::NormalExit);
    QCOMPARE(run.exitCode, UpdaterProtocol::ExitRefused);
    // A refusal is silent on both channels even with debug logging on; the exit code is the sole
    // sign of it.
    QCOMPARE(run.output, QString());
    // An accepted call creates a missing work folder, as missingWorkFolderIsCreated() shows, so a
    // refusal has to come before that step.
    QVERIFY(!QFileInfo::exists(work));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

// The scale across is 3840 / 5760 = 2/3 and down it is 1, so each 1920 x 1080 screen becomes a
// 1280 x 1080 tile, and tile k starts at picture column k * 1280.
void tst_Updater::workedExample()
{
    // Three 1920 x 1080 screens side by side and a 3840 x 1080 picture.
    QTemporaryDir dir;
    const QImage source = TestPictures::pattern(QSize(3840, 1080));
    const QString picture = dir.filePath("wall.png");
    QVERIFY(source.save(picture));
    QVERIFY(writeText(dir.filePath("Info.dat"), iniArray(0, grid(3, 1, QSize(1920, 1080)))));

    const Run run = runUpdater(cutArguments(picture, 5760, 1080, 0, dir.path()));
    QVERIFY(run.finished);
    QCOMPARE(run.status, QProcess::NormalExit);
    QCOMPARE(run.exitCode, UpdaterProtocol::ExitDone);
    QCOMPARE(tilesIn(dir.path()), (QStringList { "0_0.jpg", "0_1.jpg", "0_2.jpg" }));

    for (int k = 0; k < 3; ++k) {
        const QImage tile(dir.filePath(QStringLiteral("0_%1.jpg").arg(k)));
        QCOMPARE(tile.size(), QSize(1280, 1080));
        const double db = TestPictures::psnr(tile, source.copy(k * 1280, 0, 1280, 1080));
        // The tiles are JPEG and cannot equal the source exactly; 30 dB leaves room for that loss.
        QVERIFY2(db >= 30.0, qPrintable(QStringLiteral("screen %1: %2 dB").arg(k).arg(db)));
        // The crop two pixels to the side is clearly worse: the check sees an offset.
        const double shifted = TestPictures::psnr(tile, source.copy(k * 1280 + 2, 0, 1280, 1080));
        QVERIFY2(shifted < db - 8.0, qPrintable(QStringLiteral("%1 dB shifted, %2 dB in place").arg(shifted).arg(db)));
    }

    QVERIFY2(run.output.contains(QStringLiteral("数量:(3)")), qPrintable(run.output));
    QVERIFY(run.output.contains(QStringLiteral("加载图片路径:%1").arg(picture)));
    QVERIFY(run.output.contains(QStringLiteral("读出图片大小:(3840, 1080)")));
    QVERIFY(run.output.contains(QStringLiteral("屏幕编号:1")));
    // The logged rectangle is the one from "Info.dat" in wall units, not the scaled one, which
    // would start at 1280.
    QVERIFY(run.output.contains(QStringLiteral("屏幕矩形:(1920, 0, 1920, 1080)")));
}

// Each row gives a picture size, a wall size, a group, the "Info.dat" text and the exact set of
// tiles with their sizes. Expected sizes follow one rule: multiply by picture / wall, drop the
// fraction, then raise an odd result by one.
void tst_Updater::geometry_data()
{
    QTest::addColumn<QSize>("pictureSize");
    QTest::addColumn<QSize>("wall");
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("info");
    QTest::addColumn<TileSizes>("expected");

    const QMap<int, QRect> three = grid(3, 1, QSize(1920, 1080));
    QTest::newRow("three screens, picture two thirds of the wall")
            << QSize(3840, 1080) << QSize(5760, 1080) << 0 << iniArray(0, three)
            << TileSizes { { "0_0.jpg", QSize(1280, 1080) }, { "0_1.jpg", QSize(1280, 1080) }, { "0_2.jpg", QSize(1280, 1080) } };
    // 1921 * 2/3 is 1280.67, cut to 1280, which is already even. Rounding to the nearest number
    // would give 1281 and then 1282.
    QTest::newRow("1921 wide screen truncates to 1280")
            << QSize(3840, 1080) << QSize(5760, 1080) << 0
            << iniArray(0, { { 1, QRect(1920, 0, 1921, 1080) } })
            << TileSizes { { "0_1.jpg", QSize(1280, 1080) } };
    QTest::newRow("odd sizes grow by one pixel")
            << QSize(1000, 1000) << QSize(1000, 1000) << 0
            << iniArray(0, { { 0, QRect(0, 0, 501, 301) } })
            << TileSizes { { "0_0.jpg", QSize(502, 302) } };
    // The 1002 x 1002 tile is larger than the 1001 x 1001 picture: a tile keeps its full size and
    // is not clipped to the picture.
    QTest::newRow("odd edge reaches one pixel past the picture")
            << QSize(1001, 1001) << QSize(1001, 1001) << 0
            << iniArray(0, { { 0, QRect(1, 1, 1001, 1001) } })
            << TileSizes { { "0_0.jpg", QSize(1002, 1002) } };
    // The scale is 960 / 3840 = 1/4, so 1920 x 1080 becomes 480 x 270. Tiles are cut at the
    // picture's resolution and not enlarged to the screen's.
    QTest::newRow("smaller picture gives smaller tiles")
            << QSize(960, 540) << QSize(3840, 2160) << 0 << iniArray(0, grid(2, 2, QSize(1920, 1080)))
            << TileSizes { { "0_0.jpg", QSize(480, 270) }, { "0_1.jpg", QSize(480, 270) },
                           { "0_2.jpg", QSize(480, 270) }, { "0_3.jpg", QSize(480, 270) } };
    QTest::newRow("larger picture gives larger tiles")
            << QSize(3840, 2160) << QSize(1920, 1080) << 0 << iniArray(0, grid(2, 1, QSize(960, 1080)))
            << TileSizes { { "0_0.jpg", QSize(1920, 2160) }, { "0_1.jpg", QSize(1920, 2160) } };
    // Entry 2 is absent though the size is 3. Entry 3 still gives tile 0_2, so numbers come from
    // the entry and not from counting the tiles written.
    QTest::newRow("entries with gaps keep their screen numbers")
            << QSize(3840, 1080) << QSize(5760, 1080) << 0
            << QStringLiteral("[ScreenGroup0]\n1\\x=0\n1\\y=0\n1\\w=1920\n1\\h=1080\n"
                              "3\\x=3840\n3\\y=0\n3\\w=1920\n3\\h=1080\nsize=3\n")
            << TileSizes { { "0_0.jpg", QSize(1280, 1080) }, { "0_2.jpg", QSize(1280, 1080) } };
    QTest::newRow("missing keys read as zero")
            << QSize(1920, 1080) << QSize(1920, 1080) << 0
            << QStringLiteral("[ScreenGroup0]\n1\\w=960\n1\\h=540\n2\\x=960\n2\\w=960\n2\\h=540\nsize=2\n")
            << TileSizes { { "0_0.jpg", QSize(960, 540) }, { "0_1.jpg", QSize(960, 540) } };
    QTest::newRow("entry with only a position gives no tile, not the whole picture")
            << QSize(1920, 1080) << QSize(1920, 1080) << 0
            << QStringLiteral("[ScreenGroup0]\n1\\x=100\n2\\x=0\n2\\y=0\n2\\w=960\n2\\h=540\nsize=2\n")
            << TileSizes { { "0_1.jpg", QSize(960, 540) } };
    QTest::newRow("entries past the size are not read")
            << QSize(1920, 1080) << QSize(1920, 1080) << 0
            << QStringLiteral("[ScreenGroup0]\n1\\w=960\n1\\h=540\n2\\w=960\n2\\h=540\nsize=1\n")
            << TileSizes { { "0_0.jpg", QSize(960, 540) } };
    QTest::newRow("array without size holds nothing")
            << QSize(1920, 1080) << QSize(1920, 1080) << 0
            << QStringLiteral("[ScreenGroup0]\n1\\w=960\n1\\h=540\n")
            << TileSizes {};
    // geometry() allows 30 s, so the program must not spend work on each of two billion claimed
    // entries.
    QTest::newRow("huge size does not make a long loop")
            << QSize(1920, 1080) << QSize(1920, 1080) << 0
            << QStringLiteral("[ScreenGroup0]\n1\\w=960\n1\\h=540\nsize=2000000000\n")
            << TileSizes { { "0_0.jpg", QSize(960, 540) } };
    // Group 10 is there because its section name begins with that of group 1: a search by prefix
    // could mix the two up.
    QTest::newRow("only the array of the given group is read")
            << QSize(1920, 1080) << QSize(1920, 1080) << 1
            << iniArray(0, grid(2, 1, QSize(960, 1080))) + iniArray(1, grid(1, 2, QSize(1920, 540)))
               + iniArray(10, grid(4, 1, QSize(480, 1080)))
            << TileSizes { { "1_0.jpg", QSize(1920, 540) }, { "1_1.jpg", QSize(1920, 540) } };
    QTest::newRow("group 10 tiles are named after group 10")
            << QSize(1920, 1080) << QSize(1920, 1080) << 10
            << iniArray(1, grid(2, 1, QSize(960, 1080))) + iniArray(10, grid(1, 1, QSize(1920, 1080)))
            << TileSizes { { "10_0.jpg", QSize(1920, 1080) } };
    QTest::newRow("missing array")
            << QSize(1920, 1080) << QSize(1920, 1080) << 3 << iniArray(0, grid(2, 1, QSize(960, 1080)))
            << TileSizes {};
    // The empty text tells geometry() to write no file at all. The run still ends as done, with no
    // tiles.
    QTest::newRow("no Info.dat")
            << QSize(1920, 1080) << QSize(1920, 1080) << 0 << QString()
            << TileSizes {};
    // The scale is 1/2. A width of 1 gives 0.5, cut to 0, and no tile; 1919 gives 959.5, cut to
    // 959 and raised to 960.
    QTest::newRow("screen scaled to zero width gives no tile")
            << QSize(960, 540) << QSize(1920, 1080) << 0
            << iniArray(0, { { 0, QRect(0, 0, 1, 1080) }, { 1, QRect(1, 0, 1919, 1080) } })
            << TileSizes { { "0_1.jpg", QSize(960, 540) } };
    // A screen that cannot be cut must not end the run: screen 1 after it still gets its tile. The
    // negative size below is checked the same way.
    QTest::newRow("screen far larger than the picture is skipped")
            << QSize(1920, 1080) << QSize(1920, 1080) << 0
            << iniArray(0, { { 0, QRect(0, 0, 1000000000, 1080) }, { 1, QRect(0, 0, 960, 540) } })
            << TileSizes { { "0_1.jpg", QSize(960, 540) } };
    QTest::newRow("negative size is skipped")
            << QSize(1920, 1080) << QSize(1920, 1080) << 0
            << iniArray(0, { { 0, QRect(0, 0, -960, 540) }, { 1, QRect(0, 0, 960, 540) } })
            << TileSizes { { "0_1.jpg", QSize(960, 540) } };
}

void tst_Updater::geometry()
{
    QFETCH(QSize, pictureSize);
    QFETCH(QSize, wall);
    QFETCH(int, group);
    QFETCH(QString, info);
    QFETCH(TileSizes, expected);

    QTemporaryDir dir;
    const QString picture = dir.filePath("picture.png");
    QVERIFY(TestPictures::pattern(pictureSize).save(picture));
    if (!info.isEmpty())
        QVERIFY(writeText(dir.filePath("Info.dat"), info));

    const Run run = runUpdater(cutArguments(picture, wall.width(), wall.height(), group, dir.path()));
    QVERIFY(run.finished);
    QCOMPARE(run.status, QProcess::NormalExit);
    QCOMPARE(run.exitCode, UpdaterProtocol::ExitDone);
    QVERIFY2(run.elapsedMs < 30000, "the Client gives up after 30 s");

    // The map's keys and the folder listing are both sorted, so this one comparison finds missing
    // tiles as well as extra ones.
    QCOMPARE(tilesIn(dir.path()), expected.keys());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        QImageReader reader(dir.filePath(it.key()));
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        QCOMPARE(reader.size(), it.value());
        // The size comes from the header alone; reading the picture shows that its data can be
        // decoded too.
        QVERIFY(!reader.read().isNull());
    }
}

void tst_Updater::pixelsPastPictureEdgeAreBlack()
{
    QTemporaryDir dir;
    const QString picture = dir.filePath("white.png");
    QVERIFY(TestPictures::solid(QSize(1000, 1000), Qt::white).save(picture));
    // A screen reaching 100 pixels past the right edge of the wall (and so of the picture).
    QVERIFY(writeText(dir.filePath("Info.dat"), iniArray(0, { { 0, QRect(500, 0, 600, 1000) } })));

    const Run run = runUpdater(cutArguments(picture, 1000, 1000, 0, dir.path()));
    QCOMPARE(run.exitCode, UpdaterProtocol::ExitDone);
    const QImage tile(dir.filePath("0_0.jpg"));
    QCOMPARE(tile.size(), QSize(600, 1000));
    // The tile starts at picture column 500, so its columns 0 to 499 show white and 500 to 599 lie
    // past the edge. Ten columns on either side of the border are left out because JPEG blurs
    // across it.
    QVERIFY(TestPictures::meanGrey(tile, QRect(0, 0, 490, 1000)) > 250.0);
    QVERIFY(TestPictures::meanGrey(tile, QRect(510, 0, 90, 1000)) < 5.0);
}

void tst_Updater::leftEdgeTruncatedThenEven()
{
    // sx = 0.9999: the screen at 1280 starts at 1279.87 in the picture, truncated to 1279, made
    // even to 1280. The picture is black left of 1280 and white from there on.
    QTemporaryDir dir;
    // A width of 9999 on a wall of 10000 gives the scale 0.9999, which makes whole wall positions
    // fall just below whole picture columns.
    QImage source = TestPictures::solid(QSize(9999, 64), Qt::white);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < 1280; ++x)
            source.setPixel(x, y, qRgb(0, 0, 0));
    const QString picture = dir.filePath("edge.png");
    QVERIFY(source.save(picture));
    QVERIFY(writeText(dir.filePath("Info.dat"), iniArray(0, { { 0, QRect(1280, 0, 1000, 64) },
                                                              { 1, QRect(1000, 0, 1000, 64) } })));

    const Run run = runUpdater(cutArguments(picture, 10000, 64, 0, dir.path()));
    QCOMPARE(run.exitCode, UpdaterProtocol::ExitDone);
    const QImage tile(dir.filePath("0_0.jpg"));
    QCOMPARE(tile.size(), QSize(1000, 64));
    // Four columns are few enough to show a one-column error: starting at 1279, one of them would
    // be black and the mean would drop to about 191.
    QVERIFY2(TestPictures::meanGrey(tile, QRect(0, 0, 4, 64)) > 240.0, "the tile starts at 1280");
    // Screen 1 starts at 999.9 -> 999 -> 1000: 280 black columns, then white.
    const QImage other(dir.filePath("0_1.jpg"));
    QCOMPARE(other.size(), QSize(1000, 64));
    QVERIFY(TestPictures::meanGrey(other, QRect(0, 0, 270, 64)) < 10.0);
    QVERIFY(TestPictures::meanGrey(other, QRect(290, 0, 700, 64)) > 245.0);
}

void tst_Updater::tilesReachingOutsideThePicture_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QRect>("white"); // the part of the tile that lies in the picture, tile pixels

    // A white 1000 x 1000 picture on a wall of the same size.
    for (const QByteArray &format : { QByteArray("PNG"), QByteArray("JPG") }) {
        // The screen begins 100 rows above the picture and is 300 high, so the tile has 100 black
        // rows and then 200 white ones, hence the white part (0, 100, 200, 200).
        QTest::newRow((format + ": starts above").constData()) << format << QRect(0, -100, 200, 300) << QRect(0, 100, 200, 200);
        QTest::newRow((format + ": ends below").constData()) << format << QRect(0, 900, 200, 300) << QRect(0, 0, 200, 100);
        QTest::newRow((format + ": starts left").constData()) << format << QRect(-100, 0, 300, 200) << QRect(100, 0, 200, 200);
        QTest::newRow((format + ": ends right and below").constData()) << format << QRect(900, 900, 200, 200) << QRect(0, 0, 100, 100);
        // An empty white rectangle means that no part of the screen lies in the picture, so the
        // whole tile must be black.
        QTest::newRow((format + ": wholly right").constData()) << format << QRect(1200, 0, 200, 200) << QRect();
        QTest::newRow((format + ": wholly below").constData()) << format << QRect(0, 1200, 200, 200) << QRect();
        QTest::newRow((format + ": wholly above").constData()) << format << QRect(0, -400, 200, 200) << QRect();
    }
}

void tst_Updater::tilesReachingOutsideThePicture()
{
    QFETCH(QByteArray, format);
    QFETCH(QRect, screen);
    QFETCH(QRect, white);

    QTemporaryDir dir;
    const QString picture = dir.filePath("white");
    // The file name has no suffix, so the format has to be found from the content for both PNG and
    // JPEG.
    QVERIFY(writeBytes(picture, encoded(TestPictures::solid(QSize(1000, 1000), Qt::white), format.constData())));
    // Screen 1 lies inside the picture and is cut in the same pass.
    QVERIFY(writeText(dir.filePath("Info.dat"), iniArray(0, { { 0, screen }, { 1, QRect(400, 400, 200, 200) } })));

    const Run run = runUpdater(cutArguments(picture, 1000, 1000, 0, dir.path()));
    QCOMPARE(run.exitCode, UpdaterProtocol::ExitDone);
    // A screen wholly outside the picture still gets its tile, in black and at full size, unlike a
    // screen of zero size.
    QCOMPARE(tilesIn(dir.path()), (QStringList { "0_0.jpg", "0_1.jpg" }));
    const QImage tile(dir.filePath("0_0.jpg"));
    QCOMPARE(tile.size(), screen.size());
    // Away from the edge between the two parts (JPEG blurs a few pixels around it).
    for (int y = 4; y < tile.height(); y += 8) {
        for (int x = 4; x < tile.width(); x += 8) {
            // The white part is grown by 8 pixels here and shrunk by 8 on the next line, so a
            // point near its edge counts as both and is not judged. For white rows from 100 on,
            // rows 92 to 107 are left out.
            const bool inWhite = !white.isNull() && white.adjusted(-8, -8, 8, 8).contains(x, y);
            const bool inBlack = white.isNull() || !white.adjusted(8, 8, -8, -8).contains(x, y);
            const int grey = qGray(tile.pixel(x, y));
            if (inWhite && !inBlack)
                QVERIFY2(grey > 245, qPrintable(QStringLiteral("(%1, %2) %3").arg(x).arg(y).arg(grey)));
            if (inBlack && !inWhite)
                QVERIFY2(grey < 10, qPrintable(QStringLiteral("(%1, %2) %3").arg(x).arg(y).arg(grey)));
        }
    }
    QVERIFY(TestPictures::meanGrey(QImage(dir.filePath("0_1.jpg")), QRect(0, 0, 200, 200)) > 250.0);
}

void tst_Updater::formats_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("format");

    QTest::newRow("png") << "picture.png" << QByteArray("PNG");
    QTest::newRow("jpeg") << "picture.jpg" << QByteArray("JPG");
    QTest::newRow("bmp") << "picture.bmp" << QByteArray("BMP");
    // The suffix and the content disagree here, and the content must decide.
    QTest::newRow("png named .jpg") << "picture.jpg" << QByteArray("PNG");
    QTest::newRow("jpeg without suffix") << "picture" << QByteArray("JPG");
    // Spaces, quotes and a dollar sign must arrive unchanged; QProcess passes the argument list
    // without a shell.
    QTest::newRow("path with spaces and quotes") << "my \"wall\" $HOME.png" << QByteArray("PNG");
    // The words "grey" and "palette" before a format are not known to Qt. formats() strips them
    // and converts the picture first.
    QTest::newRow("grey png") << "grey.png" << QByteArray("grey PNG");
    QTest::newRow("grey jpeg") << "grey.jpg" << QByteArray("grey JPG");
    QTest::newRow("palette png") << "palette.png" << QByteArray("palette PNG");
}

void tst_Updater::formats()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, format);

    QTemporaryDir dir;
    const QString picture = dir.filePath(fileName);
    QImage source = TestPictures::pattern(QSize(640, 360));
    if (format.startsWith("grey ")) {
        source = source.convertToFormat(QImage::Format_Grayscale8);
        format = format.mid(5);
    } else if (format.startsWith("palette ")) {
        // Asks for the nearest palette colours instead of error diffusion, which would add fine
        // noise that JPEG keeps badly.
        source = source.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
        format = format.mid(8);
    }
    QVERIFY(writeBytes(picture, encoded(source, format.constData())));
    QVERIFY(writeText(dir.filePath("Info.dat"), iniArray(0, grid(2, 2, QSize(1920, 1080)))));
    // The reference is the picture as decoded, so a JPEG input's own loss does not count.
    QImageReader referenceReader(picture);
    // Ignores the suffix, so that the reference is decoded as what the file really is in the row
    // with a PNG named ".jpg".
    referenceReader.setDecideFormatFromContent(true);
    const QImage reference = referenceReader.read();
    QCOMPARE(reference.size(), QSize(640, 360));

    const Run run = runUpdater(cutArguments(picture, 3840, 2160, 0, dir.path()));
    QCOMPARE(run.exitCode, UpdaterProtocol::ExitDone);
    QCOMPARE(tilesIn(dir.path()).size(), 4);
    for (int k = 0; k < 4; ++k) {
        const QImage tile(dir.filePath(QStringLiteral("0_%1.jpg").arg(k)));
        QCOMPARE(tile.size(), QSize(320, 180));
        // The scale is 640 / 3840 = 1/6, so each tile is 320 x 180. Tile 3 has column 1 and row 1
        // and is compared with the crop at (320, 180).
        const double db = TestPictures::psnr(tile, reference.copy((k % 2) * 320, (k / 2) * 180, 320, 180));
        QVERIFY2(db >= 30.0, qPrintable(QStringLiteral("screen %1: %2 dB").arg(k).arg(db)));
    }
}

// Wall size and group are strings, because several rows pass text that is not a number. The last
// column is a piece of the log message that must name the cause, so a row cannot pass by failing
// for another reason.
void tst_Updater::badInput_data()
{
    QTest::addColumn<QString>("wallWidth");
    QTest::addColumn<QString>("wallHeight");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("log");

    const QString wall = QStringLiteral("大屏尺寸无效");
    QTest::newRow("wall width zero") << "0" << "1080" << "0" << "pattern" << wall;
    QTest::newRow("wall height zero") << "1920" << "0" << "0" << "pattern" << wall;
    QTest::newRow("wall width negative") << "-1920" << "1080" << "0" << "pattern" << wall;
    QTest::newRow("wall height negative") << "1920" << "-1" << "0" << "pattern" << wall;
    QTest::newRow("wall width not a number") << "abc" << "1080" << "0" << "pattern" << wall;
    QTest::newRow("wall width with a unit") << "1920px" << "1080" << "0" << "pattern" << wall;
    QTest::newRow("wall width fraction") << "1920.5" << "1080" << "0" << "pattern" << wall;
    QTest::newRow("wall height empty") << "1920" << "" << "0" << "pattern" << wall;
    QTest::newRow("wall width past int") << "99999999999" << "1080" << "0" << "pattern" << wall;
    const QString group = QStringLiteral("屏幕组编号无效");
    QTest::newRow("group not a number") << "1920" << "1080" << "zero" << "pattern" << group;
    QTest::newRow("group negative") << "1920" << "1080" << "-1" << "pattern" << group;
    QTest::newRow("picture missing") << "1920" << "1080" << "0" << "missing" << QStringLiteral("图片无法打开");
    QTest::newRow("picture empty") << "1920" << "1080" << "0" << "empty" << QStringLiteral("图片无法解码");
    QTest::newRow("picture garbage") << "1920" << "1080" << "0" << "garbage" << QStringLiteral("图片无法解码");
    QTest::newRow("jpeg start, then garbage") << "1920" << "1080" << "0" << "jpeg garbage" << QStringLiteral("图片无法解码");
    QTest::newRow("jpeg cut before its picture data") << "1920" << "1080" << "0" << "jpeg headers only" << QStringLiteral("图片无法解码");
    QTest::newRow("png header claims 40000 x 40000") << "1920" << "1080" << "0" << "huge png" << QStringLiteral("图片过大");
    QTest::newRow("jpeg header claims 40000 x 40000") << "1920" << "1080" << "0" << "huge jpeg" << QStringLiteral("图片过大");
    // One pixel above 32768 in a picture just one pixel high: it holds few pixels, so it is the
    // side length and not the memory needed that is refused.
    QTest::newRow("real png 32769 wide") << "1920" << "1080" << "0" << "too wide" << QStringLiteral("图片过大");
    QTest::newRow("real png 32769 high") << "1920" << "1080" << "0" << "too high" << QStringLiteral("图片过大");
}

void tst_Updater::badInput()
{
    QFETCH(QString, wallWidth);
    QFETCH(QString, wallHeight);
    QFETCH(QString, group);
    QFETCH(QString, picture);
    QFETCH(QString, log);

    QTemporaryDir dir;
    const QString path = dir.filePath("picture.png");
    QByteArray bytes;
    if (picture == "pattern")
        bytes = encoded(TestPictures::pattern(QSize(192, 108)), "PNG");
    else if (picture == "garbage")
        bytes = QByteArray(4096, '\x5a');
    else if (picture == "jpeg garbage")
        bytes = QByteArray("\xff\xd8\xff", 3) + QByteArray(4096, '\x5a');
    else if (picture == "jpeg headers only") {
        bytes = encoded(TestPictures::pattern(QSize(192, 108)), "JPG");
        // Cuts at the start-of-scan marker. Tables and frame header stay, so the size can still be
        // read, but no picture data follows.
        bytes.truncate(bytes.indexOf(QByteArray("\xff\xda", 2)));
    } else if (picture == "huge png")
        bytes = pngClaiming(40000, 40000);
    else if (picture == "huge jpeg")
        bytes = jpegClaiming(40000, 40000);
    else if (picture == "too wide")
        bytes = encoded(TestPictures::solid(QSize(32769, 1), Qt::gray), "PNG");
    else if (picture == "too high")
        bytes = encoded(TestPictures::solid(QSize(1, 32769), Qt::gray), "PNG");
    if (picture != "missing")
        QVERIFY(writeBytes(path, bytes));
    // Makes sure the forged headers are readable and give the claimed size; otherwise the Updater
    // could turn the file down as undecodable and the size limit would go untested.
    if (picture.startsWith("huge")) {
        QImageReader reader(path);
        QCOMPARE(reader.size(), QSize(40000, 40000));
    }
    // A wall with screens everywhere, so any tile that came out would be seen.
    QVERIFY(writeText(dir.filePath("Info.dat"), iniArray(0, grid(2, 2, QSize(960, 540)))));

    // The arguments are listed by hand because cutArguments() takes numbers and could not pass
    // "abc" or an empty string.
    const Run run = runUpdater({ Token, path, wallWidth, wallHeight, group, dir.path() });
    QVERIFY(run.finished);
    QCOMPARE(run.status, QProcess::NormalExit);
    // Bad input still ends with the "done" code. The other code is for calls with a wrong token or
    // argument count, so here the log alone tells what went wrong.
    QCOMPARE(run.exitCode, UpdaterProtocol::ExitDone);
    QCOMPARE(tilesIn(dir.path()), QStringList());
    QVERIFY2(run.output.contains(log), qPrintable(run.output));
    // Just "Info.dat" and the picture, if one was written, may be in the folder. Counting hidden
    // files too would reveal a temporary or half-written file left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), picture == "missing" ? 1 : 2);
}

void tst_Updater::jpegCutShortIsStillCut()
{
    // As with the image library: the missing end of the picture comes out grey, with a warning.
    QTemporaryDir dir;
    const QImage source = TestPictures::pattern(QSize(640, 360));
    QByteArray bytes = encoded(source, "JPG");
    // Three quarters of the data reach past the middle of the picture, so the upper tile can be
    // compared with the source. The lower one holds the lost part, and just its size is checked.
    bytes.truncate(bytes.size() * 3 / 4);
    const QString picture = dir.filePath("short.jpg");
    QVERIFY(writeBytes(picture, bytes));
    QVERIFY(writeText(dir.filePath("Info.dat"), iniArray(0, grid(1, 2, QSize(640, 180)))));

    const Run run = runUpdater(cutArguments(picture, 640, 360, 0, dir.path()));
    QCOMPARE(run.exitCode, UpdaterProtocol::ExitDone);
    QCOMPARE(tilesIn(dir.path()), (QStringList { "0_0.jpg", "0_1.jpg" }));
    const QImage top(dir.filePath("0_0.jpg"));
    QCOMPARE(top.size(), QSize(640, 180));
    QVERIFY(TestPictures::psnr(top, source.copy(0, 0, 640, 180)) >= 30.0);
    QCOMPARE(QImage(dir.filePath("0_1.jpg")).size(), QSize(640, 180));
}

void tst_Updater::largestAcceptedPicture()
{
    QTemporaryDir dir;
    const QString picture = dir.filePath("wide.png");
    // The largest side allowed, with two rows to keep the file small. It pairs with the 32769 rows
    // of badInput_data() to fix the limit from both sides.
    QVERIFY(TestPictures::solid(QSize(UpdaterProtocol::MaxPictureSide, 2), Qt::white).save(picture));
    QVERIFY(writeText(dir.filePath("Info.dat"), iniArray(0, { { 0, QRect(0, 0, 16384, 1) },
                                                              { 1, QRect(16384, 0, 16384, 1) } })));
    const Run run = runUpdater(cutArguments(picture, 32768, 1, 0, dir.path()));
    QCOMPARE(run.exitCode, UpdaterProtocol::ExitDone);
    QCOMPARE(tilesIn(dir.path()), (QStringList { "0_0.jpg", "0_1.jpg" }));
    // With a side of 32768 the scale across is 1, and down it is 2 / 1 = 2, so a 16384 x 1 screen
    // gives a 16384 x 2 tile.
    QCOMPARE(QImageReader(dir.filePath("0_1.jpg")).size(), QSize(16384, 2));
}

void tst_Updater::missingWorkFolderIsCreated()
{
    QTemporaryDir dir;
    const QString picture = dir.filePath("picture.png");
    QVERIFY(TestPictures::pattern(QSize(192, 108)).save(picture));
    // Several levels are missing, so making just the last folder would not be enough.
    const QString work = dir.filePath("cache/BKG/temp");

    const Run run = runUpdater(cutArguments(picture, 1920, 1080, 0, work));
    QCOMPARE(run.exitCode, UpdaterProtocol::ExitDone);
    QVERIFY(QFileInfo(work).isDir());
    // Without "Info.dat" in the new folder there is nothing to cut.
    QCOMPARE(tilesIn(work), QStringList());
}

void tst_Updater::headless_data()
{
    QTest::addColumn<QString>("platform");
    QTest::newRow("no display, no platform") << QString();
    // A GUI application object would abort here, finding no X server.
    QTest::newRow("xcb asked for, no display") << "xcb";
}

void tst_Updater::headless()
{
    QFETCH(QString, platform);
    QProcessEnvironment env = headlessEnvironment();
    // headlessEnvironment() has removed the variable, so an empty platform leaves it unset, which
    // differs from setting it to an empty value.
    if (!platform.isEmpty())
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);

    QTemporaryDir dir;
    const QString picture = dir.filePath("picture.jpg");
    QVERIFY(TestPictures::pattern(QSize(1920, 1080)).save(picture));
    QVERIFY(writeText(dir.filePath("Info.dat"), iniArray(0, grid(2, 1, QSize(1920, 1080)))));

    const Run run = runUpdater(cutArguments(picture, 3840, 1080, 0, dir.path()), env);
    QVERIFY(run.finished);
    QCOMPARE(run.status, QProcess::NormalExit);
    QCOMPARE(run.exitCode, UpdaterProtocol::ExitDone);
    QCOMPARE(tilesIn(dir.path()), (QStringList { "0_0.jpg", "0_1.jpg" }));
}

// Looks for the token in everything the program prints, with debug logging on. The checks for the
// other arguments come first, since an empty output would also be free of the token and prove
// nothing.
void tst_Updater::tokenIsNeverLogged()
{
    QTemporaryDir dir;
    const QString picture = dir.filePath("picture.png");
    QVERIFY(TestPictures::pattern(QSize(192, 108)).save(picture));
    QVERIFY(writeText(dir.filePath("Info.dat"), iniArray(7, grid(2, 1, QSize(960, 1080)))));

    const Run run = runUpdater(cutArguments(picture, 1920, 1080, 7, dir.path()));
    QCOMPARE(run.exitCode, UpdaterProtocol::ExitDone);
    QCOMPARE(tilesIn(dir.path()), (QStringList { "7_0.jpg", "7_1.jpg" }));
    // Every other argument is logged; the token is not.
    QVERIFY(run.output.contains(updaterPath()));
    QVERIFY(run.output.contains(picture));
    QVERIFY(run.output.contains(dir.path()));
    QVERIFY2(!run.output.contains(Token), qPrintable(run.output));
}

// Uses a QCoreApplication, so the test program itself needs no display either; QImage works
// without a GUI application.
QTEST_GUILESS_MAIN(tst_Updater)
#include "tst_Updater.moc"
