/*
 * Offers point distance and tolerant comparison through one shared instance.
 */
#include "Utils.h"

#include <QPointF>

#include <cmath>

Utils *Utils::getInstance()
{
    static Utils instance;
    return &instance;
}

Utils::~Utils() = default;

// Euclidean distance: (0,0) and (3,4) give 5.
double Utils::getDistance(const QPointF &a, const QPointF &b) const
{
    const double dx = a.x() - b.x();
    const double dy = a.y() - b.y();
    return std::sqrt(dx * dx + dy * dy);
}

bool Utils::isEqual(double a, double b) const
{
    return std::fabs(a - b) <= 1e-7;
}
