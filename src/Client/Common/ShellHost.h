#pragma once

class QString;
class QWidget;

// What the common dialogs and the pages use of the main window: its toasts, the restart, and the
// window itself (the default parent of a wait mask). The main window registers itself when it is
// built and withdraws when it goes, so current() is null before the login and after the window
// is gone; code that may run then logs instead (PageFeedback) or does without.
class ShellHost
{
public:
    static ShellHost *current();
    // Registers `host` (null: none).
    static void setCurrent(ShellHost *host);

    virtual QWidget *hostWidget() = 0;

    // Log `text` with the caller's location (info, warning, critical), then show a toast.
    virtual void showMsgInfo(const QString &text, const char *file, int line, const char *function) = 0;
    virtual void showMsgWarn(const QString &text, const char *file, int line, const char *function) = 0;
    virtual void showMsgError(const QString &text, const char *file, int line, const char *function) = 0;

    // Warns with `text` and ends the event loop with the restart code, so that a fresh Client
    // starts.
    virtual void restartFor(const QString &text) = 0;

protected:
    ShellHost() = default;
    ~ShellHost() = default;
};
