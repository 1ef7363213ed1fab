// Started by the restart path in place of the Client: writes to $TESSELLON_PROBE_OUT how many
// arguments it got and whether the single-instance guard of $TESSELLON_PROBE_ID was free.
#include <SingleInstanceGuard.h>

#include <QCoreApplication>
#include <QFile>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    SingleInstanceGuard guard(qEnvironmentVariable("TESSELLON_PROBE_ID"));
    QFile out(qEnvironmentVariable("TESSELLON_PROBE_OUT"));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    out.write(QByteArray::number(argc - 1) + (guard.isRunning() ? " taken\n" : " free\n"));
    return 0;
}
