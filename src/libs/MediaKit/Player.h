#pragma once

#include "mediakit_export.h"

#include "MediaError.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariantHash>

#include <memory>

namespace Media {

class VideoRenderer;

namespace Internal {
class DecoderSession;
class PlayerRelay;
}

// Plays one video stream (an RTSP URL or a file) into the renderers attached to it.
//
// The object lives on the GUI thread; each play() runs a worker thread of its own that opens,
// demuxes, decodes and converts, and hands the GUI thread at most one pending picture (the
// newest: a GUI thread busy for seconds never makes pictures pile up). While the application
// wants the player playing (play() until stop()), a stream that fails to open, drops, stalls
// for 5 s or brings data but no picture for 5 s is opened again after 1 s, 2 s and then every
// 5 s; every failed attempt emits error(), every successful open emits started(), and only
// stop() emits stopped().
//
// The decoding back end (the module that links FFmpeg) is loaded by the first play() of the
// process. Without it every play() emits one BackendError and no picture ever arrives.
class MEDIAKIT_EXPORT Player : public QObject
{
    Q_OBJECT
public:
    explicit Player(QObject *parent = nullptr);
    // Stops without emitting stopped(); attached renderers stay alive and show no picture.
    ~Player() override;

    void setFile(const QString &url);
    QString file() const { return m_url; }

    // Options handed to the demuxer at every open ("rtsp_transport", "probesize", "fflags", ...).
    // Options FFmpeg does not use are logged once at debug level and otherwise ignored.
    void setOptionsForFormat(const QVariantHash &options);
    QVariantHash optionsForFormat() const { return m_formatOptions; }

    // Packets the demuxer may hold back ahead of the decoder (RTSP reorder queue), unless the
    // format options set "reorder_queue_size" themselves; a negative value keeps FFmpeg's default.
    void setBufferValue(int packets);
    int bufferValue() const { return m_bufferValue; }

    // Highest rate at which new pictures repaint the renderers; 0 or less: at most 60 a second.
    void setFrameRate(double fps);
    double frameRate() const { return m_frameRate; }

    // Accepted and ignored: no audio stream is ever opened, decoding is always FFmpeg's own,
    // pictures are shown as they arrive, the stall deadline is fixed at 5 s, a live stream is
    // never repeated and the buffer always counts packets.
    void setAudioBackends(const QStringList &backends);
    void setOptionsForAudioCodec(const QVariantHash &options);
    void setVideoDecoderPriority(const QStringList &decoders);
    void setClockAuto(bool automatic);
    void setClockType(int type);
    void setInterruptOnTimeout(bool interrupt);
    void setInterruptTimeout(qint64 timeoutMs);
    void setBufferMode(int mode);
    void setRepeat(int times);

    // Attaching a renderer that another player feeds moves it here. The player never owns
    // its renderers; a renderer that is destroyed detaches itself.
    void addVideoRenderer(VideoRenderer *renderer);
    void removeVideoRenderer(VideoRenderer *renderer);
    // Replaces every attached renderer with `renderer` (null: detaches all).
    void setRenderer(VideoRenderer *renderer);
    // The first attached renderer, null when none.
    VideoRenderer *renderer() const;
    QList<VideoRenderer *> renderers() const { return m_renderers; }

    // True from play() until stop(), retries included.
    bool isPlaying() const { return m_wantPlaying; }

public slots:
    // Opens the stream on a new worker; on a playing player closes the stream first.
    void play();
    // Interrupts and joins the worker (returns within 200 ms); emits stopped() when the player
    // was playing.
    void stop();

signals:
    void started();
    void stopped();
    void error(const Media::Error &error);

private:
    friend class VideoRenderer;
    friend class Internal::PlayerRelay;

    void stopWorker();
    void updateTargetSize();
    void forgetRenderer(VideoRenderer *renderer);
    void clearRendererFrames();

    // Queued from the worker; `runId` tells stale calls of an earlier run apart.
    void workerStarted(quint64 runId);
    void workerFailed(quint64 runId, const Media::Error &failure);
    void workerFrameReady(quint64 runId);
    void workerUnusedOptions(quint64 runId, const QStringList &keys);

    QString m_url;
    QVariantHash m_formatOptions;
    int m_bufferValue = -1;
    double m_frameRate = 25.0;
    bool m_wantPlaying = false;
    quint64 m_runId = 0;
    QSize m_targetSize;
    QList<VideoRenderer *> m_renderers;
    QSet<QString> m_loggedOptions;
    // The relay outlives the session that reports to it.
    std::unique_ptr<Internal::PlayerRelay> m_relay;
    std::unique_ptr<Internal::DecoderSession> m_worker;
};

} // namespace Media
