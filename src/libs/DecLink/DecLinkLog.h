#pragma once

#include <QLoggingCategory>

// Log category of the decoder link. Message bodies are never written to it: some carry passwords.
Q_DECLARE_LOGGING_CATEGORY(lcDecLink)
