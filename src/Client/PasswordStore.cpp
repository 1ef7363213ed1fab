/*
 * Keeps one login password between runs, first trying the platform's credential store and
 * otherwise sealing it with AES-256-GCM in the settings. One settings value records which way was
 * taken: saving writes either a bare marker or a marker followed by base64 text, and loading picks
 * its path from that value alone. The sealed form also needs a random key from a separate file
 * beside the settings file. Credential-store calls wait in a local event loop, so other events of
 * the calling thread can be handled before a call returns.
 */
#include "PasswordStore.h"

#include <qt5keychain/keychain.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSettings>
#include <QTimer>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

Q_LOGGING_CATEGORY(lcPassword, "tessellon.client.password")

const char *const PasswordStore::kService = "Tessellon";
const char *const PasswordStore::kKey = "login";

namespace {

const char *const kOrganization = "zq";
const char *const kApplication = "Tessellon";
const QString kPwdKey = QStringLiteral("User/pwd");
// Stored as the whole value when the credential store holds the password, so load() tests for
// equality; kFileMark below is a prefix with the sealed bytes after it.
const QLatin1String kStoreMark("keychain:");
const QLatin1String kFileMark("enc1:");
// These sizes fit AES-256-GCM: a 256-bit key, the cipher's default 12-byte IV, which needs no
// extra length call, and a full 16-byte tag.
constexpr int kKeySize = 32;
constexpr int kIvSize = 12;
constexpr int kTagSize = 16;

QSettings settings()
{
    // QSettings can be neither copied nor moved, so the temporary itself has to be returned; C++17
    // builds it directly in the caller.
    return QSettings(QString::fromLatin1(kOrganization), QString::fromLatin1(kApplication));
}

void setStored(const QString &value)
{
    QSettings s = settings();
    s.setValue(kPwdKey, value);
    s.sync();
}

// Runs a credential-store job to its end (or the wait) and says whether it succeeded.
bool runJob(QKeychain::Job *job)
{
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool finished = false;
    // The loop is the context object of this connection: once it is destroyed on return, a late
    // answer no longer runs the lambda on dead locals.
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The callers own the job through a unique_ptr and read its text after it has finished, so it
    // must not delete itself.
    job->setAutoDelete(false);
    timer.start(PasswordStore::kStoreWaitMs);
    job->start();
    // A job that ends inside start() has already called quit(), which has no effect on a loop not
    // yet running; entering exec() then would wait for the timer although the job is done.
    if (!finished)
        loop.exec();
    if (!finished) {
        qCWarning(lcPassword) << "credential store did not answer";
        return false;
    }
    if (job->error() != QKeychain::NoError) {
        qCInfo(lcPassword) << "credential store unavailable:" << job->errorString();
        return false;
    }
    return true;
}

bool writeToStore(const QString &password)
{
    auto job = std::make_unique<QKeychain::WritePasswordJob>(QString::fromLatin1(PasswordStore::kService));
    job->setKey(QString::fromLatin1(PasswordStore::kKey));
    job->setTextData(password);
    return runJob(job.get());
}

bool readFromStore(QString *password)
{
    auto job = std::make_unique<QKeychain::ReadPasswordJob>(QString::fromLatin1(PasswordStore::kService));
    job->setKey(QString::fromLatin1(PasswordStore::kKey));
    if (!runJob(job.get()))
        return false;
    *password = job->textData();
    return true;
}

void deleteFromStore()
{
    auto job = std::make_unique<QKeychain::DeletePasswordJob>(QString::fromLatin1(PasswordStore::kService));
    job->setKey(QString::fromLatin1(PasswordStore::kKey));
    runJob(job.get());
}

// Reads the key, or with `create` makes a new random one in a file created for the owner
// alone (0600, never an existing file followed through a link).
QByteArray loadKey(bool create)
{
    const QString path = PasswordStore::keyFilePath();
    const QByteArray native = QFile::encodeName(path);
    int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        struct stat st {};
        QByteArray key(kKeySize, '\0');
        // Accepts only a regular file of the effective user, without group or other permission
        // bits, that yields all 32 bytes. Mode 0600 & 077 is 0 and passes; 0640 & 077 is 040 and
        // is refused.
        const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
                        && (st.st_mode & 077) == 0 && ::read(fd, key.data(), kKeySize) == kKeySize;
        ::close(fd);
        if (ok)
            return key;
        qCWarning(lcPassword) << "key file unusable:" << path;
        // With `create` set, the unusable file is removed and replaced below; a value sealed under
        // the former key can then no longer be decrypted.
        if (!create)
            return QByteArray();
        ::unlink(native.constData());
    } else if (!create) {
        return QByteArray();
    }

    QDir().mkpath(QFileInfo(path).absolutePath());
    QByteArray key(kKeySize, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(key.data()), kKeySize) != 1)
        return QByteArray();
    fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        qCWarning(lcPassword) << "cannot create key file:" << path;
        return QByteArray();
    }
    // fsync() comes before save() stores a value that depends on this key, and a short write
    // removes the file so that no partial key stays behind.
    const bool written = ::write(fd, key.constData(), kKeySize) == kKeySize && ::fsync(fd) == 0;
    ::close(fd);
    if (!written) {
        ::unlink(native.constData());
        return QByteArray();
    }
    return key;
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Returns IV, ciphertext and tag in one array, or an empty array on failure. GCM ciphertext is as
// long as its input, so a 10-byte password gives 12 + 10 + 16 = 38 bytes.
QByteArray encrypt(const QByteArray &key, const QByteArray &plain)
{
    // The key file is reused between saves and GCM must not repeat an IV under one key, so each
    // call draws a new one.
    QByteArray iv(kIvSize, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(iv.data()), kIvSize) != 1)
        return QByteArray();
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    QByteArray out(plain.size(), '\0');
    int len = 0;
    int total = 0;
    QByteArray tag(kTagSize, '\0');
    if (!ctx
        || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr,
                              reinterpret_cast<const unsigned char *>(key.constData()),
                              reinterpret_cast<const unsigned char *>(iv.constData()))
               != 1
        || EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char *>(out.data()), &len,
                             reinterpret_cast<const unsigned char *>(plain.constData()), plain.size())
               != 1)
        return QByteArray();
    total = len;
    // The tag can be fetched only after the final step has completed it.
    if (EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(out.data()) + total, &len) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, tag.data()) != 1)
        return QByteArray();
    total += len;
    out.resize(total);
    return iv + out + tag;
}

// Undoes encrypt(): of 38 sealed bytes, the first 12 are the IV, the last 16 the tag and the 10
// between them the body. `plain` is written only after the tag has matched.
bool decrypt(const QByteArray &key, const QByteArray &sealed, QByteArray *plain)
{
    if (sealed.size() < kIvSize + kTagSize)
        return false;
    const QByteArray iv = sealed.left(kIvSize);
    QByteArray tag = sealed.right(kTagSize);
    const QByteArray body = sealed.mid(kIvSize, sealed.size() - kIvSize - kTagSize);
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    QByteArray out(body.size(), '\0');
    int len = 0;
    if (!ctx
        || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr,
                              reinterpret_cast<const unsigned char *>(key.constData()),
                              reinterpret_cast<const unsigned char *>(iv.constData()))
               != 1
        || EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char *>(out.data()), &len,
                             reinterpret_cast<const unsigned char *>(body.constData()), body.size())
               != 1)
        return false;
    int total = len;
    // The expected tag must be set before the final step, which compares it and fails for altered
    // data or a different key.
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) != 1
        || EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(out.data()) + total, &len) != 1)
        return false;
    total += len;
    out.resize(total);
    *plain = out;
    return true;
}

} // namespace

QString PasswordStore::keyFilePath()
{
    const QString settingsFile = settings().fileName();
    return QFileInfo(settingsFile).absolutePath() + QStringLiteral("/Tessellon.key");
}

PasswordStore::Where PasswordStore::save(const QString &password)
{
    if (writeToStore(password)) {
        setStored(kStoreMark);
        return Where::CredentialStore;
    }
    // Reached when the store refused or did not answer in time. An empty key or an empty sealed
    // array both mean failure, and the settings value is then blanked so that no earlier password
    // is offered again.
    const QByteArray key = loadKey(true);
    const QByteArray sealed = key.isEmpty() ? QByteArray() : encrypt(key, password.toUtf8());
    if (sealed.isEmpty()) {
        qCWarning(lcPassword) << "password not remembered";
        setStored(QString());
        return Where::Nowhere;
    }
    setStored(kFileMark + QString::fromLatin1(sealed.toBase64()));
    return Where::EncryptedFile;
}

QString PasswordStore::load()
{
    const QString stored = settings().value(kPwdKey).toString();
    if (stored == kStoreMark) {
        QString password;
        return readFromStore(&password) ? password : QString();
    }
    if (stored.startsWith(kFileMark)) {
        // Loading passes false because a newly made key could not open an existing value.
        const QByteArray key = loadKey(false);
        QByteArray plain;
        if (!key.isEmpty()
            && decrypt(key, QByteArray::fromBase64(stored.mid(kFileMark.size()).toLatin1()), &plain))
            return QString::fromUtf8(plain);
        qCWarning(lcPassword) << "remembered password cannot be read back";
        return QString();
    }
    // Nothing remembered, or a value in no protected form: never used as a password.
    return QString();
}

void PasswordStore::clear()
{
    // The store's answer is ignored, so the settings value is blanked either way. The key file
    // stays and serves the next sealed save.
    deleteFromStore();
    setStored(QString());
}
