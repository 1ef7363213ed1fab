// Start-up steps: language choice, catalogue order and loading, the style sheet up to its
// first zero byte, its check box and radio button indicators in both states, the emptied skin, theme and StyleKit colours, the log file; the restart
// path (guard released before the new process starts, no arguments) with a probe program.
#include "Shell/ClientStartup.h"
#include "Shell/LogHandler.h"
#include "Shell/MainWindow.h"
#include "ProcLinkManage.h"
#include "Shell/Theme.h"

#include <CustomStyleConfig.h>
#include <QtSingleApplication.h>

#include <QCheckBox>
#include <QDir>
#include <QPointer>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QSignalSpy>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Each call opens a fresh object on the same organisation and application name, so a case can let
// one go out of scope, run start-up and read the result through another. Returning it by value
// relies on C++17 building the result in place, because QSettings cannot be copied.
QSettings store()
{
    return QSettings(QStringLiteral("zq"), QStringLiteral("Tessellon"));
}

} // namespace

// The cases share one application and with it process-wide state: the style sheet, the installed
// translators, the log handler and the MainWindow instance. QtTest runs the slots in the order
// declared here, and that order matters: prepare() has to run before
// restartFailureLoggedCritical(), and finishKeepsOtherCodes() before the case that gives up the
// single-instance guard.
class tst_ClientStartup : public QObject
{
    Q_OBJECT

public:
    // Takes the application as a QtSingleApplication because the cases read its activation window
    // and isRunning(), which qApp does not offer without a cast.
    explicit tst_ClientStartup(QtSingleApplication *app)
        : m_app(app)
    {
    }

private slots:
    void initTestCase();
    void cleanupTestCase();

    void languageCode_data();
    void languageCode();
    void catalogueOrder();
    void languageReplacesTheOneBefore_data();
    void languageReplacesTheOneBefore();
    void styleSheetUpToZeroByte();
    void missingStyleSheet();
    void indicatorsInBothStates_data();
    void indicatorsInBothStates();
    void prepare_data();
    void prepare();
    void settingsFileOwnerOnly_data();
    void settingsFileOwnerOnly();
    void mainWindowAfterLogin();
    void finishKeepsOtherCodes_data();
    void finishKeepsOtherCodes();
    void restartStartsOneFreshProcess();
    void restartFailureLoggedCritical();

private:
    // Not owned: it lives on the stack of main, which creates it before this object and so
    // destroys it after.
    QtSingleApplication *m_app;
    // Holds the sheets and probe outputs of the cases; the folder and its contents go when the
    // test object is destroyed.
    QTemporaryDir m_dir;
};

void tst_ClientStartup::initTestCase()
{
    // A failure here makes QtTest skip all the cases, which would otherwise write to paths that do
    // not exist.
    QVERIFY(m_dir.isValid());
    // Done before the first case, as the cases look up catalogues and the style sheet under ":/".
    ClientStartup::initResources();
}

void tst_ClientStartup::cleanupTestCase()
{
    // The log handler is process-wide and outlasts the case that installed it, so it is taken out
    // once, after the last case.
    LogHandler::getInstance()->uninstallMessageHandler();
}

void tst_ClientStartup::languageCode_data()
{
    // -1 follows the system's locale; other values decide by themselves, whatever the system
    // column says.
    QTest::addColumn<int>("setting");
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("code");

    QTest::newRow("system zh_CN") << -1 << "zh_CN" << "zh_CN";
    QTest::newRow("system zh_HK") << -1 << "zh_HK" << "zh_HK";
    // Only zh_CN and zh_HK are taken over from the system. Taiwan's locale gets English, not the
    // Traditional Chinese of zh_HK.
    QTest::newRow("system zh_TW") << -1 << "zh_TW" << "en_US";
    QTest::newRow("system de_DE") << -1 << "de_DE" << "en_US";
    QTest::newRow("english") << 0 << "zh_CN" << "en_US";
    QTest::newRow("simplified") << 1 << "de_DE" << "zh_CN";
    QTest::newRow("traditional") << 2 << "zh_CN" << "zh_HK";
    QTest::newRow("five") << 5 << "zh_CN" << "en_US";
    // Only -1 means "follow the system": -2 on a zh_CN system gives English, just as the
    // out-of-range 5 does.
    QTest::newRow("minus two") << -2 << "zh_CN" << "en_US";
}

void tst_ClientStartup::languageCode()
{
    QFETCH(int, setting);
    QFETCH(QString, system);
    QFETCH(QString, code);
    // The system locale is passed in as an argument, so the rows give the same result on a machine
    // of any language.
    QCOMPARE(ClientStartup::languageCode(setting, system), code);
}

void tst_ClientStartup::catalogueOrder()
{
    // Order is part of the result: Qt asks the translator installed last first, so when the names
    // are installed in this order a text in the Client's own "app" catalogue wins over the same
    // text in the libraries' or Qt's.
    QCOMPARE(ClientStartup::catalogueNames(QStringLiteral("zh_HK")),
             (QStringList {":/qm/qt_zh_HK", ":/qm/qt_widgets_zh_HK", ":/qm/qcanpool_zh_HK", ":/qm/libs_zh_HK",
                           ":/qm/app_zh_HK"}));
    // The Client carries Qt's catalogues for the two Chinese codes only, its own for all three.
    for (const QString &lang : {QStringLiteral("zh_CN"), QStringLiteral("zh_HK")}) {
        QVERIFY(QFile::exists(QStringLiteral(":/qm/qt_%1.qm").arg(lang)));
        QVERIFY(QFile::exists(QStringLiteral(":/qm/qt_widgets_%1.qm").arg(lang)));
    }
    // catalogueNames() is a plain list of candidates, so for en_US a name may have no file behind
    // it; languageReplacesTheOneBefore() filters its expectation for that reason.
    QVERIFY(!QFile::exists(QStringLiteral(":/qm/qt_en_US.qm")));
    for (const QString &lang : {QStringLiteral("zh_CN"), QStringLiteral("zh_HK"), QStringLiteral("en_US")})
        QVERIFY(QFile::exists(QStringLiteral(":/qm/app_%1.qm").arg(lang)));
}

void tst_ClientStartup::languageReplacesTheOneBefore_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("code");
    // A flat list read in threes. The sources are of mixed language: "Ok" is its own English text,
    // whereas "大屏" becomes "Screen" only through an English catalogue, so English too depends on
    // loading one.
    QTest::addColumn<QStringList>("texts"); // context, source, expected, ...

    // Texts of the Client, of the libraries and of Qt itself.
    QTest::newRow("Chinese, then English")
        << "zh_CN" << "en_US"
        << QStringList{"MessageBoxDialog", "Ok", "Ok", "UICanvasWindowItem", "No.:", "No.:", "ProcLinkManage", "大屏",
                       "Screen", "QPlatformTheme", "Cancel", "Cancel"};
    QTest::newRow("English, then Traditional Chinese")
        << "en_US" << "zh_HK"
        << QStringList{"MessageBoxDialog", "Ok", "確定", "UICanvasWindowItem", "No.:", "窗口標誌：", "ProcLinkManage",
                       "大屏", "大屏", "QPlatformTheme", "Cancel", "取消"};
    QTest::newRow("Traditional, then Simplified Chinese")
        << "zh_HK" << "zh_CN"
        << QStringList{"UICanvasWindowItem", "No.:", "窗口标志：", "UICustomColorDialog", "Select Color", "选择颜色"};
}

// Loading a language leaves only its own catalogues installed: a text is never answered by the
// language loaded before.
void tst_ClientStartup::languageReplacesTheOneBefore()
{
    QFETCH(QString, before);
    QFETCH(QString, code);
    QFETCH(QStringList, texts);
    ClientStartup::loadCatalogues(before);
    // No unload between the two calls: the second load has to remove the first language's
    // catalogues by itself.
    ClientStartup::loadCatalogues(code);
    QStringList expected;
    for (const QString &name : ClientStartup::catalogueNames(code)) {
        // The names carry no suffix, so ".qm" is added for the check. For en_US this drops
        // ":/qm/qt_en_US", which the Client does not carry.
        if (QFile::exists(name + QStringLiteral(".qm")))
            expected << name;
    }
    // Compares the order as well as the names, so a catalogue left from the first language or one
    // loaded out of turn fails here.
    QCOMPARE(CustomStyleConfig::getInstance()->loadedLanguages(), expected);
    // Twelve entries give i = 0, 3, 6 and 9; the bound i + 2 keeps an incomplete last group from
    // being read.
    for (int i = 0; i + 2 < texts.size(); i += 3) {
        // Kept in named variables because translate() takes raw pointers, which must stay valid
        // during the call.
        const QByteArray context = texts.at(i).toUtf8();
        const QByteArray source = texts.at(i + 1).toUtf8();
        QCOMPARE(QCoreApplication::translate(context.constData(), source.constData()), texts.at(i + 2));
    }
    // Translators belong to the application, so they are removed here to keep this row's language
    // out of the next row or case.
    CustomStyleConfig::getInstance()->unloadLanguages();
}

void tst_ClientStartup::styleSheetUpToZeroByte()
{
    const QString path = m_dir.filePath(QStringLiteral("sheet.qss"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The length 32 is the 31 characters of the rule plus the byte 0xe9. The zero byte needs a
    // QByteArray of its own, since appending a plain literal stops at its first zero.
    file.write(QByteArray("QLabel { color: rgb(1, 2, 3); }\xe9", 32) + QByteArray(1, '\0') + "QWidget { junk");
    // Closing flushes the buffered bytes, so the sheet is complete on disk before it is read back
    // by path.
    file.close();
    QVERIFY(ClientStartup::applyStyleSheet(m_app, path));
    // The lone byte 0xe9 has to arrive as U+00E9, which is Latin-1 decoding; as UTF-8 it would be
    // an incomplete sequence. Nothing from the zero byte on may appear.
    QCOMPARE(m_app->styleSheet(), QStringLiteral("QLabel { color: rgb(1, 2, 3); }") + QChar(0xe9));

    // The Client's own sheet: the dark look and the class names its forms carry.
    QVERIFY(ClientStartup::applyStyleSheet(m_app));
    const QString sheet = m_app->styleSheet();
    for (const char *name : {"ScreenSwitchButton", "ScreenSwitchWidget", "tabWidgetMainWindow", "tabWidgetSetting",
                             "treeWidgetVideoSource", "DeviceWindow", "labelInfo", "lineEditUsername",
                             "lineEditPassword", "rgb(30, 144, 255)", "rgb(253, 135, 50)", "rgb(60, 60, 60)"})
        QVERIFY2(sheet.contains(QLatin1String(name)), name);
    // The sheet applies to the whole application, so it is cleared to keep it off the widgets of
    // later cases.
    m_app->setStyleSheet(QString());
}

void tst_ClientStartup::missingStyleSheet()
{
    // A sheet is set beforehand so that the last check can tell "left alone" from "cleared" after
    // the failed load.
    m_app->setStyleSheet(QStringLiteral("QLabel {}"));
    // Must be registered before the call. It also acts as a check: QtTest fails the case if this
    // exact message never comes.
    QTest::ignoreMessage(QtDebugMsg, "open qss file fail");
    QVERIFY(!ClientStartup::applyStyleSheet(m_app, QStringLiteral(":/qss/none")));
    QCOMPARE(m_app->styleSheet(), QStringLiteral("QLabel {}"));
}

void tst_ClientStartup::indicatorsInBothStates_data()
{
    QTest::addColumn<bool>("radio");
    QTest::addColumn<bool>("checked");
    // The colour expected in the middle of the indicator: the dark fill when unchecked, the mark
    // or dot when checked.
    QTest::addColumn<QColor>("centre");
    QTest::newRow("check box") << false << false << QColor(60, 60, 60);
    QTest::newRow("check box, checked") << false << true << QColor(51, 141, 227);
    QTest::newRow("radio button") << true << false << QColor(60, 60, 60);
    QTest::newRow("radio button, checked") << true << true << QColor(Qt::white);
}

// On the dark background the indicator shows its blue frame and its fill whether it is checked
// or not, so an unchecked "Remember Password" or "COM" is seen as a box or circle to click.
void tst_ClientStartup::indicatorsInBothStates()
{
    QFETCH(bool, radio);
    QFETCH(bool, checked);
    QFETCH(QColor, centre);
    QVERIFY(ClientStartup::applyStyleSheet(m_app));
    QWidget window;
    // The selector names the window's object name, so the background is not handed down to the
    // button, whose own look is under test.
    window.setStyleSheet(QStringLiteral("QWidget#window { background-color: rgb(10, 40, 90); }"));
    window.setObjectName(QStringLiteral("window"));
    // The casts give both branches one type, as pointers to two sibling classes have no common
    // type for the conditional operator. The window owns the button.
    QAbstractButton *button = radio ? static_cast<QAbstractButton *>(new QRadioButton(QStringLiteral("COM"), &window))
                                    : static_cast<QAbstractButton *>(new QCheckBox(QStringLiteral("Remember"), &window));
    button->setChecked(checked);
    button->move(10, 10);
    // There is no layout to size the button, so it takes its own hint, which already reflects the
    // sheet applied above.
    button->resize(button->sizeHint());
    window.resize(200, 60);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QStyleOptionButton option;
    option.initFrom(button);
    // The button's current style answers, so the rectangle follows the indicator size that the
    // sheet sets instead of a fixed position.
    const QRect indicator = button->style()->subElementRect(
        radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, button);
    QVERIFY(indicator.width() >= 14 && indicator.height() >= 14);
    // The grab covers the button alone and starts at its top left corner, so the indicator
    // rectangle can be used on the image unchanged.
    const QImage image = button->grab().toImage();
    // Allows for smoothed edges, yet keeps the states apart: between the fill (60, 60, 60) and the
    // checked box (51, 141, 227) green differs by 81, well over the limit of 40.
    const auto near = [](QColor a, QColor b) {
        return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 && qAbs(a.blue() - b.blue()) < 40;
    };
    bool frame = false;
    // Walks the middle row from edge to edge; one matching pixel is enough, so the frame's exact
    // place and width do not matter.
    for (int x = indicator.left(); x <= indicator.right(); ++x)
        frame = frame || near(image.pixelColor(x, indicator.center().y()), QColor(30, 144, 255));
    QVERIFY2(frame, "no blue frame across the indicator");
    const QColor inside = image.pixelColor(indicator.center());
    QVERIFY2(near(inside, centre), qPrintable(inside.name()));
    m_app->setStyleSheet(QString());
}

void tst_ClientStartup::prepare_data()
{
    QTest::addColumn<QVariant>("language");
    QTest::addColumn<QString>("ok");
    QTest::addColumn<QString>("qtCancel");

    // "取消" is the same in both rows, so the Ok text is what tells the two languages apart; the
    // Cancel text shows that Qt's own catalogue is loaded too.
    QTest::newRow("simplified") << QVariant(1) << "确定" << "取消";
    QTest::newRow("traditional") << QVariant(2) << "確定" << "取消";
}

void tst_ClientStartup::prepare()
{
    QFETCH(QVariant, language);
    QFETCH(QString, ok);
    QFETCH(QString, qtCancel);

    {
        // The inner scope destroys this object, which writes its values out before start-up reads
        // them.
        QSettings s = store();
        s.clear();
        s.setValue(QStringLiteral("Advance/Language"), language);
        s.setValue(QStringLiteral("skin"), QStringLiteral(":/skin/skin3"));
        s.setValue(QStringLiteral("theme"), QStringLiteral(":/theme/defaulttheme"));
    }
    // A colour that start-up does not use, so the check below passes only if prepare() really sets
    // the theme.
    Theme::g_appBackgroundColor = QColor(Qt::red);

    ClientStartup::prepare(m_app);

    QSettings s = store();
    // Reading an absent key also gives an empty string, so this check is needed to show that the
    // skin was emptied and not removed.
    QVERIFY(s.contains(QStringLiteral("skin")));
    QCOMPARE(s.value(QStringLiteral("skin")).toString(), QString());
    // The number is alpha, red, green, blue: opaque (7, 77, 139).
    QCOMPARE(Theme::g_appBackgroundColor, QColor::fromRgba(0xff074d8bu));
    QCOMPARE(CustomStyleConfig::getInstance()->getNormalBackgroundColor(), QColor::fromRgba(0xff074d8bu));
    QCOMPARE(CustomStyleConfig::getInstance()->getNormalTextColor(), QColor::fromRgba(0xffffffffu));
    QCOMPARE(QCoreApplication::translate("MessageBoxDialog", "Ok"), ok);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), qtCancel);
    QVERIFY(m_app->styleSheet().contains(QLatin1String("ScreenSwitchButton")));

    // The log file of this start, with the start-up lines in it.
    qDebug() << "after prepare";
    QTest::qWait(50);
    // A relative path, so the log is looked for below the working folder of the test.
    const QFileInfoList logs = QDir(QStringLiteral("log")).entryInfoList({QStringLiteral("*.log")}, QDir::Files);
    QVERIFY(!logs.isEmpty());
    m_app->setStyleSheet(QString());
}

// The settings file holds the passwords a site sets (board link, media-board telnet, decoder
// login): after start-up it is readable by its owner only, whether start-up made it or found it,
// and it stays so when values are written.
void tst_ClientStartup::settingsFileOwnerOnly_data()
{
    QTest::addColumn<bool>("existing");
    QTest::newRow("made at start-up") << false;
    QTest::newRow("found readable by all") << true;
}

void tst_ClientStartup::settingsFileOwnerOnly()
{
    QFETCH(bool, existing);
    // QSettings itself is asked for the path, so it follows the settings folder in use. The check
    // below compares with the working folder plus a slash, so that a file in /a/work2 does not
    // pass for one in /a/work.
    const QString path = store().fileName();
    // The case removes the settings file: only the suite's own (ctest gives it a settings folder
    // below its working folder).
    if (!QFileInfo(path).absoluteFilePath().startsWith(QDir::currentPath() + QLatin1Char('/')))
        QSKIP("needs a settings folder of its own below the working folder (run it with ctest)");
    QFile::remove(path);
    if (existing) {
        QSettings s = store();
        s.setValue(QStringLiteral("BoardLink/Password"), QStringLiteral("site-secret"));
        // Forces the file onto the disk, since the permissions can only be widened on a file that
        // exists.
        s.sync();
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                | QFileDevice::ReadOther));
    }
    ClientStartup::prepare(m_app);
    m_app->setStyleSheet(QString());
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // Qt reports the current user's rights next to the owner's, so a 0600 file also carries
    // ReadUser and WriteUser. Masking those leaves exactly the owner flags to compare; a group or
    // other right would remain and fail. The lambda reads the file anew at each call.
    const auto mode = [&path] {
        return QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    };
    QVERIFY(QFileInfo::exists(path));
    QCOMPARE(mode(), ownerOnly);
    {
        // Writing settings can replace the file with a new one, so the mode has to be checked
        // again after a write.
        QSettings s = store();
        s.setValue(QStringLiteral("Advance/TelnetPassword"), QStringLiteral("telnet-secret"));
        s.setValue(QStringLiteral("Decoder/LoginCredential"), QStringLiteral("card-secret"));
        s.sync();
        QCOMPARE(s.status(), QSettings::NoError);
    }
    QCOMPARE(mode(), ownerOnly);
    // Shows that the write went through with the narrow permissions in place, so the mode check
    // above is not looking at an unchanged file.
    QCOMPARE(store().value(QStringLiteral("Decoder/LoginCredential")).toString(), QStringLiteral("card-secret"));
}

void tst_ClientStartup::mainWindowAfterLogin()
{
    // Connected before the call, as a spy counts only the signals sent after it was made.
    QSignalSpy initialized(ProcLinkManage::getInstance(), &ProcLinkManage::Initialized);
    // Checked before getInstance() is called, because that call creates the window when there is
    // none.
    QVERIFY(!MainWindow::isInitialized());
    ClientStartup::showMainWindow(m_app);
    QPointer<MainWindow> window = MainWindow::getInstance();
    QVERIFY(MainWindow::isInitialized());
    // The activation window is the one a second start brings to the front, so it has to be the
    // main window from now on.
    QCOMPARE(m_app->activationWindow(), window.data());
    QCOMPARE(initialized.count(), 1);
    QVERIFY(window->isVisible());
    // Closing it ends the Client's window: it deletes itself.
    window->close();
    // The deletion needs the event loop, so the pointer is polled; QPointer turns null once the
    // window is gone.
    QTRY_VERIFY(!window);
    QVERIFY(!MainWindow::isInitialized());
}

void tst_ClientStartup::finishKeepsOtherCodes_data()
{
    // Codes other than kRestartCode, which finish() has to return unchanged without starting
    // anything.
    QTest::addColumn<int>("code");
    QTest::newRow("normal end") << 0;
    QTest::newRow("other") << 5;
    QTest::newRow("near miss") << 772;
}

void tst_ClientStartup::finishKeepsOtherCodes()
{
    QFETCH(int, code);
    // The code is part of the name, so a row cannot mistake another row's output for its own.
    const QString out = m_dir.filePath(QStringLiteral("probe-%1.txt").arg(code));
    // A started probe would inherit this variable and write the file, which makes an unwanted
    // start visible.
    qputenv("TESSELLON_PROBE_OUT", out.toLocal8Bit());
    QCOMPARE(ClientStartup::finish(m_app, code, QCoreApplication::applicationDirPath() + QStringLiteral("/restart_probe")),
             code);
    // There is no event to wait for when nothing should happen, so a wrongly started probe gets a
    // moment to write its file.
    QTest::qWait(300);
    QVERIFY(!QFile::exists(out));
    QVERIFY(!m_app->isRunning());
}

void tst_ClientStartup::restartStartsOneFreshProcess()
{
    const QString out = m_dir.filePath(QStringLiteral("probe-restart.txt"));
    qputenv("TESSELLON_PROBE_OUT", out.toLocal8Bit());
    const QString probe = QCoreApplication::applicationDirPath() + QStringLiteral("/restart_probe");
    // Without this check a probe that was not built would show up only as a timeout further down.
    QVERIFY(QFile::exists(probe));
    // The restart code is for use inside the process only: the caller gets 0, a normal end.
    QCOMPARE(ClientStartup::finish(m_app, ClientStartup::kRestartCode, probe), 0);
    // The test has no handle on the new process, so it polls the output. It waits for a size above
    // zero because the probe creates the file empty before it writes its line.
    QTRY_VERIFY_WITH_TIMEOUT(QFile(out).size() > 0, 10000);
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // No arguments, and this process no longer holds the guard.
    QCOMPARE(file.readAll(), QByteArray("0 free\n"));
}

void tst_ClientStartup::restartFailureLoggedCritical()
{
    // A path in the test's own folder that no case creates. The expected message is given as a
    // pattern because that may match inside a longer log line, and it is escaped because a path
    // can hold characters special to patterns.
    const QString missing = m_dir.filePath(QStringLiteral("no-such-client"));
    // The Client's log handler, installed by an earlier case, passes the message on as its log line.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QRegularExpression::escape(
                                            QStringLiteral("restart failed: %1 could not be started").arg(missing))));
    // A failed start does not change the result: it is still 0, and the critical message is what
    // reports it.
    QCOMPARE(ClientStartup::finish(m_app, ClientStartup::kRestartCode, missing), 0);
}

// Written out instead of using QTEST_MAIN, because the cases need a QtSingleApplication with an id
// of its own.
int main(int argc, char *argv[])
{
    // The process id keeps this run apart from a running Client and from other runs of the suite.
    const QByteArray id = "Video Wall test " + QByteArray::number(QCoreApplication::applicationPid());
    // The probe opens its guard under this same id, so its "free" or "taken" tells whether this
    // process still holds it.
    qputenv("TESSELLON_PROBE_ID", id);
    QtSingleApplication app(QString::fromLatin1(id), argc, argv);
    if (app.isRunning())
        return 1;
    // Created after the application, so it and its temporary folder are gone before the
    // application is destroyed.
    tst_ClientStartup test(&app);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ClientStartup.moc"
