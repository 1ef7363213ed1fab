#pragma once

#include <QColor>
#include <QMap>
#include <QProcess>
#include <QString>

namespace TestSupport {

// A real RTSP server on 127.0.0.1 for the media tests: /realmonitor?channel=N&subtype=0 for
// N = 0..7, H.264 over RTP, channel N a solid picture of channelColor(N) (with a moving ball
// when asked, or moving colour bars for all channels), or of inputColor(M) once input M was put
// on it.
class RtspServer
{
public:
    struct Options {
        int width = 320;
        int height = 180;
        int fps = 25;
        bool shared = false; // one pipeline per channel for all clients
        bool moving = false; // a white ball moves over the colour, so a playing picture shows
        bool bars = false;   // moving colour bars instead of the channel's colour (costly to decode)
        bool mainProfile = false; // H.264 Main profile instead of Baseline
        int bitrateKbps = 512;
        int gop = 0;         // pictures per key frame; 0: fps / 2
        int dropEvery = 0;   // drops every n-th NAL unit (a slice) of each stream, as a lossy link would
        // Every key frame after the first one of a stream is lost: with `shared`, a client that
        // joins later gets data but never a picture.
        bool dropKeyFrames = false;
    };

    RtspServer();
    explicit RtspServer(const Options &options);
    ~RtspServer();
    RtspServer(const RtspServer &) = delete;
    RtspServer &operator=(const RtspServer &) = delete;

    // Starts the server and waits until it listens. `port` 0 picks a free one; a restart
    // reuses the last port. False (with errorString()) when it did not come up.
    bool start(quint16 port = 0);
    bool restart();
    // Terminates the server process and waits for it.
    void stop();
    // Freezes and thaws the server process: its connections stay open but carry no data.
    void pause();
    void resume();

    // Makes a channel show the colour of an input port (0-based; -1 black) from now on, as a
    // processor shows what "{Preview:" put on its preview channels. Until then channel N
    // shows channelColor(N).
    void showInput(int channel, int input);

    bool isRunning() const;
    quint16 port() const { return m_port; }
    QString url(int channel) const;
    QString errorString() const { return m_error; }

    static QColor channelColor(int channel);
    static QColor inputColor(int input);
    static constexpr int ChannelCount = 8;

private:
    Options m_options;
    QProcess m_process;
    quint16 m_port = 0;
    bool m_paused = false;
    QMap<int, int> m_inputs; // channel -> input shown, told to every start

    QString m_error;
};

} // namespace TestSupport
