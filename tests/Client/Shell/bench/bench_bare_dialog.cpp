// Reference for the start-up benchmark: a bare Qt Widgets program that shows one dialog of
// the login dialog's size and ends once it is on screen.
#include <QApplication>
#include <QDialog>
#include <QWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.resize(480, 360);
    dialog.show();
    while (!dialog.windowHandle() || !dialog.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    return 0;
}
