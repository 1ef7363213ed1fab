#pragma once

#include "Common/CWaitMask.h"
#include "Common/ReportGate.h"

#include <QPointer>

// A short wait in a page's handler, for its scope: holds the report gate of `page` (reports
// to the page run after the handler), covers `parent` (null: the main window) where `area`
// lies with a wait mask, and lets the mask paint once. Painting lets events run, so the page
// may be gone afterwards: alive() (or the scope itself, as a condition) tells.
//
//     WaitScope wait(this);
//     if (!wait)
//         return;
class WaitScope
{
public:
    explicit WaitScope(QObject *page, QWidget *parent = nullptr, QWidget *area = nullptr);

    // Whether the page still exists.
    bool alive() const { return !m_page.isNull(); }
    explicit operator bool() const { return alive(); }

    // Takes the mask down (before a box, say); the gate stays held until the scope ends.
    void hide() { m_mask.hide(); }
    CWaitMask &mask() { return m_mask; }

    WaitScope(const WaitScope &) = delete;
    WaitScope &operator=(const WaitScope &) = delete;

private:
    QPointer<QObject> m_page;
    // Released after the mask is down: reactions that were held back see the page enabled.
    ReportGate::Hold m_hold;
    CWaitMask m_mask;
};
