/*
 * Carries one announced byte transfer over the shared link: begin sends the command, then each
 * send passes a piece and waits for its answer. Both sort the outcome of sendRequest; a missing
 * answer leads to abandon, which may drop the TCP connection. m_sent tracks what went out, and
 * m_failed makes send turn down further pieces. run does all of this for bytes held in memory.
 */
#include "RawTransfer.h"

#include "ProcLinkLog.h"
#include "ProcLinkManage.h"

#include <QTcpSocket>

RawTransfer::RawTransfer(qint64 size, int waitMs)
    : m_size(qMax<qint64>(0, size))
    , m_wait(waitMs < 0 ? ProcLinkManage::getInstance()->timings().commandWait : waitMs)
{
}

RawTransfer::Result RawTransfer::begin(const QByteArray &command)
{
    QByteArray reply;
    switch (ProcLinkManage::getInstance()->sendRequest(command, reply, m_wait)) {
    case ProcLinkManage::Outcome::Answered:
        return Done;
    case ProcLinkManage::Outcome::Refused:
        // A refusal is an answer: the processor expects no bytes, so the connection can stay.
        m_failed = true;
        return Refused;
    case ProcLinkManage::Outcome::Unanswered:
        abandon("the command of a transfer was not answered");
        return NotAnswered;
    case ProcLinkManage::Outcome::NotSent:
        break;
    }
    m_failed = true;
    return NotAnswered;
}

bool RawTransfer::send(const QByteArray &piece)
{
    if (m_failed)
        return false;
    QByteArray reply;
    // Pieces go as raw payload: the link logs them by size only, whatever their first byte.
    const ProcLinkManage::Outcome outcome =
        ProcLinkManage::getInstance()->sendRequest(piece, reply, m_wait, ProcLinkManage::RequestKind::Payload);
    // Counted even when unanswered, because abandon relies on remaining(). Of 2048 bytes in pieces
    // of 1024, a silent first piece leaves 1024 and resets TCP; a silent second leaves 0 and does
    // not.
    if (outcome != ProcLinkManage::Outcome::NotSent)
        m_sent += piece.size();
    if (outcome == ProcLinkManage::Outcome::Answered)
        return true;
    if (outcome == ProcLinkManage::Outcome::Unanswered)
        abandon("a piece of a transfer was not answered");
    m_failed = true;
    return false;
}

void RawTransfer::abandon(const char *what)
{
    m_failed = true;
    // The last piece answered late leaves the processor with every byte: nothing waits.
    if (remaining() <= 0)
        return;
    ProcLinkManage *link = ProcLinkManage::getInstance();
    if (!link->isTcpLink()) {
        qCWarning(lcProcLink, "%s on a serial link; the processor may take what comes next as its bytes", what);
        return;
    }
    if (QTcpSocket *socket = link->findChild<QTcpSocket *>()) {
        qCWarning(lcProcLink, "%s; resetting the connection", what);
        socket->abort();
    }
}

RawTransfer::Result RawTransfer::run(const QByteArray &command, const QByteArray &bytes, int pieceSize, int waitMs)
{
    RawTransfer transfer(bytes.size(), waitMs);
    const Result begun = transfer.begin(command);
    if (begun != Done)
        return begun;
    // At least 1, or the loop would not advance. With 1024, 2500 bytes go as 1024, 1024 and 452;
    // empty bytes end after the command.
    const int step = qMax(1, pieceSize);
    for (int at = 0; at < bytes.size(); at += step) {
        if (!transfer.send(bytes.mid(at, step)))
            return PieceFailed;
    }
    return Done;
}
