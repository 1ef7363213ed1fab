/*
 * Converts between bytes, bits and hex, binary or decimal texts, checks and looks up network
 * addresses, waits, and trims texts for display. The functions keep no state between calls; the
 * only lasting data are constant tables and patterns. Hex digits go through ConvertHexChar(), and
 * ControlNames serves both the writer and the reader of the escaped byte text, so a change there
 * affects both directions. Bad input raises no error: a parser stops early or yields a fallback
 * value.
 */
#include "HelperCore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QHostAddress>
#include <QMutex>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>
#include <QWaitCondition>

namespace {

// Control-character abbreviations of the bytes 0x00..0x1F.
const char *const ControlNames[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
                                      "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
                                      "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

int hexValue(QChar c)
{
    if (c.unicode() > 0xFF)
        return -1;
    // ConvertHexChar() marks a non-digit with char(-1); the signed cast keeps that at -1 where
    // plain char is unsigned and would read as 255.
    return static_cast<signed char>(HelperCore::ConvertHexChar(c.toLatin1()));
}

// Cuts at the first zero byte: 41 00 42 gives "A".
QString latin1UpToZero(QByteArray bytes)
{
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return QString::fromLatin1(bytes);
}

bool isWideChar(QChar c)
{
    // Kana and full-width punctuation lie outside this range and count as narrow.
    return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FA5;
}

} // namespace

bool HelperCore::isIP(const QString &text)
{
    static const QRegularExpression re(QRegularExpression::anchoredPattern(
        QStringLiteral("((2[0-4]\\d|25[0-5]|[01]?\\d\\d?)\\.){3}(2[0-4]\\d|25[0-5]|[01]?\\d\\d?)")));
    return re.match(text).hasMatch();
}

bool HelperCore::isMAC(const QString &text)
{
    // Each separator is matched on its own, so dashes, commas and colons may be mixed in one
    // address.
    static const QRegularExpression re(
        QRegularExpression::anchoredPattern(QStringLiteral("([A-Fa-f0-9]{2}[-,:]){5}[A-Fa-f0-9]{2}")));
    return re.match(text).hasMatch();
}

bool HelperCore::isLanIP(quint32 address)
{
    const quint32 a = address >> 24;
    return a == 10 || a == 127 || (address & 0xFFF00000u) == 0xAC100000u || (address & 0xFFFF0000u) == 0xC0A80000u
        || a == 224 || address == 0xFFFFFFFFu;
}

bool HelperCore::isLanIP(const QString &text)
{
    bool ok = false;
    const quint32 address = QHostAddress(text).toIPv4Address(&ok);
    // A text that is no IPv4 address becomes 0, which lies in none of the ranges, so the answer is
    // false.
    return isLanIP(ok ? address : 0u);
}

bool HelperCore::DeviceOnLine(const QString &host, int port, int timeoutMs)
{
    QTcpSocket socket;
    socket.connectToHost(host, quint16(port), QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    // Blocks the calling thread until the connection stands, fails or times out. Online means that
    // this TCP port accepted, so a running host with the port closed counts as offline.
    const bool online = socket.waitForConnected(timeoutMs);
    socket.abort();
    return online;
}

QString HelperCore::getHostIpAddress()
{
    const QList<QHostAddress> addresses = QNetworkInterface::allAddresses();
    for (const QHostAddress &address : addresses) {
        // The first match in the system's order wins; with several adapters that order decides.
        // Without a match the result is 127.0.0.1.
        if (address.protocol() == QAbstractSocket::IPv4Protocol && address != QHostAddress(QHostAddress::LocalHost))
            return address.toString();
    }
    return QHostAddress(QHostAddress::LocalHost).toString();
}

QString HelperCore::getHostMacAddress()
{
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : interfaces) {
        const QNetworkInterface::InterfaceFlags flags = iface.flags();
        // Chosen independently of getHostIpAddress(), so the two results may belong to different
        // adapters.
        if (flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning)
            && !flags.testFlag(QNetworkInterface::IsLoopBack))
            return iface.hardwareAddress();
    }
    return QString();
}

char HelperCore::ConvertHexChar(char c)
{
    if (c >= '0' && c <= '9')
        return char(c - '0');
    if (c >= 'A' && c <= 'F')
        return char(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return char(c - 'a' + 10);
    return char(-1);
}

QByteArray HelperCore::HexStrToByteArray(const QString &text)
{
    QByteArray bytes;
    const int length = text.size();
    int p = 0;
    for (;;) {
        // Blanks are skipped only ahead of a pair: "0A 1F" gives two bytes, but "0 A" stops at
        // once because the blank is read as the low digit.
        while (p < length && text.at(p) == QLatin1Char(' '))
            ++p;
        // For an empty text length - 1 is -1, so the loop ends before any character is read.
        if (p >= length - 1)
            break; // end reached, or a trailing odd digit
        const int high = hexValue(text.at(p));
        const int low = hexValue(text.at(p + 1));
        // The bytes read so far are kept: "41 4G 42" returns the single byte 0x41.
        if (high < 0 || low < 0)
            break;
        bytes.append(char(high * 16 + low));
        p += 2;
    }
    return bytes;
}

QString HelperCore::StrHexToStr(const QString &text)
{
    return latin1UpToZero(HexStrToByteArray(text));
}

int HelperCore::StrHexToDecimal(const QString &text)
{
    // An invalid text or a value beyond int gives 0, the same result as a real zero. "FF" and
    // "0xFF" both give 255.
    return text.toInt(nullptr, 16);
}

int HelperCore::StrDecimalToDecimal(const QString &text)
{
    return text.toInt(nullptr, 10);
}

int HelperCore::StrBinToDecimal(const QString &text)
{
    return text.toInt(nullptr, 2);
}

QString HelperCore::StrHexToStrBin(const QString &text)
{
    // The mask keeps the low byte, so the result has exactly eight digits: "1A5" becomes 0xA5 and
    // then "10100101".
    return QString::number(StrHexToDecimal(text) & 0xFF, 2).rightJustified(8, QLatin1Char('0'));
}

QString HelperCore::StrBinToStrHex(const QString &text)
{
    // Padding makes all eight positions readable for the loop: "101" becomes "00000101", which
    // sums to 4 + 1 and returns "05".
    const QString padded = text.rightJustified(8, QLatin1Char('0'));
    int value = 0;
    for (int i = 0; i < 8; ++i)
        value += padded.at(i).digitValue() * (128 >> i);
    return DecimalToStrHex(value, 2);
}

QString HelperCore::DecimalToStrHex(int value, int width)
{
    // The width is a minimum and the digits are lower case: 255 with width 4 gives "00ff", 4096
    // with width 2 stays "1000".
    return QString::number(value, 16).rightJustified(width, QLatin1Char('0'));
}

QString HelperCore::DecimalToStrBin1(int value)
{
    // Values above 255 keep all their digits: 300 gives the nine digits "100101100".
    return QString::number(value, 2).rightJustified(8, QLatin1Char('0'));
}

QString HelperCore::DecimalToStrBin2(int value)
{
    return QString::number(value, 2).rightJustified(16, QLatin1Char('0'));
}

QBitArray HelperCore::bytesToBits(const QByteArray &bytes)
{
    QBitArray bits(bytes.size() * 8);
    for (int i = 0; i < bytes.size(); ++i) {
        const uchar byte = uchar(bytes.at(i));
        // The highest bit comes first: 0x81 sets bits 0 and 7. bitsToBytes() relies on the same
        // order.
        for (int k = 0; k < 8; ++k)
            bits.setBit(i * 8 + k, byte & (0x80 >> k));
    }
    return bits;
}

QByteArray HelperCore::bitsToBytes(const QBitArray &bits)
{
    // Rounds up to whole bytes: 9 bits need 2, and the unused low bits of the last byte stay 0.
    QByteArray bytes((bits.size() + 7) / 8, '\0');
    for (int i = 0; i < bits.size(); ++i) {
        if (bits.testBit(i))
            bytes[i / 8] = char(uchar(bytes.at(i / 8)) | (0x80 >> (i % 8)));
    }
    return bytes;
}

QString HelperCore::ByteArrayToAsciiStr(const QByteArray &bytes)
{
    QString text;
    for (const char ch : bytes) {
        // Where char is signed, a byte above 0x7F would be negative, pass the test below 0x20 and
        // index ahead of the table.
        const uchar byte = uchar(ch);
        if (byte < 0x20)
            text += QLatin1Char('\\') + QLatin1String(ControlNames[byte]);
        else if (byte == 0x20)
            text += QStringLiteral("\\x%1").arg(DecimalToStrHex(0x20, 2));
        else if (byte == 0x5C)
            text += QStringLiteral("\\x5C");
        else if (byte == 0x7F)
            text += QStringLiteral("\\x7F");
        else
            text += QChar(byte);
    }
    // Spaces were written as \x20 above, so trimming cannot remove one that belongs to the data.
    return text.trimmed();
}

QByteArray HelperCore::AsciiStrToByteArray(const QString &text)
{
    QByteArray bytes;
    const int length = text.size();
    auto latin1 = [](QChar c) { return c.unicode() > 0xFF ? '?' : c.toLatin1(); };
    int i = 0;
    while (i < length) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\\')) {
            bytes.append(latin1(c));
            ++i;
            continue;
        }
        // Needs four characters from the backslash on; a shorter "\x4" at the end of the text
        // stays literal.
        if (i + 3 < length && text.at(i + 1) == QLatin1Char('x')) {
            // Exactly two hex digits; anything else (a sign, a blank) gives 0.
            const int h = hexValue(text.at(i + 2));
            const int l = hexValue(text.at(i + 3));
            bytes.append(static_cast<char>(h >= 0 && l >= 0 ? h * 16 + l : 0));
            i += 4;
            continue;
        }
        // The longest name wins: "\SOH" also begins with SO, but must give 0x01 and not 0x0E
        // followed by H.
        int best = -1;
        int bestLength = 0;
        for (int code = 0; code < 32; ++code) {
            const QLatin1String name(ControlNames[code]);
            if (name.size() > bestLength && text.midRef(i + 1, name.size()) == name) {
                best = code;
                bestLength = name.size();
            }
        }
        if (best >= 0) {
            bytes.append(char(best));
            i += 1 + bestLength;
            continue;
        }
        bytes.append('\\');
        // An unknown escape such as "\q" is kept as two bytes, while a doubled backslash gives
        // one.
        if (i + 1 < length && text.at(i + 1) != QLatin1Char('\\'))
            bytes.append(latin1(text.at(i + 1)));
        i += 2;
    }
    return bytes;
}

// XOR with the same key undoes itself, but a byte equal to the key turns into 0 and ends the
// result there.
QString HelperCore::getXorEncryptDecrypt(const QString &text, char key)
{
    QByteArray bytes = text.toLatin1();
    for (char &byte : bytes)
        byte = char(byte ^ key);
    return latin1UpToZero(bytes);
}

void HelperCore::Sleep(int ms)
{
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer wake;
    wake.setSingleShot(true);
    while (elapsed.elapsed() < ms) {
        // One turn processes events for at most 100 ms; the timer ends a turn without events.
        wake.start(int(qMin<qint64>(100, ms - elapsed.elapsed())));
        // Event handlers run inside this call, so the caller's objects may change meanwhile and
        // Sleep() may be entered again. A slow handler lengthens the wait.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

void HelperCore::Sleep2(int ms)
{
    QMutex mutex;
    // Nothing signals this condition, so only the deadline or a spurious wake-up ends a wait.
    QWaitCondition never;
    QElapsedTimer elapsed;
    elapsed.start();
    mutex.lock();
    // Spurious wake-ups must not shorten the wait.
    while (elapsed.elapsed() < ms)
        never.wait(&mutex, QDeadlineTimer(ms - elapsed.elapsed()));
    mutex.unlock();
}

QString HelperCore::getElidedText(const QString &text, const QFont &font, int width)
{
    return QFontMetrics(font).elidedText(text, Qt::ElideRight, width);
}

QList<int> HelperCore::getNumber(const QString &text)
{
    // Signs are not part of a match: "a12b-3" gives 12 and 3. A run of digits too large for int
    // gives 0.
    static const QRegularExpression re(QStringLiteral("(\\d+)"));
    QList<int> numbers;
    QRegularExpressionMatchIterator it = re.globalMatch(text);
    while (it.hasNext())
        numbers.append(it.next().captured(1).toInt());
    return numbers;
}

QString HelperCore::getLimitString(const QString &text, int limit)
{
    int width = 0;
    for (const QChar c : text)
        width += isWideChar(c) ? 2 : 1;
    if (width <= limit)
        return text;
    int used = 0;
    int count = 0;
    for (const QChar c : text) {
        const int w = isWideChar(c) ? 2 : 1;
        // A wide character is never split, so the result may be one column short: two letters and
        // two Chinese characters at limit 5 keep three characters, width 4.
        if (used + w > limit)
            break;
        used += w;
        ++count;
    }
    return text.left(count);
}

bool HelperCore::copyFileToPath(const QString &source, QString target, bool overwrite)
{
    target.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Must come before the overwrite step, which would otherwise delete the very file to be
    // copied.
    if (source == target)
        return true;
    if (!QFile::exists(source))
        return false;
    // QFile::copy() refuses an existing target, so it has to go first; without overwrite such a
    // copy returns false.
    if (overwrite && QFile::exists(target))
        QFile::remove(target);
    return QFile::copy(source, target);
}
