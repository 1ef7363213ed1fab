#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>

#include <functional>

class QThread;
class FakeProcessorWorker;

// One command the fake received: the line without its CR LF, split into the
// command word ("Qnet" for "{Qnet}", "Setnet" for "{Setnet:...}") and its
// comma-separated parameters. Raw pieces announced by a handler arrive with
// raw set and the bytes in line.
struct FakeRequest {
    QByteArray line;
    QByteArray word;
    QList<QByteArray> params;
    bool raw = false;
};

// What the fake does with one command: bytes to send, each chunk after its
// own delay, then optionally closes the connection. No chunks = stay silent.
struct FakeResponse {
    struct Chunk {
        QByteArray bytes;
        int delayMs = 0;
    };
    QList<Chunk> chunks;
    bool closeAfter = false;
    int rawFollows = 0; // the next n received bytes are a raw piece, not lines

    static FakeResponse silent() { return {}; }
    static FakeResponse send(const QByteArray &bytes, int delayMs = 0)
    {
        FakeResponse r;
        r.chunks.append({bytes, delayMs});
        return r;
    }
    FakeResponse &then(const QByteArray &bytes, int delayMs = 0)
    {
        chunks.append({bytes, delayMs});
        return *this;
    }
    // Re-cuts everything into chunks of at most size bytes, delayMs apart.
    FakeResponse &split(int size, int delayMs);
    FakeResponse &close()
    {
        closeAfter = true;
        return *this;
    }
};

using FakeHandler = std::function<FakeResponse(const FakeRequest &)>;
// Told of every request with the answer it got, on the fake's thread.
using FakeObserver = std::function<void(const FakeRequest &, const FakeResponse &)>;

// A scriptable processor on loopback TCP or on one end of a pty pair. It runs
// on a thread of its own, so it answers while the link blocks in its waits.
// By default every command gets the echo reply
//     {"success":1,"message":"","data":"<command>\r\n"}\r\n
// and "{Qnet}", "{Qdevprop}" and "{Qtime}" answer from the fake's state.
// Handlers replace the answer per command word; a script queues answers for a
// word that are used up one per command before the handler is asked again.
// A handler that sets rawFollows makes the next bytes one raw piece, which is
// answered by the handler registered for the word "#raw" (default: a bare
// success line).
class FakeProcessor : public QObject
{
    Q_OBJECT

public:
    struct Received {
        qint64 msecs; // since the fake started
        QByteArray bytes;
    };

    explicit FakeProcessor(QObject *parent = nullptr);
    ~FakeProcessor() override;

    bool listen(const QHostAddress &address = QHostAddress::LocalHost, quint16 port = 0);
    quint16 port() const;
    // Why the last listen() failed.
    QString listenError() const;
    QString host() const { return QStringLiteral("127.0.0.1"); }
    bool attachSerial(const QString &ptyPath);

    void setHandler(const QByteArray &word, FakeHandler handler);
    void removeHandler(const QByteArray &word);
    void setDefaultHandler(FakeHandler handler);
    // The handler that answers word now (the default one when word has none of its own).
    FakeHandler handler(const QByteArray &word) const;
    // The bytes the handlers answer a command line ("{Qwnd}") with now, scripts left out.
    QByteArray answerBytes(const QByteArray &line) const;
    // A command line as the fake takes it apart.
    static FakeRequest request(const QByteArray &line);
    void setObserver(FakeObserver observer);
    // While off, nothing is added to received(), requests() and the lists built from them
    // (a long-running fake keeps no history).
    void setRecording(bool on);
    // The next answers to word, in order, before the handler takes over again.
    void script(const QByteArray &word, const QList<FakeResponse> &answers);
    // Drops every scripted answer not used yet.
    void clearScripts();
    // Every answer is held back this long (0 = at once).
    void setReplyDelay(int ms);
    // No answers at all while set.
    void setSilent(bool silent);

    // Sends bytes to every connected client (reports, markers) after delayMs.
    void push(const QByteArray &bytes, int delayMs = 0);
    void dropConnection();
    void setRefuseConnections(bool refuse);
    int connectionCount() const;
    int acceptedCount() const;

    // What arrived.
    QList<Received> received() const;
    QByteArray receivedBytes() const;
    QList<FakeRequest> requests() const;
    QList<QByteArray> commands() const; // lines, raw pieces excluded
    int count(const QByteArray &word) const;
    void clearReceived();
    // Waits (pumping the caller's events) until n commands with this word arrived.
    bool waitForCount(const QByteArray &word, int n, int timeoutMs = 5000) const;

    // Device state that the built-in answers use.
    void setNetprop(const QJsonObject &netprop);
    QJsonObject netprop() const;
    void setDevProp(const QJsonObject &devProp);
    void setRtc(const QString &date, const QString &time);

    // Reply lines.
    static QByteArray echo(const QByteArray &command, int success = 1, const QString &message = QString());
    static QByteArray line(const QJsonObject &object);
    // The report marker line.
    static QByteArray marker();
    static QJsonObject defaultNetprop();
    static QJsonObject defaultDevProp();

private:
    friend class FakeProcessorWorker;
    FakeResponse answer(const FakeRequest &request);
    FakeResponse answerFor(const FakeRequest &request);
    void record(const QByteArray &bytes, const QList<FakeRequest> &requests);

    mutable QMutex m_mutex;
    QThread *m_thread = nullptr;
    FakeProcessorWorker *m_worker = nullptr;
    QMap<QByteArray, FakeHandler> m_handlers;
    FakeHandler m_defaultHandler;
    FakeObserver m_observer;
    bool m_recording = true;
    QMap<QByteArray, QList<FakeResponse>> m_scripts;
    int m_replyDelay = 0;
    bool m_silent = false;
    QList<Received> m_received;
    QList<FakeRequest> m_requests;
    QJsonObject m_netprop;
    QJsonObject m_devProp;
    QJsonObject m_rtc;
};
