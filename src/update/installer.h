// Installs a verified release into the program folder without ever leaving it broken:
// files are downloaded into a staging folder, checked against their size and SHA-256, then
// swapped in, each old file first linked into a backup folder and then replaced by a rename,
// so that every file exists at every instant. A journal lets the next start finish or undo a
// swap that a crash interrupted; a lock on the folder keeps a second instance out meanwhile.
#pragma once

#include "update/updateinfo.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace orvanta::update {
class FolderLock;
}

class UpdateInstaller
{
public:
    // Names inside the program folder that belong to the updater; a release never holds
    // them, since release file names never start with a dot.
    static inline const QString kStagingFolderName = QStringLiteral(".orvanta-staging");
    static inline const QString kBackupFolderName = QStringLiteral(".orvanta-backup");
    static inline const QString kJournalName = QStringLiteral(".orvanta-update.journal");
    // Exists only while an instance updates or recovers the folder (or after it crashed).
    static inline const QString kLockName = QStringLiteral(".orvanta-update.lock");
    // Why an instance leaves the folder alone while another holds the lock.
    static inline const QString kFolderBusy = QStringLiteral("another instance of the program is updating this folder");

    explicit UpdateInstaller(const QString &programFolder);
    ~UpdateInstaller();
    UpdateInstaller(const UpdateInstaller &) = delete;
    UpdateInstaller &operator=(const UpdateInstaller &) = delete;

    // The announced files whose copy in the program folder is missing or differs in size
    // or SHA-256.
    QList<UpdateFile> filesToUpdate(const QList<UpdateFile> &announced) const;

    // Locks the program folder and makes an empty staging folder afresh (a leftover one is
    // removed first). The lock is held until install() ends or the staging is discarded,
    // which take it over; while another instance holds it, this fails with kFolderBusy.
    bool prepareStaging(QString *error);
    // Where the download of that file goes.
    QString stagingPath(const QString &name) const;
    // The staged copy has exactly the announced size and hash.
    bool verifyStaged(const UpdateFile &file, QString *error) const;

    // Under the folder's lock (taken here unless prepareStaging holds it), verifies every
    // staged file, then swaps them in. On any failure the program folder is as before. On
    // success and on failure no staging, backup, journal or lock remains. An existing file's
    // permissions pass to its replacement; a new file gets rw-r--r--, or rwxr-xr-x when it
    // is the program's executable.
    bool install(const QList<UpdateFile> &files, QString *error);
    // Removes the staging folder (after a cancel or a failed download) and lets the lock go;
    // does nothing while another instance holds the lock.
    void discardStaging();

    // Whether this user could install into the program folder, asked before a release is
    // offered: false, with the reason in *why, when the folder cannot be written or the lock
    // file there could not be taken. Only permissions are read: nothing is made, opened or
    // locked, so it never waits, leaves nothing behind, and never makes another instance's
    // update find the folder busy.
    static bool canInstallInto(const QString &programFolder, QString *why);

    // At start-up: finishes a swap whose journal says all files were in, undoes one that
    // was cut short, and removes leftovers, all under the folder's lock; leaves everything
    // alone while another instance holds it. Returns a line for the log, empty when there
    // was nothing to do.
    static QString recoverInterrupted(const QString &programFolder);

    // For tests: called before each step of the swap (an old file linked into the backup,
    // a new file renamed in) with its running number (0, 1, ...); returning false makes that
    // step fail as a file system error would.
    std::function<bool(int)> beforeSwapStep;
    // For tests: returning false ends the process's work right after that step, as a crash
    // would (install() returns false and leaves the journal, files and lock file as they are).
    std::function<bool(int)> afterSwapStep;

private:
    // The lock staging holds, taken over by the caller, or else the folder's lock afresh;
    // not held, with the reason in *error, when the folder is busy or cannot be locked.
    orvanta::update::FolderLock takeFolderLock(QString *error);
    void removeStaging() const;

    QString m_folder;
    // Held from a prepared staging until install() or discardStaging() takes it over.
    std::unique_ptr<orvanta::update::FolderLock> m_stagingLock;
};
