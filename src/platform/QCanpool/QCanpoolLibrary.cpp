#include "qcanpool_export.h"

// Identifies the library in logs and version dialogs.
QCANPOOL_EXPORT const char *qcanpoolLibraryName()
{
    return "QCanpool";
}
