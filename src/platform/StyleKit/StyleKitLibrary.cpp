#include "stylekit_export.h"

// Identifies the library in logs and version dialogs.
STYLEKIT_EXPORT const char *stylekitLibraryName()
{
    return "StyleKit";
}
