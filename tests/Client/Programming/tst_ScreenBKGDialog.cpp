// The wall background against the simulated chassis, the fake media board and the real
// Updater: the preview of the wall, the cut of a 2 x 2 and a 4 x 4 wall, a cutter that refuses,
// fails or hangs, the upload per output with its wire lines and cached tiles, each failure
// exit, the tiles the board keeps shown again, the background windows, and switching off.
#include "OverlayTest.h"
#include "ProgrammingTest.h"
#include "WallFixture.h"

#include "Programming/BackgroundTiles.h"
#include "Shell/ClientStartup.h"
#include "FakeMediaBoard.h"
#include "FakeProcessor.h"
#include "HisiCommunication.h"
#include "LogCapture.h"
#include "Shell/MainWindow.h"
#include "Preview/PreviewManage.h"
#include "Programming/ScreenBKGDialog.h"
#include "Screenshot.h"
#include "UICanvasScreenItem.h"
#include "CustomStyleConfig.h"
#include "ui_ScreenBKGDialog.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGraphicsView>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace ProgrammingTest;
using namespace OverlayTest;
using Window = FakeChassis::Window;

namespace {

QByteArray jpeg(const QSize &size, const QColor &color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}

// A picture of columns x rows coloured fields, one per screen.
QImage fields(int columns, int rows, const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            const QColor color = QColor::fromHsv((i * columns + j) * 360 / (rows * columns), 255, 255);
            painter.fillRect(QRect(j * size.width() / columns, i * size.height() / rows, size.width() / columns,
                                   size.height() / rows),
                             color);
        }
    }
    return image;
}

bool near(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 && std::abs(a.blue() - b.blue()) < 24;
}

QString tempFolder()
{
    return HisiCommunication::getInstance()->getTemporaryDir() + QStringLiteral("/BKG/temp");
}

} // namespace

class tst_ScreenBKGDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void previewOfTheWall();
    void cut_data();
    void cut();
    void cutterFails_data();
    void cutterFails();
    void upload();
    void pausesLivePreview();
    void uploadFailures_data();
    void uploadFailures();
    void storedTilesShown();
    void backgroundWindows();
    void switchOff_data();
    void switchOff();

private:
    void setWall(const FakeChassis::Group &wall, const QList<Window> &windows);
    // Chooses a picture in the file dialog; the boxes' texts.
    QStringList browse(ScreenBKGDialog &dialog, const QString &picture);
    QStringList press(QPushButton *button);

    std::unique_ptr<PageHarness> m_harness;
    QTemporaryDir m_dir;
};

void tst_ScreenBKGDialog::initTestCase()
{
    QVERIFY(m_dir.isValid());
    PageHarness::Options options;
    options.advanced = true;
    m_harness = std::make_unique<PageHarness>(options);
    WallFixture::standard(m_harness->chassis());
    QVERIFY(m_harness->login());
    QVERIFY(HisiCommunication::getInstance()->isLogin());
    ScreenBKGWidget::Timing timing;
    timing.switchPause = 20;
    timing.cutterWait = 20000;
    ScreenBKGWidget::setTiming(timing);
    ScreenBKGWidget::setCutterProgram(QStringLiteral(UPDATER_PATH));
}

void tst_ScreenBKGDialog::init()
{
    setWall(WallFixture::wall(0, QStringLiteral("Screen 1"), 2, 2, {0, 1, 4, 6}),
            {WallFixture::window(0, 0, 0, 1, 0, 0, 960, 540)});
}

void tst_ScreenBKGDialog::setWall(const FakeChassis::Group &wall, const QList<Window> &windows)
{
    FakeChassis *chassis = m_harness->chassis();
    chassis->setGroup(wall);
    chassis->setCurrentGroup(0);
    chassis->setWindows(windows);
    m_harness->board()->clearScript();
    m_harness->board()->clearPictures();
    QDir(BackgroundTiles::folder()).removeRecursively();
    QDir().mkpath(BackgroundTiles::folder());
    QVERIFY(m_harness->reload());
    m_harness->clearLines();
    m_harness->board()->clearFrames();
}

QStringList tst_ScreenBKGDialog::browse(ScreenBKGDialog &dialog, const QString &picture)
{
    TestSupport::answerFileDialog(picture);
    return press(dialog.bkgWidget()->ui()->pushButtonBrowse);
}

QStringList tst_ScreenBKGDialog::press(QPushButton *button)
{
    Boxes boxes;
    button->click();
    QCoreApplication::processEvents();
    return boxes.texts;
}

// One tile per cell, at the cell's place; the wall fits the view with 40 pixels to spare.
void tst_ScreenBKGDialog::previewOfTheWall()
{
    setWall(WallFixture::wall(0, QStringLiteral("Screen 1"), 2, 2, {-1, -1, -1, -1}), {});
    ScreenBKGDialog dialog(m_harness->editWindow());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    ScreenBKGWidget *widget = dialog.bkgWidget();
    QStringList places;
    for (UICanvasScreenItem *tile : widget->tiles()) {
        places << QStringLiteral("%1@%2,%3").arg(tile->getScreenMapInfo().index).arg(tile->pos().x()).arg(tile->pos().y());
        QVERIFY(!(tile->flags() & QGraphicsItem::ItemIsSelectable));
    }
    QCOMPARE(places, (QStringList{"0@0,0", "1@1920,0", "2@0,1080", "3@1920,1080"}));
    QCOMPARE(widget->scene()->sceneRect(), QRectF(0, 0, 3840, 2160));
    QGraphicsView *view = widget->ui()->graphicsView;
    widget->hide();
    widget->show();
    const double expected = std::min(view->width() / 3880.0, view->height() / 2200.0);
    QVERIFY(qAbs(view->transform().m11() - expected) < 1e-6);
    QVERIFY(widget->ui()->progressBar->isHidden());
    QVERIFY(widget->ui()->pushButtonBrowse->isEnabled());
}

void tst_ScreenBKGDialog::cut_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("tile");
    QTest::newRow("2 x 2") << 2 << 2 << QSize(3840, 2160) << QSize(1920, 1080);
    QTest::newRow("4 x 4") << 4 << 4 << QSize(1920, 1080) << QSize(480, 270);
}

// The Updater cuts the picture in proportion to the screens; its folder is emptied after.
void tst_ScreenBKGDialog::cut()
{
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(QSize, picture);
    QFETCH(QSize, tile);
    QList<int> outputs{0, 1, 4, 6, 8, 9, 10, 11};
    while (outputs.size() < rows * columns)
        outputs << -1;
    setWall(WallFixture::wall(0, QStringLiteral("Screen 1"), rows, columns, outputs), {});
    const QString path = m_dir.filePath(QStringLiteral("fields.png"));
    QVERIFY(fields(columns, rows, picture).save(path));
    ScreenBKGDialog dialog(m_harness->editWindow());
    dialog.show();
    QCOMPARE(browse(dialog, path), QStringList());
    const QList<QImage> pictures = dialog.bkgWidget()->pictures();
    QCOMPARE(pictures.size(), rows * columns);
    const QImage source = fields(columns, rows, picture);
    for (int k = 0; k < pictures.size(); ++k) {
        QCOMPARE(pictures.at(k).size(), tile);
        const QPoint centre((k % columns) * picture.width() / columns + picture.width() / columns / 2,
                            (k / columns) * picture.height() / rows + picture.height() / rows / 2);
        QVERIFY2(near(pictures.at(k).pixelColor(tile.width() / 2, tile.height() / 2), source.pixelColor(centre)),
                 qPrintable(QString::number(k)));
        QVERIFY(!dialog.bkgWidget()->tiles().at(k)->pixmap().isNull());
    }
    QVERIFY(QDir(tempFolder()).entryList(QDir::Files).isEmpty());
    QVERIFY(overlayLines(m_harness->lines()).isEmpty());
}

// A cutter that refuses, fails, hangs or is missing gives the box, not an empty wall; the
// dialog keeps painting while it waits.
void tst_ScreenBKGDialog::cutterFails_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("wait");
    QTest::newRow("refused") << QStringLiteral("#!/bin/sh\nexit 0\n") << 20000;
    QTest::newRow("failed") << QStringLiteral("#!/bin/sh\nexit 3\n") << 20000;
    QTest::newRow("crashed") << QStringLiteral("#!/bin/sh\nkill -SEGV $$\n") << 20000;
    QTest::newRow("timed out") << QStringLiteral("#!/bin/sh\nsleep 30\n") << 600;
    QTest::newRow("missing") << QString() << 20000;
}

void tst_ScreenBKGDialog::cutterFails()
{
    QFETCH(QString, script);
    QFETCH(int, wait);
    const QString program = m_dir.filePath(QStringLiteral("cutter-%1").arg(QTest::currentDataTag()).replace(' ', '-'));
    if (!script.isEmpty()) {
        QFile file(program);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(script.toUtf8());
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QString path = m_dir.filePath(QStringLiteral("fields.png"));
    QVERIFY(fields(2, 2, QSize(384, 216)).save(path));
    ScreenBKGWidget::Timing timing = ScreenBKGWidget::timing();
    const ScreenBKGWidget::Timing saved = timing;
    timing.cutterWait = wait;
    ScreenBKGWidget::setTiming(timing);
    ScreenBKGWidget::setCutterProgram(program);

    ScreenBKGDialog dialog(m_harness->editWindow());
    dialog.show();
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(50);
    const QStringList boxes = browse(dialog, path);
    ScreenBKGWidget::setTiming(saved);
    ScreenBKGWidget::setCutterProgram(QStringLiteral(UPDATER_PATH));
    QCOMPARE(boxes, QStringList{QStringLiteral("切图失败！")});
    for (const QImage &picture : dialog.bkgWidget()->pictures())
        QVERIFY(picture.isNull());
    if (wait < 1000)
        QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
    QCOMPARE(press(dialog.bkgWidget()->ui()->pushButtonUpload), QStringList{QStringLiteral("请选择图片！")});
    QVERIFY(overlayLines(m_harness->lines()).isEmpty());
}

// Per output: the tile, its arguments, the output switched to the picture and back; then the
// transfer ends, the plan and the background flag; the tiles are kept and shown on the wall.
void tst_ScreenBKGDialog::upload()
{
    // The first screen has no output card: the others are numbered from 0.
    setWall(WallFixture::wall(0, QStringLiteral("Screen 1"), 2, 2, {5, 0, 4, 6}),
            {WallFixture::window(0, 0, 0, 1, 0, 0, 960, 540)});
    QVERIFY(BackgroundTiles::store(0, 7, 7, QImage(8, 8, QImage::Format_RGB32)));
    QVERIFY(BackgroundTiles::store(10, 0, 4, QImage(8, 8, QImage::Format_RGB32)));
    const QString path = m_dir.filePath(QStringLiteral("fields.png"));
    QVERIFY(fields(2, 2, QSize(3840, 2160)).save(path));
    ScreenBKGDialog dialog(m_harness->editWindow());
    dialog.show();
    ScreenBKGWidget *widget = dialog.bkgWidget();
    QVERIFY(browse(dialog, path).isEmpty());
    m_harness->clearLines();
    QSignalSpy progress(widget->ui()->progressBar, &QProgressBar::valueChanged);
    const QStringList boxes = press(widget->ui()->pushButtonUpload);
    QCOMPARE(boxes, QStringList{QStringLiteral("设置底图成功！")});
    // 78 / 4 tiles a screen, for the three screens uploaded.
    QList<int> values;
    for (const QList<QVariant> &value : qAsConst(progress))
        values << value.first().toInt();
    QCOMPARE(values, (QList<int>{2, 4, 6, 8, 10, 12, 31, 50, 69, 90, 96, 98, 100}));
    QVERIFY(widget->ui()->progressBar->isVisible());

    const QStringList lines = overlayLines(m_harness->lines());
    QStringList expected{QStringLiteral("{Wclear:1}"), QStringLiteral("{Oimgflag:1,0,0}")};
    // Background windows on the screens with an output card, from window 0 up.
    const QList<QPair<int, QRect>> screens{{0, QRect(1920, 0, 1920, 1080)}, {4, QRect(0, 1080, 1920, 1080)},
                                           {6, QRect(1920, 1080, 1920, 1080)}};
    for (int i = 0; i < screens.size(); ++i) {
        const QRect r = screens.at(i).second;
        expected << QStringLiteral("{Wopen:1,1,%1,14,0,%2,%3,%4,%5}").arg(i * 4 + 1).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
                 << QStringLiteral("{Wprop:%1,5,1}").arg(i * 4 + 1);
    }
    expected << QStringLiteral("{Oswitch:0}") << QStringLiteral("{Otrans:2,1,0,1,1920,1080}");
    for (int k = 0; k < screens.size(); ++k) {
        const int output = screens.at(k).first;
        expected << QStringLiteral("{Oimg:%1,%2,1920,1080}").arg(k + 1).arg(output + 1)
                 << QStringLiteral("{Oswitch:%1,13}").arg(output + 1) << QStringLiteral("{Oswitch:%1,0}").arg(output + 1);
    }
    expected << QStringLiteral("{Otrans:2,1,0,0,1920,1080}") << QStringLiteral("{Oimgflag:1,1,0}");
    // The wall's own window opens again above the background, under a number the background
    // windows left free.
    expected << QStringLiteral("{Wopen:1,1,13,2,0,0,0,960,540}");
    QCOMPARE(lines, expected);

    // The board: old tiles of the group removed, then index and data per tile, then the plan.
    QList<int> subtypes;
    for (const FakeMediaBoard::Frame &frame : m_harness->board()->frames(4))
        subtypes << frame.subtype;
    QCOMPARE(subtypes, (QList<int>{5, 2, 3, 2, 3, 2, 3, 7}));
    const QMap<FakeMediaBoard::TileKey, QByteArray> tiles = m_harness->board()->tiles();
    QCOMPARE(tiles.size(), 3);
    QVERIFY(tiles.contains({1, 0, 0, 0}) && tiles.contains({1, 1, 4, 0}) && tiles.contains({1, 2, 6, 0}));
    QCOMPARE(QImage::fromData(tiles.value({1, 2, 6, 0}), "JPG").size(), QSize(1920, 1080));

    // Cached: the group's old tiles gone, another group's kept, the new ones as cut.
    QCOMPARE(QDir(BackgroundTiles::folder()).entryList(QDir::Files, QDir::Name),
             (QStringList{"0_0_0.jpg", "0_1_4.jpg", "0_2_6.jpg", "10_0_4.jpg"}));
    QCOMPARE(BackgroundTiles::cached(0, 1, 4).size(), QSize(1920, 1080));

    // The wall shows the tiles and its own window; the background windows have no items.
    QCOMPARE(m_harness->chassis()->group(0).bkgValid, true);
    QTRY_VERIFY(!m_harness->screenItems().at(1)->pixmap().isNull());
    QVERIFY(m_harness->screenItems().at(0)->pixmap().isNull());
    QVERIFY(!m_harness->screenItems().at(3)->pixmap().isNull());
    QCOMPARE(itemRecords(*m_harness), QStringList{"0/3/z3/s1/c-1/0,0,960x540/---/r1"});
    QCOMPARE(chassisWindows(m_harness->chassis(), 0).size(), 4);
    QCOMPARE(chassisWindows(m_harness->chassis(), 0).last(), QStringLiteral("3/z3/s1/0,0,960x540/p0"));
    dialog.hide();
    QVERIFY(
        !TestSupport::saveScreenshot(m_harness->window(), QStringLiteral("background_applied_window_kept")).isEmpty());
}

// The live preview stops for the upload and plays again before the box.
void tst_ScreenBKGDialog::pausesLivePreview()
{
    const QString path = m_dir.filePath(QStringLiteral("fields.png"));
    QVERIFY(fields(2, 2, QSize(384, 216)).save(path));
    ScreenBKGDialog dialog(m_harness->editWindow());
    dialog.show();
    QVERIFY(browse(dialog, path).isEmpty());
    PreviewManage *preview = PreviewManage::getInstance();
    preview->setHostAddress(m_harness->fake()->host());
    QVERIFY(preview->isPreviewEnable());
    LogCapture log;
    QCOMPARE(press(dialog.bkgWidget()->ui()->pushButtonUpload), QStringList{QStringLiteral("设置底图成功！")});
    preview->stopPreview();
    const QStringList expected{QStringLiteral("停止预览"), QStringLiteral("开始预览"), QStringLiteral("设置底图成功！")};
    QCOMPARE(logOrder(log, expected), expected);
}

void tst_ScreenBKGDialog::uploadFailures_data()
{
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<int>("accepted");
    QTest::addColumn<int>("boardSubtype");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("sentAfterRefusal");
    QTest::addColumn<bool>("reopened");
    QTest::addColumn<bool>("background");
    QTest::addColumn<QString>("language");
    const QString failed = QStringLiteral("设置底图失败！");
    // The wall's own window, opened again under a number the background windows left free.
    const QString reopen = QStringLiteral("{Wopen:1,1,17,2,0,0,0,960,540}");
    QTest::newRow("old tiles not removed") << QByteArray() << 0 << 5 << failed << QStringList() << true << false << QString();
    QTest::newRow("transfer start") << QByteArray("Otrans") << 0 << 0 << failed
                                    << QStringList{"{Otrans:2,1,0,1,1920,1080}", reopen} << true << false << QString();
    QTest::newRow("third arguments") << QByteArray("Oimg") << 2 << 0
                                     << failed + QStringLiteral("\n未上传底图的屏幕：3, 4")
                                     << QStringList{"{Otrans:2,1,0,0,1920,1080}", "{Oimgflag:1,1,0}", reopen} << true
                                     << true << QString();
    QTest::newRow("second tile") << QByteArray() << 0 << 3 << failed + QStringLiteral("\n未上传底图的屏幕：2, 3, 4")
                                 << QStringList{"{Otrans:2,1,0,0,1920,1080}", "{Oimgflag:1,1,0}", reopen} << true
                                 << true << QString();
    QTest::newRow("switch back") << QByteArray("Oswitch") << 3 << 0
                                 << failed + QStringLiteral("\n未上传底图的屏幕：2, 3, 4")
                                 << QStringList{"{Otrans:2,1,0,0,1920,1080}", "{Oimgflag:1,1,0}", reopen} << true
                                 << true << QString();
    QTest::newRow("transfer end") << QByteArray("Otrans") << 1 << 0 << failed
                                  << QStringList{"{Otrans:2,1,0,0,1920,1080}", reopen} << true << false << QString();
    QTest::newRow("background on") << QByteArray("Oimgflag") << 1 << 0 << failed
                                   << QStringList{"{Oimgflag:1,1,0}", reopen} << true << false << QString();
    // The four background windows open, the wall's own window is refused.
    QTest::newRow("window not reopened") << QByteArray("Wopen") << 4 << 0
                                         << QStringLiteral("设置底图成功，但有1个窗口未能恢复！")
                                         << QStringList{"{Oimgflag:1,1,0}", reopen} << false << true << QString();
    // An English session shows the English box; the log keeps the fixed Chinese line.
    QTest::newRow("switch back, English session")
        << QByteArray("Oswitch") << 3 << 0
        << QStringLiteral("Failed to set background image!\nScreens without a background image: 2, 3, 4")
        << QStringList{"{Otrans:2,1,0,0,1920,1080}", "{Oimgflag:1,1,0}", reopen} << true << true
        << QStringLiteral("en_US");
}

// A failing screen stops the uploads and is reported; the background is still switched on.
// Whatever fails after the background windows took the wall, its own windows open again.
void tst_ScreenBKGDialog::uploadFailures()
{
    QFETCH(QByteArray, word);
    QFETCH(int, accepted);
    QFETCH(int, boardSubtype);
    QFETCH(QString, box);
    QFETCH(QStringList, sentAfterRefusal);
    QFETCH(bool, reopened);
    QFETCH(bool, background);
    QFETCH(QString, language);
    if (!language.isEmpty())
        ClientStartup::loadCatalogues(language);
    const auto unload = qScopeGuard([] { CustomStyleConfig::getInstance()->unloadLanguages(); });
    LogCapture log;
    const QString path = m_dir.filePath(QStringLiteral("fields.png"));
    QVERIFY(fields(2, 2, QSize(384, 216)).save(path));
    ScreenBKGDialog dialog(m_harness->editWindow());
    dialog.show();
    QVERIFY(browse(dialog, path).isEmpty());
    m_harness->clearLines();
    if (!word.isEmpty())
        m_harness->chassis()->refuseAfter(word, accepted);
    FakeMediaBoard::Reply refused;
    refused.code = 2;
    if (boardSubtype == 3) {
        // The first tile goes, the second is refused.
        m_harness->board()->queueReply(4, 3, FakeMediaBoard::Reply());
        m_harness->board()->queueReply(4, 3, refused);
    } else if (boardSubtype) {
        m_harness->board()->queueReply(4, quint8(boardSubtype), refused);
    }
    QCOMPARE(press(dialog.bkgWidget()->ui()->pushButtonUpload), QStringList{box});
    QVERIFY(!CWaitMask::depth(dialog.bkgWidget()));
    m_harness->board()->clearScript();
    QStringList lines = overlayLines(m_harness->lines());
    QStringList own;
    for (const QString &w : chassisWindows(m_harness->chassis(), 0)) {
        if (!w.contains(QLatin1String("/s13/")))
            own << w.section('/', 2);
    }
    QCOMPARE(own, reopened ? QStringList{"s1/0,0,960x540/p0"} : QStringList());
    QCOMPARE(itemRecords(*m_harness).size(), reopened ? 1 : 0);
    if (boardSubtype == 5) {
        QVERIFY(lines.isEmpty());
        return;
    }
    QCOMPARE(m_harness->lines().last(), QStringLiteral("{Subscribe:1}"));
    QCOMPARE(lines.mid(lines.size() - sentAfterRefusal.size()), sentAfterRefusal);
    QCOMPARE(m_harness->chassis()->group(0).bkgValid, background);
    if (word == "Oswitch")
        QVERIFY(log.contains(QStringLiteral("设置底图失败！"), QtWarningMsg));
}

// The dialog shows the tiles the board keeps, fetched once and cached; a tile larger than a
// tile can be is skipped alone, and a board that does not answer is asked once.
void tst_ScreenBKGDialog::storedTilesShown()
{
    FakeMediaBoard *board = m_harness->board();
    board->setTile({1, 0, 0, 0}, jpeg(QSize(1920, 1080), Qt::red));
    board->setTile({1, 1, 1, 0}, jpeg(QSize(9000, 100), Qt::green));
    board->setTile({1, 2, 4, 0}, jpeg(QSize(1920, 1080), Qt::blue));
    {
        ScreenBKGDialog dialog(m_harness->editWindow());
        dialog.show();
        ScreenBKGWidget *widget = dialog.bkgWidget();
        // Every screen is asked for: the refused tile and the one the board does not hold
        // leave their screens empty only.
        QTRY_COMPARE(board->frames(3).size(), 4);
        QTRY_VERIFY(!widget->pictures().at(2).isNull());
        QVERIFY(near(widget->pictures().at(0).pixelColor(10, 10), Qt::red));
        QVERIFY(widget->pictures().at(1).isNull());
        QVERIFY(near(widget->pictures().at(2).pixelColor(10, 10), Qt::blue));
        QVERIFY(widget->pictures().at(3).isNull());
        QCOMPARE(QDir(BackgroundTiles::folder()).entryList(QDir::Files, QDir::Name), (QStringList{"0_0_0.jpg", "0_2_4.jpg"}));
    }
    board->clearFrames();
    board->setTile({1, 1, 1, 0}, jpeg(QSize(1920, 1080), Qt::green));
    {
        ScreenBKGDialog dialog(m_harness->editWindow());
        dialog.show();
        ScreenBKGWidget *widget = dialog.bkgWidget();
        QTRY_VERIFY(!widget->pictures().at(1).isNull());
        QTRY_VERIFY(!CWaitMask::depth(m_harness->window()));
        // The cached tiles are read from the disk; the two missing ones are asked for.
        QCOMPARE(board->frames(3).size(), 2);
        QVERIFY(near(widget->pictures().at(1).pixelColor(10, 10), Qt::green));
    }

    // A board that does not answer costs one wait, not one per screen.
    QDir(BackgroundTiles::folder()).removeRecursively();
    board->clearFrames();
    FakeMediaBoard::Reply silent;
    silent.silent = true;
    board->setReply(3, 1, silent);
    ScreenBKGDialog dialog(m_harness->editWindow());
    dialog.show();
    QTRY_COMPARE(board->frames(3).size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!CWaitMask::depth(m_harness->window()), 5000);
    QCOMPARE(board->frames(3).size(), 1);
    for (const QImage &picture : dialog.bkgWidget()->pictures())
        QVERIFY(picture.isNull());
    board->clearScript();
}

// Background windows: one per screen with an output card, cells normalised, locked and
// marked; a refused flag stops before any window.
void tst_ScreenBKGDialog::backgroundWindows()
{
    FakeChassis::Group wall = WallFixture::wall(0, QStringLiteral("Screen 1"), 1, 3, {0, 5, 1});
    wall.cells[2].x = 3841;
    wall.cells[2].w = 1919;
    wall.cells[0].y = -91;
    setWall(wall, {WallFixture::window(0, 0, 0, 1, 0, 0, 960, 540)});
    EditWindow *page = m_harness->editWindow();
    page->openWindowBKG();
    QCOMPARE(overlayLines(m_harness->lines()),
             (QStringList{"{Wclear:1}", "{Oimgflag:1,0,0}", "{Wopen:1,1,1,14,0,0,-90,1920,1080}", "{Wprop:1,5,1}",
                          "{Wopen:1,1,5,14,0,3842,0,1920,1080}", "{Wprop:5,5,1}", "{Oswitch:0}"}));
    QStringList cached;
    for (const NET_SDK::WINDOW_INFO &w : ProcLinkManage::getInstance()->getWindowInfoList())
        cached << record(w);
    QCOMPARE(cached, (QStringList{"0/0/z0/s13/c-1/0,-90,1920x1080/-LB/r1", "0/1/z1/s13/c-1/3842,0,1920x1080/-LB/r1"}));
    QVERIFY(m_harness->windowItems().isEmpty());

    // Nothing on the wall has a background window: downloadBKG asks the board for nothing.
    setWall(WallFixture::wall(0, QStringLiteral("Screen 1"), 2, 2, {0, 1, 4, 6}), {});
    QVERIFY(BackgroundTiles::store(0, 0, 0, QImage(16, 16, QImage::Format_RGB32)));
    page->downloadBKG();
    QVERIFY(m_harness->screenItems().at(0)->pixmap().isNull());
    QVERIFY(m_harness->board()->frames(3).isEmpty());

    m_harness->chassis()->refuseNext("Oimgflag");
    m_harness->clearLines();
    page->openWindowBKG();
    QTRY_COMPARE(m_harness->toastText(), QStringLiteral("关闭底图失败！"));
    QCOMPARE(overlayLines(m_harness->lines()), (QStringList{"{Wclear:1}", "{Oimgflag:1,0,0}"}));
}

void tst_ScreenBKGDialog::switchOff_data()
{
    QTest::addColumn<bool>("background");
    QTest::addColumn<bool>("refuse");
    QTest::newRow("background shown") << true << false;
    QTest::newRow("refused") << true << true;
    QTest::newRow("no background") << false << false;
}

// Switching off closes every window of the wall and the background flag; without background
// windows the dialog just closes.
void tst_ScreenBKGDialog::switchOff()
{
    QFETCH(bool, background);
    QFETCH(bool, refuse);
    FakeChassis::Group wall = WallFixture::wall(0, QStringLiteral("Screen 1"), 2, 2, {0, 1, 4, 6});
    wall.bkgValid = background;
    QList<Window> windows{WallFixture::window(0, 1, 0, 1, 0, 0, 960, 540)};
    if (background)
        windows.prepend(WallFixture::window(0, 0, 0, 13, 0, 0, 1920, 1080, 0x14));
    setWall(wall, windows);
    if (refuse)
        m_harness->chassis()->refuseNext("Oimgflag");
    ScreenBKGDialog dialog(m_harness->editWindow());
    dialog.show();
    const QStringList boxes = press(dialog.bkgWidget()->ui()->pushButtonClose);
    if (!background) {
        QVERIFY(boxes.isEmpty());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(overlayLines(m_harness->lines()).isEmpty());
        return;
    }
    QCOMPARE(overlayLines(m_harness->lines()), (QStringList{"{Wclear:1}", "{Oimgflag:1,0,0}"}));
    QVERIFY(m_harness->windowItems().isEmpty());
    if (refuse) {
        QCOMPARE(boxes, QStringList{QStringLiteral("关闭大屏底图失败！")});
        QVERIFY(dialog.isVisible());
        return;
    }
    QVERIFY(boxes.isEmpty());
    QTRY_COMPARE(m_harness->toastText(), QStringLiteral("关闭底图成功！"));
    QVERIFY(!dialog.isVisible());
    QVERIFY(!m_harness->chassis()->group(0).bkgValid);
}

QTEST_MAIN(tst_ScreenBKGDialog)
#include "tst_ScreenBKGDialog.moc"
