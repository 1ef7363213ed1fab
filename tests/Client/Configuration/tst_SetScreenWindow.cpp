// The Configuration page against the simulated chassis: the new-wall dialog's and the attribute
// panel's rules; a wall created from the dialog, outputs dropped on its screens and saved, with
// the exact command lines, read back as a new login reads it; a dropped port moves between
// screens; Auto and Clear; the screen marked on the wall; the polling lock; another client's
// report during Save; a new wall takes the record's own polling state; the limit of walls;
// refusals of the processor; deleting a wall.
#include "ConfigurationTest.h"

#include "Configuration/AddScreenDialog.h"
#include "Common/MessageBoxDialog.h"
#include "ModalAnswer.h"
#include "ResolutionManager.h"
#include "Configuration/ScreenWindowAttributWidget.h"
#include "SettingsFixture.h"
#include "ui_AddScreenDialog.h"
#include "ui_ScreenWindowAttributWidget.h"
#include "ui_MessageBoxDialog.h"

#include <QSignalSpy>
#include <QSpinBox>
#include <QLineEdit>
#include <QtTest>

#include <memory>

using namespace ConfigurationTest;

namespace {

using SettingsTest::BoxRecorder;

// The texts of the boxes a recorder answered, without their titles.
QStringList messages(const BoxRecorder &boxes)
{
    QStringList texts;
    for (const QString &entry : boxes.texts())
        texts << entry.section(QStringLiteral(": "), 1);
    return texts;
}

// Fills the new-wall dialog and presses Ok.
void answerNewWall(const QString &name, int rows, int columns, int hspacing, int vspacing, QString *proposed = nullptr)
{
    TestSupport::answerModal<AddScreenDialog>([=](AddScreenDialog *dialog) {
        Ui::AddScreenDialog *ui = dialog->screenWidget()->ui();
        if (proposed)
            *proposed = ui->lineEditScreenName->text();
        ui->lineEditScreenName->setText(name);
        ui->spinBoxRow->setValue(rows);
        ui->spinBoxCol->setValue(columns);
        ui->spinBoxEdgeHorizontal->setValue(hspacing);
        ui->spinBoxEdgeVertical->setValue(vspacing);
        ui->pushButtonOk->click();
    });
}

QString resolutionLine(int group)
{
    const NET_SDK::RESOLUTION_INFO r = ResolutionManager::getInstance()->item(0);
    QStringList values;
    for (const int v : {r.index, r.HActive, r.HTotal, r.HBack, r.HFront, r.HSync, r.HPolarity, r.VActive, r.VTotal,
                        r.VBack, r.VFront, r.VSync, r.VPolarity, r.Fps, r.DClock, r.MClock})
        values << QString::number(v);
    return QStringLiteral("{Sres:%1,%2}").arg(group).arg(values.join(','));
}

} // namespace

class tst_SetScreenWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void newWallDialogRules();
    void attributePanelRules();
    void newWallBuiltSavedAndReadBack();
    void droppedPortMovesAutoAndClear();
    void markedScreen();
    void markingAsksBeforeClosingWindows_data();
    void markingAsksBeforeClosingWindows();
    void pollingLock();
    void deleteWall();
    void newWallTakesRecordPollingState();
    void refusals();
    void reportWaitsForSave();
    void wallLimit();

private:
    std::unique_ptr<PageHarness> m_harness;
};

void tst_SetScreenWindow::initTestCase()
{
    m_harness = std::make_unique<PageHarness>();
    standard(m_harness->chassis());
    QVERIFY(m_harness->login());
    QVERIFY(page(*m_harness));
    QVERIFY(showGroup(*m_harness, 0, 2));
}

void tst_SetScreenWindow::cleanupTestCase()
{
    m_harness.reset();
}

void tst_SetScreenWindow::newWallDialogRules()
{
    AddScreenDialog dialog(QStringLiteral("Screen 2"), nullptr);
    Ui::AddScreenDialog *ui = dialog.screenWidget()->ui();
    QCOMPARE(dialog.screenName(), QStringLiteral("Screen 2"));
    QVERIFY(dialog.isLCD());
    QCOMPARE(dialog.screenRow(), 2);
    QCOMPARE(dialog.screenCol(), 2);
    QCOMPARE(dialog.screenResolutionName(), QStringLiteral("1920x1080@60"));
    // At most 40 screens: the changed box steps back.
    ui->spinBoxCol->setValue(6);
    ui->spinBoxRow->setValue(7);
    QCOMPARE(dialog.screenRow(), 6);
    ui->spinBoxCol->setValue(2);
    ui->spinBoxRow->setValue(40);
    QCOMPARE(dialog.screenRow(), 20);
    // 32 bytes of UTF-8; no line or brace characters.
    ui->lineEditScreenName->setText(QString(40, QLatin1Char('a')));
    QCOMPARE(dialog.screenName(), QString(32, QLatin1Char('a')));
    ui->lineEditScreenName->setText(QString(12, QChar(0x5927)));
    QCOMPARE(dialog.screenName(), QString(10, QChar(0x5927)));
    ui->lineEditScreenName->clear();
    QTest::keyClicks(ui->lineEditScreenName, QStringLiteral("a{b}c"));
    QCOMPARE(dialog.screenName(), QStringLiteral("abc"));
    // An LED wall has no gaps; back to LCD they stay 0 but can be edited.
    ui->spinBoxEdgeHorizontal->setValue(7);
    ui->radioButtonLED->click();
    QCOMPARE(dialog.screenEdgeHorizontal(), 0);
    QVERIFY(!ui->spinBoxEdgeHorizontal->isEnabled());
    ui->radioButtonLCD->click();
    QCOMPARE(dialog.screenEdgeHorizontal(), 0);
    QVERIFY(ui->spinBoxEdgeVertical->isEnabled());
    // A name of blanks is refused and the dialog stays; a name is trimmed.
    {
        BoxRecorder boxes;
        ui->lineEditScreenName->setText(QStringLiteral("   "));
        ui->pushButtonOk->click();
        QCOMPARE(messages(boxes), QStringList{QStringLiteral("Screen name cannot be empty!")});
    }
    QCOMPARE(dialog.result(), 0);
    ui->lineEditScreenName->setText(QStringLiteral("  Wall  "));
    ui->pushButtonOk->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.screenName(), QStringLiteral("Wall"));
}

void tst_SetScreenWindow::attributePanelRules()
{
    PageHarness &harness = *m_harness;
    SetScreenWindow *configuration = page(harness);
    QVERIFY(showGroup(harness, 0, 2));
    ScreenWindowAttributWidget *panel = configuration->attributWidget();
    auto *ui = panel->ui();
    QCOMPARE(ui->lineEditScreenName->text(), QStringLiteral("Screen 1"));
    QCOMPARE(ui->spinBoxRow->value(), 1);
    QCOMPARE(ui->spinBoxCol->value(), 2);
    // Rows x columns within the 24 output ports.
    ui->spinBoxCol->setValue(6);
    ui->spinBoxRow->setValue(5);
    QCOMPARE(ui->spinBoxRow->value(), 4);
    // Gaps are even.
    ui->spinBoxEdgeHorizontal->setValue(7);
    emit ui->spinBoxEdgeHorizontal->editingFinished();
    QCOMPARE(ui->spinBoxEdgeHorizontal->value(), 6);
    ui->spinBoxEdgeVertical->setValue(-7);
    emit ui->spinBoxEdgeVertical->editingFinished();
    QCOMPARE(ui->spinBoxEdgeVertical->value(), -8);
    // 20 characters and 32 bytes.
    ui->lineEditScreenName->setText(QString(11, QChar(0x5927)));
    QCOMPARE(ui->lineEditScreenName->text(), QString(10, QChar(0x5927)));
    ui->lineEditScreenName->setText(QStringLiteral("Screen 1"));

    // Apply from 1 x 2 to 1 x 3: the outputs stay with their cell index; nothing is sent.
    harness.clearLines();
    ui->spinBoxRow->setValue(1);
    ui->spinBoxCol->setValue(3);
    ui->spinBoxEdgeHorizontal->setValue(0);
    ui->spinBoxEdgeVertical->setValue(0);
    ui->pushButtonApply->click();
    QCOMPARE(screenOutputs(harness), (QList<int>{0, 1, -1}));
    QCOMPARE(harness.view()->sceneRect(), QRectF(0, 0, 3 * 1920, 1080));
    QVERIFY(harness.lines().isEmpty());
    // Showing the wall again draws what the processor holds.
    configuration->refresh();
    QTRY_COMPARE(screenOutputs(harness), (QList<int>{0, 1}));
    QCOMPARE(ui->spinBoxCol->value(), 2);
}

void tst_SetScreenWindow::newWallBuiltSavedAndReadBack()
{
    PageHarness &harness = *m_harness;
    SetScreenWindow *configuration = page(harness);
    FakeChassis *chassis = harness.chassis();
    // Card 0 is the shown wall's: its two used ports are on the wall, the others free.
    QMap<int, int> states = rowStates(harness);
    QCOMPARE(states.size(), 24);
    QCOMPARE(states.value(0), 1);
    QCOMPARE(states.value(1), 1);
    QCOMPARE(states.value(2), 0);
    const int subRow = ProcLinkManage::getInstance()->getScreenGroupInfo(0).subRow;
    const int subCol = ProcLinkManage::getInstance()->getScreenGroupInfo(0).subCol;

    harness.clearLines();
    QString proposed;
    answerNewWall(QStringLiteral("Wall 3x3"), 3, 3, 10, 20, &proposed);
    configuration->ui()->pushButtonNewScreen->click();
    QCOMPARE(proposed, QStringLiteral("Screen 2"));
    QVERIFY(showGroup(harness, 1, 9));
    COMPARE_LINES(harness.lines(), (QStringList{QStringLiteral("{Sx:2}"), QStringLiteral("{Wclear:2}"),
                                           QStringLiteral("{Screat:2,1}"),
                                           QStringLiteral("{Sprop:2,3,3,%1,%2,10,20,1}").arg(subRow).arg(subCol),
                                           QStringLiteral("{Sclear:2}"), QStringLiteral("{Srect:2,0,0,0,0,0,0}"),
                                           QStringLiteral("{Rename:1,2,Wall 3x3}"), resolutionLine(2),
                                           QStringLiteral("{File:W,Layout.dat,38}"), QStringLiteral("{Echo:SaveScreen}")}));
    QCOMPARE(configuration->ui()->screenSwitchWidget->count(), 2);
    QVERIFY(configuration->ui()->screenSwitchWidget->button(1)->toolButton()->isVisibleTo(configuration));
    // The default grid with its gaps; every screen without an output.
    QCOMPARE(screenOutputs(harness), noOutputs(9));
    const NET_SDK::SCREEN_MAP_INFO middle = harness.screenItems().at(4)->getScreenMapInfo();
    QCOMPARE(QPoint(middle.x, middle.y), QPoint(1930, 1100));
    QCOMPARE(harness.view()->sceneRect(), QRectF(0, 0, 2 * 1930 + 1920, 2 * 1100 + 1080));
    // The cards of the other wall cannot be given to this one.
    states = rowStates(harness);
    for (int port = 0; port < 4; ++port)
        QCOMPARE(states.value(port), 2);
    QVERIFY(!(configuration->outputList()->portItem(2)->flags() & Qt::ItemIsEnabled));

    // Outputs 4 to 12 (cards 1, 2 and 3) on the nine screens.
    harness.clearLines();
    for (int screen = 0; screen < 9; ++screen)
        QVERIFY(dropOutput(harness, 4 + screen, screen));
    QCOMPARE(screenOutputs(harness), (QList<int>{4, 5, 6, 7, 8, 9, 10, 11, 12}));
    states = rowStates(harness);
    QCOMPARE(states.value(12), 1);
    QCOMPARE(states.value(13), 0);
    QCOMPARE(harness.lines().join(QLatin1Char('\n')), QString()); // drops stay on the canvas until Save

    harness.clearLines();
    {
        BoxRecorder boxes;
        configuration->ui()->pushButtonSave->click();
        QCOMPARE(messages(boxes), QStringList{QStringLiteral("该操作将会清除当前大屏所有配置，是否继续？")});
    }
    QStringList cells;
    for (int k = 0; k < 9; ++k)
        cells << QStringLiteral("%1,%2,%3,%4,1920,1080,100").arg(k + 1).arg(k + 5).arg(k % 3 * 1930).arg(k / 3 * 1100);
    COMPARE_LINES(harness.lines(),
             (QStringList{QStringLiteral("{Wclear:2}"), QStringLiteral("{Screat:2,1}"),
                          QStringLiteral("{Sprop:2,3,3,%1,%2,10,20,1}").arg(subRow).arg(subCol),
                          QStringLiteral("{Sclear:2}"), QStringLiteral("{Srect:2,%1}").arg(cells.join(',')),
                          QStringLiteral("{Rename:1,2,Wall 3x3}"), resolutionLine(2),
                          QStringLiteral("{File:W,Layout.dat,38}"), QStringLiteral("{Pdelete:2,0}"),
                          QStringLiteral("{Pplaypara:2,10}"), QStringLiteral("{Echo:SaveScreen}")}));

    // What the processor holds, as a new login reads it.
    QStringList expected;
    for (int k = 0; k < 9; ++k)
        expected << cellText(k, k + 4, k % 3 * 1930, k / 3 * 1100, 1920, 1080);
    QCOMPARE(chassisCells(chassis, 1), expected);
    QVERIFY(harness.reload());
    const NET_SDK::SCREEN_GROUP_INFO group = ProcLinkManage::getInstance()->getScreenGroupInfo(1);
    QCOMPARE(group.name, QStringLiteral("Wall 3x3"));
    QCOMPARE(group.row, 3);
    QCOMPARE(group.col, 3);
    QCOMPARE(group.hspacing, 10);
    QCOMPARE(group.vspacing, 20);
    QCOMPARE(group.type, 0);
    QCOMPARE(cachedCells(1), expected);
    configuration->refresh();
    QTRY_COMPARE(screenOutputs(harness), (QList<int>{4, 5, 6, 7, 8, 9, 10, 11, 12}));
    QCOMPARE(configuration->usedOutputs(), (QList<int>{0, 1}));
}

void tst_SetScreenWindow::droppedPortMovesAutoAndClear()
{
    PageHarness &harness = *m_harness;
    SetScreenWindow *configuration = page(harness);
    QVERIFY(showGroup(harness, 1, 9));
    harness.clearLines();
    // A port shown on screen 0 dropped onto screen 3 leaves screen 0; dropped on its own screen
    // it changes nothing.
    QCOMPARE(screenOutputs(harness), (QList<int>{4, 5, 6, 7, 8, 9, 10, 11, 12}));
    QVERIFY(dropOutput(harness, 4, 3));
    QCOMPARE(screenOutputs(harness), (QList<int>{-1, 5, 6, 4, 8, 9, 10, 11, 12}));
    QVERIFY(dropOutput(harness, 4, 3));
    QCOMPARE(screenOutputs(harness), (QList<int>{-1, 5, 6, 4, 8, 9, 10, 11, 12}));
    // A double click takes the output off its screen.
    emit harness.canvas()->doubleClickScreen(harness.screenItems().at(8));
    QCOMPARE(screenOutputs(harness).at(8), -1);
    QCOMPARE(rowStates(harness).value(12), 0);
    // Auto: the selectable rows in list order to the screens in row-major order.
    configuration->ui()->pushButtonAuto->click();
    QCOMPARE(screenOutputs(harness), (QList<int>{4, 5, 6, 7, 8, 9, 10, 11, 12}));
    configuration->ui()->pushButtonClear->click();
    QCOMPARE(screenOutputs(harness), noOutputs(9));
    for (int port = 4; port < 24; ++port)
        QCOMPARE(rowStates(harness).value(port), 0);
    QVERIFY(harness.lines().isEmpty());
    // Showing the wall again puts back what the processor holds.
    configuration->refresh();
    QTRY_COMPARE(screenOutputs(harness), (QList<int>{4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

void tst_SetScreenWindow::markedScreen()
{
    PageHarness &harness = *m_harness;
    SetScreenWindow *configuration = page(harness);
    FakeChassis *chassis = harness.chassis();
    // The wall shows a window: marking a screen closes it first.
    FakeChassis::Window window;
    window.group = 1;
    window.source = 1;
    chassis->addWindow(window);
    QVERIFY(harness.reload());
    configuration->refresh();
    QVERIFY(showGroup(harness, 1, 9));
    QTRY_COMPARE(screenOutputs(harness).at(0), 4);
    QCOMPARE(ProcLinkManage::getInstance()->getWindowInfoList().size(), size_t(1));
    const auto press = [&harness](int screen) {
        emit harness.canvas()->mousePressScreen(harness.screenItems().at(screen));
    };

    harness.clearLines();
    {
        // Asked once the press has ended; Cancel closes nothing and marks nothing.
        BoxRecorder boxes;
        boxes.setQuestionAnswer(false);
        press(0);
        const QString question = QStringLiteral("该操作将会关闭大屏“Wall 3x3”的1个窗口，是否继续？");
        QTRY_COMPARE(messages(boxes), QStringList{question});
        QVERIFY(harness.lines().isEmpty());
        QCOMPARE(chassis->windows(1).size(), 1);
        QCOMPARE(configuration->selectedOutput(), -1);
        // Two presses before the box came up ask once; Ok closes the windows, then marks.
        boxes.setQuestionAnswer(true);
        press(0);
        press(1);
        QTRY_COMPARE(configuration->selectedOutput(), 4);
        QCOMPARE(messages(boxes), (QStringList{question, question}));
    }
    COMPARE_LINES(harness.lines(), (QStringList{QStringLiteral("{Wclear:2}"), QStringLiteral("{Oselect:5,1}")}));
    QVERIFY(chassis->portState(false, 4).marked);
    QVERIFY(chassis->windows(1).isEmpty());
    // The same screen again sends nothing; another one ends the mark first.
    harness.clearLines();
    press(0);
    QVERIFY(harness.lines().isEmpty());
    press(1);
    COMPARE_LINES(harness.lines(), (QStringList{QStringLiteral("{Oselect:5,0}"), QStringLiteral("{Oselect:6,1}")}));
    QVERIFY(!chassis->portState(false, 4).marked);
    QCOMPARE(configuration->selectedOutput(), 5);
    // A press on an output row marks its screen.
    harness.clearLines();
    OutputCardListWidget *list = configuration->outputList();
    emit list->itemPressed(list->portItem(6));
    COMPARE_LINES(harness.lines(), (QStringList{QStringLiteral("{Oselect:6,0}"), QStringLiteral("{Oselect:7,1}")}));
    // A port dropped but not saved, or a screen without output, marks nothing.
    emit harness.canvas()->doubleClickScreen(harness.screenItems().at(8));
    QVERIFY(dropOutput(harness, 13, 8));
    harness.clearLines();
    press(8);
    COMPARE_LINES(harness.lines(), (QStringList{QStringLiteral("{Oselect:7,0}")}));
    QCOMPARE(configuration->selectedOutput(), -1);
    // A refused end of a mark: the toast, and nothing is taken as marked.
    press(0);
    chassis->refuseNext("Oselect");
    press(1);
    QCOMPARE(harness.toastText(), QStringLiteral("大屏配置，屏幕选中失败！"));
    QCOMPARE(configuration->selectedOutput(), 5);
    // Leaving the page ends the mark.
    harness.clearLines();
    QVERIFY(harness.showTab(QStringLiteral("Programming")));
    QVERIFY(harness.lines().contains(QStringLiteral("{Oselect:6,0}")));
    QCOMPARE(configuration->selectedOutput(), -1);
    QVERIFY(!chassis->portState(false, 5).marked);
    QVERIFY(showGroup(harness, 1, 9));
}

void tst_SetScreenWindow::markingAsksBeforeClosingWindows_data()
{
    QTest::addColumn<int>("windows");
    QTest::addColumn<bool>("background");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("windows") << 2 << false << QStringLiteral("该操作将会关闭大屏“Wall 3x3”的2个窗口，是否继续？")
                             << QStringList{"{Wclear:2}", "{Oselect:5,1}"};
    QTest::newRow("windows and background")
        << 2 << true << QStringLiteral("该操作将会关闭大屏“Wall 3x3”的2个窗口和底图，是否继续？")
        << QStringList{"{Wclear:2}", "{Oimgflag:2,0,0}", "{Oselect:5,1}"};
    QTest::newRow("background") << 0 << true << QStringLiteral("该操作将会关闭大屏“Wall 3x3”的底图，是否继续？")
                                << QStringList{"{Wclear:2}", "{Oimgflag:2,0,0}", "{Oselect:5,1}"};
}

// Marking a screen empties the wall of windows: the operator is asked first, with the number
// of windows and whether the background goes too.
void tst_SetScreenWindow::markingAsksBeforeClosingWindows()
{
    QFETCH(int, windows);
    QFETCH(bool, background);
    QFETCH(QString, question);
    QFETCH(QStringList, lines);
    PageHarness &harness = *m_harness;
    SetScreenWindow *configuration = page(harness);
    FakeChassis *chassis = harness.chassis();
    QList<FakeChassis::Window> wall;
    for (int i = 0; i < windows; ++i) {
        FakeChassis::Window window;
        window.group = 1;
        window.index = i;
        window.z = i;
        window.source = 1;
        wall << window;
    }
    if (background) {
        FakeChassis::Window picture;
        picture.group = 1;
        picture.index = windows;
        picture.z = windows;
        picture.source = 25;
        picture.prop = 0x14;
        wall << picture;
    }
    chassis->setWindows(wall);
    QVERIFY(harness.reload());
    configuration->refresh();
    QVERIFY(showGroup(harness, 1, 9));
    QTRY_COMPARE(screenOutputs(harness).at(0), 4);
    harness.clearLines();
    BoxRecorder boxes;
    emit harness.canvas()->mousePressScreen(harness.screenItems().at(0));
    QTRY_COMPARE(configuration->selectedOutput(), 4);
    QCOMPARE(messages(boxes), QStringList{question});
    COMPARE_LINES(harness.lines(), lines);
    QVERIFY(chassis->windows(1).isEmpty());
    // Leaving the page ends the mark.
    QVERIFY(harness.showTab(QStringLiteral("Programming")));
    QCOMPARE(configuration->selectedOutput(), -1);
    QVERIFY(showGroup(harness, 1, 9));
}

void tst_SetScreenWindow::pollingLock()
{
    PageHarness &harness = *m_harness;
    SetScreenWindow *configuration = page(harness);
    QVERIFY(showGroup(harness, 1, 9));
    ScreenSwitchWidget *tabs = configuration->ui()->screenSwitchWidget;
    Ui::SetScreenWindow *ui = configuration->ui();
    // Another client starts polling the scenes of wall 0: editing stops, switching stays.
    harness.chassis()->acceptFromOther("{Pplayback:1,1}");
    QTRY_VERIFY(!ui->pushButtonNewScreen->isEnabled());
    QVERIFY(!ui->toolBarWidget->isEnabled());
    QVERIFY(!configuration->outputList()->isEnabled());
    QVERIFY(!configuration->attributWidget()->isEnabled());
    QVERIFY(!harness.view()->isEnabled());
    QVERIFY(!tabs->button(1)->toolButton()->isVisibleTo(configuration));
    QVERIFY(tabs->isEnabled());
    harness.chassis()->acceptFromOther("{Pplayback:1,0}");
    QTRY_VERIFY(ui->pushButtonNewScreen->isEnabled());
    QVERIFY(ui->toolBarWidget->isEnabled());
    QVERIFY(configuration->outputList()->isEnabled());
    QVERIFY(harness.view()->isEnabled());
    QVERIFY(tabs->button(1)->toolButton()->isVisibleTo(configuration));
    QVERIFY(!tabs->button(0)->toolButton()->isVisibleTo(configuration));
}

void tst_SetScreenWindow::deleteWall()
{
    PageHarness &harness = *m_harness;
    SetScreenWindow *configuration = page(harness);
    FakeChassis *chassis = harness.chassis();
    QVERIFY(showGroup(harness, 1, 9));
    ScreenSwitchWidget *tabs = configuration->ui()->screenSwitchWidget;
    // Group 0 has no close button.
    QVERIFY(!tabs->button(0)->toolButton()->isVisibleTo(configuration));

    // Cancel leaves everything.
    harness.clearLines();
    {
        BoxRecorder boxes;
        boxes.setQuestionAnswer(false);
        tabs->button(1)->toolButton()->click();
        QCOMPARE(messages(boxes).size(), 1);
    }
    QVERIFY(harness.lines().isEmpty());
    QCOMPARE(tabs->count(), 2);

    {
        BoxRecorder boxes;
        tabs->button(1)->toolButton()->click();
    }
    QVERIFY(showGroup(harness, 0, 2));
    COMPARE_LINES(harness.lines(), (QStringList{QStringLiteral("{Screat:2,0}"), QStringLiteral("{Sclear:2}"),
                                           QStringLiteral("{Srect:2,0,0,0,0,0,0}"), QStringLiteral("{Pdelete:2,0}"),
                                           QStringLiteral("{Pplaypara:2,10}"), QStringLiteral("{Echo:DeleteScreen}"), QStringLiteral("{Sx:1}")}));
    QCOMPARE(tabs->count(), 1);
    QVERIFY(chassis->group(1).name.isEmpty());
    QVERIFY(chassis->group(1).cells.isEmpty());
    QVERIFY(configuration->usedOutputs().isEmpty());
    // The deleted wall's cards are free again.
    for (int port = 2; port < 24; ++port)
        QCOMPARE(rowStates(harness).value(port), 0);
    QVERIFY(harness.reload());
    QCOMPARE(ProcLinkManage::getInstance()->getScreenGroupInfoList(false).size(), size_t(1));
}

void tst_SetScreenWindow::newWallTakesRecordPollingState()
{
    PageHarness &harness = *m_harness;
    SetScreenWindow *configuration = page(harness);
    // The shown wall has a place in its polling list and a polling cycle of its own.
    FakeChassis::Group wall = harness.chassis()->group(0);
    wall.pollingIndex = 3;
    wall.timeCycle = 25;
    harness.chassis()->setGroup(wall);
    QVERIFY(harness.reload());
    configuration->refresh();
    QTRY_COMPARE(configuration->screenGroupInfo().pollingIndex, 3);
    const NET_SDK::SCREEN_GROUP_INFO shown = configuration->screenGroupInfo();

    answerNewWall(QStringLiteral("Polled"), 1, 2, 0, 0);
    configuration->ui()->pushButtonNewScreen->click();
    QVERIFY(showGroup(harness, 1, 2));
    const NET_SDK::SCREEN_GROUP_INFO created = ProcLinkManage::getInstance()->getScreenGroupInfo(1);
    QCOMPARE(created.pollingIndex, -1);
    QCOMPARE(created.pollingStatus, false);
    QCOMPARE(created.bkgValid, false);
    QCOMPARE(created.timeCycle, 10);
    QVERIFY(created.pollingList.empty());
    // Sub rows and columns and brightness come with the shown wall.
    QCOMPARE(created.subRow, shown.subRow);
    QCOMPARE(created.subCol, shown.subCol);
    QCOMPARE(created.brightness, shown.brightness);
    QCOMPARE(configuration->screenGroupInfo().pollingIndex, -1);
}

void tst_SetScreenWindow::refusals()
{
    PageHarness &harness = *m_harness;
    SetScreenWindow *configuration = page(harness);
    FakeChassis *chassis = harness.chassis();
    ScreenSwitchWidget *tabs = configuration->ui()->screenSwitchWidget;
    QVERIFY(showGroup(harness, 1, 2));

    // A refused new wall: the box, no tab, the page keeps the wall it shows.
    chassis->refuseNext("Screat");
    {
        BoxRecorder boxes;
        answerNewWall(QStringLiteral("Refused"), 2, 2, 0, 0);
        configuration->ui()->pushButtonNewScreen->click();
        QCOMPARE(messages(boxes), QStringList{QStringLiteral("保存大屏参数失败！")});
    }
    QCOMPARE(tabs->count(), 2);
    QTRY_COMPARE(configuration->screenGroupInfo().index, 1);

    // A refused save keeps the canvas's edits.
    QVERIFY(dropOutput(harness, 8, 0));
    chassis->refuseNext("Srect");
    {
        BoxRecorder boxes;
        configuration->ui()->pushButtonSave->click();
        QCOMPARE(messages(boxes).last(), QStringLiteral("保存大屏参数失败！"));
    }
    QCOMPARE(screenOutputs(harness).at(0), 8);

    // The scenes cannot be deleted: the box, no echo.
    harness.clearLines();
    chassis->refuseNext("Pdelete");
    {
        BoxRecorder boxes;
        configuration->ui()->pushButtonSave->click();
        QCOMPARE(messages(boxes).last(), QStringLiteral("清空场景失败！"));
    }
    QVERIFY(!harness.lines().contains(QStringLiteral("{Echo:SaveScreen}")));

    // A refused deletion keeps the tab.
    chassis->refuseNext("Screat");
    {
        BoxRecorder boxes;
        tabs->button(1)->toolButton()->click();
        QCOMPARE(messages(boxes).last(), QStringLiteral("删除大屏失败！"));
    }
    QCOMPARE(tabs->count(), 2);

    // A refused rename keeps the name.
    ScreenWindowAttributWidget *panel = configuration->attributWidget();
    chassis->refuseNext("Rename");
    {
        BoxRecorder boxes;
        panel->ui()->lineEditScreenName->setText(QStringLiteral("Other"));
        panel->ui()->pushButtonRename->click();
        QCOMPARE(messages(boxes).last(), QStringLiteral("Failed to modify the name!"));
    }
    QCOMPARE(configuration->screenGroupInfo().name, QStringLiteral("Polled"));
    {
        BoxRecorder boxes;
        panel->ui()->lineEditScreenName->setText(QStringLiteral("  Renamed "));
        panel->ui()->pushButtonRename->click();
        QVERIFY(messages(boxes).isEmpty());
    }
    QCOMPARE(chassis->group(1).name, QStringLiteral("Renamed"));
    QCOMPARE(tabs->button(1)->toolTip(), QStringLiteral("Renamed"));
}

void tst_SetScreenWindow::reportWaitsForSave()
{
    PageHarness &harness = *m_harness;
    SetScreenWindow *configuration = page(harness);
    FakeChassis *chassis = harness.chassis();
    QVERIFY(showGroup(harness, 1, 2));
    QCOMPARE(screenOutputs(harness), (QList<int>{8, -1}));
    QVERIFY(dropOutput(harness, 9, 1));
    // Another client saves a wall while the question is open: the page re-reads the walls
    // only after its own Save, which stores the canvas as the operator left it.
    QSignalSpy synced(ProcLinkManage::getInstance(), &ProcLinkManage::syncSaveScreen);
    QSignalSpy switched(configuration->ui()->screenSwitchWidget, &ScreenSwitchWidget::currentIndexChanged);
    bool asked = false;
    bool heldBack = false;
    TestSupport::answerModal<MessageBoxDialog>([&](MessageBoxDialog *box) {
        if (asked)
            return;
        asked = true;
        chassis->acceptFromOther("{Echo:SaveScreen}");
        const bool reported = QTest::qWaitFor([&synced] { return synced.count() == 1; }, 3000);
        // The page's reaction and the tab selection it would defer, had it run now.
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        heldBack = reported && switched.isEmpty() && screenOutputs(harness) == QList<int>{8, 9};
        box->messageWidget()->ui()->pushButtonOk->click();
    });
    configuration->ui()->pushButtonSave->click();
    QVERIFY(asked);
    QVERIFY(heldBack);
    QCOMPARE(chassisCells(chassis, 1), (QStringList{cellText(0, 8, 0, 0, 1920, 1080), cellText(1, 9, 1920, 0, 1920, 1080)}));
    QTRY_COMPARE(screenOutputs(harness), (QList<int>{8, 9}));
    QCOMPARE(configuration->ui()->screenSwitchWidget->count(), 2);
}

void tst_SetScreenWindow::wallLimit()
{
    PageHarness &harness = *m_harness;
    SetScreenWindow *configuration = page(harness);
    FakeChassis *chassis = harness.chassis();
    // Walls 0 to 5 on the six output cards: the dialog does not open.
    for (int index = 2; index < 6; ++index) {
        FakeChassis::Group wall;
        wall.index = index;
        wall.name = QStringLiteral("W%1").arg(index);
        chassis->setGroup(wall);
    }
    QVERIFY(harness.reload());
    {
        BoxRecorder boxes;
        configuration->ui()->pushButtonNewScreen->click();
        QCOMPARE(messages(boxes), QStringList{QStringLiteral("The number of screen has reached the maximum!")});
    }
    // With wall 3 gone, the dialog proposes its number.
    chassis->replay("{Screat:4,0}");
    QVERIFY(harness.reload());
    QString proposed;
    TestSupport::answerModal<AddScreenDialog>([&proposed](AddScreenDialog *dialog) {
        proposed = dialog->screenWidget()->ui()->lineEditScreenName->text();
        dialog->screenWidget()->ui()->pushButtonCancel->click();
    });
    harness.clearLines();
    configuration->ui()->pushButtonNewScreen->click();
    QCOMPARE(proposed, QStringLiteral("Screen 4"));
    QVERIFY(harness.lines().isEmpty());
}

QTEST_MAIN(tst_SetScreenWindow)
#include "tst_SetScreenWindow.moc"
