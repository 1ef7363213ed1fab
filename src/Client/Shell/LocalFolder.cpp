/*
 * Keeps one folder in a function-local static, set from the working directory at first use and
 * replaced by setPath().
 */
#include "LocalFolder.h"

#include <QDir>

namespace LocalFolder {

namespace {

QString &stored()
{
    static QString folder = QDir::currentPath();
    return folder;
}

} // namespace

QString path()
{
    return stored();
}

QString filePath(const QString &name)
{
    return QDir(stored()).filePath(name);
}

void setPath(const QString &path)
{
    stored() = QDir(path).absolutePath();
}

} // namespace LocalFolder
