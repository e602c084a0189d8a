// Installing a verified release: staging, the swap by link and rename under a journal, and
// the recovery at start-up, each under the program folder's lock.
#include "update/installer.h"

#include "update/installfiles.h"
#include "update/installjournal.h"

#include <QDir>
#include <QSet>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace orvanta::update;

namespace {

const QString kExecutableName = QStringLiteral("Orvanta");
constexpr mode_t kNewFileMode = 0644;
constexpr mode_t kNewExecutableMode = 0755;
constexpr mode_t kPrivateFolderMode = 0700;
// Only the rwx bits pass to a replacement: the new file has a new owner, so set-user-ID and
// the like would mean something else on it.
constexpr mode_t kPassedModeBits = 0777;

struct Places
{
    explicit Places(const QString &programFolder)
        : folder(programFolder)
        , staging(joined(programFolder, UpdateInstaller::kStagingFolderName))
        , backup(joined(programFolder, UpdateInstaller::kBackupFolderName))
        , journal(joined(programFolder, UpdateInstaller::kJournalName))
        , journalTemp(joined(programFolder, kJournalTempName))
        , lock(joined(programFolder, UpdateInstaller::kLockName))
    {}
    QString folder;
    QString staging;
    QString backup;
    QString journal;
    QString journalTemp;
    QString lock;
};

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
// A backup still linked to its file (cut short before the new file went in) is that file,
// and the rename leaves both names; the backup folder goes with the leftovers.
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

UpdateInstaller::~UpdateInstaller() = default;

FolderLock UpdateInstaller::takeFolderLock(QString *error)
{
    if (m_stagingLock) {
        FolderLock held = std::move(*m_stagingLock);
        m_stagingLock.reset();
        return held;
    }
    FolderLock::Outcome outcome = FolderLock::Outcome::Failed;
    QString why;
    FolderLock lock = FolderLock::acquire(joined(m_folder, kLockName), &outcome, &why);
    switch (outcome) {
    case FolderLock::Outcome::Held:
        break;
    case FolderLock::Outcome::Busy:
        *error = kFolderBusy;
        break;
    case FolderLock::Outcome::Failed:
        *error = QStringLiteral("cannot lock the program folder: %1").arg(why);
        break;
    }
    return lock;
}

void UpdateInstaller::removeStaging() const
{
    removeTree(joined(m_folder, kStagingFolderName));
}

bool UpdateInstaller::canInstallInto(const QString &programFolder, QString *why)
{
    // Checked with the effective ids, as the installer's own calls are. Staging, swapping
    // and the lock file all need entries made and renamed in the folder.
    if (::faccessat(AT_FDCWD, native(programFolder).constData(), W_OK | X_OK, AT_EACCESS) != 0) {
        *why = errorText(errno);
        return false;
    }
    // A lock file left by a crash is opened as FolderLock opens it: never through a link,
    // and read-only, so reading it is what it takes.
    const QString lock = joined(programFolder, kLockName);
    struct stat st {};
    if (!lexists(lock, &st))
        return true;
    if (!S_ISREG(st.st_mode)) {
        *why = QStringLiteral("the lock file %1 is not a regular file").arg(kLockName);
        return false;
    }
    if (::faccessat(AT_FDCWD, native(lock).constData(), R_OK, AT_EACCESS) != 0) {
        *why = QStringLiteral("%1: %2").arg(kLockName, errorText(errno));
        return false;
    }
    return true;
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
    // A failure lets the lock go with this call.
    FolderLock lock = takeFolderLock(error);
    if (!lock.isHeld())
        return false;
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
    m_stagingLock = std::make_unique<FolderLock>(std::move(lock));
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
    // Another instance may be staging or swapping: its staging folder is not ours to discard.
    // Whatever the outcome, the lock goes with this call; a simulated crash leaves its file.
    FolderLock lock = takeFolderLock(error);
    if (!lock.isHeld())
        return false;
    bool crashed = false;
    const auto refuse = [&](const QString &why) {
        *error = why;
        removeStaging();
        return false;
    };

    QSet<QString> seen;
    for (const UpdateFile &file : files) {
        if (!verifyStaged(file, error)) {
            removeStaging();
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
        removeStaging();
        return true;
    }

    if (::mkdir(native(places.backup).constData(), kPrivateFolderMode) != 0)
        return refuse(QStringLiteral("cannot make the backup folder: %1").arg(errorText(errno)));
    QString journalError;
    if (!writeJournal(m_folder, journalBytes(false, entries), &journalError)) {
        removeTree(places.backup);
        return refuse(journalError);
    }

    // Every old file first gets a second name in the backup folder, made durable before any
    // new file goes in; then each new file is renamed over its old one. A rename replaces its
    // target in one step, so the program folder never lacks a file, not even the executable
    // that holds the recovery.
    QList<bool> newIn(entries.size(), false);
    int stepNumber = 0;
    // One step of the swap, with the test hooks around it.
    const auto swapStep = [&](bool (*step)(const QString &, const QString &, int *), const QString &from,
                              const QString &to, int *failure) {
        const int number = stepNumber++;
        if (beforeSwapStep && !beforeSwapStep(number)) {
            *failure = EIO;
            return false;
        }
        if (!step(from, to, failure))
            return false;
        if (afterSwapStep && !afterSwapStep(number)) {
            crashed = true;
            *failure = 0;
            return false;
        }
        return true;
    };

    QString swapError;
    for (const JournalEntry &e : std::as_const(entries)) {
        int failure = 0;
        if (e.hadOld && !swapStep(linkEntry, joined(m_folder, e.name), joined(places.backup, e.name), &failure)) {
            swapError = QStringLiteral("cannot replace %1: %2").arg(e.name, errorText(failure));
            break;
        }
    }
    if (swapError.isEmpty() && !crashed)
        syncFolder(places.backup);
    for (qsizetype i = 0; i < entries.size() && swapError.isEmpty() && !crashed; ++i) {
        const JournalEntry &e = entries[i];
        int failure = 0;
        newIn[i] = swapStep(renameEntry, stagingPath(e.name), joined(m_folder, e.name), &failure);
        if (!newIn[i])
            swapError = QStringLiteral("cannot %1 %2: %3").arg(e.hadOld ? QStringLiteral("replace") : QStringLiteral("add"), e.name, errorText(failure));
    }
    if (crashed) {
        *error = QStringLiteral("the swap stopped after step %1, as a crash would stop it").arg(stepNumber - 1);
        lock.abandon();
        return false;
    }
    if (swapError.isEmpty()) {
        syncFolder(m_folder);
        writeJournal(m_folder, journalBytes(true, entries), &swapError);
    }
    if (!swapError.isEmpty()) {
        // Undo at once, newest first, from what this run knows it did. An old file only
        // linked into the backup never left; the backup folder goes with the leftovers.
        QString undoError;
        for (qsizetype i = entries.size() - 1; i >= 0; --i) {
            const JournalEntry &e = entries[i];
            const QString target = joined(m_folder, e.name);
            int failure = 0;
            if (!newIn[i])
                continue;
            if (e.hadOld) {
                if (!renameEntry(joined(places.backup, e.name), target, &failure) && undoError.isEmpty())
                    undoError = QStringLiteral("cannot put back %1: %2").arg(e.name, errorText(failure));
            } else {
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
    QString busy;
    const FolderLock lock = takeFolderLock(&busy);
    if (lock.isHeld())
        removeStaging();
}

QString UpdateInstaller::recoverInterrupted(const QString &programFolder)
{
    const Places places(QDir::cleanPath(programFolder));
    const auto leftovers = [&] { return lexists(places.staging) || lexists(places.backup) || lexists(places.journalTemp); };
    // Most starts find nothing of ours, and then make no lock file either.
    if (!lexists(places.journal) && !leftovers() && !lexists(places.lock))
        return {};
    FolderLock::Outcome outcome = FolderLock::Outcome::Failed;
    QString why;
    const FolderLock lock = FolderLock::acquire(places.lock, &outcome, &why);
    switch (outcome) {
    case FolderLock::Outcome::Held:
        break;
    case FolderLock::Outcome::Busy:
        // What is there may be another instance's live download or swap.
        return QStringLiteral("Recovery of an earlier update was left alone: %1").arg(kFolderBusy);
    case FolderLock::Outcome::Failed:
        return QStringLiteral("Recovery of an earlier update was left alone: cannot lock the program folder: %1").arg(why);
    }

    Journal journal;
    switch (readJournal(places.folder, &journal)) {
    case JournalState::Absent: {
        if (!leftovers())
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
