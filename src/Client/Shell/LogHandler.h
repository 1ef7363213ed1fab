#pragma once

class LogHandlerPrivate;

// Writes every Qt message of the process as one formatted line into "log/yyyyMMdd_hhmmss.log"
// (one file per start, at most 10 older files kept) and passes it on to the previous handler.
class LogHandler
{
public:
    static LogHandler *getInstance();

    void installMessageHandler();
    void uninstallMessageHandler();

    LogHandler(const LogHandler &) = delete;
    LogHandler &operator=(const LogHandler &) = delete;

private:
    LogHandler() = default;
    ~LogHandler();

    LogHandlerPrivate *d = nullptr;
};
