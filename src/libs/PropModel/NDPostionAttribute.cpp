/*
 * Keeps the point in its own field and emits the QPoint signal only when the point differs.
 */
#include "NDPostionAttribute.h"

NDPostionAttribute::NDPostionAttribute(NDNodeBase *node)
    : NDAttributeBase(node)
{
}

void NDPostionAttribute::setCurrentValue(const QPoint &point)
{
    if (m_point == point)
        return;
    m_point = point;
    emit valueChanged(point);
}

QPoint NDPostionAttribute::getCurrentValue() const
{
    return m_point;
}
