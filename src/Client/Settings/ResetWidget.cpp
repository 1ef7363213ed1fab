#include "ResetWidget.h"

#include "Common/CWaitMask.h"
#include "HisiCommunication.h"
#include "Shell/LocalFolder.h"
#include "Common/PageFeedback.h"
#include "Common/ShellHost.h"
#include "Common/MessageBoxDialog.h"
#include "Shell/PasswordStore.h"
#include "ProcLinkManage.h"
#include "ui_ResetWidget.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

ResetWidget::ResetWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::ResetWidget)
{
    m_ui->setupUi(this);
}

ResetWidget::~ResetWidget()
{
    delete m_ui;
}

void ResetWidget::removeLocalFolder(const QString &name)
{
    const QString path = LocalFolder::filePath(name);
    const QFileInfo info(path);
    if (info.isSymLink()) {
        qWarning().noquote() << "factory reset: not a folder of the Client, left in place:" << path;
        return;
    }
    if (!info.isDir())
        return;
    if (!QDir(path).removeRecursively())
        qWarning().noquote() << "factory reset: could not remove all of" << path;
}

void ResetWidget::clearSettings()
{
    // The remembered login password may live outside the settings, in the credential store.
    PasswordStore::clear();
    QSettings settings {QStringLiteral("zq"), QStringLiteral("Tessellon")};
    settings.clear();
    settings.setValue(QStringLiteral("skin"), QString(QLatin1String("")));
    settings.sync();
}

void ResetWidget::on_pushButtonRestoreFactory_clicked()
{
    if (MessageBoxDialog::question(this, tr("确定要恢复出厂配置吗？"), __FILE__, __LINE__, Q_FUNC_INFO) != 1)
        return;
    CWaitMask mask;
    if (!ProcLinkManage::getInstance()->restoreFactory()) {
        mask.hide();
        MessageBoxDialog::error(this, tr("恢复出厂配置失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    removeLocalFolder(QStringLiteral("data"));
    removeLocalFolder(QStringLiteral("scene"));
    clearSettings();
    // Closes the link without the login dialog, warns, and ends the loop with the restart code.
    if (ShellHost *host = ShellHost::current())
        host->restartFor(tr("恢复出厂配置成功，软件即将重启，请将设备断电重启！"));
}

void ResetWidget::on_pushButtonReboot_clicked()
{
    if (MessageBoxDialog::question(this, tr("确定要重启设备吗？"), __FILE__, __LINE__, Q_FUNC_INFO) != 1)
        return;
    CWaitMask mask;
    ProcLinkManage *link = ProcLinkManage::getInstance();
    if (!link->reboot()) {
        mask.hide();
        MessageBoxDialog::error(this, tr("重启设备失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // The processor's restart is what the operator asked for; the media board's is logged only.
    if (link->isAdvanceCtrlCard() && !HisiCommunication::getInstance()->reboot())
        qWarning() << "reboot: the media board did not confirm its restart";
    PageFeedback::info(tr("重启设备成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
    QCoreApplication::processEvents();
    // The main window brings the login back once the link is closed.
    if (link->isLinkOpen())
        link->closeConnection();
}
