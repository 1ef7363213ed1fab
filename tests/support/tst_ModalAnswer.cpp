#include "ModalAnswer.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

namespace {

class InnerBox : public QDialog
{
    Q_OBJECT

public:
    using QDialog::QDialog;
};

// Takes accept() only at the `needed`-th call; before that, optionally runs a box of its own.
class StubbornDialog : public QDialog
{
    Q_OBJECT

public:
    int needed = 3;
    int tries = 0;
    bool boxFirst = false;

    void accept() override
    {
        if (++tries < needed) {
            if (boxFirst && tries == 1) {
                InnerBox box(this);
                box.exec();
            }
            return;
        }
        QDialog::accept();
    }
};

} // namespace

class tst_ModalAnswer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fileDialog_data();
    void fileDialog();
    void answerRepeatsUntilClosed();
    void answerWaitsForABoxOverIt();
    void dialogLeftOpenFailsAndIsClosed();
    void noDialogEndsQuietly();

private:
    QTemporaryDir m_dir;
};

void tst_ModalAnswer::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // A folder of some size, so that the dialog's model is still reading it when answered.
    for (int i = 0; i < 300; ++i) {
        QFile f(m_dir.filePath(QStringLiteral("f%1.png").arg(i, 3, 10, QLatin1Char('0'))));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
}

void tst_ModalAnswer::fileDialog_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("expected");
    QTest::newRow("open") << false << "f123.png" << "f123.png";
    QTest::newRow("open, cancelled") << false << "" << "";
    QTest::newRow("save under a new name") << true << "new.png" << "new.png";
}

// The file name field has the focus before the answer, as once the window is active: the path
// is typed in, not selected (a selection the field would not take).
void tst_ModalAnswer::fileDialog()
{
    QFETCH(bool, save);
    QFETCH(QString, answer);
    QFETCH(QString, expected);

    QFileDialog dialog(nullptr, QStringLiteral("Open"), m_dir.path(), QStringLiteral("Images (*.png)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setWindowModality(Qt::ApplicationModal); // exec() of a shown dialog keeps it as it is
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    name->setFocus();

    const QPointer<QTimer> answering =
        TestSupport::answerFileDialog(answer.isEmpty() ? QString() : m_dir.filePath(answer));
    const int result = dialog.exec();
    QCOMPARE(result, expected.isEmpty() ? 0 : 1);
    if (!expected.isEmpty())
        QCOMPARE(dialog.selectedFiles(), QStringList{m_dir.filePath(expected)});
    QTRY_VERIFY(answering.isNull());
}

void tst_ModalAnswer::answerRepeatsUntilClosed()
{
    StubbornDialog dialog;
    int answers = 0;
    TestSupport::answerModal<StubbornDialog>([&answers](StubbornDialog *d) {
        ++answers;
        d->accept();
    });
    QCOMPARE(dialog.exec(), 1);
    QCOMPARE(dialog.tries, 3);
    QCOMPARE(answers, 3);

    // The same dialog run again is not answered by the earlier, finished answer.
    QPointer<QTimer> second = TestSupport::answerModal<StubbornDialog>([](StubbornDialog *d) { d->reject(); });
    QCOMPARE(dialog.exec(), 0);
    QCOMPARE(dialog.tries, 3);
    QTRY_VERIFY(second.isNull());
}

// A box over the dialog is answered by its own answer; the dialog's answer does not run again
// until the box has gone.
void tst_ModalAnswer::answerWaitsForABoxOverIt()
{
    StubbornDialog dialog;
    dialog.needed = 2;
    dialog.boxFirst = true;
    int answers = 0;
    int answersWhenBoxAnswered = -1;
    TestSupport::answerModal<StubbornDialog>([&answers](StubbornDialog *d) {
        ++answers;
        d->accept();
    });
    TestSupport::answerModal<InnerBox>([&](InnerBox *box) {
        answersWhenBoxAnswered = answers;
        box->reject();
    });
    QCOMPARE(dialog.exec(), 1);
    QCOMPARE(answersWhenBoxAnswered, 1);
    QCOMPARE(answers, 2);
}

void tst_ModalAnswer::dialogLeftOpenFailsAndIsClosed()
{
    QDialog dialog;
    QDialog box(&dialog);
    QTimer::singleShot(0, &box, [&box] { box.open(); });
    TestSupport::answerModal<QDialog>([](QDialog *) {}, 300);
    QEXPECT_FAIL("", "the answer leaves the dialog open", Continue);
    QCOMPARE(dialog.exec(), 0);
    QVERIFY(!box.isVisible());
}

void tst_ModalAnswer::noDialogEndsQuietly()
{
    int answers = 0;
    QPointer<QTimer> answering = TestSupport::answerModal<QDialog>([&answers](QDialog *) { ++answers; }, 50);
    QTRY_VERIFY(answering.isNull());
    QCOMPARE(answers, 0);
}

QTEST_MAIN(tst_ModalAnswer)
#include "tst_ModalAnswer.moc"
