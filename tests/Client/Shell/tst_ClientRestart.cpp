// The real Client program against the simulated chassis, driven by the client driver plugin
// (login, Ok on every box): another client switching the processor to matrix mode makes it warn
// and start itself again; the old process ends with 0 and the new one logs in to the matrix
// processor. Closing the main window over a drawn wall ends the program with 0 as well.
#include "FakeChassis.h"
#include "FakeFileStore.h"
#include "FakeProcessor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <csignal>

namespace {

constexpr int kStepTimeoutMs = 30000;

// 12 x 12 ports, inputs and outputs on cards 0 and 1; wall 0 of 2 x 2 screens on outputs 0-3.
void splicing(FakeChassis *chassis)
{
    chassis->setDevice(2, 48);
    for (int slot = 0; slot < 2; ++slot) {
        chassis->setInputCard(slot, {1, "H", "M", "F"});
        chassis->setOutputCard(slot, {1, "H", "M", "F"});
    }
    FakeChassis::Group wall;
    wall.index = 0;
    wall.name = QStringLiteral("Screen 1");
    wall.row = 2;
    wall.col = 2;
    for (int cell = 0; cell < 4; ++cell)
        wall.cells.append(FakeChassis::Cell{cell, cell, (cell % 2) * 1920, (cell / 2) * 1080, 1920, 1080, 100});
    chassis->setGroup(wall);
    chassis->setCurrentGroup(0);
}

// Whether a process runs (an ended one that is not reaped yet counts as ended).
// A Client of this case that still runs: its process holds the case's driver log in its
// environment. A number alone is not enough, as another suite's process may have taken the
// number of a Client that ended (SIGTERM to it would stop that suite's server).
bool caseClientAlive(qint64 pid, const QString &driverLog)
{
    QFile file(QStringLiteral("/proc/%1/environ").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray entry = "TESSELLON_DRIVER_LOG=" + driverLog.toLocal8Bit();
    return file.readAll().split('\0').contains(entry); // a zombie's environment is empty
}

} // namespace

class tst_ClientRestart : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void modeChangeRestarts();
    void closeEndsWithZero();

private:
    QProcessEnvironment environment() const;
    QString program() const;
    // The driver's events so far, without the process ids.
    QStringList events(qint64 pid) const;
    QList<qint64> pids() const;
    QString driverLog() const { return m_root->filePath(QStringLiteral("driver.log")); }

    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<FakeProcessor> m_fake;
    std::unique_ptr<FakeChassis> m_chassis;
    std::unique_ptr<FakeFileStore> m_files;
    // Started as a child of the suite, with its output in a file of the root (the restarted
    // process keeps it).
    void start(QProcess &client, const QProcessEnvironment &env) const;
};

void tst_ClientRestart::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    for (const char *dir : {"home", "config/zq", "runtime", "work", "tmp"})
        QVERIFY(QDir().mkpath(m_root->filePath(QString::fromLatin1(dir))));
    QFile::setPermissions(m_root->filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_fake = std::make_unique<FakeProcessor>();
    QVERIFY(m_fake->listen());
    m_chassis = std::make_unique<FakeChassis>(m_fake.get());
    m_files = std::make_unique<FakeFileStore>(m_fake.get());
    m_chassis->shareFiles();
    splicing(m_chassis.get());

    QSettings settings(m_root->filePath(QStringLiteral("config/zq/Tessellon.conf")), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Communicate/CommunicateType"), false);
    settings.setValue(QStringLiteral("Communicate/IP"), m_fake->host());
    settings.setValue(QStringLiteral("Communicate/Port"), int(m_fake->port()));
    // The boxes in the texts of the source.
    settings.setValue(QStringLiteral("Advance/Language"), 1);
    settings.sync();
    QCOMPARE(settings.status(), QSettings::NoError);
}

void tst_ClientRestart::cleanup()
{
    // Every Client of the case, also one that a restart started: ended by its id.
    for (qint64 pid : pids()) {
        if (caseClientAlive(pid, driverLog()))
            ::kill(pid_t(pid), SIGTERM);
    }
    for (qint64 pid : pids())
        QTRY_VERIFY_WITH_TIMEOUT(!caseClientAlive(pid, driverLog()), 15000);
    if (QTest::currentTestFailed()) {
        QFile output(m_root->filePath(QStringLiteral("client.out")));
        if (output.open(QIODevice::ReadOnly))
            qWarning().noquote() << "the Client's output, last lines:\n" << output.readAll().right(6000);
    }
    m_fake->setRefuseConnections(true);
    m_fake->dropConnection();
    m_chassis.reset();
    m_files.reset();
    m_fake.reset();
    m_root.reset();
}

void tst_ClientRestart::start(QProcess &client, const QProcessEnvironment &env) const
{
    client.setProcessEnvironment(env);
    client.setWorkingDirectory(m_root->filePath(QStringLiteral("work")));
    client.setProcessChannelMode(QProcess::MergedChannels);
    client.setStandardOutputFile(m_root->filePath(QStringLiteral("client.out")), QIODevice::Append);
    client.start(program(), QStringList());
}

QString tst_ClientRestart::program() const
{
    return qEnvironmentVariable("TESSELLON_BIN_DIR") + QStringLiteral("/Client");
}

QProcessEnvironment tst_ClientRestart::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_root->filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_root->filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_root->filePath(QStringLiteral("runtime")));
    env.insert(QStringLiteral("TMPDIR"), m_root->filePath(QStringLiteral("tmp")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TESSELLON_CANVAS_RASTER"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_PLUGIN_PATH"), qEnvironmentVariable("TESSELLON_DRIVER_PLUGIN_PATH"));
    env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("clientdriver"));
    env.insert(QStringLiteral("TESSELLON_DRIVER_LOG"), driverLog());
    env.insert(QStringLiteral("TESSELLON_DRIVER_PASSWORD"), QStringLiteral("917"));
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    return env;
}

QStringList tst_ClientRestart::events(qint64 pid) const
{
    QFile file(driverLog());
    QStringList lines;
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    const QByteArray prefix = QByteArray::number(pid) + ' ';
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith(prefix))
            lines << QString::fromUtf8(line.mid(prefix.size()));
    }
    return lines;
}

QList<qint64> tst_ClientRestart::pids() const
{
    QFile file(driverLog());
    QList<qint64> found;
    if (!file.open(QIODevice::ReadOnly))
        return found;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.endsWith(" start"))
            found << line.left(line.indexOf(' ')).toLongLong();
    }
    return found;
}

void tst_ClientRestart::modeChangeRestarts()
{
    QProcess client;
    start(client, environment());
    QVERIFY(client.waitForStarted(10000));
    const qint64 first = client.processId();
    QTRY_VERIFY_WITH_TIMEOUT(events(first).contains(QStringLiteral("main EditWindow screens 4")), kStepTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(m_fake->count("Subscribe") > 0, kStepTimeoutMs);

    // Another client puts the processor into matrix mode.
    m_chassis->acceptFromOther("{SetDevMode:1}");
    QTRY_VERIFY_WITH_TIMEOUT(events(first).contains(QStringLiteral("box 检测到模式变化，软件即将重启！")), kStepTimeoutMs);
    QVERIFY(client.waitForFinished(kStepTimeoutMs));
    QCOMPARE(client.exitStatus(), QProcess::NormalExit);
    QCOMPARE(client.exitCode(), 0);

    // The new process logs in to the processor, now in matrix mode.
    QTRY_COMPARE_WITH_TIMEOUT(pids().size(), 2, kStepTimeoutMs);
    const qint64 restarted = pids().at(1);
    QVERIFY(restarted != first);
    QTRY_VERIFY_WITH_TIMEOUT(events(restarted).contains(QStringLiteral("login")), kStepTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(events(restarted).filter(QStringLiteral("main MatrixWindow")).size() == 1, kStepTimeoutMs);
}

void tst_ClientRestart::closeEndsWithZero()
{
    QProcessEnvironment env = environment();
    env.insert(QStringLiteral("TESSELLON_DRIVER_CLOSE"), QStringLiteral("1"));
    QProcess client;
    start(client, env);
    QVERIFY(client.waitForStarted(10000));
    const qint64 pid = client.processId();
    QVERIFY(client.waitForFinished(2 * kStepTimeoutMs));
    QCOMPARE(events(pid), (QStringList{"start", "login", "main EditWindow screens 4", "close"}));
    QCOMPARE(client.exitStatus(), QProcess::NormalExit);
    QCOMPARE(client.exitCode(), 0);
    QCOMPARE(pids(), QList<qint64>{pid});
}

QTEST_GUILESS_MAIN(tst_ClientRestart)
#include "tst_ClientRestart.moc"
