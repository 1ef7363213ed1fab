// Theme start-up (the stored theme, or the "default" file of the theme folder), the two list
// presets, and the application folders of Explorer.
#include "Shell/Explorer.h"
#include "Shell/Theme.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QtTest>

namespace {

// Tells two states apart: an invalid QVariant removes the key, while QVariant(QString()) is valid
// and stores an empty text. Theme::init() treats them differently, so callers must pick the right
// one. The organisation and application names have to match those the theme code reads.
void storeTheme(const QVariant &value)
{
    QSettings settings(QStringLiteral("zq"), QStringLiteral("Tessellon"));
    if (value.isValid())
        settings.setValue(QStringLiteral("theme"), value);
    else
        settings.remove(QStringLiteral("theme"));
}

// Background is eight hex digits, alpha first and without '#': "ff112233" is expected back as
// 0xff112233. The foreground is the same in each file. Returns false if the file cannot be opened;
// the destructor closes the file on return, so the content is complete before a theme is loaded
// from it.
bool writeTheme(const QString &path, const QString &background)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write("[Name]\r\nThemeName=T\r\n\r\n[Colors]\r\nAppBackgroundColor=");
    file.write(background.toLatin1());
    file.write("\r\nAppForegroundColor=ff010203\r\n");
    return true;
}

} // namespace

// Theme keeps its colours in static members and the tests share one settings key and one folder.
// init() resets colours and key before each test; files are not reset there, so a test that writes
// theme files removes them at its end.
class tst_ThemeInit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void storedThemeIsLoaded();
    void absentSettingMeansDefaultResource();
    void emptySettingTakesDefaultFromThemeFolder();
    void emptySettingWithoutDefaultChangesNothing();
    void themeFilesOfTheFolder();
    void presets();
    void folders();
    void initializeCreatesFolders();

private:
    QString m_themeDir;
};

void tst_ThemeInit::initTestCase()
{
    // For an application in /x/bin this gives /x/share/qsx/theme. cleanPath() works on the text
    // alone, so the folder need not exist yet. It must be the folder that
    // Explorer::getThemeFiles() lists.
    m_themeDir = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/qsx/theme"));
    // Files left by an interrupted run would otherwise show up in the listings, and a stale
    // "default" file would change the result of the empty setting.
    QDir(m_themeDir).removeRecursively();
    QVERIFY(QDir().mkpath(m_themeDir));
}

void tst_ThemeInit::cleanupTestCase()
{
    // Two levels up from share/qsx/theme is share, so the whole tree made by mkpath() goes, not
    // just its last folder.
    QDir(QDir::cleanPath(m_themeDir + QStringLiteral("/../.."))).removeRecursively();
}

void tst_ThemeInit::init()
{
    // Static colours outlive a test, so the default theme is loaded again before the key is
    // removed.
    Theme::loadTheme(QStringLiteral(":/theme/defaulttheme"));
    storeTheme(QVariant());
}

void tst_ThemeInit::storedThemeIsLoaded()
{
    storeTheme(QStringLiteral(":/theme/darktheme"));
    Theme::init();
    QCOMPARE(Theme::g_fancyBarBackgroundColor, QColor::fromRgba(0x14000000u));
    // The dark theme names no application colours: opaque black.
    QCOMPARE(Theme::g_appBackgroundColor, QColor(Qt::black));

    // A stored path that cannot be loaded leaves the previous theme in place: the dark theme's bar
    // colour is still there after the second start-up.
    storeTheme(QStringLiteral("/nonexistent/theme.ini"));
    Theme::init();
    QCOMPARE(Theme::g_fancyBarBackgroundColor, QColor::fromRgba(0x14000000u));
}

void tst_ThemeInit::absentSettingMeansDefaultResource()
{
    // Replaces the colours loaded by init(), so that the values below show what Theme::init()
    // loads when the key is missing.
    Theme::loadTheme(QStringLiteral(":/theme/lighttheme"));
    Theme::init();
    QCOMPARE(Theme::g_tinyTabBackgroundColor, QColor::fromRgba(0xff064780u));
    QCOMPARE(Theme::g_appBackgroundColor, QColor::fromRgba(0xff074d8bu));
}

void tst_ThemeInit::emptySettingTakesDefaultFromThemeFolder()
{
    // Two files share the base name "default", so the outcome depends on the order in which the
    // folder is listed.
    QVERIFY(writeTheme(m_themeDir + QStringLiteral("/default.ini"), QStringLiteral("ff112233")));
    QVERIFY(writeTheme(m_themeDir + QStringLiteral("/default.cptheme"), QStringLiteral("ff445566")));
    QVERIFY(writeTheme(m_themeDir + QStringLiteral("/other.ini"), QStringLiteral("ff778899")));
    const QList<QFileInfo> files = Explorer::getThemeFiles();
    // The expected colour follows the real listing, and the last match wins. For default.cptheme,
    // default.ini, other.ini it is ff112233; with the first two swapped it is ff445566.
    // Theme::init() must choose the same file.
    QColor expected;
    for (const QFileInfo &info : files) {
        if (info.baseName() == QLatin1String("default"))
            expected = info.fileName().endsWith(QLatin1String(".ini")) ? QColor::fromRgba(0xff112233u)
                                                                       : QColor::fromRgba(0xff445566u);
    }
    // A default-constructed QColor is invalid, so this fails if the listing held no "default" file
    // at all.
    QVERIFY(expected.isValid());

    // A null QString still makes a valid QVariant, so the key exists with an empty value instead
    // of being removed.
    storeTheme(QString());
    Theme::init();
    QCOMPARE(Theme::g_appBackgroundColor, expected);
    QCOMPARE(Theme::g_appForegroundColor, QColor::fromRgba(0xff010203u));
    // The next test needs a folder without a "default" file.
    QFile::remove(m_themeDir + QStringLiteral("/default.ini"));
    QFile::remove(m_themeDir + QStringLiteral("/default.cptheme"));
    QFile::remove(m_themeDir + QStringLiteral("/other.ini"));
}

void tst_ThemeInit::emptySettingWithoutDefaultChangesNothing()
{
    // A theme file under another name must not be taken as a substitute, so ff778899 must not
    // appear; the colour checked below is the one init() loaded.
    QVERIFY(writeTheme(m_themeDir + QStringLiteral("/other.ini"), QStringLiteral("ff778899")));
    storeTheme(QString());
    Theme::init();
    QCOMPARE(Theme::g_appBackgroundColor, QColor::fromRgba(0xff074d8bu));
    QFile::remove(m_themeDir + QStringLiteral("/other.ini"));
}

// Six entries, three of which count. The hidden file stays in the list; notes.txt has the wrong
// suffix, link.ini is a symbolic link and folder.ini is a directory, although the last two end in
// .ini.
void tst_ThemeInit::themeFilesOfTheFolder()
{
    QVERIFY(writeTheme(m_themeDir + QStringLiteral("/a.ini"), QStringLiteral("ff000001")));
    QVERIFY(writeTheme(m_themeDir + QStringLiteral("/b.cptheme"), QStringLiteral("ff000002")));
    QVERIFY(writeTheme(m_themeDir + QStringLiteral("/.hidden.ini"), QStringLiteral("ff000003")));
    QVERIFY(writeTheme(m_themeDir + QStringLiteral("/notes.txt"), QStringLiteral("ff000004")));
    QVERIFY(QFile::link(m_themeDir + QStringLiteral("/a.ini"), m_themeDir + QStringLiteral("/link.ini")));
    QVERIFY(QDir(m_themeDir).mkdir(QStringLiteral("folder.ini")));

    QStringList names;
    for (const QFileInfo &info : Explorer::getThemeFiles())
        names << info.fileName();
    // Sorting makes the comparison independent of listing order; '.' sorts before letters, so the
    // hidden file comes first.
    names.sort();
    QCOMPARE(names, (QStringList {QStringLiteral(".hidden.ini"), QStringLiteral("a.ini"), QStringLiteral("b.cptheme")}));
    // Clears link and subfolder along with the files, then recreates the empty folder for later
    // tests.
    QDir(m_themeDir).removeRecursively();
    QVERIFY(QDir().mkpath(m_themeDir));
}

// Both presets write the same five static colours, so the second must replace what the first set;
// g_color, for example, goes from 0,0,0 to 200,200,200.
void tst_ThemeInit::presets()
{
    Theme::setClassicTheme();
    QCOMPARE(Theme::g_color, QColor(0, 0, 0));
    QCOMPARE(Theme::g_evenColor, QColor(255, 255, 255));
    QCOMPARE(Theme::g_oddColor, QColor(233, 231, 227));
    QCOMPARE(Theme::g_checkColor, QColor(128, 0, 255));
    QCOMPARE(Theme::g_modifiedColor, QColor(0, 0, 0));
    Theme::setFlatdarkTheme();
    QCOMPARE(Theme::g_color, QColor(200, 200, 200));
    QCOMPARE(Theme::g_evenColor, QColor(64, 66, 68));
    QCOMPARE(Theme::g_oddColor, QColor(46, 47, 48));
    QCOMPARE(Theme::g_checkColor, QColor(255, 106, 173));
    QCOMPARE(Theme::g_modifiedColor, QColor(0, 200, 0));
}

// Config lies inside the application folder, the others beside it: for /x/bin that is
// /x/bin/config, but /x/log, /x/report, /x/templates and /x/project.
void tst_ThemeInit::folders()
{
    const QString app = QCoreApplication::applicationDirPath();
    const QString parent = QDir::cleanPath(app + QStringLiteral("/.."));
    QCOMPARE(Explorer::applicationDirPath(), app);
    QCOMPARE(Explorer::getConfigDir(), app + QStringLiteral("/config"));
    QCOMPARE(Explorer::getLogDir(), parent + QStringLiteral("/log"));
    QCOMPARE(Explorer::getReportDir(), parent + QStringLiteral("/report"));
    QCOMPARE(Explorer::getTemplateDir(), parent + QStringLiteral("/templates"));
    QCOMPARE(Explorer::defaultProjectPath(), parent + QStringLiteral("/project"));
}

void tst_ThemeInit::initializeCreatesFolders()
{
    // Run against a copy of the layout: a fake application folder is not possible, so check
    // that the folders beside the real one exist afterwards and that a second call is harmless.
    Explorer::initialize();
    Explorer::initialize();
    // The failure message carries the path, since the loop would not otherwise tell which folder
    // is missing.
    for (const QString &dir : {Explorer::getTemplateDir(), Explorer::defaultProjectPath(), Explorer::getLogDir(),
                               Explorer::getReportDir()})
        QVERIFY2(QFileInfo(dir).isDir(), qPrintable(dir));
}

QTEST_MAIN(tst_ThemeInit)
#include "tst_ThemeInit.moc"
