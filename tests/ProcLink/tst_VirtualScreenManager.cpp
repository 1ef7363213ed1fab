/*
 * Exercises the layout manager against a fake device whose store holds the layout file: layouts
 * are loaded, changed, imported and saved over the link, then compared with bytes built here by
 * hand. Much of it is about when the stored file may be overwritten, since a save after a failed
 * load could destroy layouts that were not read. The manager and the link persist across tests, so
 * init() builds and connects a new device and clears the manager each time. twoGroups() supplies
 * the usual file, and its arguments vary the flag bytes and the version.
 */
#include "FileStoreFixture.h"
#include "VirtualScreenManager.h"

using namespace FileStoreFixture;
using LinkFixture::link;

Q_DECLARE_METATYPE(FakeFileStore::ReadMode)
Q_DECLARE_METATYPE(DeviceListStatus)

namespace {

const QString kFile = QStringLiteral("Layout.dat");

// The remaining fields keep their defaults. The group comes first here, while the file stores the
// window index before the group.
NET_SDK::WINDOW_INFO window(int group, int index, int x, int y, int w, int h)
{
    NET_SDK::WINDOW_INFO win;
    win.screenGroup = group;
    win.windowIndex = index;
    win.x = x;
    win.y = y;
    win.w = w;
    win.h = h;
    return win;
}

// Writes one window record: nine integers, five flag bytes and a final integer, 36 + 5 + 4 = 45
// bytes. flagByte is the value written for a true flag, which lets a test store something other
// than 1.
Bytes &windowBytes(Bytes &b, const NET_SDK::WINDOW_INFO &w, quint8 flagByte = 1)
{
    b.i32(w.windowIndex).i32(w.screenGroup).i32(w.zIndex).i32(w.source).i32(w.cropIndex)
        .i32(w.x).i32(w.y).i32(w.w).i32(w.h);
    b.flag(w.prop2 ? flagByte : 0).flag(w.max ? flagByte : 0).flag(w.lock ? flagByte : 0)
        .flag(w.bkg ? flagByte : 0).flag(w.prop4 ? flagByte : 0);
    return b.i32(w.rev);
}

// Group 0 with two windows, group 2 with none.
QByteArray twoGroups(quint8 flagByte = 1, qint32 version = 0x01000000)
{
    NET_SDK::WINDOW_INFO a = window(0, 0, 0, 0, 960, 540);
    a.max = true;
    a.bkg = true;
    // The second window has different non-default values in several fields and another flag set,
    // so exchanged fields or a record read at the wrong offset do not go unnoticed.
    NET_SDK::WINDOW_INFO b = window(0, 1, 960, 0, 960, 540);
    b.lock = true;
    b.zIndex = 3;
    b.source = 7;
    b.rev = 9;
    Bytes out;
    // The header is 12 bytes, each group adds 8 for its index and window count, and each window
    // 45. The whole file is 12 + 8 + 90 + 8 = 118 bytes.
    out.i32(0x20221228).i32(version).i32(2);
    out.i32(0).i32(2);
    windowBytes(out, a, flagByte);
    windowBytes(out, b, flagByte);
    out.i32(2).i32(0);
    return out.bytes();
}

} // namespace

// Split layouts of the screen groups in "Layout.dat".
class tst_VirtualScreenManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void roundTrip();
    void windowRecordSize();
    void flagsAnyNonZero();
    void lookups();
    void setWindows();
    void loadFailure_data();
    void loadFailure();
    void noRewriteAfterFailedLoad();
    void damagedFileReplacedOnlyWhenAgreed_data();
    void damagedFileReplacedOnlyWhenAgreed();
    void setWindowsWriteRefused();
    void importUnchanged();
    void importRefused_data();
    void importRefused();

private:
    VirtualScreenManager *manager() { return VirtualScreenManager::getInstance(); }
    std::unique_ptr<Device> m_device;
};

void tst_VirtualScreenManager::initTestCase()
{
    link()->setTimings(timings());
    // The tests call item(), getWindows() and setWindows() without naming a group and expect group
    // 0, so a link with another current group would break them.
    QCOMPARE(link()->currentGroupIndex(), 0);
}

void tst_VirtualScreenManager::init()
{
    m_device = std::make_unique<Device>();
    QVERIFY(m_device->connect());
    manager()->clear();
}

void tst_VirtualScreenManager::cleanup()
{
    m_device.reset();
}

void tst_VirtualScreenManager::roundTrip()
{
    m_device->store->setContent(kFile, twoGroups());
    QVERIFY(manager()->loadData());
    QCOMPARE(manager()->lastLoadStatus(), DeviceListStatus::Loaded);
    QCOMPARE(int(manager()->items().size()), 2);
    QVERIFY(manager()->saveData());
    QCOMPARE(m_device->store->stored(kFile), QByteArray(18, '\0') + twoGroups());
    // The size announced in the write command includes the 18 bytes in front of the data: 18 + 118
    // = 136.
    QCOMPARE(m_device->fake->commands().last(), QStringLiteral("{File:W,Layout.dat,%1}").arg(18 + twoGroups().size()).toUtf8());
}

void tst_VirtualScreenManager::windowRecordSize()
{
    VirtualScreenManager::SCREEN_GROUP_SPLIT_INFO layout;
    layout.index = 4;
    layout.windows = {window(4, 0, 0, 0, 10, 10), window(4, 1, 10, 0, 10, 10), window(4, 2, 20, 0, 10, 10)};
    QCOMPARE(VirtualScreenManager::serialize({layout}).size(), 12 + 8 + 3 * 45);
}

void tst_VirtualScreenManager::flagsAnyNonZero()
{
    m_device->store->setContent(kFile, twoGroups(2));
    QVERIFY(manager()->loadData());
    const auto windows = manager()->item(0).windows;
    QCOMPARE(int(windows.size()), 2);
    QVERIFY(windows.begin()->max);
    QVERIFY(windows.begin()->bkg);
    QVERIFY(!windows.begin()->lock);
    // The last field of a record follows the five flags, so reading 9 here, and 7 in the second
    // record, shows that each flag took exactly one byte.
    QCOMPARE(std::next(windows.begin())->rev, 9);
    QCOMPARE(std::next(windows.begin())->source, 7);
    // Written back as 1.
    QCOMPARE(VirtualScreenManager::serialize(manager()->items()), twoGroups(1));
}

void tst_VirtualScreenManager::lookups()
{
    m_device->store->setContent(kFile, twoGroups());
    QVERIFY(manager()->loadData());
    const auto second = manager()->item(2);
    // Group 2 exists without windows, while group 5 does not exist. Both give an empty window
    // list, so only the index, 2 or -1, tells them apart.
    QCOMPARE(second.index, 2);
    QVERIFY(second.windows.empty());
    const auto none = manager()->item(5);
    QCOMPARE(none.index, -1);
    QVERIFY(none.windows.empty());
    QCOMPARE(manager()->item().index, 0);
    QCOMPARE(int(manager()->getWindows().size()), 2);
}

void tst_VirtualScreenManager::setWindows()
{
    m_device->store->setContent(kFile, twoGroups());
    QVERIFY(manager()->loadData());
    QVERIFY(manager()->setWindows({window(0, 0, 0, 0, 1920, 1080)}));
    QCOMPARE(int(manager()->getWindows().size()), 1);
    QVERIFY(manager()->setWindows({}));
    // The group stays in the file with no windows.
    QCOMPARE(manager()->item(0).index, 0);
    // After the header come group 0 with a count of 0 and group 2 with a count of 0. Clearing one
    // group must neither remove its entry nor touch the other group.
    QCOMPARE(m_device->store->content(kFile),
             Bytes().i32(0x20221228).i32(0x01000000).i32(2).i32(0).i32(0).i32(2).i32(0).bytes());
}

void tst_VirtualScreenManager::loadFailure_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<FakeFileStore::ReadMode>("mode");
    QTest::addColumn<DeviceListStatus>("status");
    QTest::addColumn<QString>("message");
    using M = FakeFileStore::ReadMode;
    QTest::newRow("no such file") << QByteArray() << M::Refuse << DeviceListStatus::NoFile << QStringLiteral("获取数据失败！");
    // A valid header with zero groups counts as no file, not as a damaged one.
    QTest::newRow("no group") << Bytes().i32(0x20221228).i32(0x01000000).i32(0).bytes() << M::Whole
                              << DeviceListStatus::NoFile << QStringLiteral("未获取到大屏样式配置数据！");
    QTest::newRow("no answer") << twoGroups() << M::Silent << DeviceListStatus::LinkFailed
                               << QStringLiteral("获取数据失败！");
    // The version must match exactly; a difference of one in its lowest part is enough to refuse
    // the file.
    QTest::newRow("version 1.0.0.1") << twoGroups(1, 0x01000001) << M::Whole << DeviceListStatus::Corrupt
                                     << QStringLiteral("配置文件版本不匹配！");
    QTest::newRow("wrong magic") << twoGroups() << M::WrongMagic << DeviceListStatus::Corrupt << QStringLiteral("数据无效！");
    QTest::newRow("truncated") << twoGroups() << M::Truncated << DeviceListStatus::Corrupt << QStringLiteral("数据无效！");
    // The one group claims 16777216 windows of 45 bytes, but the data ends right after the count.
    // The reader has to notice this instead of trusting the number.
    QTest::newRow("window count beyond the data")
        << Bytes().i32(0x20221228).i32(0x01000000).i32(1).i32(0).i32(0x01000000).bytes() << M::Whole
        << DeviceListStatus::Corrupt << QStringLiteral("数据无效！");
    // The largest signed 32-bit value as group count, with 8 bytes following. Multiplied by even
    // the 8 bytes of an empty group it no longer fits in 32 bits, so a size check done in that
    // width would go wrong.
    QTest::newRow("group count beyond the data")
        << Bytes().i32(0x20221228).i32(0x01000000).i32(0x7fffffff).i32(0).i32(0).bytes() << M::Whole
        << DeviceListStatus::Corrupt << QStringLiteral("数据无效！");
}

void tst_VirtualScreenManager::loadFailure()
{
    QFETCH(QByteArray, content);
    QFETCH(FakeFileStore::ReadMode, mode);
    QFETCH(DeviceListStatus, status);
    QFETCH(QString, message);
    m_device->store->setContent(kFile, content);
    m_device->store->setReadMode(mode, 20);
    LogCapture log;
    QVERIFY(!manager()->loadData());
    QCOMPARE(manager()->lastLoadStatus(), status);
    QVERIFY(manager()->items().empty());
    QVERIFY2(log.contains(message, QtWarningMsg), qPrintable(log.all()));
}

void tst_VirtualScreenManager::noRewriteAfterFailedLoad()
{
    m_device->store->setContent(kFile, twoGroups());
    m_device->store->setReadMode(FakeFileStore::ReadMode::Truncated, 30);
    QVERIFY(!manager()->loadData());
    // The store answers properly again, yet setWindows() must still refuse: the manager knows
    // nothing of the two stored groups, and saving only the new window would erase them.
    m_device->store->setReadMode(FakeFileStore::ReadMode::Whole);
    QVERIFY(!manager()->setWindows({window(0, 0, 0, 0, 100, 100)}));
    QVERIFY(manager()->items().empty());
    QCOMPARE(m_device->store->writeCount(kFile), 0);
    QCOMPARE(m_device->store->content(kFile), twoGroups());
}

void tst_VirtualScreenManager::damagedFileReplacedOnlyWhenAgreed_data()
{
    QTest::addColumn<FakeFileStore::ReadMode>("mode");
    QTest::addColumn<bool>("damaged");
    using M = FakeFileStore::ReadMode;
    QTest::newRow("wrong magic") << M::WrongMagic << true;
    QTest::newRow("other version") << M::WrongVersion << true;
    QTest::newRow("cut short") << M::Truncated << true;
    QTest::newRow("no answer") << M::Silent << false;
}

// A file that was read and found damaged may be replaced once the operator agreed (the page
// asks); a read that was not answered never lets a save through.
void tst_VirtualScreenManager::damagedFileReplacedOnlyWhenAgreed()
{
    QFETCH(FakeFileStore::ReadMode, mode);
    QFETCH(bool, damaged);
    m_device->store->setContent(kFile, twoGroups());
    m_device->store->setReadMode(mode, 30);
    QVERIFY(!manager()->loadData());
    m_device->store->setReadMode(FakeFileStore::ReadMode::Whole);
    // Only content that arrived and was rejected counts as damaged. Without an answer the file may
    // be intact, so that row expects false at each step below.
    QCOMPARE(manager()->isFileDamaged(), damaged);
    QVERIFY(!manager()->setWindows({window(0, 0, 0, 0, 100, 100)}));
    QCOMPARE(m_device->store->writeCount(kFile), 0);

    // The agreement has to be given between the failed load and the save. The write count after
    // both calls is 1, so giving it and saving cause a single write together.
    QCOMPARE(manager()->replaceDamagedFile(), damaged);
    QCOMPARE(manager()->setWindows({window(0, 0, 0, 0, 100, 100)}), damaged);
    QCOMPARE(m_device->store->writeCount(kFile), damaged ? 1 : 0);
    if (!damaged) {
        QCOMPARE(m_device->store->content(kFile), twoGroups());
        return;
    }
    std::set<VirtualScreenManager::SCREEN_GROUP_SPLIT_INFO> stored;
    QCOMPARE(VirtualScreenManager::parse(m_device->store->content(kFile), stored), DeviceListStatus::Loaded);
    // The new file holds only group 0 with its one window. Group 2 of the old file is lost, which
    // is why the replacement needs consent.
    QCOMPARE(int(stored.size()), 1);
    QCOMPARE(int(stored.begin()->windows.size()), 1);
    // The successful save ends the damaged state, and with it the permission: asking again is
    // refused.
    QVERIFY(!manager()->isFileDamaged());
    QVERIFY(!manager()->replaceDamagedFile());
}

void tst_VirtualScreenManager::setWindowsWriteRefused()
{
    m_device->store->setContent(kFile, twoGroups());
    QVERIFY(manager()->loadData());
    m_device->store->setRefuseWrite(true, 0);
    // The call would empty group 0. Because the write fails, both windows must be back in memory,
    // and serializing the items gives the loaded file again.
    QVERIFY(!manager()->setWindows({}));
    QCOMPARE(int(manager()->getWindows().size()), 2);
    QCOMPARE(VirtualScreenManager::serialize(manager()->items()), twoGroups());
}

void tst_VirtualScreenManager::importUnchanged()
{
    // Flag bytes of 2 show that the bytes go out as given, not streamed again.
    QVERIFY(manager()->import(twoGroups(2)));
    QCOMPARE(m_device->store->content(kFile), twoGroups(2));
    QCOMPARE(int(manager()->items().size()), 2);
}

void tst_VirtualScreenManager::importRefused_data()
{
    QTest::addColumn<QByteArray>("data");
    // -2 leaves writes working, so the data itself must be rejected; -1 refuses the upload as a
    // whole and 0 refuses a piece of it.
    QTest::addColumn<int>("refusedPiece");
    QByteArray badMagic = twoGroups();
    badMagic[0] = 0x21;
    QTest::newRow("wrong magic") << badMagic << -2;
    QTest::newRow("wrong version") << twoGroups(1, 0x02000000) << -2;
    // The first window record runs from byte 20 to 65, so 60 bytes end inside it, before its last
    // flag and final integer.
    QTest::newRow("cut short") << twoGroups().left(60) << -2;
    QTest::newRow("upload refused") << twoGroups(2) << -1;
    QTest::newRow("piece refused") << twoGroups(2) << 0;
}

void tst_VirtualScreenManager::importRefused()
{
    QFETCH(QByteArray, data);
    QFETCH(int, refusedPiece);
    // Group 5 does not occur in the imported data. Finding it alone afterwards, in the store and
    // in memory, proves that the refused import replaced neither.
    const QByteArray one = Bytes().i32(0x20221228).i32(0x01000000).i32(1).i32(5).i32(0).bytes();
    m_device->store->setContent(kFile, one);
    QVERIFY(manager()->loadData());
    if (refusedPiece > -2)
        m_device->store->setRefuseWrite(true, refusedPiece);
    QVERIFY(!manager()->import(data));
    QCOMPARE(m_device->store->content(kFile), one);
    QCOMPARE(int(manager()->items().size()), 1);
    QCOMPARE(manager()->items().begin()->index, 5);
}

// A core application is enough for these tests, since they show no windows. The moc include must
// follow the class, which is declared in this source file.
QTEST_GUILESS_MAIN(tst_VirtualScreenManager)
#include "tst_VirtualScreenManager.moc"
