/*
 * Fills a simulated chassis with a known configuration and turns what the link has cached into
 * short strings that a test can compare as a whole. fillStandard() writes to the chassis alone,
 * while probe() reads the link, so a change on the chassis shows in a probe only once the link has
 * taken it over. probe() and SignalLog reach the link through the same singleton: one reads its
 * state on request, the other notes its change signals as they come. commands() looks from the
 * opposite end, at what the fake processor was sent.
 */
#pragma once

// Shared set-up of the model suites: a simulated chassis behind the fake processor,
// the link connected to it with short waits, and text dumps of the cached model.

#include "FakeChassis.h"
#include "LinkFixture.h"

#include <QStringList>

#include <memory>

namespace ModelFixture {

// A base EDID block announcing one extension, and the extension: 256 bytes, each block summing
// to 0; seed varies the bytes.
inline QByteArray edidImage(int seed = 0)
{
    QByteArray edid(256, '\0');
    for (int block = 0; block < 2; ++block) {
        quint8 sum = 0;
        // Stops at byte 126 because the last byte of each block is its checksum, which needs the
        // sum of the others.
        for (int i = 0; i < 127; ++i) {
            // Byte 126 of the base block holds the number of extensions, here 1. The rest is a
            // pattern cut to eight bits: with seed 0, byte 50 of the second block is 31 + 250 =
            // 281, stored as 25.
            const quint8 value = i == 126 && block == 0 ? 1 : quint8(seed + block * 31 + i * 5);
            edid[block * 128 + i] = char(value);
            sum = quint8(sum + value);
        }
        // Brings the block to 0 modulo 256: a sum of 200 gives 56. A sum of 0 gives 256, which the
        // cast turns into 0, so that case needs no branch.
        edid[block * 128 + 127] = char(quint8(256 - sum));
    }
    return edid;
}

// Scene `index` of wall 0 with `windows` windows of 100 x 100 (40 give a scene file of two pieces).
inline NET_SDK::SCENE_INFO sceneWithWindows(int index, int windows)
{
    NET_SDK::SCENE_INFO scene;
    scene.index = index;
    scene.screenGroup = 0;
    // Names count from 1 while indexes count from 0, so index 0 is "Scene 1".
    scene.name = QStringLiteral("Scene %1").arg(index + 1);
    for (int w = 0; w < windows; ++w) {
        NET_SDK::WINDOW_INFO window;
        // Index and stacking order both count up from 0, so the windows differ from one another
        // although they share one size. Fields not set here keep the defaults of WINDOW_INFO.
        window.windowIndex = w;
        window.screenGroup = 0;
        window.zIndex = w;
        window.w = 100;
        window.h = 100;
        scene.windows.insert(window);
    }
    return scene;
}

using Window = FakeChassis::Window;

// Splicing chassis of 12 inputs and 12 outputs: input slot 0 HDMI (ports 0..3), slot 1
// a 4K card (ports 4 and 6), slot 2 a 4K60 card (port 8); three HDMI output cards; wall 0
// of 2 x 2 screens (outputs 0..3) and wall 1 of 1 x 2 (outputs 4, 5), each with two
// windows; scenes 0 and 1 on wall 0, scene 2 on wall 1; a caption on each wall.
inline void fillStandard(FakeChassis &chassis, int mode)
{
    // The mode is passed on to the device and also decides below whether the third scene exists.
    chassis.setDevice(mode, 48);
    // The first value is the card type: 1 for HDMI here, 17 and 24 for the two cards after it.
    // Port numbers advance by four per slot however many ports a card uses, so slot 1 starts at
    // port 4 and slot 2 at port 8.
    chassis.setInputCard(0, {1, "ih", "im", "if"});
    chassis.setInputCard(1, {17, "ih", "im", "if"});
    chassis.setInputCard(2, {24, "ih", "im", "if"});
    for (int slot = 0; slot < 3; ++slot)
        chassis.setOutputCard(slot, {1, "oh", "om", "of"});
    chassis.setPortName(true, 0, QStringLiteral("Cam A"));
    FakeChassis::Group wall;
    wall.index = 0;
    wall.name = QStringLiteral("Wall 1");
    wall.row = 2;
    wall.col = 2;
    // Cells run row by row: the remainder gives the column and the quotient the row. Cell 3 is
    // column 1, row 1, and so starts at 1920, 1080. Cell and output numbers are the same on this
    // wall.
    for (int c = 0; c < 4; ++c)
        wall.cells.append({c, c, (c % 2) * 1920, (c / 2) * 1080, 1920, 1080, 100});
    chassis.setGroup(wall);
    FakeChassis::Group side;
    side.index = 1;
    side.name = QStringLiteral("Wall 2");
    side.row = 1;
    side.col = 2;
    // Cell numbers start again at 0 on each wall while output numbers run on, so cell 0 of this
    // wall is output 4. A mix-up of the two would go unnoticed on wall 0 but shows here.
    side.cells.append({0, 4, 0, 0, 1920, 1080, 100});
    side.cells.append({1, 5, 1920, 0, 1920, 1080, 100});
    chassis.setGroup(side);
    chassis.addWindow({0, 0, 0, 0, -1, 0, 0, 960, 540, 0, 1});
    chassis.addWindow({0, 1, 1, 4, -1, 0, 0, 960, 540, 0, 1});
    chassis.addWindow({1, 0, 0, 2, -1, 0, 0, 960, 540, 0, 1});
    // The windows of this wall are numbered 0 and 3, so a window's number and its place in the
    // list are not the same thing.
    chassis.addWindow({1, 3, 1, 3, -1, 0, 0, 960, 540, 0, 1});
    FakeChassis::Scene morning;
    morning.index = 0;
    morning.group = 0;
    morning.name = QStringLiteral("Morning");
    // The three scenes differ in content: this one has two windows and two routes, Noon has
    // neither, and Night has one window and no routes.
    morning.windows = {{0, 0, 0, 1, -1, 0, 0, 100, 100, 0, 1}, {0, 2, 1, 0, -1, 0, 0, 100, 100, 0, 1}};
    morning.routing = {{0, 3}, {1, 3}};
    chassis.setScene(morning);
    FakeChassis::Scene noon;
    noon.index = 1;
    noon.group = 0;
    noon.name = QStringLiteral("Noon");
    noon.mark = 0;
    chassis.setScene(noon);
    // In mode 1 the chassis has no scene 2, and so no scene on wall 1. Tests that run in that mode
    // can count on scenes 0 and 1 only.
    if (mode != 1) {
        FakeChassis::Scene night;
        night.index = 2;
        night.group = 1;
        night.name = QStringLiteral("Night");
        night.mark = 0;
        night.windows = {{1, 0, 0, 2, -1, 0, 0, 100, 100, 0, 1}};
        chassis.setScene(night);
    }
    chassis.setCaption({0, QStringLiteral("Hello"), false});
    chassis.setCaption({1, QStringLiteral("Other"), true});
    // No route joins a number to itself and none is the reverse of another, so swapping the two
    // sides gives a different matrix.
    chassis.setRoute(0, 1);
    chassis.setRoute(1, 2);
    chassis.setRoute(2, 0);
}

// Three digits in the order max, lock, bkg: a window that is only locked gives 010.
inline QString flags(const NET_SDK::WINDOW_INFO &w)
{
    return QStringLiteral("%1%2%3").arg(int(w.max)).arg(int(w.lock)).arg(int(w.bkg));
}

// Window 1 at level 1 showing source 4 with crop index -1, placed at 0,0 with 960 x 540 and no
// flags, reads 1/1/4/-1/0,0,960,540/000. The wall is left out, since the caller has already chosen
// it.
inline QString windowText(const NET_SDK::WINDOW_INFO &w)
{
    return QStringLiteral("%1/%2/%3/%4/%5,%6,%7,%8/%9")
        .arg(w.windowIndex)
        .arg(w.zIndex)
        .arg(w.source)
        .arg(w.cropIndex)
        .arg(w.x)
        .arg(w.y)
        .arg(w.w)
        .arg(w.h)
        .arg(flags(w));
}

// An empty list gives an empty string, so the polling field of a group probe is then a bare l.
inline QString listText(const std::list<int> &list)
{
    QStringList parts;
    for (const int v : list)
        parts << QString::number(v);
    return parts.join(QLatin1Char(','));
}

// One probe of the cached model as text: "windows G", "scenes", "scene S", "group G",
// "groups", "osd G", "input P", "output P", "matrix", "current", "dev".
inline QString probe(const QString &what)
{
    ProcLinkManage *link = ProcLinkManage::getInstance();
    const QStringList words = what.split(QLatin1Char(' '));
    const QString kind = words.value(0);
    // A missing number reads as 0, because value() gives an empty string past the end and toInt()
    // turns that into 0. "windows" therefore means the same as "windows 0".
    const int arg = words.value(1).toInt();
    QStringList parts;
    if (kind == QLatin1String("windows")) {
        // Entries keep the order in which the link returns them, so the order is part of what a
        // test compares.
        for (const auto &w : link->getWindowInfoList(arg))
            parts << windowText(w);
    } else if (kind == QLatin1String("scenes")) {
        for (const auto &s : link->getSceneInfoListAll(false))
            parts << QStringLiteral("%1/%2/%3").arg(s.index).arg(s.screenGroup).arg(s.name);
    } else if (kind == QLatin1String("scene")) {
        // The last two numbers are counts, not contents: scene 0 on wall 0 called Morning with two
        // windows and two routes reads 0/0/Morning/2/2.
        const auto s = link->getSceneInfo(arg);
        parts << QStringLiteral("%1/%2/%3/%4/%5")
                     .arg(s.index)
                     .arg(s.screenGroup)
                     .arg(s.name)
                     .arg(s.windows.size())
                     .arg(s.routing.size());
    } else if (kind == QLatin1String("group")) {
        const auto g = link->getScreenGroupInfo(arg);
        // The letters tell apart fields that would otherwise be a row of bare numbers. Booleans
        // are cast to int so that they print as 0 or 1.
        parts << QStringLiteral("%1|%2|b%3|p%4|i%5|c%6|l%7|k%8")
                     .arg(g.index)
                     .arg(g.name)
                     .arg(g.brightness)
                     .arg(int(g.pollingStatus))
                     .arg(g.pollingIndex)
                     .arg(g.timeCycle)
                     .arg(listText(g.pollingList))
                     .arg(int(g.bkgValid));
    } else if (kind == QLatin1String("groups")) {
        for (const auto &g : link->getScreenGroupInfoList(false))
            parts << QStringLiteral("%1:%2").arg(g.index).arg(g.name);
    } else if (kind == QLatin1String("osd")) {
        const auto o = link->getScreenOSDInfo(arg);
        parts << QStringLiteral("%1|%2|%3|%4").arg(o.index).arg(o.content).arg(int(o.visible)).arg(int(o.uploadFlag));
    } else if (kind == QLatin1String("input") || kind == QLatin1String("output")) {
        // Ports of both directions share one format, so the text does not say which side it came
        // from; only the probe word does.
        const auto p = kind == QLatin1String("input") ? link->getInputCardPortInfo(arg) : link->getOutputCardPortInfo(arg);
        QStringList clips;
        for (const auto &c : p.clips)
            clips << QStringLiteral("%1:%2,%3,%4,%5").arg(c.index).arg(c.x).arg(c.y).arg(c.w).arg(c.h);
        // Clips are separated by spaces within the last field. A port without clips ends in a bare
        // bar.
        parts << QStringLiteral("%1|%2|t%3|g%4|%5").arg(p.index).arg(p.name).arg(p.type).arg(p.screenGroup).arg(clips.join(QLatin1Char(' ')));
    } else if (kind == QLatin1String("matrix")) {
        for (const auto &entry : link->getMatrixStatus(false))
            parts << QStringLiteral("%1:%2").arg(entry.first).arg(entry.second);
    } else if (kind == QLatin1String("current")) {
        parts << QString::number(link->currentGroupIndex());
    } else if (kind == QLatin1String("dev")) {
        const auto *d = link->getDevInfo(false);
        parts << QStringLiteral("mode%1 fan%2 baud%3 join%4 m%5 n%6")
                     .arg(d->mode)
                     .arg(d->fanRpm)
                     .arg(d->baudrate)
                     .arg(int(d->join))
                     .arg(d->m)
                     .arg(d->n);
    }
    // A list with no entries and a word that matches no branch both end here with an empty string.
    return parts.join(QLatin1Char(' '));
}

// Runs several probes separated by semicolons and joins their results in the same order. With wall
// 0 current and two walls, "current; groups" gives "0 ; 0:Wall 1 1:Wall 2". Spaces around a probe
// are trimmed, and a semicolon at the end adds nothing.
inline QString probes(const QString &list)
{
    QStringList out;
    for (const QString &one : list.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        out << probe(one.trimmed());
    return out.join(QLatin1String(" ; "));
}

// Records the model's change signals as text, in emission order.
class SignalLog : public QObject
{
public:
    // The helpers below each take a signal name and return a handler for one kind of argument
    // list. Handlers keep the name as a pointer, not a copy, so it must be a string literal or
    // something else that outlives the log.
    SignalLog()
    {
        ProcLinkManage *l = ProcLinkManage::getInstance();
        auto win = [this](const char *name) {
            return [this, name](NET_SDK::WINDOW_INFO w) {
                // The wall comes before the window: syncOpenWindow(0,1) is window 1 of wall 0.
                m_log << QStringLiteral("%1(%2,%3)").arg(QLatin1String(name)).arg(w.screenGroup).arg(w.windowIndex);
            };
        };
        // Qt lets a handler take fewer arguments than its signal sends, so this one fits whatever
        // the signal carries and logs only the name with empty brackets.
        auto plain = [this](const char *name) { return [this, name] { m_log << QLatin1String(name) + QStringLiteral("()"); }; };
        auto one = [this](const char *name) {
            return [this, name](int i) { m_log << QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i); };
        };
        auto named = [this](const char *name) {
            return [this, name](int i, const QString &t) { m_log << QStringLiteral("%1(%2,%3)").arg(QLatin1String(name)).arg(i).arg(t); };
        };
        auto scene = [this](const char *name) {
            return [this, name](NET_SDK::SCENE_INFO s) {
                // Here the wall comes second, unlike in the window entries: syncSceneSave(2,1) is
                // scene 2 on wall 1.
                m_log << QStringLiteral("%1(%2,%3)").arg(QLatin1String(name)).arg(s.index).arg(s.screenGroup);
            };
        };
        // Passing this as the context object ends each connection when the log is destroyed. The
        // link is a singleton that can outlive many logs, and without the context its next signal
        // would write into a dead one.
        connect(l, &ProcLinkManage::syncOpenWindow, this, win("syncOpenWindow"));
        connect(l, &ProcLinkManage::syncWindowProp, this, win("syncWindowProp"));
        connect(l, &ProcLinkManage::syncCloseWindow, this, win("syncCloseWindow"));
        connect(l, &ProcLinkManage::syncMoveWindow, this, win("syncMoveWindow"));
        connect(l, &ProcLinkManage::syncChangeSource, this, win("syncChangeSource"));
        connect(l, &ProcLinkManage::syncBottomWindow, this, win("syncBottomWindow"));
        connect(l, &ProcLinkManage::syncTopWindow, this, win("syncTopWindow"));
        connect(l, &ProcLinkManage::syncSwitchScreen, this, one("syncSwitchScreen"));
        connect(l, &ProcLinkManage::syncClearWindow, this, one("syncClearWindow"));
        connect(l, &ProcLinkManage::syncOSDInfo, this, [this](NET_SDK::SCREEN_OSD_INFO o) {
            m_log << QStringLiteral("syncOSDInfo(%1)").arg(o.index);
        });
        connect(l, &ProcLinkManage::syncSceneSave, this, scene("syncSceneSave"));
        connect(l, &ProcLinkManage::syncSceneInfo, this, scene("syncSceneInfo"));
        connect(l, &ProcLinkManage::syncScenePollingPara, this, plain("syncScenePollingPara"));
        connect(l, &ProcLinkManage::syncDeleteScreen, this, one("syncDeleteScreen"));
        connect(l, &ProcLinkManage::syncSaveScreen, this, plain("syncSaveScreen"));
        connect(l, &ProcLinkManage::syncScreenRename, this, named("syncScreenRename"));
        connect(l, &ProcLinkManage::syncInputRename, this, named("syncInputRename"));
        connect(l, &ProcLinkManage::syncOutputRename, this, named("syncOutputRename"));
        connect(l, &ProcLinkManage::syncClipChanged, this, plain("syncClipChanged"));
        connect(l, &ProcLinkManage::syncSwitchVideo, this, plain("syncSwitchVideo"));
        connect(l, &ProcLinkManage::syncStandby, this, plain("syncStandby"));
        connect(l, &ProcLinkManage::syncWakeup, this, plain("syncWakeup"));
        connect(l, &ProcLinkManage::syncMatrixSplicing, this, plain("syncMatrixSplicing"));
        connect(l, &ProcLinkManage::syncDeviceMode, this, plain("syncDeviceMode"));
        connect(l, &ProcLinkManage::presetLoaded, this, one("presetLoaded"));
        // The state is logged as 0 or 1, so polling switched on for wall 0 reads
        // pollingStatus(0,1).
        connect(l, &ProcLinkManage::pollingStatus, this, [this](int g, bool on) {
            m_log << QStringLiteral("pollingStatus(%1,%2)").arg(g).arg(int(on));
        });
        connect(l, &ProcLinkManage::inputcardChanged, this, plain("inputcardChanged"));
        connect(l, &ProcLinkManage::outputcardChanged, this, plain("outputcardChanged"));
    }

    QStringList log() const { return m_log; }
    // Call it after the set-up and between steps, so that the log holds only what the next step
    // causes.
    void clear() { m_log.clear(); }

private:
    QStringList m_log;
};

// Commands the chassis received, heartbeat excluded.
inline QStringList commands(const FakeProcessor &fake)
{
    QStringList out;
    for (const QByteArray &line : fake.commands()) {
        // Heartbeats go out by timer, so their number and place among the other commands depend on
        // how long a test takes. Leaving them out makes the list comparable from run to run.
        if (!line.startsWith("{Qnet}"))
            out << QString::fromUtf8(line);
    }
    return out;
}

} // namespace ModelFixture
