// Stands in for a Client: creates the board link, prints its temporary folder and runs until it
// is killed.
#include "HisiCommunication.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString dir = HisiCommunication::getInstance()->getTemporaryDir();
    std::printf("%s\n", qPrintable(dir));
    std::fflush(stdout);
    return app.exec();
}
