// The matrix tool box against the simulated chassis in matrix mode: the input panel (group
// members, the polling lock), the scene list (save with its snapshot, call by double click and
// by a dropped row, a refused call, rename, delete and clear with their snapshot files,
// snapshots while the page is hidden) and the polling list with the plan editor (order,
// interval, an uncached plan entry, start, the processor's polling steps, stop).
#include "MatrixTest.h"
#include "../Programming/ProgrammingTest.h"

#include "Common/CWaitMask.h"
#include "Programming/AddInputClipDialog.h"
#include "Programming/AddInputClipWidget.h"
#include "Programming/AddInputGroupDialog.h"
#include "FakeFileStore.h"
#include "ui_AddInputClipWidget.h"
#include "ui_AddInputGroupDialog.h"
#include "ui_InputSignalWidget.h"

#include "InputGroupManager.h"
#include "LogCapture.h"
#include "Shell/MainWindow.h"
#include "Matrix/MatrixPollingWidget.h"
#include "Matrix/MatrixSceneView.h"
#include "Matrix/MatrixSceneWidget.h"
#include "Common/MessageBoxDialog.h"
#include "ModalAnswer.h"
#include "Programming/SceneRenameDialog.h"
#include "Programming/SceneSaveDialog.h"
#include "ui_SceneRenameDialog.h"
#include "ui_MatrixLeftWidget.h"
#include "ui_MatrixPollingSettingsWidget.h"
#include "ui_MatrixPollingWidget.h"
#include "ui_MatrixSceneWidget.h"
#include "ui_MatrixWindow.h"

#include <TinyTabWidget.h>

#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QToolBox>
#include <QToolButton>
#include <QtTest>

using namespace MatrixTest;
using MatrixSceneView::kIndexRole;

// Drives the real page and link through one PageHarness and checks the outcome on two sides: the
// command lines the simulated chassis received, and what the widgets and the snapshot folder show.
// The harness is built once and shared by the tests, so init() puts playback, plan, scenes and
// snapshot files back to empty and reads the chassis again before each test. Clips and input
// groups are not part of that reset, and the tests that create them remove them. The program
// counts ports, clips and scenes from 0, while command lines and snapshot file names count from 1:
// callScene(1) sends {Sload:2} and writes 2.jpg. A modal dialog blocks the code that opens it, so
// its answer is armed before the triggering click or call.
class tst_MatrixPanels : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase() once before the tests, init() before each test function and
    // cleanupTestCase() once at the end; the names are what it looks for.
    void initTestCase();
    void init();
    void cleanupTestCase();

    void toolBoxOpensOnInputs();
    void groupShowsPresentMembersOnly();
    void inputPanelLockedWhilePolling();
    void clipMenuAddsOnlyClipZero();
    void clipEditAndGroupDialogs();

    void saveWritesSnapshot();
    void saveRefusedShowsBox();
    void callByDoubleClickAndDrop();
    void failedCallShowsToast();
    void reportWhileCallWaits();
    void rename();
    void deleteRemovesSnapshot();
    void clearRemovesSnapshots();
    void iconViewShowsSnapshots();
    void snapshotWhileHiddenIsTheMatrix();
    void otherClientsSave();

    void planListedInOrder();
    void planEditorSendsOrderAndInterval();
    void planKeepsUncachedScene();
    void planEditorRefused();
    void startEmptyPlanWarns();
    void pollingStartStepsStop();

private:
    void showSceneList();
    void showPollingList();
    QListWidget *sceneList() const;
    QListWidget *pollingList() const;
    // One string per row, the zero-based scene index followed by the tooltip, for example "4 Night
    // shift with long name 1234".
    QStringList sceneRows() const;
    // Scenes 0, 1, 4 with their routing, read as a new login does.
    void setScenes();

    // Created in initTestCase() after the working directory has changed, and reset in
    // cleanupTestCase() before it changes back.
    std::unique_ptr<PageHarness> m_harness;
    // Working directory for the whole run; its destructor deletes it together with the snapshots
    // written there.
    QTemporaryDir m_dir;
    // The directory the program was started in, restored at the end.
    QString m_oldDir;
};

void tst_MatrixPanels::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_oldDir = QDir::currentPath();
    // Snapshots are checked under the relative path scene/images, so the directory has to change
    // before the page exists; otherwise files would land in, and init() would delete from, the
    // directory the test was started in.
    QDir::setCurrent(m_dir.path());
    // failedCallShowsToast() waits 60 ms to show that no snapshot comes, so that wait has to grow
    // if this delay is raised.
    MatrixWindow::setSnapshotDelay(20);
    PageHarness::Options options;
    options.mode = 1;
    options.deviceType = 16; // 4 x 4 ports
    m_harness = std::make_unique<PageHarness>(options);
    // The cards are set before the login, which then reads a chassis that already has them.
    setCards(m_harness->chassis(), {1}, {1});
    QVERIFY(m_harness->login());
    QVERIFY(page());
}

void tst_MatrixPanels::cleanupTestCase()
{
    // The harness goes first, while the temporary directory is still current. Leaving that
    // directory afterwards matters too, as some platforms refuse to delete the current directory
    // of a running process.
    m_harness.reset();
    QDir::setCurrent(m_oldDir);
}

// Puts the shared chassis back to no playback, an empty plan and no scenes. Tests compare the
// complete lines() list against their own commands, so they count on it being empty once this has
// run.
void tst_MatrixPanels::init()
{
    FakeChassis *chassis = m_harness->chassis();
    chassis->replay("{Splayback:0}");
    // The first number is the interval and the scene numbers follow it; with none given the plan
    // is empty. The 10 turns up again in planEditorRefused(), which saves without touching the
    // interval.
    chassis->replay("{Splaypara:10}");
    chassis->clearScenes();
    // A file left by an earlier test would satisfy the QFile::exists() checks of the next one, or
    // break those that expect no file.
    QDir(QStringLiteral("scene/images")).removeRecursively();
    // Changing the chassis alone is not enough: the client has to read it again, or it would still
    // show the scenes and plan of the test before.
    QVERIFY(reloadAndRedraw(*m_harness));
    if (!m_harness->window()->isActiveWindow())
        m_harness->window()->activateWindow();
}

// The gap in the numbering makes row and index differ: row 2 of the list is scene 4, which is
// number 5 on the wire. A test that mixed up the two would fail there.
void tst_MatrixPanels::setScenes()
{
    FakeChassis *chassis = m_harness->chassis();
    const QPair<int, QString> scenes[] = {{0, "Morning"}, {1, "Evening"}, {4, "Night shift with long name 1234"}};
    for (const auto &scene : scenes) {
        FakeChassis::Scene s;
        s.index = scene.first;
        s.name = scene.second;
        // Source = (scene + output) % 4. Scene 1 gives outputs 0 to 3 the sources 1, 2, 3, 0;
        // scene 4 gives 0, 1, 2, 3, the same as scene 0. Tests tell scene 1 from scene 4 by output
        // 0 alone: source 1 against source 0.
        for (int output = 0; output < 4; ++output)
            s.routing.insert(output, (scene.first + output) % 4);
        chassis->setScene(s);
    }
    // By default a failing QVERIFY returns from this helper only, so the calling test still runs
    // on and may report follow-up failures.
    QVERIFY(reloadAndRedraw(*m_harness));
}

QListWidget *tst_MatrixPanels::sceneList() const
{
    return page()->leftWidget()->sceneList()->ui()->listWidgetScene;
}

// Both panels call their list listWidgetScene; the panel it is reached through decides which of
// the two lists this is.
QListWidget *tst_MatrixPanels::pollingList() const
{
    return page()->leftWidget()->pollingList()->ui()->listWidgetScene;
}

// Selects tool box page 1, whose place is pinned by toolBoxOpensOnInputs(), and refreshes once the
// list is visible, so that the rows match the link's current scenes and have a layout to click on.
void tst_MatrixPanels::showSceneList()
{
    page()->leftWidget()->ui()->toolBox->setCurrentIndex(1);
    QTRY_VERIFY(sceneList()->isVisible());
    page()->leftWidget()->sceneList()->refresh();
}

// Same steps as showSceneList() for page 2. Tests set the plan first and call this afterwards, so
// the refresh lists that plan.
void tst_MatrixPanels::showPollingList()
{
    page()->leftWidget()->ui()->toolBox->setCurrentIndex(2);
    QTRY_VERIFY(pollingList()->isVisible());
    page()->leftWidget()->pollingList()->refresh();
}

QStringList tst_MatrixPanels::sceneRows() const
{
    QStringList rows;
    // The number is filled in first. A "%1" inside a scene name is therefore not taken for a
    // placeholder, because the name goes in last.
    for (int i = 0; i < sceneList()->count(); ++i)
        rows << QStringLiteral("%1 %2").arg(sceneList()->item(i)->data(kIndexRole).toInt()).arg(sceneList()->item(i)->toolTip());
    return rows;
}

// ---------------------------------------------------------------- input panel

void tst_MatrixPanels::toolBoxOpensOnInputs()
{
    MatrixLeftWidget *box = page()->leftWidget();
    QCOMPARE(MatrixLeftWidget::getInstance(), box);
    QCOMPARE(box->width(), 220);
    QCOMPARE(box->ui()->toolBox->count(), 3);
    // showSceneList() and showPollingList() choose their page by number, so a change in this order
    // has to be made there as well.
    QCOMPARE(box->ui()->toolBox->widget(0)->objectName(), QStringLiteral("InputList"));
    QCOMPARE(box->ui()->toolBox->widget(1)->objectName(), QStringLiteral("SceneList"));
    QCOMPARE(box->ui()->toolBox->widget(2)->objectName(), QStringLiteral("PollingList"));
    // The first input with a signal is current after the first show.
    QCOMPARE(box->getSelectSignal().value("index").toInt(), 0);
    // Clip numbers start at 0, so -1 is the value for a port chosen as a whole.
    QCOMPARE(box->getSelectSignal().value("clip").toInt(), -1);
}

// Fills the group manager by hand and compares the child rows with it. The chassis has ports 0 to
// 3, so of {1, 3, 9, 40} only 1 and 3 get a row.
void tst_MatrixPanels::groupShowsPresentMembersOnly()
{
    NET_SDK::INPUT_GROUP_INFO group;
    group.index = 0;
    group.name = QStringLiteral("Lobby");
    group.inputs = {1, 3, 9, 40}; // 9 and 40 name no port of this chassis
    InputGroupManager::getInstance()->clear();
    QVERIFY(InputGroupManager::getInstance()->add(group, false));
    inputs()->refresh();
    QTreeWidget *tree = inputs()->tree();
    // One row is the heading of the video inputs, the other is the group.
    QCOMPARE(tree->topLevelItemCount(), 2);
    QTreeWidgetItem *row = tree->topLevelItem(1);
    QCOMPARE(row->text(0), QStringLiteral("Lobby"));
    QStringList members;
    for (int i = 0; i < row->childCount(); ++i)
        members << row->child(i)->data(0, InputCardTreeWidget::kIndexRole).toString();
    QCOMPARE(members, (QStringList{"1", "3"}));
    // A group row is no source.
    chooseRow(row);
    QCOMPARE(page()->leftWidget()->getSelectSignal().value("index").toInt(), -1);
    // The manager is a singleton that outlives this test and init() does not clear it; a group
    // left here would add a top-level row for later tests that count them.
    InputGroupManager::getInstance()->clear();
    inputs()->refresh();
}

// Starts and stops polling as another client would, and tries the same click in both states. The
// click that works at the end shows that the earlier one was stopped by the lock and did not
// simply miss its row.
void tst_MatrixPanels::inputPanelLockedWhilePolling()
{
    setScenes();
    m_harness->chassis()->replay("{Splaypara:10,1,2}");
    m_harness->chassis()->acceptFromOther("{Pplayback:1}");
    // The report arrives through the event loop, so the first checks have to wait. Once the input
    // panel is locked and the canvas disabled, the remaining parts are expected to be locked as
    // well and are checked at once.
    QTRY_VERIFY(inputs()->isPollingLocked());
    QTRY_VERIFY(!page()->ui()->widget->isEnabled());
    QVERIFY(!page()->ui()->toolBarWidget->isEnabled());
    QVERIFY(page()->leftWidget()->sceneList()->isPollingLocked());
    QVERIFY(page()->leftWidget()->pollingList()->isPollingLocked());
    // A click in the tree changes nothing.
    QTreeWidgetItem *before = inputs()->tree()->currentItem();
    QTreeWidgetItem *other = inputRow(2);
    QTest::mouseClick(inputs()->tree()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      inputs()->tree()->visualItemRect(other).center());
    QCOMPARE(inputs()->tree()->currentItem(), before);
    m_harness->chassis()->acceptFromOther("{Pplayback:0}");
    QTRY_VERIFY(!inputs()->isPollingLocked());
    QTRY_VERIFY(page()->ui()->widget->isEnabled());
    QTest::mouseClick(inputs()->tree()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      inputs()->tree()->visualItemRect(other).center());
    QCOMPARE(inputs()->tree()->currentItem(), other);
}

namespace {

// The entries of the input tree's context menu on a row ("(off)" after a disabled one), the
// entry `choose` triggered.
QStringList menuOn(QTreeWidgetItem *row, const QString &choose = QString())
{
    QTreeWidget *tree = inputs()->tree();
    // visualItemRect() has no usable rectangle for a row scrolled out of view, so the row is
    // brought into view before its centre is taken.
    tree->scrollToItem(row);
    // Has to exist before the signal below, because a popup menu run with its own event loop would
    // otherwise wait for input that never comes.
    ProgrammingTest::PopupAnswer answer(choose);
    // Emitting the signal replaces a right click: the handler gets the position in viewport
    // coordinates and finds the row from it.
    emit tree->customContextMenuRequested(tree->visualItemRect(row).center());
    QCoreApplication::processEvents();
    return answer.entries;
}

// Takes every clip of ports 0 to 3 off the chassis and reads it again.
bool clearClips(PageHarness &harness)
{
    // Needed at the end of tests that add clips, since init() leaves them on the chassis. Port and
    // clip are sent counted from 1 and the third number 0 takes the clip away: port 2, clip 0
    // becomes {Ivcut:3,1,0}.
    for (int port = 0; port < 4; ++port) {
        for (int clip = 0; clip < 4; ++clip)
            harness.chassis()->replay(QStringLiteral("{Ivcut:%1,%2,0}").arg(port + 1).arg(clip + 1).toLatin1());
    }
    // The client still lists the removed clips until it has read the chassis again.
    return reloadAndRedraw(harness);
}

} // namespace

// "Clip" adds the port's lowest free clip number, and here only while that is 0: a port with
// clips 1 and 2 gets clip 0, one that has clip 0 or four clips gets none.
void tst_MatrixPanels::clipMenuAddsOnlyClipZero()
{
    // The ports cover the different cases: port 0 has no clip, port 1 has clips 1 and 2, port 2
    // has clip 0, and port 3 has the full four.
    FakeChassis *chassis = m_harness->chassis();
    chassis->setClip(1, 1, 0, 0, 640, 360);
    chassis->setClip(1, 2, 640, 0, 640, 360);
    chassis->setClip(2, 0, 0, 0, 960, 540);
    for (int clip = 0; clip < 4; ++clip)
        chassis->setClip(3, clip, 0, 0, 480, 270);
    QVERIFY(reloadAndRedraw(*m_harness));
    QCOMPARE(menuOn(inputRow(0)), QStringList{"输入裁剪"});
    QCOMPARE(menuOn(inputRow(2)), QStringList{"输入裁剪 (off)"});
    QCOMPARE(menuOn(inputRow(3)), QStringList{"输入裁剪 (off)"});
    // A clip row has its own menu, delete and edit, while the heading of the video inputs has
    // none.
    QCOMPARE(menuOn(inputRow(2, 0)), (QStringList{"删除", "修改"}));
    QCOMPARE(menuOn(inputs()->videoInputsItem()), QStringList());
    // Opening a menu must not send a command by itself.
    QVERIFY(m_harness->lines().isEmpty());

    QString title;
    int port = -1;
    int clip = -1;
    // The values are copied into locals and compared after the dialog has closed; it is then
    // accepted with the rectangle it offered.
    TestSupport::answerModal<AddInputClipDialog>([&](AddInputClipDialog *dialog) {
        title = dialog->windowTitle();
        port = dialog->clipWidget()->getIndexCard();
        clip = dialog->clipWidget()->getIndexClip();
        dialog->clipWidget()->ui()->pushButtonOk->click();
    });
    QCOMPARE(menuOn(inputRow(1), QStringLiteral("输入裁剪")), QStringList{"输入裁剪"});
    QCOMPARE(port, 1);
    QCOMPARE(clip, 0);
    // The title counts clips from 1, so clip 0 is shown as 1.
    QCOMPARE(title, ProcLinkManage::getInstance()->getInputCardPortInfo(1).displayName() + QStringLiteral("-裁剪-1"));
    // Port 1 and clip 0 become 2 and 1, the next 1 creates the clip where 0 would remove it, and
    // the offered rectangle 100,100,480,270 follows.
    QCOMPARE(m_harness->lines(), (QStringList{"{Qinres:2}", "{Ivcut:2,1,1,100,100,480,270}"}));
    // The tree was rebuilt with the new clip row, and the port has no room left here.
    QVERIFY(inputRow(1, 0));
    // Clips 0, 1 and 2 now exist. The lowest free number is 3 and not 0, so the entry is off
    // although the port holds fewer than four clips.
    QCOMPARE(inputRow(1)->childCount(), 3);
    QCOMPARE(menuOn(inputRow(1)), QStringList{"输入裁剪 (off)"});
    // The chassis holds it too.
    QVERIFY(reloadAndRedraw(*m_harness));
    QVERIFY(inputRow(1, 0));
    QVERIFY(clearClips(*m_harness));
}

// "Edit" opens the clip dialog on the stored clip and rebuilds nothing; "Group" creates an
// input group through the group dialog, written to the processor's file store, and the tree
// shows it; its "删除" removes it again.
void tst_MatrixPanels::clipEditAndGroupDialogs()
{
    m_harness->chassis()->setClip(2, 0, 0, 0, 960, 540);
    QVERIFY(reloadAndRedraw(*m_harness));
    QString loaded;
    TestSupport::answerModal<AddInputClipDialog>([&](AddInputClipDialog *dialog) {
        Ui::AddInputClipDialog *ui = dialog->clipWidget()->ui();
        // Port, clip, position and size in one string, so a single comparison covers all the
        // fields the dialog loaded.
        loaded = QStringLiteral("%1:%2 %3,%4 %5x%6")
                     .arg(dialog->clipWidget()->getIndexCard())
                     .arg(dialog->clipWidget()->getIndexClip())
                     .arg(ui->spinBoxX->value())
                     .arg(ui->spinBoxY->value())
                     .arg(ui->spinBoxWidth->value())
                     .arg(ui->spinBoxHeight->value());
        ui->pushButtonCancel->click();
    });
    // The row's address is kept to compare with the row found afterwards; a rebuilt tree would
    // normally have a new item in this place.
    QTreeWidgetItem *before = inputRow(2, 0);
    QCOMPARE(menuOn(before, QStringLiteral("修改")), (QStringList{"删除", "修改"}));
    QCOMPARE(loaded, QStringLiteral("2:0 0,0 960x540"));
    // Opening the editor sends only this line, and Cancel writes no clip.
    QCOMPARE(m_harness->lines(), QStringList{"{Qinres:3}"});
    QCOMPARE(inputRow(2, 0), before);
    QVERIFY(clearClips(*m_harness));

    InputGroupManager::getInstance()->clear();
    inputs()->refresh();
    // Counted as a difference, since the store may have been written before; creating one group
    // has to cause exactly one more write.
    const int writes = m_harness->files()->writeCount(QStringLiteral("Sg.dat"));
    TestSupport::answerModal<AddInputGroupDialog>([](AddInputGroupDialog *dialog) {
        Ui::AddInputGroupDialog *ui = dialog->groupWidget()->ui();
        // The blanks around the name are there to be trimmed: the tree and the stored file both
        // have "Stage".
        ui->lineEdit->setText(QStringLiteral(" Stage "));
        // Row 2 is added before row 0. In this order the second choice stays port 0 whether or not
        // Add takes the chosen row out of the left list.
        ui->listWidget_1->setCurrentRow(2);
        ui->pushButtonAdd->click();
        ui->listWidget_1->setCurrentRow(0);
        ui->pushButtonAdd->click();
        ui->pushButtonOk->click();
    });
    QTest::mouseClick(inputs()->ui()->toolButtonNewFloder, Qt::LeftButton);
    QTRY_COMPARE(inputs()->tree()->topLevelItemCount(), 2);
    QTreeWidgetItem *group = inputs()->tree()->topLevelItem(1);
    QCOMPARE(group->text(0), QStringLiteral("Stage"));
    QStringList members;
    for (int i = 0; i < group->childCount(); ++i)
        members << group->child(i)->data(0, InputCardTreeWidget::kIndexRole).toString();
    QCOMPARE(members, (QStringList{"0", "2"}));
    QCOMPARE(m_harness->files()->writeCount(QStringLiteral("Sg.dat")), writes + 1);
    // Parsing the stored bytes back proves that the file can be read again, not merely that
    // something was written. The inputs are held in a set, so they come out as 0, 2 although 2 was
    // added first.
    std::set<NET_SDK::INPUT_GROUP_INFO> stored;
    InputGroupManager::parse(m_harness->files()->content(QStringLiteral("Sg.dat")), stored);
    QCOMPARE(int(stored.size()), 1);
    QCOMPARE(stored.begin()->name, QStringLiteral("Stage"));
    QCOMPARE(stored.begin()->inputs, (std::set<int>{0, 2}));

    QCOMPARE(menuOn(group, QStringLiteral("删除")), QStringList{"删除"});
    QCOMPARE(inputs()->tree()->topLevelItemCount(), 1);
    QVERIFY(InputGroupManager::getInstance()->items().empty());
}

// ---------------------------------------------------------------- scene list

void tst_MatrixPanels::saveWritesSnapshot()
{
    // Gives output 0 a source that can be recognised in the saved scene; the client has to read it
    // before the save.
    m_harness->chassis()->setRoute(0, 2);
    QVERIFY(reloadAndRedraw(*m_harness));
    showSceneList();
    TestSupport::answerModal<SceneSaveDialog>([](SceneSaveDialog *dialog) { dialog->accept(); });
    page()->ui()->pushButtonSave->click();
    const QStringList lines = m_harness->lines();
    // A save is two commands in this order, the scene first and then its name. With an empty list
    // the new scene is index 0, sent as 1 in both.
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0), QStringLiteral("{Ssave:1}"));
    QVERIFY2(lines.at(1).startsWith(QStringLiteral("{Rename:2,1,")), qPrintable(lines.at(1)));
    QVERIFY(QFile::exists(QStringLiteral("scene/images/1.jpg")));
    // QImageReader takes the size from the image header, so this also fails if the file is not a
    // readable image.
    const QSize size = QImageReader(QStringLiteral("scene/images/1.jpg")).size();
    QVERIFY(size.width() <= 1920 && size.height() <= 1080);
    QCOMPARE(sceneList()->count(), 1);
    // The chassis stored the routing that was active at the time of the save: output 0 on source
    // 2.
    QCOMPARE(m_harness->chassis()->scenes().value(0).routing.value(0), 2);
}

void tst_MatrixPanels::saveRefusedShowsBox()
{
    // Two modal windows follow each other here, the save dialog and then the error box, so both
    // answers are armed before the click. A refused save must leave neither a row nor a file
    // behind.
    showSceneList();
    m_harness->chassis()->refuseNext("Ssave");
    QStringList boxes;
    TestSupport::answerModal<MessageBoxDialog>([&](MessageBoxDialog *box) {
        boxes << box->findChild<QLabel *>(QStringLiteral("labelMsg"))->text();
        box->accept();
    });
    TestSupport::answerModal<SceneSaveDialog>([](SceneSaveDialog *dialog) { dialog->accept(); });
    page()->ui()->pushButtonSave->click();
    QTRY_COMPARE(boxes, QStringList{"保存场景失败！"});
    QVERIFY(!QFile::exists(QStringLiteral("scene/images/1.jpg")));
    QCOMPARE(sceneList()->count(), 0);
}

void tst_MatrixPanels::callByDoubleClickAndDrop()
{
    setScenes();
    showSceneList();
    QCOMPARE(sceneRows(), (QStringList{"0 Morning", "1 Evening", "4 Night shift with long name 1234"}));
    QListWidgetItem *evening = sceneList()->item(1);
    // The row has no rectangle until the list has laid out its items, and the click below needs
    // its centre.
    QTRY_VERIFY(!sceneList()->visualItemRect(evening).isEmpty());
    const QPoint at = sceneList()->visualItemRect(evening).center();
    // A real double click begins with a single click. Exactly one {Sload:2} shows that the single
    // click calls nothing and that the scene is not called twice.
    QTest::mouseClick(sceneList()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(sceneList()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(m_harness->lines(), QStringList{"{Sload:2}"});
    QStringList shown;
    for (UICanvasWindowItem *item : page()->windowItems())
        shown << QString::number(item->getWindowInfo().source);
    QCOMPARE(shown, (QStringList{"1", "2", "3", "0"}));
    // The snapshot follows the call after a delay, so the test waits for the file.
    QTRY_VERIFY(QFile::exists(QStringLiteral("scene/images/2.jpg")));

    // A scene row dropped on the canvas calls it the same way.
    m_harness->clearLines();
    const QModelIndex night = sceneList()->model()->index(2, 0);
    // The target is the tile of output 0, yet the whole scene is called. Row 2 is scene 4, hence
    // {Sload:5}.
    m_harness->dropRow(sceneList(), night, tileCentre(0));
    QCOMPARE(m_harness->lines(), QStringList{"{Sload:5}"});
    QTRY_VERIFY(QFile::exists(QStringLiteral("scene/images/5.jpg")));
    // Scene 1 had left source 1 on this output; scene 4 gives (4 + 0) % 4 = 0.
    QCOMPARE(windowOf(0)->getWindowInfo().source, 0);
}

void tst_MatrixPanels::failedCallShowsToast()
{
    setScenes();
    // Capturing starts before the call so that the message logged during it is not missed.
    LogCapture log;
    m_harness->chassis()->refuseNext("Sload");
    emit page()->leftWidget()->callScene(1);
    QCOMPARE(m_harness->lines(), QStringList{"{Sload:2}"});
    QTRY_COMPARE(m_harness->toastText(), QStringLiteral("调用场景失败！"));
    QVERIFY(log.contains(QStringLiteral("调用场景失败！"), QtCriticalMsg));
    // A file that must not appear cannot be waited for, so the test lets a fixed time pass that is
    // longer than the snapshot delay set in initTestCase().
    QTest::qWait(60);
    QVERIFY(!QFile::exists(QStringLiteral("scene/images/2.jpg")));
}

// Another client saves a scene while this page's call waits for its reply: the report reaches
// the page after the call's handler has returned, not under its wait mask.
void tst_MatrixPanels::reportWhileCallWaits()
{
    setScenes();
    showSceneList();
    // The chassis handles the other client's save before it answers Sload, so the report is
    // already there while the call is still waiting.
    m_harness->chassis()->acceptFromOtherBefore("Sload", "{Ssave:3}");
    // -1 means that no row has been inserted yet; the probe replaces it with the depth of the wait
    // mask at the moment of insertion, where 0 means no mask.
    int masksAtReport = -1;
    const QMetaObject::Connection probe = connect(sceneList()->model(), &QAbstractItemModel::rowsInserted, this,
                                                  [&] { masksAtReport = CWaitMask::depth(m_harness->window()); });
    emit page()->leftWidget()->callScene(1);
    QCOMPARE(m_harness->lines(), QStringList{"{Sload:2}"});
    // The handler has finished its own work; the report has not run inside it.
    QStringList shown;
    for (UICanvasWindowItem *item : page()->windowItems())
        shown << QString::number(item->getWindowInfo().source);
    QCOMPARE(shown, (QStringList{"1", "2", "3", "0"}));
    // The new routing is on the page but the probe has not fired: the report is still queued and
    // has not been handled inside the call.
    QCOMPARE(masksAtReport, -1);
    QCOMPARE(sceneRows(), (QStringList{"0 Morning", "1 Evening", "4 Night shift with long name 1234"}));
    QTRY_COMPARE(sceneList()->count(), 4);
    // The probe writes to a local variable, while its connection would last as long as the test
    // object and the model. It has to be cut before this function returns.
    disconnect(probe);
    QCOMPARE(masksAtReport, 0);
    // The new scene has index 2 and is sorted in between scenes 1 and 4, not appended.
    QCOMPARE(sceneRows().value(2).left(2), QStringLiteral("2 "));
    QTRY_VERIFY(QFile::exists(QStringLiteral("scene/images/3.jpg")));
    QTRY_VERIFY(QFile::exists(QStringLiteral("scene/images/2.jpg")));
}

void tst_MatrixPanels::rename()
{
    setScenes();
    showSceneList();
    sceneList()->setCurrentRow(2);
    QString offered;
    QString title;
    QStringList boxes;
    // Armed anew before each box that is expected, so that a box appearing at any other point is
    // not answered by it.
    const auto answerBoxes = [&boxes] {
        TestSupport::answerModal<MessageBoxDialog>([&boxes](MessageBoxDialog *box) {
            boxes << box->findChild<QLabel *>(QStringLiteral("labelMsg"))->text();
            box->accept();
        });
    };
    // The answer for the rename dialog runs more than once while the dialog stays open; this flag
    // separates the first pass, which tries the blank name, from the later one.
    bool triedBlank = false;
    TestSupport::answerModal<SceneRenameDialog>([&](SceneRenameDialog *dialog) {
        QLineEdit *edit = dialog->renameWidget()->ui()->lineEdit;
        if (!triedBlank) {
            triedBlank = true;
            offered = edit->text();
            title = dialog->windowTitle();
            // A blank name is refused by the dialog itself, which stays open.
            answerBoxes();
            edit->setText(QStringLiteral("   "));
            dialog->renameWidget()->ui()->pushButtonOk->click();
            return;
        }
        // Goes on only after the warning box has been answered and while the blank text is still
        // in the field, so the valid name is typed once.
        if (!boxes.isEmpty() && dialog->isVisible() && edit->text().trimmed().isEmpty()) {
            // Typed: line and brace characters that would start another command are dropped.
            edit->clear();
            // Typed key by key, because setText() does not pass through a line edit's validator.
            // Without its braces the text is one harmless name: "LaSdelete:0te".
            QTest::keyClicks(edit, QStringLiteral("La}{Sdelete:0}te"));
            dialog->renameWidget()->ui()->pushButtonOk->click();
        }
    });
    page()->leftWidget()->sceneList()->reNameScene();
    QCOMPARE(offered, QStringLiteral("Night shift with long name 1234"));
    QCOMPARE(title, QStringLiteral("场景5-重命名"));
    QCOMPARE(boxes, QStringList{"场景名称不能为空！"});
    // A single line: the blank name never reached the chassis, and the braces did not split the
    // command. The three scenes counted below confirm that nothing was deleted.
    QCOMPARE(m_harness->lines(), QStringList{"{Rename:2,5,LaSdelete:0te}"});
    QCOMPARE(sceneList()->item(2)->toolTip(), QStringLiteral("LaSdelete:0te"));
    QCOMPARE(m_harness->chassis()->scenes().size(), 3);
    // Refused: the box, the row unchanged.
    m_harness->clearLines();
    m_harness->chassis()->refuseNext("Rename");
    boxes.clear();
    answerBoxes();
    TestSupport::answerModal<SceneRenameDialog>([](SceneRenameDialog *dialog) {
        dialog->renameWidget()->ui()->lineEdit->setText(QStringLiteral("Other"));
        dialog->renameWidget()->ui()->pushButtonOk->click();
    });
    page()->leftWidget()->sceneList()->reNameScene();
    // The command did go out, so the row must keep its old name because of the refusal and not
    // because nothing was sent.
    QCOMPARE(m_harness->lines(), QStringList{"{Rename:2,5,Other}"});
    QCOMPARE(boxes, QStringList{"修改场景名称失败！"});
    QCOMPARE(sceneList()->item(2)->toolTip(), QStringLiteral("LaSdelete:0te"));
    // Cancel sends nothing.
    m_harness->clearLines();
    TestSupport::answerModal<SceneRenameDialog>(
        [](SceneRenameDialog *dialog) { dialog->renameWidget()->ui()->pushButtonCancel->click(); });
    page()->leftWidget()->sceneList()->reNameScene();
    QVERIFY(m_harness->lines().isEmpty());
}

void tst_MatrixPanels::deleteRemovesSnapshot()
{
    setScenes();
    showSceneList();
    // init() removed the folder, so it has to be made again. Empty files are enough here, as the
    // test only looks at whether they exist.
    QDir().mkpath(QStringLiteral("scene/images"));
    for (const char *name : {"scene/images/2.jpg", "scene/images/5.jpg"}) {
        QFile file(QString::fromLatin1(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // Row 2 is scene 4, whose number on the wire and in the file name is 5. Using the row instead
    // would delete scene 3 of the chassis.
    sceneList()->setCurrentRow(2);
    page()->leftWidget()->sceneList()->deleteScene();
    QCOMPARE(m_harness->lines(), QStringList{"{Sdelete:5}"});
    QVERIFY(!QFile::exists(QStringLiteral("scene/images/5.jpg")));
    QVERIFY(QFile::exists(QStringLiteral("scene/images/2.jpg")));
    QCOMPARE(sceneRows(), (QStringList{"0 Morning", "1 Evening"}));
    // Refused: the row and the file stay.
    m_harness->clearLines();
    m_harness->chassis()->refuseNext("Sdelete");
    QStringList boxes;
    TestSupport::answerModal<MessageBoxDialog>([&](MessageBoxDialog *box) {
        boxes << box->findChild<QLabel *>(QStringLiteral("labelMsg"))->text();
        box->accept();
    });
    // The list has changed since the first deletion, so the row is chosen again: row 1 is scene 1
    // with the file 2.jpg.
    sceneList()->setCurrentRow(1);
    page()->leftWidget()->sceneList()->deleteScene();
    QCOMPARE(boxes, QStringList{"删除场景失败！"});
    QVERIFY(QFile::exists(QStringLiteral("scene/images/2.jpg")));
    QCOMPARE(sceneList()->count(), 2);
}

void tst_MatrixPanels::clearRemovesSnapshots()
{
    setScenes();
    showSceneList();
    QDir().mkpath(QStringLiteral("scene/images"));
    // Files 1 and 5 belong to scenes 0 and 4, while 9 matches no listed scene. Scene 1 has no
    // file, so clearing also meets a scene without a snapshot.
    for (const char *name : {"scene/images/1.jpg", "scene/images/5.jpg", "scene/images/9.jpg"}) {
        QFile file(QString::fromLatin1(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // Clearing asks first; the answer presses OK in the question box.
    TestSupport::answerModal<MessageBoxDialog>(
        [](MessageBoxDialog *box) { box->findChild<QPushButton *>(QStringLiteral("pushButtonOk"))->click(); });
    page()->leftWidget()->sceneList()->ui()->toolButtonClear->click();
    // The link also empties the polling plan of the scenes that went.
    QCOMPARE(m_harness->lines().value(0), QStringLiteral("{Sdelete:0}"));
    // Number 0 lies below the scene numbers, which start at 1, and clears them all: one command
    // empties both this list and the chassis.
    QCOMPARE(sceneList()->count(), 0);
    QVERIFY(!QFile::exists(QStringLiteral("scene/images/1.jpg")));
    QVERIFY(!QFile::exists(QStringLiteral("scene/images/5.jpg")));
    // Not a scene of the list: it stays.
    QVERIFY(QFile::exists(QStringLiteral("scene/images/9.jpg")));
    QVERIFY(m_harness->chassis()->scenes().isEmpty());
}

void tst_MatrixPanels::iconViewShowsSnapshots()
{
    setScenes();
    showSceneList();
    MatrixSceneWidget *scenes = page()->leftWidget()->sceneList();
    scenes->ui()->toolButtonIconMode->click();
    QCOMPARE(sceneList()->viewMode(), QListView::IconMode);
    // The picture shown for a scene without a snapshot, rendered at the same 176 x 100 as the
    // rows' icons so that the images can be compared pixel by pixel.
    const QImage lost = QIcon(QStringLiteral(":/images/scene_lose")).pixmap(176, 100).toImage();
    QCOMPARE(sceneList()->item(1)->icon().pixmap(176, 100).toImage(), lost);
    emit page()->leftWidget()->callScene(1);
    QTRY_VERIFY(QFile::exists(QStringLiteral("scene/images/2.jpg")));
    // The row has to pick up the new file without a refresh from the test. Scene 0 still has no
    // file and keeps the placeholder.
    QTRY_VERIFY(sceneList()->item(1)->icon().pixmap(176, 100).toImage() != lost);
    QCOMPARE(sceneList()->item(0)->icon().pixmap(176, 100).toImage(), lost);
    // The row height depends on the view: 122 with pictures, 48 in the plain list, at the same
    // width of 212.
    QCOMPARE(sceneList()->item(1)->sizeHint(), QSize(212, 122));
    scenes->ui()->toolButtonListMode->click();
    QCOMPARE(sceneList()->viewMode(), QListView::ListMode);
    QCOMPARE(sceneList()->item(1)->sizeHint(), QSize(212, 48));
}

void tst_MatrixPanels::snapshotWhileHiddenIsTheMatrix()
{
    setScenes();
    // Another tab: the page and the canvas are hidden; the processor loads a scene.
    QVERIFY(m_harness->showTab(QStringLiteral("Settings")));
    // The page drops its window items when it is hidden, so the snapshot cannot be taken from them
    // and has to be built from the matrix itself.
    QTRY_VERIFY(!page()->isVisible());
    QVERIFY(page()->windowItems().isEmpty());
    m_harness->chassis()->acceptFromOther("{Sload:1}");
    QTRY_VERIFY(QFile::exists(QStringLiteral("scene/images/1.jpg")));
    // The tiles of the matrix (3840 x 2160), not the page shown.
    const QImage image(QStringLiteral("scene/images/1.jpg"));
    // The matrix of 3840 x 2160 is scaled by half to 1920 x 1080, the limit that
    // saveWritesSnapshot() checks as well.
    QCOMPARE(image.size(), QSize(1920, 1080));
    QVERIFY(m_harness->showTab(QStringLiteral("Switch")));
    // Coming back to the tab draws the windows again, one for each of the four outputs.
    QTRY_COMPARE(page()->windowItems().size(), 4);
}

void tst_MatrixPanels::otherClientsSave()
{
    showSceneList();
    m_harness->chassis()->acceptFromOther("{Ssave:3}");
    QTRY_COMPARE(sceneList()->count(), 1);
    // Checked without waiting, unlike the snapshot after a call: the file must exist by the time
    // the new row is listed. Number 3 is scene 2.
    QVERIFY(QFile::exists(QStringLiteral("scene/images/3.jpg")));
    // The page takes over another client's save without sending a command of its own.
    QCOMPARE(m_harness->lines(), QStringList());
}

// ---------------------------------------------------------------- polling

void tst_MatrixPanels::planListedInOrder()
{
    setScenes();
    // Interval 20, then scenes 5, 1, 2, which are indexes 4, 0, 1. The plan is deliberately out of
    // numerical order, so a sorted list would fail.
    m_harness->chassis()->replay("{Splaypara:20,5,1,2}");
    QVERIFY(reloadAndRedraw(*m_harness));
    showPollingList();
    QStringList rows;
    for (int i = 0; i < pollingList()->count(); ++i)
        rows << pollingList()->item(i)->data(kIndexRole).toString();
    QCOMPARE(rows, (QStringList{"4", "0", "1"}));
}

void tst_MatrixPanels::planEditorSendsOrderAndInterval()
{
    setScenes();
    // Interval 3 lies below the editor's minimum of 5. The plan holds scenes 4 and 0, which leaves
    // scene 1, Evening, for the left list.
    m_harness->chassis()->replay("{Splaypara:3,5,1}");
    QVERIFY(reloadAndRedraw(*m_harness));
    showPollingList();
    QStringList left;
    QStringList right;
    int interval = 0;
    TestSupport::answerModal<MatrixPollingSettingsDialog>([&](MatrixPollingSettingsDialog *dialog) {
        Ui::MatrixPollingSettingsDialog *ui = dialog->settingsWidget()->ui();
        // Both lists and the interval are read before the edits below change them.
        for (int i = 0; i < ui->listWidget_1->count(); ++i)
            left << ui->listWidget_1->item(i)->text();
        for (int i = 0; i < ui->listWidget_2->count(); ++i)
            right << ui->listWidget_2->item(i)->text();
        interval = ui->spinBoxInterval->value();
        // Remove the first plan entry: it goes to the end of the left list; then add Evening.
        ui->listWidget_2->setCurrentRow(0);
        // The left list becomes Evening, Night shift and the right one Morning. Adding left row 0
        // then gives Morning, Evening, sent as {Splaypara:30,1,2}.
        ui->pushButtonRemove->click();
        ui->listWidget_1->setCurrentRow(0);
        ui->pushButtonAdd->click();
        ui->spinBoxInterval->setValue(30);
        ui->pushButtonOk->click();
    });
    page()->leftWidget()->pollingList()->ui()->toolButtonSettings->click();
    QCOMPARE(left, QStringList{"Evening"});
    QCOMPARE(right, (QStringList{"Night shift with long name 1234", "Morning"}));
    QCOMPARE(interval, 5); // 3 s shows as the least interval
    QCOMPARE(m_harness->lines(), QStringList{"{Splaypara:30,1,2}"});
    QCOMPARE(m_harness->chassis()->group(0).plan, (QList<int>{0, 1}));
    QStringList rows;
    for (int i = 0; i < pollingList()->count(); ++i)
        rows << pollingList()->item(i)->toolTip();
    // The panel follows the accepted plan without a refresh from the test.
    QCOMPARE(rows, (QStringList{"Morning", "Evening"}));
}

void tst_MatrixPanels::planKeepsUncachedScene()
{
    setScenes();
    // A plan that names scene 8, which the cache does not hold (a report of a plan made
    // before the scene list was read again).
    QVERIFY(ProcLinkManage::getInstance()->pollingScene({1, 7}, 10, false));
    // Index -1 marks a scene the link does not know, which confirms the starting point of this
    // test.
    QCOMPARE(ProcLinkManage::getInstance()->getSceneInfo(7).index, -1);
    showPollingList();
    QCOMPARE(pollingList()->count(), 2);
    QCOMPARE(pollingList()->item(1)->data(kIndexRole).toInt(), 7);
    // Without a name to show, the row is labelled with the scene's number counted from 1, so index
    // 7 reads 8.
    QCOMPARE(pollingList()->item(1)->text(), QStringLiteral("8"));
    QStringList right;
    TestSupport::answerModal<MatrixPollingSettingsDialog>([&](MatrixPollingSettingsDialog *dialog) {
        Ui::MatrixPollingSettingsDialog *ui = dialog->settingsWidget()->ui();
        for (int i = 0; i < ui->listWidget_2->count(); ++i)
            right << ui->listWidget_2->item(i)->text();
        // Accepted unchanged: saving must send the unknown scene back as it was. Indexes 1 and 7
        // become 2 and 8.
        ui->pushButtonOk->click();
    });
    page()->leftWidget()->pollingList()->ui()->toolButtonSettings->click();
    QCOMPARE(right, (QStringList{"Evening", "8"}));
    // Never scene 0.
    QCOMPARE(m_harness->lines(), QStringList{"{Splaypara:10,2,8}"});
}

void tst_MatrixPanels::planEditorRefused()
{
    setScenes();
    showPollingList();
    m_harness->chassis()->refuseNext("Splaypara");
    QStringList boxes;
    TestSupport::answerModal<MessageBoxDialog>([&](MessageBoxDialog *box) {
        boxes << box->findChild<QLabel *>(QStringLiteral("labelMsg"))->text();
        box->accept();
    });
    // Counts how often the dialog is answered. The first pass tries to save and is refused; the
    // second finds the dialog still open and cancels it.
    int round = 0;
    TestSupport::answerModal<MatrixPollingSettingsDialog>([&](MatrixPollingSettingsDialog *dialog) {
        Ui::MatrixPollingSettingsDialog *ui = dialog->settingsWidget()->ui();
        if (round++ == 0) {
            ui->pushButtonAddAll->click();
            ui->pushButtonOk->click();
        } else {
            // Still open with the operator's choice.
            QCOMPARE(ui->listWidget_2->count(), 3);
            ui->pushButtonCancel->click();
        }
    });
    page()->leftWidget()->pollingList()->ui()->toolButtonSettings->click();
    QCOMPARE(boxes, QStringList{"保存场景轮巡参数失败！"});
    // The interval is the 10 set by init(), and scenes 0, 1 and 4 go out as 1, 2 and 5. Only one
    // attempt was made, as Cancel sends nothing.
    QCOMPARE(m_harness->lines(), QStringList{"{Splaypara:10,1,2,5}"});
    // The panel still shows the plan of the chassis, which is empty, and not the refused choice.
    QCOMPARE(pollingList()->count(), 0);
}

void tst_MatrixPanels::startEmptyPlanWarns()
{
    // No scenes or plan are set up here: init() has left both empty, which is the state under
    // test.
    showPollingList();
    QStringList boxes;
    TestSupport::answerModal<MessageBoxDialog>([&](MessageBoxDialog *box) {
        boxes << box->findChild<QLabel *>(QStringLiteral("labelMsg"))->text();
        box->accept();
    });
    page()->leftWidget()->pollingList()->ui()->toolButtonPolling->click();
    QCOMPARE(boxes, QStringList{"场景列表为空！"});
    // The click alone would leave the checkable button pressed, so it has to be released again
    // when polling does not start.
    QVERIFY(!page()->leftWidget()->pollingList()->ui()->toolButtonPolling->isChecked());
    QCOMPARE(m_harness->lines(), QStringList());
}

void tst_MatrixPanels::pollingStartStepsStop()
{
    setScenes();
    // Scenes 2 and 5 are indexes 1 and 4, which differ in the source of output 0, so each step can
    // be seen on the page.
    m_harness->chassis()->replay("{Splaypara:5,2,5}");
    QVERIFY(reloadAndRedraw(*m_harness));
    showPollingList();
    MatrixPollingWidget *polling = page()->leftWidget()->pollingList();
    QToolButton *button = polling->ui()->toolButtonPolling;
    button->click();
    QCOMPARE(m_harness->lines(), QStringList{"{Splayback:1}"});
    QVERIFY(button->isChecked());
    QCOMPARE(button->toolTip(), QStringLiteral("Stop"));
    QTRY_VERIFY(!page()->ui()->toolBarWidget->isEnabled());
    // The state is checked on the chassis too, since the button and the disabled tool bar only
    // show what the client believes.
    QVERIFY(m_harness->chassis()->group(0).polling);

    // The processor plays the plan: scene 2, then scene 5; the page follows each step.
    QVERIFY(m_harness->chassis()->playNextScene());
    // Scene 1 puts source 1 on output 0, while scene 4 below puts source 0 there.
    QTRY_COMPARE(windowOf(0)->getWindowInfo().source, 1);
    QTRY_VERIFY(pollingList()->item(0)->isSelected());
    // Waiting for this file before the next step ensures that the delayed snapshot of the first
    // scene is done before the second scene replaces it.
    QTRY_VERIFY(QFile::exists(QStringLiteral("scene/images/2.jpg")));
    QVERIFY(m_harness->chassis()->playNextScene());
    QTRY_COMPARE(windowOf(0)->getWindowInfo().source, 0);
    QTRY_VERIFY(pollingList()->item(1)->isSelected());
    // The mark moves on with the plan; the earlier row must not stay selected beside the new one.
    QVERIFY(!pollingList()->item(0)->isSelected());
    QTRY_VERIFY(QFile::exists(QStringLiteral("scene/images/5.jpg")));

    button->click();
    // Only start and stop were sent. The steps in between came from the processor and caused no
    // command from the page.
    QCOMPARE(m_harness->lines(), (QStringList{"{Splayback:1}", "{Splayback:0}"}));
    QVERIFY(!button->isChecked());
    QCOMPARE(button->toolTip(), QStringLiteral("Start"));
    QTRY_VERIFY(page()->ui()->toolBarWidget->isEnabled());
    // Returns false once polling has stopped, so the chassis has really left playback.
    QVERIFY(!m_harness->chassis()->playNextScene());
}

// Supplies main() with the application object the widgets need and runs the test slots. The moc
// file is included below because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(tst_MatrixPanels)
#include "tst_MatrixPanels.moc"
