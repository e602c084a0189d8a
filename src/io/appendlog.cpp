// The log's append and its trimming, on the same rules as every other writer.
#include "io/appendlog.h"

#include "io/atomicsave.h"
#include "io/filetarget.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvanta::io {

namespace {

// Keeps the newer half of the file, starting at a line.
void trim(const QString &path, const QByteArray &target, qint64 size)
{
    QString reason;
    const int fd = openRegular(target, O_RDONLY, 0, &reason);
    if (fd < 0)
        return;
    // An odd size rounds the kept part down: for 101 bytes, reading starts at offset 51 and takes
    // 50. The cut can land inside a line, so the text up to the first line break is dropped below;
    // a half without any break is kept as it is.
    const qint64 from = size - size / 2;
    QByteArray kept(size / 2, Qt::Uninitialized);
    qsizetype total = 0;
    while (total < kept.size()) {
        const ssize_t n = ::pread(fd, kept.data() + total, size_t(kept.size() - total), from + total);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        total += n;
    }
    ::close(fd);
    kept.truncate(total);
    if (const qsizetype lineEnd = kept.indexOf('\n'); lineEnd >= 0)
        kept.remove(0, lineEnd + 1);
    saveAtomically(path, kept, nullptr);
}

} // namespace

bool appendToLog(const QString &path, const QByteArray &bytes, qint64 maxBytes)
{
    FileTarget target = resolveTarget(path);
    if (target.kind == FileTarget::Kind::Regular && target.size > maxBytes) {
        trim(path, target.path, target.size);
        // A successful trim puts a new file under the name, so the earlier result is stale and the
        // name is looked at again before opening.
        target = resolveTarget(path);
    }
    if (target.kind != FileTarget::Kind::Regular && target.kind != FileTarget::Kind::Missing)
        return false;
    QString reason;
    // O_APPEND puts each write at the file's current end, even when another process has added to
    // it meanwhile.
    const int fd = openRegular(target.path, O_WRONLY | O_APPEND | O_CREAT, 0666, &reason);
    if (fd < 0)
        return false;
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += n;
    }
    // Closing can still report a failed write, so it counts too. After a partial append the result
    // is false, but the bytes already written stay.
    const bool closed = ::close(fd) == 0;
    return closed && written == bytes.size();
}

} // namespace orvanta::io
