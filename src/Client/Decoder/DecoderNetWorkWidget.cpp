#include "DecoderNetWorkWidget.h"

#include "Common/CWaitMask.h"
#include "DecoderCommunication.h"
#include "DecoderLeftWidget.h"
#include "Common/MessageBoxDialog.h"
#include "Common/NetworkForm.h"
#include "ProcLinkManage.h"
#include "ui_DecoderNetWorkWidget.h"

#include <QKeyEvent>

DecoderNetWorkWidget::DecoderNetWorkWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::DecoderNetWorkWidget)
{
    m_ui->setupUi(this);
    connect(DecoderCommunication::getInstance(), &DecoderCommunication::connected, this, [this] {
        if (isVisible())
            refresh();
    });
}

DecoderNetWorkWidget::~DecoderNetWorkWidget()
{
    delete m_ui;
}

void DecoderNetWorkWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (DecoderCommunication::getInstance()->isConnected)
        refresh();
}

void DecoderNetWorkWidget::refresh()
{
    com::kq::protobuf::NetworkConfig config;
    if (!DecoderCommunication::getInstance()->getNetworkPara(&config)) {
        MessageBoxDialog::error(nullptr, tr("获取网络配置失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    m_config = config;
    showConfig(m_config);
}

void DecoderNetWorkWidget::showConfig(const com::kq::protobuf::NetworkConfig &config)
{
    m_ui->lineEditIP->setText(QString::fromStdString(config.hostaddr()));
    m_ui->lineEditSubmask->setText(QString::fromStdString(config.submask()));
    m_ui->lineEditGateway->setText(QString::fromStdString(config.gateway()));
    m_ui->spinBoxPort->setValue(config.port());
    m_ui->lineEditMAC->setText(QString::fromStdString(config.mac()));
    m_ui->lineEditMAC->setEnabled(false);
}

void DecoderNetWorkWidget::keyPressEvent(QKeyEvent *event)
{
    if (NetworkForm::isMacUnlockChord(event)) {
        qInfo() << "decoder MAC address unlocked for editing";
        m_ui->lineEditMAC->setEnabled(true);
        return;
    }
    QWidget::keyPressEvent(event);
}

void DecoderNetWorkWidget::on_pushButtonReset_clicked()
{
    showConfig(m_config);
}

void DecoderNetWorkWidget::fail(const QString &text, QWidget *focus, int line, const char *function)
{
    MessageBoxDialog::error(nullptr, text, __FILE__, line, function);
    if (focus)
        focus->setFocus();
}

void DecoderNetWorkWidget::on_pushButtonOk_clicked()
{
    const QString ip = m_ui->lineEditIP->text().trimmed();
    const QString submask = m_ui->lineEditSubmask->text().trimmed();
    const QString gateway = m_ui->lineEditGateway->text().trimmed();
    const QString mac = m_ui->lineEditMAC->text().trimmed();
    // The field's input mask rewrites the card's text ("" shows as "-----", "001A2B3C4D60" gets
    // dashes): only an unlocked field with other digits holds a new address.
    const bool macEdited =
        m_ui->lineEditMAC->isEnabled() && !NetworkForm::isSameMac(mac, QString::fromStdString(m_config.mac()));
    if (ip == QString::fromStdString(m_config.hostaddr()) && submask == QString::fromStdString(m_config.submask())
        && gateway == QString::fromStdString(m_config.gateway()) && !macEdited) {
        MessageBoxDialog::success(nullptr, tr("修改网络成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    const NetworkForm::Fault fault = NetworkForm::check(ip, submask, gateway);
    if (fault != NetworkForm::NoFault) {
        // The field to correct, by fault: the gateway also for a segment that differs.
        QWidget *const fields[] = {nullptr, m_ui->lineEditIP, m_ui->lineEditSubmask, m_ui->lineEditGateway,
                                   m_ui->lineEditGateway};
        fail(NetworkForm::text(fault), fields[fault], __LINE__, Q_FUNC_INFO);
        return;
    }
    // A MAC address goes out only as six complete pairs.
    if (macEdited && !m_ui->lineEditMAC->hasAcceptableInput()) {
        fail(tr("物理地址不正确！"), m_ui->lineEditMAC, __LINE__, Q_FUNC_INFO);
        return;
    }

    CWaitMask wait;
    // The card whose address changes: the logged-in one, taken now, as the change closes the
    // link (and with it the login).
    const DecoderLeftWidget *panel = DecoderLeftWidget::getInstance();
    const int port = panel ? panel->currentIndex() : -1;
    ProcLinkManage *processor = ProcLinkManage::getInstance();
    if (port < 0 || processor->getInputCardPortInfo(port).type != NET_SDK::IP_DECODER) {
        fail(tr("修改网络失败！"), nullptr, __LINE__, Q_FUNC_INFO);
        return;
    }
    com::kq::protobuf::NetworkConfig config;
    config.set_hostaddr(ip.toStdString());
    config.set_submask(submask.toStdString());
    config.set_gateway(gateway.toStdString());
    config.set_port(m_ui->spinBoxPort->value());
    // A locked or unchanged field sends what the decoder reported, in its own form.
    config.set_mac(macEdited ? mac.toStdString() : m_config.mac());
    if (!DecoderCommunication::getInstance()->setNetworkPara(config)) {
        fail(tr("修改网络失败！"), nullptr, __LINE__, Q_FUNC_INFO);
        return;
    }
    // Only an address the card took becomes its address for the next login.
    if (!processor->setIpCardNetCfg(port, ip, false))
        qWarning().noquote() << "IP decoder port" << port + 1 << "keeps its old address: the card was removed";
    MessageBoxDialog::success(nullptr, tr("修改网络成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
}
