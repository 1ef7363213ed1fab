// Writes a 100 KB file to the fake processor's file store and reads it back,
// printing the round trips and the time of each. Run by hand.

#include "FakeFileStore.h"
#include "FakeProcessor.h"
#include "ProcLinkManage.h"
#include "UploadManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The link logs every piece at debug level; that is not what is measured.
    QLoggingCategory::setFilterRules(QStringLiteral("tessellon.proclink.debug=false"));

    FakeProcessor fake;
    FakeFileStore store(&fake);
    if (!fake.listen()) {
        std::fprintf(stderr, "fake processor does not listen\n");
        return 1;
    }
    ProcLinkManage *link = ProcLinkManage::getInstance();
    if (!link->connectTcpServer(fake.host(), fake.port())) {
        std::fprintf(stderr, "no connection to the fake processor\n");
        return 1;
    }

    const int size = 100 * 1024;
    QByteArray content(size, '\0');
    for (int i = 0; i < size; ++i)
        content[i] = char(i * 131 + 17);

    const int runs = argc > 1 ? qMax(1, atoi(argv[1])) : 5;
    for (int run = 0; run < runs; ++run) {
        fake.clearReceived();
        QElapsedTimer timer;
        timer.start();
        const bool written = UploadManager::getInstance()->uploadData(QStringLiteral("Bench.dat"), content);
        const double writeMs = timer.nsecsElapsed() / 1e6;
        const int writeTrips = fake.requests().size();

        fake.clearReceived();
        timer.restart();
        const QByteArray back = UploadManager::getInstance()->downloadData(QStringLiteral("Bench.dat"));
        const double readMs = timer.nsecsElapsed() / 1e6;
        const int readTrips = fake.requests().size();

        std::printf("run %d: write %s, %d round trips, %.2f ms (%.3f ms a trip); read %s, %d round trip, %.2f ms\n",
                    run + 1, written ? "ok" : "FAILED", writeTrips, writeMs, writeMs / qMax(1, writeTrips),
                    back == content ? "ok" : "FAILED", readTrips, readMs);
    }
    link->closeConnection();
    return 0;
}
