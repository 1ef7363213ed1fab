#pragma once

// Helpers of the Programming page suites: rows of the real input tree, drops and mouse
// gestures on the canvas, the canvas's window context menu, records and wire lines.
#include "CanvasTestSupport.h"
#include "Programming/EditWindow.h"
#include "Programming/EditWindowAttributWidget.h"
#include "Programming/EditWindowLeftWidget.h"
#include "FakeChassis.h"
#include "Programming/InputCardTreeWidget.h"
#include "Programming/InputSignalWidget.h"
#include "PageHarness.h"
#include "ProcLinkManage.h"
#include "UICanvasView.h"
#include "UICanvasWindowItem.h"
#include "ui_EditWindow.h"
#include "ui_EditWindowLeftWidget.h"
#include "NDAttributeBase.h"
#include "NDNodeBase.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSpinBox>
#include <QStyleOptionSpinBox>
#include <QTimer>
#include <QTreeWidget>

namespace ProgrammingTest {

inline InputSignalWidget *inputs(const PageHarness &harness)
{
    return harness.editWindow()->leftWidget()->inputList();
}

// The row of an input port (clip -1) or of one of its clips under "Video Inputs".
inline QTreeWidgetItem *inputRow(const PageHarness &harness, int port, int clip = -1)
{
    QTreeWidgetItem *videoInputs = inputs(harness)->videoInputsItem();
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

// Drops the input (or clip) row of the real tree onto the canvas at a scene point.
inline bool dropInput(const PageHarness &harness, int port, int clip, const QPointF &scene)
{
    InputCardTreeWidget *tree = inputs(harness)->tree();
    return harness.dropRow(tree, rowIndex(tree, inputRow(harness, port, clip)), scene);
}

inline QString record(const NET_SDK::WINDOW_INFO &w)
{
    return QStringLiteral("%1/%2/z%3/s%4/c%5/%6,%7,%8x%9/%10%11%12/r%13")
        .arg(w.screenGroup)
        .arg(w.windowIndex)
        .arg(w.zIndex)
        .arg(w.source)
        .arg(w.cropIndex)
        .arg(w.x)
        .arg(w.y)
        .arg(w.w)
        .arg(w.h)
        .arg(w.max ? "M" : "-")
        .arg(w.lock ? "L" : "-")
        .arg(w.bkg ? "B" : "-")
        .arg(w.rev);
}

// The records of the window items, in name order.
inline QStringList itemRecords(const PageHarness &harness)
{
    QStringList list;
    for (UICanvasWindowItem *item : harness.windowItems())
        list << record(item->getWindowInfo());
    return list;
}

// The link's cached windows of a group.
inline QStringList cachedRecords(int group)
{
    QStringList list;
    for (const NET_SDK::WINDOW_INFO &w : ProcLinkManage::getInstance()->getWindowInfoList(group))
        list << record(w);
    return list;
}

// What the chassis holds for a group, "index/z/source/x,y,wxh" in window order.
inline QStringList chassisWindows(FakeChassis *chassis, int group)
{
    QStringList list;
    for (const FakeChassis::Window &w : chassis->windows(group))
        list << QStringLiteral("%1/z%2/s%3/%4,%5,%6x%7/p%8")
                    .arg(w.index)
                    .arg(w.z)
                    .arg(w.source)
                    .arg(w.x)
                    .arg(w.y)
                    .arg(w.w)
                    .arg(w.h)
                    .arg(w.prop);
    return list;
}

// A point of the item that no window above it covers (its centre when nothing does).
inline QPointF visiblePoint(const PageHarness &harness, UICanvasWindowItem *item)
{
    const QRectF r = item->sceneBoundingRect();
    for (int i = 1; i < 8; ++i) {
        for (int j = 1; j < 8; ++j) {
            const QPointF p(r.left() + r.width() * i / 8, r.top() + r.height() * j / 8);
            const QList<QGraphicsItem *> under = harness.view()->scene()->items(p, Qt::IntersectsItemShape, Qt::DescendingOrder);
            for (QGraphicsItem *top : under) {
                if (top->type() != UICanvasWindowItem::Type)
                    continue;
                if (top == item)
                    return p;
                break;
            }
        }
    }
    return r.center();
}

// Answers the next popup menu: records its entries ("text" or "text (off)" when disabled)
// and triggers the enabled entry with this text (none: the menu closes).
class PopupAnswer
{
public:
    explicit PopupAnswer(const QString &choose)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, choose] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            m_timer.stop();
            QAction *chosen = nullptr;
            for (QAction *action : menu->actions()) {
                if (!action->isVisible())
                    continue;
                entries << (action->isEnabled() ? action->text() : action->text() + QStringLiteral(" (off)"));
                if (action->text() == choose && action->isEnabled())
                    chosen = action;
            }
            menu->close();
            if (chosen) {
                chosen->trigger();
                triggered = true;
            }
        });
        m_timer.start(10);
    }

    QStringList entries;
    bool triggered = false;

private:
    QTimer m_timer;
};

// Opens the window item's context menu as a right click does and triggers the entry with
// this text.
inline bool contextAction(const PageHarness &harness, UICanvasWindowItem *item, const QString &text)
{
    UICanvasView *view = harness.view();
    PopupAnswer answer(text);
    const QPoint at = harness.viewPoint(visiblePoint(harness, item));
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &event);
    return answer.triggered;
}

inline QPointF centre(UICanvasItemBase *item)
{
    return item->sceneBoundingRect().center();
}

// The rectangle of a spin box's up or down button, as its style lays it out.
inline QRect spinButtonRect(QSpinBox *spin, QStyle::SubControl arrow)
{
    QStyleOptionSpinBox option;
    option.initFrom(spin);
    option.subControls = QStyle::SC_All;
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    option.frame = true;
    return spin->style()->subControlRect(QStyle::CC_SpinBox, &option, arrow, spin);
}

} // namespace ProgrammingTest
