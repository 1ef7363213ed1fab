// The Client's launcher against the real Updater program.

#include "TestPictures.h"
#include "Programming/UpdaterLauncher.h"
#include "UpdaterProtocol.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Prefers the path compiled in as UPDATER_PATH and falls back to the TESSELLON_BIN_DIR directory
// when no file is there. With the variable unset the result is "/Updater".
QString updaterPath()
{
    const QString built = QStringLiteral(UPDATER_PATH);
    if (QFileInfo::exists(built))
        return built;
    return qEnvironmentVariable("TESSELLON_BIN_DIR") + QStringLiteral("/Updater");
}

// A file that can't be opened gives a null string, so a caller's contains() checks fail instead of
// crashing.
QString readAll(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// 2 x 2 screens of 1920 x 1080 without gaps, numbered row by row.
QMap<int, QRect> twoByTwo()
{
    // Key k sits in column k % 2 and row k / 2; cutsAndReadsTiles relies on this order to find
    // each tile's source area.
    return { { 0, QRect(0, 0, 1920, 1080) }, { 1, QRect(1920, 0, 1920, 1080) },
             { 2, QRect(0, 1080, 1920, 1080) }, { 3, QRect(1920, 1080, 1920, 1080) } };
}

} // namespace

// The tests share no launcher. Those that cut go through setProgram, then writeScreens where a
// real cut is expected, then cut, and each works in its own temporary directory, removed when the
// test returns.
class tst_UpdaterLauncher : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void defaultProgramIsBesideTheClient();
    void wallSize_data();
    void wallSize();
    void writesInfoFile();
    void cutsAndReadsTiles();
    void pictureNameIsNotInterpretedByAShell();
    void clearRemovesEveryFile();
    void stuckCutterIsKilled();
    void missingProgram();
};

void tst_UpdaterLauncher::initTestCase()
{
    // A failure here makes Qt Test skip the test functions, so a missing program shows up once,
    // with its path.
    QVERIFY2(QFileInfo::exists(updaterPath()), qPrintable(updaterPath()));
}

void tst_UpdaterLauncher::defaultProgramIsBesideTheClient()
{
    const UpdaterLauncher launcher(QStringLiteral("/tmp/x"));
    QCOMPARE(launcher.program(), QCoreApplication::applicationDirPath() + QStringLiteral("/Updater"));
    QCOMPARE(launcher.workDir(), QStringLiteral("/tmp/x"));
}

void tst_UpdaterLauncher::wallSize_data()
{
    QTest::addColumn<QVariantList>("screens");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("no screens") << QVariantList() << QSize(0, 0);
    QTest::newRow("2 x 2 without gaps")
            << QVariantList { QRect(0, 0, 1920, 1080), QRect(1920, 0, 1920, 1080),
                              QRect(0, 1080, 1920, 1080), QRect(1920, 1080, 1920, 1080) }
            << QSize(3840, 2160);
    // The 10 pixel gap counts towards the width: 1930 + 1280 = 3210. The height is that of the
    // taller screen, 1200.
    QTest::newRow("gaps and an uneven screen")
            << QVariantList { QRect(0, 0, 1920, 1080), QRect(1930, 0, 1280, 1200) } << QSize(3210, 1200);
}

void tst_UpdaterLauncher::wallSize()
{
    QFETCH(QVariantList, screens);
    QFETCH(QSize, expected);
    QMap<int, QRect> map;
    for (int i = 0; i < screens.size(); ++i)
        map.insert(i, screens.at(i).toRect());
    QCOMPARE(UpdaterLauncher::wallSize(map), expected);
}

void tst_UpdaterLauncher::writesInfoFile()
{
    QTemporaryDir dir;
    const UpdaterLauncher launcher(dir.filePath("BKG/temp"));
    // Key 1 is left out on purpose, and BKG/temp does not exist yet, so writeScreens has to create
    // it.
    QVERIFY(launcher.writeScreens(2, { { 0, QRect(0, 0, 1920, 1080) }, { 2, QRect(3840, 0, 1920, 1080) } }));

    const QString text = readAll(dir.filePath("BKG/temp/Info.dat"));
    QVERIFY2(text.contains("[ScreenGroup2]"), qPrintable(text));
    QVERIFY(text.contains("1\\x=0"));
    // Entries count from 1, so key 2 is stored as entry 3.
    QVERIFY(text.contains("3\\x=3840"));
    QVERIFY(text.contains("3\\w=1920"));
    QVERIFY(text.contains("3\\h=1080"));
    QVERIFY(!text.contains("2\\x"));
    // The size is the highest key plus one, not the two screens passed in.
    QVERIFY(text.contains("size=3"));
}

void tst_UpdaterLauncher::cutsAndReadsTiles()
{
    QTemporaryDir dir;
    const QImage source = TestPictures::pattern(QSize(1920, 1080));
    const QString picture = dir.filePath("wall.jpg");
    QVERIFY(source.save(picture, "JPG", 95));

    UpdaterLauncher launcher(dir.filePath("BKG/temp"));
    launcher.setProgram(updaterPath());
    QVERIFY(launcher.writeScreens(0, twoByTwo()));
    QVERIFY(launcher.cut(picture, UpdaterLauncher::wallSize(twoByTwo()), 0));

    // Reloading the saved JPEG keeps its own compression loss out of the comparison, leaving only
    // what cutting adds.
    const QImage reference(picture);
    for (int k = 0; k < 4; ++k) {
        const QImage tile = launcher.tile(0, k);
        // The picture is half the wall's 3840 x 2160, so a 1920 x 1080 screen gets a 960 x 540
        // tile.
        QCOMPARE(tile.size(), QSize(960, 540));
        const double db = TestPictures::psnr(tile, reference.copy((k % 2) * 960, (k / 2) * 540, 960, 540));
        QVERIFY2(db >= 30.0, qPrintable(QString::number(db)));
    }
    QVERIFY(launcher.tile(0, 4).isNull());
    QVERIFY(launcher.tile(1, 0).isNull());
}

void tst_UpdaterLauncher::pictureNameIsNotInterpretedByAShell()
{
    QTemporaryDir dir;
    // A shell would create the marker in the working directory.
    const QString marker = QStringLiteral("shell-ran");
    // A marker left by an earlier run would look like a shell had run, so its absence is checked
    // first.
    QVERIFY(!QFileInfo::exists(marker));
    // arg() replaces every %1, so the name tries a semicolon, $() and backticks, along with a
    // space and both quotes.
    const QString picture = dir.filePath(QStringLiteral("a b;touch %1;$(touch %1)`touch %1`'\".png").arg(marker));
    QVERIFY(TestPictures::pattern(QSize(192, 108)).save(picture, "PNG"));

    UpdaterLauncher launcher(dir.filePath("work dir"));
    launcher.setProgram(updaterPath());
    QVERIFY(launcher.writeScreens(0, { { 0, QRect(0, 0, 1920, 1080) } }));
    QVERIFY(launcher.cut(picture, QSize(1920, 1080), 0));
    // The wall is ten times the picture's size, so its single screen gets the whole 192 x 108.
    QCOMPARE(launcher.tile(0, 0).size(), QSize(192, 108));
    QVERIFY(!QFileInfo::exists(marker));
}

void tst_UpdaterLauncher::clearRemovesEveryFile()
{
    QTemporaryDir dir;
    const QString picture = dir.filePath("wall.png");
    QVERIFY(TestPictures::pattern(QSize(384, 216)).save(picture));
    UpdaterLauncher launcher(dir.filePath("BKG/temp"));
    launcher.setProgram(updaterPath());
    QVERIFY(launcher.writeScreens(0, twoByTwo()));
    QVERIFY(launcher.cut(picture, QSize(3840, 2160), 0));
    // Four tiles and Info.dat.
    QCOMPARE(QDir(launcher.workDir()).entryList(QDir::Files).size(), 5);

    launcher.clear();
    QCOMPARE(QDir(launcher.workDir()).entryList(QDir::Files | QDir::Hidden), QStringList());
    // The source picture lies outside the work directory and must survive.
    QVERIFY(QFileInfo::exists(picture));
}

void tst_UpdaterLauncher::stuckCutterIsKilled()
{
    QTemporaryDir dir;
    const QString script = dir.filePath("stuck.sh");
    QFile file(script);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // With exec, sleep takes over the shell's process, so killing that process leaves no sleep
    // behind.
    file.write("#!/bin/sh\nexec sleep 30\n");
    // Closing flushes the script, and Linux refuses to run a file still open for writing.
    file.close();
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    UpdaterLauncher launcher(dir.filePath("work"));
    launcher.setProgram(script);
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!launcher.cut(dir.filePath("none.png"), QSize(1920, 1080), 0, 300));
    // The bound is far above the 300 limit yet well below the 30 second sleep, so waiting for the
    // script to end would fail.
    QVERIFY(timer.elapsed() < 5000);
}

void tst_UpdaterLauncher::missingProgram()
{
    QTemporaryDir dir;
    UpdaterLauncher launcher(dir.filePath("work"));
    launcher.setProgram(dir.filePath("no-such-updater"));
    QVERIFY(!launcher.cut(dir.filePath("none.png"), QSize(1920, 1080), 0, 1000));
}

// The guiless main creates a QCoreApplication, which applicationDirPath() needs, and requires no
// display.
QTEST_GUILESS_MAIN(tst_UpdaterLauncher)
#include "tst_UpdaterLauncher.moc"
