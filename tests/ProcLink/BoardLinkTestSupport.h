#pragma once

#include "FakeMediaBoard.h"
#include "HisiCommunication.h"

#include <QBuffer>
#include <QColor>
#include <QCoreApplication>
#include <QDateTime>
#include <QImage>
#include <QImageWriter>
#include <QList>
#include <QLoggingCategory>
#include <QSettings>
#include <QStringList>

// Shared set-up of the board-link suites.
namespace BoardLinkTest {

constexpr quint8 kLogin = 1;
constexpr quint8 kDownload = 3;
constexpr quint8 kPicture = 4;
constexpr quint8 kSystem = 7;
constexpr quint8 kHeart = 253;

inline void prepareApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("zq"));
    QCoreApplication::setApplicationName(QStringLiteral("Tessellon"));
    QLoggingCategory::setFilterRules(QStringLiteral("tessellon.proclink.board.debug=true"));
    QSettings().clear();
}

// Waits short enough for a suite; a board that answers at once never meets them.
inline HisiCommunication::Timing fastTiming()
{
    HisiCommunication::Timing timing;
    timing.connectWait = 2000;
    timing.requestWait = 2000;
    timing.heartbeatWait = 2000;
    timing.heartbeatInterval = 60000; // heartbeat tests shorten it themselves
    timing.pictureWait = 4000;
    timing.upgradeWait = 3000;
    return timing;
}

inline HisiCommunication *link()
{
    return HisiCommunication::getInstance();
}

inline bool login(const FakeMediaBoard &board)
{
    link()->setServerPort(board.port());
    return link()->connectTcpServer(QStringLiteral("127.0.0.1"));
}

// True once the board has seen the connection close.
inline bool logout(const FakeMediaBoard &board)
{
    link()->closeConnection();
    return board.waitForOpenConnections(0);
}

inline HISI_MSG_HEAD_T head(quint8 type, quint8 subtype, quint8 flag, const QByteArray &body)
{
    HISI_MSG_HEAD_T head;
    head.MSG_TYPE = type;
    head.MSG_SUBTYPE = subtype;
    head.MSG_FLAG = flag;
    head.MSG_SIZE = static_cast<quint32>(body.size());
    return head;
}

inline QImage picture(int width, int height, const QColor &color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

inline QByteArray jpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 100);
    return bytes;
}

// A progressive JPEG as an encoder writes it.
inline QByteArray progressiveJpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPG");
    writer.setProgressiveScanWrite(true);
    writer.setQuality(90);
    return writer.write(image) ? bytes : QByteArray();
}

// The scans of a JPEG (SOS segments with the entropy-coded data behind them, up to the next
// marker that is neither a stuffed byte nor a restart marker).
inline QList<QByteArray> scansOf(const QByteArray &jpeg, int *firstAt)
{
    QList<QByteArray> scans;
    const auto *p = reinterpret_cast<const uchar *>(jpeg.constData());
    int i = 2;
    while (i + 4 <= jpeg.size()) {
        if (p[i] != 0xFF)
            return scans;
        const uchar marker = p[i + 1];
        if (marker == 0xD9)
            break;
        const int length = (p[i + 2] << 8) | p[i + 3];
        if (marker != 0xDA) {
            i += 2 + length;
            continue;
        }
        int end = i + 2 + length;
        while (end + 1 < jpeg.size()
               && !(p[end] == 0xFF && p[end + 1] != 0x00 && !(p[end + 1] >= 0xD0 && p[end + 1] <= 0xD7)))
            ++end;
        if (scans.isEmpty())
            *firstAt = i;
        scans.append(jpeg.mid(i, end - i));
        i = end;
    }
    return scans;
}

// The picture with its first scan given again `times` times behind its last one: each repeat
// is one more pass of the decoder over the whole picture, a few bytes each.
inline QByteArray withRepeatedScans(const QByteArray &jpeg, int times)
{
    int first = 0;
    const QList<QByteArray> scans = scansOf(jpeg, &first);
    if (scans.isEmpty() || !jpeg.endsWith("\xff\xd9"))
        return QByteArray();
    QByteArray bytes = jpeg.left(jpeg.size() - 2);
    for (int k = 0; k < times; ++k)
        bytes += scans.first();
    return bytes + "\xff\xd9";
}

inline bool isRecentMessageId(qint64 id)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    return id > now - 60000 && id <= now + 1000;
}

// Collects every message while it lives and passes it on to the handler before it
// (QtTest's, so that ignoreMessage keeps working).
class LogCapture
{
public:
    LogCapture()
    {
        s_messages().clear();
        m_previous = qInstallMessageHandler(&LogCapture::handle);
        s_previous() = m_previous;
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }

    QStringList messages() const { return s_messages(); }
    bool contains(const QString &text) const
    {
        for (const QString &message : s_messages()) {
            if (message.contains(text))
                return true;
        }
        return false;
    }

private:
    static QStringList &s_messages()
    {
        static QStringList messages;
        return messages;
    }
    static QtMessageHandler &s_previous()
    {
        static QtMessageHandler previous = nullptr;
        return previous;
    }
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        s_messages().append(message);
        if (s_previous())
            s_previous()(type, context, message);
    }

    QtMessageHandler m_previous = nullptr;
};

} // namespace BoardLinkTest
