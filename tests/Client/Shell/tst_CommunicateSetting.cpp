// Connection settings: the form from the stored settings, Apply's address check and what it
// stores, device search over loopback (a fake processor on 127.0.0.2 takes the datagrams that
// would be broadcast), picking a found processor, and re-addressing it with its checks and the
// confirmation before anything is sent.
#include "Shell/CommunicateSettingDialog.h"
#include "Dialogs.h"
#include "Common/MessageBoxDialog.h"
#include "ProcLinkManage.h"
#include "Common/ShellResources.h"
#include "ui_CommunicateSettingWidget.h"
#include "ui_MessageBoxDialog.h"

#include <QHeaderView>
#include <QSettings>
#include <QUdpSocket>
#include <QtTest>

namespace {

// Settings objects with the same organisation and application names share their data within a
// process. What a test writes here is seen by a form built later, and what a form stores is seen
// here, without a sync in between.
QSettings store()
{
    return QSettings(QStringLiteral("zq"), QStringLiteral("Tessellon"));
}

// A cell without an item gives an empty string, so the list has one entry per column and a missing
// value can't shift the ones after it.
QStringList rowTexts(QTableWidget *table, int row)
{
    QStringList texts;
    for (int c = 0; c < table->columnCount(); ++c)
        texts << (table->item(row, c) ? table->item(row, c)->text() : QString());
    return texts;
}

} // namespace

// The tests drive the real form and the real link, with only the network ends replaced. Commands
// leave the link for m_fake, where fakeDatagrams() collects them; answer() sends replies back to
// m_bindPort, where the link listens. init() clears the settings and the socket before each test,
// so a test may take an empty store and an empty socket as its starting point.
class tst_CommunicateSetting : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void frame();
    void formFromDefaults();
    void formFromSettings();
    void applyStores();
    void applyRefusesBadAddress_data();
    void applyRefusesBadAddress();
    void cancelStoresNothing();
    void advancedToggles();
    void searchListsEachProcessorOnce();
    void pickingRowFillsFields();
    void modifyRefuses_data();
    void modifyRefuses();
    void modifyAsksThenBroadcasts();
    void modifyDeclinedSendsNothing();

private:
    QList<QByteArray> fakeDatagrams(int timeoutMs = 300);
    void answer(const QByteArray &bytes);
    // Clicks `button` with a box expected: returns the box's text, closes it with Ok.
    QString clickExpectingBox(QAbstractButton *button);

    // Stands in for the processor. Bound once in initTestCase() and shared by all tests, so
    // datagrams left by one test would reach the next if init() didn't drain them.
    QUdpSocket m_fake;
    quint16 m_bindPort = 0;
};

void tst_CommunicateSetting::initTestCase()
{
    initShellResources();
    // Port 0 lets the system choose a free port, so the test can't collide with a program already
    // using a fixed one. The link is told the chosen port below.
    QVERIFY(m_fake.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0));
    {
        // The probe is bound only to learn a free port number. Its scope ends before the link is
        // given the number, which releases the port for the link to bind.
        QUdpSocket probe;
        QVERIFY(probe.bind(QHostAddress(QHostAddress::LocalHost), 0));
        m_bindPort = probe.localPort();
    }
    // The link is a single shared instance, so redirecting it here holds for every dialog the
    // tests create. It has to happen before the first search or change of address, or the commands
    // would go to the real broadcast target.
    ProcLinkManage *link = ProcLinkManage::getInstance();
    link->setBroadcastBindPort(m_bindPort);
    link->setBroadcastTarget(QHostAddress(QStringLiteral("127.0.0.2")), m_fake.localPort());
}

void tst_CommunicateSetting::init()
{
    QSettings s = store();
    s.clear();
    // With a timeout of 0 this makes one pass over what is already waiting and returns without
    // blocking.
    fakeDatagrams(0);
}

// Collects datagrams for the whole timeout, even after some have arrived. An empty result thus
// means that nothing came within that time, and a command sent several times is returned in full.
// The wait doesn't run the event loop, so timers and queued calls of the dialogs stand still
// meanwhile.
QList<QByteArray> tst_CommunicateSetting::fakeDatagrams(int timeoutMs)
{
    QList<QByteArray> datagrams;
    QElapsedTimer timer;
    timer.start();
    do {
        while (m_fake.hasPendingDatagrams()) {
            // The buffer takes the size of the next datagram, because readDatagram() discards
            // whatever doesn't fit.
            QByteArray d(int(m_fake.pendingDatagramSize()), '\0');
            m_fake.readDatagram(d.data(), d.size());
            datagrams.append(d);
        }
        // Checked after the drain, so even a timeout of 0 reads what is pending. The 20 ms slices
        // below mean the call can overrun its timeout by about one slice.
        if (timer.elapsed() >= timeoutMs)
            break;
        m_fake.waitForReadyRead(20);
    } while (true);
    return datagrams;
}

// Sends from the fake processor's address but from a port of its own, not that of m_fake. The link
// gets the bytes only while it is listening on m_bindPort, so the tests call this after clicking
// Search.
void tst_CommunicateSetting::answer(const QByteArray &bytes)
{
    QUdpSocket sender;
    QVERIFY(sender.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0));
    QCOMPARE(sender.writeDatagram(bytes, QHostAddress::LocalHost, m_bindPort), qint64(bytes.size()));
}

QString tst_CommunicateSetting::clickExpectingBox(QAbstractButton *button)
{
    QString text;
    // The handler must be in place before the click, which returns only after the modal box has
    // closed. The text is filled by then, and stays empty if the handler never ran.
    TestSupport::answerModal<MessageBoxDialog>([&text](MessageBoxDialog *box) {
        text = box->messageWidget()->ui()->labelMsg->text();
        box->messageWidget()->ui()->pushButtonOk->click();
    });
    button->click();
    return text;
}

void tst_CommunicateSetting::frame()
{
    CommunicateSettingDialog dialog;
    QCOMPARE(dialog.size(), QSize(800, 600));
    // No translator is installed by these tests, so titles and messages are compared in the
    // language of the source strings.
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Communicate Setting"));
    // Unlike the fixed text, colour and font frames, this one can be resized, yet it still has no
    // maximise button.
    QVERIFY(dialog.widgetResizable());
    QVERIFY(!(dialog.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(dialog.settingWidget()->parentWidget(), &dialog);
}

void tst_CommunicateSetting::formFromDefaults()
{
    // init() has just emptied the store, so each value here is the form's own fallback.
    CommunicateSettingWidget form;
    auto *ui = form.ui();
    QVERIFY(ui->radioButtonIP->isChecked());
    QCOMPARE(ui->lineEditIP->text(), QStringLiteral("192.168.1.200"));
    QCOMPARE(ui->spinBoxPort->value(), 5000);
    QCOMPARE(ui->spinBoxPort->minimum(), 1);
    QCOMPARE(ui->spinBoxPort->maximum(), 65535);
    QCOMPARE(ui->lineEditIP->maxLength(), 15);
    QVERIFY(!ui->comboBoxBaudrate->isEnabled());
    QCOMPARE(ui->comboBoxBaudrate->currentText(), QStringLiteral("115200"));
    QVERIFY(!ui->lineEditMAC->isEnabled());
    // The form is never shown here, so isVisible() would be false for every child. isHidden()
    // tells whether the group itself was hidden.
    QVERIFY(ui->groupBoxAdvance->isHidden());
    QCOMPARE(ui->tableWidgetSearch->columnCount(), 6);
    QCOMPARE(ui->tableWidgetSearch->columnWidth(0), 50);
    QVERIFY(ui->tableWidgetSearch->horizontalHeader()->stretchLastSection());
    QCOMPARE(ui->tableWidgetSearch->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(ui->tableWidgetSearch->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(ui->tableWidgetSearch->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(ui->lineEditIP_1->text(), QStringLiteral("192.168.1.200"));
    QCOMPARE(ui->lineEditMask->text(), QStringLiteral("255.255.255.0"));
    QCOMPARE(ui->lineEditGateWay->text(), QStringLiteral("192.168.1.1"));
}

void tst_CommunicateSetting::formFromSettings()
{
    {
        QSettings s = store();
        s.setValue(QStringLiteral("Communicate/CommunicateType"), true);
        s.setValue(QStringLiteral("Communicate/IP"), QStringLiteral("127.0.0.1"));
        s.setValue(QStringLiteral("Communicate/Port"), 6001);
        s.setValue(QStringLiteral("Communicate/SerialPort"), QStringLiteral("ttyNONE"));
    }
    // The form reads the store as it is built, so the settings have to be written before this
    // line. A stored type of true selects the serial port.
    CommunicateSettingWidget form;
    QVERIFY(form.ui()->radioButtonCOM->isChecked());
    QCOMPARE(form.ui()->lineEditIP->text(), QStringLiteral("127.0.0.1"));
    QCOMPARE(form.ui()->spinBoxPort->value(), 6001);
    // No such port: the selection stays where it was.
    QCOMPARE(form.ui()->comboBoxSerialPort->currentIndex(), form.ui()->comboBoxSerialPort->count() ? 0 : -1);
}

void tst_CommunicateSetting::applyStores()
{
    CommunicateSettingDialog dialog;
    auto *ui = dialog.settingWidget()->ui();
    TestSupport::answerModal<CommunicateSettingDialog>([](CommunicateSettingDialog *d) {
        auto *ui = d->settingWidget()->ui();
        // The blanks around the address let the test tell a trimmed copy made for checking from
        // the text that is stored.
        ui->lineEditIP->setText(QStringLiteral(" 127.0.0.1 "));
        ui->spinBoxPort->setValue(6002);
        ui->radioButtonCOM->setChecked(true);
        ui->pushButtonApply->click();
    });
    QCOMPARE(dialog.exec(), 1);
    QSettings s = store();
    QCOMPARE(s.value(QStringLiteral("Communicate/CommunicateType")).toBool(), true);
    // Stored as typed; the check trims it.
    QCOMPARE(s.value(QStringLiteral("Communicate/IP")).toString(), QStringLiteral(" 127.0.0.1 "));
    QCOMPARE(s.value(QStringLiteral("Communicate/Port")).toInt(), 6002);
    QCOMPARE(s.value(QStringLiteral("Communicate/SerialPort")).toString(),
             ui->comboBoxSerialPort->currentData().toString());
    // With no serial port in the list both sides of the comparison above are empty strings, which
    // would also hold if the key had never been written. This makes sure that it was.
    if (ui->comboBoxSerialPort->count() == 0)
        QVERIFY(s.contains(QStringLiteral("Communicate/SerialPort")));
}

void tst_CommunicateSetting::applyRefusesBadAddress_data()
{
    QTest::addColumn<QString>("ip");
    QTest::addColumn<bool>("serial");

    QTest::newRow("empty") << QString() << false;
    QTest::newRow("blank") << QStringLiteral("   ") << false;
    // 256 is one above the largest value an octet can hold.
    QTest::newRow("octet over 255") << QStringLiteral("192.168.1.256") << false;
    QTest::newRow("three parts") << QStringLiteral("10.0.1") << false;
    // Braces frame the commands, as in {Qnet}. Put into a command, this text would close it and
    // begin another, so the check must reject the whole string and not accept the valid address at
    // its start.
    QTest::newRow("command text") << QStringLiteral("1.2.3.4}{Rst") << false;
    // The address is checked even when the serial port is selected and the address wouldn't be
    // used for the connection.
    QTest::newRow("serial chosen") << QStringLiteral("abc") << true;
}

void tst_CommunicateSetting::applyRefusesBadAddress()
{
    QFETCH(QString, ip);
    QFETCH(bool, serial);

    CommunicateSettingDialog dialog;
    dialog.show();
    auto *ui = dialog.settingWidget()->ui();
    ui->lineEditIP->setText(ip);
    ui->radioButtonCOM->setChecked(serial);
    // Focus starts on another widget, so finding it on the address line afterwards shows that the
    // refusal moved it there.
    ui->pushButtonSearch->setFocus();
    QCOMPARE(clickExpectingBox(ui->pushButtonApply), QStringLiteral("IP地址不正确！"));
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.focusWidget(), ui->lineEditIP);
    // The check must come before the first write: with the store cleared by init(), even one key
    // here would mean a partly applied form.
    QVERIFY(store().allKeys().isEmpty());
}

void tst_CommunicateSetting::cancelStoresNothing()
{
    CommunicateSettingDialog dialog;
    TestSupport::answerModal<CommunicateSettingDialog>([](CommunicateSettingDialog *d) {
        // This address would pass the check, so Cancel alone is what keeps it out of the store.
        d->settingWidget()->ui()->lineEditIP->setText(QStringLiteral("127.0.0.1"));
        d->settingWidget()->ui()->pushButtonCancel->click();
    });
    QCOMPARE(dialog.exec(), 0);
    QVERIFY(store().allKeys().isEmpty());
}

void tst_CommunicateSetting::advancedToggles()
{
    CommunicateSettingDialog dialog;
    // The dialog has to be on screen, since isVisible() is true only when all parents are shown
    // too.
    dialog.show();
    auto *ui = dialog.settingWidget()->ui();
    ui->pushButtonAdv->click();
    QVERIFY(ui->groupBoxAdvance->isVisible());
    ui->pushButtonAdv->click();
    QVERIFY(ui->groupBoxAdvance->isHidden());
}

void tst_CommunicateSetting::searchListsEachProcessorOnce()
{
    CommunicateSettingDialog dialog;
    dialog.show();
    auto *ui = dialog.settingWidget()->ui();
    QTableWidget *table = ui->tableWidgetSearch;

    ui->pushButtonSearch->click();
    const QList<QByteArray> sent = fakeDatagrams();
    QVERIFY(!sent.isEmpty());
    // One search may send the command more than once, so the number is left open and each datagram
    // is compared.
    for (const QByteArray &d : sent)
        QCOMPARE(d, QByteArray("{Qnet}\r\n"));

    // The two processors differ in address and MAC, while the repeated reply is identical to the
    // first and must not add a row.
    const QByteArray first = "{\"success\":1,\"netprop\":{\"ip\":\"10.1.2.5\",\"mac\":\"00-1A-2B-3C-4D-01\","
                             "\"submask\":\"255.255.255.0\",\"gateway\":\"10.1.2.1\",\"port\":5000}}\r\n";
    const QByteArray second = "{\"success\":1,\"netprop\":{\"ip\":\"172.16.0.9\",\"mac\":\"00-1A-2B-3C-4D-02\","
                              "\"submask\":\"255.255.0.0\",\"gateway\":\"172.16.0.1\",\"port\":5005}}\r\n";
    answer(first);
    answer(first); // the same processor answering on a second interface
    answer(second);
    QTRY_COMPARE(table->rowCount(), 2);
    // QTRY_COMPARE stops as soon as there are two rows. The extra wait lets a row added late show
    // up before the count is checked again.
    QTest::qWait(50);
    QCOMPARE(table->rowCount(), 2);
    // Rows follow the order of the replies, and the first column counts from 1. The inner
    // parentheses keep the macro from splitting the list at its commas.
    QCOMPARE(rowTexts(table, 0), (QStringList {"1", "10.1.2.5", "5000", "255.255.255.0", "10.1.2.1", "00-1A-2B-3C-4D-01"}));
    QCOMPARE(rowTexts(table, 1),
             (QStringList {"2", "172.16.0.9", "5005", "255.255.0.0", "172.16.0.1", "00-1A-2B-3C-4D-02"}));
    table->selectRow(1);
    ui->pushButtonAdv->click();
    TestSupport::saveScreenshot(&dialog, QStringLiteral("connection_settings"));

    // A second search starts from an empty table.
    ui->pushButtonSearch->click();
    // Checked without running the event loop, so the table has to be emptied by the click itself,
    // not when the first new reply comes in.
    QCOMPARE(table->rowCount(), 0);
    fakeDatagrams();
    // This processor was already listed by the first search. It must appear again, numbered 1, so
    // the memory of known processors has to be cleared along with the table.
    answer(second);
    QTRY_COMPARE(table->rowCount(), 1);
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("1"));
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("172.16.0.9"));
}

void tst_CommunicateSetting::pickingRowFillsFields()
{
    CommunicateSettingWidget form;
    auto *ui = form.ui();
    // Starts from the serial choice so that the switch to the network caused by picking a row can
    // be seen.
    ui->radioButtonCOM->setChecked(true);
    auto cfg = QSharedPointer<NET_SDK::NET_CFG>::create();
    cfg->ip = QStringLiteral("10.9.8.7");
    cfg->mac = QStringLiteral("00:11:22:33:44:55");
    cfg->submask = QStringLiteral("255.0.0.0");
    cfg->gateway = QStringLiteral("10.0.0.1");
    cfg->port = 5010;
    form.findDevice(cfg);
    // A null entry must be ignored: it adds no row, and the count below stays at 1.
    form.findDevice(QSharedPointer<NET_SDK::NET_CFG>()); // nothing
    QCOMPARE(ui->tableWidgetSearch->rowCount(), 1);

    // The picked cell lies outside the address column, so any change of the current row has to
    // fill the fields from the whole entry.
    ui->tableWidgetSearch->setCurrentCell(0, 3);
    QVERIFY(ui->radioButtonIP->isChecked());
    QCOMPARE(ui->lineEditIP->text(), QStringLiteral("10.9.8.7"));
    QCOMPARE(ui->lineEditIP_1->text(), QStringLiteral("10.9.8.7"));
    QCOMPARE(ui->spinBoxPort->value(), 5010);
    QCOMPARE(ui->lineEditMask->text(), QStringLiteral("255.0.0.0"));
    QCOMPARE(ui->lineEditGateWay->text(), QStringLiteral("10.0.0.1"));
    // The colons of the entry become dashes, the form in which the MAC address also goes into the
    // Setnet command.
    QCOMPARE(ui->lineEditMAC->text(), QStringLiteral("00-11-22-33-44-55"));
}

void tst_CommunicateSetting::modifyRefuses_data()
{
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("gateway");
    QTest::addColumn<QString>("mac");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("focus");

    // Used by all rows but the last, so each row has a single faulty value and its message can be
    // traced to one check.
    const QString mac = QStringLiteral("00-1A-2B-3C-4D-5E");
    QTest::newRow("address empty") << "" << "255.255.255.0" << "192.168.1.1" << mac << "IP地址不正确！" << "lineEditIP_1";
    QTest::newRow("address bad") << "192.168.1" << "255.255.255.0" << "192.168.1.1" << mac << "IP地址不正确！"
                                 << "lineEditIP_1";
    QTest::newRow("mask bad") << "192.168.1.20" << "255.255.255.300" << "192.168.1.1" << mac << "子网掩码不正确！"
                              << "lineEditMask";
    // A single blank instead of an empty string, so a gateway made of whitespace must count as
    // missing.
    QTest::newRow("gateway empty") << "192.168.1.20" << "255.255.255.0" << " " << mac << "默认网关不正确！"
                                   << "lineEditGateWay";
    QTest::newRow("other subnet") << "10.1.2.5" << "255.255.255.0" << "10.2.1.1" << mac
                                  << "IP地址和默认网关网段不同！"
                                  << "lineEditGateWay";
    // No focus is expected here: the MAC field starts out disabled, as formFromDefaults() checks,
    // and a disabled widget can't take it. The empty column makes the test skip that comparison.
    QTest::newRow("mac incomplete") << "192.168.1.20" << "255.255.255.0" << "192.168.1.1" << "00-1A-2B" << "MAC地址不正确！"
                                    << "";
}

void tst_CommunicateSetting::modifyRefuses()
{
    QFETCH(QString, ip);
    QFETCH(QString, mask);
    QFETCH(QString, gateway);
    QFETCH(QString, mac);
    QFETCH(QString, error);
    QFETCH(QString, focus);

    CommunicateSettingDialog dialog;
    dialog.show();
    auto *ui = dialog.settingWidget()->ui();
    ui->pushButtonAdv->click();
    ui->lineEditIP_1->setText(ip);
    ui->lineEditMask->setText(mask);
    ui->lineEditGateWay->setText(gateway);
    ui->lineEditMAC->setText(mac);
    ui->pushButtonModify->setFocus();
    QCOMPARE(clickExpectingBox(ui->pushButtonModify), error);
    if (!focus.isEmpty())
        QCOMPARE(dialog.focusWidget()->objectName(), focus);
    // This waits for the full default timeout, so a command sent shortly after the refusal would
    // be caught as well.
    QVERIFY(fakeDatagrams().isEmpty());
    QVERIFY(store().allKeys().isEmpty());
}

void tst_CommunicateSetting::modifyAsksThenBroadcasts()
{
    CommunicateSettingDialog dialog;
    dialog.show();
    auto *ui = dialog.settingWidget()->ui();
    // Differs from the new address below, so the last checks can show that changing the processor
    // leaves the connection address alone.
    ui->lineEditIP->setText(QStringLiteral("127.0.0.1"));
    ui->lineEditIP_1->setText(QStringLiteral("192.168.1.20"));
    ui->lineEditMask->setText(QStringLiteral("255.255.255.0"));
    ui->lineEditGateWay->setText(QStringLiteral("192.168.1.1"));
    ui->lineEditMAC->setText(QStringLiteral("00-1A-2B-3C-4D-5E"));
    ui->spinBoxPort->setValue(5000);

    QStringList texts;
    bool cancelShown = false;
    // -1 can't come from a count, so the later comparison with 0 also proves that the question was
    // shown and the handler reached the counting.
    int sentBeforeAnswer = -1;
    TestSupport::answerModal<MessageBoxDialog>([&](MessageBoxDialog *question) {
        texts << question->messageWidget()->ui()->labelMsg->text();
        cancelShown = question->messageWidget()->ui()->pushButtonCancel->isVisible();
        // Counted while the question is still open: a command sent before the user agreed would
        // turn up here.
        sentBeforeAnswer = fakeDatagrams(50).size();
        // The success box opens while the click on Ok below is still being handled, so its handler
        // has to be registered before that click.
        TestSupport::answerModal<MessageBoxDialog>([&](MessageBoxDialog *done) {
            texts << done->messageWidget()->ui()->labelMsg->text();
            done->messageWidget()->ui()->pushButtonOk->click();
        });
        question->messageWidget()->ui()->pushButtonOk->click();
    });
    ui->pushButtonModify->click();
    QCOMPARE(texts, (QStringList {QStringLiteral("确定修改设备网络吗？"), QStringLiteral("修改网络成功！")}));
    QVERIFY(cancelShown);
    QCOMPARE(sentBeforeAnswer, 0);
    const QList<QByteArray> sent = fakeDatagrams();
    QVERIFY(!sent.isEmpty());
    // The order is address, MAC, mask, gateway and port. The port comes from the connection's own
    // port field, set to 5000 above, as the form's address fields for the change have none of
    // their own.
    for (const QByteArray &d : sent)
        QCOMPARE(d, QByteArray("{Setnet:192.168.1.20,00-1A-2B-3C-4D-5E,255.255.255.0,192.168.1.1,5000}\r\n"));
    // The form and the stored settings stay as they were.
    QCOMPARE(ui->lineEditIP->text(), QStringLiteral("127.0.0.1"));
    QVERIFY(store().allKeys().isEmpty());
}

void tst_CommunicateSetting::modifyDeclinedSendsNothing()
{
    CommunicateSettingDialog dialog;
    dialog.show();
    auto *ui = dialog.settingWidget()->ui();
    ui->lineEditIP_1->setText(QStringLiteral("192.168.1.20"));
    ui->lineEditMask->setText(QStringLiteral("255.255.255.0"));
    ui->lineEditGateWay->setText(QStringLiteral("192.168.1.1"));
    ui->lineEditMAC->setText(QStringLiteral("00-1A-2B-3C-4D-5E"));
    int boxes = 0;
    TestSupport::answerModal<MessageBoxDialog>([&](MessageBoxDialog *question) {
        ++boxes;
        question->messageWidget()->ui()->pushButtonCancel->click();
    });
    ui->pushButtonModify->click();
    // Exactly one box: after a refusal no success message may follow.
    QCOMPARE(boxes, 1);
    // Runs the event loop for a moment, which fakeDatagrams() doesn't do, so that a send put off
    // by a timer or a queued call would still go out and be seen.
    QTest::qWait(50);
    QVERIFY(fakeDatagrams().isEmpty());
}

QTEST_MAIN(tst_CommunicateSetting)
#include "tst_CommunicateSetting.moc"
