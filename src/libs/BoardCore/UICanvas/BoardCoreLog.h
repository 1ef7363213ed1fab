#pragma once

#include "boardcore_export.h"

#include <QLoggingCategory>

// Messages of the canvas library.
BOARDCORE_EXPORT Q_DECLARE_LOGGING_CATEGORY(lcBoardCore)
