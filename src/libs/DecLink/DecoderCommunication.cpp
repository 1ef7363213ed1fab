/*
 * Talks to the decoder card over one TCP socket in a strict request and reply pattern: a request
 * is a fixed-size head with an optional body, and the caller blocks until the matching reply, a
 * refusal or a timeout. The public getters and setters go through query() or command() to
 * sendData(), which keeps requests from overlapping, and on to exchange(), which does the socket
 * traffic. connectTcpServer() must succeed first. A heartbeat timer, restarted after each request,
 * fills the quiet periods and closes the link after three failed attempts in a row.
 */
#include "DecoderCommunication.h"

#include "DecLinkLog.h"

#include "DecoderProto.pb.h"
#include "LoginRequestProto.pb.h"
#include "NetworkConfigProto.pb.h"
#include "VideoSourceProto.pb.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QNetworkProxy>
#include <QSettings>
#include <QTcpSocket>

using com::kq::protobuf::Decoder;
using com::kq::protobuf::NetworkConfig;
using com::kq::protobuf::VersionInfo;
using com::kq::protobuf::VideoSource;
using com::kq::protobuf::VideoSourceGroup;
using com::kq::protobuf::VideoSourceGroupManage;

namespace {

constexpr char LoginCredentialDefault[] = "qovet";

// The result is a copy, so the local string may go. A message with no field set gives an empty
// array, which command() sends as a head alone.
QByteArray serialize(const google::protobuf::MessageLite &message)
{
    std::string bytes;
    message.SerializeToString(&bytes);
    return QByteArray(bytes.data(), int(bytes.size()));
}

// On false the message may hold the fields read so far, so its content must not be used.
bool parse(google::protobuf::MessageLite *message, const QByteArray &body)
{
    message->Clear();
    return message->ParseFromArray(body.constData(), body.size());
}

// MSG_ID is left alone here; exchange() stamps it on its own copy of the head.
DECODER_MSG_HEAD_T makeHead(quint8 type, quint8 subtype, int size = 0)
{
    DECODER_MSG_HEAD_T head;
    head.MSG_TYPE = type;
    head.MSG_SUBTYPE = subtype;
    head.MSG_SIZE = quint32(size);
    return head;
}

// Read anew at every login, so a changed setting takes effect with the next connection.
QString loginCredential()
{
    const QSettings settings(QStringLiteral("zq"), QStringLiteral("Tessellon"));
    return settings.value(QLatin1String(DecoderCommunication::LoginCredentialKey), QLatin1String(LoginCredentialDefault))
        .toString();
}

} // namespace

const char *const DecoderCommunication::LoginCredentialKey = "Decoder/LoginCredential";
const char *const DecoderCommunication::PortKey = "Decoder/Port";

// A missing key gives DefaultPort silently; a value such as 0, 70000 or "abc" gives it with a
// warning.
quint16 DecoderCommunication::configuredPort()
{
    const QSettings settings(QStringLiteral("zq"), QStringLiteral("Tessellon"));
    if (!settings.contains(QLatin1String(PortKey)))
        return DefaultPort;
    bool ok = false;
    const int port = settings.value(QLatin1String(PortKey)).toInt(&ok);
    if (ok && port >= 1 && port <= 65535)
        return quint16(port);
    qCWarning(lcDecLink).noquote() << PortKey << "is no port number:" << settings.value(QLatin1String(PortKey)).toString()
                                   << "- using" << DefaultPort;
    return DefaultPort;
}

bool DecoderCommunication::connectTcpServer(const QString &host)
{
    return connectTcpServer(host, configuredPort());
}

// The first call builds the object, and its socket and timer then belong to the calling thread;
// requests have to be made from that thread.
DecoderCommunication *DecoderCommunication::getInstance()
{
    static DecoderCommunication instance;
    return &instance;
}

DecoderCommunication::DecoderCommunication(QObject *parent)
    : QObject(parent)
{
    initData();
    initConnect();
    initConfig();
    initTcpSocket();
}

DecoderCommunication::~DecoderCommunication()
{
    heartTimer.stop();
    tcpSocket->deleteLater();
}

void DecoderCommunication::initData()
{
    heartTimer.setInterval(m_timing.heartIntervalMs);
    heartMissCount = 0;
}

void DecoderCommunication::initConnect()
{
    connect(&heartTimer, &QTimer::timeout, this, &DecoderCommunication::keepLife);
}

void DecoderCommunication::initConfig()
{
}

void DecoderCommunication::initTcpSocket()
{
    tcpSocket = new QTcpSocket(this);
    tcpSocket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // Connects directly even when the application has a proxy configured.
    tcpSocket->setProxy(QNetworkProxy::NoProxy);
    // A link dropped by the other side ends in disconnect(), which stops the heartbeat and tells
    // the listeners.
    connect(tcpSocket, &QTcpSocket::disconnected, this, &DecoderCommunication::disconnect);
    connect(tcpSocket, &QTcpSocket::errorOccurred, this,
            [this](QAbstractSocket::SocketError error) { onSocketError(error); });
    connect(tcpSocket, &QTcpSocket::readyRead, this, &DecoderCommunication::readData);
}

// A running heartbeat timer starts over with the new interval; the other waits are read from
// m_timing when the next connection or request begins.
void DecoderCommunication::setTiming(const DecoderTiming &timing)
{
    m_timing = timing;
    heartTimer.setInterval(m_timing.heartIntervalMs);
}

// Returns true only once the login has been accepted, and blocks until then: up to connectMs for
// the socket, then for the login exchange.
bool DecoderCommunication::connectTcpServer(const QString &host, quint16 port)
{
    // Drops an existing link without emitting disconnected(): only disconnect() emits it, and it
    // returns early once isConnected is false.
    closeConnection();
    // A previous attempt that never connected may still be pending.
    if (tcpSocket->state() != QAbstractSocket::UnconnectedState)
        tcpSocket->abort();

    tcpSocket->connectToHost(host, port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    if (!tcpSocket->waitForConnected(m_timing.connectMs)) {
        qCWarning(lcDecLink) << "connectToHost timeout" << host << port;
        tcpSocket->abort();
        return false;
    }
    qCInfo(lcDecLink) << "connectToHost" << host << port;
    // Set before the login, because sendData() refuses every request while this is false. Each
    // failure after this point must therefore go through closeConnection().
    isConnected = true;
    qCInfo(lcDecLink).noquote() << QStringLiteral("用户登录");

    com::kq::protobuf::LoginRequest login;
    const QByteArray credential = loginCredential().toUtf8();
    login.set_username(credential.constData(), size_t(credential.size()));
    login.set_password(credential.constData(), size_t(credential.size()));
    const QByteArray body = serialize(login);
    const int result = sendData(makeHead(DECODER_MSG_LOGIN, 0, body.size()), body, m_timing.requestMs);
    if (result == DECODER_SEND_OK) {
        qCInfo(lcDecLink).noquote() << QStringLiteral("登录验证成功！");
        heartMissCount = 0;
        emit connected();
        startHeart();
        return true;
    }

    // exchange() hands the card's return code back unchanged, which is why the two login refusals
    // can be told apart here.
    if (result == 31)
        qCWarning(lcDecLink).noquote() << QStringLiteral("用户不存在！");
    else if (result == 32)
        qCWarning(lcDecLink).noquote() << QStringLiteral("用户名密码错误！");
    else
        qCWarning(lcDecLink).noquote() << QStringLiteral("登录设备失败，错误码%1").arg(result);
    // Listeners hear nothing of this, as connected() was not emitted for this attempt.
    closeConnection();
    return false;
}

// Emits disconnected() once per link, since a repeated call finds isConnected false. The socket is
// closed before the signal, so a listener sees the link down and may connect again from its slot.
void DecoderCommunication::disconnect()
{
    stopHeart();
    if (!isConnected)
        return;
    qCInfo(lcDecLink) << "disconnect";
    closeConnection();
    emit disconnected();
}

void DecoderCommunication::closeConnection()
{
    stopHeart();
    if (!isConnected)
        return;
    qCInfo(lcDecLink) << "closeConnection";
    // Cleared first: aborting the socket re-enters disconnect() through its signals.
    isConnected = false;
    tcpSocket->flush();
    tcpSocket->abort();
    tcpSocket->close();
}

void DecoderCommunication::readData()
{
    // Bytes outside a request stay in the socket; the next request drops them.
}

void DecoderCommunication::onSocketError(int error)
{
    // Errors while connecting are left to connectTcpServer(), which reports them through its
    // return value.
    if (!isConnected)
        return;
    qCWarning(lcDecLink) << "socket error:" << tcpSocket->errorString() << error;
    // An expired wait does not end the link: the request returns its own timeout code, and a later
    // one may still succeed.
    if (error != QAbstractSocket::UnknownSocketError && error != QAbstractSocket::SocketTimeoutError)
        disconnect();
}

void DecoderCommunication::startHeart()
{
    heartTimer.start();
}

void DecoderCommunication::stopHeart()
{
    heartTimer.stop();
}

// Sends up to three heartbeats back to back. One success ends the tick; three failures close the
// link, after at least three full waits when the card is silent.
void DecoderCommunication::keepLife()
{
    if (!isConnected)
        return;
    // At most three attempts per tick; every failed attempt counts, whatever code it carried.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int result = sendData(makeHead(DECODER_MSG_HEARTBEAT, 0), m_timing.heartbeatMs);
        if (result == DECODER_SEND_OK) {
            heartMissCount = 0;
            return;
        }
        if (result == DECODER_SEND_LOCKED || !isConnected)
            return; // a request is in flight, or the link was closed under the heartbeat
        qCWarning(lcDecLink) << "HEART BEAT TIMEOUT";
        // Taken from the attempt number, not incremented: exchange() zeroes the counter whenever a
        // reply head arrives, even that of a refusal.
        heartMissCount = attempt + 1;
    }
    qCWarning(lcDecLink).noquote() << QStringLiteral("心跳超时");
    heartMissCount = 0;
    disconnect();
}

qint64 DecoderCommunication::nextMessageId()
{
    // Milliseconds since the epoch, kept strictly increasing so that a late reply to the
    // previous request of the same millisecond can never match.
    m_lastMessageId = qMax(QDateTime::currentMSecsSinceEpoch(), m_lastMessageId + 1);
    // Order also holds when the clock is set back: with 1000 used last and the clock at 990, the
    // next id is 1001.
    return m_lastMessageId;
}

// Returns DECODER_SEND_OK, a local failure code or the card's own return code. MSG_SIZE must equal
// the body's size. replyBody is written only when a reply body has arrived complete, so after a
// failure or an empty reply it keeps what the caller put in.
int DecoderCommunication::sendData(const DECODER_MSG_HEAD_T &head, const QByteArray &body,
                                   DECODER_MSG_HEAD_T &replyHead, QByteArray &replyBody, int waitMs)
{
    int check = DECODER_SEND_OK;
    if (head.MSG_SIZE != quint32(body.size()))
        check = DECODER_SEND_SIZE_MISMATCH;
    else if (!isConnected)
        check = DECODER_SEND_NOT_LOGGED_IN;
    else if (tcpSocket->state() != QAbstractSocket::ConnectedState)
        check = DECODER_SEND_SOCKET_DOWN;
    if (check != DECODER_SEND_OK) {
        qCWarning(lcDecLink) << "send data fail:" << check;
        return check;
    }

    // Must not block: exchange() runs the event loop, so a slot on the same thread can enter here
    // during a request, and lock() would then wait for itself. The inner call gets
    // DECODER_SEND_LOCKED instead and sends nothing.
    if (!requestMutex.tryLock()) {
        qCWarning(lcDecLink) << "QMutex tryLock false";
        return DECODER_SEND_LOCKED;
    }
    // Keeps the heartbeat from firing in the event loop that exchange() runs.
    stopHeart();
    const int result = exchange(head, body, replyHead, replyBody, waitMs);
    // A fresh quiet period after every request, also when the heartbeat was not running.
    if (isConnected)
        startHeart();
    requestMutex.unlock();
    return result;
}

// For requests where only the result code matters; reply head and body are thrown away.
int DecoderCommunication::sendData(const DECODER_MSG_HEAD_T &head, const QByteArray &body, int waitMs)
{
    DECODER_MSG_HEAD_T replyHead;
    QByteArray replyBody;
    return sendData(head, body, replyHead, replyBody, waitMs);
}

int DecoderCommunication::sendData(const DECODER_MSG_HEAD_T &head, int waitMs)
{
    return sendData(head, QByteArray(), waitMs);
}

// True as soon as one byte can be read, even if the deadline has passed by then or the socket has
// closed. The loop looks again after each wait, since waitForReadyRead() can fail before the time
// is up.
bool DecoderCommunication::waitForBytes(const QDeadlineTimer &deadline)
{
    while (tcpSocket->bytesAvailable() == 0) {
        const qint64 left = deadline.remainingTime();
        if (left <= 0 || tcpSocket->state() != QAbstractSocket::ConnectedState)
            return false;
        tcpSocket->waitForReadyRead(int(qMin<qint64>(left, INT_MAX)));
    }
    return true;
}

// Collects a body that arrives in pieces: for size 10 with 4 bytes present it takes 4, waits, then
// takes at most 6, leaving later bytes in the socket. Size 0 succeeds at once without waiting; on
// false the buffer holds the partial data.
bool DecoderCommunication::readExactly(QByteArray *buffer, quint32 size, const QDeadlineTimer &deadline)
{
    buffer->clear();
    while (quint32(buffer->size()) < size) {
        // Only what has arrived: read(n) would first allocate the n bytes the header announced.
        buffer->append(tcpSocket->read(qMin<qint64>(qint64(size) - buffer->size(), tcpSocket->bytesAvailable())));
        if (quint32(buffer->size()) == size)
            break;
        if (!waitForBytes(deadline))
            return false;
    }
    return true;
}

int DecoderCommunication::exchange(const DECODER_MSG_HEAD_T &head, const QByteArray &body,
                                   DECODER_MSG_HEAD_T &replyHead, QByteArray &replyBody, int waitMs)
{
    // Leftovers of an earlier request, for instance a reply that came after its timeout, would
    // otherwise be read as the start of this reply's head and shift everything after it.
    if (tcpSocket->bytesAvailable() > 0) {
        const QByteArray stale = tcpSocket->readAll();
        qCDebug(lcDecLink) << "data-recv readAll:" << stale.size();
    }

    DECODER_MSG_HEAD_T request = head;
    // Replaces any id the caller set; the reply is recognised by it further down.
    request.MSG_ID = nextMessageId();
    const QByteArray headBytesOut = DecoderFrame::encodeHead(request);
    qCDebug(lcDecLinkWire) << "tx head" << headBytesOut.toHex(' ');
    if (tcpSocket->write(headBytesOut) != DecoderFrame::HeadSize) {
        qCWarning(lcDecLink) << "send data-head fail:" << tcpSocket->errorString();
        return DECODER_SEND_WRITE_FAIL;
    }
    // Keeps the regular heartbeats out of the head logging; the wire category still shows their
    // bytes.
    const bool quiet = request.MSG_TYPE == DECODER_MSG_HEARTBEAT;
    if (!quiet) {
        qCDebug(lcDecLink).noquote() << QStringLiteral("send MSG_HEAD MSG_TYPE[%1] MSG_SUBTYPE[%2] MSG_SIZE[%3]")
                                            .arg(request.MSG_TYPE).arg(request.MSG_SUBTYPE).arg(request.MSG_SIZE);
    }
    if (request.MSG_SIZE != 0) {
        if (tcpSocket->write(body) != qint64(request.MSG_SIZE)) {
            qCWarning(lcDecLink) << "send data-body fail:" << tcpSocket->errorString();
            return DECODER_SEND_WRITE_FAIL;
        }
        qCDebug(lcDecLink).noquote() << QStringLiteral("send MSG_BODY MSG_TYPE[%1] MSG_SUBTYPE[%2] MSG_SIZE[%3]")
                                            .arg(request.MSG_TYPE).arg(request.MSG_SUBTYPE).arg(request.MSG_SIZE);
    }
    // Hands the buffered head and body to the network now, without waiting for the event loop.
    tcpSocket->flush();

    // A negative wait would mean "forever" to the deadlines below: it counts as no wait.
    const int wait = qMax(0, (request.MSG_TYPE == DECODER_MSG_CONTROL && request.MSG_SUBTYPE == DECODER_CONTROL_HOLD)
                                 ? m_timing.controlHoldMs
                                 : waitMs);
    // Replies to other requests are dropped; the one we wait for must start within this wait.
    const QDeadlineTimer replyDeadline(wait);
    // Each pass deals with one reply. In the first pass a byte already present is enough even with
    // a wait of 0; after a dropped reply the deadline also counts when more bytes are waiting. A
    // hold command uses controlHoldMs in place of the caller's wait.
    for (bool dropped = false;; dropped = true) {
        // A card that keeps sending replies to other requests cannot hold us past the wait.
        if (!waitForBytes(replyDeadline) || (dropped && replyDeadline.hasExpired())) {
            qCWarning(lcDecLink) << "recv data-return timeout";
            return DECODER_SEND_TIMEOUT;
        }

        // Head and body each get a fresh wait once the reply has started. With a wait of 2000 ms,
        // one slow reply can thus take nearly 6000 ms: 2000 to begin, 2000 for the head and 2000
        // for the body.
        const QDeadlineTimer headDeadline(wait);
        QTimer wake;
        wake.setSingleShot(true);
        // Entered only when part of a head has arrived. Unlike the other waits it runs the event
        // loop, so a slot may close the link meanwhile; hence isConnected is tested in each round.
        while (tcpSocket->bytesAvailable() < DecoderFrame::HeadSize && !headDeadline.hasExpired()
               && isConnected && tcpSocket->state() == QAbstractSocket::ConnectedState) {
            // Wakes on the socket or after at most 100 ms, whichever comes first.
            wake.start(int(qBound<qint64>(1, headDeadline.remainingTime(), 100)));
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
        wake.stop();

        // The loop may have ended by deadline or lost link, so a short read here is how an
        // incomplete head is noticed.
        const QByteArray headBytes = tcpSocket->read(DecoderFrame::HeadSize);
        if (headBytes.size() < DecoderFrame::HeadSize) {
            qCWarning(lcDecLink) << "recv data-return-head fail";
            return DECODER_SEND_REPLY_BROKEN;
        }
        qCDebug(lcDecLinkWire) << "rx head" << headBytes.toHex(' ');
        DecoderFrame::decodeHead(headBytes, &replyHead);
        // Any complete head counts as a sign of life, including one that answers another request.
        heartMissCount = 0;
        if (!quiet) {
            qCDebug(lcDecLink).noquote()
                << QStringLiteral("recv MSG_HEAD MSG_TYPE[%1] MSG_SUBTYPE[%2] MSG_RET_CODE[%3] MSG_SIZE[%4]")
                       .arg(replyHead.MSG_TYPE).arg(replyHead.MSG_SUBTYPE).arg(replyHead.MSG_RET_CODE)
                       .arg(replyHead.MSG_SIZE);
        }

        // Tested before any of the body is read, so an oversized length is never collected; a size
        // equal to the bound passes. Body bytes left in the socket are discarded at the start of
        // the next request.
        if (replyHead.MSG_SIZE > MaxReplyBodySize) {
            qCWarning(lcDecLink) << "recv MSG_BODY too large:" << replyHead.MSG_SIZE << "bound" << MaxReplyBodySize;
            return DECODER_SEND_BODY_TOO_LARGE;
        }

        // Id and type must both match. Until they do, replyHead holds the head of the foreign
        // reply and is overwritten in the next pass.
        const bool ours = replyHead.MSG_ID == request.MSG_ID && replyHead.MSG_TYPE == request.MSG_TYPE;
        if (!ours) {
            // A reply to something else: read past it and keep waiting for ours.
            QByteArray dropped;
            if (!readExactly(&dropped, replyHead.MSG_SIZE, QDeadlineTimer(wait))) {
                qCWarning(lcDecLink) << "recv data-return-body fail";
                return DECODER_SEND_REPLY_BROKEN;
            }
            qCWarning(lcDecLink) << "drop reply of another request: MSG_TYPE" << replyHead.MSG_TYPE << "MSG_ID"
                                 << replyHead.MSG_ID << "MSG_SIZE" << replyHead.MSG_SIZE;
            // Goes back to the original replyDeadline, which is not renewed.
            continue;
        }

        if (replyHead.MSG_RET_CODE != DECODER_SEND_OK) {
            // A refusal: its body (if any) is read past so it cannot pose as the next reply.
            QByteArray dropped;
            readExactly(&dropped, replyHead.MSG_SIZE, QDeadlineTimer(wait));
            // The refusal code is returned even if its body did not arrive in full, as the result
            // of the read above is not used.
            return replyHead.MSG_RET_CODE;
        }
        if (replyHead.MSG_SIZE == 0)
            return DECODER_SEND_OK;

        QByteArray buffer;
        if (!readExactly(&buffer, replyHead.MSG_SIZE, QDeadlineTimer(wait))) {
            qCWarning(lcDecLink) << "recv data-return-body fail";
            qCWarning(lcDecLink).noquote() << QStringLiteral("数据接收超时: %1").arg(tcpSocket->errorString());
            return DECODER_SEND_REPLY_BROKEN;
        }
        if (tcpSocket->bytesAvailable() > 0) {
            const QByteArray extra = tcpSocket->readAll();
            qCDebug(lcDecLink) << "recv extra bytes dropped:" << extra.size();
        }
        // Assigned only after the whole body is in, so the caller never receives a truncated one.
        replyBody = buffer;
        qCDebug(lcDecLink).noquote() << QStringLiteral("recv MSG_BODY MSG_TYPE[%1] MSG_SUBTYPE[%2] MSG_SIZE[%3]")
                                            .arg(replyHead.MSG_TYPE).arg(replyHead.MSG_SUBTYPE).arg(replyHead.MSG_SIZE);
        return DECODER_SEND_OK;
    }
}

// Sends a head without body. A refusal by the card and a local failure both come back as false;
// the code itself is only visible to callers of sendData().
bool DecoderCommunication::query(quint8 subtype, QByteArray *replyBody)
{
    DECODER_MSG_HEAD_T replyHead;
    return sendData(makeHead(DECODER_MSG_QUERY, subtype), QByteArray(), replyHead, *replyBody, m_timing.requestMs)
        == DECODER_SEND_OK;
}

bool DecoderCommunication::command(quint8 type, quint8 subtype, const QByteArray &body, int waitMs)
{
    const DECODER_MSG_HEAD_T head = makeHead(type, subtype, body.size());
    const int result = body.isEmpty() ? sendData(head, waitMs) : sendData(head, body, waitMs);
    return result == DECODER_SEND_OK;
}

// The card's colons in the MAC become dashes for the program, so AA:BB:CC turns into AA-BB-CC;
// setNetworkPara() reverses this.
bool DecoderCommunication::getNetworkPara(NetworkConfig *out)
{
    if (!out)
        return false;
    QByteArray body;
    if (!query(DECODER_QUERY_NETWORK, &body) || !parse(out, body)) {
        qCWarning(lcDecLink).noquote() << QStringLiteral("获取网络参数失败！");
        return false;
    }
    QString mac = QString::fromStdString(out->mac());
    if (mac.contains(QLatin1Char(':'))) {
        mac.replace(QLatin1Char(':'), QLatin1Char('-'));
        out->set_mac(mac.toStdString());
    }
    return true;
}

bool DecoderCommunication::setNetworkPara(const NetworkConfig &config)
{
    // Works on a copy, so the caller's configuration keeps its dashes.
    NetworkConfig sent = config;
    QString mac = QString::fromStdString(sent.mac());
    if (mac.contains(QLatin1Char('-'))) {
        mac.replace(QLatin1Char('-'), QLatin1Char(':'));
        sent.set_mac(mac.toStdString());
    }
    if (!command(DECODER_MSG_SETTING, DECODER_SET_NETWORK, serialize(sent), m_timing.requestMs)) {
        qCWarning(lcDecLink).noquote() << QStringLiteral("设置网络参数失败！");
        return false;
    }
    // The card takes its new address; talking to it again needs a new login.
    disconnect();
    return true;
}

// False means either a failed request, which leaves the output untouched, or a reply that does not
// parse; only the first is logged here.
bool DecoderCommunication::onvifSearch(VideoSourceGroup *out)
{
    if (!out)
        return false;
    QByteArray body;
    if (!query(DECODER_QUERY_ONVIF_SEARCH, &body)) {
        qCWarning(lcDecLink).noquote() << QStringLiteral("ONVIF搜索失败！");
        return false;
    }
    return parse(out, body);
}

bool DecoderCommunication::getVideoSource(VideoSourceGroupManage *out)
{
    if (!out)
        return false;
    QByteArray body;
    if (!query(DECODER_QUERY_VIDEO_SOURCE, &body)) {
        qCWarning(lcDecLink).noquote() << QStringLiteral("获取视频源失败！");
        return false;
    }
    return parse(out, body);
}

bool DecoderCommunication::setVideoSource(const VideoSourceGroupManage &groups)
{
    if (!command(DECODER_MSG_SETTING, DECODER_SET_VIDEO_SOURCE, serialize(groups), m_timing.requestMs)) {
        qCWarning(lcDecLink).noquote() << QStringLiteral("设置视频源失败！");
        return false;
    }
    return true;
}

// Takes the first filled entry with id 0 from the card's list. With ids 2, 0, 0 that is the second
// one; without a match the result is false and the output stays as it was.
bool DecoderCommunication::getDecoder(Decoder *out)
{
    if (!out)
        return false;
    QByteArray body;
    if (!query(DECODER_QUERY_DECODER, &body)) {
        qCWarning(lcDecLink).noquote() << QStringLiteral("获取解码器配置失败！");
        return false;
    }
    com::kq::protobuf::DecoderManage manage;
    if (!parse(&manage, body))
        return false;
    for (Decoder &decoder : *manage.mutable_decoders()) {
        // An entry with no field set also reads as id 0, so it has to be ruled out by its size.
        if (decoder.ByteSizeLong() == 0 || decoder.id() != 0)
            continue;
        out->Swap(&decoder); // not copied: a card's answer may hold up to the frame's 4 MiB
        if (!isValidWindowStyle(out->windowstyle())) {
            qCWarning(lcDecLink) << "decoder window style out of range 1..8:" << out->windowstyle();
            // An unknown style does not fail the call; 0 lies outside 1..8 and marks it as not
            // valid.
            out->set_windowstyle(0);
        }
        return true;
    }
    return false;
}

// Wraps the one decoder in the list message the card expects and waits configMs, not the usual
// requestMs.
bool DecoderCommunication::setDecoder(const Decoder &decoder)
{
    com::kq::protobuf::DecoderManage manage;
    *manage.add_decoders() = decoder;
    if (!command(DECODER_MSG_SETTING, DECODER_SET_DECODER, serialize(manage), m_timing.configMs)) {
        qCWarning(lcDecLink).noquote() << QStringLiteral("配置解码器失败！");
        return false;
    }
    return true;
}

// Sends a decoder that carries only its id and the style, with no channels.
bool DecoderCommunication::setWindowStyle(_DECODER_WINDOW_STYLE style)
{
    Decoder decoder;
    decoder.set_id(0);
    decoder.set_windowstyle(style);
    return setDecoder(decoder);
}

bool DecoderCommunication::setChannelVideoSource(int channel, const VideoSource &source)
{
    Decoder decoder;
    decoder.set_id(0);
    // The new channel belongs to the decoder message and is freed with it.
    com::kq::protobuf::Channel *bound = decoder.add_channels();
    bound->set_index(channel);
    *bound->add_videosources() = source;
    return setDecoder(decoder);
}

// Names the channel by index without a video source; the separate subtype distinguishes this from
// setDecoder().
bool DecoderCommunication::closeChannel(int channel)
{
    com::kq::protobuf::DecoderManage manage;
    Decoder *decoder = manage.add_decoders();
    decoder->set_id(0);
    decoder->add_channels()->set_index(channel);
    if (!command(DECODER_MSG_SETTING, DECODER_SET_CLOSE_CHANNEL, serialize(manage), m_timing.requestMs)) {
        qCWarning(lcDecLink).noquote() << QStringLiteral("配置解码器失败！");
        return false;
    }
    return true;
}

// The control value becomes the message subtype. For DECODER_CONTROL_HOLD exchange() waits
// controlHoldMs, whatever wait is passed here.
bool DecoderCommunication::ptzControl(_MSG_DECODER_CONTROL_TYPE control, const VideoSource &camera)
{
    if (!command(DECODER_MSG_CONTROL, quint8(control), serialize(camera), m_timing.requestMs)) {
        qCWarning(lcDecLink).noquote() << QStringLiteral("控制失败！");
        return false;
    }
    return true;
}

bool DecoderCommunication::getVersion(VersionInfo *out)
{
    if (!out)
        return false;
    QByteArray body;
    if (!query(DECODER_QUERY_VERSION, &body)) {
        qCWarning(lcDecLink).noquote() << QStringLiteral("获取版本信息失败！");
        return false;
    }
    return parse(out, body);
}

// True means the card accepted the command, not that it is back up. The link is not closed here;
// its loss shows through the socket's signals or a failing heartbeat.
bool DecoderCommunication::reboot()
{
    if (!command(DECODER_MSG_CONTROL, DECODER_CONTROL_REBOOT, QByteArray(), m_timing.requestMs)) {
        qCWarning(lcDecLink).noquote() << QStringLiteral("设备重启失败！");
        return false;
    }
    return true;
}

// As with reboot(), the link is left open after the card has accepted.
bool DecoderCommunication::restoreFactory()
{
    if (!command(DECODER_MSG_CONTROL, DECODER_CONTROL_RESTORE_FACTORY, QByteArray(), m_timing.requestMs)) {
        qCWarning(lcDecLink).noquote() << QStringLiteral("恢复出厂设置失败！");
        return false;
    }
    return true;
}

// The body is three raw bytes, not a protobuf message, with b before a: setViewMode(1, 2, 3) sends
// 02 01 03. Only the low byte of each value survives, so 258 goes out as 2.
bool DecoderCommunication::setViewMode(int a, int b, int c)
{
    QByteArray body;
    body.append(char(b & 0xFF));
    body.append(char(a & 0xFF));
    body.append(char(c & 0xFF));
    if (!command(DECODER_MSG_CONTROL, DECODER_CONTROL_VIEW_MODE, body, m_timing.requestMs)) {
        qCWarning(lcDecLink).noquote() << QStringLiteral("控制失败！");
        return false;
    }
    return true;
}
