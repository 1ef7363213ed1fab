/*
 * Checks the log handler from outside: each case enters a fresh temporary folder, installs the
 * handler and reads what it left in the log subfolder there. The current directory decides where
 * the log goes, so it is set before the install. The handler is one instance shared by the cases,
 * and a repeated install does nothing, so a case ends with an uninstall to let the next one open
 * its own file.
 */
#include "Shell/LogHandler.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

QStringList logFiles(const QDir &dir)
{
    return dir.entryList({QStringLiteral("*.log")}, QDir::Files, QDir::Name);
}

// Creates `count` old logs named 2020010N_000000.log style, oldest first.
void makeOldLogs(const QDir &dir, int count)
{
    for (int i = 0; i < count; ++i) {
        // i is added to 10 to make the day: i = 0 gives 20190110_000000.log and i = 14 gives
        // 20190124_000000.log, so name order is also age order.
        QFile f(dir.filePath(QStringLiteral("201901%1_000000.log").arg(i + 10, 2, 10, QLatin1Char('0'))));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
}

} // namespace

class tst_LogHandler : public QObject
{
    Q_OBJECT

private slots:
    void rotationAndLineFormat()
    {
        QTemporaryDir work;
        QVERIFY(QDir::setCurrent(work.path()));
        QDir logDir(work.filePath(QStringLiteral("log")));
        QVERIFY(QDir().mkpath(logDir.path()));
        makeOldLogs(logDir, 15);
        // Not ours: never counted, never removed.
        QFile notes(logDir.filePath(QStringLiteral("notes.txt")));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.close();
        // A folder with a log's name, older than the files; the rotation may count and remove
        // plain files only.
        QVERIFY(logDir.mkdir(QStringLiteral("20180101_000000.log")));

        LogHandler::getInstance()->installMessageHandler();
        LogHandler::getInstance()->installMessageHandler(); // second call does nothing

        const QStringList files = logFiles(logDir);
        // Of the 15 old logs the five oldest, 20190110 to 20190114, are gone; ten stay and the new
        // one makes 11.
        QCOMPARE(files.size(), 11);
        QCOMPARE(files.first(), QStringLiteral("20190115_000000.log"));
        QVERIFY(QFile::exists(logDir.filePath(QStringLiteral("notes.txt"))));
        QVERIFY(QFileInfo(logDir.filePath(QStringLiteral("20180101_000000.log"))).isDir());

        const QString current = logDir.filePath(files.last());
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{8}_\\d{6}\\.log$")).match(files.last()).hasMatch());

        // The message holds place markers of QString::arg(); they must reach the file unreplaced.
        qDebug().noquote() << "value %1 stays %2";
        qWarning() << "warned";
        // The text must reach the disk while the handler is still installed, not just at the
        // uninstall.
        QTRY_VERIFY(QFileInfo(current).size() > 0);

        LogHandler::getInstance()->uninstallMessageHandler(); // flushes and closes
        QFile log(current);
        QVERIFY(log.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList lines = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        const QRegularExpression debugLine(QStringLiteral(
            "^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} \\[debug\\] \\S*tst_LogHandler\\.cpp \\d+ "
            "rotationAndLineFormat: value %1 stays %2$"));
        QVERIFY2(debugLine.match(lines.at(0)).hasMatch(), qPrintable(lines.at(0)));
        QVERIFY2(lines.at(1).contains(QStringLiteral("[warn ] ")), qPrintable(lines.at(1)));
        QVERIFY(lines.at(1).endsWith(QStringLiteral("rotationAndLineFormat: warned")));
    }

    void tenOldFilesStay()
    {
        QTemporaryDir work;
        QVERIFY(QDir::setCurrent(work.path()));
        QDir logDir(work.filePath(QStringLiteral("log")));
        QVERIFY(QDir().mkpath(logDir.path()));
        makeOldLogs(logDir, 10);
        LogHandler::getInstance()->installMessageHandler();
        // The limit itself: ten old logs plus the new one make 11, so even the oldest, 20190110,
        // stays.
        QCOMPARE(logFiles(logDir).size(), 11);
        QCOMPARE(logFiles(logDir).first(), QStringLiteral("20190110_000000.log"));
        LogHandler::getInstance()->uninstallMessageHandler();
    }

    void missingFolderIsCreated()
    {
        QTemporaryDir work;
        QVERIFY(QDir::setCurrent(work.path()));
        LogHandler::getInstance()->installMessageHandler();
        qInfo("first line");
        LogHandler::getInstance()->uninstallMessageHandler();
        const QStringList files = logFiles(QDir(work.filePath(QStringLiteral("log"))));
        QCOMPARE(files.size(), 1);
        QFile log(work.filePath(QStringLiteral("log/") + files.first()));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("[info ] "));
    }
};

QTEST_GUILESS_MAIN(tst_LogHandler)
#include "tst_LogHandler.moc"
