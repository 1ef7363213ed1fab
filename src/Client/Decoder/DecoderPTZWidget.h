#pragma once

#include <QWidget>

namespace Ui {
class DecoderPTZWidget;
}

// The "PTZ control" page of the decoder side panel: the PTZ pad, whose directions steer the
// camera of the channel grid's PTZ target.
class DecoderPTZWidget : public QWidget
{
    Q_OBJECT

public:
    explicit DecoderPTZWidget(QWidget *parent = nullptr);
    ~DecoderPTZWidget() override;

    Ui::DecoderPTZWidget *ui() const { return m_ui; }

private slots:
    void on_ptzWidget_Go_Diection(int value);

private:
    Ui::DecoderPTZWidget *m_ui;
};
