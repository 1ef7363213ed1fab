/*
 * Runs at most one decoding session at a time and passes its reports and pictures on to signals
 * and attached renderers. The session reports to a PlayerRelay, which queues each report to the
 * player's thread with the id of its run; the handlers ignore an id other than m_runId. A frame
 * report carries no picture, so its handler fetches one with takeFrame(). In the other direction,
 * the renderers' display sizes are merged into m_targetSize for the session. Source and demuxer
 * settings are read only in play(), so changing them does not affect a running session.
 */
#include "Player.h"

#include "DecoderBackend.h"
#include "MediaLog.h"
#include "VideoRenderer.h"

#include <QMetaObject>

namespace Media {

namespace Internal {

// Hands the reports of a session's thread to the player on the GUI thread, tagged with the run
// they belong to.
class PlayerRelay final : public SessionSink
{
public:
    PlayerRelay(Player *player, quint64 runId)
        : m_player(player)
        , m_runId(runId)
    {
    }

    void sessionStarted() override
    {
        post([](Player *player, quint64 runId) { player->workerStarted(runId); });
    }
    void sessionFailed(const Error &error) override
    {
        post([error](Player *player, quint64 runId) { player->workerFailed(runId, error); });
    }
    void frameReady() override
    {
        post([](Player *player, quint64 runId) { player->workerFrameReady(runId); });
    }
    void unusedOptions(const QStringList &keys) override
    {
        post([keys](Player *player, quint64 runId) { player->workerUnusedOptions(runId, keys); });
    }

private:
    template<typename Call>
    void post(Call call)
    {
        // The lambda captures copies instead of the relay, which may be gone when the call runs.
        // Using the player as context makes Qt discard the call if the player is destroyed first.
        Player *player = m_player;
        const quint64 runId = m_runId;
        QMetaObject::invokeMethod(
            player, [player, runId, call] { call(player, runId); }, Qt::QueuedConnection);
    }

    Player *const m_player;
    const quint64 m_runId;
};

} // namespace Internal

Player::Player(QObject *parent)
    : QObject(parent)
{
    // Registration lets error() pass its argument through queued connections.
    qRegisterMetaType<Media::Error>();
}

Player::~Player()
{
    stopWorker();
    const QList<VideoRenderer *> renderers = std::exchange(m_renderers, {});
    for (VideoRenderer *renderer : renderers) {
        renderer->m_player = nullptr;
        renderer->receiveFrame(VideoFrame());
    }
}

void Player::setFile(const QString &url)
{
    m_url = url;
}

void Player::setOptionsForFormat(const QVariantHash &options)
{
    m_formatOptions = options;
}

void Player::setBufferValue(int packets)
{
    m_bufferValue = packets;
}

void Player::setFrameRate(double fps)
{
    m_frameRate = fps;
}

void Player::setAudioBackends(const QStringList &backends)
{
    Q_UNUSED(backends)
}

void Player::setOptionsForAudioCodec(const QVariantHash &options)
{
    Q_UNUSED(options)
}

void Player::setVideoDecoderPriority(const QStringList &decoders)
{
    Q_UNUSED(decoders)
}

void Player::setClockAuto(bool automatic)
{
    Q_UNUSED(automatic)
}

void Player::setClockType(int type)
{
    Q_UNUSED(type)
}

void Player::setInterruptOnTimeout(bool interrupt)
{
    Q_UNUSED(interrupt)
}

void Player::setInterruptTimeout(qint64 timeoutMs)
{
    Q_UNUSED(timeoutMs)
}

void Player::setBufferMode(int mode)
{
    Q_UNUSED(mode)
}

void Player::setRepeat(int times)
{
    Q_UNUSED(times)
}

void Player::addVideoRenderer(VideoRenderer *renderer)
{
    Q_ASSERT(renderer);
    if (!renderer || m_renderers.contains(renderer))
        return;
    // Detaching comes first because it nulls m_player, which would undo the assignment below.
    if (renderer->m_player)
        renderer->m_player->removeVideoRenderer(renderer);
    m_renderers.append(renderer);
    renderer->m_player = this;
    updateTargetSize();
}

void Player::removeVideoRenderer(VideoRenderer *renderer)
{
    if (!renderer || !m_renderers.removeOne(renderer))
        return;
    renderer->m_player = nullptr;
    renderer->receiveFrame(VideoFrame());
    updateTargetSize();
}

void Player::setRenderer(VideoRenderer *renderer)
{
    // Iterates over a copy, since removeVideoRenderer() changes m_renderers. A renderer that stays
    // attached keeps its picture.
    const QList<VideoRenderer *> renderers = m_renderers;
    for (VideoRenderer *attached : renderers) {
        if (attached != renderer)
            removeVideoRenderer(attached);
    }
    if (renderer)
        addVideoRenderer(renderer);
}

VideoRenderer *Player::renderer() const
{
    return m_renderers.value(0, nullptr);
}

void Player::play()
{
    // Raises m_runId before the new relay copies it. Renderers are not cleared, so the last
    // picture stays up until a new one arrives or the stream fails.
    stopWorker();
    m_wantPlaying = true;
    m_relay = std::make_unique<Internal::PlayerRelay>(this, m_runId);
    Internal::DecoderBackend *backend = Internal::decoderBackend();
    if (!backend) {
        // Goes through the relay's queue, so error() is emitted after play() has returned.
        // m_wantPlaying stays true, and a later stop() still emits stopped().
        m_relay->sessionFailed(Error(Error::BackendError, QStringLiteral("the media back end is not loaded")));
        return;
    }
    Internal::SessionSettings settings;
    settings.url = m_url;
    settings.formatOptions = m_formatOptions;
    settings.bufferValue = m_bufferValue;
    m_worker = backend->createSession(m_relay.get(), settings, m_targetSize);
    m_worker->start();
}

void Player::stop()
{
    const bool wasPlaying = m_wantPlaying;
    stopWorker();
    m_wantPlaying = false;
    clearRendererFrames();
    if (wasPlaying)
        emit stopped();
}

// The session goes before the relay it reports to. The id rises even without a session: if run 4
// found no back end, a second play() moves to 5 and the queued error of 4 is dropped.
void Player::stopWorker()
{
    if (m_worker) {
        m_worker->stop();
        m_worker.reset();
    }
    m_relay.reset();
    // Calls still queued from the run just ended carry the old id and are dropped.
    ++m_runId;
}

void Player::updateTargetSize()
{
    // Width and height grow separately: 640x480 and 320x720 give 640x720. With no visible renderer
    // the size stays invalid and is passed on as such.
    QSize largest;
    for (const VideoRenderer *renderer : qAsConst(m_renderers)) {
        const QSize size = renderer->displaySize();
        if (!size.isEmpty())
            largest = largest.expandedTo(size);
    }
    if (largest == m_targetSize)
        return;
    m_targetSize = largest;
    if (m_worker)
        m_worker->setTargetSize(largest);
}

// Leaves the renderer itself untouched, unlike removeVideoRenderer(), so it suits one that is
// being destroyed.
void Player::forgetRenderer(VideoRenderer *renderer)
{
    m_renderers.removeOne(renderer);
    updateTargetSize();
}

void Player::clearRendererFrames()
{
    for (VideoRenderer *renderer : qAsConst(m_renderers)) {
        if (renderer->currentFrame().isValid())
            renderer->receiveFrame(VideoFrame());
    }
}

void Player::workerStarted(quint64 runId)
{
    if (runId != m_runId)
        return;
    qCDebug(lcMedia) << "playing" << m_url;
    emit started();
}

// Leaves m_worker and the run id alone, so the same session can retry and report a new start.
void Player::workerFailed(quint64 runId, const Error &failure)
{
    if (runId != m_runId)
        return;
    qCDebug(lcMedia) << "stream error" << m_url << failure.code() << failure.string();
    // A lost stream shows no picture rather than its last one.
    clearRendererFrames();
    emit error(failure);
}

void Player::workerFrameReady(quint64 runId)
{
    if (runId != m_runId || !m_worker)
        return;
    VideoFrame frame;
    if (!m_worker->takeFrame(&frame))
        return;
    // The copy keeps the loop valid if receiveFrame() leads to a change of m_renderers.
    const QList<VideoRenderer *> renderers = m_renderers;
    for (VideoRenderer *renderer : renderers)
        renderer->receiveFrame(frame);
}

void Player::workerUnusedOptions(quint64 runId, const QStringList &keys)
{
    if (runId != m_runId)
        return;
    for (const QString &key : keys) {
        if (m_loggedOptions.contains(key))
            continue;
        // Never cleared, so a key is logged once per player, not once per run.
        m_loggedOptions.insert(key);
        qCDebug(lcMedia) << "format option not used by FFmpeg:" << key;
    }
}

} // namespace Media
