// The live preview on the matrix page, after a network login to the simulated chassis in matrix
// mode with an advanced control card, against the RTSP test server: the output windows of
// previewed inputs show their inputs' pictures, windows of other inputs none; paging the
// preview strip moves the pictures to the windows of the inputs now on the channels; a new
// route brings its picture along; a lost link takes every renderer back before the preview
// stops, and the re-login gives the windows their pictures again.
#include "MatrixTest.h"
#include "../Programming/PreviewFixture.h"

#include "Preview/InputPreviewWidget.h"
#include "Shell/LoginDialog.h"
#include "Shell/MainWindow.h"
#include "ModalAnswer.h"
#include "Preview/PreviewWidget.h"
#include "Screenshot.h"
#include "ui_InputPreviewWidget.h"
#include "ui_LoginDialog.h"
#include "ui_MatrixWindow.h"

#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace MatrixTest;
using PreviewFixture::colorNear;
using PreviewFixture::range;
using PreviewFixture::shownColor;
using TestSupport::RtspServer;

namespace {

constexpr int kPictureTimeoutMs = 12000;

} // namespace

class tst_MatrixPreview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void windowsOfPreviewedInputsAreLive();
    void pagingMovesPicturesToWindows();
    void newRouteBringsItsPicture();
    void lostLinkGivesRenderersBackFirst();

private:
    InputPreviewWidget *strip() const { return page()->ui()->inputPreviewWidget; }
    // Every window of a previewed input shows its input's colour, every other one no picture.
    QString mismatch() const;

    std::unique_ptr<PageHarness> m_harness;
    std::unique_ptr<PreviewFixture::Streams> m_streams;
};

void tst_MatrixPreview::initTestCase()
{
    PageHarness::Options options;
    options.mode = 1;
    // 24 x 24 ports; in matrix mode the advanced control card shows in the device type's bit 0.
    options.deviceType = 65;
    options.advanced = true;
    m_harness = std::make_unique<PageHarness>(options);
    FakeChassis *chassis = m_harness->chassis();
    // Inputs 0-15 on four HDMI cards, outputs 0-7 on two.
    setCards(chassis, {1, 1, 1, 1}, {1, 1});
    m_streams = std::make_unique<PreviewFixture::Streams>(chassis);
    QVERIFY2(m_streams->start(), qPrintable(m_streams->errorString()));
    QVERIFY(m_harness->login());
    QVERIFY(page());
}

void tst_MatrixPreview::init()
{
    PreviewManage *preview = PreviewManage::getInstance();
    if (preview->getChannel() != range(0, 7)) {
        preview->setHostAddress(m_harness->fake()->host());
        preview->startPlay();
    }
    // Output 0 and 2 show input 2 (first page), output 1 input 10 (second page), 3 nothing.
    FakeChassis *chassis = m_harness->chassis();
    const int routes[8] = {2, 10, 2, -1, 5, 6, 7, 12};
    for (int output = 0; output < 8; ++output)
        chassis->setRoute(output, routes[output]);
    QVERIFY(reloadAndRedraw(*m_harness));
    strip()->refresh();
    QTRY_COMPARE(sources().mid(0, 4), (QStringList{"2/-2", "10/-2", "2/-2", "-1/-2"}));
    QVERIFY(strip()->isVisible());
    m_harness->clearLines();
}

void tst_MatrixPreview::cleanupTestCase()
{
    // The streams let go of the chassis before the harness takes it away.
    m_streams.reset();
    m_harness.reset();
}

QString tst_MatrixPreview::mismatch() const
{
    QStringList problems;
    PreviewManage *preview = PreviewManage::getInstance();
    for (UICanvasWindowItem *item : page()->windowItems()) {
        const int source = item->getWindowInfo().source;
        Media::GraphicsItemRenderer *renderer = item->getVideoRenderer();
        const bool wanted = source >= 0 && preview->isPreviewing(source);
        if (wanted != (renderer != nullptr)) {
            problems << QStringLiteral("window %1 of input %2 %3 a renderer")
                            .arg(item->getWindowInfo().windowIndex)
                            .arg(source)
                            .arg(renderer ? "has" : "lacks");
            continue;
        }
        if (renderer && renderer->scene() != m_harness->view()->scene())
            problems << QStringLiteral("renderer of window %1 is not on the canvas").arg(item->getWindowInfo().windowIndex);
        const QColor shown = shownColor(renderer);
        if (renderer && !colorNear(shown, RtspServer::inputColor(source)))
            problems << QStringLiteral("window of input %1 shows %2").arg(source).arg(shown.name());
    }
    return problems.join(QStringLiteral("; "));
}

void tst_MatrixPreview::windowsOfPreviewedInputsAreLive()
{
    QCOMPARE(PreviewManage::getInstance()->getChannel(), range(0, 7));
    QTRY_VERIFY2_WITH_TIMEOUT(mismatch().isEmpty(), qPrintable(mismatch()), kPictureTimeoutMs);
    // Two windows of one input have a renderer each, fed by the same channel.
    Media::GraphicsItemRenderer *first = windowOf(0)->getVideoRenderer();
    Media::GraphicsItemRenderer *third = windowOf(2)->getVideoRenderer();
    QVERIFY(first && third && first != third);
    QCOMPARE(first->player(), third->player());
    QVERIFY(!windowOf(1)->getVideoRenderer());
    QVERIFY(!windowOf(3)->getVideoRenderer());
    // A renderer lies just below its window, over the window's inner rectangle.
    QVERIFY(first->zValue() < windowOf(0)->zValue());
    QVERIFY(windowOf(0)->sceneBoundingRect().contains(first->sceneBoundingRect().center()));
    // A redraw hands every renderer back before it takes new ones.
    const int lent = PreviewManage::getInstance()->lentCount();
    QPointer<Media::GraphicsItemRenderer> old = first;
    page()->redraw();
    QVERIFY(!old);
    QCOMPARE(PreviewManage::getInstance()->lentCount(), lent);
}

void tst_MatrixPreview::pagingMovesPicturesToWindows()
{
    QTRY_VERIFY2_WITH_TIMEOUT(mismatch().isEmpty(), qPrintable(mismatch()), kPictureTimeoutMs);
    QPointer<Media::GraphicsItemRenderer> before = windowOf(0)->getVideoRenderer();
    QTest::mouseClick(strip()->ui()->toolButtonPageDown, Qt::LeftButton);
    QCOMPARE(m_harness->lines(), QStringList{QStringLiteral("{Preview:9,10,11,12,13,14,15,16}")});
    // The renderer on the channel that now carries input 10 went back; input 10's window has one.
    QVERIFY(!before);
    QVERIFY(!windowOf(0)->getVideoRenderer());
    QVERIFY(!windowOf(2)->getVideoRenderer());
    QVERIFY(windowOf(1)->getVideoRenderer());
    QVERIFY(windowOf(7)->getVideoRenderer());
    QTRY_VERIFY2_WITH_TIMEOUT(mismatch().isEmpty(), qPrintable(mismatch()), kPictureTimeoutMs);

    m_harness->clearLines();
    QTest::mouseClick(strip()->ui()->toolButtonPageUp, Qt::LeftButton);
    QCOMPARE(m_harness->lines(), QStringList{QStringLiteral("{Preview:1,2,3,4,5,6,7,8}")});
    QVERIFY(windowOf(0)->getVideoRenderer());
    QVERIFY(!windowOf(1)->getVideoRenderer());
    QTRY_VERIFY2_WITH_TIMEOUT(mismatch().isEmpty(), qPrintable(mismatch()), kPictureTimeoutMs);
}

void tst_MatrixPreview::newRouteBringsItsPicture()
{
    PreviewManage *preview = PreviewManage::getInstance();
    const int lent = preview->lentCount();
    // Input 3 dropped on output 1 (input 10, not previewed): the window takes a renderer.
    QVERIFY(dropInput(*m_harness, 3, -1, 1));
    QCOMPARE(m_harness->lines(), QStringList{QStringLiteral("{V:4,2}")});
    QCOMPARE(windowOf(1)->getWindowInfo().source, 3);
    QVERIFY(windowOf(1)->getVideoRenderer());
    QCOMPARE(preview->lentCount(), lent + 1);
    // Closed: the renderer goes back.
    QPointer<Media::GraphicsItemRenderer> renderer = windowOf(1)->getVideoRenderer();
    page()->preCloseWindow(windowOf(1));
    QCOMPARE(windowOf(1)->getWindowInfo().source, -1);
    QVERIFY(!renderer);
    QCOMPARE(preview->lentCount(), lent);
    // Another client routes input 4 to output 3.
    m_harness->chassis()->acceptFromOther("{V:5,4}");
    QTRY_COMPARE(windowOf(3)->getWindowInfo().source, 4);
    QVERIFY(windowOf(3)->getVideoRenderer());
    QTRY_VERIFY2_WITH_TIMEOUT(mismatch().isEmpty(), qPrintable(mismatch()), kPictureTimeoutMs);
    // Leaving the page gives every window's renderer back; coming back lends them again.
    const QList<UICanvasWindowItem *> windows = page()->windowItems();
    const int strip = preview->lentCount()
                      - int(std::count_if(windows.cbegin(), windows.cend(),
                                          [](UICanvasWindowItem *item) { return item->getVideoRenderer() != nullptr; }));
    QVERIFY(m_harness->showTab(QStringLiteral("Settings")));
    QTRY_VERIFY(!page()->isVisible());
    QVERIFY(page()->windowItems().isEmpty());
    QCOMPARE(preview->lentCount(), strip);
    QVERIFY(m_harness->showTab(QStringLiteral("Switch")));
    QTRY_VERIFY(page()->isVisible());
    QTRY_VERIFY2_WITH_TIMEOUT(mismatch().isEmpty(), qPrintable(mismatch()), kPictureTimeoutMs);
}

void tst_MatrixPreview::lostLinkGivesRenderersBackFirst()
{
    PreviewManage *preview = PreviewManage::getInstance();
    QTRY_VERIFY2_WITH_TIMEOUT(mismatch().isEmpty(), qPrintable(mismatch()), kPictureTimeoutMs);
    QList<QPointer<Media::GraphicsItemRenderer>> renderers;
    for (UICanvasWindowItem *item : page()->windowItems()) {
        if (item->getVideoRenderer())
            renderers << item->getVideoRenderer();
    }
    QVERIFY(renderers.size() >= 4);

    MainWindow *window = m_harness->window();
    bool clicked = false;
    QString whileLost;
    TestSupport::answerModal<LoginDialog>([&](LoginDialog *login) {
        if (clicked)
            return;
        clicked = true;
        // Behind the dialog: nothing previewed, no renderer left, and painting the page uses none.
        QStringList problems;
        if (preview->isPreviewEnable() || preview->lentCount() != 0)
            problems << QStringLiteral("preview on with %1 renderers").arg(preview->lentCount());
        for (const auto &renderer : qAsConst(renderers)) {
            if (renderer)
                problems << QStringLiteral("a renderer outlived the preview");
        }
        window->grab();
        for (UICanvasWindowItem *item : page()->windowItems()) {
            if (item->getVideoRenderer())
                problems << QStringLiteral("window %1 kept a renderer").arg(item->getWindowInfo().windowIndex);
        }
        whileLost = problems.join(QStringLiteral("; "));
        login->loginWidget()->ui()->lineEditPassword->setText(LoginWidget::defaultPassword());
        login->loginWidget()->ui()->pushButtonOk->click();
    }, 30000);
    QSignalSpy initialized(ProcLinkManage::getInstance(), &ProcLinkManage::Initialized);
    ProcLinkManage::getInstance()->closeConnection();
    QTRY_COMPARE_WITH_TIMEOUT(initialized.count(), 1, 20000);
    QVERIFY(clicked);
    QVERIFY2(whileLost.isEmpty(), qPrintable(whileLost));
    // Logged in again: the first page, and the windows of its inputs live again.
    QVERIFY(preview->isPreviewEnable());
    QCOMPARE(preview->getChannel(), range(0, 7));
    QTRY_COMPARE(sources().mid(0, 4), (QStringList{"2/-2", "10/-2", "2/-2", "-1/-2"}));
    QTRY_VERIFY_WITH_TIMEOUT(windowOf(0)->getVideoRenderer(), 5000);
    QTRY_VERIFY2_WITH_TIMEOUT(mismatch().isEmpty(), qPrintable(mismatch()), kPictureTimeoutMs);
}

QTEST_MAIN(tst_MatrixPreview)
#include "tst_MatrixPreview.moc"
