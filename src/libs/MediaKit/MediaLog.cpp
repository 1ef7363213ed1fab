#include "MediaLog.h"

#include "DecoderBackend.h"

#include <atomic>

Q_LOGGING_CATEGORY(lcMedia, "tessellon.media")

namespace Media {

namespace {
std::atomic<bool> s_logEnabled{true};
} // namespace

void setLogEnabled(bool enabled)
{
    s_logEnabled.store(enabled);
    const_cast<QLoggingCategory &>(lcMedia()).setEnabled(QtDebugMsg, enabled);
    const_cast<QLoggingCategory &>(lcMedia()).setEnabled(QtInfoMsg, enabled);
    const_cast<QLoggingCategory &>(lcMedia()).setEnabled(QtWarningMsg, enabled);
    // A back end loaded later takes the switch when it is loaded.
    if (Internal::DecoderBackend *backend = Internal::loadedDecoderBackend())
        backend->setLogEnabled(enabled);
}

bool isLogEnabled()
{
    return s_logEnabled.load();
}

} // namespace Media
