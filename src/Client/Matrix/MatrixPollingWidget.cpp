/*
 * Shows the polling plan, starts and stops polling, and edits the plan in a dialog. The list is
 * rebuilt from the link's cached data whenever the page is shown or a plan is saved; reports from
 * the link update the button, the lock and the selected row in between. The lock follows polling
 * on any wall, while the button follows the current wall alone. The editor works on its own two
 * lists and sends the plan only on Ok.
 */
#include "MatrixPollingWidget.h"

#include "Common/ReportGate.h"
#include "MatrixSceneView.h"
#include "Common/MessageBoxDialog.h"
#include "ProcLinkManage.h"
#include "ui_MatrixPollingSettingsWidget.h"
#include "ui_MatrixPollingWidget.h"

#include <QEvent>
#include <QListWidget>
#include <QPointer>

#include <algorithm>

using namespace MatrixSceneView;

MatrixPollingWidget::MatrixPollingWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::MatrixPollingWidget)
{
    m_ui->setupUi(this);
    m_ui->listWidgetScene->setDragEnabled(false);
    // Mouse events of a list arrive at its viewport, so the filter has to sit there and not on the
    // list itself.
    m_ui->listWidgetScene->viewport()->installEventFilter(this);
    m_ui->toolButtonSettings->installEventFilter(this);

    ProcLinkManage *link = ProcLinkManage::getInstance();
    ReportGate::follow(link, &ProcLinkManage::presetLoaded, this, &MatrixPollingWidget::presetLoaded);
    // The report's arguments are ignored: the lock depends on all walls, so the state is asked
    // from the link again.
    ReportGate::follow(link, &ProcLinkManage::pollingStatus, this, [this](int, bool) {
        m_polling = ProcLinkManage::getInstance()->isPollingScene();
        refreshStatus();
    });
}

MatrixPollingWidget::~MatrixPollingWidget()
{
    delete m_ui;
}

QListWidgetItem *MatrixPollingWidget::createPlanItem(const QListWidget *list, int index)
{
    const NET_SDK::SCENE_INFO scene = ProcLinkManage::getInstance()->getSceneInfo(index);
    // An uncached scene would come back as index -1, which goes out as scene 0.
    return createItem(list, index, scene.index < 0 ? QString::number(index + 1) : scene.name);
}

void MatrixPollingWidget::refresh()
{
    ProcLinkManage *link = ProcLinkManage::getInstance();
    QListWidget *list = m_ui->listWidgetScene;
    list->clear();
    const NET_SDK::SCREEN_GROUP_INFO group = link->getScreenGroupInfo();
    m_polling = link->isPollingScene();
    for (const int index : group.pollingList) {
        QListWidgetItem *item = createPlanItem(list, index);
        list->addItem(item);
        // Marks the scene being played, so the selection is right before the next report arrives.
        if (index == group.pollingIndex)
            item->setSelected(true);
    }
    refreshStatus();
    // New rows start out as text rows without an icon; applying the checked mode again gives them
    // the size and picture of the current view.
    if (m_ui->toolButtonIconMode->isChecked())
        on_toolButtonIconMode_clicked();
    else
        on_toolButtonListMode_clicked();
}

void MatrixPollingWidget::refreshStatus()
{
    // Asks about the current wall only. With another wall polling, the button offers Start
    // although the list is locked.
    const bool on = ProcLinkManage::getInstance()->isPollingSceneCurrent();
    // setChecked() does not emit clicked(), so this cannot start or stop polling by itself.
    m_ui->toolButtonPolling->setChecked(on);
    m_ui->toolButtonPolling->setIcon(QIcon(on ? QStringLiteral(":/icons/polling-stop") : QStringLiteral(":/icons/polling-play")));
    m_ui->toolButtonPolling->setToolTip(on ? tr("Stop") : tr("Start"));
}

void MatrixPollingWidget::presetLoaded(int index)
{
    // A hidden list can skip the report, because showEvent() rebuilds it with the current scene
    // selected.
    if (isVisible())
        selectScene(m_ui->listWidgetScene, index);
}

void MatrixPollingWidget::on_toolButtonListMode_clicked()
{
    applyMode(m_ui->listWidgetScene, m_ui->toolButtonListMode, m_ui->toolButtonIconMode, false, false);
}

void MatrixPollingWidget::on_toolButtonIconMode_clicked()
{
    applyMode(m_ui->listWidgetScene, m_ui->toolButtonListMode, m_ui->toolButtonIconMode, true, false);
}

void MatrixPollingWidget::on_toolButtonPolling_clicked()
{
    ProcLinkManage *link = ProcLinkManage::getInstance();
    QToolButton *button = m_ui->toolButtonPolling;
    // The click has already toggled the button, so checked means that the user asks for a start.
    // Each failure path sets the button back before its message box opens, so it never shows a
    // state that was not reached.
    if (button->isChecked()) {
        if (m_ui->listWidgetScene->count() == 0) {
            button->setChecked(false);
            MessageBoxDialog::warning(nullptr, tr("场景列表为空！"), __FILE__, __LINE__, Q_FUNC_INFO);
            return;
        }
        if (!link->startPollingScene()) {
            button->setChecked(false);
            MessageBoxDialog::error(nullptr, tr("开启场景轮巡失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
            return;
        }
        // Locks the list at once, without waiting for the polling report.
        m_polling = true;
        refreshStatus();
        return;
    }
    if (!link->stopPollingScene()) {
        button->setChecked(true);
        MessageBoxDialog::error(nullptr, tr("停止场景轮巡失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // Read from the link and not simply set to false: another wall may still be polling, and the
    // list then stays locked.
    m_polling = link->isPollingScene();
    refreshStatus();
}

void MatrixPollingWidget::on_toolButtonSettings_clicked()
{
    // exec() runs an event loop in which this widget can be destroyed; the pointer then turns null
    // and refresh() is skipped. The dialog has no parent, so that destruction does not reach the
    // object on the stack.
    const QPointer<MatrixPollingWidget> self(this);
    MatrixPollingSettingsDialog dialog;
    if (dialog.exec() == QDialog::Accepted && self)
        refresh();
}

void MatrixPollingWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refresh();
}

bool MatrixPollingWidget::eventFilter(QObject *watched, QEvent *event)
{
    // While polling, this swallows what reaches the list's viewport and the Settings button,
    // except paint events, without which both would stop being redrawn. The polling button is not
    // filtered, so polling can still be stopped.
    if (m_polling && event->type() != QEvent::Paint
        && (watched == m_ui->listWidgetScene->viewport() || watched == m_ui->toolButtonSettings))
        return true;
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- plan editor

MatrixPollingSettingsDialog::MatrixPollingSettingsDialog(QWidget *parent)
    : QCanpool::FancyDialog(parent)
{
    resize(960, 540);
    setWindowTitle(tr("Polling Settings"));
    setWidgetResizable(false);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    m_widget = new MatrixPollingSettingsWidget(this);
    setCentralWidget(m_widget);
}

MatrixPollingSettingsWidget::MatrixPollingSettingsWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::MatrixPollingSettingsDialog)
{
    m_ui->setupUi(this);
    QListWidget *left = m_ui->listWidget_1;
    QListWidget *right = m_ui->listWidget_2;
    left->clear();
    right->clear();
    left->setDragEnabled(true);
    right->setDragEnabled(true);
    // The left list takes no drops; scenes leave the plan through the Remove buttons.
    left->setAcceptDrops(false);
    right->setAcceptDrops(true);
    right->setDragDropMode(QAbstractItemView::DragDrop);
    // A row dragged within the plan is moved and not copied, so reordering leaves no duplicate.
    right->setDefaultDropAction(Qt::MoveAction);

    ProcLinkManage *link = ProcLinkManage::getInstance();
    const NET_SDK::SCREEN_GROUP_INFO group = link->getScreenGroupInfo();
    m_ui->spinBoxInterval->setValue(group.timeCycle);
    // The plan is filled in its stored order, then the other list gets what the plan does not
    // hold. With scenes 0 to 3 and the plan 2, 0, the right list shows 2, 0 and the left one 1, 3.
    for (const int index : group.pollingList) {
        QListWidgetItem *item = MatrixPollingWidget::createPlanItem(right, index);
        // createItem() shortens the text to the row width of the scene lists; the tool tip has the
        // full name, which is shown here.
        item->setText(item->toolTip());
        right->addItem(item);
    }
    for (const NET_SDK::SCENE_INFO &scene : link->getSceneInfoList()) {
        if (std::find(group.pollingList.begin(), group.pollingList.end(), scene.index) != group.pollingList.end())
            continue;
        QListWidgetItem *item = createItem(left, scene.index, scene.name);
        item->setText(scene.name);
        left->addItem(item);
    }
    if (left->count() > 0)
        left->setCurrentRow(0);
}

MatrixPollingSettingsWidget::~MatrixPollingSettingsWidget()
{
    delete m_ui;
}

void MatrixPollingSettingsWidget::moveRow(QListWidget *from, QListWidget *to, int row)
{
    // takeItem() gives up ownership of the row and returns null for a row that does not exist;
    // addItem() passes ownership to the other list.
    QListWidgetItem *item = from->takeItem(row);
    if (!item)
        return;
    to->addItem(item);
    to->setCurrentItem(item);
}

void MatrixPollingSettingsWidget::on_pushButtonAdd_clicked()
{
    if (m_ui->listWidget_1->currentRow() >= 0)
        moveRow(m_ui->listWidget_1, m_ui->listWidget_2, m_ui->listWidget_1->currentRow());
}

void MatrixPollingSettingsWidget::on_pushButtonAddAll_clicked()
{
    // Taking row 0 each time keeps the order and ends when the list is empty: 1, 3 added to the
    // plan 2, 0 gives 2, 0, 1, 3.
    while (m_ui->listWidget_1->count() > 0)
        moveRow(m_ui->listWidget_1, m_ui->listWidget_2, 0);
}

void MatrixPollingSettingsWidget::on_pushButtonRemove_clicked()
{
    if (m_ui->listWidget_2->currentRow() >= 0)
        moveRow(m_ui->listWidget_2, m_ui->listWidget_1, m_ui->listWidget_2->currentRow());
}

void MatrixPollingSettingsWidget::on_pushButtonRemoveAll_clicked()
{
    while (m_ui->listWidget_2->count() > 0)
        moveRow(m_ui->listWidget_2, m_ui->listWidget_1, 0);
}

void MatrixPollingSettingsWidget::on_pushButtonOk_clicked()
{
    std::list<int> plan;
    // Row order is polling order. The scene number comes from the row's data, since the text is
    // only a name.
    for (int i = 0; i < m_ui->listWidget_2->count(); ++i)
        plan.push_back(m_ui->listWidget_2->item(i)->data(kIndexRole).toInt());
    const QPointer<MatrixPollingSettingsWidget> self(this);
    // On failure the editor stays open with its lists as they are, so the user can try again or
    // cancel.
    if (!ProcLinkManage::getInstance()->pollingScene(plan, m_ui->spinBoxInterval->value(), true)) {
        if (self)
            MessageBoxDialog::error(nullptr, tr("保存场景轮巡参数失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // The cast gives null when the direct parent is not a dialog, and nothing is closed then.
    if (auto *frame = qobject_cast<QDialog *>(parentWidget()))
        frame->accept();
}

void MatrixPollingSettingsWidget::on_pushButtonCancel_clicked()
{
    if (auto *frame = qobject_cast<QDialog *>(parentWidget()))
        frame->reject();
}
