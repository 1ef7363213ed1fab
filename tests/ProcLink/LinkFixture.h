#pragma once

// Shared set-up of the link suites: a fake processor on loopback and the link
// singleton connected to it, with short waits.

#include "FakeProcessor.h"
#include "LogCapture.h"
#include "ProcLinkManage.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace LinkFixture {

inline ProcLinkManage::Timings fastTimings()
{
    ProcLinkManage::Timings t;
    t.heartInterval = 60000; // suites start the heartbeat themselves
    t.heartReplyWait = 300;
    t.commandWait = 1000;
    t.recoverWait = 1000;
    t.receiveWait = 300;
    t.connectWait = 1000;
    t.reconnectDelay = 100;
    t.reconnectRetry = 50;
    t.reconnectWait = 300;
    return t;
}

inline ProcLinkManage *link()
{
    return ProcLinkManage::getInstance();
}

// The link's TCP socket, to watch what arrives during a request.
inline QTcpSocket *socket()
{
    return link()->findChild<QTcpSocket *>();
}

// Longest stretch the GUI thread went without handling its events, measured by a timer that
// should fire every 10 ms.
class BlockWatch : public QObject
{
public:
    BlockWatch()
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this] { m_longest = qMax(m_longest, m_clock.restart()); });
        m_clock.start();
        m_timer.start();
    }
    qint64 longest() const { return m_longest; }
    void reset()
    {
        m_longest = 0;
        m_clock.restart();
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

inline QByteArray send(const QByteArray &command, bool *ok = nullptr, int timeoutMs = 1000)
{
    QByteArray reply("untouched");
    const bool result = link()->sendData(command, true, reply, timeoutMs);
    if (ok)
        *ok = result;
    return reply;
}

} // namespace LinkFixture
