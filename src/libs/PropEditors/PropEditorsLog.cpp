/*
 * Defines the logging category under which this library's messages are filtered.
 */
#include "PropEditorsLog.h"

Q_LOGGING_CATEGORY(lcPropEditors, "tessellon.propeditors")
