// Log lines keep their source file, line and function in the build the Client ships in: this
// configures the project in the build type scripts/run-client.sh uses, builds the log probe
// there (LogHandler.cpp with the Client's compile definitions) and reads the line it logs.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs a program to its end; its standard output, or a failure with all it printed.
bool run(const QString &program, const QStringList &arguments, const QString &workDir, int timeoutMs,
         QByteArray *output)
{
    QProcess process;
    process.setWorkingDirectory(workDir);
    process.start(program, arguments);
    const bool finished = process.waitForStarted() && process.waitForFinished(timeoutMs);
    *output = process.readAllStandardOutput();
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning().noquote() << program << arguments.join(QLatin1Char(' ')) << "failed:\n"
                             << QString::fromLocal8Bit(*output + process.readAllStandardError());
        return false;
    }
    return true;
}

} // namespace

class tst_LogContext : public QObject
{
    Q_OBJECT

private slots:
    void shippedBuildKeepsFileLineAndFunction()
    {
        QFile script(QStringLiteral(SOURCE_DIR "/scripts/run-client.sh"));
        QVERIFY(script.open(QIODevice::ReadOnly));
        const QRegularExpressionMatch type =
            QRegularExpression(QStringLiteral("-DCMAKE_BUILD_TYPE=(\\w+)")).match(QString::fromUtf8(script.readAll()));
        QVERIFY2(type.hasMatch(), "scripts/run-client.sh names no CMAKE_BUILD_TYPE");
        const QString buildType = type.captured(1);

        // Kept between runs, so that a second run only checks that nothing changed.
        const QString buildDir = QDir::current().filePath(QStringLiteral("build-") + buildType);
        QByteArray output;
        QVERIFY(run(QStringLiteral(CMAKE_COMMAND),
                    {QStringLiteral("-S"), QStringLiteral(SOURCE_DIR), QStringLiteral("-B"), buildDir,
                     QStringLiteral("-G"), QStringLiteral(CMAKE_GENERATOR),
                     QStringLiteral("-DCMAKE_BUILD_TYPE=") + buildType, QStringLiteral("-DTESSELLON_SANITIZE=OFF")},
                    QDir::currentPath(), 120000, &output));
        QVERIFY(
            run(QStringLiteral(CMAKE_COMMAND),
                {QStringLiteral("--build"), buildDir, QStringLiteral("--target"), QStringLiteral("logcontext_probe")},
                QDir::currentPath(), 300000, &output));

        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString probe = buildDir + QStringLiteral("/tests/bin/logcontext_probe");
        QVERIFY(run(probe, {}, work.path(), 30000, &output));
        bool ok = false;
        const int line = QString::fromLatin1(output).section(QLatin1Char('\n'), 0, 0).trimmed().toInt(&ok);
        QVERIFY2(ok && line > 0, output.constData());

        const QDir logDir(work.filePath(QStringLiteral("log")));
        const QStringList logs = logDir.entryList({QStringLiteral("*.log")}, QDir::Files);
        QCOMPARE(logs.size(), 1);
        QFile log(logDir.filePath(logs.first()));
        QVERIFY(log.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString text = QString::fromUtf8(log.readAll());
        const QRegularExpression expected(
            QStringLiteral(
                "^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} \\[warn \\] \\S*logcontext_probe\\.cpp %1 "
                "logFromProbe: log context probe$")
                .arg(line),
            QRegularExpression::MultilineOption);
        QVERIFY2(expected.match(text).hasMatch(), qPrintable(buildType + QStringLiteral(" build logged: ") + text));
    }
};

QTEST_GUILESS_MAIN(tst_LogContext)
#include "tst_LogContext.moc"
