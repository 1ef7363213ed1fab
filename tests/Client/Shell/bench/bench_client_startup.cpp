// The Client's start-up up to the login dialog on screen (the steps of main with its own
// single-instance id, so a running Client is not disturbed); ends once the dialog is shown.
// With --maps it prints the shared libraries mapped at that point (all, and FFmpeg's).
#include "Shell/ClientStartup.h"
#include "Shell/LoginDialog.h"

#include <QtSingleApplication.h>

#include <QFile>
#include <QSet>
#include <QWindow>

#include <cstdio>
#include <cstring>

namespace {

void printMappedLibraries()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return;
    QSet<QByteArray> libraries;
    int ffmpeg = 0;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const int slash = line.lastIndexOf('/');
        const QByteArray name = slash < 0 ? QByteArray() : line.mid(slash + 1);
        if (!name.contains(".so") || libraries.contains(name))
            continue;
        libraries.insert(name);
        if (name.startsWith("libav") || name.startsWith("libsw"))
            ++ffmpeg;
    }
    std::printf("LIBRARIES %d FFMPEG %d\n", int(libraries.size()), ffmpeg);
}

} // namespace

int main(int argc, char *argv[])
{
    QtSingleApplication app(QStringLiteral("Video Wall bench %1").arg(QCoreApplication::applicationPid()), argc,
                            argv);
    if (app.isRunning())
        return 1;
    ClientStartup::prepare(&app);
    LoginDialog login(nullptr);
    login.setModal(true);
    app.setActivationWindow(&login, true);
    login.show();
    while (!login.windowHandle() || !login.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    if (argc > 1 && std::strcmp(argv[1], "--maps") == 0)
        printMappedLibraries();
    return 0;
}
