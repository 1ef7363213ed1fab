#pragma once

#include <QBitArray>
#include <QByteArray>
#include <QList>
#include <QString>

class QFont;

// The stateless utilities of a link library: address checks, number-text and byte conversions,
// waits, and a few text helpers for display and files. A library that offers them declares
//     class X_EXPORT Helper;
//     extern template class X_EXPORT HelperFunctions<Helper>;
//     class X_EXPORT Helper : public HelperFunctions<Helper> { ... };
// and instantiates the template in its Helper.cpp with HelperFunctionsImpl.h, so that each
// library exports its own class while all share one implementation, HelperCore.
template<class Owner>
class HelperFunctions
{
public:
    // Validation and addresses
    static bool isIP(const QString &text);
    static bool isMAC(const QString &text);
    static bool isLanIP(quint32 address);
    static bool isLanIP(const QString &text);
    static bool DeviceOnLine(const QString &host, int port, int timeoutMs);
    static QString getHostIpAddress();
    static QString getHostMacAddress();

    // Number texts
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

    // Bytes and bits
    static QBitArray bytesToBits(const QByteArray &bytes);
    static QByteArray bitsToBytes(const QBitArray &bits);
    static QString ByteArrayToAsciiStr(const QByteArray &bytes);
    static QByteArray AsciiStrToByteArray(const QString &text);
    static QString getXorEncryptDecrypt(const QString &text, char key);

    // Waits ms milliseconds while the thread's events are processed.
    static void Sleep(int ms);
    // Blocks the thread for ms milliseconds; no events are processed.
    static void Sleep2(int ms);

    // Texts for display and files
    static QString getElidedText(const QString &text, const QFont &font, int width);
    static QList<int> getNumber(const QString &text);
    static QString getLimitString(const QString &text, int limit);
    static bool copyFileToPath(const QString &source, QString target, bool overwrite);
};
