// Colour picker: wheel and bar geometry by pixel probes, picking, the panel's colour flow and
// the custom colour file.
#include <UICustomColorCircle.h>
#include <UICustomColorSlider.h>
#include <UICustomColorViewWidget.h>
#include <UICustomColorWidget.h>
#include <UICustomCustomColorOperator.h>
#include <UICustomSpinBox.h>

#include <CustomStyleConfig.h>
#include <Screenshot.h>

#include <QDir>
#include <QDomDocument>
#include <QLabel>
#include <QDragEnterEvent>
#include <QFile>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace {

// Renders without DrawWindowBackground, so pixels the widget does not paint keep the given colour
// and a probe can tell them apart.
QImage renderOver(QWidget *widget, const QColor &background)
{
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(background);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Compares red, green and blue separately and ignores alpha; the tolerance absorbs antialiasing
// and gradient rounding.
bool near(const QColor &a, const QColor &b, int tolerance)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

QString describe(const QColor &c)
{
    return QStringLiteral("(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

// Replaces the colour file in the working directory. A failing QVERIFY returns from this helper
// only, so the calling test still runs on.
void writeFile(const QByteArray &content)
{
    QFile file(UICustomCustomColorOperator::m_cFileName);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// A missing file and an empty one both give an empty array.
QByteArray readFile()
{
    QFile file(UICustomCustomColorOperator::m_cFileName);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Builds a valid colour file in which entry i has red i + offset, green 100 + i and blue 3, so
// each entry reveals its position. With offset 20, entry 2 is (22, 102, 3).
QByteArray colorFile(int count, int offset = 0)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CustomColor>\n";
    for (int i = 0; i < count; ++i)
        xml += QStringLiteral("    <Color red=\"%1\" green=\"%2\" blue=\"3\"/>\n").arg(i + offset).arg(100 + i).toUtf8();
    return xml + "</CustomColor>\n";
}

// Reads a colour file independently of the class under test. Invalid XML gives an empty list, so
// the callers' size checks catch it.
QList<QColor> parseColors(const QByteArray &xml)
{
    QList<QColor> colors;
    QDomDocument document;
    if (!document.setContent(xml))
        return colors;
    const QDomNodeList nodes = document.documentElement().elementsByTagName(QStringLiteral("Color"));
    for (int i = 0; i < nodes.count(); ++i) {
        const QDomElement e = nodes.at(i).toElement();
        colors << QColor(e.attribute("red").toInt(), e.attribute("green").toInt(), e.attribute("blue").toInt());
    }
    return colors;
}

// Leaves the button down, so moveTo() can continue the drag and a test has to send the release
// itself.
void press(QWidget *widget, const QPoint &point)
{
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, point);
}

// Builds the event by hand with the left button held. It goes straight to the widget without a hit
// test, so points outside its area also arrive, as they do while a real drag has the mouse
// grabbed.
void moveTo(QWidget *widget, const QPoint &point)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(point), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// A drag of a colour onto a widget, through the application's drag dispatch.
void dropColor(QWidget *target, const QColor &color)
{
    // The events keep only a pointer to the mime data, so it must outlive all three of them.
    QMimeData mime;
    mime.setColorData(color);
    const QPoint at(target->width() / 2, target->height() / 2);
    QDragEnterEvent enter(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // QApplication remembers the widget that accepted the enter event and passes the move and the
    // drop to it, so the order matters; if the enter is refused, the drop reaches nobody.
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

} // namespace

// Two things outlive a single test: the colour file, which init() removes, and the shared style
// configuration, which wheelPixels() changes. Functions ending in _data supply the rows for the
// test of the same name.
class tst_ColorPicker : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void wheelGeometry_data();
    void wheelGeometry();
    void wheelPixels();
    void wheelHuePicks_data();
    void wheelHuePicks();
    void wheelBoundaries();
    void wheelDragModes();
    void wheelAchromatic();

    void barPixels();
    void barInput();
    void sliderRowCoupling();

    void panelFlow();
    void panelAchromaticKeepsHueRow();
    void panelRowEdits();
    void panelButtons();

    void customColorsLoad_data();
    void customColorsLoad();
    void customColorsAddAndSelect();
    void customColorsAddWithoutSelection();
    void customColorsDrop();
    void customColorsFailedWriteKeepsOldFile();
    void customColorsExtraEntriesIgnored();

    void screenshot();
};

// Qt Test runs this before each test function and each data row. A panel reads the colour file
// when it is built, so a leftover file would change its swatches.
void tst_ColorPicker::init()
{
    QFile::remove(UICustomCustomColorOperator::m_cFileName);
}

void tst_ColorPicker::wheelGeometry_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("ring");
    QTest::addColumn<int>("side");
    QTest::addColumn<QRect>("field");
    // 300: cx = cy = 149, r = 150, e = 37, inner square 36..261, s = 159, A = B = 69.
    QTest::newRow("300 x 300") << QSize(300, 300) << 37 << 159 << QRect(QPoint(71, 71), QPoint(225, 225));
    // 200 x 300: cx = 99, cy = 149, r = 100, e = 25, inner 24..173 / 74..223, s = 106.
    QTest::newRow("200 x 300") << QSize(200, 300) << 25 << 106 << QRect(QPoint(47, 97), QPoint(148, 198));
    // 250: cx = cy = 124, r = 125, e = 31, inner 30..217, s = 132, A = B = 57.
    QTest::newRow("250 x 250") << QSize(250, 250) << 31 << 132 << QRect(QPoint(59, 59), QPoint(186, 186));
}

void tst_ColorPicker::wheelGeometry()
{
    QFETCH(QSize, size);
    QFETCH(int, ring);
    QFETCH(int, side);
    QFETCH(QRect, field);
    UICustomColorCircle circle(nullptr);
    // Before any resize the ring has its starting width of 30, not a derived one.
    QCOMPARE(circle.ringWidth(), 30);
    circle.resize(size);
    // Qt delivers the resize event of a hidden widget when it is shown, so the geometry is read
    // after show().
    circle.show();
    QCOMPARE(circle.ringWidth(), ring);
    QCOMPARE(circle.fieldSide(), side);
    QCOMPARE(circle.fieldRect(), field);
    QCOMPARE(circle.fieldRect().width(), side - 4);
}

void tst_ColorPicker::wheelPixels()
{
    // Fixes the colour of the gap between ring and field, so it can be probed. The configuration
    // is a shared instance, and the setting stays for later tests.
    CustomStyleConfig::getInstance()->setNormalBackgroundColor(QColor(40, 40, 40));
    UICustomColorCircle circle(nullptr);
    circle.resize(300, 300);
    circle.show();
    // Full red puts both markers at known places: hue 0 at 3 o'clock, and full saturation and
    // value at the field's top right corner.
    circle.setCurrentColor(QColor::fromHsv(0, 255, 255));
    const QImage image = renderOver(&circle, Qt::white);

    struct Probe
    {
        QPoint at;
        QColor expected;
        int tolerance;
    };
    // Ring middle radius 131 around (149, 149); hues run counter-clockwise from 3 o'clock.
    const Probe probes[] = {
        {QPoint(149 + 131, 149 + 12), QColor(255, 0, 30), 40},   // just below 3 o'clock: red
        {QPoint(149 - 65, 149 - 113), QColor(0, 255, 0), 40},    // 120 degrees: green
        {QPoint(149 - 65, 149 + 113), QColor(0, 0, 255), 40},    // 240 degrees: blue
        {QPoint(149 - 131, 149), QColor(0, 255, 255), 40},       // 180 degrees: cyan
        {QPoint(149, 149 - 131), QColor(128, 255, 0), 40},       // 90 degrees: yellow-green
        {QPoint(149 + 80, 149 + 60), QColor(40, 40, 40), 2},    // inside the ring, outside the field
        {QPoint(0, 0), QColor(Qt::white), 0},                    // outside the wheel
        {QPoint(73, 73), QColor(255, 255, 255), 12},             // field top left: white
        {QPoint(223, 73), QColor(255, 0, 0), 12},                // field top right: the hue
        {QPoint(140, 223), QColor(0, 0, 0), 12},                 // field bottom: black
        {QPoint(148, 75), QColor(255, 128, 128), 15},            // half saturation, full value
    };
    for (const Probe &probe : probes) {
        const QColor got = image.pixelColor(probe.at);
        // The message names the point and both colours, because the row of a failing probe would
        // otherwise be unknown.
        QVERIFY2(near(got, probe.expected, probe.tolerance),
                 qPrintable(QStringLiteral("at %1,%2 got %3 expected %4")
                                .arg(probe.at.x()).arg(probe.at.y()).arg(describe(got), describe(probe.expected))));
    }
    // Markers: the hue marker sits on the ring at 3 o'clock, the value marker at the top right
    // of the field; both are black rings of radius e / 5 = 7.
    QCOMPARE(circle.hueMarkerCentre(), QPoint(280, 149));
    // The value marker is placed by offsets of up to 155 from the left and bottom edges, so full
    // saturation and value land one pixel outside the inclusive field, at (226, 70).
    QCOMPARE(circle.valueMarkerCentre(), QPoint(71 + 155, 225 - 155));
    QVERIFY(near(image.pixelColor(280 - 7, 149), Qt::black, 60));
    // 15 pixels inwards is beyond the marker's radius but still on the ring, so the ring's own
    // colour shows.
    QVERIFY(!near(image.pixelColor(280 - 15, 149), Qt::black, 60));
}

void tst_ColorPicker::wheelHuePicks_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("hue");
    QTest::newRow("3 o'clock") << QPoint(280, 149) << 0;
    // One pixel below the axis is about 359.6 degrees, which rounds to 360 rather than wrapping to
    // 0.
    QTest::newRow("just below 3 o'clock") << QPoint(280, 150) << 360;
    QTest::newRow("12 o'clock") << QPoint(149, 18) << 90;
    QTest::newRow("9 o'clock") << QPoint(18, 149) << 180;
    QTest::newRow("6 o'clock") << QPoint(149, 280) << 270;
}

void tst_ColorPicker::wheelHuePicks()
{
    QFETCH(QPoint, point);
    QFETCH(int, hue);
    UICustomColorCircle circle(nullptr);
    circle.resize(300, 300);
    circle.show();
    // Starts from a hue that no row picks, so an unchanged hue cannot pass as a successful pick.
    circle.setCurrentColor(QColor::fromHsv(200, 255, 255));
    QSignalSpy changed(&circle, &UICustomColorCircle::colorChanged);
    QCOMPARE(circle.getHValue(point), hue);
    press(&circle, point);
    // The press already picks a colour, without waiting for a move or a release.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(circle.dragMode(), 1);
    QCOMPARE(circle.hue(), hue);
    // 360 is stored by the colour as 0 (red).
    QCOMPARE(circle.getCurrentColor(), QColor::fromHsv(hue % 360, 255, 255));
    QTest::mouseRelease(&circle, Qt::LeftButton, Qt::NoModifier, point);
    QCOMPARE(circle.dragMode(), 0);
    // The release reports the colour once more and ends the drag.
    QCOMPARE(changed.count(), 2);
}

void tst_ColorPicker::wheelBoundaries()
{
    UICustomColorCircle circle(nullptr);
    circle.resize(300, 300);
    circle.show();
    QSignalSpy changed(&circle, &UICustomColorCircle::colorChanged);
    // Distance exactly r - e = 113 and exactly r = 150 from (149, 149).
    press(&circle, QPoint(149 + 113, 149));
    press(&circle, QPoint(149 + 150, 149));
    // Corner: outside ring and field.
    press(&circle, QPoint(2, 2));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(circle.dragMode(), 0);
    // Just inside the ring on both edges.
    press(&circle, QPoint(149 + 114, 149));
    QCOMPARE(changed.count(), 1);
    press(&circle, QPoint(149 + 149, 149));
    QCOMPARE(changed.count(), 2);
    // Field edges are included.
    press(&circle, QPoint(71, 71));
    QCOMPARE(circle.dragMode(), 2);
    press(&circle, QPoint(225, 225));
    QCOMPARE(circle.dragMode(), 2);
    QCOMPARE(changed.count(), 4);
}

void tst_ColorPicker::wheelDragModes()
{
    UICustomColorCircle circle(nullptr);
    circle.resize(300, 300);
    circle.show();
    // Medium saturation and value, so that a hue drag which touched them would show.
    circle.setCurrentColor(QColor::fromHsv(0, 128, 128));
    QSignalSpy changed(&circle, &UICustomColorCircle::colorChanged);

    // From the ring into the field: still the hue.
    press(&circle, QPoint(280, 149));
    // The point lies inside the field but straight above the centre; the ring drag reads its
    // direction, which is 90 degrees.
    moveTo(&circle, QPoint(149, 100));
    QCOMPARE(circle.dragMode(), 1);
    QCOMPARE(circle.hue(), 90);
    QTest::mouseRelease(&circle, Qt::LeftButton, Qt::NoModifier, QPoint(149, 100));
    // Press, move and release have each reported once.
    QCOMPARE(changed.count(), 3);
    QCOMPARE(circle.getCurrentColor(), QColor::fromHsv(90, 128, 128));

    // From the field out beyond it: clamped saturation and value.
    press(&circle, QPoint(148, 148));
    QCOMPARE(circle.dragMode(), 2);
    // Far right and above the field: saturation and value are both clamped to 255. The next point,
    // left of and below it, clamps both to 0.
    moveTo(&circle, QPoint(290, 5));
    QCOMPARE(circle.getCurrentColor(), QColor::fromHsv(90, 255, 255));
    moveTo(&circle, QPoint(-20, 299));
    QCOMPARE(circle.getCurrentColor(), QColor::fromHsv(90, 0, 0).toHsv());
    // x = 71 + 155 is full saturation and y = 225 is value 0, so the release sets the colour from
    // its own position too.
    QTest::mouseRelease(&circle, Qt::LeftButton, Qt::NoModifier, QPoint(71 + 155, 225));
    QCOMPARE(circle.getCurrentColor(), QColor::fromHsv(90, 255, 0));

    // Hovering without a press does nothing.
    const int before = changed.count();
    // No button is held and the last release ended the drag, so the move has no mode to act in.
    QMouseEvent hover(QEvent::MouseMove, QPointF(150, 150), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&circle, &hover);
    QCOMPARE(changed.count(), before);

    // The centre of the wheel has no direction: the hue stays.
    press(&circle, QPoint(280, 149));
    moveTo(&circle, QPoint(149, 149));
    QCOMPARE(circle.hue(), 0);
}

void tst_ColorPicker::wheelAchromatic()
{
    UICustomColorCircle circle(nullptr);
    circle.resize(300, 300);
    circle.show();
    circle.setCurrentColor(QColor(128, 128, 128));
    // Qt reports hue -1 for a grey, and the wheel keeps it instead of replacing it with red.
    QCOMPARE(circle.hue(), -1);
    // Marker at -1 degrees: a hair below 3 o'clock.
    QCOMPARE(circle.hueMarkerCentre(), QPoint(279, 151));
    // Without a hue, a pick in the field still gives a grey, so red and blue stay equal.
    press(&circle, QPoint(200, 100));
    QCOMPARE(circle.getCurrentColor().hsvHue(), -1);
    QCOMPARE(circle.getCurrentColor().red(), circle.getCurrentColor().blue());
    // A pick on the ring supplies the missing hue, and the field pick after it keeps the 90.
    press(&circle, QPoint(149, 18));
    press(&circle, QPoint(200, 100));
    QCOMPARE(circle.getCurrentColor().hsvHue(), 90);
}

void tst_ColorPicker::barPixels()
{
    UICustomColorSliderItem bar(nullptr);
    bar.resize(200, 30);
    bar.setStartColor(QColor(0, 0, 255));
    bar.setEndColor(QColor(255, 0, 0));
    // The handle stands in the middle, clear of the two end probes.
    bar.setCurrentValue(50);
    QImage image = renderOver(&bar, Qt::black);
    QVERIFY(near(image.pixelColor(10, 10), QColor(0, 0, 255), 20));
    QVERIFY(near(image.pixelColor(189, 10), QColor(255, 0, 0), 20));
    QCOMPARE(image.pixelColor(100, 2), QColor(Qt::black)); // inside the frame, above the bar
    QVERIFY(image.pixelColor(100, 1).red() > 60); // frame top (half covered by the 1 px pen)
    // Handle: apex at x = 50 / 100 * 186 + 7 = 100, y 19; base at y 29.
    QVERIFY(near(image.pixelColor(100, 26), QColor(220, 220, 220), 10));
    QVERIFY(near(image.pixelColor(100, 23), QColor(220, 220, 220), 30));
    // Ten pixels left of the apex is outside the handle, so the background shows.
    QCOMPARE(image.pixelColor(90, 26), QColor(Qt::black));

    // Hue mode: magenta over the last sixth.
    bar.setHVisible(true);
    bar.update();
    image = renderOver(&bar, Qt::black);
    QVERIFY(near(image.pixelColor(10, 10), QColor(255, 0, 0), 30));
    // The last sixth starts at 7 + 186 x 5 / 6 = 162, so x = 180 lies in it.
    QVERIFY(near(image.pixelColor(180, 10), QColor(255, 0, 255), 10));
    // 62 is a third of the 186 pixel bar, which is 120 degrees: green.
    QVERIFY(near(image.pixelColor(7 + 62, 10), QColor(0, 255, 0), 30));
}

void tst_ColorPicker::barInput()
{
    UICustomColorSliderItem bar(nullptr);
    bar.resize(200, 30);
    QSignalSpy changed(&bar, &UICustomColorSliderItem::changedValue);

    // In the grey frame but outside bar and handle: nothing.
    press(&bar, QPoint(4, 2));
    // Below the bar only the handle reacts, and at value 0 it stands at x 7, far from x 100.
    press(&bar, QPoint(100, 17));
    QCOMPARE(changed.count(), 0);
    QVERIFY(!bar.isPressed());

    // On the handle below the bar (handle at x 7 for value 0): starts a drag.
    press(&bar, QPoint(7, 25));
    QVERIFY(bar.isPressed());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.last().at(0).toInt(), 0);
    // (100 - 7) / 186 x 100 = 50. Once the drag has begun, the height of the pointer no longer
    // matters.
    moveTo(&bar, QPoint(100, 25));
    moveTo(&bar, QPoint(100, 25));
    QCOMPARE(changed.count(), 3); // every move, also unchanged
    QCOMPARE(changed.last().at(0).toInt(), 50);
    // Positions past either end are clamped, to 100 here and to 0 for the release at x -50.
    moveTo(&bar, QPoint(400, 0));
    QCOMPARE(bar.getCurrentValue(), 100);
    // The release sets the value from its own position before the drag ends, so it counts as the
    // fifth signal.
    QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(-50, 0));
    QCOMPARE(bar.getCurrentValue(), 0);
    QVERIFY(!bar.isPressed());
    QCOMPARE(changed.count(), 5);

    // After the release, moves do nothing.
    moveTo(&bar, QPoint(100, 10));
    QCOMPARE(changed.count(), 5);

    // On the bar.
    press(&bar, QPoint(192, 14));
    QCOMPARE(bar.getCurrentValue(), 99);
}

void tst_ColorPicker::sliderRowCoupling()
{
    UICustomColorSlider row(nullptr);
    // The bar itself always works in 0 to 100, and the row converts to its own range.
    row.setValueRange(0, 255);
    QCOMPARE(row.tagLabel()->width(), 40);
    row.sliderItem()->resize(200, 30);
    QSignalSpy changed(&row, &UICustomColorSlider::valueChanged);
    press(row.sliderItem(), QPoint(100, 10));
    QCOMPARE(changed.count(), 1);
    // After a pick on the bar the signal carries the bar position, not the row's value, so a
    // receiver has to ask getCurrentValue() for the converted number.
    QCOMPARE(changed.first().at(0).toInt(), 50); // the bar position
    QCOMPARE(row.getCurrentValue(), 127);        // 255 * 50 / 100
    QTest::mouseRelease(row.sliderItem(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));

    row.setCurrentValue(200);
    QCOMPARE(row.getCurrentValue(), 200);
    // 200 x 100 / 255 = 78.4, cut to 78.
    QCOMPARE(row.sliderItem()->getCurrentValue(), 78);
    // Values outside 0 to 255 are ignored rather than clamped, so 200 stays.
    row.setCurrentValue(256);
    row.setCurrentValue(-1);
    QCOMPARE(row.getCurrentValue(), 200);

    // The spin box takes effect when editing finishes.
    QWidget window;
    row.setParent(&window);
    window.show();
    // Keyboard focus takes effect only in the active window, and the spin box needs it to finish
    // editing properly.
    QApplication::setActiveWindow(&window);
    row.spinBox()->setFocus();
    changed.clear();
    // Selects the old text so that the typed digits replace it instead of being added to it.
    QTest::keyClick(row.spinBox(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(row.spinBox(), QStringLiteral("12"));
    QCOMPARE(changed.count(), 0);
    QTest::keyClick(row.spinBox(), Qt::Key_Return);
    QCOMPARE(changed.count(), 1);
    // From the spin box the signal carries the typed value itself; as a bar position it would be
    // 4.
    QCOMPARE(changed.first().at(0).toInt(), 12);
    // Both objects live on the stack and window is destroyed first. As its child, row would be
    // deleted by it and then destroyed a second time, so it is detached here.
    row.setParent(nullptr);
}

void tst_ColorPicker::panelFlow()
{
    UICustomColorWidget panel(nullptr);
    QCOMPARE(panel.getCurrentColor(), QColor(0, 0, 0));
    // The wheel has the size used in the wheel tests, so their pixel positions are valid in the
    // panel as well.
    QCOMPARE(panel.colorCircle()->size(), QSize(300, 300));
    QCOMPARE(panel.currentColorView()->size(), QSize(120, 120));
    QCOMPARE(panel.customColorView(13)->size(), QSize(70, 30));
    QVERIFY(panel.customColorView(0)->acceptDrops());

    panel.setCurrentColor(QColor(10, 150, 200));
    QCOMPARE(panel.getCurrentColor(), QColor(10, 150, 200));
    QCOMPARE(panel.currentColorView()->getCurrentColor(), QColor(10, 150, 200));
    // The wheel hands its colour back through HSV.
    QCOMPARE(panel.colorCircle()->getCurrentColor(), QColor::fromHsv(QColor(10, 150, 200).hsvHue(), QColor(10, 150, 200).hsvSaturation(), 200));
    const QColor c(10, 150, 200);
    // The rows are indexed red, green, blue, hue, saturation, value.
    const int expected[] = {10, 150, 200, c.hsvHue(), c.hsvSaturation(), c.value()};
    for (int i = 0; i < 6; ++i)
        QCOMPARE(panel.slider(i)->getCurrentValue(), expected[i]);
    // Each bar runs through its own component while the others keep the current colour, so red
    // goes from (0, 150, 200) to (255, 150, 200).
    QCOMPARE(panel.slider(0)->sliderItem()->startColor(), QColor(0, 150, 200));
    QCOMPARE(panel.slider(0)->sliderItem()->endColor(), QColor(255, 150, 200));
    QCOMPARE(panel.slider(4)->sliderItem()->startColor(), QColor::fromHsv(c.hsvHue(), 0, c.value()));
    QCOMPARE(panel.slider(5)->sliderItem()->endColor(), QColor::fromHsv(c.hsvHue(), c.hsvSaturation(), 255));

    // A pick on the ring changes the hue of the current colour everywhere.
    press(panel.colorCircle(), QPoint(280, 149));
    // Only the hue is taken from the ring; saturation and value come from the colour set before.
    const QColor picked = QColor::fromHsv(0, c.hsvSaturation(), c.value());
    QCOMPARE(panel.getCurrentColor(), picked);
    QCOMPARE(panel.currentColorView()->getCurrentColor(), picked);
    // The red, green and blue rows follow a hue pick too, since the panel passes the new colour to
    // all its parts.
    QCOMPARE(panel.slider(0)->getCurrentValue(), picked.red());
    QCOMPARE(panel.slider(3)->getCurrentValue(), 0);
}

void tst_ColorPicker::panelAchromaticKeepsHueRow()
{
    UICustomColorWidget panel(nullptr);
    panel.setCurrentColor(QColor::fromHsv(200, 100, 100));
    panel.setCurrentColor(QColor(90, 90, 90));
    // A grey has no hue, so row 3 keeps 200, and the user does not lose the hue by passing through
    // grey, while the wheel goes to -1.
    QCOMPARE(panel.slider(3)->getCurrentValue(), 200);
    QCOMPARE(panel.slider(4)->getCurrentValue(), 0);
    QCOMPARE(panel.slider(5)->getCurrentValue(), 90);
    QCOMPARE(panel.colorCircle()->hue(), -1);
}

void tst_ColorPicker::panelRowEdits()
{
    UICustomColorWidget panel(nullptr);
    panel.show();
    QApplication::setActiveWindow(&panel);
    panel.setCurrentColor(QColor(10, 20, 30));

    UICustomIntSpinBox *red = panel.slider(0)->spinBox();
    red->setFocus();
    QTest::keyClick(red, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(red, QStringLiteral("250"));
    // Typing alone changes nothing; otherwise the intermediate values 2 and 25 would pass through
    // the panel as colours.
    QCOMPARE(panel.getCurrentColor(), QColor(10, 20, 30));
    QTest::keyClick(red, Qt::Key_Return);
    QCOMPARE(panel.getCurrentColor(), QColor(250, 20, 30));
    // QColor's comparison also looks at the colour model, so an RGB and an HSV colour are unequal
    // even when they look the same; rgb() brings both to one form.
    QCOMPARE(panel.colorCircle()->getCurrentColor().rgb(), QColor::fromHsv(QColor(250, 20, 30).hsvHue(), QColor(250, 20, 30).hsvSaturation(), 250).rgb());
    // An edit of red recolours the other bars: green now starts at (250, 0, 30).
    QCOMPARE(panel.slider(1)->sliderItem()->startColor(), QColor(250, 0, 30));

    UICustomIntSpinBox *value = panel.slider(5)->spinBox();
    value->setFocus();
    QTest::keyClick(value, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(value, QStringLiteral("125"));
    QTest::keyClick(value, Qt::Key_Return);
    // Only the value is compared, as the way back through whole-number HSV can shift the other
    // components a little.
    QCOMPARE(panel.getCurrentColor().value(), 125);
    QCOMPARE(panel.slider(5)->getCurrentValue(), 125);
}

void tst_ColorPicker::panelButtons()
{
    UICustomColorWidget panel(nullptr);
    panel.show();
    QSignalSpy ok(&panel, &UICustomColorWidget::clickedOKButton);
    QSignalSpy cancel(&panel, &UICustomColorWidget::clickedCannelButton);
    QPushButton *okButton = nullptr;
    QPushButton *cancelButton = nullptr;
    QPushButton *addButton = nullptr;
    // The buttons are found by caption, so the strings must match the panel's own texts exactly,
    // "Cannel" included.
    for (QPushButton *button : panel.findChildren<QPushButton *>()) {
        if (button->text() == QLatin1String("OK"))
            okButton = button;
        else if (button->text() == QLatin1String("Cannel"))
            cancelButton = button;
        else if (button->text() == QLatin1String("AddToCustom"))
            addButton = button;
    }
    QVERIFY(okButton && cancelButton && addButton);
    QCOMPARE(okButton->size(), QSize(120, 30));
    QTest::mouseClick(okButton, Qt::LeftButton);
    QTest::mouseClick(cancelButton, Qt::LeftButton);
    QCOMPARE(ok.count(), 1);
    QCOMPARE(cancel.count(), 1);
    // Neither button closes the panel; whoever receives the signals decides that.
    QVERIFY(panel.isVisible());

    // The current swatch drags its colour out instead of selecting anything.
    panel.setCurrentColor(Qt::red);
    press(panel.currentColorView(), QPoint(60, 60));
    QCOMPARE(panel.getCurrentColor(), QColor(Qt::red));
}

void tst_ColorPicker::customColorsLoad_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("loaded");
    QTest::newRow("three colours") << colorFile(3) << 3;
    // The entry itself is readable, so the refusal comes from the root element's name.
    QTest::newRow("wrong root") << QByteArray("<?xml version=\"1.0\"?><Colors><Color red=\"1\"/></Colors>") << 0;
    QTest::newRow("not XML") << QByteArray("red=1,green=2") << 0;
    QTest::newRow("empty file") << QByteArray() << 0;
}

void tst_ColorPicker::customColorsLoad()
{
    QFETCH(QByteArray, content);
    QFETCH(int, loaded);
    // The file must be there before the panel is built, because the constructor loads it.
    writeFile(content);
    UICustomColorWidget panel(nullptr);
    for (int i = 0; i < UICustomColorWidget::CustomColorCount; ++i) {
        const QColor color = panel.customColorView(i)->getCurrentColor();
        // Swatches beyond the loaded entries hold an invalid colour, which is different from
        // black.
        if (i < loaded)
            QCOMPARE(color, QColor(i, 100 + i, 3));
        else
            QVERIFY(!color.isValid());
    }

    // Attributes missing or out of range.
    writeFile("<CustomColor><Color red=\"300\" blue=\"x\"/><Other green=\"-5\"/></CustomColor>");
    QList<QColor> colors;
    UICustomCustomColorOperator store;
    store.loadCustomColors(colors);
    QCOMPARE(colors, QList<QColor>({QColor(255, 0, 0), QColor(0, 0, 0)}));
}

void tst_ColorPicker::customColorsAddAndSelect()
{
    writeFile(colorFile(2));
    UICustomColorWidget panel(nullptr);
    panel.show();
    UICustomColorViewWidget *second = panel.customColorView(1);
    UICustomColorViewWidget *fifth = panel.customColorView(4);
    // A press on a filled swatch selects it and makes its colour the current one.
    press(second, QPoint(10, 10));
    QVERIFY(second->getSelected());
    QCOMPARE(panel.getCurrentColor(), QColor(1, 101, 3));
    // Selection is exclusive, and a swatch without a colour can be selected as a target too.
    press(fifth, QPoint(10, 10));
    QVERIFY(!second->getSelected());
    QVERIFY(fifth->getSelected());

    // Set after the selection, because a press on a swatch can itself change the current colour.
    panel.setCurrentColor(QColor(9, 8, 7));
    for (QPushButton *button : panel.findChildren<QPushButton *>()) {
        if (button->text() == QLatin1String("AddToCustom"))
            QTest::mouseClick(button, Qt::LeftButton);
    }
    QCOMPARE(fifth->getCurrentColor(), QColor(9, 8, 7));

    const QByteArray xml = readFile();
    QVERIFY(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    QVERIFY(xml.contains("\n    <Color "));
    QDomDocument document;
    QVERIFY(document.setContent(xml));
    QCOMPARE(document.documentElement().tagName(), QStringLiteral("CustomColor"));
    const QList<QColor> colors = parseColors(xml);
    // All 14 swatches are saved, not just the filled ones, so positions survive a reload.
    QCOMPARE(colors.size(), 14);
    QCOMPARE(colors.at(0), QColor(0, 100, 3));
    QCOMPARE(colors.at(1), QColor(1, 101, 3));
    QCOMPARE(colors.at(4), QColor(9, 8, 7));
    // An invalid QColor reports 0 for its components, so after a reload this swatch is a real
    // black.
    QCOMPARE(colors.at(13), QColor(0, 0, 0)); // never set: written as black

    // A new panel reads what was written.
    UICustomColorWidget again(nullptr);
    QCOMPARE(again.customColorView(4)->getCurrentColor(), QColor(9, 8, 7));
}

void tst_ColorPicker::customColorsAddWithoutSelection()
{
    writeFile(colorFile(14, 20));
    UICustomColorWidget panel(nullptr);
    panel.setCurrentColor(QColor(1, 1, 1));
    // Nothing is selected, so the colour has no target and the 14 stored entries must stay as they
    // were.
    panel.onClickedAddCustomColor();
    const QList<QColor> colors = parseColors(readFile());
    QCOMPARE(colors.size(), 14);
    for (int i = 0; i < 14; ++i)
        QCOMPARE(colors.at(i), QColor(20 + i, 100 + i, 3));
}

void tst_ColorPicker::customColorsDrop()
{
    UICustomColorWidget panel(nullptr);
    panel.show();
    // init() removed the file, so the one read below can only come from this drop: a drop saves at
    // once, without a button.
    dropColor(panel.customColorView(6), QColor(50, 60, 70));
    QCOMPARE(panel.customColorView(6)->getCurrentColor(), QColor(50, 60, 70));
    const QList<QColor> colors = parseColors(readFile());
    QCOMPARE(colors.size(), 14);
    QCOMPARE(colors.at(6), QColor(50, 60, 70));

    // Dropping on the current swatch is refused.
    dropColor(panel.currentColorView(), QColor(1, 2, 3));
    QVERIFY(panel.currentColorView()->getCurrentColor() != QColor(1, 2, 3));
}

void tst_ColorPicker::customColorsFailedWriteKeepsOldFile()
{
    const QByteArray old = colorFile(14, 40);
    writeFile(old);
    UICustomColorWidget panel(nullptr);
    panel.show();

    // Any write beyond 64 bytes fails (as on a full disk).
    rlimit saved {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Exceeding the file size limit raises SIGXFSZ, which ends the process by default. Ignored, it
    // makes the write fail with an error instead, so this has to come before the limit is lowered.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered; the process may raise it again up to the unchanged hard
    // limit.
    small.rlim_cur = 64;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    dropColor(panel.customColorView(0), QColor(1, 2, 3));
    // Restored before the next check, since a failing QCOMPARE returns at once and would leave the
    // limit in force for the tests that follow.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    // The swatch keeps the new colour in memory although saving failed, and the file still holds
    // the complete old content.
    QCOMPARE(panel.customColorView(0)->getCurrentColor(), QColor(1, 2, 3));
    QCOMPARE(readFile(), old);
    QDir dir(QStringLiteral("."));
    // The pattern also matches names with something added after .xml, so a temporary file left by
    // the failed write would show up.
    QCOMPARE(dir.entryList({QStringLiteral("CustomColor.xml*")}, QDir::Files), QStringList({"CustomColor.xml"}));

    // With room again the next change is written.
    dropColor(panel.customColorView(1), QColor(4, 5, 6));
    const QList<QColor> colors = parseColors(readFile());
    // The colour whose write failed is saved along with the next one, because each save writes the
    // whole set.
    QCOMPARE(colors.at(0), QColor(1, 2, 3));
    QCOMPARE(colors.at(1), QColor(4, 5, 6));
}

void tst_ColorPicker::customColorsExtraEntriesIgnored()
{
    writeFile(colorFile(20));
    UICustomColorWidget panel(nullptr);
    QCOMPARE(panel.customColorView(13)->getCurrentColor(), QColor(13, 113, 3));
    // There are 14 swatches, indices 0 to 13, so asking for number 14 gives a null pointer.
    QVERIFY(!panel.customColorView(14));
    // Saves without changing a colour: the six surplus entries disappear from the file, and the
    // first 14 stay in order.
    panel.onDropSignal();
    const QList<QColor> colors = parseColors(readFile());
    QCOMPARE(colors.size(), 14);
    QCOMPARE(colors.last(), QColor(13, 113, 3));
}

void tst_ColorPicker::screenshot()
{
    writeFile(colorFile(5, 30));
    UICustomColorWidget panel(nullptr);
    panel.setCurrentColor(QColor(40, 160, 220));
    panel.resize(panel.sizeHint());
    panel.show();
    press(panel.customColorView(2), QPoint(5, 5));
    // Pressing the swatch made its colour the current one, so the intended colour is set again
    // while the selection stays visible.
    panel.setCurrentColor(QColor(40, 160, 220));
    QVERIFY(!TestSupport::saveScreenshot(&panel, QStringLiteral("FieldKit_colorpicker")).isEmpty());
}

// The tests create widgets, so this main must set up a QApplication, unlike the appless variant.
QTEST_MAIN(tst_ColorPicker)
#include "tst_ColorPicker.moc"
