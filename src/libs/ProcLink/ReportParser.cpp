// The report parser: card events, polling plays and the echoes of commands that the
// processor accepted for other clients, applied to the cached model and announced.

#include "ProcLinkManage.h"

#include "ModelJson.h"
#include "ProcLinkLog.h"
#include "WireNumber.h"

#include <QFont>
#include <QJsonArray>
#include <QTimer>

#include <cmath>
#include <vector>

using namespace ModelJson;

namespace {

// Parameters of one report, read by position through the checked readers: a missing,
// non-numeric or out-of-range one marks the report bad, and the first such fault is kept for
// the log line.
class Numbers
{
public:
    explicit Numbers(const QStringList &para) : m_para(para) {}

    // Any int (values that are stored, compared or masked, never computed with).
    int at(int i) { return number(i, INT_MIN, INT_MAX); }

    int number(int i, int min, int max)
    {
        int value = 0;
        if (exists(i) && !WireNumber::read(m_para.at(i), min, max, value))
            refuse(i);
        return value;
    }

    // A 1-based index as a 0-based one (0 gives -1).
    int index(int i)
    {
        int value = -1;
        if (exists(i) && !WireNumber::index(m_para.at(i), value))
            refuse(i);
        return value;
    }

    bool ok() const { return m_why == nullptr; }
    const char *why() const { return m_why ? m_why : "parameters are fine"; }

private:
    bool exists(int i)
    {
        if (i < m_para.size())
            return true;
        fail("too few parameters");
        return false;
    }
    void refuse(int i)
    {
        bool numeric = false;
        m_para.at(i).toLongLong(&numeric);
        fail(numeric ? "parameter out of range" : "parameter is not a number");
    }
    void fail(const char *why)
    {
        if (!m_why)
            m_why = why;
    }

    const QStringList &m_para;
    const char *m_why = nullptr;
};

void ignored(const QString &word, const QStringList &para, const char *why)
{
    qCWarning(lcProcLink).noquote() << "report ignored:" << word << para.join(QLatin1Char(',')) << "-" << why;
}

} // namespace

void ProcLinkManage::parsingData(const QString &line)
{
    const QByteArray bytes = line.toUtf8();
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    if (!doc.isObject()) {
        qCDebug(lcProcLink).noquote() << "report is no JSON object:" << line.left(200);
        return;
    }
    parsingReport(doc.object(), bytes);
}

void ProcLinkManage::parsingReport(const QJsonObject &object, const QByteArray &line)
{
    if (present(object, "CardChanged")) {
        m_layerTally = LayerTally(); // port types change
        const QJsonObject event = object.value(QLatin1String("CardChanged")).toObject();
        applyCardSide(event.value(QLatin1String("Incards")).toArray(), true);
        applyCardSide(event.value(QLatin1String("Outcards")).toArray(), false);
        qCDebug(lcProcLink) << "CardChanged";
        return;
    }
    if (present(object, "Splayback")) {
        m_layerTally = LayerTally(); // the played scene replaces the windows
        const QJsonObject play = object.value(QLatin1String("Splayback")).toObject();
        int group = m_cache.currentGroup();
        int scene = -1;
        if ((present(play, "Sid") && !WireNumber::index(play.value(QLatin1String("Sid")), group))
            || !WireNumber::index(play.value(QLatin1String("Index")), scene)) {
            qCWarning(lcProcLink).noquote() << "report ignored: Splayback" << QString::fromUtf8(line.left(200))
                                            << "- group or scene out of range";
            return;
        }
        if (getSceneInfo(scene).index < 0) {
            qCDebug(lcProcLink) << "polling played scene" << scene + 1 << "which is not cached";
            return;
        }
        callScene(scene, false);
        NET_SDK::_SCREEN_GROUP_INFO record = getScreenGroupInfo(group);
        if (record.index >= 0) {
            record.pollingIndex = scene;
            m_cache.replaceGroup(record);
        }
        if (group == m_cache.currentGroup())
            emit presetLoaded(scene);
        return;
    }
    const QJsonValue data = object.value(QLatin1String("data"));
    if (!present(data))
        return;
    const QString text = data.toString();
    const int open = text.indexOf(QLatin1Char('{'));
    const int colon = text.indexOf(QLatin1Char(':'));
    const int close = text.indexOf(QLatin1Char('}'));
    const QString strCommand = (open >= 0 && colon > open) ? text.mid(open + 1, colon - open - 1) : QString();
    const QString paraText = (colon >= 0 && close > colon) ? text.mid(colon + 1, close - colon - 1) : QString();
    const QStringList strPara = (colon >= 0 && close > colon) ? paraText.split(QLatin1Char(',')) : QStringList();
    qCDebug(lcProcLink) << "strCommand: " << strCommand << "strPara: " << strPara;
    if (strCommand.isEmpty())
        return;
    parsingEcho(strCommand, strPara, paraText);
}

void ProcLinkManage::parsingEcho(const QString &word, const QStringList &para, const QString &paraText)
{
    const int n = para.size();
    const bool matrix = m_cache.isMatrix();
    const int current = m_cache.currentGroup();
    Numbers p(para);
    auto bad = [&](const char *why) { ignored(word, para, why); };
    if (word != QLatin1String("Wopen"))
        m_layerTally = LayerTally(); // any other report may change windows or ports

    if (word == QLatin1String("Psave") || word == QLatin1String("Ssave")) {
        NET_SDK::_SCENE_INFO scene;
        if (matrix) {
            scene.index = p.index(0);
            scene.screenGroup = current;
            scene.name = QStringLiteral("%1 %2").arg(tr("场景")).arg(scene.index + 1);
            scene.routing = m_cache.routing();
        } else {
            scene.screenGroup = p.index(0);
            scene.index = p.index(1);
            if (n < 3)
                return bad("too few parameters");
            scene.name = para.mid(2).join(QLatin1Char(',')); // a name may hold commas
            scene.windows = getWindowInfoList(scene.screenGroup);
        }
        if (!p.ok())
            return bad(p.why());
        if (scene.index < 0 || scene.screenGroup < 0)
            return bad("index out of range");
        m_cache.replaceScene(scene);
        if (scene.screenGroup == current)
            emit syncSceneSave(scene);
        return;
    }
    if (word == QLatin1String("Pload") || word == QLatin1String("Sload")) {
        const int s = p.index(0);
        if (!p.ok())
            return bad(p.why());
        if (s < 0)
            return bad("scene out of range");
        const NET_SDK::_SCENE_INFO scene = getSceneInfo(s);
        if (scene.index < 0)
            return;
        callScene(s, false);
        if (scene.screenGroup == current)
            emit presetLoaded(s);
        return;
    }
    if (word == QLatin1String("Pdelete") && n == 2) {
        const int g = p.index(0);
        p.at(1);
        if (!p.ok())
            return bad(p.why());
        if (g < 0)
            return bad("group out of range");
        m_cache.eraseGroupScenes(g);
        if (g == current) {
            NET_SDK::_SCENE_INFO r;
            r.screenGroup = g;
            emit syncSceneInfo(r);
        }
        return;
    }
    if (word == QLatin1String("Pdelete") || word == QLatin1String("Sdelete")) {
        const int s = p.index(0); // -1: all scenes
        if (!p.ok())
            return bad(p.why());
        NET_SDK::_SCENE_INFO r = getSceneInfo(s);
        r.index = s;
        if (s == -1)
            clearScene(false);
        else
            deleteScene(s, false);
        if (r.screenGroup == current || matrix)
            emit syncSceneInfo(r);
        return;
    }
    if (word == QLatin1String("Rename")) {
        if (n < 3)
            return bad("too few parameters");
        const int kind = p.at(0);
        const int i = p.index(1);
        if (!p.ok())
            return bad(p.why());
        const QString name = para.mid(2).join(QLatin1Char(',')); // a name may hold commas
        if (i < 0)
            return bad("item out of range");
        if (kind == 1) {
            NET_SDK::_SCREEN_GROUP_INFO group = getScreenGroupInfo(i);
            if (group.index < 0 || i < 0)
                return;
            group.name = name;
            m_cache.replaceGroup(group);
            emit syncScreenRename(i, name);
        } else if (kind == 2) {
            NET_SDK::_SCENE_INFO scene = getSceneInfo(i);
            if (scene.index < 0 || i < 0)
                return;
            scene.name = name;
            m_cache.replaceScene(scene);
            if (scene.screenGroup == current)
                emit syncSceneInfo(scene);
        } else if (kind == 3 || kind == 4) {
            const bool input = kind == 3;
            const std::set<NET_SDK::_CARD_PORT_INFO> &ports = m_cache.ports(input);
            NET_SDK::_CARD_PORT_INFO key;
            key.index = i;
            const auto it = ports.find(key);
            if (i < 0 || it == ports.end())
                return;
            NET_SDK::_CARD_PORT_INFO port = *it;
            port.name = name;
            m_cache.replacePort(input, port);
            if (kind == 3)
                emit syncInputRename(i, name);
            else
                emit syncOutputRename(i, name);
        }
        return;
    }
    if (word == QLatin1String("Pplayback")) {
        const int g = matrix ? current : p.index(0);
        const int flag = matrix ? p.at(0) : p.at(1);
        if (!p.ok())
            return bad(p.why());
        if (g < 0)
            return bad("group out of range");
        NET_SDK::_SCREEN_GROUP_INFO group = getScreenGroupInfo(g);
        group.index = g;
        group.pollingStatus = flag != 0;
        m_cache.replaceGroup(group);
        emit pollingStatus(g, flag != 0);
        return;
    }
    if (word == QLatin1String("Pplaypara")) {
        const int g = matrix ? current : p.index(0);
        const int cycle = p.at(1);
        std::list<int> list;
        for (int i = 2; i < n; ++i)
            list.push_back(p.index(i));
        if (!p.ok())
            return bad(p.why());
        if (g < 0)
            return bad("group out of range");
        NET_SDK::_SCREEN_GROUP_INFO group = getScreenGroupInfo(g);
        if (group.index < 0)
            return;
        group.timeCycle = cycle;
        group.pollingList = list;
        m_cache.replaceGroup(group);
        if (g == current)
            emit syncScenePollingPara();
        return;
    }
    if (word == QLatin1String("Wopen")) {
        if (n != 9)
            return bad("Wopen takes 9 parameters");
        NET_SDK::_WINDOW_INFO window;
        window.screenGroup = p.index(0);
        window.rev = p.at(1);
        const int id = p.number(2, 1, INT_MAX);
        window.source = p.index(3);
        window.cropIndex = p.index(4);
        window.x = p.at(5);
        window.y = p.at(6);
        window.w = p.at(7);
        window.h = p.at(8);
        if (!p.ok())
            return bad(p.why());
        if (window.screenGroup < 0)
            return bad("group out of range");
        window.windowIndex = NET_SDK::windowIndexFromId(id, window.screenGroup);
        if (window.windowIndex < 0)
            return bad("window out of range");
        // On top of every window of the group, this one's earlier record included.
        const bool tallied = m_nReceivePasses > 0 && m_layerTally.group == window.screenGroup
                             && m_layerTally.windows == m_cache.windows().size()
                             && m_layerTally.inputPorts == m_cache.ports(true).size();
        window.zIndex = tallied ? m_layerTally.units : m_cache.groupLayerUnits(window.screenGroup);
        const int replaced = m_cache.hasWindow(window.screenGroup, window.windowIndex)
                                 ? m_cache.layerUnits(m_cache.window(window.screenGroup, window.windowIndex))
                                 : 0;
        m_cache.replaceWindow(window);
        if (m_nReceivePasses > 0) {
            m_layerTally = {window.screenGroup, window.zIndex - replaced + m_cache.layerUnits(window),
                            m_cache.windows().size(), m_cache.ports(true).size()};
        }
        qCDebug(lcProcLink) << "sync open window";
        if (window.screenGroup == current && window.source != getInputImageIndex())
            emit syncOpenWindow(window);
        return;
    }

    // Window reports that name a window by its id alone.
    const bool byId = word == QLatin1String("Wprop") || word == QLatin1String("Wshut") || word == QLatin1String("Wmove")
                      || word == QLatin1String("Wxsrc") || word == QLatin1String("Wzindex");
    if (byId) {
        const int expected = word == QLatin1String("Wmove") ? 6 : (word == QLatin1String("Wprop") || word == QLatin1String("Wxsrc")) ? 3 : 2;
        if (n != expected)
            return bad("wrong parameter count");
        const int idAt = (word == QLatin1String("Wshut") || word == QLatin1String("Wmove")) ? 1 : 0;
        const bool source = word == QLatin1String("Wxsrc"); // input and clip are indexes
        std::vector<int> v(n);
        for (int i = 0; i < n; ++i)
            v[i] = i == idAt ? p.number(i, 1, INT_MAX) : (source ? p.index(i) : p.at(i));
        if (!p.ok())
            return bad(p.why());
        const int id = v[idAt];
        const int g = NET_SDK::windowGroupFromId(id);
        NET_SDK::_WINDOW_INFO window = m_cache.window(g, NET_SDK::windowIndexFromId(id));
        const bool onCurrent = g == current;
        if (word == QLatin1String("Wprop")) {
            const bool on = v[2] != 0;
            if (v[1] == 1)
                window.max = on;
            else if (v[1] == 3)
                window.lock = on;
            else if (v[1] == 5)
                window.bkg = on;
            m_cache.replaceWindow(window);
            if (onCurrent)
                emit syncWindowProp(window);
        } else if (word == QLatin1String("Wshut")) {
            m_cache.eraseWindow(window.screenGroup, window.windowIndex);
            if (onCurrent)
                emit syncCloseWindow(window);
        } else if (word == QLatin1String("Wmove")) {
            window.x = v[2];
            window.y = v[3];
            window.w = v[4];
            window.h = v[5];
            m_cache.replaceWindow(window);
            if (onCurrent)
                emit syncMoveWindow(window);
        } else if (word == QLatin1String("Wxsrc")) {
            window.source = v[1];
            window.cropIndex = v[2];
            m_cache.replaceWindow(window);
            if (onCurrent)
                emit syncChangeSource(window);
        } else if (v[1] == 2) {
            m_cache.topWindow(window);
            if (onCurrent)
                emit syncTopWindow(window);
        } else if (v[1] == 1) {
            m_cache.bottomWindow(window);
            if (onCurrent)
                emit syncBottomWindow(window);
        }
        return;
    }
    if (word == QLatin1String("Sx") || word == QLatin1String("Wclear")) {
        if (n != 1)
            return bad("takes 1 parameter");
        const int g = p.index(0);
        if (!p.ok())
            return bad(p.why());
        if (g < 0)
            return bad("group out of range");
        if (word == QLatin1String("Sx")) {
            if (g != current) {
                m_cache.setCurrentGroup(g);
                emit syncSwitchScreen(g);
            }
            return;
        }
        m_cache.clearWindows(g);
        if (g == current)
            emit syncClearWindow(g);
        return;
    }
    if (word == QLatin1String("Oimgflag")) {
        if (n != 3)
            return bad("takes 3 parameters");
        const int g = p.index(0);
        const int on = p.at(1);
        p.at(2);
        if (!p.ok())
            return bad(p.why());
        if (g < 0)
            return bad("group out of range");
        NET_SDK::_SCREEN_GROUP_INFO group = getScreenGroupInfo(g);
        group.index = g;
        group.bkgValid = on != 0;
        m_cache.replaceGroup(group);
        if (g == current)
            emit presetLoaded(-1);
        return;
    }
    if (word == QLatin1String("Otextshow")) {
        if (n != 2)
            return bad("takes 2 parameters");
        const int g = p.index(0);
        const int show = p.at(1);
        if (!p.ok())
            return bad(p.why());
        if (g < 0)
            return bad("group out of range");
        NET_SDK::_SCREEN_OSD_INFO *osd = m_cache.findCaption(g);
        if (!osd)
            return;
        osd->visible = show != 0;
        if (g == current)
            emit syncOSDInfo(*osd);
        return;
    }
    if (word == QLatin1String("Otextpara")) {
        // The first value is the byte length of the caption text, which may hold commas.
        const QByteArray bytes = paraText.toUtf8();
        const int comma = bytes.indexOf(',');
        // The length is bounded by the bytes behind its comma before it is added to anything.
        const int behind = comma < 0 ? 0 : bytes.size() - comma - 1;
        int length = -1;
        if (comma < 0 || !WireNumber::read(QString::fromUtf8(bytes.left(comma)), 0, behind, length)
            || (length < behind && bytes.at(comma + 1 + length) != ','))
            return bad("caption length does not match its text");
        const QString content = QString::fromUtf8(bytes.mid(comma + 1, length));
        const QStringList rest = QString::fromUtf8(bytes.mid(comma + 2 + length)).split(QLatin1Char(','));
        if (rest.size() < 22)
            return bad("too few caption parameters");
        // rest[k] is parameter k + 2.
        Numbers r(rest);
        NET_SDK::_SCREEN_OSD_INFO osd;
        osd.content = content;
        osd.font.setFamily(rest.at(0));
        const int size = r.at(1);
        const int style = r.at(2);
        osd.x = r.at(3);
        osd.y = r.at(4);
        osd.w = r.at(5);
        osd.h = r.at(6);
        osd.uploadFlag = r.at(7) != 0;
        osd.visible = r.at(8) != 0;
        osd.transparent = r.at(9) != 0;
        osd.mode = r.at(10);
        osd.speed = r.at(11);
        const int fr = r.at(12), fg = r.at(13), fb = r.at(14);
        const int br = r.at(15), bg = r.at(16), bb = r.at(17);
        osd.width = r.at(18);
        osd.height = r.at(19);
        osd.index = r.index(20);
        if (!r.ok())
            return bad(r.why());
        if (osd.index < 0)
            return bad("group out of range");
        if (size > 0)
            osd.font.setPointSize(size);
        osd.font.setWeight((style & 1) ? 75 : 50);
        osd.font.setStyle((style & 2) ? QFont::StyleItalic : QFont::StyleNormal);
        osd.font.setStrikeOut(style & 4);
        osd.font.setUnderline(style & 8);
        osd.foreground = QColor(fr & 0xff, fg & 0xff, fb & 0xff);
        osd.background = QColor(br & 0xff, bg & 0xff, bb & 0xff);
        m_cache.setCaption(osd.index, osd);
        if (osd.index == current)
            emit syncOSDInfo(osd);
        return;
    }
    if (word == QLatin1String("Ivcut")) {
        if (n < 3)
            return bad("too few parameters");
        const int portIndex = p.index(0);
        const int clipIndex = p.index(1);
        const bool set = p.at(2) == 1;
        NET_SDK::_INPUTCARD_CLIP_INFO clip{clipIndex, 0, 0, 0, 0};
        if (set) {
            clip.x = p.at(3);
            clip.y = p.at(4);
            clip.w = p.at(5);
            clip.h = p.at(6);
        }
        if (!p.ok())
            return bad(p.why());
        if (portIndex < 0 || clipIndex < 0)
            return bad("port or clip out of range");
        NET_SDK::_CARD_PORT_INFO port = getInputCardPortInfo(portIndex);
        if (portIndex < 0 || !NET_SDK::isCardPresent(port.type))
            return;
        port.clips.erase(clip);
        if (set)
            port.clips.insert(clip);
        m_cache.replacePort(true, port);
        emit syncClipChanged();
        return;
    }
    if (word == QLatin1String("SetFanRpm") || word == QLatin1String("SetBaudrate") || word == QLatin1String("SetDevMode")) {
        if (n != 1)
            return bad("takes 1 parameter");
        const int value = p.at(0);
        if (!p.ok())
            return bad(p.why());
        if (word == QLatin1String("SetFanRpm")) {
            m_cache.devInfo().fanRpm = value;
        } else if (word == QLatin1String("SetBaudrate")) {
            m_cache.devInfo().baudrate = value;
        } else {
            m_cache.devInfo().mode = value;
            QTimer::singleShot(0, this, [this] { emit syncDeviceMode(); });
        }
        return;
    }
    if (word == QLatin1String("Sbright")) {
        if (n != 2)
            return bad("takes 2 parameters");
        const int g = p.index(0);
        const int value = p.number(1, 0, 255);
        if (!p.ok())
            return bad(p.why());
        if (g < 0)
            return bad("group out of range");
        NET_SDK::_SCREEN_GROUP_INFO group = getScreenGroupInfo(g);
        if (group.index < 0)
            return;
        group.brightness = brightnessFromDevice(value);
        m_cache.replaceGroup(group);
        return;
    }
    if (word == QLatin1String("Screat")) {
        if (n != 2)
            return bad("takes 2 parameters");
        const int g = p.index(0);
        const int flag = p.at(1);
        if (!p.ok())
            return bad(p.why());
        if (flag != 0)
            return;
        if (g < 0)
            return bad("group out of range");
        m_cache.deleteGroup(g);
        emit syncDeleteScreen(g);
        return;
    }
    if (word == QLatin1String("Echo")) {
        if (n < 1)
            return bad("too few parameters");
        if (para.at(0) != QLatin1String("SaveScreen"))
            return;
        // Re-read from the event loop: inside a request the link is taken.
        QTimer::singleShot(0, this, [this] {
            getScreenGroupInfoList(true);
            emit syncSaveScreen();
        });
        return;
    }
    if (word == QLatin1String("V")) {
        applyRouting(para);
        return;
    }
    if (word == QLatin1String("Dctrl")) {
        if (n < 1)
            return bad("too few parameters");
        const int value = p.at(0);
        if (!p.ok())
            return bad(p.why());
        if (value == 0)
            QTimer::singleShot(0, this, [this] { emit syncStandby(); });
        else
            QTimer::singleShot(0, this, [this] { emit syncWakeup(); });
        return;
    }
    if (word == QLatin1String("Setmode")) {
        if (n != 3)
            return bad("takes 3 parameters");
        const int join = p.at(0);
        const int m = p.at(1);
        const int nn = p.at(2);
        if (!p.ok())
            return bad(p.why());
        m_cache.devInfo().join = join != 0;
        m_cache.devInfo().m = m;
        m_cache.devInfo().n = nn;
        QTimer::singleShot(0, this, [this] { emit syncMatrixSplicing(); });
        return;
    }
    qCDebug(lcProcLink).noquote() << "report word without a handler:" << word;
}

void ProcLinkManage::applyRouting(const QStringList &para)
{
    if (para.isEmpty() || para.at(0).isEmpty()) {
        ignored(QStringLiteral("V"), para, "no input");
        return;
    }
    if (para.at(0) == QLatin1String("#")) {
        auto oneToOne = [this] {
            const std::set<NET_SDK::_CARD_PORT_INFO> inputs = getInputCardPortList(false);
            const std::set<NET_SDK::_CARD_PORT_INFO> outputs = getOutputCardPortList(false);
            if (!inputs.empty()) {
                const std::vector<NET_SDK::_CARD_PORT_INFO> list(inputs.begin(), inputs.end());
                size_t k = 0;
                for (const NET_SDK::_CARD_PORT_INFO &output : outputs)
                    m_cache.route(output.index, list[k++ % list.size()].index);
            }
            emit syncSwitchVideo();
        };
        if (m_cache.isLoaded(DeviceCache::Inputs) && m_cache.isLoaded(DeviceCache::Outputs))
            oneToOne();
        else
            QTimer::singleShot(0, this, oneToOne); // the lists are read outside the request
        return;
    }
    Numbers p(para);
    const int input = p.index(0);
    if (para.size() == 1 || para.at(1) == QLatin1String("A")) {
        if (!p.ok()) {
            ignored(QStringLiteral("V"), para, p.why());
            return;
        }
        m_cache.routeAll(input);
    } else {
        std::vector<int> outputs;
        for (int i = 1; i < para.size(); ++i)
            outputs.push_back(p.index(i));
        if (!p.ok()) {
            ignored(QStringLiteral("V"), para, p.why());
            return;
        }
        for (const int output : outputs) {
            if (output < 0) {
                ignored(QStringLiteral("V"), para, "output out of range");
                return;
            }
        }
        for (const int output : outputs)
            m_cache.route(output, input);
    }
    emit syncSwitchVideo();
}

void ProcLinkManage::parsingCardData(const QString &line)
{
    const QJsonObject event =
        QJsonDocument::fromJson(line.toUtf8()).object().value(QLatin1String("CardChanged")).toObject();
    applyCardSide(event.value(QLatin1String("Incards")).toArray(), true);
    applyCardSide(event.value(QLatin1String("Outcards")).toArray(), false);
}

void ProcLinkManage::applyCardSide(const QJsonArray &cards, bool input)
{
    int applied = 0;
    for (const QJsonValue &value : cards) {
        const QJsonObject element = value.toObject();
        const QJsonValue index = element.value(QLatin1String("Index"));
        const QJsonValue type = element.value(QLatin1String("Type"));
        const QJsonArray signal = element.value(QLatin1String("Signal")).toArray();
        int slot = 0;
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
        const int before = card.type;
        card.type = type.toInt(0);
        for (int i = 0; i < qMin(4, signal.size()); ++i) {
            const int index = c * 4 + i;
            NET_SDK::_CARD_PORT_INFO port = input ? m_cache.inputPort(index) : m_cache.outputPort(index);
            m_cache.erasePort(input, index);
            if (!NET_SDK::isPortPresent(card.type, i, input))
                continue;
            port.index = index;
            port.type = card.type;
            port.direction = input;
            port.card = c;
            port.signal = signal.at(i).toInt(0) != 0;
            m_cache.replacePort(input, port);
        }
        m_cache.replaceCard(input, card);
        ++applied;
        if (card.type != before) {
            QTimer::singleShot(m_timings.cardRereadDelay, this, [this, c, input] {
                if (input)
                    updateInputCardInfo(c);
                else
                    updateOutputCardInfo(c);
            });
        }
    }
    if (applied > 0) {
        QTimer::singleShot(m_timings.cardAnnounceDelay, this, [this, input] {
            if (input)
                emit inputcardChanged();
            else
                emit outputcardChanged();
        });
    }
}
