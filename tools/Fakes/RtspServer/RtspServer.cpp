#include "RtspServer.h"

#include <QElapsedTimer>

#include <signal.h>

namespace TestSupport {

RtspServer::RtspServer()
    : RtspServer(Options())
{
}

RtspServer::RtspServer(const Options &options)
    : m_options(options)
{
    // The server's errors (a Python traceback, GStreamer's criticals) go to the suite's output,
    // where a failing case shows them.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

RtspServer::~RtspServer()
{
    stop();
}

bool RtspServer::start(quint16 port)
{
    stop();
    QStringList arguments{QStringLiteral(RTSP_SERVER_SCRIPT),
                          QStringLiteral("--port"), QString::number(port),
                          QStringLiteral("--width"), QString::number(m_options.width),
                          QStringLiteral("--height"), QString::number(m_options.height),
                          QStringLiteral("--fps"), QString::number(m_options.fps)};
    if (m_options.shared)
        arguments << QStringLiteral("--shared");
    if (m_options.moving)
        arguments << QStringLiteral("--moving");
    if (m_options.bars)
        arguments << QStringLiteral("--pattern") << QStringLiteral("bars");
    arguments << QStringLiteral("--profile") << QLatin1String(m_options.mainProfile ? "main" : "baseline")
              << QStringLiteral("--bitrate") << QString::number(m_options.bitrateKbps)
              << QStringLiteral("--gop") << QString::number(m_options.gop)
              << QStringLiteral("--drop-every") << QString::number(m_options.dropEvery);
    if (m_options.dropKeyFrames)
        arguments << QStringLiteral("--drop-key-frames");
    m_process.start(QStringLiteral(RTSP_SERVER_PYTHON), arguments);
    if (!m_process.waitForStarted(5000)) {
        m_error = m_process.errorString();
        return false;
    }
    QElapsedTimer timer;
    timer.start();
    QByteArray output;
    while (timer.elapsed() < 10000) {
        if (!m_process.canReadLine() && !m_process.waitForReadyRead(200)) {
            if (m_process.state() != QProcess::Running)
                break;
            continue;
        }
        while (m_process.canReadLine()) {
            const QByteArray line = m_process.readLine().trimmed();
            output += line + '\n';
            if (line.startsWith("PORT ")) {
                m_port = quint16(line.mid(5).toUInt());
                for (auto it = m_inputs.cbegin(); it != m_inputs.cend(); ++it)
                    m_process.write(QStringLiteral("SOURCE %1 %2\n").arg(it.key()).arg(it.value()).toLatin1());
                return m_port != 0;
            }
        }
    }
    m_error = QStringLiteral("server did not come up (its errors are above): %1").arg(QString::fromUtf8(output));
    stop();
    return false;
}

bool RtspServer::restart()
{
    return start(m_port);
}

void RtspServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    if (m_paused)
        resume();
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

void RtspServer::pause()
{
    if (m_process.state() != QProcess::Running || m_paused)
        return;
    ::kill(pid_t(m_process.processId()), SIGSTOP);
    m_paused = true;
}

void RtspServer::resume()
{
    if (!m_paused)
        return;
    ::kill(pid_t(m_process.processId()), SIGCONT);
    m_paused = false;
}

void RtspServer::showInput(int channel, int input)
{
    m_inputs.insert(channel, input);
    if (m_process.state() == QProcess::Running)
        m_process.write(QStringLiteral("SOURCE %1 %2\n").arg(channel).arg(input).toLatin1());
}

bool RtspServer::isRunning() const
{
    return m_process.state() == QProcess::Running;
}

QString RtspServer::url(int channel) const
{
    return QStringLiteral("rtsp://127.0.0.1:%1/realmonitor?channel=%2&subtype=0").arg(m_port).arg(channel);
}

QColor RtspServer::channelColor(int channel)
{
    // Keep in step with CHANNEL_COLORS in rtsp_test_server.py.
    static const QRgb colors[ChannelCount] = {
        0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF, 0xFFFFFF, 0xFF8000,
    };
    if (channel < 0 || channel >= ChannelCount)
        return QColor();
    return QColor(colors[channel]);
}

QColor RtspServer::inputColor(int input)
{
    // Keep in step with INPUT_COLORS in rtsp_test_server.py.
    static const QRgb colors[] = {
        0xE6194B, 0x3CB44B, 0xFFE119, 0x4363D8, 0xF58231, 0x911EB4, 0x46F0F0, 0xF032E6,
        0xBCF60C, 0xFABEBE, 0x008080, 0xE6BEFF, 0x9A6324, 0xFFFAC8, 0x800000, 0xAAFFC3,
    };
    if (input < 0)
        return QColor(Qt::black);
    return QColor(colors[input % int(sizeof(colors) / sizeof(colors[0]))]);
}

} // namespace TestSupport
