#pragma once

#include <QtGlobal>

// Minimum, maximum and value of the painted range indicators, kept so that
// minimum <= value <= maximum after every operation.
class QtValueRange
{
public:
    QtValueRange(double minimum, double maximum, double value)
        : m_minimum(minimum), m_maximum(maximum), m_value(value) {}

    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }
    double value() const { return m_value; }

    // Stores both ends, swapped when given the wrong way round, and clamps the value.
    void setRange(double min, double max)
    {
        m_minimum = min;
        m_maximum = max;
        if (m_minimum > m_maximum)
            qSwap(m_minimum, m_maximum);
        clampValue();
    }

    // A minimum above the maximum makes the old maximum the new minimum.
    void setMinimum(double min)
    {
        m_minimum = min;
        if (m_minimum > m_maximum) {
            m_minimum = m_maximum;
            m_maximum = min;
        }
        clampValue();
    }

    // A maximum below the minimum makes the old minimum the new maximum.
    void setMaximum(double max)
    {
        m_maximum = max;
        if (m_maximum < m_minimum) {
            m_maximum = m_minimum;
            m_minimum = max;
        }
        clampValue();
    }

    // Returns false (and changes nothing) when v equals the stored value.
    bool setValue(double v)
    {
        if (fuzzyEqual(v, m_value))
            return false;
        m_value = bounded(v);
        return true;
    }

    double bounded(double v) const { return qMax(m_minimum, qMin(m_maximum, v)); }

    // Position of the value in the range, 0 to 1; an empty range counts as 0 so that
    // painters never divide by zero.
    double fraction() const
    {
        const double span = m_maximum - m_minimum;
        if (span <= 0.0)
            return 0.0;
        return (m_value - m_minimum) / span;
    }

    // |a - b| * 10^12 <= min(|a|, |b|); against 0 only an exact 0 is equal.
    static bool fuzzyEqual(double a, double b) { return qFuzzyCompare(a, b); }

private:
    void clampValue() { m_value = bounded(m_value); }

    double m_minimum;
    double m_maximum;
    double m_value;
};
