#pragma once

#include <QByteArray>
#include <QString>

// The credential store and the cipher of the remembered password, in a module of their own
// (libPasswordVault.so) that the Client opens the first time it saves, reads or forgets a
// password: a start that never touches the password never maps the credential store's and the
// crypto library's code.
struct PasswordVault
{
    // The credential store's entry `key` of `service`; false when the store did not answer
    // within `waitMs` or failed.
    bool (*writeSecret)(const QString &service, const QString &key, const QString &password, int waitMs);
    bool (*readSecret)(const QString &service, const QString &key, QString *password, int waitMs);
    void (*deleteSecret)(const QString &service, const QString &key, int waitMs);
    // Cryptographically strong random bytes.
    bool (*randomBytes)(QByteArray *bytes);
    // AES-256-GCM: iv + cipher text + tag; empty on failure.
    QByteArray (*encrypt)(const QByteArray &key, const QByteArray &plain);
    bool (*decrypt)(const QByteArray &key, const QByteArray &sealed, QByteArray *plain);
};

#define PASSWORD_VAULT_ENTRY_NAME "tessellonPasswordVault"
using PasswordVaultEntry = const PasswordVault *(*)();
