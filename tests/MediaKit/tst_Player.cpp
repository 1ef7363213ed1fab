// Player against the real RTSP test server: pictures arrive and are painted in the right
// colour, stop is fast, restart works, errors are reported, teardown while decoding is safe.

#include "MediaTestHelpers.h"

#include <GraphicsItemRenderer.h>
#include <Player.h>
#include <RtspServer.h>
#include <VideoFilter.h>
#include <WidgetRenderer.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QTcpServer>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>

using TestSupport::RtspServer;

namespace {

constexpr int FrameTimeoutMs = 8000;

// The low-latency settings the live preview uses.
QVariantHash previewFormatOptions()
{
    return QVariantHash{
        {QStringLiteral("avioflags"), QStringLiteral("direct")},
        {QStringLiteral("rtsp_transport"), QStringLiteral("tcp")},
        {QStringLiteral("probesize"), 10240},
        {QStringLiteral("analyzeduration"), 400000},
        {QStringLiteral("packetsize"), 353280.0},
        {QStringLiteral("profile"), QStringLiteral("main")},
        {QStringLiteral("sync"), QStringLiteral("ext ")},
        {QStringLiteral("fflags"), QStringLiteral("nobuffer")},
    };
}

std::unique_ptr<Media::Player> makePlayer(const QString &url)
{
    auto player = std::make_unique<Media::Player>();
    player->setFrameRate(25.0);
    player->setBufferValue(3);
    player->setOptionsForFormat(previewFormatOptions());
    player->setAudioBackends({QStringLiteral("null")});
    player->setVideoDecoderPriority({QStringLiteral("FFmpeg")});
    player->setClockAuto(false);
    player->setClockType(2);
    player->setFile(url);
    return player;
}

QImage grabWidget(QWidget *widget)
{
    QImage image(widget->size(), QImage::Format_RGB32);
    image.fill(Qt::darkGray);
    widget->render(&image);
    return image;
}

int threadCount()
{
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

quint16 closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

} // namespace

class tst_Player : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void everyChannelShowsItsColour();
    void pictureConvertedToShownSize_data();
    void pictureConvertedToShownSize();
    void canvasPictureFollowsZoom();
    void stopIsFastAndEmitsStoppedOnce();
    void playOnPlayingPlayerReopens();
    void decodesWithoutRendererAndAttachesLater();
    void unusedFormatOptionsLoggedOnce();
    void openErrors_data();
    void openErrors();
    void failureOfEndedRunDropped();
    void latestPictureWinsWhileGuiBusy();
    void repaintsThrottledOnSharedViewport();
    void teardownWhileDecoding_data();
    void teardownWhileDecoding();
    void rapidPlayStopCycles();

private:
    RtspServer m_server;
};

void tst_Player::initTestCase()
{
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
}

void tst_Player::cleanupTestCase()
{
    m_server.stop();
}

void tst_Player::everyChannelShowsItsColour()
{
    // All eight channels at once, each into a widget and a canvas item.
    const int threadsBefore = threadCount();
    QGraphicsScene scene(0, 0, 8 * 100, 100);
    std::vector<std::unique_ptr<Media::Player>> players;
    std::vector<std::unique_ptr<Media::WidgetRenderer>> widgets;
    std::vector<Media::GraphicsItemRenderer *> items;
    for (int channel = 0; channel < RtspServer::ChannelCount; ++channel) {
        players.push_back(makePlayer(m_server.url(channel)));
        widgets.push_back(std::make_unique<Media::WidgetRenderer>());
        widgets.back()->resize(160, 90);
        auto *item = new Media::GraphicsItemRenderer;
        item->setTargetRect(QRectF(channel * 100 + 10, 10, 80, 80));
        item->setQuality(Media::VideoRenderer::QualityFastest);
        scene.addItem(item);
        items.push_back(item);
        players.back()->addVideoRenderer(widgets.back().get());
        players.back()->addVideoRenderer(item);
        players.back()->play();
    }
    const auto renderCanvas = [&scene] {
        QImage canvas(scene.sceneRect().size().toSize(), QImage::Format_RGB32);
        canvas.fill(Qt::darkGray);
        QPainter painter(&canvas);
        scene.render(&painter, QRectF(canvas.rect()), scene.sceneRect());
        return canvas;
    };
    const auto widgetColor = [&widgets](int channel) {
        return grabWidget(widgets[size_t(channel)].get()).pixelColor(80, 45);
    };
    const auto itemColor = [&renderCanvas](int channel) {
        return renderCanvas().pixelColor(channel * 100 + 50, 50);
    };

    // A client that joins between key frames sees a partial picture until the next key frame
    // (half a second on the test server), so the colour is awaited, not sampled once.
    for (int channel = 0; channel < RtspServer::ChannelCount; ++channel) {
        const QColor expected = RtspServer::channelColor(channel);
        QTRY_VERIFY_WITH_TIMEOUT(MediaTest::colorNear(widgetColor(channel), expected), FrameTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(MediaTest::colorNear(itemColor(channel), expected), FrameTimeoutMs);
    }
    // All at once, and only inside the target rectangles.
    const QImage canvas = renderCanvas();
    for (int channel = 0; channel < RtspServer::ChannelCount; ++channel) {
        const QColor expected = RtspServer::channelColor(channel);
        const QColor inWidget = widgetColor(channel);
        QVERIFY2(MediaTest::colorNear(inWidget, expected),
                 qPrintable(QStringLiteral("channel %1 widget shows %2, expected %3")
                                .arg(channel).arg(MediaTest::describe(inWidget), MediaTest::describe(expected))));
        const QColor inItem = canvas.pixelColor(channel * 100 + 50, 50);
        QVERIFY2(MediaTest::colorNear(inItem, expected),
                 qPrintable(QStringLiteral("channel %1 item shows %2, expected %3")
                                .arg(channel).arg(MediaTest::describe(inItem), MediaTest::describe(expected))));
        QCOMPARE(canvas.pixelColor(channel * 100 + 5, 50), QColor(Qt::darkGray));
    }
    // One thread per playing player: the decoders start none of their own.
    QCOMPARE(threadCount() - threadsBefore, RtspServer::ChannelCount);
}

void tst_Player::pictureConvertedToShownSize_data()
{
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<QSize>("converted");
    QTest::newRow("smaller than the stream") << QSize(160, 90) << QSize(160, 90);
    QTest::newRow("larger than the stream") << QSize(640, 360) << QSize(320, 180);
    QTest::newRow("wider only") << QSize(480, 100) << QSize(320, 100);
}

void tst_Player::pictureConvertedToShownSize()
{
    QFETCH(QSize, shown);
    QFETCH(QSize, converted);
    auto player = makePlayer(m_server.url(1));
    MediaTest::CountingRenderer small(QSize(40, 20));
    MediaTest::CountingRenderer large(shown);
    player->addVideoRenderer(&small);
    player->addVideoRenderer(&large);
    player->play();
    QTRY_VERIFY_WITH_TIMEOUT(large.frames() >= 2, FrameTimeoutMs);
    // Converted once per picture, to the largest size shown; both renderers get the same one.
    QCOMPARE(large.currentFrame().image().size(), converted);
    QCOMPARE(small.currentFrame().image().size(), converted);
    QCOMPARE(large.currentFrame().sourceSize(), QSize(320, 180));
}

void tst_Player::canvasPictureFollowsZoom()
{
    QGraphicsScene scene(0, 0, 200, 100);
    QGraphicsView view(&scene);
    view.resize(500, 300);
    view.scale(2.0, 2.0);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    auto *item = new Media::GraphicsItemRenderer;
    item->setTargetRect(QRectF(10, 10, 80, 45));
    scene.addItem(item);
    auto player = makePlayer(m_server.url(0));
    player->addVideoRenderer(item);
    player->play();
    // Shown at twice its scene size: converted at the size on screen, not the scene size.
    QTRY_COMPARE_WITH_TIMEOUT(item->currentFrame().image().size(), QSize(160, 90), FrameTimeoutMs);

    // A small extra paint (a thumbnail of the scene) does not shrink it.
    QImage thumbnail(50, 25, QImage::Format_RGB32);
    QPainter painter(&thumbnail);
    scene.render(&painter);
    painter.end();
    QTest::qWait(200);
    QCOMPARE(item->currentFrame().image().size(), QSize(160, 90));

    // A new target rectangle starts over from what is painted next.
    view.resetTransform();
    item->setTargetRect(QRectF(10, 10, 40, 20));
    QTRY_COMPARE_WITH_TIMEOUT(item->currentFrame().image().size(), QSize(40, 20), FrameTimeoutMs);

    // Shown at a quarter of its scene size (a wall fitted into the view): converted at the
    // size on screen, not at the larger scene size; moving the rectangle keeps that size.
    view.scale(0.25, 0.25);
    item->setTargetRect(QRectF(0, 0, 160, 80));
    QTRY_COMPARE_WITH_TIMEOUT(item->currentFrame().image().size(), QSize(40, 20), FrameTimeoutMs);
    item->setTargetRect(QRectF(40, 20, 160, 80));
    QTest::qWait(200);
    QCOMPARE(item->currentFrame().image().size(), QSize(40, 20));
}

void tst_Player::stopIsFastAndEmitsStoppedOnce()
{
    auto player = makePlayer(m_server.url(2));
    Media::WidgetRenderer renderer;
    renderer.resize(64, 36);
    player->addVideoRenderer(&renderer);
    QSignalSpy startedSpy(player.get(), &Media::Player::started);
    QSignalSpy stoppedSpy(player.get(), &Media::Player::stopped);
    QSignalSpy errorSpy(player.get(), &Media::Player::error);

    for (int round = 0; round < 2; ++round) {
        player->play();
        QVERIFY(player->isPlaying());
        QTRY_COMPARE_WITH_TIMEOUT(startedSpy.count(), round + 1, FrameTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(renderer.currentFrame().isValid(), FrameTimeoutMs);

        QElapsedTimer timer;
        timer.start();
        player->stop();
        const qint64 elapsed = timer.elapsed();
        QVERIFY2(elapsed < 200, qPrintable(QStringLiteral("stop took %1 ms").arg(elapsed)));
        QVERIFY(!player->isPlaying());
        QCOMPARE(stoppedSpy.count(), round + 1);
        // A stopped player shows no picture, and nothing of the old run arrives later.
        QVERIFY(!renderer.currentFrame().isValid());
        QTest::qWait(200);
        QVERIFY(!renderer.currentFrame().isValid());
    }
    // Stopping a stopped player says nothing.
    player->stop();
    QCOMPARE(stoppedSpy.count(), 2);
    QCOMPARE(errorSpy.count(), 0);
}

void tst_Player::playOnPlayingPlayerReopens()
{
    auto player = makePlayer(m_server.url(3));
    MediaTest::CountingRenderer renderer;
    player->addVideoRenderer(&renderer);
    QSignalSpy startedSpy(player.get(), &Media::Player::started);
    QSignalSpy stoppedSpy(player.get(), &Media::Player::stopped);
    player->play();
    QTRY_COMPARE_WITH_TIMEOUT(startedSpy.count(), 1, FrameTimeoutMs);
    player->play();
    QVERIFY(player->isPlaying());
    QTRY_COMPARE_WITH_TIMEOUT(startedSpy.count(), 2, FrameTimeoutMs);
    const int before = renderer.frames();
    QTRY_VERIFY_WITH_TIMEOUT(renderer.frames() > before, FrameTimeoutMs);
    QCOMPARE(stoppedSpy.count(), 0);
}

void tst_Player::decodesWithoutRendererAndAttachesLater()
{
    auto player = makePlayer(m_server.url(6));
    QSignalSpy startedSpy(player.get(), &Media::Player::started);
    QSignalSpy errorSpy(player.get(), &Media::Player::error);
    player->play();
    QTRY_COMPARE_WITH_TIMEOUT(startedSpy.count(), 1, FrameTimeoutMs);
    // Nothing to show: the stream keeps running (no stall, no error) without conversion.
    QTest::qWait(500);
    QCOMPARE(errorSpy.count(), 0);

    MediaTest::CountingRenderer renderer(QSize(100, 50));
    player->addVideoRenderer(&renderer);
    // The next picture of the running stream, no new open.
    QTRY_VERIFY_WITH_TIMEOUT(renderer.frames() > 0, 1000);
    QCOMPARE(renderer.currentFrame().image().size(), QSize(100, 50));
    QCOMPARE(startedSpy.count(), 1);

    // Detached again: the player clears the picture it gave.
    player->removeVideoRenderer(&renderer);
    QVERIFY(!renderer.currentFrame().isValid());
    const int frames = renderer.frames();
    QTest::qWait(200);
    QCOMPARE(renderer.frames(), frames);
}

namespace {
QStringList s_mediaDebug;
QtMessageHandler s_previousHandler = nullptr;
void captureMediaDebug(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtDebugMsg && qstrcmp(context.category, "tessellon.media") == 0)
        s_mediaDebug.append(message);
    s_previousHandler(type, context, message);
}
} // namespace

void tst_Player::unusedFormatOptionsLoggedOnce()
{
    auto player = makePlayer(m_server.url(7));
    MediaTest::CountingRenderer renderer;
    player->addVideoRenderer(&renderer);
    QSignalSpy startedSpy(player.get(), &Media::Player::started);
    QSignalSpy errorSpy(player.get(), &Media::Player::error);
    s_mediaDebug.clear();
    s_previousHandler = qInstallMessageHandler(captureMediaDebug);
    player->play();
    QTRY_COMPARE_WITH_TIMEOUT(startedSpy.count(), 1, FrameTimeoutMs);
    player->play();
    QTRY_COMPARE_WITH_TIMEOUT(startedSpy.count(), 2, FrameTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(renderer.frames() > 0, FrameTimeoutMs);
    qInstallMessageHandler(s_previousHandler);

    // "profile" and "sync" mean nothing to the RTSP demuxer: logged once each, never fatal.
    QCOMPARE(s_mediaDebug.filter(QStringLiteral("not used by FFmpeg: \"profile\"")).size(), 1);
    QCOMPARE(s_mediaDebug.filter(QStringLiteral("not used by FFmpeg: \"sync\"")).size(), 1);
    QCOMPARE(s_mediaDebug.filter(QStringLiteral("not used by FFmpeg: \"rtsp_transport\"")).size(), 0);
    QCOMPARE(errorSpy.count(), 0);
}

void tst_Player::openErrors_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("code");
    const QString closed = QStringLiteral("rtsp://127.0.0.1:%1/realmonitor?channel=0&subtype=0").arg(closedPort());
    QTest::newRow("closed port") << closed << int(Media::Error::OpenError);
    QTest::newRow("unknown path") << QStringLiteral("rtsp://127.0.0.1:%1/nothing/here").arg(m_server.port())
                                  << int(Media::Error::OpenError);
    QTest::newRow("unknown channel") << QStringLiteral("rtsp://127.0.0.1:%1/realmonitor?channel=9&subtype=0")
                                            .arg(m_server.port())
                                     << int(Media::Error::OpenError);
    QTest::newRow("not a url") << QStringLiteral("rtsp://") << int(Media::Error::OpenError);
    QTest::newRow("empty") << QString() << int(Media::Error::OpenError);
}

void tst_Player::openErrors()
{
    QFETCH(QString, url);
    QFETCH(int, code);
    auto player = makePlayer(url);
    MediaTest::CountingRenderer renderer;
    player->addVideoRenderer(&renderer);
    QSignalSpy startedSpy(player.get(), &Media::Player::started);
    QSignalSpy errorSpy(player.get(), &Media::Player::error);
    player->play();
    QTRY_COMPARE_WITH_TIMEOUT(errorSpy.count(), 1, FrameTimeoutMs);
    const auto error = errorSpy.at(0).at(0).value<Media::Error>();
    QCOMPARE(int(error.code()), code);
    QVERIFY(!error.string().isEmpty());
    QCOMPARE(startedSpy.count(), 0);
    QCOMPARE(renderer.frames(), 0);
    // The player keeps trying until told to stop, and stops at once even while waiting.
    QVERIFY(player->isPlaying());
    QElapsedTimer timer;
    timer.start();
    player->stop();
    QVERIFY(timer.elapsed() < 200);
}

namespace {
// FFmpeg's refusals, logged from the player's worker thread.
std::atomic<int> s_refusals{0};
void countRefusals(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("Connection refused")))
        ++s_refusals;
    s_previousHandler(type, context, message);
}
} // namespace

void tst_Player::failureOfEndedRunDropped()
{
    // A failure the worker queued for a run that has ended must not reach the next run: the
    // player fails on a closed port twice (the first try and its retry, so the first failure
    // is surely queued), then plays a good stream before the GUI thread handled anything.
    auto player = makePlayer(QStringLiteral("rtsp://127.0.0.1:%1/realmonitor?channel=0&subtype=0").arg(closedPort()));
    MediaTest::CountingRenderer renderer;
    player->addVideoRenderer(&renderer);
    QSignalSpy startedSpy(player.get(), &Media::Player::started);
    QSignalSpy errorSpy(player.get(), &Media::Player::error);
    s_refusals = 0;
    s_previousHandler = qInstallMessageHandler(countRefusals);
    player->play();
    QDeadlineTimer deadline(10000);
    while (s_refusals.load() < 2 && !deadline.hasExpired())
        QThread::msleep(5);
    qInstallMessageHandler(s_previousHandler);
    QVERIFY2(s_refusals.load() >= 2, "the closed port was not refused twice");

    player->setFile(m_server.url(0));
    player->play();
    QTRY_VERIFY_WITH_TIMEOUT(renderer.frames() > 0, FrameTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(startedSpy.count(), 1, FrameTimeoutMs);
    QCOMPARE(errorSpy.count(), 0);
    QCOMPARE(renderer.clears(), 0);
    QVERIFY(renderer.currentFrame().isValid());
    player->stop();
}

void tst_Player::latestPictureWinsWhileGuiBusy()
{
    std::vector<std::unique_ptr<Media::Player>> players;
    std::vector<std::unique_ptr<MediaTest::CountingRenderer>> renderers;
    for (int channel = 0; channel < 4; ++channel) {
        players.push_back(makePlayer(m_server.url(channel)));
        renderers.push_back(std::make_unique<MediaTest::CountingRenderer>());
        players.back()->addVideoRenderer(renderers.back().get());
        players.back()->play();
    }
    for (const auto &renderer : renderers)
        QTRY_VERIFY_WITH_TIMEOUT(renderer->frames() > 0, FrameTimeoutMs);

    // The GUI thread is busy for a second (a blocking device request): 25 pictures per stream
    // are decoded meanwhile, but each renderer receives only the newest one afterwards.
    std::vector<int> before;
    for (const auto &renderer : renderers)
        before.push_back(renderer->frames());
    QThread::msleep(1000);
    QCoreApplication::processEvents();
    for (size_t i = 0; i < renderers.size(); ++i) {
        const int received = renderers[i]->frames() - before[i];
        QVERIFY2(received <= 1, qPrintable(QStringLiteral("renderer %1 received %2").arg(i).arg(received)));
    }
    // And pictures keep coming afterwards.
    for (size_t i = 0; i < renderers.size(); ++i) {
        const int now = renderers[i]->frames();
        QTRY_VERIFY_WITH_TIMEOUT(renderers[i]->frames() > now + 2, FrameTimeoutMs);
    }
}

void tst_Player::repaintsThrottledOnSharedViewport()
{
    // Eight 25 fps streams on one full-viewport-update canvas: the canvas is repainted about
    // 25 times a second, not once per picture per stream (200 a second).
    class CountingView : public QGraphicsView
    {
    public:
        using QGraphicsView::QGraphicsView;
        int paints = 0;

    protected:
        void paintEvent(QPaintEvent *event) override
        {
            ++paints;
            QGraphicsView::paintEvent(event);
        }
    };
    QGraphicsScene scene(0, 0, 800, 100);
    CountingView view(&scene);
    view.setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    view.resize(820, 120);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    std::vector<std::unique_ptr<Media::Player>> players;
    std::vector<Media::GraphicsItemRenderer *> items;
    for (int channel = 0; channel < RtspServer::ChannelCount; ++channel) {
        players.push_back(makePlayer(m_server.url(channel)));
        auto *item = new Media::GraphicsItemRenderer;
        item->setTargetRect(QRectF(channel * 100, 0, 100, 100));
        scene.addItem(item);
        items.push_back(item);
        players.back()->addVideoRenderer(item);
        players.back()->play();
    }
    for (auto *item : items)
        QTRY_VERIFY_WITH_TIMEOUT(item->currentFrame().isValid(), FrameTimeoutMs);

    // The canvas keeps repainting, at about 25 a second whatever the load (a busy machine only
    // slows it): 40 repaints take at least 1 s below 40 a second, not the 0.2 s of 200 a second.
    view.paints = 0;
    QElapsedTimer elapsed;
    elapsed.start();
    QTRY_VERIFY_WITH_TIMEOUT(view.paints >= 40, 30000);
    const double rate = view.paints * 1000.0 / qMax<qint64>(1, elapsed.elapsed());
    QVERIFY2(rate <= 40.0, qPrintable(QStringLiteral("%1 repaints a second").arg(rate, 0, 'f', 1)));
}

void tst_Player::teardownWhileDecoding_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("player deleted, renderer stays") << QStringLiteral("player");
    QTest::newRow("widget renderer deleted") << QStringLiteral("widget");
    QTest::newRow("canvas deleted with its item") << QStringLiteral("scene");
    QTest::newRow("filter deleted") << QStringLiteral("filter");
}

void tst_Player::teardownWhileDecoding()
{
    QFETCH(QString, what);
    auto player = makePlayer(m_server.url(4));
    auto widget = std::make_unique<Media::WidgetRenderer>();
    widget->resize(160, 90);
    auto scene = std::make_unique<QGraphicsScene>();
    auto *item = new Media::GraphicsItemRenderer;
    item->setTargetRect(QRectF(0, 0, 160, 90));
    scene->addItem(item);
    class NoopFilter : public Media::VideoFilter
    {
    public:
        void process(QPainter *painter, const QRectF &area, const Media::VideoFrame &) override
        {
            painter->drawRect(area.adjusted(1, 1, -1, -1));
        }
    };
    auto filter = std::make_unique<NoopFilter>();
    widget->installFilter(filter.get());
    player->addVideoRenderer(widget.get());
    player->addVideoRenderer(item);
    player->play();
    QTRY_VERIFY_WITH_TIMEOUT(widget->currentFrame().isValid(), FrameTimeoutMs);

    if (what == QLatin1String("player")) {
        player.reset();
        QVERIFY(!widget->player());
        QVERIFY(!item->player());
        QVERIFY(!widget->currentFrame().isValid());
    } else if (what == QLatin1String("widget")) {
        widget.reset();
        QCOMPARE(player->renderers(), QList<Media::VideoRenderer *>{item});
    } else if (what == QLatin1String("scene")) {
        scene.reset();
        QCOMPARE(player->renderers(), QList<Media::VideoRenderer *>{widget.get()});
    } else {
        filter.reset();
        QVERIFY(widget->filters().isEmpty());
    }
    // Whatever is left keeps working (repaints, deliveries) without touching freed memory.
    QTest::qWait(300);
    if (widget)
        grabWidget(widget.get());
    if (scene) {
        QImage image(160, 90, QImage::Format_RGB32);
        QPainter painter(&image);
        scene->render(&painter);
    }
    if (player)
        player->stop();
}

void tst_Player::rapidPlayStopCycles()
{
    auto player = makePlayer(m_server.url(5));
    MediaTest::CountingRenderer renderer;
    player->addVideoRenderer(&renderer);
    QSignalSpy stoppedSpy(player.get(), &Media::Player::stopped);
    // Stops land in every phase of an open: connecting, describing, decoding.
    for (int i = 0; i < 12; ++i) {
        player->play();
        QTest::qWait(i * 15);
        player->stop();
    }
    QCOMPARE(stoppedSpy.count(), 12);
    player->play();
    QTRY_VERIFY_WITH_TIMEOUT(renderer.frames() > 0, FrameTimeoutMs);
    player.reset();
}

QTEST_MAIN(tst_Player)
#include "tst_Player.moc"
