// The decoder network page against the fake decoder card: the settings read and shown, Apply's
// checks in order with their boxes and focus, the frame sent and the card's new address recorded
// only once the card took it, refusals, no card logged in, the MAC service chord and a MAC that
// must be complete, Reset, and a failed read.
#include "DecoderFixture.h"

#include "../../support/LogCapture.h"

#include "Decoder/DecoderNetWorkWidget.h"
#include "ui_DecoderManageWidget.h"
#include "ui_DecoderNetWorkWidget.h"

#include "NetworkConfigProto.pb.h"

#include <optional>

using namespace DecoderTest;
using com::kq::protobuf::NetworkConfig;

// Runs the page against a fake card and compares three things after each action: the message
// boxes, the requests the card received, and the address the client has on record. Nearly every
// case starts with open(), which prepares the card, logs in if asked, shows the network tab and
// sets m_page, on which ui() depends. The case then edits fields through ui() and clicks Apply or
// Reset. Replies are normal unless a case queues a different behaviour on the card first. init()
// and cleanup() reset the shared timing and the fixture around each data row.
class tst_DecoderNetWorkWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void showsDecoderSettings();
    void apply_data();
    void apply();
    void unchangedMac_data();
    void unchangedMac();
    void refusedApplyRecordsNothing();
    void noCardLoggedIn();
    void macChord_data();
    void macChord();
    void incompleteMac();
    void reset();
    void failedRead();

private:
    // The network tab, after a login to the card when `loggedIn` (the card reporting its MAC
    // address as `mac` when one is given).
    DecoderNetWorkWidget *open(bool loggedIn = true, const std::optional<QString> &mac = std::nullopt);
    Ui::DecoderNetWorkWidget *ui() const { return m_page->ui(); }
    // The client's own record for the card's port, separate from the configuration the fake card
    // holds. The tests compare both to see which side changed.
    QString recordedAddress() const { return ProcLinkManage::getInstance()->getInputCardPortInfo(kCardPort).ip; }

    Fixture m_f;
    // Null until open() reaches the tab and again after cleanup(). ui() dereferences it without a
    // check, so a case must verify open() first.
    DecoderNetWorkWidget *m_page = nullptr;
};

void tst_DecoderNetWorkWidget::initTestCase()
{
    Fixture::initTestCase();
}

// Every request of a case is answered, but for one that waits for the time-out on purpose.
void tst_DecoderNetWorkWidget::init()
{
    // The communication object is shared by the whole process, and refusedApplyRecordsNothing
    // leaves the fast timing on it. Setting it before each row keeps that from reaching the next
    // one.
    DecoderCommunication::getInstance()->setTiming(answeredTiming());
}

void tst_DecoderNetWorkWidget::cleanup()
{
    m_f.stop();
    // Reset so that a case whose open() fails cannot go on with the page of the case before.
    m_page = nullptr;
}

DecoderNetWorkWidget *tst_DecoderNetWorkWidget::open(bool loggedIn, const std::optional<QString> &mac)
{
    DecoderManageWidget *page = m_f.open();
    if (!page)
        return nullptr;
    // Done before the login, so that the first read already returns this address. An empty string
    // is a value too and is sent to the card; only nullopt leaves the card's own address.
    if (mac) {
        NetworkConfig reported = m_f.decoder->networkConfig();
        reported.set_mac(mac->toStdString());
        m_f.decoder->setNetworkConfig(reported);
    }
    if (loggedIn && !m_f.loginDecoder())
        return nullptr;
    // The login's own requests are dropped before the tab is shown, so what is logged afterwards
    // comes from showing the page. showsDecoderSettings relies on this when it expects exactly one
    // network query.
    m_f.decoder->clearRequests();
    page->ui()->decoderTinyTabWidget->setCurrentIndex(2);
    m_page = page->netWorkWidget();
    if (!QTest::qWaitFor([this] { return m_page->isVisible(); }))
        return nullptr;
    return m_page;
}

void tst_DecoderNetWorkWidget::showsDecoderSettings()
{
    QVERIFY(open());
    QCOMPARE(m_f.requests(DECODER_MSG_QUERY, DECODER_QUERY_NETWORK).size(), 1);
    QCOMPARE(ui()->lineEditIP->text(), QStringLiteral("127.0.0.1"));
    QCOMPARE(ui()->lineEditSubmask->text(), QStringLiteral("255.0.0.0"));
    QCOMPARE(ui()->lineEditGateway->text(), QStringLiteral("127.0.0.254"));
    QCOMPARE(ui()->spinBoxPort->value(), int(m_f.decoder->port()));
    QVERIFY(!ui()->spinBoxPort->isEnabled());
    // The card reports this address with colons; the field shows dashes.
    QCOMPARE(ui()->lineEditMAC->text(), QStringLiteral("00-1A-2B-3C-4D-60"));
    QVERIFY(!ui()->lineEditMAC->isEnabled());
    // 15 characters is the longest dotted address, as in 255.255.255.255.
    QCOMPARE(ui()->lineEditIP->maxLength(), 15);
    // With this policy a click on the page itself gives it the keyboard focus, which the MAC chord
    // needs to arrive there.
    QCOMPARE(m_page->focusPolicy(), Qt::WheelFocus);
    QVERIFY(!TestSupport::saveScreenshot(m_f.window, QStringLiteral("decoder_network")).isEmpty());

    // Shown again: read again.
    m_f.page<DecoderManageWidget>()->ui()->decoderTinyTabWidget->setCurrentIndex(0);
    m_f.page<DecoderManageWidget>()->ui()->decoderTinyTabWidget->setCurrentIndex(2);
    QTRY_COMPARE(m_f.requests(DECODER_MSG_QUERY, DECODER_QUERY_NETWORK).size(), 2);
}

void tst_DecoderNetWorkWidget::apply_data()
{
    // In the columns, box is the full recorded text including its kind, focus is the object name
    // of the field that must hold the focus (empty for no check), and sent tells whether a
    // settings frame must reach the card.
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("gateway");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("sent");

    const QString ok = QStringLiteral("Success: 修改网络成功！");
    // Values equal to those read still report success, although no frame goes out.
    QTest::newRow("unchanged") << "127.0.0.1" << "255.0.0.0" << "127.0.0.254" << ok << "" << false;
    // Blanks are trimmed before the comparison, so this equals the settings read and nothing is
    // sent.
    QTest::newRow("unchanged, blanks around") << " 127.0.0.1 " << "255.0.0.0 " << "127.0.0.254" << ok << "" << false;
    QTest::newRow("new address") << "192.168.1.20" << "255.255.0.0" << "192.168.7.1" << ok << "" << true;
    QTest::newRow("mask need not be contiguous") << "10.1.2.3" << "255.0.255.0" << "10.9.2.1" << ok << "" << true;
    // Exactly 15 characters, so it just fits the field. The zeros are accepted and go to the card
    // and into the record as typed.
    QTest::newRow("leading zeros") << "127.000.000.002" << "255.0.0.0" << "127.0.0.254" << ok << "" << true;
    // One above the largest octet, 255. The mask and gateway are valid, so the box can only be
    // about the address.
    QTest::newRow("octet 256") << "192.168.1.256" << "255.255.255.0" << "192.168.1.1" << "Critical: IP地址不正确！"
                               << "lineEditIP" << false;
    QTest::newRow("empty address") << "" << "255.255.255.0" << "192.168.1.1" << "Critical: IP地址不正确！"
                                   << "lineEditIP" << false;
    // Only three octets.
    QTest::newRow("bad mask") << "192.168.1.10" << "255.255.0" << "192.168.1.1" << "Critical: 子网掩码不正确！"
                              << "lineEditSubmask" << false;
    QTest::newRow("bad gateway") << "192.168.1.10" << "255.255.255.0" << "gateway" << "Critical: 默认网关不正确！"
                                 << "lineEditGateway" << false;
    QTest::newRow("other segment") << "10.0.1.5" << "255.255.255.0" << "11.0.0.1"
                                   << "Critical: IP地址和默认网关网段不同！" << "lineEditGateway" << false;
}

void tst_DecoderNetWorkWidget::apply()
{
    QFETCH(QString, ip);
    QFETCH(QString, mask);
    QFETCH(QString, gateway);
    QFETCH(QString, box);
    QFETCH(QString, focus);
    QFETCH(bool, sent);
    QVERIFY(open());
    m_f.decoder->clearRequests();
    ui()->lineEditIP->setText(ip);
    ui()->lineEditSubmask->setText(mask);
    ui()->lineEditGateway->setText(gateway);
    // Must exist before the click to catch the box it raises. Comparing the whole list below also
    // rules out a second box.
    SettingsTest::BoxRecorder boxes;
    ::LogCapture log;
    QTest::mouseClick(ui()->pushButtonOk, Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList({box}));
    if (!focus.isEmpty())
        QCOMPARE(m_f.window->focusWidget()->objectName(), focus);
    const QList<FakeDecoder::Request> sets = m_f.requests(DECODER_MSG_SETTING, DECODER_SET_NETWORK);
    // Covers both the unchanged rows, which succeed, and the rejected ones. Either way the link
    // stays up, the record keeps the old address and the field keeps the text as typed, blanks
    // included.
    if (!sent) {
        QCOMPARE(sets.size(), 0);
        QCOMPARE(recordedAddress(), QStringLiteral("127.0.0.1"));
        QVERIFY(DecoderCommunication::getInstance()->isConnected);
        QCOMPARE(ui()->lineEditIP->text(), ip);
        return;
    }
    QCOMPARE(sets.size(), 1);
    NetworkConfig config;
    // The body is parsed back as a message, so the checks are on what the card would read and not
    // on the form.
    QVERIFY(config.ParseFromArray(sets.at(0).body.constData(), sets.at(0).body.size()));
    QCOMPARE(QString::fromStdString(config.hostaddr()), ip.trimmed());
    QCOMPARE(QString::fromStdString(config.submask()), mask.trimmed());
    QCOMPARE(QString::fromStdString(config.gateway()), gateway.trimmed());
    QCOMPARE(config.port(), int(m_f.decoder->port()));
    // The card's own spelling of the MAC address.
    QCOMPARE(QString::fromStdString(config.mac()), QStringLiteral("00:1A:2B:3C:4D:60"));
    // The card took it and dropped the link; its new address is the one of the next login.
    QCOMPARE(recordedAddress(), ip.trimmed());
    QVERIFY(!DecoderCommunication::getInstance()->isConnected);
    QVERIFY(log.contains(QStringLiteral("连接已断开！")));
    // With the link gone, no card is current in the side panel any more.
    QCOMPARE(Fixture::panel()->currentIndex(), -1);
    QCOMPARE(ui()->lineEditIP->text(), ip);
    // The window must take input again once the exchange is over.
    QVERIFY(m_f.window->isEnabled());
}

void tst_DecoderNetWorkWidget::unchangedMac_data()
{
    QTest::addColumn<QString>("mac"); // as the card reports it
    QTest::addColumn<QString>("shown");
    // The input mask keeps its five separators when all six pairs are empty, and text() leaves out
    // the blanks.
    QTest::newRow("none") << "" << "-----";
    QTest::newRow("no separators") << "001A2B3C4D60" << "00-1A-2B-3C-4D-60";
    QTest::newRow("colons") << "00:1A:2B:3C:4D:60" << "00-1A-2B-3C-4D-60";
    QTest::newRow("dashes") << "00-1A-2B-3C-4D-60" << "00-1A-2B-3C-4D-60";
    // The mask changes the separators but not the case of the digits.
    QTest::newRow("lower case") << "00:1a:2b:3c:4d:60" << "00-1a-2b-3c-4d-60";
}

// The MAC field's input mask rewrites the card's text; Apply with nothing changed still sends
// nothing (a sent frame would close the link), with the MAC field locked or unlocked. A changed
// address goes out with the MAC address in the card's own form.
void tst_DecoderNetWorkWidget::unchangedMac()
{
    QFETCH(QString, mac);
    QFETCH(QString, shown);
    QVERIFY(open(true, mac));
    QCOMPARE(ui()->lineEditMAC->text(), shown);
    SettingsTest::BoxRecorder boxes;
    // The first click runs with the MAC field locked, the second after the chord has unlocked it.
    // The recorder collects both boxes, so one comparison covers the two.
    QTest::mouseClick(ui()->pushButtonOk, Qt::LeftButton);
    m_page->setFocus();
    QTest::keyClick(m_page, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(ui()->lineEditMAC->isEnabled());
    QTest::mouseClick(ui()->pushButtonOk, Qt::LeftButton);
    QCOMPARE(boxes.texts(),
             QStringList({QStringLiteral("Success: 修改网络成功！"), QStringLiteral("Success: 修改网络成功！")}));
    QCOMPARE(m_f.requests(DECODER_MSG_SETTING, DECODER_SET_NETWORK).size(), 0);
    QVERIFY(DecoderCommunication::getInstance()->isConnected);

    // Cleared so that the next comparison sees only the box of the third click.
    boxes.clear();
    ui()->lineEditIP->setText(QStringLiteral("127.0.0.7"));
    QTest::mouseClick(ui()->pushButtonOk, Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList({QStringLiteral("Success: 修改网络成功！")}));
    const QList<FakeDecoder::Request> sets = m_f.requests(DECODER_MSG_SETTING, DECODER_SET_NETWORK);
    QCOMPARE(sets.size(), 1);
    NetworkConfig config;
    QVERIFY(config.ParseFromArray(sets.at(0).body.constData(), sets.at(0).body.size()));
    QCOMPARE(QString::fromStdString(config.hostaddr()), QStringLiteral("127.0.0.7"));
    // Separators are removed on both sides, so this compares the digits and their case. For the
    // row without an address both sides are empty, which shows that the bare dashes of the field
    // are not sent as digits.
    QCOMPARE(QString(config.mac().c_str()).remove(QLatin1Char(':')).remove(QLatin1Char('-')),
             QString(mac).remove(QLatin1Char(':')).remove(QLatin1Char('-')));
}

void tst_DecoderNetWorkWidget::refusedApplyRecordsNothing()
{
    QVERIFY(open());
    ui()->lineEditIP->setText(QStringLiteral("127.0.0.9"));
    // A return code of 0 is the card's refusal. It is queued for the settings message, so the
    // login and the read in open() were answered normally.
    FakeDecoder::Behaviour refused;
    refused.retCode = 0;
    m_f.decoder->pushBehaviour(DECODER_MSG_SETTING, refused);
    SettingsTest::BoxRecorder boxes;
    QTest::mouseClick(ui()->pushButtonOk, Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList({QStringLiteral("Critical: 修改网络失败！")}));
    // The frame did go out, once: a refusal is not tried again.
    QCOMPARE(m_f.requests(DECODER_MSG_SETTING, DECODER_SET_NETWORK).size(), 1);
    // The card keeps its address, and so does the record of the card.
    QCOMPARE(recordedAddress(), QStringLiteral("127.0.0.1"));
    QCOMPARE(QString::fromStdString(m_f.decoder->networkConfig().hostaddr()), QStringLiteral("127.0.0.1"));
    // Unlike an accepted change, a refused one leaves the link up, and the typed address stays in
    // the field for another try.
    QVERIFY(DecoderCommunication::getInstance()->isConnected);
    QCOMPARE(ui()->lineEditIP->text(), QStringLiteral("127.0.0.9"));

    // No answer at all: the same, after the short wait.
    boxes.clear();
    // Shortened only now, so that waiting for an answer that never comes does not hold up the run.
    // The refused exchange above still had the normal timing.
    DecoderCommunication::getInstance()->setTiming(fastTiming());
    FakeDecoder::Behaviour silent;
    silent.silent = true;
    m_f.decoder->pushBehaviour(DECODER_MSG_SETTING, silent);
    QTest::mouseClick(ui()->pushButtonOk, Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList({QStringLiteral("Critical: 修改网络失败！")}));
    QCOMPARE(recordedAddress(), QStringLiteral("127.0.0.1"));
}

void tst_DecoderNetWorkWidget::noCardLoggedIn()
{
    // The card is on record but not logged in, so the page has nothing to read from.
    QVERIFY(open(false));
    // Never read: the form's presets.
    QCOMPARE(ui()->lineEditIP->text(), QStringLiteral("192.168.1.200"));
    QCOMPARE(ui()->lineEditSubmask->text(), QStringLiteral("255.255.255.0"));
    QCOMPARE(ui()->lineEditGateway->text(), QStringLiteral("192.168.1.1"));
    SettingsTest::BoxRecorder boxes;
    QTest::mouseClick(ui()->pushButtonOk, Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList({QStringLiteral("Critical: 修改网络失败！")}));
    // Apply fails without opening a connection of its own to the card.
    QCOMPARE(m_f.decoder->acceptedCount(), 0);
    QCOMPARE(recordedAddress(), QStringLiteral("127.0.0.1"));
}

void tst_DecoderNetWorkWidget::macChord_data()
{
    // Key and modifiers are stored as plain ints to match the column types and are cast back in
    // macChord().
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("unlocked");
    QTest::newRow("Ctrl+Shift+A") << int(Qt::Key_A) << int(Qt::ControlModifier | Qt::ShiftModifier) << true;
    QTest::newRow("Ctrl+Shift+E") << int(Qt::Key_E) << int(Qt::ControlModifier | Qt::ShiftModifier) << true;
    // The modifiers must match exactly: an added Alt blocks the chord, just as the missing Shift
    // does in the next row.
    QTest::newRow("Ctrl+Alt+Shift+A") << int(Qt::Key_A) << int(Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)
                                      << false;
    QTest::newRow("Ctrl+A") << int(Qt::Key_A) << int(Qt::ControlModifier) << false;
    QTest::newRow("Ctrl+Shift+B") << int(Qt::Key_B) << int(Qt::ControlModifier | Qt::ShiftModifier) << false;
}

void tst_DecoderNetWorkWidget::macChord()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, unlocked);
    QVERIFY(open());
    ::LogCapture log;
    m_page->setFocus();
    QTest::keyClick(m_page, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(ui()->lineEditMAC->isEnabled(), unlocked);
    // The log line appears exactly when the field is unlocked, so a rejected chord leaves no such
    // entry.
    QCOMPARE(log.contains(QStringLiteral("MAC address unlocked")), unlocked);
    if (!unlocked)
        return;
    // Only the last digit differs from the card's address, 60 to 61, which is enough to count as a
    // change. It is typed with dashes and reaches the card with colons, the form the card
    // reported.
    ui()->lineEditMAC->setText(QStringLiteral("00-1A-2B-3C-4D-61"));
    SettingsTest::BoxRecorder boxes;
    QTest::mouseClick(ui()->pushButtonOk, Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList({QStringLiteral("Success: 修改网络成功！")}));
    QCOMPARE(QString::fromStdString(m_f.decoder->networkConfig().mac()), QStringLiteral("00:1A:2B:3C:4D:61"));
}

void tst_DecoderNetWorkWidget::incompleteMac()
{
    QVERIFY(open());
    m_page->setFocus();
    QTest::keyClick(m_page, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    // Fills three of the six pairs. The address fields are untouched and valid, so the box comes
    // from the MAC check alone.
    ui()->lineEditMAC->setText(QStringLiteral("00-1A-2B"));
    SettingsTest::BoxRecorder boxes;
    QTest::mouseClick(ui()->pushButtonOk, Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList({QStringLiteral("Critical: 物理地址不正确！")}));
    QCOMPARE(m_f.requests(DECODER_MSG_SETTING, DECODER_SET_NETWORK).size(), 0);
}

void tst_DecoderNetWorkWidget::reset()
{
    // Before any read: empty texts and the port field's minimum.
    QVERIFY(open(false));
    // Reset shows the last configuration read, not the form's presets, and here that is still an
    // empty one. The port lands on 1 because the spin box raises a smaller value to its minimum.
    QTest::mouseClick(ui()->pushButtonReset, Qt::LeftButton);
    QVERIFY(ui()->lineEditIP->text().isEmpty());
    QVERIFY(ui()->lineEditSubmask->text().isEmpty());
    QVERIFY(ui()->lineEditGateway->text().isEmpty());
    QCOMPARE(ui()->spinBoxPort->value(), 1);

    // After a read: the settings read, the MAC locked again; nothing sent.
    QVERIFY(m_f.loginDecoder());
    // Logging in while the tab is visible starts a read. It must be finished before the requests
    // are cleared, or it would count against the final check.
    QTRY_COMPARE(ui()->lineEditIP->text(), QStringLiteral("127.0.0.1"));
    m_f.decoder->clearRequests();
    ui()->lineEditIP->setText(QStringLiteral("10.0.0.1"));
    m_page->setFocus();
    // Unlocked first, so that the check after Reset shows a real change back to locked.
    QTest::keyClick(m_page, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::mouseClick(ui()->pushButtonReset, Qt::LeftButton);
    QCOMPARE(ui()->lineEditIP->text(), QStringLiteral("127.0.0.1"));
    QVERIFY(!ui()->lineEditMAC->isEnabled());
    // Counts requests of every kind, so Reset may not even query the card; it works from the
    // values already read.
    QCOMPARE(m_f.decoder->requests().size(), 0);
}

void tst_DecoderNetWorkWidget::failedRead()
{
    QVERIFY(open());
    // Differs from the card's address, so the check below can tell kept text from reloaded text.
    ui()->lineEditIP->setText(QStringLiteral("10.0.0.3"));
    FakeDecoder::Behaviour refused;
    refused.retCode = 0;
    // Queued after open(), whose read succeeded, so it meets the query that refresh() sends.
    m_f.decoder->pushBehaviour(DECODER_MSG_QUERY, refused);
    SettingsTest::BoxRecorder boxes;
    m_page->refresh();
    QCOMPARE(boxes.texts(), QStringList({QStringLiteral("Critical: 获取网络配置失败！")}));
    QCOMPARE(ui()->lineEditIP->text(), QStringLiteral("10.0.0.3"));
    // A failed read also leaves the last good configuration in place, so Reset still has the
    // card's values to go back to.
    QCOMPARE(QString::fromStdString(m_page->lastRead().hostaddr()), QStringLiteral("127.0.0.1"));
}

QTEST_MAIN(tst_DecoderNetWorkWidget)
#include "tst_DecoderNetWorkWidget.moc"
