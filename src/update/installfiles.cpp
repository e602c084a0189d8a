// The file-system steps of installing an update.
#include "update/installfiles.h"

#include "update/updateinfo.h"

#include <QCryptographicHash>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <ftw.h>
#include <sys/file.h>
#include <unistd.h>

#include <utility>

namespace orvanta::update {

namespace {

// A file is read and hashed in pieces of this size, so memory use stays the same however large the
// file is.
constexpr qint64 kHashChunkBytes = 64 * 1024;

} // namespace

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

QString errorText(int error)
{
    return qt_error_string(error);
}

QString joined(const QString &folder, const QString &name)
{
    return folder + u'/' + name;
}

bool isBareName(const QString &name)
{
    // The round trip through encodeName and decodeName rejects a name with characters the file
    // system encoding cannot hold, which would otherwise reach the disk under a different name.
    return badFileNameReason(name).isEmpty() && QFile::decodeName(native(name)) == name;
}

Digest digestOf(const QString &path, qint64 expectedSize)
{
    Digest digest;
    // O_NONBLOCK so that a FIFO in the way cannot stall the open.
    const int fd = ::open(native(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        digest.error = errno;
        // With O_NOFOLLOW a link as the last path component makes open fail with ELOOP, which is
        // why that error means Other and not Unreadable.
        digest.kind = errno == ENOENT ? Kind::Missing : errno == ELOOP ? Kind::Other : Kind::Unreadable;
        return digest;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        digest.error = errno;
        ::close(fd);
        return digest;
    }
    // The type is checked on the open descriptor, not on the path, so the entry judged here is the
    // very one read below.
    if (!S_ISREG(st.st_mode)) {
        digest.kind = Kind::Other;
        ::close(fd);
        return digest;
    }
    digest.kind = Kind::Regular;
    digest.size = st.st_size;
    // On a mismatch the caller still gets Regular and the real size, but an empty sha256.
    if (st.st_size != expectedSize) {
        ::close(fd);
        return digest;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray buffer(kHashChunkBytes, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), size_t(buffer.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            digest.kind = Kind::Unreadable;
            digest.error = errno;
            ::close(fd);
            return digest;
        }
        if (got == 0)
            break;
        hash.addData(QByteArrayView(buffer.constData(), got));
        total += got;
    }
    ::close(fd);
    // The file may have changed while it was read; what was hashed is what counts.
    digest.size = total;
    // If fstat reported 100 bytes but the file was cut to 90 meanwhile, size becomes 90 and sha256
    // stays empty, so the file cannot pass for the expected one.
    if (total == expectedSize)
        digest.sha256 = hash.result();
    return digest;
}

bool lexists(const QString &path, struct stat *st)
{
    struct stat local {};
    return ::lstat(native(path).constData(), st ? st : &local) == 0;
}

bool isRealFolder(const QString &path)
{
    struct stat st {};
    return ::lstat(native(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

// An nftw callback takes no argument of the caller's, so the first error travels from removeEntry
// to removeTree through this variable, one per thread.
thread_local int t_removeError = 0;

int removeEntry(const char *path, const struct stat *, int, struct FTW *)
{
    if (::remove(path) != 0 && errno != ENOENT && t_removeError == 0)
        t_removeError = errno;
    return 0; // go on: remove as much as possible
}

} // namespace

bool removeTree(const QString &path, int *error)
{
    // When nothing is at path this succeeds at once and leaves *error as it was.
    struct stat st {};
    const QByteArray p = native(path);
    if (::lstat(p.constData(), &st) != 0) {
        if (errno == ENOENT)
            return true;
        if (error)
            *error = errno;
        return false;
    }
    t_removeError = 0;
    // FTW_DEPTH visits a folder's contents before the folder, since remove() takes only empty
    // folders; FTW_PHYS keeps the walk from following links out of the tree.
    if (S_ISDIR(st.st_mode))
        ::nftw(p.constData(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    else if (::unlink(p.constData()) != 0 && errno != ENOENT)
        t_removeError = errno;
    // Catches a walk that failed without any entry reporting an error: whatever still stands at
    // path makes the result a failure.
    if (t_removeError == 0 && lexists(path))
        t_removeError = EEXIST;
    if (error)
        *error = t_removeError;
    return t_removeError == 0;
}

bool syncFolder(const QString &path)
{
    const int fd = ::open(native(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    // One write may take only part of the bytes: if 60 of 100 go out, the next call starts at
    // offset 60 with the remaining 40.
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

bool renameEntry(const QString &from, const QString &to, int *error)
{
    // rename swaps the name over in one step, so `to` refers to either the old file or the new one
    // at every moment. *error is set only on failure and must not be null.
    if (::rename(native(from).constData(), native(to).constData()) == 0)
        return true;
    *error = errno;
    return false;
}

bool linkEntry(const QString &from, const QString &to, int *error)
{
    // Unlike rename, this fails with EEXIST when `to` is already there.
    if (::linkat(AT_FDCWD, native(from).constData(), AT_FDCWD, native(to).constData(), 0) == 0)
        return true;
    *error = errno;
    return false;
}

FolderLock::FolderLock(FolderLock &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_path(std::move(other.m_path))
{
}

FolderLock &FolderLock::operator=(FolderLock &&other) noexcept
{
    // Without this check, moving a lock onto itself would release it.
    if (this != &other) {
        release();
        m_fd = std::exchange(other.m_fd, -1);
        m_path = std::move(other.m_path);
    }
    return *this;
}

FolderLock FolderLock::acquire(const QString &path, Outcome *outcome, QString *why)
{
    FolderLock lock;
    const QByteArray p = native(path);
    *outcome = Outcome::Busy;
    // A holder removes the file as it lets go; whoever locked that removed file locked
    // nothing, and tries again on the file now there.
    constexpr int kAttempts = 16;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // O_NONBLOCK so that a FIFO planted under the name cannot stall the open.
        const int fd = ::open(p.constData(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (fd < 0) {
            *why = errorText(errno);
            *outcome = Outcome::Failed;
            return lock;
        }
        struct stat opened {};
        if (::fstat(fd, &opened) != 0) {
            *why = errorText(errno);
            ::close(fd);
            *outcome = Outcome::Failed;
            return lock;
        }
        if (!S_ISREG(opened.st_mode)) {
            *why = QStringLiteral("the lock file is not a regular file");
            ::close(fd);
            *outcome = Outcome::Failed;
            return lock;
        }
        int locked = 0;
        do
            locked = ::flock(fd, LOCK_EX | LOCK_NB);
        while (locked != 0 && errno == EINTR);
        if (locked != 0) {
            // Saved first because close may overwrite errno.
            const int failure = errno;
            ::close(fd);
            // The outcome is still Busy from the top, and *why stays untouched.
            if (failure == EWOULDBLOCK)
                return lock;
            *why = errorText(failure);
            *outcome = Outcome::Failed;
            return lock;
        }
        struct stat now {};
        // Compares the locked file with the one now under the name. Say inode 7 is opened here,
        // its holder unlinks it and lets go, and another process creates inode 8: the flock on 7
        // succeeds but excludes nobody, so 7 against 8 means another attempt.
        if (::lstat(p.constData(), &now) == 0 && now.st_dev == opened.st_dev && now.st_ino == opened.st_ino) {
            lock.m_fd = fd;
            lock.m_path = p;
            *outcome = Outcome::Held;
            return lock;
        }
        ::close(fd);
    }
    // Every attempt lost that race, so others are busy with the folder and the outcome remains
    // Busy.
    return lock;
}

void FolderLock::release()
{
    // A moved-from or abandoned lock has no descriptor, so its destructor cannot unlink a file
    // that another lock now relies on.
    if (!isHeld())
        return;
    ::unlink(m_path.constData());
    // The unlink has to come before the close: once the flock is gone, another process could lock
    // the file, and the unlink would then take the name from under its lock.
    abandon();
}

void FolderLock::abandon()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

} // namespace orvanta::update
