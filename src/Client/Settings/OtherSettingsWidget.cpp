/*
 * Keeps two kinds of settings in step with their controls: local choices in QSettings and
 * processor values read and sent through ProcLinkManage. Each show runs refresh(), which reads
 * both sources and fills the controls, with signals blocked where a fill would otherwise trigger a
 * save or send. The change slots run the other way: language and preview are written to the store
 * at once, while fan speed, brightness and baud rate go straight to the processor. Choosing a
 * screen group only reads its brightness; moving the slider sends it for the chosen group.
 */
#include "OtherSettingsWidget.h"

#include "Shell/ClientStartup.h"
#include "Common/PageFeedback.h"
#include "Common/MessageBoxDialog.h"
#include "ProcLinkManage.h"
#include "RallBlockSignal.h"
#include "ui_OtherSettingsWidget.h"

#include <QLocale>
#include <QSettings>

#include <algorithm>

namespace {

QSettings store()
{
    // Uses the same two names as ResetWidget::clearSettings(), so a factory reset also empties
    // what is saved here. Change them together.
    return QSettings(QStringLiteral("zq"), QStringLiteral("Tessellon"));
}

} // namespace

OtherSettingsWidget::OtherSettingsWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::OtherSettingsWidget)
{
    initUi();
}

OtherSettingsWidget::~OtherSettingsWidget()
{
    delete m_ui;
}

void OtherSettingsWidget::initUi()
{
    // setupUi() connects the on_..._... slots by object name, so they are live from here on.
    // Renaming a control or its slot breaks the link without a compile error.
    m_ui->setupUi(this);
    // The first item becoming current is no choice of the operator's.
    RallBlockSignal block(m_ui->comboBoxLanguage);
    m_ui->comboBoxLanguage->addItem(tr("English"));
    m_ui->comboBoxLanguage->addItem(tr("简体中文"));
    m_ui->comboBoxLanguage->addItem(tr("繁體中文"));
}

void OtherSettingsWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refresh();
}

void OtherSettingsWidget::refresh()
{
    ProcLinkManage *link = ProcLinkManage::getInstance();
    {
        // Held to the end of this inner block only; without it, selecting the stored language
        // would save it again and show the restart message. The preview box needs no blocker,
        // because setChecked() does not raise clicked().
        RallBlockSignal block(m_ui->comboBoxLanguage);
        QSettings settings = store();
        settings.beginGroup(QStringLiteral("Advance"));
        m_ui->checkBoxPreview->setChecked(settings.value(QStringLiteral("Preview"), true).toBool());
        // The language in use: without a stored choice the system's, as start-up picked it.
        const QString code = ClientStartup::languageCode(settings.value(QStringLiteral("Language"), -1).toInt(),
                                                         QLocale::system().name());
        // Same order as the items added in initUi(), since the position found here becomes the
        // combo index. zh_CN gives 1; a code not in the list gives -1, which max() turns into 0,
        // English.
        const QStringList items{QStringLiteral("en_US"), QStringLiteral("zh_CN"), QStringLiteral("zh_HK")};
        m_ui->comboBoxLanguage->setCurrentIndex(std::max(0, int(items.indexOf(code))));
    }

    QAbstractButton *fan = nullptr;
    switch (link->fanSpeed()) {
    case NET_SDK::FAN_LOW: fan = m_ui->radioButton_1; break;
    case NET_SDK::FAN_MIDDLE: fan = m_ui->radioButton_2; break;
    case NET_SDK::FAN_HIGH: fan = m_ui->radioButton_3; break;
    default: break;
    }
    // An unknown speed leaves the buttons as they were. setChecked() does not raise buttonClicked,
    // so nothing is sent.
    if (fan)
        fan->setChecked(true);

    if (link->isMatrix()) {
        m_ui->widgetBrightness->hide();
    } else {
        m_ui->widgetBrightness->show();
        {
            RallBlockSignal block(m_ui->comboBoxScreen);
            m_ui->comboBoxScreen->clear();
            for (const NET_SDK::_SCREEN_GROUP_INFO &group : link->getScreenGroupInfoList(false))
                m_ui->comboBoxScreen->addItem(group.name, group.index);
            // Adding the first item makes index 0 current. Going back to -1 makes the selection
            // below a real change even when the current group is at index 0; otherwise its
            // brightness would not be loaded.
            m_ui->comboBoxScreen->setCurrentIndex(-1);
        }
        // Raises the change, which shows that group's brightness.
        m_ui->comboBoxScreen->setCurrentIndex(m_ui->comboBoxScreen->findData(link->currentGroupIndex()));
    }

    m_ui->checkBoxPreview->setEnabled(link->isTcpLink());

    // Blocked until the function returns, so showing the processor's rate does not send it back. A
    // rate of 0 or less, or one without an item, leaves the selection alone.
    RallBlockSignal block(m_ui->comboBoxBaudrate);
    const int rate = link->getExctrlBaudRate();
    if (rate > 0) {
        const int item = m_ui->comboBoxBaudrate->findText(QString::number(rate));
        if (item >= 0)
            m_ui->comboBoxBaudrate->setCurrentIndex(item);
    }
}

void OtherSettingsWidget::on_comboBoxLanguage_currentIndexChanged(int index)
{
    QSettings settings = store();
    // Stores the item's position, not a language code: 0, 1 or 2 in the order of initUi().
    // Reordering the items would change the meaning of choices already saved.
    settings.setValue(QStringLiteral("Advance/Language"), index);
    settings.sync();
    PageFeedback::info(tr("重启软件后生效！"), __FILE__, __LINE__, Q_FUNC_INFO);
}

void OtherSettingsWidget::on_checkBoxPreview_clicked()
{
    QSettings settings = store();
    settings.setValue(QStringLiteral("Advance/Preview"), m_ui->checkBoxPreview->isChecked());
    settings.sync();
    PageFeedback::info(tr("重启软件后生效！"), __FILE__, __LINE__, Q_FUNC_INFO);
}

void OtherSettingsWidget::on_buttonGroup_buttonClicked(QAbstractButton *button)
{
    // Middle is the starting value, so only the low and high buttons need a test.
    NET_SDK::_FAN_SPEED level = NET_SDK::FAN_MIDDLE;
    if (button == m_ui->radioButton_1)
        level = NET_SDK::FAN_LOW;
    else if (button == m_ui->radioButton_3)
        level = NET_SDK::FAN_HIGH;
    if (!ProcLinkManage::getInstance()->setFanSpeed(level)) {
        MessageBoxDialog::error(this, tr("设置失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    PageFeedback::info(tr("设置风扇速度成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
}

void OtherSettingsWidget::on_comboBoxScreen_currentIndexChanged(int index)
{
    // Clearing the list or finding no current group gives -1, which has no item data to read.
    if (index < 0)
        return;
    const int group = m_ui->comboBoxScreen->itemData(index).toInt();
    const int value = ProcLinkManage::getInstance()->brightness(group);
    // The slider's change slot sends brightness, so it stays silent while the value just read from
    // the processor is shown.
    RallBlockSignal block(m_ui->horizontalSliderBrightness);
    m_ui->horizontalSliderBrightness->setValue(value);
    m_ui->spinBoxBrightness->setValue(value);
}

void OtherSettingsWidget::on_horizontalSliderBrightness_valueChanged(int value)
{
    // Without a wall chosen there is no wall to set.
    if (m_ui->comboBoxScreen->currentIndex() < 0) {
        qDebug() << "brightness: no screen group selected, nothing sent";
        return;
    }
    const int group = m_ui->comboBoxScreen->currentData().toInt();
    if (!ProcLinkManage::getInstance()->setBrightness(group, value)) {
        MessageBoxDialog::error(this, tr("设置失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    qDebug() << "设置屏幕亮度成功！" << value;
}

void OtherSettingsWidget::on_comboBoxBaudrate_currentIndexChanged(int index)
{
    // The rate is taken from the item's text, so each item must be a plain decimal number.
    const int rate = m_ui->comboBoxBaudrate->itemText(index).toInt();
    if (!ProcLinkManage::getInstance()->setExctrlBaudRate(rate)) {
        PageFeedback::error(tr("修改波特率失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    PageFeedback::info(tr("修改波特率成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
}
