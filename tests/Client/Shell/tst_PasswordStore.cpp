// Remembered password, run twice by ctest: once without any credential store (no session bus:
// the encrypted-file form) and once inside a private D-Bus session with a real secret service
// (gnome-keyring), where TESSELLON_EXPECT_KEYCHAIN is set. Neither form leaves the password in
// the settings or the log. The store's module is opened on first use; without it nothing is
// remembered and nothing breaks.
#include "LogCapture.h"
#include "Shell/PasswordStore.h"

#include <qt5keychain/keychain.h>

#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QtTest>

#include <sys/stat.h>

namespace {

// A fresh object for each call, returned without a copy since QSettings cannot be copied. Objects
// with the same two names share their values within the process, so a test sees what PasswordStore
// has just written.
QSettings store()
{
    return QSettings(QStringLiteral("zq"), QStringLiteral("Tessellon"));
}

// Gives an empty string both for a missing entry and for an empty one; clearForgetsBoth() tells
// them apart with contains().
QString storedPwd()
{
    return store().value(QStringLiteral("User/pwd")).toString();
}

// The raw file, so that a password written under any key would be found.
QByteArray settingsFileBytes()
{
    QFile file(store().fileName());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the credential store itself holds for the entry (empty and false when nothing).
bool storeHolds(QString *password)
{
    QKeychain::ReadPasswordJob job(QString::fromLatin1(PasswordStore::kService));
    // The job lives on the stack; by default it would delete itself after finishing.
    job.setAutoDelete(false);
    job.setKey(QString::fromLatin1(PasswordStore::kKey));
    QEventLoop loop;
    // Jobs answer asynchronously. The local loop makes the helper wait, and is connected before
    // the start so that the answer cannot be missed.
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    *password = job.textData();
    return job.error() == QKeychain::NoError;
}

// Looks for the name in the kernel's list of files mapped into this process, which shows a loaded
// library without asking the code that loads it.
bool mapped(const QByteArray &library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

} // namespace

class tst_PasswordStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void roundTrip_data();
    void roundTrip();
    void clearForgetsBoth();
    void nothingRemembered();
    void clearTextValueIsNeverUsed();
    void tamperedValueGivesNothing();
    void keyFileForOwnerOnly();
    void looseKeyFileIsNotTrusted();
    void withoutModule();
    void withoutModuleChild();

private:
    // Set once in initTestCase(); selects which of the two forms the tests expect.
    bool m_expectStore = false;
};

void tst_PasswordStore::initTestCase()
{
    // Nothing so far needed the credential store: its module is not open yet.
    QVERIFY(!mapped("libPasswordVault"));
    // Read after the check above and before init() first calls PasswordStore. Without the
    // variable, an inherited session bus address is dropped, so that a run started from a desktop
    // session also expects the encrypted file.
    m_expectStore = qEnvironmentVariableIsSet("TESSELLON_EXPECT_KEYCHAIN");
    if (!m_expectStore)
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
}

// Runs before each row. PasswordStore::clear() comes first because it empties the credential store
// but leaves an empty User/pwd entry behind; clearing the settings then removes that too, and the
// key file goes last.
void tst_PasswordStore::init()
{
    PasswordStore::clear();
    QSettings s = store();
    s.clear();
    s.sync();
    QFile::remove(PasswordStore::keyFilePath());
}

void tst_PasswordStore::roundTrip_data()
{
    QTest::addColumn<QString>("password");
    QTest::newRow("digits") << QStringLiteral("917");
    QTest::newRow("sixteen characters") << QStringLiteral("Ab3$Ab3$Ab3$Ab3$");
    // Six characters but ten bytes in UTF-8, so a length counted in characters would cut it short.
    QTest::newRow("non-ascii") << QStringLiteral("密码pa55");
}

void tst_PasswordStore::roundTrip()
{
    QFETCH(QString, password);

    // Created before save(), so that the messages of both save() and load() fall within its
    // lifetime.
    LogCapture log;
    const PasswordStore::Where where = PasswordStore::save(password);
    QCOMPARE(where, m_expectStore ? PasswordStore::Where::CredentialStore : PasswordStore::Where::EncryptedFile);
    QCOMPARE(PasswordStore::load(), password);

    const QString pwd = storedPwd();
    // The entry is filled in both forms, even when the password itself is in the credential store.
    QVERIFY(!pwd.isEmpty());
    QVERIFY(!pwd.contains(password));
    QVERIFY(!settingsFileBytes().contains(password.toUtf8()));
    for (const LogCapture::Entry &e : log.entries())
        QVERIFY2(!e.text.contains(password), qPrintable(e.text));

    QString inStore;
    // Also checks the other direction: in the encrypted-file form nothing may have reached a
    // credential store.
    QCOMPARE(storeHolds(&inStore), m_expectStore);
    if (m_expectStore) {
        QCOMPARE(inStore, password);
        QVERIFY(!QFile::exists(PasswordStore::keyFilePath()));
    } else {
        QVERIFY(QFile::exists(PasswordStore::keyFilePath()));
        // The key file holds the key only.
        QFile key(PasswordStore::keyFilePath());
        QVERIFY(key.open(QIODevice::ReadOnly));
        QVERIFY(!key.readAll().contains(password.toUtf8()));
    }
}

// Forgetting empties the settings entry but keeps its key, and removes the entry in the credential
// store. It runs in both forms, so the save only has to land somewhere.
void tst_PasswordStore::clearForgetsBoth()
{
    QVERIFY(PasswordStore::save(QStringLiteral("917")) != PasswordStore::Where::Nowhere);
    PasswordStore::clear();
    QVERIFY(PasswordStore::load().isEmpty());
    QVERIFY(store().contains(QStringLiteral("User/pwd")));
    QVERIFY(storedPwd().isEmpty());
    QString inStore;
    QVERIFY(!storeHolds(&inStore));
    QVERIFY(inStore.isEmpty());
}

void tst_PasswordStore::nothingRemembered()
{
    QVERIFY(PasswordStore::load().isEmpty());
}

// A value without the "enc1:" prefix is not taken for a password, even if it would read as one.
void tst_PasswordStore::clearTextValueIsNeverUsed()
{
    QSettings s = store();
    s.setValue(QStringLiteral("User/pwd"), QStringLiteral("917"));
    s.sync();
    QVERIFY(PasswordStore::load().isEmpty());
}

void tst_PasswordStore::tamperedValueGivesNothing()
{
    if (m_expectStore)
        QSKIP("the credential store keeps the value; nothing to tamper with in the settings");
    QCOMPARE(PasswordStore::save(QStringLiteral("secret1")), PasswordStore::Where::EncryptedFile);
    QString pwd = storedPwd();
    // Drops the five characters of "enc1:" and decodes the rest.
    QByteArray sealed = QByteArray::fromBase64(pwd.mid(5).toLatin1());
    // Flips the lowest bit of the middle byte. Length and base64 stay valid, so only a check of
    // the content itself can reject the value.
    sealed[sealed.size() / 2] = char(sealed.at(sealed.size() / 2) ^ 0x01);
    QSettings s = store();
    s.setValue(QStringLiteral("User/pwd"), QStringLiteral("enc1:") + QString::fromLatin1(sealed.toBase64()));
    s.setValue(QStringLiteral("Other"), 1);
    s.sync();
    QVERIFY(PasswordStore::load().isEmpty());

    // Right prefix, but four base64 characters hold just three bytes: the case of a value that is
    // too short.
    s.setValue(QStringLiteral("User/pwd"), QStringLiteral("enc1:AAAA"));
    s.sync();
    QVERIFY(PasswordStore::load().isEmpty());

    // Without its key file the value cannot be read back.
    QCOMPARE(PasswordStore::save(QStringLiteral("secret2")), PasswordStore::Where::EncryptedFile);
    QVERIFY(QFile::remove(PasswordStore::keyFilePath()));
    QVERIFY(PasswordStore::load().isEmpty());
}

void tst_PasswordStore::keyFileForOwnerOnly()
{
    if (m_expectStore)
        QSKIP("no key file while the credential store answers");
    QCOMPARE(PasswordStore::save(QStringLiteral("917")), PasswordStore::Where::EncryptedFile);
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(PasswordStore::keyFilePath()).constData(), &st), 0);
    // The mask drops the file type bits and leaves the permissions; 0600 lets only the owner read
    // and write.
    QCOMPARE(int(st.st_mode & 0777), 0600);
    QCOMPARE(st.st_size, off_t(32));
    // Two saves share one key; each gets its own nonce.
    const QString first = storedPwd();
    QCOMPARE(PasswordStore::save(QStringLiteral("917")), PasswordStore::Where::EncryptedFile);
    QVERIFY(storedPwd() != first);
    QCOMPARE(PasswordStore::load(), QStringLiteral("917"));
}

void tst_PasswordStore::looseKeyFileIsNotTrusted()
{
    if (m_expectStore)
        QSKIP("no key file while the credential store answers");
    QCOMPARE(PasswordStore::save(QStringLiteral("917")), PasswordStore::Where::EncryptedFile);
    // Only the mode changes, to readable by all; the key bytes stay right, so the empty result
    // below comes from the permissions alone.
    QVERIFY(::chmod(QFile::encodeName(PasswordStore::keyFilePath()).constData(), 0644) == 0);
    QVERIFY(PasswordStore::load().isEmpty());
    // The next save replaces it with a private one.
    QCOMPARE(PasswordStore::save(QStringLiteral("918")), PasswordStore::Where::EncryptedFile);
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(PasswordStore::keyFilePath()).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 0777), 0600);
    QCOMPARE(PasswordStore::load(), QStringLiteral("918"));
}

// The same steps in a process whose module file is missing: a logged error, nothing remembered,
// the stored value kept untouched by a load.
void tst_PasswordStore::withoutModule()
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TESSELLON_PASSWORD_VAULT"), QStringLiteral("/nonexistent/libPasswordVault.so"));
    child.setProcessEnvironment(env);
    // Starts this same executable with one test function named, so the child runs only that one
    // and does not start a child itself. A new process is needed because init() has already used
    // PasswordStore in this one.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("withoutModuleChild")});
    QVERIFY(child.waitForFinished(60000));
    const QByteArray out = child.readAllStandardOutput() + child.readAllStandardError();
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, out.constData());
    // A skipped test also ends with exit code 0, so the PASS line is what proves that the child
    // really ran its steps.
    QVERIFY(out.contains("PASS   : tst_PasswordStore::withoutModuleChild()"));
    QVERIFY(out.contains("cannot load the password module /nonexistent/libPasswordVault.so"));
}

void tst_PasswordStore::withoutModuleChild()
{
    // In the ordinary run the variable is not set and the function skips itself.
    if (!qEnvironmentVariableIsSet("TESSELLON_PASSWORD_VAULT"))
        QSKIP("run by withoutModule");
    // Without the module there is no fallback: save() reports Nowhere and leaves the settings
    // entry empty.
    QCOMPARE(PasswordStore::save(QStringLiteral("917")), PasswordStore::Where::Nowhere);
    QVERIFY(storedPwd().isEmpty());
    QVERIFY(PasswordStore::load().isEmpty());
    QSettings s = store();
    s.setValue(QStringLiteral("User/pwd"), QStringLiteral("enc1:AAAA"));
    s.sync();
    QVERIFY(PasswordStore::load().isEmpty());
    // A load that cannot read the value must not erase it.
    QCOMPARE(storedPwd(), QStringLiteral("enc1:AAAA"));
    // Forgetting still works without the module, as far as the settings entry goes.
    PasswordStore::clear();
    QVERIFY(storedPwd().isEmpty());
}

// A QCoreApplication is enough: the event loop and the child process need no display.
QTEST_GUILESS_MAIN(tst_PasswordStore)
#include "tst_PasswordStore.moc"
