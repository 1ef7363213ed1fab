#include "FakeChassis.h"

#include "FakeProcessor.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

#include <algorithm>

namespace {

int portCount(int type)
{
    switch (type & ~1) {
    case 16: return 4;
    case 32: return 8;
    case 48: return 12;
    case 64: return 24;
    case 80: return 36;
    case 96: return 80;
    default: return 0;
    }
}

bool portPresent(int type, int n, bool input)
{
    if (type >= 17 && type <= 23)
        return n == 0 || n == 2;
    if (type >= 24 && type <= 32)
        return n == 0;
    if (input && type == 6)
        return n == 0 || n == 2;
    return true;
}

int num(const QList<QByteArray> &params, int i)
{
    return i < params.size() ? params.at(i).trimmed().toInt() : 0;
}

QByteArray line(const QJsonObject &object)
{
    return FakeProcessor::line(object);
}

QJsonObject versions(const FakeChassis::Card &card)
{
    return QJsonObject{{"hw", card.hw}, {"mcu", card.mcu}, {"fpga", card.fpga}};
}

} // namespace

FakeChassis::FakeChassis(FakeProcessor *fake) : m_fake(fake)
{
    const QByteArray words[] = {"Qinprop", "Qoutprop", "Qrect", "Qtext", "Qwnd", "Qpreset",
                                "Qscene", "Qstatus", "Qver", "File"};
    for (const QByteArray &word : words)
        m_fake->setHandler(word, [this](const FakeRequest &request) { return answer(request); });
    m_fake->setDefaultHandler([this](const FakeRequest &request) { return answer(request); });
    m_fake->setHandler("#raw", [this](const FakeRequest &request) { return answer(request); });
    setDevice(2, 48);
}

FakeChassis::~FakeChassis()
{
    m_fake->setDefaultHandler(FakeHandler());
}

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

int FakeChassis::outputResolution(int slot) const
{
    QMutexLocker locker(&m_mutex);
    return m_outputResolutions.value(slot, -1);
}

QString FakeChassis::lcdLine(int line) const
{
    QMutexLocker locker(&m_mutex);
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

void FakeChassis::fillSplicing(int groups, int scenesPerGroup, int windowsPerScene, int windowsPerGroup)
{
    QMutexLocker locker(&m_mutex);
    const int inputs = portCount(m_type) / 4;
    const int outputs = portCount(m_type) / 4;
    for (int slot = 0; slot < inputs; ++slot)
        m_inputs.insert(slot, Card{1, QStringLiteral("H1"), QStringLiteral("M1"), QStringLiteral("F1")});
    for (int slot = 0; slot < outputs; ++slot)
        m_outputs.insert(slot, Card{1, QStringLiteral("H2"), QStringLiteral("M2"), QStringLiteral("F2")});
    int scene = 0;
    for (int g = 0; g < groups; ++g) {
        Group group;
        group.index = g;
        group.name = QStringLiteral("Wall %1").arg(g + 1);
        group.row = 2;
        group.col = 2;
        for (int c = 0; c < 4 && g * 4 + c < portCount(m_type); ++c)
            group.cells.append(Cell{c, g * 4 + c, (c % 2) * 1920, (c / 2) * 1080, 1920, 1080, 100});
        m_groups.insert(g, group);
        for (int w = 0; w < windowsPerGroup; ++w)
            m_windows.append(Window{g, w, w, w % qMax(1, portCount(m_type)), -1, w * 10, w * 10, 960, 540, 0, 1});
        for (int s = 0; s < scenesPerGroup; ++s, ++scene) {
            Scene record;
            record.index = scene;
            record.group = g;
            record.name = QStringLiteral("Scene %1").arg(scene + 1);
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
    std::sort(list.begin(), list.end(), [](const Window &a, const Window &b) { return a.index < b.index; });
    return list;
}

QList<FakeChassis::Scene> FakeChassis::scenes() const
{
    QMutexLocker locker(&m_mutex);
    return m_scenes.values();
}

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
    return m_windowSync.value(group, true);
}

void FakeChassis::refuseNext(const QByteArray &word, int count)
{
    QMutexLocker locker(&m_mutex);
    m_refuse[word] += count;
}

void FakeChassis::refuseAfter(const QByteArray &word, int accepted, int count)
{
    QMutexLocker locker(&m_mutex);
    m_refuse[word] += count;
    m_refuseSkip[word] = accepted;
}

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

void FakeChassis::receiveOnExternalPort(const QByteArray &bytes)
{
    int port = 0;
    {
        QMutexLocker locker(&m_mutex);
        port = m_advanced || (m_type & 1) ? 5 : 2;
    }
    // "type" names the port; the link reads only "size".
    m_fake->push(line(QJsonObject{{QStringLiteral("success"), 1},
                                  {QStringLiteral("message"), QString()},
                                  {QStringLiteral("type"), port},
                                  {QStringLiteral("size"), bytes.size()}})
                 + bytes);
}

int FakeChassis::inputSlots() const
{
    return portCount(m_type) / 4;
}

int FakeChassis::outputSlots() const
{
    return portCount(m_type) / 4;
}

// Layer units a window of this input takes on an output card.
int FakeChassis::weight(int source) const
{
    const int type = source >= 0 ? m_inputs.value(source / 4).type : 0;
    if (type >= 24 && type <= 32)
        return 4;
    if (type >= 17 && type <= 23)
        return 2;
    return 1;
}

// A present input port, or the picture input (the port count + 1) that shows the background.
bool FakeChassis::inputPresent(int source) const
{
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

int FakeChassis::presentOutputCards() const
{
    int cards = 0;
    for (int slot = 0; slot < outputSlots(); ++slot) {
        const int type = m_outputs.value(slot).type;
        cards += type >= 1 && type <= 253 ? 1 : 0;
    }
    return cards;
}

FakeChassis::Window *FakeChassis::windowById(int id)
{
    for (Window &w : m_windows) {
        if (id >= 1 && w.group * 4000 + w.index * 4 + 1 == id)
            return &w;
    }
    return nullptr;
}

// Top: the window leaves its place (the ones above drop by its weight) and goes above the
// highest. Bottom: the other windows of its group that show no background picture and lie
// below it rise by its weight, and it takes the lowest place among them.
void FakeChassis::restack(Window &window, bool top)
{
    const int units = weight(window.source);
    if (top) {
        int z = 0;
        for (Window &other : m_windows) {
            if (&other == &window || other.group != window.group)
                continue;
            if (other.z > window.z)
                other.z -= units;
        }
        for (const Window &other : qAsConst(m_windows)) {
            if (&other != &window && other.group == window.group)
                z = qMax(z, other.z + weight(other.source));
        }
        window.z = z;
        return;
    }
    bool any = false;
    int lowest = 0;
    for (Window &other : m_windows) {
        if (&other == &window || other.group != window.group || (other.prop & 16))
            continue;
        if (!any || other.z < lowest)
            lowest = other.z;
        any = true;
        if (other.z < window.z)
            other.z += units;
    }
    if (any)
        window.z = lowest;
}

QByteArray FakeChassis::sceneFile(const Scene &scene)
{
    QByteArray bytes(33 + 32 * scene.windows.size(), '\0');
    auto *p = reinterpret_cast<uchar *>(bytes.data());
    const QByteArray name = QStringLiteral("P%1_%2.dat").arg(scene.group + 1).arg(scene.index + 1).toUtf8().left(12);
    std::copy(name.begin(), name.end(), bytes.begin());
    qToLittleEndian<quint32>(quint32(bytes.size()), p + 13);
    p[17] = uchar(scene.index + 1);
    p[18] = uchar(scene.group + 1);
    qToLittleEndian<quint16>(quint16(scene.windows.size()), p + 27);
    for (int k = 0; k < scene.windows.size(); ++k) {
        const Window &w = scene.windows.at(k);
        uchar *r = p + 33 + 32 * k;
        qToLittleEndian<quint16>(quint16(w.group * 4000 + w.index * 4 + 1), r);
        qToLittleEndian<quint16>(quint16(w.z + 1), r + 2);
        r[4] = uchar(w.source + 1);
        r[5] = uchar(w.crop + 1);
        qToLittleEndian<qint32>(w.x, r + 6);
        qToLittleEndian<qint32>(w.y, r + 10);
        qToLittleEndian<qint32>(w.w, r + 14);
        qToLittleEndian<qint32>(w.h, r + 18);
        // File flag order: max, lock, first, fifth, bkg; the query mask is max, prop2, lock, prop4, bkg.
        const int q = w.prop;
        r[22] = uchar(((q & 1) ? 0x01 : 0) | ((q & 4) ? 0x02 : 0) | ((q & 2) ? 0x04 : 0) | ((q & 8) ? 0x08 : 0)
                      | ((q & 16) ? 0x10 : 0));
        r[23] = uchar(w.rev);
    }
    return bytes;
}

int FakeChassis::portCount(int deviceType)
{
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

bool FakeChassis::keepsFile(const QString &name)
{
    return isSceneFolder(name) || name == QLatin1String("Qscene.dat");
}

bool FakeChassis::isSceneFolder(const QString &name)
{
    return name.size() > 2 && name.startsWith(QLatin1String("/S")) && name.at(2).isDigit();
}

void FakeChassis::shareFiles(std::function<void()> storeChanged)
{
    // The store's handlers, installed after the chassis's; raw pieces go to whoever announced them.
    const FakeHandler storeFile = m_fake->handler("File");
    const FakeHandler storeRaw = m_fake->handler("#raw");
    const auto changed = [storeChanged] {
        if (storeChanged)
            storeChanged();
    };
    const auto track = [this](const FakeResponse &response, RawOwner owner) {
        m_rawOwner = response.rawFollows > 0 ? owner : RawOwner::None;
        return response;
    };
    m_fake->setHandler("File", [=](const FakeRequest &request) {
        const bool mine = keepsFile(QString::fromUtf8(request.params.value(1)));
        const FakeResponse response = track(mine ? answer(request) : storeFile(request),
                                            mine ? RawOwner::Chassis : RawOwner::Store);
        if (!mine)
            changed(); // an empty file is complete without pieces
        return response;
    });
    m_fake->setHandler("#raw", [=](const FakeRequest &request) {
        const RawOwner owner = m_rawOwner;
        const FakeResponse response = track(owner == RawOwner::Store ? storeRaw(request) : answer(request), owner);
        if (owner == RawOwner::Store)
            changed();
        return response;
    });
    for (const QByteArray &word : {QByteArrayLiteral("Iedid"), QByteArrayLiteral("Iedef"), QByteArrayLiteral("Itextload")}) {
        const FakeHandler upload = m_fake->handler(word);
        m_fake->setHandler(word, [=](const FakeRequest &request) { return track(upload(request), RawOwner::Store); });
    }
    // Every other word is the chassis's: pass-through data and the like follow as its raw pieces.
    m_fake->setDefaultHandler([=](const FakeRequest &request) { return track(answer(request), RawOwner::Chassis); });
}

// A file written to the chassis: a scene file becomes the scene it describes, the matrix scene
// table the table "{Qscene}" answers with.
void FakeChassis::keepFile(const QString &name, const QByteArray &bytes)
{
    m_files.insert(name, bytes);
    if (name == QLatin1String("Qscene.dat")) {
        m_sceneTable = bytes.mid(18); // behind the store header
        const int outputs = portCount(m_type);
        for (Scene &scene : m_scenes)
            scene.routing = routingOf(scene.index, outputs);
        return;
    }
    // "/S<group>/<scene>.dat"
    const QStringList parts = name.mid(2).split(QLatin1Char('/'));
    if (!isSceneFolder(name) || parts.size() != 2 || !parts.at(1).endsWith(QLatin1String(".dat")))
        return;
    const int group = parts.at(0).toInt() - 1;
    const int index = parts.at(1).chopped(4).toInt() - 1;
    if (group < 0 || index < 0 || bytes.size() < 33)
        return;
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    const int count = qFromLittleEndian<quint16>(p + 27);
    if (33 + 32 * count > bytes.size())
        return;
    const bool known = m_scenes.contains(index);
    Scene scene = m_scenes.value(index);
    scene.index = index;
    scene.group = group;
    if (!known)
        scene.mark = m_groups.value(group).plan.indexOf(index);
    scene.windows.clear();
    for (int k = 0; k < count; ++k) {
        const uchar *r = p + 33 + 32 * k;
        const int id = qFromLittleEndian<quint16>(r);
        Window w;
        w.group = (id - 1) / 4000;
        w.index = ((id - 1) % 4000) / 4;
        w.z = qFromLittleEndian<quint16>(r + 2) - 1;
        w.source = r[4] - 1;
        w.crop = r[5] - 1;
        w.x = qFromLittleEndian<qint32>(r + 6);
        w.y = qFromLittleEndian<qint32>(r + 10);
        w.w = qFromLittleEndian<qint32>(r + 14);
        w.h = qFromLittleEndian<qint32>(r + 18);
        // File flag order max, lock, first, fifth, bkg back to the query mask max, first, lock, fifth, bkg.
        const uchar f = r[22];
        w.prop = ((f & 0x01) ? 1 : 0) | ((f & 0x04) ? 2 : 0) | ((f & 0x02) ? 4 : 0) | ((f & 0x08) ? 8 : 0)
                 | ((f & 0x10) ? 16 : 0);
        w.rev = r[23];
        scene.windows.append(w);
    }
    m_scenes.insert(index, scene);
}

// The routing of matrix scene `index` in the uploaded table (byte o of its block: input + 1).
QMap<int, int> FakeChassis::routingOf(int index, int outputs) const
{
    QMap<int, int> routing;
    const int offset = index * 2 * outputs;
    if (index < 0 || offset + outputs > m_sceneTable.size())
        return routing;
    for (int output = 0; output < outputs; ++output) {
        const int input = quint8(m_sceneTable.at(offset + output));
        if (input > 0)
            routing.insert(output, input - 1);
    }
    return routing;
}

// A matrix scene named for the first time: its routing from the scene table.
FakeChassis::Scene FakeChassis::matrixScene(int index, const QString &name) const
{
    Scene scene;
    scene.index = index;
    scene.group = m_current;
    scene.name = name;
    scene.mark = m_groups.value(m_current).plan.indexOf(index);
    scene.routing = routingOf(index, portCount(m_type));
    return scene;
}

FakeResponse FakeChassis::answer(const FakeRequest &request)
{
    const QByteArray ok = line(QJsonObject{{QStringLiteral("success"), 1}, {QStringLiteral("message"), QString()}});
    if (request.raw) {
        // One piece of a file write; the next piece is announced until the file is complete.
        QMutexLocker locker(&m_mutex);
        if (m_upgrading)
            return upgradePacket(request);
        if (m_rawIsExctrl) {
            // Pass-through data: out of the external control port as it came.
            m_rawIsExctrl = false;
            const ExternalBytes out{m_exctrlPort, m_baud, request.line};
            m_externalBytes.append(out);
            const ExternalObserver observer = m_externalObserver;
            locker.unlock();
            if (observer)
                observer(out);
            return FakeResponse::send(ok);
        }
        m_pendingBytes += request.line;
        FakeResponse response = FakeResponse::send(ok);
        if (m_pendingBytes.size() >= m_pendingSize)
            keepFile(m_pendingName, m_pendingBytes);
        else
            response.rawFollows = qMin(1024, m_pendingSize - m_pendingBytes.size());
        return response;
    }
    if (request.word == "SetExctrl") {
        QMutexLocker locker(&m_mutex);
        m_log.append(request.line);
        m_upgrading = false; // a transfer the client gave up (its connection reset) is over
        FakeResponse response = FakeResponse::send(FakeProcessor::echo(request.line));
        response.rawFollows = num(request.params, 2);
        m_rawIsExctrl = response.rawFollows > 0;
        m_exctrlPort = num(request.params, 0);
        return response;
    }
    if (request.word == "Upgrade") {
        QMutexLocker locker(&m_mutex);
        m_log.append(request.line);
        m_rawIsExctrl = false;
        return beginUpgrade(request);
    }
    if (request.word == "File" && request.params.value(0) == "W") {
        QMutexLocker locker(&m_mutex);
        m_log.append(request.line);
        m_upgrading = false;
        m_rawIsExctrl = false;
        m_pendingName = QString::fromUtf8(request.params.value(1));
        m_pendingSize = request.params.value(2).toInt();
        m_pendingBytes.clear();
        FakeResponse response = FakeResponse::send(FakeProcessor::echo(request.line));
        response.rawFollows = qMin(1024, m_pendingSize);
        if (m_pendingSize == 0)
            keepFile(m_pendingName, QByteArray());
        return response;
    }
    QByteArray raw;
    Outcome outcome = Accepted;
    QByteArray body;
    QByteArray before;
    {
        QMutexLocker locker(&m_mutex);
        m_log.append(request.line);
        // Another client's command that the processor handles while this one waits.
        QList<QByteArray> &queued = m_before[request.word];
        while (!queued.isEmpty()) {
            QByteArray other = queued.takeFirst();
            if (other.endsWith("\r\n"))
                other.chop(2);
            if (applyLine(other) == Accepted)
                before += FakeProcessor::echo(other);
        }
        body = queryLines(request.word, request.params, &raw);
        if (body.isNull() && raw.isNull()) {
            int &refusals = m_refuse[request.word];
            int &skip = m_refuseSkip[request.word];
            if (refusals > 0 && skip > 0) {
                --skip;
                outcome = apply(request.word, request.params);
            } else if (refusals > 0) {
                --refusals;
                outcome = Refused;
            } else {
                outcome = apply(request.word, request.params);
            }
        }
    }
    FakeResponse response;
    if (!before.isEmpty())
        response = FakeResponse::send(before);
    const int delay = before.isEmpty() ? 0 : 20;
    if (outcome == Unknown)
        return response.then(FakeProcessor::echo(request.line, 0, QStringLiteral("unknown command")), delay);
    if (outcome == Refused) {
        const QString why = isSetting(request.word) ? QStringLiteral("invalid value") : QStringLiteral("refused");
        return response.then(FakeProcessor::echo(request.line, 0, why), delay);
    }
    QJsonObject reply{{QStringLiteral("success"), 1},
                      {QStringLiteral("message"), QString()},
                      {QStringLiteral("data"), QString::fromUtf8(request.line + "\r\n")}};
    if (request.word == "Qnet")
        reply.insert(QStringLiteral("netprop"), m_fake->netprop());
    if (request.word == "Reboot")
        return FakeResponse::send(line(reply)).close();
    if (!raw.isNull()) {
        reply.insert(QStringLiteral("filelen"), raw.size());
        return response.then(body + line(reply) + raw, delay);
    }
    return response.then(body + line(reply), delay);
}

namespace {

constexpr int kPacketSize = 1024;
constexpr int kTrailerSize = 76;

int packetsOf(int size)
{
    return (size + kPacketSize - 1) / kPacketSize;
}

} // namespace

// "{Upgrade:chip,card,force,slot,size}": chip 1 MCU or 2 FPGA; card 1 control, 2 input,
// 3 output, 4 front panel; force 0, or 255 with a card type in the slot field.
FakeResponse FakeChassis::beginUpgrade(const FakeRequest &request)
{
    Upgrade upgrade;
    upgrade.chip = num(request.params, 0);
    upgrade.card = num(request.params, 1);
    upgrade.force = num(request.params, 2);
    upgrade.slot = num(request.params, 3);
    upgrade.size = num(request.params, 4);
    const bool known = request.params.size() == 5 && (upgrade.chip == 1 || upgrade.chip == 2)
        && upgrade.card >= 1 && upgrade.card <= 4 && (upgrade.force == 0 || upgrade.force == 255)
        && upgrade.size > 0 && upgrade.size <= 64 * 1024 * 1024;
    const PacketFault fault = m_packetFaults.value(0, PacketFault::None);
    if (fault == PacketFault::Silent)
        return FakeResponse::silent();
    if (!known || fault == PacketFault::Refuse)
        return FakeResponse::send(FakeProcessor::echo(request.line, 0, QStringLiteral("upgrade refused")));
    m_upgrades.append(upgrade);
    m_upgrading = true;
    FakeResponse response =
        FakeResponse::send(FakeProcessor::echo(request.line), fault == PacketFault::Late ? kLatePacketMs : 0);
    response.rawFollows = kPacketSize;
    return response;
}

// One packet of the running upgrade; the next one is announced until the check packet came.
FakeResponse FakeChassis::upgradePacket(const FakeRequest &request)
{
    Upgrade &upgrade = m_upgrades.last();
    const int dataPackets = packetsOf(upgrade.size);
    const int received = upgrade.packets.size() / kPacketSize;
    const bool check = received == dataPackets;
    const int k = received + 1;
    const PacketFault fault = m_packetFaults.value(k, PacketFault::None);
    const QByteArray refused =
        line(QJsonObject{{QStringLiteral("success"), 0}, {QStringLiteral("message"), QStringLiteral("packet %1 refused").arg(k)}});
    if (fault == PacketFault::Refuse || fault == PacketFault::Silent) {
        m_upgrading = false;
        return fault == PacketFault::Silent ? FakeResponse::silent() : FakeResponse::send(refused);
    }
    const QByteArray ok = line(QJsonObject{{QStringLiteral("success"), 1}, {QStringLiteral("message"), QString()}});
    if (!check && k == dataPackets) {
        // The last data packet is filled up to its full size with 0xFF behind the image's end.
        const QByteArray fill = request.line.mid(upgrade.size - (dataPackets - 1) * kPacketSize);
        if (request.line.size() != kPacketSize || fill.count(char(0xFF)) != fill.size()) {
            m_upgrading = false;
            return FakeResponse::send(line(
                QJsonObject{{QStringLiteral("success"), 0},
                            {QStringLiteral("message"), QStringLiteral("packet %1 not filled with 0xFF").arg(k)}}));
        }
    }
    const int delay = fault == PacketFault::Late ? kLatePacketMs : 0;
    if (!check) {
        upgrade.packets += request.line;
        FakeResponse response = FakeResponse::send(ok, delay);
        response.rawFollows = k == dataPackets ? kTrailerSize : kPacketSize;
        return response;
    }
    // The check packet: the trailer of the image, naming the size the command announced.
    m_upgrading = false;
    upgrade.trailer = request.line;
    const auto *trailer = reinterpret_cast<const uchar *>(request.line.constData());
    upgrade.complete = request.line.size() == kTrailerSize && request.line.startsWith("qpfn")
        && qFromBigEndian<quint32>(trailer + 12) == quint32(upgrade.size);
    return FakeResponse::send(upgrade.complete ? ok : refused, delay);
}

// Data lines of a query (in front of its reply line), or null for a command.
QByteArray FakeChassis::queryLines(const QByteArray &word, const QList<QByteArray> &params, QByteArray *raw)
{
    if (word == "Qnet")
        return QByteArray("");
    if (word == "Qdevprop") {
        QJsonObject devProp = FakeProcessor::defaultDevProp();
        devProp.insert(QStringLiteral("Mode"), m_mode);
        devProp.insert(QStringLiteral("Type"), m_type);
        devProp.insert(QStringLiteral("EdidDef1Name"), m_edidNames[0]);
        devProp.insert(QStringLiteral("EdidDef2Name"), m_edidNames[1]);
        devProp.insert(QStringLiteral("FanRpm"), m_fan);
        devProp.insert(QStringLiteral("Baudrate"), m_baud);
        devProp.insert(QStringLiteral("Join"), m_join ? 1 : 0);
        devProp.insert(QStringLiteral("M"), m_splicingRows);
        devProp.insert(QStringLiteral("N"), m_splicingCols);
        devProp.insert(QStringLiteral("LcdLine1Disp"), m_lcdLines[0]);
        devProp.insert(QStringLiteral("LcdLine2Disp"), m_lcdLines[1]);
        devProp.insert(QStringLiteral("Standby"), m_standby ? 1 : 0);
        return line(QJsonObject{{"DevProp", devProp}});
    }
    if (word == "Qinprop" || word == "Qoutprop") {
        const bool input = word == "Qinprop";
        const QMap<int, Card> &cards = input ? m_inputs : m_outputs;
        const QMap<int, QString> &names = input ? m_inputNames : m_outputNames;
        const int slotCount = input ? inputSlots() : outputSlots();
        const int only = params.isEmpty() ? -1 : num(params, 0) - 1;
        QJsonArray ports;
        for (int slot = 0; slot < slotCount; ++slot) {
            if (only >= 0 && slot != only)
                continue;
            const Card card = cards.value(slot);
            for (int n = 0; n < 4; ++n) {
                if (!portPresent(card.type, n, input))
                    continue;
                const int port = slot * 4 + n;
                const bool signal = card.type && (input ? m_signals : m_displays).value(port, true);
                const PortState state = (input ? m_inputStates : m_outputStates).value(port);
                QJsonObject element{{"Index", port + 1}, {"Type", card.type}, {"Signal", signal ? 1 : 0},
                                    {"Name", names.value(port)}, {"Ver", versions(card)},
                                    {"Audio", QJsonObject{{"Dmute", state.dmute ? 1 : 0}, {"Dgain", state.dgain},
                                                          {"Amute", state.amute ? 1 : 0}, {"Again", state.again}}}};
                if (input)
                    element.insert("Edid", state.edid);
                if (input && state.caption) {
                    const auto colour = [](unsigned c) {
                        return QStringLiteral("Rgb(%1,%2,%3)").arg(c >> 16 & 0xff).arg(c >> 8 & 0xff).arg(c & 0xff);
                    };
                    element.insert("TextInfo",
                                   QJsonObject{{"Content", state.content},
                                               {"FontInfo", QJsonObject{{"Name", state.family}, {"Size", state.size},
                                                                        {"Blod", state.style & 1},
                                                                        {"Italic", (state.style >> 1) & 1},
                                                                        {"Strickout", (state.style >> 2) & 1},
                                                                        {"Underline", (state.style >> 3) & 1}}},
                                               {"ShowPara", QJsonObject{{"Visible", state.visible ? 1 : 0},
                                                                        {"Transparent", state.transparent ? 1 : 0},
                                                                        {"X", state.x}, {"Y", state.y},
                                                                        {"W", state.w}, {"H", state.h},
                                                                        {"ForegroundColor", colour(state.foreground)},
                                                                        {"BackgroundColor", colour(state.background)}}}});
                }
                if (input && card.type == 6 && m_decoderCards.contains(slot)) {
                    const QPair<QString, QString> ext = m_decoderCards.value(slot);
                    element.insert("Ext", QJsonObject{{"ver", ext.second}, {"ip", ext.first}});
                }
                if (input && m_clips.contains(port)) {
                    QJsonArray clips;
                    const QMap<int, QRect> &own = m_clips[port];
                    for (auto it = own.cbegin(); it != own.cend(); ++it)
                        clips.append(QJsonObject{{"Index", it.key() + 1},
                                                 {"Para", QJsonArray{it->x(), it->y(), it->width(), it->height()}}});
                    element.insert("CropInfo", clips);
                }
                if (!input) {
                    int sid = 0;
                    for (const Group &group : qAsConst(m_groups)) {
                        for (const Cell &cell : group.cells) {
                            if (cell.outch == port)
                                sid = group.index + 1;
                        }
                    }
                    element.insert("Sid", sid);
                    element.insert("VideoMode", state.videoMode);
                    element.insert("Ores", m_outputResolutions.value(slot, 0) + 1);
                }
                ports.append(element);
            }
        }
        return line(QJsonObject{{input ? "Incards" : "Outcards", ports}});
    }
    if (word == "Qrect") {
        QByteArray out;
        for (const Group &group : qAsConst(m_groups)) {
            QJsonObject info{{"Index", group.index + 1}, {"isCurrent", group.index == m_current ? 1 : 0},
                             {"Row", group.row}, {"Col", group.col}, {"SubRow", group.subRow},
                             {"SubCol", group.subCol}, {"Hspacing", group.hspacing}, {"Vspacing", group.vspacing},
                             {"Mode", group.mode}, {"Res", group.res}, {"Name", group.name},
                             {"Brightness", group.brightness}, {"Type", group.type + 1},
                             {"ScenePollingPara", QJsonObject{{"Status", group.polling ? 1 : 0},
                                                              {"Index", group.pollingIndex + 1},
                                                              {"TimeCycle", group.timeCycle}}}};
            if (m_advanced)
                info.insert("BKGvalid", group.bkgValid ? 1 : 0);
            out += line(QJsonObject{{"ScreenInfo", info}});
            QJsonArray cells;
            for (const Cell &cell : group.cells)
                cells.append(QJsonObject{{"Sid", group.index + 1}, {"Index", cell.index + 1}, {"Outch", cell.outch + 1},
                                         {"X", cell.x}, {"Y", cell.y}, {"W", cell.w}, {"H", cell.h},
                                         {"Spacing", cell.spacing}});
            if (!cells.isEmpty())
                out += line(QJsonObject{{"RectPara", cells}});
        }
        return out.isNull() ? QByteArray("") : out;
    }
    if (word == "Qtext") {
        QByteArray out("");
        for (const Caption &caption : qAsConst(m_captions)) {
            QJsonObject info{{"Uploadflag", 1}, {"Sid", caption.group + 1}, {"Content", caption.content},
                             {"Visible", caption.visible ? 1 : 0}, {"X", caption.x}, {"Y", caption.y},
                             {"W", caption.w}, {"H", caption.h}, {"Width", caption.width},
                             {"Height", caption.height}, {"Transparent", caption.transparent ? 1 : 0}};
            if (!caption.family.isEmpty()) {
                info.insert("FontFamily", caption.family);
                info.insert("FontSize", caption.pointSize);
                info.insert("Extend", caption.style);
            }
            if (caption.colours.size() == 6) {
                const auto rgb = [&caption](int i) {
                    return QStringLiteral("Rgb(%1,%2,%3)").arg(caption.colours.at(i)).arg(caption.colours.at(i + 1)).arg(caption.colours.at(i + 2));
                };
                info.insert("ForegroundColor", rgb(0));
                info.insert("BackgroundColor", rgb(3));
            }
            out += line(QJsonObject{{"OtextInfo", info}});
        }
        return out;
    }
    if (word == "Qwnd") {
        QJsonArray windows;
        for (const Window &w : qAsConst(m_windows))
            windows.append(QJsonObject{{"Wid", w.group * 4000 + w.index * 4 + 1}, {"Sid", w.group + 1},
                                       {"Zindex", w.z + 1}, {"xSrc", w.source + 1}, {"CropIndex", w.crop + 1},
                                       {"X", w.x}, {"Y", w.y}, {"W", w.w}, {"H", w.h}, {"Rev", w.rev},
                                       {"Wprop", w.prop}});
        return line(QJsonObject{{"Windows", windows}});
    }
    if (word == "Qpreset") {
        const Group current = m_groups.value(m_current);
        QByteArray out = line(QJsonObject{{"ScenePollingPara", QJsonObject{{"Status", current.polling ? 1 : 0},
                                                                           {"Index", current.pollingIndex + 1},
                                                                           {"TimeCycle", current.timeCycle}}}});
        QJsonArray presets;
        for (const Scene &scene : qAsConst(m_scenes))
            presets.append(QJsonObject{{"Index", scene.index + 1}, {"Name", scene.name}, {"Sid", scene.group + 1},
                                       {"SpollingMark", scene.mark + 1}});
        return out + line(QJsonObject{{"Presets", presets}});
    }
    if (word == "Qscene") {
        const int outputs = portCount(m_type);
        // The table uploaded as "Qscene.dat", else an empty one; the scenes' routing over it.
        QByteArray table = m_sceneTable;
        if (table.size() < 256 * outputs)
            table.append(QByteArray(256 * outputs - table.size(), '\0'));
        for (const Scene &scene : qAsConst(m_scenes)) {
            if (scene.index < 0 || scene.index >= 128)
                continue;
            for (auto it = scene.routing.cbegin(); it != scene.routing.cend(); ++it) {
                if (it.key() >= 0 && it.key() < outputs)
                    table[scene.index * 2 * outputs + it.key()] = char(it.value() + 1);
            }
        }
        *raw = table;
        return QByteArray("");
    }
    if (word == "Qinres") {
        // A resolution set for the port wins; else what the card pages keep on it.
        const int port = num(params, 0) - 1;
        if (m_resolutions.contains(port)) {
            const QPair<int, int> size = m_resolutions.value(port);
            return line(QJsonObject{{"InRes", QJsonObject{{"Width", size.first}, {"Height", size.second}, {"ScanMode", 0}}}});
        }
        if (!portPresentAt(true, port))
            return QByteArray();
        const PortState state = m_inputStates.value(port);
        return line(QJsonObject{{"InRes", QJsonObject{{"Width", state.width}, {"Height", state.height},
                                                      {"ScanMode", state.scanMode}}}});
    }
    if (word == "Oedidget") {
        // The connected display's EDID behind the reply line; without a display it is refused.
        const int port = num(params, 0) - 1;
        if (!portPresentAt(false, port) || !m_displays.value(port, true) || m_displayEdids.value(port).isEmpty())
            return QByteArray();
        *raw = m_displayEdids.value(port);
        return QByteArray("");
    }
    if (word == "Qstatus") {
        QJsonArray array;
        for (auto it = m_routing.cbegin(); it != m_routing.cend(); ++it)
            array.append(QJsonObject{{"In", it.value() + 1}, {"Out", it.key() + 1}});
        return line(QJsonObject{{"Status", QJsonObject{{"Array", array}}}});
    }
    if (word == "Qver") {
        QJsonArray in;
        QJsonArray out;
        for (auto it = m_inputs.cbegin(); it != m_inputs.cend(); ++it)
            in.append(QJsonObject{{"ch", it.key() + 1}, {"hw", it->hw + "v"}, {"mcu", it->mcu + "v"}, {"fpga", it->fpga + "v"}});
        for (auto it = m_outputs.cbegin(); it != m_outputs.cend(); ++it)
            out.append(QJsonObject{{"ch", it.key() + 1}, {"hw", it->hw + "v"}, {"mcu", it->mcu + "v"}, {"fpga", it->fpga + "v"}});
        const QJsonObject v{{"keyboard", QJsonObject{{"hw", m_keyboard.hw}, {"mcu", m_keyboard.mcu}}},
                            {"ctrlcard", versions(m_control)},
                            {"incard", in},
                            {"outcard", out}};
        return line(QJsonObject{{"VersionInfo", v}});
    }
    if (word == "File" && params.size() >= 2 && params.at(0) == "R" && params.at(1).startsWith("/S")) {
        const int group = params.at(1).mid(2).toInt() - 1;
        QByteArray files("");
        for (const Scene &scene : qAsConst(m_scenes)) {
            if (scene.group == group)
                files += sceneFile(scene);
        }
        *raw = files;
        return QByteArray("");
    }
    return QByteArray();
}

// Applies a command the processor accepts; Refused for one it turns down, Unknown for a
// word the chassis does not know.
FakeChassis::Outcome FakeChassis::apply(const QByteArray &word, const QList<QByteArray> &params)
{
    if (isSetting(word))
        return applySetting(word, params) ? Accepted : Refused;
    bool handled = false;
    const bool portResult = applyPort(word, params, &handled);
    if (handled)
        return portResult ? Accepted : Refused;
    const auto removeWindow = [this](int id) {
        const auto it = std::find_if(m_windows.begin(), m_windows.end(),
                                     [id](const Window &w) { return w.group * 4000 + w.index * 4 + 1 == id; });
        if (it == m_windows.end())
            return;
        const Window gone = *it;
        m_windows.erase(it);
        for (Window &other : m_windows) {
            if (other.group == gone.group && other.z > gone.z)
                other.z -= weight(gone.source);
        }
    };
    if (word == "Wopen") {
        Window w;
        w.group = num(params, 0) - 1;
        w.rev = num(params, 1);
        const int id = num(params, 2);
        w.index = (id - 1 - w.group * 4000) / 4;
        w.source = num(params, 3) - 1;
        w.crop = num(params, 4) - 1;
        w.x = num(params, 5);
        w.y = num(params, 6);
        w.w = num(params, 7);
        w.h = num(params, 8);
        if (w.group < 0 || w.index < 0 || !inputPresent(w.source))
            return Refused;
        const bool reopened = windowById(id) != nullptr;
        if (!reopened && m_windows.size() >= 16 * presentOutputCards())
            return Refused;
        removeWindow(id);
        w.z = 0;
        for (const Window &other : qAsConst(m_windows)) {
            if (other.group == w.group)
                w.z += weight(other.source);
        }
        m_windows.append(w);
    } else if (word == "Wshut") {
        const int id = num(params, 1);
        if (!windowById(id))
            return Refused;
        removeWindow(id);
    } else if (word == "Wmove") {
        Window *w = windowById(num(params, 1));
        if (!w)
            return Refused;
        w->rev = num(params, 0);
        w->x = num(params, 2);
        w->y = num(params, 3);
        w->w = num(params, 4);
        w->h = num(params, 5);
    } else if (word == "Wxsrc") {
        Window *w = windowById(num(params, 0));
        if (!w || !inputPresent(num(params, 1) - 1))
            return Refused;
        w->source = num(params, 1) - 1;
        w->crop = num(params, 2) - 1;
    } else if (word == "Wprop") {
        Window *w = windowById(num(params, 0));
        if (!w)
            return Refused;
        const int bit = num(params, 1) == 1 ? 1 : num(params, 1) == 3 ? 4 : num(params, 1) == 5 ? 16 : 0;
        w->prop = num(params, 2) ? (w->prop | bit) : (w->prop & ~bit);
    } else if (word == "Wzindex") {
        Window *w = windowById(num(params, 0));
        if (!w || (num(params, 1) != 1 && num(params, 1) != 2))
            return Refused;
        restack(*w, num(params, 1) == 2);
    } else if (word == "Wpreset") {
        m_windowSync.insert(num(params, 0) - 1, num(params, 1) != 0);
    } else if (word == "Wclear") {
        const int group = num(params, 0) - 1;
        m_windows.erase(std::remove_if(m_windows.begin(), m_windows.end(),
                                       [&](const Window &w) { return w.group == group; }),
                        m_windows.end());
    } else if (word == "Sx") {
        m_current = num(params, 0) - 1;
    } else if (word == "V" && params.value(0) == "&") {
        // The whole table: the input of every output in output order, 0 for none.
        for (int i = 1; i < params.size(); ++i)
            m_routing.insert(i - 1, num(params, i) - 1);
    } else if (word == "Pplayback") {
        if (!m_groups.contains(num(params, 0) - 1))
            return Refused;
        m_groups[num(params, 0) - 1].polling = num(params, 1) != 0;
    } else if (word == "V" && params.value(0) == "#") {
        // One to one by port number: every present output shows the input of its own number,
        // an output without such an input none.
        for (int output = 0; output < portCount(m_type); ++output) {
            if (outputPresent(output))
                m_routing.insert(output, inputPresent(output) ? output : -1);
        }
    } else if (word == "V") {
        const int input = num(params, 0) - 1;
        if (params.size() == 1) {
            // No outputs named: the input goes to every output.
            for (int output = 0; output < portCount(m_type); ++output) {
                if (outputPresent(output))
                    m_routing.insert(output, input);
            }
        }
        for (int i = 1; i < params.size(); ++i)
            m_routing.insert(num(params, i) - 1, input);
    } else if (word == "Sload") {
        const auto scene = m_scenes.constFind(num(params, 0) - 1);
        if (m_mode != 1 || scene == m_scenes.cend())
            return Refused;
        for (auto it = scene->routing.cbegin(); it != scene->routing.cend(); ++it)
            m_routing.insert(it.key(), it.value());
    } else if (word == "Splayback") {
        Group &group = m_groups[m_current];
        group.index = m_current;
        group.polling = num(params, 0) != 0;
    } else if (word == "Pload") {
        if (m_mode == 1)
            return Accepted;
        const auto scene = m_scenes.constFind(num(params, 0) - 1);
        if (scene == m_scenes.cend())
            return Refused;
        const int group = scene->group;
        m_windows.erase(std::remove_if(m_windows.begin(), m_windows.end(),
                                       [group](const Window &w) { return w.group == group; }),
                        m_windows.end());
        m_windows.append(scene->windows);
    } else if (word == "Psave") {
        // Splicing: the group's windows as they are now become scene s with its name.
        Scene scene = m_scenes.value(num(params, 1) - 1);
        scene.index = num(params, 1) - 1;
        scene.group = num(params, 0) - 1;
        if (scene.group < 0 || scene.index < 0 || scene.index >= 128)
            return Refused;
        scene.name = QString::fromUtf8(params.mid(2).join(','));
        scene.windows.clear();
        for (const Window &w : qAsConst(m_windows)) {
            if (w.group == scene.group)
                scene.windows.append(w);
        }
        m_scenes.insert(scene.index, scene);
    } else if (word == "Ssave") {
        // Matrix: the routing as it is now becomes scene s; its name follows with "{Rename:".
        Scene scene = m_scenes.value(num(params, 0) - 1);
        scene.index = num(params, 0) - 1;
        scene.routing = m_routing;
        m_scenes.insert(scene.index, scene);
    } else if (word == "Pdelete" || word == "Sdelete") {
        if (word == "Pdelete" && params.size() == 2) {
            const int group = num(params, 0) - 1;
            for (auto it = m_scenes.begin(); it != m_scenes.end();)
                it = it->group == group ? m_scenes.erase(it) : std::next(it);
        } else if (word == "Sdelete" && num(params, 0) == 0) {
            m_scenes.clear(); // matrix: scene 0 names them all
        } else {
            m_scenes.remove(num(params, 0) - 1);
        }
    } else if (word == "Ivcut") {
        const int port = num(params, 0) - 1;
        const int clip = num(params, 1) - 1;
        if (!inputPresent(port) || clip < 0 || clip > 3)
            return Refused;
        if (num(params, 2) == 1)
            m_clips[port].insert(clip, QRect(num(params, 3), num(params, 4), num(params, 5), num(params, 6)));
        else if (m_clips.contains(port))
            m_clips[port].remove(clip);
    } else if (word == "Rename") {
        const int item = num(params, 1) - 1;
        QByteArray name;
        for (int i = 2; i < params.size(); ++i)
            name += (i > 2 ? "," : "") + params.at(i);
        if (num(params, 0) == 1 && m_groups.contains(item))
            m_groups[item].name = QString::fromUtf8(name);
        else if (num(params, 0) == 2 && m_scenes.contains(item))
            m_scenes[item].name = QString::fromUtf8(name);
        else if (num(params, 0) == 2 && m_mode == 1 && item >= 0 && item < kMatrixScenes)
            m_scenes.insert(item, matrixScene(item, QString::fromUtf8(name)));
        else if (num(params, 0) == 5 && (item == 0 || item == 1))
            m_lcdLines[item] = QString::fromUtf8(name);
        else if (num(params, 0) == 3)
            m_inputNames.insert(item, QString::fromUtf8(name));
        else if (num(params, 0) == 4)
            m_outputNames.insert(item, QString::fromUtf8(name));
        else if (num(params, 0) == 6 && (item == 0 || item == 1))
            m_edidNames[item] = QString::fromUtf8(name);
    } else if (word == "Screat") {
        // A new wall only while there are fewer walls than output cards; a removed wall takes
        // its windows with it.
        const int group = num(params, 0) - 1;
        if (group < 0)
            return Refused;
        if (num(params, 1) == 0) {
            m_groups.remove(group);
            m_windows.erase(std::remove_if(m_windows.begin(), m_windows.end(),
                                           [group](const Window &w) { return w.group == group; }),
                            m_windows.end());
        } else if (!m_groups.contains(group)) {
            if (m_groups.size() >= presentOutputCards())
                return Refused;
            Group created;
            created.index = group;
            m_groups.insert(group, created);
        }
    } else if (word == "Sprop") {
        if (m_groups.contains(num(params, 0) - 1)) {
            Group &group = m_groups[num(params, 0) - 1];
            group.row = num(params, 1);
            group.col = num(params, 2);
            if (params.size() >= 8) {
                group.subRow = num(params, 3);
                group.subCol = num(params, 4);
                group.hspacing = num(params, 5);
                group.vspacing = num(params, 6);
                group.type = num(params, 7) - 1;
            }
        }
    } else if (word == "Smode") {
        if (m_groups.contains(num(params, 0) - 1))
            m_groups[num(params, 0) - 1].mode = num(params, 1);
    } else if (word == "Sres") {
        // The group's output resolution: its index, then the timing values.
        if (m_groups.contains(num(params, 0) - 1))
            m_groups[num(params, 0) - 1].res = num(params, 1);
    } else if (word == "Pplaypara" || word == "Splaypara") {
        // Splicing: group, cycle, scenes; matrix: cycle, scenes of the current group.
        const bool matrix = word == "Splaypara";
        const int group = matrix ? m_current : num(params, 0) - 1;
        const int first = matrix ? 0 : 1;
        if (params.size() <= first || group < 0)
            return Refused;
        if (!matrix && !m_groups.contains(group))
            return Accepted; // no such wall: nothing to poll
        Group &record = m_groups[group];
        record.index = group;
        record.timeCycle = num(params, first);
        record.plan.clear();
        for (int i = first + 1; i < params.size(); ++i)
            record.plan.append(num(params, i) - 1);
        for (Scene &scene : m_scenes) {
            if (scene.group == group)
                scene.mark = record.plan.indexOf(scene.index);
        }
    } else if (word == "Setmode") {
        if (params.size() != 3)
            return Refused;
        m_join = num(params, 0) != 0;
        if (m_join) {
            m_splicingRows = num(params, 1);
            m_splicingCols = num(params, 2);
            // The spliced outputs show one picture: the input of the first.
            const int input = m_routing.value(0, -1);
            for (int output = 0; output < m_splicingRows * m_splicingCols; ++output)
                m_routing.insert(output, input);
        }
    } else if (word == "Recover") {
        // Ready for a configuration restore: the walls, windows and scenes are gone.
        if (num(params, 0) == 1) {
            m_recovering = true;
            m_groups.clear();
            m_current = 0;
            m_windows.clear();
            m_scenes.clear();
            m_sceneTable.clear();
            m_routing.clear();
        } else {
            m_recovering = false;
        }
    } else if (word == "Sclear") {
        if (m_groups.contains(num(params, 0) - 1))
            m_groups[num(params, 0) - 1].cells.clear();
    } else if (word == "Srect") {
        if (m_groups.contains(num(params, 0) - 1)) {
            Group &group = m_groups[num(params, 0) - 1];
            for (int i = 1; i + 6 < params.size(); i += 7) {
                if (num(params, i) == 0)
                    continue; // a group without cells
                group.cells.append({num(params, i) - 1, num(params, i + 1) - 1, num(params, i + 2), num(params, i + 3),
                                    num(params, i + 4), num(params, i + 5), num(params, i + 6)});
            }
        }
    } else if (word == "File") {
        return Unknown; // only the scene folders are kept here
    } else if (word == "Ores") {
        // Kind 1, the custom output timing: HActive, HTotal, HBack, HFront, HSync, HPolarity,
        // VActive, VTotal, VBack, VFront, VSync, VPolarity, Fps, DClock, MClock. Other kinds
        // choose an output card's resolution.
        if (params.size() == 2) {
            const int slot = num(params, 0) - 1;
            if (slot < 0 || slot >= outputSlots() || num(params, 1) < 1)
                return Refused;
            m_outputResolutions.insert(slot, num(params, 1) - 1);
        } else if (num(params, 0) == 1) {
            if (params.size() != 16)
                return Refused;
            m_customTiming.clear();
            for (int i = 1; i < params.size(); ++i)
                m_customTiming.append(num(params, i));
        }
    } else if (word == "Preview") {
        // Eight values, input + 1 or 0 for a channel without input.
        if (params.size() != 8)
            return Refused;
        QList<int> inputs;
        for (const QByteArray &param : params) {
            bool ok = false;
            const int value = param.toInt(&ok);
            if (!ok || value < 0 || value > portCount(m_type))
                return Refused;
            inputs << value - 1;
        }
        m_previewInputs = inputs;
        if (m_previewObserver)
            m_previewObserver(inputs);
    } else if (word == "Dctrl") {
        // 0 puts the processor into standby, 1 wakes it.
        m_standby = num(params, 0) == 0;
    } else if (word == "SetDevMode") {
        // 1 matrix, 2 splicing: what "{Qdevprop}" reports from now on.
        if (num(params, 0) != 1 && num(params, 0) != 2)
            return Refused;
        m_mode = num(params, 0);
    } else if (word == "Otextpara") {
        // The text's byte length comes first: the text itself may hold commas.
        const QByteArray all = params.join(',');
        const int comma = all.indexOf(',');
        const int length = comma < 0 ? -1 : all.left(comma).toInt();
        if (length < 0 || comma + 1 + length > all.size())
            return Refused;
        const QList<QByteArray> rest = all.mid(comma + 2 + length).split(',');
        // family, size, style, x, y, w, h, uploaded, visible, transparent, mode, speed, two
        // colours, width, height, group, then the screens.
        if (rest.size() < 21)
            return Refused;
        Caption caption;
        caption.content = QString::fromUtf8(all.mid(comma + 1, length));
        caption.x = rest.at(3).toInt();
        caption.y = rest.at(4).toInt();
        caption.w = rest.at(5).toInt();
        caption.h = rest.at(6).toInt();
        caption.visible = rest.at(8).toInt() != 0;
        caption.family = QString::fromUtf8(rest.at(0));
        caption.pointSize = rest.at(1).toInt();
        caption.style = rest.at(2).toInt();
        caption.transparent = rest.at(9).toInt() != 0;
        for (int i = 12; i < 18; ++i)
            caption.colours.append(rest.at(i).toInt());
        caption.width = rest.at(18).toInt();
        caption.height = rest.at(19).toInt();
        caption.group = rest.at(20).toInt() - 1;
        caption.screens = QString::fromUtf8(rest.mid(21).join(','));
        if (caption.group < 0)
            return Refused;
        if (rest.at(7).toInt() != 0)
            m_captions.insert(caption.group, caption);
        else
            m_captions.remove(caption.group);
    } else if (word == "Otextshow") {
        const auto caption = m_captions.find(num(params, 0) - 1);
        if (caption != m_captions.end())
            caption->visible = num(params, 1) != 0;
    } else if (word == "Oimgflag") {
        if (m_groups.contains(num(params, 0) - 1))
            m_groups[num(params, 0) - 1].bkgValid = num(params, 1) != 0;
    } else if (word == "Sbright") {
        if (m_groups.contains(num(params, 0) - 1))
            m_groups[num(params, 0) - 1].brightness = num(params, 1);
    }
    // Every other command is accepted as it is.
    return Accepted;
}

FakeChassis::Outcome FakeChassis::applyLine(const QByteArray &text)
{
    const int open = text.indexOf('{');
    const int colon = text.indexOf(':');
    const int close = text.indexOf('}');
    const int end = colon >= 0 ? colon : close;
    const QByteArray word = open >= 0 && end > open ? text.mid(open + 1, end - open - 1) : QByteArray();
    const QList<QByteArray> params =
        colon >= 0 && close > colon ? text.mid(colon + 1, close - colon - 1).split(',') : QList<QByteArray>();
    return apply(word, params);
}

bool FakeChassis::applyPort(const QByteArray &word, const QList<QByteArray> &params, bool *handled)
{
    static const QList<QByteArray> inputWords = {"Iaudiomute", "Iaudiogain", "Iedidcall", "Iedidlearn", "Itextshow",
                                                 "Itextpara", "Ifontpara", "Isetnet"};
    static const QList<QByteArray> outputWords = {"Oaudiomute", "Oaudiogain", "Ovideomode", "Oclosed", "Oedidget",
                                                  "Oselect"};
    const bool input = inputWords.contains(word);
    *handled = input || outputWords.contains(word);
    if (!*handled)
        return false;
    const int port = num(params, 0) - 1;
    // A port that does not exist keeps nothing; "{Oedidget:" has nothing to answer for it.
    if (!portPresentAt(input, port))
        return word != "Oedidget";
    PortState &state = (input ? m_inputStates : m_outputStates)[port];
    if (word == "Iaudiomute" || word == "Oaudiomute" || word == "Iaudiogain" || word == "Oaudiogain") {
        const bool gain = word.endsWith("gain");
        const int type = num(params, 1);
        const int value = num(params, 2);
        if ((type != 1 && type != 2) || params.size() != 3)
            return false;
        if (gain)
            (type == 1 ? state.dgain : state.again) = value;
        else
            (type == 1 ? state.dmute : state.amute) = value != 0;
        return true;
    }
    if (word == "Iedidcall") {
        if (num(params, 1) < 0 || num(params, 1) > 8)
            return false;
        state.edid = num(params, 1);
        return true;
    }
    if (word == "Iedidlearn") {
        // Only a display connected to the output has an EDID to learn.
        const int output = num(params, 1) - 1;
        if (!portPresentAt(false, output) || !m_displays.value(output, true))
            return false;
        state.edid = 9 + output;
        return true;
    }
    if (word == "Itextshow") {
        state.visible = num(params, 1) != 0;
        return true;
    }
    if (word == "Itextpara") {
        if (params.size() != 12)
            return false;
        state.caption = true;
        state.transparent = num(params, 1) != 0;
        const auto rgb = [&params](int i) {
            return unsigned(num(params, i) & 0xff) << 16 | unsigned(num(params, i + 1) & 0xff) << 8
                   | unsigned(num(params, i + 2) & 0xff);
        };
        state.foreground = rgb(2);
        state.background = rgb(5);
        state.x = num(params, 8);
        state.y = num(params, 9);
        state.w = num(params, 10);
        state.h = num(params, 11);
        return true;
    }
    if (word == "Ifontpara") {
        // Style, size, the content, then the family: the fourth value is the content.
        if (params.size() < 5)
            return false;
        state.style = num(params, 1);
        state.size = num(params, 2);
        state.content = QString::fromUtf8(params.at(3));
        state.family = QString::fromUtf8(params.mid(4).join(','));
        return true;
    }
    if (word == "Isetnet") {
        // Four octets; only an IP decoder card keeps them.
        if (params.size() != 5)
            return false;
        QStringList octets;
        for (int i = 1; i < 5; ++i) {
            if (num(params, i) < 0 || num(params, i) > 255)
                return false;
            octets << QString::number(num(params, i));
        }
        if (m_inputs.value(port / 4).type == 6)
            m_decoderCards[port / 4].first = octets.join('.');
        return true;
    }
    if (word == "Ovideomode") {
        if (num(params, 1) != 0 && num(params, 1) != 1)
            return false;
        state.videoMode = num(params, 1);
        return true;
    }
    if (word == "Oclosed") {
        state.closed = num(params, 1) != 0;
        return true;
    }
    if (word == "Oselect") {
        state.marked = num(params, 1) != 0;
        return true;
    }
    return false; // "{Oedidget:" without a display
}

bool FakeChassis::isSetting(const QByteArray &word)
{
    return word == "Setnet" || word == "SetFanRpm" || word == "SetBaudrate" || word == "Factory";
}

bool FakeChassis::applySetting(const QByteArray &word, const QList<QByteArray> &params)
{
    if (word == "Setnet") {
        // ip, mac, mask, gateway, port; the processor takes all five or none.
        if (params.size() != 5 || num(params, 4) < 1 || num(params, 4) > 65535)
            return false;
        m_fake->setNetprop(QJsonObject{{"ip", QString::fromUtf8(params.at(0))}, {"mac", QString::fromUtf8(params.at(1))},
                                       {"submask", QString::fromUtf8(params.at(2))},
                                       {"gateway", QString::fromUtf8(params.at(3))}, {"port", num(params, 4)}});
        return true;
    }
    if (word == "SetFanRpm") {
        if (num(params, 0) < 1 || num(params, 0) > 3)
            return false;
        m_fan = num(params, 0);
        return true;
    }
    if (word == "SetBaudrate") {
        if (num(params, 0) <= 0)
            return false;
        m_baud = num(params, 0);
        return true;
    }
    // "{Factory}": the configuration as the processor left the factory; its MAC stays.
    const QJsonValue mac = m_fake->netprop().value(QStringLiteral("mac"));
    m_fake->setNetprop(QJsonObject{{"ip", "192.168.1.200"}, {"mac", mac}, {"submask", "255.255.255.0"},
                                   {"gateway", "192.168.1.1"}, {"port", 5000}});
    m_fan = 2;
    m_baud = 115200;
    m_groups.clear();
    m_current = 0;
    m_windows.clear();
    m_scenes.clear();
    m_captions.clear();
    m_routing.clear();
    return true;
}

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
        scene = it->plan.at((at + 1) % it->plan.size());
        it->pollingIndex = scene;
        group = m_current;
        const auto played = m_scenes.constFind(scene);
        if (played != m_scenes.cend()) {
            for (auto route = played->routing.cbegin(); route != played->routing.cend(); ++route)
                m_routing.insert(route.key(), route.value());
        }
    }
    const QJsonObject play{{"Sid", group + 1}, {"Index", scene + 1}};
    m_fake->push(line(QJsonObject{{"Splayback", play}}) + FakeProcessor::marker());
    return true;
}

void FakeChassis::replay(const QByteArray &command)
{
    QByteArray text = command;
    if (text.endsWith("\r\n"))
        text.chop(2);
    QMutexLocker locker(&m_mutex);
    applyLine(text);
}

bool FakeChassis::pollStep(int group)
{
    int scene = -1;
    {
        QMutexLocker locker(&m_mutex);
        if (!m_groups.contains(group) || !m_groups.value(group).polling)
            return false;
        Group &record = m_groups[group];
        const int at = record.plan.indexOf(record.pollingIndex);
        for (int k = 1; k <= record.plan.size() && scene < 0; ++k) {
            const int candidate = record.plan.at((at + k) % record.plan.size());
            if (m_scenes.contains(candidate) && m_scenes.value(candidate).group == group)
                scene = candidate;
        }
        if (scene < 0)
            return false;
        record.pollingIndex = scene;
        m_windows.erase(std::remove_if(m_windows.begin(), m_windows.end(),
                                       [group](const Window &w) { return w.group == group; }),
                        m_windows.end());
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
        Card &card = (input ? m_inputs : m_outputs)[slot];
        card.type = type;
    }
    {
        // Each port's signal as the chassis has it (an input's source, an output's display).
        QMutexLocker locker(&m_mutex);
        for (int n = 0; n < 4; ++n)
            signal.append(type && (input ? m_signals : m_displays).value(slot * 4 + n, true) ? 1 : 0);
    }
    const QJsonArray changed{QJsonObject{{"Index", slot + 1}, {"Type", type}, {"Signal", signal}}};
    const QJsonObject event{{"Incards", input ? changed : QJsonArray()}, {"Outcards", input ? QJsonArray() : changed}};
    m_fake->push(line(QJsonObject{{"CardChanged", event}}) + FakeProcessor::marker());
}
