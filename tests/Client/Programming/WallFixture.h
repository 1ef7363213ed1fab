#pragma once

// Chassis set-ups shared by the Programming page suites.
#include "FakeChassis.h"

#include <QList>

namespace WallFixture {

// A wall of rows x columns 1920 x 1080 screens without gaps, cell k driven by outputs[k]
// (-1: no output).
inline FakeChassis::Group wall(int index, const QString &name, int rows, int columns, const QList<int> &outputs)
{
    FakeChassis::Group group;
    group.index = index;
    group.name = name;
    group.row = rows;
    group.col = columns;
    for (int k = 0; k < rows * columns && k < outputs.size(); ++k) {
        if (outputs.at(k) < 0)
            continue;
        group.cells.append(FakeChassis::Cell{k, outputs.at(k), (k % columns) * 1920, (k / columns) * 1080, 1920, 1080, 100});
    }
    return group;
}

inline FakeChassis::Window window(int group, int index, int z, int source, int x, int y, int w, int h, int prop = 0)
{
    return FakeChassis::Window{group, index, z, source, -1, x, y, w, h, prop, 1};
}

// 12 x 12 ports. Inputs: card 0 HDMI (ports 0-3, a signal on 1 and 2 only), card 1 HDMI-4K
// (ports 4 and 6), card 2 HDMI-4K60 (port 8). Outputs: card 0 HDMI (0-3), card 1 HDMI-4K (4
// and 6), card 2 HDMI (8-11). Wall 0 "Screen 1": 2 x 2 screens on outputs 0, 1, 4 and 6,
// 3840 x 2160; wall 1 "Screen 2": 1 x 2 screens on outputs 8 and 9.
inline void standard(FakeChassis *chassis)
{
    chassis->setDevice(2, 48);
    chassis->setInputCard(0, {1, "H", "M", "F"});
    chassis->setInputCard(1, {17, "H", "M", "F"});
    chassis->setInputCard(2, {24, "H", "M", "F"});
    chassis->setPortSignal(0, false);
    chassis->setPortSignal(3, false);
    chassis->setOutputCard(0, {1, "H", "M", "F"});
    chassis->setOutputCard(1, {17, "H", "M", "F"});
    chassis->setOutputCard(2, {1, "H", "M", "F"});
    chassis->setGroup(wall(0, QStringLiteral("Screen 1"), 2, 2, {0, 1, 4, 6}));
    chassis->setGroup(wall(1, QStringLiteral("Screen 2"), 1, 2, {8, 9}));
    chassis->setCurrentGroup(0);
}

} // namespace WallFixture
