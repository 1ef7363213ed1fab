// The Configuration page as the operator sees it, in Chinese with the Client's style sheet: a 3 x 3 wall made in the new-wall dialog being built, five of its
// screens given outputs from the list, beside a wall that holds the first output card.
#include "ConfigurationTest.h"

#include "Common/MessageBoxDialog.h"
#include "Configuration/AddScreenDialog.h"
#include "ModalAnswer.h"
#include "Configuration/ScreenWindowAttributWidget.h"
#include "Screenshot.h"
#include "ui_AddScreenDialog.h"
#include "ui_MessageBoxDialog.h"

#include <QApplication>
#include <QtTest>

using namespace ConfigurationTest;

// Each case creates its own PageHarness and simulated chassis, so the wall built in the first is
// absent from the second and the two can run in either order.
class tst_SetScreenWindowScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void wallBeingBuilt();
    void markingAsksFirst();
};

void tst_SetScreenWindowScreenshot::wallBeingBuilt()
{
    PageHarness::Options options;
    options.deviceType = 64;
    options.language = QStringLiteral("zh_CN");
    options.styleSheet = true;
    options.windowSize = QSize(1500, 950);
    PageHarness harness(options);
    // The chassis is filled and its ports named before login, so the names are already there when
    // the Client first reads it.
    standard(harness.chassis());
    harness.chassis()->setPortName(false, 4, QStringLiteral("大厅左"));
    harness.chassis()->setPortName(false, 5, QStringLiteral("大厅中"));
    QVERIFY(harness.login());
    SetScreenWindow *configuration = page(harness);
    QVERIFY(configuration);
    QVERIFY(harness.showTab(QStringLiteral("大屏配置")));
    QTRY_VERIFY(configuration->screenGroupInfo().index == 0);

    // The answer is arranged before the click that opens the dialog: a modal dialog can hold that
    // click until it is closed, and nothing after it would run.
    TestSupport::answerModal<AddScreenDialog>([](AddScreenDialog *dialog) {
        Ui::AddScreenDialog *ui = dialog->screenWidget()->ui();
        ui->lineEditScreenName->setText(QStringLiteral("指挥中心"));
        ui->spinBoxRow->setValue(3);
        ui->spinBoxCol->setValue(3);
        ui->spinBoxEdgeHorizontal->setValue(40);
        ui->spinBoxEdgeVertical->setValue(40);
        ui->pushButtonOk->click();
    });
    configuration->ui()->pushButtonNewScreen->click();
    // Wall 0 already exists, so the new one is expected at index 1, with 3 * 3 = 9 screens;
    // dropping outputs before they are drawn would miss their targets.
    QTRY_VERIFY(configuration->screenGroupInfo().index == 1 && harness.screenItems().size() == 9);
    for (int screen = 0; screen < 5; ++screen)
        QVERIFY(dropOutput(harness, 4 + screen, screen));
    // Screens 0 to 4 took outputs 4 + 0 to 4 + 4, and the four left over report -1. The
    // parentheses keep the macro from splitting the list at its commas.
    QCOMPARE(screenOutputs(harness), (QList<int>{4, 5, 6, 7, 8, -1, -1, -1, -1}));
    // Screen 5 selected, its property panel beside the wall.
    harness.view()->scene()->clearSelection();
    harness.screenItems().at(4)->setSelected(true);
    QTRY_VERIFY(configuration->attributWidget()->propertyWidget()
                && configuration->attributWidget()->propertyWidget()->isVisible());
    QVERIFY(!TestSupport::saveScreenshot(harness.window(), QStringLiteral("configuration_wall_3x3")).isEmpty());
}

// Pressing a screen of a wall that shows windows asks before the mark empties the wall.
void tst_SetScreenWindowScreenshot::markingAsksFirst()
{
    PageHarness::Options options;
    options.deviceType = 64;
    options.language = QStringLiteral("zh_CN");
    options.styleSheet = true;
    PageHarness harness(options);
    standard(harness.chassis());
    // Three windows, since the question checked below states their number.
    for (int i = 0; i < 3; ++i) {
        FakeChassis::Window window;
        window.index = i;
        window.z = i;
        window.source = i;
        harness.chassis()->addWindow(window);
    }
    QVERIFY(harness.login());
    SetScreenWindow *configuration = page(harness);
    QVERIFY(harness.showTab(QStringLiteral("大屏配置")));
    QTRY_VERIFY(configuration->screenGroupInfo().index == 0 && harness.screenItems().size() == 2);
    // Drops what login and page setup sent, so that the later check for no lines covers the press
    // alone.
    harness.clearLines();
    QString text;
    QString shot;
    TestSupport::answerModal<MessageBoxDialog>([&](MessageBoxDialog *box) {
        text = box->messageWidget()->ui()->labelMsg->text();
        // Taken before Cancel is clicked, while the box is still open.
        shot = TestSupport::saveScreenshot(box, QStringLiteral("configuration_mark_asks"));
        box->messageWidget()->ui()->pushButtonCancel->click();
    });
    // The signal is emitted directly, so the case does not depend on where the screen lies in the
    // view.
    emit harness.canvas()->mousePressScreen(harness.screenItems().at(1));
    QTRY_VERIFY(!text.isEmpty());
    QCOMPARE(text, QStringLiteral("该操作将会关闭大屏“Screen 1”的3个窗口，是否继续？"));
    QVERIFY(!shot.isEmpty());
    // After Cancel nothing has been sent and the chassis still holds all three windows.
    QVERIFY(harness.lines().isEmpty());
    QCOMPARE(harness.chassis()->windows(0).size(), 3);
}

QTEST_MAIN(tst_SetScreenWindowScreenshot)
#include "tst_SetScreenWindowScreenshot.moc"
