/*
 * Puts live pictures on canvas windows, takes them off, and scales a view to its scene. What
 * attachRenderer() borrows from the preview manager, releaseRenderer() returns.
 */
#include "CanvasPage.h"

#include "Preview/PreviewManage.h"
#include "UICanvasView.h"
#include "UICanvasWindowItem.h"

#include <algorithm>

namespace CanvasPage {

void attachRenderer(UICanvasWindowItem *item)
{
    if (!item)
        return;
    PreviewManage *preview = PreviewManage::getInstance();
    const int source = item->getWindowInfo().source;
    if (!preview->isPreviewing(source))
        return;
    if (Media::GraphicsItemRenderer *renderer = preview->getGraphicsItemRenderer(source))
        item->setVideoRenderer(renderer);
}

void releaseRenderer(UICanvasWindowItem *item)
{
    if (!item)
        return;
    Media::GraphicsItemRenderer *renderer = item->getVideoRenderer();
    if (!renderer)
        return;
    // Taking the renderer off the item also takes it out of the scene.
    item->setVideoRenderer(nullptr);
    PreviewManage::getInstance()->stop(renderer);
}

void zoomToFit(UICanvasView *view)
{
    if (!view)
        return;
    const double vw = view->width();
    const double vh = view->height();
    const QRectF scene = view->sceneRect();
    // Each divisor is at least the view's own side, so no ratio exceeds 1. A 1000 x 800 view of a
    // 1600 x 600 scene gives min(1000 / 2000, 800 / 1000) = 0.5.
    const double zoom = std::min(vw / std::max(scene.width() + 400, vw), vh / std::max(scene.height() + 400, vh));
    if (zoom > 0)
        view->setZoom(zoom, zoom);
}

} // namespace CanvasPage
