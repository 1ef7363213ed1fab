/*
 * Edits and stores how the Client connects, and separately searches for processors and changes
 * their network settings by broadcast. The dialog is only a frame: the widget inside does the work
 * and closes the frame through its parent. Search answers arrive as a signal and become table
 * rows, and selecting a row copies it into both the connection fields and the advanced fields.
 * Apply stores the connection fields in the settings, while Modify sends the advanced ones to the
 * device and stores nothing.
 */
#include "CommunicateSettingDialog.h"

#include "Common/MessageBoxDialog.h"
#include "Common/WindowPlacement.h"
#include "Helper.h"
#include "ProcLinkManage.h"
#include "ui_CommunicateSettingWidget.h"

#include <QRegularExpression>
#include <QSerialPortInfo>
#include <QSettings>
#include <QTableWidgetItem>

namespace {

const char *const kOrganization = "zq";
const char *const kApplication = "Tessellon";

// The order must match the list of cells built in findDevice(); ColumnCount is the bound of the
// loop that fills a row.
enum Column { ColumnNo, ColumnIp, ColumnPort, ColumnMask, ColumnGateway, ColumnMac, ColumnCount };

QList<uint> octets(const QString &address)
{
    QList<uint> list;
    for (const QString &part : address.split(QLatin1Char('.')))
        list << part.toUInt();
    return list;
}

// The MAC goes into a comma-separated datagram: hexadecimal pairs joined by '-' or ':' only.
bool isSendableMac(const QString &text)
{
    // Anchored at both ends, so an empty text, a comma or anything beyond the six pairs fails the
    // match.
    static const QRegularExpression mac(QStringLiteral("^([0-9A-Fa-f]{2}[-:]){5}[0-9A-Fa-f]{2}$"));
    return mac.match(text).hasMatch();
}

} // namespace

CommunicateSettingDialog::CommunicateSettingDialog(QWidget *parent)
    : QCanpool::FancyDialog(parent)
{
    resize(800, 600);
    setWindowTitle(tr("Communicate Setting"));
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    m_widget = new CommunicateSettingWidget(this);
    setCentralWidget(m_widget);
    WindowPlacement::centreOn(this, parent);
    WindowPlacement::keepAskedPosition(this);
}

CommunicateSettingWidget::CommunicateSettingWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::CommunicateSettingWidget)
{
    // Has to come first: it creates the form's controls, which the other three steps and the slots
    // use.
    initData();
    initUi();
    initConnect();
    initConfig();
}

CommunicateSettingWidget::~CommunicateSettingWidget()
{
    delete m_ui;
}

void CommunicateSettingWidget::initData()
{
    // setupUi() also connects the on_<object>_<signal> slots by name, so renaming a control in the
    // form or a slot here breaks the connection without a compile error.
    m_ui->setupUi(this);
}

void CommunicateSettingWidget::initUi()
{
    // The text shows port name and description, but the item's data is the bare port name. That
    // name is what Apply stores and what initConfig() looks up, so a changed description does not
    // lose the choice.
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        m_ui->comboBoxSerialPort->addItem(QStringLiteral("%1 %2").arg(info.portName(), info.description()),
                                          info.portName());
    m_ui->tableWidgetSearch->setColumnWidth(ColumnNo, 50);
    // Not editable by hand: the field is filled from the selected search row, which ties Modify to
    // a device that answered.
    m_ui->lineEditMAC->setEnabled(false);
    m_ui->groupBoxAdvance->hide();
}

void CommunicateSettingWidget::initConnect()
{
    ProcLinkManage *link = ProcLinkManage::getInstance();
    link->initBroadcast();
    // Qt drops this connection when the widget is destroyed, so an answer that comes late does not
    // reach a closed dialog.
    connect(link, &ProcLinkManage::findDevice, this, &CommunicateSettingWidget::findDevice);
}

void CommunicateSettingWidget::initConfig()
{
    QSettings settings{QString::fromLatin1(kOrganization), QString::fromLatin1(kApplication)};
    settings.beginGroup(QStringLiteral("Communicate"));
    // Only the serial choice is set here; otherwise the selection made in the form stays.
    if (settings.value(QStringLiteral("CommunicateType"), false).toBool())
        m_ui->radioButtonCOM->setChecked(true);
    m_ui->lineEditIP->setText(settings.value(QStringLiteral("IP"), QStringLiteral("192.168.1.200")).toString());
    m_ui->spinBoxPort->setValue(settings.value(QStringLiteral("Port"), 5000).toInt());
    const QString port = settings.value(QStringLiteral("SerialPort"), QString()).toString();
    // findData() gives -1 when the stored port is not among those present now; the box then keeps
    // its current entry.
    const int row = m_ui->comboBoxSerialPort->findData(port);
    if (row >= 0)
        m_ui->comboBoxSerialPort->setCurrentIndex(row);
    settings.endGroup();
}

void CommunicateSettingWidget::closeFrame(bool accepted)
{
    // Works only while the direct parent is a QDialog; under any other parent, or none, the call
    // does nothing.
    auto *frame = qobject_cast<QDialog *>(parentWidget());
    if (!frame)
        return;
    if (accepted)
        frame->accept();
    else
        frame->reject();
}

void CommunicateSettingWidget::findDevice(QSharedPointer<NET_SDK::NET_CFG> cfg)
{
    if (!cfg)
        return;
    QTableWidget *table = m_ui->tableWidgetSearch;
    // The MAC identifies a device, so a repeated answer adds no second row and the values of the
    // first one stay.
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem *mac = table->item(row, ColumnMac);
        if (mac && mac->text() == cfg->mac)
            return;
    }
    // The old row count is the index of the new row, and the number shown is one higher: with two
    // rows present, row is 2 and the cell reads "3".
    const int row = table->rowCount();
    table->insertRow(row);
    const QStringList cells{
        QString::number(row + 1), cfg->ip, QString::number(cfg->port), cfg->submask, cfg->gateway, cfg->mac};
    for (int column = 0; column < ColumnCount; ++column)
        table->setItem(row, column, new QTableWidgetItem(cells.at(column)));
}

void CommunicateSettingWidget::on_pushButtonSearch_clicked()
{
    // The old rows must go before the search: findDevice() ignores a MAC already listed, so a
    // device whose address has changed would keep its old row.
    m_ui->tableWidgetSearch->clearContents();
    m_ui->tableWidgetSearch->setRowCount(0);
    ProcLinkManage::getInstance()->searchDevice();
}

void CommunicateSettingWidget::on_pushButtonApply_clicked()
{
    const QString ip = m_ui->lineEditIP->text().trimmed();
    // Checked for a serial link too, since all the values are stored together.
    if (ip.isEmpty() || !Helper::isIP(ip)) {
        MessageBoxDialog::error(this, tr("IP地址不正确！"), __FILE__, __LINE__, Q_FUNC_INFO);
        m_ui->lineEditIP->setFocus();
        return;
    }
    {
        // The block ends the settings object, after sync() has written the values, before the
        // frame is accepted and its listeners run.
        QSettings settings{QString::fromLatin1(kOrganization), QString::fromLatin1(kApplication)};
        settings.beginGroup(QStringLiteral("Communicate"));
        settings.setValue(QStringLiteral("CommunicateType"), m_ui->radioButtonCOM->isChecked());
        settings.setValue(QStringLiteral("IP"), m_ui->lineEditIP->text());
        settings.setValue(QStringLiteral("Port"), m_ui->spinBoxPort->value());
        settings.setValue(QStringLiteral("SerialPort"), m_ui->comboBoxSerialPort->currentData().toString());
        settings.endGroup();
        settings.sync();
    }
    closeFrame(true);
}

void CommunicateSettingWidget::on_pushButtonCancel_clicked()
{
    closeFrame(false);
}

void CommunicateSettingWidget::on_pushButtonAdv_clicked()
{
    // isHidden() tells whether the box itself was hidden, whatever the state of its parents, so
    // each click flips it.
    m_ui->groupBoxAdvance->setVisible(m_ui->groupBoxAdvance->isHidden());
}

void CommunicateSettingWidget::on_tableWidgetSearch_currentItemChanged(QTableWidgetItem *current,
                                                                       QTableWidgetItem *previous)
{
    // current is null when no cell is current any more, as when a new search removes the rows.
    Q_UNUSED(previous)
    if (!current || current->row() < 0)
        return;
    const int row = current->row();
    // A missing item reads as empty text, which toInt() turns into port 0 before the spin box
    // limits it to its range.
    auto cell = [this, row](int column) {
        const QTableWidgetItem *item = m_ui->tableWidgetSearch->item(row, column);
        return item ? item->text() : QString();
    };
    m_ui->radioButtonIP->setChecked(true);
    // The found address goes to both fields: this one is where the Client connects, lineEditIP_1
    // is the address to be edited and sent by Modify.
    m_ui->lineEditIP->setText(cell(ColumnIp));
    m_ui->lineEditIP_1->setText(cell(ColumnIp));
    m_ui->spinBoxPort->setValue(cell(ColumnPort).toInt());
    m_ui->lineEditMask->setText(cell(ColumnMask));
    m_ui->lineEditGateWay->setText(cell(ColumnGateway));
    m_ui->lineEditMAC->setText(cell(ColumnMac));
}

void CommunicateSettingWidget::on_pushButtonModify_clicked()
{
    const QString ip = m_ui->lineEditIP_1->text().trimmed();
    const QString mask = m_ui->lineEditMask->text().trimmed();
    const QString gateway = m_ui->lineEditGateWay->text().trimmed();
    const QString mac = m_ui->lineEditMAC->text().trimmed();

    // The checks stop at the first wrong field and give it the focus; all three addresses must
    // pass before they are split into octets below.
    if (ip.isEmpty() || !Helper::isIP(ip)) {
        MessageBoxDialog::error(this, tr("IP地址不正确！"), __FILE__, __LINE__, Q_FUNC_INFO);
        m_ui->lineEditIP_1->setFocus();
        return;
    }
    if (mask.isEmpty() || !Helper::isIP(mask)) {
        MessageBoxDialog::error(this, tr("子网掩码不正确！"), __FILE__, __LINE__, Q_FUNC_INFO);
        m_ui->lineEditMask->setFocus();
        return;
    }
    if (gateway.isEmpty() || !Helper::isIP(gateway)) {
        MessageBoxDialog::error(this, tr("默认网关不正确！"), __FILE__, __LINE__, Q_FUNC_INFO);
        m_ui->lineEditGateWay->setFocus();
        return;
    }
    const QList<uint> a = octets(ip);
    const QList<uint> m = octets(mask);
    const QList<uint> g = octets(gateway);
    for (int i = 0; i < 4; ++i) {
        if ((a.at(i) & m.at(i)) != (g.at(i) & m.at(i))) {
            MessageBoxDialog::error(this, tr("IP地址和默认网关网段不同！"), __FILE__, __LINE__, Q_FUNC_INFO);
            m_ui->lineEditGateWay->setFocus();
            return;
        }
    }
    // Only a MAC taken from a search answer names the processor to re-address.
    if (!isSendableMac(mac)) {
        MessageBoxDialog::error(this, tr("MAC地址不正确！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // Every processor that hears the broadcast and has this MAC changes its address: ask first.
    if (!MessageBoxDialog::question(this, tr("确定修改设备网络吗？"), __FILE__, __LINE__, Q_FUNC_INFO))
        return;

    NET_SDK::NET_CFG cfg;
    cfg.ip = ip;
    cfg.mac = mac;
    cfg.submask = mask;
    cfg.gateway = gateway;
    // The port comes from the same spin box that Apply stores, as the advanced fields have none of
    // their own.
    cfg.port = m_ui->spinBoxPort->value();
    if (ProcLinkManage::getInstance()->setNetCfgBroadcast(cfg))
        MessageBoxDialog::success(this, tr("修改网络成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
    else
        MessageBoxDialog::error(this, tr("修改网络失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
}
