/*
 * Lets one process per id and user own a lock file, and carries text messages to it over a local
 * socket. The constructor derives both file names and tries the lock at once; the winner becomes
 * primary and listens, while the others stay secondary and may call sendMessage(). A message is a
 * length header plus UTF-8 text, one per connection, answered with a single byte. The lock alone
 * decides who is primary; the socket just serves messages.
 */
#include "SingleInstanceGuard.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFileInfo>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QtEndian>

#include <unistd.h>

Q_LOGGING_CATEGORY(lcSingleInstance, "tessellon.singleinstance")

namespace {

// The receipt that readFrom() writes and sendMessage() compares with, so both sides must use the
// same value.
const char kAck = '\x06';

QString defaultDirectory()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir;
}

} // namespace

SingleInstanceGuard::SingleInstanceGuard(const QString &id, QObject *parent, const QString &directory)
    : QObject(parent)
    , m_id(id)
    , m_directory(directory.isEmpty() ? defaultDirectory() : directory)
{
    // The id may hold any text (blanks, slashes); the file names use a digest of it and the user.
    const QByteArray key = id.toUtf8() + '\0' + QByteArray::number(static_cast<qulonglong>(::getuid()));
    // The zero byte in the key keeps id and user number apart: "app1" with 23 and "app12" with 3
    // would otherwise both give "app123". Every process must build the key alike to find the same
    // files.
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16));
    m_serverName = QDir(m_directory).absoluteFilePath(QStringLiteral("tsi-%1.sock").arg(digest));
    m_lockPath = QDir(m_directory).absoluteFilePath(QStringLiteral("tsi-%1.lock").arg(digest));
    m_lock = std::make_unique<QLockFile>(m_lockPath);
    // Only a dead owner makes the lock stale, never its age: a Client runs for days.
    m_lock->setStaleLockTime(0);
    tryAcquire();
}

SingleInstanceGuard::~SingleInstanceGuard()
{
    release();
}

void SingleInstanceGuard::tryAcquire()
{
    QDir().mkpath(m_directory);
    // A timeout of 0 tries without waiting, so a second start is not held up.
    bool locked = m_lock->tryLock(0);
    if (!locked) {
        qint64 pid = 0;
        QString host;
        QString app;
        if (m_lock->getLockInfo(&pid, &host, &app)) {
            qCDebug(lcSingleInstance) << "instance" << m_id << "already runs as process" << pid;
            return;
        }
        // An unreadable lock (cut short by a crash or a full disk) names no owner, so QLockFile
        // would never call it stale. Take it over once it is clearly not being written right now.
        const QFileInfo info(m_lockPath);
        // The absolute value also covers a file time in the future. A lock changed 500 ms ago is
        // left alone; one 5 s old or 5 s ahead is taken over.
        if (info.exists() && qAbs(info.lastModified().msecsTo(QDateTime::currentDateTime())) < 2000) {
            qCDebug(lcSingleInstance) << "instance" << m_id << "is starting in another process";
            return;
        }
        qCWarning(lcSingleInstance) << "taking over the unreadable lock" << m_lockPath;
        m_lock->removeStaleLockFile();
        // Another process may win this second try; m_primary then stays false.
        locked = m_lock->tryLock(0);
        if (!locked)
            return;
    }
    m_primary = true;
    // A socket file left by a dead owner would make listen() fail.
    QLocalServer::removeServer(m_serverName);
    m_server = new QLocalServer(this);
    // Limits the socket to the same user; it must be set before listen() to take effect.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstanceGuard::onNewConnection);
    if (!m_server->listen(m_serverName))
        qCWarning(lcSingleInstance) << "cannot listen on" << m_serverName << m_server->errorString();
}

// The socket goes before the lock. In the other order a new process could lock and listen first,
// and removeServer() would then delete its socket file. A second call, such as the destructor's,
// finds nothing left to do.
void SingleInstanceGuard::release()
{
    if (m_server) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
        QLocalServer::removeServer(m_serverName);
    }
    if (m_primary) {
        m_lock->unlock();
        m_primary = false;
    }
}

bool SingleInstanceGuard::sendMessage(const QString &message, int timeout)
{
    // The primary would wait on its own server, whose event loop this blocking call holds up.
    if (m_primary)
        return false;
    const QByteArray body = message.toUtf8();
    if (static_cast<quint64>(body.size()) > maxMessageSize) {
        qCWarning(lcSingleInstance) << "message too long to send:" << body.size() << "bytes";
        return false;
    }
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(timeout)) {
        qCDebug(lcSingleInstance) << "running instance not reachable:" << socket.errorString();
        return false;
    }
    // The header is the body size in bytes, big-endian: "abc" goes out as 00 00 00 03 61 62 63.
    QByteArray frame(4, Qt::Uninitialized);
    qToBigEndian<quint32>(static_cast<quint32>(body.size()), frame.data());
    frame += body;
    socket.write(frame);
    if (!socket.waitForBytesWritten(timeout)) {
        qCDebug(lcSingleInstance) << "message not sent:" << socket.errorString();
        return false;
    }
    // Looks at the buffer first, because waitForReadyRead() waits for new data and would miss a
    // receipt that is already there.
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(timeout)) {
            qCDebug(lcSingleInstance) << "no receipt from the running instance:" << socket.errorString();
            return false;
        }
    }
    char ack = 0;
    return socket.getChar(&ack) && ack == kAck;
}

void SingleInstanceGuard::onNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Data may have arrived before readyRead was connected, and no further signal need follow
        // for it.
        readFrom(socket);
    }
}

// Runs again for each arrival until the whole message is there. peek() leaves the header in the
// buffer, so every call can start from the beginning.
void SingleInstanceGuard::readFrom(QLocalSocket *socket)
{
    if (socket->property("tsiDone").toBool())
        return;
    if (socket->bytesAvailable() < 4)
        return;
    char header[4];
    socket->peek(header, 4);
    const quint32 size = qFromBigEndian<quint32>(header);
    // Checked before waiting for the body, so an oversized message is not collected first. Exactly
    // 65536 bytes still pass.
    if (size > maxMessageSize) {
        qCWarning(lcSingleInstance) << "dropping a message of" << size << "bytes from a second instance";
        socket->setProperty("tsiDone", true);
        socket->abort();
        socket->deleteLater();
        return;
    }
    // A size of 3 needs 7 bytes in the buffer; an empty message is complete with its header.
    if (static_cast<quint64>(socket->bytesAvailable()) < 4 + static_cast<quint64>(size))
        return;
    socket->read(4);
    const QString message = QString::fromUtf8(socket->read(size));
    socket->setProperty("tsiDone", true);
    // The receipt leaves before the signal is emitted, so a slow slot does not keep the sender
    // waiting. Closing leads to disconnected, which deletes the socket.
    socket->write(&kAck, 1);
    socket->flush();
    socket->disconnectFromServer();
    emit messageReceived(message);
}
