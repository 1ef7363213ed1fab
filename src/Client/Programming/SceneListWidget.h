#pragma once

#include <QWidget>

class QListWidget;
class QListWidgetItem;
class QMenu;

namespace Ui {
class SceneListWidget;
}

// The scenes the processor holds for the current wall, one row each in ascending scene
// number, as names (list mode) or as names under the wall's snapshot (icon mode). A double
// click, the menu's "调用场景" or a row dragged onto the empty canvas calls the scene (through
// EditWindowLeftWidget::callScene); the menu also renames and deletes one, Clear removes all
// of the wall's scenes. While any wall runs scene polling the list and Clear take no input.
class SceneListWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SceneListWidget(QWidget *parent = nullptr);
    ~SceneListWidget() override;

    // Rebuilds the rows from the link's cache; nothing while the page is hidden.
    void refresh();
    // Reloads the snapshot of one scene when the rows show snapshots.
    void refreshCapture(int index);

    QListWidget *listWidget() const;
    QMenu *contextMenu() const { return m_menu; }
    bool isPollingLocked() const { return m_pollingLock; }
    Ui::SceneListWidget *ui() const { return m_ui; }

    // Clear of a scene list: asks, removes every scene of the processor under a wait mask, then
    // empties `list` and removes the snapshots at `snapshotPath(index)`. False when the operator
    // said no, `page` went while events ran, or the processor refused (after its error box).
    static bool clearAllScenes(QWidget *page, QListWidget *list, QString (*snapshotPath)(int));

public slots:
    void reNameScene();
    void callScene();
    void deleteScene();

private slots:
    void on_toolButtonClear_clicked();
    void on_toolButtonListMode_clicked();
    void on_toolButtonIconMode_clicked();
    void on_listWidgetScene_itemDoubleClicked(QListWidgetItem *item);
    void on_listWidgetScene_customContextMenuRequested(const QPoint &pos);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void initData();
    void initUi();
    void initConnect();
    void emitCall(QListWidgetItem *item);
    void presetLoaded(int index);

    Ui::SceneListWidget *m_ui;
    QMenu *m_menu = nullptr;
    bool m_pollingLock = false;
};
