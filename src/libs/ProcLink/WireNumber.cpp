#include "WireNumber.h"

#include <cmath>

namespace WireNumber {

namespace {

// Reports carry short numbers, an optional sign and up to nine digits; those are read here
// without toLongLong's general path (and give the same value).
bool plainDigits(QStringView text, qint64 &value)
{
    const QChar *c = text.data();
    int size = int(text.size());
    bool negative = false;
    if (size > 0 && (c[0] == QLatin1Char('-') || c[0] == QLatin1Char('+'))) {
        negative = c[0] == QLatin1Char('-');
        ++c;
        --size;
    }
    if (size == 0 || size > 9) // nine digits always fit an int
        return false;
    qint64 result = 0;
    for (int k = 0; k < size; ++k) {
        const ushort u = c[k].unicode();
        if (u < '0' || u > '9')
            return false;
        result = result * 10 + (u - '0');
    }
    value = negative ? -result : result;
    return true;
}

// The JSON number as a whole number within [min, max]; false for fractions, NaN and values
// outside, before any conversion to an integer type.
bool wholeWithin(const QJsonValue &json, double min, double max, double &value)
{
    if (!json.isDouble())
        return false;
    const double d = json.toDouble();
    if (!(d >= min && d <= max) || std::trunc(d) != d)
        return false;
    value = d;
    return true;
}

} // namespace

bool read(QStringView text, int min, int max, int &value)
{
    qint64 wide = 0;
    if (!plainDigits(text, wide)) {
        bool ok = false;
        wide = text.toLongLong(&ok); // fails on overflow of 64 bits as well
        if (!ok)
            return false;
    }
    if (wide < min || wide > max)
        return false;
    value = int(wide);
    return true;
}

bool read(const QJsonValue &json, int min, int max, int &value)
{
    double d = 0;
    if (!wholeWithin(json, min, max, d))
        return false;
    value = int(d);
    return true;
}

bool read(const QJsonValue &json, qint64 min, qint64 max, qint64 &value)
{
    // Bounds beyond 2^53 would not be exact as doubles; the byte counts read here are far below.
    Q_ASSERT(min > -(qint64(1) << 53) && max < (qint64(1) << 53));
    double d = 0;
    if (!wholeWithin(json, double(min), double(max), d))
        return false;
    value = qint64(d);
    return true;
}

bool index(QStringView text, int &value)
{
    int wire = 0;
    if (!read(text, 0, kMaxIndex, wire))
        return false;
    value = wire - 1;
    return true;
}

bool index(const QJsonValue &json, int &value)
{
    int wire = 0;
    if (!read(json, 0, kMaxIndex, wire))
        return false;
    value = wire - 1;
    return true;
}

qint64 byteCount(const QJsonValue &json, qint64 max)
{
    qint64 bytes = -1;
    if (json.isDouble())
        return read(json, 0, max, bytes) ? bytes : -1;
    if (json.isString()) {
        bool ok = false;
        bytes = json.toString().toLongLong(&ok);
        return ok && bytes >= 0 && bytes <= max ? bytes : -1;
    }
    return 0;
}

} // namespace WireNumber
