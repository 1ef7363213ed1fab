/*
 * Builds a new input group from two lists of rows. The first is filled with the present input
 * ports, each row carrying its port index under kIndexRole, and ListRowMover shifts rows between
 * the two. Ok reads the indexes back from the second list and hands the group to
 * InputGroupManager; when that fails, the dialog stays open with the choice kept.
 */
#include "AddInputGroupDialog.h"

#include "Common/WaitScope.h"
#include "InputGroupManager.h"
#include "ListRowMover.h"
#include "Common/MessageBoxDialog.h"
#include "ProcLinkManage.h"
#include "SceneRows.h"
#include "ui_AddInputGroupDialog.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QPointer>

AddInputGroupDialog::AddInputGroupDialog(QWidget *parent)
    : QCanpool::FancyDialog(parent)
{
    resize(800, 450);
    setWidgetResizable(false);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setWindowTitle(tr("New Group"));
    m_widget = new AddInputGroupWidget(this);
    setCentralWidget(m_widget);
}

AddInputGroupDialog::AddInputGroupDialog(const QString &unused, QWidget *parent)
    : AddInputGroupDialog(parent)
{
    Q_UNUSED(unused)
}

AddInputGroupWidget::AddInputGroupWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::AddInputGroupDialog)
{
    m_ui->setupUi(this);
    ListRowMover::setUp(m_ui->listWidget_1, m_ui->listWidget_2);
    // The proposed name counts from 1: free index 2 proposes a name ending in 3.
    m_ui->lineEdit->setText(tr("Input Signal Group") + QString::number(InputGroupManager::getInstance()->getFreeIndex() + 1));
    for (NET_SDK::CARD_PORT_INFO port : ProcLinkManage::getInstance()->getInputCardPortList(false)) {
        if (!NET_SDK::isCardPresent(port.type))
            continue;
        auto *row = new QListWidgetItem(port.displayName());
        row->setData(SceneRows::kIndexRole, port.index);
        row->setData(Qt::SizeHintRole, QSize(SceneRows::kRowWidth, SceneRows::kListRowHeight));
        m_ui->listWidget_1->addItem(row);
    }
    if (m_ui->listWidget_1->count() > 0)
        m_ui->listWidget_1->setCurrentRow(0);
}

AddInputGroupWidget::~AddInputGroupWidget()
{
    delete m_ui;
}

void AddInputGroupWidget::on_pushButtonAdd_clicked()
{
    ListRowMover::moveCurrent(m_ui->listWidget_1, m_ui->listWidget_2);
}

void AddInputGroupWidget::on_pushButtonRemove_clicked()
{
    ListRowMover::moveCurrent(m_ui->listWidget_2, m_ui->listWidget_1);
}

void AddInputGroupWidget::on_pushButtonAddAll_clicked()
{
    ListRowMover::moveAll(m_ui->listWidget_1, m_ui->listWidget_2);
}

void AddInputGroupWidget::on_pushButtonRemoveAll_clicked()
{
    ListRowMover::moveAll(m_ui->listWidget_2, m_ui->listWidget_1);
}

void AddInputGroupWidget::on_pushButtonOk_clicked()
{
    // The widget can be destroyed while the question is open, so this guard is tested before any
    // member is used again.
    const QPointer<AddInputGroupWidget> self(this);
    InputGroupManager *groups = InputGroupManager::getInstance();
    // A group file that was read and found damaged is replaced only when the operator agrees.
    if (groups->isFileDamaged()) {
        const int answer = MessageBoxDialog::question(
            nullptr, tr("处理器中的文件 %1 已损坏，是否替换？").arg(QStringLiteral("Sg.dat")), __FILE__, __LINE__,
            Q_FUNC_INFO);
        // Only answer 1 goes on to replace the file; any other leaves it and adds no group.
        if (!self || answer != 1)
            return;
        groups->replaceDamagedFile();
    }
    // A scope that tests false ends the click here, with no group added.
    WaitScope mask(this);
    if (!mask)
        return;
    NET_SDK::INPUT_GROUP_INFO group;
    // The index is asked for again instead of kept from the constructor, since groups may have
    // changed while the dialog was open. It can therefore differ from the number in the proposed
    // name.
    group.index = groups->getFreeIndex();
    group.name = m_ui->lineEdit->text().trimmed();
    for (int i = 0; i < m_ui->listWidget_2->count(); ++i)
        group.inputs.insert(m_ui->listWidget_2->item(i)->data(SceneRows::kIndexRole).toInt());
    // A failed write leaves the manager as it was, so no group shows that the processor lacks.
    if (!groups->add(group, true)) {
        // The mask object lives until the return, so it is hidden by hand before the message box
        // waits for the operator.
        mask.hide();
        MessageBoxDialog::error(nullptr, tr("添加输入信号分组失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    mask.hide();
    if (auto *frame = qobject_cast<QDialog *>(parentWidget()))
        frame->accept();
}

void AddInputGroupWidget::on_pushButtonCancel_clicked()
{
    if (auto *frame = qobject_cast<QDialog *>(parentWidget()))
        frame->reject();
}
