#pragma once

#include "NetworkConfigProto.pb.h"

#include <QWidget>

namespace Ui {
class DecoderNetWorkWidget;
}

// The network settings tab of the logged-in decoder: address, mask and gateway can be changed
// (the MAC address after a service chord), the TCP port is shown. Apply checks the fields and
// sends them; once the decoder took them, the new address becomes the card's address for the
// next login (the decoder drops the link after a change).
class DecoderNetWorkWidget : public QWidget
{
    Q_OBJECT

public:
    explicit DecoderNetWorkWidget(QWidget *parent = nullptr);
    ~DecoderNetWorkWidget() override;

    // Reads the decoder's settings and shows them.
    void refresh();
    // The settings read last.
    const com::kq::protobuf::NetworkConfig &lastRead() const { return m_config; }

    Ui::DecoderNetWorkWidget *ui() const { return m_ui; }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void on_pushButtonOk_clicked();
    void on_pushButtonReset_clicked();

private:
    void showConfig(const com::kq::protobuf::NetworkConfig &config);
    void fail(const QString &text, QWidget *focus, int line, const char *function);

    Ui::DecoderNetWorkWidget *m_ui;
    com::kq::protobuf::NetworkConfig m_config;
};
