#pragma once

#include "define.h"

#include <QWidget>

namespace Ui {
class NetWorkWidget;
}

// The processor's network settings: address, mask and gateway can be changed, the port is
// shown, the MAC address is shown and unlocked for editing by Ctrl+Shift+A or Ctrl+Shift+E.
// Apply checks the fields, sends "{Setnet:" and, once the processor took it, keeps the address
// and port as the next login's connection settings. When the settings could not be read at show
// time, Apply reads them again and shows them instead of sending what the form held.
class NetWorkWidget : public QWidget
{
    Q_OBJECT

public:
    // Pause after an accepted change, while the processor takes its new address.
    static constexpr int kSettleMs = 3000;

    explicit NetWorkWidget(QWidget *parent = nullptr);
    ~NetWorkWidget() override;

    void setSettleTime(int ms) { m_settleMs = ms; }

    Ui::NetWorkWidget *ui() const { return m_ui; }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void on_pushButtonOk_clicked();
    void on_pushButtonReset_clicked();

private:
    // The show procedure; false when the link holds no settings.
    bool load();
    void fill(const NET_SDK::_NET_CFG &cfg);
    void fail(const QString &text, QWidget *focus, int line, const char *function);

    Ui::NetWorkWidget *m_ui;
    int m_settleMs = kSettleMs;
    bool m_loaded = false; // the fields show the processor's settings
};
