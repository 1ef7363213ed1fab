#pragma once

// Where the Device page draws what: the chassis models with the places of their card columns
// and control card, and the places of the ports and their signal LEDs on each card type. Every
// coordinate is a pixel of the unscaled pictures under ":/device/resource/device/"; the
// pictures are drawn to these numbers (tools/DevicePictures).

#include <QPoint>
#include <QSize>
#include <QString>

namespace ChassisLayout {

// Cards stack downwards from their column's origin, this far apart.
constexpr int kCardPitch = 260;
constexpr int kCardHeight = 255;

struct Model {
    const char *name;
    int inputPorts;
    int outputPorts;
    QSize picture;
    QPoint inputOrigin;
    QPoint outputOrigin;
    // The control card; a negative y puts it one pitch below the last input card.
    QPoint control;
};

inline const Model *models(int *count)
{
    static const Model table[] = {
        {"VaroS", 12, 12, QSize(5161, 1315), QPoint(291, 140), QPoint(2583, 140), QPoint(291, -1)},
        {"VaroM", 24, 24, QSize(5159, 2101), QPoint(291, 144), QPoint(2582, 144), QPoint(291, 1703)},
        {"VaroL", 36, 36, QSize(5161, 3154), QPoint(291, 237), QPoint(2583, 237), QPoint(291, 2575)},
        {"VaroX", 80, 80, QSize(5159, 6302), QPoint(291, 298), QPoint(2582, 298), QPoint(291, 5495)},
    };
    *count = int(sizeof(table) / sizeof(table[0]));
    return table;
}

// The model of a chassis with these port counts, null when there is none.
inline const Model *model(int inputPorts, int outputPorts)
{
    int count = 0;
    const Model *table = models(&count);
    for (int i = 0; i < count; ++i) {
        if (table[i].inputPorts == inputPorts && table[i].outputPorts == outputPorts)
            return &table[i];
    }
    return nullptr;
}

inline QPoint controlPosition(const Model &model, int inputCards)
{
    if (model.control.y() >= 0)
        return model.control;
    return QPoint(model.control.x(), model.inputOrigin.y() + kCardPitch * inputCards);
}

// A port of a card: its offset from the card's corner, and the offset of its LED (none when
// `led` is false). `present` false: the port is not drawn.
struct PortSpot {
    bool present = false;
    QPoint port;
    bool led = false;
    QPoint ledOffset;
};

// Port n (0 to 3) of a card of this type, on an input or an output card.
inline PortSpot portSpot(int cardType, int n, bool input)
{
    struct Row {
        int type;
        bool outputs; // also drawn on output cards
        int port[4][2];
        int led[4][2]; // {-1, -1}: no LED
    };
    static const Row rows[] = {
        {1, true, {{196, 108}, {721, 108}, {1170, 108}, {1696, 108}}, {{637, 77}, {637, 137}, {1611, 77}, {1611, 137}}},
        {2, true, {{232, 69}, {740, 69}, {1230, 69}, {1732, 69}}, {{626, 77}, {626, 137}, {1624, 77}, {1624, 137}}},
        {4, false, {{209, 7}, {691, 7}, {1154, 7}, {1639, 7}}, {{652, 77}, {652, 137}, {1597, 77}, {1597, 137}}},
        {6, false, {{307, 19}, {-1, -1}, {1279, 19}, {-1, -1}}, {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}}},
        {17, true, {{196, 108}, {-1, -1}, {1170, 108}, {-1, -1}}, {{637, 77}, {-1, -1}, {1611, 77}, {-1, -1}}},
    };
    PortSpot spot;
    if (n < 0 || n > 3)
        return spot;
    for (const Row &row : rows) {
        if (row.type != cardType || (!input && !row.outputs))
            continue;
        if (row.port[n][0] < 0)
            return spot;
        spot.present = true;
        spot.port = QPoint(row.port[n][0], row.port[n][1]);
        spot.led = row.led[n][0] >= 0;
        if (spot.led)
            spot.ledOffset = QPoint(row.led[n][0], row.led[n][1]);
        return spot;
    }
    return spot;
}

inline QString pictureFolder()
{
    return QStringLiteral(":/device/resource/device/");
}

} // namespace ChassisLayout
