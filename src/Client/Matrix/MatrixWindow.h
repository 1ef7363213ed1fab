#pragma once

#include "Common/ReportGate.h"
#include "define.h"

#include <QList>
#include <QMainWindow>
#include <QMetaObject>
#include <QPointer>
#include <QStringList>

class MatrixLeftWidget;
class QDockWidget;
class QVBoxLayout;
class UICanvasView;
class UICanvasWindowItem;

namespace Ui {
class MatrixWindow;
}

// The "Switch" page of a processor in matrix mode. Every output is a tile on the one canvas
// view (lent by the main window); one window item over each tile shows the input routed to
// the tile's outputs. Dropping an input row on a tile, clicking a tile while an input row is
// current and closing a tile each send one switch; the tiles follow the processor's routing
// map as it reports changes. The tool bar switches the whole routing at once, saves it as a
// scene and sets the output splicing; scenes are called from the tool box or by dropping a
// scene row on the canvas, and their snapshots are written here.
//
// Reports reach the page queued, and a report that arrives while the page is inside a
// handler that lets events run (a scene call, a dialog) waits until it is done.
class MatrixWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MatrixWindow(QWidget *parent = nullptr);
    ~MatrixWindow() override;

    // The page; null before the main window has built it.
    static MatrixWindow *getInstance();

    void setCurrentCanvasView(UICanvasView *view);
    UICanvasView *getCurrentCanvasView() const;

    // Removes everything from the canvas and lays out the output tiles.
    void arrayScreen();
    // Puts an output window on every tile.
    void arrayWindow();
    // clearWindow, arrayScreen, arrayWindow and refreshMatrixStatus.
    void redraw();
    // Fits the tiles with a 400-unit margin into the view, never above 1:1.
    void reScale();

    // The snapshot file of a scene: "./scene/images/<index + 1>.jpg".
    static QString snapshotPath(int scene);
    // Writes the snapshot of scene `scene` from the canvas as it is: the view's picture while
    // the page is shown, else the canvas scene rendered off-screen; at most 1920 x 1080.
    void saveSnapshot(int scene);
    // Delay between a scene call or load and its snapshot (300 ms).
    static void setSnapshotDelay(int ms);

    // The output windows in tile order (the spliced or whole-wall tile first).
    QList<UICanvasWindowItem *> windowItems() const;
    // The output tile count the tile layout uses: the highest present output port + 1.
    static int outputTileCount();

    MatrixLeftWidget *leftWidget() const { return m_leftWidget; }
    Ui::MatrixWindow *ui() const { return m_ui; }

public slots:
    void refreshMatrixStatus();
    void clearWindow();
    void refreshPreview();
    void callScene(int index);

    // Canvas gestures.
    void droppedWindow(UICanvasWindowItem *item, int index, int clip);
    void preCloseWindow(UICanvasWindowItem *item);
    void mousePressWindow(UICanvasWindowItem *item);

    // Window reports have nothing to follow in matrix mode.
    void syncOpenWindow(NET_SDK::WINDOW_INFO info);
    void syncWindowProp(NET_SDK::WINDOW_INFO info);
    void syncCloseWindow(NET_SDK::WINDOW_INFO info);
    void syncMoveWindow(NET_SDK::WINDOW_INFO info);
    void syncChangeSource(NET_SDK::WINDOW_INFO info);

private slots:
    void on_pushButtonClear_clicked();
    void on_pushButtonOneToAll_clicked();
    void on_pushButtonOneByOne_clicked();
    void on_pushButtonSave_clicked();
    void on_pushButtonSettings_clicked();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void initData();
    void initUI();
    void initConnect();
    void initConfig();
    void connectCanvas();
    void disconnectCanvas();
    void setPollingLock();
    // A present output among the window's outputs (windowIndex .. + rows x columns - 1).
    static bool hasPresentOutput(UICanvasWindowItem *item);
    // The snapshot of `scene` after the snapshot delay, then the scene list's icons.
    void snapshotLater(int scene);

    Ui::MatrixWindow *m_ui;
    QPointer<UICanvasView> m_view;
    QVBoxLayout *m_canvasLayout = nullptr;
    QDockWidget *m_dock = nullptr;
    MatrixLeftWidget *m_leftWidget = nullptr;
    QList<QMetaObject::Connection> m_canvasConnections;
    // Names of the output windows in tile order, as arrayWindow made them.
    QStringList m_windowNames;
    bool m_linkConnected = false;
    // Reports wait while a handler of the page (or of its panels and dialogs) lets events run.
    ReportGate m_gate{this};

    static MatrixWindow *m_instance;
    static int m_snapshotDelay;
};
