/*
 * Lists the scenes of the matrix and lets the user call, rename, delete or clear them. Calls are
 * not sent from here: they go out as a signal of the left tool box. Renaming and deleting go to
 * the link first, and the rows change only when it succeeds. While any wall polls, an event filter
 * locks the list and the Clear button. The list is rebuilt each time the page is shown, so reports
 * to a hidden page can be dropped.
 */
#include "MatrixSceneWidget.h"

#include "Common/ReportGate.h"
#include "MatrixLeftWidget.h"
#include "MatrixSceneView.h"
#include "MatrixWindow.h"
#include "Common/MessageBoxDialog.h"
#include "ProcLinkManage.h"
#include "Programming/SceneListWidget.h"
#include "Programming/SceneRenameDialog.h"
#include "ui_MatrixSceneWidget.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QFile>
#include <QMenu>
#include <QPointer>

using namespace MatrixSceneView;

MatrixSceneWidget::MatrixSceneWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::MatrixSceneWidget)
{
    m_ui->setupUi(this);
    m_menu = new QMenu(this);
    m_menu->addAction(QIcon(QStringLiteral(":/icons/rename")), tr("重命名"), this, &MatrixSceneWidget::reNameScene);
    m_menu->addAction(QIcon(QStringLiteral(":/icons/scene-call")), tr("调用场景"), this, &MatrixSceneWidget::callScene);
    m_menu->addAction(QIcon(QStringLiteral(":/icons/delete")), tr("删除场景"), this, &MatrixSceneWidget::deleteScene);
    // The list's mouse events arrive at its viewport, and the Clear button gets the same filter;
    // eventFilter() blocks both during polling.
    m_ui->listWidgetScene->viewport()->installEventFilter(this);
    m_ui->toolButtonClear->installEventFilter(this);

    ProcLinkManage *link = ProcLinkManage::getInstance();
    ReportGate::follow(link, &ProcLinkManage::presetLoaded, this, &MatrixSceneWidget::selectScene);
    ReportGate::follow(link, &ProcLinkManage::pollingStatus, this, [this](int, bool) { setPollingLock(); });
}

MatrixSceneWidget::~MatrixSceneWidget()
{
    delete m_ui;
}

void MatrixSceneWidget::setPollingLock()
{
    // Asked from the link, because the lock covers all walls and a single report tells only of one
    // change.
    m_pollingLock = ProcLinkManage::getInstance()->isPollingScene();
}

void MatrixSceneWidget::refresh()
{
    // A hidden page needs no rebuild: showEvent() does it when the page appears.
    if (!isVisible())
        return;
    ProcLinkManage *link = ProcLinkManage::getInstance();
    QListWidget *list = m_ui->listWidgetScene;
    list->clear();
    const NET_SDK::SCREEN_GROUP_INFO group = link->getScreenGroupInfo();
    // Has to come before the loop, which selects the playing scene only while the lock is on.
    // Without polling, no row is selected here.
    setPollingLock();
    for (const NET_SDK::SCENE_INFO &scene : link->getSceneInfoList()) {
        QListWidgetItem *item = createItem(list, scene.index, scene.name);
        list->addItem(item);
        if (m_pollingLock && scene.index == group.pollingIndex)
            item->setSelected(true);
    }
    // The new rows are text rows; this gives them the look of the view that is checked.
    if (m_ui->toolButtonIconMode->isChecked())
        on_toolButtonIconMode_clicked();
    else
        on_toolButtonListMode_clicked();
}

void MatrixSceneWidget::refreshCapture(int index)
{
    // Every row reads its snapshot again, whichever scene was captured; in list mode nothing is
    // read.
    Q_UNUSED(index)
    reloadIcons(m_ui->listWidgetScene);
}

void MatrixSceneWidget::selectScene(int index)
{
    // The qualified name is needed: a plain selectScene() would find this member and not the
    // helper that takes a list.
    if (isVisible())
        MatrixSceneView::selectScene(m_ui->listWidgetScene, index);
}

void MatrixSceneWidget::on_toolButtonListMode_clicked()
{
    applyMode(m_ui->listWidgetScene, m_ui->toolButtonListMode, m_ui->toolButtonIconMode, false, true);
}

void MatrixSceneWidget::on_toolButtonIconMode_clicked()
{
    applyMode(m_ui->listWidgetScene, m_ui->toolButtonListMode, m_ui->toolButtonIconMode, true, true);
}

void MatrixSceneWidget::on_listWidgetScene_itemDoubleClicked(QListWidgetItem *item)
{
    // The tool box may not exist, and there is then nobody to pass the call on.
    if (item && MatrixLeftWidget::getInstance())
        emit MatrixLeftWidget::getInstance()->callScene(item->data(kIndexRole).toInt());
}

void MatrixSceneWidget::on_listWidgetScene_customContextMenuRequested(const QPoint &pos)
{
    QListWidgetItem *item = m_ui->listWidgetScene->itemAt(pos);
    if (!item)
        return;
    // The menu actions work on the current item, so the row under the pointer must become current
    // before the menu opens.
    m_ui->listWidgetScene->setCurrentItem(item);
    // The position is relative to the viewport, as itemAt() expects, and is mapped to the screen
    // from there.
    m_menu->exec(m_ui->listWidgetScene->viewport()->mapToGlobal(pos));
}

void MatrixSceneWidget::callScene()
{
    QListWidgetItem *item = m_ui->listWidgetScene->currentItem();
    if (item && MatrixLeftWidget::getInstance())
        emit MatrixLeftWidget::getInstance()->callScene(item->data(kIndexRole).toInt());
}

void MatrixSceneWidget::reNameScene()
{
    QListWidgetItem *item = m_ui->listWidgetScene->currentItem();
    if (!item)
        return;
    // The number is copied now, because the item can be deleted by a refresh while the dialog is
    // open.
    const int index = item->data(kIndexRole).toInt();
    const QPointer<MatrixSceneWidget> self(this);
    SceneRenameDialog dialog;
    dialog.setIndex(index);
    // The tool tip has the full name; the row text may be shortened and would be saved that way.
    dialog.setText(item->toolTip());
    // The page can be destroyed while the dialog runs; the guard stops before any member is used.
    if (dialog.exec() != QDialog::Accepted || !self)
        return;
    const QString name = dialog.getText();
    if (!ProcLinkManage::getInstance()->reNameScene(index, name)) {
        MessageBoxDialog::error(nullptr, tr("修改场景名称失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // The dialog and the request let events run: the row is found again.
    QListWidget *list = m_ui->listWidgetScene;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->data(kIndexRole).toInt() == index)
            setItemName(list, list->item(i), name);
    }
}

void MatrixSceneWidget::deleteScene()
{
    QListWidgetItem *item = m_ui->listWidgetScene->currentItem();
    if (!item)
        return;
    const int index = item->data(kIndexRole).toInt();
    // Comes first: if the request fails, both the snapshot and the row stay.
    if (!ProcLinkManage::getInstance()->deleteScene(index, true)) {
        MessageBoxDialog::error(nullptr, tr("删除场景失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // A later scene with the same number would otherwise show the picture of the deleted one.
    QFile::remove(MatrixWindow::snapshotPath(index));
    QListWidget *list = m_ui->listWidgetScene;
    // Runs backwards because taking a row moves the following ones up: with matches in rows 3 and
    // 4, a forward loop would take 3 and then step over the other.
    for (int i = list->count() - 1; i >= 0; --i) {
        if (list->item(i)->data(kIndexRole).toInt() == index)
            delete list->takeItem(i);
    }
}

void MatrixSceneWidget::on_toolButtonClear_clicked()
{
    // Clearing is shared with the Programming page; the path function tells it where the matrix
    // snapshots are.
    SceneListWidget::clearAllScenes(this, m_ui->listWidgetScene, &MatrixWindow::snapshotPath);
}

void MatrixSceneWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refresh();
}

bool MatrixSceneWidget::eventFilter(QObject *watched, QEvent *event)
{
    // Paint events pass so that the locked list is still drawn. The view buttons are not filtered
    // and keep working during polling.
    if (m_pollingLock && event->type() != QEvent::Paint
        && (watched == m_ui->listWidgetScene->viewport() || watched == m_ui->toolButtonClear))
        return true;
    return QWidget::eventFilter(watched, event);
}
