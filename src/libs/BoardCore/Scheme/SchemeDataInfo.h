#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>

namespace SchemeDataInfo {

// One stored scheme: a named snapshot of the whole canvas. Ordered and keyed by index.
struct SchemeInfo {
    int index = 0;
    QString name;
    QDateTime creationTime;
    QDateTime editTime;
    QImage thumbnail;

    bool operator<(const SchemeInfo &other) const { return index < other.index; }
};

} // namespace SchemeDataInfo
