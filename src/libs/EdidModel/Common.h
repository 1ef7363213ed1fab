#ifndef COMMON_H
#define COMMON_H

#include "edidmodel_export.h"

#include <climits>

// Number markers of the EDID model: an absent number is the smallest value of its type,
// a number whose text could not be read is that value plus one.
const long long DecimalAbsent = LLONG_MIN;
const long long DecimalInvalid = LLONG_MIN + 1;
const int IntegerAbsent = INT_MIN;
const int IntegerInvalid = INT_MIN + 1;

EDIDMODEL_EXPORT bool IsDigit(char c);
EDIDMODEL_EXPORT bool IsHexDigit(char c);
EDIDMODEL_EXPORT bool IsSpace(char c);
EDIDMODEL_EXPORT bool IsUpper(char c);
EDIDMODEL_EXPORT bool IsLower(char c);

EDIDMODEL_EXPORT char ValueToHex(int value);
EDIDMODEL_EXPORT int HexToValue(char c);

EDIDMODEL_EXPORT bool DataToHex(const unsigned char *data, int count, char *text, bool reversed);
EDIDMODEL_EXPORT bool HexToData(const char *text, unsigned char *data, int count, bool reversed);

EDIDMODEL_EXPORT bool Trim(char *text);
EDIDMODEL_EXPORT bool ToUpper(char *text);

EDIDMODEL_EXPORT long long TextToDecimal(const char *text, int decimals);
EDIDMODEL_EXPORT bool DecimalToText(long long value, int maxLength, int decimals, char *text, int size);
EDIDMODEL_EXPORT int TextToInteger(const char *text);
EDIDMODEL_EXPORT bool IntegerToText(int value, char *text, int size);

EDIDMODEL_EXPORT const char *Dash();

#endif
