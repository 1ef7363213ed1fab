/*
 * Plays the Telnet login and shell of a board on the local host, with mkdir as its one working
 * command. Each received byte goes through a small protocol state machine that separates Telnet
 * commands from text; finished lines then drive the login and the shell. Sessions, folders and the
 * port are shared with other threads under the mutex, while the connections themselves are used
 * without it and belong to the object's own thread. A session record outlives its connection, so a
 * test can inspect it afterwards.
 */
#include "FakeBoardShell.h"

#include <QHostAddress>
#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

// Command and option numbers of the Telnet protocol.
constexpr unsigned char IAC = 255;
constexpr unsigned char SB = 250;
constexpr unsigned char SE = 240;
constexpr unsigned char WILL = 251;
constexpr unsigned char WONT = 252;
constexpr unsigned char DO = 253;
constexpr unsigned char DONT = 254;
constexpr unsigned char ECHO = 1;
constexpr unsigned char SGA = 3;
constexpr unsigned char TTYPE = 24;
constexpr unsigned char NAWS = 31;
// Longest input line kept, in bytes. Further bytes are dropped, but the line still ends normally.
constexpr int kMaxLine = 4096;

// Where the parser stands between two bytes. It is kept per connection, so a command split over
// two reads is still understood.
enum State { Data, Iac, Option, Sub, SubIac };

QByteArray iac(unsigned char command, unsigned char option)
{
    return QByteArray() + char(IAC) + char(command) + char(option);
}

} // namespace

FakeBoardShell::FakeBoardShell(const QString &password, QObject *parent)
    : QObject(parent)
    , m_password(password.toUtf8())
{
}

FakeBoardShell::~FakeBoardShell()
{
    const QList<QTcpSocket *> sockets = m_connections.keys();
    // The list is emptied and the signals are cut before aborting, so that no handler works on an
    // object being destroyed. The sockets are then deleted with the server, their parent.
    m_connections.clear();
    for (QTcpSocket *socket : sockets) {
        socket->disconnect(this);
        socket->abort();
    }
}

// Returns 0 and sets the error text on failure, leaving the stored port as it was. Port 0 lets the
// system choose one.
quint16 FakeBoardShell::listen(quint16 port, QString *error)
{
    m_server = new QTcpServer(this);
    connect(m_server, &QTcpServer::newConnection, this, &FakeBoardShell::accept);
    if (!m_server->listen(QHostAddress::LocalHost, port)) {
        *error = m_server->errorString();
        return 0;
    }
    QMutexLocker locker(&m_mutex);
    m_port = m_server->serverPort();
    return m_port;
}

quint16 FakeBoardShell::port() const
{
    QMutexLocker locker(&m_mutex);
    return m_port;
}

QList<FakeBoardShell::Session> FakeBoardShell::sessions() const
{
    QMutexLocker locker(&m_mutex);
    return m_sessions;
}

bool FakeBoardShell::hasFolder(const QString &path) const
{
    QMutexLocker locker(&m_mutex);
    return m_folders.contains(path);
}

void FakeBoardShell::removeFolder(const QString &path)
{
    QMutexLocker locker(&m_mutex);
    m_folders.remove(path);
}

void FakeBoardShell::accept()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        Connection connection;
        {
            QMutexLocker locker(&m_mutex);
            // The index of the record about to be appended: 0 for the first connection. It stays
            // valid because records are never removed here.
            connection.session = m_sessions.size();
            m_sessions.append(Session());
        }
        m_connections.insert(socket, connection);
        connect(socket, &QIODevice::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QAbstractSocket::disconnected, this, [this, socket] {
            // Read before the entry is removed, since the record still has to be marked as closed.
            const int session = m_connections.value(socket).session;
            m_connections.remove(socket);
            {
                QMutexLocker locker(&m_mutex);
                m_sessions[session].open = false;
            }
            socket->deleteLater();
        });
        // Offering to echo tells the client not to show typed text itself, which is why finished
        // lines are written back later.
        socket->write(iac(DO, TTYPE) + iac(WILL, ECHO) + iac(WILL, SGA) + iac(DO, NAWS) + "\r\nlogin: ");
    }
}

void FakeBoardShell::read(QTcpSocket *socket)
{
    const QByteArray bytes = socket->readAll();
    for (const char c : bytes) {
        // Searched for every byte, because handling one may end the connection. The remaining
        // bytes are then discarded.
        auto it = m_connections.find(socket);
        if (it == m_connections.end())
            return;
        take(socket, it.value(), static_cast<unsigned char>(c));
    }
}

void FakeBoardShell::take(QTcpSocket *socket, Connection &connection, unsigned char b)
{
    switch (connection.state) {
    case Data:
        if (b == IAC) {
            connection.state = Iac;
            return;
        }
        // Telnet ends a line with CR LF or CR NUL. The line is handled at the CR and the byte
        // after it is swallowed, so "ab\r\n" gives one line, not an extra empty one. Any other
        // byte after a CR counts as text.
        if (connection.skipNext) {
            connection.skipNext = false;
            if (b == '\n' || b == '\0')
                return;
        }
        if (b == '\r') {
            connection.skipNext = true;
            endLine(socket, connection);
        } else if (b == '\n') {
            endLine(socket, connection);
        } else if (connection.line.size() < kMaxLine) {
            connection.line.append(char(b));
        }
        return;
    case Iac:
        if (b == WILL || b == WONT || b == DO || b == DONT) {
            connection.command = b;
            connection.state = Option;
        } else if (b == SB) {
            connection.sub.clear();
            // A doubled IAC is how a client sends the plain byte 255, so one of the two goes into
            // the line.
            connection.state = Sub;
        } else if (b == IAC) {
            connection.state = Data;
            if (connection.line.size() < kMaxLine)
                connection.line.append(char(IAC));
        } else {
            connection.state = Data;
        }
        return;
    case Option:
        connection.state = Data;
        negotiated(socket, connection, connection.command, b);
        return;
    case Sub:
        if (b == IAC)
            connection.state = SubIac;
        else if (connection.sub.size() < kMaxLine)
            connection.sub.append(char(b));
        return;
    case SubIac:
        if (b == SE) {
            connection.state = Data;
            // TTYPE IS <name>
            if (connection.sub.size() >= 2 && static_cast<unsigned char>(connection.sub.at(0)) == TTYPE
                && connection.sub.at(1) == 0) {
                QMutexLocker locker(&m_mutex);
                m_sessions[connection.session].terminalType = QString::fromLatin1(connection.sub.mid(2));
            }
        } else {
            connection.sub.append(char(b));
            connection.state = Sub;
        }
        return;
    default:
        connection.state = Data;
        return;
    }
}

void FakeBoardShell::negotiated(QTcpSocket *socket, Connection &connection, unsigned char command, unsigned char option)
{
    {
        QMutexLocker locker(&m_mutex);
        // Keeps the raw three bytes of each answer in order of arrival; agreeing to send the
        // terminal type adds 255, 251, 24.
        m_sessions[connection.session].answers += iac(command, option);
    }
    // A client that will send its terminal type is asked for it.
    if (command == WILL && option == TTYPE)
        socket->write(QByteArray() + char(IAC) + char(SB) + char(TTYPE) + char(1) + char(IAC) + char(SE));
}

// Moves the session from user to password to shell. A failed login goes back to the user prompt,
// with no limit on attempts.
void FakeBoardShell::endLine(QTcpSocket *socket, Connection &connection)
{
    const QByteArray line = connection.line;
    connection.line.clear();
    switch (connection.step) {
    case Connection::Step::User:
        connection.user = QString::fromUtf8(line);
        connection.step = Connection::Step::Password;
        socket->write(line + "\r\nPassword: ");
        return;
    case Connection::Step::Password: {
        // The user name is judged only here, together with the password, so a wrong name still
        // gets a password prompt. The password is compared as raw UTF-8 bytes.
        const bool ok = connection.user == QLatin1String("root") && line == m_password;
        {
            QMutexLocker locker(&m_mutex);
            Session &session = m_sessions[connection.session];
            session.user = connection.user;
            session.loggedIn = ok;
            if (!ok)
                ++session.failedLogins;
        }
        if (ok) {
            connection.step = Connection::Step::Shell;
            // Unlike the user name, the password is not written back, so it does not show at the
            // client.
            socket->write("\r\n\r\nBusyBox built-in shell (ash)\r\n# ");
        } else {
            connection.step = Connection::Step::User;
            socket->write("\r\nLogin incorrect\r\nlogin: ");
        }
        return;
    }
    case Connection::Step::Shell: {
        const QString command = QString::fromUtf8(line).trimmed();
        {
            QMutexLocker locker(&m_mutex);
            m_sessions[connection.session].commands.append(command);
        }
        // Must be called without the mutex, which run() takes itself; the block above has already
        // released it.
        const QString output = run(command);
        socket->write(line + "\r\n" + output.toUtf8() + "# ");
        return;
    }
    }
}

// An empty line gives no output, just a new prompt. Paths are compared as typed and parents are
// not checked, so "/a" and "/a/" are two folders. Words starting with '-' are skipped: "mkdir -p
// /a /b" creates /a and /b.
QString FakeBoardShell::run(const QString &line)
{
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QString();
    if (words.first() != QLatin1String("mkdir"))
        return QStringLiteral("-sh: %1: not found\r\n").arg(words.first());
    QString output;
    QMutexLocker locker(&m_mutex);
    for (const QString &path : words.mid(1)) {
        if (path.startsWith(QLatin1Char('-')))
            continue;
        if (m_folders.contains(path))
            output += QStringLiteral("mkdir: can't create directory '%1': File exists\r\n").arg(path);
        else
            m_folders.insert(path);
    }
    return output;
}
