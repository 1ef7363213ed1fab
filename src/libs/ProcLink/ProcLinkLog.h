#pragma once

#include <QLoggingCategory>

// Messages of the processor link library.
Q_DECLARE_LOGGING_CATEGORY(lcProcLink)
