// The kit working together on a real X server: a frameless main window with its title bar and
// icon tabs, and a dialog with a Chinese title around a painted content. Writes screenshots.
#include "CustomStyleConfig.h"
#include "CustomWidget.h"
#include "FancyBar.h"
#include "FancyDialog.h"
#include "FancyWindow.h"
#include "ModalAnswer.h"
#include "QCanpool.h"
#include "Screenshot.h"
#include "TinyTabBar.h"
#include "TinyTabWidget.h"

#include <QAbstractButton>
#include <QHash>
#include <QLabel>
#include <QMap>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Two kinds of glyph drawn here so the test needs no picture files.
QIcon glyphIcon(bool monitor)
{
    // The canvas is a fixed 64 x 64, and the coordinates below are absolute in it, so another size
    // would need new coordinates as well.
    QPixmap pixmap(64, 64);
    // A new QPixmap has undefined pixels, so it is cleared before painting. Transparent lets the
    // title bar or tab colour show around the glyph.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (monitor) {
        p.drawRoundedRect(QRectF(8, 10, 48, 32), 4, 4);
        p.drawLine(QPointF(32, 42), QPointF(32, 52));
        p.drawLine(QPointF(20, 54), QPointF(44, 54));
    } else {
        p.drawEllipse(QPointF(32, 32), 10, 10);
        // Eight strokes around the circle, 45 degrees apart. Each save and restore pair drops the
        // rotation again, so the angles do not add up. For i = 2 the turn is 90 degrees and the
        // stroke runs from (16, 32) to (8, 32), left of the circle.
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(32, 32);
            p.rotate(i * 45);
            p.drawLine(QPointF(0, 16), QPointF(0, 24));
            p.restore();
        }
    }
    return QIcon(pixmap);
}

// A group of two named looks: a title strip and a content area, with an Ok button that ends the
// frame through parentWidget() like the Client's dialog contents.
class ColorContent : public CustomWidget
{
public:
    // Built without a parent by ColorDialog, so nothing here may rely on the dialog yet.
    explicit ColorContent(QWidget *parent = nullptr)
        : CustomWidget(parent)
    {
        CustomStyleConfig::getInstance()->setCurrentStyle(this, QStringLiteral("GroupContent"), false);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(10, 10, 10, 10);
        title = new CustomWidget(this);
        title->setFixedHeight(30);
        CustomStyleConfig::getInstance()->setCurrentStyle(title, QStringLiteral("GroupTitle"), false);
        auto *titleLayout = new QVBoxLayout(title);
        titleLayout->setContentsMargins(8, 0, 0, 0);
        auto *caption = new QLabel(QStringLiteral("颜色 Color"), title);
        caption->setStyleSheet(QStringLiteral("color: rgb(230, 230, 230);"));
        titleLayout->addWidget(caption);
        layout->addWidget(title);

        swatch = new CustomWidget(this);
        CustomStyleConfig::getInstance()->setCurrentStyle(swatch, QStringLiteral("GroupWidget"), false);
        // The stretch of 1 gives the swatch the height left over by the 30 px title and the button
        // row.
        layout->addWidget(swatch, 1);

        ok = new QPushButton(QStringLiteral("确定"), this);
        layout->addWidget(ok, 0, Qt::AlignRight);
        // The parent is looked up at the click, not now, because the dialog becomes the parent
        // only after construction. The direct parent has to be a QDialog: a container in between
        // would make the cast give null. accept() then ends exec() with 1.
        connect(ok, &QPushButton::clicked, this, [this] { qobject_cast<QDialog *>(parentWidget())->accept(); });
    }

    CustomWidget *title = nullptr;
    CustomWidget *swatch = nullptr;
    QPushButton *ok = nullptr;
};

// A dialog of fixed size that can be minimised and closed but not maximised.
// dialogWithChineseTitle runs it three times, once for each way to end it.
class ColorDialog : public QCanpool::FancyDialog
{
public:
    explicit ColorDialog(QWidget *parent)
        : QCanpool::FancyDialog(parent)
    {
        setWindowTitle(QStringLiteral("选择颜色"));
        setWidgetResizable(false);
        setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
        // Made without a parent; setCentralWidget has to make this dialog the direct parent, which
        // the Ok button depends on and the test checks first.
        content = new ColorContent;
        setCentralWidget(content);
        setFixedSize(420, 300);
    }
    ColorContent *content = nullptr;
};

// The first and last column left of `right` where the picture differs from its background (its
// most frequent colour there); (-1, -1) when it is flat.
QPair<int, int> inkColumns(const QImage &image, int right)
{
    // RGB32 has no alpha, so pixels are counted and compared by colour alone. `right` must not
    // exceed the image width, as pixel() is called for each column below it.
    const QImage picture = image.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < right; ++x)
            ++counts[picture.pixel(x, y)];
    }
    QRgb background = 0;
    int most = 0;
    // The comparison is strict, so of two equally frequent colours the one visited first wins, and
    // QHash gives no fixed order. The result is dependable only where one colour clearly
    // dominates.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    // The distance is the sum over the three channels, which ignores faint antialiasing. From
    // (100, 100, 100), the colour (120, 120, 120) is 60 away and still background, while (121,
    // 120, 120) is 61 away and counts as ink.
    const auto differs = [background](QRgb colour) {
        return qAbs(qRed(colour) - qRed(background)) + qAbs(qGreen(colour) - qGreen(background))
                   + qAbs(qBlue(colour) - qBlue(background))
            > 60;
    };
    int first = -1;
    int last = -1;
    // Goes column by column and stops at the first inked pixel of each. `first` is set once and
    // `last` moves on, so ink in columns 10 to 12 and 40 gives (10, 40): gaps do not matter.
    for (int x = 0; x < right; ++x) {
        for (int y = 0; y < picture.height(); ++y) {
            if (differs(picture.pixel(x, y))) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    }
    return qMakePair(first, last);
}

} // namespace

// Qt Test runs the slots in the order declared, and they share one window: the first builds it,
// the tests use it in turn, and the last composes the final picture and deletes it.
class tst_KitProof : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void windowWithIconTabs();
    void dialogWithChineseTitle();
    void cleanupTestCase();

private:
    QCanpool::FancyWindow *m_window = nullptr;
    // Handed to the window as its central widget and not deleted separately here.
    QCanpool::TinyTabWidget *m_tabs = nullptr;
    // Stays null until the dialog test has grabbed the dialog; the cleanup then makes no combined
    // picture.
    QPixmap m_dialogShot;
    // The dialog's offset from the window's corner, so it serves directly as a position in the
    // window's grab.
    QPoint m_dialogPos;
};

void tst_KitProof::initTestCase()
{
    // A failure here keeps the test slots from running, but cleanupTestCase still runs, with
    // m_window null.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QCanpool::setSysSettings(QStringLiteral("zq"), QStringLiteral("Tessellon"));
    CustomStyleConfig::getInstance()->init();

    m_window = new QCanpool::FancyWindow;
    m_window->setWindowTitle(QStringLiteral("Tessellon 视频墙"));
    m_window->setWindowIcon(glyphIcon(true));
    m_window->statusBar()->setSizeGripEnabled(true);
    m_window->statusBar()->showMessage(QStringLiteral("已连接 127.0.0.1"));
    m_window->statusBar()->setStyleSheet(QStringLiteral("color: white;"));
    QCanpool::FancyBar *bar = m_window->fancyBar();
    bar->setHoverColor(QCanpool::argbToColor(QStringLiteral("32ffffff")));
    bar->setPressColor(QCanpool::argbToColor(QStringLiteral("32000000")));
    bar->setTextColor(QCanpool::argbToColor(QStringLiteral("ffffffff")));
    bar->setBackgroundColor(QCanpool::argbToColor(QStringLiteral("640064c8")));

    m_tabs = new QCanpool::TinyTabWidget;
    m_tabs->setObjectName(QStringLiteral("tabWidgetMainWindow"));
    m_tabs->setBackgroundColor(QCanpool::argbToColor(QStringLiteral("ff064780")));
    m_tabs->setNormalColor(QCanpool::argbToColor(QStringLiteral("ff064176")));
    m_tabs->setSlideColor(QCanpool::argbToColor(QStringLiteral("fffa0000")));
    auto *wall = new CustomWidget;
    CustomStyleConfig::getInstance()->setCurrentStyle(wall, QStringLiteral("DefaultWidget"), false);
    auto *settings = new CustomWidget;
    CustomStyleConfig::getInstance()->setCurrentStyle(settings, QStringLiteral("GroupContent"), false);
    // The order matters: the wall page becomes index 0 and the settings page index 1, which the
    // clicks in windowWithIconTabs rely on.
    m_tabs->addTab(wall, glyphIcon(true), QStringLiteral("大屏编辑"));
    m_tabs->addTab(settings, glyphIcon(false), QStringLiteral("系统设置"));
    m_tabs->setTabPosition(QCanpool::TinyTabWidget::North);
    m_window->setCentralWidget(m_tabs);
    m_window->setGeometry(40, 40, 900, 600);
}

void tst_KitProof::windowWithIconTabs()
{
    // Made after the tabs were added, so signals from the set-up are not counted.
    QSignalSpy changed(m_tabs, &QCanpool::TinyTabWidget::currentChanged);
    QSignalSpy resizable(m_window, &QCanpool::FancyWindow::resizable);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QVERIFY(m_window->windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(m_window->fancyBar()->title(), QStringLiteral("Tessellon 视频墙"));
    QVERIFY(m_window->fancyBar()->isVisible());
    QVERIFY(m_window->fancyBar()->maximizeButton()->isVisible());

    QCanpool::TinyTabBar *bar = m_tabs->tabBar();
    // Tab 0 is current at first, so this click is a real change and is reported once, with the new
    // index 1.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(1).center());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 1);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(0).center());
    QCOMPARE(changed.count(), 2);
    QCOMPARE(m_tabs->currentIndex(), 0);

    // Double click maximises (the X server has no window manager, so only the state changes).
    QTest::mouseDClick(m_window->fancyBar(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 10));
    // The window state may change only after events are handled, so this polls instead of checking
    // once.
    QTRY_VERIFY(m_window->isMaximized());
    QCOMPARE(resizable.count(), 1);
    QTest::mouseDClick(m_window->fancyBar(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 10));
    QTRY_VERIFY(!m_window->isMaximized());
    // Puts the known geometry back, since the screenshots and the dialog's position depend on it.
    m_window->setGeometry(40, 40, 900, 600);
    QTest::qWait(50);

    QVERIFY(!TestSupport::saveScreenshot(m_window, QStringLiteral("kit_window")).isEmpty());

    // The four title-bar styles, told apart by where the bar paints its icon and title: the
    // first and last painted column left of the buttons, and the bar's height.
    QCanpool::FancyBar *fancyBar = m_window->fancyBar();
    QMap<int, QPair<int, int>> ink;
    // Counts through the enum as integers, so the four styles must keep consecutive values, with
    // WindowStyle first and DialogStyle last.
    for (int style = QCanpool::FancyBar::WindowStyle; style <= QCanpool::FancyBar::DialogStyle; ++style) {
        fancyBar->setFancyStyle(style);
        QCOMPARE(fancyBar->fancyStyle(), style);
        QCOMPARE(fancyBar->height(), style == QCanpool::FancyBar::MergedStyle ? 28 : 32);
        // Measuring stops where the minimise button begins, otherwise the button glyphs would
        // always be the last ink.
        ink[style] = inkColumns(fancyBar->grab().toImage(), fancyBar->minimizeButton()->x());
        QVERIFY(!TestSupport::saveScreenshot(fancyBar, QStringLiteral("kit_bar_style%1").arg(style)).isEmpty());
    }
    // The combined picture in the cleanup grabs this same bar, so the loop's last style must not
    // stay.
    fancyBar->setFancyStyle(QCanpool::FancyBar::WindowStyle);
    const int middle = fancyBar->width() / 2;
    // Window: the icon at the left margin, the title after it.
    QVERIFY2(ink[QCanpool::FancyBar::WindowStyle].first <= 12, "no icon at the left");
    QVERIFY(ink[QCanpool::FancyBar::WindowStyle].second < middle);
    // Classic: the title centred over the bar.
    QVERIFY2(ink[QCanpool::FancyBar::ClassicStyle].second > middle, "title not centred");
    // Merged: a smaller title than the window style's, from the same place.
    QVERIFY(ink[QCanpool::FancyBar::MergedStyle].second < ink[QCanpool::FancyBar::WindowStyle].second);
    // Dialog: no icon, so the same title ends an icon and its gap (18 + 6 px) further left.
    QVERIFY(qAbs(ink[QCanpool::FancyBar::WindowStyle].second - ink[QCanpool::FancyBar::DialogStyle].second - 24) <= 2);
}

void tst_KitProof::dialogWithChineseTitle()
{
    ColorDialog dialog(m_window);
    QCOMPARE(dialog.content->parentWidget(), &dialog);
    QCOMPARE(dialog.fancyBar()->title(), QStringLiteral("选择颜色"));
    // Half of 420 x 300 is (210, 150), which centres the dialog. With the window at (40, 40) and
    // 900 x 600, the centre is (489, 339) and the dialog goes to (279, 189).
    dialog.move(m_window->geometry().center() - QPoint(210, 150));

    // A failed QVERIFY in the lambda returns only from the lambda. This flag, set after the checks
    // there, lets the test function notice that they were not completed.
    bool checked = false;
    // Has to be set up before exec(), which blocks until the dialog is closed.
    TestSupport::answerModal<QCanpool::FancyDialog>([&](QCanpool::FancyDialog *) {
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(!dialog.fancyBar()->maximizeButton()->isVisible());
        QVERIFY(dialog.fancyBar()->minimizeButton()->isVisible());
        QVERIFY(dialog.fancyBar()->closeButton()->isVisible());
        QTest::qWait(50);
        m_dialogShot = dialog.grab();
        m_dialogPos = dialog.pos() - m_window->pos();
        TestSupport::saveScreenshot(&dialog, QStringLiteral("kit_dialog"));
        checked = true;
        // Comes last because it closes the dialog, and the grab and position above need it still
        // open.
        QTest::mouseClick(dialog.content->ok, Qt::LeftButton);
    });
    QCOMPARE(dialog.exec(), 1);
    QVERIFY(checked);

    // The same dialog object is run again; Escape rejects it, so exec() gives 0.
    TestSupport::answerModal<QCanpool::FancyDialog>([&dialog](QCanpool::FancyDialog *) {
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    QCOMPARE(dialog.exec(), 0);

    TestSupport::answerModal<QCanpool::FancyDialog>([&dialog](QCanpool::FancyDialog *) {
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::mouseClick(dialog.fancyBar()->closeButton(), Qt::LeftButton);
    });
    QCOMPARE(dialog.exec(), 0);
}

void tst_KitProof::cleanupTestCase()
{
    // One picture of both: the window with the dialog where it stood over it.
    if (m_window && !m_dialogShot.isNull()) {
        QPixmap combined = m_window->grab();
        QPainter painter(&combined);
        // A translucent shadow, shifted 6 px right and down. The dialog is drawn over it next,
        // leaving only strips at its right and bottom edges.
        painter.fillRect(QRect(m_dialogPos + QPoint(6, 6), m_dialogShot.size()), QColor(0, 0, 0, 90));
        painter.drawPixmap(m_dialogPos, m_dialogShot);
        // Painting has to be finished before the label takes the pixmap.
        painter.end();
        QLabel picture;
        picture.setPixmap(combined);
        // The label is in no layout, so it needs the picture's size set or the picture would be
        // cropped.
        picture.resize(combined.size());
        QVERIFY(!TestSupport::saveScreenshot(&picture, QStringLiteral("kit_proof")).isEmpty());
    }
    delete m_window;
}

// Creates the application and runs the slots. The moc include after it is needed because a
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_KitProof)
#include "tst_KitProof.moc"
