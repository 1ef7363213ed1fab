#pragma once

#include <VideoFilter.h>

#include <QRectF>

// Paints the clip rectangle of the input clip dialog over the preview picture (three dashed
// outlines, red, green and blue, one pixel apart), and a black area while there is no picture.
class CustomVideoFilter : public Media::VideoFilter
{
    Q_OBJECT

public:
    explicit CustomVideoFilter(QObject *parent = nullptr);

    // In pixels of the renderer's widget; repaints the parent widget.
    void setRect(const QRectF &rect);
    QRectF rect() const { return m_rect; }

    void process(QPainter *painter, const QRectF &area, const Media::VideoFrame &frame) override;

private:
    QRectF m_rect;
};
