#include "RememberedWindows.h"

#include "EditWindow.h"
#include "ProcLinkManage.h"

#include <QDebug>

#include <algorithm>
#include <vector>

RememberedWindows::RememberedWindows()
    : m_windows(ProcLinkManage::getInstance()->getWindowInfoList())
    , m_page(EditWindow::getInstance())
{
}

RememberedWindows::~RememberedWindows()
{
    reopen();
}

int RememberedWindows::reopen()
{
    if (m_done)
        return 0;
    m_done = true;
    ProcLinkManage *proc = ProcLinkManage::getInstance();
    // The processor puts every window it opens on top: the bottom one goes first.
    std::vector<NET_SDK::WINDOW_INFO> windows;
    std::copy_if(m_windows.cbegin(), m_windows.cend(), std::back_inserter(windows),
                 [](const NET_SDK::WINDOW_INFO &w) { return !w.bkg; });
    std::stable_sort(windows.begin(), windows.end(),
                     [](const NET_SDK::WINDOW_INFO &a, const NET_SDK::WINDOW_INFO &b) { return a.zIndex < b.zIndex; });
    int failed = 0;
    for (NET_SDK::WINDOW_INFO window : windows) {
        const std::set<NET_SDK::WINDOW_INFO> open = proc->getWindowInfoList();
        const auto held = open.find(window);
        if (held != open.end()) {
            // Still open: the wall was not cleared.
            if (!held->bkg)
                continue;
            // A background window opened meanwhile holds the number: a free one is taken
            // instead of replacing it.
            window.windowIndex = proc->getFreeWindowIndex();
        }
        window.zIndex = 0;
        for (const NET_SDK::WINDOW_INFO &other : open)
            window.zIndex += EditWindow::layerWeight(other.source);
        if (!proc->openWindow(window)) {
            qWarning() << "恢复临时窗口失败！" << window.windowIndex;
            ++failed;
        }
    }
    if (m_page) {
        m_page->clearWindow(false);
        if (m_page)
            m_page->reloadWindow();
    }
    return failed;
}
