/*
 * Exercises the node outline, from its tree items up to the complete widget, against a live canvas
 * manager. Nodes are created through the manager, whose notifications fill the source model; the
 * tests then read rows through the filter proxy and check that selection, renaming and deletion
 * travel between tree and canvas in both directions. One canvas view serves the whole run, while
 * init() builds a new widget for each test and cleanup() empties the canvas again. Source and
 * proxy indexes are not interchangeable, so lookups by name are mapped before the view or proxy
 * uses them.
 */
#include "UINodeItem.h"
#include "UINodeSortFilterProxyModel.h"
#include "UINodeTreeDelegate.h"
#include "UINodeTreeView.h"
#include "UINodeTreeViewModel.h"
#include "UINodeTreeWidget.h"

#include "UICanvasItemManager.h"
#include "UICanvasView.h"
#include "UndoCmdCore.h"

#include "NDNodeBase.h"
#include "UICustomLineEdit.h"

#include "Screenshot.h"

#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QUndoStack>
#include <QtTest>

using Type = UICanvasItemManager::CanvasItemType;

class tst_UINodeTree : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void nodeItemPositions();
    void freshOutlineListsOnlyNewItems();
    void filter_data();
    void filter();
    void renameGoesThroughUndo();
    void refusedAndEmptyRenames();
    void treeSelectionSelectsCanvasItems();
    void canvasSelectionSelectsRows();
    void deleteKeyDeletesSelectedItems();
    void notificationsForUnknownRowsChangeNothing();
    void screenshot();

private:
    UICanvasItemManager *manager() const { return UICanvasItemManager::getCurrentCanvasManager(); }
    // Returns the name the node really has. With an empty name the manager picks one, such as
    // "RectNode_0", and the tests use that result as the key for later lookups.
    QString create(Type type, const QString &name = QString())
    {
        return manager()->createCanvasItem(type, name, true)->getCurrentNode()->getNodeName();
    }
    UINodeTreeView *tree() const { return m_widget->treeView(); }
    UINodeSortFilterProxyModel *proxy() const { return tree()->proxyModel(); }
    // The result is a proxy index. It is invalid both when the model has no such node and when the
    // filter hides its row, so a test that means "gone" must not have a filter set.
    QModelIndex row(const QString &name) const { return proxy()->mapFromSource(tree()->nodeModel()->getIndexByName(name)); }
    // Walks the three levels root, group, item and returns names in tree order. When nothing
    // matches, the root index is invalid, rowCount(root) then counts the top-level rows, which are
    // zero, and the list stays empty.
    QStringList visibleItems() const
    {
        QStringList names;
        const QModelIndex root = proxy()->index(0, 0);
        for (int g = 0; g < proxy()->rowCount(root); ++g) {
            const QModelIndex group = proxy()->index(g, 0, root);
            for (int r = 0; r < proxy()->rowCount(group); ++r)
                names.append(proxy()->index(r, 0, group).data().toString());
        }
        return names;
    }
    // Sorted because the selection model promises no useful order for its indexes. Expected lists
    // must therefore be written in name order, not in the order of selection.
    QStringList selectedRows() const
    {
        QStringList names;
        for (const QModelIndex &index : tree()->selectionModel()->selectedIndexes())
            names.append(index.data().toString());
        names.sort();
        return names;
    }

    UICanvasView *m_view = nullptr;
    UINodeTreeWidget *m_widget = nullptr;
};

void tst_UINodeTree::initTestCase()
{
    // Set before the view is built, so that code reading the variable during construction already
    // finds it.
    qputenv("TESSELLON_CANVAS_RASTER", "1");
    m_view = new UICanvasView;
    // The helpers dereference the current manager without a null check. A failure here makes Qt
    // Test skip the test functions instead of letting them crash.
    QVERIFY(manager());
}

void tst_UINodeTree::init()
{
    m_widget = new UINodeTreeWidget;
    m_widget->resize(300, 480);
    // The testers watch every insertion, removal and reset, and report inconsistent model signals
    // as failures of the running test. The widget is their parent, so they go away with it.
    new QAbstractItemModelTester(tree()->nodeModel(), QAbstractItemModelTester::FailureReportingMode::QtTest, m_widget);
    new QAbstractItemModelTester(proxy(), QAbstractItemModelTester::FailureReportingMode::QtTest, m_widget);
}

void tst_UINodeTree::cleanup()
{
    // The canvas is emptied while the widget still exists, so whatever the manager reports during
    // clearing meets a live tree.
    manager()->cleanAll();
    delete m_widget;
    m_widget = nullptr;
}

// Checks that positions follow the current siblings instead of being fixed at insertion: "b"
// starts at 1 and becomes 0 once "a" is removed.
void tst_UINodeTree::nodeItemPositions()
{
    UINodeItem root(nullptr);
    auto *a = new UINodeItem(nullptr);
    auto *b = new UINodeItem(nullptr);
    a->setName(QStringLiteral("a"));
    b->setName(QStringLiteral("b"));
    root.appendChildNode(a);
    root.appendChildNode(b);
    // A node without a parent reports position 0, whereas asking a parent about a node that is not
    // its child, as done further down, gives -1.
    QCOMPARE(root.getCurrentIndex(), 0);
    QCOMPARE(b->getCurrentIndex(), 1);
    QCOMPARE(b->parent(), &root);
    QCOMPARE(root.getChildNode(QStringLiteral("b")), b);
    // Two children occupy 0 and 1, so 2 and -1 lie just outside the range on either side. Both
    // give null.
    QCOMPARE(root.getChildNode(2), nullptr);
    QCOMPARE(root.getChildNode(-1), nullptr);

    UINodeItem *taken = root.removeChildNode(QStringLiteral("a"));
    QCOMPARE(taken, a);
    QCOMPARE(a->getParentNode(), nullptr);
    QCOMPARE(a->parent(), nullptr);
    QCOMPARE(root.getSubNodeCount(), 1);
    QCOMPARE(b->getCurrentIndex(), 0);
    QCOMPARE(root.getCurrentIndex(a), -1);
    QCOMPARE(root.removeChildNode(QStringLiteral("a")), nullptr);
    // Removal cleared the parent, so root no longer reaches this node and the caller has to delete
    // it.
    delete taken;
}

void tst_UINodeTree::freshOutlineListsOnlyNewItems()
{
    // The widget from init() has to go first: the next node must exist before the new tree does,
    // to show that the outline does not pick up nodes created earlier.
    delete m_widget;
    const QString before = create(Type::RectNode);
    m_widget = new UINodeTreeWidget;
    UINodeTreeViewModel *model = tree()->nodeModel();
    new QAbstractItemModelTester(model, QAbstractItemModelTester::FailureReportingMode::QtTest, m_widget);

    QCOMPARE(model->rowCount(), 1);
    const QModelIndex root = model->index(0, 0);
    QCOMPARE(root.data().toString(), QStringLiteral("CanvasNode"));
    QCOMPARE(model->rowCount(root), 8);
    const QStringList groups = {"RectNode", "ScreenNode", "VirtualScreenNode", "WindowNode",
                                "TextNode", "EllipseNode", "ImageNode", "PathNode"};
    // The groups exist even while empty, in a fixed row order. The checks below depend on it,
    // expecting a window under row 3 and a rectangle under row 0.
    for (int g = 0; g < 8; ++g) {
        const QModelIndex group = model->index(g, 0, root);
        QCOMPARE(group.data().toString(), groups.at(g));
        QCOMPARE(model->rowCount(group), 0);
        QVERIFY(!(model->flags(group) & Qt::ItemIsSelectable));
        QVERIFY(!(model->flags(group) & Qt::ItemIsEditable));
    }
    QVERIFY(!model->getIndexByName(before).isValid());

    const QString window = create(Type::WindowNode);
    const QString rect = create(Type::RectNode);
    const QModelIndex windowRow = model->getIndexByName(window);
    QVERIFY(windowRow.isValid());
    QCOMPARE(windowRow.parent(), model->index(3, 0, root));
    QCOMPARE(model->getIndexByName(rect).parent(), model->index(0, 0, root));
    QVERIFY(model->flags(windowRow) & Qt::ItemIsEditable);
    QVERIFY(model->flags(windowRow) & Qt::ItemIsSelectable);
    QVERIFY(!windowRow.data(Qt::DecorationRole).value<QIcon>().isNull());
    QVERIFY(!root.data(Qt::DecorationRole).isValid());
    // The view works on proxy indexes, so the group is mapped from the source model first. Adding
    // an item is enough to have its group expanded.
    QVERIFY(tree()->isExpanded(proxy()->mapFromSource(windowRow.parent())));
}

void tst_UINodeTree::filter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("visible");
    // Expected names are in tree order, by group row and then by item within the group, because
    // visibleItems() does not sort.
    QTest::newRow("empty") << QString() << QStringList{"RectNode_0", "ScreenNode_0", "VirtualScreenNode_0", "WindowNode_0", "WindowNode_1"};
    // Matching ignores case and accepts any part of the name, so "windownode" finds both windows.
    QTest::newRow("lower case") << "windownode" << QStringList{"WindowNode_0", "WindowNode_1"};
    QTest::newRow("group name matches items only") << "ScreenNode" << QStringList{"ScreenNode_0", "VirtualScreenNode_0"};
    // Only the second window ends in "_1"; the first item of each type ends in "_0".
    QTest::newRow("suffix") << "_1" << QStringList{"WindowNode_1"};
    QTest::newRow("nothing") << "zzz" << QStringList{};
}

// Runs once per data row. The expected names need numbering to restart at 0 each time, which works
// because cleanup() empties the canvas between rows.
void tst_UINodeTree::filter()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, visible);
    create(Type::RectNode);
    create(Type::ScreenNode);
    create(Type::VirtualScreenNode);
    create(Type::WindowNode);
    create(Type::WindowNode);

    m_widget->searchLine()->setText(filter);
    QCOMPARE(proxy()->filterString(), filter);
    QCOMPARE(visibleItems(), visible);
    // Without a match even the root row is filtered out, so there is no root index to inspect in
    // this case.
    if (visible.isEmpty()) {
        QCOMPARE(proxy()->rowCount(), 0);
    } else {
        const QModelIndex root = proxy()->index(0, 0);
        QCOMPARE(root.data().toString(), QStringLiteral("CanvasNode"));
        if (!filter.isEmpty()) {
            // Only groups holding a match are shown.
            QSet<QString> groups;
            // The part before the first underscore is the group name. "WindowNode_0" and
            // "WindowNode_1" both give "WindowNode", so the set holds one entry and the root must
            // show one group.
            for (const QString &name : visible)
                groups.insert(name.section(QLatin1Char('_'), 0, 0));
            QCOMPARE(proxy()->rowCount(root), groups.size());
        }
        QVERIFY(tree()->isExpanded(root));
    }
}

void tst_UINodeTree::renameGoesThroughUndo()
{
    const QString name = create(Type::TextNode);
    QUndoStack *stack = manager()->getCurrentUndoCmdCore()->undoStack();
    // Creating the node may already have left steps on the stack, so the rename is measured
    // against this count.
    const int steps = stack->count();

    const QModelIndex index = row(name);
    // Calls the delegate directly, in the order a view would: create the editor, then write its
    // text back. The editor already holds the current name, with no separate setEditorData() call.
    QLineEdit *editor = qobject_cast<QLineEdit *>(tree()->itemDelegate()->createEditor(tree()->viewport(), QStyleOptionViewItem(), index));
    QVERIFY(editor);
    QCOMPARE(editor->text(), name);
    editor->setText(QStringLiteral("字幕_标题"));
    tree()->itemDelegate()->setModelData(editor, proxy(), index);
    // No view opened this editor, so none will close it and the test deletes it.
    delete editor;

    QCOMPARE(stack->count(), steps + 1);
    QVERIFY(manager()->getCanvasItem(QStringLiteral("字幕_标题")));
    QVERIFY(!manager()->getCanvasItem(name));
    QVERIFY(row(QStringLiteral("字幕_标题")).isValid());
    QVERIFY(!row(name).isValid());

    // Undo and redo must rename the tree row along with the canvas item, so each direction is
    // checked on both sides.
    manager()->undo();
    QVERIFY(manager()->getCanvasItem(name));
    QVERIFY(row(name).isValid());
    QVERIFY(!row(QStringLiteral("字幕_标题")).isValid());
    manager()->redo();
    QCOMPARE(row(QStringLiteral("字幕_标题")).data().toString(), QStringLiteral("字幕_标题"));
}

void tst_UINodeTree::refusedAndEmptyRenames()
{
    const QString a = create(Type::RectNode);
    const QString b = create(Type::RectNode);
    QUndoStack *stack = manager()->getCurrentUndoCmdCore()->undoStack();
    const int steps = stack->count();

    // The message has to be registered before the call that prints it. Qt Test also fails the test
    // if it never appears, so this line checks the duplicate-name path too.
    QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("Has Finded Node ") + a));
    QVERIFY(!proxy()->setData(row(a), b, Qt::EditRole));
    // Only the edit role renames, and the root row in the next check refuses even that.
    QVERIFY(!proxy()->setData(row(a), QStringLiteral("other"), Qt::DisplayRole));
    QVERIFY(!proxy()->setData(proxy()->index(0, 0), QStringLiteral("other"), Qt::EditRole));

    QLineEdit editor;
    editor.setText(QString());
    // setModelData() returns nothing, so the unchanged step count is the evidence that an empty
    // name was dropped.
    tree()->itemDelegate()->setModelData(&editor, proxy(), row(a));
    QCOMPARE(stack->count(), steps);
    QVERIFY(row(a).isValid());
    QVERIFY(row(b).isValid());
    QVERIFY(manager()->getCanvasItem(a));
}

void tst_UINodeTree::treeSelectionSelectsCanvasItems()
{
    const QString a = create(Type::RectNode);
    const QString b = create(Type::WindowNode);
    const QString c = create(Type::WindowNode);
    // Creating a node selects it, so "c" is selected at this point. ClearAndSelect drops it before
    // the plain Select below adds it back next to "a".
    tree()->selectionModel()->select(row(a), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    tree()->selectionModel()->select(row(c), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QCOMPARE(manager()->getSelectedNodes(), QStringList({a, c}));
    // Nothing echoed back into the tree.
    QCOMPARE(selectedRows(), QStringList({a, c}));

    tree()->selectionModel()->select(row(b), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QCOMPARE(manager()->getSelectedNodes(), QStringList({b}));
}

void tst_UINodeTree::canvasSelectionSelectsRows()
{
    const QString a = create(Type::RectNode);
    const QString b = create(Type::EllipseNode);
    const QString c = create(Type::ScreenNode);
    // A created item is selected on the canvas and so in the tree.
    QCOMPARE(selectedRows(), QStringList({c}));

    // Both lists in name order: "EllipseNode_0" before "RectNode_0".
    manager()->setSelectedNodes({a, b});
    QCOMPARE(selectedRows(), QStringList({b, a}));
    QCOMPARE(manager()->getSelectedNodes(), QStringList({b, a}));

    manager()->setSelectedNodes({});
    QVERIFY(selectedRows().isEmpty());

    // A row that the filter hides stays unselected.
    m_widget->searchLine()->setText(QStringLiteral("Ellipse"));
    // The canvas selects both nodes although the tree can show only "b". The shorter tree
    // selection must not be written back, or the canvas would lose "a"; the last check guards
    // that.
    manager()->setSelectedNodes({a, b});
    QCOMPARE(selectedRows(), QStringList({b}));
    QCOMPARE(manager()->getSelectedNodes(), QStringList({b, a}));
}

void tst_UINodeTree::deleteKeyDeletesSelectedItems()
{
    const QString a = create(Type::RectNode);
    const QString b = create(Type::WindowNode);
    const QString c = create(Type::WindowNode);
    // The most recently created node is still selected, and the first key press has to happen with
    // nothing selected.
    manager()->setSelectedNodes({});
    QVERIFY(selectedRows().isEmpty());

    QTest::keyClick(tree(), Qt::Key_Delete);
    QCOMPARE(manager()->getAllNodeNames().size(), 3);

    // Selected on the canvas but deleted through the tree, so the key works only if the selection
    // has first reached the rows.
    manager()->setSelectedNodes({a, c});
    QTest::keyClick(tree(), Qt::Key_Delete);
    QCOMPARE(manager()->getAllNodeNames(), QStringList({b}));
    QVERIFY(!row(a).isValid());
    QVERIFY(!row(c).isValid());
    QVERIFY(row(b).isValid());
    QVERIFY(selectedRows().isEmpty());
}

void tst_UINodeTree::notificationsForUnknownRowsChangeNothing()
{
    const QString a = create(Type::RectNode);
    UINodeTreeViewModel *model = tree()->nodeModel();
    model->onAddedNodeItem(1, QStringLiteral("canvas"));
    model->onAddedNodeItem(10, QStringLiteral("x"));
    model->onDeleteNodeItem(0, a);
    // "a" sits under the RectNode group. Naming it together with another type must not find it, so
    // a row is identified by type and name, not by name alone.
    model->onDeleteNodeItem(Type::WindowNode, a);
    model->onChangeNodeItemName(Type::WindowNode, a, QStringLiteral("y"));
    model->onChangeNodeItemName(11, a, QStringLiteral("y"));
    QCOMPARE(visibleItems(), QStringList({a}));
    QVERIFY(!model->getIndexByName(QStringLiteral("x")).isValid());
}

void tst_UINodeTree::screenshot()
{
    create(Type::ScreenNode);
    create(Type::ScreenNode);
    create(Type::WindowNode, QStringLiteral("窗口_会议"));
    create(Type::TextNode);
    create(Type::RectNode);
    m_widget->show();
    // The window must be on screen before it is captured. The test checks that each capture
    // returns a non-empty result, not what the image shows.
    QVERIFY(QTest::qWaitForWindowExposed(m_widget));
    manager()->setSelectedNodes({QStringLiteral("窗口_会议")});
    QVERIFY(!TestSupport::saveScreenshot(m_widget, QStringLiteral("node_tree")).isEmpty());
    // The lower-case text leaves the two screen nodes and hides the selected window row.
    m_widget->searchLine()->setText(QStringLiteral("screen"));
    QVERIFY(!TestSupport::saveScreenshot(m_widget, QStringLiteral("node_tree_filtered")).isEmpty());
}

// Supplies main(). The moc include after it is required because a class with Q_OBJECT is defined
// in this source file.
QTEST_MAIN(tst_UINodeTree)
#include "tst_UINodeTree.moc"
