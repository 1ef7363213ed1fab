#include "mediakit_export.h"

// Identifies the library in logs and version dialogs.
MEDIAKIT_EXPORT const char *mediakitLibraryName()
{
    return "MediaKit";
}
