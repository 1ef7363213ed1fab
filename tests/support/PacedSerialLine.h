#pragma once

// A serial line of a given baud rate for the link's serial suites and benchmarks. A pty pair
// alone carries bytes at once; here a socat pair (the link's end and the near end) and a pty of
// the line's own (its master and the peer's end) are joined by a thread that carries the bytes
// across, in both directions, no faster than the line would (8N1: ten bits a byte), in groups
// of a few bytes as a UART hands them on. The link opens linkEnd(), the peer attaches to
// peerEnd().
#include "PtyPair.h"

#include <QFile>

#include <atomic>
#include <chrono>
#include <deque>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace TestSupport {

class PacedSerialLine
{
public:
    explicit PacedSerialLine(int baud = 115200) : m_baud(baud) {}
    ~PacedSerialLine()
    {
        m_stop = true;
        if (m_relay.joinable())
            m_relay.join();
        else if (m_master >= 0)
            ::close(m_master);
    }
    PacedSerialLine(const PacedSerialLine &) = delete;
    PacedSerialLine &operator=(const PacedSerialLine &) = delete;

    // True once both pairs are up and the bytes are carried across.
    bool waitReady(int timeoutMs = 5000)
    {
        if (!m_near.waitReady(timeoutMs) || !openMaster())
            return false;
        const int near = openRaw(m_near.peerEnd());
        if (near < 0)
            return false;
        m_relay = std::thread([this, near] { relay(near, m_master); });
        return true;
    }

    QString linkEnd() const { return m_near.linkEnd(); }
    QString peerEnd() const { return m_peerEnd; }
    int baud() const { return m_baud; }
    // The time bytes take on this line, in ms.
    double lineMs(qint64 bytes) const { return bytes * 10 * 1000.0 / m_baud; }
    // Bytes carried so far from the link to the peer, and back.
    qint64 bytesOut() const { return m_lanes[0].carried; }
    qint64 bytesIn() const { return m_lanes[1].carried; }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr int kGroup = 8; // bytes handed on together at most

    // Bytes on their way in one direction. A byte read at a time the line is busy waits for it.
    struct Lane {
        int from = -1;
        int to = -1;
        std::deque<char> queue;      // read, not yet written
        Clock::time_point free;      // when the line has sent everything queued
        std::atomic<qint64> carried{0};
    };

    bool openMaster()
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
            return false;
        termios tio{};
        if (::tcgetattr(m_master, &tio) == 0) {
            ::cfmakeraw(&tio);
            ::tcsetattr(m_master, TCSANOW, &tio);
        }
        char name[64] = {};
        if (::ptsname_r(m_master, name, sizeof name) != 0)
            return false;
        m_peerEnd = QFile::decodeName(name);
        return true;
    }

    static int openRaw(const QString &path)
    {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd < 0)
            return -1;
        termios tio{};
        if (::tcgetattr(fd, &tio) == 0) {
            ::cfmakeraw(&tio);
            ::tcsetattr(fd, TCSANOW, &tio);
        }
        return fd;
    }

    Clock::duration byteTime() const
    {
        return std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(10'000'000'000LL / m_baud));
    }

    // When the first queued byte has gone over the line: the line's free time less the rest.
    Clock::time_point firstDue(const Lane &lane) const
    {
        return lane.free - byteTime() * qint64(lane.queue.size() - 1);
    }

    void relay(int near, int far)
    {
        m_lanes[0].from = near;
        m_lanes[0].to = far;
        m_lanes[1].from = far;
        m_lanes[1].to = near;
        char buffer[4096];
        while (!m_stop) {
            const Clock::time_point now = Clock::now();
            Clock::time_point wake = now + std::chrono::milliseconds(20);
            pollfd fds[2];
            for (int i = 0; i < 2; ++i) {
                Lane &lane = m_lanes[i];
                // Hand on what the line has sent by now.
                int due = 0;
                while (due < int(lane.queue.size()) && firstDue(lane) + byteTime() * due <= now)
                    ++due;
                if (due > 0) {
                    const std::string bytes(lane.queue.begin(), lane.queue.begin() + due);
                    const ssize_t written = ::write(lane.to, bytes.data(), bytes.size());
                    if (written > 0) {
                        lane.queue.erase(lane.queue.begin(), lane.queue.begin() + written);
                        lane.carried += written;
                    }
                }
                if (!lane.queue.empty()) {
                    const int group = int(qMin<size_t>(kGroup, lane.queue.size()));
                    wake = std::min(wake, std::max(now, firstDue(lane) + byteTime() * (group - 1)));
                }
                fds[i] = {lane.from, POLLIN, 0};
            }
            const auto wait = std::chrono::duration_cast<std::chrono::nanoseconds>(wake - now);
            const timespec timeout{time_t(wait.count() / 1'000'000'000), long(wait.count() % 1'000'000'000)};
            if (::ppoll(fds, 2, &timeout, nullptr) <= 0)
                continue;
            for (int i = 0; i < 2; ++i) {
                if (!(fds[i].revents & POLLIN))
                    continue;
                Lane &lane = m_lanes[i];
                const ssize_t got = ::read(lane.from, buffer, sizeof buffer);
                if (got <= 0)
                    continue;
                const Clock::time_point arrived = Clock::now();
                lane.free = std::max(lane.queue.empty() ? arrived : lane.free, arrived) + byteTime() * got;
                lane.queue.insert(lane.queue.end(), buffer, buffer + got);
            }
            // A closed far end (the link closed its port) reads as an error: do not spin on it.
            if ((fds[0].revents | fds[1].revents) & (POLLHUP | POLLERR))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ::close(near);
        ::close(far);
    }

    int m_baud;
    PtyPair m_near; // the link's end and the relay's near end
    int m_master = -1; // the relay's far end; the peer's end is its pty
    QString m_peerEnd;
    Lane m_lanes[2];
    std::atomic<bool> m_stop{false};
    std::thread m_relay;
};

} // namespace TestSupport
