// The network settings page against the simulated chassis: the settings shown, the checks of
// Apply in order with their toasts and focus, the "{Setnet:" line and the connection settings
// kept after it, unchanged values, a refused change, the MAC unlock chord, an unlocked MAC that
// must be complete, settings that could not be read at show time, and the pause under the mask.
#include "Common/CWaitMask.h"
#include "Settings/NetWorkWidget.h"
#include "SettingsFixture.h"
#include "ui_NetWorkWidget.h"

#include <QSettings>

using namespace SettingsTest;

namespace {

// These are the names under which the page keeps its connection settings, so the tests read what
// it wrote. QSettings cannot be copied; the temporary is built directly in the caller.
QSettings store()
{
    return QSettings(QStringLiteral("zq"), QStringLiteral("Tessellon"));
}

// A locked MAC goes back in the "{Setnet:" line in this form, with colons. The page shows it with
// dashes, and a MAC typed by the operator is sent with dashes, as unlockedMac() checks.
const QByteArray kHeldMac = "00:1A:2B:3C:4D:5E"; // as the chassis reports it

} // namespace

class tst_NetWorkWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void showsHeldSettings();
    void apply_data();
    void apply();
    void refusedChange_data();
    void refusedChange();
    void macUnlock_data();
    void macUnlock();
    void unlockedMac_data();
    void unlockedMac();
    void settingsNotReadAtShow();
    void pauseUnderMask();

private:
    NetWorkWidget *open();
    void type(QLineEdit *edit, const QString &text);

    Fixture m_f;
};

void tst_NetWorkWidget::initTestCase()
{
    Fixture::initTestCase();
}

// Several tests check that "Communicate/IP" is absent after a change that was not made. A value
// left by an earlier test would break them, so the store is emptied before each one.
void tst_NetWorkWidget::init()
{
    QSettings s = store();
    s.clear();
    s.sync();
}

// QtTest calls this even when a test has failed and returned early, so the simulated chassis is
// stopped in that case as well.
void tst_NetWorkWidget::cleanup()
{
    m_f.stop();
}

// Starts the chassis, logs in and opens the page. A failure gives nullptr, because QVERIFY can be
// used only in functions that return void; the callers check the pointer themselves.
NetWorkWidget *tst_NetWorkWidget::open()
{
    if (!m_f.start(2, {account(0, QStringLiteral("qovet"), QStringLiteral("917"))}) || !m_f.login(0))
        return nullptr;
    auto *page = m_f.page<NetWorkWidget>();
    // The page pauses after a successful change. Zero keeps the other tests quick;
    // pauseUnderMask() sets a time again to look at the pause itself.
    if (page)
        page->setSettleTime(0);
    return page;
}

void tst_NetWorkWidget::type(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

void tst_NetWorkWidget::showsHeldSettings()
{
    NetWorkWidget *page = open();
    QVERIFY(page);
    auto *ui = page->ui();
    QCOMPARE(ui->lineEditIP->text(), QStringLiteral("127.0.0.1"));
    QCOMPARE(ui->lineEditSubmask->text(), QStringLiteral("255.0.0.0"));
    QCOMPARE(ui->lineEditGateway->text(), QStringLiteral("127.0.0.254"));
    QCOMPARE(ui->spinBoxPort->value(), 5000);
    // The field has dashes where the chassis sent colons, so the two forms must be brought
    // together before a MAC is compared.
    QCOMPARE(ui->lineEditMAC->displayText(), QStringLiteral("00-1A-2B-3C-4D-5E"));
    // The MAC and the port start locked. The chord in macUnlock() opens the MAC.
    QVERIFY(!ui->lineEditMAC->isEnabled());
    QVERIFY(!ui->spinBoxPort->isEnabled());
    QCOMPARE(ui->lineEditIP->maxLength(), 15);
    // The page itself can take the focus by Tab or click, so a key chord can reach it without a
    // field being edited.
    QCOMPARE(page->focusPolicy(), Qt::StrongFocus);
    // Shown from the link's cache: no traffic.
    QCOMPARE(m_f.sent(), QList<QByteArray>());
    QVERIFY(!TestSupport::saveScreenshot(m_f.window, QStringLiteral("settings_network")).isEmpty());
}

void tst_NetWorkWidget::apply_data()
{
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("gateway");
    QTest::addColumn<QString>("toast");
    // Holds the object name of the field that must have the focus after a refusal; empty means the
    // focus is not checked.
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QByteArray>("sent"); // empty: nothing sent

    const QString ok = QStringLiteral("修改网络成功！");
    // Values equal to the held ones count as success, but no command goes out and nothing is
    // written to the store.
    QTest::newRow("unchanged") << "127.0.0.1" << "255.0.0.0" << "127.0.0.254" << ok << "" << QByteArray();
    QTest::newRow("blanks around the address")
        << " 127.0.0.20 " << "255.0.0.0" << "127.0.0.254" << ok << ""
        << QByteArray("{Setnet:127.0.0.20," + kHeldMac + ",255.0.0.0,127.0.0.254,5000}");
    QTest::newRow("10 network") << "10.1.2.3" << "255.0.0.0" << "10.200.0.1" << ok << ""
                                << QByteArray("{Setnet:10.1.2.3," + kHeldMac + ",255.0.0.0,10.200.0.1,5000}");
    QTest::newRow("mask need not be contiguous")
        << "10.1.2.3" << "255.0.255.0" << "10.9.2.1" << ok << ""
        << QByteArray("{Setnet:10.1.2.3," + kHeldMac + ",255.0.255.0,10.9.2.1,5000}");
    QTest::newRow("octet 256") << "192.168.1.256" << "255.255.255.0" << "192.168.1.1" << "IP地址不正确！"
                               << "lineEditIP" << QByteArray();
    QTest::newRow("three octets") << "192.168.1" << "255.255.255.0" << "192.168.1.1" << "IP地址不正确！"
                                  << "lineEditIP" << QByteArray();
    QTest::newRow("empty address") << "" << "255.255.255.0" << "192.168.1.1" << "IP地址不正确！" << "lineEditIP"
                                   << QByteArray();
    QTest::newRow("bad mask") << "192.168.1.10" << "255.255.0" << "192.168.1.1" << "子网掩码不正确！"
                              << "lineEditSubmask" << QByteArray();
    QTest::newRow("empty gateway") << "192.168.1.10" << "255.255.255.0" << "" << "默认网关不正确！"
                                   << "lineEditGateway" << QByteArray();
    QTest::newRow("other segment") << "192.168.1.10" << "255.255.255.0" << "192.168.2.1"
                                   << "IP地址和默认网关网段不同！" << "lineEditGateway" << QByteArray();
    // All three fields are wrong here, and just the first one in the order address, mask, gateway
    // is reported.
    QTest::newRow("address checked before mask") << "1.2.3" << "x" << "" << "IP地址不正确！" << "lineEditIP"
                                                 << QByteArray();
}

void tst_NetWorkWidget::apply()
{
    QFETCH(QString, ip);
    QFETCH(QString, mask);
    QFETCH(QString, gateway);
    QFETCH(QString, toast);
    QFETCH(QString, focus);
    QFETCH(QByteArray, sent);
    NetWorkWidget *page = open();
    QVERIFY(page);
    QVERIFY(QTest::qWaitForWindowActive(m_f.window));
    auto *ui = page->ui();
    ui->lineEditIP->setText(ip);
    ui->lineEditSubmask->setText(mask);
    ui->lineEditGateway->setText(gateway);
    // The focus starts on the button, so finding it on a field afterwards shows that the page
    // moved it there.
    ui->pushButtonOk->setFocus();
    QTest::mouseClick(ui->pushButtonOk, Qt::LeftButton);
    QCOMPARE(m_f.toastText(), toast);
    if (!focus.isEmpty())
        QCOMPARE(m_f.window->focusWidget()->objectName(), focus);
    // This covers the refused entries and the unchanged one alike: in neither case may the store
    // be written.
    if (sent.isEmpty()) {
        QCOMPARE(m_f.fake->count("Setnet"), 0);
        QVERIFY(!store().contains(QStringLiteral("Communicate/IP")));
        return;
    }
    // The whole traffic is one command; the page does not read the settings back after it.
    QCOMPARE(m_f.sent(), QList<QByteArray>({sent}));
    // Kept for the next login, and what the processor and the link now hold.
    QCOMPARE(store().value(QStringLiteral("Communicate/IP")).toString(), ip.trimmed());
    QCOMPARE(store().value(QStringLiteral("Communicate/Port")).toInt(), 5000);
    QCOMPARE(m_f.fake->netprop().value(QStringLiteral("ip")).toString(), ip.trimmed());
    // With false the settings come from the link's cache, so this shows that a successful change
    // updates the cache. settingsNotReadAtShow() passes true to ask the processor.
    QCOMPARE(ProcLinkManage::getInstance()->getNetCfg(false)->gateway, gateway);
    // Applying the same values again is no change.
    m_f.fake->clearReceived();
    // The second click is compared with the updated cache. In the row with blanks the field is
    // still compared by its trimmed value, so that counts as unchanged too.
    QTest::mouseClick(ui->pushButtonOk, Qt::LeftButton);
    QCOMPARE(m_f.sent(), QList<QByteArray>());
}

// A refusal is an answer that echoes the command with 0; the other row gets no answer at all. The
// page must treat both as a failed change.
void tst_NetWorkWidget::refusedChange_data()
{
    QTest::addColumn<bool>("answered");
    QTest::newRow("refused") << true;
    QTest::newRow("no answer") << false;
}

void tst_NetWorkWidget::refusedChange()
{
    QFETCH(bool, answered);
    NetWorkWidget *page = open();
    QVERIFY(page);
    page->ui()->lineEditIP->setText(QStringLiteral("127.0.0.9"));
    m_f.fake->script("Setnet", {answered ? FakeResponse::send(FakeProcessor::echo("{Setnet:127.0.0.9}", 0))
                                         : FakeResponse::silent()});
    page->ui()->pushButtonOk->click();
    QCOMPARE(m_f.toastText(), QStringLiteral("修改网络失败！"));
    // One command even when no answer came, so a change is not sent a second time by itself.
    QCOMPARE(m_f.fake->count("Setnet"), 1);
    QVERIFY(!store().contains(QStringLiteral("Communicate/IP")));
    // The cache keeps the old address. The entry left on the page therefore still differs from it,
    // and pressing Apply again would send it.
    QCOMPARE(ProcLinkManage::getInstance()->getNetCfg(false)->ip, QStringLiteral("127.0.0.1"));
    // The operator's entry stays on the page.
    QCOMPARE(page->ui()->lineEditIP->text(), QStringLiteral("127.0.0.9"));
}

void tst_NetWorkWidget::macUnlock_data()
{
    // The modifiers and the key travel as int, which needs no metatype declaration, and are cast
    // back in macUnlock().
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("unlocks");
    QTest::newRow("Ctrl+Shift+A") << int(Qt::ControlModifier | Qt::ShiftModifier) << int(Qt::Key_A) << true;
    QTest::newRow("Ctrl+Shift+E") << int(Qt::ControlModifier | Qt::ShiftModifier) << int(Qt::Key_E) << true;
    QTest::newRow("Ctrl+A") << int(Qt::ControlModifier) << int(Qt::Key_A) << false;
    QTest::newRow("Shift+A") << int(Qt::ShiftModifier) << int(Qt::Key_A) << false;
    // The modifiers must match exactly; one more than Ctrl and Shift is refused just like one
    // less.
    QTest::newRow("Ctrl+Alt+Shift+A") << int(Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)
                                      << int(Qt::Key_A) << false;
    QTest::newRow("Ctrl+Shift+B") << int(Qt::ControlModifier | Qt::ShiftModifier) << int(Qt::Key_B) << false;
}

void tst_NetWorkWidget::macUnlock()
{
    QFETCH(int, modifiers);
    QFETCH(int, key);
    QFETCH(bool, unlocks);
    NetWorkWidget *page = open();
    QVERIFY(page);
    QTest::keyClick(page, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(page->ui()->lineEditMAC->isEnabled(), unlocks);
    // Reset locks it again and shows the link's values.
    page->ui()->lineEditIP->setText(QStringLiteral("10.0.0.1"));
    page->ui()->pushButtonReset->click();
    QVERIFY(!page->ui()->lineEditMAC->isEnabled());
    QCOMPARE(page->ui()->lineEditIP->text(), QStringLiteral("127.0.0.1"));
}

// The rows type bare digits, and the field adds the dashes: "0a1b2c3d4e5f" is sent as
// 0a-1b-2c-3d-4e-5f, in the case typed. Five of twelve digits, or none, are refused rather than
// taken as no change.
void tst_NetWorkWidget::unlockedMac_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<QByteArray>("sent");
    QTest::newRow("half typed") << "00115" << "物理地址不正确！" << QByteArray();
    QTest::newRow("empty") << "" << "物理地址不正确！" << QByteArray();
    QTest::newRow("complete, as typed") << "0a1b2c3d4e5f" << "修改网络成功！"
                              << QByteArray("{Setnet:127.0.0.1,0a-1b-2c-3d-4e-5f,255.0.0.0,127.0.0.254,5000}");
    // The held MAC has capitals and colons, the typed one small letters and dashes. The comparison
    // has to ignore both, or this row would send a command.
    QTest::newRow("same digits: unchanged") << "001a2b3c4d5e" << "修改网络成功！" << QByteArray();
}

void tst_NetWorkWidget::unlockedMac()
{
    QFETCH(QString, typed);
    QFETCH(QString, toast);
    QFETCH(QByteArray, sent);
    NetWorkWidget *page = open();
    QVERIFY(page);
    QVERIFY(QTest::qWaitForWindowActive(m_f.window));
    QTest::keyClick(page, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    QLineEdit *mac = page->ui()->lineEditMAC;
    QVERIFY(mac->isEnabled());
    mac->setFocus();
    mac->selectAll();
    QTest::keyClick(mac, Qt::Key_Delete);
    // The cursor is put at the start because the digits have to fill the field from its first
    // position; typed from further on, they would leave gaps.
    mac->home(false);
    QTest::keyClicks(mac, typed);
    QTest::mouseClick(page->ui()->pushButtonOk, Qt::LeftButton);
    QCOMPARE(m_f.toastText(), toast);
    QCOMPARE(m_f.sent(), sent.isEmpty() ? QList<QByteArray>() : QList<QByteArray>({sent}));
    // Rows that send nothing are of two kinds. The refused ones must leave the focus on the MAC
    // field; the unchanged one is told apart by its success toast.
    if (sent.isEmpty() && toast != QStringLiteral("修改网络成功！"))
        QCOMPARE(m_f.window->focusWidget(), mac);
}

// The three scripted refusals are used up in turn by getNetCfg(true) below, by the page when it is
// shown and by the first Apply. The second Apply then gets the chassis's normal answer.
void tst_NetWorkWidget::settingsNotReadAtShow()
{
    QVERIFY(m_f.start(2, {account(0, QStringLiteral("qovet"), QStringLiteral("917"))}));
    QVERIFY(m_f.login(0));
    // The link lost its settings (a refused re-read) before the page was first shown.
    m_f.fake->script("Qnet", {FakeResponse::send(FakeProcessor::echo("{Qnet}", 0)),
                              FakeResponse::send(FakeProcessor::echo("{Qnet}", 0)),
                              FakeResponse::send(FakeProcessor::echo("{Qnet}", 0))});
    QVERIFY(!ProcLinkManage::getInstance()->getNetCfg(true));
    // In place before the page opens, because showing the page is what raises the box.
    BoxRecorder boxes;
    auto *page = m_f.page<NetWorkWidget>();
    QVERIFY(page);
    page->setSettleTime(0);
    QTRY_COMPARE(boxes.texts(), QStringList({"Critical: 获取网络配置失败！"}));
    auto *ui = page->ui();
    QCOMPARE(ui->lineEditIP->text(), QStringLiteral("192.168.1.200")); // the form's preset
    m_f.fake->clearReceived();

    // Apply reads once more; still nothing: the error, and nothing sent.
    ui->pushButtonOk->click();
    QCOMPARE(m_f.toastText(), QStringLiteral("获取网络配置失败！"));
    QCOMPARE(m_f.sent(), QList<QByteArray>({"{Qnet}"}));

    // Read this time: the page shows the processor's settings and sends nothing yet.
    m_f.fake->clearReceived();
    ui->pushButtonOk->click();
    QCOMPARE(m_f.sent(), QList<QByteArray>({"{Qnet}"}));
    QCOMPARE(ui->lineEditIP->text(), QStringLiteral("127.0.0.1"));
    QCOMPARE(ui->lineEditGateway->text(), QStringLiteral("127.0.0.254"));
    // Now Apply compares with those.
    m_f.fake->clearReceived();
    ui->pushButtonOk->click();
    QCOMPARE(m_f.toastText(), QStringLiteral("修改网络成功！"));
    QCOMPARE(m_f.sent(), QList<QByteArray>());
    // Still the one box from showing the page; the failed Apply reported its error as a toast.
    QCOMPARE(boxes.texts().size(), 1);
}

// The click does not return until the pause is over, so the state in between is looked at from a
// timer. It must be armed before the click and fires at 150 ms, halfway through the 300.
void tst_NetWorkWidget::pauseUnderMask()
{
    NetWorkWidget *page = open();
    QVERIFY(page);
    page->setSettleTime(300);
    page->ui()->lineEditIP->setText(QStringLiteral("127.0.0.30"));
    bool maskedDuringPause = false;
    QTimer::singleShot(150, m_f.window, [&] {
        // The address is already in the store at this moment, so it is written before the pause
        // and not after it.
        maskedDuringPause = !m_f.window->isEnabled() && CWaitMask::depth(m_f.window) == 1
                            && store().value(QStringLiteral("Communicate/IP")).toString() == QLatin1String("127.0.0.30");
    });
    QElapsedTimer clock;
    clock.start();
    page->ui()->pushButtonOk->click();
    QVERIFY(clock.elapsed() >= 300);
    QVERIFY(maskedDuringPause);
    // The mask has to be taken off again by the time the click returns, or the window would stay
    // disabled.
    QVERIFY(m_f.window->isEnabled());
    QCOMPARE(CWaitMask::depth(m_f.window), 0);
}

QTEST_MAIN(tst_NetWorkWidget)
#include "tst_NetWorkWidget.moc"
