/*
 * Keeps the latest picture a player delivered and paints it, with the filters on top, when the
 * derived renderer gets its paint event. A new picture goes through receiveFrame() to the
 * RepaintScheduler, which later calls requestRepaint(); changed settings ask for the repaint at
 * once. In the other direction, displaySizeChanged() lets the player adapt the size it converts
 * pictures to.
 */
#include "VideoRenderer.h"

#include "Player.h"
#include "RepaintScheduler.h"
#include "VideoFilter.h"

#include <QPainter>

namespace Media {

VideoRenderer::VideoRenderer() = default;

VideoRenderer::~VideoRenderer()
{
    // No virtual calls from here on: the derived part is already gone.
    RepaintScheduler::cancel(this);
    if (m_player)
        m_player->forgetRenderer(this);
}

void VideoRenderer::setOutAspectRatioMode(AspectRatioMode mode)
{
    if (m_aspectRatioMode == mode)
        return;
    m_aspectRatioMode = mode;
    requestRepaint();
}

void VideoRenderer::setQuality(Quality quality)
{
    if (m_quality == quality)
        return;
    m_quality = quality;
    requestRepaint();
}

void VideoRenderer::setPlaceholder(const QImage &image)
{
    m_placeholder = image;
    // While a picture is shown the placeholder is invisible, so storing it needs no repaint.
    if (!m_frame.isValid())
        requestRepaint();
}

void VideoRenderer::installFilter(VideoFilter *filter)
{
    Q_ASSERT(filter);
    if (!filter)
        return;
    m_filters.append(QPointer<VideoFilter>(filter));
    requestRepaint();
}

QList<VideoFilter *> VideoRenderer::filters() const
{
    QList<VideoFilter *> result;
    for (const QPointer<VideoFilter> &filter : m_filters) {
        // Destroyed filters leave null entries in the chain, which are left out here.
        if (filter)
            result.append(filter.data());
    }
    return result;
}

void VideoRenderer::receiveFrame(const VideoFrame &frame)
{
    m_frame = frame;
    // Without a player the repaint is paced at 25 fps, a 40 ms tick.
    RepaintScheduler::schedule(this, m_player ? m_player->frameRate() : 25.0);
}

void VideoRenderer::displaySizeChanged()
{
    if (m_player)
        m_player->updateTargetSize();
}

void VideoRenderer::paintVideo(QPainter *painter, const QRectF &area)
{
    painter->save();
    if (!m_frame.isValid()) {
        if (m_placeholder.isNull()) {
            painter->fillRect(area, Qt::black);
        } else {
            painter->setRenderHint(QPainter::SmoothPixmapTransform, m_quality != QualityFastest);
            painter->drawImage(area, m_placeholder);
        }
    } else {
        QRectF target = area;
        if (m_aspectRatioMode == VideoAspectRatio && !m_frame.sourceSize().isEmpty()) {
            // A 1920x1080 picture in an 800x800 area becomes 800x450, centred with bars of 175
            // above and below. The stream's size gives the shape, because the converted image may
            // have other proportions.
            const QSizeF shape = QSizeF(m_frame.sourceSize()).scaled(area.size(), Qt::KeepAspectRatio);
            target = QRectF(QPointF(), shape);
            target.moveCenter(area.center());
            painter->fillRect(area, Qt::black);
        }
        painter->setRenderHint(QPainter::SmoothPixmapTransform, m_quality != QualityFastest);
        painter->drawImage(target, m_frame.image());
    }
    painter->restore();

    // Filters run in the order they were installed, and also over the placeholder or black area;
    // they get the full area, not the letterboxed target.
    for (const QPointer<VideoFilter> &filter : qAsConst(m_filters)) {
        if (!filter || !filter->isEnabled())
            continue;
        painter->save();
        filter->process(painter, area, m_frame);
        painter->restore();
    }
}

} // namespace Media
