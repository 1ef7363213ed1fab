#include "proclink_export.h"

// Identifies the library in logs and version dialogs.
PROCLINK_EXPORT const char *proclinkLibraryName()
{
    return "ProcLink";
}
