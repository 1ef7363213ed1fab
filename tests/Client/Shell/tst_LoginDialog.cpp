// The login against the simulated chassis of the fake processor on 127.0.0.1: the command
// order of a full login in splicing and matrix mode, the disconnect datagram and its pause,
// wrong password, a processor in standby, accounts and resolutions that are missing or cannot
// be read, the settings checks, remembering the user, a connection that is refused or not
// answered named with its address and reason, the form in English and Chinese. Each network
// login pays the 2000 ms pause once.
#include "Shell/ClientStartup.h"
#include "Shell/CommunicateSettingDialog.h"
#include "HisiCommunication.h"
#include "Dialogs.h"
#include "FakeChassis.h"
#include "FakeFileStore.h"
#include "FakeMediaBoard.h"
#include "FakeProcessor.h"
#include "LogCapture.h"
#include "Shell/LoginDialog.h"
#include "Common/MessageBoxDialog.h"
#include "Shell/PasswordStore.h"
#include "ProcLinkManage.h"
#include "PtyPair.h"
#include "ResolutionManager.h"
#include "Common/ShellResources.h"
#include "StuckListener.h"
#include "Shell/StandbyDialog.h"
#include "UserManager.h"
#include "ui_LoginDialog.h"
#include "ui_MessageBoxDialog.h"
#include "ui_StandbyDialog.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QToolButton>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QtTest>

#include <memory>

namespace {

// The settings the dialog itself reads and writes, so a test can prepare them and look at the
// result. Each call returns a new object; QSettings cannot be copied, and this works because the
// object is built right at the caller.
QSettings store()
{
    return QSettings(QStringLiteral("zq"), QStringLiteral("Tessellon"));
}

NET_SDK::USER_INFO user(int index, const QString &name, const QString &password, bool enabled = true)
{
    NET_SDK::USER_INFO u;
    u.index = index;
    u.name = name;
    u.password = password;
    u.flags[0] = enabled;
    return u;
}

QStringList words(const QList<QByteArray> &commands)
{
    QStringList list;
    for (const QByteArray &c : commands)
        list << QString::fromUtf8(c);
    return list;
}

} // namespace

// Each case gets a new fake processor and empty settings from init(), points the settings at the
// fake where it needs a link, and mostly runs login(), which works the real form. The outcome is
// then read from three sides: the text of the message box, the dialog's state, and the commands
// and files the fake recorded. The link, board, user and resolution managers are single instances
// that live on between cases.
class tst_LoginDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void form();
    void formTranslated_data();
    void formTranslated();
    void rememberedUserFillsForm();
    void setOpensConnectionSettings();
    void staleBoardFilesRemoved();
    void refusedBeforeAnyTraffic_data();
    void refusedBeforeAnyTraffic();
    void connectFailureNamed_data();
    void connectFailureNamed();
    void fullLoginSplicing();
    void fullLoginMatrix();
    void wrongPassword_data();
    void wrongPassword();
    void missingAccountsGetDefault();
    void unreadableAccountsAbort_data();
    void unreadableAccountsAbort();
    void damagedResolutionsUseBuiltIn_data();
    void damagedResolutionsUseBuiltIn();
    void unansweredResolutionsAbort();
    void standbyDeclinedAndWoken();
    void notRememberedClears();
    void serialLoginWithoutBoardLink();
    void boardLinkWithAdvancedCard();
    void serialPortMissing();

private:
    // Runs the login with these texts; returns the error box text (empty when none).
    QString login(LoginDialog &dialog, const QString &name, const QString &password);
    void pointAtFake();

    std::unique_ptr<FakeProcessor> m_fake;
    std::unique_ptr<FakeChassis> m_chassis;
    // Chassis and file store are given a plain pointer to the fake, so they are declared after it
    // and destroyed before it.
    std::unique_ptr<FakeFileStore> m_files;
    QUdpSocket m_udp;
};

void tst_LoginDialog::initTestCase()
{
    initShellResources();
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    ProcLinkManage::Timings t;
    // A minute between heartbeats is longer than a login should take, so none slips into the
    // command lists that are compared word for word.
    t.heartInterval = 60000;
    t.heartReplyWait = 300;
    t.commandWait = 500;
    // This wait is the one second named in the text that connectFailureNamed() expects; change
    // both together.
    t.connectWait = 1000;
    t.receiveWait = 300;
    ProcLinkManage::getInstance()->setTimings(t);
}

void tst_LoginDialog::init()
{
    QSettings s = store();
    s.clear();
    s.sync();
    m_fake = std::make_unique<FakeProcessor>();
    QVERIFY(m_fake->listen());
    m_chassis = std::make_unique<FakeChassis>(m_fake.get());
    m_chassis->fillSplicing(2, 0, 0, 1);
    m_files = std::make_unique<FakeFileStore>(m_fake.get());
    std::set<NET_SDK::USER_INFO> users {user(0, QStringLiteral("qovet"), QStringLiteral("917")),
                                         user(1, QStringLiteral("guest"), QStringLiteral("g1"), false)};
    m_files->setContent(QStringLiteral("User.dat"), UserManager::serialize(users));
    std::set<NET_SDK::RESOLUTION_INFO> res;
    NET_SDK::RESOLUTION_INFO r = ResolutionManager::defaultItem();
    r.index = 0;
    res.insert(r);
    m_files->setContent(QStringLiteral("Res.dat"), ResolutionManager::serialize(res));
    // The disconnect datagram goes to the TCP port number over UDP.
    m_udp.close();
    // TCP and UDP count their ports apart, so the same number can be bound here while the fake
    // listens on it. The close before it lets go of the last case's port.
    QVERIFY(m_udp.bind(QHostAddress::LocalHost, m_fake->port()));
}

void tst_LoginDialog::cleanup()
{
    // The link belongs to a single instance that outlives the case, so it is closed here, and the
    // events of that close are handled while the fake still exists. File store and chassis go
    // before the fake they were given.
    ProcLinkManage::getInstance()->closeConnection();
    QCoreApplication::processEvents();
    m_files.reset();
    m_chassis.reset();
    m_fake.reset();
}

// False as the connection type means network, true means serial port. The address is the fake's
// own; sync() writes the values out before a dialog reads them.
void tst_LoginDialog::pointAtFake()
{
    QSettings s = store();
    s.setValue(QStringLiteral("Communicate/CommunicateType"), false);
    s.setValue(QStringLiteral("Communicate/IP"), m_fake->host());
    s.setValue(QStringLiteral("Communicate/Port"), m_fake->port());
    s.sync();
}

// Fills in the texts, arms a watcher for a message box and presses OK. A message box holds up the
// click until it is closed, so the watcher has to answer it from inside the event loop. An empty
// result means that no box came, which is true for a success as well as for a declined standby;
// callers check the dialog's result or visibility too.
QString tst_LoginDialog::login(LoginDialog &dialog, const QString &name, const QString &password)
{
    auto *ui = dialog.loginWidget()->ui();
    ui->lineEditUsername->setText(name);
    ui->lineEditPassword->setText(password);
    // The clear buttons fade in (or out); Qt leaks the fade's animation when its line edit goes
    // first, so the fade ends here.
    for (QToolButton *button : dialog.findChildren<QToolButton *>()) {
        const auto *edit = qobject_cast<QLineEdit *>(button->parentWidget());
        if (!edit || !button->property("opacity").isValid())
            continue;
        // A field with text ends at full opacity, an empty one at none. If the fade does not end
        // within two seconds, the text returned fails the caller's comparison.
        const qreal shown = edit->text().isEmpty() ? 0.0 : 1.0;
        if (!QTest::qWaitFor([button, shown] { return button->property("opacity").toReal() == shown; }, 2000))
            return QStringLiteral("the clear button of %1 did not finish its fade").arg(edit->objectName());
    }
    QString error;
    // The pointer becomes null if the watcher has already been deleted, and deleting null does
    // nothing. The lambda writes to a local variable, so the watcher must be gone before this
    // method returns.
    QPointer<QTimer> watcher = TestSupport::answerModal<MessageBoxDialog>(
        [&error](MessageBoxDialog *box) {
            error = box->messageWidget()->ui()->labelMsg->text();
            box->messageWidget()->ui()->pushButtonOk->click();
        },
        15000);
    dialog.show();
    ui->pushButtonOk->click();
    // A box that never came: the watcher must not catch a later case's box.
    delete watcher;
    return error;
}

void tst_LoginDialog::form()
{
    LoginDialog dialog;
    auto *ui = dialog.loginWidget()->ui();
    QCOMPARE(dialog.size(), QSize(480, 360));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Tessellon"));
    QVERIFY(!dialog.widgetResizable());
    QVERIFY(!(dialog.windowFlags() & Qt::WindowMaximizeButtonHint));
    // init() emptied the store, so these are the values of a first start: the default user, and
    // nothing remembered.
    QCOMPARE(ui->lineEditUsername->text(), QStringLiteral("qovet"));
    QCOMPARE(ui->lineEditUsername->maxLength(), 16);
    QCOMPARE(ui->lineEditPassword->maxLength(), 16);
    QCOMPARE(ui->lineEditPassword->echoMode(), QLineEdit::Password);
    QVERIFY(!ui->checkBoxRemember->isChecked());

    // Blanks cannot be typed into either field.
    ui->lineEditUsername->clear();
    // Sent as key presses: the blank must be dropped on typing, while setText() can still put one
    // in, as fullLoginSplicing() does.
    QTest::keyClicks(ui->lineEditUsername, QStringLiteral("ab c"));
    QCOMPARE(ui->lineEditUsername->text(), QStringLiteral("abc"));
    QTest::keyClicks(ui->lineEditPassword, QStringLiteral("p w"));
    QCOMPARE(ui->lineEditPassword->text(), QStringLiteral("pw"));
    QVERIFY(QDir(QStringLiteral("data")).exists());
    ui->lineEditUsername->setText(QStringLiteral("qovet"));
    // With the Client's dark style sheet, as the program shows it.
    ClientStartup::applyStyleSheet(qApp);
    dialog.show();
    TestSupport::saveScreenshot(&dialog, QStringLiteral("login_dialog"));
    // The sheet is set on the whole application, so it is taken off again for the cases that
    // follow.
    qApp->setStyleSheet(QString());
}

void tst_LoginDialog::formTranslated_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("remember");
    QTest::addColumn<QString>("settings");
    QTest::newRow("en_US") << "en_US" << "Remember Password" << "Connection…";
    QTest::newRow("zh_CN") << "zh_CN" << "记住密码" << "通讯设置";
}

// The dark form as an operator sees it: the check box drawn while unchecked, every text of the
// button row whole, the dialog at its size.
void tst_LoginDialog::formTranslated()
{
    QFETCH(QString, language);
    QFETCH(QString, remember);
    QFETCH(QString, settings);
    // Made before the dialog, because the form takes its translated texts when it is built.
    const ShellTest::ClientLook look(language);
    QVERIFY(look.isLoaded());
    LoginDialog dialog;
    auto *ui = dialog.loginWidget()->ui();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(ui->checkBoxRemember->text(), remember);
    QCOMPARE(ui->pushButtonSet->text(), settings);
    QCOMPARE(dialog.size(), QSize(480, 360));
    for (QWidget *w : {static_cast<QWidget *>(ui->checkBoxRemember), static_cast<QWidget *>(ui->pushButtonOk),
                       static_cast<QWidget *>(ui->pushButtonSet)})
        QVERIFY2(w->width() >= w->sizeHint().width(), qPrintable(w->objectName()));
    TestSupport::saveScreenshot(&dialog, QStringLiteral("login_dialog_%1").arg(language));
}

void tst_LoginDialog::rememberedUserFillsForm()
{
    {
        // The inner block ends the QSettings object, which writes its values out before the dialog
        // is built.
        QSettings s = store();
        s.setValue(QStringLiteral("User/remember"), true);
        s.setValue(QStringLiteral("User/name"), QStringLiteral("admin2"));
    }
    QVERIFY(PasswordStore::save(QStringLiteral("s3cret")) != PasswordStore::Where::Nowhere);
    LoginDialog dialog;
    auto *ui = dialog.loginWidget()->ui();
    QVERIFY(ui->checkBoxRemember->isChecked());
    QCOMPARE(ui->lineEditUsername->text(), QStringLiteral("admin2"));
    QCOMPARE(ui->lineEditPassword->text(), QStringLiteral("s3cret"));
    // save() reports where it put the password, so the password is removed through the same class
    // and not left to init(), which clears only the settings.
    PasswordStore::clear();
}

void tst_LoginDialog::setOpensConnectionSettings()
{
    LoginDialog dialog;
    dialog.show();
    QWidget *parent = nullptr;
    // Armed before the click, which does not return until the settings dialog is closed.
    TestSupport::answerModal<CommunicateSettingDialog>([&parent](CommunicateSettingDialog *settings) {
        parent = settings->parentWidget();
        settings->reject();
    });
    dialog.loginWidget()->ui()->pushButtonSet->click();
    QCOMPARE(parent, dialog.loginWidget());
    QVERIFY(!store().contains(QStringLiteral("Communicate/CommunicateType")));
}

void tst_LoginDialog::staleBoardFilesRemoved()
{
    const QString temp = HisiCommunication::getInstance()->getTemporaryDir();
    QVERIFY(QDir().mkpath(temp + QStringLiteral("/BKG/download")));
    QDir().rmdir(temp + QStringLiteral("/BKG/temp"));
    QFile stale(temp + QStringLiteral("/BKG/download/old.jpg"));
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.close();
    LoginDialog dialog;
    // Waits instead of checking at once, so the clean-up may also finish after the constructor has
    // returned. The file goes, its folder stays.
    QTRY_VERIFY(!QFile::exists(stale.fileName()));
    QVERIFY(QDir(temp + QStringLiteral("/BKG/download")).exists());
    QTRY_VERIFY(QDir(temp + QStringLiteral("/BKG/temp")).exists());
}

void tst_LoginDialog::refusedBeforeAnyTraffic_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    // The number picks the setup: 0 leaves the store empty, 1 points at the fake, 2 does the same
    // and then spoils the address.
    QTest::addColumn<int>("settings");
    QTest::addColumn<QString>("error");

    QTest::newRow("empty user") << "" << "917" << 1 << "User name cannot be empty!";
    QTest::newRow("empty password") << "qovet" << "" << 1 << "Password cannot be empty!";
    QTest::newRow("never set up") << "qovet" << "917" << 0 << "请先设置通讯方式！";
    QTest::newRow("bad address") << "qovet" << "917" << 2 << "IP地址不正确！";
}

void tst_LoginDialog::refusedBeforeAnyTraffic()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(int, settings);
    QFETCH(QString, error);

    if (settings == 1) {
        pointAtFake();
    } else if (settings == 2) {
        pointAtFake();
        QSettings s = store();
        // Begins as a valid address and goes on with braces, which frame the commands of this
        // protocol; a check of the beginning alone would let it pass.
        s.setValue(QStringLiteral("Communicate/IP"), QStringLiteral("127.0.0.1}{Rst"));
    }
    LoginDialog dialog;
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(login(dialog, name, password), error);
    // Faster than the pause after the disconnect datagram, so the refusal came before that step.
    // The form stays open and usable for another try, and neither a TCP connection nor a datagram
    // reached the fake.
    QVERIFY(timer.elapsed() < LoginWidget::kDisconnectPauseMs);
    QVERIFY(dialog.isVisible());
    QVERIFY(dialog.loginWidget()->isEnabled());
    QCOMPARE(m_fake->acceptedCount(), 0);
    QVERIFY(!m_udp.hasPendingDatagrams());
}

void tst_LoginDialog::connectFailureNamed_data()
{
    QTest::addColumn<bool>("stuck");
    QTest::addColumn<QString>("reason");
    QTest::newRow("refused") << false << QStringLiteral("连接被拒绝");
    QTest::newRow("no answer") << true << QStringLiteral("1 秒内无应答");
}

// The box says which processor was tried and why it failed; the link stays closed.
void tst_LoginDialog::connectFailureNamed()
{
    QFETCH(bool, stuck);
    QFETCH(QString, reason);
    // A port that refuses, or with stuck set one that leaves the connection hanging. The second
    // depends on how the system treats a busy loopback listener, hence the skip.
    const DeadPort dead(stuck);
    if (!dead.isValid())
        QSKIP("the loopback listener accepted every connection");
    const quint16 port = dead.port();
    QSettings s = store();
    s.setValue(QStringLiteral("Communicate/CommunicateType"), false);
    s.setValue(QStringLiteral("Communicate/IP"), QStringLiteral("127.0.0.1"));
    s.setValue(QStringLiteral("Communicate/Port"), port);
    s.sync();
    LoginDialog dialog;
    QCOMPARE(login(dialog, QStringLiteral("qovet"), QStringLiteral("917")),
             QStringLiteral("连接处理器 127.0.0.1:%1 失败：%2。").arg(port).arg(reason));
    QVERIFY(dialog.isVisible());
    QVERIFY(!ProcLinkManage::getInstance()->m_bConnected);
}

void tst_LoginDialog::fullLoginSplicing()
{
    pointAtFake();
    LoginDialog dialog;
    dialog.loginWidget()->ui()->checkBoxRemember->setChecked(true);
    LogCapture log;
    QElapsedTimer timer;
    timer.start();
    // The blanks around the name are dropped for the comparison with the accounts, but the
    // remembered name further down keeps them as typed.
    QCOMPARE(login(dialog, QStringLiteral(" qovet "), QStringLiteral("917")), QString());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
    QVERIFY(timer.elapsed() >= LoginWidget::kDisconnectPauseMs);

    // The disconnect datagram came before the TCP connection.
    QVERIFY(m_udp.hasPendingDatagrams());
    QByteArray datagram(int(m_udp.pendingDatagramSize()), '\0');
    m_udp.readDatagram(datagram.data(), datagram.size());
    QCOMPARE(datagram, QByteArray("{Disconnect:127.0.0.1}\r\n"));
    // There are 100 ms of slack: with the pause of 2000 ms, the first command may arrive from 1900
    // ms on the fake's clock.
    QVERIFY(m_fake->received().first().msecs >= LoginWidget::kDisconnectPauseMs - 100);

    const QStringList sent = words(m_fake->commands());
    // The device is asked first, reports are switched off before a file is read, and the larger
    // set of device data follows the two files. {Qnet} opens both the first part and this last
    // one.
    const QStringList expected {"{Qnet}", "{Qdevprop}", "{Subscribe:0}", "{File:R,User.dat}", "{File:R,Res.dat}",
                                "{Qnet}", "{Qinprop}", "{Qoutprop}", "{Qver}", "{Qrect}", "{Qpreset}", "{File:R,/S1}",
                                "{Qtext}", "{Qwnd}", "{File:R,Layout.dat}", "{File:R,Sg.dat}"};
    QCOMPARE(sent.join(QLatin1Char(' ')), expected.join(QLatin1Char(' ')));
    // Reports stay off until the main window subscribes; the heartbeat runs.
    QVERIFY(!sent.contains(QStringLiteral("{Subscribe:1}")));
    QCOMPARE(UserManager::getInstance()->getCurrent().name, QStringLiteral("qovet"));
    QVERIFY(log.contains(QStringLiteral("登录成功！")));

    QSettings s = store();
    QCOMPARE(s.value(QStringLiteral("User/remember")).toBool(), true);
    QCOMPARE(s.value(QStringLiteral("User/name")).toString(), QStringLiteral(" qovet "));
    // Whatever this key holds, the password must not be readable in it, while load() still returns
    // it.
    QVERIFY(!s.value(QStringLiteral("User/pwd")).toString().contains(QStringLiteral("917")));
    QCOMPARE(PasswordStore::load(), QStringLiteral("917"));
    // Looks for the password in quotes, because the bare digits could turn up by chance in a time
    // or a port number.
    for (const LogCapture::Entry &e : log.entries())
        QVERIFY2(!e.text.contains(QStringLiteral("\"917\"")), qPrintable(e.text));
    PasswordStore::clear();
}

void tst_LoginDialog::fullLoginMatrix()
{
    m_chassis->setDevice(1, 48);
    pointAtFake();
    LoginDialog dialog;
    QCOMPARE(login(dialog, QStringLiteral("qovet"), QStringLiteral("917")), QString());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(ProcLinkManage::getInstance()->isMatrix());
    const QStringList sent = words(m_fake->commands());
    const QStringList head {"{Qnet}", "{Qdevprop}", "{Subscribe:0}", "{File:R,User.dat}", "{File:R,Res.dat}", "{Qnet}"};
    QCOMPARE(sent.mid(0, head.size()), head);
    QVERIFY(!sent.contains(QStringLiteral("{Qrect}")));
    QVERIFY(sent.contains(QStringLiteral("{Qpreset}")));
}

void tst_LoginDialog::wrongPassword_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::newRow("wrong password") << "qovet" << "918";
    QTest::newRow("unknown user") << "nobody" << "917";
    // guest and g1 match the stored account, so this row is refused by the disabled flag alone.
    // The box says the same for all three rows and does not tell which part was wrong.
    QTest::newRow("disabled account") << "guest" << "g1";
}

void tst_LoginDialog::wrongPassword()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    pointAtFake();
    LoginDialog dialog;
    QCOMPARE(login(dialog, name, password), QStringLiteral("用户名或密码错误！"));
    QVERIFY(dialog.isVisible());
    // The fake learns of the closed connection through the event loop, so this check has to wait;
    // the link's own flag is read directly.
    QTRY_COMPARE(m_fake->connectionCount(), 0);
    QVERIFY(!ProcLinkManage::getInstance()->m_bConnected);
    QVERIFY(!m_files->writeCount(QStringLiteral("User.dat")));
    QVERIFY(!store().contains(QStringLiteral("User/remember")));
}

void tst_LoginDialog::missingAccountsGetDefault()
{
    // With no account file on the processor, the login writes one with the default account and
    // lets that user in. unreadableAccountsAbort() holds the opposite rule for a file that exists
    // but cannot be read.
    m_files->remove(QStringLiteral("User.dat"));
    pointAtFake();
    LoginDialog dialog;
    QCOMPARE(login(dialog, LoginWidget::defaultUserName(), LoginWidget::defaultPassword()), QString());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(m_files->writeCount(QStringLiteral("User.dat")), 1);
    std::set<NET_SDK::USER_INFO> written;
    QCOMPARE(UserManager::parse(m_files->content(QStringLiteral("User.dat")), written), DeviceListStatus::Loaded);
    QCOMPARE(int(written.size()), 1);
    const NET_SDK::USER_INFO account = *written.begin();
    QCOMPARE(account.index, 0);
    QCOMPARE(account.name, QStringLiteral("qovet"));
    QCOMPARE(account.password, QStringLiteral("917"));
    for (bool flag : account.flags)
        QVERIFY(flag);
}

void tst_LoginDialog::unreadableAccountsAbort_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("corrupt file") << int(FakeFileStore::ReadMode::WrongMagic);
    QTest::newRow("unanswered read") << int(FakeFileStore::ReadMode::Silent);
}

void tst_LoginDialog::unreadableAccountsAbort()
{
    QFETCH(int, mode);
    pointAtFake();
    m_files->setReadMode(FakeFileStore::ReadMode(mode));
    const QByteArray before = m_files->stored(QStringLiteral("User.dat"));
    LoginDialog dialog;
    QCOMPARE(login(dialog, QStringLiteral("qovet"), QStringLiteral("917")), QStringLiteral("获取数据失败！"));
    QVERIFY(dialog.isVisible());
    // Nothing replaced the accounts the processor holds.
    QCOMPARE(m_files->writeCount(QStringLiteral("User.dat")), 0);
    QCOMPARE(m_files->stored(QStringLiteral("User.dat")), before);
    QVERIFY(!words(m_fake->commands()).join(QLatin1Char(' ')).contains(QStringLiteral("File:W")));
}

void tst_LoginDialog::damagedResolutionsUseBuiltIn_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("matrix");
    NET_SDK::RESOLUTION_INFO one = ResolutionManager::defaultItem();
    one.index = 0;
    // A valid file with one record; two of the damaged versions are made from it by changing one
    // byte or cutting the end, so they differ from a good file in just that point.
    const QByteArray good = ResolutionManager::serialize({one});
    QByteArray otherVersion = good;
    otherVersion[7] = 0x01; // version word 1.0.0.1
    // The length is given because the text begins with zero bytes, where a C string would end:
    // four bytes plus the seven letters of garbage make 11.
    QTest::newRow("wrong magic") << QByteArray("\x00\x00\x00\x01garbage", 11) << false;
    QTest::newRow("other version") << otherVersion << false;
    QTest::newRow("records cut short") << good.left(good.size() - 9) << false;
    QTest::newRow("wrong magic, matrix") << QByteArray("\x00\x00\x00\x01garbage", 11) << true;
}

// A resolution list that was read and found damaged does not lock the login out: the built-in
// list stands in, the file on the processor stays as it is, and the operator is told once, by
// a box naming the file.
void tst_LoginDialog::damagedResolutionsUseBuiltIn()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, matrix);
    if (matrix)
        m_chassis->setDevice(1, 48);
    pointAtFake();
    m_files->setContent(QStringLiteral("Res.dat"), content);
    const QByteArray stored = m_files->stored(QStringLiteral("Res.dat"));
    LogCapture log;
    LoginDialog dialog;
    // Here the returned text is a notice and not a failure; the login has to be accepted all the
    // same.
    const QString notice = login(dialog, QStringLiteral("qovet"), QStringLiteral("917"));
    QCOMPARE(notice,
             QStringLiteral(
                 "处理器中的分辨率文件 Res.dat 已损坏，现使用内置分辨率列表；在分辨率管理中保存后将写入新的文件。"));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(log.count(notice, QtWarningMsg), 1);
    QVERIFY(log.contains(QStringLiteral("Res.dat is damaged"), QtWarningMsg));
    QCOMPARE(m_files->writeCount(QStringLiteral("Res.dat")), 0);
    QCOMPARE(m_files->stored(QStringLiteral("Res.dat")), stored);

    // In memory: the default list the mode would have written to a processor without a file.
    ResolutionManager *resolutions = ResolutionManager::getInstance();
    std::set<NET_SDK::RESOLUTION_INFO> builtIn;
    // The built-in list depends on the mode: a matrix gets the timing rows, the first being
    // 1280x720P@60, and splicing gets the list in the program's resources, read here with the same
    // parser.
    if (matrix) {
        QCOMPARE(resolutions->count(), ResolutionManager::kTimingRows);
        QCOMPARE(resolutions->name(0), QStringLiteral("1280x720P@60"));
    } else {
        QFile resource(QStringLiteral(":/data/resolutions.dat"));
        QVERIFY(resource.open(QIODevice::ReadOnly));
        QCOMPARE(ResolutionManager::parse(resource.readAll(), builtIn), DeviceListStatus::Loaded);
        QCOMPARE(resolutions->count(), int(builtIn.size()));
        QCOMPARE(resolutions->name(builtIn.begin()->index), builtIn.begin()->name);
    }
    // Replaced, not Loaded: the status keeps the difference between a list from the processor and
    // one that stands in for it.
    QCOMPARE(resolutions->lastLoadStatus(), DeviceListStatus::Replaced);
    // The rest of the login ran as usual.
    QVERIFY(words(m_fake->commands()).contains(QStringLiteral("{Qinprop}")));
    QCOMPARE(UserManager::getInstance()->getCurrent().name, QStringLiteral("qovet"));
}

// A read of the list that is not answered is a link failure, not a damaged file: the login
// stops and writes nothing.
void tst_LoginDialog::unansweredResolutionsAbort()
{
    pointAtFake();
    NET_SDK::RESOLUTION_INFO one = ResolutionManager::defaultItem();
    one.index = 0;
    m_files->setContent(QStringLiteral("Res.dat"), ResolutionManager::serialize({one}));
    // Only this file goes unanswered. If all reads were silent, the login would stop at the
    // accounts with the same text and not get to the resolutions.
    m_files->setReadMode(QStringLiteral("Res.dat"), FakeFileStore::ReadMode::Silent);
    LoginDialog dialog;
    QCOMPARE(login(dialog, QStringLiteral("qovet"), QStringLiteral("917")), QStringLiteral("获取数据失败！"));
    QVERIFY(dialog.isVisible());
    QCOMPARE(m_files->writeCount(QStringLiteral("Res.dat")), 0);
    QTRY_COMPARE(m_fake->connectionCount(), 0);
}

void tst_LoginDialog::standbyDeclinedAndWoken()
{
    pointAtFake();
    QJsonObject dev = FakeProcessor::defaultDevProp();
    dev[QStringLiteral("Standby")] = 1;
    const FakeResponse inStandby = FakeResponse::send(FakeProcessor::line(
        QJsonObject {{QStringLiteral("success"), 1}, {QStringLiteral("message"), QString()},
                     {QStringLiteral("data"), QStringLiteral("{Qdevprop}\r\n")}, {QStringLiteral("DevProp"), dev}}));
    m_fake->script("Qdevprop", {inStandby});

    // Declined: the link is closed, no message, the dialog stays.
    {
        LoginDialog dialog;
        bool shown = false;
        TestSupport::answerModal<StandbyDialog>([&shown](StandbyDialog *s) {
            shown = true;
            s->standbyWidget()->ui()->pushButtonCancel->click();
        });
        // No box came, so the text is empty as after a success; the visible dialog tells the two
        // apart.
        QCOMPARE(login(dialog, QStringLiteral("qovet"), QStringLiteral("917")), QString());
        QVERIFY(shown);
        QVERIFY(dialog.isVisible());
        QTRY_COMPARE(m_fake->connectionCount(), 0);
        QCOMPARE(m_fake->count("Dctrl"), 0);
        QCOMPARE(m_fake->count("File"), 0);
    }
    // Woken: the wake-up command, the device read once more, then the login goes on.
    m_fake->clearReceived();
    // The standby answer is scripted for both reads, so the login goes on after the wake-up
    // command even though the device still reports standby. The received list was emptied just
    // before, as the check below counts from its first command.
    m_fake->script("Qdevprop", {inStandby, inStandby});
    LoginDialog dialog;
    TestSupport::answerModal<StandbyDialog>(
        [](StandbyDialog *s) { s->standbyWidget()->ui()->pushButtonWakeup->click(); });
    QCOMPARE(login(dialog, QStringLiteral("qovet"), QStringLiteral("917")), QString());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const QStringList sent = words(m_fake->commands());
    // The second list stands in round brackets because QCOMPARE is a macro and would split the
    // braces at their commas.
    QCOMPARE(sent.mid(0, 5), (QStringList {"{Qnet}", "{Qdevprop}", "{Dctrl:1}", "{Qdevprop}", "{Subscribe:0}"}));
}

void tst_LoginDialog::notRememberedClears()
{
    {
        QSettings s = store();
        s.setValue(QStringLiteral("User/remember"), true);
        s.setValue(QStringLiteral("User/name"), QStringLiteral("qovet"));
    }
    // Old remembered data is put in place first; the point is that a successful login with the box
    // unticked removes it.
    QVERIFY(PasswordStore::save(QStringLiteral("917")) != PasswordStore::Where::Nowhere);
    pointAtFake();
    LoginDialog dialog;
    dialog.loginWidget()->ui()->checkBoxRemember->setChecked(false);
    QCOMPARE(login(dialog, QStringLiteral("qovet"), QStringLiteral("917")), QString());
    QSettings s = store();
    QCOMPARE(s.value(QStringLiteral("User/remember")).toBool(), false);
    QCOMPARE(s.value(QStringLiteral("User/name")).toString(), QString());
    QCOMPARE(s.value(QStringLiteral("User/pwd")).toString(), QString());
    QVERIFY(PasswordStore::load().isEmpty());
}

void tst_LoginDialog::serialLoginWithoutBoardLink()
{
    TestSupport::PtyPair pty;
    // The two ends are ready only after this wait; one is opened by the program, the other by the
    // fake, which then answers as over a cable.
    QVERIFY(pty.waitReady());
    const QString linkEnd = pty.linkEnd();
    QVERIFY(m_fake->attachSerial(pty.peerEnd()));
    // With this card a network login opens the board link, see boardLinkWithAdvancedCard(). It is
    // set here to show that a serial login leaves the link out even so.
    m_chassis->setAdvanced(true);
    {
        QSettings s = store();
        s.setValue(QStringLiteral("Communicate/CommunicateType"), true);
        s.setValue(QStringLiteral("Communicate/SerialPort"), linkEnd);
    }
    LogCapture log;
    LoginDialog dialog;
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(login(dialog, QStringLiteral("qovet"), QStringLiteral("917")), QString());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // No disconnect datagram, no pause, no board link.
    QVERIFY(timer.elapsed() < LoginWidget::kDisconnectPauseMs);
    QVERIFY(!m_udp.hasPendingDatagrams());
    QVERIFY(!ProcLinkManage::getInstance()->m_bTcp);
    QVERIFY(ProcLinkManage::getInstance()->isAdvanceCtrlCard());
    QVERIFY(!HisiCommunication::getInstance()->isLogin());
    QVERIFY(!log.contains(QStringLiteral("获取视频流失败！")));
    // Closed here and not left to cleanup(), because the terminal pair is a local object and is
    // gone before cleanup() runs.
    ProcLinkManage::getInstance()->closeConnection();
}

void tst_LoginDialog::boardLinkWithAdvancedCard()
{
    m_chassis->setAdvanced(true);
    pointAtFake();
    HisiCommunication *board = HisiCommunication::getInstance();

    // A media board that answers: the board link is opened.
    {
        FakeMediaBoard media;
        // The board object is shared, so the port set here stays until it is changed; the last
        // line puts the default back.
        board->setServerPort(media.port());
        LoginDialog dialog;
        QCOMPARE(login(dialog, QStringLiteral("qovet"), QStringLiteral("917")), QString());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(board->isLogin());
        // Both links are closed before the media board goes out of scope, and the wait makes sure
        // that the second login meets a fake with no old connection.
        board->closeConnection();
        ProcLinkManage::getInstance()->closeConnection();
        QTRY_COMPARE(m_fake->connectionCount(), 0);
    }
    // None listening: a warning in the log, and the login goes on without it.
    {
        // Listening gives a free port from the system and closing leaves it with no listener, so
        // the connection to it fails.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 closedPort = probe.serverPort();
        probe.close();
        board->setServerPort(closedPort);
        while (m_udp.hasPendingDatagrams())
            m_udp.receiveDatagram();
        LogCapture log;
        LoginDialog dialog;
        QCOMPARE(login(dialog, QStringLiteral("qovet"), QStringLiteral("917")), QString());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!board->isLogin());
        QVERIFY(log.contains(QStringLiteral("获取视频流失败！"), QtWarningMsg));
    }
    board->setServerPort(HisiCommunication::kDefaultPort);
}

void tst_LoginDialog::serialPortMissing()
{
    {
        QSettings s = store();
        s.setValue(QStringLiteral("Communicate/CommunicateType"), true);
        // Nothing exists at this path, so opening the port is what fails. The disconnect datagram
        // belongs to the network way and must not be sent here.
        s.setValue(QStringLiteral("Communicate/SerialPort"), QStringLiteral("/nonexistent/ttyX"));
    }
    LoginDialog dialog;
    QCOMPARE(login(dialog, QStringLiteral("qovet"), QStringLiteral("917")), QStringLiteral("打开串口失败！"));
    QVERIFY(dialog.isVisible());
    QVERIFY(!m_udp.hasPendingDatagrams());
}

QTEST_MAIN(tst_LoginDialog)
#include "tst_LoginDialog.moc"
