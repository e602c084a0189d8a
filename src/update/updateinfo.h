// The update-information file: what the newest version is and which files make it up, with
// a detached Ed25519 signature over its exact bytes. The program only checks it; the maker's
// tool writes and signs it (tools/publish/updatesigning.h).
//
// Format: UTF-8 INI text (a leading byte-order mark is skipped; invalid UTF-8 is refused).
//
//   [Update]
//   Product=Orvanta
//   Version=1.2.0.7
//   Date=16/12/2026
//   Expires=16/06/2027
//   Notes=First line\nSecond line with a \\ backslash
//   [Files]
//   Count=2
//   File1=Orvanta
//   Size1=1234567
//   SHA256_1=<64 hex digits>
//   File2=libKestrilon.so
//   Size2=89012
//   SHA256_2=<64 hex digits>
//
// - Lines end with LF or CR LF. Empty lines and lines starting with ";" are skipped.
// - Section lines are exactly "[Update]" or "[Files]"; each may occur once. Other sections
//   are skipped whole, so later programs may add some. Any other line before the first
//   section line is refused.
// - Keys are "Name=Value", names spelled exactly as above, no blanks around "="; the value
//   is the rest of the line as it stands. In [Update] and [Files] every key must be one of
//   the above, each once; File<N>, Size<N> and SHA256_<N> exist for N = 1..Count exactly.
// - Product: exactly the program's product name, "Orvanta" (letter case counts), so that
//   information signed with the same key for another program is never taken.
// - Version: four decimal numbers 0..65535 joined by ".". Date, Expires: dd/MM/yyyy, with
//   Expires not before Date. Notes (may be left out): one line; "\n" stands for a line break and "\\" for
//   a backslash, any other "\" is refused; no other control character than tab.
// - Size: decimal bytes. SHA256: 64 hex digits (either case).
// - A file name is a bare name: not empty, no "/", "\", ":", no control character (NUL
//   included), not "." or "..", no leading dot, no leading or trailing blank and no trailing
//   dot (Windows drops those, making two names one). Names differing only in letter case
//   are duplicates, since some file systems hold them as one file.
#pragma once

#include "settings/versioninfo.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringView>

// Bounds on what an update-information file may describe; anything beyond is refused.
inline constexpr qsizetype kUpdateInfoMaxBytes = 64 * 1024;
inline constexpr int kUpdateMaxFiles = 64;
inline constexpr qint64 kUpdateMaxFileSize = qint64(256) * 1024 * 1024;
inline constexpr qint64 kUpdateMaxTotalSize = qint64(512) * 1024 * 1024;
inline constexpr qsizetype kUpdateMaxNotesLength = 4096; // UTF-16 units, after unescaping
inline constexpr qsizetype kUpdateMaxNameLength = 255;   // UTF-16 units

inline constexpr qsizetype kUpdatePublicKeyBytes = 32;
inline constexpr qsizetype kUpdateSignatureBytes = 64;
// Date and Expires.
inline constexpr QStringView kUpdateDateFormat = u"dd/MM/yyyy";

// The product whose updates this program takes.
inline constexpr QStringView kUpdateProductName = u"Orvanta";

struct UpdateFile
{
    QString name;
    qint64 size = 0;
    QByteArray sha256; // 32 raw bytes

    friend bool operator==(const UpdateFile &, const UpdateFile &) = default;
};

struct UpdateInfo
{
    QString product = kUpdateProductName.toString();
    FileVersion version;
    QDate date;
    QDate expires;
    QString notes;
    QList<UpdateFile> files;

    friend bool operator==(const UpdateInfo &, const UpdateInfo &) = default;
};

struct UpdateCheckResult
{
    bool accepted = false;
    UpdateInfo info;  // valid only when accepted
    QString reason;   // why not, for the log; empty when accepted
};

// Accepts only information signed with publicKey (empty: the build has none, refused), for
// this product, not expired on today, strictly newer than running and within the bounds above.
UpdateCheckResult checkUpdateInfo(const QByteArray &infoBytes, const QByteArray &signature,
                                  const QByteArray &publicKey, const FileVersion &running,
                                  const QDate &today);

// Empty when the name is a bare file name as described above, else why not.
QString badFileNameReason(const QString &name);

// 64 hex digits (either case) to 32 bytes; anything else gives an empty array.
QByteArray publicKeyFromHex(QStringView hex);
