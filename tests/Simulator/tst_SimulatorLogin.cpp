// The Client's login against the Simulator program with each bundled chassis, set up as
// scripts/run-client.sh does it: the Simulator writes the connection settings into the Client's
// settings folder, the login dialog offers the default account, and the login reaches the
// main window with the tabs of the mode, the board link on the Simulator's board port; the
// firmware page upgrades the control card and, through the board's telnet login, the media board.
#include "Shell/ClientStartup.h"
#include "FirmwareFile.h"
#include "HisiCommunication.h"
#include "Shell/LoginDialog.h"
#include "Shell/MainWindow.h"
#include "Common/MessageBoxDialog.h"
#include "ProcLinkManage.h"
#include "Screenshot.h"
#include "SimulatorProcess.h"
#include "Settings/UpgradeWidget.h"
#include "ui_LoginDialog.h"
#include "ui_MessageBoxDialog.h"

#include <TinyTabWidget.h>

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QStringList tabTexts(QCanpool::TinyTabWidget *tabs)
{
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i)
        texts << tabs->tabText(i);
    return texts;
}

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

} // namespace

class tst_SimulatorLogin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void loginReachesMainWindow_data();
    void loginReachesMainWindow();

private:
    SimulatorProcess m_simulator;
    QPointer<MainWindow> m_window;
    quint16 m_boardPort = 0;
};

void tst_SimulatorLogin::initTestCase()
{
    ClientStartup::initResources();
    UpgradeWidget::Timing firmware;
    firmware.telnetPause = 30;
    UpgradeWidget::setTiming(firmware);
    QSettings(QStringLiteral("zq"), QStringLiteral("Tessellon")).clear();
    // The board link reads its port once, when it is first used: one port for both chassis.
    m_boardPort = freePort();
    QVERIFY(m_boardPort);
}

void tst_SimulatorLogin::cleanup()
{
    if (m_window) {
        m_window->close();
        QTRY_VERIFY(!m_window);
    }
    ProcLinkManage::getInstance()->closeConnection();
    HisiCommunication::getInstance()->closeConnection();
    QCoreApplication::processEvents();
    QCOMPARE(m_simulator.stop(), 0);
}

void tst_SimulatorLogin::loginReachesMainWindow_data()
{
    QTest::addColumn<QString>("chassis");
    QTest::addColumn<QStringList>("tabs");
    QTest::addColumn<int>("inputs");
    QTest::addColumn<QStringList>("walls");
    QTest::addColumn<int>("routes");
    // 16 inputs, and the two ports of the IP decoder card.
    QTest::newRow("splicing") << "splicing"
                              << QStringList {"Programming", "Device", "Configuration", "Peripherals", "Settings"}
                              << 18 << QStringList {"Control room", "Lobby"} << 0;
    QTest::newRow("matrix") << "matrix" << QStringList {"Switch", "Device", "Peripherals", "Settings"} << 16
                            << QStringList {} << 16;
}

void tst_SimulatorLogin::loginReachesMainWindow()
{
    QFETCH(QString, chassis);
    QFETCH(QStringList, tabs);
    QFETCH(int, inputs);
    QFETCH(QStringList, walls);
    QFETCH(int, routes);
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    QVERIFY(!config.isEmpty());
    QVERIFY2(m_simulator.start({QStringLiteral("--chassis"), SimulatorProcess::chassisFile(chassis),
                                QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--board-port"),
                                QString::number(m_boardPort), QStringLiteral("--point-client"), config,
                                QStringLiteral("--verbose")}),
             qPrintable(m_simulator.errors()));
    const quint16 port = m_simulator.port(QStringLiteral("processor"));
    QVERIFY(port);
    QCOMPARE(m_simulator.port(QStringLiteral("board link")), m_boardPort);

    const QSettings settings(QStringLiteral("zq"), QStringLiteral("Tessellon"));
    QCOMPARE(settings.value(QStringLiteral("Communicate/CommunicateType")).toBool(), false);
    QCOMPARE(settings.value(QStringLiteral("Communicate/IP")).toString(), QStringLiteral("127.0.0.1"));
    QCOMPARE(settings.value(QStringLiteral("Communicate/Port")).toInt(), int(port));

    LoginDialog dialog;
    auto *ui = dialog.loginWidget()->ui();
    // The default account is offered; a fresh data folder makes the Client write it.
    QCOMPARE(ui->lineEditUsername->text(), LoginWidget::defaultUserName());
    ui->lineEditPassword->setText(LoginWidget::defaultPassword());
    QString error;
    QTimer watcher;
    connect(&watcher, &QTimer::timeout, [&error] {
        if (auto *box = qobject_cast<MessageBoxDialog *>(QApplication::activeModalWidget())) {
            error = box->messageWidget()->ui()->labelMsg->text();
            box->messageWidget()->ui()->pushButtonOk->click();
        }
    });
    watcher.start(20);
    dialog.show();
    ui->pushButtonOk->click();
    watcher.stop();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    // As start-up does after the first login, without the single-instance application.
    m_window = MainWindow::getInstance();
    emit ProcLinkManage::getInstance()->Initialized();
    m_window->resize(1280, 800);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QCOMPARE(tabTexts(m_window->mainTabWidget()), tabs);
    QVERIFY(HisiCommunication::getInstance()->isLogin());
    QCOMPARE(HisiCommunication::getInstance()->serverPort(), m_boardPort);
    QTest::qWait(100);
    QVERIFY(!TestSupport::saveScreenshot(m_window, QStringLiteral("simulator_login_%1").arg(chassis)).isEmpty());

    // The Client holds the chassis of the file, and the Simulator knew every command it got.
    ProcLinkManage *link = ProcLinkManage::getInstance();
    int present = 0;
    for (const NET_SDK::_CARD_PORT_INFO &port : link->getInputCardPortList(false))
        present += port.type >= 1 && port.type <= 253 ? 1 : 0;
    QCOMPARE(present, inputs);
    QStringList names;
    if (!walls.isEmpty()) {
        for (const NET_SDK::_SCREEN_GROUP_INFO &group : link->getScreenGroupInfoList(false)) {
            names << group.name;
            QCOMPARE(int(group.cells.size()), 4);
        }
        QCOMPARE(names, walls);
    }
    QCOMPARE(int(link->getMatrixStatus(false).size()), routes);

    // Firmware of the control card's FPGA, then of the media board after its telnet login.
    auto *upgrade = m_window->settingTabWidget()->findChild<UpgradeWidget *>();
    QVERIFY(upgrade);
    QTemporaryDir dir;
    const QByteArray payload = TestSupport::payloadOf(3000);
    for (const char *name : {"ctrl.bit", "board.hex"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(TestSupport::firmware(payload, name[0] == 'c' ? "KQ(CTRL)" : "KQ(CTRL_HISI)"));
    }
    QVERIFY(upgrade->upgrade(QStringLiteral("fpga"), QStringLiteral("ctrl"), 0, -1, dir.filePath(QStringLiteral("ctrl.bit"))));
    QVERIFY(upgrade->upgrade(QStringLiteral("hisi"), QStringLiteral("ctrl"), 0, -1, dir.filePath(QStringLiteral("board.hex"))));
    QTRY_VERIFY(m_simulator.output().contains(QLatin1String("board <- type 7 subtype 3, 3000 bytes; code 1")));
    QVERIFY(m_simulator.output().contains(QLatin1String("<- {Upgrade:2,1,0,0,3000}\n")));

    const QString log = m_simulator.output();
    QVERIFY(log.contains(QLatin1String("<- {Qdevprop}")));
    QVERIFY2(!log.contains(QLatin1String("unknown command")), qPrintable(log));
}

QTEST_MAIN(tst_SimulatorLogin)
#include "tst_SimulatorLogin.moc"
