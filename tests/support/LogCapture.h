#pragma once

// Records every Qt message while it lives, so tests can assert log texts and
// that secrets never reach the log. Messages still go to the previous handler.

#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class LogCapture
{
public:
    struct Entry {
        QtMsgType type;
        QString text;
        QString function; // of the place that logged it, when the message carries one
    };

    LogCapture()
    {
        QMutexLocker locker(&mutex());
        current() = this;
        m_previous = qInstallMessageHandler(&LogCapture::handler);
    }

    ~LogCapture()
    {
        QMutexLocker locker(&mutex());
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }

    QList<Entry> entries() const
    {
        QMutexLocker locker(&mutex());
        return m_entries;
    }

    void clear()
    {
        QMutexLocker locker(&mutex());
        m_entries.clear();
    }

    // Number of messages containing text (of the given type, or any type when type < 0).
    int count(const QString &text, int type = -1) const
    {
        int n = 0;
        for (const Entry &e : entries()) {
            if (e.text.contains(text) && (type < 0 || e.type == type))
                ++n;
        }
        return n;
    }

    bool contains(const QString &text, int type = -1) const { return count(text, type) > 0; }

    // Number of messages of this type holding text that were logged from a function whose
    // signature contains `function`.
    int countFrom(const QString &function, const QString &text, int type) const
    {
        int n = 0;
        for (const Entry &e : entries()) {
            if (e.function.contains(function) && e.text.contains(text) && e.type == type)
                ++n;
        }
        return n;
    }

    QString all() const
    {
        QStringList lines;
        for (const Entry &e : entries())
            lines.append(e.text);
        return lines.join(QLatin1Char('\n'));
    }

private:
    static QMutex &mutex()
    {
        static QMutex m(QMutex::Recursive);
        return m;
    }

    static LogCapture *&current()
    {
        static LogCapture *c = nullptr;
        return c;
    }

    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        QtMessageHandler previous = nullptr;
        {
            QMutexLocker locker(&mutex());
            if (LogCapture *self = current()) {
                self->m_entries.append({type, text, QString::fromUtf8(context.function)});
                previous = self->m_previous;
            }
        }
        if (previous && qEnvironmentVariableIsSet("TESSELLON_TEST_LOG"))
            previous(type, context, text);
    }

    QtMessageHandler m_previous = nullptr;
    QList<Entry> m_entries;
};
