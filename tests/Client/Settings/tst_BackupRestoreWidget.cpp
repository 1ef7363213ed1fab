// The backup page against the simulated chassis and its file store: the form; an export from a
// known chassis state in both modes compared byte for byte with the layout, created readable by
// its owner only, sending nothing but the report pause (and the matrix scene query); a failed
// export that keeps the previous file; the save dialog's cancel and suffix; the whole restore in
// both modes line by line, then the processor read again as a login reads it; a refusal at each
// step; the damaged and hostile files and the other refusals, each with nothing on the wire;
// accounts restored only by the administrator; and no password in the log.
#include "BackupBytes.h"
#include "Settings/BackupRestore.h"
#include "Settings/BackupRestoreWidget.h"
#include "BackupSamples.h"
#include "Common/CWaitMask.h"
#include "InputGroupManager.h"
#include "LogCapture.h"
#include "Preview/PreviewManage.h"
#include "ResolutionManager.h"
#include "SettingsFixture.h"
#include "VirtualScreenManager.h"
#include "ui_BackupRestoreWidget.h"

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTranslator>

#include <atomic>

using namespace SettingsTest;
using namespace BackupSamples;

// QTest::addColumn and QFETCH carry Refusal inside a QVariant, which needs this registration. It
// has to stand outside any namespace and ahead of the first use in refusedFiles_data().
Q_DECLARE_METATYPE(BackupSamples::Refusal)

namespace {

// Both texts are matched against boxes and log entries exactly as displayed, so a change of
// wording in the page has to be repeated here. otherRefusals_data() spells the first one out
// again.
const QString kInvalid = QStringLiteral("不是有效的备份文件！");
const QString kFailed = QStringLiteral("导入配置文件失败！");
// Has to differ from kAdminPassword in the sample file: restore() tells the old account list from
// the new one by which of the two passwords still logs in.
const QString kAdminLogin = QStringLiteral("Adm1n-pw-xyz"); // the administrator's password before a restore

// Gives the one box expected for a refusal, in the form BoxRecorder reports it, with the kind of
// box in front. Refusals without a case of their own fall to the default, so a new enumerator is
// expected to show the plain "not a valid backup" text until it gets its own case.
QString boxOf(Refusal refusal)
{
    switch (refusal) {
    case Refusal::BadVersion:
        return QStringLiteral("Critical: 备份文件版本不匹配！");
    case Refusal::Model:
        return QStringLiteral("Critical: 机型不匹配！");
    case Refusal::NoAccounts:
        return QStringLiteral("Critical: 备份文件中没有用户账户，不能导入！");
    case Refusal::NoManager:
        return QStringLiteral("Critical: 备份文件中没有可以管理用户的账户，不能导入！");
    default:
        return QStringLiteral("Critical: ") + kInvalid;
    }
}

// The accounts the chassis starts with: the administrator the suite logs in as.
std::set<NET_SDK::USER_INFO> startAccounts()
{
    // The list in the last argument names the rights taken away. The second account lacks right 6,
    // the one the rows of accountsNeedAdministrator_data() call the account right. The number of
    // accounts matters too: the refusal tests compare against its size to show that the list was
    // left alone.
    return {account(0, QStringLiteral("qovet"), kAdminLogin),
            account(1, QStringLiteral("backup"), QStringLiteral("b1"), {6})};
}

// Brings windows to the form they have after being opened by command: "{Wopen:...}" carries no
// property flags, so restore() clears them on the expected side before comparing.
std::set<NET_SDK::_WINDOW_INFO> withoutFlags(std::set<NET_SDK::_WINDOW_INFO> windows)
{
    // Elements of a std::set are const, so each window is copied, changed and put into a second
    // set instead of being altered in place.
    std::set<NET_SDK::_WINDOW_INFO> plain;
    for (NET_SDK::_WINDOW_INFO w : windows) {
        w.prop2 = w.max = w.lock = w.bkg = w.prop4 = false;
        plain.insert(w);
    }
    return plain;
}

// The split layouts the chassis holds before a restore: rectangles on both walls of the sample.
std::set<VirtualScreenManager::SCREEN_GROUP_SPLIT_INFO> deviceLayouts()
{
    // The first wall is split unevenly on purpose of shape alone: a 1280x720 rectangle at the left
    // and a 1280x1440 one beside it starting at x 1280. The layouts serve as a marker, since
    // restore() expects them back unchanged after the import.
    VirtualScreenManager::SCREEN_GROUP_SPLIT_INFO first;
    first.index = 0;
    first.windows = {window(0, 0, 0, -1, 0, 0, 1280, 720), window(0, 1, 0, -1, 1280, 0, 1280, 1440)};
    VirtualScreenManager::SCREEN_GROUP_SPLIT_INFO second;
    second.index = 1;
    // Two rectangles of height 540 stacked at the left (0 to 540, 540 to 1080) and one of full
    // height 1080 at x 1920, together 3840x1080.
    second.windows = {window(1, 0, 0, -1, 0, 0, 1920, 540), window(1, 1, 0, -1, 0, 540, 1920, 540),
                      window(1, 2, 0, -1, 1920, 0, 1920, 1080)};
    return {first, second};
}

// Decodes as UTF-8 because names such as "场景 C" travel inside the command lines; the result can
// then be compared with the QString lists of expected lines.
QStringList textLines(const QList<QByteArray> &lines)
{
    QStringList texts;
    for (const QByteArray &line : lines)
        texts << QString::fromUtf8(line);
    return texts;
}

} // namespace

// Runs the page through its real buttons and judges it by four traces: the boxes, the toast, the
// log and the lines the fake processor received. Each test calls open() first, which starts a
// chassis, logs in and creates the page; cleanup() undoes this and empties the process-wide
// managers, so no test depends on the one before it.
class tst_BackupRestoreWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void form();
    // Qt Test calls a slot with the "_data" ending once before the slot of the same name, then
    // runs that slot once per row, with init() and cleanup() around each row.
    void formTranslated_data();
    void formTranslated();
    void browse();
    void exportKnownState_data();
    void exportKnownState();
    void failedExportKeepsPreviousFile();
    void exportCancelAndSuffix();
    void restore_data();
    void restore();
    void stepRefused_data();
    void stepRefused();
    void pausesLivePreview_data();
    void pausesLivePreview();
    void refusedFiles_data();
    void refusedFiles();
    void otherRefusals_data();
    void otherRefusals();
    void accountsNeedAdministrator_data();
    void accountsNeedAdministrator();

private:
    // Logs in to a chassis in this mode, with the whole state read as a login reads it.
    BackupRestoreWidget *open(int mode, const NET_SDK::USER_INFO *current = nullptr);
    // Everything a login reads, read again from the processor.
    void readAgain();
    // Puts a file into the temporary folder of the running test and returns its path, or an empty
    // string if the file cannot be opened or not all bytes are taken.
    QString write(const QString &name, const QByteArray &bytes);
    // Runs an import of `path`; the boxes it showed.
    QStringList import(const QString &path);
    // Runs an export into `path` (empty: the dialog is cancelled); the boxes it showed.
    QStringList exportTo(const QString &path);
    // The next command starting with `prefix` is refused with "success" 0.
    void refuseOnce(const QByteArray &word, const QByteArray &prefix);
    // Has to run between the start of the chassis and the login: the export works from the state
    // cached at login, so scenes added later would not reach the file.
    void sceneStateForExport(bool matrixMode);
    BackupFile expectedExport(bool matrixMode) const;
    // The sizes of the list files follow from `f`, but most other lines are written out for the
    // two samples. A change to splicing() or matrix() therefore needs the same change here.
    QStringList expectedRestoreLines(const BackupFile &f) const;

    Fixture m_f;
    // Set by open() and null between tests; import() and exportTo() use it without a check, so
    // open() has to succeed first.
    BackupRestoreWidget *m_page = nullptr;
    // A new folder for each test, which lets the export tests compare its complete listing and so
    // notice a leftover temporary file.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Sets the pauses of both the link and the restore to zero, as whole restores run many times here.
// This happens once, since the timings are not reset between tests.
void tst_BackupRestoreWidget::initTestCase()
{
    Fixture::initTestCase();
    // Reads the timings in force and changes three of them, so the remaining ones keep their
    // values when the structure is set again.
    ProcLinkManage::Timings t = ProcLinkManage::getInstance()->timings();
    t.groupClearPause = 0;
    t.groupCellPause = 0;
    t.perItemWait = 0;
    ProcLinkManage::getInstance()->setTimings(t);
    BackupRestore::setTimings(BackupRestore::Timings {0, 0});
}

void tst_BackupRestoreWidget::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Qt Test also runs this after a failed check. The page pointer is dropped before the fixture
// stops, so nothing can reach the page through it afterwards, and the three managers are cleared
// because they are singletons that outlive the chassis.
void tst_BackupRestoreWidget::cleanup()
{
    m_page = nullptr;
    m_f.stop();
    ResolutionManager::getInstance()->clear();
    InputGroupManager::getInstance()->clear();
    VirtualScreenManager::getInstance()->clear();
    m_dir.reset();
}

// Order matters: the file store and scenes are filled before the login reads them, and the record
// of received lines is emptied after the last read. Without `current` the fixture logs in as
// account 0. Null means that the start or the login failed, which callers turn into a test failure
// with QVERIFY.
BackupRestoreWidget *tst_BackupRestoreWidget::open(int mode, const NET_SDK::USER_INFO *current)
{
    if (!m_f.start(mode, startAccounts()))
        return nullptr;
    m_f.chassis->shareFiles();
    const BackupFile sample = splicing();
    // Resolutions and input groups are the ones of the splicing sample in both modes, which is why
    // expectedExport() takes them from splicing() even for a matrix chassis.
    m_f.files->setContent(QStringLiteral("Res.dat"), ResolutionManager::serialize(sample.resolutions));
    m_f.files->setContent(QStringLiteral("Sg.dat"), InputGroupManager::serialize(sample.inputGroups));
    m_f.files->setContent(QStringLiteral("Layout.dat"), VirtualScreenManager::serialize(deviceLayouts()));
    sceneStateForExport(mode == 1);
    if (!(current ? m_f.login(*current) : m_f.login(0)))
        return nullptr;
    // Reads more than the login alone is relied on to read, so that the cached state is complete
    // before the page is created.
    readAgain();
    // Cleared before the page exists, not after: whatever the page sends while it is being built
    // is then counted by the test, and form() relies on this when it expects an empty record.
    m_f.fake->clearReceived();
    m_page = m_f.page<BackupRestoreWidget>();
    return m_page;
}

// The argument true asks for a new reading, while the checks in restore() pass false and look at
// what was cached here. Calling this after a restore therefore compares the file with the
// processor's state, not with values the import left in the Client.
void tst_BackupRestoreWidget::readAgain()
{
    ProcLinkManage *link = ProcLinkManage::getInstance();
    link->getDevInfo(true);
    link->getInputCardPortList(true);
    link->getOutputCardPortList(true);
    link->getInitData();
    ResolutionManager::getInstance()->loadData();
    // A copy of the logged-in account is taken before the list is loaded and set again afterwards,
    // so the session keeps its account and rights whatever the loaded list holds.
    const NET_SDK::USER_INFO current = UserManager::getInstance()->getCurrent();
    UserManager::getInstance()->loadData();
    UserManager::getInstance()->setCurrent(current);
}

QString tst_BackupRestoreWidget::write(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

// The line edit is read-only for the user, yet setText() still works, which stands in for the
// Browse button. click() returns only when the import is over, so the boxes and the received lines
// are complete when this returns.
QStringList tst_BackupRestoreWidget::import(const QString &path)
{
    // Created before the click, because a box shown during the import is modal and needs somebody
    // to record and close it.
    BoxRecorder boxes;
    m_page->ui()->lineEditBackupFileName->setText(path);
    m_page->ui()->pushButtonImport->click();
    return boxes.texts();
}

// All answers are arranged before the click, since the dialogs block inside it. The path given is
// the one typed; the file written may have ".dat" added to it.
QStringList tst_BackupRestoreWidget::exportTo(const QString &path)
{
    BoxRecorder boxes;
    TestSupport::answerFileDialog(path);
    // The save dialog asks before it lets an existing file be replaced.
    QPointer<QTimer> replace;
    if (!path.isEmpty() && QFileInfo::exists(path))
        replace = TestSupport::answerModal<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Yes)->click(); });
    m_page->ui()->pushButtonExport->click();
    // If the question never came, the timer would still be waiting and could answer Yes to a later
    // box. If it has already deleted itself, or was never created, the QPointer is null and the
    // delete does nothing.
    delete replace;
    return boxes.texts();
}

// Wraps the handler in force for `word` and answers one matching line itself; every other line
// still goes to the old handler. The prefix is needed because several steps share a word:
// "{Rename:2,3" is a scene name, "{Rename:5,1" a front-panel line.
void tst_BackupRestoreWidget::refuseOnce(const QByteArray &word, const QByteArray &prefix)
{
    const FakeHandler inner = m_f.fake->handler(word);
    // Held by a shared_ptr so that it outlives this function and is common to all copies of the
    // lambda. The atomic exchange lets one request alone see false, on whichever thread the
    // handler runs.
    auto fired = std::make_shared<std::atomic<bool>>(false);
    m_f.fake->setHandler(word, [inner, prefix, fired](const FakeRequest &request) {
        // The prefix is tested first, so a line that does not match leaves the single refusal
        // unused.
        if (request.line.startsWith(prefix) && !fired->exchange(true))
            return FakeResponse::send(FakeProcessor::echo(request.line, 0, QStringLiteral("refused")));
        return inner(request);
    });
}

// The chassis of the export: the walls, windows and cards of Fixture::start, three scenes (one
// with a background window), the front-panel lines, and in matrix mode a routing.
void tst_BackupRestoreWidget::sceneStateForExport(bool matrixMode)
{
    FakeChassis &c = *m_f.chassis;
    // These two lines come back as lcdLine1Disp and lcdLine2Disp in expectedExport().
    c.replay("{Rename:5,1,Panel one}");
    c.replay("{Rename:5,2,Panel two}");
    FakeChassis::Scene opening;
    opening.index = 0;
    opening.group = 0;
    opening.name = QStringLiteral("Opening");
    opening.mark = 1;
    // The two numbers at the end of a window reappear in expectedExport() as flags and `rev`: 16
    // gives the background flag, 1 gives `max`, and the 2 closing the second window gives `rev` 2.
    // The value in front of the position is the crop index, -1 and 2 here.
    opening.windows = {FakeChassis::Window {0, 0, 0, 3, -1, 10, 20, 640, 360, 16, 1},
                       FakeChassis::Window {0, 1, 1, 4, 2, 30, 40, 800, 600, 1, 2}};
    // Used in matrix mode, where the scene table holds each input plus one: output 0 with input 1
    // becomes byte 2, output 1 with input 2 becomes byte 3.
    opening.routing = {{0, 1}, {1, 2}};
    FakeChassis::Scene second;
    second.index = 1;
    second.group = 0;
    second.name = QStringLiteral("第二");
    second.mark = 0;
    FakeChassis::Scene third;
    // Leaves index 2 empty, so an export that used the position in the list instead of the scene's
    // own index would put this scene in the wrong place.
    third.index = 3;
    // A matrix chassis has a single wall, so its third scene has to belong to group 0; in splicing
    // mode it goes to the second wall.
    third.group = matrixMode ? 0 : 1;
    third.name = QStringLiteral("Third");
    third.windows = {FakeChassis::Window {1, 0, 0, 7, -1, 0, 0, 1920, 1080, 0, 1}};
    third.routing = {{5, 11}};
    c.setScene(opening);
    c.setScene(second);
    c.setScene(third);
    // Gives matrix mode a current routing apart from the scenes: output 0 shows input 4 and output
    // 7 shows input 2, all others having none set here.
    if (matrixMode) {
        c.setRoute(0, 4);
        c.setRoute(7, 2);
    }
}

// What the export must hold, worked out from the chassis state above as the processor reports it.
BackupFile tst_BackupRestoreWidget::expectedExport(bool matrixMode) const
{
    // Supplies just the resolutions and the input groups, the two lists open() stored on the
    // chassis; everything else below is written out.
    const BackupFile sample = splicing();
    BackupFile f;
    NET_SDK::_DEV_INFO &d = f.device;
    d.mode = matrixMode ? 1 : 2;
    d.type = kType;
    d.name = QStringLiteral("Fake");
    d.serial = QStringLiteral("SN0001");
    d.inputCardCount = d.outputCardCount = kCards;
    d.inputCount = d.outputCount = kPorts;
    d.fanRpm = 2;
    d.baudrate = 115200;
    d.join = false;
    d.m = d.n = 1;
    d.lcdLine1Disp = QStringLiteral("Panel one");
    d.lcdLine2Disp = QStringLiteral("Panel two");
    f.network.ip = QStringLiteral("127.0.0.1");
    f.network.mac = QStringLiteral("00:1A:2B:3C:4D:5E");
    f.network.submask = QStringLiteral("255.0.0.0");
    f.network.gateway = QStringLiteral("127.0.0.254");
    f.network.port = 5000;
    f.resolutions = sample.resolutions;
    // Taken from the chassis side and not from UserManager, so a wrong copy in the Client cannot
    // hide behind an equally wrong expectation.
    f.users = m_f.storedUsers();
    f.inputGroups = sample.inputGroups;

    // Built without windows, as matrix scenes are expected to have none in the file; the splicing
    // part below adds them before the scenes go into the set. Their routings appear in the scene
    // table only.
    NET_SDK::_SCENE_INFO opening = scene(0, QStringLiteral("Opening"), 0);
    const NET_SDK::_SCENE_INFO second = scene(1, QStringLiteral("第二"), 0);
    NET_SDK::_SCENE_INFO third = scene(3, QStringLiteral("Third"), matrixMode ? 0 : 1);

    if (matrixMode) {
        // The one wall a login builds for a matrix chassis, its polling from "{Qpreset}".
        NET_SDK::_SCREEN_GROUP_INFO g;
        g.index = 0;
        g.name = QStringLiteral("大屏 1");
        g.enabled = true;
        // The outputs are laid out four to a row, which gives kPorts / 4 rows.
        g.row = kPorts / 4;
        g.col = 4;
        g.pollingIndex = -1;
        g.timeCycle = 60;
        g.pollingList = {1, 0};
        f.screenGroups = {g};
        f.scenes = {opening, second, third};
        // Each scene takes 2 * kPorts bytes, so 256 * kPorts bytes hold 128 scenes. Zero means no
        // input, which is why the stored number is the input plus one.
        f.sceneTable = QByteArray(256 * kPorts, '\0');
        f.sceneTable[0] = 2;
        f.sceneTable[1] = 3;
        // Scene 3 begins at 3 * 2 * kPorts; output 5 shows input 11, stored as 12.
        f.sceneTable[3 * 2 * kPorts + 5] = 12;
        f.routing = {{0, 4}, {7, 2}};
        return f;
    }
    // Describes both walls as 2x2 screens of 1920x1080. For the last cell of the second wall
    // (group 1, c 3) the output is 1 * 4 + 3 = 7 and the corner is x (3 % 2) * 1920 = 1920, y (3 /
    // 2) * 1080 = 1080. Only the first wall has a polling list.
    for (int group = 0; group < 2; ++group) {
        NET_SDK::_SCREEN_GROUP_INFO g;
        g.index = group;
        g.name = QStringLiteral("Wall %1").arg(group + 1);
        g.enabled = true;
        g.type = 0;
        g.row = g.col = 2;
        g.subRow = g.subCol = 0;
        g.brightness = 50;
        g.res = 0;
        g.pollingIndex = -1;
        g.timeCycle = 60;
        if (group == 0)
            g.pollingList = {1, 0};
        for (int c = 0; c < 4; ++c)
            g.cells.insert(cell(c, group, group * 4 + c, (c % 2) * 1920, (c / 2) * 1080, 1920, 1080));
        f.screenGroups.insert(g);
        // The single open window of each wall. It belongs to the live state and is separate from
        // the windows stored in the scenes below.
        f.windows.insert(window(group, 0, 0, 0, 0, 0, 960, 540));
    }
    // The counterparts of the two windows in sceneStateForExport(), with the raw flag numbers
    // turned into named fields: `true` is the background flag from 16, and `max`, `cropIndex` and
    // `rev` are set by hand for the other.
    NET_SDK::_WINDOW_INFO background = window(0, 0, 0, 3, 10, 20, 640, 360, true);
    NET_SDK::_WINDOW_INFO maximised = window(0, 1, 1, 4, 30, 40, 800, 600);
    maximised.cropIndex = 2;
    maximised.max = true;
    maximised.rev = 2;
    opening.windows = {background, maximised};
    third.windows = {window(1, 0, 0, 7, 0, 0, 1920, 1080)};
    f.scenes = {opening, second, third};
    return f;
}

// restore() compares this list as a whole and stepRefused() compares its beginning, so the order
// is part of what is tested. Wall, scene and window numbers in the lines count from 1 where the
// structures count from 0.
QStringList tst_BackupRestoreWidget::expectedRestoreLines(const BackupFile &f) const
{
    // The size announced in "{File:W,...}" is 18 more than the length of the content; the scene
    // table line below follows the same rule.
    const auto size = [](const QByteArray &content) { return QString::number(content.size() + 18); };
    // Both modes begin alike: reports are paused, the processor is cleared, and the three lists
    // are written before anything mode-specific.
    QStringList lines {"{Subscribe:0}", "{Recover:1}",
                       "{File:W,Res.dat," + size(ResolutionManager::serialize(f.resolutions)) + "}",
                       "{File:W,User.dat," + size(UserManager::serialize(f.users)) + "}",
                       "{File:W,Sg.dat," + size(InputGroupManager::serialize(f.inputGroups)) + "}"};
    if (f.isMatrix()) {
        // The scene table goes out as one file for all scenes, so the two scenes need just a name
        // each: "{Rename:2,1" and "{Rename:2,3" are the scenes with index 0 and 2.
        lines << "{File:W,Qscene.dat," + QString::number(256 * kPorts + 18) + "}"
              << "{Rename:2,1,Scene A}"
              << "{Rename:2,3,场景 C}"
              << "{Splaypara:15,3,1}"
              << "{Setmode:1,2,2}"
              << "{V:&,1,6,11,4,9,2,7,12,5,10,3,0}"
              << "{Rename:5,1,Line one}"
              << "{Rename:5,2,前面板}"
              << "{SetFanRpm:1}"
              << "{SetBaudrate:38400}";
    } else {
        // Each wall gets the split layout choice of the file; the stored rectangles ("Layout.dat"),
        // which the file does not hold, stay as they are.
        lines << "{Wclear:1}"
              << "{Screat:1,1}"
              << "{Sprop:1,2,2,1,1,4,2,1}"
              << "{Sclear:1}"
              << "{Srect:1,1,1,0,0,1280,720,100,2,2,1280,0,1280,720,100,3,3,0,720,1280,720,100,"
                 "4,4,1280,720,1280,720,100}"
              << "{Rename:1,1,Wall A}"
              << "{Sres:1,1,1280,1560,148,88,44,1,720,765,36,4,5,0,50,4,22}"
              << "{Smode:1,0}"
              << "{Pplaypara:1,30,2,1}"
              << "{Sx:2}"
              << "{Wclear:2}"
              << "{Screat:2,1}"
              << "{Sprop:2,1,2,0,0,0,0,2}"
              << "{Sclear:2}"
              << "{Srect:2,1,5,0,0,1920,1080,150,2,6,1920,0,1920,1080,150}"
              << "{Rename:1,2,大屏 B}"
              << "{Sres:2,0,1920,2200,148,88,44,1,1080,1125,36,4,5,0,60,4,22}"
              << "{Smode:2,1}"
              << "{Pplaypara:2,60}"
              // Scene files: the background window of "Morning" left out, the two others renumbered.
              << "{File:W,/S1/1.dat,97}"
              << "{File:W,/S1/2.dat,65}"
              << "{File:W,/S2/3.dat,33}"
              << "{Rename:2,1,Morning}"
              << "{Rename:2,2,晚上}"
              << "{Rename:2,3,Night}"
              // Open windows: the background one left out, the one above it a layer lower.
              << "{Wopen:1,1,1,1,0,0,0,1280,720}"
              << "{Wopen:1,1,9,3,0,300,300,960,540}"
              << "{Wopen:2,1,4001,6,0,0,0,3840,1080}"
              << "{SetFanRpm:3}"
              << "{SetBaudrate:9600}";
    }
    // Both modes end alike. The network settings are the last change made, so every other step has
    // gone out before the address is altered, and the report pause is lifted after it.
    lines << "{Setnet:127.0.0.9,00-11-22-33-44-55,255.255.0.0,127.0.0.1,5000}"
          << "{Subscribe:1}";
    return lines;
}

// Checks the page as it stands after opening, with source texts in Chinese as no translator is
// installed, and that neither building it nor pressing Escape sends a command.
void tst_BackupRestoreWidget::form()
{
    QVERIFY(open(2));
    auto *ui = m_page->ui();
    QCOMPARE(m_page->windowTitle(), QStringLiteral("备份和恢复配置"));
    // The mask keeps the window type alone, which has to be a plain embedded widget; the close
    // button hint lies outside the mask and is tested on its own.
    QCOMPARE(m_page->windowFlags() & Qt::WindowType_Mask, Qt::Widget);
    QVERIFY(m_page->windowFlags() & Qt::WindowCloseButtonHint);
    QCOMPARE(ui->label->text(), QStringLiteral("备份与恢复"));
    QCOMPARE(ui->pushButtonExport->text(), QStringLiteral("导出配置"));
    QCOMPARE(ui->pushButtonImport->text(), QStringLiteral("导入配置"));
    QCOMPARE(ui->pushButtonBrowse->text(), QStringLiteral("浏览"));
    QVERIFY(ui->lineEditBackupFileName->isReadOnly());
    // The tip under the export says that the file holds the passwords.
    QVERIFY(ui->label_7->text().startsWith(
        QStringLiteral("将设备的当前配置导出并保存在您的计算机中。今后若需要恢复此配置，直接导入该备份文件即可。\n")));
    QVERIFY(ui->label_7->text().contains(QStringLiteral("密码")));
    QVERIFY(!ui->progressBarImport->isVisible());
    QCOMPARE(m_f.window->settingTabWidget()->tabText(m_f.window->settingTabWidget()->indexOf(m_page)),
             QStringLiteral("Backup Management"));
    QVERIFY(!TestSupport::saveScreenshot(m_f.window, QStringLiteral("backup_restore_page")).isEmpty());

    // A page on a tab, not a dialog: Escape does not close it.
    ui->lineEditBackupFileName->setFocus();
    // Sent to the line edit and to the page itself, because a key may be handled by the focused
    // child or by its parent.
    QTest::keyClick(ui->lineEditBackupFileName, Qt::Key_Escape);
    QTest::keyClick(m_page, Qt::Key_Escape);
    QVERIFY(m_page->isVisible());
    QVERIFY(m_f.sent().isEmpty());
}

void tst_BackupRestoreWidget::formTranslated_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("exportText");
    QTest::addColumn<QString>("tip"); // in the second line of the export text
    QTest::newRow("en_US") << "en_US" << "Back up and restore the configuration" << "Export" << "password";
    QTest::newRow("zh_HK") << "zh_HK" << "備份和恢復配置" << "導出配置" << "密碼";
}

// Each row builds a page under its own language file and checks the title, a button, the password
// warning and the room for the button texts.
void tst_BackupRestoreWidget::formTranslated()
{
    QFETCH(QString, language);
    QFETCH(QString, title);
    QFETCH(QString, exportText);
    QFETCH(QString, tip);
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/qm/app_") + language));
    // Installed just around open(), as the page takes its texts while being built. It is removed
    // ahead of the first check, since a failed QVERIFY leaves the function at once.
    QCoreApplication::installTranslator(&translator);
    BackupRestoreWidget *page = open(2);
    QCoreApplication::removeTranslator(&translator);
    QVERIFY(page);
    QCOMPARE(page->windowTitle(), title);
    QCOMPARE(page->ui()->pushButtonExport->text(), exportText);
    // Section 1 to the end skips the first line, so the word for password has to be in the tip
    // itself and not in the general text before it.
    QVERIFY(page->ui()->label_7->text().section(QLatin1Char('\n'), 1).contains(tip));
    // Translated texts can be longer than the Chinese ones; a button narrower than its size hint
    // would cut its text off.
    for (QPushButton *button : page->findChildren<QPushButton *>())
        QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->objectName()));
    QVERIFY(!TestSupport::saveScreenshot(m_f.window, QStringLiteral("backup_restore_page_%1").arg(language)).isEmpty());
}

// One byte is enough for the file, because browsing only puts the path into the field; the content
// matters at the import.
void tst_BackupRestoreWidget::browse()
{
    QVERIFY(open(2));
    const QString path = write(QStringLiteral("chosen.dat"), QByteArray("x"));
    TestSupport::answerFileDialog(path);
    m_page->ui()->pushButtonBrowse->click();
    QCOMPARE(m_page->ui()->lineEditBackupFileName->text(), path);
    // An empty answer cancels the dialog, and the path chosen before has to stay in the field.
    TestSupport::answerFileDialog(QString());
    m_page->ui()->pushButtonBrowse->click();
    QCOMPARE(m_page->ui()->lineEditBackupFileName->text(), path);
    QVERIFY(m_f.sent().isEmpty());
}

void tst_BackupRestoreWidget::exportKnownState_data()
{
    QTest::addColumn<bool>("matrixMode");
    QTest::newRow("splicing") << false;
    QTest::newRow("matrix") << true;
}

// The chassis state is known, so the file is checked against a structure worked out by hand. The
// log is captured around the export because the accounts in the file include passwords.
void tst_BackupRestoreWidget::exportKnownState()
{
    QFETCH(bool, matrixMode);
    QVERIFY(open(matrixMode ? 1 : 2));
    // An earlier backup readable by everyone is replaced by one only its owner may read.
    const QString path = write(QStringLiteral("backup.dat"), QByteArray("older backup"));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    LogCapture log;
    QCOMPARE(exportTo(path), QStringList());
    QCOMPARE(m_f.toastText(), QStringLiteral("导出配置文件成功！"));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const BackupFile expected = expectedExport(matrixMode);
    BackupBytes::RawReader reader(bytes);
    // Comparing the dumps first gives a readable difference when a field is wrong. The hex
    // comparison after it covers the exact bytes, including anything the reader or the dump would
    // not show.
    QCOMPARE(BackupBytes::dump(reader.read()), BackupBytes::dump(expected));
    QVERIFY(reader.ok());
    QCOMPARE(bytes.toHex(), BackupBytes::rawFile(expected).toHex());
    // Qt also reports the rights of the current user, in bits of their own. They are masked out,
    // so what remains has to be exactly read and write for the owner.
    QCOMPARE(QFileInfo(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
             QFile::ReadOwner | QFile::WriteOwner);
    // The written backup has to be the sole file in the folder, with no temporary one left beside
    // it.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList {QStringLiteral("backup.dat")});

    // The export reads the cached state: the processor hears only the report pause (and, in
    // matrix mode, the scene table query).
    QStringList lines {"{Subscribe:0}"};
    if (matrixMode)
        lines << "{Qscene}";
    lines << "{Subscribe:1}";
    QCOMPARE(textLines(m_f.sent()), lines);
    for (const LogCapture::Entry &entry : log.entries()) {
        QVERIFY2(!entry.text.contains(QLatin1String(kAdminPassword)), qPrintable(entry.text));
        QVERIFY2(!entry.text.contains(kAdminLogin), qPrintable(entry.text));
    }
}

// Uses matrix mode because its export asks the processor a question, "{Qscene}", which can be
// refused; the splicing export sends only the report pause.
void tst_BackupRestoreWidget::failedExportKeepsPreviousFile()
{
    QVERIFY(open(1));
    const QString path = write(QStringLiteral("backup.dat"), QByteArray("previous backup"));
    refuseOnce("Qscene", "{Qscene}");
    LogCapture log;
    QCOMPARE(exportTo(path), QStringList {QStringLiteral("Critical: 导出配置文件失败！")});
    // The box tells the operator that the export failed, while the step that failed is found in
    // the log as a warning.
    QVERIFY(log.contains(QStringLiteral("导出场景数据失败！"), QtWarningMsg));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("previous backup"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList {QStringLiteral("backup.dat")});
    // After a failure the wait mask has to be gone and, as the last received line shows, the
    // reports running again; otherwise the window would stay blocked.
    QCOMPARE(CWaitMask::depth(m_f.window), 0);
    QCOMPARE(textLines(m_f.sent()), (QStringList {"{Subscribe:0}", "{Qscene}", "{Subscribe:1}"}));
}

// Covers what the save dialog can return: nothing, a name without suffix, a name with another
// suffix, and a path in a folder that does not exist.
void tst_BackupRestoreWidget::exportCancelAndSuffix()
{
    QVERIFY(open(2));
    QCOMPARE(exportTo(QString()), QStringList());
    QVERIFY(QDir(m_dir->path()).entryList(QDir::Files).isEmpty());
    QVERIFY(m_f.sent().isEmpty());

    // A name without suffix gets the filter's ".dat"; another suffix stays.
    QCOMPARE(exportTo(m_dir->filePath(QStringLiteral("nightly"))), QStringList());
    QVERIFY(QFileInfo::exists(m_dir->filePath(QStringLiteral("nightly.dat"))));
    QCOMPARE(exportTo(m_dir->filePath(QStringLiteral("nightly.bak"))), QStringList());
    QVERIFY(QFileInfo::exists(m_dir->filePath(QStringLiteral("nightly.bak"))));
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("nightly.bak.dat"))));

    // A folder that cannot take the file: the box, and nothing sent.
    m_f.fake->clearReceived();
    QCOMPARE(exportTo(m_dir->filePath(QStringLiteral("missing/backup.dat"))),
             QStringList {QStringLiteral("Critical: 打开文件失败！")});
    QVERIFY(m_f.sent().isEmpty());
}

void tst_BackupRestoreWidget::restore_data()
{
    QTest::addColumn<bool>("matrixMode");
    QTest::newRow("splicing") << false;
    QTest::newRow("matrix") << true;
}

// Runs a whole import, checks the lines sent, then reads the processor again and compares its
// state with the file. The second half is needed because correct lines alone would not show that
// the processor ended up with the right configuration.
void tst_BackupRestoreWidget::restore()
{
    QFETCH(bool, matrixMode);
    QVERIFY(open(matrixMode ? 1 : 2));
    const BackupFile file = matrixMode ? matrix() : splicing();
    const QString path = write(QStringLiteral("restore.dat"), BackupBytes::rawFile(file));
    LogCapture log;
    QStringList sections;
    // With interval 0 the timer fires whenever the event loop runs, including while the import
    // waits inside click(). That makes the progress texts visible to the test, which otherwise
    // gets control back only at the end.
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        const QString text = m_page->ui()->labelImportStep->text();
        // Skips ticks while the bar is hidden and ticks that find the same text again, so each
        // step is noted once and the screenshot is taken once.
        if (!m_page->ui()->progressBarImport->isVisible() || (!sections.isEmpty() && sections.last() == text))
            return;
        sections << text;
        if (text == QStringLiteral("输入分组") && !matrixMode)
            TestSupport::saveScreenshot(m_f.window, QStringLiteral("backup_restore_progress"));
    });
    watch.start(0);
    QCOMPARE(import(path), QStringList());
    watch.stop();
    QCOMPARE(m_f.toastText(), QStringLiteral("导入配置文件成功！"));
    QCOMPARE(CWaitMask::depth(m_f.window), 0);
    QVERIFY(!m_page->ui()->progressBarImport->isVisible());
    // The texts are sampled, and a short step may pass between two ticks. For this reason only two
    // of them are required, one early and one at the end, and not the complete list.
    QVERIFY(sections.contains(QStringLiteral("用户账户")));
    QVERIFY(sections.contains(QStringLiteral("网络")));

    // Joined into one string each, so that a failure shows the lines themselves and not merely the
    // index of the first difference.
    QCOMPARE(textLines(m_f.sent()).join('\n'), expectedRestoreLines(file).join('\n'));
    QVERIFY(m_f.chassis->recovering());
    // The Client's copy of the split layouts is the device's, as it was read at the login.
    QCOMPARE(VirtualScreenManager::serialize(VirtualScreenManager::getInstance()->items()).toHex(),
             VirtualScreenManager::serialize(matrixMode ? std::set<VirtualScreenManager::SCREEN_GROUP_SPLIT_INFO>()
                                                        : deviceLayouts())
                 .toHex());
    for (const LogCapture::Entry &entry : log.entries()) {
        QVERIFY2(!entry.text.contains(QLatin1String(kAdminPassword)), qPrintable(entry.text));
        QVERIFY2(!entry.text.contains(QLatin1String(kGuestPassword)), qPrintable(entry.text));
    }

    // A login afterwards reads what the file held back from the processor.
    readAgain();
    ProcLinkManage *link = ProcLinkManage::getInstance();
    // BackupFile serves as a container here: the same fields are filled on both sides and all
    // others keep their defaults, so the dumps can differ only in what is being compared.
    BackupFile lists;
    lists.network = *link->getNetCfg(false);
    lists.resolutions = ResolutionManager::getInstance()->items();
    lists.users = UserManager::getInstance()->getAllUser();
    lists.inputGroups = InputGroupManager::getInstance()->items();
    BackupFile fileLists;
    fileLists.network = file.network;
    fileLists.resolutions = file.resolutions;
    fileLists.users = file.users;
    fileLists.inputGroups = file.inputGroups;
    QCOMPARE(BackupBytes::dump(lists), BackupBytes::dump(fileLists));
    // The login is tried with both passwords: the one from the file has to work and the one from
    // before the restore must not.
    QVERIFY(m_f.freshLogin(QStringLiteral("qovet"), QLatin1String(kAdminPassword)));
    QVERIFY(!m_f.freshLogin(QStringLiteral("qovet"), kAdminLogin));
    const NET_SDK::PDEV_INFO device = link->getDevInfo(false);
    QCOMPARE(device->fanRpm, file.device.fanRpm);
    QCOMPARE(device->baudrate, file.device.baudrate);

    // Holds what the processor reports, while `restored` below holds what the file should have
    // turned into. Both get the mode of the file, and each branch fills in what its mode can
    // compare.
    BackupFile state;
    state.device.mode = file.device.mode;
    state.screenGroups = link->getScreenGroupInfoList(false);
    state.scenes = link->getSceneInfoListAll(false);
    BackupFile restored;
    restored.device.mode = file.device.mode;
    if (matrixMode) {
        // Follows from the "{Setmode:1,2,2}" line of the restore: splicing on, two by two.
        QCOMPARE(device->join, true);
        QCOMPARE(device->m, 2);
        QCOMPARE(device->n, 2);
        QCOMPARE(device->lcdLine1Disp, file.device.lcdLine1Disp);
        QCOMPARE(device->lcdLine2Disp, file.device.lcdLine2Disp);
        QCOMPARE(link->getMatrixStatus(false), file.routing);
        QByteArray reply;
        // Asks the processor directly for its scene table, so the comparison does not pass through
        // the Client's cached scenes.
        QVERIFY(link->sendData("{Qscene}\r\n", true, reply, 1000));
        QCOMPARE(BackupRestoreWidget::replyBody(reply).toHex(), file.sceneTable.toHex());
        // A matrix login builds its single wall itself, so only the polling list and the cycle
        // time can come from the file. They are compared here, and the walls are then left out of
        // the dump comparison.
        const NET_SDK::_SCREEN_GROUP_INFO wall = *state.screenGroups.begin();
        QCOMPARE(wall.pollingList, file.screenGroups.begin()->pollingList);
        QCOMPARE(wall.timeCycle, file.screenGroups.begin()->timeCycle);
        restored.scenes = file.scenes;
        // Ties the cached scenes to the table in the file. Taking one off each byte turns 0 into
        // -1 for an output without input and 12 into input 11; the cast keeps bytes above 127 from
        // becoming negative.
        for (const NET_SDK::_SCENE_INFO &scene : state.scenes) {
            for (int o = 0; o < kPorts; ++o)
                QCOMPARE(scene.routing.at(o), quint8(file.sceneTable.at(scene.index * 2 * kPorts + o)) - 1);
        }
        state.screenGroups.clear();
    } else {
        // Walls come back as the file had them, less what a restore does not carry (brightness,
        // background and polling state); scenes without their background windows; open windows
        // without them and without their property flags, which opening a window does not carry.
        for (NET_SDK::_SCREEN_GROUP_INFO g : file.screenGroups) {
            // Brightness is not restored, so a wall is expected at 50, the value the chassis
            // reports by itself, whatever the file says.
            g.brightness = 50;
            restored.screenGroups.insert(g);
        }
        // The expected scenes go through the same restoredScenes() the restore offers, which drops
        // background windows; the six file parameters are zeroed because they do not come back
        // when the scenes are read.
        for (NET_SDK::_SCENE_INFO s : BackupRestore::restoredScenes(file.scenes)) {
            s.fileParam1 = s.fileParam2 = s.fileParam3 = s.fileParam4 = s.fileParam5 = s.fileParam6 = 0;
            restored.scenes.insert(s);
        }
        // Flags are cleared on the expected side only. The windows read from the processor are
        // compared as they are, so a flag that appeared there would fail the test.
        restored.windows = withoutFlags(BackupRestore::restoredWindows(file.windows));
        state.windows = link->getWindowInfoListAll(false);
        // The split layouts stay the device's own.
        QCOMPARE(m_f.files->content(QStringLiteral("Layout.dat")).toHex(),
                 VirtualScreenManager::serialize(deviceLayouts()).toHex());
    }
    QCOMPARE(BackupBytes::dump(state), BackupBytes::dump(restored));
}

// Each row refuses one line of a whole restore. `word` selects the handler, `prefix` the exact
// line, and `step` is the text that has to appear in both the box and the log.
void tst_BackupRestoreWidget::stepRefused_data()
{
    QTest::addColumn<bool>("matrixMode");
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<QByteArray>("prefix");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QByteArray>("reread"); // the list read back after its refused write

    // The default for `reread` is empty, which means that no list is read back; only the rows for
    // the resolutions, accounts and input groups name one.
    const auto row = [](const char *name, bool matrixMode, const char *word, const char *prefix, const char *step,
                        const char *reread = "") {
        QTest::newRow(name) << matrixMode << QByteArray(word) << QByteArray(prefix) << QString::fromUtf8(step)
                            << QByteArray(reread);
    };
    row("recovery", false, "Recover", "{Recover:1}", "清空数据失败！");
    row("resolutions", false, "File", "{File:W,Res.dat", "导入分辨率配置失败！", "{File:R,Res.dat}");
    row("accounts", false, "File", "{File:W,User.dat", "导入用户配置失败！", "{File:R,User.dat}");
    row("input groups", false, "File", "{File:W,Sg.dat", "导入输入分组配置失败！", "{File:R,Sg.dat}");
    row("first wall", false, "Screat", "{Screat:1", "导入大屏配置失败！");
    // The number in the prefix lets the first wall pass and stops at the second, so the refusal
    // comes in the middle of the walls with one of them already complete.
    row("second wall's cells", false, "Srect", "{Srect:2", "导入大屏配置失败！");
    row("second wall's split layout", false, "Smode", "{Smode:2", "导入大屏配置失败！");
    row("polling plan", false, "Pplaypara", "{Pplaypara:2", "设置场景轮巡参数失败！");
    row("scene file", false, "File", "{File:W,/S1/2.dat", "导入场景失败！");
    row("scene name", false, "Rename", "{Rename:2,3", "导入场景失败！");
    row("window", false, "Wopen", "{Wopen:1,1,9", "导入窗口失败！");
    row("fan", false, "SetFanRpm", "{SetFanRpm", "设置风扇速度失败！");
    row("baud rate", false, "SetBaudrate", "{SetBaudrate", "修改波特率失败！");
    row("network", false, "Setnet", "{Setnet", "修改网络失败！");
    row("matrix recovery", true, "Recover", "{Recover:1}", "清空数据失败！");
    row("matrix accounts", true, "File", "{File:W,User.dat", "导入用户配置失败！", "{File:R,User.dat}");
    row("scene table", true, "File", "{File:W,Qscene.dat", "导入场景失败！");
    row("matrix scene name", true, "Rename", "{Rename:2,3", "导入场景失败！");
    row("matrix polling plan", true, "Splaypara", "{Splaypara", "设置场景轮巡参数失败！");
    row("output splicing", true, "Setmode", "{Setmode", "设置拼接模式失败！");
    row("routing", true, "V", "{V:&", "视频切换失败！");
    row("front panel line 1", true, "Rename", "{Rename:5,1", "设置前面板LCD第一行内容失败！");
    row("front panel line 2", true, "Rename", "{Rename:5,2", "设置前面板LCD第二行内容失败！");
    row("matrix network", true, "Setnet", "{Setnet", "修改网络失败！");
}

void tst_BackupRestoreWidget::pausesLivePreview_data()
{
    QTest::addColumn<bool>("refused");
    QTest::newRow("restored") << false;
    QTest::newRow("step refused") << true;
}

// The live preview stops before the first restore line and plays again exactly once, before the
// operator is told: before the success toast, or before the error box after a refused step.
void tst_BackupRestoreWidget::pausesLivePreview()
{
    QFETCH(bool, refused);
    QVERIFY(open(2));
    PreviewManage *preview = PreviewManage::getInstance();
    // The preview needs a host before it counts as enabled. The next check makes sure of that,
    // since otherwise there would be nothing to stop and the order below would mean little.
    preview->setHostAddress(m_f.fake->host());
    QVERIFY(preview->isPreviewEnable());
    const QString path = write(QStringLiteral("restore.dat"), BackupBytes::rawFile(splicing()));
    if (refused)
        refuseOnce("Setnet", "{Setnet");
    LogCapture log;
    const QStringList boxes = import(path);
    // Done before the first check, so that a failed comparison cannot leave the preview running
    // into the next test.
    preview->stopPreview();
    QCOMPARE(boxes.size(), refused ? 1 : 0);
    // Picks the four relevant texts out of the log in the order they were written. A second start
    // or stop would appear as an extra entry, so the comparison also proves that each happens
    // once.
    QStringList order;
    for (const LogCapture::Entry &entry : log.entries()) {
        for (const QString &text :
             {QStringLiteral("停止预览"), QStringLiteral("开始预览"), QStringLiteral("导入配置文件成功！"), kFailed}) {
            if (entry.text.contains(text))
                order << text;
        }
    }
    if (refused)
        QCOMPARE(order, (QStringList {"停止预览", "开始预览", kFailed}));
    else
        QCOMPARE(order, (QStringList {"停止预览", "开始预览", "导入配置文件成功！"}));
}

// Checks what is left behind when one step fails: one box naming the step, no success toast, no
// wait mask, and a cut in the lines sent right after the refused one.
void tst_BackupRestoreWidget::stepRefused()
{
    QFETCH(bool, matrixMode);
    QFETCH(QByteArray, word);
    QFETCH(QByteArray, prefix);
    QFETCH(QString, step);
    QFETCH(QByteArray, reread);
    QVERIFY(open(matrixMode ? 1 : 2));
    const BackupFile file = matrixMode ? matrix() : splicing();
    const QString path = write(QStringLiteral("restore.dat"), BackupBytes::rawFile(file));
    refuseOnce(word, prefix);
    LogCapture log;
    const QStringList boxes = import(path);

    // The box names the step and says the processor holds part of the configuration now.
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes.first().startsWith(QStringLiteral("Critical: ") + kFailed + QLatin1Char('\n')), qPrintable(boxes.first()));
    QVERIFY2(boxes.first().contains(step), qPrintable(boxes.first()));
    QVERIFY(boxes.first().contains(QStringLiteral("部分配置")));
    QVERIFY(log.contains(step, QtWarningMsg));
    QVERIFY(m_f.toastText() != QStringLiteral("导入配置文件成功！"));
    QCOMPARE(CWaitMask::depth(m_f.window), 0);

    // Everything in front of the refused step went out as in a whole restore, nothing after it
    // but the list read back (for a list) and the end of the report pause.
    const QStringList sent = textLines(m_f.sent());
    const QStringList whole = expectedRestoreLines(file);
    // Finds the first line sent with the refused prefix. For the resolutions row it is index 2,
    // after "{Subscribe:0}" and "{Recover:1}", so the first three lines have to match a whole
    // restore and only the read-back and "{Subscribe:1}" may follow.
    int refused = -1;
    for (int i = 0; i < sent.size(); ++i) {
        if (sent.at(i).startsWith(QString::fromUtf8(prefix))) {
            refused = i;
            break;
        }
    }
    QVERIFY(refused >= 0);
    QCOMPARE(sent.mid(0, refused + 1), whole.mid(0, refused + 1));
    QStringList tail;
    if (!reread.isEmpty())
        tail << QString::fromUtf8(reread);
    tail << QStringLiteral("{Subscribe:1}");
    QCOMPARE(sent.mid(refused + 1), tail);
    if (!reread.isEmpty()) {
        // The Client's copy of the list is again what the processor holds.
        if (reread.contains("User.dat"))
            QCOMPARE(UserManager::getInstance()->getAllUser().size(), startAccounts().size());
    }
}

void tst_BackupRestoreWidget::refusedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<BackupSamples::Refusal>("refusal");
    for (const Damaged &row : damagedFiles())
        QTest::newRow(qPrintable(row.name)) << row.bytes << row.refusal;
}

// Each damaged file has to be turned down before any command goes out, as the restore starts by
// clearing the processor.
void tst_BackupRestoreWidget::refusedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(BackupSamples::Refusal, refusal);
    // The mode of the file's own sample: matrix rows go to a matrix chassis.
    BackupFile head;
    QDataStream in(bytes);
    DeviceFileStore::setUp(in);
    // A matrix file needs a matrix chassis, or it would be refused for its model before its own
    // damage is noticed. Rows that expect the model refusal keep the splicing chassis for that
    // very reason, and so do files whose head cannot be read.
    const bool matrixFile = head.readHead(in) == BackupFile::Status::Valid && head.device.mode == 1
                            && refusal != Refusal::Model;
    QVERIFY(open(matrixFile ? 1 : 2));
    const QString path = write(QStringLiteral("damaged.dat"), bytes);
    QCOMPARE(import(path), QStringList {boxOf(refusal)});
    // The processor hears nothing at all of a refused file.
    QVERIFY(m_f.fake->receivedBytes().isEmpty());
    QVERIFY(m_f.toastText().isEmpty());
    QCOMPARE(CWaitMask::depth(m_f.window), 0);
}

void tst_BackupRestoreWidget::otherRefusals_data()
{
    QTest::addColumn<QString>("name"); // file to import, relative to the folder; "" nothing typed
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("focus"); // the page takes the focus
    QTest::newRow("nothing chosen") << "" << "Critical: 配置文件名不能为空！" << true;
    QTest::newRow("blanks") << "   " << "Critical: 配置文件名不能为空！" << true;
    QTest::newRow("no such file") << "missing.dat" << "Critical: 打开文件失败！" << true;
    QTest::newRow("larger than any backup") << "huge.dat" << "Critical: 不是有效的备份文件！" << true;
}

void tst_BackupRestoreWidget::otherRefusals()
{
    QFETCH(QString, name);
    QFETCH(QString, box);
    QFETCH(bool, focus);
    QVERIFY(open(2));
    // Blank names are passed on as typed. Joined with the folder they would no longer be blank,
    // and the row would test a different refusal.
    QString path = name.trimmed().isEmpty() ? name : m_dir->filePath(name);
    if (name == QLatin1String("huge.dat")) {
        // A valid start, then far more than a backup can hold (a sparse file).
        path = write(name, BackupBytes::rawFile(splicing()));
        QFile file(path);
        // One byte over the limit is enough to be refused for size, while the valid start means
        // that the head of the file is not the cause.
        QVERIFY(file.resize(BackupFile::kMaxSize + 1));
    }
    // Moves the focus away from the page first, so that finding it on the page afterwards shows
    // that the refusal put it there.
    m_page->ui()->pushButtonExport->setFocus();
    QCOMPARE(import(path), QStringList {box});
    QVERIFY(m_f.fake->receivedBytes().isEmpty());
    if (focus)
        QCOMPARE(m_f.window->focusWidget(), static_cast<QWidget *>(m_page));
}

// `index` is the account's position and `unset` the rights taken from it. The rows combine both
// conditions: index 0 and right 6 are needed together, and neither is enough alone.
void tst_BackupRestoreWidget::accountsNeedAdministrator_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QList<int>>("unset");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("administrator") << 0 << QList<int> {} << true;
    QTest::newRow("administrator without the account right") << 0 << QList<int> {6} << false;
    QTest::newRow("another operator with the account right") << 1 << QList<int> {} << false;
    QTest::newRow("backup right only") << 1 << QList<int> {6} << false;
}

void tst_BackupRestoreWidget::accountsNeedAdministrator()
{
    QFETCH(int, index);
    QFETCH(QList<int>, unset);
    QFETCH(bool, allowed);
    // Logs in with an account made for the row and not with one from startAccounts(), so index and
    // rights can be varied while the stored list stays the same.
    const NET_SDK::USER_INFO current = account(index, QStringLiteral("operator"), QStringLiteral("op"), unset);
    QVERIFY(open(2, &current));
    const QString path = write(QStringLiteral("restore.dat"), BackupBytes::rawFile(splicing()));
    const QStringList boxes = import(path);
    if (allowed) {
        QCOMPARE(boxes, QStringList());
        // A count is enough to show that the list was replaced; restore() compares the accounts in
        // full.
        QCOMPARE(m_f.storedUsers().size(), splicing().users.size());
        return;
    }
    QCOMPARE(boxes, QStringList {QStringLiteral("Critical: 只有管理员才能导入含有用户账户的备份文件！")});
    QVERIFY(m_f.fake->receivedBytes().isEmpty());
    // The stored list is counted as well as the received bytes, to show that a refused import left
    // the accounts on the chassis untouched.
    QCOMPARE(m_f.storedUsers().size(), startAccounts().size());
}

// Supplies main() with the application object that widgets need. As the test class is declared in
// this source file, its generated moc code has to be included after it.
QTEST_MAIN(tst_BackupRestoreWidget)
#include "tst_BackupRestoreWidget.moc"
