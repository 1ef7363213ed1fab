/*
 * Runs a fixed set of stream players, one per channel, and decides which input slot each channel
 * carries. init() creates the players, setHostAddress() gives them their streams and asks for the
 * first page, and startPlay() sets them playing. Paging computes a list of slots and sends it to
 * the processor, while the players keep their URLs. Renderers are created on request, attached to
 * the player whose channel carries the input, and recorded in m_lent until they are given back or
 * destroyed. stopPreview() undoes all of this except the players themselves.
 */
#include "PreviewManage.h"

#include "ProcLinkManage.h"

#include <GraphicsItemRenderer.h>
#include <Player.h>
#include <WidgetRenderer.h>

#include <QCoreApplication>
#include <QDebug>
#include <QSettings>

#include <algorithm>

bool PreviewManage::s_initialized = false;

namespace {

const char kPortKey[] = "Preview/Port";

} // namespace

PreviewManage *PreviewManage::getInstance()
{
    // Built on first use and destroyed at program exit, possibly after the application object,
    // which stopPreview() allows for. Players do not exist until init() has run.
    static PreviewManage instance;
    return &instance;
}

bool PreviewManage::isInitialized()
{
    return s_initialized;
}

PreviewManage::PreviewManage()
{
    m_noSignal = QImage(QStringLiteral(":/images/nosignal"), "PNG");
}

PreviewManage::~PreviewManage()
{
    // Detaches the lent renderers from the players before these are deleted.
    stopPreview();
    qDeleteAll(m_players);
    m_players.clear();
}

void PreviewManage::init()
{
    // A repeated call keeps the existing players, with their URLs and renderers.
    if (!m_players.isEmpty())
        return;
    for (int channel = 0; channel < ChannelCount; ++channel)
        m_players.insert(channel, createPlayer());
    s_initialized = true;
}

Media::Player *PreviewManage::createPlayer()
{
    auto *player = new Media::Player;
    player->setFrameRate(25.0);
    // The null backend keeps the streams silent.
    player->setAudioBackends({QStringLiteral("null")});
    player->setInterruptOnTimeout(true);
    player->setInterruptTimeout(-1);
    player->setBufferMode(2);
    player->setBufferValue(3);
    player->setRepeat(0);
    player->setOptionsForAudioCodec(QVariantHash());
    player->setVideoDecoderPriority(
        {QStringLiteral("FFmpeg"), QStringLiteral("CUDA"), QStringLiteral("D3D11"), QStringLiteral("DXVA")});
    // Tuned for a quick start and low delay: FFmpeg probes at most 10240 bytes and 400000
    // microseconds, that is 0.4 seconds, before it settles the stream format, and nobuffer cuts
    // the initial buffering. TCP transport avoids lost packets at the cost of possible waits.
    player->setOptionsForFormat({
        {QStringLiteral("avioflags"), QStringLiteral("direct")},
        {QStringLiteral("rtsp_transport"), QStringLiteral("tcp")},
        {QStringLiteral("probesize"), 10240},
        {QStringLiteral("analyzeduration"), 400000},
        {QStringLiteral("packetsize"), 353280.0},
        {QStringLiteral("profile"), QStringLiteral("main")},
        {QStringLiteral("sync"), QStringLiteral("ext ")},
        {QStringLiteral("fflags"), QStringLiteral("nobuffer")},
    });
    player->setClockAuto(false);
    player->setClockType(2);
    // The three handlers identify their channel through sender(), so they work only when called by
    // these signals.
    connect(player, &Media::Player::error, this, &PreviewManage::playError);
    connect(player, &Media::Player::started, this, &PreviewManage::onStarted);
    connect(player, &Media::Player::stopped, this, &PreviewManage::onStopped);
    return player;
}

QString PreviewManage::streamUrl(const QString &host, int channel)
{
    QString address = host;
    const int port =
        QSettings(QStringLiteral("zq"), QStringLiteral("Tessellon")).value(QLatin1String(kPortKey), 0).toInt();
    // Without a valid stored port the host stays bare and the RTSP default applies; a stored 8554
    // appends ":8554".
    if (port > 0 && port <= 65535)
        address += QLatin1Char(':') + QString::number(port);
    // The channel in the URL is the player's key and counts from 0, while the log messages count
    // from 1.
    return QStringLiteral("rtsp://%1/realmonitor?channel=%2&subtype=%3").arg(address).arg(channel).arg(0);
}

void PreviewManage::setHostAddress(const QString &host)
{
    // Clears m_enabled and the channels, so the flag is set only after it, and pageDown() below
    // finds no current page and asks for the first one.
    stopPreview();
    m_enabled = true;
    for (auto it = m_players.cbegin(); it != m_players.cend(); ++it) {
        if (it.value()->isPlaying())
            it.value()->stop();
        // Only sets the source; playback begins with startPlay().
        it.value()->setFile(streamUrl(host, it.key()));
    }
    pageDown();
}

void PreviewManage::startPlay()
{
    if (!m_enabled)
        return;
    qDebug() << "开始预览";
    for (Media::Player *player : qAsConst(m_players))
        player->play();
}

void PreviewManage::stopPlay()
{
    if (!m_enabled)
        return;
    qDebug() << "停止预览";
    for (Media::Player *player : qAsConst(m_players))
        player->stop();
}

void PreviewManage::stopPreview()
{
    // The state is cleared before the signal, so a listener that rebuilds itself in response sees
    // the preview off and an empty page, and borrows nothing new.
    m_enabled = false;
    m_channels.clear();
    m_errorCounts.clear();
    // The borrowers let go first, so none is left holding a renderer that goes away below.
    emit previewStopped();
    // A copy of the keys, because stop() and remove() change m_lent during the loop.
    const QList<Media::VideoRenderer *> renderers = m_lent.keys();
    for (Media::VideoRenderer *renderer : renderers) {
        if (QCoreApplication::instance())
            stop(renderer);
        else
            m_lent.remove(renderer); // at exit after the application: widgets cannot go any more
    }
    for (Media::Player *player : qAsConst(m_players))
        player->stop();
}

// Expands each port to the slots its card occupies, counted up from its index. Example: type 24 at
// index 8 yields 8, 9, 10, 11, and type 17 at index 4 yields 4, 5. Types outside 1 to 253 are
// skipped.
QList<int> PreviewManage::slotList(const std::set<NET_SDK::_CARD_PORT_INFO> &ports)
{
    QList<int> list;
    for (const NET_SDK::_CARD_PORT_INFO &port : ports) {
        if (port.type < 1 || port.type > 253)
            continue;
        int count = 1;
        if (port.type >= 17 && port.type <= 23)
            count = 2;
        else if (port.type >= 24 && port.type <= 32)
            count = 4;
        else if (port.type == NET_SDK::IP_DECODER)
            count = 2;
        for (int i = 0; i < count; ++i)
            list << port.index + i;
    }
    return list;
}

// Fills the page in three passes: slots after the current last one, then slots not shown now, then
// whatever is left to avoid free channels. Example with four channels, list 0 to 5 and current 0,
// 1, 2, 3: the first pass gives 4, 5, the second nothing, the third 0, 1.
QList<int> PreviewManage::nextPage(const QList<int> &list, const QList<int> &current)
{
    if (current.isEmpty() || list.size() <= ChannelCount)
        return list.mid(0, ChannelCount);
    QList<int> page;
    // If the last slot has left the list, indexOf() gives -1 and the search starts at the head.
    for (int i = list.indexOf(current.last()) + 1; i < list.size() && page.size() < ChannelCount; ++i)
        page << list.at(i);
    for (int slot : list) {
        if (page.size() >= ChannelCount)
            break;
        if (!page.contains(slot) && !current.contains(slot))
            page << slot;
    }
    for (int slot : list) {
        if (page.size() >= ChannelCount)
            break;
        if (!page.contains(slot))
            page << slot;
    }
    return page;
}

// Lines up the slots so that the wanted page is at the end, then drops from the front. Example
// with four channels, list 0 to 5 and current 0, 1, 2, 3: the candidates are 0 to 5, and dropping
// two leaves 2, 3, 4, 5.
QList<int> PreviewManage::previousPage(const QList<int> &list, const QList<int> &current)
{
    if (current.isEmpty() || list.size() <= ChannelCount)
        return list.mid(0, ChannelCount);
    QList<int> candidates;
    // first() and last() of the list are valid here, as it is longer than ChannelCount.
    if (current.first() != list.first() || current.last() != list.last()) {
        const int first = list.indexOf(current.first());
        const int last = list.indexOf(current.last());
        candidates = current;
        candidates += list.mid(last + 1);
        candidates += first < 0 ? list : list.mid(0, first);
    } else {
        // The page wrapped around: the slots between its two ends come before it.
        candidates = list;
        // Example with four channels, list 0 to 5 and current 0, 1, 4, 5: removal leaves 2, 3, and
        // the insertions below fill up to 0, 1, 2, 3.
        for (int slot : current)
            candidates.removeOne(slot);
        for (int i = 0; i < current.size() && candidates.size() < ChannelCount; ++i)
            candidates.insert(i, current.at(i));
    }
    while (candidates.size() > ChannelCount)
        candidates.removeFirst();
    return candidates;
}

bool PreviewManage::pageDown()
{
    const QList<int> list = slotList(ProcLinkManage::getInstance()->getInputCardPortList(false));
    const QList<int> current = getChannel();
    // Everything is on the page already, or both lists are empty; false tells the caller that no
    // rebuild is needed.
    if (current == list) {
        qDebug() << "list same";
        return false;
    }
    return givePage(nextPage(list, current));
}

bool PreviewManage::pageUp()
{
    const QList<int> list = slotList(ProcLinkManage::getInstance()->getInputCardPortList(false));
    const QList<int> current = getChannel();
    if (current == list) {
        qDebug() << "list same";
        return false;
    }
    return givePage(previousPage(list, current));
}

// The position in the page becomes the channel number, so page 4, 5, 0, 1 puts slot 4 on channel
// 0. Lent renderers are not moved; callers have to borrow again after true.
bool PreviewManage::givePage(const QList<int> &page)
{
    const QMap<int, int> before = m_channels;
    m_channels.clear();
    for (int k = 0; k < page.size() && k < ChannelCount; ++k)
        m_channels.insert(k, page.at(k));
    if (!ProcLinkManage::getInstance()->setPreview(page)) {
        // The processor keeps showing the page before: a tile must never carry another
        // input's picture under its name.
        qWarning() << "setPreview failed!";
        m_channels = before;
        return false;
    }
    return true;
}

QList<int> PreviewManage::getChannel() const
{
    QList<int> list;
    for (int slot : m_channels) {
        if (slot >= 0)
            list << slot;
    }
    // The map is in channel order, which is 4, 5, 0, 1 after a wrap. Paging compares this list
    // with the slot list and relies on its first and last entries, so it is sorted.
    std::sort(list.begin(), list.end());
    return list;
}

bool PreviewManage::isPreviewing(int input) const
{
    return input >= 0 && std::find(m_channels.cbegin(), m_channels.cend(), input) != m_channels.cend();
}

// Null when no channel carries the input, or when init() has not created the player yet.
Media::Player *PreviewManage::playerShowing(int input) const
{
    if (input < 0)
        return nullptr;
    for (auto it = m_channels.cbegin(); it != m_channels.cend(); ++it) {
        if (it.value() == input)
            return m_players.value(it.key(), nullptr);
    }
    return nullptr;
}

// The player must not be null, which both callers check. The renderer comes in twice: as the key
// of m_lent and as the QObject whose destruction is watched.
void PreviewManage::lend(Media::VideoRenderer *renderer, QObject *object, Media::Player *player)
{
    player->addVideoRenderer(renderer);
    m_lent.insert(renderer, Lent{QPointer<QObject>(object), player});
    // Deleted by its scene or its parent: nothing is left to give back.
    connect(object, &QObject::destroyed, this, [this, renderer] { m_lent.remove(renderer); });
}

// Each call makes a new renderer, so one player can feed several views. It is freed by its parent
// or by stop(), whichever comes first.
Media::VideoRenderer *PreviewManage::getWidgetRenderer(int input)
{
    Media::Player *player = playerShowing(input);
    if (!player)
        return nullptr;
    auto *renderer = new Media::WidgetRenderer;
    renderer->setOutAspectRatioMode(Media::VideoRenderer::RendererAspectRatio);
    renderer->setQuality(Media::VideoRenderer::QualityDefault);
    renderer->setPlaceholder(m_noSignal);
    lend(renderer, renderer, player);
    return renderer;
}

Media::GraphicsItemRenderer *PreviewManage::getGraphicsItemRenderer(int input)
{
    Media::Player *player = playerShowing(input);
    if (!player)
        return nullptr;
    auto *renderer = new Media::GraphicsItemRenderer;
    renderer->setOutAspectRatioMode(Media::VideoRenderer::RendererAspectRatio);
    // The fastest scaling, unlike the default quality of the widget renderer.
    renderer->setQuality(Media::VideoRenderer::QualityFastest);
    renderer->setPlaceholder(m_noSignal);
    lend(renderer, renderer, player);
    return renderer;
}

void PreviewManage::stop(Media::VideoRenderer *renderer)
{
    const auto it = m_lent.find(renderer);
    // Null, unknown and already returned renderers end here, so calling twice does no harm.
    if (it == m_lent.end() || !it->player)
        return;
    // Copied because erasing invalidates the iterator. The entry goes first, so the destroyed
    // handler triggered by the delete finds nothing to remove.
    const Lent lent = *it;
    m_lent.erase(it);
    if (!lent.object)
        return;
    // Detached before it is deleted, or the player would keep a dangling renderer.
    lent.player->removeVideoRenderer(renderer);
    delete lent.object.data();
}

int PreviewManage::channelOf(QObject *player) const
{
    for (auto it = m_players.cbegin(); it != m_players.cend(); ++it) {
        if (it.value() == player)
            return it.key();
    }
    return 0;
}

void PreviewManage::playError(const Media::Error &error)
{
    auto *player = qobject_cast<Media::Player *>(sender());
    if (!player || error.code() == Media::Error::NoError)
        return;
    const int channel = channelOf(player);
    qDebug() << channel + 1 << error.code() << error.string();
    int &count = m_errorCounts[channel];
    ++count;
    // The first three errors are only logged; the fourth resets the count and plays again. A start
    // or stop in between also resets it, so only errors without either add up.
    if (count > 3) {
        count = 0;
        qDebug() << channel + 1 << "多次播放错误，即将重新播放";
        player->play();
    }
}

void PreviewManage::onStarted()
{
    const int channel = channelOf(sender());
    m_errorCounts[channel] = 0;
    qDebug() << channel + 1 << "已开始播放";
}

void PreviewManage::onStopped()
{
    const int channel = channelOf(sender());
    m_errorCounts[channel] = 0;
    qDebug() << channel + 1 << "已停止播放";
}
