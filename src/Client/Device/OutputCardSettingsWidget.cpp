/*
 * Shows one output port and changes its settings through ProcLinkManage. setIndex() has to come
 * first: it copies the port's record into m_port and fills the controls. A slot that changes a
 * setting sends it to the processor and updates m_port once it is accepted; a refused video mode,
 * mute or resolution is put back on screen. When the output cards change, refreshPort() takes the
 * record again.
 */
#include "OutputCardSettingsWidget.h"

#include "Common/CommandTextValidator.h"
#include "Common/MessageBoxDialog.h"
#include "Common/NameLength.h"
#include "PortRename.h"
#include "ProcLinkManage.h"
#include "RallBlockSignal.h"
#include "ResolutionManager.h"
#include "Common/WheelGuard.h"
#include "ui_OutputCardSettingsWidget.h"

#include <QDebug>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>

OutputCardSettingsWidget::OutputCardSettingsWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::OutputCardSettingsWidget)
{
    // setupUi() also connects the on_... slots by name, so renaming a control in the form or a
    // slot here cuts the link without a compile error.
    m_ui->setupUi(this);
    m_ui->lineEditName->setValidator(new CommandTextValidator(m_ui->lineEditName));
    // A turn of the wheel over a combo box must not send a command: it scrolls the panel.
    WheelGuard::install(m_ui->comboBoxVideoMode, WheelGuard::Take::Never);
    WheelGuard::install(m_ui->comboBoxResolution, WheelGuard::Take::Never);
    // Queued, so refreshPort() runs from the event loop and not in the middle of the code that
    // emitted the signal.
    connect(ProcLinkManage::getInstance(), &ProcLinkManage::outputcardChanged, this,
            &OutputCardSettingsWidget::refreshPort, Qt::QueuedConnection);
}

OutputCardSettingsWidget::~OutputCardSettingsWidget()
{
    delete m_ui;
}

// The check boxes are set without a block because their slots listen to clicked(), which
// setChecked() does not emit. The combo slots listen to currentIndexChanged(), so without the
// blocks merely opening a page would send commands.
void OutputCardSettingsWidget::setIndex(int port)
{
    ProcLinkManage *link = ProcLinkManage::getInstance();
    m_port = link->getOutputCardPortInfo(port);
    m_ui->lineEditName->setText(m_port.displayName());
    m_ui->labelCardType->setText(NET_SDK::getDefaultCardName(static_cast<NET_SDK::_CARD_TYPE>(m_port.type)));
    {
        RallBlockSignal block(m_ui->comboBoxVideoMode);
        m_ui->comboBoxVideoMode->setCurrentIndex(m_port.videoMode);
    }
    if (m_port.type == NET_SDK::DVI)
        applyVideoModeAudio(m_port.videoMode);
    m_ui->checkBoxMuteDigit->setChecked(m_port.audio.dmute);
    m_ui->checkBoxMuteAnalog->setChecked(m_port.audio.amute);
    if (link->isMatrix()) {
        m_ui->groupBoxOutputSettings->show();
        RallBlockSignal block(m_ui->comboBoxResolution);
        m_ui->comboBoxResolution->clear();
        // The first item added to an empty combo becomes current by itself, so a port whose ores
        // matches no listed index shows item 0; an empty list leaves -1.
        for (const NET_SDK::RESOLUTION_INFO &resolution : ResolutionManager::getInstance()->itemList()) {
            m_ui->comboBoxResolution->addItem(resolution.name, resolution.index);
            if (resolution.index == m_port.ores)
                m_ui->comboBoxResolution->setCurrentIndex(m_ui->comboBoxResolution->count() - 1);
        }
        // A row number, not a resolution index: the row to go back to when a later choice is
        // refused.
        m_resolutionShown = m_ui->comboBoxResolution->currentIndex();
    } else {
        m_ui->groupBoxOutputSettings->hide();
    }
    m_ui->pushButtonGetEdid->setEnabled(m_port.signal);
}

// The EDID button is the one control redrawn; the name, mode, mutes and resolution on screen stay
// until setIndex() is called, so a name being typed is not lost.
void OutputCardSettingsWidget::refreshPort()
{
    m_port = ProcLinkManage::getInstance()->getOutputCardPortInfo(m_port.index);
    m_ui->pushButtonGetEdid->setEnabled(m_port.signal);
}

void OutputCardSettingsWidget::setAudioModeLayout(int mode)
{
    for (QWidget *row : std::initializer_list<QWidget *>{(m_ui->labelMuteDigitTitle), m_ui->checkBoxMuteDigit,
                         m_ui->labelMuteAnalogTitle, m_ui->checkBoxMuteAnalog})
        row->show();
    if (mode == 0) {
        m_ui->labelMuteAnalogTitle->hide();
        m_ui->checkBoxMuteAnalog->hide();
    } else if (mode == 1) {
        m_ui->labelMuteDigitTitle->hide();
        m_ui->checkBoxMuteDigit->hide();
    }
    m_ui->groupBoxAudio->show();
}

void OutputCardSettingsWidget::applyVideoModeAudio(int mode)
{
    // A DVI card carries audio only in HDMI mode, and then only digital.
    if (mode == 1)
        setAudioModeLayout(0);
    else
        m_ui->groupBoxAudio->hide();
}

void OutputCardSettingsWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Runs once the event loop is reached again and uses the m_port of that moment, so a
    // setIndex() made right after show() still counts. The call is dropped if the page is
    // destroyed first.
    QTimer::singleShot(0, this, [this] {
        const NET_SDK::CARD_SLOT_INFO card = ProcLinkManage::getInstance()->getOutputCardInfo(m_port.card);
        m_ui->labelHardVer->setText(QStringLiteral("V%1").arg(card.hw));
        m_ui->labelFpgaVer->setText(QStringLiteral("V%1").arg(card.fpga));
        m_ui->labelSoftVer->setText(QStringLiteral("V%1").arg(card.mcu));
    });
}

void OutputCardSettingsWidget::on_lineEditName_textChanged(const QString &text)
{
    keepWithinBytes(m_ui->lineEditName, text);
}

void OutputCardSettingsWidget::on_pushButtonRename_clicked()
{
    renamePort(m_ui->lineEditName, m_port);
}

// The change goes out in a copy, so m_port still holds the old mode for the way back. With mode 0
// held and 1 refused, the combo returns to 0 and the audio rows are not touched.
void OutputCardSettingsWidget::on_comboBoxVideoMode_currentIndexChanged(int index)
{
    NET_SDK::CARD_PORT_INFO changed = m_port;
    changed.videoMode = index;
    if (!ProcLinkManage::getInstance()->setOutputCardVideoMode(changed)) {
        // The combo goes back to the mode the processor keeps.
        {
            RallBlockSignal block(m_ui->comboBoxVideoMode);
            m_ui->comboBoxVideoMode->setCurrentIndex(m_port.videoMode);
        }
        MessageBoxDialog::error(nullptr, tr("Setting failed!"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    m_port = changed;
    if (m_port.type == NET_SDK::DVI)
        applyVideoModeAudio(index);
}

// Type 1 picks the digital mute, any other value the analogue one; the second flag travels along
// unchanged. The click has already flipped the box, so a refusal sets it to !checked, and
// setChecked() emits no clicked() that would lead back here.
void OutputCardSettingsWidget::setMute(int type, bool checked)
{
    NET_SDK::CARD_AUDIO_INFO audio = m_port.audio;
    (type == 1 ? audio.dmute : audio.amute) = checked;
    if (!ProcLinkManage::getInstance()->setOutputAudioMute(m_port.index, type, audio)) {
        // The box shows again what the processor keeps.
        (type == 1 ? m_ui->checkBoxMuteDigit : m_ui->checkBoxMuteAnalog)->setChecked(!checked);
        MessageBoxDialog::error(nullptr, tr("设置音频参数失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    m_port.audio = audio;
}

void OutputCardSettingsWidget::on_checkBoxMuteDigit_clicked(bool checked)
{
    setMute(1, checked);
}

void OutputCardSettingsWidget::on_checkBoxMuteAnalog_clicked(bool checked)
{
    setMute(2, checked);
}

void OutputCardSettingsWidget::on_pushButtonOpen_clicked()
{
    // Status 0 switches the output on; 1, in the slot below, switches it off.
    if (ProcLinkManage::getInstance()->setOutputStatus(m_port.index, 0))
        MessageBoxDialog::success(nullptr, tr("打开输出成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
    else
        MessageBoxDialog::error(nullptr, tr("打开输出失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
}

void OutputCardSettingsWidget::on_pushButtonClose_clicked()
{
    if (ProcLinkManage::getInstance()->setOutputStatus(m_port.index, 1))
        MessageBoxDialog::success(nullptr, tr("关闭输出成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
    else
        MessageBoxDialog::error(nullptr, tr("关闭输出失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
}

void OutputCardSettingsWidget::on_comboBoxResolution_currentIndexChanged(int index)
{
    if (index < 0)
        return;
    const int resolution = m_ui->comboBoxResolution->itemData(index).toInt();
    if (!ProcLinkManage::getInstance()->setOutputResolution(m_port.index, resolution)) {
        {
            RallBlockSignal block(m_ui->comboBoxResolution);
            m_ui->comboBoxResolution->setCurrentIndex(m_resolutionShown);
        }
        MessageBoxDialog::error(nullptr, tr("设置输出分辨率失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    m_port.ores = resolution;
    m_resolutionShown = index;
    MessageBoxDialog::success(nullptr, tr("设置输出分辨率成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
}

void OutputCardSettingsWidget::on_pushButtonGetEdid_clicked()
{
    QByteArray edid;
    // Read before a file name is asked for, so a failed read ends before the file dialog opens.
    if (!ProcLinkManage::getInstance()->getOutputEdid(m_port.index, edid)) {
        MessageBoxDialog::error(nullptr, tr("获取输出EDID失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    QString filter = tr("EDID文件(*.bin)");
    QString name = QFileDialog::getSaveFileName(this, tr("导出EDID"), QString(), filter, &filter);
    if (name.isEmpty())
        return;
    // A name typed without a suffix takes the one between the last dot and the closing bracket of
    // the filter: "port1" becomes "port1.bin", while "port1.dat" stays.
    if (QFileInfo(name).suffix().isEmpty()) {
        const int dot = filter.lastIndexOf(QLatin1Char('.'));
        const int close = filter.lastIndexOf(QLatin1Char(')'));
        if (dot >= 0 && close > dot)
            name += filter.mid(dot, close - dot);
    }
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        MessageBoxDialog::error(nullptr, tr("打开文件失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // QFile buffers its writes, so a full disk may show only when close() flushes. Hence error()
    // is read after close(), and an incomplete file is removed.
    const qint64 written = file.write(edid);
    file.close();
    if (written != edid.size() || file.error() != QFileDevice::NoError) {
        file.remove();
        MessageBoxDialog::error(nullptr, tr("打开文件失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    qDebug() << "EDID " << edid.size();
    MessageBoxDialog::success(nullptr, tr("导出输出EDID成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
}
