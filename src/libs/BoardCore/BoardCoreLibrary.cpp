#include "boardcore_export.h"

// Identifies the library in logs and version dialogs.
BOARDCORE_EXPORT const char *boardcoreLibraryName()
{
    return "BoardCore";
}
