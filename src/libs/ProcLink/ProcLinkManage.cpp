#include "ProcLinkManage.h"

#include "AutoHeart.h"
#include "Helper.h"
#include "HisiCommunication.h"
#include "ModelJson.h"
#include "ProcLinkLog.h"
#include "ProcLinkReply.h"
#include "ReplyScanner.h"
#include "ReportParser.h"
#include "WireNumber.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QMetaEnum>
#include <QMutexLocker>
#include <QNetworkInterface>
#include <QNetworkProxy>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QVector>

Q_LOGGING_CATEGORY(lcProcLink, "tessellon.proclink")

namespace {

bool isSet(const QJsonValue &value)
{
    return !value.isUndefined() && !value.isNull();
}

// The bytes up to the first NUL: what the link decodes and logs.
QByteArray untilNul(const QByteArray &bytes)
{
    const int nul = bytes.indexOf('\0');
    return nul < 0 ? bytes : bytes.left(nul);
}

// Requests whose bytes are file content (or may carry it) are logged by size only.
bool isPayloadRequest(const QByteArray &command)
{
    return !command.startsWith('{') || command.startsWith("{File");
}

} // namespace

ProcLinkManage *ProcLinkManage::getInstance()
{
    static ProcLinkManage instance;
    return &instance;
}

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
    qRegisterMetaType<QSharedPointer<NET_SDK::NET_CFG>>();
    qRegisterMetaType<NET_SDK::WINDOW_INFO>();
    qRegisterMetaType<NET_SDK::SCENE_INFO>();
    qRegisterMetaType<NET_SDK::SCREEN_OSD_INFO>();
    m_heartTimer.setInterval(m_timings.heartInterval);
}

void ProcLinkManage::initConnect()
{
    connect(&m_heartTimer, &QTimer::timeout, this, &ProcLinkManage::keepLife);
}

void ProcLinkManage::initConfig()
{
}

void ProcLinkManage::initTcpSocket()
{
    static bool m_bInitTcpSocket = false;
    if (m_bInitTcpSocket)
        return;
    m_bInitTcpSocket = true;
    m_pTcpSocket = new QTcpSocket(this);
    m_pTcpSocket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_pTcpSocket->setProxy(QNetworkProxy::NoProxy);
    connect(m_pTcpSocket, &QTcpSocket::disconnected, this, &ProcLinkManage::onSocketDisconnected, Qt::QueuedConnection);
    connect(m_pTcpSocket, &QAbstractSocket::errorOccurred, this, &ProcLinkManage::onSocketError);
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
    m_heartTimer.setInterval(m_timings.heartInterval);
}

bool ProcLinkManage::isCommandText(const QString &text)
{
    for (const QChar c : text) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('{') || c == QLatin1Char('}'))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- connection

bool ProcLinkManage::connectTcpServer(const QString &host, quint16 port)
{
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
        m_pTcpSocket->abort();
        return false;
    }
    qCDebug(lcProcLink).noquote() << "connectToHost" << host << port;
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
    return m_strHost.isEmpty() ? QString() : QStringLiteral("%1:%2").arg(m_strHost).arg(m_nPort);
}

bool ProcLinkManage::openSerialPort(const QString &portName)
{
    m_pSerialPort->setPortName(portName);
    if (!m_pSerialPort->open(QIODevice::ReadWrite)) {
        qCWarning(lcProcLink) << "QSerialPort open failed";
        return false;
    }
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
        m_bConnected = false;
        if (m_cache.isLoaded(DeviceCache::Inputs))
            emit disconnected();
    }
    m_nHeartFail = 0;
    m_cache.forgetLink();
    m_scanner->reset();
    m_bReportOn = false; // a new connection starts without a subscription
    m_bClosed = true;
}

void ProcLinkManage::disconnect()
{
    m_heartTimer.stop();
    if (!m_bConnected)
        return;
    qCDebug(lcProcLink) << "disconnect";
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
        const int previous = m_nHeartFail;
        m_nHeartFail = previous + 1;
        if (previous >= 2) {
            qCWarning(lcProcLink) << "心跳超时";
            m_bClosed = true;
            disconnect();
            return;
        }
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
    qCWarning(lcProcLink).noquote() << m_pTcpSocket->errorString() << error;
}

void ProcLinkManage::onSerialError(QSerialPort::SerialPortError error)
{
    if (!m_bConnected)
        return;
    const char *name = QMetaEnum::fromType<QSerialPort::SerialPortError>().valueToKey(error);
    qCWarning(lcProcLink).noquote() << m_pSerialPort->errorString() << name;
    if (error != QSerialPort::NoError && error != QSerialPort::TimeoutError)
        disconnect();
}

// ---------------------------------------------------------------- requests

QIODevice *ProcLinkManage::currentDevice() const
{
    if (m_bTcp)
        return m_pTcpSocket;
    return m_pSerialPort;
}

bool ProcLinkManage::waitForInput(QIODevice *device, int timeoutMs)
{
    const bool arrived = device->waitForReadyRead(timeoutMs);
    if (!m_bTcp)
        Helper::Sleep2(10);
    return arrived || device->bytesAvailable() > 0;
}

namespace {

// Logs what the scanner found that is neither a reply nor a report nor payload.
void logScanFault(const ReplyScanner::Item &item, bool request, bool replied)
{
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
    if (wantReply)
        reply = exchange.reply;
    return true;
}

bool ProcLinkManage::exchangeData(const QByteArray &command, bool wantReply, int timeoutMs, RequestKind kind,
                                  Exchange &exchange)
{
    if (!m_bConnected) {
        qCWarning(lcProcLink) << "Not Connected";
        return false;
    }
    const bool raw = kind == RequestKind::Payload;
    const bool quiet = !raw && command.startsWith("{Qnet}");
    const bool payload = raw || isPayloadRequest(command);
    if (!quiet && lcProcLink().isDebugEnabled()) {
        // File commands name the file and its size only; raw pieces are shown by size alone.
        const QByteArray shown = !raw && command.startsWith('{') ? untilNul(command) : QByteArray("[payload]");
        qCDebug(lcProcLink, "send data size = %d, content = %s", int(command.size()), shown.constData());
    }
    if (!m_mutex.tryLock()) {
        qCWarning(lcProcLink) << "QMutex tryLock false";
        return false;
    }
    beginReceivePass();

    std::vector<ReportLine> behind; // reports behind the reply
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
        if (!m_bTcp) {
            m_pSerialPort->clear(QSerialPort::AllDirections);
            m_scanner->reset();
        }
        // Bytes kept from before are judged with the reply, or dropped when there is none.
        m_scanner->beginRequest(command);
        if (device->write(command) != command.size()) {
            qCWarning(lcProcLink).noquote() << "QIODevice write fail:" << device->errorString();
            break;
        }
        if (!device->waitForBytesWritten(timeoutMs)) {
            qCWarning(lcProcLink) << "QIODevice write waitForBytesWritten timeout";
            break;
        }
        if (!wantReply) {
            result = true;
            break;
        }

        bool replied = false;
        while (!m_scanner->finished()) {
            if (!device->isReadable()) {
                qCWarning(lcProcLink) << "QIODevice not Readable";
                break;
            }
            if (device->bytesAvailable() <= 0 && !waitForInput(device, timeoutMs)) {
                qCWarning(lcProcLink).noquote()
                    << QStringLiteral("数据接收超时: Time = %1 Error Str = %2").arg(timeoutMs).arg(device->errorString());
                break;
            }
            const QByteArray chunk = device->readAll();
            m_nHeartFail = 0;
            if (!quiet && lcProcLink().isDebugEnabled()) {
                const QByteArray shown = payload ? QByteArray("[file data]") : untilNul(chunk);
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
                case ReplyScanner::Kind::Report:
                    if (replied)
                        behind.push_back({std::move(item.object), std::move(item.data)});
                    else
                        applyInFront(item.object, item.data);
                    break;
                case ReplyScanner::Kind::Exctrl:
                    exctrlPayloads.append(item.bytes);
                    break;
                default:
                    logScanFault(item, true, replied);
                    break;
                }
            }
        }
        result = replied;
    } while (false);
    if (!result || !wantReply)
        m_scanner->reset(); // nothing of a failed request is kept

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
        while (true) {
            if (!device->isReadable()) {
                qCWarning(lcProcLink) << "QIODevice not Readable";
                m_scanner->reset();
                break;
            }
            const QByteArray chunk = device->readAll();
            m_nHeartFail = 0;
            qCDebug(lcProcLink, "recv data size = %d, content = %s", int(chunk.size()), untilNul(chunk).constData());
            m_scanner->feed(chunk);
            ReplyScanner::Item item;
            while (m_scanner->next(item)) {
                if (item.kind == ReplyScanner::Kind::Report)
                    reports.push_back({std::move(item.object), std::move(item.data)});
                else if (item.kind == ReplyScanner::Kind::Exctrl)
                    exctrlPayloads.append(item.bytes);
                else
                    logScanFault(item, false, false);
            }
            if (m_scanner->finished())
                break;
            if (device->bytesAvailable() > 0)
                continue;
            if (!waitForInput(device, m_timings.receiveWait)) {
                qCWarning(lcProcLink).noquote() << QStringLiteral("数据接收超时: %1").arg(device->errorString());
                m_scanner->reset(); // bytes gathered and not handed on are dropped
                break;
            }
        }
    }

    m_mutex.unlock();
    for (const QByteArray &data : qAsConst(exctrlPayloads))
        emit exctrlData(data);
    applyBehind(reports);
    keepSpare(reports);
    if (m_bAutoHeart && m_bConnected)
        m_heartTimer.start();
    endReceivePass();
}

void ProcLinkManage::applyInFront(const QJsonObject &object, const QString &data)
{
    // Read in front of a reply, a report is older than that reply's result: it applies now, unless
    // reports read earlier still wait.
    if (!m_heldReports.empty()) {
        m_heldReports.push_back({object, data});
        return;
    }
    applyReport(object, data);
}

void ProcLinkManage::keepSpare(std::vector<ReportLine> &reports)
{
    // The next pass reuses the storage (one that ran meanwhile may have left its own).
    reports.clear();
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
    if (--m_nReplyHolds > 0 || m_heldReports.empty())
        return;
    beginReceivePass();
    std::vector<ReportLine> reports;
    reports.swap(m_heldReports);
    for (const ReportLine &report : reports)
        applyReport(report.object, report.echo);
    endReceivePass();
}

ProcLinkManage::Reply ProcLinkManage::sendBytes(const QByteArray &bytes, int timeoutMs, RequestKind kind)
{
    Reply reply(this);
    Exchange exchange;
    if (exchangeData(bytes, true, timeoutMs < 0 ? m_timings.commandWait : timeoutMs, kind, exchange))
        reply.take(std::move(exchange.reply), exchange.payloadAt, exchange.payloadSize);
    return reply;
}

ProcLinkManage::Reply ProcLinkManage::send(const QString &command, int timeoutMs)
{
    return sendBytes(command.toUtf8() + "\r\n", timeoutMs, RequestKind::Detect);
}

void ProcLinkManage::beginReceivePass()
{
    m_parser->beginPass();
}

void ProcLinkManage::endReceivePass()
{
    m_parser->endPass();
}

// ---------------------------------------------------------------- reports

void ProcLinkManage::parsingData(const QString &line)
{
    const QByteArray bytes = line.toUtf8();
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    if (!doc.isObject()) {
        qCDebug(lcProcLink).noquote() << "report is no JSON object:" << line.left(200);
        return;
    }
    applyReport(doc.object());
}

struct ProcLinkManage::Announced {
    ReportParser::Announcements list;
};

void ProcLinkManage::parsingCardData(const QString &line)
{
    const QJsonObject object = QJsonDocument::fromJson(line.toUtf8()).object();
    Announced announced;
    m_parser->parseCardEvent(object.value(QLatin1String("CardChanged")).toObject(), announced.list);
    announce(announced);
}

void ProcLinkManage::applyReport(const QJsonObject &object, const QString &data)
{
    Announced announced;
    m_parser->parse(object, announced.list, data);
    announce(announced);
}

void ProcLinkManage::announce(const Announced &announced)
{
    using A = ReportParser::Announcement;
    for (const A &a : announced.list) {
        switch (a.kind) {
        case A::PresetLoaded:
            emit presetLoaded(a.index);
            break;
        case A::PollingStatus:
            emit pollingStatus(a.index, a.flag);
            break;
        case A::OpenWindow:
            emit syncOpenWindow(a.window());
            break;
        case A::WindowProp:
            emit syncWindowProp(a.window());
            break;
        case A::CloseWindow:
            emit syncCloseWindow(a.window());
            break;
        case A::MoveWindow:
            emit syncMoveWindow(a.window());
            break;
        case A::ChangeSource:
            emit syncChangeSource(a.window());
            break;
        case A::BottomWindow:
            emit syncBottomWindow(a.window());
            break;
        case A::TopWindow:
            emit syncTopWindow(a.window());
            break;
        case A::SwitchScreen:
            emit syncSwitchScreen(a.index);
            break;
        case A::ClearWindow:
            emit syncClearWindow(a.index);
            break;
        case A::OSDInfo:
            emit syncOSDInfo(a.caption());
            break;
        case A::SceneSave:
            emit syncSceneSave(a.scene());
            break;
        case A::SceneInfo:
            emit syncSceneInfo(a.scene());
            break;
        case A::ScenePollingPara:
            emit syncScenePollingPara();
            break;
        case A::DeleteScreen:
            emit syncDeleteScreen(a.index);
            break;
        case A::ScreenRename:
            emit syncScreenRename(a.index, a.text());
            break;
        case A::InputRename:
            emit syncInputRename(a.index, a.text());
            break;
        case A::OutputRename:
            emit syncOutputRename(a.index, a.text());
            break;
        case A::ClipChanged:
            emit syncClipChanged();
            break;
        case A::SwitchVideo:
            emit syncSwitchVideo();
            break;
        // The device-state signals come from the event loop, so that their receivers may send.
        case A::Standby:
            QTimer::singleShot(0, this, [this] { emit syncStandby(); });
            break;
        case A::Wakeup:
            QTimer::singleShot(0, this, [this] { emit syncWakeup(); });
            break;
        case A::MatrixSplicing:
            QTimer::singleShot(0, this, [this] { emit syncMatrixSplicing(); });
            break;
        case A::DeviceMode:
            QTimer::singleShot(0, this, [this] { emit syncDeviceMode(); });
            break;
        // So do the reads a report asks for: inside a request the link is taken.
        case A::ReReadGroups:
            QTimer::singleShot(0, this, [this] {
                getScreenGroupInfoList(true);
                emit syncSaveScreen();
            });
            break;
        case A::RouteOneToOne:
            QTimer::singleShot(0, this, [this] {
                getInputCardPortList(false);
                getOutputCardPortList(false);
                m_cache.routeOneToOne();
                emit syncSwitchVideo();
            });
            break;
        case A::ReReadCard: {
            const int card = a.index;
            const bool input = a.flag;
            QTimer::singleShot(m_timings.cardRereadDelay, this, [this, card, input] { rereadCard(input, card); });
            break;
        }
        case A::CardsChanged: {
            const bool input = a.flag;
            QTimer::singleShot(m_timings.cardAnnounceDelay, this, [this, input] {
                if (input)
                    emit inputcardChanged();
                else
                    emit outputcardChanged();
            });
            break;
        }
        }
    }
}

// ---------------------------------------------------------------- discovery

void ProcLinkManage::setBroadcastTarget(const QHostAddress &address, quint16 port)
{
    m_broadcastAddress = address;
    m_nBroadcastPort = port;
}

void ProcLinkManage::setBroadcastBindPort(quint16 port)
{
    m_nBroadcastBindPort = port;
}

void ProcLinkManage::initBroadcast()
{
    static bool m_bInitBroadcast = false;
    if (m_bInitBroadcast)
        return;
    const auto mode = QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint;
    const QList<QHostAddress> addresses = QNetworkInterface::allAddresses();
    for (const QHostAddress &address : addresses) {
        bool ok = false;
        const quint32 ipv4 = address.toIPv4Address(&ok);
        if (!ok || !Helper::isLanIP(ipv4))
            continue;
        auto *socket = new QUdpSocket(this);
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

bool ProcLinkManage::searchDevice()
{
    return sendDataBroadcast(QByteArrayLiteral("{Qnet}\r\n"));
}

namespace {

// Network settings go into a comma-separated command: check every field first.
bool isValidNetCfg(const NET_SDK::_NET_CFG &cfg)
{
    static const QRegularExpression mac(QStringLiteral("^([0-9A-Fa-f]{2}[:-]){5}[0-9A-Fa-f]{2}$"));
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
    return QStringLiteral("{Setnet:%1,%2,%3,%4,%5}\r\n")
        .arg(cfg.ip, cfg.mac, cfg.submask, cfg.gateway, QString::number(cfg.port))
        .toUtf8();
}

void fillNetCfg(const QJsonObject &netprop, NET_SDK::_NET_CFG *cfg)
{
    cfg->ip = netprop.value(QLatin1String("ip")).toString();
    cfg->port = netprop.value(QLatin1String("port")).toInt();
    cfg->submask = netprop.value(QLatin1String("submask")).toString();
    cfg->gateway = netprop.value(QLatin1String("gateway")).toString();
    cfg->mac = netprop.value(QLatin1String("mac")).toString();
}

} // namespace

bool ProcLinkManage::setNetCfgBroadcast(const NET_SDK::_NET_CFG &cfg)
{
    if (!isValidNetCfg(cfg))
        return false;
    return sendDataBroadcast(setNetCommand(cfg));
}

bool ProcLinkManage::setDisconnectFlagBroadcast(const QString &address)
{
    if (!isCommandText(address)) {
        qCWarning(lcProcLink) << "disconnect notice refused: the address holds line or brace characters";
        return false;
    }
    return sendDataBroadcast(QStringLiteral("{Disconnect:%1}\r\n").arg(address).toUtf8());
}

void ProcLinkManage::readDataBroadcast(QUdpSocket *socket)
{
    // Read every pending datagram: one notice may stand for several.
    while (socket->hasPendingDatagrams()) {
        QByteArray datagram(static_cast<int>(qMax<qint64>(socket->pendingDatagramSize(), 0)), '\0');
        QHostAddress from;
        quint16 fromPort = 0;
        const qint64 size = socket->readDatagram(datagram.data(), datagram.size(), &from, &fromPort);
        if (size < 0)
            break;
        datagram.resize(static_cast<int>(size));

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
                                      << QString::fromUtf8(untilNul(datagram));
        const QString text = QString::fromLocal8Bit(untilNul(datagram));
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        for (const QString &line : lines) {
            const QString trimmed = line.trimmed();
            if (trimmed.isEmpty())
                continue;
            const QJsonObject object = QJsonDocument::fromJson(trimmed.toUtf8()).object();
            const QJsonValue netprop = object.value(QLatin1String("netprop"));
            if (!isSet(netprop))
                continue;
            QSharedPointer<NET_SDK::NET_CFG> cfg(new NET_SDK::NET_CFG);
            fillNetCfg(netprop.toObject(), cfg.data());
            emit findDevice(cfg);
        }
    }
}

// ---------------------------------------------------------------- device properties

NET_SDK::PDEV_INFO ProcLinkManage::getDevInfo(bool force)
{
    NET_SDK::_DEV_INFO &info = m_cache.devInfo();
    if (!force && m_cache.isLoaded(DeviceCache::DevInfo))
        return &info;
    m_cache.setLoaded(DeviceCache::DevInfo, false);
    info = NET_SDK::_DEV_INFO();
    const Reply reply = send(QStringLiteral("{Qdevprop}"));
    if (!reply)
        return nullptr;

    const QMetaEnum deviceTypes = QMetaEnum::fromType<NET_SDK::_DEVICE_TYPE>();
    for (const QJsonObject &object : reply.objects()) {
        const QJsonValue value = object.value(QLatin1String("DevProp"));
        if (!isSet(value))
            continue;
        const QJsonObject prop = value.toObject();
        auto has = [&prop](const char *key) { return prop.contains(QLatin1String(key)); };
        auto integer = [&prop](const char *key) { return prop.value(QLatin1String(key)).toInt(); };
        auto text = [&prop](const char *key) { return prop.value(QLatin1String(key)).toString(); };
        auto withoutTrailingBlanks = [](QString s) {
            int end = s.size();
            while (end > 0 && s.at(end - 1) == QLatin1Char(' '))
                --end;
            s.truncate(end);
            return s;
        };

        info.mode = integer("Mode");
        info.name = text("Name");
        info.serial = text("Serial");
        info.fanRpm = integer("FanRpm");
        info.baudrate = integer("Baudrate");
        if (has("Join"))
            info.join = integer("Join") != 0;
        if (has("M"))
            info.m = integer("M");
        if (has("N"))
            info.n = integer("N");
        if (has("Type")) {
            info.type = integer("Type");
            info.inputCount = info.inputCardCount = 0;
            info.outputCount = info.outputCardCount = 0;
            const QString name = QString::fromLatin1(deviceTypes.valueToKey(info.type & ~1));
            QList<int> numbers;
            const QStringList pieces = name.split(QLatin1Char('_'), Qt::SkipEmptyParts);
            for (const QString &piece : pieces)
                numbers.append(piece.toInt());
            if (numbers.size() == 2) {
                info.inputCount = numbers.at(0);
                info.inputCardCount = numbers.at(0) / 4;
                info.outputCount = numbers.at(1);
                info.outputCardCount = numbers.at(1) / 4;
            }
        }
        if (has("Standby"))
            info.standby = integer("Standby");
        if (has("LcdLine1Disp"))
            info.lcdLine1Disp = withoutTrailingBlanks(text("LcdLine1Disp"));
        if (has("LcdLine2Disp"))
            info.lcdLine2Disp = withoutTrailingBlanks(text("LcdLine2Disp"));
        if (has("EdidDef1Name")) {
            const QString edid = text("EdidDef1Name");
            info.edidDef1Name = edid.trimmed().isEmpty() ? tr("自定义") + QStringLiteral("1") : edid;
        }
        if (has("EdidDef2Name")) {
            const QString edid = text("EdidDef2Name");
            info.edidDef2Name = edid.trimmed().isEmpty() ? tr("自定义") + QStringLiteral("2") : edid;
        }
        qCDebug(lcProcLink).noquote() << info.name << info.serial;
    }
    m_cache.setLoaded(DeviceCache::DevInfo, true);
    return &info;
}

bool ProcLinkManage::isMatrix() const
{
    return m_cache.isMatrix();
}

QPair<QDate, QTime> ProcLinkManage::getDevTime()
{
    QPair<QDate, QTime> result;
    const Reply reply = send(QStringLiteral("{Qtime}"));
    if (!reply)
        return result;
    for (const QJsonObject &object : reply.objects()) {
        const QJsonValue rtc = object.value(QLatin1String("rtc"));
        if (!isSet(rtc))
            continue;
        const QJsonObject clock = rtc.toObject();
        result.first = QDate::fromString(clock.value(QLatin1String("data")).toString(), QStringLiteral("yy/MM/dd"));
        result.second = QTime::fromString(clock.value(QLatin1String("time")).toString(), QStringLiteral("hh:mm:ss"));
    }
    return result;
}

bool ProcLinkManage::getNetCfg(NET_SDK::_NET_CFG *out)
{
    if (!out)
        return false;
    const Reply reply = send(QStringLiteral("{Qnet}"), m_timings.heartReplyWait);
    if (!reply)
        return false;
    for (const QJsonObject &object : reply.objects()) {
        const QJsonValue netprop = object.value(QLatin1String("netprop"));
        if (!isSet(netprop))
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
    QByteArray reply;
    if (!sendData(setNetCommand(cfg), true, reply, m_timings.commandWait))
        return false;
    m_cache.netCfg() = cfg;
    return true;
}

bool ProcLinkManage::setReportFlag(bool on)
{
    QByteArray reply;
    const QByteArray command = on ? QByteArrayLiteral("{Subscribe:1}\r\n") : QByteArrayLiteral("{Subscribe:0}\r\n");
    const bool result = sendData(command, true, reply, m_timings.commandWait);
    if (result)
        m_bReportOn = on;
    return result;
}

bool ProcLinkManage::setRecoverFlag(bool on)
{
    QByteArray reply;
    const QByteArray command = on ? QByteArrayLiteral("{Recover:1}\r\n") : QByteArrayLiteral("{Recover:0}\r\n");
    return sendData(command, true, reply, m_timings.recoverWait);
}

bool ProcLinkManage::reboot()
{
    QByteArray reply;
    return sendData(QByteArrayLiteral("{Reboot}\r\n"), true, reply, m_timings.commandWait);
}

bool ProcLinkManage::restoreFactory()
{
    QByteArray reply;
    return sendData(QByteArrayLiteral("{Factory}\r\n"), true, reply, m_timings.commandWait);
}
