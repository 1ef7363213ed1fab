#pragma once

// Checked reading of the numbers a peer sends (report parameters, members of reply lines,
// announced byte counts). A value is taken only when it is a whole number inside the range
// its reader asks for, so the arithmetic done with it afterwards cannot overflow. Not exported.

#include <QJsonValue>
#include <QString>
#include <QStringView>

#include <climits>

namespace WireNumber {

// Largest 1-based index a peer may name (screen group, scene, port, clip, card slot): far
// above any chassis, and small enough that the window id arithmetic on a group cannot overflow.
constexpr int kMaxIndex = 0xFFFF;

// A decimal text within [min, max]; blanks around it and a sign are allowed (as QString::toInt
// allows them). False, with value untouched, for an empty, non-numeric or out-of-range text.
bool read(QStringView text, int min, int max, int &value);
inline bool read(const QString &text, int min, int max, int &value)
{
    return read(QStringView(text), min, max, value);
}

// A JSON number that is whole and within [min, max]. False, with value untouched, otherwise.
bool read(const QJsonValue &json, int min, int max, int &value);
bool read(const QJsonValue &json, qint64 min, qint64 max, qint64 &value);

// A 1-based wire index as a 0-based one: 0 ("none") gives -1, 1..kMaxIndex give 0..kMaxIndex-1.
// False for negative numbers, numbers above kMaxIndex and anything that is no number.
bool index(QStringView text, int &value);
inline bool index(const QString &text, int &value)
{
    return index(QStringView(text), value);
}
bool index(const QJsonValue &json, int &value);

// A byte count that a line announces ("filelen", "size"): a whole number from 0 to max, also
// when written as a text. A member that is missing, null or of another kind counts 0; any other
// value (negative, fractional, too large, a text that is no number) gives -1.
qint64 byteCount(const QJsonValue &json, qint64 max);

} // namespace WireNumber
