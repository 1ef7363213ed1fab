#pragma once

// Debian's inetutils telnetd (/usr/sbin/telnetd) on 127.0.0.1 under socat, for one connection.
// Instead of a login the daemon runs a script that notes the terminal type, reads three lines
// and writes them to a file, so no account of this machine is involved.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

namespace TestSupport {

class TelnetdPeer
{
public:
    static constexpr const char *kTelnetd = "/usr/sbin/telnetd";

    ~TelnetdPeer()
    {
        if (m_socat.state() != QProcess::NotRunning) {
            m_socat.terminate();
            if (!m_socat.waitForFinished(3000))
                m_socat.kill();
            m_socat.waitForFinished(3000);
        }
    }

    // Starts socat on a free port; false with `why` when the tools are missing or it does not listen.
    bool start(QString *why)
    {
        if (!QFile::exists(QLatin1String(kTelnetd))) {
            *why = QStringLiteral("%1 is missing: install inetutils-telnetd (./scripts/setup.sh)").arg(kTelnetd);
            return false;
        }
        const QString show = m_dir.filePath(QStringLiteral("show.sh"));
        const QString wrap = m_dir.filePath(QStringLiteral("wrap.sh"));
        const QString out = m_dir.filePath(QStringLiteral("lines"));
        const QString term = m_dir.filePath(QStringLiteral("term"));
        if (!script(show, QStringLiteral("#!/bin/sh\n"
                                         "echo \"$TERM\" > '%1'\n"
                                         "echo READY\n"
                                         "IFS= read -r u; IFS= read -r p; IFS= read -r c\n"
                                         "printf '%s\\n%s\\n%s\\n' \"$u\" \"$p\" \"$c\" > '%2.tmp' && mv '%2.tmp' '%2'\n"
                                         "echo GOT\n"
                                         "sleep 1\n")
                                  .arg(term, out))
            // socat cuts an EXEC command at its commas: the daemon's options live in a script.
            || !script(wrap, QStringLiteral("#!/bin/sh\nexec %1 -h -E '%2'\n").arg(QLatin1String(kTelnetd), show))) {
            *why = QStringLiteral("cannot write the scripts in %1").arg(m_dir.path());
            return false;
        }
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost)) {
            *why = QStringLiteral("no free port");
            return false;
        }
        m_port = probe.serverPort();
        probe.close();
        m_socat.setProcessChannelMode(QProcess::SeparateChannels);
        m_socat.start(QStringLiteral("socat"),
                      {QStringLiteral("-d"), QStringLiteral("-d"),
                       QStringLiteral("TCP-LISTEN:%1,bind=127.0.0.1,reuseaddr").arg(m_port),
                       QStringLiteral("EXEC:%1,nofork").arg(wrap)});
        if (!m_socat.waitForStarted(3000)) {
            *why = QStringLiteral("socat does not start: %1").arg(m_socat.errorString());
            return false;
        }
        QByteArray log;
        const bool listening = QTest::qWaitFor([&] {
            log += m_socat.readAllStandardError();
            return log.contains("listening on");
        }, 5000);
        if (!listening)
            *why = QStringLiteral("socat does not listen: %1").arg(QString::fromLocal8Bit(log));
        return listening;
    }

    quint16 port() const { return m_port; }

    // The three lines the script read, once it has them (empty after timeoutMs).
    QStringList lines(int timeoutMs = 10000) const
    {
        QStringList result;
        (void)QTest::qWaitFor([&] {
            QFile file(m_dir.filePath(QStringLiteral("lines")));
            if (!file.open(QIODevice::ReadOnly))
                return false;
            result = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
            result.removeLast();
            return true;
        }, timeoutMs);
        return result;
    }

    // The terminal type the daemon set for the script (as TERM).
    QString terminal() const
    {
        QFile file(m_dir.filePath(QStringLiteral("term")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
    }

private:
    static bool script(const QString &path, const QString &text)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
            return false;
        file.close();
        return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QTemporaryDir m_dir;
    QProcess m_socat;
    quint16 m_port = 0;
};

} // namespace TestSupport
