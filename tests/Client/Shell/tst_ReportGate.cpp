// Report gate and wait scope: reports held back while a page's handler lets events run and run
// a turn after it in their order, nested holds, a reaction that holds the gate itself, the page
// deleted while held, the gate found from panels and dialogs, followed signals, and the wait
// scope that holds the gate, masks and paints once and tells whether the page survived.
#include "Common/ReportGate.h"
#include "Common/WaitScope.h"

#include <QDialog>
#include <QPointer>
#include <QtTest>

namespace {

// Stands in for the processor link's report signals.
class Reporter : public QObject
{
    Q_OBJECT

signals:
    void renamed(int index, QString text);
};

// A panel with a slot that takes a report.
class Panel : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;
    QStringList seen;

public slots:
    void rename(int index, const QString &text) { seen << QStringLiteral("%1 %2").arg(index).arg(text); }
};

// One turn of the event loop: the posted events and the timers that are due.
void turn()
{
    QCoreApplication::processEvents();
}

} // namespace

class tst_ReportGate : public QObject
{
    Q_OBJECT

private slots:
    void heldReportRunsAfterTheHandler();
    void reportsKeepTheirOrder();
    void nestedHoldsReleaseOnce();
    void reactionHoldingTheGateDefersTheRest();
    void pageDeletedWhileHeld();
    void foundFromPanelsAndDialogs();
    void followRunsThroughTheReceiversGate();
    void followedReceiverGone();
    void waitScopeHoldsMasksAndPaints();
    void waitScopeTellsThePageWent();
    void waitScopeWithoutGate();
};

void tst_ReportGate::heldReportRunsAfterTheHandler()
{
    QWidget page;
    ReportGate gate(&page);
    QStringList order;
    gate.run([&] { order << "idle"; });
    QCOMPARE(order, QStringList{"idle"});
    {
        ReportGate::Hold hold(gate);
        QVERIFY(gate.isHeld());
        gate.run([&] { order << "report"; });
        turn();
        order << "handler";
    }
    QVERIFY(!gate.isHeld());
    // Not at the end of the hold's scope: the handler around it has not returned yet.
    order << "handler end";
    QCOMPARE(order, (QStringList{"idle", "handler", "handler end"}));
    QTRY_COMPARE(order.size(), 4);
    QCOMPARE(order.last(), QStringLiteral("report"));
}

void tst_ReportGate::reportsKeepTheirOrder()
{
    QWidget page;
    ReportGate gate(&page);
    QStringList order;
    {
        ReportGate::Hold hold(gate);
        gate.run([&] { order << "a"; });
        gate.run([&] { order << "b"; });
    }
    // Delivered after the hold ended but before the held ones ran: behind them.
    gate.run([&] { order << "c"; });
    QVERIFY(order.isEmpty());
    QTRY_COMPARE(order, (QStringList{"a", "b", "c"}));
    gate.run([&] { order << "d"; });
    QCOMPARE(order.last(), QStringLiteral("d"));
}

void tst_ReportGate::nestedHoldsReleaseOnce()
{
    QWidget page;
    ReportGate gate(&page);
    QStringList order;
    {
        ReportGate::Hold outer(gate);
        {
            ReportGate::Hold inner(&gate);
            gate.run([&] { order << "report"; });
        }
        QVERIFY(gate.isHeld());
        turn();
        turn();
        QVERIFY(order.isEmpty());
    }
    QTRY_COMPARE(order, QStringList{"report"});
}

void tst_ReportGate::reactionHoldingTheGateDefersTheRest()
{
    QWidget page;
    ReportGate gate(&page);
    QStringList order;
    {
        ReportGate::Hold hold(gate);
        gate.run([&] {
            // A reaction that lets events run itself, as a redraw under a mask does.
            ReportGate::Hold again(gate);
            order << "first begins";
            gate.run([&] { order << "during first"; });
            turn();
            order << "first ends";
        });
        gate.run([&] { order << "second"; });
    }
    QTRY_COMPARE(order.size(), 4);
    QCOMPARE(order, (QStringList{"first begins", "first ends", "second", "during first"}));
}

void tst_ReportGate::pageDeletedWhileHeld()
{
    auto *page = new QWidget;
    auto *gate = new ReportGate(page);
    bool ran = false;
    {
        ReportGate::Hold hold(gate);
        gate->run([&] { ran = true; });
        delete page;
    }
    turn();
    turn();
    QVERIFY(!ran);
}

void tst_ReportGate::foundFromPanelsAndDialogs()
{
    QWidget page;
    ReportGate gate(&page);
    auto *panel = new QWidget(&page);
    auto *row = new QWidget(panel);
    auto *dialog = new QDialog(&page);
    QCOMPARE(ReportGate::of(&page), &gate);
    QCOMPARE(ReportGate::of(row), &gate);
    QCOMPARE(ReportGate::of(dialog), &gate);
    // A page inside another has its own.
    auto *inner = new QWidget(panel);
    ReportGate innerGate(inner);
    QCOMPARE(ReportGate::of(new QWidget(inner)), &innerGate);
    QWidget elsewhere;
    QCOMPARE(ReportGate::of(&elsewhere), nullptr);
    QCOMPARE(ReportGate::of(nullptr), nullptr);
    // Without a gate a reaction runs at once.
    bool ran = false;
    ReportGate::run(&elsewhere, [&] { ran = true; });
    QVERIFY(ran);
}

void tst_ReportGate::followRunsThroughTheReceiversGate()
{
    QWidget page;
    ReportGate gate(&page);
    auto *panel = new Panel(&page);
    Reporter reporter;
    QStringList viaLambda;
    ReportGate::follow(&reporter, &Reporter::renamed, panel, &Panel::rename);
    ReportGate::follow(&reporter, &Reporter::renamed, panel, [&](int index, const QString &text) {
        viaLambda << QStringLiteral("%1 %2").arg(index).arg(text);
    });
    // Queued, also without a hold.
    emit reporter.renamed(1, QStringLiteral("Lobby"));
    QVERIFY(panel->seen.isEmpty());
    turn();
    QCOMPARE(panel->seen, QStringList{"1 Lobby"});
    QCOMPARE(viaLambda, QStringList{"1 Lobby"});
    {
        ReportGate::Hold hold(gate);
        emit reporter.renamed(2, QStringLiteral("Hall"));
        turn();
        QCOMPARE(panel->seen.size(), 1);
    }
    QTRY_COMPARE(panel->seen, (QStringList{"1 Lobby", "2 Hall"}));
    QCOMPARE(viaLambda, (QStringList{"1 Lobby", "2 Hall"}));
}

void tst_ReportGate::followedReceiverGone()
{
    QWidget page;
    ReportGate gate(&page);
    QPointer<Panel> panel = new Panel(&page);
    Reporter reporter;
    int calls = 0;
    ReportGate::follow(&reporter, &Reporter::renamed, panel.data(), [&](int, const QString &) { ++calls; });
    {
        ReportGate::Hold hold(gate);
        emit reporter.renamed(3, QStringLiteral("Gone"));
        turn();
        delete panel;
    }
    turn();
    turn();
    QCOMPARE(calls, 0);
}

void tst_ReportGate::waitScopeHoldsMasksAndPaints()
{
    QWidget page;
    page.resize(400, 300);
    ReportGate gate(&page);
    auto *panel = new Panel(&page);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    Reporter reporter;
    bool enabledAtReport = false;
    ReportGate::follow(&reporter, &Reporter::renamed, panel, [&](int, const QString &) {
        enabledAtReport = page.isEnabled();
        panel->seen << QStringLiteral("report");
    });
    // Events waiting when the scope begins run while it paints; the report among them waits.
    bool pumped = false;
    QMetaObject::invokeMethod(
        &page, [&] { pumped = true; }, Qt::QueuedConnection);
    emit reporter.renamed(5, QStringLiteral("Other client"));
    {
        WaitScope wait(panel, &page);
        QVERIFY(wait);
        QVERIFY(wait.alive());
        QVERIFY(pumped);
        QVERIFY(gate.isHeld());
        QCOMPARE(CWaitMask::depth(&page), 1);
        QVERIFY(!page.isEnabled());
        QVERIFY(wait.mask().isShown());
        QVERIFY(panel->seen.isEmpty());
        wait.hide();
        QVERIFY(page.isEnabled());
        QVERIFY(gate.isHeld());
        turn();
        QVERIFY(panel->seen.isEmpty());
    }
    QVERIFY(!gate.isHeld());
    QCOMPARE(CWaitMask::depth(&page), 0);
    QTRY_COMPARE(panel->seen, QStringList{"report"});
    QVERIFY(enabledAtReport);
}

void tst_ReportGate::waitScopeTellsThePageWent()
{
    auto *window = new QWidget;
    window->resize(300, 200);
    auto *page = new QWidget(window);
    auto *gate = new ReportGate(page);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    bool ran = false;
    gate->run([] {});
    // The page goes while the mask paints, the window it covers stays.
    QMetaObject::invokeMethod(
        window, [page] { delete page; }, Qt::QueuedConnection);
    {
        ReportGate::Hold hold(gate);
        gate->run([&] { ran = true; });
        WaitScope wait(page, window);
        QVERIFY(!wait);
        QVERIFY(!wait.alive());
        QCOMPARE(CWaitMask::depth(window), 1);
    }
    QCOMPARE(CWaitMask::depth(window), 0);
    QVERIFY(window->isEnabled());
    turn();
    QVERIFY(!ran);
    delete window;
}

void tst_ReportGate::waitScopeWithoutGate()
{
    QWidget page;
    page.resize(300, 200);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    {
        WaitScope wait(&page, &page);
        QVERIFY(wait);
        QCOMPARE(wait.mask().parent(), &page);
        QVERIFY(!page.isEnabled());
    }
    QVERIFY(page.isEnabled());
    // No main window: the mask is inert, the scope still paints and tells.
    WaitScope wait(&page);
    QVERIFY(wait);
    QVERIFY(!wait.mask().isShown());
}

QTEST_MAIN(tst_ReportGate)
#include "tst_ReportGate.moc"
