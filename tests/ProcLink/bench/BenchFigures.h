#pragma once

// The figures the link's benchmarks give of their rounds.
#include <QVector>

#include <algorithm>

namespace BenchFigures {

inline double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    const int n = values.size();
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

inline double best(const QVector<double> &values)
{
    return *std::min_element(values.begin(), values.end());
}

} // namespace BenchFigures
