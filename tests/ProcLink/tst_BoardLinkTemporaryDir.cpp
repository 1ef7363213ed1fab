#include "HisiCommunication.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

// The board link's temporary folder when a Client is killed (SIGKILL leaves no time to remove
// it): the next start removes the folders of this user whose Client is gone, and only those.
// Every folder here lives below a temporary directory of the suite's own (TMPDIR).
class tst_BoardLinkTemporaryDir : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void killedClientsFolderRemovedAtNextStart();
    void onlyEndedClientsFoldersRemoved();

private:
    // Starts a probe Client and returns its temporary folder.
    QString startProbe(QProcess &probe);
    QString makeFolder(const QString &name, const QByteArray &note);

    QTemporaryDir m_temp;
};

void tst_BoardLinkTemporaryDir::initTestCase()
{
    QVERIFY(m_temp.isValid());
    qputenv("TMPDIR", QFile::encodeName(m_temp.path()));
    QCOMPARE(QDir::tempPath(), QDir(m_temp.path()).canonicalPath());
}

void tst_BoardLinkTemporaryDir::cleanup()
{
    for (const QString &name : QDir(m_temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
        const QString path = QDir(m_temp.path()).filePath(name);
        if (QFileInfo(path).isSymLink())
            QFile::remove(path);
        else
            QDir(path).removeRecursively();
    }
}

QString tst_BoardLinkTemporaryDir::startProbe(QProcess &probe)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), m_temp.path());
    probe.setProcessEnvironment(environment);
    probe.start(QCoreApplication::applicationDirPath() + QStringLiteral("/boardtemp_probe"), QStringList());
    if (!probe.waitForStarted(5000))
        return QString();
    QByteArray line;
    while (!line.endsWith('\n') && probe.waitForReadyRead(10000))
        line += probe.readAllStandardOutput();
    return QString::fromLocal8Bit(line.trimmed());
}

QString tst_BoardLinkTemporaryDir::makeFolder(const QString &name, const QByteArray &note)
{
    const QString path = QDir(m_temp.path()).filePath(name);
    if (!QDir().mkpath(path))
        return QString();
    if (!note.isNull()) {
        QFile file(path + QStringLiteral("/.owner"));
        if (!file.open(QIODevice::WriteOnly) || file.write(note) != note.size())
            return QString();
    }
    QFile content(path + QStringLiteral("/edid.bin"));
    if (!content.open(QIODevice::WriteOnly))
        return QString();
    content.write("\x00\xff", 2);
    return path;
}

void tst_BoardLinkTemporaryDir::killedClientsFolderRemovedAtNextStart()
{
    QProcess first;
    const QString left = startProbe(first);
    QVERIFY(!left.isEmpty());
    QVERIFY(left.startsWith(QDir::tempPath()));
    QVERIFY(QDir().mkpath(left + QStringLiteral("/BKG/download")));
    first.kill(); // SIGKILL
    QVERIFY(first.waitForFinished(5000));
    QVERIFY(QFileInfo(left).isDir());

    // The next start removes it, and keeps its own.
    QProcess second;
    const QString own = startProbe(second);
    QVERIFY(!own.isEmpty());
    QVERIFY(own != left);
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(left), 5000);
    QVERIFY(QFileInfo(own).isDir());
    second.kill();
    QVERIFY(second.waitForFinished(5000));
}

void tst_BoardLinkTemporaryDir::onlyEndedClientsFoldersRemoved()
{
    QProcess probe;
    const QString running = startProbe(probe);
    QVERIFY(!running.isEmpty());
    // A process that has ended: its number names no process of that start time any more.
    QProcess ended;
    ended.start(QStringLiteral("true"), QStringList());
    QVERIFY(ended.waitForStarted(5000));
    const qint64 endedPid = ended.processId();
    QVERIFY(ended.waitForFinished(5000));
    const QByteArray boot = [] {
        QFile file(QStringLiteral("/proc/sys/kernel/random/boot_id"));
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
    }();
    const QByteArray gone = QByteArray::number(endedPid) + " 12345 " + boot + "\n";
    // Folders of this program: named as its temporary folders are.
    const QString own = QCoreApplication::applicationName() + QLatin1Char('-');
    const QString stale = makeFolder(own + QStringLiteral("AAAAAA"), gone);
    QVERIFY(!stale.isEmpty());
    const QString otherBoot = makeFolder(own + QStringLiteral("BBBBBB"),
                                         QByteArray::number(::getpid()) + " 1 not-this-boot\n");
    QVERIFY(!otherBoot.isEmpty());

    // Folders that stay: a running Client's own, one with no note yet, one of another program,
    // and a link in the place of a folder (its target is left alone).
    const QString noNote = makeFolder(own + QStringLiteral("CCCCCC"), QByteArray());
    const QString otherProgram = makeFolder(QStringLiteral("qt_temp-DDDDDD"), gone);
    QTemporaryDir target(m_temp.path() + QStringLiteral("/target-XXXXXX"));
    QVERIFY(target.isValid());
    QFile inside(target.filePath(QStringLiteral(".owner")));
    QVERIFY(inside.open(QIODevice::WriteOnly));
    inside.write(gone);
    inside.close();
    const QString link = QDir(m_temp.path()).filePath(own + QStringLiteral("EEEEEE"));
    QVERIFY(QFile::link(target.path(), link));

    // A folder of this program whose maker still runs (the probe, under this program's name).
    QFile probeNote(running + QStringLiteral("/.owner"));
    QVERIFY(probeNote.open(QIODevice::ReadOnly));
    const QString alive = makeFolder(own + QStringLiteral("FFFFFF"), probeNote.readAll());
    QVERIFY(!alive.isEmpty());

    QCOMPARE(HisiCommunication::removeStaleTemporaryDirs(), 2);
    QVERIFY(!QFileInfo::exists(stale));
    QVERIFY(!QFileInfo::exists(otherBoot));
    QVERIFY(QFileInfo(running).isDir());
    QVERIFY(QFileInfo(alive).isDir());
    QVERIFY(QFileInfo(noNote).isDir());
    QVERIFY(QFileInfo(otherProgram).isDir());
    QVERIFY(QFileInfo(link).isSymLink());
    QVERIFY(QFileInfo::exists(target.filePath(QStringLiteral(".owner"))));
    probe.kill();
    QVERIFY(probe.waitForFinished(5000));
}

QTEST_GUILESS_MAIN(tst_BoardLinkTemporaryDir)
#include "tst_BoardLinkTemporaryDir.moc"
