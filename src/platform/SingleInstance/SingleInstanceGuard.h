#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;

// One running instance per application id and user: the first instance holds a lock file and
// listens on a local socket; a later one finds the lock taken and can send the first a text
// message. A lock left by a process that died (crash, kill) is taken over: QLockFile sees that
// its owner no longer runs, and the stale socket file is removed before listening again.
class SingleInstanceGuard : public QObject
{
    Q_OBJECT

public:
    // Takes the lock at once when it is free. `directory` holds the lock and the socket (default:
    // the user's runtime directory, else the temporary directory).
    explicit SingleInstanceGuard(const QString &id, QObject *parent = nullptr, const QString &directory = QString());
    ~SingleInstanceGuard() override;

    QString id() const { return m_id; }
    QString lockFilePath() const { return m_lockPath; }
    QString serverName() const { return m_serverName; }

    // True when another process holds the guard (this one then does not).
    bool isRunning() const { return !m_primary; }
    bool isPrimary() const { return m_primary; }

    // Sends `message` to the running instance; true once it confirmed receipt within `timeout` ms.
    bool sendMessage(const QString &message, int timeout = 5000);

    // Gives the guard up (stops listening, removes the lock), so that a new process can take it
    // while this one is still ending.
    void release();

    // Longest message accepted, in bytes of UTF-8.
    static constexpr quint32 maxMessageSize = 64 * 1024;

signals:
    void messageReceived(const QString &message);

private:
    void tryAcquire();
    void onNewConnection();
    void readFrom(QLocalSocket *socket);

    QString m_id;
    QString m_directory;
    QString m_serverName;
    QString m_lockPath;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
    bool m_primary = false;
};
