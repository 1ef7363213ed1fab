/*
 * Builds two valid contents, one per mode, and derives from them a table of broken files, each
 * with the refusal it should cause. Small builders fill single records, common() holds what the
 * modes share, and splicing() and matrix() add the rest. damagedFiles() breaks them in two ways:
 * it edits a content before rawFile writes it, which leaves the layout intact, or it changes the
 * finished bytes at offsets found with RawReader and textAt. Each call builds its data anew, so no
 * test can disturb another. Several offsets are counted by hand from names and field widths, so
 * renaming a sample wall, scene or group, or changing the layout, means adjusting them.
 */
#pragma once

// Backup contents for a chassis of type 48 (12 inputs and 12 outputs on three cards each) in
// splicing and in matrix mode, and the table of damaged and hostile files built from them.
#include "BackupBytes.h"

#include <QtEndian>

#include <functional>

namespace BackupSamples {

constexpr int kType = 48;
// Inputs and outputs are numbered 0 to 11, so kPorts itself serves further down as the first
// number out of range.
constexpr int kPorts = 12;
constexpr int kCards = 3;
// Passwords of the sample accounts: no log line may ever show them.
const char kAdminPassword[] = "s3cret-Pw";
const char kGuestPassword[] = "gu-pw-77";

inline NET_SDK::RESOLUTION_INFO resolution(int index, const QString &name, int h, int v, double clock, int fps)
{
    NET_SDK::RESOLUTION_INFO r {};
    r.index = index;
    r.name = name;
    r.timing = -1;
    r.HActive = h;
    r.VActive = v;
    r.HFront = 88;
    r.VFront = 4;
    r.HBack = 148;
    r.VBack = 36;
    r.HSync = 44;
    r.VSync = 5;
    // The total is the active size plus the fixed blanking above: 88 + 148 + 44 = 280 and 4 + 36 +
    // 5 = 45. For 1920 x 1080 that is 2200 x 1125, and times 60 frames it gives the 148.5 million
    // passed as clock. The clock itself is not computed here.
    r.HTotal = h + 280;
    r.VTotal = v + 45;
    r.HPolarity = 1;
    r.VPolarity = 0;
    r.ClockRate = clock;
    r.Fps = fps;
    r.DClock = 4;
    r.MClock = 22;
    return r;
}

// unset lists the positions in flags to clear; the others keep the value that USER_INFO gives
// them. A position outside the array is not caught.
inline NET_SDK::USER_INFO user(int index, const QString &name, const QString &password, const QString &comment,
                               const QList<int> &unset = {})
{
    NET_SDK::USER_INFO u;
    u.index = index;
    u.name = name;
    u.password = password;
    u.comment = comment;
    for (const int flag : unset)
        u.flags[flag] = false;
    return u;
}

inline NET_SDK::_SCREEN_MAP_INFO cell(int index, int group, int outch, int x, int y, int w, int h, double spacing = 1.0)
{
    NET_SDK::_SCREEN_MAP_INFO c;
    c.index = index;
    c.screenGroup = group;
    c.outch = outch;
    c.x = x;
    c.y = y;
    c.w = w;
    c.h = h;
    c.spacing = spacing;
    return c;
}

// The wall comes first here and the window second, while the record in the file starts with the
// window index. Flags other than bkg keep their defaults.
inline NET_SDK::_WINDOW_INFO window(int group, int index, int z, int source, int x, int y, int w, int h, bool bkg = false)
{
    NET_SDK::_WINDOW_INFO win;
    win.screenGroup = group;
    win.windowIndex = index;
    win.zIndex = z;
    win.source = source;
    win.cropIndex = -1;
    win.x = x;
    win.y = y;
    win.w = w;
    win.h = h;
    win.bkg = bkg;
    win.rev = 1;
    return win;
}

// The scene starts without windows and with its file parameters untouched; callers add what they
// need.
inline NET_SDK::_SCENE_INFO scene(int index, const QString &name, int group)
{
    NET_SDK::_SCENE_INFO s;
    s.index = index;
    s.name = name;
    s.screenGroup = group;
    return s;
}

// What both modes hold: device model, accounts, resolutions, input groups, network.
inline BackupFile common(int mode)
{
    BackupFile f;
    f.device.mode = mode;
    f.device.type = kType;
    f.device.name = QStringLiteral("处理器 A");
    f.device.serial = QStringLiteral("SN-7");
    f.device.inputCardCount = kCards;
    f.device.inputCount = kPorts;
    f.device.outputCardCount = kCards;
    f.device.outputCount = kPorts;
    f.device.fanRpm = 3;
    f.device.baudrate = 9600;
    f.device.lcdLine1Disp = QStringLiteral("Line one");
    // Together with the empty comment of the guest account this puts a null and an empty text into
    // the samples, so a round trip that mixes them up is noticed.
    f.device.lcdLine2Disp = QString(); // a null text
    f.network.ip = QStringLiteral("127.0.0.9");
    f.network.mac = QStringLiteral("00-11-22-33-44-55");
    f.network.submask = QStringLiteral("255.255.0.0");
    f.network.gateway = QStringLiteral("127.0.0.1");
    f.network.port = 5000;
    f.resolutions = {resolution(0, QStringLiteral("1920x1080@60"), 1920, 1080, 148.5, 60),
                     resolution(1, QStringLiteral("1280x720@50"), 1280, 720, 74.25, 50)};
    // The second account lacks the flags 6, 10 and 13, so the two flag rows differ. The Chinese
    // texts give characters whose high byte is not 0, which a swapped byte order would not
    // survive.
    f.users = {user(0, QStringLiteral("qovet"), QString::fromLatin1(kAdminPassword), QStringLiteral("管理员")),
               user(1, QStringLiteral("guest"), QString::fromLatin1(kGuestPassword), QString(""), {6, 10, 13})};
    NET_SDK::INPUT_GROUP_INFO cameras;
    cameras.index = 0;
    cameras.name = QStringLiteral("Cameras");
    cameras.inputs = {0, 1, 2};
    NET_SDK::INPUT_GROUP_INFO pcs;
    pcs.index = 1;
    pcs.name = QStringLiteral("电脑");
    pcs.inputs = {4, 5};
    f.inputGroups = {cameras, pcs};
    return f;
}

// Two walls (2 x 2 and 1 x 2), three scenes, windows on both walls, background windows among
// them.
inline BackupFile splicing()
{
    // Mode 2 makes rawFile end the file with the window list; sceneTable and routing stay empty.
    BackupFile f = common(2);
    NET_SDK::_SCREEN_GROUP_INFO a;
    a.index = 0;
    a.name = QStringLiteral("Wall A");
    a.enabled = true;
    a.type = 0;
    a.row = 2;
    a.col = 2;
    a.subRow = 1;
    a.subCol = 1;
    a.hspacing = 4;
    a.vspacing = 2;
    a.brightness = 50;
    a.res = 1;
    a.pollingIndex = -1;
    a.timeCycle = 30;
    // Deliberately not ascending, so a reader or writer that sorted the polling plan would be
    // caught.
    a.pollingList = {1, 0};
    // Numbers the cells row by row: cell 3 lies at x = (3 % 2) * 1280 = 1280 and y = (3 / 2) * 720
    // = 720. The whole wall is 2560 x 1440, the size of its background windows.
    for (int c = 0; c < 4; ++c)
        a.cells.insert(cell(c, 0, c, (c % 2) * 1280, (c / 2) * 720, 1280, 720));
    NET_SDK::_SCREEN_GROUP_INFO b;
    b.index = 1;
    b.name = QStringLiteral("大屏 B");
    b.enabled = true;
    b.type = 1;
    b.row = 1;
    b.col = 2;
    b.subRow = 0;
    b.subCol = 0;
    b.brightness = 80;
    b.res = 0;
    b.pollingIndex = -1;
    b.timeCycle = 60;
    b.mode = 1; // split into its custom layout
    // The cells of this wall use outputs 4 and 5, behind the four of the first wall, so no output
    // is used twice. The spacing of 1.5 would show a value cut down to a whole number.
    b.cells = {cell(0, 1, 4, 0, 0, 1920, 1080, 1.5), cell(1, 1, 5, 1920, 0, 1920, 1080, 1.5)};
    f.screenGroups = {a, b};

    NET_SDK::_SCENE_INFO morning = scene(0, QStringLiteral("Morning"), 0);
    // Six different values, so that two swapped parameters cannot go unnoticed.
    morning.fileParam1 = 1;
    morning.fileParam2 = 2;
    morning.fileParam3 = 3;
    morning.fileParam4 = 4;
    morning.fileParam5 = 5;
    morning.fileParam6 = 6;
    morning.windows = {window(0, 0, 0, 0, 0, 0, 2560, 1440, true), window(0, 1, 1, 2, 100, 100, 960, 540),
                       window(0, 2, 2, 3, 200, 200, 960, 540)};
    NET_SDK::_SCENE_INFO evening = scene(1, QStringLiteral("晚上"), 0);
    evening.windows = {window(0, 0, 0, 1, 10, 20, 640, 360)};
    // The last scene has no windows and covers a count of 0 between other data.
    f.scenes = {morning, evening, scene(2, QStringLiteral("Night"), 1)};

    // Window numbers start again at 0 on the second wall, so a window is told apart by wall and
    // index together. The last one spans both 1920 wide cells.
    f.windows = {window(0, 0, 0, 0, 0, 0, 1280, 720), window(0, 1, 1, 1, 0, 0, 2560, 1440, true),
                 window(0, 2, 2, 2, 300, 300, 960, 540), window(1, 0, 0, 5, 0, 0, 3840, 1080)};
    return f;
}

// The routing table of "{Qscene}": a block of 2 x 12 bytes per scene, 128 scenes. The first 12
// bytes of a block are the inputs + 1 of the outputs; the rest is the processor's own.
inline QByteArray sceneTable(const std::map<int, std::map<int, int>> &scenes)
{
    // 256 * 12 = 3072 bytes, that is 128 blocks of 24. Zero stays in each route that is not
    // listed, which is distinct from input 0, stored as 1.
    QByteArray table(256 * kPorts, '\0');
    for (int i = 0; i < table.size(); ++i) {
        // An odd i / kPorts is the second half of a block: byte 11 stays 0, byte 12 becomes A0 + 5
        // = A5. The pattern shows whether these bytes come through unchanged.
        if ((i / kPorts) % 2 == 1)
            table[i] = char(0xA0 + (i % 7)); // bytes only the processor reads
    }
    for (const auto &scene : scenes) {
        // Scene 2, output 3 lands at 2 * 24 + 3 = 51. Scenes have to be 0 to 127 and outputs 0 to
        // 11; a larger output would overwrite the second half of the block, as no range is
        // checked.
        for (const auto &route : scene.second)
            table[scene.first * 2 * kPorts + route.first] = char(route.second + 1);
    }
    return table;
}

// The mode 1 sample: scene table and routing instead of a window list, and a wall without cells.
inline BackupFile matrix()
{
    BackupFile f = common(1);
    f.device.join = true;
    f.device.m = 2;
    f.device.n = 2;
    f.device.fanRpm = 1;
    f.device.baudrate = 38400;
    f.device.lcdLine2Disp = QStringLiteral("前面板");
    NET_SDK::_SCREEN_GROUP_INFO g;
    g.index = 0;
    g.name = QStringLiteral("大屏 1");
    g.enabled = true;
    g.row = 3;
    g.col = 4;
    g.timeCycle = 15;
    g.pollingList = {2, 0};
    f.screenGroups = {g};
    // Scene 1 is missing on purpose, so the index of a scene cannot be mistaken for its position
    // in the list. Its block in the table keeps zeros as routes.
    f.scenes = {scene(0, QStringLiteral("Scene A"), 0), scene(2, QStringLiteral("场景 C"), 0)};
    std::map<int, int> first;
    std::map<int, int> third;
    for (int o = 0; o < kPorts; ++o) {
        first[o] = o % 4;
        // Puts the bytes 0A and 0D into the block of scene 2. Code that handled the table as text
        // could split or change it there, while its length has to stay 3072.
        third[o] = o == 3 ? 12 : 9; // input 10 is 0x0A, a line feed, 13 (+1) a carriage return
    }
    f.sceneTable = sceneTable({{0, first}, {2, third}});
    // Outputs 0 to 10 get the inputs 0, 5, 10, 3, 8, 1, 6, 11, 4, 9, 2, each a different one, so a
    // shifted entry is visible. Output 11 gets -1, which also covers a negative number in the
    // routing.
    for (int o = 0; o < kPorts; ++o)
        f.routing[o] = o < 11 ? (o * 5) % kPorts : -1;
    return f;
}

// --------------------------------------------------------------------- damaged files

enum class Refusal {
    // BadMagic, Structure and Content share one message, so the text alone cannot tell which of
    // the three checks refused the file.
    BadMagic,   // "不是有效的备份文件！" at the magic
    BadVersion, // "备份文件版本不匹配！"
    Model,      // "机型不匹配！"
    Structure,  // "不是有效的备份文件！": a section does not read
    Content,    // "不是有效的备份文件！": a value that must not reach the processor
    NoAccounts, // no account at all
    NoManager,  // no enabled account that manages accounts
};

// One row of the table: a name for the test output, the complete file and the check that is
// expected to stop it.
struct Damaged {
    QString name;
    QByteArray bytes;
    Refusal refusal;
};

inline void putI32(QByteArray &bytes, int at, qint32 value)
{
    // Overwrites four bytes in place, so the file keeps its length and later offsets stay valid.
    // data() detaches the array first, which leaves the good file it was copied from unchanged.
    // The four bytes have to lie inside the array.
    qToBigEndian<qint32>(value, reinterpret_cast<uchar *>(bytes.data() + at));
}

// The offset of the 4-byte length in front of a text of the file.
inline int textAt(const QByteArray &bytes, const QString &text)
{
    QByteArray utf16;
    for (const QChar c : text) {
        utf16.append(char(c.unicode() >> 8));
        utf16.append(char(c.unicode() & 0xFF));
    }
    // Takes the first match, so the text has to be unique up to that point in the file. The
    // callers add to the result without testing for -1 and rely on names that the samples contain.
    const int at = bytes.indexOf(utf16);
    return at < 0 ? -1 : at - 4;
}

// Each row is meant to contain one fault, so that the expected refusal can be named. A new row
// should start from a valid sample again and not from the bytes of another row.
inline QList<Damaged> damagedFiles()
{
    QList<Damaged> rows;
    const auto add = [&rows](const QString &name, const QByteArray &bytes, Refusal refusal) {
        rows.append({name, bytes, refusal});
    };
    // Builds a fresh sample for each call and writes it after the edit, so counts and lengths
    // match the changed content and only the value itself is wrong.
    const auto edited = [](bool matrixMode, const std::function<void(BackupFile &)> &edit) {
        BackupFile f = matrixMode ? matrix() : splicing();
        edit(f);
        return BackupBytes::rawFile(f);
    };

    const QByteArray good = BackupBytes::rawFile(splicing());
    const QByteArray goodMatrix = BackupBytes::rawFile(matrix());
    BackupBytes::RawReader reader(good);
    reader.read();
    // The eight section ends of the good file, used below as offsets. Since they are measured,
    // they follow when a sample grows or shrinks.
    const QList<int> ends = reader.sectionEnds();
    BackupBytes::RawReader matrixReader(goodMatrix);
    matrixReader.read();
    const QList<int> matrixEnds = matrixReader.sectionEnds();

    // There are no four bytes to read a magic from, and that counts as a wrong magic, not as a
    // broken structure.
    add(QStringLiteral("empty file"), QByteArray(), Refusal::BadMagic);
    add(QStringLiteral("other magic"), BackupBytes::rawFile(splicing(), 0x02022588), Refusal::BadMagic);
    // One below the version that rawFile writes by default, with the right magic, so the magic
    // check has to let it pass.
    add(QStringLiteral("version 1.0.0.3"), BackupBytes::rawFile(splicing(), BackupFile::kMagic, 0x01000003),
        Refusal::BadVersion);
    add(QStringLiteral("other device type"), edited(false, [](BackupFile &f) { f.device.type = 64; }), Refusal::Model);
    // The edit also switches the tail: rawFile now writes a null scene table and no routes.
    // RawReader would refuse that tail, yet the row expects Model, so the model has to be compared
    // before the tail is judged.
    add(QStringLiteral("other mode"), edited(false, [](BackupFile &f) { f.device.mode = 1; }), Refusal::Model);
    add(QStringLiteral("other output card count"), edited(false, [](BackupFile &f) { f.device.outputCardCount = 2; }),
        Refusal::Model);

    // Cut short inside every section, and one byte too many.
    const QStringList sections {"device", "network", "resolutions", "accounts", "input groups", "screen groups",
                                "scenes", "windows"};
    // The first cut has to fall behind magic and version, or it would be refused for the header
    // and not for the structure.
    int start = 8;
    for (int k = 0; k < sections.size(); ++k) {
        // Cuts in the middle between two ends. The input groups, for example, take 4 + 38 + 24 =
        // 66 bytes, so the file stops 33 bytes into them, inside a record and not on a border.
        add(QStringLiteral("cut short in the %1").arg(sections.at(k)), good.left((start + ends.at(k)) / 2),
            Refusal::Structure);
        start = ends.at(k);
    }
    // The mode part of the matrix file has 4 + 4 + 3072 + 4 + 96 = 3180 bytes. Half of that is
    // 1590, well inside the table and behind its two lengths.
    add(QStringLiteral("cut short in the scene table"),
        goodMatrix.left((matrixEnds.at(6) + matrixEnds.at(7)) / 2), Refusal::Structure);
    add(QStringLiteral("a byte behind the windows"), good + QByteArray(1, '\0'), Refusal::Structure);

    // Counts past the end of the file.
    const QList<QPair<QString, int>> counts {{QStringLiteral("resolutions"), ends.at(1)},
                                             {QStringLiteral("accounts"), ends.at(2)},
                                             {QStringLiteral("input groups"), ends.at(3)},
                                             {QStringLiteral("screen groups"), ends.at(4)},
                                             {QStringLiteral("scenes"), ends.at(5)},
                                             {QStringLiteral("windows"), ends.at(6)}};
    for (const auto &count : counts) {
        // The first value is the largest a qint32 holds and tests a multiplication that may
        // overflow. The second looks harmless, but 1000 windows of 45 bytes would need 45000
        // bytes, far more than the file has.
        for (const qint32 value : {qint32(0x7FFFFFFF), qint32(1000)}) {
            QByteArray bytes = good;
            putI32(bytes, count.second, value);
            add(QStringLiteral("%1 count %2").arg(count.first).arg(value), bytes, Refusal::Structure);
        }
    }
    {
        // The polling list and cell counts of the first wall stand in front of its lists.
        QByteArray bytes = good;
        const int name = textAt(bytes, QStringLiteral("Wall A"));
        // Counts from the length of the name: 4 for the length, 12 for six characters, 1 for
        // enabled, nine numbers, then bkgValid, res, pollingStatus, pollingIndex and timeCycle.
        // That makes 67 bytes to the polling count; the cell count follows 4 bytes later.
        const int polls = name + 4 + 12 + 1 + 9 * 4 + 1 + 4 + 1 + 4 + 4;
        putI32(bytes, polls + 4, 0x10000000);
        add(QStringLiteral("cell count past the end"), bytes, Refusal::Structure);
        bytes = good;
        putI32(bytes, polls, 0x7FFFFFFF);
        add(QStringLiteral("polling list count past the end"), bytes, Refusal::Structure);
        bytes = good;
        const int scene = textAt(bytes, QStringLiteral("Morning"));
        // Behind the 4 bytes of length come 14 for seven characters, 4 for the wall and 24 for the
        // six parameters, so the window count is 46 bytes further on.
        putI32(bytes, scene + 4 + 14 + 4 + 24, 0x7FFFFFFF);
        add(QStringLiteral("scene window count past the end"), bytes, Refusal::Structure);
        bytes = good;
        const int group = textAt(bytes, QStringLiteral("Cameras"));
        // The input count follows the name directly, 18 bytes behind its length field. With 4
        // bytes per input 0x40000000 entries need exactly 2^32 bytes, which a 32-bit product would
        // turn into 0.
        putI32(bytes, group + 4 + 14, 0x40000000);
        add(QStringLiteral("input group size past the end"), bytes, Refusal::Structure);
        bytes = good;
        // Here the length field itself is replaced, so nothing is added to the offset. The value
        // is both odd and far past the end.
        putI32(bytes, textAt(bytes, QStringLiteral("Morning")), 0x7FFFFFF1);
        add(QStringLiteral("scene name length past the end"), bytes, Refusal::Structure);
        bytes = goodMatrix;
        // Only the first of the two sizes changes, to 3073, while the length behind it still says
        // 3072.
        putI32(bytes, matrixEnds.at(6), 256 * kPorts + 1);
        add(QStringLiteral("scene table lengths differ"), bytes, Refusal::Structure);
        bytes = goodMatrix;
        // Written as -1, the length becomes the marker for null, while the size in front of it
        // still promises 3072 bytes.
        putI32(bytes, matrixEnds.at(6) + 4, -1);
        add(QStringLiteral("null scene table"), bytes, Refusal::Structure);
        bytes = goodMatrix;
        // The routing count comes after the two lengths, 8 bytes, and the 3072 bytes of the table.
        putI32(bytes, matrixEnds.at(6) + 8 + 256 * kPorts, 0x7FFFFFFF);
        add(QStringLiteral("routing count past the end"), bytes, Refusal::Structure);
    }

    // Texts that would break a command line, and values outside the processor's ranges.
    const QString injected = QStringLiteral("x}\r\n{Factory}");
    add(QStringLiteral("scene name with a command"), edited(false, [&](BackupFile &f) {
        // Elements of a set cannot be changed in place, so the record is copied, erased, altered
        // and inserted again. The rows below that change an existing record do the same.
        NET_SDK::_SCENE_INFO s = *f.scenes.begin();
        f.scenes.erase(f.scenes.begin());
        s.name = QStringLiteral("Morning") + injected;
        f.scenes.insert(s);
    }), Refusal::Content);
    // The same fault in the other mode, so that the check on names cannot hang on the splicing
    // part alone.
    add(QStringLiteral("matrix scene name with a command"), edited(true, [&](BackupFile &f) {
        NET_SDK::_SCENE_INFO s = *f.scenes.begin();
        f.scenes.erase(f.scenes.begin());
        s.name = QStringLiteral("A}\r\n{Factory}");
        f.scenes.insert(s);
    }), Refusal::Content);
    add(QStringLiteral("wall name with a command"), edited(false, [&](BackupFile &f) {
        NET_SDK::_SCREEN_GROUP_INFO g = *f.screenGroups.begin();
        f.screenGroups.erase(f.screenGroups.begin());
        g.name = QStringLiteral("Wall") + injected;
        f.screenGroups.insert(g);
    }), Refusal::Content);
    add(QStringLiteral("front-panel line with a command"),
        edited(true, [&](BackupFile &f) { f.device.lcdLine1Disp = QStringLiteral("Hi") + injected; }), Refusal::Content);
    // Control characters would reach the processor and the displays behind it as they are.
    add(QStringLiteral("scene name with an escape sequence"), edited(false, [&](BackupFile &f) {
        NET_SDK::_SCENE_INFO s = *f.scenes.begin();
        f.scenes.erase(f.scenes.begin());
        // The bracket is no hex digit and so ends the escape after 1b. Neither a brace nor a line
        // break is in the text, so a check for those two alone would let it through.
        s.name = QStringLiteral("Morning\x1b[2J");
        f.scenes.insert(s);
    }), Refusal::Content);
    add(QStringLiteral("wall name with a NUL"), edited(false, [&](BackupFile &f) {
        NET_SDK::_SCREEN_GROUP_INFO g = *f.screenGroups.begin();
        f.screenGroups.erase(f.screenGroups.begin());
        // The NUL stands in the middle, with a letter behind it. Code that stops at the first NUL
        // would see only "Wall" and find nothing wrong.
        g.name = QStringLiteral("Wall") + QChar(0) + QStringLiteral("x");
        f.screenGroups.insert(g);
    }), Refusal::Content);
    add(QStringLiteral("front-panel line with an escape"),
        edited(true, [&](BackupFile &f) { f.device.lcdLine2Disp = QStringLiteral("Hi\x1b[5m"); }), Refusal::Content);
    // In many regular expressions a dollar sign also matches in front of a final line feed, so a
    // pattern ended that way would accept this address.
    add(QStringLiteral("MAC with a trailing line feed"),
        edited(false, [](BackupFile &f) { f.network.mac = "00-11-22-33-44-55\n"; }), Refusal::Content);
    add(QStringLiteral("MAC of five pairs"), edited(false, [](BackupFile &f) { f.network.mac = "00-11-22-33-44"; }),
        Refusal::Content);
    add(QStringLiteral("MAC with commas"), edited(false, [](BackupFile &f) { f.network.mac = "00,11,22,33,44,55"; }),
        Refusal::Content);
    add(QStringLiteral("MAC with a command"),
        edited(false, [](BackupFile &f) { f.network.mac = "00-11-22-33-44-55}\r\n{Factory}"; }), Refusal::Content);
    // Four groups of digits as in a good address, but 300 does not fit into one byte, so checking
    // the shape alone is not enough.
    add(QStringLiteral("IP address 300"), edited(false, [](BackupFile &f) { f.network.ip = "127.0.0.300"; }),
        Refusal::Content);
    add(QStringLiteral("IP address with a command"),
        edited(false, [](BackupFile &f) { f.network.ip = "127.0.0.9}\r\n{Factory}"; }), Refusal::Content);
    add(QStringLiteral("null gateway"), edited(false, [](BackupFile &f) { f.network.gateway = QString(); }),
        Refusal::Content);
    add(QStringLiteral("port 0"), edited(false, [](BackupFile &f) { f.network.port = 0; }), Refusal::Content);
    // The samples use the levels 3 and 1, so 4 is just above a value that has to be accepted.
    add(QStringLiteral("fan level 4"), edited(false, [](BackupFile &f) { f.device.fanRpm = 4; }), Refusal::Content);
    // The scene table has blocks for the scenes 0 to 127. A block for 128 would begin at 128 * 24
    // = 3072, the first byte behind the table.
    add(QStringLiteral("scene 128"),
        edited(false, [](BackupFile &f) { f.scenes.insert(scene(128, QStringLiteral("late"), 0)); }), Refusal::Content);
    add(QStringLiteral("wall 12 of 12 outputs"), edited(false, [](BackupFile &f) {
        NET_SDK::_SCREEN_GROUP_INFO g;
        g.index = kPorts;
        g.name = QStringLiteral("extra");
        f.screenGroups.insert(g);
    }), Refusal::Content);
    add(QStringLiteral("cell on output 12"), edited(false, [](BackupFile &f) {
        NET_SDK::_SCREEN_GROUP_INFO g = *f.screenGroups.begin();
        f.screenGroups.erase(f.screenGroups.begin());
        // Everything else in the cell is ordinary; only the output is out of range, as the last
        // one is 11.
        g.cells.insert(cell(9, 0, kPorts, 0, 0, 10, 10));
        f.screenGroups.insert(g);
    }), Refusal::Content);
    add(QStringLiteral("polled scene 200"), edited(false, [](BackupFile &f) {
        NET_SDK::_SCREEN_GROUP_INFO g = *f.screenGroups.begin();
        f.screenGroups.erase(f.screenGroups.begin());
        // The plan keeps its two valid entries in front, so a check that looked only at the first
        // entry would miss this one.
        g.pollingList.push_back(200);
        f.screenGroups.insert(g);
    }), Refusal::Content);
    // Wall 1 and window index 3 are fine and not taken yet, so the source is the only thing wrong
    // with this window.
    add(QStringLiteral("window on input 12"),
        edited(false, [](BackupFile &f) { f.windows.insert(window(1, 3, 1, kPorts, 0, 0, 10, 10)); }), Refusal::Content);
    add(QStringLiteral("window index 1000"),
        edited(false, [](BackupFile &f) { f.windows.insert(window(1, 1000, 1, 0, 0, 0, 10, 10)); }), Refusal::Content);
    add(QStringLiteral("scene window on wall -1"), edited(false, [](BackupFile &f) {
        NET_SDK::_SCENE_INFO s = *f.scenes.begin();
        f.scenes.erase(f.scenes.begin());
        // This window sits inside a scene and not in the window list, so the windows of the scenes
        // have to be checked as well.
        s.windows.insert(window(-1, 5, 3, 0, 0, 0, 10, 10));
        f.scenes.insert(s);
    }), Refusal::Content);
    // The key is the output. Input 0 on the other side is valid, so the refusal has to come from
    // the output.
    add(QStringLiteral("routing of output 12"), edited(true, [](BackupFile &f) { f.routing[kPorts] = 0; }),
        Refusal::Content);
    add(QStringLiteral("input group with input 12"), edited(false, [](BackupFile &f) {
        NET_SDK::INPUT_GROUP_INFO g = *f.inputGroups.begin();
        f.inputGroups.erase(f.inputGroups.begin());
        g.inputs.insert(kPorts);
        f.inputGroups.insert(g);
    }), Refusal::Content);
    add(QStringLiteral("account without a name"), edited(false, [](BackupFile &f) {
        // The two good accounts stay in the set, so neither NoAccounts nor NoManager applies and
        // the missing name alone decides.
        f.users.insert(user(5, QString(), QStringLiteral("x"), QString()));
    }), Refusal::Content);

    add(QStringLiteral("no account"), edited(false, [](BackupFile &f) { f.users.clear(); }), Refusal::NoAccounts);
    add(QStringLiteral("no account that manages accounts"), edited(false, [](BackupFile &f) {
        // Two accounts that each lack one half of what is needed: the first has flag 6 cleared and
        // cannot manage accounts, the second has flag 0 cleared and is not enabled. A check that
        // looked for the two flags in separate accounts would wrongly accept this file.
        f.users = {user(0, QStringLiteral("qovet"), QStringLiteral("p"), QString(), {6}),
                   user(1, QStringLiteral("off"), QStringLiteral("q"), QString(), {0})};
    }), Refusal::NoManager);
    return rows;
}

} // namespace BackupSamples
