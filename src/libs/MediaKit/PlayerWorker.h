#pragma once

// The decoding thread of one Player run. Internal to MediaKit.

#include "FFmpegHandles.h"
#include "MediaError.h"
#include "VideoFrame.h"

#include <QSize>
#include <QString>
#include <QVariantHash>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Media {

class Player;

namespace Internal {

struct WorkerSettings {
    QString url;
    QVariantHash formatOptions;
    int bufferValue = -1;
};

class PlayerWorker
{
public:
    // Largest picture accepted from a stream.
    static constexpr int MaxFrameWidth = 4096;
    static constexpr int MaxFrameHeight = 2304;
    // No data for this long is a stalled stream.
    static constexpr int StallTimeoutMs = 5000;

    // `player` gets queued calls tagged with `runId`; it outlives the worker (stop() joins).
    PlayerWorker(Player *player, quint64 runId, WorkerSettings settings, const QSize &targetSize);
    ~PlayerWorker();
    PlayerWorker(const PlayerWorker &) = delete;
    PlayerWorker &operator=(const PlayerWorker &) = delete;

    void start();
    // Interrupts any blocking FFmpeg call and the retry wait, then joins the thread.
    void stop();

    // Any thread. The size pictures are converted to (capped at the stream's size); an empty
    // size skips conversion while decoding goes on.
    void setTargetSize(const QSize &size);
    // GUI thread: takes the pending picture, if any.
    bool takeFrame(VideoFrame *frame);

    // Delay before retry number `failures` (0-based) of a stream.
    static int retryDelayMs(int failures);

private:
    void run();
    Error playOnce(bool *started);
    Error openDecoder(AVFormatContext *input, int *streamIndex, CodecContextPtr *decoder);
    Error handleFrame(AVFrame *frame);
    Error ffmpegError(Error::Code code, const char *what, int ret) const;
    void armDeadline();
    bool waitRetry(int delayMs);
    static int interruptCallback(void *opaque);

    template<typename Call>
    void post(Call call);

    Player *const m_player;
    const quint64 m_runId;
    const WorkerSettings m_settings;

    std::thread m_thread;
    std::atomic<bool> m_abort{false};
    std::atomic<qint64> m_deadlineNs{0};
    std::atomic<bool> m_timedOut{false};
    std::atomic<quint64> m_targetSize{0};
    std::mutex m_waitMutex;
    std::condition_variable m_waitCondition;

    std::mutex m_frameMutex;
    VideoFrame m_pendingFrame;
    bool m_hasPendingFrame = false;
    std::atomic<bool> m_deliveryQueued{false};

    // Worker thread only.
    SwsContextPtr m_sws;
    AVRational m_timeBase{1, 1000};
};

} // namespace Internal
} // namespace Media
