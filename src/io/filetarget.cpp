// Link trust, resolving a name hop by hop, and opening only regular files.
#include "io/filetarget.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvanta::io {

namespace {

// Turns a path into the file it stands for, then opens and reads that file under a size limit.
// resolveTarget() walks the links by name, asking isTrustedLink() about each unless the caller
// accepts any link. Since the name can change hands after that walk, openRegular() checks again on
// the opened descriptor. readRegularFile() chains the two and leaves the reading to readBounded(),
// which enforces the limit on the bytes that really arrive.
QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.first(slash);
}

FileTarget failed(int error)
{
    FileTarget target;
    target.error = error;
    return target;
}

} // namespace

// Owning the link is not enough, because whoever can write to its folder can swap it. A link in a
// typical /tmp therefore fails even when it is the user's own: root owns that folder, but others
// may write there.
bool isTrustedLink(const QByteArray &link, uid_t linkOwner)
{
    const uid_t me = ::geteuid();
    if (linkOwner != me)
        return false;
    struct stat folder {};
    if (::stat(folderOf(link).constData(), &folder) != 0)
        return false;
    return (folder.st_uid == me || folder.st_uid == 0) && (folder.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

FileTarget resolveTarget(const QString &path, Links links)
{
    QByteArray current = QFile::encodeName(path);
    if (current.isEmpty())
        return failed(ENOENT);
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(current.constData(), &st) != 0) {
            // Only ENOENT means a free name. A followed link that dangles ends here too, with path
            // naming the absent file it points to, not the link.
            if (errno != ENOENT)
                return failed(errno);
            FileTarget target;
            target.kind = FileTarget::Kind::Missing;
            target.path = current;
            return target;
        }
        FileTarget target;
        target.path = current;
        target.mode = st.st_mode;
        if (S_ISREG(st.st_mode)) {
            target.kind = FileTarget::Kind::Regular;
            target.size = st.st_size;
            return target;
        }
        if (!S_ISLNK(st.st_mode)) {
            target.kind = FileTarget::Kind::Other;
            return target;
        }
        // The result keeps the link's own path, so a save that renames over it replaces the link.
        if (links == Links::Vouched && !isTrustedLink(current, st.st_uid)) {
            target.kind = FileTarget::Kind::UntrustedLink;
            target.mode = 0;
            return target;
        }
        // hops counts the links already followed, so eight are followed and a ninth fails. Links
        // that form a circle end here as well.
        if (hops == kMostLinks)
            return failed(ELOOP);
        char next[PATH_MAX];
        const ssize_t length = ::readlink(current.constData(), next, sizeof next);
        if (length < 0)
            return failed(errno);
        // readlink() cuts long text silently, so a completely filled buffer is treated as too
        // long.
        if (length == 0 || size_t(length) == sizeof next)
            return failed(length == 0 ? ENOENT : ENAMETOOLONG);
        const QByteArray hop(next, length);
        // Relative link text counts from the link's folder, not the current directory: /home/a/log
        // pointing to old/log becomes /home/a/old/log.
        current = hop.startsWith('/') ? hop : folderOf(current) + '/' + hop;
    }
}

QString notRegularFileReason()
{
    return QStringLiteral("not a regular file");
}

int openRegular(const QByteArray &target, int flags, mode_t createMode, QString *reason)
{
    // O_NOFOLLOW refuses a link put at the name since it was resolved, and O_NONBLOCK keeps the
    // open from waiting for a FIFO's other end.
    const int fd = ::open(target.constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, createMode);
    if (fd < 0) {
        // A FIFO without a reader, or a device that is not there, when writing.
        *reason = errno == ENXIO ? notRegularFileReason() : qt_error_string(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *reason = S_ISREG(st.st_mode) ? qt_error_string(errno) : notRegularFileReason();
        ::close(fd);
        return -1;
    }
    // O_NONBLOCK was wanted only for the open, so it alone is cleared and the other status flags
    // stay.
    const int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
        *reason = qt_error_string(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

ReadOutcome readRegularFile(const QString &path, qint64 maxBytes, QByteArray *bytes, Links links)
{
    const FileTarget target = resolveTarget(path, links);
    switch (target.kind) {
    case FileTarget::Kind::Missing:
    case FileTarget::Kind::UntrustedLink:
        return ReadOutcome::Missing;
    case FileTarget::Kind::Failed:
        // A folder on the way that is a file: no file here either.
        return target.error == ENOTDIR ? ReadOutcome::Missing : ReadOutcome::Unreadable;
    case FileTarget::Kind::Other:
        return ReadOutcome::Unreadable;
    case FileTarget::Kind::Regular:
        break;
    }
    // Spares opening a file already known to be too large; readBounded() still catches one that
    // grows later.
    if (target.size > maxBytes)
        return ReadOutcome::TooLarge;
    QString reason;
    const int fd = openRegular(target.path, O_RDONLY, 0, &reason);
    if (fd < 0)
        return ReadOutcome::Unreadable;
    const ReadOutcome outcome = readBounded(fd, maxBytes, target.size, bytes);
    ::close(fd);
    return outcome;
}

ReadOutcome readBounded(int fd, qint64 maxBytes, qint64 expectedSize, QByteArray *bytes)
{
    // One byte more than allowed, so that a file grown since it was looked at is caught.
    QByteArray read(qBound(qint64(0), expectedSize, maxBytes) + 1, Qt::Uninitialized);
    qsizetype total = 0;
    // The spare byte lets a file of the expected size reach end of file without filling the
    // buffer.
    while (total < read.size()) {
        const ssize_t n = ::read(fd, read.data() + total, size_t(read.size() - total));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return ReadOutcome::Unreadable;
        if (n == 0)
            break;
        total += n;
        // A full buffer within the limit means the file grew. With 100 bytes expected and 1000
        // allowed, the 101st byte enlarges the buffer to 1001, and filling that proves the file
        // too large.
        if (total == read.size() && total <= maxBytes)
            read.resize(maxBytes + 1);
    }
    if (total > maxBytes)
        return ReadOutcome::TooLarge;
    // Drops the unused tail, which was never initialized.
    read.truncate(total);
    *bytes = read;
    return ReadOutcome::Read;
}

} // namespace orvanta::io
