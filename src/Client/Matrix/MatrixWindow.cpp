// The matrix routing page: construction, taking the canvas, the connections, the tile layout,
// the routing display and gestures, the tool bar actions, scene calls and snapshots.

#include "MatrixWindow.h"

#include "Common/WaitScope.h"
#include "Preview/InputPreviewWidget.h"
#include "Programming/CanvasPage.h"
#include "MatrixInputWidget.h"
#include "MatrixLeftWidget.h"
#include "MatrixPollingWidget.h"
#include "MatrixSceneWidget.h"
#include "MatrixSplicingConfigDialog.h"
#include "Common/MessageBoxDialog.h"
#include "Common/PageFeedback.h"
#include "Preview/PreviewManage.h"
#include "ProcLinkManage.h"
#include "MatrixResources.h"
#include "Programming/SceneSaveDialog.h"
#include "UICanvasItemManager.h"
#include "UICanvasScene.h"
#include "UICanvasScreenItem.h"
#include "UICanvasView.h"
#include "UICanvasWindowItem.h"
#include "UndoCmdCore.h"
#include "ui_MatrixWindow.h"

#include "NDNodeBase.h"

#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>

// Set at the end of the constructor and cleared by the destructor if it still points to that page,
// so a page built later is not forgotten when an earlier one goes.
MatrixWindow *MatrixWindow::m_instance = nullptr;
// Milliseconds, read when a snapshot is scheduled: a change does not move timers that are already
// running.
int MatrixWindow::m_snapshotDelay = 300;

namespace {

// Size of one output tile in scene units. The layout in arrayScreen is built from multiples of it,
// and the view is zoomed afterwards, so these are not screen pixels.
constexpr int kTileWidth = 1920;
constexpr int kTileHeight = 1080;
// Dynamic property names under which arrayWindow leaves a tile's grid on its window item, for
// hasPresentOutput to read back.
const char kRowCount[] = "rowCount";
const char kColumnCount[] = "columnCount";

UICanvasItemManager *canvas()
{
    return UICanvasItemManager::getCurrentCanvasManager();
}

ProcLinkManage *link()
{
    return ProcLinkManage::getInstance();
}

QString nodeName(const UICanvasItemBase *item)
{
    return item && item->getCurrentNode() ? item->getCurrentNode()->getNodeName() : QString();
}

} // namespace

MatrixWindow::MatrixWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_ui(new Ui::MatrixWindow)
{
    initMatrixResources();
    m_ui->setupUi(this);
    initData();
    initUI();
    m_instance = this;
}

MatrixWindow::~MatrixWindow()
{
    // Qt drops the signal connections together with the page, but the key hook sits on the shared
    // canvas manager and would outlive it.
    disconnectCanvas();
    if (m_instance == this)
        m_instance = nullptr;
    delete m_ui;
}

MatrixWindow *MatrixWindow::getInstance()
{
    return m_instance;
}

void MatrixWindow::initData()
{
}

void MatrixWindow::initUI()
{
    m_canvasLayout = new QVBoxLayout(m_ui->widget);
    m_canvasLayout->setContentsMargins(0, 0, 0, 0);
    m_canvasLayout->setSpacing(0);

    m_leftWidget = new MatrixLeftWidget;
    m_leftWidget->setMinimumWidth(220);
    m_leftWidget->setMaximumWidth(220);
    m_dock = new QDockWidget;
    m_dock->setObjectName(QStringLiteral("dockWidgetLeft"));
    // An empty title bar widget replaces the dock's own bar; with the features switched off as
    // well, the panel can be neither moved, floated nor closed.
    m_dock->setTitleBarWidget(new QWidget(m_dock));
    m_dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    m_dock->setWidget(m_leftWidget);
    addDockWidget(Qt::LeftDockWidgetArea, m_dock);
}

// Must run once per page, since a second run would double the handlers; m_linkConnected sees to
// that. What the link reports goes through ReportGate, while the page's own panels use plain
// connections.
void MatrixWindow::initConnect()
{
    ProcLinkManage *proc = link();
    InputPreviewWidget *preview = m_ui->inputPreviewWidget;

    connect(m_leftWidget, &MatrixLeftWidget::callScene, this, &MatrixWindow::callScene);
    // At once, while the renderers still exist: the output windows give theirs back.
    connect(PreviewManage::getInstance(), &PreviewManage::previewStopped, this, [this] {
        for (UICanvasWindowItem *item : windowItems())
            CanvasPage::releaseRenderer(item);
    });
    ReportGate::follow(proc, &ProcLinkManage::inputcardChanged, this, &MatrixWindow::refreshMatrixStatus);
    ReportGate::follow(proc, &ProcLinkManage::outputcardChanged, this, [this] {
        refreshMatrixStatus();
        // The tiles paint the output names.
        if (m_view)
            m_view->scene()->update();
    });
    // A negative index still refreshes the routing but names no scene, so no snapshot is scheduled
    // for it.
    ReportGate::follow(proc, &ProcLinkManage::presetLoaded, this, [this](int index) {
        refreshMatrixStatus();
        if (index >= 0)
            snapshotLater(index);
    });
    ReportGate::follow(proc, &ProcLinkManage::pollingStatus, this, [this](int, bool) { setPollingLock(); });
    ReportGate::follow(proc, &ProcLinkManage::syncOpenWindow, this, &MatrixWindow::syncOpenWindow);
    ReportGate::follow(proc, &ProcLinkManage::syncWindowProp, this, &MatrixWindow::syncWindowProp);
    ReportGate::follow(proc, &ProcLinkManage::syncCloseWindow, this, &MatrixWindow::syncCloseWindow);
    ReportGate::follow(proc, &ProcLinkManage::syncMoveWindow, this, &MatrixWindow::syncMoveWindow);
    ReportGate::follow(proc, &ProcLinkManage::syncChangeSource, this, &MatrixWindow::syncChangeSource);
    ReportGate::follow(proc, &ProcLinkManage::syncClearWindow, this, [this](int) { refreshMatrixStatus(); });
    ReportGate::follow(proc, &ProcLinkManage::syncSceneSave, this, [this](NET_SDK::SCENE_INFO scene) {
        saveSnapshot(scene.index);
        m_leftWidget->sceneList()->refresh();
    });
    ReportGate::follow(proc, &ProcLinkManage::syncSceneInfo, this,
                       [this](NET_SDK::SCENE_INFO) { m_leftWidget->sceneList()->refresh(); });
    ReportGate::follow(proc, &ProcLinkManage::syncScenePollingPara, this,
                       [this] { m_leftWidget->pollingList()->refresh(); });
    ReportGate::follow(proc, &ProcLinkManage::syncInputRename, this, [this, preview](int, QString) {
        m_leftWidget->inputList()->refresh();
        preview->refresh();
    });
    ReportGate::follow(proc, &ProcLinkManage::syncClipChanged, this, [this] { m_leftWidget->inputList()->refresh(); });
    connect(m_leftWidget->inputList(), &MatrixInputWidget::currentIndexChanged, preview,
            &InputPreviewWidget::setCurrentIndex);
    connect(preview, &InputPreviewWidget::currentIndexChanged, m_leftWidget->inputList(),
            &MatrixInputWidget::setCurrentIndex);
    connect(preview, &InputPreviewWidget::channelsChanged, this, &MatrixWindow::refreshPreview);
    ReportGate::follow(proc, &ProcLinkManage::syncSwitchVideo, this, &MatrixWindow::refreshMatrixStatus);
    ReportGate::follow(proc, &ProcLinkManage::syncMatrixSplicing, this, [this] {
        // A hidden page holds no output windows: it lays out the tiles only, and the next
        // show draws the rest.
        if (isVisible())
            redraw();
        else
            arrayScreen();
    });
}

void MatrixWindow::initConfig()
{
}

// ---------------------------------------------------------------- the shared canvas

void MatrixWindow::setCurrentCanvasView(UICanvasView *view)
{
    // A null view is ignored, so the page keeps the one it has. Passing the current view again
    // does nothing either, which spares a needless redraw.
    if (!view || view == m_view)
        return;
    // The layout takes the view over from wherever it was shown before. m_view is a QPointer and
    // turns null when the view is destroyed, which is why the other methods test it first.
    m_canvasLayout->addWidget(view);
    view->show();
    m_view = view;
    // The link's notifications are followed from the first view on, once.
    if (!m_linkConnected) {
        m_linkConnected = true;
        initConnect();
    }
    // On a hidden page this is left to showEvent, which does the same two steps.
    if (isVisible()) {
        connectCanvas();
        redraw();
    }
}

UICanvasView *MatrixWindow::getCurrentCanvasView() const
{
    return m_view;
}

// Called from showEvent and from setCurrentCanvasView, so it may find the connections already
// made; a filled list makes it return, and a gesture is not handled twice. The manager is shared,
// hence the page listens from show to hide and not for its whole life.
void MatrixWindow::connectCanvas()
{
    UICanvasItemManager *manager = canvas();
    if (!manager || !m_canvasConnections.isEmpty())
        return;
    m_canvasConnections = {
        connect(manager, &UICanvasItemManager::droppedWindow, this, &MatrixWindow::droppedWindow),
        connect(manager, &UICanvasItemManager::preCloseWindow, this, &MatrixWindow::preCloseWindow),
        connect(manager, &UICanvasItemManager::mousePressWindow, this, &MatrixWindow::mousePressWindow),
        connect(manager, &UICanvasItemManager::droppedScene, this, &MatrixWindow::callScene),
    };
    // Delete and paste on the canvas would change tiles without the device: refused.
    manager->setKeyEditHook([](UICanvasItemManager::KeyEdit, const QStringList &) { return true; });
}

// The hook is removed only if this page had connected. Otherwise a repeated call, such as the
// destructor after a hide, could take away a hook that somebody else has set since.
void MatrixWindow::disconnectCanvas()
{
    for (const QMetaObject::Connection &connection : qAsConst(m_canvasConnections))
        disconnect(connection);
    if (!m_canvasConnections.isEmpty()) {
        if (UICanvasItemManager *manager = canvas())
            manager->setKeyEditHook(nullptr);
    }
    m_canvasConnections.clear();
}

// ---------------------------------------------------------------- page events

void MatrixWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_view)
        return;
    // The windows were removed on the last hide, so a show has to build them again.
    connectCanvas();
    redraw();
}

void MatrixWindow::hideEvent(QHideEvent *event)
{
    QMainWindow::hideEvent(event);
    // Gives the renderers back while the page is hidden. The tiles stay on the canvas until the
    // next layout clears it.
    clearWindow();
    disconnectCanvas();
}

void MatrixWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    reScale();
}

void MatrixWindow::reScale()
{
    CanvasPage::zoomToFit(m_view);
}

void MatrixWindow::setPollingLock()
{
    // The state is asked from the link and not taken from the report's arguments, so arrayScreen
    // can call this too and one wall that stops does not unlock the page while another still
    // polls.
    const bool locked = link()->isPollingScene();
    m_ui->widget->setEnabled(!locked);
    m_ui->inputPreviewWidget->setEnabled(!locked);
    m_ui->toolBarWidget->setEnabled(!locked);
}

// ---------------------------------------------------------------- tiles and windows

void MatrixWindow::redraw()
{
    // arrayScreen clears the windows too, but returns before that when the device record is not
    // available. Without this call arrayWindow would then lay a second set of windows over the old
    // ones. The order matters further on: arrayWindow reads the tiles made by arrayScreen, and
    // refreshMatrixStatus works on the windows made by arrayWindow.
    clearWindow();
    arrayScreen();
    arrayWindow();
    refreshMatrixStatus();
}

// Present ports 0, 1 and 8 give 9, not 3. With no present port the count is 0.
int MatrixWindow::outputTileCount()
{
    // Cards that lack port positions leave gaps in the port list: counting its records would
    // give the highest present outputs no tile.
    int count = 0;
    for (const NET_SDK::CARD_PORT_INFO &port : link()->getOutputCardPortList(false)) {
        if (NET_SDK::isCardPresent(port.type))
            count = std::max(count, port.index + 1);
    }
    return count;
}

void MatrixWindow::arrayScreen()
{
    if (!m_view)
        return;
    setPollingLock();
    m_ui->inputPreviewWidget->setVisible(PreviewManage::getInstance()->isPreviewEnable());
    const NET_SDK::PDEV_INFO device = link()->getDevInfo(false);
    if (!device) {
        MessageBoxDialog::error(this, tr("获取数据失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    UICanvasItemManager *manager = canvas();
    if (!manager)
        return;
    // Goes before cleanAll so that the windows give their renderers back before the canvas drops
    // its items.
    clearWindow();
    manager->cleanAll();

    // One tile to place: its first output, its rectangle in scene units, and the grid of outputs
    // it stands for, 1 x 1 for a plain output.
    struct Tile {
        int index;
        int x, y, w, h;
        int rows, columns;
    };
    QList<Tile> tiles;
    const qint64 count = outputTileCount();
    const int m = std::max(1, device->m);
    const int n = std::max(1, device->n);
    // Built from the raw values, unlike m and n, which are raised to 1 for the tile's grid. A zero
    // row or column count thus gives 0 and fails the test for more than one spliced output. The
    // 64-bit product cannot overflow.
    const qint64 spliced = qint64(device->m) * qint64(device->n);
    // A splice that takes in every output needs no neighbours: it becomes a single tile of normal
    // size, with the grid kept in its rows and columns.
    if (device->join && spliced >= count) {
        tiles.append({0, 0, 0, kTileWidth, kTileHeight, m, n});
    } else {
        // A splice of one output is laid out like no splice at all.
        const bool hasSpliced = device->join && spliced > 1;
        const qint64 remaining = hasSpliced ? count - spliced : count;
        // Rounds up to rows of four. With 12 outputs and a 2 x 2 splice, 8 remain and make 2 rows
        // of 4, numbered 4 to 11. The spliced tile stands to their left as output 0, as large as
        // that whole block at 7680 x 2160, and the others start at x = 7680.
        const int rows = int((remaining + 3) / 4);
        // One to four outputs would make a single flat row, so they are arranged as 2 x 2 instead.
        // No outputs give 0 rows and therefore no tiles.
        const int columnCount = rows == 1 ? 2 : 4;
        const int rowCount = rows == 1 ? 2 : rows;
        int x0 = 0;
        if (hasSpliced) {
            tiles.append({0, 0, 0, columnCount * kTileWidth, rowCount * kTileHeight, m, n});
            x0 = columnCount * kTileWidth;
        }
        const int first = hasSpliced ? int(spliced) : 0;
        // The grid is filled to its last row, so it can hold tiles beyond the last output: 5
        // outputs get 8 tiles. Those extra tiles show no input, because hasPresentOutput turns
        // them down.
        for (int r = 0; r < rowCount; ++r) {
            for (int c = 0; c < columnCount; ++c)
                tiles.append({first + r * columnCount + c, x0 + c * kTileWidth, r * kTileHeight, kTileWidth,
                              kTileHeight, 1, 1});
        }
    }

    int right = 0;
    int bottom = 0;
    for (const Tile &tile : qAsConst(tiles)) {
        auto *item = qobject_cast<UICanvasScreenItem *>(m_view->createScreenItem().data());
        if (!item)
            continue;
        item->setMatrixFlag();
        item->setPos(tile.x, tile.y);
        item->setSize(tile.w, tile.h);
        item->setScreenMapInfo({tile.index, -1, tile.index, tile.x, tile.y, tile.w, tile.h, 1.0});
        item->setRowCount(tile.rows);
        item->setColumnCount(tile.columns);
        right = std::max(right, tile.x + tile.w);
        bottom = std::max(bottom, tile.y + tile.h);
    }
    // The extent of the tiles becomes the scene's size, 15360 x 2160 in the example above. It is
    // set before reScale, which fits the view to the new layout.
    m_view->setSceneSize(right, bottom);
    reScale();
}

void MatrixWindow::arrayWindow()
{
    UICanvasItemManager *manager = canvas();
    if (!m_view || !manager)
        return;
    QList<UICanvasScreenItem *> tiles;
    for (const QString &name : manager->getAllNodeNames()) {
        if (auto *tile = qobject_cast<UICanvasScreenItem *>(manager->getCanvasItem(name).data()))
            tiles.append(tile);
    }
    // The order of the windows, and with it the output order of one to one, follows the tiles'
    // stacking order. The stable sort keeps tiles of equal height in the order the manager lists
    // them.
    std::stable_sort(tiles.begin(), tiles.end(),
                     [](const UICanvasScreenItem *a, const UICanvasScreenItem *b) { return a->zValue() < b->zValue(); });
    m_windowNames.clear();
    for (UICanvasScreenItem *tile : qAsConst(tiles)) {
        const NET_SDK::SCREEN_MAP_INFO cell = tile->getScreenMapInfo();
        auto *item = qobject_cast<UICanvasWindowItem *>(m_view->createWindowItem().data());
        if (!item)
            continue;
        NET_SDK::WINDOW_INFO info;
        // The tile's first output identifies the window: it is the key into the routing map and
        // the output that the switch commands name.
        info.windowIndex = cell.outch;
        info.screenGroup = -1;
        info.zIndex = cell.index;
        // Starts without an input; refreshMatrixStatus fills in the routed one.
        info.source = -1;
        // Differs from the -1 that mousePressWindow falls back to when no clip is given, so a
        // first click of that kind on a new window is sent even if its input is already routed
        // there.
        info.cropIndex = -2;
        info.x = cell.x;
        info.y = cell.y;
        info.w = cell.w;
        info.h = cell.h;
        info.rev = 1;
        item->setMatrixFlag();
        item->setItemOperator(UICanvasItemBase::OperatorNone);
        item->setZValue(cell.index + 1);
        item->setPos(cell.x, cell.y);
        item->setSize(cell.w, cell.h);
        item->setItemOperator(UICanvasItemBase::OperatorIdle);
        item->setWindowInfo(info);
        item->setProperty(kRowCount, tile->rowCount());
        item->setProperty(kColumnCount, tile->columnCount());
        // Names are kept instead of pointers. windowItems looks them up anew on each call and
        // skips those the manager no longer holds, so a removed item leaves no dangling pointer.
        m_windowNames.append(nodeName(item));
    }
    // Nothing on the matrix is edited: the last item made stays unselected, and the creations
    // leave no steps that an undo on the canvas would take back.
    m_view->scene()->clearSelection();
    if (UndoCmdCore *undo = manager->getCurrentUndoCmdCore())
        undo->undoStack()->clear();
}

QList<UICanvasWindowItem *> MatrixWindow::windowItems() const
{
    QList<UICanvasWindowItem *> items;
    UICanvasItemManager *manager = canvas();
    if (!m_view || !manager)
        return items;
    for (const QString &name : m_windowNames) {
        if (auto *item = qobject_cast<UICanvasWindowItem *>(manager->getCanvasItem(name).data()))
            items.append(item);
    }
    return items;
}

// One usable output is enough: a 2 x 2 tile at output 4 tries ports 4 to 7 and stops at the first
// that is present with direction 0. A missing grid property reads as 0 and counts as 1.
bool MatrixWindow::hasPresentOutput(UICanvasWindowItem *item)
{
    if (!item)
        return false;
    const int first = item->getWindowInfo().windowIndex;
    const qint64 outputs = qint64(std::max(1, item->property(kRowCount).toInt()))
                           * std::max(1, item->property(kColumnCount).toInt());
    ProcLinkManage *proc = link();
    for (qint64 i = 0; i < outputs; ++i) {
        const NET_SDK::CARD_PORT_INFO port = proc->getOutputCardPortInfo(int(first + i));
        if (NET_SDK::isCardPresent(port.type) && port.direction == 0)
            return true;
    }
    return false;
}

void MatrixWindow::refreshMatrixStatus()
{
    if (!m_view)
        return;
    ProcLinkManage *proc = link();
    const std::map<int, int> routing = proc->getMatrixStatus(false);
    // The map goes from output to input and is asked for the window's first output, so a spliced
    // tile shows what that output carries. A window without a present output, or one missing from
    // the map, keeps -1.
    for (UICanvasWindowItem *item : windowItems()) {
        NET_SDK::WINDOW_INFO info = item->getWindowInfo();
        int source = -1;
        if (hasPresentOutput(item)) {
            const auto it = routing.find(info.windowIndex);
            if (it != routing.end())
                source = it->second;
        }
        const bool present = NET_SDK::isCardPresent(proc->getInputCardPortInfo(source).type);
        // An unchanged input keeps its renderer, which is merely fitted to the item again, so a
        // routing report does not restart the pictures of tiles it did not touch.
        if (present && info.source == source) {
            item->resizeRenderer();
            continue;
        }
        // An input whose card is absent is shown as none. The new source is stored before
        // attachRenderer, which is given just the item and has to find the source there.
        info.source = present ? source : -1;
        item->setWindowInfo(info);
        CanvasPage::releaseRenderer(item);
        CanvasPage::attachRenderer(item);
    }
}

void MatrixWindow::clearWindow()
{
    UICanvasItemManager *manager = canvas();
    if (!m_view || !manager)
        return;
    for (const QString &name : manager->getAllNodeNames()) {
        // Goes by the name prefix and not by m_windowNames, so windows the list does not know are
        // removed as well, while the tiles stay.
        if (!name.startsWith(QLatin1String("WindowNode")))
            continue;
        QSharedPointer<UICanvasItemBase> keep = manager->getCanvasItem(name);
        CanvasPage::releaseRenderer(qobject_cast<UICanvasWindowItem *>(keep.data()));
        manager->deleteCanvasItem(name);
        // The object goes a turn later, after an item event handler that led here returned.
        QTimer::singleShot(0, qApp, [keep]() mutable { keep.reset(); });
    }
    m_windowNames.clear();
}

// Renews the renderers after the preview channels changed; the routing and the window records stay
// as they are.
void MatrixWindow::refreshPreview()
{
    for (UICanvasWindowItem *item : windowItems()) {
        CanvasPage::releaseRenderer(item);
        CanvasPage::attachRenderer(item);
    }
}

// ---------------------------------------------------------------- routing gestures

void MatrixWindow::droppedWindow(UICanvasWindowItem *item, int index, int clip)
{
    Q_UNUSED(clip)
    if (!hasPresentOutput(item))
        return;
    // One output is sent even for a spliced tile: its first. The clip is ignored, so a drop leaves
    // the window's crop index as it was, unlike a click.
    if (!link()->switchVideo(index, {item->getWindowInfo().windowIndex})) {
        PageFeedback::error(tr("切换信号源失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    refreshMatrixStatus();
}

void MatrixWindow::mousePressWindow(UICanvasWindowItem *item)
{
    if (!item)
        return;
    // If the selection holds no index, -1 is used. A click then sends the same -1 with which
    // preCloseWindow takes an input off its output.
    const QVariantHash selected = m_leftWidget->getSelectSignal();
    const int index = selected.value(QStringLiteral("index"), -1).toInt();
    const int clip = selected.value(QStringLiteral("clip"), -1).toInt();
    const NET_SDK::WINDOW_INFO info = item->getWindowInfo();
    // Clicking again with the same input and clip sends nothing.
    if (index == info.source && clip == info.cropIndex)
        return;
    if (!hasPresentOutput(item))
        return;
    // Becomes null if the item is deleted before switchVideo returns; the raw pointer must not be
    // used after that call.
    const QPointer<UICanvasWindowItem> window(item);
    if (!link()->switchVideo(index, {info.windowIndex})) {
        PageFeedback::error(tr("切换信号源失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    if (window) {
        // The record is read again because it may have changed during the switch. Storing the clip
        // lets the next click recognise the same choice; the source is left to
        // refreshMatrixStatus, which takes it from the routing.
        NET_SDK::WINDOW_INFO now = window->getWindowInfo();
        now.cropIndex = clip;
        window->setWindowInfo(now);
    }
    refreshMatrixStatus();
}

void MatrixWindow::preCloseWindow(UICanvasWindowItem *item)
{
    if (!item)
        return;
    const NET_SDK::WINDOW_INFO info = item->getWindowInfo();
    // Without an input there is nothing to switch off, so no command goes out.
    if (info.source == -1)
        return;
    if (!link()->switchVideo(-1, {info.windowIndex})) {
        PageFeedback::error(tr("关闭输出信号失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    refreshMatrixStatus();
}

void MatrixWindow::syncOpenWindow(NET_SDK::WINDOW_INFO info)
{
    Q_UNUSED(info)
}

void MatrixWindow::syncWindowProp(NET_SDK::WINDOW_INFO info)
{
    Q_UNUSED(info)
}

void MatrixWindow::syncCloseWindow(NET_SDK::WINDOW_INFO info)
{
    Q_UNUSED(info)
}

void MatrixWindow::syncMoveWindow(NET_SDK::WINDOW_INFO info)
{
    Q_UNUSED(info)
}

void MatrixWindow::syncChangeSource(NET_SDK::WINDOW_INFO info)
{
    Q_UNUSED(info)
}

// ---------------------------------------------------------------- tool bar

void MatrixWindow::on_pushButtonClear_clicked()
{
    // An empty output list addresses the whole wall instead of single outputs, and -1 as input
    // clears it.
    if (!link()->switchVideo(-1, {})) {
        PageFeedback::error(tr("关闭输出信号失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    refreshMatrixStatus();
}

void MatrixWindow::on_pushButtonOneToAll_clicked()
{
    WaitScope mask(this);
    if (!mask)
        return;
    const int index = m_leftWidget->getSelectSignal().value(QStringLiteral("index"), -1).toInt();
    // Tested before sending, since the empty output list below would put an absent input on the
    // whole wall.
    if (!NET_SDK::isCardPresent(link()->getInputCardPortInfo(index).type)) {
        PageFeedback::error(tr("请选择信号源！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    if (!link()->switchVideo(index, {})) {
        PageFeedback::error(tr("一切所有失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    refreshMatrixStatus();
}

void MatrixWindow::on_pushButtonOneByOne_clicked()
{
    if (!m_view)
        return;
    WaitScope mask(this);
    if (!mask)
        return;
    ProcLinkManage *proc = link();
    QList<int> inputs;
    for (const NET_SDK::CARD_PORT_INFO &port : proc->getInputCardPortList(false))
        inputs.append(port.index);
    if (inputs.isEmpty())
        return;
    QList<int> outputs;
    // In tile order and without tiles that have no present output. A spliced tile adds one entry,
    // its first output: 12 outputs with a 2 x 2 splice give 0, 4, 5 and so on up to 11.
    for (UICanvasWindowItem *item : windowItems()) {
        if (hasPresentOutput(item))
            outputs.append(item->getWindowInfo().windowIndex);
    }
    if (!proc->switchVideoOneByOne(inputs, outputs)) {
        PageFeedback::error(tr("切换失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // The processor applies its own one-to-one rule: its routing is read back, and the
    // recorded guess stays only when that read fails.
    if (!proc->reloadMatrixStatus())
        qWarning().noquote() << "routing not read back after one to one; showing the expected routing";
    refreshMatrixStatus();
}

void MatrixWindow::on_pushButtonSave_clicked()
{
    // Reports that arrive while the dialog runs its own event loop wait until this handler is
    // done.
    ReportGate::Hold hold(m_gate);
    ProcLinkManage *proc = link();
    const QPointer<MatrixWindow> self(this);
    SceneSaveDialog dialog(this);
    // The free index is a proposal; the one that counts is read from the dialog after it is
    // accepted.
    dialog.setIndex(proc->getFreeSceneIndex());
    if (dialog.exec() != QDialog::Accepted || !self)
        return;
    const int index = dialog.getIndex();
    const QString name = dialog.getText();
    WaitScope mask(this);
    if (!mask)
        return;
    if (!proc->saveScene(index, name)) {
        mask.hide();
        MessageBoxDialog::error(nullptr, tr("保存场景失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // Taken without the delay used after a scene call, because this handler changed nothing on the
    // canvas. The file is written before the list is refreshed.
    saveSnapshot(index);
    m_leftWidget->sceneList()->refresh();
}

void MatrixWindow::on_pushButtonSettings_clicked()
{
    ReportGate::Hold hold(m_gate);
    const QPointer<MatrixWindow> self(this);
    MatrixSplicingConfigDialog dialog;
    // Both buttons of the form accept the dialog, so switching the splicing off also leads to a
    // new layout. The guard is tested because the page may be gone when the dialog's event loop
    // ends.
    if (dialog.exec() == QDialog::Accepted && self)
        redraw();
}

// ---------------------------------------------------------------- scenes

void MatrixWindow::callScene(int index)
{
    if (!link()->callScene(index, true)) {
        PageFeedback::error(tr("调用场景失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    WaitScope mask(this);
    if (!mask)
        return;
    refreshMatrixStatus();
    snapshotLater(index);
}

void MatrixWindow::setSnapshotDelay(int ms)
{
    // A negative delay becomes 0, which still lets the event loop turn once before the snapshot.
    m_snapshotDelay = std::max(0, ms);
}

void MatrixWindow::snapshotLater(int scene)
{
    // The picture shows the canvas as it is when the timer fires, not when the scene was called.
    // With the page as context the timer is dropped if the page is destroyed first. The icons are
    // read again after the file is written.
    QTimer::singleShot(m_snapshotDelay, this, [this, scene] {
        saveSnapshot(scene);
        m_leftWidget->sceneList()->refreshCapture(scene);
    });
}

QString MatrixWindow::snapshotPath(int scene)
{
    // Scene 0 is stored as 1.jpg. The path is relative, so it depends on the working directory of
    // the process.
    return QStringLiteral("./scene/images/%1.jpg").arg(scene + 1);
}

void MatrixWindow::saveSnapshot(int scene)
{
    UICanvasItemManager *manager = canvas();
    UICanvasView *view = manager ? manager->getCurrentCanvasView() : nullptr;
    if (!view || scene < 0)
        return;
    const QString path = snapshotPath(scene);
    // The view is shared: even a visible one may sit in another top-level window, where its
    // picture would not be this page's.
    if (isVisible() && view->isVisible() && view->window() == window()) {
        // The view's own picture, cut to the tiles and scaled to at most 1920 x 1080.
        view->saveToImage(path);
        return;
    }
    // Hidden, a grab would show another page: the canvas scene itself is drawn instead.
    const QRectF area = view->scene()->sceneRect();
    if (area.width() < 1 || area.height() < 1) {
        qInfo().noquote() << "snapshot of scene" << scene + 1 << "skipped: no tiles";
        return;
    }
    // A wall of 15360 x 2160 becomes 1920 x 270. Very long, thin areas could round to a side of 0,
    // which would give a null image, so both sides are kept at 1 or more.
    const QSize size = area.size().toSize().scaled(1920, 1080, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    QImage image(size, QImage::Format_RGB32);
    image.fill(view->backgroundBrush().color());
    {
        // The painter lives in its own block so that it has finished with the image before the
        // image is saved.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        view->scene()->render(&painter, QRectF(QPointF(0, 0), QSizeF(size)), area, Qt::KeepAspectRatio);
    }
    // QImage does not create missing folders when it saves, so the folder is made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!image.save(path))
        qWarning().noquote() << "snapshot of scene" << scene + 1 << "not written to" << path;
}
