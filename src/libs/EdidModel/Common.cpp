/*
 * Converts numbers and bytes to and from text without using the locale. The parsers skip blanks,
 * then report empty text as the absent marker and unreadable or overflowing text as the invalid
 * one, and the formatters reverse this: absent gives empty text, invalid gives false. Decimals are
 * integers scaled by a power of ten, so 59.94 with three decimals is 59940. Both number parsers
 * take in digits through AccumulateDigit, which holds the overflow check.
 */
#include "Common.h"

#include <cstring>

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char c)
{
    return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Only the blank counts, so a tab or line break in a number makes it invalid.
bool IsSpace(char c)
{
    return c == ' ';
}

bool IsUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}

bool IsLower(char c)
{
    return c >= 'a' && c <= 'z';
}

char ValueToHex(int value)
{
    return value < 10 ? static_cast<char>('0' + value) : static_cast<char>('A' + value - 10);
}

// Expects a valid upper-case digit: 'a' would give 42, which is why HexToData raises the case
// first.
int HexToValue(char c)
{
    return IsDigit(c) ? c - '0' : c - 'A' + 10;
}

// The text buffer must hold 2 * count + 1 characters. Reversed output starts at the last byte: 12
// 34 gives "3412".
bool DataToHex(const unsigned char *data, int count, char *text, bool reversed)
{
    if (text == nullptr)
        return false;
    int length = 0;
    for (int index = 0; index < count; index++) {
        unsigned char value = data[reversed ? count - 1 - index : index];
        text[length++] = ValueToHex(value >> 4);
        text[length++] = ValueToHex(value & 15);
    }
    text[length] = 0;
    return true;
}

// Accepts exactly count digit pairs, with blanks only before and after them. A null data pointer
// just checks the text. Bytes decoded before a bad digit stay written even though the result is
// false.
bool HexToData(const char *text, unsigned char *data, int count, bool reversed)
{
    if (text == nullptr)
        return false;
    while (IsSpace(*text))
        text++;
    for (int index = 0; index < count; index++) {
        char high = text[0];
        if (!IsHexDigit(high))
            return false;
        // text[1] is read only after text[0] proved to be a digit, so the scan cannot step past
        // the terminator.
        char low = text[1];
        if (!IsHexDigit(low))
            return false;
        if (IsLower(high))
            high = static_cast<char>(high - 'a' + 'A');
        if (IsLower(low))
            low = static_cast<char>(low - 'a' + 'A');
        if (data != nullptr)
            data[reversed ? count - 1 - index : index] =
                static_cast<unsigned char>(HexToValue(high) * 16 + HexToValue(low));
        text += 2;
    }
    while (IsSpace(*text))
        text++;
    return *text == 0;
}

bool Trim(char *text)
{
    if (text == nullptr)
        return false;
    char *start = text;
    while (IsSpace(*start))
        start++;
    size_t length = strlen(start);
    while (length > 0 && IsSpace(start[length - 1]))
        length--;
    // The two ranges overlap when leading blanks are dropped, which memcpy does not allow.
    memmove(text, start, length);
    text[length] = 0;
    return true;
}

bool ToUpper(char *text)
{
    if (text == nullptr)
        return false;
    for (; *text != 0; text++)
        if (IsLower(*text))
            *text = static_cast<char>(*text - 'a' + 'A');
    return true;
}

// Appends one decimal digit; false when the magnitude would pass the limit.
static bool AccumulateDigit(long long &value, int digit, long long limit)
{
    // Tested before multiplying so that the product cannot overflow. With the limit 2147483647,
    // the value 214748364 takes a 7 but refuses an 8.
    if (value > (limit - digit) / 10)
        return false;
    value = value * 10 + digit;
    return true;
}

// Reads the digits as one integer and scales it to the requested decimals: "59.94" with three
// decimals collects 5994, then one padding zero makes it 59940.
long long TextToDecimal(const char *text, int decimals)
{
    const long long limit = LLONG_MAX;
    if (text == nullptr)
        return DecimalAbsent;
    while (IsSpace(*text))
        text++;
    if (*text == 0)
        return DecimalAbsent;
    bool negative = false;
    if (*text == '+' || *text == '-') {
        negative = *text == '-';
        text++;
    }
    long long value = 0;
    bool integerDigits = false;
    while (IsDigit(*text)) {
        if (!AccumulateDigit(value, *text - '0', limit))
            return DecimalInvalid;
        integerDigits = true;
        text++;
    }
    if (!integerDigits && *text != '.')
        return DecimalInvalid;
    int fractionDigits = 0;
    if (*text == '.') {
        text++;
        // "5." and, if decimals are wanted, ".5" are numbers, but a lone "." is not.
        if (decimals <= 0 || !IsDigit(*text)) {
            if (!integerDigits)
                return DecimalInvalid;
        } else {
            while (IsDigit(*text) && fractionDigits < decimals) {
                if (!AccumulateDigit(value, *text - '0', limit))
                    return DecimalInvalid;
                fractionDigits++;
                text++;
            }
        }
    }
    // Fraction digits beyond the precision are dropped, not rounded: "59.9409" with three decimals
    // is still 59940.
    while (IsDigit(*text))
        text++;
    while (IsSpace(*text))
        text++;
    if (*text != 0)
        return DecimalInvalid;
    for (; fractionDigits < decimals; fractionDigits++)
        if (!AccumulateDigit(value, 0, limit))
            return DecimalInvalid;
    // -9223372036854775807 is the invalid marker, so it is out of range as a number.
    if (negative && value == LLONG_MAX)
        return DecimalInvalid;
    return negative ? -value : value;
}

bool DecimalToText(long long value, int maxLength, int decimals, char *text, int size)
{
    if (value == DecimalInvalid || text == nullptr || size <= 0)
        return false;
    if (value == DecimalAbsent) {
        text[0] = 0;
        return true;
    }
    // Digits of the magnitude, least significant first, padded to carry every fraction digit
    // and one integer digit.
    unsigned long long magnitude =
        value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    if (decimals < 0)
        decimals = 0;
    if (decimals > 290)
        decimals = 290;
    // A 64-bit magnitude has at most 20 digits. The limit of 290 decimals above keeps sign,
    // digits, point and terminator within the 320 characters of full.
    char digits[32];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0 && count < 32);
    char full[320];
    int length = 0;
    if (value < 0)
        full[length++] = '-';
    const int minimum = decimals + 1;
    // Small values get leading zeros: 5 with three decimals needs four digits and comes out as
    // "0.005".
    int total = count > minimum ? count : minimum;
    for (int position = total - 1; position >= 0; position--) {
        full[length++] = position < count ? digits[position] : '0';
        if (position == decimals && decimals > 0)
            full[length++] = '.';
    }
    full[length] = 0;
    int kept = length < size - 1 ? length : size - 1;
    if (maxLength < size) {
        if (maxLength < 0)
            maxLength = 0;
        if (kept > maxLength)
            kept = maxLength;
        // A cut right after the point drops the point too: "59.940" limited to three characters
        // becomes "59".
        if (kept > 0 && full[kept - 1] == '.')
            kept--;
    }
    memcpy(text, full, static_cast<size_t>(kept));
    text[kept] = 0;
    return true;
}

// Takes a fraction but ignores it, so "60.9" gives 60. Unlike TextToDecimal it needs a digit
// before the point.
int TextToInteger(const char *text)
{
    const long long limit = INT_MAX;
    if (text == nullptr)
        return IntegerAbsent;
    while (IsSpace(*text))
        text++;
    if (*text == 0)
        return IntegerAbsent;
    bool negative = false;
    if (*text == '+' || *text == '-') {
        negative = *text == '-';
        text++;
    }
    if (!IsDigit(*text))
        return IntegerInvalid;
    long long value = 0;
    while (IsDigit(*text)) {
        if (!AccumulateDigit(value, *text - '0', limit))
            return IntegerInvalid;
        text++;
    }
    if (*text == '.') {
        text++;
        while (IsDigit(*text))
            text++;
    }
    while (IsSpace(*text))
        text++;
    if (*text != 0)
        return IntegerInvalid;
    // -2147483647 and -2147483648 are the markers, so they are out of range as numbers.
    if (negative && value >= static_cast<long long>(INT_MAX))
        return IntegerInvalid;
    return static_cast<int>(negative ? -value : value);
}

bool IntegerToText(int value, char *text, int size)
{
    if (value == IntegerInvalid)
        return false;
    if (value == IntegerAbsent) {
        if (text == nullptr || size <= 0)
            return false;
        text[0] = 0;
        return true;
    }
    // The integer markers had to be handled above because DecimalToText knows only the 64-bit ones
    // and would print these as plain numbers. Passing size as the maximum length leaves the buffer
    // as the only limit.
    return DecimalToText(value, size, 0, text, size);
}

const char *Dash()
{
    return "-";
}
