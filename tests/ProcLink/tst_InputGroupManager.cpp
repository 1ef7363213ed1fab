/*
 * Checks how the input group manager loads, edits and writes back its one file, using a fake
 * device whose file store can refuse, cut short or garble transfers. init() connects a new device
 * and clears the manager, which is a singleton and would otherwise keep groups between cases.
 * Cases place bytes in the store, call the manager, then compare its groups, its load status and
 * the bytes and write count in the store. Two rules run through them: a failed load blocks saving
 * until something lifts the block, and a failed write leaves groups and file as they were.
 */
#include "FileStoreFixture.h"
#include "InputGroupManager.h"

using namespace FileStoreFixture;
using LinkFixture::link;

Q_DECLARE_METATYPE(FakeFileStore::ReadMode)
Q_DECLARE_METATYPE(DeviceListStatus)

namespace {

const QString kFile = QStringLiteral("Sg.dat");

NET_SDK::INPUT_GROUP_INFO group(int index, const QString &name, std::set<int> inputs)
{
    NET_SDK::INPUT_GROUP_INFO g;
    g.index = index;
    g.name = name;
    g.inputs = std::move(inputs);
    return g;
}

// Compares field by field, since equality on the set elements need not cover name and inputs.
// QString treats null and empty as equal, so the null state is compared separately; the
// four-iterator std::equal also rejects sets of different size.
bool same(const std::set<NET_SDK::INPUT_GROUP_INFO> &a, const std::set<NET_SDK::INPUT_GROUP_INFO> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto &x, const auto &y) {
        return x.index == y.index && x.name == y.name && x.name.isNull() == y.name.isNull() && x.inputs == y.inputs;
    });
}

// Two groups: 0 "Lobby" {1, 2}, 3 with a null name and no inputs.
QByteArray twoGroups()
{
    // The layout is a leading constant and the group count, then for each group its index, name,
    // input count and inputs, with nothing between groups.
    return Bytes().i32(0x02022588).i32(2)
        .i32(0).text(QStringLiteral("Lobby")).i32(2).i32(1).i32(2)
        .i32(3).text(QString()).i32(0)
        .bytes();
}

} // namespace

// Input groups in "Sg.dat", against the fake's file store.
class tst_InputGroupManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void roundTrip();
    void goldenBytes();
    void duplicatesKeepFirst();
    void loadFailure_data();
    void loadFailure();
    void noRewriteAfterFailedLoad_data();
    void noRewriteAfterFailedLoad();
    void writeAfterAbsentFile();
    void damagedFileReplacedOnlyWhenAgreed_data();
    void damagedFileReplacedOnlyWhenAgreed();
    void bulkReplaceAfterFailedLoad();
    void failedWriteRestores_data();
    void failedWriteRestores();
    void lookups();
    void removeLast();
    void missingIndex();

private:
    InputGroupManager *manager() { return InputGroupManager::getInstance(); }
    void loadTwo();
    std::unique_ptr<Device> m_device;
};

void tst_InputGroupManager::initTestCase()
{
    // The link is shared by all cases, so its timings are set once, before the first device
    // connects.
    link()->setTimings(timings());
}

void tst_InputGroupManager::init()
{
    m_device = std::make_unique<Device>();
    QVERIFY(m_device->connect());
    manager()->clear();
}

void tst_InputGroupManager::cleanup()
{
    // Done here because init() would otherwise build the new device before the assignment
    // destroyed the old one, leaving two alive at once.
    m_device.reset();
}

// Puts groups 0 and 3 in both the store and the manager. A failed check returns from this helper
// only, so the calling case still runs on.
void tst_InputGroupManager::loadTwo()
{
    m_device->store->setContent(kFile, twoGroups());
    QVERIFY(manager()->loadData());
    QCOMPARE(manager()->count(), 2);
}

void tst_InputGroupManager::roundTrip()
{
    m_device->store->setContent(kFile, twoGroups());
    LogCapture log;
    QVERIFY(manager()->loadData());
    QCOMPARE(manager()->lastLoadStatus(), DeviceListStatus::Loaded);
    QVERIFY(log.contains(QStringLiteral("数量："), QtDebugMsg));
    QVERIFY(same(manager()->items(), {group(0, QStringLiteral("Lobby"), {1, 2}), group(3, QString(), {})}));
    QVERIFY(manager()->saveData());
    // A saved file carries 18 zero bytes ahead of the content, and the length in the write command
    // counts them too. The null name of group 3 has to come back as null for these bytes to match.
    QCOMPARE(m_device->store->stored(kFile), QByteArray(18, '\0') + twoGroups());
    QCOMPARE(m_device->fake->commands().last(), QStringLiteral("{File:W,Sg.dat,%1}").arg(18 + twoGroups().size()).toUtf8());
}

void tst_InputGroupManager::goldenBytes()
{
    // Added out of order, written in ascending index order.
    manager()->add(group(3, QString(), {}), false);
    // Adding index 0 twice replaces "Old" {9} with "Lobby" {1, 2}. The false argument keeps each
    // add() in memory, so the file is written by saveData() alone.
    manager()->add(group(0, QStringLiteral("Old"), {9}), false);
    manager()->add(group(0, QStringLiteral("Lobby"), {2, 1}), false);
    QVERIFY(manager()->saveData());
    QCOMPARE(m_device->store->content(kFile), twoGroups());
    manager()->clear();
    QVERIFY(manager()->loadData());
    QCOMPARE(InputGroupManager::serialize(manager()->items()), twoGroups());
}

void tst_InputGroupManager::duplicatesKeepFirst()
{
    // Index 1 occurs twice and the first group lists input 5 twice. Loading keeps the first group
    // and reduces its inputs to {4, 5}, whereas add() lets the later group win.
    const QByteArray content = Bytes().i32(0x02022588).i32(2)
        .i32(1).text(QStringLiteral("first")).i32(3).i32(5).i32(5).i32(4)
        .i32(1).text(QStringLiteral("second")).i32(0)
        .bytes();
    m_device->store->setContent(kFile, content);
    QVERIFY(manager()->loadData());
    QVERIFY(same(manager()->items(), {group(1, QStringLiteral("first"), {4, 5})}));
}

void tst_InputGroupManager::loadFailure_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<FakeFileStore::ReadMode>("mode");
    QTest::addColumn<int>("parameter");
    QTest::addColumn<DeviceListStatus>("status");
    QTest::addColumn<QString>("message");
    using M = FakeFileStore::ReadMode;
    const QByteArray magic = Bytes().i32(0x02022588).bytes();
    QTest::newRow("refused: no such file") << QByteArray() << M::Refuse << 0 << DeviceListStatus::NoFile
                                           << QStringLiteral("获取分组数据失败！");
    // An empty list counts as no file rather than as damage, and so does the negative count below.
    // This matters because saving stays possible after NoFile but not after Corrupt.
    QTest::newRow("no group") << Bytes().i32(0x02022588).i32(0).bytes() << M::Whole << 0 << DeviceListStatus::NoFile
                              << QStringLiteral("未获取到分组数据！");
    QTest::newRow("negative count") << Bytes().i32(0x02022588).i32(-4).bytes() << M::Whole << 0
                                    << DeviceListStatus::NoFile << QStringLiteral("未获取到分组数据！");
    // Zero content bytes log the same text as damaged data, yet the status is NoFile, so the log
    // text alone does not tell the two apart.
    QTest::newRow("header only") << QByteArray() << M::Whole << 0 << DeviceListStatus::NoFile
                                 << QStringLiteral("数据无效！");
    QTest::newRow("no answer") << twoGroups() << M::Silent << 0 << DeviceListStatus::LinkFailed
                               << QStringLiteral("获取分组数据失败！");
    QTest::newRow("wrong magic") << twoGroups() << M::WrongMagic << 0 << DeviceListStatus::Corrupt
                                 << QStringLiteral("数据无效！");
    QTest::newRow("truncated") << twoGroups() << M::Truncated << 3 << DeviceListStatus::Corrupt
                               << QStringLiteral("数据无效！");
    // The count claims 2147483647 groups while a single integer follows. The load must end as
    // Corrupt instead of trusting the count.
    QTest::newRow("count beyond the data") << Bytes().i32(0x02022588).i32(0x7fffffff).i32(0).bytes() << M::Whole << 0
                                           << DeviceListStatus::Corrupt << QStringLiteral("数据无效！");
    // 0x40000000 inputs of 4 bytes each make 2^32 bytes, which wraps to 0 in 32-bit arithmetic, so
    // a size check done in int would let this count through.
    QTest::newRow("input count beyond the data")
        << Bytes().i32(0x02022588).i32(1).i32(0).text(QStringLiteral("g")).i32(0x40000000).i32(1).bytes() << M::Whole
        << 0 << DeviceListStatus::Corrupt << QStringLiteral("数据无效！");
    // The length sits just 15 below the largest int, so adding an offset of 16 or more to it
    // overflows. The bounds check has to hold for that too.
    QTest::newRow("text length beyond the data")
        << Bytes().i32(0x02022588).i32(1).i32(0).i32(0x7ffffff0).i32(0).bytes() << M::Whole << 0
        << DeviceListStatus::Corrupt << QStringLiteral("数据无效！");
}

void tst_InputGroupManager::loadFailure()
{
    QFETCH(QByteArray, content);
    QFETCH(FakeFileStore::ReadMode, mode);
    QFETCH(int, parameter);
    QFETCH(DeviceListStatus, status);
    QFETCH(QString, message);
    // A group left from earlier shows whether a failed load empties the manager: the count must be
    // 0 afterwards, not 1.
    manager()->add(group(7, QStringLiteral("stale"), {1}), false);
    m_device->store->setContent(kFile, content);
    m_device->store->setReadMode(mode, parameter);
    LogCapture log;
    QVERIFY(!manager()->loadData());
    QCOMPARE(manager()->lastLoadStatus(), status);
    QCOMPARE(manager()->count(), 0);
    QVERIFY2(log.contains(message, QtWarningMsg), qPrintable(log.all()));
}

void tst_InputGroupManager::noRewriteAfterFailedLoad_data()
{
    QTest::addColumn<FakeFileStore::ReadMode>("mode");
    QTest::newRow("no answer") << FakeFileStore::ReadMode::Silent;
    QTest::newRow("wrong magic") << FakeFileStore::ReadMode::WrongMagic;
    QTest::newRow("truncated") << FakeFileStore::ReadMode::Truncated;
}

void tst_InputGroupManager::noRewriteAfterFailedLoad()
{
    // A whole-file rewrite after a failed read would drop the groups that
    // could not be read.
    QFETCH(FakeFileStore::ReadMode, mode);
    m_device->store->setContent(kFile, twoGroups());
    m_device->store->setReadMode(mode, 5);
    QVERIFY(!manager()->loadData());
    // The store reads normally again, so the refusals below come from the remembered failed load
    // and not from the device.
    m_device->store->setReadMode(FakeFileStore::ReadMode::Whole);
    // The refused add() must also take its group back out of memory, which the count of 0 checks.
    QVERIFY(!manager()->add(group(manager()->getFreeIndex(), QStringLiteral("New"), {0}), true));
    QCOMPARE(manager()->count(), 0);
    QVERIFY(!manager()->saveData());
    QCOMPARE(m_device->store->writeCount(kFile), 0);
    QCOMPARE(m_device->store->content(kFile), twoGroups());

    // A successful load makes it writable again.
    QVERIFY(manager()->loadData());
    // Groups 0 and 3 are loaded, so the free index is 1 and the count rises to 3. The write count
    // of 1 also shows that none of the refused attempts reached the store.
    QVERIFY(manager()->add(group(manager()->getFreeIndex(), QStringLiteral("New"), {0}), true));
    QCOMPARE(manager()->count(), 3);
    QCOMPARE(m_device->store->writeCount(kFile), 1);
}

void tst_InputGroupManager::writeAfterAbsentFile()
{
    // Nothing was stored, so the load fails, but there is also nothing a rewrite could lose. The
    // following add() is therefore allowed and gets index 0.
    QVERIFY(!manager()->loadData());
    QCOMPARE(manager()->lastLoadStatus(), DeviceListStatus::NoFile);
    QVERIFY(manager()->add(group(manager()->getFreeIndex(), QStringLiteral("First"), {}), true));
    QCOMPARE(m_device->store->content(kFile),
             Bytes().i32(0x02022588).i32(1).i32(0).text(QStringLiteral("First")).i32(0).bytes());
}

void tst_InputGroupManager::damagedFileReplacedOnlyWhenAgreed_data()
{
    QTest::addColumn<FakeFileStore::ReadMode>("mode");
    QTest::addColumn<bool>("damaged");
    QTest::newRow("wrong magic") << FakeFileStore::ReadMode::WrongMagic << true;
    QTest::newRow("cut short") << FakeFileStore::ReadMode::Truncated << true;
    QTest::newRow("no answer") << FakeFileStore::ReadMode::Silent << false;
}

// A file that was read and found damaged may be replaced once the operator agreed (the page
// asks); a read that was not answered never lets a save through.
void tst_InputGroupManager::damagedFileReplacedOnlyWhenAgreed()
{
    QFETCH(FakeFileStore::ReadMode, mode);
    QFETCH(bool, damaged);
    m_device->store->setContent(kFile, twoGroups());
    m_device->store->setReadMode(mode, 5);
    QVERIFY(!manager()->loadData());
    m_device->store->setReadMode(FakeFileStore::ReadMode::Whole);
    // Only a file that was read and found bad is reported as damaged. An unanswered read says
    // nothing about the content, which may be intact.
    QCOMPARE(manager()->isFileDamaged(), damaged);
    const NET_SDK::INPUT_GROUP_INFO fresh = group(0, QStringLiteral("Fresh"), {2});
    QVERIFY(!manager()->add(fresh, true));
    QCOMPARE(m_device->store->writeCount(kFile), 0);

    // Returns true only if there is a damaged file to release, and by itself writes nothing: the
    // store changes with the add() that follows.
    QCOMPARE(manager()->replaceDamagedFile(), damaged);
    QCOMPARE(manager()->add(fresh, true), damaged);
    QCOMPARE(m_device->store->writeCount(kFile), damaged ? 1 : 0);
    if (!damaged) {
        QCOMPARE(manager()->count(), 0);
        QCOMPARE(m_device->store->content(kFile), twoGroups());
        return;
    }
    QCOMPARE(m_device->store->content(kFile), InputGroupManager::serialize({fresh}));
    // The successful save ends the damaged state, so the permission is used up and asking again
    // returns false.
    QVERIFY(!manager()->isFileDamaged());
    QVERIFY(!manager()->replaceDamagedFile());
}

void tst_InputGroupManager::bulkReplaceAfterFailedLoad()
{
    m_device->store->setContent(kFile, twoGroups());
    m_device->store->setReadMode(FakeFileStore::ReadMode::WrongMagic);
    QVERIFY(!manager()->loadData());
    // Clearing first and adding without saving marks a deliberate replacement of the whole list,
    // and saveData() then goes through although the load failed. In noRewriteAfterFailedLoad() the
    // same save without this clear() is refused.
    manager()->clear();
    manager()->add(group(5, QStringLiteral("Restored"), {1}), false);
    QVERIFY(manager()->saveData());
    QCOMPARE(m_device->store->writeCount(kFile), 1);
}

void tst_InputGroupManager::failedWriteRestores_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("refusedPiece");
    // A piece of -1 makes the store refuse the write command itself, while 0 lets the command pass
    // and refuses a piece of the data. The groups must be restored in both cases.
    QTest::newRow("remove, command refused") << "remove" << -1;
    QTest::newRow("remove, piece refused") << "remove" << 0;
    QTest::newRow("modify, command refused") << "modify" << -1;
    QTest::newRow("add, command refused") << "add" << -1;
    QTest::newRow("add replacing, piece refused") << "replace" << 0;
}

void tst_InputGroupManager::failedWriteRestores()
{
    QFETCH(QString, operation);
    QFETCH(int, refusedPiece);
    loadTwo();
    // Plain auto makes this a copy even if items() returns a reference, so the edits below cannot
    // change what the result is compared with.
    const auto before = manager()->items();
    m_device->store->setRefuseWrite(true, refusedPiece);
    bool result = true;
    if (operation == QLatin1String("remove"))
        result = manager()->remove(0);
    else if (operation == QLatin1String("modify"))
        result = manager()->modify(3, group(3, QStringLiteral("Renamed"), {8}));
    else if (operation == QLatin1String("add"))
        result = manager()->add(group(1, QStringLiteral("New"), {}), true);
    else
        result = manager()->add(group(0, QStringLiteral("Replaced"), {}), true);
    QVERIFY(!result);
    // The whole list is compared, because a replaced or renamed group must return with its old
    // name and inputs, which a count would not reveal.
    QVERIFY(same(manager()->items(), before));
    QCOMPARE(m_device->store->content(kFile), twoGroups());
}

void tst_InputGroupManager::lookups()
{
    loadTwo();
    // The smallest unused index is given out, so the gap between 0 and 3 is filled before anything
    // after 3.
    QCOMPARE(manager()->getFreeIndex(), 1);
    QCOMPARE(manager()->name(0), QStringLiteral("Lobby"));
    QVERIFY(manager()->name(1).isEmpty());
    QCOMPARE(manager()->item(QStringLiteral("Lobby")).index, 0);
    // Names are matched by case. A miss is reported as a group with index -1 and empty fields, so
    // callers test the index.
    QCOMPARE(manager()->item(QStringLiteral("lobby")).index, -1);
    const NET_SDK::INPUT_GROUP_INFO none = manager()->item(42);
    QCOMPARE(none.index, -1);
    QVERIFY(none.name.isEmpty());
    QVERIFY(none.inputs.empty());
    manager()->clear();
    QCOMPARE(manager()->getFreeIndex(), 0);
}

void tst_InputGroupManager::removeLast()
{
    loadTwo();
    QVERIFY(manager()->remove(0));
    QVERIFY(manager()->remove(3));
    // Removing the last group writes a file with a count of 0 rather than deleting it. Loading
    // that file returns false, with the same warning as the "no group" row above.
    QCOMPARE(m_device->store->content(kFile), Bytes().i32(0x02022588).i32(0).bytes());
    LogCapture log;
    QVERIFY(!manager()->loadData());
    QVERIFY(log.contains(QStringLiteral("未获取到分组数据！"), QtWarningMsg));
    QCOMPARE(manager()->count(), 0);
}

void tst_InputGroupManager::missingIndex()
{
    loadTwo();
    // Drops the traffic from loadTwo(), so that the final check sees only what the refused calls
    // sent.
    m_device->fake->clearReceived();
    QVERIFY(!manager()->remove(1));
    QVERIFY(!manager()->modify(1, group(1, QStringLiteral("x"), {})));
    // A new index held by another group is refused instead of dropping one of them.
    QVERIFY(!manager()->modify(0, group(3, QStringLiteral("x"), {})));
    QCOMPARE(manager()->count(), 2);
    // The refusals are decided from the groups in memory, before any request goes to the device.
    QVERIFY(m_device->fake->requests().isEmpty());
}

// This variant creates a QCoreApplication, so the cases run without a display. The .moc include
// after it is needed because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_InputGroupManager)
#include "tst_InputGroupManager.moc"
