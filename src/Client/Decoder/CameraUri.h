#pragma once

#include <QString>

// The RTSP stream addresses of camera makes and how they are shown.
namespace CameraUri {

// The main and sub stream templates of a make (VideoSource::E_IPC_Type); false for the makes
// without templates (ONVIF, OTHER, unknown values). %1 IP, %2 user name, %3 password, %4 port.
bool templates(int make, QString *mainStream, QString *subStream);

// Fills the four placeholders of `pattern` in one pass: inserted text is never searched for
// placeholders again, so a user name "a%3" stays "a%3".
QString fill(const QString &pattern, const QString &ip, const QString &user, const QString &password, int port);

// The text to show for `uri`: the password part hidden (the user-info password of
// "scheme://user:password@host" and the value of "password=", found by `password` where the
// templates put it, or by the URI's form).
QString masked(const QString &uri, const QString &password);

// True when a user name or password holds characters that end the user-info part of a URI
// ("@", ":", "/"); the address the templates build from it may not reach the camera.
bool breaksUserInfo(const QString &text);

} // namespace CameraUri
