// Saving through QSaveFile, with the checks it leaves out: every write's result and the
// flush to disk.
#include "io/atomicsave.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool fail(QString *reason, const QString &text)
{
    if (reason)
        *reason = text;
    return false;
}

// Closes through commit(), which drops the temporary file after cancelWriting(): a QSaveFile
// destroyed while open removes its file, and when writing in place that is the real one.
bool abandon(QSaveFile &file, QString *reason, const QString &text)
{
    file.cancelWriting();
    file.commit();
    return fail(reason, text);
}

// Makes the rename itself durable. Best effort: the new file is in place already.
void syncFolderOf(const QString &path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

bool saveAtomically(const QString &path, const QByteArray &bytes, QString *reason,
                    InPlace inPlace)
{
    QSaveFile file(path);
    file.setDirectWriteFallback(inPlace == InPlace::WhenFolderForbids);
    // Unbuffered, so that a short write shows here: Qt 6.4's commit() ignores a failed final
    // flush and would put a truncated file in place of the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(reason, file.errorString());
    qint64 written = 0;
    while (written < bytes.size()) {
        // After a partial write (disk full, size limit) the next attempt reports the reason.
        const qint64 chunk = file.write(bytes.constData() + written, bytes.size() - written);
        if (chunk <= 0)
            return abandon(file, reason, file.errorString());
        written += chunk;
    }
    // commit() flushes too but ignores the result; a failed flush (a full disk discovered
    // late, an I/O error) must not replace the old file.
    if (::fsync(file.handle()) != 0)
        return abandon(file, reason, qt_error_string(errno));
    if (!file.commit())
        return fail(reason, file.errorString());
    syncFolderOf(path);
    return true;
}
