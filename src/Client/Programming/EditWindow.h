#pragma once

#include "Common/ReportGate.h"
#include "define.h"

#include <QList>
#include <QMainWindow>
#include <QMetaObject>
#include <QPointer>
#include <QRect>

class EditWindowAttributWidget;
class EditWindowLeftWidget;
class QDockWidget;
class QMenu;
class QVBoxLayout;
class UICanvasItemBase;
class UICanvasScreenItem;
class UICanvasView;
class UICanvasVirtualScreenItem;
class UICanvasWindowItem;

namespace Ui {
class EditWindow;
}

// The "Programming" page: edits the live wall (the processor link's current screen group) on
// the one canvas view, which the main window lends to whichever page is shown. The canvas
// changes nothing on the device by itself: each gesture on a window reaches this page as a
// canvas-manager signal and becomes one processor command after the page's own checks; the
// canvas is kept or put back by the reply. Changes made elsewhere arrive as the link's
// reports and are drawn without sending anything back.
//
// Reports reach the page queued, and a report that arrives while the page is inside a
// handler that lets events run (a redraw, a scene call, a dialog) waits until it is done.
class EditWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit EditWindow(QWidget *parent = nullptr);
    ~EditWindow() override;

    // The page; null before it is built (a matrix processor or an operator without the
    // Programming right has none).
    static EditWindow *getInstance();

    // Takes the shared view, or gives it up when null (its window items leave the canvas).
    void setCurrentCanvasView(UICanvasView *view);
    UICanvasView *getCurrentCanvasView() const;

    // A fixed split layout, or the custom one while it is not being edited.
    bool isVirtualScreen() const;
    // The custom layout is being edited: window gestures change only the canvas.
    bool isEditVirtualScreen() const;
    int splitLayout() const { return m_splitLayout; }

    // Opens a window of input `index` (0-based), clip `clip` (-1 the whole input) on a wall
    // rectangle; false with an error toast when refused.
    bool openWindow(int x, int y, int w, int h, int index, int clip);
    // The window count of the processor (only when `item` is a window the device does not
    // hold yet) and the layer budget of every output card on the canvas as it is now; false
    // with the error toast when either is exceeded.
    bool isResourceFree(UICanvasWindowItem *item);

    // Rebuilds the group tabs and, one event-loop turn later, redraws the current group;
    // nothing while the page is hidden (showing it refreshes it).
    void refresh();
    // Fits the wall with a 400-pixel margin into the view, never above 1:1.
    void reScale();

    // The rectangle rule of windows being opened, moved, resized (widthStep: the width also
    // rounded up to the step of the input's card type) or zoomed.
    static QRect normalizedRect(const QRect &rect, int inputType, bool widthStep);
    // The screens of a wall row by row: the group's cell records, grid cells at the group's
    // resolution where it has none; sides and coordinates bounded.
    static QList<NET_SDK::SCREEN_MAP_INFO> wallCells(const NET_SDK::SCREEN_GROUP_INFO &group);
    // Layer units a window of this input takes on an output card.
    static int layerWeight(int source);
    // The snapshot file of a scene: "./scene/images/<index + 1>.jpg".
    static QString snapshotPath(int scene);

    EditWindowLeftWidget *leftWidget() const { return m_leftWidget; }
    EditWindowAttributWidget *attributWidget() const { return m_attributWidget; }
    Ui::EditWindow *ui() const { return m_ui; }

public slots:
    // Wall state (the current group drawn from the link's cache).
    void switchScreen(int index);
    void reloadWindow();
    void clearWindow(bool send = true);
    void clearWindowAll(bool send = true);
    void callScene(int index);
    void setSplitLayout(int index);
    // Gives every window item the renderer of its input again (after the previewed inputs
    // changed): the old one goes back to the preview manager first.
    void refreshPreview();
    // Redraws the custom layout: as window items while it is edited, else as virtual screens
    // under the wall's windows.
    void reloadVirtualScreen();

    // Caption and background pictures. setScreenOSD draws, updates or removes the caption
    // item from the record and, with bSend, sends the caption parameters with the screens the
    // caption lies over; the one-argument form sends.
    void setScreenOSD(NET_SDK::SCREEN_OSD_INFO info);
    void setScreenOSD(NET_SDK::SCREEN_OSD_INFO info, bool bSend);
    // The background tiles on the screens, when the wall has background windows.
    void downloadBKG();
    // Closes the wall's windows and opens one background window per screen with an output.
    void openWindowBKG();

    // Reports of the current group's windows from other clients.
    void syncOpenWindow(NET_SDK::WINDOW_INFO info);
    void syncWindowProp(NET_SDK::WINDOW_INFO info);
    void syncCloseWindow(NET_SDK::WINDOW_INFO info);
    void syncMoveWindow(NET_SDK::WINDOW_INFO info);
    void syncChangeSource(NET_SDK::WINDOW_INFO info);
    void syncTopWindow(NET_SDK::WINDOW_INFO info);
    void syncBottomWindow(NET_SDK::WINDOW_INFO info);

    // Canvas gestures.
    void graphicsViewItemSelectedChanged();
    void preOpenWindow(QRectF rect);
    void droppedScreen(UICanvasScreenItem *item, int index, int clip);
    void droppedVirtualScreen(UICanvasVirtualScreenItem *item, int index, int clip);
    void preCloseWindow(UICanvasWindowItem *item);
    void preMoveWindow(UICanvasWindowItem *item);
    void preMaximizeWindow(UICanvasWindowItem *item);
    void doubleClickWindow(UICanvasWindowItem *item);
    void topWindow(UICanvasWindowItem *item);
    void bottomWindow(UICanvasWindowItem *item);
    void droppedWindow(UICanvasWindowItem *item, int index, int clip);
    void lockWindow(UICanvasWindowItem *item);

private slots:
    void on_pushButtonClear_clicked();
    void on_pushButtonSave_clicked();
    void on_pushButtonOSD_clicked();
    void on_pushButtonBKG_clicked();
    void on_pushButtonSplitLayoutEdit_clicked();
    void on_pushButtonSplitLayoutSave_clicked();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void initData();
    void initUI();
    void initConnect();
    void initConfig();
    void connectCanvas();
    void disconnectCanvas();

    // Canvas items of the held view, in name order.
    QList<UICanvasWindowItem *> windowItems() const;
    QList<UICanvasScreenItem *> screenItems() const;
    // The window items in ascending stacking order (equal layers in name order).
    QList<UICanvasWindowItem *> windowItemsByStacking() const;
    static QString nodeName(const UICanvasItemBase *item);
    UICanvasWindowItem *findWindow(const QString &name) const;
    // The first window item in ascending stacking order with this record key.
    UICanvasWindowItem *findWindow(int group, int windowIndex) const;
    // The link's cached record of the item's window; windowIndex -1 when the device has none.
    NET_SDK::WINDOW_INFO cachedRecord(int group, int windowIndex) const;

    // Places the item without announcing a move or resize.
    static void applyRect(UICanvasWindowItem *item, const QRect &rect);
    static QRect rectOf(const NET_SDK::WINDOW_INFO &info);
    void applyResizableRule(UICanvasWindowItem *item) const;
    // A new window item for a record (drag state 0 while placed, Z = zIndex + 1).
    UICanvasWindowItem *createWindowItem(const NET_SDK::WINDOW_INFO &info);
    void attachRenderer(UICanvasWindowItem *item);
    void releaseRenderer(UICanvasWindowItem *item);
    // Removes a window item from the canvas at once; the object itself goes a turn later,
    // after the item event handler that may have led here has returned.
    void deleteWindowItem(const QString &name);
    void lowerWindowsAbove(double z, int units);
    void restackFromCache();
    // Puts the item back on the rectangle the device holds for it.
    void restoreFromCache(UICanvasWindowItem *item);
    // Closes the item's window on the device (not in layout editing) and removes the item.
    bool closeWindowItem(UICanvasWindowItem *item);
    // Refuses or clamps what a report or the cache says about a window of the wall.
    bool sanitized(NET_SDK::WINDOW_INFO &info) const;
    // The item a report of another client is about (the record clamped first); null when the
    // page holds no canvas, refuses the record or shows no such window.
    UICanvasWindowItem *reportedWindow(NET_SDK::WINDOW_INFO &info) const;

    void createWallScreens(const NET_SDK::SCREEN_GROUP_INFO &group);
    void showCaption();
    void showBackgroundTiles();
    void clearScreenPixmaps();
    void setPollingLock();
    void initSplitLayoutMenu();
    // Checks the menu entry of the current layout and gives its icon to the button.
    void showSplitLayoutChoice();
    // The caption and background buttons need an advanced control card.
    void setOverlayButtons();
    void saveSnapshot(int scene);
    void showAttributes();

    Ui::EditWindow *m_ui;
    QPointer<UICanvasView> m_view;
    QVBoxLayout *m_canvasLayout = nullptr;
    QDockWidget *m_leftDock = nullptr;
    QDockWidget *m_rightDock = nullptr;
    EditWindowLeftWidget *m_leftWidget = nullptr;
    EditWindowAttributWidget *m_attributWidget = nullptr;
    QList<QMetaObject::Connection> m_canvasConnections;
    int m_splitLayout = 0;
    QMenu *m_splitLayoutMenu = nullptr;
    // Reports wait while a handler of the page (or of its panels and dialogs) lets events run.
    ReportGate m_gate{this};
    // Set while a redraw builds the wall: its selection changes leave the attribute panel
    // alone, the redraw shows the panel once when the wall stands.
    bool m_drawingWall = false;

    static EditWindow *m_instance;
};
