#include "FakeChassis.h"

#include "FakeChassisCommand.h"
#include "FakeProcessor.h"

#include <QJsonObject>
#include <QMutexLocker>
#include <QtEndian>

#include <algorithm>

namespace {

constexpr int kPacketSize = 1024;
constexpr int kTrailerSize = 76;

int packetsOf(int size)
{
    return (size + kPacketSize - 1) / kPacketSize;
}

QByteArray bareSuccess()
{
    return FakeProcessor::line(QJsonObject{{QStringLiteral("success"), 1}, {QStringLiteral("message"), QString()}});
}

} // namespace

// "{File:W,name,size}": the file follows in pieces of 1024 bytes at most, each answered on its
// own. Other "{File:" commands are no transfer.
std::optional<FakeResponse> FakeChassis::beginFileWrite(const FakeRequest &request)
{
    const Params p(request.params);
    if (p.at(0) != "W")
        return std::nullopt;
    m_upgrading = false;
    m_rawIsExctrl = false;
    m_pendingName = p.text(1);
    m_pendingSize = p.number(2);
    m_pendingBytes.clear();
    FakeResponse response = FakeResponse::send(FakeProcessor::echo(request.line));
    response.rawFollows = qMin(1024, m_pendingSize);
    if (m_pendingSize == 0)
        keepFile(m_pendingName, QByteArray());
    return response;
}

// "{SetExctrl:port,0,n}": the next n raw bytes go out of the external control port.
std::optional<FakeResponse> FakeChassis::beginExternalBytes(const FakeRequest &request)
{
    const Params p(request.params);
    m_upgrading = false; // a transfer the client gave up (its connection reset) is over
    FakeResponse response = FakeResponse::send(FakeProcessor::echo(request.line));
    response.rawFollows = p.number(2);
    m_rawIsExctrl = response.rawFollows > 0;
    m_exctrlPort = p.number(0);
    return response;
}

FakeResponse FakeChassis::rawPiece(const FakeRequest &request)
{
    const QByteArray ok = bareSuccess();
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
    // One piece of a file write; the next piece is announced until the file is complete.
    m_pendingBytes += request.line;
    FakeResponse response = FakeResponse::send(ok);
    if (m_pendingBytes.size() >= m_pendingSize)
        keepFile(m_pendingName, m_pendingBytes);
    else
        response.rawFollows = qMin(1024, m_pendingSize - m_pendingBytes.size());
    return response;
}

// "{File:R,/S<group>}": the scene files of a group, one behind the other.
void FakeChassis::sceneFolderFiles(Command &command)
{
    const Params &p = command.p;
    if (p.count() < 2 || p.at(0) != "R" || !p.at(1).startsWith("/S"))
        return;
    const int group = p.at(1).mid(2).toInt() - 1;
    QByteArray files("");
    for (const Scene &scene : qAsConst(m_scenes)) {
        if (scene.group == group)
            files += sceneFile(scene);
    }
    command.raw = files;
    command.data = QByteArray("");
}

// Only the scene folders are kept here.
FakeChassis::Outcome FakeChassis::unknownFile(Command &)
{
    return Unknown;
}

// "{Upgrade:chip,card,force,slot,size}": chip 1 MCU or 2 FPGA; card 1 control, 2 input,
// 3 output, 4 front panel; force 0, or 255 with a card type in the slot field.
std::optional<FakeResponse> FakeChassis::beginUpgrade(const FakeRequest &request)
{
    const Params p(request.params);
    m_rawIsExctrl = false;
    Upgrade upgrade;
    upgrade.chip = p.number(0);
    upgrade.card = p.number(1);
    upgrade.force = p.number(2);
    upgrade.slot = p.number(3);
    upgrade.size = p.number(4);
    const bool known = p.count() == 5 && (upgrade.chip == 1 || upgrade.chip == 2) && upgrade.card >= 1
        && upgrade.card <= 4 && (upgrade.force == 0 || upgrade.force == 255) && upgrade.size > 0
        && upgrade.size <= 64 * 1024 * 1024;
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
    const QByteArray refused = FakeProcessor::line(QJsonObject{
        {QStringLiteral("success"), 0}, {QStringLiteral("message"), QStringLiteral("packet %1 refused").arg(k)}});
    if (fault == PacketFault::Refuse || fault == PacketFault::Silent) {
        m_upgrading = false;
        return fault == PacketFault::Silent ? FakeResponse::silent() : FakeResponse::send(refused);
    }
    const QByteArray ok = bareSuccess();
    if (!check && k == dataPackets) {
        // The last data packet is filled up to its full size with 0xFF behind the image's end.
        const QByteArray fill = request.line.mid(upgrade.size - (dataPackets - 1) * kPacketSize);
        if (request.line.size() != kPacketSize || fill.count(char(0xFF)) != fill.size()) {
            m_upgrading = false;
            return FakeResponse::send(FakeProcessor::line(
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
        const FakeResponse response =
            track(mine ? answer(request) : storeFile(request), mine ? RawOwner::Chassis : RawOwner::Store);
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
    for (const QByteArray &word :
         {QByteArrayLiteral("Iedid"), QByteArrayLiteral("Iedef"), QByteArrayLiteral("Itextload")}) {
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

void FakeChassis::receiveOnExternalPort(const QByteArray &bytes)
{
    int port = 0;
    {
        QMutexLocker locker(&m_mutex);
        port = m_advanced || (m_type & 1) ? 5 : 2;
    }
    // "type" names the port; the link reads only "size".
    m_fake->push(FakeProcessor::line(QJsonObject{{QStringLiteral("success"), 1},
                                                 {QStringLiteral("message"), QString()},
                                                 {QStringLiteral("type"), port},
                                                 {QStringLiteral("size"), bytes.size()}})
                 + bytes);
}
