// The maker's key files: the secret key as 64 raw bytes readable by its owner alone, and the
// public key as 64 hex digits and a line break, ready for -DORVANTA_UPDATE_PUBLIC_KEY.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QFile;
struct UpdateKeyPair;

struct SecretKeyFile
{
    QByteArray secretKey; // 64 raw bytes
    QByteArray publicKey; // 32 raw bytes, derived from secretKey
    // Byte strings that give the key away, none of which a published file may hold: the
    // file's bytes as stored, the secret and the 32-byte seed that alone rebuilds it, each raw
    // and in hex of either case. Any one that holds another is left out, since finding the
    // shorter one finds it too.
    QList<QByteArray> giveaways;
};

// Writes both files. Never writes over an existing file or through a symbolic link, and on
// failure leaves neither behind. Empty on success, else why not, naming each path taken.
QString writeKeyFiles(const QString &secretPath, const QString &publicPath, const UpdateKeyPair &keys);

// Opens a secret key file of either kind for reading, refusing one that group or others may
// read or write: whoever may replace it decides what is signed. Empty on success, else why not.
QString openSecretKeyFile(const QString &path, QFile *file);

// Reads a secret key file: exactly 64 bytes whose two halves belong together (the public key
// is derived from the first half and must equal the second), that neither group nor others
// may reach. Empty on success, else why not.
QString readSecretKey(const QString &path, SecretKeyFile *key);
