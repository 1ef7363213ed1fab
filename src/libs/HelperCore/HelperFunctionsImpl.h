/*
 * Defines the static members of the class template as plain forwards, so results, limits and
 * blocking behaviour are those of the HelperCore functions. Owner is not used in the bodies; it
 * only makes each instantiation a class of its own. A further function needs a declaration in both
 * HelperFunctions.h and HelperCore.h and a forward here.
 */
#pragma once

// The members of HelperFunctions: each passes the call to HelperCore. Included once per library,
// by the source that instantiates HelperFunctions for the library's Helper.

#include "HelperCore.h"
#include "HelperFunctions.h"

template<class Owner>
bool HelperFunctions<Owner>::isIP(const QString &text)
{
    // The qualifier is essential in these bodies: a bare isIP(text) would find this member first
    // and call itself without end.
    return HelperCore::isIP(text);
}

template<class Owner>
bool HelperFunctions<Owner>::isMAC(const QString &text)
{
    return HelperCore::isMAC(text);
}

template<class Owner>
bool HelperFunctions<Owner>::isLanIP(quint32 address)
{
    // The argument type picks the overload: a quint32 goes straight to the range test, a text is
    // parsed first.
    return HelperCore::isLanIP(address);
}

template<class Owner>
bool HelperFunctions<Owner>::isLanIP(const QString &text)
{
    return HelperCore::isLanIP(text);
}

template<class Owner>
bool HelperFunctions<Owner>::DeviceOnLine(const QString &host, int port, int timeoutMs)
{
    // Blocks the caller for up to timeoutMs, which freezes the window when called on the GUI
    // thread.
    return HelperCore::DeviceOnLine(host, port, timeoutMs);
}

template<class Owner>
QString HelperFunctions<Owner>::getHostIpAddress()
{
    return HelperCore::getHostIpAddress();
}

template<class Owner>
QString HelperFunctions<Owner>::getHostMacAddress()
{
    return HelperCore::getHostMacAddress();
}

template<class Owner>
char HelperFunctions<Owner>::ConvertHexChar(char c)
{
    // A non-hex character returns char(-1), which compares as 255 where char is unsigned; cast to
    // signed char before testing for a negative value.
    return HelperCore::ConvertHexChar(c);
}

template<class Owner>
QByteArray HelperFunctions<Owner>::HexStrToByteArray(const QString &text)
{
    // A result shorter than expected is the only sign that the text held a bad digit.
    return HelperCore::HexStrToByteArray(text);
}

template<class Owner>
QString HelperFunctions<Owner>::StrHexToStr(const QString &text)
{
    return HelperCore::StrHexToStr(text);
}

template<class Owner>
int HelperFunctions<Owner>::StrHexToDecimal(const QString &text)
{
    // Returns 0 for unreadable text too, so check the text beforehand if zero matters.
    return HelperCore::StrHexToDecimal(text);
}

template<class Owner>
int HelperFunctions<Owner>::StrDecimalToDecimal(const QString &text)
{
    return HelperCore::StrDecimalToDecimal(text);
}

template<class Owner>
int HelperFunctions<Owner>::StrBinToDecimal(const QString &text)
{
    return HelperCore::StrBinToDecimal(text);
}

template<class Owner>
QString HelperFunctions<Owner>::StrHexToStrBin(const QString &text)
{
    return HelperCore::StrHexToStrBin(text);
}

template<class Owner>
QString HelperFunctions<Owner>::StrBinToStrHex(const QString &text)
{
    return HelperCore::StrBinToStrHex(text);
}

template<class Owner>
QString HelperFunctions<Owner>::DecimalToStrHex(int value, int width)
{
    return HelperCore::DecimalToStrHex(value, width);
}

template<class Owner>
QString HelperFunctions<Owner>::DecimalToStrBin1(int value)
{
    return HelperCore::DecimalToStrBin1(value);
}

template<class Owner>
QString HelperFunctions<Owner>::DecimalToStrBin2(int value)
{
    return HelperCore::DecimalToStrBin2(value);
}

template<class Owner>
QBitArray HelperFunctions<Owner>::bytesToBits(const QByteArray &bytes)
{
    return HelperCore::bytesToBits(bytes);
}

template<class Owner>
QByteArray HelperFunctions<Owner>::bitsToBytes(const QBitArray &bits)
{
    // Gives back the input of bytesToBits(); other bit counts are filled up with zero bits to a
    // whole byte.
    return HelperCore::bitsToBytes(bits);
}

template<class Owner>
QString HelperFunctions<Owner>::ByteArrayToAsciiStr(const QByteArray &bytes)
{
    return HelperCore::ByteArrayToAsciiStr(bytes);
}

template<class Owner>
QByteArray HelperFunctions<Owner>::AsciiStrToByteArray(const QString &text)
{
    // Characters outside Latin-1 arrive as question marks.
    return HelperCore::AsciiStrToByteArray(text);
}

template<class Owner>
QString HelperFunctions<Owner>::getXorEncryptDecrypt(const QString &text, char key)
{
    return HelperCore::getXorEncryptDecrypt(text, key);
}

template<class Owner>
void HelperFunctions<Owner>::Sleep(int ms)
{
    // Slots and timers of the calling thread can run before this returns.
    HelperCore::Sleep(ms);
}

template<class Owner>
void HelperFunctions<Owner>::Sleep2(int ms)
{
    // Unlike Sleep(), leaves timers and queued signals of this thread waiting until the time is
    // over.
    HelperCore::Sleep2(ms);
}

template<class Owner>
QString HelperFunctions<Owner>::getElidedText(const QString &text, const QFont &font, int width)
{
    return HelperCore::getElidedText(text, font, width);
}

template<class Owner>
QList<int> HelperFunctions<Owner>::getNumber(const QString &text)
{
    return HelperCore::getNumber(text);
}

template<class Owner>
QString HelperFunctions<Owner>::getLimitString(const QString &text, int limit)
{
    // The limit counts columns, two for a Chinese character, and nothing marks the cut.
    return HelperCore::getLimitString(text, limit);
}

template<class Owner>
bool HelperFunctions<Owner>::copyFileToPath(const QString &source, QString target, bool overwrite)
{
    // Passing target on makes another QString, which is cheap because Qt shares the data until
    // HelperCore changes its copy.
    return HelperCore::copyFileToPath(source, target, overwrite);
}
