// The media back end module: decoding sessions over FFmpeg and FFmpeg's log forwarded to the
// media log. MediaKit opens it on the first Player::play().

#include "DecoderBackend.h"
#include "MediaLog.h"
#include "PlayerWorker.h"

#include <QtGlobal>

#include <atomic>

extern "C" {
#include <libavutil/log.h>
}

namespace Media {
namespace Internal {

namespace {

std::atomic<bool> s_logEnabled{true};

void forwardFFmpegLog(void *avcl, int level, const char *fmt, va_list vl)
{
    if (!s_logEnabled.load(std::memory_order_relaxed) || level > av_log_get_level())
        return;
    char line[1024];
    int printPrefix = 1;
    va_list copy;
    va_copy(copy, vl);
    av_log_format_line2(avcl, level, fmt, copy, line, sizeof(line), &printPrefix);
    va_end(copy);
    QByteArray text(line);
    while (text.endsWith('\n'))
        text.chop(1);
    if (text.isEmpty())
        return;
    if (level <= AV_LOG_ERROR)
        qCWarning(lcMedia).noquote() << "ffmpeg:" << QString::fromUtf8(text);
    else
        qCDebug(lcMedia).noquote() << "ffmpeg:" << QString::fromUtf8(text);
}

class FFmpegBackend final : public DecoderBackend
{
public:
    FFmpegBackend()
    {
        av_log_set_level(AV_LOG_WARNING);
        av_log_set_callback(forwardFFmpegLog);
    }

    std::unique_ptr<DecoderSession> createSession(SessionSink *sink, const SessionSettings &settings,
                                                  const QSize &targetSize) override
    {
        return std::make_unique<PlayerWorker>(sink, settings, targetSize);
    }

    void setLogEnabled(bool enabled) override
    {
        s_logEnabled.store(enabled);
        av_log_set_level(enabled ? AV_LOG_WARNING : AV_LOG_QUIET);
    }
};

} // namespace

} // namespace Internal
} // namespace Media

extern "C" Q_DECL_EXPORT Media::Internal::DecoderBackend *MEDIAKIT_BACKEND_ENTRY()
{
    // Lives until the process ends: sessions may still be stopped by destructors at exit.
    static auto *backend = new Media::Internal::FFmpegBackend;
    return backend;
}
