#pragma once

#include <QString>

// The folder that holds the Client's local state ("data", "scene", "log"): the working directory
// as it was when the Client started. Code that removes local state resolves its paths against
// this folder, never against whatever the working directory is at that moment.
namespace LocalFolder {

// Absolute path; fixed by the first call (start-up makes that call).
QString path();
// The folder of `name` (e.g. "data") inside path().
QString filePath(const QString &name);
// Points the Client at another folder (tests run the factory reset in a temporary folder).
void setPath(const QString &path);

} // namespace LocalFolder
