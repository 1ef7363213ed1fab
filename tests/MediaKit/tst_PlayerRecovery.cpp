// Recovery of a player that the application wants playing: retry back-off, a server that goes
// away and comes back, a stream that stalls, one that brings data but no picture, one that
// loses slices, a stream whose pictures are too large.
// These wait for seconds by design, so they live in their own (slow) suite.

#include "MediaTestHelpers.h"

#include <Player.h>
#include <RtspServer.h>

#include <QElapsedTimer>
#include <QTcpServer>
#include <QtTest>

#include <memory>

using TestSupport::RtspServer;

namespace {

std::unique_ptr<Media::Player> makePlayer(const QString &url)
{
    auto player = std::make_unique<Media::Player>();
    player->setOptionsForFormat({{QStringLiteral("rtsp_transport"), QStringLiteral("tcp")},
                                 {QStringLiteral("fflags"), QStringLiteral("nobuffer")}});
    player->setFile(url);
    return player;
}

Media::Error errorAt(const QSignalSpy &spy, int index)
{
    return spy.at(index).at(0).value<Media::Error>();
}

} // namespace

class tst_PlayerRecovery : public QObject
{
    Q_OBJECT

private slots:
    void retriesWithBackoff();
    void reconnectsWhenServerComesBack();
    void stalledStreamIsAnErrorAfterFiveSeconds();
    void dataWithoutPicturesIsAStall();
    void picturesGoOnWhenSlicesAreLost();
    void refusesPicturesLargerThan4096x2304();
};

void tst_PlayerRecovery::retriesWithBackoff()
{
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();

    auto player = makePlayer(QStringLiteral("rtsp://127.0.0.1:%1/realmonitor?channel=0&subtype=0").arg(port));
    QSignalSpy errorSpy(player.get(), &Media::Player::error);
    QSignalSpy stoppedSpy(player.get(), &Media::Player::stopped);
    QElapsedTimer clock;
    QList<qint64> times;
    connect(player.get(), &Media::Player::error, this, [&] { times.append(clock.elapsed()); });
    clock.start();
    player->play();
    // Attempts at 0 s, 1 s later, 2 s after that, then every 5 s.
    QTRY_COMPARE_WITH_TIMEOUT(times.size(), 3, 6000);
    QVERIFY2(qAbs(times[1] - times[0] - 1000) < 400, qPrintable(QString::number(times[1] - times[0])));
    QVERIFY2(qAbs(times[2] - times[1] - 2000) < 400, qPrintable(QString::number(times[2] - times[1])));
    QTRY_COMPARE_WITH_TIMEOUT(times.size(), 4, 7000);
    QVERIFY2(qAbs(times[3] - times[2] - 5000) < 500, qPrintable(QString::number(times[3] - times[2])));
    for (int i = 0; i < errorSpy.count(); ++i)
        QCOMPARE(errorAt(errorSpy, i).code(), Media::Error::OpenError);
    QVERIFY(player->isPlaying());
    QCOMPARE(stoppedSpy.count(), 0);
    player->stop();
    QCOMPARE(stoppedSpy.count(), 1);
}

void tst_PlayerRecovery::reconnectsWhenServerComesBack()
{
    RtspServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    auto player = makePlayer(server.url(6));
    MediaTest::CountingRenderer renderer;
    player->addVideoRenderer(&renderer);
    QSignalSpy startedSpy(player.get(), &Media::Player::started);
    QSignalSpy errorSpy(player.get(), &Media::Player::error);
    QSignalSpy stoppedSpy(player.get(), &Media::Player::stopped);
    player->play();
    QTRY_VERIFY_WITH_TIMEOUT(renderer.frames() > 0, 8000);
    QCOMPARE(startedSpy.count(), 1);

    server.stop();
    QTRY_VERIFY_WITH_TIMEOUT(errorSpy.count() >= 1, 8000);
    QCOMPARE(errorAt(errorSpy, 0).code(), Media::Error::ReadError);
    // The lost stream shows no stale picture.
    QVERIFY(!renderer.currentFrame().isValid());
    // Let one reconnect fail against the closed port, then bring the server back.
    QTRY_VERIFY_WITH_TIMEOUT(errorSpy.count() >= 2, 4000);
    QCOMPARE(errorAt(errorSpy, 1).code(), Media::Error::OpenError);
    QVERIFY2(server.restart(), qPrintable(server.errorString()));

    const int framesBefore = renderer.frames();
    QTRY_COMPARE_WITH_TIMEOUT(startedSpy.count(), 2, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(renderer.frames() > framesBefore, 8000);
    QVERIFY(player->isPlaying());
    QCOMPARE(stoppedSpy.count(), 0);
    player->stop();
    QCOMPARE(stoppedSpy.count(), 1);
}

void tst_PlayerRecovery::stalledStreamIsAnErrorAfterFiveSeconds()
{
    RtspServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    auto player = makePlayer(server.url(0));
    MediaTest::CountingRenderer renderer;
    player->addVideoRenderer(&renderer);
    QSignalSpy errorSpy(player.get(), &Media::Player::error);
    player->play();
    QTRY_VERIFY_WITH_TIMEOUT(renderer.frames() > 0, 8000);

    // The connection stays open, but no data flows any more.
    server.pause();
    QElapsedTimer clock;
    clock.start();
    QTRY_VERIFY_WITH_TIMEOUT(errorSpy.count() >= 1, 9000);
    const qint64 elapsed = clock.elapsed();
    QCOMPARE(errorAt(errorSpy, 0).code(), Media::Error::StalledError);
    QVERIFY2(elapsed >= 4500 && elapsed < 7500, qPrintable(QStringLiteral("stall reported after %1 ms").arg(elapsed)));
    QVERIFY(!renderer.currentFrame().isValid());

    // Stop is fast even while the server hangs.
    QElapsedTimer stopClock;
    stopClock.start();
    player->stop();
    QVERIFY2(stopClock.elapsed() < 200, qPrintable(QString::number(stopClock.elapsed())));
    server.resume();
}

void tst_PlayerRecovery::dataWithoutPicturesIsAStall()
{
    // A shared stream that loses every key frame after its first: a player that joins after
    // it gets slices that make no picture (or a few, from the key frame the server is asked
    // for at a join, until that is dropped too).
    RtspServer::Options options;
    options.shared = true;
    options.moving = true;
    options.dropKeyFrames = true;
    RtspServer server(options);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    auto first = makePlayer(server.url(2));
    MediaTest::CountingRenderer firstRenderer;
    first->addVideoRenderer(&firstRenderer);
    first->play();
    QTRY_VERIFY_WITH_TIMEOUT(firstRenderer.frames() > 5, 8000);

    auto late = makePlayer(server.url(2));
    MediaTest::CountingRenderer renderer;
    late->addVideoRenderer(&renderer);
    QSignalSpy startedSpy(late.get(), &Media::Player::started);
    QSignalSpy errorSpy(late.get(), &Media::Player::error);
    late->play();
    QTRY_COMPARE_WITH_TIMEOUT(startedSpy.count(), 1, 8000);
    QElapsedTimer clock;
    clock.start();
    QTRY_VERIFY_WITH_TIMEOUT(errorSpy.count() >= 1, 9000);
    const qint64 elapsed = clock.elapsed();
    QCOMPARE(errorAt(errorSpy, 0).code(), Media::Error::StalledError);
    QVERIFY2(errorAt(errorSpy, 0).string().contains(QLatin1String("no picture")), qPrintable(errorAt(errorSpy, 0).string()));
    QVERIFY2(elapsed >= 4500 && elapsed < 8000, qPrintable(QStringLiteral("stall reported after %1 ms").arg(elapsed)));
    // No frozen picture stays up as if it were live.
    QVERIFY(!renderer.currentFrame().isValid());
    // It opens the stream again after a second, as for silence; the first player is not
    // disturbed.
    QTRY_VERIFY_WITH_TIMEOUT(startedSpy.count() == 2 || !server.isRunning(), 4000);
    QVERIFY2(server.isRunning(), "the RTSP test server ended during the case");
    QCOMPARE(startedSpy.count(), 2);
    QVERIFY(late->isPlaying());
    const int firstFrames = firstRenderer.frames();
    QTRY_VERIFY_WITH_TIMEOUT(firstRenderer.frames() > firstFrames, 2000);
    late->stop();
    first->stop();
}

void tst_PlayerRecovery::picturesGoOnWhenSlicesAreLost()
{
    // A slice of every few pictures is lost, the last one of its picture now and then. The
    // decoder used to wait for the rest of that picture for good while the data kept coming.
    RtspServer::Options options;
    options.moving = true;
    options.dropEvery = 29;
    RtspServer server(options);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    auto player = makePlayer(server.url(3));
    MediaTest::CountingRenderer renderer;
    player->addVideoRenderer(&renderer);
    QSignalSpy errorSpy(player.get(), &Media::Player::error);
    player->play();
    QTRY_VERIFY_WITH_TIMEOUT(renderer.frames() > 0, 8000);
    // Pictures keep coming in every second of 8 s; losses cost at most the pictures up to the
    // next key frame (every 12 pictures).
    for (int second = 0; second < 8; ++second) {
        const int before = renderer.frames();
        QTest::qWait(1000);
        const int pictures = renderer.frames() - before;
        QVERIFY2(pictures >= 5, qPrintable(QStringLiteral("%1 pictures in second %2").arg(pictures).arg(second)));
    }
    QCOMPARE(errorSpy.count(), 0);
    player->stop();
}

void tst_PlayerRecovery::refusesPicturesLargerThan4096x2304()
{
    RtspServer::Options options;
    options.width = 4160;
    options.height = 2304;
    options.fps = 5;
    RtspServer server(options);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    auto player = makePlayer(server.url(1));
    MediaTest::CountingRenderer renderer;
    player->addVideoRenderer(&renderer);
    QSignalSpy errorSpy(player.get(), &Media::Player::error);
    player->play();
    QTRY_VERIFY_WITH_TIMEOUT(errorSpy.count() >= 1, 15000);
    QCOMPARE(errorAt(errorSpy, 0).code(), Media::Error::FrameTooLarge);
    QCOMPARE(renderer.frames(), 0);
    player->stop();
}

QTEST_MAIN(tst_PlayerRecovery)
#include "tst_PlayerRecovery.moc"
