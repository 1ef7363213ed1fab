#pragma once

#include <QByteArray>
#include <QTcpSocket>

// A small telnet client (RFC 854) on a TCP socket. It negotiates options with the peer by fixed
// rules (it agrees to binary, echo, option 2 and end of record from the peer, and offers binary,
// echo, option 2, terminal type and window size itself), answers the terminal-type request,
// translates line ends on the way out, escapes byte 255 both ways and hands the data that is
// left of each read to newData(). Nothing it sends or receives is logged.
class QTelnet : public QTcpSocket
{
    Q_OBJECT

public:
    enum TelnetByte : unsigned char {
        EOR = 239,
        SE = 240,
        SB = 250,
        WILL = 251,
        WONT = 252,
        DO = 253,
        DONT = 254,
        IAC = 255,
    };
    enum TelnetOption : unsigned char {
        OptionBinary = 0,
        OptionEcho = 1,
        OptionTwo = 2,
        OptionTerminalType = 24,
        OptionEndOfRecord = 25,
        OptionWindowSize = 31,
    };

    static constexpr int kBufferSize = 1500;
    // A subnegotiation longer than this is dropped unread.
    static constexpr int kMaxSubnegotiation = 1500;

    explicit QTelnet(QObject *parent = nullptr);
    ~QTelnet() override;

    // Starts a connection unless one is up; the protocol state starts clean. Returns at once.
    virtual void connectToHost(const QString &host, quint16 port);

    void resetProtocol();
    bool isConnected() const;
    // The peer asked for binary transmission (its last DO/DONT for option 0 was DO).
    bool testBinaryMode() const;
    QString peerInfo() const;

    // Sends text through the line-end translation when connected.
    void sendData(const QByteArray &data);
    void transpose(const char *buf, int len);
    // Sends one byte unchanged.
    using QTcpSocket::write;
    void write(char c);
    static void setCustomCR(char a, char b);
    static void setCustomCRLF(char a, char b);
    void sendTelnetControl(char c);
    void writeCustomCRLF();
    void writeCustomCR();
    void sendSB(char option, char *data, int len);
    void sendWindowSize();
    void handleSB();
    void willsReply(char option, char answer);
    void wontsReply(char option, char answer);
    void doesReply(char option, char answer);
    void dontsReply(char option, char answer);
    // Runs the receive state machine over the first len bytes of the receive buffer; returns the
    // number of data bytes left at the start of the data buffer.
    qint64 doTelnetInProtocol(qint64 len);

    // The receive and data buffers, for feeding the state machine without a socket.
    char *receiveBuffer() { return m_buffIncoming; }
    const char *dataBuffer() const { return m_buffProcessed; }
    QByteArray subnegotiationBuffer() const { return m_buffSB; }

signals:
    void newData(const char *buff, int len);
    void endOfRecord();
    void echoLocal(bool echo);

public slots:
    void socketError(QAbstractSocket::SocketError err);
    void onReadyRead();

private:
    // Sends IAC, answer, option unless the same request already got this answer.
    void reply(unsigned char *requests, unsigned char *answers, unsigned char request, char option, char answer);
    void writeBytes(const char *bytes, int len);

    // States of the receive machine.
    enum State {
        StateData = 0,
        StateIac = 1,
        StateSb = 2,
        StateWill = 3,
        StateDo = 4,
        StateWont = 5,
        StateDont = 6,
        StateSbIac = 7,
        StateSbData = 8,
        StateSbDataIac = 9,
        StateCr = 10,
        StateLf = 11,
    };

    int m_winWidth = -1;
    int m_winHeight = -1;
    int m_oldWinWidth = -1;
    int m_oldWinHeight = -1;
    int m_state = StateData;
    unsigned char m_receivedDX[256]; // the peer's last DO or DONT per option
    unsigned char m_receivedWX[256]; // the peer's last WILL or WONT
    unsigned char m_sentDX[256];     // our answer to its WILL or WONT (DO or DONT)
    unsigned char m_sentWX[256];     // our answer to its DO or DONT (WILL or WONT)
    char m_buffIncoming[kBufferSize];
    char m_buffProcessed[kBufferSize];
    QByteArray m_buffSB;
    int m_curSB = 0;
    bool m_sbDropped = false; // the subnegotiation outgrew its buffer

    static char _arrCRLF[2];
    static char _arrCR[2];
    static char _sendCodeArray[2];
};
