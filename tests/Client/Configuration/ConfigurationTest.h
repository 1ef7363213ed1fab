#pragma once

// Helpers of the Configuration page suites: the page of the logged-in main window, its output
// rows dropped onto the screens of the canvas, the screens' cells and the chassis's walls.
#include "FakeChassis.h"
#include "Shell/MainWindow.h"
#include "Configuration/OutputCardListWidget.h"
#include "PageHarness.h"
#include "ProcLinkManage.h"
#include "Common/ScreenSwitchWidget.h"
#include "Configuration/SetScreenWindow.h"
#include "UICanvasItemManager.h"
#include "UICanvasScreenItem.h"
#include "UICanvasView.h"
#include "ui_SetScreenWindow.h"

#include <QToolButton>

#include <QtTest>

// Compares the lines the fake received with the expected ones, printing both in full when
// they differ.
#define COMPARE_LINES(actual, expected)                                                                      \
    do {                                                                                                     \
        const QStringList got = (actual);                                                                    \
        const QStringList want = (expected);                                                                 \
        if (got != want)                                                                                     \
            qWarning().noquote() << "received:\n" << got.join('\n') << "\nexpected:\n" << want.join('\n'); \
        QCOMPARE(got, want);                                                                                 \
    } while (false)

namespace ConfigurationTest {

// 24 x 24 ports, six HDMI output cards; wall 0 "Screen 1" of 1 x 2 screens on outputs 0 and 1.
inline void standard(FakeChassis *chassis)
{
    chassis->setDevice(2, 64);
    for (int slot = 0; slot < 6; ++slot) {
        chassis->setInputCard(slot, {1, "H", "M", "F"});
        chassis->setOutputCard(slot, {1, "H", "M", "F"});
    }
    FakeChassis::Group wall;
    wall.index = 0;
    wall.name = QStringLiteral("Screen 1");
    wall.row = 1;
    wall.col = 2;
    wall.subRow = 1;
    wall.subCol = 2;
    wall.brightness = 128;
    wall.cells = {FakeChassis::Cell{0, 0, 0, 0, 1920, 1080, 100}, FakeChassis::Cell{1, 1, 1920, 0, 1920, 1080, 100}};
    chassis->setGroup(wall);
    chassis->setCurrentGroup(0);
}

inline SetScreenWindow *page(const PageHarness &harness)
{
    return harness.window() ? harness.window()->findChild<SetScreenWindow *>() : nullptr;
}

// Makes the Configuration tab current and waits until it shows group `index` with `screens`.
inline bool showGroup(const PageHarness &harness, int index, int screens)
{
    SetScreenWindow *configuration = page(harness);
    if (!configuration || !harness.showTab(QStringLiteral("Configuration")))
        return false;
    return QTest::qWaitFor(
        [&] {
            return configuration->getCurrentCanvasView()
                   && configuration->ui()->screenSwitchWidget->currentIndex() == index
                   && configuration->screenGroupInfo().index == index && harness.screenItems().size() == screens;
        },
        5000);
}

// Drops the output list's row of `port` onto the middle of screen `screen` (row-major).
inline bool dropOutput(const PageHarness &harness, int port, int screen)
{
    OutputCardListWidget *list = page(harness)->outputList();
    QListWidgetItem *row = list->portItem(port);
    const QList<UICanvasScreenItem *> screens = harness.screenItems();
    if (!row || screen >= screens.size())
        return false;
    const QPointF middle = screens.at(screen)->sceneBoundingRect().center();
    return harness.dropRow(list, list->model()->index(list->row(row), 0), middle);
}

// The outputs of the screens, row-major.
inline QList<int> screenOutputs(const PageHarness &harness)
{
    QList<int> outputs;
    for (UICanvasScreenItem *screen : harness.screenItems())
        outputs << screen->getScreenMapInfo().outch;
    return outputs;
}

// The states of the output rows, by port.
inline QMap<int, int> rowStates(const PageHarness &harness)
{
    QMap<int, int> states;
    OutputCardListWidget *list = page(harness)->outputList();
    for (int row = 0; row < list->count(); ++row)
        states.insert(list->item(row)->data(OutputCardListWidget::kIndexRole).toInt(),
                      list->item(row)->data(OutputCardListWidget::kStateRole).toInt());
    return states;
}

inline QList<int> noOutputs(int screens)
{
    QList<int> outputs;
    for (int k = 0; k < screens; ++k)
        outputs << -1;
    return outputs;
}

// A cell as "index:outch@x,y,wxh".
inline QString cellText(int index, int outch, int x, int y, int w, int h)
{
    return QStringLiteral("%1:%2@%3,%4,%5x%6").arg(index).arg(outch).arg(x).arg(y).arg(w).arg(h);
}

inline QStringList cachedCells(int group)
{
    QStringList cells;
    for (const NET_SDK::SCREEN_MAP_INFO &cell : ProcLinkManage::getInstance()->getScreenGroupInfo(group).cells)
        cells << cellText(cell.index, cell.outch, cell.x, cell.y, cell.w, cell.h);
    return cells;
}

inline QStringList chassisCells(FakeChassis *chassis, int group)
{
    QStringList cells;
    for (const FakeChassis::Cell &cell : chassis->group(group).cells)
        cells << cellText(cell.index, cell.outch, cell.x, cell.y, cell.w, cell.h);
    std::sort(cells.begin(), cells.end(), [](const QString &a, const QString &b) {
        return a.section(':', 0, 0).toInt() < b.section(':', 0, 0).toInt();
    });
    return cells;
}

} // namespace ConfigurationTest
