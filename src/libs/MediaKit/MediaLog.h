#pragma once

#include "mediakit_export.h"

#include <QLoggingCategory>

// The library's category, "tessellon.media".
MEDIAKIT_EXPORT const QLoggingCategory &lcMedia();

namespace Media {

// Switches the library's log (its own category and FFmpeg's messages) on or off.
// On by default; FFmpeg messages of warning level and above are forwarded to lcMedia.
MEDIAKIT_EXPORT void setLogEnabled(bool enabled);
MEDIAKIT_EXPORT bool isLogEnabled();

namespace Internal {
// Installs the FFmpeg log forwarder once per process.
void installFFmpegLog();
} // namespace Internal

} // namespace Media
