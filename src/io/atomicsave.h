// Saving a file so that it reaches the disk whole or not at all.
#pragma once

#include <QByteArray>
#include <QString>

enum class InPlace {
    // Always through a temporary file: a folder that forbids one makes the save fail.
    Never,
    // A folder that forbids creating the temporary file, holding a regular file that is
    // itself writable, gets that file overwritten in place (a failure then can cost the old
    // file). Never through a link the user cannot vouch for.
    WhenFolderForbids,
};

// Writes bytes to a temporary file in path's folder, flushes it to disk and renames it over
// path (a relative path resolves against the current directory). A link at path is followed
// only when the user can vouch for it (see orvanta::io::isTrustedLink); any other link is
// itself replaced, what it leads to untouched. A file that exists but is not writable is not
// replaced, nor is a FIFO, socket, device or folder ("not a regular file"). On failure
// (cannot create, short write, disk full, flush or rename fails) the old file stays as it
// was, no temporary file remains, and the function returns false with the reason in *reason
// (when reason is not null). Each save first removes the temporary files of path that saves
// killed before their rename left: the user's own regular files of the pattern, more than ten
// minutes old (a younger one may be another instance's save at work).
bool saveAtomically(const QString &path, const QByteArray &bytes, QString *reason,
                    InPlace inPlace = InPlace::Never);
