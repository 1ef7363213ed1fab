#pragma once

// Two linked pseudo-terminals from socat, for serial links on this machine: the link opens one
// end, a fake peer attaches to the other. Both live as symbolic links in a temporary folder and
// go with the object.
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace TestSupport {

class PtyPair
{
public:
    PtyPair()
    {
        m_socat.start(QStringLiteral("socat"), {QStringLiteral("pty,raw,echo=0,link=%1").arg(linkEnd()),
                                                QStringLiteral("pty,raw,echo=0,link=%1").arg(peerEnd())});
    }
    ~PtyPair()
    {
        m_socat.terminate();
        m_socat.waitForFinished(3000);
    }
    PtyPair(const PtyPair &) = delete;
    PtyPair &operator=(const PtyPair &) = delete;

    // True once socat runs and both ends exist (waiting up to timeoutMs).
    bool waitReady(int timeoutMs = 5000)
    {
        if (!m_dir.isValid() || !m_socat.waitForStarted(3000))
            return false;
        QElapsedTimer clock;
        clock.start();
        while (!(QFileInfo::exists(linkEnd()) && QFileInfo::exists(peerEnd()))) {
            if (clock.elapsed() > timeoutMs)
                return false;
            QTest::qWait(10);
        }
        return true;
    }

    // The end the link under test opens, and the end of the peer.
    QString linkEnd() const { return m_dir.filePath(QStringLiteral("link")); }
    QString peerEnd() const { return m_dir.filePath(QStringLiteral("peer")); }

private:
    QTemporaryDir m_dir;
    QProcess m_socat;
};

} // namespace TestSupport
