#include "NetWorkWidget.h"

#include "Common/CWaitMask.h"
#include "Helper.h"
#include "Common/PageFeedback.h"
#include "Common/MessageBoxDialog.h"
#include "Common/NetworkForm.h"
#include "ProcLinkManage.h"
#include "ui_NetWorkWidget.h"

#include <QKeyEvent>
#include <QSettings>

NetWorkWidget::NetWorkWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::NetWorkWidget)
{
    m_ui->setupUi(this);
}

NetWorkWidget::~NetWorkWidget()
{
    delete m_ui;
}

void NetWorkWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    load();
}

bool NetWorkWidget::load()
{
    m_ui->lineEditMAC->setEnabled(false);
    const NET_SDK::_NET_CFG *cfg = ProcLinkManage::getInstance()->getNetCfg(false);
    m_loaded = cfg != nullptr;
    if (!cfg) {
        MessageBoxDialog::error(this, tr("获取网络配置失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return false;
    }
    fill(*cfg);
    return true;
}

void NetWorkWidget::fill(const NET_SDK::_NET_CFG &cfg)
{
    m_ui->lineEditIP->setText(cfg.ip);
    m_ui->lineEditSubmask->setText(cfg.submask);
    m_ui->lineEditGateway->setText(cfg.gateway);
    m_ui->spinBoxPort->setValue(cfg.port);
    m_ui->lineEditMAC->setText(cfg.mac);
}

void NetWorkWidget::keyPressEvent(QKeyEvent *event)
{
    // A service function: the MAC address is edited only after this chord.
    if (NetworkForm::isMacUnlockChord(event)) {
        m_ui->lineEditMAC->setEnabled(true);
        return;
    }
    QWidget::keyPressEvent(event);
}

void NetWorkWidget::on_pushButtonReset_clicked()
{
    load();
}

void NetWorkWidget::fail(const QString &text, QWidget *focus, int line, const char *function)
{
    PageFeedback::error(text, __FILE__, line, function);
    if (focus)
        focus->setFocus();
}

void NetWorkWidget::on_pushButtonOk_clicked()
{
    ProcLinkManage *link = ProcLinkManage::getInstance();
    if (!m_loaded) {
        // The fields hold the form's presets, not the processor's settings: read them again and
        // show them, but send nothing the operator has not seen.
        CWaitMask wait;
        const NET_SDK::_NET_CFG *cfg = link->getNetCfg(true);
        if (!cfg) {
            fail(tr("获取网络配置失败！"), nullptr, __LINE__, Q_FUNC_INFO);
            return;
        }
        m_ui->lineEditMAC->setEnabled(false);
        fill(*cfg);
        m_loaded = true;
        return;
    }
    const QString ip = m_ui->lineEditIP->text().trimmed();
    const QString submask = m_ui->lineEditSubmask->text().trimmed();
    const QString gateway = m_ui->lineEditGateway->text().trimmed();
    const bool macUnlocked = m_ui->lineEditMAC->isEnabled();
    QString mac = m_ui->lineEditMAC->text().trimmed();
    const NetworkForm::Fault fault = NetworkForm::check(ip, submask, gateway);
    if (fault != NetworkForm::NoFault) {
        // The field to correct, by fault: the gateway also for a segment that differs.
        QWidget *const fields[] = {nullptr, m_ui->lineEditIP, m_ui->lineEditSubmask, m_ui->lineEditGateway,
                                   m_ui->lineEditGateway};
        fail(NetworkForm::text(fault), fields[fault], __LINE__, Q_FUNC_INFO);
        return;
    }
    // An unlocked MAC goes out only as six complete hex pairs.
    if (macUnlocked && (!m_ui->lineEditMAC->hasAcceptableInput() || !Helper::isMAC(mac))) {
        fail(tr("物理地址不正确！"), m_ui->lineEditMAC, __LINE__, Q_FUNC_INFO);
        return;
    }

    CWaitMask wait;
    // Compared with what the link holds now (after an accepted change, the new settings).
    const NET_SDK::_NET_CFG *cached = link->getNetCfg(false);
    if (!cached) {
        fail(tr("获取网络配置失败！"), nullptr, __LINE__, Q_FUNC_INFO);
        return;
    }
    const NET_SDK::_NET_CFG held = *cached;
    // The MAC as the processor gave it, unless the operator typed other digits.
    if (!macUnlocked || NetworkForm::isSameMac(mac, held.mac))
        mac = held.mac;

    NET_SDK::_NET_CFG cfg;
    cfg.ip = ip;
    cfg.mac = mac;
    cfg.submask = submask;
    cfg.gateway = gateway;
    cfg.port = m_ui->spinBoxPort->value();
    if (cfg.ip == held.ip && cfg.mac == held.mac && cfg.submask == held.submask && cfg.gateway == held.gateway
        && cfg.port == held.port) {
        PageFeedback::info(tr("修改网络成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    if (!link->setNetCfg(cfg)) {
        fail(tr("修改网络失败！"), nullptr, __LINE__, Q_FUNC_INFO);
        return;
    }
    PageFeedback::info(tr("修改网络成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
    {
        QSettings settings {QStringLiteral("zq"), QStringLiteral("Tessellon")};
        settings.beginGroup(QStringLiteral("Communicate"));
        settings.setValue(QStringLiteral("IP"), cfg.ip);
        settings.setValue(QStringLiteral("Port"), cfg.port);
        settings.endGroup();
        settings.sync();
    }
    Helper::Sleep(m_settleMs);
}
