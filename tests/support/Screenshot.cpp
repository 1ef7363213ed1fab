#include "Screenshot.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace TestSupport {

QString screenshotDir()
{
    QString dir = qEnvironmentVariable("TESSELLON_SCREENSHOT_DIR");
    if (dir.isEmpty())
        dir = QDir::current().absoluteFilePath(QStringLiteral("screenshots"));
    QDir().mkpath(dir);
    return dir;
}

QString saveScreenshot(QWidget *widget, const QString &name)
{
    if (!widget)
        return QString();
    // grab() renders through the widget's own paint path, so it works on every platform plugin.
    const QPixmap pixmap = widget->grab();
    const QString path = QDir(screenshotDir()).absoluteFilePath(name + QStringLiteral(".png"));
    if (pixmap.isNull() || !pixmap.save(path, "PNG"))
        return QString();
    return path;
}

} // namespace TestSupport
