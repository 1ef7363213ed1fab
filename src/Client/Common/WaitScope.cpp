/*
 * Takes the page reference, gate and mask in member order, then runs events.
 */
#include "Common/WaitScope.h"

#include <QCoreApplication>

WaitScope::WaitScope(QObject *page, QWidget *parent, QWidget *area)
    : m_page(page)
    , m_hold(ReportGate::of(page))
    , m_mask(parent, area, true)
{
    QCoreApplication::processEvents();
}
