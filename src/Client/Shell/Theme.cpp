/*
 * Fills the static colour members from an INI file and remembers in QSettings which file that is.
 * init() goes from the stored name to loadTheme(), which walks a table pairing INI keys with the
 * members they fill; setTheme() stores a new name and loads it the same way. The five list colours
 * are not in that table and are set by the two preset methods instead. Loading only assigns the
 * statics and requests no repaint.
 */
#include "Theme.h"

#include "Common/ShellResources.h"
#include "Explorer.h"

#include <QCanpool.h>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {

// Both names locate the settings store. themeFileName() and setTheme() must open the same pair, or
// a stored choice is not found again.
const char *const kOrganization = "zq";
const char *const kApplication = "Tessellon";

// Ties a key of the theme file to the member it fills. A new theme colour needs a row in the table
// as well as its definition, or loadTheme() leaves it at its built-in value.
struct ThemeKey
{
    const char *key;
    QColor *color;
};

// The keys in the order the theme file is read.
const ThemeKey kThemeKeys[] = {
    {"FancyBarHoverColor", &Theme::g_fancyBarHoverColor},
    {"FancyBarPressColor", &Theme::g_fancyBarPressColor},
    {"FancyBarTextColor", &Theme::g_fancyBarTextColor},
    {"FancyBarBackgroundColor", &Theme::g_fancyBarBackgroundColor},
    {"FancyTabHoverColor", &Theme::g_fancyTabHoverColor},
    {"FancyTabPressColor", &Theme::g_fancyTabPressColor},
    {"FancyTabTextColor", &Theme::g_fancyTabTextColor},
    {"FancyTabSelectedTextColor", &Theme::g_fancyTabSelectedTextColor},
    {"FancyTabBackgroundColor", &Theme::g_fancyTabBackgroundColor},
    {"TinyTabHoverColor", &Theme::g_tinyTabHoverColor},
    {"TinyTabPressColor", &Theme::g_tinyTabPressColor},
    {"TinyTabTextColor", &Theme::g_tinyTabTextColor},
    {"TinyTabSelectedTextColor", &Theme::g_tinyTabSelectedTextColor},
    {"TinyTabBackgroundColor", &Theme::g_tinyTabBackgroundColor},
    {"TinyTabNormalColor", &Theme::g_tinyTabNormalColor},
    {"TinyTabSlideColor", &Theme::g_tinyTabSlideColor},
    {"AppBackgroundColor", &Theme::g_appBackgroundColor},
    {"AppForegroundColor", &Theme::g_appForegroundColor},
};

} // namespace

// Built-in values, kept when loadTheme() finds no file. The form is 0xAARRGGBB: 0x32ffffff is
// white with alpha 0x32, or 50 of 255.
QColor Theme::g_fancyBarHoverColor = QColor::fromRgba(0x32ffffffu);
QColor Theme::g_fancyBarPressColor = QColor::fromRgba(0x32000000u);
QColor Theme::g_fancyBarTextColor = QColor::fromRgba(0xffffffffu);
QColor Theme::g_fancyBarBackgroundColor = QColor::fromRgba(0x640064c8u);
QColor Theme::g_fancyTabHoverColor = QColor::fromRgba(0xffb4b4b4u);
QColor Theme::g_fancyTabPressColor = QColor::fromRgba(0x64000000u);
QColor Theme::g_fancyTabTextColor = QColor::fromRgba(0xffffffffu);
QColor Theme::g_fancyTabSelectedTextColor = QColor::fromRgba(0xffffffffu);
QColor Theme::g_fancyTabBackgroundColor = QColor::fromRgba(0x14000000u);
QColor Theme::g_tinyTabHoverColor = QColor::fromRgba(0x32ffffffu);
QColor Theme::g_tinyTabPressColor = QColor::fromRgba(0x64000000u);
QColor Theme::g_tinyTabTextColor = QColor::fromRgba(0xffffffffu);
QColor Theme::g_tinyTabSelectedTextColor = QColor::fromRgba(0xffffffffu);
QColor Theme::g_tinyTabBackgroundColor = QColor::fromRgba(0x640064c8u);
QColor Theme::g_tinyTabNormalColor = QColor::fromRgba(0x640064c8u);
QColor Theme::g_tinyTabSlideColor = QColor::fromRgba(0xfffa0000u);
QColor Theme::g_appBackgroundColor = QColor::fromRgba(0xff074d8bu);
QColor Theme::g_appForegroundColor = QColor::fromRgba(0xffffffffu);
QColor Theme::g_color;
QColor Theme::g_oddColor;
QColor Theme::g_evenColor;
QColor Theme::g_checkColor;
QColor Theme::g_modifiedColor;

void Theme::init()
{
    QString fileName = themeFileName();
    if (fileName.isEmpty()) {
        for (const QFileInfo &info : Explorer::getThemeFiles()) {
            // baseName() stops at the first dot, so "default.ini" and "default.dark.ini" both
            // match. Without a match the name stays empty and loadTheme() leaves the colours
            // alone.
            if (info.baseName() == QLatin1String("default"))
                fileName = info.absoluteFilePath();
        }
    }
    loadTheme(fileName);
}

// Assigns the same five members as setFlatdarkTheme(), so the later call fully replaces the
// earlier one. Colours read from a theme file are untouched.
void Theme::setClassicTheme()
{
    g_color = QColor(0, 0, 0);
    g_evenColor = QColor(255, 255, 255);
    g_oddColor = QColor(233, 231, 227);
    g_checkColor = QColor(128, 0, 255);
    g_modifiedColor = QColor(0, 0, 0);
}

void Theme::setFlatdarkTheme()
{
    g_color = QColor(200, 200, 200);
    g_evenColor = QColor(64, 66, 68);
    g_oddColor = QColor(46, 47, 48);
    g_checkColor = QColor(255, 106, 173);
    g_modifiedColor = QColor(0, 200, 0);
}

QString Theme::themeFileName()
{
    QSettings settings{QString::fromLatin1(kOrganization), QString::fromLatin1(kApplication)};
    return settings.value(QStringLiteral("theme"), QStringLiteral(":/theme/defaulttheme")).toString();
}

void Theme::loadTheme(const QString &fileName)
{
    // Comes before the existence test because the default theme is a resource path, and QFile
    // finds such a path only once its resource is registered.
    initShellResources();
    if (fileName.isEmpty() || !QFile::exists(fileName))
        return;

    QSettings theme(fileName, QSettings::IniFormat);
    theme.beginGroup(QStringLiteral("Colors"));
    for (const ThemeKey &entry : kThemeKeys)
        *entry.color = QCanpool::argbToColor(theme.value(QLatin1String(entry.key)).toString());
    theme.endGroup();
}

QString Theme::themeName(const QString &fileName)
{
    initShellResources();
    if (fileName.isEmpty() || !QFile::exists(fileName))
        return QString();
    QSettings theme(fileName, QSettings::IniFormat);
    return theme.value(QStringLiteral("Name/ThemeName")).toString();
}

void Theme::setTheme(const QString &fileName)
{
    {
        // The inner block destroys the QSettings object, which writes the pending change, before
        // the theme is loaded. The name is stored unchecked: a missing file leaves the colours as
        // they are, yet is still the setting init() reads next time.
        QSettings settings{QString::fromLatin1(kOrganization), QString::fromLatin1(kApplication)};
        settings.setValue(QStringLiteral("theme"), fileName);
    }
    loadTheme(fileName);
}
