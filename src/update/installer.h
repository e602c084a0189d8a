// Installs a verified release into the program folder without ever leaving it broken:
// files are downloaded into a staging folder, checked against their size and SHA-256, then
// swapped in by rename with each old file kept aside until all are in. A journal lets the
// next start finish or undo a swap that a crash interrupted.
#pragma once

#include "update/updateinfo.h"

#include <QList>
#include <QString>

#include <functional>

class UpdateInstaller
{
public:
    // Names inside the program folder that belong to the updater; a release never holds
    // them, since release file names never start with a dot.
    static inline const QString kStagingFolderName = QStringLiteral(".orvanta-staging");
    static inline const QString kBackupFolderName = QStringLiteral(".orvanta-backup");
    static inline const QString kJournalName = QStringLiteral(".orvanta-update.journal");

    explicit UpdateInstaller(const QString &programFolder);

    // The announced files whose copy in the program folder is missing or differs in size
    // or SHA-256.
    QList<UpdateFile> filesToUpdate(const QList<UpdateFile> &announced) const;

    // An empty staging folder, made afresh (a leftover one is removed first).
    bool prepareStaging(QString *error);
    // Where the download of that file goes.
    QString stagingPath(const QString &name) const;
    // The staged copy has exactly the announced size and hash.
    bool verifyStaged(const UpdateFile &file, QString *error) const;

    // Verifies every staged file, then swaps them in. On any failure the program folder is
    // as before. On success and on failure no staging, backup or journal remains. An
    // existing file's permissions pass to its replacement; a new file gets rw-r--r--, or
    // rwxr-xr-x when it is the program's executable.
    bool install(const QList<UpdateFile> &files, QString *error);
    // Removes the staging folder (after a cancel or a failed download).
    void discardStaging();

    // At start-up: finishes a swap whose journal says all files were in, undoes one that
    // was cut short, and removes leftovers. Returns a line for the log, empty when there was
    // nothing to do.
    static QString recoverInterrupted(const QString &programFolder);

    // For tests: called before each rename of the swap with its running number (0, 1, ...);
    // returning false makes that rename fail as a file system error would.
    std::function<bool(int)> beforeRename;
    // For tests: returning false ends the process's work right after that rename, as a crash
    // would (install() returns false and leaves the journal and files as they are).
    std::function<bool(int)> afterRename;

private:
    QString m_folder;
};
