/*
 * Runs the link to the media board over one TCP connection: login, pictures, upgrade, reboot and a
 * heartbeat. The public operations build a body and end in the long form of sendData(), which
 * writes head and body and blocks in receiveReply() until the matching answer arrives or the
 * deadline passes. connectTcpServer() has to succeed first, because m_bLogin gates the sending,
 * and a mutex admits one request at a time. The heartbeat timer rests during a request and
 * restarts after it. The object also owns a temporary folder and, when created, removes those that
 * ended processes left behind.
 */
#include "HisiCommunication.h"

#include "PeerPicture.h"
#include "ProtoImageManger.pb.h"
#include "ProtoLogin.pb.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QNetworkProxy>
#include <QSettings>
#include <QTcpSocket>
#include <QtEndian>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>

namespace {

const QLoggingCategory &lcBoard()
{
    static const QLoggingCategory category("tessellon.proclink.board");
    return category;
}

// The account the media board accepts out of the box; both the login name and the password
// default to it. Kept here only, never logged.
const char kDefaultBoardAccount[] = "admin";
// User name and password are read again at each connectTcpServer(), the port once in initConfig().
const char kUserNameKey[] = "BoardLink/UserName";
const char kPasswordKey[] = "BoardLink/Password";
const char kPortKey[] = "BoardLink/Port";

// The Client's settings store; named, because the Client sets no application-wide names.
QSettings clientSettings()
{
    return QSettings(QStringLiteral("zq"), QStringLiteral("Tessellon"));
}

constexpr quint8 kTypeLogin = 1;
constexpr quint8 kTypeDownload = 3;
constexpr quint8 kTypePicture = 4;
constexpr quint8 kTypeSystem = 7;
constexpr quint8 kTypeHeart = 253;

// A subtype has a meaning only together with its type: 3 is background data under kTypePicture and
// an upgrade under kTypeSystem.
constexpr quint8 kSubBkgIndex = 2;
constexpr quint8 kSubBkgData = 3;
constexpr quint8 kSubBkgDelete = 5;
constexpr quint8 kSubBkgPlan = 7;
constexpr quint8 kSubOsdData = 10;
constexpr quint8 kSubOsdDelete = 13;
constexpr quint8 kSubReboot = 1;
constexpr quint8 kSubUpgrade = 3;
constexpr quint8 kSubPreview = 6;

constexpr int kHeartAttempts = 3;
constexpr int kEventSliceMs = 100;
// The tile size is used in three places that must agree: the index message, the scaling before an
// upload and the size expected of a download.
constexpr int kTileWidth = 1920;
constexpr int kTileHeight = 1080;

// What is left of a deadline, for a wait in ms (0 once it has passed).
int remainingMs(const QDeadlineTimer &deadline)
{
    return static_cast<int>(qBound<qint64>(0, deadline.remainingTime(), INT_MAX));
}

// Keeps the low byte only, so numbers have to stay within 0 to 255; 256 would go out as 0.
char wireByte(int value)
{
    return static_cast<char>(static_cast<quint8>(value & 0xFF));
}

// Returns an empty array for a null image or a failed encoding; the upload methods take that as
// "no picture" and send nothing.
QByteArray encodeJpeg(const QImage &image, const char *format)
{
    QByteArray bytes;
    if (image.isNull())
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format, 100))
        bytes.clear();
    return bytes;
}

QByteArray serialise(const google::protobuf::MessageLite &message)
{
    // The buffer may start uninitialized because it has exactly the size the message serializes
    // to.
    QByteArray bytes(static_cast<int>(message.ByteSizeLong()), Qt::Uninitialized);
    if (!bytes.isEmpty())
        message.SerializeToArray(bytes.data(), bytes.size());
    return bytes;
}

// Groups count from 0 in the program and from 1 on the wire; screen, output and plan pass
// unchanged. size is the byte count of the picture that follows, 0 when a tile is only asked for.
QByteArray imageIndex(int size, int group, int screen, int output, int plan)
{
    com::kq::protobuf::ImageIndex index;
    index.set_valid(true);
    index.set_size(size);
    index.set_screen(screen);
    index.set_width(kTileWidth);
    index.set_height(kTileHeight);
    index.set_output(output);
    index.set_group(group + 1);
    index.set_plan(plan);
    return serialise(index);
}

// The private temporary folders of the board link: "<temp>/<program>-XXXXXX" (the name a
// temporary folder of the program gets), each with a note of the process that made it, so that a
// folder a killed process left behind can be told from one in use.
const char kOwnerNote[] = ".owner";

// The constructor's folder template and the clean-up pattern both come from here; if they
// differed, abandoned folders would not be found.
QString temporaryPrefix()
{
    const QString program = QCoreApplication::applicationName();
    return (program.isEmpty() ? QStringLiteral("qt_temp") : program) + QLatin1Char('-');
}

// This boot, and when a process started in it (clock ticks since boot, field 22 of its stat).
QByteArray bootId()
{
    QFile file(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

// Empty when the process does not exist or its stat cannot be read; ownerGone() takes an empty
// value as "not running".
QByteArray startTime(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray stat = file.readAll();
    // The command name (field 2) may hold blanks and parentheses: count from its closing one.
    const int close = stat.lastIndexOf(')');
    if (close < 0)
        return QByteArray();
    // Skipping the parenthesis and the blank makes field 3 the first entry, so field 22 sits at 22
    // - 3 = 19.
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    return fields.size() > 19 ? fields.at(19) : QByteArray(); // field 22 of the whole line
}

// Three fields parted by single blanks, such as "4711 98765 <boot id>". When the start time or the
// boot id could not be read, the note fails the checks in ownerGone() and the folder is kept.
QByteArray ownerNote(qint64 pid)
{
    return QByteArray::number(pid) + ' ' + startTime(pid) + ' ' + bootId() + '\n';
}

// The process a folder's note names is gone: not running, or its number now belongs to a later
// process, or the note is from another boot.
bool ownerGone(const QByteArray &note)
{
    const QList<QByteArray> fields = note.trimmed().split(' ');
    // A note that does not parse proves nothing about its owner, so the answer is "not gone" and
    // the folder stays.
    if (fields.size() != 3)
        return false;
    bool ok = false;
    const qint64 pid = fields.at(0).toLongLong(&ok);
    if (!ok || pid <= 0 || fields.at(1).isEmpty())
        return false;
    // Process numbers and start ticks begin anew with each boot, so across boots there is nothing
    // to compare.
    if (fields.at(2) != bootId())
        return true;
    // A process number can be handed out again; a different start time under the same number means
    // that the maker has ended.
    const QByteArray started = startTime(pid);
    return started.isEmpty() || started != fields.at(1);
}

bool ownedByMe(const QString &path)
{
    // lstat looks at a link itself, not at its target, so a link made by another user does not
    // count as owned.
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && info.st_uid == ::getuid();
}

} // namespace

int HisiCommunication::removeStaleTemporaryDirs()
{
    int removed = 0;
    const QDir temp(QDir::tempPath());
    // The pattern can also match folders this class did not make; the checks in the loop decide,
    // not the name.
    const QStringList names = temp.entryList({temporaryPrefix() + QLatin1Char('*')},
                                             QDir::Dirs | QDir::NoSymLinks | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        const QString path = temp.filePath(name);
        const QString notePath = path + QLatin1Char('/') + QLatin1String(kOwnerNote);
        const QFileInfo info(path);
        // Only a real folder of this user holding a note of this user: never a link, never
        // another user's folder, never a folder whose maker has not written its note yet.
        if (info.isSymLink() || !info.isDir() || !ownedByMe(path) || QFileInfo(notePath).isSymLink()
            || !ownedByMe(notePath))
            continue;
        QFile note(notePath);
        if (!note.open(QIODevice::ReadOnly))
            continue;
        // A note is one short line, so a bounded read is enough whatever the size of the file.
        const QByteArray text = note.read(256);
        note.close();
        if (!ownerGone(text))
            continue;
        if (QDir(path).removeRecursively()) {
            ++removed;
            qCDebug(lcBoard).noquote() << "removed the temporary folder of an ended process:" << path;
        } else {
            qCWarning(lcBoard).noquote() << "could not remove the temporary folder of an ended process:" << path;
        }
    }
    return removed;
}

HisiCommunication *HisiCommunication::getInstance()
{
    static HisiCommunication instance;
    return &instance;
}

HisiCommunication::HisiCommunication()
    : m_tempDir(QDir::tempPath() + QLatin1Char('/') + temporaryPrefix() + QStringLiteral("XXXXXX"))
{
    // The new folder already exists here but has no note yet, so the scan passes over it. Writing
    // the note comes after.
    removeStaleTemporaryDirs();
    if (m_tempDir.isValid()) {
        QFile note(m_tempDir.filePath(QLatin1String(kOwnerNote)));
        // Without a note the folder still works; a later process just cannot tell that its owner
        // has ended and leaves it in place.
        if (!note.open(QIODevice::WriteOnly) || note.write(ownerNote(QCoreApplication::applicationPid())) < 0)
            qCWarning(lcBoard) << "the temporary folder holds no note of its owner";
    }
    m_nHeartFail = 0;
    m_bLogin = false;
    m_heartTimer.setInterval(m_timing.heartbeatInterval);
    connect(&m_heartTimer, &QTimer::timeout, this, &HisiCommunication::keepLife);
    initTcpSocket();
    initConfig();
}

HisiCommunication::~HisiCommunication()
{
    m_heartTimer.stop();
    // Quietly drop a link still open at exit: no queued slots may be posted any more.
    m_pTcpSocket->blockSignals(true);
    m_pTcpSocket->abort();
    m_pTcpSocket->deleteLater();
    m_tempDir.remove();
}

void HisiCommunication::initTcpSocket()
{
    m_pTcpSocket = new QTcpSocket(this);
    m_pTcpSocket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_pTcpSocket->setProxy(QNetworkProxy::NoProxy);
    // Queued, so the slot runs from the event loop after the socket call that noticed the drop has
    // returned. errorOccurred is connected directly and can therefore run in the middle of a
    // request's wait.
    connect(m_pTcpSocket, &QAbstractSocket::disconnected, this, &HisiCommunication::onSocketDisconnected,
            Qt::QueuedConnection);
    connect(m_pTcpSocket, &QAbstractSocket::errorOccurred, this, &HisiCommunication::onSocketError);
    connect(m_pTcpSocket, &QIODevice::readyRead, this, &HisiCommunication::readData);
}

void HisiCommunication::initData()
{
    m_heartTimer.setInterval(m_timing.heartbeatInterval);
    m_nHeartFail = 0;
}

void HisiCommunication::initConfig()
{
    // The media board listens on kDefaultPort; a site (or the Simulator on loopback) may name
    // another port in the settings.
    const QSettings settings = clientSettings();
    // Without the setting, or with one outside 1 to 65535, m_port keeps the value it already has.
    if (!settings.contains(QLatin1String(kPortKey)))
        return;
    bool ok = false;
    const int port = settings.value(QLatin1String(kPortKey)).toInt(&ok);
    if (ok && port >= 1 && port <= 65535)
        m_port = quint16(port);
    else
        qCWarning(lcBoard).noquote() << kPortKey << "is no port number:" << settings.value(QLatin1String(kPortKey)).toString()
                                     << "- using" << kDefaultPort;
}

void HisiCommunication::initConnect()
{
    connect(&m_heartTimer, &QTimer::timeout, this, &HisiCommunication::keepLife);
}

// New waits apply from the next request on, the heartbeat interval at once.
void HisiCommunication::setTiming(const Timing &timing)
{
    m_timing = timing;
    m_heartTimer.setInterval(m_timing.heartbeatInterval);
}

// Takes effect at the next connectTcpServer(); a connection already open stays on its old port.
void HisiCommunication::setServerPort(quint16 port)
{
    m_port = port;
}

// Little-endian layout: id in bytes 0 to 7, then type, subtype, return code and flag in one byte
// each, body size in bytes 12 to 15, reserved bytes from 16. Writing field by field keeps struct
// padding and host byte order off the wire; a size of 300 becomes 2C 01 00 00. decodeHead()
// mirrors this and must change with it.
QByteArray HisiCommunication::encodeHead(const HISI_MSG_HEAD_T &head)
{
    QByteArray bytes(kHeadSize, '\0');
    uchar *data = reinterpret_cast<uchar *>(bytes.data());
    qToLittleEndian<qint64>(head.MSG_ID, data);
    data[8] = head.MSG_TYPE;
    data[9] = head.MSG_SUBTYPE;
    data[10] = head.MSG_RET_CODE;
    data[11] = head.MSG_FLAG;
    qToLittleEndian<quint32>(head.MSG_SIZE, data + 12);
    std::memcpy(data + 16, head.reserved, sizeof head.reserved);
    return bytes;
}

HISI_MSG_HEAD_T HisiCommunication::decodeHead(const QByteArray &bytes)
{
    HISI_MSG_HEAD_T head;
    Q_ASSERT(bytes.size() >= kHeadSize);
    // Release builds have no assertion, so a short buffer gives back an untouched head. readHead()
    // calls this only once a full head is waiting.
    if (bytes.size() < kHeadSize)
        return head;
    const uchar *data = reinterpret_cast<const uchar *>(bytes.constData());
    head.MSG_ID = qFromLittleEndian<qint64>(data);
    head.MSG_TYPE = data[8];
    head.MSG_SUBTYPE = data[9];
    head.MSG_RET_CODE = data[10];
    head.MSG_FLAG = data[11];
    head.MSG_SIZE = qFromLittleEndian<quint32>(data + 12);
    std::memcpy(head.reserved, data + 16, sizeof head.reserved);
    return head;
}

// Blocks for the connection and then for the login reply, and returns true only once the board has
// accepted the account. After a false the socket is dropped and the heartbeat is stopped.
bool HisiCommunication::connectTcpServer(const QString &host)
{
    closeConnection();
    // Whatever is left of an earlier attempt must not surface in this one.
    if (m_pTcpSocket->state() != QAbstractSocket::UnconnectedState)
        m_pTcpSocket->abort();

    m_pTcpSocket->connectToHost(host, m_port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    if (!m_pTcpSocket->waitForConnected(m_timing.connectWait)) {
        qCWarning(lcBoard).noquote() << "connectToHost timeout" << host << m_port;
        // A connection still being set up would otherwise complete later and be taken for
        // the next login's.
        m_pTcpSocket->abort();
        return false;
    }
    // Set again on the live connection, since the call in initTcpSocket() ran before there was
    // one.
    m_pTcpSocket->setSocketOption(QAbstractSocket::LowDelayOption, 1);

    qCDebug(lcBoard).noquote() << "connectToHost" << host << m_port;
    // Set before the account is checked, because sendData() refuses everything while it is false,
    // the login included. closeConnection() takes it back when the board says no.
    m_bLogin = true;
    qCDebug(lcBoard) << "用户登录";

    const QSettings settings = clientSettings();
    com::kq::protobuf::ProtoLogin login;
    login.set_username(settings.value(QLatin1String(kUserNameKey), QLatin1String(kDefaultBoardAccount))
                           .toString()
                           .toStdString());
    login.set_password(settings.value(QLatin1String(kPasswordKey), QLatin1String(kDefaultBoardAccount))
                           .toString()
                           .toStdString());
    const QByteArray body = serialise(login);

    HISI_MSG_HEAD_T head;
    head.MSG_TYPE = kTypeLogin;
    head.MSG_SUBTYPE = 0;
    head.MSG_FLAG = 0;
    head.MSG_SIZE = static_cast<quint32>(body.size());
    const int result = sendData(head, body, m_timing.requestWait);
    if (result == HISI_SUCCESS) {
        qCDebug(lcBoard) << "登录验证成功！";
        m_nHeartFail = 0;
        m_heartTimer.start();
        return true;
    }

    if (result == HISI_NO_USER)
        qCDebug(lcBoard) << "用户不存在！";
    else if (result == HISI_WRONG_PASSWORD)
        qCDebug(lcBoard) << "用户名密码错误！";
    else
        qCDebug(lcBoard).noquote() << QStringLiteral("登录设备失败，错误码%1").arg(result);
    // sendData() restarted the heartbeat after the failed login; this stops it again along with
    // the connection.
    closeConnection();
    return false;
}

void HisiCommunication::closeConnection()
{
    m_heartTimer.stop();
    // Without a login the socket is not touched, which is why connectTcpServer() aborts leftovers
    // of an unfinished attempt itself.
    if (!m_bLogin)
        return;
    qCDebug(lcBoard) << "closeConnection";
    // Cleared before the socket is torn down, so that a signal raised by the teardown finds no
    // login and returns early.
    m_bLogin = false;
    // Hands what is still buffered to the system; abort() would discard it.
    m_pTcpSocket->flush();
    m_pTcpSocket->abort();
    m_pTcpSocket->close();
}

// Hides QObject::disconnect() inside this class: a bare disconnect() here closes the board link
// and cuts no signal connections.
void HisiCommunication::disconnect()
{
    m_heartTimer.stop();
    if (!m_bLogin)
        return;
    qCDebug(lcBoard) << "disconnect";
    closeConnection();
}

void HisiCommunication::startHeart()
{
    m_heartTimer.start();
}

// Lasts only until the next request that gets as far as sending, because sendData() starts the
// timer again at its end.
void HisiCommunication::stopHeart()
{
    m_heartTimer.stop();
}

void HisiCommunication::readData()
{
    // Replies are read by the request that waits for them.
}

void HisiCommunication::onSocketDisconnected()
{
    // Delivered queued: when the socket is connected again by then, the drop belonged to a
    // connection that a new login has already replaced.
    if (m_pTcpSocket->state() == QAbstractSocket::ConnectedState)
        return;
    disconnect();
}

void HisiCommunication::onSocketError(QAbstractSocket::SocketError error)
{
    // Errors while connecting come before m_bLogin is set and are reported by waitForConnected()
    // in connectTcpServer().
    if (!m_bLogin)
        return;
    qCWarning(lcBoard).noquote() << m_pTcpSocket->errorString() << static_cast<int>(error);
    // These two are logged but leave the link up; whether a request has waited too long is decided
    // by its own deadline.
    if (error == QAbstractSocket::UnknownSocketError || error == QAbstractSocket::SocketTimeoutError)
        return;
    disconnect();
}

// Empty when the folder could not be created, so callers have to check before building a path from
// it. The folder goes away with this object.
QString HisiCommunication::getTemporaryDir() const
{
    return m_tempDir.isValid() ? m_tempDir.path() : QString();
}

// The ids keep rising even when the clock is set back: with 5000 as the last id and a clock at
// 4000, the next is 5001.
qint64 HisiCommunication::nextMessageId()
{
    // Milliseconds since the epoch, kept strictly increasing so that two requests sent within
    // one millisecond cannot take each other's replies.
    qint64 id = QDateTime::currentMSecsSinceEpoch();
    if (id <= m_lastMessageId)
        id = m_lastMessageId + 1;
    m_lastMessageId = id;
    return id;
}

// For requests where only the result code matters; the reply's head and body are dropped.
int HisiCommunication::sendData(const HISI_MSG_HEAD_T &head, const QByteArray &body, int waitMs)
{
    HISI_MSG_HEAD_T replyHead;
    QByteArray replyBody;
    return sendData(head, body, replyHead, replyBody, waitMs);
}

int HisiCommunication::sendData(const HISI_MSG_HEAD_T &head, int waitMs)
{
    return sendData(head, QByteArray(), waitMs);
}

int HisiCommunication::sendData(const HISI_MSG_HEAD_T &head, const QByteArray &body,
                                HISI_MSG_HEAD_T &replyHead, QByteArray &replyBody, int waitMs)
{
    // A body of another length than the head announces would shift the stream, and the board would
    // look for the next head in the wrong place. Such a request is stopped before a byte is
    // written.
    int refused = 0;
    if (head.MSG_SIZE != static_cast<quint32>(body.size()))
        refused = HISI_SIZE_MISMATCH;
    else if (!m_bLogin)
        refused = HISI_NOT_LOGIN;
    else if (m_pTcpSocket->state() != QAbstractSocket::ConnectedState)
        refused = HISI_NOT_CONNECTED;
    if (refused != 0) {
        qCWarning(lcBoard) << "send data fail:" << refused;
        return refused;
    }

    // Tried, not waited for: readHead() runs an event loop, so a slot on this same thread can come
    // in here during a request, and waiting would then block forever. That second request fails
    // with HISI_LOCKED.
    if (!m_mutex.tryLock()) {
        qCWarning(lcBoard) << "QMutex tryLock false";
        return HISI_LOCKED;
    }
    // Keeps a heartbeat from firing inside the event loop of readHead() while a reply is pending.
    m_heartTimer.stop();

    // Late bytes of an earlier request that ran out of time would otherwise be read as the start
    // of this reply's head.
    if (m_pTcpSocket->bytesAvailable() > 0) {
        const QByteArray stale = m_pTcpSocket->readAll();
        qCDebug(lcBoard) << "data-recv readAll:" << stale;
    }

    // Stands as the result when either write below falls short; otherwise receiveReply() replaces
    // it.
    int result = HISI_SEND_FAIL;
    HISI_MSG_HEAD_T request = head;
    // The id is set here on a copy of the head, so callers need not fill it; receiveReply()
    // compares against this copy.
    request.MSG_ID = nextMessageId();
    const bool quiet = request.MSG_TYPE == kTypeHeart;

    // A full count means that the socket took the bytes, not that the board has them; only the
    // reply shows that.
    if (m_pTcpSocket->write(encodeHead(request)) != kHeadSize) {
        qCDebug(lcBoard).noquote() << QStringLiteral("send data-head fail:") + m_pTcpSocket->errorString();
    } else {
        if (!quiet) {
            qCDebug(lcBoard).noquote() << QStringLiteral("send MSG_HEAD MSG_TYPE[%1] MSG_SUBTYPE[%2] MSG_SIZE[%3]")
                                              .arg(request.MSG_TYPE)
                                              .arg(request.MSG_SUBTYPE)
                                              .arg(request.MSG_SIZE);
        }
        bool sent = true;
        if (request.MSG_SIZE != 0) {
            if (m_pTcpSocket->write(body) != static_cast<qint64>(request.MSG_SIZE)) {
                qCDebug(lcBoard).noquote() << QStringLiteral("send data-body fail:") + m_pTcpSocket->errorString();
                sent = false;
            } else {
                qCDebug(lcBoard).noquote() << QStringLiteral("send MSG_BODY MSG_TYPE[%1] MSG_SUBTYPE[%2] MSG_SIZE[%3]")
                                                  .arg(request.MSG_TYPE)
                                                  .arg(request.MSG_SUBTYPE)
                                                  .arg(request.MSG_SIZE);
            }
        }
        if (sent) {
            // For upgrades and picture data the long waits apply whatever the caller passed in.
            int wait = waitMs;
            if (request.MSG_TYPE == kTypeSystem && request.MSG_SUBTYPE == kSubUpgrade)
                wait = m_timing.upgradeWait;
            else if (request.MSG_TYPE == kTypePicture
                     && (request.MSG_SUBTYPE == kSubOsdData || request.MSG_SUBTYPE == kSubBkgData))
                wait = m_timing.pictureWait;
            result = receiveReply(request, replyHead, replyBody, wait);
        }
    }

    // Reached after failed sends too, so the heartbeat goes on and its next tick comes a full
    // interval after this request.
    m_heartTimer.start();
    m_mutex.unlock();
    return result;
}

int HisiCommunication::receiveReply(const HISI_MSG_HEAD_T &request, HISI_MSG_HEAD_T &replyHead,
                                    QByteArray &replyBody, int waitMs)
{
    // Heartbeats come round all the time, so their frames are left out of the head logging.
    const bool quiet = request.MSG_TYPE == kTypeHeart;
    // One deadline for the whole reply, foreign frames in front of it included: a board that
    // trickles its bytes cannot hold the thread longer than the wait.
    const QDeadlineTimer deadline(qMax(0, waitMs));
    for (;;) {
        if (deadline.hasExpired()) {
            qCDebug(lcBoard) << "recv data-return timeout";
            return HISI_RECV_TIMEOUT;
        }
        HISI_MSG_HEAD_T head;
        const int headResult = readHead(head, deadline);
        if (headResult != HISI_SUCCESS)
            return headResult;

        // A complete head, even one for another request, shows that the board is alive.
        m_nHeartFail = 0;
        if (!quiet) {
            qCDebug(lcBoard).noquote()
                << QStringLiteral("recv MSG_HEAD MSG_TYPE[%1] MSG_SUBTYPE[%2] MSG_RET_CODE[%3] MSG_SIZE[%4]")
                       .arg(head.MSG_TYPE)
                       .arg(head.MSG_SUBTYPE)
                       .arg(head.MSG_RET_CODE)
                       .arg(head.MSG_SIZE);
        }
        // Type and id have to match; the subtype is not compared.
        const bool foreign = head.MSG_TYPE != request.MSG_TYPE || head.MSG_ID != request.MSG_ID;
        // The limit applies only where a body is going to be read: for foreign frames, which must
        // be read past, and for successful replies. A refusal returns below without reading one.
        if ((foreign || head.MSG_RET_CODE == HISI_SUCCESS) && head.MSG_SIZE > kMaxReplyBody) {
            qCWarning(lcBoard).noquote() << QStringLiteral("recv data-return-body too large: %1 > %2")
                                                .arg(head.MSG_SIZE)
                                                .arg(kMaxReplyBody);
            return HISI_BODY_TOO_LARGE;
        }

        if (foreign) {
            // A frame that answers something else: read past its body and keep waiting.
            qCDebug(lcBoard).noquote() << QStringLiteral("recv foreign frame MSG_TYPE[%1] MSG_ID[%2] dropped")
                                              .arg(head.MSG_TYPE)
                                              .arg(head.MSG_ID);
            // The body has to be taken off the socket, or its bytes would be parsed as the next
            // head.
            const int bodyResult = readBody(head.MSG_SIZE, nullptr, deadline);
            if (bodyResult != HISI_SUCCESS)
                return bodyResult;
            continue;
        }

        // Filled before the return code is examined, because downloadBKG() tells the board's own
        // refusal from a link failure by this head.
        replyHead = head;
        if (head.MSG_RET_CODE != HISI_SUCCESS)
            return head.MSG_RET_CODE;
        if (head.MSG_SIZE == 0) {
            replyBody.clear();
            return HISI_SUCCESS;
        }

        // Collected in a local array first, so an incomplete body leaves the caller's replyBody as
        // it was.
        QByteArray body;
        const int bodyResult = readBody(head.MSG_SIZE, &body, deadline);
        if (bodyResult != HISI_SUCCESS)
            return bodyResult;
        replyBody = body;
        qCDebug(lcBoard).noquote() << QStringLiteral("recv MSG_BODY MSG_TYPE[%1] MSG_SUBTYPE[%2] MSG_SIZE[%3]")
                                          .arg(head.MSG_TYPE)
                                          .arg(head.MSG_SUBTYPE)
                                          .arg(head.MSG_SIZE);
        return HISI_SUCCESS;
    }
}

// Fills head only on success. A reply that never starts gives HISI_RECV_TIMEOUT, one that stops
// within the head HISI_RECV_INCOMPLETE.
int HisiCommunication::readHead(HISI_MSG_HEAD_T &head, const QDeadlineTimer &deadline)
{
    // The first bytes are awaited without processing events.
    if (m_pTcpSocket->bytesAvailable() == 0 && !m_pTcpSocket->waitForReadyRead(remainingMs(deadline))) {
        qCDebug(lcBoard) << "recv data-return timeout";
        return HISI_RECV_TIMEOUT;
    }

    // The rest of the header is awaited in short turns of event processing.
    while (m_pTcpSocket->bytesAvailable() < kHeadSize
           && m_pTcpSocket->state() == QAbstractSocket::ConnectedState) {
        const qint64 remaining = remainingMs(deadline);
        if (remaining <= 0)
            break;
        QEventLoop loop;
        QTimer slice;
        slice.setSingleShot(true);
        connect(&slice, &QTimer::timeout, &loop, &QEventLoop::quit);
        connect(m_pTcpSocket, &QIODevice::readyRead, &loop, &QEventLoop::quit);
        connect(m_pTcpSocket, &QAbstractSocket::stateChanged, &loop, &QEventLoop::quit);
        // New bytes, a change of the socket's state or the end of the slice ends a turn, and the
        // loop condition looks again. With 250 ms left and nothing arriving, the turns last about
        // 100, 100 and 50 ms.
        slice.start(static_cast<int>(qMin<qint64>(kEventSliceMs, remaining)));
        loop.exec();
    }

    // Checked by the byte count and not the state: a head that arrived in full before the
    // connection dropped is still used.
    if (m_pTcpSocket->bytesAvailable() < kHeadSize) {
        qCDebug(lcBoard) << "recv data-return-head fail";
        return HISI_RECV_INCOMPLETE;
    }
    head = decodeHead(m_pTcpSocket->read(kHeadSize));
    return HISI_SUCCESS;
}

int HisiCommunication::readBody(quint32 size, QByteArray *body, const QDeadlineTimer &deadline)
{
    // The buffer grows with the bytes that arrived, never to what the header announced; a
    // dropped body (no buffer) is read past without being kept.
    QByteArray buffer;
    qint64 got = 0;
    for (;;) {
        // Never takes more than this body: with a size of 300 and 120 bytes already read, 500
        // waiting bytes give 180, and the other 320 stay for the next frame.
        const qint64 take = qMin<qint64>(static_cast<qint64>(size) - got, m_pTcpSocket->bytesAvailable());
        if (take > 0) {
            const QByteArray chunk = m_pTcpSocket->read(take);
            got += chunk.size();
            if (body)
                buffer += chunk;
        }
        // Tested before waiting, so a size of 0 or a body that is already here returns at once.
        if (got >= static_cast<qint64>(size))
            break;
        // The deadline began with the whole reply, so time spent on the head or on foreign frames
        // is no longer available here.
        const int left = remainingMs(deadline);
        if (left <= 0 || !m_pTcpSocket->waitForReadyRead(left)) {
            qCDebug(lcBoard) << "recv data-return-body fail";
            qCWarning(lcBoard).noquote() << QStringLiteral("数据接收超时: %1").arg(m_pTcpSocket->errorString());
            return HISI_RECV_INCOMPLETE;
        }
    }
    if (body)
        *body = buffer;
    return HISI_SUCCESS;
}

// Up to three heartbeats in a row; the first success ends the tick and three failures close the
// link. With a wait of 2000 ms a silent board can hold the thread for about six seconds.
void HisiCommunication::keepLife()
{
    // A board that answers but never with success must not keep one tick retrying forever,
    // so the attempts of one tick are counted here.
    for (int attempt = 0; attempt < kHeartAttempts; ++attempt) {
        // Looked at before each attempt, since the previous one may have ended with a socket error
        // that already closed the link.
        if (!m_bLogin)
            return;
        HISI_MSG_HEAD_T head;
        head.MSG_TYPE = kTypeHeart;
        if (sendData(head, m_timing.heartbeatWait) == HISI_SUCCESS) {
            qCDebug(lcBoard) << "HEART BEAT SCUESS";
            m_nHeartFail = 0;
            return;
        }
        qCDebug(lcBoard) << "HEART BEAT TIMEOUT";
        ++m_nHeartFail;
    }
    qCWarning(lcBoard) << "心跳超时";
    m_nHeartFail = 0;
    // Clears the login, so requests are refused until connectTcpServer() succeeds again.
    disconnect();
}

// Common path for requests with flag 2 whose reply body is of no interest. The login, the tile
// download and the background index use other flags and fill their own heads.
int HisiCommunication::operationRequest(quint8 type, quint8 subtype, const QByteArray &body, int waitMs)
{
    HISI_MSG_HEAD_T head;
    head.MSG_TYPE = type;
    head.MSG_SUBTYPE = subtype;
    head.MSG_FLAG = 2;
    head.MSG_SIZE = static_cast<quint32>(body.size());
    return sendData(head, body, waitMs);
}

bool HisiCommunication::setPreviewFlag(bool on)
{
    const QByteArray body(1, on ? '\1' : '\0');
    if (operationRequest(kTypeSystem, kSubPreview, body, m_timing.requestWait) != HISI_SUCCESS)
        return false;
    // Signalled only after the board has accepted the switch, so listeners never see a state it
    // refused.
    if (on)
        emit started();
    else
        emit stopped();
    return true;
}

bool HisiCommunication::uploadOSD(const QImage &image, int group, int part)
{
    const QByteArray jpeg = encodeJpeg(image, "jpg");
    if (jpeg.isEmpty()) {
        // A caption slice without picture data would leave the board with a broken slice.
        qCWarning(lcBoard) << "图片数据为空";
        return false;
    }
    QByteArray body;
    // Nine bytes stand in front of the picture: the group and part numbers, both counted from 1,
    // and seven '0' characters. Group 0, part 2 starts with the bytes 1 and 3.
    body.reserve(9 + jpeg.size());
    body.append(wireByte(group + 1));
    body.append(wireByte(part + 1));
    body.append(7, '0');
    body.append(jpeg);
    return operationRequest(kTypePicture, kSubOsdData, body, m_timing.pictureWait) == HISI_SUCCESS;
}

// The body is the one-byte group number, counted from 1 as in uploadOSD().
bool HisiCommunication::deleteOSD(int group)
{
    const QByteArray body(1, wireByte(group + 1));
    return operationRequest(kTypePicture, kSubOsdDelete, body, m_timing.requestWait) == HISI_SUCCESS;
}

// A null image alone does not say why: the tile may be absent, the link may have failed or the
// picture may have been refused. answered, when given, is true if the board itself replied, so the
// caller can tell the first case from a lost link.
QImage HisiCommunication::downloadBKG(int group, int screen, int output, int plan, bool *answered)
{
    const QByteArray body = imageIndex(0, group, screen, output, plan);
    HISI_MSG_HEAD_T head;
    head.MSG_TYPE = kTypeDownload;
    head.MSG_SUBTYPE = 1;
    head.MSG_FLAG = 0;
    head.MSG_SIZE = static_cast<quint32>(body.size());
    HISI_MSG_HEAD_T replyHead;
    QByteArray replyBody;
    const int result = sendData(head, body, replyHead, replyBody, m_timing.requestWait);
    // The reply's head is filled only by the board's own answer; a code of its own (no such
    // tile) is an answer too.
    if (answered)
        *answered = replyHead.MSG_ID != 0 && (result == HISI_SUCCESS || result == replyHead.MSG_RET_CODE);
    if (result != HISI_SUCCESS)
        return QImage();
    QString why;
    // The expected format and tile size go to the decoder along with the bytes. A refused picture
    // returns null while answered stays true.
    const QImage tile = PeerPicture::decode(replyBody, "JPG", QSize(kTileWidth, kTileHeight), &why);
    if (tile.isNull())
        qCWarning(lcBoard).noquote() << "background picture refused:" << why;
    return tile;
}

// Works in two requests: the index names the place and the byte count, then the picture bytes
// follow alone. The order matters, since the second request does not say where its data belongs.
bool HisiCommunication::uploadBKG(const QImage &image, int group, int screen, int output, int plan)
{
    // Stretched to the full tile without keeping the proportions. The null test lets a missing
    // image reach the empty check below without being scaled.
    const QImage tile = image.isNull()
        ? QImage()
        : image.scaled(kTileWidth, kTileHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const QByteArray jpeg = encodeJpeg(tile, "JPG");
    if (jpeg.isEmpty()) {
        qCWarning(lcBoard) << "图片数据为空";
        return false;
    }

    // The index carries the size of the encoded bytes, so the encoding has to be finished before
    // it is built.
    const QByteArray index = imageIndex(jpeg.size(), group, screen, output, plan);
    HISI_MSG_HEAD_T head;
    head.MSG_TYPE = kTypePicture;
    head.MSG_SUBTYPE = kSubBkgIndex;
    head.MSG_FLAG = 1;
    head.MSG_SIZE = static_cast<quint32>(index.size());
    // Without an accepted index the picture is not sent.
    if (sendData(head, index, m_timing.requestWait) != HISI_SUCCESS) {
        qCCritical(lcBoard, "底图数据上传: 方案%d 屏幕%d 输出卡%d, 数据头发送失败", plan + 1, screen + 1,
                   output + 1);
        return false;
    }
    return operationRequest(kTypePicture, kSubBkgData, jpeg, m_timing.pictureWait) == HISI_SUCCESS;
}

bool HisiCommunication::setBKGPlan(int group, int plan)
{
    QByteArray body;
    body.append(wireByte(group + 1));
    // The plan goes out as given, unlike the group, which is counted from 1.
    body.append(wireByte(plan));
    return operationRequest(kTypePicture, kSubBkgPlan, body, m_timing.requestWait) == HISI_SUCCESS;
}

// Sends the group, counted from 1, and a fixed second byte of 255; no single plan can be chosen
// here.
bool HisiCommunication::deleteBKG(int group)
{
    QByteArray body;
    body.append(wireByte(group + 1));
    body.append(wireByte(255));
    return operationRequest(kTypePicture, kSubBkgDelete, body, m_timing.requestWait) == HISI_SUCCESS;
}

// The data travels as the body of a single frame, so it has to be in memory as a whole, and the
// call blocks until the board answers or upgradeWait runs out.
bool HisiCommunication::upgrade(const QByteArray &data)
{
    return operationRequest(kTypeSystem, kSubUpgrade, data, m_timing.upgradeWait) == HISI_SUCCESS;
}

// True means that the board acknowledged the request. If the connection drops afterwards, the
// socket slots notice it and clear the login.
bool HisiCommunication::reboot()
{
    return operationRequest(kTypeSystem, kSubReboot, QByteArray(), m_timing.requestWait) == HISI_SUCCESS;
}
