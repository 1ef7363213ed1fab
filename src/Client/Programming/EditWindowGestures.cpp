// The window gestures of the Programming page: open by a drawn rectangle or a dropped input,
// close, move and resize, maximise, zoom to screen cells, top, bottom, change of source and
// lock. Each turns into one processor command (none in layout editing); a refused command
// leaves the canvas as the device holds it.

#include "EditWindow.h"

#include "EditWindowLeftWidget.h"
#include "Common/PageFeedback.h"
#include "ProcLinkManage.h"
#include "UICanvasItemBase.h"
#include "UICanvasItemManager.h"
#include "UICanvasScene.h"
#include "UICanvasView.h"
#include "UICanvasVirtualScreenItem.h"

#include <QGraphicsScene>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

ProcLinkManage *link()
{
    return ProcLinkManage::getInstance();
}

// These are macros so that the file, line and function in the message are those of the gesture
// that failed.
#define PAGE_ERROR(text) PageFeedback::error(text, __FILE__, __LINE__, Q_FUNC_INFO)
#define PAGE_WARN(text) PageFeedback::warn(text, __FILE__, __LINE__, Q_FUNC_INFO)

// The tolerance is relative: about 2e-9 at 1920. With `<=` two zeros still compare equal, though
// their tolerance is zero.
bool samePosition(double a, double b)
{
    return std::abs(a - b) <= 1e-12 * std::max(std::abs(a), std::abs(b));
}

} // namespace

// Fits a rectangle to the values used in window commands; the height passes through unchanged.
// With widthStep false, as for layout areas and cell zoom, inputType has no effect.
QRect EditWindow::normalizedRect(const QRect &rect, int inputType, bool widthStep)
{
    int x = rect.x();
    int y = rect.y();
    int w = rect.width();
    const int h = rect.height();
    if (y == -91)
        y = -90;
    if (x < -4096)
        x = -4096;
    else if (x % 2 != 0)
        x += 1;
    if (w % 2 != 0)
        w += 1;
    // The width is even by now, so a width that is no multiple of 4 is short by exactly 2: 1918
    // becomes 1920. For the second group of types the width goes up to the next multiple of 8:
    // 1922 becomes 1928. This is why the even step must come first.
    if (widthStep) {
        if (inputType >= 17 && inputType <= 23 && w % 4 != 0)
            w += 2;
        else if (inputType >= 24 && inputType <= 32 && w % 8 != 0)
            w = w - w % 8 + 8;
    }
    return QRect(x, y, w, h);
}

// Checks the processor's window count and the layer budget of the scene, and shows the error
// itself. The budget is measured on the canvas, so callers first give the item its intended state
// and take that back when the answer is false.
bool EditWindow::isResourceFree(UICanvasWindowItem *item)
{
    ProcLinkManage *proc = link();
    // Only a window the device does not hold yet adds to its window count: moving, maximising
    // or re-sourcing one it holds leaves the count as it is.
    bool adds = true;
    if (item) {
        const NET_SDK::WINDOW_INFO info = item->getWindowInfo();
        // A negative index in the cached record means that the device holds no such window. A null
        // item counts as a new window.
        adds = cachedRecord(info.screenGroup, info.windowIndex).windowIndex < 0;
    }
    bool free = !adds || int(proc->getWindowInfoListAll(false).size()) < proc->getMaxWindowCount();
    if (free && m_view)
        free = !UICanvasItemBase::isLayerBudgetExceeded(m_view->scene(), UICanvasItemBase::kLayerBudget);
    if (!free)
        PAGE_ERROR(tr("资源超限，操作无效！"));
    return free;
}

// Opens a window in this order: check the wall and the source, put an item on the canvas, check
// the resources, send the command, attach the renderer. A refusal after the item was created
// removes it again. In layout editing the item alone is the result.
bool EditWindow::openWindow(int x, int y, int w, int h, int index, int clip)
{
    if (!m_view)
        return false;
    ProcLinkManage *proc = link();
    const NET_SDK::SCREEN_GROUP_INFO group = proc->getScreenGroupInfo();
    const bool anyOutput = std::any_of(group.cells.cbegin(), group.cells.cend(),
                                       [](const NET_SDK::SCREEN_MAP_INFO &cell) { return cell.outch >= 0; });
    if (!anyOutput) {
        PAGE_ERROR(tr("大屏无效！"));
        return false;
    }
    // A layout area needs no input, so while editing the source check is skipped and the type
    // stays 0.
    const bool editing = isEditVirtualScreen();
    int type = 0;
    if (!editing) {
        type = proc->getInputCardPortInfo(index).type;
        if (!NET_SDK::isCardPresent(type)) {
            PAGE_ERROR(tr("请选择信号源！"));
            return false;
        }
    }
    // Index and stacking are worked out against the windows of the current mode: the areas on the
    // canvas while editing, otherwise the processor's list.
    std::set<NET_SDK::WINDOW_INFO> existing;
    if (editing) {
        for (UICanvasWindowItem *item : windowItems())
            existing.insert(item->getWindowInfo());
    } else {
        existing = proc->getWindowInfoList();
    }

    NET_SDK::WINDOW_INFO record;
    record.windowIndex = 0;
    std::set<int> used;
    for (const NET_SDK::WINDOW_INFO &window : existing)
        used.insert(window.windowIndex);
    // The set is sorted, so the first gap is the lowest free index: 0, 1, 3 gives 2, and no
    // windows gives 0.
    for (int used_index : used) {
        if (used_index != record.windowIndex)
            break;
        ++record.windowIndex;
    }
    record.screenGroup = proc->currentGroupIndex();
    record.zIndex = 0;
    // The z-index is the sum of the layer weights below, not the number of windows: windows
    // weighing 1, 2 and 1 put the new one at 4.
    for (const NET_SDK::WINDOW_INFO &window : existing)
        record.zIndex += layerWeight(window.source);
    record.source = index;
    record.cropIndex = clip;
    const QRect rect = normalizedRect(QRect(x, y, w, h), type, !editing);
    record.x = rect.x();
    record.y = rect.y();
    record.w = rect.width();
    record.h = rect.height();
    record.rev = 1;

    UICanvasWindowItem *item = createWindowItem(record);
    if (!item)
        return false;
    // Later steps look the item up by this name, because the pointer may no longer be valid once a
    // command has been sent.
    const QString name = nodeName(item);
    item->setSelected(true);
    if (!isResourceFree(item)) {
        deleteWindowItem(name);
        return false;
    }
    if (editing)
        return true;

    // One screen under the window with an output type from 17 to 23 is enough to change rev from 1
    // to 2. This has to be known before the command is sent.
    const QList<QGraphicsItem *> under = item->collidingItems(Qt::IntersectsItemShape);
    for (QGraphicsItem *other : under) {
        auto *screen = qgraphicsitem_cast<UICanvasScreenItem *>(other);
        if (!screen)
            continue;
        const int outputType = proc->getOutputCardPortInfo(screen->getScreenMapInfo().outch).type;
        if (outputType >= 17 && outputType <= 23)
            record.rev = 2;
    }
    if (!proc->openWindow(record)) {
        // Only the item of this gesture goes: a report may have added another client's
        // window in the meantime.
        deleteWindowItem(name);
        PAGE_ERROR(tr("开窗失败！"));
        return false;
    }
    item = findWindow(name);
    // The device has opened the window, so the gesture succeeded even if its item has gone
    // meanwhile.
    if (!item)
        return true;
    // The item was created before rev was settled and takes the final record here.
    item->setWindowInfo(record);
    applyResizableRule(item);
    attachRenderer(item);
    return true;
}

void EditWindow::preOpenWindow(QRectF rect)
{
    // In a split layout windows come from drops, so a drawn rectangle counts only in free mode or
    // while editing.
    if (m_splitLayout > 0 && !isEditVirtualScreen())
        return;
    const QVariantHash source = m_leftWidget->getSelectSignal();
    openWindow(int(rect.x()), int(rect.y()), int(rect.width()), int(rect.height()),
               source.value(QStringLiteral("index"), -1).toInt(), source.value(QStringLiteral("clip"), -1).toInt());
}

void EditWindow::droppedScreen(UICanvasScreenItem *item, int index, int clip)
{
    // The preset layouts refuse drops on screens. The custom layout, code 1, gets through here
    // because its screens take drops while it is being edited.
    if (!item || m_splitLayout > 1)
        return;
    const QRectF rect = item->sceneBoundingRect();
    openWindow(int(rect.x()), int(rect.y()), int(rect.width()), int(rect.height()), index, clip);
}

void EditWindow::droppedVirtualScreen(UICanvasVirtualScreenItem *item, int index, int clip)
{
    if (!item)
        return;
    // The new window fills the whole area it was dropped on.
    const QRectF rect = item->sceneBoundingRect();
    openWindow(int(rect.x()), int(rect.y()), int(rect.width()), int(rect.height()), index, clip);
}

// Closes on the device first and changes the canvas only once that was accepted, so a refused
// close leaves the item alone. An item that has vanished in between counts as closed.
bool EditWindow::closeWindowItem(UICanvasWindowItem *item)
{
    if (!item)
        return false;
    const NET_SDK::WINDOW_INFO record = item->getWindowInfo();
    const QString name = nodeName(item);
    if (!isEditVirtualScreen() && !link()->closeWindow(record)) {
        PAGE_ERROR(tr("关窗失败！"));
        return false;
    }
    item = findWindow(name);
    if (!item)
        return true;
    releaseRenderer(item);
    // Weight and z value are read before the item is deleted. Windows above then move down by that
    // weight: closing one of weight 2 at z 3 brings a window at z 5 down to 3, which keeps the
    // stacking free of gaps.
    const int units = layerWeight(record.source);
    const double z = item->zValue();
    deleteWindowItem(name);
    lowerWindowsAbove(z, units);
    return true;
}

void EditWindow::preCloseWindow(UICanvasWindowItem *item)
{
    closeWindowItem(item);
}

// Called with the item already at its new place. The position is normalised, sent to the device,
// and put back from the cached record if refused. In layout editing only the zoom mark is cleared.
void EditWindow::preMoveWindow(UICanvasWindowItem *item)
{
    if (!item)
        return;
    item->setZoomIn(false);
    if (isEditVirtualScreen())
        return;
    const QString name = nodeName(item);
    if (!isResourceFree(item)) {
        // The move is taken back in every layout; the window stays open.
        restoreFromCache(item);
        return;
    }
    NET_SDK::WINDOW_INFO record = item->getWindowInfo();
    const QRect rect = normalizedRect(rectOf(record), link()->getInputCardPortInfo(record.source).type, true);
    // The item is changed only where normalising altered something or the drawn geometry differs
    // from the record.
    if (!samePosition(item->pos().x(), rect.x()) || !samePosition(item->pos().y(), rect.y())
        || item->size() != rect.size()) {
        item->setSelected(false);
        applyRect(item, rect);
        item->setSelected(true);
        record.x = rect.x();
        record.y = rect.y();
        record.w = rect.width();
        record.h = rect.height();
    }
    const QRectF scene = m_view ? m_view->sceneRect() : QRectF();
    // A window dragged entirely off the wall is closed instead of moved. One 400 wide at x -400
    // ends at 0 and closes; at x -398 two pixels remain and it stays.
    if (record.x + record.w < 1 || record.y + record.h < 1 || record.x >= scene.width() || record.y >= scene.height()) {
        closeWindowItem(item);
        return;
    }
    if (!link()->moveWindow(record)) {
        PAGE_ERROR(tr("移动窗口失败！"));
        restoreFromCache(findWindow(name));
        return;
    }
    if ((item = findWindow(name)))
        item->resizeRenderer();
}

// Toggles between the whole wall and the rectangle kept in the item's old record. The item is
// resized first and the device told afterwards, so both records are copied at the start for the
// way back.
void EditWindow::preMaximizeWindow(UICanvasWindowItem *item)
{
    if (!item)
        return;
    ProcLinkManage *proc = link();
    const QString name = nodeName(item);
    const bool editing = isEditVirtualScreen();
    const NET_SDK::WINDOW_INFO before = item->getWindowInfo();
    const NET_SDK::WINDOW_INFO keptBefore = item->getWindowInfoOld();
    NET_SDK::WINDOW_INFO record = before;
    NET_SDK::WINDOW_INFO kept = keptBefore;
    if (record.max) {
        // Without a kept record the window drops its maximised flag but keeps its current
        // rectangle.
        if (kept.windowIndex >= 0) {
            record.x = kept.x;
            record.y = kept.y;
            record.w = kept.w;
            record.h = kept.h;
        }
        record.max = false;
        applyRect(item, rectOf(record));
    } else {
        kept = record;
        const QSize wall = proc->getScreenSize();
        record.x = 0;
        record.y = 0;
        record.w = wall.width();
        record.h = wall.height();
        record.max = true;
        applyRect(item, rectOf(record));
        // Tested with the item at wall size, since it may then overlap more windows. Going back to
        // the smaller size needs no test. This also applies in layout editing.
        if (!isResourceFree(item)) {
            applyRect(item, rectOf(kept));
            item->setWindowInfo(kept);
            applyResizableRule(item);
            item->resizeRenderer();
            return;
        }
    }
    if (!editing) {
        if (!proc->moveWindow(record)) {
            PAGE_ERROR(tr("移动窗口失败！"));
            // The device kept the window where it was.
            if ((item = findWindow(name))) {
                applyRect(item, rectOf(before));
                item->setWindowInfo(before);
                item->setWindowInfoOld(keptBefore);
                applyResizableRule(item);
                item->resizeRenderer();
            }
            return;
        }
        // Position and flag are separate commands, so the flag is sent only after the move was
        // accepted.
        if (!proc->setWindowAttribut(record, QStringLiteral("max"), record.max)) {
            // The device moved the window but kept its flag: the item shows just that.
            PAGE_ERROR(tr("更改窗口属性失败！"));
            return;
        }
    }
    if (!(item = findWindow(name)))
        return;
    // The new records are stored only after both commands succeeded; until then the item still
    // carries the old flag.
    item->setWindowInfo(record);
    item->setWindowInfoOld(kept);
    if (!record.max)
        applyResizableRule(item);
    item->resizeRenderer();
    // The double-click zoom uses the same old record. Clearing its mark makes the next double
    // click start a new zoom instead of returning to a rectangle kept for the maximising.
    item->setZoomIn(false);
}

// Toggles between the window's own rectangle and the screen cells it touches. It works in free
// mode and while the custom layout is edited. The canvas is changed after the device agrees, so a
// refusal needs no undoing.
void EditWindow::doubleClickWindow(UICanvasWindowItem *item)
{
    if (!item || m_splitLayout >= 2 || (m_splitLayout == 1 && !isEditVirtualScreen()))
        return;
    ProcLinkManage *proc = link();
    const bool editing = isEditVirtualScreen();
    const QString name = nodeName(item);
    if (item->isZoomIn()) {
        const NET_SDK::WINDOW_INFO old = item->getWindowInfoOld();
        if (!editing && !proc->moveWindow(old)) {
            PAGE_ERROR(tr("移动窗口失败！"));
            return;
        }
        if ((item = findWindow(name))) {
            applyRect(item, rectOf(old));
            item->resizeRenderer();
            item->setZoomIn(false);
        }
        return;
    }

    // Collects the cell borders of the screens under the window. A screen at x 0, 1920 wide with
    // two columns adds 0, 1920 and 960; sorting then puts them in order for the search below.
    QList<double> vertical;
    QList<double> horizontal;
    for (QGraphicsItem *other : item->collidingItems(Qt::IntersectsItemShape)) {
        auto *screen = qgraphicsitem_cast<UICanvasScreenItem *>(other);
        if (!screen)
            continue;
        const QRectF r = screen->sceneBoundingRect();
        const int columns = std::max(1, screen->columnCount());
        const int rows = std::max(1, screen->rowCount());
        vertical << r.left() << r.left() + r.width();
        horizontal << r.top() << r.top() + r.height();
        for (int i = 1; i < columns; ++i)
            vertical << r.left() + r.width() / columns * i;
        for (int i = 1; i < rows; ++i)
            horizontal << r.top() + r.height() / rows * i;
    }
    // A window over no screen has no cells to grow to. Leaving here also keeps the old record
    // untouched.
    if (vertical.isEmpty())
        return;
    std::sort(vertical.begin(), vertical.end());
    std::sort(horizontal.begin(), horizontal.end());

    NET_SDK::WINDOW_INFO record = item->getWindowInfo();
    item->setWindowInfoOld(record);
    const auto span = [](const QList<double> &lines, int from, int to, int *low, int *high) {
        *low = int(std::max(lines.first(), double(from)));
        *high = int(std::min(lines.last(), double(to)));
        for (int i = 0; i + 1 < lines.size(); ++i) {
            const double a = lines.at(i);
            const double b = lines.at(i + 1);
            if (a <= *low && *low < b)
                *low = int(a);
            if (a < *high && *high <= b)
                *high = int(b);
        }
    };
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    span(vertical, record.x, record.x + record.w, &left, &right);
    span(horizontal, record.y, record.y + record.h, &top, &bottom);
    const QRect rect = normalizedRect(QRect(left, top, right - left, bottom - top), 0, false);
    record.x = rect.x();
    record.y = rect.y();
    record.w = rect.width();
    record.h = rect.height();
    if (!editing && !proc->moveWindow(record)) {
        PAGE_ERROR(tr("移动窗口失败！"));
        return;
    }
    if ((item = findWindow(name))) {
        applyRect(item, rect);
        item->resizeRenderer();
        item->setZoomIn(true);
    }
}

void EditWindow::topWindow(UICanvasWindowItem *item)
{
    if (!item || isEditVirtualScreen())
        return;
    const QList<UICanvasWindowItem *> items = windowItemsByStacking();
    // The stacking list runs from bottom to top, so its last item is the topmost window.
    if (!items.isEmpty() && items.last() == item) {
        PAGE_WARN(tr("已经是顶层窗口！"));
        return;
    }
    if (!link()->topWindow(item->getWindowInfo(), true)) {
        PAGE_ERROR(tr("窗口置顶失败！"));
        return;
    }
    // The new order is read back from the cached records rather than worked out here.
    restackFromCache();
}

void EditWindow::bottomWindow(UICanvasWindowItem *item)
{
    if (!item || isEditVirtualScreen())
        return;
    ProcLinkManage *proc = link();
    const QList<UICanvasWindowItem *> items = windowItemsByStacking();
    if (!items.isEmpty() && items.first() == item) {
        PAGE_WARN(tr("已经是底层窗口！"));
        return;
    }
    const std::set<NET_SDK::WINDOW_INFO> cached = proc->getWindowInfoList();
    const bool background = std::any_of(cached.cbegin(), cached.cend(),
                                        [](const NET_SDK::WINDOW_INFO &window) { return window.bkg; });
    // With background windows several commands follow, so the device's sync flag is off while they
    // run and is set again at the end, also when a command was refused. Failing to switch it off
    // is reported but does not stop the gesture.
    if (background && !proc->setWindowSyncFlag(false))
        PAGE_ERROR(tr("设置窗口同步标志失败！"));
    if (proc->bottomWindow(item->getWindowInfo(), true)) {
        restackFromCache();
        // Background windows stay below every other window.
        for (const NET_SDK::WINDOW_INFO &window : proc->getWindowInfoList()) {
            if (!window.bkg)
                continue;
            if (!proc->bottomWindow(window, true)) {
                PAGE_ERROR(tr("底图窗口置底失败！"));
                break;
            }
        }
        restackFromCache();
    } else {
        PAGE_ERROR(tr("窗口置底失败！"));
    }
    if (background && !proc->setWindowSyncFlag(true))
        PAGE_ERROR(tr("设置窗口同步标志失败！"));
}

// Gives a window another input. If both inputs weigh the same, the source is switched in place;
// otherwise the window is closed and opened anew.
void EditWindow::droppedWindow(UICanvasWindowItem *item, int index, int clip)
{
    if (!item || isEditVirtualScreen())
        return;
    ProcLinkManage *proc = link();
    const QString name = nodeName(item);
    const NET_SDK::WINDOW_INFO old = item->getWindowInfo();
    const int oldWeight = layerWeight(old.source);
    const int newWeight = layerWeight(index);
    if (oldWeight == newWeight) {
        NET_SDK::WINDOW_INFO record = old;
        record.source = index;
        record.cropIndex = clip;
        if (!proc->changeWindowSource(record)) {
            PAGE_ERROR(tr("窗口切换信号源失败！"));
            return;
        }
        if (!(item = findWindow(name)))
            return;
        // The renderer is released while the item still has its old record and attached again once
        // the new source is set.
        releaseRenderer(item);
        item->setWindowInfo(record);
        applyResizableRule(item);
        attachRenderer(item);
        return;
    }
    // A trial: the item carries the new source just long enough for the budget to count its
    // weight, then gets its own record back. A lighter input cannot raise the load and skips this.
    if (newWeight > oldWeight) {
        NET_SDK::WINDOW_INFO heavier = old;
        heavier.source = index;
        item->setWindowInfo(heavier);
        const bool free = isResourceFree(item);
        item->setWindowInfo(old);
        applyResizableRule(item);
        if (!free)
            return;
    }
    // Another weight needs another window: it is closed and opened again with the new input
    // while the device holds its other windows still.
    if (!proc->setWindowSyncFlag(false)) {
        PAGE_ERROR(tr("设置窗口同步标志失败！"));
        // Nothing has been changed yet, so giving up here leaves the window as it was.
        return;
    }
    bool opened = false;
    // Closing deletes the item, so everything after this works from the copy in `old`.
    if (closeWindowItem(item)) {
        opened = openWindow(old.x, old.y, old.w, old.h, index, clip);
        // A window whose new source was refused comes back as it was.
        if (!opened)
            openWindow(old.x, old.y, old.w, old.h, old.source, old.cropIndex);
    }
    if (!proc->setWindowSyncFlag(true))
        PAGE_ERROR(tr("设置窗口同步标志失败！"));
    if (!opened)
        PAGE_ERROR(tr("窗口切换信号源失败！"));
}

// The item's record already holds the wanted lock state when this is called. It is sent as it
// stands and turned back if the device refuses.
void EditWindow::lockWindow(UICanvasWindowItem *item)
{
    if (!item || isEditVirtualScreen())
        return;
    const QString name = nodeName(item);
    NET_SDK::WINDOW_INFO record = item->getWindowInfo();
    if (!link()->setWindowAttribut(record, QStringLiteral("lock"), record.lock)) {
        PAGE_ERROR(tr("更改窗口属性失败！"));
        // The device kept the window as it was.
        record.lock = !record.lock;
    }
    if ((item = findWindow(name))) {
        item->setWindowInfo(record);
        applyResizableRule(item);
    }
}
