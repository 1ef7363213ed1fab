#pragma once

// Reading helpers shared by the model queries and the report parser (not exported).

#include "WireNumber.h"

#include <QByteArray>
#include <QColor>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace ModelJson {

// A member counts when it exists with a value other than null.
inline bool present(const QJsonValue &value)
{
    return !value.isUndefined() && !value.isNull();
}

inline bool present(const QJsonObject &object, const char *key)
{
    return present(object.value(QLatin1String(key)));
}

inline int integer(const QJsonObject &object, const char *key, int fallback = 0)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined())
        return fallback;
    return value.toInt(0); // whole JSON numbers only
}

// A 1-based index member as a 0-based one; -1 when it is missing, 0, or no whole number
// from 1 to WireNumber::kMaxIndex.
inline int zeroBased(const QJsonObject &object, const char *key)
{
    int value = -1;
    return WireNumber::index(object.value(QLatin1String(key)), value) ? value : -1;
}

// A whole number member within [min, max]; fallback when it is missing or anything else.
inline int bounded(const QJsonObject &object, const char *key, int min, int max, int fallback = 0)
{
    int value = fallback;
    return WireNumber::read(object.value(QLatin1String(key)), min, max, value) ? value : fallback;
}

inline QString text(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toString();
}

// The reply text up to its first NUL.
inline QString replyText(const QByteArray &reply)
{
    const int nul = reply.indexOf('\0');
    return QString::fromUtf8(nul < 0 ? reply : reply.left(nul));
}

// Every trimmed, non-empty line of a reply that is a JSON object.
inline QList<QJsonObject> objects(const QString &text)
{
    QList<QJsonObject> result;
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        const QJsonDocument doc = QJsonDocument::fromJson(trimmed.toUtf8());
        if (doc.isObject())
            result.append(doc.object());
    }
    return result;
}

// The same on the reply bytes (up to their first NUL), without a detour through UTF-16.
inline QList<QJsonObject> objects(const QByteArray &reply)
{
    QList<QJsonObject> result;
    const int nul = reply.indexOf('\0');
    const int end = nul < 0 ? reply.size() : nul;
    int from = 0;
    while (from <= end) {
        int eol = reply.indexOf("\r\n", from);
        if (eol < 0 || eol > end)
            eol = end;
        const QByteArray line = QByteArray::fromRawData(reply.constData() + from, eol - from).trimmed();
        if (!line.isEmpty()) {
            const QJsonDocument doc = QJsonDocument::fromJson(line);
            if (doc.isObject())
                result.append(doc.object());
        }
        from = eol + 2;
    }
    return result;
}

// "Rgb(r,g,b)": numbers that cannot be scanned count as 0; the low 8 bits of each are used.
inline QColor rgb(const QString &value)
{
    int r = 0, g = 0, b = 0;
    std::sscanf(value.toLatin1().constData(), "Rgb(%d,%d,%d)", &r, &g, &b);
    return QColor(r & 0xff, g & 0xff, b & 0xff, 255);
}

} // namespace ModelJson
