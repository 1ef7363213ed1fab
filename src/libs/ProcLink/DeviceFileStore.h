#pragma once

#include "proclink_export.h"

#include <QByteArray>
#include <QString>

class QDataStream;

// The processor's store of named files, reached over the command link:
// "{File:W,<name>,<size>}" followed by the stored form in 1024-byte pieces, and
// "{File:R,<name>}" whose reply line announces "filelen" raw bytes behind it.
// The stored form is an 18-byte header of zeros followed by the content.
class PROCLINK_EXPORT DeviceFileStore
{
public:
    DeviceFileStore() = delete;

    enum Result {
        Done,        // written, or read
        Refused,     // the processor answered the command with "success" 0
        NotAnswered, // not sent or no answer: closed or busy link, time-out
        PieceFailed, // write only: the command was accepted, a piece was not
    };

    static constexpr int kHeaderSize = 18;
    static constexpr int kPieceSize = 1024;

    // The pieces go through a RawTransfer: one left unanswered with more to come resets the link.
    static Result write(const QString &name, const QByteArray &content);
    static Result read(const QString &name, QByteArray &content);

    // The content of a "{File:R" reply buffer: the "filelen" bytes behind the
    // reply line, without the store header. Empty when there are 18 or fewer.
    static QByteArray contentOfReply(const QByteArray &reply, const QByteArray &command);

    // Stream conventions of the device list files: Qt 5.13 format, big-endian.
    static void setUp(QDataStream &stream);
    // "a.b.c.d" packed four bits a part: "1.0.0.0" is 0x01000000.
    static qint32 versionWord(const QString &version);
    // Bytes a read stream on a byte array still holds (for checking record counts).
    static qint64 remaining(const QDataStream &stream);
};

// Why a list manager's last load ended as it did. A whole-file rewrite is
// allowed only when the manager knows what the file holds: it was read, it is
// absent, or the caller replaced the whole list (clear, then add).
enum class DeviceListStatus {
    NotLoaded,  // not read since start
    Loaded,     // read with records, or written since
    NoFile,     // the processor refused the read, or the file holds no records
    LinkFailed, // the read was not sent or not answered (closed or busy link, time-out)
    Corrupt,    // wrong magic number or version word, or records cut short
    Replaced,   // emptied by clear() for a whole-list replacement
};

PROCLINK_EXPORT bool isWritable(DeviceListStatus status);
