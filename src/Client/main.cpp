/*
 * Lets one instance run: a later launch sends it a message, waiting at most 1000 ms, and exits
 * with 0.
 */
#include "Shell/ClientStartup.h"

#include <QtSingleApplication.h>

#include <QDebug>

int main(int argc, char *argv[])
{
    QtSingleApplication app(QStringLiteral("Video Wall"), argc, argv);
    if (app.isRunning()) {
        qDebug() << "this is already running";
        app.sendMessage(QStringLiteral("raise_window_noop"), 1000);
        return 0;
    }
    ClientStartup::prepare(&app);
    return ClientStartup::run(&app);
}
