#pragma once

#include "mediakit_export.h"

#include <QMetaType>
#include <QString>

namespace Media {

// What went wrong with a stream, as reported by Player::error.
class MEDIAKIT_EXPORT Error
{
public:
    enum Code {
        NoError = 0,
        OpenError,       // the input could not be opened (refused, unknown path, bad URL)
        StreamError,     // opened, but no usable video stream
        CodecError,      // no decoder for the stream, or it would not open
        FrameTooLarge,   // the stream's pictures exceed the largest size accepted
        ReadError,       // the stream ended or the connection dropped
        StalledError,    // no data, or data but no picture, within the stall deadline
        BackendError,    // the decoding back end (the module over FFmpeg) could not be loaded
    };

    Error() = default;
    Error(Code code, const QString &text, int ffmpegError = 0);

    Code code() const { return m_code; }
    QString string() const { return m_text; }
    // The FFmpeg error number behind it (negative AVERROR value), 0 when none.
    int ffmpegError() const { return m_ffmpegError; }

private:
    Code m_code = NoError;
    QString m_text;
    int m_ffmpegError = 0;
};

} // namespace Media

Q_DECLARE_METATYPE(Media::Error)
