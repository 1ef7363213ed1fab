#pragma once

#include <QByteArray>
#include <QLoggingCategory>

// Messages of the processor link library.
Q_DECLARE_LOGGING_CATEGORY(lcProcLink)

// The bytes up to the first NUL: what the link decodes and logs.
inline QByteArray untilNul(const QByteArray &bytes)
{
    const int nul = bytes.indexOf('\0');
    return nul < 0 ? bytes : bytes.left(nul);
}
