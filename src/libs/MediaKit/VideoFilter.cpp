/*
 * Holds a filter's on/off state and emits enabledChanged only when the value really changes.
 */
#include "VideoFilter.h"

namespace Media {

VideoFilter::VideoFilter(QObject *parent)
    : QObject(parent)
{
}

VideoFilter::~VideoFilter() = default;

void VideoFilter::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    emit enabledChanged(enabled);
}

} // namespace Media
