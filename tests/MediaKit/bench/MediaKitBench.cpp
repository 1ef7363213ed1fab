// Live preview benchmark: eight channels of the RTSP test server played by MediaKit players with
// the live preview's settings, each shown twice as the Client shows it: a tile of the preview
// strip (a widget renderer) and a window item on a wall canvas (a graphics item renderer in a
// view that repaints its whole viewport). Then the reference: one `ffmpeg` per channel doing the
// same work (the players' probe options, the slices of a picture gathered, conversion to the
// same pixel format and size).
//
// Prints: the cost of loading the decoding back end at the first play(); pictures per renderer
// and second (mean and the lowest second of each channel); time from play() to the first
// picture; GUI thread busy share; canvas repaints per second; resident memory and threads of
// the players; CPU of the players' threads against ffmpeg; memory while the GUI thread is
// blocked; the time to stop. Build without sanitizers for meaningful numbers (--help lists the
// options; the default streams are 1080p25 moving colour bars, Main profile, 2 Mb/s).

#include <GraphicsItemRenderer.h>
#include <MediaLog.h>
#include <Player.h>
#include <RtspServer.h>
#include <WidgetRenderer.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Counts the pictures a renderer receives, per second of the run.
struct PictureCount {
    // Has to be set before the renderer gets its first picture, since add() reads it without a
    // check. All counts share main's clock, so the same index in perSecond means the same second
    // for every channel.
    QElapsedTimer *clock = nullptr;
    qint64 playedAtMs = 0;
    // -1 stands for "no picture yet"; main waits until this is 0 or more for every window item.
    qint64 firstMs = -1;
    int total = 0;
    // Pictures by whole second of the clock. A second without pictures between two others holds 0,
    // and the vector ends at the last second that had one, so read it with value().
    QVector<int> perSecond;

    // With playedAtMs at 230 and a first picture at 1480 ms, firstMs becomes 1250, the vector
    // grows to two entries and entry 1 goes up; later pictures leave firstMs alone.
    void add()
    {
        const qint64 now = clock->elapsed();
        if (firstMs < 0)
            firstMs = now - playedAtMs;
        ++total;
        const int second = int(now / 1000);
        if (perSecond.size() <= second)
            perSecond.resize(second + 1);
        ++perSecond[second];
    }
};

// Counts before handing the frame on, so the base class still shows it. An invalid frame carries
// no picture: it is passed on but not counted.
class CountingWidget : public Media::WidgetRenderer
{
public:
    PictureCount count;

protected:
    void receiveFrame(const Media::VideoFrame &frame) override
    {
        if (frame.isValid())
            count.add();
        Media::WidgetRenderer::receiveFrame(frame);
    }
};

class CountingItem : public Media::GraphicsItemRenderer
{
public:
    PictureCount count;

protected:
    void receiveFrame(const Media::VideoFrame &frame) override
    {
        if (frame.isValid())
            count.add();
        Media::GraphicsItemRenderer::receiveFrame(frame);
    }
};

// Counts the paint events of the widget it is installed on. The base class's filter returns false,
// so the event still reaches the widget and the drawing cost stays in the measurement.
class PaintCounter : public QObject
{
public:
    using QObject::QObject;
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// User plus system CPU time from the text of a /proc stat file. Once the part up to the last ')'
// is cut off, field 0 is the state, fields 11 and 12 the two times in clock ticks and field 17 the
// number of threads. At 100 ticks a second, 150 and 50 ticks give 2.0 s. Short or empty text gives
// 0.0 and leaves `threads` untouched.
double ticksToSeconds(const QByteArray &stat, int *threads = nullptr)
{
    // Fields after the command name, which is in parentheses and may hold blanks.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 18)
        return 0.0;
    if (threads)
        *threads = fields.at(17).toInt();
    return (fields.at(11).toDouble() + fields.at(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
}

// Returns an empty array when the file cannot be opened, as for a thread or process that has just
// ended; the callers turn that into 0.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// CPU seconds of this process's GUI thread and of all its other threads.
void threadCpu(double *gui, double *others)
{
    *gui = 0.0;
    *others = 0.0;
    // On Linux the main thread's id equals the process id, and main() creates the QApplication
    // there, so the task entry named after the process is the GUI thread.
    const QString self = QString::number(getpid());
    const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Only living threads are listed, with their CPU time since they started. The difference of
    // two calls is therefore the work done in between as long as no thread ends meanwhile.
    for (const QString &task : tasks) {
        const double seconds = ticksToSeconds(readFile(QStringLiteral("/proc/self/task/%1/stat").arg(task)));
        (task == self ? *gui : *others) += seconds;
    }
}

int threadCount()
{
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

// CPU time of a whole process, all its threads together; 0 once the process is gone.
double processCpuSeconds(qint64 pid)
{
    return ticksToSeconds(readFile(QStringLiteral("/proc/%1/stat").arg(pid)));
}

// The second field of statm is the number of resident pages: 25600 pages of 4096 bytes are 100 MB.
// An unreadable file gives 0.
double residentMegabytes()
{
    const QList<QByteArray> fields = readFile(QStringLiteral("/proc/self/statm")).split(' ');
    return fields.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Waits without blocking: timers, queued calls and repaints go on while the nested loop runs. A
// plain sleep here would hold up the pictures being measured.
void runEventLoopFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The live preview's player settings.
void configure(Media::Player *player, const QString &url)
{
    player->setFrameRate(25.0);
    player->setAudioBackends({QStringLiteral("null")});
    player->setInterruptOnTimeout(true);
    player->setInterruptTimeout(-1);
    player->setBufferMode(2);
    player->setBufferValue(3);
    player->setRepeat(0);
    player->setVideoDecoderPriority({QStringLiteral("FFmpeg"), QStringLiteral("CUDA")});
    // The transport, probe size, analysis time and "nobuffer" flag are repeated on the ffmpeg
    // command line in main; change both places together or the CPU ratio compares different work.
    player->setOptionsForFormat({{QStringLiteral("avioflags"), QStringLiteral("direct")},
                                 {QStringLiteral("rtsp_transport"), QStringLiteral("tcp")},
                                 {QStringLiteral("probesize"), 10240},
                                 {QStringLiteral("analyzeduration"), 400000},
                                 {QStringLiteral("packetsize"), 353280.0},
                                 {QStringLiteral("profile"), QStringLiteral("main")},
                                 {QStringLiteral("sync"), QStringLiteral("ext ")},
                                 {QStringLiteral("fflags"), QStringLiteral("nobuffer")}});
    player->setClockAuto(false);
    player->setClockType(2);
    player->setFile(url);
}

// Starts above any real picture rate, so the first channel compared replaces it. The comparisons
// are strict, so on a tie the channel met first is kept.
struct Lowest {
    int value = 1 << 30;
    int channel = -1;
};

} // namespace

int main(int argc, char *argv[])
{
    // Has to come before the QApplication, whose constructor picks the platform plugin. A platform
    // set by the caller is kept, which allows a run on a real screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("MediaKit live preview benchmark"));
    parser.addHelpOption();
    const QCommandLineOption secondsOption(QStringLiteral("seconds"), QStringLiteral("Measuring time of each side."), QStringLiteral("s"), QStringLiteral("20"));
    const QCommandLineOption channelsOption(QStringLiteral("channels"), QStringLiteral("Streams (1..8)."), QStringLiteral("n"), QStringLiteral("8"));
    const QCommandLineOption widthOption(QStringLiteral("width"), QStringLiteral("Stream width."), QStringLiteral("px"), QStringLiteral("1920"));
    const QCommandLineOption heightOption(QStringLiteral("height"), QStringLiteral("Stream height."), QStringLiteral("px"), QStringLiteral("1080"));
    const QCommandLineOption bitrateOption(QStringLiteral("bitrate"), QStringLiteral("Stream bit rate."), QStringLiteral("kbit/s"), QStringLiteral("2000"));
    const QCommandLineOption solidOption(QStringLiteral("solid"), QStringLiteral("Solid channel colours (Baseline) instead of moving bars (Main)."));
    const QCommandLineOption dropOption(QStringLiteral("drop-every"), QStringLiteral("The server drops every n-th slice."), QStringLiteral("n"), QStringLiteral("0"));
    const QCommandLineOption blockOption(QStringLiteral("block"), QStringLiteral("Seconds the GUI thread is blocked."), QStringLiteral("s"), QStringLiteral("10"));
    const QCommandLineOption noFfmpegOption(QStringLiteral("no-ffmpeg"), QStringLiteral("Skip the ffmpeg reference."));
    parser.addOptions({secondsOption, channelsOption, widthOption, heightOption, bitrateOption, solidOption,
                       dropOption, blockOption, noFfmpegOption});
    parser.process(app);
    // Text that is no number reads as 0 and is raised to 1 here, as it is for the channels on the
    // next line; a channel count above the server's is cut to its maximum.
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
    options.bars = !parser.isSet(solidOption);
    options.mainProfile = options.bars;
    options.bitrateKbps = parser.value(bitrateOption).toInt();
    options.dropEvery = parser.value(dropOption).toInt();
    TestSupport::RtspServer server(options);
    if (!server.start()) {
        std::fprintf(stderr, "RTSP server: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    std::printf("server: %d channels %dx%d@25, %s, %d kbit/s%s, port %d\n", channels, size.width(), size.height(),
                options.bars ? "moving bars, Main" : "solid colours, Baseline", options.bitrateKbps,
                options.dropEvery > 0 ? qPrintable(QStringLiteral(", every %1th slice lost").arg(options.dropEvery)) : "",
                server.port());

    // The strip: tiles of 208 x 100; the canvas: a 1920 x 1080 wall of eight windows shown at
    // half size, repainting the whole viewport as the Client's canvas does.
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *strip = new QHBoxLayout;
    layout->addLayout(strip);
    QGraphicsScene scene(0, 0, 1920, 1080);
    auto *view = new QGraphicsView(&scene);
    // One changed item redraws all eight windows. Qt merges update requests that are pending
    // together, so eight channels at 25 pictures a second can still stay near the goal of 30
    // repaints.
    view->setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scene at half size is 960 x 540; the 2 pixels more each way leave room for the view's
    // frame.
    view->setFixedSize(962, 542);
    view->scale(0.5, 0.5);
    layout->addWidget(view);
    PaintCounter viewportPaints;
    // A scroll area paints its contents on the viewport widget, so the filter goes there and not
    // on the view.
    view->viewport()->installEventFilter(&viewportPaints);

    QElapsedTimer clock;
    clock.start();
    std::vector<std::unique_ptr<Media::Player>> players;
    // Borrowed pointers: the window owns the tiles through its layout, the scene owns the items.
    std::vector<CountingWidget *> tiles;
    std::vector<CountingItem *> items;
    for (int channel = 0; channel < channels; ++channel) {
        auto *tile = new CountingWidget;
        tile->setFixedSize(208, 100);
        strip->addWidget(tile);
        tiles.push_back(tile);
        auto *item = new CountingItem;
        item->setQuality(Media::VideoRenderer::QualityFastest);
        // Four columns and two rows, with a margin left around each picture. Channel 5 is column
        // 1, row 1: its cell starts at (480, 540) and the picture at (482, 560), 476 x 508 in
        // size.
        item->setTargetRect(QRectF((channel % 4) * 480, (channel / 4) * 540, 480, 540).adjusted(2, 20, -2, -12));
        scene.addItem(item);
        items.push_back(item);
    }
    window.show();
    // Lets the window appear and paint first, so that this cost is not in the memory baseline
    // taken next.
    runEventLoopFor(200);

    const double rssBeforeBackend = residentMegabytes();
    const int threadsBefore = threadCount();
    double guiCpuStart = 0.0;
    double decodeCpuStart = 0.0;
    for (int channel = 0; channel < channels; ++channel) {
        auto player = std::make_unique<Media::Player>();
        configure(player.get(), server.url(channel));
        player->addVideoRenderer(tiles[size_t(channel)]);
        player->addVideoRenderer(items[size_t(channel)]);
        // Both counts need their clock before play(), because a picture may arrive from then on.
        // Each channel notes its own start, as the channels are started one after the other.
        for (PictureCount *count : {&tiles[size_t(channel)]->count, &items[size_t(channel)]->count}) {
            count->clock = &clock;
            count->playedAtMs = clock.elapsed();
        }
        QElapsedTimer playClock;
        playClock.start();
        player->play();
        // Only the first play() of the process loads the back end, so only this call is reported;
        // the baseline was taken before any player existed.
        if (channel == 0) {
            std::printf("\nfirst play(), which loads the decoding back end: %.1f ms, resident memory +%.1f MB\n",
                        playClock.nsecsElapsed() / 1e6, residentMegabytes() - rssBeforeBackend);
        }
        players.push_back(std::move(player));
    }
    // Measured from the first picture of the slowest channel on.
    while (clock.elapsed() < 15000) {
        bool all = true;
        for (CountingItem *item : items)
            all = all && item->count.firstMs >= 0;
        if (all)
            break;
        runEventLoopFor(50);
    }
    // Starts at a full second so that the first entry read from perSecond is complete. At 2340 ms
    // firstSecond is 3 and the wait is 660 ms.
    const int firstSecond = int(clock.elapsed() / 1000) + 1;
    runEventLoopFor(int((firstSecond * 1000) - clock.elapsed()));
    threadCpu(&guiCpuStart, &decodeCpuStart);
    const int paintsStart = viewportPaints.paints;
    const qint64 measureStart = clock.elapsed();
    runEventLoopFor(seconds * 1000);
    // The time that really passed, which can be a little more than asked for. CPU and repaint
    // figures are divided by this value, not by the option.
    const double elapsed = (clock.elapsed() - measureStart) / 1000.0;
    double guiCpu = 0.0;
    double decodeCpu = 0.0;
    threadCpu(&guiCpu, &decodeCpu);
    guiCpu -= guiCpuStart;
    decodeCpu -= decodeCpuStart;
    // The loop below stops before this second, because the run may end inside it. With 20 s from
    // second 3 on, lastSecond is 22 and seconds 3 to 21 are counted, 19 in all.
    const int lastSecond = firstSecond + seconds - 1;

    std::printf("\n%d players for %.1f s (from second %d on)\n", channels, elapsed, firstSecond);
    Lowest lowestMean;
    Lowest lowestSecond;
    for (int channel = 0; channel < channels; ++channel) {
        for (const auto &[name, count] : {std::pair<const char *, const PictureCount *>{"tile", &tiles[size_t(channel)]->count},
                                          {"window", &items[size_t(channel)]->count}}) {
            int inWindow = 0;
            int worst = 1 << 30;
            for (int second = firstSecond; second < lastSecond; ++second) {
                // value() gives 0 beyond the end of the vector, so a channel that stopped
                // delivering pulls down both its mean and its lowest second.
                const int pictures = count->perSecond.value(second);
                inWindow += pictures;
                worst = qMin(worst, pictures);
            }
            // Rounded to whole pictures: 475 pictures in 19 seconds give 25. The qMax keeps the
            // divisor above zero for a run of one second.
            const int mean = qRound(inWindow / double(qMax(1, lastSecond - firstSecond)));
            std::printf("  channel %d %-6s: %5d pictures in all, %2d per s, lowest second %2d, first after %lld ms\n",
                        channel, name, count->total, mean, worst, static_cast<long long>(count->firstMs));
            if (mean < lowestMean.value)
                lowestMean = {mean, channel};
            if (worst < lowestSecond.value)
                lowestSecond = {worst, channel};
        }
    }
    qint64 slowestFirst = 0;
    for (CountingItem *item : items)
        slowestFirst = qMax(slowestFirst, item->count.firstMs);
    std::printf("  pictures per renderer and second: lowest mean %d (channel %d), lowest single second %d "
                "(channel %d) (goal >= 24)\n",
                lowestMean.value, lowestMean.channel, lowestSecond.value, lowestSecond.channel);
    std::printf("  play() to first picture, slowest channel: %lld ms (cold: the server's streams start with "
                "this client; goal < 1000 warm, below)\n",
                static_cast<long long>(slowestFirst));
    // CPU time over elapsed time, so 6 s of CPU in 20 s are 30 % of one core. The players' figure
    // below may pass 100 %, since it adds up several threads.
    std::printf("  GUI thread busy: %.1f %% (goal < 50 %%)\n", 100.0 * guiCpu / elapsed);
    std::printf("  canvas repaints: %.1f per s (goal <= 30)\n", (viewportPaints.paints - paintsStart) / elapsed);
    std::printf("  players' threads: %.2f CPU s, %.1f %% of one core\n", decodeCpu, 100.0 * decodeCpu / elapsed);
    std::printf("  resident memory: %.1f MB (%.1f MB before the first play), threads: %d (%d before)\n",
                residentMegabytes(), rssBeforeBackend, threadCount(), threadsBefore);

    // Warm start: the server's streams run already, as on a processor. The first picture needs
    // the stream's next key frame (every 0.5 s on the test server).
    {
        std::vector<std::unique_ptr<Media::Player>> warmPlayers;
        std::vector<std::unique_ptr<CountingWidget>> warmTiles;
        for (int channel = 0; channel < channels; ++channel) {
            auto player = std::make_unique<Media::Player>();
            configure(player.get(), server.url(channel));
            // These tiles are not shown, only given a size: what counts here is the arrival of a
            // picture, which CountingWidget notes before any drawing.
            auto tile = std::make_unique<CountingWidget>();
            tile->resize(208, 100);
            tile->count.clock = &clock;
            tile->count.playedAtMs = clock.elapsed();
            player->addVideoRenderer(tile.get());
            player->play();
            warmPlayers.push_back(std::move(player));
            warmTiles.push_back(std::move(tile));
        }
        runEventLoopFor(3000);
        qint64 slowest = 0;
        qint64 sum = 0;
        for (const auto &tile : warmTiles) {
            // A channel without a picture after 3 s counts as 1000000 ms, so that a failure cannot
            // look like a quick start. One such channel of eight alone raises the mean by 125000
            // ms.
            const qint64 first = tile->count.firstMs < 0 ? 1000000 : tile->count.firstMs;
            slowest = qMax(slowest, first);
            sum += first;
        }
        std::printf("  play() to first picture, warm server: mean %lld ms, slowest %lld ms (goal < 1000)\n",
                    static_cast<long long>(sum / channels), static_cast<long long>(slowest));
    }

    if (blockSeconds > 0) {
        const double before = residentMegabytes();
        // A blocking device request on the GUI thread: decoding goes on, pictures must not pile up.
        QThread::sleep(static_cast<unsigned long>(blockSeconds));
        // Has to be read before the event loop runs again: pictures queued during the sleep are
        // still in memory now, while the second that follows lets the GUI thread work them off.
        const double blocked = residentMegabytes();
        runEventLoopFor(1000);
        const double after = residentMegabytes();
        std::printf("\nGUI thread blocked for %d s: resident memory %.1f MB before, %.1f MB at the end, %.1f MB "
                    "1 s later (goal: flat)\n",
                    blockSeconds, before, blocked, after);
    }

    // The players are stopped one after the other and the time printed is their sum, so for eight
    // players the goal of 200 ms each means 1600 ms.
    QElapsedTimer stopClock;
    stopClock.start();
    for (auto &player : players)
        player->stop();
    std::printf("\nstopping %d players: %lld ms (goal <= 200 each)\n", channels,
                static_cast<long long>(stopClock.elapsed()));
    // The players go while the tiles and items they draw to still exist, and before ffmpeg starts,
    // so that both sides do not compete for the CPU.
    players.clear();
    runEventLoopFor(500);

    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    // The reference is optional: without ffmpeg the benchmark still ends with 0, and the message
    // appears only if the reference was not switched off.
    if (parser.isSet(noFfmpegOption) || ffmpeg.isEmpty()) {
        if (!parser.isSet(noFfmpegOption))
            std::printf("ffmpeg not found: reference skipped\n");
        return 0;
    }
    // The same work: the players' probe options, the slices of a picture gathered into one
    // picture, and each picture converted to 32-bit RGB at the largest size shown.
    const QSize shown = QSizeF(480, 540).toSize().boundedTo(size);
    std::vector<std::unique_ptr<QProcess>> references;
    for (int channel = 0; channel < channels; ++channel) {
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->setStandardOutputFile(QProcess::nullDevice());
        // The null output throws the pictures away, so the cost left is receiving, decoding and
        // the filter; without the filter there would be no scaling or conversion to bgra to
        // compare. "-nostdin" keeps ffmpeg from reading the terminal.
        process->start(ffmpeg, {QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("fatal"),
                                QStringLiteral("-rtsp_transport"), QStringLiteral("tcp"),
                                QStringLiteral("-fflags"), QStringLiteral("nobuffer"),
                                QStringLiteral("-probesize"), QStringLiteral("10240"),
                                QStringLiteral("-analyzeduration"), QStringLiteral("400000"),
                                QStringLiteral("-flags2"), QStringLiteral("+chunks"),
                                QStringLiteral("-i"), server.url(channel),
                                QStringLiteral("-vf"),
                                QStringLiteral("scale=%1:%2:flags=fast_bilinear,format=bgra").arg(shown.width()).arg(shown.height()),
                                QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")});
        references.push_back(std::move(process));
    }
    // Start-up and probing are over before the CPU time is first read; the players were measured
    // in steady state too.
    runEventLoopFor(3000);
    std::vector<double> startCpu;
    for (const auto &process : references)
        startCpu.push_back(processCpuSeconds(process->processId()));
    QElapsedTimer referenceClock;
    referenceClock.start();
    runEventLoopFor(seconds * 1000);
    const double referenceElapsed = referenceClock.elapsed() / 1000.0;
    double referenceCpu = 0.0;
    // Read while the processes still run, because their /proc entries go with them. startCpu has
    // the order of `references`.
    for (size_t i = 0; i < references.size(); ++i)
        referenceCpu += processCpuSeconds(references[i]->processId()) - startCpu[i];
    for (const auto &process : references) {
        process->terminate();
        // Asks first and kills after 3 s; the second wait collects a killed process, so none is
        // left running when its QProcess is destroyed.
        if (!process->waitForFinished(3000))
            process->kill();
        process->waitForFinished(3000);
    }
    // Each side is divided by its own measuring time. Players using 12 s of CPU in 20 s against 10
    // s for ffmpeg give 0.60 / 0.50 = 1.20, within the goal.
    const double playerRate = decodeCpu / elapsed;
    const double referenceRate = referenceCpu / referenceElapsed;
    std::printf("\nffmpeg, %d processes (decode and conversion to bgra %dx%d): %.1f %% of one core\n", channels,
                shown.width(), shown.height(), 100.0 * referenceRate);
    // Prints 0.00 instead of dividing by zero when no CPU time was measured for ffmpeg.
    std::printf("  CPU players' threads / ffmpeg: %.2f (goal <= 1.30); with the GUI thread: %.2f\n",
                referenceRate > 0 ? playerRate / referenceRate : 0.0,
                referenceRate > 0 ? (decodeCpu + guiCpu) / elapsed / referenceRate : 0.0);
    return 0;
}
