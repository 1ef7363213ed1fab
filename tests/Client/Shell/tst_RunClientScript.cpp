// scripts/run-client.sh started while a Client already runs on the desktop (the real Client
// holding its single-instance lock) or while another run of the script holds the profile: it
// stops at once with exit status 1 and a line that says why, and builds nothing, starts no
// Simulator and leaves the profile's settings, logs and data as they were. A lock left by a
// Client that has ended stops nothing.
#include "ClientEnvironment.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/file.h>
#include <unistd.h>

namespace {

// Every file under `dir` with its bytes' digest, by path relative to `dir`.
QMap<QString, QByteArray> snapshot(const QString &dir)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            files.insert(QDir(dir).relativeFilePath(path),
                         QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1));
    }
    return files;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class tst_RunClientScript : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void secondRunTouchesNothing_data();
    void secondRunTouchesNothing();
    void endedClientStopsNothing();

private:
    QProcessEnvironment environment() const;
    // The single-instance lock of the Client of this user in the suite's runtime folder.
    QString instanceLock() const;
    // Runs the copy of the script; its exit status (-1 when it did not end in time).
    int runScript(QByteArray *errors);

    QTemporaryDir m_root;
    QString m_top;
    QProcess m_client;
};

void tst_RunClientScript::initTestCase()
{
    QVERIFY(m_root.isValid());
    QVERIFY(QFile::exists(qEnvironmentVariable("TESSELLON_BIN_DIR") + QStringLiteral("/Client")));
    // The script in a tree of its own, with the profile of an earlier run beside it.
    m_top = m_root.filePath(QStringLiteral("top"));
    const QString script = m_top + QStringLiteral("/scripts/run-client.sh");
    QVERIFY(QDir().mkpath(m_top + QStringLiteral("/scripts")));
    QVERIFY(
        QFile::copy(qEnvironmentVariable("TESSELLON_SOURCE_DIR") + QStringLiteral("/scripts/run-client.sh"), script));
    QVERIFY(QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    const QString profile = m_top + QStringLiteral("/build/app/simulator");
    QVERIFY(writeFile(profile + QStringLiteral("/config/zq/Tessellon.conf"),
                      "[Communicate]\nCommunicateType=false\nIP=127.0.0.1\nPort=40123\n"));
    QVERIFY(writeFile(profile + QStringLiteral("/simulator.log"), "Simulator: ready on 127.0.0.1:40123\n"));
    QVERIFY(writeFile(profile + QStringLiteral("/client.err"), "earlier run\n"));
    QVERIFY(writeFile(profile + QStringLiteral("/data/splicing/commands.log"), "{Wopen:1,0,4001,1,0,0,0,960,540}\n"));
    QVERIFY(QDir().mkpath(profile + QStringLiteral("/client")));
    for (const char *dir : {"home", "config", "runtime", "work"})
        QVERIFY(QDir().mkpath(m_root.filePath(QString::fromLatin1(dir))));
    QFile::setPermissions(m_root.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void tst_RunClientScript::cleanup()
{
    if (m_client.state() != QProcess::NotRunning) {
        m_client.terminate();
        QVERIFY(m_client.waitForFinished(10000));
    }
}

QProcessEnvironment tst_RunClientScript::environment() const
{
    return ShellTest::clientEnvironment(m_root);
}

QString tst_RunClientScript::instanceLock() const
{
    const QByteArray key = QByteArrayLiteral("Video Wall") + '\0' + QByteArray::number(qulonglong(::getuid()));
    const QString digest =
        QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16));
    return m_root.filePath(QStringLiteral("runtime/tsi-%1.lock").arg(digest));
}

int tst_RunClientScript::runScript(QByteArray *errors)
{
    QProcess script;
    script.setProcessEnvironment(environment());
    script.setWorkingDirectory(m_root.path());
    script.start(QStringLiteral("bash"), {m_top + QStringLiteral("/scripts/run-client.sh")});
    if (!script.waitForFinished(20000)) {
        script.kill();
        script.waitForFinished();
        return -1;
    }
    *errors = script.readAllStandardError();
    return script.exitStatus() == QProcess::NormalExit ? script.exitCode() : -1;
}

void tst_RunClientScript::secondRunTouchesNothing_data()
{
    QTest::addColumn<bool>("clientRuns");
    QTest::addColumn<QByteArray>("reason");
    QTest::newRow("a Client runs") << true << QByteArray("a Client already runs on this desktop (process ");
    QTest::newRow("another run starts") << false << QByteArray("another run-client.sh uses ");
}

void tst_RunClientScript::secondRunTouchesNothing()
{
    QFETCH(bool, clientRuns);
    QFETCH(QByteArray, reason);
    const QString app = m_top + QStringLiteral("/build/app");
    const QMap<QString, QByteArray> before = snapshot(app);
    QVERIFY(!before.isEmpty());

    // The other run: the real Client at its login dialog, or a script that holds the profile
    // while it builds.
    int held = -1;
    if (clientRuns) {
        m_client.setProcessEnvironment(environment());
        m_client.setWorkingDirectory(m_root.filePath(QStringLiteral("work")));
        m_client.start(qEnvironmentVariable("TESSELLON_BIN_DIR") + QStringLiteral("/Client"), QStringList());
        QVERIFY(m_client.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(QFile::exists(instanceLock()), true, 10000);
    } else {
        held = ::open(qPrintable(app + QStringLiteral("/simulator/run.lock")), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(held >= 0);
        QCOMPARE(::flock(held, LOCK_EX | LOCK_NB), 0);
    }
    const QMap<QString, QByteArray> started = snapshot(app);

    QByteArray errors;
    const int status = runScript(&errors);
    if (held >= 0)
        ::close(held);
    QCOMPARE(status, 1);
    QVERIFY2(errors.contains("run-client: " + reason), errors.constData());
    if (clientRuns)
        QVERIFY2(errors.contains(QByteArray::number(m_client.processId())), errors.constData());
    // Nothing was built, started or written: the profile is the one the other run left.
    QCOMPARE(snapshot(app), started);
    QVERIFY(!QFile::exists(app + QStringLiteral("/CMakeCache.txt")));
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        QCOMPARE(started.value(it.key()), it.value());
    if (clientRuns)
        QCOMPARE(m_client.state(), QProcess::Running);
}

void tst_RunClientScript::endedClientStopsNothing()
{
    // The lock of a Client that has ended (its process gone) is no reason to stop: the script
    // goes on to the build, which fails here for want of a source tree.
    QProcess ended;
    ended.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("echo $$")});
    QVERIFY(ended.waitForFinished());
    const QByteArray gone = ended.readAllStandardOutput().trimmed();
    QVERIFY(gone.toLongLong() > 0);
    QVERIFY(writeFile(instanceLock(), gone + "\nClient\nlocalhost\n"));
    QByteArray errors;
    const int status = runScript(&errors);
    QVERIFY(status != -1);
    QVERIFY2(!errors.contains("run-client:"), errors.constData());
    QVERIFY2(errors.contains("CMakeLists.txt"), errors.constData());
}

QTEST_GUILESS_MAIN(tst_RunClientScript)
#include "tst_RunClientScript.moc"
