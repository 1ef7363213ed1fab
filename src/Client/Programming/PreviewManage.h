#pragma once

#include <QObject>

namespace Media {
class GraphicsItemRenderer;
}

// The process-wide live preview of the inputs: which inputs are previewed and the renderers
// lent to the canvas window items. No preview player runs yet, so no input is previewed and
// no renderer is handed out.
class PreviewManage : public QObject
{
    Q_OBJECT

public:
    static PreviewManage *getInstance();

    // Previewing is switched on (the preview strip shows).
    bool isPreviewEnable() const { return false; }
    // Input `input` (0-based) is shown by one of the preview channels.
    bool isPreviewing(int input) const;
    // A renderer showing input `input`, lent to the caller until stop(); null when none.
    Media::GraphicsItemRenderer *getGraphicsItemRenderer(int input);
    // Takes a lent renderer back.
    void stop(Media::GraphicsItemRenderer *renderer);

private:
    PreviewManage() = default;
    Q_DISABLE_COPY(PreviewManage)
};
