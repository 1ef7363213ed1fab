// The control card page against the simulated chassis: the versions and, in matrix mode only,
// the LCD lines shown from the cache; standby accepted (the shell's notice, woken again) and
// refused; the LCD lines with their blanks, filter and refusal, read back by a fresh login; the
// network settings with their checks, the "{Setnet:" line and the connection settings kept, an
// unchanged form, a refusal, and Ok when the settings could not be read at show time.
#include "Device/CtrlCardSettingsWidget.h"
#include "DeviceFixture.h"
#include "Shell/StandbyDialog.h"
#include "ui_CtrlCardSettingsWidget.h"
#include "ui_StandbyDialog.h"

#include <QSettings>

using namespace DeviceTest;

namespace {

// Each call opens its own object on the same organisation and application names, so a check made
// after the page has written looks at the shared settings. QSettings cannot be copied; it leaves
// here as a temporary that the caller uses or binds directly.
QSettings store()
{
    return QSettings(QStringLiteral("zq"), QStringLiteral("Tessellon"));
}

// The given line echoed with result 0, ready for the fake's script(). Scripts are keyed by command
// name, so it has to be set before the click that sends the command.
FakeResponse refusal(const QByteArray &line)
{
    return FakeResponse::send(FakeProcessor::echo(line, 0));
}

} // namespace

// Every test row logs in afresh: init() empties the stored settings, the test opens the page
// through the shared fixture, and cleanup() ends the session.
class tst_CtrlCardSettingsWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void shown_data();
    void shown();
    void standby_data();
    void standby();
    void lcdLine_data();
    void lcdLine();
    void lcdFilter();
    void network_data();
    void network();
    void networkRefused();
    void networkNotHeldAtShow_data();
    void networkNotHeldAtShow();

private:
    CtrlCardSettingsWidget *open(int mode, const std::function<void(FakeChassis *)> &configure = {});
    static void type(QLineEdit *edit, const QString &text);

    // Shared by all rows, so a session left running by one row would reach into the next;
    // cleanup() stops it.
    Fixture m_f;
};

void tst_CtrlCardSettingsWidget::initTestCase()
{
    Fixture::initTestCase();
}

// Runs before each data row, not once per test function. The network rows that expect nothing
// stored check that "Communicate/IP" is absent, which an address kept from an earlier row would
// break.
void tst_CtrlCardSettingsWidget::init()
{
    QSettings s = store();
    s.clear();
    s.sync();
}

// QtTest calls this also after a failed QVERIFY or QCOMPARE, which return from the test at once; a
// stop() at the end of a test would then be skipped.
void tst_CtrlCardSettingsWidget::cleanup()
{
    m_f.stop();
}

// Logs in to a chassis of type 48 and shows the Device tab, relying on the control card page being
// the one current there at first. Null when the login fails, the tab does not show or another page
// is current, so callers check it before use. `configure` runs before the login, so what it sets
// is part of what the login reads.
CtrlCardSettingsWidget *tst_CtrlCardSettingsWidget::open(int mode, const std::function<void(FakeChassis *)> &configure)
{
    if (!m_f.open(48, {}, mode, configure))
        return nullptr;
    DeviceWindow *device = m_f.showDevice();
    return device ? qobject_cast<CtrlCardSettingsWidget *>(device->currentPage()) : nullptr;
}

// Replaces the text by key events, so that each character passes the edit's validator and length
// limit as an operator's typing does.
void tst_CtrlCardSettingsWidget::type(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

void tst_CtrlCardSettingsWidget::shown_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("splicing") << 2;
    QTest::newRow("matrix") << 1;
}

void tst_CtrlCardSettingsWidget::shown()
{
    QFETCH(int, mode);
    // The names are put into the chassis before the login; set afterwards they would not be in the
    // data the page is filled from.
    CtrlCardSettingsWidget *page = open(mode, [](FakeChassis *chassis) {
        chassis->replay("{Rename:5,1,Hall A}");
        chassis->replay("{Rename:5,2,Wall 2}");
    });
    QVERIFY(page);
    auto *ui = page->ui();
    QCOMPARE(ui->labelHardVer->text(), QStringLiteral("VCH"));
    QCOMPARE(ui->labelFpgaVer->text(), QStringLiteral("VCF"));
    QCOMPARE(ui->labelSoftVer->text(), QStringLiteral("VCM"));
    QCOMPARE(ui->lineEditIP->text(), QStringLiteral("127.0.0.1"));
    QCOMPARE(ui->lineEditSubmask->text(), QStringLiteral("255.0.0.0"));
    QCOMPARE(ui->lineEditGateway->text(), QStringLiteral("127.0.0.254"));
    QCOMPARE(ui->spinBoxPort->value(), 5000);
    QVERIFY(!ui->spinBoxPort->isEnabled());
    QVERIFY(!ui->lineEditMAC->isEnabled());
    // Shown with dashes, while the "{Setnet:" line expected in network() carries the same address
    // with colons.
    QCOMPARE(ui->lineEditMAC->displayText(), QStringLiteral("00-1A-2B-3C-4D-5E"));
    // isVisible() is true only when all parents are visible too, so the matrix row also depends on
    // the tab really being shown.
    QCOMPARE(ui->groupBoxLcdDisplay->isVisible(), mode == 1);
    if (mode == 1) {
        QCOMPARE(ui->lineEditLcdLine1->text(), QStringLiteral("Hall A"));
        QCOMPARE(ui->lineEditLcdLine2->text(), QStringLiteral("Wall 2"));
    }
    // The fixture cleared the received lines after the login, so anything here would come from
    // showing the page. lines() leaves out "{Qnet}" and the subscriptions.
    QCOMPARE(m_f.lines(), QList<QByteArray>());
    if (mode == 1)
        QVERIFY(!TestSupport::saveScreenshot(m_f.window, QStringLiteral("device_control_card_matrix")).isEmpty());
}

void tst_CtrlCardSettingsWidget::standby_data()
{
    QTest::addColumn<bool>("accepted");
    QTest::newRow("accepted, then woken") << true;
    QTest::newRow("refused") << false;
}

void tst_CtrlCardSettingsWidget::standby()
{
    QFETCH(bool, accepted);
    CtrlCardSettingsWidget *page = open(2);
    QVERIFY(page);
    BoxRecorder boxes;
    if (!accepted)
        m_f.fake->script("Dctrl", {refusal("{Dctrl:0}")});
    bool noticed = false;
    // Set up before the click, so that the notice is answered even if it opens while the click is
    // still being handled. Its wake-up button is what leads to "{Dctrl:1}". The refused row
    // expects no notice and gives up after 300 ms.
    QPointer<QTimer> notice = TestSupport::answerModal<StandbyDialog>([&noticed](StandbyDialog *dialog) {
        noticed = true;
        dialog->standbyWidget()->ui()->pushButtonWakeup->click();
    }, accepted ? TestSupport::kModalTimeoutMs : 300);
    // No question first: one click puts the processor into standby.
    page->ui()->pushButtonStandby->click();
    if (accepted) {
        QTRY_VERIFY(noticed);
        QTRY_COMPARE(m_f.lines(), QList<QByteArray>({"{Dctrl:0}", "{Dctrl:1}"}));
        QVERIFY(!m_f.chassis->standby());
        QCOMPARE(boxes.texts(), QStringList());
    } else {
        QCOMPARE(m_f.lines(), QList<QByteArray>({"{Dctrl:0}"}));
        QCOMPARE(boxes.texts(), QStringList({"Critical: 进入待机模式失败！"}));
        // Longer than the 300 ms the answerer looks for a notice, so one opening late would still
        // have been seen before the next check.
        QTest::qWait(400);
        QVERIFY(!noticed);
    }
    delete notice;
}

// `sent` is compared byte for byte. "  Hall B " loses its last blank but keeps the two in front,
// giving "{Rename:5,2,  Hall B}". After a refusal the edit keeps even the trailing blanks that
// were cut from the line.
void tst_CtrlCardSettingsWidget::lcdLine_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("shown"); // the edit afterwards
    QTest::newRow("trailing blanks cut") << 1 << "ABC   " << QByteArray("{Rename:5,1,ABC}") << false << "ABC";
    QTest::newRow("leading blanks stay") << 2 << "  Hall B " << QByteArray("{Rename:5,2,  Hall B}") << false << "  Hall B";
    QTest::newRow("refused, as typed") << 1 << "ABC   " << QByteArray("{Rename:5,1,ABC}") << true << "ABC   ";
}

void tst_CtrlCardSettingsWidget::lcdLine()
{
    QFETCH(int, line);
    QFETCH(QString, typed);
    QFETCH(QByteArray, sent);
    QFETCH(bool, refused);
    QFETCH(QString, shown);
    CtrlCardSettingsWidget *page = open(1);
    QVERIFY(page);
    BoxRecorder boxes;
    QLineEdit *edit = line == 1 ? page->ui()->lineEditLcdLine1 : page->ui()->lineEditLcdLine2;
    type(edit, typed);
    if (refused)
        m_f.fake->script("Rename", {refusal(sent)});
    (line == 1 ? page->ui()->pushButtonLcdLine1 : page->ui()->pushButtonLcdLine2)->click();
    // Compared without waiting: the command and its answer are expected to be through when click()
    // returns.
    QCOMPARE(m_f.lines(), QList<QByteArray>({sent}));
    QCOMPARE(edit->text(), shown);
    QCOMPARE(boxes.texts(), QStringList({refused ? QStringLiteral("Critical: 设置失败！") : QStringLiteral("Success: 设置成功！")}));
    // What a fresh login reads.
    ProcLinkManage *link = ProcLinkManage::getInstance();
    const QString held = line == 1 ? link->getDevInfo(true)->lcdLine1Disp : link->getDevInfo(true)->lcdLine2Disp;
    // No name was set before the login, so after a refusal the line read back is still empty.
    // QString compares null and empty as equal.
    QCOMPARE(held, refused ? QString() : shown);
}

void tst_CtrlCardSettingsWidget::lcdFilter()
{
    CtrlCardSettingsWidget *page = open(1);
    QVERIFY(page);
    QLineEdit *edit = page->ui()->lineEditLcdLine1;
    // The panel cannot show \ ~ @; braces and line breaks would end the command; a comma is dropped too.
    type(edit, QStringLiteral("a\\b~c@d,e{f}g"));
    QCOMPARE(edit->text(), QStringLiteral("abcdefg"));
    edit->clear();
    // The text arrives in one piece, as when pasted. Rejecting it whole would leave the edit
    // empty; "xyz" shows that only the unwanted characters are taken out.
    edit->insert(QStringLiteral("x\r\ny,z"));
    QCOMPARE(edit->text(), QStringLiteral("xyz"));
    // 17 characters typed, 16 kept: the final G is dropped.
    type(edit, QStringLiteral("0123456789ABCDEFG"));
    QCOMPARE(edit->text(), QStringLiteral("0123456789ABCDEF"));
    QVERIFY(!edit->testAttribute(Qt::WA_InputMethodEnabled));
    QCOMPARE(page->ui()->lineEditLcdLine2->validator(), edit->validator());
}

void tst_CtrlCardSettingsWidget::network_data()
{
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("gateway");
    QTest::addColumn<QString>("report"); // "toast: ..." or "box: ..."
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QByteArray>("sent"); // empty: nothing sent

    const QString ok = QStringLiteral("修改网络成功！");
    QTest::newRow("unchanged") << "127.0.0.1" << "255.0.0.0" << "127.0.0.254" << "toast: " + ok << "" << QByteArray();
    QTest::newRow("blanks around the address")
        << " 127.0.0.20 " << "255.0.0.0" << "127.0.0.254" << "box: " + ok << ""
        << QByteArray("{Setnet:127.0.0.20,00:1A:2B:3C:4D:5E,255.0.0.0,127.0.0.254,5000}");
    QTest::newRow("same segment under a wider mask")
        << "192.168.1.5" << "255.255.0.0" << "192.168.1.1" << "box: " + ok << ""
        << QByteArray("{Setnet:192.168.1.5,00:1A:2B:3C:4D:5E,255.255.0.0,192.168.1.1,5000}");
    QTest::newRow("other segment") << "10.1.2.5" << "255.255.255.0" << "10.2.1.1"
                                   << "toast: IP地址和默认网关网段不同！" << "lineEditGateway" << QByteArray();
    QTest::newRow("address and mask wrong: address first")
        << "10.1.2" << "255.255" << "10.1.2.1" << "toast: IP地址不正确！" << "lineEditIP" << QByteArray();
    QTest::newRow("bad mask") << "10.1.2.5" << "255.255.0" << "10.1.2.1" << "toast: 子网掩码不正确！"
                              << "lineEditSubmask" << QByteArray();
    QTest::newRow("empty gateway") << "10.1.2.5" << "255.255.255.0" << "" << "toast: 默认网关不正确！"
                                   << "lineEditGateway" << QByteArray();
}

void tst_CtrlCardSettingsWidget::network()
{
    QFETCH(QString, ip);
    QFETCH(QString, mask);
    QFETCH(QString, gateway);
    QFETCH(QString, report);
    QFETCH(QString, focus);
    QFETCH(QByteArray, sent);
    CtrlCardSettingsWidget *page = open(2);
    QVERIFY(page);
    QVERIFY(QTest::qWaitForWindowActive(m_f.window));
    BoxRecorder boxes;
    auto *ui = page->ui();
    ui->lineEditIP->setText(ip);
    ui->lineEditSubmask->setText(mask);
    ui->lineEditGateway->setText(gateway);
    // Focus starts on Ok, so finding it in a field afterwards means the failed check moved it
    // there.
    ui->pushButtonOk->setFocus();
    QTest::mouseClick(ui->pushButtonOk, Qt::LeftButton);
    // The prefix tells where the message is expected: 7 characters are cut for "toast: ", 5 for
    // "box: ".
    if (report.startsWith(QLatin1String("toast: ")))
        QCOMPARE(m_f.toastText(), report.mid(7));
    else
        QCOMPARE(boxes.texts(), QStringList({QStringLiteral("Success: ") + report.mid(5)}));
    if (!focus.isEmpty())
        QCOMPARE(m_f.window->focusWidget()->objectName(), focus);
    // These rows must leave no trace: no command sent and no address stored for the next login.
    if (sent.isEmpty()) {
        QCOMPARE(m_f.fake->count("Setnet"), 0);
        QVERIFY(!store().contains(QStringLiteral("Communicate/IP")));
        return;
    }
    QCOMPARE(m_f.lines(), QList<QByteArray>({sent}));
    // The next login goes to the new address; the link keeps the one it has.
    QCOMPARE(store().value(QStringLiteral("Communicate/IP")).toString(), ip.trimmed());
    QCOMPARE(store().value(QStringLiteral("Communicate/Port")).toInt(), 5000);
    QCOMPARE(m_f.fake->netprop().value(QStringLiteral("ip")).toString(), ip.trimmed());
    QVERIFY(ProcLinkManage::getInstance()->isLinkOpen());
    // The same values again are no change.
    m_f.fake->clearReceived();
    // The accepted values must now count as the current ones, or this click would send "{Setnet:"
    // a second time. The received lines were cleared first so that the earlier command is not
    // counted.
    QTest::mouseClick(ui->pushButtonOk, Qt::LeftButton);
    QCOMPARE(m_f.lines(), QList<QByteArray>());
    QCOMPARE(m_f.toastText(), QStringLiteral("修改网络成功！"));
}

void tst_CtrlCardSettingsWidget::networkRefused()
{
    CtrlCardSettingsWidget *page = open(2);
    QVERIFY(page);
    BoxRecorder boxes;
    page->ui()->lineEditIP->setText(QStringLiteral("127.0.0.9"));
    m_f.fake->script("Setnet", {refusal("{Setnet:127.0.0.9}")});
    page->ui()->pushButtonOk->click();
    QCOMPARE(m_f.toastText(), QStringLiteral("修改网络失败！"));
    QCOMPARE(m_f.fake->count("Setnet"), 1);
    QVERIFY(!store().contains(QStringLiteral("Communicate/IP")));
    // Read with false, the settings held by the link: a refused change must not replace the
    // address the processor still has.
    QCOMPARE(ProcLinkManage::getInstance()->getNetCfg(false)->ip, QStringLiteral("127.0.0.1"));
    // The typed address stays, so the operator can correct it or try again.
    QCOMPARE(page->ui()->lineEditIP->text(), QStringLiteral("127.0.0.9"));
    QCOMPARE(boxes.texts(), QStringList());
}

void tst_CtrlCardSettingsWidget::networkNotHeldAtShow_data()
{
    QTest::addColumn<bool>("readAgain");
    QTest::newRow("still not readable") << false;
    QTest::newRow("read at Ok") << true;
}

// Opens through the fixture instead of open(), because the refusals must be scripted after the
// login has read the settings and before the tab is shown.
void tst_CtrlCardSettingsWidget::networkNotHeldAtShow()
{
    QFETCH(bool, readAgain);
    QVERIFY(m_f.open(48, {}));
    ProcLinkManage *link = ProcLinkManage::getInstance();
    const FakeResponse refused = refusal("{Qnet}");
    // Refused for the read here and the one at show; with `readAgain` Ok's read is answered.
    m_f.fake->script("Qnet", readAgain ? QList<FakeResponse>{refused, refused} : QList<FakeResponse>{refused, refused, refused});
    // The forced read fails and leaves the link without settings, which makes the page read for
    // itself when shown and use up the second refusal.
    QVERIFY(!link->getNetCfg(true));
    BoxRecorder boxes;
    DeviceWindow *device = m_f.showDevice();
    QVERIFY(device);
    auto *page = qobject_cast<CtrlCardSettingsWidget *>(device->currentPage());
    QVERIFY(page);
    QTRY_COMPARE(boxes.texts(), QStringList({"Critical: 获取网络配置失败！"}));
    // The form holds its presets, which pass every check.
    QCOMPARE(page->ui()->lineEditIP->text(), QStringLiteral("192.168.1.200"));
    page->ui()->pushButtonOk->click();
    QCOMPARE(m_f.fake->count("Setnet"), 0);
    if (!readAgain) {
        QCOMPARE(m_f.toastText(), QStringLiteral("获取网络配置失败！"));
        QCOMPARE(page->ui()->lineEditIP->text(), QStringLiteral("192.168.1.200"));
        return;
    }
    // Read now: shown, and still nothing sent that the operator has not seen.
    QCOMPARE(page->ui()->lineEditIP->text(), QStringLiteral("127.0.0.1"));
    QCOMPARE(page->ui()->lineEditGateway->text(), QStringLiteral("127.0.0.254"));
    // The form now matches what was read, so this second Ok takes the unchanged path: a success
    // toast and no command.
    page->ui()->pushButtonOk->click();
    QCOMPARE(m_f.fake->count("Setnet"), 0);
    QCOMPARE(m_f.toastText(), QStringLiteral("修改网络成功！"));
}

QTEST_MAIN(tst_CtrlCardSettingsWidget)
#include "tst_CtrlCardSettingsWidget.moc"
