/*
 * Defines the logging category that filter rules address as tessellon.fieldkit.
 */
#include "FieldKitLog.h"

Q_LOGGING_CATEGORY(lcFieldKit, "tessellon.fieldkit")
