#pragma once

#include "define.h"

#include <QList>
#include <QVariantHash>
#include <QWidget>

class InputCardTreeWidget;
class QTreeWidgetItem;

namespace Ui {
class InputSignalWidget;
}

// The first page of the input source panel: the processor's present input ports with their
// clips under "Video Inputs", then the operator's input groups with their members. A row is
// dragged onto the wall to open a window, or made current to be the source of a window drawn
// on the canvas (getSelectSignal()). While any wall runs scene polling the tree takes no
// mouse input and the Group button does nothing.
class InputSignalWidget : public QWidget
{
    Q_OBJECT

public:
    explicit InputSignalWidget(QWidget *parent = nullptr);
    ~InputSignalWidget() override;

    // Rebuilds the tree from the link's cache and the input groups in memory, keeping the
    // selected input (or clip) current.
    void refresh();
    // "index" (0-based input port) and "clip" (-1 the whole input) of the current input or
    // clip row; -1 and -1 for any other row or none.
    QVariantHash getSelectSignal() const;

    int selectedIndex() const { return m_selectedIndex; }
    int selectedClip() const { return m_selectedClip; }
    bool isPollingLocked() const { return m_pollingLock; }
    QTreeWidgetItem *videoInputsItem() const { return m_videoInputs; }
    InputCardTreeWidget *tree() const;
    Ui::InputSignalWidget *ui() const { return m_ui; }

public slots:
    // Makes the input row of port `index` under "Video Inputs" current.
    void setCurrentIndex(int index);

signals:
    void currentIndexChanged(int index);

protected:
    // Whether a member port of an input group gets a row under its group (every one here).
    virtual bool showsGroupMember(const NET_SDK::CARD_PORT_INFO &port) const;
    // Whether "Clip" may add the clip numbered `free`, the port's lowest unused clip number
    // (-1 when it holds four): any free number here.
    virtual bool offersNewClip(int free) const;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void on_treeWidgetInputSignal_customContextMenuRequested(const QPoint &pos);
    void on_treeWidgetInputSignal_currentItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void on_toolButtonNewFloder_clicked();

private:
    void setPollingLock();
    void restoreSelection();
    void deleteGroup(int index);
    void deleteClip(int port, int clip);
    // The lowest clip number the port does not use, -1 when it holds four.
    static int freeClip(int port);
    // Runs the input clip dialog for a clip of the port; true when the clip was stored.
    bool editClip(int port, int clip);

    Ui::InputSignalWidget *m_ui;
    QTreeWidgetItem *m_videoInputs = nullptr;
    QList<QTreeWidgetItem *> m_groupItems;
    int m_selectedIndex = -1;
    int m_selectedClip = -1;
    bool m_pollingLock = false;
};
