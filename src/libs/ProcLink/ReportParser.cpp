/*
 * Applies the processor's reports to the cached device state in m_cache and appends to the
 * caller's list what listeners should be told. parse() sends an object to the card event, playback
 * or echo path; an echo is cut into a command word and comma-separated parameters, and a binary
 * search in kHandlers picks the handler. A handler reads its values through ReportParams, which
 * remembers the first failure, so the usual order is to read everything, check ok() once, then
 * write the cache and announce. Most announcements depend on the report's group being the current
 * one, while the cache is updated for other groups too. m_layerTally carries a running layer count
 * from one window opening to the next between beginPass() and endPass().
 */
#include "ReportParser.h"

#include "ModelJson.h"
#include "ProcLinkLog.h"
#include "ProcLinkManage.h"
#include "WireNumber.h"

#include <QCoreApplication>
#include <QFont>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <list>

using namespace ModelJson;

// ---------------------------------------------------------------- parameters

ReportParams::ReportParams(QStringView text)
{
    // The parts are views into text, so the text has to outlive this object. Empty parts are kept:
    // "1,,3" gives three parts, and an empty text gives one empty part, not none.
    const QChar *chars = text.data();
    const int size = int(text.size());
    int from = 0;
    for (int i = 0; i < size; ++i) {
        if (chars[i] == QLatin1Char(',')) {
            m_parts.append(QStringView(chars + from, i - from));
            from = i + 1;
        }
    }
    // The part behind the last comma has no comma of its own to close it, so it is added after the
    // loop.
    m_parts.append(QStringView(chars + from, size - from));
}

// A missing or refused parameter is only recorded and a value still comes back, so a caller must
// not use any result before it has checked ok().
int ReportParams::number(int i, int min, int max)
{
    if (!exists(i))
        return 0;
    // Most parameters are a few plain digits: read here; anything else goes to the checked reader.
    const QStringView part = m_parts.at(i);
    // Nine digits give at most 999999999, which fits an int, so the fast path needs no overflow
    // check. An empty part, a sign, a space or a longer number goes to WireNumber.
    if (part.size() > 0 && part.size() <= 9) {
        qint64 value = 0;
        bool plain = true;
        for (const QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
                plain = false;
                break;
            }
            value = value * 10 + (c.unicode() - '0');
        }
        // A plain number outside min and max is not refused here; it falls through, so that the
        // checked reader below has the last word and one place records the failure.
        if (plain && value >= min && value <= max)
            return int(value);
    }
    int value = 0;
    if (!WireNumber::read(part, min, max, value))
        refuse(i);
    return value;
}

// A missing or refused parameter is recorded like in number(). Callers also test the result for a
// negative value after ok(), because the two checks catch different things.
int ReportParams::index(int i)
{
    int value = -1;
    if (exists(i) && !WireNumber::index(m_parts.at(i), value))
        refuse(i);
    return value;
}

// Undoes the split for a last parameter that is free text: with "2,1,Hall,A" and from 2 the result
// is "Hall,A". If from is past the end the result is empty and no failure is recorded, so callers
// check count() first.
QString ReportParams::textFrom(int from) const
{
    QString text;
    for (int i = from; i < m_parts.size(); ++i) {
        if (i > from)
            text += QLatin1Char(',');
        text += m_parts.at(i);
    }
    return text;
}

QStringList ReportParams::list() const
{
    QStringList parts;
    for (const QStringView part : m_parts)
        parts << part.toString();
    return parts;
}

// Checks the upper bound only; i must not be negative.
bool ReportParams::exists(int i)
{
    if (i < m_parts.size())
        return true;
    fail("too few parameters");
    return false;
}

// Runs only after a failed read, to choose the wording of the log line. A number too big for 64
// bits also fails toLongLong and is therefore reported as not a number.
void ReportParams::refuse(int i)
{
    bool numeric = false;
    (void)m_parts.at(i).toLongLong(&numeric);
    fail(numeric ? "parameter out of range" : "parameter is not a number");
}

// The first reason wins, since later failures often follow from the first. Only the pointer is
// kept, so why has to be a string literal or something that lives as long.
void ReportParams::fail(const char *why)
{
    if (!m_why)
        m_why = why;
}

// ---------------------------------------------------------------- the parser

namespace {

// The forms of the words that share a handler.
enum Form { Any, DeleteScenes, DeleteScene, Switch, Clear, Fan, Baudrate, Mode, Move, Prop, Shut, Source, Layer };

// Command words are ASCII: compared unit by unit, as the table is sorted.
int compareWord(QLatin1String a, QStringView b)
{
    // Compares the common length first; when that is equal, the shorter word sorts in front, so a
    // word that is only the beginning of another never counts as a match.
    const int n = qMin(a.size(), int(b.size()));
    for (int i = 0; i < n; ++i) {
        const int d = int(uchar(a.at(i).toLatin1())) - int(b.at(i).unicode());
        if (d != 0)
            return d;
    }
    return a.size() - int(b.size());
}

} // namespace

// The views point into the "data" text, which outlives the echo.
struct ReportParser::Echo {
    // Stays Any until parseEcho() has found the table entry, then tells a shared handler which of
    // its words arrived.
    int form = Any;
    QStringView word;
    QStringView paraText;
    ReportParams p;
    Announcements &out;
    bool matrix;
    // The current group as it was before the handler ran. onGroup() relies on this to see whether
    // a switch changes anything.
    int current;

    int count() const { return p.count(); }
    // Logs why the report changes nothing.
    void bad(const char *why) const
    {
        qCWarning(lcProcLink).noquote() << "report ignored:" << word << p.list().join(QLatin1Char(',')) << "-" << why;
    }
    // Also chosen for a call with an int as second argument, since a plain function wins over an
    // equally good template; a record or a text goes to the template below as the payload.
    void announce(Announcement::Kind kind, int index = -1, bool flag = false)
    {
        out.push_back({kind, index, flag, {}});
    }
    template<typename Payload>
    void announce(Announcement::Kind kind, Payload payload, int index = -1)
    {
        out.push_back({kind, index, false, std::move(payload)});
    }
};

// Sorted by word.
const ReportParser::Entry ReportParser::kHandlers[] = {
    {QLatin1String("Dctrl"), &ReportParser::onDeviceControl, Any},
    {QLatin1String("Echo"), &ReportParser::onEcho, Any},
    {QLatin1String("Ivcut"), &ReportParser::onClip, Any},
    {QLatin1String("Oimgflag"), &ReportParser::onImageFlag, Any},
    {QLatin1String("Otextpara"), &ReportParser::onTextPara, Any},
    {QLatin1String("Otextshow"), &ReportParser::onTextShow, Any},
    {QLatin1String("Pdelete"), &ReportParser::onDelete, DeleteScenes},
    {QLatin1String("Pload"), &ReportParser::onLoad, Any},
    {QLatin1String("Pplayback"), &ReportParser::onPlayback, Any},
    {QLatin1String("Pplaypara"), &ReportParser::onPlayPara, Any},
    {QLatin1String("Psave"), &ReportParser::onSave, Any},
    {QLatin1String("Rename"), &ReportParser::onRename, Any},
    {QLatin1String("Sbright"), &ReportParser::onBrightness, Any},
    {QLatin1String("Screat"), &ReportParser::onCreate, Any},
    {QLatin1String("Sdelete"), &ReportParser::onDelete, DeleteScene},
    {QLatin1String("SetBaudrate"), &ReportParser::onDeviceValue, Baudrate},
    {QLatin1String("SetDevMode"), &ReportParser::onDeviceValue, Mode},
    {QLatin1String("SetFanRpm"), &ReportParser::onDeviceValue, Fan},
    {QLatin1String("Setmode"), &ReportParser::onSetMode, Any},
    {QLatin1String("Sload"), &ReportParser::onLoad, Any},
    {QLatin1String("Ssave"), &ReportParser::onSave, Any},
    {QLatin1String("Sx"), &ReportParser::onGroup, Switch},
    {QLatin1String("V"), &ReportParser::onRoute, Any},
    {QLatin1String("Wclear"), &ReportParser::onGroup, Clear},
    {QLatin1String("Wmove"), &ReportParser::onWindow, Move},
    {QLatin1String("Wopen"), &ReportParser::onOpen, Any},
    {QLatin1String("Wprop"), &ReportParser::onWindow, Prop},
    {QLatin1String("Wshut"), &ReportParser::onWindow, Shut},
    {QLatin1String("Wxsrc"), &ReportParser::onWindow, Source},
    {QLatin1String("Wzindex"), &ReportParser::onWindow, Layer},
};

// Each call needs its endPass(): onOpen() uses the tally only while m_passes is above 0. Passes
// may nest. The tally starts empty, because the cache may have changed since the last pass.
void ReportParser::beginPass()
{
    ++m_passes;
    m_layerTally = LayerTally();
}

// Ending an inner pass clears the tally of the outer one as well, which costs no more than a new
// count at the next opened window.
void ReportParser::endPass()
{
    --m_passes;
    m_layerTally = LayerTally();
}

// The test is for null, not for empty: a given but empty echoText is still taken as the echo and
// then ignored for want of a word. Without it the first member present decides, in the order
// CardChanged, Splayback, "data"; the others are not looked at.
void ReportParser::parse(const QJsonObject &object, Announcements &out, const QString &echoText)
{
    if (!echoText.isNull())
        return parseEcho(echoText, out);
    // Presence first: looking a member up builds its value.
    if (object.contains(QLatin1String("CardChanged")) && present(object, "CardChanged")) {
        parseCardEvent(object.value(QLatin1String("CardChanged")).toObject(), out);
        qCDebug(lcProcLink) << "CardChanged";
        return;
    }
    if (object.contains(QLatin1String("Splayback")) && present(object, "Splayback")) {
        playback(object.value(QLatin1String("Splayback")).toObject(), out);
        return;
    }
    const QJsonValue data = object.value(QLatin1String("data"));
    if (present(data))
        parseEcho(data.toString(), out);
}

// For "{Sbright:1,128}" the "{" is at 0, the ":" at 8 and the "}" at 14, so the word is the 7
// characters from 1 and the parameters are "1,128" from 9. Text without a ":" behind the "{" gives
// an empty word and changes nothing.
void ReportParser::parseEcho(const QString &text, Announcements &out)
{
    // The word sits between the first "{" and the first ":", the parameters between that ":" and
    // the first "}".
    const int open = text.indexOf(QLatin1Char('{'));
    const int colon = text.indexOf(QLatin1Char(':'));
    const int close = text.indexOf(QLatin1Char('}'));
    const QStringView command(text);
    const QStringView word = open >= 0 && colon > open ? command.mid(open + 1, colon - open - 1) : QStringView();
    // A missing "}" means no parameters at all, while "{Sx:}" gives one empty parameter. The
    // handlers' checks of count() and ok() see these as different cases.
    const bool parameters = colon >= 0 && close > colon;
    const QStringView paraText = parameters ? command.mid(colon + 1, close - colon - 1) : QStringView();
    Echo echo{Any, word, paraText, parameters ? ReportParams(paraText) : ReportParams(), out, m_cache.isMatrix(),
              m_cache.currentGroup()};
    if (lcProcLink().isDebugEnabled())
        qCDebug(lcProcLink) << "strCommand: " << echo.word.toString() << "strPara: " << echo.p.list();
    if (echo.word.isEmpty())
        return;
    const Entry *end = std::end(kHandlers);
    // The search needs kHandlers in the byte order compareWord() uses, in which capitals come
    // before small letters: "SetFanRpm" stands before "Setmode". An entry added out of order can
    // make its own word or others impossible to find.
    const Entry *entry = std::lower_bound(std::begin(kHandlers), end, echo.word, [](const Entry &e, QStringView word) {
        return compareWord(e.word, word) < 0;
    });
    const bool known = entry != end && compareWord(entry->word, echo.word) == 0;
    // onOpen() is the one handler that keeps the tally up to date itself, so a run of Wopen
    // reports can go on using it.
    if (!known || entry->handler != &ReportParser::onOpen)
        m_layerTally = LayerTally(); // any other report may change windows or ports
    if (!known) {
        qCDebug(lcProcLink).noquote() << "report word without a handler:" << echo.word;
        return;
    }
    echo.form = entry->form;
    (this->*entry->handler)(echo);
}

void ReportParser::playback(const QJsonObject &play, Announcements &out)
{
    m_layerTally = LayerTally(); // the played scene replaces the windows
    // "Sid" may be left out, and then the current group is meant. When it is there it has to be a
    // readable index, or the whole report is dropped.
    int group = m_cache.currentGroup();
    int scene = -1;
    if ((present(play, "Sid") && !WireNumber::index(play.value(QLatin1String("Sid")), group))
        || !WireNumber::index(play.value(QLatin1String("Index")), scene)) {
        qCWarning(lcProcLink).noquote() << "report ignored: Splayback"
                                        << QString::fromUtf8(QJsonDocument(play).toJson(QJsonDocument::Compact).left(200))
                                        << "- group or scene out of range";
        return;
    }
    if (!m_cache.callScene(scene)) {
        qCDebug(lcProcLink) << "polling played scene" << scene + 1 << "which is not cached";
        return;
    }
    NET_SDK::_SCREEN_GROUP_INFO record = m_cache.group(group);
    // A record with a negative index stands for no known group and is not written back.
    if (record.index >= 0) {
        record.pollingIndex = scene;
        m_cache.replaceGroup(record);
    }
    if (group == m_cache.currentGroup())
        out.push_back({Announcement::PresetLoaded, scene, false, {}});
}

// ---------------------------------------------------------------- scenes and polling

void ReportParser::onSave(Echo &echo)
{
    ReportParams &p = echo.p;
    NET_SDK::_SCENE_INFO scene;
    // A matrix report carries the scene alone: it goes to the current group, keeps the routing,
    // and gets a name made from its number, so index 4 becomes "场景 5". Otherwise group, scene and
    // name are given and the scene keeps the windows of that group.
    if (echo.matrix) {
        scene.index = p.index(0);
        scene.screenGroup = echo.current;
        scene.name = QStringLiteral("%1 %2")
                         .arg(QCoreApplication::translate("ProcLinkManage", "场景"))
                         .arg(scene.index + 1);
        scene.routing = m_cache.routing();
    } else {
        scene.screenGroup = p.index(0);
        scene.index = p.index(1);
        if (echo.count() < 3)
            return echo.bad("too few parameters");
        scene.name = p.textFrom(2);
        scene.windows = m_cache.windows(scene.screenGroup);
    }
    // The scene above is filled before its numbers are checked, which is allowed because the cache
    // is only read up to here; replaceScene() has to stay behind both checks.
    if (!p.ok())
        return echo.bad(p.why());
    if (scene.index < 0 || scene.screenGroup < 0)
        return echo.bad("index out of range");
    m_cache.replaceScene(scene);
    if (scene.screenGroup == echo.current)
        echo.announce(Announcement::SceneSave, scene);
}

void ReportParser::onLoad(Echo &echo)
{
    const int s = echo.p.index(0);
    if (!echo.p.ok())
        return echo.bad(echo.p.why());
    if (s < 0)
        return echo.bad("scene out of range");
    // Looked up before callScene() changes the cache. The call stands first in the condition
    // below, so that a scene of another group is applied as well and only its announcement is left
    // out.
    const int group = m_cache.scene(s).screenGroup;
    if (m_cache.callScene(s) && group == echo.current)
        echo.announce(Announcement::PresetLoaded, s);
}

void ReportParser::onDelete(Echo &echo)
{
    ReportParams &p = echo.p;
    // Only a Pdelete with exactly two parameters clears a whole group. Sdelete, and Pdelete with
    // another count, fall through and take the first parameter as a scene.
    if (echo.form == DeleteScenes && echo.count() == 2) {
        // Every scene of a group.
        const int g = p.index(0);
        // Read only for its check: a second parameter that is no number makes ok() false and stops
        // the deletion.
        p.any(1);
        if (!p.ok())
            return echo.bad(p.why());
        if (g < 0)
            return echo.bad("group out of range");
        m_cache.eraseGroupScenes(g);
        if (g == echo.current) {
            NET_SDK::_SCENE_INFO deleted;
            deleted.screenGroup = g;
            echo.announce(Announcement::SceneInfo, deleted);
        }
        return;
    }
    const int s = p.index(0); // -1: all scenes of the current group
    if (!p.ok())
        return echo.bad(p.why());
    // Copied before anything is erased, since the scene's group is still needed to decide on the
    // announcement below.
    NET_SDK::_SCENE_INFO deleted = m_cache.scene(s);
    deleted.index = s;
    if (s == -1) {
        m_cache.eraseGroupScenes(echo.current);
        m_cache.dropSceneFromPolling(echo.current, -1);
    } else {
        m_cache.deleteScene(s);
    }
    if (deleted.screenGroup == echo.current || echo.matrix)
        echo.announce(Announcement::SceneInfo, deleted);
}

void ReportParser::onPlayback(Echo &echo)
{
    ReportParams &p = echo.p;
    // A matrix report has no group parameter, so the flag moves up to the first place and the
    // current group is used.
    const int g = echo.matrix ? echo.current : p.index(0);
    const int flag = echo.matrix ? p.any(0) : p.any(1);
    if (!p.ok())
        return echo.bad(p.why());
    if (g < 0)
        return echo.bad("group out of range");
    NET_SDK::_SCREEN_GROUP_INFO group = m_cache.group(g);
    // Set explicitly, so that the record is stored under g even if the copy came back without a
    // valid index. The announcement below goes out for any group and carries g, so that the
    // receiver can tell them apart.
    group.index = g;
    group.pollingStatus = flag != 0;
    m_cache.replaceGroup(group);
    echo.announce(Announcement::PollingStatus, g, flag != 0);
}

void ReportParser::onPlayPara(Echo &echo)
{
    ReportParams &p = echo.p;
    // Even on a matrix the cycle stays at place 1 and the scenes start at place 2; only the value
    // at place 0 is passed over. "1,30,2,5" gives cycle 30 and two scenes.
    const int g = echo.matrix ? echo.current : p.index(0);
    const int cycle = p.any(1);
    std::list<int> list;
    for (int i = 2; i < echo.count(); ++i)
        list.push_back(p.index(i));
    if (!p.ok())
        return echo.bad(p.why());
    if (g < 0)
        return echo.bad("group out of range");
    NET_SDK::_SCREEN_GROUP_INFO group = m_cache.group(g);
    if (group.index < 0)
        return;
    group.timeCycle = cycle;
    group.pollingList = list;
    m_cache.replaceGroup(group);
    if (g == echo.current)
        echo.announce(Announcement::ScenePollingPara);
}

// ---------------------------------------------------------------- names

void ReportParser::onRename(Echo &echo)
{
    ReportParams &p = echo.p;
    // Has to come before textFrom(), which would turn a missing name into an empty one without
    // recording a failure.
    if (echo.count() < 3)
        return echo.bad("too few parameters");
    const int kind = p.any(0);
    const int i = p.index(1);
    if (!p.ok())
        return echo.bad(p.why());
    if (i < 0)
        return echo.bad("item out of range");
    const QString name = p.textFrom(2);
    // The first parameter says what is renamed: 1 a group, 2 a scene, 3 an input, 4 an output.
    // Other values, and items the cache does not know, are left without a log line.
    if (kind == 1) {
        NET_SDK::_SCREEN_GROUP_INFO group = m_cache.group(i);
        if (group.index < 0)
            return;
        group.name = name;
        m_cache.replaceGroup(group);
        echo.announce(Announcement::ScreenRename, name, i);
    } else if (kind == 2) {
        NET_SDK::_SCENE_INFO scene = m_cache.scene(i);
        if (scene.index < 0)
            return;
        scene.name = name;
        m_cache.replaceScene(scene);
        if (scene.screenGroup == echo.current)
            echo.announce(Announcement::SceneInfo, scene);
    } else if (kind == 3 || kind == 4) {
        const bool input = kind == 3;
        const std::set<NET_SDK::_CARD_PORT_INFO> &ports = m_cache.ports(input);
        NET_SDK::_CARD_PORT_INFO key;
        key.index = i;
        const auto it = ports.find(key);
        if (it == ports.end())
            return;
        // Elements of a std::set cannot be changed in place, so a copy is renamed and stored.
        // Neither the iterator nor the element behind it may be used after replacePort().
        NET_SDK::_CARD_PORT_INFO port = *it;
        port.name = name;
        m_cache.replacePort(input, port);
        echo.announce(input ? Announcement::InputRename : Announcement::OutputRename, name, i);
    }
}

// ---------------------------------------------------------------- windows

void ReportParser::onOpen(Echo &echo)
{
    ReportParams &p = echo.p;
    // The places are group, rev, window id, source, clip, x, y, width and height. The exact count
    // is required because later reads rely on these fixed places.
    if (echo.count() != 9)
        return echo.bad("Wopen takes 9 parameters");
    NET_SDK::_WINDOW_INFO window;
    window.screenGroup = p.index(0);
    window.rev = p.any(1);
    const int id = p.number(2, 1, INT_MAX);
    window.source = p.index(3);
    window.cropIndex = p.index(4);
    window.x = p.any(5);
    window.y = p.any(6);
    window.w = p.any(7);
    window.h = p.any(8);
    if (!p.ok())
        return echo.bad(p.why());
    if (window.screenGroup < 0)
        return echo.bad("group out of range");
    // The report names the window by its id; the cache is keyed by group and index within the
    // group. A negative result means that the id fits no window of this group.
    window.windowIndex = NET_SDK::windowIndexFromId(id, window.screenGroup);
    if (window.windowIndex < 0)
        return echo.bad("window out of range");
    // On top of every window of the group, this one's earlier record included.
    const bool tallied = m_passes > 0 && m_layerTally.group == window.screenGroup
                         && m_layerTally.windows == m_cache.windows().size()
                         && m_layerTally.inputPorts == m_cache.ports(true).size();
    // The tally saves a new count over the group for every window of a long run. If the group
    // holds 5 units and the new window takes 2, it gets zIndex 5 and the next one reads 7 from the
    // tally. Another group, or a changed number of windows or input ports, makes it fall back to
    // the full count.
    window.zIndex = tallied ? m_layerTally.units : m_cache.groupLayerUnits(window.screenGroup);
    // Must be read before replaceWindow() overwrites the earlier record; otherwise the tally would
    // subtract the units of the new window instead of the old one.
    const int replaced = m_cache.hasWindow(window.screenGroup, window.windowIndex)
                             ? m_cache.layerUnits(m_cache.window(window.screenGroup, window.windowIndex))
                             : 0;
    m_cache.replaceWindow(window);
    if (m_passes > 0) {
        // The counts are taken after the replacement, so that the next Wopen finds them equal when
        // nothing else has touched the cache.
        m_layerTally = {window.screenGroup, window.zIndex - replaced + m_cache.layerUnits(window),
                        m_cache.windows().size(), m_cache.ports(true).size()};
    }
    qCDebug(lcProcLink) << "sync open window";
    // A window whose source is the input image index is stored like the others but not announced.
    if (window.screenGroup == echo.current && window.source != m_cache.inputImageIndex())
        echo.announce(Announcement::OpenWindow, NET_SDK::WINDOW_INFO(window));
}

// Window reports that name a window by its id alone.
void ReportParser::onWindow(Echo &echo)
{
    ReportParams &p = echo.p;
    const bool move = echo.form == Move;
    const bool shut = echo.form == Shut;
    const bool source = echo.form == Source; // input and clip are indexes
    const bool prop = echo.form == Prop;
    const int expected = move ? 6 : (prop || source) ? 3 : 2;
    if (echo.count() != expected)
        return echo.bad("wrong parameter count");
    // Wmove and Wshut carry another value in front of the id. It has to be a readable number but
    // is not used further, since the group is worked out from the id.
    const int idAt = (shut || move) ? 1 : 0;
    int v[6] = {};
    // Reads by place: the id must be 1 or more, the other values of Wxsrc are indexes, and those
    // of the remaining words are plain numbers. One check of ok() then covers them all.
    for (int i = 0; i < expected; ++i)
        v[i] = i == idAt ? p.number(i, 1, INT_MAX) : (source ? p.index(i) : p.any(i));
    if (!p.ok())
        return echo.bad(p.why());
    const int id = v[idAt];
    const int g = NET_SDK::windowGroupFromId(id);
    const int w = NET_SDK::windowIndexFromId(id);
    const bool onCurrent = g == echo.current;
    if (move) {
        const NET_SDK::WINDOW_INFO window = m_cache.changeWindow(g, w, [&v](NET_SDK::_WINDOW_INFO &r) {
            r.x = v[2];
            r.y = v[3];
            r.w = v[4];
            r.h = v[5];
        });
        if (onCurrent)
            echo.announce(Announcement::MoveWindow, window);
    } else if (prop) {
        // The second value picks the property: 1 max, 3 lock, 5 bkg. Another number leaves these
        // fields as they are, yet the window is still announced when its group is current.
        const bool on = v[2] != 0;
        const NET_SDK::WINDOW_INFO window = m_cache.changeWindow(g, w, [&v, on](NET_SDK::_WINDOW_INFO &r) {
            if (v[1] == 1)
                r.max = on;
            else if (v[1] == 3)
                r.lock = on;
            else if (v[1] == 5)
                r.bkg = on;
        });
        if (onCurrent)
            echo.announce(Announcement::WindowProp, window);
    } else if (source) {
        const NET_SDK::WINDOW_INFO window = m_cache.changeWindow(g, w, [&v](NET_SDK::_WINDOW_INFO &r) {
            r.source = v[1];
            r.cropIndex = v[2];
        });
        if (onCurrent)
            echo.announce(Announcement::ChangeSource, window);
    } else if (shut) {
        // Taken before the erase, because the announcement has to carry the window that is gone.
        const NET_SDK::WINDOW_INFO window = m_cache.window(g, w);
        m_cache.eraseWindow(g, w);
        if (onCurrent)
            echo.announce(Announcement::CloseWindow, window);
    } else if (v[1] == 2 || v[1] == 1) {
        // The record before the layers change.
        const NET_SDK::WINDOW_INFO window = m_cache.window(g, w);
        // The value 2 raises the window and 1 lowers it; others do not get here. The announcement
        // carries the copy taken above, so its zIndex is the old one.
        if (v[1] == 2)
            m_cache.topWindow(window);
        else
            m_cache.bottomWindow(window);
        if (onCurrent)
            echo.announce(v[1] == 2 ? Announcement::TopWindow : Announcement::BottomWindow, window);
    }
}

void ReportParser::onGroup(Echo &echo)
{
    if (echo.count() != 1)
        return echo.bad("takes 1 parameter");
    const int g = echo.p.index(0);
    if (!echo.p.ok())
        return echo.bad(echo.p.why());
    if (g < 0)
        return echo.bad("group out of range");
    if (echo.form == Switch) {
        // A switch to the group that is already current is no change and is not announced.
        if (g != echo.current) {
            m_cache.setCurrentGroup(g);
            echo.announce(Announcement::SwitchScreen, g);
        }
        return;
    }
    m_cache.clearWindows(g);
    if (g == echo.current)
        echo.announce(Announcement::ClearWindow, g);
}

// ---------------------------------------------------------------- groups, captions, pictures

void ReportParser::onImageFlag(Echo &echo)
{
    ReportParams &p = echo.p;
    if (echo.count() != 3)
        return echo.bad("takes 3 parameters");
    const int g = p.index(0);
    const int on = p.any(1);
    // The third value is only checked; the report is refused when it is no number.
    p.any(2);
    if (!p.ok())
        return echo.bad(p.why());
    if (g < 0)
        return echo.bad("group out of range");
    NET_SDK::_SCREEN_GROUP_INFO group = m_cache.group(g);
    group.index = g;
    group.bkgValid = on != 0;
    m_cache.replaceGroup(group);
    // The index -1 tells this apart from a real scene load, where onLoad() announces an index of 0
    // or more.
    if (g == echo.current)
        echo.announce(Announcement::PresetLoaded, -1);
}

void ReportParser::onTextShow(Echo &echo)
{
    ReportParams &p = echo.p;
    if (echo.count() != 2)
        return echo.bad("takes 2 parameters");
    const int g = p.index(0);
    const int show = p.any(1);
    if (!p.ok())
        return echo.bad(p.why());
    if (g < 0)
        return echo.bad("group out of range");
    // Points into the cache, so the caption is changed in place. The announcement gets its own
    // copy, which later changes to the cached caption do not reach.
    NET_SDK::_SCREEN_OSD_INFO *osd = m_cache.findCaption(g);
    if (!osd)
        return;
    osd->visible = show != 0;
    if (g == echo.current)
        echo.announce(Announcement::OSDInfo, NET_SDK::SCREEN_OSD_INFO(*osd));
}

void ReportParser::onTextPara(Echo &echo)
{
    // The first value is the byte length of the caption text, which may hold commas.
    const QByteArray bytes = echo.paraText.toUtf8();
    const int comma = bytes.indexOf(',');
    // The length is bounded by the bytes behind its comma before it is added to anything.
    const int behind = comma < 0 ? 0 : bytes.size() - comma - 1;
    int length = -1;
    if (comma < 0 || !WireNumber::read(QString::fromUtf8(bytes.left(comma)), 0, behind, length)
        || (length < behind && bytes.at(comma + 1 + length) != ','))
        return echo.bad("caption length does not match its text");
    const QString content = QString::fromUtf8(bytes.mid(comma + 1, length));
    const QString restText = QString::fromUtf8(bytes.mid(comma + 2 + length));
    // r holds views into restText, so restText has to stay alive and unchanged as long as r is
    // used.
    ReportParams r{QStringView(restText)};
    if (r.count() < 22)
        return echo.bad("too few caption parameters");
    // r.at(k) is parameter k + 2.
    NET_SDK::_SCREEN_OSD_INFO osd;
    osd.content = content;
    osd.font.setFamily(r.at(0).toString());
    // Size and style wait in locals, as do the colour parts, and reach the caption only after
    // r.ok() has passed.
    const int size = r.any(1);
    const int style = r.any(2);
    osd.x = r.any(3);
    osd.y = r.any(4);
    osd.w = r.any(5);
    osd.h = r.any(6);
    osd.uploadFlag = r.any(7) != 0;
    osd.visible = r.any(8) != 0;
    osd.transparent = r.any(9) != 0;
    osd.mode = r.any(10);
    osd.speed = r.any(11);
    const int fr = r.any(12), fg = r.any(13), fb = r.any(14);
    const int br = r.any(15), bg = r.any(16), bb = r.any(17);
    osd.width = r.any(18);
    osd.height = r.any(19);
    osd.index = r.index(20);
    if (!r.ok())
        return echo.bad(r.why());
    if (osd.index < 0)
        return echo.bad("group out of range");
    // QFont takes only sizes above 0; for other values the font keeps its default size.
    if (size > 0)
        osd.font.setPointSize(size);
    // Style is a set of bits: 1 bold, 2 italic, 4 struck out, 8 underlined. A style of 9 is 8 + 1,
    // so underlined and bold.
    osd.font.setWeight((style & 1) ? 75 : 50);
    osd.font.setStyle((style & 2) ? QFont::StyleItalic : QFont::StyleNormal);
    osd.font.setStrikeOut(style & 4);
    osd.font.setUnderline(style & 8);
    // QColor needs each part within 0 to 255, while any() lets other numbers through. The mask
    // keeps the low byte, so 256 becomes 0.
    osd.foreground = QColor(fr & 0xff, fg & 0xff, fb & 0xff);
    osd.background = QColor(br & 0xff, bg & 0xff, bb & 0xff);
    m_cache.setCaption(osd.index, osd);
    if (osd.index == echo.current)
        echo.announce(Announcement::OSDInfo, NET_SDK::SCREEN_OSD_INFO(osd));
}

void ReportParser::onBrightness(Echo &echo)
{
    ReportParams &p = echo.p;
    if (echo.count() != 2)
        return echo.bad("takes 2 parameters");
    const int g = p.index(0);
    const int value = p.number(1, 0, 255);
    if (!p.ok())
        return echo.bad(p.why());
    if (g < 0)
        return echo.bad("group out of range");
    NET_SDK::_SCREEN_GROUP_INFO group = m_cache.group(g);
    if (group.index < 0)
        return;
    // The device's 0 to 255 is converted before it is stored, so the cache holds the converted
    // value and not the one from the report. The change is not announced.
    group.brightness = ProcLinkManage::brightnessFromDevice(value);
    m_cache.replaceGroup(group);
}

void ReportParser::onCreate(Echo &echo)
{
    ReportParams &p = echo.p;
    if (echo.count() != 2)
        return echo.bad("takes 2 parameters");
    const int g = p.index(0);
    const int flag = p.any(1);
    if (!p.ok())
        return echo.bad(p.why());
    // Only flag 0, the removal of a group, is handled. Other flags end here without a log line,
    // before the group is even looked at.
    if (flag != 0)
        return;
    if (g < 0)
        return echo.bad("group out of range");
    m_cache.deleteGroup(g);
    echo.announce(Announcement::DeleteScreen, g);
}

void ReportParser::onEcho(Echo &echo)
{
    if (echo.count() < 1)
        return echo.bad("too few parameters");
    // Re-read from the event loop: inside a request the link is taken.
    if (echo.p.at(0) == QLatin1String("SaveScreen"))
        echo.announce(Announcement::ReReadGroups);
}

// ---------------------------------------------------------------- ports

void ReportParser::onClip(Echo &echo)
{
    ReportParams &p = echo.p;
    if (echo.count() < 3)
        return echo.bad("too few parameters");
    const int portIndex = p.index(0);
    const int clipIndex = p.index(1);
    // Flag 1 sets the clip and needs four more values; any other number removes it, and then three
    // parameters are enough.
    const bool set = p.any(2) == 1;
    NET_SDK::_INPUTCARD_CLIP_INFO clip{clipIndex, 0, 0, 0, 0};
    if (set) {
        clip.x = p.any(3);
        clip.y = p.any(4);
        clip.w = p.any(5);
        clip.h = p.any(6);
    }
    if (!p.ok())
        return echo.bad(p.why());
    if (portIndex < 0 || clipIndex < 0)
        return echo.bad("port or clip out of range");
    NET_SDK::_CARD_PORT_INFO port = m_cache.inputPort(portIndex);
    if (!NET_SDK::isCardPresent(port.type))
        return;
    // Inserting into a set leaves an equal entry as it is, so the old clip has to go first for the
    // new rectangle to be stored. port is a copy, and nothing reaches the cache before
    // replacePort().
    port.clips.erase(clip);
    if (set)
        port.clips.insert(clip);
    m_cache.replacePort(true, port);
    echo.announce(Announcement::ClipChanged);
}

// ---------------------------------------------------------------- routing

void ReportParser::onRoute(Echo &echo)
{
    ReportParams &p = echo.p;
    if (echo.count() == 0 || p.at(0).isEmpty())
        return echo.bad("no input");
    // Stands before the first index read, because "#" is no number and would be refused there.
    if (p.at(0) == QLatin1String("#")) {
        if (m_cache.isLoaded(DeviceCache::Inputs) && m_cache.isLoaded(DeviceCache::Outputs)) {
            m_cache.routeOneToOne();
            echo.announce(Announcement::SwitchVideo);
        } else {
            echo.announce(Announcement::RouteOneToOne); // the lists are read outside the request
        }
        return;
    }
    // A negative input is passed on to the cache, unlike a negative output, which refuses the
    // report. "3" alone and "3,A" both mean input 3 to all outputs; "3,1,2" names two of them.
    const int input = p.index(0);
    if (echo.count() == 1 || p.at(1) == QLatin1String("A")) {
        if (!p.ok())
            return echo.bad(p.why());
        m_cache.routeAll(input);
    } else {
        // Outputs are collected and checked before the first one is routed, so a bad one at the
        // end of the list leaves the routing as it was.
        QVarLengthArray<int, 16> outputs;
        for (int i = 1; i < echo.count(); ++i)
            outputs.append(p.index(i));
        if (!p.ok())
            return echo.bad(p.why());
        if (std::any_of(outputs.begin(), outputs.end(), [](int output) { return output < 0; }))
            return echo.bad("output out of range");
        for (const int output : outputs)
            m_cache.route(output, input);
    }
    echo.announce(Announcement::SwitchVideo);
}

// ---------------------------------------------------------------- device

void ReportParser::onDeviceValue(Echo &echo)
{
    if (echo.count() != 1)
        return echo.bad("takes 1 parameter");
    const int value = echo.p.any(0);
    if (!echo.p.ok())
        return echo.bad(echo.p.why());
    // Only a change of mode is announced; fan speed and baud rate are just stored.
    if (echo.form == Fan) {
        m_cache.devInfo().fanRpm = value;
    } else if (echo.form == Baudrate) {
        m_cache.devInfo().baudrate = value;
    } else {
        m_cache.devInfo().mode = value;
        echo.announce(Announcement::DeviceMode);
    }
}

void ReportParser::onDeviceControl(Echo &echo)
{
    if (echo.count() < 1)
        return echo.bad("too few parameters");
    // 0 means standby and any other number wakeup. Nothing is cached; the announcement is the
    // whole effect.
    const int value = echo.p.any(0);
    if (!echo.p.ok())
        return echo.bad(echo.p.why());
    echo.announce(value == 0 ? Announcement::Standby : Announcement::Wakeup);
}

void ReportParser::onSetMode(Echo &echo)
{
    ReportParams &p = echo.p;
    if (echo.count() != 3)
        return echo.bad("takes 3 parameters");
    const int join = p.any(0);
    const int m = p.any(1);
    const int n = p.any(2);
    if (!p.ok())
        return echo.bad(p.why());
    // devInfo() gives a reference into the cache, so it is written only now that all three values
    // have been checked.
    NET_SDK::_DEV_INFO &info = m_cache.devInfo();
    info.join = join != 0;
    info.m = m;
    info.n = n;
    echo.announce(Announcement::MatrixSplicing);
}

// ---------------------------------------------------------------- card events

void ReportParser::parseCardEvent(const QJsonObject &event, Announcements &out)
{
    m_layerTally = LayerTally(); // port types change
    // A side missing from the event turns into an empty array, which changes and announces nothing
    // for that side.
    cardSide(event.value(QLatin1String("Incards")).toArray(), true, out);
    cardSide(event.value(QLatin1String("Outcards")).toArray(), false, out);
}

void ReportParser::cardSide(const QJsonArray &cards, bool input, Announcements &out)
{
    int applied = 0;
    for (const QJsonValue &value : cards) {
        const QJsonObject element = value.toObject();
        const QJsonValue index = element.value(QLatin1String("Index"));
        const QJsonValue type = element.value(QLatin1String("Type"));
        const QJsonArray signal = element.value(QLatin1String("Signal")).toArray();
        int slot = 0;
        // Slots count from 1 on the wire and from 0 in the cache. A bad element is skipped on its
        // own and the rest of the list is still applied.
        if (!WireNumber::read(index, 1, 256, slot) || !type.isDouble()) {
            qCWarning(lcProcLink) << "card event ignored: bad slot or type" << element;
            continue;
        }
        const int c = slot - 1;
        if (signal.size() > 4)
            qCWarning(lcProcLink) << "card event of slot" << c + 1 << "lists" << signal.size()
                                  << "ports; only the first four are used";
        // The cached card keeps its version texts; one not cached starts with type 0.
        NET_SDK::_CARD_SLOT_INFO card = input ? m_cache.inputCard(c) : m_cache.outputCard(c);
        // For a card that is not cached this is 0, so a newly seen card with another type also
        // counts as changed and asks for a re-read below.
        const int before = card.type;
        card.type = type.toInt(0);
        for (int i = 0; i < qMin(4, signal.size()); ++i) {
            // Ports are numbered through over all cards, four to a card: slot 3 is card 2 and has
            // ports 8 to 11.
            const int portIndex = c * 4 + i;
            NET_SDK::_CARD_PORT_INFO port = input ? m_cache.inputPort(portIndex) : m_cache.outputPort(portIndex);
            // The copy is taken before the erase, so a port that is still there keeps what is not
            // set below, such as its name and clips. A port the card's type does not have stays
            // erased.
            m_cache.erasePort(input, portIndex);
            if (!NET_SDK::isPortPresent(card.type, i, input))
                continue;
            port.index = portIndex;
            port.type = card.type;
            port.direction = input;
            port.card = c;
            port.signal = signal.at(i).toInt(0) != 0;
            m_cache.replacePort(input, port);
        }
        m_cache.replaceCard(input, card);
        ++applied;
        if (card.type != before)
            out.push_back({Announcement::ReReadCard, c, input, {}});
    }
    // Announced once for each side and behind its ReReadCard entries, and left out when every
    // element was skipped. The flag tells inputs from outputs.
    if (applied > 0)
        out.push_back({Announcement::CardsChanged, -1, input, {}});
}
