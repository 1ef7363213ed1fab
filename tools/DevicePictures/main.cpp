// Draws the pictures of the Device page: the four chassis, the control card, the input and
// output cards, the ports in their three states and the signal LEDs, each at the size the page
// expects and with every port socket and LED hole where ChassisLayout places the port items.
//
//     DevicePictures <folder>     (src/Client/Device/resources/resource/device)
//
// The pictures are flat drawings (a few colours, no noise), so they compress well and decode
// quickly.
#include "Device/ChassisLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <cstdio>

namespace {

// One palette serves every picture. kSocket fills both the recess drawn on a card and the
// background of a port picture, so a port item laid over its recess blends in. Change it here and
// regenerate the whole set.
const QColor kChassis(0x2d, 0x31, 0x38);
const QColor kChassisEdge(0x45, 0x4b, 0x55);
const QColor kSlot(0x17, 0x19, 0x1d);
const QColor kCard(0x3b, 0x41, 0x4b);
const QColor kCardEdge(0x55, 0x5d, 0x6a);
const QColor kSocket(0x0e, 0x10, 0x13);
const QColor kMetal(0x9a, 0xa3, 0xaf);
const QColor kMetalDark(0x5c, 0x63, 0x6d);
const QColor kText(0xd8, 0xdd, 0xe4);
const QColor kSignal(0x3c, 0xd0, 0x70);
const QColor kHover(0x1e, 0x90, 0xff);

// The name is the key for portSize() and also the stem of the port's file names: "hdmi" becomes
// hdmi_port.png, hdmi_port_signal.png and hdmi_port_hover.png.
struct PortLook {
    const char *name;
    QSize size;
};

// These sizes set both the port picture and the socket cut into the card, so the two cannot drift
// apart. The insets in connectorBody() are fixed pixel counts that have to suit them.
const PortLook kPorts[] = {
    {"hdmi", QSize(189, 78)},
    {"dvi", QSize(322, 115)},
    {"sdi", QSize(216, 179)},
    {"ip-decoder", QSize(203, 168)},
};

// The lit lamp is smaller than the unlit one. ledHole() cuts the hole at the larger kLedOff size.
const QSize kLedOn(37, 37);
const QSize kLedOff(41, 40);
const int kCardWide = 2287; // DVI, SDI and IP decoder cards; the others are one pixel narrower
const int kCardNarrow = 2286;

// An unknown or empty name gives an invalid QSize, which card() reads as "no socket to draw".
QSize portSize(const QString &name)
{
    for (const PortLook &look : kPorts) {
        if (name == QLatin1String(look.name))
            return look.size;
    }
    return QSize();
}

// The size is in pixels, not points, so text keeps its place in the fixed-size drawings whatever
// the screen resolution. It must be above zero.
QFont font(int pixels, bool bold = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// Failure is reported on stderr and returned, not fatal, so main() can go on with the remaining
// pictures. The format is given as PNG and does not depend on the file's suffix.
bool save(const QImage &image, const QDir &folder, const QString &file)
{
    const QString path = folder.filePath(file);
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s %dx%d\n", qPrintable(file), image.width(), image.height());
    return true;
}

// The fill is needed because a new QImage holds undefined pixels. Only pictures that must show
// what lies beneath them ask for alpha; the rest are opaque.
QImage canvas(const QSize &size, const QColor &fill, bool alpha = false)
{
    QImage image(size, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

// Leaves its own pen and brush set in the painter, so callers set theirs again before drawing
// anything else.
void screw(QPainter &p, const QPointF &centre, qreal radius)
{
    p.setPen(QPen(kMetalDark, 2));
    p.setBrush(kMetal);
    p.drawEllipse(centre, radius, radius);
    p.setPen(QPen(kMetalDark, 3));
    p.drawLine(centre + QPointF(-radius * 0.6, 0), centre + QPointF(radius * 0.6, 0));
}

// The plate of a card: body, edge, two thumb screws and the card's name at the left.
void cardPlate(QPainter &p, int width, const QString &label, const QString &direction)
{
    // A pen straddles the outline it draws: 4 pixels wide on a rectangle inset by 2, it covers
    // exactly the outer 4 pixels and nothing is cut off.
    p.setPen(QPen(kCardEdge, 4));
    p.setBrush(kCard);
    p.drawRect(QRectF(2, 2, width - 4, ChassisLayout::kCardHeight - 4));
    screw(p, QPointF(40, 40), 14);
    screw(p, QPointF(40, ChassisLayout::kCardHeight - 40), 14);
    screw(p, QPointF(width - 40, 40), 14);
    screw(p, QPointF(width - 40, ChassisLayout::kCardHeight - 40), 14);
    // Below the sockets and their numbers, clear of every port of every card type.
    p.setPen(kText);
    p.setFont(font(22, true));
    // The text box ends 70 pixels before the right edge, short of the thumb screws, whose rims
    // start about 54 pixels from it. An empty direction leaves out the two separating blanks as
    // well.
    p.drawText(QRectF(width - 600, 218, 530, 32), Qt::AlignRight | Qt::AlignVCenter,
               direction.isEmpty() ? label : label + QStringLiteral("  ") + direction);
}

// The socket of a port: a dark recess exactly the size of the port picture, its number below.
void socket(QPainter &p, const QRect &rect, int number)
{
    p.setPen(QPen(kMetalDark, 2));
    p.setBrush(kSocket);
    p.drawRect(rect);
    p.setPen(kText);
    p.setFont(font(22, true));
    // QRect::bottom() is the last row inside the rectangle, so the number starts 5 clear rows
    // under the recess. Its box ends 4 pixels above the card's lower border, on the inner side of
    // the edge line.
    const int below = rect.bottom() + 6;
    p.drawText(QRect(rect.left(), below, rect.width(), ChassisLayout::kCardHeight - below - 4),
               Qt::AlignHCenter | Qt::AlignTop, QString::number(number));
}

// The point is the top left corner of the hole's bounding box, not its centre.
void ledHole(QPainter &p, const QPoint &at)
{
    p.setPen(QPen(kMetalDark, 2));
    p.setBrush(kSocket);
    p.drawEllipse(QRect(at, kLedOff));
}

// A card of this type and direction: its sockets and LED holes at the layout's places.
QImage card(int type, bool input, const QString &portName, int width, const QString &label, const QString &direction)
{
    QImage image = canvas(QSize(width, ChassisLayout::kCardHeight), kCard);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    cardPlate(p, width, label, direction);
    const QSize size = portSize(portName);
    bool drawn = false;
    for (int n = 0; n < 4; ++n) {
        // All four positions are asked for, since a card may fill them with gaps; an absent one is
        // skipped without ending the loop.
        const ChassisLayout::PortSpot spot = ChassisLayout::portSpot(type, n, input);
        if (!spot.present)
            continue;
        drawn = true;
        // Cards with two ports number the one at position 2 as port 2, as the port names do.
        const bool twoPort = type == 6 || (type >= 17 && type <= 23);
        // For type 17 the socket at n = 2 is numbered 2; for type 1 the same position gets n + 1 =
        // 3.
        socket(p, QRect(spot.port, size), twoPort && n == 2 ? 2 : n + 1);
        if (spot.led)
            ledHole(p, spot.ledOffset);
    }
    if (!drawn && size.isValid()) {
        // A card whose port the page does not place (4K@60): one socket, for the look only.
        socket(p, QRect(QPoint(196, 108), size), 1);
        ledHole(p, QPoint(637, 77));
    }
    return image;
}

// Everything but the card height is placed by fixed numbers here. The width must stay the one
// chassis() uses for the control card's slot.
QImage controlCard()
{
    QImage image = canvas(QSize(kCardNarrow, ChassisLayout::kCardHeight), kCard);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    cardPlate(p, kCardNarrow, QStringLiteral("CONTROL"), QStringLiteral("LAN  RS232"));
    // Front-panel display, keys, network and serial sockets.
    p.setPen(QPen(kMetalDark, 3));
    p.setBrush(QColor(0x10, 0x3a, 0x52));
    p.drawRoundedRect(QRectF(120, 60, 520, 135), 8, 8);
    p.setPen(QColor(0x8f, 0xd8, 0xff));
    p.setFont(font(30));
    p.drawText(QRectF(140, 70, 480, 55), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("TESSELLON"));
    p.drawText(QRectF(140, 125, 480, 55), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("READY"));
    p.setPen(QPen(kMetalDark, 2));
    for (int k = 0; k < 4; ++k) {
        p.setBrush(kMetal);
        // Four keys 80 wide at a pitch of 110, at x = 720, 830, 940 and 1050, which leaves 30
        // between them.
        p.drawRoundedRect(QRectF(720 + k * 110, 95, 80, 64), 10, 10);
    }
    p.setBrush(kSocket);
    p.drawRect(QRectF(1260, 70, 170, 130));
    p.drawRect(QRectF(1500, 90, 240, 90));
    p.setBrush(kSignal);
    p.drawEllipse(QRectF(1830, 105, 37, 37));
    return image;
}

// Draws in the port picture's own coordinates, from (0, 0). The signal changes colours only, never
// shapes, so swapping the pictures does not make the connector jump. A name other than the three
// tested gets the RJ45 drawing.
void connectorBody(QPainter &p, const QString &name, const QSize &size, bool signal)
{
    const QRectF r(0, 0, size.width(), size.height());
    const QColor lit = signal ? kSignal : kMetalDark;
    p.setPen(QPen(kMetalDark, 2));
    if (name == QLatin1String("hdmi")) {
        // The HDMI trapezoid: wide top, bevelled lower corners.
        QPainterPath path;
        // At 189 x 78 the top edge runs from x = 8 to 181 at y = 10, the sides drop to y = 44, and
        // the bevels lead to a bottom edge from 159 to 30 at y = 68.
        path.moveTo(r.left() + 8, r.top() + 10);
        path.lineTo(r.right() - 8, r.top() + 10);
        path.lineTo(r.right() - 8, r.top() + 44);
        path.lineTo(r.right() - 30, r.bottom() - 10);
        path.lineTo(r.left() + 30, r.bottom() - 10);
        path.lineTo(r.left() + 8, r.top() + 44);
        path.closeSubpath();
        p.setBrush(kMetal);
        p.drawPath(path);
        p.setBrush(kSocket);
        p.drawRect(QRectF(r.left() + 30, r.top() + 24, r.width() - 60, 22));
        p.setBrush(lit);
        p.drawRect(QRectF(r.left() + 40, r.top() + 30, r.width() - 80, 10));
    } else if (name == QLatin1String("dvi")) {
        p.setBrush(kMetal);
        p.drawRoundedRect(r.adjusted(10, 14, -10, -14), 10, 10);
        p.setBrush(kSocket);
        const QRectF pins = r.adjusted(60, 30, -60, -30);
        p.drawRoundedRect(pins, 6, 6);
        p.setBrush(lit);
        // At 322 x 115 the recess is 202 x 55 from (60, 30). The 8 columns span x = 74 to 236 and
        // the 3 rows y = 40 to 80, so the pins stay inside it.
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 8; ++col)
                p.drawRect(QRectF(pins.left() + 14 + col * 22, pins.top() + 10 + row * 16, 8, 8));
        }
        // Drawn after the pins because screw() replaces the pen and brush they use.
        screw(p, QPointF(r.left() + 32, r.center().y()), 12);
        screw(p, QPointF(r.right() - 32, r.center().y()), 12);
    } else if (name == QLatin1String("sdi")) {
        // A BNC socket: flange, barrel, centre pin.
        const QPointF c = r.center();
        p.setBrush(kMetalDark);
        p.drawRect(r.adjusted(14, 14, -14, -14));
        p.setBrush(kMetal);
        // The circles go from large to small, each covering the middle of the one before. At a
        // height of 179 the flange is 151 high and the barrel 144, so the barrel just fits.
        p.drawEllipse(c, 72, 72);
        p.setBrush(kSocket);
        p.drawEllipse(c, 46, 46);
        p.setBrush(lit);
        p.drawEllipse(c, 14, 14);
    } else {
        // RJ45 with its two lamps.
        p.setBrush(kMetal);
        p.drawRect(r.adjusted(10, 10, -10, -10));
        p.setBrush(kSocket);
        QPainterPath jack;
        jack.addRect(r.adjusted(34, 40, -34, -26));
        jack.addRect(QRectF(r.center().x() - 30, r.bottom() - 40, 60, 20));
        // The two rectangles overlap. simplified() merges them into one outline; with the path's
        // default odd-even fill the overlap would otherwise stay unfilled.
        p.drawPath(jack.simplified());
        p.setBrush(lit);
        p.drawRect(QRectF(r.left() + 20, r.top() + 16, 36, 16));
        p.setBrush(signal ? QColor(0xf0, 0xb4, 0x29) : kMetalDark);
        p.drawRect(QRectF(r.right() - 56, r.top() + 16, 36, 16));
    }
}

// A port picture: the recess filled by the connector; hover adds the blue frame.
QImage port(const QString &name, bool signal, bool hover)
{
    const QSize size = portSize(name);
    QImage image = canvas(size, kSocket);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    connectorBody(p, name, size, signal);
    // The overlay comes last so that it lies over the connector, and its fill has an alpha of 60
    // out of 255 so that the connector shows through. The 6-pixel frame is inset by 3 to stay
    // whole.
    if (hover) {
        p.setPen(QPen(kHover, 6));
        p.setBrush(QColor(0x1e, 0x90, 0xff, 60));
        p.drawRect(QRectF(3, 3, size.width() - 6, size.height() - 6));
    }
    return image;
}

QImage led(bool on)
{
    const QSize size = on ? kLedOn : kLedOff;
    // Transparent around the lamp, so the card shows at the corners of the round picture.
    QImage image = canvas(size, Qt::transparent, true);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kMetalDark, 2));
    p.setBrush(on ? kSignal : QColor(0x4a, 0x1f, 0x1f));
    // Half of the 2-pixel pen lies outside the ellipse; the inset of 1.5 leaves another half pixel
    // for the smoothed edge.
    p.drawEllipse(QRectF(1.5, 1.5, size.width() - 3, size.height() - 3));
    if (on) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 140));
        p.drawEllipse(QRectF(size.width() * 0.25, size.height() * 0.2, size.width() * 0.25, size.height() * 0.22));
    }
    return image;
}

QImage chassis(const ChassisLayout::Model &model)
{
    QImage image = canvas(model.picture, kChassis);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const int w = model.picture.width();
    const int h = model.picture.height();
    // Frame and rack ears with their mounting holes.
    p.setPen(QPen(kChassisEdge, 8));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(4, 4, w - 8, h - 8));
    p.setPen(QPen(kChassisEdge, 4));
    p.setBrush(QColor(0x26, 0x29, 0x2f));
    p.drawRect(QRectF(20, 20, 200, h - 40));
    p.drawRect(QRectF(w - 220, 20, 200, h - 40));
    p.setBrush(kSlot);
    // Holes repeat every 440 pixels while more than 50 pixels stay free below them. With a height
    // of 1000 they fall at y = 90 and 530; 970 is too low.
    for (int y = 90; y + 90 < h; y += 440) {
        p.drawRoundedRect(QRectF(80, y, 80, 40), 20, 20);
        p.drawRoundedRect(QRectF(w - 160, y, 80, 40), 20, 20);
    }
    // Name plate above the cards.
    const int top = qMin(model.inputOrigin.y(), model.outputOrigin.y());
    p.setPen(kText);
    // Both font sizes shrink with the strip above the higher card column: a strip of 100 gives 60
    // and 50 pixels. A model needs more than 50 pixels there, or a size would drop to zero or
    // less.
    p.setFont(font(qMin(80, top - 40), true));
    p.drawText(QRect(300, 10, 2000, top - 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("TESSELLON"));
    p.setFont(font(qMin(64, top - 50)));
    p.drawText(QRect(w - 2300, 10, 2000, top - 20), Qt::AlignRight | Qt::AlignVCenter,
               QString::fromLatin1(model.name) + QStringLiteral("  %1 x %2").arg(model.inputPorts).arg(model.outputPorts));
    // Card slots, a recess a little larger than a card, and the control card's slot.
    const auto slot = [&p](const QPoint &at, int width) {
        p.setPen(QPen(kChassisEdge, 3));
        p.setBrush(kSlot);
        p.drawRect(QRect(at + QPoint(-6, -3), QSize(width + 12, ChassisLayout::kCardHeight + 6)));
    };
    // Four ports make a card, so 12 inputs give 3 slots. Card slots take the wider card width,
    // which also holds the cards one pixel narrower.
    const int inputCards = model.inputPorts / 4;
    const int outputCards = model.outputPorts / 4;
    for (int k = 0; k < inputCards; ++k)
        slot(model.inputOrigin + QPoint(0, ChassisLayout::kCardPitch * k), kCardWide);
    for (int k = 0; k < outputCards; ++k)
        slot(model.outputOrigin + QPoint(0, ChassisLayout::kCardPitch * k), kCardWide);
    slot(ChassisLayout::controlPosition(model, inputCards), kCardNarrow);
    // The power and fan module below the output cards.
    const int below = model.outputOrigin.y() + ChassisLayout::kCardPitch * outputCards;
    // The module needs more than 150 pixels under the last output slot. With 200 left it is
    // min(255, 160) = 160 high and ends 30 above the picture's lower edge.
    if (below + 120 < h - 30) {
        const QRect module(model.outputOrigin.x(), below + 10, kCardWide, qMin(255, h - 40 - below));
        p.setPen(QPen(kChassisEdge, 3));
        p.setBrush(kSlot);
        p.drawRect(module);
        p.setPen(QPen(kChassisEdge, 6));
        for (int x = module.left() + 60; x < module.right() - 60; x += 48)
            p.drawLine(QPoint(x, module.top() + 30), QPoint(x, module.bottom() - 30));
    }
    return image;
}

} // namespace

int main(int argc, char *argv[])
{
    // Must come before the application object, which picks its platform plugin when constructed.
    // Offscreen, the tool runs without a display; the object itself is needed for drawing text.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Checked after the application object exists, because Qt takes the options it knows out of
    // argc and argv.
    if (argc != 2) {
        std::fprintf(stderr, "usage: DevicePictures <folder>\n");
        return 2;
    }
    QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral(".")))
        return 1;

    // "ok &= save(...)" still runs every save after a failure, where && would skip them. One
    // unwritten picture therefore makes the exit code 1 but leaves the others written; wrong usage
    // returns 2.
    bool ok = true;
    int count = 0;
    const ChassisLayout::Model *models = ChassisLayout::models(&count);
    for (int i = 0; i < count; ++i)
        ok &= save(chassis(models[i]), folder, QString::fromLatin1(models[i].name) + QStringLiteral(".png"));
    ok &= save(controlCard(), folder, QStringLiteral("control.png"));

    // The type and direction choose the port places through ChassisLayout; the port must be a name
    // from kPorts, or the card is drawn with invalid socket sizes.
    struct CardFile {
        int type;
        bool input;
        const char *file;
        const char *port;
        int width;
        const char *label;
    };
    const CardFile cards[] = {
        {1, true, "hdmi_card_input.png", "hdmi", kCardNarrow, "HDMI"},
        {17, true, "hdmi-4k_card_input.png", "hdmi", kCardNarrow, "HDMI 4K"},
        {24, true, "hdmi-4k@60_card_input.png", "hdmi", kCardNarrow, "HDMI 4K@60"},
        {2, true, "dvi_card_input.png", "dvi", kCardWide, "DVI"},
        {4, true, "sdi_card_input.png", "sdi", kCardWide, "SDI"},
        {6, true, "ip-decoder_card_input.png", "ip-decoder", kCardWide, "IP DECODER"},
        {1, false, "hdmi_card_output.png", "hdmi", kCardNarrow, "HDMI"},
        {17, false, "hdmi-4k_card_output.png", "hdmi", kCardNarrow, "HDMI 4K"},
        {2, false, "dvi_card_output.png", "dvi", kCardWide, "DVI"},
    };
    for (const CardFile &c : cards)
        ok &= save(card(c.type, c.input, QString::fromLatin1(c.port), c.width, QString::fromLatin1(c.label),
                        c.input ? QStringLiteral("INPUT") : QStringLiteral("OUTPUT")),
                   folder, QString::fromLatin1(c.file));
    // Any card without a picture of its own: a plain plate.
    ok &= save(card(0, true, QString(), kCardNarrow, QString(), QString()), folder, QStringLiteral("card_none.png"));

    // The hover picture is drawn without a signal, so there is no picture for both at once.
    for (const PortLook &look : kPorts) {
        const QString name = QString::fromLatin1(look.name);
        ok &= save(port(name, false, false), folder, name + QStringLiteral("_port.png"));
        ok &= save(port(name, true, false), folder, name + QStringLiteral("_port_signal.png"));
        ok &= save(port(name, false, true), folder, name + QStringLiteral("_port_hover.png"));
    }
    ok &= save(led(true), folder, QStringLiteral("led_on.png"));
    ok &= save(led(false), folder, QStringLiteral("led_off.png"));
    return ok ? 0 : 1;
}
