#pragma once

#include "proclink_export.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>

class QDeadlineTimer;
class QTcpSocket;

// Header of every frame on the board link, 24 bytes, little-endian on the wire.
typedef struct _HISI_MSG_HEAD_T
{
    qint64 MSG_ID = 0;       // request identifier (ms since the epoch), echoed by the reply
    quint8 MSG_TYPE = 0;     // message class
    quint8 MSG_SUBTYPE = 0;  // operation within the class
    quint8 MSG_RET_CODE = 0; // 0 in requests, the result in replies (1 = success)
    quint8 MSG_FLAG = 0;
    quint32 MSG_SIZE = 0;    // body bytes that follow the header
    quint8 reserved[8] = {};
} HISI_MSG_HEAD_T;

// Result codes of a board-link request. Codes not listed here are the board's own.
enum HisiResult {
    HISI_LOCKED = 0,           // another request holds the request lock
    HISI_SUCCESS = 1,
    HISI_NOT_CONNECTED = 14,   // the socket is not connected
    HISI_SEND_FAIL = 16,       // header or body not written completely
    HISI_RECV_INCOMPLETE = 17, // reply header or body incomplete
    HISI_RECV_TIMEOUT = 18,    // no reply within the wait
    HISI_SIZE_MISMATCH = 27,   // MSG_SIZE differs from the body length
    HISI_BODY_TOO_LARGE = 28,  // a reply announced a body above kMaxReplyBody
    HISI_NO_USER = 31,         // login refused: no such user
    HISI_WRONG_PASSWORD = 32,  // login refused: wrong password
    HISI_NOT_LOGIN = 34,
};

// The board link: a framed TCP connection to the media board of an advanced control card
// (background and caption pictures, preview switch, firmware upgrade, reboot). Requests are
// synchronous and run one at a time on the GUI thread.
class PROCLINK_EXPORT HisiCommunication : public QObject
{
    Q_OBJECT

public:
    // Waits and intervals in milliseconds. The defaults are what the media board needs;
    // tests shorten them.
    struct Timing
    {
        int connectWait = 6000;
        int requestWait = 6000;
        int heartbeatWait = 3000;
        int heartbeatInterval = 5000;
        int pictureWait = 50000; // caption and background picture data
        int upgradeWait = 40000;
    };

    static constexpr quint16 kDefaultPort = 5001;
    static constexpr quint32 kMaxReplyBody = 64u * 1024u * 1024u;
    static constexpr int kHeadSize = 24;

    static HisiCommunication *getInstance();

    bool connectTcpServer(const QString &host);
    void closeConnection();

    void startHeart();
    void stopHeart();

    int sendData(const HISI_MSG_HEAD_T &head, const QByteArray &body, HISI_MSG_HEAD_T &replyHead,
                 QByteArray &replyBody, int waitMs);
    int sendData(const HISI_MSG_HEAD_T &head, const QByteArray &body, int waitMs);
    int sendData(const HISI_MSG_HEAD_T &head, int waitMs);

    bool setPreviewFlag(bool on);
    bool uploadOSD(const QImage &image, int group, int part);
    bool deleteOSD(int group);
    // A background tile from the board; null when there is none or it is not a usable tile.
    // `answered` (when given) tells whether the board answered the request at all.
    QImage downloadBKG(int group, int screen, int output, int plan, bool *answered = nullptr);
    bool uploadBKG(const QImage &image, int group, int screen, int output, int plan);
    bool setBKGPlan(int group, int plan);
    bool deleteBKG(int group);
    bool upgrade(const QByteArray &data);
    bool reboot();

    // The process's private temporary folder (removed at exit).
    QString getTemporaryDir() const;
    // Removes the temporary folders of this user that a board link of this program left behind
    // in an ended process (a killed Client does not remove its own); run when the link is
    // created. Returns how many were removed.
    static int removeStaleTemporaryDirs();

    bool isLogin() const { return m_bLogin; }

    Timing timing() const { return m_timing; }
    void setTiming(const Timing &timing);
    quint16 serverPort() const { return m_port; }
    void setServerPort(quint16 port);

    static QByteArray encodeHead(const HISI_MSG_HEAD_T &head);
    static HISI_MSG_HEAD_T decodeHead(const QByteArray &bytes);

signals:
    void started();
    void stopped();

public slots:
    void disconnect();
    void keepLife();
    void readData();

private slots:
    void onSocketDisconnected();
    void onSocketError(QAbstractSocket::SocketError error);

private:
    HisiCommunication();
    ~HisiCommunication() override;
    Q_DISABLE_COPY(HisiCommunication)

    void initTcpSocket();
    void initData();
    void initConfig();
    void initConnect();

    int receiveReply(const HISI_MSG_HEAD_T &request, HISI_MSG_HEAD_T &replyHead, QByteArray &replyBody,
                     int waitMs);
    int readHead(HISI_MSG_HEAD_T &replyHead, const QDeadlineTimer &deadline);
    int readBody(quint32 size, QByteArray *body, const QDeadlineTimer &deadline);
    qint64 nextMessageId();
    int operationRequest(quint8 type, quint8 subtype, const QByteArray &body, int waitMs);

    QTimer m_heartTimer;
    int m_nHeartFail = 0;
    QTcpSocket *m_pTcpSocket = nullptr;
    QMutex m_mutex;
    bool m_bLogin = false;
    QTemporaryDir m_tempDir;

    Timing m_timing;
    quint16 m_port = kDefaultPort;
    qint64 m_lastMessageId = 0;
};
