/*
 * Stops the link's heartbeat for a scope and restarts it afterwards, asking isAutoHeart() anew
 * each time.
 */
#include "AutoHeart.h"

#include "ProcLinkManage.h"

AutoHeart::AutoHeart()
{
    ProcLinkManage *link = ProcLinkManage::getInstance();
    if (link->isAutoHeart())
        link->stopHeart();
}

AutoHeart::~AutoHeart()
{
    ProcLinkManage *link = ProcLinkManage::getInstance();
    if (link->isAutoHeart())
        link->startHeart();
}
