/*
 * Stops playback in the constructor and restarts it through startPlay(), which the destructor also
 * calls; m_restarted turns a second restart into nothing.
 */
#include "PreviewLocker.h"

#include "PreviewManage.h"

PreviewLocker::PreviewLocker()
{
    PreviewManage *preview = PreviewManage::getInstance();
    if (preview->isPreviewEnable())
        preview->stopPlay();
}

PreviewLocker::~PreviewLocker()
{
    startPlay();
}

void PreviewLocker::startPlay()
{
    PreviewManage *preview = PreviewManage::getInstance();
    // A call while the preview is off does not use up the restart.
    if (!preview->isPreviewEnable() || m_restarted)
        return;
    m_restarted = true;
    preview->startPlay();
}
