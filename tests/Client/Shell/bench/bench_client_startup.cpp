// The Client's start-up up to the login dialog on screen (the steps of main with its own
// single-instance id, so a running Client is not disturbed); ends once the dialog is shown.
#include "ClientStartup.h"
#include "LoginDialog.h"

#include <QtSingleApplication.h>

#include <QWindow>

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
    return 0;
}
