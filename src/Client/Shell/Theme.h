#pragma once

#include <QColor>
#include <QString>

// Process-wide colours of the title bars, tab bars and the application's normal colours,
// read from an INI theme file (group "Colors", values AARRGGBB).
class Theme
{
public:
    Theme() = delete;

    // Loads the theme the settings name; with an empty setting, the last file named "default.*"
    // in the application's theme folder.
    static void init();
    // The setting "theme", default ":/theme/defaulttheme".
    static QString themeFileName();
    // Reads the eighteen colour keys of the file; a missing file changes nothing, a missing
    // or non-hexadecimal value gives opaque black.
    static void loadTheme(const QString &fileName);
    // "ThemeName" of group "Name"; empty when the file or the key is missing.
    static QString themeName(const QString &fileName);
    // Stores the file as setting "theme", then loads it.
    static void setTheme(const QString &fileName);
    // Set the five list colours below.
    static void setClassicTheme();
    static void setFlatdarkTheme();

    static QColor g_fancyBarHoverColor;
    static QColor g_fancyBarPressColor;
    static QColor g_fancyBarTextColor;
    static QColor g_fancyBarBackgroundColor;

    static QColor g_fancyTabHoverColor;
    static QColor g_fancyTabPressColor;
    static QColor g_fancyTabTextColor;
    static QColor g_fancyTabSelectedTextColor;
    static QColor g_fancyTabBackgroundColor;

    static QColor g_tinyTabHoverColor;
    static QColor g_tinyTabPressColor;
    static QColor g_tinyTabTextColor;
    static QColor g_tinyTabSelectedTextColor;
    static QColor g_tinyTabBackgroundColor;
    static QColor g_tinyTabNormalColor;
    static QColor g_tinyTabSlideColor;

    static QColor g_appBackgroundColor;
    static QColor g_appForegroundColor;

    // List colours of the two presets; invalid until a preset is set.
    static QColor g_color;
    static QColor g_oddColor;
    static QColor g_evenColor;
    static QColor g_checkColor;
    static QColor g_modifiedColor;
};
