// The live preview as the operator sees it, under a real X server with the OpenGL viewport, in
// Chinese with the Client's style sheet: the preview strip with eight live tiles and a wall
// whose windows show the live pictures of their inputs, on the first page and after paging.
#include "PreviewFixture.h"
#include "ProgrammingTest.h"

#include "Preview/InputPreviewWidget.h"
#include "Shell/MainWindow.h"
#include "Preview/PreviewWidget.h"
#include "Screenshot.h"
#include "ui_InputPreviewWidget.h"

#include <QDir>
#include <QElapsedTimer>
#include <QOpenGLWidget>
#include <QScreen>
#include <QtTest>

using namespace ProgrammingTest;
using TestSupport::RtspServer;

// A picture is trusted in two steps: first the renderers hold the right colours, then the same
// colours are found in what the X server shows.
class tst_PreviewScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void stripAndWallWithLiveWindows();
};

// Sources 0, 1, 5, 9 and 3 are on the wall. The first page covers all but 9, the second only 9, so
// the pictures are taken with window 0 and then window 3 as the one to check.
void tst_PreviewScreenshot::stripAndWallWithLiveWindows()
{
    PageHarness::Options options;
    options.advanced = true;
    // Without the raster canvas the view draws through a QOpenGLWidget, which the check after the
    // login makes sure of.
    options.rasterCanvas = false;
    options.language = QStringLiteral("zh_CN");
    options.styleSheet = true;
    options.windowSize = QSize(1500, 950);
    PageHarness harness(options);
    FakeChassis *chassis = harness.chassis();
    PreviewFixture::sixteenInputs(chassis);
    chassis->setPortName(true, 1, QStringLiteral("大厅摄像机"));
    using WallFixture::window;
    chassis->setWindows({window(0, 0, 0, 0, 0, 0, 1920, 1080), window(0, 1, 1, 1, 1920, 0, 1920, 1080),
                         window(0, 2, 2, 5, 200, 1280, 1500, 800), window(0, 3, 3, 9, 1920, 1080, 1920, 1080),
                         window(0, 4, 4, 3, 2500, 300, 900, 500)});
    // Made after the harness and so destroyed before it, which lets the streams go while the
    // chassis still exists.
    PreviewFixture::Streams streams(chassis);
    QVERIFY2(streams.start(), qPrintable(streams.errorString()));
    QVERIFY(harness.login());
    QVERIFY(qobject_cast<QOpenGLWidget *>(harness.view()->viewport()));
    InputPreviewWidget *strip = harness.editWindow()->ui()->inputPreviewWidget;
    QVERIFY(strip->isVisible());

    // True once the tiles of the current page and the windows with a previewed source show their
    // own input's colour. Windows whose source is on the other page are passed over, as is an
    // input without a tile.
    const auto live = [&harness, strip] {
        PreviewManage *preview = PreviewManage::getInstance();
        for (int input : preview->getChannel()) {
            PreviewWidget *tile = strip->tile(input);
            if (tile && !PreviewFixture::colorNear(PreviewFixture::shownColor(tile->getVideoRenderer()),
                                                   RtspServer::inputColor(input)))
                return false;
        }
        for (UICanvasWindowItem *item : harness.windowItems()) {
            const int source = item->getWindowInfo().source;
            if (preview->isPreviewing(source)
                && !PreviewFixture::colorNear(PreviewFixture::shownColor(item->getVideoRenderer()),
                                              RtspServer::inputColor(source)))
                return false;
        }
        return true;
    };
    QWidget *main = harness.window();
    // Takes the picture `name`, using the window numbered `window` and the visible tiles as proof
    // that the screen is up to date.
    const auto shoot = [main, &harness, strip](const QString &name, int window) {
        // What the X server shows, the OpenGL viewport's picture included, once the window of
        // a previewed input and every tile in sight show their inputs' colours there.
        const QRect area = main->frameGeometry();
        UICanvasWindowItem *item = harness.windowItem(window);
        QList<QPair<QPoint, QColor>> probes;
        // The uneven margins move the point below the middle: in a rect of 1920 x 1080 at the
        // origin it is (960, 630), not (960, 540).
        probes.append({harness.view()->mapTo(main, harness.viewPoint(item->sceneBoundingRect().adjusted(20, 200, -20, -20).center())),
                       RtspServer::inputColor(item->getWindowInfo().source)});
        QWidget *stripViewport = strip->ui()->listWidgetPreview->viewport();
        for (int input : PreviewManage::getInstance()->getChannel()) {
            PreviewWidget *tile = strip->tile(input);
            if (!tile)
                continue;
            const QPoint centre = tile->mapTo(stripViewport, tile->rect().center());
            // A tile scrolled out of the list cannot appear in a grab, so its centre is not
            // probed.
            if (stripViewport->rect().contains(centre))
                probes.append({stripViewport->mapTo(main, centre), RtspServer::inputColor(input)});
        }
        // The window and at least four tiles must be in sight, or the colour check would prove
        // little.
        QVERIFY(probes.size() >= 5);
        QImage shot;
        QString wrong;
        QElapsedTimer clock;
        clock.start();
        // Grabs at least once, then again every 100 ms until no probe is wrong or 10 s have
        // passed. `wrong` is emptied in each round, so it describes the last grab only.
        do {
            main->repaint();
            shot = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
            wrong.clear();
            for (const auto &probe : qAsConst(probes)) {
                if (!PreviewFixture::colorNear(shot.pixelColor(probe.first), probe.second))
                    wrong += QStringLiteral("%1 at %2,%3, expected %4; ")
                                 .arg(shot.pixelColor(probe.first).name())
                                 .arg(probe.first.x())
                                 .arg(probe.first.y())
                                 .arg(probe.second.name());
            }
            if (wrong.isEmpty())
                break;
            QTest::qWait(100);
        } while (clock.elapsed() < 10000);
        // Saved before the verdict, so a failed run leaves its picture to look at.
        QVERIFY(shot.save(QDir(TestSupport::screenshotDir()).filePath(name)));
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    };

    QTRY_VERIFY_WITH_TIMEOUT(live(), 15000);
    shoot(QStringLiteral("preview_strip_wall_page1.png"), 0);

    QTest::mouseClick(strip->ui()->toolButtonPageDown, Qt::LeftButton);
    // One page down from 0 to 7 puts input 8 on the first channel.
    QCOMPARE(PreviewManage::getInstance()->getChannel().first(), 8);
    QTRY_VERIFY_WITH_TIMEOUT(live(), 15000);
    // Window 3 shows input 9, which is live on this page only.
    shoot(QStringLiteral("preview_strip_wall_page2.png"), 3);
}

QTEST_MAIN(tst_PreviewScreenshot)
#include "tst_PreviewScreenshot.moc"
