#pragma once

#include <QLoggingCategory>

// Log category of the decoder link. Message bodies are never written to it: some carry passwords.
Q_DECLARE_LOGGING_CATEGORY(lcDecLink)
// Frame headers as hex bytes, off by default ("tessellon.declink.wire.debug=true" turns it on);
// headers only, for the same reason.
Q_DECLARE_LOGGING_CATEGORY(lcDecLinkWire)
