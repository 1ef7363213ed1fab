#pragma once

#include <QWidget>

class PreviewWidget;
class QListWidgetItem;

namespace Ui {
class InputPreviewWidget;
}

// The strip of live input pictures under the wall: one tile per input on the preview
// manager's current page, with a page button on each side. A tile is dragged onto the wall
// like an input row of the input tree; the selected tile follows the tree's current input and
// a tile made current makes its input current in the tree. The pages that hold it show it
// only while the preview is on, and give their window items new renderers on channelsChanged().
class InputPreviewWidget : public QWidget
{
    Q_OBJECT

public:
    explicit InputPreviewWidget(QWidget *parent = nullptr);
    ~InputPreviewWidget() override;

    void initData();
    void initUi();
    void initConnect();
    void initConfig();

    // Rebuilds the tiles of the current page.
    void refresh();

    Ui::InputPreviewWidget *ui() const { return m_ui; }
    // The tile of an input, null when the strip shows none.
    PreviewWidget *tile(int input) const;

public slots:
    // Selects the tile of this input (and no other) without making it current.
    void setCurrentIndex(int index);

signals:
    void currentIndexChanged(int index);
    // The channels carry other inputs now (another page, or another card in a slot): the
    // renderers lent to window items stay on their channels and show the wrong inputs until they
    // are lent again. Emitted after the tiles were rebuilt.
    void channelsChanged();

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_toolButtonPageUp_clicked();
    void on_toolButtonPageDown_clicked();
    void on_listWidgetPreview_currentItemChanged(QListWidgetItem *current, QListWidgetItem *previous);

private:
    // The real input ports of present cards, ascending (no extra slots of wide cards).
    static QList<int> presentInputs();
    void page(bool down);
    void inputCardsChanged();
    // The tiles are those refresh() would build now: the inputs of the page with their names.
    bool showsPage() const;
    void clearTiles();
    void updatePageButtons();

    Ui::InputPreviewWidget *m_ui;
};
