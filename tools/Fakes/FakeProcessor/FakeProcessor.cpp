/*
 * Plays a processor on a TCP port or serial line. A worker on its own thread cuts incoming bytes
 * into lines or raw pieces, records them, and asks answer() for a response whose chunks it sends
 * from a timed queue. The answer is, in this order, silence, a scripted one, a handler's, the
 * default handler's or a built-in reply. Settings and recordings are shared under m_mutex. Calls
 * that touch devices run on the worker's thread while the caller waits, so handlers and observers,
 * which already run there, must not make them.
 */
#include "FakeProcessor.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QSerialPort>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <algorithm>

// Cuts the joined chunks by bytes, so the old borders are lost: 10 bytes with size 4 become 4, 4
// and 2. The first keeps the delay of the old first chunk. A size below 1 counts as 1, since the
// loop would otherwise not advance.
FakeResponse &FakeResponse::split(int size, int delayMs)
{
    QByteArray all;
    for (const Chunk &chunk : qAsConst(chunks))
        all.append(chunk.bytes);
    const int first = chunks.isEmpty() ? 0 : chunks.first().delayMs;
    chunks.clear();
    for (int i = 0; i < all.size(); i += qMax(size, 1))
        chunks.append({all.mid(i, qMax(size, 1)), i == 0 ? first : delayMs});
    return *this;
}

// Lives on the fake's thread: owns the server, the client sockets and the serial port.
class FakeProcessorWorker : public QObject
{
public:
    explicit FakeProcessorWorker(FakeProcessor *owner) : m_owner(owner)
    {
        m_clock.start();
    }

    // Has to run on the worker's thread, because the server is created here on the first call and
    // belongs to the thread that makes it. m_port keeps the port in real use, so with port 0 the
    // one the system chose is known and setRefuse can reopen it.
    bool listen(const QHostAddress &address, quint16 port)
    {
        if (!m_server) {
            m_server = new QTcpServer(this);
            QObject::connect(m_server, &QTcpServer::newConnection, this, [this] { acceptAll(); });
        }
        m_address = address;
        if (!m_server->listen(address, port)) {
            m_listenError = m_server->errorString();
            return false;
        }
        m_port = m_server->serverPort();
        return true;
    }

    QString listenError() const { return m_listenError; }

    bool attachSerial(const QString &path)
    {
        auto *port = new QSerialPort(path, this);
        if (!port->open(QIODevice::ReadWrite)) {
            delete port;
            return false;
        }
        port->setBaudRate(QSerialPort::Baud115200);
        addDevice(port);
        return true;
    }

    // Closing the server turns away new connections and leaves existing ones open; drop() ends
    // those.
    void setRefuse(bool refuse)
    {
        if (!m_server)
            return;
        if (refuse)
            m_server->close();
        else if (!m_server->isListening())
            m_server->listen(m_address, m_port);
    }

    void drop()
    {
        // A copy, since abort() emits disconnected, and that signal leads to sockets being taken
        // out of m_devices.
        const auto devices = m_devices;
        for (QIODevice *device : devices) {
            if (auto *socket = qobject_cast<QTcpSocket *>(device))
                socket->abort();
        }
    }

    // Uses the same queue as the answers, so a pushed report waits behind chunks still due on that
    // link.
    void push(const QByteArray &bytes, int delayMs)
    {
        for (QIODevice *device : qAsConst(m_devices))
            queue(device, bytes, delayMs, false);
    }

    // Counts an attached serial port as well as the sockets.
    int connections() const { return m_devices.size(); }
    int accepted() const { return m_accepted; }
    quint16 port() const { return m_port; }
    qint64 elapsed() const { return m_clock.elapsed(); }

private:
    struct Pending {
        qint64 due;
        QByteArray bytes;
        bool closeAfter;
    };

    // State of one device. While rawRemaining is above 0, bytes move from buffer to raw; otherwise
    // buffer waits for a line end. lastDue is the send time of the chunk queued last, and the next
    // chunk's delay starts no earlier than that.
    struct Link {
        QByteArray buffer;
        int rawRemaining = 0;
        QByteArray raw;
        qint64 lastDue = 0;
        QList<Pending> queue;
        QTimer *timer = nullptr;
    };

    void acceptAll()
    {
        // One newConnection signal may stand for several waiting sockets, so they are fetched
        // until none is left.
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            ++m_accepted;
            // Without this the system may hold small chunks back and merge them, which would hide
            // the borders split() made.
            socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            addDevice(socket);
            QObject::connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                m_devices.removeAll(socket);
                m_links.remove(socket);
                socket->deleteLater();
            }, Qt::QueuedConnection); // not while a read of this socket is on the stack
        }
    }

    void addDevice(QIODevice *device)
    {
        m_devices.append(device);
        Link &link = m_links[device];
        link.timer = new QTimer(device);
        link.timer->setSingleShot(true);
        QObject::connect(link.timer, &QTimer::timeout, this, [this, device] { flush(device); });
        QObject::connect(device, &QIODevice::readyRead, this, [this, device] { onRead(device); });
    }

    // Handles any mixture of lines and raw bytes. With "{File:W,a,3}\r\nabc{Qtime}\r\n" in one
    // read and a file store attached, the first answer sets rawRemaining to 3, the next turn takes
    // "abc" as a raw request, and the one after finds "{Qtime}". Each request must therefore be
    // answered before the bytes behind it are looked at. An unfinished line or piece waits for the
    // next read.
    void onRead(QIODevice *device)
    {
        auto it = m_links.find(device);
        if (it == m_links.end())
            return;
        const QByteArray bytes = device->readAll();
        Link &link = it.value();
        link.buffer.append(bytes);
        m_owner->record(bytes, {});
        while (true) {
            if (link.rawRemaining > 0) {
                const int take = qMin(link.rawRemaining, link.buffer.size());
                if (take == 0)
                    break;
                link.raw.append(link.buffer.left(take));
                link.buffer.remove(0, take);
                link.rawRemaining -= take;
                if (link.rawRemaining == 0) {
                    FakeRequest request;
                    request.raw = true;
                    request.line = link.raw;
                    link.raw.clear();
                    m_owner->record(QByteArray(), {request});
                    respond(device, link, request);
                }
                continue;
            }
            const int eol = link.buffer.indexOf("\r\n");
            if (eol < 0)
                break;
            const FakeRequest request = FakeProcessor::request(link.buffer.left(eol));
            link.buffer.remove(0, eol + 2);
            // Recorded before the answer leaves, so a test that saw the answer sees the request.
            m_owner->record(QByteArray(), {request});
            respond(device, link, request);
        }
    }

    void respond(QIODevice *device, Link &link, const FakeRequest &request)
    {
        const FakeResponse response = m_owner->answer(request);
        // Replaces the old value: the latest answer alone decides whether raw bytes come next.
        link.rawRemaining = response.rawFollows;
        int extra = 0;
        {
            QMutexLocker locker(&m_owner->m_mutex);
            extra = m_owner->m_replyDelay;
        }
        for (int i = 0; i < response.chunks.size(); ++i) {
            const auto &chunk = response.chunks.at(i);
            const bool last = i == response.chunks.size() - 1;
            // The extra delay goes to the first chunk only, as later ones are timed from the chunk
            // before. On an idle link, a reply delay of 50 and chunk delays of 0, 2 and 2 make
            // them due after 50, 52 and 54 ms.
            queue(device, chunk.bytes, chunk.delayMs + (i == 0 ? extra : 0), last && response.closeAfter);
        }
        // An empty chunk carries the close when there is nothing to send.
        if (response.chunks.isEmpty() && response.closeAfter)
            queue(device, QByteArray(), extra, true);
    }

    // The delay counts from the later of now and lastDue: at 100 with lastDue 130, a delay of 5
    // makes the chunk due at 135. flush() follows at once, so a chunk already due does not wait
    // for the timer.
    void queue(QIODevice *device, const QByteArray &bytes, int delayMs, bool closeAfter)
    {
        auto it = m_links.find(device);
        if (it == m_links.end())
            return;
        Link &link = it.value();
        // Chunks leave in the order they were queued, each after its own delay.
        const qint64 due = std::max(m_clock.elapsed(), link.lastDue) + delayMs;
        link.lastDue = due;
        link.queue.append({due, bytes, closeAfter});
        flush(device);
    }

    void flush(QIODevice *device)
    {
        auto it = m_links.find(device);
        if (it == m_links.end())
            return;
        Link &link = it.value();
        while (!link.queue.isEmpty()) {
            const Pending next = link.queue.first();
            const qint64 now = m_clock.elapsed();
            // Only the head is tested, so no later chunk overtakes it. The timer brings control
            // back here for the rest.
            if (next.due > now) {
                link.timer->start(static_cast<int>(next.due - now));
                return;
            }
            link.queue.removeFirst();
            if (!next.bytes.isEmpty()) {
                device->write(next.bytes);
                // Handed on at once, so that chunks go out as separate writes instead of gathering
                // in the device's buffer.
                if (auto *socket = qobject_cast<QTcpSocket *>(device))
                    socket->flush();
                else if (auto *serial = qobject_cast<QSerialPort *>(device))
                    serial->flush();
            }
            // disconnectFromHost() still sends pending bytes before it closes. Chunks left in the
            // queue are not sent by this call, and a serial port stays open.
            if (next.closeAfter) {
                if (auto *socket = qobject_cast<QTcpSocket *>(device)) {
                    socket->flush();
                    socket->disconnectFromHost();
                }
                return;
            }
        }
    }

    FakeProcessor *m_owner;
    QTcpServer *m_server = nullptr;
    QHostAddress m_address;
    quint16 m_port = 0;
    QString m_listenError;
    int m_accepted = 0;
    QList<QIODevice *> m_devices;
    QMap<QIODevice *, Link> m_links;
    QElapsedTimer m_clock;
};

FakeProcessor::FakeProcessor(QObject *parent)
    : QObject(parent)
{
    m_netprop = defaultNetprop();
    m_devProp = defaultDevProp();
    m_rtc = QJsonObject{{QStringLiteral("data"), QStringLiteral("26/12/21")},
                        {QStringLiteral("time"), QStringLiteral("10:20:30")}};
    // Neither object gets a parent, because a QObject with one cannot be moved to another thread.
    // The defaults above are set before the thread starts and so need no lock.
    m_thread = new QThread;
    m_worker = new FakeProcessorWorker(this);
    m_worker->moveToThread(m_thread);
    m_thread->start();
}

FakeProcessor::~FakeProcessor()
{
    // Sockets and timers have to be deleted on the thread they live on, so the worker goes while
    // its event loop still runs. After quit() this blocking call would find no loop to serve it.
    QMetaObject::invokeMethod(m_worker, [this] { delete m_worker; }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
}

bool FakeProcessor::listen(const QHostAddress &address, quint16 port)
{
    // The lambda may capture locals by reference, because invokeMethod returns only after it has
    // run.
    bool ok = false;
    QMetaObject::invokeMethod(m_worker, [&] { ok = m_worker->listen(address, port); }, Qt::BlockingQueuedConnection);
    return ok;
}

quint16 FakeProcessor::port() const
{
    quint16 port = 0;
    QMetaObject::invokeMethod(m_worker, [&] { port = m_worker->port(); }, Qt::BlockingQueuedConnection);
    return port;
}

QString FakeProcessor::listenError() const
{
    QString error;
    QMetaObject::invokeMethod(m_worker, [&] { error = m_worker->listenError(); }, Qt::BlockingQueuedConnection);
    return error;
}

bool FakeProcessor::attachSerial(const QString &ptyPath)
{
    bool ok = false;
    QMetaObject::invokeMethod(m_worker, [&] { ok = m_worker->attachSerial(ptyPath); }, Qt::BlockingQueuedConnection);
    return ok;
}

// Handlers are looked up anew for each request, so a change counts from the next one. The word
// "#raw" stands for raw pieces.
void FakeProcessor::setHandler(const QByteArray &word, FakeHandler handler)
{
    QMutexLocker locker(&m_mutex);
    m_handlers.insert(word, std::move(handler));
}

void FakeProcessor::removeHandler(const QByteArray &word)
{
    QMutexLocker locker(&m_mutex);
    m_handlers.remove(word);
}

void FakeProcessor::setDefaultHandler(FakeHandler handler)
{
    QMutexLocker locker(&m_mutex);
    m_defaultHandler = std::move(handler);
}

// The word runs from "{" to the first ":" or "}": "{Wshut:1,4009}" gives Wshut with 1 and 4009,
// and "{Qtime}" gives Qtime without parameters. Without a "{" the word stays empty, and without a
// "}" behind the ":" there are no parameters. A comma inside a value splits it, so handlers have
// to join such values again.
FakeRequest FakeProcessor::request(const QByteArray &line)
{
    FakeRequest request;
    request.line = line;
    const int open = line.indexOf('{');
    int end = line.indexOf(':');
    const int close = line.indexOf('}');
    if (end < 0 || (close >= 0 && close < end))
        end = close;
    if (open >= 0 && end > open)
        request.word = line.mid(open + 1, end - open - 1);
    if (line.indexOf(':') >= 0 && close > line.indexOf(':'))
        request.params = line.mid(line.indexOf(':') + 1, close - line.indexOf(':') - 1).split(',');
    return request;
}

// Asks the handler directly, past silence, scripts, observer and recording, and ignores chunk
// delays. The word needs its own handler or a default one, as the built-in replies of answerFor
// are not used here.
QByteArray FakeProcessor::answerBytes(const QByteArray &line) const
{
    const FakeRequest request = FakeProcessor::request(line);
    QByteArray bytes;
    for (const FakeResponse::Chunk &chunk : handler(request.word)(request).chunks)
        bytes += chunk.bytes;
    return bytes;
}

FakeHandler FakeProcessor::handler(const QByteArray &word) const
{
    QMutexLocker locker(&m_mutex);
    const FakeHandler own = m_handlers.value(word);
    return own ? own : m_defaultHandler;
}

// The observer runs on the worker's thread, after the answer is chosen and before it is queued.
void FakeProcessor::setObserver(FakeObserver observer)
{
    QMutexLocker locker(&m_mutex);
    m_observer = std::move(observer);
}

// While this is off, count() and waitForCount() see no new requests.
void FakeProcessor::setRecording(bool on)
{
    QMutexLocker locker(&m_mutex);
    m_recording = on;
}

// Adds behind answers still waiting for the word. Each request uses up one, and when none is left
// the handler answers again.
void FakeProcessor::script(const QByteArray &word, const QList<FakeResponse> &answers)
{
    QMutexLocker locker(&m_mutex);
    m_scripts[word].append(answers);
}

void FakeProcessor::clearScripts()
{
    QMutexLocker locker(&m_mutex);
    m_scripts.clear();
}

void FakeProcessor::setReplyDelay(int ms)
{
    QMutexLocker locker(&m_mutex);
    m_replyDelay = ms;
}

// Requests are still recorded, and scripted answers are not used up meanwhile.
void FakeProcessor::setSilent(bool silent)
{
    QMutexLocker locker(&m_mutex);
    m_silent = silent;
}

// Returns once the bytes are queued, which with a delay is before they are sent.
void FakeProcessor::push(const QByteArray &bytes, int delayMs)
{
    QMetaObject::invokeMethod(m_worker, [=] { m_worker->push(bytes, delayMs); }, Qt::BlockingQueuedConnection);
}

void FakeProcessor::dropConnection()
{
    QMetaObject::invokeMethod(m_worker, [this] { m_worker->drop(); }, Qt::BlockingQueuedConnection);
}

void FakeProcessor::setRefuseConnections(bool refuse)
{
    QMetaObject::invokeMethod(m_worker, [=] { m_worker->setRefuse(refuse); }, Qt::BlockingQueuedConnection);
}

int FakeProcessor::connectionCount() const
{
    int n = 0;
    QMetaObject::invokeMethod(m_worker, [&] { n = m_worker->connections(); }, Qt::BlockingQueuedConnection);
    return n;
}

int FakeProcessor::acceptedCount() const
{
    int n = 0;
    QMetaObject::invokeMethod(m_worker, [&] { n = m_worker->accepted(); }, Qt::BlockingQueuedConnection);
    return n;
}

QList<FakeProcessor::Received> FakeProcessor::received() const
{
    QMutexLocker locker(&m_mutex);
    return m_received;
}

QByteArray FakeProcessor::receivedBytes() const
{
    QMutexLocker locker(&m_mutex);
    QByteArray all;
    for (const Received &r : m_received)
        all.append(r.bytes);
    return all;
}

QList<FakeRequest> FakeProcessor::requests() const
{
    QMutexLocker locker(&m_mutex);
    return m_requests;
}

QList<QByteArray> FakeProcessor::commands() const
{
    QMutexLocker locker(&m_mutex);
    QList<QByteArray> lines;
    for (const FakeRequest &r : m_requests) {
        if (!r.raw)
            lines.append(r.line);
    }
    return lines;
}

int FakeProcessor::count(const QByteArray &word) const
{
    QMutexLocker locker(&m_mutex);
    return static_cast<int>(std::count_if(m_requests.cbegin(), m_requests.cend(),
                                          [&](const FakeRequest &r) { return !r.raw && r.word == word; }));
}

void FakeProcessor::clearReceived()
{
    QMutexLocker locker(&m_mutex);
    m_received.clear();
    m_requests.clear();
}

// Counts from the last clearReceived(), so requests that came before the call satisfy it too. The
// caller's events are processed during the wait, because a client on the same thread could not
// send otherwise.
bool FakeProcessor::waitForCount(const QByteArray &word, int n, int timeoutMs) const
{
    QElapsedTimer timer;
    timer.start();
    while (count(word) < n) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

void FakeProcessor::setNetprop(const QJsonObject &netprop)
{
    QMutexLocker locker(&m_mutex);
    m_netprop = netprop;
}

QJsonObject FakeProcessor::netprop() const
{
    QMutexLocker locker(&m_mutex);
    return m_netprop;
}

void FakeProcessor::setDevProp(const QJsonObject &devProp)
{
    QMutexLocker locker(&m_mutex);
    m_devProp = devProp;
}

void FakeProcessor::setRtc(const QString &date, const QString &time)
{
    QMutexLocker locker(&m_mutex);
    m_rtc = QJsonObject{{QStringLiteral("data"), date}, {QStringLiteral("time"), time}};
}

// JSON escapes line breaks inside strings, so the "\r\n" added here is the only real one, even
// when "data" echoes a command with its own.
QByteArray FakeProcessor::line(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + "\r\n";
}

// Takes a command with or without its line end; the echo carries it once in both cases.
QByteArray FakeProcessor::echo(const QByteArray &command, int success, const QString &message)
{
    QByteArray data = command;
    if (!data.endsWith("\r\n"))
        data.append("\r\n");
    return line(QJsonObject{{QStringLiteral("success"), success},
                            {QStringLiteral("message"), message},
                            {QStringLiteral("data"), QString::fromUtf8(data)}});
}

QByteArray FakeProcessor::marker()
{
    return line(QJsonObject{{QStringLiteral("success"), 1}, {QStringLiteral("message"), QStringLiteral("Subscribe")}});
}

QJsonObject FakeProcessor::defaultNetprop()
{
    return QJsonObject{{QStringLiteral("ip"), QStringLiteral("127.0.0.1")},
                       {QStringLiteral("mac"), QStringLiteral("00:1A:2B:3C:4D:5E")},
                       {QStringLiteral("submask"), QStringLiteral("255.0.0.0")},
                       {QStringLiteral("gateway"), QStringLiteral("127.0.0.254")},
                       {QStringLiteral("port"), 5000}};
}

QJsonObject FakeProcessor::defaultDevProp()
{
    return QJsonObject{{QStringLiteral("Mode"), 2},
                       {QStringLiteral("Name"), QStringLiteral("Fake")},
                       {QStringLiteral("Serial"), QStringLiteral("SN0001")},
                       {QStringLiteral("FanRpm"), 2},
                       {QStringLiteral("Baudrate"), 115200},
                       {QStringLiteral("Type"), 48},
                       {QStringLiteral("Standby"), 0}};
}

// onRead calls this once with the bytes as they arrived and then for each request cut from them,
// so the two lists do not match entry for entry.
void FakeProcessor::record(const QByteArray &bytes, const QList<FakeRequest> &requests)
{
    QMutexLocker locker(&m_mutex);
    if (!m_recording)
        return;
    if (!bytes.isEmpty())
        m_received.append({m_worker->elapsed(), bytes});
    m_requests.append(requests);
}

// The observer is copied under the lock and called outside it, since commands(), count() and the
// like lock m_mutex themselves.
FakeResponse FakeProcessor::answer(const FakeRequest &request)
{
    const FakeResponse response = answerFor(request);
    FakeObserver observer;
    {
        QMutexLocker locker(&m_mutex);
        observer = m_observer;
    }
    if (observer)
        observer(request, response);
    return response;
}

FakeResponse FakeProcessor::answerFor(const FakeRequest &request)
{
    FakeHandler handler;
    QJsonObject netprop;
    QJsonObject devProp;
    QJsonObject rtc;
    {
        QMutexLocker locker(&m_mutex);
        if (m_silent)
            return FakeResponse::silent();
        const QByteArray key = request.raw ? QByteArray("#raw") : request.word;
        auto script = m_scripts.find(key);
        if (script != m_scripts.end() && !script->isEmpty())
            return script->takeFirst();
        handler = m_handlers.value(request.raw ? QByteArray("#raw") : request.word);
        if (!handler)
            handler = m_defaultHandler;
        // Copied while locked, because the built-in replies are put together after the lock is
        // released.
        netprop = m_netprop;
        devProp = m_devProp;
        rtc = m_rtc;
    }
    // Called without the lock, so a handler may itself use setHandler(), script() or count().
    if (handler)
        return handler(request);
    if (request.raw)
        return FakeResponse::send(line(QJsonObject{{QStringLiteral("success"), 1}, {QStringLiteral("message"), QString()}}));

    QJsonObject reply{{QStringLiteral("success"), 1},
                      {QStringLiteral("message"), QString()},
                      {QStringLiteral("data"), QString::fromUtf8(request.line + "\r\n")}};
    if (request.word == "Qnet")
        reply.insert(QStringLiteral("netprop"), netprop);
    else if (request.word == "Qdevprop")
        reply.insert(QStringLiteral("DevProp"), devProp);
    else if (request.word == "Qtime")
        reply.insert(QStringLiteral("rtc"), rtc);
    return FakeResponse::send(line(reply));
}
