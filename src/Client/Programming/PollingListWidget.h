#pragma once

#include <QWidget>

namespace Ui {
class PollingListWidget;
}

class QListWidget;

// The scene polling page of the input source panel: the current wall's polling plan as scene
// rows (names, or names under snapshots in icon mode), the start and stop button of the wall's
// polling and the plan's settings dialog. While any wall polls, the list and Settings take no
// input; the start and stop button and the mode buttons stay usable, so polling can always be
// stopped.
class PollingListWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PollingListWidget(QWidget *parent = nullptr);
    ~PollingListWidget() override;

    // Rebuilds the rows from the link's cached plan and the start and stop button.
    void refresh();
    // The start and stop button from the current wall's polling state.
    void refreshStatus();
    // Reloads the snapshot of one scene when the rows show snapshots.
    void refreshCapture(int index);

    QListWidget *listWidget() const;
    bool isPollingLocked() const { return m_pollingLock; }
    Ui::PollingListWidget *ui() const { return m_ui; }

private slots:
    void on_toolButtonSettings_clicked();
    void on_toolButtonPolling_clicked();
    void on_toolButtonListMode_clicked();
    void on_toolButtonIconMode_clicked();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void initData();
    void initUi();
    void initConnect();
    void presetLoaded(int index);

    Ui::PollingListWidget *m_ui;
    bool m_pollingLock = false;
};
