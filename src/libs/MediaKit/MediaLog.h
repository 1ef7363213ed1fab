#pragma once

#include "mediakit_export.h"

#include <QLoggingCategory>

// The library's category, "tessellon.media".
MEDIAKIT_EXPORT const QLoggingCategory &lcMedia();

namespace Media {

// Switches the library's log (its own category and FFmpeg's messages) on or off.
// On by default; FFmpeg messages of warning level and above are forwarded to lcMedia.
// A decoding back end that cannot be loaded is logged whatever this says.
MEDIAKIT_EXPORT void setLogEnabled(bool enabled);
MEDIAKIT_EXPORT bool isLogEnabled();

} // namespace Media
