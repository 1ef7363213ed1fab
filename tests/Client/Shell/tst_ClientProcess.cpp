// The real Client program offscreen, with its own HOME, config, runtime folder and working
// directory: one start writes a log file and empties the stored skin; a second start while it
// runs hands over to the first and ends with 0, leaving no log file; SIGTERM and SIGINT end it
// as a normal exit does (status 0, its temporary folder removed, the log closed).
#include "ClientEnvironment.h"

#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

class tst_ClientProcess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void secondStartHandsOver();
    void terminationSignalCleansUp_data();
    void terminationSignalCleansUp();

private:
    // The text of the only log file in `dir` (empty, and a failed check, when there is not one).
    static QByteArray onlyLog(const QDir &dir);
    QProcessEnvironment environment() const;
    QString program() const;

    QTemporaryDir m_root;
};

void tst_ClientProcess::initTestCase()
{
    QVERIFY(m_root.isValid());
    QVERIFY(QFile::exists(program()));
    for (const char *dir : {"home", "config/zq", "runtime", "first", "second"})
        QVERIFY(QDir().mkpath(m_root.filePath(QString::fromLatin1(dir))));
    QFile::setPermissions(m_root.filePath(QStringLiteral("runtime")), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                          | QFileDevice::ExeOwner);
}

QByteArray tst_ClientProcess::onlyLog(const QDir &dir)
{
    const QStringList logs = dir.entryList({QStringLiteral("*.log")}, QDir::Files);
    if (logs.size() != 1) {
        QTest::qVerify(false, "logs.size() == 1", qPrintable(logs.join(QLatin1Char(' '))), __FILE__, __LINE__);
        return QByteArray();
    }
    QFile log(dir.filePath(logs.first()));
    return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
}

QString tst_ClientProcess::program() const
{
    return qEnvironmentVariable("TESSELLON_BIN_DIR") + QStringLiteral("/Client");
}

QProcessEnvironment tst_ClientProcess::environment() const
{
    return ShellTest::clientEnvironment(m_root);
}

void tst_ClientProcess::secondStartHandsOver()
{
    // A skin left by an earlier run.
    const QString ini = m_root.filePath(QStringLiteral("config/zq/Tessellon.conf"));
    {
        QSettings s(ini, QSettings::IniFormat);
        s.setValue(QStringLiteral("skin"), QStringLiteral(":/skin/skin5"));
        s.setValue(QStringLiteral("Communicate/IP"), QStringLiteral("127.0.0.1"));
    }

    QProcess first;
    first.setProcessEnvironment(environment());
    first.setWorkingDirectory(m_root.filePath(QStringLiteral("first")));
    first.start(program(), QStringList());
    QVERIFY(first.waitForStarted(10000));
    const QDir firstLog(m_root.filePath(QStringLiteral("first/log")));
    QTRY_VERIFY_WITH_TIMEOUT(!firstLog.entryList({QStringLiteral("*.log")}, QDir::Files).isEmpty(), 20000);
    // Once the skin is emptied the start-up is past the settings steps.
    QTRY_VERIFY_WITH_TIMEOUT(QSettings(ini, QSettings::IniFormat).value(QStringLiteral("skin")).toString().isEmpty(),
                             20000);
    QVERIFY(QSettings(ini, QSettings::IniFormat).contains(QStringLiteral("skin")));
    QTest::qWait(500);
    QCOMPARE(first.state(), QProcess::Running);

    QProcess second;
    second.setProcessEnvironment(environment());
    second.setWorkingDirectory(m_root.filePath(QStringLiteral("second")));
    second.start(program(), QStringList());
    QVERIFY(second.waitForFinished(20000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(second.readAllStandardError().contains("this is already running"));
    QVERIFY(!QDir(m_root.filePath(QStringLiteral("second/log"))).exists());
    QCOMPARE(first.state(), QProcess::Running);

    // The first one logged its start-up lines.
    QTest::qWait(100);
    const QByteArray text = onlyLog(firstLog);
    QVERIFY(text.contains("Q_OS_LINUX"));
    QVERIFY(text.contains("fontMetrics"));

    first.terminate();
    if (!first.waitForFinished(10000)) {
        first.kill();
        first.waitForFinished(5000);
    }
}

void tst_ClientProcess::terminationSignalCleansUp_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    QTest::newRow("SIGTERM") << int(SIGTERM) << "SIGTERM";
    QTest::newRow("SIGINT") << int(SIGINT) << "SIGINT";
}

void tst_ClientProcess::terminationSignalCleansUp()
{
    QFETCH(int, number);
    QFETCH(QString, name);
    const QString work = m_root.filePath(name);
    const QString temp = m_root.filePath(name + QStringLiteral("-tmp"));
    QVERIFY(QDir().mkpath(work));
    QVERIFY(QDir().mkpath(temp));
    QProcessEnvironment env = environment();
    env.insert(QStringLiteral("TMPDIR"), temp);

    QProcess client;
    client.setProcessEnvironment(env);
    client.setWorkingDirectory(work);
    client.start(program(), QStringList());
    QVERIFY(client.waitForStarted(10000));
    // The login form has made the board link's temporary folder.
    const QDir tempDir(temp);
    QTRY_VERIFY_WITH_TIMEOUT(!tempDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty(), 20000);
    const QStringList folders = tempDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QVERIFY2(folders.first().startsWith(QStringLiteral("Client-")), qPrintable(folders.first()));

    QCOMPARE(::kill(pid_t(client.processId()), number), 0);
    QVERIFY(client.waitForFinished(10000));
    QCOMPARE(client.exitStatus(), QProcess::NormalExit);
    QCOMPARE(client.exitCode(), 0);
    QCOMPARE(tempDir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());

    // The log was closed with everything written, the signal last.
    const QByteArray text = onlyLog(QDir(work + QStringLiteral("/log")));
    QVERIFY(text.endsWith('\n'));
    QVERIFY2(text.contains(QStringLiteral("quit on signal %1 %2").arg(name).arg(number).toUtf8()), text.right(400).constData());
}

QTEST_GUILESS_MAIN(tst_ClientProcess)
#include "tst_ClientProcess.moc"
