/*
 * Runs a scripted TCP server on a thread of its own, so that a test can block while the card keeps
 * answering. Incoming bytes are buffered per socket, cut into frames, shown to the observer,
 * recorded, matched against the scripted behaviours and then answered from the shared state,
 * possibly late or in pieces. That state is guarded by one mutex, which test threads and the
 * card's thread both take; sockets and their buffers belong to the card's thread alone and need no
 * lock. Starting, stopping and dropping clients are blocking calls into that thread, so they must
 * come from another thread or they deadlock.
 */
#include "FakeDecoder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHash>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <sys/socket.h>

namespace {

QByteArray serialize(const google::protobuf::MessageLite &message)
{
    std::string bytes;
    message.SerializeToString(&bytes);
    return QByteArray(bytes.data(), int(bytes.size()));
}

template<typename Message>
bool parse(Message *message, const QByteArray &body)
{
    return message->ParseFromArray(body.constData(), body.size());
}

// Frames a real card would never send: refuse to buffer without bound.
constexpr quint32 MaxRequestBody = 16 * 1024 * 1024;

} // namespace

// Lives in the card's thread and owns the server and its connections.
class FakeDecoderWorker : public QObject
{
public:
    explicit FakeDecoderWorker(FakeDecoder *card)
        : m_card(card)
    {
    }

    // Must run in the card's thread, because the server created here gets its events from the
    // thread that creates it. Port 0 lets the system choose; if listening fails, the error text is
    // set and the returned port is 0.
    quint16 start(quint16 port, QString *error)
    {
        m_server = new QTcpServer(this);
        if (!m_server->listen(QHostAddress::LocalHost, port))
            *error = m_server->errorString();
        connect(m_server, &QTcpServer::newConnection, this, [this] {
            // One signal can stand for several waiting connections, so the queue is drained until
            // it returns null.
            while (QTcpSocket *socket = m_server->nextPendingConnection())
                adopt(socket);
        });
        return m_server->serverPort();
    }

    // Runs in the card's thread while its event loop is still alive. Sockets go before the server,
    // which is their parent and would otherwise delete them while they are still listed in
    // m_buffers.
    void stop()
    {
        // Iterates over a copy of the keys, because abort() can emit disconnected at once and that
        // handler removes the entry from m_buffers.
        for (QTcpSocket *socket : m_buffers.keys())
            socket->abort();
        // Deletes the sockets whose abort did not trigger the handler and which are therefore
        // still listed. Those already handed to deleteLater() go with the server.
        qDeleteAll(m_buffers.keys());
        m_buffers.clear();
        delete m_server;
        m_server = nullptr;
        // An object can only be moved away by the thread it lives in, so this has to happen here
        // and not in the destructor of FakeDecoder, which deletes the worker after the thread has
        // ended.
        moveToThread(QCoreApplication::instance()->thread());
    }

    // No lock may be held here: closing can run the disconnected handler directly, and that
    // handler takes the mutex.
    void dropClients(bool reset)
    {
        for (QTcpSocket *socket : m_buffers.keys()) {
            if (reset) {
                // Linger 0: the close sends RST instead of FIN.
                const linger hard{1, 0};
                ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
                socket->abort();
            } else {
                // Pending output is written before the connection closes, so the connection count
                // may drop only after this call has returned.
                socket->disconnectFromHost();
            }
        }
    }

private:
    void adopt(QTcpSocket *socket)
    {
        // The entry in m_buffers marks a socket as live. Both the read path and the disconnected
        // handler test for it.
        m_buffers.insert(socket, QByteArray());
        {
            QMutexLocker lock(&m_card->m_mutex);
            ++m_card->m_state.connections;
            ++m_card->m_state.accepted;
        }
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // The count goes down only if the entry was still there, which keeps one connection
            // from being subtracted twice.
            if (m_buffers.remove(socket)) {
                QMutexLocker lock(&m_card->m_mutex);
                --m_card->m_state.connections;
            }
            // The socket is the sender of the signal being handled, so it cannot be deleted
            // directly here.
            socket->deleteLater();
        });
    }

    // TCP keeps no frame borders, so a read may hold half a frame or several. Bytes are appended
    // and complete frames taken off the front; with a 24-byte header and MSG_SIZE 10, nothing
    // happens until 34 bytes are present, and a 35th stays for the next frame.
    void onReadyRead(QTcpSocket *socket)
    {
        auto it = m_buffers.find(socket);
        if (it == m_buffers.end())
            return;
        it->append(socket->readAll());
        for (;;) {
            // Looked up again in each round, since answering may have changed the hash and made an
            // earlier reference or iterator stale.
            QByteArray &buffer = m_buffers[socket];
            DECODER_MSG_HEAD_T head;
            if (!DecoderFrame::decodeHead(buffer, &head))
                return;
            // Checked before waiting for the body, so an oversized claim ends the connection as
            // soon as its header is in. It also keeps the later casts to int in range.
            if (head.MSG_SIZE > MaxRequestBody) {
                socket->abort();
                return;
            }
            if (quint32(buffer.size()) < DecoderFrame::HeadSize + head.MSG_SIZE)
                return;
            const QByteArray body = buffer.mid(DecoderFrame::HeadSize, int(head.MSG_SIZE));
            // The frame leaves the buffer before it is answered, so that the buffer is consistent
            // whatever answering does to the connection.
            buffer.remove(0, DecoderFrame::HeadSize + int(head.MSG_SIZE));
            answer(socket, head, body);
            // Answering may close the connection and drop its buffer. Without this test,
            // operator[] in the next round would insert a fresh entry for a dead socket.
            if (!m_buffers.contains(socket))
                return;
        }
    }

    // The caller must hold the mutex. Pushed entries are searched oldest first and the match is
    // removed; standing ones stay, and the first match wins, so an earlier entry for -1 hides a
    // later one for a specific type. With no match, the default leaves the natural answer
    // unchanged.
    FakeDecoder::Behaviour takeBehaviour(int type)
    {
        FakeDecoder::State &state = m_card->m_state;
        for (int i = 0; i < state.pushed.size(); ++i) {
            if (state.pushed.at(i).first == -1 || state.pushed.at(i).first == type)
                return state.pushed.takeAt(i).second;
        }
        for (const auto &entry : qAsConst(state.standing)) {
            if (entry.first == -1 || entry.first == type)
                return entry.second;
        }
        return FakeDecoder::Behaviour();
    }

    // The card's own answer: result code and body, with the state change a setting makes.
    int natural(const DECODER_MSG_HEAD_T &head, const QByteArray &body, QByteArray *reply)
    {
        FakeDecoder::State &state = m_card->m_state;
        switch (head.MSG_TYPE) {
        case DECODER_MSG_LOGIN: {
            com::kq::protobuf::LoginRequest login;
            if (!parse(&login, body))
                return 2;
            if (QString::fromStdString(login.username()) != state.user)
                return 31;
            if (QString::fromStdString(login.password()) != state.password)
                return 32;
            return 1;
        }
        case DECODER_MSG_HEARTBEAT:
            return 1;
        case DECODER_MSG_CONTROL:
            return 1;
        case DECODER_MSG_QUERY:
            switch (head.MSG_SUBTYPE) {
            case DECODER_QUERY_NETWORK: *reply = serialize(state.network); return 1;
            case DECODER_QUERY_ONVIF_SEARCH: *reply = serialize(state.onvif); return 1;
            case DECODER_QUERY_VIDEO_SOURCE: *reply = serialize(state.sources); return 1;
            case DECODER_QUERY_DECODER: *reply = serialize(state.decoders); return 1;
            case DECODER_QUERY_VERSION: *reply = serialize(state.version); return 1;
            default: return 3;
            }
        case DECODER_MSG_SETTING:
            switch (head.MSG_SUBTYPE) {
            case DECODER_SET_NETWORK: {
                com::kq::protobuf::NetworkConfig config;
                if (!parse(&config, body))
                    return 2;
                // The received message replaces the stored one as a whole; fields it leaves out
                // are not kept from before.
                state.network = config;
                return 1;
            }
            case DECODER_SET_VIDEO_SOURCE: {
                com::kq::protobuf::VideoSourceGroupManage groups;
                if (!parse(&groups, body))
                    return 2;
                state.sources = groups;
                return 1;
            }
            case DECODER_SET_DECODER:
            case DECODER_SET_CLOSE_CHANNEL: {
                com::kq::protobuf::DecoderManage change;
                // A change names exactly one decoder. None or several are refused before anything
                // is touched.
                if (!parse(&change, body) || change.decoders_size() != 1)
                    return 2;
                applyDecoderChange(change.decoders(0), head.MSG_SUBTYPE == DECODER_SET_CLOSE_CHANNEL);
                return 1;
            }
            default: return 3;
            }
        default:
            return 3;
        }
    }

    // Merges a change into the stored decoders instead of replacing them: what the change does not
    // mention stays. If decoder 1 has channels 0 and 1 and the change names only channel 1,
    // channel 0 keeps its sources. Unknown decoders and channels are added, even when closing,
    // which then leaves a channel without sources.
    void applyDecoderChange(const com::kq::protobuf::Decoder &change, bool close)
    {
        com::kq::protobuf::DecoderManage &decoders = m_card->m_state.decoders;
        com::kq::protobuf::Decoder *target = nullptr;
        for (auto &decoder : *decoders.mutable_decoders()) {
            if (decoder.id() == change.id())
                target = &decoder;
        }
        if (!target) {
            target = decoders.add_decoders();
            target->set_id(change.id());
        }
        // Zero is taken as "not given" and keeps the current style.
        if (change.windowstyle() != 0)
            target->set_windowstyle(change.windowstyle());
        for (const auto &channel : change.channels()) {
            com::kq::protobuf::Channel *slot = nullptr;
            for (auto &existing : *target->mutable_channels()) {
                if (existing.index() == channel.index())
                    slot = &existing;
            }
            if (!slot) {
                slot = target->add_channels();
                slot->set_index(channel.index());
            }
            if (close)
                slot->clear_videosources();
            else
                *slot->mutable_videosources() = channel.videosources();
        }
    }

    // The order matters: observer, recording, choice of behaviour, state change, reply. Recording
    // and state change share one lock, so a test that sees the request in the list also sees its
    // effect. A silent or closing behaviour returns before the state change, yet the request is
    // recorded.
    void answer(QTcpSocket *socket, const DECODER_MSG_HEAD_T &head, const QByteArray &body)
    {
        std::function<void(const FakeDecoder::Request &)> observer;
        {
            QMutexLocker lock(&m_card->m_mutex);
            // Copied so that it can be called without the lock. The mutex is not recursive, and an
            // observer that calls the card's getters or setters would otherwise deadlock.
            observer = m_card->m_state.observer;
        }
        if (observer)
            observer({head, body});
        QByteArray bytes;
        FakeDecoder::Behaviour behaviour;
        {
            QMutexLocker lock(&m_card->m_mutex);
            if (m_card->m_state.recording)
                m_card->m_state.requests.append({head, body});
            behaviour = takeBehaviour(head.MSG_TYPE);
            if (behaviour.closeConnection) {
                // Disconnecting may run the disconnected handler at once, which locks the same
                // mutex, so it has to be released first.
                lock.unlock();
                socket->disconnectFromHost();
                return;
            }
            if (behaviour.silent)
                return;

            QByteArray replyBody;
            const bool refused = behaviour.retCode != -1 && behaviour.retCode != 1;
            // A refused setting changes nothing: work on a copy of the state.
            FakeDecoder::State saved;
            if (refused)
                saved = m_card->m_state;
            // Runs even for a refused request, because it also supplies the reply body. With
            // retCode 5 on a network setting, the new configuration is stored, then put back, and
            // the reply carries 5.
            const int code = natural(head, body, &replyBody);
            if (refused) {
                m_card->m_state.network = saved.network;
                m_card->m_state.sources = saved.sources;
                m_card->m_state.decoders = saved.decoders;
            }
            if (behaviour.overrideBody)
                replyBody = behaviour.body;

            DECODER_MSG_HEAD_T reply;
            reply.MSG_ID = behaviour.foreignId ? head.MSG_ID - 7 : head.MSG_ID;
            reply.MSG_TYPE = behaviour.foreignType >= 0 ? quint8(behaviour.foreignType) : head.MSG_TYPE;
            reply.MSG_SUBTYPE = behaviour.subtype >= 0 ? quint8(behaviour.subtype) : head.MSG_SUBTYPE;
            reply.MSG_RET_CODE = quint8(behaviour.retCode >= 0 ? behaviour.retCode : code);
            // A claimed size changes only the header, not the bytes sent, so a client can be shown
            // a body shorter or longer than announced.
            reply.MSG_SIZE = behaviour.claimedSize >= 0 ? quint32(behaviour.claimedSize) : quint32(replyBody.size());

            // The flag means at least one foreign reply and does not add to the count: 3 with the
            // flag set still gives 3.
            const int foreign = qMax(behaviour.foreignBefore, behaviour.precedeWithForeign ? 1 : 0);
            for (int i = 0; i < foreign; ++i) {
                DECODER_MSG_HEAD_T other = reply;
                // Each foreign reply gets its own id: for request 5000 they are 4000, 3999, 3998.
                // They keep the type and subtype of the real reply.
                other.MSG_ID = head.MSG_ID - 1000 - i;
                other.MSG_RET_CODE = 1;
                const QByteArray otherBody("\x0a\x03\x0a\x01\x5a", 5);
                other.MSG_SIZE = quint32(otherBody.size());
                bytes += DecoderFrame::encodeHead(other) + otherBody;
            }
            bytes += DecoderFrame::encodeHead(reply) + replyBody + behaviour.extra;
        }
        send(socket, bytes, behaviour);
    }

    // Called without the lock. A delay uses a timer and does not block the thread, so later
    // requests may be answered before this one.
    void send(QTcpSocket *socket, const QByteArray &bytes, const FakeDecoder::Behaviour &behaviour)
    {
        // The socket may be deleted before a delayed piece is due; the guarded pointer is then
        // null and the piece is dropped.
        QPointer<QTcpSocket> guard(socket);
        const int delayMs = behaviour.delayMs;
        const int chunkSize = behaviour.chunkSize;
        const int pauseMs = behaviour.chunkPauseMs;
        const int first = behaviour.firstChunkSize;
        auto write = [this, guard, bytes, chunkSize, pauseMs, first] {
            writeFrom(guard, bytes, 0, first > 0 ? first : chunkSize, pauseMs, chunkSize);
        };
        if (delayMs > 0)
            QTimer::singleShot(delayMs, this, write);
        else
            write();
    }

    // Writes one piece of `size` bytes (all when 0), the rest later in pieces of chunkSize.
    void writeFrom(QPointer<QTcpSocket> socket, QByteArray bytes, int offset, int size, int pauseMs, int chunkSize)
    {
        if (!socket || socket->state() != QAbstractSocket::ConnectedState)
            return;
        // With 60 bytes, a first piece of 24 and a chunk size of 20, the pieces are 0-24, 24-44
        // and 44-60. With chunk size 0, everything after the first piece goes out at once.
        const int length = size > 0 ? qMin(size, bytes.size() - offset) : bytes.size() - offset;
        socket->write(bytes.mid(offset, length));
        // Hands the piece to the system now, so that it does not wait in Qt's buffer and merge
        // with the next one.
        socket->flush();
        const int next = offset + length;
        if (next >= bytes.size())
            return;
        QTimer::singleShot(pauseMs, this,
                           [this, socket, bytes, next, chunkSize, pauseMs] {
                               writeFrom(socket, bytes, next, chunkSize, pauseMs, chunkSize);
                           });
    }

    FakeDecoder *m_card;
    QTcpServer *m_server = nullptr;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

// The worker has no parent, as an object with one could not be moved to another thread. The
// blocking call returns once listening has succeeded or failed, so port and error text are final
// when the constructor ends.
FakeDecoder::FakeDecoder(quint16 port)
    : m_thread(new QThread)
    , m_worker(new FakeDecoderWorker(this))
{
    m_thread->setObjectName(QStringLiteral("FakeDecoder"));
    m_worker->moveToThread(m_thread.get());
    m_thread->start();
    QMetaObject::invokeMethod(m_worker, [this, port] { m_port = m_worker->start(port, &m_listenError); },
                              Qt::BlockingQueuedConnection);
}

// The worker is emptied in its own thread first, then the thread ends, and only then is the worker
// deleted, when nothing can run in it any more.
FakeDecoder::~FakeDecoder()
{
    QMetaObject::invokeMethod(m_worker, [this] { m_worker->stop(); }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    delete m_worker;
}

// Needs no lock: the value is written once, while the constructor waits.
quint16 FakeDecoder::port() const
{
    return m_port;
}

// A request already being handled may still call the previous observer after this returns, because
// it works on its own copy.
void FakeDecoder::setObserver(std::function<void(const Request &)> observer)
{
    QMutexLocker lock(&m_mutex);
    m_state.observer = std::move(observer);
}

void FakeDecoder::setRecording(bool on)
{
    QMutexLocker lock(&m_mutex);
    m_state.recording = on;
}

void FakeDecoder::setCredential(const QString &user, const QString &password)
{
    QMutexLocker lock(&m_mutex);
    m_state.user = user;
    m_state.password = password;
}

void FakeDecoder::setNetworkConfig(const com::kq::protobuf::NetworkConfig &config)
{
    QMutexLocker lock(&m_mutex);
    m_state.network = config;
}

com::kq::protobuf::NetworkConfig FakeDecoder::networkConfig() const
{
    QMutexLocker lock(&m_mutex);
    return m_state.network;
}

void FakeDecoder::setVideoSources(const com::kq::protobuf::VideoSourceGroupManage &groups)
{
    QMutexLocker lock(&m_mutex);
    m_state.sources = groups;
}

com::kq::protobuf::VideoSourceGroupManage FakeDecoder::videoSources() const
{
    QMutexLocker lock(&m_mutex);
    return m_state.sources;
}

void FakeDecoder::setOnvifResult(const com::kq::protobuf::VideoSourceGroup &found)
{
    QMutexLocker lock(&m_mutex);
    m_state.onvif = found;
}

void FakeDecoder::setDecoders(const com::kq::protobuf::DecoderManage &decoders)
{
    QMutexLocker lock(&m_mutex);
    m_state.decoders = decoders;
}

com::kq::protobuf::DecoderManage FakeDecoder::decoders() const
{
    QMutexLocker lock(&m_mutex);
    return m_state.decoders;
}

void FakeDecoder::setVersion(const com::kq::protobuf::VersionInfo &version)
{
    QMutexLocker lock(&m_mutex);
    m_state.version = version;
}

void FakeDecoder::pushBehaviour(int type, const Behaviour &behaviour)
{
    QMutexLocker lock(&m_mutex);
    m_state.pushed.append({type, behaviour});
}

// Adds to the list and does not replace an earlier entry for the same type, which would still win.
// Clear the behaviours first to change one.
void FakeDecoder::setStandingBehaviour(int type, const Behaviour &behaviour)
{
    QMutexLocker lock(&m_mutex);
    m_state.standing.append({type, behaviour});
}

void FakeDecoder::clearBehaviours()
{
    QMutexLocker lock(&m_mutex);
    m_state.pushed.clear();
    m_state.standing.clear();
}

QList<FakeDecoder::Request> FakeDecoder::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_state.requests;
}

QList<FakeDecoder::Request> FakeDecoder::requests(int type) const
{
    QMutexLocker lock(&m_mutex);
    QList<Request> matching;
    for (const Request &request : m_state.requests) {
        if (request.head.MSG_TYPE == type)
            matching.append(request);
    }
    return matching;
}

void FakeDecoder::clearRequests()
{
    QMutexLocker lock(&m_mutex);
    m_state.requests.clear();
}

// Counts what is recorded since the last clear, so earlier requests count too and recording must
// be on. The count is tested before the deadline, so a timeout of 0 still checks once. True means
// recorded, not yet answered.
bool FakeDecoder::waitForRequests(int count, int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        {
            QMutexLocker lock(&m_mutex);
            if (m_state.requests.size() >= count)
                return true;
        }
        if (deadline.hasExpired())
            return false;
        // Sleeps with the lock released, so that the card's thread can record meanwhile.
        QThread::msleep(2);
    }
}

int FakeDecoder::connectionCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_state.connections;
}

int FakeDecoder::acceptedCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_state.accepted;
}

// Blocks until the card's thread has started the closing, so it must not be called from an
// observer, which runs on that thread.
void FakeDecoder::dropClients(bool reset)
{
    QMetaObject::invokeMethod(m_worker, [this, reset] { m_worker->dropClients(reset); }, Qt::BlockingQueuedConnection);
}
