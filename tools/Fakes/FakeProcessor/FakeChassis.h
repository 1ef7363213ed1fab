#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QPair>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class FakeFileStore;
class FakeProcessor;
struct FakeRequest;
struct FakeResponse;

// A small simulated chassis behind a FakeProcessor: cards and ports, screen groups,
// windows, scenes with their files, captions and matrix routing. It answers the state
// queries from that state, applies the commands it accepts, and can play another
// client whose accepted commands come back to the link as reports. Indexes are
// 0-based here; the answers carry the wire's 1-based numbers. One chassis per fake,
// destroyed before it. A FakeFileStore attached after the chassis takes over "{File:"
// and the raw pieces of its transfers (the scene folders then come from the store), unless
// shareFiles() splits the files between the two as the processor keeps them; other raw pieces
// still reach the chassis.
//
// Windows follow the device's rules: a window's z is the sum of the layer weights of the
// windows below it in its group (4 for inputs of card types 24 to 32, 2 for 17 to 23, else
// 1); a closed window lowers the ones above it; "{Wzindex:" restacks. The chassis refuses
// what a processor refuses: a window command for a window id it does not hold, a window of
// an input that is not present, more windows than 16 per output card, a scene call of a
// scene it does not hold. "{Pload:" calls a scene (its windows replace the group's),
// "{Psave:" keeps the group's windows as a scene, "{Wpreset:" sets the window sync flag,
// "{Ivcut:" an input's clip (reported in "{Qinprop}" with the port signals), "{Pplayback:"
// a wall's polling flag (pollStep() plays the processor moving on to the next scene).
//
// Walls: "{Screat:g,1}" creates wall g while there are fewer walls than output cards,
// "{Screat:g,0}" removes it with its windows.
//
// Ports: the card pages' commands change what the port queries report: names, audio mutes and
// gains, an input's EDID number ("{Iedidcall:", "{Iedidlearn:" from an output with a display),
// its caption ("{Itextpara:", "{Ifontpara:", "{Itextshow:"), an IP decoder card's address
// ("{Isetnet:"), an output's video mode, on/off state and mark on the wall ("{Oselect:"), an
// output card's resolution ("{Ores:" with the card and the resolution) and the connected
// display's EDID ("{Oedidget:").
// "{Qinres:" answers the signal's format. A port that does not exist keeps nothing.
//
// Device settings: "{Setnet:" changes the fake's network settings, which "{Qnet}" reports (the
// link stays, as it does on loopback); "{SetFanRpm:" (levels 1 to 3) and "{SetBaudrate:"
// change what "{Qdevprop}" reports, and so does "{SetDevMode:" (1 matrix, 2 splicing); "{Factory}" puts the factory's network settings, fan and baud rate back and empties groups,
// windows, scenes, captions and routing; "{Reboot}" is answered and the connection then ends,
// as the restarting processor drops it.
//
// Configuration restore: "{Recover:1}" empties walls, windows, scenes and the matrix scene
// table; the scene files written to "/S<group>/<scene>.dat" become the scenes they describe and
// the scene table written as "Qscene.dat" is what "{Qscene}" answers (a matrix scene appears
// when "{Rename:2," names it). "{Sprop:", "{Smode:" and "{Sres:" set what "{Qrect}" reports,
// "{Pplaypara:"/"{Splaypara:" a wall's polling plan (the scenes' marks), "{Setmode:" and
// "{Rename:5," the splicing and the front-panel lines of "{Qdevprop}", "{V:&," the routing.
//
// Matrix routing: "{V:i,o,...}" routes input i to the outputs named, "{V:i}" to every present
// output (input 0: none); "{V:#}" routes every present output to the input of its own number
// (none without one); "{Setmode:1,m,n}" routes the first m x n outputs to the input of output 1;
// "{Sload:" loads a matrix scene's routing (refused for a scene it does not hold); "{Splayback:"
// sets the polling flag of the current wall, and playNextScene() plays its plan; "{Sdelete:0}"
// deletes every scene.
//
// Captions and backgrounds: "{Otextpara:" keeps a wall's caption as "{Qtext}" reports it,
// "{Otextshow:" shows or hides it, "{Oimgflag:" sets a wall's background flag ("BKGvalid").
//
// External control port: "{SetBaudrate:" sets the rate the port runs at; "{SetExctrl:port,0,n}"
// announces n raw bytes, which the chassis takes as the next piece, answers with a bare success
// line and passes out of the port (kept with the port code and the rate). Bytes that the device
// on the port sends back reach the link as a pushed "type"/"size" line followed by the bytes.
//
// The reaction to each command word is one entry of the sorted table in FakeChassisDispatch.cpp;
// the reactions of an area (windows, scenes, walls, ports, device, matrix, files) share a file.
class FakeChassis
{
public:
    struct Window {
        int group = 0;
        int index = 0;
        int z = 0;
        int source = 0;
        int crop = -1;
        int x = 0, y = 0, w = 1920, h = 1080;
        int prop = 0; // bit mask as the window query carries it
        int rev = 1;
    };
    struct Cell {
        int index = 0;
        int outch = 0;
        int x = 0, y = 0, w = 1920, h = 1080;
        int spacing = 100;
    };
    struct Group {
        int index = 0;
        QString name;
        int row = 1, col = 1;
        QList<Cell> cells;
        int brightness = 0; // device scale 0..255
        bool bkgValid = false;
        bool polling = false;
        int pollingIndex = -1;
        int timeCycle = 60;
        int subRow = 0, subCol = 0;
        int hspacing = 0, vspacing = 0;
        int type = 0; // 0-based, as "{Sprop:" sends it + 1
        int mode = 0; // split layout
        int res = 0;  // output resolution, as "{Sres:" sends it
        QList<int> plan; // scenes polled, in order, as the last "{Pplaypara:" gave them
    };
    struct Scene {
        int index = 0;
        int group = 0;
        QString name;
        int mark = -1; // place in the polling list, -1 none
        QList<Window> windows;
        QMap<int, int> routing; // output -> input, matrix mode
    };
    struct Caption {
        int group = 0;
        QString content;
        bool visible = false;
        // As the last "{Otextpara:" placed it: the caption window on the wall, the picture
        // size, and the screens it lies over (the text behind the group number).
        int x = 0, y = 0, w = 0, h = 0;
        int width = 0, height = 0;
        QString screens;
        QString family; // empty: not reported
        int pointSize = 0;
        int style = 0;
        bool transparent = true;
        QList<int> colours; // text red, green, blue, then background red, green, blue
    };
    struct Card {
        int type = 0;
        QString hw, mcu, fpga;
    };
    // Bytes that went out of the external control port.
    struct ExternalBytes {
        int port = 0; // the code "{SetExctrl:" named
        int rate = 0; // baud rate of the port at the time
        QByteArray bytes;
    };
    using ExternalObserver = std::function<void(const ExternalBytes &)>;
    // What the card pages change on a port.
    struct PortState {
        bool dmute = true;
        int dgain = 20;
        bool amute = true;
        int again = 20;
        int edid = 0;       // input: EDID number, 9 + output for a learnt one
        int videoMode = 0;  // output: 0 DVI, 1 HDMI
        bool closed = false; // output switched off
        bool marked = false; // output marked on the wall ("{Oselect:")
        int width = 1920, height = 1080, scanMode = 0; // input signal
        // Input caption, reported once its parameters were set.
        bool caption = false;
        QString content;
        QString family;
        int size = 48;
        int style = 0;
        bool visible = false;
        bool transparent = false;
        int x = 0, y = 0, w = 0, h = 0;
        unsigned foreground = 0xffffff; // 0xRRGGBB
        unsigned background = 0x0000ff;
    };

    // A firmware upgrade as the chassis took it: "{Upgrade:chip,card,force,slot,size}", then the
    // payload in 1024-byte packets (the last one filled up with 0xFF) and the 76-byte trailer
    // as the check packet, each answered on its own.
    struct Upgrade {
        int chip = 0;
        int card = 0;
        int force = 0;
        int slot = 0;
        int size = 0;
        QByteArray packets; // the data packets as received, filling included
        QByteArray trailer; // the check packet
        bool complete = false; // the check packet came and matched the command
    };
    // What the chassis does with one packet of an upgrade: Late takes it and answers only after
    // kLatePacketMs, still waiting for the rest.
    enum class PacketFault { None, Refuse, Silent, Late };
    static constexpr int kLatePacketMs = 2500;

    explicit FakeChassis(FakeProcessor *fake);
    ~FakeChassis();
    FakeChassis(const FakeChassis &) = delete;
    FakeChassis &operator=(const FakeChassis &) = delete;

    // Device: mode 1 matrix, 2 splicing; type as "{Qdevprop}" reports it (48: 12 x 12 ports).
    void setDevice(int mode, int type);
    void setAdvanced(bool on); // screen groups carry "BKGvalid"
    void setInputCard(int slot, const Card &card);
    void setOutputCard(int slot, const Card &card);
    // Address and software version that the ports of an IP decoder input card (type 6) report.
    void setDecoderCard(int slot, const QString &ip, const QString &version);
    void setPortName(bool input, int port, const QString &name);
    // Input signal of one port (default: present on every port of a present card).
    void setPortSignal(int port, bool signal);
    // The picture size an input port reports to "{Qinres:" (default 1920 x 1080).
    void setInputResolution(int port, int width, int height);
    // A clip (0 to 3) of an input port, x y w h in source pixels.
    void setClip(int port, int clip, int x, int y, int w, int h);
    // The display on one output port (default: connected, no EDID given); `edid` is what
    // "{Oedidget:" answers, which refuses a port without a display or without an EDID.
    void setDisplay(int port, bool connected, const QByteArray &edid = QByteArray());
    void setPortState(bool input, int port, const PortState &state);
    PortState portState(bool input, int port) const;
    QString portName(bool input, int port) const;
    // 0-based resolution index of an output card, -1 before any "{Ores:".
    int outputResolution(int slot) const;
    // Front-panel LCD line 1 or 2, and the standby flag that "{Dctrl:" sets.
    QString lcdLine(int line) const;
    bool standby() const;
    QString decoderAddress(int slot) const;
    void setGroup(const Group &group);
    void setCurrentGroup(int group);
    void addWindow(const Window &window);
    // Replaces every window of every group.
    void setWindows(const QList<Window> &windows);
    // Removes every scene.
    void clearScenes();
    void setScene(const Scene &scene);
    void setCaption(const Caption &caption);
    void setRoute(int output, int input);
    // Names of the two custom EDID slots (0-based), as "{Qdevprop}" reports them.
    void setEdidName(int slot, const QString &name);
    QString edidName(int slot) const;
    // The custom output timing of the last accepted "{Ores:1,...}": its 15 values in wire order.
    QList<int> customTiming() const;
    // Version texts "{Qver}" reports for the control card and the front panel's keyboard.
    void setControlVersions(const QString &hw, const QString &mcu, const QString &fpga);
    void setKeyboardVersions(const QString &hw, const QString &mcu);
    // Packet k of every upgrade from now on (0 the command, 1 to n the data packets, n + 1 the
    // check packet) is refused, left unanswered or answered late; PacketFault::None takes the
    // fault away.
    void setUpgradeFault(int packet, PacketFault fault);
    // Fills a typical splicing chassis: all slots with HDMI cards, groups of 2 x 2 screens.
    void fillSplicing(int groups, int scenesPerGroup, int windowsPerScene, int windowsPerGroup);

    int windowCount() const;
    QList<Window> windows() const;
    QList<Window> windows(int group) const;
    QList<Scene> scenes() const;
    // The caption of a wall; group -1 when it has none.
    Caption caption(int group) const;
    Group group(int index) const;
    // The indexes of the walls it holds, ascending.
    QList<int> groupIndexes() const;
    // The last "{Wpreset:" flag of a group (true when none came).
    bool windowSync(int group) const;
    QMap<int, int> routing() const;
    int currentGroup() const;
    int fanSpeed() const;
    int baudRate() const;
    // "{Recover:1}" came last (and no "{Recover:0}").
    bool recovering() const;
    // The matrix scene table uploaded as "Qscene.dat" (empty before one came).
    QByteArray sceneTable() const;

    // With a FakeFileStore attached after the chassis: the chassis keeps the scene folders and
    // the matrix scene table ("{File:" of those names and the pieces behind it), the store every
    // other file, EDID and caption upload. storeChanged runs after each store file operation.
    void shareFiles(std::function<void()> storeChanged = {});
    static bool keepsFile(const QString &name);
    static bool isSceneFolder(const QString &name);
    // Commands answered so far, in arrival order (query and command lines alike).
    QList<QByteArray> log() const;
    // The upgrades begun so far, the last one possibly still running or broken off.
    QList<Upgrade> upgrades() const;
    // What went out of the external control port so far, in order.
    QList<ExternalBytes> externalBytes() const;
    // Told of every piece that goes out of the external control port, on the fake's thread.
    void setExternalObserver(ExternalObserver observer);
    // The device on the external control port sends these bytes: pushed to the link.
    void receiveOnExternalPort(const QByteArray &bytes);
    // The input port (0-based, -1 none) on each of the eight preview channels, as the last
    // accepted "{Preview:" put them.
    QList<int> previewInputs() const;
    // Told of every accepted "{Preview:" with the new channel inputs, on the fake's thread (a
    // preview stream server is told from there; see RtspServer::showInput).
    void setPreviewObserver(std::function<void(const QList<int> &inputs)> observer);

    // Another client's command: applied to the state and pushed to the link as a report.
    void acceptFromOther(const QByteArray &command);
    // One step of scene polling as the processor plays it: the current wall, while it polls,
    // loads the next scene of its plan and reports it ("Splayback"). False when it does not poll.
    bool playNextScene();
    // A command applied to the state as if a client had sent it, without any answer or report.
    void replay(const QByteArray &command);
    // The next command with this word is answered only after another client's command,
    // applied to the state, was pushed as a report: the report reaches the link while it
    // waits for its reply.
    void acceptFromOtherBefore(const QByteArray &word, const QByteArray &command);
    // The next `count` commands with this word are refused (success 0, nothing applied).
    void refuseNext(const QByteArray &word, int count = 1);
    // The processor's polling of a wall moves on: the next scene of its plan after the one
    // shown last (the first one when none is) replaces the wall's windows and is pushed as a
    // "Splayback" report; false, with nothing pushed, when the wall does not poll or no plan
    // scene exists.
    bool pollStep(int group);
    // The same after `accepted` commands with this word were taken as usual.
    void refuseAfter(const QByteArray &word, int accepted, int count = 1);
    // A card hot-plug: the slot now holds type (0 pulled), pushed with a report marker.
    void plugCard(bool input, int slot, int type);

    // A file written with "{File:W," (scene files have no store header).
    QByteArray writtenFile(const QString &name) const;

    // Bytes of one scene file as the processor stores it.
    static QByteArray sceneFile(const Scene &scene);
    // Ports per side of a device type ("{Qdevprop}" "Type", bit 0 ignored; 0 for an unknown one).
    static int portCount(int deviceType);
    // Whether port n (0..3) of a card of this type exists.
    static bool portExists(int cardType, int n, bool input);

private:
    enum Outcome { Accepted, Refused, Unknown };
    // A command line as the reactions read it, and the table of reactions by command word
    // (FakeChassisCommand.h, FakeChassisDispatch.cpp).
    class Params;
    struct Command;
    struct Reaction;
    // The reaction to a word; null for a word the chassis takes as it is.
    static const Reaction *reactionTo(const QByteArray &word);

    FakeResponse answer(const FakeRequest &request);
    Outcome apply(const Reaction *reaction, Command &command);
    // Applies one command line of another client.
    Outcome applyLine(const QByteArray &text);

    int inputSlots() const;
    int outputSlots() const;
    bool inputPresent(int source) const;
    bool outputPresent(int output) const;
    int presentOutputCards() const;
    // A port that exists on a present card.
    bool portPresentAt(bool input, int port) const;

    // Windows (FakeChassisWindows.cpp).
    int weight(int source) const;
    Window *windowById(int id);
    void removeWindow(int id);
    void removeWindows(int group);
    void restack(Window &window, bool top);
    Outcome openWindow(Command &command);
    Outcome shutWindow(Command &command);
    Outcome moveWindow(Command &command);
    Outcome switchWindowSource(Command &command);
    Outcome setWindowProperty(Command &command);
    Outcome restackWindow(Command &command);
    Outcome setWindowSync(Command &command);
    Outcome clearWindows(Command &command);
    void windowList(Command &command);

    // Scenes and polling (FakeChassisScenes.cpp).
    Outcome loadScene(Command &command);
    Outcome saveScene(Command &command);
    Outcome deleteScenes(Command &command);
    Outcome setPollingPlan(Command &command);
    Outcome setPolling(Command &command);
    Outcome setCurrentPolling(Command &command);
    void sceneList(Command &command);

    // Walls, their captions and names (FakeChassisGroups.cpp).
    // The wall the first parameter names; null for one the chassis does not hold.
    Group *groupOf(const Command &command);
    Outcome selectGroup(Command &command);
    Outcome createGroup(Command &command);
    Outcome setGroupLayout(Command &command);
    Outcome setGroupMode(Command &command);
    Outcome setGroupResolution(Command &command);
    Outcome clearCells(Command &command);
    Outcome addCells(Command &command);
    Outcome setBrightness(Command &command);
    Outcome setBackground(Command &command);
    Outcome keepCaption(Command &command);
    Outcome showCaption(Command &command);
    Outcome rename(Command &command);
    void groupList(Command &command);
    void captionList(Command &command);

    // Ports and cards (FakeChassisPorts.cpp).
    // The state of the port the first parameter names; null for a port that does not exist.
    PortState *portOf(const Command &command, bool input);
    Outcome setAudio(Command &command);
    Outcome callEdid(Command &command);
    Outcome learnEdid(Command &command);
    Outcome showInputCaption(Command &command);
    Outcome placeInputCaption(Command &command);
    Outcome setInputFont(Command &command);
    Outcome setDecoderAddress(Command &command);
    Outcome setVideoMode(Command &command);
    Outcome closeOutput(Command &command);
    Outcome markOutput(Command &command);
    Outcome refuseDisplayEdid(Command &command);
    Outcome setInputClip(Command &command);
    Outcome setOutputResolution(Command &command);
    void portList(Command &command);
    void inputFormat(Command &command);
    void displayEdid(Command &command);
    void versionList(Command &command);

    // Device settings (FakeChassisDevice.cpp).
    Outcome setNetwork(Command &command);
    Outcome setFan(Command &command);
    Outcome setBaudRate(Command &command);
    Outcome factoryReset(Command &command);
    Outcome setDeviceMode(Command &command);
    Outcome setStandby(Command &command);
    Outcome recover(Command &command);
    Outcome reboot(Command &command);
    Outcome setPreview(Command &command);
    void networkSettings(Command &command);
    void deviceProperties(Command &command);

    // Matrix routing (FakeChassisMatrix.cpp).
    QMap<int, int> routingOf(int index, int outputs) const;
    Scene matrixScene(int index, const QString &name) const;
    Outcome route(Command &command);
    Outcome spliceOutputs(Command &command);
    Outcome saveRouting(Command &command);
    Outcome loadRouting(Command &command);
    void routeList(Command &command);
    void matrixSceneTable(Command &command);

    // Files, upgrades and the external control port: the commands that raw pieces follow
    // (FakeChassisFiles.cpp).
    std::optional<FakeResponse> beginFileWrite(const FakeRequest &request);
    std::optional<FakeResponse> beginUpgrade(const FakeRequest &request);
    std::optional<FakeResponse> beginExternalBytes(const FakeRequest &request);
    // One raw piece, for the transfer that announced it.
    FakeResponse rawPiece(const FakeRequest &request);
    FakeResponse upgradePacket(const FakeRequest &request);
    void keepFile(const QString &name, const QByteArray &bytes);
    void sceneFolderFiles(Command &command);
    Outcome unknownFile(Command &command);

    mutable QMutex m_mutex;
    FakeProcessor *m_fake = nullptr;
    int m_mode = 2;
    int m_type = 48;
    bool m_advanced = false;
    QMap<int, Card> m_inputs;
    QMap<int, Card> m_outputs;
    QMap<int, QPair<QString, QString>> m_decoderCards; // slot -> ip, version
    QMap<int, QString> m_inputNames;
    QMap<int, QString> m_outputNames;
    QMap<int, bool> m_signals;
    QMap<int, QMap<int, QRect>> m_clips;
    QMap<int, QPair<int, int>> m_resolutions;
    QMap<int, bool> m_windowSync;
    QMap<QByteArray, int> m_refuse;
    QMap<QByteArray, int> m_refuseSkip; // commands still taken before the refusals
    QMap<QByteArray, QList<QByteArray>> m_before;
    QMap<int, bool> m_displays;       // output port -> a display is connected
    QMap<int, QByteArray> m_displayEdids;
    QMap<int, PortState> m_inputStates;
    QMap<int, PortState> m_outputStates;
    QMap<int, int> m_outputResolutions; // output slot -> 0-based resolution
    bool m_standby = false;
    QMap<int, Group> m_groups;
    int m_current = 0;
    QList<Window> m_windows;
    QMap<int, Scene> m_scenes;
    QMap<int, Caption> m_captions;
    QMap<int, int> m_routing;
    QString m_edidNames[2];
    QList<int> m_customTiming;
    QList<QByteArray> m_log;
    QMap<QString, QByteArray> m_files;
    QString m_pendingName;
    int m_pendingSize = 0;
    QByteArray m_pendingBytes;
    bool m_rawIsExctrl = false; // the next raw piece is pass-through data, not a file piece
    int m_exctrlPort = 0;       // port code of the pass-through in progress
    QList<ExternalBytes> m_externalBytes;
    ExternalObserver m_externalObserver;
    int m_fan = 2;
    int m_baud = 115200;
    bool m_upgrading = false;   // the next raw piece is a packet of m_upgrades.last()
    QList<Upgrade> m_upgrades;
    QMap<int, PacketFault> m_packetFaults;
    Card m_control{0, QStringLiteral("CH"), QStringLiteral("CM"), QStringLiteral("CF")};
    Card m_keyboard{0, QStringLiteral("KH"), QStringLiteral("KM"), QString()};
    bool m_join = false;
    int m_splicingRows = 1;
    int m_splicingCols = 1;
    QString m_lcdLines[2];
    bool m_recovering = false;
    QByteArray m_sceneTable;
    enum class RawOwner { None, Chassis, Store };
    RawOwner m_rawOwner = RawOwner::None; // who announced the next raw piece (shareFiles)
    static constexpr int kMatrixScenes = 128;
    QList<int> m_previewInputs;
    std::function<void(const QList<int> &)> m_previewObserver;
};
