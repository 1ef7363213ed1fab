/*
 * Writes device properties, screen groups and scenes to a QDataStream and reads them back in the
 * same field order, so the two operators of a pair have to change together. Integers are cast to
 * qint32 on the way out, which fixes their width whatever the member's type. The set readers take
 * a count through readCount() and then call the single-record reader for each entry; group and
 * scene readers in turn read their nested cells or windows. These records carry no field tags, so
 * a field added on one side only would shift everything read after it.
 */
#include "BackupStream.h"

#include "DeviceFileStore.h"
#include "RecordStream.h"

namespace BackupStream {

// A cell read whole overwrites all eight values set here; they survive only when the read fails.
NET_SDK::_SCREEN_MAP_INFO defaultCell()
{
    NET_SDK::_SCREEN_MAP_INFO cell;
    cell.index = -1;
    cell.screenGroup = -1;
    cell.outch = -1;
    cell.x = 0;
    cell.y = 0;
    cell.w = 1920;
    cell.h = 1080;
    cell.spacing = 1.0;
    return cell;
}

} // namespace BackupStream

namespace {

// Reads a count and checks that `recordSize` bytes per entry are left; false (the stream marked)
// when not. A count of 0 or less is 0.
bool readCount(QDataStream &in, qint32 &count, int recordSize)
{
    in >> count;
    if (in.status() != QDataStream::Ok)
        return false;
    if (count <= 0) {
        count = 0;
        return true;
    }
    // For scenes, with a smallest form of 40 bytes, a count of 1000 needs at least 40000 bytes
    // left, so a damaged count is refused before the loop starts.
    if (!RecordStream::countFits(in, count, recordSize)) {
        in.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    return true;
}

// Adds to the set without clearing it. When a later record fails, the ones already inserted stay,
// so the caller must test the stream's status before using the set.
template<typename T>
void readRecords(QDataStream &in, std::set<T> &set, int recordSize)
{
    qint32 count = 0;
    if (!readCount(in, count, recordSize))
        return;
    for (qint32 i = 0; i < count; ++i) {
        // A new record for each pass: the group and scene readers add to the lists they find, so a
        // reused one would carry over the previous entry's cells or windows.
        T record;
        in >> record;
        // The count check covered only the smallest form of each record. Longer names or lists can
        // still run out of data here.
        if (in.status() != QDataStream::Ok)
            return;
        set.insert(record);
    }
}

} // namespace

QDataStream &operator<<(QDataStream &out, const NET_SDK::_DEV_INFO &device)
{
    out << qint32(device.mode) << qint32(device.type) << device.name << device.serial << qint32(device.inputCardCount)
        << qint32(device.inputCount) << qint32(device.outputCardCount) << qint32(device.outputCount)
        << qint32(device.fanRpm) << qint32(device.baudrate) << device.join << qint32(device.m) << qint32(device.n)
        << device.lcdLine1Disp << device.lcdLine2Disp;
    return out;
}

QDataStream &operator>>(QDataStream &in, NET_SDK::_DEV_INFO &device)
{
    // The stream needs qint32 targets of exactly the written width, and the locals leave the
    // device untouched if the data ends early, even in the last text.
    qint32 mode = 0, type = 0, inputCards = 0, inputs = 0, outputCards = 0, outputs = 0, fan = 0, baud = 0, m = 0,
           n = 0;
    QString name, serial, line1, line2;
    bool join = false;
    in >> mode >> type >> name >> serial >> inputCards >> inputs >> outputCards >> outputs >> fan >> baud >> join >> m
        >> n >> line1 >> line2;
    if (in.status() != QDataStream::Ok)
        return in;
    device.mode = mode;
    device.type = type;
    device.name = name;
    device.serial = serial;
    device.inputCardCount = inputCards;
    device.inputCount = inputs;
    device.outputCardCount = outputCards;
    device.outputCount = outputs;
    device.fanRpm = fan;
    device.baudrate = baud;
    device.join = join;
    device.m = m;
    device.n = n;
    device.lcdLine1Disp = line1;
    device.lcdLine2Disp = line2;
    return in;
}

QDataStream &operator<<(QDataStream &out, const NET_SDK::_SCREEN_MAP_INFO &cell)
{
    // kCellSize counts 8 bytes for spacing, which holds while the stream keeps QDataStream's
    // default double precision.
    out << qint32(cell.index) << qint32(cell.screenGroup) << qint32(cell.outch) << qint32(cell.x) << qint32(cell.y)
        << qint32(cell.w) << qint32(cell.h) << cell.spacing;
    return out;
}

QDataStream &operator>>(QDataStream &in, NET_SDK::_SCREEN_MAP_INFO &cell)
{
    // Filled in the writer's order: index, screenGroup, outch, x, y, w, h.
    qint32 v[7] = {};
    double spacing = 0;
    for (qint32 &value : v)
        in >> value;
    in >> spacing;
    if (in.status() != QDataStream::Ok)
        return in;
    cell.index = v[0];
    cell.screenGroup = v[1];
    cell.outch = v[2];
    cell.x = v[3];
    cell.y = v[4];
    cell.w = v[5];
    cell.h = v[6];
    cell.spacing = spacing;
    return in;
}

QDataStream &operator<<(QDataStream &out, const NET_SDK::_SCREEN_GROUP_INFO &group)
{
    out << qint32(group.index) << group.name << group.enabled << qint32(group.type) << qint32(group.row)
        << qint32(group.col) << qint32(group.subRow) << qint32(group.subCol) << qint32(group.hspacing)
        << qint32(group.vspacing) << qint32(group.brightness) << qint32(group.mode) << group.bkgValid
        << qint32(group.res) << group.pollingStatus << qint32(group.pollingIndex) << qint32(group.timeCycle)
        << qint32(group.pollingList.size()) << qint32(group.cells.size());
    for (const int scene : group.pollingList)
        out << qint32(scene);
    for (const NET_SDK::_SCREEN_MAP_INFO &cell : group.cells)
        out << cell;
    return out;
}

QDataStream &operator>>(QDataStream &in, NET_SDK::_SCREEN_GROUP_INFO &group)
{
    // The copy takes the fields that stream directly, so a failed read leaves the caller's group
    // alone. Its lists are extended, not replaced: the group passed in should have none of its
    // own.
    NET_SDK::_SCREEN_GROUP_INFO g = group;
    qint32 index = 0, type = 0, row = 0, col = 0, subRow = 0, subCol = 0, hspacing = 0, vspacing = 0, brightness = 0,
           mode = 0, res = 0, pollingIndex = 0, timeCycle = 0, polls = 0, cells = 0;
    in >> index >> g.name >> g.enabled >> type >> row >> col >> subRow >> subCol >> hspacing >> vspacing >> brightness
        >> mode >> g.bkgValid >> res >> g.pollingStatus >> pollingIndex >> timeCycle;
    // Both counts stand before both lists: together they must fit into what is left.
    in >> polls >> cells;
    if (in.status() != QDataStream::Ok)
        return in;
    // Each count is raised to 0 separately; otherwise -9 polls would take 36 bytes off the sum
    // below and hide one cell too many.
    polls = qMax(polls, 0);
    cells = qMax(cells, 0);
    // Three polls and two cells need 3 * 4 + 2 * 36 = 84 bytes. The sum is 64-bit because 100
    // million cells alone come to 3.6 billion bytes, beyond an int.
    if (DeviceFileStore::remaining(in) < qint64(polls) * 4 + qint64(cells) * BackupStream::kCellSize) {
        in.setStatus(QDataStream::ReadCorruptData);
        return in;
    }
    // Polls and cells have fixed sizes, so the check above covers both loops exactly and they need
    // no status test per entry.
    for (qint32 i = 0; i < polls; ++i) {
        qint32 scene = 0;
        in >> scene;
        g.pollingList.push_back(scene);
    }
    for (qint32 i = 0; i < cells; ++i) {
        NET_SDK::_SCREEN_MAP_INFO cell = BackupStream::defaultCell();
        in >> cell;
        g.cells.insert(cell); // a repeated cell index keeps the first
    }
    if (in.status() != QDataStream::Ok)
        return in;
    g.index = index;
    g.type = type;
    g.row = row;
    g.col = col;
    g.subRow = subRow;
    g.subCol = subCol;
    g.hspacing = hspacing;
    g.vspacing = vspacing;
    g.brightness = brightness;
    g.mode = mode;
    g.res = res;
    g.pollingIndex = pollingIndex;
    g.timeCycle = timeCycle;
    // The only write to the caller's group, reached after both lists were read.
    group = g;
    return in;
}

QDataStream &operator<<(QDataStream &out, const NET_SDK::_SCENE_INFO &scene)
{
    out << qint32(scene.index) << scene.name << qint32(scene.screenGroup) << qint32(scene.fileParam1)
        << qint32(scene.fileParam2) << qint32(scene.fileParam3) << qint32(scene.fileParam4) << qint32(scene.fileParam5)
        << qint32(scene.fileParam6) << qint32(scene.windows.size());
    for (const NET_SDK::_WINDOW_INFO &window : scene.windows)
        out << window;
    return out;
}

QDataStream &operator>>(QDataStream &in, NET_SDK::_SCENE_INFO &scene)
{
    // As with groups, work is done on a copy and windows are added to those already in it, so the
    // scene passed in should have none.
    NET_SDK::_SCENE_INFO s = scene;
    qint32 index = 0, group = 0;
    qint32 params[6] = {};
    in >> index >> s.name >> group;
    for (qint32 &value : params)
        in >> value;
    qint32 count = 0;
    // On failure readCount() has already marked the stream. A scene without windows passes with a
    // count of 0 and is still assigned below.
    if (!readCount(in, count, RecordStream::minimumSize<NET_SDK::WINDOW_INFO>()))
        return in;
    for (qint32 i = 0; i < count; ++i) {
        NET_SDK::_WINDOW_INFO window;
        in >> window;
        // The size used for the count check is a minimum, so the status is tested for each window
        // before it is inserted.
        if (in.status() != QDataStream::Ok)
            return in;
        s.windows.insert(window); // a repeated key keeps the first
    }
    s.index = index;
    s.screenGroup = group;
    // params[0] belongs to fileParam1, and so on up to params[5] and fileParam6, as the writer put
    // them out.
    s.fileParam1 = params[0];
    s.fileParam2 = params[1];
    s.fileParam3 = params[2];
    s.fileParam4 = params[3];
    s.fileParam5 = params[4];
    s.fileParam6 = params[5];
    scene = s;
    return in;
}

QDataStream &operator<<(QDataStream &out, const std::set<NET_SDK::_SCREEN_GROUP_INFO> &groups)
{
    RecordStream::writeSet(out, groups);
    return out;
}

QDataStream &operator>>(QDataStream &in, std::set<NET_SDK::_SCREEN_GROUP_INFO> &groups)
{
    readRecords(in, groups, BackupStream::kGroupSize);
    return in;
}

QDataStream &operator<<(QDataStream &out, const std::set<NET_SDK::_SCENE_INFO> &scenes)
{
    RecordStream::writeSet(out, scenes);
    return out;
}

QDataStream &operator>>(QDataStream &in, std::set<NET_SDK::_SCENE_INFO> &scenes)
{
    readRecords(in, scenes, BackupStream::kSceneSize);
    return in;
}

QDataStream &operator<<(QDataStream &out, const std::set<NET_SDK::_WINDOW_INFO> &windows)
{
    RecordStream::writeSet(out, windows);
    return out;
}
