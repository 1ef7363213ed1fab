#pragma once

#include <QString>

// A file name chosen in a save dialog without a suffix gets the one of the selected filter:
// from the filter's last "." up to its last ")" ("BIN File (*.bin)" gives ".bin"). A name
// with any suffix is returned as it is.
QString withFilterSuffix(const QString &name, const QString &selectedFilter);
