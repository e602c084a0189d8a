// The maker's side of the update information: key pairs, the file's bytes and their
// signature. Only orvanta-publish and the tests that make releases link it; the program
// checks what it makes (update/updateinfo.h) and never signs.
#pragma once

#include "update/updateinfo.h"

#include <QByteArray>

inline constexpr qsizetype kUpdateSecretKeyBytes = 64;

struct UpdateKeyPair
{
    QByteArray publicKey; // 32 raw bytes
    QByteArray secretKey; // 64 raw bytes; the maker's secret, never in the repository
};

// The file's bytes as update/updateinfo.h describes them, CR LF line ends. Writes what it is
// given, so information that the check would refuse is written too.
QByteArray writeUpdateInfo(const UpdateInfo &info);
// A new Ed25519 key pair; both empty when libsodium cannot start.
UpdateKeyPair generateUpdateKeyPair();
// The detached signature (64 raw bytes) over the exact bytes; false for a bad secret key.
bool signUpdateInfo(const QByteArray &infoBytes, const QByteArray &secretKey, QByteArray *signature);
