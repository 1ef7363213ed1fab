/*
 * Moves named files to and from the processor as an 18-byte header of zeros followed by the
 * content, so callers see the content alone. write() announces the stored size in one command and
 * then hands the bytes over in pieces through a RawTransfer, while read() sends one request and
 * leaves it to contentOfReply() to find the answering line and cut the file out of the bytes
 * behind it. Both refuse a name that is no command text before anything is sent. The stream
 * helpers fix the format that the device list files are written and read in.
 */
#include "DeviceFileStore.h"

#include "ProcLinkLog.h"
#include "ProcLinkManage.h"
#include "RawTransfer.h"

#include <QDataStream>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace {

const QByteArray kLineEnd("\r\n");

// Text that is no JSON object gives an empty object, which then fails the "success" test in
// contentOfReply().
QJsonObject lineObject(const QByteArray &line)
{
    return QJsonDocument::fromJson(line).object();
}

// Only a JSON number counts: "1" as a string or true does not match 1.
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

} // namespace

DeviceFileStore::Result DeviceFileStore::write(const QString &name, const QByteArray &content)
{
    if (!ProcLinkManage::isCommandText(name)) {
        qCWarning(lcProcLink) << "device file name holds line, brace or control characters; nothing sent";
        return NotAnswered;
    }
    // The announced size includes the header: 2000 bytes of content make a payload of 2018, sent
    // as pieces of 1024 and 994. Empty content still sends the 18 header bytes.
    QByteArray payload(kHeaderSize, '\0');
    payload.append(content);
    // Built in one go: a "%1" in the name stays text.
    const QByteArray command =
        (QStringLiteral("{File:W,") + name + QLatin1Char(',') + QString::number(payload.size()) + QStringLiteral("}\r\n"))
            .toUtf8();
    RawTransfer transfer(payload.size());
    switch (transfer.begin(command)) {
    case RawTransfer::Done:
        break;
    case RawTransfer::Refused:
        return Refused;
    default:
        return NotAnswered;
    }
    for (int offset = 0; offset < payload.size(); offset += kPieceSize) {
        const QByteArray piece = payload.mid(offset, kPieceSize);
        // Pieces go as raw payload: the link logs them by size only, also one
        // that starts with a brace (inside an account's password, say).
        if (piece.startsWith('{'))
            qCDebug(lcProcLink, "file piece at %d, %d bytes", offset, int(piece.size()));
        if (!transfer.send(piece))
            return PieceFailed;
    }
    return Done;
}

DeviceFileStore::Result DeviceFileStore::read(const QString &name, QByteArray &content)
{
    // Cleared first, so a refused or unanswered read never leaves the caller's earlier bytes
    // behind.
    content.clear();
    ProcLinkManage *link = ProcLinkManage::getInstance();
    if (!ProcLinkManage::isCommandText(name)) {
        qCWarning(lcProcLink) << "device file name holds line, brace or control characters; nothing sent";
        return NotAnswered;
    }
    const QByteArray command = (QStringLiteral("{File:R,") + name + QStringLiteral("}\r\n")).toUtf8();
    QByteArray reply;
    switch (link->sendRequest(command, reply, link->timings().commandWait)) {
    case ProcLinkManage::Outcome::Answered:
        // Done means that the processor answered; the content may still be empty when the reply
        // holds no more than a header.
        content = contentOfReply(reply, command);
        return Done;
    case ProcLinkManage::Outcome::Refused:
        return Refused;
    default:
        return NotAnswered;
    }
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
        // An echoed command has to equal the sent one in full, its CR LF included. A reply without
        // "data" is accepted, while a "data" that is no string reads as empty text and is skipped.
        const QJsonValue data = object.value(QLatin1String("data"));
        if (isSet(data) && data.toString() != text)
            continue;
        const QJsonValue length = object.value(QLatin1String("filelen"));
        const double announced = isSet(length) ? length.toDouble() : 0;
        const qint64 available = reply.size() - from;
        // Clamped as a double before the cast, so a negative or huge "filelen" cannot overflow the
        // int or reach past the buffer. With 50 announced and 40 bytes present, size is 40 and 22
        // content bytes are returned.
        const int size = int(qBound<double>(0, announced, double(available)));
        if (size <= kHeaderSize)
            return QByteArray();
        return reply.mid(from + kHeaderSize, size - kHeaderSize);
    }
}

// Writer and reader must both call this before the first value; changing either setting makes
// files already stored on the processor unreadable.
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
    // NotLoaded, LinkFailed and Corrupt are left out: in these states the file may hold records
    // the list does not know, and a rewrite would lose them.
    return status == DeviceListStatus::Loaded || status == DeviceListStatus::NoFile
        || status == DeviceListStatus::Replaced;
}
