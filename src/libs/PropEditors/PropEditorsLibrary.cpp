#include "propeditors_export.h"

// Identifies the library in logs and version dialogs.
PROPEDITORS_EXPORT const char *propeditorsLibraryName()
{
    return "PropEditors";
}
