#include "ProcLinkManage.h"

#include "AutoHeart.h"
#include "Helper.h"
#include "HisiCommunication.h"
#include "ModelJson.h"
#include "ProcLinkLog.h"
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

const QByteArray kLineEnd("\r\n");

bool isNumber(const QJsonValue &value, int number)
{
    return value.isDouble() && value.toDouble() == number;
}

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

// Splits at every CR LF, empty pieces kept.
QList<QByteArray> splitLines(const QByteArray &text)
{
    QList<QByteArray> lines;
    int from = 0;
    while (true) {
        const int eol = text.indexOf(kLineEnd, from);
        if (eol < 0) {
            lines.append(text.mid(from));
            return lines;
        }
        lines.append(text.mid(from, eol - from));
        from = eol + kLineEnd.size();
    }
}

QJsonObject lineObject(const QByteArray &line)
{
    return QJsonDocument::fromJson(line).object();
}

// False only for a line that cannot hold a "success" key: the word is not in it and no
// escape could spell it. A query's long data lines are skipped that way without being
// parsed twice (their reader parses them once more).
bool mayHoldSuccess(const QByteArray &line)
{
    return line.contains("success") || line.contains('\\');
}

// Whether a line that stays in front of a report marker is a report for the parser.
enum class Report : signed char { Unknown, No, Yes };

Report judgeReport(const QJsonObject &object)
{
    return isSet(object.value(QLatin1String("CardChanged"))) || isSet(object.value(QLatin1String("Splayback")))
            || isSet(object.value(QLatin1String("data")))
        ? Report::Yes
        : Report::No;
}

// A request drops the bytes in front of its scan once they are this many and half the buffer.
constexpr int kCompactAt = 64 * 1024;

} // namespace

ProcLinkManage *ProcLinkManage::getInstance()
{
    static ProcLinkManage instance;
    return &instance;
}

ProcLinkManage::ProcLinkManage()
    : QObject(nullptr)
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
    m_carry.clear();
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
    m_carry.clear();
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
        if (m_bInputLoaded)
            emit disconnected();
    }
    m_nHeartFail = 0;
    m_bDevInfoLoaded = false;
    m_bInputLoaded = false;
    m_bOutputLoaded = false;
    m_bAdvanceCtrlCard = false;
    m_mapScreenOSD.clear();
    m_carry.clear();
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
    if (m_bAdvanceCtrlCard || (m_devInfo.type & 1))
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
        m_carry.clear();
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

QByteArray ProcLinkManage::takeCarry()
{
    QByteArray carry;
    carry.swap(m_carry);
    return carry;
}

void ProcLinkManage::keepCarry(const QByteArray &bytes)
{
    // A part line that never completes must not grow without end.
    if (bytes.size() > kMaxPayload) {
        qCWarning(lcProcLink) << "dropping" << bytes.size() << "bytes of an unfinished line";
        return;
    }
    m_carry = bytes;
}

void ProcLinkManage::handToParser(const QList<QByteArray> &lines)
{
    for (const QByteArray &line : lines) {
        if (line.isEmpty())
            continue;
        // A line without NUL that is a JSON object as it stands is parsed once, for both steps.
        if (!line.contains('\0')) {
            const QJsonDocument doc = QJsonDocument::fromJson(line);
            if (doc.isObject()) {
                const QJsonObject object = doc.object();
                if (isNumber(object.value(QLatin1String("success")), 0)) {
                    qCWarning(lcProcLink).noquote() << "skipping a refused command's line:" << QString::fromUtf8(line);
                    continue;
                }
                parsingReport(object, line);
                continue;
            }
        }
        // A refused command changed nothing on the processor.
        if (isNumber(lineObject(line).value(QLatin1String("success")), 0)) {
            qCWarning(lcProcLink).noquote() << "skipping a refused command's line:" << QString::fromUtf8(untilNul(line));
            continue;
        }
        parsingData(QString::fromUtf8(untilNul(line)));
    }
}

bool ProcLinkManage::sendData(const QByteArray &command, bool wantReply, QByteArray &reply, int timeoutMs,
                              RequestKind kind)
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

    QList<QByteArray> afterReply;
    QList<QByteArray> exctrlPayloads; // external-control data that arrived during the request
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
        QByteArray buffer;
        if (!m_bTcp) {
            m_pSerialPort->clear(QSerialPort::AllDirections);
            m_carry.clear();
        } else {
            buffer = takeCarry();
        }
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

        const QString commandText = QString::fromUtf8(untilNul(command));
        // The scan works on offsets into the received bytes and touches each line once: lines
        // that stay in the reply are copied to `held` as they are judged, lines cut from it
        // (reports, markers, external-control data) are only passed over, and the bytes in
        // front of the scan position are dropped from time to time, never line by line.
        int scanPos = 0;       // start of the first line not yet examined
        int searchFrom = 0;    // where the search for its CR LF goes on
        int replyStart = -1;   // the reply line, once found
        int replyEnd = -1;     // behind the reply line's CR LF
        qint64 fileLen = 0;    // raw bytes announced behind the reply line
        int exctrlSize = -1;   // external-control data at scanPos waits for this many payload bytes
        int exctrlPayload = 0; // where that payload starts
        bool stalled = false;  // a NUL ended the readable text
        bool failed = false;
        // The lines that stay in the reply, each with its CR LF: first those already judged at a
        // report marker (up to heldJudged), then those skipped since, which the next marker judges.
        QByteArray held;
        int heldJudged = 0;
        struct Skipped {
            int at;        // in held
            int length;    // without the CR LF
            Report report; // whether it is a report, once known
        };
        QVector<Skipped> skipped;
        auto skip = [&](int start, int length, Report report) {
            skipped.append({held.size(), length, report});
            held.append(buffer.constData() + start, length + kLineEnd.size());
        };

        bool done = false;
        while (!done && !failed) {
            if (!device->isReadable()) {
                qCWarning(lcProcLink) << "QIODevice not Readable";
                failed = true;
                break;
            }
            if (device->bytesAvailable() <= 0 && !waitForInput(device, timeoutMs)) {
                qCWarning(lcProcLink).noquote()
                    << QStringLiteral("数据接收超时: Time = %1 Error Str = %2").arg(timeoutMs).arg(device->errorString());
                failed = true;
                break;
            }
            const QByteArray chunk = device->readAll();
            m_nHeartFail = 0;
            if (!quiet && lcProcLink().isDebugEnabled()) {
                const QByteArray shown = payload ? QByteArray("[file data]") : untilNul(chunk);
                qCDebug(lcProcLink, "recv data size = %d, content = %s", int(chunk.size()), shown.constData());
            }
            if (replyEnd < 0 && scanPos >= kCompactAt && scanPos > buffer.size() / 2) {
                // Everything in front of the scan position is held or was cut.
                buffer.remove(0, scanPos);
                searchFrom -= scanPos;
                exctrlPayload -= scanPos;
                scanPos = 0;
            }
            buffer.append(chunk);
            if (replyEnd < 0 && held.size() + qint64(buffer.size() - scanPos) > kMaxPayload) {
                qCWarning(lcProcLink) << held.size() + buffer.size() - scanPos
                                      << "bytes without a complete reply line, more than the link accepts";
                failed = true;
                break;
            }

            while (replyEnd < 0 && !stalled) {
                if (exctrlSize >= 0) {
                    if (buffer.size() - exctrlPayload < exctrlSize)
                        break; // the payload is not in yet
                    exctrlPayloads.append(buffer.mid(exctrlPayload, exctrlSize));
                    scanPos = searchFrom = exctrlPayload + exctrlSize;
                    exctrlSize = -1;
                    continue;
                }
                const int eol = buffer.indexOf(kLineEnd, searchFrom);
                if (eol < 0) {
                    searchFrom = qMax(scanPos, buffer.size() - 1);
                    break;
                }
                const int pieceStart = scanPos;
                const int pieceLength = eol - scanPos;
                const QByteArray piece = QByteArray::fromRawData(buffer.constData() + pieceStart, pieceLength);
                if (piece.contains('\0')) {
                    qCWarning(lcProcLink) << "reply holds a NUL byte; the rest of it is not read";
                    stalled = true;
                    break;
                }
                scanPos = eol + kLineEnd.size();
                searchFrom = scanPos;
                if (piece.isEmpty() || !mayHoldSuccess(piece)) {
                    skip(pieceStart, pieceLength, Report::Unknown);
                    continue;
                }
                const QJsonObject object = lineObject(piece);
                const QJsonValue success = object.value(QLatin1String("success"));
                const QJsonValue data = object.value(QLatin1String("data"));
                const bool otherCommand = isSet(data) && data.toString() != commandText;
                if (isNumber(success, 1)) {
                    const QJsonValue message = object.value(QLatin1String("message"));
                    if (message.isString() && message.toString() == QLatin1String("Subscribe")) {
                        // Reports in front of the marker go to the parser; the other lines stay.
                        QByteArray kept;
                        QList<QByteArray> reports;
                        for (const Skipped &line : qAsConst(skipped)) {
                            const QByteArray text = held.mid(line.at, line.length);
                            const Report report = line.report != Report::Unknown ? line.report : judgeReport(lineObject(text));
                            if (report == Report::Yes)
                                reports.append(text);
                            else
                                kept.append(text + kLineEnd);
                        }
                        held.truncate(heldJudged);
                        held.append(kept);
                        heldJudged = held.size();
                        skipped.clear();
                        handToParser(reports);
                        continue;
                    }
                    const QJsonValue type = object.value(QLatin1String("type"));
                    if (isSet(type)) {
                        // External-control data pushed during the request: not its reply.
                        const QJsonValue announced = object.value(QLatin1String("size"));
                        const qint64 size = WireNumber::byteCount(announced, kMaxPayload);
                        if (size < 0) {
                            qCWarning(lcProcLink) << "external-control data announces" << announced
                                                  << "bytes, more than the link accepts";
                            failed = true;
                            break;
                        }
                        exctrlSize = int(size);
                        exctrlPayload = scanPos;
                        scanPos = pieceStart; // the line stays in front of the scan until its payload is in
                        continue;
                    }
                    if (otherCommand) {
                        parsingReport(object, piece); // a report, parsed once
                        continue;
                    }
                    const QJsonValue length = object.value(QLatin1String("filelen"));
                    fileLen = WireNumber::byteCount(length, kMaxPayload);
                    if (fileLen < 0) {
                        qCWarning(lcProcLink) << "reply announces" << length
                                              << "bytes, more than the link accepts";
                        failed = true;
                        break;
                    }
                    replyStart = pieceStart;
                    replyEnd = scanPos;
                    break;
                }
                if (isNumber(success, 0)) {
                    if (otherCommand) {
                        // A late answer to an earlier request that timed out.
                        qCWarning(lcProcLink).noquote() << "skipping a failure answer to another command:"
                                                        << QString::fromUtf8(piece);
                        continue;
                    }
                    qCCritical(lcProcLink).noquote() << "error:" << QString::fromUtf8(piece);
                    failed = true;
                    break;
                }
                skip(pieceStart, pieceLength, judgeReport(object));
            }

            if (!failed && replyEnd >= 0 && buffer.size() - replyEnd >= fileLen) {
                reply = held + buffer.mid(replyStart);
                // Complete lines behind the reply are reports; a part line waits for the receive handler.
                const int tailStart = replyEnd + static_cast<int>(fileLen);
                const int lastEnd = buffer.lastIndexOf(kLineEnd);
                if (lastEnd >= tailStart) {
                    afterReply = splitLines(buffer.mid(tailStart, lastEnd - tailStart));
                    keepCarry(buffer.mid(lastEnd + kLineEnd.size()));
                } else {
                    keepCarry(buffer.mid(tailStart));
                }
                result = true;
                done = true;
            }
        }
    } while (false);

    m_mutex.unlock();
    if (m_bAutoHeart)
        m_heartTimer.start();
    for (const QByteArray &data : qAsConst(exctrlPayloads))
        emit exctrlData(data);
    if (!afterReply.isEmpty())
        handToParser(afterReply);
    endReceivePass();
    return result;
}

void ProcLinkManage::readData()
{
    if (!m_mutex.tryLock())
        return; // a request is in flight; the bytes are its input
    beginReceivePass();
    bool locked = true;
    auto unlock = [&] {
        if (locked) {
            m_mutex.unlock();
            locked = false;
        }
    };
    if (m_bAutoHeart)
        m_heartTimer.stop();

    QList<QByteArray> toParser;
    QByteArray exctrl;
    bool haveExctrl = false;

    QIODevice *device = currentDevice();
    if (!device || !device->isOpen()) {
        qCWarning(lcProcLink) << "QIODevice not open";
    } else {
        QByteArray buffer = takeCarry();
        int scanPos = 0;        // first line not yet examined
        int searchFrom = 0;     // where the search for its CR LF goes on
        int braceScanned = 0;   // bytes already counted for the brace balance
        int textEnd = -1;       // position of the first NUL, once seen
        int opens = 0;
        int closes = 0;
        int rawStart = -1;      // a decided line waits for raw bytes behind it
        qint64 rawSize = 0;
        bool rawIsExctrl = false;
        int decidedEnd = -1;    // end of the deciding line (its CR LF excluded)

        while (true) {
            if (!device->isReadable()) {
                qCWarning(lcProcLink) << "QIODevice not Readable";
                break;
            }
            const QByteArray chunk = device->readAll();
            m_nHeartFail = 0;
            qCDebug(lcProcLink, "recv data size = %d, content = %s", int(chunk.size()), untilNul(chunk).constData());
            buffer.append(chunk);

            if (textEnd < 0) {
                for (int i = braceScanned; i < buffer.size(); ++i) {
                    const char c = buffer.at(i);
                    if (c == '\0') {
                        textEnd = i;
                        break;
                    }
                    if (c == '{')
                        ++opens;
                    else if (c == '}')
                        ++closes;
                }
                braceScanned = buffer.size();
            }
            const int limit = textEnd < 0 ? buffer.size() : textEnd;
            if (rawStart < 0 && buffer.size() > kMaxPayload) {
                qCWarning(lcProcLink) << "report holds" << buffer.size()
                                      << "bytes without a complete line, more than the link accepts";
                break;
            }

            if (opens == 0) {
                break; // no command text at all: dropped
            }

            bool leave = false;
            if (rawStart < 0 && opens == closes) {
                while (true) {
                    const int eol = buffer.indexOf(kLineEnd, searchFrom);
                    if (eol < 0 || eol + kLineEnd.size() > limit) {
                        searchFrom = qMax(scanPos, buffer.size() - 1);
                        break;
                    }
                    const QByteArray piece = buffer.mid(scanPos, eol - scanPos);
                    scanPos = eol + kLineEnd.size();
                    searchFrom = scanPos;
                    if (piece.isEmpty())
                        continue;
                    const QJsonObject object = lineObject(piece);
                    const QJsonValue success = object.value(QLatin1String("success"));
                    if (isNumber(success, 0)) {
                        qCCritical(lcProcLink).noquote() << "error:" << QString::fromUtf8(piece)
                                                         << object.value(QLatin1String("message")).toString();
                        leave = true;
                        break;
                    }
                    if (!isNumber(success, 1))
                        continue;
                    decidedEnd = eol;
                    const QJsonValue type = object.value(QLatin1String("type"));
                    const QString data = object.value(QLatin1String("data")).toString();
                    if (isSet(type)) {
                        rawSize = WireNumber::byteCount(object.value(QLatin1String("size")), kMaxPayload);
                        rawIsExctrl = true;
                    } else if (data.startsWith(QLatin1String("{File"))) {
                        rawSize = WireNumber::byteCount(object.value(QLatin1String("filelen")), kMaxPayload);
                        rawIsExctrl = false;
                    } else {
                        rawSize = 0;
                        rawIsExctrl = false;
                    }
                    if (rawSize < 0 || rawSize > kMaxPayload) {
                        qCWarning(lcProcLink) << "report announces" << rawSize << "bytes, more than the link accepts";
                        leave = true;
                        break;
                    }
                    rawStart = scanPos;
                    break;
                }
            }
            if (leave)
                break;

            if (rawStart >= 0 && buffer.size() - rawStart >= rawSize) {
                if (rawIsExctrl) {
                    exctrl = buffer.mid(rawStart, static_cast<int>(rawSize));
                    haveExctrl = true;
                } else if (rawSize > 0) {
                    // A file read that arrived late: only its lines are reports, not its bytes.
                    toParser = splitLines(buffer.left(decidedEnd));
                } else {
                    // Every complete line of the text goes to the parser; a part line waits for the next pass.
                    const int lastEnd = buffer.lastIndexOf(kLineEnd, limit - kLineEnd.size());
                    toParser = splitLines(buffer.left(lastEnd));
                    if (textEnd < 0)
                        keepCarry(buffer.mid(lastEnd + kLineEnd.size()));
                }
                break;
            }

            if (device->bytesAvailable() > 0)
                continue;
            if (!waitForInput(device, m_timings.receiveWait)) {
                qCWarning(lcProcLink).noquote() << QStringLiteral("数据接收超时: %1").arg(device->errorString());
                break;
            }
        }
    }

    unlock();
    if (haveExctrl)
        emit exctrlData(exctrl);
    handToParser(toParser);
    if (m_bAutoHeart && m_bConnected)
        m_heartTimer.start();
    endReceivePass();
}

void ProcLinkManage::beginReceivePass()
{
    ++m_nReceivePasses;
    m_layerTally = LayerTally();
}

void ProcLinkManage::endReceivePass()
{
    --m_nReceivePasses;
    m_layerTally = LayerTally();
}

// The report parser lives in ReportParser.cpp.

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
    if (!force && m_bDevInfoLoaded)
        return &m_devInfo;
    m_bDevInfoLoaded = false;
    m_devInfo = NET_SDK::_DEV_INFO();
    QByteArray reply;
    if (!sendData(QByteArrayLiteral("{Qdevprop}\r\n"), true, reply, m_timings.commandWait))
        return nullptr;

    const QMetaEnum deviceTypes = QMetaEnum::fromType<NET_SDK::_DEVICE_TYPE>();
    for (const QJsonObject &object : ModelJson::objects(reply)) {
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

        m_devInfo.mode = integer("Mode");
        m_devInfo.name = text("Name");
        m_devInfo.serial = text("Serial");
        m_devInfo.fanRpm = integer("FanRpm");
        m_devInfo.baudrate = integer("Baudrate");
        if (has("Join"))
            m_devInfo.join = integer("Join") != 0;
        if (has("M"))
            m_devInfo.m = integer("M");
        if (has("N"))
            m_devInfo.n = integer("N");
        if (has("Type")) {
            m_devInfo.type = integer("Type");
            m_devInfo.inputCount = m_devInfo.inputCardCount = 0;
            m_devInfo.outputCount = m_devInfo.outputCardCount = 0;
            const QString name = QString::fromLatin1(deviceTypes.valueToKey(m_devInfo.type & ~1));
            QList<int> numbers;
            const QStringList pieces = name.split(QLatin1Char('_'), Qt::SkipEmptyParts);
            for (const QString &piece : pieces)
                numbers.append(piece.toInt());
            if (numbers.size() == 2) {
                m_devInfo.inputCount = numbers.at(0);
                m_devInfo.inputCardCount = numbers.at(0) / 4;
                m_devInfo.outputCount = numbers.at(1);
                m_devInfo.outputCardCount = numbers.at(1) / 4;
            }
        }
        if (has("Standby"))
            m_devInfo.standby = integer("Standby");
        if (has("LcdLine1Disp"))
            m_devInfo.lcdLine1Disp = withoutTrailingBlanks(text("LcdLine1Disp"));
        if (has("LcdLine2Disp"))
            m_devInfo.lcdLine2Disp = withoutTrailingBlanks(text("LcdLine2Disp"));
        if (has("EdidDef1Name")) {
            const QString edid = text("EdidDef1Name");
            m_devInfo.edidDef1Name = edid.trimmed().isEmpty() ? tr("自定义") + QStringLiteral("1") : edid;
        }
        if (has("EdidDef2Name")) {
            const QString edid = text("EdidDef2Name");
            m_devInfo.edidDef2Name = edid.trimmed().isEmpty() ? tr("自定义") + QStringLiteral("2") : edid;
        }
        qCDebug(lcProcLink).noquote() << m_devInfo.name << m_devInfo.serial;
    }
    m_bDevInfoLoaded = true;
    return &m_devInfo;
}

bool ProcLinkManage::isMatrix() const
{
    return m_devInfo.mode == 1;
}

QPair<QDate, QTime> ProcLinkManage::getDevTime()
{
    QPair<QDate, QTime> result;
    QByteArray reply;
    if (!sendData(QByteArrayLiteral("{Qtime}\r\n"), true, reply, m_timings.commandWait))
        return result;
    for (const QJsonObject &object : ModelJson::objects(reply)) {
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
    QByteArray reply;
    if (!sendData(QByteArrayLiteral("{Qnet}\r\n"), true, reply, m_timings.heartReplyWait))
        return false;
    for (const QJsonObject &object : ModelJson::objects(reply)) {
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
    m_netCfg = cfg;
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
