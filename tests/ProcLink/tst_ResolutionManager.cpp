/*
 * Checks how the output resolution list is turned into bytes, read from and written to a file on
 * the device, and kept intact when that exchange fails. init() connects a fresh fake device, puts
 * it in non-matrix mode and empties the manager, which is one shared instance and outlives a
 * single test. A test then sets what the fake store holds or how it misbehaves, calls the manager,
 * and compares the list, the stored bytes, the write count or the log. Where import() is called
 * without arguments, loadData() comes first, because its outcome decides whether a built-in list
 * may be written.
 */
#include "FileStoreFixture.h"
#include "ResolutionManager.h"

#include <QFile>

using namespace FileStoreFixture;
using LinkFixture::link;

// Qt Test data columns hold values through the meta type system, so these enums must be declared
// before addColumn() and QFETCH can carry them.
Q_DECLARE_METATYPE(FakeFileStore::ReadMode)
Q_DECLARE_METATYPE(DeviceListStatus)

namespace {

const QString kFile = QStringLiteral("Res.dat");

// An unreadable resource gives an empty array and no failure here. resourceList() expects 1666
// bytes, so a missing resource shows up there.
QByteArray resource()
{
    QFile file(QStringLiteral(":/data/resolutions.dat"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Starts from the default record, so fields without a parameter, such as HTotal or ClockRate, keep
// the default's values.
NET_SDK::RESOLUTION_INFO res(int index, const QString &name, int hActive, int vActive, int fps)
{
    NET_SDK::RESOLUTION_INFO r = ResolutionManager::defaultItem();
    r.index = index;
    r.name = name;
    r.HActive = hActive;
    r.VActive = vActive;
    r.Fps = fps;
    return r;
}

// The first eight bytes of a list file: magic, then version word. The record count is left to the
// caller, so a test can append a wrong one.
QByteArray head(qint32 version = 0x01000000)
{
    return Bytes().i32(0x02022588).i32(version).bytes();
}

// Gives entries such as "3:1280x720@50", so one string comparison covers both index and name.
QStringList names(const QList<NET_SDK::RESOLUTION_INFO> &list)
{
    QStringList out;
    for (const auto &r : list)
        out.append(QStringLiteral("%1:%2").arg(r.index).arg(r.name));
    return out;
}

} // namespace

// Output resolutions in "Res.dat", the built-in lists and the list file import.
class tst_ResolutionManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void versionWord_data();
    void versionWord();
    void recordBytes();
    void resourceList();
    void defaultItem();
    void importSplicing();
    void importMatrix();
    void importOnlyWhenAbsent_data();
    void importOnlyWhenAbsent();
    void itemListSplicing();
    void importFile_data();
    void importFile();
    void importEmptyList();
    void importWriteRefused();
    void loadFailure_data();
    void loadFailure();
    void failedWriteRestores();

private:
    ResolutionManager *manager() { return ResolutionManager::getInstance(); }
    void setMatrix(bool matrix);
    std::unique_ptr<Device> m_device;
};

void tst_ResolutionManager::initTestCase()
{
    link()->setTimings(timings());
}

// The mode change queries the device, so clearReceived() has to follow it, or that traffic would
// count among the test's own.
void tst_ResolutionManager::init()
{
    m_device = std::make_unique<Device>();
    QVERIFY(m_device->connect());
    setMatrix(false);
    m_device->fake->clearReceived();
    manager()->clear();
}

void tst_ResolutionManager::cleanup()
{
    m_device.reset();
}

// Mode 1 makes the link report matrix, mode 2 does not. getDevInfo() has to run after
// setDevProp(), because the link learns the mode from the device's answer.
void tst_ResolutionManager::setMatrix(bool matrix)
{
    QJsonObject prop = FakeProcessor::defaultDevProp();
    prop.insert(QStringLiteral("Mode"), matrix ? 1 : 2);
    m_device->fake->setDevProp(prop);
    QVERIFY(link()->getDevInfo(true));
    QCOMPARE(link()->isMatrix(), matrix);
}

void tst_ResolutionManager::versionWord_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("word");
    QTest::newRow("1.0.0.0") << "1.0.0.0" << 0x01000000u;
    QTest::newRow("1.0.0.1") << "1.0.0.1" << 0x01000001u;
    QTest::newRow("1.2.3.4") << "1.2.3.4" << 0x01020304u;
    // Each part fills one byte of the word, but only its low four bits count: 17 is 0x11 and gives
    // 01, 15 is 0x0F and stays 0F.
    QTest::newRow("four bits a part") << "17.0.0.15" << 0x0100000Fu;
}

void tst_ResolutionManager::versionWord()
{
    QFETCH(QString, text);
    QFETCH(quint32, word);
    QCOMPARE(quint32(DeviceFileStore::versionWord(text)), word);
}

// Compares with bytes built by hand, because two fields swapped in both serialize() and parse()
// would still survive a round trip.
void tst_ResolutionManager::recordBytes()
{
    NET_SDK::RESOLUTION_INFO r = ResolutionManager::defaultItem();
    r.index = 7;
    r.name = QStringLiteral("1360x768@60");
    r.ClockRate = 85.4784;
    const QByteArray expected = Bytes().i32(0x02022588).i32(0x01000000).i32(1)
        .i32(7).text(r.name).i32(-1).i32(88).i32(4).i32(148).i32(36).i32(1920).i32(1080).i32(2200).i32(1125)
        .i32(44).i32(1).i32(5).i32(1).real(85.4784).i32(60).i32(4).i32(22)
        .bytes();
    QCOMPARE(ResolutionManager::serialize({r}), expected);
    // The header takes 12 bytes, the index 4, the name 4 for its length and 22 for 11 UTF-16
    // characters, 13 integers 52, the clock 8 and the last three integers 12: 114 in total.
    QCOMPARE(expected.size(), 12 + 4 + (4 + 22) + 52 + 8 + 12);
}

void tst_ResolutionManager::resourceList()
{
    const QByteArray bytes = resource();
    // The size fits the layout in recordBytes(): 12 bytes of header and 16 records with 80 fixed
    // bytes each make 1292, which leaves 374 bytes for the names.
    QCOMPARE(bytes.size(), 1666);
    std::set<NET_SDK::RESOLUTION_INFO> list;
    QCOMPARE(ResolutionManager::parse(bytes, list), DeviceListStatus::Loaded);
    QCOMPARE(int(list.size()), 16);
    // Written again, the records give the resource byte for byte.
    QCOMPARE(ResolutionManager::serialize(list), bytes);
    const NET_SDK::RESOLUTION_INFO r4 = *std::next(list.begin(), 4);
    QCOMPARE(r4.name, QStringLiteral("1280x768@60"));
    QCOMPARE(r4.ClockRate, 79.67232);
    QCOMPARE(r4.MClock, 180);
    const NET_SDK::RESOLUTION_INFO r15 = *list.rbegin();
    QCOMPARE(r15.name, QStringLiteral("1920x1200@60RB"));
    QCOMPARE(r15.timing, 10);
    QCOMPARE(r15.VTotal, 1235);
}

// The manager is empty after init(), so both lookups miss and fall back to the default record. Its
// index of -1 tells a fallback from a real entry; name() gives a null string instead.
void tst_ResolutionManager::defaultItem()
{
    const NET_SDK::RESOLUTION_INFO r = manager()->item(-1);
    QCOMPARE(r.index, -1);
    QCOMPARE(r.name, QStringLiteral("1920x1080@60"));
    QCOMPARE(r.ClockRate, 148.5);
    QCOMPARE(r.HTotal, 2200);
    QCOMPARE(r.MClock, 22);
    QCOMPARE(manager()->item(QStringLiteral("none")).index, -1);
    QVERIFY(manager()->name(3).isNull());
}

void tst_ResolutionManager::importSplicing()
{
    QVERIFY(!manager()->loadData());
    QCOMPARE(manager()->lastLoadStatus(), DeviceListStatus::NoFile);
    QVERIFY(manager()->import());
    // The raw file has 18 zero bytes in front of the list. content(), used in the other tests,
    // gives the file without them.
    QCOMPARE(m_device->store->stored(kFile), QByteArray(18, '\0') + resource());
    QCOMPARE(manager()->count(), 16);
    QCOMPARE(manager()->getFreeIndex(), 16);
    // Clearing first makes the second count come from the device and not from the list that
    // import() left in memory.
    manager()->clear();
    QVERIFY(manager()->loadData());
    QCOMPARE(manager()->count(), 16);
}

void tst_ResolutionManager::importMatrix()
{
    // The mode has to be set before the import, which picks the built-in list by it: 13 entries
    // here, 16 otherwise.
    setMatrix(true);
    QVERIFY(!manager()->loadData());
    QVERIFY(manager()->import());
    QCOMPARE(manager()->count(), 13);
    const NET_SDK::RESOLUTION_INFO r2 = manager()->item(2);
    QCOMPARE(r2.name, QStringLiteral("1280x768@60"));
    // 1664 x 798 x 60 is 79672320; divided by a million that gives 79.67232, the clock the
    // resource list holds for the same name.
    QCOMPARE(r2.ClockRate, 1664.0 * 798 * 60 / 1000000);
    QCOMPARE(r2.timing, -1);
    QCOMPARE(r2.HBack, 192);
    QCOMPARE(r2.VPolarity, 0);
    QCOMPARE(manager()->item(3).ClockRate, 91.0656);
    QCOMPARE(manager()->item(11).VTotal, 1217);
    QCOMPARE(manager()->item(11).MClock, 796);
    // Matrix mode keeps index order: the two "1920x1080@60" rows come 10th and 13th.
    const QList<NET_SDK::RESOLUTION_INFO> list = manager()->itemList();
    QCOMPARE(list.at(9).name, QStringLiteral("1920x1080@60"));
    QCOMPARE(list.at(12).name, QStringLiteral("1920x1080@60"));
    QCOMPARE(list.at(12).index, 12);
    QCOMPARE(m_device->store->content(kFile), ResolutionManager::serialize(manager()->items()));
    QCOMPARE(ResolutionManager::timingList().size(), 13 * 60);
}

// Only a refused read counts as an absent file. The other rows leave open what the device holds,
// so nothing may be written over it.
void tst_ResolutionManager::importOnlyWhenAbsent_data()
{
    QTest::addColumn<FakeFileStore::ReadMode>("mode");
    QTest::addColumn<bool>("written");
    using M = FakeFileStore::ReadMode;
    QTest::newRow("refused read") << M::Refuse << true;
    QTest::newRow("no answer") << M::Silent << false;
    QTest::newRow("wrong version") << M::WrongVersion << false;
    QTest::newRow("truncated") << M::Truncated << false;
}

void tst_ResolutionManager::importOnlyWhenAbsent()
{
    QFETCH(FakeFileStore::ReadMode, mode);
    QFETCH(bool, written);
    const QByteArray custom = ResolutionManager::serialize({res(0, QStringLiteral("custom"), 800, 600, 75)});
    m_device->store->setContent(kFile, custom);
    m_device->store->setReadMode(mode, 10);
    QVERIFY(!manager()->loadData());
    // Reading works again before import() runs, yet the rows still differ: import() goes by the
    // outcome of the earlier loadData(). That is why the refused row overwrites the custom file.
    m_device->store->setReadMode(FakeFileStore::ReadMode::Whole);
    QCOMPARE(manager()->import(), written);
    QCOMPARE(m_device->store->writeCount(kFile), written ? 1 : 0);
    QCOMPARE(m_device->store->content(kFile), written ? resource() : custom);
}

// Outside matrix mode the list is not in index order: 3 comes before 2, because 1280x720@50 sorts
// ahead of 1280x720@60.
void tst_ResolutionManager::itemListSplicing()
{
    QVERIFY(manager()->import(resource()));
    const QStringList order = names(manager()->itemList());
    QVERIFY(order.indexOf(QStringLiteral("3:1280x720@50")) < order.indexOf(QStringLiteral("2:1280x720@60")));
    QVERIFY(order.indexOf(QStringLiteral("12:1920x1200@60")) < order.indexOf(QStringLiteral("15:1920x1200@60RB")));
    QCOMPARE(order.first(), QStringLiteral("3:1280x720@50"));
    QCOMPARE(order.last(), QStringLiteral("14:4096x2160@30"));
}

void tst_ResolutionManager::importFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QByteArray cut = resource();
    cut.chop(30);
    QTest::newRow("wrong magic") << Bytes().i32(0x02022589).i32(0x01000000).i32(0).bytes() << QStringLiteral("数据无效！");
    QTest::newRow("version 1.0.0.1") << head(0x01000001) + Bytes().i32(0).bytes() << QStringLiteral("配置文件版本不匹配！");
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("数据无效！");
    QTest::newRow("cut short") << cut << QStringLiteral("数据无效！");
    // Announces 268435456 records with no bytes behind the count, so the parser has to fail on the
    // missing data.
    QTest::newRow("count beyond the data") << head() + Bytes().i32(0x10000000).bytes() << QStringLiteral("数据无效！");
}

void tst_ResolutionManager::importFile()
{
    // A refused file writes nothing and leaves the list as it was.
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QVERIFY(manager()->import(resource()));
    LogCapture log;
    QVERIFY(!manager()->import(bytes));
    QVERIFY(log.contains(message, QtWarningMsg));
    QCOMPARE(manager()->count(), 16);
    QCOMPARE(m_device->store->writeCount(kFile), 1);
    // Saving still works here, so a refused import does not block writes the way a failed load
    // does in loadFailure().
    QVERIFY(manager()->saveData());
}

// A count of 0 makes a valid file, so import() writes it. Loading it back fails all the same,
// because loadData() treats a list without records as no data.
void tst_ResolutionManager::importEmptyList()
{
    const QByteArray empty = head() + Bytes().i32(0).bytes();
    QVERIFY(manager()->import(empty));
    QCOMPARE(m_device->store->content(kFile), empty);
    LogCapture log;
    QVERIFY(!manager()->loadData());
    QVERIFY(log.contains(QStringLiteral("未获取到分辨率数据！"), QtWarningMsg));
}

void tst_ResolutionManager::importWriteRefused()
{
    QVERIFY(manager()->import(resource()));
    // The second argument picks the piece the fake refuses, counted from 0, so the write command
    // passes and the first piece fails. The 16 old entries must then come back.
    m_device->store->setRefuseWrite(true, 0);
    LogCapture log;
    QVERIFY(!manager()->import(head() + Bytes().i32(0).bytes()));
    QVERIFY(log.contains(QStringLiteral("保存数据失败！"), QtDebugMsg));
    QCOMPARE(manager()->count(), 16);
}

void tst_ResolutionManager::loadFailure_data()
{
    QTest::addColumn<FakeFileStore::ReadMode>("mode");
    QTest::addColumn<DeviceListStatus>("status");
    QTest::addColumn<QString>("message");
    using M = FakeFileStore::ReadMode;
    QTest::newRow("refused") << M::Refuse << DeviceListStatus::NoFile << QStringLiteral("获取分辨率数据失败！");
    QTest::newRow("no answer") << M::Silent << DeviceListStatus::LinkFailed << QStringLiteral("获取分辨率数据失败！");
    QTest::newRow("wrong magic") << M::WrongMagic << DeviceListStatus::Corrupt << QStringLiteral("数据无效！");
    QTest::newRow("wrong version") << M::WrongVersion << DeviceListStatus::Corrupt << QStringLiteral("配置文件版本不匹配！");
    QTest::newRow("truncated") << M::Truncated << DeviceListStatus::Corrupt << QStringLiteral("数据无效！");
}

void tst_ResolutionManager::loadFailure()
{
    QFETCH(FakeFileStore::ReadMode, mode);
    QFETCH(DeviceListStatus, status);
    QFETCH(QString, message);
    m_device->store->setContent(kFile, resource());
    m_device->store->setReadMode(mode, 100);
    LogCapture log;
    QVERIFY(!manager()->loadData());
    QCOMPARE(manager()->lastLoadStatus(), status);
    QCOMPARE(manager()->count(), 0);
    QVERIFY(log.contains(message, QtWarningMsg));
    // After a failed or corrupt read the empty list says nothing about the stored one, and saving
    // a single new entry would replace 16 records. add() therefore has to fail without a write. A
    // refused read is left out, since it stands for no stored list.
    if (status != DeviceListStatus::NoFile) {
        QVERIFY(!manager()->add(res(manager()->getFreeIndex(), QStringLiteral("new"), 640, 480, 60), true));
        QCOMPARE(manager()->count(), 0);
        QCOMPARE(m_device->store->writeCount(kFile), 0);
    }
}

// Remove, modify and add must undo their change when the save is refused, or manager and device
// would differ. Comparing the serialized list also catches fields that the name checks miss.
void tst_ResolutionManager::failedWriteRestores()
{
    m_device->store->setContent(kFile, resource());
    QVERIFY(manager()->loadData());
    m_device->store->setRefuseWrite(true);
    QVERIFY(!manager()->remove(4));
    QVERIFY(!manager()->modify(5, res(5, QStringLiteral("changed"), 1, 1, 1)));
    QVERIFY(!manager()->add(res(16, QStringLiteral("added"), 1, 1, 1), true));
    QCOMPARE(manager()->count(), 16);
    QCOMPARE(manager()->name(4), QStringLiteral("1280x768@60"));
    QCOMPARE(manager()->name(5), QStringLiteral("1280x960@60"));
    QCOMPARE(ResolutionManager::serialize(manager()->items()), resource());
    QVERIFY(!manager()->remove(99));
}

// Runs on QCoreApplication, so no display is needed. The include below is required because a class
// with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_ResolutionManager)
#include "tst_ResolutionManager.moc"
