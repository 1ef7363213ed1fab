#pragma once

// Internal to the library (exported for its suites only).

#include "DeviceCache.h"
#include "define.h"
#include "proclink_export.h"

#include <QByteArray>
#include <QJsonObject>
#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVarLengthArray>

#include <variant>

class QJsonArray;

// Applies the processor's report lines to a DeviceCache and says what the link is to announce.
// A report is a card event ("CardChanged"), a polling play ("Splayback") or the echo of a command
// that the processor accepted ("data"); an echo goes to the handler of its command word, which
// reads its parameters through ReportParams, changes the cache and adds announcements. A report
// that does not read right changes nothing and is logged. The parser sends nothing and emits
// nothing: the link emits the signals and runs the deferred work the announcements name.
class PROCLINK_EXPORT ReportParser
{
public:
    struct Announcement {
        enum Kind : quint8 {
            // Signals of the link, emitted as soon as the report is applied.
            PresetLoaded,     // index: scene, -1 after a background flag
            PollingStatus,    // index: group, flag
            OpenWindow,       // window
            WindowProp,       // window
            CloseWindow,      // window
            MoveWindow,       // window
            ChangeSource,     // window
            BottomWindow,     // window
            TopWindow,        // window
            SwitchScreen,     // index: group
            ClearWindow,      // index: group
            OSDInfo,          // caption
            SceneSave,        // scene
            SceneInfo,        // scene
            ScenePollingPara,
            DeleteScreen,     // index: group
            ScreenRename,     // index: group, text
            InputRename,      // index: port, text
            OutputRename,     // index: port, text
            ClipChanged,
            SwitchVideo,
            // Signals emitted from the event loop, so that their receivers may send.
            Standby,
            Wakeup,
            MatrixSplicing,
            DeviceMode,
            // Work of the link from the event loop.
            ReReadGroups,     // read the screen groups again, then announce syncSaveScreen
            RouteOneToOne,    // read the port lists, route one to one, then announce syncSwitchVideo
            ReReadCard,       // index: card, flag: input; after the card re-read delay
            CardsChanged,     // flag: input; after the card announce delay
        };

        Kind kind;
        int index = -1;
        bool flag = false;
        std::variant<std::monostate, NET_SDK::WINDOW_INFO, NET_SDK::SCENE_INFO, NET_SDK::SCREEN_OSD_INFO, QString> payload;

        const NET_SDK::WINDOW_INFO &window() const { return std::get<NET_SDK::WINDOW_INFO>(payload); }
        const NET_SDK::SCENE_INFO &scene() const { return std::get<NET_SDK::SCENE_INFO>(payload); }
        const NET_SDK::SCREEN_OSD_INFO &caption() const { return std::get<NET_SDK::SCREEN_OSD_INFO>(payload); }
        const QString &text() const { return std::get<QString>(payload); }
    };
    // Most reports announce one thing at most.
    using Announcements = QVarLengthArray<Announcement, 2>;

    explicit ReportParser(DeviceCache &cache) : m_cache(cache) {}

    // One report line, parsed once. Given echo text (not null) says that the line holds nothing but
    // "success", "message" and that "data" text: it is taken as an echo without a look at the rest.
    void parse(const QJsonObject &object, Announcements &out, const QString &echo = QString());
    // The object of a "CardChanged" report.
    void parseCardEvent(const QJsonObject &event, Announcements &out);
    // One request or receive handler run: window reports in it keep a tally of their group's
    // layer units instead of summing the group again for each one.
    void beginPass();
    void endPass();

private:
    // One echo: its command word, its parameter text and the announcements it adds.
    struct Echo;
    using Handler = void (ReportParser::*)(Echo &echo);
    struct Entry {
        QLatin1String word;
        Handler handler;
        int form; // which of the words a handler takes
    };
    static const Entry kHandlers[];

    void parseEcho(const QString &text, Announcements &out);
    void cardSide(const QJsonArray &cards, bool input, Announcements &out);
    void playback(const QJsonObject &play, Announcements &out);

    void onSave(Echo &echo);
    void onLoad(Echo &echo);
    void onDelete(Echo &echo);
    void onRename(Echo &echo);
    void onPlayback(Echo &echo);
    void onPlayPara(Echo &echo);
    void onOpen(Echo &echo);
    void onWindow(Echo &echo);
    void onGroup(Echo &echo);
    void onImageFlag(Echo &echo);
    void onTextShow(Echo &echo);
    void onTextPara(Echo &echo);
    void onClip(Echo &echo);
    void onDeviceValue(Echo &echo);
    void onBrightness(Echo &echo);
    void onCreate(Echo &echo);
    void onEcho(Echo &echo);
    void onRoute(Echo &echo);
    void onDeviceControl(Echo &echo);
    void onSetMode(Echo &echo);

    DeviceCache &m_cache;
    // The layer units of one group's windows as the last window report of the current pass left
    // them. It is taken only while the window and input port sets still have the sizes it saw;
    // any other report and the end of the pass drop it.
    struct LayerTally {
        int group = -1; // -1: nothing summed
        int units = 0;
        size_t windows = 0;
        size_t inputPorts = 0;
    };
    LayerTally m_layerTally;
    int m_passes = 0;
};

// The parameters of one echo (the text between the first ":" and the first "}", split at every
// comma, empty parts kept), read by position. Each reader checks that the parameter exists and is
// a whole decimal number within its range (blanks around it and a sign allowed); the first fault
// is kept for the log line and a faulty parameter reads as 0 (-1 for an index).
class PROCLINK_EXPORT ReportParams
{
public:
    explicit ReportParams(QStringView text);
    ReportParams() = default;

    int count() const { return int(m_parts.size()); }
    // Any int (values that are stored, compared or masked, never computed with).
    int any(int i) { return number(i, INT_MIN, INT_MAX); }
    int number(int i, int min, int max);
    // A 1-based index as a 0-based one (0 gives -1).
    int index(int i);
    QStringView at(int i) const { return m_parts.at(i); }
    // The parameters from `from` on, joined by their commas: names may hold commas.
    QString textFrom(int from) const;
    QStringList list() const;

    bool ok() const { return m_why == nullptr; }
    const char *why() const { return m_why ? m_why : "parameters are fine"; }
    void fail(const char *why);

private:
    bool exists(int i);
    void refuse(int i);

    QVarLengthArray<QStringView, 12> m_parts;
    const char *m_why = nullptr;
};
