// The Programming page: construction, taking and giving up the canvas, the connections, the
// tool bar, the page's own events and the helpers the gestures and the redraw share.

#include "EditWindow.h"

#include "CanvasPage.h"
#include "Common/WaitScope.h"
#include "EditWindowAttributWidget.h"
#include "EditWindowLeftWidget.h"
#include "Preview/InputPreviewWidget.h"
#include "InputSignalWidget.h"
#include "Common/MessageBoxDialog.h"
#include "Common/PageFeedback.h"
#include "PollingListWidget.h"
#include "Preview/PreviewManage.h"
#include "ProcLinkManage.h"
#include "ProgrammingResources.h"
#include "SceneListWidget.h"
#include "SceneSaveDialog.h"
#include "Common/ScreenSwitchWidget.h"
#include "UICanvasItemManager.h"
#include "UICanvasScene.h"
#include "UICanvasView.h"
#include "ui_EditWindow.h"

#include "NDAttributeTypes.h"
#include "NDNodeBase.h"

#include <QCoreApplication>
#include <QDockWidget>
#include <QGraphicsScene>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

EditWindow *EditWindow::m_instance = nullptr;

namespace {

// The manager is asked for on each call instead of being kept, because it changes with the shared
// canvas and can be null. Callers test the result before they use it.
UICanvasItemManager *canvas()
{
    return UICanvasItemManager::getCurrentCanvasManager();
}

ProcLinkManage *link()
{
    return ProcLinkManage::getInstance();
}

} // namespace

EditWindow::EditWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_ui(new Ui::EditWindow)
{
    initProgrammingResources();
    m_ui->setupUi(this);
    // Set before the panels are built, so getInstance already answers while initUI runs. Code
    // called from there must expect the panel pointers to be null until their turn comes.
    m_instance = this;
    initData();
    initUI();
    // Last, because it dereferences the left panel that initUI creates.
    initConnect();
}

EditWindow::~EditWindow()
{
    // QObject would cut the connections only after this body, when m_ui is already deleted, so
    // they go first. The key hook is no connection and has to be taken out by hand.
    disconnectCanvas();
    // A page built later has overwritten the pointer with itself; in that case it must keep its
    // entry.
    if (m_instance == this)
        m_instance = nullptr;
    delete m_ui;
}

EditWindow *EditWindow::getInstance()
{
    return m_instance;
}

void EditWindow::initData()
{
    initSplitLayoutMenu();
}

void EditWindow::initUI()
{
    m_canvasLayout = new QVBoxLayout(m_ui->widget);
    m_canvasLayout->setContentsMargins(0, 0, 0, 0);
    m_canvasLayout->setSpacing(0);

    m_leftWidget = new EditWindowLeftWidget(this);
    m_leftWidget->setMinimumWidth(220);
    m_leftWidget->setMaximumWidth(220);
    m_leftDock = new QDockWidget(this);
    m_leftDock->setObjectName(QStringLiteral("dockWidgetLeft"));
    // An empty widget in place of the title bar leaves the left dock without a caption; the right
    // dock keeps its own.
    m_leftDock->setTitleBarWidget(new QWidget(m_leftDock));
    m_leftDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    m_leftDock->setWidget(m_leftWidget);
    addDockWidget(Qt::LeftDockWidgetArea, m_leftDock);

    m_attributWidget = new EditWindowAttributWidget(this);
    m_attributWidget->setMinimumWidth(220);
    m_rightDock = new QDockWidget(tr("Attribute"), this);
    m_rightDock->setObjectName(QStringLiteral("dockWidgetRight"));
    m_rightDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    m_rightDock->setWidget(m_attributWidget);
    addDockWidget(Qt::RightDockWidgetArea, m_rightDock);

    setOverlayButtons();
}

void EditWindow::initConnect()
{
    ProcLinkManage *proc = link();
    // Evaluated when a report is delivered, not when it is connected. As m_view is a QPointer,
    // this is also false once the view has been destroyed.
    const auto held = [this] { return !m_view.isNull(); };

    connect(m_leftWidget, &EditWindowLeftWidget::callScene, this, &EditWindow::callScene);
    connect(m_ui->screenSwitchWidget, &ScreenSwitchWidget::currentIndexChanged, this, &EditWindow::switchScreen);
    // At once, while the renderers still exist: the window items give theirs back.
    connect(PreviewManage::getInstance(), &PreviewManage::previewStopped, this, [this] {
        for (UICanvasWindowItem *item : windowItems())
            releaseRenderer(item);
    });
    connect(m_leftWidget->inputList(), &InputSignalWidget::currentIndexChanged, m_ui->inputPreviewWidget,
            &InputPreviewWidget::setCurrentIndex);
    connect(m_ui->inputPreviewWidget, &InputPreviewWidget::currentIndexChanged, m_leftWidget->inputList(),
            &InputSignalWidget::setCurrentIndex);
    connect(m_ui->inputPreviewWidget, &InputPreviewWidget::channelsChanged, this, &EditWindow::refreshPreview);

    const auto repaint = [this, held] {
        if (held())
            m_view->scene()->update();
    };
    // From here on reports go through the gate instead of a plain connect, so one that arrives
    // while m_gate is held waits until the handler is done. The previewStopped connection above
    // cannot wait like that.
    ReportGate::follow(proc, &ProcLinkManage::inputcardChanged, this, repaint);
    ReportGate::follow(proc, &ProcLinkManage::outputcardChanged, this, repaint);
    ReportGate::follow(proc, &ProcLinkManage::presetLoaded, this, [this, held](int index) {
        if (!held())
            return;
        // The false matters: the device has already loaded the preset, so the old items leave the
        // canvas without close commands, and the new ones are then drawn from the link's cache.
        clearWindow(false);
        reloadWindow();
        // A negative index names no scene, so no picture is taken. Otherwise the snapshot waits
        // 300 ms for the redraw, and the two lists reload their capture after the file is written.
        // With the page as context, the timer is dropped if the page is destroyed first.
        if (index >= 0)
            QTimer::singleShot(300, this, [this, index] {
                saveSnapshot(index);
                m_leftWidget->sceneList()->refreshCapture(index);
                m_leftWidget->pollingList()->refreshCapture(index);
            });
    });
    ReportGate::follow(proc, &ProcLinkManage::pollingStatus, this, [this, held](int, bool) {
        if (held())
            setPollingLock();
    });

    using Signal = void (ProcLinkManage::*)(NET_SDK::WINDOW_INFO);
    // These reports share one signature, so a table of signal and slot pairs serves them all;
    // another report of this kind needs just a row here.
    const QList<QPair<Signal, void (EditWindow::*)(NET_SDK::WINDOW_INFO)>> reports{
        {&ProcLinkManage::syncOpenWindow, &EditWindow::syncOpenWindow},
        {&ProcLinkManage::syncWindowProp, &EditWindow::syncWindowProp},
        {&ProcLinkManage::syncCloseWindow, &EditWindow::syncCloseWindow},
        {&ProcLinkManage::syncMoveWindow, &EditWindow::syncMoveWindow},
        {&ProcLinkManage::syncChangeSource, &EditWindow::syncChangeSource},
        {&ProcLinkManage::syncTopWindow, &EditWindow::syncTopWindow},
        {&ProcLinkManage::syncBottomWindow, &EditWindow::syncBottomWindow},
    };
    for (const auto &report : reports)
        ReportGate::follow(proc, report.first, this, report.second);

    // The change goes through the tab widget, whose currentIndexChanged is connected to
    // switchScreen above, rather than redrawing the wall here.
    ReportGate::follow(proc, &ProcLinkManage::syncSwitchScreen, this,
                       [this](int index) { m_ui->screenSwitchWidget->setCurrentIndex(index); });
    ReportGate::follow(proc, &ProcLinkManage::syncClearWindow, this, [this, held](int) {
        if (held())
            clearWindow(false);
    });
    ReportGate::follow(proc, &ProcLinkManage::syncSceneSave, this, [this](NET_SDK::SCENE_INFO scene) {
        saveSnapshot(scene.index);
        m_leftWidget->sceneList()->refresh();
    });
    ReportGate::follow(proc, &ProcLinkManage::syncSceneInfo, this,
                       [this](NET_SDK::SCENE_INFO) { m_leftWidget->sceneList()->refresh(); });
    ReportGate::follow(proc, &ProcLinkManage::syncScenePollingPara, this,
                       [this] { m_leftWidget->pollingList()->refresh(); });
    ReportGate::follow(proc, &ProcLinkManage::syncDeleteScreen, this,
                       [this](int index) { m_ui->screenSwitchWidget->remove(index); });
    ReportGate::follow(proc, &ProcLinkManage::syncSaveScreen, this, [this] { refresh(); });
    ReportGate::follow(proc, &ProcLinkManage::syncScreenRename, this,
                       [this](int index, QString text) { m_ui->screenSwitchWidget->setItemText(index, text); });
    ReportGate::follow(proc, &ProcLinkManage::syncInputRename, this, [this](int, QString) {
        m_leftWidget->inputList()->refresh();
        m_ui->inputPreviewWidget->refresh();
    });
    // The false draws the reported caption without sending its parameters back to the device.
    ReportGate::follow(proc, &ProcLinkManage::syncOSDInfo, this, [this, held](NET_SDK::SCREEN_OSD_INFO info) {
        if (held())
            setScreenOSD(info, false);
    });
    ReportGate::follow(proc, &ProcLinkManage::syncClipChanged, this, [this] { m_leftWidget->inputList()->refresh(); });
}

void EditWindow::initConfig()
{
}

// ---------------------------------------------------------------- the shared canvas

void EditWindow::setCurrentCanvasView(UICanvasView *view)
{
    // Taking the held view again would connect every canvas signal a second time, and one gesture
    // would then run its handler twice.
    if (view == m_view)
        return;
    if (view) {
        m_canvasLayout->addWidget(view);
        view->show();
        // Set before connecting, so that a handler called from then on already finds the view.
        m_view = view;
        connectCanvas();
    } else if (m_view) {
        // The windows must go while m_view is still set, because windowItems returns an empty list
        // without a view. Each renderer is given back before its item is deleted; the reverse
        // order would leave nothing to take it from.
        for (UICanvasWindowItem *item : windowItems()) {
            releaseRenderer(item);
            deleteWindowItem(nodeName(item));
        }
        m_canvasLayout->removeWidget(m_view);
        disconnectCanvas();
    }
    m_view = view;
    if (isVisible())
        refresh();
}

UICanvasView *EditWindow::getCurrentCanvasView() const
{
    return m_view;
}

void EditWindow::connectCanvas()
{
    UICanvasItemManager *manager = canvas();
    if (!manager)
        return;
    // The connections are kept because the manager is shared: disconnectCanvas can then cut
    // exactly these. Move and resize both end in preMoveWindow, since either one results in a new
    // rectangle, and a scene dropped on the canvas takes the same path as one called from the left
    // panel.
    m_canvasConnections = {
        connect(manager, &UICanvasItemManager::itemSelectedChanged, this, &EditWindow::graphicsViewItemSelectedChanged),
        connect(manager, &UICanvasItemManager::preOpenWindow, this, &EditWindow::preOpenWindow),
        connect(manager, qOverload<UICanvasScreenItem *, int, int>(&UICanvasItemManager::droppedScreen), this,
                &EditWindow::droppedScreen),
        connect(manager, &UICanvasItemManager::droppedVirtualScreen, this, &EditWindow::droppedVirtualScreen),
        connect(manager, &UICanvasItemManager::preCloseWindow, this, &EditWindow::preCloseWindow),
        connect(manager, &UICanvasItemManager::preMoveWindow, this, &EditWindow::preMoveWindow),
        connect(manager, &UICanvasItemManager::preResizeWindow, this, &EditWindow::preMoveWindow),
        connect(manager, &UICanvasItemManager::preMaximizeWindow, this, &EditWindow::preMaximizeWindow),
        connect(manager, &UICanvasItemManager::doubleClickWindow, this, &EditWindow::doubleClickWindow),
        connect(manager, &UICanvasItemManager::topWindow, this, &EditWindow::topWindow),
        connect(manager, &UICanvasItemManager::bottomWindow, this, &EditWindow::bottomWindow),
        connect(manager, &UICanvasItemManager::droppedWindow, this, &EditWindow::droppedWindow),
        connect(manager, &UICanvasItemManager::lockWindow, this, &EditWindow::lockWindow),
        connect(manager, &UICanvasItemManager::droppedScene, this, &EditWindow::callScene),
    };
    // Delete and paste on the canvas would change the wall without the device: a deleted
    // window is closed on the device like its close button does, and nothing is pasted.
    QPointer<EditWindow> page(this);
    // Returning true tells the manager that the key is dealt with; a paste reaches that return
    // without doing anything, which is what keeps it off the canvas. The page is held weakly
    // because the hook is stored in the manager and not tied to the page's lifetime.
    manager->setKeyEditHook([page](UICanvasItemManager::KeyEdit edit, const QStringList &names) {
        if (!page)
            return false;
        if (edit == UICanvasItemManager::KeyDelete) {
            // Each name is looked up when its turn comes, so a window that has already gone is
            // skipped. Selected items that are not windows are skipped too, as findWindow accepts
            // just names that begin with WindowNode.
            for (const QString &name : names) {
                if (UICanvasWindowItem *item = page->findWindow(name))
                    page->preCloseWindow(item);
            }
        }
        return true;
    });
}

void EditWindow::disconnectCanvas()
{
    for (const QMetaObject::Connection &connection : qAsConst(m_canvasConnections))
        disconnect(connection);
    // A filled list is the sign that this page installed the hook. Without the test, destroying a
    // page that has given up the canvas would remove a hook set by whichever page holds it now.
    if (!m_canvasConnections.isEmpty()) {
        if (UICanvasItemManager *manager = canvas())
            manager->setKeyEditHook(nullptr);
    }
    m_canvasConnections.clear();
}

// Layout 0 makes both this and isEditVirtualScreen false. Layout 1 makes exactly one of them true,
// depending on the edit button, and from 2 up this one is true whatever the button says. The two
// are never true together.
bool EditWindow::isVirtualScreen() const
{
    return m_splitLayout >= 2 || (m_splitLayout == 1 && !isEditVirtualScreen());
}

bool EditWindow::isEditVirtualScreen() const
{
    return m_splitLayout == 1 && m_ui->pushButtonSplitLayoutEdit->isChecked();
}

// ---------------------------------------------------------------- page events and tool bar

void EditWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    refresh();
}

void EditWindow::hideEvent(QHideEvent *event)
{
    QMainWindow::hideEvent(event);
    // Empties the canvas without closing anything on the wall; showEvent draws the windows again
    // through refresh.
    clearWindow(false);
}

void EditWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    reScale();
}

void EditWindow::reScale()
{
    CanvasPage::zoomToFit(m_view);
}

void EditWindow::on_pushButtonClear_clicked()
{
    // Held over the question and the mask, both of which let events run: a report that redrew the
    // wall in between would change the windows under this handler.
    ReportGate::Hold hold(m_gate);
    // The box and the mask let events run: the page may be gone when they return.
    const QPointer<EditWindow> self(this);
    // The answer 1 means yes. The page pointer is tested directly after the box returns, before
    // any member is touched.
    if (MessageBoxDialog::question(this, tr("是否关闭全部图层？"), __FILE__, __LINE__, Q_FUNC_INFO) != 1 || !self)
        return;
    WaitScope mask(this);
    if (mask)
        clearWindow(true);
}

void EditWindow::on_pushButtonSave_clicked()
{
    ReportGate::Hold hold(m_gate);
    ProcLinkManage *proc = link();
    const QPointer<EditWindow> self(this);
    SceneSaveDialog dialog(this);
    // The free index is just a proposal; the index used below is read back from the dialog after
    // it is accepted.
    dialog.setIndex(proc->getFreeSceneIndex());
    if (dialog.exec() != QDialog::Accepted || !self)
        return;
    const int index = dialog.getIndex();
    const QString name = dialog.getText();
    WaitScope mask(this);
    if (!mask)
        return;
    if (!proc->saveScene(index, name)) {
        // Taken down by hand before the message opens, since the mask would otherwise still cover
        // the page while the message is shown.
        mask.hide();
        MessageBoxDialog::error(nullptr, tr("保存场景失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    mask.hide();
    // The picture is taken 100 ms later, from the event loop and with the mask already hidden. The
    // list is refreshed after the file is written, so it can pick up the new picture.
    QTimer::singleShot(100, this, [this, index] {
        saveSnapshot(index);
        m_leftWidget->sceneList()->refresh();
    });
}

void EditWindow::graphicsViewItemSelectedChanged()
{
    if (!m_drawingWall)
        showAttributes();
}

void EditWindow::showAttributes()
{
    if (!m_view)
        return;
    m_attributWidget->setCurrentAttrNode(m_view->getCurrentSelectedNode());
    m_attributWidget->setFocus();
}

void EditWindow::setOverlayButtons()
{
    const bool advanced = link()->isAdvanceCtrlCard();
    m_ui->pushButtonOSD->setEnabled(advanced);
    m_ui->pushButtonBKG->setEnabled(advanced);
}

void EditWindow::setPollingLock()
{
    // The state is read from the link, not from the report's arguments, so this gives the right
    // result whenever it is called. The left panel is not locked: it holds the scene and polling
    // lists.
    const bool locked = link()->isPollingScene();
    if (m_view)
        m_view->setEnabled(!locked);
    m_attributWidget->setEnabled(!locked);
    m_ui->inputPreviewWidget->setEnabled(!locked);
    m_ui->toolBarWidget->setEnabled(!locked);
}

QString EditWindow::snapshotPath(int scene)
{
    // The path is relative to the process's working directory, not to the program's folder. Scene
    // 0 is stored as 1.jpg.
    return QStringLiteral("./scene/images/%1.jpg").arg(scene + 1);
}

void EditWindow::saveSnapshot(int scene)
{
    // Does nothing when the page does not hold the canvas. The delayed calls rely on this: if the
    // view has moved to another page in the meantime, that page's picture must not replace the
    // scene's.
    UICanvasItemManager *manager = canvas();
    if (!m_view || !manager || !manager->getCurrentCanvasView())
        return;
    manager->getCurrentCanvasView()->saveToImage(snapshotPath(scene));
}

// ---------------------------------------------------------------- helpers

QString EditWindow::nodeName(const UICanvasItemBase *item)
{
    return item && item->getCurrentNode() ? item->getCurrentNode()->getNodeName() : QString();
}

namespace {

// The items of the current canvas whose names begin with the type word, in name order.
template<typename T>
QList<T *> itemsNamed(const char *prefix)
{
    QList<T *> items;
    UICanvasItemManager *manager = canvas();
    if (!manager)
        return items;
    for (const QString &name : manager->getAllNodeNames()) {
        if (!name.startsWith(QLatin1String(prefix)))
            continue;
        // The cast drops names whose item is gone or of another type. The list holds raw pointers
        // that do not keep the items alive, so an entry must not be used after its item has been
        // deleted.
        if (auto *item = qobject_cast<T *>(manager->getCanvasItem(name).data()))
            items.append(item);
    }
    return items;
}

} // namespace

QList<UICanvasWindowItem *> EditWindow::windowItems() const
{
    return m_view ? itemsNamed<UICanvasWindowItem>("WindowNode") : QList<UICanvasWindowItem *>();
}

QList<UICanvasScreenItem *> EditWindow::screenItems() const
{
    return m_view ? itemsNamed<UICanvasScreenItem>("ScreenNode") : QList<UICanvasScreenItem *>();
}

QList<UICanvasWindowItem *> EditWindow::windowItemsByStacking() const
{
    QList<UICanvasWindowItem *> items = windowItems();
    // Stable, so that windows on the same layer keep their name order and findWindow by group and
    // index picks the same one each time.
    std::stable_sort(items.begin(), items.end(),
                     [](const UICanvasWindowItem *a, const UICanvasWindowItem *b) { return a->zValue() < b->zValue(); });
    return items;
}

UICanvasWindowItem *EditWindow::findWindow(const QString &name) const
{
    UICanvasItemManager *manager = canvas();
    if (!m_view || !manager || !name.startsWith(QLatin1String("WindowNode")))
        return nullptr;
    return qobject_cast<UICanvasWindowItem *>(manager->getCanvasItem(name).data());
}

UICanvasWindowItem *EditWindow::findWindow(int group, int windowIndex) const
{
    for (UICanvasWindowItem *item : windowItemsByStacking()) {
        const NET_SDK::WINDOW_INFO info = item->getWindowInfo();
        if (info.windowIndex == windowIndex && info.screenGroup == group)
            return item;
    }
    return nullptr;
}

NET_SDK::WINDOW_INFO EditWindow::cachedRecord(int group, int windowIndex) const
{
    // Just the group and the window index are filled in, so the lookup depends on the set ordering
    // its records by these two fields alone. A record order that took in another field would make
    // it miss.
    NET_SDK::WINDOW_INFO key;
    key.screenGroup = group;
    key.windowIndex = windowIndex;
    const std::set<NET_SDK::WINDOW_INFO> &all = link()->getWindowInfoListAll(false);
    const auto it = all.find(key);
    if (it != all.end())
        return *it;
    key.windowIndex = -1;
    return key;
}

QRect EditWindow::rectOf(const NET_SDK::WINDOW_INFO &info)
{
    return QRect(info.x, info.y, info.w, info.h);
}

void EditWindow::applyRect(UICanvasWindowItem *item, const QRect &rect)
{
    if (!item)
        return;
    // While the state is OperatorNone, the new position and size are not taken for a gesture,
    // which would send a command. A drag in progress gets its state back afterwards; an item that
    // was already in OperatorNone comes out idle, or its later gestures would go unnoticed.
    const UICanvasItemBase::ItemOperator before = item->getItemOperator();
    item->setItemOperator(UICanvasItemBase::OperatorNone);
    item->setPos(rect.x(), rect.y());
    item->setSize(rect.width(), rect.height());
    item->setItemOperator(before == UICanvasItemBase::OperatorNone ? UICanvasItemBase::OperatorIdle : before);
    // The record the item keeps takes the rectangle too: the information block shows it.
    item->getWindowInfo();
    item->update();
}

void EditWindow::applyResizableRule(UICanvasWindowItem *item) const
{
    if (!item)
        return;
    // A maximised window is neither movable nor resizable; the item keeps that itself.
    if (item->getWindowInfo().max)
        return;
    // This condition is the exact opposite of isVirtualScreen: windows can be resized with no
    // split layout or while the custom one is being edited.
    item->setItemResizeable(m_splitLayout <= 0 || isEditVirtualScreen());
}

int EditWindow::layerWeight(int source)
{
    // The weight depends on the card type of the input port. It also sets the width step in
    // createWindowItem: a weight of 2 gives a step of 4.
    return NET_SDK::layerUnits(link()->getInputCardPortInfo(source).type);
}

UICanvasWindowItem *EditWindow::createWindowItem(const NET_SDK::WINDOW_INFO &info)
{
    if (!m_view)
        return nullptr;
    const QSharedPointer<UICanvasItemBase> created = m_view->createWindowItem();
    auto *item = qobject_cast<UICanvasWindowItem *>(created.data());
    if (!item)
        return nullptr;
    // The item is placed in OperatorNone and becomes idle afterwards, so drawing a window from a
    // record does not look like the operator moving it.
    item->setItemOperator(UICanvasItemBase::OperatorNone);
    // Layer 0 is drawn at Z 1, and the -1 that sanitized lets through at Z 0. restackFromCache
    // adds the same 1, so both give a window the same place.
    item->setZValue(info.zIndex + 1);
    item->setPos(info.x, info.y);
    item->setSize(info.w, info.h);
    item->setItemOperator(UICanvasItemBase::OperatorIdle);
    item->setWindowInfo(info);
    // The position and size boxes of the attribute panel step as the rectangle rule keeps a
    // window: x and the width even, the width of a heavier input a multiple of 4 or 8.
    const int widthStep = 2 * layerWeight(info.source);
    for (const auto &step :
         {std::make_pair(QStringLiteral("xPt"), 2), std::make_pair(QStringLiteral("width"), widthStep)}) {
        NDAttributeBase *attribute = item->getCurrentNode()->getAttribute(step.first);
        // The type is checked because the static_cast below does not check it. An attribute that
        // is missing or not an integer keeps the step it has.
        if (attribute && attribute->Type() == NDAttributeBase::t_int)
            static_cast<NDIntAttribute *>(attribute)->setSingleStep(step.second);
    }
    return item;
}

void EditWindow::attachRenderer(UICanvasWindowItem *item)
{
    if (m_view)
        CanvasPage::attachRenderer(item);
}

void EditWindow::refreshPreview()
{
    for (UICanvasWindowItem *item : windowItems()) {
        // The old renderer goes back before a new one is asked for, so a window never holds two.
        releaseRenderer(item);
        attachRenderer(item);
    }
}

void EditWindow::releaseRenderer(UICanvasWindowItem *item)
{
    CanvasPage::releaseRenderer(item);
}

void EditWindow::deleteWindowItem(const QString &name)
{
    UICanvasItemManager *manager = canvas();
    if (!manager)
        return;
    // This reference keeps the object alive after the manager has dropped it, and the timer's copy
    // carries it into the next event-loop turn. The timer hangs on qApp and not on the page, so
    // the release also happens when the page is destroyed in between.
    QSharedPointer<UICanvasItemBase> keep = manager->getCanvasItem(name);
    if (!keep)
        return;
    manager->deleteCanvasItem(name);
    QTimer::singleShot(0, qApp, [keep]() mutable { keep.reset(); });
}

void EditWindow::lowerWindowsAbove(double z, int units)
{
    for (UICanvasWindowItem *other : windowItems()) {
        // Closes the gap left by a window that took several layer units. With z 3 and 2 units,
        // windows at 5 and 6 move to 3 and 4, while those at 3 or below stay.
        if (other->zValue() > int(z))
            other->setZValue(other->zValue() - units);
    }
}

void EditWindow::restackFromCache()
{
    const std::set<NET_SDK::WINDOW_INFO> cached = link()->getWindowInfoList();
    for (UICanvasWindowItem *item : windowItems()) {
        NET_SDK::WINDOW_INFO key = item->getWindowInfo();
        // Takes the layers the link has recorded instead of computing them as lowerWindowsAbove
        // does. A window the cache does not know keeps its Z.
        const auto it = cached.find(key);
        if (it != cached.end())
            item->setZValue(it->zIndex + 1);
    }
}

void EditWindow::restoreFromCache(UICanvasWindowItem *item)
{
    if (!item)
        return;
    const NET_SDK::WINDOW_INFO info = item->getWindowInfo();
    const NET_SDK::WINDOW_INFO cached = cachedRecord(info.screenGroup, info.windowIndex);
    // A window the device does not hold has no rectangle to go back to, so it stays where it is.
    if (cached.windowIndex < 0)
        return;
    // applyRect announces nothing, so undoing a refused move does not send another one. It leaves
    // the renderer alone, which is why that is resized separately.
    applyRect(item, rectOf(cached));
    item->resizeRenderer();
}

bool EditWindow::sanitized(NET_SDK::WINDOW_INFO &info) const
{
    // Window ids carry the window in group x 4000 + window x 4 + 1, so a group holds at most
    // 1000 windows.
    if (info.windowIndex < 0 || info.windowIndex >= 1000 || info.screenGroup != link()->currentGroupIndex()) {
        // Beyond the limit, ids of neighbouring groups would collide: window 1000 of group 2 would
        // get 12001, which is also the id of window 0 in group 3.
        qWarning().noquote() << QStringLiteral("window %1 of group %2 refused: out of range")
                                    .arg(info.windowIndex)
                                    .arg(info.screenGroup);
        return false;
    }
    // A window lies at most one wall and 4096 pixels beyond the wall on each side.
    const QRectF scene = m_view ? m_view->sceneRect() : QRectF();
    // The scene size is capped before the conversion to int, so the cast and the doubled limits
    // below stay in range. A wall 3840 wide gives a limit of 7936: x from -7936 to 7936 and a
    // width of up to 15872. Without a view the limit is 4096.
    const int xLimit = int(std::min(scene.width(), 1.0e6)) + 4096;
    const int yLimit = int(std::min(scene.height(), 1.0e6)) + 4096;
    // The copy serves to notice a change and to log the values as they were reported.
    const NET_SDK::WINDOW_INFO before = info;
    info.x = std::clamp(info.x, -xLimit, xLimit);
    info.y = std::clamp(info.y, -yLimit, yLimit);
    info.w = std::clamp(info.w, 0, 2 * xLimit);
    info.h = std::clamp(info.h, 0, 2 * yLimit);
    info.zIndex = std::clamp(info.zIndex, -1, 1 << 16);
    if (info.x != before.x || info.y != before.y || info.w != before.w || info.h != before.h
        || info.zIndex != before.zIndex)
        qWarning().noquote() << QStringLiteral("window %1: rectangle %2,%3 %4x%5 layer %6 clamped to the wall")
                                    .arg(info.windowIndex)
                                    .arg(before.x)
                                    .arg(before.y)
                                    .arg(before.w)
                                    .arg(before.h)
                                    .arg(before.zIndex);
    // A clamped record still counts as accepted, and the caller goes on with the changed values in
    // info. Just a wrong group or window index is refused, since no clamping could tell which
    // window was meant.
    return true;
}
