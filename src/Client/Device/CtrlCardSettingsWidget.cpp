#include "CtrlCardSettingsWidget.h"

#include "Common/CWaitMask.h"
#include "Common/CommandTextValidator.h"
#include "Common/PageFeedback.h"
#include "Common/MessageBoxDialog.h"
#include "Common/NetworkForm.h"
#include "ProcLinkManage.h"
#include "ui_CtrlCardSettingsWidget.h"

#include <QSettings>

CtrlCardSettingsWidget::CtrlCardSettingsWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::CtrlCardSettingsWidget)
{
    m_ui->setupUi(this);
    // The front panel shows neither backslash, tilde nor at-sign; a line goes into "{Rename:" as
    // its last argument, so command characters and commas are dropped as well.
    auto *lcd = new CommandTextValidator(QStringLiteral("\\~@,"), this);
    m_ui->lineEditLcdLine1->setValidator(lcd);
    m_ui->lineEditLcdLine2->setValidator(lcd);
    for (QLineEdit *edit : {m_ui->lineEditLcdLine1, m_ui->lineEditLcdLine2, m_ui->lineEditIP, m_ui->lineEditSubmask,
                            m_ui->lineEditGateway})
        edit->setAttribute(Qt::WA_InputMethodEnabled, false);
}

CtrlCardSettingsWidget::~CtrlCardSettingsWidget()
{
    delete m_ui;
}

void CtrlCardSettingsWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    ProcLinkManage *link = ProcLinkManage::getInstance();
    const NET_SDK::_NET_CFG *cfg = link->getNetCfg(false);
    m_netCfgShown = cfg != nullptr;
    if (!cfg) {
        MessageBoxDialog::error(this, tr("获取网络配置失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    m_ui->lineEditIP->setText(cfg->ip);
    m_ui->lineEditSubmask->setText(cfg->submask);
    m_ui->lineEditGateway->setText(cfg->gateway);
    m_ui->spinBoxPort->setValue(cfg->port);
    m_ui->lineEditMAC->setText(cfg->mac);

    const NET_SDK::PDEV_INFO dev = link->getDevInfo(false);
    if (!dev) {
        MessageBoxDialog::error(this, tr("获取数据失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    m_ui->labelHardVer->setText(QStringLiteral("V%1").arg(dev->ctrlHw));
    m_ui->labelFpgaVer->setText(QStringLiteral("V%1").arg(dev->ctrlFpga));
    m_ui->labelSoftVer->setText(QStringLiteral("V%1").arg(dev->ctrlMcu));
    if (link->isMatrix()) {
        m_ui->lineEditLcdLine1->setText(dev->lcdLine1Disp);
        m_ui->lineEditLcdLine2->setText(dev->lcdLine2Disp);
    } else {
        m_ui->groupBoxLcdDisplay->hide();
    }
}

void CtrlCardSettingsWidget::on_pushButtonStandby_clicked()
{
    ProcLinkManage *link = ProcLinkManage::getInstance();
    if (!link->setDeviceStatus(0)) {
        MessageBoxDialog::error(nullptr, tr("进入待机模式失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // The processor does not report this client's own standby: the shell's notice comes from here.
    emit link->syncStandby();
}

void CtrlCardSettingsWidget::on_pushButtonLcdLine1_clicked()
{
    setLcdLine(1, m_ui->lineEditLcdLine1);
}

void CtrlCardSettingsWidget::on_pushButtonLcdLine2_clicked()
{
    setLcdLine(2, m_ui->lineEditLcdLine2);
}

void CtrlCardSettingsWidget::setLcdLine(int line, QLineEdit *edit)
{
    QString text = edit->text();
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    if (!ProcLinkManage::getInstance()->setLcdText(line, text)) {
        MessageBoxDialog::error(nullptr, tr("设置失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    edit->setText(text);
    MessageBoxDialog::success(nullptr, tr("设置成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
}

void CtrlCardSettingsWidget::fail(const QString &text, QWidget *focus, int line, const char *function)
{
    PageFeedback::error(text, __FILE__, line, function);
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
}

void CtrlCardSettingsWidget::on_pushButtonOk_clicked()
{
    ProcLinkManage *link = ProcLinkManage::getInstance();
    const QString ip = m_ui->lineEditIP->text().trimmed();
    const QString submask = m_ui->lineEditSubmask->text().trimmed();
    const QString gateway = m_ui->lineEditGateway->text().trimmed();
    const QString mac = m_ui->lineEditMAC->text().trimmed();
    const NetworkForm::Fault fault = NetworkForm::check(ip, submask, gateway);
    if (fault != NetworkForm::NoFault) {
        // The field to correct, by fault: the gateway also for a segment that differs.
        QWidget *const fields[] = {nullptr, m_ui->lineEditIP, m_ui->lineEditSubmask, m_ui->lineEditGateway,
                                   m_ui->lineEditGateway};
        fail(NetworkForm::text(fault), fields[fault], __LINE__, Q_FUNC_INFO);
        return;
    }

    CWaitMask wait(nullptr);
    // The cached settings as they are now (the link reads them again when it holds none).
    const NET_SDK::_NET_CFG *cached = link->getNetCfg(false);
    if (!cached) {
        fail(tr("获取网络配置失败！"), nullptr, __LINE__, Q_FUNC_INFO);
        return;
    }
    if (!m_netCfgShown) {
        // The form held its presets, not the processor's settings: it shows them now, and
        // nothing the operator has not seen is sent.
        m_ui->lineEditIP->setText(cached->ip);
        m_ui->lineEditSubmask->setText(cached->submask);
        m_ui->lineEditGateway->setText(cached->gateway);
        m_ui->spinBoxPort->setValue(cached->port);
        m_ui->lineEditMAC->setText(cached->mac);
        m_netCfgShown = true;
        return;
    }
    NET_SDK::_NET_CFG cfg;
    cfg.ip = ip;
    // The field shows the MAC in its mask's form; the processor's own spelling goes back to it.
    cfg.mac = NetworkForm::isSameMac(mac, cached->mac) ? cached->mac : mac;
    cfg.submask = submask;
    cfg.gateway = gateway;
    cfg.port = m_ui->spinBoxPort->value();
    if (cfg.ip == cached->ip && cfg.mac == cached->mac && cfg.submask == cached->submask
        && cfg.gateway == cached->gateway && cfg.port == cached->port) {
        PageFeedback::info(tr("修改网络成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    if (!link->setNetCfg(cfg)) {
        fail(tr("修改网络失败！"), nullptr, __LINE__, Q_FUNC_INFO);
        return;
    }
    MessageBoxDialog::success(nullptr, tr("修改网络成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
    QSettings settings {QStringLiteral("zq"), QStringLiteral("Tessellon")};
    settings.beginGroup(QStringLiteral("Communicate"));
    settings.setValue(QStringLiteral("IP"), cfg.ip);
    settings.setValue(QStringLiteral("Port"), cfg.port);
    settings.endGroup();
    settings.sync();
}
