/*
 * Checks how the canvas manager names, numbers, orders, selects, copies and removes items, and
 * which signals and undo steps come with that. All tests share one view, which is never shown
 * because no mouse is involved, and reach its manager through getCurrentCanvasManager. Cleanup
 * calls cleanAll after each test and each data row, which also restarts names and ids. That is why
 * tests can expect literal names such as WindowNode_0 and an id of 1 for the first item.
 */
#include "CanvasTestSupport.h"

#include "UICanvasItemManager.h"
#include "UICanvasView.h"
#include "UndoCmdCore.h"

#include "NDAttributeBase.h"
#include "NDNodeBase.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest>

using namespace CanvasTest;
using Type = UICanvasItemManager::CanvasItemType;

class tst_UICanvasItemManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void typeTable_data();
    void typeTable();
    void namesAndIds();
    void takenNameIsSkipped();
    void requestedNameUsedOnce();
    void numbersNotReusedUntilCleanAll();
    void naturalNameOrder();
    void renameRules();
    void propertyEditIsOneStep();
    void copyAndPaste();
    void copyBufferKeepsChineseText();
    void pasteOfBadBufferPastesNothing();
    void cleanAllEmptiesCanvas();
    void canvasNodeJson();
    void selectionByNames();
    void createWithoutAddIsUnregistered();

private:
    UICanvasItemManager *manager() const { return UICanvasItemManager::getCurrentCanvasManager(); }
    QSharedPointer<UICanvasItemBase> create(Type type, const QString &name = QString())
    {
        return manager()->createCanvasItem(type, name, true);
    }
    // The name is held by the node, so after a rename this gives the new one.
    QString nameOf(const QSharedPointer<UICanvasItemBase> &item) const { return item->getCurrentNode()->getNodeName(); }

    UICanvasView *m_view = nullptr;
};

void tst_UICanvasItemManager::initTestCase()
{
    // Must run before the view exists, since constructing the view is what provides the manager
    // and makes its index 0 the current one.
    QVERIFY(!UICanvasItemManager::getCurrentCanvasManager());
    useRaster();
    m_view = new UICanvasView;
    QCOMPARE(UICanvasItemManager::getCurrentIndex(), 0);
    QVERIFY(manager());
    QCOMPARE(manager()->getCurrentCanvasView(), m_view);
}

void tst_UICanvasItemManager::cleanup()
{
    manager()->cleanAll();
}

void tst_UICanvasItemManager::typeTable_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("graphicsType");
    // A graphics type of -1 marks a type for which no item can be created: the canvas itself and
    // any number outside the table.
    QTest::newRow("canvas") << 1 << "CanvasNode" << -1;
    QTest::newRow("rect") << 2 << "RectNode" << int(QGraphicsItem::UserType);
    // This is QGraphicsItem::UserType, 65536, plus 3. Code that casts items by type() depends on
    // these numbers, whereas rectangle, ellipse, image and path share the plain UserType and
    // cannot be told apart that way.
    QTest::newRow("screen") << 3 << "ScreenNode" << 65539;
    QTest::newRow("virtual screen") << 4 << "VirtualScreenNode" << 65540;
    QTest::newRow("window") << 5 << "WindowNode" << 65541;
    QTest::newRow("text") << 6 << "TextNode" << 65542;
    QTest::newRow("ellipse") << 7 << "EllipseNode" << int(QGraphicsItem::UserType);
    QTest::newRow("image") << 8 << "ImageNode" << int(QGraphicsItem::UserType);
    QTest::newRow("path") << 9 << "PathNode" << int(QGraphicsItem::UserType);
    QTest::newRow("outside") << 10 << "" << -1;
}

void tst_UICanvasItemManager::typeTable()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    QFETCH(int, graphicsType);
    QCOMPARE(UICanvasItemManager::getTypeName(Type(type)), name);
    // An unknown name, here the empty one, gives 0, which is no valid type.
    QCOMPARE(int(UICanvasItemManager::getTypeByName(name)), name.isEmpty() ? 0 : type);
    // Only types 2 to 9 have an icon; the canvas has a name but none.
    QCOMPARE(manager()->getNodeTypeDisplayIcon(Type(type)).isNull(), type < 2 || type > 9);
    QSignalSpy added(manager(), &UICanvasItemManager::addedNode);
    auto item = create(Type(type));
    QCOMPARE(bool(item), graphicsType != -1);
    if (item) {
        QCOMPARE(item->type(), graphicsType);
        QCOMPARE(item->getCurrentNode()->getNodeType(), type);
        QCOMPARE(added.count(), 1);
        QCOMPARE(added.first().at(0).toInt(), type);
    } else {
        QCOMPARE(added.count(), 0);
    }
    // The look-up is case-sensitive, so a lower-case spelling finds nothing.
    QCOMPARE(UICanvasItemManager::getTypeByName("windownode"), Type(0));
}

void tst_UICanvasItemManager::namesAndIds()
{
    QSignalSpy added(manager(), &UICanvasItemManager::addedNode);
    for (int i = 0; i < 3; ++i) {
        auto window = create(UICanvasItemManager::WindowNode);
        // Two numberings run side by side: the name number counts per type from 0, the id counts
        // over all types from 1. After three windows the first text item is thus TextNode_0 with
        // id 4.
        QCOMPARE(nameOf(window), QStringLiteral("WindowNode_%1").arg(i));
        QCOMPARE(window->getCurrentIndex(), i + 1);
        QVERIFY(window->isSelected());
    }
    auto text = create(UICanvasItemManager::TextNode);
    QCOMPARE(nameOf(text), QStringLiteral("TextNode_0"));
    QCOMPARE(text->getCurrentIndex(), 4);
    QCOMPARE(added.count(), 4);
    QCOMPARE(added.last().at(1).toString(), QStringLiteral("TextNode_0"));
    // The newest item is the only one selected.
    QCOMPARE(m_view->getCurrentSelectedItems().size(), 1);
}

void tst_UICanvasItemManager::takenNameIsSkipped()
{
    auto loaded = create(UICanvasItemManager::ScreenNode, "ScreenNode_0");
    QCOMPARE(nameOf(loaded), QStringLiteral("ScreenNode_0"));
    // A name given by the caller does not advance the type's counter.
    QCOMPARE(manager()->getNodeCounts(UICanvasItemManager::ScreenNode), 0);
    // The counter still offers 0, which is taken, so 1 is used and the counter ends at 2.
    auto next = create(UICanvasItemManager::ScreenNode);
    QCOMPARE(nameOf(next), QStringLiteral("ScreenNode_1"));
    QCOMPARE(manager()->getNodeCounts(UICanvasItemManager::ScreenNode), 2);
    // Only two items are on the canvas while both calls give 8, so this value must not be read as
    // a number of items.
    QCOMPARE(manager()->getNodeCounts(UICanvasItemManager::CanvasNode), 8);
    QCOMPARE(manager()->getNodeCounts(), 8);
}

void tst_UICanvasItemManager::requestedNameUsedOnce()
{
    auto first = create(UICanvasItemManager::WindowNode, "Lobby");
    // Asking for a taken name does not fail; the item falls back to a generated name.
    auto second = create(UICanvasItemManager::WindowNode, "Lobby");
    QCOMPARE(nameOf(first), QStringLiteral("Lobby"));
    QCOMPARE(nameOf(second), QStringLiteral("WindowNode_0"));
}

void tst_UICanvasItemManager::numbersNotReusedUntilCleanAll()
{
    for (int i = 0; i < 3; ++i)
        create(UICanvasItemManager::WindowNode);
    QSignalSpy deleted(manager(), &UICanvasItemManager::deletedNode);
    manager()->deleteCanvasItem(QStringLiteral("WindowNode_1"));
    QCOMPARE(deleted.count(), 1);
    QCOMPARE(deleted.first().at(0).toInt(), 5);
    QVERIFY(!manager()->getCanvasItem("WindowNode_1"));
    // The freed number 1 is not given out again; only cleanAll starts the numbers over.
    QCOMPARE(nameOf(create(UICanvasItemManager::WindowNode)), QStringLiteral("WindowNode_3"));
    manager()->cleanAll();
    auto fresh = create(UICanvasItemManager::WindowNode);
    QCOMPARE(nameOf(fresh), QStringLiteral("WindowNode_0"));
    QCOMPARE(fresh->getCurrentIndex(), 1);
}

void tst_UICanvasItemManager::naturalNameOrder()
{
    create(UICanvasItemManager::WindowNode, "WindowNode_10");
    create(UICanvasItemManager::WindowNode, "WindowNode_2");
    create(UICanvasItemManager::ScreenNode, "ScreenNode_1");
    // Digits compare as numbers, so 2 comes before 10, which a plain text comparison would
    // reverse.
    QCOMPARE(manager()->getAllNodeNames(), (QStringList{"ScreenNode_1", "WindowNode_2", "WindowNode_10"}));
    create(UICanvasItemManager::RectNode, "a");
    create(UICanvasItemManager::RectNode, "B");
    create(UICanvasItemManager::RectNode, "A1");
    // Case is ignored: comparing character codes would put A1 and B before a.
    QCOMPARE(manager()->getAllNodeNames().mid(0, 3), (QStringList{"a", "A1", "B"}));
    // The order follows renames and deletions.
    manager()->changedNodeName("B", "Z");
    manager()->deleteCanvasItem("a");
    QCOMPARE(manager()->getAllNodeNames(), (QStringList{"A1", "ScreenNode_1", "WindowNode_2", "WindowNode_10", "Z"}));
}

void tst_UICanvasItemManager::renameRules()
{
    auto first = create(UICanvasItemManager::WindowNode);
    auto second = create(UICanvasItemManager::WindowNode);
    // Keeping the same name counts as taken, so an unchanged name is refused like a duplicate.
    QVERIFY(!manager()->isCanChangedName("WindowNode_0", "WindowNode_0"));
    QVERIFY(!manager()->isCanChangedName("WindowNode_0", "WindowNode_1"));
    QVERIFY(!manager()->isCanChangedName("Nobody", "Free"));
    QVERIFY(manager()->isCanChangedName("WindowNode_0", "Free"));

    QSignalSpy renamed(manager(), &UICanvasItemManager::changeNodeName);
    // Has to precede the call that prints the message; Qt Test fails the test if it never appears.
    QTest::ignoreMessage(QtDebugMsg, "Node Name is Existed");
    QVERIFY(!manager()->changedNodeName("WindowNode_0", "WindowNode_1"));
    QVERIFY(!manager()->changedNodeName("Nobody", "Free"));
    QCOMPARE(renamed.count(), 0);

    QVERIFY(manager()->changedNodeName("WindowNode_0", "Stage"));
    QCOMPARE(renamed.count(), 1);
    // The signal carries the type, the old name and the new one, in that order.
    QCOMPARE(renamed.first(), (QVariantList{5, "WindowNode_0", "Stage"}));
    QCOMPARE(manager()->getCanvasItem("Stage"), first);
    QCOMPARE(nameOf(first), QStringLiteral("Stage"));
    // The item must be reachable under its new name only; an entry left under the old one would
    // block that name.
    QVERIFY(!manager()->getNode("WindowNode_0"));
    QCOMPARE(manager()->getNode("WindowNode_1"), second->getCurrentNode());
}

void tst_UICanvasItemManager::propertyEditIsOneStep()
{
    auto item = create(UICanvasItemManager::RectNode);
    QUndoStack *stack = manager()->getCurrentUndoCmdCore()->undoStack();
    const int before = stack->count();
    item->getCurrentNode()->getAttribute("width")->setValue(200, true);
    QCOMPARE(stack->count(), before + 1);
    QCOMPARE(item->size().width(), 200);
    manager()->undo();
    QCOMPARE(item->size().width(), 100);
    QCOMPARE(item->getCurrentNode()->getAttribute("width")->getValue().toInt(), 100);
    // Programmatic values (cmd false) never make steps.
    item->getCurrentNode()->getAttribute("width")->setValue(150, false);
    // The index is compared and not the count, because the undone step may still be on the stack.
    // A new step would have moved the index to before + 1.
    QCOMPARE(stack->index(), before);
}

void tst_UICanvasItemManager::copyAndPaste()
{
    auto left = create(UICanvasItemManager::RectNode);
    auto right = create(UICanvasItemManager::RectNode);
    left->setPos(0, 0);
    right->setPos(100, 0);
    right->setSize(250, 80);
    manager()->setSelectedNodes({nameOf(left), nameOf(right)});
    manager()->copySelectNodes();

    // Created after the two originals, so it records only the pasted items.
    QSignalSpy added(manager(), &UICanvasItemManager::addedNode);
    const QStringList before = manager()->getAllNodeNames();
    manager()->pasteCmd();
    QCOMPARE(added.count(), 2);
    QStringList pastedNames;
    for (const QList<QVariant> &args : added)
        pastedNames << args.at(1).toString();
    for (const QString &name : pastedNames)
        QVERIFY(!before.contains(name));
    QList<QPointF> positions;
    for (const QString &name : pastedNames)
        positions << manager()->getCanvasItem(name)->pos();
    // Pasted items are shifted by (30, 30), so the copies of (0, 0) and (100, 0) land at (30, 30)
    // and (130, 30) and keep their distance from each other.
    QVERIFY(positions.contains(QPointF(30, 30)));
    QVERIFY(positions.contains(QPointF(130, 30)));
    for (const QString &name : pastedNames) {
        auto item = manager()->getCanvasItem(name);
        if (item->pos() == QPointF(130, 30))
            QCOMPARE(item->size(), QSize(250, 80));
    }
    // Only one pasted item ends up selected. The originals hold ids 1 and 2, so the last copy has
    // id 4.
    QCOMPARE(m_view->getCurrentSelectedItems().size(), 1);
    QCOMPARE(manager()->getCanvasItem(pastedNames.last())->getCurrentIndex(), 4);

    // One undo removes both copies, so a paste is a single step however many items it holds.
    manager()->undo();
    QCOMPARE(manager()->getAllNodeNames(), before);
    manager()->redo();
    QCOMPARE(manager()->getAllNodeNames().size(), 4);

    // Nothing selected copies an empty array.
    m_view->cleanAllSelected();
    manager()->copySelectNodes();
    QCOMPARE(manager()->copyBuffer(), QStringLiteral("[]"));
}

void tst_UICanvasItemManager::copyBufferKeepsChineseText()
{
    auto item = create(UICanvasItemManager::RectNode);
    QVERIFY(manager()->changedNodeName(nameOf(item), QStringLiteral("讲台窗口")));
    manager()->setSelectedNodes({QStringLiteral("讲台窗口")});
    manager()->copySelectNodes();
    // The buffer must survive the way through UTF-8 with the characters of the name intact.
    const QJsonArray array = QJsonDocument::fromJson(manager()->copyBuffer().toUtf8()).array();
    QCOMPARE(array.size(), 1);
    QCOMPARE(array.first().toObject().value("name").toString(), QStringLiteral("讲台窗口"));
    // Neither the name nor the attributes contain a blank, so a space could come only from
    // indented JSON; the buffer has to be compact.
    QVERIFY(!manager()->copyBuffer().contains(QLatin1Char(' ')));
}

void tst_UICanvasItemManager::pasteOfBadBufferPastesNothing()
{
    QSignalSpy added(manager(), &UICanvasItemManager::addedNode);
    // Earlier tests have copied items, so in a full run this also shows that cleanAll in cleanup
    // empties the buffer.
    QVERIFY(manager()->copyBuffer().isEmpty());
    QVERIFY(manager()->paste().isEmpty());
    manager()->pasteCmd();
    QCOMPARE(added.count(), 0);
    QVERIFY(manager()->getAllNodeNames().isEmpty());
}

void tst_UICanvasItemManager::cleanAllEmptiesCanvas()
{
    create(UICanvasItemManager::WindowNode);
    create(UICanvasItemManager::ScreenNode);
    create(UICanvasItemManager::TextNode);
    // Size and zoom are moved away from their defaults so that the checks at the end can see them
    // being reset.
    m_view->setSceneSize(3840, 2160);
    m_view->setZoom(0.5, 0.5);
    QSignalSpy deleted(manager(), &UICanvasItemManager::deletedNode);
    manager()->cleanAll();
    QCOMPARE(deleted.count(), 3);
    QVERIFY(manager()->getAllNodeNames().isEmpty());
    QVERIFY(m_view->scene()->items().isEmpty());
    QVERIFY(manager()->getCurrentUndoCmdCore()->isUndoStackEmpty());
    // Steps recorded before the cleaning must be gone, or an undo could bring removed items back.
    manager()->undo();
    QVERIFY(manager()->getAllNodeNames().isEmpty());
    QCOMPARE(m_view->sceneRect(), QRectF(0, 0, 1920, 1080));
    QCOMPARE(m_view->transform().m11(), 1.0);
}

void tst_UICanvasItemManager::canvasNodeJson()
{
    NDNodeBase *canvas = m_view->getCurrentSceneNode();
    const QJsonObject json = manager()->getNodeStoreJson(canvas);
    QCOMPARE(json.value("name").toString(), QStringLiteral("canvas"));
    QCOMPARE(json.value("type").toInt(), 1);
    QVERIFY(json.value("attribute").toObject().isEmpty());
    // A null node is accepted and gives an empty object.
    QVERIFY(manager()->getNodeStoreJson(nullptr).isEmpty());

    auto item = create(UICanvasItemManager::RectNode);
    item->setPos(40, 50);
    QCOMPARE(manager()->getNodeStoreJson(item->getCurrentNode()).value("attribute").toObject().value("xPt").toInt(), 40);
    // Only yPt is given, so the x position of 40 has to stay.
    manager()->fillNodeJsonInfo(item->getCurrentNode(), QJsonObject{{"attribute", QJsonObject{{"yPt", 75}}}});
    QCOMPARE(item->pos(), QPointF(40, 75));
    // The canvas attributes belong to no group, so the canvas JSON neither holds nor sets them.
    manager()->fillNodeJsonInfo(canvas, QJsonObject{{"attribute", QJsonObject{{"width", 2560}}}});
    QCOMPARE(m_view->sceneRect().width(), 1920.0);
}

void tst_UICanvasItemManager::selectionByNames()
{
    auto a = create(UICanvasItemManager::RectNode);
    auto b = create(UICanvasItemManager::RectNode);
    create(UICanvasItemManager::RectNode);
    QSignalSpy selection(manager(), &UICanvasItemManager::itemSelectedChanged);
    // The unknown name is skipped without stopping the rest. The third rectangle, selected on
    // creation, must lose its selection.
    manager()->setSelectedNodes({nameOf(b), "Nobody", nameOf(a)});
    // Only a lower bound is checked, so the test does not depend on how many signals one selection
    // change takes.
    QVERIFY(selection.count() >= 1);
    QCOMPARE(manager()->getSelectedNodes(), (QStringList{"RectNode_0", "RectNode_1"}));
    // With more than one item selected there is no single current node, and the canvas node takes
    // its place.
    QCOMPARE(m_view->getCurrentSelectedNode(), m_view->getCurrentSceneNode());
    manager()->setSelectedNodes({nameOf(b)});
    QCOMPARE(m_view->getCurrentSelectedNode(), b->getCurrentNode());
}

void tst_UICanvasItemManager::createWithoutAddIsUnregistered()
{
    QSignalSpy added(manager(), &UICanvasItemManager::addedNode);
    // The last argument is false, so the requested name is not applied: the item has no name, no
    // id and no scene, and the manager does not list it.
    auto loose = manager()->createCanvasItem(UICanvasItemManager::WindowNode, "Loose", false);
    QVERIFY(loose);
    QVERIFY(!loose->scene());
    QVERIFY(nameOf(loose).isEmpty());
    QCOMPARE(loose->getCurrentIndex(), 0);
    QVERIFY(manager()->getAllNodeNames().isEmpty());
    QCOMPARE(added.count(), 0);
    // The canvas is a node type but not an item type, so this gives a null pointer, which callers
    // have to expect.
    QVERIFY(!manager()->createCanvasItem(UICanvasItemManager::CanvasNode, QString(), true));
}

QTEST_MAIN(tst_UICanvasItemManager)
#include "tst_UICanvasItemManager.moc"
