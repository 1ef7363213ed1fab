/*
 * Fills the page of one input port from a copy of its record, m_port, and turns the user's edits
 * into commands to ProcLinkManage and UploadManager. setIndex() must run first, as the handlers
 * take the port index and the current values from that copy. Mute, volume, caption placement and
 * EDID changes enter it only after the command succeeded, and a refused mute, volume or EDID
 * choice is put back on its control. Font, colours and transparency are kept in the copy at once
 * and handed over by a later upload or save. Code that fills controls avoids signals that would
 * send commands again.
 */
#include "InputCardSettingsWidget.h"

#include "Common/CWaitMask.h"
#include "Common/CommandTextValidator.h"
#include "Common/CustomColorDialog.h"
#include "Common/CustomFontDialog.h"
#include "Common/WaitScope.h"
#include "Edid/DetailedEdidWidget.h"
#include "Helper.h"
#include "HisiCommunication.h"
#include "Common/PageFeedback.h"
#include "Common/MessageBoxDialog.h"
#include "Common/NameLength.h"
#include "PortRename.h"
#include "ProcLinkManage.h"
#include "RallBlockSignal.h"
#include "UploadManager.h"
#include "Common/WheelGuard.h"
#include "ui_InputCardSettingsWidget.h"

#include <QBitArray>
#include <cmath>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace {

// An ARGB pixel below this is dark: opaque, and at most 0x8F in red, then green, then blue.
constexpr quint32 kDarkBelow = 0xFF8F8F90u;

// Built-in EDIDs of the selectable numbers 1 to 6.
const char *const kBuiltInEdids[] = {"1920x1200@60", "1920x1080@60", "1400x1050@60",
                                     "1360x768@60", "1280x720@60", "1024x768@60"};

// The caption as the processor gets it: black text on white in a label of its natural size,
// the width padded on the right to whole 32-bit words.
void prepareCaptionLabel(QLabel *label, const QString &text, const QFont &font)
{
    label->setStyleSheet(QStringLiteral("QLabel{background-color: white;color: black; font-size: %1pt; padding: 0px; "
                                        "border: 0px; margin: 0px;}")
                             .arg(font.pointSize()));
    label->setFont(font);
    label->setText(text);
    // The label's own size: adjustSize() would keep a window within two thirds of the screen.
    const QSize natural = label->sizeHint();
    // Rounds up to the next multiple of 32: a natural width of 100 gives 131 / 32 = 4, so 128,
    // while 128 itself stays 128. The integer division has to come before the multiplication.
    label->resize((natural.width() + 31) / 32 * 32, natural.height());
}

// Turns a mouse position into the nearest slider value. With a range of 0 to 100 on a slider 200
// pixels wide, a step is 2 pixels, so x = 51 gives floor(25.5 + 0.5) = 26. An empty range or a
// slider without width returns the minimum, which avoids a division by zero. The result is not
// limited to the range here.
int valueAt(const QSlider *slider, qreal x)
{
    const int span = slider->maximum() - slider->minimum();
    if (span <= 0 || slider->width() <= 0)
        return slider->minimum();
    const double step = double(slider->width()) / span;
    return int(std::floor(qRound(x) / step + 0.5));
}

} // namespace

InputCardSettingsWidget::InputCardSettingsWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::InputCardSettingsWidget)
{
    m_ui->setupUi(this);
    m_ui->lineEditName->setValidator(new CommandTextValidator(m_ui->lineEditName));
    // The caption text is followed by the font family in "{Ifontpara:": a comma would shift it.
    m_ui->lineEditOSD->setValidator(new CommandTextValidator(QStringLiteral(","), m_ui->lineEditOSD));
    // The filters let sliderEvent() take over the mouse, so that dragging a slider does not send a
    // command for each value passed.
    m_ui->horizontalSliderVolumeDigit->installEventFilter(this);
    m_ui->horizontalSliderVolumeAnalog->installEventFilter(this);
    // The EDID choice changes only by an explicit pick; the wheel scrolls the panel.
    WheelGuard::install(m_ui->comboBoxEdid, WheelGuard::Take::Never);
    // Queued, so the list is rebuilt from the event loop and not in the middle of the code that
    // emits the signal.
    connect(ProcLinkManage::getInstance(), &ProcLinkManage::outputcardChanged, this,
            &InputCardSettingsWidget::refrushEdidList, Qt::QueuedConnection);
}

InputCardSettingsWidget::~InputCardSettingsWidget()
{
    delete m_ui;
}

void InputCardSettingsWidget::setIndex(int port)
{
    ProcLinkManage *link = ProcLinkManage::getInstance();
    m_port = link->getInputCardPortInfo(port);
    if (m_port.signal) {
        // The record is read again after the resolution query, so that the size and scan mode
        // shown come from the later copy.
        link->getResolution(port);
        m_port = link->getInputCardPortInfo(port);
        m_pictureSize = QSize(m_port.width, m_port.height);
        m_ui->labelResolution->setText(QStringLiteral("%1x%2%3")
                                           .arg(m_port.width)
                                           .arg(m_port.height)
                                           .arg(m_port.scanMode != 0 ? QStringLiteral("I") : QStringLiteral("P")));
    } else {
        // Without a signal there is no real picture size, so the caption is placed within an
        // assumed 1920x1080 when it is saved.
        m_pictureSize = QSize(1920, 1080);
        m_ui->labelResolution->setText(tr("无信号"));
    }
    m_ui->lineEditName->setText(m_port.displayName());
    if (link->isMatrix()) {
        m_ui->widgetEdidMatrix->show();
        refrushEdidList();
    } else {
        m_ui->widgetEdidMatrix->hide();
    }

    const NET_SDK::CARD_OSD_INFO &osd = m_port.osd;
    m_ui->lineEditOSD->setText(osd.content);
    // A caption marked visible but never uploaded shows as off, since there is no bitmap to
    // display.
    m_ui->checkBoxOSD->setChecked(osd.uploadFlag && osd.visible);
    m_ui->checkBoxBackGroundTransparent->setChecked(osd.transparent);
    m_ui->spinBoxX->setValue(osd.x);
    m_ui->spinBoxY->setValue(osd.y);
    m_ui->lineEditIP->setText(m_port.ip);
    m_ui->labelDecoderVer->setText(QStringLiteral("V%1").arg(m_port.extVer));

    m_ui->labelCardType->setText(NET_SDK::getDefaultCardName(static_cast<NET_SDK::_CARD_TYPE>(m_port.type)));
    // Must come before the mute boxes and the mode label are filled, because for some card types
    // it forces a mute flag in m_port.audio that both of them read.
    applyRowsByType();
    showVolume(m_ui->horizontalSliderVolumeDigit, m_ui->labelVolumeDigit, m_port.audio.dgain);
    showVolume(m_ui->horizontalSliderVolumeAnalog, m_ui->labelVolumeAnalog, m_port.audio.again);
    // setChecked() does not emit clicked(), which the mute handlers listen to, so showing the
    // stored flags sends nothing. The sliders' handlers listen to valueChanged() and therefore
    // need the blocking in showVolume().
    m_ui->checkBoxMuteDigit->setChecked(m_port.audio.dmute);
    m_ui->checkBoxMuteAnalog->setChecked(m_port.audio.amute);
    refreshAudioMode();

    loadDefaultEdid();

    const NET_SDK::CARD_SLOT_INFO card = link->getInputCardInfo(m_port.card);
    m_ui->labelHardVer->setText(QStringLiteral("V%1").arg(card.hw));
    m_ui->labelFpgaVer->setText(QStringLiteral("V%1").arg(card.fpga));
    m_ui->labelSoftVer->setText(QStringLiteral("V%1").arg(card.mcu));
    preview();
}

void InputCardSettingsWidget::applyRowsByType()
{
    m_ui->groupBoxNetwork->hide();
    m_ui->labelDecoderVerTitle->hide();
    m_ui->labelDecoderVer->hide();
    switch (m_port.type) {
    case NET_SDK::IP_DECODER:
        m_ui->groupBoxNetwork->show();
        m_ui->labelDecoderVerTitle->show();
        m_ui->labelDecoderVer->show();
        for (QWidget *row : std::initializer_list<QWidget *>{(m_ui->labelMuteDigitTitle), m_ui->checkBoxMuteDigit,
                             m_ui->labelVolumeDigitTitle, m_ui->horizontalSliderVolumeDigit, m_ui->labelVolumeDigit})
            row->hide();
        m_ui->groupBoxEdid->hide();
        // A decoder card has no digital audio: the mode label counts it as muted.
        m_port.audio.dmute = true;
        break;
    case NET_SDK::SDI:
        for (QWidget *row : std::initializer_list<QWidget *>{(m_ui->labelMuteAnalogTitle), m_ui->checkBoxMuteAnalog,
                             m_ui->labelVolumeAnalogTitle, m_ui->horizontalSliderVolumeAnalog, m_ui->labelVolumeAnalog})
            row->hide();
        m_ui->groupBoxEdid->hide();
        // With analogue forced to muted, the mode label depends on the digital flag alone: digital
        // when it is clear, off when it is set. setMute() and setVolume() copy this record, so the
        // forced flag is also part of what they pass on.
        m_port.audio.amute = true;
        break;
    case NET_SDK::DVI:
        m_ui->groupBoxAudio->hide();
        break;
    default:
        break;
    }
}

void InputCardSettingsWidget::loadDefaultEdid()
{
    // The editor starts from the card type's built-in EDID, staged as a file it may write back.
    QString source = QStringLiteral(":/edid/edid-")
                     + NET_SDK::getDefaultCardName(static_cast<NET_SDK::_CARD_TYPE>(m_port.type)).toLower();
    // Card types without an EDID resource of their own fall back to the HDMI one, so the editor
    // still has something to load.
    if (!QFile::exists(source)) {
        qWarning() << "文件不存在，使用HDMI EDID。" << source;
        source = QStringLiteral(":/edid/edid-hdmi");
    }
    const QString target = QDir(HisiCommunication::getInstance()->getTemporaryDir()).filePath(QStringLiteral("edid.bin"));
    // A file copied out of Qt's resources can be read-only, so owner write access is added for the
    // editor. A failed copy is only logged, and the import below is still tried.
    if (Helper::copyFileToPath(source, target, true))
        QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    else
        qDebug() << "copyFileToPath Fail" << source;
    m_ui->detailedEdidWidget->setIndex(m_port.index);
    if (!m_ui->detailedEdidWidget->Import(target))
        qWarning() << "导入默认EDID失败！";
}

// Rebuilds the choices, each carrying its EDID number as item data: 0 is the default, 1 to 6 are
// built in, 7 and 8 are the custom ones, and 9 upwards are outputs to learn from. Without device
// information the old list stays as it is.
void InputCardSettingsWidget::refrushEdidList()
{
    ProcLinkManage *link = ProcLinkManage::getInstance();
    const NET_SDK::PDEV_INFO dev = link->getDevInfo(false);
    if (!dev)
        return;
    const QString custom1 = dev->edidDef1Name;
    const QString custom2 = dev->edidDef2Name;
    // Clearing and filling a combo box moves its current index. Unblocked, each move would reach
    // on_comboBoxEdid_currentIndexChanged() and send an EDID command nobody asked for.
    RallBlockSignal block(m_ui->comboBoxEdid);
    m_ui->comboBoxEdid->clear();
    m_ui->comboBoxEdid->addItem(tr("默认"), 0);
    for (int k = 0; k < 6; ++k)
        m_ui->comboBoxEdid->addItem(QString::fromLatin1(kBuiltInEdids[k]), k + 1);
    m_ui->comboBoxEdid->addItem(custom1, 7);
    m_ui->comboBoxEdid->addItem(custom2, 8);
    // Only outputs with a card present and a signal are offered. Output index 3 is stored as 12,
    // and the selection handler subtracts 9 to get 3 back. If the port's current number belongs to
    // an output left out here, selectEdid() shows the default entry.
    for (NET_SDK::CARD_PORT_INFO output : link->getOutputCardPortList(false)) {
        if (NET_SDK::isCardPresent(output.type) && output.signal)
            m_ui->comboBoxEdid->addItem(output.displayName(), 9 + output.index);
    }
    selectEdid();
}

// Blocked for the same reason as the rebuild: after a refused choice this puts the old entry back,
// and that must not count as a new choice.
void InputCardSettingsWidget::selectEdid()
{
    const int found = m_ui->comboBoxEdid->findData(m_port.edid);
    RallBlockSignal block(m_ui->comboBoxEdid);
    m_ui->comboBoxEdid->setCurrentIndex(found >= 0 ? found : 0);
}

// The label names what is still heard, not what is muted: digital muted alone shows analogue,
// analogue muted alone shows digital, and neither muted shows mixed.
void InputCardSettingsWidget::refreshAudioMode()
{
    const bool d = m_port.audio.dmute;
    const bool a = m_port.audio.amute;
    if (d && a)
        m_ui->labelAudioMode->setText(tr("关闭"));
    else if (d)
        m_ui->labelAudioMode->setText(tr("模拟"));
    else if (a)
        m_ui->labelAudioMode->setText(tr("数字"));
    else
        m_ui->labelAudioMode->setText(tr("混音"));
}

// Shows a value the copy already holds, so the slider is blocked to keep setVolume() from running.
// The number is padded to two characters: 5 becomes a space and a 5.
void InputCardSettingsWidget::showVolume(QSlider *slider, QLabel *label, int value)
{
    RallBlockSignal block(slider);
    slider->setValue(value);
    label->setText(QStringLiteral("%1").arg(value, 2));
}

// Draws only from m_port.osd, so a newly picked font or colour can be seen before anything is
// sent. The label states the caption's real point size, while the text itself appears at the
// page's size.
void InputCardSettingsWidget::preview()
{
    const NET_SDK::CARD_OSD_INFO &osd = m_port.osd;
    const QString background = osd.transparent ? QStringLiteral("transparent") : osd.background.name();
    m_ui->lineEditOSD->setStyleSheet(
        QStringLiteral("background-color: %1;color: %2;").arg(background, osd.foreground.name()));
    QPalette palette = m_ui->lineEditOSD->palette();
    palette.setBrush(QPalette::Base, osd.transparent ? QBrush(Qt::transparent) : QBrush(osd.background));
    m_ui->lineEditOSD->setPalette(palette);
    m_ui->labelCurrentFont->setText(tr("字体：%1 | 大小：%2").arg(osd.font.family()).arg(osd.font.pointSize()));
    // Family and style of the caption at the page's own size.
    QFont shown = osd.font;
    shown.setPointSize(font().pointSize());
    m_ui->labelCurrentFont->setFont(shown);
    m_ui->lineEditOSD->setFont(shown);
}

// Replaces the slider's own mouse handling; returning true keeps the event from the slider. Press
// and move only change what is shown, and the release reports the final value once. While the page
// is disabled everything except painting is swallowed.
bool InputCardSettingsWidget::sliderEvent(QSlider *slider, QEvent *event)
{
    QLabel *label = slider == m_ui->horizontalSliderVolumeDigit ? m_ui->labelVolumeDigit : m_ui->labelVolumeAnalog;
    if (!isEnabled())
        return event->type() != QEvent::Paint;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        int value = valueAt(slider, mouse->localPos().x());
        if (event->type() == QEvent::MouseMove)
            value = qBound(slider->minimum(), value, slider->maximum());
        // Blocked so that no volume command goes out during the drag. The label reads the value
        // back from the slider, because setValue() limits a press outside the range.
        RallBlockSignal block(slider);
        slider->setValue(value);
        label->setText(QStringLiteral("%1").arg(slider->value(), 2));
        return true;
    }
    case QEvent::MouseButtonRelease:
        label->setText(QStringLiteral("%1").arg(slider->value(), 2));
        // The earlier changes were silent, so the signal is emitted by hand to reach setVolume().
        // It also fires when the value ended where it began, and setVolume() drops that case.
        emit slider->valueChanged(slider->value());
        return true;
    // Swallowed because these would change the value outside the press, move and release sequence.
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

bool InputCardSettingsWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->horizontalSliderVolumeDigit || watched == m_ui->horizontalSliderVolumeAnalog)
        return sliderEvent(static_cast<QSlider *>(watched), event);
    return QWidget::eventFilter(watched, event);
}

void InputCardSettingsWidget::on_lineEditName_textChanged(const QString &text)
{
    // textChanged() also fires for setText(), so the limit applies to a name filled in by
    // setIndex() as well as to typing.
    keepWithinBytes(m_ui->lineEditName, text);
}

void InputCardSettingsWidget::on_lineEditOSD_textChanged(const QString &text)
{
    keepWithinBytes(m_ui->lineEditOSD, text);
}

void InputCardSettingsWidget::on_pushButtonRename_clicked()
{
    renamePort(m_ui->lineEditName, m_port);
}

void InputCardSettingsWidget::on_pushButtonOk_clicked()
{
    // Checked before the mask disables the window, so that the field can take the focus.
    const QString address = m_ui->lineEditIP->text().trimmed();
    if (address.isEmpty() || !Helper::isIP(address)) {
        PageFeedback::error(tr("IP地址不正确！"), __FILE__, __LINE__, Q_FUNC_INFO);
        m_ui->lineEditIP->setFocus();
        return;
    }
    // An unchanged address counts as success without a command, which spares the card a network
    // restart and the user the long pause.
    if (address == m_port.ip) {
        PageFeedback::info(tr("修改网络成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    CWaitMask wait(nullptr);
    if (!ProcLinkManage::getInstance()->setIpCardNetCfg(m_port.index, address, true)) {
        PageFeedback::error(tr("修改网络失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    m_port.ip = address;
    // The page can be deleted during the pause, so no member may be touched afterwards until this
    // pointer has been checked.
    QPointer<InputCardSettingsWidget> self(this);
    // The card restarts its network meanwhile.
    Helper::Sleep(m_decoderSettleMs);
    if (!self)
        return;
    MessageBoxDialog::success(nullptr, tr("修改网络成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
}

// Type 1 is digital and 2 is analogue. The change is made in a local copy that replaces
// m_port.audio only once the command is accepted, so on refusal the stored flags still match and
// only the box has to be flipped back.
void InputCardSettingsWidget::setMute(int type, bool checked)
{
    NET_SDK::CARD_AUDIO_INFO audio = m_port.audio;
    (type == 1 ? audio.dmute : audio.amute) = checked;
    if (!ProcLinkManage::getInstance()->setInputAudioMute(m_port.index, type, audio)) {
        (type == 1 ? m_ui->checkBoxMuteDigit : m_ui->checkBoxMuteAnalog)->setChecked(!checked);
        MessageBoxDialog::error(nullptr, tr("设置音频参数失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    m_port.audio = audio;
    refreshAudioMode();
}

// Uses the same type numbers as setMute(). A value equal to the stored one is ignored, so
// releasing the slider at 20 when 20 is stored sends nothing. After a refusal `stored` still
// refers to the old value, which goes back to the slider and its label.
void InputCardSettingsWidget::setVolume(int type, int value)
{
    int &stored = type == 1 ? m_port.audio.dgain : m_port.audio.again;
    if (value == stored)
        return;
    NET_SDK::CARD_AUDIO_INFO audio = m_port.audio;
    (type == 1 ? audio.dgain : audio.again) = value;
    if (!ProcLinkManage::getInstance()->setInputAudioVolume(m_port.index, type, audio)) {
        if (type == 1)
            showVolume(m_ui->horizontalSliderVolumeDigit, m_ui->labelVolumeDigit, stored);
        else
            showVolume(m_ui->horizontalSliderVolumeAnalog, m_ui->labelVolumeAnalog, stored);
        MessageBoxDialog::error(nullptr, tr("设置音频参数失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    m_port.audio = audio;
}

void InputCardSettingsWidget::on_checkBoxMuteDigit_clicked(bool checked)
{
    setMute(1, checked);
}

void InputCardSettingsWidget::on_checkBoxMuteAnalog_clicked(bool checked)
{
    setMute(2, checked);
}

void InputCardSettingsWidget::on_horizontalSliderVolumeDigit_valueChanged(int value)
{
    setVolume(1, value);
}

void InputCardSettingsWidget::on_horizontalSliderVolumeAnalog_valueChanged(int value)
{
    setVolume(2, value);
}

void InputCardSettingsWidget::on_pushButtonFont_clicked()
{
    CustomFontDialog dialog(nullptr);
    dialog.setCurrentFont(m_port.osd.font);
    // The processor takes point sizes up to 255.
    connect(&dialog, &CustomFontDialog::currentFontChanged, &dialog, [&dialog](QFont font) {
        // A size of 300 is set back to 255. If that emits the signal again, 255 fails this test
        // and the recursion ends.
        if (font.pointSize() >= 256) {
            font.setPointSize(255);
            dialog.setCurrentFont(font);
        }
    });
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Kept only in the copy for now. The font is drawn into the bitmap at upload, so saving the
    // caption's parameters alone does not redraw it.
    m_port.osd.font = dialog.getCurrentFont();
    preview();
}

void InputCardSettingsWidget::on_pushButtonForegroundColor_clicked()
{
    CustomColorDialog dialog(nullptr);
    dialog.setCurrentColor(m_port.osd.foreground);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_port.osd.foreground = dialog.getCurrentColor();
    preview();
}

void InputCardSettingsWidget::on_pushButtonBackgroundColor_clicked()
{
    CustomColorDialog dialog(nullptr);
    dialog.setCurrentColor(m_port.osd.background);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_port.osd.background = dialog.getCurrentColor();
    preview();
}

void InputCardSettingsWidget::on_checkBoxBackGroundTransparent_clicked(bool checked)
{
    // Changes the preview only; the processor gets the setting when the caption is saved.
    m_port.osd.transparent = checked;
    preview();
}

// Measures without rendering, through the same helper as captionBitmap(), so the width and height
// stored after an upload match the bitmap that was sent.
QSize InputCardSettingsWidget::captionSize(const QString &text, const QFont &font)
{
    QLabel label;
    prepareCaptionLabel(&label, text, font);
    return label.size();
}

QByteArray InputCardSettingsWidget::captionBitmap(const QString &text, const QFont &font,
                                                  const std::function<bool()> &betweenRows)
{
    QLabel label;
    prepareCaptionLabel(&label, text, font);
    const int w = label.width();
    const int h = label.height();
    // Multiplied as 64-bit so that a very long text cannot overflow the product. A caption of 1024
    // x 64 is exactly 65536 pixels and passes; 1056 x 64 is 67584 and is rejected.
    if (qint64(w) * h > kMaxCaptionPixels || w <= 0 || h <= 0)
        return QByteArray();
    QPixmap pixmap(w, h);
    {
        // The inner block ends the painter before the pixmap is converted, as a pixmap must not be
        // read while it is still being painted on.
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        label.render(&painter, QPoint(0, 0), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    // The rows follow each other without gaps. As the width is a multiple of 32, each row fills
    // whole bytes: at 128 pixels a row takes 16 bytes and the second starts at bit 128.
    QBitArray bits(w * h);
    for (int y = 0; y < h; ++y) {
        // In ARGB32 each pixel is one number with alpha on top, so a single comparison decides.
        // Smoothed text edges are grey: 0xFF8F8F8F becomes 1, while 0xFF909090 becomes 0.
        const auto *row = reinterpret_cast<const quint32 *>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            bits.setBit(y * w + x, row[x] < kDarkBelow);
        if (betweenRows && !betweenRows())
            return QByteArray();
    }
    return Helper::bitsToBytes(bits);
}

// Runs in a fixed order: check the text and size, hide the present caption, render, upload, then
// save the parameters. An oversized caption is refused before the hiding step, so the present one
// stays as it was.
void InputCardSettingsWidget::on_pushButtonUploadOSD_clicked()
{
    const QString text = m_ui->lineEditOSD->text().trimmed();
    if (text.isEmpty()) {
        m_ui->lineEditOSD->setFocus();
        MessageBoxDialog::error(nullptr, tr("请填写字幕内容！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    WaitScope wait(this);
    if (!wait)
        return;
    ProcLinkManage *link = ProcLinkManage::getInstance();
    // Copied because events run while the bitmap is made, and m_port may change or disappear in
    // that time.
    const QFont font = m_port.osd.font;
    const QSize size = captionSize(text, font);
    if (qint64(size.width()) * size.height() > kMaxCaptionPixels) {
        MessageBoxDialog::error(nullptr, tr("字幕数据大小超越了存储空间！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    if (!link->setInputCardOSDVisable(m_port.index, false)) {
        MessageBoxDialog::error(nullptr, tr("关闭OSD失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // Box and copy follow the accepted command at once, so if a later step fails they still show
    // the caption as off.
    m_ui->checkBoxOSD->setChecked(false);
    m_port.osd.visible = false;

    // The window keeps painting while the bitmap is made; the page may go meanwhile.
    const QByteArray bitmap = captionBitmap(text, font, [&wait] {
        QCoreApplication::processEvents();
        // Captures only the wait object, not the page: processing events may delete the page, and
        // alive() then stops the rendering.
        return wait.alive();
    });
    // Separates a page that has gone from a real failure, since both give an empty bitmap. Nothing
    // of the page may be used before this check.
    if (!wait)
        return;
    if (bitmap.isEmpty() || !UploadManager::getInstance()->uploadOSD(m_port.index, bitmap)) {
        MessageBoxDialog::error(nullptr, tr("上传OSD失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    m_port.osd.content = text;
    // The save step refuses to run without this flag and needs the new width and height to keep
    // the caption inside the picture.
    m_port.osd.uploadFlag = true;
    m_port.osd.w = size.width();
    m_port.osd.h = size.height();
    // The save step reads visibility and position from the controls, so they are set first: shown,
    // in the top left corner.
    m_ui->checkBoxOSD->setChecked(true);
    m_ui->spinBoxX->setValue(0);
    m_ui->spinBoxY->setValue(0);
    qDebug() << "输入卡字幕上传成功！";
    on_pushButtonSaveOSD_clicked();
}

void InputCardSettingsWidget::on_pushButtonSaveOSD_clicked()
{
    if (!m_port.osd.uploadFlag) {
        MessageBoxDialog::error(nullptr, tr("请先上传字幕！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // Edited as a copy, so a refusal leaves m_port unchanged. The visibility box has no handler of
    // its own and takes effect only here.
    NET_SDK::CARD_PORT_INFO record = m_port;
    NET_SDK::CARD_OSD_INFO &osd = record.osd;
    osd.visible = m_ui->checkBoxOSD->isChecked();
    osd.transparent = m_ui->checkBoxBackGroundTransparent->isChecked();
    // Inside the input picture, x even; never left of or above it, so what the boxes show is
    // what the processor gets.
    int x = m_ui->spinBoxX->value();
    int y = m_ui->spinBoxY->value();
    // For a 1920 wide picture and a 256 wide caption, x = 1800 would end at 2056 and becomes 1664.
    // A caption wider than the picture gives a negative x, which the limit to 0 further down
    // catches.
    if (x + osd.w > m_pictureSize.width())
        x = m_pictureSize.width() - osd.w;
    if (y + osd.h > m_pictureSize.height())
        y = m_pictureSize.height() - osd.h;
    // Rounds down, so 101 becomes 100; rounding up could push the caption past the right edge
    // again.
    if (x % 2 != 0)
        x -= 1;
    x = qMax(0, x);
    y = qMax(0, y);
    m_ui->spinBoxX->setValue(x);
    m_ui->spinBoxY->setValue(y);
    // Read back from the boxes because a spin box limits what it is given to its own range.
    osd.x = m_ui->spinBoxX->value();
    osd.y = m_ui->spinBoxY->value();
    if (!ProcLinkManage::getInstance()->setOSDPara(record)) {
        MessageBoxDialog::error(nullptr, tr("设置OSD参数失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    m_port = record;
    qDebug() << "设置OSD参数成功！";
}

void InputCardSettingsWidget::on_comboBoxEdid_currentIndexChanged(int index)
{
    // A combo box reports -1 when it has no current item.
    if (index < 0)
        return;
    ProcLinkManage *link = ProcLinkManage::getInstance();
    // The number comes from the item data, not the row, because outputs may be skipped: if only
    // outputs 0 and 3 are listed, they stand in rows 9 and 10 but carry 9 and 12.
    const int number = m_ui->comboBoxEdid->itemData(index).toInt();
    if (number > 8) {
        if (!link->setInputEdidLearn(m_port.index, number - 9)) {
            // m_port.edid still holds the previous number here, so this returns the box to the
            // former choice.
            selectEdid();
            MessageBoxDialog::error(nullptr, tr("EDID学习失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
            return;
        }
    } else if (!link->setInputEdid(m_port.index, number)) {
        selectEdid();
        MessageBoxDialog::error(nullptr, tr("设置EDID失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // A learnt EDID keeps its number with the 9 included, the form selectEdid() looks for in the
    // list.
    m_port.edid = number;
    MessageBoxDialog::success(nullptr, tr("设置EDID成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
}
