#pragma once

#include "Common/ShellHost.h"

#include <FancyWindow.h>

#include <array>
#include <atomic>

class EditWindow;
class Toast;
class UICanvasView;

namespace QCanpool {
class TinyTabWidget;
}

// The one top-level window of a logged-in Client, created by the first getInstance() after the
// login. It builds its pages once from the device mode and the operator's rights, restarts the
// Client when either changes under it, and brings the login back when the link is lost. Pages
// and the common dialogs reach its toasts and restart through ShellHost, which it is from the end
// of its constructor on; the wait mask uses it as its default parent then.
class MainWindow : public QCanpool::FancyWindow, public ShellHost
{
    Q_OBJECT

public:
    static MainWindow *getInstance();
    // Deletes the window with its pages, if there is one (at the end of the event loop, while
    // the application lives).
    static void destroyInstance();
    // True from the end of the constructor until the window is destroyed.
    static bool isInitialized();

    // Log `text` with the caller's location (info, warning, critical), then show a toast.
    void showMsgInfo(const QString &text, const char *file, int line, const char *function) override;
    void showMsgWarn(const QString &text, const char *file, int line, const char *function) override;
    void showMsgError(const QString &text, const char *file, int line, const char *function) override;
    QWidget *hostWidget() override { return this; }

    Toast *toast() const { return m_toast; }
    QCanpool::TinyTabWidget *mainTabWidget() const { return m_tabWidget; }
    QCanpool::TinyTabWidget *settingTabWidget() const { return m_settingTabWidget; }
    UICanvasView *canvasView() const { return m_canvasView; }
    EditWindow *editWindow() const { return m_editWindow; }

    // Closes the link without bringing the login back, warns with `text` and ends the event loop
    // with the restart code, so that a fresh Client starts.
    void restartFor(const QString &text) override;

    // Adds the main menu ("action1" to "action4", no handlers), Skin and Help buttons to the title
    // bar. Not called: the title bar shows none of them.
    void createAdditionalControls();

public slots:
    void tabWidgetCurrentChanged(int index);
    void slotResizable(bool resizable);
    void slotHelp();
    void slotSkin();
    void updateTheme();
    void updateStyle(int style);
    void updateSkin(QString skinName);
    void disconnected();
    // The link came back by itself after a drop: reads the processor again as a login does.
    void reconnected();

private:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;
    Q_DISABLE_COPY(MainWindow)

    void initData();
    void initUi();
    void initConnect();
    void initConfig();
    void createPages();
    QWidget *createPage(const char *className);
    // The settings page of that class, or its placeholder while the page is not built.

    void onInitialized();
    void onDeviceMode();
    void onStandby();
    // Runs the standby notice; false when the operator declined it (the Client then restarts).
    bool wakeFromStandby();
    void lockWhilePolling();
    bool rightsChanged() const;
    // After a re-login or a re-read: the pages redraw from the fresh cache and the login-finished
    // steps run again (mode and rights checks, reports).
    void announceFreshState();
    // The text the re-login dialog shows above the fields.
    QString lostLinkText() const;

    QCanpool::TinyTabWidget *m_tabWidget = nullptr;
    UICanvasView *m_canvasView = nullptr;
    QWidget *m_setScreenWindow = nullptr;
    EditWindow *m_editWindow = nullptr;
    QWidget *m_deviceWindow = nullptr;
    QCanpool::TinyTabWidget *m_settingTabWidget = nullptr;
    QWidget *m_peripheralsWidget = nullptr;
    QWidget *m_matrixWindow = nullptr;
    Toast *m_toast = nullptr;
    bool m_bMatrix = false;
    std::array<bool, 16> m_rights{};
    QMetaObject::Connection m_disconnectedConnection;
    bool m_relogin = false;     // the re-login dialog runs
    bool m_bModeUnread = false; // the cached device mode is not the processor's (a read failed)

    static std::atomic<MainWindow *> m_instance;
    static bool m_initialized;
};
