/*
 * Shows the list held by ResolutionManager as a table and turns the buttons of the page into
 * changes of that list. The table is only a view: after a change has succeeded,
 * refreshResolutions() builds the rows anew from the manager. Each row carries its record's own
 * index, and edit and delete work with that index instead of the row number. Export writes the
 * manager's serialized list to a file. Import checks a file in stages, first magic, then version,
 * then the records, and hands it to the manager only when all have passed.
 */
#include "ResolutionManageWidget.h"

#include "AutoReport.h"
#include "Common/WaitScope.h"
#include "DetailedResolutionDialog.h"
#include "DeviceFileStore.h"
#include "Common/FilterSuffix.h"
#include "Common/MessageBoxDialog.h"
#include "Common/ShellResources.h"
#include "ProcLinkManage.h"
#include "ResolutionManager.h"
#include "ui_ResolutionManageWidget.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDebug>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSaveFile>

namespace {

// The import compares the version word of a file with the one made from this string and refuses
// any difference; it converts nothing.
const QLatin1String kListVersion("1.0.0.0");

} // namespace

ResolutionManageWidget::ResolutionManageWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::ResolutionManageWidget)
{
    initData();
    initUi();
    initConnect();
    initConfig();
}

ResolutionManageWidget::~ResolutionManageWidget()
{
    delete m_ui;
}

void ResolutionManageWidget::initData()
{
    initShellResources();
}

void ResolutionManageWidget::initUi()
{
    m_ui->setupUi(this);
    m_ui->pushButtonAdd->setIcon(QIcon(QStringLiteral(":/mode/Add")));
    QHeaderView *header = m_ui->tableWidgetResolution->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    // Columns 1 to 3 share the free width with column 5, which holds the buttons, while 0 and 4
    // keep their size. The form must supply all six columns, as no code here sets their number.
    for (int column = 1; column <= 3; ++column)
        header->setSectionResizeMode(column, QHeaderView::Stretch);
    header->setSectionResizeMode(4, QHeaderView::Fixed);
    header->setSectionResizeMode(5, QHeaderView::Stretch);
}

void ResolutionManageWidget::initConnect()
{
}

void ResolutionManageWidget::initConfig()
{
}

void ResolutionManageWidget::showEvent(QShowEvent *event)
{
    refreshResolutions();
    // The mode is read at every show, so a page that was hidden while the mode changed comes up
    // with the right one of the two widgets.
    const bool matrix = ProcLinkManage::getInstance()->isMatrix();
    m_ui->widgetOperation->setVisible(!matrix);
    m_ui->labelResolutionList->setVisible(matrix);
    QWidget::showEvent(event);
}

void ResolutionManageWidget::refreshResolutions()
{
    const bool matrix = ProcLinkManage::getInstance()->isMatrix();
    QTableWidget *table = m_ui->tableWidgetResolution;
    table->clearContents();
    table->setRowCount(0);
    const QList<NET_SDK::RESOLUTION_INFO> list = ResolutionManager::getInstance()->itemList();
    for (int row = 0; row < list.size(); ++row) {
        const NET_SDK::RESOLUTION_INFO &res = list.at(row);
        table->insertRow(row);
        // One text for each of the columns 0 to 4, so the array and the bound of the loop below
        // must change together. A first record of 1920 by 1080 at 60 gives "1", its name,
        // "1920px", "1080px" and "60Hz".
        const QString texts[] = {QString::number(row + 1), res.name, QString::number(res.HActive) + QStringLiteral("px"),
                                 QString::number(res.VActive) + QStringLiteral("px"),
                                 QString::number(res.Fps) + QStringLiteral("Hz")};
        for (int column = 0; column < 5; ++column) {
            auto *item = new QTableWidgetItem(texts[column]);
            item->setTextAlignment(Qt::AlignCenter);
            table->setItem(row, column, item);
        }
        // The number shown is only the position in the list. A record with index 7 in the third
        // row shows "3", but its buttons pass 7.
        table->item(row, 0)->setData(Qt::UserRole, res.index);
        // The built-in rows of matrix mode cannot be changed.
        if (matrix && row < ResolutionManager::kTimingRows - 1)
            continue;
        // In matrix mode this point is reached only from row kTimingRows - 1 on; the rows before
        // it keep an empty column 5.
        auto *cell = new QWidget;
        auto *layout = new QHBoxLayout(cell);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addStretch();
        auto *edit = new QPushButton(tr("Edit"), cell);
        edit->setObjectName(QStringLiteral("pushButtonEdit"));
        layout->addWidget(edit);
        // Capturing `res` by value copies the whole record, although `res` itself is a reference.
        // That is needed because the local list is gone by the time the button is clicked.
        connect(edit, &QPushButton::clicked, this, [this, row, res] {
            m_ui->tableWidgetResolution->selectRow(row);
            pushButtonEdit_clicked(res.index);
        });
        // Matrix mode offers no delete, even on the rows that can be edited.
        if (!matrix) {
            auto *remove = new QPushButton(tr("Delete"), cell);
            remove->setObjectName(QStringLiteral("pushButtonDelete"));
            layout->addWidget(remove);
            connect(remove, &QPushButton::clicked, this, [this, row, res] {
                m_ui->tableWidgetResolution->selectRow(row);
                pushButtonDelete_clicked(res.index);
            });
        }
        layout->addStretch();
        table->setCellWidget(row, 5, cell);
    }
}

void ResolutionManageWidget::on_pushButtonAdd_clicked()
{
    // The table has one row per record, so its row count stands for the length of the list. With
    // 63 rows one more can be added; with 64 the dialog does not open.
    if (m_ui->tableWidgetResolution->rowCount() >= kMaxRows) {
        MessageBoxDialog::error(this, tr("资源超限，操作无效！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    DetailedResolutionDialog dialog(this);
    dialog.setMode(0);
    // A new record has no index yet, so -1 is passed and the edit flag stays unset;
    // pushButtonEdit_clicked() sets both.
    dialog.setIndex(-1);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Nothing is stored here: the page only reads the list again, so the dialog must have put the
    // record into the manager before it is accepted.
    refreshResolutions();
    MessageBoxDialog::success(this, tr("添加分辨率成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
}

void ResolutionManageWidget::pushButtonEdit_clicked(int index)
{
    DetailedResolutionDialog dialog(this);
    dialog.setMode(0);
    dialog.setEditFlag(true);
    dialog.setIndex(index);
    if (dialog.exec() != QDialog::Accepted)
        return;
    refreshResolutions();
    MessageBoxDialog::success(this, tr("修改分辨率成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
}

void ResolutionManageWidget::pushButtonDelete_clicked(int index)
{
    // Only an answer of 1 goes on to the delete; any other result leaves the list alone.
    if (MessageBoxDialog::question(this, tr("Are you sure you want to delete!"), __FILE__, __LINE__, Q_FUNC_INFO) != 1)
        return;
    WaitScope mask(this);
    if (!mask)
        return;
    // The index selects the record in the manager. After a failure the table is not rebuilt and
    // keeps its rows.
    if (ResolutionManager::getInstance()->remove(index)) {
        refreshResolutions();
        MessageBoxDialog::success(this, tr("删除分辨率成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
    } else {
        MessageBoxDialog::error(this, tr("Delete failed!"), __FILE__, __LINE__, Q_FUNC_INFO);
    }
}

void ResolutionManageWidget::on_pushButtonExport_clicked()
{
    QString filter;
    QString name = QFileDialog::getSaveFileName(this, tr("导出分辨率配置"), QString(), tr("配置文件(*.dat)"), &filter);
    if (name.isEmpty())
        return;
    name = withFilterSuffix(name, filter);
    const std::set<NET_SDK::RESOLUTION_INFO> items = ResolutionManager::getInstance()->items();
    // Written under a temporary name: a failed write keeps the file that was there.
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly)) {
        MessageBoxDialog::error(this, tr("打开文件失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // An error in this write is not tested here, because it makes the commit() below return false.
    file.write(ResolutionManager::serialize(items));
    if (!file.commit()) {
        MessageBoxDialog::error(this, tr("打开文件失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    qDebug() << "OutputFormatConfList" << items.size() << name;
    MessageBoxDialog::success(this, tr("导出配置文件成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
}

void ResolutionManageWidget::on_pushButtonImport_clicked()
{
    const QString name = QFileDialog::getOpenFileName(this, tr("导入分辨率配置"), QString(), tr("配置文件(*.dat)"));
    if (name.isEmpty())
        return;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        MessageBoxDialog::error(this, tr("打开文件失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // At most one byte more than a list file may hold is read: a larger file is refused whole.
    const QByteArray bytes = file.read(kMaxFileSize + 1);
    file.close();
    // This stream serves only the two header words; parse() later starts again from the first
    // byte. setUp() has to come before the first read.
    QDataStream in(bytes);
    DeviceFileStore::setUp(in);
    quint32 magic = 0;
    in >> magic;
    // A file of fewer than four bytes leaves the status at an error and is refused in the same way
    // as a wrong magic.
    if (in.status() != QDataStream::Ok || magic != quint32(ResolutionManager::kMagic)) {
        MessageBoxDialog::error(this, tr("不是有效的配置文件！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    quint32 version = 0;
    in >> version;
    qDebug("备份文件版本:V%d.%d.%d.%d", (version >> 24) & 0x0F, (version >> 16) & 0x0F, (version >> 8) & 0x0F,
           version & 0x0F);
    if (in.status() != QDataStream::Ok || version != quint32(DeviceFileStore::versionWord(kListVersion))) {
        MessageBoxDialog::error(this, tr("配置文件版本不匹配！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // The processor gets the list as it was read, streamed again; a file that holds anything
    // else (records cut short, bytes behind the last record, a repeated index) is refused.
    std::set<NET_SDK::RESOLUTION_INFO> list;
    // The size is tested first: a file that filled the whole read, one byte over the limit, is
    // never parsed and leaves `list` empty.
    const bool parsed = bytes.size() <= kMaxFileSize
                        && ResolutionManager::parse(bytes, list) != DeviceListStatus::Corrupt;
    // Comparing the lengths finds what parsing alone lets through. If two of three records share
    // an index, the set keeps two, and the image comes out shorter than the file.
    const QByteArray image = ResolutionManager::serialize(list);
    if (!parsed || image.size() != bytes.size()) {
        qWarning() << "Resolution list file refused:" << name << bytes.size() << "bytes read," << list.size()
                   << "records";
        MessageBoxDialog::error(this, tr("不是有效的配置文件！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    WaitScope mask(this);
    if (!mask)
        return;
    // Like the mask above, this object lives until the function returns, so it spans the import,
    // the refresh and the message.
    AutoReport reports;
    if (ResolutionManager::getInstance()->import(image)) {
        refreshResolutions();
        MessageBoxDialog::success(this, tr("导入分辨率配置文件成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
    } else {
        MessageBoxDialog::error(this, tr("导入分辨率配置文件失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
    }
}
