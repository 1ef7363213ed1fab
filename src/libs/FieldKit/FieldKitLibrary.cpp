#include "fieldkit_export.h"

// Identifies the library in logs and version dialogs.
FIELDKIT_EXPORT const char *fieldkitLibraryName()
{
    return "FieldKit";
}
