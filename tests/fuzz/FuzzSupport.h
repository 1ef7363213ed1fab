#pragma once

// What the fuzz targets share: one application object for the whole run, Qt's log output
// dropped (it would cost more than the parsing), the input cut into chunks at points the input
// itself chooses, and a checked property that aborts so libFuzzer keeps the input.

#include <fuzzer/FuzzedDataProvider.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QList>

#include <algorithm>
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

// Runs the call on this (the GUI) thread and checks it gave the thread back within boundMs: the
// waits of the link are short here, so a longer stretch is work that grows with the input.
template<typename Call>
void withinBound(const char *what, int boundMs, Call call)
{
    QElapsedTimer timer;
    timer.start();
    call();
    if (timer.elapsed() > boundMs) {
        std::fprintf(stderr, "%s held the thread %lld ms\n", what, static_cast<long long>(timer.elapsed()));
        std::abort();
    }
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

// Builds an input that a FuzzedDataProvider reads back as the given values, for the seeds:
// texts and the rest from the front, integers from the back, in the order the target takes them.
class Seed
{
public:
    Seed &integer(qint64 value, qint64 min, qint64 max)
    {
        const quint64 range = quint64(max - min);
        const quint64 offset = quint64(value - min);
        int count = 0;
        while (count < 8 && (range >> (8 * count)) > 0)
            ++count;
        for (int i = count - 1; i >= 0; --i)
            m_back.append(char((offset >> (8 * i)) & 0xFF));
        return *this;
    }
    Seed &flag(bool on) { return integer(on ? 1 : 0, 0, 255); }
    Seed &text(const QByteArray &bytes)
    {
        for (const char c : bytes) {
            m_front.append(c);
            if (c == '\\')
                m_front.append(c);
        }
        m_front.append("\\.");
        return *this;
    }
    Seed &rest(const QByteArray &bytes)
    {
        m_front.append(bytes);
        return *this;
    }
    QByteArray bytes() const
    {
        QByteArray back = m_back;
        std::reverse(back.begin(), back.end());
        return m_front + back;
    }

private:
    QByteArray m_front;
    QByteArray m_back;
};

// With FUZZ_WRITE_SEEDS=<folder> a target writes its seeds there (writer gets the folder) and the
// process ends; scripts/fuzz.sh --write-seeds refreshes tests/fuzz/corpus that way.
template<typename Writer>
void writeSeedsIfAsked(Writer writer)
{
    const QString folder = qEnvironmentVariable("FUZZ_WRITE_SEEDS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    writer(folder);
    std::exit(0);
}

inline void writeSeed(const QString &folder, const QString &name, const QByteArray &bytes)
{
    QFile file(folder + QLatin1Char('/') + name);
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "a seed file opens");
    file.write(bytes);
}

} // namespace FuzzSupport
