// Live preview benchmark: eight channels from the RTSP test server played by MediaKit players,
// side by side with eight `ffmpeg ... -f null -` processes on the same streams.
//
// Prints: CPU time of the players (decode + conversion) against the ffmpeg processes, pictures
// delivered per renderer per second, time from play() to the first picture, and the resident
// memory before, during and after ten seconds of a blocked GUI thread.
// Build without sanitizers for meaningful numbers.

#include <MediaLog.h>
#include <Player.h>
#include <RtspServer.h>
#include <VideoRenderer.h>

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

class CountingRenderer : public Media::VideoRenderer
{
public:
    explicit CountingRenderer(const QSize &size)
        : m_size(size)
    {
    }
    int frames = 0;
    qint64 firstFrameMs = -1;
    qint64 startedMs = -1;
    QElapsedTimer *clock = nullptr;
    qint64 playedAtMs = 0;

protected:
    QSize displaySize() const override { return m_size; }
    void requestRepaint() override {}
    void receiveFrame(const Media::VideoFrame &frame) override
    {
        if (frame.isValid()) {
            if (frames == 0 && clock)
                firstFrameMs = clock->elapsed() - playedAtMs;
            ++frames;
        }
        Media::VideoRenderer::receiveFrame(frame);
    }

private:
    QSize m_size;
};

double selfCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
}

// utime + stime of a running process, from /proc/<pid>/stat.
double processCpuSeconds(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1.0;
    const QByteArray stat = file.readAll();
    // Fields after the command name, which is in parentheses and may hold blanks.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1.0;
    const double ticks = double(sysconf(_SC_CLK_TCK));
    return (fields.at(11).toDouble() + fields.at(12).toDouble()) / ticks;
}

double residentMegabytes()
{
    QFile file(QStringLiteral("/proc/self/statm"));
    if (!file.open(QIODevice::ReadOnly))
        return -1.0;
    const QList<QByteArray> fields = file.readAll().split(' ');
    return fields.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void runEventLoopFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("MediaKit live preview benchmark"));
    parser.addHelpOption();
    const QCommandLineOption secondsOption(QStringLiteral("seconds"), QStringLiteral("Measuring time."), QStringLiteral("s"), QStringLiteral("10"));
    const QCommandLineOption channelsOption(QStringLiteral("channels"), QStringLiteral("Streams (1..8)."), QStringLiteral("n"), QStringLiteral("8"));
    const QCommandLineOption widthOption(QStringLiteral("width"), QStringLiteral("Stream width."), QStringLiteral("px"), QStringLiteral("1280"));
    const QCommandLineOption heightOption(QStringLiteral("height"), QStringLiteral("Stream height."), QStringLiteral("px"), QStringLiteral("720"));
    const QCommandLineOption blockOption(QStringLiteral("block"), QStringLiteral("Seconds the GUI thread is blocked."), QStringLiteral("s"), QStringLiteral("10"));
    const QCommandLineOption noFfmpegOption(QStringLiteral("no-ffmpeg"), QStringLiteral("Skip the ffmpeg reference."));
    parser.addOptions({secondsOption, channelsOption, widthOption, heightOption, blockOption, noFfmpegOption});
    parser.process(app);
    const int seconds = qMax(1, parser.value(secondsOption).toInt());
    const int channels = qBound(1, parser.value(channelsOption).toInt(), TestSupport::RtspServer::ChannelCount);
    const QSize size(parser.value(widthOption).toInt(), parser.value(heightOption).toInt());
    const int blockSeconds = qMax(0, parser.value(blockOption).toInt());

    Media::setLogEnabled(false);
    TestSupport::RtspServer::Options options;
    options.width = size.width();
    options.height = size.height();
    options.fps = 25;
    options.shared = true;
    TestSupport::RtspServer server(options);
    if (!server.start()) {
        std::fprintf(stderr, "RTSP server: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    std::printf("server: %d channels %dx%d@25 on port %d\n", channels, size.width(), size.height(), server.port());

    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    const bool withFfmpeg = !parser.isSet(noFfmpegOption) && !ffmpeg.isEmpty();
    if (!parser.isSet(noFfmpegOption) && ffmpeg.isEmpty())
        std::printf("ffmpeg not found: reference skipped\n");

    QElapsedTimer clock;
    clock.start();
    const double cpuAtStart = selfCpuSeconds();
    std::vector<std::unique_ptr<Media::Player>> players;
    std::vector<std::unique_ptr<CountingRenderer>> renderers;
    std::vector<std::unique_ptr<QProcess>> references;
    for (int channel = 0; channel < channels; ++channel) {
        auto player = std::make_unique<Media::Player>();
        player->setFrameRate(25.0);
        player->setBufferValue(3);
        player->setOptionsForFormat({{QStringLiteral("rtsp_transport"), QStringLiteral("tcp")},
                                     {QStringLiteral("probesize"), 10240},
                                     {QStringLiteral("analyzeduration"), 400000},
                                     {QStringLiteral("fflags"), QStringLiteral("nobuffer")}});
        player->setFile(server.url(channel));
        auto renderer = std::make_unique<CountingRenderer>(size);
        renderer->clock = &clock;
        player->addVideoRenderer(renderer.get());
        renderer->playedAtMs = clock.elapsed();
        player->play();
        players.push_back(std::move(player));
        renderers.push_back(std::move(renderer));
        if (withFfmpeg) {
            auto process = std::make_unique<QProcess>();
            process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            process->setStandardOutputFile(QProcess::nullDevice());
            process->start(ffmpeg, {QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("fatal"),
                                    QStringLiteral("-rtsp_transport"), QStringLiteral("tcp"),
                                    QStringLiteral("-fflags"), QStringLiteral("nobuffer"),
                                    QStringLiteral("-i"), server.url(channel),
                                    QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")});
            references.push_back(std::move(process));
        }
    }

    runEventLoopFor(seconds * 1000);
    const double elapsed = clock.elapsed() / 1000.0;
    const double playerCpu = selfCpuSeconds() - cpuAtStart;
    double referenceCpu = 0.0;
    for (const auto &process : references)
        referenceCpu += processCpuSeconds(process->processId());

    std::printf("\nside by side for %.1f s\n", elapsed);
    std::printf("  players: %.2f CPU s (%.1f %% of one core)\n", playerCpu, 100.0 * playerCpu / elapsed);
    if (withFfmpeg) {
        std::printf("  ffmpeg : %.2f CPU s (%.1f %% of one core)\n", referenceCpu, 100.0 * referenceCpu / elapsed);
        std::printf("  CPU ratio players / ffmpeg: %.2f (goal <= 1.30)\n", referenceCpu > 0 ? playerCpu / referenceCpu : 0.0);
    }
    qint64 worstFirst = 0;
    double worstRate = 1e9;
    for (int channel = 0; channel < channels; ++channel) {
        const CountingRenderer &renderer = *renderers[size_t(channel)];
        const double rate = renderer.frames / (elapsed - renderer.firstFrameMs / 1000.0);
        std::printf("  channel %d: %4d pictures, %.1f per s, first after %lld ms\n", channel, renderer.frames,
                    rate, static_cast<long long>(renderer.firstFrameMs));
        worstRate = qMin(worstRate, rate);
        worstFirst = renderer.firstFrameMs < 0 ? 1000000 : qMax(worstFirst, renderer.firstFrameMs);
    }
    std::printf("  pictures per renderer per s, lowest: %.1f (goal >= 24)\n", worstRate);
    std::printf("  play() to first picture, slowest: %lld ms (cold: includes the server starting its encoders)\n",
                static_cast<long long>(worstFirst));

    // Warm start: the server's pipelines run already, as on a processor. The first picture
    // needs the stream's next key frame (every 0.5 s on the test server).
    {
        std::vector<std::unique_ptr<Media::Player>> warmPlayers;
        std::vector<std::unique_ptr<CountingRenderer>> warmRenderers;
        for (int channel = 0; channel < channels; ++channel) {
            auto player = std::make_unique<Media::Player>();
            player->setOptionsForFormat(players[size_t(channel)]->optionsForFormat());
            player->setFile(server.url(channel));
            auto renderer = std::make_unique<CountingRenderer>(size);
            renderer->clock = &clock;
            player->addVideoRenderer(renderer.get());
            renderer->playedAtMs = clock.elapsed();
            CountingRenderer *counter = renderer.get();
            QObject::connect(player.get(), &Media::Player::started, player.get(), [counter, &clock] {
                counter->startedMs = clock.elapsed() - counter->playedAtMs;
            });
            player->play();
            warmPlayers.push_back(std::move(player));
            warmRenderers.push_back(std::move(renderer));
        }
        runEventLoopFor(3000);
        qint64 slowest = 0;
        qint64 sum = 0;
        qint64 sumOpened = 0;
        for (const auto &renderer : warmRenderers) {
            const qint64 first = renderer->firstFrameMs < 0 ? 1000000 : renderer->firstFrameMs;
            slowest = qMax(slowest, first);
            sum += first;
            sumOpened += renderer->startedMs < 0 ? 1000000 : renderer->startedMs;
        }
        std::printf("  play() to stream opened (started()), warm server: mean %lld ms\n",
                    static_cast<long long>(sumOpened / channels));
        std::printf("  play() to first picture, warm server: mean %lld ms, slowest %lld ms (goal < 1000)\n",
                    static_cast<long long>(sum / channels), static_cast<long long>(slowest));
    }

    for (const auto &process : references) {
        process->terminate();
        if (!process->waitForFinished(3000))
            process->kill();
        process->waitForFinished(3000);
    }

    if (blockSeconds > 0) {
        const double before = residentMegabytes();
        // A blocking device request on the GUI thread: decoding goes on, pictures must not pile up.
        QThread::sleep(static_cast<unsigned long>(blockSeconds));
        const double blocked = residentMegabytes();
        runEventLoopFor(1000);
        const double after = residentMegabytes();
        std::printf("\nGUI thread blocked for %d s\n", blockSeconds);
        std::printf("  resident memory: %.1f MB before, %.1f MB at the end of the block, %.1f MB 1 s later\n",
                    before, blocked, after);
        std::printf("  growth while blocked: %.1f MB (goal: flat)\n", blocked - before);
    }

    QElapsedTimer stopClock;
    stopClock.start();
    for (auto &player : players)
        player->stop();
    std::printf("\nstopping %d players: %lld ms\n", channels, static_cast<long long>(stopClock.elapsed()));
    return 0;
}
