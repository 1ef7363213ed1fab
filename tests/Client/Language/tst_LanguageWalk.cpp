// Every page and dialog of the Client in one language, with the style sheet, as the operator
// sees it: a screenshot of each, and the texts each shows read back from its widgets. In English
// no Chinese character may show, in the Chinese sessions no English word that is not a unit, a
// signal or a technical name; names that come from the device are set in the session's language.
// The languages walked are those of $TESSELLON_WALK_LANGUAGES (all three when it is unset).
#include "Programming/AddInputClipDialog.h"
#include "CatalogueCheck.h"
#include "Programming/AddInputGroupDialog.h"
#include "Configuration/AddScreenDialog.h"
#include "Settings/AddUserDialog.h"
#include "Settings/ChangePasswordDialog.h"
#include "Shell/CommunicateSettingDialog.h"
#include "Common/CustomColorDialog.h"
#include "Common/CustomFontDialog.h"
#include "Edid/DetailedResolutionDialog.h"
#include "Device/DeviceWindow.h"
#include "FakeChassis.h"
#include "Device/GraphicsPixmapItem.h"
#include "Common/InputDialog.h"
#include "Shell/LoginDialog.h"
#include "Shell/MainWindow.h"
#include "Matrix/MatrixPollingWidget.h"
#include "Matrix/MatrixSplicingConfigDialog.h"
#include "Common/MessageBoxDialog.h"
#include "ModalAnswer.h"
#include "PageHarness.h"
#include "Programming/PollingSettingsDialog.h"
#include "Programming/SceneRenameDialog.h"
#include "Programming/SceneSaveDialog.h"
#include "Programming/ScreenBKGDialog.h"
#include "Programming/ScreenOSDDialog.h"
#include "Screenshot.h"
#include "Shell/SkinDialog.h"
#include "Shell/StandbyDialog.h"
#include "UICustomColorControl.h"
#include "UICustomColorViewWidget.h"
#include "Shell/VersionDialog.h"
#include "Decoder/VideoSourceConfigDialog.h"
#include "WallFixture.h"
#include "ui_DeviceWindow.h"

#include <TinyTabWidget.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDockWidget>
#include <QGraphicsPixmapItem>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBox>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// These codes serve as data row names, as the values matched against the environment variable and
// as part of each picture's name. Only en_US gets the Chinese character check; every other entry
// is checked for English words, so a further non-Chinese language would need a rule of its own in
// look().
const QStringList kLanguages{QStringLiteral("en_US"), QStringLiteral("zh_CN"), QStringLiteral("zh_HK")};


// Words a Chinese session shows in Latin letters: signal and card names, units, protocols,
// file types, and the two codes the versions page shows as they are.
const QSet<QString> &technicalWords()
{
    // The lookup is exact and case sensitive, which is why both "Ok" and "OK" are listed. An entry
    // must be a whole run of letters as englishWords() cuts it: "RS-232" is looked up as "RS".
    // Adding a word here silences it in every view of the Chinese sessions.
    static const QSet<QString> words{
        "IP", "MAC", "TCP", "UDP", "EDID", "HDMI", "DVI", "VGA", "SDI", "CVBS", "YPbPr", "DP", "OSD", "LCD", "LED",
        "FPGA", "MCU", "USB", "RS", "ONVIF", "RTSP", "URI", "URL", "PTZ", "IPC", "Hz", "kHz", "MHz", "px", "fps",
        "ID", "HD", "dB", "bin", "png", "bmp", "jpg", "jpeg", "dat", "A0", "G0", "H", "M", "F", "V", "DHCP", "DNS",
        "HDCP", "YUV", "RGB", "HSV", "ms", "Ok", "OK", "qcanpool", "Tessellon", "UTF", "PC", "HDTV", "CRT", "CVT",
        "RB", "GTF", "HISI", "HTML", "NULL"};
    return words;
}

// The English words of a text that a Chinese session should not show.
QStringList englishWords(const QString &text)
{
    // A word is a run of two or more Latin letters, and digits and punctuation end it. "HDMI2
    // Input" gives "HDMI", which is a technical word and is dropped, and "Input", which is
    // returned. The "x" of "1920x1080" is a single letter and is never reported.
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    QStringList found;
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QString w = it.next().captured();
        if (!technicalWords().contains(w))
            found << w;
    }
    return found;
}

// One text and the place it was read from. `where` starts with the result of describe() and may
// end in a suffix such as " (tool tip)", so look() can exempt a widget by comparing the start of
// it.
struct Shown {
    QString where;
    QString text;
};

// Gives "QLabel#name", or just "QLabel" for a widget without an object name. Neither part is
// translated, so the same widget reads the same in each session and the exemptions in look() can
// rely on it.
QString describe(const QWidget *widget)
{
    const QString name = widget->objectName();
    return QString::fromLatin1(widget->metaObject()->className()) + (name.isEmpty() ? QString() : QLatin1Char('#') + name);
}

// Walks the model depth first, not the view, so collapsed and scrolled-out rows are read too.
// `budget` counts cells and is shared with the nested calls, which bounds the whole walk. It is
// tested before each row, so a row that was begun is finished: with 3 columns and 2000 cells the
// walk ends after 667 rows at -1.
void modelTexts(const QAbstractItemModel *model, const QModelIndex &parent, const QString &where, QList<Shown> *out,
                int *budget)
{
    const int rows = model->rowCount(parent);
    const int columns = model->columnCount(parent);
    for (int row = 0; row < rows && *budget > 0; ++row) {
        for (int column = 0; column < columns; ++column, --*budget) {
            const QModelIndex index = model->index(row, column, parent);
            out->append({where, index.data(Qt::DisplayRole).toString()});
            out->append({where + QStringLiteral(" (tool tip)"), index.data(Qt::ToolTipRole).toString()});
            // Children are looked for under the first column only, where Qt's tree models keep
            // them by convention. Asking in each column could walk the same subtree several times.
            if (column == 0 && model->hasChildren(index))
                modelTexts(model, index, where, out, budget);
        }
    }
}

// Reads the actions without opening the menu, and follows submenus to any depth. Separators add an
// empty text, which look() skips.
void menuTexts(const QMenu *menu, const QString &where, QList<Shown> *out)
{
    for (const QAction *action : menu->actions()) {
        out->append({where + QStringLiteral(" menu"), action->text()});
        if (action->menu())
            menuTexts(action->menu(), where, out);
    }
}

// The texts `root` shows: those of its visible widgets, the items of their lists, tables, trees
// and combo boxes, their headers, tool tips, place holders, tab texts and button menus.
QList<Shown> shownTexts(QWidget *root)
{
    QList<Shown> out;
    // findChildren() returns descendants only, so the root is put in by hand; otherwise a dialog's
    // own title would be missed.
    QList<QWidget *> widgets{root};
    widgets += root->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        // Visibility is judged relative to the root. Widgets on a tab page that is not current are
        // therefore left out, and walkTabs() has to bring each page to the front before its texts
        // can be read.
        if (w != root && !w->isVisibleTo(root))
            continue;
        const QString where = describe(w);
        // A docked QDockWidget is not a window but still shows its title, hence the second test.
        if (w->isWindow() || qobject_cast<QDockWidget *>(w))
            out.append({where + QStringLiteral(" (title)"), w->windowTitle()});
        out.append({where + QStringLiteral(" (tool tip)"), w->toolTip()});
        // The first matching class decides what is read. Containers such as QTabWidget and
        // QToolBox need no branch, since their tab bar and item buttons are child widgets and come
        // up in this loop themselves.
        if (auto *label = qobject_cast<QLabel *>(w)) {
            out.append({where, label->text()});
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            out.append({where, button->text()});
            if (auto *push = qobject_cast<QPushButton *>(w); push && push->menu())
                menuTexts(push->menu(), where, &out);
        } else if (auto *group = qobject_cast<QGroupBox *>(w)) {
            out.append({where, group->title()});
        } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            // Qt's font and colour dialogs hold the chosen font or colour in theirs.
            bool chosenValue = false;
            // The edit may sit several layouts and frames deep in the dialog, so all its ancestors
            // are tried until one matches. Only the value is left out; the place holder is still
            // recorded below.
            for (QWidget *up = edit->parentWidget(); up && !chosenValue; up = up->parentWidget())
                chosenValue = up->inherits("QFontDialog") || up->inherits("QColorDialog");
            if (!chosenValue)
                out.append({where, edit->text()});
            out.append({where + QStringLiteral(" (place holder)"), edit->placeholderText()});
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            for (int i = 0; i < combo->count(); ++i)
                out.append({where, combo->itemText(i)});
        } else if (auto *bar = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < bar->count(); ++i)
                out.append({where, bar->tabText(i)});
        } else if (auto *tabs = qobject_cast<QCanpool::TinyTabWidget *>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                out.append({where, tabs->tabText(i)});
        } else if (auto *view = qobject_cast<QAbstractItemView *>(w)) {
            if (QAbstractItemModel *model = view->model()) {
                // Each view starts with a full budget, so a huge list cannot use up the share of
                // the next one.
                int budget = 2000;
                modelTexts(model, QModelIndex(), where, &out, &budget);
                for (int c = 0; c < model->columnCount(); ++c)
                    out.append({where + QStringLiteral(" (header)"), model->headerData(c, Qt::Horizontal).toString()});
            }
        }
    }
    return out;
}

QPushButton *findButton(QWidget *root, const QString &name)
{
    return root ? root->findChild<QPushButton *>(name) : nullptr;
}

} // namespace

// Each data row is one session in one language. The test fills the fake chassis, logs in, then
// walks the tabs and dialogs; every stop goes through look(), which saves a picture and adds wrong
// texts to m_faults. Only report() at the end turns those into a failure, so one run lists them
// all. m_language and m_harness must be set before the first look().
class tst_LanguageWalk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void splicing_data();
    void splicing();
    void matrix_data();
    void matrix();

private:
    void addLanguages();
    // Screenshot and texts of `widget` under `name`.
    void look(QWidget *widget, const QString &name);
    // Every tab of every tab widget in `page` (nested ones included), each looked at.
    void walkTabs(QWidget *page, const QString &name);
    // Builds a dialog, shows it over the main window, looks at it and closes it.
    void lookAtDialog(const QString &name, const std::function<QWidget *(QWidget *parent)> &make);
    // `mode` only names the pictures and faults; which tabs there are depends on the session the
    // harness runs.
    void walkMainTabs(const QString &mode);
    // Fails with every fault found, one a line.
    void report();

    QString m_language;
    // Borrowed pointer to the harness on the stack of the running test, valid only until that test
    // returns.
    PageHarness *m_harness = nullptr;
    // Faults of the current row, cleared at the start of each test because one test object serves
    // all the rows.
    QStringList m_faults;
    // Used for the log line only; no check depends on it.
    int m_looked = 0;
};

void tst_LanguageWalk::initTestCase()
{
    // Done once before any row, since every look() saves a picture and fails when no path comes
    // back.
    QVERIFY(QDir().mkpath(TestSupport::screenshotDir()));
}

void tst_LanguageWalk::addLanguages()
{
    QTest::addColumn<QString>("language");
    // A comma separated list compared exactly, without trimming: "en_US,zh_CN" gives two rows,
    // while "en_US, zh_CN" gives only the first. An empty value counts as unset.
    const QByteArray chosen = qgetenv("TESSELLON_WALK_LANGUAGES");
    for (const QString &language : kLanguages) {
        if (chosen.isEmpty() || QString::fromLatin1(chosen).split(QLatin1Char(',')).contains(language))
            QTest::newRow(qPrintable(language)) << language;
    }
}

void tst_LanguageWalk::look(QWidget *widget, const QString &name)
{
    QVERIFY(widget);
    // Lets pending layout, repaint and text changes happen before the picture is taken and the
    // texts are read.
    QCoreApplication::processEvents();
    ++m_looked;
    // A widget inside the main window is pictured with the whole window around it, a dialog on its
    // own. The texts below are still read from `widget` alone. A picture is named like
    // walk_zh_CN_dialog_version.
    QVERIFY2(!TestSupport::saveScreenshot(widget->window() == m_harness->window() ? m_harness->window() : widget,
                                          QStringLiteral("walk_%1_%2").arg(m_language, name))
                  .isEmpty(),
             qPrintable(name));
    const bool english = m_language == QLatin1String("en_US");
    // Names that are the same in every language: the languages in the language selector (each
    // in its own language), the display makers' protocols, the system's fonts and serial ports,
    // the camera makers, the default account.
    static const QStringList names{QStringLiteral("QComboBox#comboBoxLanguage"), QStringLiteral("QComboBox#comboBoxProtocol"),
                                   QStringLiteral("QFontListView"), QStringLiteral("QLabel#labelCurrentFont"),
                                   QStringLiteral("QComboBox#comboBoxSerialPort"), QStringLiteral("QComboBox#comboBoxDeviceType")};
    for (const Shown &shown : shownTexts(widget)) {
        if (shown.text.isEmpty() || shown.text == LoginWidget::defaultUserName())
            continue;
        // The skin dialog's theme box lists the theme files' own names.
        bool sameEverywhere = name == QLatin1String("dialog_skin") && shown.where == QLatin1String("QComboBox");
        // Comparing the start also covers the suffixed places, so the tool tip of an exempt combo
        // box is exempt as well. The result is used in the Chinese sessions only.
        for (const QString &prefix : names)
            sameEverywhere = sameEverywhere || shown.where.startsWith(prefix);
        // In English the language selector is excused for its two Chinese entries alone. Any other
        // Chinese text there is still a fault.
        if (english && CatalogueCheck::hasChinese(shown.text)) {
            if (shown.where.startsWith(QLatin1String("QComboBox#comboBoxLanguage"))
                && (shown.text == QStringLiteral("简体中文") || shown.text == QStringLiteral("繁體中文")))
                continue;
            // Collected rather than failed at once, so the walk goes on to the remaining texts and
            // views.
            m_faults << QStringLiteral("%1: %2: \"%3\"").arg(name, shown.where, shown.text);
        } else if (!english) {
            if (sameEverywhere)
                continue;
            // The offending words are added in brackets, since a long text may mix them with
            // permitted ones.
            const QStringList words = englishWords(shown.text);
            if (!words.isEmpty())
                m_faults << QStringLiteral("%1: %2: \"%3\" (%4)").arg(name, shown.where, shown.text, words.join(QLatin1Char(' ')));
        }
    }
}

void tst_LanguageWalk::walkTabs(QWidget *page, const QString &name)
{
    // Every page of each visible tab or tool box, then back to the one shown.
    const auto each = [this, page, &name](auto pages) {
        // The lambda is generic because the three container classes share these method names but
        // no common base that declares them.
        for (auto *tabs : pages) {
            if (!tabs->isVisibleTo(page))
                continue;
            // The page shown at first is restored afterwards, so the next container is looked at
            // with the page as it was found.
            const int shown = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                QTest::qWait(20);
                look(page, QStringLiteral("%1_%2_%3").arg(name, tabs->objectName()).arg(i));
            }
            tabs->setCurrentIndex(shown);
        }
    };
    each(page->findChildren<QCanpool::TinyTabWidget *>());
    each(page->findChildren<QToolBox *>());
    each(page->findChildren<QTabWidget *>());
    // Rows or columns of buttons over a stack of pages (the Peripherals tab and, inside it, the
    // central control panel): each button's page, the inner ones while their outer page shows.
    QSet<QWidget *> walked;
    // A std::function, since the lambda calls itself and so needs a named type.
    std::function<void(QWidget *, const QString &)> navigate = [&](QWidget *navigation, const QString &prefix) {
        // Marked before the first click: the search below covers the whole page and finds this
        // same navigation again, which would otherwise recurse without end.
        walked.insert(navigation);
        const QList<QPushButton *> buttons = navigation->findChildren<QPushButton *>();
        // Clicked from last to first, which leaves the first button's page showing when the loop
        // ends.
        for (int i = buttons.size() - 1; i >= 0; --i) {
            buttons.at(i)->click();
            QTest::qWait(50);
            const QString shown = QStringLiteral("%1_%2").arg(prefix, buttons.at(i)->objectName());
            look(page, shown);
            for (QWidget *inner : page->findChildren<QWidget *>(QStringLiteral("widgetNavigation"))) {
                // Inner navigation is entered while its outer page is up. The names chain, giving
                // page, outer button, inner button, so two inner panels with equal button names
                // keep separate pictures.
                if (!walked.contains(inner) && inner->isVisibleTo(page))
                    navigate(inner, shown);
            }
        }
    };
    for (QWidget *navigation : page->findChildren<QWidget *>(QStringLiteral("widgetNavigation"))) {
        if (!walked.contains(navigation) && navigation->isVisibleTo(page))
            navigate(navigation, name);
    }
}

void tst_LanguageWalk::lookAtDialog(const QString &name, const std::function<QWidget *(QWidget *parent)> &make)
{
    // The pointer owns the dialog although it has a parent. Deleting a QObject child removes it
    // from its parent, so it is not deleted twice, and it is also freed when a check below returns
    // early.
    std::unique_ptr<QWidget> dialog(make(m_harness->window()));
    QVERIFY(dialog);
    // Shown with show() and not exec(), which would block here until someone closed the dialog.
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QTest::qWait(20);
    look(dialog.get(), QStringLiteral("dialog_") + name);
    dialog->close();
}

void tst_LanguageWalk::walkMainTabs(const QString &mode)
{
    MainWindow *window = m_harness->window();
    QCanpool::TinyTabWidget *tabs = window->mainTabWidget();
    QCanpool::TinyTabWidget *settings = window->settingTabWidget();
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        QTest::qWait(100);
        QWidget *page = tabs->widget(i);
        const QString name = QStringLiteral("%1_tab%2").arg(mode).arg(i);
        // The settings tab holds tabs of its own, so each of them is brought up and walked as a
        // page. The plain look for ordinary tabs is skipped for it.
        if (page == settings) {
            for (int s = 0; s < settings->count(); ++s) {
                settings->setCurrentIndex(s);
                QTest::qWait(100);
                look(window, QStringLiteral("%1_settings%2").arg(mode).arg(s));
                walkTabs(settings->widget(s), QStringLiteral("%1_settings%2").arg(mode).arg(s));
            }
            continue;
        }
        look(window, name);
        walkTabs(page, name);
        if (auto *device = qobject_cast<DeviceWindow *>(page)) {
            // The port pages: the first input and the first output port.
            for (const bool input : {true, false}) {
                auto *port = device->portItem(input, 0);
                QVERIFY(port);
                QGraphicsView *view = device->ui()->graphicsView;
                // A graphics view takes mouse events through its viewport, so the port's centre is
                // mapped from scene to view coordinates first.
                QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  view->mapFromScene(port->sceneBoundingRect().center()));
                // Polls instead of checking once, as the page need not be there when the click
                // returns.
                QTRY_VERIFY(device->currentPage());
                QTest::qWait(50);
                look(window, name + (input ? QStringLiteral("_input") : QStringLiteral("_output")));
            }
        }
    }
    // Ends on the first tab, so the dialogs that follow open over the same page in each session.
    tabs->setCurrentIndex(0);
}

void tst_LanguageWalk::report()
{
    // The faults are logged first because the check below ends the function and its message
    // carries only their number. noquote() keeps the quotation marks inside a fault from being
    // escaped.
    for (const QString &fault : m_faults)
        qWarning().noquote() << "shown:" << fault;
    QVERIFY2(m_faults.isEmpty(), qPrintable(QStringLiteral("%1 texts not in the session's language (listed above)")
                                                .arg(m_faults.size())));
}

void tst_LanguageWalk::splicing_data()
{
    addLanguages();
}

void tst_LanguageWalk::splicing()
{
    QFETCH(QString, language);
    m_language = language;
    m_faults.clear();
    const bool english = language == QLatin1String("en_US");
    PageHarness::Options options;
    options.language = language;
    options.styleSheet = true;
    options.advanced = true;
    options.windowSize = QSize(1400, 900);
    // The chassis belongs to the harness, so the harness comes first. The chassis is then filled
    // before login(), so that the session starts with this content.
    PageHarness harness(options);
    m_harness = &harness;
    FakeChassis *chassis = harness.chassis();
    WallFixture::standard(chassis);
    chassis->setAdvanced(true);
    // Versions as a processor reports them.
    chassis->setInputCard(0, {1, "1.0", "2.1", "3.2"});
    chassis->setInputCard(1, {17, "1.0", "2.1", "3.2"});
    chassis->setInputCard(2, {24, "1.0", "2.1", "3.2"});
    chassis->setOutputCard(0, {1, "1.0", "2.1", "3.2"});
    chassis->setOutputCard(1, {17, "1.0", "2.1", "3.2"});
    chassis->setOutputCard(2, {1, "1.0", "2.1", "3.2"});
    chassis->setControlVersions(QStringLiteral("1.1"), QStringLiteral("2.2"), QStringLiteral("3.3"));
    // Names the operator gave, in the session's language.
    chassis->setGroup(WallFixture::wall(0, english ? QStringLiteral("Lobby") : QStringLiteral("大厅"), 2, 2, {0, 1, 4, 6}));
    chassis->setGroup(WallFixture::wall(1, english ? QStringLiteral("Studio") : QStringLiteral("演播室"), 1, 2, {8, 9}));
    chassis->setPortName(true, 1, english ? QStringLiteral("Camera") : QStringLiteral("摄像机"));
    chassis->setWindows({WallFixture::window(0, 0, 0, 2, 100, 100, 1700, 900)});
    FakeChassis::Scene scene;
    scene.index = 0;
    // The name must suit the session: "Morning" would be reported by englishWords() in a Chinese
    // one, and 早间 by the Chinese check in an English one.
    scene.name = english ? QStringLiteral("Morning") : QStringLiteral("早间");
    chassis->setScene(scene);
    QVERIFY(harness.login());

    // The login dialog as it opens.
    lookAtDialog(QStringLiteral("login"), [](QWidget *) { return new LoginDialog(nullptr); });
    walkMainTabs(QStringLiteral("splicing"));

    lookAtDialog(QStringLiteral("communicate"), [](QWidget *p) { return new CommunicateSettingDialog(p); });
    lookAtDialog(QStringLiteral("standby"), [](QWidget *p) { return new StandbyDialog(p); });
    lookAtDialog(QStringLiteral("version"), [](QWidget *p) { return new VersionDialog(p); });
    lookAtDialog(QStringLiteral("skin"), [](QWidget *p) { return new SkinDialog(p); });
    lookAtDialog(QStringLiteral("message"), [](QWidget *p) {
        auto *box = new MessageBoxDialog(p);
        // The second text is looked up by its Chinese source string. translate() returns the
        // source when the catalogue has no entry, so a missing English translation shows up as a
        // fault.
        box->setMessage(MessageBoxDialog::Question, QCoreApplication::translate("MessageBoxDialog", "Question"),
                        QCoreApplication::translate("SceneListWidget", "是否要删除全部场景？"));
        return box;
    });
    lookAtDialog(QStringLiteral("input"), [](QWidget *p) { return new InputDialog(p); });
    lookAtDialog(QStringLiteral("colour"), [](QWidget *p) { return new CustomColorDialog(p); });
    lookAtDialog(QStringLiteral("font"), [](QWidget *p) { return new CustomFontDialog(p); });
    {
        // The colour rows' dialog, as a row opens it.
        UICustomColorControl row(nullptr);
        row.show();
        bool seen = false;
        // The answer is set up before the press, because a modal dialog holds up the press until
        // it is closed. `seen` is set before look(), which runs the event loop, so a repeated call
        // only rejects the dialog and takes no second picture.
        QPointer<QTimer> answer = TestSupport::answerModalWidget(
            [](QWidget *w) { return w->inherits("UICustomColorDialog"); },
            [this, &seen](QWidget *w) {
                if (!seen) {
                    seen = true;
                    look(w, QStringLiteral("dialog_select_colour"));
                }
                static_cast<QDialog *>(w)->reject();
            },
            TestSupport::kModalTimeoutMs, __FILE__, __LINE__);
        QTest::mousePress(row.colorView(), Qt::LeftButton);
        // A QPointer turns null if the timer has already been deleted, and deleting null does
        // nothing.
        delete answer;
        QVERIFY(seen);
    }
    lookAtDialog(QStringLiteral("add_screen"), [](QWidget *p) {
        // The dialog is handed a finished text, so the word is translated here and the number
        // added, giving "Screen 3" in English.
        return new AddScreenDialog(QStringLiteral("%1 %2").arg(QCoreApplication::translate("SetScreenWindow", "Screen")).arg(3), p);
    });
    lookAtDialog(QStringLiteral("osd"), [](QWidget *p) { return new ScreenOSDDialog(p); });
    lookAtDialog(QStringLiteral("background"), [](QWidget *p) { return new ScreenBKGDialog(p); });
    lookAtDialog(QStringLiteral("scene_save"), [](QWidget *p) { return new SceneSaveDialog(p); });
    lookAtDialog(QStringLiteral("scene_rename"), [](QWidget *p) {
        auto *dialog = new SceneRenameDialog(p);
        // Index 0 is the scene put on the chassis above.
        dialog->setIndex(0);
        return dialog;
    });
    lookAtDialog(QStringLiteral("polling"), [](QWidget *p) { return new PollingSettingsDialog(p); });
    lookAtDialog(QStringLiteral("input_group"), [](QWidget *p) { return new AddInputGroupDialog(p); });
    lookAtDialog(QStringLiteral("input_clip"), [](QWidget *p) { return new AddInputClipDialog(p); });
    lookAtDialog(QStringLiteral("add_user"), [](QWidget *p) { return new AddUserDialog(p); });
    lookAtDialog(QStringLiteral("password"), [](QWidget *p) { return new ChangePasswordDialog(p); });
    lookAtDialog(QStringLiteral("video_source"), [](QWidget *p) { return new VideoSourceConfigDialog(p); });
    lookAtDialog(QStringLiteral("resolution"), [](QWidget *p) { return new DetailedResolutionDialog(p); });
    qInfo().noquote() << language << "splicing: looked at" << m_looked << "views";
    report();
    // The harness is local and about to be destroyed. A failing check inside report() returns from
    // report() only, so this line is reached in that case too.
    m_harness = nullptr;
}

void tst_LanguageWalk::matrix_data()
{
    addLanguages();
}

void tst_LanguageWalk::matrix()
{
    QFETCH(QString, language);
    m_language = language;
    m_faults.clear();
    const bool english = language == QLatin1String("en_US");
    PageHarness::Options options;
    // Selects the matrix session; the splicing test leaves the mode at its default.
    options.mode = 1;
    options.language = language;
    options.styleSheet = true;
    PageHarness harness(options);
    m_harness = &harness;
    FakeChassis *chassis = harness.chassis();
    chassis->setDevice(1, 48);
    chassis->setInputCard(0, {1, "1.0", "2.1", "3.2"});
    chassis->setOutputCard(0, {1, "1.0", "2.1", "3.2"});
    chassis->setControlVersions(QStringLiteral("1.1"), QStringLiteral("2.2"), QStringLiteral("3.3"));
    chassis->setKeyboardVersions(QStringLiteral("1.4"), QStringLiteral("2.5"));
    chassis->setRoute(0, 1);
    // Operator names again follow the session's language, or the walk would report them.
    chassis->setEdidName(0, english ? QStringLiteral("Projector") : QStringLiteral("投影机"));
    FakeChassis::Scene scene;
    scene.index = 0;
    scene.name = english ? QStringLiteral("Morning") : QStringLiteral("早间");
    chassis->setScene(scene);
    QVERIFY(harness.login());
    // The prefix keeps these pictures apart from those of the splicing test, whose tabs are
    // numbered from 0 as well.
    walkMainTabs(QStringLiteral("matrix"));
    lookAtDialog(QStringLiteral("matrix_splicing"), [](QWidget *p) { return new MatrixSplicingConfigDialog(p); });
    lookAtDialog(QStringLiteral("matrix_polling"), [](QWidget *p) { return new MatrixPollingSettingsDialog(p); });
    qInfo().noquote() << language << "matrix: looked at" << m_looked << "views";
    report();
    m_harness = nullptr;
}

// Supplies main() with the QApplication that widgets need; QTEST_GUILESS_MAIN would not do here.
QTEST_MAIN(tst_LanguageWalk)
#include "tst_LanguageWalk.moc"
