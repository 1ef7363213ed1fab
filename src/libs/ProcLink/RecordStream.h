#pragma once

#include "define.h"
#include "proclink_export.h"

#include <QDataStream>

#include <set>

// Stream forms of the records kept in the device list files. Readers mark the
// stream corrupt instead of trusting a count that the bytes left cannot hold.
PROCLINK_EXPORT QDataStream &operator<<(QDataStream &out, const NET_SDK::INPUT_GROUP_INFO &group);
PROCLINK_EXPORT QDataStream &operator>>(QDataStream &in, NET_SDK::INPUT_GROUP_INFO &group);
PROCLINK_EXPORT QDataStream &operator<<(QDataStream &out, const NET_SDK::RESOLUTION_INFO &res);
PROCLINK_EXPORT QDataStream &operator>>(QDataStream &in, NET_SDK::RESOLUTION_INFO &res);
PROCLINK_EXPORT QDataStream &operator<<(QDataStream &out, const NET_SDK::USER_INFO &user);
PROCLINK_EXPORT QDataStream &operator>>(QDataStream &in, NET_SDK::USER_INFO &user);
PROCLINK_EXPORT QDataStream &operator<<(QDataStream &out, const NET_SDK::WINDOW_INFO &window);
PROCLINK_EXPORT QDataStream &operator>>(QDataStream &in, NET_SDK::WINDOW_INFO &window);

namespace RecordStream {

// Smallest stream form of one record (texts empty), for the count checks.
template<typename T> constexpr int minimumSize();
template<> constexpr int minimumSize<NET_SDK::INPUT_GROUP_INFO>() { return 4 + 4 + 4; }
template<> constexpr int minimumSize<NET_SDK::RESOLUTION_INFO>() { return 4 + 4 + 13 * 4 + 8 + 3 * 4; }
template<> constexpr int minimumSize<NET_SDK::USER_INFO>() { return 4 + 3 * 4 + 16; }
template<> constexpr int minimumSize<NET_SDK::WINDOW_INFO>() { return 45; }

// True when a count read from the stream fits into the bytes left behind it.
PROCLINK_EXPORT bool countFits(const QDataStream &in, qint32 count, int recordSize);

// Writes the count and the records in set order.
template<typename T>
void writeSet(QDataStream &out, const std::set<T> &set)
{
    out << qint32(set.size());
    for (const T &record : set)
        out << record;
}

// Reads a count and that many records into set (a repeated key keeps the
// first). A count of 0 or less reads nothing. A count larger than the bytes
// left, or a record cut short, marks the stream ReadCorruptData or
// ReadPastEnd; the caller tests in.status().
template<typename T>
void readSet(QDataStream &in, std::set<T> &set)
{
    qint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok || count <= 0)
        return;
    if (!countFits(in, count, minimumSize<T>())) {
        in.setStatus(QDataStream::ReadCorruptData);
        return;
    }
    for (qint32 i = 0; i < count; ++i) {
        T record{};
        in >> record;
        if (in.status() != QDataStream::Ok)
            return;
        set.insert(record);
    }
}

} // namespace RecordStream
