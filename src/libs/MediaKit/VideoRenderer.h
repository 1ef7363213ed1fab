#pragma once

#include "mediakit_export.h"

#include "VideoFrame.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QSize>

class QPainter;
class QWidget;

namespace Media {

class Player;
class VideoFilter;

// Common base of the renderers a Player feeds. A renderer belongs to whoever created it; it
// detaches itself from its player when destroyed, and a destroyed player leaves it blank.
// GUI thread only.
class MEDIAKIT_EXPORT VideoRenderer
{
public:
    enum AspectRatioMode {
        RendererAspectRatio = 0, // the picture is stretched over the whole renderer
        VideoAspectRatio = 1,    // the picture keeps its shape, centred, black bars around
    };
    enum Quality {
        QualityDefault = 0,
        QualityBest = 1,
        QualityFastest = 2, // no smoothing when the picture is scaled for painting
    };

    virtual ~VideoRenderer();
    VideoRenderer(const VideoRenderer &) = delete;
    VideoRenderer &operator=(const VideoRenderer &) = delete;

    void setOutAspectRatioMode(AspectRatioMode mode);
    AspectRatioMode outAspectRatioMode() const { return m_aspectRatioMode; }
    void setQuality(Quality quality);
    Quality quality() const { return m_quality; }
    // Shown stretched over the picture area while there is no picture (none yet, the stream
    // lost, stalled or refused); black when null.
    void setPlaceholder(const QImage &image);
    QImage placeholder() const { return m_placeholder; }

    // Appends a filter to the end of the chain; a filter destroyed later simply drops out.
    void installFilter(VideoFilter *filter);
    QList<VideoFilter *> filters() const;

    // The widget that shows the picture, null for renderers that are no widget.
    virtual QWidget *widget() { return nullptr; }
    Player *player() const { return m_player; }
    // The picture shown now; invalid while none.
    VideoFrame currentFrame() const { return m_frame; }

protected:
    VideoRenderer();

    // Draws the picture (the placeholder or black while there is none) into `area`, then the
    // enabled filters.
    void paintVideo(QPainter *painter, const QRectF &area);
    // Tells the player that displaySize() changed, so pictures are converted to the new size.
    void displaySizeChanged();

    // Size in device pixels at which the picture is shown now; empty while not shown.
    virtual QSize displaySize() const = 0;
    // Asks for a repaint; called at most at the player's frame rate.
    virtual void requestRepaint() = 0;
    // A new picture from the player (invalid: the stream stopped or was lost). Keeps it and
    // schedules a repaint.
    virtual void receiveFrame(const VideoFrame &frame);

private:
    friend class Player;
    friend class RepaintScheduler;

    Player *m_player = nullptr;
    VideoFrame m_frame;
    QImage m_placeholder;
    QList<QPointer<VideoFilter>> m_filters;
    AspectRatioMode m_aspectRatioMode = RendererAspectRatio;
    Quality m_quality = QualityDefault;
};

} // namespace Media
