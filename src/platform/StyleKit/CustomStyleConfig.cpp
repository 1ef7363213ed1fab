/*
 * Keeps the shared colours and translators and gives widgets their named look. setCurrentStyle
 * first stores the look's name in a dynamic property, then either leaves the painting to a
 * CustomWidget or writes the look's rules into the widget's own sheet between two markers.
 * withoutLookBlock cuts that marked block out again on the next change. Translators are children
 * of the application object, and the list here holds only guarded pointers to them.
 */
#include "CustomStyleConfig.h"

#include "CustomStyleLook.h"
#include "CustomWidget.h"
#include "StyleKitLog.h"

#include <QCoreApplication>
#include <QStyle>
#include <QTranslator>
#include <QWidget>

#include <utility>

namespace {

// The look's rules live between these markers inside the widget's own sheet, so rules the
// widget's owner put there survive a change of look.
const QString kBlockBegin = QStringLiteral("/* LightStyle begin */");
const QString kBlockEnd = QStringLiteral("/* LightStyle end */");

QString withoutLookBlock(const QString &sheet)
{
    const int begin = sheet.indexOf(kBlockBegin);
    if (begin < 0)
        return sheet;
    const int end = sheet.indexOf(kBlockEnd, begin);
    QString result = sheet;
    // With begin at 10 and the end marker at 50, 60 characters go, because the end marker itself
    // is 20 long. If the end marker is missing, everything from the begin marker on is dropped.
    result.remove(begin, end < 0 ? sheet.size() - begin : end + kBlockEnd.size() - begin);
    // Trimming takes away the newline that setCurrentStyle put before the block. Without it each
    // new look would add another blank line, and the same look would never give an equal sheet.
    return result.trimmed();
}

} // namespace

CustomStyleConfig *CustomStyleConfig::getInstance()
{
    static CustomStyleConfig instance;
    return &instance;
}

const char *CustomStyleConfig::styleProperty()
{
    // CustomStyleLook::styleSheet spells this name out in its selector, so the two must change
    // together.
    return "LightStyleProperty";
}

CustomStyleConfig::CustomStyleConfig()
    : m_normalBackground(60, 60, 60)
    , m_normalText(230, 230, 230)
    , m_highlight(30, 144, 255)
{
}

CustomStyleConfig::~CustomStyleConfig() = default;

bool CustomStyleConfig::init()
{
    m_initialized = true;
    return true;
}

void CustomStyleConfig::setNormalBackgroundColor(const QColor &color)
{
    m_normalBackground = color;
}

QColor CustomStyleConfig::getNormalBackgroundColor() const
{
    return m_normalBackground;
}

void CustomStyleConfig::setNormalTextColor(const QColor &color)
{
    m_normalText = color;
}

QColor CustomStyleConfig::getNormalTextColor() const
{
    return m_normalText;
}

QColor CustomStyleConfig::getHighLightColor() const
{
    return m_highlight;
}

bool CustomStyleConfig::loadLanguage(const QString &path)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) {
        qCWarning(lcStyleKit) << "no application to load" << path << "into";
        return false;
    }
    // A path has at most one entry, because an earlier one is removed here before the new one is
    // appended. That is why the loop can stop at the first match, right after takeAt has shifted
    // the indexes.
    for (int i = 0; i < m_translators.size(); ++i) {
        if (m_translators.at(i).first != path)
            continue;
        // The pointer is null if the application has already deleted its child translator.
        if (QTranslator *old = m_translators.takeAt(i).second) {
            QCoreApplication::removeTranslator(old);
            delete old;
        }
        break;
    }
    auto *translator = new QTranslator(app);
    if (!translator->load(path)) {
        qCDebug(lcStyleKit) << "translation not loaded:" << path;
        delete translator;
        return false;
    }
    // Qt asks the translator installed last first, so files loaded later win over earlier ones for
    // the same text.
    QCoreApplication::installTranslator(translator);
    m_translators.append({path, translator});
    return true;
}

void CustomStyleConfig::unloadLanguages()
{
    // The list is emptied before any translator goes, because removeTranslator sends a
    // LanguageChange event and code reacting to it may call back into this object.
    const auto translators = std::exchange(m_translators, {});
    for (const auto &entry : translators) {
        if (QTranslator *translator = entry.second) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
}

QStringList CustomStyleConfig::loadedLanguages() const
{
    QStringList paths;
    for (const auto &entry : m_translators) {
        if (entry.second)
            paths << entry.first;
    }
    return paths;
}

void CustomStyleConfig::setCurrentStyle(QWidget *widget, const QString &name, bool refresh)
{
    if (!widget) {
        qCWarning(lcStyleKit) << "setCurrentStyle without a widget for" << name;
        return;
    }
    const CustomStyleLook look = CustomStyleLook::find(name);
    if (!look.isValid())
        qCWarning(lcStyleKit) << "unknown look" << name;

    // The property is set before the sheet, since the look's selector matches on it. An unknown
    // name is stored too, but then the widget only loses its old block.
    widget->setProperty(styleProperty(), name);

    if (qobject_cast<CustomWidget *>(widget)) {
        // It paints the look from the table itself.
        if (refresh)
            widget->update();
        return;
    }

    QString sheet = withoutLookBlock(widget->styleSheet());
    if (look.isValid()) {
        if (!sheet.isEmpty())
            sheet += QLatin1Char('\n');
        sheet += kBlockBegin + QLatin1Char('\n') + look.styleSheet() + QLatin1Char('\n') + kBlockEnd;
    }
    // Plain widget subclasses draw style-sheet backgrounds only with this attribute.
    widget->setAttribute(Qt::WA_StyledBackground, true);
    // Comparing first avoids a costly restyle when the look has not changed.
    if (sheet != widget->styleSheet()) {
        // Replacing a sheet of a widget that has children in place can leave the widget's own
        // background rule unapplied; starting from no sheet puts the new one fully into force.
        if (!widget->styleSheet().isEmpty())
            widget->setStyleSheet(QString());
        widget->setStyleSheet(sheet);
    } else if (refresh) {
        // Same sheet but a changed property value: selectors are evaluated at polish time.
        widget->style()->unpolish(widget);
        widget->style()->polish(widget);
    }
    if (refresh)
        widget->update();
}

QString CustomStyleConfig::currentStyle(const QWidget *widget)
{
    return widget ? widget->property(styleProperty()).toString() : QString();
}
