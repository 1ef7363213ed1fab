#pragma once

#include <QWidget>

class QLineEdit;

namespace Ui {
class CtrlCardSettingsWidget;
}

// The control card's page on the Device tab: its versions, standby, the two lines of the front
// panel's LCD (matrix mode) and the processor's network settings. The page is filled from the
// link's cache each time it is shown; each button is one command.
class CtrlCardSettingsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CtrlCardSettingsWidget(QWidget *parent = nullptr);
    ~CtrlCardSettingsWidget() override;

    Ui::CtrlCardSettingsWidget *ui() const { return m_ui; }

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_pushButtonOk_clicked();
    void on_pushButtonStandby_clicked();
    void on_pushButtonLcdLine1_clicked();
    void on_pushButtonLcdLine2_clicked();

private:
    void setLcdLine(int line, QLineEdit *edit);
    void fail(const QString &text, QWidget *focus, int line, const char *function);

    Ui::CtrlCardSettingsWidget *m_ui;
    // The last show found the link's network settings, so the form shows them.
    bool m_netCfgShown = false;
};
