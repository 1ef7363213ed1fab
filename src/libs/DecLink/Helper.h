/*
 * Declares one class of static functions that act as a toolbox for the link code: callers pass
 * values in and get results back, and no object carries state between calls. The text and byte
 * conversions come in opposite pairs, such as bits to bytes and back. The two waits differ in what
 * may happen meanwhile: with the one that processes events, other slots can run before the call
 * returns, so the caller's state may have changed by then.
 */
#pragma once

#include "declink_export.h"

#include <QBitArray>
#include <QByteArray>
#include <QList>
#include <QString>

// A forward declaration is enough because the font is passed by reference only; code that calls
// getElidedText needs the full type.
class QFont;

namespace DecLink {

// Stateless utilities: address checks, number and byte conversions, waits, text limits.
class DECLINK_EXPORT Helper
{
public:
    Helper() = delete;

    static bool isIP(const QString &text);
    static bool isMAC(const QString &text);
    static bool isLanIP(quint32 address);
    static bool isLanIP(const QString &text);
    static bool DeviceOnLine(const QString &host, int port, int timeoutMs);
    static QString getHostIpAddress();
    static QString getHostMacAddress();

    static char ConvertHexChar(char c);
    static QByteArray HexStrToByteArray(const QString &text);
    static QString StrHexToStr(const QString &text);
    static int StrHexToDecimal(const QString &text);
    static int StrDecimalToDecimal(const QString &text);
    static int StrBinToDecimal(const QString &text);
    static QString StrHexToStrBin(const QString &text);
    static QString StrBinToStrHex(const QString &text);
    static QString DecimalToStrHex(int value, int width);
    static QString DecimalToStrBin1(int value);
    static QString DecimalToStrBin2(int value);

    static QBitArray bytesToBits(const QByteArray &bytes);
    static QByteArray bitsToBytes(const QBitArray &bits);
    static QString ByteArrayToAsciiStr(const QByteArray &bytes);
    static QByteArray AsciiStrToByteArray(const QString &text);
    static QString getXorEncryptDecrypt(const QString &text, char key);

    // Waits ms milliseconds while the thread's events are processed.
    static void Sleep(int ms);
    // Blocks the thread for ms milliseconds; no events are processed.
    static void Sleep2(int ms);

    static QString getElidedText(const QString &text, const QFont &font, int width);
    static QList<int> getNumber(const QString &text);
    static QString getLimitString(const QString &text, int limit);
    // The target is taken by value, so the function works on its own copy of the path and the
    // caller's string stays as it was.
    static bool copyFileToPath(const QString &source, QString target, bool overwrite);
};

} // namespace DecLink
