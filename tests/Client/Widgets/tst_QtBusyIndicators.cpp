// Wait progress bar (nine styles), step indicator and pulsing wait circle.
#include "Widgets/QtStateProgressBar.h"
#include "Widgets/QtWaitProgressBar.h"
#include "Widgets/QtZoomCircleWait.h"

#include <QTimer>
#include <QtTest>

namespace {

// Paints the widget once into an image of its own size, so image and widget coordinates agree. No
// window is needed. Each call runs a full paint event, so it also moves an animated widget on by
// one step.
QImage renderWidget(QWidget &w)
{
    QImage image(w.size(), QImage::Format_ARGB32);
    // Magenta is used by none of the tests, so a spot that was never painted cannot pass for an
    // expected colour.
    image.fill(Qt::magenta);
    w.render(&image);
    return image;
}

// QColor built from a QRgb ignores the alpha part, so the result compares equal to the opaque
// colours the tests expect.
QColor pixel(const QImage &image, int x, int y)
{
    return QColor(image.pixel(x, y));
}

// Changes a copy of the palette and sets it back. The Window role is what render() fills the
// background with, so the tests can tell background from figure.
void setWindowColor(QWidget &w, const QColor &color)
{
    QPalette pal = w.palette();
    pal.setColor(QPalette::Window, color);
    w.setPalette(pal);
}

// Counts exact matches only; blended pixels on antialiased edges are left out. Tests should
// therefore use it with lower bounds or with zero.
int countPixels(const QImage &image, const QColor &color)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += QColor(image.pixel(x, y)) == color;
    return n;
}

// Counts paint events of any widget class. It has no Q_OBJECT, since moc does not support
// templates, and so it reports the meta-object of its base. The inherited constructors let it be
// created just like the base.
template<typename Base>
class Counting : public Base
{
public:
    using Base::Base;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        ++paints;
        // The event is passed on, so the widget still draws and its animation still advances while
        // being counted.
        Base::paintEvent(event);
    }
};

} // namespace

// Groups three widgets by prefix: wait, state and zoom. Most tests stop the timer and render by
// hand, so that each step of an animation is one known paint.
class tst_QtBusyIndicators : public QObject
{
    Q_OBJECT

private slots:
    void waitDefaults();
    void waitAngleSteps_data();
    void waitAngleSteps();
    void waitFigureCentred();
    void waitStylesDraw_data();
    void waitStylesDraw();
    void waitUnchangedColourNoRepaint();

    void stateLayout_data();
    void stateLayout();
    void stateValueAndMaximum();
    void stateOrigin();
    void stateBars();
    void stateBubble_data();
    void stateBubble();
    void stateTypeWaitsForPaint();

    void zoomSetters();
    void zoomSteps_data();
    void zoomSteps();
    void zoomPaintsDisc();
};

void tst_QtBusyIndicators::waitDefaults()
{
    QtWaitProgressBar bar(QtWaitProgressBar::CircleWait);
    QCOMPARE(bar.foreColor(), QColor(Qt::black));
    QCOMPARE(bar.backColor(), QColor(Qt::lightGray));
    QVERIFY(bar.clockwiseRotate());
    QCOMPARE(bar.rotateDelta(), 36);
    QCOMPARE(bar.angle(), 0);
    // 36 degrees every 100 ms makes ten steps, so one full turn takes about a second.
    QCOMPARE(bar.timer()->interval(), 100);
    QVERIFY(bar.timer()->isActive());
}

void tst_QtBusyIndicators::waitAngleSteps_data()
{
    QTest::addColumn<int>("delta");
    QTest::addColumn<bool>("clockwise");
    QTest::addColumn<int>("paints");
    QTest::addColumn<int>("expected");
    // Ten steps of 36 make 360, which wraps to 0.
    QTest::newRow("one turn clockwise") << 36 << true << 10 << 0;
    QTest::newRow("three steps clockwise") << 36 << true << 3 << 108;
    // Turning the other way gives negative angles, which are not shifted into 0 to 359. Code that
    // reads angle() has to cope with both signs.
    QTest::newRow("counter-clockwise keeps the sign") << 36 << false << 1 << -36;
    QTest::newRow("counter-clockwise nine steps") << 36 << false << 9 << -324;
    QTest::newRow("counter-clockwise full turn") << 36 << false << 10 << 0;
    QTest::newRow("frozen") << 0 << true << 7 << 0;
    // 4 x 100 = 400, and 400 - 360 = 40: the wrap keeps the remainder and does not restart at 0.
    QTest::newRow("odd delta wraps") << 100 << true << 4 << 40;
}

void tst_QtBusyIndicators::waitAngleSteps()
{
    QFETCH(int, delta);
    QFETCH(bool, clockwise);
    QFETCH(int, paints);
    QtWaitProgressBar bar(QtWaitProgressBar::LineWait);
    // With the timer running, a repaint of its own could add a step and spoil the count.
    bar.timer()->stop();
    bar.resize(40, 40);
    bar.setRotateDelta(delta);
    bar.setClockwiseRotate(clockwise);
    for (int i = 0; i < paints; ++i)
        renderWidget(bar);
    QTEST(bar.angle(), "expected");
}

void tst_QtBusyIndicators::waitFigureCentred()
{
    QtWaitProgressBar bar(QtWaitProgressBar::PieWait);
    bar.timer()->stop();
    setWindowColor(bar, Qt::white);
    bar.setForeColor(Qt::red);
    bar.setBackColor(Qt::blue);
    // A wide widget shows that the figure is scaled by the shorter side: 80 / 100 = 0.8 pixels per
    // unit, with free margins left and right.
    bar.resize(120, 80);
    const QImage image = renderWidget(bar);

    // 100 units scaled to 80 pixels around (60, 40).
    QCOMPARE(pixel(image, 60 - 36, 40), QColor(Qt::blue));
    // 36 pixels from the centre are 45 units, still inside the disc; 43 pixels are 53.75 units,
    // beyond the 50 units that half the figure can have.
    QCOMPARE(pixel(image, 60 - 43, 40), QColor(Qt::white));
    QCOMPARE(pixel(image, 60 + 26, 40 - 14), QColor(Qt::red)); // the 60 degree pie, upper right
    QCOMPARE(pixel(image, 60 + 26, 40 + 14), QColor(Qt::blue));
    QCOMPARE(pixel(image, 10, 40), QColor(Qt::white));

    // The next paint is turned by 36 degrees clockwise.
    QCOMPARE(bar.angle(), 36);
    const QImage turned = renderWidget(bar);
    // The point lies about 28 degrees below the horizontal. The pie covered 0 to 60 degrees above
    // it and now covers -36 to 24, so the point has changed from blue to red.
    QCOMPARE(pixel(turned, 60 + 26, 40 + 14), QColor(Qt::red));
}

void tst_QtBusyIndicators::waitStylesDraw_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("minimum");
    const char *names[] = {"LineWait", "PieWait", "DonutWait", "CircleWait", "TaiChiWait",
                           "PetalWait", "BearingWait", "BubbleWait", "InfiniteWait"};
    for (int t = 0; t < 9; ++t)
        QTest::newRow(names[t]) << t << 200;
    // 9 is one past the last style. The value still reaches the widget through the cast, and the
    // paint must then leave only background.
    QTest::newRow("unknown style draws nothing") << 9 << 0;
}

void tst_QtBusyIndicators::waitStylesDraw()
{
    QFETCH(int, type);
    QFETCH(int, minimum);
    // The braces matter: with round brackets the compiler would read this line as the declaration
    // of a function with a parameter called type.
    QtWaitProgressBar bar {QtWaitProgressBar::WaitType(type)};
    bar.timer()->stop();
    setWindowColor(bar, Qt::white);
    bar.setForeColor(QColor(64, 66, 68));
    bar.setBackColor(QColor(200, 40, 40));
    bar.resize(100, 100);
    const QImage image = renderWidget(bar);
    // Neither figure colour is white, so everything that is not exactly white was drawn. Out of
    // 10000 pixels, a style has to cover at least 200.
    const int drawn = image.width() * image.height() - countPixels(image, Qt::white);
    if (minimum == 0)
        QCOMPARE(drawn, 0);
    else
        QVERIFY2(drawn >= minimum, qPrintable(QString::number(drawn)));
}

// Setting a value that is already set must not cause a repaint, while a real change must. The
// values used first are the defaults checked in waitDefaults().
void tst_QtBusyIndicators::waitUnchangedColourNoRepaint()
{
    Counting<QtWaitProgressBar> bar(QtWaitProgressBar::CircleWait);
    bar.timer()->stop();
    bar.resize(50, 50);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    // Lets the paints caused by showing the window finish before the counter is reset; late ones
    // would be blamed on the setters.
    QTest::qWait(100);
    bar.paints = 0;
    bar.setForeColor(Qt::black);
    bar.setRotateDelta(36);
    bar.setClockwiseRotate(true);
    QTest::qWait(50);
    QCOMPARE(bar.paints, 0);
    bar.setForeColor(Qt::red);
    QTRY_COMPARE(bar.paints, 1);

    // The timer drives the repaints on its own.
    bar.timer()->start();
    // The counter already stands at 1 from the colour change, so two timer ticks of 100 ms are
    // enough.
    QTRY_VERIFY(bar.paints >= 3);
}

void tst_QtBusyIndicators::stateLayout_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QList<int>>("expected"); // unit, R, r, H, h', S

    // Height is the limit here: 5 steps of 110 need only 550 of the 1000 pixels. R is half the
    // unit, 22 / 2 = 11, and S is five units, 5 x 22 = 110.
    QTest::newRow("1000 x 100, 5 steps") << QSize(1000, 100) << 5 << QList<int>({22, 11, 8, 2, 1, 110});
    // Here 5 steps of 100 use up the whole width of 500, so the extra height does not enlarge
    // anything.
    QTest::newRow("width bound") << QSize(500, 450) << 5 << QList<int>({20, 10, 8, 2, 1, 100});
    // Integer sizes may drop to 0 in a very small widget, so code that uses the layout must not
    // divide by them.
    QTest::newRow("tiny") << QSize(10, 10) << 5 << QList<int>({0, 0, 0, 0, 0, 0});
}

void tst_QtBusyIndicators::stateLayout()
{
    QFETCH(QSize, size);
    QFETCH(int, steps);
    QFETCH(QList<int>, expected);
    // The layout is computed by a static function from plain numbers, so it can be checked without
    // creating or painting a widget.
    const QtStateProgressBar::Layout l = QtStateProgressBar::layoutFor(size.width(), size.height(), steps);
    QCOMPARE(QList<int>({l.unit, l.bigRadius, l.smallRadius, l.barHeight, l.innerBarHeight, l.stepDistance}),
             expected);
}

void tst_QtBusyIndicators::stateValueAndMaximum()
{
    QtStateProgressBar bar;
    QCOMPARE(bar.maximum(), 5);
    // family() returns the requested name, so this holds even where the font is not installed.
    QCOMPARE(bar.font().family(), QStringLiteral("SimSun"));
    QCOMPARE(bar.font().pointSize(), 10);
    QCOMPARE(bar.minimumSizeHint(), QSize(625, 125));
    // Values outside 0 to maximum are ignored and not clamped: 6 leaves 0 in place and does not
    // become 5.
    bar.setValue(6);
    QCOMPARE(bar.value(), 0);
    bar.setValue(-1);
    QCOMPARE(bar.value(), 0);
    bar.setValue(5);
    QCOMPARE(bar.value(), 5);
    bar.setMaximum(3);
    QCOMPARE(bar.maximum(), 3);
    // Lowering the maximum below the value sets the value to maximum - 1, here 3 - 1 = 2, and not
    // to the maximum itself.
    QCOMPARE(bar.value(), 2);
    bar.setMaximum(0);
    QCOMPARE(bar.maximum(), 3);
    bar.setMaximum(-4);
    QCOMPARE(bar.maximum(), 3);
    bar.setMaximum(8);
    // Raising the maximum again does not bring the old value of 5 back.
    QCOMPARE(bar.value(), 2);
    bar.resize(400, 50);
    // The hint keeps the current width and asks for a fifth of it as height, 400 / 5 = 80. That is
    // the same ratio as in 625 x 125.
    QCOMPARE(bar.sizeHint(), QSize(400, 80));
}

void tst_QtBusyIndicators::stateOrigin()
{
    QtStateProgressBar bar;
    bar.resize(1000, 100);
    // x is half a step distance, 110 / 2 = 55, and y is a quarter of the height. With a tip or
    // notes, y moves to half the height to make room for the bubble above.
    QCOMPARE(bar.origin(), QPoint(55, 25));
    bar.setTip(QStringLiteral("Busy"));
    QCOMPARE(bar.origin(), QPoint(55, 50));
    bar.setTip(QString());
    bar.setNotes({QStringLiteral("a")});
    QCOMPARE(bar.origin(), QPoint(55, 50));

    // The drawing follows: step 0's disc sits at the origin.
    setWindowColor(bar, Qt::white);
    bar.setNotes({});
    QImage image = renderWidget(bar);
    // 9 pixels from the centre lie between r = 8 and R = 11, on the rim, which has the back colour
    // whether the step is reached or not.
    QCOMPARE(pixel(image, 55 - 9, 25), QColor(100, 100, 100));
    bar.setTip(QStringLiteral("Busy"));
    image = renderWidget(bar);
    QCOMPARE(pixel(image, 55 - 9, 25), QColor(Qt::white));
    QCOMPARE(pixel(image, 55 - 9, 50), QColor(100, 100, 100));
}

// Checks single pixels along the centre line for value 0, a middle value and the maximum. Offsets
// are measured from the origin, with step n at 200 x n.
void tst_QtBusyIndicators::stateBars()
{
    // 1000 x 450 with 5 steps: unit 40, R 20, r 16, H 4, h' 3, S 200; origin (100, 112).
    QtStateProgressBar bar;
    setWindowColor(bar, Qt::white);
    bar.resize(1000, 450);
    const QPoint o = bar.origin();
    QCOMPARE(o, QPoint(100, 112));
    const QColor reached(255, 104, 124);
    const QColor back(100, 100, 100);

    QImage image = renderWidget(bar); // value 0: nothing reached
    QCOMPARE(pixel(image, o.x() + 100, o.y()), back);
    QCOMPARE(pixel(image, o.x() - 12, o.y()), back);

    bar.setValue(2);
    image = renderWidget(bar);
    QCOMPARE(pixel(image, o.x() - 12, o.y()), reached);       // inner disc of step 0
    QCOMPARE(pixel(image, o.x() - 18, o.y()), back);          // rim of the big disc
    QCOMPARE(pixel(image, o.x() + 100, o.y()), reached);      // full bar from step 0 to 1
    // The bar after the current step is filled only to its middle, at x = 300: the pixel at 250 is
    // reached and the one at 350 is not.
    QCOMPARE(pixel(image, o.x() + 200 + 50, o.y()), reached); // half bar after the current step
    QCOMPARE(pixel(image, o.x() + 200 + 150, o.y()), back);
    QCOMPARE(pixel(image, o.x() + 400 - 12, o.y()), back);    // step 2 not reached

    bar.setValue(5);
    image = renderWidget(bar);
    QCOMPARE(pixel(image, o.x() + 700, o.y()), reached);
    QCOMPARE(pixel(image, o.x() + 800 + 12, o.y()), reached); // last step reached
    // Steps are joined by one bar fewer than there are steps, so right of the last disc there is
    // only background.
    QCOMPARE(pixel(image, o.x() + 800 + 50, o.y()), QColor(Qt::white)); // no trailing bar
}

void tst_QtBusyIndicators::stateBubble_data()
{
    QTest::addColumn<QStringList>("notes");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("bubble");

    const QStringList notes {QStringLiteral("Load"), QString(), QStringLiteral("Finish")};
    QTest::newRow("value 0 has no bubble") << notes << "Working" << 0 << false;
    // Value n uses note n - 1. Value 2 meets the empty second note and falls back to the tip;
    // value 3 finds "Finish" and needs none.
    QTest::newRow("empty note shows the tip") << notes << "Working" << 2 << true;
    QTest::newRow("empty note and no tip") << notes << "" << 2 << false;
    QTest::newRow("note of the step") << notes << "" << 3 << true;
    QTest::newRow("beyond the notes shows the tip") << notes << "Working" << 5 << true;
    QTest::newRow("tip alone") << QStringList() << "Working" << 1 << true;
}

void tst_QtBusyIndicators::stateBubble()
{
    QFETCH(QStringList, notes);
    QFETCH(QString, tip);
    QFETCH(int, value);
    QFETCH(bool, bubble);

    QtStateProgressBar bar;
    setWindowColor(bar, Qt::white);
    bar.resize(1000, 450);
    bar.setNotes(notes);
    bar.setTip(tip);
    bar.setValue(value);
    const QImage image = renderWidget(bar);

    const QColor tipBack(24, 189, 155);
    if (!bubble) {
        QCOMPARE(countPixels(image, tipBack), 0);
        return;
    }
    // The bubble spans at least 2R either side of the current step, 3R above it; its
    // pointer reaches down to 3R/2 above the step centre.
    const QPoint o = bar.origin();
    // Value 1 stands on step 0, hence the - 1; the steps are 200 pixels apart at this size.
    const int step = (value - 1) * 200;
    QCOMPARE(pixel(image, o.x() + step - 25, o.y() - 77), tipBack); // above the text
    // With R = 20 the pointer ends 3 x 20 / 2 = 30 pixels above the centre, so 32 is just inside
    // it.
    QCOMPARE(pixel(image, o.x() + step, o.y() - 32), tipBack);
    QVERIFY(countPixels(image, tipBack) > 500);
}

void tst_QtBusyIndicators::stateTypeWaitsForPaint()
{
    Counting<QtStateProgressBar> bar;
    bar.resize(600, 150);
    bar.setValue(3);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QTest::qWait(100);
    bar.paints = 0;
    // setType() stores the new type but schedules no repaint; the picture follows with the next
    // paint, whatever triggers it. setBarColor() below does repaint, though only when the colour
    // really changes.
    bar.setType(QtStateProgressBar::Check);
    QTest::qWait(50);
    QCOMPARE(bar.paints, 0);
    QCOMPARE(bar.type(), QtStateProgressBar::Check);

    bar.setBarColor(bar.barColor());
    QTest::qWait(50);
    QCOMPARE(bar.paints, 0);
    bar.setBarColor(Qt::blue);
    QTRY_COMPARE(bar.paints, 1);
}

void tst_QtBusyIndicators::zoomSetters()
{
    QtZoomCircleWait wait;
    QCOMPARE(wait.timer()->interval(), 100);
    QVERIFY(wait.timer()->isActive());
    wait.setRadius(0);
    QCOMPARE(wait.radius(), 0);
    wait.setMinRadius(0);
    QCOMPARE(wait.minRadius(), 0);
    wait.setMinRadius(-3);
    QCOMPARE(wait.minRadius(), 0);
    wait.setMinRadius(10);
    QCOMPARE(wait.minRadius(), 10);
    wait.setRadius(10);
    // The radius has to be greater than the minimum, so 10 is ignored and 11 is accepted. It also
    // shows that raising the minimum alone left the radius at 0.
    QCOMPARE(wait.radius(), 0); // not above the minimum
    wait.setRadius(11);
    QCOMPARE(wait.radius(), 11);
}

void tst_QtBusyIndicators::zoomSteps_data()
{
    QTest::addColumn<bool>("zoomOut");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("minRadius");
    QTest::addColumn<int>("startRadius");
    QTest::addColumn<QList<int>>("radii"); // after each paint

    QTest::newRow("grows and restarts") << false << 5 << 0 << 0 << QList<int>({5, 10, 15}) ;
    // The upper limit is 50: 45 grows to 50, the next paint starts over at 0, and the one after
    // gives 5.
    QTest::newRow("restart from the minimum") << false << 5 << 0 << 45 << QList<int>({50, 0, 5});
    // With zoom out, the paint at the limit only reverses the direction, which is why 50 appears
    // twice before the radius shrinks.
    QTest::newRow("zoom out turns back") << true << 5 << 0 << 45 << QList<int>({50, 50, 45, 40});
    QTest::newRow("zoom out bounces at the minimum") << true << 5 << 20 << 30 << QList<int>({35, 40, 45, 50, 50, 45});
    QTest::newRow("zero delta stays") << false << 0 << 0 << 30 << QList<int>({30, 30, 30});
    QTest::newRow("below the minimum lifts") << false << 0 << 20 << 21 << QList<int>({21, 21});
}

void tst_QtBusyIndicators::zoomSteps()
{
    QFETCH(bool, zoomOut);
    QFETCH(int, delta);
    QFETCH(int, minRadius);
    QFETCH(int, startRadius);
    QFETCH(QList<int>, radii);

    QtZoomCircleWait wait;
    wait.timer()->stop();
    wait.resize(60, 60);
    wait.setZoomOut(zoomOut);
    wait.setZoomDelta(delta);
    if (minRadius > 0)
        wait.setMinRadius(minRadius);
    if (startRadius > 0)
        wait.setRadius(startRadius);
    QCOMPARE(wait.radius(), startRadius);

    QList<int> seen;
    for (int i = 0; i < radii.size(); ++i) {
        renderWidget(wait);
        seen << wait.radius();
    }
    QCOMPARE(seen, radii);
}

void tst_QtBusyIndicators::zoomPaintsDisc()
{
    QtZoomCircleWait wait;
    wait.timer()->stop();
    setWindowColor(wait, Qt::white);
    wait.setColor(Qt::blue);
    wait.resize(200, 100);
    // On 200 x 100 the shorter side gives scale 1 and the centre (100, 50), so radius 40 ends
    // between the tested pixels at 38 and 42.
    wait.setRadius(35); // the paint grows it to 40 units: 40 pixels at scale 1
    const QImage image = renderWidget(wait);
    QCOMPARE(wait.radius(), 40);
    QCOMPARE(pixel(image, 100, 50), QColor(Qt::blue));
    QCOMPARE(pixel(image, 100 + 38, 50), QColor(Qt::blue));
    QCOMPARE(pixel(image, 100 + 42, 50), QColor(Qt::white));

    wait.setZoomOut(true);
    wait.setRadius(48);
    // The argument is the upper limit: 48 is cut to 30, and with zoom out on, the step changes its
    // sign to shrink from there.
    wait.fixRaidus(30);
    QCOMPARE(wait.radius(), 30);
    QCOMPARE(wait.zoomDelta(), -5);
    // This has to come before setMinRadius(10), after which 2 would be refused. The next call then
    // finds a radius under the minimum, lifts it to 10 and makes the step positive again.
    wait.setRadius(2);
    wait.setMinRadius(10);
    wait.fixRaidus(30);
    QCOMPARE(wait.radius(), 10);
    QCOMPARE(wait.zoomDelta(), 5);
}

QTEST_MAIN(tst_QtBusyIndicators)
#include "tst_QtBusyIndicators.moc"
