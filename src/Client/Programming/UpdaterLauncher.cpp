/*
 * Prepares the input of a separate program, runs it and reads its results, with the work folder as
 * the shared place for both sides. The usual order is writeScreens(), cut(), then tile() per
 * screen, and clear() removes what is left. Failures are logged and returned as false or as a null
 * image.
 */
#include "UpdaterLauncher.h"

#include "UpdaterProtocol.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QProcess>
#include <QSettings>
#include <QTimer>

namespace {
Q_LOGGING_CATEGORY(lcLauncher, "tessellon.client.updater")
}

UpdaterLauncher::UpdaterLauncher(const QString &workDir)
    : m_workDir(workDir)
    , m_program(QCoreApplication::applicationDirPath() + QStringLiteral("/Updater"))
{
}

void UpdaterLauncher::setProgram(const QString &program)
{
    m_program = program;
}

QSize UpdaterLauncher::wallSize(const QMap<int, QRect> &screens)
{
    int width = 0;
    int height = 0;
    // Screens at 0,0 and 1920,0 of 1920 x 1080 each give 3840 x 1080. Gaps between screens count
    // as part of the wall.
    for (const QRect &screen : screens) {
        width = qMax(width, screen.x() + screen.width());
        height = qMax(height, screen.y() + screen.height());
    }
    return QSize(width, height);
}

bool UpdaterLauncher::writeScreens(int group, const QMap<int, QRect> &screens) const
{
    if (!QDir().mkpath(m_workDir)) {
        qCWarning(lcLauncher) << "cannot create the work folder" << m_workDir;
        return false;
    }
    QSettings settings(m_workDir + QLatin1Char('/') + QLatin1String(UpdaterProtocol::InfoFileName),
                       QSettings::IniFormat);
    settings.beginWriteArray(QString::fromLatin1(UpdaterProtocol::ScreenGroupArray).arg(group));
    for (auto it = screens.cbegin(); it != screens.cend(); ++it) {
        // The screen number is the array index, so gaps are kept: screens 0 and 3 produce an array
        // of size 4 with two entries unset.
        settings.setArrayIndex(it.key());
        settings.setValue(QStringLiteral("x"), it.value().x());
        settings.setValue(QStringLiteral("y"), it.value().y());
        settings.setValue(QStringLiteral("w"), it.value().width());
        settings.setValue(QStringLiteral("h"), it.value().height());
    }
    settings.endArray();
    // Another process reads this file, so it must be on disk before the cutter starts. Write
    // errors also show in the status only after the sync.
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        qCWarning(lcLauncher) << "cannot write" << settings.fileName();
        return false;
    }
    return true;
}

bool UpdaterLauncher::cut(const QString &picture, const QSize &wall, int group, int timeoutMs) const
{
    const QStringList arguments{
        QString::fromLatin1(UpdaterProtocol::AccessToken),
        picture,
        QString::number(wall.width()),
        QString::number(wall.height()),
        QString::number(group),
        m_workDir,
    };
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The caller keeps painting while the cutter runs; the operator's input waits.
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), &loop, &QEventLoop::quit);
    // A program that cannot start never emits finished, so this handler has to end the wait.
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop, &process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart || process.state() == QProcess::NotRunning)
            loop.quit();
    });
    process.start(m_program, arguments, QIODevice::ReadWrite);
    // A start failure may already be reported inside start(), before the loop runs, where quit()
    // has no effect. Without this check the loop would then wait for the whole timeout.
    if (process.state() != QProcess::NotRunning) {
        timer.start(timeoutMs);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // After a timeout the process is still running, so it counts as not finished.
    const bool finished = process.state() == QProcess::NotRunning && process.error() != QProcess::FailedToStart;
    if (!finished)
        qCWarning(lcLauncher) << "Updater did not finish:" << process.errorString();
    else if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != UpdaterProtocol::ExitDone)
        qCWarning(lcLauncher) << "Updater ended with exit status" << process.exitStatus() << "code"
                              << process.exitCode();
    const bool done =
        finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == UpdaterProtocol::ExitDone;
    // Closing kills a process that is still running, so the result is worked out before this call.
    process.close();
    return done;
}

QImage UpdaterLauncher::tile(int group, int screen) const
{
    // Nothing is inserted between folder and name, so the pattern has to bring its own separator.
    return QImage(m_workDir + QString::fromLatin1(UpdaterProtocol::TileNamePattern).arg(group).arg(screen));
}

void UpdaterLauncher::clear() const
{
    QDir dir(m_workDir);
    // Only files directly in the folder are listed; subfolders and the folder itself stay.
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &file : files)
        dir.remove(file);
}
