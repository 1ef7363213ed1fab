// Helper process for tst_SingleInstance.
//   singleinstance_helper hold <id> <dir>            take the guard, print "locked" (or "running"),
//                                                    print every message as "message:<text>", run until killed
//   singleinstance_helper send <id> <dir> <message>  send one message; exit 0 when it was confirmed
#include "SingleInstanceGuard.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4)
        return 2;
    QTextStream out(stdout);
    out.setCodec("UTF-8");
    SingleInstanceGuard guard(args.at(2), nullptr, args.at(3));
    if (args.at(1) == QLatin1String("hold")) {
        out << (guard.isPrimary() ? "locked" : "running") << Qt::endl;
        QObject::connect(&guard, &SingleInstanceGuard::messageReceived, &app,
                         [&out](const QString &message) { out << "message:" << message << Qt::endl; });
        return app.exec();
    }
    if (args.at(1) == QLatin1String("send") && args.size() >= 5) {
        if (!guard.isRunning())
            return 3;
        return guard.sendMessage(args.at(4), 3000) ? 0 : 1;
    }
    return 2;
}
