// The live preview manager after a network login to the simulated chassis with an advanced
// control card: the preview slots and pages (also the pure page rules), the "{Preview:" lines,
// a refused page, the lent renderers and their return (also when their owner deleted them),
// the end of the preview telling the borrowers first, the error restart, PreviewLocker, and the
// stream addresses.
#include "PreviewFixture.h"
#include "ProgrammingTest.h"

#include "FakeProcessor.h"
#include "LogCapture.h"
#include "Preview/PreviewLocker.h"

#include <Player.h>
#include <WidgetRenderer.h>

#include <QGraphicsScene>
#include <QtTest>

#include <memory>

using namespace ProgrammingTest;
using PreviewFixture::range;

namespace {

// Sets the slot index and the card type alone, which is what slotsOfWideCards varies from record
// to record.
NET_SDK::_CARD_PORT_INFO port(int index, int type)
{
    NET_SDK::_CARD_PORT_INFO record;
    record.index = index;
    record.type = type;
    return record;
}

} // namespace

// The tests share one harness, one login and the PreviewManage singleton, so the page, the lent
// renderers and the playing state outlast a test. init() puts back the first page where a test
// left another one or ended the preview; a test that merely stops the players has to start them
// again itself.
class tst_PreviewManage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void pageRules_data();
    void pageRules();
    void slotsOfWideCards();
    void firstPageAtLogin();
    void pagingSendsThePage();
    void refusedPageKeepsTheChannels();
    void lentRenderers();
    void rendererDeletedByItsScene();
    void stopPreviewTellsBorrowersFirst();
    void errorRestart();
    void locker_data();
    void locker();
    void streamAddress();

private:
    std::unique_ptr<PageHarness> m_harness;
    std::unique_ptr<PreviewFixture::Streams> m_streams;
};

// The inputs and the stream server have to be in place before login(), because the login itself
// begins the preview: firstPageAtLogin finds the first page chosen, the players running and the
// server's port in their addresses.
void tst_PreviewManage::initTestCase()
{
    PageHarness::Options options;
    options.advanced = true;
    m_harness = std::make_unique<PageHarness>(options);
    PreviewFixture::sixteenInputs(m_harness->chassis());
    m_streams = std::make_unique<PreviewFixture::Streams>(m_harness->chassis());
    QVERIFY2(m_streams->start(), qPrintable(m_streams->errorString()));
    QVERIFY(m_harness->login());
}

// Restores the first page only when the last test moved away from it or ended the preview.
// pagingSendsThePage, for example, leaves 8 to 15 on the channels, while
// refusedPageKeepsTheChannels expects to start from 0 to 7.
void tst_PreviewManage::init()
{
    PreviewManage *preview = PreviewManage::getInstance();
    if (!preview->isPreviewEnable() || preview->getChannel() != range(0, 7)) {
        preview->setHostAddress(m_harness->fake()->host());
        preview->startPlay();
    }
    // Comes after the restore above, so that a test comparing lines() sees just what it sent
    // itself.
    m_harness->clearLines();
}

void tst_PreviewManage::cleanupTestCase()
{
    // The streams let go of the chassis before the harness takes it away.
    m_streams.reset();
    m_harness.reset();
}

// A row gives the slots that exist, those now on the channels, the direction, and the page
// expected next. A page holds eight slots and goes round the end of the list.
void tst_PreviewManage::pageRules_data()
{
    QTest::addColumn<QList<int>>("list");
    QTest::addColumn<QList<int>>("current");
    QTest::addColumn<bool>("down");
    QTest::addColumn<QList<int>>("page");

    const QList<int> twenty = range(0, 19);
    // Eight slots across the end of the list: the last four of twenty, then the first four. The
    // order counts, as the expected page is compared element by element.
    const QList<int> wrapped = range(16, 19) + range(0, 3);
    QTest::newRow("first page") << twenty << QList<int>() << true << range(0, 7);
    QTest::newRow("down from the first") << twenty << range(0, 7) << true << range(8, 15);
    // After slot 15 only 16 to 19 are left, so the page is filled up with 0 to 3.
    QTest::newRow("down wraps to the start") << twenty << range(8, 15) << true << wrapped;
    // The channels hold both ends of the list here. The next page goes on after slot 3, not after
    // 19, the largest number; going by 19 would give 0 to 7 again and show four slots twice.
    QTest::newRow("down from the wrapped page") << twenty << range(0, 3) + range(16, 19) << true << range(4, 11);
    // Going up from the start gives the last eight slots, 12 to 19. Pages are not fixed blocks of
    // eight, which would have given 16 to 19 and a remainder.
    QTest::newRow("up from the first wraps to the end") << twenty << range(0, 7) << false << range(12, 19);
    QTest::newRow("up from the last") << twenty << range(12, 19) << false << range(4, 11);
    QTest::newRow("up from the middle") << twenty << range(4, 11) << false << wrapped;
    // The wrapped page starts at 16, so the eight slots before it are 8 to 15, although slot 0 is
    // the smallest on the channels.
    QTest::newRow("up from the wrapped page") << twenty << range(0, 3) + range(16, 19) << false << range(8, 15);
    // With ten slots the last eight are 2 to 9, so neighbouring pages may overlap: 2 to 7 stay in
    // view.
    QTest::newRow("up with ten slots") << range(0, 9) << range(0, 7) << false << range(2, 9);
    // With six slots there is nothing to page through: the whole list comes back, whatever was on
    // the channels.
    QTest::newRow("eight slots or fewer: all") << range(0, 5) << range(0, 3) << true << range(0, 5);
    // The largest slot on the channels is gone: the page after position -1.
    QTest::newRow("largest slot gone") << range(0, 11) << QList<int>{0, 1, 2, 3, 4, 5, 6, 40} << true << range(0, 7);
}

// Both rules are static and work on the lists passed in alone, so these rows need neither the
// chassis nor the manager's present page.
void tst_PreviewManage::pageRules()
{
    QFETCH(QList<int>, list);
    QFETCH(QList<int>, current);
    QFETCH(bool, down);
    QFETCH(QList<int>, page);
    QCOMPARE(down ? PreviewManage::nextPage(list, current) : PreviewManage::previousPage(list, current), page);
}

void tst_PreviewManage::slotsOfWideCards()
{
    // A 4K60 card (type 24) in the first slot, then six ordinary inputs; a 4K card (17) and an
    // IP decoder card (6) take two slots; an absent card (0) none.
    const std::set<NET_SDK::_CARD_PORT_INFO> ports{port(0, 24), port(4, 1), port(5, 1), port(6, 1), port(7, 1),
                                                   port(8, 1),  port(9, 1), port(12, 17), port(16, 6), port(20, 0)};
    const QList<int> list = PreviewManage::slotList(ports);
    // The cards give 4 + 6 + 2 + 2 = 14 slots. Slots 10, 11, 14 and 15 belong to no card and are
    // left out, so a position in this list is not a slot number.
    QCOMPARE(list, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 16, 17}));
    // The first page holds the card's four slots and the first four ordinary inputs.
    QCOMPARE(PreviewManage::nextPage(list, {}), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

// The manager's channels, the chassis's own record and the players must agree after the login,
// without a call to startPlay() in between by this test.
void tst_PreviewManage::firstPageAtLogin()
{
    PreviewManage *preview = PreviewManage::getInstance();
    QVERIFY(PreviewManage::isInitialized());
    QVERIFY(preview->isPreviewEnable());
    QCOMPARE(preview->getChannel(), range(0, 7));
    QCOMPARE(m_harness->chassis()->previewInputs(), range(0, 7));
    // Sixteen inputs fill two pages, so exactly the lower half is previewed.
    for (int input = 0; input < 16; ++input)
        QCOMPARE(preview->isPreviewing(input), input < 8);
    // A negative input must come out as not previewed rather than match a channel.
    QVERIFY(!preview->isPreviewing(-1));
    // The address names the channel, counted from 0, whereas the "{Preview:" line counts inputs
    // from 1.
    for (int channel = 0; channel < PreviewManage::ChannelCount; ++channel) {
        QCOMPARE(preview->player(channel)->file(),
                 QStringLiteral("rtsp://127.0.0.1:%1/realmonitor?channel=%2&subtype=0")
                     .arg(m_streams->server().port())
                     .arg(channel));
        QVERIFY(preview->player(channel)->isPlaying());
    }
}

// Sixteen inputs make two pages, so a second step down returns to the first, and a step up from
// there reaches 8 to 15 again by way of the end of the list.
void tst_PreviewManage::pagingSendsThePage()
{
    PreviewManage *preview = PreviewManage::getInstance();
    QVERIFY(preview->pageDown());
    // Slots 8 to 15 go out as 9 to 16: the wire counts from 1, getChannel() and the chassis's
    // previewInputs() from 0.
    QCOMPARE(m_harness->lines(), QStringList{QStringLiteral("{Preview:9,10,11,12,13,14,15,16}")});
    QCOMPARE(preview->getChannel(), range(8, 15));
    QVERIFY(preview->isPreviewing(9));
    QVERIFY(!preview->isPreviewing(1));
    m_harness->clearLines();
    QVERIFY(preview->pageDown());
    QCOMPARE(m_harness->lines(), QStringList{QStringLiteral("{Preview:1,2,3,4,5,6,7,8}")});
    m_harness->clearLines();
    QVERIFY(preview->pageUp());
    QCOMPARE(m_harness->lines(), QStringList{QStringLiteral("{Preview:9,10,11,12,13,14,15,16}")});
    QCOMPARE(m_harness->chassis()->previewInputs(), range(8, 15));
}

// The manager may take over a new page only once the processor has accepted it; otherwise tiles
// and windows would show one input's picture under another's number.
void tst_PreviewManage::refusedPageKeepsTheChannels()
{
    PreviewManage *preview = PreviewManage::getInstance();
    // Must be set before pageDown(), since it applies to the next "Preview" command.
    m_harness->chassis()->refuseNext("Preview");
    LogCapture log;
    QVERIFY(!preview->pageDown());
    // The command did go out; it is the answer that keeps the page from changing.
    QCOMPARE(m_harness->lines(), QStringList{QStringLiteral("{Preview:9,10,11,12,13,14,15,16}")});
    QVERIFY(log.contains(QStringLiteral("setPreview failed!"), QtWarningMsg));
    // The processor still shows the first page, and so does the manager.
    QCOMPARE(preview->getChannel(), range(0, 7));
    QCOMPARE(m_harness->chassis()->previewInputs(), range(0, 7));
    QVERIFY(preview->isPreviewing(3));
    QVERIFY(!preview->isPreviewing(9));
    // Slot 9 is on no channel after the refusal, so no renderer is lent for it, while slot 3 can
    // still be borrowed.
    QVERIFY(!preview->getWidgetRenderer(9));
    Media::VideoRenderer *renderer = preview->getWidgetRenderer(3);
    QVERIFY(renderer);
    // Given back so that this loan does not count in the tests that follow.
    preview->stop(renderer);
}

// A renderer is a loan: getWidgetRenderer() and getGraphicsItemRenderer() hand one out attached to
// the channel's player, and stop() takes it back and deletes it. lentCount() follows both steps.
void tst_PreviewManage::lentRenderers()
{
    PreviewManage *preview = PreviewManage::getInstance();
    // Compared as a difference, since other borrowers may hold renderers when the test begins.
    const int before = preview->lentCount();
    // Input 12 is on the second page, so both kinds of renderer are refused with null, which
    // callers have to check.
    QVERIFY(!preview->getWidgetRenderer(12));
    QVERIFY(!preview->getGraphicsItemRenderer(12));

    Media::VideoRenderer *widget = preview->getWidgetRenderer(2);
    Media::GraphicsItemRenderer *item = preview->getGraphicsItemRenderer(2);
    QVERIFY(widget && widget->widget());
    QVERIFY(item);
    // On the first page input 2 is on channel 2, so both renderers hang on that one player and a
    // single stream feeds them.
    QCOMPARE(widget->player(), preview->player(2));
    QCOMPARE(item->player(), preview->player(2));
    QCOMPARE(item->quality(), Media::VideoRenderer::QualityFastest);
    QCOMPARE(widget->outAspectRatioMode(), Media::VideoRenderer::RendererAspectRatio);
    QVERIFY(!widget->placeholder().isNull());
    QCOMPARE(preview->lentCount(), before + 2);
    // The channel's picture reaches both: input 2's colour.
    const QColor expected = TestSupport::RtspServer::inputColor(2);
    // Both need an area to draw in before their pictures can be awaited.
    widget->widget()->resize(176, 100);
    item->setTargetRect(QRectF(0, 0, 160, 90));
    QTRY_VERIFY_WITH_TIMEOUT(PreviewFixture::colorNear(PreviewFixture::shownColor(widget), expected), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(PreviewFixture::colorNear(PreviewFixture::shownColor(item), expected), 10000);

    // Guarded pointers turn null when their object is destroyed, which is how the test sees that
    // stop() deletes at once and not at some later turn of the event loop.
    QPointer<QWidget> widgetAlive(widget->widget());
    QPointer<QObject> itemAlive(item);
    preview->stop(widget);
    preview->stop(item);
    QVERIFY(!widgetAlive);
    QVERIFY(!itemAlive);
    QCOMPARE(preview->lentCount(), before);
    // Given back twice, or never lent: nothing happens.
    preview->stop(widget);
    preview->stop(nullptr);
    // This one lives on the stack. If stop() deleted a renderer it had not lent, the destructor
    // would run twice.
    Media::WidgetRenderer stranger;
    preview->stop(&stranger);
    QCOMPARE(preview->lentCount(), before);
}

void tst_PreviewManage::rendererDeletedByItsScene()
{
    // A scene deletes the items it holds; the manager forgets the renderer instead of deleting
    // it a second time when it is given back (or at the end of the preview).
    PreviewManage *preview = PreviewManage::getInstance();
    const int before = preview->lentCount();
    Media::GraphicsItemRenderer *renderer = preview->getGraphicsItemRenderer(1);
    QVERIFY(renderer);
    {
        // The inner block ends the scene's life, and with it the renderer's, before the counts are
        // read.
        QGraphicsScene scene;
        scene.addItem(renderer);
    }
    QCOMPARE(preview->lentCount(), before);
    // The player has to drop the renderer as well, or it would go on sending frames to a deleted
    // object.
    QCOMPARE(preview->player(1)->renderers().size(), 0);
    // The pointer dangles by now, so stop() must look it up by its address alone and never reach
    // through it.
    preview->stop(renderer);
}

// Two loans are out: the item for input 5 is given back from within the signal, the widget for
// input 4 is not. Both ways have to end with the object gone and the count at zero.
void tst_PreviewManage::stopPreviewTellsBorrowersFirst()
{
    PreviewManage *preview = PreviewManage::getInstance();
    QPointer<QWidget> tile(preview->getWidgetRenderer(4)->widget());
    QPointer<QObject> item(preview->getGraphicsItemRenderer(5));
    QVERIFY(tile && item);
    bool aliveWhenTold = false;
    // The slot runs inside stopPreview(), so stop() is entered while the manager is ending its
    // loans; the manager has to bear its list of loans changing at that moment.
    QMetaObject::Connection told = connect(preview, &PreviewManage::previewStopped, this, [&] {
        aliveWhenTold = tile && item;
        // A borrower gives its renderer back while it is told.
        preview->stop(qobject_cast<Media::GraphicsItemRenderer *>(item.data()));
    });
    preview->stopPreview();
    // The slot holds references to this function's locals, so it must not stay connected after the
    // return.
    disconnect(told);
    QVERIFY(aliveWhenTold);
    // What was not given back is gone too; nothing is previewed any more.
    QVERIFY(!tile);
    QVERIFY(!item);
    QCOMPARE(preview->lentCount(), 0);
    QVERIFY(!preview->isPreviewEnable());
    QVERIFY(preview->getChannel().isEmpty());
    QVERIFY(!preview->getWidgetRenderer(4));
    for (int channel = 0; channel < PreviewManage::ChannelCount; ++channel)
        QVERIFY(!preview->player(channel)->isPlaying());
    // A new address enables it again with the first page.
    preview->setHostAddress(m_harness->fake()->host());
    QVERIFY(preview->isPreviewEnable());
    QCOMPARE(preview->getChannel(), range(0, 7));
}

void tst_PreviewManage::errorRestart()
{
    // Four errors of channel 3 without a start or stop between them: it plays again.
    PreviewManage *preview = PreviewManage::getInstance();
    Media::Player *player = preview->player(3);
    // With the player stopped first, isPlaying() can turn true further down only through the
    // restart.
    preview->stopPlay();
    QVERIFY(!player->isPlaying());
    LogCapture log;
    const Media::Error error(Media::Error::ReadError, QStringLiteral("the stream ended"));
    for (int i = 0; i < 3; ++i)
        emit player->error(error);
    QCOMPARE(preview->errorCount(3), 3);
    // A start between errors begins the count again.
    emit player->started();
    QCOMPARE(preview->errorCount(3), 0);
    // The log counts channels from 1, so channel 3 appears as 4.
    QVERIFY(log.contains(QStringLiteral("4 已开始播放")));
    for (int i = 0; i < 3; ++i)
        emit player->error(error);
    // Six errors have come in all, but only three since the start, so there is still no restart.
    QVERIFY(!player->isPlaying());
    QVERIFY(!log.contains(QStringLiteral("多次播放错误")));
    // The fourth error in a row restarts the player and sets the count back to 0, so another four
    // would be needed for the next restart.
    emit player->error(error);
    QCOMPARE(preview->errorCount(3), 0);
    QCOMPARE(log.count(QStringLiteral("4 多次播放错误，即将重新播放")), 1);
    QVERIFY(player->isPlaying());
    QVERIFY(log.contains(QStringLiteral("4 %1 \"the stream ended\"").arg(int(Media::Error::ReadError))));
    // A player error of code 0 and an error of another sender are not counted.
    emit player->error(Media::Error());
    QCOMPARE(preview->errorCount(3), 0);
    // Called directly there is no sending player, so the error belongs to no channel; it must not
    // be booked on channel 0 by default.
    preview->playError(error);
    QCOMPARE(preview->errorCount(0), 0);
    // stopPlay() above halted the channels, and init() would not notice, because it looks at the
    // enabled state and the page but not at the players.
    preview->startPlay();
}

// The last two columns count the log messages for stopping and starting the preview during the
// locker's life, its destructor included.
void tst_PreviewManage::locker_data()
{
    QTest::addColumn<bool>("enabledAtStart");
    QTest::addColumn<bool>("enabledAtEnd");
    QTest::addColumn<bool>("explicitStart");
    QTest::addColumn<int>("stops");
    QTest::addColumn<int>("starts");
    QTest::newRow("on: stopped, started once at the end") << true << true << false << 1 << 1;
    // An explicit startPlay() uses up the locker's start: the count stays 1, so the destructor
    // adds none.
    QTest::newRow("on: started once at startPlay()") << true << true << true << 1 << 1;
    QTest::newRow("off: nothing") << false << false << false << 0 << 0;
    QTest::newRow("switched on meanwhile: started at the end") << false << true << false << 0 << 1;
    QTest::newRow("switched off meanwhile: not started") << true << false << false << 1 << 0;
}

// PreviewLocker stops the preview when made and starts it when destroyed, going by whether the
// preview is enabled at each of these two moments.
void tst_PreviewManage::locker()
{
    QFETCH(bool, enabledAtStart);
    QFETCH(bool, enabledAtEnd);
    QFETCH(bool, explicitStart);
    QFETCH(int, stops);
    QFETCH(int, starts);
    PreviewManage *preview = PreviewManage::getInstance();
    if (!enabledAtStart)
        preview->stopPreview();
    // Opened after the stopPreview() above, so that call is not counted, and outside the block
    // below, so the destructor's messages are.
    LogCapture log;
    {
        PreviewLocker locker;
        if (enabledAtStart)
            QVERIFY(!preview->player(0)->isPlaying());
        if (explicitStart)
            locker.startPlay();
        // Changes the enabled state while the locker is alive, which is what the two "meanwhile"
        // rows are about.
        if (enabledAtEnd != enabledAtStart) {
            if (enabledAtEnd)
                preview->setHostAddress(m_harness->fake()->host());
            else
                preview->stopPreview();
        }
    }
    QCOMPARE(log.count(QStringLiteral("停止预览")), stops);
    QCOMPARE(log.count(QStringLiteral("开始预览")), starts);
    if (starts > 0)
        QVERIFY(preview->player(0)->isPlaying());
}

void tst_PreviewManage::streamAddress()
{
    QSettings settings(QStringLiteral("zq"), QStringLiteral("Tessellon"));
    // streamUrl() reads the port from the same stored settings, so the present value is kept to be
    // written back at the end.
    const QVariant port = settings.value(QStringLiteral("Preview/Port"));
    settings.remove(QStringLiteral("Preview/Port"));
    // Without a stored port the address carries none; with 8554 stored, ":8554" follows the host.
    QCOMPARE(PreviewManage::streamUrl(QStringLiteral("10.0.0.5"), 7),
             QStringLiteral("rtsp://10.0.0.5/realmonitor?channel=7&subtype=0"));
    settings.setValue(QStringLiteral("Preview/Port"), 8554);
    QCOMPARE(PreviewManage::streamUrl(QStringLiteral("10.0.0.5"), 0),
             QStringLiteral("rtsp://10.0.0.5:8554/realmonitor?channel=0&subtype=0"));
    settings.setValue(QStringLiteral("Preview/Port"), port);
}

QTEST_MAIN(tst_PreviewManage)
#include "tst_PreviewManage.moc"
