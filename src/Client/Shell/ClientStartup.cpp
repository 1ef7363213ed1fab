#include "ClientStartup.h"

#include "Common/ShellResources.h"
#include "LocalFolder.h"
#include "LogHandler.h"
#include "LoginDialog.h"
#include "MainWindow.h"
#include "ProcLinkManage.h"
#include "Theme.h"
#include "UICanvasItemManager.h"

#include <CustomStyleConfig.h>
#include <MediaLog.h>
#include <QCanpool.h>
#include <QtSingleApplication.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLocale>
#include <QProcess>
#include <QSettings>
#include <QSocketNotifier>
#include <QTextCodec>
#include <QTimer>

#include <memory>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

static void initClientLibResources()
{
    Q_INIT_RESOURCE(ClientLib_app_qm);
    Q_INIT_RESOURCE(ClientLib_qt_qm);
}

namespace ClientStartup {

namespace {
const char *const kOrganization = "zq";
const char *const kApplication = "Tessellon";

// The signal handler only writes the signal number into this pair; the event loop reads it.
int g_signalPipe[2] = {-1, -1};

void onTerminationSignal(int number)
{
    // Once asked to end, a second signal ends the process at once.
    std::signal(number, SIG_DFL);
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[0], &byte, 1);
}
} // namespace

QString languageCode(int setting, const QString &systemLocaleName)
{
    switch (setting) {
    case -1:
        if (systemLocaleName == QLatin1String("zh_CN") || systemLocaleName == QLatin1String("zh_HK"))
            return systemLocaleName;
        return QStringLiteral("en_US");
    case 1:
        return QStringLiteral("zh_CN");
    case 2:
        return QStringLiteral("zh_HK");
    default:
        return QStringLiteral("en_US");
    }
}

bool protectSettingsFile()
{
    const QString path = QSettings(QString::fromLatin1(kOrganization), QString::fromLatin1(kApplication)).fileName();
    QFile file(path);
    if (!file.exists()) {
        // Created empty (an empty settings file is a valid one) and closed to others before the
        // first value is written.
        if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !file.open(QIODevice::WriteOnly)) {
            qWarning().noquote() << "settings file cannot be created:" << path << file.errorString();
            return false;
        }
        file.close();
    }
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        qWarning().noquote() << "settings file cannot be made readable by its owner only:" << path
                             << file.errorString();
        return false;
    }
    return true;
}

QString storedLanguageCode()
{
    QSettings settings{QString::fromLatin1(kOrganization), QString::fromLatin1(kApplication)};
    const int setting = settings.value(QStringLiteral("Advance/Language"), -1).toInt();
    return languageCode(setting, QLocale::system().name());
}

QStringList catalogueNames(const QString &code)
{
    QStringList names;
    for (const char *prefix : {":/qm/qt_", ":/qm/qt_widgets_", ":/qm/qcanpool_", ":/qm/libs_", ":/qm/app_"})
        names << QString::fromLatin1(prefix) + code;
    return names;
}

void loadCatalogues(const QString &code)
{
    CustomStyleConfig *style = CustomStyleConfig::getInstance();
    // Only this language's catalogues answer: a text one of them lacks must not be found in
    // another language's.
    style->unloadLanguages();
    for (const QString &name : catalogueNames(code))
        style->loadLanguage(name);
}

bool applyStyleSheet(QApplication *app, const QString &resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug() << "open qss file fail";
        return false;
    }
    const QByteArray bytes = file.readAll();
    const int end = bytes.indexOf('\0');
    app->setStyleSheet(QString::fromLatin1(end < 0 ? bytes : bytes.left(end)));
    return true;
}

void initResources()
{
    initShellResources();
    initClientLibResources();
}

void prepare(QApplication *app)
{
    // The local state lives in the folder the Client was started in.
    LocalFolder::path();
    initResources();
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    LogHandler::getInstance()->installMessageHandler();

#ifdef Q_OS_LINUX
    qDebug() << "Q_OS_LINUX";
#endif
#ifdef Q_PROCESSOR_ARM
    qDebug() << "Q_PROCESSOR_ARM" << Q_PROCESSOR_ARM;
#endif
    // Logged once the event loop runs: resolving the font here would load it before the login
    // dialog picks its own.
    QTimer::singleShot(0, app, [app] {
        qDebug() << "font" << app->font();
        qDebug() << "fontMetrics" << QFontMetrics(app->font()).height();
    });

    protectSettingsFile();
    QCanpool::setSysSettings(QString::fromLatin1(kOrganization), QString::fromLatin1(kApplication));
    Media::setLogEnabled(false);

    const QString code = storedLanguageCode();
    {
        // Written only when it is not empty yet: every write syncs the file to disk.
        QSettings settings{QString::fromLatin1(kOrganization), QString::fromLatin1(kApplication)};
        const QString skinKey = QStringLiteral("skin");
        if (!settings.contains(skinKey) || !settings.value(skinKey).toString().isEmpty())
            settings.setValue(skinKey, QString(QLatin1String("")));
    }

    Theme::init();
    CustomStyleConfig *style = CustomStyleConfig::getInstance();
    style->init();
    style->setNormalBackgroundColor(Theme::g_appBackgroundColor);
    style->setNormalTextColor(Theme::g_appForegroundColor);
    loadCatalogues(code);
    applyStyleSheet(app);
}

void showMainWindow(QtSingleApplication *app)
{
    MainWindow *window = MainWindow::getInstance();
    app->setActivationWindow(window, true);
    emit ProcLinkManage::getInstance()->Initialized();
    window->show();
}

void quitOnTerminationSignals(QCoreApplication *app)
{
    if (g_signalPipe[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0) {
        qWarning() << "no socket pair for the termination signals";
        return;
    }
    auto *notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, app);
    QObject::connect(notifier, &QSocketNotifier::activated, app, [app] {
        unsigned char number = 0;
        if (::read(g_signalPipe[1], &number, 1) != 1)
            return;
        qWarning().noquote() << "quit on signal"
                             << (number == SIGTERM      ? "SIGTERM"
                                     : number == SIGINT ? "SIGINT"
                                                        : "")
                             << int(number);
        app->quit();
    });
    struct sigaction action
    {
    };
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

int run(QtSingleApplication *app)
{
    quitOnTerminationSignals(app);
    auto login = std::make_unique<LoginDialog>(nullptr);
    login->setModal(true);
    QObject::connect(login.get(), &QDialog::accepted, app, [app] { showMainWindow(app); });
    app->setActivationWindow(login.get(), true);
    login->show();
    const int code = app->exec();
    tearDown();
    login.reset();
    return finish(app, code, QCoreApplication::applicationFilePath());
}

void tearDown()
{
    // A window closed during the last turn of the loop is deleted now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The main window is left open when the loop ends for a restart. Its pages, the canvas and
    // the canvas's items and undo steps go while the application lives: items paint through
    // pixmaps, and their caches need it even to be emptied.
    MainWindow::destroyInstance();
    UICanvasItemManager::destroyCanvasManagers();
}

int finish(QtSingleApplication *app, int code, const QString &program)
{
    if (code != kRestartCode)
        return code;
    // Free the guard first: the new process must not find this one still running.
    app->release();
    if (!QProcess::startDetached(program, QStringList()))
        qCritical().noquote() << "restart failed:" << program << "could not be started";
    return 0;
}

} // namespace ClientStartup
