// Navigation button, navigation list (model, delegate, view) and navigation tree.
#include "Widgets/QtNavButton.h"
#include "Widgets/QtNavListDelegate.h"
#include "Widgets/QtNavListModel.h"
#include "Widgets/QtNavListView.h"
#include "Widgets/QtNavTreeView.h"

#include <QAbstractItemModelTester>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The image has the widget's own size, so widget coordinates are pixel coordinates. The magenta
// fill makes areas the widget leaves unpainted stand out, as no test here expects that colour.
// render() works on a widget that was never shown, which the button look tests rely on.
QImage renderWidget(QWidget &w)
{
    QImage image(w.size(), QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    w.render(&image);
    return image;
}

QColor pixel(const QImage &image, int x, int y)
{
    // Building the QColor from a QRgb drops the alpha, so comparisons cover red, green and blue
    // only. x and y must lie inside the image.
    return QColor(image.pixel(x, y));
}

// Counts delivered paint events, not changed pixels: the counter goes up before the base class
// draws, so a repaint that gives the same picture counts too.
class CountingNavButton : public QtNavButton
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        ++paints;
        QtNavButton::paintEvent(event);
    }
};

using TreeNode = QtNavListModel::TreeNode;

// Gets the node behind a visible row through Qt::UserRole. The tests only look at the pointer and
// never delete it. If the variant held another type, value() would give a null pointer.
TreeNode *rowNode(const QAbstractItemModel &model, int row)
{
    return model.index(row, 0).data(Qt::UserRole).value<TreeNode *>();
}

// data() without a role reads the display text, and rowCount() without a parent counts the flat
// top level. The result is therefore exactly what a user would see: children of a collapsed group
// are missing from it.
QStringList rowLabels(const QAbstractItemModel &model)
{
    QStringList labels;
    for (int row = 0; row < model.rowCount(); ++row)
        labels << model.index(row, 0).data().toString();
    return labels;
}

} // namespace

// QtTest runs each private slot as a test, except that init() runs before each of them and a slot
// ending in _data supplies the rows for its namesake. Models and widgets are local to each test;
// the temporary directory is the only shared state.
class tst_QtNavWidgets : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void buttonDefaults();
    void buttonSetters();
    void buttonLookStates();
    void buttonTriangleOnlyWhenHoveredOrChecked();
    void buttonIconSetterAlwaysRepaints();

    void listReadsXml();
    void listXmlWithoutLayoutEmpties();
    void listXmlUnreadableKeepsContents_data();
    void listXmlUnreadableKeepsContents();
    void listSetItems();
    void listSetItemsSkipsShortStrings();
    void listViewDoubleClickToggles();
    void badgeText_data();
    void badgeText();
    void listDelegatePaints();

    void treeAddItem();
    void treeInfoAndPaint();

private:
    QString writeFile(const QString &name, const QByteArray &content);
    // Lives as long as the test object, so files stay there between tests and go when it is
    // destroyed. Tests use different file names to keep apart.
    QTemporaryDir m_dir;
};

// Runs before each test function and each data row. A failed check here keeps that test from
// running without a usable directory.
void tst_QtNavWidgets::init()
{
    QVERIFY(m_dir.isValid());
}

// Opening with WriteOnly truncates an existing file of that name. The QFile closes on leaving the
// function, so the content is on disk when the caller gets the path. An empty string means the
// file could not be opened.
QString tst_QtNavWidgets::writeFile(const QString &name, const QByteArray &content)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(content);
    return path;
}

void tst_QtNavWidgets::buttonDefaults()
{
    QtNavButton button;
    QVERIFY(button.isCheckable());
    QCOMPARE(button.paddingLeft(), 20);
    QCOMPARE(button.paddingRight(), 5);
    QCOMPARE(button.textAlign(), QtNavButton::TextAlignLeft);
    // Pins the number behind the enumerator as well as its name, so reordering the enum fails
    // here.
    QCOMPARE(int(button.textAlign()), 1);
    QCOMPARE(button.trianglePosition(), QtNavButton::TriangleRight);
    QCOMPARE(button.iconSize(), QSize(16, 16));
    QCOMPARE(button.lineWidth(), 5);
    QCOMPARE(button.linePosition(), QtNavButton::LineLeft);
    QCOMPARE(button.lineColor(), QColor(0, 187, 158));
    // With no brush set, the plain back colour is painted; buttonLookStates() shows 230, 230, 230
    // for this state and a brush taking over once it is set.
    QCOMPARE(button.normalBackBrush().style(), Qt::NoBrush);
}

void tst_QtNavWidgets::buttonSetters()
{
    QtNavButton button;
    // Four different numbers prove the order left, top, right, bottom; two swapped sides would
    // show up. The one-argument form below sets the sides to the same value.
    button.setPadding(1, 2, 3, 4);
    QCOMPARE(button.paddingLeft(), 1);
    QCOMPARE(button.paddingTop(), 2);
    QCOMPARE(button.paddingRight(), 3);
    QCOMPARE(button.paddingBottom(), 4);
    button.setPadding(7);
    QCOMPARE(button.paddingBottom(), 7);
    QCOMPARE(button.paddingLeft(), 7);

    // A negative length is ignored and the default of 5 stays, while 0 is a valid length. The icon
    // space follows the same rule with its default of 10.
    button.setTriangleLen(-1);
    QCOMPARE(button.triangleLen(), 5);
    button.setTriangleLen(0);
    QCOMPARE(button.triangleLen(), 0);
    button.setIconSpace(-1);
    QCOMPARE(button.iconSpace(), 10);
    button.setIconSpace(3);
    QCOMPARE(button.iconSpace(), 3);
}

void tst_QtNavWidgets::buttonLookStates()
{
    QtNavButton button;
    button.resize(120, 40);
    // Without the line and without text, the two sampled points show only background and icon:
    // (60, 3) is clear of the icon, and (14, 20) is inside it, as 16 rows centred in 40 cover y 12
    // to 27.
    button.setShowLine(false);
    QPixmap red(8, 8);
    red.fill(Qt::red);
    QPixmap blue(8, 8);
    blue.fill(Qt::blue);
    button.setIconNormal(red);
    button.setIconChecked(blue);

    QImage image = renderWidget(button);
    QCOMPARE(pixel(image, 60, 3), QColor(230, 230, 230));
    QCOMPARE(pixel(image, 14, 20), QColor(Qt::red)); // icon at x 10, centred, 16 x 16

    // The event is sent straight to the button, so the hover state changes at once and does not
    // depend on where the real cursor is.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&button, &enter);
    QVERIFY(button.isHover());
    image = renderWidget(button);
    QCOMPARE(pixel(image, 60, 3), QColor(130, 130, 130));
    QCOMPARE(pixel(image, 14, 20), QColor(130, 130, 130)); // no hover icon set

    button.setChecked(true); // checked wins over hover
    image = renderWidget(button);
    QCOMPARE(pixel(image, 60, 3), QColor(80, 80, 80));
    QCOMPARE(pixel(image, 14, 20), QColor(Qt::blue));

    button.setCheckedBackBrush(QBrush(Qt::yellow));
    image = renderWidget(button);
    QCOMPARE(pixel(image, 60, 3), QColor(Qt::yellow));

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    QVERIFY(!button.isHover());

    button.setShowLine(true);
    button.setLinePosition(QtNavButton::LineBottom);
    button.setLineSpace(5);
    image = renderWidget(button);
    // The default line width of 5 covers y 35 to 39 of the 40 rows, so y 38 is on the line, while
    // y 3 below still shows the brush.
    QCOMPARE(pixel(image, 60, 38), QColor(0, 187, 158)); // line along the bottom
    QCOMPARE(pixel(image, 60, 3), QColor(Qt::yellow));
}

void tst_QtNavWidgets::buttonTriangleOnlyWhenHoveredOrChecked()
{
    QtNavButton button;
    button.resize(120, 40);
    button.setShowTriangle(true);
    // With a length of 8 on a button 120 wide, x 118 at half height falls within the triangle at
    // the right edge. The same point is read before hovering to show that it is plain background
    // then.
    button.setTriangleLen(8);
    button.setTriangleColor(Qt::green);

    QImage image = renderWidget(button);
    QCOMPARE(pixel(image, 118, 20), QColor(230, 230, 230));

    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&button, &enter);
    image = renderWidget(button);
    QCOMPARE(pixel(image, 118, 20), QColor(Qt::green));

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    button.setChecked(true);
    button.setTrianglePosition(QtNavButton::TriangleTop);
    image = renderWidget(button);
    QCOMPARE(pixel(image, 60, 1), QColor(Qt::green));
    // The old place shows the checked back colour again, so changing the position moves the
    // triangle and does not add a second one.
    QCOMPARE(pixel(image, 118, 20), QColor(80, 80, 80));
}

void tst_QtNavWidgets::buttonIconSetterAlwaysRepaints()
{
    CountingNavButton button;
    button.resize(100, 30);
    button.show();
    // Paint events reach only a visible widget, so the counter means nothing before the window is
    // exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QPixmap pixmap(8, 8);
    pixmap.fill(Qt::red);
    button.setIconNormal(pixmap);
    QTRY_VERIFY(button.paints > 0);
    // Lets paints left over from showing the window arrive now. A late one after the reset below
    // would be taken for a repaint caused by the setter.
    QTest::qWait(100);

    button.paints = 0;
    button.setLineColor(button.lineColor()); // unchanged: no repaint
    // update() only queues a paint, so the event loop has to run for a while before a count of 0
    // proves anything.
    QTest::qWait(50);
    QCOMPARE(button.paints, 0);

    button.setIconNormal(pixmap); // the same picture still repaints
    QTRY_VERIFY(button.paints > 0);
}

void tst_QtNavWidgets::listReadsXml()
{
    const QString path = writeFile(QStringLiteral("nav.xml"),
        "<?xml version=\"1.0\"?>\n<nav>\n <layout>\n"
        "  <group label=\"First\" collapse=\"1\" info=\"7\">\n"
        "   <item label=\"One\" info=\"1\"/>\n   <item label=\"Two\"/>\n  </group>\n"
        "  <group label=\"Second\">\n   <item label=\"Three\" info=\"abcdef\"/>\n  </group>\n"
        " </layout>\n</nav>\n");
    QtNavListModel model;
    // Created before readData() so that it watches the model's change signals; an inconsistent
    // signal or index is reported as a test failure.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.readData(path);

    // "First" has collapse set to 1, so "One" and "Two" get no rows. "Second" has no collapse
    // attribute and counts as expanded, which makes "Three" visible as row 2.
    QCOMPARE(rowLabels(model), QStringList({"First", "Second", "Three"}));
    QCOMPARE(model.groups().size(), 2);
    TreeNode *first = rowNode(model, 0);
    QVERIFY(first->collapse);
    QCOMPARE(first->level, 1);
    QCOMPARE(first->info, QStringLiteral("7"));
    // Collapsing hides rows but keeps the nodes: both children are reachable through the group.
    QCOMPARE(first->children.size(), 2);
    QVERIFY(first->children.at(1)->last); // last child of a group that is not the last
    QCOMPARE(rowNode(model, 2)->level, 2);
    QVERIFY(rowNode(model, 2)->last);
    QCOMPARE(rowNode(model, 2)->info, QStringLiteral("abcdef"));
    QCOMPARE(model.index(0, 0).data(Qt::UserRole).userType(), qMetaTypeId<TreeNode *>());
    QVERIFY(!model.index(0, 0).data(Qt::DecorationRole).isValid());

    // collapse() toggles: this first call opens the collapsed group and inserts its two rows, and
    // the third call closes it again.
    model.collapse(model.index(0, 0));
    QCOMPARE(rowLabels(model), QStringList({"First", "One", "Two", "Second", "Three"}));
    QVERIFY(!rowNode(model, 1)->last);
    QVERIFY(rowNode(model, 2)->last);
    model.collapse(model.index(1, 0)); // an item: nothing happens
    QCOMPARE(model.rowCount(), 5);
    model.collapse(model.index(0, 0));
    QCOMPARE(rowLabels(model), QStringList({"First", "Second", "Three"}));
}

void tst_QtNavWidgets::listXmlWithoutLayoutEmpties()
{
    QtNavListModel model;
    // Each string is label, parent label, collapse flag and info, separated by bars. An empty
    // parent makes a group, so this is group "A" with the item "a".
    model.setItems({"A||0|", "a|A|0|"});
    QCOMPARE(model.rowCount(), 2);

    const QString path = writeFile(QStringLiteral("nolayout.xml"), "<nav><other label=\"x\"/></nav>");
    // Attached after setItems(), so it counts only what readData() does. A file that parses but
    // has no layout clears the model with one reset.
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.readData(path);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(reset.count(), 1);
}

void tst_QtNavWidgets::listXmlUnreadableKeepsContents_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("create");
    // The closing nav tag comes while group and layout are still open, so the text is not
    // well-formed XML. The second row has no content because its file is never created.
    QTest::newRow("does not parse") << QByteArray("<nav><layout><group label=\"x\"></nav>") << true;
    QTest::newRow("missing file") << QByteArray() << false;
}

void tst_QtNavWidgets::listXmlUnreadableKeepsContents()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, create);
    // filePath() only builds a path and creates nothing, and no test writes "none.xml".
    const QString path = create ? writeFile(QStringLiteral("bad.xml"), content) : m_dir.filePath("none.xml");

    QtNavListModel model;
    model.setItems({"A||0|", "a|A|0|"});
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.readData(path);
    QCOMPARE(rowLabels(model), QStringList({"A", "a"}));
    // No reset at all is expected, so a view keeps its selection and scroll position when a file
    // cannot be read.
    QCOMPARE(reset.count(), 0);
}

void tst_QtNavWidgets::listSetItems()
{
    QtNavListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // "B" has the flag 1, so "b1" exists but has no row. "x" names the parent "Z", which no group
    // has, so it is dropped. Three rows and two groups remain.
    model.setItems({"A||0|3", "a1|A|0|", "B||1|", "b1|B|0|1200", "x|Z|0|"});

    QCOMPARE(rowLabels(model), QStringList({"A", "a1", "B"}));
    QCOMPARE(rowNode(model, 0)->info, QStringLiteral("3"));
    QCOMPARE(rowNode(model, 1)->info, QString());
    QCOMPARE(rowNode(model, 1)->level, 2);
    QVERIFY(rowNode(model, 2)->collapse);
    QCOMPARE(model.groups().size(), 2);

    // Opening "B" at row 2 puts "b1" at row 3. Its info stays "1200" in the model; the shortening
    // happens in badgeText().
    model.collapse(model.index(2, 0));
    QCOMPARE(rowLabels(model), QStringList({"A", "a1", "B", "b1"}));
    QCOMPARE(QtNavListDelegate::badgeText(rowNode(model, 3)->info), QStringLiteral("999+"));

    model.setItems({});
    QCOMPARE(model.rowCount(), 4); // an empty list changes nothing
}

void tst_QtNavWidgets::listSetItemsSkipsShortStrings()
{
    QtNavListModel model;
    // The two-field strings are skipped. Fields past the fourth are ignored, so "extra" and "y"
    // appear nowhere and the infos are "2" and "x".
    model.setItems({"A|", "B||0|2|extra", "b|B|0|x|y", "Two|B"});
    QCOMPARE(rowLabels(model), QStringList({"B", "b"}));
    QCOMPARE(rowNode(model, 0)->info, QStringLiteral("2"));
    QCOMPARE(rowNode(model, 1)->info, QStringLiteral("x"));

    // A group without a label takes every group string as its item, itself included.
    model.setItems({"||0|", "G||0|"});
    // Both strings have an empty parent, which equals the first group's empty label, so that group
    // gets "" and "G" as items. The group "G" follows and has none, as no string names it as
    // parent.
    QCOMPARE(rowLabels(model), QStringList({"", "", "G", "G"}));
}

void tst_QtNavWidgets::listViewDoubleClickToggles()
{
    QtNavListView view;
    // The view starts without a model; setData() is what installs it.
    QVERIFY(!view.model());
    QVERIFY(view.hasMouseTracking());
    view.setData({"A||1|", "a1|A|0|", "a2|A|0|"});
    QCOMPARE(view.model(), view.navModel());
    QCOMPARE(view.itemDelegate(), view.navDelegate());
    QCOMPARE(view.model()->rowCount(), 1);

    // Emitting the signal by hand tests the connection from double click to collapse() without
    // needing a shown window or mouse positions.
    emit view.doubleClicked(view.model()->index(0, 0));
    QCOMPARE(rowLabels(*view.model()), QStringList({"A", "a1", "a2"}));
    emit view.doubleClicked(view.model()->index(0, 0));
    QCOMPARE(view.model()->rowCount(), 1);
}

void tst_QtNavWidgets::badgeText_data()
{
    QTest::addColumn<QString>("info");
    QTest::addColumn<QString>("expected");
    QTest::newRow("six letters") << "abcdef" << "abcd..";
    QTest::newRow("four letters") << "abcd" << "abcd";
    // The number test comes before the length test: otherwise "12345" would be cut to "1234.." and
    // "1000" would stay whole. "-12345" is not above 999, so it is treated as text and cut after
    // four characters.
    QTest::newRow("large number") << "12345" << "999+";
    QTest::newRow("one thousand") << "1000" << "999+";
    QTest::newRow("999") << "999" << "999";
    QTest::newRow("negative") << "-12345" << "-123..";
}

void tst_QtNavWidgets::badgeText()
{
    QFETCH(QString, info);
    QTEST(QtNavListDelegate::badgeText(info), "expected");
}

void tst_QtNavWidgets::listDelegatePaints()
{
    QtNavListView view;
    view.setFrameShape(QFrame::NoFrame);
    view.resize(240, 200);
    view.setData({"A||0|3", "a1|A|0|", "B||1|"});
    // Groups are 35 high and items 28, so the three rows take 35 + 28 + 35 = 98 of the 200 pixels.
    // The free space under the last row is needed for the separator check below.
    QCOMPARE(view.navDelegate()->sizeHint(QStyleOptionViewItem(), view.model()->index(0, 0)), QSize(50, 35));
    QCOMPARE(view.navDelegate()->sizeHint(QStyleOptionViewItem(), view.model()->index(1, 0)), QSize(50, 28));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    const QRect group = view.visualRect(view.model()->index(0, 0));
    QCOMPARE(group.height(), 35);
    QImage image = renderWidget(view);
    // visualRect() is relative to the viewport while the image covers the whole view, so this
    // offset is added to each sampled point.
    const QPoint offset = view.viewport()->geometry().topLeft();
    QCOMPARE(pixel(image, offset.x() + 150, offset.y() + group.top() + 3), QColor(239, 241, 250));
    // Badge: selected back colour at the right end of the group row.
    QCOMPARE(pixel(image, offset.x() + group.right() - 41, offset.y() + group.center().y()), QColor(133, 153, 216));
    // Separator just below a row; the next row paints over it, so look under the last one.
    const QRect last = view.visualRect(view.model()->index(2, 0));
    // The antialiased 1 px line straddles two pixel rows.
    const QColor line = pixel(image, offset.x() + 150, offset.y() + last.bottom() + 1);
    const QColor below = pixel(image, offset.x() + 150, offset.y() + last.bottom() + 4);
    // Antialiasing blends the line with what lies around it, so its colour is matched loosely.
    // Comparing it with a pixel 3 rows further down shows that there is a line at all.
    QVERIFY2(qAbs(line.red() - 214) <= 24 && qAbs(line.blue() - 224) <= 24, qPrintable(line.name()));
    QVERIFY(line != below);
    // Minus mark of the expanded group in the selected back colour.
    QCOMPARE(pixel(image, offset.x() + 10, offset.y() + (group.top() + group.bottom()) / 2 + 1),
             QColor(133, 153, 216));

    view.selectionModel()->select(view.model()->index(1, 0), QItemSelectionModel::ClearAndSelect);
    image = renderWidget(view);
    const QRect item = view.visualRect(view.model()->index(1, 0));
    QCOMPARE(pixel(image, offset.x() + 150, offset.y() + item.top() + 3), QColor(133, 153, 216));
}

void tst_QtNavWidgets::treeAddItem()
{
    QtNavTreeView tree;
    QStandardItemModel *model = tree.standardModel();
    QVERIFY(tree.isHeaderHidden());
    QVERIFY(!tree.rootIsDecorated());
    QCOMPARE(tree.editTriggers(), QAbstractItemView::NoEditTriggers);

    // nullptr selects the overload taking a parent item and adds at the top level. The other
    // overload takes the parent's text.
    QStandardItem *a = tree.addItem(QStringLiteral("Alpha"), nullptr);
    QStandardItem *b = tree.addItem(QStringLiteral("Beta"), nullptr);
    tree.addItem(QStringLiteral("Shared"), a);
    tree.addItem(QStringLiteral("Shared"), b);
    QCOMPARE(model->rowCount(), 2);

    // A parent given by text means every item with that text, so both "Shared" items get their own
    // "Leaf".
    tree.addItem(QStringLiteral("Leaf"), QStringLiteral("Shared"));
    QCOMPARE(a->child(0)->rowCount(), 1);
    QCOMPARE(b->child(0)->rowCount(), 1);
    QCOMPARE(a->child(0)->child(0)->text(), QStringLiteral("Leaf"));

    // The new items also match the text "Leaf". They must not be taken as parents in the same
    // call, or adding would never come to an end.
    tree.addItem(QStringLiteral("Leaf"), QStringLiteral("Leaf")); // children of new children stay single
    QCOMPARE(a->child(0)->child(0)->rowCount(), 1);
    QCOMPARE(a->child(0)->child(0)->child(0)->rowCount(), 0);

    // Without a matching parent nothing is added, not even at the top level. "alpha" fails because
    // the comparison is case-sensitive.
    tree.addItem(QStringLiteral("Orphan"), QStringLiteral("Nobody"));
    tree.addItem(QStringLiteral("Orphan"), QStringLiteral("alpha")); // exact text only
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(a->rowCount(), 1);
}

void tst_QtNavWidgets::treeInfoAndPaint()
{
    QWidget holder;
    QtNavTreeView tree(&holder);
    tree.setFrameShape(QFrame::NoFrame);
    QStandardItem *a = tree.addItem(QStringLiteral("Alpha"), nullptr);
    tree.addItem(QStringLiteral("Child"), a);
    tree.setItemInfo(QStringLiteral("Alpha"), QStringLiteral("5"));
    // A second info for the same text replaces the first one. An item that never got one, such as
    // "Child", gives an empty string.
    tree.setItemInfo(QStringLiteral("Alpha"), QStringLiteral("12"));
    QCOMPARE(tree.infoStr(a->index()), QStringLiteral("12"));
    QCOMPARE(tree.infoStr(a->child(0)->index()), QString());

    // Rows are filled across the whole band even when the view does not sit at the
    // left edge of its parent.
    tree.setGeometry(70, 0, 240, 120);
    // The tree ends at 70 + 240 = 310, so a holder 320 wide shows all of it. The image is still in
    // the tree's own coordinates, where x 2 and x 238 are near the two ends of the row.
    holder.resize(320, 120);
    holder.show();
    QVERIFY(QTest::qWaitForWindowExposed(&holder));
    const QRect row = tree.visualRect(a->index());
    QCOMPARE(row.height(), 30);
    const QImage image = renderWidget(tree);
    QCOMPARE(pixel(image, 150, row.top() + 2), QColor(QStringLiteral("#31495A")));
    QCOMPARE(pixel(image, 2, row.top() + 2), QColor(QStringLiteral("#31495A")));
    QCOMPARE(pixel(image, 238, row.top() + 2), QColor(QStringLiteral("#31495A")));
    QCOMPARE(pixel(image, row.right() - 41, row.center().y()), QColor(QStringLiteral("#18BD9B")));
    // Plus mark of the collapsed parent, in the normal text colour.
    QCOMPARE(pixel(image, row.left() + 12, (row.top() + row.bottom()) / 2 - 3), QColor(QStringLiteral("#F0F0F0")));
}

// Creates the application object that widgets need and runs the slots. The moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(tst_QtNavWidgets)
#include "tst_QtNavWidgets.moc"
