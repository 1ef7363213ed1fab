#pragma once

#include "Common/ReportGate.h"
#include "define.h"

#include <QList>
#include <QMainWindow>
#include <QMetaObject>
#include <QPointer>

class OutputCardListWidget;
class QDockWidget;
class QVBoxLayout;
class ScreenWindowAttributWidget;
class UICanvasScreenItem;
class UICanvasView;

namespace Ui {
class SetScreenWindow;
}

// The "Configuration" page: creates screen groups (walls), arranges their screens on the one
// canvas view, assigns the processor's output ports to the screens by dragging them from the
// output list, and saves and deletes groups. The processor's cached group list is the only
// source of truth; the page keeps one working copy of the group it shows, which canvas edits,
// Auto, Clear and Apply change until Save. New, Delete and Rename act on the processor at
// once. Without the canvas view (another page holds it) the page does nothing.
//
// Reports reach the page queued, and one that arrives while a handler of the page lets events
// run waits until that handler is done.
class SetScreenWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit SetScreenWindow(QWidget *parent = nullptr);
    ~SetScreenWindow() override;

    // Takes the shared view, or gives it up when null.
    void setCurrentCanvasView(UICanvasView *view);
    UICanvasView *getCurrentCanvasView() const;
    // Rebuilds the group tabs and, one event-loop turn later, shows the current group.
    void refresh();

    NET_SDK::SCREEN_GROUP_INFO screenGroupInfo() const { return m_screenGroupInfo; }
    QList<int> usedOutputs() const { return m_usedOutputs; }
    int selectedOutput() const { return m_selectedOutput; }
    OutputCardListWidget *outputList() const { return m_outputList; }
    ScreenWindowAttributWidget *attributWidget() const { return m_attributWidget; }
    Ui::SetScreenWindow *ui() const { return m_ui; }

public slots:
    void apply();
    void save();
    void clear();
    void reScale();
    void droppedScreen(UICanvasScreenItem *item, int indexOld, int indexNew);
    void doubleClickScreen(UICanvasScreenItem *item);
    void mousePressScreen(UICanvasScreenItem *item);
    void graphicsViewItemSelectedChanged();
    void on_pushButtonNewScreen_clicked();
    void on_pushButtonAuto_clicked();
    void on_pushButtonClear_clicked();
    void on_pushButtonSave_clicked();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void initData();
    void initUi();
    void initConnect();
    void initConfig();
    void connectCanvas();

    void switchScreen(int index);
    void deleteScreen(int index);
    void arrayScreen();
    void selectScreen(int port);
    // Whether `port` drives a screen of the shown wall as the processor holds it.
    bool isShownWallPort(int port) const;
    // Closes the windows of the shown wall after the operator agreed, then marks `port`.
    void closeWindowsAndSelect(int port);
    // Marks `port` on the wall.
    void markScreen(int port);
    void refreshOutputList();
    // Ends the output marked on the wall (toast when refused); nothing is marked afterwards.
    void deselect();
    void setPollingLock();
    // The screen items of the canvas in name order (row-major for a freshly drawn group).
    QList<UICanvasScreenItem *> screenItems() const;
    // The default cell `index` of a group's grid (no output).
    static NET_SDK::SCREEN_MAP_INFO defaultCell(const NET_SDK::SCREEN_GROUP_INFO &group, int index);

    Ui::SetScreenWindow *m_ui;
    QPointer<UICanvasView> m_canvasView;
    QVBoxLayout *m_canvasLayout = nullptr;
    QDockWidget *m_outputDock = nullptr;
    QDockWidget *m_attributeDock = nullptr;
    OutputCardListWidget *m_outputList = nullptr;
    ScreenWindowAttributWidget *m_attributWidget = nullptr;
    NET_SDK::SCREEN_GROUP_INFO m_screenGroupInfo;
    QList<int> m_usedOutputs;
    int m_selectedOutput = -1;
    // A question before a mark is on its way or open: further presses ask nothing.
    bool m_asking = false;
    QList<QMetaObject::Connection> m_canvasConnections;
    ReportGate m_gate{this};
};
