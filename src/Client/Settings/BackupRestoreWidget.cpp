/*
 * Lets the operator save the processor's configuration to a file and load it back. For an export,
 * collect() gathers the sections into a BackupFile, and the bytes replace the chosen file only
 * once they are complete. For an import, load() puts the file through all its checks and shows a
 * box for the one that fails; only then does restore() hand it to BackupRestore and show its
 * progress. Both directions work under a wait mask and process events between the steps, so scopes
 * and the order in which they end matter.
 */
#include "BackupRestoreWidget.h"
#include "ui_BackupRestoreWidget.h"

#include "AutoReport.h"
#include "BackupFile.h"
#include "BackupRestore.h"
#include "Common/CWaitMask.h"
#include "Common/WaitScope.h"
#include "DeviceFileStore.h"
#include "Common/FilterSuffix.h"
#include "InputGroupManager.h"
#include "Common/PageFeedback.h"
#include "Common/MessageBoxDialog.h"
#include "Preview/PreviewLocker.h"
#include "ProcLinkManage.h"
#include "ResolutionManager.h"
#include "UserManager.h"
#include "UserRights.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDebug>
#include <QFile>
#include <QFileDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QSaveFile>

#include <optional>

namespace {

void processEvents()
{
    QCoreApplication::processEvents();
}

} // namespace

BackupRestoreWidget::BackupRestoreWidget(QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::BackupRestoreWidget)
{
    initUi();
}

BackupRestoreWidget::~BackupRestoreWidget()
{
    delete m_ui;
}

void BackupRestoreWidget::initUi()
{
    m_ui->setupUi(this);
    // This replaces all flags, the Qt::Dialog type among them, so with a parent the page is shown
    // inside it and not as a window of its own.
    setWindowFlags(Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    m_ui->progressBarImport->setVisible(false);
    m_ui->labelImportStep->setVisible(false);
}

// QDialog answers Escape with reject(), which would hide the page. Going straight to QWidget
// leaves that out, while other keys keep the dialog's handling.
void BackupRestoreWidget::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        QWidget::keyPressEvent(event);
        return;
    }
    QDialog::keyPressEvent(event);
}

// Splits a reply into its first line, a JSON object, and the bytes behind the line break. The
// result is never null, even with nothing to return: a null table would be written as null, and
// readBody() refuses that.
QByteArray BackupRestoreWidget::replyBody(const QByteArray &reply)
{
    const int eol = reply.indexOf("\r\n");
    if (eol < 0)
        return QByteArray("", 0);
    const QByteArray body = reply.mid(eol + 2);
    const QJsonObject line = QJsonDocument::fromJson(reply.left(eol)).object();
    const QJsonValue announced = line.value(QLatin1String("filelen"));
    // The announced length cuts off what follows the table: with "filelen" 3 and a body of 5
    // bytes, the first 3 are kept. A length that is missing, not a number, negative or larger than
    // the body is ignored, and the whole body is taken.
    if (announced.isDouble()) {
        const qint64 size = qint64(announced.toDouble());
        if (size >= 0 && size <= body.size())
            return QByteArray(body.constData(), int(size));
    }
    return QByteArray(body.constData(), body.size());
}

void BackupRestoreWidget::on_pushButtonBrowse_clicked()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("选择文件"), m_ui->lineEditBackupFileName->text(),
                                                      tr("备份文件(*.dat)"));
    if (!path.isEmpty())
        m_ui->lineEditBackupFileName->setText(path);
}

// Fills `backup` section by section and returns false as soon as a required answer is missing; the
// object is then incomplete and must not be written. The device properties come first, since
// isMatrix() reads them to choose the last part.
bool BackupRestoreWidget::collect(BackupFile &backup)
{
    ProcLinkManage *link = ProcLinkManage::getInstance();
    const NET_SDK::PDEV_INFO device = link->getDevInfo(false);
    if (!device)
        return false;
    // The record is copied before processEvents() runs other handlers, so the pointer is not used
    // after them.
    backup.device = *device;
    processEvents();
    const NET_SDK::_NET_CFG *network = link->getNetCfg(false);
    if (!network)
        return false;
    backup.network = *network;
    processEvents();
    backup.resolutions = ResolutionManager::getInstance()->items();
    qDebug() << "OutputFormatConfList" << backup.resolutions.size();
    processEvents();
    backup.users = UserManager::getInstance()->getAllUser();
    qDebug() << "UserInfoList" << backup.users.size();
    processEvents();
    backup.inputGroups = InputGroupManager::getInstance()->items();
    qDebug() << "InputGroupList" << backup.inputGroups.size();
    processEvents();
    backup.screenGroups = link->getScreenGroupInfoList(false);
    qDebug() << "ScreenGroupInfoList" << backup.screenGroups.size();
    processEvents();
    backup.scenes = link->getSceneInfoListAll(false);
    qDebug() << "SceneInfoList" << backup.scenes.size();
    processEvents();

    if (backup.isMatrix()) {
        QByteArray reply;
        // The raw reply is needed here because the table is kept byte for byte and later uploaded
        // in the same form.
        if (!link->sendData(QByteArrayLiteral("{Qscene}\r\n"), true, reply, link->timings().commandWait)) {
            qWarning() << "导出场景数据失败！";
            return false;
        }
        backup.sceneTable = replyBody(reply);
        backup.routing = link->getMatrixStatus(false);
        processEvents();
        qDebug() << "mapChannelStatus" << backup.routing;
    } else {
        backup.windows = link->getWindowInfoListAll(false);
        processEvents();
        qDebug() << "WindowInfoList" << backup.windows.size();
    }
    return true;
}

void BackupRestoreWidget::on_pushButtonExport_clicked()
{
    const QString filter = tr("备份文件(*.dat)");
    QString selected;
    const QString chosen = QFileDialog::getSaveFileName(this, tr("导出配置"), QString(), filter, &selected);
    if (chosen.isEmpty())
        return;
    const QString path = withFilterSuffix(chosen, selected);

    // Written beside the chosen file and put in its place only when complete: a failure keeps
    // the previous backup. The file holds every account's password: only its owner may read it.
    QSaveFile file(path);
    // Opening the file and narrowing its permissions come before any query, so a path that cannot
    // be written is reported at once and no password is written under wider permissions.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        file.cancelWriting();
        MessageBoxDialog::error(this, tr("打开文件失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }

    // Declared outside the block so that the wait mask and the report guard have ended before the
    // error box below opens.
    bool done = false;
    {
        CWaitMask mask;
        AutoReport reports;
        BackupFile backup;
        if (collect(backup)) {
            const QByteArray bytes = backup.toBytes();
            // A short write counts as a failure and skips commit(), the call that replaces the
            // chosen file.
            done = file.write(bytes) == bytes.size() && file.commit();
        }
        if (done)
            PageFeedback::info(tr("导出配置文件成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
    }
    if (!done) {
        file.cancelWriting();
        MessageBoxDialog::error(this, tr("导出配置文件失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
    }
}

// Checks run from the cheapest to the most detailed: size, magic, version, model, sections, values
// and finally accounts. Each refusal shows its own box before returning false, so the caller only
// has to stop. `backup` is filled along the way and is usable only after true.
bool BackupRestoreWidget::load(const QString &path, BackupFile &backup)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        MessageBoxDialog::error(this, tr("打开文件失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        setFocus();
        return false;
    }
    // Nothing larger than a backup can be: such a file is not read into memory at all.
    const QByteArray bytes = file.size() <= BackupFile::kMaxSize ? file.read(BackupFile::kMaxSize + 1) : QByteArray();
    // Reading asks for one byte more than the limit of 67108864, so a file that has grown since
    // its size was taken still shows up as too large.
    const bool tooLarge = file.size() > BackupFile::kMaxSize || bytes.size() > BackupFile::kMaxSize;
    QDataStream in(bytes);
    DeviceFileStore::setUp(in);
    // The same stream serves readBody() further down, which continues where the head ended. An
    // oversized file is set to Invalid without being parsed.
    const BackupFile::Status head = tooLarge ? BackupFile::Status::Invalid : backup.readHead(in);
    if (head == BackupFile::Status::BadVersion) {
        MessageBoxDialog::error(this, tr("备份文件版本不匹配！"), __FILE__, __LINE__, Q_FUNC_INFO);
        setFocus();
        return false;
    }
    if (head != BackupFile::Status::Valid) {
        if (tooLarge)
            qWarning() << "backup file refused: larger than" << BackupFile::kMaxSize << "bytes";
        MessageBoxDialog::error(this, tr("不是有效的备份文件！"), __FILE__, __LINE__, Q_FUNC_INFO);
        setFocus();
        return false;
    }

    // The model is compared before the body is read, so a file from another model gets its own
    // message and not the general one for invalid files.
    const NET_SDK::PDEV_INFO processor = ProcLinkManage::getInstance()->getDevInfo(false);
    if (!processor || !backup.sameModel(*processor)) {
        MessageBoxDialog::error(this, tr("机型不匹配！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return false;
    }

    // Every section is read and checked before the processor hears of the file.
    QString problem;
    // Values are examined only when all sections were read whole. The reason goes to the log,
    // naming section and record; the operator sees the general message.
    if (backup.readBody(in) != BackupFile::Status::Valid)
        problem = QStringLiteral("a section is cut short, a count does not fit the bytes behind it, or bytes follow "
                                 "the last section");
    else
        problem = backup.contentProblem(BackupFile::Limits {processor->inputCount, processor->outputCount});
    if (!problem.isEmpty()) {
        qWarning().noquote() << "backup file refused:" << problem;
        MessageBoxDialog::error(this, tr("不是有效的备份文件！"), __FILE__, __LINE__, Q_FUNC_INFO);
        setFocus();
        return false;
    }

    // A file without accounts would leave the processor open to the default account of the next
    // login, one without an enabled account that manages accounts would lock account management
    // out; a file with accounts replaces every account, the administrator's included, which is
    // the administrator's own right.
    if (backup.users.empty()) {
        MessageBoxDialog::error(this, tr("备份文件中没有用户账户，不能导入！"), __FILE__, __LINE__, Q_FUNC_INFO);
        setFocus();
        return false;
    }
    if (!UserRights::hasUserManager(backup.users)) {
        MessageBoxDialog::error(this, tr("备份文件中没有可以管理用户的账户，不能导入！"), __FILE__, __LINE__,
                                Q_FUNC_INFO);
        setFocus();
        return false;
    }
    // This holds for each import that gets this far, as files without accounts were turned away
    // above. The user must be the administrator account and also have the right to manage users.
    const NET_SDK::USER_INFO current = UserManager::getInstance()->getCurrent();
    if (current.index != UserRights::kAdministrator || !current.flags[UserRights::Users]) {
        MessageBoxDialog::error(this, tr("只有管理员才能导入含有用户账户的备份文件！"), __FILE__, __LINE__, Q_FUNC_INFO);
        setFocus();
        return false;
    }
    return true;
}

void BackupRestoreWidget::on_pushButtonImport_clicked()
{
    const QString path = m_ui->lineEditBackupFileName->text().trimmed();
    if (path.isEmpty()) {
        MessageBoxDialog::error(this, tr("配置文件名不能为空！"), __FILE__, __LINE__, Q_FUNC_INFO);
        setFocus();
        return;
    }
    // Stays alive through restore(), because BackupRestore keeps a reference to it and no copy.
    BackupFile backup;
    if (!load(path, backup))
        return;
    restore(backup);
}

// Expects a file that load() has accepted; the values are not checked again here.
void BackupRestoreWidget::restore(const BackupFile &backup)
{
    PageFeedback::warn(tr("正在导入配置文件..."), __FILE__, __LINE__, Q_FUNC_INFO);
    processEvents();
    // The mask and the report guard sit in optionals so that reset() can end them at chosen
    // points, in a different order after success and after failure. A scope that tests false ends
    // the import before anything is written.
    std::optional<WaitScope> mask(std::in_place, this);
    if (!*mask)
        return;
    PreviewLocker preview;
    processEvents();
    std::optional<AutoReport> reports(std::in_place);
    processEvents();

    // Back to 0 before the bar is shown, since an earlier import may have left it at 100.
    m_ui->progressBarImport->setValue(0);
    m_ui->progressBarImport->setVisible(true);
    m_ui->labelImportStep->setVisible(true);
    BackupRestore steps(backup);
    // `steps` is a local object, so the connection ends with this function. announce() processes
    // events right after the signal, which brings the new values to the screen.
    connect(&steps, &BackupRestore::progress, this, [this](int percent, const QString &section) {
        m_ui->progressBarImport->setValue(percent);
        m_ui->labelImportStep->setText(section);
    });
    const bool done = steps.run();

    // After success the preview starts again first, then come the message, the reports and the
    // mask; the progress display is hidden last.
    if (done) {
        processEvents();
        preview.startPlay();
        PageFeedback::info(tr("导入配置文件成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
        reports.reset();
        mask.reset();
        m_ui->progressBarImport->setVisible(false);
        m_ui->labelImportStep->setVisible(false);
        return;
    }
    // Reports and then the live preview come back before the operator reads the box; the mask
    // goes when it is closed.
    reports.reset();
    preview.startPlay();
    // Names the failed step, already translated by BackupRestore, and warns that the steps before
    // it remain in the processor, because the run takes nothing back.
    const QString text = tr("导入配置文件失败！") + QLatin1Char('\n')
                         + tr("失败的步骤：%1").arg(steps.failedStep()) + QLatin1Char('\n')
                         + tr("此前的步骤已写入处理器，处理器现在只有部分配置，请检查后重新导入。");
    MessageBoxDialog::error(this, text, __FILE__, __LINE__, Q_FUNC_INFO);
    mask.reset();
    m_ui->progressBarImport->setVisible(false);
    m_ui->labelImportStep->setVisible(false);
}
