/*
 * Runs the client's main window against fake devices, so that a test can drive its pages and read
 * back the lines they send. The constructor prepares resources, timings and fakes. login() has to
 * follow, because it sets m_window, on which the view, the edit page and the toast depend.
 * reload() reads the device again, and both use waitForWall() to let the canvas catch up with the
 * link. The link managers and qApp are shared by the whole process, so the destructor closes the
 * connections and takes back the style and language.
 */
#include "PageHarness.h"

#include "Programming/EditWindow.h"
#include "FakeChassis.h"
#include "FakeFileStore.h"
#include "FakeMediaBoard.h"
#include "FakeProcessor.h"
#include "ItemsTestSupport.h"
#include "HisiCommunication.h"
#include "Shell/LoginDialog.h"
#include "Shell/MainWindow.h"
#include "Common/MessageBoxDialog.h"
#include "ModalAnswer.h"
#include "ProcLinkManage.h"
#include "ResolutionManager.h"
#include "Common/ScreenSwitchWidget.h"
#include "Common/ShellResources.h"
#include "Shell/ClientStartup.h"
#include "Common/Toast.h"
#include "UICanvasItemManager.h"
#include "UICanvasView.h"
#include "UICanvasVirtualScreenItem.h"
#include "ui_EditWindow.h"

#include <CustomStyleConfig.h>
#include <TinyTabWidget.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// The condition is tested before the first wait, so one that already holds returns at once without
// running events. Otherwise qWait() keeps the event loop going between tests, which lets the
// window and the sockets make the progress being waited for.
bool waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QTest::qWait(5);
    }
    return true;
}

} // namespace

PageHarness::PageHarness()
    : PageHarness(Options())
{
}

PageHarness::PageHarness(const Options &options)
    : m_options(options)
{
    if (options.rasterCanvas)
        qputenv("TESSELLON_CANVAS_RASTER", "1");
    // Every line of the link would be printed: the suites read the fake's record instead.
    QLoggingCategory::setFilterRules(QStringLiteral("tessellon.proclink.debug=false"));
    ClientStartup::initResources();
    initShellResources();
    if (!options.language.isEmpty())
        ClientStartup::loadCatalogues(options.language);
    if (options.styleSheet)
        ClientStartup::applyStyleSheet(qApp);

    ProcLinkManage::Timings timings;
    timings.heartInterval = 600000; // no heartbeat between a test's lines
    timings.commandWait = 1000;
    timings.connectWait = 1000;
    timings.receiveWait = 300;
    timings.groupClearPause = 0;
    timings.groupCellPause = 0;
    ProcLinkManage::getInstance()->setTimings(timings);

    // The processor comes first because the chassis and the file store are built on a pointer to
    // it.
    m_fake = std::make_unique<FakeProcessor>();
    m_fake->listen();
    m_chassis = std::make_unique<FakeChassis>(m_fake.get());
    m_chassis->setDevice(options.mode, options.deviceType);
    m_chassis->setAdvanced(options.advanced);
    m_files = std::make_unique<FakeFileStore>(m_fake.get());
    m_chassis->shareFiles();
    // Res.dat starts with a single entry, the default resolution at index 0.
    std::set<NET_SDK::RESOLUTION_INFO> resolutions;
    NET_SDK::RESOLUTION_INFO resolution = ResolutionManager::defaultItem();
    resolution.index = 0;
    resolutions.insert(resolution);
    m_files->setContent(QStringLiteral("Res.dat"), ResolutionManager::serialize(resolutions));

    // Without the advanced option m_board stays null and the board's port and timing are left as
    // they are.
    if (options.advanced) {
        m_board = std::make_unique<FakeMediaBoard>();
        HisiCommunication *board = HisiCommunication::getInstance();
        board->setServerPort(m_board->port());
        // Starts from the current timing, so fields not set here keep their values.
        HisiCommunication::Timing timing = board->timing();
        timing.connectWait = 1000;
        timing.requestWait = 1000;
        timing.heartbeatInterval = 600000;
        board->setTiming(timing);
    }
}

PageHarness::~PageHarness()
{
    // The style sheet and the language belong to the application, and would otherwise carry over
    // into the next harness of the same process.
    if (m_options.styleSheet)
        qApp->setStyleSheet(QString());
    if (!m_options.language.isEmpty())
        CustomStyleConfig::getInstance()->unloadLanguages();
    if (m_window) {
        m_window->close();
        // Waits for m_window to turn null, so the window is gone before the connections and the
        // fakes under it are taken down.
        QTRY_VERIFY(!m_window);
    }
    ProcLinkManage::getInstance()->closeConnection();
    HisiCommunication::getInstance()->closeConnection();
    // Events left by closing the connections are handled while the fakes still exist.
    QCoreApplication::processEvents();
    // The chassis and the file store go before m_fake, whose pointer they were given.
    m_chassis.reset();
    m_files.reset();
    m_fake.reset();
    m_board.reset();
}

bool PageHarness::login()
{
    QSettings settings(QStringLiteral("zq"), QStringLiteral("Tessellon"));
    settings.setValue(QStringLiteral("Communicate/CommunicateType"), false);
    settings.setValue(QStringLiteral("Communicate/IP"), m_fake->host());
    settings.setValue(QStringLiteral("Communicate/Port"), m_fake->port());
    // The fake's address is written out before the dialog is created.
    settings.sync();

    LoginDialog dialog;
    auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("lineEditUsername"));
    auto *password = dialog.findChild<QLineEdit *>(QStringLiteral("lineEditPassword"));
    auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("pushButtonOk"));
    // The widgets are looked up by object name, so renaming one in the dialog makes login() return
    // false here.
    if (!name || !password || !ok)
        return false;
    name->setText(LoginWidget::defaultUserName());
    password->setText(LoginWidget::defaultPassword());
    QStringList errors;
    // Armed before the click, because a message box opened by it would hold click() in its modal
    // loop. Rejecting the box lets click() return, and its text is kept for the warning below.
    QPointer<QTimer> answer = TestSupport::answerModal<MessageBoxDialog>([&errors](MessageBoxDialog *box) {
        if (auto *label = box->findChild<QLabel *>(QStringLiteral("labelMsg")))
            errors << label->text();
        box->reject();
    });
    dialog.show();
    ok->click();
    // The answer holds a reference to the local errors list, so it must not outlive this function.
    // If it has already ended, the pointer is null and the delete does nothing.
    delete answer;
    // The result is read straight after click(), so the login has to complete within that call.
    if (dialog.result() != QDialog::Accepted) {
        qWarning() << "login refused:" << errors;
        return false;
    }
    m_window = MainWindow::getInstance();
    emit ProcLinkManage::getInstance()->Initialized();
    m_window->resize(m_options.windowSize);
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window))
        return false;
    // Without an edit page there is no wall to wait for.
    if (editWindow() && !waitForWall())
        return false;
    // Waiting until the fake has received Subscribe keeps that command from arriving later, among
    // the lines of the test itself.
    return waitFor([this] { return m_fake->count("Subscribe") > 0; }, 3000);
}

bool PageHarness::reload()
{
    ProcLinkManage *link = ProcLinkManage::getInstance();
    // A new connection reads the cards again too.
    link->getDevInfo(true);
    link->getInputCardPortList(true);
    link->getOutputCardPortList(true);
    if (!link->getInitData())
        return false;
    emit link->inputcardChanged();
    emit link->outputcardChanged();
    EditWindow *page = editWindow();
    // With another tab in front no wall is awaited, and the reload counts as done.
    if (!page || !m_window || m_window->mainTabWidget()->currentWidget() != page)
        return true;
    // The spy is set up before refresh(), so a switch made during that call is counted too.
    // waitForWall() alone is not enough: the old wall may still match the link and pass before the
    // page has been rebuilt.
    QSignalSpy switched(page->ui()->screenSwitchWidget, &ScreenSwitchWidget::currentIndexChanged);
    page->refresh();
    if (!waitFor([&switched] { return switched.count() > 0; }, 3000))
        return false;
    return waitForWall();
}

MainWindow *PageHarness::window() const
{
    return m_window;
}

EditWindow *PageHarness::editWindow() const
{
    return m_window ? m_window->editWindow() : nullptr;
}

bool PageHarness::showTab(const QString &text) const
{
    if (!m_window)
        return false;
    QCanpool::TinyTabWidget *tabs = m_window->mainTabWidget();
    // The whole caption has to match, and the first such tab wins. If none does, the current tab
    // stays.
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->tabText(i) == text) {
            tabs->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

bool PageHarness::waitForWall(int timeoutMs) const
{
    EditWindow *page = editWindow();
    if (!page)
        return false;
    // Link and page are both read afresh on each try, since either may change while events run.
    // The wall is ready when group index, layout mode, screen count and screen flags all agree.
    return waitFor(
        [this, page] {
            ProcLinkManage *link = ProcLinkManage::getInstance();
            if (!page->getCurrentCanvasView() || page->ui()->screenSwitchWidget->currentIndex() != link->currentGroupIndex())
                return false;
            const NET_SDK::SCREEN_GROUP_INFO group = link->getScreenGroupInfo();
            if (page->splitLayout() != group.mode)
                return false;
            const QList<UICanvasScreenItem *> screens = screenItems();
            // A group of 2 rows and 3 columns needs 6 screen items. Negative sizes count as 0, so
            // such a group expects none.
            if (screens.size() != std::max(0, group.row) * std::max(0, group.col))
                return false;
            // Screens take drops only in free splicing; the custom layout keeps them drawn.
            const bool drops = group.mode == 0;
            // Mode 0 wants screens drawn and taking drops, mode 1 drawn without drops, and other
            // modes neither.
            const bool drawn = group.mode == 0 || group.mode == 1;
            for (UICanvasScreenItem *screen : screens) {
                if (screen->isCustomPaint() != drawn || screen->acceptDrops() != drops)
                    return false;
            }
            // Modes 2 to 9 also need at least one virtual screen node, which the screen count
            // above does not cover.
            const bool fixed = group.mode >= 2 && group.mode <= 9;
            return !fixed || !names(QStringLiteral("VirtualScreenNode")).isEmpty();
        },
        timeoutMs);
}

UICanvasView *PageHarness::view() const
{
    return m_window ? m_window->canvasView() : nullptr;
}

UICanvasItemManager *PageHarness::canvas() const
{
    return UICanvasItemManager::getCurrentCanvasManager();
}

QStringList PageHarness::names(const QString &prefix) const
{
    QStringList list;
    if (!canvas())
        return list;
    for (const QString &name : canvas()->getAllNodeNames()) {
        // The underscore ends the prefix: WindowNode finds WindowNode_3 but would not find
        // WindowNodeX_3.
        if (name.startsWith(prefix + QLatin1Char('_')))
            list << name;
    }
    return list;
}

namespace {

template<typename T>
QList<T *> itemsNamed(const PageHarness &harness, const QString &prefix)
{
    QList<T *> list;
    for (const QString &name : harness.names(prefix)) {
        // The cast leaves out items that are null or of another type, so the list may be shorter
        // than the names.
        if (auto *item = qobject_cast<T *>(harness.canvas()->getCanvasItem(name).data()))
            list << item;
    }
    return list;
}

} // namespace

QList<UICanvasWindowItem *> PageHarness::windowItems() const
{
    return itemsNamed<UICanvasWindowItem>(*this, QStringLiteral("WindowNode"));
}

UICanvasWindowItem *PageHarness::windowItem(int windowIndex) const
{
    for (UICanvasWindowItem *item : windowItems()) {
        if (item->getWindowInfo().windowIndex == windowIndex)
            return item;
    }
    return nullptr;
}

QList<UICanvasScreenItem *> PageHarness::screenItems() const
{
    return itemsNamed<UICanvasScreenItem>(*this, QStringLiteral("ScreenNode"));
}

QPoint PageHarness::viewPoint(const QPointF &scene) const
{
    // Without a view this gives (0, 0), which is also a real point of the viewport.
    return view() ? view()->mapFromScene(scene) : QPoint();
}

bool PageHarness::dropRow(QAbstractItemView *source, const QModelIndex &row, const QPointF &scene) const
{
    UICanvasView *canvasView = view();
    if (!canvasView || !source || !row.isValid())
        return false;
    // The model's own payload is used, as in a real drag. mimeData() hands over ownership, and the
    // object has to live until the drop returns.
    std::unique_ptr<QMimeData> mime(source->model()->mimeData({row}));
    if (!mime)
        return false;
    // The scene's own drag events, with the source widget a drag started in this process
    // carries (the canvas ignores payloads without one).
    return ItemsTest::drop(canvasView->scene(), source, scene, mime.get()).dropAccepted;
}

QStringList PageHarness::lines() const
{
    QStringList list;
    for (const QByteArray &line : m_fake->commands()) {
        // Only lines equal to {Qnet} are dropped; the rest keep the order of the fake's record.
        if (line != "{Qnet}")
            list << QString::fromUtf8(line);
    }
    return list;
}

void PageHarness::clearLines()
{
    // Called just before the action under test, this leaves lines() with what came after it.
    m_fake->clearReceived();
}

QString PageHarness::toastText() const
{
    // The window, the toast and its dialog may each be absent, and all three cases give an empty
    // text.
    if (!m_window || !m_window->toast() || !m_window->toast()->dialog())
        return QString();
    return m_window->toast()->dialog()->messageLabel()->text();
}
