// Draws the pictures of the Peripherals tab into the folder given as the only argument (this
// folder): the 42 device button pictures (devicebutton/), the central-control panel pictures
// (control/) and the two navigation icons (mode/). The PNGs are kept in the tree; build the
// target make_peripheral_pictures and run it again after a change here:
//
//     cmake --build build --target make_peripheral_pictures
//     build/bin/make_peripheral_pictures src/Client/Peripherals/resource
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <cstdio>
#include <functional>

namespace {

// Set once by main() before the first picture is drawn; save() resolves its relative paths against
// it.
QString g_root;
// A failed picture is counted and the run goes on, so one run reports each file it could not
// write. main() turns the count into the exit code.
int g_failures = 0;

// Calls the drawing function before it returns, so callers may pass lambdas that capture their
// locals by reference.
void save(const QString &relative, int width, int height, const std::function<void(QPainter &)> &draw)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so the background must be cleared before shapes are drawn
    // over it.
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is written, so all the drawing is
        // finished by then.
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        draw(painter);
    }
    const QString path = QDir(g_root).filePath(relative);
    // Creates the missing folders on the way; a folder that already exists is no error.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        ++g_failures;
    }
}

// A body filled light at the top and dark at the bottom, with a darker outline.
void fillBody(QPainter &p, const QPainterPath &path, const QColor &base, qreal top, qreal bottom)
{
    // The top and bottom are picture coordinates, not taken from the path, so callers pass the
    // vertical extent of the shape. Outside that span the end colours simply continue.
    QLinearGradient gradient(0, top, 0, bottom);
    gradient.setColorAt(0, base.lighter(135));
    gradient.setColorAt(0.55, base);
    gradient.setColorAt(1, base.darker(135));
    p.setPen(QPen(base.darker(160), 1.5));
    p.setBrush(gradient);
    p.drawPath(path);
}

// A soft white shine over the upper part of a body.
void shine(QPainter &p, const QRectF &rect)
{
    // The white fades from alpha 110 at the top of the ellipse to nothing at its bottom, so no
    // lower edge shows.
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, QColor(255, 255, 255, 110));
    gradient.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(gradient);
    p.drawEllipse(rect);
}

// --- Device button: six shapes of 60 x 60 with the caption areas the button uses ---------------

void circle(QPainter &p, const QColor &c)
{
    // The focus at (24, 20) lies up and left of the circle's centre (30, 30), which makes the
    // button look lit from that side. Beyond 34 pixels from it the darkest colour continues to the
    // rim.
    QRadialGradient gradient(24, 20, 34);
    gradient.setColorAt(0, c.lighter(150));
    gradient.setColorAt(0.6, c);
    gradient.setColorAt(1, c.darker(150));
    p.setPen(QPen(c.darker(170), 1.5));
    p.setBrush(gradient);
    p.drawEllipse(QRectF(2, 2, 56, 56));
    shine(p, QRectF(12, 5, 36, 20));
}

void police(QPainter &p, const QColor &c)
{
    // Rays of the light above the plate.
    p.setPen(QPen(c.lighter(120), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(30, 1.5), QPointF(30, 4.5));
    p.drawLine(QPointF(11, 9), QPointF(14, 12));
    p.drawLine(QPointF(49, 9), QPointF(46, 12));
    p.drawLine(QPointF(5, 22), QPointF(9, 22));
    p.drawLine(QPointF(55, 22), QPointF(51, 22));
    // The beacon: a dome on a band.
    QPainterPath dome;
    dome.moveTo(16, 27);
    dome.lineTo(16, 20);
    // The ellipse has its centre at (30, 20), so its 180 degree point is (16, 20), where the line
    // before it ended. The negative sweep goes clockwise over the top to (44, 20); a positive one
    // would bulge downwards.
    dome.arcTo(QRectF(16, 7, 28, 26), 180, -180);
    dome.lineTo(44, 27);
    dome.closeSubpath();
    fillBody(p, dome, c, 7, 27);
    shine(p, QRectF(20, 9, 10, 12));
    // Drawn after the dome because it overlaps it: the dome reaches down to 27 and the band starts
    // at 25, hiding the dome's lower edge.
    QPainterPath band;
    band.addRoundedRect(QRectF(12, 25, 36, 6), 2, 2);
    fillBody(p, band, c.darker(115), 25, 31);
    // The plate that carries the caption: the lower half.
    QPainterPath plate;
    // Starts half a pixel above the band's lower edge at 31 and is drawn last, so no gap opens
    // between the two.
    plate.addRoundedRect(QRectF(2, 30.5, 56, 27.5), 5, 5);
    fillBody(p, plate, c, 30, 58);
}

void bubble(QPainter &p, const QColor &c)
{
    QPainterPath body;
    body.addEllipse(QRectF(3, 1.5, 54, 50));
    QPainterPath tail;
    tail.moveTo(11, 38);
    tail.lineTo(23, 47);
    tail.lineTo(3, 58);
    tail.closeSubpath();
    // Uniting body and tail first gives one outline around both. Filled one after the other, they
    // would show a line where they overlap.
    fillBody(p, body.united(tail), c, 1, 58);
    shine(p, QRectF(13, 4, 34, 18));
}

void bubble2(QPainter &p, const QColor &c)
{
    // A map pin: round head, point at the bottom.
    QPainterPath pin;
    pin.moveTo(30, 58);
    // The two curves mirror each other about x = 30: 22 and 38, 7 and 53. The arc joins them
    // because its ellipse is centred on (30, 24) and runs from (7, 24) over the top to (53, 24).
    pin.cubicTo(22, 46, 7, 36, 7, 24);
    pin.arcTo(QRectF(7, 1.5, 46, 45), 180, -180);
    pin.cubicTo(53, 36, 38, 46, 30, 58);
    pin.closeSubpath();
    fillBody(p, pin, c, 1, 58);
    shine(p, QRectF(15, 4, 30, 16));
}

// Both variants share the box and differ only in the pointer, whose tip is at x = 30 when centred
// and at x = 5 otherwise. The pointer starts at y = 41, inside the box that ends at 43, so the
// union becomes one connected shape.
void message(QPainter &p, const QColor &c, bool centred)
{
    QPainterPath box;
    box.addRoundedRect(QRectF(2, 2, 56, 41), 7, 7);
    QPainterPath pointer;
    if (centred) {
        pointer.moveTo(22, 41);
        pointer.lineTo(38, 41);
        pointer.lineTo(30, 57);
    } else {
        pointer.moveTo(8, 41);
        pointer.lineTo(22, 41);
        pointer.lineTo(5, 57);
    }
    pointer.closeSubpath();
    fillBody(p, box.united(pointer), c, 2, 57);
    // A rounded strip instead of the ellipse of shine(), so the highlight follows the straight top
    // of the box. The white has faded out at 18, before the strip ends at 20.
    QLinearGradient gradient(0, 3, 0, 18);
    gradient.setColorAt(0, QColor(255, 255, 255, 100));
    gradient.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(gradient);
    p.drawRoundedRect(QRectF(5, 4, 50, 16), 5, 5);
}

void deviceButtons()
{
    // Seven colours times the six shapes below make the 42 pictures. Both names go into the file
    // name, as in devicebutton_green_circle.png, so renaming an entry renames its files.
    const QList<QPair<QString, QColor>> colours = {
        {"green", QColor(52, 168, 83)},  {"blue", QColor(41, 121, 222)},   {"red", QColor(222, 45, 45)},
        {"gray", QColor(150, 150, 150)}, {"black", QColor(45, 45, 48)},    {"purple", QColor(135, 75, 205)},
        {"yellow", QColor(236, 172, 0)},
    };
    // The entries share one signature so that the loop can call them alike; message() takes a
    // third argument and is therefore wrapped in two lambdas.
    const QList<QPair<QString, std::function<void(QPainter &, const QColor &)>>> shapes = {
        {"circle", circle},
        {"police", police},
        {"bubble", bubble},
        {"bubble2", bubble2},
        {"msg", [](QPainter &p, const QColor &c) { message(p, c, false); }},
        {"msg2", [](QPainter &p, const QColor &c) { message(p, c, true); }},
    };
    for (const auto &colour : colours) {
        for (const auto &shape : shapes) {
            save(QStringLiteral("devicebutton/devicebutton_%1_%2.png").arg(colour.first, shape.first), 60, 60,
                 [&](QPainter &p) { shape.second(p, colour.second); });
        }
    }
}

// --- Central-control panel ---------------------------------------------------------------------

const QColor kInk(235, 242, 250);
// Shared by the checked navigation button, the arrow buttons and the lamp shade, so a change here
// recolours all of them.
const QColor kAccent(41, 121, 222);

void navigationButton(const QString &name, const QColor &top, const QColor &bottom, const QColor &border)
{
    save(name, 200, 48, [&](QPainter &p) {
        QLinearGradient gradient(0, 0, 0, 48);
        gradient.setColorAt(0, top);
        gradient.setColorAt(1, bottom);
        p.setPen(QPen(border, 2));
        p.setBrush(gradient);
        // A 2 pixel pen reaches 1 pixel to either side of the outline, so a rectangle inset by 1
        // fills the 200 x 48 picture exactly without being clipped.
        p.drawRoundedRect(QRectF(1, 1, 198, 46), 9, 9);
    });
}

void roundButton(QPainter &p, const QColor &top, const QColor &bottom, const QColor &border)
{
    QLinearGradient gradient(0, 2, 0, 58);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    p.setPen(QPen(border, 2));
    p.setBrush(gradient);
    // With the 2 pixel pen the ring reaches from 1 to 59, which leaves one transparent pixel on
    // each side for the smoothed edge.
    p.drawEllipse(QRectF(2, 2, 56, 56));
}

// Sizes follow from the radius. With centre (30, 31) and radius 14, the bar runs from 17.5 above
// the centre to 1.4 above it, that is from y = 13.5 to 29.6, so it sticks out beyond the ring.
void powerSymbol(QPainter &p, const QPointF &centre, qreal radius, const QColor &colour, qreal width)
{
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    const QRectF ring(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    // QPainter counts arcs in sixteenths of a degree, counter-clockwise from three o'clock.
    // Starting at 120 and sweeping 300 ends at 420, which is 60, so the gap lies between 60 and
    // 120 around the top.
    p.drawArc(ring, 120 * 16, 300 * 16); // open at the top, where the bar is
    p.drawLine(centre - QPointF(0, radius * 1.25), centre - QPointF(0, radius * 0.1));
}

// The horizontal stroke alone reads as a minus; the louder variant crosses it at (41, 30) with a
// vertical one of the same length to make a plus.
void speaker(QPainter &p, bool louder)
{
    QPainterPath body;
    body.moveTo(14, 25);
    body.lineTo(21, 25);
    body.lineTo(30, 17);
    body.lineTo(30, 43);
    body.lineTo(21, 35);
    body.lineTo(14, 35);
    body.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(body);
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(36, 30), QPointF(46, 30));
    if (louder)
        p.drawLine(QPointF(41, 25), QPointF(41, 35));
}

void arrowButton(const QString &name, bool up)
{
    save(name, 40, 40, [&](QPainter &p) {
        p.setPen(QPen(kAccent.lighter(140), 1.5));
        p.setBrush(kAccent);
        p.drawRoundedRect(QRectF(1, 1, 38, 38), 7, 7);
        QPainterPath arrow;
        if (up) {
            arrow.moveTo(20, 10);
            arrow.lineTo(31, 27);
            arrow.lineTo(9, 27);
        } else {
            // The upward arrow mirrored about y = 20: each y becomes 40 - y, so 10 turns into 30
            // and 27 into 13.
            arrow.moveTo(20, 30);
            arrow.lineTo(31, 13);
            arrow.lineTo(9, 13);
        }
        arrow.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPath(arrow);
    });
}

// The five room pictures, 96 x 96: light outlines with a coloured detail.
void roomPictures()
{
    save(QStringLiteral("control/客厅.png"), 96, 96, [](QPainter &p) {
        // Conference-room lights: a glowing bulb.
        const QColor glow(255, 205, 60);
        p.setPen(QPen(glow, 4, Qt::SolidLine, Qt::RoundCap));
        // Seven rays, 30 degrees apart, from 180 to 360. Since y grows downwards these angles
        // cover the upper half: k = 3 is 270 degrees and points straight up from (48, 10) to (48,
        // 0).
        for (int k = 0; k < 7; ++k) {
            const qreal a = qDegreesToRadians(180.0 + 30.0 * k);
            p.drawLine(QPointF(48 + 30 * qCos(a), 40 + 30 * qSin(a)), QPointF(48 + 40 * qCos(a), 40 + 40 * qSin(a)));
        }
        QRadialGradient gradient(44, 34, 26);
        gradient.setColorAt(0, QColor(255, 250, 210));
        gradient.setColorAt(1, glow);
        p.setPen(QPen(kInk, 3));
        p.setBrush(gradient);
        QPainterPath bulb;
        bulb.moveTo(38, 62);
        bulb.cubicTo(38, 52, 27, 48, 27, 37);
        // Half a circle around (48, 37) from (27, 37) to (69, 37), the points where the two side
        // curves of the bulb end and begin.
        bulb.arcTo(QRectF(27, 16, 42, 42), 180, -180);
        bulb.cubicTo(69, 48, 58, 52, 58, 62);
        bulb.closeSubpath();
        p.drawPath(bulb);
        p.setBrush(kInk);
        p.drawRoundedRect(QRectF(38, 64, 20, 6), 2, 2);
        p.drawRoundedRect(QRectF(40, 72, 16, 6), 2, 2);
        p.drawRoundedRect(QRectF(43, 80, 10, 4), 2, 2);
    });
    save(QStringLiteral("control/窗户.png"), 96, 96, [](QPainter &p) {
        // Window: a frame of four panes with a curtain rail.
        QLinearGradient sky(0, 18, 0, 82);
        sky.setColorAt(0, QColor(120, 195, 255));
        sky.setColorAt(1, QColor(60, 130, 220));
        p.setPen(QPen(kInk, 4));
        p.setBrush(sky);
        p.drawRoundedRect(QRectF(16, 18, 64, 64), 4, 4);
        // The bars cross at (48, 50), the middle of the frame, since 16 + 32 = 48 and 18 + 32 =
        // 50.
        p.drawLine(QPointF(48, 18), QPointF(48, 82));
        p.drawLine(QPointF(16, 50), QPointF(80, 50));
        p.setPen(QPen(kInk, 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 11), QPointF(88, 11));
        p.drawLine(QPointF(10, 86), QPointF(86, 86));
        p.setPen(QPen(QColor(255, 255, 255, 150), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(24, 42), QPointF(36, 28));
        p.drawLine(QPointF(56, 42), QPointF(68, 28));
    });
    save(QStringLiteral("control/净化器.png"), 96, 96, [](QPainter &p) {
        // Air purifier: a tower with a fan behind a round grille.
        p.setPen(QPen(kInk, 4));
        p.setBrush(QColor(70, 90, 120));
        p.drawRoundedRect(QRectF(24, 8, 48, 80), 10, 10);
        p.setBrush(QColor(40, 55, 80));
        p.drawEllipse(QRectF(32, 30, 32, 32));
        const QColor leaf(80, 220, 160);
        p.setPen(Qt::NoPen);
        p.setBrush(leaf);
        // Each blade is the same ellipse, turned by 0, 120 and 240 degrees about the grille's
        // centre (48, 46). Saving and restoring the painter keeps these moves from adding up. A
        // blade reaches 13 pixels out and stays inside the grille's radius of 16.
        for (int k = 0; k < 3; ++k) {
            p.save();
            p.translate(48, 46);
            p.rotate(120 * k);
            p.drawEllipse(QRectF(-4, -13, 8, 13));
            p.restore();
        }
        // The hub comes after the blades to cover the point where their inner ends meet.
        p.setBrush(kInk);
        p.drawEllipse(QRectF(45, 43, 6, 6));
        p.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(36, 18), QPointF(60, 18));
        p.drawLine(QPointF(36, 74), QPointF(60, 74));
    });
    save(QStringLiteral("control/卧室.png"), 96, 96, [](QPainter &p) {
        // Dimming: a ceiling lamp with its cone of light.
        QLinearGradient light(0, 40, 0, 90);
        light.setColorAt(0, QColor(255, 220, 110, 200));
        light.setColorAt(1, QColor(255, 220, 110, 0));
        QPainterPath cone;
        cone.moveTo(34, 44);
        cone.lineTo(62, 44);
        cone.lineTo(86, 90);
        cone.lineTo(10, 90);
        cone.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(light);
        p.drawPath(cone);
        p.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(48, 4), QPointF(48, 20));
        QPainterPath shade;
        shade.moveTo(26, 46);
        shade.lineTo(36, 20);
        shade.lineTo(60, 20);
        shade.lineTo(70, 46);
        shade.closeSubpath();
        p.setPen(QPen(kInk, 3));
        p.setBrush(kAccent);
        p.drawPath(shade);
        p.setBrush(QColor(255, 235, 150));
        // Starting at 180 and sweeping 180 degrees gives the lower half of an ellipse centred at y
        // = 46, the bottom edge of the shade, so the lamp shows from 46 down to 54.
        p.drawChord(QRectF(38, 38, 20, 16), 180 * 16, 180 * 16);
    });
    save(QStringLiteral("control/空调.png"), 96, 96, [](QPainter &p) {
        // Air conditioner: a wall unit with its louvre and a cool air stream.
        p.setPen(QPen(kInk, 4));
        p.setBrush(QColor(70, 90, 120));
        p.drawRoundedRect(QRectF(8, 14, 80, 36), 8, 8);
        p.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(18, 40), QPointF(78, 40));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(80, 220, 160));
        p.drawEllipse(QRectF(72, 20, 7, 7));
        const QColor cool(120, 200, 255);
        p.setPen(QPen(cool, 3.5, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Three streams at x = 26, 46 and 66. The control points lie 7 pixels to the left and then
        // to the right of the line, which bends each one into an S.
        for (int k = 0; k < 3; ++k) {
            QPainterPath wave;
            const qreal x = 26 + 20 * k;
            wave.moveTo(x, 58);
            wave.cubicTo(x - 7, 66, x + 7, 74, x, 84);
            p.drawPath(wave);
        }
    });
}

void controlPictures()
{
    navigationButton(QStringLiteral("control/Button.png"), QColor(246, 249, 253), QColor(206, 218, 232),
                     QColor(150, 172, 198));
    navigationButton(QStringLiteral("control/Button_Checked.png"), QColor(214, 236, 255), QColor(128, 190, 255),
                     kAccent);

    // The unchecked digit button uses the same three colours as the two volume buttons below, so
    // those have to be changed together to keep matching.
    save(QStringLiteral("control/DigitButton.png"), 60, 60,
         [](QPainter &p) { roundButton(p, QColor(60, 112, 182), QColor(28, 62, 115), QColor(110, 155, 214)); });
    save(QStringLiteral("control/DigitButton_Checked.png"), 60, 60,
         [](QPainter &p) { roundButton(p, QColor(95, 165, 255), QColor(45, 110, 210), Qt::white); });
    save(QStringLiteral("control/VolumeDown.png"), 60, 60, [](QPainter &p) {
        roundButton(p, QColor(60, 112, 182), QColor(28, 62, 115), QColor(110, 155, 214));
        speaker(p, false);
    });
    save(QStringLiteral("control/VolumeUp.png"), 60, 60, [](QPainter &p) {
        roundButton(p, QColor(60, 112, 182), QColor(28, 62, 115), QColor(110, 155, 214));
        speaker(p, true);
    });
    save(QStringLiteral("control/PowerOn.png"), 60, 60, [](QPainter &p) {
        roundButton(p, QColor(90, 210, 120), QColor(30, 140, 60), QColor(200, 255, 210));
        powerSymbol(p, QPointF(30, 31), 14, Qt::white, 4);
    });
    save(QStringLiteral("control/PowerOff.png"), 60, 60, [](QPainter &p) {
        roundButton(p, QColor(240, 100, 100), QColor(170, 30, 30), QColor(255, 210, 210));
        powerSymbol(p, QPointF(30, 31), 14, Qt::white, 4);
    });
    arrowButton(QStringLiteral("control/BrightnessUp.png"), true);
    arrowButton(QStringLiteral("control/BrightnessDown.png"), false);

    // The level sliders: a panel behind the slider, the groove's two parts and the handle.
    save(QStringLiteral("control/Slider.png"), 48, 260, [](QPainter &p) {
        p.setPen(QPen(QColor(74, 106, 150), 2));
        p.setBrush(QColor(20, 36, 62, 200));
        p.drawRoundedRect(QRectF(1, 1, 46, 258), 10, 10);
    });
    // The two groove parts have the same size and outline and differ only in their fill. The
    // gradient of the second runs across the 10 pixel width, so the colours do not change along
    // its length.
    save(QStringLiteral("control/Slider_bar_up.png"), 10, 100, [](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(90, 100, 115));
        p.drawRoundedRect(QRectF(1, 0, 8, 100), 3, 3);
    });
    save(QStringLiteral("control/Slider_bar_down.png"), 10, 100, [](QPainter &p) {
        QLinearGradient gradient(0, 0, 10, 0);
        gradient.setColorAt(0, QColor(90, 180, 255));
        gradient.setColorAt(1, QColor(30, 110, 220));
        p.setPen(Qt::NoPen);
        p.setBrush(gradient);
        p.drawRoundedRect(QRectF(1, 0, 8, 100), 3, 3);
    });
    save(QStringLiteral("control/Slider_thumb.png"), 30, 46, [](QPainter &p) {
        QLinearGradient gradient(0, 0, 0, 46);
        gradient.setColorAt(0, QColor(250, 252, 255));
        gradient.setColorAt(1, QColor(190, 205, 225));
        p.setPen(QPen(QColor(90, 120, 160), 1.5));
        p.setBrush(gradient);
        p.drawRoundedRect(QRectF(1, 2, 28, 42), 6, 6);
        p.setPen(QPen(QColor(90, 120, 160), 2, Qt::SolidLine, Qt::RoundCap));
        for (int y : {17, 23, 29})
            p.drawLine(QPointF(8, y), QPointF(22, y));
    });
    roomPictures();
}

// --- Navigation icons of the Peripherals tab, in the look of the other tab icons ---------------

void modeIcons()
{
    save(QStringLiteral("mode/ScreenControl.png"), 48, 48, [](QPainter &p) {
        // A display with a power symbol.
        p.setPen(QPen(Qt::white, 3));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(5, 7, 38, 27), 3, 3);
        p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(24, 35), QPointF(24, 41));
        p.drawLine(QPointF(15, 42), QPointF(33, 42));
        // Centred one pixel below the middle of the frame because the bar sticks out of the ring.
        // The symbol reaches from 12.75 to 28.5, close to evenly around the frame's middle at
        // 20.5.
        powerSymbol(p, QPointF(24, 21.5), 7, Qt::white, 2.5);
    });
    save(QStringLiteral("mode/ControlProcessor.png"), 48, 48, [](QPainter &p) {
        // A control panel with three faders.
        p.setPen(QPen(Qt::white, 3));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(5, 5, 38, 38), 5, 5);
        p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
        // Heights of the three knobs, each within the track from 12 to 36. They are centre values:
        // 28 puts a knob from 25.5 to 30.5.
        const int knobs[] = {28, 16, 24};
        for (int k = 0; k < 3; ++k) {
            const qreal x = 15 + 9 * k;
            p.drawLine(QPointF(x, 12), QPointF(x, 36));
            p.setBrush(Qt::white);
            p.drawRoundedRect(QRectF(x - 4, knobs[k] - 2.5, 8, 5), 1.5, 1.5);
        }
    });
}

} // namespace

// Exits with 2 for a wrong argument count, 1 if a picture could not be written and 0 otherwise, so
// a calling script can tell these cases apart.
int main(int argc, char *argv[])
{
    // Shapes only, no text: QImage and QPainter need no application object.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <resource folder>\n", argv[0]);
        return 2;
    }
    // Has to come before the drawing calls, as each of them saves below this folder. The argument
    // is decoded with the local 8-bit encoding.
    g_root = QString::fromLocal8Bit(argv[1]);
    deviceButtons();
    controlPictures();
    modeIcons();
    return g_failures == 0 ? 0 : 1;
}
