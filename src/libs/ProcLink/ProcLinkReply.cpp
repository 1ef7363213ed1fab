#include "ProcLinkReply.h"

#include "ModelJson.h"

ProcLinkManage::Reply::Reply(ProcLinkManage *link)
    : m_link(link)
{
    ++m_link->m_nReplyHolds;
}

ProcLinkManage::Reply::Reply(Reply &&other) noexcept
    : m_link(other.m_link)
    , m_ok(other.m_ok)
    , m_bytes(std::move(other.m_bytes))
    , m_payloadAt(other.m_payloadAt)
    , m_payloadSize(other.m_payloadSize)
{
    other.m_link = nullptr;
}

ProcLinkManage::Reply::~Reply()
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
