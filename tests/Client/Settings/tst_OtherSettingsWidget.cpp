// The other settings page against the simulated chassis: the controls filled from the settings
// store and the link's cache without a command, language and preview kept locally, the fan, the
// brightness of the selected wall and the baud rate sent at once, their refusals, no brightness
// command without a wall, the brightness section hidden in matrix mode, and the preview box
// disabled over a serial link.
#include "Settings/OtherSettingsWidget.h"
#include "PtyPair.h"
#include "SettingsFixture.h"
#include "ui_OtherSettingsWidget.h"

#include <QLocale>
#include <QTranslator>
#include <QSettings>

using namespace SettingsTest;

namespace {

// QSettings objects with the same names share their contents within a process, so a value set
// through one call is seen by the page at its next refresh, and the other way round.
QSettings store()
{
    return QSettings(QStringLiteral("zq"), QStringLiteral("Tessellon"));
}

// Joins text and data as in "Wall 2=1", so one comparison checks the labels, the indexes behind
// them and their order.
QStringList items(QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i) + QLatin1Char('=') + combo->itemData(i).toString();
    return texts;
}

// The processor refuses a command by echoing it with 0. The line passed in should be the one the
// page is expected to send.
FakeResponse refusal(const QByteArray &line)
{
    return FakeResponse::send(FakeProcessor::echo(line, 0));
}

} // namespace

namespace {

// The language item of the system's language: only the exact names zh_CN and zh_HK are Chinese.
QString systemLanguageItem()
{
    const QString name = QLocale::system().name();
    if (name == QLatin1String("zh_CN"))
        return QStringLiteral("简体中文");
    if (name == QLatin1String("zh_HK"))
        return QStringLiteral("繁體中文");
    // Other Chinese locales such as zh_TW or zh_SG end up here too, because the whole name is
    // compared and not just its language part.
    return QStringLiteral("English");
}

} // namespace

class tst_OtherSettingsWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void filledWithoutCommands();
    void languageAndPreview();
    void fan_data();
    void fan();
    void brightness();
    void brightnessRefused();
    void noWallNoBrightness();
    void baudRate();
    void unansweredCommands();
    void reportsFromAnotherClient();
    void matrixHidesBrightness();
    void serialLinkDisablesPreview();
    void catalogues_data();
    void catalogues();

private:
    OtherSettingsWidget *open(int mode = 2, int groups = 2);

    Fixture m_f;
};

void tst_OtherSettingsWidget::initTestCase()
{
    Fixture::initTestCase();
}

// filledWithoutCommands() relies on missing keys to see the defaults, and the language tests write
// to the same keys, so the store must be empty at the start of each test.
void tst_OtherSettingsWidget::init()
{
    QSettings s = store();
    s.clear();
    s.sync();
}

void tst_OtherSettingsWidget::cleanup()
{
    m_f.stop();
}

// The defaults give a chassis with two walls; mode 1 is the matrix mode and 0 groups leaves no
// wall. Returns nullptr when the start or the login fails, which the callers check.
OtherSettingsWidget *tst_OtherSettingsWidget::open(int mode, int groups)
{
    if (!m_f.start(mode, {account(0, QStringLiteral("qovet"), QStringLiteral("917"))}, groups))
        return nullptr;
    FakeChassis::Group second;
    if (groups > 1) {
        // Wall 2 at device brightness 200 (28 on the page's scale).
        second.index = 1;
        second.name = QStringLiteral("Wall 2");
        second.row = second.col = 2;
        second.brightness = 200;
        m_f.chassis->setGroup(second);
    }
    // The login comes after the second wall is set up, because the link fills its cache from the
    // chassis then and the page is filled from that cache.
    if (!m_f.login(0))
        return nullptr;
    return m_f.page<OtherSettingsWidget>();
}

void tst_OtherSettingsWidget::filledWithoutCommands()
{
    OtherSettingsWidget *page = open();
    QVERIFY(page);
    auto *ui = page->ui();
    // Checked before anything is touched: filling the controls changes their values, and those
    // changes must not be taken for the operator's and sent.
    QCOMPARE(m_f.sent(), QList<QByteArray>());
    QCOMPARE(m_f.toastText(), QString());
    // No "Language" key: the item of the language in use, the system's; "Preview" absent: ticked.
    QCOMPARE(ui->comboBoxLanguage->count(), 3);
    QCOMPARE(ui->comboBoxLanguage->currentText(), systemLanguageItem());
    QVERIFY(!store().contains(QStringLiteral("Advance/Language")));
    QVERIFY(ui->checkBoxPreview->isChecked());
    QVERIFY(ui->checkBoxPreview->isEnabled());
    QVERIFY(ui->radioButton_2->isChecked());
    QVERIFY(!ui->widgetBrightness->isHidden());
    // The data behind a wall is its index from 0, while the commands count walls from 1, as
    // brightness() shows.
    QCOMPARE(items(ui->comboBoxScreen), QStringList({"Wall 1=0", "Wall 2=1"}));
    QCOMPARE(ui->comboBoxScreen->currentIndex(), 0);
    QCOMPARE(ui->horizontalSliderBrightness->value(), 50);
    QCOMPARE(ui->spinBoxBrightness->value(), 50);
    QCOMPARE(ui->spinBoxBrightness->suffix(), QStringLiteral("%"));
    QCOMPARE(ui->comboBoxBaudrate->currentText(), QStringLiteral("115200"));
    QCOMPARE(ui->comboBoxBaudrate->count(), 8);
    // Changing the wall shows its brightness and sends nothing.
    ui->comboBoxScreen->setCurrentIndex(1);
    // The page shows its own percentage, not the device's 200. The two scales do not rise
    // together: 28 stands for 200, yet 51 is sent as 3 in brightnessRefused().
    QCOMPARE(ui->horizontalSliderBrightness->value(), 28);
    QCOMPARE(ui->spinBoxBrightness->value(), 28);
    QCOMPARE(m_f.sent(), QList<QByteArray>());
    ui->comboBoxScreen->setCurrentIndex(0);
    QVERIFY(!TestSupport::saveScreenshot(m_f.window, QStringLiteral("settings_other")).isEmpty());
}

void tst_OtherSettingsWidget::languageAndPreview()
{
    OtherSettingsWidget *page = open();
    QVERIFY(page);
    auto *ui = page->ui();
    // Another item than the one shown (that of the language in use).
    const int chosen = ui->comboBoxLanguage->currentIndex() == 0 ? 1 : 0;
    // The combo box signals only a change of index. That is why another item than the shown one is
    // picked; setting the same one would store nothing.
    ui->comboBoxLanguage->setCurrentIndex(chosen);
    QCOMPARE(store().value(QStringLiteral("Advance/Language")).toInt(), chosen);
    QCOMPARE(m_f.toastText(), QStringLiteral("重启软件后生效！"));
    // The click is aimed near the left edge, where the tick box is. A check box can be wider than
    // its contents, and a click in the middle would then miss it.
    QTest::mouseClick(ui->checkBoxPreview, Qt::LeftButton, {}, QPoint(8, ui->checkBoxPreview->height() / 2));
    // The default is true, so a key that was never written fails the comparison instead of passing
    // as unticked.
    QCOMPARE(store().value(QStringLiteral("Advance/Preview"), true).toBool(), false);
    QCOMPARE(m_f.sent(), QList<QByteArray>());
    // Shown again: the stored choices.
    store().setValue(QStringLiteral("Advance/Language"), 2);
    page->refresh();
    QCOMPARE(ui->comboBoxLanguage->currentIndex(), 2);
    QVERIFY(!ui->checkBoxPreview->isChecked());
    QCOMPARE(store().value(QStringLiteral("Advance/Language")).toInt(), 2);
    // The system's language (-1) and a value start-up reads as English show the language in use;
    // showing them writes nothing.
    const QList<QPair<int, QString>> stored{{-1, systemLanguageItem()}, {5, QStringLiteral("English")},
                                            {1, QStringLiteral("简体中文")}};
    // After each refresh the stored number must be unchanged. Selecting the item for -1 or 5 moves
    // the combo box, and if that were saved, the special value would be lost just by opening the
    // page.
    for (const auto &entry : stored) {
        store().setValue(QStringLiteral("Advance/Language"), entry.first);
        page->refresh();
        QCOMPARE(ui->comboBoxLanguage->currentText(), entry.second);
        QCOMPARE(store().value(QStringLiteral("Advance/Language")).toInt(), entry.first);
    }
}

// The last column is the level that both the link's cache and the chassis must hold afterwards.
// The chassis starts at level 2, so that is what remains when nothing is sent or the command is
// refused.
void tst_OtherSettingsWidget::fan_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("refuse");
    QTest::addColumn<QList<QByteArray>>("sent");
    QTest::addColumn<QString>("feedback");
    QTest::addColumn<int>("cached");
    QTest::newRow("slow") << "radioButton_1" << false << QList<QByteArray> {"{SetFanRpm:1}"} << "设置风扇速度成功！" << 1;
    QTest::newRow("fast") << "radioButton_3" << false << QList<QByteArray> {"{SetFanRpm:3}"} << "设置风扇速度成功！" << 3;
    // Clicking the level already in force reports success without a command.
    QTest::newRow("the selected level again") << "radioButton_2" << false << QList<QByteArray> {}
                                              << "设置风扇速度成功！" << 2;
    QTest::newRow("refused") << "radioButton_3" << true << QList<QByteArray> {"{SetFanRpm:3}"}
                             << "Critical: 设置失败！" << 2;
}

void tst_OtherSettingsWidget::fan()
{
    QFETCH(QString, button);
    QFETCH(bool, refuse);
    QFETCH(QList<QByteArray>, sent);
    QFETCH(QString, feedback);
    QFETCH(int, cached);
    OtherSettingsWidget *page = open();
    QVERIFY(page);
    if (refuse)
        m_f.fake->script("SetFanRpm", {refusal("{SetFanRpm:3}")});
    // In place before the click, since the box of the refused row is raised while the click is
    // being handled.
    BoxRecorder boxes;
    auto *radio = page->findChild<QRadioButton *>(button);
    QTest::mouseClick(radio, Qt::LeftButton);
    QCOMPARE(m_f.sent(), sent);
    // A refusal is reported in a box and a success in a toast. value(0) gives an empty string when
    // no box came, so the comparison fails cleanly instead of reading past the end.
    QCOMPARE(refuse ? boxes.texts().value(0) : m_f.toastText(), feedback);
    // The clicked level stays selected even when refused; the page goes back to the cached level
    // at its next refresh.
    QVERIFY(radio->isChecked());
    QCOMPARE(ProcLinkManage::getInstance()->fanSpeed(), cached);
    QCOMPARE(m_f.chassis->fanSpeed(), cached);
}

void tst_OtherSettingsWidget::brightness()
{
    OtherSettingsWidget *page = open();
    QVERIFY(page);
    auto *ui = page->ui();
    ui->comboBoxScreen->setCurrentIndex(1); // Wall 2 at 28
    // One arrow step on the spin box: the slider follows, one command for Wall 2.
    QTest::keyClick(ui->spinBoxBrightness, Qt::Key_Up);
    QCOMPARE(ui->horizontalSliderBrightness->value(), 29);
    // The item's index is 1 and the command says 2. Slider and spin box both move on this step, so
    // a single command in the list shows that setting one from the other does not send again.
    QCOMPARE(m_f.sent(), QList<QByteArray>({"{Sbright:2," + QByteArray::number(ProcLinkManage::brightnessToDevice(29)) + "}"}));
    QCOMPARE(ProcLinkManage::getInstance()->brightness(1), 29);
    // Unlike the fan and the baud rate, a successful brightness change shows no toast.
    QCOMPARE(m_f.toastText(), QString());
    // The slider's own steps, from the keyboard.
    m_f.fake->clearReceived();
    QTest::keyClick(ui->horizontalSliderBrightness, Qt::Key_Right);
    QCOMPARE(ui->spinBoxBrightness->value(), 30);
    QCOMPARE(m_f.sent(), QList<QByteArray>({"{Sbright:2," + QByteArray::number(ProcLinkManage::brightnessToDevice(30)) + "}"}));
    // Back on Wall 1, whose value did not change.
    m_f.fake->clearReceived();
    // Changing the wall moves both controls from 30 back to 50. That must not be sent, or merely
    // looking at a wall would set its brightness.
    ui->comboBoxScreen->setCurrentIndex(0);
    QCOMPARE(ui->spinBoxBrightness->value(), 50);
    QCOMPARE(m_f.sent(), QList<QByteArray>());
}

void tst_OtherSettingsWidget::brightnessRefused()
{
    OtherSettingsWidget *page = open();
    QVERIFY(page);
    // The step takes Wall 1 from 50 to 51, which is 3 on the device's scale.
    m_f.fake->script("Sbright", {refusal("{Sbright:1,3}")});
    BoxRecorder boxes;
    QTest::keyClick(page->ui()->spinBoxBrightness, Qt::Key_Up);
    QCOMPARE(boxes.texts(), QStringList({"Critical: 设置失败！"}));
    QCOMPARE(m_f.sent(), QList<QByteArray>({"{Sbright:1,3}"}));
    // The controls keep the operator's value, the cache the processor's.
    QCOMPARE(page->ui()->horizontalSliderBrightness->value(), 51);
    QCOMPARE(ProcLinkManage::getInstance()->brightness(0), 50);
}

// With no walls there is no index to address, so both ways of changing the value, by key and by
// slider, have to end without a command.
void tst_OtherSettingsWidget::noWallNoBrightness()
{
    OtherSettingsWidget *page = open(2, 0);
    QVERIFY(page);
    auto *ui = page->ui();
    QCOMPARE(ui->comboBoxScreen->count(), 0);
    QTest::keyClick(ui->spinBoxBrightness, Qt::Key_Up);
    ui->horizontalSliderBrightness->setValue(80);
    QCOMPARE(m_f.sent(), QList<QByteArray>());
}

void tst_OtherSettingsWidget::baudRate()
{
    OtherSettingsWidget *page = open();
    QVERIFY(page);
    QComboBox *combo = page->ui()->comboBoxBaudrate;
    combo->setCurrentIndex(combo->findText(QStringLiteral("9600")));
    QCOMPARE(m_f.sent(), QList<QByteArray>({"{SetBaudrate:9600}"}));
    QCOMPARE(m_f.toastText(), QStringLiteral("修改波特率成功！"));
    QCOMPARE(ProcLinkManage::getInstance()->getExctrlBaudRate(), 9600);
    QCOMPARE(m_f.chassis->baudRate(), 9600);

    m_f.fake->clearReceived();
    m_f.fake->script("SetBaudrate", {refusal("{SetBaudrate:1200}")});
    // The first item is 1200, the rate refused by the script above.
    combo->setCurrentIndex(0);
    QCOMPARE(m_f.sent(), QList<QByteArray>({"{SetBaudrate:1200}"}));
    // The refusal comes as a toast here, where the fan and the brightness use a box.
    QCOMPARE(m_f.toastText(), QStringLiteral("修改波特率失败！"));
    // As with the fan, the operator's choice stays visible although the cache in the next line
    // still holds 9600.
    QCOMPARE(combo->currentText(), QStringLiteral("1200"));
    QCOMPARE(ProcLinkManage::getInstance()->getExctrlBaudRate(), 9600);

    // Shown again: the cached rate; one the list lacks leaves the item as it is.
    m_f.fake->clearReceived();
    page->refresh();
    QCOMPARE(combo->currentText(), QStringLiteral("9600"));
    // The list has no item for 14400, so looking it up finds nothing. The refresh must then leave
    // 9600 selected rather than clear the box.
    m_f.chassis->acceptFromOther("{SetBaudrate:14400}");
    QTRY_COMPARE(ProcLinkManage::getInstance()->getExctrlBaudRate(), 14400);
    page->refresh();
    QCOMPARE(combo->currentText(), QStringLiteral("9600"));
    // The first refresh moved the combo box from 1200 to 9600. An empty list here shows that this
    // did not send the rate again.
    QCOMPARE(m_f.sent(), QList<QByteArray>());
}

// A missing answer has the same feedback as a refusal: boxes for the fan and the brightness, a
// toast for the baud rate.
void tst_OtherSettingsWidget::unansweredCommands()
{
    OtherSettingsWidget *page = open();
    QVERIFY(page);
    auto *ui = page->ui();
    BoxRecorder boxes;
    m_f.fake->setSilent(true);
    QTest::mouseClick(ui->radioButton_1, Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList({"Critical: 设置失败！"}));
    QTest::keyClick(ui->spinBoxBrightness, Qt::Key_Up);
    // The recorder gathers the boxes of the whole test, so the second failure adds an entry to the
    // first.
    QCOMPARE(boxes.texts(), QStringList({"Critical: 设置失败！", "Critical: 设置失败！"}));
    ui->comboBoxBaudrate->setCurrentIndex(3);
    QCOMPARE(m_f.toastText(), QStringLiteral("修改波特率失败！"));
    m_f.fake->setSilent(false);
    // Three commands for three actions: none is repeated when its answer fails to come.
    QCOMPARE(m_f.sent(), QList<QByteArray>({"{SetFanRpm:1}", "{Sbright:1,3}", "{SetBaudrate:9600}"}));
    // The cache keeps the processor's values; the next showing shows them.
    ProcLinkManage *link = ProcLinkManage::getInstance();
    QCOMPARE(link->fanSpeed(), 2);
    QCOMPARE(link->brightness(0), 50);
    QCOMPARE(link->getExctrlBaudRate(), 115200);
    // The controls still show what was tried. The refresh brings them back to the cached values
    // without needing an answer.
    page->refresh();
    QVERIFY(ui->radioButton_2->isChecked());
    QCOMPARE(ui->spinBoxBrightness->value(), 50);
    QCOMPARE(ui->comboBoxBaudrate->currentText(), QStringLiteral("115200"));
}

void tst_OtherSettingsWidget::reportsFromAnotherClient()
{
    OtherSettingsWidget *page = open();
    QVERIFY(page);
    ProcLinkManage *link = ProcLinkManage::getInstance();
    m_f.chassis->acceptFromOther("{SetFanRpm:3}");
    m_f.chassis->acceptFromOther("{Sbright:1,20}");
    // The reports reach the link through the event loop, so the cache has to be waited for before
    // the page is looked at.
    QTRY_COMPARE(link->fanSpeed(), 3);
    QTRY_COMPARE(link->brightness(0), ProcLinkManage::brightnessFromDevice(20));
    // Nothing changes under the operator's hands; the next showing takes the new values.
    QVERIFY(page->ui()->radioButton_2->isChecked());
    // Leaving for another tab and coming back shows the page anew, which is what refreshes it
    // here; refresh() is not called directly.
    m_f.window->settingTabWidget()->setCurrentIndex(0);
    m_f.page<OtherSettingsWidget>();
    QVERIFY(page->ui()->radioButton_3->isChecked());
    QCOMPARE(page->ui()->spinBoxBrightness->value(), ProcLinkManage::brightnessFromDevice(20));
    QCOMPARE(m_f.sent(), QList<QByteArray>());
}

// Mode 1 is the matrix mode. The sections that have nothing to do with walls must stay visible,
// and the fan click at the end shows that they still work.
void tst_OtherSettingsWidget::matrixHidesBrightness()
{
    OtherSettingsWidget *page = open(1);
    QVERIFY(page);
    auto *ui = page->ui();
    QVERIFY(ui->widgetBrightness->isHidden());
    QVERIFY(ui->comboBoxLanguage->isVisible());
    QVERIFY(ui->checkBoxPreview->isVisible());
    QVERIFY(ui->radioButton_1->isVisible());
    QVERIFY(ui->comboBoxBaudrate->isVisible());
    QTest::mouseClick(ui->radioButton_3, Qt::LeftButton);
    QCOMPARE(m_f.sent(), QList<QByteArray>({"{SetFanRpm:3}"}));
}

void tst_OtherSettingsWidget::serialLinkDisablesPreview()
{
    TestSupport::PtyPair pty;
    QVERIFY(pty.waitReady());
    QVERIFY(m_f.start(2, {account(0, QStringLiteral("qovet"), QStringLiteral("917"))}));
    QVERIFY(m_f.fake->attachSerial(pty.peerEnd()));
    // The stored choice is off before the login, so the unticked box shows that the value is still
    // read from the store while the control is disabled.
    store().setValue(QStringLiteral("Advance/Preview"), false);
    // Set before the login, so that the link connects over the serial line.
    m_f.serialPort = pty.linkEnd();
    QVERIFY(m_f.login(0));
    auto *page = m_f.page<OtherSettingsWidget>();
    QVERIFY(page);
    QVERIFY(!page->ui()->checkBoxPreview->isEnabled());
    QVERIFY(!page->ui()->checkBoxPreview->isChecked());
    // Stopped here and not left to cleanup(), because the serial pair is a local object and is
    // gone before cleanup() runs.
    m_f.stop();
}

// The source texts are partly Chinese and partly English, so each catalogue is tried with what it
// must really translate. The context is the class name, and a lookup under another one finds
// nothing.
void tst_OtherSettingsWidget::catalogues_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("translation");
    QTest::newRow("en: reset title") << "en_US" << "ResetWidget" << "恢复出厂配置" << "Restore the factory configuration";
    QTest::newRow("en: baud rate") << "en_US" << "OtherSettingsWidget" << "修改波特率失败！" << "Failed to modify baud rate!";
    QTest::newRow("zh_CN: tree") << "zh_CN" << "AddUserWidget" << "Programming Module" << "大屏编辑";
    QTest::newRow("zh_CN: question") << "zh_CN" << "UserManageWidget" << "Are you sure you want to delete!"
                                     << "确定要删除吗？";
    QTest::newRow("zh_HK: network") << "zh_HK" << "NetWorkWidget" << "修改网络失败！" << "修改網絡失敗！";
    QTest::newRow("zh_HK: form") << "zh_HK" << "ChangePasswordDialog" << "Old Password:" << "舊密碼：";
}

void tst_OtherSettingsWidget::catalogues()
{
    QFETCH(QString, language);
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, translation);
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/qm/app_") + language));
    // The translator is asked directly and never installed, so the other tests keep their source
    // texts. A missing entry gives an empty string, which differs from every expected translation.
    QCOMPARE(translator.translate(context.toUtf8().constData(), source.toUtf8().constData()), translation);
}

QTEST_MAIN(tst_OtherSettingsWidget)
#include "tst_OtherSettingsWidget.moc"
