#pragma once

// The live preview of the Programming page suites: the RTSP test server as the processor's
// preview stream server (each channel shows the colour of the input the chassis' last
// "{Preview:" put on it, RtspServer::inputColor) and the site setting that points the Client
// at its port. Start it before the harness logs in.
#include "FakeChassis.h"
#include "Preview/PreviewManage.h"
#include "WallFixture.h"

#include <GraphicsItemRenderer.h>
#include <RtspServer.h>
#include <VideoRenderer.h>

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSettings>

namespace PreviewFixture {

class Streams
{
public:
    explicit Streams(FakeChassis *chassis, const TestSupport::RtspServer::Options &options = {})
        : m_chassis(chassis)
        , m_server(options)
    {
    }
    ~Streams()
    {
        m_chassis->setPreviewObserver({});
        QSettings(QStringLiteral("zq"), QStringLiteral("Tessellon")).remove(QStringLiteral("Preview/Port"));
    }

    bool start()
    {
        if (!m_server.start())
            return false;
        QSettings(QStringLiteral("zq"), QStringLiteral("Tessellon")).setValue(QStringLiteral("Preview/Port"), m_server.port());
        QPointer<QObject> context(&m_context);
        TestSupport::RtspServer *server = &m_server;
        // Told on the fake's thread; the server process is written from this one.
        m_chassis->setPreviewObserver([context, server](const QList<int> &inputs) {
            QMetaObject::invokeMethod(context, [server, inputs] {
                for (int channel = 0; channel < inputs.size(); ++channel)
                    server->showInput(channel, inputs.at(channel));
            }, Qt::QueuedConnection);
        });
        return true;
    }

    TestSupport::RtspServer &server() { return m_server; }
    QString errorString() const { return m_server.errorString(); }

private:
    FakeChassis *m_chassis;
    TestSupport::RtspServer m_server;
    QObject m_context;
};

// 24 x 24 ports; inputs: four HDMI cards (ports 0-15, all with signal); outputs: card 0 and 1
// HDMI. Wall 0 "Screen 1": 2 x 2 screens on outputs 0 to 3, 3840 x 2160.
inline void sixteenInputs(FakeChassis *chassis)
{
    chassis->setDevice(2, 64);
    for (int slot = 0; slot < 4; ++slot)
        chassis->setInputCard(slot, {1, "H", "M", "F"});
    chassis->setOutputCard(0, {1, "H", "M", "F"});
    chassis->setOutputCard(1, {1, "H", "M", "F"});
    chassis->setGroup(WallFixture::wall(0, QStringLiteral("Screen 1"), 2, 2, {0, 1, 2, 3}));
    chassis->setCurrentGroup(0);
}

// The colour in the middle of the picture a renderer shows now (invalid without one).
inline QColor shownColor(const Media::VideoRenderer *renderer)
{
    if (!renderer || !renderer->currentFrame().isValid())
        return QColor();
    const QImage image = renderer->currentFrame().image();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

inline bool colorNear(const QColor &actual, const QColor &expected, int tolerance = 48)
{
    return actual.isValid() && qAbs(actual.red() - expected.red()) <= tolerance
        && qAbs(actual.green() - expected.green()) <= tolerance && qAbs(actual.blue() - expected.blue()) <= tolerance;
}

// The numbers from `from` to `to`, both included.
inline QList<int> range(int from, int to)
{
    QList<int> list;
    for (int i = from; i <= to; ++i)
        list << i;
    return list;
}

} // namespace PreviewFixture
