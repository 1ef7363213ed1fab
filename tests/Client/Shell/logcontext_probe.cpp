// Logs one warning through the Client's log handler into ./log and prints the source line of the
// call. tst_LogContext builds it in the build type of scripts/run-client.sh.
#include "Shell/LogHandler.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <cstdio>

namespace {

void logFromProbe()
{
    std::printf("%d\n", __LINE__ + 1);
    qWarning("log context probe");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    LogHandler::getInstance()->installMessageHandler();
    logFromProbe();
    LogHandler::getInstance()->uninstallMessageHandler();
    return 0;
}
