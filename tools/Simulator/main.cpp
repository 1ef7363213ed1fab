// The Simulator: a video wall processor on 127.0.0.1 for trying the Client without a device.
#include "ChassisDescription.h"
#include "Simulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

// Read end first, write end second, as pipe() fills them. It is global because a signal handler
// takes no context argument, and both ends stay -1 until main() has created the pipe.
int signalPipe[2] = {-1, -1};

// Runs in signal context, where only async-signal-safe calls such as write() are allowed. Calling
// QCoreApplication::quit() here could deadlock or corrupt state, so the handler just wakes the
// notifier in main(), which quits from the event loop.
void onSignal(int)
{
    const char byte = 1;
    // The result is kept only to satisfy a write() declared as warn-unused; a handler has no way
    // to report a failure.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

void print(const QString &text)
{
    std::fprintf(stdout, "%s\n", text.toLocal8Bit().constData());
    // Stdout is fully buffered when it goes to a pipe, so without the flush a script waiting for
    // the ready line could wait forever.
    std::fflush(stdout);
}

// Returns the exit status rather than exiting, so that main() can write "return refuse(...)" and
// its local objects are still destroyed.
int refuse(const QString &text)
{
    std::fprintf(stderr, "Simulator: %s\n", text.toLocal8Bit().constData());
    return 1;
}

// Returns false with *error set when the value is not usable; *port is written only on success.
bool portOption(const QCommandLineParser &parser, const QString &name, quint16 *port, QString *error)
{
    // An option that was not given leaves the default from Simulator::Options in place, for
    // example 5000 for the command port.
    if (!parser.isSet(name))
        return true;
    bool ok = false;
    const uint value = parser.value(name).toUInt(&ok);
    // Parsed as a wider type so that the range can be checked before narrowing: 65536 would
    // otherwise wrap to 0 and silently ask for a free port. Text such as "abc" or "-1" already
    // fails in toUInt().
    if (!ok || value > 65535) {
        *error = QStringLiteral("--%1 must be a port number from 0 (a free one) to 65535, not \"%2\"")
                     .arg(name, parser.value(name));
        return false;
    }
    *port = quint16(value);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Simulator"));
    // Registers the resource explicitly, since a linker may drop its automatic registration when
    // it comes from a static library. It has to precede chassis.load().
    Q_INIT_RESOURCE(SimulatorChassis);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("A video wall processor on 127.0.0.1 for trying the Client without a device.\n"
                       "The chassis is \"splicing\" (2 walls, 16 inputs and an IP decoder card), \"matrix\" "
                       "(16 outputs) or a JSON file in the same form (tools/Simulator/chassis)."));
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("port"), QStringLiteral("Command port for the Client (default 5000, 0 a free one)."),
         QStringLiteral("port")},
        {QStringLiteral("chassis"), QStringLiteral("The chassis: splicing (default), matrix or a file."),
         QStringLiteral("file")},
        {QStringLiteral("data"),
         QStringLiteral("Folder that keeps the file store and the chassis changes across restarts "
                        "(default: nothing is kept)."),
         QStringLiteral("folder")},
        {QStringLiteral("board-port"),
         QStringLiteral("Media board link port, with an advanced control card (default 5001, 0 a free one)."),
         QStringLiteral("port")},
        {QStringLiteral("telnet-port"),
         QStringLiteral("The media board's telnet login, with an advanced control card (default: a free one)."),
         QStringLiteral("port")},
        {QStringLiteral("decoder-port"),
         QStringLiteral("IP decoder card port, when the chassis holds one (default: a free one)."),
         QStringLiteral("port")},
        {QStringLiteral("rtsp-port"), QStringLiteral("Preview stream port (default: a free one)."),
         QStringLiteral("port")},
        {QStringLiteral("point-client"),
         QStringLiteral("Write the Client's connection settings into this settings folder (a Client "
                        "started with XDG_CONFIG_HOME set to it connects here)."),
         QStringLiteral("folder")},
        {QStringLiteral("verbose"),
         QStringLiteral("Log every command received and the bytes passed out of the external control port.")},
    });
    // Handles --help and unknown options itself by ending the program, so the code below sees only
    // options that were declared above.
    parser.process(app);
    if (!parser.positionalArguments().isEmpty())
        return refuse(QStringLiteral("unexpected argument \"%1\" (see --help)").arg(parser.positionalArguments().first()));

    Simulator::Options options;
    QString error;
    // The || chain stops at the first bad port, so error describes that one.
    if (!portOption(parser, QStringLiteral("port"), &options.port, &error)
        || !portOption(parser, QStringLiteral("board-port"), &options.boardPort, &error)
        || !portOption(parser, QStringLiteral("telnet-port"), &options.telnetPort, &error)
        || !portOption(parser, QStringLiteral("decoder-port"), &options.decoderPort, &error)
        || !portOption(parser, QStringLiteral("rtsp-port"), &options.rtspPort, &error))
        return refuse(error);
    // Without --data this is an empty string, which Options takes as keeping nothing.
    options.dataFolder = parser.value(QStringLiteral("data"));
    options.verbose = parser.isSet(QStringLiteral("verbose"));

    ChassisDescription chassis;
    if (!chassis.load(parser.isSet(QStringLiteral("chassis")) ? parser.value(QStringLiteral("chassis"))
                                                                : QStringLiteral("splicing")))
        return refuse(chassis.errorString());

    // SIGINT and SIGTERM end the event loop, so that everything is stopped in order. Caught from
    // before the ready line on: a script may stop the program as soon as it has read it.
    if (::pipe(signalPipe) == 0) {
        // A byte written before app.exec() stays in the pipe, so an early signal is acted on once
        // the loop runs, whereas a direct quit() before then would have no effect.
        auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
        // Installed only once the pipe exists; if pipe() fails, the signals keep their default
        // action and end the program at once.
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
    }

    // Declared after app, so it is destroyed first, while the application object its Qt members
    // rely on still exists.
    Simulator simulator;
    if (!simulator.start(chassis, options))
        return refuse(simulator.errorString());
    // Comes after start(), because a port requested as 0 has its real number only once something
    // is listening.
    if (parser.isSet(QStringLiteral("point-client"))
        && !simulator.pointClient(parser.value(QStringLiteral("point-client")), &error))
        return refuse(error);

    const QString address = QStringLiteral("127.0.0.1");
    print(QStringLiteral("Simulator: %1 (%2)")
              .arg(chassis.description.isEmpty() ? QStringLiteral("processor") : chassis.description,
                   QDir::toNativeSeparators(chassis.fileName())));
    print(QStringLiteral("  processor     %1:%2").arg(address).arg(simulator.port()));
    // A port of 0 here means that the part is not running, so its line is left out.
    if (simulator.boardPort())
        print(QStringLiteral("  board link    %1:%2").arg(address).arg(simulator.boardPort()));
    if (simulator.telnetPort())
        print(QStringLiteral("  board telnet  %1:%2").arg(address).arg(simulator.telnetPort()));
    if (simulator.decoderPort())
        print(QStringLiteral("  decoder card  %1:%2").arg(address).arg(simulator.decoderPort()));
    if (simulator.rtspPort())
        print(QStringLiteral("  previews      rtsp://%1:%2/realmonitor?channel=0..7&subtype=0")
                  .arg(address).arg(simulator.rtspPort()));
    else
        print(QStringLiteral("  previews      none: %1").arg(simulator.rtspProblem()));
    // A relative folder is shown resolved against the current directory.
    print(QStringLiteral("  data          %1").arg(options.dataFolder.isEmpty()
                                                     ? QStringLiteral("not kept")
                                                     : QDir::toNativeSeparators(QDir(options.dataFolder).absolutePath())));
    // Printed last, so a script that reads up to this line already has all the addresses.
    print(QStringLiteral("Simulator: ready"));

    // After quit() this returns 0, and leaving main() then destroys the simulator.
    return app.exec();
}
