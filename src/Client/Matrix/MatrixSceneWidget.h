#pragma once

#include <QWidget>

class QListWidgetItem;
class QMenu;

namespace Ui {
class MatrixSceneWidget;
}

// The scenes of the matrix, as text rows or snapshot thumbnails. A double click or "Load" asks
// the routing page (through the tool box) to call a scene; a row dragged onto the canvas calls
// it too. Rename, delete and clear are sent from here; a deleted scene takes its snapshot file
// with it. While any wall polls scenes the list and Clear take no mouse input.
class MatrixSceneWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MatrixSceneWidget(QWidget *parent = nullptr);
    ~MatrixSceneWidget() override;

    // Rebuilds the rows from the link's cache; nothing while the list is hidden.
    void refresh();
    // Reads the snapshot icons again in the icon view.
    void refreshCapture(int index);

    bool isPollingLocked() const { return m_pollingLock; }
    QMenu *menu() const { return m_menu; }
    Ui::MatrixSceneWidget *ui() const { return m_ui; }

public slots:
    void reNameScene();
    void callScene();
    void deleteScene();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void on_toolButtonClear_clicked();
    void on_toolButtonListMode_clicked();
    void on_toolButtonIconMode_clicked();
    void on_listWidgetScene_itemDoubleClicked(QListWidgetItem *item);
    void on_listWidgetScene_customContextMenuRequested(const QPoint &pos);

private:
    void setPollingLock();
    void selectScene(int index);

    Ui::MatrixSceneWidget *m_ui;
    QMenu *m_menu = nullptr;
    bool m_pollingLock = false;
};
