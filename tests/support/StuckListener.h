#pragma once

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <vector>

// A listener whose accept queue is full: further connections never complete.
class StuckListener
{
public:
    StuckListener()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
            || ::listen(m_fd, 0) != 0)
            return;
        socklen_t length = sizeof address;
        ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
        // Fill the queue (it holds one more than the backlog) until a connection hangs.
        for (int i = 0; i < 8; ++i) {
            auto filler = std::make_unique<QTcpSocket>();
            filler->connectToHost(QHostAddress::LocalHost, m_port);
            const bool connected = filler->waitForConnected(300);
            m_fillers.push_back(std::move(filler));
            if (!connected) {
                m_stuck = true;
                break;
            }
        }
    }
    ~StuckListener()
    {
        m_fillers.clear();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    quint16 port() const { return m_port; }
    bool isStuck() const { return m_stuck; }

private:
    int m_fd = -1;
    quint16 m_port = 0;
    bool m_stuck = false;
    std::vector<std::unique_ptr<QTcpSocket>> m_fillers;
};

// A loopback port whose connections fail: refused (nothing listens there) or, when `stuck`, never
// answered (a StuckListener). Not valid when the system accepted every connection.
class DeadPort
{
public:
    explicit DeadPort(bool stuck)
    {
        if (stuck) {
            m_listener = std::make_unique<StuckListener>();
            m_port = m_listener->isStuck() ? m_listener->port() : 0;
            return;
        }
        QTcpServer probe;
        if (probe.listen(QHostAddress::LocalHost))
            m_port = probe.serverPort();
    }
    bool isValid() const { return m_port != 0; }
    quint16 port() const { return m_port; }

private:
    std::unique_ptr<StuckListener> m_listener;
    quint16 m_port = 0;
};
