#pragma once

#include "mediakit_export.h"

#include <QObject>
#include <QRectF>

class QPainter;

namespace Media {

class VideoFrame;

// Paints over the picture of a renderer, after the picture (or the black area that stands in
// for a missing one) is drawn. Installed with VideoRenderer::installFilter; the renderer does
// not own it and forgets it when it is destroyed.
class MEDIAKIT_EXPORT VideoFilter : public QObject
{
    Q_OBJECT
public:
    explicit VideoFilter(QObject *parent = nullptr);
    ~VideoFilter() override;

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // Called on the GUI thread for every paint pass of a renderer while enabled. `area` is the
    // renderer's picture area in painter coordinates; `frame` is invalid while no picture is
    // there. The painter's state is saved and restored around the call.
    virtual void process(QPainter *painter, const QRectF &area, const VideoFrame &frame) = 0;

signals:
    void enabledChanged(bool enabled);

private:
    bool m_enabled = true;
};

} // namespace Media
