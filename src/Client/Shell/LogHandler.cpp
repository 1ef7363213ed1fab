/*
 * Sends Qt's log messages to a file named by its start time and on to the handler that was active
 * before. Installing builds the private object, which prunes old files, opens the new one and
 * starts a flush timer, and only then makes messageHandler() active. File, stream and mutex are
 * static because Qt calls a plain function without an object. Lines wait in the stream until the
 * timer flushes it, so the installing thread needs a running event loop.
 */
#include "LogHandler.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QTextCodec>
#include <QTextStream>
#include <QTimer>

namespace {

constexpr int kKeptOldFiles = 10;
constexpr int kFlushIntervalMs = 10;

QString levelWord(QtMsgType type)
{
    // Each word is padded to five characters, so the columns after it line up in the file.
    switch (type) {
    case QtDebugMsg:
        return QStringLiteral("debug");
    case QtInfoMsg:
        return QStringLiteral("info ");
    case QtWarningMsg:
        return QStringLiteral("warn ");
    case QtCriticalMsg:
        return QStringLiteral("err  ");
    case QtFatalMsg:
        return QStringLiteral("fatal");
    }
    return QStringLiteral("     ");
}

// "void LoginWidget::on_pushButtonOk_clicked()" -> "on_pushButtonOk_clicked"; a free function
// "int main(int, char **)" -> "main".
QString functionName(const char *function)
{
    // Qt passes null here when the build leaves out the message context; it is treated as an empty
    // name.
    const QString text = QString::fromUtf8(function ? function : "");
    // Cuts at the first "::", so "void A::B::f()" gives "B::f".
    const int scope = text.indexOf(QLatin1String("::"));
    if (scope >= 0) {
        const QString rest = text.mid(scope + 2);
        const int paren = rest.indexOf(QLatin1Char('('));
        return paren >= 0 ? rest.left(paren) : rest;
    }
    const int paren = text.indexOf(QLatin1Char('('));
    const QString head = paren >= 0 ? text.left(paren) : text;
    return head.mid(head.lastIndexOf(QLatin1Char(' ')) + 1);
}

QString fileName(const char *file)
{
    const QString text = QString::fromUtf8(file ? file : "");
    // Without a backslash lastIndexOf() gives -1, so mid(0) keeps the whole text.
    return text.mid(text.lastIndexOf(QLatin1Char('\\')) + 1);
}

} // namespace

class LogHandlerPrivate
{
public:
    LogHandlerPrivate();
    ~LogHandlerPrivate();

    static void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message);

    static QtMessageHandler oldMsgHandler;
    static QMutex logMutex;
    static QFile *logFile;
    static QTextStream *logOut;

private:
    void removeOldFiles();

    QDir m_logDir;
    QTimer m_flushTimer;
};

QtMessageHandler LogHandlerPrivate::oldMsgHandler = nullptr;
QMutex LogHandlerPrivate::logMutex;
QFile *LogHandlerPrivate::logFile = nullptr;
QTextStream *LogHandlerPrivate::logOut = nullptr;

LogHandlerPrivate::LogHandlerPrivate()
    : m_logDir(QStringLiteral("log"))
{
    if (!m_logDir.exists())
        QDir().mkpath(QStringLiteral("log"));
    // Runs before the new file exists, so up to ten old logs and the current one remain.
    removeOldFiles();

    const QString name =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss")) + QStringLiteral(".log");
    if (!logFile) {
        logFile = new QFile(m_logDir.filePath(name));
        // If the file cannot be opened, logOut stays null and messages reach only the previous
        // handler. Append keeps what a start within the same second has already written.
        if (logFile->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
            logOut = new QTextStream(logFile);
            logOut->setCodec("UTF-8");
        }
    }

    m_flushTimer.setInterval(kFlushIntervalMs);
    QObject::connect(
        &m_flushTimer, &QTimer::timeout, &m_flushTimer,
        [] {
            // Messages can come from several threads, and QTextStream is not thread-safe, so
            // writing and flushing share the mutex.
            QMutexLocker locker(&logMutex);
            if (logOut)
                logOut->flush();
        },
        Qt::DirectConnection);
    m_flushTimer.start();
}

LogHandlerPrivate::~LogHandlerPrivate()
{
    QMutexLocker locker(&logMutex);
    if (logFile) {
        if (logOut)
            logOut->flush();
        logFile->flush();
        logFile->close();
        // The stream goes before the file it writes to. Both pointers are then cleared under the
        // lock, so a later message finds no stream and skips the file.
        delete logOut;
        delete logFile;
        logOut = nullptr;
        logFile = nullptr;
    }
}

// Keeps the 10 newest log files. Only regular files named like a log of this program are
// counted or removed: anything else an operator keeps in the folder is left alone.
void LogHandlerPrivate::removeOldFiles()
{
    static const QRegularExpression logName(QStringLiteral("^\\d{8}_\\d{6}\\.log$"));
    // The names are timestamps from year down to second, so sorting by name puts the oldest first.
    const QFileInfoList entries =
        m_logDir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    QStringList logs;
    for (const QFileInfo &entry : entries) {
        if (entry.isFile() && !entry.isSymLink() && logName.match(entry.fileName()).hasMatch())
            logs << entry.fileName();
    }
    // With 12 logs the bound is 2 and the two oldest go; with ten or fewer it is zero or negative
    // and nothing is removed.
    for (int i = 0; i < logs.size() - kKeptOldFiles; ++i)
        m_logDir.remove(logs.at(i));
}

void LogHandlerPrivate::messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    QMutexLocker locker(&logMutex);
    // One arg() call with all six texts fills the places in a single pass, so a "%1" inside the
    // message is not replaced.
    const QString line =
        QStringLiteral("%1 [%2] %3 %4 %5: %6\n")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")), levelWord(type),
                 fileName(context.file), QString::number(context.line), functionName(context.function), message);
    // The previous handler gets the finished line, with its time, level and line break, in place
    // of the bare message.
    if (oldMsgHandler)
        oldMsgHandler(type, context, line);
    if (logOut)
        *logOut << line;
}

LogHandler *LogHandler::getInstance()
{
    static LogHandler instance;
    return &instance;
}

LogHandler::~LogHandler()
{
    // Flushes and closes the file at program exit, when the static instance is destroyed.
    delete d;
    d = nullptr;
}

void LogHandler::installMessageHandler()
{
    {
        QMutexLocker locker(&LogHandlerPrivate::logMutex);
        if (d)
            return;
    }
    // The private object's constructor takes the mutex itself (through nothing that logs),
    // so it is built outside the lock.
    auto *created = new LogHandlerPrivate;
    QMutexLocker locker(&LogHandlerPrivate::logMutex);
    d = created;
    // Done under the lock: a message from another thread may enter the new handler at once, and it
    // waits there until oldMsgHandler is set.
    LogHandlerPrivate::oldMsgHandler = qInstallMessageHandler(LogHandlerPrivate::messageHandler);
}

void LogHandler::uninstallMessageHandler()
{
    QMutexLocker locker(&LogHandlerPrivate::logMutex);
    // Null brings back Qt's default handler, not the one kept in oldMsgHandler.
    qInstallMessageHandler(nullptr);
    LogHandlerPrivate *old = d;
    d = nullptr;
    // The destructor locks the same non-recursive mutex, so deleting before this unlock would
    // block forever.
    locker.unlock();
    delete old;
}
