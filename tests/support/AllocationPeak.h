#pragma once

// The peak of the heap bytes in use while it lives, above the level at its creation, sampled
// every millisecond on a thread of its own (the code under test may block its own thread in a
// wait). Under AddressSanitizer the sanitizer's allocator is asked, otherwise glibc's mallinfo2.

#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#include <cstddef>
// Part of the sanitizer runtime's allocator interface (GCC ships no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes(void);
#else
#include <malloc.h>
#endif

class AllocationPeak
{
public:
    AllocationPeak()
        : m_base(inUse())
        , m_peak(m_base)
    {
        m_thread = std::thread([this] {
            while (!m_stop) {
                sample();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    ~AllocationPeak() { stop(); }
    AllocationPeak(const AllocationPeak &) = delete;
    AllocationPeak &operator=(const AllocationPeak &) = delete;

    // Bytes above the level at creation, at the highest sample so far (sampling stops here).
    qint64 peakAbove()
    {
        stop();
        return m_peak - m_base;
    }

    static qint64 inUse()
    {
#if defined(__SANITIZE_ADDRESS__)
        return qint64(__sanitizer_get_current_allocated_bytes());
#else
        const struct mallinfo2 info = mallinfo2();
        return qint64(info.uordblks + info.hblkhd);
#endif
    }

private:
    void sample()
    {
        const qint64 now = inUse();
        qint64 peak = m_peak;
        while (now > peak && !m_peak.compare_exchange_weak(peak, now)) {
        }
    }
    void stop()
    {
        if (m_thread.joinable()) {
            m_stop = true;
            m_thread.join();
            sample();
        }
    }

    const qint64 m_base;
    std::atomic<qint64> m_peak;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
