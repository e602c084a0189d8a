// Installing a verified release: hashing, staging, the swap by rename under a journal, and the
// recovery at start-up. POSIX calls throughout, since QFile::rename will not replace an
// existing file and Qt offers no way to fsync a folder or to open without following a link.
#include "update/installer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSet>

#include <cerrno>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

namespace {

// The journal, written whole and renamed into place, one LF-ended line each:
//   orvanta-update-journal 1
//   state swapping                        ("state done" once every new file is in)
//   replace <size> <sha256 hex> <name>    an old file was there; it goes to the backup folder
//   add <size> <sha256 hex> <name>        no old file; the new one is known by size and hash
//   end
// The trailing "end" shows the file is whole; a journal that breaks any rule is unreadable
// and recovery then trusts only the backup folder.
const QByteArray kJournalHeader = "orvanta-update-journal 1";
const QByteArray kStatePrefix = "state ";
const QByteArray kStateSwapping = "swapping";
const QByteArray kStateDone = "done";
const QByteArray kJournalEnd = "end";
const QByteArray kKindReplace = "replace";
const QByteArray kKindAdd = "add";
const QString kJournalTempName = QStringLiteral(".orvanta-update.journal.new");
constexpr qint64 kJournalMaxBytes = 64 * 1024;

constexpr qint64 kHashChunkBytes = 64 * 1024;
constexpr qsizetype kSha256Bytes = 32;

const QString kExecutableName = QStringLiteral("Orvanta");
constexpr mode_t kNewFileMode = 0644;
constexpr mode_t kNewExecutableMode = 0755;
constexpr mode_t kPrivateFolderMode = 0700;
// Only the rwx bits pass to a replacement: the new file has a new owner, so set-user-ID and
// the like would mean something else on it.
constexpr mode_t kPassedModeBits = 0777;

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

// A bare name as the update information allows it, which survives the trip to the file
// system's bytes and back unchanged.
bool isBareName(const QString &name)
{
    return badFileNameReason(name).isEmpty() && QFile::decodeName(native(name)) == name;
}

enum class Kind { Missing, Regular, Other, Unreadable };

struct Digest
{
    Kind kind = Kind::Unreadable;
    int error = 0;
    qint64 size = 0;
    QByteArray sha256; // only when the size is the expected one
};

// Never follows a link: a link, like any other non-regular entry, is Other. Hashes in chunks
// and only when the size already matches, so a wrong file costs nothing to reject.
Digest digestOf(const QString &path, qint64 expectedSize)
{
    Digest digest;
    // O_NONBLOCK so that a FIFO in the way cannot stall the open.
    const int fd = ::open(native(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        digest.error = errno;
        digest.kind = errno == ENOENT ? Kind::Missing : errno == ELOOP ? Kind::Other : Kind::Unreadable;
        return digest;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        digest.error = errno;
        ::close(fd);
        return digest;
    }
    if (!S_ISREG(st.st_mode)) {
        digest.kind = Kind::Other;
        ::close(fd);
        return digest;
    }
    digest.kind = Kind::Regular;
    digest.size = st.st_size;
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
    if (total == expectedSize)
        digest.sha256 = hash.result();
    return digest;
}

bool lexists(const QString &path, struct stat *st = nullptr)
{
    struct stat local {};
    return ::lstat(native(path).constData(), st ? st : &local) == 0;
}

bool isRealFolder(const QString &path)
{
    struct stat st {};
    return ::lstat(native(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

thread_local int t_removeError = 0;

int removeEntry(const char *path, const struct stat *, int, struct FTW *)
{
    if (::remove(path) != 0 && errno != ENOENT && t_removeError == 0)
        t_removeError = errno;
    return 0; // go on: remove as much as possible
}

// Removes a file, a link (never what it points to) or a whole folder tree; true when nothing
// is left at path.
bool removeTree(const QString &path, int *error = nullptr)
{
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
    if (S_ISDIR(st.st_mode))
        ::nftw(p.constData(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    else if (::unlink(p.constData()) != 0 && errno != ENOENT)
        t_removeError = errno;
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

struct JournalEntry
{
    QString name;
    bool hadOld = false;
    qint64 size = 0;
    QByteArray sha256;
};

struct Journal
{
    bool done = false;
    QList<JournalEntry> entries;
};

QByteArray journalBytes(bool done, const QList<JournalEntry> &entries)
{
    QByteArray out = kJournalHeader + '\n' + kStatePrefix + (done ? kStateDone : kStateSwapping) + '\n';
    for (const JournalEntry &e : entries) {
        out += (e.hadOld ? kKindReplace : kKindAdd) + ' ' + QByteArray::number(e.size) + ' '
               + e.sha256.toHex() + ' ' + e.name.toUtf8() + '\n';
    }
    return out + kJournalEnd + '\n';
}

// Temp file, fsync, rename over the journal, fsync the folder: the journal on disk is always
// either the old one or the new one, whole.
bool writeJournal(const QString &folder, const QByteArray &bytes, QString *error)
{
    const QString temp = joined(folder, kJournalTempName);
    const QByteArray tempPath = native(temp);
    ::unlink(tempPath.constData());
    const int fd = ::open(tempPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    bool ok = fd >= 0;
    ok = ok && writeAll(fd, bytes) && ::fsync(fd) == 0;
    int failure = ok ? 0 : errno;
    if (fd >= 0 && ::close(fd) != 0 && ok) {
        ok = false;
        failure = errno;
    }
    if (ok && ::rename(tempPath.constData(), native(joined(folder, UpdateInstaller::kJournalName)).constData()) != 0) {
        ok = false;
        failure = errno;
    }
    if (!ok) {
        ::unlink(tempPath.constData());
        *error = QStringLiteral("cannot write the update journal: %1").arg(errorText(failure));
        return false;
    }
    syncFolder(folder);
    return true;
}

std::optional<qint64> parseSize(const QByteArray &text)
{
    if (text.isEmpty() || text.size() > 12)
        return std::nullopt;
    qint64 value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > kUpdateMaxFileSize)
        return std::nullopt;
    return value;
}

bool isLowerHex(const QByteArray &text)
{
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

// Strict: the journal may have been left by anyone able to write the folder, so every name
// must be a bare name before recovery touches anything by it.
std::optional<Journal> parseJournal(const QByteArray &bytes)
{
    if (!bytes.endsWith('\n'))
        return std::nullopt;
    const QList<QByteArray> lines = bytes.chopped(1).split('\n');
    if (lines.size() < 3 || lines.front() != kJournalHeader || lines.back() != kJournalEnd)
        return std::nullopt;
    Journal journal;
    if (lines[1] == kStatePrefix + kStateDone)
        journal.done = true;
    else if (lines[1] != kStatePrefix + kStateSwapping)
        return std::nullopt;
    if (lines.size() - 3 > kUpdateMaxFiles)
        return std::nullopt;
    QSet<QString> seen;
    for (qsizetype i = 2; i + 1 < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        const qsizetype a = line.indexOf(' ');
        const qsizetype b = a < 0 ? -1 : line.indexOf(' ', a + 1);
        const qsizetype c = b < 0 ? -1 : line.indexOf(' ', b + 1);
        if (c < 0)
            return std::nullopt;
        const QByteArray kind = line.left(a);
        const std::optional<qint64> size = parseSize(line.mid(a + 1, b - a - 1));
        const QByteArray hex = line.mid(b + 1, c - b - 1);
        const QByteArray nameBytes = line.mid(c + 1);
        const QString name = QString::fromUtf8(nameBytes);
        if ((kind != kKindReplace && kind != kKindAdd) || !size || hex.size() != kSha256Bytes * 2
            || !isLowerHex(hex) || name.toUtf8() != nameBytes || !isBareName(name))
            return std::nullopt;
        const QString folded = name.toCaseFolded();
        if (seen.contains(folded))
            return std::nullopt;
        seen.insert(folded);
        journal.entries.append({name, kind == kKindReplace, *size, QByteArray::fromHex(hex)});
    }
    return journal;
}

enum class JournalState { Absent, Readable, Unreadable };

JournalState readJournal(const QString &folder, Journal *journal)
{
    const QString path = joined(folder, UpdateInstaller::kJournalName);
    if (!lexists(path))
        return JournalState::Absent;
    const int fd = ::open(native(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return JournalState::Unreadable;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kJournalMaxBytes) {
        ::close(fd);
        return JournalState::Unreadable;
    }
    // One byte more than allowed, to notice a journal that grew after fstat.
    QByteArray bytes(kJournalMaxBytes + 1, Qt::Uninitialized);
    qsizetype total = 0;
    while (total < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + total, size_t(bytes.size() - total));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return JournalState::Unreadable;
        }
        if (n == 0)
            break;
        total += n;
    }
    ::close(fd);
    if (total > kJournalMaxBytes)
        return JournalState::Unreadable;
    bytes.truncate(total);
    const std::optional<Journal> parsed = parseJournal(bytes);
    if (!parsed)
        return JournalState::Unreadable;
    *journal = *parsed;
    return JournalState::Readable;
}

struct Places
{
    explicit Places(const QString &programFolder)
        : folder(programFolder)
        , staging(joined(programFolder, UpdateInstaller::kStagingFolderName))
        , backup(joined(programFolder, UpdateInstaller::kBackupFolderName))
        , journal(joined(programFolder, UpdateInstaller::kJournalName))
        , journalTemp(joined(programFolder, kJournalTempName))
    {}
    QString folder;
    QString staging;
    QString backup;
    QString journal;
    QString journalTemp;
};

bool renameEntry(const QString &from, const QString &to, int *error)
{
    if (::rename(native(from).constData(), native(to).constData()) == 0)
        return true;
    *error = errno;
    return false;
}

// Everything of ours except the journal; the journal goes last of all, once the folder is
// as it should be, so that a crash in between leaves work the next start can still finish.
QString removeLeftovers(const Places &places)
{
    int error = 0;
    for (const QString &path : {places.backup, places.staging, places.journalTemp}) {
        if (!removeTree(path, &error))
            return QStringLiteral("cannot remove %1: %2").arg(QDir(places.folder).relativeFilePath(path), errorText(error));
    }
    return {};
}

QString removeJournal(const Places &places)
{
    if (::unlink(native(places.journal).constData()) != 0 && errno != ENOENT)
        return QStringLiteral("cannot remove the update journal: %1").arg(errorText(errno));
    syncFolder(places.folder);
    return {};
}

// Puts every backup of the listed names back and removes the new files that had no old one.
// Empty on success, else the first failure (what could be done is done).
QString undoSwap(const Places &places, const QList<JournalEntry> &entries)
{
    QString failure;
    const bool backupsUsable = isRealFolder(places.backup);
    for (const JournalEntry &e : entries) {
        const QString target = joined(places.folder, e.name);
        const QString saved = joined(places.backup, e.name);
        int error = 0;
        if (backupsUsable && lexists(saved)) {
            if (!renameEntry(saved, target, &error) && failure.isEmpty())
                failure = QStringLiteral("cannot put back %1: %2").arg(e.name, errorText(error));
        } else if (!e.hadOld) {
            const Digest now = digestOf(target, e.size);
            if (now.kind == Kind::Regular && now.sha256 == e.sha256
                && ::unlink(native(target).constData()) != 0 && failure.isEmpty())
                failure = QStringLiteral("cannot remove %1: %2").arg(e.name, errorText(errno));
        }
    }
    syncFolder(places.folder);
    return failure;
}

// With no journal to trust, only the backup folder proves what the old files were.
QString restoreAllBackups(const Places &places, int *restored)
{
    *restored = 0;
    if (!isRealFolder(places.backup))
        return {};
    QString failure;
    const QStringList names = QDir(places.backup).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names) {
        struct stat st {};
        const QString saved = joined(places.backup, name);
        if (!isBareName(name) || !lexists(saved, &st) || S_ISDIR(st.st_mode))
            continue; // never one of ours
        int error = 0;
        if (renameEntry(saved, joined(places.folder, name), &error))
            ++*restored;
        else if (failure.isEmpty())
            failure = QStringLiteral("cannot put back %1: %2").arg(name, errorText(error));
    }
    syncFolder(places.folder);
    return failure;
}

QString firstOf(const QString &a, const QString &b)
{
    return a.isEmpty() ? b : a;
}

} // namespace

UpdateInstaller::UpdateInstaller(const QString &programFolder)
    : m_folder(QDir::cleanPath(programFolder))
{
}

QList<UpdateFile> UpdateInstaller::filesToUpdate(const QList<UpdateFile> &announced) const
{
    QList<UpdateFile> changed;
    for (const UpdateFile &file : announced) {
        const Digest present = digestOf(joined(m_folder, file.name), file.size);
        if (present.kind != Kind::Regular || present.size != file.size || present.sha256 != file.sha256)
            changed.append(file);
    }
    return changed;
}

bool UpdateInstaller::prepareStaging(QString *error)
{
    const QString staging = joined(m_folder, kStagingFolderName);
    int failure = 0;
    if (!removeTree(staging, &failure)) {
        *error = QStringLiteral("cannot remove the old staging folder: %1").arg(errorText(failure));
        return false;
    }
    if (::mkdir(native(staging).constData(), kPrivateFolderMode) != 0) {
        *error = QStringLiteral("cannot make the staging folder: %1").arg(errorText(errno));
        return false;
    }
    return true;
}

QString UpdateInstaller::stagingPath(const QString &name) const
{
    return joined(joined(m_folder, kStagingFolderName), name);
}

bool UpdateInstaller::verifyStaged(const UpdateFile &file, QString *error) const
{
    if (!isBareName(file.name)) {
        *error = QStringLiteral("\"%1\" is not a plain file name").arg(file.name);
        return false;
    }
    if (file.sha256.size() != kSha256Bytes || file.size < 0) {
        *error = QStringLiteral("%1: no valid size and SHA-256 were announced").arg(file.name);
        return false;
    }
    if (!isRealFolder(joined(m_folder, kStagingFolderName))) {
        *error = QStringLiteral("%1: the staging folder is missing").arg(file.name);
        return false;
    }
    const Digest staged = digestOf(stagingPath(file.name), file.size);
    switch (staged.kind) {
    case Kind::Missing:
        *error = QStringLiteral("%1: missing from the download").arg(file.name);
        return false;
    case Kind::Other:
        *error = QStringLiteral("%1: the download is not a regular file").arg(file.name);
        return false;
    case Kind::Unreadable:
        *error = QStringLiteral("%1: cannot read the download: %2").arg(file.name, errorText(staged.error));
        return false;
    case Kind::Regular:
        break;
    }
    if (staged.size != file.size) {
        *error = QStringLiteral("%1: size %2 instead of %3").arg(file.name).arg(staged.size).arg(file.size);
        return false;
    }
    if (staged.sha256 != file.sha256) {
        *error = QStringLiteral("%1: SHA-256 differs from the announced one").arg(file.name);
        return false;
    }
    return true;
}

bool UpdateInstaller::install(const QList<UpdateFile> &files, QString *error)
{
    const Places places(m_folder);
    const auto refuse = [&](const QString &why) {
        *error = why;
        discardStaging();
        return false;
    };

    QSet<QString> seen;
    for (const UpdateFile &file : files) {
        if (!verifyStaged(file, error)) {
            discardStaging();
            return false;
        }
        const QString folded = file.name.toCaseFolded();
        if (seen.contains(folded))
            return refuse(QStringLiteral("%1 is listed twice").arg(file.name));
        seen.insert(folded);
    }
    if (lexists(places.journal))
        return refuse(QStringLiteral("an interrupted update must be recovered first"));
    if (lexists(places.backup) || lexists(places.journalTemp))
        return refuse(QStringLiteral("leftovers of an earlier update are in the way"));

    QList<JournalEntry> entries;
    for (const UpdateFile &file : files) {
        JournalEntry entry{file.name, false, file.size, file.sha256};
        mode_t mode = file.name == kExecutableName ? kNewExecutableMode : kNewFileMode;
        struct stat st {};
        if (::lstat(native(joined(m_folder, file.name)).constData(), &st) == 0) {
            entry.hadOld = true;
            if (S_ISDIR(st.st_mode))
                return refuse(QStringLiteral("cannot replace %1: it is a folder").arg(file.name));
            // A link's own mode says nothing; its replacement is a plain file.
            if (!S_ISLNK(st.st_mode))
                mode = st.st_mode & kPassedModeBits;
        } else if (errno != ENOENT) {
            return refuse(QStringLiteral("cannot replace %1: %2").arg(file.name, errorText(errno)));
        }
        // The data must be on disk before the rename can make it the program's file.
        const int fd = ::open(native(stagingPath(file.name)).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        const bool ok = fd >= 0 && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
        const int failure = errno;
        if (fd >= 0)
            ::close(fd);
        if (!ok)
            return refuse(QStringLiteral("cannot prepare %1: %2").arg(file.name, errorText(failure)));
        entries.append(entry);
    }
    if (entries.isEmpty()) {
        discardStaging();
        return true;
    }

    if (::mkdir(native(places.backup).constData(), kPrivateFolderMode) != 0)
        return refuse(QStringLiteral("cannot make the backup folder: %1").arg(errorText(errno)));
    QString journalError;
    if (!writeJournal(m_folder, journalBytes(false, entries), &journalError)) {
        removeTree(places.backup);
        return refuse(journalError);
    }

    struct Progress
    {
        bool oldAside = false;
        bool newIn = false;
    };
    QList<Progress> progress(entries.size());
    int renameNumber = 0;
    bool crashed = false;
    // One rename of the swap, with the test hooks around it.
    const auto swapRename = [&](const QString &from, const QString &to, int *failure) {
        const int number = renameNumber++;
        if (beforeRename && !beforeRename(number)) {
            *failure = EIO;
            return false;
        }
        if (!renameEntry(from, to, failure))
            return false;
        if (afterRename && !afterRename(number)) {
            crashed = true;
            *failure = 0;
            return false;
        }
        return true;
    };

    QString swapError;
    for (qsizetype i = 0; i < entries.size() && swapError.isEmpty(); ++i) {
        const JournalEntry &e = entries[i];
        const QString target = joined(m_folder, e.name);
        int failure = 0;
        if (e.hadOld) {
            const bool moved = swapRename(target, joined(places.backup, e.name), &failure);
            progress[i].oldAside = moved || crashed;
            if (!moved) {
                swapError = QStringLiteral("cannot replace %1: %2").arg(e.name, errorText(failure));
                break;
            }
        }
        const bool placed = swapRename(stagingPath(e.name), target, &failure);
        progress[i].newIn = placed || crashed;
        if (!placed)
            swapError = QStringLiteral("cannot %1 %2: %3").arg(e.hadOld ? QStringLiteral("replace") : QStringLiteral("add"), e.name, errorText(failure));
    }
    if (crashed) {
        *error = QStringLiteral("the swap stopped after rename %1, as a crash would stop it").arg(renameNumber - 1);
        return false;
    }
    if (swapError.isEmpty()) {
        syncFolder(places.backup);
        syncFolder(m_folder);
        writeJournal(m_folder, journalBytes(true, entries), &swapError);
    }
    if (!swapError.isEmpty()) {
        // Undo at once, newest first, from what this run knows it did.
        QString undoError;
        for (qsizetype i = entries.size() - 1; i >= 0; --i) {
            const JournalEntry &e = entries[i];
            const QString target = joined(m_folder, e.name);
            int failure = 0;
            if (progress[i].oldAside) {
                if (!renameEntry(joined(places.backup, e.name), target, &failure) && undoError.isEmpty())
                    undoError = QStringLiteral("cannot put back %1: %2").arg(e.name, errorText(failure));
            } else if (progress[i].newIn) {
                if (::unlink(native(target).constData()) != 0 && undoError.isEmpty())
                    undoError = QStringLiteral("cannot remove %1: %2").arg(e.name, errorText(errno));
            }
        }
        syncFolder(m_folder);
        if (!undoError.isEmpty()) {
            // The journal and the backups stay, so that the next start can finish the undo.
            *error = QStringLiteral("%1; then %2, so the next start will undo the rest").arg(swapError, undoError);
            return false;
        }
        const QString cleanupError = firstOf(removeLeftovers(places), removeJournal(places));
        *error = cleanupError.isEmpty() ? swapError : QStringLiteral("%1; then %2").arg(swapError, cleanupError);
        return false;
    }

    // Every new file is in: what remains is tidying, which the next start repeats if cut short.
    removeLeftovers(places);
    removeJournal(places);
    return true;
}

void UpdateInstaller::discardStaging()
{
    removeTree(joined(m_folder, kStagingFolderName));
}

QString UpdateInstaller::recoverInterrupted(const QString &programFolder)
{
    const Places places(QDir::cleanPath(programFolder));
    Journal journal;
    switch (readJournal(places.folder, &journal)) {
    case JournalState::Absent: {
        const bool any = lexists(places.staging) || lexists(places.backup) || lexists(places.journalTemp);
        if (!any)
            return {};
        const QString failure = removeLeftovers(places);
        return failure.isEmpty() ? QStringLiteral("Leftovers of an earlier update were removed")
                                 : QStringLiteral("Leftovers of an earlier update remain: %1").arg(failure);
    }
    case JournalState::Readable:
        if (journal.done) {
            const QString failure = firstOf(removeLeftovers(places), removeJournal(places));
            return failure.isEmpty() ? QStringLiteral("An interrupted update was completed")
                                     : QStringLiteral("An interrupted update could not be completed: %1").arg(failure);
        } else {
            // The journal stays until every old file is back, so a crash here is retried.
            QString failure = undoSwap(places, journal.entries);
            if (failure.isEmpty())
                failure = firstOf(removeLeftovers(places), removeJournal(places));
            return failure.isEmpty() ? QStringLiteral("An interrupted update was undone")
                                     : QStringLiteral("An interrupted update could not be undone: %1").arg(failure);
        }
    case JournalState::Unreadable:
        break;
    }
    int restored = 0;
    QString failure = restoreAllBackups(places, &restored);
    if (failure.isEmpty())
        failure = firstOf(removeLeftovers(places), removeJournal(places));
    if (!failure.isEmpty())
        return QStringLiteral("An unreadable update journal was found and its backups could not all be put back: %1").arg(failure);
    return QStringLiteral("An unreadable update journal was found and removed; %1 file(s) were put back from the "
                          "backup folder and the rest left as found").arg(restored);
}
