#pragma once

#include "DecoderDefine.h"
#include "declink_export.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QObject>
#include <QTimer>

class QTcpSocket;

// The decoder messages (Tessellon::DecLinkMessages has their headers).
namespace com::kq::protobuf {
class Decoder;
class NetworkConfig;
class VersionInfo;
class VideoSource;
class VideoSourceGroup;
class VideoSourceGroupManage;
} // namespace com::kq::protobuf

// Waits of the decoder link, in milliseconds. The defaults are the ones the card is built for;
// tests shorten them.
struct DECLINK_EXPORT DecoderTiming
{
    int connectMs = 6000;        // TCP connection set-up
    int requestMs = 6000;        // login and ordinary requests
    int heartbeatMs = 2000;      // reply wait of one heartbeat
    int heartIntervalMs = 5000;  // quiet time after a request before a heartbeat goes out
    int configMs = 120000;       // decoder configuration
    int controlHoldMs = 40000;   // control subtype 3, whatever the caller asks
};

// Client of one IP decoder card: framed protobuf requests over TCP, one at a time, with login
// and heartbeat. Every wait blocks the calling (GUI) thread; see sendData.
class DECLINK_EXPORT DecoderCommunication : public QObject
{
    Q_OBJECT

public:
    static constexpr quint16 DefaultPort = 5000;
    // Replies announcing a larger body are refused; the largest real body is a source list.
    static constexpr quint32 MaxReplyBodySize = 4 * 1024 * 1024;
    // Settings key (organisation "zq", application "Tessellon") of the login word.
    static const char *const LoginCredentialKey;
    // Settings key of the card's port, for cards (or the Simulator) on another port.
    static const char *const PortKey;

    static DecoderCommunication *getInstance();

    explicit DecoderCommunication(QObject *parent = nullptr);
    ~DecoderCommunication() override;

    DecoderTiming timing() const { return m_timing; }
    void setTiming(const DecoderTiming &timing);

    // Closes any open link (without disconnected()), connects and logs in: to the port of the
    // setting PortKey (DefaultPort when there is none), or to the given one.
    bool connectTcpServer(const QString &host);
    bool connectTcpServer(const QString &host, quint16 port);
    // The port connectTcpServer(host) uses.
    static quint16 configuredPort();
    // Stops the heartbeat and closes the socket without emitting anything.
    void closeConnection();

    int sendData(const DECODER_MSG_HEAD_T &head, const QByteArray &body, DECODER_MSG_HEAD_T &replyHead,
                 QByteArray &replyBody, int waitMs);
    int sendData(const DECODER_MSG_HEAD_T &head, const QByteArray &body, int waitMs);
    int sendData(const DECODER_MSG_HEAD_T &head, int waitMs);

    void startHeart();
    void stopHeart();
    bool isHeartActive() const { return heartTimer.isActive(); }

    bool getNetworkPara(com::kq::protobuf::NetworkConfig *out);
    bool setNetworkPara(const com::kq::protobuf::NetworkConfig &config);
    bool onvifSearch(com::kq::protobuf::VideoSourceGroup *out);
    bool getVideoSource(com::kq::protobuf::VideoSourceGroupManage *out);
    bool setVideoSource(const com::kq::protobuf::VideoSourceGroupManage &groups);
    // Takes the first non-empty decoder with number 0. A window style outside 1..8 is logged
    // and cleared to 0, so callers never size a grid from it.
    bool getDecoder(com::kq::protobuf::Decoder *out);
    bool setDecoder(const com::kq::protobuf::Decoder &decoder);
    bool setWindowStyle(_DECODER_WINDOW_STYLE style);
    bool setChannelVideoSource(int channel, const com::kq::protobuf::VideoSource &source);
    bool closeChannel(int channel);
    bool ptzControl(_MSG_DECODER_CONTROL_TYPE control, const com::kq::protobuf::VideoSource &camera);
    bool getVersion(com::kq::protobuf::VersionInfo *out);
    bool reboot();
    bool restoreFactory();
    bool setViewMode(int a, int b, int c);

    static bool isValidWindowStyle(int style) { return style >= 1 && style <= 8; }

signals:
    void disconnected();
    void connected();

public slots:
    void disconnect();
    void readData();
    void keepLife();

private:
    void initData();
    void initConnect();
    void initConfig();
    void initTcpSocket();
    void onSocketError(int error);

    int exchange(const DECODER_MSG_HEAD_T &head, const QByteArray &body, DECODER_MSG_HEAD_T &replyHead,
                 QByteArray &replyBody, int waitMs);
    bool waitForBytes(const QDeadlineTimer &deadline);
    bool readExactly(QByteArray *buffer, quint32 size, const QDeadlineTimer &deadline);
    qint64 nextMessageId();
    bool query(quint8 subtype, QByteArray *replyBody);
    bool command(quint8 type, quint8 subtype, const QByteArray &body, int waitMs);

    QTimer heartTimer;
    int heartMissCount = 0;
    QTcpSocket *tcpSocket = nullptr;
    QMutex requestMutex;
    DecoderTiming m_timing;
    qint64 m_lastMessageId = 0;

public:
    bool isConnected = false;
};
