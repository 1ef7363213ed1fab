// Processor discovery by UDP on the local networks, and the network settings of the processor.

#include "ProcLinkManage.h"

#include "Helper.h"
#include "ModelJson.h"
#include "ProcLinkLog.h"
#include "ProcLinkReply.h"

#include <QJsonDocument>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QUdpSocket>

using namespace ModelJson;

// The target is read at each send, so it can be changed at any time.
void ProcLinkManage::setBroadcastTarget(const QHostAddress &address, quint16 port)
{
    m_broadcastAddress = address;
    m_nBroadcastPort = port;
}

// Must be called before initBroadcast: the port is read only while binding, and a completed
// initialisation is not repeated.
void ProcLinkManage::setBroadcastBindPort(quint16 port)
{
    m_nBroadcastBindPort = port;
}

// Opens one socket for each local LAN address and one more on any IPv4 address, all on the same
// port. The sockets belong to this object and stay in m_listUdpSocket, which sendDataBroadcast and
// readDataBroadcast both walk through.
void ProcLinkManage::initBroadcast()
{
    // A function-local static is one per process, so the set-up runs once, not once per object.
    static bool m_bInitBroadcast = false;
    if (m_bInitBroadcast)
        return;
    // Sharing is needed because the address-bound sockets and the one on any address use the same
    // port.
    const auto mode = QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint;
    const QList<QHostAddress> addresses = QNetworkInterface::allAddresses();
    for (const QHostAddress &address : addresses) {
        bool ok = false;
        const quint32 ipv4 = address.toIPv4Address(&ok);
        if (!ok || !Helper::isLanIP(ipv4))
            continue;
        auto *socket = new QUdpSocket(this);
        // The socket is listed before it is bound, so one whose bind fails still takes part in
        // sending; it just gets no read handler.
        m_listUdpSocket.append(socket);
        if (socket->bind(address, m_nBroadcastBindPort, mode)) {
            qCDebug(lcProcLink).noquote() << QStringLiteral("UDP监听%1成功").arg(address.toString());
            connect(socket, &QUdpSocket::readyRead, this, [this, socket] { readDataBroadcast(socket); });
        } else {
            qCDebug(lcProcLink).noquote()
                << QStringLiteral("监听%1失败：%2").arg(address.toString(), socket->errorString());
        }
    }
    auto *any = new QUdpSocket(this);
    m_listUdpSocket.append(any);
    if (any->bind(QHostAddress::AnyIPv4, m_nBroadcastBindPort, mode))
        qCDebug(lcProcLink).noquote() << QStringLiteral("UDP监听%1成功").arg(QString());
    else
        qCDebug(lcProcLink).noquote() << QStringLiteral("监听%1失败：%2").arg(QString(), any->errorString());
    connect(any, &QUdpSocket::readyRead, this, [this, any] { readDataBroadcast(any); });
    m_bInitBroadcast = true;
}

// Sends through every socket so that the datagram leaves on each local network. One complete send
// is enough for true; false means that all failed or that initBroadcast has not run yet.
bool ProcLinkManage::sendDataBroadcast(const QByteArray &data)
{
    if (m_listUdpSocket.isEmpty()) {
        qCWarning(lcProcLink) << "广播接口未初始化";
        return false;
    }
    qCDebug(lcProcLink, "UDP发送数据：%s", untilNul(data).constData());
    bool result = false;
    for (QUdpSocket *socket : qAsConst(m_listUdpSocket)) {
        if (socket->writeDatagram(data, m_broadcastAddress, m_nBroadcastPort) == data.size())
            result = true;
        else
            qCDebug(lcProcLink).noquote() << QStringLiteral("UDP发送数据失败：%1").arg(socket->errorString());
    }
    return result;
}

// Returns only whether the query left. Answers arrive later through readDataBroadcast, which emits
// findDevice for each processor entry.
bool ProcLinkManage::searchDevice()
{
    return sendDataBroadcast(QByteArrayLiteral("{Qnet}\r\n"));
}

namespace {

// Network settings go into a comma-separated command: check every field first.
bool isValidNetCfg(const NET_SDK::_NET_CFG &cfg)
{
    // Anchored at the very end: "$" alone would let a trailing line feed through.
    static const QRegularExpression mac(
        QRegularExpression::anchoredPattern(QStringLiteral("([0-9A-Fa-f]{2}[:-]){5}[0-9A-Fa-f]{2}")));
    if (!Helper::isIP(cfg.ip) || !Helper::isIP(cfg.submask) || !Helper::isIP(cfg.gateway)) {
        qCWarning(lcProcLink) << "network settings refused: an address is not a dotted IPv4 text";
        return false;
    }
    if (!mac.match(cfg.mac).hasMatch()) {
        qCWarning(lcProcLink) << "network settings refused: the MAC address is not six hex pairs";
        return false;
    }
    if (cfg.port < 1 || cfg.port > 65535) {
        qCWarning(lcProcLink) << "network settings refused: port" << cfg.port << "is out of range";
        return false;
    }
    return true;
}

QByteArray setNetCommand(const NET_SDK::_NET_CFG &cfg)
{
    // The five texts are filled in by a single arg call, so a percent sign inside a value is not
    // taken for another placeholder. The line end is part of the command, which lets broadcast and
    // direct link share the same bytes.
    return QStringLiteral("{Setnet:%1,%2,%3,%4,%5}\r\n")
        .arg(cfg.ip, cfg.mac, cfg.submask, cfg.gateway, QString::number(cfg.port))
        .toUtf8();
}

// Overwrites all five fields: a missing text becomes empty and a missing port 0.
void fillNetCfg(const QJsonObject &netprop, NET_SDK::_NET_CFG *cfg)
{
    cfg->ip = netprop.value(QLatin1String("ip")).toString();
    cfg->port = netprop.value(QLatin1String("port")).toInt();
    cfg->submask = netprop.value(QLatin1String("submask")).toString();
    cfg->gateway = netprop.value(QLatin1String("gateway")).toString();
    cfg->mac = netprop.value(QLatin1String("mac")).toString();
}

} // namespace

// True means that the datagram was sent, not that a processor took the settings. The cached
// settings stay as they are.
bool ProcLinkManage::setNetCfgBroadcast(const NET_SDK::_NET_CFG &cfg)
{
    if (!isValidNetCfg(cfg))
        return false;
    return sendDataBroadcast(setNetCommand(cfg));
}

bool ProcLinkManage::setDisconnectFlagBroadcast(const QString &address)
{
    if (!isCommandText(address)) {
        qCWarning(lcProcLink) << "disconnect notice refused: the address holds line, brace or control characters";
        return false;
    }
    return sendDataBroadcast(QStringLiteral("{Disconnect:%1}\r\n").arg(address).toUtf8());
}

void ProcLinkManage::readDataBroadcast(QUdpSocket *socket)
{
    // Read every pending datagram: one notice may stand for several.
    while (socket->hasPendingDatagrams()) {
        // pendingDatagramSize can be -1, which qMax turns into an empty buffer instead of a
        // negative size.
        QByteArray datagram(static_cast<int>(qMax<qint64>(socket->pendingDatagramSize(), 0)), '\0');
        QHostAddress from;
        quint16 fromPort = 0;
        const qint64 size = socket->readDatagram(datagram.data(), datagram.size(), &from, &fromPort);
        // Leaving the loop on a read error prevents it from spinning on a datagram that cannot be
        // read.
        if (size < 0)
            break;
        datagram.resize(static_cast<int>(size));

        // A broadcast also comes back to the machine that sent it. Datagrams from one of the
        // sockets' own addresses are skipped; the tolerant comparison also matches an IPv4 address
        // written in its IPv6-mapped form.
        bool own = false;
        for (QUdpSocket *local : qAsConst(m_listUdpSocket)) {
            if (local->localAddress().isEqual(from, QHostAddress::TolerantConversion)) {
                own = true;
                break;
            }
        }
        if (own)
            continue;
        qCDebug(lcProcLink).noquote() << "data-recv-udp:" << from.toString() << fromPort
                                      << QString::fromUtf8(loggable(datagram));
        const QString text = QString::fromLocal8Bit(untilNul(datagram));
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        for (const QString &line : lines) {
            const QString trimmed = line.trimmed();
            if (trimmed.isEmpty())
                continue;
            // Every line is parsed alone. One that is not a JSON object gives an empty object, has
            // no netprop and is skipped, so it does not spoil the others.
            const QJsonObject object = QJsonDocument::fromJson(trimmed.toUtf8()).object();
            const QJsonValue netprop = object.value(QLatin1String("netprop"));
            if (!present(netprop))
                continue;
            // Each find gets its own shared record, so a receiver can keep it after the loop has
            // moved on.
            QSharedPointer<NET_SDK::NET_CFG> cfg(new NET_SDK::NET_CFG);
            fillNetCfg(netprop.toObject(), cfg.data());
            emit findDevice(cfg);
        }
    }
}


// Asks the processor with its own reply wait, heartReplyWait, and leaves the cache alone. The
// first netprop of the reply wins, and on false the caller's record is unchanged.
bool ProcLinkManage::getNetCfg(NET_SDK::_NET_CFG *out)
{
    if (!out)
        return false;
    const Reply reply = request(QStringLiteral("{Qnet}"), m_timings.heartReplyWait);
    if (!reply)
        return false;
    for (const QJsonObject &object : reply.objects()) {
        const QJsonValue netprop = object.value(QLatin1String("netprop"));
        if (!present(netprop))
            continue;
        fillNetCfg(netprop.toObject(), out);
        return true;
    }
    return false;
}

bool ProcLinkManage::setNetCfg(const NET_SDK::_NET_CFG &cfg)
{
    if (!isValidNetCfg(cfg))
        return false;
    const Reply reply = requestBytes(setNetCommand(cfg));
    if (!reply)
        return false;
    // The cache takes the new settings only after the processor has replied successfully.
    m_cache.netCfg() = cfg;
    return true;
}

// Returns a pointer to the record inside the cache, or null when the query fails. A later query
// resets that same record, so copy the values to keep them.
const NET_SDK::_NET_CFG *ProcLinkManage::getNetCfg(bool force)
{
    NET_SDK::_NET_CFG &cfg = m_cache.netCfg();
    if (!force && m_cache.isLoaded(DeviceCache::NetCfg))
        return &cfg;
    m_cache.setLoaded(DeviceCache::NetCfg, false);
    // Resetting before the request means that neither a failure nor a reply without netprop leaves
    // old settings behind. The latter still counts as loaded and returns the default record.
    cfg = NET_SDK::_NET_CFG();
    const Reply reply = request(QStringLiteral("{Qnet}"));
    if (!reply)
        return nullptr;
    for (const QJsonObject &object : reply.objects()) {
        if (!present(object, "netprop"))
            continue;
        const QJsonObject netprop = object.value(QLatin1String("netprop")).toObject();
        cfg.ip = text(netprop, "ip");
        cfg.mac = text(netprop, "mac");
        cfg.submask = text(netprop, "submask");
        cfg.gateway = text(netprop, "gateway");
        cfg.port = integer(netprop, "port");
    }
    m_cache.setLoaded(DeviceCache::NetCfg, true);
    return &cfg;
}
