// The maker's key files: the secret key as 64 raw bytes readable by its owner alone, and the
// public key as 64 hex digits and a line break, ready for -DORVANTA_UPDATE_PUBLIC_KEY.
#pragma once

#include <QByteArray>
#include <QString>

struct UpdateKeyPair;

// Writes both files. Never writes over an existing file or through a symbolic link, and on
// failure leaves neither behind. Empty on success, else why not.
QString writeKeyFiles(const QString &secretPath, const QString &publicPath, const UpdateKeyPair &keys);

// Reads a secret key file: exactly 64 bytes whose two halves belong together (the public key
// is derived from the first half and must equal the second). Gives the public key too.
// Empty on success, else why not.
QString readSecretKey(const QString &path, QByteArray *secretKey, QByteArray *publicKey);
