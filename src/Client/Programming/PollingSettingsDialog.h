#pragma once

#include <FancyDialog.h>

#include <QWidget>

namespace Ui {
class PollingSettingsDialog;
}

class PollingSettingsWidget;

// Edits the current wall's polling plan (which scenes, in which order) and interval; Ok
// stores both on the processor and is accepted only when the processor took them.
class PollingSettingsDialog : public QCanpool::FancyDialog
{
    Q_OBJECT

public:
    explicit PollingSettingsDialog(QWidget *parent = nullptr);

    PollingSettingsWidget *settingsWidget() const { return m_widget; }

private:
    PollingSettingsWidget *m_widget = nullptr;
};

class PollingSettingsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PollingSettingsWidget(QWidget *parent = nullptr);
    ~PollingSettingsWidget() override;

    Ui::PollingSettingsDialog *ui() const { return m_ui; }

private slots:
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();
    void on_pushButtonAdd_clicked();
    void on_pushButtonRemove_clicked();
    void on_pushButtonAddAll_clicked();
    void on_pushButtonRemoveAll_clicked();

private:
    Ui::PollingSettingsDialog *m_ui;
};
