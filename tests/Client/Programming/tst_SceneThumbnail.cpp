// Scene thumbnails on the OpenGL canvas, under a real X server: the snapshot that saving a
// scene leaves shows the wall as the canvas draws it (screens, windows, the canvas around
// them), and the scene list shows it in icon mode.
#include "ProgrammingTest.h"
#include "SceneTest.h"
#include "WallFixture.h"

#include "FakeChassis.h"
#include "Shell/MainWindow.h"
#include "Programming/SceneListWidget.h"
#include "Programming/SceneSaveDialog.h"
#include "Screenshot.h"
#include "ui_EditWindowLeftWidget.h"
#include "ui_SceneListWidget.h"
#include "ui_SceneSaveDialog.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QListWidget>
#include <QOpenGLWidget>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QtTest>

using namespace ProgrammingTest;

namespace {

bool near(const QColor &a, const QColor &b, int tolerance = 30)
{
    return std::abs(a.red() - b.red()) < tolerance && std::abs(a.green() - b.green()) < tolerance
        && std::abs(a.blue() - b.blue()) < tolerance;
}

QColor fillOf(UICanvasWindowItem *window)
{
    return window->getCurrentNode()->getAttribute(QStringLiteral("fillColor"))->getValue().value<QColor>();
}

} // namespace

class tst_SceneThumbnail : public QObject
{
    Q_OBJECT

private slots:
    void savedSceneOnOpenGlCanvas();
};

void tst_SceneThumbnail::savedSceneOnOpenGlCanvas()
{
    PageHarness::Options options;
    options.rasterCanvas = false;
    options.windowSize = QSize(1400, 900);
    PageHarness harness(options);
    WallFixture::standard(harness.chassis());
    using WallFixture::window;
    // Screen 0 filled by a window, screen 3 by another; screens 1 and 2 show the wall.
    harness.chassis()->setWindows({window(0, 0, 0, 1, 0, 0, 1920, 1080), window(0, 1, 1, 2, 1920, 1080, 1920, 1080)});
    SceneTest::removeSnapshots();
    QVERIFY(harness.login());
    QVERIFY(qobject_cast<QOpenGLWidget *>(harness.view()->viewport()));
    QCOMPARE(harness.windowItems().size(), 2);
    harness.view()->scene()->clearSelection();

    TestSupport::answerModal<SceneSaveDialog>([](SceneSaveDialog *dialog) {
        dialog->saveWidget()->ui()->lineEdit->setText(QStringLiteral("Morning"));
        dialog->saveWidget()->ui()->pushButtonOk->click();
    });
    harness.editWindow()->ui()->pushButtonSave->click();
    const QString path = EditWindow::snapshotPath(0);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path), 5000);
    const QImage shot(path);
    QVERIFY2(qAbs(shot.width() - 1920) <= 1 && qAbs(shot.height() - 1080) <= 1,
             qPrintable(QString::number(shot.height())));
    QVERIFY(shot.save(TestSupport::screenshotDir() + QStringLiteral("/scene_thumbnail_gl.png")));
    // The 3840 x 2160 wall at half size: the windows in their colours, the free screens on the
    // canvas background, not a blank picture.
    const QColor first = fillOf(harness.windowItem(0));
    const QColor second = fillOf(harness.windowItem(1));
    QVERIFY2(near(shot.pixelColor(700, 350), first), qPrintable(shot.pixelColor(700, 350).name() + " " + first.name()));
    QVERIFY2(near(shot.pixelColor(1660, 890), second),
             qPrintable(shot.pixelColor(1660, 890).name() + " " + second.name()));
    const QColor background(7, 77, 139);
    QVERIFY2(near(shot.pixelColor(1100, 150), background), qPrintable(shot.pixelColor(1100, 150).name()));
    QVERIFY2(near(shot.pixelColor(150, 900), background), qPrintable(shot.pixelColor(150, 900).name()));

    // The scene list in icon mode shows it.
    SceneListWidget *list = harness.editWindow()->leftWidget()->sceneList();
    harness.editWindow()->leftWidget()->ui()->toolBox->setCurrentWidget(list);
    list->ui()->toolButtonIconMode->click();
    QTRY_COMPARE(list->ui()->listWidgetScene->count(), 1);
    const QImage icon = list->ui()->listWidgetScene->item(0)->icon().pixmap(176, 100).toImage();
    QVERIFY(!icon.isNull());
    QVERIFY2(near(icon.pixelColor(icon.width() * 700 / 1920, icon.height() * 350 / 1080), first),
             qPrintable(icon.pixelColor(icon.width() * 700 / 1920, icon.height() * 350 / 1080).name()));
    // The window as the screen shows it (a widget's own grab leaves the OpenGL viewport
    // empty), once it shows the list with the thumbnail and the wall.
    QWidget *main = harness.window();
    QListWidget *rows = list->ui()->listWidgetScene;
    const QRect area(main->mapToGlobal(QPoint(0, 0)), main->size());
    const QRect iconRect = rows->visualItemRect(rows->item(0));
    const QPoint thumbnail = rows->viewport()->mapTo(main, iconRect.topLeft() + QPoint(iconRect.width() / 4, 20));
    const QPoint middle = harness.view()->viewport()->mapTo(main, harness.view()->viewport()->rect().center());
    QImage screen;
    const auto shown = [&] {
        main->repaint();
        screen = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
        return screen.pixelColor(middle) != QColor(Qt::white) && near(screen.pixelColor(thumbnail), first);
    };
    QTRY_VERIFY_WITH_TIMEOUT(shown(), 5000);
    QVERIFY(screen.save(TestSupport::screenshotDir() + QStringLiteral("/scene_list_icon_gl.png")));
}

QTEST_MAIN(tst_SceneThumbnail)
#include "tst_SceneThumbnail.moc"
