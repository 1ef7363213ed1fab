// The scene list of the Programming page against the simulated chassis: rows in list and
// icon mode, the snapshot of one scene reloaded alone, call, rename, delete and clear with
// their wire lines and refusals, the save and rename dialogs' name rules, the question
// before a held scene number is overwritten, and the list locked while a wall polls.
#include "SceneTest.h"
#include "WallFixture.h"

#include "FakeChassis.h"
#include "FakeProcessor.h"
#include "Programming/SceneListWidget.h"
#include "Programming/SceneRenameDialog.h"
#include "Programming/SceneRows.h"
#include "Programming/SceneSaveDialog.h"
#include "Screenshot.h"
#include "Programming/Thumbnail.h"
#include "ui_SceneListWidget.h"
#include "ui_SceneRenameDialog.h"
#include "ui_SceneSaveDialog.h"

#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QtTest>

using namespace ProgrammingTest;
using namespace SceneTest;

namespace {

// Too wide for a row, yet it must stay within the 32 bytes the name fields accept, because
// renamePreloadsFullName expects it back unchanged.
const QString kLongName = QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
// Qt would take this for rich text in a tool tip if it were not escaped.
const QString kMarkup = QStringLiteral("<b>x</b><img src='y'>");

} // namespace

// One login serves all tests. init() gives each of them the same four scenes, no snapshots and a
// fresh list mode, and cleanup() undoes what would carry over.
class tst_SceneListWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void rowsInListMode();
    void iconModeShowsSnapshots();
    void refreshCaptureReloadsOneRow();
    void callFromMenuAndDoubleClick();
    void menuOnlyOverRow();
    void renamePreloadsFullName();
    void renameRefused();
    void deleteScene_data();
    void deleteScene();
    void clearScenes_data();
    void clearScenes();
    void nameRules_data();
    void nameRules();
    void saveOverHeldNumberAsks();
    void lockedWhilePolling();
    void loadedSceneSelected();
    void thumbnailTile();

private:
    SceneListWidget *page() const { return m_harness->editWindow()->leftWidget()->sceneList(); }
    QListWidget *list() const { return page()->listWidget(); }
    void setScenes(const QList<FakeChassis::Scene> &scenes);

    std::unique_ptr<PageHarness> m_harness;
};

void tst_SceneListWidget::initTestCase()
{
    m_harness = std::make_unique<PageHarness>();
    WallFixture::standard(m_harness->chassis());
    QVERIFY(m_harness->login());
}

// The scenes of this wall have the indexes 0, 2 and 5, with gaps on purpose: row, index and wire
// number then differ. Row 1 is index 2 and goes out as 3, so a mix-up of the three shows at once.
void tst_SceneListWidget::init()
{
    // Snapshot files outlast a test, so they go before the list is built.
    removeSnapshots();
    setScenes({scene(0, 0, QStringLiteral("Morning")), scene(2, 0, kLongName), scene(5, 0, kMarkup),
               scene(3, 1, QStringLiteral("Other wall"))});
    m_harness->editWindow()->leftWidget()->ui()->toolBox->setCurrentWidget(page());
    // The tests click at positions inside the viewport, so the page has to be visible and laid out
    // first.
    QTRY_VERIFY(list()->isVisible() && list()->viewport()->height() > 100);
    QTRY_COMPARE(list()->count(), 3);
    // Drops the lines of the reload, so that lines() holds only what the test causes.
    m_harness->clearLines();
}

// Ends polling on both walls even if lockedWhilePolling stopped halfway, since a locked list would
// ignore the next tests' clicks. Leaving the page matters too: coming back to it in init() is what
// returns it to list mode.
void tst_SceneListWidget::cleanup()
{
    m_harness->chassis()->replay("{Pplayback:1,0}");
    m_harness->chassis()->replay("{Pplayback:2,0}");
    m_harness->editWindow()->leftWidget()->ui()->toolBox->setCurrentIndex(0);
}

// Replaces the chassis's scenes, has the client read them again and then rebuilds the rows.
// Without the reload the list would still show the scenes known before.
void tst_SceneListWidget::setScenes(const QList<FakeChassis::Scene> &scenes)
{
    FakeChassis *chassis = m_harness->chassis();
    chassis->clearScenes();
    for (const FakeChassis::Scene &s : scenes)
        chassis->setScene(s);
    QVERIFY(m_harness->reload());
    page()->refresh();
}

// One row per scene of the current wall in ascending number; long names elided with the
// whole name as a plain-text tool tip, so another client's markup is shown as typed.
void tst_SceneListWidget::rowsInListMode()
{
    // Index 3 is missing because that scene belongs to the other wall.
    QCOMPARE(rowIndexes(list()), (QList<int>{0, 2, 5}));
    QVERIFY(page()->ui()->toolButtonListMode->isChecked());
    QCOMPARE(list()->viewMode(), QListView::ListMode);
    QListWidgetItem *morning = list()->item(0);
    QCOMPARE(morning->text(), QStringLiteral("Morning"));
    // Role 257 is Qt::UserRole + 1.
    QCOMPARE(morning->data(257).toString(), QStringLiteral("scene"));
    QCOMPARE(morning->sizeHint(), QSize(212, 48));
    // 132 is Qt::AlignCenter, 128 for the vertical and 4 for the horizontal centre. Icon mode has
    // 68 instead, the bottom edge (64) with the horizontal centre (4), which puts the name under
    // the picture.
    QCOMPARE(morning->textAlignment(), 132);
    QVERIFY(morning->icon().isNull());

    QListWidgetItem *longRow = list()->item(1);
    QVERIFY(longRow->text() != kLongName);
    // The character is the single ellipsis sign that Qt puts in when it elides, not three dots.
    QVERIFY(longRow->text().endsWith(QChar(0x2026)));
    QCOMPARE(QTextDocumentFragment::fromHtml(longRow->toolTip()).toPlainText(), kLongName);

    const QString tip = list()->item(2)->toolTip();
    // Checked both ways: the raw tip must hold no tags, and read as HTML it must give back the
    // name exactly as typed.
    QVERIFY(!tip.contains(QLatin1String("<b>")));
    QVERIFY(!tip.contains(QLatin1String("<img")));
    QCOMPARE(QTextDocumentFragment::fromHtml(tip).toPlainText(), kMarkup);
}

// Icon mode: the snapshot of a scene, decoded at icon size, or the lost-snapshot picture;
// leaving the page and coming back shows list mode again.
void tst_SceneListWidget::iconModeShowsSnapshots()
{
    // Scenes 0 and 5 get a snapshot and scene 2 none, so row 1 has to show the replacement
    // picture.
    writeSnapshot(0, Qt::red);
    writeSnapshot(5, Qt::blue, QSize(3840, 1080));
    page()->ui()->toolButtonIconMode->click();
    QVERIFY(page()->ui()->toolButtonIconMode->isChecked());
    QVERIFY(!page()->ui()->toolButtonListMode->isChecked());
    QCOMPARE(list()->viewMode(), QListView::IconMode);
    QCOMPARE(list()->iconSize(), QSize(176, 100));
    QCOMPARE(list()->item(0)->sizeHint(), QSize(212, 122));
    QCOMPARE(list()->item(0)->textAlignment(), 68);
    QCOMPARE(iconSize(list()->item(0)), QSize(176, 99));
    QVERIFY(near(iconColour(list()->item(0)), Qt::red));
    // The picture keeps its shape within 176 x 100: 3840 x 1080 at a width of 176 is 49.5 high,
    // which comes out as 49.
    QCOMPARE(iconSize(list()->item(2)), QSize(176, 49));
    QVERIFY(near(iconColour(list()->item(2)), Qt::blue));
    const QImage lost = QIcon(QStringLiteral(":/images/scene_lose")).pixmap(176, 100).toImage();
    QVERIFY(!lost.isNull());
    QCOMPARE(list()->item(1)->icon().pixmap(176, 100).toImage(), lost);

    QVERIFY(TestSupport::saveScreenshot(m_harness->editWindow()->leftWidget(), QStringLiteral("scene_list_icons")).size());

    // Another page is shown and then this one again. The switch is waited for each time, as the
    // mode goes back when the page is left and shown anew.
    m_harness->editWindow()->leftWidget()->ui()->toolBox->setCurrentIndex(0);
    QTRY_VERIFY(!page()->isVisible());
    m_harness->editWindow()->leftWidget()->ui()->toolBox->setCurrentWidget(page());
    QTRY_VERIFY(page()->isVisible());
    QVERIFY(page()->ui()->toolButtonListMode->isChecked());
    QCOMPARE(list()->viewMode(), QListView::ListMode);
    QVERIFY(list()->item(0)->icon().isNull());
}

// After a scene call only the called scene's snapshot is read again; in list mode nothing is.
void tst_SceneListWidget::refreshCaptureReloadsOneRow()
{
    // Both files are red when icon mode reads them and green afterwards, so a row's colour tells
    // whether its file was read again.
    writeSnapshot(0, Qt::red);
    writeSnapshot(2, Qt::red);
    page()->ui()->toolButtonIconMode->click();
    writeSnapshot(0, Qt::green);
    writeSnapshot(2, Qt::green);
    // The argument is the scene index, not the row: index 2 is in row 1, and row 0 has to stay
    // red.
    page()->refreshCapture(2);
    QVERIFY(near(iconColour(list()->item(0)), Qt::red));
    QVERIFY(near(iconColour(list()->item(1)), Qt::green));
    page()->ui()->toolButtonListMode->click();
    // In list mode rows have no icon, and a refresh must not bring one in, although a snapshot for
    // scene 0 exists.
    page()->refreshCapture(0);
    QVERIFY(list()->item(0)->icon().isNull());
}

void tst_SceneListWidget::callFromMenuAndDoubleClick()
{
    QVERIFY(rowAction(list(), 1, QStringLiteral("调用场景")));
    // Row 1 holds index 2, and the wire counts scenes from 1.
    QCOMPARE(m_harness->lines(), QStringList{"{Pload:3}"});
    m_harness->clearLines();
    // A call may rebuild the list, so the rows are awaited before their positions are measured.
    QTRY_COMPARE(list()->count(), 3);
    const QRect at = list()->visualItemRect(list()->item(2));
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, at.center());
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, at.center());
    // Exactly one line for index 5: the plain click before it sends nothing, and the double click
    // calls the scene once.
    QCOMPARE(m_harness->lines(), QStringList{"{Pload:6}"});
}

// A context menu event is sent to the viewport by hand, first over a row and then on the empty
// space below the rows.
void tst_SceneListWidget::menuOnlyOverRow()
{
    QStringList entries;
    {
        PopupAnswer answer{QString()};
        const QPoint at = list()->visualItemRect(list()->item(0)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list()->viewport(), &event);
        // Copied out while the helper is alive; the block ends it before a second one waits for a
        // menu.
        entries = answer.entries;
    }
    QCOMPARE(entries, (QStringList{"重命名", "调用场景", "删除场景"}));
    PopupAnswer none{QString()};
    const QPoint below(20, list()->viewport()->height() - 5);
    // Makes sure that the point really lies under the last row; on a row the test would prove
    // nothing.
    QVERIFY(!list()->itemAt(below));
    QContextMenuEvent event(QContextMenuEvent::Mouse, below, list()->viewport()->mapToGlobal(below));
    QApplication::sendEvent(list()->viewport(), &event);
    // Gives a menu that opens late the time to appear before its absence is checked.
    QTest::qWait(50);
    QVERIFY(none.entries.isEmpty());
    QVERIFY(!QApplication::activePopupWidget());
}

// The dialog opens with the whole name, not the elided text: Ok as it stands keeps it whole.
// A new name reaches the row's text and tool tip.
void tst_SceneListWidget::renamePreloadsFullName()
{
    QString preset;
    QString title;
    // Set up before the menu entry is chosen, because the modal dialog holds up rowAction() until
    // something closes it.
    TestSupport::answerModal<SceneRenameDialog>([&preset, &title](SceneRenameDialog *dialog) {
        preset = dialog->getText();
        title = dialog->windowTitle();
        dialog->renameWidget()->ui()->pushButtonOk->click();
    });
    QVERIFY(rowAction(list(), 1, QStringLiteral("重命名")));
    QCOMPARE(preset, kLongName);
    QCOMPARE(title, QStringLiteral("场景3-重命名"));
    // Ok without a change sends the name in full. Had the dialog been filled from the row's elided
    // text, the ellipsis would now be stored on the processor.
    QCOMPARE(m_harness->lines(), QStringList{"{Rename:2,3," + kLongName + "}"});
    QCOMPARE(m_harness->chassis()->scenes().at(1).name, kLongName);

    m_harness->clearLines();
    TestSupport::answerModal<SceneRenameDialog>([](SceneRenameDialog *dialog) {
        dialog->renameWidget()->ui()->lineEdit->setText(QStringLiteral(" 晚上 "));
        dialog->renameWidget()->ui()->pushButtonOk->click();
    });
    QVERIFY(rowAction(list(), 0, QStringLiteral("重命名")));
    // Spaces around a name are sent and shown as typed; only a name made of nothing but spaces is
    // refused, as nameRules checks.
    QCOMPARE(m_harness->lines(), QStringList{"{Rename:2,1, 晚上 }"});
    QCOMPARE(list()->item(0)->text(), QStringLiteral(" 晚上 "));
    QCOMPARE(QTextDocumentFragment::fromHtml(list()->item(0)->toolTip()).toPlainText(), QStringLiteral(" 晚上 "));
    // The client's own scene record has to follow as well, since it is more than the row that
    // shows the name.
    QCOMPARE(ProcLinkManage::getInstance()->getSceneInfo(0).name, QStringLiteral(" 晚上 "));
}

// The row and the client's record may change only after the processor has accepted the name, so a
// refusal leaves both at "Morning".
void tst_SceneListWidget::renameRefused()
{
    m_harness->chassis()->refuseNext("Rename");
    TestSupport::answerModal<SceneRenameDialog>([](SceneRenameDialog *dialog) {
        dialog->renameWidget()->ui()->lineEdit->setText(QStringLiteral("Dusk"));
        dialog->renameWidget()->ui()->pushButtonOk->click();
    });
    QString box;
    answerBox(&box);
    QVERIFY(rowAction(list(), 0, QStringLiteral("重命名")));
    // Waited for, as the message box may come after rowAction() has returned.
    QTRY_COMPARE(box, QStringLiteral("修改场景名称失败！"));
    QCOMPARE(list()->item(0)->text(), QStringLiteral("Morning"));
    QCOMPARE(ProcLinkManage::getInstance()->getSceneInfo(0).name, QStringLiteral("Morning"));

    // Cancel sends nothing.
    m_harness->clearLines();
    TestSupport::answerModal<SceneRenameDialog>([](SceneRenameDialog *dialog) { dialog->renameWidget()->ui()->pushButtonCancel->click(); });
    QVERIFY(rowAction(list(), 0, QStringLiteral("重命名")));
    QCOMPARE(m_harness->lines(), QStringList());
}

void tst_SceneListWidget::deleteScene_data()
{
    QTest::addColumn<bool>("refused");
    QTest::newRow("accepted") << false;
    QTest::newRow("refused") << true;
}

// Row, snapshot file and the client's record go together, and only once the processor has agreed.
// A refusal leaves all of them, as the file could not be brought back.
void tst_SceneListWidget::deleteScene()
{
    QFETCH(bool, refused);
    writeSnapshot(2, Qt::red);
    // A second snapshot shows that deleting scene 2 removes its own file and no other.
    writeSnapshot(0, Qt::red);
    if (refused)
        m_harness->chassis()->refuseNext("Pdelete");
    QString box;
    if (refused)
        answerBox(&box);
    QVERIFY(rowAction(list(), 1, QStringLiteral("删除场景")));
    QCOMPARE(m_harness->lines(), QStringList{"{Pdelete:3}"});
    if (refused) {
        QTRY_COMPARE(box, QStringLiteral("删除场景失败！"));
        QCOMPARE(rowIndexes(list()), (QList<int>{0, 2, 5}));
        QVERIFY(QFile::exists(EditWindow::snapshotPath(2)));
        // Four with the other wall's scene, which the three rows do not show.
        QCOMPARE(m_harness->chassis()->scenes().size(), 4);
    } else {
        QCOMPARE(rowIndexes(list()), (QList<int>{0, 5}));
        QVERIFY(!QFile::exists(EditWindow::snapshotPath(2)));
        QVERIFY(QFile::exists(EditWindow::snapshotPath(0)));
        QCOMPARE(m_harness->chassis()->scenes().size(), 3);
        // An index of -1 is how the client's record answers for a scene it does not know.
        QCOMPARE(ProcLinkManage::getInstance()->getSceneInfo(2).index, -1);
    }
}

void tst_SceneListWidget::clearScenes_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("empty");
    QTest::newRow("cancelled") << false << false << false;
    QTest::newRow("cleared") << true << false << false;
    QTest::newRow("refused") << true << true << false;
    // Clear does not look at the number of rows: the processor may hold scenes that this list does
    // not show yet.
    QTest::newRow("empty list still asks and sends") << true << false << true;
}

// Up to two boxes appear: the question, then an error if the processor refuses. Both answers are
// set up before the click, because the click does not return until the question is answered.
void tst_SceneListWidget::clearScenes()
{
    QFETCH(bool, confirm);
    QFETCH(bool, refused);
    QFETCH(bool, empty);
    if (empty) {
        // Only the other wall has a scene now, so this list is empty while the chassis is not.
        setScenes({scene(3, 1, QStringLiteral("Other wall"))});
        QTRY_COMPARE(list()->count(), 0);
        m_harness->clearLines();
    }
    writeSnapshot(0, Qt::red);
    writeSnapshot(3, Qt::red);
    if (refused)
        m_harness->chassis()->refuseNext("Pdelete");
    QString question;
    answerBox(&question, confirm);
    QString error;
    if (refused)
        answerBox(&error);
    page()->ui()->toolButtonClear->click();
    QCOMPARE(question, QStringLiteral("是否要删除全部场景？"));
    if (!confirm) {
        QCOMPARE(m_harness->lines(), QStringList());
        QCOMPARE(list()->count(), 3);
        return;
    }
    // Only the first line is compared, so lines sent after the clear do not matter.
    QCOMPARE(m_harness->lines().value(0), QStringLiteral("{Pdelete:1,0}"));
    if (refused) {
        QTRY_COMPARE(error, QStringLiteral("清空场景失败！"));
        QCOMPARE(list()->count(), 3);
        QVERIFY(QFile::exists(EditWindow::snapshotPath(0)));
        return;
    }
    QCOMPARE(list()->count(), 0);
    // The files removed are those of the scenes that were listed. In the empty case scene 0 was
    // not in the list, so its file stays; otherwise it is gone.
    QCOMPARE(QFile::exists(EditWindow::snapshotPath(0)), empty);
    // The other wall's scene and its snapshot stay.
    QVERIFY(QFile::exists(EditWindow::snapshotPath(3)));
    QCOMPARE(m_harness->chassis()->scenes().size(), 1);
}

// Both dialogs: a name of spaces only is refused and the dialog stays; a 33rd byte is cut.
void tst_SceneListWidget::nameRules_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("save dialog") << true;
    QTest::newRow("rename dialog") << false;
}

// The two dialogs share no type with the field and the button, so these are taken out first and
// the same steps then run on either.
void tst_SceneListWidget::nameRules()
{
    QFETCH(bool, save);
    std::unique_ptr<QCanpool::FancyDialog> dialog;
    QLineEdit *edit = nullptr;
    QPushButton *ok = nullptr;
    if (save) {
        auto *d = new SceneSaveDialog;
        edit = d->saveWidget()->ui()->lineEdit;
        ok = d->saveWidget()->ui()->pushButtonOk;
        dialog.reset(d);
    } else {
        auto *d = new SceneRenameDialog;
        edit = d->renameWidget()->ui()->lineEdit;
        ok = d->renameWidget()->ui()->pushButtonOk;
        dialog.reset(d);
    }
    // Shown so that the check at the end can tell a dialog that stayed open from one that was
    // never visible.
    dialog->show();
    // An eleventh CJK character is 33 bytes: the last character goes, wherever it was typed.
    edit->setText(QStringLiteral("场景场景场景场景场景"));
    edit->setCursorPosition(2);
    // Ten characters of 3 bytes are 30; one more at position 2 makes 33. The typed character stays
    // and the last of the line goes.
    edit->insert(QStringLiteral("景"));
    QCOMPARE(edit->text(), QStringLiteral("场景景场景场景场景场"));
    edit->setText(QStringLiteral("场景场景场景场景场景"));
    edit->end(false);
    QTest::keyClicks(edit, QStringLiteral("xy"));
    // 30 bytes and two of one byte each are exactly 32, so nothing is cut.
    QCOMPARE(edit->text(), QStringLiteral("场景场景场景场景场景xy"));
    edit->setText(QStringLiteral("   "));
    QString box;
    answerBox(&box);
    ok->click();
    QCOMPARE(box, QStringLiteral("场景名称不能为空！"));
    QVERIFY(dialog->isVisible());
    // No result was set, so the dialog was neither accepted nor closed by the refused Ok.
    QCOMPARE(dialog->result(), 0);
}

// One scene per number on the processor: saving onto a held number asks first; No keeps
// the dialog open, Yes overwrites.
void tst_SceneListWidget::saveOverHeldNumberAsks()
{
    QString question;
    bool stayedOpen = false;
    answerBox(&question, false);
    // This runs again as long as the dialog stays open. The first time it sets 4, and Ok is turned
    // down by the answer No; the next time it finds 4 already there and cancels, which lets the
    // save click return.
    TestSupport::answerModal<SceneSaveDialog>([&stayedOpen, this](SceneSaveDialog *dialog) {
        Ui::SceneSaveDialog *ui = dialog->saveWidget()->ui();
        if (ui->spinBox->value() != 4) {
            ui->spinBox->setValue(4); // scene index 3: the other wall's
            // Choosing a held number brings in the name of the scene that holds it, even one of
            // another wall.
            QCOMPARE(ui->lineEdit->text(), QStringLiteral("Other wall"));
            ui->pushButtonOk->click();
            stayedOpen = dialog->isVisible();
            return;
        }
        ui->pushButtonCancel->click();
    });
    m_harness->editWindow()->ui()->pushButtonSave->click();
    QCOMPARE(question, QStringLiteral("场景4已存在，是否覆盖？"));
    QVERIFY(stayedOpen);
    // Neither the No nor the Cancel after it may send anything.
    QCOMPARE(m_harness->lines(), QStringList());

    answerBox(&question, true);
    TestSupport::answerModal<SceneSaveDialog>([](SceneSaveDialog *dialog) {
        // The number comes before the name, because changing it fills the name field and would
        // replace "New".
        dialog->saveWidget()->ui()->spinBox->setValue(1);
        dialog->saveWidget()->ui()->lineEdit->setText(QStringLiteral("New"));
        dialog->saveWidget()->ui()->pushButtonOk->click();
    });
    m_harness->editWindow()->ui()->pushButtonSave->click();
    QCOMPARE(question, QStringLiteral("场景1已存在，是否覆盖？"));
    QCOMPARE(m_harness->lines(), QStringList{"{Psave:1,1,New}"});
    QTRY_COMPARE(list()->item(0)->text(), QStringLiteral("New"));
}

// While any wall polls the list takes no clicks and Clear does nothing; the mode buttons work.
void tst_SceneListWidget::lockedWhilePolling()
{
    // Starts with nothing selected, so that an empty selection after the clicks shows they had no
    // effect.
    list()->clearSelection();
    // The wall polled is the second one, while the list shows the first: polling anywhere locks
    // it.
    m_harness->chassis()->acceptFromOther("{Pplayback:2,1}");
    QTRY_VERIFY(page()->isPollingLocked());
    const QRect at = list()->visualItemRect(list()->item(0));
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, at.center());
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, at.center());
    QVERIFY(list()->selectedItems().isEmpty());
    QString question;
    // No box is expected here, so the waiting helper is kept and deleted below; left alive, it
    // could answer a box meant for something else.
    const QPointer<QTimer> answer = answerBox(&question);
    QTest::mouseClick(page()->ui()->toolButtonClear, Qt::LeftButton);
    QTest::qWait(100);
    QCOMPARE(question, QString());
    delete answer.data();
    page()->ui()->toolButtonIconMode->click();
    QCOMPARE(list()->viewMode(), QListView::IconMode);
    QCOMPARE(m_harness->lines(), QStringList());

    m_harness->chassis()->acceptFromOther("{Pplayback:2,0}");
    QTRY_VERIFY(!page()->isPollingLocked());
    // The same click that was ignored above now selects the row, so the lock is fully lifted.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualItemRect(list()->item(0)).center());
    QCOMPARE(selectedIndexes(list()), QList<int>{0});
}

// A scene loaded by another client selects its row; earlier selections stay.
void tst_SceneListWidget::loadedSceneSelected()
{
    list()->clearSelection();
    m_harness->chassis()->acceptFromOther("{Pload:3}");
    QTRY_COMPARE(selectedIndexes(list()), QList<int>{2});
    m_harness->chassis()->acceptFromOther("{Pload:6}");
    // The wire number 6 is index 5, in the last row, and it is the only index selected after this
    // load.
    QTRY_COMPARE(selectedIndexes(list()), QList<int>{5});
}

void tst_SceneListWidget::thumbnailTile()
{
    Thumbnail tile;
    tile.setupthumbnail(QIcon(QStringLiteral(":/icons/scene-call")), QStringLiteral("A scene name far too wide for the tile"));
    QCOMPARE(tile.size(), QSize(140, 34));
    QVERIFY(tile.caption()->text().endsWith(QChar(0x2026)));
    // The same tile is filled again: a name that fits replaces the elided one and is left whole.
    tile.setupthumbnail(QIcon(), QStringLiteral("Short"));
    QCOMPARE(tile.caption()->text(), QStringLiteral("Short"));
    tile.setIconSize(16);
    QCOMPARE(tile.iconButton()->iconSize(), QSize(16, 16));
    QImage image(tile.size(), QImage::Format_ARGB32);
    // Starting from a clear image, a pixel the tile does not paint keeps an alpha of 0, which the
    // corner check relies on.
    image.fill(Qt::transparent);
    // Without the flag for children only the tile's own painting is drawn, so caption and icon
    // cannot colour the probed points.
    tile.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    // The pill in blue, the disc in white, the corners clear.
    QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
    // The tile is 34 high, so y = 17 is its middle; x = 120 lies towards the right end and x = 10
    // in the disc on the left.
    const QColor pill = image.pixelColor(120, 17);
    QVERIFY(pill.blue() > pill.red() && pill.alpha() > 150);
    const QColor disc = image.pixelColor(10, 17);
    QVERIFY(disc.red() > 200 && disc.green() > 200 && disc.blue() > 200);
}

QTEST_MAIN(tst_SceneListWidget)
#include "tst_SceneListWidget.moc"
