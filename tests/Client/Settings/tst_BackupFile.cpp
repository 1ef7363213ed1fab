// The configuration backup file against an independent writer and reader of its byte layout
// (BackupBytes.h): the smallest file byte for byte, both modes written and read both ways, the
// stream operators of the records, null and empty texts, the scene table's two lengths, the
// first of a repeated key kept, counts of 0 or less, a file cut short anywhere, the damaged and
// hostile files, random damage, and how background windows leave the restored layers.
#include "BackupBytes.h"
#include "Settings/BackupRestore.h"
#include "BackupSamples.h"
#include "Settings/BackupStream.h"
#include "DeviceFileStore.h"
#include "Settings/UserRights.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace BackupBytes;
using namespace BackupSamples;

// Turns sample backups into bytes and back along two routes, the application's own code and the
// separate layout helpers, and compares the results as hex or as dump() text. The damage tests
// patch a written file at offsets taken from the section ends or found by searching for a known
// record, then read it again and look at the status and at what was kept. Each test builds its
// samples anew, so none depends on another having run. The layer tests use no bytes at all: they
// compare the window sets the restore works out. Refusal is declared as a metatype here so that it
// can be a test data column.
Q_DECLARE_METATYPE(BackupSamples::Refusal)

namespace {

const BackupFile::Limits kLimits {kPorts, kPorts};

// Writes one value with the stream settings of the device files. unstreamed() makes the same
// setUp() call, and the two must stay alike for a value to survive the trip.
template<typename T>
QByteArray streamed(const T &value)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    DeviceFileStore::setUp(out);
    out << value;
    return bytes;
}

// Reads one value over a copy of start, so a test can see which members the operator leaves alone
// and whether a failed read changes the target.
template<typename T>
T unstreamed(const QByteArray &bytes, QDataStream::Status *status = nullptr, T start = T())
{
    QDataStream in(bytes);
    DeviceFileStore::setUp(in);
    T value = start;
    in >> value;
    // Bytes left over count as corrupt data, whatever the stream itself reports. Ok therefore
    // means that the record was read and used up every byte.
    if (status)
        *status = in.atEnd() ? in.status() : QDataStream::ReadCorruptData;
    return value;
}

// dump() takes a whole backup, so a single device record is wrapped in an otherwise default one to
// be compared.
BackupFile withDevice(const NET_SDK::_DEV_INFO &device)
{
    BackupFile f;
    f.device = device;
    return f;
}

// Writes each window as wall/index:zlayer in the set's order, so window 2 of wall 0 at layer 1
// reads 0/2:z1. The expected texts in restoredLayers_data() use this form.
QString layers(const std::set<NET_SDK::_WINDOW_INFO> &windows)
{
    QStringList parts;
    for (const NET_SDK::_WINDOW_INFO &w : windows)
        parts << QStringLiteral("%1/%2:z%3").arg(w.screenGroup).arg(w.windowIndex).arg(w.zIndex);
    return parts.join(QLatin1Char(' '));
}

} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data supplies the rows for the one
// with the same name before it.
class tst_BackupFile : public QObject
{
    Q_OBJECT

private slots:
    void smallestFile();
    void versionWord();
    void bothWays_data();
    void bothWays();
    void recordOperators();
    void nullAndEmptyTexts();
    void sceneTableLengths();
    void repeatedKeysKeepFirst();
    void countsOfZeroOrLess();
    void cutShortAnywhere_data();
    void cutShortAnywhere();
    void damagedFiles_data();
    void damagedFiles();
    void randomDamage();
    void restoredLayers_data();
    void restoredLayers();
};

void tst_BackupFile::smallestFile()
{
    // Splicing layout, texts empty, counts 0, fan 2, baud 115200, port 5000, every set empty.
    BackupFile f;
    f.device.mode = 0;
    f.device.type = 0;
    // Empty, not null: an empty text is written as length 0, while a null one would put ffffffff
    // where the expected bytes have zeros.
    f.device.name = f.device.serial = f.device.lcdLine1Disp = f.device.lcdLine2Disp = QString("");
    f.device.fanRpm = 2;
    f.device.baudrate = 115200;
    f.device.m = 0;
    f.device.n = 0;
    f.network.ip = f.network.mac = f.network.submask = f.network.gateway = QString("");
    f.network.port = 5000;
    // Big-endian: 0001c200 is baud 115200 and 00001388 is port 5000. The parts add up to 8 + 32 +
    // 8 + 33 + 4 + 24 = 109 bytes.
    const QByteArray expected = QByteArray::fromHex("2022112501000004") + QByteArray(32, '\0')
                                + QByteArray::fromHex("000000020001c200") + QByteArray(33, '\0')
                                + QByteArray::fromHex("00001388") + QByteArray(24, '\0');
    QCOMPARE(expected.size(), 109);
    // The helper writer is held against the handwritten bytes first, since bothWays() uses it as
    // the reference for the larger samples.
    QCOMPARE(rawFile(f).toHex(), expected.toHex());
    QCOMPARE(f.toBytes().toHex(), expected.toHex());
    BackupFile read;
    QCOMPARE(read.read(expected), BackupFile::Status::Valid);
    QCOMPARE(dump(read), dump(f));
}

void tst_BackupFile::versionWord()
{
    QCOMPARE(BackupFile::versionWord(), qint32(0x01000004));
    // Four bits a number: 16 wraps to 0.
    QCOMPARE(DeviceFileStore::versionWord(QStringLiteral("1.0.0.16")), qint32(0x01000000));
    QCOMPARE(DeviceFileStore::versionWord(QStringLiteral("1.0.0.4")), qint32(0x01000004));
}

void tst_BackupFile::bothWays_data()
{
    QTest::addColumn<bool>("matrixMode");
    QTest::newRow("splicing") << false;
    QTest::newRow("matrix") << true;
}

void tst_BackupFile::bothWays()
{
    QFETCH(bool, matrixMode);
    const BackupFile sample = matrixMode ? matrix() : splicing();

    // The Client writes exactly the layout's bytes ...
    const QByteArray written = sample.toBytes();
    QCOMPARE(written.toHex(), rawFile(sample).toHex());
    RawReader reader(written);
    const BackupFile taken = reader.read();
    QVERIFY(reader.ok());
    QCOMPARE(reader.magic(), qint32(0x20221125));
    QCOMPARE(reader.version(), qint32(0x01000004));
    QCOMPARE(dump(taken), dump(sample));

    // ... and reads the layout's bytes back into the same content, which passes every check.
    BackupFile read;
    // Reads the helper's bytes rather than the Client's own, so a mistake made alike in writing
    // and reading cannot cancel itself out.
    QCOMPARE(read.read(rawFile(sample)), BackupFile::Status::Valid);
    QCOMPARE(dump(read), dump(sample));
    // An empty text means that no problem was found.
    QCOMPARE(read.contentProblem(kLimits), QString());
    QVERIFY(read.sameModel(sample.device));
    // A scene read from the file has no polling mark and no routing of its own.
    for (const NET_SDK::_SCENE_INFO &scene : read.scenes) {
        QCOMPARE(scene.pollingMark, -1);
        QVERIFY(scene.routing.empty());
    }
}

void tst_BackupFile::recordOperators()
{
    const BackupFile sample = splicing();
    QDataStream::Status status = QDataStream::Ok;

    const NET_SDK::_DEV_INFO device = unstreamed<NET_SDK::_DEV_INFO>(streamed(sample.device), &status);
    QCOMPARE(status, QDataStream::Ok);
    QCOMPARE(dump(withDevice(device)), dump(withDevice(sample.device)));
    // The members the file does not hold keep the record's defaults.
    NET_SDK::_DEV_INFO start;
    start.edidDef1Name = QStringLiteral("kept");
    start.standby = 1;
    const NET_SDK::_DEV_INFO over = unstreamed(streamed(sample.device), &status, start);
    QCOMPARE(over.edidDef1Name, QStringLiteral("kept"));
    QCOMPARE(over.standby, 1);

    // Each record goes through its operators alone and is then put into an otherwise empty backup,
    // so a difference in the dump points to that record type.
    for (const NET_SDK::_SCREEN_GROUP_INFO &group : sample.screenGroups) {
        BackupFile one;
        one.screenGroups = {unstreamed<NET_SDK::_SCREEN_GROUP_INFO>(streamed(group), &status)};
        QCOMPARE(status, QDataStream::Ok);
        BackupFile expected;
        expected.screenGroups = {group};
        QCOMPARE(dump(one), dump(expected));
    }
    for (const NET_SDK::_SCENE_INFO &scene : sample.scenes) {
        BackupFile one;
        one.scenes = {unstreamed<NET_SDK::_SCENE_INFO>(streamed(scene), &status)};
        QCOMPARE(status, QDataStream::Ok);
        BackupFile expected;
        expected.scenes = {scene};
        QCOMPARE(dump(one), dump(expected));
    }
    // The same records again as whole sets, which adds the count in front and the loop over the
    // entries.
    BackupFile sets;
    sets.screenGroups = unstreamed<std::set<NET_SDK::_SCREEN_GROUP_INFO>>(streamed(sample.screenGroups), &status);
    QCOMPARE(status, QDataStream::Ok);
    sets.scenes = unstreamed<std::set<NET_SDK::_SCENE_INFO>>(streamed(sample.scenes), &status);
    QCOMPARE(status, QDataStream::Ok);
    BackupFile expected;
    expected.screenGroups = sample.screenGroups;
    expected.scenes = sample.scenes;
    QCOMPARE(dump(sets), dump(expected));
    // The sample has four open windows, and a set starts with its count as four big-endian bytes.
    QCOMPARE(streamed(sample.windows).left(4), QByteArray::fromHex("00000004"));

    // A group without polling list and cells ends with the two counts, both 0; an empty set
    // is its count alone.
    NET_SDK::_SCREEN_GROUP_INFO bare;
    bare.index = 3;
    bare.name = QString("");
    const QByteArray bareBytes = streamed(bare);
    // With an empty name and both lists empty, only the fixed part of the record is left, which is
    // what kGroupSize must equal.
    QCOMPARE(bareBytes.size(), BackupStream::kGroupSize);
    QCOMPARE(bareBytes.right(8), QByteArray(8, '\0'));
    QCOMPARE(streamed(std::set<NET_SDK::_SCENE_INFO>()), QByteArray(4, '\0'));

    // A record cut short leaves the target as it was and marks the stream.
    NET_SDK::_SCENE_INFO target;
    target.name = QStringLiteral("untouched");
    const QByteArray sceneBytes = streamed(*sample.scenes.begin());
    // Ten bytes end inside the record's fixed part, so the stream runs out while reading and
    // reports ReadPastEnd.
    const NET_SDK::_SCENE_INFO cut = unstreamed(sceneBytes.left(10), &status, target);
    QCOMPARE(status, QDataStream::ReadPastEnd);
    QCOMPARE(cut.name, QStringLiteral("untouched"));
    // A count the bytes behind it cannot hold is refused before anything is read for it.
    const NET_SDK::_SCENE_INFO short1 = unstreamed(sceneBytes.left(sceneBytes.size() - 1), &status, target);
    QCOMPARE(status, QDataStream::ReadCorruptData);
    QCOMPARE(short1.name, QStringLiteral("untouched"));
}

void tst_BackupFile::nullAndEmptyTexts()
{
    BackupFile f = splicing();
    f.device.name = QString();
    f.device.serial = QString("");
    const QByteArray bytes = f.toBytes();
    // magic, version, mode, type: the name's length at 16, the serial's right behind it.
    QCOMPARE(bytes.mid(16, 8).toHex(), QByteArray("ffffffff00000000"));
    BackupFile read;
    QCOMPARE(read.read(bytes), BackupFile::Status::Valid);
    QVERIFY(read.device.name.isNull());
    QVERIFY(!read.device.serial.isNull());
    QVERIFY(read.device.serial.isEmpty());
    // The sample itself leaves this text null, so a null further into the record is covered too.
    QVERIFY(read.device.lcdLine2Disp.isNull());
}

void tst_BackupFile::sceneTableLengths()
{
    const BackupFile f = matrix();
    const QByteArray bytes = f.toBytes();
    RawReader reader(bytes);
    reader.read();
    // The section end at position 6 is where the scene table starts: two lengths of four bytes
    // each, then the table's bytes at offset 8.
    const int at = reader.sectionEnds().at(6);
    QCOMPARE(qFromBigEndian<qint32>(bytes.constData() + at), qint32(256 * kPorts));
    QCOMPARE(qFromBigEndian<qint32>(bytes.constData() + at + 4), qint32(256 * kPorts));
    // Kept byte for byte, line breaks included.
    QVERIFY(f.sceneTable.contains("\n") && f.sceneTable.contains("\r"));
    QCOMPARE(bytes.mid(at + 8, 256 * kPorts), f.sceneTable);
}

void tst_BackupFile::repeatedKeysKeepFirst()
{
    // Splicing: the second scene takes the first one's index, a cell and a window too.
    QByteArray bytes = splicing().toBytes();
    // The scene's index is the four bytes in front of its name. Set to 0, it equals the index of
    // the scene named Morning, which comes first and must win.
    putI32(bytes, textAt(bytes, QStringLiteral("晚上")) - 4, 0);
    RawWriter cellBytes;
    // The start of a cell record as the file holds it: cell 1 of wall 0 on output 1, at 1280,0 and
    // 1280 x 720. The record is found by searching for these 28 bytes.
    for (const int v : {1, 0, 1, 1280, 0, 1280, 720})
        cellBytes.i32(v);
    const int cellAt = bytes.indexOf(cellBytes.data);
    // indexOf() gives -1 when the sample no longer holds this cell; stopping here keeps the patch
    // from going to a wrong place.
    QVERIFY(cellAt > 0);
    // Changes only the cell index. The output stays 1, so finding output 0 under index 0 below
    // shows that the first cell was kept.
    putI32(bytes, cellAt, 0);
    RawWriter windowBytes;
    windowBytes.window(window(0, 1, 1, 1, 0, 0, 2560, 1440, true));
    // Searches from the end to reach the list of open windows even if an earlier part of the file
    // holds the same bytes.
    const int windowAt = bytes.lastIndexOf(windowBytes.data);
    QVERIFY(windowAt > 0);
    putI32(bytes, windowAt, 0);
    BackupFile read;
    QCOMPARE(read.read(bytes), BackupFile::Status::Valid);
    QCOMPARE(int(read.scenes.size()), 2);
    QCOMPARE(read.scenes.begin()->name, QStringLiteral("Morning"));
    const NET_SDK::_SCREEN_GROUP_INFO wall = *read.screenGroups.begin();
    QCOMPARE(int(wall.cells.size()), 3);
    QCOMPARE(wall.cells.begin()->outch, 0);
    QCOMPARE(int(read.windows.size()), 3);
    // The patched window carries the background flag, so a first window without it is the original
    // one.
    QVERIFY(!read.windows.begin()->bkg);

    // Matrix: a repeated output keeps its first input.
    bytes = matrix().toBytes();
    RawReader reader(bytes);
    reader.read();
    // Skips the two table lengths, the table and the routing count. Each entry behind that is
    // eight bytes, output then input, so the second one starts at routing + 8.
    const int routing = reader.sectionEnds().at(6) + 8 + 256 * kPorts + 4;
    putI32(bytes, routing + 8, 0); // the second entry now routes output 0 again
    QCOMPARE(read.read(bytes), BackupFile::Status::Valid);
    // Output 1 lost its entry to the repeated output 0, so one route fewer is left.
    QCOMPARE(int(read.routing.size()), kPorts - 1);
    QCOMPARE(read.routing.at(0), 0);
}

void tst_BackupFile::countsOfZeroOrLess()
{
    BackupFile f = splicing();
    // With no input groups the count has no records behind it, so the negative number can be put
    // in without leaving bytes that the next section would take for its own.
    f.inputGroups.clear();
    QByteArray bytes = f.toBytes();
    RawReader reader(bytes);
    reader.read();
    // The count of input groups was 0. As -5 it must also read as an empty set, and the sizes
    // checked below show that the sections around it keep their content.
    putI32(bytes, reader.sectionEnds().at(3), -5);
    BackupFile read;
    QCOMPARE(read.read(bytes), BackupFile::Status::Valid);
    QVERIFY(read.inputGroups.empty());
    QCOMPARE(int(read.resolutions.size()), 2);
    QCOMPARE(int(read.screenGroups.size()), 2);
}

void tst_BackupFile::cutShortAnywhere_data()
{
    QTest::addColumn<bool>("matrixMode");
    QTest::newRow("splicing") << false;
    QTest::newRow("matrix") << true;
}

void tst_BackupFile::cutShortAnywhere()
{
    QFETCH(bool, matrixMode);
    const QByteArray bytes = (matrixMode ? matrix() : splicing()).toBytes();
    // Tries every length from 0 to one byte short of the whole file. Any refusal will do, and a
    // failure names the length.
    for (int size = 0; size < bytes.size(); ++size) {
        BackupFile read;
        QVERIFY2(read.read(bytes.left(size)) != BackupFile::Status::Valid, qPrintable(QString::number(size)));
    }
    BackupFile read;
    // One byte too many is refused as well: the content has to end exactly where the file does.
    QCOMPARE(read.read(bytes + QByteArray(1, '\x01')), BackupFile::Status::Invalid);
}

void tst_BackupFile::damagedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<BackupSamples::Refusal>("refusal");
    for (const Damaged &row : BackupSamples::damagedFiles())
        QTest::newRow(qPrintable(row.name)) << row.bytes << row.refusal;
}

void tst_BackupFile::damagedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(BackupSamples::Refusal, refusal);
    BackupFile read;
    const BackupFile::Status status = read.read(bytes);
    // The device record of the splicing sample stands in for the connected processor in the model
    // comparison.
    const NET_SDK::_DEV_INFO processor = splicing().device;
    // Each case names the stage that must turn the file away, from the first word to the accounts.
    // A new Refusal value needs its own case here.
    switch (refusal) {
    case Refusal::BadMagic:
        QCOMPARE(status, BackupFile::Status::BadMagic);
        break;
    case Refusal::BadVersion:
        QCOMPARE(status, BackupFile::Status::BadVersion);
        break;
    // Looks only at the device record that was read, not at the status.
    case Refusal::Model:
        QVERIFY(!read.sameModel(processor));
        break;
    case Refusal::Structure:
        QCOMPARE(status, BackupFile::Status::Invalid);
        break;
    // The file reads without error here; it is the content check that must name a problem.
    case Refusal::Content:
        QCOMPARE(status, BackupFile::Status::Valid);
        QVERIFY(!read.contentProblem(kLimits).isEmpty());
        break;
    // These files pass both the reader and the content check, so hasUserManager() alone turns them
    // away. The two cases differ in whether the file has no users at all or just none who manages
    // users.
    case Refusal::NoAccounts:
    case Refusal::NoManager:
        QCOMPARE(status, BackupFile::Status::Valid);
        QCOMPARE(read.contentProblem(kLimits), QString());
        QVERIFY(!UserRights::hasUserManager(read.users));
        QCOMPARE(read.users.empty(), refusal == Refusal::NoAccounts);
        break;
    }
}

void tst_BackupFile::randomDamage()
{
    // Flipped bytes anywhere: the reader ends every time, within its bounds (the sanitizers watch).
    const QByteArray good = splicing().toBytes() ;
    // A fixed seed gives the same damage in every run, so a failing round can be repeated.
    QRandomGenerator random(20221125);
    int valid = 0;
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes = good;
        // One to four bytes a round. A byte may be hit twice or get the value it already had, so a
        // round can leave the file as it was.
        const int flips = 1 + int(random.bounded(4));
        for (int k = 0; k < flips; ++k)
            bytes[int(random.bounded(bytes.size()))] = char(random.bounded(256));
        BackupFile read;
        if (read.read(bytes) == BackupFile::Status::Valid) {
            ++valid;
            // The result does not matter: damaged content that the reader accepts must also get
            // through the check without a crash.
            read.contentProblem(kLimits);
        }
    }
    // Asks only that some rounds are refused, because damage to a number or a letter can still
    // give a readable file.
    QVERIFY(valid < 3000);
}

void tst_BackupFile::restoredLayers_data()
{
    QTest::addColumn<QList<int>>("layers");
    QTest::addColumn<QList<int>>("background"); // window indexes with the background flag
    QTest::addColumn<QString>("scene");         // restored scene windows
    QTest::addColumn<QString>("live");          // restored open windows

    QTest::newRow("background at the bottom") << QList<int> {0, 1, 2} << QList<int> {0} << "0/0:z0 0/1:z1"
                                              << "0/1:z0 0/2:z1";
    QTest::newRow("background on top") << QList<int> {0, 1, 2} << QList<int> {2} << "0/0:z0 0/1:z1"
                                       << "0/0:z0 0/1:z1";
    QTest::newRow("background in the middle") << QList<int> {0, 1, 2} << QList<int> {1} << "0/0:z0 0/1:z1"
                                              << "0/0:z0 0/2:z1";
    // Each kept window drops by the number of background windows below it: layer 5 has those at 1
    // and 0 below, so 5 - 2 = 3, and layer 3 becomes 1. The gap between the two stays. Restored
    // scenes number their windows anew (0 and 1), while open windows keep their indexes (0 and 2).
    QTest::newRow("two below, layers apart") << QList<int> {5, 1, 3, 0} << QList<int> {1, 3} << "0/0:z3 0/1:z1"
                                             << "0/0:z3 0/2:z1";
    // With every window in the background nothing is left to restore, and both texts are empty.
    QTest::newRow("all background") << QList<int> {0, 1} << QList<int> {0, 1} << "" << "";
    QTest::newRow("none") << QList<int> {2, 0} << QList<int> {} << "0/0:z2 0/1:z0" << "0/0:z2 0/1:z0";
}

void tst_BackupFile::restoredLayers()
{
    QFETCH(QList<int>, layers);
    QFETCH(QList<int>, background);
    QFETCH(QString, scene);
    QFETCH(QString, live);

    NET_SDK::_SCENE_INFO record;
    record.index = 0;
    record.screenGroup = 0;
    std::set<NET_SDK::_WINDOW_INFO> windows;
    for (int i = 0; i < layers.size(); ++i) {
        // The position in the row's list is the window index, and background names windows by that
        // index, not by layer.
        const NET_SDK::_WINDOW_INFO w = window(0, i, layers.at(i), i, 0, 0, 100, 100, background.contains(i));
        record.windows.insert(w);
        windows.insert(w);
    }
    // A second wall with a window at layer 4: another wall's background windows leave it alone.
    windows.insert(window(1, 0, 4, 0, 0, 0, 100, 100));
    const std::set<NET_SDK::_SCENE_INFO> scenes = BackupRestore::restoredScenes({record});
    // The leading :: reaches the helper function, which the test column of the same name hides in
    // here.
    QCOMPARE(::layers(scenes.begin()->windows), scene);
    // The window of the second wall comes last in the set. When wall 0 keeps nothing, its text
    // stands alone, without a space in front.
    QCOMPARE(::layers(BackupRestore::restoredWindows(windows)), (live.isEmpty() ? live : live + ' ') + "1/0:z4");
}

// Runs the tests under a QCoreApplication, so they need no display.
QTEST_GUILESS_MAIN(tst_BackupFile)
#include "tst_BackupFile.moc"
