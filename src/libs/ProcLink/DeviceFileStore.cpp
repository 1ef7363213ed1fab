#include "DeviceFileStore.h"

#include "ProcLinkLog.h"
#include "ProcLinkManage.h"

#include <QDataStream>
#include <QIODevice>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>
#include <QSerialPort>
#include <QStringList>
#include <QTcpSocket>

namespace {

const QByteArray kLineEnd("\r\n");

QJsonObject lineObject(const QByteArray &line)
{
    return QJsonDocument::fromJson(line).object();
}

bool isNumber(const QJsonValue &value, int number)
{
    return value.isDouble() && value.toDouble() == number;
}

bool isSet(const QJsonValue &value)
{
    return !value.isUndefined() && !value.isNull();
}

QString commandText(const QByteArray &command)
{
    const int nul = command.indexOf('\0');
    return QString::fromUtf8(nul < 0 ? command : command.left(nul));
}

// Copies what arrives on the link while one request is in flight, without
// taking it from the request, so that a failed request can be told apart:
// the processor refused the command ("success" 0 on its line) or nothing
// usable came back.
class RefusalWatch
{
public:
    RefusalWatch(ProcLinkManage *link, const QByteArray &command)
        : m_command(commandText(command))
    {
        if (link->m_bTcp)
            m_device = link->findChild<QTcpSocket *>();
        else
            m_device = link->findChild<QSerialPort *>();
        if (!m_device)
            return;
        // A serial request discards waiting input before it writes; a TCP request reads it first.
        if (link->m_bTcp && m_device->bytesAvailable() > 0)
            m_seen.append(m_device->peek(qMin<qint64>(m_device->bytesAvailable(), kSeenLimit)));
        QIODevice *device = m_device;
        m_connection = QObject::connect(device, &QIODevice::readyRead, device, [this, device] {
            // The answer line comes first; a file's bytes behind it need no copy.
            if (m_seen.size() < kSeenLimit)
                m_seen.append(device->peek(qMin<qint64>(device->bytesAvailable(), kSeenLimit)));
        });
    }

    ~RefusalWatch() { QObject::disconnect(m_connection); }

    RefusalWatch(const RefusalWatch &) = delete;
    RefusalWatch &operator=(const RefusalWatch &) = delete;

    bool refused() const
    {
        int from = 0;
        while (true) {
            const int eol = m_seen.indexOf(kLineEnd, from);
            if (eol < 0)
                return false;
            const QJsonObject object = lineObject(m_seen.mid(from, eol - from));
            from = eol + kLineEnd.size();
            if (!isNumber(object.value(QLatin1String("success")), 0))
                continue;
            const QJsonValue data = object.value(QLatin1String("data"));
            if (!isSet(data) || data.toString() == m_command)
                return true;
        }
    }

private:
    static constexpr int kSeenLimit = 64 * 1024;

    QString m_command;
    QIODevice *m_device = nullptr;
    QMetaObject::Connection m_connection;
    QByteArray m_seen;
};

} // namespace

DeviceFileStore::Result DeviceFileStore::write(const QString &name, const QByteArray &content)
{
    ProcLinkManage *link = ProcLinkManage::getInstance();
    if (!ProcLinkManage::isCommandText(name)) {
        qCWarning(lcProcLink) << "device file name holds line or brace characters; nothing sent";
        return NotAnswered;
    }
    const int wait = link->timings().commandWait;
    QByteArray payload(kHeaderSize, '\0');
    payload.append(content);
    const QByteArray command = QStringLiteral("{File:W,%1,%2}\r\n").arg(name).arg(payload.size()).toUtf8();
    QByteArray reply;
    {
        RefusalWatch watch(link, command);
        if (!link->sendData(command, true, reply, wait))
            return watch.refused() ? Refused : NotAnswered;
    }
    for (int offset = 0; offset < payload.size(); offset += kPieceSize) {
        const QByteArray piece = payload.mid(offset, kPieceSize);
        // Pieces go as raw payload: the link logs them by size only, also one
        // that starts with a brace (inside an account's password, say).
        if (piece.startsWith('{'))
            qCDebug(lcProcLink, "file piece at %d, %d bytes", offset, int(piece.size()));
        if (!sendPiece(piece, offset + piece.size() < payload.size(), wait))
            return PieceFailed;
    }
    return Done;
}

bool DeviceFileStore::sendPiece(const QByteArray &piece, bool more, int waitMs)
{
    ProcLinkManage *link = ProcLinkManage::getInstance();
    QByteArray reply;
    RefusalWatch watch(link, piece);
    if (link->sendData(piece, true, reply, waitMs, ProcLinkManage::RequestKind::Payload))
        return true;
    // Left unanswered while more is announced, the processor keeps waiting for the rest and would
    // take the next commands as its bytes. Over TCP the connection is reset, which ends the
    // transfer there (the link reconnects as after any drop).
    if (more && !watch.refused() && link->m_bTcp) {
        if (QTcpSocket *socket = link->findChild<QTcpSocket *>()) {
            qCWarning(lcProcLink) << "a piece of a transfer was not answered; resetting the connection";
            socket->abort();
        }
    }
    return false;
}

DeviceFileStore::Result DeviceFileStore::read(const QString &name, QByteArray &content)
{
    content.clear();
    ProcLinkManage *link = ProcLinkManage::getInstance();
    if (!ProcLinkManage::isCommandText(name)) {
        qCWarning(lcProcLink) << "device file name holds line or brace characters; nothing sent";
        return NotAnswered;
    }
    const QByteArray command = QStringLiteral("{File:R,%1}\r\n").arg(name).toUtf8();
    QByteArray reply;
    RefusalWatch watch(link, command);
    if (!link->sendData(command, true, reply, link->timings().commandWait))
        return watch.refused() ? Refused : NotAnswered;
    content = contentOfReply(reply, command);
    return Done;
}

QByteArray DeviceFileStore::contentOfReply(const QByteArray &reply, const QByteArray &command)
{
    // The reply line is the first line that answers the command; lines before
    // it are skipped or reports, and the file's bytes (which may hold CR LF)
    // start right behind its CR LF.
    const QString text = commandText(command);
    int from = 0;
    while (true) {
        const int eol = reply.indexOf(kLineEnd, from);
        if (eol < 0)
            return QByteArray();
        const QByteArray piece = reply.mid(from, eol - from);
        from = eol + kLineEnd.size();
        if (piece.isEmpty())
            continue;
        const QJsonObject object = lineObject(piece);
        if (!isNumber(object.value(QLatin1String("success")), 1))
            continue;
        const QJsonValue message = object.value(QLatin1String("message"));
        if (message.isString() && message.toString() == QLatin1String("Subscribe"))
            continue;
        const QJsonValue data = object.value(QLatin1String("data"));
        if (isSet(data) && data.toString() != text)
            continue;
        const QJsonValue length = object.value(QLatin1String("filelen"));
        const double announced = isSet(length) ? length.toDouble() : 0;
        const qint64 available = reply.size() - from;
        const int size = int(qBound<double>(0, announced, double(available)));
        if (size <= kHeaderSize)
            return QByteArray();
        return reply.mid(from + kHeaderSize, size - kHeaderSize);
    }
}

void DeviceFileStore::setUp(QDataStream &stream)
{
    stream.setVersion(QDataStream::Qt_5_13);
    stream.setByteOrder(QDataStream::BigEndian);
}

qint32 DeviceFileStore::versionWord(const QString &version)
{
    const QStringList parts = version.split(QLatin1Char('.'));
    quint32 word = 0;
    for (int i = 0; i < 4; ++i) {
        const quint32 part = i < parts.size() ? parts.at(i).toUInt() : 0;
        word |= (part & 0xF) << (8 * (3 - i));
    }
    return qint32(word);
}

qint64 DeviceFileStore::remaining(const QDataStream &stream)
{
    const QIODevice *device = stream.device();
    if (!device)
        return 0;
    return qMax<qint64>(0, device->size() - device->pos());
}

bool isWritable(DeviceListStatus status)
{
    return status == DeviceListStatus::Loaded || status == DeviceListStatus::NoFile
        || status == DeviceListStatus::Replaced;
}
