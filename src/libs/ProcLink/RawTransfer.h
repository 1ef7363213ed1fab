#pragma once

#include "proclink_export.h"

#include <QByteArray>
#include <QtGlobal>

// Raw bytes that a command line announces to the processor (file contents, EDID blocks,
// external-control data, firmware packets): the command, then the bytes in pieces, each piece
// answered on its own. Until it has all the bytes announced, the processor takes whatever
// arrives as those bytes. So when the command or a piece is neither answered nor refused while
// more of the transfer is to come, the processor may still be waiting and would take the link's
// next commands as its bytes: the TCP connection is then reset, which ends the transfer on the
// processor's side (the link reconnects as after any drop). A serial link has no such reset.
class PROCLINK_EXPORT RawTransfer
{
public:
    enum Result {
        Done,        // sent, every request answered
        Refused,     // the processor refused the command ("success" 0)
        NotAnswered, // the command was not sent or not answered (closed or busy link, time-out)
        PieceFailed, // the command was accepted, a piece was not
    };

    // A transfer of `size` bytes behind its command; each request waits waitMs (the link's
    // command wait when negative).
    explicit RawTransfer(qint64 size, int waitMs = -1);

    // The command line (CR LF included) that announces the bytes.
    Result begin(const QByteArray &command);
    // The next piece of the bytes; false when it was not answered or refused.
    bool send(const QByteArray &piece);
    // Bytes announced and not sent yet.
    qint64 remaining() const { return m_size - m_sent; }

    // The whole transfer: the command, then bytes in pieces of at most pieceSize.
    static Result run(const QByteArray &command, const QByteArray &bytes, int pieceSize = 1024, int waitMs = -1);

private:
    // After a request that was neither answered nor refused.
    void abandon(const char *what);

    qint64 m_size = 0;
    qint64 m_sent = 0;
    int m_wait = 0;
    bool m_failed = false;
};
