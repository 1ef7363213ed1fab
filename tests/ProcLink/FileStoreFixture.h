#pragma once

// Shared set-up of the file-store suites: a fake processor with its file
// store on loopback and the link singleton connected to it, with short waits.

#include "DeviceFileStore.h"
#include "FakeFileStore.h"
#include "LinkFixture.h"

#include <QDataStream>
#include <QElapsedTimer>

#include <memory>

namespace FileStoreFixture {

class Device
{
public:
    Device()
    {
        fake = std::make_unique<FakeProcessor>();
        store = std::make_unique<FakeFileStore>(fake.get());
    }

    bool connect()
    {
        if (!fake->listen())
            return false;
        if (!LinkFixture::link()->connectTcpServer(fake->host(), fake->port()))
            return false;
        return waitConnected();
    }

    ~Device()
    {
        LinkFixture::link()->closeConnection();
        QCoreApplication::processEvents();
        store.reset();
        fake.reset();
    }

    std::unique_ptr<FakeProcessor> fake;
    std::unique_ptr<FakeFileStore> store;

private:
    bool waitConnected()
    {
        QElapsedTimer timer;
        timer.start();
        while (fake->connectionCount() < 1 && timer.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return fake->connectionCount() == 1;
    }
};

// Short waits; a silent fake costs commandWait per case.
inline ProcLinkManage::Timings timings()
{
    ProcLinkManage::Timings t = LinkFixture::fastTimings();
    t.commandWait = 300;
    return t;
}

// Big-endian stream writer for hand-built file contents.
class Bytes
{
public:
    Bytes() : m_stream(&m_bytes, QIODevice::WriteOnly) { DeviceFileStore::setUp(m_stream); }
    Bytes &i32(qint32 v)
    {
        m_stream << v;
        return *this;
    }
    Bytes &text(const QString &s)
    {
        m_stream << s;
        return *this;
    }
    Bytes &flag(quint8 v)
    {
        m_stream << v;
        return *this;
    }
    Bytes &real(double v)
    {
        m_stream << v;
        return *this;
    }
    QByteArray bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
    QDataStream m_stream;
};

} // namespace FileStoreFixture
