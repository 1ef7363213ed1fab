#pragma once

#include <QWidget>

class QListWidget;
class QListWidgetItem;

// The scenes the processor holds for the current wall, one row each in ascending scene
// number. A double click calls the scene (through EditWindowLeftWidget::callScene); a row
// dragged onto the empty canvas calls it too (role 256 the scene index, role 257 "scene").
class SceneListWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SceneListWidget(QWidget *parent = nullptr);

    // Rebuilds the rows from the link's cache; nothing while the page is hidden.
    void refresh();
    // Reloads the snapshot of one scene where rows show snapshots.
    void refreshCapture(int index);

    QListWidget *listWidget() const { return m_list; }

    static constexpr int kRowWidth = 212;
    static constexpr int kRowHeight = 48;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void onItemDoubleClicked(QListWidgetItem *item);

    QListWidget *m_list = nullptr;
};
