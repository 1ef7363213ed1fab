/*
 * Defines the logging category that the style code writes its messages to.
 */
#include "StyleKitLog.h"

Q_LOGGING_CATEGORY(lcStyleKit, "tessellon.stylekit")
