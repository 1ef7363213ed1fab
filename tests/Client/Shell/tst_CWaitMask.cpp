// Wait mask: disabling and covering a window, nesting, the main window as default parent, the
// inert guard, the wait bar that takes paint events only.
#include "Common/CWaitMask.h"
#include "Shell/ClientStartup.h"
#include "Dialogs.h"
#include "Shell/MainWindow.h"
#include "Widgets/QtWaitProgressBar.h"
#include "Screenshot.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QVBoxLayout>
#include <QtTest>

class tst_CWaitMask : public QObject
{
    Q_OBJECT

private slots:
    void inertWithoutMainWindow();
    void coversAreaAndDisablesParent();
    void nestedMasksKeepWindowDisabled();
    void hideThenScopeEndReleasesOnce();
    void createdHidden();
    void waitBarTakesPaintOnly();
    void coveredProgressShowsThrough();
    void mainWindowIsDefaultParent();
    void mainWindowClearsItsInstance();
};

void tst_CWaitMask::inertWithoutMainWindow()
{
    QVERIFY(!MainWindow::isInitialized());
    QWidget other;
    other.show();
    {
        CWaitMask mask;
        QVERIFY(!mask.isShown());
        QVERIFY(!mask.mask());
        QVERIFY(!mask.parent());
        mask.show();
        QVERIFY(!mask.isShown());
        mask.hide();
    }
    QVERIFY(other.isEnabled());
}

void tst_CWaitMask::coversAreaAndDisablesParent()
{
    QWidget window;
    window.resize(600, 400);
    auto *layout = new QVBoxLayout(&window);
    auto *button = new QPushButton(QStringLiteral("Apply"), &window);
    button->setMinimumSize(300, 200);
    layout->addWidget(button);
    window.move(230, 170);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.geometry().topLeft(), QPoint(230, 170));

    QPointer<MaskDialog> dialog;
    {
        CWaitMask mask(&window, button, true);
        QVERIFY(mask.isShown());
        dialog = mask.mask();
        QVERIFY(dialog);
        QVERIFY(!window.isEnabled());
        QCOMPARE(dialog->parentWidget(), &window);
        // The mask is a window of its own: it sits where the button is on the screen.
        QCOMPARE(dialog->geometry(), QRect(button->mapToGlobal(QPoint(0, 0)), button->size()));
        QCOMPARE(dialog->geometry().topLeft(), QPoint(230, 170) + button->pos());
        QVERIFY(dialog->isVisible());
        QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));
        QVERIFY(qAbs(dialog->windowOpacity() - 0.7) < 0.01);
        QVERIFY(dialog->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(dialog->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
        QCOMPARE(dialog->waitBar()->waitType(), QtWaitProgressBar::CircleWait);
        QCOMPARE(dialog->waitBar()->foreColor(), QColor(64, 66, 68));
        QCOMPARE(dialog->waitBar()->minimumSize(), QSize(120, 120));

        // Clicks do not reach the disabled window.
        QSignalSpy clicked(button, &QPushButton::clicked);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicked.count(), 0);
    }
    QVERIFY(window.isEnabled());
    QVERIFY(!dialog);

    // Without an area the mask takes the parent's own rectangle.
    CWaitMask whole(&window, nullptr, true);
    QCOMPARE(whole.mask()->geometry(), window.geometry());
}

void tst_CWaitMask::nestedMasksKeepWindowDisabled()
{
    QWidget window;
    window.resize(300, 200);
    window.show();
    QPointer<MaskDialog> outerDialog;
    QPointer<MaskDialog> innerDialog;
    {
        CWaitMask outer(&window);
        outerDialog = outer.mask();
        {
            CWaitMask inner(&window);
            innerDialog = inner.mask();
            QCOMPARE(CWaitMask::depth(&window), 2);
        }
        // The outer operation still runs: the window stays disabled under its mask.
        QVERIFY(!innerDialog);
        QVERIFY(!window.isEnabled());
        QVERIFY(outerDialog && outerDialog->isVisible());
        QCOMPARE(CWaitMask::depth(&window), 1);
    }
    QVERIFY(window.isEnabled());
    QVERIFY(!outerDialog);
    QCOMPARE(CWaitMask::depth(&window), 0);
}

void tst_CWaitMask::hideThenScopeEndReleasesOnce()
{
    QWidget window;
    window.show();
    CWaitMask outer(&window);
    QPointer<MaskDialog> dialog;
    {
        CWaitMask mask(&window);
        dialog = mask.mask();
        mask.hide();
        QVERIFY(!mask.isShown());
        QVERIFY(!dialog);
        QCOMPARE(CWaitMask::depth(&window), 1);
        mask.hide();
        mask.show(); // nothing left to show
        QVERIFY(!mask.isShown());
    }
    // The inner guard released its hold once; the outer one still holds the window.
    QCOMPARE(CWaitMask::depth(&window), 1);
    QVERIFY(!window.isEnabled());
    outer.hide();
    QVERIFY(window.isEnabled());
}

void tst_CWaitMask::createdHidden()
{
    QWidget window;
    window.show();
    QPointer<MaskDialog> dialog;
    {
        CWaitMask mask(&window, nullptr, false);
        dialog = mask.mask();
        QVERIFY(dialog);
        QVERIFY(!dialog->isVisible());
        QVERIFY(!window.isEnabled());
        mask.hide(); // not up yet: nothing to take down
        QVERIFY(!window.isEnabled());
        mask.show();
        QVERIFY(mask.isShown());
        QVERIFY(dialog->isVisible());
        mask.show();
        QVERIFY(dialog->isVisible());
    }
    QVERIFY(window.isEnabled());
    QVERIFY(!dialog);

    // Never shown: the end of the guard still gives the window back.
    {
        CWaitMask mask(&window, nullptr, false);
        dialog = mask.mask();
    }
    QVERIFY(window.isEnabled());
    QVERIFY(!dialog);
}

void tst_CWaitMask::waitBarTakesPaintOnly()
{
    QWidget window;
    window.resize(400, 300);
    window.show();
    CWaitMask mask(&window);
    QtWaitProgressBar *bar = mask.mask()->waitBar();
    QVERIFY(QTest::qWaitForWindowExposed(mask.mask()));

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QPaintEvent paint(QRect(0, 0, 10, 10));
    QObject *filter = mask.mask();
    QVERIFY(filter->eventFilter(bar, &press));
    QVERIFY(filter->eventFilter(bar, &key));
    QVERIFY(!filter->eventFilter(bar, &paint));
    // Sent for real, the press is eaten before the bar sees it.
    QVERIFY(QCoreApplication::sendEvent(bar, &press));

    // It keeps turning while the event loop runs.
    const int angle = bar->angle();
    QTRY_VERIFY_WITH_TIMEOUT(bar->angle() != angle, 2000);
    TestSupport::saveScreenshot(mask.mask(), QStringLiteral("wait_mask"));
}

// What the screen shows where the mask lies, without a compositor that blends windows: the
// covered window's progress bar, dimmed, growing while the operation runs.
void tst_CWaitMask::coveredProgressShowsThrough()
{
    // The Client's style sheet: a disabled bar keeps its colours, as the pages show it.
    ClientStartup::initResources();
    QVERIFY(ClientStartup::applyStyleSheet(qApp));
    const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    QWidget window;
    window.resize(500, 200);
    auto *layout = new QVBoxLayout(&window);
    auto *bar = new QProgressBar(&window);
    bar->setTextVisible(false);
    bar->setMinimumHeight(40);
    bar->setValue(30);
    layout->addWidget(bar);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QScreen *screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    const auto shownAt = [screen, bar](double part) {
        const QPoint at = bar->mapToGlobal(QPoint(int(bar->width() * part), bar->height() / 2));
        return screen->grabWindow(0, at.x(), at.y(), 1, 1).toImage().pixelColor(0, 0);
    };
    const auto bluish = [](const QColor &c) { return c.blue() - c.red() > 50; };
    QVERIFY(bluish(shownAt(0.15)));
    const QColor open = shownAt(0.8);
    QVERIFY(!bluish(open));

    CWaitMask mask(&window);
    QVERIFY(QTest::qWaitForWindowExposed(mask.mask()));
    // The mask lies over the bar (its open part is dimmed), and the filled part shows through.
    QTRY_VERIFY_WITH_TIMEOUT(shownAt(0.8) != open, 3000);
    QTRY_VERIFY_WITH_TIMEOUT(bluish(shownAt(0.15)) && !bluish(shownAt(0.8)), 3000);
    ShellTest::saveScreenArea(&window, QStringLiteral("wait_mask_over_progress"));
    // The operation goes on: the mask shows the bar's new value.
    bar->setValue(90);
    QTRY_VERIFY_WITH_TIMEOUT(bluish(shownAt(0.8)), 3000);
}

void tst_CWaitMask::mainWindowIsDefaultParent()
{
    MainWindow *window = MainWindow::getInstance();
    QVERIFY(window);
    QVERIFY(MainWindow::isInitialized());
    QCOMPARE(MainWindow::getInstance(), window);
    window->resize(800, 600);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    {
        CWaitMask mask;
        QCOMPARE(mask.parent(), window);
        QVERIFY(!window->isEnabled());
        QCOMPARE(mask.mask()->geometry(), window->geometry());
        QTest::qWait(250);
        ShellTest::saveScreenArea(window, QStringLiteral("wait_mask_main_window"));
    }
    QVERIFY(window->isEnabled());
}

void tst_CWaitMask::mainWindowClearsItsInstance()
{
    QPointer<MainWindow> window = MainWindow::getInstance();
    QVERIFY(window);
    window->close(); // deletes itself
    QTRY_VERIFY(!window);
    QVERIFY(!MainWindow::isInitialized());
    // A mask after the window went is inert instead of reaching a deleted window.
    CWaitMask mask;
    QVERIFY(!mask.parent());
    // The next call builds a fresh window.
    QPointer<MainWindow> again = MainWindow::getInstance();
    QVERIFY(again);
    QVERIFY(MainWindow::isInitialized());
    again->close();
    QTRY_VERIFY(!again);
    QVERIFY(!MainWindow::isInitialized());
}

QTEST_MAIN(tst_CWaitMask)
#include "tst_CWaitMask.moc"
