/*
 * Runs the user manager against a fake device: account files are put into the device's store, the
 * manager reads or writes them over the link, and the tests compare its answers, the stored bytes
 * and the captured log. Most expected files are built field by field with the fixture's Bytes
 * rather than with the manager's own serializer, so a change of format on the manager's side shows
 * up as a difference. The manager and the link outlive a single test, while the device is built
 * anew each time, so init() must connect it and empty the manager before a test body runs. Rows
 * for the table-driven tests come from the function of the same name ending in _data.
 */
#include "FileStoreFixture.h"
#include "UserManager.h"

using namespace FileStoreFixture;
using LinkFixture::link;

// The test tables carry these enums through QVariant, which needs them declared as metatypes, and
// the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(FakeFileStore::ReadMode)
Q_DECLARE_METATYPE(DeviceListStatus)

namespace {

const QString kFile = QStringLiteral("User.dat");
const QString kSecret = QStringLiteral("Tr0ub4dor&3");

// Builds a record whose fields differ from one index to the next. Flag 0 is the enabled state that
// verify() depends on; of the others, 3, 6, 9, 12 and 15 are false, so the pattern is uneven and a
// shifted or skipped flag is noticed by same().
NET_SDK::USER_INFO account(int index, const QString &name, const QString &password, bool enabled = true)
{
    NET_SDK::USER_INFO u;
    u.index = index;
    u.name = name;
    u.password = password;
    u.comment = QStringLiteral("c%1").arg(index);
    u.flags[0] = enabled;
    for (int f = 1; f < 16; ++f)
        u.flags[f] = (f % 3) != 0;
    return u;
}

// Appends one account in file order: index, name, password, comment, then 16 flag bytes. The order
// is the format under test, so it must change only together with the manager's. Returning the same
// Bytes allows chaining.
Bytes &writeAccount(Bytes &b, const NET_SDK::USER_INFO &u)
{
    b.i32(u.index).text(u.name).text(u.password).text(u.comment);
    for (const bool f : u.flags)
        b.flag(f ? 1 : 0);
    return b;
}

// Builds a whole account file: a fixed leading number and the account count, four bytes each, then
// the records in the order given. Nothing is sorted here, so callers must list accounts by
// ascending index to match what the manager saves.
QByteArray file(const QList<NET_SDK::USER_INFO> &users)
{
    Bytes b;
    b.i32(0x02022588).i32(users.size());
    for (const auto &u : users)
        writeAccount(b, u);
    return b.bytes();
}

// Compares every field that account() sets. The three-iterator std::equal relies on both flag
// arrays having the same length, which the shared type guarantees.
bool same(const NET_SDK::USER_INFO &a, const NET_SDK::USER_INFO &b)
{
    return a.index == b.index && a.name == b.name && a.password == b.password && a.comment == b.comment
        && std::equal(std::begin(a.flags), std::end(a.flags), std::begin(b.flags));
}

} // namespace

// Operator accounts in "User.dat", verification and the current account.
class tst_UserManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void roundTrip();
    void ascendingOrder();
    void flagBytes();
    void loadFailure_data();
    void loadFailure();
    void defaultAccountOnlyWhenAbsent_data();
    void defaultAccountOnlyWhenAbsent();
    void verify_data();
    void verify();
    void addReplacesByName();
    void addIndexClash();
    void failedWriteRestores();
    void currentFollowsItsStoredChanges();
    void lookups();
    void passwordNeverLogged();
    void passwordAtPieceStart();

private:
    // The same instance serves every test, so whatever a test leaves in it would reach the next
    // one without the reset in init().
    UserManager *manager() { return UserManager::getInstance(); }
    std::unique_ptr<Device> m_device;
};

void tst_UserManager::initTestCase()
{
    link()->setTimings(timings());
}

// The manager keeps its accounts and its current account between tests and between data rows. Both
// are reset separately here, the current one to a default record with index -1, which verify()
// relies on when it checks that a failed login changed nothing.
void tst_UserManager::init()
{
    m_device = std::make_unique<Device>();
    QVERIFY(m_device->connect());
    manager()->clear();
    manager()->setCurrent(NET_SDK::USER_INFO());
}

void tst_UserManager::cleanup()
{
    // Destroying the device here means the old one is gone before init() builds the next.
    // Assigning over it in init() would construct the new device while the old one still existed.
    m_device.reset();
}

void tst_UserManager::roundTrip()
{
    // The gap between indexes 0 and 2, the non-ASCII texts and the disabled second account make
    // sure that positions, text encoding and flag 0 all survive the trip.
    const QList<NET_SDK::USER_INFO> users{account(0, QStringLiteral("admin"), kSecret),
                                          account(2, QStringLiteral("操作员"), QStringLiteral("密码"), false)};
    m_device->store->setContent(kFile, file(users));
    QVERIFY(manager()->loadData());
    QCOMPARE(manager()->count(), 2);
    QVERIFY(same(manager()->getUserInfo(2), users.at(1)));
    QVERIFY(manager()->saveData());
    // What the store received starts with 18 zero bytes ahead of the account data. stored()
    // includes them, whereas content() is compared with the bare file in other tests.
    QCOMPARE(m_device->store->stored(kFile), QByteArray(18, '\0') + file(users));
}

void tst_UserManager::ascendingOrder()
{
    // Index 5 goes in before index 1, so the expected file shows that saving follows the index and
    // not the order of adding. Nothing is loaded first: saving accounts added to an emptied
    // manager must work too.
    manager()->addUser(account(5, QStringLiteral("e"), QStringLiteral("p5")), false);
    manager()->addUser(account(1, QStringLiteral("a"), QStringLiteral("p1")), false);
    QVERIFY(manager()->saveData());
    QCOMPARE(m_device->store->content(kFile),
             file({account(1, QStringLiteral("a"), QStringLiteral("p1")), account(5, QStringLiteral("e"), QStringLiteral("p5"))}));
}

void tst_UserManager::flagBytes()
{
    // One byte a flag; any non-zero byte reads as true. Null texts stay null.
    NET_SDK::USER_INFO u;
    u.index = 0;
    Bytes b;
    b.i32(0x02022588).i32(1).i32(0).text(QString()).text(QString()).text(QString());
    // Flag 3 is the only zero byte. The others are 2, not 1, so a reader that compared with 1
    // would fail here.
    for (int f = 0; f < 16; ++f)
        b.flag(f == 3 ? 0 : 2);
    m_device->store->setContent(kFile, b.bytes());
    QVERIFY(manager()->loadData());
    const NET_SDK::USER_INFO read = manager()->getUserInfo(0);
    QVERIFY(read.name.isNull());
    for (int f = 0; f < 16; ++f)
        QCOMPARE(read.flags[f], f != 3);
    // Leading number 4, count 4, index 4, three null texts of 4 bytes each and 16 flags make 40
    // bytes. A null text therefore costs only its length field.
    QCOMPARE(UserManager::serialize(manager()->getAllUser()).size(), 4 + 4 + 4 + 12 + 16);
}

void tst_UserManager::loadFailure_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<FakeFileStore::ReadMode>("mode");
    QTest::addColumn<DeviceListStatus>("status");
    QTest::addColumn<QString>("message");
    using M = FakeFileStore::ReadMode;
    const QByteArray one = file({account(0, QStringLiteral("admin"), kSecret)});
    // A refused read and an unanswered one log the same message, so only the status separates
    // them. That difference matters in defaultAccountOnlyWhenAbsent(), where one allows a write
    // and the other forbids it.
    QTest::newRow("no such file") << QByteArray() << M::Refuse << DeviceListStatus::NoFile
                                  << QStringLiteral("获取用户数据失败！");
    // A well-formed file with a count of zero is reported like an absent one, with its own
    // message.
    QTest::newRow("no account") << file({}) << M::Whole << DeviceListStatus::NoFile
                                << QStringLiteral("未获取到有效的用户！");
    QTest::newRow("no answer") << one << M::Silent << DeviceListStatus::LinkFailed
                               << QStringLiteral("获取用户数据失败！");
    QTest::newRow("wrong magic") << one << M::WrongMagic << DeviceListStatus::Corrupt << QStringLiteral("数据无效！");
    QTest::newRow("truncated") << one << M::Truncated << DeviceListStatus::Corrupt << QStringLiteral("数据无效！");
    // mid(8) drops the original leading number and count, leaving one real record behind a claimed
    // count of 1000000. The load has to fail as a whole instead of keeping the one readable
    // account.
    QTest::newRow("count beyond the data") << Bytes().i32(0x02022588).i32(1000000).bytes() + one.mid(8) << M::Whole
                                           << DeviceListStatus::Corrupt << QStringLiteral("数据无效！");
}

void tst_UserManager::loadFailure()
{
    QFETCH(QByteArray, content);
    QFETCH(FakeFileStore::ReadMode, mode);
    QFETCH(DeviceListStatus, status);
    QFETCH(QString, message);
    m_device->store->setContent(kFile, content);
    m_device->store->setReadMode(mode, 7);
    // The capture starts after the store is prepared, so the message looked for comes from the
    // load itself.
    LogCapture log;
    QVERIFY(!manager()->loadData());
    QCOMPARE(manager()->lastLoadStatus(), status);
    QCOMPARE(manager()->count(), 0);
    QVERIFY2(log.contains(message, QtWarningMsg), qPrintable(log.all()));
}

void tst_UserManager::defaultAccountOnlyWhenAbsent_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<FakeFileStore::ReadMode>("mode");
    QTest::addColumn<bool>("written");
    using M = FakeFileStore::ReadMode;
    QTest::newRow("absent file") << false << M::Whole << true;
    // A file exists in the store here, but the device refuses to hand it over. The manager cannot
    // tell this from an absent file, so the default account does overwrite it.
    QTest::newRow("refused read") << true << M::Refuse << true;
    QTest::newRow("no answer") << true << M::Silent << false;
    QTest::newRow("wrong magic") << true << M::WrongMagic << false;
    QTest::newRow("truncated") << true << M::Truncated << false;
}

void tst_UserManager::defaultAccountOnlyWhenAbsent()
{
    // The login's sequence: load; when that fails, add the default account
    // with save. Only an absent file may be replaced by it.
    QFETCH(bool, present);
    QFETCH(FakeFileStore::ReadMode, mode);
    QFETCH(bool, written);
    const QByteArray existing = file({account(0, QStringLiteral("admin"), kSecret), account(1, QStringLiteral("op"), QStringLiteral("x"))});
    if (present)
        m_device->store->setContent(kFile, existing);
    m_device->store->setReadMode(mode, 9);
    QVERIFY(!manager()->loadData());
    // Reads work again from here on, so the outcome of addUser() depends on what the failed load
    // left behind in the manager and not on a store that still misbehaves.
    m_device->store->setReadMode(FakeFileStore::ReadMode::Whole);
    NET_SDK::USER_INFO def;
    def.index = 0;
    def.name = QStringLiteral("admin");
    def.password = QStringLiteral("admin");
    QCOMPARE(manager()->addUser(def, true), written);
    QCOMPARE(m_device->store->writeCount(kFile), written ? 1 : 0);
    if (written) {
        QCOMPARE(m_device->store->content(kFile), file({def}));
        QCOMPARE(manager()->count(), 1);
    } else {
        // When the save is not allowed, the add must leave no trace on either side: the two stored
        // accounts remain and the manager stays empty, without the default account.
        QCOMPARE(m_device->store->content(kFile), existing);
        QCOMPARE(manager()->count(), 0);
    }
}

void tst_UserManager::verify_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("message");
    QTest::newRow("right") << "admin" << kSecret << true << QString();
    // An empty message column means that the log must stay completely empty. A name that is not
    // found, including one that differs only in case, fails silently, while a known name with a
    // bad password gives a warning.
    QTest::newRow("unknown name") << "nobody" << kSecret << false << QString();
    QTest::newRow("name in other case") << "Admin" << kSecret << false << QString();
    QTest::newRow("wrong password") << "admin" << "tr0ub4dor&3" << false << QStringLiteral("用户名或者密码错误！");
    QTest::newRow("password with a blank") << "admin" << kSecret + QLatin1Char(' ') << false
                                           << QStringLiteral("用户名或者密码错误！");
    QTest::newRow("empty password") << "admin" << "" << false << QStringLiteral("用户名或者密码错误！");
    // The password is right here, so the refusal comes from flag 0 alone and has its own message.
    QTest::newRow("disabled account") << "off" << "pw" << false << QStringLiteral("该用户不可用！");
}

void tst_UserManager::verify()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(bool, result);
    QFETCH(QString, message);
    m_device->store->setContent(kFile, file({account(0, QStringLiteral("admin"), kSecret),
                                             account(4, QStringLiteral("off"), QStringLiteral("pw"), false)}));
    QVERIFY(manager()->loadData());
    // Only name and password are filled in, as a login form would do. After success the current
    // account must equal the stored record with its index, comment and flags, not this typed one.
    NET_SDK::USER_INFO typed;
    typed.name = name;
    typed.password = password;
    LogCapture log;
    QCOMPARE(manager()->verify(typed), result);
    if (message.isEmpty())
        QVERIFY2(log.entries().isEmpty(), qPrintable(log.all()));
    else
        QVERIFY(log.contains(message, QtWarningMsg));
    const NET_SDK::USER_INFO current = manager()->getCurrent();
    if (result) {
        QVERIFY(same(current, account(0, QStringLiteral("admin"), kSecret)));
    } else {
        QCOMPARE(current.index, -1);
        // Flag 15 is true in a default record but false in those from account(), since 15 is
        // divisible by 3. This catches flags copied from the stored account although the login
        // failed.
        QVERIFY(current.flags[15]);
    }
}

void tst_UserManager::addReplacesByName()
{
    manager()->addUser(account(0, QStringLiteral("admin"), QStringLiteral("a")), false);
    manager()->addUser(account(1, QStringLiteral("op"), QStringLiteral("b")), false);
    // The name decides which account is replaced, so "op" moves from index 1 to 6 and the count
    // stays 2. With 0 and 6 taken, the lowest free index is 1 again.
    QVERIFY(manager()->addUser(account(6, QStringLiteral("op"), QStringLiteral("c")), false));
    QCOMPARE(manager()->count(), 2);
    QCOMPARE(manager()->getUserInfo(QStringLiteral("op")).index, 6);
    QCOMPARE(manager()->getFreeIndex(), 1);
}

void tst_UserManager::addIndexClash()
{
    // An index held by an account of another name: neither account is lost.
    manager()->addUser(account(0, QStringLiteral("admin"), QStringLiteral("a")), false);
    manager()->addUser(account(1, QStringLiteral("op"), QStringLiteral("b")), false);
    // Accepting this would put "op" on the index of "admin". The refusal must come before the old
    // "op" is taken out, or the account at index 1 would be gone.
    QVERIFY(!manager()->addUser(account(0, QStringLiteral("op"), QStringLiteral("c")), false));
    QCOMPARE(manager()->getUserName(0), QStringLiteral("admin"));
    QCOMPARE(manager()->getUserInfo(1).password, QStringLiteral("b"));
}

void tst_UserManager::failedWriteRestores()
{
    const QByteArray two = file({account(0, QStringLiteral("admin"), kSecret), account(1, QStringLiteral("op"), QStringLiteral("x"))});
    m_device->store->setContent(kFile, two);
    QVERIFY(manager()->loadData());
    // remove() and modify() store at once, and addUser() does so when its last argument is true.
    // With writes refused, each must undo its change in memory, so that manager and device still
    // agree on the two accounts.
    m_device->store->setRefuseWrite(true);
    QVERIFY(!manager()->remove(1));
    QVERIFY(!manager()->modify(0, account(0, QStringLiteral("admin"), QStringLiteral("new"))));
    QVERIFY(!manager()->addUser(account(2, QStringLiteral("third"), QStringLiteral("y")), true));
    QCOMPARE(manager()->count(), 2);
    QCOMPARE(manager()->getUserInfo(0).password, kSecret);
    QCOMPARE(manager()->getUserName(1), QStringLiteral("op"));
    QCOMPARE(m_device->store->content(kFile), two);
    m_device->store->setRefuseWrite(false);
    // The same removal succeeds once writes are accepted, which shows that the earlier refusal
    // left account 1 in a usable state.
    QVERIFY(manager()->remove(1));
    QCOMPARE(m_device->store->content(kFile), file({account(0, QStringLiteral("admin"), kSecret)}));
}

// The logged-in account's own stored changes reach getCurrent() at once; changes of other
// accounts, refused writes and unsaved additions do not.
void tst_UserManager::currentFollowsItsStoredChanges()
{
    m_device->store->setContent(
        kFile,
        file({account(0, QStringLiteral("admin"), kSecret), account(1, QStringLiteral("op"), QStringLiteral("x"))}));
    QVERIFY(manager()->loadData());
    NET_SDK::USER_INFO typed;
    typed.name = QStringLiteral("op");
    typed.password = QStringLiteral("x");
    // A successful verify() makes "op" the current account, and the checks below depend on that.
    QVERIFY(manager()->verify(typed));

    NET_SDK::USER_INFO changed = account(1, QStringLiteral("op"), QStringLiteral("new1"));
    QVERIFY(manager()->modify(1, changed));
    QVERIFY(same(manager()->getCurrent(), changed));
    QVERIFY(manager()->modify(0, account(0, QStringLiteral("admin"), QStringLiteral("other"))));
    QVERIFY(same(manager()->getCurrent(), changed));

    m_device->store->setRefuseWrite(true);
    QVERIFY(!manager()->modify(1, account(1, QStringLiteral("op"), QStringLiteral("refused"))));
    QVERIFY(!manager()->addUser(account(1, QStringLiteral("op"), QStringLiteral("refused")), true));
    QVERIFY(same(manager()->getCurrent(), changed));
    m_device->store->setRefuseWrite(false);

    NET_SDK::USER_INFO edited = changed;
    edited.comment = QStringLiteral("edited");
    // Adding under an existing name with saving counts as a stored change, so the current account
    // takes the new comment. The later add without saving also returns true, yet must leave the
    // current account as it is.
    QVERIFY(manager()->addUser(edited, true));
    QVERIFY(same(manager()->getCurrent(), edited));
    QVERIFY(manager()->addUser(account(1, QStringLiteral("op"), QStringLiteral("unsaved")), false));
    QVERIFY(same(manager()->getCurrent(), edited));
}

void tst_UserManager::lookups()
{
    manager()->addUser(account(0, QStringLiteral("a"), QStringLiteral("1")), false);
    manager()->addUser(account(1, QStringLiteral("b"), QStringLiteral("2")), false);
    manager()->addUser(account(3, QStringLiteral("c"), QStringLiteral("3")), false);
    // Indexes 0, 1 and 3 are taken, so the first gap is 2, not the 4 after the highest.
    QCOMPARE(manager()->getFreeIndex(), 2);
    const NET_SDK::USER_INFO none = manager()->getUserInfo(QStringLiteral("zz"));
    // An unknown name yields a default record whose flags are all true. Callers must test the
    // index for -1, because the flags alone look like an account with full rights.
    QCOMPARE(none.index, -1);
    QVERIFY(none.name.isEmpty());
    for (const bool f : none.flags)
        QVERIFY(f);
    QVERIFY(manager()->getUserName(2).isEmpty());
    QVERIFY(!manager()->remove(2));
    QVERIFY(!manager()->modify(2, account(2, QStringLiteral("x"), QStringLiteral("x"))));
    // The adds above do not save, and remove() and modify() find nothing at index 2, so no request
    // may have gone to the device.
    QVERIFY(m_device->fake->requests().isEmpty());
}

void tst_UserManager::passwordNeverLogged()
{
    // Passwords cross the link inside the file's pieces only; no log line
    // carries them, whatever the piece boundaries.
    QList<NET_SDK::USER_INFO> users;
    // With their lengths these accounts take 2980 bytes; 8 for the file header and 18 in front
    // make 3006, which is three pieces of at most 1024 bytes. Passwords thus fall at many
    // different offsets, and the number at the end keeps them distinct.
    for (int i = 0; i < 40; ++i)
        users.append(account(i, QStringLiteral("user%1").arg(i), kSecret + QString::number(i)));
    LogCapture log;
    for (const auto &u : users)
        manager()->addUser(u, false);
    QVERIFY(manager()->saveData());
    QVERIFY(manager()->loadData());
    NET_SDK::USER_INFO typed;
    typed.name = QStringLiteral("user3");
    typed.password = QStringLiteral("wrong");
    QVERIFY(!manager()->verify(typed));
    typed.password = kSecret + QLatin1Char('3');
    QVERIFY(manager()->verify(typed));
    // This guards against an empty proof: without several logged sends, the absence of the
    // password would show nothing. The last check looks for the first few characters only, in case
    // a line carries just part of it.
    QVERIFY(log.count(QStringLiteral("send data size")) > 2);
    QVERIFY2(!log.all().contains(kSecret), qPrintable(log.all()));
    QVERIFY(!log.all().contains(QStringLiteral("Tr0ub")));
}

void tst_UserManager::passwordAtPieceStart()
{
    // A piece that begins with a brace still goes as payload, logged by size
    // only: here the second piece starts inside a password whose UTF-16 bytes
    // hold no NUL (U+7B14 is the bytes 7B 14, a brace and a control byte).
    NET_SDK::USER_INFO u = account(0, QString(493, QLatin1Char('n')), QString::fromUtf8("笔笔笔笔"));
    u.comment = QString();
    manager()->addUser(u, false);
    const QByteArray stored = QByteArray(18, '\0') + UserManager::serialize(manager()->getAllUser());
    QCOMPARE(stored.mid(1024, 8), QByteArray::fromHex("7b147b147b147b14"));
    LogCapture log;
    QVERIFY(manager()->saveData());
    // The second piece holds 8 password bytes, 4 for the null comment and 16 flags, hence 28.
    QVERIFY(log.contains(QStringLiteral("file piece at 1024, 28 bytes"), QtDebugMsg));
    for (const LogCapture::Entry &e : log.entries()) {
        if (e.text.startsWith(QLatin1String("send data size")))
            QVERIFY2(e.text.contains(QLatin1String("[payload]")) || e.text.contains(QLatin1String("{File:W,User.dat")),
                     qPrintable(e.text));
    }
    // The link's debug messages are back on afterwards.
    QVERIFY(manager()->loadData());
    QVERIFY(log.contains(QStringLiteral("content = {File:R,User.dat}"), QtDebugMsg));
    QCOMPARE(manager()->getUserInfo(0).password, QString::fromUtf8("笔笔笔笔"));
    QCOMPARE(m_device->store->stored(kFile), stored);
}

// Runs the tests with a core application only, so no display is needed. The moc file is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_UserManager)
#include "tst_UserManager.moc"
