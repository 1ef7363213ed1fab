#pragma once

#include "define.h"

#include <QWidget>

namespace Ui {
class OutputCardSettingsWidget;
}

// The page of one output port on the Device tab: card type and versions, the port's name, its
// video mode (DVI or HDMI), audio mutes and, in matrix mode, output on and off, the card's
// resolution and the connected display's EDID saved to a file. The page keeps its own copy of
// the port record, taken again from the link's cache when the output cards change.
class OutputCardSettingsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit OutputCardSettingsWidget(QWidget *parent = nullptr);
    ~OutputCardSettingsWidget() override;

    Ui::OutputCardSettingsWidget *ui() const { return m_ui; }
    void setIndex(int port);
    // Shows every row of the audio group, then hides the analogue row (0) or the digital row (1).
    void setAudioModeLayout(int mode);
    NET_SDK::CARD_PORT_INFO port() const { return m_port; }

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_pushButtonRename_clicked();
    void on_lineEditName_textChanged(const QString &text);
    void on_comboBoxVideoMode_currentIndexChanged(int index);
    void on_checkBoxMuteDigit_clicked(bool checked);
    void on_checkBoxMuteAnalog_clicked(bool checked);
    void on_pushButtonOpen_clicked();
    void on_pushButtonClose_clicked();
    void on_comboBoxResolution_currentIndexChanged(int index);
    void on_pushButtonGetEdid_clicked();

private:
    void refreshPort();
    // The audio rows of a DVI card follow its video mode.
    void applyVideoModeAudio(int mode);
    void setMute(int type, bool checked);

    Ui::OutputCardSettingsWidget *m_ui;
    NET_SDK::CARD_PORT_INFO m_port;
    int m_resolutionShown = -1; // the combo's item of the resolution the processor holds
};
