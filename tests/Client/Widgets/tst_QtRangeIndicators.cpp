// Range rules and painting of the round, colour and gauge indicators.
#include "Widgets/QtColorProgressBar.h"
#include "Widgets/QtGaugeProgress.h"
#include "Widgets/QtRoundProgressBar.h"

#include <QImage>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Fills with magenta first, so a pixel the widget does not draw never passes for an expected
// colour. Two images from here can also be compared as a whole, as emptyRangeDrawsZero() does.
QImage renderWidget(QWidget &w)
{
    QImage image(w.size(), QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    w.render(&image);
    return image;
}

QColor pixel(const QImage &image, int x, int y)
{
    // The alpha is dropped here, so expected colours are compared by their red, green and blue
    // parts.
    return QColor(image.pixel(x, y));
}

// Colour closeness that ignores antialiasing noise of a level or two.
bool near(const QColor &a, const QColor &b, int tolerance = 6)
{
    // Each channel has to be within the tolerance by itself, the limit included; differences are
    // not added up. Alpha plays no part.
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

// Round indicator with the text hook opened for inspection.
class RoundProbe : public QtRoundProgressBar
{
public:
    using QtRoundProgressBar::valueToText;
};

// One indicator behind the range operations the three widgets share.
struct RangeProbe
{
    // Owns the widget. The functions below hold a plain pointer to the same object, so they must
    // not be called once it is gone. Moving the struct is fine, because the widget itself stays
    // where it is on the heap.
    std::unique_ptr<QWidget> widget;
    // The tests need only these calls, so one test body can serve three classes without a common
    // range interface.
    std::function<void(double, double)> setRange;
    std::function<void(double)> setMinimum;
    std::function<void(double)> setMaximum;
    std::function<void(double)> setValue;
    std::function<double()> minimum;
    std::function<double()> maximum;
    std::function<double()> value;
};

// Takes over w, which must come from new and have no other owner. The lambdas bind the calls to
// the concrete type W, while the struct keeps only a QWidget pointer.
template<typename W>
RangeProbe probeFor(W *w)
{
    RangeProbe p;
    p.widget.reset(w);
    p.setRange = [w](double a, double b) { w->setRange(a, b); };
    p.setMinimum = [w](double m) { w->setMinimum(m); };
    p.setMaximum = [w](double m) { w->setMaximum(m); };
    p.setValue = [w](double v) { w->setValue(v); };
    p.minimum = [w] { return w->minimum(); };
    p.maximum = [w] { return w->maximum(); };
    p.value = [w] { return w->value(); };
    return p;
}

RangeProbe makeProbe(const QString &kind)
{
    // The object is a RoundProbe although it is handed on as its base class; emptyRangeDrawsZero()
    // depends on this when it casts back.
    if (kind == QLatin1String("round"))
        return probeFor(static_cast<QtRoundProgressBar *>(new RoundProbe));
    if (kind == QLatin1String("color"))
        return probeFor(new QtColorProgressBar(QtColorProgressBar::Solid));
    // Reached for "gauge", and also for a misspelt kind, which would then be tested as a gauge
    // without a warning.
    return probeFor(new QtGaugeProgress);
}

// Gives each painted part its own colour so that a pixel tells what was drawn there: blue for the
// base ring, red for the value, green for the inner disc and white for the background. Call it
// before rendering.
void paintRoundPalette(QWidget &w)
{
    QPalette pal = w.palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::Shadow, Qt::black);
    pal.setColor(QPalette::Base, Qt::blue);
    pal.setColor(QPalette::Highlight, Qt::red);
    pal.setColor(QPalette::AlternateBase, Qt::green);
    pal.setColor(QPalette::Text, Qt::black);
    w.setPalette(pal);
}

} // namespace

// Each test builds its own widgets and the class has no fields, so the tests do not depend on
// their order. rangeRules() and emptyRangeDrawsZero() run for all three kinds through RangeProbe;
// the others check what is special to one widget.
class tst_QtRangeIndicators : public QObject
{
    Q_OBJECT

private slots:
    void rangeRules_data();
    void rangeRules();
    void emptyRangeDrawsZero_data();
    void emptyRangeDrawsZero();

    void roundDefaults();
    void roundText_data();
    void roundText();
    void roundPaintsRingAtMinimum();
    void roundPaintsHalfArc();
    void roundDrawsInTopLeftSquare();
    void roundPieAndLine();
    void roundDataColorsBecomeHighlightGradient();
    void roundSettersCompareFuzzily();

    void colorRightTextBoxOnlyWhenNarrow();
    void colorSolidFill();
    void colorTextAboveBar();
    void colorGradientFill();
    void colorBarStep();
    void colorStripes();
    void colorZeroStripeStepEnds();

    void gaugeAngles();
    void gaugePress_data();
    void gaugePress();
    void gaugeDragAndRelease();
    void gaugeEmitsStoredValue();
    void gaugeHoverAnimation();
    void gaugePaintsProgressAndPointer();
};

void tst_QtRangeIndicators::rangeRules_data()
{
    QTest::addColumn<QString>("kind");
    // Names the call to make. The operations with a single argument use only "a"; their "b" is a
    // filler of 0.
    QTest::addColumn<QString>("operation");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("expectedMin");
    QTest::addColumn<double>("expectedMax");
    QTest::addColumn<double>("expectedValue");

    // Default values: round 25, colour 0, gauge 40; every range 0..100.
    const struct { const char *kind; double value; } kinds[] = {{"round", 25}, {"color", 0}, {"gauge", 40}};
    // The expected value depends on the default one wherever clamping may leave it alone, which is
    // why the loop carries that default along.
    for (const auto &k : kinds) {
        const QByteArray n(k.kind);
        // The range 100..0 is turned round to 0..100, and the value 150 set afterwards is cut to
        // 100.
        QTest::newRow((n + " reversed range then value above").constData()) << k.kind << "range+value" << 100.0 << 0.0 << 0.0
                                                              << 100.0 << 100.0;
        // A minimum of 200 over a maximum of 100 swaps the ends to 100..200; the maximum is not
        // pushed up to 200. All three default values lie below 100 and are raised to it.
        QTest::newRow((n + " minimum above maximum").constData()) << k.kind << "min" << 200.0 << 0.0 << 100.0 << 200.0 << 100.0;
        // The mirrored case: -50 becomes the minimum and the old minimum of 0 the maximum. The
        // values 25, 0 and 40 all end at 0.
        QTest::newRow((n + " maximum below minimum").constData()) << k.kind << "max" << -50.0 << 0.0 << -50.0 << 0.0
                                                    << qMin(k.value, 0.0);
        // Shows both outcomes of clamping: 25 and 0 are raised to 30, while the gauge's 40 already
        // lies inside and stays.
        QTest::newRow((n + " range shrinks onto value").constData()) << k.kind << "range" << 30.0 << 60.0 << 30.0 << 60.0
                                                       << qBound(30.0, k.value, 60.0);
        QTest::newRow((n + " value below minimum").constData()) << k.kind << "value" << -5.0 << 0.0 << 0.0 << 100.0 << 0.0;
        QTest::newRow((n + " value inside").constData()) << k.kind << "value" << 72.5 << 0.0 << 0.0 << 100.0 << 72.5;
        // Equal ends are accepted as they are, and the value can then only be 50.
        QTest::newRow((n + " empty range").constData()) << k.kind << "range" << 50.0 << 50.0 << 50.0 << 50.0 << 50.0;
    }
}

void tst_QtRangeIndicators::rangeRules()
{
    QFETCH(QString, kind);
    QFETCH(QString, operation);
    QFETCH(double, a);
    QFETCH(double, b);

    RangeProbe p = makeProbe(kind);
    if (operation == QLatin1String("range+value")) {
        p.setRange(a, b);
        // The row's two numbers are already used for the range, so the value above the maximum is
        // fixed here.
        p.setValue(150);
    } else if (operation == QLatin1String("range")) {
        p.setRange(a, b);
    } else if (operation == QLatin1String("min")) {
        p.setMinimum(a);
    } else if (operation == QLatin1String("max")) {
        p.setMaximum(a);
    } else {
        p.setValue(a);
    }

    QTEST(p.minimum(), "expectedMin");
    QTEST(p.maximum(), "expectedMax");
    QTEST(p.value(), "expectedValue");
    // This holds after any operation, whatever the expected numbers in the row say.
    QVERIFY(p.minimum() <= p.value() && p.value() <= p.maximum());
}

void tst_QtRangeIndicators::emptyRangeDrawsZero_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("round") << "round";
    QTest::newRow("color") << "color";
    QTest::newRow("gauge") << "gauge";
}

// A range whose ends meet is drawn as an empty indicator, not as a division by zero.
void tst_QtRangeIndicators::emptyRangeDrawsZero()
{
    QFETCH(QString, kind);
    RangeProbe empty = makeProbe(kind);
    RangeProbe zero = makeProbe(kind);
    // Both widgets need the same size, as images of different sizes are never equal.
    empty.widget->resize(160, 120);
    zero.widget->resize(160, 120);

    // Setting 50..50 moves the value to 50, which is minimum and maximum at once. The picture must
    // still be that of the minimum, not of a full indicator.
    empty.setRange(50, 50);
    zero.setRange(0, 100);
    zero.setValue(0);
    QCOMPARE(empty.value(), 50.0);

    // An exact comparison of all pixels, so any text the widgets draw has to agree as well.
    QCOMPARE(renderWidget(*empty.widget), renderWidget(*zero.widget));

    if (kind == QLatin1String("round")) {
        // Goes back down the same way makeProbe() went up, through the base class to RoundProbe.
        // It is valid only for the kind "round".
        auto *round = static_cast<RoundProbe *>(static_cast<QtRoundProgressBar *>(empty.widget.get()));
        round->setFormat(QStringLiteral("%p%"));
        QCOMPARE(round->valueToText(50), QStringLiteral("0.0%"));
    }
}

void tst_QtRangeIndicators::roundDefaults()
{
    QtRoundProgressBar bar;
    QCOMPARE(bar.minimum(), 0.0);
    QCOMPARE(bar.maximum(), 100.0);
    QCOMPARE(bar.value(), 25.0);
    // The angle follows Qt's convention, counter-clockwise from 3 o'clock, so 90 puts the start at
    // 12 o'clock.
    QCOMPARE(bar.nullPosition(), 90.0);
    QCOMPARE(bar.barStyle(), QtRoundProgressBar::Ring);
    QCOMPARE(bar.format(), QStringLiteral("%p%"));
    QCOMPARE(bar.decimals(), 1);
    // The flags tell which placeholders the format contains; "%p%" has just the percentage.
    QCOMPARE(bar.formatFlags(), int(QtRoundProgressBar::PercentFlag));
    QCOMPARE(bar.minimumSizeHint(), QSize(32, 32));
    QVERIFY(bar.hasHeightForWidth());
    // The height asked for equals the width, so a layout that honours it keeps the widget square.
    QCOMPARE(bar.heightForWidth(77), 77);
}

void tst_QtRangeIndicators::roundText_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("flags");

    // %m is the number of steps and not the maximum: 100 - 0 + 1 = 101. The flags add up, 1 for %v
    // and 4 for %m, which gives 5; %p alone gives 2 in the next row.
    QTest::newRow("value and count") << "%v %m" << 0 << "25 101" << 5;
    QTest::newRow("percent") << "%p%" << 0 << "25%" << 2;
    QTest::newRow("percent, default decimals") << "%p%" << 1 << "25.0%" << 2;
    // Setting -1 leaves the default of one decimal in place, so the text is the same as in the row
    // above.
    QTest::newRow("negative decimals ignored") << "%p%" << -1 << "25.0%" << 2;
    // Capital letters are not placeholders: they stay in the text and set no flag.
    QTest::newRow("placeholders are case-sensitive") << "%V %P" << 0 << "%V %P" << 0;
    QTest::newRow("every occurrence") << "%v/%v" << 2 << "25.00/25.00" << 1;
    QTest::newRow("empty") << "" << 0 << "" << 0;
}

void tst_QtRangeIndicators::roundText()
{
    QFETCH(QString, format);
    QFETCH(int, decimals);
    RoundProbe bar;
    bar.setFormat(format);
    // The empty row goes through resetFormat() as well, so it covers the call the painting tests
    // use to get rid of the text.
    if (format.isEmpty())
        bar.resetFormat();
    bar.setDecimals(decimals);
    QTEST(bar.valueToText(bar.value()), "expected");
    QTEST(bar.formatFlags(), "flags");
}

void tst_QtRangeIndicators::roundPaintsRingAtMinimum()
{
    QtRoundProgressBar bar;
    paintRoundPalette(bar);
    // Without a format no text is drawn, which would otherwise cover the centre pixel read below.
    bar.resetFormat();
    bar.resize(100, 100);
    // The default value is 25, so it has to be set to the minimum for the ring to be empty.
    bar.setValue(0);
    const QImage image = renderWidget(bar);

    // The centre is (50, 50) and the outer radius about 50. The ring points in these tests lie 44
    // to 46 from the centre, which is well inside the ring.
    QCOMPARE(pixel(image, 50, 6), QColor(Qt::blue));   // base ring, no value drawn
    QCOMPARE(pixel(image, 90, 70), QColor(Qt::blue));
    QCOMPARE(pixel(image, 50, 50), QColor(Qt::green)); // inner disc
    QCOMPARE(pixel(image, 0, 0), QColor(Qt::white));   // background
}

void tst_QtRangeIndicators::roundPaintsHalfArc()
{
    QtRoundProgressBar bar;
    paintRoundPalette(bar);
    bar.resetFormat();
    bar.resize(100, 100);
    // A minimum other than 0 checks that the fraction is taken from the start of the range: (60 -
    // 10) / (110 - 10) = 0.5, half a turn.
    bar.setRange(10, 110);
    bar.setValue(60);
    const QImage image = renderWidget(bar);

    // 180 degrees clockwise from 12 o'clock: the right half of the ring.
    QCOMPARE(pixel(image, 90, 70), QColor(Qt::red));
    QCOMPARE(pixel(image, 90, 30), QColor(Qt::red));
    QCOMPARE(pixel(image, 9, 70), QColor(Qt::blue));
    QCOMPARE(pixel(image, 9, 30), QColor(Qt::blue));
    QCOMPARE(pixel(image, 50, 50), QColor(Qt::green));
}

void tst_QtRangeIndicators::roundDrawsInTopLeftSquare()
{
    QtRoundProgressBar bar;
    paintRoundPalette(bar);
    bar.resetFormat();
    // The drawing takes a square with the shorter side, here 100, at the left. x 150 and 190 lie
    // outside it and show background; a stretched or centred drawing would move the ring and the
    // inner disc.
    bar.resize(200, 100);
    bar.setValue(50);
    const QImage image = renderWidget(bar);

    QCOMPARE(pixel(image, 50, 50), QColor(Qt::green));
    QCOMPARE(pixel(image, 90, 70), QColor(Qt::red));
    QCOMPARE(pixel(image, 150, 50), QColor(Qt::white));
    QCOMPARE(pixel(image, 190, 70), QColor(Qt::white));
}

void tst_QtRangeIndicators::roundPieAndLine()
{
    QtRoundProgressBar bar;
    paintRoundPalette(bar);
    bar.resetFormat();
    bar.resize(100, 100);
    // 75 of 100 is 270 degrees clockwise from 12 o'clock, so the top left quarter stays free of
    // the value.
    bar.setValue(75);

    bar.setBarStyle(QtRoundProgressBar::Pie);
    QImage image = renderWidget(bar);
    QCOMPARE(pixel(image, 70, 30), QColor(Qt::red));  // first quarter, filled
    QCOMPARE(pixel(image, 70, 70), QColor(Qt::red));
    QCOMPARE(pixel(image, 30, 30), QColor(Qt::blue)); // last quarter, base only

    bar.setBarStyle(QtRoundProgressBar::Line);
    // With both pens 4 wide the lines are broad enough for a sampled pixel to fall inside them and
    // not on a blended edge.
    bar.setOutlinePenWidth(4);
    bar.setDataPenWidth(4);
    image = renderWidget(bar);
    QCOMPARE(pixel(image, 50, 50), QColor(Qt::white)); // no inner disc, no fill
    QCOMPARE(pixel(image, 97, 50), QColor(Qt::red));   // arc at 3 o'clock
    // This point is at about 258 degrees clockwise from the top, a little before the end of the
    // arc at 270.
    QCOMPARE(pixel(image, 3, 60), QColor(Qt::red));    // just below 9 o'clock, covered at 75 %
    // About 48 from the centre, at 315 degrees, so past the end of the arc. The wide tolerance
    // allows for the blended edge of the circle.
    QVERIFY(near(pixel(image, 16, 16), Qt::blue, 40)); // 10:30 only the base circle
}

void tst_QtRangeIndicators::roundDataColorsBecomeHighlightGradient()
{
    QtRoundProgressBar bar;
    bar.resize(64, 64);
    QVERIFY(!bar.palette().highlight().gradient());
    bar.setDataColors({{0.0, Qt::green}, {1.0, Qt::red}});
    // The palette is read after a paint, so the test does not claim that setDataColors() alone has
    // updated it.
    renderWidget(bar);
    const QGradient *gradient = bar.palette().highlight().gradient();
    QVERIFY(gradient);
    QCOMPARE(gradient->type(), QGradient::ConicalGradient);
    const QGradientStops stops = gradient->stops();
    QCOMPARE(stops.size(), 2);
    // A conical gradient runs counter-clockwise while the bar fills clockwise, so each stop p
    // moves to 1 - p. Green goes from 0 to 1 and red from 1 to 0, and sorted by position red comes
    // first.
    QCOMPARE(stops.first(), qMakePair(0.0, QColor(Qt::red)));  // 1 - 1.0
    QCOMPARE(stops.last(), qMakePair(1.0, QColor(Qt::green))); // 1 - 0.0
    // The gradient starts at the null position, 90 by default, so that its colours line up with
    // the beginning of the bar.
    QCOMPARE(static_cast<const QConicalGradient *>(gradient)->angle(), 90.0);
    // The disabled colour group gets the gradient too, so the bar keeps its data colours when it
    // is disabled.
    QCOMPARE(bar.palette().brush(QPalette::Disabled, QPalette::Highlight).gradient()->type(),
             QGradient::ConicalGradient);
}

void tst_QtRangeIndicators::roundSettersCompareFuzzily()
{
    QtRoundProgressBar bar;
    bar.setNullPosition(90 + 1e-14);
    QCOMPARE(bar.nullPosition(), 90.0);
    // Going from 90 to 0 is a real change and must get through the fuzzy comparison.
    bar.setNullPosition(0);
    QCOMPARE(bar.nullPosition(), 0.0);
    bar.setValue(25 + 1e-13);
    QCOMPARE(bar.value(), 25.0);
    bar.setOutlinePenWidth(1 + 1e-14);
    QCOMPARE(bar.outlinePenWidth(), 1.0);
}

void tst_QtRangeIndicators::colorRightTextBoxOnlyWhenNarrow()
{
    QtColorProgressBar bar(QtColorProgressBar::Solid);
    bar.setBarBackColor(Qt::gray);
    bar.setBarForeColor(Qt::red);
    bar.setTextBackColor(Qt::yellow);
    bar.setValue(50);

    // The bar ends at 0.9 * 600 = 540 and half of that, 270, is filled. So x 100 is red, x 400 and
    // 535 are gray, 542 is in the gap and 548 in the text box.
    bar.resize(600, 30);
    QImage image = renderWidget(bar);
    QCOMPARE(pixel(image, 548, 15), QColor(Qt::yellow)); // the box right of the bar
    QCOMPARE(pixel(image, 542, 15), bar.palette().color(QPalette::Window)); // gap: background
    QCOMPARE(pixel(image, 535, 15), QColor(Qt::gray));   // bar ends at 0.9 w
    QCOMPARE(pixel(image, 100, 15), QColor(Qt::red));    // half of 540 filled
    QCOMPARE(pixel(image, 400, 15), QColor(Qt::gray));

    // A tenth of 100 leaves 10 pixels for the box, too few for the text, so the box is dropped and
    // the bar gets the full width.
    bar.resize(100, 30);
    image = renderWidget(bar);
    for (int x = 0; x < image.width(); ++x)
        QVERIFY2(pixel(image, x, 15) != QColor(Qt::yellow), "no box when the text is wide");
    // With the default corner radius of 10, this point is about 8.6 from the corner's centre at
    // (90, 10), so it is still on the bar.
    QCOMPARE(pixel(image, 95, 3), QColor(Qt::gray)); // the bar spans the widget
}

void tst_QtRangeIndicators::colorSolidFill()
{
    QtColorProgressBar bar(QtColorProgressBar::Solid);
    // With the text inside, the bar has the whole width, so positions follow directly from the
    // value: 25 % of 400 ends at x 100.
    bar.setTextPosition(QtColorProgressBar::TextInBar);
    bar.setBarBackColor(Qt::gray);
    bar.setBarForeColor(Qt::red);
    // Square corners keep the fill edge straight, so it can be checked near the top at y 2.
    bar.setRadius(0);
    bar.resize(400, 30);
    bar.setValue(25);
    const QImage image = renderWidget(bar);
    QCOMPARE(pixel(image, 5, 15), QColor(Qt::red));
    // x 98 and x 102 lie on both sides of the edge at 100, which pins the fill to within a few
    // pixels.
    QCOMPARE(pixel(image, 98, 2), QColor(Qt::red));
    QCOMPARE(pixel(image, 102, 2), QColor(Qt::gray));
    QCOMPARE(pixel(image, 395, 15), QColor(Qt::gray));
}

void tst_QtRangeIndicators::colorTextAboveBar()
{
    QtColorProgressBar bar(QtColorProgressBar::Solid);
    bar.setTextPosition(QtColorProgressBar::TextAboveBar);
    bar.setBarBackColor(Qt::gray);
    bar.setBarForeColor(Qt::red);
    bar.setTextBackColor(Qt::yellow);
    bar.setRadius(0);
    // The lower third of 60 rows is y 40 to 59, so y 50 is on the bar, y 30 in the gap and y 17 at
    // the height of the bubble.
    bar.resize(400, 60);
    const QColor window = bar.palette().color(QPalette::Window);

    QImage image = renderWidget(bar); // value 0: bar only, no bubble
    QCOMPARE(pixel(image, 100, 50), QColor(Qt::gray));
    QCOMPARE(pixel(image, 100, 30), window);
    QCOMPARE(pixel(image, 2, 17), window);

    bar.setValue(50);
    image = renderWidget(bar);
    QCOMPARE(pixel(image, 100, 50), QColor(Qt::red));   // the bar takes the lower third
    QCOMPARE(pixel(image, 300, 50), QColor(Qt::gray));
    QCOMPARE(pixel(image, 100, 30), window);            // nothing between bubble and bar
    // The filled part ends at x 200, so the bubble begins at 185: x 187 is on it and x 182 is not.
    QCOMPARE(pixel(image, 187, 17), QColor(Qt::yellow)); // bubble starts 15 px before the end
    QCOMPARE(pixel(image, 182, 17), window);
    QCOMPARE(pixel(image, 190, 50), QColor(Qt::yellow)); // end marker disc on the bar
}

void tst_QtRangeIndicators::colorGradientFill()
{
    QtColorProgressBar bar(QtColorProgressBar::Gradient);
    bar.setTextPosition(QtColorProgressBar::TextInBar);
    bar.setBarForeDataColors({{0.0, Qt::blue}, {1.0, Qt::green}});
    bar.setBarBackColor(Qt::gray);
    bar.setRadius(0);
    bar.resize(400, 20);
    // Half of 400 is filled, and the last gradient colour is expected at x 199. The gradient
    // therefore spans the filled part, not the whole bar.
    bar.setValue(50);
    const QImage image = renderWidget(bar);
    const QColor start = pixel(image, 0, 0);
    const QColor end = pixel(image, 199, 19);
    // The corner pixels may be a little off the pure stop colours because of interpolation, hence
    // limits and not exact colours.
    QVERIFY2(start.blue() > 240 && start.green() < 15, qPrintable(start.name()));
    QVERIFY2(end.green() > 240 && end.blue() < 15, qPrintable(end.name()));
    QCOMPARE(pixel(image, 300, 10), QColor(Qt::gray));
}

void tst_QtRangeIndicators::colorBarStep()
{
    QtColorProgressBar solid(QtColorProgressBar::Solid);
    // The arguments are space, slant and line width. On a bar that is not striped the call changes
    // nothing: 5, 0 and 2 are the defaults, and the radius stays at 10.
    solid.setBarStep(9, 3, 4);
    QCOMPARE(solid.stripeSpace(), 5);
    QCOMPARE(solid.stripeSlant(), 0);
    QCOMPARE(solid.stripeLineWidth(), 2);
    QCOMPARE(solid.radius(), 10);

    QtColorProgressBar striped(QtColorProgressBar::Striped);
    // A negative space or line width is refused and the earlier value stays, 5 for the space and 2
    // for the width.
    striped.setBarStep(-1, 3, 2);
    QCOMPARE(striped.stripeSpace(), 5);
    striped.setBarStep(4, 3, -2);
    QCOMPARE(striped.stripeLineWidth(), 2);
    striped.setBarStep(6, 3, 2);
    // With a line width of 2 the rounded corners remain. The next call uses a width of 4, and the
    // radius drops to 0.
    QCOMPARE(striped.radius(), 10);
    QCOMPARE(striped.stripeSpace(), 6);
    striped.setBarStep(9, 3, 4);
    QCOMPARE(striped.stripeSpace(), 9);
    QCOMPARE(striped.stripeSlant(), 3);
    QCOMPARE(striped.stripeLineWidth(), 4);
    QCOMPARE(striped.radius(), 0);
}

void tst_QtRangeIndicators::colorStripes()
{
    QtColorProgressBar bar(QtColorProgressBar::Striped);
    bar.setTextPosition(QtColorProgressBar::TextInBar);
    bar.setBarForeColor(Qt::red);
    bar.setBarForeAlternateColor(Qt::blue);
    bar.setBarBackColor(Qt::gray);
    bar.setBarStep(6, 0, 4); // stripes 4 wide every 10 pixels, square corners
    bar.resize(400, 30);
    bar.setValue(50);
    const QImage image = renderWidget(bar);
    // The stripes begin at multiples of 6 + 4 = 10 and cover four pixels: 10 to 13 and 20 to 23
    // are blue, and 17 lies between them. The slant of 0 makes them vertical, so y does not
    // matter.
    QCOMPARE(pixel(image, 12, 5), QColor(Qt::blue));
    QCOMPARE(pixel(image, 17, 5), QColor(Qt::red));
    QCOMPARE(pixel(image, 22, 25), QColor(Qt::blue));
    QCOMPARE(pixel(image, 300, 5), QColor(Qt::gray)); // no stripes past the filled part
}

// Stripes with neither width nor space used to advance by nothing and never end.
void tst_QtRangeIndicators::colorZeroStripeStepEnds()
{
    QtColorProgressBar bar(QtColorProgressBar::Striped);
    // Zero is accepted, unlike a negative number, so the painting code itself has to cope with a
    // step of 0.
    bar.setBarStep(0, 0, 0);
    QCOMPARE(bar.stripeSpace(), 0);
    QCOMPARE(bar.stripeLineWidth(), 0);
    bar.resize(200, 20);
    // Some of the bar must be filled, here 160 of 200 pixels, or there would be no area to draw
    // stripes in.
    bar.setValue(80);
    QElapsedTimer clock;
    clock.start();
    renderWidget(bar);
    QVERIFY(clock.elapsed() < 5000);
}

void tst_QtRangeIndicators::gaugeAngles()
{
    QtGaugeProgress gauge;
    // 180 and -1 are not taken over and the angle reads 0, while 179 is stored. The end angle
    // follows its own setter and leaves the start angle alone.
    gauge.setStartAngle(180);
    QCOMPARE(gauge.startAngle(), 0);
    gauge.setEndAngle(-1);
    QCOMPARE(gauge.endAngle(), 0);
    gauge.setStartAngle(179);
    QCOMPARE(gauge.startAngle(), 179);
    gauge.setEndAngle(45);
    QCOMPARE(gauge.endAngle(), 45);
}

void tst_QtRangeIndicators::gaugePress_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("expected");
    // The signal carries an int, so 16.67 arrives as 16 and 83.33 as 83. Rows with -1 expect no
    // signal, and the number is not looked at.
    QTest::addColumn<int>("signalled");

    // 200 x 200 gauge, range 0..100, start and end angle 45: sweep 270.
    QTest::newRow("left of centre") << QPoint(10, 100) << true << 100.0 * 45 / 270 << 16;
    // Angles run clockwise from 6 o'clock. Straight up is 180 degrees, less the start angle of 45
    // makes 135, and 135 / 270 is 50 %.
    QTest::newRow("straight up") << QPoint(100, 10) << true << 50.0 << 50;
    QTest::newRow("right of centre") << QPoint(190, 100) << true << 100.0 * 225 / 270 << 83;
    QTest::newRow("bottom gap") << QPoint(100, 190) << false << 40.0 << -1;
    // About 12.5 degrees from the bottom, so before the start at 45. The point in the next row is
    // at about 347.5, past the end at 315. A press in the gap keeps the default value of 40.
    QTest::newRow("gap, left of the start") << QPoint(80, 190) << false << 40.0 << -1;
    QTest::newRow("gap, right of the end") << QPoint(120, 190) << false << 40.0 << -1;
}

void tst_QtRangeIndicators::gaugePress()
{
    QFETCH(QPoint, point);
    QFETCH(bool, accepted);
    QFETCH(double, expected);
    QFETCH(int, signalled);

    QtGaugeProgress gauge;
    gauge.resize(200, 200);
    gauge.setStartAngle(45);
    gauge.setEndAngle(45);
    QSignalSpy spy(&gauge, &QtGaugeProgress::valueChanged);
    QTest::mousePress(&gauge, Qt::LeftButton, Qt::NoModifier, point);

    // The value comes from an angle worked out from the mouse position, so a tiny rounding
    // difference is allowed.
    QVERIFY(qAbs(gauge.value() - expected) < 1e-9);
    QCOMPARE(spy.count(), accepted ? 1 : 0);
    if (accepted)
        QCOMPARE(spy.first().first().toInt(), signalled);
}

void tst_QtRangeIndicators::gaugeDragAndRelease()
{
    QtGaugeProgress gauge;
    gauge.resize(200, 200);
    QSignalSpy spy(&gauge, &QtGaugeProgress::valueChanged);

    // Built by hand so that the test sets the pressed buttons itself; here there are none.
    QMouseEvent hover(QEvent::MouseMove, QPointF(100, 10), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&gauge, &hover);
    QCOMPARE(spy.count(), 0); // moving without a press sets nothing

    // Only the left button starts a drag, even when the press is on the ring.
    QTest::mousePress(&gauge, Qt::RightButton, Qt::NoModifier, QPoint(100, 10));
    QCOMPARE(spy.count(), 0);
    QVERIFY(!gauge.isPressed());

    QTest::mousePress(&gauge, Qt::LeftButton, Qt::NoModifier, QPoint(10, 100));
    QVERIFY(gauge.isPressed());
    // Both angles are 0 by default, so the sweep is a full 360 degrees: 9 o'clock is 90 / 360 = 25
    // %, and the top, used for the move, is 50 %.
    QCOMPARE(gauge.value(), 25.0);
    QMouseEvent move(QEvent::MouseMove, QPointF(100, 10), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&gauge, &move);
    QCOMPARE(gauge.value(), 50.0);
    QTest::mouseRelease(&gauge, Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
    QVERIFY(!gauge.isPressed());
    // After the release this move would mean 75 %, but the value stays at 50.
    QMouseEvent after(QEvent::MouseMove, QPointF(190, 100), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&gauge, &after);
    QCOMPARE(gauge.value(), 50.0);
    // One signal for the press and one for the drag. The release is at the point already reached
    // and adds none.
    QCOMPARE(spy.count(), 2);
}

// The signal carries the value the gauge stores, not the request.
void tst_QtRangeIndicators::gaugeEmitsStoredValue()
{
    QtGaugeProgress gauge;
    QSignalSpy spy(&gauge, &QtGaugeProgress::valueChanged);

    gauge.setValue(150.0);
    QCOMPARE(gauge.value(), 100.0);
    QCOMPARE(spy.count(), 1);
    // takeFirst() also removes the record, so each later count starts from 0.
    QCOMPARE(spy.takeFirst().first().toInt(), 100);

    gauge.setValue(150.0); // stays at the maximum: nothing changed, nothing sent
    QCOMPARE(spy.count(), 0);

    gauge.setValue(-20);
    QCOMPARE(gauge.value(), 0.0);
    QCOMPARE(spy.takeFirst().first().toInt(), 0);

    // The int in the signal is cut off and not rounded: 33.9 is sent as 33, while the gauge keeps
    // the fraction.
    gauge.setValue(33.9);
    QCOMPARE(spy.takeFirst().first().toInt(), 33);

    gauge.setValue(33.9);
    QCOMPARE(spy.count(), 0);
}

void tst_QtRangeIndicators::gaugeHoverAnimation()
{
    QtGaugeProgress gauge;
    QPropertyAnimation *animation = gauge.hoverAnimation();
    QCOMPARE(animation->duration(), 200);
    QCOMPARE(animation->startValue(), QVariant(0));
    QCOMPARE(animation->endValue(), QVariant(7));

    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&gauge, &enter);
    QVERIFY(gauge.isHover());
    // The animation moves on only while the event loop runs, so the macro keeps polling until the
    // radius has gone from 85 to 78. The inner radius stays 4 smaller, at 74.
    QTRY_COMPARE(gauge.coverRadius(), 78);
    QCOMPARE(gauge.innerRadius(), 74);
    // Waits for the end so that no further animation step mixes with the direct call below.
    QTRY_COMPARE(animation->state(), QAbstractAnimation::Stopped);
    // One more step past the end must not shrink the radius further. The argument is an empty
    // variant, so the limit does not rest on the animated value.
    gauge.updateRadius(QVariant());
    QCOMPARE(gauge.coverRadius(), 78); // smallest

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&gauge, &leave);
    QVERIFY(!gauge.isHover());
    // Leaving runs the way back: the radius grows to 85, where a further step is again without
    // effect.
    QTRY_COMPARE(gauge.coverRadius(), 85);
    QCOMPARE(gauge.innerRadius(), 81);
    QTRY_COMPARE(animation->state(), QAbstractAnimation::Stopped);
    gauge.updateRadius(QVariant());
    QCOMPARE(gauge.coverRadius(), 85); // largest
}

void tst_QtRangeIndicators::gaugePaintsProgressAndPointer()
{
    QtGaugeProgress gauge;
    gauge.resize(200, 200);
    QImage image = renderWidget(gauge); // value 40 of 0..100: 144 degrees from 6 o'clock

    const QColor progress(214, 77, 84);
    const QColor progressBack(50, 50, 50);
    QCOMPARE(pixel(image, 10, 100), progress);      // 9 o'clock, on the ring
    QCOMPARE(pixel(image, 190, 100), progressBack); // 3 o'clock
    // About 3 degrees past 6 o'clock, which shows that the ring starts at the bottom and fills
    // clockwise.
    QCOMPARE(pixel(image, 95, 190), progress);      // just past the start at 6 o'clock
    QCOMPARE(pixel(image, 100, 10), progressBack);  // 12 o'clock is 180 degrees
    // 83 from the centre, between the inner radius of 81 and the cover radius of 85, so only the
    // cover circle shows here.
    QCOMPARE(pixel(image, 100, 17), QColor(30, 30, 30)); // cover circle inside the ring
    // About 51 from the centre in the direction of 144 degrees. The mirrored point at x 130 has no
    // pointer and shows the inner disc.
    QCOMPARE(pixel(image, 70, 59), progress);       // the pointer disc at 144 degrees
    QCOMPARE(pixel(image, 130, 59), QColor(64, 64, 64));

    gauge.setShowPointer(false);
    image = renderWidget(gauge);
    QCOMPARE(pixel(image, 70, 59), QColor(64, 64, 64));

    gauge.setPointerStyle(QtGaugeProgress::PointerTriangle);
    gauge.setShowPointer(true);
    // At the minimum the pointer is turned to 6 o'clock, so its tip lies straight below the
    // centre. The sampled point is 10 short of the inner radius of 81.
    gauge.setValue(0);
    image = renderWidget(gauge);
    QCOMPARE(pixel(image, 100, 100 + 81 - 10), progress); // tip area pointing down
}

// Supplies main() with the application object the widgets, events and animation need; the moc
// include has to follow the class definition.
QTEST_MAIN(tst_QtRangeIndicators)
#include "tst_QtRangeIndicators.moc"
