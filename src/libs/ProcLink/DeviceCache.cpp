/*
 * Keeps the processor's records in sets that are searched with a probe record holding only the key
 * fields, and carries the effects of a command over to the related records. The single-record
 * getters here hand out copies, so an edit counts only once the record is put back with a replace
 * call; findCaption() instead points into the cache. Records refer to each other by index: windows
 * to groups and input ports, groups to output ports and scenes. Window layers are counted in units
 * that depend on the source port's type, so the input ports must be cached before windows are
 * restacked.
 */
#include "DeviceCache.h"

#include <vector>

namespace {

// Replaces the record with the same key, reusing its node.
template<typename T>
void replace(std::set<T> &set, const T &record)
{
    // Elements of a std::set are const. Taking the node out makes its value writable, and
    // inserting it again puts it at its sorted place. The whole record is overwritten, not just
    // the fields outside the key.
    auto node = set.extract(record);
    if (node.empty()) {
        set.insert(record);
        return;
    }
    node.value() = record;
    set.insert(std::move(node));
}

} // namespace

// Only the loaded flags of these parts drop; the cached device properties, cards and ports stay
// and the getters still return them.
void DeviceCache::forgetLink()
{
    setLoaded(DevInfo, false);
    setLoaded(Inputs, false);
    setLoaded(Outputs, false);
    m_advanceCtrlCard = false;
    m_captions.clear();
}

// ---------------------------------------------------------------- cards and ports

NET_SDK::CARD_SLOT_INFO DeviceCache::inputCard(int card) const
{
    NET_SDK::_CARD_SLOT_INFO key;
    key.index = card;
    const auto it = m_inputCards.find(key);
    if (it != m_inputCards.end())
        return *it;
    key.type = NET_SDK::__NULL;
    return key;
}

NET_SDK::CARD_SLOT_INFO DeviceCache::outputCard(int card) const
{
    NET_SDK::_CARD_SLOT_INFO key;
    key.index = card;
    const auto it = m_outputCards.find(key);
    return it != m_outputCards.end() ? *it : key;
}

NET_SDK::CARD_PORT_INFO DeviceCache::inputPort(int port) const
{
    NET_SDK::_CARD_PORT_INFO key;
    key.index = port;
    const auto it = m_inputPorts.find(key);
    // A miss gives a default record without the asked index, unlike outputPort().
    return it != m_inputPorts.end() ? *it : NET_SDK::_CARD_PORT_INFO();
}

NET_SDK::CARD_PORT_INFO DeviceCache::outputPort(int port) const
{
    NET_SDK::_CARD_PORT_INFO key;
    key.index = port;
    const auto it = m_outputPorts.find(key);
    if (it != m_outputPorts.end())
        return *it;
    NET_SDK::_CARD_PORT_INFO absent;
    // With an outputCount of 8, a miss on port 7 returns index 7, while a miss on port 8 keeps the
    // default index.
    if (port >= 0 && port < m_devInfo.outputCount)
        absent.index = port;
    return absent;
}

void DeviceCache::replaceCard(bool input, const NET_SDK::_CARD_SLOT_INFO &card)
{
    replace(input ? m_inputCards : m_outputCards, card);
}

void DeviceCache::replacePort(bool input, const NET_SDK::_CARD_PORT_INFO &port)
{
    replace(input ? m_inputPorts : m_outputPorts, port);
}

void DeviceCache::erasePort(bool input, int port)
{
    NET_SDK::_CARD_PORT_INFO key;
    key.index = port;
    (input ? m_inputPorts : m_outputPorts).erase(key);
}

void DeviceCache::clearSide(bool input)
{
    (input ? m_inputCards : m_outputCards).clear();
    (input ? m_inputPorts : m_outputPorts).clear();
}

void DeviceCache::assignOutputs(int group, const std::set<int> &outputs, const std::set<int> &before)
{
    // The ports are edited in a copy and the set is rebuilt from it, since set elements can't be
    // changed in place.
    std::vector<NET_SDK::_CARD_PORT_INFO> ports(m_outputPorts.begin(), m_outputPorts.end());
    for (NET_SDK::_CARD_PORT_INFO &port : ports) {
        if (!NET_SDK::isCardPresent(port.type))
            continue;
        // Membership in the new outputs is tested first, so a port in both sets stays. With before
        // {0, 1} and outputs {1, 2}, port 0 leaves, ports 1 and 2 belong to the group, and other
        // ports keep theirs.
        if (outputs.count(port.index))
            port.screenGroup = group;
        else if (before.count(port.index))
            port.screenGroup = -1; // a screen of the group before, not any more
    }
    m_outputPorts = std::set<NET_SDK::_CARD_PORT_INFO>(ports.begin(), ports.end());
}

void DeviceCache::setCardResolution(int card, int resolution)
{
    std::vector<NET_SDK::_CARD_PORT_INFO> ports(m_outputPorts.begin(), m_outputPorts.end());
    for (NET_SDK::_CARD_PORT_INFO &port : ports) {
        if (port.card == card)
            port.ores = resolution;
    }
    m_outputPorts = std::set<NET_SDK::_CARD_PORT_INFO>(ports.begin(), ports.end());
}

// ---------------------------------------------------------------- screen groups and captions

NET_SDK::SCREEN_GROUP_INFO DeviceCache::group(int index) const
{
    NET_SDK::_SCREEN_GROUP_INFO key;
    key.index = index;
    const auto it = m_groups.find(key);
    // A miss returns the default record; deleteGroup() and dropSceneFromPolling() recognise it by
    // its negative index.
    return it == m_groups.end() ? NET_SDK::_SCREEN_GROUP_INFO() : *it;
}

void DeviceCache::replaceGroup(const NET_SDK::_SCREEN_GROUP_INFO &group)
{
    replace(m_groups, group);
}

// The group is gone from the cache until the caller puts it back with replaceGroup(), so an early
// return in between would lose it.
NET_SDK::_SCREEN_GROUP_INFO DeviceCache::takeGroup(int index)
{
    NET_SDK::_SCREEN_GROUP_INFO group;
    group.index = index;
    const auto it = m_groups.find(group);
    if (it == m_groups.end())
        return group;
    group = *it;
    m_groups.erase(it);
    return group;
}

void DeviceCache::deleteGroup(int index)
{
    // A copy, because its cells are still needed after the group has been erased.
    const NET_SDK::_SCREEN_GROUP_INFO record = group(index);
    if (record.index < 0)
        return;
    m_groups.erase(record);
    for (const NET_SDK::_SCREEN_MAP_INFO &cell : record.cells) {
        NET_SDK::_CARD_PORT_INFO port = outputPort(cell.outch);
        // An output port that is not cached comes back as a default record; the check keeps such a
        // record, and ports of absent cards, from being written to the set.
        if (NET_SDK::isCardPresent(port.type)) {
            port.screenGroup = -1;
            replace(m_outputPorts, port);
        }
    }
}

int DeviceCache::freeGroupIndex() const
{
    // There can be as many groups as output cards, so without output cards the answer is -1 even
    // when no group exists.
    if (int(m_groups.size()) == maxGroupCount())
        return -1;
    int free = 0;
    // Finds the first gap, relying on the set running in ascending index order: groups 0, 1 and 3
    // give 2.
    for (const NET_SDK::_SCREEN_GROUP_INFO &group : m_groups) {
        if (group.index != free)
            break;
        ++free;
    }
    return free;
}

NET_SDK::_SCREEN_OSD_INFO *DeviceCache::findCaption(int group)
{
    const auto it = m_captions.find(group);
    // The pointer leads into m_captions: writing through it changes the cache, and it must not be
    // used after the caption is removed or the captions are cleared.
    return it == m_captions.end() ? nullptr : &it.value();
}

// ---------------------------------------------------------------- windows

std::set<NET_SDK::_WINDOW_INFO> DeviceCache::windows(int group) const
{
    NET_SDK::_WINDOW_INFO first;
    first.screenGroup = group;
    // The smallest possible window index makes lower_bound() land on the group's first window.
    // This needs the set sorted by group first and window index second.
    first.windowIndex = INT_MIN;
    std::set<NET_SDK::_WINDOW_INFO> result;
    // The windows arrive in sorted order, so the end of the result is the right hint for each
    // insertion.
    for (auto it = m_windows.lower_bound(first); it != m_windows.end() && it->screenGroup == group; ++it)
        result.insert(result.end(), *it);
    return result;
}

NET_SDK::WINDOW_INFO DeviceCache::window(int group, int index) const
{
    NET_SDK::_WINDOW_INFO key;
    key.screenGroup = group;
    key.windowIndex = index;
    const auto it = m_windows.find(key);
    // A miss looks like a window with default values; hasWindow() tells the two apart.
    return it == m_windows.end() ? key : *it;
}

bool DeviceCache::hasWindow(int group, int index) const
{
    NET_SDK::_WINDOW_INFO key;
    key.screenGroup = group;
    key.windowIndex = index;
    return m_windows.count(key) != 0;
}

void DeviceCache::replaceWindow(const NET_SDK::_WINDOW_INFO &window)
{
    replace(m_windows, window);
}

void DeviceCache::eraseWindow(int group, int index)
{
    NET_SDK::_WINDOW_INFO key;
    key.screenGroup = group;
    key.windowIndex = index;
    m_windows.erase(key);
}

// The layer and source are taken from the record passed in, not from the cached one. Closing a
// window of 2 units at layer 1 moves windows at layers 3 and 4 down to 1 and 2.
void DeviceCache::closeWindow(const NET_SDK::_WINDOW_INFO &window)
{
    m_windows.erase(window);
    const int units = layerUnits(window);
    std::vector<NET_SDK::_WINDOW_INFO> lowered;
    for (auto it = m_windows.begin(); it != m_windows.end();) {
        if (it->screenGroup == window.screenGroup && it->zIndex > window.zIndex) {
            NET_SDK::_WINDOW_INFO other = *it;
            other.zIndex -= units;
            lowered.push_back(other);
            it = m_windows.erase(it);
        } else {
            ++it;
        }
    }
    m_windows.insert(lowered.begin(), lowered.end());
}

void DeviceCache::clearWindows(int group)
{
    for (auto it = m_windows.begin(); it != m_windows.end();)
        it = it->screenGroup == group ? m_windows.erase(it) : std::next(it);
}

// Top and bottom renumber the layers of the window's own group, so that a report about another
// group leaves the current group's packing alone.
void DeviceCache::topWindow(const NET_SDK::_WINDOW_INFO &info)
{
    NET_SDK::_WINDOW_INFO window = info;
    m_windows.erase(window);
    const int units = layerUnits(window);
    std::vector<NET_SDK::_WINDOW_INFO> others;
    for (auto it = m_windows.begin(); it != m_windows.end();) {
        if (it->screenGroup == window.screenGroup) {
            NET_SDK::_WINDOW_INFO other = *it;
            // Closes the gap the window leaves before the new top is looked for. With A at 0, B (2
            // units) at 1 and C at 3, topping B first moves C down to 1.
            if (other.zIndex > window.zIndex)
                other.zIndex -= units;
            others.push_back(other);
            it = m_windows.erase(it);
        } else {
            ++it;
        }
    }
    if (!others.empty()) {
        const NET_SDK::_WINDOW_INFO *top = &others.front();
        for (const NET_SDK::_WINDOW_INFO &other : others) {
            // On equal layers the later window counts as the top one.
            if (other.zIndex >= top->zIndex)
                top = &other;
        }
        // The new layer starts above all units of the top window: if C at 1 has 1 unit, B goes to
        // 2. A window alone in its group keeps its layer.
        window.zIndex = top->zIndex + layerUnits(*top);
    }
    m_windows.insert(others.begin(), others.end());
    m_windows.insert(window);
}

void DeviceCache::bottomWindow(const NET_SDK::_WINDOW_INFO &info)
{
    NET_SDK::_WINDOW_INFO window = info;
    m_windows.erase(window);
    const int units = layerUnits(window);
    // Tells whether lowest holds a real layer yet; if no other window counts, the window keeps its
    // own layer.
    bool considered = false;
    int lowest = 0;
    std::vector<NET_SDK::_WINDOW_INFO> raised;
    for (auto it = m_windows.begin(); it != m_windows.end();) {
        // Backgrounds and windows of other groups stay as they are, and their layers do not count
        // towards the lowest one.
        if (it->screenGroup != window.screenGroup || it->bkg) {
            ++it;
            continue;
        }
        NET_SDK::_WINDOW_INFO other = *it;
        if (!considered || other.zIndex < lowest)
            lowest = other.zIndex;
        considered = true;
        if (other.zIndex < window.zIndex)
            other.zIndex += units;
        raised.push_back(other);
        it = m_windows.erase(it);
    }
    if (considered)
        window.zIndex = lowest;
    m_windows.insert(raised.begin(), raised.end());
    m_windows.insert(window);
}

int DeviceCache::layerUnits(const NET_SDK::_WINDOW_INFO &window) const
{
    // If the source port is not cached, the type of a default port record decides.
    return NET_SDK::layerUnits(inputPort(window.source).type);
}

int DeviceCache::groupLayerUnits(int group) const
{
    NET_SDK::_WINDOW_INFO first;
    first.screenGroup = group;
    first.windowIndex = INT_MIN;
    int units = 0;
    for (auto it = m_windows.lower_bound(first); it != m_windows.end() && it->screenGroup == group; ++it)
        units += layerUnits(*it);
    return units;
}

int DeviceCache::freeWindowIndex() const
{
    int free = 0;
    // Looks for the first gap in the current group only, as window indexes repeat between groups:
    // 0, 1 and 3 give 2.
    for (const NET_SDK::_WINDOW_INFO &window : windows(m_currentGroup)) {
        if (window.windowIndex != free)
            break;
        ++free;
    }
    return free;
}

// ---------------------------------------------------------------- scenes

std::set<NET_SDK::_SCENE_INFO> DeviceCache::scenes(int group) const
{
    std::set<NET_SDK::_SCENE_INFO> result;
    // Scenes are keyed by index alone, so a group's scenes may lie anywhere in the set and all of
    // them are scanned.
    for (const NET_SDK::_SCENE_INFO &scene : m_scenes) {
        if (scene.screenGroup == group)
            result.insert(result.end(), scene);
    }
    return result;
}

NET_SDK::SCENE_INFO DeviceCache::scene(int index) const
{
    NET_SDK::_SCENE_INFO key;
    key.index = index;
    const auto it = m_scenes.find(key);
    return it == m_scenes.end() ? NET_SDK::_SCENE_INFO() : *it;
}

void DeviceCache::replaceScene(const NET_SDK::_SCENE_INFO &scene)
{
    replace(m_scenes, scene);
}

// Leaves the polling lists alone; deleteScene() is the one that also cleans up the list.
void DeviceCache::eraseScene(int index)
{
    NET_SDK::_SCENE_INFO key;
    key.index = index;
    m_scenes.erase(key);
}

void DeviceCache::eraseGroupScenes(int group)
{
    for (auto it = m_scenes.begin(); it != m_scenes.end();)
        it = it->screenGroup == group ? m_scenes.erase(it) : std::next(it);
}

bool DeviceCache::callScene(int index)
{
    const NET_SDK::_SCENE_INFO called = scene(index);
    if (called.index < 0)
        return false;
    // In matrix mode a scene carries only its routing into effect, and the windows stay untouched.
    if (isMatrix()) {
        m_routing = called.routing;
        return true;
    }
    clearWindows(called.screenGroup);
    const bool bkgValid = group(m_currentGroup).bkgValid;
    std::vector<NET_SDK::_WINDOW_INFO> kept;
    for (const NET_SDK::_WINDOW_INFO &window : called.windows) {
        if (!window.bkg || bkgValid)
            kept.push_back(window);
    }
    const int dropped = int(called.windows.size() - kept.size());
    for (NET_SDK::_WINDOW_INFO &window : kept) {
        // Each background left out frees one layer, so the kept windows move down by that number:
        // with one dropped, layers 1 and 2 become 0 and 1.
        window.zIndex -= dropped;
        m_windows.insert(window);
    }
    return true;
}

bool DeviceCache::deleteScene(int index)
{
    const NET_SDK::_SCENE_INFO deleted = scene(index);
    // This also turns away negative indexes, which dropSceneFromPolling() would take as an order
    // to clear the whole list.
    if (deleted.index < 0)
        return false;
    m_scenes.erase(deleted);
    dropSceneFromPolling(deleted.screenGroup, index);
    return true;
}

// Here index is the group's, not the scene's. An unknown group is ignored, so no empty record is
// created for it.
void DeviceCache::dropSceneFromPolling(int index, int scene)
{
    NET_SDK::_SCREEN_GROUP_INFO record = group(index);
    if (record.index < 0)
        return;
    if (scene < 0)
        record.pollingList.clear();
    else
        record.pollingList.remove(scene);
    replace(m_groups, record);
}

void DeviceCache::orderPollingByMarks()
{
    std::vector<NET_SDK::_SCREEN_GROUP_INFO> groups(m_groups.begin(), m_groups.end());
    for (NET_SDK::_SCREEN_GROUP_INFO &group : groups) {
        // The map sorts by mark. Scenes 3, 5 and 6 with marks 1, 0 and -1 give the list 5, 3,
        // since a negative mark keeps a scene out.
        std::map<int, int> byMark;
        for (const NET_SDK::_SCENE_INFO &scene : m_scenes) {
            if (scene.screenGroup == group.index && scene.pollingMark >= 0)
                byMark.emplace(scene.pollingMark, scene.index);
        }
        group.pollingList.clear();
        for (const auto &entry : byMark)
            group.pollingList.push_back(entry.second);
    }
    m_groups = std::set<NET_SDK::_SCREEN_GROUP_INFO>(groups.begin(), groups.end());
}

int DeviceCache::freeSceneIndex() const
{
    if (m_scenes.size() > 128)
        return 127;
    int free = 0;
    for (const NET_SDK::_SCENE_INFO &scene : m_scenes) {
        // A negative index sorts before 0 and is passed over instead of ending the search. Scenes
        // 0, 1 and 3 give 2.
        if (scene.index < free)
            continue;
        if (scene.index != free)
            break;
        ++free;
    }
    return free;
}

bool DeviceCache::isPolling() const
{
    for (const NET_SDK::_SCREEN_GROUP_INFO &group : m_groups) {
        if (group.pollingStatus)
            return true;
    }
    return false;
}

// ---------------------------------------------------------------- matrix routing

void DeviceCache::routeAll(int input)
{
    // Changes existing entries only, so an empty routing stays empty.
    for (auto &entry : m_routing)
        entry.second = input;
}

void DeviceCache::routeOneToOne()
{
    // Without inputs there is nothing to route to, and the modulo below would divide by zero.
    if (m_inputPorts.empty())
        return;
    const std::vector<NET_SDK::_CARD_PORT_INFO> inputs(m_inputPorts.begin(), m_inputPorts.end());
    size_t k = 0;
    // With inputs 0 and 1 and outputs 0 to 4, the outputs get 0, 1, 0, 1, 0. Routing entries for
    // outputs without a cached port are kept.
    for (const NET_SDK::_CARD_PORT_INFO &output : m_outputPorts)
        m_routing[output.index] = inputs[k++ % inputs.size()].index;
}
