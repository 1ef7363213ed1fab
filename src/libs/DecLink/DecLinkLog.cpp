/*
 * Defines both categories; the wire one starts at info level.
 */
#include "DecLinkLog.h"

Q_LOGGING_CATEGORY(lcDecLink, "tessellon.declink")
Q_LOGGING_CATEGORY(lcDecLinkWire, "tessellon.declink.wire", QtInfoMsg)
