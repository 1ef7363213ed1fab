// Reference for the start-up benchmark: the bare dialog program, linking the Qt modules the
// Client links (each is used once, so the linker keeps it), to tell the cost of Qt's own
// libraries from the Client's.
#include <QApplication>
#include <QDBusConnection>
#include <QDialog>
#include <QDomDocument>
#include <QHostAddress>
#include <QSerialPortInfo>
#include <QSqlDatabase>
#include <QWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const bool linked = !QHostAddress(QHostAddress::LocalHost).isNull() && QDomDocument().isNull()
        && !QSqlDatabase::isDriverAvailable(QString()) && QSerialPortInfo().isNull()
        && !QDBusConnection(QString()).isConnected();
    QDialog dialog;
    dialog.resize(480, 360);
    dialog.show();
    while (!dialog.windowHandle() || !dialog.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    return linked ? 0 : 1;
}
