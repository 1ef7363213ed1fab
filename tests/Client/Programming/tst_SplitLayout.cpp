// Split layouts and input groups on the Programming page against the simulated chassis: the
// ten-entry layout menu, every fixed layout drawn as its virtual screens on a 4 x 4 wall, a
// refused layout, the custom layout edited by dropping and dragging, saved to the layout file
// and read back, a refused layout write, and the input group dialog's write and refusal.
#include "SceneTest.h"
#include "WallFixture.h"

#include "Programming/AddInputGroupDialog.h"
#include "FakeChassis.h"
#include "FakeFileStore.h"
#include "FakeProcessor.h"
#include "InputGroupManager.h"
#include "Screenshot.h"
#include "Common/ScreenSwitchWidget.h"
#include "UICanvasItemManager.h"
#include "UICanvasScreenItem.h"
#include "UICanvasVirtualScreenItem.h"
#include "VirtualScreenManager.h"
#include "ui_AddInputGroupDialog.h"
#include "ui_InputSignalWidget.h"

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace ProgrammingTest;
using namespace SceneTest;

namespace {

QString rectText(const QPointF &pos, const QSize &size)
{
    return QStringLiteral("%1,%2 %3x%4").arg(pos.x()).arg(pos.y()).arg(size.width()).arg(size.height());
}

} // namespace

class tst_SplitLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void layoutMenu();
    void layoutMenuMarksCurrent();
    void fixedLayouts_data();
    void fixedLayouts();
    void layoutRefused();
    void customLayoutEdited();
    void customLayoutWriteRefused();
    void customLayoutKeepsFirstOfOneKey();
    void inputGroupDialog();
    void inputGroupWriteRefused();
    void damagedLayoutFileReplacedWhenAgreed();
    void damagedGroupFileReplacedWhenAgreed();

private:
    EditWindow *page() const { return m_harness->editWindow(); }
    QAction *layoutAction(const QString &text) const;
    // "x,y wxh #index" of the virtual screens in index order.
    QStringList virtualScreens() const;
    QStringList windowRects() const;

    std::unique_ptr<PageHarness> m_harness;
};

void tst_SplitLayout::initTestCase()
{
    PageHarness::Options options;
    options.deviceType = 64;
    m_harness = std::make_unique<PageHarness>(options);
    FakeChassis *chassis = m_harness->chassis();
    chassis->setDevice(2, 64);
    for (int slot = 0; slot < 3; ++slot)
        chassis->setInputCard(slot, {1, "H", "M", "F"});
    for (int slot = 0; slot < 4; ++slot)
        chassis->setOutputCard(slot, {1, "H", "M", "F"});
    QList<int> outputs;
    for (int k = 0; k < 16; ++k)
        outputs << k;
    chassis->setGroup(WallFixture::wall(0, QStringLiteral("Wall"), 4, 4, outputs));
    chassis->setCurrentGroup(0);
    QVERIFY(m_harness->login());
    QCOMPARE(m_harness->view()->sceneRect(), QRectF(0, 0, 7680, 4320));
}

void tst_SplitLayout::init()
{
    if (page()->ui()->pushButtonSplitLayoutEdit->isChecked())
        page()->ui()->pushButtonSplitLayoutEdit->click();
    m_harness->files()->setRefuseWrite(false);
    m_harness->chassis()->replay("{Smode:1,0}");
    m_harness->chassis()->setWindows({});
    QVERIFY(m_harness->reload());
    QCOMPARE(page()->splitLayout(), 0);
    m_harness->clearLines();
}

QAction *tst_SplitLayout::layoutAction(const QString &text) const
{
    QMenu *menu = page()->ui()->pushButtonSplitLayout->menu();
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

QStringList tst_SplitLayout::virtualScreens() const
{
    QMap<int, QString> byIndex;
    for (const QString &name : m_harness->names(QStringLiteral("VirtualScreenNode"))) {
        auto *item = qobject_cast<UICanvasVirtualScreenItem *>(m_harness->canvas()->getCanvasItem(name).data());
        if (item && !(item->flags() & QGraphicsItem::ItemIsSelectable))
            byIndex.insert(item->getIndex(), rectText(item->pos(), item->size()));
    }
    return byIndex.values();
}

QStringList tst_SplitLayout::windowRects() const
{
    QStringList out;
    for (UICanvasWindowItem *item : m_harness->windowItems()) {
        const NET_SDK::WINDOW_INFO info = item->getWindowInfo();
        out << QStringLiteral("%1,%2 %3x%4").arg(info.x).arg(info.y).arg(info.w).arg(info.h);
    }
    return out;
}

void tst_SplitLayout::layoutMenu()
{
    QStringList entries;
    for (QAction *action : page()->ui()->pushButtonSplitLayout->menu()->actions())
        entries << QStringLiteral("%1=%2").arg(action->text()).arg(action->data().toInt());
    QCOMPARE(entries, (QStringList{"自由拼接=0", "整屏模式=2", "2画面1=3", "2画面2=4", "4画面1=5", "4画面2=6",
                                   "4画面3=7", "6画面=8", "9画面=9", "自定义=1"}));
    QVERIFY(page()->ui()->pushButtonSplitLayout->isEnabled());
    QVERIFY(page()->ui()->pushButtonSplitLayoutEdit->isHidden());
    QVERIFY(page()->ui()->pushButtonSplitLayoutSave->isHidden());
    QVERIFY(layoutAction(QStringLiteral("自由拼接"))->isChecked());
}

// The menu marks the layout the wall shows: its icon is drawn on the mark colour, the others
// are not.
void tst_SplitLayout::layoutMenuMarksCurrent()
{
    QPushButton *button = page()->ui()->pushButtonSplitLayout;
    QMenu *menu = button->menu();
    for (const QString &chosen : {QStringLiteral("4画面1"), QStringLiteral("自定义"), QStringLiteral("自由拼接")}) {
        layoutAction(chosen)->trigger();
        QStringList marked;
        QImage shot;
        QTimer grab;
        connect(&grab, &QTimer::timeout, [&] {
            if (QApplication::activePopupWidget() != menu)
                return;
            grab.stop();
            shot = menu->grab().toImage();
            for (QAction *action : menu->actions()) {
                const QRect row = menu->actionGeometry(action);
                int mark = 0;
                for (int y = row.top(); y <= row.bottom(); ++y) {
                    for (int x = row.left(); x < row.left() + row.height() + 4; ++x) {
                        const QColor c = shot.pixelColor(x, y);
                        mark += qAbs(c.red() - 30) < 16 && qAbs(c.green() - 144) < 16 && qAbs(c.blue() - 255) < 16;
                    }
                }
                if (mark > 20)
                    marked << action->text();
            }
            menu->close();
        });
        grab.start(10);
        button->showMenu();
        QCOMPARE(marked, QStringList{chosen});
        if (chosen == QStringLiteral("4画面1"))
            QVERIFY(shot.save(TestSupport::screenshotDir() + QStringLiteral("/layout_menu_marked.png")));
    }
}

void tst_SplitLayout::fixedLayouts_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("screens");
    QTest::newRow("full") << "整屏模式" << 2 << QStringList{"0,0 7680x4320"};
    QTest::newRow("2-1") << "2画面1" << 3 << QStringList{"0,0 3840x4320", "3840,0 3840x4320"};
    QTest::newRow("2-2") << "2画面2" << 4 << QStringList{"0,0 7680x4320", "5280,2970 1920x1080"};
    QTest::newRow("4-1") << "4画面1" << 5
                         << QStringList{"0,0 3840x2160", "3840,0 3840x2160", "0,2160 3840x2160", "3840,2160 3840x2160"};
    QTest::newRow("4-2") << "4画面2" << 6
                         << QStringList{"0,0 5120x4320", "5120,0 2560x1440", "5120,1440 2560x1440", "5120,2880 2560x1440"};
    QTest::newRow("4-3") << "4画面3" << 7
                         << QStringList{"0,0 7680x2880", "0,2880 2560x1440", "2560,2880 2560x1440", "5120,2880 2560x1440"};
    QTest::newRow("6") << "6画面" << 8
                       << QStringList{"0,0 5120x2880", "5120,0 2560x1440", "5120,1440 2560x1440", "0,2880 2560x1440",
                                      "2560,2880 2560x1440", "5120,2880 2560x1440"};
    QStringList nine;
    for (int k = 0; k < 3; ++k) {
        for (int l = 0; l < 3; ++l)
            nine << QStringLiteral("%1,%2 2560x1440").arg(2560 * l).arg(1440 * k);
    }
    QTest::newRow("9") << "9画面" << 9 << nine;
    QTest::newRow("free") << "自由拼接" << 0 << QStringList();
}

// Each fixed layout, chosen from the menu, is sent once and drawn as its virtual screens;
// choosing it again sends nothing and draws it anew. Screens take drops only in free
// splicing; windows are not resizable under a fixed layout.
void tst_SplitLayout::fixedLayouts()
{
    QFETCH(QString, entry);
    QFETCH(int, code);
    QFETCH(QStringList, screens);
    m_harness->chassis()->setWindows({WallFixture::window(0, 0, 0, 1, 0, 0, 1920, 1080)});
    QVERIFY(m_harness->reload());
    m_harness->clearLines();
    QAction *action = layoutAction(entry);
    QVERIFY(action);
    action->trigger();
    QCOMPARE(m_harness->lines(), code == 0 ? QStringList() : QStringList{QStringLiteral("{Smode:1,%1}").arg(code)});
    QCOMPARE(m_harness->chassis()->group(0).mode, code);
    QCOMPARE(page()->splitLayout(), code);
    QCOMPARE(virtualScreens(), screens);
    QVERIFY(action->isChecked());
    QCOMPARE(page()->ui()->pushButtonSplitLayout->icon().pixmap(20).toImage(), action->icon().pixmap(20).toImage());
    for (UICanvasScreenItem *screen : m_harness->screenItems())
        QCOMPARE(screen->isCustomPaint(), code == 0);
    QCOMPARE(m_harness->windowItem(0)->isItemResizeable(), code == 0);
    QVERIFY(page()->ui()->pushButtonSplitLayoutEdit->isHidden());

    m_harness->clearLines();
    action->trigger();
    QCOMPARE(m_harness->lines(), QStringList());
    QCOMPARE(virtualScreens(), screens);
    QCOMPARE(m_harness->names(QStringLiteral("VirtualScreenNode")).size(), screens.size());
}

void tst_SplitLayout::layoutRefused()
{
    layoutAction(QStringLiteral("4画面1"))->trigger();
    m_harness->clearLines();
    m_harness->chassis()->refuseNext("Smode");
    QString box;
    answerBox(&box);
    layoutAction(QStringLiteral("9画面"))->trigger();
    QCOMPARE(m_harness->lines(), QStringList{"{Smode:1,9}"});
    QCOMPARE(box, QStringLiteral("切换大屏布局失败！"));
    QCOMPARE(page()->splitLayout(), 5);
    QCOMPARE(virtualScreens().size(), 4);
    QVERIFY(layoutAction(QStringLiteral("4画面1"))->isChecked());
}

// The custom layout: edited as window items (dropped inputs, a dragged rectangle) without a
// word to the processor, saved to "Layout.dat", shown as virtual screens, read back.
void tst_SplitLayout::customLayoutEdited()
{
    Ui::EditWindow *ui = page()->ui();
    m_harness->chassis()->setWindows({WallFixture::window(0, 0, 0, 2, 100, 100, 960, 540)});
    QVERIFY(m_harness->reload());
    m_harness->clearLines();
    const int writes = m_harness->files()->writeCount(QStringLiteral("Layout.dat"));
    layoutAction(QStringLiteral("自定义"))->trigger();
    QCOMPARE(m_harness->lines(), QStringList{"{Smode:1,1}"});
    m_harness->clearLines();
    QVERIFY(!ui->pushButtonSplitLayoutEdit->isHidden());
    QCOMPARE(virtualScreens(), QStringList());
    QCOMPARE(windowRects(), QStringList{"100,100 960x540"});
    // Without a stored layout the screens are all the wall shows: they are drawn, but an input
    // dropped on one opens nothing.
    for (UICanvasScreenItem *screen : m_harness->screenItems())
        QVERIFY(screen->isCustomPaint() && !screen->acceptDrops());
    QVERIFY(!dropInput(*m_harness, 1, -1, QPointF(2880, 1620)));
    QCOMPARE(m_harness->lines(), QStringList());
    QVERIFY(!TestSupport::saveScreenshot(page()->window(), QStringLiteral("custom_layout_screens")).isEmpty());

    ui->pushButtonSplitLayoutEdit->click();
    QVERIFY(page()->isEditVirtualScreen());
    QCOMPARE(ui->pushButtonSplitLayoutEdit->text(), QStringLiteral("取消编辑"));
    for (QWidget *hidden : {static_cast<QWidget *>(ui->pushButtonClear), static_cast<QWidget *>(ui->pushButtonSave),
                            static_cast<QWidget *>(ui->pushButtonOSD), static_cast<QWidget *>(ui->pushButtonBKG),
                            static_cast<QWidget *>(ui->pushButtonSplitLayout)})
        QVERIFY(hidden->isHidden());
    QVERIFY(!ui->pushButtonSplitLayoutSave->isHidden());
    QVERIFY(!ui->screenSwitchWidget->isEnabled());
    QVERIFY(!page()->leftWidget()->isEnabled());
    QVERIFY(!ui->inputPreviewWidget->isEnabled());
    QCOMPARE(windowRects(), QStringList());
    for (UICanvasScreenItem *screen : m_harness->screenItems())
        QVERIFY(screen->isCustomPaint() && screen->acceptDrops());

    QVERIFY(dropInput(*m_harness, 1, -1, QPointF(960, 540)));
    QVERIFY(dropInput(*m_harness, 2, -1, QPointF(2880, 540)));
    QCOMPARE(windowRects(), (QStringList{"0,0 1920x1080", "1920,0 1920x1080"}));
    UICanvasWindowItem *second = m_harness->windowItem(1);
    m_harness->view()->scene()->clearSelection();
    second->setSelected(true);
    CanvasTest::drag(m_harness->view(), QPointF(2880, 540), QPointF(2880 + 1000, 540 + 2000));
    const NET_SDK::WINDOW_INFO dragged = m_harness->windowItem(1)->getWindowInfo();
    QVERIFY(dragged.x > 2500 && dragged.y > 1800);
    QCOMPARE(m_harness->lines(), QStringList());
    const QStringList edited = windowRects();

    QVERIFY(!TestSupport::saveScreenshot(page()->window(), QStringLiteral("custom_layout_editing")).isEmpty());

    ui->pushButtonSplitLayoutSave->click();
    QCOMPARE(m_harness->files()->writeCount(QStringLiteral("Layout.dat")), writes + 1);
    QTRY_VERIFY(!ui->pushButtonSplitLayoutEdit->isChecked());
    QCOMPARE(ui->pushButtonSplitLayoutEdit->text(), QStringLiteral("编辑布局"));
    QVERIFY(ui->pushButtonSplitLayoutSave->isHidden());
    QVERIFY(ui->screenSwitchWidget->isEnabled());
    QVERIFY(page()->leftWidget()->isEnabled());
    QCOMPARE(virtualScreens(), edited);
    // The wall's real window is back; the screens are drawn but take no drops.
    QCOMPARE(windowRects(), QStringList{"100,100 960x540"});
    for (UICanvasScreenItem *screen : m_harness->screenItems())
        QVERIFY(screen->isCustomPaint() && !screen->acceptDrops());
    // Only the layout file went to the processor: no window command.
    for (const QString &line : m_harness->lines())
        QVERIFY2(line.startsWith(QLatin1String("{File:W,Layout.dat,")) || !line.startsWith(QLatin1Char('{')), qPrintable(line));

    // Read back from the processor's file as at the next login.
    VirtualScreenManager::getInstance()->clear();
    QVERIFY(m_harness->reload());
    QCOMPARE(page()->splitLayout(), 1);
    // The layout is drawn anew 100 ms after the wall was.
    QTRY_COMPARE(virtualScreens(), edited);

    // Editing again and cancelling keeps the stored layout.
    ui->pushButtonSplitLayoutEdit->click();
    QCOMPARE(windowRects(), edited);
    m_harness->view()->scene()->clearSelection();
    QVERIFY(dropInput(*m_harness, 3, -1, QPointF(5760, 3780)));
    QCOMPARE(windowRects().size(), 3);
    ui->pushButtonSplitLayoutEdit->click();
    QCOMPARE(virtualScreens(), edited);
}

// A layout file the processor does not take: an error box, and the page stays in editing
// with the edits on the canvas; the stored layout is unchanged.
void tst_SplitLayout::customLayoutWriteRefused()
{
    Ui::EditWindow *ui = page()->ui();
    layoutAction(QStringLiteral("自定义"))->trigger();
    const QStringList stored = virtualScreens();
    ui->pushButtonSplitLayoutEdit->click();
    m_harness->view()->scene()->clearSelection();
    QVERIFY(dropInput(*m_harness, 4, -1, QPointF(960, 3780)));
    const QStringList edited = windowRects();
    QCOMPARE(edited.size(), stored.size() + 1);
    const int writes = m_harness->files()->writeCount(QStringLiteral("Layout.dat"));
    m_harness->files()->setRefuseWrite(true);
    QString box;
    answerBox(&box);
    ui->pushButtonSplitLayoutSave->click();
    QCOMPARE(box, QStringLiteral("保存布局失败！"));
    QTest::qWait(200);
    QVERIFY(ui->pushButtonSplitLayoutEdit->isChecked());
    QVERIFY(!ui->pushButtonSplitLayoutSave->isHidden());
    QCOMPARE(windowRects(), edited);
    QCOMPARE(m_harness->files()->writeCount(QStringLiteral("Layout.dat")), writes);
    QCOMPARE(int(VirtualScreenManager::getInstance()->getWindows().size()), stored.size());

    // Saved once the processor takes the file.
    m_harness->files()->setRefuseWrite(false);
    ui->pushButtonSplitLayoutSave->click();
    QTRY_VERIFY(!ui->pushButtonSplitLayoutEdit->isChecked());
    QCOMPARE(virtualScreens().size(), edited.size());
}

// Two rectangles with one record key: the first in name order is stored.
void tst_SplitLayout::customLayoutKeepsFirstOfOneKey()
{
    Ui::EditWindow *ui = page()->ui();
    layoutAction(QStringLiteral("自定义"))->trigger();
    ui->pushButtonSplitLayoutEdit->click();
    for (UICanvasWindowItem *item : m_harness->windowItems())
        page()->preCloseWindow(item);
    QCOMPARE(windowRects(), QStringList());
    QVERIFY(dropInput(*m_harness, 1, -1, QPointF(960, 540)));
    m_harness->view()->scene()->clearSelection();
    QVERIFY(dropInput(*m_harness, 2, -1, QPointF(960, 1620)));
    QList<UICanvasWindowItem *> items = m_harness->windowItems();
    QCOMPARE(items.size(), 2);
    NET_SDK::WINDOW_INFO same = items.at(1)->getWindowInfo();
    same.windowIndex = items.at(0)->getWindowInfo().windowIndex;
    items.at(1)->setWindowInfo(same);
    const QString first = windowRects().at(0);
    ui->pushButtonSplitLayoutSave->click();
    QTRY_VERIFY(!ui->pushButtonSplitLayoutEdit->isChecked());
    QCOMPARE(virtualScreens(), QStringList{first});
}

// Groups 0, 1 and 3 exist: the dialog offers "Input Signal Group3" and stores group 2 with
// the chosen inputs once each; the tree shows it.
void tst_SplitLayout::inputGroupDialog()
{
    InputGroupManager *groups = InputGroupManager::getInstance();
    groups->clear();
    for (int index : {0, 1, 3}) {
        NET_SDK::INPUT_GROUP_INFO group;
        group.index = index;
        group.name = QStringLiteral("G%1").arg(index);
        QVERIFY(groups->add(group, index == 3));
    }
    const int writes = m_harness->files()->writeCount(QStringLiteral("Sg.dat"));
    QString name;
    QStringList available;
    TestSupport::answerModal<AddInputGroupDialog>([&name, &available](AddInputGroupDialog *dialog) {
        Ui::AddInputGroupDialog *ui = dialog->groupWidget()->ui();
        name = ui->lineEdit->text();
        available = texts(ui->listWidget_1);
        ui->pushButtonAddAll->click();
        ui->pushButtonRemove->click(); // the last input goes back to the end
        ui->listWidget_2->setCurrentRow(0);
        ui->pushButtonRemove->click();
        // Removed rows go to the end of the available list.
        QCOMPARE(ui->listWidget_1->count(), 2);
        QCOMPARE(ui->listWidget_1->item(1)->data(256).toInt(), 0);
        ui->listWidget_1->setCurrentRow(1);
        ui->pushButtonAdd->click();
        ui->lineEdit->setText(QStringLiteral("  大厅  "));
        ui->pushButtonOk->click();
    });
    inputs(*m_harness)->findChild<QToolButton *>(QStringLiteral("toolButtonNewFloder"))->click();
    QCOMPARE(name, QStringLiteral("Input Signal Group3"));
    QCOMPARE(available.size(), 12);
    QCOMPARE(m_harness->files()->writeCount(QStringLiteral("Sg.dat")), writes + 1);
    const NET_SDK::INPUT_GROUP_INFO stored = groups->item(2);
    QCOMPARE(stored.name, QStringLiteral("大厅"));
    std::set<int> expected;
    // Ports 0 to 10: 11 went back, 0 went back and came again.
    for (int port = 0; port < 11; ++port)
        expected.insert(port);
    QCOMPARE(stored.inputs, expected);
    std::set<NET_SDK::INPUT_GROUP_INFO> onStore;
    QCOMPARE(InputGroupManager::parse(m_harness->files()->content(QStringLiteral("Sg.dat")), onStore), DeviceListStatus::Loaded);
    QCOMPARE(int(onStore.size()), 4);
    QTreeWidget *tree = inputs(*m_harness)->tree();
    QStringList top;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        top << tree->topLevelItem(i)->text(0);
    QVERIFY(top.contains(QStringLiteral("大厅")));
}

// A group file the processor does not take: the error box, the dialog stays open, and neither
// the manager nor the tree holds a group the processor lacks.
void tst_SplitLayout::inputGroupWriteRefused()
{
    InputGroupManager *groups = InputGroupManager::getInstance();
    const int before = groups->count();
    m_harness->files()->setRefuseWrite(true);
    QString box;
    answerBox(&box);
    bool stayedOpen = false;
    TestSupport::answerModal<AddInputGroupDialog>([&stayedOpen](AddInputGroupDialog *dialog) {
        Ui::AddInputGroupDialog *ui = dialog->groupWidget()->ui();
        if (!ui->lineEdit->text().startsWith(QLatin1String("Refused"))) {
            ui->lineEdit->setText(QStringLiteral("Refused"));
            ui->pushButtonAdd->click();
            ui->pushButtonOk->click();
            stayedOpen = dialog->isVisible();
            ui->lineEdit->setText(QStringLiteral("Refused!"));
        }
        ui->pushButtonCancel->click();
    });
    inputs(*m_harness)->findChild<QToolButton *>(QStringLiteral("toolButtonNewFloder"))->click();
    m_harness->files()->setRefuseWrite(false);
    QCOMPARE(box, QStringLiteral("添加输入信号分组失败！"));
    QVERIFY(stayedOpen);
    QCOMPARE(groups->count(), before);
    QCOMPARE(groups->item(QStringLiteral("Refused")).index, -1);
    QTreeWidget *tree = inputs(*m_harness)->tree();
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        QVERIFY(tree->topLevelItem(i)->text(0) != QStringLiteral("Refused"));
}

// A layout file that was read and found damaged: the save asks once whether to replace it;
// declined, nothing is written and the edits stay on the canvas; agreed, the file is written
// and read back. A read that was not answered is no damage: the save is refused without a
// question.
void tst_SplitLayout::damagedLayoutFileReplacedWhenAgreed()
{
    const QString file = QStringLiteral("Layout.dat");
    Ui::EditWindow *ui = page()->ui();
    VirtualScreenManager *layouts = VirtualScreenManager::getInstance();
    const int writes = m_harness->files()->writeCount(file);

    // An unanswered read: refused with the error box, no question, nothing written.
    m_harness->files()->setReadMode(file, FakeFileStore::ReadMode::Silent);
    QVERIFY(m_harness->reload());
    m_harness->files()->setReadMode(file, FakeFileStore::ReadMode::Whole);
    QCOMPARE(layouts->lastLoadStatus(), DeviceListStatus::LinkFailed);
    QVERIFY(!layouts->isFileDamaged());
    layoutAction(QStringLiteral("自定义"))->trigger();
    ui->pushButtonSplitLayoutEdit->click();
    m_harness->view()->scene()->clearSelection();
    QVERIFY(dropInput(*m_harness, 3, -1, QPointF(2880, 540)));
    QString box;
    answerBox(&box, true);
    ui->pushButtonSplitLayoutSave->click();
    QCOMPARE(box, QStringLiteral("保存布局失败！"));
    QCOMPARE(m_harness->files()->writeCount(file), writes);
    ui->pushButtonSplitLayoutEdit->click();

    // A file read and found damaged: asked once per save.
    const QByteArray damaged("\x00\x00\x00\x01garbage", 11);
    m_harness->files()->setContent(file, damaged);
    m_harness->chassis()->replay("{Smode:1,0}");
    QVERIFY(m_harness->reload());
    QVERIFY(layouts->isFileDamaged());
    layoutAction(QStringLiteral("自定义"))->trigger();
    ui->pushButtonSplitLayoutEdit->click();
    m_harness->view()->scene()->clearSelection();
    QVERIFY(dropInput(*m_harness, 2, -1, QPointF(960, 540)));
    const QStringList edited = windowRects();
    const QString question = QStringLiteral("处理器中的文件 Layout.dat 已损坏，是否替换？");

    box.clear();
    answerBox(&box, false);
    ui->pushButtonSplitLayoutSave->click();
    QCOMPARE(box, question);
    QTest::qWait(200);
    QVERIFY(ui->pushButtonSplitLayoutEdit->isChecked());
    QCOMPARE(windowRects(), edited);
    QCOMPARE(m_harness->files()->writeCount(file), writes);
    QCOMPARE(m_harness->files()->content(file), damaged);

    box.clear();
    answerBox(&box, true);
    ui->pushButtonSplitLayoutSave->click();
    QCOMPARE(box, question);
    QTRY_VERIFY(!ui->pushButtonSplitLayoutEdit->isChecked());
    QCOMPARE(m_harness->files()->writeCount(file), writes + 1);
    std::set<VirtualScreenManager::SCREEN_GROUP_SPLIT_INFO> stored;
    QCOMPARE(VirtualScreenManager::parse(m_harness->files()->content(file), stored), DeviceListStatus::Loaded);
    QCOMPARE(virtualScreens(), edited);
    QVERIFY(!layouts->isFileDamaged());
}

// A group file that was read and found damaged: the dialog's OK asks once whether to replace
// it; declined, the dialog stays open and nothing is written; agreed, the file holds the new
// group.
void tst_SplitLayout::damagedGroupFileReplacedWhenAgreed()
{
    const QString file = QStringLiteral("Sg.dat");
    const QByteArray damaged("\x00\x00\x00\x01garbage", 11);
    m_harness->files()->setContent(file, damaged);
    QVERIFY(m_harness->reload());
    InputGroupManager *groups = InputGroupManager::getInstance();
    QVERIFY(groups->isFileDamaged());
    QCOMPARE(groups->count(), 0);
    const int writes = m_harness->files()->writeCount(file);
    QStringList boxes;
    bool stayedOpen = false;
    bool contentKept = false;
    TestSupport::answerModal<AddInputGroupDialog>([&](AddInputGroupDialog *dialog) {
        Ui::AddInputGroupDialog *ui = dialog->groupWidget()->ui();
        if (ui->lineEdit->text() == QLatin1String("Repaired")) {
            ui->pushButtonCancel->click();
            return;
        }
        ui->lineEdit->setText(QStringLiteral("Repaired"));
        ui->listWidget_1->setCurrentRow(0);
        ui->pushButtonAdd->click();
        QString text;
        answerBox(&text, false);
        ui->pushButtonOk->click();
        boxes << text;
        stayedOpen = dialog->isVisible();
        contentKept = m_harness->files()->content(file) == damaged;
        answerBox(&text, true);
        ui->pushButtonOk->click();
        boxes << text;
    });
    inputs(*m_harness)->findChild<QToolButton *>(QStringLiteral("toolButtonNewFloder"))->click();
    const QString question = QStringLiteral("处理器中的文件 Sg.dat 已损坏，是否替换？");
    QCOMPARE(boxes, (QStringList{question, question}));
    QVERIFY(stayedOpen);
    QVERIFY(contentKept);
    QCOMPARE(m_harness->files()->writeCount(file), writes + 1);
    std::set<NET_SDK::INPUT_GROUP_INFO> stored;
    QCOMPARE(InputGroupManager::parse(m_harness->files()->content(file), stored), DeviceListStatus::Loaded);
    QCOMPARE(int(stored.size()), 1);
    QCOMPARE(stored.begin()->name, QStringLiteral("Repaired"));
    QVERIFY(!groups->isFileDamaged());
    QTreeWidget *tree = inputs(*m_harness)->tree();
    QStringList top;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        top << tree->topLevelItem(i)->text(0);
    QVERIFY(top.contains(QStringLiteral("Repaired")));
}

QTEST_MAIN(tst_SplitLayout)
#include "tst_SplitLayout.moc"
