/*
 * Draws the current wall's polling plan as rows and starts or stops its polling through
 * ProcLinkManage. showEvent() calls refresh(), which rebuilds the rows from the cached plan;
 * reports from the link then adjust the selection, the button and the lock. Two polling states are
 * kept apart: the button follows the current wall, while m_pollingLock follows whichever wall
 * polls and makes eventFilter() swallow input. Code that starts or stops polling must therefore
 * update m_pollingLock as well as call refreshStatus().
 */
#include "PollingListWidget.h"

#include "Common/MessageBoxDialog.h"
#include "Common/ReportGate.h"
#include "PollingSettingsDialog.h"
#include "ProcLinkManage.h"
#include "ProgrammingResources.h"
#include "SceneRows.h"
#include "ui_PollingListWidget.h"

#include <QEvent>
#include <QListWidget>
#include <QPointer>

PollingListWidget::PollingListWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::PollingListWidget)
{
    // Comes before setupUi(), so that the page's icons are registered by the time widgets are
    // built.
    initProgrammingResources();
    m_ui->setupUi(this);
    initData();
    initUi();
    initConnect();
}

PollingListWidget::~PollingListWidget()
{
    delete m_ui;
}

QListWidget *PollingListWidget::listWidget() const
{
    return m_ui->listWidgetScene;
}

void PollingListWidget::initData()
{
    // Mouse events of an item view arrive at its viewport, not at the list widget, so the filter
    // has to sit there.
    m_ui->listWidgetScene->viewport()->installEventFilter(this);
    m_ui->toolButtonSettings->installEventFilter(this);
}

void PollingListWidget::initUi()
{
}

void PollingListWidget::initConnect()
{
    ProcLinkManage *link = ProcLinkManage::getInstance();
    ReportGate::follow(link, &ProcLinkManage::presetLoaded, this, &PollingListWidget::presetLoaded);
    // The report's own arguments are ignored: one wall stopping does not end the lock while
    // another still polls, so the state over all walls is asked for again.
    ReportGate::follow(link, &ProcLinkManage::pollingStatus, this, [this](int, bool) {
        m_pollingLock = ProcLinkManage::getInstance()->isPollingScene();
        refreshStatus();
    });
}

void PollingListWidget::refresh()
{
    ProcLinkManage *link = ProcLinkManage::getInstance();
    QListWidget *list = m_ui->listWidgetScene;
    list->clear();
    const NET_SDK::SCREEN_GROUP_INFO group = link->getScreenGroupInfo();
    m_pollingLock = link->isPollingScene();
    for (const int index : group.pollingList) {
        // A plan entry whose scene is not cached keeps its own number: storing the plan again
        // must not turn it into another scene.
        const NET_SDK::SCENE_INFO scene = link->getSceneInfo(index);
        QListWidgetItem *row = SceneRows::makeRow(index, scene.index >= 0 ? scene.name : QString(), font());
        list->addItem(row);
        if (index == group.pollingIndex)
            row->setSelected(true);
    }
    refreshStatus();
    // The mode is applied after the rows exist, following the button that was checked before the
    // rebuild.
    if (m_ui->toolButtonIconMode->isChecked())
        SceneRows::applyIconMode(list, false);
    else
        SceneRows::applyListMode(list, false);
}

// With wall 1 polling and wall 2 current, the button offers Start although the list is locked,
// because only the current wall counts here.
void PollingListWidget::refreshStatus()
{
    const bool polling = ProcLinkManage::getInstance()->isPollingSceneCurrent();
    m_ui->toolButtonPolling->setChecked(polling);
    m_ui->toolButtonPolling->setIcon(QIcon(polling ? QStringLiteral(":/icons/polling-stop") : QStringLiteral(":/icons/polling-play")));
    m_ui->toolButtonPolling->setToolTip(polling ? tr("Stop") : tr("Start"));
}

void PollingListWidget::refreshCapture(int index)
{
    if (!m_ui->toolButtonIconMode->isChecked())
        return;
    for (QListWidgetItem *row : SceneRows::rowsOf(m_ui->listWidgetScene, index))
        SceneRows::loadSnapshot(row);
}

// A hidden page can skip the report, since showEvent() rebuilds the rows and selects the plan's
// pollingIndex anew.
void PollingListWidget::presetLoaded(int index)
{
    if (!isVisible())
        return;
    for (QListWidgetItem *row : SceneRows::rowsOf(m_ui->listWidgetScene, index))
        row->setSelected(true);
}

void PollingListWidget::on_toolButtonPolling_clicked()
{
    ProcLinkManage *link = ProcLinkManage::getInstance();
    // A checkable button has already toggled when clicked() arrives, so isChecked() is the state
    // the operator wants: checked means start. Each failing path sets the button back by hand;
    // setChecked() does not emit clicked(), so this slot is not entered again.
    if (m_ui->toolButtonPolling->isChecked()) {
        if (m_ui->listWidgetScene->count() == 0) {
            m_ui->toolButtonPolling->setChecked(false);
            MessageBoxDialog::warning(nullptr, tr("场景列表为空！"), __FILE__, __LINE__, Q_FUNC_INFO);
            return;
        }
        if (!link->startPollingScene()) {
            m_ui->toolButtonPolling->setChecked(false);
            MessageBoxDialog::error(nullptr, tr("开启场景轮巡失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
            return;
        }
        m_pollingLock = true;
        refreshStatus();
        return;
    }
    if (!link->stopPollingScene()) {
        m_ui->toolButtonPolling->setChecked(true);
        MessageBoxDialog::error(nullptr, tr("停止场景轮巡失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // Read again instead of set to false: another wall may still be polling, and then the list
    // stays locked.
    m_pollingLock = link->isPollingScene();
    refreshStatus();
}

void PollingListWidget::on_toolButtonSettings_clicked()
{
    // exec() runs its own event loop, in which this page can be destroyed. The dialog has no
    // parent and lives on the stack, so only `self` tells whether refresh() may still be called.
    const QPointer<PollingListWidget> self(this);
    PollingSettingsDialog dialog;
    if (dialog.exec() == QDialog::Accepted && self)
        refresh();
}

void PollingListWidget::on_toolButtonListMode_clicked()
{
    m_ui->toolButtonListMode->setChecked(true);
    m_ui->toolButtonIconMode->setChecked(false);
    SceneRows::applyListMode(m_ui->listWidgetScene, false);
}

void PollingListWidget::on_toolButtonIconMode_clicked()
{
    m_ui->toolButtonListMode->setChecked(false);
    m_ui->toolButtonIconMode->setChecked(true);
    SceneRows::applyIconMode(m_ui->listWidgetScene, false);
}

void PollingListWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refresh();
}

void PollingListWidget::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Leaves icon mode on every hide, so the next show starts with plain names and
    // refreshCapture() loads no pictures for a hidden page.
    on_toolButtonListMode_clicked();
}

bool PollingListWidget::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true ends the event here. Paint events must pass, or the locked list and button
    // would no longer be drawn.
    if (m_pollingLock && event->type() != QEvent::Paint
        && (watched == m_ui->listWidgetScene->viewport() || watched == m_ui->toolButtonSettings))
        return true;
    return QWidget::eventFilter(watched, event);
}
