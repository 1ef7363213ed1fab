// The Configuration page as the operator sees it, in Chinese with the Client's style sheet: a 3 x 3 wall made in the new-wall dialog being built, five of its
// screens given outputs from the list, beside a wall that holds the first output card.
#include "ConfigurationTest.h"

#include "Configuration/AddScreenDialog.h"
#include "ModalAnswer.h"
#include "Configuration/ScreenWindowAttributWidget.h"
#include "Screenshot.h"
#include "ui_AddScreenDialog.h"

#include <QtTest>

using namespace ConfigurationTest;

class tst_SetScreenWindowScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void wallBeingBuilt();
};

void tst_SetScreenWindowScreenshot::wallBeingBuilt()
{
    PageHarness::Options options;
    options.deviceType = 64;
    options.language = QStringLiteral("zh_CN");
    options.styleSheet = true;
    options.windowSize = QSize(1500, 950);
    PageHarness harness(options);
    standard(harness.chassis());
    harness.chassis()->setPortName(false, 4, QStringLiteral("大厅左"));
    harness.chassis()->setPortName(false, 5, QStringLiteral("大厅中"));
    QVERIFY(harness.login());
    SetScreenWindow *configuration = page(harness);
    QVERIFY(configuration);
    QVERIFY(harness.showTab(QStringLiteral("大屏配置")));
    QTRY_VERIFY(configuration->screenGroupInfo().index == 0);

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
    QTRY_VERIFY(configuration->screenGroupInfo().index == 1 && harness.screenItems().size() == 9);
    for (int screen = 0; screen < 5; ++screen)
        QVERIFY(dropOutput(harness, 4 + screen, screen));
    QCOMPARE(screenOutputs(harness), (QList<int>{4, 5, 6, 7, 8, -1, -1, -1, -1}));
    // Screen 5 selected, its property panel beside the wall.
    harness.view()->scene()->clearSelection();
    harness.screenItems().at(4)->setSelected(true);
    QTRY_VERIFY(configuration->attributWidget()->propertyWidget()
                && configuration->attributWidget()->propertyWidget()->isVisible());
    QVERIFY(!TestSupport::saveScreenshot(harness.window(), QStringLiteral("configuration_wall_3x3")).isEmpty());
}

QTEST_MAIN(tst_SetScreenWindowScreenshot)
#include "tst_SetScreenWindowScreenshot.moc"
