#pragma once

// The environment in which a suite starts the real Client program: offscreen, with the HOME,
// settings and runtime folders of `root` (subfolders "home", "config" and "runtime"), so that
// its single-instance lock and settings are the suite's own, and without a session bus.
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace ShellTest {

inline QProcessEnvironment clientEnvironment(const QTemporaryDir &root)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("runtime")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    return env;
}

} // namespace ShellTest
