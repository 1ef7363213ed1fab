#pragma once

#include "define.h"
#include "proclink_export.h"

#include <QMap>

#include <bitset>
#include <map>
#include <set>

// The processor's state as the link last read it, changed since by the commands the processor
// accepted and by reports: device properties and network settings, cards and ports, screen groups
// with their captions, windows, scenes and matrix routing, the current group, and which parts have
// been read. A plain value without a link: tests and pages can fill one directly. Records are
// replaced by key (the record with the same key is erased, then the new one inserted); getters of
// one record return the record's defaults (with the asked key where noted) when it is not cached.
class PROCLINK_EXPORT DeviceCache
{
public:
    // The parts a full query reads. A part counts as loaded from a successful read until the next
    // read of it starts or the link closes.
    enum Part { DevInfo, NetCfg, Inputs, Outputs, Groups, Captions, Windows, Scenes, Matrix, PartCount };

    bool isLoaded(Part part) const { return m_loaded.test(part); }
    void setLoaded(Part part, bool loaded) { m_loaded.set(part, loaded); }
    // What closing the link forgets: properties and port lists count as unread, the advanced
    // control card flag and the captions go.
    void forgetLink();

    // Device properties and network settings
    NET_SDK::_DEV_INFO &devInfo() { return m_devInfo; }
    const NET_SDK::_DEV_INFO &devInfo() const { return m_devInfo; }
    NET_SDK::_NET_CFG &netCfg() { return m_netCfg; }
    const NET_SDK::_NET_CFG &netCfg() const { return m_netCfg; }
    bool isMatrix() const { return m_devInfo.mode == 1; }
    // Set by a group query that carried "BKGvalid"; bit 0 of the device type counts as well.
    bool isAdvanceCtrlCard() const { return m_advanceCtrlCard || (m_devInfo.type & 1); }
    void setAdvanceCtrlCard(bool on) { m_advanceCtrlCard = on; }
    // The current screen group, 0-based.
    int currentGroup() const { return m_currentGroup; }
    void setCurrentGroup(int group) { m_currentGroup = group; }

    // Cards and ports of one side
    const std::set<NET_SDK::_CARD_SLOT_INFO> &cards(bool input) const { return input ? m_inputCards : m_outputCards; }
    const std::set<NET_SDK::_CARD_PORT_INFO> &ports(bool input) const { return input ? m_inputPorts : m_outputPorts; }
    // A card not cached keeps the asked index, with type 0.
    NET_SDK::CARD_SLOT_INFO inputCard(int card) const;
    NET_SDK::CARD_SLOT_INFO outputCard(int card) const;
    NET_SDK::CARD_PORT_INFO inputPort(int port) const;
    // An output port not cached keeps the asked index when the chassis has that many outputs.
    NET_SDK::CARD_PORT_INFO outputPort(int port) const;
    void replaceCard(bool input, const NET_SDK::_CARD_SLOT_INFO &card);
    void replacePort(bool input, const NET_SDK::_CARD_PORT_INFO &port);
    void erasePort(bool input, int port);
    void clearSide(bool input);
    // The output ports of a group: those of its cells join it, those of before that are not
    // among them leave it (present cards only).
    void assignOutputs(int group, const std::set<int> &outputs, const std::set<int> &before);
    // Every output port of one card gets the output resolution.
    void setCardResolution(int card, int resolution);
    // The input index of the background picture.
    int inputImageIndex() const { return m_devInfo.inputCount + 1; }

    // Screen groups and their captions
    const std::set<NET_SDK::_SCREEN_GROUP_INFO> &groups() const { return m_groups; }
    NET_SDK::SCREEN_GROUP_INFO group(int index) const;
    void replaceGroup(const NET_SDK::_SCREEN_GROUP_INFO &group);
    // Takes the group out for editing (a record with the index alone when it is not cached).
    NET_SDK::_SCREEN_GROUP_INFO takeGroup(int index);
    void setGroups(std::set<NET_SDK::_SCREEN_GROUP_INFO> groups) { m_groups = std::move(groups); }
    void clearGroups() { m_groups.clear(); }
    // Removes the group; its output ports belong to no group any more.
    void deleteGroup(int index);
    int freeGroupIndex() const;
    int maxGroupCount() const { return int(m_outputCards.size()); }
    bool hasCaption(int group) const { return m_captions.contains(group); }
    NET_SDK::SCREEN_OSD_INFO caption(int group) const { return m_captions.value(group); }
    NET_SDK::_SCREEN_OSD_INFO *findCaption(int group);
    void setCaption(int group, const NET_SDK::_SCREEN_OSD_INFO &caption) { m_captions.insert(group, caption); }
    void removeCaption(int group) { m_captions.remove(group); }
    void clearCaptions() { m_captions.clear(); }

    // Windows
    const std::set<NET_SDK::_WINDOW_INFO> &windows() const { return m_windows; }
    std::set<NET_SDK::_WINDOW_INFO> windows(int group) const;
    // The cached window, or a record with the keys alone.
    NET_SDK::WINDOW_INFO window(int group, int index) const;
    bool hasWindow(int group, int index) const;
    void replaceWindow(const NET_SDK::_WINDOW_INFO &window);
    // Changes the window (one not cached starts as a record with the keys alone) and returns it.
    template<typename Change>
    NET_SDK::WINDOW_INFO changeWindow(int group, int index, Change change);
    void eraseWindow(int group, int index);
    // Removes the window and moves the windows above it down by its layer units.
    void closeWindow(const NET_SDK::_WINDOW_INFO &window);
    void clearWindows(int group);
    void setWindows(std::set<NET_SDK::_WINDOW_INFO> windows) { m_windows = std::move(windows); }
    // Renumbers the layers of the window's group with the window on top, or at the bottom (of the
    // windows that are no background).
    void topWindow(const NET_SDK::_WINDOW_INFO &window);
    void bottomWindow(const NET_SDK::_WINDOW_INFO &window);
    // The layer units of a window (by the type of its input port) and of a whole group.
    int layerUnits(const NET_SDK::_WINDOW_INFO &window) const;
    int groupLayerUnits(int group) const;
    int freeWindowIndex() const;
    int maxWindowCount() const { return 16 * int(m_outputCards.size()); }

    // Scenes
    const std::set<NET_SDK::_SCENE_INFO> &scenes() const { return m_scenes; }
    std::set<NET_SDK::_SCENE_INFO> scenes(int group) const;
    NET_SDK::SCENE_INFO scene(int index) const;
    void replaceScene(const NET_SDK::_SCENE_INFO &scene);
    void eraseScene(int index);
    void eraseGroupScenes(int group);
    void setScenes(std::set<NET_SDK::_SCENE_INFO> scenes) { m_scenes = std::move(scenes); }
    void clearScenes() { m_scenes.clear(); }
    // The windows of the scene's group (or the routing in matrix mode) become the scene's; in
    // splicing mode background windows only when the current group has its background on.
    // False when the scene is not cached.
    bool callScene(int index);
    // Removes the scene, and from its group's polling list; false when it is not cached.
    bool deleteScene(int index);
    // Removes a scene from its group's polling list (scene -1: all of them).
    void dropSceneFromPolling(int group, int scene);
    // The polling lists of all groups follow the marks the scenes carry.
    void orderPollingByMarks();
    int freeSceneIndex() const;
    bool isPolling() const;

    // Matrix routing, output port to input port
    const std::map<int, int> &routing() const { return m_routing; }
    void setRouting(std::map<int, int> routing) { m_routing = std::move(routing); }
    void route(int output, int input) { m_routing[output] = input; }
    // Every output in the routing goes to the input.
    void routeAll(int input);
    // The output ports in index order go to the input ports in index order, round and round.
    void routeOneToOne();
    void clearRouting() { m_routing.clear(); }

private:
    std::bitset<PartCount> m_loaded;
    NET_SDK::_DEV_INFO m_devInfo;
    NET_SDK::_NET_CFG m_netCfg;
    bool m_advanceCtrlCard = false;
    int m_currentGroup = 0;
    QMap<int, NET_SDK::_SCREEN_OSD_INFO> m_captions;
    std::set<NET_SDK::_CARD_SLOT_INFO> m_inputCards;
    std::set<NET_SDK::_CARD_PORT_INFO> m_inputPorts;
    std::set<NET_SDK::_CARD_SLOT_INFO> m_outputCards;
    std::set<NET_SDK::_CARD_PORT_INFO> m_outputPorts;
    std::set<NET_SDK::_SCENE_INFO> m_scenes;
    std::set<NET_SDK::_WINDOW_INFO> m_windows;
    std::set<NET_SDK::_SCREEN_GROUP_INFO> m_groups;
    std::map<int, int> m_routing;
};

template<typename Change>
NET_SDK::WINDOW_INFO DeviceCache::changeWindow(int group, int index, Change change)
{
    NET_SDK::_WINDOW_INFO key;
    key.screenGroup = group;
    key.windowIndex = index;
    const auto it = m_windows.find(key);
    if (it == m_windows.end()) {
        change(key);
        key.screenGroup = group;
        key.windowIndex = index;
        m_windows.insert(key);
        return key;
    }
    // The keys stay as they are, so the record changes in its place in the set.
    auto &window = const_cast<NET_SDK::_WINDOW_INFO &>(*it);
    change(window);
    window.screenGroup = group;
    window.windowIndex = index;
    return window;
}
