/*
 * Defines the logging category under which the canvas library's messages are filtered.
 */
#include "BoardCoreLog.h"

Q_LOGGING_CATEGORY(lcBoardCore, "tessellon.boardcore")
