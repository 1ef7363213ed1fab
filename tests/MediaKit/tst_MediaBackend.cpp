// The decoding back end is a module opened by the first play() of a process: nothing of FFmpeg
// is mapped before it. A missing or broken module is logged once and every play() ends in one
// BackendError with blank renderers, never a crash.
//
// The module is loaded once per process, so each case runs this program again as a probe
// ("--probe <url>") with its own TESSELLON_MEDIA_BACKEND and reads what the probe prints.

#include "MediaTestHelpers.h"

#include <MediaLog.h>
#include <Player.h>
#include <RtspServer.h>

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

#include <dlfcn.h>

using TestSupport::RtspServer;

namespace {

// Counts distinct FFmpeg libraries in this process's memory map. A library is mapped in several
// segments, each with its own line, so the names go through a set. Returns -1 if the map cannot be
// read, which the tests cannot mistake for "none mapped".
int mappedFFmpegLibraries()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return -1;
    QSet<QByteArray> libraries;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const int slash = line.lastIndexOf('/');
        // Anonymous mappings have no path and get an empty name, which matches no prefix.
        const QByteArray name = slash < 0 ? QByteArray() : line.mid(slash + 1);
        if (name.startsWith("libavcodec") || name.startsWith("libavformat") || name.startsWith("libavutil")
            || name.startsWith("libswscale"))
            libraries.insert(name);
    }
    return libraries.size();
}

// Plays `url` twice and prints what happened, one "KEY value" a line.
int probe(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString url = QString::fromLocal8Bit(argv[2]);
    Media::Player player;
    player.setOptionsForFormat({{QStringLiteral("rtsp_transport"), QStringLiteral("tcp")}});
    player.setFile(url);
    MediaTest::CountingRenderer renderer;
    player.addVideoRenderer(&renderer);
    QList<Media::Error> errors;
    QObject::connect(&player, &Media::Player::error, &app, [&errors](const Media::Error &error) { errors << error; });
    // Printed after the player has its file and a renderer, so it shows that setting up a player
    // maps nothing yet.
    std::printf("MAPPED_BEFORE %d\n", mappedFFmpegLibraries());

    for (int round = 0; round < 2; ++round) {
        // Taken before play(), so an error reported from inside the call counts for this round as
        // well.
        const int errorsBefore = errors.size();
        player.play();
        QElapsedTimer clock;
        clock.start();
        // Ends with the first picture or a new error, or after 8 s. frames() is not reset between
        // rounds, so after a good first round the second goes straight on to the 300 ms below.
        while (clock.elapsed() < 8000 && renderer.frames() == 0 && errors.size() == errorsBefore)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        // Anything more that this play() reports.
        clock.restart();
        while (clock.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        player.stop();
        std::printf("ROUND %d ERRORS %lld\n", round, static_cast<long long>(errors.size() - errorsBefore));
    }
    // The code comes first, followed by a blank: missingOrBrokenBackend() checks the start of each
    // line.
    for (const Media::Error &error : qAsConst(errors))
        std::printf("ERROR %d %s\n", int(error.code()), qPrintable(error.string()));
    std::printf("FRAMES %d\nSHOWN %d\nMAPPED_AFTER %d\n", renderer.frames(), renderer.currentFrame().isValid() ? 1 : 0,
                mappedFFmpegLibraries());
    return 0;
}

QString mediaKitLibrary()
{
    // dladdr() names the shared object that holds a given address, here that of a MediaKit
    // function, so the test needs no path to the library.
    Dl_info info{};
    dladdr(reinterpret_cast<void *>(&Media::isLogEnabled), &info);
    return QString::fromLocal8Bit(info.dli_fname);
}

// The defaults describe a probe that did not finish, so a probe that hangs fails the first check
// of either test.
struct ProbeResult {
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QMap<QString, QString> values;
    QStringList errors;
    QString log;
};

ProbeResult runProbe(const QString &url, const QString &backend)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A null name asks for the default module. The variable is removed then, as one inherited from
    // the caller's environment would redirect the probe.
    if (backend.isNull())
        env.remove(QStringLiteral("TESSELLON_MEDIA_BACKEND"));
    else
        env.insert(QStringLiteral("TESSELLON_MEDIA_BACKEND"), backend);
    process.setProcessEnvironment(env);
    process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--probe"), url});
    ProbeResult result;
    // Far above the probe's own limit of about 17 s: two rounds of at most 8.3 s each.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitCode();
    result.status = process.exitStatus();
    result.log = QString::fromLocal8Bit(process.readAllStandardError());
    // "ERROR 3 text" is kept as "3 text", in order of arrival. "ROUND 0 ERRORS 1" becomes the key
    // "ROUND 0" with the value "1", and "FRAMES 12" the key "FRAMES" with "12".
    for (const QString &line : QString::fromLocal8Bit(process.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("ERROR ")))
            result.errors << line.mid(6);
        else if (line.startsWith(QLatin1String("ROUND ")))
            result.values.insert(line.section(QLatin1Char(' '), 0, 1), line.section(QLatin1Char(' '), 3));
        else if (!line.isEmpty())
            result.values.insert(line.section(QLatin1Char(' '), 0, 0), line.section(QLatin1Char(' '), 1));
    }
    return result;
}

} // namespace

class tst_MediaBackend : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void ffmpegMappedFromTheFirstPlay();
    void missingOrBrokenBackend_data();
    void missingOrBrokenBackend();

private:
    // One server serves all cases; the probes reach it by URL from their own processes.
    RtspServer m_server;
    QTemporaryDir m_dir;
};

void tst_MediaBackend::initTestCase()
{
    // A failure in initTestCase() makes QtTest skip the other tests, so they can rely on a running
    // server and a usable directory.
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
    QVERIFY(m_dir.isValid());
    // This suite links MediaKit and nothing of FFmpeg.
    QCOMPARE(mappedFFmpegLibraries(), 0);
}

void tst_MediaBackend::ffmpegMappedFromTheFirstPlay()
{
    const ProbeResult result = runProbe(m_server.url(4), QString());
    QCOMPARE(result.status, QProcess::NormalExit);
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.values.value(QStringLiteral("MAPPED_BEFORE")), QStringLiteral("0"));
    QVERIFY2(result.values.value(QStringLiteral("FRAMES")).toInt() > 0, qPrintable(result.log));
    // One for each of the four names that mappedFFmpegLibraries() looks for; a second version of
    // one of them would make it 5.
    QCOMPARE(result.values.value(QStringLiteral("MAPPED_AFTER")), QStringLiteral("4"));
    QVERIFY2(result.errors.isEmpty(), qPrintable(result.errors.join(QLatin1Char('\n'))));
}

void tst_MediaBackend::missingOrBrokenBackend_data()
{
    QTest::addColumn<QString>("backend");
    // Only a path: no file of this name is created in the temporary directory.
    QTest::newRow("missing") << m_dir.filePath(QStringLiteral("libMediaKitFFmpeg.so"));
    const QString text = m_dir.filePath(QStringLiteral("libNotALibrary.so"));
    QFile file(text);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("this is no shared library\n");
    file.close();
    QTest::newRow("not a library") << text;
    // A real library without the back end's entry point.
    QTest::newRow("no entry point") << mediaKitLibrary();
}

void tst_MediaBackend::missingOrBrokenBackend()
{
    QFETCH(QString, backend);
    const ProbeResult result = runProbe(m_server.url(4), backend);
    QCOMPARE(result.status, QProcess::NormalExit);
    QCOMPARE(result.exitCode, 0);
    // One error per play(), the back end's; no picture; nothing of FFmpeg mapped.
    QCOMPARE(result.values.value(QStringLiteral("ROUND 0")), QStringLiteral("1"));
    QCOMPARE(result.values.value(QStringLiteral("ROUND 1")), QStringLiteral("1"));
    QCOMPARE(result.errors.size(), 2);
    // The blank after the number matters: without it a code of 1 would also match 12.
    for (const QString &error : result.errors)
        QVERIFY2(error.startsWith(QString::number(Media::Error::BackendError) + QLatin1Char(' ')), qPrintable(error));
    QCOMPARE(result.values.value(QStringLiteral("FRAMES")), QStringLiteral("0"));
    QCOMPARE(result.values.value(QStringLiteral("SHOWN")), QStringLiteral("0"));
    QCOMPARE(result.values.value(QStringLiteral("MAPPED_AFTER")), QStringLiteral("0"));
    // Logged once, naming the module, although the probe plays twice.
    QCOMPARE(result.log.count(QStringLiteral("cannot load the media back end")), 1);
    QVERIFY2(result.log.contains(backend), qPrintable(result.log));
}

int main(int argc, char *argv[])
{
    // Decided before QtTest sees the arguments, as it does not know "--probe". probe() creates its
    // own application object, and a process may have only one at a time.
    if (argc >= 3 && qstrcmp(argv[1], "--probe") == 0)
        return probe(argc, argv);
    QGuiApplication app(argc, argv);
    tst_MediaBackend test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_MediaBackend.moc"
