/*
 * Switches the link's report flag off for a scope; m_bFlag decides whether the destructor switches
 * it on again.
 */
#include "AutoReport.h"

#include "ProcLinkManage.h"

AutoReport::AutoReport()
{
    m_bFlag = true;
    ProcLinkManage::getInstance()->setReportFlag(false);
}

AutoReport::~AutoReport()
{
    if (m_bFlag)
        ProcLinkManage::getInstance()->setReportFlag(true);
}

void AutoReport::setFlag(bool flag)
{
    m_bFlag = flag;
}

void AutoReport::open()
{
    // Reports are back on already, so the destructor need not repeat it.
    m_bFlag = false;
    ProcLinkManage::getInstance()->setReportFlag(true);
}

void AutoReport::close()
{
    ProcLinkManage::getInstance()->setReportFlag(false);
}
