// Start-up benchmark of the Client shell.
//  1. Process start to the login dialog on screen, side by side with a bare Qt Widgets program
//     that shows one dialog, and with the same program linking the Qt modules the Client links
//     (goal: within 1.3x of that one); medians of several rounds in which the programs take
//     turns, offscreen. The shared libraries
//     mapped at the dialog (none of FFmpeg's: the media back end is loaded by the first play).
//  2. Resident memory after a full login to the fake processor's simulated chassis.
#include "FakeChassis.h"
#include "FakeFileStore.h"
#include "FakeProcessor.h"
#include "Shell/LoginDialog.h"
#include "ProcLinkManage.h"
#include "ResolutionManager.h"
#include "Common/ShellResources.h"
#include "UserManager.h"
#include "ui_LoginDialog.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kRuns = 15;

QString runtimeDir()
{
    static QTemporaryDir dir(QStringLiteral("/dev/shm/bench_ClientStartup-XXXXXX"));
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return dir.path();
}

QProcessEnvironment benchEnvironment(const QString &workDir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), workDir + QStringLiteral("/config"));
    // As in a desktop session, the runtime folder (single-instance lock and socket) is in memory.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir());
    return env;
}

// Milliseconds from process start to its end, or -1 when it failed.
double startMs(const QString &program, const QString &workDir)
{
    QProcess process;
    process.setProcessEnvironment(benchEnvironment(workDir));
    process.setWorkingDirectory(workDir);
    QElapsedTimer timer;
    timer.start();
    process.start(program, QStringList());
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        std::printf("  %s failed: %s\n", qPrintable(program), process.readAllStandardError().constData());
        return -1;
    }
    return timer.nsecsElapsed() / 1e6;
}

// The median start of each program; the programs take turns in each round, so a change of the
// machine's load hits them alike.
QList<double> medianStartMs(const QStringList &programs, const QString &workDir)
{
    QVector<QList<double>> times(programs.size());
    for (int i = 0; i < kRuns; ++i) {
        for (int p = 0; p < programs.size(); ++p) {
            const double ms = startMs(programs.at(p), workDir);
            if (ms < 0)
                return QVector<double>(programs.size(), -1).toList();
            times[p] << ms;
        }
    }
    QList<double> medians;
    for (QList<double> &list : times) {
        std::sort(list.begin(), list.end());
        medians << list.at(kRuns / 2);
    }
    return medians;
}

long rssKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", (dir.path() + QStringLiteral("/config")).toLocal8Bit());
    QApplication app(argc, argv);
    const QString bin = QCoreApplication::applicationDirPath();

    std::printf("Start-up to the login dialog shown (median of %d runs, offscreen):\n", kRuns);
    const QList<double> medians = medianStartMs({bin + QStringLiteral("/bench_bare_dialog"),
                                                 bin + QStringLiteral("/bench_bare_qt_modules"),
                                                 bin + QStringLiteral("/bench_client_startup")},
                                                dir.path());
    const double bare = medians.at(0);
    const double bareModules = medians.at(1);
    const double client = medians.at(2);
    std::printf("  bare Qt dialog                        %8.1f ms\n"
                "  bare Qt dialog, the Client's Qt modules %6.1f ms\n"
                "  Client start-up                       %8.1f ms\n"
                "  ratio to the bare dialog              %8.2fx\n"
                "  ratio to the same Qt modules          %8.2fx (goal 1.3x)\n",
                bare, bareModules, client, bare > 0 ? client / bare : 0.0,
                bareModules > 0 ? client / bareModules : 0.0);
    {
        QProcess process;
        process.setProcessEnvironment(benchEnvironment(dir.path()));
        process.setWorkingDirectory(dir.path());
        process.start(bin + QStringLiteral("/bench_client_startup"), {QStringLiteral("--maps")});
        process.waitForFinished(60000);
        const QList<QByteArray> words = process.readAllStandardOutput().trimmed().split(' ');
        std::printf("  shared libraries mapped at the login dialog: %s, of them FFmpeg's: %s (goal 0)\n",
                    words.value(1).constData(), words.value(3).constData());
    }

    // A full login to the simulated chassis.
    initShellResources();
    const long before = rssKiB();
    FakeProcessor fake;
    if (!fake.listen())
        return 1;
    FakeChassis chassis(&fake);
    chassis.fillSplicing(4, 4, 4, 4);
    FakeFileStore files(&fake);
    NET_SDK::USER_INFO user;
    user.index = 0;
    user.name = QStringLiteral("qovet");
    user.password = QStringLiteral("917");
    files.setContent(QStringLiteral("User.dat"), UserManager::serialize({user}));
    {
        QSettings s(QStringLiteral("zq"), QStringLiteral("Tessellon"));
        s.setValue(QStringLiteral("Communicate/CommunicateType"), false);
        s.setValue(QStringLiteral("Communicate/IP"), fake.host());
        s.setValue(QStringLiteral("Communicate/Port"), fake.port());
    }
    QDir::setCurrent(dir.path());
    LoginDialog login;
    login.loginWidget()->ui()->lineEditPassword->setText(QStringLiteral("917"));
    login.show();
    QElapsedTimer timer;
    timer.start();
    login.loginWidget()->ui()->pushButtonOk->click();
    const qint64 loginMs = timer.elapsed();
    const long after = rssKiB();
    std::printf("Login to the simulated chassis: %s in %lld ms (of which 2000 ms the disconnect pause)\n",
                login.result() == QDialog::Accepted ? "accepted" : "FAILED", static_cast<long long>(loginMs));
    std::printf("  resident memory before %ld KiB, after login %ld KiB\n", before, after);
    ProcLinkManage::getInstance()->closeConnection();
    return login.result() == QDialog::Accepted ? 0 : 1;
}
