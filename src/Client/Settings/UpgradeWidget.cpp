/*
 * Runs firmware upgrades from the settings page. A click handler takes chip, target and file path
 * from the form, points m_pCurrentProgressBar at the matching bar and calls upgrade(), which
 * checks the file before anything is sent. MCU and FPGA images then travel as an {Upgrade:...}
 * command, packets and a check packet over one RawTransfer; a hisi image goes through
 * HisiCommunication after telnetToHisi(). Failures that have a known reason leave it in m_failure,
 * which showResult() adds to the result box. Link notifications rebuild the card lists through the
 * report gate.
 */
#include "UpgradeWidget.h"

#include "AutoReport.h"
#include "Common/WaitScope.h"
#include "FirmwareImage.h"
#include "Helper.h"
#include "HisiCommunication.h"
#include "Common/MessageBoxDialog.h"
#include "Preview/PreviewLocker.h"
#include "ProcLinkManage.h"
#include "QTelnet.h"
#include "RawTransfer.h"
#include "ui_UpgradeWidget.h"

#include <TinyTabWidget.h>

#include <QCoreApplication>
#include <QDebug>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMetaEnum>
#include <QSettings>

namespace {

// The media board's telnet login out of the box: "root" with this password, unless a site
// names another in the settings. Never logged.
const char kDefaultTelnetPassword[] = "7203";
const char kTelnetPasswordKey[] = "Advance/TelnetPassword";
const char kTelnetPortKey[] = "BoardLink/TelnetPort";
// Compared as it stands, whatever the type of control card; the tags for the other chips are put
// together by expectedTag().
const QString kHisiTag = QStringLiteral("KQ(CTRL_HISI)");
// Sent as the third field of the upgrade command. It also makes expectedTag() read the slot
// argument as card type minus 1 instead of a real slot; ordinary upgrades pass 0.
constexpr int kForce = 255;

// One copy serves all instances of the page. Each wait reads it when it starts, so setTiming()
// also affects an upgrade already under way.
UpgradeWidget::Timing g_timing;

// QSettings can be neither copied nor moved, so returning it by value depends on C++17's
// guaranteed elision. It is opened anew for each read, so a changed setting counts from the next
// login.
QSettings clientSettings()
{
    return QSettings(QStringLiteral("zq"), QStringLiteral("Tessellon"));
}

// The media board's telnet password; a line end in it would type further lines on the board.
QByteArray telnetPassword()
{
    QString password = clientSettings()
                           .value(QLatin1String(kTelnetPasswordKey), QLatin1String(kDefaultTelnetPassword))
                           .toString();
    password.remove(QLatin1Char('\r'));
    password.remove(QLatin1Char('\n'));
    return password.toUtf8();
}

// An absent setting yields the default silently, since the default is itself a valid number. Text
// that is no number, or a value outside 1 to 65535, is logged and replaced by the default.
quint16 telnetPort()
{
    bool ok = false;
    const int port = clientSettings().value(QLatin1String(kTelnetPortKey), UpgradeWidget::kDefaultTelnetPort).toInt(&ok);
    // The range is tested on the int, before narrowing: 70000 cast to quint16 would wrap to 4464
    // and look like a usable port.
    if (ok && port >= 1 && port <= 65535)
        return quint16(port);
    qWarning().noquote() << kTelnetPortKey << "is no port number - using" << UpgradeWidget::kDefaultTelnetPort;
    return UpgradeWidget::kDefaultTelnetPort;
}

// Lets the progress bar repaint between blocking steps. Other queued events are delivered here
// too, in the middle of upgrade(), which is why the page's notifications pass through a gate.
void processEvents()
{
    QCoreApplication::processEvents();
}

} // namespace

UpgradeWidget::UpgradeWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::UpgradeWidget)
{
    // Has to come first, as initUi() rearranges the widgets made here. It also connects the
    // on_<object>_<signal> slots by name, so renaming a widget in the form or a slot here breaks
    // that connection without a compile error.
    m_ui->setupUi(this);
    initUi();
    initConnect();
}

UpgradeWidget::~UpgradeWidget()
{
    // Frees only the struct of pointers; the widgets themselves are children of the page and go
    // with it.
    delete m_ui;
}

UpgradeWidget::Timing UpgradeWidget::timing()
{
    return g_timing;
}

// Replaces every wait at once. To change a single one, start from the copy that timing() returns;
// the same copy can restore the old values later.
void UpgradeWidget::setTiming(const Timing &timing)
{
    g_timing = timing;
}

// Turns the pages designed in the form's stacked widget into tabs, hides the controls for forced
// upgrades and fills their card type boxes. Runs once, from the constructor.
void UpgradeWidget::initUi()
{
    for (QListWidget *list : {m_ui->listWidgetInputCard, m_ui->listWidgetOutputCard})
        list->setResizeMode(QListView::Adjust);

    auto *tabs = new QCanpool::TinyTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabWidgetUpgrade"));
    tabs->addTab(m_ui->pageCtrlCard, tr("控制卡"));
    tabs->addTab(m_ui->pageInputCard, tr("输入卡"));
    tabs->addTab(m_ui->pageOutputCard, tr("输出卡"));
    // Asked only while the page is built, so a later change of the linked device neither adds nor
    // removes this tab.
    if (ProcLinkManage::getInstance()->isMatrix())
        tabs->addTab(m_ui->pageFrontPanel, tr("前面板"));
    tabs->setTabPosition(QCanpool::TinyTabWidget::NorthWide);

    // The tabs take the stacked widget's place in the layout. Leaving the layout does not delete
    // it, so it must be hidden or it would still be drawn over the page.
    m_ui->verticalLayout->removeWidget(m_ui->stackedWidget);
    m_ui->verticalLayout->addWidget(tabs);
    m_ui->stackedWidget->hide();

    m_ui->checkBoxAllInputCard->hide();
    m_ui->checkBoxAllOutputCard->hide();
    // These two buttons and the card type boxes stay hidden until keyPressEvent() sees the key
    // combination.
    m_ui->pushButtonUpgradeInputCardAdv->hide();
    m_ui->pushButtonUpgradeOutputCardAdv->hide();
    m_ui->comboBoxCardTypeInput->hide();
    m_ui->comboBoxCardTypeOutput->hide();
    const QMetaEnum types = QMetaEnum::fromType<NET_SDK::_CARD_TYPE>();
    // valueToKey() returns null for a number without an enumerator, so gaps are skipped. The type
    // is stored as item data because the position in the box may differ from it: if 3 had no name,
    // type 4 would sit at index 2. upgradeForced() reads that data back.
    for (int type = 1; type <= 16; ++type) {
        const char *key = types.valueToKey(type);
        if (!key)
            continue;
        m_ui->comboBoxCardTypeInput->addItem(QString::fromLatin1(key), type);
        m_ui->comboBoxCardTypeOutput->addItem(QString::fromLatin1(key), type);
    }
}

// Ties the link's notifications to the matching refresh: everything after initialization, or just
// the list whose cards changed.
void UpgradeWidget::initConnect()
{
    ProcLinkManage *link = ProcLinkManage::getInstance();
    // Through the page's gate: a notification never runs inside one of this page's handlers.
    ReportGate::follow(link, &ProcLinkManage::Initialized, this, [this] {
        // A hidden page can skip the work because showEvent() refreshes it when it is next shown.
        // isHidden() looks at the page itself, so with only an ancestor hidden the lists are still
        // rebuilt.
        if (!isHidden())
            refresh();
    });
    ReportGate::follow(link, &ProcLinkManage::inputcardChanged, this, [this] {
        if (!isHidden())
            refreshInput();
    });
    ReportGate::follow(link, &ProcLinkManage::outputcardChanged, this, [this] {
        if (!isHidden())
            refreshOutput();
    });
}

// Rebuilds both lists, which makes up for the notifications skipped while the page was hidden. If
// the device data cannot be had, the error box of refresh() opens from here.
void UpgradeWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refresh();
}

void UpgradeWidget::keyPressEvent(QKeyEvent *event)
{
    // The comparison is exact: Ctrl+Shift+A matches, but Ctrl+Shift+Alt+A does not. Nothing in
    // this class hides the controls again, so they stay revealed for the life of the page.
    if (event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)
        && (event->key() == Qt::Key_A || event->key() == Qt::Key_E)) {
        m_ui->pushButtonUpgradeInputCardAdv->show();
        m_ui->comboBoxCardTypeInput->show();
        m_ui->pushButtonUpgradeOutputCardAdv->show();
        m_ui->comboBoxCardTypeOutput->show();
    }
}

// Without device information it reports the error and returns early, leaving the groups and card
// lists as they were.
void UpgradeWidget::refresh()
{
    ProcLinkManage *link = ProcLinkManage::getInstance();
    if (!link->getDevInfo(false)) {
        MessageBoxDialog::error(this, tr("获取数据失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    const bool advanced = link->isAdvanceCtrlCard();
    m_ui->groupBoxCtrlCardFPGA->setVisible(advanced);
    m_ui->groupBoxCtrlCardHISI->setVisible(advanced);
    // The media board is reached by IP address in telnetToHisi(), so its group can be used only
    // over a TCP link.
    m_ui->groupBoxCtrlCardHISI->setEnabled(link->isTcpLink());
    refreshInput();
    refreshOutput();
}

void UpgradeWidget::refreshInput()
{
    fillCardList(m_ui->listWidgetInputCard, true);
    // Refilling the list drops its selection, so the box must not stay ticked. setChecked() does
    // not emit clicked(), so the handler that selects or clears rows is not run by this.
    m_ui->checkBoxAllInputCard->setChecked(false);
}

void UpgradeWidget::refreshOutput()
{
    fillCardList(m_ui->listWidgetOutputCard, false);
    m_ui->checkBoxAllOutputCard->setChecked(false);
}

// Rebuilds one list from the link's card set; clear() deletes the old items, so no QListWidgetItem
// pointer may be kept across a call.
void UpgradeWidget::fillCardList(QListWidget *list, bool input)
{
    ProcLinkManage *link = ProcLinkManage::getInstance();
    list->clear();
    const std::set<NET_SDK::_CARD_SLOT_INFO> cards = input ? link->getInputCardList(false) : link->getOutputCardList(false);
    for (const NET_SDK::_CARD_SLOT_INFO &card : cards) {
        // Entries with a type below 1 are left out, so a row number is not the slot number. With
        // slot 0 left out, slot 1 stands in row 0; hence the card index is stored in the item for
        // upgradeCard().
        if (card.type < 1)
            continue;
        // Naming the list as parent both appends the item and hands over its ownership.
        auto *item = new QListWidgetItem(card.name(), list);
        item->setSizeHint(QSize(212, 48));
        item->setData(Qt::UserRole, card.index);
    }
}

// Builds the tag that upgrade() holds against the file's own, without a closing bracket:
// "KQ(CTRL_MCU_A0" for the MCU of an advanced control card, "KQ(FRONT_MCU" for the front panel. An
// unknown card or chip gives an empty string, on which upgrade() stops.
QString UpgradeWidget::expectedTag(const QString &chip, const QString &card, int force, int slot) const
{
    ProcLinkManage *link = ProcLinkManage::getInstance();
    QString word;
    QString suffix;
    if (card == QLatin1String("ctrl")) {
        word = QStringLiteral("CTRL");
        // The suffix keeps the firmware of the two kinds of control card apart, so the answer
        // depends on the device linked at this moment.
        suffix = link->isAdvanceCtrlCard() ? QStringLiteral("_A0") : QStringLiteral("_G0");
    } else if (card == QLatin1String("in") || card == QLatin1String("out")) {
        word = card == QLatin1String("in") ? QStringLiteral("IN") : QStringLiteral("OUT");
        // Forced: the card type the operator chose, whatever the slot of that number holds.
        const int type = force == kForce ? slot + 1
                         : card == QLatin1String("in") ? link->getInputCardInfo(slot).type
                                                        : link->getOutputCardInfo(slot).type;
        suffix = QLatin1Char('_') + NET_SDK::getDefaultCardName(static_cast<NET_SDK::_CARD_TYPE>(type));
    } else if (card == QLatin1String("front")) {
        word = QStringLiteral("FRONT");
    } else {
        qWarning() << "cardtype mismatch";
        return QString();
    }
    // "hisi" is refused here as well; upgrade() deals with that chip before it asks for a tag.
    if (chip != QLatin1String("mcu") && chip != QLatin1String("fpga")) {
        qWarning() << "chiptype mismatch";
        return QString();
    }
    return QStringLiteral("KQ(") + word + QLatin1Char('_') + chip.toUpper() + suffix;
}

void UpgradeWidget::setProgress(int value)
{
    // The bar is null when upgrade() is called without a page handler having chosen one; the
    // upgrade then runs without showing progress.
    if (m_pCurrentProgressBar)
        m_pCurrentProgressBar->setValue(value);
}

// The file is loaded and its status checked before the wait mask goes up, and the tag is compared
// before any connection or command, so a refused file never reaches the device. A false result may
// come with or without a reason in m_failure: link, telnet and transfer errors return without one.
bool UpgradeWidget::upgrade(const QString &chip, const QString &card, int force, int slot, const QString &filePath)
{
    setProgress(0);
    // Without this, a failure that gives no reason would be shown with the reason of an earlier
    // upgrade.
    m_failure.clear();
    const FirmwareImage image = FirmwareImage::load(filePath);
    switch (image.status()) {
    case FirmwareImage::Status::Unreadable:
        // QT_TR_NOOP only marks the literal for translation and passes it on unchanged; fail()
        // logs it in that form and translates it afterwards.
        return fail(QT_TR_NOOP("固件文件打开失败！"));
    case FirmwareImage::Status::Invalid:
        return fail(QT_TR_NOOP("文件校验失败！"));
    case FirmwareImage::Status::Empty:
        return fail(QT_TR_NOOP("固件文件内容为空！"));
    case FirmwareImage::Status::Valid:
        break;
    }
    const QString fileTag = image.fileTag();
    qDebug().noquote() << fileTag;

    // Declared before the preview lock and the report guard, so it is destroyed after them on
    // every return path. If it tests false, the upgrade ends before anything is sent.
    WaitScope mask(this);
    if (!mask)
        return false;

    if (chip == QLatin1String("hisi")) {
        if (!FirmwareImage::fits(fileTag, kHisiTag))
            return fail(QT_TR_NOOP("文件校验失败！"));
        // This route moves the bar by fixed steps (10, 20, 50, 100) that mark stages, not bytes
        // sent.
        setProgress(10);
        // The guard needs a name: an unnamed temporary would be destroyed at the end of this
        // statement instead of lasting until the return.
        const PreviewLocker preview;
        processEvents();
        setProgress(20);
        // Must precede the image, because this login is what asks the board to create its working
        // folder.
        if (!telnetToHisi())
            return false;
        setProgress(50);
        if (!HisiCommunication::getInstance()->upgrade(image.payload()))
            return fail(QT_TR_NOOP("升级HISI失败！"));
        setProgress(100);
        processEvents();
        qDebug() << "升级HISI成功！";
        return true;
    }

    const QString expected = expectedTag(chip, card, force, slot);
    if (expected.isEmpty())
        return false;
    qDebug().noquote() << expected;
    // Stops an image made for another chip, card or card type before the preview is locked or a
    // command is sent.
    if (!FirmwareImage::fits(fileTag, expected)) {
        fail(QT_TR_NOOP("文件校验失败！"));
        qDebug().noquote() << "expected" << expected << "file" << fileTag;
        return false;
    }

    const PreviewLocker preview;
    processEvents();
    // Lives until the function returns and so spans the command, the packets, the check packet and
    // the wait after an MCU image.
    AutoReport reports;
    processEvents();

    ProcLinkManage *link = ProcLinkManage::getInstance();
    const int wait = link->timings().commandWait;
    // The final alternatives, 2 for the chip and 4 for the card, need no test of their own:
    // expectedTag() has already rejected any chip but mcu and fpga and any card but the four known
    // ones.
    const int chipCode = chip == QLatin1String("mcu") ? 1 : 2;
    const int cardCode = card == QLatin1String("ctrl") ? 1 : card == QLatin1String("in") ? 2
                         : card == QLatin1String("out") ? 3 : 4;
    // The command counts slots from 1 and uses 0 where there is none: input slot 2 is sent as 3,
    // the control card as 0. In a forced upgrade slot is the type minus 1, so the field carries
    // the card type itself.
    const int slotField = card == QLatin1String("in") || card == QLatin1String("out") ? slot + 1 : 0;
    const int size = image.payload().size();
    // The fields are chip, card, force, slot and payload size. An FPGA image of 100000 bytes for
    // input slot 2 gives {Upgrade:2,2,0,3,100000}.
    const QByteArray command = QStringLiteral("{Upgrade:%1,%2,%3,%4,%5}\r\n")
                                   .arg(chipCode).arg(cardCode).arg(force).arg(slotField).arg(size)
                                   .toLatin1();
    const int count = image.packetCount();
    // The packets and the check packet follow the command as one transfer: one left unanswered
    // while more is to come resets the link, so that the processor does not take the next
    // commands as firmware.
    RawTransfer transfer(qint64(count) * FirmwareImage::kPacketSize + FirmwareImage::kTrailerSize, wait);
    // No packet goes out unless the command itself was completed.
    if (transfer.begin(command) != RawTransfer::Done)
        return false;

    processEvents();
    qDebug() << "开始发送升级数据包，总数据大小" << size << "总包数" << count;
    // k counts from 1 so that it equals the number of packets finished, while packet() counts from
    // 0. The first failed send ends the upgrade, and the rest are not attempted.
    for (int k = 1; k <= count; ++k) {
        qDebug() << "当前包" << k;
        if (!transfer.send(image.packet(k - 1)))
            return false;
        // Holds the last percent back for the check packet: four packets show 24, 49, 74 and 99.
        // Early in a long file the value can fall below zero, as with 1 of 200 giving -0.5, but
        // the cast truncates it to 0.
        setProgress(int(double(k) / count * 100 - 1));
        processEvents();
    }

    qDebug() << "发送校验包" << FirmwareImage::kTrailerSize;
    if (!transfer.send(image.trailer()))
        return false;

    // The bar stays short of 100 during this wait, and the mask, preview lock and report guard
    // remain in force until it is over.
    if (chip == QLatin1String("mcu"))
        Helper::Sleep(g_timing.mcuSettleWait);
    setProgress(100);
    processEvents();
    qDebug() << "升级成功";
    return true;
}

// Opens a telnet session, types the login and one mkdir command, and closes it. True means that
// the connection was made and the lines were handed over; it says nothing of how the board took
// them.
bool UpgradeWidget::telnetToHisi()
{
    const NET_SDK::_NET_CFG *cfg = ProcLinkManage::getInstance()->getNetCfg(false);
    if (!cfg)
        return false;
    QTelnet telnet;
    telnet.connectToHost(cfg->ip, telnetPort());
    if (!telnet.waitForConnected(g_timing.telnetConnectWait)) {
        qWarning() << "connect telnet timeout";
        return false;
    }
    qDebug() << "connect telnet success";
    // The board negotiates while the pauses run; what it answers is not examined.
    Helper::Sleep(g_timing.telnetPause);
    telnet.sendData(QByteArrayLiteral("root"));
    telnet.sendData(QByteArrayLiteral("\n"));
    Helper::Sleep(g_timing.telnetPause);
    telnet.sendData(telnetPassword());
    telnet.sendData(QByteArrayLiteral("\n"));
    Helper::Sleep(g_timing.telnetPause);
    // On a later upgrade the folder may already exist; the board's complaint goes unread and the
    // upgrade carries on.
    telnet.sendData(QByteArrayLiteral("mkdir /home/temp"));
    telnet.sendData(QByteArrayLiteral("\n"));
    Helper::Sleep(g_timing.telnetPause);
    telnet.disconnectFromHost();
    // The close may already be finished here, and then there is nothing left to wait for.
    if (telnet.state() != QAbstractSocket::UnconnectedState)
        telnet.waitForDisconnected(g_timing.telnetConnectWait);
    return true;
}

// The reason must be a UTF-8 literal marked with QT_TR_NOOP in this class, or tr() finds no
// translation. The constant false lets callers write return fail(...).
bool UpgradeWidget::fail(const char *reason)
{
    // The log keeps the fixed text; the operator reads it in the Client's language.
    qDebug().noquote() << QString::fromUtf8(reason);
    m_failure = tr(reason);
    return false;
}

// Call it right after upgrade(): it reads the m_failure which that call left behind.
void UpgradeWidget::showResult(bool ok, const QString &label)
{
    if (ok) {
        const QString text = label.isEmpty() ? tr("升级成功！") : tr("%1升级成功！").arg(label);
        MessageBoxDialog::success(this, text, __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    QString text = label.isEmpty() ? tr("升级失败！") : tr("%1升级失败！").arg(label);
    // Why, where the procedure knows it (a file refused before anything was sent).
    if (!m_failure.isEmpty())
        text += QLatin1Char('\n') + m_failure;
    MessageBoxDialog::error(this, text, __FILE__, __LINE__, Q_FUNC_INFO);
}

// The groups are tried in the order MCU, FPGA, HISI. With none checked, field stays null, the path
// is empty and the operator is asked for a file.
void UpgradeWidget::on_pushButtonUpgradeCtrlCard_clicked()
{
    QString chip;
    QLineEdit *field = nullptr;
    if (m_ui->groupBoxCtrlCardMCU->isChecked()) {
        chip = QStringLiteral("mcu");
        field = m_ui->lineEditCtrlCardMCU;
        m_pCurrentProgressBar = m_ui->progressBarCtrlCardMCU;
    } else if (m_ui->groupBoxCtrlCardFPGA->isChecked()) {
        chip = QStringLiteral("fpga");
        field = m_ui->lineEditCtrlCardFPGA;
        m_pCurrentProgressBar = m_ui->progressBarCtrlCardFPGA;
    } else if (m_ui->groupBoxCtrlCardHISI->isChecked()) {
        chip = QStringLiteral("hisi");
        field = m_ui->lineEditCtrlCardHISI;
        m_pCurrentProgressBar = m_ui->progressBarCtrlCardHISI;
    }
    const QString path = field ? field->text().trimmed() : QString();
    if (path.isEmpty()) {
        MessageBoxDialog::error(this, tr("请选择升级文件！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // The control card has no slot, so -1 is passed; upgrade() turns that into 0 in the command.
    const bool ok = upgrade(chip, QStringLiteral("ctrl"), 0, -1, path);
    showResult(ok, tr("控制卡%1").arg(chip.toUpper()));
}

// MCU wins if both groups are checked. With neither, the empty Choice has null pointers, which
// callers must test before use; they treat it like a missing file.
UpgradeWidget::Choice UpgradeWidget::cardChoice(bool input) const
{
    QGroupBox *mcu = input ? m_ui->groupBoxInputCardMCU : m_ui->groupBoxOutputCardMCU;
    QGroupBox *fpga = input ? m_ui->groupBoxInputCardFPGA : m_ui->groupBoxOutputCardFPGA;
    if (mcu->isChecked())
        return {QStringLiteral("mcu"), input ? m_ui->lineEditInputCardMCU : m_ui->lineEditOutputCardMCU,
                input ? m_ui->progressBarInputCardMCU : m_ui->progressBarOutputCardMCU};
    if (fpga->isChecked())
        return {QStringLiteral("fpga"), input ? m_ui->lineEditInputCardFPGA : m_ui->lineEditOutputCardFPGA,
                input ? m_ui->progressBarInputCardFPGA : m_ui->progressBarOutputCardFPGA};
    return {};
}

// Works on the list's current item, so one click upgrades one card however many rows are selected.
void UpgradeWidget::upgradeCard(bool input)
{
    QListWidgetItem *item = (input ? m_ui->listWidgetInputCard : m_ui->listWidgetOutputCard)->currentItem();
    if (!item) {
        MessageBoxDialog::error(this, tr("请选择要升级的板卡！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // Copied out before the upgrade, because a refresh of the list would delete the item.
    const int slot = item->data(Qt::UserRole).toInt();
    const Choice choice = cardChoice(input);
    m_pCurrentProgressBar = choice.bar;
    const QString path = choice.field ? choice.field->text().trimmed() : QString();
    if (path.isEmpty()) {
        MessageBoxDialog::error(this, tr("请选择升级文件！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    const bool ok = upgrade(choice.chip, input ? QStringLiteral("in") : QStringLiteral("out"), 0, slot, path);
    const QString label = input ? tr("输入卡%1%2") : tr("输出卡%1%2");
    // Shown counted from 1, as in the command: slot 0 with an MCU image reads 输入卡1MCU.
    showResult(ok, label.arg(slot + 1).arg(choice.chip.toUpper()));
}

// Needs no card in the list: the type from the box replaces the slot, both for the tag check and
// in the command.
void UpgradeWidget::upgradeForced(bool input)
{
    const int type = (input ? m_ui->comboBoxCardTypeInput : m_ui->comboBoxCardTypeOutput)->currentData().toInt();
    // An empty box gives invalid data, which toInt() turns into 0, so that case ends here as well.
    if (type < 1 || type > 253) {
        MessageBoxDialog::error(this, tr("请选择要升级的板卡！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    const Choice choice = cardChoice(input);
    m_pCurrentProgressBar = choice.bar;
    const QString path = choice.field ? choice.field->text().trimmed() : QString();
    if (path.isEmpty()) {
        MessageBoxDialog::error(this, tr("请选择升级文件！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // Passed as type minus 1 because expectedTag() and the command's slot field each add the 1
    // back: type 5 goes in as 4 and is sent as 5.
    const bool ok = upgrade(choice.chip, input ? QStringLiteral("in") : QStringLiteral("out"), kForce, type - 1, path);
    showResult(ok, QString());
}

void UpgradeWidget::on_pushButtonUpgradeInputCard_clicked()
{
    upgradeCard(true);
}

void UpgradeWidget::on_pushButtonUpgradeOutputCard_clicked()
{
    upgradeCard(false);
}

void UpgradeWidget::on_pushButtonUpgradeInputCardAdv_clicked()
{
    upgradeForced(true);
}

void UpgradeWidget::on_pushButtonUpgradeOutputCardAdv_clicked()
{
    upgradeForced(false);
}

void UpgradeWidget::on_pushButtonUpgradeFrontPanel_clicked()
{
    m_pCurrentProgressBar = m_ui->progressBarFront;
    // An unchecked group counts as no file, even if its field still holds a path.
    const QString path = m_ui->groupBoxFront->isChecked() ? m_ui->lineEditFront->text().trimmed() : QString();
    if (path.isEmpty()) {
        MessageBoxDialog::error(this, tr("请选择升级文件！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    const bool ok = upgrade(QStringLiteral("mcu"), QStringLiteral("front"), 0, -1, path);
    showResult(ok, tr("前面板%1").arg(QStringLiteral("MCU")));
}

// The dialog starts from the path already in the field. Cancelling returns an empty string, and
// the old path is then kept.
void UpgradeWidget::browse(QLineEdit *field, const QString &filter)
{
    const QString path = QFileDialog::getOpenFileName(this, tr("选择文件"), field->text(),
                                                      QStringLiteral("%1;;%2").arg(filter, tr("所有文件(*.*)")));
    if (!path.isEmpty())
        field->setText(path);
}

// The suffix in this and the following filters only narrows what the dialog lists; whether a file
// suits the target is decided in upgrade().
void UpgradeWidget::on_pushButtonBrowserCtrlCardMCU_clicked()
{
    browse(m_ui->lineEditCtrlCardMCU, tr("MCU固件(*.bin)"));
}

void UpgradeWidget::on_pushButtonBrowserCtrlCardFPGA_clicked()
{
    browse(m_ui->lineEditCtrlCardFPGA, tr("FPGA固件(*.bit)"));
}

void UpgradeWidget::on_pushButtonBrowserCtrlCardHISI_clicked()
{
    browse(m_ui->lineEditCtrlCardHISI, tr("HISI固件(*.hex)"));
}

void UpgradeWidget::on_pushButtonBrowserInputCardMCU_clicked()
{
    browse(m_ui->lineEditInputCardMCU, tr("MCU固件(*.bin)"));
}

void UpgradeWidget::on_pushButtonBrowserInputCardFPGA_clicked()
{
    browse(m_ui->lineEditInputCardFPGA, tr("FPGA固件(*.bit)"));
}

void UpgradeWidget::on_pushButtonBrowserOutputCardMCU_clicked()
{
    browse(m_ui->lineEditOutputCardMCU, tr("MCU固件(*.bin)"));
}

void UpgradeWidget::on_pushButtonBrowserOutputCardFPGA_clicked()
{
    browse(m_ui->lineEditOutputCardFPGA, tr("FPGA固件(*.bit)"));
}

void UpgradeWidget::on_pushButtonBrowserFront_clicked()
{
    browse(m_ui->lineEditFront, tr("MCU固件(*.bin)"));
}

// The three control card handlers clear the other two groups. setChecked() does not emit
// clicked(), so they do not set each other off. Clicking a checked group unchecks it and leaves
// none chosen.
void UpgradeWidget::on_groupBoxCtrlCardMCU_clicked()
{
    m_ui->groupBoxCtrlCardFPGA->setChecked(false);
    m_ui->groupBoxCtrlCardHISI->setChecked(false);
}

void UpgradeWidget::on_groupBoxCtrlCardFPGA_clicked()
{
    m_ui->groupBoxCtrlCardMCU->setChecked(false);
    m_ui->groupBoxCtrlCardHISI->setChecked(false);
}

void UpgradeWidget::on_groupBoxCtrlCardHISI_clicked()
{
    m_ui->groupBoxCtrlCardMCU->setChecked(false);
    m_ui->groupBoxCtrlCardFPGA->setChecked(false);
}

// With two groups the other one takes the opposite state, so exactly one is checked after a click,
// even when the click unchecked this one. The output card handlers work the same way.
void UpgradeWidget::on_groupBoxInputCardMCU_clicked()
{
    m_ui->groupBoxInputCardFPGA->setChecked(!m_ui->groupBoxInputCardMCU->isChecked());
}

void UpgradeWidget::on_groupBoxInputCardFPGA_clicked()
{
    m_ui->groupBoxInputCardMCU->setChecked(!m_ui->groupBoxInputCardFPGA->isChecked());
}

void UpgradeWidget::on_groupBoxOutputCardMCU_clicked()
{
    m_ui->groupBoxOutputCardFPGA->setChecked(!m_ui->groupBoxOutputCardMCU->isChecked());
}

void UpgradeWidget::on_groupBoxOutputCardFPGA_clicked()
{
    m_ui->groupBoxOutputCardMCU->setChecked(!m_ui->groupBoxOutputCardFPGA->isChecked());
}

// Runs on the operator's clicks only; the setChecked() calls elsewhere in the page leave the
// selection alone.
void UpgradeWidget::on_checkBoxAllInputCard_clicked()
{
    if (m_ui->checkBoxAllInputCard->isChecked())
        m_ui->listWidgetInputCard->selectAll();
    else
        m_ui->listWidgetInputCard->clearSelection();
}

void UpgradeWidget::on_checkBoxAllOutputCard_clicked()
{
    if (m_ui->checkBoxAllOutputCard->isChecked())
        m_ui->listWidgetOutputCard->selectAll();
    else
        m_ui->listWidgetOutputCard->clearSelection();
}

void UpgradeWidget::on_listWidgetInputCard_itemClicked(QListWidgetItem *item)
{
    Q_UNUSED(item)
    QListWidget *list = m_ui->listWidgetInputCard;
    // The count test matters for an empty list, where 0 selected of 0 would otherwise tick the
    // box.
    m_ui->checkBoxAllInputCard->setChecked(list->count() > 0 && list->selectedItems().size() == list->count());
}

void UpgradeWidget::on_listWidgetOutputCard_itemClicked(QListWidgetItem *item)
{
    Q_UNUSED(item)
    QListWidget *list = m_ui->listWidgetOutputCard;
    m_ui->checkBoxAllOutputCard->setChecked(list->count() > 0 && list->selectedItems().size() == list->count());
}
