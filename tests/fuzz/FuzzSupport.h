#pragma once

// What the fuzz targets share: one application object for the whole run, Qt's log output
// dropped (it would cost more than the parsing), the input cut into chunks at points the input
// itself chooses, and a checked property that aborts so libFuzzer keeps the input.

#include <fuzzer/FuzzedDataProvider.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>

#include <cstdio>
#include <cstdlib>

namespace FuzzSupport {

inline void dropMessages(QtMsgType, const QMessageLogContext &, const QString &) {}

// Creates the application once (libFuzzer's own arguments are kept out of Qt's sight). It is
// never destroyed: libFuzzer ends the process with exit(), when Qt's own globals are gone.
template<typename App = QCoreApplication>
App *application()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static App *app = nullptr;
    if (!app) {
        if (qEnvironmentVariableIsEmpty("FUZZ_SHOW_LOG"))
            qInstallMessageHandler(dropMessages);
        app = new App(argc, argv);
    }
    return app;
}

inline void check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz property failed: %s\n", what);
        std::abort();
    }
}

// The bytes cut into pieces of 1 to maxPiece bytes, the sizes taken from the provider.
inline QList<QByteArray> cut(FuzzedDataProvider &input, const QByteArray &bytes, int maxPiece)
{
    QList<QByteArray> pieces;
    int at = 0;
    while (at < bytes.size()) {
        const int size = input.ConsumeIntegralInRange<int>(1, maxPiece);
        pieces.append(bytes.mid(at, size));
        at += size;
    }
    return pieces;
}

inline QByteArray bytes(FuzzedDataProvider &input, size_t max)
{
    const std::string s = input.ConsumeRandomLengthString(max);
    return QByteArray(s.data(), int(s.size()));
}

inline QByteArray rest(FuzzedDataProvider &input)
{
    const std::string s = input.ConsumeRemainingBytesAsString();
    return QByteArray(s.data(), int(s.size()));
}

// Pumps events until done() or the bound passes.
template<typename Done>
bool pumpUntil(Done done, int boundMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > boundMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

} // namespace FuzzSupport
