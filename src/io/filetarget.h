// Where a write to a path lands, and reading a file, when others may plant links and FIFOs
// under the program's file names: a link is followed only when the user can vouch for it, and
// only regular files are opened.
#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace orvanta::io {

// The most links followed from one name to its file.
constexpr int kMostLinks = 8;

// Which links a name is followed through.
enum class Links {
    Vouched, // only the user's own, in a folder nobody else may write
    Any,     // every link: for files the program reads and never writes back
};

struct FileTarget
{
    enum class Kind {
        Missing,       // nothing there: a new file goes at path
        Regular,       // a regular file at path
        UntrustedLink, // a link the user cannot vouch for: never followed; a save replaces it
        Other,         // a folder, FIFO, socket or device
        Failed,        // the name cannot be looked at; error holds why
    };
    Kind kind = Kind::Failed;
    QByteArray path; // the name's native path after the links followed
    mode_t mode = 0; // Regular and Other: the whole st_mode
    qint64 size = 0; // Regular
    int error = 0;   // Failed: the system's error number
};

// True for a link the effective user owns in a folder that the user or root owns and that
// neither group nor others may write: nobody else can have planted it or can swap it.
bool isTrustedLink(const QByteArray &link, uid_t linkOwner);

// Looks at path without following any link, then follows trusted links (or, with Links::Any,
// every link) one by one (at most kMostLinks; more is Failed with ELOOP). A relative path
// resolves against the current directory.
FileTarget resolveTarget(const QString &path, Links links = Links::Vouched);

// The reason a save or a read gives for a FIFO, socket, device or folder.
QString notRegularFileReason();

// Opens target (already resolved) without following a link and without waiting on a FIFO,
// and checks that what it opened is a regular file; the descriptor is back in blocking mode.
// Returns -1 with *reason set otherwise.
int openRegular(const QByteArray &target, int flags, mode_t createMode, QString *reason);

enum class ReadOutcome { Missing, Read, Unreadable, TooLarge };

// Reads the open file fd to its end into *bytes when that is at most maxBytes: TooLarge when
// there is more (a file grown since it was looked at too), Unreadable on a read error; *bytes
// is left alone then. expectedSize, what the file held when looked at, sizes the first buffer.
// fd stays open.
ReadOutcome readBounded(int fd, qint64 maxBytes, qint64 expectedSize, QByteArray *bytes);

// Reads the file at path whole when it is a regular file of at most maxBytes. Missing: no
// file there, or a link the user cannot vouch for (never read through: what it leads to may
// be someone else's). TooLarge: a regular file of more than maxBytes. Unreadable: not a
// regular file, no rights, a read error.
ReadOutcome readRegularFile(const QString &path, qint64 maxBytes, QByteArray *bytes,
                            Links links = Links::Vouched);

} // namespace orvanta::io
