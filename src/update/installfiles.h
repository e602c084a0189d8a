// The file-system steps of installing an update, in POSIX calls: QFile::rename will not
// replace an existing file, and Qt offers no way to fsync a folder or to open a file without
// following a link.
#pragma once

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

namespace orvanta::update {

inline constexpr qsizetype kSha256Bytes = 32;

QByteArray native(const QString &path);
QString errorText(int error);
QString joined(const QString &folder, const QString &name);
// A bare name as the update information allows it, which survives the trip to the file
// system's bytes and back unchanged.
bool isBareName(const QString &name);

enum class Kind { Missing, Regular, Other, Unreadable };

struct Digest
{
    Kind kind = Kind::Unreadable;
    int error = 0;
    qint64 size = 0;
    QByteArray sha256; // only when the size is the expected one
};

// Never follows a link: a link, like any other non-regular entry, is Other. Hashes only when
// the size already matches, so a wrong file costs nothing to reject.
Digest digestOf(const QString &path, qint64 expectedSize);

// Whether anything, a dangling link included, is at path.
bool lexists(const QString &path, struct stat *st = nullptr);
bool isRealFolder(const QString &path);
// Removes a file, a link (never what it points to) or a whole folder tree; true when nothing
// is left at path.
bool removeTree(const QString &path, int *error = nullptr);
bool syncFolder(const QString &path);
bool writeAll(int fd, const QByteArray &bytes);
bool renameEntry(const QString &from, const QString &to, int *error);
// A second name for the entry at `from`; a link is linked itself, never what it points to.
bool linkEntry(const QString &from, const QString &to, int *error);

// An exclusive flock on a file in the program folder, so that one process at a time stages,
// installs or recovers. A FolderLock is the lock held: only its holder lets it go, by letting
// the object go (or moving it on), so no code it calls can end a lock it holds. The file is
// made on acquiring and removed on letting go, so a folder nobody updates holds none; one
// left by a crash is harmless, its flock died with its process.
class FolderLock
{
public:
    enum class Outcome { Held, Busy, Failed };

    // Never waits: Busy when another process, or another lock in this one, holds it. The
    // result holds the lock on Held, and nothing otherwise, with `why` saying what failed.
    [[nodiscard]] static FolderLock acquire(const QString &path, Outcome *outcome, QString *why);

    FolderLock() = default; // holds nothing
    ~FolderLock() { release(); }
    FolderLock(FolderLock &&other) noexcept;
    FolderLock &operator=(FolderLock &&other) noexcept;
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    bool isHeld() const { return m_fd >= 0; }
    // Lets go and leaves the file, as a crash would.
    void abandon();

private:
    // Removes the file while still holding it, then lets go.
    void release();

    int m_fd = -1;
    QByteArray m_path;
};

} // namespace orvanta::update
