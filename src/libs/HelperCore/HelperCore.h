/*
 * Declares the free functions behind the conversions, address checks, waits and text helpers.
 * Callers pass everything in and get results by value, with no set-up or order of calls. Several
 * functions are counterparts, such as bytesToBits() and bitsToBytes(), and must be changed
 * together.
 */
#pragma once

#include <QBitArray>
#include <QByteArray>
#include <QList>
#include <QString>

class QFont;

// The one implementation of the link libraries' Helper classes (see HelperFunctions.h, which
// says what each function does). Internal: linked into ProcLink and DecLink, not exported.
namespace HelperCore {

bool isIP(const QString &text);
bool isMAC(const QString &text);
// Takes the first octet in the highest byte, as QHostAddress::toIPv4Address() returns it.
bool isLanIP(quint32 address);
bool isLanIP(const QString &text);
bool DeviceOnLine(const QString &host, int port, int timeoutMs);
QString getHostIpAddress();
QString getHostMacAddress();

char ConvertHexChar(char c);
QByteArray HexStrToByteArray(const QString &text);
QString StrHexToStr(const QString &text);
int StrHexToDecimal(const QString &text);
int StrDecimalToDecimal(const QString &text);
int StrBinToDecimal(const QString &text);
QString StrHexToStrBin(const QString &text);
QString StrBinToStrHex(const QString &text);
// Here width is the least number of digits; in getElidedText() it is a width in pixels.
QString DecimalToStrHex(int value, int width);
QString DecimalToStrBin1(int value);
QString DecimalToStrBin2(int value);

QBitArray bytesToBits(const QByteArray &bytes);
QByteArray bitsToBytes(const QBitArray &bits);
QString ByteArrayToAsciiStr(const QByteArray &bytes);
QByteArray AsciiStrToByteArray(const QString &text);
QString getXorEncryptDecrypt(const QString &text, char key);

void Sleep(int ms);
void Sleep2(int ms);

QString getElidedText(const QString &text, const QFont &font, int width);
QList<int> getNumber(const QString &text);
QString getLimitString(const QString &text, int limit);
// The target is taken by value because the function rewrites its backslashes.
bool copyFileToPath(const QString &source, QString target, bool overwrite);

} // namespace HelperCore
