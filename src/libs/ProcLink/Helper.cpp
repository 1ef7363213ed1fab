#include "Helper.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHostAddress>
#include <QMutex>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QWaitCondition>

namespace {

const char *const kControlNames[32] = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
    "BS",  "HT",  "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
    "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
    "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

bool matchesWhole(const QString &pattern, const QString &text)
{
    const QRegularExpression re(QRegularExpression::anchoredPattern(pattern));
    return re.match(text).hasMatch();
}

int parseInt(const QString &text, int base)
{
    bool ok = false;
    const int value = text.toInt(&ok, base);
    return ok ? value : 0;
}

QString padded(int value, int base, int width)
{
    return QString::number(value, base).rightJustified(width, QLatin1Char('0'));
}

} // namespace

bool Helper::isIP(const QString &text)
{
    return matchesWhole(QStringLiteral("((2[0-4]\\d|25[0-5]|[01]?\\d\\d?)\\.){3}(2[0-4]\\d|25[0-5]|[01]?\\d\\d?)"),
                        text);
}

bool Helper::isMAC(const QString &text)
{
    return matchesWhole(QStringLiteral("^([A-Fa-f0-9]{2}[-,:]){5}[A-Fa-f0-9]{2}$"), text);
}

bool Helper::isLanIP(quint32 address)
{
    const quint32 a = address >> 24;
    if (a == 10 || a == 127 || a == 224)
        return true;
    if ((address & 0xFFF00000u) == 0xAC100000u) // 172.16.0.0/12
        return true;
    if ((address & 0xFFFF0000u) == 0xC0A80000u) // 192.168.0.0/16
        return true;
    return address == 0xFFFFFFFFu;
}

bool Helper::isLanIP(const QString &text)
{
    bool ok = false;
    const quint32 value = QHostAddress(text).toIPv4Address(&ok);
    return isLanIP(ok ? value : 0u);
}

bool Helper::DeviceOnLine(const QString &host, int port, int timeoutMs)
{
    QTcpSocket socket;
    socket.connectToHost(host, static_cast<quint16>(port), QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    const bool online = socket.waitForConnected(timeoutMs);
    socket.abort();
    return online;
}

QString Helper::getHostIpAddress()
{
    const QList<QHostAddress> addresses = QNetworkInterface::allAddresses();
    for (const QHostAddress &address : addresses) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && address != QHostAddress(QHostAddress::LocalHost))
            return address.toString();
    }
    return QHostAddress(QHostAddress::LocalHost).toString();
}

QString Helper::getHostMacAddress()
{
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : interfaces) {
        const auto flags = iface.flags();
        if (flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning)
            && !flags.testFlag(QNetworkInterface::IsLoopBack))
            return iface.hardwareAddress();
    }
    return QString();
}

char Helper::ConvertHexChar(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<char>(c - '0');
    if (c >= 'A' && c <= 'F')
        return static_cast<char>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return static_cast<char>(c - 'a' + 10);
    return -1;
}

QByteArray Helper::HexStrToByteArray(const QString &text)
{
    QByteArray out;
    const int size = text.size();
    int p = 0;
    while (true) {
        while (p < size && text.at(p) == QLatin1Char(' '))
            ++p;
        if (p >= size || p + 1 >= size)
            break;
        const QChar hi = text.at(p);
        const QChar lo = text.at(p + 1);
        const signed char h = hi.unicode() > 0xFF ? -1 : static_cast<signed char>(ConvertHexChar(hi.toLatin1()));
        const signed char l = lo.unicode() > 0xFF ? -1 : static_cast<signed char>(ConvertHexChar(lo.toLatin1()));
        if (h < 0 || l < 0)
            break;
        out.append(static_cast<char>(h * 16 + l));
        p += 2;
    }
    return out;
}

QString Helper::StrHexToStr(const QString &text)
{
    const QByteArray bytes = HexStrToByteArray(text);
    return QString::fromLatin1(bytes.constData(), static_cast<int>(qstrnlen(bytes.constData(), bytes.size())));
}

int Helper::StrHexToDecimal(const QString &text)
{
    return parseInt(text, 16);
}

int Helper::StrDecimalToDecimal(const QString &text)
{
    return parseInt(text, 10);
}

int Helper::StrBinToDecimal(const QString &text)
{
    return parseInt(text, 2);
}

QString Helper::StrHexToStrBin(const QString &text)
{
    return padded(StrHexToDecimal(text) & 0xFF, 2, 8);
}

QString Helper::StrBinToStrHex(const QString &text)
{
    const QString bits = text.rightJustified(8, QLatin1Char('0'));
    int value = 0;
    for (int i = 0; i < 8; ++i)
        value += bits.at(i).digitValue() * (128 >> i);
    return DecimalToStrHex(value, 2);
}

QString Helper::DecimalToStrHex(int value, int width)
{
    return padded(value, 16, width);
}

QString Helper::DecimalToStrBin1(int value)
{
    return padded(value, 2, 8);
}

QString Helper::DecimalToStrBin2(int value)
{
    return padded(value, 2, 16);
}

QBitArray Helper::bytesToBits(const QByteArray &bytes)
{
    QBitArray bits(bytes.size() * 8);
    for (int i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes.at(i));
        for (int k = 0; k < 8; ++k)
            bits.setBit(i * 8 + k, (byte >> (7 - k)) & 1);
    }
    return bits;
}

QByteArray Helper::bitsToBytes(const QBitArray &bits)
{
    QByteArray bytes((bits.size() + 7) / 8, '\0');
    for (int i = 0; i < bits.size(); ++i) {
        if (bits.testBit(i))
            bytes[i / 8] = static_cast<char>(bytes.at(i / 8) | (1 << (7 - (i % 8))));
    }
    return bytes;
}

QString Helper::ByteArrayToAsciiStr(const QByteArray &bytes)
{
    QString text;
    for (const char ch : bytes) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x20)
            text += QLatin1Char('\\') + QLatin1String(kControlNames[byte]);
        else if (byte == 0x20)
            text += QStringLiteral("\\x%1").arg(DecimalToStrHex(0x20, 2));
        else if (byte == 0x5C)
            text += QStringLiteral("\\x5C");
        else if (byte == 0x7F)
            text += QStringLiteral("\\x7F");
        else
            text += QChar(byte);
    }
    return text.trimmed();
}

QByteArray Helper::AsciiStrToByteArray(const QString &text)
{
    QByteArray out;
    const int size = text.size();
    int i = 0;
    while (i < size) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\\')) {
            out.append(c.unicode() > 0xFF ? '?' : c.toLatin1());
            ++i;
            continue;
        }
        // A backslash: an escape, a doubled backslash, or a literal backslash.
        if (i + 1 < size && text.at(i + 1) == QLatin1Char('x') && i + 3 < size) {
            // Exactly two hex digits; anything else (a sign, a blank) gives 0.
            const QChar high = text.at(i + 2);
            const QChar low = text.at(i + 3);
            const int h = high.unicode() > 0xFF ? -1 : static_cast<signed char>(ConvertHexChar(high.toLatin1()));
            const int l = low.unicode() > 0xFF ? -1 : static_cast<signed char>(ConvertHexChar(low.toLatin1()));
            out.append(static_cast<char>(h >= 0 && l >= 0 ? h * 16 + l : 0));
            i += 4;
            continue;
        }
        int best = -1;
        int bestLength = 0;
        for (int code = 0; code < 32; ++code) {
            const QLatin1String name(kControlNames[code]);
            if (name.size() > bestLength && text.midRef(i + 1, name.size()) == name) {
                best = code;
                bestLength = name.size();
            }
        }
        if (best >= 0) {
            out.append(static_cast<char>(best));
            i += 1 + bestLength;
            continue;
        }
        out.append('\\');
        if (i + 1 < size && text.at(i + 1) == QLatin1Char('\\')) {
            i += 2;
            continue;
        }
        ++i; // the next character is read as an ordinary one
    }
    return out;
}

QString Helper::getXorEncryptDecrypt(const QString &text, char key)
{
    QByteArray bytes = text.toLatin1();
    for (char &ch : bytes)
        ch = static_cast<char>(ch ^ key);
    return QString::fromLatin1(bytes.constData(), static_cast<int>(qstrnlen(bytes.constData(), bytes.size())));
}

void Helper::Sleep(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        const int left = ms - static_cast<int>(timer.elapsed());
        QCoreApplication::processEvents(QEventLoop::AllEvents, qMin(left, 100));
    }
}

void Helper::Sleep2(int ms)
{
    if (ms <= 0)
        return;
    QMutex mutex;
    QWaitCondition never;
    QElapsedTimer timer;
    timer.start();
    mutex.lock();
    // Wake-ups without a signal can happen; wait out the remaining time.
    while (timer.elapsed() < ms)
        never.wait(&mutex, static_cast<unsigned long>(ms - timer.elapsed()));
    mutex.unlock();
}

QString Helper::getElidedText(const QString &text, const QFont &font, int width)
{
    const QFontMetrics metrics(font);
    return metrics.elidedText(text, Qt::ElideRight, width);
}

QList<int> Helper::getNumber(const QString &text)
{
    QList<int> numbers;
    static const QRegularExpression re(QStringLiteral("(\\d+)"));
    auto it = re.globalMatch(text);
    while (it.hasNext())
        numbers.append(it.next().captured(1).toInt());
    return numbers;
}

QString Helper::getLimitString(const QString &text, int limit)
{
    int width = 0;
    for (int i = 0; i < text.size(); ++i) {
        const ushort u = text.at(i).unicode();
        const int w = (u >= 0x4E00 && u <= 0x9FA5) ? 2 : 1;
        if (width + w > limit)
            return text.left(i);
        width += w;
    }
    return text;
}

bool Helper::copyFileToPath(const QString &source, QString target, bool overwrite)
{
    target.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (source == target)
        return true;
    if (!QFile::exists(source))
        return false;
    if (overwrite && QFileInfo::exists(target))
        QFile::remove(target);
    return QFile::copy(source, target);
}
