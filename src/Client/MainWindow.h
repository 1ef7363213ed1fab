#pragma once

#include <FancyWindow.h>

class Toast;

// The one top-level window of a logged-in Client, created by the first getInstance() after the
// login. Pages reach its toast functions through getInstance(); the wait mask uses it as its
// default parent once isInitialized() is true.
class MainWindow : public QCanpool::FancyWindow
{
    Q_OBJECT

public:
    static MainWindow *getInstance();
    // True from the end of the constructor until the window is destroyed.
    static bool isInitialized();

    // Log `text` with the caller's location (info, warning, critical), then show a toast.
    void showMsgInfo(const QString &text, const char *file, int line, const char *function);
    void showMsgWarn(const QString &text, const char *file, int line, const char *function);
    void showMsgError(const QString &text, const char *file, int line, const char *function);

    Toast *toast() const { return m_toast; }

private:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;
    Q_DISABLE_COPY(MainWindow)

    void initData();
    void initUi();
    void initConnect();
    void initConfig();

    Toast *m_toast = nullptr;

    static MainWindow *m_instance;
    static bool m_initialized;
};
