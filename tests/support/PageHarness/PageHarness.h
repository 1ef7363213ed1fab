#pragma once

#include <QPointF>
#include <QPointer>
#include <QSize>
#include <QStringList>

#include <memory>

class EditWindow;
class FakeChassis;
class FakeFileStore;
class FakeMediaBoard;
class FakeProcessor;
class MainWindow;
class QAbstractItemView;
class QModelIndex;
class QWidget;
class UICanvasItemManager;
class UICanvasScreenItem;
class UICanvasView;
class UICanvasWindowItem;

// The Client's pages against the simulated chassis: a fake processor on loopback with its
// chassis and file store (and a fake media board when asked), a login through the real
// login dialog, and the real main window shown with the canvas on the raster viewport
// (offscreen; under Xvfb the OpenGL one when the suite asks for it). One harness per suite:
// the login pays its disconnect pause once, and reload() reads a changed chassis as a new
// login would.
class PageHarness
{
public:
    struct Options {
        int mode = 2;           // 2 splicing, 1 matrix
        int deviceType = 48;    // as "{Qdevprop}" reports it: 48 = 12 x 12 ports, 64 = 24 x 24
        bool advanced = false;  // advanced control card: groups carry a background flag, board link
        bool rasterCanvas = true;
        QSize windowSize = QSize(1400, 900);
        // Catalogues loaded and style sheet applied before the main window is built (for
        // screenshots as the operator sees the Client): "zh_CN", "zh_HK", "en_US" or none.
        QString language;
        bool styleSheet = false;
    };

    explicit PageHarness(const Options &options);
    PageHarness();
    ~PageHarness();
    PageHarness(const PageHarness &) = delete;
    PageHarness &operator=(const PageHarness &) = delete;

    FakeProcessor *fake() const { return m_fake.get(); }
    FakeChassis *chassis() const { return m_chassis.get(); }
    FakeFileStore *files() const { return m_files.get(); }
    FakeMediaBoard *board() const { return m_board.get(); }

    // Logs in with the default account through the login dialog and shows the main window.
    bool login();
    // Reads the chassis into the link's cache as a new login does, tells the pages the cards
    // changed and redraws the page shown; for the Programming page it waits until the wall
    // is drawn and its split layout applied.
    bool reload();

    MainWindow *window() const;
    EditWindow *editWindow() const;
    // Makes the main tab with this text current.
    bool showTab(const QString &text) const;
    // Waits (bounded) until the Programming page shows the link's current group.
    bool waitForWall(int timeoutMs = 5000) const;

    UICanvasView *view() const;
    UICanvasItemManager *canvas() const;
    QStringList names(const QString &prefix) const;
    QList<UICanvasWindowItem *> windowItems() const;
    // The window item of a window index of the current group, null when none.
    UICanvasWindowItem *windowItem(int windowIndex) const;
    QList<UICanvasScreenItem *> screenItems() const;

    // The view point that shows a scene point.
    QPoint viewPoint(const QPointF &scene) const;
    // Drags a row of an item view (its model's own drag payload, the view as the drag's
    // source) over the canvas scene and drops it at a scene point; true when the drop was
    // accepted.
    bool dropRow(QAbstractItemView *source, const QModelIndex &row, const QPointF &scene) const;

    // Command lines the fake received since the last clearLines(), without CR LF and
    // without the heartbeat.
    QStringList lines() const;
    void clearLines();
    // The text of the main window's toast (empty when none was shown).
    QString toastText() const;

private:
    Options m_options;
    std::unique_ptr<FakeProcessor> m_fake;
    std::unique_ptr<FakeChassis> m_chassis;
    std::unique_ptr<FakeFileStore> m_files;
    std::unique_ptr<FakeMediaBoard> m_board;
    QPointer<MainWindow> m_window;
};
