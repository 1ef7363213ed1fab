#pragma once

// Internal to the library.

#include "ProcLinkManage.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>

// While one lives, reports read behind a reply (and outside any request) wait; they apply when
// the last one is gone. A command function keeps one for as long as it has results to write to
// the cache, so that the newer state those reports carry wins over the older one of its replies.
class ProcLinkManage::ReportHold
{
public:
    explicit ReportHold(ProcLinkManage *link);
    ReportHold(ReportHold &&other) noexcept;
    ReportHold(const ReportHold &) = delete;
    ReportHold &operator=(const ReportHold &) = delete;
    ReportHold &operator=(ReportHold &&) = delete;
    ~ReportHold();

private:
    ProcLinkManage *m_link;
};

// The answer to one request of a command function; it holds the reports behind it as long as
// it lives (a ReportHold).
class ProcLinkManage::Reply
{
public:
    explicit Reply(ProcLinkManage *link) : m_hold(link) {}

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

    ReportHold m_hold;
    bool m_ok = false;
    QByteArray m_bytes;
    int m_payloadAt = 0;
    int m_payloadSize = 0;
};
