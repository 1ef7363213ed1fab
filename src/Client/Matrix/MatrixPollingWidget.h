#pragma once

#include <FancyDialog.h>

#include <QWidget>

class QListWidget;
class QListWidgetItem;

namespace Ui {
class MatrixPollingWidget;
class MatrixPollingSettingsDialog;
}

// The scene polling plan of the matrix: the scenes the processor cycles through by itself, in
// polling order, as text rows or thumbnails. Polling is started and stopped here and the plan
// edited in MatrixPollingSettingsDialog; the processor does the polling and its reports move
// the selection to the scene played. While any wall polls, the list and Settings take no
// mouse input; the polling and view buttons stay usable.
class MatrixPollingWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MatrixPollingWidget(QWidget *parent = nullptr);
    ~MatrixPollingWidget() override;

    // Rebuilds the list from the cached plan of the current wall.
    void refresh();
    // The polling button from the current wall's polling state.
    void refreshStatus();

    bool isPollingLocked() const { return m_polling; }
    Ui::MatrixPollingWidget *ui() const { return m_ui; }

    // A plan row for scene `index`; a scene the cache lacks keeps its own number (shown as
    // that number) so that saving the plan sends it unchanged.
    static QListWidgetItem *createPlanItem(const QListWidget *list, int index);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void on_toolButtonSettings_clicked();
    void on_toolButtonPolling_clicked();
    void on_toolButtonListMode_clicked();
    void on_toolButtonIconMode_clicked();

private:
    void presetLoaded(int index);

    Ui::MatrixPollingWidget *m_ui;
    bool m_polling = false;
};

class MatrixPollingSettingsWidget;

// Frame of the polling plan editor (960 x 540, "Polling Settings").
class MatrixPollingSettingsDialog : public QCanpool::FancyDialog
{
    Q_OBJECT

public:
    explicit MatrixPollingSettingsDialog(QWidget *parent = nullptr);

    MatrixPollingSettingsWidget *settingsWidget() const { return m_widget; }

private:
    MatrixPollingSettingsWidget *m_widget = nullptr;
};

// The plan editor: the scenes outside the plan on the left, the plan in polling order on the
// right (filled by the buttons or by dragging, reordered by dragging), and the interval of
// 5 to 120 s. Ok sends the plan and accepts only when the processor took it.
class MatrixPollingSettingsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MatrixPollingSettingsWidget(QWidget *parent = nullptr);
    ~MatrixPollingSettingsWidget() override;

    Ui::MatrixPollingSettingsDialog *ui() const { return m_ui; }

private slots:
    void on_pushButtonAdd_clicked();
    void on_pushButtonAddAll_clicked();
    void on_pushButtonRemove_clicked();
    void on_pushButtonRemoveAll_clicked();
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();

private:
    static void moveRow(QListWidget *from, QListWidget *to, int row);

    Ui::MatrixPollingSettingsDialog *m_ui;
};
