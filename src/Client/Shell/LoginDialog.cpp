/*
 * Shows the login form and runs the whole login from one button handler: check the input, open a
 * serial or TCP link, read network and device data, load accounts and resolutions, verify the
 * user, then read the initial data. The accounts come from the processor, so the link is opened
 * before the password can be checked, and a refused login closes it again. What is read stays in
 * the singletons for link, users and resolutions, where the main window finds it. Failures go
 * through one helper that shows the reason and notes the field to focus.
 */
#include "LoginDialog.h"

#include "AutoReport.h"
#include "Common/MessageBoxDialog.h"
#include "Common/WaitScope.h"
#include "Common/WindowPlacement.h"
#include "CommunicateSettingDialog.h"
#include "FancyBar.h"
#include "Helper.h"
#include "HisiCommunication.h"
#include "PasswordStore.h"
#include "Preview/PreviewManage.h"
#include "ProcLinkManage.h"
#include "ResolutionManager.h"
#include "StandbyDialog.h"
#include "Theme.h"
#include "UserManager.h"
#include "ui_LoginDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QSettings>
#include <QTimer>
#include <QUdpSocket>

#ifndef TESSELLON_DEFAULT_USER
#define TESSELLON_DEFAULT_USER "qovet"
#endif
#ifndef TESSELLON_DEFAULT_PASSWORD
#define TESSELLON_DEFAULT_PASSWORD "917"
#endif

namespace {

// The constructor, remember() and the login handler build their QSettings from this pair, so they
// share one store. Changing either string makes settings saved earlier unreachable.
const char *const kOrganization = "zq";
const char *const kApplication = "Tessellon";

// Runs pending events between two blocking login steps, so that the wait mask can repaint. Queued
// slots may run here too, so a step must not assume that nothing happened since the one before.
void pump()
{
    QCoreApplication::processEvents();
}

// Builds an account with every right flag set. The login uses index -1 for the typed candidate
// that goes to verify(), and index 0 for the default account written to the processor.
NET_SDK::USER_INFO account(const QString &name, const QString &password, int index)
{
    NET_SDK::USER_INFO user;
    user.index = index;
    user.name = name;
    user.password = password;
    user.comment.clear();
    for (bool &flag : user.flags)
        flag = true;
    return user;
}

} // namespace

LoginDialog::LoginDialog(QWidget *parent)
    : QCanpool::FancyDialog(parent)
{
    resize(480, 360);
    setWindowTitle(tr("Tessellon"));
    setWidgetResizable(false);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    m_widget = new LoginWidget(this);
    setCentralWidget(m_widget);
    m_widget->setFocus();
    m_widget->ui()->lineEditPassword->setFocus();
    fancyBar()->setHoverColor(Theme::g_fancyBarHoverColor);
    fancyBar()->setPressColor(Theme::g_fancyBarPressColor);
    fancyBar()->setTextColor(Theme::g_fancyBarTextColor);
    fancyBar()->setBackgroundColor(Theme::g_fancyBarBackgroundColor);
    if (!QDir(QStringLiteral("./data")).exists())
        QDir().mkpath(QStringLiteral("./data"));
    // Often the first window of the Client: masks and boxes are placed on it.
    WindowPlacement::keepAskedPosition(this);
}

LoginWidget::LoginWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::LoginDialog)
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("LoginWidget"));
    m_ui->lineEditUsername->setText(defaultUserName());
    // Validators act on typing and pasting, not on setText(): names take ASCII letters and digits,
    // passwords anything but the space character.
    m_ui->lineEditUsername->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[a-zA-Z0-9]+$")), this));
    m_ui->lineEditPassword->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^ ]+$")), this));
    // Runs from the event loop, so the constructor does not wait for the file work. With this
    // widget as context, the call is dropped if the form is destroyed within the 100 ms.
    QTimer::singleShot(100, this, &LoginWidget::cleanFolders);

    QSettings settings{QString::fromLatin1(kOrganization), QString::fromLatin1(kApplication)};
    settings.beginGroup(QStringLiteral("User"));
    const bool remembered = settings.value(QStringLiteral("remember"), false).toBool();
    m_ui->checkBoxRemember->setChecked(remembered);
    // Replaces the default name set above. Without the option the default name stays and the
    // password field is left empty.
    if (remembered) {
        m_ui->lineEditUsername->setText(settings.value(QStringLiteral("name")).toString());
        m_ui->lineEditPassword->setText(PasswordStore::load());
    }
    settings.endGroup();
}

LoginWidget::~LoginWidget()
{
    delete m_ui;
}

QString LoginWidget::defaultUserName()
{
    return QStringLiteral(TESSELLON_DEFAULT_USER);
}

QString LoginWidget::defaultPassword()
{
    return QStringLiteral(TESSELLON_DEFAULT_PASSWORD);
}

void LoginWidget::setNotice(const QString &text)
{
    m_ui->labelNotice->setText(text);
    m_ui->labelNotice->setVisible(!text.isEmpty());
}

void LoginWidget::setUserName(const QString &name)
{
    m_ui->lineEditUsername->setText(name);
    m_ui->lineEditPassword->setFocus();
}

QString LoginWidget::connectFailure()
{
    const ProcLinkManage *link = ProcLinkManage::getInstance();
    switch (link->lastConnectError()) {
    case QAbstractSocket::ConnectionRefusedError:
        return tr("连接被拒绝");
    case QAbstractSocket::SocketTimeoutError:
        // connectWait is in milliseconds; dividing by 1000.0 keeps the fraction, so 1500 is shown
        // as 1.5.
        return tr("%1 秒内无应答").arg(link->timings().connectWait / 1000.0);
    case QAbstractSocket::HostNotFoundError:
        return tr("找不到该地址");
    case QAbstractSocket::NetworkError:
        return tr("网络不可达");
    default:
        return link->lastConnectErrorString();
    }
}

void LoginWidget::cleanFolders()
{
    const QString temp = HisiCommunication::getInstance()->getTemporaryDir();
    qDebug() << "temp dir =" << temp;
    for (const QString &sub : {QStringLiteral("/BKG/download"), QStringLiteral("/BKG/temp")}) {
        QDir dir(temp + sub);
        if (!dir.exists()) {
            dir.mkpath(QStringLiteral("."));
            continue;
        }
        // Removes files, hidden and system ones included; subfolders and their contents stay.
        for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
            dir.remove(name);
    }
}

void LoginWidget::fail(const QString &text, bool closeLink, int line, const char *function, QLineEdit *retry)
{
    if (closeLink)
        ProcLinkManage::getInstance()->closeConnection();
    // The dialog says why the last attempt failed, in place of what it said before (a lost link,
    // an earlier failure).
    setNotice(text);
    // __FILE__ is expanded here while line and function come from the caller, so fail() gives a
    // correct position only for callers in this file.
    MessageBoxDialog::error(this, text, __FILE__, line, function);
    m_retryField = retry ? retry : m_ui->lineEditPassword;
}

void LoginWidget::sendDisconnect(const QString &address, quint16 port)
{
    // Tells a processor that still holds a link of this Client to drop it. The socket lives
    // through the pause so that answers are logged, and goes with this attempt.
    QUdpSocket socket;
    // The handler refers to the local socket. The socket is also the context object, so the
    // connection ends with it and cannot outlive the reference.
    QObject::connect(&socket, &QUdpSocket::readyRead, &socket, [&socket] {
        while (socket.hasPendingDatagrams()) {
            // One readyRead can stand for several datagrams, hence the loop. The buffer is sized
            // to the waiting datagram because readDatagram() discards what does not fit.
            QByteArray bytes(int(socket.pendingDatagramSize()), '\0');
            QHostAddress from;
            quint16 fromPort = 0;
            socket.readDatagram(bytes.data(), bytes.size(), &from, &fromPort);
            qDebug() << "data recv udp:" << from.toString().remove(QStringLiteral("::ffff:")) << fromPort << bytes;
        }
    });
    // The address in the text is the target's own. A 13-character address gives 28 bytes: 12
    // before it, 13 for it and 3 after it.
    const QByteArray datagram = QStringLiteral("{Disconnect:%1}\r\n").arg(address).toUtf8();
    // A failed write returns -1, which is only logged: the caller tries the TCP connection in any
    // case.
    const qint64 written = socket.writeDatagram(datagram, QHostAddress(address), port);
    qDebug() << "data send udp:" << address << port << "write return size =" << written
             << ", data size =" << datagram.size() << datagram;
    Helper::Sleep(kDisconnectPauseMs);
}

void LoginWidget::remember()
{
    QSettings settings{QString::fromLatin1(kOrganization), QString::fromLatin1(kApplication)};
    settings.beginGroup(QStringLiteral("User"));
    const bool checked = m_ui->checkBoxRemember->isChecked();
    settings.setValue(QStringLiteral("remember"), checked);
    // Unchecked, the name is overwritten with an empty string and the stored password is cleared,
    // so the entries of an earlier login do not stay behind.
    settings.setValue(QStringLiteral("name"), checked ? m_ui->lineEditUsername->text() : QString());
    settings.endGroup();
    settings.sync();
    if (checked)
        PasswordStore::save(m_ui->lineEditPassword->text());
    else
        PasswordStore::clear();
}

void LoginWidget::on_pushButtonOk_clicked()
{
    // After a failure the field to type into next takes the focus, once the wait mask (which
    // disables the form) has gone: this guard ends after it.
    m_retryField = nullptr;
    const auto focusRetry = qScopeGuard([this] {
        if (!m_retryField)
            return;
        m_retryField->setFocus(Qt::OtherFocusReason);
        m_retryField->selectAll();
        m_retryField = nullptr;
    });
    const QString name = m_ui->lineEditUsername->text().trimmed();
    const QString password = m_ui->lineEditPassword->text().trimmed();
    if (name.isEmpty()) {
        fail(tr("User name cannot be empty!"), false, __LINE__, Q_FUNC_INFO, m_ui->lineEditUsername);
        return;
    }
    if (password.isEmpty()) {
        fail(tr("Password cannot be empty!"), false, __LINE__, Q_FUNC_INFO);
        return;
    }
    const NET_SDK::USER_INFO candidate = account(name, password, -1);

    QSettings settings{QString::fromLatin1(kOrganization), QString::fromLatin1(kApplication)};
    settings.beginGroup(QStringLiteral("Communicate"));
    // Without this test a Client that was never configured would fall through to the defaults
    // below and try TCP with the default address.
    if (!settings.contains(QStringLiteral("CommunicateType"))) {
        fail(tr("请先设置通讯方式！"), false, __LINE__, Q_FUNC_INFO);
        return;
    }

    WaitScope mask(this, this, parentWidget());
    if (!mask)
        return;

    ProcLinkManage *link = ProcLinkManage::getInstance();
    const bool serial = settings.value(QStringLiteral("CommunicateType"), false).toBool();
    QString address;
    if (serial) {
        const QString port = settings.value(QStringLiteral("SerialPort"), QString()).toString();
        if (!link->openSerialPort(port)) {
            fail(tr("打开串口失败！"), false, __LINE__, Q_FUNC_INFO);
            return;
        }
    } else {
        address = settings.value(QStringLiteral("IP"), QStringLiteral("192.168.1.200")).toString().trimmed();
        // Text that is not a number becomes 0 and is refused below. The range check also protects
        // the cast: 70000 as quint16 would turn into 4464.
        const int port = settings.value(QStringLiteral("Port"), 5000).toInt();
        // Nothing goes out to an address or port the settings do not hold in valid form.
        if (!Helper::isIP(address) || port < 1 || port > 65535) {
            fail(tr("IP地址不正确！"), false, __LINE__, Q_FUNC_INFO);
            return;
        }
        sendDisconnect(address, quint16(port));
        if (!link->connectTcpServer(address, quint16(port))) {
            // connectFailure() is evaluated as an argument, before fail() closes the link, so the
            // text describes the attempt that failed.
            fail(tr("连接处理器 %1 失败：%2。").arg(QStringLiteral("%1:%2").arg(address).arg(port), connectFailure()),
                 true, __LINE__, Q_FUNC_INFO);
            return;
        }
    }
    settings.endGroup();
    pump();

    if (!link->getNetCfg(true)) {
        fail(tr("获取数据失败！"), true, __LINE__, Q_FUNC_INFO);
        return;
    }
    pump();
    NET_SDK::PDEV_INFO dev = link->getDevInfo(true);
    if (!dev) {
        fail(tr("获取数据失败！"), true, __LINE__, Q_FUNC_INFO);
        return;
    }
    if (dev->standby != 0) {
        StandbyDialog standby(this);
        // Declining is the operator's choice, not an error: the link is closed without a message
        // and the form stays open for another attempt.
        if (standby.exec() != QDialog::Accepted) {
            link->closeConnection();
            return;
        }
        link->getDevInfo(true);
    }
    pump();

    AutoReport report;
    pump();
    UserManager *users = UserManager::getInstance();
    if (!users->loadData()) {
        pump();
        // Only a processor that positively has no account file gets the default account; a
        // read that failed otherwise must not overwrite the accounts it holds.
        if (users->lastLoadStatus() != DeviceListStatus::NoFile
            || !users->addUser(account(defaultUserName(), defaultPassword(), 0), true)) {
            fail(tr("获取数据失败！"), true, __LINE__, Q_FUNC_INFO);
            return;
        }
    }
    pump();
    ResolutionManager *resolutions = ResolutionManager::getInstance();
    // A damaged list does not lock the login out: the built-in one stands in, the file stays as
    // it is until the resolution page saves, and the operator is told once the login is done.
    bool damagedResolutions = false;
    if (!resolutions->loadData()) {
        pump();
        const DeviceListStatus status = resolutions->lastLoadStatus();
        damagedResolutions = status == DeviceListStatus::Corrupt && resolutions->useBuiltIn();
        // After a failed load the login goes on in two cases: Corrupt with the built-in list in
        // use, or NoFile with a successful import. The short-circuit keeps import() from running
        // for any other status.
        if (!damagedResolutions && (status != DeviceListStatus::NoFile || !resolutions->import())) {
            fail(tr("获取数据失败！"), true, __LINE__, Q_FUNC_INFO);
            return;
        }
    }
    pump();
    if (!users->verify(candidate)) {
        fail(tr("用户名或密码错误！"), true, __LINE__, Q_FUNC_INFO);
        return;
    }
    qDebug() << "登录成功！";
    pump();
    qDebug() << "初始化数据开始！";
    pump();
    if (!link->getInitData()) {
        fail(tr("初始化数据失败！"), true, __LINE__, Q_FUNC_INFO);
        return;
    }
    // On a serial link the address is empty, so there is no host to connect the video to.
    if (!serial && link->isAdvanceCtrlCard()) {
        if (HisiCommunication::getInstance()->connectTcpServer(address)) {
            pump();
            const QSettings settings{QString::fromLatin1(kOrganization), QString::fromLatin1(kApplication)};
            if (settings.value(QStringLiteral("Advance/Preview"), true).toBool()) {
                PreviewManage *preview = PreviewManage::getInstance();
                preview->init();
                preview->setHostAddress(address);
                pump();
            }
        } else {
            // Missing video does not fail the login; the preview is just not set up here.
            qWarning() << "获取视频流失败！";
        }
    }
    qDebug() << "初始化数据完成！";
    pump();
    link->startHeart();
    pump();

    // Stored only after a complete login, so a rejected password does not replace the remembered
    // one.
    remember();
    if (damagedResolutions) {
        MessageBoxDialog::warning(
            this,
            tr("处理器中的分辨率文件 %1 已损坏，现使用内置分辨率列表；在分辨率管理中保存后将写入新的文件。")
                .arg(QStringLiteral("Res.dat")),
            __FILE__, __LINE__, Q_FUNC_INFO);
    }
    report.setFlag(false);
    // Ends the exec() of the surrounding dialog with Accepted, which MainWindow::disconnected()
    // takes as a finished login.
    if (auto *frame = qobject_cast<QDialog *>(parentWidget()))
        frame->accept();
}

void LoginWidget::on_pushButtonSet_clicked()
{
    CommunicateSettingDialog dialog(this);
    dialog.exec();
}
