#pragma once

#include "define.h"

#include <QSize>

#include <functional>
#include <QWidget>

class QCheckBox;
class QLabel;
class QSlider;

namespace Ui {
class InputCardSettingsWidget;
}

// The page of one input port on the Device tab: card type, signal resolution and versions, the
// port's name, an IP decoder card's address, digital and analogue audio, the port caption (the
// text rendered here into a 1-bit bitmap, uploaded, then placed and coloured), and the EDID the
// input presents, in the embedded editor (matrix mode also picks a ready or learnt EDID). The
// page keeps its own copy of the port record and brings it up to date after each accepted
// command; a refused command leaves control and copy as the processor holds them.
class InputCardSettingsWidget : public QWidget
{
    Q_OBJECT

public:
    // Pause after an IP decoder card took its new address.
    static constexpr int kDecoderSettleMs = 10000;
    // Largest caption bitmap in pixels (8192 bytes).
    static constexpr int kMaxCaptionPixels = 65536;

    explicit InputCardSettingsWidget(QWidget *parent = nullptr);
    ~InputCardSettingsWidget() override;

    Ui::InputCardSettingsWidget *ui() const { return m_ui; }
    void setIndex(int port);
    void setDecoderSettleTime(int ms) { m_decoderSettleMs = ms; }
    NET_SDK::CARD_PORT_INFO port() const { return m_port; }
    QSize pictureSize() const { return m_pictureSize; }

    // The size of the caption bitmap of `text` in `font`: W x H pixels, W a multiple of 32.
    static QSize captionSize(const QString &text, const QFont &font);
    // The caption bitmap: one bit per pixel, rows top to bottom, the leftmost pixel in a byte's
    // top bit, 1 for a dark pixel. `betweenRows` runs after each row; false from it, or a
    // caption above kMaxCaptionPixels, gives an empty result.
    static QByteArray captionBitmap(const QString &text, const QFont &font,
                                    const std::function<bool()> &betweenRows = {});

public slots:
    void refrushEdidList();
    void refreshAudioMode();
    void preview();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void on_pushButtonRename_clicked();
    void on_lineEditName_textChanged(const QString &text);
    void on_pushButtonOk_clicked();
    void on_checkBoxMuteDigit_clicked(bool checked);
    void on_horizontalSliderVolumeDigit_valueChanged(int value);
    void on_checkBoxMuteAnalog_clicked(bool checked);
    void on_horizontalSliderVolumeAnalog_valueChanged(int value);
    void on_lineEditOSD_textChanged(const QString &text);
    void on_pushButtonFont_clicked();
    void on_pushButtonForegroundColor_clicked();
    void on_pushButtonBackgroundColor_clicked();
    void on_checkBoxBackGroundTransparent_clicked(bool checked);
    void on_pushButtonUploadOSD_clicked();
    void on_pushButtonSaveOSD_clicked();
    void on_comboBoxEdid_currentIndexChanged(int index);

private:
    void applyRowsByType();
    void loadDefaultEdid();
    void setMute(int type, bool checked);
    void setVolume(int type, int value);
    void showVolume(QSlider *slider, QLabel *label, int value);
    // The EDID choice shows the number the copy holds (the first item when none matches).
    void selectEdid();
    bool sliderEvent(QSlider *slider, QEvent *event);

    Ui::InputCardSettingsWidget *m_ui;
    NET_SDK::CARD_PORT_INFO m_port;
    QSize m_pictureSize = QSize(1920, 1080);
    int m_decoderSettleMs = kDecoderSettleMs;
};
