// Version dialog and the two spare modes of the mode-based main window.
#include "Screenshot.h"
#include "Shell/ChartsMode.h"
#include "Shell/MenuMode.h"
#include "Shell/VersionDialog.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTranslator>
#include <QtTest>

// The catalogues are a resource of the static ClientLib; pull them in.
static void initCatalogues()
{
    // The macro declares and calls a function in the global namespace, so it must not be moved
    // into a namespace.
    Q_INIT_RESOURCE(ClientLib_app_qm);
}

// Apart from translations(), the tests run without a translator and compare the untranslated
// source texts. Each builds its own dialog or mode, so no state passes between them.
class tst_VersionDialog : public QObject
{
    Q_OBJECT

private slots:
    void tableLayout();
    void tableIsReadOnlyAndSelectsRows();
    void tableHasFocusAndKeepsFrameDefaults();
    void chartsMode();
    void menuMode();
    void menuActionsDoNothing();
    void translations_data();
    void translations();
};

void tst_VersionDialog::tableLayout()
{
    VersionDialog dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Version"));
    QTableWidget *table = dialog.table();
    // The table serves as central widget and is also a direct child of the dialog, which therefore
    // deletes it.
    QCOMPARE(dialog.centralWidget(), table);
    QCOMPARE(table->parentWidget(), &dialog);
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->columnCount(), 2);
    QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("Node"));
    QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("Version"));
    QVERIFY(!table->verticalHeader()->isVisible() || table->verticalHeader()->isHidden());
    // isVisible() is false for any child of a dialog that has not been shown; isHidden() is what
    // proves the row header was hidden explicitly.
    QVERIFY(table->verticalHeader()->isHidden());

    QHeaderView *header = table->horizontalHeader();
    QCOMPARE(header->defaultAlignment(), Qt::AlignCenter);
    QCOMPARE(header->defaultSectionSize(), 240);
    // The node column stays at 240 and the version column takes the remaining width, so the size
    // of column 0 can be checked before the dialog is shown.
    QCOMPARE(header->sectionResizeMode(0), QHeaderView::Fixed);
    QCOMPARE(header->sectionResizeMode(1), QHeaderView::Stretch);
    QCOMPARE(header->sectionSize(0), 240);
    QCOMPARE(table->iconSize(), QSize(32, 32));

    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("Software Version"));
    QVERIFY(!table->item(0, 0)->icon().isNull());
    // An icon built from a missing file name is not null itself but yields a null pixmap, so both
    // checks are needed.
    QVERIFY(!table->item(0, 0)->icon().pixmap(32, 32).isNull());
    // The number is written out here and in the read-only test; both change together with the
    // version shown.
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("2.0.2"));
}

void tst_VersionDialog::tableIsReadOnlyAndSelectsRows()
{
    VersionDialog dialog(nullptr);
    QTableWidget *table = dialog.table();
    QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(!table->tabKeyNavigation());
    QVERIFY(!table->dragDropOverwriteMode());
    QCOMPARE(table->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);

    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Item rectangles are in viewport coordinates and depend on the final layout, so this is read
    // after the window is exposed, and the clicks go to the viewport, not to the table.
    const QRect cell = table->visualItemRect(table->item(0, 1));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    // One row of two columns: clicking a single cell must select both items.
    QCOMPARE(table->selectedItems().size(), 2); // the whole row

    // Tries the usual ways into editing one after another: double click, typing over the cell,
    // then Return.
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::keyClicks(table->viewport(), QStringLiteral("9.9.9"));
    QTest::keyClick(table->viewport(), Qt::Key_Return);
    // An open editor would be a line edit inside the viewport. The text check that follows covers
    // an edit that was opened and committed already.
    QVERIFY(table->viewport()->findChildren<QLineEdit *>().isEmpty()); // no editor opened
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("2.0.2"));

    TestSupport::saveScreenshot(&dialog, QStringLiteral("version-dialog"));
}

void tst_VersionDialog::tableHasFocusAndKeepsFrameDefaults()
{
    // A plain frame serves as the reference, so size and flags are compared with the library's
    // current defaults rather than with fixed numbers.
    QCanpool::FancyDialog plain(nullptr);
    VersionDialog dialog(nullptr);
    QCOMPARE(dialog.size(), plain.size());
    QCOMPARE(dialog.windowFlags(), plain.windowFlags());

    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.activateWindow();
    // focusWidget() names the child that holds focus within this window, so the check does not
    // depend on the window manager making the dialog active.
    QCOMPARE(dialog.focusWidget(), dialog.table());
}

void tst_VersionDialog::chartsMode()
{
    // Declared before the mode, so the mode is destroyed first and detaches itself; in the
    // opposite order the owner would try to delete an object on the stack.
    QWidget owner;
    ChartsMode mode(&owner);
    QCOMPARE(mode.parent(), &owner);
    QCOMPARE(mode.objectName(), QStringLiteral("ChartsMode"));
    QCOMPARE(mode.name(), QStringLiteral("Charts"));
    QVERIFY(!mode.icon().pixmap(32, 32).isNull());
    // Unlike MenuMode, this mode offers no menu, so code using menu() must accept null.
    QVERIFY(!mode.menu());
}

void tst_VersionDialog::menuMode()
{
    QWidget owner;
    MenuMode mode(&owner);
    QCOMPARE(mode.parent(), &owner);
    QCOMPARE(mode.objectName(), QStringLiteral("MenuMode"));
    QCOMPARE(mode.name(), QStringLiteral("Tools"));
    QVERIFY(!mode.icon().pixmap(32, 32).isNull());
    QMenu *menu = mode.menu();
    QVERIFY(menu);
    QCOMPARE(menu->toolTip(), QStringLiteral("qcanpool menu mode"));
    QStringList texts;
    // The texts are collected in menu order, so the comparison fixes the sequence of the actions
    // as well as their names.
    for (QAction *action : menu->actions())
        texts << action->text();
    QCOMPARE(texts, QStringList({"Action1", "Action2", "Action3", "Action4"}));

    MenuMode orphan(nullptr); // a mode without a parent still owns its menu
    QVERIFY(orphan.menu());
}

void tst_VersionDialog::menuActionsDoNothing()
{
    MenuMode mode(nullptr);
    // Triggering the actions must neither emit changed() nor alter the mode's name or its number
    // of actions.
    QSignalSpy changed(&mode, &QCanpool::FancyMode::changed);
    for (QAction *action : mode.menu()->actions())
        action->trigger();
    QCOMPARE(changed.count(), 0);
    QCOMPARE(mode.name(), QStringLiteral("Tools"));
    QCOMPARE(mode.menu()->actions().size(), 4);
}

// The language becomes part of the resource name, so "zh_CN" loads :/qm/app_zh_CN.qm. The expected
// texts are matched by position and must keep the order in which translations() collects them.
void tst_VersionDialog::translations_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("expected"); // title, node header, row text, charts, tools
    // Every text reads Chinese in a Chinese session, the spare modes' names too.
    QTest::newRow("zh_CN") << "zh_CN" << QStringList({"版本", "节点", "软件版本", "图表", "工具"});
    QTest::newRow("zh_HK") << "zh_HK" << QStringList({"版本", "節點", "軟體版本", "圖表", "工具"});
}

void tst_VersionDialog::translations()
{
    QFETCH(QString, language);
    // Must come before load(), which would not find the file while the resource is unregistered.
    initCatalogues();
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/qm/app_%1.qm").arg(language)));
    // Installed before the dialog and modes are built, because texts translated during
    // construction do not change when a translator is added later.
    QVERIFY(QCoreApplication::installTranslator(&translator));

    VersionDialog dialog(nullptr);
    ChartsMode charts(nullptr);
    MenuMode tools(nullptr);
    // Read while the translator is still installed; the comparison then works on these copies.
    const QStringList seen{dialog.windowTitle(), dialog.table()->horizontalHeaderItem(0)->text(),
                           dialog.table()->item(0, 0)->text(), charts.name(), tools.name()};
    QCoreApplication::removeTranslator(&translator);
    // Compares with the "expected" column of the current row.
    QTEST(seen, "expected");
}

QTEST_MAIN(tst_VersionDialog)
#include "tst_VersionDialog.moc"
