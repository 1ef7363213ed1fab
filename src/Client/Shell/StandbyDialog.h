#pragma once

#include <FancyDialog.h>

#include <QWidget>

namespace Ui {
class StandbyDialog;
}

class StandbyWidget;

// Tells the operator that the processor is in standby and offers to wake it. Accepted: the
// processor is awake (woken here or from elsewhere); rejected: it stays in standby.
class StandbyDialog : public QCanpool::FancyDialog
{
    Q_OBJECT

public:
    explicit StandbyDialog(QWidget *parent = nullptr);

    StandbyWidget *standbyWidget() const { return m_widget; }

private:
    StandbyWidget *m_widget = nullptr;
};

class StandbyWidget : public QWidget
{
    Q_OBJECT

public:
    explicit StandbyWidget(QWidget *parent = nullptr);
    ~StandbyWidget() override;

    Ui::StandbyDialog *ui() const { return m_ui; }

private slots:
    void on_pushButtonWakeup_clicked();
    void on_pushButtonCancel_clicked();

private:
    static bool wakeUp();

    Ui::StandbyDialog *m_ui;
};
