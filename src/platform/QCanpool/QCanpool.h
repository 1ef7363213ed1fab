#pragma once

#include "qcanpool_export.h"

#include <QColor>
#include <QString>

namespace QCanpool {

// Binds the kit to the settings store of `organization` / `application`: its frames read the
// key "skin" there. Call it before any kit window exists.
QCANPOOL_EXPORT void setSysSettings(const QString &organization, const QString &application);
QCANPOOL_EXPORT QString sysOrganization();
QCANPOOL_EXPORT QString sysApplication();

// Eight hexadecimal digits AARRGGBB (alpha first, no "#") to a colour. Fewer digits are read
// as a number (so "ffffff" is transparent white). Empty text, anything but hexadecimal digits,
// or more than eight digits give opaque black.
QCANPOOL_EXPORT QColor argbToColor(const QString &argb);

} // namespace QCanpool
