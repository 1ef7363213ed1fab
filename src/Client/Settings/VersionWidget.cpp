/*
 * Rebuilds a table of versions from the top at each showing and at each click on Refresh, both
 * through the same slot. The slot empties the table, writes the software row, queries the link and
 * then reads the device and card data the link holds. Rows stand in the order of the addRow()
 * calls, since each call appends at the end.
 */
#include "VersionWidget.h"

#include "Common/MessageBoxDialog.h"
#include "ProcLinkManage.h"
#include "Shell/VersionDialog.h"
#include "ui_VersionWidget.h"

VersionWidget::VersionWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::VersionWidget)
{
    m_ui->setupUi(this);
}

VersionWidget::~VersionWidget()
{
    delete m_ui;
}

void VersionWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Called directly, so a showing does the same full query and rebuild as a click.
    on_pushButtonRefresh_clicked();
}

void VersionWidget::addRow(const QStringList &cells)
{
    QTableWidget *table = m_ui->tableWidget;
    const int row = table->rowCount();
    table->insertRow(row);
    for (int column = 0; column < cells.size(); ++column) {
        // An empty text leaves its cell without an item, and a short list leaves the last columns
        // bare: the front panel passes four cells, so nothing is put in column 4.
        if (!cells.at(column).isEmpty())
            table->setItem(row, column, new QTableWidgetItem(cells.at(column)));
    }
}

void VersionWidget::on_pushButtonRefresh_clicked()
{
    QTableWidget *table = m_ui->tableWidget;
    table->clearContents();
    // clearContents() drops the items but keeps the rows; without this, addRow() would append
    // below the old, now blank rows.
    table->setRowCount(0);
    // Added before the query, so the software version is shown even when the device data is
    // missing and the slot returns early.
    addRow({tr("控制软件"), QStringLiteral("V%1").arg(VersionDialog::softwareVersion())});

    ProcLinkManage *link = ProcLinkManage::getInstance();
    // A failed query leaves the texts of the last one in the cache, which are shown.
    link->getVersionInfo();
    const NET_SDK::PDEV_INFO dev = link->getDevInfo(false);
    if (!dev) {
        MessageBoxDialog::error(this, tr("获取数据失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    const std::set<NET_SDK::_CARD_SLOT_INFO> inputs = link->getInputCardList(false);
    const std::set<NET_SDK::_CARD_SLOT_INFO> outputs = link->getOutputCardList(false);

    // arg() returns a new string, so these three patterns stay unfilled and serve each row in
    // turn.
    const QString hw = tr("硬件 V%1");
    const QString mcu = QStringLiteral("MCU V%1");
    const QString fpga = QStringLiteral("FPGA V%1");
    if (link->isMatrix())
        addRow({tr("前面板"), tr("按键板"), hw.arg(dev->keyboardHw), mcu.arg(dev->keyboardMcu)});
    addRow({tr("控制卡"), link->isAdvanceCtrlCard() ? QStringLiteral("A0") : QStringLiteral("G0"),
            hw.arg(dev->ctrlHw), mcu.arg(dev->ctrlMcu), fpga.arg(dev->ctrlFpga)});
    const auto addCards = [&](const std::set<NET_SDK::_CARD_SLOT_INFO> &cards, const QString &kind) {
        for (const NET_SDK::_CARD_SLOT_INFO &card : cards) {
            if (card.type > 0)
                addRow({kind, card.name(), hw.arg(card.hw), mcu.arg(card.mcu), fpga.arg(card.fpga)});
        }
    };
    addCards(inputs, tr("输入卡"));
    addCards(outputs, tr("输出卡"));
    table->resizeColumnsToContents();
}
