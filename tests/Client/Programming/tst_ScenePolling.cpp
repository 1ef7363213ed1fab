// Scene polling on the Programming page against the simulated chassis: the plan rows (a plan
// scene the cache lacks keeps its number), the settings dialog's lists, its wire line and
// refusal, start and stop with their refusals, and a polling run driven by the chassis's
// reports with the other pages locked and unlocked.
#include "SceneTest.h"
#include "WallFixture.h"

#include "FakeChassis.h"
#include "FakeProcessor.h"
#include "Programming/PollingListWidget.h"
#include "Programming/PollingSettingsDialog.h"
#include "Programming/SceneListWidget.h"
#include "ui_PollingListWidget.h"
#include "ui_PollingSettingsDialog.h"

#include <QtTest>

using namespace ProgrammingTest;
using namespace SceneTest;
using WallFixture::window;

class tst_ScenePolling : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void planRows();
    void settingsDialogLists();
    void settingsDialogStores_data();
    void settingsDialogStores();
    void startWithEmptyPlan();
    void startAndStopRefused();
    void pollingRun();
    void anotherWallPolls();

private:
    PollingListWidget *page() const { return m_harness->editWindow()->leftWidget()->pollingList(); }
    QListWidget *list() const { return page()->listWidget(); }
    void setPlan(const QString &plan);

    std::unique_ptr<PageHarness> m_harness;
};

void tst_ScenePolling::initTestCase()
{
    m_harness = std::make_unique<PageHarness>();
    WallFixture::standard(m_harness->chassis());
    QVERIFY(m_harness->login());
}

void tst_ScenePolling::init()
{
    removeSnapshots();
    FakeChassis *chassis = m_harness->chassis();
    chassis->replay("{Pplayback:1,0}");
    chassis->replay("{Pplayback:2,0}");
    chassis->setWindows({});
    chassis->clearScenes();
    chassis->setScene(scene(0, 0, QStringLiteral("Morning"), {window(0, 0, 0, 1, 0, 0, 1920, 1080)}));
    chassis->setScene(scene(1, 0, QStringLiteral("Noon"), {window(0, 1, 0, 2, 1920, 0, 1920, 1080)}));
    chassis->setScene(scene(2, 0, QStringLiteral("Evening"), {window(0, 2, 0, 8, 0, 1080, 3840, 1080)}));
    chassis->setScene(scene(4, 0, QStringLiteral("Night")));
    chassis->setScene(scene(3, 1, QStringLiteral("Other wall")));
    setPlan(QStringLiteral("{Pplaypara:1,10,3,1}"));
    m_harness->editWindow()->leftWidget()->ui()->toolBox->setCurrentWidget(page());
    QTRY_VERIFY(list()->isVisible());
    m_harness->clearLines();
}

void tst_ScenePolling::cleanup()
{
    m_harness->chassis()->replay("{Pplayback:1,0}");
    m_harness->chassis()->replay("{Pplayback:2,0}");
    m_harness->editWindow()->leftWidget()->ui()->toolBox->setCurrentIndex(0);
}

void tst_ScenePolling::setPlan(const QString &plan)
{
    m_harness->chassis()->replay(plan.toUtf8());
    QVERIFY(m_harness->reload());
    page()->refresh();
}

// A plan scene that the cache lacks keeps its own number with an empty name, and the
// settings dialog stores it under that number, never as scene 0.
void tst_ScenePolling::planRows()
{
    QCOMPARE(rowIndexes(list()), (QList<int>{2, 0}));
    QCOMPARE(texts(list()), (QStringList{"Evening", "Morning"}));
    QCOMPARE(list()->item(0)->data(257).toString(), QStringLiteral("scene"));
    QVERIFY(!list()->dragEnabled());
    QVERIFY(!page()->ui()->toolButtonPolling->isChecked());
    QCOMPARE(page()->ui()->toolButtonPolling->toolTip(), QStringLiteral("Start"));

    // Another client's plan names scene 8, which the processor does not list.
    m_harness->chassis()->acceptFromOther("{Pplaypara:1,10,3,8,1}");
    QTRY_COMPARE(rowIndexes(list()), (QList<int>{2, 7, 0}));
    QCOMPARE(texts(list()), (QStringList{"Evening", QString(), "Morning"}));
    page()->ui()->toolButtonIconMode->click();
    const QImage lost = QIcon(QStringLiteral(":/images/scene_lose")).pixmap(176, 100).toImage();
    QCOMPARE(list()->item(1)->icon().pixmap(176, 100).toImage(), lost);
    page()->ui()->toolButtonListMode->click();

    TestSupport::answerModal<PollingSettingsDialog>([](PollingSettingsDialog *dialog) {
        dialog->settingsWidget()->ui()->pushButtonOk->click();
    });
    page()->ui()->toolButtonSettings->click();
    QCOMPARE(m_harness->lines(), QStringList{"{Pplaypara:1,10,3,8,1}"});
}

// The plan in plan order on the right, the wall's other scenes on the left in ascending
// number; the interval clamped into 5..120.
void tst_ScenePolling::settingsDialogLists()
{
    setPlan(QStringLiteral("{Pplaypara:1,300,3,1}"));
    PollingSettingsDialog dialog;
    Ui::PollingSettingsDialog *ui = dialog.settingsWidget()->ui();
    QCOMPARE(texts(ui->listWidget_2), (QStringList{"Evening", "Morning"}));
    QCOMPARE(texts(ui->listWidget_1), (QStringList{"Noon", "Night"}));
    QCOMPARE(ui->listWidget_1->currentRow(), 0);
    QCOMPARE(ui->spinBoxInterval->value(), 120);
    QVERIFY(!ui->listWidget_1->acceptDrops());
    QVERIFY(ui->listWidget_2->acceptDrops());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Polling Settings"));

    ui->pushButtonAddAll->click();
    QCOMPARE(texts(ui->listWidget_2), (QStringList{"Evening", "Morning", "Noon", "Night"}));
    QCOMPARE(ui->listWidget_2->currentRow(), 3);
    ui->pushButtonRemove->click();
    ui->listWidget_2->setCurrentRow(0);
    ui->pushButtonRemove->click();
    // Removed rows go to the end of the available list, not back to their place.
    QCOMPARE(texts(ui->listWidget_1), (QStringList{"Night", "Evening"}));
    ui->pushButtonRemoveAll->click();
    QCOMPARE(texts(ui->listWidget_1), (QStringList{"Night", "Evening", "Morning", "Noon"}));
    QCOMPARE(ui->listWidget_2->count(), 0);
    // The last row moved is current: Add takes it.
    ui->pushButtonAdd->click();
    QCOMPARE(texts(ui->listWidget_2), QStringList{"Noon"});
}

void tst_ScenePolling::settingsDialogStores_data()
{
    QTest::addColumn<bool>("refused");
    QTest::newRow("stored") << false;
    QTest::newRow("refused") << true;
}

void tst_ScenePolling::settingsDialogStores()
{
    QFETCH(bool, refused);
    if (refused)
        m_harness->chassis()->refuseNext("Pplaypara");
    QString box;
    if (refused)
        answerBox(&box);
    bool openAfterOk = false;
    TestSupport::answerModal<PollingSettingsDialog>([&openAfterOk, refused](PollingSettingsDialog *dialog) {
        Ui::PollingSettingsDialog *ui = dialog->settingsWidget()->ui();
        if (ui->listWidget_1->count() == 2) {
            ui->listWidget_1->setCurrentRow(1); // Night
            ui->pushButtonAdd->click();
            ui->spinBoxInterval->setValue(30);
            ui->pushButtonOk->click();
            openAfterOk = dialog->isVisible();
            if (refused && openAfterOk)
                ui->pushButtonCancel->click();
            return;
        }
        ui->pushButtonCancel->click();
    });
    page()->ui()->toolButtonSettings->click();
    QCOMPARE(m_harness->lines(), QStringList{"{Pplaypara:1,30,3,1,5}"});
    if (refused) {
        QCOMPARE(box, QStringLiteral("保存场景轮巡参数失败！"));
        QVERIFY(openAfterOk);
        QCOMPARE(rowIndexes(list()), (QList<int>{2, 0}));
        return;
    }
    QCOMPARE(rowIndexes(list()), (QList<int>{2, 0, 4}));
    QCOMPARE(m_harness->chassis()->group(0).plan, (QList<int>{2, 0, 4}));
    QCOMPARE(m_harness->chassis()->group(0).timeCycle, 30);
}

void tst_ScenePolling::startWithEmptyPlan()
{
    setPlan(QStringLiteral("{Pplaypara:1,10}"));
    QCOMPARE(list()->count(), 0);
    m_harness->clearLines();
    QString box;
    answerBox(&box);
    page()->ui()->toolButtonPolling->click();
    QCOMPARE(box, QStringLiteral("场景列表为空！"));
    QVERIFY(!page()->ui()->toolButtonPolling->isChecked());
    QCOMPARE(m_harness->lines(), QStringList());
}

void tst_ScenePolling::startAndStopRefused()
{
    m_harness->chassis()->refuseNext("Pplayback");
    QString box;
    answerBox(&box);
    page()->ui()->toolButtonPolling->click();
    QCOMPARE(m_harness->lines(), QStringList{"{Pplayback:1,1}"});
    QCOMPARE(box, QStringLiteral("开启场景轮巡失败！"));
    QVERIFY(!page()->ui()->toolButtonPolling->isChecked());
    QVERIFY(!ProcLinkManage::getInstance()->isPollingScene());

    page()->ui()->toolButtonPolling->click();
    QVERIFY(page()->ui()->toolButtonPolling->isChecked());
    QCOMPARE(page()->ui()->toolButtonPolling->toolTip(), QStringLiteral("Stop"));
    m_harness->clearLines();
    m_harness->chassis()->refuseNext("Pplayback");
    answerBox(&box);
    page()->ui()->toolButtonPolling->click();
    QCOMPARE(m_harness->lines(), QStringList{"{Pplayback:1,0}"});
    QCOMPARE(box, QStringLiteral("停止场景轮巡失败！"));
    QVERIFY(page()->ui()->toolButtonPolling->isChecked());
    QVERIFY(m_harness->chassis()->group(0).polling);
}

// The processor loads each plan scene in turn and reports it: the wall shows it, both lists
// select its row, and every other page stays locked until polling stops.
void tst_ScenePolling::pollingRun()
{
    EditWindow *editor = m_harness->editWindow();
    SceneListWidget *scenes = editor->leftWidget()->sceneList();
    page()->ui()->toolButtonPolling->click();
    QCOMPARE(m_harness->lines(), QStringList{"{Pplayback:1,1}"});
    QVERIFY(page()->isPollingLocked());
    QVERIFY(m_harness->chassis()->group(0).polling);
    QTRY_VERIFY(!m_harness->view()->isEnabled());
    QVERIFY(!editor->ui()->toolBarWidget->isEnabled());
    QVERIFY(!editor->attributWidget()->isEnabled());
    QTRY_VERIFY(inputs(*m_harness)->isPollingLocked());
    QTRY_VERIFY(scenes->isPollingLocked());
    // Settings and the plan take no input; the button still stops.
    bool opened = false;
    const QPointer<QTimer> answer = TestSupport::answerModal<PollingSettingsDialog>([&opened](PollingSettingsDialog *dialog) {
        opened = true;
        dialog->reject();
    });
    QTest::mouseClick(page()->ui()->toolButtonSettings, Qt::LeftButton);
    QTest::qWait(100);
    QVERIFY(!opened);
    delete answer.data();

    m_harness->clearLines();
    QVERIFY(m_harness->chassis()->pollStep(0));
    QTRY_COMPARE(itemRecords(*m_harness), QStringList{"0/2/z0/s8/c-1/0,1080,3840x1080/---/r1"});
    QTRY_COMPARE(selectedIndexes(list()), QList<int>{2});
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(EditWindow::snapshotPath(2)), 3000);
    QVERIFY(m_harness->chassis()->pollStep(0));
    QTRY_COMPARE(itemRecords(*m_harness), QStringList{"0/0/z0/s1/c-1/0,0,1920x1080/---/r1"});
    // One row at a time: the list selects single rows.
    QTRY_COMPARE(selectedIndexes(list()), QList<int>{0});
    QCOMPARE(ProcLinkManage::getInstance()->getScreenGroupInfo().pollingIndex, 0);
    QCOMPARE(m_harness->lines(), QStringList());

    page()->ui()->toolButtonPolling->click();
    QCOMPARE(m_harness->lines(), QStringList{"{Pplayback:1,0}"});
    QVERIFY(!page()->ui()->toolButtonPolling->isChecked());
    QVERIFY(!page()->isPollingLocked());
    QTRY_VERIFY(m_harness->view()->isEnabled());
    QVERIFY(editor->ui()->toolBarWidget->isEnabled());
    QTRY_VERIFY(!inputs(*m_harness)->isPollingLocked());
    QTRY_VERIFY(!scenes->isPollingLocked());
    QVERIFY(!m_harness->chassis()->pollStep(0));
    // The scene shown last stays selected at the next refresh.
    page()->refresh();
    QCOMPARE(selectedIndexes(list()), QList<int>{0});
}

// Another wall's polling locks the page while its button still offers Start for this wall.
void tst_ScenePolling::anotherWallPolls()
{
    m_harness->chassis()->acceptFromOther("{Pplayback:2,1}");
    QTRY_VERIFY(page()->isPollingLocked());
    QVERIFY(!page()->ui()->toolButtonPolling->isChecked());
    QCOMPARE(page()->ui()->toolButtonPolling->toolTip(), QStringLiteral("Start"));
    page()->ui()->toolButtonPolling->click();
    QCOMPARE(m_harness->lines(), QStringList{"{Pplayback:1,1}"});
    page()->ui()->toolButtonPolling->click();
    QCOMPARE(m_harness->lines(), (QStringList{"{Pplayback:1,1}", "{Pplayback:1,0}"}));
    // The other wall still polls.
    QVERIFY(page()->isPollingLocked());
    m_harness->chassis()->acceptFromOther("{Pplayback:2,0}");
    QTRY_VERIFY(!page()->isPollingLocked());
}

QTEST_MAIN(tst_ScenePolling)
#include "tst_ScenePolling.moc"
