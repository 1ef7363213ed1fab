#pragma once

#include "Common/ReportGate.h"

#include <QWidget>

class QGroupBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QProgressBar;

namespace Ui {
class UpgradeWidget;
}

// The firmware page: checks a firmware file's trailer against the chosen target and sends it to
// the processor ("{Upgrade:", 1024-byte packets, the check packet) for the control card's MCU
// and FPGA, one input or output card, or the front panel; a media-board image goes to the board
// link after a telnet login that makes the board's working folder. Ctrl+Shift+A or E reveals
// the forced upgrade by card type.
class UpgradeWidget : public QWidget
{
    Q_OBJECT

public:
    // Waits in milliseconds; tests shorten them.
    struct Timing {
        int telnetConnectWait = 6000;
        int telnetPause = 1000;    // before each line typed on the media board, and before leaving
        int mcuSettleWait = 10000; // after an MCU image, while the chip writes it
    };

    static constexpr quint16 kDefaultTelnetPort = 5023;

    explicit UpgradeWidget(QWidget *parent = nullptr);
    ~UpgradeWidget() override;

    static Timing timing();
    static void setTiming(const Timing &timing);

    void refresh();
    void refreshInput();
    void refreshOutput();
    // chip "mcu", "fpga" or "hisi"; card "ctrl", "in", "out" or "front"; slot the card index (-1
    // for the control card and the front panel, the card type minus 1 when forced).
    bool upgrade(const QString &chip, const QString &card, int force, int slot, const QString &filePath);
    bool telnetToHisi();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void on_pushButtonUpgradeCtrlCard_clicked();
    void on_pushButtonUpgradeInputCard_clicked();
    void on_pushButtonUpgradeOutputCard_clicked();
    void on_pushButtonUpgradeFrontPanel_clicked();
    void on_pushButtonUpgradeInputCardAdv_clicked();
    void on_pushButtonUpgradeOutputCardAdv_clicked();
    void on_pushButtonBrowserCtrlCardMCU_clicked();
    void on_pushButtonBrowserCtrlCardFPGA_clicked();
    void on_pushButtonBrowserCtrlCardHISI_clicked();
    void on_pushButtonBrowserInputCardMCU_clicked();
    void on_pushButtonBrowserInputCardFPGA_clicked();
    void on_pushButtonBrowserOutputCardMCU_clicked();
    void on_pushButtonBrowserOutputCardFPGA_clicked();
    void on_pushButtonBrowserFront_clicked();
    void on_groupBoxCtrlCardMCU_clicked();
    void on_groupBoxCtrlCardFPGA_clicked();
    void on_groupBoxCtrlCardHISI_clicked();
    void on_groupBoxInputCardMCU_clicked();
    void on_groupBoxInputCardFPGA_clicked();
    void on_groupBoxOutputCardMCU_clicked();
    void on_groupBoxOutputCardFPGA_clicked();
    void on_checkBoxAllInputCard_clicked();
    void on_checkBoxAllOutputCard_clicked();
    void on_listWidgetInputCard_itemClicked(QListWidgetItem *item);
    void on_listWidgetOutputCard_itemClicked(QListWidgetItem *item);

private:
    // What one card page's controls give for an upgrade.
    struct Choice {
        QString chip;
        QLineEdit *field = nullptr;
        QProgressBar *bar = nullptr;
    };

    void initUi();
    void initConnect();
    void fillCardList(QListWidget *list, bool input);
    void browse(QLineEdit *field, const QString &filter);
    Choice cardChoice(bool input) const;
    void upgradeCard(bool input);
    void upgradeForced(bool input);
    // Logs why the upgrade cannot go on and keeps it for the result box; false.
    bool fail(const char *reason);
    // The result box: the target's label (empty for a forced upgrade), and why it failed.
    void showResult(bool ok, const QString &label);
    QString expectedTag(const QString &chip, const QString &card, int force, int slot) const;
    // Where the progress of the running upgrade goes (a bar of the form), if anywhere.
    void setProgress(int value);

    QProgressBar *m_pCurrentProgressBar = nullptr;
    // Why the last upgrade failed, translated; empty when the procedure did not say.
    QString m_failure;
    Ui::UpgradeWidget *m_ui;
    // Reports wait while a handler of the page lets events run.
    ReportGate m_gate{this};
};
