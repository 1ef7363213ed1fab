/*
 * Plays a board's side of a framed TCP protocol for tests. A worker on the board's own thread
 * accepts clients, gathers their bytes until a whole frame is there, and takes it through record,
 * replyFor and observe before it writes the answer. Calls from the test's thread share the script,
 * the pictures and the recorded frames with it under m_mutex, and go over to the worker by
 * blocking queued calls where sockets are touched. Scripted replies win over the built-in ones,
 * which check logins and keep tiles and caption slices from one request to the next.
 */
#include "FakeMediaBoard.h"

#include "ProtoImageManger.pb.h"
#include "ProtoLogin.pb.h"

#include <QHostAddress>
#include <QMutexLocker>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QtEndian>

namespace {

constexpr int kHeadSize = 24;
constexpr quint8 kTypeLogin = 1;
constexpr quint8 kTypeDownload = 3;
constexpr quint8 kTypePicture = 4;
constexpr quint8 kSubBkgIndex = 2;
constexpr quint8 kSubBkgData = 3;
constexpr quint8 kSubBkgDelete = 5;
constexpr quint8 kSubOsdData = 10;
constexpr quint8 kSubOsdDelete = 13;
constexpr quint8 kTypeSystem = 7;
constexpr quint8 kSubUpgrade = 3;

// Leaves the key untouched and returns false when the body does not parse, so the result must be
// tested before the key is used.
bool tileKey(const QByteArray &body, FakeMediaBoard::TileKey *key)
{
    com::kq::protobuf::ImageIndex index;
    if (!index.ParseFromArray(body.constData(), body.size()))
        return false;
    *key = FakeMediaBoard::TileKey{int(index.group()), int(index.screen()), int(index.output()), int(index.plan())};
    return true;
}

// Needs kHeadSize + size bytes in the buffer, which readFrom has checked; nothing is checked again
// here. The buffer may already hold the start of the next frame, so body and raw are cut by size:
// with size 5, body is bytes 24 to 28 and raw the first 29.
FakeMediaBoard::Frame decodeFrame(const QByteArray &bytes, quint32 size)
{
    FakeMediaBoard::Frame frame;
    const uchar *data = reinterpret_cast<const uchar *>(bytes.constData());
    frame.id = qFromLittleEndian<qint64>(data);
    frame.type = data[8];
    frame.subtype = data[9];
    frame.code = data[10];
    frame.flag = data[11];
    frame.size = size;
    frame.reserved = bytes.mid(16, 8);
    frame.body = bytes.mid(kHeadSize, static_cast<int>(size));
    frame.raw = bytes.left(kHeadSize + static_cast<int>(size));
    return frame;
}

} // namespace

// Lives on the fake's thread and owns the server and its connections.
class FakeMediaBoardWorker : public QObject
{
public:
    explicit FakeMediaBoardWorker(FakeMediaBoard *board)
        : m_board(board)
    {
    }

    // Has to run on the worker's thread, so that the server and the sockets it hands out are
    // served by that thread's event loop. After a failed listen the server object stays until stop
    // deletes it.
    quint16 start(quint16 port, QString *error)
    {
        m_server = new QTcpServer(this);
        connect(m_server, &QTcpServer::newConnection, this, [this] { accept(); });
        if (!m_server->listen(QHostAddress::LocalHost, port)) {
            *error = m_server->errorString();
            return 0;
        }
        // Asked of the server, because a requested port of 0 lets the system choose one.
        return m_server->serverPort();
    }

    void stop()
    {
        // Aborting emits disconnected(), whose handler edits the list: walk a copy.
        const QList<QPointer<QTcpSocket>> clients = m_clients;
        for (const QPointer<QTcpSocket> &client : clients) {
            if (client)
                client->abort();
        }
        m_clients.clear();
        // The accepted sockets are children of the server, so this also deletes those still
        // waiting for their deleteLater.
        delete m_server;
        m_server = nullptr;
    }

    void sendRaw(const QByteArray &bytes)
    {
        for (const QPointer<QTcpSocket> &client : qAsConst(m_clients)) {
            if (client) {
                client->write(bytes);
                // Tries to hand the bytes to the system now instead of on the next turn of the
                // event loop.
                client->flush();
            }
        }
    }

    // Unlike stop, this lets output that is still pending go out before the connection ends. The
    // list is copied because a disconnected handler may edit it during the walk.
    void closeClients()
    {
        const QList<QPointer<QTcpSocket>> clients = m_clients;
        for (const QPointer<QTcpSocket> &client : clients) {
            if (client)
                client->disconnectFromHost();
        }
    }

private:
    void accept()
    {
        // One newConnection signal can stand for several waiting clients, so the queue is drained
        // until it gives null.
        while (QTcpSocket *client = m_server->nextPendingConnection()) {
            client->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            m_clients.append(QPointer<QTcpSocket>(client));
            // The empty entry is what marks the connection as live for readFrom, which ignores a
            // socket without one.
            m_buffers.insert(client, QByteArray());
            m_board->connectionOpened();
            connect(client, &QIODevice::readyRead, this, [this, client] { readFrom(client); });
            connect(client, &QAbstractSocket::disconnected, this, [this, client] {
                m_buffers.remove(client);
                m_clients.removeAll(QPointer<QTcpSocket>(client));
                m_board->connectionClosed();
                // Deleted later, not here, because this handler can run inside a write or abort on
                // the same socket.
                client->deleteLater();
            });
        }
    }

    // Handles every whole frame that has arrived and keeps the remainder for the next readyRead.
    // With 40 bytes buffered and a first size of 10, one frame of 34 bytes is handled and 6 bytes
    // wait.
    void readFrom(QTcpSocket *client)
    {
        if (!m_buffers.contains(client))
            return;
        // Worked on outside the table: writing an answer to a client that has gone ends the
        // connection on the spot, and its disconnected handler removes the table's entry.
        QByteArray buffer = m_buffers.take(client) + client->readAll();
        const QPointer<QTcpSocket> alive(client);
        while (buffer.size() >= kHeadSize) {
            const quint32 size = qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(buffer.constData()) + 12);
            // Compared in 64 bits, so an announced size near the 32-bit limit cannot wrap round to
            // a small sum and pass for a complete frame.
            if (static_cast<quint64>(buffer.size()) < kHeadSize + static_cast<quint64>(size))
                break;
            const FakeMediaBoard::Frame request = decodeFrame(buffer, size);
            buffer.remove(0, kHeadSize + static_cast<int>(size));
            // Recorded before anything is written, so a test that has received its answer finds
            // the request in frames() while recording is on.
            m_board->record(request);
            const FakeMediaBoard::Reply reply = m_board->replyFor(request);
            m_board->observe(request, reply);
            answer(client, request, reply);
            // When the answer ended the connection, putting the buffer back would leave an entry
            // under a socket about to be deleted.
            if (!alive || !m_clients.contains(alive))
                return;
        }
        m_buffers.insert(client, buffer);
    }

    // Turns a Reply into bytes and timing. Silent is looked at first, then close, and both skip
    // everything else; of the two ways to cut the answer up, trickle wins over split.
    void answer(QTcpSocket *client, const FakeMediaBoard::Frame &request, const FakeMediaBoard::Reply &reply)
    {
        if (reply.silent)
            return;
        QPointer<QTcpSocket> target(client);
        if (reply.close) {
            // Not from inside the read loop, which still holds this connection's buffer.
            QTimer::singleShot(0, client, [target] {
                if (target)
                    target->disconnectFromHost();
            });
            return;
        }
        // The offset makes the id differ from the one asked for: request 5 is answered as 1000008.
        const qint64 id = reply.foreignId ? request.id + 1000003 : request.id;
        const quint8 type = reply.type >= 0 ? static_cast<quint8>(reply.type) : request.type;
        const QByteArray bytes = reply.prelude
            + FakeMediaBoard::frame(id, type, request.subtype, static_cast<quint8>(reply.code), 0, reply.body,
                                    reply.announcedSize);
        // The split point counts from the first byte sent, so the prelude's length is added: a
        // prelude of 4 bytes and splitHeaderAt 10 split at 14. Values outside 1 to 23 mean no
        // split.
        const int split = reply.splitHeaderAt > 0 && reply.splitHeaderAt < kHeadSize
            ? reply.prelude.size() + reply.splitHeaderAt
            : -1;
        const int trickle = reply.trickle;
        const int tricklePause = reply.tricklePauseMs;
        // Everything is captured by value, since with a delay this runs after answer has returned
        // and its references are gone.
        auto write = [target, bytes, split, pause = reply.splitPauseMs, trickle, tricklePause] {
            if (!target)
                return;
            if (trickle > 0) {
                // Piece k goes out k pauses after the first.
                for (int at = 0, k = 0; at < bytes.size(); at += trickle, ++k) {
                    // mid stops at the end of the bytes, so the last piece may be shorter: 30
                    // bytes with trickle 12 and a pause of 50 ms leave as 12, 12 and 6 bytes at 0,
                    // 50 and 100 ms.
                    const QByteArray piece = bytes.mid(at, trickle);
                    QTimer::singleShot(k * tricklePause, target, [target, piece] {
                        if (target) {
                            target->write(piece);
                            target->flush();
                        }
                    });
                }
                return;
            }
            if (split < 0) {
                target->write(bytes);
                target->flush();
                return;
            }
            target->write(bytes.left(split));
            target->flush();
            const QByteArray rest = bytes.mid(split);
            // With the socket as the timer's context, the rest is dropped if the socket is deleted
            // during the pause.
            QTimer::singleShot(pause, target, [target, rest] {
                if (target) {
                    target->write(rest);
                    target->flush();
                }
            });
        };
        // The delay does not hold up the read loop, so an undelayed answer to a later request can
        // overtake this one.
        if (reply.delayMs > 0)
            QTimer::singleShot(reply.delayMs, this, write);
        else
            write();
    }

    FakeMediaBoard *const m_board;
    QTcpServer *m_server = nullptr;
    QList<QPointer<QTcpSocket>> m_clients;
    // Bytes that do not yet make a whole frame, per live socket. The entry is taken out while
    // readFrom works on it.
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

// The thread must be running before the blocking call, which would otherwise wait for good.
// Because it blocks, m_port and m_listenError are set before the constructor returns.
FakeMediaBoard::FakeMediaBoard(quint16 port)
{
    m_thread.setObjectName(QStringLiteral("FakeMediaBoard"));
    m_thread.start();
    m_worker = new FakeMediaBoardWorker(this);
    m_worker->moveToThread(&m_thread);
    QMetaObject::invokeMethod(m_worker, [this, port] { m_port = m_worker->start(port, &m_listenError); },
                              Qt::BlockingQueuedConnection);
}

// Sockets and shell are torn down on their own thread while its event loop still runs. Only then
// is the loop ended, and the worker is deleted once the thread has finished. Destroying the board
// from its own thread, for example in an observer, would block forever.
FakeMediaBoard::~FakeMediaBoard()
{
    QMetaObject::invokeMethod(m_worker, [this] {
        m_worker->stop();
        delete m_shell;
    }, Qt::BlockingQueuedConnection);
    m_shell = nullptr;
    m_thread.quit();
    m_thread.wait();
    delete m_worker;
}

quint16 FakeMediaBoard::port() const
{
    return m_port;
}

// Both change under one lock, so no login is checked against a new name and an old password.
void FakeMediaBoard::setAccount(const QString &userName, const QString &password)
{
    QMutexLocker locker(&m_mutex);
    m_userName = userName;
    m_password = password;
}

quint16 FakeMediaBoard::startTelnet(quint16 port, const QString &password, QString *error)
{
    quint16 listening = 0;
    QString why;
    // The shell is made inside this call so that it belongs to the board's thread. The locals may
    // be captured by reference because the call returns only after the lambda has.
    QMetaObject::invokeMethod(m_worker, [&] {
        delete m_shell;
        auto *shell = new FakeBoardShell(password);
        listening = shell->listen(port, &why);
        QMutexLocker locker(&m_mutex);
        m_shell = shell;
    }, Qt::BlockingQueuedConnection);
    if (error)
        *error = why;
    return listening;
}

quint16 FakeMediaBoard::telnetPort() const
{
    QMutexLocker locker(&m_mutex);
    // 0 as long as no shell has been started.
    return m_shell ? m_shell->port() : 0;
}

QList<FakeBoardShell::Session> FakeMediaBoard::telnetSessions() const
{
    QMutexLocker locker(&m_mutex);
    return m_shell ? m_shell->sessions() : QList<FakeBoardShell::Session>();
}

bool FakeMediaBoard::hasFolder(const QString &path) const
{
    QMutexLocker locker(&m_mutex);
    return m_shell && m_shell->hasFolder(path);
}

void FakeMediaBoard::removeFolder(const QString &path)
{
    QMutexLocker locker(&m_mutex);
    if (m_shell)
        m_shell->removeFolder(path);
}

void FakeMediaBoard::setReply(quint8 type, quint8 subtype, const Reply &reply)
{
    QMutexLocker locker(&m_mutex);
    m_standing.insert(Key{type, subtype}, reply);
}

// Used up one per request in the order they were queued: after two queued replies, the third
// request gets the standing reply, or the default one.
void FakeMediaBoard::queueReply(quint8 type, quint8 subtype, const Reply &reply)
{
    QMutexLocker locker(&m_mutex);
    m_queued[Key{type, subtype}].append(reply);
}

// Requests are still recorded and observed while this is set, and queued replies are not used up.
void FakeMediaBoard::setSilent(bool silent)
{
    QMutexLocker locker(&m_mutex);
    m_silent = silent;
}

// Pictures, recorded frames and the observer stay too.
void FakeMediaBoard::clearScript()
{
    QMutexLocker locker(&m_mutex);
    m_standing.clear();
    m_queued.clear();
    m_silent = false;
}

QMap<FakeMediaBoard::TileKey, QByteArray> FakeMediaBoard::tiles() const
{
    QMutexLocker locker(&m_mutex);
    return m_tiles;
}

void FakeMediaBoard::setTile(const TileKey &key, const QByteArray &jpeg)
{
    QMutexLocker locker(&m_mutex);
    m_tiles.insert(key, jpeg);
}

// The result is keyed by part alone, in ascending order, and is empty for a group without slices.
QMap<int, QByteArray> FakeMediaBoard::captionSlices(int group) const
{
    QMutexLocker locker(&m_mutex);
    QMap<int, QByteArray> slices;
    for (auto it = m_captionSlices.cbegin(); it != m_captionSlices.cend(); ++it) {
        if (it.key().first == group)
            slices.insert(it.key().second, it.value());
    }
    return slices;
}

// The pending index goes as well, so a data frame that comes next is refused until a new index
// frame arrives.
void FakeMediaBoard::clearPictures()
{
    QMutexLocker locker(&m_mutex);
    m_tiles.clear();
    m_captionSlices.clear();
    m_tilePending = false;
}

void FakeMediaBoard::setObserver(std::function<void(const Frame &, const Reply &)> observer)
{
    QMutexLocker locker(&m_mutex);
    m_observer = std::move(observer);
}

void FakeMediaBoard::setRecording(bool on)
{
    QMutexLocker locker(&m_mutex);
    m_recording = on;
}

QList<FakeMediaBoard::Frame> FakeMediaBoard::frames() const
{
    QMutexLocker locker(&m_mutex);
    return m_frames;
}

QList<FakeMediaBoard::Frame> FakeMediaBoard::frames(quint8 type) const
{
    QMutexLocker locker(&m_mutex);
    QList<Frame> matching;
    for (const Frame &frame : m_frames) {
        if (frame.type == type)
            matching.append(frame);
    }
    return matching;
}

void FakeMediaBoard::clearFrames()
{
    QMutexLocker locker(&m_mutex);
    m_frames.clear();
}

// Counts what is recorded since the last clearFrames, and more than count also satisfies it.
bool FakeMediaBoard::waitForFrames(int count, int timeoutMs) const
{
    return QTest::qWaitFor([this, count] { return frames().size() >= count; }, timeoutMs);
}

int FakeMediaBoard::acceptedConnections() const
{
    QMutexLocker locker(&m_mutex);
    return m_accepted;
}

int FakeMediaBoard::openConnections() const
{
    QMutexLocker locker(&m_mutex);
    return m_open;
}

// Waits for exactly this number; a higher one does not satisfy it.
bool FakeMediaBoard::waitForOpenConnections(int count, int timeoutMs) const
{
    return QTest::qWaitFor([this, count] { return openConnections() == count; }, timeoutMs);
}

// The sockets may only be used on the worker's thread. Calling this or closeClients from an
// observer, which already runs there, would deadlock.
void FakeMediaBoard::sendRaw(const QByteArray &bytes)
{
    QMetaObject::invokeMethod(m_worker, [this, bytes] { m_worker->sendRaw(bytes); }, Qt::BlockingQueuedConnection);
}

void FakeMediaBoard::closeClients()
{
    QMetaObject::invokeMethod(m_worker, [this] { m_worker->closeClients(); }, Qt::BlockingQueuedConnection);
}

// announcedSize changes the size field only, never the body: 3 bytes announced as 10 leave the
// receiver waiting for 7 more. Header bytes 16 to 23 stay zero.
QByteArray FakeMediaBoard::frame(qint64 id, quint8 type, quint8 subtype, quint8 code, quint8 flag,
                                 const QByteArray &body, qint64 announcedSize)
{
    QByteArray bytes(kHeadSize, '\0');
    uchar *data = reinterpret_cast<uchar *>(bytes.data());
    qToLittleEndian<qint64>(id, data);
    data[8] = type;
    data[9] = subtype;
    data[10] = code;
    data[11] = flag;
    qToLittleEndian<quint32>(static_cast<quint32>(announcedSize >= 0 ? announcedSize : body.size()), data + 12);
    return bytes + body;
}

QByteArray FakeMediaBoard::fromHex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', QByteArray()));
}

// Picks the silent reply, a queued one, the standing one or the default, in that order. Only the
// default path changes the pictures, so a scripted answer to a tile's data frame stores nothing.
FakeMediaBoard::Reply FakeMediaBoard::replyFor(const Frame &request)
{
    QMutexLocker locker(&m_mutex);
    if (m_silent) {
        Reply reply;
        reply.silent = true;
        return reply;
    }
    const Key key{request.type, request.subtype};
    auto queued = m_queued.find(key);
    // takeFirst can leave an empty list behind under its key, hence the second test.
    if (queued != m_queued.end() && !queued->isEmpty())
        return queued->takeFirst();
    const auto standing = m_standing.constFind(key);
    if (standing != m_standing.constEnd())
        return *standing;

    Reply reply;
    if (request.type == kTypeLogin) {
        com::kq::protobuf::ProtoLogin login;
        if (!login.ParseFromArray(request.body.constData(), request.body.size()))
            reply.code = 31;
        else if (QString::fromStdString(login.username()) != m_userName)
            reply.code = 31;
        else if (QString::fromStdString(login.password()) != m_password)
            reply.code = 32;
    } else if (request.type == kTypeSystem && request.subtype == kSubUpgrade && m_shell
               && !m_shell->hasFolder(QStringLiteral("/home/temp"))) {
        // The image is unpacked into the working folder that the telnet login makes.
        reply.code = 2;
    } else if (request.type == kTypePicture && request.subtype == kSubBkgIndex) {
        // A body that does not parse also cancels an earlier index, so the data frame after it is
        // refused as well.
        m_tilePending = tileKey(request.body, &m_pendingTile);
        if (!m_tilePending)
            reply.code = 2;
    } else if (request.type == kTypePicture && request.subtype == kSubBkgData) {
        if (m_tilePending)
            m_tiles.insert(m_pendingTile, request.body);
        else
            reply.code = 2;
        // An index serves one data frame; a second one without a new index gets code 2.
        m_tilePending = false;
    } else if (request.type == kTypePicture && request.subtype == kSubBkgDelete && !request.body.isEmpty()) {
        const int group = quint8(request.body.at(0));
        // erase already returns the next entry, so the iterator is advanced by hand only past
        // tiles that stay.
        for (auto it = m_tiles.begin(); it != m_tiles.end();)
            it = it.key().group == group ? m_tiles.erase(it) : std::next(it);
    } else if (request.type == kTypeDownload && request.subtype == 1) {
        TileKey key;
        // A key that does not parse ends up at the same end iterator as a tile that is not held,
        // and so gets the same code.
        const auto tile = tileKey(request.body, &key) ? m_tiles.constFind(key) : m_tiles.constEnd();
        if (tile == m_tiles.constEnd())
            reply.code = 2;
        else
            reply.body = *tile;
    } else if (request.type == kTypePicture && request.subtype == kSubOsdData && request.body.size() >= 9) {
        // The slice starts after 9 leading bytes, so a body of exactly 9 stores an empty slice.
        // Shorter bodies store nothing and still get code 1.
        m_captionSlices.insert(qMakePair(int(quint8(request.body.at(0))), int(quint8(request.body.at(1)))),
                               request.body.mid(9));
    } else if (request.type == kTypePicture && request.subtype == kSubOsdDelete && !request.body.isEmpty()) {
        const int group = quint8(request.body.at(0));
        for (auto it = m_captionSlices.begin(); it != m_captionSlices.end();)
            it = it.key().first == group ? m_captionSlices.erase(it) : std::next(it);
    }
    return reply;
}

void FakeMediaBoard::record(const Frame &frame)
{
    QMutexLocker locker(&m_mutex);
    if (m_recording)
        m_frames.append(frame);
}

// The observer is called on a copy with the lock released, so it can use frames() or setReply()
// without blocking on m_mutex. A reply it sets counts from the next request on.
void FakeMediaBoard::observe(const Frame &request, const Reply &reply)
{
    std::function<void(const Frame &, const Reply &)> observer;
    {
        QMutexLocker locker(&m_mutex);
        observer = m_observer;
    }
    if (observer)
        observer(request, reply);
}

void FakeMediaBoard::connectionOpened()
{
    QMutexLocker locker(&m_mutex);
    ++m_accepted;
    ++m_open;
}

void FakeMediaBoard::connectionClosed()
{
    QMutexLocker locker(&m_mutex);
    --m_open;
}
