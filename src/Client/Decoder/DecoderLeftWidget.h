#pragma once

#include <QWidget>

namespace Ui {
class DecoderLeftWidget;
}

class QTreeWidget;
class QTreeWidgetItem;

// Side panel of the IPC Management page: the processor's IP decoder ports (card type 6) as
// cards; a double click logs the decoder link in to a card (or out of the logged-in one), whose
// camera sources then stand under it, ready to be dragged onto the channel cells. Its second
// page holds the PTZ pad.
class DecoderLeftWidget : public QWidget
{
    Q_OBJECT

public:
    explicit DecoderLeftWidget(QWidget *parent = nullptr);
    ~DecoderLeftWidget() override;

    // The panel of the page; null while no page exists.
    static DecoderLeftWidget *getInstance();

    // The input port whose decoder this panel logged in to; -1 for none.
    int currentIndex() const { return m_nCurrentIndex; }

    // Rebuilds the card list from the processor link's input ports.
    void refresh();
    // Rebuilds the sources under the logged-in card from the decoder.
    void refreshVideoSource();

    QTreeWidget *treeWidget() const;
    Ui::DecoderLeftWidget *ui() const { return m_ui; }

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_decoderTreeWidget_itemDoubleClicked(QTreeWidgetItem *item, int column);

private:
    void initUi();
    void initConnect();
    void onDisconnected();
    QTreeWidgetItem *cardItem(int port) const;

    Ui::DecoderLeftWidget *m_ui;
    int m_nCurrentIndex = -1;

    static DecoderLeftWidget *m_instance;
};
