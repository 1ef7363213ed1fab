/*
 * Keeps a failure's code, text and FFmpeg number together, fixed at construction.
 */
#include "MediaError.h"

namespace Media {

Error::Error(Code code, const QString &text, int ffmpegError)
    : m_code(code)
    , m_text(text)
    , m_ffmpegError(ffmpegError)
{
}

} // namespace Media
