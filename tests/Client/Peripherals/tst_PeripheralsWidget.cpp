// The Peripherals tab in the main window: only for operators with its right, the display-wall
// power page built at the first showing and the central-control panel at the first click on its
// button, every showing back on the power page, and the screenshots of both pages.
#include "Peripherals/ControlProcessorWidget.h"
#include "PeripheralsFixture.h"
#include "Peripherals/ScreenControlWidget.h"
#include "Settings/UserRights.h"
#include "Common/ScreenSwitchWidget.h"
#include "ui_ControlProcessorWidget.h"
#include "ui_ScreenControlWidget.h"

#include <QStackedWidget>
#include <QTranslator>

using namespace PeripheralsTest;

// The tests that need a main window start and log in through the shared m_f and leave the stopping
// to cleanup(). englishTexts() builds its widgets directly and needs neither a window nor a login.
class tst_PeripheralsWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void onlyWithTheRight();
    void pagesBuiltWhenFirstUsed();
    void screenshots();
    void englishTexts();

private:
    Fixture m_f;
};

void tst_PeripheralsWidget::initTestCase()
{
    Fixture::initTestCase();
}

// Runs after a failed check too, because a failing QVERIFY or QCOMPARE returns from the test at
// once. The tests can therefore leave early without stopping the fixture themselves.
void tst_PeripheralsWidget::cleanup()
{
    m_f.stop();
}

void tst_PeripheralsWidget::onlyWithTheRight()
{
    const NET_SDK::USER_INFO admin = SettingsTest::account(0, QStringLiteral("qovet"), QStringLiteral("917"));
    // The account created with UserRights::Peripherals in the last argument is the one that gets
    // no page below; the account without that argument gets it.
    const NET_SDK::USER_INFO guest =
        SettingsTest::account(1, QStringLiteral("guest"), QStringLiteral("1"), {UserRights::Peripherals});
    QVERIFY(m_f.start(2, {admin, guest}));
    QVERIFY(m_f.login(1));
    QVERIFY(!m_f.window->findChild<PeripheralsWidget *>());
    // The first session ends here so that the second login starts afresh; the page is then
    // searched for in m_f.window again.
    m_f.stop();

    QVERIFY(m_f.start(2, {admin, guest}));
    QVERIFY(m_f.login(0));
    auto *page = m_f.window->findChild<PeripheralsWidget *>();
    QVERIFY(page);
    const int tab = m_f.window->mainTabWidget()->indexOf(page);
    // indexOf() gives -1 when the page exists but is no tab of this widget, so finding the object
    // alone would not be enough.
    QVERIFY(tab >= 0);
    QCOMPARE(m_f.window->mainTabWidget()->tabText(tab), QStringLiteral("Peripherals"));
    QCOMPARE(page->objectName(), QStringLiteral("PeripheralsWidget"));
}

void tst_PeripheralsWidget::pagesBuiltWhenFirstUsed()
{
    QVERIFY(loginAll(m_f));
    auto *page = m_f.window->findChild<PeripheralsWidget *>();
    QVERIFY(page);
    auto *ui = page->ui();
    // Not shown yet: no page.
    QCOMPARE(ui->stackedWidget->count(), 0);
    // A null accessor means the page has not been built yet. The stack count says the same from
    // the other side and goes from 0 to 1 to 2 through this test.
    QVERIFY(!page->screenControlWidget());

    QCOMPARE(openTab(m_f), page);
    QVERIFY(page->screenControlWidget());
    QVERIFY(!page->controlProcessorWidget());
    QCOMPARE(ui->stackedWidget->count(), 1);
    QCOMPARE(ui->stackedWidget->currentWidget(), page->screenControlWidget());
    QVERIFY(ui->pushButton_1->isChecked());

    QTest::mouseClick(ui->pushButton_2, Qt::LeftButton);
    // Read straight after the click, without waiting, so the panel has to be built while the click
    // is handled.
    ControlProcessorWidget *panel = page->controlProcessorWidget();
    QVERIFY(panel);
    QCOMPARE(ui->stackedWidget->count(), 2);
    QCOMPARE(ui->stackedWidget->currentWidget(), panel);
    QVERIFY(ui->pushButton_2->isChecked());
    QVERIFY(!ui->pushButton_1->isChecked());
    // The button of the page shown changes nothing.
    QTest::mouseClick(ui->pushButton_2, Qt::LeftButton);
    // The same pointer shows that the panel was not rebuilt; a second one added to the stack would
    // also make the count 3.
    QCOMPARE(page->controlProcessorWidget(), panel);
    QCOMPARE(ui->stackedWidget->count(), 2);
    QCOMPARE(ui->stackedWidget->currentWidget(), panel);

    // Away and back: the power page again, the panel kept.
    m_f.window->mainTabWidget()->setCurrentWidget(m_f.window->settingTabWidget());
    // Makes sure the page was really hidden, as only then is the next openTab() a new showing that
    // has to bring the power page back.
    QVERIFY(!page->isVisible());
    QCOMPARE(openTab(m_f), page);
    QCOMPARE(ui->stackedWidget->currentWidget(), page->screenControlWidget());
    QVERIFY(ui->pushButton_1->isChecked());
    QCOMPARE(page->controlProcessorWidget(), panel);
    QCOMPARE(ui->stackedWidget->count(), 2);
    // The power page keeps place 0, so the return switched the current page and did not reorder
    // the stack.
    QCOMPARE(ui->stackedWidget->indexOf(page->screenControlWidget()), 0);
    // Nothing of this went to the processor.
    QCOMPARE(wire(m_f), QByteArray());
}

void tst_PeripheralsWidget::screenshots()
{
    QVERIFY(loginAll(m_f));
    m_f.window->resize(1440, 900);
    PeripheralsWidget *page = openTab(m_f);
    QVERIFY(page);
    // The wall is selected only after the page is shown, so the test waits for tab 0; a picture
    // taken earlier could show the page without its wall.
    QTRY_COMPARE(page->screenControlWidget()->ui()->screenSwitchWidget->currentIndex(), 0);
    QVERIFY(!TestSupport::saveScreenshot(m_f.window, QStringLiteral("peripherals_screen_control")).isEmpty());

    QTest::mouseClick(page->ui()->pushButton_2, Qt::LeftButton);
    // The panel exists only after the click above; before it the accessor is null and this line
    // would crash.
    auto *ui = page->controlProcessorWidget()->ui();
    const QList<QAbstractButton *> sections = {ui->pushButton_1, ui->pushButton_2, ui->pushButton_3, ui->pushButton_4,
                                                 ui->pushButton_5};
    for (int k = 0; k < sections.size(); ++k) {
        QTest::mouseClick(sections.at(k), Qt::LeftButton);
        // Sections are numbered from 1 in the names: k = 0 gives peripherals_control_1 and k = 4
        // gives peripherals_control_5.
        QVERIFY(!TestSupport::saveScreenshot(m_f.window, QStringLiteral("peripherals_control_%1").arg(k + 1)).isEmpty());
    }
}

// The pages in English: the texts of the forms and of the code; numbers, units and keys stay.
void tst_PeripheralsWidget::englishTexts()
{
    // The translation is loaded from a resource path, so the resources have to be registered
    // first.
    ClientStartup::initResources();
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/qm/app_en_US")));
    // Installed before the widgets are made, since they take their texts while they are being set
    // up.
    QVERIFY(QCoreApplication::installTranslator(&translator));
    {
        // The widgets live in an inner block and are gone before the translator is removed.
        ControlProcessorWidget panel;
        auto *ui = panel.ui();
        QCOMPARE(ui->pushButton_1->text(), QStringLiteral("Environmental"));
        QCOMPARE(ui->pushButton_5->text(), QStringLiteral("Camera"));
        QCOMPARE(ui->label_3->text(), QStringLiteral("Light switch"));
        QCOMPARE(ui->widgetAlarm->getText(), QStringLiteral("Normal"));
        QCOMPARE(ui->labelBrightnessThermometer->text(), QStringLiteral("24℃"));
        QCOMPARE(ui->labelBrightness->text(), QStringLiteral("0%"));
        QCOMPARE(ui->toolButton_PowerOn->toolTip(), QStringLiteral("Power on"));
        QCOMPARE(ui->groupBox_2->title(), QStringLiteral("Polycom auxiliary flow"));
        QCOMPARE(ui->toolButton_14->text(), QStringLiteral("-"));
        QCOMPARE(ui->toolButton_12->toolTip(), QStringLiteral("Volume-"));
        QCOMPARE(ui->toolButton_10->text(), QStringLiteral("*"));
        QCOMPARE(ui->toolButton_11->text(), QStringLiteral("#"));
        QCOMPARE(ui->toolButton_0->text(), QStringLiteral("0"));
        // This message appears only when a command fails, so it is looked up directly. Context and
        // source text must match the translation file exactly, otherwise translate() returns the
        // Chinese text and the comparison fails.
        QCOMPARE(QCoreApplication::translate("ControlProcessorWidget", "控制失败！"), QStringLiteral("Control failed!"));
        ScreenControlWidget power;
        QCOMPARE(power.ui()->pushButtonOpen->text(), QStringLiteral("Power On"));
        QCOMPARE(power.ui()->label_2->text(), QStringLiteral("Protocol:"));
        QCOMPARE(power.ui()->groupBox->title(), QStringLiteral("Screen Control"));
        QCOMPARE(QCoreApplication::translate("ScreenControlWidget", "请设置屏控协议！"),
                 QStringLiteral("Please set the screen control protocol!"));
        QCOMPARE(QCoreApplication::translate("ScreenControlWidget", "大屏已关机！"),
                 QStringLiteral("The screen has been turned off!"));
        PeripheralsWidget tab;
        QCOMPARE(tab.ui()->pushButton_1->text(), QStringLiteral("Screen control"));
        QCOMPARE(tab.ui()->pushButton_2->text(), QStringLiteral("Central control"));
    }
    // Not reached when a check above fails; the translator then takes itself out in its destructor
    // at the end of the function.
    QCoreApplication::removeTranslator(&translator);
}

QTEST_MAIN(tst_PeripheralsWidget)
#include "tst_PeripheralsWidget.moc"
