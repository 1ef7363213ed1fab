/*
 * Reads, checks and writes the binary form of a configuration backup. read() prepares the stream
 * and runs readHead() and then readBody(), which fill the public members in the order in which
 * write() puts them out, so both sides have to change together. The device properties come before
 * the other sections because their mode decides whether a scene table with routing or a set of
 * windows closes the stream. contentProblem() looks only at the filled members and takes the port
 * counts of the connected processor as its bounds.
 */
#include "BackupFile.h"

#include "BackupStream.h"
#include "DeviceFileStore.h"
#include "Helper.h"
#include "ProcLinkManage.h"
#include "RecordStream.h"

#include <QDataStream>
#include <QDebug>

namespace {

// Bytes one routing entry takes in the stream: output and input, a qint32 of four bytes each.
constexpr int kRoutingEntrySize = 8;
// Grid sides a screen group may have (rows, columns and their subdivisions).
constexpr int kMaxGridSide = 255;

// The range is half open: `low` is admitted, `high` is not. A count can be passed as it is for a
// 0-based index, while an inclusive maximum needs + 1, as in 65536 for ports up to 65535.
bool inRange(int value, int low, int high)
{
    return value >= low && value < high;
}

// Returns the first problem without saying which window has it; the callers put the scene or group
// and the window index in front. Source, clip and layer admit -1 besides their 0-based values.
QString windowProblem(const NET_SDK::_WINDOW_INFO &w, const BackupFile::Limits &limits)
{
    if (!inRange(w.screenGroup, 0, limits.outputs))
        return QStringLiteral("screen group out of range");
    // With the window id of group * 4000 + window * 4 + 1, index 999 gives an offset of 3997, the
    // last one that stays below the ids of the next group.
    if (!inRange(w.windowIndex, 0, BackupFile::kMaxWindows))
        return QStringLiteral("window index out of range");
    if (!inRange(w.source, -1, limits.inputs))
        return QStringLiteral("input out of range");
    if (!inRange(w.cropIndex, -1, 255))
        return QStringLiteral("clip out of range");
    if (!inRange(w.zIndex, -1, 0xFFFF))
        return QStringLiteral("layer out of range");
    return QString();
}

} // namespace

qint32 BackupFile::versionWord()
{
    return DeviceFileStore::versionWord(QString::fromLatin1(kVersion));
}

// Expects a stream already prepared by DeviceFileStore::setUp() and leaves it right behind the
// device properties, where readBody() goes on. A stream too short for the magic number, an empty
// one included, counts as BadMagic.
BackupFile::Status BackupFile::readHead(QDataStream &in)
{
    qint32 magic = 0;
    in >> magic;
    if (in.status() != QDataStream::Ok || magic != kMagic)
        return Status::BadMagic;
    qint32 version = 0;
    in >> version;
    if (in.status() != QDataStream::Ok)
        return Status::BadVersion;
    // Each number sits in a byte of its own, of which the low four bits are printed: 0x01000004
    // logs as V1.0.0.4. The line comes before the comparison so that the version of a refused file
    // is logged too.
    qDebug("备份文件版本:V%d.%d.%d.%d", (version >> 24) & 0xF, (version >> 16) & 0xF, (version >> 8) & 0xF,
           version & 0xF);
    // Only the exact version is accepted; a lower word is refused like a higher one, since the
    // sections carry no lengths by which a differing layout could be skipped.
    if (version != versionWord())
        return Status::BadVersion;
    in >> device;
    return in.status() == QDataStream::Ok ? Status::Valid : Status::Invalid;
}

// Must follow a valid readHead() on the same stream and object. Sections go straight into the
// members, so after Invalid the object is partly filled and has to be discarded. Use a fresh
// object for each file: routing is added to, not cleared, and an entry already there would win
// over the file's.
BackupFile::Status BackupFile::readBody(QDataStream &in)
{
    const auto ok = [&in] { return in.status() == QDataStream::Ok; };
    // The qint32 fixes the width in the stream at four bytes, matching the cast in write().
    qint32 port = 0;
    in >> network.ip >> network.mac >> network.submask >> network.gateway >> port;
    if (!ok())
        return Status::Invalid;
    network.port = port;
    RecordStream::readSet(in, resolutions);
    if (!ok())
        return Status::Invalid;
    RecordStream::readSet(in, users);
    if (!ok())
        return Status::Invalid;
    RecordStream::readSet(in, inputGroups);
    if (!ok())
        return Status::Invalid;
    in >> screenGroups;
    if (!ok())
        return Status::Invalid;
    in >> scenes;
    if (!ok())
        return Status::Invalid;

    if (isMatrix()) {
        qint32 size = 0;
        in >> size >> sceneTable;
        // The table's length stands in the stream twice, once as `size` and once in front of the
        // QByteArray itself, and both must agree. QDataStream keeps a null array apart from an
        // empty one: an empty table with size 0 passes, a null one does not.
        if (!ok() || sceneTable.isNull() || size != sceneTable.size())
            return Status::Invalid;
        qint32 count = 0;
        in >> count;
        if (!ok())
            return Status::Invalid;
        // The loop below does not test the stream, so a corrupt count has to be caught first: 100
        // entries need 800 bytes behind the count.
        if (count > 0 && !RecordStream::countFits(in, count, kRoutingEntrySize))
            return Status::Invalid;
        for (qint32 i = 0; i < count; ++i) {
            qint32 output = 0;
            qint32 input = 0;
            in >> output >> input;
            routing.emplace(output, input); // a repeated output keeps its first input
        }
    } else {
        RecordStream::readSet(in, windows);
    }
    // QDataStream keeps its first error, so this one test also covers the routing loop and the
    // windows read above.
    return ok() && in.atEnd() ? Status::Valid : Status::Invalid;
}

// The head's status is handed on unchanged, which lets a caller tell a foreign file or another
// version from a damaged one.
BackupFile::Status BackupFile::read(const QByteArray &bytes)
{
    QDataStream in(bytes);
    DeviceFileStore::setUp(in);
    const Status head = readHead(in);
    return head == Status::Valid ? readBody(in) : head;
}

// Stops at the first problem, in the order of the sections. Values that only one mode plays back
// are checked in that mode only. The texts are English log lines; the import page shows the
// operator a general message instead.
QString BackupFile::contentProblem(const Limits &limits) const
{
    const bool matrix = isMatrix();
    if (network.ip.isNull() || !Helper::isIP(network.ip))
        return QStringLiteral("network: the IP address is not a dotted IPv4 address");
    if (network.submask.isNull() || !Helper::isIP(network.submask))
        return QStringLiteral("network: the subnet mask is not a dotted IPv4 address");
    if (network.gateway.isNull() || !Helper::isIP(network.gateway))
        return QStringLiteral("network: the gateway is not a dotted IPv4 address");
    // The fields of "{Setnet:" are separated by commas: the MAC must not carry one.
    if (!Helper::isMAC(network.mac) || network.mac.contains(QLatin1Char(',')))
        return QStringLiteral("network: the MAC address is not six hex pairs");
    if (!inRange(network.port, 1, 65536))
        return QStringLiteral("network: the port is out of range");
    if (!inRange(device.fanRpm, NET_SDK::FAN_LOW, NET_SDK::FAN_HIGH + 1))
        return QStringLiteral("device: the fan level is out of range");
    if (device.baudrate <= 0)
        return QStringLiteral("device: the baud rate is out of range");
    if (matrix) {
        if (!inRange(device.m, 0, limits.outputs + 1) || !inRange(device.n, 0, limits.outputs + 1))
            return QStringLiteral("device: the splicing size is out of range");
        if (!ProcLinkManage::isCommandText(device.lcdLine1Disp) || !ProcLinkManage::isCommandText(device.lcdLine2Disp))
            return QStringLiteral("device: a front-panel line holds a line break, a brace or a control character");
    }

    for (const NET_SDK::RESOLUTION_INFO &res : resolutions) {
        if (res.index < 0)
            return QStringLiteral("resolutions: an index is negative");
    }
    for (const NET_SDK::USER_INFO &user : users) {
        if (user.index < 0)
            return QStringLiteral("accounts: an index is negative");
        if (user.name.isEmpty())
            return QStringLiteral("accounts: account %1 has no name").arg(user.index);
    }
    for (const NET_SDK::INPUT_GROUP_INFO &group : inputGroups) {
        if (group.index < 0)
            return QStringLiteral("input groups: an index is negative");
        for (const int input : group.inputs) {
            if (!inRange(input, 0, limits.inputs))
                return QStringLiteral("input groups: group %1 names an input out of range").arg(group.index);
        }
    }

    for (const NET_SDK::_SCREEN_GROUP_INFO &group : screenGroups) {
        if (!inRange(group.index, 0, limits.outputs))
            return QStringLiteral("screen groups: an index is out of range");
        const QString which = QStringLiteral("screen group %1").arg(group.index);
        // Polling plans are played back in both modes, so they are checked before the matrix case
        // leaves the loop.
        for (const int scene : group.pollingList) {
            if (!inRange(scene, 0, kMaxScenes))
                return which + QStringLiteral(": a polled scene is out of range");
        }
        if (group.timeCycle < 0)
            return which + QStringLiteral(": the polling cycle is negative");
        if (matrix)
            continue; // only the polling plan of a matrix group is restored
        if (!ProcLinkManage::isCommandText(group.name))
            return which + QStringLiteral(": the name holds a line break, a brace or a control character");
        for (const int side : {group.row, group.col, group.subRow, group.subCol}) {
            if (!inRange(side, 0, kMaxGridSide + 1))
                return which + QStringLiteral(": the grid is out of range");
        }
        if (group.type < 0)
            return which + QStringLiteral(": the type is out of range");
        // -1 is admitted for both the cell's index and its output. The highest index is 255 * 255
        // - 1 = 65024, the last cell of the largest grid.
        for (const NET_SDK::_SCREEN_MAP_INFO &cell : group.cells) {
            if (!inRange(cell.index, -1, kMaxGridSide * kMaxGridSide) || !inRange(cell.outch, -1, limits.outputs))
                return which + QStringLiteral(": a cell is out of range");
        }
    }

    for (const NET_SDK::_SCENE_INFO &scene : scenes) {
        if (!inRange(scene.index, 0, kMaxScenes))
            return QStringLiteral("scenes: an index is out of range");
        const QString which = QStringLiteral("scene %1").arg(scene.index);
        // Matrix mode puts the name into a "{Rename:" command, so this check too comes before the
        // matrix exit. Group and windows of a scene are used in splicing mode alone.
        if (!ProcLinkManage::isCommandText(scene.name))
            return which + QStringLiteral(": the name holds a line break, a brace or a control character");
        if (matrix)
            continue;
        if (!inRange(scene.screenGroup, 0, limits.outputs))
            return which + QStringLiteral(": the screen group is out of range");
        for (const NET_SDK::_WINDOW_INFO &window : scene.windows) {
            const QString problem = windowProblem(window, limits);
            if (!problem.isEmpty())
                return which + QStringLiteral(": window %1: ").arg(window.windowIndex) + problem;
        }
    }

    if (matrix) {
        for (const auto &entry : routing) {
            if (!inRange(entry.first, 0, limits.outputs) || !inRange(entry.second, -1, limits.inputs))
                return QStringLiteral("routing: an output or input is out of range");
        }
    } else {
        for (const NET_SDK::_WINDOW_INFO &window : windows) {
            const QString problem = windowProblem(window, limits);
            if (!problem.isEmpty())
                return QStringLiteral("windows: window %1 of group %2: ").arg(window.windowIndex).arg(window.screenGroup)
                       + problem;
        }
    }
    return QString();
}

// Needs nothing but the device properties, so it can be asked between readHead() and readBody().
bool BackupFile::sameModel(const NET_SDK::_DEV_INFO &processor) const
{
    return device.mode == processor.mode && device.type == processor.type
           && device.inputCardCount == processor.inputCardCount && device.outputCardCount == processor.outputCardCount;
}

void BackupFile::write(QDataStream &out) const
{
    out << kMagic << versionWord() << device;
    out << network.ip << network.mac << network.submask << network.gateway << qint32(network.port);
    RecordStream::writeSet(out, resolutions);
    RecordStream::writeSet(out, users);
    RecordStream::writeSet(out, inputGroups);
    out << screenGroups << scenes;
    if (isMatrix()) {
        // A table of 10 bytes takes 18 here: four for this size, four for the array's own length
        // and the 10 bytes themselves.
        out << qint32(sceneTable.size()) << sceneTable;
        out << qint32(routing.size());
        for (const auto &entry : routing)
            out << qint32(entry.first) << qint32(entry.second);
    } else {
        out << windows;
    }
}

// The stream gets the same setup as in read(); with differing settings the bytes could not be read
// back.
QByteArray BackupFile::toBytes() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    DeviceFileStore::setUp(out);
    write(out);
    return bytes;
}
