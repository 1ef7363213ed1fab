// The transport: the TCP and serial link, one request at a time under the request lock, the
// receive handler, the reports' order against the replies, heartbeat and reconnect.

#include "ProcLinkManage.h"

#include "Helper.h"
#include "HisiCommunication.h"
#include "ProcLinkLog.h"
#include "ProcLinkReply.h"
#include "ReplyScanner.h"
#include "ReportParser.h"

#include <QDeadlineTimer>
#include <QMetaEnum>
#include <QNetworkProxy>
#include <QTcpSocket>
#include <QUdpSocket>

#include <algorithm>
#include <climits>

// Sends one command at a time over TCP or serial and sorts what comes back into replies, reports
// and external-control data. Requests and the receive handler share m_mutex and only try it: a
// second request fails at once, and the handler leaves arriving bytes to the request in flight.
// Bytes go from the current device into m_scanner, and the kind of item it returns decides what
// happens next. Signals for external-control data and the reports read behind a reply wait until
// the lock is free. A drop, a close and a delayed reconnect are told apart by m_bConnected,
// m_bClosed and m_nLinkGeneration.
Q_LOGGING_CATEGORY(lcProcLink, "tessellon.proclink")

namespace {

// Requests whose bytes are file content (or may carry it) are logged by size only.
bool isPayloadRequest(const QByteArray &command)
{
    // In exchangeData() this decides only how received bytes are logged: the answer to a "{File"
    // command shows as a size, while the command line itself is still logged as text. An empty
    // command counts as payload too.
    return !command.startsWith('{') || command.startsWith("{File");
}

// What is left of a deadline, for a wait in ms (0 once it has passed).
int remainingMs(const QDeadlineTimer &deadline)
{
    // The lower bound matters because Qt's waitFor functions take -1 as a wait without limit; the
    // upper one keeps the 64-bit remainder within an int.
    return int(qBound<qint64>(0, deadline.remainingTime(), INT_MAX));
}

} // namespace

ProcLinkManage *ProcLinkManage::getInstance()
{
    // Built on the first call, so the thread that makes it is the one the timer, socket and port
    // belong to.
    static ProcLinkManage instance;
    return &instance;
}

// The cache is declared ahead of the parser in the class, so it is already constructed when it is
// handed over here, and it outlives the parser. Keep that order when members are moved.
ProcLinkManage::ProcLinkManage()
    : QObject(nullptr)
    , m_scanner(std::make_unique<ReplyScanner>())
    , m_parser(std::make_unique<ReportParser>(m_cache))
{
    initData();
    initConnect();
    initConfig();
    initTcpSocket();
    initSerialPort();
}

ProcLinkManage::~ProcLinkManage()
{
    m_heartTimer.stop();
    // Both devices are children of this object, so ~QObject deletes them even if no event loop is
    // left to carry out the deferred deletes.
    if (m_pTcpSocket)
        m_pTcpSocket->deleteLater();
    if (m_pSerialPort)
        m_pSerialPort->deleteLater();
    for (QUdpSocket *socket : qAsConst(m_listUdpSocket)) {
        socket->abort();
        socket->close();
    }
}

void ProcLinkManage::initData()
{
    // Queued connections look argument types up at run time, so the types that signals carry are
    // registered before anything can emit them.
    qRegisterMetaType<QSharedPointer<NET_SDK::NET_CFG>>();
    qRegisterMetaType<NET_SDK::WINDOW_INFO>();
    qRegisterMetaType<NET_SDK::SCENE_INFO>();
    qRegisterMetaType<NET_SDK::SCREEN_OSD_INFO>();
    m_heartTimer.setInterval(m_timings.heartInterval);
}

void ProcLinkManage::initConnect()
{
    // This only wires the timer. It starts with startHeart(), after a successful reconnect, or
    // when a request or receive ends while m_bAutoHeart is set.
    connect(&m_heartTimer, &QTimer::timeout, this, &ProcLinkManage::keepLife);
}

void ProcLinkManage::initConfig()
{
}

void ProcLinkManage::initTcpSocket()
{
    // The flag belongs to the function and not to the object, which is enough for a single
    // instance. A second run would replace m_pTcpSocket and leave the first socket still wired to
    // the handlers.
    static bool m_bInitTcpSocket = false;
    if (m_bInitTcpSocket)
        return;
    m_bInitTcpSocket = true;
    m_pTcpSocket = new QTcpSocket(this);
    m_pTcpSocket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // Connects straight to the host even when the application has a default proxy.
    m_pTcpSocket->setProxy(QNetworkProxy::NoProxy);
    // Queued, so the handler, which aborts the socket and may close the link, does not run inside
    // the very socket call that noticed the drop. The socket can be connected again by the time it
    // runs, hence the state check there.
    connect(m_pTcpSocket, &QTcpSocket::disconnected, this, &ProcLinkManage::onSocketDisconnected, Qt::QueuedConnection);
    connect(m_pTcpSocket, &QAbstractSocket::errorOccurred, this, &ProcLinkManage::onSocketError);
    // The serial port signals the same slot; readData() reads whichever device m_bTcp selects.
    connect(m_pTcpSocket, &QTcpSocket::readyRead, this, &ProcLinkManage::readData);
}

void ProcLinkManage::initSerialPort()
{
    static bool m_bInitSerialPort = false;
    if (m_bInitSerialPort)
        return;
    m_bInitSerialPort = true;
    m_pSerialPort = new QSerialPort(this);
    connect(m_pSerialPort, &QSerialPort::errorOccurred, this, &ProcLinkManage::onSerialError);
    connect(m_pSerialPort, &QSerialPort::readyRead, this, &ProcLinkManage::readData);
}

void ProcLinkManage::setTimings(const Timings &timings)
{
    m_timings = timings;
    // The timer keeps its own copy of the period and has to be told; the other waits used here are
    // read from m_timings when they are needed.
    m_heartTimer.setInterval(m_timings.heartInterval);
}

bool ProcLinkManage::isCommandChar(QChar c)
{
    // CR and LF end the line, braces frame the command; NUL, ESC and the other control
    // characters would reach the processor (or a display behind it) as they are. A tab is text.
    if (c == QLatin1Char('\t'))
        return true;
    // Other_Control covers U+0000 to U+001F and U+007F to U+009F. The tab lies in the first range,
    // which is why it is let through before this test.
    return c != QLatin1Char('{') && c != QLatin1Char('}') && c.category() != QChar::Other_Control;
}

bool ProcLinkManage::isCommandText(const QString &text)
{
    // Empty text passes. The test runs per UTF-16 unit, and the two surrogates of a character
    // beyond U+FFFF pass as well.
    return std::all_of(text.cbegin(), text.cend(), isCommandChar);
}

// ---------------------------------------------------------------- connection

bool ProcLinkManage::connectTcpServer(const QString &host, quint16 port)
{
    // Ends whichever link is up while m_bTcp still names it. It also raises the link generation,
    // so a reconnect pending for the old host cannot fire on the new connection, and drops the old
    // subscription.
    closeConnection();
    m_connectError = QAbstractSocket::UnknownSocketError;
    m_connectErrorString.clear();
    m_pTcpSocket->connectToHost(host, port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    if (!m_pTcpSocket->waitForConnected(m_timings.connectWait)) {
        m_connectError = m_pTcpSocket->error();
        m_connectErrorString = m_pTcpSocket->errorString();
        // A refused or unreachable host fails at once: only a wait that ran out is a time-out.
        if (m_connectError == QAbstractSocket::SocketTimeoutError)
            qCWarning(lcProcLink).noquote() << "connectToHost timeout" << host << port;
        else
            qCWarning(lcProcLink).noquote() << "connectToHost failed" << host << port << m_connectErrorString;
        // Stops an attempt that is still under way, which could otherwise complete later with
        // m_bConnected false. Host, port and m_bTcp keep the values of the last link.
        m_pTcpSocket->abort();
        return false;
    }
    qCDebug(lcProcLink).noquote() << "connectToHost" << host << port;
    // m_bClosed is left as closeConnection() set it, true, until keepLife() gets an answer. A link
    // that drops before that is closed rather than reconnected.
    m_nHeartFail = 0;
    m_bTcp = true;
    m_bConnected = true;
    m_strHost = host;
    m_nPort = port;
    m_scanner->reset();
    return true;
}

QString ProcLinkManage::peerName() const
{
    if (!m_bTcp)
        return m_pSerialPort->portName();
    // The host is kept after a close, so the name still tells which processor the last TCP link
    // went to; it is empty before the first connection.
    return m_strHost.isEmpty() ? QString() : QStringLiteral("%1:%2").arg(m_strHost).arg(m_nPort);
}

bool ProcLinkManage::openSerialPort(const QString &portName)
{
    m_pSerialPort->setPortName(portName);
    if (!m_pSerialPort->open(QIODevice::ReadWrite)) {
        qCWarning(lcProcLink) << "QSerialPort open failed";
        return false;
    }
    // Zero means a read buffer without a limit.
    m_pSerialPort->setReadBufferSize(0);
    m_pSerialPort->setBaudRate(QSerialPort::Baud115200, QSerialPort::AllDirections);
    m_pSerialPort->setDataBits(QSerialPort::Data8);
    m_pSerialPort->setStopBits(QSerialPort::OneStop);
    m_pSerialPort->setParity(QSerialPort::NoParity);
    m_pSerialPort->setFlowControl(QSerialPort::NoFlowControl);
    m_pSerialPort->setDataTerminalReady(true);
    m_pSerialPort->setRequestToSend(true);
    qCDebug(lcProcLink).noquote() << "Open SerialPort" << portName;
    m_bConnected = true;
    m_bTcp = false;
    m_scanner->reset();
    return true;
}

void ProcLinkManage::closeConnection()
{
    m_heartTimer.stop();
    // Reconnects scheduled before this point carry the old number and do nothing when their delay
    // ends.
    ++m_nLinkGeneration;
    if (m_bTcp) {
        m_pTcpSocket->flush();
        m_pTcpSocket->abort();
        m_pTcpSocket->close();
    } else if (m_pSerialPort->isOpen()) {
        m_pSerialPort->flush();
        m_pSerialPort->close();
    }
    if (m_bConnected) {
        qCDebug(lcProcLink) << "closeConnection";
        // Cleared before the signal, so a slot of disconnected() already sees a closed link. The
        // signal goes out only if the inputs had been loaded, which has to be asked before
        // forgetLink() below.
        m_bConnected = false;
        if (m_cache.isLoaded(DeviceCache::Inputs))
            emit disconnected();
    }
    m_nHeartFail = 0;
    m_cache.forgetLink();
    m_scanner->reset();
    m_bReportOn = false; // a new connection starts without a subscription
    // The socket's queued disconnect notice arrives after this function. With the flag set it is
    // taken for a wanted close and starts no reconnect.
    m_bClosed = true;
}

void ProcLinkManage::disconnect()
{
    m_heartTimer.stop();
    if (!m_bConnected)
        return;
    qCDebug(lcProcLink) << "disconnect";
    // Copied first, because a slot of disconnected() may open a link of the other kind while
    // closeConnection() runs.
    const bool tcp = m_bTcp;
    closeConnection();
    if (tcp)
        HisiCommunication::getInstance()->closeConnection();
}

void ProcLinkManage::startHeart()
{
    m_heartTimer.start();
}

void ProcLinkManage::stopHeart()
{
    m_heartTimer.stop();
}

void ProcLinkManage::setAutoHeart(bool on)
{
    // The timer is not touched here; the flag takes effect with the next request or receive.
    m_bAutoHeart = on;
}

bool ProcLinkManage::isAutoHeart() const
{
    return m_bAutoHeart;
}

void ProcLinkManage::keepLife()
{
    if (!m_bConnected)
        return;
    // At most three queries per tick, whatever the answers.
    for (int query = 0; query < 3; ++query) {
        NET_SDK::_NET_CFG scratch;
        if (getNetCfg(&scratch)) {
            qCDebug(lcProcLink) << "HEART BEAT SCUESS";
            m_nHeartFail = 0;
            m_bClosed = false;
            return;
        }
        qCDebug(lcProcLink) << "HEART BEAT FAIL";
        // Three failures in a row see previous as 0, 1 and 2, and the third closes the link
        // without a reconnect. Bytes received by exchangeData() or readData() set the count back
        // to 0, so a processor that still sends something is not given up.
        const int previous = m_nHeartFail;
        m_nHeartFail = previous + 1;
        if (previous >= 2) {
            qCWarning(lcProcLink) << "心跳超时";
            m_bClosed = true;
            disconnect();
            return;
        }
        // A timer that no longer runs means the heartbeat was stopped or the link closed during
        // the query, so the remaining tries are skipped. Under m_bAutoHeart a finished exchange
        // has restarted it, and the loop goes on.
        if (previous < 0 || !m_heartTimer.isActive())
            return;
    }
}

void ProcLinkManage::onSocketDisconnected()
{
    qCWarning(lcProcLink) << "QAbstractSocket::disconnected";
    // A notice queued before the socket was connected again belongs to the old link.
    if (m_pTcpSocket->state() == QAbstractSocket::ConnectedState)
        return;
    if (!m_bClosed && m_bTcp) {
        qCWarning(lcProcLink) << "即将重连...";
        // m_bConnected stays true while the reconnect is pending: the delayed attempt requires it,
        // and isLinkOpen() goes on reporting an open link. Requests made meanwhile fail at the
        // socket state check in exchangeData().
        m_heartTimer.stop();
        m_pTcpSocket->flush();
        m_pTcpSocket->abort();
        m_pTcpSocket->close();
        scheduleReconnect(m_timings.reconnectDelay);
        return;
    }
    disconnect();
}

void ProcLinkManage::scheduleReconnect(int delayMs)
{
    // Copied into the delayed call: if it is 4 now and a close makes it 5 before the delay ends,
    // the attempt is dropped.
    const quint64 generation = m_nLinkGeneration;
    QTimer::singleShot(delayMs, this, [this, generation] {
        // A close or a new connection in the meantime cancels the attempt.
        if (generation == m_nLinkGeneration && m_bConnected)
            reConnect();
    });
}

void ProcLinkManage::connectBoardLink()
{
    if (m_cache.isAdvanceCtrlCard())
        HisiCommunication::getInstance()->connectTcpServer(m_strHost);
}

void ProcLinkManage::reConnect()
{
    // connectToHost() needs an unconnected socket. The cache is kept here, unlike in
    // connectTcpServer(), since this is the same processor.
    m_pTcpSocket->abort();
    m_pTcpSocket->connectToHost(m_strHost, m_nPort, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    if (m_pTcpSocket->waitForConnected(m_timings.reconnectWait)) {
        m_nHeartFail = 0;
        m_heartTimer.start();
        m_bClosed = false;
        m_nReconnectTimes = 0;
        m_scanner->reset();
        qCWarning(lcProcLink).noquote() << "reconnectToHost succeed" << m_strHost << m_nPort;
        connectBoardLink();
        // The processor forgets the subscription with the old connection.
        if (m_bReportOn && !setReportFlag(true))
            qCWarning(lcProcLink) << "re-subscribing reports after the reconnect failed";
        emit reconnected();
        return;
    }
    qCCritical(lcProcLink).noquote() << "reconnectToHost failed" << m_strHost << m_nPort << m_pTcpSocket->errorString();
    // Failed attempts see 0, 1 and 2: the first two schedule another try and the third gives up.
    // With the default timings that takes at most about 3000 + 3 * 1000 + 2 * 1000 = 8000 ms from
    // the drop.
    const int previous = m_nReconnectTimes;
    m_nReconnectTimes = previous + 1;
    if (previous <= 1) {
        scheduleReconnect(m_timings.reconnectRetry);
        return;
    }
    qCWarning(lcProcLink) << "终止重连...";
    m_nReconnectTimes = 0;
    disconnect();
}

void ProcLinkManage::onSocketError(QAbstractSocket::SocketError error)
{
    // Only logs; closing or reconnecting is left to onSocketDisconnected().
    qCWarning(lcProcLink).noquote() << m_pTcpSocket->errorString() << error;
}

void ProcLinkManage::onSerialError(QSerialPort::SerialPortError error)
{
    if (!m_bConnected || (m_bPollingSerial && error == QSerialPort::TimeoutError))
        return;
    const char *name = QMetaEnum::fromType<QSerialPort::SerialPortError>().valueToKey(error);
    qCWarning(lcProcLink).noquote() << m_pSerialPort->errorString() << name;
    // A time-out is an ordinary result of waiting for input and leaves the port open. Other errors
    // close the link, and a serial link is not reconnected.
    if (error != QSerialPort::NoError && error != QSerialPort::TimeoutError)
        disconnect();
}

// ---------------------------------------------------------------- requests

QIODevice *ProcLinkManage::currentDevice() const
{
    // The device may be closed, so callers check isOpen() before using it.
    if (m_bTcp)
        return m_pTcpSocket;
    return m_pSerialPort;
}

bool ProcLinkManage::waitForInput(QIODevice *device, int timeoutMs)
{
    const bool arrived = device->waitForReadyRead(timeoutMs);
    if (!m_bTcp) {
        Helper::Sleep2(10);
        // Bytes that reached the port during the pause are taken now rather than on the next turn,
        // which would wait and pause once more. Finding none is no fault of the port.
        m_bPollingSerial = true;
        device->waitForReadyRead(0);
        m_bPollingSerial = false;
    }
    // Bytes found by the second look count as input even when the first wait ran out.
    return arrived || device->bytesAvailable() > 0;
}

namespace {

// Logs what the scanner found that is neither a reply nor a report nor payload.
void logScanFault(const ReplyScanner::Item &item, bool request, bool replied)
{
    // Three situations are told apart: a request still waiting for its reply, a request that
    // already has it, and the receive handler. Once the reply is in hand, a cut-off or malformed
    // line can only concern what follows it, so it is worded as a report.
    switch (item.kind) {
    case ReplyScanner::Kind::Refused:
        if (request && !replied) // a late answer to an earlier request that timed out
            qCWarning(lcProcLink).noquote() << "skipping a failure answer to another command:"
                                            << QString::fromUtf8(item.bytes);
        else // a refused command changed nothing on the processor
            qCWarning(lcProcLink).noquote() << "skipping a refused command's line:" << QString::fromUtf8(item.bytes);
        break;
    case ReplyScanner::Kind::Failed:
        if (request)
            qCCritical(lcProcLink).noquote() << "error:" << QString::fromUtf8(item.bytes);
        else
            qCCritical(lcProcLink).noquote() << "error:" << QString::fromUtf8(item.bytes)
                                             << item.object.value(QLatin1String("message")).toString();
        break;
    case ReplyScanner::Kind::CutOff:
        if (request && !replied)
            qCWarning(lcProcLink) << "reply holds a NUL byte; the rest of it is not read";
        else
            qCWarning(lcProcLink) << "report holds a NUL byte; the rest of it is dropped";
        break;
    case ReplyScanner::Kind::TooLong:
        if (request && !replied)
            qCWarning(lcProcLink) << item.size << "bytes without a complete reply line, more than the link accepts";
        else if (request)
            qCWarning(lcProcLink) << "dropping" << item.size << "bytes of an unfinished line";
        else
            qCWarning(lcProcLink) << "report holds" << item.size
                                  << "bytes without a complete line, more than the link accepts";
        break;
    case ReplyScanner::Kind::Malformed:
        if (request && !replied)
            qCWarning(lcProcLink) << (item.byExctrl ? "external-control data announces" : "reply announces")
                                  << item.announced << "bytes, more than the link accepts";
        else
            qCWarning(lcProcLink) << "report announces" << item.announced << "bytes, more than the link accepts";
        break;
    case ReplyScanner::Kind::FileData:
        qCDebug(lcProcLink) << "dropping" << item.bytes.size() << "file bytes that answer no request";
        break;
    default:
        break;
    }
}

} // namespace

bool ProcLinkManage::sendData(const QByteArray &command, bool wantReply, QByteArray &reply, int timeoutMs,
                              RequestKind kind)
{
    Exchange exchange;
    if (!exchangeData(command, wantReply, timeoutMs, kind, exchange))
        return false;
    // Written only on success; after a failure the caller's bytes are as they were.
    if (wantReply)
        reply = exchange.reply;
    return true;
}

ProcLinkManage::Outcome ProcLinkManage::sendRequest(const QByteArray &command, QByteArray &reply, int timeoutMs,
                                                    RequestKind kind)
{
    Exchange exchange;
    if (exchangeData(command, true, timeoutMs, kind, exchange))
        reply = exchange.reply;
    return exchange.outcome;
}

// Runs one exchange: lock, write, feed the scanner until it is finished or the deadline passes,
// unlock, then hand on what else arrived. Returns true when a reply was found or, without
// wantReply, when the command was written; the outcome tells the kinds of failure apart.
bool ProcLinkManage::exchangeData(const QByteArray &command, bool wantReply, int timeoutMs, RequestKind kind,
                                  Exchange &exchange)
{
    if (!m_bConnected) {
        qCWarning(lcProcLink) << "Not Connected";
        return false;
    }
    const bool raw = kind == RequestKind::Payload;
    // The heartbeat's query would otherwise fill the log on every tick.
    const bool quiet = !raw && command.startsWith("{Qnet}");
    const bool payload = raw || isPayloadRequest(command);
    if (!quiet && lcProcLink().isDebugEnabled()) {
        // File commands name the file and its size only; raw pieces are shown by size alone.
        const QByteArray shown = !raw && command.startsWith('{') ? loggable(command) : QByteArray("[payload]");
        qCDebug(lcProcLink, "send data size = %d, content = %s", int(command.size()), shown.constData());
    }
    // A slot that sends a command while another exchange runs on the same thread would block
    // forever on a plain lock; this way it fails and the outcome stays NotSent.
    if (!m_mutex.tryLock()) {
        qCWarning(lcProcLink) << "QMutex tryLock false";
        return false;
    }
    beginReceivePass();

    std::vector<ReportLine> behind; // reports behind the reply
    // Takes over the storage of an earlier pass. The member is left empty, so a pass nested in
    // this one works on its own vector.
    behind.swap(m_spareReports);
    QList<QByteArray> exctrlPayloads;    // external-control data that arrived during the request
    bool result = false;
    // The lock is held from here; every way out of the loop releases it below.
    do {
        if (m_bAutoHeart)
            m_heartTimer.stop();
        if (m_bTcp && m_pTcpSocket->state() != QAbstractSocket::ConnectedState) {
            qCWarning(lcProcLink) << "QTcpSocket QAbstractSocket::ConnectedState false";
            break;
        }
        QIODevice *device = currentDevice();
        if (!device || !device->isOpen()) {
            qCWarning(lcProcLink) << "QIODevice not open";
            break;
        }
        if (device->bytesAvailable() > 0) {
            qCDebug(lcProcLink) << "readData";
            readData(); // finds the lock taken; the bytes stay for this request
        }
        // On a serial link leftovers are thrown away, so a late answer to a command that timed out
        // is not read as the answer to this one. On TCP they stay, as they may hold reports.
        if (!m_bTcp) {
            m_pSerialPort->clear(QSerialPort::AllDirections);
            m_scanner->reset();
        }
        // Bytes kept from before are judged with the reply, or dropped when there is none.
        m_scanner->beginRequest(command);
        // One deadline for the whole request: a peer that trickles its reply cannot hold the
        // thread longer than the wait, however its bytes arrive.
        const QDeadlineTimer deadline(qMax(0, timeoutMs));
        const qint64 written = device->write(command);
        if (written != command.size()) {
            qCWarning(lcProcLink).noquote() << "QIODevice write fail:" << device->errorString();
            // Part of the command may have reached the processor, so this can no longer be called
            // NotSent.
            if (written > 0)
                exchange.outcome = Outcome::Unanswered;
            break;
        }
        // From here on the command may take effect even if no answer is seen, and a caller must
        // not treat a failure as if nothing was sent.
        exchange.outcome = Outcome::Unanswered;
        if (!device->waitForBytesWritten(remainingMs(deadline))) {
            qCWarning(lcProcLink) << "QIODevice write waitForBytesWritten timeout";
            break;
        }
        if (!wantReply) {
            // Without a wanted reply this means only that the bytes were written, not that the
            // processor accepted them.
            exchange.outcome = Outcome::Answered;
            result = true;
            break;
        }

        bool replied = false;
        const auto timedOut = [&] {
            qCWarning(lcProcLink).noquote()
                << QStringLiteral("数据接收超时: Time = %1 Error Str = %2").arg(timeoutMs).arg(device->errorString());
        };
        while (!m_scanner->finished()) {
            if (!device->isReadable()) {
                qCWarning(lcProcLink) << "QIODevice not Readable";
                break;
            }
            if (device->bytesAvailable() <= 0 && !waitForInput(device, remainingMs(deadline))) {
                timedOut();
                break;
            }
            const QByteArray chunk = device->readAll();
            m_nHeartFail = 0;
            if (!quiet && lcProcLink().isDebugEnabled()) {
                const QByteArray shown = payload ? QByteArray("[file data]") : loggable(chunk);
                qCDebug(lcProcLink, "recv data size = %d, content = %s", int(chunk.size()), shown.constData());
            }
            m_scanner->feed(chunk);
            ReplyScanner::Item item;
            while (m_scanner->next(item)) {
                switch (item.kind) {
                case ReplyScanner::Kind::Reply:
                    exchange.reply = std::move(item.bytes);
                    exchange.payloadAt = item.payloadAt;
                    exchange.payloadSize = item.payloadSize;
                    replied = true;
                    break;
                // For the input report A, reply, report B, A is applied at once, with the lock
                // still held, and B is kept until after the unlock. The cache then sees them in
                // the order they were sent.
                case ReplyScanner::Kind::Report:
                    if (replied)
                        behind.emplace_back(std::move(item.object), std::move(item.data));
                    else
                        applyInFront(item.object, item.data);
                    break;
                case ReplyScanner::Kind::Exctrl:
                    exctrlPayloads.append(item.bytes);
                    break;
                case ReplyScanner::Kind::Failed:
                    // replied stays false, so unless a reply still follows, the exchange returns
                    // false and only the outcome shows that the processor did answer.
                    exchange.outcome = Outcome::Refused;
                    logScanFault(item, true, replied);
                    break;
                default:
                    logScanFault(item, true, replied);
                    break;
                }
            }
            // Bytes that keep coming do not stretch the wait either.
            if (!m_scanner->finished() && deadline.hasExpired()) {
                timedOut();
                break;
            }
        }
        // A reply counts even if the deadline passed while a line behind it was incomplete; that
        // rest stays in the scanner for the next pass.
        result = replied;
        if (replied)
            exchange.outcome = Outcome::Answered;
    } while (false);
    if (!result || !wantReply)
        m_scanner->reset(); // nothing of a failed request is kept

    // Released before the signals and reports below, because the slots they reach may send
    // commands, which would find the lock taken.
    m_mutex.unlock();
    if (m_bAutoHeart)
        m_heartTimer.start();
    for (const QByteArray &data : qAsConst(exctrlPayloads))
        emit exctrlData(data);
    applyBehind(behind);
    keepSpare(behind);
    endReceivePass();
    return result;
}

// Handles bytes that arrive outside a request, typically reports. It reads until the scanner holds
// no unfinished item or the receive wait is over, then unlocks and applies the reports in order of
// arrival.
void ProcLinkManage::readData()
{
    if (!m_mutex.tryLock())
        return; // a request is in flight; the bytes are its input
    beginReceivePass();
    if (m_bAutoHeart)
        m_heartTimer.stop();

    std::vector<ReportLine> reports;
    reports.swap(m_spareReports);
    QList<QByteArray> exctrlPayloads;
    QIODevice *device = currentDevice();
    if (!device || !device->isOpen()) {
        qCWarning(lcProcLink) << "QIODevice not open";
    } else {
        m_scanner->beginReceive();
        // The rest of what arrived is awaited for the receive wait in all, however it trickles in.
        const QDeadlineTimer deadline(qMax(0, m_timings.receiveWait));
        const auto timedOut = [this, device] {
            qCWarning(lcProcLink).noquote() << QStringLiteral("数据接收超时: %1").arg(device->errorString());
            m_scanner->reset(); // bytes gathered and not handed on are dropped
        };
        while (true) {
            if (!device->isReadable()) {
                qCWarning(lcProcLink) << "QIODevice not Readable";
                m_scanner->reset();
                break;
            }
            const QByteArray chunk = device->readAll();
            m_nHeartFail = 0;
            qCDebug(lcProcLink, "recv data size = %d, content = %s", int(chunk.size()), loggable(chunk).constData());
            m_scanner->feed(chunk);
            ReplyScanner::Item item;
            while (m_scanner->next(item)) {
                if (item.kind == ReplyScanner::Kind::Report)
                    reports.emplace_back(std::move(item.object), std::move(item.data));
                else if (item.kind == ReplyScanner::Kind::Exctrl)
                    exctrlPayloads.append(item.bytes);
                else
                    logScanFault(item, false, false);
            }
            if (m_scanner->finished())
                break;
            // Tested before looking for more bytes, so a peer that keeps sending cannot hold the
            // loop beyond the wait.
            if (deadline.hasExpired()) {
                timedOut();
                break;
            }
            if (device->bytesAvailable() > 0)
                continue;
            if (!waitForInput(device, remainingMs(deadline))) {
                timedOut();
                break;
            }
        }
    }

    m_mutex.unlock();
    for (const QByteArray &data : qAsConst(exctrlPayloads))
        emit exctrlData(data);
    applyBehind(reports);
    keepSpare(reports);
    // A slot run above may have closed the link, and the heartbeat must not restart on a closed
    // one.
    if (m_bAutoHeart && m_bConnected)
        m_heartTimer.start();
    endReceivePass();
}

void ProcLinkManage::applyInFront(const QJsonObject &object, const QString &data)
{
    // Read in front of a reply, a report is older than that reply's result: it applies now, unless
    // reports read earlier still wait.
    if (!m_heldReports.empty()) {
        m_heldReports.emplace_back(object, data);
        return;
    }
    applyReport(object, data);
}

void ProcLinkManage::keepSpare(std::vector<ReportLine> &reports)
{
    // The next pass reuses the storage (one that ran meanwhile may have left its own).
    reports.clear();
    // clear() keeps the capacity, so the larger storage survives: a vector with room for 64
    // replaces a spare with room for 16, and the smaller one goes with the caller's vector.
    if (reports.capacity() > m_spareReports.capacity())
        m_spareReports.swap(reports);
}

void ProcLinkManage::applyBehind(std::vector<ReportLine> &reports)
{
    // While a command function holds a reply, reports read behind it wait: they are newer than what
    // the function is about to write to the cache.
    if (m_nReplyHolds > 0 || !m_heldReports.empty()) {
        for (ReportLine &report : reports)
            m_heldReports.push_back(std::move(report));
        return;
    }
    for (const ReportLine &report : reports)
        applyReport(report.object, report.echo);
}

void ProcLinkManage::releaseReply()
{
    // With two replies alive the first release leaves 1 and returns; the second reaches 0 and
    // applies what was held.
    if (--m_nReplyHolds > 0 || m_heldReports.empty())
        return;
    beginReceivePass();
    std::vector<ReportLine> reports;
    // Moved to a local vector, since applying a report can run slots that send commands and hold
    // new reports, which would change the member during the loop.
    reports.swap(m_heldReports);
    for (const ReportLine &report : reports)
        applyReport(report.object, report.echo);
    endReceivePass();
}

ProcLinkManage::Reply ProcLinkManage::requestBytes(const QByteArray &bytes, int timeoutMs, RequestKind kind)
{
    // Created before the exchange, so the hold already counts when exchangeData() passes the
    // reports behind the reply to applyBehind().
    Reply reply(this);
    Exchange exchange;
    // A negative time selects the ordinary command wait, while 0 is a real wait of no time. After
    // a failure nothing is taken into the returned Reply.
    if (exchangeData(bytes, true, timeoutMs < 0 ? m_timings.commandWait : timeoutMs, kind, exchange))
        reply.take(std::move(exchange.reply), exchange.payloadAt, exchange.payloadSize);
    return reply;
}

ProcLinkManage::Reply ProcLinkManage::request(const QString &command, int timeoutMs)
{
    // The line end is added here, so the command must come without one.
    return requestBytes(command.toUtf8() + "\r\n", timeoutMs, RequestKind::Detect);
}

void ProcLinkManage::beginReceivePass()
{
    // Passes can nest, as a slot run by one pass may send a command that starts another. A path
    // that begins a pass therefore has to reach endReceivePass() as well.
    m_parser->beginPass();
}

void ProcLinkManage::endReceivePass()
{
    m_parser->endPass();
}
