/*
 * Shows a standby notice: a fixed-size dialog around a widget that holds the generated form and
 * its two buttons. The wake button sends a command over ProcLinkManage and accepts the dialog on
 * success; the cancel button rejects it. The syncWakeup signal accepts the dialog as well, with no
 * command sent from here.
 */
#include "StandbyDialog.h"

#include "Common/MessageBoxDialog.h"
#include "Common/ShellResources.h"
#include "Common/WindowPlacement.h"
#include "ProcLinkManage.h"
#include "ui_StandbyDialog.h"

StandbyDialog::StandbyDialog(QWidget *parent)
    : QCanpool::FancyDialog(parent)
{
    resize(320, 180);
    setWindowTitle(tr("提示"));
    setWidgetResizable(false);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    m_widget = new StandbyWidget(this);
    setCentralWidget(m_widget);
    // Woken from the front panel or another client while the notice is open.
    connect(ProcLinkManage::getInstance(), &ProcLinkManage::syncWakeup, this, &QDialog::accept);
    WindowPlacement::centreOn(this, parent);
    WindowPlacement::keepAskedPosition(this);
}

StandbyWidget::StandbyWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::StandbyDialog)
{
    initShellResources();
    m_ui->setupUi(this);
}

StandbyWidget::~StandbyWidget()
{
    delete m_ui;
}

bool StandbyWidget::wakeUp()
{
    ProcLinkManage *link = ProcLinkManage::getInstance();
    QByteArray reply;
    // The reply is received but not read; the result of sendData() alone decides success.
    return link->sendData(QByteArrayLiteral("{Dctrl:1}\r\n"), true, reply, link->timings().commandWait);
}

void StandbyWidget::on_pushButtonWakeup_clicked()
{
    auto *frame = qobject_cast<QDialog *>(parentWidget());
    if (wakeUp()) {
        if (frame)
            frame->accept();
        return;
    }
    // Reached only after a failed send. The dialog stays open, so the operator can try again.
    MessageBoxDialog::error(this, tr("设备唤醒失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
}

void StandbyWidget::on_pushButtonCancel_clicked()
{
    if (auto *frame = qobject_cast<QDialog *>(parentWidget()))
        frame->reject();
}
