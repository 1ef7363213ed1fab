#ifndef UPDATERLAUNCHER_H
#define UPDATERLAUNCHER_H

#include <QImage>
#include <QMap>
#include <QRect>
#include <QSize>
#include <QString>

// The Client's side of the background cut: writes the screen rectangles of one screen group to
// "Info.dat" in a work folder, runs the Updater on a picture and waits for it, then hands out the
// tiles it wrote. The Updater is started directly with an argument list, never through a shell.
class UpdaterLauncher
{
public:
    static constexpr int DefaultTimeoutMs = 30000;

    explicit UpdaterLauncher(const QString &workDir);

    QString workDir() const { return m_workDir; }
    QString program() const { return m_program; }
    // The Updater executable; by default "Updater" beside the running program.
    void setProgram(const QString &program);

    // Largest right and bottom edge of the screens; an empty wall is 0 x 0.
    static QSize wallSize(const QMap<int, QRect> &screens);

    // Writes the screens (by screen number) as the array of the group in "Info.dat".
    bool writeScreens(int group, const QMap<int, QRect> &screens) const;

    // Runs the Updater and waits at most timeoutMs, letting events other than the operator's
    // input run; a cutter still running then is killed. True when it finished in time and
    // reported the cut as done.
    bool cut(const QString &picture, const QSize &wall, int group, int timeoutMs = DefaultTimeoutMs) const;

    // The tile of one screen; a null image when the Updater wrote none.
    QImage tile(int group, int screen) const;

    // Removes every file of the work folder ("Info.dat" included).
    void clear() const;

private:
    QString m_workDir;
    QString m_program;
};

#endif // UPDATERLAUNCHER_H
