/*
 * Counts live holds on the link so that reports wait behind them, and keeps a reply's bytes to be
 * parsed only on demand.
 */
#include "ProcLinkReply.h"

#include "ModelJson.h"

ProcLinkManage::ReportHold::ReportHold(ProcLinkManage *link)
    : m_link(link)
{
    ++m_link->m_nReplyHolds;
}

ProcLinkManage::ReportHold::ReportHold(ReportHold &&other) noexcept
    : m_link(other.m_link)
{
    // The emptied source no longer releases, so each counted hold is given back once.
    other.m_link = nullptr;
}

ProcLinkManage::ReportHold::~ReportHold()
{
    if (m_link)
        m_link->releaseReply();
}

QList<QJsonObject> ProcLinkManage::Reply::objects() const
{
    return ModelJson::objects(m_bytes);
}

void ProcLinkManage::Reply::take(QByteArray bytes, int payloadAt, int payloadSize)
{
    m_ok = true;
    m_bytes = std::move(bytes);
    m_payloadAt = payloadAt;
    m_payloadSize = payloadSize;
}
