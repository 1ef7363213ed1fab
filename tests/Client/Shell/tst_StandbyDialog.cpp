// Standby notice against the fake processor on loopback: waking by the button, a refused or
// unanswered wake-up, a wake-up report while the notice is open, Exit and the frame's close.
#include "Dialogs.h"
#include "FakeProcessor.h"
#include "Common/MessageBoxDialog.h"
#include "ProcLinkManage.h"
#include "Common/ShellResources.h"
#include "Shell/StandbyDialog.h"
#include "ui_MessageBoxDialog.h"
#include "ui_StandbyDialog.h"

#include <FancyBar.h>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <memory>

// The rows share the ProcLinkManage singleton, so init() connects it to a fresh fake processor and
// cleanup() closes that link again. Dialog results are read as exec() codes: 1 for accepted, 0 for
// rejected.
class tst_StandbyDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void form();
    void wakeupAccepts();
    void refusedWakeupStaysOpen_data();
    void refusedWakeupStaysOpen();
    void wakeupReportAccepts();
    void exitRejects_data();
    void exitRejects();

private:
    std::unique_ptr<FakeProcessor> m_fake;
};

// Runs once, before the first connection. The waits are short so that rows where no answer comes
// end quickly.
void tst_StandbyDialog::initTestCase()
{
    initShellResources();
    ProcLinkManage::Timings t;
    // Far above the other timings, to keep periodic traffic out of the command list that
    // wakeupAccepts() compares as a whole.
    t.heartInterval = 60000;
    t.commandWait = 500;
    t.connectWait = 1000;
    t.receiveWait = 300;
    ProcLinkManage::getInstance()->setTimings(t);
}

void tst_StandbyDialog::init()
{
    // A new fake for each row starts with an empty command record and without the handler or
    // silence set by an earlier row.
    m_fake = std::make_unique<FakeProcessor>();
    QVERIFY(m_fake->listen());
    QVERIFY(ProcLinkManage::getInstance()->connectTcpServer(m_fake->host(), m_fake->port()));
    // The client can report a connection before the fake has accepted it, so this waits in the
    // event loop.
    QTRY_COMPARE(m_fake->connectionCount(), 1);
}

void tst_StandbyDialog::cleanup()
{
    // The client closes first and pending events run while the fake still exists; resetting the
    // fake earlier would make the link break from the other side.
    ProcLinkManage::getInstance()->closeConnection();
    QCoreApplication::processEvents();
    m_fake.reset();
}

void tst_StandbyDialog::form()
{
    StandbyDialog dialog;
    auto *ui = dialog.standbyWidget()->ui();
    QCOMPARE(dialog.size(), QSize(320, 180));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("提示"));
    QVERIFY(!dialog.widgetResizable());
    QVERIFY(!(dialog.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(ui->labelMsg->text(), QStringLiteral("设备已进入待机模式！"));
    QCOMPARE(ui->pushButtonWakeup->text(), QStringLiteral("唤醒"));
    QCOMPARE(ui->pushButtonCancel->text(), QStringLiteral("退出"));
    // pixmap() returns a pointer that is null when no pixmap was set, hence the pointer test
    // before isNull().
    QVERIFY(ui->labelIcon->pixmap() && !ui->labelIcon->pixmap()->isNull());
    dialog.show();
    TestSupport::saveScreenshot(&dialog, QStringLiteral("standby_notice"));
}

void tst_StandbyDialog::wakeupAccepts()
{
    StandbyDialog dialog;
    // Must be set up before exec(), which blocks; the click then happens inside the dialog's own
    // event loop.
    TestSupport::answerModal<StandbyDialog>(
        [](StandbyDialog *d) { d->standbyWidget()->ui()->pushButtonWakeup->click(); });
    QCOMPARE(dialog.exec(), 1);
    // Comparing the whole list also shows that one click sends one command and nothing else.
    QCOMPARE(m_fake->commands(), QList<QByteArray> {"{Dctrl:1}"});
}

void tst_StandbyDialog::refusedWakeupStaysOpen_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("refused") << 0;
    QTest::newRow("no answer") << 1;
    QTest::newRow("no link") << 2;
}

void tst_StandbyDialog::refusedWakeupStaysOpen()
{
    QFETCH(int, how);
    // Row 0 gets a reply carrying 0 and "busy", row 1 gets none, so the wait has to run out, and
    // row 2 has lost its link before the dialog opens. The three must end in the same error box.
    if (how == 0)
        m_fake->setHandler("Dctrl", [](const FakeRequest &r) {
            return FakeResponse::send(FakeProcessor::echo(r.line + "\r\n", 0, QStringLiteral("busy")));
        });
    else if (how == 1)
        m_fake->setSilent(true);
    else
        ProcLinkManage::getInstance()->closeConnection();

    StandbyDialog dialog;
    QString error;
    bool stillOpen = false;
    // Three nested steps: the shown notice arms the answer for the error box, then clicks wake-up;
    // the box is answered, then the notice is cancelled. The locals captured by reference stay
    // valid because exec() returns before they go out of scope.
    ShellTest::whenShown<StandbyDialog>([&](StandbyDialog *d) {
        TestSupport::answerModal<MessageBoxDialog>([&, d](MessageBoxDialog *box) {
            error = box->messageWidget()->ui()->labelMsg->text();
            box->messageWidget()->ui()->pushButtonOk->click();
            // The delay lets the box close and the wake-up click finish before visibility is read.
            // With d as context the timer is dropped if the dialog is already gone; d is captured
            // by value because the outer callback may have returned.
            QTimer::singleShot(20, d, [&, d] {
                stillOpen = d->isVisible();
                d->standbyWidget()->ui()->pushButtonCancel->click();
            });
        });
        // Comes after answerModal, since the click may not return until the error box is closed.
        d->standbyWidget()->ui()->pushButtonWakeup->click();
    });
    // This 0 comes from the cancel click above. A notice that closed itself on failure could also
    // give 0, which is why stillOpen is checked too.
    QCOMPARE(dialog.exec(), 0);
    QCOMPARE(error, QStringLiteral("设备唤醒失败！"));
    QVERIFY(stillOpen);
}

void tst_StandbyDialog::wakeupReportAccepts()
{
    StandbyDialog dialog;
    ShellTest::whenShown<StandbyDialog>([](StandbyDialog *) {
        // Queued, so the report arrives after this callback has returned. The name is resolved at
        // run time: a renamed method would still compile, but the dialog would stay open.
        QMetaObject::invokeMethod(ProcLinkManage::getInstance(), "syncWakeup", Qt::QueuedConnection);
    });
    QCOMPARE(dialog.exec(), 1);
    // The report alone closes the notice, without the dialog sending a wake-up of its own.
    QCOMPARE(m_fake->count("Dctrl"), 0);
}

void tst_StandbyDialog::exitRejects_data()
{
    QTest::addColumn<bool>("byFrame");
    QTest::newRow("exit button") << false;
    QTest::newRow("frame close button") << true;
}

void tst_StandbyDialog::exitRejects()
{
    QFETCH(bool, byFrame);
    StandbyDialog dialog;
    TestSupport::answerModal<StandbyDialog>([byFrame](StandbyDialog *d) {
        if (byFrame)
            d->fancyBar()->closeWindow();
        else
            d->standbyWidget()->ui()->pushButtonCancel->click();
    });
    QCOMPARE(dialog.exec(), 0);
    // Leaving by either route must not wake the device.
    QCOMPARE(m_fake->count("Dctrl"), 0);
}

QTEST_MAIN(tst_StandbyDialog)
#include "tst_StandbyDialog.moc"
