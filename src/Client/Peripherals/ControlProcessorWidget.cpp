/*
 * Turns clicks, slider moves and pad presses into comma-separated text commands and shows the
 * host's replies on the same controls. Outgoing text passes through sendCommand() to the shared
 * ProcLinkManage instance, and a failed send is reported to the operator. Replies come back
 * through a queued signal into recvExctrlData(), which updates the set-point, brightness or alarm
 * display, or shows the text as a message. Many commands take their number or word from the end of
 * a control's object name, so renaming a control in the form changes what is sent. The labels and
 * sliders themselves hold the current values.
 */
#include "ControlProcessorWidget.h"

#include "DeviceButton.h"
#include "Common/PageFeedback.h"
#include "ProcLinkManage.h"
#include "RallBlockSignal.h"
#include "ui_ControlProcessorWidget.h"

#include <QDebug>

namespace {

// The central-control host listens at this rate.
constexpr int kCentralControlRate = 115200;
constexpr int kThermometerMin = 16;
constexpr int kThermometerMax = 30;

const QChar kDegree(0x2103); // ℃

// A number field of a reply: decimal, surrounding white space (a trailing CR LF) ignored.
bool readNumber(const QStringRef &field, int *value)
{
    // toInt() yields 0 for an empty or non-numeric field, so callers must go by the returned flag
    // and not by the value: "24\r\n" gives 24 and true, "abc" gives 0 and false.
    bool ok = false;
    *value = field.trimmed().toInt(&ok, 10);
    return ok;
}

// The most of a reply that the log and the toasts show: the host's replies are short lines, and
// a long one must not hold the thread while a toast lays it out.
constexpr int kShownLength = 1024;

QString cut(const QString &text)
{
    return text.size() <= kShownLength ? text : text.left(kShownLength) + QChar(0x2026);
}

// Reply text for one log line: control characters as escapes, so that a reply's CR LF cannot
// start a line of its own in the log file.
QString escaped(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        // The line and paragraph separators are not in the control category, so they are named
        // separately; they come out as \x2028 and \x2029, since the width of 2 below is only a
        // minimum.
        if (c.category() != QChar::Other_Control && c != QChar::LineSeparator && c != QChar::ParagraphSeparator)
            shown.append(c);
        else if (c == QLatin1Char('\r'))
            shown.append(QLatin1String("\\r"));
        else if (c == QLatin1Char('\n'))
            shown.append(QLatin1String("\\n"));
        else
            shown.append(QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0')));
    }
    return shown;
}

// Field `index` (from 0) of a comma-separated reply, without splitting the whole reply.
QStringRef field(const QString &text, int index, bool *present)
{
    // Each round moves `from` just past the next comma. For "alarm,1,door" and index 1, `from`
    // becomes 6, the next comma is at 7, and the result is the one character "1".
    int from = 0;
    for (int i = 0; i < index; ++i) {
        const int comma = text.indexOf(QLatin1Char(','), from);
        if (comma < 0) {
            *present = false;
            return QStringRef();
        }
        from = comma + 1;
    }
    *present = true;
    const int end = text.indexOf(QLatin1Char(','), from);
    // A length of -1 takes the rest of the text, for the last field. The result points into
    // `text`, which must outlive it.
    return text.midRef(from, end < 0 ? -1 : end - from);
}

} // namespace

ControlProcessorWidget::ControlProcessorWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::ControlProcessorWidget)
{
    // The form has to be built first, since initConnect() and the lines after it use its widgets.
    initUi();
    initConnect();
    m_ui->widgetAlarm->setText(tr("正常"));
    m_ui->pushButton_1->click();
}

ControlProcessorWidget::~ControlProcessorWidget()
{
    delete m_ui;
}

void ControlProcessorWidget::initUi()
{
    // setupUi() also connects the on_<object>_<signal> slots by name, which is why initConnect()
    // lists only the others. Renaming such a slot or its object breaks the connection without a
    // compile error.
    m_ui->setupUi(this);
}

void ControlProcessorWidget::initConnect()
{
    connect(m_ui->widgetPTZ, &PTZWidget2::mousePressed, this, &ControlProcessorWidget::widgetPTZ_mousePressed);
    connect(m_ui->widgetPTZ, &PTZWidget2::mouseReleased, this, &ControlProcessorWidget::widgetPTZ_mouseReleased);
    // Queued: a reply that arrives during a request is handled once that request has returned.
    connect(ProcLinkManage::getInstance(), &ProcLinkManage::exctrlData, this, &ControlProcessorWidget::recvExctrlData,
            Qt::QueuedConnection);
}

// For a name ending in "_1_3" the result is 3. Without any "_" the search gives -1, so the whole
// name is tried as a number.
int ControlProcessorWidget::numberOf(const QObject *control)
{
    const QString name = control->objectName();
    return name.mid(name.lastIndexOf(QLatin1Char('_')) + 1).toInt(nullptr, 10);
}

QString ControlProcessorWidget::positionWord(PTZWidget2::Position position)
{
    switch (position) {
    case PTZWidget2::Up: return QStringLiteral("up");
    case PTZWidget2::Left: return QStringLiteral("left");
    case PTZWidget2::Down: return QStringLiteral("down");
    case PTZWidget2::Right: return QStringLiteral("right");
    case PTZWidget2::Center: return QStringLiteral("center");
    default: return QStringLiteral("none");
    }
}

// Sends the UTF-8 bytes of the command with no line ending added. The location arguments come from
// the calling slot, so the error report points there and not here.
bool ControlProcessorWidget::sendCommand(const QString &command, const char *file, int line, const char *function)
{
    if (ProcLinkManage::getInstance()->sendDataEx(command.toUtf8(), kCentralControlRate))
        return true;
    PageFeedback::error(tr("控制失败！"), file, line, function);
    return false;
}

// The label is the only place where the set-point is kept: "24℃" is cut before the sign and read
// as 24. showThermometer() must therefore keep writing the number first and the sign directly
// after it.
int ControlProcessorWidget::thermometer() const
{
    const QString text = m_ui->labelBrightnessThermometer->text();
    return text.left(text.indexOf(kDegree)).toInt(nullptr, 10);
}

void ControlProcessorWidget::showThermometer(int degrees)
{
    m_ui->labelBrightnessThermometer->setText(QStringLiteral("%1%2").arg(degrees).arg(kDegree));
}

void ControlProcessorWidget::showAlarmNormal()
{
    m_ui->widgetAlarm->setText(tr("正常"));
    m_ui->widgetAlarm->setButtonColor(DeviceButton::ButtonColor_Green);
}

void ControlProcessorWidget::on_buttonGroupTitle_buttonClicked(QAbstractButton *button)
{
    // Names count from 1 and pages from 0, so a button ending in "_1" opens page 0.
    m_ui->stackedWidget->setCurrentIndex(numberOf(button) - 1);
}

void ControlProcessorWidget::on_buttonGroupSmartHome_buttonClicked(QAbstractButton *button)
{
    // The group signals after the button has toggled, so isChecked() is already the new state:
    // button 3 switched on sends "ctrl_ev,3,1".
    sendCommand(QStringLiteral("ctrl_ev,%1,%2").arg(numberOf(button)).arg(button->isChecked() ? 1 : 0), __FILE__,
                __LINE__, Q_FUNC_INFO);
}

void ControlProcessorWidget::on_horizontalSlider_1_1_valueChanged(int value)
{
    // Only the "%1" is replaced and the last percent sign stays, so 40 shows as "40%".
    m_ui->labelBrightness->setText(QStringLiteral("%1%").arg(value));
    sendCommand(QStringLiteral("brightness,%1").arg(value), __FILE__, __LINE__, Q_FUNC_INFO);
}

void ControlProcessorWidget::on_toolButton_1_2_clicked()
{
    // The label moves one degree ahead of the host's answer and stops at 30, while the command
    // goes out even at the limit. It carries only the direction; a later thermometer reply sets
    // the label to the host's own value.
    const int degrees = thermometer();
    if (degrees < kThermometerMax)
        showThermometer(degrees + 1);
    sendCommand(QStringLiteral("thermometer,%1").arg(QStringLiteral("up")), __FILE__, __LINE__, Q_FUNC_INFO);
}

void ControlProcessorWidget::on_toolButton_1_1_clicked()
{
    // The same as the step up, with 16 as the lowest value shown.
    const int degrees = thermometer();
    if (degrees > kThermometerMin)
        showThermometer(degrees - 1);
    sendCommand(QStringLiteral("thermometer,%1").arg(QStringLiteral("down")), __FILE__, __LINE__, Q_FUNC_INFO);
}

void ControlProcessorWidget::on_pushButton_1_1_clicked()
{
    // The indicator turns green only once the command has been taken; after a failed send it keeps
    // showing the alarm.
    if (sendCommand(QStringLiteral("alarm,%1").arg(0), __FILE__, __LINE__, Q_FUNC_INFO))
        showAlarmNormal();
}

void ControlProcessorWidget::on_pushButton_1_2_clicked()
{
    // Changes the indicator only; no command is sent.
    m_ui->widgetAlarm->setText(tr("联动"));
    m_ui->widgetAlarm->setButtonColor(DeviceButton::ButtonColor_Blue);
}

void ControlProcessorWidget::on_buttonGroupPowerControl_buttonClicked(QAbstractButton *button)
{
    // "poweron" or "poweroff", from the button's name.
    const QString name = button->objectName();
    sendCommand(name.mid(name.lastIndexOf(QLatin1Char('_')) + 1).toLower(), __FILE__, __LINE__, Q_FUNC_INFO);
}

void ControlProcessorWidget::on_verticalSlider_1_valueChanged(int value)
{
    VolumeControl(1, value);
}

void ControlProcessorWidget::on_verticalSlider_2_valueChanged(int value)
{
    VolumeControl(2, value);
}

void ControlProcessorWidget::on_verticalSlider_3_valueChanged(int value)
{
    VolumeControl(3, value);
}

void ControlProcessorWidget::on_verticalSlider_4_valueChanged(int value)
{
    VolumeControl(4, value);
}

// Shared by the four volume sliders, whose slots pass their fixed channel: slider 2 at 35 sends
// "audio,volume,2,35".
void ControlProcessorWidget::VolumeControl(int channel, int value)
{
    sendCommand(QStringLiteral("audio,volume,%1,%2").arg(channel).arg(value), __FILE__, __LINE__, Q_FUNC_INFO);
}

void ControlProcessorWidget::on_buttonGroupMute_buttonClicked(QAbstractButton *button)
{
    sendCommand(QStringLiteral("audio,mute,%1,%2").arg(numberOf(button)).arg(button->isChecked() ? 1 : 0), __FILE__,
                __LINE__, Q_FUNC_INFO);
}

void ControlProcessorWidget::on_buttonGroupSwitch1_buttonClicked(QAbstractButton *button)
{
    // The button gives the first number and the group the second: button 3 sends "switch,3,1" here
    // and "switch,3,2" from the other group.
    sendCommand(QStringLiteral("switch,%1,%2").arg(numberOf(button)).arg(1), __FILE__, __LINE__, Q_FUNC_INFO);
}

void ControlProcessorWidget::on_buttonGroupSwitch2_buttonClicked(QAbstractButton *button)
{
    sendCommand(QStringLiteral("switch,%1,%2").arg(numberOf(button)).arg(2), __FILE__, __LINE__, Q_FUNC_INFO);
}

void ControlProcessorWidget::on_buttonGroupCamera_buttonClicked(QAbstractButton *button)
{
    sendCommand(QStringLiteral("ctrl,%1").arg(numberOf(button)), __FILE__, __LINE__, Q_FUNC_INFO);
}

void ControlProcessorWidget::widgetPTZ_mousePressed(PTZWidget2::Position position)
{
    // Pressing sends the start command and releasing the stop command, each with the position the
    // pad reports, such as "ptz,start,up" and then "ptz,stop,up".
    sendCommand(QStringLiteral("ptz,start,%1").arg(positionWord(position)), __FILE__, __LINE__, Q_FUNC_INFO);
}

void ControlProcessorWidget::widgetPTZ_mouseReleased(PTZWidget2::Position position)
{
    sendCommand(QStringLiteral("ptz,stop,%1").arg(positionWord(position)), __FILE__, __LINE__, Q_FUNC_INFO);
}

void ControlProcessorWidget::recvExctrlData(const QByteArray &data)
{
    // Text ends at the first NUL byte; what follows it is left out of the parsing.
    const int nul = data.indexOf('\0');
    const QString text = QString::fromUtf8(nul < 0 ? data : data.left(nul));
    // The text is cut before it is escaped, so a very long reply does not cost a pass over its
    // full length; the full length is logged beside it.
    if (text.size() > kShownLength)
        qDebug().noquote() << "central control reply:" << escaped(cut(text))
                           << QStringLiteral("(%1 characters)").arg(text.size());
    else
        qDebug().noquote() << "central control reply:" << escaped(text);

    bool present = false;
    const QStringRef word = field(text, 0, &present);
    // The comparison is exact, so a word in other case or with a space before it is not known and
    // ends up as a message.
    const bool known = word == QLatin1String("thermometer") || word == QLatin1String("brightness")
                       || word == QLatin1String("alarm");
    bool second = false;
    const QStringRef number = field(text, 1, &second);
    // A known word without a comma, such as "alarm" alone, also falls through to the message at
    // the end.
    if (second && known) {
        int value = 0;
        if (!readNumber(number, &value)) {
            // A value that is no number says nothing about the room: the panel stays as it is.
            qWarning().noquote() << "central control reply without a number, ignored:" << cut(text).simplified();
            return;
        }
        if (word == QLatin1String("thermometer")) {
            if (value >= kThermometerMin && value <= kThermometerMax)
                showThermometer(value);
            else
                qDebug() << "central control set-point out of range, ignored:" << value;
        } else if (word == QLatin1String("brightness")) {
            // Without the block, setValue() would fire the slider's slot and send the host's own
            // value back as a new command. As that slot does not run, the label is set here.
            RallBlockSignal block(m_ui->horizontalSlider_1_1);
            m_ui->horizontalSlider_1_1->setValue(value);
            // The slider keeps the value within its range; the label shows what it took.
            m_ui->labelBrightness->setText(QStringLiteral("%1%").arg(m_ui->horizontalSlider_1_1->value()));
        } else if (value == 0) {
            showAlarmNormal();
        } else {
            bool third = false;
            const QStringRef words = field(text, 2, &third);
            // "alarm,3,Door" shows "Door", while "alarm,3" shows "#3"; the number is trimmed
            // because a last field still carries the reply's CR LF.
            m_ui->widgetAlarm->setText(third ? cut(words.toString()).simplified()
                                             : QStringLiteral("#%1").arg(number.trimmed().toString()));
            m_ui->widgetAlarm->setButtonColor(DeviceButton::ButtonColor_Red);
        }
        return;
    }
    if (text.trimmed().isEmpty()) {
        // Reached for blank text or a reply that begins with NUL. The raw bytes are logged as hex,
        // including those after the NUL.
        qWarning() << "central control reply without text, ignored:" << data.left(kShownLength).toHex(' ');
        return;
    }
    PageFeedback::info(cut(text.simplified()), __FILE__, __LINE__, Q_FUNC_INFO);
}
