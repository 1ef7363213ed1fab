// The matrix routing page against the simulated chassis in matrix mode: the tile layout with
// and without output splicing (a whole-wall tile, a spliced tile beside single tiles, cards
// with gaps), routing by dropping, clicking and closing with the exact "{V:" lines, refusals,
// another client's routing, the bulk actions (close all, one to all, one to one with its
// read-back) and the splicing dialog.
#include "MatrixTest.h"

#include "LogCapture.h"
#include "Shell/MainWindow.h"
#include "Matrix/MatrixSplicingConfigDialog.h"
#include "Common/MessageBoxDialog.h"
#include "ModalAnswer.h"
#include "ui_MatrixSplicingConfigWidget.h"
#include "UndoCmdCore.h"
#include "ui_MatrixWindow.h"

#include <TinyTabWidget.h>

#include <QLabel>
#include <QUndoStack>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

using namespace MatrixTest;

namespace {

// The default of 12 is the full set of outputs, so a single text can be compared with what all
// twelve windows or outputs show.
QStringList repeated(const QString &text, int count = 12)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << text;
    return list;
}

} // namespace

// One logged-in harness serves all the tests, so chassis and page state would carry over; init()
// puts back full output cards, no splicing and no routing before each test function and each data
// row. The tests compare the whole record of sent lines, mostly without clearing it first, and so
// rely on reloadAndRedraw() in the set-up leaving that record empty. Ports, tiles and clips count
// from 0 in the test code, while ports in the "{V:" lines count from 1.
class tst_MatrixWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void tileLayout_data();
    void tileLayout();
    void tileOfHighestPresentOutputRoutes();
    void redrawRestartsNames();

    void dropRoutes_data();
    void dropRoutes();
    void dropOnSplicedTileNamesFirstOutput();
    void clickRoutesCurrentRow();
    void clickWithoutRowSwitchesOff();
    void closeButton();
    void closeWithoutSourceSendsNothing();
    void refusalsShowToasts_data();
    void refusalsShowToasts();
    void otherClientsRouting();
    void inputCardGone();

    void closeAll();
    void oneToAll();
    void oneToAllNeedsInput();
    void oneToOneReadsRoutingBack();
    void oneToOneKeepsGuessWhenReadFails();

    void splicingDialogLimits();
    void splicingSaveAndCancel_data();
    void splicingSaveAndCancel();
    void splicingRefusedStaysOpen();
    void splicingReportRedraws();

private:
    // The default line switches splicing off, which gives one tile per output.
    void setChassis(const QList<int> &outputTypes, const QString &splicing = QStringLiteral("{Setmode:0,0,0}"));

    std::unique_ptr<PageHarness> m_harness;
};

// Login happens once for the whole class. A failed check here makes Qt Test skip every test
// function, as none could work without the page.
void tst_MatrixWindow::initTestCase()
{
    PageHarness::Options options;
    options.mode = 1;
    options.deviceType = 48; // 12 x 12 ports, 3 card slots a side
    m_harness = std::make_unique<PageHarness>(options);
    // Three four-port cards a side fill every slot, so inputs 0-11 and outputs 0-11 all exist.
    setCards(m_harness->chassis(), {1, 1, 1}, {1, 1, 1});
    QVERIFY(m_harness->login());
    QVERIFY(page());
    QCOMPARE(m_harness->window()->mainTabWidget()->currentWidget(), page());
    QVERIFY(page()->getCurrentCanvasView());
}

void tst_MatrixWindow::init()
{
    setChassis({1, 1, 1});
}

// Output cards of these types, the splicing of a "{Setmode:" line, no routing; read and drawn.
void tst_MatrixWindow::setChassis(const QList<int> &outputTypes, const QString &splicing)
{
    FakeChassis *chassis = m_harness->chassis();
    setCards(chassis, {1, 1, 1}, outputTypes);
    // Splicing goes to 1 x 1 before the wanted line is replayed, so that rows and columns of an
    // earlier test do not linger behind a "{Setmode:0,0,0}". splicingDialogLimits() counts on this
    // when it expects both boxes to start at 1.
    chassis->replay("{Setmode:1,1,1}");
    chassis->replay(splicing.toUtf8());
    // An input of 0 means no signal, and a line without outputs means all of them, so this clears
    // the whole routing at once.
    chassis->replay("{V:0}");
    for (int output = 0; output < 12; ++output)
        chassis->setRoute(output, -1);
    // The changes above are made on the chassis alone; the page shows them only after this reload.
    QVERIFY(reloadAndRedraw(*m_harness));
}

// A tile record holds its numbers, position, size and spliced rows x columns. Single tiles fill a
// grid of whole rows: 4 outputs give 2 x 2, 8 give 4 columns by 2 rows. A spliced tile stands to
// the left of the grid of the remaining outputs and is as large as that whole grid.
void tst_MatrixWindow::tileLayout_data()
{
    QTest::addColumn<QList<int>>("outputTypes");
    QTest::addColumn<QString>("splicing");
    QTest::addColumn<QStringList>("tiles");
    QTest::addColumn<QSizeF>("scene");

    QTest::newRow("8 outputs") << QList<int>{1, 1, 0} << "{Setmode:0,0,0}"
                               << QStringList{"0:0 0,0 1920x1080 1x1",       "1:1 1920,0 1920x1080 1x1",
                                              "2:2 3840,0 1920x1080 1x1",    "3:3 5760,0 1920x1080 1x1",
                                              "4:4 0,1080 1920x1080 1x1",    "5:5 1920,1080 1920x1080 1x1",
                                              "6:6 3840,1080 1920x1080 1x1", "7:7 5760,1080 1920x1080 1x1"}
                               << QSizeF(7680, 2160);
    QTest::newRow("4 outputs: 2 x 2") << QList<int>{1, 0, 0} << "{Setmode:0,0,0}"
                                      << QStringList{"0:0 0,0 1920x1080 1x1", "1:1 1920,0 1920x1080 1x1",
                                                     "2:2 0,1080 1920x1080 1x1", "3:3 1920,1080 1920x1080 1x1"}
                                      << QSizeF(3840, 2160);
    // All twelve outputs are in the splice, so no grid is left to take a size from and the tile
    // has the plain 1920 x 1080.
    QTest::newRow("whole wall 3 x 4") << QList<int>{1, 1, 1} << "{Setmode:1,3,4}"
                                      << QStringList{"0:0 0,0 1920x1080 3x4"} << QSizeF(1920, 1080);
    // The splice takes outputs 0-3. The other eight make a grid of 4 x 1920 by 2 x 1080, so the
    // spliced tile is 7680 x 2160 and the single tiles start at x 7680.
    QTest::newRow("spliced 2 x 2 and 8 single") << QList<int>{1, 1, 1} << "{Setmode:1,2,2}"
                                                << QStringList{"0:0 0,0 7680x2160 2x2",
                                                               "4:4 7680,0 1920x1080 1x1",
                                                               "5:5 9600,0 1920x1080 1x1",
                                                               "6:6 11520,0 1920x1080 1x1",
                                                               "7:7 13440,0 1920x1080 1x1",
                                                               "8:8 7680,1080 1920x1080 1x1",
                                                               "9:9 9600,1080 1920x1080 1x1",
                                                               "10:10 11520,1080 1920x1080 1x1",
                                                               "11:11 13440,1080 1920x1080 1x1"}
                                                << QSizeF(15360, 2160);
    // Ten outputs are spliced and two remain, yet the grid is filled up to 2 x 2. Tiles 12 and 13
    // therefore lie past the last output, 11.
    QTest::newRow("spliced 2 x 4 and a gap tile") << QList<int>{1, 1, 1} << "{Setmode:1,2,5}"
                                                  << QStringList{"0:0 0,0 3840x2160 2x5",
                                                                 "10:10 3840,0 1920x1080 1x1",
                                                                 "11:11 5760,0 1920x1080 1x1",
                                                                 "12:12 3840,1080 1920x1080 1x1",
                                                                 "13:13 5760,1080 1920x1080 1x1"}
                                                  << QSizeF(7680, 2160);
    QTest::newRow("1 x 1 draws no spliced tile") << QList<int>{1, 0, 0} << "{Setmode:1,1,1}"
                                                 << QStringList{"0:0 0,0 1920x1080 1x1", "1:1 1920,0 1920x1080 1x1",
                                                                "2:2 0,1080 1920x1080 1x1",
                                                                "3:3 1920,1080 1920x1080 1x1"}
                                                 << QSizeF(3840, 2160);
    QTest::newRow("no outputs") << QList<int>{0, 0, 0} << "{Setmode:0,0,0}" << QStringList() << QSizeF(0, 0);
    // The spliced tile is drawn from the splicing alone, even when no output card is plugged.
    QTest::newRow("no outputs, splicing on") << QList<int>{0, 0, 0} << "{Setmode:1,2,2}"
                                             << QStringList{"0:0 0,0 1920x1080 2x2"} << QSizeF(1920, 1080);
    // Three 4K output cards lack positions 1 and 3: six port records, present ports up to 10.
    QTest::newRow("4K cards with gaps") << QList<int>{17, 17, 17} << "{Setmode:0,0,0}"
                                        << QStringList{"0:0 0,0 1920x1080 1x1",       "1:1 1920,0 1920x1080 1x1",
                                                       "2:2 3840,0 1920x1080 1x1",    "3:3 5760,0 1920x1080 1x1",
                                                       "4:4 0,1080 1920x1080 1x1",    "5:5 1920,1080 1920x1080 1x1",
                                                       "6:6 3840,1080 1920x1080 1x1", "7:7 5760,1080 1920x1080 1x1",
                                                       "8:8 0,2160 1920x1080 1x1",    "9:9 1920,2160 1920x1080 1x1",
                                                       "10:10 3840,2160 1920x1080 1x1",
                                                       "11:11 5760,2160 1920x1080 1x1"}
                                        << QSizeF(7680, 3240);
}

void tst_MatrixWindow::tileLayout()
{
    QFETCH(QList<int>, outputTypes);
    QFETCH(QString, splicing);
    QFETCH(QStringList, tiles);
    QFETCH(QSizeF, scene);

    setChassis(outputTypes, splicing);
    QCOMPARE(tileRecords(*m_harness), tiles);
    QCOMPARE(m_harness->view()->sceneRect().size(), scene);
    // One window per tile, on the tile, above every tile, in tile order.
    const QList<UICanvasWindowItem *> windows = page()->windowItems();
    const QList<UICanvasScreenItem *> screens = m_harness->screenItems();
    // Equal sizes are checked first because the loop uses one index for both lists.
    QCOMPARE(windows.size(), screens.size());
    for (int i = 0; i < windows.size(); ++i) {
        const NET_SDK::WINDOW_INFO info = windows.at(i)->getWindowInfo();
        const NET_SDK::SCREEN_MAP_INFO cell = screens.at(i)->getScreenMapInfo();
        // A window carries the output number of its tile, which for a spliced tile is the first
        // output of the splice.
        QCOMPARE(info.windowIndex, cell.outch);
        QCOMPARE(QRect(info.x, info.y, info.w, info.h), QRect(cell.x, cell.y, cell.w, cell.h));
        // The lowest window has a z value of 1, for tile 0, and each later one lies one higher.
        QCOMPARE(windows.at(i)->zValue(), cell.index + 1.0);
        QCOMPARE(windows.at(i)->property("rowCount").toInt(), screens.at(i)->rowCount());
        QVERIFY(windows.at(i)->isMatrix());
        QVERIFY(screens.at(i)->isMatrix());
    }
    // The view fits the tiles, never above 1:1.
    QVERIFY(m_harness->view()->transform().m11() <= 1.0);
}

// With 4K cards only positions 0 and 2 of each group of four exist. Output 10 is position 2 of the
// third card and can be routed; output 9 is position 1 of the same card and has a tile but no
// port.
void tst_MatrixWindow::tileOfHighestPresentOutputRoutes()
{
    setChassis({17, 17, 17});
    QVERIFY(dropInput(*m_harness, 2, -1, 10));
    QCOMPARE(m_harness->lines(), QStringList{"{V:3,11}"});
    QTRY_COMPARE(windowOf(10)->getWindowInfo().source, 2);
    QCOMPARE(m_harness->chassis()->routing().value(10), 2);
    // A tile whose output the card lacks sends nothing.
    m_harness->clearLines();
    // The result of the drop is left unchecked here, since only the absence of a line and of a
    // source matters.
    dropInput(*m_harness, 2, -1, 9);
    clickTile(*m_harness, 9);
    QCOMPARE(m_harness->lines(), QStringList());
    QCOMPARE(windowOf(9)->getWindowInfo().source, -1);
}

// Redrawing must remove the old nodes and start their numbering again. Otherwise the names would
// run on past WindowNode_11 and the node count would grow with each of the five redraws.
void tst_MatrixWindow::redrawRestartsNames()
{
    const QStringList before = m_harness->names(QStringLiteral("WindowNode"));
    QCOMPARE(before.first(), QStringLiteral("WindowNode_0"));
    const int nodes = m_harness->canvas()->getAllNodeNames().size();
    for (int i = 0; i < 5; ++i)
        page()->redraw();
    QCOMPARE(m_harness->names(QStringLiteral("WindowNode")), before);
    QCOMPARE(m_harness->canvas()->getAllNodeNames().size(), nodes);
    // Nothing is previewed: re-attaching live video changes nothing.
    page()->refreshPreview();
    QCOMPARE(page()->windowItems().size(), before.size());
    // No undo step takes a tile or window back.
    QCOMPARE(m_harness->canvas()->getCurrentUndoCmdCore()->undoStack()->count(), 0);
}

// A clip of -1 stands for the whole input and 0 for its first clip. Port 2 on tile 5 becomes
// "{V:3,6}", each number raised by one.
void tst_MatrixWindow::dropRoutes_data()
{
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("clip");
    QTest::addColumn<int>("tile");
    QTest::addColumn<QString>("line");

    QTest::newRow("input 3 on tile 6") << 2 << -1 << 5 << "{V:3,6}";
    // The clip leaves no trace in the line: input 1 is sent as 2, just as if its own row had been
    // dropped.
    QTest::newRow("clip of input 2 on tile 1") << 1 << 0 << 0 << "{V:2,1}";
    QTest::newRow("input 12 on tile 12") << 11 << -1 << 11 << "{V:12,12}";
}

void tst_MatrixWindow::dropRoutes()
{
    QFETCH(int, port);
    QFETCH(int, clip);
    QFETCH(int, tile);
    QFETCH(QString, line);

    // The clip has to exist on the chassis and be read by the page before its row can be dragged;
    // the rows without a clip are not affected by it.
    m_harness->chassis()->setClip(1, 0, 0, 0, 960, 540);
    QVERIFY(reloadAndRedraw(*m_harness));
    QVERIFY(dropInput(*m_harness, port, clip, tile));
    QCOMPARE(m_harness->lines(), QStringList{line});
    QCOMPARE(windowOf(tile)->getWindowInfo().source, port);
    // A drop never changes the clip the window keeps.
    QCOMPARE(windowOf(tile)->getWindowInfo().cropIndex, -2);
    QCOMPARE(m_harness->chassis()->routing().value(tile), port);
}

// Only the first output of the splice is named, although the tile covers outputs 0-3.
void tst_MatrixWindow::dropOnSplicedTileNamesFirstOutput()
{
    setChassis({1, 1, 1}, QStringLiteral("{Setmode:1,2,2}"));
    QVERIFY(dropInput(*m_harness, 4, -1, 0));
    QCOMPARE(m_harness->lines(), QStringList{"{V:5,1}"});
    QCOMPARE(windowOf(0)->getWindowInfo().source, 4);
}

// A click compares the chosen input and clip with those the window holds and sends a line only
// when they differ. The record is not cleared in between, so the later comparisons also prove that
// nothing extra was sent.
void tst_MatrixWindow::clickRoutesCurrentRow()
{
    chooseRow(inputRow(1));
    clickTile(*m_harness, 3);
    QCOMPARE(m_harness->lines(), QStringList{"{V:2,4}"});
    QCOMPARE(windowOf(3)->getWindowInfo().source, 1);
    // The row of a whole input has clip -1, which replaces the -2 from the redraw.
    QCOMPARE(windowOf(3)->getWindowInfo().cropIndex, -1);
    // The same input and clip again: nothing more.
    clickTile(*m_harness, 3);
    QCOMPARE(m_harness->lines(), QStringList{"{V:2,4}"});
    // Another input on the same tile.
    chooseRow(inputRow(6));
    clickTile(*m_harness, 3);
    QCOMPARE(m_harness->lines(), (QStringList{"{V:2,4}", "{V:7,4}"}));
    QCOMPARE(windowOf(3)->getWindowInfo().source, 6);
}

void tst_MatrixWindow::clickWithoutRowSwitchesOff()
{
    m_harness->chassis()->setRoute(2, 5);
    QVERIFY(reloadAndRedraw(*m_harness));
    QCOMPARE(windowOf(2)->getWindowInfo().source, 5);
    // The root row: no input.
    chooseRow(inputs()->videoInputsItem());
    // The root row reports index -1, which the click turns into input 0 of the line, meaning off.
    QCOMPARE(page()->leftWidget()->getSelectSignal().value("index").toInt(), -1);
    clickTile(*m_harness, 2);
    QCOMPARE(m_harness->lines(), QStringList{"{V:0,3}"});
    QCOMPARE(windowOf(2)->getWindowInfo().source, -1);
    QCOMPARE(m_harness->chassis()->routing().value(2), -1);
    // The window has no source any more, so a second click with the same row changes nothing and
    // sends nothing.
    clickTile(*m_harness, 2);
    QCOMPARE(m_harness->lines(), QStringList{"{V:0,3}"});
}

void tst_MatrixWindow::closeButton()
{
    m_harness->chassis()->setRoute(4, 3);
    QVERIFY(reloadAndRedraw(*m_harness));
    UICanvasWindowItem *item = windowOf(4);
    QCOMPARE(item->getWindowInfo().source, 3);
    // The close button gets its rectangle with the painting of the window, so a repaint is
    // requested and the rectangle awaited before its centre is used as the click point.
    m_harness->view()->viewport()->update();
    QTRY_VERIFY(!item->closeButtonRect().isEmpty());
    const QPointF at = item->mapToScene(item->closeButtonRect().center());
    QTest::mouseClick(m_harness->view()->viewport(), Qt::LeftButton, Qt::NoModifier, m_harness->viewPoint(at));
    QTRY_COMPARE(m_harness->lines(), QStringList{"{V:0,5}"});
    // The window is looked up afresh, so the check does not depend on the earlier item still being
    // the one on the page.
    QTRY_COMPARE(windowOf(4)->getWindowInfo().source, -1);
    QCOMPARE(m_harness->chassis()->routing().value(4), -1);
}

void tst_MatrixWindow::closeWithoutSourceSendsNothing()
{
    QCOMPARE(windowOf(1)->getWindowInfo().source, -1);
    // The canvas signal is emitted directly, which reaches the page's close handling without
    // needing a button to click.
    emit m_harness->canvas()->preCloseWindow(windowOf(1));
    QCOMPARE(m_harness->lines(), QStringList());
}

void tst_MatrixWindow::refusalsShowToasts_data()
{
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<QString>("toast");

    QTest::newRow("drop") << "drop" << "切换信号源失败！";
    QTest::newRow("click") << "click" << "切换信号源失败！";
    QTest::newRow("close") << "close" << "关闭输出信号失败！";
    QTest::newRow("close all") << "close all" << "关闭输出信号失败！";
    QTest::newRow("one to all") << "one to all" << "一切所有失败！";
    QTest::newRow("one to one") << "one to one" << "切换失败！";
}

// A refused command must leave both the page and the chassis as they were, and tell the operator
// by toast and log.
void tst_MatrixWindow::refusalsShowToasts()
{
    QFETCH(QString, gesture);
    QFETCH(QString, toast);

    // Input 7 on output 0 gives each gesture something to change: the chosen row is input 2, and
    // the close gestures need a source to switch off.
    m_harness->chassis()->setRoute(0, 7);
    QVERIFY(reloadAndRedraw(*m_harness));
    const QStringList before = sources();
    // The refusal is armed after the reload, so that the gesture is what meets it.
    m_harness->chassis()->refuseNext("V");
    LogCapture log;
    chooseRow(inputRow(2));
    if (gesture == "drop")
        QVERIFY(dropInput(*m_harness, 2, -1, 0));
    else if (gesture == "click")
        clickTile(*m_harness, 0);
    else if (gesture == "close")
        emit m_harness->canvas()->preCloseWindow(windowOf(0));
    else if (gesture == "close all")
        page()->ui()->pushButtonClear->click();
    else if (gesture == "one to all")
        page()->ui()->pushButtonOneToAll->click();
    else
        page()->ui()->pushButtonOneByOne->click();
    // One line holds for "one to one" as well: once "{V:#}" is refused, the routing is not read
    // back with "{Qstatus}".
    QCOMPARE(m_harness->lines().size(), 1);
    QTRY_COMPARE(m_harness->toastText(), toast);
    QVERIFY(log.contains(toast));
    QCOMPARE(sources(), before);
    QCOMPARE(m_harness->chassis()->routing().value(0), 7);
}

// Input 4 to outputs 2 and 3 in the line is input 3 on windows 1 and 2 here; window 3 stays empty.
// The page takes over such reports without a reload and without sending anything itself.
void tst_MatrixWindow::otherClientsRouting()
{
    m_harness->chassis()->acceptFromOther("{V:4,2,3}");
    QTRY_COMPARE(windowOf(1)->getWindowInfo().source, 3);
    QCOMPARE(windowOf(2)->getWindowInfo().source, 3);
    QCOMPARE(windowOf(3)->getWindowInfo().source, -1);
    m_harness->chassis()->acceptFromOther("{V:0,2}");
    QTRY_COMPARE(windowOf(1)->getWindowInfo().source, -1);
    QCOMPARE(m_harness->lines(), QStringList());
}

void tst_MatrixWindow::inputCardGone()
{
    // Input 9 is position 1 of the card in slot 2 (2 x 4 + 1), the slot that is emptied below.
    m_harness->chassis()->setRoute(0, 9);
    QVERIFY(reloadAndRedraw(*m_harness));
    QCOMPARE(windowOf(0)->getWindowInfo().source, 9);
    m_harness->chassis()->plugCard(true, 2, 0);
    QTRY_COMPARE(windowOf(0)->getWindowInfo().source, -1);
}

void tst_MatrixWindow::closeAll()
{
    // Every output gets its own input, so a window or output left out by the single "{V:0}" would
    // show up.
    for (int output = 0; output < 12; ++output)
        m_harness->chassis()->setRoute(output, output);
    QVERIFY(reloadAndRedraw(*m_harness));
    page()->ui()->pushButtonClear->click();
    QCOMPARE(m_harness->lines(), QStringList{"{V:0}"});
    // Each text is the source, a slash and the clip, so this is no input with the clip value of a
    // fresh redraw.
    QCOMPARE(sources(), repeated(QStringLiteral("-1/-2")));
    QCOMPARE(chassisRouting(m_harness->chassis(), 12), repeated(QStringLiteral("-")));
}

void tst_MatrixWindow::oneToAll()
{
    m_harness->chassis()->setRoute(3, 1);
    QVERIFY(reloadAndRedraw(*m_harness));
    // A clip row routes its input; the clip is not sent.
    m_harness->chassis()->setClip(5, 0, 0, 0, 960, 540);
    QVERIFY(reloadAndRedraw(*m_harness));
    chooseRow(inputRow(5, 0));
    page()->ui()->pushButtonOneToAll->click();
    // Without an output number the line addresses all outputs; input 5 is sent as 6.
    QCOMPARE(m_harness->lines(), QStringList{"{V:6}"});
    QCOMPARE(sources(), repeated(QStringLiteral("5/-2")));
    QCOMPARE(chassisRouting(m_harness->chassis(), 12), repeated(QStringLiteral("5")));
}

// With the root row chosen there is no input to send, so the page answers with a toast before any
// line goes out.
void tst_MatrixWindow::oneToAllNeedsInput()
{
    chooseRow(inputs()->videoInputsItem());
    page()->ui()->pushButtonOneToAll->click();
    QCOMPARE(m_harness->lines(), QStringList());
    QTRY_COMPARE(m_harness->toastText(), QStringLiteral("请选择信号源！"));
}

void tst_MatrixWindow::oneToOneReadsRoutingBack()
{
    // 4K input cards lack positions 1 and 3: the link's guess (output k to the k-th input
    // record) differs from the processor's rule (output k to input k when there is one).
    setCards(m_harness->chassis(), {17, 17, 1}, {});
    QVERIFY(reloadAndRedraw(*m_harness));
    page()->ui()->pushButtonOneByOne->click();
    // The second line is the read-back. For output 1 the guess would be input 2, the second
    // record, while the processor leaves it off because input 1 does not exist.
    QCOMPARE(m_harness->lines(), (QStringList{"{V:#}", "{Qstatus}"}));
    QCOMPARE(chassisRouting(m_harness->chassis(), 12),
             (QStringList{"0", "-", "2", "-", "4", "-", "6", "-", "8", "9", "10", "11"}));
    QStringList shown;
    for (UICanvasWindowItem *item : page()->windowItems())
        shown << QString::number(item->getWindowInfo().source);
    QCOMPARE(shown, (QStringList{"0", "-1", "2", "-1", "4", "-1", "6", "-1", "8", "9", "10", "11"}));
    setCards(m_harness->chassis(), {1, 1, 1}, {});
}

void tst_MatrixWindow::oneToOneKeepsGuessWhenReadFails()
{
    setCards(m_harness->chassis(), {17, 17, 1}, {});
    QVERIFY(reloadAndRedraw(*m_harness));
    // Only the read-back is refused, not the switching itself. It is scripted after the reload so
    // that the button's own "{Qstatus}" gets this answer.
    m_harness->fake()->script("Qstatus", {FakeResponse::send(FakeProcessor::echo("{Qstatus}", 0, "refused"))});
    LogCapture log;
    page()->ui()->pushButtonOneByOne->click();
    QCOMPARE(m_harness->lines(), (QStringList{"{V:#}", "{Qstatus}"}));
    QVERIFY(log.contains(QStringLiteral("routing not read back")));
    // Input records 0, 2, 4, 6, 8, 9, 10, 11 in turn over the twelve outputs.
    QStringList shown;
    for (UICanvasWindowItem *item : page()->windowItems())
        shown << QString::number(item->getWindowInfo().source);
    // Eight records for twelve outputs start over at output 8: output 5 shows record 5, input 9,
    // and output 8 shows record 0, input 0.
    QCOMPARE(shown, (QStringList{"0", "2", "4", "6", "8", "9", "10", "11", "0", "2", "4", "6"}));
    setCards(m_harness->chassis(), {1, 1, 1}, {});
}

// ---------------------------------------------------------------- splicing dialog

void tst_MatrixWindow::splicingDialogLimits()
{
    // The device type gives 12 outputs.
    MatrixSplicingConfigDialog dialog;
    Ui::MatrixSplicingConfigWidget *ui = dialog.configWidget()->ui();
    QCOMPARE(ui->spinBoxRow->value(), 1);
    QCOMPARE(ui->spinBoxCol->value(), 1);
    ui->spinBoxRow->setValue(3);
    ui->spinBoxCol->setValue(5);
    QCOMPARE(ui->spinBoxCol->value(), 4);
    ui->spinBoxRow->setValue(4);
    QCOMPARE(ui->spinBoxRow->value(), 3);
    ui->spinBoxRow->setValue(1);
    ui->spinBoxCol->setValue(99);
    QCOMPARE(ui->spinBoxCol->value(), 12);
    // Changing the boxes sends nothing; a line goes out only with a button of the dialog.
    QCOMPARE(m_harness->lines(), QStringList());
}

void tst_MatrixWindow::splicingSaveAndCancel_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("tiles");

    // Six outputs go into the spliced tile. The six others fill up a 4 x 2 grid of eight tiles,
    // which makes nine in all.
    QTest::newRow("save 2 x 3") << "pushButtonOk" << 2 << 3 << "{Setmode:1,2,3}" << 9;
    QTest::newRow("save 1 x 1") << "pushButtonOk" << 1 << 1 << "{Setmode:1,1,1}" << 12;
    // The 2 x 3 typed in is dropped: the cancel button sends the line that switches splicing off.
    QTest::newRow("cancel splicing") << "pushButtonCancel" << 2 << 3 << "{Setmode:0,0,0}" << 12;
}

void tst_MatrixWindow::splicingSaveAndCancel()
{
    QFETCH(QString, button);
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(QString, line);
    QFETCH(int, tiles);

    m_harness->chassis()->setRoute(0, 4);
    QVERIFY(reloadAndRedraw(*m_harness));
    bool opened = false;
    // The answer has to be registered before the button is clicked, because the click returns only
    // after the modal dialog has closed.
    TestSupport::answerModal<MatrixSplicingConfigDialog>([&](MatrixSplicingConfigDialog *dialog) {
        Ui::MatrixSplicingConfigWidget *ui = dialog->configWidget()->ui();
        // The values are entered only the first time, so a repeated call would just press the
        // button again.
        if (!opened) {
            opened = true;
            ui->spinBoxRow->setValue(rows);
            ui->spinBoxCol->setValue(columns);
        }
        dialog->findChild<QPushButton *>(button)->click();
    });
    page()->ui()->pushButtonSettings->click();
    QVERIFY(opened);
    QCOMPARE(m_harness->lines(), QStringList{line});
    QCOMPARE(m_harness->screenItems().size(), tiles);
    const NET_SDK::PDEV_INFO device = ProcLinkManage::getInstance()->getDevInfo(false);
    // Splicing counts as on after saving 1 x 1 too, although that draws only single tiles.
    QCOMPARE(device->join, button == "pushButtonOk");
    if (line.startsWith("{Setmode:1,2,3")) {
        QCOMPARE(tileRecords(*m_harness).first(), QStringLiteral("0:0 0,0 7680x2160 2x3"));
        QCOMPARE(windowOf(0)->getWindowInfo().source, 4);
        // Input 4 was routed to output 0 alone before the save. Output 5, the last of the six
        // spliced ones, now carries it as well.
        QCOMPARE(m_harness->chassis()->routing().value(5), 4);
    }
}

void tst_MatrixWindow::splicingRefusedStaysOpen()
{
    m_harness->chassis()->refuseNext("Setmode");
    QStringList boxes;
    bool stillOpen = false;
    // Two answers are in place at once: this one for the message box that opens on top of the
    // splicing dialog, the next for the dialog itself.
    TestSupport::answerModal<MessageBoxDialog>([&](MessageBoxDialog *box) {
        boxes << box->findChild<QLabel *>(QStringLiteral("labelMsg"))->text();
        // The box's parent window tells whether the splicing dialog is still there behind it when
        // the refusal is shown.
        stillOpen = qobject_cast<MatrixSplicingConfigDialog *>(box->parentWidget()->window()) != nullptr;
        box->accept();
    });
    int clicks = 0;
    TestSupport::answerModal<MatrixSplicingConfigDialog>([&](MatrixSplicingConfigDialog *dialog) {
        // First Save (refused, the box shows), then close the frame.
        if (clicks++ == 0)
            dialog->configWidget()->ui()->pushButtonOk->click();
        else
            dialog->reject();
    });
    page()->ui()->pushButtonSettings->click();
    QCOMPARE(boxes, QStringList{"设置失败！"});
    QVERIFY(stillOpen);
    // The boxes were left at 1 x 1, and closing the dialog by its frame adds no line, unlike the
    // cancel button.
    QCOMPARE(m_harness->lines(), QStringList{"{Setmode:1,1,1}"});
    QCOMPARE(m_harness->screenItems().size(), 12);
}

// A splicing change reported by the chassis redraws the page by itself: all twelve outputs merge
// into one tile with one window.
void tst_MatrixWindow::splicingReportRedraws()
{
    m_harness->chassis()->acceptFromOther("{Setmode:1,3,4}");
    QTRY_COMPARE(tileRecords(*m_harness), QStringList{"0:0 0,0 1920x1080 3x4"});
    QCOMPARE(page()->windowItems().size(), 1);
    QCOMPARE(m_harness->lines(), QStringList());
}

// QTEST_MAIN supplies a main() with the application object that widgets need. The moc output is
// included after it because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(tst_MatrixWindow)
#include "tst_MatrixWindow.moc"
