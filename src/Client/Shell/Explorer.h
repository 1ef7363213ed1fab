#pragma once

#include <QFileInfo>
#include <QList>
#include <QObject>

// Where the application's folders lie, all built from the application folder.
class Explorer : public QObject
{
    Q_OBJECT

public:
    explicit Explorer(QObject *parent = nullptr);

    // The application folder with forward slashes.
    static QString applicationDirPath();
    static QString defaultProjectPath();
    static QString getTemplateDir();
    // Inside the application folder, unlike the others, which lie beside it.
    static QString getConfigDir();
    static QString getLogDir();
    static QString getReportDir();
    // Files "*.cptheme" and "*.ini" of "../share/qsx/theme" (hidden ones included, no links),
    // in the folder's own order.
    static QList<QFileInfo> getThemeFiles();

    // Creates "templates", "project", "log" and "report" beside the application folder.
    static void initialize();
    static void clear();
};
