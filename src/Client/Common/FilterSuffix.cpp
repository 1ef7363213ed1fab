/*
 * Completes a file name from the selected filter; for "Images (*.png *.jpg)" the last pattern
 * wins, giving ".jpg".
 */
#include "FilterSuffix.h"

#include <QFileInfo>

QString withFilterSuffix(const QString &name, const QString &selectedFilter)
{
    if (!QFileInfo(name).suffix().isEmpty())
        return name;
    QString suffix = selectedFilter.mid(selectedFilter.lastIndexOf(QLatin1Char('.')));
    suffix = suffix.left(suffix.lastIndexOf(QLatin1Char(')')));
    return name + suffix;
}
