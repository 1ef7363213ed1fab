#pragma once

#include "mediakit_export.h"

#include <QImage>
#include <QSize>

namespace Media {

// One decoded picture as the GUI thread sees it: already converted to the size shown.
// Cheap to copy (the image is implicitly shared).
class MEDIAKIT_EXPORT VideoFrame
{
public:
    VideoFrame() = default;
    VideoFrame(const QImage &image, const QSize &sourceSize, qint64 timestampMs);

    // False while no picture has arrived (or after the stream stopped).
    bool isValid() const { return !m_image.isNull(); }
    QImage image() const { return m_image; }
    // Size of the picture in the stream, before conversion.
    QSize sourceSize() const { return m_sourceSize; }
    qint64 timestamp() const { return m_timestampMs; }

private:
    QImage m_image;
    QSize m_sourceSize;
    qint64 m_timestampMs = 0;
};

} // namespace Media
