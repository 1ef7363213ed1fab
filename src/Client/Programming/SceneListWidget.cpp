/*
 * Lists the cached scenes and turns the operator's actions into rename, call, delete and clear
 * requests. showEvent() rebuilds the rows through refresh(); later reports touch only the rows of
 * one scene. A scene is known by the number in kIndexRole, so handlers carry that number across
 * dialogs and find the rows again with SceneRows::rowsOf(). Changes go to the link first, and rows
 * and snapshot files follow only when it succeeds. m_pollingLock, set by refresh() and by polling
 * reports, decides whether eventFilter() swallows input.
 */
#include "SceneListWidget.h"

#include "Common/ReportGate.h"
#include "Common/WaitScope.h"
#include "EditWindow.h"
#include "EditWindowLeftWidget.h"
#include "Common/MessageBoxDialog.h"
#include "ProcLinkManage.h"
#include "ProgrammingResources.h"
#include "SceneRenameDialog.h"
#include "SceneRows.h"
#include "ui_SceneListWidget.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPointer>

SceneListWidget::SceneListWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::SceneListWidget)
{
    initProgrammingResources();
    m_ui->setupUi(this);
    initData();
    initUi();
    initConnect();
}

SceneListWidget::~SceneListWidget()
{
    delete m_ui;
}

QListWidget *SceneListWidget::listWidget() const
{
    return m_ui->listWidgetScene;
}

void SceneListWidget::initData()
{
    // The viewport, not the list widget, receives the mouse events that the filter has to stop.
    m_ui->listWidgetScene->viewport()->installEventFilter(this);
    m_ui->toolButtonClear->installEventFilter(this);
    // Built once and reused: the actions hold no scene and work on the row that is current when
    // they are triggered.
    m_menu = new QMenu(this);
    QAction *rename = new QAction(QIcon(QStringLiteral(":/icons/rename")), tr("重命名"), this);
    QAction *call = new QAction(QIcon(QStringLiteral(":/icons/scene-call")), tr("调用场景"), this);
    QAction *remove = new QAction(QIcon(QStringLiteral(":/icons/delete")), tr("删除场景"), this);
    connect(rename, &QAction::triggered, this, &SceneListWidget::reNameScene);
    connect(call, &QAction::triggered, this, &SceneListWidget::callScene);
    connect(remove, &QAction::triggered, this, &SceneListWidget::deleteScene);
    m_menu->addActions({rename, call, remove});
}

void SceneListWidget::initUi()
{
}

void SceneListWidget::initConnect()
{
    ProcLinkManage *link = ProcLinkManage::getInstance();
    ReportGate::follow(link, &ProcLinkManage::presetLoaded, this, &SceneListWidget::presetLoaded);
    // Asks for the state over all walls instead of using the report's arguments, so one wall
    // stopping does not unlock the list while another polls.
    ReportGate::follow(link, &ProcLinkManage::pollingStatus, this,
                       [this](int, bool) { m_pollingLock = ProcLinkManage::getInstance()->isPollingScene(); });
}

void SceneListWidget::refresh()
{
    // Skipping a hidden page loses nothing, because showEvent() calls this again once the page is
    // visible.
    if (!isVisible())
        return;
    ProcLinkManage *link = ProcLinkManage::getInstance();
    QListWidget *list = m_ui->listWidgetScene;
    list->clear();
    const NET_SDK::SCREEN_GROUP_INFO group = link->getScreenGroupInfo();
    m_pollingLock = link->isPollingScene();
    for (const NET_SDK::SCENE_INFO &scene : link->getSceneInfoList()) {
        QListWidgetItem *row = SceneRows::makeRow(scene.index, scene.name, font());
        list->addItem(row);
        // pollingIndex marks a row only while polling runs; otherwise a rebuilt list starts with
        // no row selected here.
        if (m_pollingLock && scene.index == group.pollingIndex)
            row->setSelected(true);
    }
    if (m_ui->toolButtonIconMode->isChecked())
        SceneRows::applyIconMode(list, true);
    else
        SceneRows::applyListMode(list, true);
}

void SceneListWidget::refreshCapture(int index)
{
    if (!m_ui->toolButtonIconMode->isChecked())
        return;
    // Only the scene whose snapshot was written: the others are on screen as they were.
    for (QListWidgetItem *row : SceneRows::rowsOf(m_ui->listWidgetScene, index))
        SceneRows::loadSnapshot(row);
}

void SceneListWidget::presetLoaded(int index)
{
    if (!isVisible())
        return;
    for (QListWidgetItem *row : SceneRows::rowsOf(m_ui->listWidgetScene, index))
        row->setSelected(true);
}

void SceneListWidget::on_toolButtonListMode_clicked()
{
    m_ui->toolButtonListMode->setChecked(true);
    m_ui->toolButtonIconMode->setChecked(false);
    SceneRows::applyListMode(m_ui->listWidgetScene, true);
}

void SceneListWidget::on_toolButtonIconMode_clicked()
{
    m_ui->toolButtonListMode->setChecked(false);
    m_ui->toolButtonIconMode->setChecked(true);
    SceneRows::applyIconMode(m_ui->listWidgetScene, true);
}

// Shared by the double click and the menu. It only emits the panel's callScene signal with the
// scene number and loads nothing itself; without an item or a panel nothing happens.
void SceneListWidget::emitCall(QListWidgetItem *item)
{
    if (!item)
        return;
    if (EditWindowLeftWidget *panel = EditWindowLeftWidget::getInstance())
        emit panel->callScene(item->data(SceneRows::kIndexRole).toInt());
}

void SceneListWidget::on_listWidgetScene_itemDoubleClicked(QListWidgetItem *item)
{
    emitCall(item);
}

void SceneListWidget::callScene()
{
    emitCall(m_ui->listWidgetScene->currentItem());
}

void SceneListWidget::on_listWidgetScene_customContextMenuRequested(const QPoint &pos)
{
    QListWidget *list = m_ui->listWidgetScene;
    // A right click on empty space opens no menu, as the actions need a row. Both itemAt() and the
    // mapping below take `pos` in viewport coordinates.
    if (!list->itemAt(pos))
        return;
    m_menu->exec(list->viewport()->mapToGlobal(pos));
}

void SceneListWidget::reNameScene()
{
    QListWidgetItem *row = m_ui->listWidgetScene->currentItem();
    if (!row)
        return;
    const int index = row->data(SceneRows::kIndexRole).toInt();
    // The full name, never the elided text of the row: Ok unchanged keeps the name whole.
    const NET_SDK::SCENE_INFO cached = ProcLinkManage::getInstance()->getSceneInfo(index);
    // Read before the dialog opens: a refresh() while it runs clears the list and deletes `row`,
    // so only the number and this copy are used afterwards. A scene missing from the cache falls
    // back to the name kept in the row.
    const QString name = cached.index >= 0 ? cached.name : SceneRows::fullName(row);
    const QPointer<SceneListWidget> self(this);
    SceneRenameDialog dialog;
    dialog.setIndex(index);
    dialog.setText(name);
    if (dialog.exec() != QDialog::Accepted || !self)
        return;
    const QString text = dialog.getText();
    // The rows are renamed only after this succeeds, so a refusal leaves the old name showing.
    if (!ProcLinkManage::getInstance()->reNameScene(index, text)) {
        MessageBoxDialog::error(nullptr, tr("修改场景名称失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // The list may have been rebuilt while the dialog ran: the row is found again.
    for (QListWidgetItem *same : SceneRows::rowsOf(m_ui->listWidgetScene, index))
        SceneRows::setName(same, text, font());
}

void SceneListWidget::deleteScene()
{
    QListWidgetItem *row = m_ui->listWidgetScene->currentItem();
    if (!row)
        return;
    const int index = row->data(SceneRows::kIndexRole).toInt();
    if (!ProcLinkManage::getInstance()->deleteScene(index, true)) {
        MessageBoxDialog::error(nullptr, tr("删除场景失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // The path depends on the scene number alone, so a file left behind could be shown for a later
    // scene stored under the same number.
    QFile::remove(EditWindow::snapshotPath(index));
    // Deleting a QListWidgetItem also takes it out of its list. The rows are looked up by number
    // because `row` may have gone in a rebuild during deleteScene().
    qDeleteAll(SceneRows::rowsOf(m_ui->listWidgetScene, index));
}

void SceneListWidget::on_toolButtonClear_clicked()
{
    clearAllScenes(this, m_ui->listWidgetScene, &EditWindow::snapshotPath);
}

// Works only on the page, list and path function passed in. It returns true only when the scenes
// were cleared; a refusal by the operator, a page destroyed meanwhile, a mask that tests false or
// a failed clear all give false and leave list and files alone.
bool SceneListWidget::clearAllScenes(QWidget *page, QListWidget *list, QString (*snapshotPath)(int))
{
    const QPointer<QWidget> self(page);
    // The question box waits for the operator, and the page may be gone when it returns, so `self`
    // is tested before `page` or `list` is used.
    if (MessageBoxDialog::question(nullptr, tr("是否要删除全部场景？"), __FILE__, __LINE__, Q_FUNC_INFO) != 1 || !self)
        return false;
    WaitScope mask(page);
    if (!mask)
        return false;
    ProcLinkManage *link = ProcLinkManage::getInstance();
    // Copied before the clear, since the numbers are needed afterwards to name the files: scenes 3
    // and 7 give snapshotPath(3) and snapshotPath(7).
    const std::set<NET_SDK::SCENE_INFO> scenes = link->getSceneInfoList();
    if (!link->clearScene(true)) {
        // Takes the wait mask down first, so it does not stay up while the error box waits for an
        // answer.
        mask.hide();
        MessageBoxDialog::error(nullptr, tr("清空场景失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return false;
    }
    list->clear();
    for (const NET_SDK::SCENE_INFO &scene : scenes)
        QFile::remove(snapshotPath(scene.index));
    return true;
}

void SceneListWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refresh();
}

void SceneListWidget::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Each show therefore begins in list mode, and refreshCapture() returns early while the page
    // is hidden.
    on_toolButtonListMode_clicked();
}

bool SceneListWidget::eventFilter(QObject *watched, QEvent *event)
{
    // While a wall polls, the list and Clear take nothing but their paint events.
    if (m_pollingLock && event->type() != QEvent::Paint
        && (watched == m_ui->listWidgetScene->viewport() || watched == m_ui->toolButtonClear))
        return true;
    return QWidget::eventFilter(watched, event);
}
