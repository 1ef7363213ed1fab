// Message boxes: results of the five kinds, the log record with the caller's location, the
// form's pictures and buttons, the frame's fixed size, the Chinese titles, the box centred on
// the window of its parent.
#include "Dialogs.h"
#include "Common/MessageBoxDialog.h"
#include "Screenshot.h"
#include "Common/ShellResources.h"
#include "ui_MessageBoxDialog.h"

#include <CustomStyleConfig.h>
#include <FancyBar.h>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

// Tests the message boxes through the same blocking calls the program makes. A test first hands
// TestSupport::answerModal a callback, then makes the call; the callback reads the open box and
// closes it, and the returned number is compared afterwards. Meanwhile recordMessage stands in as
// Qt's message handler and collects log records in g_records, which init() empties before each
// test and each data row. The form, frame and title tests need no modal call: they build a box
// directly and inspect it.
static void initCatalogues()
{
    // The macro declares an external function, so it has to be expanded outside any namespace;
    // that is why this helper stands before the anonymous one.
    Q_INIT_RESOURCE(ClientLib_app_qm);
}

namespace {

// One logged message, with the strings copied: the context's char pointers need not outlive the
// handler call.
struct Record {
    QtMsgType type;
    QString file;
    int line;
    QString function;
    QString category;
    QString text;
    bool boxVisible;
};

// Global because a Qt message handler is a plain function pointer and cannot carry an object with
// it.
QList<Record> g_records;

// Asks for visible boxes only; one that has been built but not yet shown does not count.
bool anyBoxVisible()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<MessageBoxDialog *>(w) && w->isVisible())
            return true;
    return false;
}

// Records the messages that carry a source location; Qt's own (platform plugin) messages
// carry none.
void recordMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (!context.file)
        return;
    // anyBoxVisible() is evaluated here, inside the logging call, so the flag tells whether a box
    // was up at that moment. Nothing is passed on to the previous handler, so Qt messages do not
    // reach the test output while this one is installed.
    g_records.append({type, QString::fromUtf8(context.file), context.line, QString::fromUtf8(context.function),
                      QString::fromUtf8(context.category), text, anyBoxVisible()});
}

using StaticBox = int (*)(QWidget *, const QString &, const char *, int, const char *);

// click() runs the connected slots before it returns, so read whatever is needed from the box
// before calling this.
void pressOk(MessageBoxDialog *box)
{
    box->messageWidget()->ui()->pushButtonOk->click();
}

} // namespace

class tst_MessageBoxDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void staticBoxLogsAndReturns_data();
    void staticBoxLogsAndReturns();
    void questionResults_data();
    void questionResults();
    void formPerIcon_data();
    void formPerIcon();
    void emptyTitleKeepsPrevious();
    void frameIsFixed();
    void centredOnParentWindow_data();
    void centredOnParentWindow();
    void chineseTitles_data();
    void chineseTitles();

private:
    // Handler found at the start, put back by cleanupTestCase().
    QtMessageHandler m_previous = nullptr;
};

void tst_MessageBoxDialog::initTestCase()
{
    initShellResources();
    initCatalogues();
    m_previous = qInstallMessageHandler(recordMessage);
}

void tst_MessageBoxDialog::cleanupTestCase()
{
    qInstallMessageHandler(m_previous);
}

void tst_MessageBoxDialog::init()
{
    g_records.clear();
}

// "kind" is an index into the test's own boxes array, 0 to 3, not an Icon value: error is 3 here
// but 4 in formPerIcon_data(). The titles are the English ones, as no translator is installed.
void tst_MessageBoxDialog::staticBoxLogsAndReturns_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("title");

    QTest::newRow("success") << 0 << int(QtInfoMsg) << "Success";
    QTest::newRow("information") << 1 << int(QtInfoMsg) << "Information";
    QTest::newRow("warning") << 2 << int(QtWarningMsg) << "Warning";
    QTest::newRow("error") << 3 << int(QtCriticalMsg) << "Critical";
}

void tst_MessageBoxDialog::staticBoxLogsAndReturns()
{
    QFETCH(int, kind);
    QFETCH(int, level);
    QFETCH(QString, title);
    // The order must match the "kind" column: the warning row carries 2 and so calls
    // MessageBoxDialog::warning. question is left out because it leaves no record, which
    // questionResults() checks.
    const StaticBox boxes[] = {MessageBoxDialog::success, MessageBoxDialog::information, MessageBoxDialog::warning,
                               MessageBoxDialog::error};

    QString shownTitle;
    // Starts as true, the opposite of what is expected, so the check below fails if the callback
    // never runs.
    bool cancelVisible = true;
    TestSupport::answerModal<MessageBoxDialog>([&](MessageBoxDialog *box) {
        shownTitle = box->windowTitle();
        cancelVisible = box->messageWidget()->ui()->pushButtonCancel->isVisible();
        pressOk(box);
    });
    const QString text = QStringLiteral("设备连接失败：%1").arg(title);
    // The location is invented and differs from this file's, so the comparisons below show that
    // the record carries the caller's arguments and not the place where the dialog logs.
    const int result = boxes[kind](nullptr, text, "/src/Pages/InputPage.cpp", 321, "void InputPage::apply(int)");

    QCOMPARE(result, 1);
    QCOMPARE(shownTitle, title);
    QVERIFY(!cancelVisible);
    QCOMPARE(g_records.size(), 1);
    const Record &r = g_records.first();
    QCOMPARE(int(r.type), level);
    QCOMPARE(r.text, text);
    QCOMPARE(r.file, QStringLiteral("/src/Pages/InputPage.cpp"));
    QCOMPARE(r.line, 321);
    QCOMPARE(r.function, QStringLiteral("void InputPage::apply(int)"));
    // Qt's category name for messages logged without a category of their own.
    QCOMPARE(r.category, QStringLiteral("default"));
    // The record is written before the box appears.
    QVERIFY(!r.boxVisible);
}

// Only OK gives 1; each other way of closing the box counts as a refusal and gives 0.
void tst_MessageBoxDialog::questionResults_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("expected");

    QTest::newRow("ok") << 0 << 1;
    QTest::newRow("cancel") << 1 << 0;
    QTest::newRow("frame close button") << 2 << 0;
    QTest::newRow("escape") << 3 << 0;
}

void tst_MessageBoxDialog::questionResults()
{
    QFETCH(int, action);
    QFETCH(int, expected);

    bool cancelVisible = false;
    TestSupport::answerModal<MessageBoxDialog>([&](MessageBoxDialog *box) {
        auto *ui = box->messageWidget()->ui();
        // Read before the box is answered: a child of a closed window is no longer visible,
        // whatever its own state.
        cancelVisible = ui->pushButtonCancel->isVisible();
        switch (action) {
        case 0:
            ui->pushButtonOk->click();
            break;
        case 1:
            ui->pushButtonCancel->click();
            break;
        case 2:
            box->fancyBar()->closeWindow();
            break;
        default:
            QTest::keyClick(box, Qt::Key_Escape);
            break;
        }
    });
    const int result = MessageBoxDialog::question(nullptr, QStringLiteral("删除该场景？"), __FILE__, __LINE__, Q_FUNC_INFO);
    QCOMPARE(result, expected);
    QVERIFY(cancelVisible);
    QVERIFY(g_records.isEmpty());
}

// Values 1 to 5 are the real kinds. 0 and 6 lie just outside on either side and must give a box
// without picture or Cancel; an empty picture name stands for that.
void tst_MessageBoxDialog::formPerIcon_data()
{
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<bool>("cancel");

    QTest::newRow("success") << 1 << ":/icons/ok" << false;
    QTest::newRow("information") << 2 << ":/icons/info" << false;
    QTest::newRow("warning") << 3 << ":/icons/warn" << false;
    QTest::newRow("critical") << 4 << ":/icons/error" << false;
    QTest::newRow("question") << 5 << ":/icons/question" << true;
    QTest::newRow("zero") << 0 << QString() << false;
    QTest::newRow("six") << 6 << QString() << false;
}

void tst_MessageBoxDialog::formPerIcon()
{
    QFETCH(int, icon);
    QFETCH(QString, picture);
    QFETCH(bool, cancel);

    MessageBoxDialog box;
    // A question first, so a later kind must hide Cancel again.
    box.setMessage(MessageBoxDialog::Question, QString(), QStringLiteral("x"));
    box.setMessage(MessageBoxDialog::Icon(icon), QStringLiteral("T"), QStringLiteral("message"));
    // Without show() isVisible() would be false for both buttons, whatever setMessage() did.
    box.show();
    auto *ui = box.messageWidget()->ui();
    QCOMPARE(ui->labelMsg->text(), QStringLiteral("message"));
    QCOMPARE(ui->pushButtonCancel->isVisible(), cancel);
    QVERIFY(ui->pushButtonOk->isVisible());
    // pixmap() returns a null pointer when the label has no picture; turning that into a null
    // QPixmap lets one isNull() test serve both branches.
    const QPixmap shown = ui->labelIcon->pixmap() ? *ui->labelIcon->pixmap() : QPixmap();
    if (picture.isEmpty()) {
        QVERIFY(shown.isNull());
    } else {
        // Checked first, since a picture name that does not resolve also loads as a null pixmap,
        // and two null images would compare equal.
        QVERIFY(!shown.isNull());
        QCOMPARE(shown.toImage(), QPixmap(picture).toImage());
    }
}

// An empty title leaves the window title alone, even though the kind changes from Information to
// Warning.
void tst_MessageBoxDialog::emptyTitleKeepsPrevious()
{
    MessageBoxDialog box;
    box.setMessage(MessageBoxDialog::Information, QStringLiteral("First"), QStringLiteral("a"));
    box.setMessage(MessageBoxDialog::Warning, QString(), QStringLiteral("b"));
    QCOMPARE(box.windowTitle(), QStringLiteral("First"));
}

void tst_MessageBoxDialog::frameIsFixed()
{
    MessageBoxDialog box;
    // Ten characters repeated 20 times give 200, far more than one line of the box can hold.
    const QString longText = QString(QStringLiteral("一段很长的提示文字，")).repeated(20);
    box.setMessage(MessageBoxDialog::Critical, QStringLiteral("Critical"), longText);
    box.show();
    // The size is read only once the window is on the screen, after the layout and the window
    // system have had their say.
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCOMPARE(box.size(), QSize(320, 180));
    QVERIFY(!box.widgetResizable());
    QVERIFY(!(box.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(box.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(box.windowFlags() & Qt::WindowCloseButtonHint);
    auto *label = box.messageWidget()->ui()->labelMsg;
    QVERIFY(label->wordWrap());
    // Wrapped: the message stays inside the box's width.
    QVERIFY(label->width() < box.width());
    // At its real width the text must need more than two lines: with a line height of 17, for
    // example, more than 34 pixels.
    QVERIFY(label->heightForWidth(label->width()) > label->fontMetrics().height() * 2);
    // The content's parent is the frame, which the form ends.
    QCOMPARE(box.messageWidget()->parentWidget(), &box);
    TestSupport::saveScreenshot(&box, QStringLiteral("message_box_error"));
}

// The first row leaves the box room around the centre; the second pushes the centred position past
// the screen's edge, so the box has to be moved back.
void tst_MessageBoxDialog::centredOnParentWindow_data()
{
    QTest::addColumn<QPoint>("windowAt");
    QTest::newRow("window on the screen") << QPoint(40, 30);
    QTest::newRow("window off the top left") << QPoint(-300, -200);
}

// The box asks to be shown centred on the window of the widget that raised it (kept on the
// screen), not where a guess at the window manager's frame puts it.
void tst_MessageBoxDialog::centredOnParentWindow()
{
    QFETCH(QPoint, windowAt);
    QWidget window;
    window.resize(600, 440);
    window.move(windowAt);
    // The child sits low and to the left in the window, so centring on the child instead of its
    // window would give a different position.
    auto *child = new QWidget(&window);
    child->setGeometry(20, 300, 100, 50);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QRect shown;
    TestSupport::answerModal<MessageBoxDialog>([&shown](MessageBoxDialog *box) {
        shown = box->geometry();
        pressOk(box);
    });
    QCOMPARE(MessageBoxDialog::error(child, QStringLiteral("x"), __FILE__, __LINE__, Q_FUNC_INFO), 1);
    QCOMPARE(shown.size(), QSize(320, 180));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // QRect::center() rounds down, so a 320 x 180 box has its centre 159 and 89 from its corner. A
    // window whose geometry starts at (40, 30) has its centre at (339, 249), which puts the box at
    // (180, 160).
    const QPoint centred = window.geometry().center() - QPoint(159, 89);
    // right() is the last pixel inside, hence 319 and 179: on a screen 1920 wide from 0 it is
    // 1919, the largest x is 1600, and the box just fits. For a window at (-300, -200) the centred
    // corner is (-159, -70), which is brought back to the screen's left and top.
    const QPoint expected(qBound(screen.left(), centred.x(), screen.right() - 319),
                          qBound(screen.top(), centred.y(), screen.bottom() - 179));
    QCOMPARE(shown.topLeft(), expected);
    // A box centred in a larger window that is wholly on the screen is never shifted, so here the
    // two centres must agree exactly.
    if (screen.contains(window.geometry()))
        QCOMPARE(shown.center(), window.geometry().center());
}

// The zh_HK titles are separate translations, not the zh_CN ones in other characters: question is
// 询问 in one and 問題 in the other.
void tst_MessageBoxDialog::chineseTitles_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("title");

    QTest::newRow("zh_CN success") << "zh_CN" << 1 << "成功";
    QTest::newRow("zh_CN information") << "zh_CN" << 2 << "信息";
    QTest::newRow("zh_CN warning") << "zh_CN" << 3 << "警告";
    QTest::newRow("zh_CN critical") << "zh_CN" << 4 << "错误";
    QTest::newRow("zh_CN question") << "zh_CN" << 5 << "询问";
    QTest::newRow("zh_HK information") << "zh_HK" << 2 << "資訊";
    QTest::newRow("zh_HK critical") << "zh_HK" << 4 << "錯誤";
    QTest::newRow("zh_HK question") << "zh_HK" << 5 << "問題";
}

void tst_MessageBoxDialog::chineseTitles()
{
    QFETCH(QString, lang);
    QFETCH(int, icon);
    QFETCH(QString, title);

    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/qm/app_%1").arg(lang)));
    // Installed before the box is raised, so that its title and button text are looked up in this
    // language.
    QCoreApplication::installTranslator(&translator);

    // The null entry fills place 0, so that an Icon value from the table can be used as the index;
    // no row may use 0.
    const StaticBox boxes[] = {nullptr, MessageBoxDialog::success, MessageBoxDialog::information,
                               MessageBoxDialog::warning, MessageBoxDialog::error, MessageBoxDialog::question};
    QString shownTitle;
    QString okText;
    TestSupport::answerModal<MessageBoxDialog>([&](MessageBoxDialog *box) {
        shownTitle = box->windowTitle();
        okText = box->messageWidget()->ui()->pushButtonOk->text();
        pressOk(box);
    });
    QCOMPARE(boxes[icon](nullptr, QStringLiteral("x"), __FILE__, __LINE__, Q_FUNC_INFO), 1);
    // Taken out before the comparisons, which leave the function on failure, so the following rows
    // start without it.
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(shownTitle, title);
    // Each language other than zh_CN is expected to show the traditional form; a row for a further
    // language needs its own text here.
    QCOMPARE(okText, lang == QLatin1String("zh_CN") ? QStringLiteral("确定") : QStringLiteral("確定"));
}

// Creates the QApplication that widgets need.
QTEST_MAIN(tst_MessageBoxDialog)
#include "tst_MessageBoxDialog.moc"
