#pragma once

#include "define.h"

#include <QPointer>

#include <set>

class EditWindow;

// The windows of the current wall, remembered before an operation closes every window of it
// (the caption and the background uploads clear the wall for their transfer). reopen() opens
// them again and redraws the wall; a keeper that was not asked to does it when it goes, so
// that every way out of the operation gives the operator the wall back.
class RememberedWindows
{
public:
    RememberedWindows();
    ~RememberedWindows();
    RememberedWindows(const RememberedWindows &) = delete;
    RememberedWindows &operator=(const RememberedWindows &) = delete;

    // Opens every remembered window that the wall no longer holds, background windows
    // excepted, bottom one first and each on top of what is open then; one the processor
    // refuses does not keep the others closed. Then the Programming page draws the wall as
    // the processor holds it. The number of windows refused; only the first call acts.
    int reopen();

private:
    std::set<NET_SDK::WINDOW_INFO> m_windows;
    QPointer<EditWindow> m_page;
    bool m_done = false;
};
