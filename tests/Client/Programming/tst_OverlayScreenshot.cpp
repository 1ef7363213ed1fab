// The caption and background as the operator sees them, under a real X server, in Chinese
// with the Client's style sheet: a 2 x 2 wall with its background tiles from the media board
// and a caption over it, the background dialog with the tiles in its preview, and the caption
// dialog.
#include "ProgrammingTest.h"
#include "WallFixture.h"

#include "FakeChassis.h"
#include "FakeMediaBoard.h"
#include "HisiCommunication.h"
#include "Shell/MainWindow.h"
#include "Programming/ScreenBKGDialog.h"
#include "Programming/ScreenOSDDialog.h"
#include "Screenshot.h"
#include "UICanvasScreenItem.h"
#include "ui_ScreenOSDDialog.h"

#include <QBuffer>
#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSettings>
#include <QtTest>

using namespace ProgrammingTest;

namespace {

// One tile of a picture spread over the 2 x 2 wall: a gradient with the screen's number.
QByteArray tile(int k)
{
    QImage image(1920, 1080, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(-(k % 2) * 1920.0, -(k / 2) * 1080.0, 3840 - (k % 2) * 1920.0, 2160 - (k / 2) * 1080.0);
    gradient.setColorAt(0, QColor(20, 60, 140));
    gradient.setColorAt(0.5, QColor(40, 150, 170));
    gradient.setColorAt(1, QColor(230, 180, 80));
    painter.fillRect(image.rect(), gradient);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(300);
    painter.setFont(font);
    painter.setPen(QColor(255, 255, 255, 160));
    painter.drawText(image.rect(), Qt::AlignCenter, QString::number(k + 1));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}

QByteArray captionLine(const QString &content, const QRect &r, int width, int height)
{
    const QStringList values{QString::number(content.toUtf8().size()), content, QStringLiteral("WenQuanYi Micro Hei"),
                             QStringLiteral("96"), QStringLiteral("0"), QString::number(r.x()), QString::number(r.y()),
                             QString::number(r.width()), QString::number(r.height()), "1", "1", "0", "0", "0",
                             "255", "230", "0", "160", "20", "20", QString::number(width), QString::number(height),
                             "1", "0"};
    return "{Otextpara:" + values.join(',').toUtf8() + "}";
}

// What the X server shows of a window once it has painted `probe` (a point of the window); a
// null picture when it does not within 5 s.
QImage grabWhenPainted(QWidget *window, const QPoint &probe)
{
    const QRect area = window->frameGeometry();
    QImage shot;
    const auto grab = [&shot, area, window] {
        window->repaint();
        shot = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
        return shot;
    };
    if (!QTest::qWaitFor(
            [&] {
                return grab().pixelColor(probe) != QColor(Qt::white) && shot.pixelColor(probe) != QColor(Qt::black);
            },
            5000))
        return QImage(); // never painted: a null picture, which cannot be saved
    return shot;
}

} // namespace

class tst_OverlayScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void wallWithBackgroundAndCaption();
};

void tst_OverlayScreenshot::wallWithBackgroundAndCaption()
{
    PageHarness::Options options;
    options.advanced = true;
    options.language = QStringLiteral("zh_CN");
    options.styleSheet = true;
    options.windowSize = QSize(1500, 950);
    PageHarness harness(options);
    FakeChassis *chassis = harness.chassis();
    WallFixture::standard(chassis);
    FakeChassis::Group wall = WallFixture::wall(0, QStringLiteral("大屏一"), 2, 2, {0, 1, 4, 6});
    wall.bkgValid = true;
    chassis->setGroup(wall);
    using WallFixture::window;
    chassis->setWindows({window(0, 0, 0, 13, 0, 0, 1920, 1080, 0x14), window(0, 1, 1, 13, 1920, 0, 1920, 1080, 0x14),
                         window(0, 2, 2, 13, 0, 1080, 1920, 1080, 0x14), window(0, 3, 3, 13, 1920, 1080, 1920, 1080, 0x14),
                         window(0, 4, 4, 1, 400, 300, 1600, 900), window(0, 5, 5, 2, 2300, 1300, 1200, 700)});
    chassis->replay(captionLine(QStringLiteral("欢迎光临 Welcome"), QRect(200, 1700, 3400, 200), 3584, 200));
    const QList<int> outputs{0, 1, 4, 6};
    for (int k = 0; k < 4; ++k)
        harness.board()->setTile({1, k, outputs.at(k), 0}, tile(k));
    QDir(HisiCommunication::getInstance()->getTemporaryDir() + QStringLiteral("/BKG/download")).removeRecursively();
    // No live preview: the pictures here are the background tiles, and the media back end is
    // not loaded under the X server's leak check.
    QSettings settings(QStringLiteral("zq"), QStringLiteral("Tessellon"));
    settings.setValue(QStringLiteral("Advance/Preview"), false);
    settings.sync();
    QVERIFY(harness.login());
    settings.remove(QStringLiteral("Advance/Preview"));
    QCOMPARE(harness.names(QStringLiteral("TextNode")).size(), 1);
    for (UICanvasScreenItem *screen : harness.screenItems())
        QVERIFY(!screen->pixmap().isNull());
    QCOMPARE(harness.windowItems().size(), 2);

    QWidget *main = harness.window();
    const QPoint middle = harness.view()->mapTo(main, harness.view()->rect().center());
    QVERIFY(grabWhenPainted(main, middle).save(QDir(TestSupport::screenshotDir()).filePath(QStringLiteral("programming_wall_background_caption.png"))));

    {
        ScreenBKGDialog dialog(harness.editWindow());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTRY_VERIFY(!dialog.bkgWidget()->pictures().isEmpty() && !dialog.bkgWidget()->pictures().last().isNull());
        QWidget *view = dialog.bkgWidget()->ui() ? dialog.findChild<QWidget *>(QStringLiteral("graphicsView")) : nullptr;
        QVERIFY(view);
        // Inside the first tile: the middle of the view is the white line between the tiles.
        const QPoint probe = view->mapTo(&dialog, QPoint(view->width() / 8, view->height() / 8));
        QVERIFY(grabWhenPainted(&dialog, probe).save(QDir(TestSupport::screenshotDir()).filePath(QStringLiteral("programming_background_dialog.png"))));
    }
    {
        ScreenOSDDialog dialog(harness.editWindow());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.osdWidget()->ui()->textEdit->toPlainText(), QStringLiteral("欢迎光临 Welcome"));
        QWidget *edit = dialog.osdWidget()->ui()->textEdit;
        const QPoint probe = edit->mapTo(&dialog, QPoint(4, 4));
        QVERIFY(grabWhenPainted(&dialog, probe).save(QDir(TestSupport::screenshotDir()).filePath(QStringLiteral("programming_caption_dialog.png"))));
    }
}

QTEST_MAIN(tst_OverlayScreenshot)
#include "tst_OverlayScreenshot.moc"
