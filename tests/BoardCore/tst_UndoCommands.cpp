/*
 * Checks that edits made through the canvas manager become steps on its undo stack, and that undo
 * and redo bring back exact values, names and even the same item objects. Most tests create an
 * item by command, change it, then step back and forth while reading both the item and the stack.
 * One view lives for the whole run; cleanup() clears the canvas after each test, which is why
 * names such as "RectNode_0" can be written out literally. Creation by command is itself a step,
 * so counts are compared with a baseline taken afterwards.
 */
#include "CanvasTestSupport.h"

#include "UICanvasItemManager.h"
#include "UICanvasView.h"
#include "UICanvasWindowItem.h"
#include "UndoCmdCore.h"

#include "NDAttributeGroup.h"
#include "NDAttributeTypes.h"
#include "NDNodeBase.h"

#include <QAction>
#include <QPointer>
#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest>

using namespace CanvasTest;

class tst_UndoCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void panelEditOfWindowPosition();
    void textEditUndoesToOldText();
    void valuesCommandAppliesAndRestores();
    void deleteAndUndoKeepNamesAndValues();
    void createUndoRedoSameItem();
    void pasteWithEmptyBufferPastesLater();
    void renameCommand();
    void cleanStackDestroysDeletedItem();
    void noMerging();
    void fullNameEntryPoint();
    void destroyedAttributeSkipped();
    void actionsFollowStack();

private:
    UICanvasItemManager *manager() const { return UICanvasItemManager::getCurrentCanvasManager(); }
    UndoCmdCore *core() const { return manager()->getCurrentUndoCmdCore(); }
    QUndoStack *stack() const { return core()->undoStack(); }
    // Creates through a command, so a step is pushed. The returned shared pointer keeps the item
    // alive, and tests about lifetime must release it first.
    QSharedPointer<UICanvasItemBase> create(UICanvasItemManager::CanvasItemType type)
    {
        return manager()->createCanvasItemByCmd(type);
    }
    static NDAttributeBase *attr(const QSharedPointer<UICanvasItemBase> &item, const char *name)
    {
        return item->getCurrentNode()->getAttribute(QString::fromLatin1(name));
    }

    UICanvasView *m_view = nullptr;
};

void tst_UndoCommands::initTestCase()
{
    useRaster();
    m_view = new UICanvasView;
}

void tst_UndoCommands::cleanup()
{
    manager()->cleanAll();
}

void tst_UndoCommands::panelEditOfWindowPosition()
{
    auto item = create(UICanvasItemManager::WindowNode);
    // The unchecked cast is valid because the item was just created with the WindowNode type.
    auto *window = static_cast<UICanvasWindowItem *>(item.data());
    window->setWindowInfo(NET_SDK::_WINDOW_INFO());
    attr(item, "xPt")->setValue(100, false);
    window->setItemOperator(UICanvasItemBase::OperatorIdle);
    // Baseline and signal spy both come after the move to 100, so only the edit to 140 and its
    // undo and redo are counted.
    const int before = stack()->count();
    QSignalSpy moves(manager(), &UICanvasItemManager::preMoveWindow);

    // Passing true records a step. The attribute also drives the item, so its position changes
    // with the value.
    attr(item, "xPt")->setValue(140, true);
    QCOMPARE(stack()->count(), before + 1);
    QCOMPARE(item->pos().x(), 140.0);
    QCOMPARE(stack()->text(stack()->count() - 1), QStringLiteral("Changed Attribute [WindowNode_0.xPt] To 140"));
    manager()->undo();
    QCOMPARE(item->pos().x(), 100.0);
    QCOMPARE(attr(item, "xPt")->getValue().toInt(), 100);
    manager()->redo();
    QCOMPARE(item->pos().x(), 140.0);
    QCOMPARE(moves.count(), 3); // the edit, the undo and the redo
}

void tst_UndoCommands::textEditUndoesToOldText()
{
    auto item = create(UICanvasItemManager::RectNode);
    NDAttributeGroup *group = item->getCurrentNode()->addAttributeGroup("Extra");
    auto *text = new NDStringAttribute(item->getCurrentNode());
    text->setName("text");
    item->getCurrentNode()->addAttribute(group, text);
    text->setValue(QStringLiteral("旧"), false);
    text->setValue(QStringLiteral("旧x"), false); // live typing
    // The editor puts the old text back silently, then commits the new one.
    text->setValue(QStringLiteral("旧"), false);
    // Undo returns to the value held just before this commit. If "旧x" were still in place, undo
    // would bring back the half-typed text instead of "旧".
    text->setValue(QStringLiteral("新"), true);
    manager()->undo();
    QCOMPARE(text->getValue().toString(), QStringLiteral("旧"));
    manager()->redo();
    QCOMPARE(text->getValue().toString(), QStringLiteral("新"));
}

void tst_UndoCommands::valuesCommandAppliesAndRestores()
{
    auto a = create(UICanvasItemManager::RectNode);
    auto b = create(UICanvasItemManager::RectNode);
    // Moving the item directly also updates its attribute, which is how undo later finds 100 and
    // 300 as the old values.
    a->setPos(100, 10);
    b->setPos(300, 20);
    const QList<NDAttributeBase *> attributes{attr(a, "xPt"), attr(b, "xPt")};
    // Values are paired with attributes by position: 98 goes to the first item, 298 to the second.
    // Both belong to one command, so a single undo restores both.
    manager()->changedAttributeValues(attributes, {QVariant(98.0), QVariant(298.0)}, true);
    QCOMPARE(stack()->text(stack()->count() - 1),
             QStringLiteral("Changed Attribute [RectNode_0.xPt,RectNode_1.xPt] To [98,298]"));
    QCOMPARE(a->pos().x(), 98.0);
    QCOMPARE(b->pos().x(), 298.0);
    manager()->undo();
    QCOMPARE(a->pos().x(), 100.0);
    QCOMPARE(b->pos().x(), 300.0);
    manager()->redo();
    QCOMPARE(a->pos().x(), 98.0);
}

void tst_UndoCommands::deleteAndUndoKeepNamesAndValues()
{
    auto a = create(UICanvasItemManager::WindowNode);
    auto b = create(UICanvasItemManager::WindowNode);
    a->setPos(11, 12);
    b->setSize(300, 200);
    QPointer<UICanvasItemBase> guardA(a.data());
    // The test's own references are dropped, so after the deletion nothing here keeps the items
    // alive.
    a.reset();
    b.reset();
    // "Nobody" matches no item. It is skipped, does not stop the other deletions and is left out
    // of the command text.
    manager()->deleteCanvasItemByCmd({"WindowNode_0", "Nobody", "WindowNode_1"});
    QCOMPARE(stack()->text(stack()->count() - 1), QStringLiteral("Delete Node [WindowNode_0,WindowNode_1]"));
    QVERIFY(manager()->getAllNodeNames().isEmpty());
    QVERIFY(guardA); // kept alive by the command
    manager()->undo();
    QCOMPARE(manager()->getAllNodeNames(), (QStringList{"WindowNode_0", "WindowNode_1"}));
    QCOMPARE(manager()->getCanvasItem("WindowNode_0")->pos(), QPointF(11, 12));
    QCOMPARE(manager()->getCanvasItem("WindowNode_1")->size(), QSize(300, 200));
    // Undo puts the original object back instead of building a copy, so position and size survive
    // without being set again.
    QCOMPARE(manager()->getCanvasItem("WindowNode_0").data(), guardA.data());
    manager()->redo();
    QVERIFY(manager()->getAllNodeNames().isEmpty());
}

void tst_UndoCommands::createUndoRedoSameItem()
{
    auto item = create(UICanvasItemManager::TextNode);
    QCOMPARE(stack()->text(stack()->count() - 1), QStringLiteral("Create Node TextNode"));
    UICanvasItemBase *raw = item.data();
    // Only the raw address is kept for comparison. After undo the item must survive without help
    // from this test.
    item.reset();
    QSignalSpy deleted(manager(), &UICanvasItemManager::deletedNode);
    manager()->undo();
    QCOMPARE(deleted.count(), 1);
    QVERIFY(!manager()->getCanvasItem("TextNode_0"));
    // Created after the undo, so it counts only the signal from the redo.
    QSignalSpy added(manager(), &UICanvasItemManager::addedNode);
    manager()->redo();
    QCOMPARE(added.count(), 1);
    QCOMPARE(manager()->getCanvasItem("TextNode_0").data(), raw);
    QCOMPARE(raw->scene(), m_view->scene());
}

void tst_UndoCommands::pasteWithEmptyBufferPastesLater()
{
    const int before = stack()->count();
    // A paste with nothing to paste still pushes a step.
    manager()->pasteCmd();
    QCOMPARE(stack()->count(), before + 1);
    // Stack indexes start at 0, so the old count is the index of the new step.
    QCOMPARE(stack()->text(before), QStringLiteral("Paste Cmd"));
    QVERIFY(manager()->getAllNodeNames().isEmpty());
    manager()->undo();
    // Fill the buffer by hand-made copy of one item, then redo the empty paste.
    auto item = manager()->createCanvasItem(UICanvasItemManager::RectNode, QString(), true);
    item->setPos(10, 10);
    manager()->setSelectedNodes({"RectNode_0"});
    manager()->copySelectNodes();
    // The command reads the buffer when it is redone, not when it was first pushed. The copy lands
    // 30 further in each direction, from (10, 10) to (40, 40).
    manager()->redo();
    QCOMPARE(manager()->getAllNodeNames().size(), 2);
    QCOMPARE(manager()->getCanvasItem("RectNode_1")->pos(), QPointF(40, 40));
    manager()->undo();
    QCOMPARE(manager()->getAllNodeNames(), QStringList{"RectNode_0"});
    // Redoing again must give (40, 40) once more; the offset must not add up to (70, 70).
    manager()->redo();
    QCOMPARE(manager()->getCanvasItem("RectNode_1")->pos(), QPointF(40, 40));
}

void tst_UndoCommands::renameCommand()
{
    create(UICanvasItemManager::WindowNode);
    manager()->changedNodeNameCmd("WindowNode_0", "Stage");
    QCOMPARE(stack()->text(stack()->count() - 1), QStringLiteral("Changed Node Name WindowNode_0 To Stage"));
    QVERIFY(manager()->getCanvasItem("Stage"));
    manager()->undo();
    QVERIFY(manager()->getCanvasItem("WindowNode_0"));
    QVERIFY(!manager()->getCanvasItem("Stage"));
    manager()->redo();
    QVERIFY(manager()->getCanvasItem("Stage"));
    const int count = stack()->count();
    // Renaming a node that does not exist pushes no step, so undo never meets an entry without
    // effect.
    manager()->changedNodeNameCmd("Nobody", "Other");
    QCOMPARE(stack()->count(), count);
}

void tst_UndoCommands::cleanStackDestroysDeletedItem()
{
    // The temporary shared pointer is released at the end of this statement, and QPointer does not
    // own its target. It turns null once the item is destroyed, which makes the lifetime visible.
    QPointer<UICanvasItemBase> guard(create(UICanvasItemManager::RectNode).data());
    manager()->deleteCanvasItemByCmd({"RectNode_0"});
    QVERIFY(guard);
    // Dropping the commands releases the last reference to the deleted item. Until then the delete
    // command has to hold it for a possible undo.
    core()->cleanUndoStack();
    QVERIFY(!guard);
    QVERIFY(core()->isUndoStackEmpty());
}

void tst_UndoCommands::noMerging()
{
    auto item = create(UICanvasItemManager::RectNode);
    const int before = stack()->count();
    // Two edits of the same attribute stay separate steps: the width goes 100, 200, 300, and the
    // undos return to 200 and then 100.
    attr(item, "width")->setValue(200, true);
    attr(item, "width")->setValue(300, true);
    QCOMPARE(stack()->count(), before + 2);
    manager()->undo();
    QCOMPARE(item->size().width(), 200);
    manager()->undo();
    QCOMPARE(item->size().width(), 100);
}

void tst_UndoCommands::fullNameEntryPoint()
{
    auto item = create(UICanvasItemManager::RectNode);
    const int before = stack()->count();
    // The target is written as node name, dot, attribute name. Only this call is valid; the next
    // three lack the attribute part, name an unknown node or name an unknown attribute, so the
    // total grows by one.
    core()->runChangedAttrCmd(QStringLiteral("RectNode_0.height"), QVariant(int(250)), true);
    QCOMPARE(item->size().height(), 250);
    core()->runChangedAttrCmd(QStringLiteral("RectNode_0"), QVariant(int(1)), true);
    core()->runChangedAttrCmd(QStringLiteral("Nobody.height"), QVariant(int(1)), true);
    core()->runChangedAttrCmd(QStringLiteral("RectNode_0.nothing"), QVariant(int(1)), true);
    QCOMPARE(stack()->count(), before + 1);
    manager()->undo();
    QCOMPARE(item->size().height(), 100);
}

void tst_UndoCommands::destroyedAttributeSkipped()
{
    auto item = create(UICanvasItemManager::RectNode);
    NDAttributeGroup *group = item->getCurrentNode()->addAttributeGroup("Extra");
    auto *extra = new NDIntAttribute(item->getCurrentNode());
    extra->setName("extra");
    item->getCurrentNode()->addAttribute(group, extra);
    // One command covers both attributes, and one of them is destroyed afterwards while the
    // command stays on the stack.
    manager()->changedAttributeValues({extra, attr(item, "width")}, {QVariant(5), QVariant(220)}, true);
    item->getCurrentNode()->deleteAttribute(extra);
    // Deferred deletions wait for the event loop, which does not run here. Flushing them makes
    // sure the attribute is really gone before undo.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!item->getCurrentNode()->getAttribute("extra"));
    // The command must pass over the destroyed attribute and still handle the other one, taking
    // the width from 220 to 100 and back.
    manager()->undo();
    QCOMPARE(item->size().width(), 100);
    manager()->redo();
    QCOMPARE(item->size().width(), 220);
}

void tst_UndoCommands::actionsFollowStack()
{
    QAction *undo = core()->createUndoAction();
    QAction *redo = core()->createRedoAction();
    // Depends on an empty stack at the start, so cleanup() must leave no step behind from the
    // previous test.
    QVERIFY(!undo->isEnabled());
    create(UICanvasItemManager::RectNode);
    QVERIFY(undo->isEnabled());
    // Checked with contains() because the action text may have more around the command text.
    QVERIFY(undo->text().contains("Create Node RectNode"));
    manager()->undo();
    QVERIFY(redo->isEnabled());
    delete undo;
    delete redo;
}

QTEST_MAIN(tst_UndoCommands)
#include "tst_UndoCommands.moc"
