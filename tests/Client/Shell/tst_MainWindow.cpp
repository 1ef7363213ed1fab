// Main window against the fake processor's simulated chassis: tabs chosen from the device mode
// and the operator's rights, reports subscribed after login, restart on a mode change, on
// other rights after a re-login and on a declined standby notice, the lost link with its
// re-login (the operator told why, the name kept, one dialog, no wait paid again after a hang),
// the processor read again after the link came back by itself (restart when it came back in
// the other mode), screenshots of both modes and of the lost-link notice in English and Chinese
// with the dark style sheet.
#include "Shell/ClientStartup.h"
#include "Dialogs.h"
#include "EventLoop.h"
#include "FakeChassis.h"
#include "FakeProcessor.h"
#include "Shell/LoginDialog.h"
#include "Shell/MainWindow.h"
#include "Common/MessageBoxDialog.h"
#include "ProcLinkManage.h"
#include "Common/ShellHost.h"
#include "Common/ShellResources.h"
#include "Shell/SkinDialog.h"
#include "Shell/StandbyDialog.h"
#include "UICanvasView.h"
#include "UserManager.h"
#include "Shell/VersionDialog.h"
#include "ui_LoginDialog.h"
#include "ui_MessageBoxDialog.h"
#include "ui_StandbyDialog.h"

#include <FancyBar.h>
#include <TinyTabWidget.h>

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QSet>
#include <QSettings>
#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(QList<int>)

namespace {

NET_SDK::USER_INFO operatorWith(const QList<int> &rights)
{
    NET_SDK::USER_INFO user;
    user.index = 3;
    user.name = QStringLiteral("op");
    for (int i = 0; i < 16; ++i)
        user.flags[i] = i == 0 || rights.contains(i);
    return user;
}

QList<int> allRights()
{
    QList<int> list;
    for (int i = 1; i < 16; ++i)
        list << i;
    return list;
}

QStringList tabTexts(QCanpool::TinyTabWidget *tabs)
{
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i)
        texts << tabs->tabText(i);
    return texts;
}

} // namespace

class tst_MainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void tabs_data();
    void tabs();
    void initializedSubscribesReports();
    void modeChangeRestarts();
    void otherRightsAfterReloginRestart();
    void standbyDeclinedRestarts();
    void standbyWokenStays();
    void lostLinkReloginCancelledCloses();
    void pollingLocksPages();
    void lostLinkReloginSameOperatorStays();
    void processorGoneTellsOperatorKeepsName();
    void hungProcessorWaitsOnlyItsHeartbeats();
    void closeDuringReloginShowsNoSecondDialog();
    void reconnectReadsProcessorAgain();
    void reconnectInOtherModeRestarts();
    void reconnectReadFailsBringsLogin();
    void titleBarExtras();
    void screenshots_data();
    void screenshots();
    void lostLinkNoticeScreenshots_data();
    void lostLinkNoticeScreenshots();
    void lostLinkNoticeGivesWayToLaterErrors();

private:
    MainWindow *build(int mode, const QList<int> &rights);
    // Logged in as the login leaves it: the whole state read, reconnect armed by a heartbeat.
    MainWindow *buildLoggedIn(int mode, const QList<int> &rights);
    // The processor goes away; with `mode` > 0 it comes back on the same port with `groups`
    // walls of two windows each, in that mode.
    void restartProcessor(int mode, int groups);

    std::unique_ptr<FakeProcessor> m_fake;
    std::unique_ptr<FakeChassis> m_chassis;
    QPointer<MainWindow> m_window;
};

void tst_MainWindow::initTestCase()
{
    // The Programming page shows the canvas: offscreen it needs the raster viewport.
    qputenv("TESSELLON_CANVAS_RASTER", "1");
    ClientStartup::initResources();
    ProcLinkManage::Timings t;
    t.heartInterval = 60000;
    t.commandWait = 500;
    t.connectWait = 1000;
    t.receiveWait = 300;
    t.heartReplyWait = 300;
    t.reconnectDelay = 100;
    t.reconnectRetry = 100;
    t.reconnectWait = 300;
    ProcLinkManage::getInstance()->setTimings(t);
}

void tst_MainWindow::init()
{
    m_fake = std::make_unique<FakeProcessor>();
    QVERIFY(m_fake->listen());
    m_chassis = std::make_unique<FakeChassis>(m_fake.get());
    m_chassis->fillSplicing(2, 0, 0, 1);
}

void tst_MainWindow::cleanup()
{
    if (m_window) {
        m_window->close();
        QTRY_VERIFY(!m_window);
    }
    QVERIFY(!MainWindow::isInitialized());
    // The pages and common dialogs reach no window that is gone.
    QVERIFY(!ShellHost::current());
    ProcLinkManage::getInstance()->closeConnection();
    QCoreApplication::processEvents();
    m_chassis.reset();
    m_fake.reset();
}

MainWindow *tst_MainWindow::build(int mode, const QList<int> &rights)
{
    m_chassis->setDevice(mode, 48);
    ProcLinkManage *link = ProcLinkManage::getInstance();
    if (!link->connectTcpServer(m_fake->host(), m_fake->port()) || !link->getDevInfo(true))
        return nullptr;
    UserManager::getInstance()->setCurrent(operatorWith(rights));
    m_window = MainWindow::getInstance();
    m_fake->clearReceived();
    return m_window;
}

MainWindow *tst_MainWindow::buildLoggedIn(int mode, const QList<int> &rights)
{
    if (!build(mode, rights))
        return nullptr;
    ProcLinkManage *link = ProcLinkManage::getInstance();
    if (!link->getInitData())
        return nullptr;
    link->keepLife();
    m_fake->clearReceived();
    return m_window;
}

void tst_MainWindow::restartProcessor(int mode, int groups)
{
    const quint16 port = m_fake->port();
    m_chassis.reset();
    m_fake.reset();
    if (mode <= 0)
        return;
    m_fake = std::make_unique<FakeProcessor>();
    QVERIFY(m_fake->listen(QHostAddress::LocalHost, port));
    m_chassis = std::make_unique<FakeChassis>(m_fake.get());
    m_chassis->setDevice(mode, 48);
    m_chassis->fillSplicing(groups, 1, 1, 2);
}

void tst_MainWindow::tabs_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<int>>("rights");
    QTest::addColumn<QStringList>("mainTabs");
    QTest::addColumn<QStringList>("settingTabs");

    const QStringList allSettingsSplicing {"User Management", "Resolution Management", "IPC Management",
                                           "Backup Management", "NetWork Settings", "Firmware Upgrade", "Reset",
                                           "Other", "Version"};
    QStringList allSettingsMatrix = allSettingsSplicing;
    allSettingsMatrix.insert(2, QStringLiteral("Edid Management"));

    QTest::newRow("only enabled, splicing") << 2 << QList<int> {} << QStringList {"Settings"} << QStringList {"Version"};
    QTest::newRow("only enabled, matrix") << 1 << QList<int> {} << QStringList {"Settings"} << QStringList {"Version"};
    QTest::newRow("all, splicing") << 2 << allRights()
                                   << QStringList {"Programming", "Device", "Configuration", "Peripherals", "Settings"}
                                   << allSettingsSplicing;
    QTest::newRow("all, matrix") << 1 << allRights() << QStringList {"Switch", "Device", "Peripherals", "Settings"}
                                 << allSettingsMatrix;
    QTest::newRow("configuration needs splicing") << 1 << QList<int> {2} << QStringList {"Settings"}
                                                  << QStringList {"Version"};
    QTest::newRow("edid in splicing: none") << 2 << QList<int> {8} << QStringList {"Settings"}
                                            << QStringList {"Version"};
    QTest::newRow("flags 1 and 5 unused") << 2 << QList<int> {1, 5} << QStringList {"Settings"}
                                          << QStringList {"Version"};
    QTest::newRow("some") << 2 << QList<int> {4, 7, 13} << QStringList {"Device", "Settings"}
                          << QStringList {"Resolution Management", "Reset", "Version"};
}

void tst_MainWindow::tabs()
{
    QFETCH(int, mode);
    QFETCH(QList<int>, rights);
    QFETCH(QStringList, mainTabs);
    QFETCH(QStringList, settingTabs);

    MainWindow *window = build(mode, rights);
    QVERIFY(window);
    QVERIFY(MainWindow::isInitialized());
    // The window the pages' toasts and the wait mask reach.
    QCOMPARE(ShellHost::current(), static_cast<ShellHost *>(window));
    QCOMPARE(ShellHost::current()->hostWidget(), static_cast<QWidget *>(window));
    QCOMPARE(window->mainTabWidget()->objectName(), QStringLiteral("tabWidgetMainWindow"));
    QCOMPARE(window->settingTabWidget()->objectName(), QStringLiteral("tabWidgetSetting"));
    QCOMPARE(tabTexts(window->mainTabWidget()), mainTabs);
    QCOMPARE(tabTexts(window->settingTabWidget()), settingTabs);
    QCOMPARE(window->mainTabWidget()->currentIndex(), 0);
    for (QCanpool::TinyTabWidget *tabs : {window->mainTabWidget(), window->settingTabWidget()})
        for (int i = 0; i < tabs->count(); ++i)
            QVERIFY2(!tabs->tabIcon(i).isNull(), qPrintable(tabs->tabText(i)));
    QVERIFY(!window->windowIcon().isNull());
    QCOMPARE(window->settingTabWidget()->tabPosition(), int(QCanpool::TinyTabWidget::West));
    QCOMPARE(window->mainTabWidget()->tabPosition(), int(QCanpool::TinyTabWidget::North));
    QVERIFY(window->testAttribute(Qt::WA_DeleteOnClose));
    QPointer<UICanvasView> view = window->canvasView();
    QVERIFY(view);
    window->close();
    QTRY_VERIFY(!m_window);
    QVERIFY(!view);
}

void tst_MainWindow::initializedSubscribesReports()
{
    QVERIFY(build(2, allRights()));
    emit ProcLinkManage::getInstance()->Initialized();
    // One event-loop turn later.
    QCOMPARE(m_fake->count("Subscribe"), 0);
    QVERIFY(m_fake->waitForCount("Subscribe", 1, 3000));
    QCOMPARE(m_fake->commands().last(), QByteArray("{Subscribe:1}"));
}

void tst_MainWindow::modeChangeRestarts()
{
    QVERIFY(build(2, allRights()));
    m_chassis->setDevice(1, 48);
    QVERIFY(ProcLinkManage::getInstance()->getDevInfo(true));
    QString warning;
    TestSupport::answerModal<MessageBoxDialog>([&warning](MessageBoxDialog *box) {
        warning = box->messageWidget()->ui()->labelMsg->text();
        box->messageWidget()->ui()->pushButtonOk->click();
    });
    QTimer::singleShot(0, qApp, [] { emit ProcLinkManage::getInstance()->syncDeviceMode(); });
    QCOMPARE(TestSupport::runEventLoop(), ClientStartup::kRestartCode);
    QCOMPARE(warning, QStringLiteral("检测到模式变化，软件即将重启！"));
    QTRY_COMPARE(m_fake->connectionCount(), 0);
}

void tst_MainWindow::otherRightsAfterReloginRestart()
{
    QVERIFY(build(2, {2, 3, 4}));
    QSignalSpy initialized(ProcLinkManage::getInstance(), &ProcLinkManage::Initialized);
    QString warning;
    // The re-login accepts another operator with fewer rights.
    TestSupport::answerModal<LoginDialog>([&warning](LoginDialog *login) {
        UserManager::getInstance()->setCurrent(operatorWith({4}));
        TestSupport::answerModal<MessageBoxDialog>([&warning](MessageBoxDialog *box) {
            warning = box->messageWidget()->ui()->labelMsg->text();
            box->messageWidget()->ui()->pushButtonOk->click();
        });
        login->accept();
    });
    QTimer::singleShot(0, qApp, [] { emit ProcLinkManage::getInstance()->disconnected(); });
    QCOMPARE(TestSupport::runEventLoop(), ClientStartup::kRestartCode);
    QCOMPARE(warning, QStringLiteral("检测到用户权限变化，软件即将重启！"));
    QCOMPARE(initialized.count(), 1);
    QVERIFY(m_window);
}

void tst_MainWindow::standbyDeclinedRestarts()
{
    QVERIFY(build(2, allRights()));
    TestSupport::answerModal<StandbyDialog>(
        [](StandbyDialog *s) { s->standbyWidget()->ui()->pushButtonCancel->click(); });
    QTimer::singleShot(0, qApp, [] { emit ProcLinkManage::getInstance()->syncStandby(); });
    QCOMPARE(TestSupport::runEventLoop(), ClientStartup::kRestartCode);
}

void tst_MainWindow::standbyWokenStays()
{
    QVERIFY(build(2, allRights()));
    m_window->show(); // the notice is not the last window when it closes
    TestSupport::answerModal<StandbyDialog>(
        [](StandbyDialog *s) { s->standbyWidget()->ui()->pushButtonWakeup->click(); });
    QTimer::singleShot(0, qApp, [] { emit ProcLinkManage::getInstance()->syncStandby(); });
    QCOMPARE(TestSupport::runEventLoop(1500), -1);
    QCOMPARE(m_fake->count("Dctrl"), 1);
    QVERIFY(m_window);
}

void tst_MainWindow::lostLinkReloginCancelledCloses()
{
    QVERIFY(build(2, allRights()));
    m_window->show();
    QSignalSpy inputs(ProcLinkManage::getInstance(), &ProcLinkManage::inputcardChanged);
    bool loginShown = false;
    TestSupport::answerModal<LoginDialog>([&loginShown](LoginDialog *login) {
        loginShown = true;
        login->reject();
    });
    emit ProcLinkManage::getInstance()->disconnected();
    // Queued: nothing before the event loop runs.
    QVERIFY(!loginShown);
    QTRY_VERIFY_WITH_TIMEOUT(!m_window, 5000);
    QVERIFY(loginShown);
    QCOMPARE(inputs.count(), 1);
}

void tst_MainWindow::pollingLocksPages()
{
    FakeChassis::Group group;
    group.index = 0;
    group.name = QStringLiteral("Wall 1");
    group.row = 1;
    group.col = 1;
    group.cells = {FakeChassis::Cell {}};
    group.polling = true;
    m_chassis->setGroup(group);
    MainWindow *window = build(2, allRights());
    QVERIFY(window);
    ProcLinkManage *link = ProcLinkManage::getInstance();
    QVERIFY(link->getInitData());
    QVERIFY(link->isPollingScene());

    emit link->pollingStatus(0, true);
    QVERIFY(!window->settingTabWidget()->isEnabled());
    QWidget *device = window->findChild<QWidget *>(QStringLiteral("DeviceWindow"));
    QWidget *peripherals = window->findChild<QWidget *>(QStringLiteral("PeripheralsWidget"));
    QWidget *programming = window->findChild<QWidget *>(QStringLiteral("EditWindow"));
    QVERIFY(device && peripherals && programming);
    QVERIFY(!device->isEnabled());
    QVERIFY(!peripherals->isEnabled());
    QVERIFY(programming->isEnabled());

    group.polling = false;
    m_chassis->setGroup(group);
    QVERIFY(link->getInitData());
    QVERIFY(!link->isPollingScene());
    emit link->pollingStatus(0, false);
    QVERIFY(window->settingTabWidget()->isEnabled());
    QVERIFY(device->isEnabled());
    QVERIFY(peripherals->isEnabled());
}

void tst_MainWindow::lostLinkReloginSameOperatorStays()
{
    QVERIFY(build(2, {3, 4}));
    m_window->show();
    ProcLinkManage *link = ProcLinkManage::getInstance();
    QSignalSpy initialized(link, &ProcLinkManage::Initialized);
    QSignalSpy inputs(link, &ProcLinkManage::inputcardChanged);
    QSignalSpy outputs(link, &ProcLinkManage::outputcardChanged);
    bool boxShown = false;
    const quint16 port = m_fake->port();
    TestSupport::answerModal<LoginDialog>([link, port, &boxShown](LoginDialog *login) {
        // The same operator logs in again over a new link.
        link->connectTcpServer(QStringLiteral("127.0.0.1"), port);
        TestSupport::answerModal<MessageBoxDialog>([&boxShown](MessageBoxDialog *box) {
            boxShown = true;
            box->reject();
        }, 500);
        login->accept();
    });
    // The link goes down (the shown Programming page has read the inputs, so closing the
    // link announces it), and comes back inside the login dialog.
    link->closeConnection();
    QTRY_COMPARE_WITH_TIMEOUT(initialized.count(), 1, 5000);
    QCOMPARE(inputs.count(), 2);
    QCOMPARE(outputs.count(), 2);
    QVERIFY(m_fake->waitForCount("Subscribe", 1, 3000));
    QTest::qWait(600);
    QVERIFY(!boxShown);
    QVERIFY(m_window);
    QVERIFY(m_window->isVisible());
}

void tst_MainWindow::processorGoneTellsOperatorKeepsName()
{
    QVERIFY(buildLoggedIn(2, {3, 4}));
    m_window->show();
    ProcLinkManage *link = ProcLinkManage::getInstance();
    const QString peer = QStringLiteral("127.0.0.1:%1").arg(m_fake->port());
    QString notice;
    QString name;
    QString password = QStringLiteral("unset");
    bool noticeShown = false;
    TestSupport::answerModal<LoginDialog>([&](LoginDialog *login) {
        Ui::LoginDialog *ui = login->loginWidget()->ui();
        notice = ui->labelNotice->text();
        noticeShown = ui->labelNotice->isVisible();
        name = ui->lineEditUsername->text();
        password = ui->lineEditPassword->text();
        login->reject();
    });
    // The processor is switched off under the logged-in window: the reconnect finds nobody.
    restartProcessor(0, 0);
    QTRY_VERIFY_WITH_TIMEOUT(!m_window, 5000);
    QVERIFY(!link->m_bConnected);
    QCOMPARE(notice, QStringLiteral("与处理器 %1 的连接已断开，请重新登录。").arg(peer));
    QVERIFY(noticeShown);
    QCOMPARE(name, QStringLiteral("op"));
    QCOMPARE(password, QString());
}

void tst_MainWindow::hungProcessorWaitsOnlyItsHeartbeats()
{
    QVERIFY(buildLoggedIn(2, {3, 4}));
    m_window->show();
    ProcLinkManage *link = ProcLinkManage::getInstance();
    // A longer heartbeat wait than the suite's keeps a fourth wait apart from the time a loaded
    // machine takes to tear the window down and show the login.
    const ProcLinkManage::Timings suiteTimings = link->timings();
    ProcLinkManage::Timings timings = suiteTimings;
    timings.heartReplyWait = 1000;
    link->setTimings(timings);
    const auto restore = qScopeGuard([&] { link->setTimings(suiteTimings); });
    const int wait = timings.heartReplyWait;
    m_fake->setSilent(true);
    QElapsedTimer clock;
    qint64 shownAfter = -1;
    TestSupport::answerModal<LoginDialog>([&](LoginDialog *login) {
        if (shownAfter < 0)
            shownAfter = clock.elapsed();
        login->reject();
    });
    clock.start();
    QTimer::singleShot(0, link, &ProcLinkManage::keepLife);
    QTRY_VERIFY_WITH_TIMEOUT(!m_window, 8000);
    // Three heartbeat waits, then the re-login at once: nothing else was asked of the processor
    // that had stopped answering, so no fourth wait.
    QCOMPARE(m_fake->commands(), (QList<QByteArray> {"{Qnet}", "{Qnet}", "{Qnet}"}));
    QVERIFY2(shownAfter >= 3 * wait - 50, qPrintable(QString::number(shownAfter)));
    QVERIFY2(shownAfter < 4 * wait, qPrintable(QString::number(shownAfter)));
}

void tst_MainWindow::closeDuringReloginShowsNoSecondDialog()
{
    QVERIFY(build(2, {3, 4}));
    m_window->show();
    ProcLinkManage *link = ProcLinkManage::getInstance();
    const quint16 port = m_fake->port();
    int dialogs = -1;
    TestSupport::answerModal<LoginDialog>([&](LoginDialog *login) {
        if (dialogs < 0) {
            // A login attempt gets as far as the card lists and fails: it closes the link again.
            link->connectTcpServer(QStringLiteral("127.0.0.1"), port);
            link->getInputCardPortList(true);
            link->closeConnection();
            QTest::qWait(300);
            dialogs = 0;
            for (QWidget *w : QApplication::topLevelWidgets())
                dialogs += qobject_cast<LoginDialog *>(w) && w->isVisible() ? 1 : 0;
        }
        login->reject();
    });
    emit link->disconnected();
    QTRY_VERIFY_WITH_TIMEOUT(!m_window, 5000);
    QCOMPARE(dialogs, 1);
    // Nothing is left queued to open another one.
    QTest::qWait(200);
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY(!(qobject_cast<LoginDialog *>(w) && w->isVisible()));
}

void tst_MainWindow::reconnectReadsProcessorAgain()
{
    QVERIFY(buildLoggedIn(2, allRights()));
    m_window->show();
    ProcLinkManage *link = ProcLinkManage::getInstance();
    QCOMPARE(int(link->getScreenGroupInfoList(false).size()), 2);
    QCOMPARE(int(link->getWindowInfoListAll(false).size()), 2);
    QSignalSpy reconnected(link, &ProcLinkManage::reconnected);
    QSignalSpy initialized(link, &ProcLinkManage::Initialized);
    QSignalSpy inputs(link, &ProcLinkManage::inputcardChanged);
    QSignalSpy outputs(link, &ProcLinkManage::outputcardChanged);
    bool loginShown = false;
    QPointer<QTimer> watcher = TestSupport::answerModal<LoginDialog>([&loginShown](LoginDialog *login) {
        loginShown = true;
        login->reject();
    }, 3000);

    // The processor restarts with three walls of two windows each and a scene per wall.
    restartProcessor(2, 3);
    QTRY_COMPARE_WITH_TIMEOUT(initialized.count(), 1, 5000);
    QCOMPARE(reconnected.count(), 1);
    QCOMPARE(inputs.count(), 1);
    QCOMPARE(outputs.count(), 1);
    QCOMPARE(int(link->getScreenGroupInfoList(false).size()), 3);
    QCOMPARE(int(link->getWindowInfoListAll(false).size()), 6);
    QCOMPARE(int(link->getSceneInfoListAll(false).size()), 3);
    // Read as a login reads, with reports off, then subscribed again one turn after Initialized.
    QVERIFY(m_fake->waitForCount("Subscribe", 2, 3000));
    const QList<QByteArray> sent = m_fake->commands();
    QCOMPARE(sent.mid(0, 4), (QList<QByteArray> {"{Qdevprop}", "{Subscribe:0}", "{Qinprop}", "{Qoutprop}"}));
    for (const char *query : {"{Qver}", "{Qrect}", "{Qpreset}", "{Qtext}", "{Qwnd}"})
        QVERIFY2(sent.contains(QByteArray(query)), query);
    QCOMPARE(sent.last(), QByteArray("{Subscribe:1}"));
    QVERIFY(m_window && m_window->isVisible() && m_window->isEnabled());
    QVERIFY(!loginShown);
    delete watcher;
}

void tst_MainWindow::reconnectInOtherModeRestarts()
{
    QVERIFY(buildLoggedIn(2, allRights()));
    m_window->show();
    QString warning;
    TestSupport::answerModal<MessageBoxDialog>([&warning](MessageBoxDialog *box) {
        warning = box->messageWidget()->ui()->labelMsg->text();
        box->messageWidget()->ui()->pushButtonOk->click();
    });
    // Back as a matrix chassis: the pages of a splicing chassis do not fit it.
    restartProcessor(1, 1);
    QCOMPARE(TestSupport::runEventLoop(), ClientStartup::kRestartCode);
    QCOMPARE(warning, QStringLiteral("检测到模式变化，软件即将重启！"));
    QVERIFY(ProcLinkManage::getInstance()->isMatrix());
    // The mode was enough: nothing of a splicing chassis was read.
    QVERIFY(!m_fake->commands().contains("{Qrect}"));
    QTRY_COMPARE(m_fake->connectionCount(), 0);
}

void tst_MainWindow::reconnectReadFailsBringsLogin()
{
    QVERIFY(buildLoggedIn(1, allRights()));
    m_window->show();
    ProcLinkManage *link = ProcLinkManage::getInstance();
    QSet<LoginDialog *> dialogs;
    bool boxShown = false;
    TestSupport::answerModal<LoginDialog>([&](LoginDialog *login) {
        if (!dialogs.contains(login)) {
            dialogs.insert(login);
            // The operator logs in again to the same matrix chassis, which answers by now.
            m_fake->removeHandler("Qdevprop");
            link->connectTcpServer(m_fake->host(), m_fake->port());
            link->getDevInfo(true);
            TestSupport::answerModal<MessageBoxDialog>([&boxShown](MessageBoxDialog *box) {
                boxShown = true;
                box->reject();
            }, 500);
        }
        login->accept();
    });
    QSignalSpy initialized(link, &ProcLinkManage::Initialized);
    // Back, but it does not answer the device query: the link is closed and the operator asked
    // to log in again, once.
    restartProcessor(1, 1);
    m_fake->setHandler("Qdevprop", [](const FakeRequest &) { return FakeResponse::silent(); });
    QTRY_COMPARE_WITH_TIMEOUT(initialized.count(), 1, 5000);
    QCOMPARE(dialogs.size(), 1);
    // The mode that could not be read is no mode change: the pages stay.
    QTest::qWait(600);
    QVERIFY(!boxShown);
    QVERIFY(m_window && m_window->isVisible());
}

// The title bar's main menu, Skin and Help buttons exist only once createAdditionalControls()
// ran, which the window itself never calls; Skin and Help open their dialogs.
void tst_MainWindow::titleBarExtras()
{
    MainWindow *window = build(2, allRights());
    QVERIFY(window);
    QCanpool::FancyBar *bar = window->findChild<QCanpool::FancyBar *>();
    QVERIFY(bar);
    QVERIFY(bar->actions().isEmpty());
    for (const char *picture : {":/tools/menu", ":/tools/skin", ":/tools/help"})
        QVERIFY2(!QIcon(QString::fromLatin1(picture)).pixmap(24, 24).isNull(), picture);

    window->createAdditionalControls();
    const QList<QAction *> actions = bar->actions();
    QCOMPARE(actions.size(), 3);
    QStringList texts;
    for (QAction *action : actions) {
        texts << action->text();
        QVERIFY(!action->icon().pixmap(24, 24).isNull());
    }
    QCOMPARE(texts, (QStringList{"main menu", "Skin", "Help"}));
    QVERIFY(actions[0]->menu());
    QStringList entries;
    for (QAction *entry : actions[0]->menu()->actions())
        entries << entry->text();
    QCOMPARE(entries, (QStringList{"action1", "action2", "action3", "action4"}));

    bool skinShown = false;
    TestSupport::answerModal<SkinDialog>([&skinShown](SkinDialog *dialog) {
        skinShown = true;
        dialog->reject();
    });
    actions[1]->trigger();
    QVERIFY(skinShown);
    bool helpShown = false;
    TestSupport::answerModal<VersionDialog>([&helpShown](VersionDialog *dialog) {
        helpShown = true;
        dialog->reject();
    });
    actions[2]->trigger();
    QVERIFY(helpShown);

    ClientStartup::applyStyleSheet(qApp);
    window->resize(1024, 700);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTRY_VERIFY_WITH_TIMEOUT(bar->width() > 0, 2000);
    TestSupport::saveScreenshot(bar, QStringLiteral("main_window_title_bar_extras"));
    qApp->setStyleSheet(QString());
}

void tst_MainWindow::screenshots_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("splicing") << 2;
    QTest::newRow("matrix") << 1;
}

void tst_MainWindow::screenshots()
{
    QFETCH(int, mode);
    ClientStartup::applyStyleSheet(qApp);
    MainWindow *window = build(mode, allRights());
    QVERIFY(window);
    window->resize(1280, 800);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->mainTabWidget()->setCurrentIndex(window->mainTabWidget()->count() - 1);
    QTest::qWait(50);
    TestSupport::saveScreenshot(window, QStringLiteral("main_window_%1").arg(mode == 1 ? "matrix" : "splicing"));
    qApp->setStyleSheet(QString());
}

void tst_MainWindow::lostLinkNoticeScreenshots_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("notice");
    QTest::newRow("en_US") << "en_US" << "The link to the processor at %1 was lost. Please log in again.";
    QTest::newRow("zh_CN") << "zh_CN" << "与处理器 %1 的连接已断开，请重新登录。";
}

void tst_MainWindow::lostLinkNoticeScreenshots()
{
    QFETCH(QString, language);
    QFETCH(QString, notice);
    const ShellTest::ClientLook look(language);
    QVERIFY(look.isLoaded());
    QVERIFY(build(2, {3, 4}));
    m_window->resize(1024, 700);
    m_window->show();
    const QString peer = QStringLiteral("127.0.0.1:%1").arg(m_fake->port());
    QString shown;
    bool fits = false;
    TestSupport::answerModal<LoginDialog>([&](LoginDialog *login) {
        QLabel *label = login->loginWidget()->ui()->labelNotice;
        shown = label->text();
        // The whole notice is on the dialog: wrapped into its width, not cut.
        fits = label->isVisible() && label->height() >= label->heightForWidth(label->width())
               && label->geometry().bottom() < login->loginWidget()->ui()->lineEditUsername->geometry().top();
        TestSupport::saveScreenshot(login, QStringLiteral("lost_link_notice_%1").arg(language));
        login->reject();
    });
    emit ProcLinkManage::getInstance()->disconnected();
    QTRY_VERIFY_WITH_TIMEOUT(!m_window, 5000);
    QCOMPARE(shown, notice.arg(peer));
    QVERIFY(fits);
}

// The re-login after a lost link: each failed attempt's reason takes the lost-link text's place
// above the fields (one reason at a time), and the password field has the focus again with its
// text selected, so that what the operator types next replaces the password, not the name.
void tst_MainWindow::lostLinkNoticeGivesWayToLaterErrors()
{
    QVERIFY(buildLoggedIn(2, {3, 4}));
    m_window->show();
    const quint16 port = m_fake->port();
    {
        QSettings settings(QStringLiteral("zq"), QStringLiteral("Tessellon"));
        settings.setValue(QStringLiteral("Communicate/CommunicateType"), false);
        settings.setValue(QStringLiteral("Communicate/IP"), QStringLiteral("127.0.0.1"));
        settings.setValue(QStringLiteral("Communicate/Port"), port);
    }
    const QString lost = QStringLiteral("与处理器 127.0.0.1:%1 的连接已断开，请重新登录。").arg(port);
    QStringList notices;
    QStringList boxes;
    QList<bool> passwordFocused;
    QString name;
    QString password;
    bool done = false;
    // One attempt: Ok, the error box read and closed; then what the form shows.
    const auto attempt = [&](LoginDialog *login) {
        Ui::LoginDialog *ui = login->loginWidget()->ui();
        QPointer<MessageBoxDialog> seen;
        QPointer<QTimer> answer = TestSupport::answerModal<MessageBoxDialog>([&boxes, &seen](MessageBoxDialog *box) {
            if (box != seen)
                boxes << box->messageWidget()->ui()->labelMsg->text();
            seen = box;
            box->messageWidget()->ui()->pushButtonOk->click();
        });
        ui->pushButtonOk->click();
        delete answer;
        notices << (ui->labelNotice->isVisible() ? ui->labelNotice->text() : QString());
        passwordFocused << QTest::qWaitFor([login, ui] { return login->focusWidget() == ui->lineEditPassword; }, 2000);
    };
    ShellTest::whenShown<LoginDialog>(
        [&](LoginDialog *login) {
            Ui::LoginDialog *ui = login->loginWidget()->ui();
            notices << ui->labelNotice->text();
            // Nobody listens: the connection is refused.
            ui->lineEditPassword->setText(QStringLiteral("917"));
            attempt(login);
            // The operator types on where the focus is.
            if (QWidget *typedInto = login->focusWidget())
                QTest::keyClicks(typedInto, QStringLiteral("wrong"));
            name = ui->lineEditUsername->text();
            password = ui->lineEditPassword->text();
            // The processor is back, and this attempt fails for another reason.
            m_fake = std::make_unique<FakeProcessor>();
            if (m_fake->listen(QHostAddress::LocalHost, port)) {
                m_chassis = std::make_unique<FakeChassis>(m_fake.get());
                m_chassis->setDevice(2, 48);
                m_chassis->fillSplicing(1, 1, 1, 2);
                attempt(login);
            }
            login->reject();
            done = true;
        },
        10000);
    restartProcessor(0, 0);
    QTRY_VERIFY_WITH_TIMEOUT(done, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_window, 5000);

    QCOMPARE(notices.size(), 3);
    QCOMPARE(notices.at(0), lost);
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes.at(0), QStringLiteral("连接处理器 127.0.0.1:%1 失败：连接被拒绝。").arg(port));
    QCOMPARE(notices.at(1), boxes.at(0));
    QVERIFY(boxes.at(1) != boxes.at(0));
    QCOMPARE(notices.at(2), boxes.at(1));
    QCOMPARE(passwordFocused, (QList<bool>{true, true}));
    QCOMPARE(name, QStringLiteral("op"));
    QCOMPARE(password, QStringLiteral("wrong"));
}

QTEST_MAIN(tst_MainWindow)
#include "tst_MainWindow.moc"
