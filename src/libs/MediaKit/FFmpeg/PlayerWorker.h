#pragma once

// The decoding thread of one Player run, over FFmpeg. Part of the media back end module.

#include "DecoderBackend.h"
#include "FFmpegHandles.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Media {
namespace Internal {

class PlayerWorker final : public DecoderSession
{
public:
    // Largest picture accepted from a stream.
    static constexpr int MaxFrameWidth = 4096;
    static constexpr int MaxFrameHeight = 2304;
    // No data, or data but no picture, for this long is a stalled stream.
    static constexpr int StallTimeoutMs = 5000;
    // Slice threads of a decoder whose packets hold whole pictures (files).
    static constexpr int MaxDecoderThreads = 4;

    PlayerWorker(SessionSink *sink, SessionSettings settings, const QSize &targetSize);
    ~PlayerWorker() override;
    PlayerWorker(const PlayerWorker &) = delete;
    PlayerWorker &operator=(const PlayerWorker &) = delete;

    void start() override;
    void stop() override;
    void setTargetSize(const QSize &size) override;
    bool takeFrame(VideoFrame *frame) override;

    // Delay before retry number `failures` (0-based) of a stream.
    static int retryDelayMs(int failures);

private:
    // Follows the pictures of one open stream (worker thread only).
    struct PictureTrack {
        qint64 lastPacketPts = AV_NOPTS_VALUE;
        bool pictureSincePacketPts = false;
        bool pictureSinceReset = false;
        int silentPictures = 0;
        qint64 lastPictureNs = 0;
    };

    void run();
    Error playOnce(bool *started);
    Error openDecoder(AVFormatContext *input, int *streamIndex, CodecContextPtr *decoder);
    Error decodePacket(AVCodecContext *decoder, AVPacket *packet, AVFrame *frame, PictureTrack *track);
    Error receivePictures(AVCodecContext *decoder, AVFrame *frame, PictureTrack *track);
    Error handleFrame(AVFrame *frame);
    Error ffmpegError(Error::Code code, const char *what, int ret) const;
    void armDeadline();
    bool waitRetry(int delayMs);
    static int interruptCallback(void *opaque);

    SessionSink *const m_sink;
    const SessionSettings m_settings;
    const bool m_rtsp;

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
