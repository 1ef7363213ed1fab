/*
 * Models a chassis of cards and ports behind a FakeProcessor, which passes it the requests to
 * answer. Tests put cards, groups, windows and scenes in place through setters and read them back
 * as copies, all sharing state under m_mutex. Command lines can also be fed in as if another
 * controller had sent them, and a scene plan can be stepped by hand. Calls that tell clients of a
 * change alter the state first, release the lock and then push the line. Slots, ports, groups and
 * scenes count from 0 here and from 1 in the pushed events.
 */
#include "FakeChassis.h"

#include "FakeProcessor.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMutexLocker>

#include <algorithm>

namespace {

int portCount(int type)
{
    // Clearing the lowest bit makes an odd type count like the even one below it: 49 gives 12
    // ports, as 48 does. An unknown type has 0 ports.
    switch (type & ~1) {
    case 16:
        return 4;
    case 32:
        return 8;
    case 48:
        return 12;
    case 64:
        return 24;
    case 80:
        return 36;
    case 96:
        return 80;
    default:
        return 0;
    }
}

// n is the port's place on its card, 0 to 3. The answer is also true for type 0, so callers that
// need to know whether a card is there test the type's range themselves.
bool portPresent(int type, int n, bool input)
{
    if (type >= 17 && type <= 23)
        return n == 0 || n == 2;
    if (type >= 24 && type <= 32)
        return n == 0;
    // Type 6 depends on the side: as an input card it has ports 0 and 2, as an output card all
    // four.
    if (input && type == 6)
        return n == 0 || n == 2;
    return true;
}

QByteArray line(const QJsonObject &object)
{
    return FakeProcessor::line(object);
}

} // namespace

// Sends the listed words, every word without a handler of its own and "#raw" to the same answer
// method, so all requests are met from one state.
FakeChassis::FakeChassis(FakeProcessor *fake)
    : m_fake(fake)
{
    const QByteArray words[] = {"Qinprop", "Qoutprop", "Qrect",   "Qtext", "Qwnd",
                                "Qpreset", "Qscene",   "Qstatus", "Qver",  "File"};
    for (const QByteArray &word : words)
        m_fake->setHandler(word, [this](const FakeRequest &request) { return answer(request); });
    m_fake->setDefaultHandler([this](const FakeRequest &request) { return answer(request); });
    m_fake->setHandler("#raw", [this](const FakeRequest &request) { return answer(request); });
    // Gives the chassis a device before the first request: type 48 has 12 ports a side, which
    // makes 3 slots of inputs and 3 of outputs.
    setDevice(2, 48);
}

FakeChassis::~FakeChassis()
{
    m_fake->setDefaultHandler(FakeHandler());
}

// The type is kept here for the port arithmetic and in the fake for what it reports, so both have
// to change together. The properties start from the defaults on each call; only Mode and Type
// differ from them.
void FakeChassis::setDevice(int mode, int type)
{
    QJsonObject devProp = FakeProcessor::defaultDevProp();
    {
        QMutexLocker locker(&m_mutex);
        m_mode = mode;
        m_type = type;
    }
    devProp.insert(QStringLiteral("Mode"), mode);
    devProp.insert(QStringLiteral("Type"), type);
    m_fake->setDevProp(devProp);
}

void FakeChassis::setAdvanced(bool on)
{
    QMutexLocker locker(&m_mutex);
    m_advanced = on;
}

// Replaces the whole card in the slot without telling clients; plugCard is the call that announces
// a change.
void FakeChassis::setInputCard(int slot, const Card &card)
{
    QMutexLocker locker(&m_mutex);
    m_inputs.insert(slot, card);
}

void FakeChassis::setOutputCard(int slot, const Card &card)
{
    QMutexLocker locker(&m_mutex);
    m_outputs.insert(slot, card);
}

void FakeChassis::setDecoderCard(int slot, const QString &ip, const QString &version)
{
    QMutexLocker locker(&m_mutex);
    m_decoderCards.insert(slot, qMakePair(ip, version));
}

void FakeChassis::setPortName(bool input, int port, const QString &name)
{
    QMutexLocker locker(&m_mutex);
    (input ? m_inputNames : m_outputNames).insert(port, name);
}

// A port that was never set here counts as having a signal when plugCard reports it.
void FakeChassis::setPortSignal(int port, bool signal)
{
    QMutexLocker locker(&m_mutex);
    m_signals.insert(port, signal);
}

void FakeChassis::setInputResolution(int port, int width, int height)
{
    QMutexLocker locker(&m_mutex);
    m_resolutions.insert(port, qMakePair(width, height));
}

// Clips are kept per port, and setting the same clip number again replaces its rectangle.
void FakeChassis::setClip(int port, int clip, int x, int y, int w, int h)
{
    QMutexLocker locker(&m_mutex);
    m_clips[port].insert(clip, QRect(x, y, w, h));
}

void FakeChassis::setDisplay(int port, bool connected, const QByteArray &edid)
{
    QMutexLocker locker(&m_mutex);
    m_displays.insert(port, connected);
    m_displayEdids.insert(port, edid);
}

void FakeChassis::setPortState(bool input, int port, const PortState &state)
{
    QMutexLocker locker(&m_mutex);
    (input ? m_inputStates : m_outputStates).insert(port, state);
}

// A port whose state was never set gives a default PortState.
FakeChassis::PortState FakeChassis::portState(bool input, int port) const
{
    QMutexLocker locker(&m_mutex);
    return (input ? m_inputStates : m_outputStates).value(port);
}

QString FakeChassis::portName(bool input, int port) const
{
    QMutexLocker locker(&m_mutex);
    return (input ? m_inputNames : m_outputNames).value(port);
}

// -1 when nothing is stored for the slot.
int FakeChassis::outputResolution(int slot) const
{
    QMutexLocker locker(&m_mutex);
    return m_outputResolutions.value(slot, -1);
}

QString FakeChassis::lcdLine(int line) const
{
    QMutexLocker locker(&m_mutex);
    // Lines count from 1, the array from 0; other numbers give a null string instead of reading
    // past the array.
    return line == 1 || line == 2 ? m_lcdLines[line - 1] : QString();
}

bool FakeChassis::standby() const
{
    QMutexLocker locker(&m_mutex);
    return m_standby;
}

QString FakeChassis::decoderAddress(int slot) const
{
    QMutexLocker locker(&m_mutex);
    return m_decoderCards.value(slot).first;
}

bool FakeChassis::portPresentAt(bool input, int port) const
{
    const int slotCount = input ? inputSlots() : outputSlots();
    // A slot holds four ports, so port 6 is place 2 of slot 1. The sign is tested apart because -1
    // / 4 is 0 in C++ and would pass for slot 0.
    if (port < 0 || port / 4 >= slotCount)
        return false;
    const int type = (input ? m_inputs : m_outputs).value(port / 4).type;
    return type >= 1 && type <= 253 && portPresent(type, port % 4, input);
}

void FakeChassis::setGroup(const Group &group)
{
    QMutexLocker locker(&m_mutex);
    m_groups.insert(group.index, group);
}

void FakeChassis::setCurrentGroup(int group)
{
    QMutexLocker locker(&m_mutex);
    m_current = group;
}

// Appends without looking for a window of the same group and index, so the caller keeps them
// distinct.
void FakeChassis::addWindow(const Window &window)
{
    QMutexLocker locker(&m_mutex);
    m_windows.append(window);
}

void FakeChassis::setWindows(const QList<Window> &windows)
{
    QMutexLocker locker(&m_mutex);
    m_windows = windows;
}

void FakeChassis::clearScenes()
{
    QMutexLocker locker(&m_mutex);
    m_scenes.clear();
}

void FakeChassis::setScene(const Scene &scene)
{
    QMutexLocker locker(&m_mutex);
    m_scenes.insert(scene.index, scene);
}

void FakeChassis::setCaption(const Caption &caption)
{
    QMutexLocker locker(&m_mutex);
    m_captions.insert(caption.group, caption);
}

FakeChassis::Caption FakeChassis::caption(int group) const
{
    QMutexLocker locker(&m_mutex);
    Caption none;
    // A group of -1 tells the caller that no caption is held.
    none.group = -1;
    return m_captions.value(group, none);
}

void FakeChassis::setRoute(int output, int input)
{
    QMutexLocker locker(&m_mutex);
    m_routing.insert(output, input);
}

void FakeChassis::setControlVersions(const QString &hw, const QString &mcu, const QString &fpga)
{
    QMutexLocker locker(&m_mutex);
    m_control = Card{0, hw, mcu, fpga};
}

void FakeChassis::setKeyboardVersions(const QString &hw, const QString &mcu)
{
    QMutexLocker locker(&m_mutex);
    m_keyboard = Card{0, hw, mcu, QString()};
}

void FakeChassis::setUpgradeFault(int packet, PacketFault fault)
{
    QMutexLocker locker(&m_mutex);
    // None takes a fault back, so the map holds only packets that have one.
    if (fault == PacketFault::None)
        m_packetFaults.remove(packet);
    else
        m_packetFaults.insert(packet, fault);
}

QList<FakeChassis::Upgrade> FakeChassis::upgrades() const
{
    QMutexLocker locker(&m_mutex);
    return m_upgrades;
}

// Fills the chassis with regular data for load tests. Cards, groups and scenes overwrite those
// with the same index, but windows are appended, so a second call doubles them.
void FakeChassis::fillSplicing(int groups, int scenesPerGroup, int windowsPerScene, int windowsPerGroup)
{
    QMutexLocker locker(&m_mutex);
    const int inputs = portCount(m_type) / 4;
    const int outputs = portCount(m_type) / 4;
    for (int slot = 0; slot < inputs; ++slot)
        m_inputs.insert(slot, Card{1, QStringLiteral("H1"), QStringLiteral("M1"), QStringLiteral("F1")});
    for (int slot = 0; slot < outputs; ++slot)
        m_outputs.insert(slot, Card{1, QStringLiteral("H2"), QStringLiteral("M2"), QStringLiteral("F2")});
    // Runs on across the groups, since scene indexes are unique in the whole chassis: with 5
    // scenes per group, the second group gets 5 to 9.
    int scene = 0;
    for (int g = 0; g < groups; ++g) {
        Group group;
        group.index = g;
        group.name = QStringLiteral("Wall %1").arg(g + 1);
        group.row = 2;
        group.col = 2;
        // Each group takes its own block of four output ports, laid out two by two, so cell 3 sits
        // at 1920, 1080. With 12 ports, groups 0 to 2 use them up and a fourth group gets no
        // cells.
        for (int c = 0; c < 4 && g * 4 + c < portCount(m_type); ++c)
            group.cells.append(Cell{c, g * 4 + c, (c % 2) * 1920, (c / 2) * 1080, 1920, 1080, 100});
        m_groups.insert(g, group);
        // Inputs repeat when the windows outnumber the ports: with 12 ports, window 12 shows input
        // 0 again. qMax keeps the modulus from being 0 for a device type without ports.
        for (int w = 0; w < windowsPerGroup; ++w)
            m_windows.append(Window{g, w, w, w % qMax(1, portCount(m_type)), -1, w * 10, w * 10, 960, 540, 0, 1});
        for (int s = 0; s < scenesPerGroup; ++s, ++scene) {
            Scene record;
            record.index = scene;
            record.group = g;
            record.name = QStringLiteral("Scene %1").arg(scene + 1);
            // The first three scenes of each group get marks 0 to 2, the others -1.
            record.mark = s < 3 ? s : -1;
            for (int w = 0; w < windowsPerScene; ++w)
                record.windows.append(Window{g, w, w, w % qMax(1, portCount(m_type)), -1, w, w, 100, 100, 0, 1});
            m_scenes.insert(scene, record);
        }
    }
}

void FakeChassis::setEdidName(int slot, const QString &name)
{
    QMutexLocker locker(&m_mutex);
    // There are two names; other slots are ignored so that the array is not overrun.
    if (slot == 0 || slot == 1)
        m_edidNames[slot] = name;
}

QString FakeChassis::edidName(int slot) const
{
    QMutexLocker locker(&m_mutex);
    return slot == 0 || slot == 1 ? m_edidNames[slot] : QString();
}

QList<int> FakeChassis::customTiming() const
{
    QMutexLocker locker(&m_mutex);
    return m_customTiming;
}

int FakeChassis::windowCount() const
{
    QMutexLocker locker(&m_mutex);
    return m_windows.size();
}

QList<FakeChassis::Window> FakeChassis::windows() const
{
    QMutexLocker locker(&m_mutex);
    return m_windows;
}

QMap<int, int> FakeChassis::routing() const
{
    QMutexLocker locker(&m_mutex);
    return m_routing;
}

QList<FakeChassis::Window> FakeChassis::windows(int group) const
{
    QMutexLocker locker(&m_mutex);
    QList<Window> list;
    for (const Window &w : m_windows) {
        if (w.group == group)
            list.append(w);
    }
    // Only the returned copy is sorted by index; m_windows keeps its own order.
    std::sort(list.begin(), list.end(), [](const Window &a, const Window &b) { return a.index < b.index; });
    return list;
}

QList<FakeChassis::Scene> FakeChassis::scenes() const
{
    QMutexLocker locker(&m_mutex);
    return m_scenes.values();
}

// An unknown index gives a default Group, so use groupIndexes to learn whether it exists.
FakeChassis::Group FakeChassis::group(int index) const
{
    QMutexLocker locker(&m_mutex);
    return m_groups.value(index);
}

QList<int> FakeChassis::groupIndexes() const
{
    QMutexLocker locker(&m_mutex);
    return m_groups.keys();
}

bool FakeChassis::windowSync(int group) const
{
    QMutexLocker locker(&m_mutex);
    // A group for which nothing was stored counts as synchronised.
    return m_windowSync.value(group, true);
}

// Adds to the refusals still due: two calls with 1 leave 2.
void FakeChassis::refuseNext(const QByteArray &word, int count)
{
    QMutexLocker locker(&m_mutex);
    m_refuse[word] += count;
}

// The refusals add up, but the number to accept first is replaced: calls with (3, 1) and then (2,
// 1) leave 2 refusals and 2 to accept.
void FakeChassis::refuseAfter(const QByteArray &word, int accepted, int count)
{
    QMutexLocker locker(&m_mutex);
    m_refuse[word] += count;
    m_refuseSkip[word] = accepted;
}

// Several commands for one word are kept in the order they were given.
void FakeChassis::acceptFromOtherBefore(const QByteArray &word, const QByteArray &command)
{
    QMutexLocker locker(&m_mutex);
    m_before[word].append(command);
}

int FakeChassis::currentGroup() const
{
    QMutexLocker locker(&m_mutex);
    return m_current;
}

int FakeChassis::fanSpeed() const
{
    QMutexLocker locker(&m_mutex);
    return m_fan;
}

int FakeChassis::baudRate() const
{
    QMutexLocker locker(&m_mutex);
    return m_baud;
}

QList<int> FakeChassis::previewInputs() const
{
    QMutexLocker locker(&m_mutex);
    // An empty list is reported as eight times -1, so callers need not treat the untouched state
    // apart.
    return m_previewInputs.isEmpty() ? QList<int>{-1, -1, -1, -1, -1, -1, -1, -1} : m_previewInputs;
}

void FakeChassis::setPreviewObserver(std::function<void(const QList<int> &)> observer)
{
    QMutexLocker locker(&m_mutex);
    m_previewObserver = std::move(observer);
}

QList<QByteArray> FakeChassis::log() const
{
    QMutexLocker locker(&m_mutex);
    return m_log;
}

QList<FakeChassis::ExternalBytes> FakeChassis::externalBytes() const
{
    QMutexLocker locker(&m_mutex);
    return m_externalBytes;
}

void FakeChassis::setExternalObserver(ExternalObserver observer)
{
    QMutexLocker locker(&m_mutex);
    m_externalObserver = std::move(observer);
}

// Four ports to a card: type 64 has 24 ports and so 6 slots.
int FakeChassis::inputSlots() const
{
    return portCount(m_type) / 4;
}

int FakeChassis::outputSlots() const
{
    return portCount(m_type) / 4;
}

// A present input port, or the picture input (the port count + 1) that shows the background.
bool FakeChassis::inputPresent(int source) const
{
    // Tested before the range check, which would refuse it: with 12 ports the picture input is 13,
    // while 12 itself is no input.
    if (source == portCount(m_type) + 1)
        return true;
    if (source < 0 || source >= portCount(m_type))
        return false;
    const int type = m_inputs.value(source / 4).type;
    return type >= 1 && type <= 253 && portPresent(type, source % 4, true);
}

bool FakeChassis::outputPresent(int output) const
{
    if (output < 0 || output >= portCount(m_type))
        return false;
    const int type = m_outputs.value(output / 4).type;
    return type >= 1 && type <= 253 && portPresent(type, output % 4, false);
}

// Counts cards, not ports, and only in slots the current device type has; a card stored beyond
// them is left out.
int FakeChassis::presentOutputCards() const
{
    int cards = 0;
    for (int slot = 0; slot < outputSlots(); ++slot) {
        const int type = m_outputs.value(slot).type;
        cards += type >= 1 && type <= 253 ? 1 : 0;
    }
    return cards;
}

int FakeChassis::portCount(int deviceType)
{
    // The leading colons choose the free function above; without them this would call itself
    // without end.
    return ::portCount(deviceType);
}

bool FakeChassis::portExists(int cardType, int n, bool input)
{
    return portPresent(cardType, n, input);
}

QByteArray FakeChassis::writtenFile(const QString &name) const
{
    QMutexLocker locker(&m_mutex);
    return m_files.value(name);
}

bool FakeChassis::recovering() const
{
    QMutexLocker locker(&m_mutex);
    return m_recovering;
}

QByteArray FakeChassis::sceneTable() const
{
    QMutexLocker locker(&m_mutex);
    return m_sceneTable;
}

// Changes the state before the echo goes out, so a client that queries as soon as it sees the echo
// gets the new state. The command may come with or without its CR LF.
void FakeChassis::acceptFromOther(const QByteArray &command)
{
    QByteArray text = command;
    if (text.endsWith("\r\n"))
        text.chop(2);
    {
        QMutexLocker locker(&m_mutex);
        applyLine(text);
    }
    m_fake->push(FakeProcessor::echo(text));
}

// Moves the current group one step along its plan, wrapping at the end. Unlike pollStep, it
// changes the routing and not the windows, and it does not skip plan entries without a stored
// scene.
bool FakeChassis::playNextScene()
{
    int group = 0;
    int scene = -1;
    {
        QMutexLocker locker(&m_mutex);
        const auto it = m_groups.find(m_current);
        if (it == m_groups.end() || !it->polling || it->plan.isEmpty())
            return false;
        const int at = it->plan.indexOf(it->pollingIndex);
        // indexOf gives -1 for a scene that is not in the plan, which makes the first entry the
        // next one. From the last of three, (2 + 1) % 3 leads back to place 0.
        scene = it->plan.at((at + 1) % it->plan.size());
        it->pollingIndex = scene;
        group = m_current;
        const auto played = m_scenes.constFind(scene);
        // A scene without a record is still announced but leaves the routing alone. Outputs that
        // the scene does not name keep their input.
        if (played != m_scenes.cend()) {
            for (auto route = played->routing.cbegin(); route != played->routing.cend(); ++route)
                m_routing.insert(route.key(), route.value());
        }
    }
    // Group 0 and scene 4 go out as Sid 1 and Index 5.
    const QJsonObject play{{"Sid", group + 1}, {"Index", scene + 1}};
    m_fake->push(line(QJsonObject{{"Splayback", play}}) + FakeProcessor::marker());
    return true;
}

// Does the same to the state as acceptFromOther, but pushes no echo.
void FakeChassis::replay(const QByteArray &command)
{
    QByteArray text = command;
    if (text.endsWith("\r\n"))
        text.chop(2);
    QMutexLocker locker(&m_mutex);
    applyLine(text);
}

// Moves any polling group to its next usable scene and puts that scene's windows in place. When it
// returns false, nothing has been changed or pushed.
bool FakeChassis::pollStep(int group)
{
    int scene = -1;
    {
        QMutexLocker locker(&m_mutex);
        // Has to come before the operator[] below, which would add an empty group for an unknown
        // number.
        if (!m_groups.contains(group) || !m_groups.value(group).polling)
            return false;
        Group &record = m_groups[group];
        const int at = record.plan.indexOf(record.pollingIndex);
        // Tries each place of the plan once, starting after the current one and ending on it: at
        // place 1 of three the order is 2, 0, 1. Scenes that are gone or belong to another group
        // are passed over. An empty plan never enters the loop, so the modulus is not 0.
        for (int k = 1; k <= record.plan.size() && scene < 0; ++k) {
            const int candidate = record.plan.at((at + k) % record.plan.size());
            if (m_scenes.contains(candidate) && m_scenes.value(candidate).group == group)
                scene = candidate;
        }
        if (scene < 0)
            return false;
        record.pollingIndex = scene;
        // Must come before the append, or the new scene's windows would be removed as well.
        removeWindows(group);
        m_windows.append(m_scenes.value(scene).windows);
    }
    m_fake->push(line(QJsonObject{{"Splayback", QJsonObject{{"Sid", group + 1}, {"Index", scene + 1}}}})
                 + FakeProcessor::marker());
    return true;
}

void FakeChassis::plugCard(bool input, int slot, int type)
{
    QJsonArray signal;
    {
        QMutexLocker locker(&m_mutex);
        // Adds an entry if the slot had none. Only the type changes, so version texts set earlier
        // stay with the slot.
        Card &card = (input ? m_inputs : m_outputs)[slot];
        card.type = type;
    }
    {
        // Each port's signal as the chassis has it (an input's source, an output's display).
        QMutexLocker locker(&m_mutex);
        // Slot 2 covers ports 8 to 11. A port without an entry counts as having a signal, while
        // type 0 reports four zeros whatever is stored.
        for (int n = 0; n < 4; ++n)
            signal.append(type && (input ? m_signals : m_displays).value(slot * 4 + n, true) ? 1 : 0);
    }
    const QJsonArray changed{QJsonObject{{"Index", slot + 1}, {"Type", type}, {"Signal", signal}}};
    // Both lists are sent each time; the side that did not change goes as an empty array.
    const QJsonObject event{{"Incards", input ? changed : QJsonArray()}, {"Outcards", input ? QJsonArray() : changed}};
    m_fake->push(line(QJsonObject{{"CardChanged", event}}) + FakeProcessor::marker());
}
