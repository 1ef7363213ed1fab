#pragma once

#include <QWidget>

namespace Ui {
class VersionWidget;
}

// The versions page: the client software and, from a fresh "{Qver}" query, the front panel (in
// matrix mode), the control card and every fitted input and output card with their hardware,
// MCU and FPGA versions. Rebuilt at each showing and on Refresh.
class VersionWidget : public QWidget
{
    Q_OBJECT

public:
    explicit VersionWidget(QWidget *parent = nullptr);
    ~VersionWidget() override;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_pushButtonRefresh_clicked();

private:
    void addRow(const QStringList &cells);

    Ui::VersionWidget *m_ui;
};
