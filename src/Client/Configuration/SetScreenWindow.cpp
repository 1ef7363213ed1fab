/*
 * Shows one screen group at a time as items on a canvas shared with other pages, and lets the
 * operator assign output ports to them. A tab change leads to switchScreen(), which copies the
 * group into m_screenGroupInfo, binds the attribute panel to that copy and has arrayScreen() draw
 * it. Drops, clearing and automatic assignment change the canvas items alone; save() reads the
 * items back, sends the record and loads the group again. Handlers that talk to the processor hold
 * m_gate, so its reports wait until they finish. Without a canvas view most of the page's work is
 * skipped.
 */
#include "SetScreenWindow.h"

#include "AddScreenDialog.h"
#include "Common/WaitScope.h"
#include "Programming/CanvasPage.h"
#include "ConfigurationResources.h"
#include "Common/MessageBoxDialog.h"
#include "OutputCardListWidget.h"
#include "Common/PageFeedback.h"
#include "ProcLinkManage.h"
#include "Programming/ProgrammingResources.h"
#include "ResolutionManager.h"
#include "Common/ScreenSwitchWidget.h"
#include "ScreenWindowAttributWidget.h"
#include "UICanvasItemManager.h"
#include "UICanvasScreenItem.h"
#include "UICanvasView.h"
#include "ui_SetScreenWindow.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDockWidget>
#include <QGraphicsScene>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace {

// A wall record from the processor is drawn with at most this many rows and columns, and cell
// coordinates within this range, so that a wrong record cannot flood the canvas.
constexpr int kMaxWallSide = 64;
// 65536 to either side: even a clamped position plus a clamped size stays at 131072, far from
// integer overflow.
constexpr int kMaxCellCoordinate = 1 << 16;

ProcLinkManage *link()
{
    return ProcLinkManage::getInstance();
}

// Asked for anew at each use and not kept; callers test the result for null.
UICanvasItemManager *canvas()
{
    return UICanvasItemManager::getCurrentCanvasManager();
}

} // namespace

SetScreenWindow::SetScreenWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_ui(new Ui::SetScreenWindow)
{
    // Both picture sets are registered before the form and the lists are built, so icons can be
    // found from the start.
    initConfigurationResources();
    initProgrammingResources();
    m_ui->setupUi(this);
    initData();
    initUi();
    // Needs the widgets made by initUi(): the attribute panel and the output list are connected
    // here.
    initConnect();
    initConfig();
}

SetScreenWindow::~SetScreenWindow()
{
    // The view belongs to the main window and moves between pages.
    if (m_canvasView)
        m_canvasLayout->removeWidget(m_canvasView);
    delete m_ui;
}

void SetScreenWindow::initData()
{
    m_screenGroupInfo = NET_SDK::SCREEN_GROUP_INFO();
}

void SetScreenWindow::initUi()
{
    m_canvasLayout = new QVBoxLayout(m_ui->widget);
    m_canvasLayout->setContentsMargins(0, 0, 0, 0);
    m_canvasLayout->setSpacing(0);

    m_outputList = new OutputCardListWidget(this);
    m_outputList->setObjectName(QStringLiteral("outputCardListWidget"));
    m_outputList->setFixedWidth(220);
    m_outputDock = new QDockWidget(tr("OutPuts"), this);
    m_outputDock->setObjectName(QStringLiteral("dockWidgetOutPuts"));
    m_outputDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    m_outputDock->setWidget(m_outputList);
    addDockWidget(Qt::LeftDockWidgetArea, m_outputDock);

    m_attributWidget = new ScreenWindowAttributWidget(this);
    m_attributWidget->setMinimumWidth(380);
    m_attributeDock = new QDockWidget(tr("Attribute"), this);
    m_attributeDock->setObjectName(QStringLiteral("dockWidgetAttribute"));
    m_attributeDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    m_attributeDock->setWidget(m_attributWidget);
    addDockWidget(Qt::RightDockWidgetArea, m_attributeDock);
}

void SetScreenWindow::initConnect()
{
    ProcLinkManage *proc = link();
    // Tells whether this page has the canvas at the moment. Reports about outputs and polling are
    // dropped without it; setCurrentCanvasView() refreshes the page when the view comes back.
    const auto held = [this] { return !m_canvasView.isNull(); };
    ScreenSwitchWidget *tabs = m_ui->screenSwitchWidget;

    connect(m_attributWidget, &ScreenWindowAttributWidget::apply, this, &SetScreenWindow::apply);
    // The tab of the shown group, found by its index (the tab bar's current row need not be it).
    connect(m_attributWidget, &ScreenWindowAttributWidget::rename, this,
            [this] { m_ui->screenSwitchWidget->setItemText(m_screenGroupInfo.index, m_screenGroupInfo.name); });
    connect(m_outputList, &QListWidget::itemPressed, this, [this](QListWidgetItem *item) {
        if (item)
            selectScreen(item->data(OutputCardListWidget::kIndexRole).toInt());
    });
    connect(tabs, &ScreenSwitchWidget::currentIndexChanged, this, &SetScreenWindow::switchScreen);
    connect(tabs, &ScreenSwitchWidget::deleteIndex, this, &SetScreenWindow::deleteScreen);

    // Processor reports are connected through the gate and not directly, so none of them changes
    // tabs or items in the middle of a handler that holds it.
    ReportGate::follow(proc, &ProcLinkManage::outputcardChanged, this, [this, held] {
        if (!held())
            return;
        m_canvasView->scene()->update();
        refreshOutputList();
    });
    ReportGate::follow(proc, &ProcLinkManage::pollingStatus, this, [this, held](int, bool) {
        if (held())
            setPollingLock();
    });
    ReportGate::follow(proc, &ProcLinkManage::syncDeleteScreen, this,
                       [this](int index) { m_ui->screenSwitchWidget->remove(index); });
    ReportGate::follow(proc, &ProcLinkManage::syncSaveScreen, this, [this] { refresh(); });
    ReportGate::follow(proc, &ProcLinkManage::syncScreenRename, this,
                       [this](int index, QString text) { m_ui->screenSwitchWidget->setItemText(index, text); });
    ReportGate::follow(proc, &ProcLinkManage::syncSwitchScreen, this,
                       [this](int index) { m_ui->screenSwitchWidget->setCurrentIndex(index); });
}

void SetScreenWindow::initConfig()
{
}

// ---------------------------------------------------------------- the shared canvas

void SetScreenWindow::setCurrentCanvasView(UICanvasView *view)
{
    if (view == m_canvasView)
        return;
    // The manager's signals must reach the page that shows the view and no other, so the
    // connections are kept in a list and cut when the view changes hands.
    for (const QMetaObject::Connection &connection : qAsConst(m_canvasConnections))
        disconnect(connection);
    m_canvasConnections.clear();
    if (view) {
        m_canvasLayout->addWidget(view);
        view->show();
        // Set before the connections are made, so that a signal from the manager already finds the
        // view in place.
        m_canvasView = view;
        connectCanvas();
    } else if (m_canvasView) {
        m_canvasLayout->removeWidget(m_canvasView);
    }
    m_canvasView = view;
    // With a view this loads the tabs and the wall; after the view was taken away it returns at
    // once.
    refresh();
}

UICanvasView *SetScreenWindow::getCurrentCanvasView() const
{
    return m_canvasView;
}

void SetScreenWindow::connectCanvas()
{
    UICanvasItemManager *manager = canvas();
    if (!manager)
        return;
    m_canvasConnections = {
        connect(manager, &UICanvasItemManager::itemSelectedChanged, this,
                &SetScreenWindow::graphicsViewItemSelectedChanged),
        connect(manager, qOverload<UICanvasScreenItem *, int, int>(&UICanvasItemManager::droppedScreen), this,
                &SetScreenWindow::droppedScreen),
        connect(manager, &UICanvasItemManager::doubleClickScreen, this, &SetScreenWindow::doubleClickScreen),
        connect(manager, &UICanvasItemManager::mousePressScreen, this, &SetScreenWindow::mousePressScreen),
    };
}

QList<UICanvasScreenItem *> SetScreenWindow::screenItems() const
{
    QList<UICanvasScreenItem *> items;
    UICanvasItemManager *manager = canvas();
    if (!m_canvasView || !manager)
        return items;
    // Screens are found by the display name of their node type, which their node names start with;
    // the cast then drops anything that shares the prefix but is no screen item.
    const QString prefix = manager->getNodeTypeDisplayName(UICanvasItemManager::ScreenNode);
    for (const QString &name : manager->getAllNodeNames()) {
        if (!name.startsWith(prefix))
            continue;
        if (auto *item = qobject_cast<UICanvasScreenItem *>(manager->getCanvasItem(name).data()))
            items.append(item);
    }
    return items;
}

// ---------------------------------------------------------------- groups

void SetScreenWindow::refresh()
{
    if (!m_canvasView)
        return;
    ScreenSwitchWidget *tabs = m_ui->screenSwitchWidget;
    tabs->clear();
    // Group 0 gets false here and the others true; deleteScreen() goes back to group 0 after
    // removing a group.
    for (const NET_SDK::SCREEN_GROUP_INFO &group : link()->getScreenGroupInfoList(false))
        tabs->add(group.name, group.index, group.index != 0);
    // Chosen from the event loop, after the tabs are complete and the calling handler has ended.
    // The view may have moved to another page by then, so it is tested again; a destroyed page
    // cancels the timer.
    QTimer::singleShot(0, this, [this] {
        if (m_canvasView)
            m_ui->screenSwitchWidget->setCurrentIndex(link()->currentGroupIndex());
    });
    setPollingLock();
}

// Takes the mark off the screen that carries it; -1 means none does. The port is forgotten even if
// the processor refuses, so the same failure is not repeated at each later call.
void SetScreenWindow::deselect()
{
    if (m_selectedOutput >= 0 && !link()->setScreenSelected(m_selectedOutput, false))
        PageFeedback::error(tr("大屏配置，屏幕选中失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
    m_selectedOutput = -1;
}

void SetScreenWindow::switchScreen(int index)
{
    if (!m_canvasView)
        return;
    ReportGate::Hold hold(m_gate);
    ProcLinkManage *proc = link();
    // The mark belongs to the wall being left, so it is removed while that group is still the
    // current one.
    deselect();
    if (!proc->setCurrentGroupIndex(index)) {
        MessageBoxDialog::error(this, tr("切换大屏失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // Collects the outputs held by the other walls. The shown wall's own are left out, because
    // refreshOutputList() takes them from the canvas, where they may have changed since the last
    // save.
    m_usedOutputs.clear();
    for (const NET_SDK::SCREEN_GROUP_INFO &group : proc->getScreenGroupInfoList(false)) {
        if (group.index == index) {
            m_screenGroupInfo = group;
            continue;
        }
        for (const NET_SDK::SCREEN_MAP_INFO &cell : group.cells) {
            // Each output is entered once, so the single removeOne() in deleteScreen() takes it
            // out completely.
            if (!m_usedOutputs.contains(cell.outch))
                m_usedOutputs.append(cell.outch);
        }
    }
    // The panel gets the address of the page's member, not a copy: what Apply writes there is what
    // arrayScreen() draws and save() sends.
    m_attributWidget->setCurrentScreenGroupInfo(&m_screenGroupInfo);
    arrayScreen();
}

// Places a cell on the regular grid, with no output (-1). With 1920 x 1080 screens, 3 columns and
// gaps of 10, index 4 is row 1, column 1, at x = 1930 and y = 1090. A group with 0 columns counts
// as one column, which avoids a division by zero.
NET_SDK::SCREEN_MAP_INFO SetScreenWindow::defaultCell(const NET_SDK::SCREEN_GROUP_INFO &group, int index)
{
    const NET_SDK::RESOLUTION_INFO resolution = ResolutionManager::getInstance()->item(group.res);
    const int columns = std::max(1, group.col);
    const int row = index / columns;
    const int column = index % columns;
    return NET_SDK::SCREEN_MAP_INFO{index,
                                    group.index,
                                    -1,
                                    column * (resolution.HActive + group.hspacing),
                                    row * (resolution.VActive + group.vspacing),
                                    resolution.HActive,
                                    resolution.VActive,
                                    1.0};
}

void SetScreenWindow::arrayScreen()
{
    UICanvasItemManager *manager = canvas();
    if (!m_canvasView || !manager)
        return;
    // The items are built anew each time, so port changes on the canvas that are not in
    // m_screenGroupInfo are lost here.
    manager->cleanAll();
    const int rows = std::clamp(m_screenGroupInfo.row, 0, kMaxWallSide);
    const int columns = std::clamp(m_screenGroupInfo.col, 0, kMaxWallSide);
    if (rows != m_screenGroupInfo.row || columns != m_screenGroupInfo.col)
        qWarning().noquote() << QStringLiteral("wall %1: %2 x %3 screens drawn as %4 x %5")
                                    .arg(m_screenGroupInfo.index)
                                    .arg(m_screenGroupInfo.row)
                                    .arg(m_screenGroupInfo.col)
                                    .arg(rows)
                                    .arg(columns);
    const bool led = m_screenGroupInfo.type == 1;
    int width = 0;
    int height = 0;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // Counted with the record's own column count, not the clamped one, to match the stored
            // cells: in a wall of 100 columns drawn as 64, the second row still starts at index
            // 100.
            const int index = row * m_screenGroupInfo.col + column;
            NET_SDK::SCREEN_MAP_INFO cell = defaultCell(m_screenGroupInfo, index);
            // The default cell serves as the search key; a stored cell replaces it entirely, with
            // its own place, size and output.
            const auto stored = m_screenGroupInfo.cells.find(cell);
            if (stored != m_screenGroupInfo.cells.end())
                cell = *stored;
            cell.x = std::clamp(cell.x, -kMaxCellCoordinate, kMaxCellCoordinate);
            cell.y = std::clamp(cell.y, -kMaxCellCoordinate, kMaxCellCoordinate);
            cell.w = std::clamp(cell.w, 0, kMaxCellCoordinate);
            cell.h = std::clamp(cell.h, 0, kMaxCellCoordinate);
            auto *screen = qobject_cast<UICanvasScreenItem *>(m_canvasView->createScreenItem().data());
            if (!screen)
                continue;
            screen->setPos(cell.x, cell.y);
            // Through the size attributes: the screen's property panel shows and edits them.
            screen->setSize(QSize(cell.w, cell.h));
            // LED screens may be moved and resized freely, LCD screens keep their grid place.
            screen->setItemMoveable(led);
            screen->setItemResizeable(led);
            screen->setScreenGroupInfo(m_screenGroupInfo);
            screen->setScreenMapInfo(cell);
            // The scene reaches to the furthest right and bottom edge. Starting from 0, a wall
            // without screens gives an empty scene.
            width = std::max(width, cell.x + cell.w);
            height = std::max(height, cell.y + cell.h);
        }
    }
    m_canvasView->setSceneSize(width, height);
    reScale();
    // Comes after the items exist, because the list reads from them which ports the wall uses.
    refreshOutputList();
}

void SetScreenWindow::reScale()
{
    CanvasPage::zoomToFit(m_canvasView);
}

void SetScreenWindow::on_pushButtonNewScreen_clicked()
{
    ReportGate::Hold hold(m_gate);
    ProcLinkManage *proc = link();
    const int index = proc->getFreeIndex();
    // Covers both an answer below 0 and an index past the processor's limit.
    if (index < 0 || index >= proc->getMaxGroupCount()) {
        MessageBoxDialog::error(this, tr("The number of screen has reached the maximum!"), __FILE__, __LINE__,
                                Q_FUNC_INFO);
        return;
    }
    // exec() runs its own event loop, in which the page can be destroyed; the guarded pointer is
    // tested before any member is used again.
    const QPointer<SetScreenWindow> self(this);
    // Proposes a name counted from 1: free index 3 gives "Screen 4".
    AddScreenDialog dialog(QStringLiteral("%1 %2").arg(tr("Screen")).arg(index + 1), this);
    dialog.setIndex(index);
    if (dialog.exec() != QDialog::Accepted || !self)
        return;
    WaitScope mask(this);
    if (!mask)
        return;

    // Starts from the shown group, so fields not set below carry over from it. Anything that must
    // not be inherited by a new wall has to be reset here.
    NET_SDK::SCREEN_GROUP_INFO record = m_screenGroupInfo;
    record.index = index;
    record.name = dialog.screenName();
    record.enabled = true;
    record.type = dialog.isLCD() ? 0 : 1;
    record.row = dialog.screenRow();
    record.col = dialog.screenCol();
    record.hspacing = dialog.screenEdgeHorizontal();
    record.vspacing = dialog.screenEdgeVertical();
    record.mode = 0;
    record.res = dialog.screenResolutionIndex();
    record.timeCycle = 10;
    record.pollingList.clear();
    // A new wall has no background picture and polls nothing, whatever the shown one does.
    record.bkgValid = false;
    record.pollingStatus = false;
    record.pollingIndex = -1;
    record.cells.clear();
    // Runs after the columns, gaps and resolution are set, since defaultCell() computes each place
    // from them. A 2 x 3 wall gets the cells 0 to 5.
    for (int i = 0; i < record.row * record.col; ++i)
        record.cells.insert(defaultCell(record, i));
    if (!proc->setScreenGroupInfo(record)) {
        mask.hide();
        // The page keeps the group it shows.
        MessageBoxDialog::error(this, tr("保存大屏参数失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // Taken over after the processor has accepted the record, not before.
    m_screenGroupInfo = record;
    m_ui->screenSwitchWidget->add(record.name, index, true);
    proc->sendEcho(QStringLiteral("SaveScreen"));
    // The switch to the new tab waits for the event loop, so it runs after this handler has
    // released its mask and gate.
    QTimer::singleShot(0, this, [this, index] {
        if (m_canvasView)
            m_ui->screenSwitchWidget->setCurrentIndex(index);
    });
}

void SetScreenWindow::save()
{
    ReportGate::Hold hold(m_gate);
    const QPointer<SetScreenWindow> self(this);
    // A return of 1 means the operator agreed. The box lets events run, so the page itself is
    // tested as well.
    if (MessageBoxDialog::question(this, tr("该操作将会清除当前大屏所有配置，是否继续？"), __FILE__, __LINE__, Q_FUNC_INFO)
            != 1
        || !self)
        return;
    WaitScope mask(this);
    if (!mask || !m_canvasView)
        return;
    ProcLinkManage *proc = link();
    // The wall as the canvas shows it, moved so that it starts at (0, 0); one screen per cell.
    const QList<UICanvasScreenItem *> screens = screenItems();
    QList<NET_SDK::SCREEN_MAP_INFO> cells;
    // Starts at the largest value so that the first screen sets it. With no screens it stays there
    // unused, because the loop that subtracts it has nothing to run over.
    int minX = INT_MAX;
    int minY = INT_MAX;
    for (UICanvasScreenItem *screen : screens) {
        const NET_SDK::SCREEN_MAP_INFO cell = screen->getScreenMapInfo();
        cells.append(cell);
        minX = std::min(minX, cell.x);
        minY = std::min(minY, cell.y);
    }
    // The set is rebuilt from the canvas, so cells that are not drawn drop out of the record.
    m_screenGroupInfo.cells.clear();
    for (NET_SDK::SCREEN_MAP_INFO cell : qAsConst(cells)) {
        // Screens at x = -100 and 1820 are stored at 0 and 1920: the layout keeps its shape and
        // loses its offset.
        cell.x -= minX;
        cell.y -= minY;
        m_screenGroupInfo.cells.insert(cell);
    }
    m_screenGroupInfo.bkgValid = false;
    if (!proc->setScreenGroupInfo(m_screenGroupInfo)) {
        mask.hide();
        MessageBoxDialog::error(this, tr("保存大屏参数失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // The wall's scenes no longer fit it.
    if (!proc->clearScene(true)) {
        mask.hide();
        MessageBoxDialog::error(this, tr("清空场景失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // Reads the saved group back from the link, recomputes the ports of the other walls and draws
    // again. It holds the gate a second time inside this handler's hold.
    switchScreen(m_screenGroupInfo.index);
    proc->sendEcho(QStringLiteral("SaveScreen"));
}

void SetScreenWindow::deleteScreen(int index)
{
    ReportGate::Hold hold(m_gate);
    const QPointer<SetScreenWindow> self(this);
    if (MessageBoxDialog::question(this, tr("该操作将会清除当前大屏所有配置，是否继续？"), __FILE__, __LINE__, Q_FUNC_INFO)
            != 1
        || !self)
        return;
    WaitScope mask(this);
    if (!mask)
        return;
    ProcLinkManage *proc = link();
    // The group is made current before it is deleted; the clearScene() call further down names no
    // group.
    if (!proc->setCurrentGroupIndex(index)) {
        mask.hide();
        MessageBoxDialog::error(this, tr("切换大屏失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // Copied before the deletion, because its cells are needed afterwards to release their ports.
    const NET_SDK::SCREEN_GROUP_INFO group = proc->getScreenGroupInfo(index);
    if (!proc->deleteScreenGroup(index)) {
        mask.hide();
        MessageBoxDialog::error(this, tr("删除大屏失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    if (!proc->clearScene(true)) {
        mask.hide();
        MessageBoxDialog::error(this, tr("清空场景失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    m_ui->screenSwitchWidget->remove(index);
    // When the deleted wall was the shown one, its ports are usually not in this list and
    // removeOne() changes nothing.
    for (const NET_SDK::SCREEN_MAP_INFO &cell : group.cells)
        m_usedOutputs.removeOne(cell.outch);
    refreshOutputList();
    proc->sendEcho(QStringLiteral("DeleteScreen"));
    QTimer::singleShot(0, this, [this] {
        if (m_canvasView)
            m_ui->screenSwitchWidget->setCurrentIndex(0);
    });
}

void SetScreenWindow::apply()
{
    // The grid as the panel now says, each cell keeping its output by cell index.
    for (int row = 0; row < m_screenGroupInfo.row; ++row) {
        for (int column = 0; column < m_screenGroupInfo.col; ++column) {
            const int index = row * m_screenGroupInfo.col + column;
            // The place is recomputed from the new grid while the index stays: going from 2 x 3 to
            // 3 x 2, cell 3 moves from row 1, column 0 to row 1, column 1 and takes its output
            // along.
            NET_SDK::SCREEN_MAP_INFO cell = defaultCell(m_screenGroupInfo, index);
            const auto stored = m_screenGroupInfo.cells.find(cell);
            if (stored != m_screenGroupInfo.cells.end()) {
                cell.outch = stored->outch;
                // The output is copied first, as erasing ends the iterator. The old cell has to go
                // before the insert, since a set keeps an equal element it already has.
                m_screenGroupInfo.cells.erase(stored);
            }
            m_screenGroupInfo.cells.insert(cell);
        }
    }
    arrayScreen();
}

// ---------------------------------------------------------------- outputs on the wall

void SetScreenWindow::droppedScreen(UICanvasScreenItem *item, int indexOld, int indexNew)
{
    // A port shows on one screen only: the one it was dropped on.
    if (item && indexOld != indexNew && indexNew >= 0) {
        // Dropping port 5 on one screen while another shows it sets the other to -1. The target
        // item is skipped, or it would lose the port it just received.
        for (UICanvasScreenItem *screen : screenItems()) {
            if (screen == item)
                continue;
            NET_SDK::SCREEN_MAP_INFO cell = screen->getScreenMapInfo();
            if (cell.outch == indexNew) {
                cell.outch = -1;
                screen->setScreenMapInfo(cell);
            }
        }
    }
    refreshOutputList();
}

void SetScreenWindow::doubleClickScreen(UICanvasScreenItem *item)
{
    if (!item)
        return;
    NET_SDK::SCREEN_MAP_INFO cell = item->getScreenMapInfo();
    // Takes the output off the screen; the refresh below then offers the port again if no other
    // wall uses its card.
    cell.outch = -1;
    item->setScreenMapInfo(cell);
    refreshOutputList();
}

// Empties the items on the canvas and nothing else: the record and the processor keep their
// outputs until save().
void SetScreenWindow::clear()
{
    for (UICanvasScreenItem *screen : screenItems()) {
        NET_SDK::SCREEN_MAP_INFO cell = screen->getScreenMapInfo();
        cell.outch = -1;
        screen->setScreenMapInfo(cell);
    }
    refreshOutputList();
}

void SetScreenWindow::on_pushButtonAuto_clicked()
{
    // From an empty wall, the outputs the list still offers go to the screens in row-major order.
    clear();
    QList<int> ports;
    for (int row = 0; row < m_outputList->count(); ++row) {
        const QListWidgetItem *item = m_outputList->item(row);
        // clear() has just rebuilt the list, so the wall's former ports are offered again; rows
        // without this flag belong to other walls.
        if (item->flags() & Qt::ItemIsSelectable)
            ports.append(item->data(OutputCardListWidget::kIndexRole).toInt());
    }
    const QList<UICanvasScreenItem *> screens = screenItems();
    // Stops at the shorter list: with 6 screens and 4 ports, the last two screens stay without an
    // output.
    for (int j = 0; j < screens.size() && j < ports.size(); ++j) {
        NET_SDK::SCREEN_MAP_INFO cell = screens.at(j)->getScreenMapInfo();
        cell.outch = ports.at(j);
        screens.at(j)->setScreenMapInfo(cell);
    }
    refreshOutputList();
}

void SetScreenWindow::on_pushButtonClear_clicked()
{
    clear();
}

void SetScreenWindow::on_pushButtonSave_clicked()
{
    save();
}

void SetScreenWindow::refreshOutputList()
{
    if (!m_canvasView)
        return;
    // Read from the canvas and not from the record, so ports dropped but not yet saved already
    // count as used.
    QList<int> onWall;
    for (UICanvasScreenItem *screen : screenItems()) {
        const int outch = screen->getScreenMapInfo().outch;
        if (outch >= 0)
            onWall.append(outch);
    }
    m_outputList->clear();
    for (const NET_SDK::CARD_PORT_INFO &port : link()->getOutputCardPortList(false)) {
        if (!NET_SDK::isCardPresent(port.type))
            continue;
        OutputCardListWidget::State state = OutputCardListWidget::Free;
        // Tested first: a port on the shown wall is marked as such even if another wall holds a
        // port of the same card.
        if (onWall.contains(port.index)) {
            state = OutputCardListWidget::OnShownWall;
        } else if (!m_usedOutputs.isEmpty()) {
            // A card belongs to one wall: once another wall holds one of its ports, none is free.
            const int first = port.index / 4 * 4;
            // Port 6 gives 6 / 4 * 4 = 4, so ports 4 to 7 are tested; if another wall holds port
            // 5, port 6 is blocked too.
            for (int p = first; p < first + 4; ++p) {
                if (m_usedOutputs.contains(p))
                    state = OutputCardListWidget::OnOtherWall;
            }
        }
        m_outputList->addPort(port, state);
    }
}

// ---------------------------------------------------------------- the marked screen

void SetScreenWindow::mousePressScreen(UICanvasScreenItem *item)
{
    // A screen without an output passes -1, which removes the present mark and sets no new one.
    if (item)
        selectScreen(item->getScreenMapInfo().outch);
}

void SetScreenWindow::selectScreen(int port)
{
    // Nothing to do for the screen already marked. While a question is pending, further presses
    // are ignored, so there is one box at a time.
    if (port == m_selectedOutput || m_asking)
        return;
    ReportGate::Hold hold(m_gate);
    // The old mark goes first, even if the new port then turns out not to be on this wall.
    deselect();
    // The saved walls decide: a port dropped on the canvas cannot be marked before it is saved.
    if (!isShownWallPort(port))
        return;
    if (!link()->getWindowInfoList().empty()) {
        // Marking empties the wall of its windows: the operator is asked first, once the press
        // that led here has ended (a box inside an item's press would keep the press from
        // ever ending on the canvas).
        m_asking = true;
        QTimer::singleShot(0, this, [this, port] { closeWindowsAndSelect(port); });
        return;
    }
    markScreen(port);
}

bool SetScreenWindow::isShownWallPort(int port) const
{
    // The saved cell of the port, as the processor holds the walls (a later wall wins).
    NET_SDK::SCREEN_MAP_INFO found{-1, -1, -1, 0, 0, 0, 0, 1.0};
    for (const NET_SDK::SCREEN_GROUP_INFO &group : link()->getScreenGroupInfoList(false)) {
        for (const NET_SDK::SCREEN_MAP_INFO &cell : group.cells) {
            if (cell.outch == port) {
                found = cell;
                // Leaves the cells of this group only; the search goes on with the next group,
                // which is how a later wall can replace the match.
                break;
            }
        }
    }
    // An unsaved screen's -1 could match a stored cell without an output; the tests for 0 and
    // above reject it, as they do when nothing was found.
    return found.index >= 0 && found.screenGroup >= 0 && found.outch >= 0 && port >= 0
        && found.screenGroup == m_screenGroupInfo.index;
}

void SetScreenWindow::closeWindowsAndSelect(int port)
{
    ReportGate::Hold hold(m_gate);
    const QPointer<SetScreenWindow> self(this);
    ProcLinkManage *proc = link();
    // Read again, since windows may have closed or opened between the press and this call. If none
    // are left, no question is asked and the screen is marked directly.
    const std::set<NET_SDK::WINDOW_INFO> windows = proc->getWindowInfoList();
    const auto isBackground = [](const NET_SDK::WINDOW_INFO &w) { return w.bkg; };
    const bool background = std::any_of(windows.cbegin(), windows.cend(), isBackground);
    // The background picture is one of the windows: with 3 entries, one of them the background,
    // the question speaks of 2 windows and the background.
    const int own = int(windows.size()) - int(std::count_if(windows.cbegin(), windows.cend(), isBackground));
    bool agreed = true;
    if (!windows.empty()) {
        const QString name = m_screenGroupInfo.name;
        QString text;
        if (!background)
            text = tr("该操作将会关闭大屏“%1”的%2个窗口，是否继续？").arg(name).arg(own);
        else if (own)
            text = tr("该操作将会关闭大屏“%1”的%2个窗口和底图，是否继续？").arg(name).arg(own);
        else
            text = tr("该操作将会关闭大屏“%1”的底图，是否继续？").arg(name);
        agreed = MessageBoxDialog::question(this, text, __FILE__, __LINE__, Q_FUNC_INFO) == 1;
        // Must come before m_asking is reset, because that member is gone with the page.
        if (!self)
            return;
    }
    // Reset on every path where the page still exists, also after a refusal; otherwise no screen
    // could be marked any more.
    m_asking = false;
    // The page may have shown another wall or marked a screen meanwhile.
    if (!agreed || !m_canvasView || port == m_selectedOutput || !isShownWallPort(port))
        return;
    if (!windows.empty()) {
        // The screen is marked only if the windows, and the background where there is one, were
        // closed; a failure in either step ends here.
        if (!proc->clearWindow()) {
            MessageBoxDialog::error(nullptr, tr("大屏配置，清空窗口失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
            return;
        }
        if (background && !proc->setScreenBKGFlag(false)) {
            qWarning() << "关闭底图失败！";
            return;
        }
    }
    markScreen(port);
}

void SetScreenWindow::markScreen(int port)
{
    // The port is remembered only when the processor took the mark, so deselect() does not try to
    // remove one that was never set.
    if (link()->setScreenSelected(port, true))
        m_selectedOutput = port;
    else
        qDebug() << "大屏配置，屏幕选中失败！";
}

// ---------------------------------------------------------------- page state

void SetScreenWindow::setPollingLock()
{
    // While scenes are being polled, the page's editing controls are locked. The tabs can still be
    // changed but not closed. The state is asked from the link, so the function can be called at
    // any time.
    const bool locked = link()->isPollingScene();
    if (m_canvasView)
        m_canvasView->setEnabled(!locked);
    m_attributWidget->setEnabled(!locked);
    m_ui->pushButtonNewScreen->setEnabled(!locked);
    m_outputList->setEnabled(!locked);
    m_ui->toolBarWidget->setEnabled(!locked);
    m_ui->screenSwitchWidget->setClosable(!locked);
}

void SetScreenWindow::graphicsViewItemSelectedChanged()
{
    if (!m_canvasView)
        return;
    // With nothing selected the node may be null, and the panel then shows no properties.
    m_attributWidget->setCurrentAttrNode(m_canvasView->getCurrentSelectedNode());
    m_attributWidget->setFocus();
}

void SetScreenWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Groups may have changed while the page was hidden, so the tabs are read again.
    refresh();
}

void SetScreenWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // The zoom is fitted to the page's size, so it is worked out again after each resize.
    reScale();
}

void SetScreenWindow::hideEvent(QHideEvent *event)
{
    QMainWindow::hideEvent(event);
    // The mark is set on the processor and would otherwise remain after the operator has left the
    // page.
    deselect();
}
