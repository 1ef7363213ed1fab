// The Programming page's wall against the simulated chassis: drawn from the link's cache,
// switched, cleared, the seven window reports of another client for the current and another
// wall, a report that arrives while the page's own request waits, reports out of range, scene
// call and save with their snapshots, the polling lock, background tiles from a board that
// does not answer or gives one screen no usable tile, and the canvas handed to another tab and
// back.
#include "ProgrammingTest.h"
#include "PanelCounter.h"
#include "WallFixture.h"

#include "FakeChassis.h"
#include "FakeFileStore.h"
#include "FakeMediaBoard.h"
#include "FakeProcessor.h"
#include "HisiCommunication.h"
#include "LogCapture.h"
#include "Shell/MainWindow.h"
#include "NDAttributeBase.h"
#include "NDNodeBase.h"
#include "Common/MessageBoxDialog.h"
#include "ModalAnswer.h"
#include "Programming/SceneListWidget.h"
#include "Programming/SceneSaveDialog.h"
#include "Screenshot.h"
#include "Common/ScreenSwitchWidget.h"
#include "UICanvasScreenItem.h"
#include "ui_SceneSaveDialog.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QtTest>

using namespace ProgrammingTest;
using Window = FakeChassis::Window;

// QtTest data columns hold their values in a QVariant, so a type of this project must be declared
// to Qt's meta type system before addColumn and QFETCH can carry it, as the Reply column of
// backgroundTileRefusedByOthers does.
Q_DECLARE_METATYPE(QList<Window>)
Q_DECLARE_METATYPE(FakeMediaBoard::Reply)

namespace {

// Encodes a picture of one colour in memory. The tests use the bytes as the body of a board reply
// and as the content of a tile file on the disk, so the size in the JPEG header is what the page
// has to judge.
QByteArray jpeg(const QSize &size, const QColor &color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}

// Ends with a slash because callers append a file name directly. The path is asked for at every
// call, as it depends on the temporary directory the communication singleton reports.
QString tileFolder()
{
    return HisiCommunication::getInstance()->getTemporaryDir() + QStringLiteral("/BKG/download/");
}

} // namespace

// All tests share one harness that logs in once. What a test leaves behind (current wall, tile
// files, board script) is put right by init() through setWall() before the next test or data row,
// so a test needs to restore by hand just what setWall() does not touch, such as the open tool box
// page.
class tst_EditWindowWall : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void drawsWallFromCache();
    void screenNodesCarryCellSize();
    void wallSidesAreBounded();
    void redrawBuildsPanelOnce();
    void switchingGroups();
    void windowReports_data();
    void windowReports();
    void reportWhileRequestWaits_data();
    void reportWhileRequestWaits();
    void switchReportWhileMoveWaits();
    void reportsOutOfRange();
    void clearButton_data();
    void clearButton();
    void clearWindowAllSendsNothing();
    void sceneCall();
    void sceneCallRefused();
    void sceneRowDroppedOnCanvasCalls();
    void sceneSave();
    void sceneLoadedElsewhere();
    void pollingLock();
    void backgroundTilesFromSilentBoard();
    void backgroundTileRefusedByOthers_data();
    void backgroundTileRefusedByOthers();
    void canvasHandedOver();

private:
    void setWall(const FakeChassis::Group &wall, const QList<Window> &windows);
    // Looks up by the window's index within its group, not by its place in the list: with windows
    // 1 and 3 on the wall, item(3) is the second item. The result is null while no such item
    // exists, so a test can wait on it.
    UICanvasWindowItem *item(int windowIndex) const { return m_harness->windowItem(windowIndex); }

    // Made in initTestCase() and kept for the whole run; every other test function relies on its
    // login.
    std::unique_ptr<PageHarness> m_harness;
};

// The chassis gets its standard wall before the login, so that the page has something to draw when
// it comes up.
void tst_EditWindowWall::initTestCase()
{
    PageHarness::Options options;
    options.advanced = true;
    m_harness = std::make_unique<PageHarness>(options);
    WallFixture::standard(m_harness->chassis());
    QVERIFY(m_harness->login());
    // The link to the media board has a login state of its own. The background tests count
    // requests on that link, and tileFolder() takes its path from it, so a failed login is caught
    // here.
    QVERIFY(HisiCommunication::getInstance()->isLogin());
}

// Runs before each test function and each data row. The default is an empty 2 x 2 wall on outputs
// 0, 1, 4 and 6; a test that wants windows or another shape calls setWall() again.
void tst_EditWindowWall::init()
{
    setWall(WallFixture::wall(0, QStringLiteral("Screen 1"), 2, 2, {0, 1, 4, 6}), {});
}

// Puts chassis, board and tile folder into a known state, has the page read it, and drops the
// traffic this caused, so that a test compares just its own commands. The board's script is
// cleared on the way: replies a test needs must be set after this call.
void tst_EditWindowWall::setWall(const FakeChassis::Group &wall, const QList<Window> &windows)
{
    FakeChassis *chassis = m_harness->chassis();
    chassis->setGroup(wall);
    // The second wall of two screens is there in every test, as the target for switching and for
    // reports about a wall that is not shown.
    chassis->setGroup(WallFixture::wall(1, QStringLiteral("Screen 2"), 1, 2, {8, 9}));
    // A preceding test may have ended on the second wall, as switchingGroups() does.
    chassis->setCurrentGroup(0);
    chassis->setWindows(windows);
    chassis->clearScenes();
    m_harness->board()->clearScript();
    // Tiles are kept under names made of wall, tile number and output, so files of an earlier test
    // would be read from the disk here and the board would not be asked.
    QDir(tileFolder()).removeRecursively();
    QDir().mkpath(tileFolder());
    // A failure inside this helper returns from the helper and not from the test that called it;
    // the test goes on, but is reported as failed.
    QVERIFY(m_harness->reload());
    // Has to follow the reload, whose own queries and tile requests would otherwise show up in the
    // tests' comparisons.
    m_harness->clearLines();
    m_harness->board()->clearFrames();
}

void tst_EditWindowWall::drawsWallFromCache()
{
    // 2 x 3 screens; cell 5 has no record and takes its grid place; a background window gets
    // no item.
    FakeChassis::Group wall = WallFixture::wall(0, QStringLiteral("Screen 1"), 2, 3, {0, 1, 2, 4, 6, -1});
    // The last argument, 0x14, marks window 0 as a background; the two others are ordinary windows
    // at layers 1 and 2.
    setWall(wall, {WallFixture::window(0, 0, 0, 13, 0, 0, 5760, 2160, 0x14), WallFixture::window(0, 1, 1, 1, 10, 20, 960, 540),
                   WallFixture::window(0, 3, 2, 8, 100, 1200, 1920, 1080)});
    QCOMPARE(m_harness->names(QStringLiteral("ScreenNode")),
             (QStringList{"ScreenNode_0", "ScreenNode_1", "ScreenNode_2", "ScreenNode_3", "ScreenNode_4", "ScreenNode_5"}));
    // Each text reads index:output@x,y. Cell 5 is row 1, column 2 of three columns, so its grid
    // place is 2 * 1920, 1 * 1080, giving "5:-1@3840,1080".
    QStringList cells;
    for (UICanvasScreenItem *screen : m_harness->screenItems()) {
        const NET_SDK::SCREEN_MAP_INFO cell = screen->getScreenMapInfo();
        cells << QStringLiteral("%1:%2@%3,%4").arg(cell.index).arg(cell.outch).arg(screen->pos().x()).arg(screen->pos().y());
        QVERIFY(!(screen->flags() & QGraphicsItem::ItemIsSelectable));
        QCOMPARE(screen->rowCount(), 2);
        QCOMPARE(screen->columnCount(), 2);
    }
    QCOMPARE(cells, (QStringList{"0:0@0,0", "1:1@1920,0", "2:2@3840,0", "3:4@0,1080", "4:6@1920,1080", "5:-1@3840,1080"}));
    QCOMPARE(m_harness->view()->sceneRect(), QRectF(0, 0, 5760, 2160));
    // A record reads group, window index, layer after z, source after s, then position and size
    // and the flags. Window 0, the background, has no record.
    QCOMPARE(itemRecords(*m_harness),
             (QStringList{"0/1/z1/s1/c-1/10,20,960x540/---/r1", "0/3/z2/s8/c-1/100,1200,1920x1080/---/r1"}));
    // An item's stacking value is its layer plus one, so layer 1 lies at 2.
    QCOMPARE(item(1)->zValue(), 2.0);
    QCOMPARE(item(3)->zValue(), 3.0);
    // The wall with a 400-pixel margin fits the view, never above 1:1.
    const UICanvasView *view = m_harness->view();
    // 6160 is the wall's 5760 plus 400, and 2560 is 2160 plus 400. A view 1000 wide gives 1000 /
    // 6160, about 0.16; one 7000 wide gives 7000 / 7000, since the larger of both numbers is the
    // divisor, which holds the zoom at 1.
    const double zoom = std::min(view->width() / std::max(6160.0, double(view->width())),
                                 view->height() / std::max(2560.0, double(view->height())));
    QVERIFY(qAbs(view->transform().m11() - zoom) < 1e-9);
    QCOMPARE(m_harness->lines(), QStringList());
}

// A group record cannot make the page build screens without bound.
void tst_EditWindowWall::wallSidesAreBounded()
{
    // Must exist before the redraw, or the warning about the reduced wall would not be captured.
    LogCapture log;
    // Built as a wall of one cell and then given a larger row and column count, so the size the
    // record claims has little to do with the cells it lists.
    FakeChassis::Group wall = WallFixture::wall(0, QStringLiteral("Screen 1"), 1, 1, {0});
    wall.row = 200;
    wall.col = 3;
    m_harness->chassis()->setGroup(wall);
    // The page draws from the link's cache, so the changed group record has to be read into it
    // before the redraw.
    ProcLinkManage::getInstance()->getScreenGroupInfoList(true);
    m_harness->editWindow()->switchScreen(0);
    // Rows are held to 64 and the 3 columns are kept, which makes 192 items. Row 63 would start at
    // 63 * 1080 = 68040, so its position is held at 65536 and the scene ends one screen height
    // below that.
    QCOMPARE(m_harness->screenItems().size(), 64 * 3);
    QVERIFY(log.contains(QStringLiteral("200 x 3 screens drawn as 64 x 3"), QtWarningMsg));
    // Screens lie within 65536 pixels of the origin.
    QCOMPARE(m_harness->view()->sceneRect(), QRectF(0, 0, 3 * 1920, 65536 + 1080));
}

// Building the screens and windows of a redraw selects and deselects each of them; the
// attribute panel is built once, for the wall as drawn.
void tst_EditWindowWall::redrawBuildsPanelOnce()
{
    // Six screens and three windows: a panel built for every selection change would be counted
    // many times over.
    setWall(WallFixture::wall(0, QStringLiteral("Screen 1"), 2, 3, {0, 1, 2, 4, 6, -1}),
            {WallFixture::window(0, 0, 0, 1, 10, 20, 960, 540), WallFixture::window(0, 1, 1, 4, 2000, 0, 960, 540),
             WallFixture::window(0, 2, 2, 8, 100, 1200, 1920, 1080)});
    EditWindowAttributWidget *panel = m_harness->editWindow()->attributWidget();
    PanelCounter counter;
    // Installed after setWall() has done its own redraw, so that just the one started by
    // switchScreen() is counted.
    panel->installEventFilter(&counter);
    m_harness->editWindow()->switchScreen(0);
    panel->removeEventFilter(&counter);
    QCOMPARE(m_harness->screenItems().size(), 6);
    QCOMPARE(m_harness->windowItems().size(), 3);
    // Checked straight after switchScreen() without waiting, so the panel has to be built by the
    // time the redraw returns.
    QCOMPARE(counter.built, 1);
    // The panel shows the node the canvas has selected: the last window drawn.
    UICanvasView *view = m_harness->view();
    QCOMPARE(view->getCurrentSelectedNode(), item(2)->getCurrentNode());
    QVERIFY(panel->currentPanel());
}

// Goes through the tabs as an operator would: the tab of the wall already shown, then the other
// wall, then back to the first with the chassis refusing.
void tst_EditWindowWall::switchingGroups()
{
    ScreenSwitchWidget *tabs = m_harness->editWindow()->ui()->screenSwitchWidget;
    QCOMPARE(tabs->count(), 2);
    // The tab of the current group: nothing sent, the wall drawn again.
    tabs->setCurrentIndex(0);
    QVERIFY(m_harness->waitForWall());
    QCOMPARE(m_harness->lines(), QStringList());

    tabs->setCurrentIndex(1);
    QVERIFY(m_harness->waitForWall());
    // Walls count from 1 on the wire and from 0 in the program, so index 1 is sent as 2.
    QCOMPARE(m_harness->lines(), QStringList{"{Sx:2}"});
    QCOMPARE(m_harness->screenItems().size(), 2);
    QCOMPARE(ProcLinkManage::getInstance()->currentGroupIndex(), 1);
    QCOMPARE(m_harness->chassis()->currentGroup(), 1);

    // Refused: a box, and the wall stays.
    m_harness->clearLines();
    m_harness->chassis()->refuseNext("Sx");
    QString box;
    // The answer must be arranged before the tab changes, because the message box is modal and the
    // call that opens it does not return until the box is closed.
    TestSupport::answerModal<MessageBoxDialog>([&box](MessageBoxDialog *dialog) {
        box = dialog->findChild<QLabel *>(QStringLiteral("labelMsg"))->text();
        dialog->accept();
    });
    tabs->setCurrentIndex(0);
    QCOMPARE(box, QStringLiteral("切换大屏失败！"));
    QCOMPARE(m_harness->lines(), QStringList{"{Sx:1}"});
    // Two screens are those of the second wall; a page that had drawn the first wall before the
    // refusal came would show four.
    QCOMPARE(m_harness->screenItems().size(), 2);
    QCOMPARE(ProcLinkManage::getInstance()->currentGroupIndex(), 1);
}

// On the wire, window w of group g has the number g * 4000 + w * 4 + 1, and sources count from 1.
// So 9 is window 2 of the first wall, 4005 is window 1 of the second, and source 3 is shown as s2.
void tst_EditWindowWall::windowReports_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("records");

    // The starting records. Their layers 0, 1 and 3 leave a gap on purpose of the checks: it shows
    // which reports renumber the layers and which leave them alone.
    const QString w0 = "0/0/z0/s1/c-1/0,0,960x540/---/r1";
    const QString w1 = "0/1/z1/s4/c-1/1000,0,960x540/---/r1";
    const QString w2 = "0/2/z3/s2/c-1/2000,0,960x540/---/r1";
    // Number 13 is window 3, since 3 * 4 + 1 = 13. It comes in one layer above the highest, 3 + 1
    // = 4.
    QTest::newRow("open") << "{Wopen:1,1,13,3,0,100,1200,960,540}"
                          << QStringList{w0, w1, w2, "0/3/z4/s2/c-1/100,1200,960x540/---/r1"};
    // Property 3 with value 1 sets the lock, the L in the middle of the three flags.
    QTest::newRow("lock") << "{Wprop:5,3,1}" << QStringList{w0, "0/1/z1/s4/c-1/1000,0,960x540/-L-/r1", w2};
    // Closing window 1 closes up the layers as well: window 2 goes from layer 3 to 1, directly
    // above window 0.
    QTest::newRow("close") << "{Wshut:1,5}" << QStringList{w0, "0/2/z1/s2/c-1/2000,0,960x540/---/r1"};
    // Position and size change, while layer 3 stays and the gap below it is kept.
    QTest::newRow("move") << "{Wmove:1,9,500,600,800,400}" << QStringList{w0, w1, "0/2/z3/s2/c-1/500,600,800x400/---/r1"};
    QTest::newRow("source") << "{Wxsrc:1,3,0}" << QStringList{"0/0/z0/s2/c-1/0,0,960x540/---/r1", w1, w2};
    // Window 0 takes the highest layer in use, 3, and the windows that were above it go down by
    // one: 1 becomes 0 and 3 becomes 2.
    QTest::newRow("top") << "{Wzindex:1,2}"
                         << QStringList{"0/0/z3/s1/c-1/0,0,960x540/---/r1", "0/1/z0/s4/c-1/1000,0,960x540/---/r1",
                                        "0/2/z2/s2/c-1/2000,0,960x540/---/r1"};
    // Window 2 goes to layer 0 and the windows that were below it go up by one: 0 becomes 1 and 1
    // becomes 2.
    QTest::newRow("bottom") << "{Wzindex:9,1}"
                            << QStringList{"0/0/z1/s1/c-1/0,0,960x540/---/r1", "0/1/z2/s4/c-1/1000,0,960x540/---/r1",
                                           "0/2/z0/s2/c-1/2000,0,960x540/---/r1"};
    // The same on the other wall: the link does not report it, the canvas stays.
    const QStringList unchanged{w0, w1, w2};
    // An open names its wall in the first field, here 2; the other commands carry the wall within
    // the window number alone.
    QTest::newRow("open on another wall") << "{Wopen:2,1,4013,3,0,100,100,960,540}" << unchanged;
    QTest::newRow("lock on another wall") << "{Wprop:4005,3,1}" << unchanged;
    QTest::newRow("close on another wall") << "{Wshut:1,4005}" << unchanged;
    QTest::newRow("move on another wall") << "{Wmove:1,4005,500,600,800,400}" << unchanged;
    QTest::newRow("source on another wall") << "{Wxsrc:4001,3,0}" << unchanged;
    QTest::newRow("top on another wall") << "{Wzindex:4001,2}" << unchanged;
    QTest::newRow("bottom on another wall") << "{Wzindex:4005,1}" << unchanged;
}

// Has the chassis accept a command as if another client had sent it, then compares the canvas with
// the expected records.
void tst_EditWindowWall::windowReports()
{
    QFETCH(QString, command);
    QFETCH(QStringList, records);
    // The second wall gets windows 0 and 1, numbers 4001 and 4005, so that the rows about another
    // wall refer to windows that exist.
    setWall(WallFixture::wall(0, QStringLiteral("Screen 1"), 2, 2, {0, 1, 4, 6}),
            {WallFixture::window(0, 0, 0, 1, 0, 0, 960, 540), WallFixture::window(0, 1, 1, 4, 1000, 0, 960, 540),
             WallFixture::window(0, 2, 3, 2, 2000, 0, 960, 540), WallFixture::window(1, 0, 0, 1, 0, 0, 960, 540),
             WallFixture::window(1, 1, 1, 1, 0, 0, 960, 540)});
    // Taken before the report goes out. The canvas is expected to stay as it is in these rows, so
    // without a change to look for in the cache the comparison would pass before the report had
    // arrived.
    const QStringList otherWall = cachedRecords(1);
    m_harness->chassis()->acceptFromOther(command.toUtf8());
    if (QByteArray(QTest::currentDataTag()).endsWith("another wall")) {
        // The link has the report once its cache of the other wall changed; a signal for the
        // page would be queued by then.
        QTRY_VERIFY(cachedRecords(1) != otherWall);
        QCoreApplication::processEvents();
        QCOMPARE(itemRecords(*m_harness), records);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(itemRecords(*m_harness), records, 3000);
    }
    // Items stack by their layer.
    for (UICanvasWindowItem *window : m_harness->windowItems())
        QCOMPARE(window->zValue(), window->getWindowInfo().zIndex + 1.0);
    // The page must take over a report without sending a command of its own in answer.
    QCOMPARE(m_harness->lines(), QStringList());
}

void tst_EditWindowWall::reportWhileRequestWaits_data()
{
    QTest::addColumn<bool>("refused");
    QTest::newRow("accepted") << false;
    QTest::newRow("refused") << true;
}

// Another client's window opens while this page waits for the reply to its own open: the
// report reaches the canvas after the page's handler, and a refusal takes back only the
// page's own item.
void tst_EditWindowWall::reportWhileRequestWaits()
{
    QFETCH(bool, refused);
    FakeChassis *chassis = m_harness->chassis();
    // Arms the chassis to deliver this report when the page's next Wopen arrives, ahead of the
    // reply. Number 21 is window 5, which keeps clear of the index the page picks for its own
    // window.
    chassis->acceptFromOtherBefore("Wopen", "{Wopen:1,1,21,3,0,2000,1200,960,540}");
    if (refused)
        chassis->refuseNext("Wopen");
    // Input 1 is dropped at the centre of the first screen, and the window opened fills that
    // screen: 0,0 with 1920 x 1080. On the wire it is window number 1, index 0, with source 2.
    QVERIFY(dropInput(*m_harness, 1, -1, QPointF(960, 540)));
    QCOMPARE(m_harness->lines(), QStringList{"{Wopen:1,1,1,2,0,0,0,1920,1080}"});
    const QString other = "0/5/z0/s2/c-1/2000,1200,960x540/---/r1";
    if (refused) {
        QTRY_COMPARE(itemRecords(*m_harness), QStringList{other});
        QCOMPARE(m_harness->toastText(), QStringLiteral("开窗失败！"));
    } else {
        QTRY_COMPARE(itemRecords(*m_harness), (QStringList{"0/0/z0/s1/c-1/0,0,1920x1080/---/r1", other}));
    }
    // Counts the property nodes as well as the items: a refused open has to take back its node
    // too, or one node too many would be left.
    QCOMPARE(m_harness->names(QStringLiteral("WindowNode")).size(), refused ? 1 : 2);
}

// Another client switches the wall while this page's move waits: the switch is drawn after
// the move's handler has finished with its item.
void tst_EditWindowWall::switchReportWhileMoveWaits()
{
    setWall(WallFixture::wall(0, QStringLiteral("Screen 1"), 2, 2, {0, 1, 4, 6}),
            {WallFixture::window(0, 0, 0, 1, 0, 0, 960, 540)});
    // Arranged before the move is started, since the switch has to arrive between the page's
    // request and its reply.
    m_harness->chassis()->acceptFromOtherBefore("Wmove", "{Sx:2}");
    // Setting the attribute runs the whole move, request and reply included; the command can
    // therefore be compared on the next line without waiting.
    item(0)->getCurrentNode()->getAttribute(QStringLiteral("xPt"))->setValue(QVariant(500.0), true);
    QCOMPARE(m_harness->lines(), QStringList{"{Wmove:1,1,500,0,960,540}"});
    QVERIFY(m_harness->waitForWall());
    QCOMPARE(ProcLinkManage::getInstance()->currentGroupIndex(), 1);
    // The tab follows the reported wall, so the tool bar and the canvas agree on which wall is
    // shown.
    QCOMPARE(m_harness->editWindow()->ui()->screenSwitchWidget->currentIndex(), 1);
    QCOMPARE(m_harness->screenItems().size(), 2);
}

// A report cannot make the canvas build a huge window or one outside the wall's numbering.
void tst_EditWindowWall::reportsOutOfRange()
{
    // Emits the link's signals directly with values of its own instead of going through the
    // chassis, which tests the page's own limits.
    LogCapture log;
    NET_SDK::WINDOW_INFO huge;
    huge.screenGroup = 0;
    huge.windowIndex = 3;
    huge.zIndex = 2000000000;
    huge.source = 1;
    huge.x = -2000000000;
    huge.y = 5;
    huge.w = 2000000000;
    huge.h = 2000000000;
    emit ProcLinkManage::getInstance()->syncOpenWindow(huge);
    // The item appears through the event loop and not within the emit, hence the wait.
    QTRY_VERIFY(item(3));
    const NET_SDK::WINDOW_INFO shown = item(3)->getWindowInfo();
    // The wall is 3840 x 2160. A position may lie up to the wall's size plus 4096 outside, here
    // -7936, and a size may be twice that sum: 15872 wide and 12512 high. The layer is held at
    // 65536.
    QCOMPARE(shown.x, -(3840 + 4096));
    QCOMPARE(shown.w, 2 * (3840 + 4096));
    QCOMPARE(shown.h, 2 * (2160 + 4096));
    QCOMPARE(shown.zIndex, 1 << 16);
    QVERIFY(log.contains(QStringLiteral("clamped"), QtWarningMsg));

    NET_SDK::WINDOW_INFO numbered = huge;
    // Window numbers leave room for indices 0 to 999 in each wall: 1000 * 4 + 1 = 4001 is already
    // window 0 of the second wall.
    numbered.windowIndex = 1000;
    // Ordinary geometry, so that the index alone can be the reason for the refusal.
    numbered.x = 0;
    numbered.w = 100;
    numbered.h = 100;
    emit ProcLinkManage::getInstance()->syncOpenWindow(numbered);
    NET_SDK::WINDOW_INFO moved = numbered;
    // Window 3 does exist on the canvas; here the group is what does not fit. The move would bring
    // the item to x = 0, so the unchanged position checked at the end shows it was not applied.
    moved.windowIndex = 3;
    moved.screenGroup = 7;
    emit ProcLinkManage::getInstance()->syncMoveWindow(moved);
    QTRY_VERIFY(log.contains(QStringLiteral("window 1000 of group 0 refused"), QtWarningMsg));
    QTRY_VERIFY(log.contains(QStringLiteral("window 3 of group 7 refused"), QtWarningMsg));
    QCOMPARE(m_harness->windowItems().size(), 1);
    QCOMPARE(item(3)->getWindowInfo().x, -(3840 + 4096));
}

void tst_EditWindowWall::clearButton_data()
{
    QTest::addColumn<bool>("background");
    QTest::addColumn<bool>("refused");
    QTest::newRow("without background") << false << false;
    QTest::newRow("refused") << false << true;
    QTest::newRow("with background") << true << false;
}

void tst_EditWindowWall::clearButton()
{
    QFETCH(bool, background);
    QFETCH(bool, refused);
    // The windows have indices 1 and 2, numbers 5 and 9 on the wire; index 0 is left for the
    // background window.
    FakeChassis::Group wall = WallFixture::wall(0, QStringLiteral("Screen 1"), 2, 2, {0, 1, 4, 6});
    wall.bkgValid = background;
    QList<Window> windows{WallFixture::window(0, 1, 1, 1, 0, 0, 960, 540), WallFixture::window(0, 2, 2, 2, 1000, 0, 960, 540)};
    if (background)
        windows.prepend(WallFixture::window(0, 0, 0, 13, 0, 0, 3840, 2160, 0x14));
    setWall(wall, windows);
    // Pictures are put on the screens by hand, so that it can be seen whether clearing removes
    // them, without a board having to deliver any.
    QPixmap picture(8, 8);
    picture.fill(Qt::green);
    for (UICanvasScreenItem *screen : m_harness->screenItems())
        screen->setPixmap(picture);
    // Armed before the cancelled attempt. That attempt sends nothing, so the refusal is still
    // waiting when the confirmed one sends Wclear.
    if (refused)
        m_harness->chassis()->refuseNext("Wclear");

    // Cancel first: nothing happens.
    QStringList asked;
    TestSupport::answerModal<MessageBoxDialog>([&asked](MessageBoxDialog *box) {
        asked << box->findChild<QLabel *>(QStringLiteral("labelMsg"))->text();
        box->reject();
    });
    m_harness->editWindow()->ui()->pushButtonClear->click();
    QCOMPARE(asked, QStringList{"是否关闭全部图层？"});
    QCOMPARE(m_harness->lines(), QStringList());

    TestSupport::answerModal<MessageBoxDialog>([](MessageBoxDialog *box) { box->accept(); });
    m_harness->editWindow()->ui()->pushButtonClear->click();
    if (background) {
        // With a background the windows are closed one by one, 5 and 9, between the two Wpreset
        // lines, and Wclear is not sent. The background window has to survive, which the chassis
        // confirms next; p20 is its 0x14.
        QCOMPARE(m_harness->lines(), (QStringList{"{Wpreset:1,0}", "{Wshut:1,5}", "{Wshut:1,9}", "{Wpreset:1,1}"}));
        QCOMPARE(chassisWindows(m_harness->chassis(), 0), QStringList{"0/z0/s13/0,0,3840x2160/p20"});
    } else {
        QCOMPARE(m_harness->lines(), QStringList{"{Wclear:1}"});
    }
    if (refused) {
        // A refusal leaves both the windows and the pictures on the screens, and a toast tells the
        // operator that clearing failed.
        QCOMPARE(m_harness->toastText(), QStringLiteral("清空窗口失败！"));
        QCOMPARE(m_harness->windowItems().size(), 2);
        QVERIFY(!m_harness->screenItems().first()->pixmap().isNull());
        return;
    }
    QVERIFY(m_harness->windowItems().isEmpty());
    // With a background the pictures stay.
    QCOMPARE(m_harness->screenItems().first()->pixmap().isNull(), !background);
}

// With false, clearWindowAll() empties the canvas alone: items and pictures go, no command is
// sent, and the chassis still holds its window.
void tst_EditWindowWall::clearWindowAllSendsNothing()
{
    setWall(WallFixture::wall(0, QStringLiteral("Screen 1"), 2, 2, {0, 1, 4, 6}),
            {WallFixture::window(0, 0, 0, 1, 0, 0, 960, 540)});
    QPixmap picture(8, 8);
    picture.fill(Qt::green);
    m_harness->screenItems().first()->setPixmap(picture);
    m_harness->editWindow()->clearWindowAll(false);
    QVERIFY(m_harness->windowItems().isEmpty());
    QVERIFY(m_harness->screenItems().first()->pixmap().isNull());
    QCOMPARE(m_harness->lines(), QStringList());
    QCOMPARE(m_harness->chassis()->windows(0).size(), 1);
}

void tst_EditWindowWall::sceneCall()
{
    FakeChassis::Scene scene;
    scene.index = 2;
    scene.group = 0;
    scene.name = QStringLiteral("Morning");
    scene.windows = {WallFixture::window(0, 0, 0, 2, 0, 0, 1920, 1080), WallFixture::window(0, 1, 1, 8, 1920, 1080, 960, 540)};
    setWall(WallFixture::wall(0, QStringLiteral("Screen 1"), 2, 2, {0, 1, 4, 6}),
            {WallFixture::window(0, 0, 0, 1, 500, 500, 960, 540)});
    // Set after setWall(), which clears the scenes. The second reload makes the page read the new
    // scene, and its lines are dropped again afterwards.
    m_harness->chassis()->setScene(scene);
    QVERIFY(m_harness->reload());
    m_harness->clearLines();
    // The snapshot path stays the same between runs, so an old file would satisfy the wait for the
    // new one.
    QFile::remove(EditWindow::snapshotPath(2));

    SceneListWidget *scenes = m_harness->editWindow()->leftWidget()->sceneList();
    // The scene list has to be the open tool box page, since the clicks go to positions in its
    // viewport.
    m_harness->editWindow()->leftWidget()->ui()->toolBox->setCurrentWidget(scenes);
    QTRY_COMPARE(scenes->listWidget()->count(), 1);
    QListWidgetItem *row = scenes->listWidget()->item(0);
    QCOMPARE(row->text(), QStringLiteral("Morning"));
    // Waits until the tool box has given the list some height; the row's rectangle taken before
    // that could lie outside the visible part.
    QTRY_VERIFY(scenes->listWidget()->isVisible() && scenes->listWidget()->viewport()->height() > 48);
    const QRect at = scenes->listWidget()->visualItemRect(row);
    // A double click: the first click's press and release, then the double-click event.
    QTest::mouseClick(scenes->listWidget()->viewport(), Qt::LeftButton, {}, at.center());
    QTest::mouseDClick(scenes->listWidget()->viewport(), Qt::LeftButton, {}, at.center());
    // A single Pload for the two clicks, with scene index 2 sent as 3.
    QCOMPARE(m_harness->lines(), QStringList{"{Pload:3}"});
    QCOMPARE(itemRecords(*m_harness), (QStringList{"0/0/z0/s2/c-1/0,0,1920x1080/---/r1", "0/1/z1/s8/c-1/1920,1080,960x540/---/r1"}));
    QCOMPARE(chassisWindows(m_harness->chassis(), 0).size(), 2);
    // The snapshot of the called scene, 300 ms later, a picture of the wall.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(EditWindow::snapshotPath(2)), 3000);
    // The file can exist before it is completely written, so the test also waits for a header that
    // gives a size.
    QTRY_VERIFY(QImageReader(EditWindow::snapshotPath(2)).size().isValid());
    const QSize shot = QImageReader(EditWindow::snapshotPath(2)).size();
    // The wall is 3840 x 2160, so the picture is scaled down to fit 1920 x 1080. The tolerance on
    // 16:9 allows for rounding to whole pixels.
    QVERIFY(shot.width() <= 1920 && shot.height() <= 1080);
    QVERIFY(qAbs(double(shot.width()) / shot.height() - 16.0 / 9.0) < 0.05);
    // Goes back to the first tool box page, because the harness is shared and setWall() does not
    // change the page.
    m_harness->editWindow()->leftWidget()->ui()->toolBox->setCurrentIndex(0);
}

void tst_EditWindowWall::sceneCallRefused()
{
    FakeChassis::Scene scene;
    scene.index = 0;
    scene.group = 0;
    scene.name = QStringLiteral("Evening");
    scene.windows = {WallFixture::window(0, 0, 0, 2, 0, 0, 1920, 1080)};
    setWall(WallFixture::wall(0, QStringLiteral("Screen 1"), 2, 2, {0, 1, 4, 6}),
            {WallFixture::window(0, 0, 0, 1, 500, 500, 960, 540)});
    m_harness->chassis()->setScene(scene);
    QVERIFY(m_harness->reload());
    m_harness->clearLines();
    m_harness->chassis()->refuseNext("Pload");
    LogCapture log;
    // Emits the signal of the left panel directly, as the way from the mouse to this signal does
    // not matter for a refusal.
    emit m_harness->editWindow()->leftWidget()->callScene(0);
    QCOMPARE(m_harness->lines(), QStringList{"{Pload:1}"});
    QCOMPARE(m_harness->toastText(), QStringLiteral("调用场景失败！"));
    QVERIFY(log.contains(QStringLiteral("调用场景失败！"), QtCriticalMsg));
    // The window at 500,500 is still there: the canvas must not be emptied or filled with the
    // scene before the chassis has accepted the call.
    QCOMPARE(itemRecords(*m_harness), QStringList{"0/0/z0/s1/c-1/500,500,960x540/---/r1"});
}

// A scene row dropped on the canvas calls the scene, wherever it lands.
void tst_EditWindowWall::sceneRowDroppedOnCanvasCalls()
{
    FakeChassis::Scene scene;
    scene.index = 4;
    scene.group = 0;
    scene.name = QStringLiteral("Noon");
    scene.windows = {WallFixture::window(0, 2, 0, 1, 0, 0, 960, 540)};
    m_harness->chassis()->setScene(scene);
    QVERIFY(m_harness->reload());
    m_harness->clearLines();
    SceneListWidget *scenes = m_harness->editWindow()->leftWidget()->sceneList();
    m_harness->editWindow()->leftWidget()->ui()->toolBox->setCurrentWidget(scenes);
    QTRY_COMPARE(scenes->listWidget()->count(), 1);
    // An input dropped at this same point opens a window on the first screen, as
    // reportWhileRequestWaits() shows; a scene row must lead to Pload and nothing else.
    QVERIFY(m_harness->dropRow(scenes->listWidget(), scenes->listWidget()->model()->index(0, 0), QPointF(960, 540)));
    QCOMPARE(m_harness->lines(), QStringList{"{Pload:5}"});
    QCOMPARE(itemRecords(*m_harness), QStringList{"0/2/z0/s1/c-1/0,0,960x540/---/r1"});
    m_harness->editWindow()->leftWidget()->ui()->toolBox->setCurrentIndex(0);
}

// Saves once with success and once with a refusal. The dialogs are modal, so their answers are
// arranged before the button is clicked.
void tst_EditWindowWall::sceneSave()
{
    setWall(WallFixture::wall(0, QStringLiteral("Screen 1"), 2, 2, {0, 1, 4, 6}),
            {WallFixture::window(0, 0, 0, 1, 500, 500, 960, 540)});
    QFile::remove(EditWindow::snapshotPath(2));
    QString preset;
    TestSupport::answerModal<SceneSaveDialog>([&preset](SceneSaveDialog *dialog) {
        Ui::SceneSaveDialog *ui = dialog->saveWidget()->ui();
        preset = ui->lineEdit->text();
        // Changing the number replaces the proposed name as well: 场景1 becomes 场景3, to which the
        // typed text is then added. The preset is therefore read before this line.
        ui->spinBox->setValue(3);
        // Line and brace characters never reach the command, typed or pasted; the name keeps
        // to 32 bytes.
        QTest::keyClicks(ui->lineEdit, QStringLiteral("{Evening}"));
        QGuiApplication::clipboard()->setText(QStringLiteral("\r\n夜晚夜晚夜晚夜"));
        ui->lineEdit->paste();
        ui->pushButtonOk->click();
    });
    m_harness->editWindow()->ui()->pushButtonSave->click();
    QCOMPARE(preset, QStringLiteral("场景1"));
    // "场景3Evening" is 14 bytes: of the seven pasted characters of 3 bytes each, six fit.
    QCOMPARE(m_harness->lines(), QStringList{"{Psave:1,3,场景3Evening夜晚夜晚夜晚}"});
    // Scene number 3 is index 2. The link's cache is expected to have the scene, with the wall's
    // one window, as soon as the save returns.
    const NET_SDK::SCENE_INFO saved = ProcLinkManage::getInstance()->getSceneInfo(2);
    QCOMPARE(saved.name, QStringLiteral("场景3Evening夜晚夜晚夜晚"));
    QCOMPARE(int(saved.windows.size()), 1);
    QCOMPARE(m_harness->chassis()->scenes().size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(EditWindow::snapshotPath(2)), 3000);

    // Refused: an error box, no snapshot.
    m_harness->clearLines();
    QFile::remove(EditWindow::snapshotPath(4));
    m_harness->chassis()->refuseNext("Psave");
    // Two answers are queued for one click: first the save dialog is confirmed, then the error box
    // that the refusal brings up is read and closed.
    TestSupport::answerModal<SceneSaveDialog>([](SceneSaveDialog *dialog) {
        dialog->saveWidget()->ui()->spinBox->setValue(5);
        dialog->saveWidget()->ui()->pushButtonOk->click();
    });
    QString box;
    TestSupport::answerModal<MessageBoxDialog>([&box](MessageBoxDialog *dialog) {
        box = dialog->findChild<QLabel *>(QStringLiteral("labelMsg"))->text();
        dialog->accept();
    });
    m_harness->editWindow()->ui()->pushButtonSave->click();
    QCOMPARE(m_harness->lines(), QStringList{"{Psave:1,5,场景5}"});
    QCOMPARE(box, QStringLiteral("保存场景失败！"));
    // Index -1 means that the cache has no such scene, so a refused save has left nothing behind.
    QCOMPARE(ProcLinkManage::getInstance()->getSceneInfo(4).index, -1);
}

// A scene called by another client redraws the wall and makes a snapshot just as the page's own
// call does, but without a command from this page.
void tst_EditWindowWall::sceneLoadedElsewhere()
{
    FakeChassis::Scene scene;
    scene.index = 1;
    scene.group = 0;
    scene.name = QStringLiteral("Night");
    scene.windows = {WallFixture::window(0, 3, 0, 8, 0, 0, 1920, 1080)};
    m_harness->chassis()->setScene(scene);
    QVERIFY(m_harness->reload());
    m_harness->clearLines();
    QFile::remove(EditWindow::snapshotPath(1));
    m_harness->chassis()->acceptFromOther("{Pload:2}");
    QTRY_COMPARE(itemRecords(*m_harness), QStringList{"0/3/z0/s8/c-1/0,0,1920x1080/---/r1"});
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(EditWindow::snapshotPath(1)), 3000);
    QCOMPARE(m_harness->lines(), QStringList());
}

// While any wall runs scene polling the canvas, the attribute panel, the preview strip and
// the tool bar take no input; the report that polling stopped gives them back.
void tst_EditWindowWall::pollingLock()
{
    EditWindow *page = m_harness->editWindow();
    QVERIFY(m_harness->view()->isEnabled());
    // The report is about the second wall while the first is shown, which covers the case of
    // polling on a wall the operator does not see.
    m_harness->chassis()->acceptFromOther("{Pplayback:2,1}");
    QTRY_VERIFY(!m_harness->view()->isEnabled());
    QVERIFY(!page->ui()->toolBarWidget->isEnabled());
    QVERIFY(!page->attributWidget()->isEnabled());
    QVERIFY(!page->ui()->inputPreviewWidget->isEnabled());
    // Waited for separately, as the input list may learn of the lock later than the controls
    // checked above.
    QTRY_VERIFY(inputs(*m_harness)->isPollingLocked());

    m_harness->chassis()->acceptFromOther("{Pplayback:2,0}");
    QTRY_VERIFY(m_harness->view()->isEnabled());
    QVERIFY(page->ui()->toolBarWidget->isEnabled());
    QVERIFY(page->attributWidget()->isEnabled());
    QTRY_VERIFY(!inputs(*m_harness)->isPollingLocked());
}

// A board that does not answer costs one wait per redraw, not one per screen; a tile fetched
// once is read from the disk at the next redraw; a screen without an output is skipped and
// does not take a tile number.
void tst_EditWindowWall::backgroundTilesFromSilentBoard()
{
    FakeChassis::Group wall = WallFixture::wall(0, QStringLiteral("Screen 1"), 2, 2, {0, -1, 4, 6});
    wall.bkgValid = true;
    const QList<Window> windows{WallFixture::window(0, 0, 0, 13, 0, 0, 1920, 1080, 0x14),
                                WallFixture::window(0, 1, 1, 13, 0, 1080, 1920, 1080, 0x14)};
    FakeMediaBoard *board = m_harness->board();
    // The time the link waits for a reply, taken from its own settings so that the limit below
    // follows them.
    const int wait = HisiCommunication::getInstance()->timing().requestWait;
    FakeMediaBoard::Reply silent;
    silent.silent = true;
    board->setReply(3, 1, silent);
    setWall(wall, windows);
    board->clearFrames();
    // setWall() has cleared the board's script, so the silent reply is set here for the redraw
    // that is timed.
    board->setReply(3, 1, silent);
    QElapsedTimer timer;
    timer.start();
    QVERIFY(m_harness->reload());
    const qint64 took = timer.elapsed();
    // Three screens have an output, yet there is one request: after the first one without an
    // answer the rest of this redraw asks no more.
    QCOMPARE(board->frames(3).size(), 1);
    QVERIFY2(took < 2 * wait, qPrintable(QString::number(took)));
    for (UICanvasScreenItem *screen : m_harness->screenItems())
        QVERIFY(screen->pixmap().isNull());
    QVERIFY(QDir(tileFolder()).entryList(QDir::Files).isEmpty());

    // The board answers now: every missing tile is asked for, numbered over the screens with
    // an output, and kept.
    board->clearFrames();
    FakeMediaBoard::Reply picture;
    picture.body = jpeg(QSize(1920, 1080), Qt::red);
    board->setReply(3, 1, picture);
    QVERIFY(m_harness->reload());
    QCOMPARE(board->frames(3).size(), 3);
    QStringList tiles = QDir(tileFolder()).entryList(QDir::Files, QDir::Name);
    // A name is made of wall, tile number and output. Cell 1 has no output, so cell 2 with output
    // 4 is tile 1 and its file is 0_1_4.jpg, not 0_2_4.jpg.
    QCOMPARE(tiles, (QStringList{"0_0_0.jpg", "0_1_4.jpg", "0_2_6.jpg"}));
    QCOMPARE(m_harness->screenItems().at(0)->pixmap().size(), QSize(1920, 1080));
    QVERIFY(m_harness->screenItems().at(1)->pixmap().isNull());

    // Read from the disk at the next redraw; a tile file of no usable size is asked for again.
    board->clearFrames();
    // Replaces the middle tile with a picture 9000 pixels wide. The two other files stay usable,
    // so the single request that follows must be for this one.
    QFile oversize(tileFolder() + QStringLiteral("0_1_4.jpg"));
    QVERIFY(oversize.open(QIODevice::WriteOnly | QIODevice::Truncate));
    oversize.write(jpeg(QSize(9000, 8), Qt::blue));
    oversize.close();
    LogCapture log;
    QVERIFY(m_harness->reload());
    QCOMPARE(board->frames(3).size(), 1);
    QVERIFY(log.contains(QStringLiteral("no usable picture size"), QtWarningMsg));
    // The screen in cell 2 shows the picture fetched in place of the file.
    QCOMPARE(m_harness->screenItems().at(2)->pixmap().size(), QSize(1920, 1080));
    board->clearScript();
}

void tst_EditWindowWall::backgroundTileRefusedByOthers_data()
{
    QTest::addColumn<FakeMediaBoard::Reply>("first");
    QTest::addColumn<QString>("logged");
    // 9000 pixels wide is over the limit of 8192, although the picture has few pixels in all.
    FakeMediaBoard::Reply oversized;
    oversized.body = jpeg(QSize(9000, 8), Qt::blue);
    QTest::newRow("over 8192 px") << oversized << QStringLiteral("background picture refused");
    // Within 8192 on both sides, but twice as wide and high as the 1920 x 1080 screen it is meant
    // for.
    FakeMediaBoard::Reply larger;
    larger.body = jpeg(QSize(3840, 2160), Qt::blue);
    QTest::newRow("larger than a tile") << larger << QStringLiteral("background picture refused");
    // A reply with an error code and no picture. The empty text in the last column means that no
    // log line is checked.
    FakeMediaBoard::Reply missing;
    missing.code = 2;
    QTest::newRow("not held") << missing << QString();
}

// The board answers for the first screen with a picture that cannot be a tile, or with none:
// that screen shows nothing, the other screens' tiles are still fetched and kept.
void tst_EditWindowWall::backgroundTileRefusedByOthers()
{
    QFETCH(FakeMediaBoard::Reply, first);
    QFETCH(QString, logged);
    FakeChassis::Group wall = WallFixture::wall(0, QStringLiteral("Screen 1"), 2, 2, {0, 1, 4, 6});
    wall.bkgValid = true;
    setWall(wall, {WallFixture::window(0, 0, 0, 13, 0, 0, 1920, 1080, 0x14)});
    FakeMediaBoard *board = m_harness->board();
    FakeMediaBoard::Reply picture;
    picture.body = jpeg(QSize(1920, 1080), Qt::red);
    // The standing reply serves the requests once the queued one has been used, so the first
    // screen gets the bad answer and the three others a good tile.
    board->setReply(3, 1, picture);
    board->queueReply(3, 1, first);
    // The folder is removed and not made again, so the page has to create it when it stores the
    // tiles.
    QDir(tileFolder()).removeRecursively();
    board->clearFrames();
    LogCapture log;
    QVERIFY(m_harness->reload());
    // All four screens are asked for: a bad answer does not end the fetching, whereas silence
    // does.
    QCOMPARE(board->frames(3).size(), 4);
    if (!logged.isEmpty())
        QVERIFY(log.contains(logged, QtWarningMsg));
    const QList<UICanvasScreenItem *> screens = m_harness->screenItems();
    QCOMPARE(screens.size(), 4);
    QVERIFY(screens.at(0)->pixmap().isNull());
    for (int k = 1; k < 4; ++k)
        QCOMPARE(screens.at(k)->pixmap().size(), QSize(1920, 1080));
    // The first tile is not kept, but its number 0 stays taken: the next screen is still tile 1. A
    // screen without an output differs in this, as it gets no number.
    QCOMPARE(QDir(tileFolder()).entryList(QDir::Files, QDir::Name), (QStringList{"0_1_1.jpg", "0_2_4.jpg", "0_3_6.jpg"}));
    TestSupport::saveScreenshot(m_harness->window(),
                                QStringLiteral("background_tile_refused_%1").arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_')));
    board->clearScript();
}

// The screens' property nodes hold each cell's place and size, as their panel shows them.
void tst_EditWindowWall::screenNodesCarryCellSize()
{
    FakeChassis::Group wall = WallFixture::wall(0, QStringLiteral("Screen 1"), 1, 2, {0, 1});
    // The second cell gets a size other than the usual 1920 x 1080, which shows that the values
    // come from the record. Its left edge stays at 1920, the width of the first cell.
    wall.cells[1].w = 2560;
    wall.cells[1].h = 1440;
    setWall(wall, {});
    const QList<UICanvasScreenItem *> screens = m_harness->screenItems();
    QCOMPARE(screens.size(), 2);
    const QList<QRect> cells{QRect(0, 0, 1920, 1080), QRect(1920, 0, 2560, 1440)};
    for (int k = 0; k < screens.size(); ++k) {
        NDNodeBase *node = screens.at(k)->getCurrentNode();
        const QRect attributes(node->getAttribute(QStringLiteral("xPt"))->getValue().toInt(),
                               node->getAttribute(QStringLiteral("yPt"))->getValue().toInt(),
                               node->getAttribute(QStringLiteral("width"))->getValue().toInt(),
                               node->getAttribute(QStringLiteral("height"))->getValue().toInt());
        QCOMPARE(attributes, cells.at(k));
        QCOMPARE(screens.at(k)->size(), cells.at(k).size());
    }
}

// The Configuration tab takes the canvas: the page's window items leave it; back on the
// Programming tab the wall is drawn again.
void tst_EditWindowWall::canvasHandedOver()
{
    setWall(WallFixture::wall(0, QStringLiteral("Screen 1"), 2, 2, {0, 1, 4, 6}),
            {WallFixture::window(0, 0, 0, 1, 0, 0, 960, 540)});
    EditWindow *page = m_harness->editWindow();
    QVERIFY(m_harness->showTab(QStringLiteral("Configuration")));
    // With no canvas of its own, the page has nothing on which a report could be drawn.
    QVERIFY(!page->getCurrentCanvasView());
    QVERIFY(m_harness->names(QStringLiteral("WindowNode")).isEmpty());
    // Reports while another page holds the canvas change nothing on it.
    m_harness->chassis()->acceptFromOther("{Wopen:1,1,5,3,0,100,100,960,540}");
    // Waits for the link's cache to hold the second window. Without this the next check could pass
    // before the report had arrived.
    QTRY_COMPARE(int(ProcLinkManage::getInstance()->getWindowInfoList().size()), 2);
    QVERIFY(m_harness->names(QStringLiteral("WindowNode")).isEmpty());

    QVERIFY(m_harness->showTab(QStringLiteral("Programming")));
    QCOMPARE(page->getCurrentCanvasView(), m_harness->view());
    QVERIFY(m_harness->waitForWall());
    // Window 1 was opened while the canvas was away and appears now, as the wall is drawn from the
    // cache; the source 3 of the report reads s2.
    QTRY_COMPARE(itemRecords(*m_harness), (QStringList{"0/0/z0/s1/c-1/0,0,960x540/---/r1", "0/1/z1/s2/c-1/100,100,960x540/---/r1"}));
    QCOMPARE(m_harness->lines(), QStringList());
}

QTEST_MAIN(tst_EditWindowWall)
#include "tst_EditWindowWall.moc"
