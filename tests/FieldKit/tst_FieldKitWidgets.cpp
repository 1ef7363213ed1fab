// Basic input widgets driven by real key, mouse and drag events.
#include <UICustomCloseButton.h>
#include <UICustomColorViewWidget.h>
#include <UICustomComboBox.h>
#include <UICustomDateTimeEdit.h>
#include <UICustomImageViewer.h>
#include <UICustomLineEdit.h>
#include <UICustomPostionWidget.h>
#include <UICustomSpinBox.h>
#include <UICustomSwitchWidget.h>
#include <UICustomTextEdit.h>

#include <QDropEvent>
#include <QListView>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

// Counts key presses that reach a parent.
class KeySink : public QWidget
{
public:
    // Public so a test can read the total after the clicks; it rises only for presses the child
    // widget left unhandled.
    int keys = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // Qt offers a key event to the parent when the focused child ignores it, so a press
        // counted here is one that leaked out of the field. Accepting it ends the journey at this
        // widget.
        ++keys;
        event->accept();
    }
};

// Renders a widget without its window background over a known colour.
static QImage renderOver(QWidget *widget, const QColor &background)
{
    // The order matters: fill first, then render. DrawChildren leaves out DrawWindowBackground, so
    // a pixel the widget does not paint keeps the fill colour, and tests can tell "painted" from
    // "untouched". The image has the widget's current size, so callers resize before calling.
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(background);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Delivers drag events straight to the swatch, as the drag manager does for its target.
class DropSwatch : public UICustomColorViewWidget
{
public:
    DropSwatch() : UICustomColorViewWidget(nullptr) {}
    // event() is protected in QWidget; this wrapper makes it callable from a test. The qualified
    // call goes directly to the swatch's own handler, with no window system or drag session
    // involved.
    bool deliver(QEvent *event) { return UICustomColorViewWidget::event(event); }
};

// QTest runs the private slots in the order declared and calls a slot ending in _data to fill the
// table for the test of the same name. Each test builds its own widgets on the stack, so no state
// passes from one to the next.
class tst_FieldKitWidgets : public QObject
{
    Q_OBJECT

private slots:
    void sizeHints();
    void spinBoxKeysStayInside();
    void comboPopupIsListView();
    void dateEditCalendar();
    void textEditEnterKeys();
    void lineEditClearButton_data();
    void lineEditClearButton();
    void lineEditClearButtonLateEnable();
    void closeButtonClick();
    void swatchPressWithoutDrag();
    void swatchPressWithDragNeverReportsPress();
    void swatchDrop_data();
    void swatchDrop();
    void postionPad_data();
    void postionPad();
    void postionPadDrag();
    void switchWithoutAnimation();
    void switchAnimationTicks();
    void switchClickIsFinishedEdit();
    void imageViewerFit();
    void imageViewerWheel_data();
    void imageViewerWheel();
    void imageViewerPanAndReset();
    void imageViewerUnreadableFile();
};

void tst_FieldKitWidgets::sizeHints()
{
    // The temporary lives until the end of the full expression, long enough for sizeHint() to be
    // read from a widget that was never shown or laid out.
    QCOMPARE(UICustomIntSpinBox(nullptr).sizeHint(), QSize(80, 30));
    QCOMPARE(UICustomDoubleSpinBox(nullptr).sizeHint(), QSize(80, 30));
    QCOMPARE(UICustomComboBox(nullptr).sizeHint(), QSize(80, 30));
    QCOMPARE(UICustomTextEdit(nullptr).sizeHint(), QSize(80, 180));
    QCOMPARE(UICustomColorViewWidget(nullptr).sizeHint(), QSize(80, 30));
    QCOMPARE(UICustomPostionWidget(nullptr).sizeHint(), QSize(150, 150));
    QCOMPARE(UICustomSwitchWidget(nullptr).sizeHint(), QSize(80, 30));
    UICustomImageViewer viewer(nullptr);
    QCOMPARE(viewer.sizeHint(), QSize(600, 600));
    QCOMPARE(viewer.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(viewer.sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
}

void tst_FieldKitWidgets::spinBoxKeysStayInside()
{
    // The sink is the parent under test: adding the three fields to its layout reparents them to
    // it, so unhandled keys would climb to it, and its destructor deletes them.
    KeySink sink;
    auto *layout = new QVBoxLayout(&sink);
    auto *intBox = new UICustomIntSpinBox(nullptr);
    auto *doubleBox = new UICustomDoubleSpinBox(nullptr);
    auto *line = new UICustomLineEdit(nullptr);
    layout->addWidget(intBox);
    layout->addWidget(doubleBox);
    layout->addWidget(line);
    sink.show();

    QTest::keyClick(intBox, Qt::Key_Up);
    QTest::keyClick(intBox, Qt::Key_Return);
    // F5 has no editing meaning in a number field, which makes it a good probe: a field that
    // simply ignored unknown keys would pass it up and raise the sink's count.
    QTest::keyClick(intBox, Qt::Key_F5);
    QTest::keyClick(doubleBox, Qt::Key_Enter);
    QTest::keyClick(doubleBox, Qt::Key_Escape);
    QTest::keyClick(line, Qt::Key_Return);
    QTest::keyClick(line, Qt::Key_F5);
    QCOMPARE(sink.keys, 0);
    // Shows that the keys were acted on and not merely swallowed: Up steps the box from 0 to 1,
    // and Return and F5 then leave the 1 alone.
    QCOMPARE(intBox->value(), 1);
}

void tst_FieldKitWidgets::comboPopupIsListView()
{
    UICustomComboBox combo(nullptr);
    auto *view = qobject_cast<QListView *>(combo.view());
    // qobject_cast gives null when the popup view is of another type, so this is the type check
    // itself.
    QVERIFY(view);
}

void tst_FieldKitWidgets::dateEditCalendar()
{
    UICutomDateEdit edit(nullptr);
    // Checked first because QDateTimeEdit returns a calendar widget only while calendarPopup is
    // on; otherwise the cast below would fail for a different reason.
    QVERIFY(edit.calendarPopup());
    QVERIFY(qobject_cast<UICustomCalendarWidget *>(edit.calendarWidget()));
}

// The two enter keys have different jobs: Return on the main block breaks the line, while Enter on
// the keypad leaves the text alone and emits pressedEnterKey.
void tst_FieldKitWidgets::textEditEnterKeys()
{
    KeySink sink;
    auto *edit = new UICustomTextEdit(nullptr);
    (new QVBoxLayout(&sink))->addWidget(edit);
    sink.show();
    QSignalSpy enter(edit, &UICustomTextEdit::pressedEnterKey);

    QTest::keyClicks(edit, QStringLiteral("ab"));
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClicks(edit, QStringLiteral("c"));
    QCOMPARE(edit->toPlainText(), QStringLiteral("ab\nc"));
    // Return went in as a newline between "ab" and "c", so the spy must still be empty before the
    // keypad key is tried.
    QCOMPARE(enter.count(), 0);

    QTest::keyClick(edit, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(edit->toPlainText(), QStringLiteral("ab\nc"));
    QCOMPARE(enter.count(), 1);
    // Neither the letters nor either enter key may reach the parent, so the count covers the whole
    // sequence.
    QCOMPARE(sink.keys, 0);
}

void tst_FieldKitWidgets::lineEditClearButton_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::newRow("enabled") << true;
    QTest::newRow("disabled") << false;
}

// Runs once per row. The button object exists in both rows; the flag decides only whether it
// appears once there is text.
void tst_FieldKitWidgets::lineEditClearButton()
{
    QFETCH(bool, enabled);
    UICustomLineEdit edit(nullptr);
    edit.resize(200, 30);
    edit.setCloseButtonEnable(enabled);
    // isVisible() is false for a child of a hidden widget, so the field has to be shown before the
    // button's visibility says anything.
    edit.show();
    QSignalSpy changed(&edit, &UICustomLineEdit::currentTextChanged);
    UICustomCloseButton *button = edit.closeButton();
    QVERIFY(button);
    QCOMPARE(button->size(), QSize(12, 12));
    QVERIFY(!button->isVisible());

    QTest::keyClick(&edit, Qt::Key_A);
    QCOMPARE(button->isVisible(), enabled);
    if (enabled) {
        // Sits inside the right end of the field.
        QVERIFY(button->geometry().right() < edit.width());
        // With the field 200 wide the button must start beyond x = 100, and by the check before it
        // end at 199 or less.
        QVERIFY(button->geometry().left() > edit.width() / 2);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(edit.text(), QString());
        QVERIFY(!button->isVisible());
        // One change for the typed "a" and one for the clearing, so emptying the field through the
        // button is reported like an edit, with the empty text as its argument.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.last().at(0).toString(), QString());
    } else {
        // Empties the field by keyboard instead, so both rows end with two reported changes
        // although the button stays hidden here.
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QVERIFY(!button->isVisible());
        QCOMPARE(changed.count(), 2);
    }
}

// Enabling and disabling are not symmetrical: enabling waits for the next text change to show the
// button, while disabling hides it immediately.
void tst_FieldKitWidgets::lineEditClearButtonLateEnable()
{
    UICustomLineEdit edit(nullptr);
    edit.show();
    edit.setText(QStringLiteral("abc"));
    edit.setCloseButtonEnable(true);
    QVERIFY(!edit.closeButton()->isVisible()); // only from the next change on
    // The text has to differ from "abc": QLineEdit emits no textChanged when the same text is set
    // again, so the button would get no occasion to appear.
    edit.setText(QStringLiteral("abcd"));
    QVERIFY(edit.closeButton()->isVisible());
    edit.setCloseButtonEnable(false);
    QVERIFY(!edit.closeButton()->isVisible()); // at once
}

void tst_FieldKitWidgets::closeButtonClick()
{
    UICustomCloseButton button(nullptr);
    button.setFixedSize(12, 12);
    QSignalSpy clicked(&button, &UICustomCloseButton::clicked);
    // Only a press is sent, with no release, so clicked has to be emitted on the press.
    QTest::mousePress(&button, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);

    // The cross: red while not hovered, drawn along the diagonal.
    const QImage image = renderOver(&button, Qt::black);
    const QColor centre = image.pixelColor(6, 6);
    // Pixel (6, 6) lies on the diagonal of the 12 x 12 button. An unpainted pixel would be black
    // and fail the red test; limits instead of an exact colour leave room for blended edges.
    QVERIFY2(centre.red() > 100 && centre.green() < 100, qPrintable(centre.name()));

    // Hovered: light grey and a pointing hand.
    QEvent enter(QEvent::Enter);
    // Enter and Leave are sent by hand, so the hover state does not depend on where the real
    // pointer is.
    QApplication::sendEvent(&button, &enter);
    QCOMPARE(button.cursor().shape(), Qt::PointingHandCursor);
    const QColor hovered = renderOver(&button, Qt::black).pixelColor(6, 6);
    // Red and green less than 10 apart excludes the red cross, and green above 100 excludes the
    // black backdrop. On failure the colour name is printed.
    QVERIFY2(hovered.green() > 100 && qAbs(hovered.red() - hovered.green()) < 10, qPrintable(hovered.name()));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    QCOMPARE(button.cursor().shape(), Qt::ArrowCursor);
}

void tst_FieldKitWidgets::swatchPressWithoutDrag()
{
    UICustomColorViewWidget swatch(nullptr);
    // A new swatch holds an invalid QColor, meaning no colour chosen yet, and takes no drops until
    // told to.
    QVERIFY(!swatch.getCurrentColor().isValid());
    QVERIFY(!swatch.acceptDrops());
    QSignalSpy pressed(&swatch, &UICustomColorViewWidget::mousePressed);
    QTest::mousePress(&swatch, Qt::LeftButton);
    QCOMPARE(pressed.count(), 1);

    swatch.resize(80, 30);
    swatch.setCurrentColor(QColor(10, 200, 30));
    const QImage image = renderOver(&swatch, Qt::white);
    QCOMPARE(image.pixelColor(40, 15), QColor(10, 200, 30));
    // (40, 15) is the middle of the 80 x 30 swatch and shows the colour, while the corner keeps
    // the white fill, so the painted shape does not reach it.
    QCOMPARE(image.pixelColor(0, 0), QColor(Qt::white));
}

// setDragVisible(true) changes what a press means: mousePressed stays silent both on the press and
// on the release that follows at the same spot.
void tst_FieldKitWidgets::swatchPressWithDragNeverReportsPress()
{
    UICustomColorViewWidget swatch(nullptr);
    swatch.setDragVisible(true);
    swatch.setCurrentColor(Qt::red);
    swatch.show();
    QSignalSpy pressed(&swatch, &UICustomColorViewWidget::mousePressed);
    QTest::mousePress(&swatch, Qt::LeftButton);
    QTest::mouseRelease(&swatch, Qt::LeftButton);
    QCOMPARE(pressed.count(), 0);
}

void tst_FieldKitWidgets::swatchDrop_data()
{
    QTest::addColumn<bool>("withColor");
    QTest::newRow("colour payload") << true;
    // The text payload is the word "red", which names a colour but is not colour data, so it has
    // to be refused.
    QTest::newRow("text payload") << false;
}

void tst_FieldKitWidgets::swatchDrop()
{
    QFETCH(bool, withColor);
    DropSwatch swatch;
    swatch.setAcceptDrops(true);
    swatch.setCurrentColor(Qt::blue);
    swatch.resize(80, 30);
    swatch.show();
    QSignalSpy entered(&swatch, &UICustomColorViewWidget::dragEnterSignals);
    QSignalSpy left(&swatch, &UICustomColorViewWidget::dragReleaseSignals);
    QSignalSpy dropped(&swatch, &UICustomColorViewWidget::dropSignal);

    // Declared before the events because they hold only a pointer to it; it must outlive them.
    QMimeData mime;
    if (withColor)
        mime.setColorData(QColor(1, 2, 3));
    else
        mime.setText(QStringLiteral("red"));

    QDragEnterEvent enter(QPoint(10, 10), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    swatch.deliver(&enter);
    QCOMPARE(entered.count(), 1);
    // dragEnterSignals is emitted for both payloads, but only colour data gets the event accepted.
    // Signal and acceptance are therefore separate decisions.
    QCOMPARE(enter.isAccepted(), withColor);

    QDragLeaveEvent leave;
    swatch.deliver(&leave);
    QCOMPARE(left.count(), 1);

    // A real drag ends in either a leave or a drop. Here one swatch receives both, so the drop
    // must work without a fresh enter.
    QDropEvent drop(QPointF(10, 10), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    swatch.deliver(&drop);
    QCOMPARE(dropped.count(), withColor ? 1 : 0);
    // The accepted drop replaces blue with (1, 2, 3) even though the swatch was told nothing else;
    // the refused one leaves blue in place.
    QCOMPARE(swatch.getCurrentColor(), withColor ? QColor(1, 2, 3) : QColor(Qt::blue));
}

void tst_FieldKitWidgets::postionPad_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::newRow("inner top-left corner") << QPoint(4, 4) << true << 0.0 << 0.0;
    // On a 150 pixel pad the inner square starts at 4 and is 142 wide, so a press at p gives (p -
    // 4) / 142 * 100. Pixel 145 gives 141 / 142 * 100, about 99.3: the last pixel stays just under
    // 100.
    QTest::newRow("inner bottom-right corner") << QPoint(145, 145) << true << 141.0 / 142.0 * 100 << 141.0 / 142.0 * 100;
    QTest::newRow("centre") << QPoint(75, 40) << true << 71.0 / 142.0 * 100 << 36.0 / 142.0 * 100;
    QTest::newRow("in the margin") << QPoint(2, 2) << false << 0.0 << 0.0;
    // 146 is 4 + 142, the first column outside, so the far edge is exclusive. One coordinate out
    // of range rejects the press even though y = 20 is fine.
    QTest::newRow("beyond the inner square") << QPoint(146, 20) << false << 0.0 << 0.0;
}

void tst_FieldKitWidgets::postionPad()
{
    QFETCH(QPoint, press);
    QFETCH(bool, taken);
    QFETCH(double, x);
    QFETCH(double, y);
    UICustomPostionWidget pad(nullptr);
    pad.resize(150, 150);
    QSignalSpy changed(&pad, &UICustomPostionWidget::postionValueChanged);
    QTest::mousePress(&pad, Qt::LeftButton, Qt::NoModifier, press);
    // A rejected press emits nothing and leaves the pad at its starting 0, 0, which is why those
    // rows expect zeros.
    QCOMPARE(changed.count(), taken ? 1 : 0);
    // An absolute tolerance is used because the relative comparison in QCOMPARE is of no use when
    // the expected value is 0.
    QVERIFY(qAbs(pad.getPostionXValue() - x) < 1e-9);
    QVERIFY(qAbs(pad.getPostionYValue() - y) < 1e-9);
    if (taken) {
        QVERIFY(qAbs(changed.first().at(0).toDouble() - x) < 1e-9);
        QVERIFY(qAbs(changed.first().at(1).toDouble() - y) < 1e-9);
    }
}

void tst_FieldKitWidgets::postionPadDrag()
{
    UICustomPostionWidget pad(nullptr);
    pad.resize(150, 150);
    pad.show();
    QSignalSpy changed(&pad, &UICustomPostionWidget::postionValueChanged);
    QMouseEvent move(QEvent::MouseMove, QPointF(50, 50), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&pad, &move);
    QCOMPARE(changed.count(), 0); // hovering does nothing

    QTest::mousePress(&pad, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    // The fourth argument is the set of buttons held during the move; it is what distinguishes
    // this drag from the hover above.
    QMouseEvent drag(QEvent::MouseMove, QPointF(75, 75), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&pad, &drag);
    QTest::mouseRelease(&pad, Qt::LeftButton, Qt::NoModifier, QPoint(146, 146)); // outside: ignored
    QCOMPARE(changed.count(), 2);
    // Count 2 is the press plus the drag. The value from x = 75 is 71 / 142 * 100 = 50, which
    // converts back to 4 + 71 = 75, so the ignored release did not move the point.
    QCOMPARE(pad.transToThisPostion(), QPoint(75, 75));

    // Marker drawn around its centre in the light grey pen.
    pad.setPostionValue(50.0, 50.0);
    const QImage image = renderOver(&pad, Qt::black);
    const QPoint c = pad.transToThisPostion();
    QCOMPARE(c, QPoint(75, 75));
    // Looks for one light pixel in the 11 x 11 block around the centre, so the check does not
    // depend on the ring's exact radius or smoothing.
    bool ringFound = false;
    for (int dx = -5; dx <= 5; ++dx)
        for (int dy = -5; dy <= 5; ++dy)
            ringFound = ringFound || image.pixelColor(c.x() + dx, c.y() + dy).green() > 80;
    QVERIFY(ringFound);
    // Far from the marker the backdrop must show through, or a fully painted pad would pass the
    // search too.
    QCOMPARE(image.pixelColor(40, 40), QColor(Qt::black));
}

void tst_FieldKitWidgets::switchWithoutAnimation()
{
    UICustomSwitchWidget sw(nullptr);
    sw.resize(80, 30);
    // A new switch is on, so setting it to off below is a real change and has to emit.
    QVERIFY(sw.getSwitchStatus());
    QSignalSpy changed(&sw, &UICustomSwitchWidget::valueChanged);
    sw.setSwitchStatus(false, false, false);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(0).toBool(), false);
    QCOMPARE(changed.first().at(1).toBool(), false);
    // With the second argument false the state changes at once, but the knob offset stays 0 and no
    // animation runs.
    QCOMPARE(sw.knobPosition(), 0);
    QVERIFY(!sw.isAnimating());

    // Grey knob still at the left end.
    const QImage image = renderOver(&sw, Qt::white);
    QCOMPARE(image.pixelColor(20, 15), QColor(160, 160, 160));
    QCOMPARE(image.pixelColor(70, 15), QColor(138, 138, 138));

    // Same state again: colours set, no signal.
    sw.setSwitchStatus(false, false, true);
    // The signal follows a change of state, not the call: the count is still the 1 from the first
    // call, although the third argument differs.
    QCOMPARE(changed.count(), 1);
}

// Steps the animation by hand. onTimeout() is called without returning to the event loop, so the
// real timer cannot slip in extra ticks and the positions are exact.
void tst_FieldKitWidgets::switchAnimationTicks()
{
    UICustomSwitchWidget sw(nullptr);
    sw.resize(80, 30);
    sw.setSwitchStatus(false, true, false);
    QVERIFY(sw.isAnimating());
    for (int i = 0; i < 6; ++i)
        sw.onTimeout();
    // Each tick moves the knob 5: six give 30 and the seventh gives 35, the end of travel, where
    // the animation stops itself.
    QCOMPARE(sw.knobPosition(), 30);
    QVERIFY(sw.isAnimating());
    sw.onTimeout();
    QCOMPARE(sw.knobPosition(), 35);
    QVERIFY(!sw.isAnimating());

    const QImage image = renderOver(&sw, Qt::white);
    QCOMPARE(image.pixelColor(60, 15), QColor(160, 160, 160)); // knob at the right end
    QCOMPARE(image.pixelColor(10, 15), QColor(138, 138, 138)); // track

    // Back on: the real timer brings the knob home.
    sw.setSwitchStatus(true, true, false);
    // This macro runs the event loop while it waits, which lets the timer fire. It returns as soon
    // as the animation ends and fails after two seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!sw.isAnimating(), 2000);
    QCOMPARE(sw.knobPosition(), 0);
}

void tst_FieldKitWidgets::switchClickIsFinishedEdit()
{
    UICustomSwitchWidget sw(nullptr);
    sw.resize(80, 30);
    QSignalSpy changed(&sw, &UICustomSwitchWidget::valueChanged);
    QTest::mousePress(&sw, Qt::LeftButton);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(0).toBool(), false);
    // A press by the user flips the state from on to off, reports true as the second signal
    // argument, where setSwitchStatus(false, false, false) reports false, and starts the
    // animation.
    QCOMPARE(changed.first().at(1).toBool(), true);
    QVERIFY(sw.isAnimating());
    QCOMPARE(sw.cursor().shape(), Qt::PointingHandCursor);
}

void tst_FieldKitWidgets::imageViewerFit()
{
    UICustomImageViewer viewer(nullptr);
    viewer.resize(600, 600);
    QImage picture(1000, 500, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 0));
    viewer.loadImage(picture);
    // The 1000 x 500 picture is scaled to 596 wide, four less than the viewer, and 500 * 0.596 =
    // 298 high. The rectangle is centred on the origin, hence -298 and -149.
    QCOMPARE(viewer.targetRect(), QRect(-298, -149, 596, 298));

    const QImage image = renderOver(&viewer, Qt::white);
    // Centre (299, 299): drawn from x 1 to 596 and y 150 to 447.
    QCOMPARE(image.pixelColor(299, 299), QColor(255, 0, 0));
    QCOMPARE(image.pixelColor(2, 299), QColor(255, 0, 0));
    // y = 145 lies above the first picture row and 452 below the last, so both must keep the white
    // fill.
    QCOMPARE(image.pixelColor(299, 145), QColor(Qt::white));
    QCOMPARE(image.pixelColor(299, 452), QColor(Qt::white));

    // A small picture is not enlarged.
    QImage small(100, 50, QImage::Format_RGB32);
    small.fill(Qt::green);
    viewer.loadImage(small);
    QCOMPARE(viewer.targetRect().size(), QSize(100, 50));
}

void tst_FieldKitWidgets::imageViewerWheel_data()
{
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<int>("steps");
    QTest::addColumn<double>("zoom");
    QTest::newRow("vertical wheel forward zooms in") << QPoint(0, 120) << 2 << 1.4;
    // Each notch changes the zoom by 0.2 from 1.0. Five steps back would arrive at 0, so the
    // expected 0.5 shows the lower limit holding the value.
    QTest::newRow("vertical wheel backward zooms out, not below 0.5") << QPoint(0, -120) << 5 << 0.5;
    QTest::newRow("horizontal tilt right zooms in") << QPoint(120, 0) << 1 << 1.2;
    QTest::newRow("horizontal tilt left zooms out") << QPoint(-120, 0) << 1 << 0.8;
}

void tst_FieldKitWidgets::imageViewerWheel()
{
    QFETCH(QPoint, delta);
    QFETCH(int, steps);
    QFETCH(double, zoom);
    UICustomImageViewer viewer(nullptr);
    viewer.resize(600, 600);
    for (int i = 0; i < steps; ++i) {
        // The pixel delta is left null and only the angle delta is set, as with an ordinary mouse
        // wheel; 120 is one notch in Qt's units.
        QWheelEvent wheel(QPointF(300, 300), QPointF(300, 300), QPoint(), delta, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&viewer, &wheel);
    }
    // Adding 0.2 repeatedly is not exact in binary, so a small tolerance is allowed.
    QVERIFY2(qAbs(viewer.getZoomValue() - zoom) < 1e-9, qPrintable(QString::number(viewer.getZoomValue())));
}

void tst_FieldKitWidgets::imageViewerPanAndReset()
{
    UICustomImageViewer viewer(nullptr);
    viewer.resize(600, 600);
    viewer.show();
    QTest::mousePress(&viewer, Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
    QMouseEvent move(QEvent::MouseMove, QPointF(130, 90), Qt::NoButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(&viewer, &move);
    // The offset is the pointer's travel since the press: 130 - 100 = 30 and 90 - 100 = -10.
    QCOMPARE(viewer.panOffset(), QPoint(30, -10));
    QCOMPARE(viewer.cursor().shape(), Qt::SizeAllCursor);
    QTest::mouseRelease(&viewer, Qt::RightButton, Qt::NoModifier, QPoint(130, 90));
    QCOMPARE(viewer.cursor().shape(), Qt::ArrowCursor);
    QMouseEvent hover(QEvent::MouseMove, QPointF(200, 200), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&viewer, &hover);
    // Moves without the right button held must not pan, so the offset from the finished drag
    // stays.
    QCOMPARE(viewer.panOffset(), QPoint(30, -10));

    viewer.zoom(3.0);
    QCOMPARE(viewer.getZoomValue(), 3.0);
    // Zoom is 3.0 and the pan still (30, -10) at this point, so the call has both values to put
    // back.
    viewer.rest();
    QCOMPARE(viewer.getZoomValue(), 1.0);
    QCOMPARE(viewer.panOffset(), QPoint());
}

void tst_FieldKitWidgets::imageViewerUnreadableFile()
{
    UICustomImageViewer viewer(nullptr);
    viewer.resize(50, 50);
    viewer.loadImage(QStringLiteral("does-not-exist.png"));
    // A failed load leaves a null target rectangle, and painting then draws nothing: the middle
    // pixel keeps the white fill.
    QVERIFY(viewer.targetRect().isNull());
    const QImage image = renderOver(&viewer, Qt::white);
    QCOMPARE(image.pixelColor(25, 25), QColor(Qt::white));
}

// Supplies main() with the QApplication that widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(tst_FieldKitWidgets)
#include "tst_FieldKitWidgets.moc"
