#pragma once

// The Simulator program as the suites start it: a child process whose ready report gives the
// ports it listens on.

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <signal.h>

class SimulatorProcess
{
public:
    ~SimulatorProcess() { stop(); }

    static QString program() { return qEnvironmentVariable("TESSELLON_BIN_DIR") + QStringLiteral("/Simulator"); }
    static QString chassisFile(const QString &example)
    {
        return qEnvironmentVariable("TESSELLON_SOURCE_DIR") + QStringLiteral("/tools/Simulator/chassis/") + example
            + QStringLiteral(".json");
    }

    // Starts the program and waits for "Simulator: ready" (true) or its end (false).
    bool start(const QStringList &arguments, int timeoutMs = 20000)
    {
        stop();
        m_output.clear();
        m_process.setProgram(program());
        m_process.setArguments(arguments);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start();
        if (!m_process.waitForStarted(5000))
            return false;
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < timeoutMs) {
            m_process.waitForReadyRead(100);
            m_output += QString::fromLocal8Bit(m_process.readAllStandardOutput());
            if (m_output.contains(QLatin1String("Simulator: ready\n")))
                return true;
            if (m_process.state() == QProcess::NotRunning)
                break;
        }
        m_errors += QString::fromLocal8Bit(m_process.readAllStandardError());
        return false;
    }

    // Runs the program to its end (for refusals): the exit code, -1 when it did not end.
    int run(const QStringList &arguments, int timeoutMs = 20000)
    {
        stop();
        m_process.setProgram(program());
        m_process.setArguments(arguments);
        m_process.start();
        if (!m_process.waitForFinished(timeoutMs))
            return -1;
        m_output = QString::fromLocal8Bit(m_process.readAllStandardOutput());
        m_errors = QString::fromLocal8Bit(m_process.readAllStandardError());
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }

    // Ends it as the run-client script does (SIGTERM) and waits; its exit code.
    int stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return m_process.exitCode();
        ::kill(pid_t(m_process.processId()), SIGTERM);
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
            return -1;
        }
        m_output += QString::fromLocal8Bit(m_process.readAllStandardOutput());
        m_errors += QString::fromLocal8Bit(m_process.readAllStandardError());
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }

    // What it printed so far (the verbose log grows while it runs).
    QString output()
    {
        m_output += QString::fromLocal8Bit(m_process.readAllStandardOutput());
        return m_output;
    }
    QString errors() const { return m_errors; }

    // The port of a ready line ("processor", "board link", "decoder card"); 0 when not printed.
    quint16 port(const QString &what) const
    {
        const QRegularExpression line(QStringLiteral("^  %1 +127\\.0\\.0\\.1:(\\d+)$").arg(what),
                                      QRegularExpression::MultilineOption);
        return quint16(line.match(m_output).captured(1).toUInt());
    }
    quint16 rtspPort() const
    {
        const QRegularExpression line(QStringLiteral("^  previews +rtsp://127\\.0\\.0\\.1:(\\d+)/"),
                                      QRegularExpression::MultilineOption);
        return quint16(line.match(m_output).captured(1).toUInt());
    }

private:
    QProcess m_process;
    QString m_output;
    QString m_errors;
};
