// The input source panel against the simulated chassis: the rows of the input tree (present
// ports in port order, card pictures by type and signal, clips, input groups with a member the
// chassis lacks), the drag payload, the selected signal and its restore after a rebuild, the
// clip and group menu with the device's refusals, another client's rename, and the polling
// lock. The tree is the page's own and, for the selection rules, a panel built on its own.
#include "ProgrammingTest.h"
#include "WallFixture.h"

#include "FakeChassis.h"
#include "FakeFileStore.h"
#include "FakeProcessor.h"
#include "Programming/InputCardTreeDelegate.h"
#include "InputGroupManager.h"
#include "LogCapture.h"
#include "UICanvasScene.h"
#include "ui_InputSignalWidget.h"

#include <QIcon>
#include <QMimeData>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace ProgrammingTest;

namespace {

// The rows under a tree item, "text|port|kind|clip|picture" with the picture's file name.
QStringList rows(const QTreeWidgetItem *parent)
{
    // Only direct children are listed, four fields to a row, such as "HDMI 1-2|1|input|-1". A role
    // that was never set reads as 0 through toInt(), so a -1 in an expected list shows that the
    // tree really stored -1 for "no clip".
    QStringList list;
    for (int i = 0; i < parent->childCount(); ++i) {
        const QTreeWidgetItem *row = parent->child(i);
        list << QStringLiteral("%1|%2|%3|%4")
                    .arg(row->text(0))
                    .arg(row->data(0, InputCardTreeWidget::kIndexRole).toInt())
                    .arg(row->data(0, InputCardTreeWidget::kKindRole).toString())
                    .arg(row->data(0, InputCardTreeWidget::kClipRole).toInt());
    }
    return list;
}

} // namespace

// One page, logged in once, serves all the tests. They change the chassis, the group file and the
// selection, so init() puts the chassis and file back and reloads before each test, and no test
// may count on what an earlier one left.
class tst_InputSignalWidget : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase() once before the first test and init() before each test,
    // including each data row of cardPictures().
    void initTestCase();
    void init();

    void inputRows();
    void cardPictures_data();
    void cardPictures();
    void groupRows();
    void rowSizesByDepth();
    void dragPayload();
    void selectedSignal();
    void selectionRestore();
    void selectionOfDeletedClipIsKept();
    void renamedElsewhere();
    void deleteClip();
    void deleteGroup();
    void menus();
    void pollingLock();

private:
    // Kept out of the private slots, because Qt Test would run it there as a test of its own.
    void setChassis();

    // Built in initTestCase() and shared by all the tests; the fake chassis and file store are
    // reached through it.
    std::unique_ptr<PageHarness> m_harness;
};

// The chassis is filled before the login, so the first connection already meets the full set of
// cards.
void tst_InputSignalWidget::initTestCase()
{
    PageHarness::Options options;
    options.deviceType = 64;
    m_harness = std::make_unique<PageHarness>(options);
    setChassis();
    QVERIFY(m_harness->login());
}

// 24 input ports: HDMI (a signal on 1 and 2 only), HDMI-4K, HDMI-4K60, HDBT, IP decoder, DVI.
void tst_InputSignalWidget::setChassis()
{
    FakeChassis *chassis = m_harness->chassis();
    chassis->setDevice(2, 64);
    // The array position is the slot, and each slot takes four port numbers: slot 3 with type 5
    // starts at port 3 * 4 = 12, the row "HDBT 4-1".
    const int types[] = {1, 17, 24, 5, 6, 2};
    for (int slot = 0; slot < 6; ++slot)
        chassis->setInputCard(slot, {types[slot], "H", "M", "F"});
    // True for ports 1, 2 and 4 to 23, false for 0 and 3. Port 0 must stay without a signal:
    // cardPictures() needs its loss picture, and selectionRestore() needs the first input with a
    // signal to differ from the first input.
    for (int port = 0; port < 24; ++port)
        chassis->setPortSignal(port, port == 1 || port == 2 || port >= 4);
    chassis->setOutputCard(0, {1, "H", "M", "F"});
    chassis->setGroup(WallFixture::wall(0, QStringLiteral("Screen 1"), 1, 2, {0, 1}));
    chassis->setCurrentGroup(0);
    // Clip 2 is left out on purpose of the row checks: the third clip row of port 1 has clip index
    // 3 and the label "clip-4", so a row position taken for a clip index shows up at once.
    chassis->setClip(1, 0, 0, 0, 960, 540);
    chassis->setClip(1, 1, 960, 0, 960, 540);
    chassis->setClip(1, 3, 960, 540, 960, 540);
    // Port 2 gets all four clips, the full state in which menus() expects the clipping entry to be
    // off.
    for (int clip = 0; clip < 4; ++clip)
        chassis->setClip(2, clip, 0, 0, 100, 100);
    std::set<NET_SDK::INPUT_GROUP_INFO> groups;
    NET_SDK::INPUT_GROUP_INFO lobby;
    lobby.index = 0;
    lobby.name = QStringLiteral("Lobby");
    lobby.inputs = {1, 20, 30}; // the chassis has no port 30
    groups.insert(lobby);
    NET_SDK::INPUT_GROUP_INFO hall;
    // Index 1 stays free, so the stored index differs from the place in the list: this is the
    // second group, yet its row must carry 2.
    hall.index = 2;
    hall.name = QStringLiteral("大厅");
    hall.inputs = {8};
    groups.insert(hall);
    // Written with the manager's own serializer, so the file has the form that deleteGroup() later
    // parses back.
    m_harness->files()->setContent(QStringLiteral("Sg.dat"), InputGroupManager::serialize(groups));
    // deleteGroup() turns refusal on, and a failed check there would return before turning it off
    // again, so each setup resets it.
    m_harness->files()->setRefuseWrite(false);
}

void tst_InputSignalWidget::init()
{
    // The order matters: the chassis is reset, the data is read again, the tree is rebuilt from
    // it, and the recorded lines are cleared last, so that lines() holds just what the test itself
    // causes.
    setChassis();
    QVERIFY(m_harness->reload());
    inputs(*m_harness)->refresh();
    m_harness->clearLines();
}

void tst_InputSignalWidget::inputRows()
{
    // The label counts the inputs of a card, while the second field is the port number, which can
    // skip. The card in slot 1 starts at port 4 and has two inputs at 4 and 6, so "HDMI-4K 2-2" is
    // port 6, not 5.
    const QStringList expected{
        "HDMI 1-1|0|input|-1", "HDMI 1-2|1|input|-1", "HDMI 1-3|2|input|-1", "HDMI 1-4|3|input|-1",
        "HDMI-4K 2-1|4|input|-1", "HDMI-4K 2-2|6|input|-1", "HDMI-4K@60 3-1|8|input|-1",
        "HDBT 4-1|12|input|-1", "HDBT 4-2|13|input|-1", "HDBT 4-3|14|input|-1", "HDBT 4-4|15|input|-1",
        "IP-Decoder 5-1|16|input|-1", "IP-Decoder 5-2|18|input|-1",
        "DVI 6-1|20|input|-1", "DVI 6-2|21|input|-1", "DVI 6-3|22|input|-1", "DVI 6-4|23|input|-1"};
    QTreeWidgetItem *videoInputs = inputs(*m_harness)->videoInputsItem();
    QCOMPARE(inputs(*m_harness)->tree()->topLevelItem(0), videoInputs);
    QCOMPARE(videoInputs->text(0), QStringLiteral("Video Inputs"));
    QVERIFY(videoInputs->isExpanded());
    QCOMPARE(rows(videoInputs), expected);
    // Clips are children of their input row and carry the same port number; only the clip field,
    // counted from 0, tells them apart. The label counts from 1.
    QCOMPARE(rows(inputRow(*m_harness, 1)),
             (QStringList{"HDMI 1-2-clip-1|1|input|0", "HDMI 1-2-clip-2|1|input|1", "HDMI 1-2-clip-4|1|input|3"}));
    QVERIFY(!inputRow(*m_harness, 1, 0)->icon(0).isNull());
}

void tst_InputSignalWidget::cardPictures_data()
{
    // The column names and types must match the QFETCH calls in cardPictures().
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("picture");
    QTest::newRow("HDMI without signal") << 0 << ":/device/resource/device/hdmi_signal_loss.png" << true;
    QTest::newRow("HDMI with signal") << 1 << ":/device/resource/device/hdmi_signal.png" << true;
    QTest::newRow("HDMI-4K shows HDMI") << 4 << ":/device/resource/device/hdmi_signal.png" << true;
    QTest::newRow("HDMI-4K60 shows HDMI") << 8 << ":/device/resource/device/hdmi_signal.png" << true;
    // A path is still formed for this card type, but no picture loads from it, so the row is
    // expected to have a null icon.
    QTest::newRow("HDBT has none") << 12 << ":/device/resource/device/hdbt_signal.png" << false;
    QTest::newRow("IP decoder") << 16 << ":/device/resource/device/ip-decoder_signal.png" << true;
    QTest::newRow("DVI") << 20 << ":/device/resource/device/dvi_signal.png" << true;
}

void tst_InputSignalWidget::cardPictures()
{
    QFETCH(int, port);
    QFETCH(QString, path);
    QFETCH(bool, picture);
    // The path is checked on the port record and the icon on the tree row, so a right path with a
    // picture that fails to load is still noticed.
    QCOMPARE(InputCardTreeWidget::cardPicturePath(ProcLinkManage::getInstance()->getInputCardPortInfo(port)), path);
    QTreeWidgetItem *row = inputRow(*m_harness, port);
    QVERIFY(row);
    QCOMPARE(!row->icon(0).isNull(), picture);
    // QIcon may return a pixmap smaller than the size asked for, so the exact comparison shows
    // that the picture fills the 42 by 40 icon area of an input row.
    if (picture)
        QCOMPARE(row->icon(0).pixmap(42, 40).size(), QSize(42, 40));
}

// Group rows follow "Video Inputs" in group order; a member the chassis lacks shows the empty
// record.
void tst_InputSignalWidget::groupRows()
{
    InputCardTreeWidget *tree = inputs(*m_harness)->tree();
    QCOMPARE(tree->topLevelItemCount(), 3);
    QTreeWidgetItem *lobby = tree->topLevelItem(1);
    QTreeWidgetItem *hall = tree->topLevelItem(2);
    QCOMPARE(lobby->text(0), QStringLiteral("Lobby"));
    QCOMPARE(lobby->data(0, InputCardTreeWidget::kIndexRole).toInt(), 0);
    // A group row has no kind at all, which sets it apart from input rows; its index role holds
    // the group index, not a port.
    QVERIFY(!lobby->data(0, InputCardTreeWidget::kKindRole).isValid());
    QCOMPARE(hall->text(0), QStringLiteral("大厅"));
    QCOMPARE(hall->data(0, InputCardTreeWidget::kIndexRole).toInt(), 2);
    // The missing member keeps its place in the group, but its row carries port -1 and not the 30
    // stored in the file.
    QCOMPARE(rows(lobby), (QStringList{"HDMI 1-2|1|input|-1", "DVI 6-1|20|input|-1", "NULL|-1|input|-1"}));
    // An input inside a group has its clips below it too, here the three of port 1.
    QCOMPARE(lobby->child(0)->childCount(), 3);
    QVERIFY(lobby->child(2)->icon(0).isNull());
}

void tst_InputSignalWidget::rowSizesByDepth()
{
    InputCardTreeWidget *tree = inputs(*m_harness)->tree();
    InputCardTreeDelegate *delegate = tree->delegate();
    QCOMPARE(tree->itemDelegate(), delegate);
    const QStyleOptionViewItem option;
    const QModelIndex top = rowIndex(tree, inputs(*m_harness)->videoInputsItem());
    const QModelIndex input = rowIndex(tree, inputRow(*m_harness, 1));
    const QModelIndex clip = rowIndex(tree, inputRow(*m_harness, 1, 3));
    // The same default option is passed each time, so the different sizes come from the index:
    // depth 0 gives 30, depths 1 and 2 give 48. A clip row is as tall as an input row although its
    // icon is just 8 by 8.
    QCOMPARE(delegate->sizeHint(option, top), QSize(30, 30));
    QCOMPARE(delegate->sizeHint(option, input), QSize(48, 48));
    QCOMPARE(delegate->sizeHint(option, clip), QSize(48, 48));
    QCOMPARE(InputCardTreeDelegate::iconSize(InputCardTreeDelegate::depth(top)), QSize(24, 24));
    QCOMPARE(InputCardTreeDelegate::iconSize(InputCardTreeDelegate::depth(input)), QSize(42, 40));
    QCOMPARE(InputCardTreeDelegate::iconSize(InputCardTreeDelegate::depth(clip)), QSize(8, 8));
    // Measures the row as laid out, which shows that the view really uses the delegate's size.
    QCOMPARE(tree->visualItemRect(inputRow(*m_harness, 1)).height(), 48);
}

// The tree's own drag payload: the standard item-model rows with the port, the kind and the
// clip, which the canvas reads.
void tst_InputSignalWidget::dragPayload()
{
    InputCardTreeWidget *tree = inputs(*m_harness)->tree();
    QVERIFY(tree->dragEnabled());
    QCOMPARE(tree->dragDropMode(), QAbstractItemView::DragOnly);
    QCOMPARE(tree->defaultDropAction(), Qt::CopyAction);
    // mimeData() returns a new object that the caller owns, hence the unique_ptr.
    const std::unique_ptr<QMimeData> clip(tree->model()->mimeData({rowIndex(tree, inputRow(*m_harness, 1, 3))}));
    QVERIFY(clip->hasFormat(QStringLiteral("application/x-qabstractitemmodeldatalist")));
    QMap<int, QVariant> roles;
    QVERIFY(UICanvasScene::readDragRow(clip.get(), roles));
    // The plain numbers pin the payload format: 256 is Qt::UserRole and holds the port, 257 the
    // kind, 258 the clip, and 0 is the display text. Renumbering the tree's roles would fail here.
    QCOMPARE(roles.value(256).toInt(), 1);
    QCOMPARE(roles.value(257).toString(), QStringLiteral("input"));
    QCOMPARE(roles.value(258).toInt(), 3);
    QCOMPARE(roles.value(0).toString(), QStringLiteral("HDMI 1-2-clip-4"));

    const std::unique_ptr<QMimeData> group(tree->model()->mimeData({rowIndex(tree, tree->topLevelItem(1))}));
    // The map is used again, so it is emptied first; a kind left from the clip would spoil the
    // check that a group has none.
    roles.clear();
    QVERIFY(UICanvasScene::readDragRoles(group.get(), roles));
    QCOMPARE(roles.value(256).toInt(), 0);
    // Role 256 means a port on an input row and a group index on a group row, so a reader has to
    // look for the kind in 257 before it uses the number.
    QVERIFY(!roles.contains(257));
}

void tst_InputSignalWidget::selectedSignal()
{
    InputSignalWidget *page = inputs(*m_harness);
    InputCardTreeWidget *tree = page->tree();
    QSignalSpy changed(page, &InputSignalWidget::currentIndexChanged);
    tree->setCurrentItem(inputRow(*m_harness, 1, 1));
    QCOMPARE(page->getSelectSignal(), (QVariantHash{{"index", 1}, {"clip", 1}}));
    // takeLast() reads the newest emission and removes it, so the test does not depend on how many
    // came before.
    QCOMPARE(changed.takeLast().at(0).toInt(), 1);
    // A group row: no source, and the previous index is announced again.
    tree->setCurrentItem(tree->topLevelItem(1));
    QCOMPARE(page->getSelectSignal(), (QVariantHash{{"index", -1}, {"clip", -1}}));
    QCOMPARE(changed.takeLast().at(0).toInt(), 1);
    tree->setCurrentItem(page->videoInputsItem());
    QCOMPARE(page->getSelectSignal(), (QVariantHash{{"index", -1}, {"clip", -1}}));
    // From the preview strip: the input row of that port.
    page->setCurrentIndex(8);
    QCOMPARE(tree->currentItem(), inputRow(*m_harness, 8));
    QCOMPARE(changed.takeLast().at(0).toInt(), 8);
    QCOMPARE(page->getSelectSignal(), (QVariantHash{{"index", 8}, {"clip", -1}}));
    QCOMPARE(page->selectedClip(), -1);
    // The card in slot 1 has inputs at 4 and 6 only, so port 7 lies within its range and still has
    // no row.
    page->setCurrentIndex(7); // no such row: nothing changes
    QCOMPARE(tree->currentItem(), inputRow(*m_harness, 8));
}

// A panel built on its own: without a previous selection the first input with a signal
// becomes current, without any signal the first input; a refresh keeps the selected clip.
void tst_InputSignalWidget::selectionRestore()
{
    // A new panel has no earlier selection to restore, which the shared page could not offer. It
    // reads the same loaded data.
    InputSignalWidget panel;
    panel.refresh();
    // Port 0 has no signal, so the choice falls on port 1.
    QCOMPARE(panel.tree()->currentItem()->data(0, InputCardTreeWidget::kIndexRole).toInt(), 1);
    QCOMPARE(panel.selectedIndex(), 1);

    // Child 1 is port 1, and its child 2 is the third clip row, which has clip index 3.
    panel.tree()->setCurrentItem(panel.videoInputsItem()->child(1)->child(2));
    QCOMPARE(panel.selectedClip(), 3);
    panel.refresh();
    // The current item is fetched again after the refresh, because a rebuilt tree may have
    // replaced the earlier item. The row is recognised by port and clip instead of by pointer.
    QTreeWidgetItem *current = panel.tree()->currentItem();
    QCOMPARE(current->data(0, InputCardTreeWidget::kIndexRole).toInt(), 1);
    QCOMPARE(current->data(0, InputCardTreeWidget::kClipRole).toInt(), 3);
    // A restored clip would be hidden under a collapsed input row.
    QVERIFY(current->parent()->isExpanded());

    for (int port = 0; port < 24; ++port)
        m_harness->chassis()->setPortSignal(port, false);
    QVERIFY(m_harness->reload());
    // The first panel already has a selection to restore, so the rule for a fresh start needs
    // another new one.
    InputSignalWidget unlit;
    unlit.refresh();
    QCOMPARE(unlit.tree()->currentItem(), unlit.videoInputsItem()->child(0));
    QCOMPARE(unlit.getSelectSignal(), (QVariantHash{{"index", 0}, {"clip", -1}}));

    // No present input at all: "Video Inputs" stays empty and collapsed, nothing current.
    for (int slot = 0; slot < 6; ++slot)
        m_harness->chassis()->setInputCard(slot, {0, "", "", ""});
    QVERIFY(m_harness->reload());
    InputSignalWidget empty;
    empty.refresh();
    QCOMPARE(empty.videoInputsItem()->childCount(), 0);
    QVERIFY(!empty.videoInputsItem()->isExpanded());
    QCOMPARE(empty.getSelectSignal(), (QVariantHash{{"index", -1}, {"clip", -1}}));
}

// Another client deletes the selected clip: after the refresh no row is current and the panel
// still names the deleted clip.
void tst_InputSignalWidget::selectionOfDeletedClipIsKept()
{
    InputSignalWidget *page = inputs(*m_harness);
    page->tree()->setCurrentItem(inputRow(*m_harness, 1, 3));
    // The command counts from 1: port 1 and clip 3 are sent as 2 and 4.
    m_harness->chassis()->acceptFromOther("{Ivcut:2,4,0}");
    // The change arrives through the event loop, so the test polls for it instead of checking at
    // once.
    QTRY_VERIFY(!inputRow(*m_harness, 1, 3));
    QCOMPARE(page->selectedIndex(), 1);
    QCOMPARE(page->selectedClip(), 3);
    QTreeWidgetItem *current = page->tree()->currentItem();
    // Accepts no current row or one elsewhere in the tree, but the selection must not slip to the
    // deleted clip's input row or to one of its remaining clips.
    QVERIFY(!current || current->parent() != inputRow(*m_harness, 1));
    QVERIFY(!current || current != inputRow(*m_harness, 1));
}

void tst_InputSignalWidget::renamedElsewhere()
{
    InputSignalWidget *page = inputs(*m_harness);
    // The port is selected before the rename, so the test also shows that the update keeps the
    // current row.
    page->setCurrentIndex(2);
    m_harness->chassis()->acceptFromOther("{Rename:3,3,Camera}");
    QTRY_COMPARE(inputRow(*m_harness, 2)->text(0), QStringLiteral("Camera"));
    QCOMPARE(page->tree()->currentItem(), inputRow(*m_harness, 2));
    // Clip labels are built from the port name, so they change along with it.
    QCOMPARE(inputRow(*m_harness, 2, 0)->text(0), QStringLiteral("Camera-clip-1"));
    // setChassis() does not touch port names, so the name is cleared here; otherwise it would stay
    // on the shared chassis for the later tests.
    m_harness->chassis()->setPortName(true, 2, QString());
}

void tst_InputSignalWidget::deleteClip()
{
    InputCardTreeWidget *tree = inputs(*m_harness)->tree();
    // The row is scrolled into view first, so that the centre of its rectangle is a point the tree
    // can map back to it. The answer must exist before the signal is emitted, since the menu opens
    // and is answered during the emit.
    const auto menuOn = [this, tree](QTreeWidgetItem *row, const QString &choose) {
        tree->scrollToItem(row);
        PopupAnswer answer(choose);
        emit tree->customContextMenuRequested(tree->visualItemRect(row).center());
        return answer.entries;
    };
    // Refuses one command only, so the same deletion goes through on the second try below.
    m_harness->chassis()->refuseNext("Ivcut");
    QCOMPARE(menuOn(inputRow(*m_harness, 1, 1), QStringLiteral("删除")), (QStringList{"删除", "修改"}));
    QCOMPARE(m_harness->lines(), QStringList{"{Ivcut:2,2,0}"});
    QCOMPARE(m_harness->toastText(), QStringLiteral("删除输入信号裁剪方案失败！"));
    // The row goes only once the device accepts: after a refusal it must still be there.
    QVERIFY(inputRow(*m_harness, 1, 1));

    m_harness->clearLines();
    menuOn(inputRow(*m_harness, 1, 1), QStringLiteral("删除"));
    QCOMPARE(m_harness->lines(), QStringList{"{Ivcut:2,2,0}"});
    QVERIFY(!inputRow(*m_harness, 1, 1));
    // The remaining clips are not renumbered: clip index 3 keeps its index and its label "clip-4"
    // after clip 1 has gone.
    QCOMPARE(rows(inputRow(*m_harness, 1)), (QStringList{"HDMI 1-2-clip-1|1|input|0", "HDMI 1-2-clip-4|1|input|3"}));
}

void tst_InputSignalWidget::deleteGroup()
{
    InputCardTreeWidget *tree = inputs(*m_harness)->tree();
    // Taken before the refused attempt, so the final writes + 1 proves both that the refusal
    // stored nothing and that the deletion wrote the file once.
    const int writes = m_harness->files()->writeCount(QStringLiteral("Sg.dat"));
    m_harness->files()->setRefuseWrite(true);
    {
        // Each attempt has its own block, so the first answer is destroyed before the second one
        // is set up.
        PopupAnswer answer(QStringLiteral("删除"));
        emit tree->customContextMenuRequested(tree->visualItemRect(tree->topLevelItem(2)).center());
        QCOMPARE(answer.entries, QStringList{"删除"});
    }
    QCOMPARE(m_harness->toastText(), QStringLiteral("删除输入信号分组失败！"));
    QCOMPARE(tree->topLevelItemCount(), 3);

    m_harness->files()->setRefuseWrite(false);
    {
        PopupAnswer answer(QStringLiteral("删除"));
        emit tree->customContextMenuRequested(tree->visualItemRect(tree->topLevelItem(2)).center());
    }
    QCOMPARE(tree->topLevelItemCount(), 2);
    QCOMPARE(m_harness->files()->writeCount(QStringLiteral("Sg.dat")), writes + 1);
    // Parsing the stored file shows that the deletion reached the storage and not just the tree.
    std::set<NET_SDK::INPUT_GROUP_INFO> stored;
    InputGroupManager::parse(m_harness->files()->content(QStringLiteral("Sg.dat")), stored);
    QCOMPARE(int(stored.size()), 1);
    QCOMPARE(stored.begin()->name, QStringLiteral("Lobby"));
}

// The menu of each kind of row; four clips leave no room for another; rows without a port
// (the "Video Inputs" row, a member the chassis lacks) have none.
void tst_InputSignalWidget::menus()
{
    InputCardTreeWidget *tree = inputs(*m_harness)->tree();
    // An empty choice picks no entry, so the menu is only opened and read. Pending events are
    // handled before the entries are returned, so one menu is finished before the next opens.
    const auto entries = [tree](QTreeWidgetItem *row) {
        tree->scrollToItem(row);
        PopupAnswer answer{QString()};
        emit tree->customContextMenuRequested(tree->visualItemRect(row).center());
        QCoreApplication::processEvents();
        return answer.entries;
    };
    QCOMPARE(entries(inputRow(*m_harness, 2)), QStringList{"输入裁剪 (off)"});
    QCOMPARE(entries(inputs(*m_harness)->videoInputsItem()), QStringList());
    QCOMPARE(entries(tree->topLevelItem(1)->child(2)), QStringList());
    QCOMPARE(entries(tree->topLevelItem(1)), QStringList{"删除"});
    // Looking at the menus must not send anything to the device.
    QCOMPARE(m_harness->lines(), QStringList());
}

// While any wall polls its scenes the tree takes no mouse input and the Group button does
// nothing; the keys still move the current row.
void tst_InputSignalWidget::pollingLock()
{
    InputSignalWidget *page = inputs(*m_harness);
    InputCardTreeWidget *tree = page->tree();
    // Gives the lock a known current row, so that a click on port 4 that got through would be
    // visible.
    page->setCurrentIndex(1);
    m_harness->chassis()->acceptFromOther("{Pplayback:1,1}");
    QTRY_VERIFY(page->isPollingLocked());
    const QPoint other = tree->visualItemRect(inputRow(*m_harness, 4)).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, other);
    QCOMPARE(tree->currentItem(), inputRow(*m_harness, 1));
    // The event goes to the viewport, as a real right click would; emitting the signal directly,
    // as the other tests do, would step around the lock.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, other, tree->viewport()->mapToGlobal(other));
    QVERIFY(!QApplication::sendEvent(tree->viewport(), &menu) || !QApplication::activePopupWidget());
    // Sent to the tree itself, which handles the keys, while mouse events belong to its viewport.
    QTest::keyClick(tree, Qt::Key_Down);
    QVERIFY(tree->currentItem() != inputRow(*m_harness, 1));

    m_harness->chassis()->acceptFromOther("{Pplayback:1,0}");
    QTRY_VERIFY(!page->isPollingLocked());
    // The same click on port 4 now works. The rectangle is read again, because the key press may
    // have scrolled the tree.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(inputRow(*m_harness, 4)).center());
    QCOMPARE(tree->currentItem(), inputRow(*m_harness, 4));
}

// Creates the QApplication that the widgets need and runs the slots. The .moc file is included
// below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(tst_InputSignalWidget)
#include "tst_InputSignalWidget.moc"
