#pragma once

// Helpers of the matrix page suites: the page and its panels, tile and window records, rows
// of the real input tree dropped on tiles, clicks on tiles, and the chassis set up as a matrix.
#include "FakeChassis.h"
#include "FakeProcessor.h"
#include "Programming/InputCardTreeWidget.h"
#include "Matrix/MatrixInputWidget.h"
#include "Matrix/MatrixLeftWidget.h"
#include "Matrix/MatrixWindow.h"
#include "PageHarness.h"
#include "ProcLinkManage.h"
#include "UICanvasItemManager.h"
#include "UICanvasScreenItem.h"
#include "UICanvasView.h"
#include "UICanvasWindowItem.h"

#include <QGraphicsScene>
#include <QTest>
#include <QTreeWidget>

namespace MatrixTest {

inline MatrixWindow *page()
{
    return MatrixWindow::getInstance();
}

inline MatrixInputWidget *inputs()
{
    return page()->leftWidget()->inputList();
}

// "index:outch x,y wxh rxc" of every tile, in name order.
inline QStringList tileRecords(const PageHarness &harness)
{
    QStringList list;
    for (UICanvasScreenItem *tile : harness.screenItems()) {
        const NET_SDK::SCREEN_MAP_INFO cell = tile->getScreenMapInfo();
        list << QStringLiteral("%1:%2 %3,%4 %5x%6 %7x%8")
                    .arg(cell.index)
                    .arg(cell.outch)
                    .arg(cell.x)
                    .arg(cell.y)
                    .arg(cell.w)
                    .arg(cell.h)
                    .arg(tile->rowCount())
                    .arg(tile->columnCount());
    }
    return list;
}

// The output window whose first output is `outch`.
inline UICanvasWindowItem *windowOf(int outch)
{
    for (UICanvasWindowItem *item : page()->windowItems()) {
        if (item->getWindowInfo().windowIndex == outch)
            return item;
    }
    return nullptr;
}

// "source/crop" of every output window in tile order.
inline QStringList sources()
{
    QStringList list;
    for (UICanvasWindowItem *item : page()->windowItems())
        list << QStringLiteral("%1/%2").arg(item->getWindowInfo().source).arg(item->getWindowInfo().cropIndex);
    return list;
}

// The chassis's routing of outputs 0 .. count - 1 ("-" for none).
inline QStringList chassisRouting(FakeChassis *chassis, int count)
{
    const QMap<int, int> routing = chassis->routing();
    QStringList list;
    for (int output = 0; output < count; ++output) {
        const int input = routing.value(output, -1);
        list << (input < 0 ? QStringLiteral("-") : QString::number(input));
    }
    return list;
}

// The row of an input port (clip -1) or one of its clips under "Video Inputs".
inline QTreeWidgetItem *inputRow(int port, int clip = -1)
{
    QTreeWidgetItem *videoInputs = inputs()->videoInputsItem();
    for (int i = 0; i < videoInputs->childCount(); ++i) {
        QTreeWidgetItem *row = videoInputs->child(i);
        if (row->data(0, InputCardTreeWidget::kIndexRole).toInt() != port)
            continue;
        if (clip < 0)
            return row;
        for (int c = 0; c < row->childCount(); ++c) {
            if (row->child(c)->data(0, InputCardTreeWidget::kClipRole).toInt() == clip)
                return row->child(c);
        }
    }
    return nullptr;
}

inline QModelIndex rowIndex(QTreeWidget *tree, QTreeWidgetItem *row)
{
    if (!row)
        return QModelIndex();
    QTreeWidgetItem *parent = row->parent();
    if (!parent)
        return tree->model()->index(tree->indexOfTopLevelItem(row), 0);
    return tree->model()->index(parent->indexOfChild(row), 0, rowIndex(tree, parent));
}

// The centre of the tile of output `outch` in scene units.
inline QPointF tileCentre(int outch)
{
    UICanvasWindowItem *item = windowOf(outch);
    return item ? item->sceneBoundingRect().center() : QPointF(-1, -1);
}

// Drops the input (or clip) row of the real tree on the tile of output `outch`.
inline bool dropInput(const PageHarness &harness, int port, int clip, int outch)
{
    InputCardTreeWidget *tree = inputs()->tree();
    return harness.dropRow(tree, rowIndex(tree, inputRow(port, clip)), tileCentre(outch));
}

// Makes a row of the input tree current as a click on it does (null: no current row).
inline void chooseRow(QTreeWidgetItem *row)
{
    inputs()->tree()->setCurrentItem(row);
}

// A left click on the tile of output `outch`.
inline void clickTile(const PageHarness &harness, int outch)
{
    QTest::mouseClick(harness.view()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      harness.viewPoint(tileCentre(outch)));
}

// Input and output cards of a matrix chassis: `inputs` and `outputs` give the card type per
// slot (0 empty).
inline void setCards(FakeChassis *chassis, const QList<int> &inputTypes, const QList<int> &outputTypes)
{
    for (int slot = 0; slot < inputTypes.size(); ++slot)
        chassis->setInputCard(slot, {inputTypes.at(slot), "H", "M", "F"});
    for (int slot = 0; slot < outputTypes.size(); ++slot)
        chassis->setOutputCard(slot, {outputTypes.at(slot), "H", "M", "F"});
}

// Reads the chassis as a new login would and redraws the page.
inline bool reloadAndRedraw(PageHarness &harness)
{
    if (!harness.reload())
        return false;
    QCoreApplication::processEvents();
    page()->redraw();
    harness.clearLines();
    return true;
}

} // namespace MatrixTest
