/*
 * Drives one live canvas view with synthetic mouse and key events and checks what they do to item
 * positions, selection, the undo stack and the manager's signals. The view is built once in
 * initTestCase, and cleanup puts mode, key hook, items and fake ports back after each test, which
 * lets the tests expect names that count from zero. A typical test creates items through the
 * manager, presses, moves and releases at scene points, and looks at the current operator in
 * between, since a press can swap the operator and the release brings the default one back. Undo
 * steps are checked as a difference from a count taken just before the gesture.
 */
#include "CanvasTestSupport.h"

#include "UICanvasItemManager.h"
#include "UICanvasOperBase.h"
#include "UICanvasPathItem.h"
#include "UICanvasScreenItem.h"
#include "UICanvasView.h"
#include "UICanvasWindowItem.h"
#include "UndoCmdCore.h"

#include "NDAttributeBase.h"
#include "NDNodeBase.h"

#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest>

using namespace CanvasTest;

class tst_UICanvasOperators : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void pressOnOtherWindowDragsItAlone();
    void selectionMovesTogether_data();
    void selectionMovesTogether();
    void pressOnUnselectedItemSelectsItAlone();
    void rubberBand_data();
    void rubberBand();
    void rubberBandMarksFullCards();
    void arrowKeys();
    void deleteKey();
    void copyAndPasteKeys();
    void keyEditHookTakesEditsOver();
    void penDrawsOnePath();
    void wallEditedWithoutDevice_data();
    void wallEditedWithoutDevice();

private:
    UICanvasItemManager *manager() const { return UICanvasItemManager::getCurrentCanvasManager(); }
    QUndoStack *stack() const { return manager()->getCurrentUndoCmdCore()->undoStack(); }
    // A new item comes back selected, as rubberBand checks, so tests that need another starting
    // selection set or clear it themselves.
    QSharedPointer<UICanvasItemBase> rect(const QPointF &pos, const QSize &size = QSize(100, 100))
    {
        auto item = manager()->createCanvasItem(UICanvasItemManager::RectNode, QString(), true);
        item->setPos(pos);
        item->setSize(size);
        return item;
    }
    // The cast relies on WindowNode making a UICanvasWindowItem. Position and size are set after
    // the window record, so the numbers a test passes are the ones that hold.
    QSharedPointer<UICanvasItemBase> window(const QPointF &pos)
    {
        auto item = manager()->createCanvasItem(UICanvasItemManager::WindowNode, QString(), true);
        static_cast<UICanvasWindowItem *>(item.data())->setWindowInfo(NET_SDK::_WINDOW_INFO());
        item->setPos(pos);
        item->setSize(200, 150);
        return item;
    }

    UICanvasView *m_view = nullptr;
    Ports m_ports;
};

void tst_UICanvasOperators::initTestCase()
{
    // Chosen before the view is constructed, so the view is built with it.
    useRaster();
    m_view = new UICanvasView;
    // Larger than the 1920 x 1080 scene, so at zoom 1 the scene points used here lie inside the
    // viewport and can be clicked.
    m_view->resize(2000, 1200);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view));
    m_ports.install();
}

// Qt Test runs this after each test and each data row, also when a check made the test return
// early.
void tst_UICanvasOperators::cleanup()
{
    m_view->setCurrentMode(UICanvasView::DefaultMode);
    // Drops a hook that may hold a reference to a local of the test that has just ended.
    manager()->setKeyEditHook({});
    manager()->cleanAll();
    m_ports.inputs.clear();
    m_ports.outputs.clear();
}

// A press on an unselected window keeps the default operator, moves the selection to that window
// and drags it without the one selected before.
void tst_UICanvasOperators::pressOnOtherWindowDragsItAlone()
{
    auto first = window(QPointF(100, 100));
    auto second = window(QPointF(1000, 600));
    m_view->cleanAllSelected();
    first->setSelected(true);
    press(m_view, QPointF(1050, 650));
    QVERIFY(dynamic_cast<UICanvasDefaultOper *>(m_view->currentOperator()));
    QVERIFY(second->isSelected());
    QVERIFY(!first->isSelected());
    moveHeld(m_view, QPointF(1100, 650));
    moveHeld(m_view, QPointF(1150, 700));
    release(m_view, QPointF(1150, 700));
    // The pointer went from (1050, 650) to (1150, 700), so the window moves by (100, 50) from
    // (1000, 600).
    QCOMPARE(second->pos(), QPointF(1100, 650));
    QCOMPARE(first->pos(), QPointF(100, 100));
}

// The same scene points and results must hold at both zooms: a move of 100 scene units is 50
// pixels at 0.5 but still shifts the items by 100.
void tst_UICanvasOperators::selectionMovesTogether_data()
{
    QTest::addColumn<double>("zoom");
    QTest::newRow("zoom 1") << 1.0;
    QTest::newRow("zoom 0.5") << 0.5;
}

void tst_UICanvasOperators::selectionMovesTogether()
{
    QFETCH(double, zoom);
    m_view->setZoom(zoom, zoom);
    auto a = rect(QPointF(100, 100));
    auto b = rect(QPointF(400, 100));
    auto c = window(QPointF(700, 300));
    for (auto item : {a, b, c})
        item->setSelected(true);
    // Taken after the items exist, so their creation is not counted. It is also the index of the
    // next command, which is how its text is fetched below.
    const int before = stack()->count();
    press(m_view, QPointF(150, 150));
    // Here the pressed item already belongs to the selection, so the press hands over to the
    // operator that moves the selected items as a group.
    QVERIFY(dynamic_cast<UICanvasMoveSelectedItem *>(m_view->currentOperator()));
    moveHeld(m_view, QPointF(170, 160));
    moveHeld(m_view, QPointF(250, 210));
    release(m_view, QPointF(250, 210));
    QVERIFY(dynamic_cast<UICanvasDefaultOper *>(m_view->currentOperator()));
    // From (150, 150) to (250, 210) is a shift of (100, 60), applied alike to each of the three
    // items.
    QCOMPARE(a->pos(), QPointF(200, 160));
    QCOMPARE(b->pos(), QPointF(500, 160));
    QCOMPARE(c->pos(), QPointF(800, 360));
    QCOMPARE(stack()->count(), before + 1);
    // The x and y of three items share one command. Six names joined by commas give five commas,
    // and the list of values adds more, hence a lower bound.
    QVERIFY(stack()->text(before).count(QLatin1Char(',')) >= 5); // six attributes
    QVERIFY(a->isSelected() && b->isSelected() && c->isSelected());
    manager()->undo();
    QCOMPARE(a->pos(), QPointF(100, 100));
    QCOMPARE(b->pos(), QPointF(400, 100));
    QCOMPARE(c->pos(), QPointF(700, 300));
}

void tst_UICanvasOperators::pressOnUnselectedItemSelectsItAlone()
{
    auto a = rect(QPointF(100, 100));
    auto b = rect(QPointF(400, 100));
    auto c = rect(QPointF(700, 100));
    a->setSelected(true);
    b->setSelected(true);
    // Created last, it would otherwise still be selected and the press would prove nothing.
    c->setSelected(false);
    press(m_view, QPointF(750, 150));
    release(m_view, QPointF(750, 150));
    QVERIFY(c->isSelected());
    QVERIFY(!a->isSelected());
    QVERIFY(!b->isSelected());
}

// A null requested rectangle stands for a band that must not ask for a window. The second row
// drags backwards and expects the same normalized rectangle as the first.
void tst_UICanvasOperators::rubberBand_data()
{
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<QRectF>("requested");
    QTest::newRow("100 x 80") << QPointF(300, 300) << QPointF(400, 380) << QRectF(300, 300, 100, 80);
    QTest::newRow("bottom-right to top-left") << QPointF(400, 380) << QPointF(300, 300) << QRectF(300, 300, 100, 80);
    QTest::newRow("63 x 200 too narrow") << QPointF(300, 300) << QPointF(363, 500) << QRectF();
}

void tst_UICanvasOperators::rubberBand()
{
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(QRectF, requested);
    // Lies outside the bands drawn below. It is there to show that a press on empty canvas clears
    // the selection.
    auto selected = rect(QPointF(1200, 700));
    QVERIFY(selected->isSelected());
    QSignalSpy open(manager(), &UICanvasItemManager::preOpenWindow);
    press(m_view, from);
    QVERIFY(dynamic_cast<UICanvasRectSelectOper *>(m_view->currentOperator()));
    QVERIFY(m_view->isSelectedRectVisible());
    QVERIFY(!selected->isSelected());
    moveHeld(m_view, (from + to) / 2);
    moveHeld(m_view, to);
    // The band keeps its corners in drag order, so in the backwards row this rectangle has a
    // negative width. QRect also counts both corners, making 300 to 400 a width of 101, while the
    // signal carries a QRectF 100 wide.
    QCOMPARE(m_view->selectedRect(), QRect(from.toPoint(), to.toPoint()));
    release(m_view, to);
    QVERIFY(!m_view->isSelectedRectVisible());
    QVERIFY(dynamic_cast<UICanvasDefaultOper *>(m_view->currentOperator()));
    if (requested.isNull()) {
        QCOMPARE(open.count(), 0);
    } else {
        QCOMPARE(open.count(), 1);
        QCOMPARE(open.first().first().toRectF(), requested);
    }
}

void tst_UICanvasOperators::rubberBandMarksFullCards()
{
    m_ports.addOutput(0, 1);
    auto tileItem = manager()->createCanvasItem(UICanvasItemManager::ScreenNode, QString(), true);
    auto *tile = static_cast<UICanvasScreenItem *>(tileItem.data());
    tile->setScreenMapInfo({0, 0, 0, 0, 0, 960, 540, 1.0});
    tile->setPos(0, 0);
    tile->setSize(960, 540);
    for (int i = 0; i < 2; ++i) {
        m_ports.addInput(i, 24);
        // The windows start at x 10 and 30 and are 200 x 150, so both lie wholly on the 960 x 540
        // tile.
        auto item = window(QPointF(10 + 20 * i, 10));
        NET_SDK::_WINDOW_INFO info;
        info.windowIndex = i;
        info.source = i;
        static_cast<UICanvasWindowItem *>(item.data())->setWindowInfo(info);
    }
    // 8 units: the band (which would add a window) marks the card, an item drag would not.
    press(m_view, QPointF(1200, 700));
    // The band stays clear of the tile, so the mark does not depend on the two overlapping. The
    // release takes it away again.
    moveHeld(m_view, QPointF(1300, 800));
    QVERIFY(tile->isResourceLimited());
    release(m_view, QPointF(1300, 800));
    QVERIFY(!tile->isResourceLimited());
    // Covers the spot where the band began, so nearly the same gesture is now an item drag.
    auto other = rect(QPointF(1200, 700));
    press(m_view, QPointF(1250, 750));
    moveHeld(m_view, QPointF(1300, 800));
    QVERIFY(!tile->isResourceLimited());
    release(m_view, QPointF(1300, 800));
}

void tst_UICanvasOperators::arrowKeys()
{
    auto a = rect(QPointF(100, 100));
    auto b = rect(QPointF(300, 100));
    a->setSelected(true);
    b->setSelected(true);
    const int before = stack()->count();
    key(m_view, Qt::Key_Left);
    // One arrow press moves the selection by 2 units and makes one undo step, however many items
    // move.
    QCOMPARE(a->pos().x(), 98.0);
    QCOMPARE(b->pos().x(), 298.0);
    QCOMPARE(stack()->count(), before + 1);
    // The order of the selected items is not fixed, so both orders pass, as long as each value
    // stands in the same place as its name.
    const QString text = stack()->text(before);
    QVERIFY2(text == QStringLiteral("Changed Attribute [RectNode_0.xPt,RectNode_1.xPt] To [98,298]")
                 || text == QStringLiteral("Changed Attribute [RectNode_1.xPt,RectNode_0.xPt] To [298,98]"),
             qPrintable(text));
    // Shift does not change the step: y goes from 100 to 98.
    key(m_view, Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(a->pos().y(), 98.0);
    key(m_view, Qt::Key_Down);
    key(m_view, Qt::Key_Right);
    key(m_view, Qt::Key_Right);
    // Left and two Rights give 100 - 2 + 2 + 2 = 102, and Up and Down cancel out. Five keys made
    // five steps.
    QCOMPARE(a->pos(), QPointF(102, 100));
    QCOMPARE(stack()->count(), before + 5);
    manager()->undo();
    QCOMPARE(a->pos(), QPointF(100, 100));
    m_view->cleanAllSelected();
    key(m_view, Qt::Key_Left);
    // The undo left one step to redo. A wrongly pushed step would replace it and leave the count
    // at before + 5, so only the index can show the mistake.
    QCOMPARE(stack()->index(), before + 4); // nothing selected: no new step
    QCOMPARE(stack()->count(), before + 5);
}

void tst_UICanvasOperators::deleteKey()
{
    auto a = rect(QPointF(100, 100));
    auto b = rect(QPointF(300, 100));
    // New items come back selected, and the first Delete has to meet an empty selection.
    m_view->cleanAllSelected();
    const int before = stack()->count();
    key(m_view, Qt::Key_Delete);
    QCOMPARE(stack()->count(), before);
    a->setSelected(true);
    b->setSelected(true);
    key(m_view, Qt::Key_Delete);
    QCOMPARE(stack()->count(), before + 1);
    QVERIFY(manager()->getAllNodeNames().isEmpty());
    // Both items went in one step, so a single undo returns them.
    manager()->undo();
    QCOMPARE(manager()->getAllNodeNames().size(), 2);
}

void tst_UICanvasOperators::copyAndPasteKeys()
{
    auto a = rect(QPointF(100, 100));
    a->setSelected(true);
    key(m_view, Qt::Key_C, Qt::ControlModifier);
    const int before = stack()->count();
    // V without Ctrl must not paste, while Ctrl+V with Shift held still does.
    key(m_view, Qt::Key_V);
    QCOMPARE(stack()->count(), before);
    key(m_view, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(stack()->count(), before + 1);
    // The copy takes the next free name and lies 30 units right of and below its source.
    QCOMPARE(manager()->getCanvasItem("RectNode_1")->pos(), QPointF(130, 130));
    manager()->undo();
    QVERIFY(!manager()->getCanvasItem("RectNode_1"));
}

void tst_UICanvasOperators::keyEditHookTakesEditsOver()
{
    auto a = rect(QPointF(100, 100));
    a->setSelected(true);
    // Copied before the hook is set, so there is something to paste and the requests below hold
    // just the delete and the paste.
    key(m_view, Qt::Key_C, Qt::ControlModifier);
    QList<QPair<int, QStringList>> requests;
    // Returning true claims the edit, and the manager then leaves items and undo stack alone. The
    // lambda writes to a local, so it must be off the manager before that local goes: it is
    // replaced below, and cleanup clears it if a check returns early.
    manager()->setKeyEditHook([&requests](UICanvasItemManager::KeyEdit edit, const QStringList &names) {
        requests.append({int(edit), names});
        return true;
    });
    const int before = stack()->count();
    key(m_view, Qt::Key_Delete);
    key(m_view, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(stack()->count(), before);
    QCOMPARE(manager()->getAllNodeNames(), QStringList{"RectNode_0"});
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests.at(0).first, int(UICanvasItemManager::KeyDelete));
    QCOMPARE(requests.at(0).second, QStringList{"RectNode_0"});
    QCOMPARE(requests.at(1).first, int(UICanvasItemManager::KeyPaste));
    // A hook that declines leaves the local behaviour.
    manager()->setKeyEditHook([](UICanvasItemManager::KeyEdit, const QStringList &) { return false; });
    key(m_view, Qt::Key_Delete);
    QVERIFY(manager()->getAllNodeNames().isEmpty());
}

void tst_UICanvasOperators::penDrawsOnePath()
{
    m_view->setCurrentMode(UICanvasView::PenMode);
    QSignalSpy added(manager(), &UICanvasItemManager::addedNode);
    const int before = stack()->count();
    press(m_view, QPointF(100, 100));
    QVERIFY(dynamic_cast<UICanvasPenOper *>(m_view->currentOperator()));
    moveHeld(m_view, QPointF(120, 110));
    moveHeld(m_view, QPointF(140, 130));
    moveHeld(m_view, QPointF(160, 170));
    release(m_view, QPointF(160, 170));
    QVERIFY(dynamic_cast<UICanvasDefaultOper *>(m_view->currentOperator()));
    // However many moves the stroke has, it yields one path node, already selected, and one undo
    // step.
    QCOMPARE(added.count(), 1);
    QCOMPARE(added.first().at(0).toInt(), int(UICanvasItemManager::PathNode));
    auto path = manager()->getCanvasItem("PathNode_0");
    QVERIFY(path);
    QVERIFY(path->isSelected());
    QCOMPARE(stack()->count(), before + 1);
    manager()->undo();
    QVERIFY(!manager()->getCanvasItem("PathNode_0"));
}

void tst_UICanvasOperators::wallEditedWithoutDevice_data()
{
    QTest::addColumn<double>("zoom");
    QTest::newRow("zoom 1") << 1.0;
    QTest::newRow("zoom 0.5") << 0.5;
}

void tst_UICanvasOperators::wallEditedWithoutDevice()
{
    QFETCH(double, zoom);
    m_view->setZoom(zoom, zoom);
    // A wall of 2 x 2 screens.
    for (int cell = 0; cell < 4; ++cell) {
        // Cells run row by row: cell 1 goes to (960, 0), cell 2 to (0, 540) and cell 3 to (960,
        // 540).
        auto item = m_view->createScreenItem();
        auto *tile = static_cast<UICanvasScreenItem *>(item.data());
        tile->setScreenMapInfo({cell, 0, cell, (cell % 2) * 960, (cell / 2) * 540, 960, 540, 1.0});
        tile->setPos((cell % 2) * 960, (cell / 2) * 540);
        tile->setSize(960, 540);
    }
    auto item = m_view->createWindowItem();
    auto *window = static_cast<UICanvasWindowItem *>(item.data());
    window->setWindowInfo(NET_SDK::_WINDOW_INFO());
    window->setPos(100, 100);
    window->setSize(400, 300);
    window->setZValue(2);
    m_view->cleanAllSelected();
    QSignalSpy moves(manager(), &UICanvasItemManager::preMoveWindow);

    // Dragged so that its left edge ends 10 scene units right of the middle seam: it snaps.
    drag(m_view, QPointF(300, 250), QPointF(300 + 870, 250 + 3), 6);
    // The drag of 870 would put the left edge at 970, and the snap pulls it back to the seam at
    // 960. Only x is checked, as the snap concerns that edge.
    QCOMPARE(window->pos().x(), 960.0);
    QCOMPARE(moves.count(), 1);
    QVERIFY(window->isSelected());

    // Copy, paste, and take both back.
    key(m_view, Qt::Key_C, Qt::ControlModifier);
    key(m_view, Qt::Key_V, Qt::ControlModifier);
    auto copy = manager()->getCanvasItem("WindowNode_1");
    QVERIFY(copy);
    // A pasted window stays where it was made until a page gives it a window record.
    QCOMPARE(copy->type(), int(UICanvasWindowItem::Type));
    // The paste is the latest step, so the first undo removes the copy and the second takes back
    // the drag. Copying adds no step of its own.
    manager()->undo();
    QVERIFY(!manager()->getCanvasItem("WindowNode_1"));
    manager()->undo();
    QCOMPARE(window->pos(), QPointF(100, 100));
    manager()->redo();
    QCOMPARE(window->pos().x(), 960.0);
}

// The class is declared in a .cpp file, so its moc output has to be included below it.
QTEST_MAIN(tst_UICanvasOperators)
#include "tst_UICanvasOperators.moc"
