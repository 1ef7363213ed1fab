/*
 * Keeps one login password, choosing at each save between the credential store and an encrypted
 * value in the settings. save() records its choice in "User/pwd" as the bare mark "keychain:" or
 * as "enc1:" followed by the sealed bytes in Base64, and load() goes by that mark. Both reach the
 * store and the cipher through a function table from a module opened at first use; without it
 * save() remembers nothing and load() returns an empty string. The key of the encrypted form lies
 * in its own file beside the settings file.
 */
#include "PasswordStore.h"

#include "PasswordVault/PasswordVault.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSettings>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcPassword, "tessellon.client.password")

const char *const PasswordStore::kService = "Tessellon";
const char *const PasswordStore::kKey = "login";

namespace {

const char *const kOrganization = "zq";
const char *const kApplication = "Tessellon";
const QString kPwdKey = QStringLiteral("User/pwd");
const QLatin1String kStoreMark("keychain:");
const QLatin1String kFileMark("enc1:");
constexpr int kKeySize = 32;

QSettings settings()
{
    return QSettings(QString::fromLatin1(kOrganization), QString::fromLatin1(kApplication));
}

void setStored(const QString &value)
{
    // An empty value stands for nothing remembered, since load() accepts only the two marks.
    QSettings s = settings();
    s.setValue(kPwdKey, value);
    s.sync();
}

QString service()
{
    return QString::fromLatin1(PasswordStore::kService);
}

QString storeKey()
{
    return QString::fromLatin1(PasswordStore::kKey);
}

// Where the module is looked for: the file TESSELLON_PASSWORD_VAULT names, else the library
// folder beside the program's folder (bin/../lib), else the build's library folder (for the test
// programs, which live elsewhere).
QStringList vaultCandidates()
{
    const QString configured = qEnvironmentVariable("TESSELLON_PASSWORD_VAULT");
    // A configured file is the sole candidate: if it fails, the library folders are not tried.
    if (!configured.isEmpty())
        return {configured};
    const QString name = QStringLiteral(PASSWORD_VAULT_FILE);
    return {QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../lib/") + name),
            QDir(QStringLiteral(PASSWORD_VAULT_BUILD_DIR)).absoluteFilePath(name)};
}

// The module, opened once; null after a logged error when it cannot be opened.
const PasswordVault *vault()
{
    // The static keeps a failure too, so a module that could not be opened is not tried again
    // until the program restarts.
    static const PasswordVault *const opened = []() -> const PasswordVault * {
        const QStringList candidates = vaultCandidates();
        QString error;
        for (const QString &file : candidates) {
            // Among several candidates a missing file is passed over; a lone configured one goes
            // to dlopen() even when absent, so that the log gets its error text.
            if (candidates.size() > 1 && !QFileInfo::exists(file))
                continue;
            // The module is never closed, because the table returned below lives inside it.
            void *module = ::dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_LOCAL);
            const auto entry =
                module ? reinterpret_cast<PasswordVaultEntry>(::dlsym(module, PASSWORD_VAULT_ENTRY_NAME)) : nullptr;
            if (entry)
                return entry();
            // The first existing file decides: when it fails to load or lacks the entry, the next
            // candidate is not tried.
            error = QString::fromLocal8Bit(::dlerror());
            break;
        }
        qCCritical(lcPassword).noquote() << "cannot load the password module" << candidates.join(QLatin1String(", "))
                                         << ":" << (error.isEmpty() ? QStringLiteral("not found") : error)
                                         << "- passwords are not remembered";
        return nullptr;
    }();
    return opened;
}

// Reads the key, or with `create` makes a new random one in a file created for the owner
// alone (0600, never an existing file followed through a link).
QByteArray loadKey(const PasswordVault *vault, bool create)
{
    const QString path = PasswordStore::keyFilePath();
    const QByteArray native = QFile::encodeName(path);
    // O_NOFOLLOW makes a symbolic link at this path fail to open, and O_EXCL below then refuses to
    // create over it.
    int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        struct stat st
        {
        };
        QByteArray key(kKeySize, '\0');
        // The checks use the open descriptor, so they concern the very file that is read. Access
        // for group or others rules the key out: 0600 & 077 is 0 and passes, 0640 & 077 is 040 and
        // fails.
        const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
            && (st.st_mode & 077) == 0 && ::read(fd, key.data(), kKeySize) == kKeySize;
        ::close(fd);
        if (ok)
            return key;
        qCWarning(lcPassword) << "key file unusable:" << path;
        // Only save() passes `create`, and it overwrites the stored value afterwards, so nothing
        // sealed with the discarded key is still needed.
        if (!create)
            return QByteArray();
        ::unlink(native.constData());
    } else if (!create) {
        return QByteArray();
    }

    QDir().mkpath(QFileInfo(path).absolutePath());
    QByteArray key(kKeySize, '\0');
    if (!vault->randomBytes(&key))
        return QByteArray();
    fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        qCWarning(lcPassword) << "cannot create key file:" << path;
        return QByteArray();
    }
    // The key is flushed to disk before save() stores a value that depends on it; an incomplete
    // file is removed.
    const bool written = ::write(fd, key.constData(), kKeySize) == kKeySize && ::fsync(fd) == 0;
    ::close(fd);
    if (!written) {
        ::unlink(native.constData());
        return QByteArray();
    }
    return key;
}

} // namespace

QString PasswordStore::keyFilePath()
{
    const QString settingsFile = settings().fileName();
    return QFileInfo(settingsFile).absolutePath() + QStringLiteral("/Tessellon.key");
}

PasswordStore::Where PasswordStore::save(const QString &password)
{
    const PasswordVault *const vault = ::vault();
    // This can hold the caller for up to kStoreWaitMs before the encrypted form is tried.
    if (vault && vault->writeSecret(service(), storeKey(), password, kStoreWaitMs)) {
        setStored(kStoreMark);
        return Where::CredentialStore;
    }
    const QByteArray key = vault ? loadKey(vault, true) : QByteArray();
    // A key that is not empty implies a vault, so the pointer needs no second check.
    const QByteArray sealed = key.isEmpty() ? QByteArray() : vault->encrypt(key, password.toUtf8());
    if (sealed.isEmpty()) {
        qCWarning(lcPassword) << "password not remembered";
        // Drops the earlier value too, so that load() cannot return a previous password after a
        // failed save.
        setStored(QString());
        return Where::Nowhere;
    }
    // An 8-byte password seals to 12 + 8 + 16 = 36 bytes, which become 48 Base64 characters after
    // the mark.
    setStored(kFileMark + QString::fromLatin1(sealed.toBase64()));
    return Where::EncryptedFile;
}

QString PasswordStore::load()
{
    const QString stored = settings().value(kPwdKey).toString();
    // Tested before vault(), so that a start with nothing remembered does not open the module.
    if (stored != kStoreMark && !stored.startsWith(kFileMark))
        return QString();
    const PasswordVault *const vault = ::vault();
    if (stored == kStoreMark) {
        QString password;
        return vault && vault->readSecret(service(), storeKey(), &password, kStoreWaitMs) ? password : QString();
    }
    if (stored.startsWith(kFileMark)) {
        // No key is created here: a fresh one could not open a value sealed with another.
        const QByteArray key = vault ? loadKey(vault, false) : QByteArray();
        QByteArray plain;
        if (!key.isEmpty()
            && vault->decrypt(key, QByteArray::fromBase64(stored.mid(kFileMark.size()).toLatin1()), &plain))
            return QString::fromUtf8(plain);
        qCWarning(lcPassword) << "remembered password cannot be read back";
        return QString();
    }
    // Nothing remembered, or a value in no protected form: never used as a password.
    return QString();
}

void PasswordStore::clear()
{
    // The store is asked whichever form the settings hold, as an earlier save may have left an
    // entry there.
    if (const PasswordVault *const vault = ::vault())
        vault->deleteSecret(service(), storeKey(), kStoreWaitMs);
    setStored(QString());
}
