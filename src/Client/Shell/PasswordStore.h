#pragma once

#include <QString>

// The remembered login password. It never lands in the settings in clear: the desktop's
// credential store keeps it when one answers; otherwise the settings hold it encrypted
// (AES-256-GCM) with a random key of this user in a file that only the user can read.
// The settings key "User/pwd" holds only the protected form.
class PasswordStore
{
public:
    PasswordStore() = delete;

    enum class Where { Nowhere, CredentialStore, EncryptedFile };

    // Remembers `password`; returns where it went (Nowhere when neither way worked).
    static Where save(const QString &password);
    // The remembered password, empty when there is none or it cannot be read back.
    static QString load();
    // Forgets the password in the credential store and in the settings.
    static void clear();

    // The file with this user's key for the encrypted form.
    static QString keyFilePath();

    // Name of the credential-store entry.
    static const char *const kService;
    static const char *const kKey;
    // Longest wait for the credential store.
    static constexpr int kStoreWaitMs = 5000;
};
