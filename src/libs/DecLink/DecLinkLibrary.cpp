#include "declink_export.h"

// Identifies the library in logs and version dialogs.
DECLINK_EXPORT const char *declinkLibraryName()
{
    return "DecLink";
}
