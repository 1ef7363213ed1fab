/*
 * Exercises the QCanpool widgets from the outside, through public calls, synthetic mouse and key
 * events and pixels read back from grabbed images. Each test builds its own widgets on the stack,
 * so tests share little: the temporary directory, the organisation and application names set in
 * initTestCase, and the "skin" entry stored under those names. Tests that need a visible window
 * show it and wait for exposure first, because visibility, geometry and clicks mean nothing before
 * that. Modal dialogs are driven by an answer registered ahead of exec(), and effects that may
 * pass through the window system or the event queue are polled with the QTRY macros.
 */
#include "FancyBar.h"
#include "FancyDialog.h"
#include "FancyMode.h"
#include "FancyWindow.h"
#include "MiniCentralArea.h"
#include "ModalAnswer.h"
#include "QCanpool.h"
#include "SkinItem.h"
#include "TinyTabBar.h"
#include "TinyTabWidget.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QTranslator>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace QCanpool;

namespace {

// A dialog content that ends its frame the way the Client's forms do.
class ClosingContent : public QWidget
{
public:
    // Has a plain QWidget base, so it can end its frame only by reaching up to its parent. Tests
    // create it without one and let setCentralWidget supply it.
    explicit ClosingContent(QWidget *parent = nullptr)
        : QWidget(parent)
    {
        auto *layout = new QVBoxLayout(this);
        ok = new QPushButton(QStringLiteral("Ok"), this);
        layout->addWidget(ok);
        // The parent is looked up at the click, not at construction, because it arrives only
        // later. By then the direct parent has to be a QDialog: a container placed between frame
        // and content would make the cast yield null.
        connect(ok, &QPushButton::clicked, this, [this] { qobject_cast<QDialog *>(parentWidget())->accept(); });
    }
    // Public so that a test can click it from inside its modal answer.
    QPushButton *ok = nullptr;
};

// Gives icons a non-null picture without needing a file; a QPixmap needs the running application
// object, so call it only from within tests.
QPixmap solidIcon(const QColor &color)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(color);
    return pixmap;
}

// Delivers one event synchronously, straight to the widget, so a drag can be spelled out step by
// step. "button" is the one that caused the event and "buttons" those still held: a move passes
// NoButton with LeftButton held, a release passes LeftButton with none held. The global position
// is computed at each call, so once a window has moved, the same local position maps to a
// different place on the screen.
void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &pos, Qt::MouseButtons buttons,
               Qt::MouseButton button = Qt::LeftButton)
{
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

// Qt Test runs the private slots in the order they are declared, initTestCase before the others. A
// slot named like a test plus "_data" fills the table for it, and the test then runs once per row.
class tst_QCanpool : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void argbToColor_data();
    void argbToColor();

    void dialogIsDirectParentOfContent();
    void dialogReplacesCentralWidget();
    void contentAcceptEndsExecWithOne();
    void escapeRejects();
    void closeButtonRejects();
    void flagsChooseTitleButtons_data();
    void flagsChooseTitleButtons();
    void titleFollowsWindowTitle();
    void dragOnTitleBarMovesWindow();
    void doubleClickMaximisesWindow();
    void titleButtonsAct();
    void edgeResizing_data();
    void edgeResizing();
    void windowHasStatusBarAndCentralWidget();
    void fancyStyleAndColours();
    void barShowsActions();

    void skinSetting_data();
    void skinSetting();

    void tabsFirstAddMakesCurrent();
    void tabsSetCurrentIndex();
    void tabsClickSelectsEnabledTabsOnly();
    void tabsInsertBeforeCurrentKeepsPage();
    void tabsRemoveAndDeletePage();
    void tabsPositions_data();
    void tabsPositions();
    void tabsColoursArePainted();
    void tabsFromDesignerStyleCalls();

    void closePicture();
    void kitTranslations_data();
    void kitTranslations();
    void embeddedColorDialogEndsFrame_data();
    void embeddedColorDialogEndsFrame();
    void flagsSetThroughBaseClassAreFollowedOnShow();

    void skinItemClickAndSelection();
    void miniCentralAreaHasContent();
    void fancyModeCarriesNameIconMenu();

private:
    // Holds the picture written by skinSetting; the directory and its contents go away with the
    // test object.
    QTemporaryDir m_dir;
};

void tst_QCanpool::initTestCase()
{
    // Without a usable directory the pictures in skinSetting could not be written, so the run
    // stops here.
    QVERIFY(m_dir.isValid());
    // Has to come before any test that touches settings: skinSetting opens QSettings with the
    // names returned by sysOrganization() and sysApplication(), so its writes land under these
    // test names.
    setSysSettings(QStringLiteral("zq"), QStringLiteral("KitTest"));
    QCOMPARE(sysOrganization(), QStringLiteral("zq"));
    QCOMPARE(sysApplication(), QStringLiteral("KitTest"));
}

// The accepted form is one to eight hex digits read as alpha, red, green, blue. Shorter texts
// count as if padded with zeros on the left, so "ffffff" has alpha 0 and "f" is blue 15 with
// everything else 0. Anything else gives opaque black.
void tst_QCanpool::argbToColor_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("expected");
    const QColor black(0, 0, 0, 255);
    QTest::newRow("opaque white") << "ffffffff" << QColor(255, 255, 255, 255);
    // Split in pairs this is 64 00 64 c8: alpha 100, red 0, green 100, blue 200. Unequal values
    // show up any swap of channels.
    QTest::newRow("alpha first") << "640064c8" << QColor(0, 0x64, 0xc8, 0x64);
    QTest::newRow("upper case") << "FF064780" << QColor(0x06, 0x47, 0x80, 0xff);
    QTest::newRow("mixed case") << "fFfA0000" << QColor(0xfa, 0, 0, 0xff);
    QTest::newRow("six digits: transparent") << "ffffff" << QColor(255, 255, 255, 0);
    QTest::newRow("one digit") << "f" << QColor(0, 0, 0x0f, 0);
    QTest::newRow("all zero") << "00000000" << QColor(0, 0, 0, 0);
    // An empty text counts as invalid, not as zero: the result is black with alpha 255, while
    // "00000000" is black with alpha 0.
    QTest::newRow("empty") << "" << black;
    QTest::newRow("leading hash") << "#ffffffff" << black;
    // This row and the next four have exactly eight characters, so a length check alone lets them
    // through. Number parsers commonly accept a 0x prefix, leading blanks or a sign, which is why
    // the characters have to be checked as well.
    QTest::newRow("0x prefix") << "0xffffff" << black;
    QTest::newRow("not hex") << "zzzzzzzz" << black;
    QTest::newRow("blank inside") << "ff ff ff" << black;
    QTest::newRow("leading blank") << " fffffff" << black;
    QTest::newRow("sign") << "+fffffff" << black;
    // The value would still fit into 32 bits, since the extra digit is a leading zero. It is the
    // length that makes it invalid, not an overflow.
    QTest::newRow("nine digits") << "0ffffffff" << black;
    QTest::newRow("very long") << QString(64, QLatin1Char('f')) << black;
    // Six characters, so the length is fine, but the last two are digits only in the wider Unicode
    // sense. A test such as QChar::isDigit would accept them; only plain ASCII hex digits may
    // pass.
    QTest::newRow("non-latin digits") << QString::fromUtf8("ffff\xef\xbc\x91\xef\xbc\x92") << black;
}

void tst_QCanpool::argbToColor()
{
    QFETCH(QString, text);
    QFETCH(QColor, expected);
    const QColor color = QCanpool::argbToColor(text);
    // Compares the packed 8-bit channels including alpha, so a difference in how the two QColor
    // objects store their values does not matter.
    QCOMPARE(color.rgba(), expected.rgba());
}

void tst_QCanpool::dialogIsDirectParentOfContent()
{
    FancyDialog dialog;
    auto *content = new QWidget;
    dialog.setCentralWidget(content);
    // Embedded contents close their frame through parentWidget(), as ClosingContent does, so no
    // scroll area or other container may sit between the two.
    QCOMPARE(content->parentWidget(), &dialog);
    QCOMPARE(dialog.centralWidget(), content);
    QVERIFY(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
}

void tst_QCanpool::dialogReplacesCentralWidget()
{
    FancyDialog dialog;
    // The QPointer turns null when the widget is destroyed. As no event loop runs before the
    // check, the replaced widget has to be deleted at once; deleteLater() would not be enough.
    QPointer<QWidget> first = new QWidget;
    dialog.setCentralWidget(first);
    auto *second = new QLabel(QStringLiteral("second"));
    dialog.setCentralWidget(second);
    QVERIFY(first.isNull());
    QCOMPARE(second->parentWidget(), &dialog);
    dialog.setCentralWidget(second); // same widget again: kept
    QCOMPARE(dialog.centralWidget(), second);
}

void tst_QCanpool::contentAcceptEndsExecWithOne()
{
    FancyDialog dialog;
    auto *content = new ClosingContent;
    dialog.setCentralWidget(content);
    // Must be registered before exec(), which blocks until the dialog ends; the answer runs while
    // the dialog is open.
    TestSupport::answerModal<FancyDialog>([content](FancyDialog *) { QTest::mouseClick(content->ok, Qt::LeftButton); });
    // QDialog::accept() ends exec() with QDialog::Accepted, which is 1.
    QCOMPARE(dialog.exec(), 1);
}

void tst_QCanpool::escapeRejects()
{
    FancyDialog dialog;
    auto *content = new ClosingContent;
    dialog.setCentralWidget(content);
    // The key goes to the dialog itself and not to the content, and exec() must return
    // QDialog::Rejected, which is 0.
    TestSupport::answerModal<FancyDialog>([](FancyDialog *d) { QTest::keyClick(d, Qt::Key_Escape); });
    QCOMPARE(dialog.exec(), 0);
}

void tst_QCanpool::closeButtonRejects()
{
    FancyDialog dialog;
    dialog.setCentralWidget(new QWidget);
    // The title bar's close button has to end the modal loop as a rejection, not merely hide the
    // window.
    TestSupport::answerModal<FancyDialog>(
        [](FancyDialog *d) { QTest::mouseClick(d->fancyBar()->closeButton(), Qt::LeftButton); });
    QCOMPARE(dialog.exec(), 0);
}

void tst_QCanpool::flagsChooseTitleButtons_data()
{
    // The column names the flags taken away from the dialog's own set; 0 leaves them as the
    // constructor made them. WindowMinMaxButtonsHint is the minimise and maximise hints combined.
    QTest::addColumn<int>("removed");
    QTest::addColumn<bool>("minimize");
    QTest::addColumn<bool>("maximize");
    QTest::addColumn<bool>("close");
    QTest::newRow("kit default") << 0 << true << true << true;
    QTest::newRow("no maximise") << int(Qt::WindowMaximizeButtonHint) << true << false << true;
    QTest::newRow("no minimise, no maximise") << int(Qt::WindowMinMaxButtonsHint) << false << false << true;
}

void tst_QCanpool::flagsChooseTitleButtons()
{
    QFETCH(int, removed);
    QFETCH(bool, minimize);
    QFETCH(bool, maximize);
    QFETCH(bool, close);

    // Empty flags are passed on purpose: the first row still expects all three buttons, so the
    // constructor has to add the hints itself.
    FancyDialog dialog(nullptr, Qt::WindowFlags());
    dialog.setWidgetResizable(false);
    // Masks the current flags instead of building new ones, so that the remaining hints stay. Done
    // before show(), because changing window flags hides a widget that is already visible.
    dialog.setWindowFlags(dialog.windowFlags() & ~Qt::WindowFlags(removed));
    QVERIFY(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    FancyBar *bar = dialog.fancyBar();
    // isVisible() is true only when the ancestors are shown too, so these checks make sense only
    // after the dialog is exposed.
    QCOMPARE(bar->minimizeButton()->isVisible(), minimize);
    QCOMPARE(bar->maximizeButton()->isVisible(), maximize);
    QCOMPARE(bar->closeButton()->isVisible(), close);

    // Without a maximise button a double click on the bar does nothing either.
    QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(20, bar->height() / 2));
    // Only the rows without the button are checked; the case where a double click does maximise
    // belongs to doubleClickMaximisesWindow.
    if (!maximize)
        QVERIFY(!dialog.isMaximized());
}

void tst_QCanpool::titleFollowsWindowTitle()
{
    FancyWindow window;
    window.setWindowTitle(QStringLiteral("Tessellon"));
    // Checked without showing the window or running the event loop, so the bar must take over the
    // title during setWindowTitle().
    QCOMPARE(window.fancyBar()->title(), QStringLiteral("Tessellon"));
    FancyDialog dialog;
    dialog.setWindowTitle(QStringLiteral("选择颜色"));
    QCOMPARE(dialog.fancyBar()->title(), QStringLiteral("选择颜色"));
}

void tst_QCanpool::dragOnTitleBarMovesWindow()
{
    FancyWindow window;
    window.setGeometry(100, 100, 500, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Read back after exposure instead of assuming (100, 100), as the window manager may have
    // placed the window elsewhere.
    const QPoint before = window.pos();
    FancyBar *bar = window.fancyBar();
    const QPoint grip(60, bar->height() / 2);
    sendMouse(bar, QEvent::MouseButtonPress, grip, Qt::LeftButton);
    sendMouse(bar, QEvent::MouseMove, grip + QPoint(40, 25), Qt::LeftButton, Qt::NoButton);
    // If the window has already followed the move, this local position lies another (40, 25)
    // further on the screen. The release must not shift the window again, since the total expected
    // is one step of (40, 25).
    sendMouse(bar, QEvent::MouseButtonRelease, grip + QPoint(40, 25), Qt::NoButton);
    // Polled because the window system may apply a move with a delay.
    QTRY_COMPARE(window.pos(), before + QPoint(40, 25));
}

void tst_QCanpool::doubleClickMaximisesWindow()
{
    FancyWindow window;
    window.resize(500, 400);
    // Connected before show(), so the count of 1 after the first double click also proves that
    // showing the window emits nothing.
    QSignalSpy resizable(&window, &FancyWindow::resizable);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    FancyBar *bar = window.fancyBar();
    QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(60, bar->height() / 2));
    QTRY_VERIFY(window.isMaximized());
    QCOMPARE(resizable.count(), 1);
    // The signal carries whether the edges can be dragged now: false while maximised, true again
    // once restored.
    QCOMPARE(resizable.last().at(0).toBool(), false);
    QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(60, bar->height() / 2));
    QTRY_VERIFY(!window.isMaximized());
    QCOMPARE(resizable.count(), 2);
    QCOMPARE(resizable.last().at(0).toBool(), true);

    // Switching the property off reports through the same signal as maximising does, this time
    // without any change of window state.
    window.setWidgetResizable(false);
    QCOMPARE(resizable.count(), 3);
    QCOMPARE(resizable.last().at(0).toBool(), false);
}

void tst_QCanpool::titleButtonsAct()
{
    FancyWindow window;
    window.resize(400, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    FancyBar *bar = window.fancyBar();
    QTest::mouseClick(bar->maximizeButton(), Qt::LeftButton);
    QTRY_VERIFY(window.isMaximized());
    // The maximise button serves both directions, and its tooltip names what the next click will
    // do. The English source texts apply because no translator is installed during this test.
    QCOMPARE(bar->maximizeButton()->toolTip(), QStringLiteral("Restore"));
    QTest::mouseClick(bar->maximizeButton(), Qt::LeftButton);
    QTRY_VERIFY(!window.isMaximized());
    QCOMPARE(bar->maximizeButton()->toolTip(), QStringLiteral("Maximize"));
    QTest::mouseClick(bar->minimizeButton(), Qt::LeftButton);
    QTRY_VERIFY(window.isMinimized());
    // Brings the window back from the minimised state so that the close button is clicked on a
    // shown window.
    window.showNormal();
    QTest::mouseClick(bar->closeButton(), Qt::LeftButton);
    // Closing must only hide the window: it lives on the stack and would otherwise be destroyed
    // twice.
    QTRY_VERIFY(!window.isVisible());
}

void tst_QCanpool::edgeResizing_data()
{
    QTest::addColumn<bool>("resizable");
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<bool>("grows");
    QTest::newRow("resizable") << true << false << true;
    QTest::newRow("not resizable") << false << false << false;
    // Equal minimum and maximum sizes win over the resizable property, so the edges must do
    // nothing although resizing is allowed.
    QTest::newRow("fixed size") << true << true << false;
}

void tst_QCanpool::edgeResizing()
{
    QFETCH(bool, resizable);
    QFETCH(bool, fixed);
    QFETCH(bool, grows);

    FancyDialog dialog;
    dialog.setCentralWidget(new QWidget);
    dialog.setWidgetResizable(resizable);
    if (fixed)
        dialog.setFixedSize(400, 300);
    else
        dialog.resize(400, 300);
    dialog.move(50, 50);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    // Two pixels inside the bottom right corner: (398, 298) for 400 x 300. Dragging from there by
    // (30, 20) has to change width and height together, giving 430 x 320.
    const QPoint corner(dialog.width() - 2, dialog.height() - 2);
    sendMouse(&dialog, QEvent::MouseButtonPress, corner, Qt::LeftButton);
    sendMouse(&dialog, QEvent::MouseMove, corner + QPoint(30, 20), Qt::LeftButton, Qt::NoButton);
    sendMouse(&dialog, QEvent::MouseButtonRelease, corner + QPoint(30, 20), Qt::NoButton);
    if (grows) {
        QTRY_COMPARE(dialog.size(), QSize(430, 320));
        // The left edge moves the left side only.
        const QPoint left(1, dialog.height() / 2);
        // The drag starts at x = 1, half way down to stay clear of the corners, and goes 20 pixels
        // to the left. Width grows from 430 to 450 while the right edge stays put, so the position
        // has to change along with the size.
        const int right = dialog.geometry().right();
        sendMouse(&dialog, QEvent::MouseButtonPress, left, Qt::LeftButton);
        sendMouse(&dialog, QEvent::MouseMove, left + QPoint(-20, 0), Qt::LeftButton, Qt::NoButton);
        sendMouse(&dialog, QEvent::MouseButtonRelease, left + QPoint(-20, 0), Qt::NoButton);
        QTRY_COMPARE(dialog.width(), 450);
        QCOMPARE(dialog.geometry().right(), right);
    } else {
        // There is no change to poll for, so a short pause gives a delayed resize the chance to
        // arrive before the size is compared.
        QTest::qWait(20);
        QCOMPARE(dialog.size(), QSize(400, 300));
    }
}

void tst_QCanpool::windowHasStatusBarAndCentralWidget()
{
    FancyWindow window;
    auto *tabs = new TinyTabWidget;
    window.setCentralWidget(tabs);
    window.statusBar()->setSizeGripEnabled(true);
    QCOMPARE(window.centralWidget(), tabs);
    QVERIFY(window.statusBar()->isSizeGripEnabled());
    // The title bar occupies the place a main window keeps for its menu bar, so installing another
    // menu widget there would displace it.
    QCOMPARE(window.menuWidget(), window.fancyBar());
    QVERIFY(window.windowFlags().testFlag(Qt::FramelessWindowHint));

    // Takes away a single hint from the present flags. The window must stay frameless, and only
    // the minimise button may disappear.
    window.setWindowFlags(window.windowFlags() & ~Qt::WindowMinimizeButtonHint);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!window.fancyBar()->minimizeButton()->isVisible());
    QVERIFY(window.fancyBar()->maximizeButton()->isVisible());
    QVERIFY(window.windowFlags().testFlag(Qt::FramelessWindowHint));
}

void tst_QCanpool::fancyStyleAndColours()
{
    FancyWindow window;
    FancyBar *bar = window.fancyBar();
    QCOMPARE(bar->fancyStyle(), int(FancyBar::WindowStyle));
    for (int style = 0; style <= 3; ++style) {
        bar->setFancyStyle(style);
        QCOMPARE(bar->fancyStyle(), style);
    }
    // The valid styles are 0 to 3; a number outside that range falls back to WindowStyle, the
    // value a new bar starts with.
    bar->setFancyStyle(9);
    QCOMPARE(bar->fancyStyle(), int(FancyBar::WindowStyle));

    bar->setBackgroundColor(QColor(200, 10, 10));
    bar->setTextColor(QColor(1, 2, 3));
    bar->setHoverColor(QColor(4, 5, 6));
    bar->setPressColor(QColor(7, 8, 9));
    QCOMPARE(bar->textColor(), QColor(1, 2, 3));
    QCOMPARE(bar->hoverColor(), QColor(4, 5, 6));
    QCOMPARE(bar->pressColor(), QColor(7, 8, 9));
    window.resize(400, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage image = bar->grab().toImage();
    // Two pixels below the top edge in the middle column, where neither text nor a button may be
    // painted, so the plain background colour must show.
    QCOMPARE(QColor(image.pixel(image.width() / 2, 2)), QColor(200, 10, 10));
}

void tst_QCanpool::barShowsActions()
{
    FancyWindow window;
    auto *action = new QAction(QIcon(solidIcon(Qt::green)), QStringLiteral("Skin"), &window);
    QSignalSpy triggered(action, &QAction::triggered);
    window.fancyBar()->addAction(action);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QAbstractButton *button = nullptr;
    // The button made for the action is found by elimination: among the bar's buttons it is the
    // one that is not minimise, maximise or close. It therefore has to be a QAbstractButton
    // somewhere below the bar.
    for (QAbstractButton *b : window.fancyBar()->findChildren<QAbstractButton *>()) {
        if (b != window.fancyBar()->minimizeButton() && b != window.fancyBar()->maximizeButton()
            && b != window.fancyBar()->closeButton())
            button = b;
    }
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    // Exactly one trigger per click; connecting the button to the action twice would show up here
    // as 2.
    QCOMPARE(triggered.count(), 1);
}

void tst_QCanpool::skinSetting_data()
{
    QTest::addColumn<QString>("mode");
    // Selects how the "skin" entry is prepared. An absent and an empty entry must behave alike,
    // while a path to a file that does not exist is a case of its own.
    QTest::newRow("absent: kit default picture") << "absent";
    QTest::newRow("empty: kit default picture") << "empty";
    QTest::newRow("named picture") << "picture";
    QTest::newRow("missing picture file") << "missing";
}

void tst_QCanpool::skinSetting()
{
    QFETCH(QString, mode);
    const QString red = m_dir.filePath(QStringLiteral("red.png"));
    QImage redImage(8, 8, QImage::Format_RGB32);
    redImage.fill(QColor(255, 0, 0));
    QVERIFY(redImage.save(red));

    {
        // The enclosing block ends the QSettings object, whose destructor writes pending changes,
        // before the dialog below is built.
        QSettings settings(sysOrganization(), sysApplication());
        if (mode == QLatin1String("absent"))
            settings.remove(QStringLiteral("skin"));
        else if (mode == QLatin1String("empty"))
            settings.setValue(QStringLiteral("skin"), QString());
        else if (mode == QLatin1String("picture"))
            settings.setValue(QStringLiteral("skin"), red);
        else
            settings.setValue(QStringLiteral("skin"), m_dir.filePath(QStringLiteral("none.png")));
    }

    FancyDialog dialog;
    // Green marks the case where no picture is painted and the palette shows through. A red probe
    // then means the named picture, green means none, and any other colour the kit's own picture.
    dialog.setPalette(QPalette(QColor(0, 255, 0)));
    dialog.resize(200, 150);
    const QImage image = dialog.grab().toImage();
    // A point inside the frame that no child covers (the central area is empty).
    const QColor probe = image.pixelColor(100, 120);
    // A missing file must not fall back to the kit's picture: the probe has to be the green
    // palette colour there, whereas absent and empty entries must give neither green nor red.
    if (mode == QLatin1String("picture"))
        QCOMPARE(probe, QColor(255, 0, 0));
    else if (mode == QLatin1String("absent") || mode == QLatin1String("empty"))
        QVERIFY2(probe != QColor(0, 255, 0) && probe != QColor(255, 0, 0), qPrintable(probe.name()));
    else
        QCOMPARE(probe, QColor(0, 255, 0));
    // Removes the entry so that windows built by later tests do not pick up the skin of this row.
    QSettings(sysOrganization(), sysApplication()).remove(QStringLiteral("skin"));
}

void tst_QCanpool::tabsFirstAddMakesCurrent()
{
    TinyTabWidget tabs;
    QSignalSpy changed(&tabs, &TinyTabWidget::currentChanged);
    // With no pages the index is -1 and the current widget null.
    QCOMPARE(tabs.currentIndex(), -1);
    QVERIFY(!tabs.currentWidget());
    auto *a = new QWidget;
    auto *b = new QWidget;
    QCOMPARE(tabs.addTab(a, QIcon(solidIcon(Qt::red)), QStringLiteral("Device")), 0);
    QCOMPARE(tabs.addTab(b, QIcon(solidIcon(Qt::blue)), QStringLiteral("Settings")), 1);
    QCOMPARE(tabs.count(), 2);
    // Only the first page moves the index, from -1 to 0; adding the second leaves the current page
    // alone and emits nothing.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 0);
    QCOMPARE(tabs.currentWidget(), a);
    QCOMPARE(tabs.widget(1), b);
    QCOMPARE(tabs.indexOf(b), 1);
    QCOMPARE(tabs.tabText(1), QStringLiteral("Settings"));
    QVERIFY(!tabs.tabIcon(0).isNull());
    QCOMPARE(tabs.addTab(b, QStringLiteral("again")), 1); // a page is added once
    QCOMPARE(tabs.count(), 2);
    // A null page is refused, and the caller learns it from the index -1.
    QCOMPARE(tabs.addTab(nullptr, QStringLiteral("none")), -1);
}

void tst_QCanpool::tabsSetCurrentIndex()
{
    TinyTabWidget tabs;
    auto *a = new QLabel(QStringLiteral("a"));
    auto *b = new QLabel(QStringLiteral("b"));
    tabs.addTab(a, QStringLiteral("A"));
    tabs.addTab(b, QStringLiteral("B"));
    // Created after the pages were added, so the signal from the first addTab() is not counted.
    QSignalSpy changed(&tabs, &TinyTabWidget::currentChanged);
    tabs.setCurrentIndex(1);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 1);
    QCOMPARE(tabs.currentWidget(), b);
    // The same index, one past the end and a negative one are all ignored: no signal, and the
    // index stays at 1.
    tabs.setCurrentIndex(1);
    tabs.setCurrentIndex(7);
    tabs.setCurrentIndex(-3);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(tabs.currentIndex(), 1);
    tabs.setCurrentWidget(a);
    QCOMPARE(tabs.currentIndex(), 0);
    QCOMPARE(changed.count(), 2);
    tabs.resize(300, 200);
    tabs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));
    // The pages are checked only once the widget is shown, since before that isVisible() is false
    // for both of them.
    QVERIFY(a->isVisible());
    QVERIFY(!b->isVisible());
}

void tst_QCanpool::tabsClickSelectsEnabledTabsOnly()
{
    TinyTabWidget tabs;
    tabs.addTab(new QWidget, QIcon(solidIcon(Qt::red)), QStringLiteral("One"));
    tabs.addTab(new QWidget, QIcon(solidIcon(Qt::blue)), QStringLiteral("Two"));
    tabs.addTab(new QWidget, QIcon(solidIcon(Qt::green)), QStringLiteral("Three"));
    // A disabled tab keeps its place and its rectangle, which is what lets the test click on it
    // below.
    tabs.setTabEnabled(2, false);
    QVERIFY(!tabs.isTabEnabled(2));
    tabs.resize(500, 300);
    tabs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));
    QSignalSpy changed(&tabs, &TinyTabWidget::currentChanged);
    QSignalSpy clicked(&tabs, &TinyTabWidget::tabBarClicked);
    TinyTabBar *bar = tabs.tabBar();
    // tabRect() is in the bar's own coordinates, so its centre can be used directly as the click
    // position.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(1).center());
    QCOMPARE(tabs.currentIndex(), 1);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(clicked.count(), 1);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(2).center());
    // The click on the disabled third tab must leave both the current index and the signal count
    // as the previous click left them.
    QCOMPARE(tabs.currentIndex(), 1);
    QCOMPARE(changed.count(), 1);
    // Hidden tabs take no room and no clicks.
    tabs.setTabVisible(0, false);
    QVERIFY(bar->tabRect(0).isEmpty());
    // A hidden tab keeps its index, so the second tab is still number 1 even though it is now the
    // first one with any room.
    QCOMPARE(bar->tabAt(bar->tabRect(1).center()), 1);
}

void tst_QCanpool::tabsInsertBeforeCurrentKeepsPage()
{
    TinyTabWidget tabs;
    auto *a = new QWidget;
    auto *b = new QWidget;
    tabs.addTab(a, QStringLiteral("A"));
    tabs.addTab(b, QStringLiteral("B"));
    tabs.setCurrentIndex(1);
    auto *c = new QWidget;
    QCOMPARE(tabs.insertTab(0, c, QIcon(), QStringLiteral("C")), 0);
    // The new tab pushes the current page from index 1 to 2, and the index has to follow it.
    // Staying at 1 would silently switch to page A.
    QCOMPARE(tabs.currentIndex(), 2);
    QCOMPARE(tabs.currentWidget(), b);
    QCOMPARE(tabs.tabText(0), QStringLiteral("C"));
    QCOMPARE(tabs.widget(0), c);
    // An index past the end is clamped: with three tabs present, 99 appends and returns 3.
    QCOMPARE(tabs.insertTab(99, new QWidget, QStringLiteral("D")), 3);
}

void tst_QCanpool::tabsRemoveAndDeletePage()
{
    TinyTabWidget tabs;
    auto *a = new QWidget;
    auto *b = new QWidget;
    auto *c = new QWidget;
    tabs.addTab(a, QStringLiteral("A"));
    tabs.addTab(b, QStringLiteral("B"));
    tabs.addTab(c, QStringLiteral("C"));
    tabs.setCurrentIndex(1);
    QSignalSpy changed(&tabs, &TinyTabWidget::currentChanged);

    tabs.removeTab(1); // the current one: the tab to its right takes over
    QCOMPARE(tabs.count(), 2);
    QCOMPARE(tabs.currentWidget(), c);
    QCOMPARE(changed.count(), 1);
    // C slides from index 2 to 1, so the current index is 1 before and after. The signal is still
    // due because the page behind the number has changed.
    QCOMPARE(changed.last().at(0).toInt(), 1);
    QVERIFY(!b->isVisible());
    delete b; // removed pages are not deleted by the widget

    delete a; // a deleted page takes its tab along
    QCOMPARE(tabs.count(), 1);
    QCOMPARE(tabs.tabText(0), QStringLiteral("C"));
    // With A at index 0 gone, C moves from 1 to 0 and the current index has to move with it, so
    // that the same page stays current.
    QCOMPARE(tabs.currentIndex(), 0);
    QCOMPARE(tabs.currentWidget(), c);

    tabs.removeTab(5); // out of range: nothing
    QCOMPARE(tabs.count(), 1);
    // Clearing leaves the pages alive, as removeTab() does, which is why C is still there to be
    // deleted at the end. The last signal reports -1 for no current page.
    tabs.clear();
    QCOMPARE(tabs.count(), 0);
    QCOMPARE(tabs.currentIndex(), -1);
    QCOMPARE(changed.last().at(0).toInt(), -1);
    delete c;
}

void tst_QCanpool::tabsPositions_data()
{
    QTest::addColumn<int>("position");
    // The side of the pages on which the bar must lie; positions 0 and 4 share the top and differ
    // in tab size.
    QTest::addColumn<QString>("where");
    QTest::newRow("0 top") << 0 << "top";
    QTest::newRow("1 bottom") << 1 << "bottom";
    QTest::newRow("2 left") << 2 << "left";
    QTest::newRow("3 right") << 3 << "right";
    QTest::newRow("4 top, large tabs") << 4 << "top";
}

void tst_QCanpool::tabsPositions()
{
    QFETCH(int, position);
    QFETCH(QString, where);
    TinyTabWidget tabs;
    auto *page = new QWidget;
    tabs.addTab(page, QIcon(solidIcon(Qt::red)), QStringLiteral("用户管理"));
    tabs.addTab(new QWidget, QStringLiteral("Version"));
    tabs.setTabPosition(position);
    QCOMPARE(tabs.tabPosition(), position);
    tabs.resize(600, 400);
    tabs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));
    const QRect bar = tabs.tabBar()->geometry();
    // A page sits in an inner container, and it is that container which is laid out next to the
    // bar. The two rectangles compare directly only while bar and container have the same parent.
    const QRect pages = page->parentWidget()->geometry();
    if (where == QLatin1String("top"))
        QVERIFY(bar.bottom() < pages.top());
    else if (where == QLatin1String("bottom"))
        QVERIFY(bar.top() > pages.bottom());
    else if (where == QLatin1String("left"))
        QVERIFY(bar.right() < pages.left());
    else
        QVERIFY(bar.left() > pages.right());
    const QRect first = tabs.tabBar()->tabRect(0);
    const QRect second = tabs.tabBar()->tabRect(1);
    // Tabs are stacked downwards at the left and right, and run from left to right at the top and
    // bottom.
    if (where == QLatin1String("left") || where == QLatin1String("right"))
        QVERIFY(second.top() > first.top());
    else
        QVERIFY(second.left() > first.left());
    // Large tabs are at least 120 x 40. The second tab is measured because it has only a text, so
    // the minimum must hold without an icon.
    if (position == 4) {
        QVERIFY(second.width() >= 120);
        QVERIFY(second.height() >= 40);
    }
}

void tst_QCanpool::tabsColoursArePainted()
{
    TinyTabWidget tabs;
    tabs.addTab(new QWidget, QStringLiteral("A"));
    tabs.addTab(new QWidget, QStringLiteral("B"));
    tabs.setBackgroundColor(QColor(10, 20, 30));
    tabs.setNormalColor(QColor(40, 50, 60));
    // Fully transparent colours for the selected and hovered states keep those fills from tinting
    // the pixels read below, wherever the mouse pointer happens to be.
    tabs.setPressColor(QColor(0, 0, 0, 0));
    tabs.setSlideColor(QColor(250, 0, 0));
    tabs.setHoverColor(QColor(1, 1, 1, 0));
    tabs.setTextColor(Qt::white);
    tabs.setSelectedTextColor(Qt::yellow);
    tabs.resize(400, 300);
    TinyTabBar *bar = tabs.tabBar();
    // Colours set on the tab widget must reach its bar, which does the painting.
    QCOMPARE(bar->selectedTextColor(), QColor(Qt::yellow));
    tabs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));
    const QImage image = bar->grab().toImage();
    const QRect current = bar->tabRect(0);
    const QRect idle = bar->tabRect(1);
    // QRect::bottom() is the last row inside the tab. The current tab carries the slide colour
    // there, while the idle tab shows its normal colour in the same row and near its corner.
    QCOMPARE(image.pixelColor(current.center().x(), current.bottom()), QColor(250, 0, 0));
    QCOMPARE(image.pixelColor(idle.center().x(), idle.bottom()), QColor(40, 50, 60));
    QCOMPARE(image.pixelColor(idle.left() + 2, idle.top() + 2), QColor(40, 50, 60));
    // Close to the right end, past both tabs, only the bar's background may show. This relies on
    // two short tabs not filling the 400 pixels.
    QCOMPARE(image.pixelColor(bar->width() - 2, 2), QColor(10, 20, 30));
}

void tst_QCanpool::tabsFromDesignerStyleCalls()
{
    // What uic emits for a promoted tab widget: construction with a parent, pages added with
    // empty texts, texts set afterwards through indexOf.
    QWidget form;
    auto *tabs = new TinyTabWidget(&form);
    auto *tab = new QWidget();
    tabs->addTab(tab, QString());
    // indexOf() has to find the page right after addTab(), even though its tab has no text yet.
    tabs->setTabText(tabs->indexOf(tab), QStringLiteral("解码控制"));
    tabs->setCurrentIndex(0);
    QCOMPARE(tabs->parentWidget(), &form);
    QCOMPARE(tabs->tabText(0), QStringLiteral("解码控制"));
    // The page's parent is the inner container and the container's parent the tab widget.
    // tabsPositions relies on the same two levels.
    QCOMPARE(tab->parentWidget()->parentWidget(), tabs);
}

void tst_QCanpool::closePicture()
{
    // QImage stays null when a resource cannot be loaded, so the next check also covers a resource
    // missing from the build.
    const QImage close(QStringLiteral(":/main/close"));
    QVERIFY(!close.isNull());
    QCOMPARE(close.size(), QSize(16, 16));
    QVERIFY(close.hasAlphaChannel());
    // A white cross on a transparent ground.
    QCOMPARE(close.pixelColor(8, 8).alpha(), 255);
    // The strokes cross at (8, 8) of the 16 x 16 picture; the middle of the left edge and of the
    // top lie between the arms and must stay transparent.
    QCOMPARE(close.pixelColor(8, 8).red(), 255);
    QCOMPARE(close.pixelColor(0, 8).alpha(), 0);
    QCOMPARE(close.pixelColor(8, 1).alpha(), 0);
}

void tst_QCanpool::kitTranslations_data()
{
    // The code completes the resource name, so "zh_CN" loads ":/qm/qcanpool_zh_CN".
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("close");
    QTest::addColumn<QString>("restore");
    QTest::newRow("zh_CN") << "zh_CN" << "关闭" << "还原";
    QTest::newRow("zh_HK") << "zh_HK" << "關閉" << "還原";
    QTest::newRow("en_US") << "en_US" << "Close" << "Restore";
}

void tst_QCanpool::kitTranslations()
{
    QFETCH(QString, code);
    QFETCH(QString, close);
    QFETCH(QString, restore);
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/qm/qcanpool_") + code));
    // Built before the translator is installed, so its texts can change only by handling the
    // language change event. Qt posts that event, hence the polling. In the English row the text
    // is the same before and after.
    FancyWindow window;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    QTRY_COMPARE(window.fancyBar()->closeButton()->toolTip(), close); // language change reaches built bars
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.showMaximized();
    // Maximising has to pick the tooltip in the installed language too, not just at the moment the
    // language changes.
    QTRY_COMPARE(window.fancyBar()->maximizeButton()->toolTip(), restore);
    // Puts the English source texts back, which other tests compare with, before the translator on
    // the stack is destroyed.
    QCoreApplication::removeTranslator(&translator);
    QTRY_COMPARE(window.fancyBar()->closeButton()->toolTip(), QStringLiteral("Close"));
}

void tst_QCanpool::embeddedColorDialogEndsFrame_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("its OK") << true;
    QTest::newRow("its Cancel") << false;
}

void tst_QCanpool::embeddedColorDialogEndsFrame()
{
    QFETCH(bool, accept);
    // Qt's colour dialog as a frameless child inside the frame, as the colour dialogs do it.
    FancyDialog frame(nullptr, Qt::WindowFlags());
    frame.resize(580, 460);
    frame.setWindowTitle(QStringLiteral("Select Color"));
    frame.setWidgetResizable(false);
    auto *colors = new QColorDialog;
    // A native dialog would have no Qt child widgets, and the button box searched for below could
    // not be found.
    colors->setOption(QColorDialog::DontUseNativeDialog);
    // Qt::Widget in place of the dialog window type lets the colour dialog sit inside the frame
    // instead of opening as a window of its own.
    colors->setWindowFlags(Qt::Widget | Qt::CustomizeWindowHint | Qt::FramelessWindowHint);
    frame.setCentralWidget(colors);
    // Accepting or rejecting the inner dialog finishes only that one. These two connections pass
    // the result on, without which exec() of the frame would keep running.
    connect(colors, &QColorDialog::accepted, &frame, &QDialog::accept);
    connect(colors, &QColorDialog::rejected, &frame, &QDialog::reject);
    QCOMPARE(colors->parentWidget(), &frame);
    colors->setCurrentColor(QColor(10, 200, 30));

    // Capturing by reference is fine here because the answer runs inside exec() below, while the
    // local variables still exist.
    TestSupport::answerModal<FancyDialog>([&](FancyDialog *) {
        QVERIFY(colors->isVisible());
        auto *box = colors->findChild<QDialogButtonBox *>();
        QVERIFY(box);
        QTest::mouseClick(box->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    QCOMPARE(frame.exec(), accept ? 1 : 0);
    // selectedColor() is set only when the dialog is accepted, so there is nothing to compare
    // after Cancel.
    if (accept)
        QCOMPARE(colors->selectedColor(), QColor(10, 200, 30));
}

void tst_QCanpool::flagsSetThroughBaseClassAreFollowedOnShow()
{
    FancyDialog dialog;
    QWidget *base = &dialog;
    // QWidget::setWindowFlags() is not virtual, so calling it through the base pointer runs Qt's
    // own version. The title buttons must therefore be matched to the flags when the dialog is
    // shown; here only the close hint is given.
    base->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowCloseButtonHint);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(!dialog.fancyBar()->maximizeButton()->isVisible());
    QVERIFY(!dialog.fancyBar()->minimizeButton()->isVisible());
    QVERIFY(dialog.fancyBar()->closeButton()->isVisible());
}

void tst_QCanpool::skinItemClickAndSelection()
{
    SkinItem item(QStringLiteral(":/skin/default"));
    item.setMinimumHeight(150);
    QCOMPARE(item.picture(), QStringLiteral(":/skin/default"));
    QSignalSpy clicked(&item, &SkinItem::clicked);
    item.resize(200, 150);
    item.show();
    QVERIFY(QTest::qWaitForWindowExposed(&item));
    QTest::mouseClick(&item, Qt::LeftButton, Qt::NoModifier, QPoint(100, 75));
    QCOMPARE(clicked.count(), 1);
    // Only the left button counts as a click, so the number of signals stays at 1.
    QTest::mouseClick(&item, Qt::RightButton, Qt::NoModifier, QPoint(100, 75));
    QCOMPARE(clicked.count(), 1);
    // A click reports but does not select; the selection changes only through setSelected().
    QVERIFY(!item.isSelected());
    item.setSelected(true);
    QVERIFY(item.isSelected());

    SkinItem broken(QStringLiteral(":/skin/does-not-exist"));
    broken.resize(50, 50);
    // grab() makes the item paint itself, so this covers painting with a picture that could not be
    // loaded.
    QVERIFY(!broken.grab().isNull());
}

void tst_QCanpool::miniCentralAreaHasContent()
{
    MiniCentralArea area;
    QVERIFY(area.widget());
    QVERIFY(area.widgetResizable());
    // Constructing a layout with a widget installs it only if that widget has none yet. The area
    // must therefore hand out its content without a layout, which the last check confirms.
    auto *layout = new QGridLayout(area.widget());
    layout->addWidget(new QLabel(QStringLiteral("x")), 0, 0);
    QCOMPARE(area.widget()->layout(), layout);
}

void tst_QCanpool::fancyModeCarriesNameIconMenu()
{
    QWidget parent;
    auto *mode = new FancyMode(&parent);
    QCOMPARE(mode->parent(), &parent);
    mode->setObjectName(QStringLiteral("MenuMode"));
    mode->setName(QStringLiteral("Tools"));
    mode->setIcon(QIcon(solidIcon(Qt::red)));
    // Created without a parent and deleted by the test itself, so the mode must not take it over.
    auto *menu = new QMenu;
    mode->setMenu(menu);
    QCOMPARE(mode->name(), QStringLiteral("Tools"));
    QVERIFY(!mode->icon().isNull());
    QCOMPARE(mode->menu(), menu);
    delete menu;
    // After the menu is gone the mode has to return null and not a dangling address, so it needs a
    // pointer that tracks the object's life.
    QVERIFY(!mode->menu());
}

// Expands to a main() that creates the QApplication these widgets need and then runs the slots.
// The moc output is included after it because the Q_OBJECT class is declared in a source file and
// not in a header.
QTEST_MAIN(tst_QCanpool)
#include "tst_QCanpool.moc"
