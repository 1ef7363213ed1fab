#pragma once

#include "mediakit_export.h"

#include "VideoRenderer.h"

#include <QWidget>

namespace Media {

// A raster widget that shows the picture stretched over the whole widget, so QWidget::render
// and grab() snapshot exactly what is on screen.
class MEDIAKIT_EXPORT WidgetRenderer : public QWidget, public VideoRenderer
{
    Q_OBJECT
public:
    explicit WidgetRenderer(QWidget *parent = nullptr);
    ~WidgetRenderer() override;

    QWidget *widget() override { return this; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    QSize displaySize() const override;
    void requestRepaint() override;
};

} // namespace Media
