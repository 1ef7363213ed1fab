#pragma once

#include "DecoderDefine.h"

#include "DecoderProto.pb.h"
#include "LoginRequestProto.pb.h"
#include "NetworkConfigProto.pb.h"
#include "VideoSourceProto.pb.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>

#include <functional>
#include <memory>

class QThread;
class FakeDecoderWorker;

// A decoder card for tests: listens on 127.0.0.1 (a free port), decodes every frame with the
// decoder schema and answers from its scripted state. Behaviours change how the next (or every)
// request of one message type is answered. All members may be called from the test thread.
class FakeDecoder
{
public:
    struct Request
    {
        DECODER_MSG_HEAD_T head;
        QByteArray body;
    };

    struct Behaviour
    {
        int retCode = -1;            // MSG_RET_CODE to answer with; -1: the natural one
        int delayMs = 0;             // pause before the answer
        bool silent = false;         // no answer at all
        bool closeConnection = false;// close the connection instead of answering
        bool foreignId = false;      // answer with another MSG_ID
        int foreignType = -1;        // answer with this MSG_TYPE
        int subtype = -1;            // answer with this MSG_SUBTYPE
        bool precedeWithForeign = false; // first a reply with another MSG_ID (and a body)
        int foreignBefore = 0;       // that many such replies first (29 bytes each)
        bool overrideBody = false;   // answer with `body` instead of the natural body
        QByteArray body;
        qint64 claimedSize = -1;     // MSG_SIZE to put in the header; -1: the body length
        QByteArray extra;            // bytes sent after the reply
        int chunkSize = 0;           // > 0: write the answer in pieces of this size
        int chunkPauseMs = 0;        // pause between pieces
        int firstChunkSize = 0;      // > 0: size of the first piece (the header: 24)
    };

    // Listens on 127.0.0.1:port (0: a free one); port() is 0 when that failed.
    explicit FakeDecoder(quint16 port = 0);
    ~FakeDecoder();

    quint16 port() const;
    QString listenError() const { return m_listenError; }

    // Told of every request (type, subtype, body) as it arrives, on the card's thread.
    void setObserver(std::function<void(const Request &request)> observer);
    // While off, requests() keeps nothing (a long-running card keeps no history).
    void setRecording(bool on);

    // Login accepts this user name and password (default "qovet" for both).
    void setCredential(const QString &user, const QString &password);

    void setNetworkConfig(const com::kq::protobuf::NetworkConfig &config);
    com::kq::protobuf::NetworkConfig networkConfig() const;
    void setVideoSources(const com::kq::protobuf::VideoSourceGroupManage &groups);
    com::kq::protobuf::VideoSourceGroupManage videoSources() const;
    void setOnvifResult(const com::kq::protobuf::VideoSourceGroup &found);
    void setDecoders(const com::kq::protobuf::DecoderManage &decoders);
    com::kq::protobuf::DecoderManage decoders() const;
    void setVersion(const com::kq::protobuf::VersionInfo &version);

    // type -1 matches every type. A pushed behaviour answers one request; a standing one
    // answers every matching request until cleared. Pushed ones go first.
    void pushBehaviour(int type, const Behaviour &behaviour);
    void setStandingBehaviour(int type, const Behaviour &behaviour);
    void clearBehaviours();

    QList<Request> requests() const;
    QList<Request> requests(int type) const;
    void clearRequests();
    // Waits (without needing the caller's event loop) until `count` requests have arrived.
    bool waitForRequests(int count, int timeoutMs) const;

    int connectionCount() const;
    int acceptedCount() const;
    // Closes every client connection from the card's side: an orderly close, or (reset) a
    // connection reset.
    void dropClients(bool reset = false);

private:
    friend class FakeDecoderWorker;

    struct State
    {
        QString user = QStringLiteral("qovet");
        QString password = QStringLiteral("qovet");
        com::kq::protobuf::NetworkConfig network;
        com::kq::protobuf::VideoSourceGroupManage sources;
        com::kq::protobuf::VideoSourceGroup onvif;
        com::kq::protobuf::DecoderManage decoders;
        com::kq::protobuf::VersionInfo version;
        QList<QPair<int, Behaviour>> pushed;
        QList<QPair<int, Behaviour>> standing;
        QList<Request> requests;
        bool recording = true;
        std::function<void(const Request &)> observer;
        int connections = 0;
        int accepted = 0;
    };

    mutable QMutex m_mutex;
    State m_state;
    std::unique_ptr<QThread> m_thread;
    FakeDecoderWorker *m_worker = nullptr;
    quint16 m_port = 0;
    QString m_listenError;
};
