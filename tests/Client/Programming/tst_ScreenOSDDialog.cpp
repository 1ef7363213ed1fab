// The wall caption against the simulated chassis and the fake media board: the caption item
// and its placement on the canvas, the dialog's upload with its wire lines and slices, every
// failure point leaving the wall's windows open, Apply, and the text the operator types.
#include "OverlayTest.h"
#include "ProgrammingTest.h"
#include "WallFixture.h"

#include "Programming/CaptionPicture.h"
#include "Common/CustomFontDialog.h"
#include "FakeMediaBoard.h"
#include "FakeProcessor.h"
#include "HisiCommunication.h"
#include "Preview/PreviewManage.h"
#include "Programming/ScreenBKGDialog.h"
#include "Programming/ScreenOSDDialog.h"
#include "UICanvasTextItem.h"
#include "ui_ScreenBKGDialog.h"
#include "ui_ScreenOSDDialog.h"

#include <QComboBox>
#include <QFontDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

using namespace ProgrammingTest;
using namespace OverlayTest;
using Window = FakeChassis::Window;

namespace {

// A caption parameter line of group 1 as a client sends it.
QByteArray captionLine(const QString &content, int x, int y, int w, int h, bool uploaded, int width = 1024,
                       int height = 120)
{
    // The first value counts UTF-8 bytes, not characters: "News" gives 4, while a caption of two
    // Chinese characters gives 6. An empty caption gives 0 followed by an empty field, which is
    // how setWall clears the wall.
    const QStringList values{QString::number(content.toUtf8().size()), content, QStringLiteral("DejaVu Sans"),
                             QStringLiteral("48"), QStringLiteral("0"), QString::number(x), QString::number(y),
                             QString::number(w), QString::number(h), uploaded ? "1" : "0", "1", "1", "0", "0",
                             "255", "255", "255", "0", "0", "255", QString::number(width), QString::number(height),
                             "1", "0"};
    return "{Otextpara:" + values.join(',').toUtf8() + "}";
}

} // namespace

// The tests share one logged-in harness and the client's singletons, so a test that changes a
// singleton has to put it back. Qt Test calls init before each test function and each data row,
// which gives every row a fresh wall with two windows and no caption.
class tst_ScreenOSDDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void captionOverlap_data();
    void captionOverlap();
    void hiddenCaptionLeavesCanvas();
    void buttonsNeedAdvancedCard();
    void upload();
    void uploadFailureReopensWindows_data();
    void uploadFailureReopensWindows();
    void reopenTriesEveryWindow();
    void pausesLivePreview();
    void refusedBeforeSending_data();
    void refusedBeforeSending();
    void applyRoundsAndDirection_data();
    void applyRoundsAndDirection();
    void typedText();
    void longReportedCaption();
    void fontSizeBounded_data();
    void fontSizeBounded();
    void serialLinkCannotUpload();

private:
    // Replaces the wall, its windows and its caption, then has the page load them again. It also
    // drops scripted board replies, so a test must queue its refusals after this call.
    void setWall(const FakeChassis::Group &wall, const QList<Window> &windows);
    // Types the caption and presses Upload; the boxes' texts.
    QStringList uploadText(ScreenOSDDialog &dialog, const QString &text);
    // On a wall of 2 x 2 screens of 1920 x 1080 the first window lies on the top left screen. The
    // second runs from 2000,1200 to 2960,1740 and so lies wholly on the bottom right one.
    QList<Window> twoWindows() const
    {
        return {WallFixture::window(0, 0, 0, 1, 0, 0, 960, 540), WallFixture::window(0, 1, 1, 2, 2000, 1200, 960, 540)};
    }

    // Created once in initTestCase and kept for the whole run.
    std::unique_ptr<PageHarness> m_harness;
};

void tst_ScreenOSDDialog::initTestCase()
{
    PageHarness::Options options;
    // The caption and background buttons are enabled only with the advanced card, and
    // buttonsNeedAdvancedCard expects them enabled from the start.
    options.advanced = true;
    m_harness = std::make_unique<PageHarness>(options);
    WallFixture::standard(m_harness->chassis());
    // A failure in initTestCase makes Qt Test skip the test functions, so none of them has to
    // check the login again.
    QVERIFY(m_harness->login());
    QVERIFY(HisiCommunication::getInstance()->isLogin());
}

void tst_ScreenOSDDialog::init()
{
    setWall(WallFixture::wall(0, QStringLiteral("Screen 1"), 2, 2, {0, 1, 4, 6}), twoWindows());
}

void tst_ScreenOSDDialog::setWall(const FakeChassis::Group &wall, const QList<Window> &windows)
{
    FakeChassis *chassis = m_harness->chassis();
    chassis->setGroup(wall);
    chassis->setCurrentGroup(0);
    chassis->setWindows(windows);
    // No caption on the wall.
    chassis->replay(captionLine(QString(), 0, 0, 0, 0, false));
    m_harness->board()->clearScript();
    m_harness->board()->clearPictures();
    // The chassis must hold its new state before this, because the page takes the wall from it
    // here. A failed QVERIFY returns from setWall only: the two clears below are then skipped and
    // a test that called setWall runs on, already marked as failed.
    QVERIFY(m_harness->reload());
    ProcLinkManage::getInstance()->getScreenOSD(true);
    // Cleared last, so that the traffic of the setup is not counted as lines or frames sent by the
    // test.
    m_harness->clearLines();
    m_harness->board()->clearFrames();
}

QStringList tst_ScreenOSDDialog::uploadText(ScreenOSDDialog &dialog, const QString &text)
{
    Ui::ScreenOSDDialog *ui = dialog.osdWidget()->ui();
    ui->textEdit->setPlainText(text);
    // Created before the click so that it is already collecting when the upload shows its box.
    // Each call has its own list, so a second upload on the same dialog reports only its own
    // boxes.
    Boxes boxes;
    ui->pushButtonUpload->click();
    QCoreApplication::processEvents();
    return boxes.texts;
}

// The caption over the screens of a wall of 1920 x 1080 screens: per screen its output, the
// overlap in the picture, its size, its place on the screen and its top on the wall.
void tst_ScreenOSDDialog::captionOverlap_data()
{
    QTest::addColumn<QRect>("caption");
    QTest::addColumn<QStringList>("groups");
    // The caption spans x 1000 to 3000 and the first screen ends at 1920. Output 1 therefore shows
    // 920 pixels from its own x 1000, and output 2 shows the other 1080, starting 920 pixels into
    // the caption and at its own x 0.
    QTest::newRow("top row") << QRect(1000, 100, 2000, 200)
                             << QStringList{"1,0,0,920,200,1000,100", "2,920,0,1080,200,0,100"};
    // The last value is the top on the wall, 1180, although the caption starts only 100 pixels
    // down the second row of screens. The outputs 5 and 7 are the wall's entries 4 and 6 counted
    // from 1.
    QTest::newRow("second row") << QRect(1000, 1180, 2000, 200)
                                << QStringList{"5,0,0,920,200,1000,1180", "7,920,0,1080,200,0,1180"};
    QTest::newRow("one screen") << QRect(100, 100, 500, 100) << QStringList{"1,0,0,500,100,100,100"};
}

void tst_ScreenOSDDialog::captionOverlap()
{
    QFETCH(QRect, caption);
    QFETCH(QStringList, groups);
    NET_SDK::SCREEN_OSD_INFO info;
    info.uploadFlag = 1;
    info.visible = true;
    info.content = QStringLiteral("Caption");
    info.x = caption.x();
    info.y = caption.y();
    info.w = caption.width();
    info.h = caption.height();
    // The picture is larger than the area it is shown in. The expected groups follow w and h, so
    // in the last row the overlap is 500 x 100 and not a part of 2048 x 200.
    info.width = 2048;
    info.height = 200;
    // The second argument decides whether the caption is also sent to the processor. With false it
    // is only drawn, as hiddenCaptionLeavesCanvas checks.
    m_harness->editWindow()->setScreenOSD(info, true);
    const QStringList names = m_harness->names(QStringLiteral("TextNode"));
    QCOMPARE(names.size(), 1);
    auto *item = qobject_cast<UICanvasTextItem *>(m_harness->canvas()->getCanvasItem(names.first()).data());
    QVERIFY(item);
    QCOMPARE(item->zValue(), 1000.0);
    QVERIFY(!(item->flags() & QGraphicsItem::ItemIsSelectable));
    // The bounds equal the caption's rectangle, so one scene unit is one pixel of the wall.
    QCOMPARE(item->sceneBoundingRect().toRect(), caption);

    const QStringList lines = m_harness->lines().filter(QStringLiteral("{Otextpara:"));
    QCOMPARE(lines.size(), 1);
    // The scene gives the screens in either order; the text holds their count and groups.
    const QString line = lines.first();
    // The comma before the count keeps a longer number from matching: a count of 12 would
    // otherwise end like a count of 2.
    const QString count = QStringLiteral(",%1,").arg(groups.size());
    const QString tail1 = count + groups.join(',') + '}';
    QStringList reversed = groups;
    std::reverse(reversed.begin(), reversed.end());
    const QString tail2 = count + reversed.join(',') + '}';
    QVERIFY2(line.endsWith(tail1) || line.endsWith(tail2), qPrintable(line));
    // 7 is the length of "Caption" in bytes.
    QVERIFY(line.startsWith(QStringLiteral("{Otextpara:7,Caption,")));
    QCOMPARE(ProcLinkManage::getInstance()->getScreenOSDInfo().x, caption.x());

    // Refused: the toast, the canvas keeps the new caption.
    m_harness->chassis()->refuseNext("Otextpara");
    info.x += 100;
    m_harness->editWindow()->setScreenOSD(info, true);
    QTRY_COMPARE(m_harness->toastText(), QStringLiteral("设置字幕参数失败！"));
    // The pointer was taken before the second call, so the page has to move the existing item and
    // not replace it with a new one.
    QCOMPARE(item->sceneBoundingRect().toRect().x(), caption.x() + 100);
}

// A caption that is not shown leaves the canvas; its placement lists no screen.
void tst_ScreenOSDDialog::hiddenCaptionLeavesCanvas()
{
    NET_SDK::SCREEN_OSD_INFO info;
    info.uploadFlag = 1;
    info.visible = true;
    info.w = 500;
    info.h = 100;
    // Draws the caption without sending it, which leaves the log empty and makes the line sent for
    // hiding the only one below.
    m_harness->editWindow()->setScreenOSD(info, false);
    QCOMPARE(m_harness->names(QStringLiteral("TextNode")).size(), 1);
    QVERIFY(m_harness->lines().filter(QStringLiteral("{Otextpara:")).isEmpty());
    info.visible = false;
    m_harness->editWindow()->setScreenOSD(info, true);
    // Polled, because the item may leave the canvas a little after the call returns.
    QTRY_VERIFY(m_harness->names(QStringLiteral("TextNode")).isEmpty());
    const QStringList lines = m_harness->lines().filter(QStringLiteral("{Otextpara:"));
    QCOMPARE(lines.size(), 1);
    // The last value is the number of screens. It is 0 here, so no group follows it.
    QVERIFY2(lines.first().endsWith(QStringLiteral(",1,0}")), qPrintable(lines.first()));

    // Another client shows it: drawn, nothing sent back.
    m_harness->clearLines();
    m_harness->chassis()->acceptFromOther(captionLine(QStringLiteral("News"), 0, 0, 600, 120, true));
    QTRY_COMPARE(m_harness->names(QStringLiteral("TextNode")).size(), 1);
    m_harness->chassis()->acceptFromOther("{Otextshow:1,0}");
    QTRY_VERIFY(m_harness->names(QStringLiteral("TextNode")).isEmpty());
    // Both changes came from the other client. If the page answered a report with a command of its
    // own, two clients could keep answering each other.
    QVERIFY(overlayLines(m_harness->lines()).isEmpty());
}

void tst_ScreenOSDDialog::buttonsNeedAdvancedCard()
{
    Ui::EditWindow *ui = m_harness->editWindow()->ui();
    QVERIFY(ui->pushButtonOSD->isEnabled());
    QVERIFY(ui->pushButtonBKG->isEnabled());
    // This is set on the shared manager, so it is switched back on below for the tests that
    // follow.
    ProcLinkManage::getInstance()->setAdvanceCtrlCard(false);
    m_harness->editWindow()->refresh();
    QVERIFY(!ui->pushButtonOSD->isEnabled());
    QVERIFY(!ui->pushButtonBKG->isEnabled());
    ProcLinkManage::getInstance()->setAdvanceCtrlCard(true);
    m_harness->editWindow()->refresh();
    QVERIFY(ui->pushButtonOSD->isEnabled());
    // The refresh has to be finished before the buttons open dialogs over the page.
    QVERIFY(m_harness->waitForWall());

    // The buttons run the dialogs modally over the page.
    QStringList titles;
    // The answer is registered before the click because the dialog is modal: the click returns
    // only once the handler has rejected it.
    TestSupport::answerModal<ScreenOSDDialog>([&titles](ScreenOSDDialog *dialog) {
        titles << dialog->windowTitle();
        dialog->reject();
    });
    ui->pushButtonOSD->click();
    TestSupport::answerModal<ScreenBKGDialog>([&titles](ScreenBKGDialog *dialog) {
        titles << dialog->windowTitle();
        dialog->reject();
    });
    ui->pushButtonBKG->click();
    QCOMPARE(titles, (QStringList{QStringLiteral("大屏字幕设置"), QStringLiteral("大屏底图设置")}));
}

// Upload: old pictures removed, windows closed, the transfer with one slice per 1792 pixels,
// the placement on the first row, Apply, the windows opened again.
void tst_ScreenOSDDialog::upload()
{
    EditWindow *page = m_harness->editWindow();
    ScreenOSDDialog dialog(page);
    dialog.show();
    ScreenOSDWidget *widget = dialog.osdWidget();
    const QFont editing = widget->editingFont();
    // Measured with a space where the typed text below has a line break, since the edit turns a
    // break into a space. 3840 is the width of the wall, two screens of 1920.
    const CaptionPicture::Layout layout = CaptionPicture::measure(QStringLiteral("Welcome 欢迎"), editing, 3840);
    const int wr = layout.width;
    const int hgt = layout.height;
    QVERIFY(wr >= 3840);

    const QStringList boxes = uploadText(dialog, QStringLiteral("Welcome\n欢迎"));
    QCOMPARE(boxes, QStringList{QStringLiteral("上传字幕成功！")});

    QStringList expected{QStringLiteral("{Wclear:1}"), QStringLiteral("{Otrans:1,1,0,1,%1,%2}").arg(wr).arg(hgt)};
    // A picture 3840 wide needs three slices, because two of 1792 cover only 3584. The expected
    // lines take the widths from the same function the board's pictures are checked against.
    const QList<QRect> slices = CaptionPicture::slices(wr, hgt);
    for (int i = 0; i < slices.size(); ++i)
        expected << QStringLiteral("{Oimg:%1,0,%2,%3}").arg(i + 1).arg(slices.at(i).width()).arg(hgt);
    // The fourth value tells the two transfer lines apart: 1 starts the transfer and 0 ends it.
    // The placement then lists two screens, the first from 0 and the second from 1920; with a
    // width of 3840, wr / 16 is 240.
    expected << QStringLiteral("{Otrans:1,1,0,0,%1,%2}").arg(wr).arg(hgt)
             << QStringLiteral("{Otextsnap:%1,%2,1,2,1,0,0,%3,%2,2,1920,0,%3,%2}").arg(wr).arg(hgt).arg(wr / 16)
             << QStringLiteral("{Otextshow:1,0}");
    QStringList lines = overlayLines(m_harness->lines());
    // The three further lines are the caption parameters and one Wopen for each of the two
    // windows.
    QVERIFY2(lines.size() == expected.size() + 3, qPrintable(lines.join('\n')));
    QCOMPARE(lines.mid(0, expected.size()), expected);
    QVERIFY(lines.at(expected.size()).startsWith(QStringLiteral("{Otextpara:")));
    QVERIFY(lines.at(expected.size() + 1).startsWith(QStringLiteral("{Wopen:1,1,1,")));
    QVERIFY(lines.at(expected.size() + 2).startsWith(QStringLiteral("{Wopen:1,1,5,")));
    // Reports were paused for the upload and resumed after it.
    const QStringList all = m_harness->lines();
    QCOMPARE(all.indexOf(QStringLiteral("{Subscribe:0}")) < all.indexOf(QStringLiteral("{Wclear:1}")), true);
    // Being the last line of all, it also shows that reports stay paused until the windows are
    // open again.
    QCOMPARE(all.last(), QStringLiteral("{Subscribe:1}"));

    // The board: the group's old pictures removed, then the slices in order, each as wide as
    // its command says.
    const QList<FakeMediaBoard::Frame> frames = m_harness->board()->frames(4);
    // Subtype 13 removes the old pictures; the row "old pictures not removed" below refuses the
    // same one. It has to come before the slices, or it would remove the new ones.
    QCOMPARE(frames.first().subtype, quint8(13));
    // The client counts groups from 0, the board and the command lines from 1. The slices are
    // numbered from 1 as well, hence the i + 1 below.
    const QMap<int, QByteArray> stored = m_harness->board()->captionSlices(1);
    QCOMPARE(stored.size(), slices.size());
    for (int i = 0; i < slices.size(); ++i) {
        // Data that cannot be decoded gives a null image of size 0 x 0, so the size check also
        // catches a broken picture.
        const QImage slice = QImage::fromData(stored.value(i + 1), "JPG");
        QCOMPARE(slice.size(), slices.at(i).size());
    }

    // The caption is shown over the wall; the windows are back on the device and the canvas.
    const NET_SDK::SCREEN_OSD_INFO osd = ProcLinkManage::getInstance()->getScreenOSDInfo();
    QCOMPARE(osd.uploadFlag, 1);
    QVERIFY(osd.visible);
    QCOMPARE(osd.width, wr);
    QCOMPARE(osd.height, hgt);
    // The shown width is that of the wall, while the picture itself may be wider.
    QCOMPARE(osd.w, 3840);
    QCOMPARE(osd.h, hgt);
    QCOMPARE(osd.content, layout.content);
    QVERIFY(widget->ui()->checkBoxVisable->isChecked());
    QCOMPARE(m_harness->chassis()->caption(0).width, wr);
    QVERIFY(m_harness->chassis()->caption(0).visible);
    QCOMPARE(chassisWindows(m_harness->chassis(), 0).size(), 2);
    QCOMPARE(m_harness->windowItems().size(), 2);
    QCOMPARE(m_harness->names(QStringLiteral("TextNode")).size(), 1);

    // A second upload first hides the old caption and removes its pictures.
    m_harness->clearLines();
    // Cleared so that first() below finds the first frame of the second upload.
    m_harness->board()->clearFrames();
    QCOMPARE(uploadText(dialog, QStringLiteral("Second")), QStringList{QStringLiteral("上传字幕成功！")});
    lines = overlayLines(m_harness->lines());
    // The first upload began with Wclear because no caption was on the wall. Now one is shown, so
    // hiding it comes first.
    QCOMPARE(lines.first(), QStringLiteral("{Otextshow:1,0}"));
    QCOMPARE(lines.at(1), QStringLiteral("{Wclear:1}"));
    QCOMPARE(m_harness->board()->frames(4).first().subtype, quint8(13));
}

// Every failure after the windows were closed opens them again before the box.
void tst_ScreenOSDDialog::uploadFailureReopensWindows_data()
{
    QTest::addColumn<QByteArray>("word");
    // The number of commands with this word that pass before one is refused. "transfer end" lets
    // the first Otrans through and refuses the second. The board subtype is 0 where the board
    // refuses nothing.
    QTest::addColumn<int>("accepted");
    QTest::addColumn<int>("boardSubtype");
    QTest::addColumn<bool>("background");
    QTest::addColumn<QString>("box");
    const QString upload = QStringLiteral("上传字幕失败！");
    QTest::newRow("transfer start") << QByteArray("Otrans") << 0 << 0 << false << upload;
    QTest::newRow("slice upload") << QByteArray() << 0 << 10 << false << upload;
    QTest::newRow("second slice arguments") << QByteArray("Oimg") << 1 << 0 << false << upload;
    QTest::newRow("transfer end") << QByteArray("Otrans") << 1 << 0 << false << upload;
    QTest::newRow("placement") << QByteArray("Otextsnap") << 0 << 0 << false << upload;
    QTest::newRow("background on") << QByteArray("Oimgflag") << 1 << 0 << true << QStringLiteral("开启底图失败！");
    QTest::newRow("windows not closed") << QByteArray("Wclear") << 0 << 0 << false << QStringLiteral("清除窗口失败！");
    QTest::newRow("old pictures not removed") << QByteArray() << 0 << 13 << false << upload;
}

void tst_ScreenOSDDialog::uploadFailureReopensWindows()
{
    QFETCH(QByteArray, word);
    QFETCH(int, accepted);
    QFETCH(int, boardSubtype);
    QFETCH(bool, background);
    QFETCH(QString, box);
    FakeChassis::Group wall = WallFixture::wall(0, QStringLiteral("Screen 1"), 2, 2, {0, 1, 4, 6});
    QList<Window> windows = twoWindows();
    if (background) {
        wall.bkgValid = true;
        // The background window goes to the bottom at z 0. After the prepend the wall's own
        // windows are entries 1 and 2, and they are raised above it.
        windows.prepend(WallFixture::window(0, 2, 0, 13, 0, 0, 1920, 1080, 0x14));
        windows[1].z = 1;
        windows[2].z = 2;
    }
    // Has to come before the refusals are set up, because it clears the board's script.
    setWall(wall, windows);
    const QStringList before = chassisWindows(m_harness->chassis(), 0);
    if (!word.isEmpty())
        m_harness->chassis()->refuseAfter(word, accepted);
    FakeMediaBoard::Reply refused;
    refused.code = 2;
    if (boardSubtype)
        m_harness->board()->queueReply(4, quint8(boardSubtype), refused);

    ScreenOSDDialog dialog(m_harness->editWindow());
    dialog.show();
    QCOMPARE(uploadText(dialog, QStringLiteral("Welcome")), QStringList{box});
    // The wall's own windows are open again, on the device and on the canvas.
    QStringList after = chassisWindows(m_harness->chassis(), 0);
    // Only the wall's own windows are compared, so those with source 13 are left out. section('/',
    // 2) also drops the first two parts of each text, turning "a/b/c/d" into "c/d", so a reopened
    // window need not match in those.
    QStringList own;
    for (const QString &w : qAsConst(after)) {
        if (!w.contains(QLatin1String("/s13/")))
            own << w.section('/', 2);
    }
    QStringList expected;
    for (const QString &w : before) {
        if (!w.contains(QLatin1String("/s13/")))
            expected << w.section('/', 2);
    }
    QCOMPARE(own, expected);
    QTRY_COMPARE(m_harness->windowItems().size(), 2);
    // A depth of 0 means that the failure path also took down the wait mask; otherwise the dialog
    // would stay blocked.
    QVERIFY(!CWaitMask::depth(dialog.osdWidget()));
    // Reports paused for the upload are resumed.
    const QStringList lines = m_harness->lines();
    // Either both lines were sent or neither was: an upload that fails before it pauses the
    // reports has nothing to resume.
    QCOMPARE(lines.contains(QStringLiteral("{Subscribe:1}")), lines.contains(QStringLiteral("{Subscribe:0}")));
    if (background) {
        // The background windows stand on every screen with an output card.
        QCOMPARE(after.size(), 6);
    }
    m_harness->board()->clearScript();
}

// A remembered window the processor refuses does not keep the others closed; the box says
// how many were lost instead of a plain success.
void tst_ScreenOSDDialog::reopenTriesEveryWindow()
{
    // Only the next Wopen is refused, so the first window is lost and the second one opens.
    m_harness->chassis()->refuseNext("Wopen");
    ScreenOSDDialog dialog(m_harness->editWindow());
    dialog.show();
    const QStringList boxes = uploadText(dialog, QStringLiteral("Welcome"));
    QCOMPARE(boxes, QStringList{QStringLiteral("上传字幕成功，但有1个窗口未能恢复！")});
    QCOMPARE(chassisWindows(m_harness->chassis(), 0).size(), 1);
    QCOMPARE(m_harness->windowItems().size(), 1);
}

// The live preview stops for the transfer and plays again before the box.
void tst_ScreenOSDDialog::pausesLivePreview()
{
    PreviewManage *preview = PreviewManage::getInstance();
    preview->setHostAddress(m_harness->fake()->host());
    QVERIFY(preview->isPreviewEnable());
    ScreenOSDDialog dialog(m_harness->editWindow());
    dialog.show();
    // Started after the dialog is shown, so that only messages of the upload are captured.
    LogCapture log;
    QCOMPARE(uploadText(dialog, QStringLiteral("Welcome")), QStringList{QStringLiteral("上传字幕成功！")});
    // The upload leaves the preview playing, and it belongs to a singleton, so it is stopped
    // before the next test.
    preview->stopPreview();
    QCOMPARE(logOrder(log, {QStringLiteral("停止预览"), QStringLiteral("开始预览"), QStringLiteral("上传字幕成功！")}),
             (QStringList{QStringLiteral("停止预览"), QStringLiteral("开始预览"), QStringLiteral("上传字幕成功！")}));
}

void tst_ScreenOSDDialog::refusedBeforeSending_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cellHeight");
    QTest::addColumn<QString>("box");
    QTest::newRow("empty") << QString() << 1080 << QStringLiteral("请填写字幕内容！");
    // Spaces alone count as no content, though the string is not empty.
    QTest::newRow("only spaces") << QStringLiteral("   ") << 1080 << QStringLiteral("请填写字幕内容！");
    // The wall is one row of screens, so cells 100 high make the whole wall 100 high, less than
    // the caption needs in the dialog's starting font.
    QTest::newRow("higher than the wall") << QStringLiteral("Welcome") << 100 << QStringLiteral("字幕超出了大屏高度！");
    // 28672 is 16 slices of 1792. With 160 letters the row needs a W to be wider than about 179
    // pixels in the dialog's starting font, so a smaller starting font would need more letters.
    QTest::newRow("wider than 28672") << QString(160, 'W') << 1080 << QStringLiteral("字幕超出了最大宽度！");
}

void tst_ScreenOSDDialog::refusedBeforeSending()
{
    QFETCH(QString, text);
    QFETCH(int, cellHeight);
    QFETCH(QString, box);
    FakeChassis::Group wall = WallFixture::wall(0, QStringLiteral("Screen 1"), 1, 2, {0, 1});
    for (FakeChassis::Cell &cell : wall.cells)
        cell.h = cellHeight;
    setWall(wall, twoWindows());
    ScreenOSDDialog dialog(m_harness->editWindow());
    dialog.show();
    QCOMPARE(uploadText(dialog, text), QStringList{box});
    // No Wclear was sent either: the text is checked before the windows are closed, so a refusal
    // leaves the wall as it was.
    QVERIFY(overlayLines(m_harness->lines()).isEmpty());
    QVERIFY(m_harness->board()->frames(4).isEmpty());

    // Apply before any upload.
    Boxes boxes;
    // setWall left a caption whose upload flag is 0, and the refused upload did not change that.
    dialog.osdWidget()->ui()->pushButtonOk->click();
    QTRY_COMPARE(boxes.texts, QStringList{QStringLiteral("请先上传字幕！")});
    QVERIFY(overlayLines(m_harness->lines()).isEmpty());
}

// Apply: even x and width, the direction only while the caption moves.
void tst_ScreenOSDDialog::applyRoundsAndDirection_data()
{
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("mode");
    // Speed 0 gives mode 0 even with direction 1 chosen. A moving caption gets the direction plus
    // one: 0 becomes 1 and 1 becomes 2.
    QTest::newRow("static") << 0 << 1 << 0;
    QTest::newRow("right to left") << 2 << 0 << 1;
    QTest::newRow("left to right") << 3 << 1 << 2;
}

void tst_ScreenOSDDialog::applyRoundsAndDirection()
{
    QFETCH(int, speed);
    QFETCH(int, direction);
    QFETCH(int, mode);
    m_harness->chassis()->replay(captionLine(QStringLiteral("News"), 0, 0, 600, 120, true));
    // Fetched before the dialog is built, because the dialog fills its fields from the reported
    // caption.
    ProcLinkManage::getInstance()->getScreenOSD(true);
    ScreenOSDDialog dialog(m_harness->editWindow());
    dialog.show();
    Ui::ScreenOSDDialog *ui = dialog.osdWidget()->ui();
    // The limit is the width of the uploaded picture, 1024 by default in captionLine, and not the
    // width of the wall.
    QCOMPARE(ui->spinBoxWidth->maximum(), 1024);
    QCOMPARE(ui->textEdit->toPlainText(), QStringLiteral("News"));
    // Odd values are rounded down: 101 is sent as 100 and the width 301 as 300.
    ui->spinBoxX->setValue(101);
    ui->spinBoxWidth->setValue(301);
    ui->spinBoxSpeed->setValue(speed);
    QCOMPARE(ui->comboBoxDirection->isEnabled(), speed != 0);
    // A disabled combo box still takes an index from code, so the static row really does reach
    // Apply with direction 1.
    ui->comboBoxDirection->setCurrentIndex(direction);
    Boxes boxes;
    ui->pushButtonOk->click();
    QCoreApplication::processEvents();
    QVERIFY(boxes.texts.isEmpty());
    const QStringList lines = overlayLines(m_harness->lines());
    // The caption is hidden first and then its parameters are sent. A successful Apply shows no
    // box.
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.first(), QStringLiteral("{Otextshow:1,0}"));
    const NET_SDK::SCREEN_OSD_INFO osd = ProcLinkManage::getInstance()->getScreenOSDInfo();
    QCOMPARE(osd.x, 100);
    QCOMPARE(osd.w, 300);
    QCOMPARE(osd.mode, mode);
    QCOMPARE(osd.speed, speed);

    // Hiding refused: nothing else goes.
    m_harness->clearLines();
    m_harness->chassis()->refuseNext("Otextshow");
    ui->pushButtonOk->click();
    QTRY_COMPARE(boxes.texts, QStringList{QStringLiteral("关闭字幕失败！")});
    QCOMPARE(overlayLines(m_harness->lines()), QStringList{QStringLiteral("{Otextshow:1,0}")});
}

// The caption is one line of command text under 512 bytes, however it is typed.
void tst_ScreenOSDDialog::typedText()
{
    ScreenOSDDialog dialog(m_harness->editWindow());
    dialog.show();
    QPlainTextEdit *edit = dialog.osdWidget()->ui()->textEdit;
    edit->setFocus();
    // Braces open and close a command line, so they are dropped from the text as it is typed.
    QTest::keyClicks(edit, QStringLiteral("a{b}c"));
    QCOMPARE(edit->toPlainText(), QStringLiteral("abc"));
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClicks(edit, QStringLiteral("d"));
    QCOMPARE(edit->toPlainText(), QStringLiteral("abc d"));
    // The two characters of the line break become one space and the braces go, so pasted text
    // follows the same rules as typed text.
    edit->insertPlainText(QStringLiteral("\r\n{x}"));
    QCOMPARE(edit->toPlainText(), QStringLiteral("abc d x"));
    // Each of these characters takes 3 bytes in UTF-8. 170 of them make 510 bytes, and one more
    // would make 513.
    edit->setPlainText(QString(300, QChar(0x5b57)));
    QCOMPARE(edit->toPlainText(), QString(170, QChar(0x5b57)));
}

// The page opened on a caption of 60000 characters that another client set: the edit shows the
// part of it that a caption command carries.
void tst_ScreenOSDDialog::longReportedCaption()
{
    const QString reported = QStringLiteral("Long ") + QString(60000, QChar(0x5b57));
    m_harness->chassis()->replay(captionLine(reported, 0, 0, 1920, 120, true));
    QVERIFY(ProcLinkManage::getInstance()->getScreenOSD(true));
    // The manager keeps the caption in full; only the edit shortens it.
    QCOMPARE(ProcLinkManage::getInstance()->getScreenOSDInfo(0).content, reported);
    ScreenOSDDialog dialog(m_harness->editWindow());
    dialog.show();
    const QString shown = dialog.osdWidget()->ui()->textEdit->toPlainText();
    // "Long " takes 5 bytes and 168 characters take 504, 509 in all. One more would make exactly
    // 512, which is no longer under the limit.
    QCOMPARE(shown, QStringLiteral("Long ") + QString(168, QChar(0x5b57)));
    QVERIFY(shown.toUtf8().size() < 512);
}

void tst_ScreenOSDDialog::fontSizeBounded_data()
{
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("kept");
    QTest::newRow("300") << 300 << 255;
    QTest::newRow("255") << 255 << 255;
    QTest::newRow("36") << 36 << 36;
}

// The font dialog keeps the size between 1 and 255 while the operator chooses.
void tst_ScreenOSDDialog::fontSizeBounded()
{
    QFETCH(int, chosen);
    QFETCH(int, kept);
    ScreenOSDDialog dialog(m_harness->editWindow());
    dialog.show();
    int shown = 0;
    TestSupport::answerModal<CustomFontDialog>([chosen, &shown](CustomFontDialog *fonts) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSize(chosen);
        fonts->fontDialog()->setCurrentFont(font);
        // Read while the dialog is still open, to show that the size is corrected on choosing and
        // not only after accepting: 300 is already 255 here.
        shown = fonts->fontDialog()->currentFont().pointSize();
        QMetaObject::invokeMethod(fonts->fontDialog(), "accept");
    });
    dialog.osdWidget()->ui()->pushButtonFont->click();
    QCOMPARE(shown, kept);
    // The upload measures its text with this font, so the limit has to hold here and not only in
    // the label.
    QCOMPARE(dialog.osdWidget()->editingFont().pointSize(), kept);
    QCOMPARE(dialog.osdWidget()->editingFont().family(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(dialog.osdWidget()->ui()->labelCurrentFont->text(), QStringLiteral("字体：DejaVu Sans | 大小：%1").arg(kept));
}

// Over a serial link the caption is applied, not uploaded.
void tst_ScreenOSDDialog::serialLinkCannotUpload()
{
    ProcLinkManage *proc = ProcLinkManage::getInstance();
    // Makes the manager act as on a serial link while the harness stays connected. It is shared by
    // all tests, so it is set back once both dialogs are gone.
    proc->m_bTcp = false;
    {
        ScreenOSDDialog dialog(m_harness->editWindow());
        dialog.show();
        Ui::ScreenOSDDialog *ui = dialog.osdWidget()->ui();
        QVERIFY(!ui->textEdit->isEnabled());
        QVERIFY(!ui->pushButtonFont->isEnabled());
        QVERIFY(!ui->pushButtonUpload->isEnabled());
        // Apply stays available because it sends only command lines and no pictures.
        QVERIFY(ui->pushButtonOk->isEnabled());
    }
    {
        ScreenBKGDialog dialog(m_harness->editWindow());
        dialog.show();
        QVERIFY(!dialog.bkgWidget()->ui()->pushButtonBrowse->isEnabled());
        QVERIFY(!dialog.bkgWidget()->ui()->pushButtonUpload->isEnabled());
        QVERIFY(dialog.bkgWidget()->ui()->pushButtonClose->isEnabled());
        // The tile download would start one event-loop turn after the show.
        QCoreApplication::processEvents();
        // A second turn lets through whatever the first one may have queued, so an empty frame
        // list means that no download was started.
        QCoreApplication::processEvents();
        QVERIFY(m_harness->board()->frames(3).isEmpty());
    }
    proc->m_bTcp = true;
}

QTEST_MAIN(tst_ScreenOSDDialog)
#include "tst_ScreenOSDDialog.moc"
