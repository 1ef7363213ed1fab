// The Programming page as the operator sees it, under a real X server, in Chinese with the
// Client's style sheet: a 4 x 4 wall driven by four output cards with a dozen windows of
// inputs of six card types, some over several screens and cards. The canvas uses the raster
// viewport: the software OpenGL driver's generated code cannot be unwound by the leak check.
#include "ProgrammingTest.h"
#include "WallFixture.h"

#include "FakeChassis.h"
#include "Shell/MainWindow.h"
#include "Screenshot.h"
#include "UICanvasScreenItem.h"

#include <QDir>
#include <QScreen>
#include <QtTest>

using namespace ProgrammingTest;

class tst_EditWindowScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void wallWithWindows();
    void toolBarInEnglish();
};

void tst_EditWindowScreenshot::wallWithWindows()
{
    PageHarness::Options options;
    options.deviceType = 64;
    options.language = QStringLiteral("zh_CN");
    options.styleSheet = true;
    options.windowSize = QSize(1500, 950);
    PageHarness harness(options);
    FakeChassis *chassis = harness.chassis();
    chassis->setDevice(2, 64);
    const int inputTypes[] = {1, 17, 24, 2, 4, 3}; // HDMI, HDMI-4K, HDMI-4K60, DVI, SDI, VGA
    for (int slot = 0; slot < 6; ++slot)
        chassis->setInputCard(slot, {inputTypes[slot], "H", "M", "F"});
    chassis->setPortSignal(0, false);
    chassis->setPortName(true, 1, QStringLiteral("大厅摄像机"));
    chassis->setPortName(true, 16, QStringLiteral("演播室"));
    for (int slot = 0; slot < 4; ++slot)
        chassis->setOutputCard(slot, {1, "H", "M", "F"});
    QList<int> outputs;
    for (int k = 0; k < 16; ++k)
        outputs << k;
    chassis->setGroup(WallFixture::wall(0, QStringLiteral("大屏一"), 4, 4, outputs));
    chassis->setGroup(WallFixture::wall(1, QStringLiteral("Wall 2"), 1, 1, {-1}));
    chassis->setCurrentGroup(0);
    using WallFixture::window;
    // At most 8 layer units per output card: a card drives one row of the wall.
    chassis->setWindows({window(0, 0, 0, 1, 100, 100, 1700, 900),      // row 0: 1
                         window(0, 1, 1, 8, 5760, 0, 1920, 1080),      // row 0: 4 (4K60)
                         window(0, 2, 5, 12, 1920, 0, 3840, 1080),     // row 0: 2 screens
                         window(0, 3, 6, 2, 0, 1080, 3840, 2160),      // rows 1 and 2, 4 screens
                         window(0, 4, 7, 16, 4000, 1300, 1500, 800),   // row 1
                         window(0, 5, 8, 4, 5760, 1080, 1920, 1080),   // row 1: 2 (4K)
                         window(0, 6, 10, 20, 3840, 2160, 3840, 1080), // row 2: 2 screens
                         window(0, 7, 11, 13, 4200, 2300, 1200, 700),  // row 2
                         window(0, 8, 12, 6, 0, 3240, 1920, 1080),     // row 3: 2 (4K)
                         window(0, 9, 14, 17, 1920, 3240, 1920, 1080), // row 3
                         window(0, 10, 15, 21, 3840, 3240, 3840, 1080), // row 3: 2 screens
                         window(0, 11, 16, 3, 6000, 3500, 1200, 600)}); // row 3
    QVERIFY(harness.login());
    QCOMPARE(harness.screenItems().size(), 16);
    QCOMPARE(harness.windowItems().size(), 12);
    QCOMPARE(harness.view()->sceneRect(), QRectF(0, 0, 7680, 4320));
    for (UICanvasScreenItem *screen : harness.screenItems())
        QVERIFY(!screen->isResourceLimited());
    // The last window made is the selected one; select the 4K60 window instead, to show a
    // window's buttons.
    harness.view()->scene()->clearSelection();
    harness.windowItem(1)->setSelected(true);
    inputs(harness)->setCurrentIndex(1);
    QTRY_VERIFY(!harness.windowItem(1)->closeButtonRect().isEmpty());
    QCOMPARE(inputs(harness)->videoInputsItem()->text(0), QStringLiteral("视频输入信号"));
    QTRY_VERIFY(harness.editWindow()->attributWidget()->currentPanel()
                && harness.editWindow()->attributWidget()->currentPanel()->isVisible());
    // What the X server shows over the window, once the canvas has painted the wall (its
    // middle is no longer blank).
    QWidget *main = harness.window();
    const QRect area = main->frameGeometry();
    const QPoint middle = harness.view()->mapTo(main, harness.view()->rect().center());
    QImage shot;
    const auto grab = [&shot, area, main] {
        main->repaint();
        shot = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
        return shot;
    };
    QTRY_VERIFY(grab().pixelColor(middle) != QColor(Qt::white) && shot.pixelColor(middle) != QColor(Qt::black));
    QVERIFY(shot.save(QDir(TestSupport::screenshotDir()).filePath(QStringLiteral("programming_wall_4x4.png"))));

    // The position and size boxes of the attribute panel show both arrows.
    const QList<QSpinBox *> boxes = harness.editWindow()->attributWidget()->currentPanel()->findChildren<QSpinBox *>();
    QCOMPARE(boxes.size(), 4);
    for (QSpinBox *spin : boxes) {
        const QImage box = spin->grab().toImage();
        for (const QStyle::SubControl arrow : {QStyle::SC_SpinBoxUp, QStyle::SC_SpinBoxDown}) {
            const QRect button = spinButtonRect(spin, arrow);
            int light = 0;
            for (int y = button.top(); y <= button.bottom(); ++y) {
                for (int x = button.left() + 2; x <= button.right(); ++x)
                    light += qGray(box.pixel(x, y)) > 200 ? 1 : 0;
            }
            QVERIFY2(button.width() >= 10 && light >= 8,
                     qPrintable(QStringLiteral("%1 %2").arg(button.width()).arg(light)));
        }
    }
    QVERIFY(boxes.first()->grab().save(
        QDir(TestSupport::screenshotDir()).filePath(QStringLiteral("attribute_spin_box.png"))));
}

// The English page: the wall tool bar and the tool box read in English.
void tst_EditWindowScreenshot::toolBarInEnglish()
{
    PageHarness::Options options;
    options.deviceType = 64;
    options.language = QStringLiteral("en_US");
    options.styleSheet = true;
    options.windowSize = QSize(1500, 950);
    PageHarness harness(options);
    FakeChassis *chassis = harness.chassis();
    chassis->setDevice(2, 64);
    chassis->setInputCard(0, {1, "H", "M", "F"});
    for (int slot = 0; slot < 2; ++slot)
        chassis->setOutputCard(slot, {1, "H", "M", "F"});
    chassis->setGroup(WallFixture::wall(0, QStringLiteral("Wall 1"), 2, 2, {0, 1, 2, 3}));
    chassis->setCurrentGroup(0);
    chassis->setWindows({WallFixture::window(0, 0, 0, 1, 100, 100, 1700, 900)});
    QVERIFY(harness.login());
    Ui::EditWindow *ui = harness.editWindow()->ui();
    const QStringList texts{ui->pushButtonClear->text(), ui->pushButtonSave->text(), ui->pushButtonOSD->text(),
                            ui->pushButtonBKG->text(), ui->pushButtonSplitLayout->text()};
    QCOMPARE(texts, (QStringList{"Clear", "Save", "OSD", "BKG", "Screen layout"}));
    QCOMPARE(inputs(harness)->videoInputsItem()->text(0), QStringLiteral("Video Inputs"));
    QTest::qWait(100);
    QVERIFY(!TestSupport::saveScreenshot(harness.window(), QStringLiteral("programming_en_US")).isEmpty());
}

QTEST_MAIN(tst_EditWindowScreenshot)
#include "tst_EditWindowScreenshot.moc"
