/*
 * Edits a polling plan in two lists: the chosen scenes in playing order and the cached scenes left
 * over. The constructor fills both from the link's cache, the buttons only move rows between them,
 * and nothing reaches the processor before Ok. Each row carries its scene number in kIndexRole,
 * and Ok builds the plan from those numbers, never from the names. PollingSettingsWidget holds the
 * logic and closes the surrounding dialog through parentWidget().
 */
#include "PollingSettingsDialog.h"

#include "ListRowMover.h"
#include "Common/MessageBoxDialog.h"
#include "ProcLinkManage.h"
#include "SceneRows.h"
#include "ui_PollingSettingsDialog.h"

#include <QListWidget>

#include <list>

namespace {

// The name is only for display and may be empty; the number in kIndexRole identifies the scene.
QListWidgetItem *planRow(int index, const QString &name)
{
    auto *row = new QListWidgetItem(name);
    row->setData(SceneRows::kIndexRole, index);
    row->setData(Qt::SizeHintRole, QSize(SceneRows::kRowWidth, SceneRows::kListRowHeight));
    row->setData(Qt::TextAlignmentRole, int(Qt::AlignCenter));
    return row;
}

} // namespace

PollingSettingsDialog::PollingSettingsDialog(QWidget *parent)
    : QCanpool::FancyDialog(parent)
{
    resize(960, 540);
    setWidgetResizable(false);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setWindowTitle(tr("Polling Settings"));
    m_widget = new PollingSettingsWidget(this);
    setCentralWidget(m_widget);
}

PollingSettingsWidget::PollingSettingsWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::PollingSettingsDialog)
{
    m_ui->setupUi(this);
    // Must run before rows are added, because it clears both lists.
    ListRowMover::setUp(m_ui->listWidget_1, m_ui->listWidget_2);

    ProcLinkManage *link = ProcLinkManage::getInstance();
    const std::set<NET_SDK::_SCENE_INFO> scenes = link->getSceneInfoList();
    const NET_SDK::SCREEN_GROUP_INFO group = link->getScreenGroupInfo();
    m_ui->spinBoxInterval->setValue(group.timeCycle);
    for (const int index : group.pollingList) {
        // A plan scene the cache lacks keeps its own number (with no name to show).
        const NET_SDK::SCENE_INFO scene = link->getSceneInfo(index);
        m_ui->listWidget_2->addItem(planRow(index, scene.index >= 0 ? scene.name : QString()));
    }
    const std::list<int> &plan = group.pollingList;
    // Only scenes outside the plan are offered: with scenes 0, 1, 2, 3 cached and the plan 2, 0,
    // the chosen list shows 2, 0 and this one gets 1 and 3.
    for (const NET_SDK::SCENE_INFO &scene : scenes) {
        if (std::find(plan.begin(), plan.end(), scene.index) == plan.end())
            m_ui->listWidget_1->addItem(planRow(scene.index, scene.name));
    }
    // Lets Add work at once; without a current row moveCurrent() does nothing.
    if (m_ui->listWidget_1->count() > 0)
        m_ui->listWidget_1->setCurrentRow(0);
}

PollingSettingsWidget::~PollingSettingsWidget()
{
    delete m_ui;
}

void PollingSettingsWidget::on_pushButtonAdd_clicked()
{
    ListRowMover::moveCurrent(m_ui->listWidget_1, m_ui->listWidget_2);
}

// A removed scene goes to the end of the available list, not back to its former place.
void PollingSettingsWidget::on_pushButtonRemove_clicked()
{
    ListRowMover::moveCurrent(m_ui->listWidget_2, m_ui->listWidget_1);
}

void PollingSettingsWidget::on_pushButtonAddAll_clicked()
{
    ListRowMover::moveAll(m_ui->listWidget_1, m_ui->listWidget_2);
}

void PollingSettingsWidget::on_pushButtonRemoveAll_clicked()
{
    ListRowMover::moveAll(m_ui->listWidget_2, m_ui->listWidget_1);
}

void PollingSettingsWidget::on_pushButtonOk_clicked()
{
    // The plan follows the rows from top to bottom, including any reordering by drag. An empty
    // chosen list is sent as an empty plan.
    std::list<int> plan;
    for (int i = 0; i < m_ui->listWidget_2->count(); ++i) {
        const int index = m_ui->listWidget_2->item(i)->data(SceneRows::kIndexRole).toInt();
        // Only scene numbers go out: a row without one would be sent as scene 0.
        if (index >= 0)
            plan.push_back(index);
    }
    // On failure the dialog stays open with the edits in place, so the operator can try again or
    // cancel.
    if (!ProcLinkManage::getInstance()->pollingScene(plan, m_ui->spinBoxInterval->value(), true)) {
        MessageBoxDialog::error(nullptr, tr("保存场景轮巡参数失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // accept() makes exec() return Accepted, on which PollingListWidget rebuilds its rows.
    if (auto *frame = qobject_cast<QDialog *>(parentWidget()))
        frame->accept();
}

// Nothing has to be undone, since the buttons changed only the rows of this dialog.
void PollingSettingsWidget::on_pushButtonCancel_clicked()
{
    if (auto *frame = qobject_cast<QDialog *>(parentWidget()))
        frame->reject();
}
