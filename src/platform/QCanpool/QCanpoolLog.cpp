/*
 * Defines the logging category that the kit's warnings are written to.
 */
#include "QCanpoolLog.h"

Q_LOGGING_CATEGORY(lcQCanpool, "tessellon.qcanpool")
