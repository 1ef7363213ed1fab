// The report parser on a device cache filled directly, without a link or a socket: each command
// word reaches its handler, changes the cache and names what the link is to announce (at once, or
// from the event loop); reports whose parameters do not read right change nothing; the checked
// reader of the parameters; the layer tally of a pass.

#include "ReportParser.h"

#include "LogCapture.h"

#include <QJsonDocument>
#include <QtTest>

namespace {

using Announcement = ReportParser::Announcement;

// The card number follows from four ports to a card, so inputs 0 and 1 land on card 0 and input 4
// on card 1, which matches the card slots set up in fill(). A group of -1 means the port belongs
// to no screen group.
NET_SDK::_CARD_PORT_INFO port(int index, int type, bool input, int group = -1)
{
    NET_SDK::_CARD_PORT_INFO p;
    p.index = index;
    p.card = index / 4;
    p.type = type;
    p.direction = input;
    p.screenGroup = group;
    return p;
}

// Every window starts at 100 x 100, with the position and crop left at the defaults that show up
// as "c-1,0,0" in the texts of windows(). A report that touches geometry or crop therefore stands
// out from these values.
NET_SDK::_WINDOW_INFO window(int group, int index, int z, int source)
{
    NET_SDK::_WINDOW_INFO w;
    w.screenGroup = group;
    w.windowIndex = index;
    w.zIndex = z;
    w.source = source;
    w.w = 100;
    w.h = 100;
    return w;
}

// 12 x 12 ports: inputs 0 and 1 on an HDMI card, input 4 on a 4K card (2 layer units); outputs 0
// to 3 form group 0 ("Wall"), group 1 has no cells. Group 0 holds windows 0 (input 0) and 1
// (input 4), group 1 window 0; scene 0 (group 0, one window) and scene 1 (group 1); a caption on
// group 0; outputs 0 and 1 routed to inputs 1 and 2. Group 0 is current.
void fill(DeviceCache &cache, int mode)
{
    // Mode 1 is what the rows call matrix mode, where scenes carry routing; the window and screen
    // group rows run in mode 2. The caller picks it because the same cache content is used for
    // both.
    cache.devInfo().mode = mode;
    cache.devInfo().inputCount = 12;
    cache.devInfo().outputCount = 12;
    for (const int input : {0, 1})
        cache.replacePort(true, port(input, NET_SDK::HDMI, true));
    cache.replacePort(true, port(4, NET_SDK::HDMI_4K, true));
    NET_SDK::_CARD_SLOT_INFO card;
    card.index = 0;
    card.type = NET_SDK::HDMI;
    cache.replaceCard(true, card);
    cache.replaceCard(false, card);
    card.index = 1;
    card.type = NET_SDK::HDMI_4K;
    cache.replaceCard(true, card);
    for (int output = 0; output < 4; ++output)
        cache.replacePort(false, port(output, NET_SDK::HDMI, false, 0));
    NET_SDK::_SCREEN_GROUP_INFO wall;
    wall.index = 0;
    wall.name = QStringLiteral("Wall");
    for (int output = 0; output < 4; ++output)
        wall.cells.insert({output, 0, output, 0, 0, 10, 10, 1.0});
    cache.replaceGroup(wall);
    NET_SDK::_SCREEN_GROUP_INFO side;
    side.index = 1;
    side.name = QStringLiteral("Side");
    cache.replaceGroup(side);
    cache.replaceWindow(window(0, 0, 0, 0));
    cache.replaceWindow(window(0, 1, 1, 4));
    cache.replaceWindow(window(1, 0, 0, 1));
    NET_SDK::_SCENE_INFO scene;
    scene.index = 0;
    scene.screenGroup = 0;
    scene.name = QStringLiteral("Morning");
    // Window index 5 is used by no live window, so loading this scene shows up as 0.5 taking the
    // place of 0.0 and 0.1. Its routing sends output 0 to input 3, again unlike the live table.
    scene.windows = {window(0, 5, 0, 1)};
    scene.routing = {{0, 3}};
    cache.replaceScene(scene);
    scene.index = 1;
    scene.screenGroup = 1;
    scene.name = QStringLiteral("Night");
    scene.windows.clear();
    cache.replaceScene(scene);
    NET_SDK::_SCREEN_OSD_INFO caption;
    caption.index = 0;
    caption.content = QStringLiteral("Hello");
    cache.setCaption(0, caption);
    // Just outputs 0 and 1 get a route although four output ports exist. The "V" rows need this
    // gap to tell a command for the routed outputs from one that fills the whole table.
    cache.route(0, 1);
    cache.route(1, 2);
    cache.setLoaded(DeviceCache::Inputs, true);
    cache.setLoaded(DeviceCache::Outputs, true);
}

// One item per window, as group.index, then z, source, crop, x, y, width and height, then the
// letters M, L and B for those flags that are set. The expected texts rely on the cache listing
// windows by group and then by index: a new 0.2 appears before 1.0.
QString windows(const DeviceCache &cache)
{
    QStringList parts;
    for (const NET_SDK::_WINDOW_INFO &w : cache.windows()) {
        parts << QStringLiteral("%1.%2:z%3,s%4,c%5,%6,%7,%8,%9%10%11%12")
                     .arg(w.screenGroup)
                     .arg(w.windowIndex)
                     .arg(w.zIndex)
                     .arg(w.source)
                     .arg(w.cropIndex)
                     .arg(w.x)
                     .arg(w.y)
                     .arg(w.w)
                     .arg(w.h)
                     .arg(w.max ? "M" : "")
                     .arg(w.lock ? "L" : "")
                     .arg(w.bkg ? "B" : "");
    }
    return parts.join(QLatin1Char(' '));
}

// Everything a report may change, as text.
QString state(DeviceCache &cache)
{
    // The sections are joined in a fixed order, and the expected changes in reports_data() are cut
    // out of this very text. Changing a separator, the order or a field here means changing the
    // rows too. A cache field left out of this text can change without a test noticing, so a new
    // report needs its field added here.
    QStringList parts;
    parts << QStringLiteral("current %1").arg(cache.currentGroup()) << windows(cache);
    QStringList scenes;
    for (const NET_SDK::_SCENE_INFO &s : cache.scenes())
        scenes << QStringLiteral("%1:%2:%3:%4").arg(s.index).arg(s.screenGroup).arg(s.name).arg(s.windows.size());
    parts << scenes.join(QLatin1Char(' '));
    QStringList groups;
    for (const NET_SDK::_SCREEN_GROUP_INFO &g : cache.groups()) {
        QStringList polling;
        for (const int scene : g.pollingList)
            polling << QString::number(scene);
        // The one-letter prefixes (b, p, i, c, l, k) keep neighbouring numbers apart, so that a
        // row can name a short piece such as ":c10:l:" and hit the intended field.
        groups << QStringLiteral("%1:%2:b%3:p%4:i%5:c%6:l%7:k%8")
                      .arg(g.index)
                      .arg(g.name)
                      .arg(g.brightness)
                      .arg(int(g.pollingStatus))
                      .arg(g.pollingIndex)
                      .arg(g.timeCycle)
                      .arg(polling.join(QLatin1Char(',')))
                      .arg(int(g.bkgValid));
    }
    parts << groups.join(QLatin1Char(' '));
    QStringList ports;
    // Inputs come before outputs, with i or o in front of the index because both sides number
    // their ports from 0. Clips appear in brackets only for a port that has some, which keeps the
    // other ports' text short.
    for (const bool input : {true, false}) {
        for (const NET_SDK::_CARD_PORT_INFO &p : cache.ports(input)) {
            QStringList clips;
            for (const auto &c : p.clips)
                clips << QStringLiteral("%1:%2,%3,%4,%5").arg(c.index).arg(c.x).arg(c.y).arg(c.w).arg(c.h);
            ports << QStringLiteral("%1%2:t%3:g%4:%5%6")
                         .arg(input ? "i" : "o")
                         .arg(p.index)
                         .arg(p.type)
                         .arg(p.screenGroup)
                         .arg(p.name)
                         .arg(clips.isEmpty() ? QString() : QLatin1Char('[') + clips.join(QLatin1Char(' ')) + QLatin1Char(']'));
        }
    }
    parts << ports.join(QLatin1Char(' '));
    // Only the caption of group 0 is watched, the one group that fill() gives a caption.
    const NET_SDK::SCREEN_OSD_INFO caption = cache.caption(0);
    parts << QStringLiteral("caption %1 %2").arg(caption.content).arg(int(caption.visible));
    QStringList routing;
    // Each pair reads output=input, so "0=1 1=2" is the routing made by fill().
    for (const auto &entry : cache.routing())
        routing << QStringLiteral("%1=%2").arg(entry.first).arg(entry.second);
    parts << routing.join(QLatin1Char(' '));
    const NET_SDK::_DEV_INFO &d = cache.devInfo();
    parts << QStringLiteral("mode%1 fan%2 baud%3 join%4 m%5 n%6").arg(d.mode).arg(d.fanRpm).arg(d.baudrate).arg(int(d.join)).arg(d.m).arg(d.n);
    return parts.join(QStringLiteral(" | "));
}

QString text(const Announcement &a)
{
    // The table is indexed by the kind's enum value, so its order must follow the enum exactly. A
    // kind added or moved there needs the same step here, or the texts name the wrong
    // announcement.
    static const char *const kinds[] = {
        "PresetLoaded", "PollingStatus", "OpenWindow", "WindowProp", "CloseWindow", "MoveWindow", "ChangeSource",
        "BottomWindow", "TopWindow", "SwitchScreen", "ClearWindow", "OSDInfo", "SceneSave", "SceneInfo",
        "ScenePollingPara", "DeleteScreen", "ScreenRename", "InputRename", "OutputRename", "ClipChanged",
        "SwitchVideo", "Standby", "Wakeup", "MatrixSplicing", "DeviceMode", "ReReadGroups", "RouteOneToOne",
        "ReReadCard", "CardsChanged"};
    QString out = QLatin1String(kinds[a.kind]);
    // The payload type is tested before the kind, because announcements with a window, scene,
    // caption or string print the same way whatever their kind. Those left over carry at most the
    // index and the flag, and the switch picks which of these matter.
    if (std::holds_alternative<NET_SDK::WINDOW_INFO>(a.payload))
        return out + QStringLiteral("(%1.%2)").arg(a.window().screenGroup).arg(a.window().windowIndex);
    if (std::holds_alternative<NET_SDK::SCENE_INFO>(a.payload))
        return out + QStringLiteral("(%1:%2)").arg(a.scene().index).arg(a.scene().screenGroup);
    if (std::holds_alternative<NET_SDK::SCREEN_OSD_INFO>(a.payload))
        return out + QStringLiteral("(%1)").arg(a.caption().index);
    if (std::holds_alternative<QString>(a.payload))
        return out + QStringLiteral("(%1,%2)").arg(a.index).arg(a.text());
    switch (a.kind) {
    case Announcement::PresetLoaded:
    case Announcement::SwitchScreen:
    case Announcement::ClearWindow:
    case Announcement::DeleteScreen:
        return out + QStringLiteral("(%1)").arg(a.index);
    case Announcement::PollingStatus:
    case Announcement::ReReadCard:
        return out + QStringLiteral("(%1,%2)").arg(a.index).arg(int(a.flag));
    case Announcement::CardsChanged:
        return out + (a.flag ? QStringLiteral("(input)") : QStringLiteral("(output)"));
    // Kinds such as Standby or SwitchVideo say everything by their name, so index and flag are
    // left out and a row cannot check them.
    default:
        return out;
    }
}

// A report as the processor sends it: a JSON line, or the echo of a command text.
QJsonObject report(const QString &report)
{
    // A text that begins with a brace and a quote is already JSON and is parsed as it stands.
    // Command texts such as {Sx:2} begin with a brace and a letter, so they are wrapped as the
    // data of a success reply, with the line end that follows an echo.
    if (report.startsWith(QLatin1String("{\"")))
        return QJsonDocument::fromJson(report.toUtf8()).object();
    return QJsonObject{{"success", 1}, {"message", ""}, {"data", report + QStringLiteral("\r\n")}};
}

// Returns the announcements in the order the parser appended them, so comparing the list also
// checks their order, as in the card event that gives ReReadCard before CardsChanged.
QStringList parse(ReportParser &parser, const QString &line)
{
    ReportParser::Announcements out;
    parser.parse(report(line), out);
    QStringList texts;
    for (const Announcement &a : out)
        texts << text(a);
    return texts;
}

// The empty case is handled apart because splitting an empty string gives a list with one empty
// item, which would never equal "no announcements". Since blanks separate the items, no
// announcement text in a row may contain one.
QStringList split(const QString &texts)
{
    return texts.isEmpty() ? QStringList() : texts.split(QLatin1Char(' '));
}

} // namespace

// Each slot ending in _data feeds the slot of the same name, one run per row. Every run builds its
// own cache and parser, so a row neither depends on earlier rows nor leaves anything behind for
// later ones.
class tst_ReportParserCache : public QObject
{
    Q_OBJECT

private slots:
    void reports_data();
    void reports();
    void badReports_data();
    void badReports();
    void params_data();
    void params();
    void layerTallyOfAPass();
};

void tst_ReportParserCache::reports_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("changed"); // the part of the state that changes: before>after, ';' between
    QTest::addColumn<QString>("announced");

    // The window list as fill() leaves it. Window rows replace the list as a whole, which also
    // proves that the other windows stayed as they were.
    const QString w = "0.0:z0,s0,c-1,0,0,100,100 0.1:z1,s4,c-1,0,0,100,100 1.0:z0,s1,c-1,0,0,100,100";
    // Window ids on the wire start at 1 and go up in steps of four per window and 4000 per group:
    // 5 is window 1 of group 0, and 4001 in the next row is window 0 of group 1. That next row
    // changes the cache but announces nothing, since group 1 is not current.
    QTest::newRow("Wmove") << 2 << "{Wmove:1,5,1,2,3,4}" << w + ">" + "0.0:z0,s0,c-1,0,0,100,100 0.1:z1,s4,c-1,1,2,3,4 1.0:z0,s1,c-1,0,0,100,100"
                           << "MoveWindow(0.1)";
    QTest::newRow("Wmove of another group") << 2 << "{Wmove:1,4001,7,8,9,10}"
                                            << w + ">" + "0.0:z0,s0,c-1,0,0,100,100 0.1:z1,s4,c-1,0,0,100,100 1.0:z0,s1,c-1,7,8,9,10"
                                            << "";
    QTest::newRow("Wprop lock") << 2 << "{Wprop:1,3,1}" << w + ">" + "0.0:z0,s0,c-1,0,0,100,100L 0.1:z1,s4,c-1,0,0,100,100 1.0:z0,s1,c-1,0,0,100,100"
                                << "WindowProp(0.0)";
    QTest::newRow("Wxsrc") << 2 << "{Wxsrc:1,2,3}" << w + ">" + "0.0:z0,s1,c2,0,0,100,100 0.1:z1,s4,c-1,0,0,100,100 1.0:z0,s1,c-1,0,0,100,100"
                           << "ChangeSource(0.0)";
    QTest::newRow("Wshut") << 2 << "{Wshut:1,5}" << w + ">" + "0.0:z0,s0,c-1,0,0,100,100 1.0:z0,s1,c-1,0,0,100,100"
                           << "CloseWindow(0.1)";
    // Raising window 0 renumbers the whole group by layer units: window 1 drops to z 0 and,
    // showing a 4K input, takes two units, so window 0 ends at z 2 and not 1.
    QTest::newRow("Wzindex top") << 2 << "{Wzindex:1,2}" << w + ">" + "0.0:z2,s0,c-1,0,0,100,100 0.1:z0,s4,c-1,0,0,100,100 1.0:z0,s1,c-1,0,0,100,100"
                                 << "TopWindow(0.0)";
    // The new window goes above the units already used: one for input 0 and two for input 4, hence
    // z 3. The source 2 on the wire is input 1, and the crop 0 is stored as -1.
    QTest::newRow("Wopen on top of 3 units") << 2 << "{Wopen:1,1,9,2,0,5,6,7,8}" << w + ">" + "0.0:z0,s0,c-1,0,0,100,100 0.1:z1,s4,c-1,0,0,100,100 0.2:z3,s1,c-1,5,6,7,8 1.0:z0,s1,c-1,0,0,100,100"
                                             << "OpenWindow(0.2)";
    QTest::newRow("Wopen of the background picture") << 2 << "{Wopen:1,1,9,14,0,0,0,7,8}"
                                                     << w + ">" + "0.0:z0,s0,c-1,0,0,100,100 0.1:z1,s4,c-1,0,0,100,100 0.2:z3,s13,c-1,0,0,7,8 1.0:z0,s1,c-1,0,0,100,100"
                                                     << "";
    QTest::newRow("Wclear") << 2 << "{Wclear:1}" << w + ">" + "1.0:z0,s1,c-1,0,0,100,100" << "ClearWindow(0)";
    QTest::newRow("Sx") << 2 << "{Sx:2}" << "current 0>current 1" << "SwitchScreen(1)";
    QTest::newRow("Sx to the current group") << 2 << "{Sx:1}" << "" << "";
    // The name is everything after the second comma, so its own comma survives. The new scene
    // takes over the two windows of group 0, which is the 2 at the end of its text.
    QTest::newRow("Psave, comma in the name") << 2 << "{Psave:1,3,Eve,ning}" << "0:0:Morning:1 1:1:Night:0>0:0:Morning:1 1:1:Night:0 2:0:Eve,ning:2"
                                              << "SceneSave(2:0)";
    // No name is sent here, so the parser makes one from the number on the wire, 3, while the
    // scene index in the cache is 2. In matrix mode the scene gets no windows.
    QTest::newRow("Ssave in matrix mode") << 1 << "{Ssave:3}" << QString::fromUtf8("0:0:Morning:1 1:1:Night:0>0:0:Morning:1 1:1:Night:0 2:0:场景 3:0")
                                          << "SceneSave(2:0)";
    // Loading replaces all windows of the scene's own group and leaves group 1 alone. In matrix
    // mode, the next row, the scene's routing replaces the whole table, so output 1 loses its
    // route.
    QTest::newRow("Pload") << 2 << "{Pload:1}" << w + ">" + "0.5:z0,s1,c-1,0,0,100,100 1.0:z0,s1,c-1,0,0,100,100" << "PresetLoaded(0)";
    QTest::newRow("Sload in matrix mode") << 1 << "{Sload:1}" << "0=1 1=2>0=3" << "PresetLoaded(0)";
    // A scene number of 0 stands for all scenes of the group, and the announcement then carries
    // scene -1. In matrix mode the same deletion spares scene 1, which belongs to group 1, and is
    // announced with group -1 as well.
    QTest::newRow("Pdelete of a group") << 2 << "{Pdelete:1,0}" << "0:0:Morning:1 1:1:Night:0>1:1:Night:0" << "SceneInfo(-1:0)";
    QTest::newRow("Pdelete of a scene of another group") << 2 << "{Pdelete:2}" << "0:0:Morning:1 1:1:Night:0>0:0:Morning:1" << "";
    QTest::newRow("Sdelete of all in matrix mode") << 1 << "{Sdelete:0}" << "0:0:Morning:1 1:1:Night:0>1:1:Night:0" << "SceneInfo(-1:-1)";
    // The first parameter picks what is renamed: 1 a group, 2 a scene, 3 an input, 4 an output.
    // The second is the 1-based item, and the rest is the name, commas included.
    QTest::newRow("Rename group") << 2 << "{Rename:1,1,Big,Wall}" << "0:Wall:>0:Big,Wall:" << "ScreenRename(0,Big,Wall)";
    QTest::newRow("Rename scene") << 2 << "{Rename:2,1,Dawn}" << "0:0:Morning:1>0:0:Dawn:1" << "SceneInfo(0:0)";
    QTest::newRow("Rename input") << 2 << "{Rename:3,5,Desk}" << "i4:t17:g-1:>i4:t17:g-1:Desk" << "InputRename(4,Desk)";
    QTest::newRow("Rename output") << 2 << "{Rename:4,2,Left}" << "o1:t1:g0:>o1:t1:g0:Left" << "OutputRename(1,Left)";
    QTest::newRow("Rename absent port") << 2 << "{Rename:3,6,X}" << "" << "";
    QTest::newRow("Pplayback") << 2 << "{Pplayback:2,1}" << "1:Side:b50:p0>1:Side:b50:p1" << "PollingStatus(1,1)";
    QTest::newRow("Pplaypara") << 2 << "{Pplaypara:1,15,2,1}" << ":c10:l:>:c15:l1,0:" << "ScenePollingPara";
    // The piece reaches into the next group's "1:Side" so that the text pins the flag to group 0,
    // the last field before it.
    QTest::newRow("Oimgflag") << 2 << "{Oimgflag:1,1,0}" << ":k0 1:Side>:k1 1:Side" << "PresetLoaded(-1)";
    QTest::newRow("Otextshow") << 2 << "{Otextshow:1,1}" << "caption Hello 0>caption Hello 1" << "OSDInfo(0)";
    // The leading 7 is the length of the caption "Hi, all", comma and blank included. Only this
    // length tells where the text ends and the font name begins, as the text may hold commas.
    QTest::newRow("Otextpara, comma in the text") << 2 << "{Otextpara:7,Hi, all,Sans,30,1,10,20,300,40,1,1,0,0,5,255,0,0,0,0,255,600,80,1,0}"
                                                  << "caption Hello 0>caption Hi, all 1" << "OSDInfo(0)";
    QTest::newRow("Ivcut") << 2 << "{Ivcut:1,2,1,10,20,30,40}" << "i0:t1:g-1:>i0:t1:g-1:[1:10,20,30,40]" << "ClipChanged";
    QTest::newRow("Sbright") << 2 << "{Sbright:1,127}" << "0:Wall:b50>0:Wall:b100" << "";
    // Deleting the group has two effects in the text: its four outputs go back to group -1, and
    // its entry leaves the group list. The blank before '>' belongs to the piece, otherwise the
    // joined list would keep a double separator.
    QTest::newRow("Screat") << 2 << "{Screat:1,0}"
                            << "o0:t1:g0: o1:t1:g0: o2:t1:g0: o3:t1:g0:>o0:t1:g-1: o1:t1:g-1: o2:t1:g-1: o3:t1:g-1:;0:Wall:b50:p0:i-1:c10:l:k0 >" << "DeleteScreen(0)";
    QTest::newRow("SetFanRpm") << 2 << "{SetFanRpm:3}" << "fan2>fan3" << "";
    QTest::newRow("SetBaudrate") << 2 << "{SetBaudrate:9600}" << "baud115200>baud9600" << "";
    QTest::newRow("SetDevMode") << 2 << "{SetDevMode:1}" << "mode2>mode1" << "DeviceMode";
    QTest::newRow("Setmode") << 1 << "{Setmode:1,2,3}" << "join0 m1 n1>join1 m2 n3" << "MatrixSplicing";
    QTest::newRow("Dctrl standby") << 2 << "{Dctrl:0}" << "" << "Standby";
    QTest::newRow("Dctrl wake") << 2 << "{Dctrl:1}" << "" << "Wakeup";
    QTest::newRow("Echo SaveScreen") << 2 << "{Echo:SaveScreen}" << "" << "ReReadGroups";
    QTest::newRow("Echo other text") << 2 << "{Echo:Hello}" << "" << "";
    // The input comes first and the outputs follow: input 2 goes to outputs 0 and 3, while output
    // 1 keeps its route.
    QTest::newRow("V list") << 1 << "{V:3,1,4}" << "0=1 1=2>0=2 1=2 3=2" << "SwitchVideo";
    // "A" redirects the outputs that already have a route. Outputs 2 and 3 have none and stay out
    // of the table.
    QTest::newRow("V all") << 1 << "{V:4,A}" << "0=1 1=2>0=3 1=3" << "SwitchVideo";
    // One to one pairs the present ports in order, not by equal numbers. Inputs 0, 1 and 4 serve
    // outputs 0, 1 and 2, and output 3 starts again at input 0.
    QTest::newRow("V one to one") << 1 << "{V:#}" << "0=1 1=2>0=0 1=1 2=4 3=0" << "SwitchVideo";
    // The playback step acts like loading scene 0 and also moves the polling index of group 0 from
    // -1 to 0, so two pieces of the state change.
    QTest::newRow("Splayback") << 2 << "{\"Splayback\":{\"Index\":1,\"Sid\":1}}"
                               << w + ">" + "0.5:z0,s1,c-1,0,0,100,100 1.0:z0,s1,c-1,0,0,100,100;:i-1:c10:l:k0 1:Side>:i0:c10:l:k0 1:Side"
                               << "PresetLoaded(0)";
    // A new type on input card 0 turns port 0 into type 24 and drops port 1. The card has to be
    // read again, which is announced with its index and the input flag before the general notice.
    // The trailing "i4" shows that the port of card 1 stays next in line.
    QTest::newRow("card event changing a type")
        << 2 << "{\"CardChanged\":{\"Incards\":[{\"Index\":1,\"Type\":24,\"Signal\":[1,1,1,1]}],\"Outcards\":[]}}"
        << "i0:t1:g-1: i1:t1:g-1: i4>i0:t24:g-1: i4" << "ReReadCard(0,1) CardsChanged(input)";
    // fill() already gave output card 0 type 1, so the ports stay untouched and no new reading is
    // asked for; just the general notice goes out.
    QTest::newRow("card event repeating a type")
        << 2 << "{\"CardChanged\":{\"Incards\":[],\"Outcards\":[{\"Index\":1,\"Type\":1,\"Signal\":[0,1]}]}}" << ""
        << "CardsChanged(output)";
    QTest::newRow("unknown word") << 2 << "{Frobnicate:1,2}" << "" << "";
}

void tst_ReportParserCache::reports()
{
    QFETCH(int, mode);
    QFETCH(QString, report);
    QFETCH(QString, changed);
    QFETCH(QString, announced);

    DeviceCache cache;
    fill(cache, mode);
    // Taken before the report is parsed, since it is both the value for rows without a change and
    // the text that the expected state is built from.
    const QString before = state(cache);
    ReportParser parser(cache);
    QCOMPARE(parse(parser, report), split(announced));
    const QString after = state(cache);
    if (changed.isEmpty()) {
        QCOMPARE(after, before);
        return;
    }
    // Each change names a piece of the state before and after; the rest stays.
    QString expected = before;
    // The changes apply one after another to the same text, so a later one searches the result of
    // the earlier ones. Only the first match is replaced: ":c10:l:" fits both groups, and group 0
    // is hit because it comes first. Names in the rows may hold neither ';' nor '>'.
    for (const QString &change : changed.split(QLatin1Char(';'))) {
        const QStringList sides = change.split(QLatin1Char('>'));
        // Stops the row when its piece is not in the state, for instance after a change to fill()
        // or state(). Without this, indexOf() would hand -1 to replace() and the later mismatch
        // would say little about the cause.
        QVERIFY2(expected.contains(sides.at(0)), qPrintable(sides.at(0) + " not in " + expected));
        expected.replace(expected.indexOf(sides.at(0)), sides.at(0).size(), sides.mid(1).join(QLatin1Char('>')));
    }
    QCOMPARE(after, expected);
}

void tst_ReportParserCache::badReports_data()
{
    // The log column holds only a part of the expected message. It makes sure a report is refused
    // for the intended reason and not by some earlier check.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("log");

    QTest::newRow("Wopen short") << 2 << "{Wopen:1,1,9}" << "Wopen takes 9 parameters";
    QTest::newRow("Wopen window id 0") << 2 << "{Wopen:1,1,0,2,0,0,0,1,1}" << "parameter out of range";
    QTest::newRow("Wmove text") << 2 << "{Wmove:1,1,a,b,c,d}" << "parameter is not a number";
    // 2147483648 is one more than the largest 32-bit int, so the value is a valid number but does
    // not fit.
    QTest::newRow("Wmove past int") << 2 << "{Wmove:1,1,5,6,7,2147483648}" << "parameter out of range";
    QTest::newRow("Wmove empty number") << 2 << "{Wmove:1,1,5,,7,8}" << "parameter is not a number";
    QTest::newRow("Wprop extra") << 2 << "{Wprop:1,3,1,4}" << "wrong parameter count";
    QTest::newRow("Wxsrc negative input") << 2 << "{Wxsrc:1,-2,1}" << "parameter out of range";
    QTest::newRow("Sx group 0") << 2 << "{Sx:0}" << "group out of range";
    QTest::newRow("Psave short") << 2 << "{Psave:1,5}" << "too few parameters";
    QTest::newRow("Pload scene 0") << 2 << "{Pload:0}" << "scene out of range";
    QTest::newRow("Pplaypara text scene") << 2 << "{Pplaypara:1,10,x}" << "parameter is not a number";
    QTest::newRow("Rename item 0") << 2 << "{Rename:3,0,X}" << "item out of range";
    // The two caption rows fail at different steps: 99 runs past the end of the report, while in
    // the next row the length 2 fits "Hi" but too few parameters follow.
    QTest::newRow("Otextpara length past its text") << 2 << "{Otextpara:99,Hi,Sans}" << "caption length does not match";
    QTest::newRow("Otextpara too few") << 2 << "{Otextpara:2,Hi,Sans,30}" << "too few caption parameters";
    QTest::newRow("Ivcut short set") << 2 << "{Ivcut:1,2,1,10}" << "too few parameters";
    QTest::newRow("Sbright past 255") << 2 << "{Sbright:1,256}" << "parameter out of range";
    QTest::newRow("V without input") << 1 << "{V:}" << "no input";
    QTest::newRow("V output 0") << 1 << "{V:3,0}" << "output out of range";
    QTest::newRow("V table form") << 1 << "{V:&,1,2}" << "parameter is not a number";
    QTest::newRow("Setmode short") << 1 << "{Setmode:1,2}" << "takes 3 parameters";
    QTest::newRow("Splayback negative scene") << 2 << "{\"Splayback\":{\"Index\":-1}}" << "report ignored: Splayback";
    QTest::newRow("card event slot past 256")
        << 2 << "{\"CardChanged\":{\"Incards\":[{\"Index\":257,\"Type\":1,\"Signal\":[1]}]}}" << "card event ignored";
}

void tst_ReportParserCache::badReports()
{
    QFETCH(int, mode);
    QFETCH(QString, report);
    QFETCH(QString, log);

    DeviceCache cache;
    fill(cache, mode);
    const QString before = state(cache);
    ReportParser parser(cache);
    // The capture starts after the cache is filled and before the parse, so that the messages of
    // the parse are in it when the row looks for its text.
    LogCapture capture;
    QCOMPARE(parse(parser, report), QStringList());
    QCOMPARE(state(cache), before);
    QVERIFY2(capture.contains(log), qPrintable(capture.all()));
}

void tst_ReportParserCache::params_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("read"); // per parameter: any / index / 0..255, "!" for a refused one
    QTest::addColumn<QString>("why");

    QTest::newRow("blanks, sign, leading zeros") << " 1,+5,-6,007" << "1 5 -6 7" << "";
    QTest::newRow("nine digits") << "123456789" << "123456789" << "";
    // A number too big for int but still within 64 bits is read and then found out of range. One
    // past 64 bits, as in the next row, cannot be read at all and counts as not a number.
    QTest::newRow("past int") << "1,99999999999" << "1 !" << "parameter out of range";
    QTest::newRow("past 64 bits") << "99999999999999999999" << "!" << "parameter is not a number";
    QTest::newRow("empty parameter") << "1,,3" << "1 ! 3" << "parameter is not a number";
    QTest::newRow("text") << "x" << "!" << "parameter is not a number";
}

void tst_ReportParserCache::params()
{
    QFETCH(QString, text);
    QFETCH(QString, read);
    QFETCH(QString, why);

    // This reader goes through all parameters, so its ok() and why() speak for the whole text. A
    // failure sticks: with "1,,3" the good 3 at the end does not clear it.
    ReportParams p{QStringView(text)};
    const QStringList expected = read.split(QLatin1Char(' '));
    QCOMPARE(p.count(), expected.size());
    QStringList got;
    for (int i = 0; i < p.count(); ++i) {
        // A new reader for each parameter, because a failed read stays on record and would mark
        // the good parameters after it as refused too.
        ReportParams one{QStringView(text)};
        const int value = one.any(i);
        got << (one.ok() ? QString::number(value) : QStringLiteral("!"));
        p.any(i);
    }
    QCOMPARE(got, expected);
    QCOMPARE(p.ok(), why.isEmpty());
    if (!why.isEmpty())
        QCOMPARE(QString::fromLatin1(p.why()), why);

    // Indexes are 1-based on the wire; names keep their commas; reading past the end fails.
    ReportParams q{QStringView(QStringLiteral("0,1,65535,65536,Big,Wall"))};
    // A 0 on the wire is accepted and gives -1, meaning none; it is no failure, which is why ok()
    // is still expected after these reads.
    QCOMPARE(q.index(0), -1);
    QCOMPARE(q.index(1), 0);
    QCOMPARE(q.index(2), 65534);
    QVERIFY(q.ok());
    QCOMPARE(q.textFrom(4), QString("Big,Wall"));
    // 65536 is one past the largest index and also returns -1, the same value as for a sent 0.
    // Only ok() and why() tell the two apart. This read comes after the ok() check because it
    // spoils the reader for good.
    QCOMPARE(q.index(3), -1);
    QCOMPARE(QString::fromLatin1(q.why()), QString("parameter out of range"));
    // The view is made from a temporary string, but QStringLiteral keeps its characters in static
    // data, so the view stays valid after the temporary is gone. The single parameter has position
    // 0, so reading position 1 runs past the end.
    ReportParams r{QStringView(QStringLiteral("1"))};
    r.any(1);
    QCOMPARE(QString::fromLatin1(r.why()), QString("too few parameters"));
}

// Window reports of one pass keep a tally of the group's layer units; the windows come out as
// without it, also when another report changes the group between.
void tst_ReportParserCache::layerTallyOfAPass()
{
    // Group 0 starts with 3 units. Window 2 opens at z 3, window 3 at z 4 with two units. Window 2
    // opens again at z 6, its old unit still counted, and now takes two. Closing window 1 frees
    // two units, so window 4 opens at z 5. The last report goes to group 1, whose one window puts
    // the new one at z 1.
    const QStringList reports = {"{Wopen:1,1,9,1,0,0,0,1,1}", "{Wopen:1,1,13,5,0,0,0,1,1}", "{Wopen:1,1,9,5,0,0,0,1,1}",
                                 "{Wshut:1,5}", "{Wopen:1,1,17,1,0,0,0,1,1}", "{Wopen:2,1,4005,1,0,0,0,1,1}"};
    QString results[2];
    // The same reports run once without and once within a pass, each on its own cache, so the
    // tally kept between reports is held against units counted without a pass.
    for (const bool pass : {false, true}) {
        DeviceCache cache;
        fill(cache, 2);
        ReportParser parser(cache);
        if (pass)
            parser.beginPass();
        for (const QString &line : reports)
            parse(parser, line);
        if (pass)
            parser.endPass();
        results[pass] = windows(cache);
    }
    // The two runs are compared with each other first and then with the fixed text, so a tally
    // that drifts from the plain count is told apart from a wrong count in both.
    QCOMPARE(results[1], results[0]);
    QCOMPARE(results[0], QString("0.0:z0,s0,c-1,0,0,100,100 0.2:z6,s4,c-1,0,0,1,1 0.3:z4,s4,c-1,0,0,1,1 "
                                 "0.4:z5,s0,c-1,0,0,1,1 1.0:z0,s1,c-1,0,0,100,100 1.1:z1,s0,c-1,0,0,1,1"));
}

// The test class is declared in this source file, so its moc code is included after it; without
// that include the Q_OBJECT parts would be missing at link time.
QTEST_MAIN(tst_ReportParserCache)
#include "tst_ReportParserCache.moc"
