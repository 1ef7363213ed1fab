// Toasts: level colours, placement over the owner window, no focus taken, one window whose
// text and colour the latest message replaces, closing 3000 ms after the latest message or at
// a click on the close label; the main window's toast functions log with the caller's location.
#include "Dialogs.h"
#include "Shell/MainWindow.h"
#include "Screenshot.h"
#include "Common/ShellResources.h"
#include "Common/Toast.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Holds copies, because the strings in QMessageLogContext need not outlive the call of the
// handler.
struct Record {
    QtMsgType type;
    QString file;
    int line;
    QString function;
    QString text;
};
QList<Record> g_records;
// The handler to put back once recording ends; while recordMessage is installed, messages are not
// passed on to it.
QtMessageHandler g_previous = nullptr;

// Records the messages that carry a source location; Qt's own (platform plugin) messages
// carry none.
void recordMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (!context.file)
        return;
    g_records.append({type, QString::fromUtf8(context.file), context.line, QString::fromUtf8(context.function), text});
}

// Names the Active group explicitly, so the result does not depend on whether the window is active
// at that moment.
QColor windowColor(const QWidget *w)
{
    return w->palette().brush(QPalette::Active, QPalette::Window).color();
}

} // namespace

// Apart from the last test, which goes through the MainWindow instance, each test builds its own
// owner and Toast. The toast window is a child of the owner, so the owner is declared first and
// outlives the Toast object.
class tst_Toast : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void levelColours_data();
    void levelColours();
    void placedOverOwnerWithoutFocus();
    void latestMessageWinsAndCloses();
    void closeLabelHidesAtOnce();
    void mainWindowToastFunctions_data();
    void mainWindowToastFunctions();
};

void tst_Toast::initTestCase()
{
    initShellResources();
}

// Level 7 lies outside the three named rows and must fall back to the error colour. The fourth
// colour component, 200 of 255, makes the background slightly transparent.
void tst_Toast::levelColours_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QColor>("colour");

    QTest::newRow("info") << 0 << QColor(0, 128, 0, 200);
    QTest::newRow("warn") << 1 << QColor(255, 165, 0, 200);
    QTest::newRow("error") << 2 << QColor(139, 0, 0, 200);
    QTest::newRow("other") << 7 << QColor(139, 0, 0, 200);
}

void tst_Toast::levelColours()
{
    QFETCH(int, level);
    QFETCH(QColor, colour);

    QWidget owner;
    owner.show();
    Toast toast(&owner);
    toast.show(Toast::Level(level), QStringLiteral("保存成功"));
    ToastDlg *dlg = toast.dialog();
    QVERIFY(dlg->isVisible());
    // A toast that takes no focus is normally painted with the Inactive group, so setting the
    // Active colour alone would not be enough.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        QCOMPARE(dlg->palette().brush(group, QPalette::Window).color(), colour);
    QCOMPARE(dlg->messageLabel()->text(), QStringLiteral("保存成功"));
    QCOMPARE(dlg->parentWidget(), &owner);
}

void tst_Toast::placedOverOwnerWithoutFocus()
{
    QWidget owner;
    owner.setGeometry(100, 50, 900, 700);
    auto *layout = new QVBoxLayout(&owner);
    auto *edit = new QLineEdit(&owner);
    layout->addWidget(edit);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    owner.activateWindow(); // no window manager gives it the focus
    QVERIFY(QTest::qWaitForWindowActive(&owner));
    // hasFocus() is true only in the active window, so focus is set after activation has been
    // confirmed.
    edit->setFocus();

    Toast toast(&owner);
    toast.warn(QStringLiteral("信号源不存在"));
    ToastDlg *dlg = toast.dialog();
    const QRect p = owner.geometry();
    // Centred horizontally and 160 below the owner's top. With the owner at 100,50 and 900 wide, a
    // toast 300 wide would sit at x = 100 + (900 - 300) / 2 = 400 and y = 50 + 160 = 210.
    QCOMPARE(dlg->pos(), QPoint(p.x() + (p.width() - dlg->width()) / 2, p.y() + 160));
    QVERIFY(dlg->testAttribute(Qt::WA_ShowWithoutActivating));
    QVERIFY(dlg->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(dlg->windowFlags() & Qt::WindowStaysOnTopHint);
    // Gives a late activation change time to arrive; checking at once could miss a toast that
    // steals the focus.
    QTest::qWait(50);
    QVERIFY(edit->hasFocus());
    QCOMPARE(QApplication::activeWindow(), &owner);
    TestSupport::saveScreenshot(dlg, QStringLiteral("toast_warn"));
}

// Timeline: first message at 0, second at about 1000 ms. The first would expire at 3000 and the
// second at about 4000, so a toast still visible at 3300 proves that the second message restarted
// the timer.
void tst_Toast::latestMessageWinsAndCloses()
{
    QWidget owner;
    owner.resize(600, 400);
    owner.show();
    Toast toast(&owner);
    ToastDlg *dlg = toast.dialog();

    QElapsedTimer sinceFirst;
    // Started before the first message is shown, while sinceSecond starts after the second. The
    // 300 ms margins in the checks below absorb this small offset.
    sinceFirst.start();
    toast.info(QStringLiteral("first"));
    QTest::qWait(1000);
    QElapsedTimer sinceSecond;
    toast.error(QStringLiteral("second"));
    sinceSecond.start();
    QCOMPARE(dlg->messageLabel()->text(), QStringLiteral("second"));
    QCOMPARE(windowColor(dlg), QColor(139, 0, 0, 200));
    // Only one toast window exists.
    QCOMPARE(owner.findChildren<ToastDlg *>().size(), 1);

    // Still up when the first message's 3000 ms have passed. On a machine so loaded that the
    // second message's 3000 ms are nearly over by then too, this cannot be told apart.
    QTRY_VERIFY_WITH_TIMEOUT(sinceFirst.elapsed() >= 3300, 10000);
    // Normally about 2300 ms at this point, well short of the second deadline.
    if (sinceSecond.elapsed() < 2700)
        QVERIFY(dlg->isVisible());
    // About 700 ms should remain here; 2000 leaves room for a slow machine.
    QTRY_VERIFY_WITH_TIMEOUT(!dlg->isVisible(), 2000);
    // A coarse timer may fire up to 5 % early.
    QVERIFY2(sinceSecond.elapsed() >= 2850, qPrintable(QString::number(sinceSecond.elapsed())));
}

void tst_Toast::closeLabelHidesAtOnce()
{
    QWidget owner;
    owner.show();
    Toast toast(&owner);
    toast.info(QStringLiteral("x"));
    ToastDlg *dlg = toast.dialog();
    // The click needs a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(dlg));
    QVERIFY(!dlg->closeLabel()->pixmap()->isNull());
    QTest::mouseClick(dlg->closeLabel(), Qt::LeftButton);
    QVERIFY(!dlg->isVisible());
    // A new message brings the same window back.
    toast.warn(QStringLiteral("y"));
    QVERIFY(dlg->isVisible());
    QCOMPARE(dlg->messageLabel()->text(), QStringLiteral("y"));
}

void tst_Toast::mainWindowToastFunctions_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("level");
    QTest::addColumn<QColor>("colour");

    // The level column holds Qt's message type as an int, so one row ties together the function
    // called, the log type and the toast colour.
    QTest::newRow("info") << 0 << int(QtInfoMsg) << QColor(0, 128, 0, 200);
    QTest::newRow("warn") << 1 << int(QtWarningMsg) << QColor(255, 165, 0, 200);
    QTest::newRow("error") << 2 << int(QtCriticalMsg) << QColor(139, 0, 0, 200);
}

void tst_Toast::mainWindowToastFunctions()
{
    QFETCH(int, kind);
    QFETCH(int, level);
    QFETCH(QColor, colour);

    // QPointer turns null when the window is deleted, which the last check of this test relies on.
    QPointer<MainWindow> window = MainWindow::getInstance();
    window->resize(800, 600);
    window->show();
    // The records are emptied and the handler installed after the window is shown, so messages
    // from its start-up are not counted.
    g_records.clear();
    g_previous = qInstallMessageHandler(recordMessage);
    const QString text = QStringLiteral("打开窗口失败！");
    // Each function gets the same invented location, which must reach the log unchanged instead of
    // the place where the main window itself logs.
    switch (kind) {
    case 0:
        window->showMsgInfo(text, "Pages/EditWindow.cpp", 88, "void EditWindow::openWindow()");
        break;
    case 1:
        window->showMsgWarn(text, "Pages/EditWindow.cpp", 88, "void EditWindow::openWindow()");
        break;
    default:
        window->showMsgError(text, "Pages/EditWindow.cpp", 88, "void EditWindow::openWindow()");
        break;
    }
    // Restored before the first comparison: a failing QCOMPARE returns from the function and would
    // leave the recorder installed for the next row.
    qInstallMessageHandler(g_previous);
    // One toast must give exactly one log entry; this also guards the index 0 used below.
    QCOMPARE(g_records.size(), 1);
    QCOMPARE(int(g_records[0].type), level);
    QCOMPARE(g_records[0].text, text);
    QCOMPARE(g_records[0].file, QStringLiteral("Pages/EditWindow.cpp"));
    QCOMPARE(g_records[0].line, 88);
    QCOMPARE(g_records[0].function, QStringLiteral("void EditWindow::openWindow()"));
    ToastDlg *dlg = window->toast()->dialog();
    QVERIFY(dlg->isVisible());
    QCOMPARE(windowColor(dlg), colour);
    QCOMPARE(dlg->parentWidget(), window.data());
    if (kind == 2) {
        // Lets the window and the toast be painted before the screen area is captured.
        QTest::qWait(100);
        ShellTest::saveScreenArea(window, QStringLiteral("toast_main_window"));
    }
    window->close();
    // Deletion happens through the event loop, so this waits. It must be complete before the next
    // row asks for the instance again.
    QTRY_VERIFY(!window);
}

QTEST_MAIN(tst_Toast)
#include "tst_Toast.moc"
