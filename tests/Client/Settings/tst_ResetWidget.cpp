// The reset page against the simulated chassis and the fake media board: questions answered
// Cancel send nothing, a refused factory reset touches nothing, an accepted one wipes the
// Client's data and scene folders (inside a temporary folder, a symbolic link left as it is) and
// its settings and ends the loop with the restart code without a login dialog; the reboot with
// and without an advanced control card, a refused reboot, and the login that follows.
#include "EventLoop.h"
#include "FakeMediaBoard.h"
#include "HisiCommunication.h"
#include "Shell/LocalFolder.h"
#include "LogCapture.h"
#include "Shell/LoginDialog.h"
#include "Shell/PasswordStore.h"
#include "Settings/ResetWidget.h"
#include "SettingsFixture.h"
#include "ui_ResetWidget.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

using namespace SettingsTest;

namespace {

// Together with kSubReboot this picks out the restart request among the frames the media board
// receives.
constexpr quint8 kTypeSystem = 7;
constexpr quint8 kSubReboot = 1;

// Creates missing parent folders and replaces an existing file. False when the file cannot be
// opened or is written only in part.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Other requests of the same type are filtered out, so an empty result means the board was not
// told to restart.
QList<FakeMediaBoard::Frame> rebootFrames(const FakeMediaBoard &board)
{
    QList<FakeMediaBoard::Frame> frames;
    for (const FakeMediaBoard::Frame &frame : board.frames(kTypeSystem)) {
        if (frame.subtype == kSubReboot)
            frames << frame;
    }
    return frames;
}

} // namespace

// Each test prepares local files if it needs them, calls open() to start the simulated chassis,
// log in and show the page, then clicks a button. It judges the outcome by the recorded message
// boxes, the commands the chassis received, the files and settings left behind and the state of
// the link.
class tst_ResetWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void form();
    void cancelSendsNothing_data();
    void cancelSendsNothing();
    void refusedFactoryResetTouchesNothing_data();
    void refusedFactoryResetTouchesNothing();
    void factoryReset_data();
    void factoryReset();
    void reboot_data();
    void reboot();
    void refusedReboot_data();
    void refusedReboot();

private:
    // Null when the fixture fails to start or the login fails, so each caller checks the page
    // before using it.
    ResetWidget *open(bool advanced = false);
    // A local folder with data and scene folders, a link to a folder outside it, and settings.
    void fillLocalState();
    QStringList settingKeys() const;

    Fixture m_f;
    // Recreated for every test and deleted with its contents in cleanup(), so no file or setting
    // passes from one test to the next.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_local;
    QString m_outside;
    // Taken once before any test runs; factoryReset() changes the working directory and cleanup()
    // restores it.
    QString m_savedCwd;
};

void tst_ResetWidget::initTestCase()
{
    Fixture::initTestCase();
    m_savedCwd = QDir::currentPath();
    // No credential store: the remembered password goes to the settings, encrypted.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
}

// The paths must be redirected before any QSettings object is created, since setPath() does not
// affect existing ones.
void tst_ResetWidget::init()
{
    // Everything the reset may touch lives in a temporary folder: the local folder, a folder
    // outside it that a link points to, and the settings store.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_local = m_dir->filePath(QStringLiteral("client"));
    m_outside = m_dir->filePath(QStringLiteral("outside"));
    QVERIFY(QDir().mkpath(m_local));
    LocalFolder::setPath(m_local);
    // Both formats are redirected, so it makes no difference which one a piece of code opens.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir->filePath(QStringLiteral("config")));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir->filePath(QStringLiteral("config")));
}

// The working directory is restored before the temporary folder is removed, because factoryReset()
// leaves the process standing in a folder inside it.
void tst_ResetWidget::cleanup()
{
    m_f.stop();
    QDir::setCurrent(m_savedCwd);
    m_dir.reset();
}

ResetWidget *tst_ResetWidget::open(bool advanced)
{
    if (!m_f.start(2, {account(0, QStringLiteral("qovet"), QStringLiteral("917"))}))
        return nullptr;
    // Set after the start, when the chassis exists, and before the login, so the card is already
    // in place when the Client connects.
    m_f.chassis->setAdvanced(advanced);
    if (!m_f.login(0))
        return nullptr;
    return m_f.page<ResetWidget>();
}

void tst_ResetWidget::fillLocalState()
{
    QVERIFY(writeFile(m_local + QStringLiteral("/data/cache.dat"), "cache"));
    QVERIFY(writeFile(m_local + QStringLiteral("/data/sub/deep.txt"), "deep"));
    QVERIFY(writeFile(m_local + QStringLiteral("/scene/images/1.jpg"), "jpeg"));
    // The log folder lies beside the two folders a reset wipes, and factoryReset() checks that it
    // survives.
    QVERIFY(writeFile(m_local + QStringLiteral("/log/20260101_000000.log"), "log"));
    // Reached through the link below, this file would be lost if a recursive delete followed
    // links.
    QVERIFY(writeFile(m_outside + QStringLiteral("/keep.txt"), "keep"));
    // A link inside the data folder to a folder that is not the Client's.
    QVERIFY(QFile::link(m_outside, m_local + QStringLiteral("/data/outside")));
    QSettings s {QStringLiteral("zq"), QStringLiteral("Tessellon")};
    s.setValue(QStringLiteral("Communicate/IP"), QStringLiteral("127.0.0.1"));
    s.setValue(QStringLiteral("Advance/Language"), 0);
    s.setValue(QStringLiteral("theme"), QStringLiteral("dark"));
    s.setValue(QStringLiteral("skin"), QStringLiteral("blue"));
    s.sync();
    // Guards the machine's real settings: if the redirection in init() did not take hold, the
    // helper fails here.
    QVERIFY(s.fileName().startsWith(m_dir->path()));
    QVERIFY(PasswordStore::save(QStringLiteral("remembered1")) != PasswordStore::Where::Nowhere);
}

// Opens the store anew on each call and returns names only, so a changed value under the same key
// goes unnoticed.
QStringList tst_ResetWidget::settingKeys() const
{
    QSettings s {QStringLiteral("zq"), QStringLiteral("Tessellon")};
    return s.allKeys();
}

void tst_ResetWidget::form()
{
    ResetWidget *page = open();
    QVERIFY(page);
    auto *ui = page->ui();
    QCOMPARE(ui->label_10->text(), QStringLiteral("恢复出厂配置"));
    QVERIFY(ui->label_8->wordWrap());
    // The address promised to the user is the one factoryReset() expects the simulated processor
    // to have at the end.
    QVERIFY(ui->label_8->text().contains(QStringLiteral("重启后IP地址变为：192.168.1.200。")));
    QCOMPARE(ui->pushButtonRestoreFactory->text(), QStringLiteral("恢复出厂"));
    QCOMPARE(ui->pushButtonReboot->text(), QStringLiteral("重启设备"));
    QVERIFY(!TestSupport::saveScreenshot(m_f.window, QStringLiteral("settings_reset")).isEmpty());
}

// The first column is the button's object name, the second the text as BoxRecorder notes it, with
// the kind of box in front.
void tst_ResetWidget::cancelSendsNothing_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("question");
    QTest::newRow("factory reset") << "pushButtonRestoreFactory" << "Question: 确定要恢复出厂配置吗？";
    QTest::newRow("reboot") << "pushButtonReboot" << "Question: 确定要重启设备吗？";
}

void tst_ResetWidget::cancelSendsNothing()
{
    QFETCH(QString, button);
    QFETCH(QString, question);
    fillLocalState();
    ResetWidget *page = open();
    QVERIFY(page);
    // Read after open(), so anything the login stored is part of the baseline and only the click
    // can make a difference.
    const QStringList keys = settingKeys();
    BoxRecorder boxes;
    boxes.setQuestionAnswer(false);
    page->findChild<QPushButton *>(button)->click();
    QCOMPARE(boxes.texts(), QStringList({question}));
    // The login's own commands are not in this list, so even one entry would come from the click.
    QCOMPARE(m_f.sent(), QList<QByteArray>());
    QVERIFY(QFile::exists(m_local + QStringLiteral("/data/cache.dat")));
    QCOMPARE(settingKeys(), keys);
    QVERIFY(ProcLinkManage::getInstance()->isLinkOpen());
}

void tst_ResetWidget::refusedFactoryResetTouchesNothing_data()
{
    QTest::addColumn<bool>("answered");
    QTest::newRow("refused") << true;
    QTest::newRow("no answer") << false;
}

void tst_ResetWidget::refusedFactoryResetTouchesNothing()
{
    QFETCH(bool, answered);
    fillLocalState();
    ResetWidget *page = open();
    QVERIFY(page);
    const QStringList keys = settingKeys();
    // Code 0 in the echo is the refusal; the silent row lets the request run out without an
    // answer. Both must end in the same error box with nothing wiped.
    m_f.fake->script("Factory", {answered ? FakeResponse::send(FakeProcessor::echo("{Factory}", 0))
                                          : FakeResponse::silent()});
    BoxRecorder boxes;
    page->ui()->pushButtonRestoreFactory->click();
    QCOMPARE(boxes.texts(), QStringList({"Question: 确定要恢复出厂配置吗？", "Critical: 恢复出厂配置失败！"}));
    // One entry means the command went out once and was not repeated, not even after silence.
    QCOMPARE(m_f.sent(), QList<QByteArray>({"{Factory}"}));
    QVERIFY(QFile::exists(m_local + QStringLiteral("/data/cache.dat")));
    QVERIFY(QFile::exists(m_local + QStringLiteral("/scene/images/1.jpg")));
    QCOMPARE(settingKeys(), keys);
    QVERIFY(ProcLinkManage::getInstance()->isLinkOpen());
    // The window must be usable again after the failure, whichever way it came about.
    QVERIFY(m_f.window->isEnabled());
}

// With a link in place of the scene folder, the wipe must leave both the link and the files it
// points to.
void tst_ResetWidget::factoryReset_data()
{
    QTest::addColumn<bool>("sceneIsLink");
    QTest::newRow("real folders") << false;
    QTest::newRow("scene folder is a link") << true;
}

void tst_ResetWidget::factoryReset()
{
    QFETCH(bool, sceneIsLink);
    fillLocalState();
    if (sceneIsLink) {
        // The real folder has to go first, because QFile::link() does not replace an existing
        // name.
        QVERIFY(QDir(m_local + QStringLiteral("/scene")).removeRecursively());
        QVERIFY(writeFile(m_outside + QStringLiteral("/images/2.jpg"), "other"));
        QVERIFY(QFile::link(m_outside, m_local + QStringLiteral("/scene")));
    }
    // The working directory is elsewhere now; its folders are not the Client's.
    const QString elsewhere = m_dir->filePath(QStringLiteral("elsewhere"));
    QVERIFY(writeFile(elsewhere + QStringLiteral("/data/theirs.txt"), "theirs"));
    QVERIFY(writeFile(elsewhere + QStringLiteral("/scene/theirs.jpg"), "theirs"));
    ResetWidget *page = open();
    QVERIFY(page);
    // Done after the page is open and before the click. A reset that used relative paths would now
    // hit these data and scene folders instead of the Client's.
    QVERIFY(QDir::setCurrent(elsewhere));

    BoxRecorder boxes;
    bool loginShown = false;
    // Watches for a login dialog and rejects it, so that one appearing by mistake is recorded
    // instead of blocking the test. The pointer clears itself if the timer is already gone by the
    // time of the delete below.
    QPointer<QTimer> login = TestSupport::answerModal<LoginDialog>(
        [&](LoginDialog *dialog) {
            loginShown = true;
            dialog->reject();
        },
        3000);
    // The click is queued so that it happens inside the loop started on the next line. Clicked
    // directly, the page would ask a loop to exit that is not running yet, and the restart code
    // would be lost.
    QTimer::singleShot(0, page->ui()->pushButtonRestoreFactory, &QPushButton::click);
    QCOMPARE(TestSupport::runEventLoop(10000), 773);
    QCOMPARE(boxes.texts(), QStringList({"Question: 确定要恢复出厂配置吗？",
                                         "Warning: 恢复出厂配置成功，软件即将重启，请将设备断电重启！"}));
    QCOMPARE(m_f.sent(), QList<QByteArray>({"{Factory}"}));
    // Link closed by the page, no login dialog.
    QVERIFY(!ProcLinkManage::getInstance()->isLinkOpen());
    // Gives a late login dialog time to appear before its absence is judged.
    QTest::qWait(100);
    QVERIFY(!loginShown);
    delete login;

    // The Client's folders are gone; the log and everything outside are not.
    QVERIFY(!QFileInfo::exists(m_local + QStringLiteral("/data")));
    QVERIFY(QFile::exists(m_local + QStringLiteral("/log/20260101_000000.log")));
    QVERIFY(QFile::exists(m_outside + QStringLiteral("/keep.txt")));
    QVERIFY(QFile::exists(elsewhere + QStringLiteral("/data/theirs.txt")));
    QVERIFY(QFile::exists(elsewhere + QStringLiteral("/scene/theirs.jpg")));
    if (sceneIsLink) {
        // Asks about the link itself; exists() would follow it and describe the target instead.
        QVERIFY(QFileInfo(m_local + QStringLiteral("/scene")).isSymLink());
        QVERIFY(QFile::exists(m_outside + QStringLiteral("/images/2.jpg")));
    } else {
        QVERIFY(!QFileInfo::exists(m_local + QStringLiteral("/scene")));
    }
    // Only the empty skin is left of the settings; no password is remembered.
    QCOMPARE(settingKeys(), QStringList({"skin"}));
    // fillLocalState() had saved a password, so the empty result comes from the reset.
    QVERIFY(PasswordStore::load().isEmpty());
    // The key stays but its value is emptied: "blue" before the reset, an empty string after it.
    QCOMPARE(QSettings(QStringLiteral("zq"), QStringLiteral("Tessellon")).value(QStringLiteral("skin")).toString(),
             QString());
    // The processor took its factory settings.
    QCOMPARE(m_f.fake->netprop().value(QStringLiteral("ip")).toString(), QStringLiteral("192.168.1.200"));
}

// Board code 1 confirms the restart and 0 refuses it. The first row shows that a board without an
// advanced card is not asked at all.
void tst_ResetWidget::reboot_data()
{
    QTest::addColumn<bool>("advanced");
    QTest::addColumn<int>("boardCode");
    QTest::newRow("no advanced control card") << false << 1;
    QTest::newRow("advanced control card") << true << 1;
    QTest::newRow("advanced, media board refuses") << true << 0;
}

void tst_ResetWidget::reboot()
{
    QFETCH(bool, advanced);
    QFETCH(int, boardCode);
    FakeMediaBoard media;
    FakeMediaBoard::Reply reply;
    reply.code = boardCode;
    media.setReply(kTypeSystem, kSubReboot, reply);
    HisiCommunication *board = HisiCommunication::getInstance();
    // The port must be set before connecting, since the fake board listens on its own and not on
    // the default.
    board->setServerPort(media.port());
    ResetWidget *page = open(advanced);
    QVERIFY(page);
    QCOMPARE(ProcLinkManage::getInstance()->isAdvanceCtrlCard(), advanced);
    // Connected in every row, so the missing restart frame in the row without a card is the page's
    // choice and not the lack of a connection.
    QVERIFY(board->connectTcpServer(QStringLiteral("127.0.0.1")));
    // Drops whatever connecting produced, so only frames caused by the click are counted.
    media.clearFrames();

    LogCapture log;
    BoxRecorder boxes;
    bool loginShown = false;
    // Set up before the click, because the login dialog is modal and nothing after it would run
    // until it is answered.
    TestSupport::answerModal<LoginDialog>([&](LoginDialog *dialog) {
        loginShown = true;
        dialog->reject();
    });
    page->ui()->pushButtonReboot->click();
    QCOMPARE(boxes.texts(), QStringList({"Question: 确定要重启设备吗？"}));
    QCOMPARE(m_f.sent(), QList<QByteArray>({"{Reboot}"}));
    QCOMPARE(rebootFrames(media).size(), advanced ? 1 : 0);
    // Of the three rows only the advanced one with code 0 may log this warning; the others must
    // not.
    QCOMPARE(log.contains(QStringLiteral("the media board did not confirm its restart"), QtWarningMsg),
             advanced && boardCode != 1);
    // Success is reported in all three rows: the chassis accepted the command, and a refusal by
    // the media board goes only to the log.
    QCOMPARE(m_f.toastText(), QStringLiteral("重启设备成功！"));
    QVERIFY(!ProcLinkManage::getInstance()->isLinkOpen());
    // The main window asks for a new login; declined, it closes.
    QTRY_VERIFY(loginShown);
    // The window pointer turns null once the window is destroyed.
    QTRY_VERIFY(!m_f.window);
    // The communication object is one shared instance, so its connection and port are reset for
    // the tests that follow.
    board->closeConnection();
    board->setServerPort(HisiCommunication::kDefaultPort);
}

void tst_ResetWidget::refusedReboot_data()
{
    QTest::addColumn<bool>("answered");
    QTest::newRow("refused") << true;
    QTest::newRow("no answer") << false;
}

void tst_ResetWidget::refusedReboot()
{
    QFETCH(bool, answered);
    FakeMediaBoard media;
    HisiCommunication *board = HisiCommunication::getInstance();
    board->setServerPort(media.port());
    // Opened with the advanced card, the one case in which the media board would be told to
    // restart.
    ResetWidget *page = open(true);
    QVERIFY(page);
    QVERIFY(board->connectTcpServer(QStringLiteral("127.0.0.1")));
    media.clearFrames();
    m_f.fake->script("Reboot", {answered ? FakeResponse::send(FakeProcessor::echo("{Reboot}", 0))
                                         : FakeResponse::silent()});
    BoxRecorder boxes;
    page->ui()->pushButtonReboot->click();
    QCOMPARE(boxes.texts(), QStringList({"Question: 确定要重启设备吗？", "Critical: 重启设备失败！"}));
    // The card is present and the board connected, yet no frame may go out: the board must not
    // restart when the chassis has not accepted.
    QCOMPARE(rebootFrames(media).size(), 0);
    // A successful reboot closes the link; after a refusal or silence it has to stay open so the
    // user can go on working.
    QVERIFY(ProcLinkManage::getInstance()->isLinkOpen());
    QVERIFY(m_f.window->isEnabled());
    board->closeConnection();
    board->setServerPort(HisiCommunication::kDefaultPort);
}

// The widgets need the application object this main() creates; the moc file follows because the
// test class is defined here.
QTEST_MAIN(tst_ResetWidget)
#include "tst_ResetWidget.moc"
