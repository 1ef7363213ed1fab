#pragma once

#include "ShellHost.h"

#include <QMessageLogger>
#include <QString>

// The toasts of the pages: through the main window when it is built (logged with the caller's
// location there); before that, or without one, the text is only logged the same way.
namespace PageFeedback {

inline void error(const QString &text, const char *file, int line, const char *function)
{
    if (ShellHost *host = ShellHost::current())
        host->showMsgError(text, file, line, function);
    else
        QMessageLogger(file, line, function).critical("%s", text.toUtf8().constData());
}

inline void warn(const QString &text, const char *file, int line, const char *function)
{
    if (ShellHost *host = ShellHost::current())
        host->showMsgWarn(text, file, line, function);
    else
        QMessageLogger(file, line, function).warning("%s", text.toUtf8().constData());
}

inline void info(const QString &text, const char *file, int line, const char *function)
{
    if (ShellHost *host = ShellHost::current())
        host->showMsgInfo(text, file, line, function);
    else
        QMessageLogger(file, line, function).info("%s", text.toUtf8().constData());
}

} // namespace PageFeedback
