#pragma once

// What MediaKit asks of its decoding back end, the module that links FFmpeg and is opened on the
// first Player::play(). Internal to MediaKit and that module, which are always built together.

#include "MediaError.h"
#include "VideoFrame.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariantHash>

#include <memory>

namespace Media {
namespace Internal {

struct SessionSettings {
    QString url;
    QVariantHash formatOptions;
    int bufferValue = -1;
};

// The reports of one decoding session, called on the session's own thread.
class SessionSink
{
public:
    // The stream is open and decoding starts.
    virtual void sessionStarted() = 0;
    // An attempt ended; the session tries again after a pause unless it is stopped.
    virtual void sessionFailed(const Error &error) = 0;
    // A new picture waits in DecoderSession::takeFrame().
    virtual void frameReady() = 0;
    // Format options the demuxer did not use.
    virtual void unusedOptions(const QStringList &keys) = 0;

protected:
    ~SessionSink() = default;
};

// One play() of a Player: a thread that opens, demuxes, decodes and converts, and opens the
// stream again after a failure until it is stopped.
class DecoderSession
{
public:
    // Stops first.
    virtual ~DecoderSession() = default;
    virtual void start() = 0;
    // Interrupts any blocking call and the retry wait, then joins the thread (within 200 ms).
    virtual void stop() = 0;
    // Any thread. The size pictures are converted to (capped at the stream's size); an empty
    // size skips the conversion while decoding goes on.
    virtual void setTargetSize(const QSize &size) = 0;
    // GUI thread: takes the pending picture, if any.
    virtual bool takeFrame(VideoFrame *frame) = 0;
};

class DecoderBackend
{
public:
    // `sink` outlives the session.
    virtual std::unique_ptr<DecoderSession> createSession(SessionSink *sink, const SessionSettings &settings,
                                                          const QSize &targetSize) = 0;
    // Follows Media::setLogEnabled: FFmpeg's own messages on or off.
    virtual void setLogEnabled(bool enabled) = 0;

protected:
    ~DecoderBackend() = default;
};

// The module exports one C function of this name and type; the back end it returns lives until
// the process ends. The version in the name changes with these interfaces.
using BackendEntry = DecoderBackend *(*)();
#define MEDIAKIT_BACKEND_ENTRY tessellonMediaBackendV1
#define MEDIAKIT_BACKEND_ENTRY_NAME "tessellonMediaBackendV1"

// The back end, loaded on the first call. Null when the module is missing or broken: that is
// logged once (critical, whatever the media log switch says) and every later call returns null
// at once.
DecoderBackend *decoderBackend();
// The back end if it is loaded already; never loads it.
DecoderBackend *loadedDecoderBackend();
// Where the module is looked for: the environment variable TESSELLON_MEDIA_BACKEND when set,
// else the folder of the MediaKit library itself.
QString decoderBackendPath();

} // namespace Internal
} // namespace Media
