#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Tessellon"));
    label.resize(480, 240);
    label.show();
    return app.exec();
}
