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

// Peer bytes for one log line: up to the first NUL, with control characters written as escapes
// (\r, \n, \t, \xNN), so that what a peer sends cannot start a line of its own in the log file.
inline QByteArray loggable(const QByteArray &bytes)
{
    const QByteArray text = untilNul(bytes);
    QByteArray shown;
    shown.reserve(text.size());
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u != 0x7F) {
            shown.append(c);
        } else if (c == '\r') {
            shown.append("\\r");
        } else if (c == '\n') {
            shown.append("\\n");
        } else if (c == '\t') {
            shown.append("\\t");
        } else {
            static const char digits[] = "0123456789abcdef";
            shown.append("\\x").append(digits[u >> 4]).append(digits[u & 0xF]);
        }
    }
    return shown;
}
