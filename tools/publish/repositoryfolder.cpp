// POSIX calls where Qt has none: link(), lstat() and renameat2(), whose RENAME_EXCHANGE swaps
// two folders in one step.
#include "repositoryfolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Hidden and System make the listing whole: dot files, dangling links and special files appear
// too, so a folder holding just one of them does not count as empty and mirrorTree() meets it.
constexpr QDir::Filters kEverything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
constexpr QFileDevice::Permissions kFileMode =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
constexpr mode_t kFolderMode = 0755;

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The bytes the system calls take. The array must outlive the call that uses its constData(); a
// temporary within the same expression does.
QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

// The slash keeps the match to whole path parts: skipping "pool/a" also skips "pool/a/x" but not
// "pool/ab".
bool isSkipped(const QString &relative, const QStringList &skip)
{
    for (const QString &s : skip)
        if (relative == s || relative.startsWith(s + u'/'))
            return true;
    return false;
}

} // namespace

FolderState folderState(const QString &path, const QString &markerName)
{
    // lstat() looks at the entry itself, so a dangling link is not reported as Missing. It fails
    // the isDir() test below, which follows links, and becomes NotAFolder, as does a path that
    // cannot be examined for a reason other than ENOENT.
    struct stat st;
    if (::lstat(native(path).constData(), &st) != 0)
        return errno == ENOENT ? FolderState::Missing : FolderState::NotAFolder;
    // A link to a folder is taken as the folder; the caller works on its real path.
    if (!QFileInfo(path).isDir())
        return FolderState::NotAFolder;
    const QDir dir(path);
    if (dir.isEmpty(kEverything))
        return FolderState::Empty;
    // A folder bearing the marker's name does not count, which leaves the state at Foreign.
    return QFileInfo(dir.filePath(markerName)).isFile() ? FolderState::Repository : FolderState::Foreign;
}

QString mirrorTree(const QString &from, const QString &to, const QStringList &skip)
{
    const QDir source(from);
    // The iterator gives a folder before its contents, so each target folder exists by the time
    // its entries are laid. It does not descend into linked folders.
    QDirIterator it(from, kEverything, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = source.relativeFilePath(path);
        if (isSkipped(relative, skip))
            continue;
        const QString target = QDir(to).filePath(relative);
        const QFileInfo info = it.fileInfo();
        // Asked before isDir(), which looks through links: a link to a folder would otherwise
        // become a real, empty folder.
        if (info.isSymLink()) {
            if (!QFile::link(info.symLinkTarget(), target))
                return QStringLiteral("cannot copy the link %1").arg(path);
        } else if (info.isDir()) {
            // An existing folder is an error here, so the target must not already hold any folder
            // that is being mirrored.
            if (::mkdir(native(target).constData(), kFolderMode) != 0)
                return QStringLiteral("cannot create %1: %2").arg(target, systemError());
        } else if (::link(native(path).constData(), native(target).constData()) != 0) {
            // Only EXDEV, source and target on different file systems, leads to a copy; any other
            // failure of link() ends the run.
            if (errno != EXDEV || !QFile::copy(path, target))
                return QStringLiteral("cannot copy %1 to %2: %3").arg(path, target, systemError());
        }
    }
    return {};
}

QString writePublishedFile(const QString &path, const QByteArray &bytes)
{
    // Removing the name leaves the old tree's file and its bytes alone, where writing through a
    // hard link would change both trees. The result can go unchecked: if something still stands at
    // path, NewOnly makes open() fail.
    QFile::remove(path);
    QDir().mkpath(QFileInfo(path).path());
    QFile out(path);
    // write() may only fill QFile's buffer, so flush() is what brings a full disk to light while
    // the error can still be returned.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly) || out.write(bytes) != bytes.size() || !out.flush())
        return QStringLiteral("cannot write %1: %2").arg(path, out.errorString());
    out.close();
    if (!out.setPermissions(kFileMode))
        return QStringLiteral("cannot set the permissions of %1").arg(path);
    return {};
}

QString movePublishedFile(const QString &file, const QString &path)
{
    if (!QDir().mkpath(QFileInfo(path).path()))
        return QStringLiteral("cannot create %1").arg(QFileInfo(path).path());
    // rename() replaces the name at path and never writes into the file that stood there, so a
    // hard link in the old tree keeps its content. Both paths must lie on one file system.
    if (std::rename(native(file).constData(), native(path).constData()) != 0)
        return QStringLiteral("cannot move %1 to %2: %3").arg(file, path, systemError());
    if (!QFile::setPermissions(path, kFileMode))
        return QStringLiteral("cannot set the permissions of %1").arg(path);
    return {};
}

QString removeWithEmptyFolders(const QString &path, const QString &stop)
{
    if (::unlink(native(path).constData()) != 0)
        return QStringLiteral("cannot remove %1: %2").arg(path, systemError());
    // cleanPath() drops a trailing slash, which would otherwise double in the prefix test below.
    const QString top = QDir::cleanPath(stop);
    // With stop "/r" and path "/r/pool/a/x", this tries "/r/pool/a", then "/r/pool", and ends at
    // "/r", which does not begin with "/r/". The first folder that still has entries ends the
    // climb as well.
    for (QString dir = QFileInfo(path).path(); dir.startsWith(top + u'/') && QDir(dir).isEmpty(kEverything);
         dir = QFileInfo(dir).path()) {
        if (::rmdir(native(dir).constData()) != 0)
            return QStringLiteral("cannot remove %1: %2").arg(dir, systemError());
    }
    return {};
}

QString setPublishedModes(const QString &root)
{
    // The iterator gives only what lies below root, so root needs its own call. Unlike the mode
    // given to mkdir(), chmod() is not cut down by the umask: under 077, mkdir() with 0755 yields
    // 0700.
    if (::chmod(native(root).constData(), kFolderMode) != 0)
        return QStringLiteral("cannot set the permissions of %1: %2").arg(root, systemError());
    QDirIterator it(root, kEverything, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        // Changing the mode through a link would change its target, which may lie outside the
        // tree.
        if (info.isSymLink())
            continue;
        // A hard link shares its mode with the old tree's file, which was published alike.
        const bool done = info.isDir() ? ::chmod(native(path).constData(), kFolderMode) == 0
                                       : QFile::setPermissions(path, kFileMode);
        if (!done)
            return QStringLiteral("cannot set the permissions of %1").arg(path);
    }
    return {};
}

QString swapIntoPlace(const QString &staged, const QString &target)
{
    const QByteArray from = native(staged);
    const QByteArray to = native(target);
    // After the exchange the old tree lies at staged, and at no moment is target without a tree.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) == 0)
        return {};
    // ENOENT may also mean that staged is missing, so target is looked for separately. NOREPLACE
    // then makes the rename fail if something has appeared at target meanwhile.
    if (errno == ENOENT && !QFileInfo::exists(target)) {
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
            return {};
    } else if (errno == EINVAL) {
        // A file system that cannot exchange: the old tree steps aside, beside the staged
        // one, for the new one, and comes back if the new one cannot take its place.
        const QByteArray aside = from + ".old";
        if (std::rename(to.constData(), aside.constData()) == 0) {
            if (std::rename(from.constData(), to.constData()) == 0)
                return {};
            // Taken before the rename back, which may overwrite errno.
            const QString why = systemError();
            std::rename(aside.constData(), to.constData());
            return QStringLiteral("cannot put the new repository in place at %1: %2").arg(target, why);
        }
    }
    return QStringLiteral("cannot put the new repository in place at %1: %2").arg(target, systemError());
}
