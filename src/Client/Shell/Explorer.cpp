/*
 * Derives folder paths from the place of the executable, so they do not change with the working
 * directory. The getters only build a path and do not check that it exists; initialize() creates
 * the four folders that are written beside the application.
 */
#include "Explorer.h"

#include <QCoreApplication>
#include <QDir>

namespace {

QString besideApplication(const char *pattern)
{
    // cleanPath() resolves the "..": for an application in "/opt/app/bin", "%1/../log" becomes
    // "/opt/app/log".
    return QDir::cleanPath(QString::fromLatin1(pattern).arg(Explorer::applicationDirPath()));
}

} // namespace

Explorer::Explorer(QObject *parent)
    : QObject(parent)
{
}

QString Explorer::applicationDirPath()
{
    return QCoreApplication::applicationDirPath().replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString Explorer::defaultProjectPath()
{
    return besideApplication("%1/../project");
}

QString Explorer::getTemplateDir()
{
    return besideApplication("%1/../templates");
}

QString Explorer::getConfigDir()
{
    return besideApplication("%1/config");
}

QString Explorer::getLogDir()
{
    return besideApplication("%1/../log");
}

QString Explorer::getReportDir()
{
    return besideApplication("%1/../report");
}

QList<QFileInfo> Explorer::getThemeFiles()
{
    const QDir dir(besideApplication("%1/../share/qsx/theme"));
    const QStringList filters{QStringLiteral("*.cptheme"), QStringLiteral("*.ini")};
    // A missing theme folder gives an empty list.
    return dir.entryInfoList(filters, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Unsorted);
}

void Explorer::initialize()
{
    const QString parent = besideApplication("%1/..");
    QDir dir(parent);
    for (const char *name : {"templates", "project", "log", "report"}) {
        const QString folder = QString::fromLatin1(name);
        if (!dir.exists(folder))
            dir.mkpath(folder);
    }
}

void Explorer::clear() { }
