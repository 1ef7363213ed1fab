// The wall on the Programming page: drawn from the processor link's cached model (screens,
// windows, caption, background pictures), cleared, switched to another group, following the
// window reports of other clients, and the scene calls.

#include "EditWindow.h"

#include "BackgroundTiles.h"
#include "Common/WaitScope.h"
#include "EditWindowLeftWidget.h"
#include "Preview/InputPreviewWidget.h"
#include "Common/MessageBoxDialog.h"
#include "Common/PageFeedback.h"
#include "PollingListWidget.h"
#include "Preview/PreviewManage.h"
#include "ProcLinkManage.h"
#include "RallBlockSignal.h"
#include "ResolutionManager.h"
#include "SceneListWidget.h"
#include "Common/ScreenSwitchWidget.h"
#include "UICanvasItemManager.h"
#include "UICanvasView.h"
#include "UICanvasVirtualScreenItem.h"
#include "ui_EditWindow.h"

#include <QCoreApplication>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>

#include <algorithm>

namespace {

ProcLinkManage *link()
{
    return ProcLinkManage::getInstance();
}

UICanvasItemManager *canvas()
{
    return UICanvasItemManager::getCurrentCanvasManager();
}

// A wall holds at most this many screens per side, and a screen lies within this many pixels
// of the wall's origin: a group record cannot make the canvas build without bound.
constexpr int kMaxWallSide = 64;
// It also caps widths and heights, so the right or bottom edge of a cell is at most 131072 and the
// sums in createWallScreens() cannot overflow an int.
constexpr int kMaxCellCoordinate = 1 << 16;

} // namespace

// Rebuilds the group tabs from the cached list but makes no screens itself. Choosing the current
// tab is left to the next pass of the event loop, after this redraw has returned.
void EditWindow::refresh()
{
    // A hidden page draws nothing: it is drawn again when it is shown.
    if (!m_view || !isVisible())
        return;
    ProcLinkManage *proc = link();
    m_ui->inputPreviewWidget->setVisible(PreviewManage::getInstance()->isPreviewEnable());
    // False means that only the drawn items go; the device keeps its windows.
    clearWindow(false);
    ScreenSwitchWidget *tabs = m_ui->screenSwitchWidget;
    tabs->clear();
    for (const NET_SDK::SCREEN_GROUP_INFO &group : proc->getScreenGroupInfoList(false))
        tabs->add(group.name, group.index, false);
    // A page hidden again by then is drawn when it is shown.
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            m_ui->screenSwitchWidget->setCurrentIndex(link()->currentGroupIndex());
    });
    setPollingLock();
    setOverlayButtons();
}

// Selects the group on the processor, then rebuilds the canvas in a fixed order: old windows, old
// screens, new screens, new windows, side lists, and the split layout last, from a timer.
void EditWindow::switchScreen(int index)
{
    if (!m_view)
        return;
    // Held until the function returns, so it spans the error dialog, the mask and the redraw, but
    // not the timer callback at the end.
    ReportGate::Hold hold(m_gate);
    ProcLinkManage *proc = link();
    // Asked before anything is cleared: a refusal leaves the old wall drawn as it was.
    if (!proc->setCurrentGroupIndex(index)) {
        MessageBoxDialog::error(this, tr("切换大屏失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // A local copy, so the screens and the split mode below come from one record even if the cache
    // changes while events run.
    const NET_SDK::SCREEN_GROUP_INFO group = proc->getScreenGroupInfo(index);
    // Events run while the mask comes up and while the board gives the background tiles: the
    // page may be gone, or its canvas taken, when they return.
    const QPointer<EditWindow> self(this);
    {
        WaitScope mask(this);
        // The mask is tested first because m_view is a member and must not be read once the page
        // is gone.
        if (!mask || !m_view)
            return;
        {
            // Every screen made selects and deselects itself: the panel follows only the
            // finished wall (reloadWindow shows it). Nothing here lets events run.
            const QScopedValueRollback<bool> drawing(m_drawingWall, true);
            // Windows go before cleanAll(), so that each one has its renderer released while its
            // item still exists.
            clearWindow(false);
            canvas()->cleanAll();
            createWallScreens(group);
            reScale();
        }
        reloadWindow();
        // Tested before m_leftWidget, which is a member of the page that reloadWindow() may have
        // outlived.
        if (!self)
            return;
        m_leftWidget->sceneList()->refresh();
        m_leftWidget->pollingList()->refresh();
    }
    const int mode = group.mode;
    // The mode is captured by value, and the page is the timer's context, so nothing runs if the
    // page is destroyed within the 100 ms. The layout needs the scene size that
    // createWallScreens() has set.
    QTimer::singleShot(100, this, [this, mode] {
        if (isVisible())
            setSplitLayout(mode);
    });
}

// Lists the cells row by row. Each starts at its computed grid place and is replaced by the
// group's stored cell if there is one. With 1920 x 1080 screens, no spacing and three columns, row
// 1, column 2 gets number 5 at (3840, 1080).
QList<NET_SDK::SCREEN_MAP_INFO> EditWindow::wallCells(const NET_SDK::SCREEN_GROUP_INFO &group)
{
    const NET_SDK::RESOLUTION_INFO resolution = ResolutionManager::getInstance()->item(group.res);
    // Negative counts become 0 and give an empty wall; 65 rows become 64. The warning below tells
    // when the drawn wall differs from the record.
    const int rows = std::clamp(group.row, 0, kMaxWallSide);
    const int columns = std::clamp(group.col, 0, kMaxWallSide);
    if (rows != group.row || columns != group.col)
        qWarning().noquote() << QStringLiteral("wall %1: %2 x %3 screens drawn as %4 x %5")
                                    .arg(group.index)
                                    .arg(group.row)
                                    .arg(group.col)
                                    .arg(rows)
                                    .arg(columns);
    QList<NET_SDK::SCREEN_MAP_INFO> cells;
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            NET_SDK::SCREEN_MAP_INFO cell{j + columns * i,
                                          group.index,
                                          -1,
                                          j * (resolution.HActive + group.hspacing),
                                          i * (resolution.VActive + group.vspacing),
                                          resolution.HActive,
                                          resolution.VActive,
                                          1.0};
            // The computed cell serves twice: as the key of the lookup and as the result when
            // nothing is stored.
            NET_SDK::SCREEN_MAP_INFO key = cell;
            const auto stored = group.cells.find(key);
            if (stored != group.cells.end())
                cell = *stored;
            // Limited after the choice, so stored and computed cells obey the same bounds.
            // Positions may be negative, but a negative width or height becomes 0.
            cell.x = std::clamp(cell.x, -kMaxCellCoordinate, kMaxCellCoordinate);
            cell.y = std::clamp(cell.y, -kMaxCellCoordinate, kMaxCellCoordinate);
            cell.w = std::clamp(cell.w, 0, kMaxCellCoordinate);
            cell.h = std::clamp(cell.h, 0, kMaxCellCoordinate);
            cells.append(cell);
        }
    }
    return cells;
}

// Makes one screen item per cell and sizes the scene to the farthest right and bottom edges. Two
// 1920 px columns with a spacing of 10 end at 1930 + 1920 = 3850.
void EditWindow::createWallScreens(const NET_SDK::SCREEN_GROUP_INFO &group)
{
    int width = 0;
    int height = 0;
    for (const NET_SDK::SCREEN_MAP_INFO &cell : wallCells(group)) {
        const QSharedPointer<UICanvasItemBase> created = m_view->createScreenItem();
        auto *screen = qobject_cast<UICanvasScreenItem *>(created.data());
        if (!screen)
            continue;
        screen->setPos(cell.x, cell.y);
        // Through the size attributes, which the screen's property node shows.
        screen->setSize(QSize(cell.w, cell.h));
        screen->setFlag(QGraphicsItem::ItemIsSelectable, false);
        screen->setCustomPaintFlag(false);
        screen->setScreenGroupInfo(group);
        screen->setScreenMapInfo(cell);
        screen->setRowCount(2);
        screen->setColumnCount(2);
        width = std::max(width, cell.x + cell.w);
        height = std::max(height, cell.y + cell.h);
    }
    // setSplitLayout() later divides the view's scene rectangle into its areas, so the size has to
    // be set before that runs.
    m_view->setSceneSize(width, height);
}

// Adds an item for each usable cached window and removes none, so callers run clearWindow(false)
// first or windows would be drawn twice. Background windows get no item; they only decide whether
// the screens show tiles.
void EditWindow::reloadWindow()
{
    if (!m_view)
        return;
    // switchScreen() already has a hold when it calls this, so holds must be able to nest.
    ReportGate::Hold hold(m_gate);
    const QPointer<EditWindow> self(this);
    bool background = false;
    {
        RallBlockSignal guard(canvas());
        for (NET_SDK::WINDOW_INFO info : link()->getWindowInfoList()) {
            if (info.bkg) {
                background = true;
                continue;
            }
            if (!sanitized(info))
                continue;
            UICanvasWindowItem *item = createWindowItem(info);
            applyResizableRule(item);
            attachRenderer(item);
        }
        showCaption();
        if (background)
            showBackgroundTiles();
        else
            clearScreenPixmaps();
    }
    // The background tiles let events run, so the page may have been destroyed by now. The signal
    // guard's scope has ended, and the panel is updated with the canvas's signals back.
    if (self)
        showAttributes();
}

void EditWindow::showCaption()
{
    setScreenOSD(link()->getScreenOSDInfo(), false);
}

void EditWindow::showBackgroundTiles()
{
    ProcLinkManage *proc = link();
    // A board that does not give one tile is not asked for the others of this redraw: a
    // silent board costs one wait, not one per screen. Missing tiles are asked for again at
    // the next redraw.
    bool boardFailed = false;
    // Counts only screens whose output card is present, not all screens: if the second of three
    // screens has no card, the first and third ask for tiles 0 and 1.
    int n = 0;
    for (UICanvasScreenItem *screen : screenItems()) {
        const NET_SDK::SCREEN_MAP_INFO cell = screen->getScreenMapInfo();
        if (!NET_SDK::isCardPresent(proc->getOutputCardPortInfo(cell.outch).type))
            continue;
        const QString name = nodeName(screen);
        const QImage picture = BackgroundTiles::obtain(cell.screenGroup, n, cell.outch, &boardFailed);
        ++n;
        // The board link lets events run while it waits: the screen is found again.
        auto *current = qobject_cast<UICanvasScreenItem *>(canvas()->getCanvasItem(name).data());
        if (current)
            current->setPixmap(QPixmap::fromImage(picture));
    }
}

void EditWindow::clearScreenPixmaps()
{
    for (UICanvasScreenItem *screen : screenItems())
        screen->setPixmap(QPixmap());
}

// With send false only the drawn items go. With send true the device is asked first: by a single
// call if the group has no background, otherwise window by window, since the single call would
// take the background too.
void EditWindow::clearWindow(bool send)
{
    if (!m_view)
        return;
    ProcLinkManage *proc = link();
    const bool background = proc->getScreenGroupInfo().bkgValid;
    if (send && background) {
        // The background windows have no items: the windows are closed one by one, so that
        // they stay.
        QStringList names;
        // Names are kept instead of pointers, because closing one window may change the items;
        // each is looked up again when its turn comes.
        for (UICanvasWindowItem *item : windowItems())
            names.append(nodeName(item));
        if (!names.isEmpty()) {
            // The flag is switched off before the first close and on after the last, so the closes
            // lie between the two. With no windows neither request is sent, and if switching off
            // fails nothing is closed.
            if (!proc->setWindowSyncFlag(false)) {
                PageFeedback::error(tr("设置窗口同步标志失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
                return;
            }
            for (const QString &name : qAsConst(names))
                closeWindowItem(findWindow(name));
            if (!proc->setWindowSyncFlag(true)) {
                PageFeedback::error(tr("设置窗口同步标志失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
                return;
            }
        }
        // A window whose close was refused is still on the device and keeps its item.
        return;
    }
    // A refusal returns before any item is removed, so the canvas goes on showing what the device
    // still has.
    if (send && !proc->clearWindow()) {
        PageFeedback::error(tr("清空窗口失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    for (UICanvasWindowItem *item : windowItems()) {
        // The renderer is released while the item exists; after deleteWindowItem() the pointer
        // must not be used.
        releaseRenderer(item);
        deleteWindowItem(nodeName(item));
    }
    // The local path leaves a valid background's tiles on the screens, as its windows are still
    // there.
    if (!background)
        clearScreenPixmaps();
}

// Unlike clearWindow(), this takes the background as well: one device call whatever the group
// holds, and the screens' pictures are wiped unconditionally.
void EditWindow::clearWindowAll(bool send)
{
    if (!m_view)
        return;
    if (send && !link()->clearWindow()) {
        PageFeedback::error(tr("清空窗口失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    for (UICanvasWindowItem *item : windowItems()) {
        releaseRenderer(item);
        deleteWindowItem(nodeName(item));
    }
    clearScreenPixmaps();
}

// The processor switches first; the canvas is then redrawn from the cached model, and a refusal
// leaves it untouched.
void EditWindow::callScene(int index)
{
    if (!link()->callScene(index, true)) {
        PageFeedback::error(tr("调用场景失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    if (!m_view)
        return;
    const QPointer<EditWindow> self(this);
    {
        WaitScope mask(this);
        if (!mask || !m_view)
            return;
        // reloadWindow() only adds items, so the windows of the previous scene have to go first.
        clearWindow(false);
        reloadWindow();
    }
    if (!self)
        return;
    // The snapshot is saved before the two lists refresh their capture of the same scene. The
    // timer is dropped if the page is destroyed within the 300 ms.
    QTimer::singleShot(300, this, [this, index] {
        saveSnapshot(index);
        m_leftWidget->sceneList()->refreshCapture(index);
        m_leftWidget->pollingList()->refreshCapture(index);
    });
}

// Sends the layout to the device, removes the old virtual screens, adjusts screens and windows to
// the new layout, then cuts the scene into areas and makes one virtual screen for each.
void EditWindow::setSplitLayout(int index)
{
    if (!m_view)
        return;
    // On a refusal m_splitLayout and the old virtual screens stay as they were.
    if (!link()->setCurrentGroupSplitLayout(index)) {
        ReportGate::Hold hold(m_gate);
        MessageBoxDialog::error(this, tr("切换大屏布局失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // Set before the loop below, which reads it for each screen's painting and drop settings.
    m_splitLayout = index;
    showSplitLayoutChoice();
    UICanvasItemManager *manager = canvas();
    for (const QString &name : manager->getAllNodeNames()) {
        const QSharedPointer<UICanvasItemBase> item = manager->getCanvasItem(name);
        // The tests look at the start of the name, so a virtual screen's name cannot match
        // "ScreenNode" as well.
        if (name.startsWith(QLatin1String("VirtualScreenNode"))) {
            manager->deleteCanvasItem(name);
        } else if (name.startsWith(QLatin1String("ScreenNode"))) {
            // Inputs are dropped onto screens only in free splicing; the custom layout
            // (below) keeps them drawn, as it need not cover the wall.
            if (auto *screen = qobject_cast<UICanvasScreenItem *>(item.data())) {
                screen->setCustomPaintFlag(m_splitLayout == 0 || m_splitLayout == 1);
                screen->setAcceptDrops(m_splitLayout == 0);
            }
        } else if (name.startsWith(QLatin1String("WindowNode"))) {
            applyResizableRule(qobject_cast<UICanvasWindowItem *>(item.data()));
        }
    }

    const double w = m_view->sceneRect().width();
    const double h = m_view->sceneRect().height();
    struct Area {
        double x, y, w, h;
    };
    QList<Area> areas;
    // Fills the areas row by row, which also fixes their index. For grid(2, 2) on a 3840 x 2160
    // scene, the third area has index 2 and lies at (0, 1080) with 1920 x 1080.
    const auto grid = [&areas, w, h](int rows, int columns) {
        for (int k = 0; k < rows; ++k) {
            for (int l = 0; l < columns; ++l)
                areas.append({w / columns * l, h / rows * k, w / columns, h / rows});
        }
    };
    switch (index) {
    case 2:
        grid(1, 1);
        break;
    case 3:
        grid(1, 2);
        break;
    case 5:
        grid(2, 2);
        break;
    case 9:
        grid(3, 3);
        break;
    case 4:
        // The whole scene with a quarter-size inset at 11/16 of each side. On a width of 1600 the
        // inset runs from 1100 to 1500, which leaves 1/16, or 100, to the right.
        areas = {{0, 0, w, h}, {w * 0.0625 * 11, h * 0.0625 * 11, w * 0.25, h * 0.25}};
        break;
    case 6:
        // A large area over the left two thirds and three stacked on the right. Its width and the
        // x of the others use the same expression, so the edges are exactly equal in floating
        // point.
        areas = {{0, 0, w / 3 + w / 3, (h / 3) * 3}};
        for (int j = 0; j < 3; ++j)
            areas.append({w / 3 + w / 3, (h / 3) * j, w / 3, h / 3});
        break;
    case 7:
        // The previous layout turned: the large area on top, three side by side below it.
        areas = {{0, 0, (w / 3) * 3, h / 3 + h / 3}};
        for (int j = 0; j < 3; ++j)
            areas.append({(w / 3) * j, h / 3 + h / 3, w / 3, h / 3});
        break;
    case 8:
        // A large area of two thirds each way, then two areas at its right and three below, giving
        // indexes 0 to 5.
        areas = {{0, 0, w / 3 + w / 3, h / 3 + h / 3}, {w / 3 + w / 3, 0, w / 3, h / 3}, {w / 3 + w / 3, h / 3, w / 3, h / 3}};
        for (int j = 0; j < 3; ++j)
            areas.append({(w / 3) * j, h / 3 + h / 3, w / 3, h / 3});
        break;
    case 1:
        // The areas list stays empty here, so the loop below makes nothing on top of the custom
        // layout.
        reloadVirtualScreen();
        break;
    default:
        // Free splicing has no virtual screens.
        break;
    }
    for (int i = 0; i < areas.size(); ++i) {
        auto *screen = qobject_cast<UICanvasVirtualScreenItem *>(m_view->createVirtualScreenItem().data());
        if (!screen)
            continue;
        const Area &area = areas.at(i);
        screen->setFlag(QGraphicsItem::ItemIsSelectable, false);
        screen->setPos(area.x, area.y);
        // Sizes are cut to whole pixels: a third of 1000 is 333.33 and becomes 333.
        screen->setSize(int(area.w), int(area.h));
        screen->setIndex(i);
        // Only this layout has overlapping areas. The inset, added second, gets height 2 and lies
        // above the full area at 1.
        if (index == 4) {
            screen->setZValue(i + 1);
            screen->setTextVisible(false);
        }
    }
    m_ui->pushButtonSplitLayoutEdit->setVisible(m_splitLayout == 1);
}

// ---------------------------------------------------------------- reports of other clients

void EditWindow::syncOpenWindow(NET_SDK::WINDOW_INFO info)
{
    if (!m_view || !sanitized(info))
        return;
    // A redraw that ran after the report was cached has drawn the window already.
    UICanvasWindowItem *item = findWindow(info.screenGroup, info.windowIndex);
    // The item is reused, not duplicated: its old renderer goes first, and the shared steps at the
    // end attach one for the reported window.
    if (item) {
        releaseRenderer(item);
        item->setZValue(info.zIndex + 1);
        applyRect(item, rectOf(info));
        item->setWindowInfo(info);
    } else {
        item = createWindowItem(info);
        if (!item)
            return;
        item->setSelected(true);
    }
    applyResizableRule(item);
    attachRenderer(item);
}

// Finds the item a report is about by screen group and window index. Null means that there is no
// canvas, the record was rejected or the window is not drawn, and the callers then drop the
// report.
UICanvasWindowItem *EditWindow::reportedWindow(NET_SDK::WINDOW_INFO &info) const
{
    if (!m_view || !sanitized(info))
        return nullptr;
    return findWindow(info.screenGroup, info.windowIndex);
}

// The renderer stays attached, unlike in syncChangeSource(), which releases and attaches it anew.
void EditWindow::syncWindowProp(NET_SDK::WINDOW_INFO info)
{
    if (UICanvasWindowItem *item = reportedWindow(info)) {
        item->setWindowInfo(info);
        applyResizableRule(item);
    }
}

void EditWindow::syncCloseWindow(NET_SDK::WINDOW_INFO info)
{
    UICanvasWindowItem *item = reportedWindow(info);
    if (!item)
        return;
    releaseRenderer(item);
    // Read before the item is deleted, since lowerWindowsAbove() needs the height the closed
    // window had.
    const double z = item->zValue();
    deleteWindowItem(nodeName(item));
    lowerWindowsAbove(z, layerWeight(info.source));
}

void EditWindow::syncMoveWindow(NET_SDK::WINDOW_INFO info)
{
    UICanvasWindowItem *item = reportedWindow(info);
    if (!item)
        return;
    // Selecting an item that is already selected changes nothing in Qt; deselecting it first makes
    // the selection really change after the move.
    item->setSelected(false);
    applyRect(item, rectOf(info));
    item->setWindowInfo(info);
    applyResizableRule(item);
    item->resizeRenderer();
    item->setSelected(true);
}

void EditWindow::syncChangeSource(NET_SDK::WINDOW_INFO info)
{
    UICanvasWindowItem *item = reportedWindow(info);
    if (!item)
        return;
    // Released while the item still carries its old record; attachRenderer() runs once the new
    // source is set.
    releaseRenderer(item);
    item->setWindowInfo(info);
    applyResizableRule(item);
    attachRenderer(item);
}

// The report itself is not used: the order is taken from the cache for all windows, so raising and
// lowering share one path.
void EditWindow::syncTopWindow(NET_SDK::WINDOW_INFO info)
{
    Q_UNUSED(info)
    if (m_view)
        restackFromCache();
}

void EditWindow::syncBottomWindow(NET_SDK::WINDOW_INFO info)
{
    Q_UNUSED(info)
    if (m_view)
        restackFromCache();
}
