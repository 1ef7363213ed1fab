/*
 * Hands out one process-wide object, built on the first getInstance() call; its queries report no
 * preview and stop() does nothing.
 */
#include "PreviewManage.h"

PreviewManage *PreviewManage::getInstance()
{
    static PreviewManage instance;
    return &instance;
}

bool PreviewManage::isPreviewing(int input) const
{
    Q_UNUSED(input)
    return false;
}

Media::GraphicsItemRenderer *PreviewManage::getGraphicsItemRenderer(int input)
{
    Q_UNUSED(input)
    return nullptr;
}

void PreviewManage::stop(Media::GraphicsItemRenderer *renderer)
{
    Q_UNUSED(renderer)
}
