/*
 * Builds the main window for the mode and rights read at login and keeps it in step with the
 * processor. Both are remembered when the pages are created; if a later reading differs, the
 * program ends with the restart code instead of rebuilding pages. A lost link leads to a login
 * dialog, a link that came back to a fresh read of the state, and success in either ends in the
 * same announcement to the pages. One canvas view is shared by the wall pages and moves with the
 * selected tab.
 */
#include "MainWindow.h"

#include "ClientStartup.h"
#include "Common/CWaitMask.h"
#include "Common/MessageBoxDialog.h"
#include "Common/ShellResources.h"
#include "Common/Toast.h"
#include "Common/WindowPlacement.h"
#include "Configuration/SetScreenWindow.h"
#include "Decoder/DecoderManageWidget.h"
#include "Device/DeviceWindow.h"
#include "Edid/EdidManageWidget.h"
#include "Edid/ResolutionManageWidget.h"
#include "FancyBar.h"
#include "HisiCommunication.h"
#include "LoginDialog.h"
#include "Matrix/MatrixWindow.h"
#include "Peripherals/PeripheralsWidget.h"
#include "Preview/PreviewManage.h"
#include "ProcLinkManage.h"
#include "Programming/EditWindow.h"
#include "Settings/BackupRestoreWidget.h"
#include "Settings/NetWorkWidget.h"
#include "Settings/OtherSettingsWidget.h"
#include "Settings/ResetWidget.h"
#include "Settings/UpgradeWidget.h"
#include "Settings/UserManageWidget.h"
#include "Settings/UserRights.h"
#include "Settings/VersionWidget.h"
#include "SkinDialog.h"
#include "StandbyDialog.h"
#include "Theme.h"
#include "UICanvasView.h"
#include "UserManager.h"
#include "VersionDialog.h"

#include <TinyTabWidget.h>

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QHash>
#include <QMenu>
#include <QMessageLogger>
#include <QStatusBar>
#include <QTimer>

#include <optional>

std::atomic<MainWindow *> MainWindow::m_instance{nullptr};
bool MainWindow::m_initialized = false;

namespace {

using Right = UserRights::Flag;

// Copies the sixteen flags into an array, because arrays can be stored and compared as a whole,
// which rightsChanged() does.
std::array<bool, 16> rightsOf(const NET_SDK::USER_INFO &user)
{
    std::array<bool, 16> rights{};
    for (int i = 0; i < 16; ++i)
        rights[size_t(i)] = user.flags[i];
    return rights;
}

} // namespace

MainWindow *MainWindow::getInstance()
{
    // Widgets are made on the GUI thread only; the pointer is atomic for the threads that ask.
    MainWindow *window = m_instance.load();
    if (!window) {
        // The pointer is stored only after the constructor has returned. Code run by the
        // constructor must not call getInstance(): it would find null and start building another
        // window.
        window = new MainWindow;
        m_instance.store(window);
    }
    return window;
}

void MainWindow::destroyInstance()
{
    // The destructor clears the pointer itself, so a later getInstance() builds a new window.
    // Without a window this deletes null, which does nothing.
    delete m_instance.load();
}

bool MainWindow::isInitialized()
{
    return m_initialized;
}

MainWindow::MainWindow(QWidget *parent)
    : QCanpool::FancyWindow(parent)
{
    // close() also destroys the window, so it has to live on the heap and nobody may keep using it
    // after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    // The order matters: initUi() already hands the canvas view to the first page, initConnect()
    // needs the tab widget, and initConfig() may change the tab, which should reach the connected
    // slot.
    initData();
    initUi();
    initConnect();
    initConfig();
    // Masks and toasts are placed on this window.
    WindowPlacement::keepAskedPosition(this);
    m_initialized = true;
    ShellHost::setCurrent(this);
}

MainWindow::~MainWindow()
{
    // Pages and masks must not reach a window that is gone.
    m_initialized = false;
    if (ShellHost::current() == this)
        ShellHost::setCurrent(nullptr);
    MainWindow *self = this;
    // Clears the pointer only if it still names this window. The exchange writes the found value
    // into its first argument on failure, hence the local copy of this.
    m_instance.compare_exchange_strong(self, nullptr);
    delete m_toast;
    // The view moves between pages and keeps no parent of its own.
    delete m_canvasView;
}

void MainWindow::initData()
{
    m_canvasView = new UICanvasView(this);
    m_toast = new Toast(this);
}

void MainWindow::initUi()
{
    initShellResources();
    setWindowTitle(tr("Tessellon"));
    setWindowIcon(QIcon(QStringLiteral(":/logo")));
    setMouseTracking(true);
    setAcceptDrops(true);
    setContextMenuPolicy(Qt::NoContextMenu);
    statusBar()->setSizeGripEnabled(true);
    // The theme comes before the pages and before updateTheme(), which reads its colours.
    // updateTheme() in turn needs the tab widget made by createPages().
    Theme::init();
    createPages();
    updateTheme();
    fancyBar()->setFancyStyle(SkinDialog::styleIndex());
}

QWidget *MainWindow::createPage(const char *className)
{
    // A page is named after its class; a plain widget stands in for a page not built yet.
    using Factory = QWidget *(*)(QWidget *);
    static const QHash<QByteArray, Factory> pages = {
        {"DeviceWindow", [](QWidget *parent) -> QWidget * { return new DeviceWindow(parent); }},
        {"SetScreenWindow", [](QWidget *parent) -> QWidget * { return new SetScreenWindow(parent); }},
        {"UserManageWidget", [](QWidget *parent) -> QWidget * { return new UserManageWidget(parent); }},
        {"BackupRestoreWidget", [](QWidget *parent) -> QWidget * { return new BackupRestoreWidget(parent); }},
        {"NetWorkWidget", [](QWidget *parent) -> QWidget * { return new NetWorkWidget(parent); }},
        {"ResetWidget", [](QWidget *parent) -> QWidget * { return new ResetWidget(parent); }},
        {"OtherSettingsWidget", [](QWidget *parent) -> QWidget * { return new OtherSettingsWidget(parent); }},
        {"ResolutionManageWidget", [](QWidget *parent) -> QWidget * { return new ResolutionManageWidget(parent); }},
        {"EdidManageWidget", [](QWidget *parent) -> QWidget * { return new EdidManageWidget(parent); }},
        {"UpgradeWidget", [](QWidget *parent) -> QWidget * { return new UpgradeWidget(parent); }},
        {"VersionWidget", [](QWidget *parent) -> QWidget * { return new VersionWidget(parent); }},
        {"PeripheralsWidget", [](QWidget *parent) -> QWidget * { return new PeripheralsWidget(parent); }},
        {"DecoderManageWidget", [](QWidget *parent) -> QWidget * { return new DecoderManageWidget(parent); }},
        {"MatrixWindow", [](QWidget *parent) -> QWidget * { return new MatrixWindow(parent); }},
    };
    // value() returns a null pointer for an unknown name, which selects the plain widget. Callers
    // therefore cannot rely on the page's class and use qobject_cast before calling its methods.
    const Factory create = pages.value(QByteArray(className));
    QWidget *page = create ? create(this) : new QWidget(this);
    page->setObjectName(QString::fromLatin1(className));
    return page;
}

void MainWindow::createPages()
{
    // Mode and rights are fixed here for the pages about to be built. onInitialized(),
    // onDeviceMode() and reconnected() compare later readings with them.
    m_bMatrix = ProcLinkManage::getInstance()->isMatrix();
    m_rights = rightsOf(UserManager::getInstance()->getCurrent());
    const auto has = [this](Right right) { return m_rights[size_t(right)]; };

    m_tabWidget = new QCanpool::TinyTabWidget(this);
    m_tabWidget->setObjectName(QStringLiteral("tabWidgetMainWindow"));
    setCentralWidget(m_tabWidget);

    // Matrix mode gets the Switch page in place of Programming and Configuration. A page that is
    // left out has no widget, so later code tests the page pointers before using them.
    if (m_bMatrix && has(UserRights::Programming)) {
        m_matrixWindow = createPage("MatrixWindow");
        m_tabWidget->addTab(m_matrixWindow, QIcon(QStringLiteral(":/mode/edit")), tr("Switch"));
    }
    if (!m_bMatrix && has(UserRights::Programming)) {
        m_editWindow = new EditWindow(this);
        m_tabWidget->addTab(m_editWindow, QIcon(QStringLiteral(":/mode/edit")), tr("Programming"));
    }
    if (has(UserRights::Device)) {
        m_deviceWindow = createPage("DeviceWindow");
        m_tabWidget->addTab(m_deviceWindow, QIcon(QStringLiteral(":/mode/refer")), tr("Device"));
    }
    if (!m_bMatrix && has(UserRights::Configuration)) {
        m_setScreenWindow = createPage("SetScreenWindow");
        m_tabWidget->addTab(m_setScreenWindow, QIcon(QStringLiteral(":/mode/graph")), tr("Configuration"));
    }
    if (has(UserRights::Peripherals)) {
        m_peripheralsWidget = createPage("PeripheralsWidget");
        m_tabWidget->addTab(m_peripheralsWidget, QIcon(QStringLiteral(":/mode/menu")), tr("Peripherals"));
    }

    // Needs no right: the Version page below is open to everyone, so this tab is never empty.
    m_settingTabWidget = new QCanpool::TinyTabWidget(this);
    m_settingTabWidget->setObjectName(QStringLiteral("tabWidgetSetting"));
    m_tabWidget->addTab(m_settingTabWidget, QIcon(QStringLiteral(":/mode/explorer")), tr("Settings"));

    struct SettingPage
    {
        // An int rather than the flag type, so that -1 can stand beside the flag values, which are
        // used as indexes into m_rights.
        int right; // -1: always
        bool matrixOnly;
        const char *className;
        const char *icon;
        const char *text;
    };
    // The table is built once, so the texts are only marked for translation here and translated by
    // tr() when the tab is added.
    static const SettingPage pages[] = {
        {UserRights::Users, false, "UserManageWidget", ":/mode/UserManage", QT_TR_NOOP("User Management")},
        {UserRights::Resolutions, false, "ResolutionManageWidget", ":/mode/Resolution",
         QT_TR_NOOP("Resolution Management")},
        {UserRights::Edid, true, "EdidManageWidget", ":/mode/Edid", QT_TR_NOOP("Edid Management")},
        {UserRights::Decoders, false, "DecoderManageWidget", ":/mode/Decoder", QT_TR_NOOP("IPC Management")},
        {UserRights::Backup, false, "BackupRestoreWidget", ":/mode/Backup", QT_TR_NOOP("Backup Management")},
        {UserRights::Network, false, "NetWorkWidget", ":/mode/NetWork", QT_TR_NOOP("NetWork Settings")},
        {UserRights::Upgrade, false, "UpgradeWidget", ":/mode/Upgrade", QT_TR_NOOP("Firmware Upgrade")},
        {UserRights::Reset, false, "ResetWidget", ":/mode/Reset", QT_TR_NOOP("Reset")},
        {UserRights::Other, false, "OtherSettingsWidget", ":/mode/Other", QT_TR_NOOP("Other")},
        {-1, false, "VersionWidget", ":/mode/Version", QT_TR_NOOP("Version")},
    };
    for (const SettingPage &page : pages) {
        // The sign test has to come first: -1 converted to size_t would index far outside the
        // sixteen rights.
        if (page.right >= 0 && !m_rights[size_t(page.right)])
            continue;
        if (page.matrixOnly && !m_bMatrix)
            continue;
        m_settingTabWidget->addTab(createPage(page.className), QIcon(QString::fromLatin1(page.icon)), tr(page.text));
    }
    m_settingTabWidget->setTabPosition(QCanpool::TinyTabWidget::West);
    m_tabWidget->setTabPosition(QCanpool::TinyTabWidget::North);
    // currentChanged is not connected until initConnect(), so the slot is called by hand to give
    // the canvas view to the page shown first.
    tabWidgetCurrentChanged(m_tabWidget->currentIndex());
}

void MainWindow::initConnect()
{
    ProcLinkManage *link = ProcLinkManage::getInstance();
    connect(this, &QCanpool::FancyWindow::resizable, this, &MainWindow::slotResizable);
    connect(m_tabWidget, &QCanpool::TinyTabWidget::currentChanged, this, &MainWindow::tabWidgetCurrentChanged);
    // The handle is kept so that restartFor() can cut just this connection. Queued delivery
    // matters because the slot runs a login dialog with its own event loop, which should not run
    // inside the code that emitted the signal.
    m_disconnectedConnection =
        connect(link, &ProcLinkManage::disconnected, this, &MainWindow::disconnected, Qt::QueuedConnection);
    // Queued as well: the re-read runs after the reconnect has returned.
    connect(link, &ProcLinkManage::reconnected, this, &MainWindow::reconnected, Qt::QueuedConnection);
    connect(link, &ProcLinkManage::Initialized, this, &MainWindow::onInitialized);
    connect(link, &ProcLinkManage::syncDeviceMode, this, &MainWindow::onDeviceMode);
    connect(link, &ProcLinkManage::syncStandby, this, &MainWindow::onStandby);
    connect(link, &ProcLinkManage::pollingStatus, this, [this](int, bool) { lockWhilePolling(); });
    // Decided once, while the window is built: a preview initialized later is not connected to the
    // video board here.
    if (PreviewManage::isInitialized()) {
        HisiCommunication *board = HisiCommunication::getInstance();
        PreviewManage *preview = PreviewManage::getInstance();
        connect(board, &HisiCommunication::started, preview, &PreviewManage::startPlay);
        connect(board, &HisiCommunication::stopped, preview, &PreviewManage::stopPlay);
    }
}

void MainWindow::initConfig()
{
    m_tabWidget->setCurrentIndex(0);
}

void MainWindow::tabWidgetCurrentChanged(int index)
{
    Q_UNUSED(index)
    QWidget *current = m_tabWidget->currentWidget();
    // The one canvas view goes to the wall page shown; the page that held it lets it go first.
    auto *configuration = qobject_cast<SetScreenWindow *>(m_setScreenWindow);
    if (current && current == m_setScreenWindow) {
        if (m_editWindow)
            m_editWindow->setCurrentCanvasView(nullptr);
        if (configuration)
            configuration->setCurrentCanvasView(m_canvasView);
    } else if (current && current == m_editWindow) {
        if (configuration)
            configuration->setCurrentCanvasView(nullptr);
        m_editWindow->setCurrentCanvasView(m_canvasView);
    } else if (auto *matrix = qobject_cast<MatrixWindow *>(current)) {
        // Matrix mode has no other wall page, so there is none that must let the view go first.
        matrix->setCurrentCanvasView(m_canvasView);
    }
    // The same three pages that lockWhilePolling() handles. The state is applied again on each
    // change of tab, so a page comes up locked or unlocked as the link reports at that moment.
    if (current && (current == m_settingTabWidget || current == m_peripheralsWidget || current == m_deviceWindow))
        current->setEnabled(!ProcLinkManage::getInstance()->isPollingScene());
}

void MainWindow::createAdditionalControls()
{
    auto *menu = new QMenu(this);
    for (int i = 1; i <= 4; ++i)
        menu->addAction(QStringLiteral("action%1").arg(i));
    auto *mainMenu = new QAction(QIcon(QStringLiteral(":/tools/menu")), tr("main menu"), this);
    mainMenu->setMenu(menu);
    // The title bar's buttons trigger their action; the menu opens below the pointer.
    connect(mainMenu, &QAction::triggered, menu, [menu] { menu->popup(QCursor::pos()); });
    auto *skin = new QAction(QIcon(QStringLiteral(":/tools/skin")), tr("Skin"), this);
    connect(skin, &QAction::triggered, this, &MainWindow::slotSkin);
    auto *help = new QAction(QIcon(QStringLiteral(":/tools/help")), tr("Help"), this);
    connect(help, &QAction::triggered, this, &MainWindow::slotHelp);
    fancyBar()->addAction(mainMenu);
    fancyBar()->addAction(skin);
    fancyBar()->addAction(help);
}

void MainWindow::slotResizable(bool resizable)
{
    statusBar()->setSizeGripEnabled(resizable);
}

void MainWindow::slotHelp()
{
    VersionDialog dialog(this);
    dialog.exec();
}

void MainWindow::slotSkin()
{
    // The dialog lives on the stack until exec() returns. Its signals arrive while it is open, so
    // a choice shows on the window at once, and the connections end with the dialog.
    SkinDialog dialog(this);
    connect(&dialog, &SkinDialog::skinChanged, this, &MainWindow::updateSkin);
    connect(&dialog, &SkinDialog::themeChanged, this, &MainWindow::updateTheme);
    connect(&dialog, &SkinDialog::styleChanged, this, &MainWindow::updateStyle);
    dialog.exec();
}

void MainWindow::updateTheme()
{
    m_tabWidget->setHoverColor(Theme::g_tinyTabHoverColor);
    m_tabWidget->setPressColor(Theme::g_tinyTabPressColor);
    m_tabWidget->setTextColor(Theme::g_tinyTabTextColor);
    m_tabWidget->setSelectedTextColor(Theme::g_tinyTabSelectedTextColor);
    m_tabWidget->setBackgroundColor(Theme::g_tinyTabBackgroundColor);
    m_tabWidget->setNormalColor(Theme::g_tinyTabNormalColor);
    m_tabWidget->setSlideColor(Theme::g_tinyTabSlideColor);
    fancyBar()->setHoverColor(Theme::g_fancyBarHoverColor);
    fancyBar()->setPressColor(Theme::g_fancyBarPressColor);
    fancyBar()->setTextColor(Theme::g_fancyBarTextColor);
    fancyBar()->setBackgroundColor(Theme::g_fancyBarBackgroundColor);
}

void MainWindow::updateStyle(int style)
{
    fancyBar()->setFancyStyle(style);
}

void MainWindow::updateSkin(QString skinName)
{
    Q_UNUSED(skinName)
    update();
}

void MainWindow::lockWhilePolling()
{
    const bool polling = ProcLinkManage::getInstance()->isPollingScene();
    // Pages the operator has no right to are null and skipped. The cast gives the list a single
    // element type.
    for (QWidget *page : {static_cast<QWidget *>(m_settingTabWidget), m_deviceWindow, m_peripheralsWidget}) {
        if (page)
            page->setEnabled(!polling);
    }
}

// Ends the program with the restart code after telling the operator why. exit() only asks the
// event loop to stop and then returns, so callers have to return at once instead of working on
// with a closed link.
void MainWindow::restartFor(const QString &text)
{
    ProcLinkManage *link = ProcLinkManage::getInstance();
    // Cut before the link is closed; otherwise closing it could bring up the login dialog of
    // disconnected() during the restart.
    QObject::disconnect(m_disconnectedConnection);
    link->closeConnection();
    MessageBoxDialog::warning(this, text, __FILE__, __LINE__, Q_FUNC_INFO);
    QCoreApplication::exit(ClientStartup::kRestartCode);
}

bool MainWindow::rightsChanged() const
{
    return rightsOf(UserManager::getInstance()->getCurrent()) != m_rights;
}

// Last step of a login or a re-read. announceFreshState() emits this signal too, so both paths
// pass the same checks. Either restart returns early, before the preview starts and before reports
// are switched on.
void MainWindow::onInitialized()
{
    ProcLinkManage *link = ProcLinkManage::getInstance();
    if (m_bMatrix != link->isMatrix()) {
        restartFor(tr("检测到模式变化，软件即将重启！"));
        return;
    }
    // The pages were built for the operator of the first login; another set of rights needs
    // pages built for it.
    if (rightsChanged()) {
        restartFor(tr("检测到用户权限变化，软件即将重启！"));
        return;
    }
    lockWhilePolling();
    PreviewManage::getInstance()->startPlay();
    // The zero timer waits until control is back in the event loop. When announceFreshState() is
    // the sender, its card signals after Initialized are handled before reports are switched on.
    QTimer::singleShot(0, this, [] { ProcLinkManage::getInstance()->setReportFlag(true); });
}

void MainWindow::onDeviceMode()
{
    if (m_bMatrix != ProcLinkManage::getInstance()->isMatrix())
        restartFor(tr("检测到模式变化，软件即将重启！"));
}

void MainWindow::onStandby()
{
    wakeFromStandby();
}

// Returns false when the dialog was not accepted. The program is then already on its way out, so
// the caller must stop what it was doing.
bool MainWindow::wakeFromStandby()
{
    StandbyDialog dialog(this);
    if (dialog.exec() == QDialog::Accepted)
        return true;
    QCoreApplication::exit(ClientStartup::kRestartCode);
    return false;
}

// Tells the pages that the state was read anew, by emitting the link's own signals as if the link
// had done so. The programming page is refreshed only while it is shown, the configuration page
// whenever it exists.
void MainWindow::announceFreshState()
{
    ProcLinkManage *link = ProcLinkManage::getInstance();
    if (m_editWindow && m_tabWidget->currentWidget() == m_editWindow)
        m_editWindow->refresh();
    if (auto *configuration = qobject_cast<SetScreenWindow *>(m_setScreenWindow))
        configuration->refresh();
    emit link->Initialized();
    emit link->inputcardChanged();
    emit link->outputcardChanged();
}

QString MainWindow::lostLinkText() const
{
    return tr("与处理器 %1 的连接已断开，请重新登录。").arg(ProcLinkManage::getInstance()->peerName());
}

void MainWindow::disconnected()
{
    // A link closed again while the re-login runs (a failed attempt closes it) is that dialog's.
    if (m_relogin)
        return;
    qDebug() << "disconnect";
    ProcLinkManage *link = ProcLinkManage::getInstance();
    // m_bModeUnread is set by the failure path of reconnected() and holds for one pass. Taking
    // over the link's mode in that case could hide a change from the comparison in
    // onInitialized().
    if (!m_bModeUnread)
        m_bMatrix = link->isMatrix();
    m_bModeUnread = false;
    if (!m_bMatrix && m_editWindow)
        m_editWindow->clearWindowAll(false);
    // Before the pages hear of the cards: a page that redraws then lends no renderer that
    // the preview's end would take away under it.
    if (link->m_bTcp)
        PreviewManage::getInstance()->stopPreview();
    emit link->inputcardChanged();
    emit link->outputcardChanged();
    // The login opens the video connection only over TCP, so a serial link has none to close.
    if (link->m_bTcp)
        HisiCommunication::getInstance()->closeConnection();

    // Composed before the dialog opens, because the login may lead to a different processor and
    // peerName() should still name the lost one.
    const QString why = lostLinkText();
    qWarning().noquote() << why;
    LoginDialog login(nullptr);
    login.loginWidget()->setNotice(why);
    // The operator who lost the link logs in again: the name stays, the password is asked.
    login.loginWidget()->setUserName(UserManager::getInstance()->getCurrent().name);
    // exec() runs its own event loop, in which queued calls of disconnected() and reconnected()
    // are delivered. The flag covers exactly that time and makes both return at once, so no second
    // login dialog opens.
    m_relogin = true;
    const int result = login.exec();
    m_relogin = false;
    if (result == QDialog::Accepted) {
        activateWindow();
        // The login has already read everything, so the pages only need to be told.
        announceFreshState();
        return;
    }
    close();
}

void MainWindow::reconnected()
{
    if (m_relogin)
        return;
    ProcLinkManage *link = ProcLinkManage::getInstance();
    qWarning().noquote() << "reconnected to" << link->peerName() << "- reading the processor again";
    // Optional, so that the mask can be taken down before a dialog and put up again after it.
    // Where the function returns early, its destructor removes the mask.
    std::optional<CWaitMask> mask(std::in_place, this, nullptr, true);
    // A step that fails leaves a link that cannot be trusted: it is closed and the operator
    // logs in again. The pages keep the mode they were built for until a login reads it.
    const auto lost = [link, this] {
        link->closeConnection();
        m_bModeUnread = true;
        // Queued, so the login dialog opens after this function has returned and its mask is gone.
        // Should closing the link queue disconnected() as well, the later call arrives while the
        // first one's dialog runs and m_relogin drops it.
        QMetaObject::invokeMethod(this, &MainWindow::disconnected, Qt::QueuedConnection);
    };
    NET_SDK::PDEV_INFO dev = link->getDevInfo(true);
    if (!dev) {
        lost();
        return;
    }
    // A processor that came back in the other mode needs pages built for that mode.
    if (m_bMatrix != link->isMatrix()) {
        mask.reset();
        restartFor(tr("检测到模式变化，软件即将重启！"));
        return;
    }
    if (dev->standby != 0) {
        // The standby dialog needs the operator, so the mask comes down for it. After waking, the
        // mask returns and the device data is read again, since the first reading was taken in
        // standby.
        mask.reset();
        if (!wakeFromStandby())
            return;
        mask.emplace(this, nullptr, true);
        link->getDevInfo(true);
    }
    // Reports stay off while the state is read, and come back with the login-finished steps.
    if (!link->setReportFlag(false)) {
        lost();
        return;
    }
    // The card lists are read only when missing from the cache: ask for them anew.
    link->getInputCardPortList(true);
    link->getOutputCardPortList(true);
    if (!link->getInitData()) {
        lost();
        return;
    }
    // Taken down before the announcement, because onInitialized() may find changed rights and open
    // the restart message.
    mask.reset();
    // Also switches reports back on: the Initialized signal reaches onInitialized(), whose timer
    // sets the report flag to true.
    announceFreshState();
}

// Logs the message with the caller's position instead of this one and shows it as a toast. The
// text is passed as an argument to "%s", so a percent sign in it, as in "50% done", is not read as
// a format. The warning and error variants differ in log level and kind of toast.
void MainWindow::showMsgInfo(const QString &text, const char *file, int line, const char *function)
{
    QMessageLogger(file, line, function).info("%s", text.toUtf8().constData());
    m_toast->info(text);
}

void MainWindow::showMsgWarn(const QString &text, const char *file, int line, const char *function)
{
    QMessageLogger(file, line, function).warning("%s", text.toUtf8().constData());
    m_toast->warn(text);
}

void MainWindow::showMsgError(const QString &text, const char *file, int line, const char *function)
{
    QMessageLogger(file, line, function).critical("%s", text.toUtf8().constData());
    m_toast->error(text);
}
