// Row controls, the group control and the colour dialog behind the colour row.
#include <UICustomColorControl.h>
#include <UICustomColorViewWidget.h>
#include <UICustomComboBoxControl.h>
#include <UICustomDateTimeControl.h>
#include <UICustomDateTimeEdit.h>
#include <UICustomDoubleControl.h>
#include <UICustomGroupControl.h>
#include <UICustomIntControl.h>
#include <UICustomLineEdit.h>
#include <UICustomLineEditControl.h>
#include <UICustomPostionControl.h>
#include <UICustomPostionWidget.h>
#include <UICustomSpinBox.h>
#include <UICustomSwitchControl.h>
#include <UICustomSwitchWidget.h>
#include <UICustomTextEdit.h>
#include <UICustomTextEditTagControl.h>

#include <FancyDialog.h>
#include <ModalAnswer.h>
#include <Screenshot.h>

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A window holding the row under test and a second field to take the focus away.
struct RowWindow
{
    // Lives by value and becomes the parent of everything laid out in it, so the row is deleted
    // together with this struct.
    QWidget window;
    QLineEdit *other = nullptr;

    // The layout reparents the row into the window, so the row must come from new and must not be
    // deleted by the test; a row on the stack would be destroyed twice.
    explicit RowWindow(QWidget *row)
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(row);
        other = new QLineEdit;
        layout->addWidget(other);
        window.show();
        // Keyboard focus needs an active window. Without this, setFocus() would not give the
        // editor hasFocus(), and tests that depend on gaining or losing focus would fail.
        QApplication::setActiveWindow(&window);
    }
};

// Answers the colour dialog that the next exec() opens: picks `color` and presses OK, or
// presses Cancel when `color` is invalid. Records the frame it saw.
struct DialogAnswer
{
    QColor color;
    bool seen = false;
    QString title;
    QSize size;
    // Starts at true, the opposite of what the test expects, so the check cannot pass on a value
    // that was never read from a frame.
    bool resizable = true;
    // Base name of the picture to save; empty means no picture is taken.
    QString screenshot;

    // Call this before the click that opens the dialog: exec() blocks that click until the dialog
    // closes, so the answer has to be waiting already. The lambda keeps a pointer to this object,
    // which must therefore outlive the dialog.
    void arm()
    {
        TestSupport::answerModal<QCanpool::FancyDialog>([this](QCanpool::FancyDialog *frame) { answer(frame); });
    }

    void answer(QCanpool::FancyDialog *frame)
    {
        // Set before anything can go wrong, so a test can tell "no dialog opened" from "a dialog
        // opened but had no buttons".
        seen = true;
        title = frame->windowTitle();
        size = frame->size();
        resizable = frame->widgetResizable();
        if (!screenshot.isEmpty())
            TestSupport::saveScreenshot(frame, screenshot);
        // The colour dialog is a child widget embedded in the frame, and its buttons are looked up
        // inside it. Either lookup may yield null, and both cases end in the same check below.
        auto *dialog = frame->findChild<QColorDialog *>();
        auto *box = dialog ? dialog->findChild<QDialogButtonBox *>() : nullptr;
        if (!box) {
            // Closes the frame even when there is nothing to press; otherwise the modal loop would
            // keep the test run hanging.
            frame->reject();
            return;
        }
        if (color.isValid()) {
            // Must come before the click, because OK accepts whatever colour is current at that
            // moment.
            dialog->setCurrentColor(color);
            QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
        } else {
            QTest::mouseClick(box->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        }
    }
};

} // namespace

// QTest runs each private slot as a test in the order declared. A slot ending in _data supplies
// the table for the slot of the same name without that ending.
class tst_FieldKitRows : public QObject
{
    Q_OBJECT

private slots:
    void baseLayout();
    void columns();
    void spinRowFinishedEdits_data();
    void spinRowFinishedEdits();
    void intRowRangeGuard();
    void doubleRowKeepsTwoDecimals();
    void switchRow();
    void lineEditRow();
    void comboRow();
    void otherRows();
    void postionRow();
    void colorRowSetter();
    void colorRowDialog_data();
    void colorRowDialog();
    void colorRowByValue();
    void groupControl();
    void destroyedWhileEditing_data();
    void destroyedWhileEditing();
};

void tst_FieldKitRows::baseLayout()
{
    // The row is never shown here, so these checks cover hints, limits and policies set up by the
    // constructor and setters.
    UICustomIntControl row(nullptr);
    QCOMPARE(row.sizeHint(), QSize(220, 30));
    QCOMPARE(row.minimumHeight(), 30);
    QCOMPARE(row.tagLabel()->width(), 100);
    QCOMPARE(row.tagLabel()->minimumWidth(), 100);
    QCOMPARE(row.tagLabel()->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    QCOMPARE(row.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(row.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    row.setTagText(QStringLiteral("Width"));
    QCOMPARE(row.tagText(), QStringLiteral("Width"));
    // A new width moves both the hint and the minimum width, while the height stays at 30.
    row.setWidth(300);
    QCOMPARE(row.sizeHint(), QSize(300, 30));
    QCOMPARE(row.minimumWidth(), 300);

    // Rows without their own height keep 30 for the hint but set no minimum.
    UICustomComboBoxControl combo(nullptr);
    QCOMPARE(combo.sizeHint(), QSize(220, 30));
    QCOMPARE(combo.minimumHeight(), 0);
}

void tst_FieldKitRows::columns()
{
    UICustomSwitchControl row(nullptr);
    // Columns: tag, switch, right-hand label (the stretch is no column).
    row.setColumnWidth(1, 90);
    // A column width is a fixed width: minimum and maximum are both 90, so the layout can neither
    // shrink nor stretch the switch.
    QCOMPARE(row.switchWidget()->minimumWidth(), 90);
    QCOMPARE(row.switchWidget()->maximumWidth(), 90);
    row.setColumnVisible(0, false);
    // isHidden() is used because the row itself is not shown; isVisible() would be false with or
    // without the call above.
    QVERIFY(row.tagLabel()->isHidden());
    row.setColumnExpingVisible(2, true);
    // findChildren() lists the labels in child order, so last() is the right-hand label as long as
    // the tag label comes before it.
    QLabel *right = row.findChildren<QLabel *>().last();
    QCOMPARE(right->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    row.setColumnExpingVisible(2, false);
    QCOMPARE(right->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(right->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    // A missing column is ignored.
    row.setColumnWidth(3, 10);
    // Valid columns are 0 to 2, so 3 and -1 lie just outside each end. There is nothing to
    // compare: the calls merely have to return without harm.
    row.setColumnVisible(-1, false);
}

void tst_FieldKitRows::spinRowFinishedEdits_data()
{
    QTest::addColumn<bool>("real");
    // Steps joined by '+', played from left to right, so "type+focus" types first and then leaves
    // the field.
    QTest::addColumn<QString>("action");
    // The trailing underscore is needed because Qt defines "signals" as a macro.
    QTest::addColumn<int>("signals_");
    // The value that every emitted signal must carry; it has no effect in a row that expects no
    // signals.
    QTest::addColumn<double>("value");

    for (bool real : {false, true}) {
        const char *kind = real ? "real" : "int";
        // Typed digits: real rows use 0..1 by default, int rows Qt's 0..99.
        const double typed = real ? 0.5 : 42;
        // Typing alone is an unfinished edit and must stay silent; the rows that follow add the
        // different ways of finishing it.
        QTest::newRow(qPrintable(QString("%1: typing only").arg(kind))) << real << "type" << 0 << 0.0;
        QTest::newRow(qPrintable(QString("%1: typing then Return").arg(kind))) << real << "type+return" << 1 << typed;
        QTest::newRow(qPrintable(QString("%1: typing then keypad Enter").arg(kind))) << real << "type+enter" << 1 << typed;
        QTest::newRow(qPrintable(QString("%1: typing then focus loss").arg(kind))) << real << "type+focus" << 1 << typed;
        // A step is a finished edit of its own; leaving the field finishes it once more.
        QTest::newRow(qPrintable(QString("%1: arrow step only").arg(kind))) << real << "arrow" << 1 << 1.0;
        // For both kinds the step goes from 0 to 1, which for the real row is also its upper
        // limit. The two signals, one for the step and one for leaving, carry the same 1.0.
        QTest::newRow(qPrintable(QString("%1: arrow step then focus loss").arg(kind)))
            << real << "arrow+focus" << 2 << 1.0;
        // Return reports the value even if nothing was edited, so two presses on an untouched
        // field give two signals with 0.0.
        QTest::newRow(qPrintable(QString("%1: Return twice").arg(kind))) << real << "return+return" << 2 << 0.0;
    }
}

void tst_FieldKitRows::spinRowFinishedEdits()
{
    QFETCH(bool, real);
    QFETCH(QString, action);
    QFETCH(int, signals_);
    QFETCH(double, value);

    UICustomIntControl *intRow = nullptr;
    UICustomDoubleControl *realRow = nullptr;
    // Common base of both spin boxes, which lets the steps below drive either kind through one
    // pointer.
    QAbstractSpinBox *box = nullptr;
    QWidget *row = nullptr;
    if (real) {
        realRow = new UICustomDoubleControl(nullptr);
        box = realRow->spinBox();
        row = realRow;
    } else {
        intRow = new UICustomIntControl(nullptr);
        box = intRow->spinBox();
        row = intRow;
    }
    RowWindow window(row);
    // The string form gives both signals the same type, so one expression can choose between them;
    // member pointers of two classes could not share it. The spy is declared after the window and
    // so is destroyed before the row it watches.
    QSignalSpy spy(row, real ? SIGNAL(valueChanged(double, bool)) : SIGNAL(valueChanged(int, bool)));
    box->setFocus();
    // A precondition for the whole table: without focus there would be no focus loss to observe
    // later.
    QVERIFY(box->hasFocus());

    const QStringList steps = action.split(QLatin1Char('+'));
    for (const QString &step : steps) {
        if (step == QLatin1String("type")) {
            // Selects the existing text so that the digits replace it instead of being inserted
            // beside the initial 0.
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, real ? QStringLiteral("0.5") : QStringLiteral("42"));
        } else if (step == QLatin1String("return")) {
            QTest::keyClick(box, Qt::Key_Return);
        } else if (step == QLatin1String("enter")) {
            QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier);
        } else if (step == QLatin1String("focus")) {
            // Hands the focus to the second field of the window, which makes the spin box finish
            // its edit.
            window.other->setFocus();
            QVERIFY(!box->hasFocus());
        } else if (step == QLatin1String("arrow")) {
            QTest::keyClick(box, Qt::Key_Up);
        }
    }

    QCOMPARE(spy.count(), signals_);
    // Checks every emission, not just the last one: each must be flagged as a user edit. The int
    // argument is converted to double so one comparison serves both kinds, with a tolerance for
    // the real one.
    for (const QList<QVariant> &args : spy) {
        QCOMPARE(args.at(1).toBool(), true);
        QVERIFY2(qAbs(args.at(0).toDouble() - value) < 1e-9, qPrintable(args.at(0).toString()));
    }
}

void tst_FieldKitRows::intRowRangeGuard()
{
    UICustomIntControl row(nullptr);
    QSignalSpy spy(&row, &UICustomIntControl::valueChanged);
    // A value outside the row's stored range is dropped, not clamped: 150 leaves the 0 in place.
    // This differs from the next case, where 100 passes the row's check and the spin box then
    // clamps it to 99.
    row.setCurrentValue(150);
    QCOMPARE(row.getCurrentValue(), 0);
    // Inside the stored range, but the spin box still has Qt's maximum of 99.
    row.setCurrentValue(100);
    QCOMPARE(row.getCurrentValue(), 99);
    // Widens the stored range and the spin box's limits together, which is why 150 is accepted
    // unchanged afterwards.
    row.setRangeValue(-10, 500);
    row.setSingleStep(5);
    QCOMPARE(row.spinBox()->singleStep(), 5);
    row.setCurrentValue(150);
    QCOMPARE(row.getCurrentValue(), 150);
    // One past the new maximum: the earlier 150 stays, whereas clamping would have given 500.
    row.setCurrentValue(501);
    QCOMPARE(row.getCurrentValue(), 150);
    // The lower bound itself belongs to the range.
    row.setCurrentValue(-10);
    QCOMPARE(row.getCurrentValue(), -10);
    // None of the setter calls above, accepted or dropped, emits valueChanged; on this row the
    // signal is kept for finished user edits.
    QCOMPARE(spy.count(), 0);
}

void tst_FieldKitRows::doubleRowKeepsTwoDecimals()
{
    // Allocated with new because the window created further down takes ownership of it; the
    // reference just keeps the calls short.
    auto *rowPtr = new UICustomDoubleControl(nullptr);
    UICustomDoubleControl &row = *rowPtr;
    QCOMPARE(row.spinBox()->minimum(), 0.0);
    QCOMPARE(row.spinBox()->maximum(), 1.0);
    QCOMPARE(row.spinBox()->decimals(), 2);
    // With two decimals 0.125 is rounded to 0.13 as it is stored. The expected text goes through
    // QLocale because the spin box writes the decimal separator of the locale.
    row.setCurrentValue(0.125);
    QCOMPARE(row.spinBox()->text(), QLocale().toString(0.13, 'f', 2));
    // Outside 0 to 1, so it is ignored and the rounded 0.13 remains.
    row.setCurrentValue(1.5);
    QCOMPARE(row.getCurrentValue(), 0.13);

    RowWindow window(rowPtr);
    QSignalSpy spy(&row, &UICustomDoubleControl::valueChanged);
    row.spinBox()->setFocus();
    // Return without typing reports the stored value, which shows that 0.13 is sent and the
    // original 0.125 is gone.
    QTest::keyClick(row.spinBox(), Qt::Key_Return);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().at(0).toDouble(), 0.13);
}

void tst_FieldKitRows::switchRow()
{
    UICustomSwitchControl row(nullptr);
    QCOMPARE(row.minimumHeight(), 30);
    QSignalSpy spy(&row, &UICustomSwitchControl::valueChanged);
    // Unlike the spin rows, this setter emits, and its second argument is passed on as the
    // signal's second argument.
    row.setCurrentValue(false, false);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.last().at(1).toBool(), false);
    QCOMPARE(row.getCurrentValue(), false);

    // Gives the unshown widget a definite size; the press below names no position and therefore
    // lands in its centre.
    row.switchWidget()->resize(80, 30);
    // The switch flips on the press alone, with no release needed: false becomes true, this time
    // flagged as a user change.
    QTest::mousePress(row.switchWidget(), Qt::LeftButton);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.last().at(0).toBool(), true);
    QCOMPARE(spy.last().at(1).toBool(), true);

    row.setRightText(QStringLiteral("on"));
    QCOMPARE(row.findChildren<QLabel *>().last()->text(), QStringLiteral("on"));
}

void tst_FieldKitRows::lineEditRow()
{
    auto *row = new UICustomLineEditControl(nullptr);
    RowWindow window(row);
    QSignalSpy text(row, &UICustomLineEditControl::textChanged);
    QSignalSpy finished(row, &UICustomLineEditControl::editingFinished);
    QSignalSpy tool(row, &UICustomLineEditControl::clickedToolButton);
    // The button takes part in the row by default even though it has no text yet.
    QVERIFY(row->toolButton()->isVisible());
    QCOMPARE(row->toolButton()->text(), QString());

    // Setting text from code counts as a change but not as a finished edit, so just one of the two
    // signals fires.
    row->setText(QStringLiteral("abc"));
    QCOMPARE(text.count(), 1);
    QCOMPARE(finished.count(), 0);

    row->lineEdit()->setFocus();
    // After setText() the cursor stands at the end, so the key appends and "abc" becomes "abcd".
    QTest::keyClick(row->lineEdit(), Qt::Key_D);
    QCOMPARE(text.count(), 2);
    QCOMPARE(row->getText(), QStringLiteral("abcd"));
    QTest::keyClick(row->lineEdit(), Qt::Key_Return);
    QCOMPARE(finished.count(), 1);
    // The keypad key finishes the edit too, and it is reported again although the text has not
    // changed since Return.
    QTest::keyClick(row->lineEdit(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(finished.count(), 2);

    QTest::mouseClick(row->toolButton(), Qt::LeftButton);
    QCOMPARE(tool.count(), 1);
    row->setToolButtonText(QStringLiteral("..."));
    QCOMPARE(row->toolButton()->text(), QStringLiteral("..."));
    row->setToolButtonVisible(false);
    QVERIFY(!row->toolButton()->isVisible());
}

void tst_FieldKitRows::comboRow()
{
    UICustomComboBoxControl row(nullptr);
    QSignalSpy index(&row, &UICustomComboBoxControl::currentIndexChanged);
    QSignalSpy text(&row, &UICustomComboBoxControl::currentTextChanged);
    row.addItem(QStringLiteral("one"));
    row.addItem(QStringLiteral("two"), 22);
    QCOMPARE(row.getItemCount(), 2);
    QCOMPARE(index.count(), 1); // the first item becomes current
    // Selecting by text moves the index from 0 to 1, and both signals report the same move. The
    // value 22 attached to the item can then be read back.
    row.setCurrentItem(QStringLiteral("two"));
    QCOMPARE(row.getCurrentIndex(), 1);
    QCOMPARE(row.getCurrentItem(), QStringLiteral("two"));
    QCOMPARE(row.getCurrentItemData().toInt(), 22);
    QCOMPARE(index.last().at(0).toInt(), 1);
    QCOMPARE(text.last().at(0).toString(), QStringLiteral("two"));
    row.setCurrentIndex(0);
    QCOMPARE(text.last().at(0).toString(), QStringLiteral("one"));
    // Emptying the list leaves no current item, which is announced as index -1.
    row.clearAllItems();
    QCOMPARE(row.getItemCount(), 0);
    QCOMPARE(index.last().at(0).toInt(), -1);
}

void tst_FieldKitRows::otherRows()
{
    UICustomFontComboBoxControl font(nullptr);
    QVERIFY(!font.fontComboBox()->isEditable());
    QCOMPARE(font.minimumHeight(), 30);

    UICustomDateEditControl date(nullptr);
    date.setCurrentDate(QDate(2024, 3, 9));
    QCOMPARE(date.getCurrentDate(), QDate(2024, 3, 9));
    // The field shows year, month and day with leading zeros.
    QCOMPARE(date.dateEdit()->text(), QStringLiteral("2024-03-09"));
    QVERIFY(date.dateEdit()->calendarPopup());

    UICustomTimeEditControl time(nullptr);
    time.setCurrentTime(QTime(12, 34, 56));
    QCOMPARE(time.getCurrentTime(), QTime(12, 34, 56));

    UICustomTextEditTagControl text(nullptr);
    text.setCurrentText(QStringLiteral("line 1\nline 2"));
    QCOMPARE(text.getCurrentText(), QStringLiteral("line 1\nline 2"));
    // A second call replaces the earlier text instead of appending to it, and the line break
    // before it survived the round trip.
    text.setCurrentText(QStringLiteral("x"));
    QCOMPARE(text.getCurrentText(), QStringLiteral("x"));
}

void tst_FieldKitRows::postionRow()
{
    UICustomPostionControl row(nullptr);
    QCOMPARE(row.minimumHeight(), 150);
    // The map size is the scale between map points and pad values: x 960 on a map 1920 wide is 960
    // / 1920, or 50.0 on the pad.
    row.setCurrentMapSize(1920, 1080);
    row.setCurrentXPt(960);
    QCOMPARE(row.postionWidget()->getPostionXValue(), 50.0);
    QCOMPARE(row.getCurrentXPt(), 960);
    // Here y equals the full map height, so the far edge must survive the conversion to the pad
    // and back without losing a point.
    row.setCurrentPostion(480, 1080);
    int x = 0;
    int y = 0;
    row.getCurrentPostion(x, y);
    QCOMPARE(x, 480);
    QCOMPARE(y, 1080);

    // The forwarded signal carries pad values.
    QSignalSpy spy(&row, &UICustomPostionControl::postionValueChanged);
    row.postionWidget()->resize(150, 150);
    // Four pixels in from the corner still gives exactly 0.0 for x; a plain 4 / 150 of the pad
    // would be about 2.7.
    QTest::mousePress(row.postionWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().at(0).toDouble(), 0.0);
}

void tst_FieldKitRows::colorRowSetter()
{
    UICustomColorControl row(nullptr);
    QCOMPARE(row.minimumHeight(), 30);
    QSignalSpy spy(&row, &UICustomColorControl::colorChanged);
    row.setCurrentColor(Qt::red, true);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.last().at(1).toBool(), true);
    // Setting the colour the row already has is silent whichever flag is passed, so the count
    // stays at 1.
    row.setCurrentColor(Qt::red, true);
    row.setCurrentColor(Qt::red, false);
    QCOMPARE(spy.count(), 1);
    // Without a second argument the change is reported with false.
    row.setCurrentColor(Qt::green);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.last().at(1).toBool(), false);
    QCOMPARE(row.getCurrentColor(), QColor(Qt::green));
}

void tst_FieldKitRows::colorRowDialog_data()
{
    QTest::addColumn<QColor>("answer");
    QTest::addColumn<int>("signals_");
    QTest::newRow("OK with a new colour") << QColor(10, 20, 30) << 1;
    // Must equal the colour that colorRowDialog() sets before opening the dialog; accepting it
    // changes nothing and so emits nothing.
    QTest::newRow("OK with the same colour") << QColor(200, 100, 50) << 0;
    // An invalid colour tells DialogAnswer to press Cancel.
    QTest::newRow("Cancel") << QColor() << 0;
}

void tst_FieldKitRows::colorRowDialog()
{
    QFETCH(QColor, answer);
    QFETCH(int, signals_);
    auto *row = new UICustomColorControl(nullptr);
    row->setCurrentColor(QColor(200, 100, 50));
    RowWindow window(row);
    QSignalSpy spy(row, &UICustomColorControl::colorChanged);

    DialogAnswer dialog;
    dialog.color = answer;
    // Just the row that changes the colour takes a picture, so the other rows do not write to the
    // same name.
    if (signals_)
        dialog.screenshot = QStringLiteral("FieldKit_colordialog");
    dialog.arm();
    // The press opens the dialog and returns after it has closed, so the results can be checked
    // directly on the next lines.
    QTest::mousePress(row->colorView(), Qt::LeftButton);
    QVERIFY(dialog.seen);
    QCOMPARE(dialog.title, QStringLiteral("Select Color"));
    // 580 x 460 asked for; the embedded dialog's minimum size may add a few pixels.
    QVERIFY2(dialog.size.width() >= 580 && dialog.size.width() < 600 && dialog.size.height() >= 460
                 && dialog.size.height() < 480,
             qPrintable(QString("%1x%2").arg(dialog.size.width()).arg(dialog.size.height())));
    QVERIFY(!dialog.resizable);

    QCOMPARE(spy.count(), signals_);
    if (signals_) {
        QCOMPARE(spy.first().at(0).value<QColor>(), answer);
        QCOMPARE(spy.first().at(1).toBool(), true);
        QCOMPARE(row->getCurrentColor(), answer);
    } else {
        // Both Cancel and accepting the same colour leave the starting colour in place.
        QCOMPARE(row->getCurrentColor(), QColor(200, 100, 50));
    }
}

void tst_FieldKitRows::colorRowByValue()
{
    UICustomColorControl row(nullptr);
    row.setCurrentColor(QColor::fromHsv(120, 200, 100));
    QSignalSpy drag(&row, &UICustomColorControl::colorDragChanged);
    // The flag forces a signal. V is already 100, so false stays silent here and true emits below;
    // later 250 is a real change and emits even with false.
    row.setColorByVValue(100, false);
    QCOMPARE(drag.count(), 0);
    row.setColorByVValue(100, true);
    QCOMPARE(drag.count(), 1);
    row.setColorByVValue(250, false);
    QCOMPARE(drag.count(), 2);
    QCOMPARE(row.getCurrentColor().value(), 250);
    // Changing V leaves the hue at 120, so the colour becomes brighter without turning into
    // another one.
    QCOMPARE(row.getCurrentColor().hsvHue(), 120);
}

void tst_FieldKitRows::groupControl()
{
    UICustomGroupControl group(nullptr);
    group.setTitleText(QStringLiteral("Geometry"));
    QCOMPARE(group.titleItem()->titleText(), QStringLiteral("Geometry"));
    for (int i = 0; i < 3; ++i)
        group.addContentWidget(new UICustomIntControl(nullptr));
    // Index 0 puts the switch ahead of the three int rows, making four rows in all; the layout
    // check below relies on this position.
    group.insertContentWidget(0, new UICustomSwitchControl(nullptr));
    group.show();
    // Four rows of 30 plus 4 * 2 + 4 make 132. The whole group adds 30 + 4 for the title part,
    // giving 166.
    QCOMPARE(group.contentItem()->sizeHint(), QSize(120, 4 * 30 + 4 * 2 + 4));
    QCOMPARE(group.sizeHint(), QSize(120, 30 + 4 + 4 * 30 + 4 * 2 + 4));
    QVERIFY(qobject_cast<UICustomSwitchControl *>(group.contentItem()->layout()->itemAt(0)->widget()));

    QSignalSpy title(group.titleItem(), &UICustomGroupTitleItem::clickedTitle);
    // The right button toggles the group as well; the left one is used for reopening. The signal's
    // argument is the new state, false for collapsed.
    QTest::mousePress(group.titleItem(), Qt::RightButton);
    QCOMPARE(title.count(), 1);
    QCOMPARE(title.first().at(0).toBool(), false);
    QVERIFY(group.contentItem()->isHidden());
    // With the content hidden just the title part counts: 30 + 4 = 34.
    QCOMPARE(group.sizeHint(), QSize(120, 34));

    // Collapsed: a plus sign (a vertical bar through the box middle).
    group.titleItem()->resize(200, 30);
    QImage image(200, 30, QImage::Format_ARGB32);
    // A black base makes painted strokes stand out as bright pixels. Rendering with DrawChildren
    // alone leaves out the window background, which could otherwise cover the black.
    image.fill(Qt::black);
    group.titleItem()->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // The item is 30 high, so its middle is y 15. Row 11 lies above the horizontal bar and is
    // bright only where a vertical bar passes.
    QVERIFY(image.pixelColor(12, 11).red() > 150);

    QTest::mousePress(group.titleItem(), Qt::LeftButton);
    QVERIFY(!group.contentItem()->isHidden());
    // Clears the plus sign drawn earlier; its vertical bar would otherwise still be in the image
    // and fail the last check.
    image.fill(Qt::black);
    group.titleItem()->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    QVERIFY(image.pixelColor(12, 15).red() > 150);  // the horizontal bar
    QVERIFY(image.pixelColor(12, 11).red() < 150);  // no vertical bar
}

void tst_FieldKitRows::destroyedWhileEditing_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("int row") << 0;
    QTest::newRow("real row") << 1;
    QTest::newRow("text row") << 2;
}

void tst_FieldKitRows::destroyedWhileEditing()
{
    // A shown row whose editor holds the focus: closing it makes the editor finish its edit
    // while the row is being destroyed. Nothing may reach the half-destroyed row.
    QFETCH(int, kind);
    // One base pointer for deleting the row and one for typing into its editor, whichever kind was
    // built.
    QWidget *row = nullptr;
    QWidget *field = nullptr;
    if (kind == 0) {
        auto *r = new UICustomIntControl(nullptr);
        row = r;
        field = r->spinBox();
    } else if (kind == 1) {
        auto *r = new UICustomDoubleControl(nullptr);
        row = r;
        field = r->spinBox();
    } else {
        auto *r = new UICustomLineEditControl(nullptr);
        row = r;
        field = r->lineEdit();
    }
    int received = 0;
    // Receiver for the connection below. Declared after the counter, it is destroyed first and
    // takes the connection with it, so the lambda cannot outlive the variable it refers to.
    QObject context;
    // The int row counts its signals; for the other two kinds the check is that the delete below
    // completes.
    if (kind == 0)
        connect(static_cast<UICustomIntControl *>(row), &UICustomIntControl::valueChanged, &context, [&] { ++received; });
    // The row is its own top-level window here, as the test deletes it itself and no parent may
    // own it.
    row->show();
    QApplication::setActiveWindow(row);
    field->setFocus();
    // Leaves a typed but unfinished edit in the editor, so there is something to finish when the
    // row goes away.
    QTest::keyClick(field, Qt::Key_1);
    // Deletes at once while the editor still has the focus; giving the focus away first would
    // finish the edit on an intact row and miss the case.
    delete row;
    QCOMPARE(received, 0);
}

// Supplies main() with a QApplication, which the widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(tst_FieldKitRows)
#include "tst_FieldKitRows.moc"
