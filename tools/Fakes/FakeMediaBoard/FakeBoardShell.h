#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

class QTcpServer;
class QTcpSocket;

// The media board's telnet login on 127.0.0.1, as the firmware path meets it: the server asks
// for the terminal type and offers echo and suppress-go-ahead, then "login: " and "Password: ";
// "root" with the board's password opens a shell that knows "mkdir" (the board's folders are
// kept here) and answers "not found" to every other command. Line ends CR LF, CR NUL and LF
// alike end a typed line. Lives on the thread it was created on; the accessors may be called
// from any thread.
class FakeBoardShell : public QObject
{
public:
    // One telnet connection as the shell saw it. The password is not kept.
    struct Session {
        QString user;
        bool loggedIn = false;
        int failedLogins = 0;
        QString terminalType;
        QStringList commands;  // lines typed after the login, in order
        QByteArray answers;    // the client's negotiation (IAC WILL/WONT/DO/DONT x), in order
        bool open = true;
    };

    explicit FakeBoardShell(const QString &password, QObject *parent = nullptr);
    ~FakeBoardShell() override;

    // Listens on 127.0.0.1:port (0: a free one); 0 with `error` set when it cannot.
    quint16 listen(quint16 port, QString *error);
    quint16 port() const;

    QList<Session> sessions() const;
    bool hasFolder(const QString &path) const;
    void removeFolder(const QString &path);

private:
    struct Connection {
        int session = 0;
        enum class Step { User, Password, Shell } step = Step::User;
        QString user;
        QByteArray line;
        int state = 0;        // telnet receive state (0 data)
        unsigned char command = 0;
        QByteArray sub;       // subnegotiation bytes
        bool skipNext = false; // a CR ended the line: a following LF or NUL belongs to it
    };

    void accept();
    void read(QTcpSocket *socket);
    void take(QTcpSocket *socket, Connection &connection, unsigned char b);
    void endLine(QTcpSocket *socket, Connection &connection);
    void negotiated(QTcpSocket *socket, Connection &connection, unsigned char command, unsigned char option);
    QString run(const QString &line);

    const QByteArray m_password;
    QTcpServer *m_server = nullptr;
    QHash<QTcpSocket *, Connection> m_connections;
    mutable QMutex m_mutex;
    QList<Session> m_sessions;
    QSet<QString> m_folders;
    quint16 m_port = 0;
};
