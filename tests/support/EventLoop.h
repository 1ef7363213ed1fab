#pragma once

// Runs the application's event loop until something ends it with QCoreApplication::exit()
// (returning that code), or gives -1 after limitMs. For code that ends the loop itself, such as
// a restart with its exit code.
#include <QCoreApplication>
#include <QTimer>

namespace TestSupport {

inline int runEventLoop(int limitMs = 5000)
{
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, qApp, [] { QCoreApplication::exit(-1); });
    limit.start(limitMs);
    return QCoreApplication::exec();
}

} // namespace TestSupport
