// The matrix page as the operator sees it, under a real X server, in Chinese with the Client's
// style sheet: sixteen outputs as a 4 x 4 grid of tiles with routes of inputs of four card types
// (one without signal, named ones), the windows of previewed inputs live from the RTSP test
// server above the preview strip, and the scene list in its icon view with snapshots.
#include "MatrixTest.h"
#include "../Programming/PreviewFixture.h"

#include "Shell/MainWindow.h"
#include "Matrix/MatrixSceneWidget.h"
#include "Screenshot.h"
#include "ui_MatrixLeftWidget.h"
#include "ui_MatrixSceneWidget.h"

#include <QDir>
#include <QListWidget>
#include <QTemporaryDir>
#include <QToolBox>
#include <QtTest>

using namespace MatrixTest;

class tst_MatrixScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void routesAndSceneIcons();
};

void tst_MatrixScreenshot::routesAndSceneIcons()
{
    QTemporaryDir dir;
    const QString old = QDir::currentPath();
    QDir::setCurrent(dir.path());
    MatrixWindow::setSnapshotDelay(20);
    PageHarness::Options options;
    options.mode = 1;
    // 24 x 24 ports; in matrix mode the advanced control card shows in the device type's bit 0.
    options.deviceType = 65;
    options.advanced = true;
    options.language = QStringLiteral("zh_CN");
    options.styleSheet = true;
    options.windowSize = QSize(1500, 950);
    {
        PageHarness harness(options);
        FakeChassis *chassis = harness.chassis();
        setCards(chassis, {1, 17, 2, 4}, {1, 1, 1, 1});
        chassis->setPortSignal(3, false);
        chassis->setPortName(true, 1, QStringLiteral("大厅摄像机"));
        chassis->setPortName(true, 12, QStringLiteral("演播室"));
        chassis->setPortName(false, 5, QStringLiteral("会议室左"));
        const int routes[16] = {0, 1, 1, 2, 3, 4, 6, -1, 8, 10, 12, 12, 13, 14, -1, 15};
        for (int output = 0; output < 16; ++output)
            chassis->setRoute(output, routes[output]);
        for (int s = 0; s < 3; ++s) {
            FakeChassis::Scene scene;
            scene.index = s;
            scene.name = QStringLiteral("场景 %1").arg(s + 1);
            for (int output = 0; output < 16; ++output)
                scene.routing.insert(output, (output + s * 3) % 16);
            chassis->setScene(scene);
        }
        PreviewFixture::Streams streams(chassis);
        QVERIFY2(streams.start(), qPrintable(streams.errorString()));
        QVERIFY(harness.login());
        QCOMPARE(harness.screenItems().size(), 16);
        QCOMPARE(harness.view()->sceneRect(), QRectF(0, 0, 7680, 4320));
        QTRY_COMPARE(windowOf(1)->getWindowInfo().source, 1);
        QVERIFY(!windowOf(7)->titleText().isEmpty() || windowOf(7)->getWindowInfo().source == -1);
        // The windows of the inputs on the preview channels show their pictures.
        const auto live = [] {
            int shown = 0;
            for (UICanvasWindowItem *item : page()->windowItems()) {
                const int source = item->getWindowInfo().source;
                if (!PreviewManage::getInstance()->isPreviewing(source))
                    continue;
                if (!PreviewFixture::colorNear(PreviewFixture::shownColor(item->getVideoRenderer()),
                                               TestSupport::RtspServer::inputColor(source)))
                    return false;
                ++shown;
            }
            return shown >= 5;
        };
        QTRY_VERIFY_WITH_TIMEOUT(live(), 15000);
        QTest::qWait(200);
        const QString routesShot = TestSupport::saveScreenshot(harness.window(), QStringLiteral("matrix-routes"));
        QVERIFY(!routesShot.isEmpty());

        // Snapshots of two scenes, then the scene list in its icon view.
        emit page()->leftWidget()->callScene(0);
        QTRY_VERIFY(QFile::exists(QStringLiteral("scene/images/1.jpg")));
        emit page()->leftWidget()->callScene(2);
        QTRY_VERIFY(QFile::exists(QStringLiteral("scene/images/3.jpg")));
        page()->leftWidget()->ui()->toolBox->setCurrentIndex(1);
        MatrixSceneWidget *scenes = page()->leftWidget()->sceneList();
        QTRY_VERIFY(scenes->isVisible());
        scenes->ui()->toolButtonIconMode->click();
        QCOMPARE(scenes->ui()->listWidgetScene->count(), 3);
        QTest::qWait(200);
        const QString iconShot = TestSupport::saveScreenshot(harness.window(), QStringLiteral("matrix-scene-icons"));
        QVERIFY(!iconShot.isEmpty());
    }
    QDir::setCurrent(old);
}

QTEST_MAIN(tst_MatrixScreenshot)
#include "tst_MatrixScreenshot.moc"
