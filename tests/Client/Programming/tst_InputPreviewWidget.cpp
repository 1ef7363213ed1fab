// The preview strip with the wall, after a network login to the simulated chassis with an
// advanced control card, against the RTSP test server: each tile and each window item shows
// the picture of its own input, also after paging; a refused page changes nothing; a tile
// dragged onto a screen opens a window; the strip and the input tree follow each other; the
// page buttons during scene polling; the hover snapshot; a stalled stream shown as no signal;
// input card reports (signals of a 4K card on the page, a card pulled, swapped or plugged in);
// a lost link and a re-login while the eight players run.
#include "PreviewFixture.h"
#include "ProgrammingTest.h"

#include "FakeProcessor.h"
#include "Preview/InputPreviewWidget.h"
#include "Shell/LoginDialog.h"
#include "Shell/MainWindow.h"
#include "ModalAnswer.h"
#include "Preview/PreviewWidget.h"
#include "Screenshot.h"
#include "ui_InputPreviewWidget.h"
#include "ui_LoginDialog.h"

#include <Player.h>

#include <QListWidget>
#include <QPainter>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace ProgrammingTest;
using PreviewFixture::range;
using PreviewFixture::colorNear;
using PreviewFixture::shownColor;
using TestSupport::RtspServer;

namespace {

constexpr int kPictureTimeoutMs = 12000;

} // namespace

class tst_InputPreviewWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void tilesOfThePage();
    void pagingMovesPicturesToTilesAndWindows();
    void refusedPageChangesNothing();
    void tileDroppedOnScreenOpensWindow();
    void followsInputTree();
    void pageButtonsDuringPolling();
    void hoverSnapshot();
    void stalledStreamShowsNoSignal();
    void signalReportsKeepWideCardPage();
    void pulledCardPagesOn();
    void swappedCardRenamesTiles();
    void pluggedCardTakesFreeChannels();
    void lostLinkAndReloginWhilePlaying();

private:
    InputPreviewWidget *strip() const { return m_harness->editWindow()->ui()->inputPreviewWidget; }
    QListWidget *list() const { return strip()->ui()->listWidgetPreview; }
    QList<int> tileInputs() const;
    QStringList tileNames() const;
    // The display names of the cached input ports, in port order.
    static QStringList portNames(const QList<int> &inputs);
    // A card report of input slot `slot` now holding `type` (0 pulled); returns once the strip
    // has handled it. The "{Preview:" lines it caused go to `previews`.
    bool plugInput(int slot, int type, QStringList *previews);
    // Every tile shows its input's colour, and every window item of a previewed input too.
    bool picturesMatch() const;
    QString mismatch() const;

    std::unique_ptr<PageHarness> m_harness;
    std::unique_ptr<PreviewFixture::Streams> m_streams;
};

void tst_InputPreviewWidget::initTestCase()
{
    PageHarness::Options options;
    options.advanced = true;
    m_harness = std::make_unique<PageHarness>(options);
    PreviewFixture::sixteenInputs(m_harness->chassis());
    m_streams = std::make_unique<PreviewFixture::Streams>(m_harness->chassis());
    QVERIFY2(m_streams->start(), qPrintable(m_streams->errorString()));
    using WallFixture::window;
    // Windows of inputs 2 (first page) and 10 (second page).
    m_harness->chassis()->setWindows({window(0, 0, 0, 2, 0, 0, 1920, 1080), window(0, 1, 1, 10, 1920, 0, 1920, 1080)});
    QVERIFY(m_harness->login());
    // Card reports are re-read and announced at once.
    ProcLinkManage *link = ProcLinkManage::getInstance();
    ProcLinkManage::Timings timings = link->timings();
    timings.cardRereadDelay = 20;
    timings.cardAnnounceDelay = 60;
    link->setTimings(timings);
}

void tst_InputPreviewWidget::init()
{
    PreviewManage *preview = PreviewManage::getInstance();
    if (preview->getChannel() != range(0, 7)) {
        preview->setHostAddress(m_harness->fake()->host());
        preview->startPlay();
        strip()->refresh();
        m_harness->editWindow()->refreshPreview();
    }
    QVERIFY(strip()->isVisible());
    m_harness->clearLines();
}

void tst_InputPreviewWidget::cleanupTestCase()
{
    // The streams let go of the chassis before the harness takes it away.
    m_streams.reset();
    m_harness.reset();
}

QList<int> tst_InputPreviewWidget::tileInputs() const
{
    QList<int> inputs;
    for (int row = 0; row < list()->count(); ++row)
        inputs << list()->item(row)->data(256).toInt();
    return inputs;
}

QStringList tst_InputPreviewWidget::tileNames() const
{
    QStringList names;
    for (int row = 0; row < list()->count(); ++row)
        names << list()->item(row)->text();
    return names;
}

QStringList tst_InputPreviewWidget::portNames(const QList<int> &inputs)
{
    QStringList names;
    for (NET_SDK::_CARD_PORT_INFO port : ProcLinkManage::getInstance()->getInputCardPortList(false)) {
        if (inputs.contains(port.index))
            names << port.displayName();
    }
    return names;
}

bool tst_InputPreviewWidget::plugInput(int slot, int type, QStringList *previews)
{
    // Queued after the strip's own connection: when it runs, the strip has handled the report.
    bool handled = false;
    QObject context;
    connect(ProcLinkManage::getInstance(), &ProcLinkManage::inputcardChanged, &context, [&handled] { handled = true; },
            Qt::QueuedConnection);
    m_harness->clearLines();
    m_harness->chassis()->plugCard(true, slot, type);
    if (!QTest::qWaitFor([&handled] { return handled; }, 5000))
        return false;
    *previews = m_harness->lines().filter(QStringLiteral("{Preview:"));
    return true;
}

QString tst_InputPreviewWidget::mismatch() const
{
    QStringList problems;
    for (int input : tileInputs()) {
        PreviewWidget *tile = strip()->tile(input);
        const QColor shown = tile ? shownColor(tile->getVideoRenderer()) : QColor();
        if (!colorNear(shown, RtspServer::inputColor(input)))
            problems << QStringLiteral("tile %1 shows %2").arg(input).arg(shown.name());
    }
    PreviewManage *preview = PreviewManage::getInstance();
    for (UICanvasWindowItem *item : m_harness->windowItems()) {
        const int source = item->getWindowInfo().source;
        Media::GraphicsItemRenderer *renderer = item->getVideoRenderer();
        if (preview->isPreviewing(source) != (renderer != nullptr)) {
            problems << QStringLiteral("window of input %1 %2 a renderer").arg(source).arg(renderer ? "has" : "lacks");
            continue;
        }
        const QColor shown = shownColor(renderer);
        if (renderer && !colorNear(shown, RtspServer::inputColor(source)))
            problems << QStringLiteral("window of input %1 shows %2").arg(source).arg(shown.name());
    }
    return problems.join(QStringLiteral("; "));
}

bool tst_InputPreviewWidget::picturesMatch() const
{
    return mismatch().isEmpty();
}

void tst_InputPreviewWidget::tilesOfThePage()
{
    QCOMPARE(tileInputs(), range(0, 7));
    for (int row = 0; row < list()->count(); ++row) {
        QListWidgetItem *item = list()->item(row);
        NET_SDK::CARD_PORT_INFO port = ProcLinkManage::getInstance()->getInputCardPortInfo(row);
        QCOMPARE(item->text(), port.displayName());
        QCOMPARE(item->data(257).toString(), QStringLiteral("input"));
        QCOMPARE(item->data(258).toInt(), -1);
        QCOMPARE(item->sizeHint(), QSize(212, 122));
        QCOMPARE(item->textAlignment(), 68);
        PreviewWidget *tile = strip()->tile(row);
        QVERIFY(tile);
        QCOMPARE(tile->item(), item);
        // The tile leaves the line of the name free.
        QVERIFY(tile->geometry().bottom() < list()->visualItemRect(item).bottom() - list()->fontMetrics().height() + 2);
    }
    QCOMPARE(strip()->ui()->toolButtonPageUp->toolTip(), QStringLiteral("上一页"));
    QCOMPARE(strip()->ui()->toolButtonPageDown->toolTip(), QStringLiteral("下一页"));
    QTRY_VERIFY2_WITH_TIMEOUT(picturesMatch(), qPrintable(mismatch()), kPictureTimeoutMs);
    // The window of input 2 shows its picture; that of input 10 is not previewed.
    QVERIFY(m_harness->windowItem(0)->getVideoRenderer());
    QVERIFY(!m_harness->windowItem(1)->getVideoRenderer());
}

void tst_InputPreviewWidget::pagingMovesPicturesToTilesAndWindows()
{
    QTest::mouseClick(strip()->ui()->toolButtonPageDown, Qt::LeftButton);
    QCOMPARE(m_harness->lines(), QStringList{QStringLiteral("{Preview:9,10,11,12,13,14,15,16}")});
    QCOMPARE(tileInputs(), range(8, 15));
    QVERIFY(!m_harness->windowItem(0)->getVideoRenderer());
    QVERIFY(m_harness->windowItem(1)->getVideoRenderer());
    QTRY_VERIFY2_WITH_TIMEOUT(picturesMatch(), qPrintable(mismatch()), kPictureTimeoutMs);

    m_harness->clearLines();
    QTest::mouseClick(strip()->ui()->toolButtonPageUp, Qt::LeftButton);
    QCOMPARE(m_harness->lines(), QStringList{QStringLiteral("{Preview:1,2,3,4,5,6,7,8}")});
    QCOMPARE(tileInputs(), range(0, 7));
    QTRY_VERIFY2_WITH_TIMEOUT(picturesMatch(), qPrintable(mismatch()), kPictureTimeoutMs);
}

void tst_InputPreviewWidget::refusedPageChangesNothing()
{
    QTRY_VERIFY2_WITH_TIMEOUT(picturesMatch(), qPrintable(mismatch()), kPictureTimeoutMs);
    QList<QPointer<PreviewWidget>> tiles;
    for (int input : tileInputs())
        tiles << strip()->tile(input);
    QPointer<Media::GraphicsItemRenderer> window = m_harness->windowItem(0)->getVideoRenderer();
    m_harness->chassis()->refuseNext("Preview");
    QTest::mouseClick(strip()->ui()->toolButtonPageDown, Qt::LeftButton);
    QCOMPARE(m_harness->lines(), QStringList{QStringLiteral("{Preview:9,10,11,12,13,14,15,16}")});
    // The same tiles and the same window renderer, still showing what their labels say.
    QCOMPARE(tileInputs(), range(0, 7));
    for (int i = 0; i < tiles.size(); ++i)
        QCOMPARE(strip()->tile(i), tiles.at(i).data());
    QVERIFY(window);
    QCOMPARE(m_harness->windowItem(0)->getVideoRenderer(), window.data());
    QCOMPARE(m_harness->chassis()->previewInputs(), range(0, 7));
    QTest::qWait(300);
    QVERIFY2(picturesMatch(), qPrintable(mismatch()));
}

void tst_InputPreviewWidget::tileDroppedOnScreenOpensWindow()
{
    // The strip's own drag payload of input 5, dropped on the lower left screen.
    const QModelIndex row = list()->model()->index(5, 0);
    QCOMPARE(row.data(256).toInt(), 5);
    QVERIFY(m_harness->dropRow(list(), row, QPointF(900, 1600)));
    QCOMPARE(m_harness->lines().size(), 1);
    QVERIFY2(m_harness->lines().first().startsWith(QStringLiteral("{Wopen:1,1,9,6,0,")), qPrintable(m_harness->lines().first()));
    UICanvasWindowItem *item = m_harness->windowItem(2);
    QVERIFY(item);
    QCOMPARE(item->getWindowInfo().source, 5);
    QCOMPARE(item->getWindowInfo().cropIndex, -1);
    QTRY_VERIFY2_WITH_TIMEOUT(picturesMatch(), qPrintable(mismatch()), kPictureTimeoutMs);
    // Closed again for the next cases.
    m_harness->chassis()->acceptFromOther("{Wshut:1,9}");
    QTRY_VERIFY(!m_harness->windowItem(2));
}

void tst_InputPreviewWidget::followsInputTree()
{
    InputSignalWidget *tree = inputs(*m_harness);
    QSignalSpy fromStrip(strip(), &InputPreviewWidget::currentIndexChanged);
    QListWidgetItem *current = list()->currentItem();
    // The tree's current input selects its tile, without making it current.
    tree->setCurrentIndex(6);
    QTRY_VERIFY(list()->item(6)->isSelected());
    for (int row = 0; row < list()->count(); ++row)
        QCOMPARE(list()->item(row)->isSelected(), row == 6);
    QCOMPARE(list()->currentItem(), current);
    QCOMPARE(fromStrip.count(), 0);
    // A tile made current makes its input current in the tree, once.
    QSignalSpy fromTree(tree, &InputSignalWidget::currentIndexChanged);
    list()->setCurrentRow(3);
    QCOMPARE(fromStrip.count(), 1);
    QCOMPARE(fromStrip.at(0).at(0).toInt(), 3);
    QCOMPARE(tree->getSelectSignal().value(QStringLiteral("index")).toInt(), 3);
    QCOMPARE(fromTree.count(), 1);
    QCOMPARE(fromStrip.count(), 1);
    QVERIFY(list()->item(3)->isSelected());
}

void tst_InputPreviewWidget::pageButtonsDuringPolling()
{
    InputPreviewWidget *widget = strip();
    QVERIFY(widget->ui()->toolButtonPageDown->isEnabled());
    m_harness->chassis()->acceptFromOther("{Pplayback:1,1}");
    QTRY_VERIFY(!widget->ui()->toolButtonPageDown->isEnabled());
    QVERIFY(!widget->ui()->toolButtonPageUp->isEnabled());
    // A rebuild while polling keeps them off.
    widget->refresh();
    QVERIFY(!widget->ui()->toolButtonPageUp->isEnabled());
    m_harness->chassis()->acceptFromOther("{Pplayback:1,0}");
    QTRY_VERIFY(widget->ui()->toolButtonPageDown->isEnabled());
    QVERIFY(widget->ui()->toolButtonPageUp->isEnabled());
}

void tst_InputPreviewWidget::hoverSnapshot()
{
    QTRY_VERIFY2_WITH_TIMEOUT(picturesMatch(), qPrintable(mismatch()), kPictureTimeoutMs);
    QListWidgetItem *item = list()->item(4);
    QVERIFY(item->icon().isNull());
    PreviewWidget *tile = strip()->tile(4);
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(tile, &enter);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(tile, &leave);
    // Left again at once, the snapshot is still taken.
    QTRY_VERIFY(!item->icon().isNull());
    const QImage snapshot = item->icon().pixmap(176, 100).toImage();
    QCOMPARE(snapshot.size(), QSize(176, 100));
    QVERIFY2(colorNear(snapshot.pixelColor(88, 50), RtspServer::inputColor(4)), qPrintable(snapshot.pixelColor(88, 50).name()));
}

void tst_InputPreviewWidget::stalledStreamShowsNoSignal()
{
    QTRY_VERIFY2_WITH_TIMEOUT(picturesMatch(), qPrintable(mismatch()), kPictureTimeoutMs);
    QPointer<PreviewWidget> tile = strip()->tile(2);
    Media::VideoRenderer *renderer = tile->getVideoRenderer();
    QWidget *picture = renderer->widget();
    QPointer<Media::GraphicsItemRenderer> windowRenderer = m_harness->windowItem(0)->getVideoRenderer();
    QVERIFY(windowRenderer);
    // The no-signal picture as the tile draws it over its whole area.
    QImage expected(picture->size(), QImage::Format_RGB32);
    {
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(expected.rect()), renderer->placeholder());
    }
    const auto differingShare = [&expected](const QImage &shown) {
        int differing = 0;
        for (int y = 0; y < expected.height(); ++y) {
            for (int x = 0; x < expected.width(); ++x) {
                const QColor a = expected.pixelColor(x, y);
                const QColor b = shown.pixelColor(x, y);
                if (qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) > 24)
                    ++differing;
            }
        }
        return double(differing) / (expected.width() * expected.height());
    };
    QVERIFY(differingShare(picture->grab().toImage().convertToFormat(QImage::Format_RGB32)) > 0.5);

    // The streams stay connected but carry nothing: after the stall deadline the tile and the
    // window show no signal, not the last picture as if it were live.
    m_streams->server().pause();
    QTRY_VERIFY_WITH_TIMEOUT(!renderer->currentFrame().isValid() && !windowRenderer->currentFrame().isValid(), 9000);
    QVERIFY(tile && strip()->tile(2) == tile);
    const double share = differingShare(picture->grab().toImage().convertToFormat(QImage::Format_RGB32));
    QVERIFY2(share < 0.02, qPrintable(QString::number(share)));

    // The players open their streams again once the pictures come back.
    m_streams->server().resume();
    QTRY_VERIFY2_WITH_TIMEOUT(picturesMatch(), qPrintable(mismatch()), 15000);
}

// A 4K card on the page takes two slots per port: the reports of its signals change no channel
// of the processor, and the tiles stay.
void tst_InputPreviewWidget::signalReportsKeepWideCardPage()
{
    QStringList previews;
    QVERIFY(plugInput(0, NET_SDK::HDMI_4K, &previews));
    QCOMPARE(previews, QStringList());
    QCOMPARE(PreviewManage::getInstance()->getChannel(), range(0, 7));
    const QList<int> shown{0, 2, 4, 5, 6, 7};
    QCOMPARE(tileInputs(), shown);
    QCOMPARE(tileNames(), portNames(shown));
    QTRY_VERIFY2_WITH_TIMEOUT(picturesMatch(), qPrintable(mismatch()), kPictureTimeoutMs);
    QList<QPointer<PreviewWidget>> tiles;
    for (int input : shown)
        tiles << strip()->tile(input);

    for (bool signal : {false, true, false}) {
        m_harness->chassis()->setPortSignal(2, signal);
        QVERIFY(plugInput(0, NET_SDK::HDMI_4K, &previews));
        QCOMPARE(previews, QStringList());
        QCOMPARE(ProcLinkManage::getInstance()->getInputCardPortInfo(2).signal, signal);
    }
    QCOMPARE(m_harness->chassis()->previewInputs(), range(0, 7));
    QCOMPARE(tileInputs(), shown);
    for (int i = 0; i < shown.size(); ++i)
        QCOMPARE(strip()->tile(shown.at(i)), tiles.at(i).data());
    TestSupport::saveScreenshot(m_harness->window(), QStringLiteral("preview_strip_4k_card"));

    m_harness->chassis()->setPortSignal(2, true);
    QVERIFY(plugInput(0, NET_SDK::HDMI, &previews));
    QCOMPARE(previews, QStringList());
    QCOMPARE(tileInputs(), range(0, 7));
    QCOMPARE(tileNames(), portNames(range(0, 7)));
}

// A card pulled from the page takes its slots off the channels: the next page goes to the
// processor, the tiles and the window items show the inputs now on the channels; the card
// plugged in again changes nothing while the page is full.
void tst_InputPreviewWidget::pulledCardPagesOn()
{
    QStringList previews;
    QVERIFY(plugInput(0, 0, &previews));
    QCOMPARE(previews, QStringList{QStringLiteral("{Preview:9,10,11,12,13,14,15,16}")});
    QCOMPARE(PreviewManage::getInstance()->getChannel(), range(8, 15));
    QCOMPARE(tileInputs(), range(8, 15));
    QTRY_VERIFY(m_harness->windowItem(1) && m_harness->windowItem(1)->getVideoRenderer());
    QTRY_VERIFY2_WITH_TIMEOUT(picturesMatch(), qPrintable(mismatch()), kPictureTimeoutMs);
    QPointer<PreviewWidget> tile = strip()->tile(8);

    QVERIFY(plugInput(0, NET_SDK::HDMI, &previews));
    QCOMPARE(previews, QStringList());
    QCOMPARE(tileInputs(), range(8, 15));
    QCOMPARE(strip()->tile(8), tile.data());
}

// Another kind of card in the same slot keeps the channels; the tiles show its ports' names.
void tst_InputPreviewWidget::swappedCardRenamesTiles()
{
    const QStringList before = tileNames();
    QStringList previews;
    QVERIFY(plugInput(1, NET_SDK::DVI, &previews));
    QCOMPARE(previews, QStringList());
    QCOMPARE(tileInputs(), range(0, 7));
    QCOMPARE(tileNames(), portNames(range(0, 7)));
    QVERIFY2(tileNames() != before, qPrintable(tileNames().join(',')));
    QTRY_VERIFY2_WITH_TIMEOUT(picturesMatch(), qPrintable(mismatch()), kPictureTimeoutMs);

    QVERIFY(plugInput(1, NET_SDK::HDMI, &previews));
    QCOMPARE(previews, QStringList());
    QCOMPARE(tileNames(), before);
}

// Cards pulled until the page has slots no longer there: the page shrinks to what is left; a
// card plugged in again takes the free channels.
void tst_InputPreviewWidget::pluggedCardTakesFreeChannels()
{
    QStringList previews;
    for (int slot : {3, 2}) {
        QVERIFY(plugInput(slot, 0, &previews));
        QCOMPARE(previews, QStringList());
    }
    QCOMPARE(tileInputs(), range(0, 7));
    QVERIFY(plugInput(1, 0, &previews));
    QCOMPARE(previews, QStringList{QStringLiteral("{Preview:1,2,3,4,0,0,0,0}")});
    QCOMPARE(tileInputs(), range(0, 3));

    QVERIFY(plugInput(1, NET_SDK::HDMI, &previews));
    QCOMPARE(previews, QStringList{QStringLiteral("{Preview:1,2,3,4,5,6,7,8}")});
    QCOMPARE(tileInputs(), range(0, 7));
    QTRY_VERIFY2_WITH_TIMEOUT(picturesMatch(), qPrintable(mismatch()), kPictureTimeoutMs);
    for (int slot : {2, 3}) {
        QVERIFY(plugInput(slot, NET_SDK::HDMI, &previews));
        QCOMPARE(previews, QStringList());
    }
    QCOMPARE(tileInputs(), range(0, 7));
}

void tst_InputPreviewWidget::lostLinkAndReloginWhilePlaying()
{
    PreviewManage *preview = PreviewManage::getInstance();
    QTRY_VERIFY2_WITH_TIMEOUT(picturesMatch(), qPrintable(mismatch()), kPictureTimeoutMs);
    for (int channel = 0; channel < PreviewManage::ChannelCount; ++channel)
        QTRY_VERIFY_WITH_TIMEOUT(preview->player(channel)->isPlaying(), 2000);
    QPointer<PreviewWidget> tile = strip()->tile(2);
    QPointer<QWidget> tileRenderer = tile->getVideoRenderer()->widget();
    QPointer<Media::GraphicsItemRenderer> windowRenderer = m_harness->windowItem(0)->getVideoRenderer();
    QVERIFY(windowRenderer);

    MainWindow *window = m_harness->window();
    bool checkedWhileLost = false;
    bool clicked = false;
    QString whileLost;
    TestSupport::answerModal<LoginDialog>([&](LoginDialog *login) {
        if (clicked)
            return;
        clicked = true;
        // Behind the dialog: nothing previewed, no renderer left, and painting the page and a
        // hover on a tile use none.
        QStringList problems;
        if (preview->isPreviewEnable() || preview->lentCount() != 0)
            problems << QStringLiteral("preview on with %1 renderers").arg(preview->lentCount());
        if (tileRenderer || windowRenderer)
            problems << QStringLiteral("a renderer outlived the preview");
        if (list()->count() != 0)
            problems << QStringLiteral("%1 tiles left").arg(list()->count());
        window->grab();
        for (UICanvasWindowItem *item : m_harness->windowItems()) {
            if (item->getVideoRenderer())
                problems << QStringLiteral("a window item kept a renderer");
        }
        whileLost = problems.join(QStringLiteral("; "));
        checkedWhileLost = true;
        login->loginWidget()->ui()->lineEditPassword->setText(LoginWidget::defaultPassword());
        login->loginWidget()->ui()->pushButtonOk->click();
    }, 30000);
    QSignalSpy initialized(ProcLinkManage::getInstance(), &ProcLinkManage::Initialized);
    ProcLinkManage::getInstance()->closeConnection();
    QTRY_COMPARE_WITH_TIMEOUT(initialized.count(), 1, 20000);
    QVERIFY(checkedWhileLost);
    QVERIFY2(whileLost.isEmpty(), qPrintable(whileLost));
    QVERIFY(!tile);
    QVERIFY(m_harness->waitForWall());
    // Logged in again: the first page, playing, tiles and windows with their pictures.
    QVERIFY(preview->isPreviewEnable());
    QCOMPARE(preview->getChannel(), range(0, 7));
    for (int channel = 0; channel < PreviewManage::ChannelCount; ++channel)
        QVERIFY(preview->player(channel)->isPlaying());
    QTRY_COMPARE(tileInputs(), range(0, 7));
    QTRY_VERIFY_WITH_TIMEOUT(m_harness->windowItem(0) && m_harness->windowItem(0)->getVideoRenderer(), 5000);
    QTRY_VERIFY2_WITH_TIMEOUT(picturesMatch(), qPrintable(mismatch()), kPictureTimeoutMs);
    TestSupport::saveScreenshot(window, QStringLiteral("preview_strip_after_relogin"));
}

QTEST_MAIN(tst_InputPreviewWidget)
#include "tst_InputPreviewWidget.moc"
