#pragma once

#include "stylekit_export.h"

#include <QColor>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>

class QTranslator;
class QWidget;

// Process-wide style settings: the normal and highlight colours, the translation catalogues
// loaded for the application, and the named looks given to widgets.
//
// A look is put into force in two ways so that it holds whoever owns the application style
// sheet: every widget gets the dynamic property `LightStyleProperty` (for sheets that select
// on it); a CustomWidget paints the look itself, any other widget gets the look as a rule in
// its own style sheet.
class STYLEKIT_EXPORT CustomStyleConfig
{
public:
    static CustomStyleConfig *getInstance();

    // Name of the dynamic property that carries a widget's look.
    static const char *styleProperty();

    bool init();

    void setNormalBackgroundColor(const QColor &color);
    QColor getNormalBackgroundColor() const;
    void setNormalTextColor(const QColor &color);
    QColor getNormalTextColor() const;
    QColor getHighLightColor() const;

    // Installs the translation file `path` (".qm" may be left out) for the application.
    // Returns false when there is no application or the file does not load.
    bool loadLanguage(const QString &path);
    // Removes every translation file loadLanguage installed, so that the next language's files
    // are the only ones the application looks texts up in.
    void unloadLanguages();
    // The files loadLanguage installed and that are still installed, in the order they were loaded.
    QStringList loadedLanguages() const;

    // Gives `widget` the look `name`. `refresh` re-polishes a widget that is already shown.
    void setCurrentStyle(QWidget *widget, const QString &name, bool refresh);
    // The look name a widget carries (empty when none).
    static QString currentStyle(const QWidget *widget);

private:
    CustomStyleConfig();
    ~CustomStyleConfig();
    Q_DISABLE_COPY(CustomStyleConfig)

    bool m_initialized = false;
    QColor m_normalBackground;
    QColor m_normalText;
    QColor m_highlight;
    QList<QPair<QString, QPointer<QTranslator>>> m_translators;
};
