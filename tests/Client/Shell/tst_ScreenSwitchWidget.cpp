// Wall tab bar: tab order by group index, current index and its signal, removing, clearing,
// close buttons, renaming with elision, paging.
#include "Screenshot.h"
#include "Common/ScreenSwitchWidget.h"
#include "Common/ShellResources.h"
#include "ui_ScreenSwitchWidget.h"

#include <QFile>
#include <QListWidget>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

namespace {

// Groups of the tabs from left to right. Position and group are separate things in this bar, so
// the tests compare the whole list.
QList<int> order(const ScreenSwitchWidget &bar)
{
    QList<int> list;
    for (int i = 0; i < bar.count(); ++i)
        list << bar.button(i)->getIndex();
    return list;
}

// Counts over all tabs: a second checked button beside the right one would slip past a look at a
// single tab.
int checkedCount(const ScreenSwitchWidget &bar)
{
    int n = 0;
    for (int i = 0; i < bar.count(); ++i)
        n += bar.button(i)->isChecked();
    return n;
}

// Finds a tab by its group, since its position shifts as tabs are added or removed: in the order
// {0, 5, 2} group 5 is at position 1. Null when no tab has the group, so callers that use the
// result directly must ask for a group they added.
ScreenSwitchButton *tabOf(const ScreenSwitchWidget &bar, int group)
{
    for (int i = 0; i < bar.count(); ++i)
        if (bar.button(i)->getIndex() == group)
            return bar.button(i);
    return nullptr;
}

} // namespace

// Every test builds a bar of its own on the stack, so no tab, current index or spy count carries
// over to the next one.
class tst_ScreenSwitchWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void form();
    void addOrder_data();
    void addOrder();
    void clickAndSetCurrent();
    void setCurrentUnknownGroup();
    void removeCurrentTab();
    void clearResets();
    void closeButtons();
    void longNamesElided();
    void renaming();
    void paging();
};

void tst_ScreenSwitchWidget::initTestCase()
{
    // Runs once, before the first bar is built; form() then expects the :/tools pictures to be
    // there.
    initShellResources();
}

void tst_ScreenSwitchWidget::form()
{
    ScreenSwitchWidget bar;
    auto *ui = bar.ui();
    QCOMPARE(bar.objectName(), QStringLiteral("ScreenSwitchWidget"));
    // Two separate notions of "current", both -1 at the start: currentIndex() is the group chosen
    // by click or setCurrentIndex(), getCurrentIndex() follows the current item of the list
    // widget.
    QCOMPARE(bar.currentIndex(), -1);
    QCOMPARE(bar.getCurrentIndex(), -1);
    QCOMPARE(ui->listWidget->flow(), QListView::LeftToRight);
    QCOMPARE(ui->listWidget->viewMode(), QListView::IconMode);
    QVERIFY(!ui->listWidget->isWrapping());
    QCOMPARE(ui->listWidget->spacing(), 4);
    QCOMPARE(ui->listWidget->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(ui->listWidget->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // InternalMove lets a tab be dragged only within this list.
    QCOMPARE(ui->listWidget->dragDropMode(), QAbstractItemView::InternalMove);
    QCOMPARE(ui->toolButtonPageUp->toolTip(), QStringLiteral("上一页"));
    QCOMPARE(ui->toolButtonPageDown->toolTip(), QStringLiteral("下一页"));
    QVERIFY(!ui->toolButtonPageUp->icon().isNull());
    QVERIFY(!ui->toolButtonPageDown->icon().isNull());
    // A QIcon made from a missing file can still be non-null, so the pictures themselves are
    // looked up too.
    QVERIFY(QFile::exists(QStringLiteral(":/tools/page-up")));
    QVERIFY(QFile::exists(QStringLiteral(":/tools/page-down")));

    bar.add(QStringLiteral("墙1"), 0, true);
    ScreenSwitchButton *tab = bar.button(0);
    QCOMPARE(tab->width(), 180);
    // As a child of the viewport the button scrolls with its item. Its width of 180 equals the
    // width in the item's size hint, so neighbouring tabs do not overlap.
    QCOMPARE(tab->parentWidget(), ui->listWidget->viewport());
    QCOMPARE(ui->listWidget->item(0)->sizeHint(), QSize(180, 32));
    QVERIFY(!tab->toolButton()->icon().isNull());
}

// The rows fit one rule: a new tab goes right behind the leading run of tabs whose group equals
// their position (0, 1, 2, ...), whatever its own group is.
void tst_ScreenSwitchWidget::addOrder_data()
{
    QTest::addColumn<QList<int>>("groups");
    QTest::addColumn<QList<int>>("expected");

    QTest::newRow("run then gap") << QList<int> {0, 1, 2, 5} << QList<int> {0, 1, 2, 5};
    // The run 0, 1, 2 is three long, so 4 goes to position 3 and pushes 5 to the right.
    QTest::newRow("fills before the gap") << QList<int> {0, 1, 2, 5, 4} << QList<int> {0, 1, 2, 4, 5};
    // After {0, 2} the run is just the 0, because position 1 holds group 2; 5 therefore goes to
    // position 1, ahead of 2.
    QTest::newRow("after the run of 0") << QList<int> {0, 2, 5} << QList<int> {0, 5, 2};
    // Position 0 holds 3, so there is no run and 4 goes to the front.
    QTest::newRow("no zero: always first") << QList<int> {3, 4} << QList<int> {4, 3};
}

void tst_ScreenSwitchWidget::addOrder()
{
    QFETCH(QList<int>, groups);
    QFETCH(QList<int>, expected);

    ScreenSwitchWidget bar;
    for (int g : groups)
        bar.add(QStringLiteral("墙%1").arg(g + 1), g, true);
    QCOMPARE(order(bar), expected);
}

void tst_ScreenSwitchWidget::clickAndSetCurrent()
{
    ScreenSwitchWidget bar;
    bar.resize(900, 40);
    for (int g = 0; g < 3; ++g)
        bar.add(QStringLiteral("墙%1").arg(g + 1), g, false);
    bar.show();
    // Attached after the tabs are added, so the counts below cover only the clicks and calls that
    // follow.
    QSignalSpy changed(&bar, &ScreenSwitchWidget::currentIndexChanged);

    tabOf(bar, 1)->click();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.last().at(0).toInt(), 1);
    QCOMPARE(bar.currentIndex(), 1);
    QVERIFY(tabOf(bar, 1)->isChecked());

    // The tab that already is current: nothing.
    tabOf(bar, 1)->click();
    QCOMPARE(changed.count(), 1);

    // setCurrentIndex announces even the current one.
    bar.setCurrentIndex(1);
    QCOMPARE(changed.count(), 2);
    bar.setCurrentIndex(2);
    QCOMPARE(changed.count(), 3);
    QCOMPARE(changed.last().at(0).toInt(), 2);
    QVERIFY(tabOf(bar, 2)->isChecked());
    QCOMPARE(checkedCount(bar), 1);
    // The list's own current item is not the bar's current index.
    QCOMPARE(bar.getCurrentIndex(), -1);
    // Moves the list's current item without going through the bar's own choice; getCurrentIndex()
    // follows it.
    bar.ui()->listWidget->setCurrentRow(0);
    QCOMPARE(bar.getCurrentIndex(), 0);
    TestSupport::saveScreenshot(&bar, QStringLiteral("screen_switch_bar"));
}

void tst_ScreenSwitchWidget::setCurrentUnknownGroup()
{
    ScreenSwitchWidget bar;
    bar.add(QStringLiteral("a"), 0, false);
    // Done before the spy exists, because setCurrentIndex() emits the signal itself.
    bar.setCurrentIndex(0);
    QSignalSpy changed(&bar, &ScreenSwitchWidget::currentIndexChanged);
    bar.setCurrentIndex(9);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(bar.currentIndex(), 0);
    QVERIFY(bar.button(0)->isChecked());
}

void tst_ScreenSwitchWidget::removeCurrentTab()
{
    ScreenSwitchWidget bar;
    for (int g = 0; g < 3; ++g)
        bar.add(QStringLiteral("墙%1").arg(g + 1), g, true);
    bar.setCurrentIndex(1);
    QSignalSpy changed(&bar, &ScreenSwitchWidget::currentIndexChanged);
    // A QPointer turns null when its object is destroyed. No event loop runs before the check, so
    // remove() has to delete the button before it returns.
    QPointer<ScreenSwitchButton> removed = tabOf(bar, 1);

    bar.remove(1);
    QVERIFY(!removed);
    QCOMPARE(order(bar), (QList<int> {0, 2}));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(checkedCount(bar), 0);
    // Removing the current tab picks no successor and emits nothing: the index keeps the removed
    // group 1 with no tab checked, and choosing the next tab is left to the caller.
    QCOMPARE(bar.currentIndex(), 1);
    bar.remove(7); // no such tab
    QCOMPARE(bar.count(), 2);

    // Group 2 differs from the kept index 1, so the click counts as a change.
    tabOf(bar, 2)->click();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.last().at(0).toInt(), 2);
}

void tst_ScreenSwitchWidget::clearResets()
{
    ScreenSwitchWidget bar;
    bar.add(QStringLiteral("a"), 0, false);
    bar.add(QStringLiteral("b"), 1, false);
    bar.setCurrentIndex(1);
    QPointer<ScreenSwitchButton> tab = bar.button(0);
    QSignalSpy changed(&bar, &ScreenSwitchWidget::currentIndexChanged);
    bar.clear();
    QVERIFY(!tab);
    QCOMPARE(bar.count(), 0);
    // Unlike remove(), clear() also resets the index to -1, equally without a signal.
    QCOMPARE(bar.currentIndex(), -1);
    QCOMPARE(changed.count(), 0);
    bar.setClosable(true); // no tab: nothing
}

void tst_ScreenSwitchWidget::closeButtons()
{
    ScreenSwitchWidget bar;
    bar.add(QStringLiteral("a"), 0, false);
    bar.add(QStringLiteral("b"), 1, true);
    bar.add(QStringLiteral("c"), 2, true);
    bar.show();
    // isVisible() is true only when the parents are shown as well, hence show() above. The third
    // argument of add() decides whether a tab has a close button.
    QVERIFY(!bar.button(0)->toolButton()->isVisible());
    QVERIFY(bar.button(1)->toolButton()->isVisible());

    QSignalSpy deleted(&bar, &ScreenSwitchWidget::deleteIndex);
    QSignalSpy changed(&bar, &ScreenSwitchWidget::currentIndexChanged);
    // The close button only asks: deleteIndex carries the group, while the tab stays, and is not
    // selected, until someone calls remove().
    bar.button(2)->toolButton()->click();
    QCOMPARE(deleted.count(), 1);
    QCOMPARE(deleted.last().at(0).toInt(), 2);
    QCOMPARE(bar.count(), 3);
    QCOMPARE(changed.count(), 0);

    bar.setClosable(false);
    QVERIFY(!bar.button(1)->toolButton()->isVisible());
    QVERIFY(!bar.button(2)->toolButton()->isVisible());
    bar.setClosable(true);
    // Switching closing back on does not give a button to the tab that was added without one.
    QVERIFY(!bar.button(0)->toolButton()->isVisible());
    QVERIFY(bar.button(1)->toolButton()->isVisible());
}

void tst_ScreenSwitchWidget::longNamesElided()
{
    ScreenSwitchWidget bar;
    const QString name = QStringLiteral("一个名字非常非常非常长的拼接墙，远远超过一百四十像素");
    bar.add(name, 0, true);
    ScreenSwitchButton *tab = bar.button(0);
    QVERIFY(tab->text() != name);
    // U+2026 is the ellipsis. The shortened text must fit 140 of the tab's 180 pixels in the tab's
    // own font, and the tool tip keeps the full name.
    QVERIFY(tab->text().endsWith(QChar(0x2026)));
    QVERIFY(tab->fontMetrics().horizontalAdvance(tab->text()) <= 140);
    QCOMPARE(tab->toolTip(), name);

    bar.add(QStringLiteral("短"), 1, true);
    QCOMPARE(tabOf(bar, 1)->text(), QStringLiteral("短"));
}

void tst_ScreenSwitchWidget::renaming()
{
    ScreenSwitchWidget bar;
    bar.add(QStringLiteral("a"), 0, false);
    bar.add(QStringLiteral("b"), 1, false);
    bar.setItemText(1, QStringLiteral("新名字"));
    QCOMPARE(tabOf(bar, 1)->text(), QStringLiteral("新名字"));
    QCOMPARE(tabOf(bar, 1)->toolTip(), QStringLiteral("新名字"));

    bar.setCurrentText(QStringLiteral("x")); // no current item: nothing
    QCOMPARE(tabOf(bar, 0)->text(), QStringLiteral("a"));
    // setCurrentText() renames the list's current item; currentIndex() plays no part, as no group
    // has been chosen here.
    bar.ui()->listWidget->setCurrentRow(0);
    bar.setCurrentText(QStringLiteral("x"));
    QCOMPARE(tabOf(bar, 0)->text(), QStringLiteral("x"));
}

void tst_ScreenSwitchWidget::paging()
{
    ScreenSwitchWidget bar;
    // Twelve tabs of 180 pixels need at least 2160, far more than the 600 of the bar, so there is
    // something to scroll.
    bar.resize(600, 40);
    for (int g = 0; g < 12; ++g)
        bar.add(QStringLiteral("墙%1").arg(g + 1), g, false);
    bar.show();
    // The scroll range depends on the laid-out list, so it is read only once the window is
    // exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QScrollBar *scroll = bar.ui()->listWidget->horizontalScrollBar();
    scroll->setValue(0);
    QVERIFY(scroll->maximum() > 0);

    bar.ui()->toolButtonPageUp->click();
    QCOMPARE(scroll->value(), 0);
    bar.ui()->toolButtonPageDown->click();
    QCOMPARE(scroll->value(), qMin(scroll->pageStep(), scroll->maximum()));
    // More clicks than there are tabs, enough to reach the right end, where further clicks must
    // change nothing.
    for (int i = 0; i < 20; ++i)
        bar.ui()->toolButtonPageDown->click();
    QCOMPARE(scroll->value(), scroll->maximum());
    bar.ui()->toolButtonPageDown->click();
    QCOMPARE(scroll->value(), scroll->maximum());
    bar.ui()->toolButtonPageUp->click();
    // Paging back starts from the clamped end, not from the sum of all the clicks.
    QCOMPARE(scroll->value(), qMax(0, scroll->maximum() - scroll->pageStep()));
}

QTEST_MAIN(tst_ScreenSwitchWidget)
#include "tst_ScreenSwitchWidget.moc"
