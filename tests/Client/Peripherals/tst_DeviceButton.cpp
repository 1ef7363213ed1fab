// The painted device button: its defaults, the 42 pictures, the red and black blinking at its
// 500 ms pace and its end (another colour, an unknown colour, the button hidden or its parent
// hidden, the button destroyed), the caption fitted into its area, repaints only on a new text,
// dragging with the left button and the click signals.
#include "Peripherals/DeviceButton.h"
#include "Common/ShellResources.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace {

QString picture(const QString &colour, const QString &shape)
{
    return QStringLiteral(":/devicebutton/resource/devicebutton/devicebutton_%1_%2.png").arg(colour, shape);
}

// Counts the paint events of a widget.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// A mouse move with `buttons` held, at a point of the widget.
void moveMouse(QWidget *widget, const QPoint &point, Qt::MouseButtons buttons)
{
    QMouseEvent move(QEvent::MouseMove, point, widget->mapToGlobal(point), Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

} // namespace

class tst_DeviceButton : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void defaults();
    void pictures();
    void blinking();
    void unknownColourStopsBlinking();
    void blinkingFollowsVisibility();
    void destroyedWhileBlinking();
    void captionFits_data();
    void captionFits();
    void sameTextNoRepaint();
    void dragging();
    void clickSignals();
};

void tst_DeviceButton::initTestCase()
{
    initShellResources();
}

void tst_DeviceButton::defaults()
{
    DeviceButton button;
    QCOMPARE(button.getText(), QStringLiteral("1"));
    QCOMPARE(button.getButtonStyle(), DeviceButton::ButtonStyle_Police);
    QCOMPARE(button.getButtonColor(), DeviceButton::ButtonColor_Green);
    QVERIFY(!button.getCanMove());
    QCOMPARE(button.picturePath(), picture("green", "police"));
    QCOMPARE(button.sizeHint(), QSize(50, 50));
    QCOMPARE(button.minimumSizeHint(), QSize(10, 10));
    button.resize(128, 128);
    // The police caption sits on the plate, the lower half.
    QCOMPARE(button.captionRect(), QRect(0, 64, 128, 64));
    // The properties carry the enumerations.
    QVERIFY(button.setProperty("buttonColor", QVariant::fromValue(DeviceButton::ButtonColor_Blue)));
    QCOMPARE(button.picturePath(), picture("blue", "police"));
}

void tst_DeviceButton::pictures()
{
    const QStringList shapes = {"circle", "police", "bubble", "bubble2", "msg", "msg2"};
    const QStringList colours = {"green", "blue", "red", "gray", "black", "purple", "yellow"};
    DeviceButton button;
    for (int s = 0; s < shapes.size(); ++s) {
        button.setButtonStyle(DeviceButton::ButtonStyle(s));
        for (int c = 0; c < colours.size(); ++c) {
            if (colours.at(c) == QLatin1String("red"))
                continue; // blinks: red first
            button.setButtonColor(DeviceButton::ButtonColor(c));
            const QString path = picture(colours.at(c), shapes.at(s));
            QCOMPARE(button.picturePath(), path);
        }
        for (const QString &colour : colours) {
            const QImage image(picture(colour, shapes.at(s)));
            QVERIFY2(!image.isNull(), qPrintable(picture(colour, shapes.at(s))));
            QCOMPARE(image.size(), QSize(60, 60));
            // Transparent around the shape, opaque in the caption area.
            QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
            QCOMPARE(qAlpha(image.pixel(30, 40)), 255);
        }
    }
    // A style outside the six is a circle.
    button.setButtonColor(DeviceButton::ButtonColor_Gray);
    button.setButtonStyle(DeviceButton::ButtonStyle(9));
    QCOMPARE(button.picturePath(), picture("gray", "circle"));
}

void tst_DeviceButton::blinking()
{
    DeviceButton button;
    button.setButtonStyle(DeviceButton::ButtonStyle_Circle);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QElapsedTimer clock;
    clock.start();
    button.setButtonColor(DeviceButton::ButtonColor_Red);
    QCOMPARE(button.picturePath(), picture("red", "circle"));
    QVERIFY(button.isBlinking());
    QTRY_COMPARE_WITH_TIMEOUT(button.picturePath(), picture("black", "circle"), 2000);
    QVERIFY2(clock.elapsed() >= 450, qPrintable(QString::number(clock.elapsed())));
    QTRY_COMPARE_WITH_TIMEOUT(button.picturePath(), picture("red", "circle"), 2000);
    QVERIFY2(clock.elapsed() >= 950, qPrintable(QString::number(clock.elapsed())));
    // A style change while blinking starts again from red with the new shape.
    button.setButtonStyle(DeviceButton::ButtonStyle_Msg);
    QCOMPARE(button.picturePath(), picture("red", "msg"));
    QTRY_COMPARE_WITH_TIMEOUT(button.picturePath(), picture("black", "msg"), 2000);
    // Any other colour ends it.
    button.setButtonColor(DeviceButton::ButtonColor_Green);
    QVERIFY(!button.isBlinking());
    QCOMPARE(button.picturePath(), picture("green", "msg"));
}

void tst_DeviceButton::unknownColourStopsBlinking()
{
    DeviceButton button;
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    button.setButtonColor(DeviceButton::ButtonColor_Red);
    QVERIFY(button.isBlinking());
    button.setButtonColor(DeviceButton::ButtonColor(7));
    QVERIFY(!button.isBlinking());
    QCOMPARE(button.picturePath(), picture("red", "police"));
}

// A button that nobody sees does not blink: hidden itself, or its page hidden.
void tst_DeviceButton::blinkingFollowsVisibility()
{
    QWidget page;
    auto *button = new DeviceButton(&page);
    button->setButtonColor(DeviceButton::ButtonColor_Red);
    QCOMPARE(button->picturePath(), picture("red", "police"));
    QVERIFY(!button->isBlinking());
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QVERIFY(button->isBlinking());
    QTRY_COMPARE_WITH_TIMEOUT(button->picturePath(), picture("black", "police"), 2000);
    button->hide();
    QVERIFY(!button->isBlinking());
    button->show();
    QVERIFY(button->isBlinking());
    page.hide();
    QVERIFY(!button->isBlinking());
    page.show();
    QVERIFY(button->isBlinking());
    // Shown again after another colour: no blinking.
    page.hide();
    button->setButtonColor(DeviceButton::ButtonColor_Yellow);
    page.show();
    QVERIFY(!button->isBlinking());
}

void tst_DeviceButton::destroyedWhileBlinking()
{
    auto *button = new DeviceButton;
    button->show();
    QVERIFY(QTest::qWaitForWindowExposed(button));
    button->setButtonColor(DeviceButton::ButtonColor_Red);
    const QList<QTimer *> timers = button->findChildren<QTimer *>();
    QCOMPARE(timers.size(), 1);
    QPointer<QTimer> timer = timers.first();
    QVERIFY(timer->isActive());
    delete button;
    QVERIFY(timer.isNull());
}

void tst_DeviceButton::captionFits_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("smallest");
    QTest::newRow("police, one digit") << int(DeviceButton::ButtonStyle_Police) << QStringLiteral("1") << false;
    QTest::newRow("police, normal") << int(DeviceButton::ButtonStyle_Police) << QStringLiteral("正常") << false;
    QTest::newRow("circle, one digit") << int(DeviceButton::ButtonStyle_Circle) << QStringLiteral("7") << false;
    QTest::newRow("msg, word") << int(DeviceButton::ButtonStyle_Msg) << QStringLiteral("Alarm") << false;
    QTest::newRow("police, long text") << int(DeviceButton::ButtonStyle_Police)
                                       << QStringLiteral("Fire alarm in the east wing, second floor") << true;
}

// At 128 x 128 the caption starts at 47 points and loses whole points until it fits 0.8 of its
// area's width and the area's height; a caption too long even at 8 points stays at 8.
void tst_DeviceButton::captionFits()
{
    QFETCH(int, style);
    QFETCH(QString, text);
    QFETCH(bool, smallest);
    DeviceButton button;
    button.resize(128, 128);
    button.setButtonStyle(DeviceButton::ButtonStyle(style));
    button.setText(text);
    const QRect area = button.captionRect();
    const int size = button.captionPointSize();
    QFont font = button.font();
    font.setWeight(QFont::Bold);
    auto fits = [&](int points) {
        font.setPointSize(points);
        const QFontMetrics metrics(font);
        return metrics.horizontalAdvance(text) <= 0.8 * area.width() && metrics.height() <= area.height();
    };
    if (smallest) {
        QCOMPARE(size, 8);
        QVERIFY(!fits(8));
    } else {
        QVERIFY(size <= 47 && size > 8);
        QVERIFY(fits(size));
        if (size < 47)
            QVERIFY(!fits(size + 1));
    }
}

void tst_DeviceButton::sameTextNoRepaint()
{
    DeviceButton button;
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    PaintCounter paints(&button);
    button.setText(QStringLiteral("1"));
    QCoreApplication::processEvents();
    QCOMPARE(paints.count, 0);
    QCOMPARE(button.toolTip(), QString());
    button.setText(QStringLiteral("2"));
    QTRY_VERIFY(paints.count > 0);
    QCOMPARE(button.toolTip(), QStringLiteral("2"));
}

void tst_DeviceButton::dragging()
{
    QWidget parent;
    parent.resize(300, 300);
    auto *button = new DeviceButton(&parent);
    button->setGeometry(50, 50, 60, 60);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QSignalSpy clicked(button, &DeviceButton::clicked);

    // Not movable: a drag does nothing.
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    moveMouse(button, QPoint(30, 25), Qt::LeftButton);
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(30, 25));
    QCOMPARE(button->pos(), QPoint(50, 50));

    button->setCanMove(true);
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    moveMouse(button, QPoint(30, 25), Qt::LeftButton);
    QCOMPARE(button->pos(), QPoint(70, 65));
    // The button is under the mouse again: the next move goes on from there.
    moveMouse(button, QPoint(15, 10), Qt::LeftButton);
    QCOMPARE(button->pos(), QPoint(75, 65));
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    moveMouse(button, QPoint(40, 40), Qt::NoButton);
    QCOMPARE(button->pos(), QPoint(75, 65));

    // The right button does not drag, but its press is a click.
    QTest::mousePress(button, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
    moveMouse(button, QPoint(30, 30), Qt::RightButton);
    QTest::mouseRelease(button, Qt::RightButton, Qt::NoModifier, QPoint(30, 30));
    QCOMPARE(button->pos(), QPoint(75, 65));
    QCOMPARE(clicked.count(), 3);
}

void tst_DeviceButton::clickSignals()
{
    DeviceButton button;
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QSignalSpy clicked(&button, &DeviceButton::clicked);
    QSignalSpy doubleClicked(&button, &DeviceButton::doubleClicked);
    QTest::mouseClick(&button, Qt::MiddleButton);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(doubleClicked.count(), 0);
    // A double click: its first press is a click, its second the double click.
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::mouseDClick(&button, Qt::LeftButton);
    QCOMPARE(clicked.count(), 2);
    QCOMPARE(doubleClicked.count(), 1);
}

QTEST_MAIN(tst_DeviceButton)
#include "tst_DeviceButton.moc"
