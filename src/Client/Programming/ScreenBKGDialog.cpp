/*
 * Shows the current wall as one tile per screen, loads the present background pictures, cuts a
 * chosen image over the screens and uploads the pieces. showEvent builds m_tiles and m_pictures
 * side by side, and an index means the same screen in both. Browsing only fills the pictures;
 * nothing reaches the board until Upload. Downloading, cutting and uploading let events run, so
 * long steps are followed by a test of a QPointer or the mask. upload() prepares and restores the
 * surroundings, uploadTiles() does the transfer, and the button's slot reports the result.
 */
#include "ScreenBKGDialog.h"

#include "AutoReport.h"
#include "BackgroundTiles.h"
#include "Common/CWaitMask.h"
#include "Common/WaitScope.h"
#include "EditWindow.h"
#include "Helper.h"
#include "HisiCommunication.h"
#include "Common/ShellHost.h"
#include "Common/MessageBoxDialog.h"
#include "Preview/PreviewLocker.h"
#include "ProcLinkManage.h"
#include "RememberedWindows.h"
#include "UICanvasScreenItem.h"
#include "UpdaterLauncher.h"
#include "ui_ScreenBKGDialog.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileDialog>
#include <QGraphicsScene>
#include <QMap>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace {

// Shared by all instances of the widget, so a value set before the dialog exists still applies to
// it.
ScreenBKGWidget::Timing s_timing;
// Empty means that the launcher keeps its own program.
QString s_cutter;

ProcLinkManage *link()
{
    return ProcLinkManage::getInstance();
}

QString temporaryDir()
{
    return HisiCommunication::getInstance()->getTemporaryDir();
}

} // namespace

ScreenBKGDialog::ScreenBKGDialog(QWidget *parent)
    : QCanpool::FancyDialog(parent)
{
    resize(840, 630);
    setWidgetResizable(false);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setWindowTitle(tr("大屏底图设置"));
    m_widget = new ScreenBKGWidget(this);
    setCentralWidget(m_widget);
}

ScreenBKGWidget::Timing ScreenBKGWidget::timing()
{
    return s_timing;
}

void ScreenBKGWidget::setTiming(const Timing &timing)
{
    s_timing = timing;
}

void ScreenBKGWidget::setCutterProgram(const QString &program)
{
    s_cutter = program;
}

ScreenBKGWidget::ScreenBKGWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::ScreenBKGDialog)
{
    m_ui->setupUi(this);
    // The view is the scene's parent and deletes it, so the destructor frees only m_ui.
    m_scene = new QGraphicsScene(m_ui->graphicsView);
    m_scene->setBackgroundBrush(Qt::transparent);
    m_ui->graphicsView->setScene(m_scene);
    m_ui->progressBar->hide();
}

ScreenBKGWidget::~ScreenBKGWidget()
{
    delete m_ui;
}

void ScreenBKGWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Clearing the scene deletes the tile items, so the pointers in m_tiles must go at the same
    // time. The pictures go too, to keep both lists the same length.
    m_scene->clear();
    m_tiles.clear();
    m_pictures.clear();
    ProcLinkManage *proc = link();
    const NET_SDK::SCREEN_GROUP_INFO group = proc->getScreenGroupInfo();
    int width = 0;
    int height = 0;
    for (const NET_SDK::SCREEN_MAP_INFO &cell : EditWindow::wallCells(group)) {
        auto *tile = new UICanvasScreenItem();
        m_tiles.append(tile);
        m_pictures.append(QImage());
        m_scene->addItem(tile);
        tile->setPos(cell.x, cell.y);
        tile->setSize(cell.w, cell.h);
        tile->setFlag(QGraphicsItem::ItemIsSelectable, false);
        tile->setScreenGroupInfo(group);
        tile->setScreenMapInfo(cell);
        width = std::max(width, cell.x + cell.w);
        height = std::max(height, cell.y + cell.h);
    }
    m_scene->setSceneRect(0, 0, width, height);
    QGraphicsView *view = m_ui->graphicsView;
    const double vw = view->width();
    const double vh = view->height();
    // Fits the wall with a margin of 40 but never enlarges it, since each divisor is at least the
    // view's own size. A wall 3840 x 1080 in a view of 800 x 600 gives 800/3880 = 0.206 and
    // 600/1120 = 0.536, so 0.206 is used.
    const double scale = std::min(vw / std::max(width + 40.0, vw), vh / std::max(height + 40.0, vh));
    view->resetTransform();
    if (scale > 0)
        view->scale(scale, scale);

    // Without the network link pictures can be neither fetched nor sent; only the Close button's
    // work remains.
    const bool network = proc->m_bTcp;
    m_ui->pushButtonBrowse->setEnabled(network);
    m_ui->pushButtonUpload->setEnabled(network);
    // Deferred to the event loop, so showEvent returns before the download puts up its mask.
    if (network)
        QTimer::singleShot(0, this, &ScreenBKGWidget::downloadBKG);
}

// The one place that changes picture and tile together; `tile` must be a valid index of both
// lists. A null picture empties the tile.
void ScreenBKGWidget::setPicture(int tile, const QImage &picture)
{
    m_pictures[tile] = picture;
    m_tiles.at(tile)->setPixmap(QPixmap::fromImage(picture));
}

void ScreenBKGWidget::setProgress(int value)
{
    m_ui->progressBar->setValue(value);
    // The upload holds the event loop, so the bar would not repaint without this.
    QCoreApplication::processEvents();
}

void ScreenBKGWidget::downloadBKG()
{
    const QPointer<ScreenBKGWidget> self(this);
    CWaitMask mask;
    ProcLinkManage *proc = link();
    bool boardFailed = false;
    // Counts only screens with an output card, the same numbering uploadTiles() uses. With three
    // screens and no card behind the second, the first is tile 0 and the third tile 1.
    int k = 0;
    for (int i = 0; i < m_tiles.size(); ++i) {
        const NET_SDK::SCREEN_MAP_INFO cell = m_tiles.at(i)->getScreenMapInfo();
        if (!NET_SDK::isCardPresent(proc->getOutputCardPortInfo(cell.outch).type))
            continue;
        const QImage picture = BackgroundTiles::obtain(cell.screenGroup, k, cell.outch, &boardFailed);
        // The board link lets events run while it waits.
        if (!self || i >= m_tiles.size())
            return;
        setPicture(i, picture);
        ++k;
    }
}

void ScreenBKGWidget::on_pushButtonBrowse_clicked()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("打开"), m_picturePath, tr("图片(*.png *.bmp *.jpg)"));
    if (path.isEmpty())
        return;
    m_picturePath = path;
    const QPointer<ScreenBKGWidget> self(this);
    const NET_SDK::SCREEN_GROUP_INFO group = link()->getScreenGroupInfo();
    // Keyed by the screen's index in the wall, which is also how the finished tiles are fetched
    // below.
    QMap<int, QRect> screens;
    for (const NET_SDK::SCREEN_MAP_INFO &cell : EditWindow::wallCells(group))
        screens.insert(cell.index, QRect(cell.x, cell.y, cell.w, cell.h));

    UpdaterLauncher launcher(temporaryDir() + QStringLiteral("/BKG/temp"));
    if (!s_cutter.isEmpty())
        launcher.setProgram(s_cutter);
    bool cut = false;
    {
        // The dialog keeps painting under the mask while the Updater cuts.
        CWaitMask mask(this, parentWidget());
        cut = launcher.writeScreens(group.index, screens)
              && launcher.cut(path, UpdaterLauncher::wallSize(screens), group.index, s_timing.cutterWait);
        if (!self)
            return;
        for (int i = 0; i < m_tiles.size(); ++i)
            setPicture(i, cut ? launcher.tile(group.index, m_tiles.at(i)->getScreenMapInfo().index) : QImage());
        launcher.clear();
    }
    if (!cut)
        MessageBoxDialog::error(this, tr("切图失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
}

void ScreenBKGWidget::on_pushButtonUpload_clicked()
{
    // Also true for a wall without screens. One picture is enough to go on; uploadTiles() names
    // the screens left without one.
    if (std::all_of(m_pictures.cbegin(), m_pictures.cend(), [](const QImage &p) { return p.isNull(); })) {
        MessageBoxDialog::error(this, tr("请选择图片！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    const QPointer<ScreenBKGWidget> self(this);
    QString error;
    int lost = 0;
    const bool done = upload(&error, &lost);
    if (!self)
        return;
    // Two independent results: whether the background was set, and how many of the wall's windows
    // did not come back. Lost windows turn a success into a warning and are added to the text of a
    // failure.
    if (done && !lost)
        MessageBoxDialog::success(this, tr("设置底图成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
    else if (done)
        MessageBoxDialog::warning(this, tr("设置底图成功，但有%1个窗口未能恢复！").arg(lost), __FILE__, __LINE__,
                                  Q_FUNC_INFO);
    else if (lost)
        MessageBoxDialog::error(this, error + QLatin1Char('\n') + tr("%1个窗口未能恢复！").arg(lost), __FILE__,
                                __LINE__, Q_FUNC_INFO);
    else
        MessageBoxDialog::error(this, error, __FILE__, __LINE__, Q_FUNC_INFO);
}

bool ScreenBKGWidget::upload(QString *error, int *lost)
{
    ProcLinkManage *proc = link();
    HisiCommunication *board = HisiCommunication::getInstance();
    // Declared before the pausing objects below, so it is destroyed after them and the page stays
    // masked until they have ended their pauses.
    WaitScope mask(this, this, parentWidget());
    if (!mask)
        return false;
    m_ui->progressBar->show();
    setProgress(0);
    const int g = proc->currentGroupIndex();
    *error = tr("设置底图失败！");
    if (!board->deleteBKG(g))
        return false;
    setProgress(2);
    // The live preview and the device reports pause until the upload ends, before its box.
    PreviewLocker preview;
    setProgress(4);
    AutoReport report;
    setProgress(6);
    // The background windows take the place of the wall's windows: these open again above
    // them on every way out.
    RememberedWindows remembered;
    if (EditWindow *page = EditWindow::getInstance())
        page->openWindowBKG();
    if (!mask)
        return false;
    setProgress(8);
    const bool done = uploadTiles(g, error);
    *lost = remembered.reopen();
    if (done && mask)
        setProgress(100);
    return done;
}

bool ScreenBKGWidget::uploadTiles(int g, QString *error)
{
    ProcLinkManage *proc = link();
    HisiCommunication *board = HisiCommunication::getInstance();
    const QPointer<ScreenBKGWidget> self(this);
    // The board's backgrounds of this wall are already deleted, so the local copies go too;
    // store() puts back each tile that gets through.
    ProcLinkManage::removeDownloadedTiles(BackgroundTiles::folder(), g);
    setProgress(10);
    // Opens the transfer with 1 as third argument; the matching call with 0 follows the loop. That
    // is why a failing tile sets `stopped` instead of returning.
    if (!proc->setImageTransFlag(2, 0, 1, 1920, 1080))
        return false;
    setProgress(12);

    // Screens are numbered over those with an output card, as the wall and the board name
    // their tiles, whether their upload went through or not.
    const int step = m_tiles.isEmpty() ? 0 : 78 / m_tiles.size();
    int progress = 12;
    int k = 0;
    int uploaded = 0;
    QStringList missing;
    bool stopped = false;
    for (int i = 0; i < m_tiles.size() && self; ++i) {
        const NET_SDK::SCREEN_MAP_INFO cell = m_tiles.at(i)->getScreenMapInfo();
        const QImage picture = m_pictures.at(i);
        const bool present = NET_SDK::isCardPresent(proc->getOutputCardPortInfo(cell.outch).type);
        const QString screen = QString::number(cell.index + 1);
        // After a failure the loop only goes on to collect the remaining screens for the message.
        // Those without an output card are not listed, as they could not show a background.
        if (stopped || picture.isNull()) {
            if (picture.isNull())
                qWarning("屏幕%d 输出卡%d，未选择底图！", cell.index + 1, cell.outch + 1);
            if (present) {
                missing << screen;
                ++k;
            }
            continue;
        }
        // The tile is blank while its picture travels and is drawn again once the board has taken
        // it, so a refused one stays blank. m_pictures keeps the image for another try.
        m_tiles.at(i)->setPixmap(QPixmap());
        QCoreApplication::processEvents();
        if (!self)
            return false;
        if (!present) {
            qWarning("屏幕%d 输出卡%d，输出卡无效！", cell.index + 1, cell.outch + 1);
            continue;
        }
        // Taken before the upload, so a refused tile still uses up its number.
        const int number = k++;
        if (!board->uploadBKG(picture, cell.screenGroup, number, cell.outch, 0)) {
            qWarning("屏幕%d 输出卡%d，底图上传失败！", cell.index + 1, cell.outch + 1);
            missing << screen;
            stopped = true;
            continue;
        }
        if (!self)
            return false;
        m_tiles.at(i)->setPixmap(QPixmap::fromImage(picture));
        QCoreApplication::processEvents();
        if (!self)
            return false;
        if (!proc->setImageArgs(number, cell.outch, 1920, 1080)) {
            qWarning("屏幕%d 输出卡%d，底图上传失败！", cell.index + 1, cell.outch + 1);
            missing << screen;
            stopped = true;
            continue;
        }
        // Output numbers are 1-based here, while cell.outch is 0-based. The output gets the image
        // input, then after the pause 0; both calls must succeed before the tile is stored and
        // counted.
        if (!proc->setSW(cell.outch + 1, proc->getInputImageIndex())) {
            qWarning().noquote() << "设置底图失败！" << screen;
            missing << screen;
            stopped = true;
            continue;
        }
        Helper::Sleep(s_timing.switchPause);
        if (!self)
            return false;
        if (!proc->setSW(cell.outch + 1, 0)) {
            qWarning().noquote() << "设置底图失败！" << screen;
            missing << screen;
            stopped = true;
            continue;
        }
        BackgroundTiles::store(cell.screenGroup, number, cell.outch, picture);
        ++uploaded;
        progress += step;
        setProgress(progress);
    }
    if (!self)
        return false;
    // This and the next two steps also run when tiles failed. If one of them is refused, the
    // general text set by upload() remains the error.
    if (!proc->setImageTransFlag(2, 0, 0, 1920, 1080))
        return false;
    setProgress(90);
    if (!board->setBKGPlan(g, 0))
        return false;
    setProgress(96);
    if (!proc->setScreenBKGFlag(true))
        return false;
    setProgress(98);
    // Comes before the result is judged, so the edit page reloads its background after a partial
    // or empty upload too. The page may be closed within the 100 ms, hence the guarded pointer.
    if (QPointer<EditWindow> page = EditWindow::getInstance())
        QTimer::singleShot(100, page, [page] {
            if (page)
                page->downloadBKG();
        });
    if (uploaded == 0)
        return false;
    if (!missing.isEmpty()) {
        // Some screens show no background: that is not a success.
        *error = tr("设置底图失败！") + QLatin1Char('\n') + tr("未上传底图的屏幕：%1").arg(missing.join(QStringLiteral(", ")));
        return false;
    }
    error->clear();
    return true;
}

void ScreenBKGWidget::on_pushButtonClose_clicked()
{
    ProcLinkManage *proc = link();
    const std::set<NET_SDK::WINDOW_INFO> windows = proc->getWindowInfoList();
    // Decides by the windows themselves: without a background window the button sends no command
    // and just closes the dialog.
    const bool background = std::any_of(windows.cbegin(), windows.cend(), [](const NET_SDK::WINDOW_INFO &w) { return w.bkg; });
    if (background) {
        const QPointer<ScreenBKGWidget> self(this);
        if (EditWindow *page = EditWindow::getInstance())
            page->clearWindowAll(true);
        else
            proc->clearWindow();
        if (!self)
            return;
        // The flag is cleared only after the windows are gone. If that is refused, the dialog
        // stays open behind the error box.
        if (!proc->setScreenBKGFlag(false)) {
            MessageBoxDialog::error(this, tr("关闭大屏底图失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
            return;
        }
        if (ShellHost *host = ShellHost::current())
            host->showMsgInfo(tr("关闭底图成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
    }
    if (auto *frame = qobject_cast<QDialog *>(parentWidget()))
        frame->accept();
}
