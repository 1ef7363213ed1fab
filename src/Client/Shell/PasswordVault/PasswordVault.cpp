/*
 * Wraps the asynchronous credential-store jobs and the AES-GCM cipher in blocking calls and hands
 * them out as one function table through a single exported function. The store functions each set
 * up a job and pass it to runJob(), whose nested event loop ends when the job finishes or the
 * timer fires. encrypt() and decrypt() share one layout, a 12-byte iv, the cipher text and a
 * 16-byte tag, so a change to either must be matched in the other.
 */
#include "PasswordVault.h"

#include <qt5keychain/keychain.h>

#include <QEventLoop>
#include <QLoggingCategory>
#include <QTimer>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

Q_LOGGING_CATEGORY(lcPassword, "tessellon.client.password")

namespace {

// This is the iv length OpenSSL assumes for GCM, so no call sets it; another size would have to be
// set on the context.
constexpr int kIvSize = 12;
constexpr int kTagSize = 16;

// Runs a credential-store job to its end (or the wait) and says whether it succeeded.
bool runJob(QKeychain::Job *job, int waitMs)
{
    // The loop delivers the thread's other events while it waits, so callers must expect their own
    // slots to run meanwhile.
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool finished = false;
    // With the loop as context object the connection ends when this function returns, so the
    // lambda cannot touch locals that are gone.
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The caller's unique_ptr owns the job; automatic deletion would free it twice, and the error
    // is still read from it below.
    job->setAutoDelete(false);
    timer.start(waitMs);
    job->start();
    // If the job finishes inside start(), its quit() comes before exec() and has no effect;
    // entering the loop then would wait for the timer.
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

bool writeSecret(const QString &service, const QString &key, const QString &password, int waitMs)
{
    auto job = std::make_unique<QKeychain::WritePasswordJob>(service);
    job->setKey(key);
    job->setTextData(password);
    return runJob(job.get(), waitMs);
}

bool readSecret(const QString &service, const QString &key, QString *password, int waitMs)
{
    auto job = std::make_unique<QKeychain::ReadPasswordJob>(service);
    job->setKey(key);
    if (!runJob(job.get(), waitMs))
        return false;
    *password = job->textData();
    return true;
}

void deleteSecret(const QString &service, const QString &key, int waitMs)
{
    auto job = std::make_unique<QKeychain::DeletePasswordJob>(service);
    job->setKey(key);
    // The result is dropped, so a failed deletion shows only in the log.
    runJob(job.get(), waitMs);
}

// Fills the array to its present size, so the caller must size it first.
bool randomBytes(QByteArray *bytes)
{
    return RAND_bytes(reinterpret_cast<unsigned char *>(bytes->data()), bytes->size()) == 1;
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

QByteArray encrypt(const QByteArray &key, const QByteArray &plain)
{
    QByteArray iv(kIvSize, '\0');
    // Each call needs a fresh iv: using one twice with the same key breaks GCM's protection.
    if (RAND_bytes(reinterpret_cast<unsigned char *>(iv.data()), kIvSize) != 1)
        return QByteArray();
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    // GCM does not pad, so the cipher text is as long as the plain text.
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
    // The tag exists only once the final step has run, hence the order.
    if (EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(out.data()) + total, &len) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, tag.data()) != 1)
        return QByteArray();
    total += len;
    out.resize(total);
    return iv + out + tag;
}

bool decrypt(const QByteArray &key, const QByteArray &sealed, QByteArray *plain)
{
    // Anything under 12 + 16 = 28 bytes cannot hold an iv and a tag; exactly 28 leaves an empty
    // body.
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
    // The tag must be set before the final step, which compares it. A wrong key or an altered byte
    // fails there, and `*plain` stays untouched.
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) != 1
        || EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(out.data()) + total, &len) != 1)
        return false;
    total += len;
    out.resize(total);
    *plain = out;
    return true;
}

} // namespace

// C linkage keeps the name unmangled, so that dlsym() finds it under PASSWORD_VAULT_ENTRY_NAME.
extern "C" __attribute__((visibility("default"))) const PasswordVault *tessellonPasswordVault()
{
    static const PasswordVault vault{writeSecret, readSecret, deleteSecret, randomBytes, encrypt, decrypt};
    return &vault;
}
