#pragma once

#include <QWidget>

namespace Ui {
class DecoderManageWidget;
}

class DecoderControlWidget;
class DecoderNetWorkWidget;
class VideoSourceManageWidget;

// The IPC Management page: the decoder side panel at the left, the decoder control, video
// source management and network settings tabs at the right. The page itself holds no state;
// its parts follow the decoder link by themselves.
class DecoderManageWidget : public QWidget
{
    Q_OBJECT

public:
    explicit DecoderManageWidget(QWidget *parent = nullptr);
    ~DecoderManageWidget() override;

    DecoderControlWidget *controlWidget() const { return m_control; }
    VideoSourceManageWidget *videoSourceWidget() const { return m_videoSource; }
    DecoderNetWorkWidget *netWorkWidget() const { return m_netWork; }
    Ui::DecoderManageWidget *ui() const { return m_ui; }

private:
    Ui::DecoderManageWidget *m_ui;
    DecoderControlWidget *m_control = nullptr;
    VideoSourceManageWidget *m_videoSource = nullptr;
    DecoderNetWorkWidget *m_netWork = nullptr;
};
