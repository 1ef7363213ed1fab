#pragma once

#include <QWidget>

namespace Ui {
class OtherSettingsWidget;
}

class QAbstractButton;

// Language and live preview (local settings, taken at the next start or login) and the
// processor's fan speed, wall brightness and external-control baud rate, each sent as soon as
// the operator changes it. Every show fills the controls again from the stores; nothing is sent
// while filling.
class OtherSettingsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit OtherSettingsWidget(QWidget *parent = nullptr);
    ~OtherSettingsWidget() override;

    void refresh();

    Ui::OtherSettingsWidget *ui() const { return m_ui; }

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_comboBoxLanguage_currentIndexChanged(int index);
    void on_checkBoxPreview_clicked();
    void on_buttonGroup_buttonClicked(QAbstractButton *button);
    void on_comboBoxScreen_currentIndexChanged(int index);
    void on_horizontalSliderBrightness_valueChanged(int value);
    void on_comboBoxBaudrate_currentIndexChanged(int index);

private:
    void initUi();

    Ui::OtherSettingsWidget *m_ui;
};
