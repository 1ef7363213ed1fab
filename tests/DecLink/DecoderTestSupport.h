/*
 * Turns protobuf messages and hex text into byte arrays, gives tests a set of short waits, and
 * records log output. LogCapture installs itself as Qt's message handler while it lives; the
 * static handler finds it through one pointer, and a single mutex guards both that pointer and the
 * recorded list.
 */
#pragma once

#include "DecoderCommunication.h"
#include "FakeDecoder.h"

#include <QByteArray>
#include <QMutex>
#include <QStringList>
#include <QtGlobal>

namespace DecoderTest {

inline QByteArray bytes(const google::protobuf::MessageLite &message)
{
    std::string s;
    message.SerializeToString(&s);
    return QByteArray(s.data(), int(s.size()));
}

inline QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text));
}

// Short waits so that failures cost little; the fake answers at once.
inline DecoderTiming fastTiming()
{
    DecoderTiming t;
    t.connectMs = 2000;
    t.requestMs = 700;
    t.heartbeatMs = 250;
    t.heartIntervalMs = 60000; // no heartbeat unless a test asks for one
    t.configMs = 1500;
    t.controlHoldMs = 1200;
    return t;
}

// Collects every message logged while it lives (and passes them on).
class LogCapture
{
public:
    // Keep one capture alive at a time: the handler serves a single instance, and the destructor
    // clears that pointer.
    LogCapture()
    {
        QMutexLocker lock(&mutex());
        current() = this;
        m_previous = qInstallMessageHandler(&LogCapture::handler);
    }
    ~LogCapture()
    {
        QMutexLocker lock(&mutex());
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    QStringList messages() const
    {
        QMutexLocker lock(&mutex());
        return m_messages;
    }
    bool contains(const QString &part) const
    {
        const QStringList all = messages();
        for (const QString &m : all) {
            if (m.contains(part))
                return true;
        }
        return false;
    }
    // Counts messages equal to the whole text, while contains() matches any part of one.
    int count(const QString &exact) const { return messages().count(exact); }

private:
    static QMutex &mutex()
    {
        static QMutex m;
        return m;
    }
    static LogCapture *&current()
    {
        static LogCapture *c = nullptr;
        return c;
    }
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        // Copied out under the lock and called after its release, so the mutex is not held while
        // another handler runs.
        QtMessageHandler previous = nullptr;
        {
            QMutexLocker lock(&mutex());
            if (current()) {
                current()->m_messages.append(message);
                previous = current()->m_previous;
            }
        }
        if (previous)
            previous(type, context, message);
    }

    QtMessageHandler m_previous = nullptr;
    QStringList m_messages;
};

} // namespace DecoderTest
