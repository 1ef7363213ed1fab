/*
 * Checks the single-instance guard from both sides: guards inside this process, and a helper
 * program started as a second process. Two helper functions drive the other process: one runs it
 * to completion for its exit code, the other reads its output until an expected line appears.
 * Guard tests take a fresh id and put their locks in one temporary directory, so no test meets the
 * lock of another. Tests of the application object share the one instance made in main, and the
 * last of them gives up its lock, so the order of the slots matters.
 */
#include "QtSingleApplication.h"
#include "SingleInstanceGuard.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

namespace {

QString helperPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/singleinstance_helper");
}

// Runs the helper to completion and returns its exit code (-1 when it did not finish).
int runHelper(const QStringList &args)
{
    // A helper still running when the time is up is killed by the QProcess destructor, so none
    // outlives this call.
    QProcess process;
    process.start(helperPath(), args);
    if (!process.waitForStarted(5000))
        return -1;
    // The guard under test lives in this process: keep its event loop turning while the helper waits.
    QElapsedTimer timer;
    timer.start();
    // A pass spends up to 10 ms on events and up to 10 ms waiting for the helper. Blocking in one
    // long wait would leave the guard unable to answer, and the helper would wait for it in vain.
    // The 10 second limit ends a helper that hangs.
    while (process.state() != QProcess::NotRunning && timer.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        process.waitForFinished(10);
    }
    // A crash counts as -1 as well, so a result of 0 means that the helper ended by itself and
    // reported success.
    return process.state() == QProcess::NotRunning && process.exitStatus() == QProcess::NormalExit
        ? process.exitCode()
        : -1;
}

// Output may arrive in pieces, so it is collected and split again on each pass, and the wanted
// text must match a whole line: "locked\n" splits into "locked" and an empty rest. What was read
// here is gone for a later call, so wait for lines in the order they are printed.
bool waitForLine(QProcess &process, const QByteArray &line, int timeout = 10000)
{
    QElapsedTimer timer;
    timer.start();
    QByteArray seen;
    while (timer.elapsed() < timeout) {
        seen += process.readAllStandardOutput();
        if (seen.split('\n').contains(line))
            return true;
        process.waitForReadyRead(50);
    }
    qWarning() << "helper output so far:" << seen;
    return false;
}

} // namespace

class tst_SingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void applicationIsFirstInstance();
    void messageActivatesWindow();
    void messageWithoutActivation();
    void secondGuardSeesRunning();
    void messageFromSecondProcess_data();
    void messageFromSecondProcess();
    void sendFailsWhenNobodyListens();
    void staleLockOfKilledProcessIsRecovered();
    void unreadableLockIsTakenOver_data();
    void unreadableLockIsTakenOver();
    void oversizedFrameIsDropped();
    void releaseLetsNextInstanceStart();
    void applicationReleaseBeforeRestart();

private:
    // The cast holds because main creates a QtSingleApplication before the tests run.
    QtSingleApplication *app() const { return static_cast<QtSingleApplication *>(qApp); }
    // Lock directory shared by the guards here and by the helper, which gets its path as an
    // argument. It is deleted together with the test object.
    QTemporaryDir m_dir;
    int m_next = 0;
    // With process id 4242 the first call gives "tst guard 4242/1" and the next one ends in 2.
    // Call it once per test and keep the result, since two guards meet only under the same id.
    QString nextId() { return QStringLiteral("tst guard %1/%2").arg(QCoreApplication::applicationPid()).arg(++m_next); }
};

void tst_SingleInstance::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Fail early with the path in the message, rather than with an exit code of -1 in later tests.
    QVERIFY2(QFile::exists(helperPath()), qPrintable(helperPath()));
}

void tst_SingleInstance::applicationIsFirstInstance()
{
    QVERIFY(!app()->isRunning());
    // The first instance has no other instance to talk to, so sending has to report failure.
    QVERIFY(!app()->sendMessage(QStringLiteral("to myself"), 100));
}

void tst_SingleInstance::messageActivatesWindow()
{
    QWidget window;
    window.resize(200, 100);
    window.showMinimized();
    QVERIFY(window.isMinimized());
    app()->setActivationWindow(&window);
    QCOMPARE(app()->activationWindow(), &window);
    QSignalSpy received(app(), &QtSingleApplication::messageReceived);
    QCOMPARE(runHelper({QStringLiteral("send"), app()->id(), QString(), QStringLiteral("raise_window_noop")}), 0);
    // The signal may already have arrived while runHelper was turning the event loop. The retrying
    // compare covers the case where it comes later.
    QTRY_COMPARE(received.count(), 1);
    QCOMPARE(received.at(0).at(0).toString(), QStringLiteral("raise_window_noop"));
    QTRY_VERIFY(!window.isMinimized());
    // The window is a local variable, so the application must let go of it before it is destroyed.
    app()->setActivationWindow(nullptr);
}

void tst_SingleInstance::messageWithoutActivation()
{
    QWidget window;
    window.resize(200, 100);
    window.showMinimized();
    // With false the message is still delivered, but the window has to stay minimized.
    app()->setActivationWindow(&window, false);
    QSignalSpy received(app(), &QtSingleApplication::messageReceived);
    QCOMPARE(runHelper({QStringLiteral("send"), app()->id(), QString(), QStringLiteral("raise_window_noop")}), 0);
    QTRY_COMPARE(received.count(), 1);
    QVERIFY(window.isMinimized());
    app()->setActivationWindow(nullptr);
}

void tst_SingleInstance::secondGuardSeesRunning()
{
    const QString id = nextId();
    SingleInstanceGuard first(id, nullptr, m_dir.path());
    SingleInstanceGuard second(id, nullptr, m_dir.path());
    // One more character in the id is enough for a separate lock, so this guard becomes primary
    // beside the first.
    SingleInstanceGuard other(id + QStringLiteral("x"), nullptr, m_dir.path());
    QVERIFY(first.isPrimary());
    QVERIFY(!first.isRunning());
    QVERIFY(second.isRunning());
    QVERIFY(other.isPrimary());
    QVERIFY(QFile::exists(first.lockFilePath()));
    QCOMPARE(first.lockFilePath(), second.lockFilePath());
}

void tst_SingleInstance::messageFromSecondProcess_data()
{
    QTest::addColumn<QString>("message");
    QTest::newRow("ascii") << "raise_window_noop";
    QTest::newRow("chinese") << "检测到模式变化";
    // An empty message is still a message: it must raise the signal once, with an empty text.
    QTest::newRow("empty") << "";
}

void tst_SingleInstance::messageFromSecondProcess()
{
    QFETCH(QString, message);
    const QString id = nextId();
    SingleInstanceGuard guard(id, nullptr, m_dir.path());
    QVERIFY(guard.isPrimary());
    QSignalSpy received(&guard, &SingleInstanceGuard::messageReceived);
    QCOMPARE(runHelper({QStringLiteral("send"), id, m_dir.path(), message}), 0);
    QTRY_COMPARE(received.count(), 1);
    QCOMPARE(received.at(0).at(0).toString(), message);
}

void tst_SingleInstance::sendFailsWhenNobodyListens()
{
    const QString id = nextId();
    SingleInstanceGuard first(id, nullptr, m_dir.path());
    // Created while the first guard holds the lock, so it does not become primary itself. After
    // the release below there is no listener left for its message.
    SingleInstanceGuard second(id, nullptr, m_dir.path());
    first.release();
    QVERIFY(!QFile::exists(first.lockFilePath()));
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!second.sendMessage(QStringLiteral("anyone?"), 500));
    // Looser than the 500 ms limit passed in, to allow for a slow machine, but tight enough to
    // catch a send that ignores its limit.
    QVERIFY(timer.elapsed() < 2000);
}

void tst_SingleInstance::staleLockOfKilledProcessIsRecovered()
{
    const QString id = nextId();
    QProcess holder;
    holder.start(helperPath(), {QStringLiteral("hold"), id, m_dir.path()});
    QVERIFY(holder.waitForStarted(5000));
    // Wait until the helper owns the lock, otherwise the guard created below could win it instead.
    QVERIFY(waitForLine(holder, "locked"));

    // Kept outside the block because the path is needed after the guard that supplied it is gone.
    QString lockPath;
    {
        SingleInstanceGuard second(id, nullptr, m_dir.path());
        lockPath = second.lockFilePath();
        QVERIFY(second.isRunning());
        QVERIFY(second.sendMessage(QStringLiteral("hello 你好"), 3000));
        QVERIFY(waitForLine(holder, QStringLiteral("message:hello 你好").toUtf8()));
    }

    holder.kill(); // SIGKILL: no clean-up at all
    QVERIFY(holder.waitForFinished(5000));
    QVERIFY2(QFile::exists(lockPath), "the killed process left its lock behind");

    SingleInstanceGuard next(id, nullptr, m_dir.path());
    QVERIFY2(next.isPrimary(), "the lock of a killed process must not stop the next start");
    QSignalSpy received(&next, &SingleInstanceGuard::messageReceived);
    QCOMPARE(runHelper({QStringLiteral("send"), id, m_dir.path(), QStringLiteral("after crash")}), 0);
    QTRY_COMPARE(received.count(), 1);
    QCOMPARE(received.at(0).at(0).toString(), QStringLiteral("after crash"));
}

void tst_SingleInstance::unreadableLockIsTakenOver_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("old");
    QTest::addColumn<bool>("primary");
    QTest::newRow("empty, old") << QByteArray() << true << true;
    QTest::newRow("garbage, old") << QByteArray("not a pid\n\x01\x02") << true << true;
    // Same content as the first row and only the age differs: an unreadable lock is taken over
    // when it is old, while a fresh one still counts as held.
    QTest::newRow("empty, just created") << QByteArray() << false << false;
}

void tst_SingleInstance::unreadableLockIsTakenOver()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, old);
    QFETCH(bool, primary);
    const QString id = nextId();
    QString lockPath;
    {
        // Exists just to learn the lock path for this id. Leaving the block destroys the guard,
        // which must remove its lock and so clear the place for the prepared file.
        SingleInstanceGuard probe(id, nullptr, m_dir.path());
        lockPath = probe.lockFilePath();
    }
    QVERIFY(!QFile::exists(lockPath));
    QFile file(lockPath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    // Written out before the time is set, because a write on closing would make the file look new
    // again.
    file.flush();
    if (old)
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    file.close();

    SingleInstanceGuard guard(id, nullptr, m_dir.path());
    QCOMPARE(guard.isPrimary(), primary);
    if (primary) {
        QSignalSpy received(&guard, &SingleInstanceGuard::messageReceived);
        QCOMPARE(runHelper({QStringLiteral("send"), id, m_dir.path(), QStringLiteral("ok")}), 0);
        QTRY_COMPARE(received.count(), 1);
    } else {
        // The guard does not own this lock, so the test removes the file it created.
        QFile::remove(lockPath);
    }
}

void tst_SingleInstance::oversizedFrameIsDropped()
{
    const QString id = nextId();
    SingleInstanceGuard guard(id, nullptr, m_dir.path());
    QSignalSpy received(&guard, &SingleInstanceGuard::messageReceived);

    QLocalSocket socket;
    socket.connectToServer(guard.serverName());
    QVERIFY(socket.waitForConnected(2000));
    QSignalSpy disconnected(&socket, &QLocalSocket::disconnected);
    // The first four bytes announce a length of 4294967295, with 64 bytes following. The guard
    // must give up on the header instead of waiting for the rest.
    socket.write(QByteArray::fromHex("ffffffff") + QByteArray(64, 'x'));
    socket.flush();
    // The test does not close this socket, so the disconnect has to come from the guard.
    QTRY_COMPARE(disconnected.count(), 1);
    QCOMPARE(received.count(), 0);

    // A peer that sends half a frame and goes away leaves nothing behind either.
    QLocalSocket partial;
    partial.connectToServer(guard.serverName());
    QVERIFY(partial.waitForConnected(2000));
    // Read big-endian the header announces 16 bytes, but only 3 follow.
    partial.write(QByteArray::fromHex("00000010") + "abc");
    partial.flush();
    partial.disconnectFromServer();
    // There is no signal to wait for when nothing should happen, so the event loop just runs for a
    // moment to let the guard see the broken connection.
    QTest::qWait(50);
    QCOMPARE(received.count(), 0);

    QCOMPARE(runHelper({QStringLiteral("send"), id, m_dir.path(), QStringLiteral("still fine")}), 0);
    QTRY_COMPARE(received.count(), 1);
}

void tst_SingleInstance::releaseLetsNextInstanceStart()
{
    const QString id = nextId();
    SingleInstanceGuard old(id, nullptr, m_dir.path());
    QVERIFY(old.isPrimary());
    old.release();
    QVERIFY(!old.isPrimary());
    SingleInstanceGuard fresh(id, nullptr, m_dir.path());
    QVERIFY(fresh.isPrimary());
    old.release(); // twice: harmless, and it leaves the new owner alone
    QVERIFY(fresh.isPrimary());
    QVERIFY(QFile::exists(fresh.lockFilePath()));
}

// Stays last: QtTest runs the slots in the order of their declaration, and the earlier application
// tests need the lock that is released here.
void tst_SingleInstance::applicationReleaseBeforeRestart()
{
    app()->release();
    QProcess holder;
    holder.start(helperPath(), {QStringLiteral("hold"), app()->id(), QString()});
    QVERIFY(holder.waitForStarted(5000));
    // The helper can report this only if the application has really given up the lock for its own
    // id.
    QVERIFY(waitForLine(holder, "locked"));
    holder.kill();
    holder.waitForFinished(5000);
}

// Written out instead of using a QtTest main macro because the tests need a QtSingleApplication.
// The process id in the name keeps test runs that overlap from seeing each other as a running
// instance.
int main(int argc, char **argv)
{
    QtSingleApplication app(QStringLiteral("tst_SingleInstance %1").arg(QCoreApplication::applicationPid()), argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    tst_SingleInstance test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_SingleInstance.moc"
