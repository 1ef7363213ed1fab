#include "PlayerWorker.h"

#include "MediaLog.h"

#include <chrono>

extern "C" {
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

namespace Media {
namespace Internal {

namespace {

qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

quint64 packSize(const QSize &size)
{
    if (size.width() <= 0 || size.height() <= 0)
        return 0;
    return (quint64(quint32(size.width())) << 32) | quint32(size.height());
}

QSize unpackSize(quint64 packed)
{
    return QSize(int(packed >> 32), int(packed & 0xffffffffu));
}

QString avErrorText(int ret)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(ret, text, sizeof(text));
    return QString::fromUtf8(text);
}

void cleanupImageBuffer(void *buffer)
{
    av_free(buffer);
}

} // namespace

PlayerWorker::PlayerWorker(SessionSink *sink, SessionSettings settings, const QSize &targetSize)
    : m_sink(sink)
    , m_settings(std::move(settings))
    , m_rtsp(m_settings.url.startsWith(QLatin1String("rtsp://"), Qt::CaseInsensitive))
{
    setTargetSize(targetSize);
}

PlayerWorker::~PlayerWorker()
{
    stop();
}

void PlayerWorker::start()
{
    Q_ASSERT(!m_thread.joinable());
    if (m_thread.joinable())
        return;
    m_thread = std::thread([this] { run(); });
}

void PlayerWorker::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_waitMutex);
        m_abort.store(true);
    }
    m_waitCondition.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void PlayerWorker::setTargetSize(const QSize &size)
{
    m_targetSize.store(packSize(size));
}

bool PlayerWorker::takeFrame(VideoFrame *frame)
{
    // Cleared before taking, so a picture published meanwhile queues a new delivery.
    m_deliveryQueued.store(false);
    std::lock_guard<std::mutex> lock(m_frameMutex);
    if (!m_hasPendingFrame)
        return false;
    *frame = m_pendingFrame;
    m_pendingFrame = VideoFrame();
    m_hasPendingFrame = false;
    return true;
}

int PlayerWorker::retryDelayMs(int failures)
{
    if (failures <= 0)
        return 1000;
    if (failures == 1)
        return 2000;
    return 5000;
}

void PlayerWorker::run()
{
    int failures = 0;
    while (!m_abort.load()) {
        bool started = false;
        const Error error = playOnce(&started);
        if (m_abort.load())
            break;
        if (started)
            failures = 0;
        m_sink->sessionFailed(error);
        if (!waitRetry(retryDelayMs(failures)))
            break;
        ++failures;
    }
}

bool PlayerWorker::waitRetry(int delayMs)
{
    std::unique_lock<std::mutex> lock(m_waitMutex);
    return !m_waitCondition.wait_for(lock, std::chrono::milliseconds(delayMs),
                                     [this] { return m_abort.load(); });
}

void PlayerWorker::armDeadline()
{
    m_timedOut.store(false);
    m_deadlineNs.store(nowNs() + qint64(StallTimeoutMs) * 1000000);
}

int PlayerWorker::interruptCallback(void *opaque)
{
    auto *worker = static_cast<PlayerWorker *>(opaque);
    if (worker->m_abort.load())
        return 1;
    if (nowNs() > worker->m_deadlineNs.load()) {
        worker->m_timedOut.store(true);
        return 1;
    }
    return 0;
}

Error PlayerWorker::ffmpegError(Error::Code code, const char *what, int ret) const
{
    if (m_timedOut.load())
        return Error(Error::StalledError,
                     QStringLiteral("%1: no data for %2 ms").arg(QLatin1String(what)).arg(StallTimeoutMs),
                     ret);
    return Error(code, QStringLiteral("%1: %2").arg(QLatin1String(what), avErrorText(ret)), ret);
}

Error PlayerWorker::playOnce(bool *started)
{
    AVFormatContext *raw = avformat_alloc_context();
    if (!raw)
        return Error(Error::OpenError, QStringLiteral("cannot allocate the input"));
    raw->interrupt_callback.callback = &PlayerWorker::interruptCallback;
    raw->interrupt_callback.opaque = this;

    Dictionary options;
    for (auto it = m_settings.formatOptions.cbegin(); it != m_settings.formatOptions.cend(); ++it)
        options.set(it.key().toUtf8().constData(), it.value().toString().toUtf8().constData());
    const bool rtsp = m_rtsp;
    // Socket time-out as a backstop only, a second behind the stall deadline: when it fires
    // first, the RTSP demuxer hands out packets it held back and the stall goes unnoticed.
    if (rtsp && !options.contains("timeout"))
        options.set("timeout", QByteArray::number(qint64(StallTimeoutMs + 1000) * 1000).constData());
    if (rtsp && m_settings.bufferValue >= 0 && !options.contains("reorder_queue_size"))
        options.set("reorder_queue_size", QByteArray::number(m_settings.bufferValue).constData());

    armDeadline();
    // On failure avformat_open_input frees the context itself.
    int ret = avformat_open_input(&raw, m_settings.url.toUtf8().constData(), nullptr, options.address());
    if (ret < 0)
        return ffmpegError(Error::OpenError, "open", ret);
    FormatContextPtr input(raw);

    QStringList unused;
    const AVDictionaryEntry *entry = nullptr;
    while ((entry = av_dict_get(options.get(), "", entry, AV_DICT_IGNORE_SUFFIX)))
        unused.append(QString::fromUtf8(entry->key));
    if (!unused.isEmpty())
        m_sink->unusedOptions(unused);

    int streamIndex = -1;
    CodecContextPtr decoder;
    Error error = openDecoder(input.get(), &streamIndex, &decoder);
    if (error.code() != Error::NoError)
        return error;

    *started = true;
    m_sink->sessionStarted();

    PacketPtr packet(av_packet_alloc());
    FramePtr frame(av_frame_alloc());
    if (!packet || !frame)
        return Error(Error::ReadError, QStringLiteral("cannot allocate the decoder buffers"));

    PictureTrack track;
    track.lastPictureNs = nowNs();
    while (!m_abort.load()) {
        // After a time-out av_read_frame may still return what its parser held back; that is
        // no new data, so the deadline stays expired and the next read fails at once.
        if (!m_timedOut.load())
            armDeadline();
        ret = av_read_frame(input.get(), packet.get());
        if (ret < 0) {
            if (ret == AVERROR_EOF)
                return Error(Error::ReadError, QStringLiteral("the stream ended"), ret);
            return ffmpegError(Error::ReadError, "read", ret);
        }
        if (packet->stream_index == streamIndex)
            error = decodePacket(decoder.get(), packet.get(), frame.get(), &track);
        av_packet_unref(packet.get());
        if (error.code() != Error::NoError)
            return error;
        // Data that never becomes a picture is no better than none.
        if (nowNs() - track.lastPictureNs > qint64(StallTimeoutMs) * 1000000)
            return Error(Error::StalledError,
                         QStringLiteral("data but no picture for %1 ms").arg(StallTimeoutMs));
    }
    return Error();
}

Error PlayerWorker::decodePacket(AVCodecContext *decoder, AVPacket *packet, AVFrame *frame, PictureTrack *track)
{
    // Over RTP a picture comes one slice per packet, every slice with the picture's time stamp,
    // and the decoder gathers the slices until the picture is complete. When the last slice of
    // a picture is lost, the decoder keeps waiting for it and refuses every slice of the later
    // pictures, key frames included ("Frame num change"). So once pictures came out, a run of
    // new pictures without one (beyond the decoder's reordering delay) resets the decoder; it
    // starts again at the next key frame. Before any picture came out (the stream was joined
    // between key frames, or an intra refresh is under way) nothing is reset.
    if (packet->pts != AV_NOPTS_VALUE && packet->pts != track->lastPacketPts) {
        if (track->lastPacketPts != AV_NOPTS_VALUE) {
            if (track->pictureSincePacketPts)
                track->silentPictures = 0;
            else if (track->pictureSinceReset)
                ++track->silentPictures;
        }
        track->lastPacketPts = packet->pts;
        track->pictureSincePacketPts = false;
        if (track->silentPictures > decoder->has_b_frames + 1) {
            qCDebug(lcMedia) << "pictures stopped while data arrives: decoder reset" << m_settings.url;
            avcodec_flush_buffers(decoder);
            track->silentPictures = 0;
            track->pictureSinceReset = false;
        }
    }

    int ret = avcodec_send_packet(decoder, packet);
    if (ret == AVERROR(EAGAIN)) {
        // Pictures still wait in the decoder: take them, then the packet goes in after all.
        const Error error = receivePictures(decoder, frame, track);
        if (error.code() != Error::NoError)
            return error;
        ret = avcodec_send_packet(decoder, packet);
    }
    if (ret < 0 && ret != AVERROR(EAGAIN)) {
        // A damaged packet costs a picture, not the stream.
        qCDebug(lcMedia) << "decode:" << avErrorText(ret);
    }
    return receivePictures(decoder, frame, track);
}

Error PlayerWorker::receivePictures(AVCodecContext *decoder, AVFrame *frame, PictureTrack *track)
{
    while (avcodec_receive_frame(decoder, frame) >= 0) {
        if (frame->width > 0 && frame->height > 0 && !(frame->flags & AV_FRAME_FLAG_CORRUPT)) {
            track->pictureSincePacketPts = true;
            track->pictureSinceReset = true;
            track->lastPictureNs = nowNs();
        }
        const Error error = handleFrame(frame);
        av_frame_unref(frame);
        if (error.code() != Error::NoError)
            return error;
    }
    return Error();
}

Error PlayerWorker::openDecoder(AVFormatContext *input, int *streamIndex, CodecContextPtr *decoder)
{
    // A session description that carries the decoder set-up (H.264 parameter sets) needs no
    // probing. Probing would cost a key frame: with "nobuffer" the probed packets are dropped,
    // so the first picture would wait for the key frame after it.
    const AVCodec *codec = nullptr;
    int ret = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    const bool described = ret >= 0 && codec && input->streams[ret]->codecpar->extradata_size > 0;
    if (!described) {
        armDeadline();
        ret = avformat_find_stream_info(input, nullptr);
        if (ret < 0)
            return ffmpegError(Error::StreamError, "stream info", ret);
        ret = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    }
    if (ret < 0 || !codec)
        return Error(Error::StreamError, QStringLiteral("no video stream the decoder knows"), ret);
    *streamIndex = ret;
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        if (int(i) != *streamIndex)
            input->streams[i]->discard = AVDISCARD_ALL;
    }

    m_timeBase = input->streams[*streamIndex]->time_base;
    const AVCodecParameters *parameters = input->streams[*streamIndex]->codecpar;
    if (parameters->width > MaxFrameWidth || parameters->height > MaxFrameHeight)
        return Error(Error::FrameTooLarge,
                     QStringLiteral("picture %1x%2 exceeds %3x%4")
                         .arg(parameters->width).arg(parameters->height)
                         .arg(MaxFrameWidth).arg(MaxFrameHeight));

    CodecContextPtr context(avcodec_alloc_context3(codec));
    if (!context)
        return Error(Error::CodecError, QStringLiteral("cannot allocate the decoder"));
    ret = avcodec_parameters_to_context(context.get(), parameters);
    if (ret < 0)
        return ffmpegError(Error::CodecError, "decoder parameters", ret);
    // Slice threads only: frame threads would hold pictures back by one frame per thread. Slice
    // threads share out the slices of one packet, and RTSP hands over one slice per packet, so
    // there a decoder needs no thread besides this one.
    context->thread_count = m_rtsp ? 1 : MaxDecoderThreads;
    context->thread_type = FF_THREAD_SLICE;
    // Fed one slice at a time, the decoder's error concealment costs three times the decoding
    // itself at every picture, lost slice or not (slice threads used to switch it off unasked).
    // A picture whose last slice is lost is reset below, one with a hole shows it until the
    // next key frame.
    context->error_concealment = 0;
    context->flags |= AV_CODEC_FLAG_LOW_DELAY;
    // RTP hands over one slice per packet: the decoder must gather the slices of a picture
    // instead of ending the picture after each packet (which conceals the rest as grey).
    context->flags2 |= AV_CODEC_FLAG2_CHUNKS;
    // A stream joined between key frames decodes to grey garbage until the next one: show
    // nothing until a complete picture is there.
    context->flags &= ~AV_CODEC_FLAG_OUTPUT_CORRUPT;
    ret = avcodec_open2(context.get(), codec, nullptr);
    if (ret < 0)
        return ffmpegError(Error::CodecError, "open decoder", ret);
    *decoder = std::move(context);
    return Error();
}

Error PlayerWorker::handleFrame(AVFrame *frame)
{
    if (frame->width > MaxFrameWidth || frame->height > MaxFrameHeight)
        return Error(Error::FrameTooLarge,
                     QStringLiteral("picture %1x%2 exceeds %3x%4")
                         .arg(frame->width).arg(frame->height)
                         .arg(MaxFrameWidth).arg(MaxFrameHeight));
    if (frame->width <= 0 || frame->height <= 0 || (frame->flags & AV_FRAME_FLAG_CORRUPT))
        return Error();

    const QSize source(frame->width, frame->height);
    const QSize target = unpackSize(m_targetSize.load()).boundedTo(source);
    if (target.isEmpty())
        return Error();

    m_sws.reset(sws_getCachedContext(m_sws.release(), frame->width, frame->height,
                                     AVPixelFormat(frame->format), target.width(), target.height(),
                                     AV_PIX_FMT_RGB32, SWS_FAST_BILINEAR, nullptr, nullptr, nullptr));
    if (!m_sws) {
        qCDebug(lcMedia) << "no conversion from pixel format" << frame->format;
        return Error();
    }

    // Lines aligned for the converter's vector code; the image frees the buffer.
    const int stride = FFALIGN(target.width() * 4, 64);
    auto *buffer = static_cast<uchar *>(av_malloc(size_t(stride) * size_t(target.height())));
    if (!buffer)
        return Error();
    const QImage image(buffer, target.width(), target.height(), stride, QImage::Format_RGB32,
                       &cleanupImageBuffer, buffer);
    uint8_t *planes[4] = {buffer, nullptr, nullptr, nullptr};
    int strides[4] = {stride, 0, 0, 0};
    sws_scale(m_sws.get(), frame->data, frame->linesize, 0, frame->height, planes, strides);

    const qint64 timestampMs = frame->best_effort_timestamp == AV_NOPTS_VALUE
        ? 0
        : av_rescale_q(frame->best_effort_timestamp, m_timeBase, AVRational{1, 1000});
    {
        std::lock_guard<std::mutex> lock(m_frameMutex);
        m_pendingFrame = VideoFrame(image, source, timestampMs);
        m_hasPendingFrame = true;
    }
    if (!m_deliveryQueued.exchange(true))
        m_sink->frameReady();
    return Error();
}

} // namespace Internal
} // namespace Media
