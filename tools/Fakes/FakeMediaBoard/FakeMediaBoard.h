#pragma once

#include "FakeBoardShell.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QMutex>
#include <QString>
#include <QThread>

#include <functional>
#include <memory>
#include <tuple>

class FakeMediaBoardWorker;

// A media board on 127.0.0.1 for board-link tests. It runs on a thread of its own, because
// the link blocks the calling thread while it waits for a reply. Every complete frame
// (24-byte little-endian header plus body) is decoded and recorded; each request is answered
// with the same type, subtype and message id and code 1 unless a script says otherwise.
// Logins are checked against one account (default "admin"/"admin") and refused with 31
// (no such user) or 32 (wrong password).
class FakeMediaBoard
{
public:
    struct Frame
    {
        qint64 id = 0;
        quint8 type = 0;
        quint8 subtype = 0;
        quint8 code = 0;
        quint8 flag = 0;
        quint32 size = 0;
        QByteArray reserved; // header bytes 16..23
        QByteArray body;
        QByteArray raw;      // header and body as received
    };

    // How to answer one request.
    struct Reply
    {
        int code = 1;
        QByteArray body;
        qint64 announcedSize = -1; // >= 0: MSG_SIZE to announce instead of the body length
        int type = -1;             // >= 0: answer with this type instead of the request's
        bool foreignId = false;    // answer with an id the request did not carry
        bool silent = false;       // read the request, answer nothing
        bool close = false;        // close the connection instead of answering
        int delayMs = 0;           // pause before the answer is written
        int splitHeaderAt = 0;     // 1..23: write the header in two parts ...
        int splitPauseMs = 50;     // ... this far apart
        QByteArray prelude;        // raw bytes written just before the answer
        int trickle = 0;           // > 0: write the answer in pieces of this many bytes ...
        int tricklePauseMs = 50;   // ... this far apart
    };

    // Listens on 127.0.0.1:port (0: a free one); port() is 0 when that failed.
    explicit FakeMediaBoard(quint16 port = 0);
    ~FakeMediaBoard();
    FakeMediaBoard(const FakeMediaBoard &) = delete;
    FakeMediaBoard &operator=(const FakeMediaBoard &) = delete;

    quint16 port() const;
    QString listenError() const { return m_listenError; }

    void setAccount(const QString &userName, const QString &password);

    // The board's telnet login (FakeBoardShell) on 127.0.0.1:port (0: a free one), "root" with
    // `password`; returns the port, 0 (with `error`) when it cannot listen. From then on the board takes a
    // firmware image (type 7, subtype 3) only once its working folder "/home/temp" was made
    // there, and refuses it with code 2 before.
    quint16 startTelnet(quint16 port = 0, const QString &password = QStringLiteral("7203"),
                        QString *error = nullptr);
    quint16 telnetPort() const;
    QList<FakeBoardShell::Session> telnetSessions() const;
    bool hasFolder(const QString &path) const;
    void removeFolder(const QString &path);
    // Standing answer for every request of this type and subtype.
    void setReply(quint8 type, quint8 subtype, const Reply &reply);
    // Answer for the next request of this type and subtype only; queued answers go first.
    void queueReply(quint8 type, quint8 subtype, const Reply &reply);
    // Answer nothing at all while set.
    void setSilent(bool silent);
    // Back to the default answers; the account is kept.
    void clearScript();

    // Told of every request with the answer it gets, on the board's thread.
    void setObserver(std::function<void(const Frame &request, const Reply &reply)> observer);
    // While off, frames() keeps nothing (a long-running board keeps no history).
    void setRecording(bool on);

    // The pictures the board holds, as its default answers keep them: background tiles by
    // (group 1-based, screen, output, plan) from an index frame (type 4, subtype 2) and the
    // data frame after it (subtype 3), removed per group (subtype 5) and given back by a tile
    // download (type 3, subtype 1; code 2 and no body for a tile it does not hold); caption
    // slices by (group 1-based, part 1-based) from subtype 10, removed per group (subtype 13).
    struct TileKey
    {
        int group = 0;
        int screen = 0;
        int output = 0;
        int plan = 0;
        bool operator<(const TileKey &o) const
        {
            return std::tie(group, screen, output, plan) < std::tie(o.group, o.screen, o.output, o.plan);
        }
    };
    QMap<TileKey, QByteArray> tiles() const;
    void setTile(const TileKey &key, const QByteArray &jpeg);
    // Caption slices of a group (1-based) by part (1-based).
    QMap<int, QByteArray> captionSlices(int group) const;
    void clearPictures();

    QList<Frame> frames() const;
    QList<Frame> frames(quint8 type) const;
    void clearFrames();
    // Pumps the calling thread's events while it waits.
    bool waitForFrames(int count, int timeoutMs = 5000) const;

    int acceptedConnections() const;
    int openConnections() const;
    bool waitForOpenConnections(int count, int timeoutMs = 5000) const;

    // Writes bytes to every open connection outside any request.
    void sendRaw(const QByteArray &bytes);
    void closeClients();

    // One frame as the board link writes it.
    static QByteArray frame(qint64 id, quint8 type, quint8 subtype, quint8 code, quint8 flag,
                            const QByteArray &body, qint64 announcedSize = -1);
    // Decodes "08 01 ff" style hex texts (spaces ignored).
    static QByteArray fromHex(const char *text);

private:
    friend class FakeMediaBoardWorker;

    struct Key
    {
        quint8 type;
        quint8 subtype;
        bool operator==(const Key &other) const { return type == other.type && subtype == other.subtype; }
    };
    friend uint qHash(const Key &key, uint seed) { return ::qHash((key.type << 8) | key.subtype, seed); }

    Reply replyFor(const Frame &request);
    void record(const Frame &frame);
    void observe(const Frame &request, const Reply &reply);
    void connectionOpened();
    void connectionClosed();

    mutable QMutex m_mutex;
    QString m_userName = QStringLiteral("admin");
    QString m_password = QStringLiteral("admin");
    QHash<Key, Reply> m_standing;
    QHash<Key, QList<Reply>> m_queued;
    bool m_silent = false;
    QList<Frame> m_frames;
    QMap<TileKey, QByteArray> m_tiles;
    TileKey m_pendingTile;
    bool m_tilePending = false;
    QMap<QPair<int, int>, QByteArray> m_captionSlices;
    std::function<void(const Frame &, const Reply &)> m_observer;
    bool m_recording = true;
    int m_accepted = 0;
    int m_open = 0;

    QThread m_thread;
    FakeMediaBoardWorker *m_worker = nullptr;
    FakeBoardShell *m_shell = nullptr; // lives on m_thread
    quint16 m_port = 0;
    QString m_listenError;
};
