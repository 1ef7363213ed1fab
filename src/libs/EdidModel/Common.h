#ifndef COMMON_H
#define COMMON_H

#include <climits>

// Number markers of the EDID model: an absent number is the smallest value of its type,
// a number whose text could not be read is that value plus one.
const long long DecimalAbsent = LLONG_MIN;
const long long DecimalInvalid = LLONG_MIN + 1;
const int IntegerAbsent = INT_MIN;
const int IntegerInvalid = INT_MIN + 1;

bool IsDigit(char c);
bool IsHexDigit(char c);
bool IsSpace(char c);
bool IsUpper(char c);
bool IsLower(char c);

char ValueToHex(int value);
int HexToValue(char c);

bool DataToHex(const unsigned char *data, int count, char *text, bool reversed);
bool HexToData(const char *text, unsigned char *data, int count, bool reversed);

bool Trim(char *text);
bool ToUpper(char *text);

long long TextToDecimal(const char *text, int decimals);
bool DecimalToText(long long value, int maxLength, int decimals, char *text, int size);
int TextToInteger(const char *text);
bool IntegerToText(int value, char *text, int size);

const char *Dash();

#endif
