/*
 * Fills a table with one row per EDID slot and carries the edit of a slot through from download to
 * rename. Each show of the page rebuilds the rows from the device information, and a row's button
 * starts the edit. The slot's EDID is first brought into one working file, whose path the dialog
 * gets and from which the result is sent on. Both slots use that same file, so each edit begins by
 * overwriting it. After the dialog the order is slot, stored copy, name, and the first step that
 * fails ends the edit.
 */
#include "EdidManageWidget.h"

#include "Common/WaitScope.h"
#include "DetailedResolutionDialog.h"
#include "DisplayClass.h"
#include "HisiCommunication.h"
#include "Common/MessageBoxDialog.h"
#include "Common/ShellResources.h"
#include "ProcLinkManage.h"
#include "UploadManager.h"
#include "ui_EdidManageWidget.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSaveFile>

namespace {

const QString kBuiltInEdid = QStringLiteral(":/edid/edid-hdmi");

QString slotFile(int index)
{
    // Slots count from 0 in the code and from 1 in the file names: index 0 gives "Edid1.dat" and
    // index 1 gives "Edid2.dat".
    return QStringLiteral("Edid%1.dat").arg(index + 1);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    // QSaveFile replaces the target only in commit(), so a failed write leaves the earlier file as
    // it was. The result of write() needs no test of its own, because commit() returns false after
    // a write error.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    return file.commit();
}

} // namespace

EdidManageWidget::EdidManageWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::EdidManageWidget)
{
    initData();
    initUi();
    initConnect();
    initConfig();
}

EdidManageWidget::~EdidManageWidget()
{
    delete m_ui;
}

void EdidManageWidget::initData()
{
    initShellResources();
}

void EdidManageWidget::initUi()
{
    // The table exists only after setupUi(). The form has to supply its three columns, since the
    // modes are set by column number and refreshEdid() sets rows only.
    m_ui->setupUi(this);
    QHeaderView *header = m_ui->tableWidgetEdid->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->setSectionResizeMode(2, QHeaderView::Stretch);
}

void EdidManageWidget::initConnect()
{
}

void EdidManageWidget::initConfig()
{
}

QString EdidManageWidget::workingFile()
{
    const QString dir = HisiCommunication::getInstance()->getTemporaryDir();
    // An empty folder must not be joined with the name, which would give "/edid.bin" in the root;
    // the caller takes the empty result as a reason to stop.
    return dir.isEmpty() ? QString() : dir + QStringLiteral("/edid.bin");
}

void EdidManageWidget::showEvent(QShowEvent *event)
{
    refreshEdid();
    QWidget::showEvent(event);
}

void EdidManageWidget::refreshEdid()
{
    // Fetched before the table is cleared, so a failure leaves the rows of the last good refresh
    // in place.
    const NET_SDK::_DEV_INFO *info = ProcLinkManage::getInstance()->getDevInfo(false);
    if (!info) {
        MessageBoxDialog::error(this, tr("获取数据失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    QTableWidget *table = m_ui->tableWidgetEdid;
    table->clearContents();
    table->setRowCount(0);
    for (int row = 0; row < kSlots; ++row) {
        table->insertRow(row);
        auto *number = new QTableWidgetItem(QString::number(row + 1));
        // Row 0 takes the first name and every other row the second, so a larger kSlots would also
        // need a name chosen here.
        auto *name = new QTableWidgetItem(row == 0 ? info->edidDef1Name : info->edidDef2Name);
        number->setTextAlignment(Qt::AlignCenter);
        name->setTextAlignment(Qt::AlignCenter);
        table->setItem(row, 0, number);
        table->setItem(row, 1, name);
        auto *cell = new QWidget;
        auto *layout = new QHBoxLayout(cell);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addStretch();
        auto *edit = new QPushButton(tr("Edit"), cell);
        edit->setObjectName(QStringLiteral("pushButtonEdit"));
        layout->addWidget(edit);
        layout->addStretch();
        // The row doubles as the slot index all through the edit, so the rows must stay in slot
        // order.
        connect(edit, &QPushButton::clicked, this, [this, row] {
            m_ui->tableWidgetEdid->selectRow(row);
            pushButtonEdid_clicked(row);
        });
        table->setCellWidget(row, 2, cell);
    }
}

bool EdidManageWidget::prepareWorkingFile(int index, const QString &path)
{
    // An empty result leads to the built-in EDID without a warning; the warning below is for bytes
    // that arrived but were refused.
    QByteArray data = UploadManager::getInstance()->downloadData(slotFile(index));
    // The stored copy comes from the device: it is read by the same bounded import as any
    // file, and one that is no EDID gives way to the built-in one.
    if (!data.isEmpty() && data.size() <= DisplayClass::ImageSize && writeFile(path, data)) {
        // The probe only tests the file and is then dropped; the bytes stay at `path` for the
        // dialog to import.
        DisplayClass probe;
        if (probe.Import(path, true))
            return true;
    }
    if (!data.isEmpty())
        qWarning() << slotFile(index) << "holds no usable EDID (" << data.size() << "bytes); starting from"
                   << kBuiltInEdid;
    QFile resource(kBuiltInEdid);
    if (!resource.open(QIODevice::ReadOnly)) {
        qWarning() << "EDID文件打开失败！" << kBuiltInEdid;
        return false;
    }
    data = resource.readAll();
    // This also overwrites a stored copy that was written above but failed the probe.
    if (!writeFile(path, data)) {
        qWarning() << "EDID文件打开失败！" << path;
        return false;
    }
    return true;
}

void EdidManageWidget::pushButtonEdid_clicked(int index)
{
    // The cell is looked up again after the dialog: the table may be rebuilt while it runs.
    const QTableWidgetItem *nameItem = m_ui->tableWidgetEdid->item(index, 1);
    if (!nameItem)
        return;
    const QString name = nameItem->text();
    const QString path = workingFile();
    if (path.isEmpty()) {
        qWarning() << "EDID文件打开失败！" << "no temporary folder";
        return;
    }
    if (!prepareWorkingFile(index, path))
        return;

    DetailedResolutionDialog dialog;
    dialog.setMode(1);
    if (!dialog.Import(path))
        qWarning() << "导入默认EDID失败！";
    dialog.setName(name);
    if (dialog.exec() != QDialog::Accepted)
        return;

    WaitScope mask(this);
    if (!mask)
        return;
    UploadManager *upload = UploadManager::getInstance();
    if (!upload->uploadEdidCustom(index, path)) {
        MessageBoxDialog::error(this, tr("EDID更新失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    QFile edited(path);
    if (!edited.open(QIODevice::ReadOnly)) {
        qWarning() << "EDID文件打开失败！" << path;
        return;
    }
    // The copy is taken from the file just uploaded, and its limit is the largest size that
    // prepareWorkingFile() accepts back at the next edit.
    const QByteArray bytes = edited.read(DisplayClass::ImageSize);
    edited.close();
    if (!upload->uploadData(slotFile(index), bytes)) {
        MessageBoxDialog::error(this, tr("EDID更新失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    const QString newName = dialog.getName();
    // The table shows the new name only once this call has succeeded, so a failed rename leaves
    // the old name in the row.
    if (ProcLinkManage::getInstance()->setCustomEdidName(index, newName)) {
        if (QTableWidgetItem *item = m_ui->tableWidgetEdid->item(index, 1))
            item->setText(newName);
        MessageBoxDialog::success(this, tr("EDID更新成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
    } else {
        MessageBoxDialog::error(this, tr("EDID重命名失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
    }
}
