// Saving through a temporary file beside the target, with POSIX calls so that nothing is
// opened through a link the user cannot vouch for, nor anything but a regular file.
#include "io/atomicsave.h"

#include "io/filetarget.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using orvanta::io::FileTarget;

namespace {

bool fail(QString *reason, const QString &text)
{
    if (reason)
        *reason = text;
    return false;
}

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.first(slash);
}

bool writeAll(int fd, const QByteArray &bytes, int *error)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        // After a partial write (disk full, size limit) the next attempt reports the reason.
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            *error = n < 0 ? errno : ENOSPC;
            return false;
        }
        written += n;
    }
    return true;
}

constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr int kSuffixLength = 6;
// Younger than this, a temporary file may be another instance's save at work.
constexpr time_t kLeftoverAge = 10 * 60;

QByteArray baseOf(const QByteArray &path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// A name createTemporary() makes for that target.
bool isTemporaryName(QByteArrayView name, const QByteArray &base)
{
    const qsizetype prefix = base.size() + 2;
    if (name.size() != prefix + kSuffixLength || name[0] != '.' || name[prefix - 1] != '.'
        || name.sliced(1, base.size()) != base)
        return false;
    return std::all_of(name.begin() + prefix, name.end(), [](char c) {
        return c != '\0' && std::strchr(kLetters, c) != nullptr;
    });
}

// Removes what saves of the same target killed before their rename left: the user's own
// regular files of the pattern, old enough that no save can still be writing them. Links
// and folders of the name, and other users' files, stay.
void removeLeftovers(const QByteArray &target)
{
    DIR *folder = ::opendir(folderOf(target).constData());
    if (!folder)
        return;
    const QByteArray base = baseOf(target);
    const time_t now = std::time(nullptr);
    while (const dirent *entry = ::readdir(folder)) {
        if (!isTemporaryName(entry->d_name, base))
            continue;
        struct stat st {};
        if (::fstatat(::dirfd(folder), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)
            && st.st_uid == ::geteuid() && now - st.st_mtime > kLeftoverAge)
            ::unlinkat(::dirfd(folder), entry->d_name, 0);
    }
    ::closedir(folder);
}

// A hidden name beside the target, made with O_EXCL so that nothing planted under it is
// opened. The mode is 0666 less the umask, as for any new file.
int createTemporary(const QByteArray &target, QByteArray *tempPath, int *error)
{
    const QByteArray folder = folderOf(target);
    const QByteArray base = baseOf(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray name = folder + "/." + base + '.';
        for (int i = 0; i < kSuffixLength; ++i)
            name += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))];
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            *tempPath = name;
            return fd;
        }
        if (errno != EEXIST) {
            *error = errno;
            return -1;
        }
    }
    *error = EEXIST;
    return -1;
}

// Makes the rename itself durable. Best effort: the new file is in place already.
void syncFolder(const QByteArray &folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Overwrites the regular file at target, cut to the new length.
bool writeInPlace(const QByteArray &target, const QByteArray &bytes, QString *reason)
{
    QString why;
    const int fd = orvanta::io::openRegular(target, O_WRONLY, 0, &why);
    if (fd < 0)
        return fail(reason, why);
    int error = 0;
    bool ok = writeAll(fd, bytes, &error);
    if (ok && (::ftruncate(fd, bytes.size()) != 0 || ::fsync(fd) != 0)) {
        ok = false;
        error = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    return ok || fail(reason, qt_error_string(error));
}

} // namespace

bool saveAtomically(const QString &path, const QByteArray &bytes, QString *reason,
                    InPlace inPlace)
{
    const FileTarget target = orvanta::io::resolveTarget(path);
    switch (target.kind) {
    case FileTarget::Kind::Failed:
        return fail(reason, qt_error_string(target.error));
    case FileTarget::Kind::Other:
        return fail(reason, orvanta::io::notRegularFileReason());
    case FileTarget::Kind::Regular:
        if (::access(target.path.constData(), W_OK) != 0)
            return fail(reason, QStringLiteral("the file is not writable: %1").arg(qt_error_string(errno)));
        break;
    case FileTarget::Kind::Missing:
    case FileTarget::Kind::UntrustedLink:
        break;
    }

    // Before this save's own temporary file exists, so that it is never among them.
    removeLeftovers(target.path);
    QByteArray temp;
    int error = 0;
    const int fd = createTemporary(target.path, &temp, &error);
    if (fd < 0) {
        // Only a file the path itself names, or a trusted link leads to, is written in place.
        if (inPlace == InPlace::WhenFolderForbids && target.kind == FileTarget::Kind::Regular
            && (error == EACCES || error == EPERM))
            return writeInPlace(target.path, bytes, reason);
        return fail(reason, qt_error_string(error));
    }
    bool ok = true;
    // The old file's rights, before any byte is in the new one.
    if (target.kind == FileTarget::Kind::Regular && ::fchmod(fd, target.mode & 0777) != 0) {
        ok = false;
        error = errno;
    }
    ok = ok && writeAll(fd, bytes, &error);
    // A failed flush (a full disk discovered late, an I/O error) must not replace the old file.
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    // A rename replaces the name itself: a link the user cannot vouch for is replaced, never
    // followed.
    if (ok && ::rename(temp.constData(), target.path.constData()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temp.constData());
        return fail(reason, qt_error_string(error));
    }
    syncFolder(folderOf(target.path));
    return true;
}
