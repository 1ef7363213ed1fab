// Recovery of a player that the application wants playing: retry back-off, a server that goes
// away and comes back, a stream that stalls, a stream whose pictures are too large.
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
