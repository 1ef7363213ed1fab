#pragma once

#include "boardutil_export.h"

class QPointF;

// Small geometry helpers shared by the canvas and the pages.
class BOARDUTIL_EXPORT Utils
{
public:
    static Utils *getInstance();
    virtual ~Utils();

    double getDistance(const QPointF &a, const QPointF &b) const;
    // True when |a - b| <= 1e-7; the bound itself counts as equal.
    bool isEqual(double a, double b) const;

private:
    Utils() = default;
};
