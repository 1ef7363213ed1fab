#pragma once

// Internal to the library.

#include "ProcLinkManage.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>

// The answer to one request of a command function. While any Reply is alive, reports read behind
// a reply (and outside any request) wait, and apply when the last one is gone: a command function
// keeps its replies until it has written their result to the cache, so that the newer state the
// reports carry wins over the older one of the reply.
class ProcLinkManage::Reply
{
public:
    explicit Reply(ProcLinkManage *link);
    Reply(Reply &&other) noexcept;
    Reply(const Reply &) = delete;
    Reply &operator=(const Reply &) = delete;
    Reply &operator=(Reply &&) = delete;
    ~Reply();

    // The request succeeded: its reply arrived complete with "success" 1.
    explicit operator bool() const { return m_ok; }
    // The reply buffer as sendData gives it.
    const QByteArray &bytes() const { return m_bytes; }
    // The raw bytes behind the reply line's own CR LF: its "filelen" bytes, or all that came
    // behind it when it announces none.
    QByteArray payload() const { return m_bytes.mid(m_payloadAt, m_payloadSize); }
    // Each non-empty line of the reply (up to its first NUL) that is a JSON object, in order.
    QList<QJsonObject> objects() const;

private:
    friend class ProcLinkManage;
    void take(QByteArray bytes, int payloadAt, int payloadSize);

    ProcLinkManage *m_link;
    bool m_ok = false;
    QByteArray m_bytes;
    int m_payloadAt = 0;
    int m_payloadSize = 0;
};
