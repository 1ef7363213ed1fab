// Text, colour and font dialogs in the kit's frame: sizes, titles, the 32-byte limit of the
// text line, the blank-answer refusal, the wrapped Qt dialogs' own buttons ending the frame.
#include "Common/CustomColorDialog.h"
#include "Common/CustomFontDialog.h"
#include "Dialogs.h"
#include "Common/InputDialog.h"
#include "Common/MessageBoxDialog.h"
#include "Common/ShellResources.h"
#include "ui_InputDialog.h"
#include "ui_MessageBoxDialog.h"

#include <FancyBar.h>
#include <QClipboard>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>

// Q_INIT_RESOURCE declares and calls an external function, so it must be expanded outside any
// namespace. This wrapper therefore stays at global scope, apart from the unnamed namespace below.
static void initCatalogues()
{
    Q_INIT_RESOURCE(ClientLib_app_qm);
}

namespace {

// Looks the button up by its standard role, not by its text, so the result doesn't depend on the
// interface language. Returns null when the dialog has no button box or the box lacks that button.
QPushButton *dialogButton(QDialog *dialog, QDialogButtonBox::StandardButton which)
{
    auto *box = dialog->findChild<QDialogButtonBox *>();
    return box ? box->button(which) : nullptr;
}

} // namespace

// Qt Test runs the private slots in order, and a slot named with _data supplies the rows for the
// slot of the same name. Since exec() blocks until the dialog closes, a test first registers a
// handler that acts on the open dialog, then calls exec() and checks the result code and the
// values left in the dialog object.
class tst_CommonDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void inputFrame();
    void inputLimit_data();
    void inputLimit();
    void inputOkKeepsSpaces();
    void inputBlankIsRefused_data();
    void inputBlankIsRefused();
    void inputCancelAndEscape_data();
    void inputCancelAndEscape();
    void colourConfirmedByWrappedOk();
    void colourCancelledByWrappedCancel();
    void fontWithoutGroupBoxes();
    void fontChangesForwarded();
    void titles_data();
    void titles();
};

// Runs once before the other slots, so the resources are registered before a dialog is built or
// titles() loads a catalogue.
void tst_CommonDialogs::initTestCase()
{
    initShellResources();
    initCatalogues();
}

void tst_CommonDialogs::inputFrame()
{
    InputDialog dialog(nullptr, QStringLiteral("重命名"), QStringLiteral("名称:"), QStringLiteral("墙1"));
    QCOMPARE(dialog.size(), QSize(320, 160));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("重命名"));
    QCOMPARE(dialog.inputWidget()->ui()->label->text(), QStringLiteral("名称:"));
    QCOMPARE(dialog.getText(), QStringLiteral("墙1"));
    QVERIFY(!dialog.widgetResizable());
    QVERIFY(!(dialog.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(dialog.inputWidget()->parentWidget(), &dialog);
    // Not being resizable doesn't bind code: setSize() must still change the frame from 320x160.
    dialog.setSize(QSize(400, 200));
    QCOMPARE(dialog.size(), QSize(400, 200));

    // The default constructor must leave the title, the label and the text empty, with no
    // placeholder in any of them.
    InputDialog empty;
    QVERIFY(empty.getText().isEmpty());
    QVERIFY(empty.windowTitle().isEmpty());
    QVERIFY(empty.inputWidget()->ui()->label->text().isEmpty());
}

void tst_CommonDialogs::inputLimit_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");

    // Each of these characters takes 3 bytes in UTF-8, so ten take 30. An eleventh would make 33,
    // over the limit of 32, and must be dropped whole, not cut to the 2 bytes that are left.
    const QString ten = QStringLiteral("一二三四五六七八九十");
    QTest::newRow("eleventh Chinese character") << ten << 10 << QStringLiteral("零") << ten;
    QTest::newRow("ascii at 32 bytes") << QString(32, QLatin1Char('a')) << 32 << QStringLiteral("b")
                                       << QString(32, QLatin1Char('a'));
    // The limit cuts the end of the combined text, not the pasted part. "abc", 40 x and "def" make
    // 46 bytes; the first 32 are "abc" and 29 x, so the old tail "def" is lost.
    QTest::newRow("paste into the middle") << QStringLiteral("abcdef") << 3 << QString(40, QLatin1Char('x'))
                                           << (QStringLiteral("abc") + QString(29, QLatin1Char('x')));
    // 3 bytes for the first character and 3 for "abc" make 6, so nothing is cut.
    QTest::newRow("mixed fits") << QStringLiteral("墙") << 1 << QStringLiteral("abc") << QStringLiteral("墙abc");
}

void tst_CommonDialogs::inputLimit()
{
    QFETCH(QString, start);
    QFETCH(int, cursor);
    QFETCH(QString, typed);
    QFETCH(QString, expected);

    InputDialog dialog;
    QLineEdit *edit = dialog.inputWidget()->ui()->lineEdit;
    edit->setText(start.left(cursor) + start.mid(cursor));
    // setText() leaves the cursor at the end, so the position has to be set after it for insert()
    // to land in the middle.
    edit->setCursorPosition(cursor);
    edit->insert(typed);
    QCOMPARE(edit->text(), expected);
    // The limit counts UTF-8 bytes, whereas QString::size() would count UTF-16 units and give 10
    // for the 30-byte row.
    QVERIFY(edit->text().toUtf8().size() <= 32);
}

void tst_CommonDialogs::inputOkKeepsSpaces()
{
    // The blanks at both ends must come back unchanged: the refusal of blank answers must not trim
    // an answer that has other characters.
    InputDialog dialog(nullptr, QStringLiteral("t"), QStringLiteral("l"), QStringLiteral("  组 A  "));
    TestSupport::answerModal<InputDialog>(
        [](InputDialog *d) { d->inputWidget()->ui()->pushButtonOk->click(); });
    QCOMPARE(dialog.exec(), 1);
    QCOMPARE(dialog.getText(), QStringLiteral("  组 A  "));
}

void tst_CommonDialogs::inputBlankIsRefused_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    // A tab among the spaces shows that the refusal covers other whitespace too, not just an empty
    // string or spaces.
    QTest::newRow("blanks") << QStringLiteral("   \t ");
}

void tst_CommonDialogs::inputBlankIsRefused()
{
    QFETCH(QString, text);

    InputDialog dialog(nullptr, QStringLiteral("t"), QStringLiteral("l"), text);
    QString error;
    bool stillOpen = false;
    bool focusBack = false;
    // The inner handler is registered before Ok is clicked, because that click opens the modal
    // message box and returns only once the box is closed.
    ShellTest::whenShown<InputDialog>([&](InputDialog *d) {
        TestSupport::answerModal<MessageBoxDialog>([&, d](MessageBoxDialog *box) {
            error = box->messageWidget()->ui()->labelMsg->text();
            QCOMPARE(box->parentWidget() ? box->parentWidget()->window() : nullptr, d);
            box->messageWidget()->ui()->pushButtonOk->click();
            // The check is delayed so that the click on Ok can return and the message box can
            // close first. Read straight away, the focus would be tested before the input dialog
            // had dealt with the closed box.
            QTimer::singleShot(50, d, [&, d] {
                stillOpen = d->isVisible();
                focusBack = d->focusWidget() == d->inputWidget()->ui()->lineEdit;
                d->reject();
            });
        });
        // Focus is moved off the text line first; otherwise focusBack could be true without the
        // dialog having restored it.
        d->inputWidget()->ui()->pushButtonOk->setFocus();
        d->inputWidget()->ui()->pushButtonOk->click();
    });
    // The 0 comes from the reject() in the timer. Had the blank answer been accepted, exec() would
    // have returned 1.
    QCOMPARE(dialog.exec(), 0);
    QCOMPARE(error, QStringLiteral("输入内容不能为空！"));
    QVERIFY(stillOpen);
    QVERIFY(focusBack);
}

void tst_CommonDialogs::inputCancelAndEscape_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("cancel button") << 0;
    QTest::newRow("escape") << 1;
    QTest::newRow("frame close button") << 2;
}

void tst_CommonDialogs::inputCancelAndEscape()
{
    QFETCH(int, how);
    InputDialog dialog;
    TestSupport::answerModal<InputDialog>([how](InputDialog *d) {
        d->inputWidget()->ui()->lineEdit->setText(QStringLiteral("typed"));
        if (how == 0)
            d->inputWidget()->ui()->pushButtonCancel->click();
        else if (how == 1)
            QTest::keyClick(d->inputWidget()->ui()->lineEdit, Qt::Key_Escape);
        else
            d->fancyBar()->closeWindow();
    });
    QCOMPARE(dialog.exec(), 0);
    // Cancelling doesn't restore the initial text: getText() still returns what was typed. Callers
    // must look at the result of exec() before using it.
    QCOMPARE(dialog.getText(), QStringLiteral("typed"));
}

void tst_CommonDialogs::colourConfirmedByWrappedOk()
{
    CustomColorDialog dialog;
    QCOMPARE(dialog.size(), QSize(580, 460));
    QVERIFY(!dialog.widgetResizable());
    QVERIFY(!(dialog.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(dialog.colorDialog()->parentWidget(), &dialog);
    // The Qt dialog must be an embedded child, not a window of its own, or it would open beside
    // the frame.
    QVERIFY(!dialog.colorDialog()->isWindow());
    dialog.setCurrentColor(QColor(12, 34, 56));
    QCOMPARE(dialog.colorDialog()->currentColor(), QColor(12, 34, 56));

    TestSupport::answerModal<CustomColorDialog>([](CustomColorDialog *d) {
        // The colour is changed while the frame is running, so the final check can't be met by the
        // earlier value 12, 34, 56.
        d->colorDialog()->setCurrentColor(QColor(200, 100, 50));
        dialogButton(d->colorDialog(), QDialogButtonBox::Ok)->click();
    });
    QCOMPARE(dialog.exec(), 1);
    QCOMPARE(dialog.getCurrentColor(), QColor(200, 100, 50));
}

void tst_CommonDialogs::colourCancelledByWrappedCancel()
{
    CustomColorDialog dialog;
    // The click goes to the wrapped dialog's own Cancel, and its rejection has to end the outer
    // exec() with 0.
    TestSupport::answerModal<CustomColorDialog>(
        [](CustomColorDialog *d) { dialogButton(d->colorDialog(), QDialogButtonBox::Cancel)->click(); });
    QCOMPARE(dialog.exec(), 0);
}

void tst_CommonDialogs::fontWithoutGroupBoxes()
{
    CustomFontDialog dialog;
    QCOMPARE(dialog.size(), QSize(580, 460));
    QVERIFY(!dialog.widgetResizable());
    QVERIFY(!dialog.fontDialog()->isWindow());
    // Children of a dialog that isn't shown are never visible, so the group boxes can be tested
    // for being hidden only once the dialog is on screen.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QList<QGroupBox *> boxes = dialog.fontDialog()->findChildren<QGroupBox *>();
    // An empty list would let the loop below pass without checking anything.
    QVERIFY(!boxes.isEmpty());
    for (QGroupBox *box : boxes)
        QVERIFY(!box->isVisible());
    dialog.hide();

    // This family may not be installed. The last check therefore compares with the family the
    // wrapped dialog reports, not with this name.
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPointSize(20);
    dialog.setCurrentFont(font);
    TestSupport::answerModal<CustomFontDialog>(
        [](CustomFontDialog *d) { dialogButton(d->fontDialog(), QDialogButtonBox::Ok)->click(); });
    QCOMPARE(dialog.exec(), 1);
    QCOMPARE(dialog.getCurrentFont().pointSize(), 20);
    QCOMPARE(dialog.getCurrentFont().family(), dialog.fontDialog()->currentFont().family());
}

void tst_CommonDialogs::fontChangesForwarded()
{
    CustomFontDialog dialog;
    QSignalSpy spy(&dialog, &CustomFontDialog::currentFontChanged);
    QFont font = dialog.fontDialog()->currentFont();
    // Adding 7 guarantees a different font, since setting the current one again need not signal a
    // change.
    font.setPointSize(font.pointSize() + 7);
    dialog.fontDialog()->setCurrentFont(font);
    // One change may be signalled more than once, so only the last font forwarded has to match.
    QVERIFY(spy.count() >= 1);
    QCOMPARE(spy.last().at(0).value<QFont>().pointSize(), font.pointSize());
}

void tst_CommonDialogs::titles_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("font");
    QTest::addColumn<QString>("blank");

    QTest::newRow("en_US") << "en_US" << "Select Color" << "Select Font" << "The input content cannot be blank!";
    QTest::newRow("zh_CN") << "zh_CN" << "选择颜色" << "选择字体" << "输入内容不能为空！";
    QTest::newRow("zh_HK") << "zh_HK" << "選擇顏色" << "選擇字體" << "輸入內容不能為空！";
}

void tst_CommonDialogs::titles()
{
    QFETCH(QString, lang);
    QFETCH(QString, colour);
    QFETCH(QString, font);
    QFETCH(QString, blank);

    // All texts are obtained while the catalogue is installed: the dialogs are built under it and
    // the refusal text is looked up in InputWidget's context. The comparisons come after its
    // removal, on strings already translated.
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/qm/app_%1").arg(lang)));
    QCoreApplication::installTranslator(&translator);
    CustomColorDialog colourDialog;
    CustomFontDialog fontDialog;
    const QString blankText = InputWidget::tr("输入内容不能为空！");
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(colourDialog.windowTitle(), colour);
    QCOMPARE(fontDialog.windowTitle(), font);
    QCOMPARE(blankText, blank);
}

// Supplies main() with the QApplication that widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_CommonDialogs)
#include "tst_CommonDialogs.moc"
