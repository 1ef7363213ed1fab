/*
 * Bundles a converted picture with its stream size and timestamp, unchecked.
 */
#include "VideoFrame.h"

namespace Media {

VideoFrame::VideoFrame(const QImage &image, const QSize &sourceSize, qint64 timestampMs)
    : m_image(image)
    , m_sourceSize(sourceSize)
    , m_timestampMs(timestampMs)
{
}

} // namespace Media
