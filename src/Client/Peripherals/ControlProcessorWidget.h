#pragma once

#include "PTZWidget2.h"

#include <QWidget>

class QAbstractButton;

namespace Ui {
class ControlProcessorWidget;
}

// The central-control panel: every operator action becomes one short text command for the
// room's central-control host (lights, window, purifier, dimming, air conditioning, alarm,
// cabinet power, audio levels and mutes, video routing, conference camera and codec keys),
// passed through the processor's external control port at 115200 baud. Text the host sends
// back updates the set-point, the dimming or the alarm indicator; anything else is shown to the
// operator. The panel keeps no model of the host: a command carries what the control shows.
class ControlProcessorWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ControlProcessorWidget(QWidget *parent = nullptr);
    ~ControlProcessorWidget() override;

    Ui::ControlProcessorWidget *ui() const { return m_ui; }

    // The number a control carries in its object name: the integer after the last "_", 0 when
    // that is not a number.
    static int numberOf(const QObject *control);
    // The word of a pad position in the "ptz" commands.
    static QString positionWord(PTZWidget2::Position position);

private slots:
    void on_buttonGroupTitle_buttonClicked(QAbstractButton *button);
    void on_buttonGroupSmartHome_buttonClicked(QAbstractButton *button);
    void on_horizontalSlider_1_1_valueChanged(int value);
    void on_toolButton_1_2_clicked();
    void on_toolButton_1_1_clicked();
    void on_pushButton_1_1_clicked();
    void on_pushButton_1_2_clicked();
    void on_buttonGroupPowerControl_buttonClicked(QAbstractButton *button);
    void on_verticalSlider_1_valueChanged(int value);
    void on_verticalSlider_2_valueChanged(int value);
    void on_verticalSlider_3_valueChanged(int value);
    void on_verticalSlider_4_valueChanged(int value);
    void VolumeControl(int channel, int value);
    void on_buttonGroupMute_buttonClicked(QAbstractButton *button);
    void on_buttonGroupSwitch1_buttonClicked(QAbstractButton *button);
    void on_buttonGroupSwitch2_buttonClicked(QAbstractButton *button);
    void on_buttonGroupCamera_buttonClicked(QAbstractButton *button);
    void widgetPTZ_mousePressed(PTZWidget2::Position position);
    void widgetPTZ_mouseReleased(PTZWidget2::Position position);
    void recvExctrlData(const QByteArray &data);

private:
    void initUi();
    void initConnect();
    // Passes one command to the host; a command that does not get through is reported with the
    // caller's location. True when the processor took it.
    bool sendCommand(const QString &command, const char *file, int line, const char *function);
    // The set-point shown, and the label set to a set-point.
    int thermometer() const;
    void showThermometer(int degrees);
    void showAlarmNormal();

    Ui::ControlProcessorWidget *m_ui;
};
