/*
 * Keeps a raw pointer, so the object must outlive the guard; null is allowed.
 */
#include "RallBlockSignal.h"

#include <QObject>

RallBlockSignal::RallBlockSignal(QObject *object)
    : m_object(object)
{
    if (m_object)
        m_object->blockSignals(true);
}

RallBlockSignal::~RallBlockSignal()
{
    if (m_object)
        m_object->blockSignals(false);
}
