// The repository folder replaced whole or not at all: the new tree is made beside it (hard
// links to the old tree's files, new files for what changed) and swapped in with one rename,
// so that a failure at any step leaves the folder as it was.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

enum class FolderState
{
    Missing,
    Empty,
    Repository, // holds the marker file this tool writes
    Foreign,    // anything else with entries
    NotAFolder,
};

FolderState folderState(const QString &path, const QString &markerName);

// Lays the tree below from into to (which exists) but the entries named by skip (paths
// relative to from, with what is below them): folders anew, files as hard links (copies
// across file systems), symbolic links as links. Empty on success, else why not.
QString mirrorTree(const QString &from, const QString &to, const QStringList &skip);

// Writes a new file at path with exactly these bytes, readable by all; whatever stood there is
// unlinked first, since it may be a link to the old tree's file.
QString writePublishedFile(const QString &path, const QByteArray &bytes);
// Moves file to path the same way, making the folders it needs.
QString movePublishedFile(const QString &file, const QString &path);
// Removes path and each folder above it, up to stop, that is left empty.
QString removeWithEmptyFolders(const QString &path, const QString &stop);

// Every folder below root, root itself included, 755 and every file 644, so that any web
// server may send them.
QString setPublishedModes(const QString &root);

// Puts the finished tree staged at target's path: exchanged with target when it exists (the
// old tree then lies at staged, or beside it), else renamed there. Empty on success, else why not.
QString swapIntoPlace(const QString &staged, const QString &target);
