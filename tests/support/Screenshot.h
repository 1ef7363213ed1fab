#pragma once

#include <QString>

class QWidget;

namespace TestSupport {

// Folder that receives screenshots: $TESSELLON_SCREENSHOT_DIR, else "screenshots" in the
// working directory. Created when missing.
QString screenshotDir();

// Renders `widget` (a window or any widget, offscreen or under X) into
// <screenshotDir>/<name>.png and returns the path, or an empty text on failure.
QString saveScreenshot(QWidget *widget, const QString &name);

} // namespace TestSupport
