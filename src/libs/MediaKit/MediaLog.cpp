#include "MediaLog.h"

#include <atomic>
#include <mutex>

extern "C" {
#include <libavutil/log.h>
}

Q_LOGGING_CATEGORY(lcMedia, "tessellon.media")

namespace Media {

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

} // namespace

void setLogEnabled(bool enabled)
{
    Internal::installFFmpegLog();
    s_logEnabled.store(enabled);
    av_log_set_level(enabled ? AV_LOG_WARNING : AV_LOG_QUIET);
    const_cast<QLoggingCategory &>(lcMedia()).setEnabled(QtDebugMsg, enabled);
    const_cast<QLoggingCategory &>(lcMedia()).setEnabled(QtInfoMsg, enabled);
    const_cast<QLoggingCategory &>(lcMedia()).setEnabled(QtWarningMsg, enabled);
}

bool isLogEnabled()
{
    return s_logEnabled.load();
}

namespace Internal {

void installFFmpegLog()
{
    static std::once_flag once;
    std::call_once(once, [] {
        av_log_set_level(AV_LOG_WARNING);
        av_log_set_callback(forwardFFmpegLog);
    });
}

} // namespace Internal

} // namespace Media
